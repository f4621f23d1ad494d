/*
 * Sends real mouse events to the grid and its header and checks which popup opens, what it offers
 * and what becomes of the selection; further tests check the help and version commands and the
 * menu and toolbar texts. Replies to popups and dialogs are queued before the click or command
 * that raises them, because they are used while it runs. The mouse tests show the window and wait
 * for it to be exposed before they work out positions, since cell and header rectangles depend on
 * the finished layout.
 */
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "mainwindow_fixture.h"
#include "store.h"

namespace {

using PopupsTest = MainWindowTest;

// The model holds the entries without the heading row, so grid row 5 is model row 4. The point is
// relative to the viewport, which is why the mouse events go there and not to the grid itself.
QPoint CellCenter(FlexGrid& g, int row, int col) {
  return g.visualRect(g.model()->index(row - 1, col)).center();
}

void RightClick(FlexGrid& g, int row, int col) {
  QTest::mousePress(g.viewport(), Qt::RightButton, {}, CellCenter(g, row, col));
  QTest::mouseRelease(g.viewport(), Qt::RightButton, {}, CellCenter(g, row, col));
}

void RightClickHeader(FlexGrid& g, int col) {
  QHeaderView* h = g.horizontalHeader();
  // The section position takes horizontal scrolling into account. A column that starts at 120 and
  // is 80 wide is clicked at 160.
  const QPoint p(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
  QTest::mousePress(h->viewport(), Qt::RightButton, {}, p);
  QTest::mouseRelease(h->viewport(), Qt::RightButton, {}, p);
}

// One row is selected, so a right click on row 5 takes the selection along from row 2. The
// recorded items have the form name:enabled or name:disabled. Copying is offered because a single
// row is selected, pasting is not because the clip is still empty.
TEST_F(PopupsTest, RightClickOnAnotherRowMovesAOneRowSelection) {
  frmMain& w = LoadedWindow();
  w.resize(1200, 600);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  FillEntries(w, 8);
  w.MSFlexGrid1->SetRow(2);
  ui->AnswerPopup({});
  RightClick(*w.MSFlexGrid1, 5, 3);
  EXPECT_EQ(w.MSFlexGrid1->Row(), 5);
  EXPECT_EQ(w.MSFlexGrid1->RowSel(), 5);
  const auto popups = ui->CallsOf(RecordingUi::Kind::Popup);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].text, u"pmnuEdit");
  EXPECT_TRUE(popups[0].items.contains(u"pmnuOptCopy:enabled"_qs));
  EXPECT_TRUE(popups[0].items.contains(u"pmnuOptPast:disabled"_qs)) << "nothing copied yet";
  EXPECT_FALSE(popups[0].items.contains(u"pmnuAutoOn:enabled"_qs)) << "hidden on SH53";
}

// The click lands on row 8, outside the block 3-6, and the block must still survive: with several
// rows selected, a right click does not move the selection.
TEST_F(PopupsTest, RightClickKeepsABlockOfRows) {
  frmMain& w = LoadedWindow();
  w.resize(1200, 600);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  FillEntries(w, 8);
  w.MSFlexGrid1->SetRow(3);
  w.MSFlexGrid1->SetRowSel(6);
  // Filling the clip directly takes the place of an earlier copy. Pasting is then enabled for the
  // block, while copying is disabled because it works from one row.
  OptionClip(0) = u"ON;0;01"_qs;
  ui->AnswerPopup({});
  RightClick(*w.MSFlexGrid1, 8, 1);
  EXPECT_EQ(w.MSFlexGrid1->SelFirst(), 3);
  EXPECT_EQ(w.MSFlexGrid1->SelLast(), 6);
  const auto items = ui->CallsOf(RecordingUi::Kind::Popup).at(0).items;
  EXPECT_TRUE(items.contains(u"pmnuOptCopy:disabled"_qs));
  EXPECT_TRUE(items.contains(u"pmnuOptPast:enabled"_qs));
  // The Edit menu follows the same rule when it opens.
  w.mnuEdit_Click();
  EXPECT_FALSE(w.MenuItem(u"mnuOptCopy"_qs)->isEnabled());
  EXPECT_TRUE(w.MenuItem(u"mnuOptPast"_qs)->isEnabled());
}

