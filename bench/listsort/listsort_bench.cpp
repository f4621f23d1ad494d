// Sorting the whole store of 1000 entries by a column, as the sort commands
// do, against Qt's own sort of a table model's rows.
#include <benchmark/benchmark.h>

#include <QStandardItemModel>
#include <random>
#include <vector>

#include "entrysort.h"
#include "store.h"

namespace {

// A full store: every entry with a name, reading, phones, mails, options and
// personal data; the memory numbers, names and phones in random order.
std::vector<EntryData> MakeStore() {
  std::mt19937 rng(1);
  std::vector<EntryData> store(MaxCards);
  for (int i = 0; i < MaxCards; ++i) {
    EntryData& e = store[static_cast<std::size_t>(i)];
    const QString n = QString::number(rng() % 100000);
    e(SlotName, PartName) = u"N"_qs;
    e(SlotName, PartParams) = u"CHARSET=SHIFT_JIS"_qs;
    e(SlotName, PartValue) = u"山田太郎"_qs + n;
    e(SlotKana, PartValue) = u"ﾔﾏﾀﾞﾀﾛｳ"_qs + n;
    e(SlotMemoryNo, PartValue) = QString::number(rng() % 1000);
    e(SlotTel1, PartValue) = (rng() % 2 ? u"090-"_qs : u"090"_qs) + QString::number(10000000 + rng() % 89999999);
    e(SlotMail1, PartValue) = u"user"_qs + n + u"@example.jp"_qs;
    e(SlotClass, PartValue) = rng() % 4 ? u"PUBLIC"_qs : u"PRIVATE"_qs;
    e(SlotGroupNo, PartValue) = QString::number(rng() % 10);
    for (int s : OptionSlots) e(s, PartValue) = u"OFF;0;0"_qs;
    e(SlotPersonal, PartValue) = u"誕生日 1月"_qs + n;
  }
  return store;
}

void Restore(const std::vector<EntryData>& store) {
  for (int e = 1; e <= MaxCards; ++e) CardData.Entry(e) = store[static_cast<std::size_t>(e - 1)];
}

void BM_SortEntries(benchmark::State& state, int slot) {
  const std::vector<EntryData> store = MakeStore();
  for (auto _ : state) {
    state.PauseTiming();
    Restore(store);
    state.ResumeTiming();
    SortEntries(MaxCards, SortKeyCode(slot, PartValue), false);
    benchmark::DoNotOptimize(CardData(1, slot, PartValue));
  }
}

// The peer: Qt's own row sort. A table model gets each entry's key and
// position, sorts its rows by the key, and the entries are put in its order.
void BM_TableModelSort(benchmark::State& state, int slot) {
  const std::vector<EntryData> store = MakeStore();
  for (auto _ : state) {
    state.PauseTiming();
    Restore(store);
    state.ResumeTiming();
    QStandardItemModel model(MaxCards, 2);
    for (int e = 1; e <= MaxCards; ++e) {
      model.setItem(e - 1, 0, new QStandardItem(CardData(e, slot, PartValue)));
      model.setItem(e - 1, 1, new QStandardItem(QString::number(e)));
    }
    model.sort(0, Qt::AscendingOrder);
    std::vector<EntryData> sorted;
    sorted.reserve(MaxCards);
    for (int r = 0; r < MaxCards; ++r) sorted.push_back(std::move(CardData.Entry(model.item(r, 1)->text().toInt())));
    for (int e = 1; e <= MaxCards; ++e) CardData.Entry(e) = std::move(sorted[static_cast<std::size_t>(e - 1)]);
    benchmark::DoNotOptimize(CardData(1, slot, PartValue));
  }
}

BENCHMARK_CAPTURE(BM_SortEntries, memory_number, static_cast<int>(SlotMemoryNo))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortEntries, name, static_cast<int>(SlotName))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortEntries, phone_mixed, static_cast<int>(SlotTel1))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TableModelSort, memory_number, static_cast<int>(SlotMemoryNo))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TableModelSort, name, static_cast<int>(SlotName))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
