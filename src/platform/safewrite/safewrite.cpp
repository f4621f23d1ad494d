#include "safewrite.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr int kMaxLinkDepth = 40;          // as the kernel allows in one path
constexpr std::size_t kMaxChunk = 1 << 30;  // one write() call never asks for more
constexpr std::size_t kMaxNamePart = 64;    // bytes of the target's name kept in the temporary name

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows `path` while it names a symbolic link. Returns 0 and the path of
// what the last link names (which may not exist), or an errno value.
int FollowLinks(const char* path, std::string& out) {
  out = path;
  for (int depth = 0;; ++depth) {
    struct stat st {};
    if (::lstat(out.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    if (depth == kMaxLinkDepth) return ELOOP;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    for (;;) {
      const ssize_t n = ::readlink(out.c_str(), target.data(), target.size());
      if (n < 0) return errno;
      if (static_cast<std::size_t>(n) < target.size()) {
        target.resize(static_cast<std::size_t>(n));
        break;
      }
      target.resize(target.size() * 2);  // the link changed meanwhile and grew
    }
    out = !target.empty() && target[0] == '/' ? target : FolderOf(out) + "/" + target;
  }
}

// The first bytes of a file name, cut so that no UTF-8 sequence is split.
std::string NamePart(const std::string& name) {
  if (name.size() <= kMaxNamePart) return name;
  std::size_t end = kMaxNamePart;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

uint32_t RandomNumber() {
  uint32_t value = 0;
  if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) return value;
  // Without the kernel's random numbers the name only has to be new: O_EXCL
  // refuses a name that is taken and another is tried.
  static std::atomic<uint32_t> counter{0};
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(ts.tv_nsec) ^ (static_cast<uint32_t>(::getpid()) << 16) ^ counter.fetch_add(0x9E3779B9u);
}

std::string TemporaryName(const std::string& folder, const std::string& name) {
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(RandomNumber()));
  return folder + "/." + NamePart(name) + suffix;
}

// Creates a new, empty temporary file beside the target: hidden, named after
// it so that a file left by a crash shows what it belonged to. Used only where
// the file system cannot make a file without a name.
int CreateTemporary(const std::string& folder, const std::string& name, mode_t mode, std::string& temp, int& fd) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = TemporaryName(folder, name);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    if (fd >= 0) return 0;
    if (errno != EEXIST && errno != EINTR) return errno;
  }
  return EEXIST;
}

// CreateUnnamed's answer when the file system or the kernel cannot make a
// file without a name.
constexpr int kNoUnnamedFiles = -1;

// Creates a file without a name in `folder`: a save killed before it is
// complete leaves nothing behind.
int CreateUnnamed(const std::string& folder, mode_t mode, int& fd) {
  do {
    fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) return 0;
  // EISDIR: a kernel without unnamed files took it for opening the folder.
  return errno == EOPNOTSUPP || errno == EISDIR ? kNoUnnamedFiles : errno;
}

// The ways a file without a name can be given one: through its entry in
// /proc, as any owner may, or through its descriptor alone, which a kernel
// before 6.10 allows only a privileged process.
enum class Naming { kNone, kThroughProc, kThroughDescriptor };

std::string ProcPath(int fd) {
  char self[40];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  return self;
}

