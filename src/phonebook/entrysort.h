// Sorting the entries of the record store by one part of one slot.
#pragma once

#include <QStringView>
#include <optional>

// The sort key code of a slot's part: (slot - 1) * 3 + part, 1 to 300.
constexpr int SortKeyCode(int slot, int part) { return (slot - 1) * 3 + part; }

// The order of two sort keys: negative, zero or positive. Two keys that both
// read as numbers compare by value; two that do not compare as texts, code
// unit by code unit, case-sensitive. A key that reads as a number comes
// before one that does not (the empty key among them), which keeps the order
// total when a column mixes both kinds.
int CompareSortKeys(QStringView a, QStringView b);
// The same order for keys whose numbers were read already with ReadNumber:
// each key is read once per sort, not once per comparison.
int CompareSortKeys(QStringView a, const std::optional<double>& na, QStringView b, const std::optional<double>& nb);

// Reorders entries 1..count as whole entries by the part named by the sort
// key code, ascending or descending. Entries with equal keys keep their order
// in either direction; entries after `count` are not touched.
void SortEntries(int count, int sortKeyCode, bool descending);
