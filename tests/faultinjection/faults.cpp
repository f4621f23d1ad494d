/*
 * Stands in front of the C library's file calls, so that tests can make them fail, count them or
 * act between them. Each replaced call looks at switches shared by the whole process and otherwise
 * passes on to the real function behind it. The classes in namespace faults arm a switch when
 * constructed and turn it off when destroyed, so a fault lasts as long as a scope, and a second
 * one of the same kind is refused. Calls on descriptors are matched by the folder their file lies
 * in. The remaining helpers limit the process itself or compare what a save left on disk.
 */
#include "faults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <dirent.h>
#include <grp.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Only the switch and the counters are atomic. The plain fields are written while the switch is
// off and the switch is set last, so a call that sees it on also sees them complete.
struct Armed {
  std::atomic<bool> on{false};
  faults::Call call = faults::Call::Write;
  std::string folder;  // canonical
  int error = 0;
  long long after = 0;
  std::atomic<long long> written{0};
  std::atomic<int> hits{0};
};

// Made at first use and not at program start, because the replaced calls may run before this
// file's own globals would be ready.
Armed& State() {
  static Armed armed;
  return armed;
}

// A switch that makes one thing impossible in one folder, and how often it
// did.
struct FolderSwitch {
  std::atomic<bool> on{false};
  std::string folder;  // canonical
  std::atomic<int> hits{0};
};

// The folder where files without a name cannot be made.
FolderSwitch& NoUnnamedState() {
  static FolderSwitch state;
  return state;
}

// The folder where files without a name cannot be named.
FolderSwitch& StayUnnamedState() {
  static FolderSwitch state;
  return state;
}

// What reaches the files of one folder.
struct Counted {
  std::atomic<bool> on{false};
  std::string folder;  // canonical
  std::atomic<long long> bytes{0};
  std::atomic<int> syncs{0};
};

Counted& CountedState() {
  static Counted state;
  return state;
}

// What runs after each change of a file's mode, owner or attributes.
struct Watched {
  std::atomic<bool> on{false};
  std::string folder;  // canonical
  std::function<void(const char*)> action;
  std::atomic<int> hits{0};
  bool running = false;  // the action's own changes are not watched
};

Watched& WatchedState() {
  static Watched state;
  return state;
}

// What runs before the nth open of one path.
struct Swap {
  std::atomic<bool> on{false};
  std::string path;
  int nth = 0;
  // Counts only opens of the armed path, starting from 0 with each arming.
  std::atomic<int> opens{0};
  std::function<void()> action;
};

Swap& SwapState() {
  static Swap state;
  return state;
}

// RTLD_NEXT finds the next definition after this one, the C library's; a plain call by name would
// come back here. F must be the exact signature, as nothing checks it. Without the real function
// no call can be carried out, hence the abort.
template <typename F>
F Next(const char* name) {
  void* f = ::dlsym(RTLD_NEXT, name);
  if (f == nullptr) ::abort();
  return reinterpret_cast<F>(f);
}

// Empty when the path cannot be resolved. An armed folder is never empty, so a failed lookup
// matches no switch.
std::string Canonical(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

// Works on the text alone: "a.txt" gives ".", "/a.txt" gives "/", and "/tmp/x/a.txt" gives
// "/tmp/x".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// What the descriptor is open on, and whether it is a folder.
bool Describe(int fd, std::string& path, bool& folder) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  // Pipes, sockets and terminals have no folder, so calls on them are never taken for a target.
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
  char link[32];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char buf[PATH_MAX];
  // The kernel's link gives an absolute, resolved path that can be compared with a canonical
  // folder. A file without a name still shows the folder it was made in. readlink writes no
  // closing zero, so the length has to be used below.
  const ssize_t n = ::readlink(link, buf, sizeof buf - 1);
  if (n <= 0) return false;
  path.assign(buf, static_cast<std::size_t>(n));
  folder = S_ISDIR(st.st_mode);
  return true;
}

// Whether this call on `fd` is one to fail.
bool Targets(faults::Call call, int fd) {
  Armed& a = State();
  // Asked first, so that with nothing armed a call costs no further system calls.
  if (!a.on.load() || a.call != call) return false;
  std::string path;
  bool folder = false;
  if (!Describe(fd, path, folder)) return false;
  // A folder sync is made on a descriptor of the folder itself. The other calls need a regular
  // file directly in the folder; files in its subfolders do not count.
  if (call == faults::Call::FolderSync) return folder && path == a.folder;
  return !folder && FolderOf(path) == a.folder;
}

