#include "entrytemplate.h"

#include "models.h"

namespace {

struct TemplateSlot {
  int slot;
  const char16_t* name;
  const char16_t* params;
  const char16_t* value;
};

constexpr TemplateSlot kSlots[] = {
    {SlotName, u"N", u"CHARSET=SHIFT_JIS", u""},
    {SlotKana, u"SOUND", u"X-IRMC-N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE", u""},
    {SlotClass, u"X-CLASS", u"", u"PUBLIC"},
    {SlotGroupNo, u"X-GNO", u"", u"0"},
    {SlotGroupName, u"X-GN", u"CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE", u""},
    {SlotReduction, u"X-REDUCTION", u"", u"0"},
    {SlotOwner, u"X-JPG-OWNER", u"", u"0"},
    {SlotMemoryNo, u"X-JPG-MDNO", u"", nullptr},  // the memory number given
    {SlotRingFile, u"X-JPGSH-RING-FILE", u"", u"OFF;0;00"},
    {SlotVibNo, u"X-JPGSH-VIB-NO", u"", u"OFF;0"},
    {SlotLampNo, u"X-JPGSH-MBLT-NO", u"", u"OFF;0;0"},
    {SlotSubColor, u"X-JPGSH-SUBDSP-CP", u"", u"0"},
    {SlotSubGraphic, u"X-JPGSH-SUBDSP-GP", u"", u"OFF;0"},
    {SlotMailRingFile, u"X-JPGSH-MRING-FILE", u"", u"OFF;0;05;10"},
    {SlotMailVibNo, u"X-JPGSH-MVIB-NO", u"", u"OFF;1"},
    {SlotMailLampNo, u"X-JPGSH-MMBLT-NO", u"", u"OFF;0;0"},
    {SlotMailSubColor, u"X-JPGSH-MSUBDSP-CP", u"", u"0"},
    {SlotPictFile, u"X-JPGSH-PICT-FILE", u"", u"OFF;0;OFF"},
    {SlotMailFolder, u"X-JPGSH-MAILH-NO", u"", u"OFF;0"},
    {SlotPersonal, u"X-JPGSH-PERSONAL", u"", u""},
    {SlotPhotoMag, u"X-JPGSH-PHOTO-MAG", u"", u"0"},
    {SlotSentFolder, u"X-JPGSH-SMAILH-NO", u"", u"OFF;0"},  // 601SH to 604SH only
    {SlotRenumberMark, u"RENUMBER", u"", u""},
};

}  // namespace

void FillNewEntryTemplate(EntryData& buf, QStringView modelCode, int16_t memoryNo) {
  buf.Clear();
  const bool vSeries = IsVSeriesModel(modelCode);
  for (const TemplateSlot& t : kSlots) {
    if (t.slot == SlotSentFolder && !vSeries) continue;
    buf(t.slot, PartName) = QString::fromUtf16(t.name);
    buf(t.slot, PartParams) = QString::fromUtf16(t.params);
    buf(t.slot, PartValue) = t.value ? QString::fromUtf16(t.value) : QString::number(memoryNo);
  }
}
