/*
 * Runs the delete and move commands against a loaded main window and checks that the entry store,
 * the grid, the selection and DirtyFlag agree afterwards. A test fills store and grid with
 * numbered entries, picks a block of rows, queues the answer to the question if one is due, calls
 * the command, then reads both sides back. CardData and DirtyFlag are shared state, so a test that
 * checks DirtyFlag first sets it to "0". The scroll tests at the end use the same helpers on a
 * shown window with 60 entries, where the top row depends on the height of the grid.
 */
#include <QHeaderView>
#include <QTest>

#include "mainwindow_fixture.h"
#include "store.h"

namespace {

// Grid row r shows entry r, and row 0 holds the headings. A list of n entries therefore has n + 1
// rows, and the tests use one number for both sides.
class ListCommandsTest : public MainWindowTest {
 protected:
  // Entry e carries "e<e>" in its name and in a slot the grid does not show.
  void Fill(frmMain& w, int n) {
    FillEntries(w, n);
    // Written after FillEntries has redrawn the grid, which needs no second redraw because no
    // column shows this slot. It reveals whether a command carried the whole entry along or just
    // its visible columns.
    for (int e = 1; e <= n; ++e) CardData(e, SlotRingFileInd1, PartValue) = u"ring"_qs + QString::number(e);
  }
  static QString NameAt(frmMain& w, int row) { return w.MSFlexGrid1->TextMatrix(row, 3); }
  // row is the anchor and rowSel the other end, which may lie above it. The anchor is set first,
  // because setting the row shrinks the selection to that row.
  static void Select(frmMain& w, int row, int rowSel) {
    w.MSFlexGrid1->SetRow(row);
    w.MSFlexGrid1->SetRowSel(rowSel);
  }
  void ExpectDeleteQuestion() {
    const auto boxes = ui->CallsOf(RecordingUi::Kind::MessageBox);
    // boxes[0] is read next, so the count has to hold first. A failure here leaves this helper but
    // not the test that called it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"削除してよろしいですか？　　　");
    EXPECT_EQ(boxes[0].title, u"確認");
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes[0].icon, MsgIcon::Question);
  }
  // Store and grid agree on every row.
  static void ExpectGridShowsStore(frmMain& w) {
    // Names and memory numbers differ from entry to entry, so a row that was shifted or not
    // redrawn shows up in columns 1 and 3. Column 0 carries the renumber mark.
    for (int r = 1; r < w.MSFlexGrid1->Rows(); ++r) {
      EXPECT_EQ(w.MSFlexGrid1->TextMatrix(r, 1), CardData(r, SlotMemoryNo, PartValue)) << "row " << r;
      EXPECT_EQ(w.MSFlexGrid1->TextMatrix(r, 3), CardData(r, SlotName, PartValue)) << "row " << r;
      EXPECT_EQ(w.MSFlexGrid1->TextMatrix(r, 0), CardData(r, SlotRenumberMark, PartValue)) << "row " << r;
    }
  }
};

// The anchor lies below the other end, so the block is rows 2 to 3 although it was selected
// upwards. Entries 4 and 5 slide to 2 and 3, the rows drop from 6 to 4, and slots 4 and 5 must be
// emptied or the store would still hold two stale copies.
TEST_F(ListCommandsTest, DeleteABlockClosesTheGapInStoreAndGrid) {
  frmMain& w = LoadedWindow();
  Fill(w, 5);
  DirtyFlag = u"0"_qs;
  Select(w, 3, 2);
  ui->Answer(MsgAnswer::Yes);
  w.mnuDEl_Click();
  ExpectDeleteQuestion();
  EXPECT_EQ(DirtyFlag, u"1");
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 4);
  EXPECT_EQ(CardData(2, SlotName, PartValue), u"名前4");
  EXPECT_EQ(CardData(3, SlotRingFileInd1, PartValue), u"ring5");
  EXPECT_FALSE(CardData.HasName(4));
  EXPECT_FALSE(CardData.HasName(5));
  ExpectGridShowsStore(w);
  EXPECT_EQ(w.MSFlexGrid1->Row(), 2);
  EXPECT_EQ(w.MSFlexGrid1->RowSel(), 2);
  EXPECT_EQ(w.MSFlexGrid1->ColSel(), 12);
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 3 件");
}

