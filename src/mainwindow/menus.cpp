// The menu bar, the two popup menus of the grid and the toolbar.
#include <QMenuBar>
#include <QStyle>

#include "frmmain.h"
#include "menu.h"

namespace {

// A menu of the menu bar, or a submenu, with its name.
template <class Owner>
QMenu* AddMenu(Owner* owner, const QString& name, const QString& caption) {
  // A template because the owner may be the menu bar or another menu. addMenu does not take
  // ownership of the menu, so the owner is also passed as the parent that deletes it.
  auto* menu = new Menu(caption, owner);
  menu->setObjectName(name);
  owner->addMenu(menu);
  return menu;
}

}  // namespace

// Gives nullptr for a name that was never registered. mnuEdit_Click and the grid's mouse handlers
// use the result without a check, so the names they pass have to match those in CreateMenus
// exactly; rename an item in both places.
QAction* frmMain::MenuItem(const QString& name) const {
  const auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

// The menu owns the action; items_ only holds a pointer to it. Names share one map across all
// menus, and a repeated name would replace the earlier entry. That is why the popup's copy of
// mnuOptCopy is called pmnuOptCopy: each can be enabled on its own.
QAction* frmMain::AddItem(QMenu* menu, const QString& name, const QString& caption) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  items_[name] = a;
  return a;
}

// Separators go into the same map, so their names must differ from each other and from those of
// the items as well.
QAction* frmMain::AddSeparator(QMenu* menu, const QString& name) {
  QAction* a = menu->addSeparator();
  a->setObjectName(name);
  items_[name] = a;
  return a;
}

