// Pasting copied call and mail option settings (OptionClip) into entries.
#pragma once

#include <QStringView>
#include <array>

// The option boxes 0 to 12 by OptionSlots index.
using OptionTicks = std::array<bool, 13>;

// Whether the handset model has the option of OptionSlots index `index`: the
// sub-display settings (3, 4, 8) all but SH51 and 602SH to 604SH, the
// sent-mail folder (11) 601SH to 604SH, the automatic reply (12) 603SH and
// 604SH; every other option every model.
bool ModelHasOption(int index, QStringView modelCode);

// Writes into entry `entry` the OptionClip value of every ticked box, and
// switches the call tone ("ON;0;00") or the mail tone ("ON;0;05;10") on when
// its own box is not ticked, one of the settings that follow it in its group
// is, and the tone is now switched "OFF".
//
// A box whose copied value is empty (the copied entry had no such setting)
// leaves the entry's setting as it is. A slot that receives a value but has no
// property name gets the slot's property name when the model has that option,
// so that the setting is saved with the entry.
void PasteOptions(int entry, const OptionTicks& ticked, QStringView modelCode);
