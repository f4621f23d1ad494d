// Feeds the CSV export entries whose values come from arbitrary bytes, as a
// handset file or an import can store them, in every model and both styles.
// A value the export cannot take must end in the program's run-time error,
// never in a crash or undefined behaviour.
#include <QStringList>
#include <cstdint>

#include "codepage_qt.h"
#include "csvexport.h"
#include "models.h"
#include "runtime_error.h"
#include "store.h"

namespace {

// The slots the three layouts read.
constexpr int kSlots[] = {SlotMemoryNo, SlotGroupNo,    SlotName,      SlotKana,         SlotTel1,
                          SlotMail1,    SlotPictFile,   SlotMailFolder, SlotSentFolder,  SlotPersonal,
                          SlotClass,    SlotRingFile,   SlotVibNo,     SlotLampNo,       SlotSubColor,
                          SlotSubGraphic, SlotMailRingFile, SlotMailVibNo, SlotMailLampNo, SlotMailSubColor};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetSharedState();
  SetDefaultGroupNames();
  // One line per entry, values separated by TAB in the order of kSlots.
  const QString text = cp932::ToQString(QByteArrayView(data, static_cast<qsizetype>(size)));
  const QStringList lines = text.split(u'\n');
  int entry = 1;
  for (const QString& line : lines) {
    if (entry > 3) break;
    const QStringList values = line.split(u'\t');
    for (qsizetype k = 0; k < values.size() && k < qsizetype(std::size(kSlots)); ++k) {
      CardData(entry, kSlots[k], PartName) = QStringLiteral("X");
      CardData(entry, kSlots[k], PartValue) = values[k];
    }
    CardData(entry, SlotName, PartName) = QStringLiteral("N");
    ++entry;
  }
  for (const char16_t* code : ModelCodes) {
    ModelCode = QString::fromUtf16(code);
    SetModelTable();
    for (CsvStyle style : {CsvStyle::Edited, CsvStyle::Raw}) {
      try {
        CsvExportBytes(ModelCode, style);
      } catch (const RuntimeError&) {
      }
    }
  }
  return 0;
}