TEST_F(PopupsTest, HeaderRightClickNamesTheColumnToSearch) {
  frmMain& w = LoadedWindow();
  w.resize(1600, 600);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  FillEntries(w, 4);
  w.MSFlexGrid1->SetRow(2);
  w.MSFlexGrid1->SetRowSel(3);
  const struct {
    int col;
    const char16_t* caption;
  } cases[] = {{6, u"電話番号で検索(&F)"}, {0, u"ﾘﾅﾝﾊﾞｰ禁止で検索(&F)"}, {1, u"ﾒﾓﾘNo.で検索(&F)"},
               {9, u"E-mailで検索(&F)"},   {12, u"ﾊﾟｰｿﾅﾙﾃﾞｰﾀで検索(&F)"}};
  for (const auto& c : cases) {
    // Column 12 may lie outside the view, and a click at its position would then miss the header.
    w.MSFlexGrid1->scrollTo(w.MSFlexGrid1->model()->index(0, c.col));
    ui->AnswerPopup({});
    RightClickHeader(*w.MSFlexGrid1, c.col);
    EXPECT_EQ(FindColumn, c.col);
    EXPECT_EQ(w.MenuItem(u"p2mnuFind"_qs)->text(), QString::fromUtf16(c.caption));
    // The recorder keeps the popups of earlier passes, so the last one belongs to this column.
    EXPECT_EQ(ui->CallsOf(RecordingUi::Kind::Popup).back().text, u"p2mnuMenu");
  }
  EXPECT_EQ(w.MSFlexGrid1->SelFirst(), 2) << "a header right-click keeps the selection";
  EXPECT_EQ(w.MSFlexGrid1->SelLast(), 3);
}

// On a window wider than the thirteen columns, the header right of the last
// column and the space below the last row are no cells: clicks there sort
// nothing, select nothing and show no popup.
TEST_F(PopupsTest, ClicksOutsideTheCellsChangeNothing) {
  frmMain& w = LoadedWindow();
  w.resize(1600, 600);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Sets equal widths so that the columns end well before the right edge. The two ASSERT_LT checks
  // below confirm that both click points still lie inside the header and the viewport; a point
  // outside them would prove nothing.
  for (int c = 0; c < 13; ++c) w.MSFlexGrid1->SetColWidth(c, 900);
  FillEntries(w, 3);
  w.MSFlexGrid1->SetRow(2);
  // A known starting value, so that a header click wrongly taken for a column shows up as a
  // change.
  FindColumn = 4;
  DirtyFlag = u"0"_qs;
  QStringList headers;
  // Sorting marks the heading text, so the headings are kept here and compared after the clicks.
  for (int c = 0; c < 13; ++c) headers << w.MSFlexGrid1->TextMatrix(0, c);
  QHeaderView* h = w.MSFlexGrid1->horizontalHeader();
  const int right = h->sectionViewportPosition(12) + h->sectionSize(12) + 60;
  ASSERT_LT(right, h->width());
  const QPoint below(CellCenter(*w.MSFlexGrid1, 3, 3).x(),
                     w.MSFlexGrid1->visualRect(w.MSFlexGrid1->model()->index(2, 0)).bottom() + 40);
  ASSERT_LT(below.y(), w.MSFlexGrid1->viewport()->height());
  // Both buttons are tried because they lead to different actions on the header: the left one
  // sorts, the right one opens the search popup.
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
    QTest::mouseClick(h->viewport(), b, {}, QPoint(right, h->height() / 2));
    QTest::mouseClick(w.MSFlexGrid1->viewport(), b, {}, below);
  }
  EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::Popup).empty());
  EXPECT_EQ(FindColumn, 4);
  EXPECT_EQ(DirtyFlag, u"0");
  EXPECT_EQ(w.MSFlexGrid1->Row(), 2);
  EXPECT_EQ(w.MSFlexGrid1->RowSel(), 2);
  for (int c = 0; c < 13; ++c) EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, c), headers[c]) << "no sort mark";
  EXPECT_EQ(CardData(1, SlotName, PartValue), u"名前1") << "no entry moved";
}

