/*
 * Sorts the phonebook grid through the drop-down actions, the toolbar button and clicks on the
 * grid header, and checks the order, the header marks and the changed flag. Tests write entries
 * straight into the shared CardData store, call Grid_refresh so that the grid shows them, start a
 * sort and read the result back as grid text. SortDir and DirtyFlag are shared too: SortDir holds
 * 0 for a column that is not sorted, 1 for ascending and 2 for descending, and a test sets
 * DirtyFlag to "0" just before the step whose effect on it matters.
 */
#include <QHeaderView>
#include <QMenu>
#include <QTest>

#include "mainwindow_fixture.h"
#include "store.h"

namespace {

class SortCommandsTest : public MainWindowTest {
 protected:
  // Entries named "e1".. with the given memory numbers.
  frmMain& WithMemoryNumbers(const QStringList& numbers) {
    frmMain& w = LoadedWindow();
    FillEntries(w, static_cast<int>(numbers.size()));
    // Entries count from 1 and the list from 0, hence numbers[e - 1]. The name records where an
    // entry started: with 100, 9999, 9, 10 an ascending sort has to show e3, e4, e1, e2.
    for (int e = 1; e <= numbers.size(); ++e) {
      CardData(e, SlotMemoryNo, PartValue) = numbers[e - 1];
      CardData(e, SlotName, PartValue) = u"e"_qs + QString::number(e);
    }
    w.Grid_refresh();
    return w;
  }
  // Row 0 holds the headers, so reading starts at row 1. An empty list still has one blank row and
  // would give one empty string, not an empty list.
  static QStringList GridColumn(frmMain& w, int column) {
    QStringList out;
    for (int r = 1; r < w.MSFlexGrid1->Rows(); ++r) out << w.MSFlexGrid1->TextMatrix(r, column);
    return out;
  }
  static QStringList Headers(frmMain& w) {
    QStringList out;
    for (int c = 0; c <= 12; ++c) out << w.MSFlexGrid1->TextMatrix(0, c);
    return out;
  }
  // Takes the state of all thirteen columns at once, so a test can show that the columns it did
  // not sort are at 0 or unchanged.
  static std::vector<int> Directions() {
    std::vector<int> d;
    for (int c = 0; c <= 12; ++c) d.push_back(SortDir(c));
    return d;
  }
};

TEST_F(SortCommandsTest, TheDropDownHoldsTheThirteenColumns) {
  frmMain& w = LoadedWindow();
  const QStringList keys = {u"srtRenum"_qs, u"srtMem"_qs,   u"srtGroup"_qs, u"srtName"_qs,   u"srtKana"_qs,
                            u"srtTel1"_qs,  u"srtTel2"_qs,  u"srtTel3"_qs,  u"srtMail1"_qs,  u"srtMail2"_qs,
                            u"srtMail3"_qs, u"srtSecret"_qs, u"srtPersonal"_qs};
  const QStringList captions = {u"ﾘﾅﾝﾊﾞ禁止"_qs, u"ﾒﾓﾘNo."_qs,  u"ｸﾞﾙｰﾌﾟNo."_qs, u"名前"_qs,   u"ﾅﾏｴ"_qs,
                                u"電話番号1"_qs,  u"電話番号2"_qs, u"電話番号3"_qs,  u"E-mail1"_qs, u"E-mail2"_qs,
                                u"E-mail3"_qs,    u"ｼｰｸﾚｯﾄ"_qs,   u"ﾊﾟｰｿﾅﾙﾃﾞｰﾀ"_qs};
  // The order counts as much as the texts: the position of an action is the number of the grid
  // column it sorts, and other tests pick actions by position.
  const QList<QAction*> items = w.tbrSortMenu->actions();
  ASSERT_EQ(items.size(), 13);
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(items[i]->objectName(), keys[i]);
    EXPECT_EQ(items[i]->text(), captions[i]);
  }
}

