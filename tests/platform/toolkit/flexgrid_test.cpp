#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <functional>

#include "drawntext.h"
#include "flexgrid.h"
#include "runtime_error.h"
#include "twips.h"

namespace {

class FlexGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.resize(600, 300);
    grid.SetFormatString(u"|<A|B|^C"_qs);
    grid.SetRows(21);
    for (int r = 1; r <= 20; ++r) grid.SetTextMatrix(r, 1, QString::number(r));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }

  QPoint CellCenter(int row, int col) {
    const QModelIndex i = grid.model()->index(row - 1, col);
    return grid.visualRect(i).center();
  }

  FlexGrid grid;
};

TEST_F(FlexGridTest, FormatStringSetsColumnsHeadersAndAlignment) {
  EXPECT_EQ(grid.Cols(), 4);
  EXPECT_EQ(grid.TextMatrix(0, 0), u"");
  EXPECT_EQ(grid.TextMatrix(0, 1), u"A");
  EXPECT_EQ(grid.TextMatrix(0, 2), u"B");
  EXPECT_EQ(grid.TextMatrix(0, 3), u"C");
  EXPECT_EQ(grid.ColAlignment(1), FlexGrid::AlignLeft);
  EXPECT_EQ(grid.ColAlignment(2), FlexGrid::AlignGeneral);
  EXPECT_EQ(grid.ColAlignment(3), FlexGrid::AlignCenter);
  // General alignment: numbers to the right, other text to the left.
  grid.SetTextMatrix(1, 2, u"123"_qs);
  grid.SetTextMatrix(2, 2, u"abc"_qs);
  const auto align = [&](int r) {
    return grid.model()->index(r - 1, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
  };
  EXPECT_EQ(align(1), Qt::AlignRight);
  EXPECT_EQ(align(2), Qt::AlignLeft);
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), u"A");
}

TEST_F(FlexGridTest, ALongCellIsDrawnByItsStartAndKeptWhole) {
  const QString digits(MaxDrawnChars + 1, u'1');  // a number too long to read on every paint
  const QString name = QString(4 << 20, u'名') + u"末尾"_qs;
  grid.SetTextMatrix(1, 2, digits);
  grid.SetTextMatrix(2, 2, name);
  EXPECT_TRUE(grid.TextMatrix(2, 2) == name);
  const QModelIndex cell = grid.model()->index(1, 2);
  EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), DrawnText(name));
  EXPECT_EQ(grid.model()->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
            Qt::AlignLeft);
  grid.SetColWidth(2, 30000);
  grid.SetTextMatrix(3, 0, name);  // the fixed column draws its own way
  grid.grab();
}

TEST_F(FlexGridTest, SettingRowCollapsesTheSelectionAndRowSelExtendsIt) {
  grid.SetRow(5);
  EXPECT_EQ(grid.Row(), 5);
  EXPECT_EQ(grid.RowSel(), 5);
  grid.SetRowSel(9);
  EXPECT_EQ(grid.Row(), 5);
  EXPECT_EQ(grid.SelFirst(), 5);
  EXPECT_EQ(grid.SelLast(), 9);
  grid.SetRowSel(2);
  EXPECT_EQ(grid.SelFirst(), 2);
  EXPECT_EQ(grid.SelLast(), 5);
  grid.SetRow(7);
  EXPECT_EQ(grid.RowSel(), 7);
  grid.SetCol(2);
  grid.SetColSel(3);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.ColSel(), 3);
  EXPECT_THROW(grid.SetRow(0), RuntimeError);
  EXPECT_THROW(grid.SetRow(21), RuntimeError);
  EXPECT_THROW(grid.SetRowSel(21), RuntimeError);
}

TEST_F(FlexGridTest, ClicksShiftClicksDragsAndArrowKeysMoveTheRightEnd) {
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(3, 1));
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.RowSel(), 3);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(6, 2));
  EXPECT_EQ(grid.Row(), 3) << "Shift+click keeps the current row";
  EXPECT_EQ(grid.RowSel(), 6);

  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, CellCenter(2, 1));
  QTest::mouseMove(grid.viewport(), CellCenter(4, 1));
  QMouseEvent move(QEvent::MouseMove, CellCenter(4, 1), grid.viewport()->mapToGlobal(CellCenter(4, 1)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &move);
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, CellCenter(4, 1));
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.RowSel(), 4);

  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.RowSel(), 3);
  QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.RowSel(), 5);
  QTest::keyClick(&grid, Qt::Key_Up);
  EXPECT_EQ(grid.Row(), 2);
  QTest::keyClick(&grid, Qt::Key_Home);
  QTest::keyClick(&grid, Qt::Key_Up);
  EXPECT_EQ(grid.Row(), 1) << "the header row is never current";
}

