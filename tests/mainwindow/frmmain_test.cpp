/*
 * Starts the main window under different stored settings, command lines and module folders, works
 * its menus and handlers, and checks the grid, the status bar, the globals and what is written
 * back. LoadedWindow() reads all of its input while it runs, so a test prepares that input first,
 * and a second call stands for the next program start. Message boxes and the font dialog go
 * through `ui`: answers are queued before the action that needs them, and messages are read
 * afterwards. The last two tests show the window for real, because they measure layout and screen
 * pixels.
 */
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "com_object.h"
#include "decimal_comma_locale.h"
#include "formgeometry.h"
#include "mainwindow_fixture.h"
#include "store.h"

namespace {

// Header texts for columns 0 to 12, read by index together with kDefaultWidths, so a column added
// to one list has to be added to the other at the same place. Column 0, which holds the renumber
// mark, has an empty header.
const QStringList kHeaders = {u""_qs,          u"ﾒﾓﾘNo."_qs,    u"ｸﾞﾙｰﾌﾟNo."_qs, u"名前"_qs,     u"ﾅﾏｴ"_qs,
                              u"電話番号1"_qs, u"電話番号2"_qs, u"電話番号3"_qs, u"E-mail1"_qs, u"E-mail2"_qs,
                              u"E-mail3"_qs,   u"ｼｰｸﾚｯﾄ"_qs,    u"ﾊﾟｰｿﾅﾙﾃﾞｰﾀ"_qs};
// Widths in the unit ColWidth() returns, which is not the pixels the header view works in.
const double kDefaultWidths[] = {350, 900, 1500, 2000, 2000, 1600, 1600, 1600, 3000, 3000, 3000, 1000, 5000};

// Menu entries that depend on the model: the tests expect all six hidden for SH52 and SH53, and
// all six shown for 603SH and 604SH.
const QStringList kAutoReplyItems = {u"mnuSep30"_qs, u"mnuAutoOn"_qs,  u"mnuAutoOff"_qs,
                                     u"mnuSep31"_qs, u"pmnuAutoOn"_qs, u"pmnuAutoOff"_qs};

// Returns the names of the ticked model items in menu order. Comparing the result with a one-name
// list therefore checks two things at once: that the right model is ticked and that the other six
// are not.
QStringList Ticked(frmMain& w) {
  QStringList out;
  for (const char* n : {"mnuSH51", "mnuSH52", "mnuSH53", "mnu601SH", "mnu602SH", "mnu603SH", "mnu604SH"}) {
    if (w.MenuItem(QString::fromLatin1(n))->isChecked()) out << QString::fromLatin1(n);
  }
  return out;
}

// True only if all six items agree with `expected`. A mixture gives false for either value, so
// callers pass the state they want instead of negating the result.
bool AutoReplyItemsVisible(frmMain& w, bool expected) {
  for (const QString& n : kAutoReplyItems) {
    if (w.MenuItem(n)->isVisible() != expected) return false;
  }
  return true;
}

using FrmMainTest = MainWindowTest;

TEST_F(FrmMainTest, FirstStartWithEmptySettings) {
  frmMain& w = LoadedWindow();
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(w.windowTitle(), u"Pelorin Ver.2.32");
  // Stops the test here if columns are missing, since the loop below reads all thirteen.
  ASSERT_EQ(w.MSFlexGrid1->Cols(), 13);
  for (int c = 0; c < 13; ++c) {
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, c), kHeaders[c]) << c;
    EXPECT_EQ(w.MSFlexGrid1->ColWidth(c), kDefaultWidths[c]) << c;
  }
  EXPECT_EQ(w.MSFlexGrid1->ColAlignment(0), FlexGrid::AlignCenter);
  EXPECT_EQ(w.MSFlexGrid1->ColAlignment(1), FlexGrid::AlignGeneral);
  EXPECT_EQ(w.MSFlexGrid1->ColAlignment(3), FlexGrid::AlignLeft);
  EXPECT_EQ(w.MSFlexGrid1->ColAlignment(11), FlexGrid::AlignCenter);
  // Rows() counts the header row too: an empty list has 2 rows, and n entries give n + 1.
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 2) << "one blank row";
  EXPECT_EQ(w.MSFlexGrid1->ColSel(), 12);
  EXPECT_EQ(ModelCode, u"SH53");
  EXPECT_EQ(Ticked(w), QStringList{u"mnuSH53"_qs});
  EXPECT_TRUE(AutoReplyItemsVisible(w, false));
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"");
  EXPECT_EQ(w.StatusBar1->PanelText(2), u"機種：J-SH53");
  EXPECT_EQ(GroupName(0), u"名称なし");
  EXPECT_EQ(GroupName(9), u"ｸﾞﾙｰﾌﾟ9");
  EXPECT_FALSE(RingName(0).isEmpty()) << "the model's tables are filled";
  // Start-up switches on options 0 to 11 and leaves 12 empty, which is a different state from "0".
  for (int i = 0; i <= 11; ++i) EXPECT_EQ(PasteSelection(i), u"1");
  EXPECT_EQ(PasteSelection(12), u"");
  EXPECT_EQ(WindowStateSetting, u"0");
  EXPECT_EQ(ColWidth12, u"5000");
  EXPECT_TRUE(DirtyFlag.isEmpty());
  ASSERT_NE(w.HexCoder, nullptr);
}

