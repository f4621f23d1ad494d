/*
 * Runs the main window's selection commands on a loaded window and compares their effect on the
 * CardData store, the grid cells and DirtyFlag. A test fills entries, sets DirtyFlag to "0" where
 * it matters, selects rows and calls the command's click handler directly. Grid row n shows entry
 * n, so one index serves both the store and the grid. Answers for dialogs and input boxes have to
 * be queued on the recording ui before the command that opens them. The store, the flags and the
 * dialog's results are globals shared by the window, its dialog and the tests.
 */
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "codepage_qt.h"
#include "flexgrid.h"
#include "mainwindow_fixture.h"
#include "store.h"

namespace {

class SelectionCommandsTest : public MainWindowTest {
 protected:
  // The two ends may come in either order: Select(w, 3, 2) covers entries 2 and 3 with row 3 as
  // the current one.
  static void Select(frmMain& w, int row, int rowSel) {
    w.MSFlexGrid1->SetRow(row);
    w.MSFlexGrid1->SetRowSel(rowSel);
  }
  // Answers the change-group dialog by picking `row` and pressing O.K (or
  // with `how`: "cancel", "close", "esc then close", "enter on cancel").
  void AnswerChgGroup(int row, const QString& how = u"ok"_qs) {
    // The lambda captures by value because it runs when a later command opens the dialog, after
    // this function's parameters are gone. Grid row 0 is the header and groups count from 0, so
    // `row` picks group row - 1: row 6 is group 5.
    ui->DriveModal([row, how](QDialog& f) {
      auto* grid = f.findChild<FlexGrid*>(u"MSFlexGrid1"_qs);
      ASSERT_NE(grid, nullptr);
      grid->SetRow(row);
      if (how == u"ok") f.findChild<QPushButton*>(u"Command1"_qs)->click();
      else if (how == u"cancel") f.findChild<QPushButton*>(u"Command2"_qs)->click();
      else if (how == u"close") f.close();
      else if (how == u"enter on cancel") {
        auto* cancel = f.findChild<QPushButton*>(u"Command2"_qs);
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);  // Enter presses the button that has the focus
      } else {
        // Reached for "esc then close" and for any text not matched above. Esc has to leave the
        // dialog open, so the close() below is what ends it.
        QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible()) << "Esc closes nothing";
        f.close();
      }
    });
  }
};

// The seven block commands write only the selected entries and, where they
// show, the matching cells.
TEST_F(SelectionCommandsTest, BlockCommandsWriteTheSelectedEntries) {
  // One row per command: the slot it writes in the store, the value expected there, and the grid
  // column and text that mirror it.
  struct Case {
    const char* name;
    void (frmMain::*command)();
    int slot;
    const char16_t* value;
    int column;  // -1: no cell
    const char16_t* cell;
  };
  const Case cases[] = {
      {"RenumJ", &frmMain::mnuRenumJ_Click, SlotRenumberMark, u"*", 0, u"*"},
      {"RenumK", &frmMain::mnuRenumK_Click, SlotRenumberMark, u"", 0, u""},
      {"SecretOn", &frmMain::mnuSecretOn_Click, SlotClass, u"PRIVATE", 11, u"ON"},
      {"SecretOff", &frmMain::mnuSecretOff_Click, SlotClass, u"PUBLIC", 11, u""},
      {"AutoOn", &frmMain::mnuAutoOn_Click, SlotAutoReply, u"ON", -1, nullptr},
      {"AutoOff", &frmMain::mnuAutoOff_Click, SlotAutoReply, u"OFF", -1, nullptr},
  };
  for (const Case& c : cases) {
    // The store and flags are globals, so without this reset one case would start with the values
    // the previous command wrote.
    ResetSharedState();
    frmMain& w = LoadedWindow();
    FillEntries(w, 4);
    // A filler that no command writes makes a write visible even when the new value is the empty
    // text, as with RenumK.
    for (int e = 1; e <= 4; ++e) CardData(e, c.slot, PartValue) = u"before"_qs;
    w.Grid_refresh();
    // Taken after the refresh, so it is the text row 1 shows for the filler. A column of -1
    // becomes 0 to stay a valid index; such a case then just checks that column 0 is left alone.
    const QString cell1 = w.MSFlexGrid1->TextMatrix(1, std::max(c.column, 0));
    DirtyFlag = u"0"_qs;
    // Selected upwards on purpose: a command that counted from the current row up to the other end
    // would miss the block.
    Select(w, 3, 2);
    (w.*c.command)();
    EXPECT_EQ(DirtyFlag, u"1") << c.name;
    for (int e : {2, 3}) {
      EXPECT_EQ(CardData(e, c.slot, PartValue), QString::fromUtf16(c.value)) << c.name << " entry " << e;
      if (c.column >= 0) {
        EXPECT_EQ(w.MSFlexGrid1->TextMatrix(e, c.column), QString::fromUtf16(c.cell)) << c.name;
      }
    }
    // The neighbours on both sides of the block catch a range that is one too long at either end.
    for (int e : {1, 4}) EXPECT_EQ(CardData(e, c.slot, PartValue), u"before") << c.name << " entry " << e;
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, std::max(c.column, 0)), cell1) << c.name;
    EXPECT_TRUE(ui->Calls().empty()) << c.name;
  }
}