TEST_F(FlexGridTest, RightPressLeavesTheSelectionAndReportsTheMouseCell) {
  grid.SetRow(2);
  grid.SetRowSel(4);
  QSignalSpy down(&grid, &FlexGrid::MouseDown);
  QTest::mousePress(grid.viewport(), Qt::RightButton, {}, CellCenter(8, 3));
  QTest::mouseRelease(grid.viewport(), Qt::RightButton, {}, CellCenter(8, 3));
  EXPECT_EQ(grid.SelFirst(), 2);
  EXPECT_EQ(grid.SelLast(), 4);
  EXPECT_EQ(grid.MouseRow(), 8);
  EXPECT_EQ(grid.MouseCol(), 3);
  ASSERT_EQ(down.count(), 1);
  EXPECT_EQ(down[0][0].toInt(), 2);

  // On the header row the mouse row is 0.
  QHeaderView* h = grid.horizontalHeader();
  const QPoint inHeader(h->sectionViewportPosition(2) + h->sectionSize(2) / 2, h->height() / 2);
  QTest::mousePress(h->viewport(), Qt::LeftButton, {}, inHeader);
  QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, inHeader);
  EXPECT_EQ(grid.MouseRow(), 0);
  EXPECT_EQ(grid.MouseCol(), 2);
  EXPECT_EQ(down.count(), 2);
  EXPECT_EQ(grid.SelFirst(), 2) << "a header click selects nothing";
}

// Right of the last column or below the last row there is no cell: the
// grid reports -1 there, never the last row or column.
TEST_F(FlexGridTest, APointerOutsideTheCellsHasNoRowOrColumn) {
  grid.SetRows(4);
  for (int c = 0; c < grid.Cols(); ++c) grid.SetColWidth(c, 900);
  grid.SetRow(2);
  QHeaderView* h = grid.horizontalHeader();
  const int right = h->sectionViewportPosition(3) + h->sectionSize(3) + 40;
  const int below = grid.visualRect(grid.model()->index(2, 0)).bottom() + 40;
  ASSERT_LT(right, grid.viewport()->width());
  ASSERT_LT(below, grid.viewport()->height());
  const struct {
    const char* where;
    QWidget* target;
    QPoint at;
    int row, col;
  } cases[] = {
      {"header, right of the last column", h->viewport(), QPoint(right, h->height() / 2), 0, -1},
      {"row 2, right of the last column", grid.viewport(), QPoint(right, CellCenter(2, 1).y()), 2, -1},
      {"below the last row", grid.viewport(), QPoint(CellCenter(3, 2).x(), below), -1, 2},
      {"below and right", grid.viewport(), QPoint(right, below), -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
      QTest::mouseClick(c.target, b, {}, c.at);
      EXPECT_EQ(grid.MouseRow(), c.row);
      EXPECT_EQ(grid.MouseCol(), c.col);
      EXPECT_EQ(grid.Row(), 2) << "no cell, nothing selected";
      EXPECT_EQ(grid.RowSel(), 2);
    }
  }
}

TEST_F(FlexGridTest, DoubleClickAndKeyUpAreReported) {
  QSignalSpy dbl(&grid, &FlexGrid::DblClick);
  QSignalSpy key(&grid, &FlexGrid::KeyUp);
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(4, 1));
  EXPECT_EQ(dbl.count(), 1);
  EXPECT_EQ(grid.Row(), 4);
  grid.setFocus();
  QTest::keyRelease(&grid, Qt::Key_Delete);
  QTest::keyRelease(&grid, Qt::Key_Y, Qt::ShiftModifier);
  ASSERT_GE(key.count(), 2);
  EXPECT_EQ(key[0][0].toInt(), 46);
  EXPECT_EQ(key[1][0].toInt(), 89);
  EXPECT_EQ(key[1][1].toInt(), 1);
}

TEST_F(FlexGridTest, AddItemAndRemoveItem) {
  grid.AddItem(u"*\tx\ty"_qs);
  EXPECT_EQ(grid.Rows(), 22);
  EXPECT_EQ(grid.TextMatrix(21, 0), u"*");
  EXPECT_EQ(grid.TextMatrix(21, 2), u"y");
  grid.AddItem({}, 1);
  EXPECT_EQ(grid.TextMatrix(2, 1), u"1") << "inserted before row 1";
  grid.SetRow(22);
  grid.RemoveItem(22);
  EXPECT_EQ(grid.Row(), 21) << "the current row stays on a row that exists";
  EXPECT_THROW(grid.RemoveItem(0), RuntimeError);
  grid.SetRows(2);
  try {
    grid.RemoveItem(1);
    FAIL() << "the last data row cannot be removed";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number(), ErrCannotRemoveLastRow);
  }
  EXPECT_THROW(grid.TextMatrix(2, 0), RuntimeError);
  EXPECT_THROW(grid.SetTextMatrix(1, 4, u"x"_qs), RuntimeError);
}

