/*
 * Resets an entry to its starting values by emptying it and then walking a table of slots, so a
 * slot missing from the table, such as a phone or mail slot, ends up empty and is left to the
 * caller.
 */
#include "entrytemplate.h"

#include "models.h"

namespace {

// A slot as a new entry starts: its parameters and value. The property name
// is the slot's own, from the slot table.
struct TemplateSlot {
  int slot;
  const char16_t* params;
  const char16_t* value;  // nullptr: the memory number given
};

constexpr TemplateSlot kSlots[] = {
    {SlotName, u"CHARSET=SHIFT_JIS", u""},
    {SlotKana, u"X-IRMC-N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE", u""},
    {SlotClass, u"", u"PUBLIC"},
    {SlotGroupNo, u"", u"0"},
    {SlotGroupName, u"CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE", u""},
    {SlotReduction, u"", u"0"},
    {SlotOwner, u"", u"0"},
    {SlotMemoryNo, u"", nullptr},
    {SlotRingFile, u"", u"OFF;0;00"},
    {SlotVibNo, u"", u"OFF;0"},
    {SlotLampNo, u"", u"OFF;0;0"},
    {SlotSubColor, u"", u"0"},
    {SlotSubGraphic, u"", u"OFF;0"},
    {SlotMailRingFile, u"", u"OFF;0;05;10"},
    {SlotMailVibNo, u"", u"OFF;1"},
    {SlotMailLampNo, u"", u"OFF;0;0"},
    {SlotMailSubColor, u"", u"0"},
    {SlotPictFile, u"", u"OFF;0;OFF"},
    {SlotMailFolder, u"", u"OFF;0"},
    {SlotPersonal, u"", u""},
    {SlotPhotoMag, u"", u"0"},
    {SlotSentFolder, u"", u"OFF;0"},  // 601SH to 604SH only
    {SlotRenumberMark, u"", u""},
};

}  // namespace

void FillEntryTemplate(EntryData& buf, QStringView modelCode, const QString& memoryNo) {
  // Without this, a reused entry would keep old values in the parts that the table does not set.
  buf.Clear();
  const bool vSeries = IsVSeriesModel(modelCode);
  for (const TemplateSlot& t : kSlots) {
    if (t.slot == SlotSentFolder && !vSeries) continue;
    // The result of FindSlot is used unchecked, so a slot added to kSlots must also be in the slot
    // table.
    buf(t.slot, PartName) = QString::fromUtf16(FindSlot(t.slot)->propertyName);
    buf(t.slot, PartParams) = QString::fromUtf16(t.params);
    // Only nullptr selects the memory number; u"" is a non-null pointer and writes an empty value.
    buf(t.slot, PartValue) = t.value ? QString::fromUtf16(t.value) : memoryNo;
  }
}

void FillNewEntryTemplate(EntryData& buf, QStringView modelCode, int16_t memoryNo) {
  FillEntryTemplate(buf, modelCode, QString::number(memoryNo));
}