TEST_F(SelectionCommandsTest, OptionResetWritesTheDefaultsButKeepsTheAutomaticReply) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 2);
  for (int s : OptionSlots) {
    // Placeholder names show later that the reset replaces values only; every value starts as
    // "ON;3;7", which differs from each default.
    CardData(1, s, PartName) = u"X"_qs;
    CardData(1, s, PartValue) = u"ON;3;7"_qs;
  }
  Select(w, 1, 1);
  DirtyFlag = u"0"_qs;
  w.mnuOptInit_Click();
  // In the order of OptionSlots. The last element repeats the stored "ON;3;7", since index 12 is
  // the slot the command must leave as it was.
  const char16_t* expected[] = {u"OFF;0;00", u"OFF;0",   u"OFF;0;0",   u"0",     u"OFF;0", u"OFF;0;05;10", u"OFF;1",
                                u"OFF;0;0",  u"0",       u"OFF;0;OFF", u"OFF;0", u"OFF;0", u"ON;3;7"};
  for (int k = 0; k <= 12; ++k) {
    EXPECT_EQ(CardData(1, OptionSlots[static_cast<std::size_t>(k)], PartValue), QString::fromUtf16(expected[k])) << k;
    EXPECT_EQ(CardData(1, OptionSlots[static_cast<std::size_t>(k)], PartName), u"X") << k;
  }
  EXPECT_EQ(DirtyFlag, u"1");
  // Entry 2 lies outside the selection and had no options, so a default found here would mean the
  // reset ran past the block.
  EXPECT_TRUE(CardData(2, SlotRingFile, PartValue).isEmpty());
}

TEST_F(SelectionCommandsTest, OptionCopyTakesTheCurrentRowOnly) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 3);
  for (int k = 0; k <= 12; ++k) {
    // The text names both entry and index, for example "two5", so a copy from the wrong entry or
    // into the wrong place shows up.
    CardData(2, OptionSlots[static_cast<std::size_t>(k)], PartValue) = u"two"_qs + QString::number(k);
    CardData(3, OptionSlots[static_cast<std::size_t>(k)], PartValue) = u"three"_qs + QString::number(k);
  }
  DirtyFlag = u"0"_qs;
  // The block covers entries 2 and 3, but the current row is 2, so only the "two" texts may reach
  // the clip.
  Select(w, 2, 3);
  w.mnuOptCopy_Click();
  for (int k = 0; k <= 12; ++k) EXPECT_EQ(OptionClip(k), u"two"_qs + QString::number(k));
  EXPECT_EQ(DirtyFlag, u"0");
  // A row without options copies empty texts, and paste stays unavailable.
  Select(w, 1, 1);
  w.mnuOptCopy_Click();
  EXPECT_TRUE(OptionClip(0).isEmpty());
  // The paste item's enabled state is read only after this handler has run on the now empty clip.
  w.mnuEdit_Click();
  EXPECT_FALSE(w.MenuItem(u"mnuOptPast"_qs)->isEnabled());
}

