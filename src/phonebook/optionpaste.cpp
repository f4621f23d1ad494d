/*
 * Copies the ticked option settings from OptionClip into one entry, then turns on a tone that is
 * off when settings of its group were ticked without it. The box index links everything: it
 * selects the tick, the copied value and, through OptionSlots, the slot.
 */
#include "optionpaste.h"

#include "models.h"
#include "store.h"

bool ModelHasOption(int index, QStringView modelCode) {
  switch (index) {
    case 3:
    case 4:
    // Lists the models without these settings, so a text that is no model code counts as having
    // them, unlike in cases 11 and 12.
    case 8: return !(modelCode == u"SH51" || modelCode == u"602SH" || modelCode == u"603SH" || modelCode == u"604SH");
    case 11: return IsVSeriesModel(modelCode);
    case 12: return HasAutoReply(modelCode);
    default: return true;
  }
}

namespace {

// The text before the first ";", or the whole value when it has none.
QStringView FirstField(const QString& value) {
  const qsizetype p = value.indexOf(u';');
  return p < 0 ? QStringView(value) : QStringView(value).left(p);
}

void SwitchOn(EntryData& e, const OptionTicks& ticked, int toneBox, int firstBox, int lastBox,
              const char16_t* onValue) {
  if (ticked[static_cast<std::size_t>(toneBox)]) return;
  bool any = false;
  for (int b = firstBox; b <= lastBox; ++b) any = any || ticked[static_cast<std::size_t>(b)];
  if (!any) return;
  QString& tone = e(OptionSlots[static_cast<std::size_t>(toneBox)], PartValue);
  // Replaces the whole value, not just its first field: "OFF;1;02" becomes onValue. An empty tone
  // stays empty.
  if (FirstField(tone) == u"OFF") tone = QString::fromUtf16(onValue);
}

}  // namespace

void PasteOptions(int entry, const OptionTicks& ticked, QStringView modelCode) {
  EntryData& e = CardData.Entry(entry);
  for (int i = 0; i <= 12; ++i) {
    if (!ticked[static_cast<std::size_t>(i)]) continue;
    const QString& clip = OptionClip(i);
    if (clip.isEmpty()) continue;
    const int slot = OptionSlots[static_cast<std::size_t>(i)];
    e(slot, PartValue) = clip;
    // The value is stored whatever the model; only the name depends on it, and an existing name is
    // kept.
    if (e(slot, PartName).isEmpty() && ModelHasOption(i, modelCode)) {
      e(slot, PartName) = QString::fromUtf16(FindSlot(slot)->propertyName);
    }
  }
  // Ticks count here even when the copied value was empty and nothing was pasted.
  SwitchOn(e, ticked, 0, 1, 4, u"ON;0;00");
  SwitchOn(e, ticked, 5, 6, 8, u"ON;0;05;10");
}
