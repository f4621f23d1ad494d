#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>

#include "faults.h"
#include "runtime_error.h"
#include "safefile.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  return f.readAll();
}

void WriteRaw(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// The error number a failed replacement raises; 0 when it succeeded.
int ReplaceAndCatch(const QString& path, const QByteArray& bytes) {
  try {
    ReplaceFileSafely(path, bytes);
    return 0;
  } catch (const RuntimeError& e) {
    return e.Number();
  }
}

// The run-time error a save reports when a call fails with `error`.
int NumberOf(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG ? ErrDiskFull : ErrPathFileAccess;
}

class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // Whatever the outcome, no temporary file is left beside the target.
  void ExpectOnlyEntries(const QStringList& names) const {
    QStringList got = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    got.sort();
    QStringList want = names;
    want.sort();
    EXPECT_EQ(got, want);
  }
  QTemporaryDir dir_;
};

TEST_F(SafeFileTest, CreatesAndReplacesWholeFiles) {
  const QString p = Path("book.csv");
  ASSERT_EQ(ReplaceAndCatch(p, QByteArray("first\r\n")), 0);
  EXPECT_EQ(ReadAll(p), QByteArray("first\r\n"));

  WriteRaw(p, QByteArray(100000, 'x'));
  ASSERT_EQ(ReplaceAndCatch(p, QByteArray("short\r\n")), 0);
  EXPECT_EQ(ReadAll(p), QByteArray("short\r\n"));  // nothing of the longer old file remains

  ASSERT_EQ(ReplaceAndCatch(p, QByteArray()), 0);
  EXPECT_EQ(QFileInfo(p).size(), 0);
  ExpectOnlyEntries({"book.csv"});
}

TEST_F(SafeFileTest, KeepsPermissionsAndLinks) {
  const QString p = Path("book.vcf");
  WriteRaw(p, "old");
  ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0640), 0);
  ASSERT_EQ(ReplaceAndCatch(p, "new"), 0);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  const QString link = Path("link.vcf");
  ASSERT_TRUE(QFile::link(p, link));
  ASSERT_EQ(ReplaceAndCatch(link, "through the link"), 0);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadAll(p), QByteArray("through the link"));

  // A link to a link to a file that is not there yet makes that file.
  const QString second = Path("second.vcf");
  ASSERT_TRUE(QFile::link(u"new.vcf"_qs, second));
  ASSERT_TRUE(QFile::link(second, Path("first.vcf")));
  ASSERT_EQ(ReplaceAndCatch(Path("first.vcf"), "made"), 0);
  EXPECT_EQ(ReadAll(Path("new.vcf")), QByteArray("made"));
  EXPECT_TRUE(QFileInfo(Path("first.vcf")).isSymLink());

  // Links in a circle lead nowhere: nothing is written.
  ASSERT_TRUE(QFile::link(Path("loop2"), Path("loop1")));
  ASSERT_TRUE(QFile::link(Path("loop1"), Path("loop2")));
  EXPECT_EQ(ReplaceAndCatch(Path("loop1"), "x"), ErrPathFileAccess);
  EXPECT_TRUE(QFileInfo(Path("loop1")).isSymLink());
  ExpectOnlyEntries({"book.vcf", "link.vcf", "first.vcf", "second.vcf", "new.vcf", "loop1", "loop2"});
}

// Failures that every user meets, root included: the old file stays as it was.
TEST_F(SafeFileTest, FailuresLeaveEverythingAsItWas) {
  const QString existing = Path("book.vcf");
  WriteRaw(existing, "the only copy\r\n");
  const QString folder = Path("folder");
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString pipe = Path("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

  struct Case {
    QString path;
    int number;
  } cases[] = {
      {Path("missing/book.vcf"), ErrPathNotFound},
      {existing + "/book.vcf", ErrPathNotFound},  // a file where a folder should be
      {folder, ErrPathFileAccess},
      {pipe, ErrPathFileAccess},
      {QString(), ErrPathFileAccess},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceAndCatch(c.path, "new content"), c.number) << c.path.toStdString();
  }
  EXPECT_EQ(ReadAll(existing), QByteArray("the only copy\r\n"));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ExpectOnlyEntries({"book.vcf", "folder", "pipe"});
}