// Whether `fd` is open on a regular file in the canonical `folder`.
bool InFolder(int fd, const std::string& folder) {
  std::string path;
  bool isFolder = false;
  return Describe(fd, path, isFolder) && !isFolder && FolderOf(path) == folder;
}

void Watch(int fd, const char* call) {
  Watched& w = WatchedState();
  // The action may change files in the same folder. Without the running flag those changes would
  // start the action again, without end.
  if (!w.on.load() || w.running || !InFolder(fd, w.folder)) return;
  // The watched call has succeeded, so whatever the action does to errno must not reach the
  // caller.
  const int saved = errno;
  w.hits.fetch_add(1);
  w.running = true;
  w.action(call);
  w.running = false;
  errno = saved;
}

int Fail() {
  Armed& a = State();
  a.hits.fetch_add(1);
  // SIGKILL cannot be caught, so the process stops at exactly this call with no clean-up. The
  // value is a marker here and is never handed out as an errno.
  if (a.error == faults::kKillProcess) ::raise(SIGKILL);
  errno = a.error;
  return -1;
}

}  // namespace

// Only the opening of a file without a name is looked at; every other open
// goes straight through.
extern "C" int open(const char* path, int flags, ...) {
  // Looked up at the first call and kept.
  static const auto real = Next<int (*)(const char*, int, ...)>("open");
  mode_t mode = 0;
  // The mode is passed only with these flags, and reading it otherwise is undefined. O_TMPFILE
  // shares a bit with O_DIRECTORY, so the whole mask is compared; a plain test for non-zero would
  // also catch the opening of a folder.
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  Swap& swap = SwapState();
  // The path is compared first, so other opens are not counted. fetch_add returns the old count:
  // with nth = 2 the first open gives 1 and passes, the second gives 2 and runs the action. The
  // count only grows, so the action runs once per arming at most, before the real open, which then
  // finds what the action left.
  if (swap.on.load() && (flags & O_TMPFILE) != O_TMPFILE && swap.path == path &&
      swap.opens.fetch_add(1) + 1 == swap.nth) {
    swap.action();
  }
  FolderSwitch& n = NoUnnamedState();
  // With O_TMPFILE the path is the folder itself, so it is compared directly and not through
  // FolderOf. The error is the one Linux gives for a file system without unnamed files.
  if ((flags & O_TMPFILE) == O_TMPFILE && n.on.load() && Canonical(path) == n.folder) {
    n.hits.fetch_add(1);
    errno = EOPNOTSUPP;
    return -1;
  }
  return real(path, flags, mode);
}

namespace {

// The real write, counted for Traffic.
ssize_t WriteCounted(int fd, const void* buf, size_t count) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  const ssize_t n = real(fd, buf, count);
  Counted& c = CountedState();
  // Counts what was really written, not what was asked for; a failed write adds nothing.
  if (n > 0 && c.on.load() && InFolder(fd, c.folder)) c.bytes.fetch_add(n);
  return n;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
  if (!Targets(faults::Call::Write, fd)) return WriteCounted(fd, buf, count);
  Armed& a = State();
  // Like a disk that fills up: bytes over a file's old bytes need no room
  // and land; of the rest, what still fits is written and the rest refused.
  struct stat st {};
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  size_t part = 0;
  if (at >= 0 && ::fstat(fd, &st) == 0 && at < st.st_size) {
    // Stops at the file's old end: with 10 old bytes, the position at 4 and 20 to write, 6 are
    // written. The caller sees a short write and comes back with the remaining 14, which then need
    // room.
    part = std::min<unsigned long long>(count, static_cast<unsigned long long>(st.st_size - at));
  } else {
    // On a new file with room for 5, a write of 8 returns 5, and the next one finds no room and
    // fails.
    const long long room = a.after - a.written.load();
    if (room <= 0) return Fail();
    part = static_cast<unsigned long long>(room) < count ? static_cast<size_t>(room) : count;
  }
  const ssize_t n = WriteCounted(fd, buf, part);
  if (n > 0) a.written.fetch_add(n);
  return n;
}