TEST_F(SelectionCommandsTest, SelectAllSelectsEveryRowWithoutChangingData) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 5);
  Select(w, 3, 3);
  DirtyFlag = u"0"_qs;
  w.mnuAllSel_Click();
  EXPECT_EQ(w.MSFlexGrid1->Row(), 1);
  EXPECT_EQ(w.MSFlexGrid1->RowSel(), 5);
  EXPECT_EQ(w.MSFlexGrid1->ColSel(), 12);
  EXPECT_EQ(DirtyFlag, u"0");
  // Ctrl+A reaches the command through the menu's shortcut.
  Select(w, 3, 3);
  // trigger() fires the menu action itself, which tests its connection to the command but not the
  // key sequence. The selection was put back to row 3 first, so the result cannot be left over
  // from the direct call.
  w.MenuItem(u"mnuAllSel"_qs)->trigger();
  EXPECT_EQ(w.MSFlexGrid1->RowSel(), 5);
}

// With no entries the grid still has one blank row. The commands change its cells, while the store
// must go on counting as empty, or a phantom entry would appear.
TEST_F(SelectionCommandsTest, OnTheEmptyListBlockCommandsWriteTheBlankRow) {
  frmMain& w = LoadedWindow();
  w.mnuAllSel_Click();
  EXPECT_EQ(w.MSFlexGrid1->Row(), 1);
  EXPECT_EQ(w.MSFlexGrid1->RowSel(), 1);
  w.mnuRenumJ_Click();
  w.mnuSecretOn_Click();
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 0), u"*");
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 11), u"ON");
  EXPECT_TRUE(CardData.IsEmpty());
  EXPECT_EQ(CardData.CountByName(), 0);
}

// A value the commands write reaches the file even when the entry came
// without that property.
TEST_F(SelectionCommandsTest, WrittenSettingsAreSavedForEntriesThatLackedTheProperty) {
  frmMain& w = LoadedWindow();
  ModelCode = u"603SH"_qs;
  FillEntries(w, 1);  // name, memory number and group number only
  // The group number's name is emptied so that the change-group command has to supply it, as the
  // other two commands do for their slots.
  CardData(1, SlotGroupNo, PartName).clear();
  Select(w, 1, 1);
  w.mnuSecretOn_Click();
  w.mnuAutoOn_Click();
  // Row 6 of the dialog is group 5, the number looked for in the file below.
  AnswerChgGroup(6);
  w.mnuChgGroup_Click();
  EXPECT_EQ(CardData(1, SlotClass, PartName), u"X-CLASS");
  EXPECT_EQ(CardData(1, SlotAutoReply, PartName), u"X-JPGSH-AAMAIL");
  EXPECT_EQ(CardData(1, SlotGroupNo, PartName), u"X-GNO");

  SaveFileName = TempPath(u"book.vcf"_qs);
  w.proc_write();
  QFile f(SaveFileName);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = cp932::ToQString(f.readAll());
  // The line breaks on both sides make this match a whole line, not the tail of a longer property
  // name. The automatic reply is stored as X-JPGSH-AAMAIL but expected in the file as
  // X-VFGSH-AAMAIL, so the two names must not be compared directly.
  EXPECT_TRUE(text.contains(u"\r\nX-CLASS:PRIVATE\r\n")) << text.toStdString();
  EXPECT_TRUE(text.contains(u"\r\nX-VFGSH-AAMAIL:ON\r\n"));
  EXPECT_TRUE(text.contains(u"\r\nX-GNO:5\r\n"));

  // A property name the entry already has stays as it is.
  CardData(1, SlotClass, PartName) = u"X-CLASS-OLD"_qs;
  w.mnuSecretOff_Click();
  EXPECT_EQ(CardData(1, SlotClass, PartName), u"X-CLASS-OLD");
}