// Only a file that refuses the user is error 70, which Save As reports as a
// file in use. A file they may write is written wherever it lies: in a folder
// that takes no new file, or in a shared sticky folder under another owner.
// Root may write anything, so root acts as an ordinary user here.
TEST_F(SafeFileTest, AWritableFileIsWrittenWhereverItLies) {
  const auto native = [](const QString& p) { return QFile::encodeName(p); };
  ASSERT_EQ(::chmod(native(dir_.path()).constData(), 0755), 0);
  const QString readOnly = Path("readonly.vcf");
  WriteRaw(readOnly, "kept");
  ASSERT_EQ(::chmod(native(readOnly).constData(), 0444), 0);

  const QString locked = Path("locked");
  ASSERT_TRUE(QDir().mkdir(locked));
  const QString inside = locked + "/book.vcf";
  WriteRaw(inside, "old content, longer than the new");
  ASSERT_EQ(::chmod(native(inside).constData(), 0666), 0);
  ASSERT_EQ(::chmod(native(locked).constData(), 0555), 0);

  // Under root this file belongs to another user than the writer.
  const QString shared = Path("shared");
  ASSERT_TRUE(QDir().mkdir(shared));
  ASSERT_EQ(::chmod(native(shared).constData(), 01777), 0);
  const QString others = shared + "/theirs.csv";
  WriteRaw(others, "old");
  ASSERT_EQ(::chmod(native(others).constData(), 0666), 0);
  struct stat owner {};
  ASSERT_EQ(::stat(native(others).constData(), &owner), 0);
  {
    faults::OrdinaryUser user;
    EXPECT_EQ(ReplaceAndCatch(readOnly, "new"), ErrPermissionDenied);
    EXPECT_EQ(ReplaceAndCatch(locked + "/other.csv", "new"), ErrPermissionDenied);
    EXPECT_EQ(ReplaceAndCatch(inside, "new"), 0);
    EXPECT_EQ(ReplaceAndCatch(others, "new and longer than before"), 0);
  }
  EXPECT_EQ(ReadAll(readOnly), QByteArray("kept"));
  EXPECT_EQ(ReadAll(inside), QByteArray("new"));
  EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{"book.vcf"});
  EXPECT_EQ(ReadAll(others), QByteArray("new and longer than before"));
  EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden), QStringList{"theirs.csv"});
  struct stat after {};
  ASSERT_EQ(::stat(native(others).constData(), &after), 0);
  EXPECT_EQ(after.st_uid, owner.st_uid);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  ::chmod(native(locked).constData(), 0755);
}

// A save keeps the file as its user has it: owner, group, mode and every
// hard link, whoever saves it. Only root can make a file of another owner.
TEST_F(SafeFileTest, KeepsOwnerGroupModeAndEveryName) {
  const bool root = ::geteuid() == 0;
  const uid_t nobody = faults::OrdinaryUser::kNobody;
  struct Case {
    const char* what;
    bool otherOwner;
    bool otherGroup;
    bool secondName;
  } cases[] = {
      {"own file with a second name", false, false, true},
      {"another user's file", true, true, false},
      {"another user's file with a second name", true, true, true},
      {"own file of another group", false, true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if ((c.otherOwner || c.otherGroup) && !root) continue;  // only root gives files away
    const QString p = Path(u"book%1.vcf"_qs.arg(++n));
    const QString second = Path(u"second%1.vcf"_qs.arg(n));
    const QByteArray native = QFile::encodeName(p);
    WriteRaw(p, "old content\r\n");
    if (c.secondName) {
      ASSERT_EQ(::link(native.constData(), QFile::encodeName(second).constData()), 0);
    }
    ASSERT_EQ(::chown(native.constData(), c.otherOwner ? nobody : ::geteuid(), c.otherGroup ? nobody : ::getegid()), 0);
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(::stat(native.constData(), &before), 0);

    for (const QByteArray& content : {QByteArray("the new phonebook, longer than the old\r\n"), QByteArray("short")}) {
      ASSERT_EQ(ReplaceAndCatch(p, content), 0);
      EXPECT_EQ(ReadAll(p), content);
      if (c.secondName) {
        EXPECT_EQ(ReadAll(second), content);
      }
      struct stat after {};
      ASSERT_EQ(::stat(native.constData(), &after), 0);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_gid, before.st_gid);
      EXPECT_EQ(after.st_mode & 07777, 0640u);
      EXPECT_EQ(after.st_nlink, before.st_nlink);
    }
  }
  QStringList names;
  for (int i = 1; i <= n; ++i) {
    names << u"book%1.vcf"_qs.arg(i);
    if (cases[i - 1].secondName) names << u"second%1.vcf"_qs.arg(i);
  }
  ExpectOnlyEntries(names);
}

