// The settings store on a disk that fails: a write that cannot be completed
// leaves the settings file as it was and reports nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>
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

  QString folder_;
};

TEST_F(SettingsFaultsTest, AFailedWriteKeepsTheOldSettingsFile) {
  using faults::Call;
  for (int i = 0; i < 20; ++i) SaveSetting(kApp, kSection, u"ColWidth%1"_qs.arg(i), QString(100, QChar(u'0' + i % 10)));
  SaveSetting(kApp, kSection, u"ImagePath"_qs, u"/home/user/写真/"_qs);
  const QByteArray old = Read(File());
  ASSERT_GT(old.size(), 2000);
  const QString longer(3000, u'x');  // the new file is larger than the old one by this much

  const faults::Fault faultsTable[] = {
      {"no room at all", std::nullopt, 0, 0},
      // Room for a copy of the old file but not for the new one: QSettings
      // itself would report success here and leave a cut file.
      {"room for the old size only", std::nullopt, 0, old.size() + 1000},
      {"disk full half-way", Call::Write, ENOSPC, old.size() / 2},
      {"sync to disk fails", Call::FileSync, EIO, 0},
      {"close reports the disk full", Call::Close, ENOSPC, 0},
      {"rename fails", Call::Rename, EIO, 0},
  };
  for (const faults::Fault& f : faultsTable) {
    SCOPED_TRACE(f.what);
    faults::RunFailing(f.call, f.error, folder_.toStdString(), f.at,
                       [&] { SaveSetting(kApp, kSection, u"ImagePath"_qs, longer); });
    EXPECT_TRUE(faults::FileHolds(File().toStdString(), old.toStdString()));
    EXPECT_EQ(faults::FolderEntries(folder_.toStdString()), std::vector<std::string>{(kApp + u".ini"_qs).toStdString()});
    EXPECT_EQ(GetSetting(kApp, kSection, u"ImagePath"_qs), u"/home/user/写真/");
    EXPECT_EQ(GetSetting(kApp, kSection, u"ColWidth19"_qs), QString(100, u'9'));
  }
  SaveSetting(kApp, kSection, u"ImagePath"_qs, longer);
  EXPECT_EQ(GetSetting(kApp, kSection, u"ImagePath"_qs), longer);
  EXPECT_EQ(GetSetting(kApp, kSection, u"ColWidth0"_qs), QString(100, u'0'));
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

}  // namespace