TEST_F(FlexGridTest, ColumnWidthsKeepTheirTwips) {
  for (double w : {350.0, 900.0, 1000.0, 1500.0, 1600.0, 5000.0, 7.0}) {
    grid.SetColWidth(1, w);
    EXPECT_EQ(grid.ColWidth(1), w);
  }
  // A border dragged by the user: the width now comes from the pixels.
  grid.horizontalHeader()->resizeSection(2, 100);
  EXPECT_EQ(grid.ColWidth(2), 1500.0);
  EXPECT_THROW(grid.SetColWidth(1, -1), RuntimeError);
}

TEST_F(FlexGridTest, TopRowSetWhileRedrawIsOffSurvives) {
  grid.resize(600, 200);
  grid.SetRedraw(false);
  for (int i = 0; i < 200; ++i) grid.AddItem();
  grid.SetTextMatrix(150, 1, u"changed"_qs);
  grid.SetTopRow(150);
  grid.SetRedraw(true);
  EXPECT_EQ(grid.TopRow(), 150);
  EXPECT_EQ(grid.model()->index(149, 1).data().toString(), u"changed");
  EXPECT_THROW(grid.SetTopRow(0), RuntimeError);
}

TEST_F(FlexGridTest, RowHeightsFollowTheFontAndAreInTwips) {
  QFont small = grid.font();
  small.setPointSize(8);
  grid.SetGridFont(small);
  const double h8 = grid.RowHeight(1);
  QFont big = small;
  big.setPointSize(20);
  grid.SetGridFont(big);
  EXPECT_GT(grid.RowHeight(1), h8);
  EXPECT_EQ(static_cast<int>(grid.RowHeight(1)) % 15, 0);
  grid.SetHeightTwips(4455);
  EXPECT_EQ(grid.HeightTwips(), 4455.0);
}

TEST_F(FlexGridTest, DroppedFilesArriveAsLocalPaths) {
  QSignalSpy drop(&grid, &FlexGrid::OLEDragDrop);
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(u"/tmp/a b.vcf"_qs), QUrl(u"https://example.org/x"_qs),
                QUrl::fromLocalFile(u"/tmp/c.csv"_qs)});
  grid.DropData(&mime);
  ASSERT_EQ(drop.count(), 1);
  EXPECT_EQ(drop[0][0].toStringList(), (QStringList{u"/tmp/a b.vcf"_qs, u"/tmp/c.csv"_qs}));
  QMimeData text;
  text.setText(u"plain"_qs);
  grid.DropData(&text);
  ASSERT_EQ(drop.count(), 2);
  EXPECT_TRUE(drop[1][0].toStringList().isEmpty());
}

// ---- The fixed column on a grid narrower than its columns ----

class FixedColumnTest : public FlexGridTest {
 protected:
  void SetUp() override {
    FlexGridTest::SetUp();
    grid.resize(320, 300);
    grid.SetTextMatrix(0, 0, u"No"_qs);
    grid.SetColWidth(0, 600);
    for (int c = 1; c < grid.Cols(); ++c) grid.SetColWidth(c, 3000);
    for (int r = 1; r < grid.Rows(); r += 3) grid.SetTextMatrix(r, 0, u"*"_qs);
    Settle();
    ASSERT_GT(bar()->maximum(), grid.columnWidth(0)) << "the grid scrolls sideways past column 0";
  }

  QScrollBar* bar() { return grid.horizontalScrollBar(); }
  // How far the grid is scrolled sideways, in pixels.
  int Offset() { return grid.horizontalHeader()->offset(); }

