/*
 * Splits a line of comma-separated text into columns in one pass, and joins the columns back into
 * a line. Accessors given a line reach ParseLine through TakeLine, and it does nothing while the
 * text equals LineText, so reading column after column of one line splits it once. ColData never
 * shrinks, and its elements above ColCount are kept empty.
 */
#include "csvsplit.h"

#include "numbertext.h"
#include "numeric.h"

namespace {
constexpr int32_t kRoomStep = 100;
constexpr QChar kComma = u',';
constexpr QChar kQuote = u'"';
}  // namespace

Access_CSV::Access_CSV() { ColData.resize(kRoomStep + 1); }

void Access_CSV::EnsureRoom(int32_t col) {
  // Element 0 counts in the size, so 101 elements end at column 100. For column 201 the steps are
  // 100 / 100 + 1 = 2, which gives 301 elements.
  if (col < ColData.size()) return;
  // Room for 100 more columns at a time, as many times as `col` needs.
  const qsizetype steps = (col - ColData.size()) / kRoomStep + 1;
  ColData.resize(ColData.size() + steps * kRoomStep);
}

void Access_CSV::TakeLine(const std::optional<QString>& BaseStr) {
  if (BaseStr) ParseLine(*BaseStr);
}

void Access_CSV::ParseLine(const QString& line) {
  if (line == LineText) return;
  LineText = line;

  const int32_t oldCount = ColCount;
  bool outside = true;  // not inside a quoted stretch
  int32_t col = 1;
  qsizetype start = 1;  // 1-based position where the unquoted text began; 0 for none
  bool collecting = false;
  QString field;

  // The column ends before position `end` (1-based).
  auto store = [&](qsizetype end) {
    QString value;
    if (collecting) {
      value = field;
      // A closing quote is collected like other text and goes here if it ends the column: "a""b"
      // is collected as a"b" and stored as a"b.
      if (value.endsWith(kQuote)) value.chop(1);
    } else if (start != 0) {
      value = line.mid(start - 1, end - start);
    }
    EnsureRoom(col);
    ColData[col] = value;
  };

  const qsizetype n = line.size();
  for (qsizetype i = 1; i <= n; ++i) {
    const QChar c = line[i - 1];
    if (c == kQuote) outside = !outside;
    if (c == kComma && outside) {
      store(i);
      ++col;
      EnsureRoom(col);
      field.clear();
      start = 0;
      collecting = false;
    }
    if (start == 0) start = i;
    const bool opensQuote = c == kQuote && !outside;
    const bool separates = c == kComma && outside;
    if (opensQuote || separates) {
      if (collecting) {
        // the quote that opens a stretch is dropped
      } else if (start == i && c == kComma) {
        // The comma that ended the last column is still the current character; with start back at
        // 0 the new column begins at the character after it.
        start = 0;
      } else {
        collecting = true;
        // Text before the quote is kept: ab"c" starts the field with ab and ends as abc.
        field = line.mid(start - 1, i - start);
      }
    } else if (collecting) {
      field += c;
    }
  }
  store(n + 1);
  ColCount = col;
  // Columns left from a longer line must go, as SetMaxColNo raises the count without emptying
  // anything.
  for (int32_t k = ColCount + 1; k <= oldCount; ++k) ColData[k].clear();
}

void Access_CSV::SetCSV(const QString& WrkData) { ParseLine(WrkData); }

QString Access_CSV::CSV() {
  if (ColCount == 0) return LineText;
  QString out;
  for (int32_t k = 1; k <= ColCount; ++k) {
    if (k > 1) out += kComma;
    out += QuoteField(ColData[k], 0);
  }
  LineText = out;
  return out;
}

QString Access_CSV::Col(int32_t ColNo, const std::optional<QString>& BaseStr) {
  TakeLine(BaseStr);
  if (ColNo < 1 || ColNo > ColCount) return {};
  return ColData[ColNo];
}

void Access_CSV::SetCol(int32_t ColNo, const QString& SetString, const std::optional<QString>& BaseStr) {
  TakeLine(BaseStr);
  if (ColNo < 1) return;
  if (ColNo > ColCount) {
    SetMaxColNo(ColNo);
  } else if (ColData[ColNo] == SetString) {
    return;
  }
  ColData[ColNo] = SetString;
  LineText.clear();
}

int32_t Access_CSV::MaxColNo(const std::optional<QString>& BaseStr) {
  TakeLine(BaseStr);
  return ColCount;
}

void Access_CSV::SetMaxColNo(int32_t SetColNo, const std::optional<QString>& BaseStr) {
  TakeLine(BaseStr);
  if (SetColNo < 0) SetColNo = 0;
  if (ColCount > SetColNo) {
    for (int32_t k = SetColNo + 1; k <= ColCount; ++k) ColData[k].clear();
    LineText.clear();
  } else {
    EnsureRoom(SetColNo);
  }
  ColCount = SetColNo;
}

QString Access_CSV::QuoteField(const QString& text, int kind) {
  const bool asNumber = kind == 2 || (kind != 1 && IsNumeric(text));
  if (asNumber) {
    const auto v = ReadNumber(text);
    return v ? NumberToText(*v) : QString();
  }
  QString doubled = text;
  // ParseLine undoes the doubling: the first quote of a pair closes the stretch and is collected,
  // the second reopens it and is dropped.
  doubled.replace(QuoteChar, QString(2, QuoteChar));
  return QuoteChar + doubled + QuoteChar;
}