extern "C" int fsync(int fd) {
  static const auto real = Next<int (*)(int)>("fsync");
  // Both kinds of sync arrive here; what the descriptor is open on decides which of them it is.
  if (Targets(faults::Call::FileSync, fd) || Targets(faults::Call::FolderSync, fd)) return Fail();
  Counted& c = CountedState();
  // Only syncs of files are counted, not those of the folder, and one that was made to fail is not
  // counted either.
  if (c.on.load() && InFolder(fd, c.folder)) c.syncs.fetch_add(1);
  return real(fd);
}

extern "C" int ftruncate(int fd, off_t length) noexcept {
  static const auto real = Next<int (*)(int, off_t)>("ftruncate");
  if (Targets(faults::Call::Truncate, fd)) return Fail();
  return real(fd, length);
}

extern "C" int close(int fd) {
  static const auto real = Next<int (*)(int)>("close");
  // Decided before the real close, since afterwards the descriptor leads to no file. The close is
  // still carried out when it is to fail, so no descriptor is left open.
  const bool fail = Targets(faults::Call::Close, fd);
  const int r = real(fd);
  return fail ? Fail() : r;
}

extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  Armed& a = State();
  // There is no descriptor to ask, so the folder comes from the old name; the new name plays no
  // part. The file keeps its old name when the call fails.
  if (a.on.load() && a.call == faults::Call::Rename && from != nullptr && Canonical(FolderOf(from)) == a.folder)
    return Fail();
  return real(from, to);
}

// Naming a file without a name: through its entry in /proc, or by its
// descriptor alone.
extern "C" int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) noexcept {
  static const auto real = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  FolderSwitch& s = StayUnnamedState();
  // The file has no name yet, so the folder is that of the new name. The rfind at position 0 tests
  // whether the old path begins with the /proc entry.
  if (s.on.load() &&
      ((flags & AT_EMPTY_PATH) != 0 || std::string(oldpath).rfind("/proc/self/fd/", 0) == 0) &&
      Canonical(FolderOf(newpath)) == s.folder) {
    s.hits.fetch_add(1);
    errno = ENOENT;
    return -1;
  }
  return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

extern "C" int fchmod(int fd, mode_t mode) noexcept {
  static const auto real = Next<int (*)(int, mode_t)>("fchmod");
  const int r = real(fd, mode);
  // Only after success, so the action finds the file as the call left it. The name tells it which
  // call that was; the owner and attribute calls below work the same way.
  if (r == 0) Watch(fd, "fchmod");
  return r;
}

extern "C" int fchown(int fd, uid_t owner, gid_t group) noexcept {
  static const auto real = Next<int (*)(int, uid_t, gid_t)>("fchown");
  const int r = real(fd, owner, group);
  if (r == 0) Watch(fd, "fchown");
  return r;
}

extern "C" int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) noexcept {
  static const auto real = Next<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
  const int r = real(fd, name, value, size, flags);
  if (r == 0) Watch(fd, "fsetxattr");
  return r;
}

extern "C" int fremovexattr(int fd, const char* name) noexcept {
  static const auto real = Next<int (*)(int, const char*)>("fremovexattr");
  const int r = real(fd, name);
  if (r == 0) Watch(fd, "fremovexattr");
  return r;
}