  // Lets the grid draw what changed, as the event loop does; a grab of the
  // screen then shows what the user sees, scrolled pixels included.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  void ScrollSideways(int to) {
    bar()->setValue(to);
    Settle();
  }

  // Column 0 as the screen shows it at the left edge, its header cell included.
  QImage FixedColumnPixels() {
    const QPoint topLeft = grid.horizontalHeader()->mapTo(&grid, QPoint(0, 0));
    const int height = grid.horizontalHeader()->height() + grid.viewport()->height();
    return grid.screen()
        ->grabWindow(grid.winId(), topLeft.x(), topLeft.y(), grid.columnWidth(0), height)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // The header and the cells, in the grid's own coordinates.
  QRect CellsArea() {
    QHeaderView* h = grid.horizontalHeader();
    const QSize size(grid.viewport()->width(), h->height() + grid.viewport()->height());
    return QRect(h->mapTo(&grid, QPoint(0, 0)), size);
  }

  // The header and the cells as the screen shows them: drawn bit by bit, as
  // scrolling and changes left them to be drawn.
  QImage OnScreen() {
    const QRect a = CellsArea();
    return grid.screen()
        ->grabWindow(grid.winId(), a.x(), a.y(), a.width(), a.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // The same, all drawn afresh where the grid is now.
  QImage Fresh() { return grid.grab(CellsArea()).toImage().convertToFormat(QImage::Format_RGB32); }

  // Column 0's cell of a data row, in the image FixedColumnPixels takes.
  QRect FixedCell(int row) {
    return QRect(0, grid.horizontalHeader()->height() + grid.rowViewportPosition(row - 1), grid.columnWidth(0) - 1,
                 grid.rowHeight(row - 1) - 1);
  }

  // Where a click on a cell of column 0 lands while the grid is scrolled: at
  // the left edge, in the grid's own coordinates (the grid is the window).
  QPoint FixedCellPoint(int row) {
    const int y = grid.rowViewportPosition(row - 1) + grid.rowHeight(row - 1) / 2;
    return grid.viewport()->mapTo(&grid, QPoint(grid.columnWidth(0) / 2, y));
  }
};

TEST_F(FixedColumnTest, StaysInPlaceWhereverTheGridIsScrolledSideways) {
  const QImage before = FixedColumnPixels();
  ASSERT_EQ(before.width(), grid.columnWidth(0));
  EXPECT_FALSE(before.copy(FixedCell(1)) == before.copy(FixedCell(2))) << "row 1 shows its mark, row 2 none";
  const int w0 = grid.columnWidth(0);
  for (int to : {1, w0 / 2, w0 + 3, bar()->maximum(), bar()->maximum() / 2, 0}) {
    SCOPED_TRACE(to);
    ScrollSideways(to);
    EXPECT_EQ(Offset(), to);
    EXPECT_TRUE(FixedColumnPixels() == before);
  }
}

// Whatever changes while the grid is scrolled fully right, column 0 at the
// left edge shows what it shows once the grid is scrolled back.
TEST_F(FixedColumnTest, FollowsChangesMadeWhileScrolled) {
  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"a mark set", [&] { grid.SetTextMatrix(2, 0, u"*"_qs); }},
      {"its header text", [&] { grid.SetTextMatrix(0, 0, u"▲ No"_qs); }},
      {"its width", [&] { grid.SetColWidth(0, 900); }},
      {"the font", [&] {
         QFont f = grid.font();
         f.setPointSize(f.pointSize() + 6);
         grid.SetGridFont(f);
       }},
      {"a row added with redraw off", [&] {
         grid.SetRedraw(false);
         grid.AddItem(u"+\tadded"_qs, 1);
         grid.SetRedraw(true);
       }},
      {"a row removed", [&] { grid.RemoveItem(1); }},
      {"the selection moved", [&] {
         grid.SetRow(2);
         grid.SetRowSel(5);
       }},
      {"the grid scrolled down", [&] { grid.SetTopRow(6); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    ScrollSideways(bar()->maximum());
    c.make();
    Settle();
    ASSERT_GT(Offset(), grid.columnWidth(0));
    const QImage scrolled = FixedColumnPixels();
    const int top = grid.TopRow();
    ScrollSideways(0);
    EXPECT_EQ(grid.TopRow(), top);
    EXPECT_TRUE(scrolled == FixedColumnPixels());
  }
}

// A wheel turned over the fixed column scrolls the rows of the whole grid.
TEST_F(FixedColumnTest, TheWheelOverItScrollsTheRows) {
  ScrollSideways(bar()->maximum());
  const QPoint at(grid.columnWidth(0) / 2, grid.viewport()->height() / 2);
  QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(grid.viewport(), &wheel);
  Settle();
  ASSERT_GT(grid.TopRow(), 1);
  const QImage scrolled = FixedColumnPixels();
  ScrollSideways(0);
  EXPECT_TRUE(scrolled == FixedColumnPixels());
}

// Clicks through the window, as the pointer gives them: on the fixed column
// while the grid is scrolled they are clicks on column 0.
TEST_F(FixedColumnTest, ClicksOnItWhileScrolledAreOnColumn0) {
  ScrollSideways(bar()->maximum());
  const int offset = Offset();
  QWindow* win = grid.windowHandle();
  QSignalSpy down(&grid, &FlexGrid::MouseDown);
  QSignalSpy dbl(&grid, &FlexGrid::DblClick);

  QTest::mouseClick(win, Qt::LeftButton, {}, FixedCellPoint(5));
  EXPECT_EQ(grid.Row(), 5);
  EXPECT_EQ(grid.RowSel(), 5);
  EXPECT_EQ(grid.Col(), 0);
  EXPECT_EQ(grid.MouseRow(), 5);
  EXPECT_EQ(grid.MouseCol(), 0);
  ASSERT_EQ(down.count(), 1);
  EXPECT_EQ(down[0][2].toDouble(), PixelsToTwips(FixedCellPoint(5).x())) << "twips from the grid's left edge";
  EXPECT_EQ(down[0][3].toDouble(), PixelsToTwips(FixedCellPoint(5).y()));
  // The view's own hit test and cell rectangles agree with where it is drawn.
  const QModelIndex cell = grid.model()->index(4, 0);
  const QPoint inViewport = grid.viewport()->mapFrom(&grid, FixedCellPoint(5));
  EXPECT_EQ(grid.indexAt(inViewport), cell);
  EXPECT_TRUE(grid.visualRect(cell).contains(inViewport));

  QTest::mouseClick(win, Qt::LeftButton, Qt::ShiftModifier, FixedCellPoint(8));
  EXPECT_EQ(grid.Row(), 5);
  EXPECT_EQ(grid.RowSel(), 8);

  QTest::mouseClick(win, Qt::RightButton, {}, FixedCellPoint(3));
  EXPECT_EQ(grid.SelFirst(), 5) << "a right click leaves the selection";
  EXPECT_EQ(grid.SelLast(), 8);
  EXPECT_EQ(grid.MouseRow(), 3);
  EXPECT_EQ(grid.MouseCol(), 0);

  QTest::mouseDClick(win, Qt::LeftButton, {}, FixedCellPoint(4));
  EXPECT_EQ(dbl.count(), 1);
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(grid.RowSel(), 4);

  // Just right of it: the column scrolled there.
  const QPoint right = FixedCellPoint(6) + QPoint(grid.columnWidth(0) / 2 + 3, 0);
  QTest::mouseClick(win, Qt::LeftButton, {}, right);
  EXPECT_EQ(grid.MouseCol(), grid.columnAt(grid.viewport()->mapFrom(&grid, right).x()));
  EXPECT_GT(grid.MouseCol(), 0);
  EXPECT_EQ(grid.Row(), 6);

  // Its header cell.
  QHeaderView* h = grid.horizontalHeader();
  const QPoint head = h->viewport()->mapTo(&grid, QPoint(grid.columnWidth(0) / 2, h->height() / 2));
  QTest::mouseClick(win, Qt::RightButton, {}, head);
  EXPECT_EQ(grid.MouseRow(), 0);
  EXPECT_EQ(grid.MouseCol(), 0);
  EXPECT_EQ(grid.Row(), 6) << "a header click selects nothing";
  EXPECT_EQ(Offset(), offset) << "no click scrolled the grid sideways";

  // A hidden fixed column leaves the left edge to the columns scrolled there.
  grid.SetColWidth(0, 0);
  Settle();
  QTest::mouseClick(win, Qt::LeftButton, {}, grid.viewport()->mapTo(&grid, QPoint(2, FixedCellPoint(2).y())));
  EXPECT_EQ(grid.MouseCol(), grid.columnAt(2));
  EXPECT_GT(grid.MouseCol(), 0);
}

// Dragging the fixed column's right border on the header while the grid is
// scrolled resizes column 0; a press inside it resizes nothing, even where a
// column scrolled under it has its border.
TEST_F(FixedColumnTest, ItsBorderIsDraggedOnTheHeaderWhileScrolled) {
  const int w0 = grid.columnWidth(0);
  ScrollSideways(grid.horizontalHeader()->sectionPosition(2) - w0 / 2);  // column 1's border under column 0
  ASSERT_EQ(grid.columnAt(w0 / 2 + 1), 2);
  ASSERT_EQ(grid.columnAt(w0 / 2 - 1), 1);
  std::vector<double> widths;
  for (int c = 0; c < grid.Cols(); ++c) widths.push_back(grid.ColWidth(c));
  QWindow* win = grid.windowHandle();
  QHeaderView* h = grid.horizontalHeader();
  const auto headerAt = [&](int x) { return h->viewport()->mapTo(&grid, QPoint(x, h->height() / 2)); };
  const auto drag = [&](int from, int to) {
    QTest::mousePress(win, Qt::LeftButton, {}, headerAt(from));
    QTest::mouseMove(win, headerAt((from + to) / 2));
    QTest::mouseMove(win, headerAt(to));
    QTest::mouseRelease(win, Qt::LeftButton, {}, headerAt(to));
  };

  // The pointer shows where the border is.
  QTest::mouseMove(win, headerAt(w0));
  EXPECT_EQ(h->cursor().shape(), Qt::SplitHCursor);
  QTest::mouseMove(win, headerAt(w0 / 2));
  EXPECT_NE(h->cursor().shape(), Qt::SplitHCursor) << "not over column 1's border hidden under it";

  QSignalSpy down(&grid, &FlexGrid::MouseDown);
  drag(w0 / 2, w0 / 2 + 30);
  for (int c = 0; c < grid.Cols(); ++c) EXPECT_EQ(grid.ColWidth(c), widths[c]) << c;
  EXPECT_EQ(down.count(), 1) << "a press inside it is a press on the header";

  drag(w0, w0 + 30);
  EXPECT_EQ(down.count(), 1) << "a press on its border is none";
  EXPECT_EQ(grid.columnWidth(0), w0 + 30);
  EXPECT_EQ(grid.ColWidth(0), PixelsToTwips(w0 + 30)) << "the dragged width is kept in twips";
  for (int c = 1; c < grid.Cols(); ++c) EXPECT_EQ(grid.ColWidth(c), widths[c]) << c;
  EXPECT_GT(Offset(), 0);
  drag(w0 + 30, w0 + 10);
  EXPECT_EQ(grid.columnWidth(0), w0 + 10);

  // A double click on the border sizes column 0 to its contents, as it does
  // unscrolled (2000 twips: still narrow enough to stay fixed).
  const int scrolledBy = Offset();
  grid.SetColWidth(0, 2000);
  ScrollSideways(0);
  QTest::mouseDClick(win, Qt::LeftButton, {}, headerAt(grid.columnWidth(0)));
  const int fitted = grid.columnWidth(0);
  ASSERT_LT(fitted, TwipsToPixels(2000));
  grid.SetColWidth(0, 2000);
  ScrollSideways(scrolledBy);
  ASSERT_GT(Offset(), 0);
  QTest::mouseDClick(win, Qt::LeftButton, {}, headerAt(grid.columnWidth(0)));
  EXPECT_EQ(grid.columnWidth(0), fitted);
}

// A cell brought into view by the keyboard is not left under the fixed
// column; moving on column 0 itself does not scroll the grid sideways.
TEST_F(FixedColumnTest, KeyMovesKeepTheCellClearOfIt) {
  const int w0 = grid.columnWidth(0);
  ScrollSideways(grid.horizontalHeader()->sectionPosition(2) - w0 / 2);  // column 2 half under column 0
  grid.SetRow(3);
  grid.SetCol(2);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(grid.columnViewportPosition(2), w0);

  const int offset = Offset();
  ASSERT_GT(offset, 0);
  grid.SetCol(0);
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.Row(), 5);
  EXPECT_EQ(Offset(), offset);
}

// Scrolling moves what is already drawn and draws only what it uncovers and
// the fixed column: after any run of steps, sideways either way and across
// the unscrolled position, up and down too, the screen shows what the grid
// draws afresh.
TEST_F(FixedColumnTest, StepByStepScrollingShowsWhatAFreshGridShows) {
  ASSERT_TRUE(OnScreen() == Fresh());
  const int w0 = grid.columnWidth(0);
  const struct {
    std::vector<int> across;  // sideways steps taken before the grid draws
    int down;                 // rows scrolled down after them
  } steps[] = {
      {{1}, 0},  {{1}, 0},      {{2}, 0},  {{7}, 0},  // right from the unscrolled grid
      {{-1}, 0}, {{-3}, 0},                            // back left
      {{w0 + 5}, 0}, {{-2}, 0},                        // past column 0
      {{1}, 3},  {{-1}, -2},                           // with rows scrolled
      {{4, -1}, 0}, {{-1, 3}, 0},                      // two steps before the grid draws
      {{1000}, 0}, {{-1}, 0}, {{-1}, 1},               // fully right
      {{-1000}, 0}, {{3}, 0}, {{-3}, 0}, {{1, 1}, 0}, {{-2}, 0},  // fully left, out and back
  };
  int n = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(::testing::Message() << "step " << ++n << " to offset " << Offset());
    for (int dx : step.across) bar()->setValue(bar()->value() + dx);
    if (step.down != 0) grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->value() + step.down);
    Settle();
    ASSERT_TRUE(OnScreen() == Fresh());
  }
}

