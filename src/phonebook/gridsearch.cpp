/*
 * Widens the searched column to its group and upper-cases the query once, then tests each data row
 * cell by cell through the caller's cellText.
 */
#include "gridsearch.h"

std::vector<int> SearchColumns(int column) {
  if (column >= 5 && column <= 7) return {5, 6, 7};
  if (column >= 8 && column <= 10) return {8, 9, 10};
  if (column >= 0 && column <= 12) return {column};
  return {};
}

namespace {
bool UpperMatches(const QString& cell, const QString& upperQuery, MatchMode mode) {
  const QString upperCell = cell.toUpper();
  return mode == MatchMode::Exact ? upperCell == upperQuery : upperCell.contains(upperQuery);
}
}  // namespace

bool CellMatches(const QString& cell, const QString& query, MatchMode mode) {
  return UpperMatches(cell, query.toUpper(), mode);
}

std::vector<int> FindGridRows(int rows, int column, const QString& query, MatchMode mode,
                              const std::function<QString(int, int)>& cellText) {
  std::vector<int> hits;
  if (query.isEmpty()) return hits;
  const QString upperQuery = query.toUpper();
  const std::vector<int> columns = SearchColumns(column);
  for (int r = 1; r < rows; ++r) {
    for (int c : columns) {
      if (UpperMatches(cellText(r, c), upperQuery, mode)) {
        hits.push_back(r);
        // One matching cell settles the row. Without leaving here, a row whose columns 5 and 6
        // both match would be listed twice.
        break;
      }
    }
  }
  return hits;
}
