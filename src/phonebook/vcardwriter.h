// Writing the record store back as a handset's phonebook file: vCard 2.1 in
// Shift_JIS, every line ended by CR LF, never folded. First the ten group
// lines, then one block per entry up to the first entry without a name, the
// properties in slot order. The writer puts back what the reader took away:
// the ".___" suffix of tone and picture files, the coding of the reading and
// of the personal data, the model's own names of the personal data and the
// automatic reply properties, and each entry's current group name.
//
// Reads CardData and GroupName and changes neither.
#pragma once

#include <QByteArray>
#include <QString>

#include "vcardcoder.h"

// The whole file for the model `modelCode`. Raises RuntimeError for an entry
// the file cannot be written from: a group number that is empty, not a
// number or outside 16 bits; a group number outside 0 to 9 where the entry's
// group name is written; a picture, call tone or mail tone value without ";";
// a mail tone that takes the suffix but has fewer than three fields. A
// failure of the coding object goes to the caller as it is.
QByteArray VCardFileBytes(const QString& modelCode, VCardCoder& coder);

// Builds the file and puts it in place of `path` (ReplaceFileSafely): on any
// failure the file at `path` is left as it was.
void WriteVCardFile(const QString& path, const QString& modelCode, VCardCoder& coder);

// The text cut to `limit` Shift_JIS bytes. A double-byte character that the
// cut would split is replaced by one half-width space, so the result has
// exactly `limit` bytes. A text that fits comes back unchanged.
QString StrCutByte(const QString& text, int limit);
