// The settings store: the INI layout it reads and writes, compared with
// QSettings, which wrote the file before; what it keeps of a file edited by
// hand; and a disk that fails: a write that cannot be completed leaves the
// settings file as it was and reports nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>

#include "faults.h"
#include "settings.h"

namespace {

const QString kApp = u"PelorinFaults"_qs;
const QString kSection = u"Settings"_qs;

class SettingsFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only ever inside the test's own configuration folder (CTest sets it).
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty()) GTEST_SKIP() << "XDG_CONFIG_HOME is not set; run through ctest";
    folder_ = home + u'/' + kApp;
    QDir(folder_).removeRecursively();
  }
  void TearDown() override {
    if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
  }

  QString File() const { return folder_ + u'/' + kApp + u".ini"_qs; }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void WriteFile(const QByteArray& bytes) const {
    ASSERT_TRUE(QDir().mkpath(folder_));
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  // A copy of the settings file under a name QSettings has not read yet (it
  // keeps what it read by name).
  QString CopyForQSettings() {
    const QString copy = folder_ + u"/copy%1.ini"_qs.arg(++copies_);
    EXPECT_TRUE(QFile::copy(File(), copy));
    return copy;
  }
  // A value as the earlier store gave it: a value with unquoted commas comes
  // back from QSettings as a list, which it joined with commas.
  static QString AsEarlierStoreRead(const QVariant& v) {
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',');
    return v.toString();
  }

  QString folder_;
  int copies_ = 0;
};

using SettingsFileTest = SettingsFaultsTest;

TEST_F(SettingsFaultsTest, AFailedWriteKeepsTheOldSettingsFile) {
  for (int i = 0; i < 20; ++i) SaveSetting(kApp, kSection, u"ColWidth%1"_qs.arg(i), QString(100, QChar(u'0' + i % 10)));
  SaveSetting(kApp, kSection, u"ImagePath"_qs, u"/home/user/写真/"_qs);
  const QByteArray old = Read(File());
  ASSERT_GT(old.size(), 2000);
  const QString longer(3000, u'x');  // the new file is larger than the old one by this much

  // The new file outgrows the old one by about 3000 bytes.
  const long long newSize = old.size() + longer.size() - QByteArray("/home/user/写真/").size();
  std::vector<faults::Fault> faultsTable = faults::SaveFaults(newSize);
  // Room for a copy of the old file but not for the new one: QSettings itself
  // would report success here and leave a cut file.
  faultsTable.push_back({"room for the old size only", std::nullopt, EFBIG, old.size() + 1000});
  // A settings file with a second name (kept with the user's other files, say)
  // is written in place, and keeps its old bytes under both names just the same.
  const QString second = folder_ + u"-second.ini"_qs;
  QFile::remove(second);
  for (const bool inPlace : {false, true}) {
    if (inPlace) {
      ASSERT_EQ(::link(QFile::encodeName(File()).constData(), QFile::encodeName(second).constData()), 0);
    }
    for (const faults::Fault& f : faultsTable) {
      if (!f.Reached(inPlace, old.size(), newSize)) continue;
      SCOPED_TRACE(std::string(f.what) + (inPlace ? ", written in place" : ""));
      if (f.AfterTheRename()) {
        // The new file is whole and in place before the failure: it stands,
        // and the next write goes on from it. Put the old one back for the
        // rows after this one.
        faults::RunFailing(f.call, f.error, folder_.toStdString(), f.at,
                           [&] { SaveSetting(kApp, kSection, u"ImagePath"_qs, longer); });
        EXPECT_EQ(GetSetting(kApp, kSection, u"ImagePath"_qs), longer);
        SaveSetting(kApp, kSection, u"ImagePath"_qs, u"/home/user/写真/"_qs);
        ASSERT_TRUE(faults::FileHolds(File().toStdString(), old.toStdString()));
        continue;
      }
      faults::RunFailing(f.call, f.error, folder_.toStdString(), f.at,
                         [&] { SaveSetting(kApp, kSection, u"ImagePath"_qs, longer); });
      EXPECT_TRUE(faults::FileHolds(File().toStdString(), old.toStdString()));
      if (inPlace) {
        EXPECT_TRUE(faults::FileHolds(second.toStdString(), old.toStdString()));
      }
      EXPECT_EQ(faults::FolderEntries(folder_.toStdString()), std::vector<std::string>{(kApp + u".ini"_qs).toStdString()});
      EXPECT_EQ(GetSetting(kApp, kSection, u"ImagePath"_qs), u"/home/user/写真/");
      EXPECT_EQ(GetSetting(kApp, kSection, u"ColWidth19"_qs), QString(100, u'9'));
    }
  }
  SaveSetting(kApp, kSection, u"ImagePath"_qs, longer);
  EXPECT_EQ(GetSetting(kApp, kSection, u"ImagePath"_qs), longer);
  EXPECT_EQ(GetSetting(kApp, kSection, u"ColWidth0"_qs), QString(100, u'0'));
  EXPECT_EQ(Read(second), Read(File())) << "both names hold the new settings";
  QFile::remove(second);
}