TEST_F(FrmMainTest, StoredSettingsAreApplied) {
  // Settings are stored as text, numbers and booleans included, and have to be in place before
  // LoadedWindow() reads them.
  SetSetting(u"ColWidth3"_qs, u"2500"_qs);
  SetSetting(u"FontName"_qs, u"Noto Sans CJK JP"_qs);
  SetSetting(u"FontSize"_qs, u"10.5"_qs);
  SetSetting(u"FontBold"_qs, u"True"_qs);
  SetSetting(u"FontItalic"_qs, u"False"_qs);
  SetSetting(u"ImagePath"_qs, u"/home/u/pics/"_qs);
  SetSetting(u"ModelCode"_qs, u"604SH"_qs);
  frmMain& w = LoadedWindow();
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(w.MSFlexGrid1->ColWidth(3), 2500.0);
  EXPECT_EQ(w.MSFlexGrid1->font().family(), u"Noto Sans CJK JP");
  EXPECT_EQ(w.MSFlexGrid1->font().pointSizeF(), 10.5);
  EXPECT_TRUE(w.MSFlexGrid1->font().bold());
  EXPECT_EQ(ImagePath, u"/home/u/pics/");
  EXPECT_EQ(ModelCode, u"604SH");
  EXPECT_EQ(Ticked(w), QStringList{u"mnu604SH"_qs});
  EXPECT_TRUE(AutoReplyItemsVisible(w, true));
  EXPECT_EQ(w.StatusBar1->PanelText(2), u"機種：V604SH");
}

TEST_F(FrmMainTest, StoredModelCodesOtherThanTheSevenSelectSH53) {
  // The stored code has to match exactly. Lower case, the longer name with its prefix, a code of
  // the right shape that is not on the menu and a leading space all fall back to SH53.
  for (const QString& stored : {u"sh53"_qs, u"J-SH52"_qs, u"V603SH"_qs, u"401SH"_qs, u" SH51"_qs}) {
    SCOPED_TRACE(stored.toStdString());
    SetSetting(u"ModelCode"_qs, stored);
    frmMain& w = LoadedWindow();
    EXPECT_EQ(ModelCode, u"SH53");
    EXPECT_EQ(Ticked(w), QStringList{u"mnuSH53"_qs});
  }
}