// Column 0 stays fixed only while it is at most half as wide as the grid's
// cells; wider, it scrolls with the others as any column does, so that even a
// column 0 wider than the grid leaves the others to be seen and clicked once
// the grid is scrolled.
TEST_F(FixedColumnTest, Column0WiderThanHalfTheGridScrollsWithTheOthers) {
  const int half = grid.viewport()->width() / 2;
  const int y = grid.rowViewportPosition(4) + 2;
  const QModelIndex row5col0 = grid.model()->index(4, 0);
  const struct {
    int width;
    bool fixed;
  } cases[] = {{half, true}, {half + 1, false}, {grid.viewport()->width() + 100, false}, {30000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    ScrollSideways(0);
    grid.horizontalHeader()->resizeSection(0, c.width);
    Settle();
    ScrollSideways(bar()->maximum());
    ASSERT_GT(Offset(), c.width) << "scrolled past column 0";
    if (c.fixed) {
      EXPECT_EQ(grid.indexAt(QPoint(2, y)), row5col0);
      EXPECT_EQ(grid.visualRect(row5col0).left(), 0);
    } else {
      EXPECT_EQ(grid.indexAt(QPoint(2, y)).column(), grid.columnAt(2));
      EXPECT_GT(grid.columnAt(2), 0);
      EXPECT_LT(grid.visualRect(row5col0).right(), 0) << "column 0 scrolled out of view";
      QTest::mouseClick(grid.windowHandle(), Qt::LeftButton, {}, grid.viewport()->mapTo(&grid, QPoint(2, y)));
      EXPECT_GT(grid.MouseCol(), 0);
      EXPECT_EQ(grid.Row(), 5);
    }
    // What shows at the left edge is column 0 when fixed, the others when not.
    const QImage shown = OnScreen();
    EXPECT_TRUE(shown == Fresh());
    const QRgb leftEdge = shown.pixel(2, grid.horizontalHeader()->height() + y);
    EXPECT_EQ(leftEdge == grid.palette().button().color().rgb(), c.fixed);
  }
}

// The rule holds whatever changes while the grid is scrolled: column 0
// resized, or the grid, across the limit either way.
TEST_F(FixedColumnTest, ChangesAcrossTheLimitWhileScrolledShowTheRightPicture) {
  const int w0 = grid.columnWidth(0);
  const int y = grid.rowViewportPosition(2) + 2;
  const QSize size = grid.size();
  const struct {
    const char* change;
    std::function<void()> make;
    bool fixed;
  } changes[] = {
      {"column 0 wider than half the grid", [&] { grid.SetColWidth(0, PixelsToTwips(size.width() * 2 / 3)); }, false},
      {"column 0 narrow again", [&] { grid.SetColWidth(0, PixelsToTwips(w0)); }, true},
      {"the grid narrower than twice column 0", [&] { grid.resize(w0 * 2 - 10, size.height()); }, false},
      {"the grid wide again", [&] { grid.resize(size); }, true},
      {"column 0 hidden", [&] { grid.setColumnHidden(0, true); }, false},
      {"column 0 shown", [&] { grid.setColumnHidden(0, false); }, true},
  };
  ScrollSideways(300);  // past column 0 at every width below
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    c.make();
    Settle();
    ASSERT_GT(Offset(), 0);
    EXPECT_EQ(grid.indexAt(QPoint(1, y)).column() == 0, c.fixed);
    EXPECT_TRUE(OnScreen() == Fresh());
  }
}