namespace faults {

const char* Name(Call call) {
  switch (call) {
    case Call::Write: return "write";
    case Call::FileSync: return "fsync of the file";
    case Call::Truncate: return "ftruncate";
    case Call::Close: return "close";
    case Call::Rename: return "rename";
    case Call::FolderSync: return "fsync of the folder";
  }
  // Reached only by a value outside the enumeration. With no default in the switch, compilers can
  // warn when a new call is left out.
  return "?";
}

Injection::Injection(Call call, const std::string& folder, int error, long long after) {
  Armed& a = State();
  // Checked before anything is written, so the refusal leaves the running injection as it was.
  if (a.on.load()) throw std::logic_error("one fault injection at a time");
  a.call = call;
  a.folder = Canonical(folder);
  // A folder that does not resolve would never match, and the test would then pass without any
  // fault.
  if (a.folder.empty()) throw std::invalid_argument("no such folder: " + folder);
  a.error = error;
  a.after = after;
  a.written = 0;
  a.hits = 0;
  // Last, when all that the replaced calls read is in place.
  a.on = true;
}

Injection::~Injection() { State().on = false; }

int Injection::Hits() const { return State().hits.load(); }

namespace {
// The canonical form of a folder a switch is armed for.
std::string ArmedFolder(const std::string& folder) {
  std::string canonical = Canonical(folder);
  if (canonical.empty()) throw std::invalid_argument("no such folder: " + folder);
  return canonical;
}

void Arm(FolderSwitch& s, const std::string& folder, const char* what) {
  // The text becomes, for example, "one folder without unnamed files at a time".
  if (s.on.load()) throw std::logic_error(std::string("one ") + what + " at a time");
  s.folder = ArmedFolder(folder);
  s.hits = 0;
  s.on = true;
}
}  // namespace

NoUnnamedFiles::NoUnnamedFiles(const std::string& folder) {
  Arm(NoUnnamedState(), folder, "folder without unnamed files");
}

NoUnnamedFiles::~NoUnnamedFiles() { NoUnnamedState().on = false; }

int NoUnnamedFiles::Hits() const { return NoUnnamedState().hits.load(); }

UnnamedFilesStayUnnamed::UnnamedFilesStayUnnamed(const std::string& folder) {
  Arm(StayUnnamedState(), folder, "folder whose unnamed files stay unnamed");
}

UnnamedFilesStayUnnamed::~UnnamedFilesStayUnnamed() { StayUnnamedState().on = false; }

int UnnamedFilesStayUnnamed::Hits() const { return StayUnnamedState().hits.load(); }

Traffic::Traffic(const std::string& folder) {
  Counted& c = CountedState();
  if (c.on.load()) throw std::logic_error("one count of traffic at a time");
  c.folder = ArmedFolder(folder);
  c.bytes = 0;
  c.syncs = 0;
  c.on = true;
}

Traffic::~Traffic() { CountedState().on = false; }

long long Traffic::BytesWritten() const { return CountedState().bytes.load(); }

int Traffic::FileSyncs() const { return CountedState().syncs.load(); }

AfterEachChange::AfterEachChange(const std::string& folder, std::function<void(const char*)> action) {
  Watched& w = WatchedState();
  if (w.on.load()) throw std::logic_error("one watch of changes at a time");
  w.folder = ArmedFolder(folder);
  w.action = std::move(action);
  w.hits = 0;
  w.on = true;
}

AfterEachChange::~AfterEachChange() {
  Watched& w = WatchedState();
  // Off before the action is dropped, so that no call finds the switch on and the action empty.
  // Dropping it also lets go of what it captured from the test.
  w.on = false;
  w.action = nullptr;
}

int AfterEachChange::Hits() const { return WatchedState().hits.load(); }

BeforeOpen::BeforeOpen(const std::string& path, int nth, std::function<void()> action) {
  Swap& s = SwapState();
  if (s.on.load()) throw std::logic_error("one swap at an open at a time");
  // Taken as given and not made canonical: it must be spelled exactly as the code under test
  // passes it to open. The count starts at 1, so nth = 0 never runs the action.
  s.path = path;
  s.nth = nth;
  s.action = std::move(action);
  s.opens = 0;
  s.on = true;
}

BeforeOpen::~BeforeOpen() {
  Swap& s = SwapState();
  s.on = false;
  s.action = nullptr;
}

int BeforeOpen::Opens() const { return SwapState().opens.load(); }

// Returns 0 or 1 for the action's true or false, -1 when the time ran out, -2 when no child could
// be made, and -100 less the signal's number when a signal ended it: SIGKILL, number 9, gives
// -109. The child has a copy of the switches, so a fault armed before acts in it, but its hits are
// not seen by the parent.
int InChild(const std::function<bool()>& action, int seconds) {
  const pid_t child = ::fork();
  if (child < 0) return -2;
  // _exit leaves out the exit handlers and the flushing of buffers copied from the parent, which
  // would otherwise happen in both processes.
  if (child == 0) ::_exit(action() ? 0 : 1);
  // A look every 10 ms, so 100 of them make about a second.
  for (int waited = 0; waited < seconds * 100; ++waited) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -100 - WTERMSIG(status);
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return -1;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigemptyset(&ignore.sa_mask);
  // Before the limit is set: by default the signal ends the process, and only when it is ignored
  // does the write fail with EFBIG. The limit holds for every file the process writes, not just
  // those of one folder.
  if (::sigaction(SIGXFSZ, &ignore, &oldAction_) != 0) throw std::runtime_error("sigaction");
  if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) throw std::runtime_error("getrlimit");
  struct rlimit limit = old_;
  // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft limit
  // again without being root.
  limit.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit");
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &old_);
  ::sigaction(SIGXFSZ, &oldAction_, nullptr);
}

