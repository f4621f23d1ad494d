// Next and Back: the entry is stored, the main grid follows, and the window
// loads the neighbouring entry.
#include "editor_fixture.h"

namespace {

class NavTest : public EditorTest {
 protected:
  // Row 0 holds the headings, so row n shows entry n. The tests read column 1 for the memory
  // number, 2 for the group and 3 for the name.
  QString Cell(int row, int col) const { return window->MSFlexGrid1->TextMatrix(row, col); }
  QString Count() const { return window->StatusBar1->PanelText(1); }
  // Gives every entry of the store a reading, so that its commit passes.
  static void GiveReadings(int n) {
    // Written straight to the store, so this has to run before the editor opens and takes its
    // working copy.
    for (int e = 1; e <= n; ++e) CardData(e, SlotKana, PartValue) = u"ﾖﾐ"_qs + QString::number(e);
  }
};

TEST_F(NavTest, NextStoresMovesAndLoadsUntilTheLastRow) {
  frmMain& w = Main(u"SH53"_qs, 3);
  GiveReadings(3);
  w.MSFlexGrid1->SetRow(2);
  Drive([this](frmEdit& f) {
    EXPECT_EQ(f.txtName->Text(), u"名前2");
    f.txtName->SetText(u"変更"_qs);
    f.Command6->click();
    EXPECT_EQ(CardData(2, SlotName, PartValue), u"変更");
    EXPECT_EQ(Cell(2, 3), u"変更");
    // CurEntry, the grid's row and the boxes must move together. If one stayed behind, the next
    // commit would write this text over another entry.
    EXPECT_EQ(CurEntry, 3);
    EXPECT_EQ(window->MSFlexGrid1->Row(), 3);
    EXPECT_EQ(window->MSFlexGrid1->ColSel(), 12);
    EXPECT_EQ(f.txtName->Text(), u"名前3");
    EXPECT_EQ(f.Text3->Text(), u"3");
    // The same window loads entry after entry. Filling the lists on each load would double them,
    // to 60 tones and 20 groups.
    EXPECT_EQ(f.cmbRing0->ListCount(), 30) << "the lists are filled once";
    EXPECT_EQ(f.frmGno->ListCount(), 10);

    f.txtName->SetText(u"最後"_qs);
    f.Command6->click();  // the last row: stored, and the window stays on it
    EXPECT_EQ(CardData(3, SlotName, PartValue), u"最後");
    EXPECT_EQ(CurEntry, 3);
    EXPECT_EQ(f.txtName->Text(), u"最後");
    f.Command6->click();
    EXPECT_EQ(CurEntry, 3);
    EXPECT_EQ(Count(), u"全 3 件");
    // Closing with Command2 takes back nothing that Next has already stored, as the grid checks
    // after the dialog show.
    f.Command2->click();
  });
  // Opens the editor, which runs the steps above; the checks that follow see the grid after it has
  // closed.
  w.MSFlexGrid1_DblClick();
  EXPECT_EQ(w.MSFlexGrid1->Row(), 3);
  EXPECT_EQ(Cell(3, 3), u"最後");
}

TEST_F(NavTest, BackStopsOnTheFirstRow) {
  frmMain& w = Main(u"SH53"_qs, 2);
  GiveReadings(2);
  w.MSFlexGrid1->SetRow(2);
  Drive([](frmEdit& f) {
    f.Command7->click();
    EXPECT_EQ(CurEntry, 1);
    EXPECT_EQ(f.txtName->Text(), u"名前1");
    // There is no row before the first, so this press stores entry 1 and stays on it.
    f.Command7->click();
    EXPECT_EQ(CurEntry, 1);
    f.Command1->click();
  });
  w.MSFlexGrid1_DblClick();
  EXPECT_EQ(w.MSFlexGrid1->Row(), 1);
}

TEST_F(NavTest, NextInAddModeAppendsTheRowAndStaysOnTheNewEntry) {
  frmMain& w = Main(u"SH53"_qs, 3);
  GiveReadings(3);
  Drive([this](frmEdit& f) {
    EXPECT_EQ(EditMode, u"add");
    f.txtName->SetText(u"新規"_qs);
    f.txtKana->SetText(u"ｼﾝｷ"_qs);
    f.Command6->click();
    // One heading row, the three old entries and the new one make 5.
    EXPECT_EQ(window->MSFlexGrid1->Rows(), 5);
    EXPECT_EQ(window->MSFlexGrid1->Row(), 4);
    // The mode has to change with the first store. Otherwise O.K would append the same entry again
    // as a fifth one.
    EXPECT_EQ(EditMode, u"edit");
    EXPECT_EQ(CurEntry, 4);
    EXPECT_EQ(Cell(4, 3), u"新規");
    EXPECT_EQ(Count(), u"全 4 件");
    EXPECT_EQ(f.txtName->Text(), u"新規");
    f.Command1->click();
  });
  w.mnuAdd_Click();
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 5) << "no second row after the window closes";
  EXPECT_EQ(w.MSFlexGrid1->Row(), 4);
}

