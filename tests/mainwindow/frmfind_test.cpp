/*
 * Drives the main grid's column search from the query dialog to the list of hits. A search begins
 * when a column number goes into the global FindColumn and the header popup's item is triggered;
 * the handler for the modal dialog has to be registered before that, because the dialog runs
 * inside the command. The outcome is then read from two places that must agree: FindHits, a list
 * of entry numbers counted from 1 and ended by 0, and the result window behind
 * frmFindEx::Current(). That window outlives the command that opened it, so the fixture closes it
 * after each test.
 */
#include <QApplication>
#include <QDialog>
#include <QTest>

#include "frmfind.h"
#include "frmfindex.h"
#include "mainwindow_fixture.h"
#include "store.h"

namespace {

// The three full-width blanks at the end are part of the message and take part in the comparison.
const QString kNothing = u"該当するデータは見つかりませんでした。　　　"_qs;

class SearchTest : public MainWindowTest {
 protected:
  void TearDown() override {
    // The result window has no parent, so destroying the main window would not take it along. It
    // is closed first, then deletions queued with deleteLater are run by hand, since no event loop
    // is running here to do it, and the main window goes last.
    frmFindEx::CloseCurrent();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainWindowTest::TearDown();
  }

  // A loaded window with entries whose names are `names` (memory numbers 10..).
  frmMain& WithNames(const QStringList& names) {
    frmMain& w = LoadedWindow();
    FillEntries(w, static_cast<int>(names.size()));
    // Entries count from 1 and the list from 0, so names[0] lands in entry 1, which has memory
    // number 10.
    for (int e = 1; e <= names.size(); ++e) CardData(e, SlotName, PartValue) = names[e - 1];
    // The names were written straight to the store; the refresh brings them into the grid.
    w.Grid_refresh();
    return w;
  }

  // Searches column `column` for `query` through the header popup's item.
  void Search(int column, const QString& query, bool exact = false) {
    FindColumn = static_cast<int16_t>(column);
    // An ASSERT in this handler leaves the handler, not the test that called Search.
    ui->DriveModal([=](QDialog& d) {
      auto* f = qobject_cast<frmFind*>(&d);
      ASSERT_NE(f, nullptr);
      f->Text1->setText(query);
      // The dialog opens with partial matching chosen, so a partial search needs no click.
      if (exact) f->Option1->setChecked(true);
      f->Command1_Click();
    });
    window->p2mnuFind_Click();
  }

