// The main window's Add and Edit commands around the editor.
#include "decimal_comma_locale.h"
#include "editor_fixture.h"

namespace {

// Adds access to the grid's cells and a quick way to fill in the editor. Each test hands Drive()
// the steps to take in the editor before it issues the command that opens it, and those steps end
// by closing the editor.
class AddEditTest : public EditorTest {
 protected:
  QString Cell(int row, int col) const { return window->MSFlexGrid1->TextMatrix(row, col); }
  // Name and reading are both needed for O.K to go through. The memory number is left as the
  // editor offers it unless one is given.
  static void Fill(frmEdit& f, const QString& name, const QString& memoryNo = {}) {
    f.txtName->SetText(name);
    f.txtKana->SetText(u"ﾖﾐ"_qs);
    if (!memoryNo.isEmpty()) f.txtMdno->SetText(memoryNo);
  }
};

TEST_F(AddEditTest, AddRefusesAtAThousandEntriesAndOpensEntryAThousandBelow) {
  frmMain& w = Main(u"SH53"_qs, 1000);
  w.mnuAdd_Click();
  ASSERT_EQ(ui->Calls().size(), 1u);
  EXPECT_EQ(ui->Calls()[0].text, u"これ以上追加できません！　　　");
  EXPECT_EQ(ui->Calls()[0].title, u"エラー");
  EXPECT_EQ(ui->Calls()[0].icon, MsgIcon::Critical);
  // Row 0 is the heading, so 1000 entries make 1001 rows, and a refused Add leaves that count
  // alone.
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 1001);

  // The window goes before the store is emptied; both outlast a single command, so the second half
  // needs a fresh start.
  window.reset();
  CardData.Clear();
  frmMain& w2 = Main(u"SH53"_qs, 999);
  Drive([](frmEdit& f) {
    EXPECT_EQ(CurEntry, 1000);
    EXPECT_EQ(EditMode, u"add");
    f.Command2->click();
  });
  w2.mnuAdd_Click();
  EXPECT_EQ(w2.MSFlexGrid1->Rows(), 1000);
}

TEST_F(AddEditTest, AddOnAnEmptyListEditsRowOne) {
  frmMain& w = Main();
  // Add works out the free number anew, so this stale 0 must not show up in the editor, which
  // offers 10.
  FreeMemNo = 0;
  Drive([](frmEdit& f) {
    // An empty list already shows a blank row 1. Add fills that row in edit mode instead of
    // appending, so the grid ends with 2 rows and not 3.
    EXPECT_EQ(EditMode, u"edit");
    EXPECT_EQ(CurEntry, 1);
    EXPECT_EQ(f.txtMdno->Text(), u"10");
    Fill(f, u"最初"_qs);
    f.Command1->click();
  });
  w.mnuAdd_Click();
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
  EXPECT_EQ(Cell(1, 3), u"最初");
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 1 件");
  EXPECT_EQ(DirtyFlag, u"1");
}

TEST_F(AddEditTest, AddThenOkAppendsTheRowSelectedAcrossAllColumns) {
  frmMain& w = Main(u"601SH"_qs, 3);
  CardData(2, SlotRenumberMark, PartValue) = u"*"_qs;
  w.Grid_refresh();
  Drive([](frmEdit& f) {
    // Three entries hold 10, 11 and 12, so 13 is the first gap, also with a mark set on entry 2.
    EXPECT_EQ(f.txtMdno->Text(), u"13") << "the lowest free memory number";
    EXPECT_EQ(EditBuf(SlotSentFolder, PartValue), u"OFF;0");
    Fill(f, u"追加"_qs);
    f.Command1->click();
  });
  w.mnuAdd_Click();
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 5);
  EXPECT_EQ(w.MSFlexGrid1->Row(), 4);
  EXPECT_EQ(w.MSFlexGrid1->ColSel(), 12);
  EXPECT_EQ(Cell(4, 1), u"13");
  EXPECT_EQ(Cell(4, 2), u"0:名称なし");
  EXPECT_EQ(Cell(4, 3), u"追加");
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 4 件");
  EXPECT_EQ(CardData(4, SlotSentFolder, PartValue), u"OFF;0");
}