// What a standard tool prints: the file's ACL (getfacl) or all of its
// extended attributes (getfattr).
QByteArray ToolOutput(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    return "<" + program.toUtf8() + " failed: " + p.readAllStandardError() + ">";
  }
  return p.readAllStandardOutput();
}
QByteArray Acl(const QString& path) { return ToolOutput(u"getfacl"_qs, {u"-n"_qs, u"--absolute-names"_qs, path}); }
QByteArray AllAttributes(const QString& path) {
  return ToolOutput(u"getfattr"_qs, {u"-d"_qs, u"-m"_qs, u"-"_qs, u"-e"_qs, u"hex"_qs, u"--absolute-names"_qs, path});
}
bool Setfacl(const QStringList& arguments) { return QProcess::execute(u"setfacl"_qs, arguments) == 0; }
ino_t InodeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A save never lets anyone read or write the file who could not before: its
// ACL and extended attributes go over to the new file, and an ACL the new
// file would get from its folder is not kept. Root makes the owners and
// checks as the ordinary user who is a member of the file's group.
TEST_F(SafeFileTest, ASaveKeepsTheAclAndTheExtendedAttributes) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root makes files of other groups and reads as another user";
  const unsigned nobody = faults::OrdinaryUser::kNobody;
  const QString folder = dir_.path();
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
  // The folder would give every new file to the ordinary user.
  if (!Setfacl({u"-m"_qs, u"d:u:%1:rw"_qs.arg(nobody), folder})) GTEST_SKIP() << "this file system keeps no ACLs";

  struct Case {
    const char* what;
    const char* acl;  // none: the file has only its mode
  } cases[] = {
      // `ls -l` shows 0660; the group bits are the ACL's mask.
      {"the owning group shut out by the ACL", "u::rw,u:1234:rw,g::-,m::rw,o::-"},
      {"no ACL, mode 0600", nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString p = Path(u"book%1.vcf"_qs.arg(++n));
    WriteRaw(p, "old\r\n");
    const QByteArray native = QFile::encodeName(p);
    ASSERT_EQ(::chown(native.constData(), 0, nobody), 0);
    if (c.acl != nullptr) {
      ASSERT_TRUE(Setfacl({u"--set"_qs, QString::fromLatin1(c.acl), p}));
    } else {
      ASSERT_TRUE(Setfacl({u"-b"_qs, p}));
      ASSERT_EQ(::chmod(native.constData(), 0600), 0);
    }
    ASSERT_EQ(::setxattr(native.constData(), "user.note", "\x00keep\xff", 6, 0), 0);
    const QByteArray acl = Acl(p);
    const QByteArray attributes = AllAttributes(p);
    ASSERT_TRUE(attributes.contains("user.note")) << attributes.constData();
    const ino_t before = InodeOf(p);

    ASSERT_EQ(ReplaceAndCatch(p, "the new phonebook\r\n"), 0);
    EXPECT_EQ(ReadAll(p), QByteArray("the new phonebook\r\n"));
    EXPECT_NE(InodeOf(p), before) << "replaced by a new file, which had to get them";
    EXPECT_EQ(Acl(p), acl);
    EXPECT_EQ(AllAttributes(p), attributes);
    faults::OrdinaryUser member;  // in the file's group, and the folder's default ACL names it
    EXPECT_LT(::open(native.constData(), O_RDONLY | O_CLOEXEC), 0);
    EXPECT_EQ(errno, EACCES);
  }
}