  // Collects hits up to the first 0. The limit of 1000 comes first in the condition, so a list
  // filled to the end is never read at 1001.
  static std::vector<int> Hits() {
    std::vector<int> out;
    for (int k = 1; k <= 1000 && FindHits(k) != 0; ++k) out.push_back(FindHits(k));
    return out;
  }
  static std::vector<QString> ResultColumn(int col) {
    std::vector<QString> out;
    const frmFindEx* r = frmFindEx::Current();
    if (!r) return out;
    // Row 0 holds the headers, so hits start at row 1. With no result window the vector stays
    // empty, which looks the same as a window without rows.
    for (int row = 1; row < r->MSFlexGrid1->Rows(); ++row) out.push_back(r->MSFlexGrid1->TextMatrix(row, col));
    return out;
  }
};

TEST_F(SearchTest, TheDialogIsSetUpForTheColumn) {
  LoadedWindow();
  // Columns 5 and 7 share the phone caption, and 8 and 10 the mail caption, since those columns
  // are searched as groups. Column 13 lies past the grid's last column, 12, and gets the bare
  // caption.
  const struct {
    int column;
    const char16_t* caption;
    ImeMode mode;
  } cases[] = {
      {0, u"ﾘﾅﾝﾊﾞｰ禁止で検索", ImeMode::Disabled},  {1, u"ﾒﾓﾘNo.で検索", ImeMode::Disabled},
      {2, u"ｸﾞﾙｰﾌﾟで検索", ImeMode::Hiragana},     {3, u"名前で検索", ImeMode::Hiragana},
      {4, u"ﾅﾏｴで検索", ImeMode::KatakanaHalf},     {5, u"電話番号で検索", ImeMode::Disabled},
      {7, u"電話番号で検索", ImeMode::Disabled},     {8, u"E-mailで検索", ImeMode::Disabled},
      {10, u"E-mailで検索", ImeMode::Disabled},      {11, u"ｼｰｸﾚｯﾄで検索", ImeMode::Disabled},
      {12, u"ﾊﾟｰｿﾅﾙﾃﾞｰﾀで検索", ImeMode::Hiragana}, {13, u"検索", ImeMode::Disabled},
  };
  for (const auto& c : cases) {
    FindColumn = static_cast<int16_t>(c.column);
    ui->DriveModal([&](QDialog& d) {
      auto* f = qobject_cast<frmFind*>(&d);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->windowTitle(), QString::fromUtf16(c.caption));
      EXPECT_EQ(f->Text1->Mode(), c.mode) << c.column;
      // The mode alone is a stored value; this attribute is what makes Qt deliver or withhold
      // input method events, so both have to agree.
      EXPECT_EQ(f->Text1->testAttribute(Qt::WA_InputMethodEnabled), c.mode != ImeMode::Disabled) << c.column;
      EXPECT_EQ(f->Text1->text(), u"");
      PasteWithKeys(f->Text1, u"taro\nhanako"_qs);  // the query is one line, pasted or typed
      EXPECT_EQ(f->Text1->text(), u"taro");
      EXPECT_TRUE(f->Option2->isChecked());
      EXPECT_EQ(f->Label1->text(), u"検索する文字列");
      EXPECT_EQ(f->Option2->text(), u"部分的に一致するものを検索");
      EXPECT_EQ(f->Option1->text(), u"完全に一致するものを検索");
      EXPECT_EQ(f->Command1->text(), u"検　索");
      f->Command2_Click();
    });
    window->p2mnuFind_Click();
  }
  // Every dialog was cancelled, so neither a message nor a result window may be left behind.
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(frmFindEx::Current(), nullptr);
}

TEST_F(SearchTest, PartialAndExactIgnoreLetterCaseOnly) {
  WithNames({u"Taro"_qs, u"Hanako"_qs, u"TARO"_qs, u"Yamataro"_qs, u"ﾀﾛｳ"_qs});
  Search(3, u"taro"_qs);
  // Entry 4 matches inside "Yamataro", and entries 1 and 3 match despite their capitals.
  EXPECT_EQ(Hits(), (std::vector<int>{1, 3, 4}));
  ASSERT_NE(frmFindEx::Current(), nullptr);
  EXPECT_EQ(ResultColumn(3), (std::vector<QString>{u"Taro"_qs, u"TARO"_qs, u"Yamataro"_qs}));
  EXPECT_EQ(frmFindEx::Current()->Label2->text(), u"3 件見つかりました｡");

  Search(3, u"taro"_qs, true);
  EXPECT_EQ(Hits(), (std::vector<int>{1, 3}));
  // The exact search drops entry 4. Entries 1 and 3 have memory numbers 10 and 12, because entry e
  // gets number 9 + e.
  EXPECT_EQ(ResultColumn(1), (std::vector<QString>{u"10"_qs, u"12"_qs}));

  Search(3, u"タロウ"_qs);  // full-width does not find half-width
  EXPECT_EQ(ui->Messages().back(), kNothing);
  EXPECT_EQ(ui->Calls().back().title, u"検索結果");
  EXPECT_EQ(ui->Calls().back().icon, MsgIcon::Information);
  EXPECT_TRUE(Hits().empty());
  EXPECT_EQ(frmFindEx::Current(), nullptr);  // the previous list went with the new search
}