TEST_F(ListCommandsTest, DeleteAnsweredNoChangesNothing) {
  frmMain& w = LoadedWindow();
  Fill(w, 3);
  DirtyFlag = u"0"_qs;
  Select(w, 2, 2);
  ui->Answer(MsgAnswer::No);
  w.mnuDEl_Click();
  EXPECT_EQ(DirtyFlag, u"0");
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 4);
  EXPECT_EQ(CardData(2, SlotName, PartValue), u"名前2");
  ExpectGridShowsStore(w);
}

TEST_F(ListCommandsTest, DeleteOnTheEmptyListAsksNothing) {
  frmMain& w = LoadedWindow();
  DirtyFlag = u"0"_qs;
  w.mnuDEl_Click();  // the recording stand-in fails the test on any question
  EXPECT_TRUE(ui->Calls().empty());
  EXPECT_EQ(DirtyFlag, u"0");
}

// A list whose first entry has no memory number still shows entries; they
// can be deleted like any others.
TEST_F(ListCommandsTest, DeleteWorksWhenTheFirstEntryLacksAMemoryNumber) {
  frmMain& w = LoadedWindow();
  Fill(w, 3);
  CardData(1, SlotMemoryNo, PartValue).clear();
  w.Grid_refresh();
  Select(w, 1, 1);
  ui->Answer(MsgAnswer::Yes);
  w.mnuDEl_Click();
  ExpectDeleteQuestion();
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 3);
  EXPECT_EQ(CardData(1, SlotName, PartValue), u"名前2");
}

// The grid keeps two rows, the headings and one blank row, even with no entries. The loop starts
// at column 1 because column 0 is expected to keep its mark.
TEST_F(ListCommandsTest, DeletingTheOnlyEntryLeavesTheBlankRowWithItsMark) {
  frmMain& w = LoadedWindow();
  Fill(w, 1);
  CardData(1, SlotRenumberMark, PartValue) = u"*"_qs;
  w.Grid_refresh();
  ui->Answer(MsgAnswer::Yes);
  w.mnuDEl_Click();
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
  EXPECT_TRUE(CardData.IsEmpty());
  EXPECT_FALSE(CardData.HasName(1));
  for (int c = 1; c <= 12; ++c) EXPECT_TRUE(w.MSFlexGrid1->TextMatrix(1, c).isEmpty()) << c;
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 0), u"*");
  EXPECT_TRUE(w.StatusBar1->PanelText(1).isEmpty());
}

TEST_F(ListCommandsTest, DeletingEveryRowLeavesAnEmptyList) {
  frmMain& w = LoadedWindow();
  Fill(w, 4);
  w.mnuAllSel_Click();
  ui->Answer(MsgAnswer::Yes);
  w.mnuDEl_Click();
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
  EXPECT_TRUE(CardData.IsEmpty());
  EXPECT_EQ(CardData.CountByName(), 0);
  EXPECT_TRUE(w.StatusBar1->PanelText(1).isEmpty());
  // No row follows the block and no entry is left before it, so the blank row 1 becomes current.
  EXPECT_EQ(w.MSFlexGrid1->Row(), 1);
}

// After the deleted block the row that took its place, or the new last row,
// is the one current and selected row.
TEST_F(ListCommandsTest, DeleteSelectsTheRowThatFollowedTheBlock) {
  struct Case {
    int row, rowSel, selected;
  };
  // With five entries, deleting 2-3 brings old row 4 to row 2, and deleting 3-4 brings old row 5
  // to row 3. Deleting 4-5 leaves three rows, so the selection falls back from 4 to 3; deleting
  // row 5 alone leaves four and falls back to 4.
  const Case cases[] = {{2, 3, 2}, {4, 3, 3}, {5, 4, 3}, {5, 5, 4}};
  for (const Case& c : cases) {
    // The store outlives the window, so entries from the previous case would still be there
    // without this.
    ResetSharedState();
    frmMain& w = LoadedWindow();
    Fill(w, 5);
    Select(w, c.row, c.rowSel);
    ui->Answer(MsgAnswer::Yes);
    w.mnuDEl_Click();
    EXPECT_EQ(w.MSFlexGrid1->Row(), c.selected) << c.row << "-" << c.rowSel;
    EXPECT_EQ(w.MSFlexGrid1->RowSel(), c.selected) << c.row << "-" << c.rowSel;
    ExpectGridShowsStore(w);
  }
}