// Column 0's right border can be dragged while the grid is scrolled, fixed or
// not, and a drag that takes it across the limit keeps the border under the
// pointer: grown too wide, column 0 lets go of the left edge and the grid
// goes fully left, where it looks as it did; narrowed while it scrolled with
// the others, it stays so until the button is let go.
TEST_F(FixedColumnTest, ItsBorderDraggedAcrossTheLimitStaysUnderThePointer) {
  QWindow* win = grid.windowHandle();
  QHeaderView* h = grid.horizontalHeader();
  const auto headerAt = [&](int x) { return h->viewport()->mapTo(&grid, QPoint(x, h->height() / 2)); };
  const int w0 = grid.columnWidth(0);
  const int wide = grid.viewport()->width() / 2 + 30;
  const QModelIndex cell = grid.model()->index(2, 0);
  const auto fixedNow = [&] { return Offset() > 0 && grid.visualRect(cell).left() == 0; };
  const auto borderAt = [&] {
    return fixedNow() ? grid.columnWidth(0) : h->sectionViewportPosition(0) + grid.columnWidth(0);
  };

  ScrollSideways(bar()->maximum());
  ASSERT_TRUE(fixedNow());
  QTest::mousePress(win, Qt::LeftButton, {}, headerAt(w0));
  QTest::mouseMove(win, headerAt(wide));
  EXPECT_EQ(grid.columnWidth(0), wide);
  EXPECT_EQ(Offset(), 0) << "fully left";
  EXPECT_EQ(borderAt(), wide);
  QTest::mouseMove(win, headerAt(wide + 20));
  EXPECT_EQ(borderAt(), wide + 20);
  QTest::mouseRelease(win, Qt::LeftButton, {}, headerAt(wide + 20));
  Settle();
  EXPECT_EQ(grid.columnWidth(0), wide + 20);
  EXPECT_TRUE(OnScreen() == Fresh());

  // Scrolled so that the border shows 120 pixels from the left edge, and
  // dragged 60 pixels left: narrow enough to be fixed.
  ScrollSideways(grid.columnWidth(0) - 120);
  ASSERT_FALSE(fixedNow());
  ASSERT_EQ(borderAt(), 120);
  QTest::mousePress(win, Qt::LeftButton, {}, headerAt(120));
  QTest::mouseMove(win, headerAt(90));
  QTest::mouseMove(win, headerAt(60));
  EXPECT_EQ(grid.columnWidth(0), wide - 40);
  ASSERT_LE(2 * grid.columnWidth(0), grid.viewport()->width());
  EXPECT_FALSE(fixedNow()) << "not while the button is down";
  EXPECT_EQ(borderAt(), 60);
  QTest::mouseRelease(win, Qt::LeftButton, {}, headerAt(60));
  Settle();
  EXPECT_TRUE(fixedNow()) << "narrow enough once let go";
  EXPECT_TRUE(OnScreen() == Fresh());
}