// Settings written by a program run as root (sudo) keep the user's file
// theirs: its owner, group and mode stay.
TEST_F(SettingsFaultsTest, AWriteKeepsTheFilesOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can write another user's settings";
  SaveSetting(kApp, kSection, u"MainLeft"_qs, u"100"_qs);
  const QByteArray native = QFile::encodeName(File());
  const unsigned nobody = faults::OrdinaryUser::kNobody;
  ASSERT_EQ(::chown(native.constData(), nobody, nobody), 0);
  ASSERT_EQ(::chmod(native.constData(), 0600), 0);
  SaveSettings(kApp, kSection, {{u"MainLeft"_qs, u"200"_qs}, {u"MainTop"_qs, u"300"_qs}});
  EXPECT_EQ(GetSetting(kApp, kSection, u"MainTop"_qs), u"300");
  struct stat st {};
  ASSERT_EQ(::stat(native.constData(), &st), 0);
  EXPECT_EQ(st.st_uid, nobody);
  EXPECT_EQ(st.st_gid, nobody);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

using faults::InChild;

// A settings write needs nothing beside the settings file: a lock file left
// by a run that crashed while it wrote, just now, neither holds it up nor
// drops it, and a folder that takes no new file holds a file the user may
// write, which is written where it is. The keys already there stay.
TEST_F(SettingsFaultsTest, AWriteLandsWhateverTheFolderHolds) {
  WriteFile("[Settings]\nModelCode=603SH\n");
  const QByteArray folder = QFile::encodeName(folder_);
  const QByteArray file = QFile::encodeName(File());

  QFile stale(File() + u".lock"_qs);  // empty, as a kill leaves it most often
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  SaveSetting(kApp, kSection, u"MainLeft"_qs, u"120"_qs);
  EXPECT_TRUE(Read(File()).contains("MainLeft=120\n"));
  ASSERT_TRUE(stale.remove());

  // The folder is read-only to its owner; root, who may write anything,
  // acts as the ordinary user who owns both.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(folder.constData(), faults::OrdinaryUser::kNobody, faults::OrdinaryUser::kNobody), 0);
    ASSERT_EQ(::chown(file.constData(), faults::OrdinaryUser::kNobody, faults::OrdinaryUser::kNobody), 0);
  }
  ASSERT_EQ(::chmod(file.constData(), 0644), 0);
  ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
  {
    faults::OrdinaryUser owner;
    if (::access(file.constData(), W_OK) != 0) {
      ::chmod(folder.constData(), 0755);
      GTEST_SKIP() << "the test's folder cannot be reached as an ordinary user";
    }
    SaveSettings(kApp, kSection, {{u"MainTop"_qs, u"340"_qs}, {u"MainLeft"_qs, u"130"_qs}});
  }
  ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
  EXPECT_EQ(Read(File()).toStdString(), "[Settings]\nModelCode=603SH\nMainLeft=130\nMainTop=340\n");
  EXPECT_EQ(faults::FolderEntries(folder_.toStdString()), std::vector<std::string>{(kApp + u".ini"_qs).toStdString()});
}

// A pipe, a device or a folder where the settings file should be is neither
// waited on nor written over: the store answers the defaults at once.
TEST_F(SettingsFaultsTest, WhatIsNoFileIsNeitherReadNorWritten) {
  ASSERT_TRUE(QDir().mkpath(folder_));
  const QByteArray file = QFile::encodeName(File());
  const struct {
    const char* what;
    std::function<bool()> make;
    mode_t type;
  } cases[] = {
      {"a pipe", [&] { return ::mkfifo(file.constData(), 0600) == 0; }, S_IFIFO},
      {"a folder", [&] { return ::mkdir(file.constData(), 0700) == 0; }, S_IFDIR},
      {"a device", [&] { return ::symlink("/dev/zero", file.constData()) == 0; }, S_IFCHR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.make());
    const int answer = InChild([] {
      const bool defaults = GetSetting(kApp, kSection, u"MainLeft"_qs, u"default"_qs) == u"default";
      SaveSetting(kApp, kSection, u"MainLeft"_qs, u"120"_qs);
      return defaults && GetSetting(kApp, kSection, u"MainLeft"_qs).isEmpty();
    });
    EXPECT_EQ(answer, 0) << (answer == -1 ? "the store waited on it" : "it was read or written");
    struct stat st {};
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.type);
    if (c.type == S_IFDIR) {
      ASSERT_EQ(::rmdir(file.constData()), 0);
    } else {
      ASSERT_EQ(::unlink(file.constData()), 0);
    }
  }
}