TEST_F(FrmMainTest, ModelMenuChangesModelTablesStatusAndSetting) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 2);
  // Kept for comparison after two model changes, which rewrite panel 2 and must leave panel 1
  // alone.
  const QString count = w.StatusBar1->PanelText(1);
  w.MenuItem(u"mnu603SH"_qs)->trigger();
  EXPECT_EQ(ModelCode, u"603SH");
  EXPECT_EQ(Ticked(w), QStringList{u"mnu603SH"_qs});
  EXPECT_TRUE(AutoReplyItemsVisible(w, true));
  EXPECT_EQ(w.StatusBar1->PanelText(2), u"機種：V603SH");
  EXPECT_EQ(Setting(u"ModelCode"_qs), u"603SH");
  w.MenuItem(u"mnuSH52"_qs)->trigger();
  EXPECT_TRUE(AutoReplyItemsVisible(w, false));
  EXPECT_EQ(w.StatusBar1->PanelText(2), u"機種：J-SH52");
  EXPECT_EQ(w.StatusBar1->PanelText(1), count) << "the entry count stays";
  EXPECT_EQ(CardData(1, SlotName, PartValue), u"名前1") << "no entry changes";
  EXPECT_TRUE(DirtyFlag.isEmpty());
  // Choosing the current model again keeps exactly one tick.
  w.MenuItem(u"mnuSH52"_qs)->trigger();
  EXPECT_EQ(Ticked(w), QStringList{u"mnuSH52"_qs});

  // The next start selects it again.
  LoadedWindow();
  // SH53 is what an unknown or absent setting gives, so SH52 can only come from the stored value.
  EXPECT_EQ(ModelCode, u"SH52");
}

TEST_F(FrmMainTest, GridRefreshWritesEveryRowAndTheCount) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 3);
  // The grid does not show this value as it stands: PRIVATE turns into ON in column 11.
  CardData(2, SlotClass, PartValue) = u"PRIVATE"_qs;
  CardData(3, SlotRenumberMark, PartValue) = u"*"_qs;
  w.Grid_refresh();
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 3 件");
  // FillEntries() numbers from 10, so entry 1 has memory number 10 and entry 3 has 12.
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 1), u"10");
  // The group cell joins the group's number and its name with a colon.
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 2), u"1:ｸﾞﾙｰﾌﾟ1");
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, 3), u"名前2");
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, 11), u"ON");
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(3, 0), u"*");

  // A row whose entry is empty gets empty cells; the row count never changes.
  CardData.Clear();
  w.Grid_refresh();
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 4);
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, 3), u"");
  // The count still agrees with the grid, 4 rows less the header, although the store is now empty.
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 3 件");

  // One entry without a memory number shows as an empty list.
  w.MSFlexGrid1->SetRows(2);
  // The entry has a name but no memory number. With a single data row that is enough for the panel
  // to stay blank instead of counting one entry.
  CardData(1, SlotName, PartName) = u"N"_qs;
  CardData(1, SlotName, PartValue) = u"x"_qs;
  w.Grid_refresh();
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"");
}

TEST_F(FrmMainTest, FontChangeCancelledChangesNothing) {
  frmMain& w = LoadedWindow();
  const QFont before = w.MSFlexGrid1->font();
  // An empty optional stands for a cancelled font dialog. It is queued first because the dialog
  // opens and returns inside the button handler.
  ui->AnswerFont(std::nullopt);
  w.Toolbar1_ButtonClick(u"tbrFont"_qs);
  EXPECT_EQ(w.MSFlexGrid1->font(), before);
  // Start-up does not store a default font, so these settings are still empty unless the cancelled
  // dialog wrote them.
  EXPECT_EQ(Setting(u"FontName"_qs), u"");
  EXPECT_EQ(Setting(u"FontSize"_qs), u"");
}

TEST_F(FrmMainTest, FontChangeStoresTheFontAndRestoresStartUpWidths) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 3);
  // Sorting puts a mark into the header of column 1. That makes it differ from its start-up text,
  // so a font change that rebuilt the headers would be noticed.
  w.procSort();
  ASSERT_EQ(w.MSFlexGrid1->TextMatrix(0, 1), u"▲ ﾒﾓﾘNo.");
  // Sets the width in pixels on the header itself, as dragging the column edge would, and so moves
  // column 4 away from its stored 2000.
  w.MSFlexGrid1->horizontalHeader()->resizeSection(4, 300);
  EXPECT_NE(w.MSFlexGrid1->ColWidth(4), 2000.0);
  // The fields are family, size, bold and italic, as the stored settings below confirm.
  ui->AnswerFont(FontChoice{u"Noto Sans CJK JP"_qs, 10.5, true, false});
  w.Font_Change();
  EXPECT_EQ(w.MSFlexGrid1->font().pointSizeF(), 10.5);
  EXPECT_EQ(w.MSFlexGrid1->ColWidth(4), 2000.0) << "the width read at start-up comes back";
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 1), u"▲ ﾒﾓﾘNo.") << "the header texts do not change";
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 3), u"名前");
  EXPECT_EQ(Setting(u"FontName"_qs), u"Noto Sans CJK JP");
  EXPECT_EQ(Setting(u"FontSize"_qs), u"10.5");
  EXPECT_EQ(Setting(u"FontBold"_qs), u"True");
  EXPECT_EQ(Setting(u"FontItalic"_qs), u"False");
  // ... and the next start uses it.
  frmMain& again = LoadedWindow();
  EXPECT_EQ(again.MSFlexGrid1->font().pointSizeF(), 10.5);
  EXPECT_TRUE(again.MSFlexGrid1->font().bold());
}