// Has to run before the first MenuItem lookup. Apart from the model items, the entries are only
// created and registered here; no handler is connected to them in this function.
void frmMain::CreateMenus() {
  QMenuBar* bar = menuBar();

  QMenu* file = AddMenu(bar, u"mnuFile"_qs, u"ﾌｧｲﾙ(&F)"_qs);
  AddItem(file, u"mnuOpen"_qs, u"開く(&O)"_qs)->setShortcut(QKeySequence(u"Ctrl+O"_qs));
  AddItem(file, u"mnuClose"_qs, u"閉じる(&C)"_qs);
  AddItem(file, u"mnuStore"_qs, u"名前を付けて保存(&A)"_qs);
  AddSeparator(file, u"mnuSep1"_qs);
  AddItem(file, u"mnuQuit"_qs, u"終了(&X)"_qs);

  QMenu* edit = AddMenu(bar, u"mnuEdit"_qs, u"編集(&E)"_qs);
  AddItem(edit, u"mnuAllSel"_qs, u"すべて選択"_qs)->setShortcut(QKeySequence(u"Ctrl+A"_qs));
  AddSeparator(edit, u"mnuSep16"_qs);
  AddItem(edit, u"mnuAdd"_qs, u"データを追加(&A)"_qs);
  AddItem(edit, u"mnuEditLine"_qs, u"選択行を編集(&E)"_qs);
  AddItem(edit, u"mnuDEl"_qs, u"選択行を削除(&D)"_qs);
  AddSeparator(edit, u"mnuSep2"_qs);
  AddItem(edit, u"mnuOptCopy"_qs, u"ｵﾌﾟｼｮﾝ設定のｺﾋﾟｰ(&C)"_qs);
  AddItem(edit, u"mnuOptPast"_qs, u"ｵﾌﾟｼｮﾝ設定の貼付(&P)"_qs);
  AddItem(edit, u"mnuOptInit"_qs, u"ｵﾌﾟｼｮﾝ設定の初期化(&I)"_qs);
  AddSeparator(edit, u"mnuSep14"_qs);
  AddItem(edit, u"mnuRenumJ"_qs, u"ﾘﾅﾝﾊﾞｰ禁止設定(&J)"_qs);
  AddItem(edit, u"mnuRenumK"_qs, u"ﾘﾅﾝﾊﾞｰ禁止解除(&K)"_qs);
  AddItem(edit, u"mnuRenum"_qs, u"ﾒﾓﾘNo.をﾘﾅﾝﾊﾞｰ(&R)"_qs);
  AddSeparator(edit, u"mnuSep8"_qs);
  AddItem(edit, u"mnuChgGroup"_qs, u"ｸﾞﾙｰﾌﾟ変更(&C)"_qs);
  AddSeparator(edit, u"mnuSep11"_qs);
  AddItem(edit, u"mnuSecretOn"_qs, u"ｼｰｸﾚｯﾄ設定(&S)"_qs);
  AddItem(edit, u"mnuSecretOff"_qs, u"ｼｰｸﾚｯﾄ解除(&T)"_qs);
  AddSeparator(edit, u"mnuSep30"_qs);
  AddItem(edit, u"mnuAutoOn"_qs, u"自動応答メールOn(&L)"_qs);
  AddItem(edit, u"mnuAutoOff"_qs, u"自動応答メールOff(&M)"_qs);
  AddSeparator(edit, u"mnuSep10"_qs);
  AddItem(edit, u"mnuDown"_qs, u"選択行を下へ移動(&X)"_qs);
  AddItem(edit, u"mnuUp"_qs, u"選択行を上へ移動(&Y)"_qs);
  AddSeparator(edit, u"mnuSep3"_qs);
  AddItem(edit, u"mnuGroup"_qs, u"ｸﾞﾙｰﾌﾟの編集(&G)"_qs);
  AddItem(edit, u"mnuSyame"_qs, u"@写ﾒｰﾙｱﾄﾞﾚｽ一括生成(&U)"_qs);
  AddItem(edit, u"mnuVoda"_qs, u"vodafoneアドレス変換(&V)"_qs);
  QMenu* autoIcon = AddMenu(edit, u"mnuAutoIcon"_qs, u"ｱｲｺﾝ自動設定(&W)"_qs);
  // A submenu is made by AddMenu, which does not register anything. Its menuAction is the entry
  // seen in the Edit menu, and storing it lets MenuItem find the submenu by name like an ordinary
  // item.
  items_[u"mnuAutoIcon"_qs] = autoIcon->menuAction();
  AddItem(autoIcon, u"mnuTelIcon"_qs, u"電話番号(&T)"_qs);
  AddItem(autoIcon, u"mnuMailIcon"_qs, u"ﾒｰﾙｱﾄﾞﾚｽ(&M)"_qs);
  AddItem(edit, u"mnuZtoH"_qs, u"ﾊﾟｰｿﾅﾙﾃﾞｰﾀ文字数節約(&Z)"_qs);

  QMenu* model = AddMenu(bar, u"mnuModel"_qs, u"機種設定(&M)"_qs);
  // Adds a model as a checkable item and connects its handler directly. There is no action group,
  // so Qt does not clear the other ticks. Qt also flips the tick before triggered is sent:
  // choosing a ticked model arrives at its handler unticked.
  auto addModel = [&](const char16_t* name, const char16_t* caption, void (frmMain::*handler)()) {
    QAction* a = AddItem(model, QString::fromUtf16(name), QString::fromUtf16(caption));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, handler);
  };
  addModel(u"mnuSH51", u"J-SH51", &frmMain::mnuSH51_Click);
  addModel(u"mnuSH52", u"J-SH52", &frmMain::mnuSH52_Click);
  addModel(u"mnuSH53", u"J-SH53", &frmMain::mnuSH53_Click);
  AddSeparator(model, u"mnuSepM"_qs);
  addModel(u"mnu601SH", u"V601SH", &frmMain::mnu601SH_Click);
  addModel(u"mnu602SH", u"V602SH", &frmMain::mnu602SH_Click);
  addModel(u"mnu603SH", u"V603SH", &frmMain::mnu603SH_Click);
  addModel(u"mnu604SH", u"V604SH", &frmMain::mnu604SH_Click);

  QMenu* help = AddMenu(bar, u"mnuHelp"_qs, u"ﾍﾙﾌﾟ(&H)"_qs);
  AddItem(help, u"mnuHelp2"_qs, u"ﾍﾙﾌﾟ(&C)"_qs);
  AddItem(help, u"mnuVer"_qs, u"ﾊﾞｰｼﾞｮﾝ情報(&V)"_qs);

  // Row popup.
  pmnuEdit = new Menu(u"ﾎﾟｯﾌﾟｱｯﾌﾟﾒﾆｭｰ"_qs, this);
  // Not added to the menu bar: MSFlexGrid1_MouseUp shows it when the right button is released over
  // an entry row.
  pmnuEdit->setObjectName(u"pmnuEdit"_qs);
  AddItem(pmnuEdit, u"pmnuCancel"_qs, u"ｷｬﾝｾﾙ"_qs);
  AddSeparator(pmnuEdit, u"mnuSep4r"_qs);
  AddItem(pmnuEdit, u"pmnuQrcode"_qs, u"QRｺｰﾄﾞを作成(&Q)"_qs);
  AddSeparator(pmnuEdit, u"mnuSep4"_qs);
  AddItem(pmnuEdit, u"pmnuAdd"_qs, u"追加(&A)"_qs);
  AddItem(pmnuEdit, u"pmnuEditLine"_qs, u"編集(&E)"_qs);
  AddItem(pmnuEdit, u"pmnuDEl"_qs, u"削除(&D)"_qs);
  AddSeparator(pmnuEdit, u"mnuSep5"_qs);
  // MSFlexGrid1_MouseUp sets the enabled state of this item and the next one just before each
  // popup: copying needs a one-row selection, pasting needs copied options.
  AddItem(pmnuEdit, u"pmnuOptCopy"_qs, u"ｵﾌﾟｼｮﾝ設定のｺﾋﾟｰ(&C)"_qs);
  AddItem(pmnuEdit, u"pmnuOptPast"_qs, u"ｵﾌﾟｼｮﾝ設定の貼付(&P)"_qs);
  AddItem(pmnuEdit, u"pmnuOptInit"_qs, u"ｵﾌﾟｼｮﾝ設定の初期化(&I)"_qs);
  AddSeparator(pmnuEdit, u"mnuSep15"_qs);
  AddItem(pmnuEdit, u"pmnuRenumJ"_qs, u"ﾘﾅﾝﾊﾞｰ禁止設定(&J)"_qs);
  AddItem(pmnuEdit, u"pmnuRenumK"_qs, u"ﾘﾅﾝﾊﾞｰ禁止解除(&K)"_qs);
  AddItem(pmnuEdit, u"pmnuRenum"_qs, u"ﾘﾅﾝﾊﾞｰ(&R)"_qs);
  AddSeparator(pmnuEdit, u"mnuSep9"_qs);
  AddItem(pmnuEdit, u"pmnuChgGroup"_qs, u"ｸﾞﾙｰﾌﾟ変更(&C)"_qs);
  AddSeparator(pmnuEdit, u"mnuSep12"_qs);
  AddItem(pmnuEdit, u"pmnuSecretOn"_qs, u"ｼｰｸﾚｯﾄ設定(&S)"_qs);
  AddItem(pmnuEdit, u"pmnuSecretOff"_qs, u"ｼｰｸﾚｯﾄ解除(&T)"_qs);
  AddSeparator(pmnuEdit, u"mnuSep31"_qs);
  AddItem(pmnuEdit, u"pmnuAutoOn"_qs, u"自動応答メールOn(&L)"_qs);
  AddItem(pmnuEdit, u"pmnuAutoOff"_qs, u"自動応答メールOff(&M)"_qs);
  AddSeparator(pmnuEdit, u"mnuSep13"_qs);
  AddItem(pmnuEdit, u"pmnuDown"_qs, u"下へ移動(&X)"_qs);
  AddItem(pmnuEdit, u"pmnuUp"_qs, u"上へ移動(&Y)"_qs);
  AddSeparator(pmnuEdit, u"mnuSep6"_qs);
  AddItem(pmnuEdit, u"pmnuGroup"_qs, u"ｸﾞﾙｰﾌﾟの編集(&G)"_qs);

  // Header popup.
  p2mnuMenu = new Menu(u"ﾎﾟｯﾌﾟｱｯﾌﾟﾒﾆｭｰ2"_qs, this);
  p2mnuMenu->setObjectName(u"p2mnuMenu"_qs);
  AddItem(p2mnuMenu, u"p2mnuCancel"_qs, u"ｷｬﾝｾﾙ"_qs);
  AddSeparator(p2mnuMenu, u"p2mnuSep1"_qs);
  // Only a starting caption. Before each popup MSFlexGrid1_MouseUp replaces it with the find
  // caption of the clicked column, followed by "(&F)".
  AddItem(p2mnuMenu, u"p2mnuFind"_qs, u"検索(&F)"_qs);
}