TEST_F(SearchTest, ColumnGroupsAndShownTexts) {
  frmMain& w = WithNames({u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs});
  // The same digits sit in the first and third phone slots and inside a mail address. A search
  // that looked at one phone column, or strayed into the mail columns, would give other hits.
  CardData(1, SlotTel1, PartValue) = u"0311"_qs;
  CardData(3, SlotTel3, PartValue) = u"0311"_qs;
  CardData(4, SlotMail2, PartValue) = u"x@0311.jp"_qs;
  CardData(2, SlotClass, PartValue) = u"PRIVATE"_qs;
  // The lower-case value is the counterexample: the grid does not show it as "ON", so entry 4 must
  // stay out of the search of column 11.
  CardData(4, SlotClass, PartValue) = u"private"_qs;
  CardData(3, SlotRenumberMark, PartValue) = u"*"_qs;
  w.Grid_refresh();

  Search(6, u"0311"_qs);  // the three phone columns
  EXPECT_EQ(Hits(), (std::vector<int>{1, 3}));
  Search(9, u"0311"_qs);
  EXPECT_EQ(Hits(), std::vector<int>{4});
  Search(11, u"on"_qs);  // what the grid shows: "ON" for PRIVATE only
  EXPECT_EQ(Hits(), std::vector<int>{2});
  Search(0, u"*"_qs);
  EXPECT_EQ(Hits(), std::vector<int>{3});
  // Groups: FillEntries puts entry e in group e % 10.
  GroupName(1) = u"友人"_qs;
  w.Grid_refresh();
  // The group cell of entry 1 reads "1:友人". "1:" is found as a part of it but not as an exact
  // match, which needs the number, the colon and the name together.
  Search(2, u"1:"_qs);
  EXPECT_EQ(Hits(), std::vector<int>{1});
  Search(2, u"1:"_qs, true);
  EXPECT_TRUE(Hits().empty());
  Search(2, u"1:友人"_qs, true);
  EXPECT_EQ(Hits(), std::vector<int>{1});
}

TEST_F(SearchTest, AnEmptyQueryDoesNothingAndAnEmptyListFindsNothing) {
  LoadedWindow();
  FindColumn = 3;
  ui->DriveModal([](QDialog& d) {
    auto* f = qobject_cast<frmFind*>(&d);
    // With an empty query the button returns and leaves the dialog open, so the handler has to
    // cancel it for the command to come back.
    f->Command1_Click();
    EXPECT_TRUE(f->isVisible());
    f->Command2_Click();
  });
  window->p2mnuFind_Click();
  EXPECT_TRUE(ui->Messages().empty());

  Search(1, u"1"_qs);
  // Comparing the whole list also shows that the empty query before it added no message.
  EXPECT_EQ(ui->Messages(), std::vector<QString>{kNothing});
}

