// Feeds the CSV line splitter arbitrary bytes, read as code page 932 text and
// cut into lines at LF (a CR stays in the line as text). Besides crashes and
// sanitizer reports it checks what must hold for any line: columns outside
// the count read empty, and a rebuilt line splits back into its columns (a
// number column into its plain form).
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "codepage_qt.h"
#include "csvsplit.h"
#include "numbertext.h"
#include "numeric.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

QString Expected(const QString& column) {
  if (const auto v = ReadNumber(column)) return NumberToText(*v);
  return column;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte steers the column edits; the rest is the file.
  const uint8_t steer = data[0];
  const QString text = cp932::ToQString(QByteArrayView(data + 1, static_cast<qsizetype>(size - 1)));

  Access_CSV csv;
  for (const QString& line : text.split(u'\n')) {
    const int32_t n = csv.MaxColNo(line);
    Check(n >= 0);
    QStringList cols;
    for (int32_t k = 1; k <= n; ++k) cols << csv.Col(k, line);
    Check(csv.Col(0, line).isEmpty() && csv.Col(n + 1, line).isEmpty() && csv.Col(-1).isEmpty());

    if (steer & 1) csv.SetCol(static_cast<int32_t>(steer % 7), line.left(3));
    if (steer & 2) csv.SetMaxColNo(static_cast<int32_t>(steer % 5) - 1);
    const int32_t count = csv.MaxColNo();
    QStringList now;
    for (int32_t k = 1; k <= count; ++k) now << csv.Col(k);

    const QString rebuilt = csv.CSV();
    Access_CSV again;
    if (count > 0) {
      Check(again.MaxColNo(rebuilt) == count);
      for (int32_t k = 1; k <= count; ++k) Check(again.Col(k) == Expected(now[k - 1]));
    }
  }
  return 0;
}
