// Whether the captions of a window can be read: for every visible label,
// check box, option button, push button and group box title, where the ink of
// its text falls when the text is drawn the way the style draws it but
// without clipping, whether that ink stays inside the control (and inside
// every box around it, which would clip it), and whether anything else of the
// window paints over it or runs a line under it.
//
// The ink is found by drawing, not from metrics alone, and the control's own
// drawing is compared with it, so the check follows what Qt really paints.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <string>
#include <vector>

class QWidget;

struct CaptionFault {
  QString view;     // the window and, for the editor, model and page
  QString control;  // object names from the window down to the control
  QString text;
  QString what;    // e.g. "cut at the bottom", "crossed by the line of Picture13"
  int pixels = 0;  // how much ink is lost or crossed: the size of the fault
};

class CaptionCheck {
 public:
  // Checks every visible caption of `window`, which must be shown.
  void Check(QWidget& window, const QString& view);

  const std::vector<CaptionFault>& Faults() const { return faults_; }
  int CaptionsChecked() const { return checked_; }
  // The worst fault by name first, then every fault, largest first.
  std::string Report() const;

 private:
  void CheckCaption(QWidget& window, QWidget& w, const QString& view);
  // The widget's own painting (no background, no children), kept per window.
  const QImage& Alone(QWidget& w);
  void Fault(const QString& view, QWidget& w, const QString& text, const QString& what, int pixels);

  std::vector<CaptionFault> faults_;
  QHash<QWidget*, QImage> alone_;
  int checked_ = 0;
};
