// File names as the system has them. On Linux a file name is bytes, usually
// UTF-8 but not always: a name made on a memory card or a file share of the
// handsets' platform is Shift_JIS. Qt decodes file names as UTF-8 and turns
// bytes it cannot decode into U+FFFD, after which the file cannot be found
// again. The program's paths are QStrings all the same; these functions
// convert between the two without losing a byte:
//
// - a valid UTF-8 sequence becomes its character, as Qt decodes it (but a
//   byte-order mark at the start is kept: Qt drops it from text, a name
//   needs it);
// - every other byte (0x80 to 0xFF) is kept as a lone low surrogate,
//   U+DC00 + byte (U+DC80 to U+DCFF), which no decoded character produces.
//
// NativePath(PathFromNative(b)) == b for any bytes b, and for a valid UTF-8
// name both functions agree with Qt's own conversions, so the QString
// functions on paths (the extension, the name after the last "/") keep
// working. A path holding kept bytes must reach the system only through
// NativePath: Qt's file classes, and a conversion to code page 932, would
// turn each kept byte into some other character. Text shown to the user
// goes through DisplayPath.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QUrl;

// A file name or path from the system (a command-line argument, a name read
// from a folder) as the program's path.
QString PathFromNative(QByteArrayView bytes);

// The bytes the system names the path by: the reverse of PathFromNative.
// A path without kept bytes gives what QFile::encodeName gives.
QByteArray NativePath(QStringView path);

// True when the path holds a byte that was not valid UTF-8 in the name.
// Qt's file classes and dialogs cannot handle such a path.
bool PathHasRawBytes(QStringView path);

// The path as it is shown in a message: each kept byte becomes U+FFFD, the
// character that stands for an undecodable byte everywhere on the desktop.
QString DisplayPath(QStringView path);

// The local file a "file:" URL names, its bytes kept: QUrl::toLocalFile
// decodes the percent-encoded bytes as UTF-8 and loses the others. Empty
// for a URL that names no local file.
QString LocalFileOfUrl(const QUrl& url);
