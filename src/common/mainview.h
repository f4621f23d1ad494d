// What the windows the main window opens see of it: the entry grid, whose
// current row is the entry they work on, the status bar that shows the entry
// count, and how many rows the grid shows. The main window is the view; it
// hands itself to the entry editor and the QR code window when it creates
// them, so that neither links nor includes the main window.
#pragma once

#include "flexgrid.h"
#include "statuspanels.h"

class MainView {
 public:
  MainView(const MainView&) = delete;
  MainView& operator=(const MainView&) = delete;

  FlexGrid* MSFlexGrid1 = nullptr;
  StatusPanels* StatusBar1 = nullptr;

  // How many rows of the grid count as in view when a row is brought into
  // it; may be 0 or less.
  virtual int VisibleRowCount() const = 0;

 protected:
  MainView() = default;
  // Never deleted through the view: the window owns itself.
  ~MainView() = default;
};