TEST_F(SelectionCommandsTest, ChangeGroupShowsTheGroupsAndRegroupsTheBlock) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 4);
  GroupName(3) = u"友人"_qs;
  DirtyFlag = u"0"_qs;
  Select(w, 2, 3);
  // These checks run while the dialog is open, inside mnuChgGroup_Click. The result must be empty
  // at that point, so an answer from an earlier dialog cannot be taken for this one.
  ui->DriveModal([](QDialog& f) {
    EXPECT_EQ(f.objectName(), u"frmChgGroup");
    EXPECT_EQ(f.windowTitle(), u"グループ変更");
    EXPECT_TRUE(ChgGroupResult.isEmpty());
    auto* grid = f.findChild<FlexGrid*>(u"MSFlexGrid1"_qs);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Cols(), 3);
    // One header row plus groups 0 to 9, which puts group 3 in row 4 and group 9 in row 10.
    EXPECT_EQ(grid->Rows(), 11);
    EXPECT_EQ(grid->TextMatrix(0, 1), u"No.　　");
    EXPECT_EQ(grid->TextMatrix(0, 2), u"名称　　　　　　　　　　　　　　　　");
    EXPECT_EQ(grid->TextMatrix(1, 1), u"0");
    EXPECT_EQ(grid->TextMatrix(1, 2), u"名称なし");
    EXPECT_EQ(grid->TextMatrix(4, 2), u"友人");
    EXPECT_EQ(grid->TextMatrix(10, 1), u"9");
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->ColSel(), 2);
    EXPECT_EQ(GroupNameWork(3), u"友人");
    // The grid shows every group without scrolling.
    EXPECT_LE(grid->rowViewportPosition(9) + grid->rowHeight(9), grid->viewport()->height());
    // The view's own row numbers leave out the header, so view row 9 above is grid row 10, the
    // last group. Columns are not shifted: 2 is the name column in both.
    EXPECT_LE(grid->columnViewportPosition(2) + grid->columnWidth(2), grid->viewport()->width());
    emit grid->DblClick();  // does nothing
    EXPECT_TRUE(ChgGroupResult.isEmpty());
    grid->SetRow(4);
    f.findChild<QPushButton*>(u"Command1"_qs)->click();
  });
  w.mnuChgGroup_Click();
  EXPECT_EQ(ChgGroupResult, u"y");
  EXPECT_EQ(ChgGroupNo, 3);
  EXPECT_EQ(DirtyFlag, u"1");
  for (int e : {2, 3}) {
    EXPECT_EQ(CardData(e, SlotGroupNo, PartValue), u"3");
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(e, 2), u"3:友人");
  }
  // The entries next to the block keep the group numbers they were filled with.
  EXPECT_EQ(CardData(1, SlotGroupNo, PartValue), u"1");
  EXPECT_EQ(CardData(4, SlotGroupNo, PartValue), u"4");
}