TEST_F(ListCommandsTest, TheDeleteKeyDeletesWhateverTheShiftState) {
  frmMain& w = LoadedWindow();
  Fill(w, 4);
  Select(w, 1, 1);
  // Two answers are queued because each of the next two key events asks its own question. The
  // first delete leaves row 1 selected, so the second takes the entry that moved up: 5 rows become
  // 3.
  ui->Answer(MsgAnswer::Yes).Answer(MsgAnswer::Yes);
  w.MSFlexGrid1_KeyUp(46, 1);
  w.MSFlexGrid1_KeyUp(46, 2);
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 3);
  w.MSFlexGrid1_KeyUp(45, 0);  // Insert: nothing
  EXPECT_EQ(ui->CallsOf(RecordingUi::Kind::MessageBox).size(), 2u);

  // The real key on the grid reaches the command.
  ui->Answer(MsgAnswer::Yes);
  // The command hangs on the key going up, so a release without a press is enough. This third
  // delete leaves entry 4 alone in the list.
  QTest::keyRelease(w.MSFlexGrid1, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
  EXPECT_EQ(CardData(1, SlotName, PartValue), u"名前4");
}

// Moving the block 2-4 down turns the order 1 2 3 4 5 into 1 5 2 3 4: the entry below the block
// jumps over it. The mark set on entry 3 must travel with it to row 4, and the anchor stays the
// lower end, now at 5 with the other end at 3.
TEST_F(ListCommandsTest, MovingABlockSwapsWholeEntriesAndKeepsTheSelection) {
  frmMain& w = LoadedWindow();
  Fill(w, 5);
  CardData(3, SlotRenumberMark, PartValue) = u"*"_qs;
  w.Grid_refresh();
  DirtyFlag = u"0"_qs;
  Select(w, 4, 2);  // anchor at 4, selection ending at 2
  w.mnuDown_Click();
  EXPECT_EQ(DirtyFlag, u"1");
  EXPECT_EQ(CardData(2, SlotName, PartValue), u"名前5");
  EXPECT_EQ(CardData(2, SlotRingFileInd1, PartValue), u"ring5");
  EXPECT_EQ(CardData(3, SlotName, PartValue), u"名前2");
  EXPECT_EQ(CardData(4, SlotRenumberMark, PartValue), u"*");
  EXPECT_EQ(CardData(5, SlotRingFileInd1, PartValue), u"ring4");
  ExpectGridShowsStore(w);
  EXPECT_EQ(w.MSFlexGrid1->Row(), 5);
  EXPECT_EQ(w.MSFlexGrid1->RowSel(), 3);
  EXPECT_EQ(w.MSFlexGrid1->ColSel(), 12);

  // The first step up restores 1 2 3 4 5, the second gives 2 3 4 1 5, so entry 1 ends up below the
  // block at row 4.
  w.mnuUp_Click();
  w.mnuUp_Click();
  EXPECT_EQ(CardData(1, SlotName, PartValue), u"名前2");
  EXPECT_EQ(CardData(2, SlotName, PartValue), u"名前3");
  EXPECT_EQ(CardData(3, SlotName, PartValue), u"名前4");
  EXPECT_EQ(CardData(4, SlotName, PartValue), u"名前1");
  EXPECT_EQ(CardData(4, SlotRingFileInd1, PartValue), u"ring1");
  ExpectGridShowsStore(w);
  EXPECT_EQ(w.MSFlexGrid1->Row(), 3);
  EXPECT_EQ(w.MSFlexGrid1->RowSel(), 1);
}

// In both selections the anchor is on row 2, and it is the other end that touches the edge. A
// check of the anchor alone would let the move run past the list.
TEST_F(ListCommandsTest, MovesStopAtTheEdgesButMarkTheDataChanged) {
  frmMain& w = LoadedWindow();
  Fill(w, 3);
  const auto expectUnmoved = [&] {
    for (int e = 1; e <= 3; ++e) EXPECT_EQ(CardData(e, SlotName, PartValue), u"名前"_qs + QString::number(e));
  };
  DirtyFlag = u"0"_qs;
  Select(w, 2, 3);
  w.mnuDown_Click();
  expectUnmoved();
  EXPECT_EQ(DirtyFlag, u"1");
  DirtyFlag = u"0"_qs;
  Select(w, 2, 1);
  w.mnuUp_Click();
  expectUnmoved();
  EXPECT_EQ(DirtyFlag, u"1");
  EXPECT_EQ(w.MSFlexGrid1->Row(), 2);
}

