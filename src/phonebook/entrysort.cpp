/*
 * Sorts stored entries by keys read once up front: the order is worked out on the keys alone, and
 * whole entries are moved only afterwards.
 */
#include "entrysort.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "numeric.h"
#include "runtime_error.h"
#include "store.h"

int CompareSortKeys(QStringView a, const std::optional<double>& na, QStringView b, const std::optional<double>& nb) {
  if (na && nb) return *na < *nb ? -1 : (*nb < *na ? 1 : 0);
  // Descending order turns this round as well, so keys that are no numbers then come before the
  // numbers.
  if (na) return -1;
  if (nb) return 1;
  const int c = a.compare(b, Qt::CaseSensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

struct SortKey {
  QString text;
  std::optional<double> number;
  int entry;
};

}  // namespace

int CompareSortKeys(QStringView a, QStringView b) { return CompareSortKeys(a, ReadNumber(a), b, ReadNumber(b)); }

void SortEntries(int count, int sortKeyCode, bool descending) {
  if (count < 0 || count > MaxCards || sortKeyCode < 1 || sortKeyCode > SlotCount * 3) {
    throw RuntimeError(ErrSubscript);
  }
  // Undoes SortKeyCode: code 8 gives slot 7 / 3 + 1 = 3 and part 7 % 3 + 1 = 2.
  const int slot = (sortKeyCode - 1) / 3 + 1;
  const int part = (sortKeyCode - 1) % 3 + 1;

  std::vector<SortKey> keys;
  keys.reserve(static_cast<std::size_t>(count));
  for (int e = 1; e <= count; ++e) {
    const QString& text = CardData(e, slot, part);
    keys.push_back({text, ReadNumber(text), e});
  }
  // Stable in both directions: descending swaps the operands rather than
  // reversing the ascending result, so equal keys keep store order.
  std::stable_sort(keys.begin(), keys.end(), [descending](const SortKey& x, const SortKey& y) {
    const int c = CompareSortKeys(x.text, x.number, y.text, y.number);
    return descending ? c > 0 : c < 0;
  });

  // All entries are moved out before one is put back, since writing in place would overwrite
  // entries whose turn comes later.
  std::vector<EntryData> moved;
  moved.reserve(keys.size());
  for (const SortKey& k : keys) moved.push_back(std::move(CardData.Entry(k.entry)));
  for (int e = 1; e <= count; ++e) CardData.Entry(e) = std::move(moved[static_cast<std::size_t>(e - 1)]);
}
