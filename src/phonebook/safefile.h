// The one way the program replaces a user's file (a phonebook, a CSV export,
// a picture): the whole output is built first by the caller, then written
// through ReplaceFileAtomically, which keeps the file's owner, group, mode and
// hard links (writing in place where a rename could not keep them). A failure
// leaves the old file exactly as it was.
#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole content of the file at `path`, creating it or
// replacing it; a symbolic link stays a link to the file it names. On failure
// raises RuntimeError:
//   70 (permission denied)  the file may not be written (or, to be written in
//                           place, read), a new file may not be made in its
//                           folder, or the disk is read-only;
//   76 (path not found)     the folder does not exist;
//   61 (disk full)          no room left for the new content (a full disk,
//                           a quota, a file size limit);
//   75 (path/file access)   anything else: the path names a folder, a device
//                           or a pipe (never replaced by a file), or the
//                           system failed the write, the sync or the rename.
void ReplaceFileSafely(const QString& path, const QByteArray& bytes);
