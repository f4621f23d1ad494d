// The one way the program replaces a user's file (a phonebook, a CSV export,
// a picture): the whole output is built first by the caller, then written to
// a temporary file in the same folder, synced to disk, and put in the
// target's place only once every write, the sync and the close succeeded
// (ReplaceFileAtomically). A failure leaves the old file exactly as it was.
#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole content of the file at `path`, creating it or
// replacing it; an existing file keeps its permissions, and a symbolic link
// stays a link to the file it names. On failure raises RuntimeError:
//   70 (permission denied)  the file or its folder may not be written, or the
//                           folder lies on a read-only file system;
//   76 (path not found)     the folder does not exist;
//   61 (disk full)          no room left for the new content (a full disk,
//                           a quota, a file size limit);
//   75 (path/file access)   anything else: the path names a folder, a device
//                           or a pipe (never replaced by a file), or the
//                           system failed the write, the sync or the rename.
void ReplaceFileSafely(const QString& path, const QByteArray& bytes);
