// Replacing a file so that it is either the old file or the whole new one,
// never a cut mixture, and stays the user's file as they had it. Plain POSIX,
// no Qt, so that modules which link nothing of the program can use it too.
//
// The rule: at no moment of a save may the new file let anyone read or write
// it who could not read or write the old one, and the file keeps every name
// it had.
//
// The usual way: the content goes to a new file in the target's folder that
// has no name yet (O_TMPFILE), so that a save killed on the way leaves
// nothing behind. It takes the old file's owner, group, permission bits and
// every extended attribute (the access ACL among them; attributes it got on
// its own, such as the folder's default ACL, are removed), in an order that
// keeps the rule even while the new file has a name: it is its owner's alone
// (the old file's owner bits) until its ACL and attributes are the old ones,
// and only then gets the old group and other bits, unless setting the old ACL
// already gave it the old mode, which is then left as it is. The old
// attributes are read from the very file that was looked at, never from one
// put in its place meanwhile. Every write, the sync to disk and the close are
// checked; only then is the new file named, beside the target, and renamed
// over it. Where the file system cannot make a file without a name, or the
// kernel could not name it (no /proc and no privilege), which is asked
// before anything is written, a hidden temporary file named after the target
// is used from the start; the content is written once either way.
//
// Where a rename would change the file as the user has it, the file is
// written in place instead: when it has more than one name (hard links), when
// its folder takes no new file (read-only or shared folders) or refuses the
// rename (a sticky folder), when the target cannot be replaced by a rename at
// all (a file mounted into place), when the new file cannot be given the old
// one's owner and group (only root may give a file away), or an extended
// attribute cannot be copied to it or one it got cannot be removed. The file
// is opened without waiting and must be the regular file that was looked at:
// a pipe or another file put in its place (by whoever may write the folder)
// stops the save before anything is written. The old bytes are then read and
// held; the new ones are written over them, synced, and the file cut to its
// new length; on any failure the old bytes are written back (after a failed
// close, through a second descriptor kept for it, never by opening the name
// again), so the file is never left cut. (Only a crash in the middle of
// such a write can leave a mixture; that is the price of keeping the file
// itself.) A file system without extended attributes is written as any other.
#pragma once

#include <cstddef>

// Writes `size` bytes at `data` as the whole content of the file at `path`,
// creating it or replacing it. Returns 0, or the errno value of the step that
// failed; the old file is then unchanged and no temporary file is left.
//
// - A symbolic link is followed (links to links too): the file it names gets
//   the content and the link stays. A dangling link creates the file it names.
// - An existing file keeps its owner, group, permission bits (set-user-ID,
//   set-group-ID and sticky bits are dropped, as for any file a program writes
//   anew), extended attributes and ACL, and all its hard links; a new one is
//   made with 0666 less the umask (or the folder's default ACL), owned by the
//   process. An existing file that may not be written is refused
//   (EACCES, or EROFS on a read-only file system) although a rename could
//   replace it: the user protected it. So is one that may be written but not
//   read when it has to be written in place, since its old bytes could not be
//   put back.
// - A new file in a folder that takes no new file is refused (EACCES).
// - Only a regular file is replaced: a folder gives EISDIR, a pipe, a device
//   or a socket EINVAL; they are left alone. So are what is found in the
//   file's place when the save opens it: EINVAL for a pipe or anything else
//   that is not a regular file, EAGAIN for another file (a later save may
//   replace it).
// - A file system that cannot sync (fsync answers EINVAL or ENOTSUP) is
//   written without it.
// - Only a save killed in the moment between naming the complete new file
//   and the rename leaves it behind, under a hidden name ending ".tmp"; so
//   does any killed save on a file system that cannot make a file without
//   a name.
// - When everything up to the rename succeeded but syncing the folder fails
//   (EIO), the target already holds the whole new content; the failure is
//   still returned, since the change may not survive a crash.
int ReplaceFileAtomically(const char* path, const void* data, std::size_t size) noexcept;