TEST_F(SearchTest, EnterInTheQueryBoxSearchesOnce) {
  WithNames({u"Taro"_qs});
  FindColumn = 3;
  ui->DriveModal([](QDialog& d) {
    auto* f = qobject_cast<frmFind*>(&d);
    f->Text1->setText(u"nobody"_qs);
    f->Text1->setFocus();
    QTest::keyClick(f->Text1, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
  });
  window->p2mnuFind_Click();
  // The single message is the proof of one search: if both the box and a default button reacted to
  // the key, there would be two.
  EXPECT_EQ(ui->Messages(), std::vector<QString>{kNothing});

  // Enter while Cancel has the focus cancels.
  ui->DriveModal([](QDialog& d) {
    auto* f = qobject_cast<frmFind*>(&d);
    f->Text1->setText(u"nobody"_qs);
    f->Command2->setFocus();
    QTest::keyClick(f->Command2, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->Searched());
  });
  window->p2mnuFind_Click();
  // Still the one message of the first search, so cancelling did not look for "nobody" again.
  EXPECT_EQ(ui->Messages().size(), 1u);
}

TEST_F(SearchTest, TheResultWindowListsTheHitsWithTheMainGridsColumns) {
  frmMain& w = WithNames({u"x1"_qs, u"y"_qs, u"x3"_qs});
  // These two values fill columns 11 and 12 of entry 3, so the row comparison below covers them
  // with real content.
  CardData(3, SlotClass, PartValue) = u"PRIVATE"_qs;
  CardData(3, SlotPersonal, PartValue) = u"memo"_qs;
  w.Grid_refresh();
  Search(3, u"x"_qs);
  frmFindEx* r = frmFindEx::Current();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->windowTitle(), u"検索結果");
  EXPECT_EQ(r->parentWidget(), nullptr);
  EXPECT_FALSE(r->isModal());
  EXPECT_EQ(r->MSFlexGrid1->Rows(), 3);
  for (int c = 0; c <= 12; ++c) {
    EXPECT_EQ(r->MSFlexGrid1->TextMatrix(0, c), w.MSFlexGrid1->TextMatrix(0, c)) << c;
    // Result row 2 is the second hit, entry 3, and is therefore compared with main row 3, not with
    // row 2.
    EXPECT_EQ(r->MSFlexGrid1->TextMatrix(2, c), w.MSFlexGrid1->TextMatrix(3, c)) << c;
  }
  const double widths[] = {700, 1300, 2000, 2000, 1600, 1600, 1600, 3000, 3000, 3000, 1000, 5000};
  // The table starts with column 1, hence c - 1; the width of column 0 is not checked.
  for (int c = 1; c <= 12; ++c) EXPECT_EQ(r->MSFlexGrid1->ColWidth(c), widths[c - 1]) << c;
  EXPECT_EQ(r->MSFlexGrid1->ColAlignment(11), FlexGrid::AlignCenter);
  EXPECT_EQ(r->MSFlexGrid1->toolTip(), u"ﾀﾞﾌﾞﾙｸﾘｯｸでメイン画面が移動します。");
  EXPECT_EQ(r->Command1->text(), u"再検索");
  EXPECT_EQ(r->Command2->text(), u"ｷｬﾝｾﾙ");
  r->Command2_Click();
  EXPECT_EQ(frmFindEx::Current(), nullptr);
}

TEST_F(SearchTest, DoubleClickMovesTheMainGridToTheEntry) {
  frmMain& w = WithNames(QStringList(200, u"n"_qs));
  CardData(30, SlotName, PartValue) = u"target"_qs;
  CardData(35, SlotName, PartValue) = u"target"_qs;
  w.Grid_refresh();
  w.MSFlexGrid1->SetRow(2);
  // A selection over rows 2 to 5 exists beforehand, so the jump has to collapse it to one row as
  // well as move it.
  w.MSFlexGrid1->SetRowSel(5);
  Search(3, u"target"_qs);
  frmFindEx* r = frmFindEx::Current();
  ASSERT_NE(r, nullptr);
  // Row 2 of the list is the second hit, entry 35.
  r->MSFlexGrid1->SetRow(2);
  r->MSFlexGrid1_DblClick();
  EXPECT_EQ(w.MSFlexGrid1->Row(), 35);
  EXPECT_EQ(w.MSFlexGrid1->RowSel(), 35);
  EXPECT_EQ(w.MSFlexGrid1->TopRow(), 35);
  EXPECT_EQ(w.MSFlexGrid1->ColSel(), 12);
  EXPECT_TRUE(r->isVisible());

  // The list is not refreshed: a hit beyond the grid's last row leads nowhere.
  w.MSFlexGrid1->SetRows(31);
  w.MSFlexGrid1->SetRow(3);
  r->MSFlexGrid1_DblClick();
  EXPECT_EQ(w.MSFlexGrid1->Row(), 3);
  r->MSFlexGrid1->SetRow(1);
  r->MSFlexGrid1_DblClick();
  EXPECT_EQ(w.MSFlexGrid1->Row(), 30);
}

