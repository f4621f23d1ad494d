// Whole-entry changes of the record store behind the list commands: deleting
// a block of entries, swapping neighbours, and renumbering memory numbers.
#pragma once

#include <QString>
#include <QStringView>

// Clears entries first..last and closes the gap: every entry from last + 1 up
// to position `gridRows` (the grid's row count, so one past the last entry;
// never past MaxCards) moves up by the block's length, and the positions it
// leaves are cleared. All slots and parts move together.
void DeleteEntries(int first, int last, int gridRows);

// Exchanges two entries, all slots and parts.
void SwapEntries(int a, int b);

// An entry is marked (kept out of renumbering) when its renumber mark is "*".
bool IsRenumberMarked(int entry);

// Whether `start` can begin a renumbering: a number that can still be counted
// up one by one (its size below 1E+15).
bool IsRenumberStart(QStringView start);

// Gives every entry from entry 1 up to the first without a memory number a
// new memory number, counting up from `start`. Marked entries and entries
// whose number, rounded down, is 9999 keep theirs; a number that a marked
// entry holds (as text, anywhere in the store) is passed over. The first
// number is `start` as given; the following ones are written as plain
// decimal numbers. `start` must pass IsRenumberStart.
void RenumberMemoryNumbers(const QString& start);
