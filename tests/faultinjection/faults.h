// Fault injection for file writes, without root: what a full disk, a quota,
// a failing device or a kill does to a program that writes a file.
//
// FileSizeLimit is the kernel's own refusal (RLIMIT_FSIZE): a write past the
// limit is cut short and the next one fails with EFBIG. Injection replaces
// open, write, fsync, close and rename of the whole test program (and of the
// modules it loads) and makes the calls that concern one folder fail, for the
// points the kernel cannot be made to fail on its own.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace faults {

enum class Call {
  Write,       // write() that needs new room in a file in the folder, once `after` bytes
               // went to such files; bytes written over a file's old bytes always land,
               // as on a full disk
  FileSync,    // fsync() of a file in the folder
  Truncate,    // ftruncate() of a file in the folder
  Close,       // close() of a file in the folder; the descriptor is closed all the same
  Rename,      // rename() of a file out of the folder
  FolderSync,  // fsync() of the folder itself
};

const char* Name(Call call);

// The `error` that makes an Injection kill the process (SIGKILL) at the call
// instead of failing it: a save cut short by a crash or a kill.
constexpr int kKillProcess = -1;

// While it lives, every `call` that concerns `folder` fails with `error`
// (or kills the process, kKillProcess). One at a time.
class Injection {
 public:
  Injection(Call call, const std::string& folder, int error, long long after = 0);
  ~Injection();
  Injection(const Injection&) = delete;
  Injection& operator=(const Injection&) = delete;
  // How many calls were made to fail: a test whose fault never fired proves nothing.
  int Hits() const;
};

// While it lives, the file system of `folder` seems unable to make a file
// without a name there (open with O_TMPFILE answers EOPNOTSUPP, as on file
// systems that lack it). Independent of Injection, so both can be armed.
class NoUnnamedFiles {
 public:
  explicit NoUnnamedFiles(const std::string& folder);
  ~NoUnnamedFiles();
  NoUnnamedFiles(const NoUnnamedFiles&) = delete;
  NoUnnamedFiles& operator=(const NoUnnamedFiles&) = delete;
  int Hits() const;
};

// While it lives, a file without a name made in `folder` cannot be given one
// (linking it through /proc or through its descriptor answers ENOENT), as on
// a system without /proc where the process lacks the privilege to do without.
class UnnamedFilesStayUnnamed {
 public:
  explicit UnnamedFilesStayUnnamed(const std::string& folder);
  ~UnnamedFilesStayUnnamed();
  UnnamedFilesStayUnnamed(const UnnamedFilesStayUnnamed&) = delete;
  UnnamedFilesStayUnnamed& operator=(const UnnamedFilesStayUnnamed&) = delete;
  int Hits() const;
};

// While it lives, counts what reaches the files of `folder`: the bytes
// written to them and their syncs to disk.
class Traffic {
 public:
  explicit Traffic(const std::string& folder);
  ~Traffic();
  Traffic(const Traffic&) = delete;
  Traffic& operator=(const Traffic&) = delete;
  long long BytesWritten() const;
  int FileSyncs() const;
};

// While it lives, runs `action` right after each change of the mode, owner,
// group or an extended attribute (fchmod, fchown, fsetxattr, fremovexattr)
// of a file in `folder`, with the name of the call: to look at the file as
// others could at that moment.
class AfterEachChange {
 public:
  AfterEachChange(const std::string& folder, std::function<void(const char* call)> action);
  ~AfterEachChange();
  AfterEachChange(const AfterEachChange&) = delete;
  AfterEachChange& operator=(const AfterEachChange&) = delete;
  int Hits() const;
};

// While it lives, the `nth` open() of exactly `path` (counting from 1) first
// runs `action`: someone else swapping the file between a look and the open.
class BeforeOpen {
 public:
  BeforeOpen(const std::string& path, int nth, std::function<void()> action);
  ~BeforeOpen();
  BeforeOpen(const BeforeOpen&) = delete;
  BeforeOpen& operator=(const BeforeOpen&) = delete;
  // How many opens of the path were seen.
  int Opens() const;
};

// Runs `action` in a child process and answers its exit code: 0 when it
// returned true, 1 when false, -100 - n when signal n ended it, and -1 when it
// had not ended after `seconds` (it is then killed): what must not wait, such
// as a read of a pipe, is run this way.
int InChild(const std::function<bool()>& action, int seconds = 60);

// While it lives, no file of this process may grow beyond `bytes`; SIGXFSZ is
// ignored, so the write fails instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit old_ {};
  struct sigaction oldAction_ {};
};

// While it lives, a process that runs as root acts as the ordinary user
// `nobody` (uid and gid 65534, no other groups) in every permission check, so
// that folders and files of other owners refuse it as they refuse a user.
// For a process that is not root it changes nothing.
class OrdinaryUser {
 public:
  static constexpr unsigned kNobody = 65534;
  OrdinaryUser();
  ~OrdinaryUser();
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

 private:
  bool switched_ = false;
  std::vector<gid_t> groups_;
};

// One way a write fails, as a row of a table of cases.
struct Fault {
  const char* what;
  std::optional<Call> call;  // none: the kernel's file size limit
  int error;     // what the failing call answers (the size limit: EFBIG)
  long long at;  // bytes written before the failure

  // Whether a save of `newSize` bytes over a file of `oldSize` bytes meets
  // this failure. A save by replacement writes the whole content to a new
  // file, then renames it and syncs the folder. A save in place (`inPlace`,
  // as for a file with a second name) renames nothing, needs new room only
  // for what outgrows the old file, and cuts the file only when it shrinks.
  bool Reached(bool inPlace, long long oldSize, long long newSize) const;
  // Whether the failure comes once the new content is whole and in place:
  // the file then holds it, and the save still reports the failure, since
  // the change may not outlive a crash.
  bool AfterTheRename() const { return call == Call::FolderSync; }
};

// The points at which a save of `size` bytes can fail: the kernel's size
// limit with no room or room for half, a full disk half-way, a quota
// exceeded at once, a failing sync, cut or close, a failing rename and a
// failing folder sync. Not every save meets each of them (Fault::Reached).
std::vector<Fault> SaveFaults(long long size);

// Runs `action` while a write into `folder` fails once `after` bytes are
// written: through `call` failing with `error`, or with no call through the
// kernel's file size limit. An injected fault that never fired fails the test.
void RunFailing(std::optional<Call> call, int error, const std::string& folder, long long after,
                const std::function<void()>& action);

// Whether the file at `path` holds exactly `bytes`; a failure names the sizes
// and the first bytes instead of printing whole files.
::testing::AssertionResult FileHolds(const std::string& path, const std::string& bytes);

// The names in a folder, hidden ones included, sorted: what a failed write
// must not add to.
std::vector<std::string> FolderEntries(const std::string& folder);

}  // namespace faults
