// Placeholders until the bulk, group, search, paste and photo-mail commands are built.
#include "frmmain.h"

void frmMain::mnuTelIcon_Click() {}
void frmMain::mnuMailIcon_Click() {}
void frmMain::mnuVoda_Click() {}
void frmMain::mnuZtoH_Click() {}
void frmMain::mnuGroup_Click() {}
void frmMain::p2mnuFind_Click() {}
void frmMain::mnuOptPast_Click() {}
void frmMain::mnuSyame_Click() {}