// "1.2e1" is memory number 12 in every locale, also once the QApplication
// has taken one whose decimal sign is a comma.
TEST_F(AddEditTest, AddOffersTheSameFreeNumberUnderADecimalCommaLocale) {
  DecimalCommaLocale comma;
  SKIP_WITHOUT_DECIMAL_COMMA(comma);
  frmMain& w = Main(u"SH53"_qs, 3);
  // Takes the place of entry 3's plain 12. If the point were not read as a decimal sign, 12 would
  // look free and be offered instead of 13.
  CardData(3, SlotMemoryNo, PartValue) = u"1.2e1"_qs;
  w.Grid_refresh();
  Drive([](frmEdit& f) {
    EXPECT_EQ(f.txtMdno->Text(), u"13");
    f.Command2->click();
  });
  w.mnuAdd_Click();
}

TEST_F(AddEditTest, AddThenCancelAppendsNothingUnlessAnEntryLayBeyondTheRows) {
  frmMain& w = Main(u"SH53"_qs, 3);
  Drive([](frmEdit& f) { f.Command2->click(); });
  w.mnuAdd_Click();
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 4);
  EXPECT_FALSE(CardData.HasMemoryNo(4));

  // Add opens entry 4, finds it filled and shows it. Even after Cancel the store has an entry
  // without a row, so the row is appended; in the first half entry 4 was empty and nothing was
  // added.
  CardData(4, SlotMemoryNo, PartValue) = u"50"_qs;  // in the store, not yet in the grid
  CardData(4, SlotName, PartValue) = u"隠れ"_qs;
  Drive([](frmEdit& f) {
    EXPECT_EQ(f.txtName->Text(), u"隠れ");
    f.Command2->click();
  });
  w.mnuAdd_Click();
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 5);
  EXPECT_EQ(Cell(4, 3), u"隠れ");
}

TEST_F(AddEditTest, AddThatOverwritesAnotherEntryAppendsNoRowAndShowsThatEntry) {
  frmMain& w = Main(u"SH53"_qs, 30);
  w.show();
  // A low grid cannot show all 30 entries at once, so bringing row 16 to the top is a visible
  // scroll.
  w.MSFlexGrid1->SetHeightTwips(3000);
  Drive([this](frmEdit& f) {
    Fill(f, u"上書き"_qs, u"25"_qs);  // entry 16's number
    // The answer is prepared before the click, because the question comes up while the click is
    // still being handled.
    ui->Answer(MsgAnswer::Yes);
    f.Command1->click();
  });
  w.mnuAdd_Click();
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 31);
  // Numbers start at 10, so 25 belongs to entry 16. The commit moves CurEntry there from the
  // planned entry 31, and the grid must follow it instead of appending a row.
  EXPECT_EQ(CurEntry, 16);
  EXPECT_EQ(w.MSFlexGrid1->Row(), 16);
  EXPECT_EQ(w.MSFlexGrid1->TopRow(), 16);
  EXPECT_EQ(Cell(16, 3), u"上書き");
}

TEST_F(AddEditTest, EditThenCancelRewritesTheRowFromTheUnchangedStore) {
  frmMain& w = Main(u"SH53"_qs, 3);
  // Grid and store differ on purpose: after Cancel the row shows this name, which proves that it
  // was rewritten from the store and not from the discarded input.
  CardData(2, SlotName, PartValue) = u"店"_qs;  // not shown yet
  CardData(2, SlotRenumberMark, PartValue) = u"*"_qs;
  w.MSFlexGrid1->SetRow(2);
  Drive([](frmEdit& f) {
    EXPECT_EQ(EditMode, u"edit");
    EXPECT_EQ(CurEntry, 2);
    f.txtName->SetText(u"捨てる"_qs);
    f.Command2->click();
  });
  w.MSFlexGrid1_DblClick();
  EXPECT_EQ(Cell(2, 3), u"店");
  EXPECT_EQ(Cell(2, 0), u"") << "column 0 is not written";
  EXPECT_EQ(w.MSFlexGrid1->Row(), 2);
  EXPECT_EQ(DirtyFlag, u"");

  window.reset();
  CardData.Clear();
  frmMain& empty = Main();
  Drive([](frmEdit& f) { f.Command2->click(); });
  empty.mnuEditLine_Click();
  EXPECT_EQ(empty.StatusBar1->PanelText(1), u"") << "the blank row of an empty list";
}