// A write killed at any point before it is complete leaves the settings file
// as it was and nothing beside it.
TEST_F(SettingsFaultsTest, AKilledWriteLeavesNothingBehind) {
  SaveSetting(kApp, kSection, u"ImagePath"_qs, u"/home/user/写真/"_qs);
  const QByteArray old = Read(File());
  for (const faults::Call call : {faults::Call::Write, faults::Call::FileSync}) {
    SCOPED_TRACE(faults::Name(call));
    for (int i = 0; i < 3; ++i) {
      const int answer = InChild([&] {
        faults::Injection kill(call, folder_.toStdString(), faults::kKillProcess);
        SaveSetting(kApp, kSection, u"ImagePath"_qs, QString(100000, u'x'));
        return true;
      });
      EXPECT_EQ(answer, -100 - SIGKILL);
    }
    EXPECT_EQ(Read(File()), old);
    EXPECT_EQ(faults::FolderEntries(folder_.toStdString()),
              std::vector<std::string>{(kApp + u".ini"_qs).toStdString()});
  }
}

// Running copies of the program that write at the same moment keep each
// other's keys: each reads, changes and writes the file in turn.
TEST_F(SettingsFaultsTest, CopiesWritingAtOnceKeepEachOthersKeys) {
  constexpr int kCopies = 4;
  constexpr int kKeys = 30;
  std::vector<pid_t> children;
  for (int copy = 0; copy < kCopies; ++copy) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int k = 0; k < kKeys; ++k) SaveSetting(kApp, kSection, u"Copy%1Key%2"_qs.arg(copy).arg(k), u"v"_qs);
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const QByteArray text = Read(File());
  for (int copy = 0; copy < kCopies; ++copy) {
    for (int k = 0; k < kKeys; ++k) {
      EXPECT_TRUE(text.contains("Copy" + QByteArray::number(copy) + "Key" + QByteArray::number(k) + "=v\n"))
          << "copy " << copy << " lost key " << k;
    }
  }
}

// Each write is read back at once, also when the file keeps its size; what
// the program did not write itself survives.
TEST_F(SettingsFaultsTest, AValueIsReadBackRightAfterItIsWritten) {
  for (int i = 10; i < 40; ++i) {
    SaveSetting(kApp, kSection, u"MainLeft"_qs, QString::number(i));
    ASSERT_EQ(GetSetting(kApp, kSection, u"MainLeft"_qs), QString::number(i));
  }
  QFile f(File());
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("FontName=Noto, Sans\n[Other]\nkey=kept\n");
  f.close();
  const QString font = GetSetting(kApp, kSection, u"FontName"_qs);
  SaveSetting(kApp, kSection, u"MainTop"_qs, u"5"_qs);
  EXPECT_EQ(GetSetting(kApp, kSection, u"FontName"_qs), font);
  EXPECT_EQ(GetSetting(kApp, u"Other"_qs, u"key"_qs), u"kept");
  EXPECT_EQ(GetSetting(kApp, kSection, u"MainTop"_qs), u"5");
}

