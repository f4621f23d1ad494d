// Two small path functions of the file commands.
#pragma once

#include <QString>

// Whether the path names a regular file that can be opened for reading. An
// empty path is false. One trailing "/" is first removed from the caller's
// variable, and stays removed whatever the result. A folder, a FIFO or a
// device is not a file here: opening those would succeed or block on Linux.
bool FileExists(QString& path);

// The upper-cased text after the last "." of the path's file name; empty when
// a "\" or "/" comes after the last ".", or there is no ".".
QString GetExtension(const QString& path);