// The result window has no owner, so a dialog that blocks only the main
// window would leave it usable: it waits until the dialog has closed.
TEST_F(SearchTest, NothingMovesWhileADialogOfTheMainWindowIsOpen) {
  frmMain& w = WithNames({u"a"_qs, u"target"_qs});
  Search(3, u"target"_qs);
  frmFindEx* r = frmFindEx::Current();
  ASSERT_NE(r, nullptr);
  w.MSFlexGrid1->SetRow(1);
  {
    QDialog paste(&w);
    // Window modality blocks the dialog's parent chain only, so the parentless result window still
    // gets its clicks and must itself hold them back.
    paste.setWindowModality(Qt::WindowModal);
    paste.show();
    r->MSFlexGrid1_DblClick();
    EXPECT_EQ(w.MSFlexGrid1->Row(), 1);
    // No modal handler is registered here, so a query dialog opened by this click would have
    // nobody to close it.
    r->Command1_Click();
    EXPECT_TRUE(r->isVisible());
    paste.hide();
  }
  r->MSFlexGrid1_DblClick();
  EXPECT_EQ(w.MSFlexGrid1->Row(), 2);
}

TEST_F(SearchTest, SearchAgainOpensTheDialogForTheSameColumn) {
  WithNames({u"Taro"_qs, u"Jiro"_qs});
  Search(4 + 1, u"nothing-yet"_qs);  // a first, empty search of the phone column
  ui->ClearCalls();
  Search(3, u"ro"_qs);
  frmFindEx* r = frmFindEx::Current();
  ASSERT_NE(r, nullptr);
  ui->DriveModal([](QDialog& d) {
    auto* f = qobject_cast<frmFind*>(&d);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), u"名前で検索");
    // The request comes from the result window, yet the dialog belongs to the main window.
    EXPECT_EQ(f->parentWidget(), MainForm);
    EXPECT_EQ(f->Text1->text(), u"");
    EXPECT_TRUE(f->Option2->isChecked());
    f->Text1->setText(u"jiro"_qs);
    f->Command1_Click();
  });
  r->Command1_Click();
  EXPECT_FALSE(r->isVisible());
  ASSERT_NE(frmFindEx::Current(), nullptr);
  // r is compared and read before the queued deletions run below. After that it may point to freed
  // memory, and its address could be taken by another object.
  EXPECT_NE(frmFindEx::Current(), r);
  EXPECT_EQ(Hits(), std::vector<int>{2});
  // One result window at a time.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  int open = 0;
  // Each comparison adds 0 or 1, so the sum is the number of result windows still on screen.
  for (QWidget* t : QApplication::topLevelWidgets()) open += t->objectName() == u"frmFindEx" && t->isVisible();
  EXPECT_EQ(open, 1);
}

TEST_F(SearchTest, TheShutDownClosesTheResultWindow) {
  WithNames({u"Taro"_qs});
  Search(3, u"taro"_qs);
  frmFindEx* r = frmFindEx::Current();
  ASSERT_NE(r, nullptr);
  // Static, because a lambda stored in a plain function pointer cannot capture a local. It is
  // reset on the next line since it keeps its value when the test runs again in the same process.
  static bool ended = false;
  ended = false;
  auto* const previous = frmMain::EndProgram;
  frmMain::EndProgram = [] { ended = true; };
  DirtyFlag = u"0"_qs;
  window->mnuQuit_Click();
  // Put back before the checks, so that later tests get the real function whatever the checks
  // find.
  frmMain::EndProgram = previous;
  EXPECT_TRUE(ended);
  EXPECT_FALSE(r->isVisible());
  EXPECT_EQ(frmFindEx::Current(), nullptr);
}

TEST_F(SearchTest, AThousandHitsMakeAThousandRows) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 1000);
  Search(3, u"名前"_qs);
  ASSERT_NE(frmFindEx::Current(), nullptr);
  EXPECT_EQ(frmFindEx::Current()->MSFlexGrid1->Rows(), 1001);
  // The last row is entry 1000, whose memory number is 9 + 1000.
  EXPECT_EQ(frmFindEx::Current()->MSFlexGrid1->TextMatrix(1000, 1), u"1009");
  EXPECT_EQ(frmFindEx::Current()->Label2->text(), u"1000 件見つかりました｡");
}

}  // namespace