OrdinaryUser::OrdinaryUser() {
  // Already an ordinary user: nothing is changed, and switched_ stays false so that the destructor
  // changes nothing either.
  if (::geteuid() != 0) return;
  // With a size of 0 this only returns how many groups there are. They are kept for the way back.
  const int n = ::getgroups(0, nullptr);
  groups_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  if (n > 0 && ::getgroups(n, groups_.data()) != n) throw std::runtime_error("getgroups");
  // The groups go first: once the user is not root it may not change them.
  if (::setgroups(0, nullptr) != 0 || ::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0) {
    throw std::runtime_error("cannot act as an ordinary user");
  }
  switched_ = true;
}

OrdinaryUser::~OrdinaryUser() {
  if (!switched_) return;
  // The user comes back first, as the group calls need root again; that works because only the
  // effective user was changed. A failure ends the program, since the tests after this one would
  // otherwise run as the wrong user.
  if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(groups_.size(), groups_.data()) != 0) ::abort();
}

::testing::AssertionResult FileHolds(const std::string& path, const std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << path << " cannot be read";
  const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (got == bytes) return ::testing::AssertionSuccess();
  // Built by appending: a chain of + here makes GCC's optimiser warn of
  // overlapping copies that cannot happen.
  const auto head = [](const std::string& s) {
    // At most the first 24 bytes are quoted, with "..." when there are more. The two quotes can
    // look alike when the difference lies further on.
    std::string quoted = "\"";
    quoted.append(s, 0, 24);
    quoted += s.size() > 24 ? "...\"" : "\"";
    return quoted;
  };
  return ::testing::AssertionFailure() << path << " holds " << got.size() << " bytes " << head(got) << ", not the "
                                       << bytes.size() << " bytes " << head(bytes) << " expected";
}

// Tells whether a fault can strike a given save, so that a test does not wait for one that cannot
// happen.
bool Fault::Reached(bool inPlace, long long oldSize, long long newSize) const {
  // A limit of 10 leaves a 10-byte file alone and stops an 11-byte one.
  if (!call) return at < newSize;  // the limit is on the file's length
  switch (*call) {
    case Call::Write: return at < (inPlace ? newSize - oldSize : newSize);
    // An in-place save is cut only when the new content is shorter. A save through a new file, in
    // turn, is the one that renames and syncs the folder.
    case Call::Truncate: return inPlace && newSize < oldSize;
    case Call::Rename:
    case Call::FolderSync: return !inPlace;
    case Call::FileSync:
    case Call::Close: return true;
  }
  return true;
}

// Entries without a call stand for the file size limit. The half is rounded down, so a size of 7
// gives 3 bytes; for a size of 0 the two limits are never reached, which Reached reports.
std::vector<Fault> SaveFaults(long long size) {
  return {
      {"no room at all", std::nullopt, EFBIG, 0},
      {"room for half", std::nullopt, EFBIG, size / 2},
      {"disk full half-way", Call::Write, ENOSPC, size / 2},
      {"quota exceeded at once", Call::Write, EDQUOT, 0},
      {"sync to disk fails", Call::FileSync, EIO, 0},
      {"cutting to the new length fails", Call::Truncate, EIO, 0},
      {"close reports the disk full", Call::Close, ENOSPC, 0},
      {"rename fails", Call::Rename, EIO, 0},
      {"folder sync fails", Call::FolderSync, EIO, 0},
  };
}

void RunFailing(std::optional<Call> call, int error, const std::string& folder, long long after,
                const std::function<void()>& action) {
  if (call) {
    Injection fault(*call, folder, error, after);
    action();
    // Read while the injection still stands. Without this check a test would pass when the code
    // under test never makes the call at all.
    EXPECT_GE(fault.Hits(), 1) << Name(*call) << " was never made to fail";
  } else {
    // There is no hit count here, and the error is not used: the kernel itself supplies EFBIG.
    FileSizeLimit limit(static_cast<rlim_t>(after));
    action();
  }
}

// Names that begin with a dot are listed too, so temporary files left behind show up. A folder
// that cannot be opened gives the same empty list as an empty one.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
  }
  // readdir promises no order, and the lists are easier to compare in a fixed one.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace faults