int LinkUnnamed(int fd, Naming way, const std::string& name) {
  return way == Naming::kThroughProc
             ? ::linkat(AT_FDCWD, ProcPath(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW)
             : ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
}

// How the file without a name at `fd` can be named in `folder`, found out
// before anything is written to it, so that a file system or kernel that
// cannot name it costs one write of the content, not two. The kernel finds
// the file to link before it looks at the new name, and answers EEXIST for
// the folder's own "." without making anything: that answer says the file
// would be found.
Naming WayToName(int fd, const std::string& folder) {
  const std::string dot = folder + "/.";
  for (const Naming way : {Naming::kThroughProc, Naming::kThroughDescriptor}) {
    if (LinkUnnamed(fd, way, dot) != 0 && errno == EEXIST) return way;
  }
  return Naming::kNone;
}

// Gives the complete file without a name a temporary name beside the
// target, for the rename.
int NameUnnamed(int fd, Naming way, const std::string& folder, const std::string& name, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = TemporaryName(folder, name);
    if (LinkUnnamed(fd, way, temp) == 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size < kMaxChunk ? size : kMaxChunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // a regular file that takes nothing and says nothing
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Whether an fsync failure only says that the file system cannot sync.
bool SyncUnsupported(int error) { return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS; }

int Sync(int fd) {
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    return SyncUnsupported(errno) ? 0 : errno;
  }
  return 0;
}

// Makes the rename itself durable. A folder that may be written but not read
// cannot be opened to sync it; the rename stands there as it does elsewhere.
int SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES ? 0 : errno;
  const int error = Sync(fd);
  ::close(fd);  // nothing was written through this descriptor
  return error;
}

// Whether `error` says that this process may not make or rename a file here
// although it may write the target itself: the cue to write in place.
bool RefusedHere(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Whether a rename over the target failed because the target cannot be
// replaced by another file at all: it is a mount point of its own (a single
// file mounted into place, as containers do) or lies on another mount.
bool NotReplaceable(int error) { return error == EBUSY || error == EXDEV; }

// The answers of ReplaceByRename when it cannot keep the file as it is.
constexpr int kWriteInPlace = -1;
// ... and when the file without a name could not be given one.
constexpr int kNameRefused = -2;

// A descriptor closed when it goes out of scope; nothing is written through
// the ones held here, so the close has nothing to report.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Opens the file at `path` with `flags` and makes sure that what was opened is
// the regular file that `expected` describes. Whoever may write its folder can
// put something else in its place between the look and the open: a pipe,
// which would hold up the open or the first read for ever, or a file of their
// own, which would get the user's phonebook or lend the new file its ACL.
// Returns 0; EINVAL when a pipe, a device, a link or a folder is there now,
// EAGAIN when another file is (a later save may replace it), each with `fd`
// closed; or the open's errno value.
int OpenSame(const std::string& path, int flags, const struct stat& expected, int& fd) {
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = EINVAL;
  } else if (st.st_dev != expected.st_dev || st.st_ino != expected.st_ino) {
    error = EAGAIN;
  } else if ((flags & O_PATH) == 0) {
    // Only the open was not to wait; reads and writes of the file may.
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) error = errno;
  }
  if (error != 0) {
    ::close(fd);
    fd = -1;
  }
  return error;
}

// Extended attributes of one file: by a path (following a last symbolic link
// or not), or by a descriptor open for reading or writing.
struct Attributes {
  std::string path;  // empty: by the descriptor
  bool follow = false;
  int fd = -1;

  ssize_t List(char* buffer, std::size_t size) const {
    if (path.empty()) return ::flistxattr(fd, buffer, size);
    return follow ? ::listxattr(path.c_str(), buffer, size) : ::llistxattr(path.c_str(), buffer, size);
  }
  ssize_t Get(const char* name, char* buffer, std::size_t size) const {
    if (path.empty()) return ::fgetxattr(fd, name, buffer, size);
    return follow ? ::getxattr(path.c_str(), name, buffer, size) : ::lgetxattr(path.c_str(), name, buffer, size);
  }

  // The names of all of them; false when they cannot be read. A file system
  // that keeps none answers an empty list.
  bool Names(std::vector<std::string>& names) const {
    names.clear();
    std::string list;
    for (;;) {
      const ssize_t need = List(nullptr, 0);
      if (need < 0) return errno == ENOTSUP || errno == ENOSYS;
      list.resize(static_cast<std::size_t>(need));
      const ssize_t n = need == 0 ? 0 : List(list.data(), list.size());
      if (n >= 0) {
        list.resize(static_cast<std::size_t>(n));
        break;
      }
      if (errno != ERANGE) return false;  // ERANGE: one was added meanwhile
    }
    for (std::size_t at = 0; at < list.size();) {
      std::size_t end = list.find('\0', at);
      if (end == std::string::npos) end = list.size();
      if (end > at) names.push_back(list.substr(at, end - at));
      at = end + 1;
    }
    return true;
  }

  // One value; the errno value of the failure (ENODATA: there is none).
  int Value(const std::string& name, std::string& value) const {
    for (;;) {
      const ssize_t need = Get(name.c_str(), nullptr, 0);
      if (need < 0) return errno;
      value.resize(static_cast<std::size_t>(need));
      const ssize_t n = need == 0 ? 0 : Get(name.c_str(), value.data(), value.size());
      if (n >= 0) {
        value.resize(static_cast<std::size_t>(n));
        return 0;
      }
      if (errno != ERANGE) return errno;
    }
  }
};

