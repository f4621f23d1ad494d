// Which handler each menu item, popup item and grid event runs.
#include <QMenuBar>

#include "frmmain.h"

// Needs the menus and the grid to exist already, as it looks items up by name and connects to
// MSFlexGrid1. Call it once: the lambda connections are not recognised as duplicates, so a second
// call would make one click run its handler twice.
void frmMain::ConnectCommands() {
  const auto on = [this](const char* item, void (frmMain::*handler)()) {
    connect(MenuItem(QString::fromLatin1(item)), &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  // File
  on("mnuOpen", &frmMain::mnuOpen_Click);
  on("mnuClose", &frmMain::mnuClose_Click);
  on("mnuStore", &frmMain::mnuStore_Click);
  on("mnuQuit", &frmMain::mnuQuit_Click);
  // Edit, and the row popup items that run the Edit menu's handlers
  const struct {
    // The name without its prefix: "Add" stands for the menu item "mnuAdd" and the popup item
    // "pmnuAdd".
    const char* item;
    void (frmMain::*handler)();
  } edit[] = {
      {"AllSel", &frmMain::mnuAllSel_Click},     {"Add", &frmMain::mnuAdd_Click},
      {"EditLine", &frmMain::mnuEditLine_Click}, {"DEl", &frmMain::mnuDEl_Click},
      {"OptCopy", &frmMain::mnuOptCopy_Click},   {"OptPast", &frmMain::mnuOptPast_Click},
      {"OptInit", &frmMain::mnuOptInit_Click},   {"RenumJ", &frmMain::mnuRenumJ_Click},
      {"RenumK", &frmMain::mnuRenumK_Click},     {"Renum", &frmMain::mnuRenum_Click},
      {"ChgGroup", &frmMain::mnuChgGroup_Click}, {"SecretOn", &frmMain::mnuSecretOn_Click},
      {"SecretOff", &frmMain::mnuSecretOff_Click}, {"AutoOn", &frmMain::mnuAutoOn_Click},
      {"AutoOff", &frmMain::mnuAutoOff_Click},   {"Down", &frmMain::mnuDown_Click},
      {"Up", &frmMain::mnuUp_Click},             {"Group", &frmMain::mnuGroup_Click},
      {"Syame", &frmMain::mnuSyame_Click},       {"Voda", &frmMain::mnuVoda_Click},
      {"TelIcon", &frmMain::mnuTelIcon_Click},   {"MailIcon", &frmMain::mnuMailIcon_Click},
      {"ZtoH", &frmMain::mnuZtoH_Click},
  };
  for (const auto& e : edit) {
    on((std::string("mnu") + e.item).c_str(), e.handler);
    // The popup twin is optional; a null result means that the command has none.
    if (QAction* popupItem = MenuItem(u"pmnu"_qs + QString::fromLatin1(e.item))) {
      // The handler is copied into the lambda because the table is local and ends with this
      // function.
      connect(popupItem, &QAction::triggered, this, [this, h = e.handler] { (this->*h)(); });
    }
  }
  on("pmnuQrcode", &frmMain::pmnuQrcode_Click);
  on("p2mnuFind", &frmMain::p2mnuFind_Click);
  on("mnuHelp2", &frmMain::mnuHelp2_Click);
  on("mnuVer", &frmMain::mnuVer_Click);
  // Runs mnuEdit_Click each time the Edit menu is about to open, before it is drawn, and not when
  // one of its items is chosen.
  if (auto* editMenu = menuBar()->findChild<QMenu*>(u"mnuEdit"_qs)) {
    connect(editMenu, &QMenu::aboutToShow, this, &frmMain::mnuEdit_Click);
  }

  // The grid
  connect(MSFlexGrid1, &FlexGrid::OLEDragDrop, this, &frmMain::MSFlexGrid1_OLEDragDrop);
  // The toolbar's edit button calls this same handler, so a change to it affects both.
  connect(MSFlexGrid1, &FlexGrid::DblClick, this, &frmMain::MSFlexGrid1_DblClick);
  connect(MSFlexGrid1, &FlexGrid::KeyUp, this, &frmMain::MSFlexGrid1_KeyUp);
  connect(MSFlexGrid1, &FlexGrid::MouseDown, this, &frmMain::MSFlexGrid1_MouseDown);
  connect(MSFlexGrid1, &FlexGrid::MouseUp, this, &frmMain::MSFlexGrid1_MouseUp);
}