// A file written by QSettings, the store's earlier writer (QSettings' quoting,
// backslash and %U escapes, "@@", @String(...)), reads the same; after a write
// by the store QSettings still reads every key of it the same.
TEST_F(SettingsFileTest, AFileWrittenByTheEarlierStoreReadsTheSame) {
  QFile::remove(File());
  ASSERT_TRUE(QDir().mkpath(folder_));
  ASSERT_TRUE(QFile::copy(QDir(qEnvironmentVariable("PELORIN_FIXTURES")).filePath(u"settings/earlier-store.ini"_qs),
                          File()));
  QFile::setPermissions(File(), QFile::ReadOwner | QFile::WriteOwner);
  struct {
    QString section, key, value;
  } values[] = {
      {u"Settings"_qs, u"MainLeft"_qs, u"1200"_qs},
      {u"Settings"_qs, u"FontName"_qs, u"Noto Sans CJK JP"_qs},
      {u"Settings"_qs, u"FontSize"_qs, u"10.5"_qs},
      {u"Settings"_qs, u"FontBold"_qs, u"True"_qs},
      {u"Settings"_qs, u"ImagePath"_qs, u"/home/user/写真/"_qs},
      {u"Settings"_qs, u"MusicPath"_qs, u"/home/user/My Music, old;x=y/"_qs},
      {u"Settings"_qs, u"AudioPath"_qs, u" lead and trail "_qs},
      {u"Settings"_qs, u"VoicePath"_qs, u"C:\\tones\\\"q\""_qs},
      {u"Settings"_qs, u"ModelCode"_qs, u"@home"_qs},
      {u"Settings"_qs, u"Controls"_qs, u"a\nb\tc\rd\u0001f"_qs + QChar(0) + u"7"_qs},
      {u"Settings"_qs, u"Empty"_qs, u""_qs},
      {u"Settings"_qs, u"My Key"_qs, u"spaced key"_qs},
      {u"Settings"_qs, u"キー"_qs, u"値"_qs},
      {u"Settings"_qs, u"Grün"_qs, u"x"_qs},
      {u"Settings"_qs, u"a/b"_qs, u"slash"_qs},
      {u"PhotoMail"_qs, u"DocomoDomain"_qs, u"docomo.example"_qs},
      {u"Other Section"_qs, u"Comma"_qs, u"1,2,3"_qs},
  };
  const auto expectAll = [&](const char* when) {
    SCOPED_TRACE(when);
    QSettings outside(CopyForQSettings(), QSettings::IniFormat);
    EXPECT_EQ(outside.status(), QSettings::NoError);
    for (const auto& v : values) {
      EXPECT_EQ(GetSetting(kApp, v.section, v.key, u"absent"_qs), v.value) << v.key.toStdString();
      EXPECT_EQ(AsEarlierStoreRead(outside.value(v.section + u'/' + v.key)), v.value) << v.key.toStdString();
    }
  };
  expectAll("as the earlier store left it");
  SaveSetting(kApp, kSection, u"ColWidth3"_qs, u"2500"_qs);
  SaveSetting(kApp, kSection, u"MainLeft"_qs, u"-30"_qs);
  values[0].value = u"-30"_qs;
  expectAll("after two writes");
  EXPECT_EQ(GetSetting(kApp, kSection, u"ColWidth3"_qs), u"2500");
}

// Values as a user types them into the file read as QSettings read them
// before: blanks around, unquoted commas (a list, joined again), a comment
// after ";", escapes, quotes around part of a value.
TEST_F(SettingsFileTest, HandEditedValuesReadAsTheEarlierStoreReadThem) {
  WriteFile("[Settings]\n"
            "  Spaced  =   around it   \n"
            "List=Noto, Sans ,Serif\n"
            "Quoted=\"a; b, c\"\n"
            "Comment=before;after\n"
            "Escapes=tab\\there\\x41\\102\\q\n"
            "Partly=  \"  in \"  out  \n"
            "At=@@at\n"
            "AtList=@@a,@@b\n"
            "Blank=\n"
            "Tabs=\tx\t\n"
            "Crlf=line\r\n"
            "Twice=first\n"
            "Twice=second\n"
            "[Settings]\n"
            "Again=later section\n");
  QSettings outside(CopyForQSettings(), QSettings::IniFormat);
  outside.beginGroup(kSection);
  const QStringList keys = outside.childKeys();
  ASSERT_EQ(keys.size(), 13);
  for (const QString& key : keys) {
    EXPECT_EQ(GetSetting(kApp, kSection, key, u"absent"_qs), AsEarlierStoreRead(outside.value(key))) << key.toStdString();
  }
}

// Whatever a value holds, it comes back as written, from the store and from
// QSettings.
TEST_F(SettingsFileTest, ValuesComeBackAsWritten) {
  const QString values[] = {u"Noto, Sans"_qs, u" lead"_qs,    u"trail "_qs,        u"a;b"_qs,         u"x=y"_qs,
                            u"@at"_qs,        u"@@"_qs,       u"@Invalid()"_qs,    u"\"quoted\""_qs,  u"back\\slash"_qs,
                            u"a\nb\r\tc"_qs,  u"\u0001" "7"_qs, u"写真/ｶﾅ"_qs,     u""_qs,            u"[Settings]"_qs,
                            u"; not a comment"_qs, u"#hash"_qs, u"\u007f"_qs,     QString(QChar(0)) + u"a"_qs,
                            u"\uFEFFmark first"_qs, u"\u0001\uFEFF"_qs};
  int i = 0;
  for (const QString& v : values) SaveSetting(kApp, kSection, u"Key%1"_qs.arg(i++), v);
  QSettings outside(CopyForQSettings(), QSettings::IniFormat);
  EXPECT_EQ(outside.status(), QSettings::NoError);
  i = 0;
  for (const QString& v : values) {
    const QString key = u"Key%1"_qs.arg(i++);
    EXPECT_EQ(GetSetting(kApp, kSection, key, u"absent"_qs), v) << key.toStdString();
    EXPECT_EQ(AsEarlierStoreRead(outside.value(kSection + u'/' + key)), v) << key.toStdString();
  }
}