// Not even for a moment may a save let anyone open the new file who may not
// open the old one, also where it has a name from the start (a file system
// that cannot make files without a name). Another user watches the folder:
// after every change of the new file's mode, owner or attributes they try to
// open every name in it, for reading and for writing, and get nothing. The
// watcher is the ordinary user, a member of the file's group in the first
// case and named by the folder's default ACL in the second.
TEST_F(SafeFileTest, NoMomentOfASaveLetsAnotherUserOpenTheNewFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root makes files of other groups and acts as another user";
  const unsigned nobody = faults::OrdinaryUser::kNobody;
  ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
  struct Case {
    const char* what;
    const char* folderAcl;  // the folder's default ACL; none: no ACL
    gid_t group;
    const char* acl;  // the file's ACL; none: only its mode
    mode_t mode;
  } cases[] = {
      {"the owning group shut out by the ACL", nullptr, nobody, "u::rw,u:1234:rw,g::-,m::rw,o::-", 0},
      {"a folder whose default ACL names the user", "d:u:65534:rw", 0, nullptr, 0640},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString folder = Path(u"folder%1"_qs.arg(++n));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    if (c.folderAcl != nullptr && !Setfacl({u"-m"_qs, QString::fromLatin1(c.folderAcl), folder})) {
      GTEST_SKIP() << "this file system keeps no ACLs";
    }
    const QString p = folder + u"/book.vcf"_qs;
    const QByteArray native = QFile::encodeName(p);
    for (const bool named : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (named ? ", a temporary name" : ", no name"));
      QFile::remove(p);
      WriteRaw(p, "old\r\n");
      ASSERT_EQ(::chown(native.constData(), 0, c.group), 0);
      if (c.acl != nullptr) {
        ASSERT_TRUE(Setfacl({u"--set"_qs, QString::fromLatin1(c.acl), p}));
      } else {
        ASSERT_TRUE(Setfacl({u"-b"_qs, p}));
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
      }
      const QByteArray acl = Acl(p);

      std::optional<faults::NoUnnamedFiles> noUnnamed;
      if (named) noUnnamed.emplace(folder.toStdString());
      QStringList opened;
      int temporaryNames = 0;
      {
        faults::AfterEachChange watch(folder.toStdString(), [&](const char* call) {
          faults::OrdinaryUser other;
          for (const std::string& name : faults::FolderEntries(folder.toStdString())) {
            if (name != "book.vcf") ++temporaryNames;
            const std::string path = folder.toStdString() + "/" + name;
            for (const int mode : {O_RDONLY, O_WRONLY}) {
              const int fd = ::open(path.c_str(), mode | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
              if (fd < 0) continue;
              ::close(fd);
              opened << u"%1 after %2 (%3)"_qs.arg(QString::fromStdString(name), QString::fromLatin1(call),
                                                   mode == O_RDONLY ? u"read"_qs : u"write"_qs);
            }
          }
        });
        ASSERT_EQ(ReplaceAndCatch(p, "the new phonebook\r\n"), 0);
        EXPECT_GE(watch.Hits(), 2) << "the new file's mode and ACL were never changed";
      }
      EXPECT_TRUE(opened.isEmpty()) << opened.join(u", "_qs).toStdString();
      if (named) {
        EXPECT_GE(noUnnamed->Hits(), 1);
        EXPECT_GT(temporaryNames, 0) << "the watcher never saw the new file";
      }
      EXPECT_EQ(ReadAll(p), QByteArray("the new phonebook\r\n"));
      EXPECT_EQ(Acl(p), acl);
      faults::OrdinaryUser other;
      EXPECT_LT(::open(native.constData(), O_RDONLY | O_CLOEXEC), 0);
    }
  }
}