// Leaving the dialog by Cancel (clicked, or Enter while it has the focus)
// or its close box regroups nothing, even
// after an earlier O.K left a group number behind.
TEST_F(SelectionCommandsTest, ChangeGroupCancelledAnyWayChangesNothing) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 2);
  Select(w, 1, 2);
  AnswerChgGroup(8);
  w.mnuChgGroup_Click();
  // Row 8 gave group 7. This number stays behind through every cancelled round, so ChgGroupResult,
  // not ChgGroupNo, tells whether a choice was made.
  ASSERT_EQ(ChgGroupNo, 7);
  for (const QString& how : {u"cancel"_qs, u"close"_qs, u"esc then close"_qs, u"enter on cancel"_qs}) {
    // Group 2 differs both from the leftover 7 and from group 4, which row 5 would pick, so either
    // one leaking into the entries is noticed.
    for (int e = 1; e <= 2; ++e) CardData(e, SlotGroupNo, PartValue) = u"2"_qs;
    w.Grid_refresh();
    DirtyFlag = u"0"_qs;
    AnswerChgGroup(5, how);
    w.mnuChgGroup_Click();
    EXPECT_EQ(ChgGroupResult, u"c") << how.toStdString();
    EXPECT_EQ(DirtyFlag, u"0") << how.toStdString();
    EXPECT_EQ(CardData(1, SlotGroupNo, PartValue), u"2") << how.toStdString();
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, 2), u"2:ｸﾞﾙｰﾌﾟ2") << how.toStdString();
    EXPECT_EQ(ChgGroupNo, 7);
  }
}

TEST_F(SelectionCommandsTest, ChangeGroupOnTheEmptyListShowsNoDialog) {
  frmMain& w = LoadedWindow();
  // No dialog answer is queued here; the command has to return before it shows anything.
  w.mnuChgGroup_Click();
  EXPECT_TRUE(ui->Calls().empty());
}

TEST_F(SelectionCommandsTest, RenumberAsksForTheStartAndRefreshesTheList) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 4);
  const char16_t* numbers[] = {u"5", u"7", u"9999", u"3"};
  for (int e = 1; e <= 4; ++e) CardData(e, SlotMemoryNo, PartValue) = QString::fromUtf16(numbers[e - 1]);
  CardData(2, SlotRenumberMark, PartValue) = u"*"_qs;
  w.Grid_refresh();
  DirtyFlag = u"0"_qs;
  // The spaces around the number must be accepted.
  ui->AnswerInput(u" 6 "_qs);
  w.mnuRenum_Click();
  const auto inputs = ui->CallsOf(RecordingUi::Kind::InputBox);
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs[0].text, u"開始番号を入力して下さい");
  EXPECT_EQ(inputs[0].title, u"ﾘﾅﾝﾊﾞｰ");
  EXPECT_EQ(inputs[0].fileName, u"10");
  EXPECT_EQ(DirtyFlag, u"1");
  // Counting from 6: entry 1 gets 6, the marked entry 2 ends with its 7, entry 3 keeps 9999, and
  // entry 4 gets 8 because 7 is already in use.
  const char16_t* renumbered[] = {u"6", u"7", u"9999", u"8"};
  for (int e = 1; e <= 4; ++e) {
    EXPECT_EQ(CardData(e, SlotMemoryNo, PartValue), QString::fromUtf16(renumbered[e - 1]));
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(e, 1), QString::fromUtf16(renumbered[e - 1]));
  }
}

TEST_F(SelectionCommandsTest, RenumberCancelledOrRefusedChangesNoNumber) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 2);
  // An empty answer stands for cancelling, "abc" is no number, and "1e20" is a number too large to
  // be a memory number.
  for (const QString& answer : {QString(), u"abc"_qs, u"1e20"_qs}) {
    DirtyFlag = u"0"_qs;
    ui->ClearCalls();
    ui->AnswerInput(answer);
    w.mnuRenum_Click();
    // The flag is set even though no number changed, so here it does not prove a change; the two
    // numbers below do.
    EXPECT_EQ(DirtyFlag, u"1");
    EXPECT_EQ(CardData(1, SlotMemoryNo, PartValue), u"10");
    EXPECT_EQ(CardData(2, SlotMemoryNo, PartValue), u"11");
    const auto boxes = ui->CallsOf(RecordingUi::Kind::MessageBox);
    if (answer.isEmpty()) {
      // Cancelling is silent, while a refused answer brings exactly one error box.
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u) << answer.toStdString();
      EXPECT_EQ(boxes[0].title, u"エラー");
      EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    }
  }
}

}  // namespace