TEST_F(SortCommandsTest, TheSameColumnAlternatesAndCarriesTheMark) {
  frmMain& w = WithMemoryNumbers({u"100"_qs, u"9999"_qs, u"9"_qs, u"10"_qs});
  const QStringList plain = Headers(w);
  QAction* byMemoryNo = w.tbrSortMenu->actions()[1];

  DirtyFlag = u"0"_qs;
  byMemoryNo->trigger();
  EXPECT_EQ(DirtyFlag, u"1");
  // The order is numeric. Compared as text, 10 and 100 would come before 9.
  EXPECT_EQ(GridColumn(w, 1), (QStringList{u"9"_qs, u"10"_qs, u"100"_qs, u"9999"_qs}));
  EXPECT_EQ(GridColumn(w, 3), (QStringList{u"e3"_qs, u"e4"_qs, u"e1"_qs, u"e2"_qs}));
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 1), u"▲ ﾒﾓﾘNo.");
  EXPECT_EQ(SortDir(1), 1);

  byMemoryNo->trigger();
  EXPECT_EQ(GridColumn(w, 1), (QStringList{u"9999"_qs, u"100"_qs, u"10"_qs, u"9"_qs}));
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 1), u"▼ ﾒﾓﾘNo.");
  EXPECT_EQ(SortDir(1), 2);

  // There are only two states to switch between: after descending comes ascending again, not the
  // unsorted order.
  byMemoryNo->trigger();
  EXPECT_EQ(GridColumn(w, 1), (QStringList{u"9"_qs, u"10"_qs, u"100"_qs, u"9999"_qs}));
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 1), u"▲ ﾒﾓﾘNo.");

  // Headers refilled without marks (as a load does): the direction is kept.
  w.SetupGridColumns();
  ASSERT_EQ(Headers(w), plain);
  // SortDir(1) is still 1 from the third sort, so this one goes to descending although the header
  // had lost its mark. The direction is taken from SortDir, not from the header text.
  byMemoryNo->trigger();
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 1), u"▼ ﾒﾓﾘNo.");
  // With the one marked header put back to its plain text, comparing the whole row proves that no
  // other column carries a mark.
  QStringList others = Headers(w);
  others[1] = plain[1];
  EXPECT_EQ(others, plain);
}

TEST_F(SortCommandsTest, AnotherColumnStartsAscendingAndTakesTheOnlyMark) {
  frmMain& w = WithMemoryNumbers({u"2"_qs, u"1"_qs, u"3"_qs});
  const QStringList plain = Headers(w);
  w.Toolbar1_ButtonMenuClick(u"srtMem"_qs);
  w.Toolbar1_ButtonMenuClick(u"srtName"_qs);
  EXPECT_EQ(Directions(), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  QStringList expected = plain;
  expected[3] = u"▲ "_qs + plain[3];
  EXPECT_EQ(Headers(w), expected);
  EXPECT_EQ(GridColumn(w, 3), (QStringList{u"e1"_qs, u"e2"_qs, u"e3"_qs}));
  // Sorting by name set column 1 back to 0, so returning to it starts at 1 again instead of going
  // on to 2.
  w.Toolbar1_ButtonMenuClick(u"srtMem"_qs);
  EXPECT_EQ(SortDir(1), 1);
  EXPECT_EQ(GridColumn(w, 1), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));
}

TEST_F(SortCommandsTest, TheSortButtonSortsByMemoryNumber) {
  frmMain& w = WithMemoryNumbers({u"30"_qs, u"20"_qs, u"10"_qs});
  DirtyFlag = u"0"_qs;
  w.ToolbarButton(u"tbrSort"_qs)->trigger();
  EXPECT_EQ(DirtyFlag, u"1");
  EXPECT_EQ(GridColumn(w, 1), (QStringList{u"10"_qs, u"20"_qs, u"30"_qs}));
  EXPECT_EQ(SortDir(1), 1);
  EXPECT_TRUE(w.Toolbar1->cursor().shape() != Qt::WaitCursor);
}

TEST_F(SortCommandsTest, SortKeysAreTheStoredValues) {
  frmMain& w = WithMemoryNumbers({u"1"_qs, u"2"_qs, u"3"_qs});
  CardData(1, SlotClass, PartValue) = u"PUBLIC"_qs;
  CardData(2, SlotClass, PartValue) = u"PRIVATE"_qs;
  CardData(3, SlotClass, PartValue) = u"PUBLIC"_qs;
  CardData(2, SlotRenumberMark, PartValue) = u"*"_qs;
  // This value is planted on entry 2 and read back from entry 1 after the sort, which shows that
  // an entry moves with its other slots and not just with the sorted one.
  CardData(2, SlotRingFile, PartParams) = u"kept"_qs;
  w.Grid_refresh();
  // Stored text puts PRIVATE before PUBLIC, so e2 comes first. By the text shown in the grid the
  // two blanks would come before ON and e2 would be last.
  w.Toolbar1_ButtonMenuClick(u"srtSecret"_qs);
  EXPECT_EQ(GridColumn(w, 11), (QStringList{u"ON"_qs, u""_qs, u""_qs}));
  // e1 and e3 have equal keys and keep the order they had before.
  EXPECT_EQ(GridColumn(w, 3), (QStringList{u"e2"_qs, u"e1"_qs, u"e3"_qs}));
  EXPECT_EQ(GridColumn(w, 0), (QStringList{u"*"_qs, u""_qs, u""_qs}));
  EXPECT_EQ(CardData(1, SlotRingFile, PartParams), u"kept");
  // The mark column descending puts the marked entry first as well.
  w.Toolbar1_ButtonMenuClick(u"srtRenum"_qs);
  w.Toolbar1_ButtonMenuClick(u"srtRenum"_qs);
  EXPECT_EQ(GridColumn(w, 0), (QStringList{u"*"_qs, u""_qs, u""_qs}));
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 0), u"▼ ");
}

