// Access_CSV: one line of comma-separated text, split into columns by the
// program's own quoting rules, with access to single columns, the column count
// and the line rebuilt from its columns.
//
// Only the comma and the double quote mean anything; full-width "，" and "＂"
// and every other character, a line feed included, are text. The quote state
// runs over the whole line and is never reset at a comma, so an unbalanced
// quote takes the rest of the line into one column. These rules are the format
// that users' CSV files are read with; keep them.
//
// Every accessor that takes a line (`baseStr`) splits it first, but only when
// it differs from the line the object holds; without a line it works on the
// current columns.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class Access_CSV {
 public:
  Access_CSV();

  // CSV: the current line. Setting splits it; reading rebuilds it from
  // columns 1 to MaxColNo (each column through QuoteField with kind 0, joined
  // by ","), keeps the result as the current line and returns it. With no
  // columns the current line is returned as it stands.
  void SetCSV(const QString& WrkData);
  QString CSV();

  // Column ColNo (from 1); "" outside 1 to MaxColNo.
  QString Col(int32_t ColNo, const std::optional<QString>& BaseStr = std::nullopt);
  // Sets column ColNo; below 1 nothing happens, above MaxColNo the count is
  // raised first. A change forgets the current line, so handing the same line
  // in again splits it afresh.
  void SetCol(int32_t ColNo, const QString& SetString, const std::optional<QString>& BaseStr = std::nullopt);

  // The number of columns of the current line.
  int32_t MaxColNo(const std::optional<QString>& BaseStr = std::nullopt);
  // Lowering the count empties the columns above it and forgets the current
  // line; raising it brings in empty columns. A negative count counts as 0.
  void SetMaxColNo(int32_t SetColNo, const std::optional<QString>& BaseStr = std::nullopt);

  // The text form of one column in a rebuilt line: kind 1 text, kind 2
  // number, any other kind a number when the text passes the numeric test.
  // A number is written in its plain form ("007" gives "7", "1.50" gives
  // "1.5"; "" when the text is no number); a text between double quotes with
  // every quote inside doubled.
  static QString QuoteField(const QString& text, int kind);

 private:
  void TakeLine(const std::optional<QString>& BaseStr);
  void ParseLine(const QString& line);
  void EnsureRoom(int32_t col);

  // The quote that encloses a text column in a rebuilt line.
  static constexpr QChar QuoteChar = u'"';

  QString LineText;
  // Element n is column n; element 0 is unused. Grows by room for 100 columns.
  QList<QString> ColData;
  int32_t ColCount = 0;
};