class ListScrollTest : public ListCommandsTest {
 protected:
  frmMain& Shown(int entries) {
    frmMain& w = LoadedWindow();
    w.show();
    Fill(w, entries);
    return w;
  }
  static int RowsBeforeScrolling(frmMain& w) {
    // For example, a height of 6000 and a row height of 240 give floor(6000 / 253) = 23, less 4 is
    // 19. The result is negative when fewer than four rows fit.
    return static_cast<int>(std::floor(w.MSFlexGrid1->HeightTwips() / (w.MSFlexGrid1->RowHeight(1) + 13))) - 4;
  }
};

TEST_F(ListScrollTest, MoveDownScrollsOnceTheBlockPassesTheVisibleRows) {
  frmMain& w = Shown(60);
  const int v = RowsBeforeScrolling(w);
  ASSERT_GT(v, 2);
  w.MSFlexGrid1->SetTopRow(1);
  // The limit is tested with the row before the move. With v = 19 and top row 1, a block at 20
  // does not exceed 1 + 19, so the first move leaves the view alone; at 21 it does, and the view
  // follows by one row.
  Select(w, v + 1, v + 1);
  w.mnuDown_Click();
  EXPECT_EQ(w.MSFlexGrid1->TopRow(), 1);
  w.mnuDown_Click();  // the block was at row v + 2 > top + v
  EXPECT_EQ(w.MSFlexGrid1->TopRow(), 2);

  // Up scrolls back when the block reaches the top row.
  w.MSFlexGrid1->SetTopRow(10);
  // The block goes from 10-11 to 9-10, so its first row would be hidden above the view unless the
  // top row becomes 9.
  Select(w, 10, 11);
  w.mnuUp_Click();
  EXPECT_EQ(w.MSFlexGrid1->TopRow(), 9);
}

// In a grid too low for the visible-row count (here a large font) the
// list does not scroll away from a block that lies above the view.
TEST_F(ListScrollTest, ALowGridDoesNotScrollAwayFromTheBlock) {
  frmMain& w = Shown(60);
  QFont big = w.MSFlexGrid1->font();
  big.setPointSize(48);
  w.MSFlexGrid1->SetGridFont(big);
  ASSERT_LT(RowsBeforeScrolling(w), 0);
  w.MSFlexGrid1->SetTopRow(20);
  const int top = w.MSFlexGrid1->TopRow();
  // With v = -3 and top row 20, a block at 19 exceeds 20 - 3 = 17, so the count alone would call
  // for scrolling down. The block is just entering the view at row 20, and scrolling would hide it
  // again.
  Select(w, top - 1, top - 1);
  w.mnuDown_Click();
  EXPECT_EQ(w.MSFlexGrid1->TopRow(), top);
  EXPECT_EQ(w.MSFlexGrid1->Row(), top);
  // A block below the top row keeps its place on the screen.
  Select(w, top + 1, top + 1);
  w.mnuDown_Click();
  // The block moves from top + 1 to top + 2 and the view moves by one as well, so it stays one row
  // below the top.
  EXPECT_EQ(w.MSFlexGrid1->TopRow(), top + 1);
}

TEST_F(ListScrollTest, DeleteKeepsTheTopRowWhileItExists) {
  frmMain& w = Shown(60);
  w.MSFlexGrid1->SetTopRow(20);
  const int top = w.MSFlexGrid1->TopRow();
  // The deleted rows lie below the top row and 58 entries remain, so the view has no reason to
  // move. The entry that followed the block takes over row top + 2.
  Select(w, top + 2, top + 3);
  ui->Answer(MsgAnswer::Yes);
  w.mnuDEl_Click();
  EXPECT_EQ(w.MSFlexGrid1->TopRow(), top);
  EXPECT_EQ(w.MSFlexGrid1->Row(), top + 2);
}

}  // namespace
