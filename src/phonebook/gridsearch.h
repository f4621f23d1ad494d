// The search over the texts the main grid shows: which columns a search of
// one column tests, and when a cell matches the query.
#pragma once

#include <QString>
#include <functional>
#include <vector>

enum class MatchMode { Partial, Exact };

// The columns a search of `column` tests: the three phone numbers (5 to 7)
// together, the three mail addresses (8 to 10) together, any other column of
// 0 to 12 alone; none for a column outside 0 to 12.
std::vector<int> SearchColumns(int column);

// Whether a cell matches: both texts upper-cased, then the cell contains the
// query (partial) or equals it (exact). Nothing but letter case is folded.
bool CellMatches(const QString& cell, const QString& query, MatchMode mode);

// The rows 1 .. rows - 1 (row 0 is the header) that have a matching cell in
// the columns of `column`, in ascending order. `cellText(row, column)` gives
// a cell's text. An empty query matches nothing.
std::vector<int> FindGridRows(int rows, int column, const QString& query, MatchMode mode,
                              const std::function<QString(int, int)>& cellText);