// The attributes of the old file that `pathFd` (an O_PATH descriptor) holds.
// Such a descriptor cannot read them itself; its entry in /proc leads to the
// very file that was looked at. Without /proc they are read by the name.
Attributes OldAttributes(int pathFd, const std::string& target) {
  std::string self = ProcPath(pathFd);
  if (::access(self.c_str(), F_OK) == 0) return {std::move(self), true, -1};
  return {target, false, -1};
}

// Gives the new file (`to`) exactly the extended attributes of the old one,
// the access ACL among them, and none that it got on its own (from the
// folder's default ACL, say). Setting the old ACL also gives the new file the
// mode that goes with it. False when they cannot be made the same.
bool CopyAttributes(const Attributes& old, int to) {
  const Attributes made{{}, false, to};
  std::vector<std::string> wanted, present;
  if (!old.Names(wanted) || !made.Names(present)) return false;
  for (const std::string& name : present) {
    if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) continue;
    if (::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA) return false;
  }
  std::string value, current;
  for (const std::string& name : wanted) {
    const int error = old.Value(name, value);
    if (error == ENODATA) continue;  // removed meanwhile
    // Reading a user attribute needs read access to the file; a file the
    // process may only write keeps its attributes by being written in place.
    if (error != 0) return false;
    if (made.Value(name, current) == 0 && current == value) continue;  // a security label the system gave both
    if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

// Gives the new file at `fd` everything of the old file (`old`, whose
// attributes `oldFile` holds) that decides who may use it, in an order that
// never lets anyone open it who may not open the old one: it stays its
// owner's alone (the old owner bits) while it changes hands and takes the old
// ACL and attributes, and gets the group's and others' bits last, unless the
// old ACL already gave it the old mode. A chmod then would rewrite that ACL's
// mask and its owner and other entries with the values they already have.
// kWriteInPlace where the new file cannot be made the same.
int TakeOver(int fd, const struct stat& old, const Attributes& oldFile) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return errno;
  if ((made.st_mode & 07777) != (old.st_mode & 0700) && ::fchmod(fd, old.st_mode & 0700) != 0) return errno;
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Only root gives a file away, and only a member of a group may give
    // it that group: the file keeps both by being written where it is.
    return kWriteInPlace;
  }
  if (!CopyAttributes(oldFile, fd)) return kWriteInPlace;
  if (::fstat(fd, &made) != 0) return errno;
  // Bits beyond the permissions (set-user-ID and the like) are not carried
  // over to content the program wrote.
  if ((made.st_mode & 07777) != (old.st_mode & 0777) && ::fchmod(fd, old.st_mode & 0777) != 0) return errno;
  return 0;
}

// Writes the content to a new file beside the target and renames it over the
// target. The new file has no name until it is complete and synced, where the
// file system allows (`unnamed`), so that a save killed on the way leaves
// nothing behind. For an existing file (`old` set) the new one takes its
// owner, group, permission bits and extended attributes first; when it
// cannot, or the folder refuses the new file or the rename, nothing is left
// behind and kWriteInPlace is answered. kNameRefused: the file without a name
// could not be named after all; nothing is left behind either.
int ReplaceByRename(const std::string& target, const std::string& folder, const struct stat* old,
                    const void* data, std::size_t size, bool unnamed) {
  Descriptor oldFile;  // the old file as it was looked at, for its attributes
  if (old != nullptr) {
    if (const int error = OpenSame(target, O_PATH, *old, oldFile.fd)) return error;
  }
  // Until its owner and permissions are set, the incomplete copy is ours alone.
  const mode_t mode = old != nullptr ? 0600 : 0666;
  std::string temp;  // the new file's name, once it has one
  int fd = -1;
  Naming naming = Naming::kNone;
  int error = unnamed ? CreateUnnamed(folder, mode, fd) : kNoUnnamedFiles;
  if (error == 0 && (naming = WayToName(fd, folder)) == Naming::kNone) {
    ::close(fd);  // a file without a name goes with its last descriptor
    error = kNoUnnamedFiles;
  }
  if (error == kNoUnnamedFiles) {
    unnamed = false;
    error = CreateTemporary(folder, NameOf(target), mode, temp, fd);
  }
  if (error != 0) return old != nullptr && RefusedHere(error) ? kWriteInPlace : error;
  const auto giveUp = [&](int answer) {
    ::close(fd);
    if (!temp.empty()) ::unlink(temp.c_str());
    return answer;
  };

  if (old != nullptr && (error = TakeOver(fd, *old, OldAttributes(oldFile.fd, target))) != 0) return giveUp(error);
  if ((error = WriteAll(fd, data, size)) != 0 || (error = Sync(fd)) != 0) return giveUp(error);
  if (unnamed && NameUnnamed(fd, naming, folder, NameOf(target), temp) != 0) {
    temp.clear();
    return giveUp(kNameRefused);
  }
  // A failed close can be the first report of a failed write (network file
  // systems). The descriptor is gone either way, so it is never closed twice.
  if (::close(fd) != 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) {
    error = errno;
    // A sticky folder, or a security module, may refuse the rename alone.
    if (old != nullptr && (RefusedHere(error) || NotReplaceable(error))) error = kWriteInPlace;
  }
  if (error != 0) {
    ::unlink(temp.c_str());
    return error;
  }
  return SyncFolder(folder);
}