// Whatever a key's name holds, its value comes back under it, and the file
// stays sound for QSettings.
TEST_F(SettingsFileTest, KeysOfAnyNameComeBack) {
  const QString keys[] = {u"a/b"_qs, u"ends in /"_qs, u"Grün"_qs,   u"キー"_qs, u" spaced "_qs,
                          u"a=b"_qs, u"x;y"_qs,       u"[k]"_qs,    u"%41"_qs,  u"\uFEFFmarked"_qs,
                          u"back\\"_qs};
  int i = 0;
  for (const QString& k : keys) SaveSetting(kApp, kSection, k, QString::number(i++));
  i = 0;
  for (const QString& k : keys) EXPECT_EQ(GetSetting(kApp, kSection, k), QString::number(i++)) << k.toStdString();
  QSettings outside(CopyForQSettings(), QSettings::IniFormat);
  EXPECT_EQ(outside.status(), QSettings::NoError);
  EXPECT_EQ(outside.value(u"Settings/Grün"_qs).toString(), u"2");
}

// A file edited by hand keeps what the program does not know, in place and
// in order: comments, blank lines, keys of its own, other sections. A new
// key goes to the end of its section.
TEST_F(SettingsFileTest, WhatTheProgramDoesNotKnowStaysInPlace) {
  WriteFile("; Pelorin, edited by hand\n"
            "[General]\n"
            "Theme=dark\n"
            "\n"
            "[Settings]\n"
            "# the window\n"
            "MainLeft=100\n"
            "UnknownKey=kept as it is\n"
            "ColWidth3 = 2500 ; wide\n"
            "\n"
            "[PhotoMail]\n"
            "; carriers\n"
            "DocomoDomain=docomo.example\n"
            "AuDomain=\n");
  SaveSetting(kApp, kSection, u"MainLeft"_qs, u"300"_qs);
  SaveSetting(kApp, kSection, u"ModelCode"_qs, u"603SH"_qs);
  SaveSetting(kApp, u"Added"_qs, u"Key"_qs, u"v"_qs);
  EXPECT_EQ(Read(File()).toStdString(),
            "; Pelorin, edited by hand\n"
            "[General]\n"
            "Theme=dark\n"
            "\n"
            "[Settings]\n"
            "# the window\n"
            "MainLeft=300\n"
            "UnknownKey=kept as it is\n"
            "ColWidth3 = 2500 ; wide\n"
            "ModelCode=603SH\n"
            "\n"
            "[PhotoMail]\n"
            "; carriers\n"
            "DocomoDomain=docomo.example\n"
            "AuDomain=\n"
            "\n"
            "[Added]\n"
            "Key=v\n");
  EXPECT_EQ(GetSetting(kApp, kSection, u"ColWidth3"_qs), u"2500");
  EXPECT_EQ(GetSetting(kApp, u"PhotoMail"_qs, u"DocomoDomain"_qs), u"docomo.example");
}

// The file is read again when it changed on disk, whoever changed it: a
// value written by another program, or by another running copy between two
// writes of this one, is seen and kept.
TEST_F(SettingsFileTest, ChangesMadeOnDiskAreSeenAndKept) {
  SaveSetting(kApp, kSection, u"MainLeft"_qs, u"1"_qs);
  ASSERT_EQ(GetSetting(kApp, kSection, u"MainLeft"_qs), u"1");
  // Same size, rewritten in place.
  WriteFile("[Settings]\nMainLeft=2\n");
  EXPECT_EQ(GetSetting(kApp, kSection, u"MainLeft"_qs), u"2");
  // Replaced by another file.
  const QString other = folder_ + u"/other.ini"_qs;
  {
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\nMainLeft=3\nOther=kept\n");
  }
  ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(File()).constData()), 0);
  EXPECT_EQ(GetSetting(kApp, kSection, u"MainLeft"_qs), u"3");
  SaveSetting(kApp, kSection, u"MainTop"_qs, u"4"_qs);
  EXPECT_EQ(Read(File()).toStdString(), "[Settings]\nMainLeft=3\nOther=kept\nMainTop=4\n");
  // Gone.
  QFile::remove(File());
  EXPECT_EQ(GetSetting(kApp, kSection, u"MainLeft"_qs), u"");
}

}  // namespace