TEST_F(NavTest, BackInAddModeAppendsTheRowThenMovesToTheEntryBefore) {
  frmMain& w = Main(u"SH53"_qs, 3);
  GiveReadings(3);
  Drive([this](frmEdit& f) {
    f.txtName->SetText(u"新規"_qs);
    f.txtKana->SetText(u"ｼﾝｷ"_qs);
    f.Command7->click();
    EXPECT_EQ(window->MSFlexGrid1->Rows(), 5);
    EXPECT_EQ(Cell(4, 3), u"新規");
    // The new entry became number 4 before the move, so the entry before it is 3, the last of the
    // old ones.
    EXPECT_EQ(CurEntry, 3);
    EXPECT_EQ(f.txtName->Text(), u"名前3");
    EXPECT_EQ(EditMode, u"edit");
    f.Command2->click();
  });
  w.mnuAdd_Click();
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 5);
  EXPECT_EQ(w.MSFlexGrid1->Row(), 3);
}

TEST_F(NavTest, OnTheBlankRowOfAnEmptyListBothStoreEntryOneAndStop) {
  // With no entries the grid still has one blank row under the headings, and the first entry must
  // fill it.
  frmMain& w = Main();
  Drive([this](frmEdit& f) {
    f.txtName->SetText(u"一人目"_qs);
    f.txtKana->SetText(u"ﾋﾄﾘﾒ"_qs);
    f.Command6->click();
    EXPECT_EQ(CurEntry, 1);
    EXPECT_EQ(Cell(1, 1), u"10");
    EXPECT_EQ(Count(), u"全 1 件");
    f.Command7->click();
    EXPECT_EQ(CurEntry, 1);
    f.Command2->click();
  });
  w.mnuAdd_Click();
  // The headings and the filled row make 2; an appended row would make 3.
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
  EXPECT_EQ(Cell(1, 3), u"一人目");
}

TEST_F(NavTest, AStoredEntryTakesNothingFromTheEntryShownBeforeIt) {
  frmMain& w = Main(u"SH53"_qs, 3);
  GiveReadings(3);
  CardData(1, SlotPictFile, PartValue) = u"ON;1;a.jpg"_qs;
  CardData(1, SlotMailFolder, PartValue) = u"ON;4"_qs;
  CardData(1, SlotGroupNo, PartValue) = u"5"_qs;
  CardData(2, SlotGroupNo, PartValue).clear();  // read from a file without these lines
  w.MSFlexGrid1->SetRow(1);
  Drive([](frmEdit& f) {
    EXPECT_EQ(f.Text4->Text(), u"a.jpg");
    f.Command6->click();
    // Entry 2 has no picture, folder or group, so each control must be emptied by the load. Left
    // as they were, a.jpg, folder 4 and group 5 of entry 1 would be stored into entry 2 by the
    // next press.
    EXPECT_EQ(f.Text4->Text(), u"");
    EXPECT_FALSE(f.Option5->Value());
    EXPECT_FALSE(f.Option11->Value());
    EXPECT_EQ(f.frmGno->ListIndex(), -1);
    f.Command6->click();
    f.Command2->click();
  });
  w.MSFlexGrid1_DblClick();
  EXPECT_EQ(CardData(2, SlotPictFile, PartValue), u"");
  EXPECT_EQ(CardData(2, SlotMailFolder, PartValue), u"");
  // With no group selected the commit writes "0", while the picture and folder slots stay empty.
  EXPECT_EQ(CardData(2, SlotGroupNo, PartValue), u"0");
  EXPECT_EQ(Cell(2, 2), u"0:名称なし");
}

