// The CSV export of the phonebook in the layout of the current model family:
// 19 columns for SH51, 24 for SH52 and SH53, 25 for 601SH to 604SH, with the
// call and mail options either as the names the user sees (edited) or as
// stored (raw). Shift_JIS, CR LF after every line, a header row first, then
// one row per entry up to the first entry without a name. Fields are joined
// by "," with no quoting, except the personal data, which is always enclosed
// in double quotes as it stands.
//
// Reads CardData, GroupName and the model tables (SetModelTable must have run
// for the model) and changes none of them.
#pragma once

#include <QByteArray>
#include <QString>

enum class CsvStyle { Edited, Raw };

// The whole file for `modelCode`'s layout. Raises RuntimeError, before any
// byte is written anywhere, for a model code that is none of the seven, for a
// group number that is not a number from 0 to 9, and in the edited style for
// an option value with fewer fields than its rule reads, a kind or index that
// is not a number, or an index outside its table.
QByteArray CsvExportBytes(const QString& modelCode, CsvStyle style);

// Builds the file and puts it in place of `path` (ReplaceFileSafely): on any
// failure the file at `path` is left as it was.
void WriteCsvExport(const QString& path, const QString& modelCode, CsvStyle style);
