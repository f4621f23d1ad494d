// Painting a grid whose name column holds a value of megabytes (a damaged or
// hand-made phonebook): the main window's grid, which lays out only the
// start of a long value, against Qt's own table widget painting the same
// text in a column as wide. Short names paint the same grid as the floor.
#include <benchmark/benchmark.h>

#include <QTableWidget>

#include "flexgrid.h"

namespace {

constexpr int kWidthPixels = 1000;
constexpr int kHeightPixels = 600;
constexpr double kNameColumnTwips = 60000;  // as wide as the column can be
constexpr int kTwipsPerPixel = 15;

// A name of `chars` characters, "名" over and over, then "末尾".
QString Name(qsizetype chars) { return QString(chars - 2, u'名') + u"末尾"_qs; }

// 2 characters or 2 million (4 MB in the phonebook's code page).
qsizetype NameChars(const benchmark::State& state) { return state.range(0) == 0 ? 2 : (4 << 20) / 2; }
void Label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "short name" : "4 MB name"); }

void BM_FlexGridPaint(benchmark::State& state) {
  FlexGrid grid;
  grid.SetCols(4);
  grid.SetRows(3);
  grid.SetColWidth(3, kNameColumnTwips);
  grid.SetTextMatrix(1, 3, u"短い"_qs);
  grid.SetTextMatrix(2, 3, Name(NameChars(state)));
  grid.resize(kWidthPixels, kHeightPixels);
  for (auto _ : state) benchmark::DoNotOptimize(grid.grab());
  Label(state);
}
BENCHMARK(BM_FlexGridPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_QtTableWidgetPaint(benchmark::State& state) {
  QTableWidget table(2, 4);
  table.setColumnWidth(3, static_cast<int>(kNameColumnTwips) / kTwipsPerPixel);
  table.setItem(0, 3, new QTableWidgetItem(u"短い"_qs));
  table.setItem(1, 3, new QTableWidgetItem(Name(NameChars(state))));
  table.resize(kWidthPixels, kHeightPixels);
  for (auto _ : state) benchmark::DoNotOptimize(table.grab());
  Label(state);
}
BENCHMARK(BM_QtTableWidgetPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
