// The slot values an entry starts from when the Add command makes it, when
// the Edit command opens a row that holds no entry, or when a CSV line is
// imported.
#pragma once

#include <cstdint>

#include <QString>
#include <QStringView>

#include "store.h"

// Empties `buf` and fills in the new-entry slots: name and reading with
// their parameters, class "PUBLIC", group 0, the memory number `memoryNo`,
// the option defaults, and on 601SH to 604SH the sent-mail folder "OFF;0".
// Every other part stays empty.
void FillEntryTemplate(EntryData& buf, QStringView modelCode, const QString& memoryNo);

// The same with the memory number as decimal text.
void FillNewEntryTemplate(EntryData& buf, QStringView modelCode, int16_t memoryNo);
