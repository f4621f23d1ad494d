// Scrolling the main window's grid sideways a pixel at a time (a scroll bar
// dragged slowly, a touchpad): 1000 rows, 13 columns, 800 x 600 pixels, shown
// on the offscreen platform so that a step paints what it leaves dirty, as on
// a screen. Each step is measured against a full repaint of the same grid,
// and against Qt's own table widget taking the same step on the same texts
// (the least a step costs: the scroll bar it moves and the sliver it uncovers).
// "painted_px" is the area, in pixels, that one step or repaint painted.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <utility>

#include "flexgrid.h"

namespace {

constexpr int kRows = 1000;
constexpr int kCols = 13;
constexpr int kWidthPixels = 800;
constexpr int kHeightPixels = 600;
// The main window's default column widths, in twips.
constexpr double kColTwips[kCols] = {350, 900, 1500, 2000, 2000, 1600, 1600, 1600, 3000, 3000, 3000, 1000, 5000};
constexpr int kTwipsPerPixel = 15;

QString CellText(int row, int col) {
  switch (col) {
    case 0: return row % 3 == 0 ? u"*"_qs : QString();
    case 1: return QString::number(row % 20);
    case 2: return u"山田 太郎 %1"_qs.arg(row);
    case 3: return u"ﾔﾏﾀﾞ ﾀﾛｳ"_qs;
    default: return u"090-%1-%2"_qs.arg(1000 + row).arg(col * 111);
  }
}

// Adds up the area of every paint event its widgets receive.
class PaintedArea : public QObject {
 public:
  explicit PaintedArea(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) w->installEventFilter(this);
  }
  long long TakeTotal() { return std::exchange(total_, 0); }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) {
        total_ += static_cast<long long>(r.width()) * r.height();
      }
    }
    return false;
  }

 private:
  long long total_ = 0;
};

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The view scrolled to the middle, shown and drawn once.
void Show(QAbstractScrollArea& view) {
  view.resize(kWidthPixels, kHeightPixels);
  view.show();
  Settle();
  QScrollBar* bar = view.horizontalScrollBar();
  bar->setValue(bar->maximum() / 2);
  Settle();
}

// One pixel right, then one back, and so on: every step paints what it left dirty.
void Steps(benchmark::State& state, QAbstractScrollArea& view, QWidget* header) {
  PaintedArea painted({view.viewport(), header});
  QScrollBar* bar = view.horizontalScrollBar();
  const int middle = bar->value();
  long long steps = 0;
  for (auto _ : state) {
    bar->setValue(bar->value() == middle ? middle + 1 : middle);
    QCoreApplication::processEvents();
    ++steps;
  }
  state.counters["painted_px"] = static_cast<double>(painted.TakeTotal()) / static_cast<double>(steps);
}

class Grid {
 public:
  Grid() {
    grid.SetCols(kCols);
    grid.SetRows(kRows + 1);
    grid.SetRedraw(false);
    for (int c = 0; c < kCols; ++c) {
      grid.SetColWidth(c, kColTwips[c]);
      grid.SetTextMatrix(0, c, u"列%1"_qs.arg(c));
    }
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 0; c < kCols; ++c) grid.SetTextMatrix(r, c, CellText(r, c));
    }
    grid.SetRedraw(true);
    grid.SetSelectionLook();
    grid.SetRow(3);
    Show(grid);
  }
  FlexGrid grid;
};

void BM_FlexGridSidewaysStep(benchmark::State& state) {
  Grid g;
  Steps(state, g.grid, g.grid.horizontalHeader()->viewport());
}
BENCHMARK(BM_FlexGridSidewaysStep)->Unit(benchmark::kMillisecond);

// The same grid drawn again wholly: its cells and header (what every step drew
// before a step drew only what it moved), or everything it shows, its scroll
// bars too, as a step also draws the scroll bar it moves.
void BM_FlexGridFullRepaint(benchmark::State& state) {
  Grid g;
  QWidget* header = g.grid.horizontalHeader()->viewport();
  PaintedArea painted({g.grid.viewport(), header});
  QList<QWidget*> redrawn = {g.grid.viewport(), header};
  if (state.range(0) == 1) {
    redrawn = g.grid.findChildren<QWidget*>();
    redrawn << &g.grid;
  }
  long long repaints = 0;
  for (auto _ : state) {
    for (QWidget* w : redrawn) w->update();
    QCoreApplication::processEvents();
    ++repaints;
  }
  state.counters["painted_px"] = static_cast<double>(painted.TakeTotal()) / static_cast<double>(repaints);
  state.SetLabel(state.range(0) == 1 ? "everything" : "cells and header");
}
BENCHMARK(BM_FlexGridFullRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_QtTableWidgetSidewaysStep(benchmark::State& state) {
  QTableWidget table(kRows, kCols);
  table.verticalHeader()->hide();
  table.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  for (int c = 0; c < kCols; ++c) {
    table.setColumnWidth(c, static_cast<int>(kColTwips[c]) / kTwipsPerPixel);
    table.setHorizontalHeaderItem(c, new QTableWidgetItem(u"列%1"_qs.arg(c)));
  }
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) table.setItem(r, c, new QTableWidgetItem(CellText(r + 1, c)));
  }
  Show(table);
  Steps(state, table, table.horizontalHeader()->viewport());
}
BENCHMARK(BM_QtTableWidgetSidewaysStep)->Unit(benchmark::kMillisecond);

}  // namespace