TEST_F(AddEditTest, EditOfARowWithoutAnEntryOpensTheTemplateWithTheFreeNumberAsItStands) {
  frmMain& w = Main(u"SH53"_qs, 2);
  w.MSFlexGrid1->AddItem(QString());  // a row whose entry has no memory number
  w.MSFlexGrid1->SetRow(3);
  // Editing does not search for a free number as Add does. 12 would be free here, but the editor
  // shows whatever FreeMemNo holds.
  FreeMemNo = 0;
  Drive([](frmEdit& f) {
    EXPECT_EQ(f.txtMdno->Text(), u"0");
    EXPECT_EQ(EditBuf(SlotRingFile, PartValue), u"OFF;0;00");
    f.Command2->click();
  });
  w.MSFlexGrid1_DblClick();
}

// Entries that lie past the grid's last row (a file entry without a name
// ends the list before them) can still be overwritten through their memory
// number; the grid, having no row for such an entry, is left as it was.
TEST_F(AddEditTest, OverwritingAnEntryPastTheLastRowStoresItAndLeavesTheGrid) {
  struct Case {
    const char* what;
    std::function<void(frmMain&)> command;
    bool next;  // leave the editor with Next and Cancel instead of O.K
  };
  const Case cases[] = {
      {"edit", [](frmMain& w) { w.MSFlexGrid1_DblClick(); }, false},
      {"add", [](frmMain& w) { w.mnuAdd_Click(); }, false},
      {"edit, then next", [](frmMain& w) { w.MSFlexGrid1_DblClick(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmMain& w = Main(u"SH53"_qs, 2);
    // Set after Main() has built the grid, so entries 3 and 4 have no rows. Entry 3 must have a
    // number too, or the search for 60 would end before it reaches entry 4.
    CardData(3, SlotMemoryNo, PartValue) = u"50"_qs;  // in the store, past the grid
    CardData(4, SlotMemoryNo, PartValue) = u"60"_qs;
    w.MSFlexGrid1->SetRow(1);
    Drive([this, &c](frmEdit& f) {
      Fill(f, u"上書き"_qs, u"60"_qs);
      ui->Answer(MsgAnswer::Yes);
      (c.next ? f.Command6 : f.Command1)->click();
      // Next stores the entry but leaves the editor open, so Cancel is needed to close it.
      if (c.next) f.Command2->click();
    });
    EXPECT_NO_THROW(c.command(w));
    EXPECT_EQ(CardData(4, SlotName, PartValue), u"上書き");
    // The grid ends at row 2, so CurEntry 4 must not be used as a row number after the command.
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 3);
    EXPECT_EQ(Cell(1, 3), u"名前1");
    EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 2 件");
    window.reset();
    CardData.Clear();
  }
}

TEST_F(AddEditTest, TheVisibleRowCountIsTheRowsThatFitLessFour) {
  frmMain& w = Main();
  w.MSFlexGrid1->SetHeightTwips(4500);
  const double h = w.MSFlexGrid1->CellHeight();
  // With a cell height of 240, for example, 4500 / 253 is 17.8, so 17 rows fit and the result is
  // 13.
  EXPECT_EQ(w.VisibleRowCount(), static_cast<int>(std::floor(4500 / (h + 13))) - 4);
  w.MSFlexGrid1->SetHeightTwips(300);
  // The same height of 240 gives 1 - 4 = -3 here, so callers must cope with a negative count.
  EXPECT_LE(w.VisibleRowCount(), 0) << "may be 0 or less";
}

}  // namespace
