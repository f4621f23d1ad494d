#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "inifile.h"
#include "safewrite.h"

namespace {

// How long a write waits for another running copy of the program to finish
// its own; after that the write is given up like any other failed write.
constexpr int kLockWaitMs = 5000;

// Keeps other running copies of the program from writing the settings while
// this one reads, changes and writes them, so that neither loses the keys
// the other wrote: an exclusive lock on the settings folder. The kernel drops
// it when the process ends, however it ends, so a copy that crashed or was
// killed never holds up or loses a later write; and it needs no file of its
// own, so a folder that takes no new file is written too (in place).
class WriteLock {
 public:
  explicit WriteLock(const QByteArray& folder) {
    fd_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened for reading, or a file system without
    // locks, is written unlocked: a lost race with another copy costs less
    // than never saving.
    if (fd_ < 0) return;
    struct timespec start {};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    struct timespec pause = {0, 1000000};
    for (;;) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR)) return;
      struct timespec now {};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      if ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000 >= kLockWaitMs) {
        heldElsewhere_ = true;
        return;
      }
      ::nanosleep(&pause, nullptr);
      if (pause.tv_nsec < 16000000) pause.tv_nsec *= 2;
    }
  }
  ~WriteLock() {
    if (fd_ >= 0) ::close(fd_);  // and with it the lock
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  // Whether another copy kept the lock all the time the write waited.
  bool HeldElsewhere() const { return heldElsewhere_; }

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
};

// What tells that a file is still the one read: the same file (device and
// inode), its size, and its modification and change times to the nanosecond.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  struct timespec modified {}, changed {};

  static FileIdentity Of(const struct stat& st) {
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  }
  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec &&
           a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
  }
};

// One settings file as last read or written.
struct LoadedFile {
  bool valid = false;     // false: read it (again) before use
  bool readable = false;  // false: it exists but could not be read; it is never written over then
  FileIdentity identity;
  IniDocument document;
};

std::mutex& FilesMutex() {
  static std::mutex m;
  return m;
}

QHash<QString, LoadedFile>& Files() {
  static QHash<QString, LoadedFile> files;
  return files;
}

// The identity of the file at `path` now; `ok` false when it cannot be told.
FileIdentity IdentityNow(const QByteArray& path, bool& ok) {
  struct stat st {};
  ok = true;
  if (::stat(path.constData(), &st) == 0) return FileIdentity::Of(st);
  ok = errno == ENOENT || errno == ENOTDIR;  // absent: a store without values
  return {};
}

// Reads the whole file; false when it exists and cannot be read. Only a
// regular file is read: a pipe, a device or a folder at its place is opened
// without waiting and counts as unreadable, so the store never blocks on it
// and never writes over it. A file that changes while it is read is read
// again.
bool ReadFile(const QByteArray& path, FileIdentity& identity, QByteArray& bytes) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      identity = {};
      bytes.clear();
      return errno == ENOENT || errno == ENOTDIR;
    }
    struct stat before {}, after {};
    bool ok = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    bytes.clear();
    if (ok) bytes.reserve(static_cast<qsizetype>(before.st_size));
    char buffer[64 * 1024];
    while (ok) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      bytes.append(buffer, n);
    }
    ok = ok && ::fstat(fd, &after) == 0;
    ::close(fd);
    if (!ok) return false;
    identity = FileIdentity::Of(after);
    if (FileIdentity::Of(before) == identity && bytes.size() == after.st_size) return true;
  }
  return false;
}

// The file at `path` as it is on disk now: read when it was not read yet or
// changed since. Call with the files mutex held.
LoadedFile& Current(const QString& path) {
  LoadedFile& file = Files()[path];
  const QByteArray native = QFile::encodeName(path);
  bool known = false;
  const FileIdentity now = IdentityNow(native, known);
  if (file.valid && known && now == file.identity) return file;

  QByteArray bytes;
  FileIdentity identity;
  file.readable = ReadFile(native, identity, bytes);
  file.identity = identity;
  file.document = file.readable ? IniDocument(std::move(bytes)) : IniDocument();
  file.valid = file.readable;
  return file;
}

}  // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
  const QString path = SettingsFileName(appName);
  std::lock_guard guard(FilesMutex());
  return Current(path).document.Value(section, key).value_or(defaultValue);
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
  SaveSettings(appName, section, {{key, value}});
}

// A write that fails leaves the settings file as it was and says nothing: the
// program goes on with the values it has.
void SaveSettings(const QString& appName, const QString& section, const QList<SettingValue>& values) {
  const QString path = SettingsFileName(appName);
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) return;
  // Another running copy of the program writes the same file: the file is
  // read, changed and written under this lock, so that the keys the other
  // copy wrote meanwhile are kept.
  const WriteLock lock(QFile::encodeName(folder));
  if (lock.HeldElsewhere()) return;

  std::lock_guard guard(FilesMutex());
  LoadedFile& file = Current(path);
  if (!file.readable) return;  // never drop what cannot be read
  bool changed = false;
  for (const SettingValue& v : values) changed = file.document.SetValue(section, v.key, v.value) || changed;
  if (!changed && !file.document.Mended()) return;

  const QByteArray bytes = file.document.ToBytes();
  const QByteArray native = QFile::encodeName(path);
  // Until it is known what the file holds now, it is read again at next use.
  file.valid = false;
  if (ReplaceFileAtomically(native.constData(), bytes.constData(), static_cast<std::size_t>(bytes.size())) != 0) {
    return;
  }
  bool known = false;
  const FileIdentity now = IdentityNow(native, known);
  if (known && now.exists) {
    file.identity = now;
    file.valid = true;
  }
}

QString SettingsFileName(const QString& appName) {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + appName + u'/' + appName +
         u".ini"_qs;
}