TEST_F(SortCommandsTest, AfterASortTheFirstRowIsSelectedAtTheTop) {
  frmMain& w = LoadedWindow();
  w.show();
  FillEntries(w, 80);
  // Scroll position and selection are moved well away from the top, so the values checked below
  // can only come from the sort.
  w.MSFlexGrid1->SetTopRow(40);
  w.MSFlexGrid1->SetRow(50);
  w.MSFlexGrid1->SetRowSel(55);
  w.SortByHeaderClick(3);
  EXPECT_EQ(w.MSFlexGrid1->TopRow(), 1);
  EXPECT_EQ(w.MSFlexGrid1->Row(), 1);
  EXPECT_EQ(w.MSFlexGrid1->RowSel(), 1);
  EXPECT_EQ(w.MSFlexGrid1->ColSel(), 12);
}

TEST_F(SortCommandsTest, TheWalkStopsAtTheFirstEntryWithoutAName) {
  frmMain& w = WithMemoryNumbers({u"4"_qs, u"3"_qs, u"2"_qs, u"1"_qs});
  // The part cleared is PartName, not the value "e3". It ends the walk: entries 1 and 2 change
  // places to give 3, 4, while 2, 1 stay as they are although entry 4 still has its name part.
  CardData(3, SlotName, PartName).clear();
  w.Toolbar1_ButtonMenuClick(u"srtMem"_qs);
  EXPECT_EQ(GridColumn(w, 1), (QStringList{u"3"_qs, u"4"_qs, u"2"_qs, u"1"_qs}));
}

TEST_F(SortCommandsTest, AnEmptyListGetsTheMarkAndCountsAsChanged) {
  frmMain& w = LoadedWindow();
  DirtyFlag = u"0"_qs;
  w.SortByHeaderClick(4);
  EXPECT_EQ(DirtyFlag, u"1");
  EXPECT_EQ(SortDir(4), 1);
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 4), u"▲ ﾅﾏｴ");
  // Two rows are the header and the blank row that an empty grid keeps, so the row count alone
  // does not tell an empty list from a list of one. CountByName does.
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
  EXPECT_EQ(CardData.CountByName(), 0);
}

TEST_F(SortCommandsTest, HeaderClicksSortButTheRightButtonAndOtherColumnsDoNot) {
  frmMain& w = WithMemoryNumbers({u"1"_qs, u"2"_qs, u"3"_qs});
  w.show();
  CardData(1, SlotName, PartValue) = u"c"_qs;
  CardData(2, SlotName, PartValue) = u"a"_qs;
  CardData(3, SlotName, PartValue) = u"b"_qs;
  w.Grid_refresh();
  QHeaderView* header = w.MSFlexGrid1->horizontalHeader();
  // The middle of the header section of column 3, in viewport coordinates because the clicks are
  // sent to the header's viewport.
  const QPoint nameHeader(header->sectionViewportPosition(3) + header->sectionSize(3) / 2, header->height() / 2);

  DirtyFlag = u"0"_qs;
  ui->AnswerPopup({});  // the header popup of the right button, closed without a choice
  QTest::mouseClick(header->viewport(), Qt::RightButton, {}, nameHeader);
  EXPECT_EQ(DirtyFlag, u"0");
  EXPECT_EQ(GridColumn(w, 3), (QStringList{u"c"_qs, u"a"_qs, u"b"_qs}));

  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
  EXPECT_EQ(GridColumn(w, 3), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
  // The middle button sorts just as the left one does. As the second click on the same column it
  // turns the order to descending.
  QTest::mouseClick(header->viewport(), Qt::MiddleButton, {}, nameHeader);
  EXPECT_EQ(GridColumn(w, 3), (QStringList{u"c"_qs, u"b"_qs, u"a"_qs}));
  EXPECT_EQ(DirtyFlag, u"1");

  DirtyFlag = u"0"_qs;
  const std::vector<int> before = Directions();
  // Valid columns run from 0 to 12, so 13 and -1 lie just outside either end. Such calls, like an
  // unknown key, must leave both the flag and the directions alone.
  w.SortByHeaderClick(13);
  w.SortByHeaderClick(-1);
  w.Toolbar1_ButtonMenuClick(u"srtUnknown"_qs);
  w.TableSort(1);
  EXPECT_EQ(DirtyFlag, u"0");
  EXPECT_EQ(Directions(), before);
}

}  // namespace
