// Feeds the CSV import arbitrary bytes as the file: the lines, the column
// table, and the entries built from it with a mapping and a line range that
// the first bytes choose. Besides crashes and sanitizer reports it checks
// what must hold for any file: no line keeps a line end, the table is at most
// 20 columns wide, the import never writes past the store's last entry, and
// every imported entry carries a group number from 0 to 9.
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "csvimport.h"
#include "numeric.h"
#include "store.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Four steering bytes: where the import starts in the store, the first and
  // the last line, and the mapping's seed; the rest is the file.
  if (size < 4) return 0;
  const uint8_t where = data[0], first = data[1], last = data[2], seed = data[3];
  const QByteArrayView file(data + 4, static_cast<qsizetype>(size - 4));

  const QStringList lines = SplitTextLines(file);
  for (const QString& line : lines) Check(!line.contains(u'\r') && !line.contains(u'\n'));

  const CsvImportTable table(lines);
  Check(table.LineCount() == lines.size());
  Check(table.MaxCols() >= 0 && table.MaxCols() <= CsvImportTable::MaxColumns);
  Check(table.Cell(1, table.MaxCols() + 1).isEmpty() && table.Cell(table.LineCount() + 1, 1).isEmpty());

  // Every box gets an item from the seed, some none at all.
  std::vector<int> boxes;
  for (int i = 0; i < table.MaxCols(); ++i) boxes.push_back((seed + i * 7) % 14 - 1);
  const CsvFieldColumns fieldCol = MapCsvFields(boxes);
  for (int f = 1; f <= CsvFieldCount; ++f) Check(fieldCol[f] >= 0 && fieldCol[f] <= table.MaxCols());

  // Near the end of the store half of the time, so the limit is met.
  const int nextIndex = (where & 1) ? MaxCards - (where >> 1) % 8 + 1 : 1 + (where >> 1) % 8;
  const int firstLine = first % 16, lastLine = last % 16;
  const CsvImportOutcome out =
      ImportCsvLines(table, firstLine, lastLine, fieldCol, nextIndex, (seed & 1) ? u"601SH" : u"SH53");
  const int chosen = std::max(0, lastLine - firstLine + 1);
  Check(out.written + out.leftOut == chosen);
  Check(nextIndex + out.written - 1 <= MaxCards);

  for (int k = 0; k < out.written; ++k) {
    EntryData& e = CardData.Entry(nextIndex + k);
    Check(e(SlotName, PartName) == u"N");
    const auto g = ReadNumber(e(SlotGroupNo, PartValue));
    Check(g && *g >= 0 && *g <= 9 && std::floor(*g) == *g);
    Check(IsNumeric(e(SlotMemoryNo, PartValue)));
    e.Clear();
  }
  return 0;
}
