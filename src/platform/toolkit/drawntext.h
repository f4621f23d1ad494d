// How much of a stored value the windows draw.
//
// Values stay whole in the store and in the files, whatever their length.
// A grid cell, a text box or a message box lays out every character it is
// given, on every paint: a value of megabytes takes seconds per paint and
// gigabytes of memory, and one of tens of megabytes never paints. Only the
// start of such a value is drawn; no cell or box is wide enough to show more.
#pragma once

#include <QString>
#include <QStringView>

// The most UTF-16 units of one value that are drawn.
inline constexpr qsizetype MaxDrawnChars = 4096;

// `text` itself when it is at most `limit` units long; otherwise its first
// `limit` units, one fewer when the cut would fall inside a surrogate pair.
QString DrawnText(const QString& text, qsizetype limit = MaxDrawnChars);

// A message as a message box draws it: each line longer than `lineLimit`
// keeps its start and its end around "…", and of more than `lineCount` lines
// the first and the last halves are kept around a line "…". The program's
// own words (a question, usually on the last line) stay readable around a
// quoted value of any length.
QString DrawnMessage(const QString& text, qsizetype lineLimit = 512, qsizetype lineCount = 40);
