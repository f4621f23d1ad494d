// A status bar made of text panels, numbered from 1. The panels are
// permanent widgets, so no passing status message ever hides them.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <vector>

class StatusPanels : public QStatusBar {
  Q_OBJECT

 public:
  explicit StatusPanels(QWidget* parent = nullptr);

  // Adds a panel of the given width in twips (0: it takes the rest of the bar).
  QLabel* AddPanel(double widthTwips, const QString& objectName);
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  // Panel `index` (1-based); raises the subscript error for others.
  QLabel& Panel(int index) const;
  QString PanelText(int index) const { return Panel(index).text(); }
  void SetPanelText(int index, const QString& text) { Panel(index).setText(text); }

 private:
  std::vector<QLabel*> panels_;
};
