// Replacing a file so that it is either the old file or the whole new one,
// never a cut mixture: the content goes to a temporary file in the target's
// folder, every write, the sync to disk and the close are checked, and only
// then is the temporary file renamed over the target. Plain POSIX, no Qt, so
// that modules which link nothing of the program can use it too.
#pragma once

#include <cstddef>

// Writes `size` bytes at `data` as the whole content of the file at `path`,
// creating it or replacing it. Returns 0, or the errno value of the step that
// failed; the old file is then unchanged and no temporary file is left.
//
// - A symbolic link is followed (links to links too): the file it names gets
//   the content and the link stays. A dangling link creates the file it names.
// - An existing file keeps its permission bits; a new one is made with 0666
//   less the umask. An existing file that may not be written is refused
//   (EACCES, or EROFS on a read-only file system) although a rename could
//   replace it: the user protected it.
// - Only a regular file is replaced: a folder gives EISDIR, a pipe, a device
//   or a socket EINVAL; they are left alone.
// - A file system that cannot sync (fsync answers EINVAL or ENOTSUP) is
//   written without it.
// - When everything up to the rename succeeded but syncing the folder fails
//   (EIO), the target already holds the whole new content; the failure is
//   still returned, since the change may not survive a crash.
int ReplaceFileAtomically(const char* path, const void* data, std::size_t size) noexcept;
