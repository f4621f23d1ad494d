#include "faults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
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

struct Armed {
  std::atomic<bool> on{false};
  faults::Call call = faults::Call::Write;
  std::string folder;  // canonical
  int error = 0;
  long long after = 0;
  std::atomic<long long> written{0};
  std::atomic<int> hits{0};
};

Armed& State() {
  static Armed armed;
  return armed;
}

// The folder where files without a name cannot be made; empty: none.
struct NoUnnamed {
  std::atomic<bool> on{false};
  std::string folder;  // canonical
  std::atomic<int> hits{0};
};

NoUnnamed& NoUnnamedState() {
  static NoUnnamed state;
  return state;
}

template <typename F>
F Next(const char* name) {
  void* f = ::dlsym(RTLD_NEXT, name);
  if (f == nullptr) ::abort();
  return reinterpret_cast<F>(f);
}

std::string Canonical(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// What the descriptor is open on, and whether it is a folder.
bool Describe(int fd, std::string& path, bool& folder) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
  char link[32];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char buf[PATH_MAX];
  const ssize_t n = ::readlink(link, buf, sizeof buf - 1);
  if (n <= 0) return false;
  path.assign(buf, static_cast<std::size_t>(n));
  folder = S_ISDIR(st.st_mode);
  return true;
}

// Whether this call on `fd` is one to fail.
bool Targets(faults::Call call, int fd) {
  Armed& a = State();
  if (!a.on.load() || a.call != call) return false;
  std::string path;
  bool folder = false;
  if (!Describe(fd, path, folder)) return false;
  if (call == faults::Call::FolderSync) return folder && path == a.folder;
  return !folder && FolderOf(path) == a.folder;
}

int Fail() {
  Armed& a = State();
  a.hits.fetch_add(1);
  if (a.error == faults::kKillProcess) ::raise(SIGKILL);
  errno = a.error;
  return -1;
}

}  // namespace

// Only the opening of a file without a name is looked at; every other open
// goes straight through.
extern "C" int open(const char* path, int flags, ...) {
  static const auto real = Next<int (*)(const char*, int, ...)>("open");
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  NoUnnamed& n = NoUnnamedState();
  if ((flags & O_TMPFILE) == O_TMPFILE && n.on.load() && Canonical(path) == n.folder) {
    n.hits.fetch_add(1);
    errno = EOPNOTSUPP;
    return -1;
  }
  return real(path, flags, mode);
}

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (!Targets(faults::Call::Write, fd)) return real(fd, buf, count);
  Armed& a = State();
  // Like a disk that fills up: bytes over a file's old bytes need no room
  // and land; of the rest, what still fits is written and the rest refused.
  struct stat st {};
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  size_t part = 0;
  if (at >= 0 && ::fstat(fd, &st) == 0 && at < st.st_size) {
    part = std::min<unsigned long long>(count, static_cast<unsigned long long>(st.st_size - at));
  } else {
    const long long room = a.after - a.written.load();
    if (room <= 0) return Fail();
    part = static_cast<unsigned long long>(room) < count ? static_cast<size_t>(room) : count;
  }
  const ssize_t n = real(fd, buf, part);
  if (n > 0) a.written.fetch_add(n);
  return n;
}

extern "C" int fsync(int fd) {
  static const auto real = Next<int (*)(int)>("fsync");
  if (Targets(faults::Call::FileSync, fd) || Targets(faults::Call::FolderSync, fd)) return Fail();
  return real(fd);
}

extern "C" int ftruncate(int fd, off_t length) noexcept {
  static const auto real = Next<int (*)(int, off_t)>("ftruncate");
  if (Targets(faults::Call::Truncate, fd)) return Fail();
  return real(fd, length);
}

extern "C" int close(int fd) {
  static const auto real = Next<int (*)(int)>("close");
  const bool fail = Targets(faults::Call::Close, fd);
  const int r = real(fd);
  return fail ? Fail() : r;
}

extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  Armed& a = State();
  if (a.on.load() && a.call == faults::Call::Rename && from != nullptr && Canonical(FolderOf(from)) == a.folder)
    return Fail();
  return real(from, to);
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
  return "?";
}

Injection::Injection(Call call, const std::string& folder, int error, long long after) {
  Armed& a = State();
  if (a.on.load()) throw std::logic_error("one fault injection at a time");
  a.call = call;
  a.folder = Canonical(folder);
  if (a.folder.empty()) throw std::invalid_argument("no such folder: " + folder);
  a.error = error;
  a.after = after;
  a.written = 0;
  a.hits = 0;
  a.on = true;
}

Injection::~Injection() { State().on = false; }

int Injection::Hits() const { return State().hits.load(); }

NoUnnamedFiles::NoUnnamedFiles(const std::string& folder) {
  NoUnnamed& n = NoUnnamedState();
  if (n.on.load()) throw std::logic_error("one folder without unnamed files at a time");
  n.folder = Canonical(folder);
  if (n.folder.empty()) throw std::invalid_argument("no such folder: " + folder);
  n.hits = 0;
  n.on = true;
}

NoUnnamedFiles::~NoUnnamedFiles() { NoUnnamedState().on = false; }

int NoUnnamedFiles::Hits() const { return NoUnnamedState().hits.load(); }

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigemptyset(&ignore.sa_mask);
  if (::sigaction(SIGXFSZ, &ignore, &oldAction_) != 0) throw std::runtime_error("sigaction");
  if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) throw std::runtime_error("getrlimit");
  struct rlimit limit = old_;
  limit.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit");
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &old_);
  ::sigaction(SIGXFSZ, &oldAction_, nullptr);
}

OrdinaryUser::OrdinaryUser() {
  if (::geteuid() != 0) return;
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
    std::string quoted = "\"";
    quoted.append(s, 0, 24);
    quoted += s.size() > 24 ? "...\"" : "\"";
    return quoted;
  };
  return ::testing::AssertionFailure() << path << " holds " << got.size() << " bytes " << head(got) << ", not the "
                                       << bytes.size() << " bytes " << head(bytes) << " expected";
}

bool Fault::Reached(bool inPlace, long long oldSize, long long newSize) const {
  if (!call) return at < newSize;  // the limit is on the file's length
  switch (*call) {
    case Call::Write: return at < (inPlace ? newSize - oldSize : newSize);
    case Call::Truncate: return inPlace && newSize < oldSize;
    case Call::Rename:
    case Call::FolderSync: return !inPlace;
    case Call::FileSync:
    case Call::Close: return true;
  }
  return true;
}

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
    EXPECT_GE(fault.Hits(), 1) << Name(*call) << " was never made to fail";
  } else {
    FileSizeLimit limit(static_cast<rlim_t>(after));
    action();
  }
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace faults
