#include "listops.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>

#include "numbertext.h"
#include "numeric.h"
#include "runtime_error.h"
#include "store.h"

void DeleteEntries(int first, int last, int gridRows) {
  if (first < 1 || last < first || last > MaxCards) throw RuntimeError(ErrSubscript);
  const int count = last - first + 1;
  for (int e = first; e <= last; ++e) CardData.Entry(e).Clear();
  const int end = std::min(gridRows, MaxCards);
  for (int e = last + 1; e <= end; ++e) {
    CardData.Entry(e - count) = std::move(CardData.Entry(e));
    CardData.Entry(e).Clear();
  }
}

void SwapEntries(int a, int b) { std::swap(CardData.Entry(a), CardData.Entry(b)); }

bool IsRenumberMarked(int entry) { return CardData(entry, SlotRenumberMark, PartValue) == u"*"; }

namespace {
// Beyond this, adding one is lost in the rounding of a double, and the
// numbers would be written in exponent form.
constexpr double kLargestStart = 1e15;
}  // namespace

bool IsRenumberStart(QStringView start) {
  const auto v = ReadNumber(start);
  return v && std::fabs(*v) < kLargestStart;
}

void RenumberMemoryNumbers(const QString& start) {
  const auto startValue = ReadNumber(start);
  if (!startValue || std::fabs(*startValue) >= kLargestStart) throw RuntimeError(ErrTypeMismatch);

  QSet<QString> kept;
  for (int e = 1; e <= MaxCards; ++e) {
    if (IsRenumberMarked(e)) kept.insert(CardData(e, SlotMemoryNo, PartValue));
  }

  QString candidate = start;
  double value = *startValue;
  const auto advance = [&] {
    value += 1;
    candidate = NumberToText(value);
  };

  for (int e = 1; e <= MaxCards; ++e) {
    QString& number = CardData(e, SlotMemoryNo, PartValue);
    if (number.isEmpty()) break;
    // A number that is not a number at all is not 9999: it is renumbered.
    const auto n = ReadNumber(number);
    if (n && std::floor(*n) == 9999) continue;
    if (IsRenumberMarked(e)) continue;
    while (kept.contains(candidate)) advance();
    number = candidate;
    advance();
  }
}
