// The toolbar: twelve keyed buttons with pictures, captions and tips.
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include "frmmain.h"
#include "menu.h"

namespace {

// Pictures drawn here where the desktop style offers none that fits.
QIcon LetterIcon(const QString& text, bool bold) {
  // Explicit 24 by 24 pixels, the size CreateToolbar gives to setIconSize, so the drawing is shown
  // unscaled at a device pixel ratio of 1.
  QPixmap pm(24, 24);
  // A new pixmap holds undefined pixels, so it is cleared before anything is drawn on it.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = QApplication::font();
  // Pixels rather than points keep the letter inside the 24-pixel square whatever the screen's
  // DPI.
  f.setPixelSize(18);
  f.setBold(bold);
  p.setFont(f);
  p.setPen(QColor(0x20, 0x40, 0x80));
  p.drawText(pm.rect(), Qt::AlignCenter, text);
  return QIcon(pm);
}

// Draws a picture that merely resembles a QR code. The three corner squares are 7 pixels wide and
// start at 2 or 15, so they end at 9 or 22 and leave a margin of 2 on the 24-pixel square.
QIcon QrIcon() {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // Nested squares of 7, 5 and 3 pixels, black on white on black. The brush must be black again at
  // the end, because the next call and the loose dots below draw with whatever it was left at.
  auto finder = [&](int x, int y) {
    p.drawRect(x, y, 7, 7);
    p.setBrush(Qt::white);
    p.drawRect(x + 1, y + 1, 5, 5);
    p.setBrush(Qt::black);
    p.drawRect(x + 2, y + 2, 3, 3);
  };
  finder(2, 2);
  finder(15, 2);
  finder(2, 15);
  const int bits[][2] = {{11, 3}, {11, 7}, {13, 11}, {15, 13}, {19, 11}, {11, 15}, {17, 17}, {19, 19}, {13, 19}, {21, 15}};
  for (const auto& b : bits) p.drawRect(b[0], b[1], 2, 2);
  return QIcon(pm);
}

}  // namespace

// Builds the toolbar from the table below and files each action in buttons_ under its key. The
// sort button's menu is created empty here; CreateSortMenu adds to it and so has to run
// afterwards.
void frmMain::CreateToolbar() {
  Toolbar1 = addToolBar(u"Toolbar1"_qs);
  Toolbar1->setObjectName(u"Toolbar1"_qs);
  Toolbar1->setMovable(false);
  Toolbar1->setFloatable(false);
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  Toolbar1->setIconSize(QSize(24, 24));
  // QMainWindow's own right-click menu can hide toolbars. This line, the hidden toggle action and
  // the window's NoContextMenu policy together keep that menu from the user.
  Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
  Toolbar1->toggleViewAction()->setVisible(false);
  setContextMenuPolicy(Qt::NoContextMenu);

  QStyle* st = style();
  struct Button {
    const char16_t* key;
    const char16_t* caption;
    const char16_t* tip;
    QIcon icon;
    bool separatorAfter;
  };
  // Table order is the order on screen. A key must also have a branch in Toolbar1_ButtonClick, or
  // its button does nothing when clicked.
  const Button buttons[] = {
      {u"tbrOpen", u"開く", u"ファイルを開きます", st->standardIcon(QStyle::SP_DialogOpenButton), false},
      {u"tbrSave", u"保存", u"現在のデータを保存します", st->standardIcon(QStyle::SP_DialogSaveButton), true},
      {u"tbrAdd", u"追加", u"データを新規に追加します", st->standardIcon(QStyle::SP_FileIcon), false},
      {u"tbrEdit", u"編集", u"現在のデータを編集します", st->standardIcon(QStyle::SP_FileDialogDetailedView), false},
      {u"tbrDel", u"削除", u"現在のデータを削除します", st->standardIcon(QStyle::SP_TrashIcon), true},
      {u"tbrRenum", u"ﾘﾅﾝﾊﾞ", u"再番号付けをします", LetterIcon(u"No"_qs, true), false},
      {u"tbrDown", u"下へ", u"現在の選択行を下へ移動します", st->standardIcon(QStyle::SP_ArrowDown), false},
      {u"tbrUp", u"上へ", u"現在の選択行を上へ移動します", st->standardIcon(QStyle::SP_ArrowUp), false},
      {u"tbrSort", u"並替", u"並び替えを行います", st->standardIcon(QStyle::SP_FileDialogListView), false},
      {u"tbrGroup", u"ｸﾞﾙｰﾌﾟ", u"グループの編集を行います", st->standardIcon(QStyle::SP_DirIcon), false},
      {u"tbrFont", u"ﾌｫﾝﾄ", u"フォントの設定を行います", LetterIcon(u"A"_qs, false), false},
      {u"tbrQr", u"QR", u"QRｺｰﾄﾞを作成します", QrIcon(), true},
  };
  for (const Button& b : buttons) {
    QAction* a = Toolbar1->addAction(b.icon, QString::fromUtf16(b.caption));
    const QString key = QString::fromUtf16(b.key);
    a->setObjectName(key);
    a->setToolTip(QString::fromUtf16(b.tip));
    a->setData(key);
    buttons_[key] = a;
    // The key is captured by value, since the loop's variable is gone by the time a click arrives.
    connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    if (b.separatorAfter) Toolbar1->addSeparator();
  }
  // The sort button's drop-down menu.
  tbrSortMenu = new Menu(this);
  tbrSortMenu->setObjectName(u"tbrSortMenu"_qs);
  // With MenuButtonPopup only the arrow opens the menu. The button itself still triggers its
  // action, which leads to procSort and the memory number column.
  if (auto* tb = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(buttons_[u"tbrSort"_qs]))) {
    tb->setMenu(tbrSortMenu);
    tb->setPopupMode(QToolButton::MenuButtonPopup);
  }
}

// Gives null for a key that CreateToolbar did not file, so callers have to test the result.
QAction* frmMain::ToolbarButton(const QString& key) const {
  const auto it = buttons_.find(key);
  return it == buttons_.end() ? nullptr : it->second;
}

void frmMain::Toolbar1_ButtonClick(const QString& key) {
  if (key == u"tbrOpen") mnuOpen_Click();
  else if (key == u"tbrSave") mnuStore_Click();
  else if (key == u"tbrAdd") mnuAdd_Click();
  else if (key == u"tbrEdit") MSFlexGrid1_DblClick();
  else if (key == u"tbrDel") mnuDEl_Click();
  else if (key == u"tbrRenum") mnuRenum_Click();
  else if (key == u"tbrDown") mnuDown_Click();
  else if (key == u"tbrUp") mnuUp_Click();
  else if (key == u"tbrSort") procSort();
  else if (key == u"tbrGroup") mnuGroup_Click();
  else if (key == u"tbrFont") Font_Change();
  else if (key == u"tbrQr") pmnuQrcode_Click();
}
