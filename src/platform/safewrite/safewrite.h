// Replacing a file so that it is either the old file or the whole new one,
// never a cut mixture, and stays the user's file as they had it. Plain POSIX,
// no Qt, so that modules which link nothing of the program can use it too.
//
// The usual way: the content goes to a temporary file in the target's folder;
// every write, the sync to disk and the close are checked, and only then is
// the temporary file renamed over the target.
//
// Where a rename would change the file as the user has it, the file is
// written in place instead: when it has more than one name (hard links), when
// its folder takes no new file (read-only or shared folders) or refuses the
// rename (a sticky folder), or when the temporary file cannot be given the
// file's owner and group (only root may give a file away). The old bytes are
// then read and held; the new ones are written over them, synced, and the
// file cut to its new length; on any failure the old bytes are written back,
// so the file is never left cut. (Only a crash in the middle of such a write
// can leave a mixture; that is the price of keeping the file itself.)
#pragma once

#include <cstddef>

// Writes `size` bytes at `data` as the whole content of the file at `path`,
// creating it or replacing it. Returns 0, or the errno value of the step that
// failed; the old file is then unchanged and no temporary file is left.
//
// - A symbolic link is followed (links to links too): the file it names gets
//   the content and the link stays. A dangling link creates the file it names.
// - An existing file keeps its owner, group and permission bits (set-user-ID,
//   set-group-ID and sticky bits are dropped, as for any file a program writes
//   anew), and all its hard links; a new one is made with 0666 less the umask,
//   owned by the process. An existing file that may not be written is refused
//   (EACCES, or EROFS on a read-only file system) although a rename could
//   replace it: the user protected it. So is one that may be written but not
//   read when it has to be written in place, since its old bytes could not be
//   put back.
// - A new file in a folder that takes no new file is refused (EACCES).
// - Only a regular file is replaced: a folder gives EISDIR, a pipe, a device
//   or a socket EINVAL; they are left alone.
// - A file system that cannot sync (fsync answers EINVAL or ENOTSUP) is
//   written without it.
// - When everything up to the rename succeeded but syncing the folder fails
//   (EIO), the target already holds the whole new content; the failure is
//   still returned, since the change may not survive a crash.
int ReplaceFileAtomically(const char* path, const void* data, std::size_t size) noexcept;