TEST_F(NavTest, ThePageInViewStaysAndARefusalMovesNothing) {
  frmMain& w = Main(u"SH53"_qs, 3);
  GiveReadings(3);
  w.MSFlexGrid1->SetRow(1);
  Drive([this](frmEdit& f) {
    f.tabOption->setCurrentIndex(1);
    // Tabs count from 0 and pages from 1, so tab 1 shows page 2.
    EXPECT_EQ(f.CurrentTab, 2);
    EXPECT_TRUE(f.Picture1(2)->isVisible());
    EXPECT_FALSE(f.Picture1(1)->isVisible());
    // Choosing the tab already in view must not hide its page.
    f.tabOption->setCurrentIndex(1);
    EXPECT_EQ(f.CurrentTab, 2);
    f.Command6->click();
    EXPECT_EQ(f.CurrentTab, 2);
    EXPECT_TRUE(f.Picture1(2)->isVisible());
    EXPECT_EQ(f.tabOption->currentIndex(), 1);

    // An empty name makes the commit refuse. Nothing may move then, neither CurEntry nor the
    // grid's row.
    f.txtName->SetText({});
    f.Command6->click();
    EXPECT_EQ(ui->Messages().back(), u"名前を入力して下さい。　　　");
    EXPECT_EQ(CurEntry, 2);
    EXPECT_EQ(window->MSFlexGrid1->Row(), 2);
    f.Command2->click();
  });
  w.MSFlexGrid1_DblClick();
}

TEST_F(NavTest, TheGridScrollsByOneRowWhenTheRowMovedToLeavesTheView) {
  // Enough entries to scroll by whatever the row height of the grid's font.
  frmMain& w = Main(u"SH53"_qs, 80);
  GiveReadings(80);
  w.show();
  w.MSFlexGrid1->SetHeightTwips(6000);
  const int p = w.VisibleRowCount();
  ASSERT_GT(p, 2);
  // With a cell height of 240, for example, 6000 / 253 is 23.7, cut to 23, and less 4 gives 19
  // rows.
  EXPECT_EQ(p, static_cast<int>(std::floor(6000.0 / (w.MSFlexGrid1->CellHeight() + 13))) - 4);
  w.MSFlexGrid1->SetTopRow(1);
  w.MSFlexGrid1->SetRow(p + 1);
  Drive([&w, p](frmEdit& f) {
    // The row being left is compared with top + p. With the top at 1, row p + 1 is just inside;
    // row p + 2 is outside and moves the top to 2.
    f.Command6->click();  // leaving row p + 1: still within top + p
    EXPECT_EQ(w.MSFlexGrid1->TopRow(), 1);
    f.Command6->click();  // leaving row p + 2, past it
    EXPECT_EQ(w.MSFlexGrid1->TopRow(), 2);
    EXPECT_EQ(CurEntry, p + 3);
    // Puts row p + 3 at the top of the view, so that going back to p + 2 has to scroll up by one.
    w.MSFlexGrid1->SetTopRow(CurEntry);
    f.Command7->click();  // leaving the top row
    EXPECT_EQ(w.MSFlexGrid1->TopRow(), p + 2);
    f.Command2->click();
  });
  w.MSFlexGrid1_DblClick();
}

}  // namespace