TEST_F(PopupsTest, HelpOpensTheFileBesideTheProgramAndTheVersionBoxReadsVer232) {
  frmMain& w = LoadedWindow();
  w.mnuHelp2_Click();
  const auto opens = ui->CallsOf(RecordingUi::Kind::ShellOpen);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_TRUE(opens[0].text.endsWith(u"/Pelorin.chm"));
  // A doubled slash would mean that the program folder and the file name were joined with one
  // separator too many.
  EXPECT_FALSE(opens[0].text.contains(u"//"));

  // The version box blocks the command until it closes, so its checks run from this script and
  // f.close() lets mnuVer_Click return.
  ui->DriveModal([](QDialog& f) {
    EXPECT_EQ(f.windowTitle(), u"Pelorinのﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(f.findChild<QLabel*>(u"Label3"_qs)->text(), u"Ver.2.32");
    EXPECT_EQ(f.findChild<QLabel*>(u"Label1"_qs)->text(), u"Pelorin");
    EXPECT_FALSE(f.findChild<QLabel*>(u"Picture1"_qs)->pixmap().isNull());
    f.close();
  });
  w.mnuVer_Click();
  // Without this, a box that never opened would pass unnoticed, because the checks in the script
  // would simply not run.
  EXPECT_TRUE(ui->ScriptConsumed());
}

TEST_F(PopupsTest, MenuTreeNamesAndCaptions) {
  frmMain& w = LoadedWindow();
  const struct {
    const char* name;
    const char16_t* caption;
    // An empty string means that the entry has no shortcut.
    const char* shortcut;
  } items[] = {
      {"mnuOpen", u"開く(&O)", "Ctrl+O"},        {"mnuStore", u"名前を付けて保存(&A)", ""},
      {"mnuAllSel", u"すべて選択", "Ctrl+A"},    {"mnuRenum", u"ﾒﾓﾘNo.をﾘﾅﾝﾊﾞｰ(&R)", ""},
      {"mnuSyame", u"@写ﾒｰﾙｱﾄﾞﾚｽ一括生成(&U)", ""}, {"mnuMailIcon", u"ﾒｰﾙｱﾄﾞﾚｽ(&M)", ""},
      {"mnu604SH", u"V604SH", ""},               {"mnuVer", u"ﾊﾞｰｼﾞｮﾝ情報(&V)", ""},
      {"pmnuQrcode", u"QRｺｰﾄﾞを作成(&Q)", ""},  {"pmnuRenum", u"ﾘﾅﾝﾊﾞｰ(&R)", ""},
      {"p2mnuCancel", u"ｷｬﾝｾﾙ", ""},
  };
  for (const auto& i : items) {
    QAction* a = w.MenuItem(QString::fromLatin1(i.name));
    ASSERT_NE(a, nullptr) << i.name;
    EXPECT_EQ(a->text(), QString::fromUtf16(i.caption)) << i.name;
    EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(i.shortcut)) << i.name;
    EXPECT_TRUE(a->isEnabled()) << i.name << " starts enabled";
  }
  QStringList menus;
  for (QAction* a : w.menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{u"ﾌｧｲﾙ(&F)"_qs, u"編集(&E)"_qs, u"機種設定(&M)"_qs, u"ﾍﾙﾌﾟ(&H)"_qs}));
  QStringList keys;
  for (QAction* a : w.Toolbar1->actions()) {
    // Separators are left out. Name and caption are joined into one text, so the comparison below
    // covers the order of the buttons as well as their pairing.
    if (!a->isSeparator()) keys << a->objectName() + u'=' + a->text();
  }
  EXPECT_EQ(keys, (QStringList{u"tbrOpen=開く"_qs, u"tbrSave=保存"_qs, u"tbrAdd=追加"_qs, u"tbrEdit=編集"_qs,
                               u"tbrDel=削除"_qs, u"tbrRenum=ﾘﾅﾝﾊﾞ"_qs, u"tbrDown=下へ"_qs, u"tbrUp=上へ"_qs,
                               u"tbrSort=並替"_qs, u"tbrGroup=ｸﾞﾙｰﾌﾟ"_qs, u"tbrFont=ﾌｫﾝﾄ"_qs, u"tbrQr=QR"_qs}));
  EXPECT_EQ(w.ToolbarButton(u"tbrQr"_qs)->toolTip(), u"QRｺｰﾄﾞを作成します");
}

}  // namespace