// A file whose folder another user may write can be swapped for a pipe or a
// file of theirs between the look at it and the moment it is written where it
// lies (it has a second name). The save then stops at once, before writing
// anything, and the phonebook under the other name keeps its bytes; the pipe
// is neither waited on nor written, the other file not written. A close that
// reports a failed write puts the old bytes back without looking the file up
// again by its name. A file with one name, replaced by a rename, takes its
// ACL and attributes from no file put in its place: that save stops too.
TEST_F(SafeFileTest, AFileSwappedBeforeItIsWrittenInPlaceStopsTheSave) {
  const QString p = Path("book.vcf");
  const QString second = Path("second.vcf");
  const QString theirs = Path("theirs");
  const std::string target = QFile::encodeName(p).toStdString();
  const auto pipe = [&] { return ::unlink(target.c_str()) == 0 && ::mkfifo(target.c_str(), 0666) == 0; };
  const auto file = [&] {
    return ::rename(QFile::encodeName(theirs).constData(), target.c_str()) == 0;
  };
  const QByteArray old = "the old phonebook\r\n";
  const struct {
    const char* what;
    std::function<bool()> swap;
    int nth;               // the open of the file's name that would find it swapped
    bool closeFails;       // the close after the write reports a failure
    int answer;            // the error the save reports
    QByteArray atTheName;  // what the name holds afterwards; empty: the pipe
    bool linked = true;    // the file has a second name
  } cases[] = {
      {"a pipe", pipe, 1, false, ErrPathFileAccess, {}},
      {"a file of someone else", file, 1, false, ErrPathFileAccess, "theirs"},
      // Only a second open would find the pipe; there is none.
      {"a pipe after the close failed", pipe, 2, true, ErrDiskFull, old},
      {"a file of someone else, one name", file, 1, false, ErrPathFileAccess, "theirs", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(p);
    QFile::remove(second);
    WriteRaw(p, old);
    WriteRaw(theirs, "theirs");
    if (c.linked) {
      ASSERT_EQ(::link(target.c_str(), QFile::encodeName(second).constData()), 0);
    }
    const int answer = faults::InChild(
        [&] {
          faults::BeforeOpen swap(target, c.nth, [&] {
            if (!c.swap()) ::_exit(3);
          });
          std::optional<faults::Injection> close;
          if (c.closeFails) close.emplace(faults::Call::Close, dir_.path().toStdString(), ENOSPC);
          return ReplaceAndCatch(p, "the new phonebook, much longer than the old one\r\n") == c.answer;
        },
        20);
    EXPECT_EQ(answer, 0) << (answer == -1 ? "the save waited" : "the save reported no error, or the wrong one");
    if (c.linked) {
      EXPECT_EQ(ReadAll(second), old);
    }
    struct stat st {};
    ASSERT_EQ(::lstat(target.c_str(), &st), 0);
    if (c.atTheName.isEmpty()) {
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
    } else {
      EXPECT_EQ(ReadAll(p), c.atTheName);
    }
  }
  QFile::remove(p);
  QFile::remove(theirs);
  ExpectOnlyEntries({});
}

// The content is written and synced once per save, whichever way the new
// file is made: without a name, with a temporary name where the file system
// cannot make one without, or where a file without a name could not be
// named afterwards (no /proc, no privilege), which is asked before writing.
TEST_F(SafeFileTest, ASaveWritesItsContentOnce) {
  const QString p = Path("book.vcf");
  const std::string folder = dir_.path().toStdString();
  const QByteArray content(100000, 'n');
  enum How { kNoName, kTemporaryName, kCannotBeNamed };
  const struct {
    const char* what;
    How how;
  } cases[] = {
      {"a file without a name", kNoName},
      {"no files without a name", kTemporaryName},
      {"a file without a name that cannot be named", kCannotBeNamed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw(p, "old");
    std::optional<faults::NoUnnamedFiles> refused;
    std::optional<faults::UnnamedFilesStayUnnamed> unnamed;
    if (c.how == kTemporaryName) refused.emplace(folder);
    if (c.how == kCannotBeNamed) unnamed.emplace(folder);
    faults::Traffic traffic(folder);
    ASSERT_EQ(ReplaceAndCatch(p, content), 0);
    EXPECT_EQ(traffic.BytesWritten(), content.size());
    EXPECT_EQ(traffic.FileSyncs(), 1);
    EXPECT_EQ(ReadAll(p), content);
    ExpectOnlyEntries({"book.vcf"});
    if (refused) {
      EXPECT_GE(refused->Hits(), 1);
    }
    if (unnamed) {
      EXPECT_GE(unnamed->Hits(), 1);
    }
  }
}

// An attribute the saving user may not give a file (a security attribute,
// which only the administrator sets) is kept by writing the file in place.
TEST_F(SafeFileTest, AnAttributeThatCannotBeCopiedIsKeptByWritingInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root sets a security attribute";
  const unsigned nobody = faults::OrdinaryUser::kNobody;
  ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0777), 0);
  const QString p = Path("book.vcf");
  WriteRaw(p, "old content, longer than the new\r\n");
  const QByteArray native = QFile::encodeName(p);
  ASSERT_EQ(::chown(native.constData(), nobody, nobody), 0);
  if (::setxattr(native.constData(), "security.pelorin", "label", 5, 0) != 0) {
    GTEST_SKIP() << "this file system keeps no security attributes";
  }
  const QByteArray attributes = AllAttributes(p);
  const ino_t before = InodeOf(p);
  {
    faults::OrdinaryUser owner;
    EXPECT_EQ(ReplaceAndCatch(p, "new\r\n"), 0);
  }
  EXPECT_EQ(ReadAll(p), QByteArray("new\r\n"));
  EXPECT_EQ(InodeOf(p), before);
  EXPECT_EQ(AllAttributes(p), attributes);
  ExpectOnlyEntries({"book.vcf"});
}

