// The CSV import without its window: the file read into lines and split into
// a table of columns, the column mapping chosen in the mapping boxes, and the
// entries built from it into the record store.
//
// The window (frmInCsv) shows the table, lets the user choose the lines and
// the mapping, and keeps the main grid in step; everything it decides about
// the data is here, so it is tested and fuzzed without a window.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <vector>

#include "store.h"

// ---- Reading ----------------------------------------------------------------

// The text lines of a file in code page 932. A line ends at a CR, at a CR LF
// or at a lone LF; the end of the file ends a last line that has no line end.
// Bytes that are not code page 932 are decoded as the substitute character.
QStringList SplitTextLines(QByteArrayView bytes);

// The lines of a file, columns 1 to MaxCols of each as the CSV line splitter
// gives them. MaxCols is the column count of the widest line, at most 20:
// columns beyond the 20th are never shown, mapped or imported.
class CsvImportTable {
 public:
  static constexpr int MaxColumns = 20;

  CsvImportTable() = default;
  explicit CsvImportTable(const QStringList& lines);

  // Lines are numbered from 1.
  int LineCount() const { return static_cast<int>(rows_.size()); }
  int MaxCols() const { return maxCols_; }
  // Column `col` of line `line`; "" for a line or column that is not there
  // (a column beyond the line's own count included).
  QString Cell(int line, int col) const;

 private:
  std::vector<QStringList> rows_;
  int maxCols_ = 0;
};

// Reads the file at `path` into a table. Raises RuntimeError when the file
// cannot be opened or read.
CsvImportTable ReadCsvImportFile(const QString& path);

// ---- The mapping ------------------------------------------------------------

// The fields a column can be mapped to; the number is the item's position in
// a mapping box.
enum CsvField : int {
  CsvFieldNone = 0,
  CsvFieldMemoryNo = 1,
  CsvFieldGroupNo = 2,
  CsvFieldName = 3,
  CsvFieldKana = 4,
  CsvFieldTel1 = 5,
  CsvFieldTel2 = 6,
  CsvFieldTel3 = 7,
  CsvFieldMail1 = 8,
  CsvFieldMail2 = 9,
  CsvFieldMail3 = 10,
  CsvFieldPersonal = 11,
};
inline constexpr int CsvFieldCount = 11;

// The twelve items of every mapping box, item 0 the empty one.
QStringList CsvFieldItems();

// For each field 1 to 11, the column it takes its value from; 0: not mapped.
// Element 0 is unused.
using CsvFieldColumns = std::array<int, CsvFieldCount + 1>;

// The mapping from the boxes' choices: boxItems[i - 1] is the item chosen in
// box i (-1: none). Boxes are read in order, so a later box wins over an
// earlier one that names the same field; item 0, no choice and anything
// outside 1 to 11 map nothing.
CsvFieldColumns MapCsvFields(const std::vector<int>& boxItems);

// ---- Building entries -------------------------------------------------------

// The group number an imported entry keeps: the column's text as it stands
// when it is a whole number from 0 to 9 (" 3" and "3.0" included), else "0",
// since the grid names only groups 0 to 9 and the writers take no other.
QString ImportedGroupNo(const QString& text);
// The memory number an imported entry keeps: the text as it stands when it
// passes the numeric test, else "0".
QString ImportedMemoryNo(const QString& text);

// Writes `entry` as a new imported entry from line `line` of the table.
void FillImportedEntry(EntryData& entry, const CsvImportTable& table, int line, const CsvFieldColumns& fieldCol,
                       QStringView modelCode);

// Whether an import starts a new list: the store is empty (entry 1 has no
// memory number) and the grid shows only the blank row of an empty list.
bool CsvImportStartsNewList(int gridRows);

struct CsvImportOutcome {
  int written = 0;  // entries written, from the first index on
  int leftOut = 0;  // chosen lines that did not fit into the store
};

// Writes one entry per line from `firstLine` to `lastLine` into CardData,
// from entry `nextIndex` on, and stops at the store's last entry: the lines
// that fit are written, the others counted in `leftOut`. A range whose first
// line lies after its last writes nothing.
CsvImportOutcome ImportCsvLines(const CsvImportTable& table, int firstLine, int lastLine,
                                const CsvFieldColumns& fieldCol, int nextIndex, QStringView modelCode);