// Left and Right bring the new current column into view at once, clear of
// the fixed column, so that Up and Down never move the grid sideways; Left
// back to column 1 shows the grid fully left. The main window's 13 columns.
TEST_F(FixedColumnTest, LeftAndRightBringTheColumnIntoView) {
  const double widths[] = {350, 900, 1500, 2000, 2000, 1600, 1600, 1600, 3000, 3000, 3000, 1000, 5000};
  grid.SetCols(13);
  for (int c = 0; c < 13; ++c) grid.SetColWidth(c, widths[c]);
  grid.resize(500, 300);
  ScrollSideways(0);
  grid.SetRow(3);
  grid.SetCol(1);
  grid.setFocus();
  const int fixed = grid.columnWidth(0);
  const auto expectInView = [&](int col) {
    const int left = grid.columnViewportPosition(col);
    EXPECT_GE(left, fixed) << col;
    if (grid.columnWidth(col) <= grid.viewport()->width() - fixed) {
      EXPECT_LE(left + grid.columnWidth(col), grid.viewport()->width()) << col;
    } else {
      EXPECT_EQ(left, fixed) << col;
    }
  };
  for (int i = 1; i <= 11; ++i) {
    QTest::keyClick(&grid, Qt::Key_Right);
    Settle();
    EXPECT_EQ(grid.Col(), 1 + i);
    expectInView(grid.Col());
  }
  const int offset = Offset();
  EXPECT_GT(offset, 0);
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(Offset(), offset) << "Down does not move the grid sideways";
  for (int i = 1; i <= 11; ++i) {
    QTest::keyClick(&grid, Qt::Key_Left);
    Settle();
    EXPECT_EQ(grid.Col(), 12 - i);
    expectInView(grid.Col());
  }
  EXPECT_EQ(bar()->value(), 0);
  QTest::keyClick(&grid, Qt::Key_Left);
  EXPECT_EQ(grid.Col(), 0);
  EXPECT_EQ(bar()->value(), 0);
  EXPECT_TRUE(OnScreen() == Fresh());
}

