#include "csvimport.h"

#include <QFile>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "codepage_qt.h"
#include "csvsplit.h"
#include "entrytemplate.h"
#include "models.h"
#include "nativepath.h"
#include "numeric.h"
#include "runtime_error.h"

// ---- Reading ----------------------------------------------------------------

QStringList SplitTextLines(QByteArrayView bytes) {
  // CR and LF never occur inside a double-byte character of code page 932,
  // so the lines are cut on the raw bytes and each is decoded on its own.
  QStringList lines;
  const qsizetype n = bytes.size();
  qsizetype start = 0;
  qsizetype i = 0;
  while (i < n) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines << cp932::ToQString(bytes.sliced(start, i - start));
      ++i;
      if (c == '\r' && i < n && bytes[i] == '\n') ++i;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < n) lines << cp932::ToQString(bytes.sliced(start));
  return lines;
}

CsvImportTable::CsvImportTable(const QStringList& lines) {
  // One splitter for the whole file, as the columns of an empty line depend
  // on the line before it (a first empty line has none, a later one has one).
  Access_CSV splitter;
  rows_.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString& line : lines) {
    const int32_t count = splitter.MaxColNo(line);
    const int32_t kept = std::min<int32_t>(count, MaxColumns);
    QStringList row;
    row.reserve(kept);
    for (int32_t c = 1; c <= kept; ++c) row << splitter.Col(c, line);
    maxCols_ = std::max(maxCols_, static_cast<int>(kept));
    rows_.push_back(std::move(row));
  }
}

QString CsvImportTable::Cell(int line, int col) const {
  if (line < 1 || line > LineCount() || col < 1 || col > maxCols_) return {};
  const QStringList& row = rows_[static_cast<std::size_t>(line - 1)];
  return col <= row.size() ? row[col - 1] : QString();
}

CsvImportTable ReadCsvImportFile(const QString& path) {
  // Opened by the name's own bytes, which Qt's file classes would not keep,
  // and then asked what it is: a pipe put at the name (the file was looked at
  // before) would wait for a writer in a plain open, and a pipe, a device or
  // a folder is no file to import.
  const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    throw RuntimeError(err == EACCES || err == EPERM ? ErrPermissionDenied : ErrFileNotFound);
  }
  struct stat st {};
  const int status = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 ||
      ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    ::close(fd);
    throw RuntimeError(ErrFileNotFound);
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw RuntimeError(ErrPathFileAccess, file.errorString());
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw RuntimeError(ErrPathFileAccess, file.errorString());
  return CsvImportTable(SplitTextLines(bytes));
}

// ---- The mapping ------------------------------------------------------------

QStringList CsvFieldItems() {
  return {u""_qs,          u"ﾒﾓﾘNo."_qs,  u"ｸﾞﾙｰﾌﾟNo."_qs, u"名前"_qs,    u"ﾅﾏｴ"_qs,
          u"電話番号1"_qs, u"電話番号2"_qs, u"電話番号3"_qs, u"E-mail1"_qs, u"E-mail2"_qs,
          u"E-mail3"_qs,   u"ﾊﾟｰｿﾅﾙﾃﾞｰﾀ"_qs};
}

CsvFieldColumns MapCsvFields(const std::vector<int>& boxItems) {
  CsvFieldColumns fieldCol{};
  for (std::size_t i = 0; i < boxItems.size(); ++i) {
    const int k = boxItems[i];
    if (k >= 1 && k <= CsvFieldCount) fieldCol[static_cast<std::size_t>(k)] = static_cast<int>(i) + 1;
  }
  return fieldCol;
}

// ---- Building entries -------------------------------------------------------

QString ImportedGroupNo(const QString& text) {
  const auto v = ReadNumber(text);
  if (!v || *v < 0 || *v > 9 || std::floor(*v) != *v) return u"0"_qs;
  return text;
}

QString ImportedMemoryNo(const QString& text) { return IsNumeric(text) ? text : u"0"_qs; }

void FillImportedEntry(EntryData& entry, const CsvImportTable& table, int line, const CsvFieldColumns& fieldCol,
                       QStringView modelCode) {
  // A new entry's slots, with memory number 0 until a column gives one.
  FillEntryTemplate(entry, modelCode, u"0"_qs);

  const auto mapped = [&](CsvField f) { return fieldCol[f] != 0; };
  const auto column = [&](CsvField f) { return table.Cell(line, fieldCol[f]); };

  if (mapped(CsvFieldName)) entry(SlotName, PartValue) = column(CsvFieldName);
  if (mapped(CsvFieldKana)) entry(SlotKana, PartValue) = column(CsvFieldKana);
  if (mapped(CsvFieldMemoryNo)) entry(SlotMemoryNo, PartValue) = ImportedMemoryNo(column(CsvFieldMemoryNo));
  if (mapped(CsvFieldGroupNo)) entry(SlotGroupNo, PartValue) = ImportedGroupNo(column(CsvFieldGroupNo));
  if (mapped(CsvFieldPersonal)) entry(SlotPersonal, PartValue) = column(CsvFieldPersonal);

  // A phone or mail slot exists only when its field is mapped.
  const std::pair<CsvField, int> tels[] = {{CsvFieldTel1, SlotTel1}, {CsvFieldTel2, SlotTel2}, {CsvFieldTel3, SlotTel3}};
  for (const auto& [f, slot] : tels) {
    if (!mapped(f)) continue;
    entry(slot, PartName) = QString::fromUtf16(FindSlot(slot)->propertyName);
    entry(slot, PartParams) = u"VOICE"_qs;
    entry(slot, PartValue) = column(f);
  }
  const std::pair<CsvField, int> mails[] = {
      {CsvFieldMail1, SlotMail1}, {CsvFieldMail2, SlotMail2}, {CsvFieldMail3, SlotMail3}};
  for (const auto& [f, slot] : mails) {
    if (!mapped(f)) continue;
    entry(slot, PartName) = QString::fromUtf16(FindSlot(slot)->propertyName);
    entry(slot, PartParams) = u"INTERNET"_qs;
    entry(slot, PartValue) = column(f);
  }
}

bool CsvImportStartsNewList(int gridRows) { return CardData.IsEmpty() && gridRows - 1 == 1; }

CsvImportOutcome ImportCsvLines(const CsvImportTable& table, int firstLine, int lastLine,
                                const CsvFieldColumns& fieldCol, int nextIndex, QStringView modelCode) {
  CsvImportOutcome out;
  if (firstLine > lastLine) return out;
  const qint64 chosen = static_cast<qint64>(lastLine) - firstLine + 1;
  const qint64 room = std::max<qint64>(0, static_cast<qint64>(MaxCards) - nextIndex + 1);
  const qint64 fit = std::min(chosen, room);
  for (qint64 k = 0; k < fit; ++k) {
    FillImportedEntry(CardData.Entry(nextIndex + static_cast<int>(k)), table, firstLine + static_cast<int>(k),
                      fieldCol, modelCode);
  }
  out.written = static_cast<int>(fit);
  out.leftOut = static_cast<int>(std::min<qint64>(chosen - fit, INT32_MAX));
  return out;
}
