// Feeds the vCard reader arbitrary bytes as the file, into an empty list, a
// short list, a list one short of full and a full one, with either answer to
// the add reading's question. Besides crashes and sanitizer reports it checks
// what must hold for any file: the reading itself raises nothing, the grid
// ends with one row per entry up to the first without a name (at most 1000),
// and a file the writer then builds reads back with one row per entry.
#include <QBuffer>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gridrows.h"
#include "hexcoding_object.h"
#include "models.h"
#include "runtime_error.h"
#include "store.h"
#include "vcardreader.h"
#include "vcardwriter.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

class Coder final : public VCardCoder {
 public:
  QString Decode(const QString& coded) override {
    const std::u16string r = object_.Decode(std::u16string_view(
        reinterpret_cast<const char16_t*>(coded.utf16()), static_cast<std::size_t>(coded.size()))).Text();
    return QString::fromStdU16String(r);
  }
  bool LastDecodeFailed() override { return object_.IsError() != 0; }
  QString Encode(const QString& text) override {
    const std::u16string r = object_.Encode(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()))).Text();
    return QString::fromStdU16String(r);
  }

 private:
  HexCodingObject object_;
};

class View final : public VCardReadView {
 public:
  void ShowLoadingWindow() override { ++open; }
  void ShowProgress(int percent, int read, int total) override {
    Check(percent >= 0 && percent <= 100 && read >= 1 && (total == 0 || read <= total || percent == 100));
  }
  void CloseLoadingWindow() override { --open; }
  void RefuseFile() override {}
  void RefuseStoreFull() override {}
  bool AskKeepGroupNames() override { return keep; }
  int GridDataRows() override { return rows; }
  void HideGrid() override {}
  void ShowGrid() override {}
  void AppendGridRow() override { ++rows; }
  void RemoveGridRow(int row) override {
    Check(row == rows && row > 1);
    --rows;
  }
  void WriteGridRow(int row) override {
    Check(row >= 1 && row <= rows && row <= MaxCards);
    (void)GridRowTexts(row);
  }
  void RemoveSortMarks() override {}
  void RefreshGrid() override {
    for (int r = 1; r <= rows; ++r) (void)GridRowTexts(r);
  }

  int rows = 1;
  int open = 0;
  bool keep = false;
};

// Entries up to the first without a name.
int Named() {
  int n = 0;
  while (n < MaxCards && CardData.HasName(n + 1)) ++n;
  return n;
}

VCardReadResult Read(const QByteArray& bytes, Coder& coder, View& view) {
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  return ReadVCardDevice(buffer, coder, view);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One steering byte: the list the file is read into, the answer to the
  // question and the model written for; the rest is the file.
  if (size < 1) return 0;
  const uint8_t steer = data[0];
  const QByteArray file(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

  ResetSharedState();
  SetDefaultGroupNames();
  static const int kBefore[] = {0, 3, 999, 1000};
  const int before = kBefore[steer & 3];
  for (int e = 1; e <= before; ++e) {
    CardData(e, SlotName, PartName) = QStringLiteral("N");
    CardData(e, SlotMemoryNo, PartValue) = QString::number(9 + e);
  }
  Coder coder;
  View view;
  view.rows = before > 0 ? before : 1;
  view.keep = (steer & 4) != 0;

  const VCardReadResult r = Read(file, coder, view);
  Check(view.open == 0);
  Check(view.rows >= 1 && view.rows <= MaxCards);
  if (r.refused || r.storeFull) {
    Check(view.rows == (before > 0 ? before : 1));
    return 0;
  }
  Check(view.rows == std::max(1, Named()));

  const QString model = QString::fromUtf16(ModelCodes[(steer >> 3) % ModelCodes.size()]);
  QByteArray written;
  try {
    written = VCardFileBytes(model, coder);
  } catch (const RuntimeError&) {
    return 0;  // a value the file cannot take, reported to the user
  }
  const int entries = Named();
  ResetSharedState();
  View again;
  Read(written, coder, again);
  Check(again.rows == std::max(1, entries));
  Check(Named() == entries);
  return 0;
}
