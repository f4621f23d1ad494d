// Placeholders until the list, selection and sort commands are built.
#include "frmmain.h"

void frmMain::mnuDEl_Click() {}
void frmMain::mnuDown_Click() {}
void frmMain::mnuUp_Click() {}
void frmMain::MSFlexGrid1_KeyUp(int, int) {}
void frmMain::mnuAllSel_Click() {}
void frmMain::mnuRenumJ_Click() {}
void frmMain::mnuRenumK_Click() {}
void frmMain::mnuSecretOn_Click() {}
void frmMain::mnuSecretOff_Click() {}
void frmMain::mnuAutoOn_Click() {}
void frmMain::mnuAutoOff_Click() {}
void frmMain::mnuOptInit_Click() {}
void frmMain::mnuOptCopy_Click() {}
void frmMain::mnuChgGroup_Click() {}
void frmMain::mnuRenum_Click() {}
void frmMain::procSort() {}
void frmMain::TableSort(int16_t) {}
// MSFlexGrid1_MouseDown calls this with the column under the mouse when a button other than the
// right one is pressed on the header row; with an empty body, that press leaves the order of the
// list unchanged.
void frmMain::SortByHeaderClick(int) {}
void frmMain::Toolbar1_ButtonMenuClick(const QString&) {}