// A QApplication sets the process locale from the desktop's; where decimals
// are written with a comma a stored "10.5" must still come back as 10.5.
TEST_F(FrmMainTest, FontSizeReadsAndWritesTheSameUnderADecimalCommaLocale) {
  // The comma locale has to be in force before the window reads its settings. Where there is no
  // decimal comma the checks would prove nothing, hence the skip.
  DecimalCommaLocale comma;
  SKIP_WITHOUT_DECIMAL_COMMA(comma);
  SetSetting(u"FontSize"_qs, u"10.5"_qs);
  frmMain& w = LoadedWindow();
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(w.MSFlexGrid1->font().pointSizeF(), 10.5);
  // A size other than the stored 10.5, so the last check cannot pass on the old setting.
  ui->AnswerFont(FontChoice{u"Noto Sans CJK JP"_qs, 12.5, false, false});
  w.Font_Change();
  EXPECT_EQ(Setting(u"FontSize"_qs), u"12.5");
}

TEST_F(FrmMainTest, ACodingObjectThatCannotBeCreatedIsReportedAndTheWindowStillWorks) {
  // The coding object is created while the window loads, so the folder without modules has to be
  // set before that.
  com::SetModuleFolder(TempPath(u"no-modules"_qs).toStdString());
  frmMain& w = LoadedWindow();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0], u"vCardファイルではありません．．．　　");
  // The window can run with a null HexCoder, so code that uses it cannot take the object for
  // granted.
  EXPECT_EQ(w.HexCoder, nullptr);
  EXPECT_EQ(w.MSFlexGrid1->Cols(), 13);
  EXPECT_EQ(ModelCode, u"SH53");
  EXPECT_EQ(w.StatusBar1->PanelText(2), u"機種：J-SH53");
}

TEST_F(FrmMainTest, ACommandLineThatIsNoVcardIsRefused) {
  // One path with another extension and one with none. The calls are cleared on each pass so that
  // the second pass counts only its own message.
  for (const QString& cmd : {u"/tmp/book.csv"_qs, u"/tmp/book"_qs}) {
    ui->ClearCalls();
    CmdLine = cmd;
    frmMain& w = LoadedWindow();
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_EQ(ui->Messages()[0], u"vCardファイルではありません．．．　　");
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
    EXPECT_TRUE(DirtyFlag.isEmpty());
  }
}

TEST_F(FrmMainTest, TheCaptionComesBackOnActivation) {
  frmMain& w = LoadedWindow();
  w.setWindowTitle(u"other"_qs);
  w.Form_Activate();
  EXPECT_EQ(w.windowTitle(), u"Pelorin Ver.2.32");
}

}  // namespace

