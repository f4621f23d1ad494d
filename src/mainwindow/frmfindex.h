// The search result window: the entries the last search found, with the main
// grid's columns. A double-click moves the main grid to the entry. It is shown
// without waiting and without an owner, and at most one is open: a new search
// closes it.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "flexgrid.h"

class frmFindEx : public QWidget {
  Q_OBJECT

 public:
  // The list is FindHits as it is now (up to its first 0); the window keeps
  // its own copy, so a later search cannot change what its rows point at.
  frmFindEx();

  void MSFlexGrid1_DblClick();
  void Command1_Click();  // search again
  void Command2_Click();  // close

  // The open result window, or nullptr.
  static frmFindEx* Current();
  // Opens a new result window for FindHits; the open one, if any, closes first.
  static frmFindEx* ShowResults();
  // Closes the open result window, if any.
  static void CloseCurrent();

  FlexGrid* MSFlexGrid1;
  QLabel* Label2;
  QPushButton* Command1;
  QPushButton* Command2;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  std::vector<int> hits_;
};
