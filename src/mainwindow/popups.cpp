// The grid's right-click popups, the Edit menu's enabling rule, help and the version box.
#include <QDir>

#include "dynlib.h"
#include "frmabout.h"
#include "frmfind.h"
#include "frmmain.h"
#include "gridrows.h"
#include "store.h"
#include "uiservices.h"

namespace {
constexpr int kRightButton = 2;
}  // namespace

void frmMain::mnuEdit_Click() {
  // Option copy needs exactly one row; paste needs a copied call tone.
  MenuItem(u"mnuOptCopy"_qs)->setEnabled(MSFlexGrid1->Row() == MSFlexGrid1->RowSel());
  MenuItem(u"mnuOptPast"_qs)->setEnabled(!OptionClip(0).isEmpty());
}

void frmMain::MSFlexGrid1_MouseDown(int Button, int, double, double) {
  if (Button != kRightButton) {
    if (MSFlexGrid1->MouseRow() == 0) SortByHeaderClick(MSFlexGrid1->MouseCol());
    return;
  }
  // A right press on an entry row moves a one-row selection there; a block
  // of rows stays selected, so that the popup acts on all of it.
  if (MSFlexGrid1->Row() == MSFlexGrid1->RowSel() && MSFlexGrid1->MouseRow() >= 1) {
    MSFlexGrid1->SetRow(MSFlexGrid1->MouseRow());
    MSFlexGrid1->SetColSel(12);
    MSFlexGrid1->SetSelectionLook();
  }
}

void frmMain::MSFlexGrid1_MouseUp(int Button, int, double, double) {
  if (Button != kRightButton) return;
  MenuItem(u"pmnuOptCopy"_qs)->setEnabled(MSFlexGrid1->Row() == MSFlexGrid1->RowSel());
  MenuItem(u"pmnuOptPast"_qs)->setEnabled(!OptionClip(0).isEmpty());
  const int row = MSFlexGrid1->MouseRow();
  const int column = MSFlexGrid1->MouseCol();
  if (row > 0) {
    Ui().PopupMenu(*pmnuEdit, this);
  } else if (row == 0 && column >= 0 && column < GridColumns) {
    FindColumn = static_cast<int16_t>(column);
    MenuItem(u"p2mnuFind"_qs)->setText(FindDialogCaption(FindColumn) + u"(&F)"_qs);
    Ui().PopupMenu(*p2mnuMenu, this);
  }
  // Below the last row, or on the header right of the last column, there is
  // nothing to act on: no popup, and the column to search stays as it was.
}

void frmMain::mnuHelp2_Click() {
  QString folder = QString::fromStdString(ProgramFolder());
  if (!folder.endsWith(u'/')) folder += u'/';
  // Whether a viewer opened it is not looked at; a missing file says nothing.
  Ui().ShellOpen(folder + u"Pelorin.chm"_qs);
}

void frmMain::mnuVer_Click() {
  frmAbout about(this);
  Ui().ShowModal(about, this);
}
