// Sorting the whole store of 1000 entries by a column, as the sort commands
// do, against Qt's own sort of a table model's rows doing the same work:
// the same keys, read once per sort, ordered by the same rule, and the
// entries put in the resulting order.
#include <benchmark/benchmark.h>

#include <QStandardItemModel>
#include <optional>
#include <random>
#include <vector>

#include "entrysort.h"
#include "numeric.h"
#include "store.h"

namespace {

// A full store: every entry with a name, reading, phones, mails, options and
// personal data; the memory numbers, names and phones in random order, the
// groups with many equal keys.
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

std::vector<EntryData> Snapshot() {
  std::vector<EntryData> out;
  out.reserve(MaxCards);
  for (int e = 1; e <= MaxCards; ++e) out.push_back(CardData.Entry(e));
  return out;
}

bool StoreIs(const std::vector<EntryData>& expected) {
  for (int e = 1; e <= MaxCards; ++e) {
    for (int s = 1; s <= SlotCount; ++s) {
      for (int p : {PartName, PartParams, PartValue}) {
        if (CardData(e, s, p) != expected[static_cast<std::size_t>(e - 1)](s, p)) return false;
      }
    }
  }
  return true;
}

// A row of the peer's model: one entry's key, its number read once, and the
// entry it belongs to. Qt's row sort asks the items for their order.
class KeyItem final : public QStandardItem {
 public:
  void Set(int entry, const QString& text) {
    entry_ = entry;
    text_ = text;
    number_ = ReadNumber(text);
  }
  int Entry() const { return entry_; }
  bool operator<(const QStandardItem& other) const override {
    const auto& o = static_cast<const KeyItem&>(other);
    return CompareSortKeys(text_, number_, o.text_, o.number_) < 0;
  }

 private:
  int entry_ = 0;
  QString text_;
  std::optional<double> number_;
};

// The peer's model, made once: the rows are labelled afresh by every sort.
class PeerSort {
 public:
  PeerSort() : model_(MaxCards, 1) {
    for (int r = 0; r < MaxCards; ++r) model_.setItem(r, 0, new KeyItem);
  }

  // Sorts entries 1..MaxCards by the slot's value, ascending.
  void Run(int slot) {
    for (int r = 0; r < MaxCards; ++r) Item(r)->Set(r + 1, CardData(r + 1, slot, PartValue));
    model_.sort(0, Qt::AscendingOrder);
    std::vector<EntryData> moved;
    moved.reserve(MaxCards);
    for (int r = 0; r < MaxCards; ++r) moved.push_back(std::move(CardData.Entry(Item(r)->Entry())));
    for (int e = 1; e <= MaxCards; ++e) CardData.Entry(e) = std::move(moved[static_cast<std::size_t>(e - 1)]);
  }

 private:
  KeyItem* Item(int row) const { return static_cast<KeyItem*>(model_.item(row, 0)); }

  QStandardItemModel model_;
};

void Ours(int slot) { SortEntries(MaxCards, SortKeyCode(slot, PartValue), false); }

// Both sorts are stable and use the same rule, so they must agree entry for
// entry; a benchmark of two different orders would compare nothing.
bool SameOrder(const std::vector<EntryData>& store, int slot, PeerSort& peer) {
  Restore(store);
  Ours(slot);
  const std::vector<EntryData> ours = Snapshot();
  Restore(store);
  peer.Run(slot);
  return StoreIs(ours);
}

void BM_SortEntries(benchmark::State& state, int slot) {
  const std::vector<EntryData> store = MakeStore();
  for (auto _ : state) {
    state.PauseTiming();
    Restore(store);
    state.ResumeTiming();
    Ours(slot);
    benchmark::DoNotOptimize(CardData(1, slot, PartValue));
  }
}

void BM_TableModelSort(benchmark::State& state, int slot) {
  const std::vector<EntryData> store = MakeStore();
  PeerSort peer;
  if (!SameOrder(store, slot, peer)) {
    state.SkipWithError("the peer's order differs from ours");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Restore(store);
    state.ResumeTiming();
    peer.Run(slot);
    benchmark::DoNotOptimize(CardData(1, slot, PartValue));
  }
}

BENCHMARK_CAPTURE(BM_SortEntries, memory_number, static_cast<int>(SlotMemoryNo))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortEntries, name, static_cast<int>(SlotName))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortEntries, phone_mixed, static_cast<int>(SlotTel1))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortEntries, group, static_cast<int>(SlotGroupNo))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TableModelSort, memory_number, static_cast<int>(SlotMemoryNo))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TableModelSort, name, static_cast<int>(SlotName))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TableModelSort, phone_mixed, static_cast<int>(SlotTel1))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TableModelSort, group, static_cast<int>(SlotGroupNo))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