// A selection dragged with the pointer moves the grid sideways only once the
// pointer leaves the cells, towards where it went.
TEST_F(FixedColumnTest, ADragMovesTheGridSidewaysOnlyOutsideIt) {
  ScrollSideways(10);
  const int offset = Offset();
  const int w = grid.viewport()->width();
  const auto rowY = [&](int row) { return grid.rowViewportPosition(row - 1) + 3; };
  const auto drag = [&](QPoint to) {
    QMouseEvent move(QEvent::MouseMove, to, grid.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
  };
  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(grid.columnWidth(0) + 30, rowY(2)));
  ASSERT_EQ(grid.Row(), 2);
  ASSERT_LT(grid.columnViewportPosition(2), w);
  ASSERT_GT(grid.columnViewportPosition(2) + grid.columnWidth(2), w) << "column 2 partly in view at the right";
  drag(QPoint(w - 2, rowY(4)));
  EXPECT_EQ(grid.RowSel(), 4);
  EXPECT_EQ(Offset(), offset) << "inside the grid";
  drag(QPoint(w + 5, rowY(5)));
  EXPECT_EQ(grid.RowSel(), 5);
  EXPECT_GT(Offset(), offset) << "past its right edge";
  const int right = Offset();
  drag(QPoint(-5, rowY(5)));
  EXPECT_LT(Offset(), right) << "past its left edge";
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(-5, rowY(5)));
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.RowSel(), 5);
}

}  // namespace