// ReplaceByRename with a file without a name, and again with a named
// temporary file in the rare case that the unnamed one, although the kernel
// said it could be named, could not be after all.
int ReplaceByNewFile(const std::string& target, const std::string& folder, const struct stat* old,
                     const void* data, std::size_t size) {
  const int error = ReplaceByRename(target, folder, old, data, size, true);
  return error == kNameRefused ? ReplaceByRename(target, folder, old, data, size, false) : error;
}

int ReadAll(int fd, std::string& out) {
  out.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// Makes the file at `fd` hold exactly `data` from its start.
int Overwrite(int fd, const void* data, std::size_t size, std::size_t oldSize) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
  if (const int error = WriteAll(fd, data, size)) return error;
  if (size < oldSize) {
    while (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
      if (errno != EINTR) return errno;
    }
  }
  return Sync(fd);
}

// Puts the old bytes back after a failed write in place. Their room on disk
// is still there, so this succeeds where the new content did not fit.
void Restore(int fd, const std::string& old) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return;
  WriteAll(fd, old.data(), old.size());
  ::ftruncate(fd, static_cast<off_t>(old.size()));
  Sync(fd);
}

// Writes the content into the existing file itself, so that its owner,
// group, links and everything else about it stay. The old bytes are held
// until the new ones are whole and synced, and written back on any failure.
int WriteInPlace(const std::string& target, const struct stat& st, const void* data, std::size_t size) {
  int fd = -1;
  // A file that may be written but not read cannot be restored: refused.
  if (const int error = OpenSame(target, O_RDWR, st, fd)) return error;
  std::string old;
  int error = ReadAll(fd, old);
  // Room for the longer content is asked for before any old byte is
  // touched, where the file system can promise it; a full disk then
  // changes nothing at all.
  if (error == 0 && size > old.size() &&
      ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
      (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
    error = errno;
    ::ftruncate(fd, static_cast<off_t>(old.size()));  // gives back what was reserved
    ::close(fd);
    return error;
  }
  if (error == 0) {
    error = Overwrite(fd, data, size, old.size());
    if (error != 0) Restore(fd, old);
  }
  if (error == 0 && (st.st_mode & 07000) != 0) ::fchmod(fd, st.st_mode & 0777);  // as a replacement would
  // The close may be the first report of a write that did not reach the disk
  // (network file systems report on every close). The old bytes then go back
  // through a second descriptor of the same open file, kept for it: opening
  // the file again by its name could find something else there.
  Descriptor spare;
  if (error == 0) spare.fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (::close(fd) != 0 && error == 0) {
    error = errno;
    if (spare.fd >= 0) Restore(spare.fd, old);
  }
  return error;
}

int Replace(const char* path, const void* data, std::size_t size) {
  if (path == nullptr || *path == '\0') return ENOENT;
  std::string target;
  if (const int error = FollowLinks(path, target)) return error;
  const std::string folder = FolderOf(target);

  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return errno;
    // A new file. Asked first, because a folder that refuses new files does
    // not always say so when one is created in it (a /proc folder answers
    // "no such file").
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
    return ReplaceByNewFile(target, folder, nullptr, data, size);
  }
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;

  // A rename would split a file with several names, and needs a folder
  // that takes new files.
  if (st.st_nlink > 1 || ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return WriteInPlace(target, st, data, size);
  }
  const int error = ReplaceByNewFile(target, folder, &st, data, size);
  return error == kWriteInPlace ? WriteInPlace(target, st, data, size) : error;
}

}  // namespace

int ReplaceFileAtomically(const char* path, const void* data, std::size_t size) noexcept {
  try {
    return Replace(path, data, size);
  } catch (const std::exception&) {  // only the paths' memory can run out
    return ENOMEM;
  }
}