namespace {

TEST_F(FrmMainTest, TheGridFollowsTheWindowAndTheWindowKeepsItsMinimumSize) {
  frmMain& w = LoadedWindow();
  w.show();
  // Sizes are only compared once the window is on the screen, as layout may still change them
  // before that.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const QSize grid = w.MSFlexGrid1->size();
  w.resize(w.width() + 150, w.height() + 90);
  QTest::qWait(10);
  // The grid takes up the whole growth in both directions, so the space around it stays constant.
  EXPECT_EQ(w.MSFlexGrid1->size(), grid + QSize(150, 90));

  w.resize(50, 50);
  QTest::qWait(10);
  // The limits are in the unit of FormWidth() and FormHeight(), not in the pixels given to
  // resize().
  EXPECT_GE(FormWidth(w), 8325.0);
  EXPECT_GE(FormHeight(w), 4815.0);

  // Taken after the window has settled at its minimum size. A grid fitted to the minimised window
  // would come back with a different size.
  const QSize before = w.MSFlexGrid1->size();
  w.showMinimized();
  QTest::qWait(10);
  w.showNormal();
  QTest::qWait(10);
  EXPECT_EQ(w.MSFlexGrid1->size(), before) << "minimising and restoring leaves the grid as it was";
}

// The renumber marks stay in view when the window is too narrow for the
// columns and the list is scrolled fully right.
TEST_F(FrmMainTest, TheMarkColumnStaysInPlaceWhenTheListIsScrolledSideways) {
  frmMain& w = LoadedWindow();
  const QString vcf = TempPath(u"list.vcf"_qs);
  ASSERT_TRUE(QFile::copy(QDir(qEnvironmentVariable("PELORIN_FIXTURES")).filePath(u"vcard/sh53.vcf"_qs), vcf));
  w.MSFlexGrid1_OLEDragDrop({vcf});
  FlexGrid& grid = *w.MSFlexGrid1;
  // Three entries and the header row.
  ASSERT_EQ(grid.Rows(), 4);
  // Rows 1 and 2 are selected and marked. Row 3 stays unmarked for comparison, and the selection
  // moves there afterwards.
  grid.SetRow(1);
  grid.SetRowSel(2);
  w.mnuRenumJ_Click();
  grid.SetRow(3);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.resize(1, w.height());  // as narrow as the window gets
  QTest::qWait(10);
  QScrollBar* bar = grid.horizontalScrollBar();
  // The scroll range has to exceed the first two columns together. Otherwise part of an ordinary
  // column 0 could still be in view at the far right, and the test would show little.
  ASSERT_GT(bar->maximum(), grid.columnWidth(0) + grid.columnWidth(1)) << "the list scrolls sideways";

  // Column 0 on the screen, its header cell included; the grid's left frame
  // lies outside the window.
  QHeaderView* h = grid.horizontalHeader();
  // The header's corner in window coordinates, because grabWindow() takes its offsets from the
  // window's own origin.
  const QPoint origin = h->mapTo(&w, QPoint(0, 0));
  const QRect area = QRect(origin, QSize(grid.columnWidth(0), h->height() + grid.viewport()->height())) & w.rect();
  ASSERT_GE(area.width(), grid.columnWidth(0) - 2);
  // Takes the pixels from the screen, so the comparison covers what the user sees after scrolling
  // and not just the positions the view reports.
  const auto markColumn = [&] {
    return w.screen()
        ->grabWindow(w.winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  const QImage before = markColumn();
  bar->setValue(bar->maximum());
  QTest::qWait(10);
  // Proves that the columns really moved; without it two equal pictures could mean that nothing
  // scrolled.
  ASSERT_EQ(h->offset(), bar->maximum());
  const QImage after = markColumn();
  EXPECT_TRUE(after == before);

  // The marked entries show their "*", the unmarked one shows nothing.
  const auto inked = [&](int row) {
    // The view counts data rows from 0, so grid row 1 is view row 0, and its position starts below
    // the header. One pixel is left off the right and bottom edges because a grid line there would
    // count as ink. The shift then turns header coordinates into coordinates of the grabbed
    // picture.
    const QRect cell = QRect(0, h->height() + grid.rowViewportPosition(row - 1), grid.columnWidth(0) - 1,
                             grid.rowHeight(row - 1) - 1)
                           .translated(origin - area.topLeft()) &
                       after.rect();
    // The corner pixel stands for the background; one pixel of another colour in the cell counts
    // as ink.
    const QRgb fill = after.pixel(cell.topLeft());
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
      for (int x = cell.left(); x <= cell.right(); ++x) {
        if (after.pixel(x, y) != fill) return true;
      }
    }
    return false;
  };
  EXPECT_EQ(grid.TextMatrix(1, 0), u"*");
  EXPECT_TRUE(inked(1));
  EXPECT_TRUE(inked(2));
  EXPECT_FALSE(inked(3));
}

}  // namespace
