// The slot values an entry starts from when the Add command makes it, or
// when the Edit command opens a row that holds no entry.
#pragma once

#include <cstdint>

#include <QStringView>

#include "store.h"

// Empties `buf` and fills in the new-entry slots: name and reading with
// their parameters, class "PUBLIC", group 0, the memory number `memoryNo`
// as decimal text, the option defaults, and on 601SH to 604SH the sent-mail
// folder "OFF;0". Every other part stays empty.
void FillNewEntryTemplate(EntryData& buf, QStringView modelCode, int16_t memoryNo);
