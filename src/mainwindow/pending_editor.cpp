// Placeholders until the entry editor is built.
#include "frmmain.h"

void frmMain::mnuAdd_Click() {}
void frmMain::MSFlexGrid1_DblClick() {}
void frmMain::mnuEditLine_Click() {}
int frmMain::VisibleRowCount() const { return 0; }