// A file mounted into place (a container's volume) cannot be replaced by a
// rename; it is written where it is. The mount lives in a namespace of a
// child process of its own, so that nothing outlives the test.
TEST_F(SafeFileTest, AFileMountedIntoPlaceIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root mounts";
  const QString source = Path("volume.vcf");
  const QString p = Path("book.vcf");
  WriteRaw(source, "the mounted phonebook, old\r\n");
  WriteRaw(p, "hidden under the mount\r\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(QFile::encodeName(source).constData(), QFile::encodeName(p).constData(), nullptr, MS_BIND, nullptr) != 0) {
      ::_exit(2);
    }
    ::_exit(ReplaceAndCatch(p, "the new phonebook\r\n") == 0 && ReadAll(p) == "the new phonebook\r\n" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed or wrote elsewhere";
  EXPECT_EQ(ReadAll(source), QByteArray("the new phonebook\r\n"));
  EXPECT_EQ(ReadAll(p), QByteArray("hidden under the mount\r\n"));
  ExpectOnlyEntries({"book.vcf", "volume.vcf"});
}

// A write in place that fails at any step puts the old bytes back under every
// name of the file, whether the new content is longer or shorter.
TEST_F(SafeFileTest, AFailedWriteInPlaceKeepsTheOldBytes) {
  const QByteArray longer = "BEGIN:NEW" + QByteArray(30000, 'n');
  const QByteArray shorter = "BEGIN:NEW" + QByteArray(3000, 'n');
  const QByteArray old = QByteArray(10000, 'o') + "END:OLD";
  const QString p = Path("book.vcf");
  const QString second = Path("second.vcf");
  WriteRaw(p, old);
  ASSERT_EQ(::link(QFile::encodeName(p).constData(), QFile::encodeName(second).constData()), 0);
  for (const QByteArray& content : {longer, shorter}) {
    for (const faults::Fault& f : faults::SaveFaults(content.size())) {
      if (!f.Reached(true, old.size(), content.size())) continue;
      SCOPED_TRACE(std::string(f.what) + (content.size() > old.size() ? ", longer" : ", shorter"));
      int number = 0;
      faults::RunFailing(f.call, f.error, dir_.path().toStdString(), f.at,
                         [&] { number = ReplaceAndCatch(second, content); });
      EXPECT_EQ(number, NumberOf(f.error));
      EXPECT_TRUE(faults::FileHolds(p.toStdString(), old.toStdString()));
      EXPECT_EQ(QFileInfo(second).size(), old.size());
    }
  }
  ExpectOnlyEntries({"book.vcf", "second.vcf"});
  ASSERT_EQ(ReplaceAndCatch(second, longer), 0);
  EXPECT_TRUE(faults::FileHolds(p.toStdString(), longer.toStdString()));
}

// A write that fails at any step leaves the old file byte for byte and no
// temporary file; the failures come from the kernel (a file size limit) or
// from the system calls made to fail. Only a failure past the rename leaves
// the new file, whole. Both ways of making the new file are tried: without a
// name, and with a temporary name where the file system cannot do without.
TEST_F(SafeFileTest, AWriteThatFailsAtAnyStepKeepsTheOldFile) {
  const qsizetype size = 10000;
  QByteArray content(size, 'n');
  content.replace(0, 9, "BEGIN:NEW");
  const QByteArray old = QByteArray(size * 3 / 2, 'o') + "END:OLD";
  const QString p = Path("book.vcf");
  for (const bool named : {false, true}) {
    std::optional<faults::NoUnnamedFiles> noUnnamed;
    if (named) noUnnamed.emplace(dir_.path().toStdString());
    for (const faults::Fault& f : faults::SaveFaults(size)) {
      if (!f.Reached(false, old.size(), size)) continue;
      SCOPED_TRACE(std::string(f.what) + (named ? ", temporary name" : ", no name"));
      WriteRaw(p, old);
      int number = 0;
      faults::RunFailing(f.call, f.error, dir_.path().toStdString(), f.at,
                         [&] { number = ReplaceAndCatch(p, content); });
      EXPECT_EQ(number, NumberOf(f.error));
      EXPECT_TRUE(faults::FileHolds(p.toStdString(), (f.AfterTheRename() ? content : old).toStdString()));
      ExpectOnlyEntries({"book.vcf"});
    }
    // The same content is written whole once nothing fails, also when it just
    // fits under the limit.
    {
      faults::FileSizeLimit limit(static_cast<rlim_t>(size));
      ASSERT_EQ(ReplaceAndCatch(p, content), 0);
    }
    EXPECT_TRUE(faults::FileHolds(p.toStdString(), content.toStdString()));
    if (named) {
      EXPECT_GE(noUnnamed->Hits(), 1) << "the file without a name was never refused";
    }
  }
}

// A save killed before its new file is complete leaves no file behind, of
// the new content or of a temporary name: the new file has no name until
// the moment of the rename.
TEST_F(SafeFileTest, AKilledSaveLeavesNothingBehind) {
  const QString p = Path("book.vcf");
  const QByteArray content(200000, 'n');
  for (const bool existing : {true, false}) {
    for (const faults::Call call : {faults::Call::Write, faults::Call::FileSync}) {
      SCOPED_TRACE(std::string(faults::Name(call)) + (existing ? ", over a file" : ", a new file"));
      QFile::remove(p);
      if (existing) WriteRaw(p, "the old phonebook\r\n");
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        faults::Injection kill(call, dir_.path().toStdString(), faults::kKillProcess);
        ReplaceAndCatch(p, content);
        ::_exit(0);  // not killed: the test fails below
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not cut short";
      if (existing) {
        EXPECT_EQ(ReadAll(p), QByteArray("the old phonebook\r\n"));
        ExpectOnlyEntries({"book.vcf"});
      } else {
        ExpectOnlyEntries({});
      }
    }
  }
}

// Past the rename the new file is whole and in place; a folder that cannot
// be synced is still reported, since the change may not outlive a crash. A
// file system that cannot sync at all is written without it.
TEST_F(SafeFileTest, SyncFailuresAfterTheDataIsWhole) {
  const QString p = Path("book.csv");
  WriteRaw(p, "old");
  {
    faults::Injection fault(faults::Call::FolderSync, dir_.path().toStdString(), EIO);
    EXPECT_EQ(ReplaceAndCatch(p, "new and whole"), ErrPathFileAccess);
    EXPECT_EQ(fault.Hits(), 1);
  }
  EXPECT_EQ(ReadAll(p), QByteArray("new and whole"));
  for (const int unsupported : {EINVAL, ENOTSUP}) {
    faults::Injection fault(faults::Call::FileSync, dir_.path().toStdString(), unsupported);
    EXPECT_EQ(ReplaceAndCatch(p, "written without a sync"), 0);
    EXPECT_EQ(fault.Hits(), 1);
  }
  EXPECT_EQ(ReadAll(p), QByteArray("written without a sync"));
  ExpectOnlyEntries({"book.csv"});
}

}  // namespace
