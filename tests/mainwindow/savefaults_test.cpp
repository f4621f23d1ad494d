// Save As on a disk that fails: the save started by Quit's question is
// refused at each step of the write, for vCard and CSV outputs, through a
// replacement and through a write in place. The user's file stays as it was,
// the error is shown, the phonebook stays unsaved and Quit asks again. And
// Save As keeps the file as its user has it, wherever it lies and whoever
// saves it.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "faults.h"
#include "mainwindow_fixture.h"
#include "store.h"

namespace {

const QString kSaveQuestion = u"現在のデータを保存しますか？　　　"_qs;
const QString kSaveError = u"データ書き込み中にエラーが発生しました。　　　\r確認してもう一度やり直してください。　　"_qs;

class SaveFaultsTest : public EndRecordingTest {
 protected:

  // The answers Save As needs after the file dialog: the overwrite question
  // for an existing file, the export style for a CSV file.
  void AnswerRestOfSave(const QString& path, bool exists) {
    ui->AnswerFile(path);
    if (exists) ui->Answer(MsgAnswer::Yes);
    if (!path.endsWith(u".vcf"_qs)) {
      ui->DriveModal([](QDialog& f) { f.findChild<QPushButton*>(u"OKButton"_qs)->click(); });
    }
  }

  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
};

TEST_F(SaveFaultsTest, AFailedSaveKeepsTheFileAndTheUnsavedState) {
  struct Output {
    const char* what;
    const char* name;
  } outputs[] = {
      {"vCard", "book.vcf"},
      {"CSV", "book.csv"},
  };
  // Shorter than every output, so that a write in place grows the file.
  const QByteArray old = QByteArray("the user's only copy\r\n").repeated(4);

  frmMain& w = LoadedWindow();
  int folderNumber = 0;
  for (const Output& out : outputs) {
    CardData.Clear();
    FillEntries(w, 20);
    for (int e = 1; e <= 20; ++e) {
      CardData(e, SlotMail1, PartName) = u"EMAIL"_qs;
      CardData(e, SlotMail1, PartValue) = u"friend.number.%1@example.ne.jp"_qs.arg(e);
    }
    // What the save writes when nothing fails.
    const QString reference = TempPath(u"reference%1-"_qs.arg(folderNumber) + QString::fromLatin1(out.name));
    AnswerRestOfSave(reference, false);
    w.mnuStore_Click();
    const QByteArray written = Read(reference);
    ASSERT_EQ(w.SaveDone, u"1") << out.what;
    ASSERT_GT(written.size(), old.size()) << out.what;

    for (const bool inPlace : {false, true}) {
    for (const faults::Fault& f : faults::SaveFaults(written.size())) {
      if (!f.Reached(inPlace, old.size(), written.size())) continue;
      SCOPED_TRACE(std::string(out.what) + ", " + f.what + (inPlace ? ", written in place" : ""));
      const QString folder = TempPath(u"case%1"_qs.arg(++folderNumber));
      ASSERT_TRUE(QDir().mkpath(folder));
      const QString path = folder + u'/' + QString::fromLatin1(out.name);
      {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
      }
      // A second name makes the save write in place; it lies in another
      // folder so that the folder's listing below stays the same.
      const QString second = TempPath(u"second%1"_qs.arg(folderNumber));
      if (inPlace) {
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
      }

      DirtyFlag = u"1"_qs;
      ui->ClearCalls();
      ui->Answer(MsgAnswer::Yes);  // save before quitting
      AnswerRestOfSave(path, true);
      faults::RunFailing(f.call, f.error, folder.toStdString(), f.at, [&] { w.mnuQuit_Click(); });

      EXPECT_EQ(Ended(), 0) << "nothing was saved, so the program keeps running";
      EXPECT_TRUE(ui->ScriptConsumed());
      const auto boxes = ui->CallsOf(RecordingUi::Kind::MessageBox);
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes.back().text, kSaveError);
      EXPECT_EQ(boxes.back().title, u"エラー");
      EXPECT_EQ(boxes.back().icon, MsgIcon::Critical);
      EXPECT_EQ(DirtyFlag, u"1");
      EXPECT_EQ(w.SaveDone, u"0");
      EXPECT_TRUE(faults::FileHolds(path.toStdString(), (f.AfterTheRename() ? written : old).toStdString()));
      if (inPlace) {
        EXPECT_TRUE(faults::FileHolds(second.toStdString(), old.toStdString()));
      }
      EXPECT_EQ(faults::FolderEntries(folder.toStdString()), std::vector<std::string>{out.name});

      // Quit still offers to save.
      ui->ClearCalls();
      ui->Answer(MsgAnswer::Cancel);
      w.mnuQuit_Click();
      EXPECT_EQ(ui->Messages(), std::vector<QString>{kSaveQuestion});
      EXPECT_EQ(Ended(), 0);
    }
    }
  }
}

// Root saving over a user's phonebook that has a second name: the user keeps
// the file, its group and mode, and both names hold the new phonebook.
TEST_F(SaveFaultsTest, SaveAsKeepsAnotherUsersFileWithItsSecondName) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can save over another user's file";
  frmMain& w = LoadedWindow();
  FillEntries(w, 3);
  const QString path = TempPath(u"theirs.vcf"_qs);
  const QString second = TempPath(u"second name.vcf"_qs);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("their old phonebook\r\n"), 21);
  }
  const QByteArray native = QFile::encodeName(path);
  ASSERT_EQ(::link(native.constData(), QFile::encodeName(second).constData()), 0);
  const unsigned nobody = faults::OrdinaryUser::kNobody;
  ASSERT_EQ(::chown(native.constData(), nobody, nobody), 0);
  ASSERT_EQ(::chmod(native.constData(), 0640), 0);

  AnswerRestOfSave(path, true);
  w.mnuStore_Click();
  EXPECT_EQ(w.SaveDone, u"1");
  EXPECT_EQ(ui->Messages().size(), 1u) << "only the overwrite question";
  struct stat st {};
  ASSERT_EQ(::stat(native.constData(), &st), 0);
  EXPECT_EQ(st.st_uid, nobody);
  EXPECT_EQ(st.st_gid, nobody);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_nlink, 2u);
  const QByteArray saved = Read(path);
  EXPECT_TRUE(saved.contains("BEGIN:VCARD"));
  EXPECT_EQ(Read(second), saved);
}

// Root saving over a phonebook whose ACL shuts out the file's group, with an
// attribute of the user's: both stay as they were, byte for byte (as the
// system's own tools print them), and a member of the group still may not
// read the file.
TEST_F(SaveFaultsTest, SaveAsKeepsTheFilesAclAndAttributes) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can save over another group's file and read as its member";
  frmMain& w = LoadedWindow();
  FillEntries(w, 3);
  const QString path = TempPath(u"shared.vcf"_qs);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("the old phonebook\r\n"), 19);
  }
  const QByteArray native = QFile::encodeName(path);
  const unsigned nobody = faults::OrdinaryUser::kNobody;
  ASSERT_EQ(::chown(native.constData(), 0, nobody), 0);
  if (QProcess::execute(u"setfacl"_qs, {u"--set"_qs, u"u::rw,u:1234:rw,g::-,m::rw,o::-"_qs, path}) != 0) {
    GTEST_SKIP() << "this file system keeps no ACLs";
  }
  ASSERT_EQ(::setxattr(native.constData(), "user.note", "mine", 4, 0), 0);
  const auto tool = [&](const QString& program, QStringList arguments) {
    QProcess p;
    p.start(program, arguments << path);
    p.waitForFinished(30000);
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray("<failed>");
  };
  const QStringList getfacl = {u"-n"_qs, u"--absolute-names"_qs};
  const QStringList getfattr = {u"-d"_qs, u"-m"_qs, u"-"_qs, u"-e"_qs, u"hex"_qs, u"--absolute-names"_qs};
  const QByteArray acl = tool(u"getfacl"_qs, getfacl);
  const QByteArray attributes = tool(u"getfattr"_qs, getfattr);
  ASSERT_TRUE(acl.contains("group::---")) << acl.constData();

  AnswerRestOfSave(path, true);
  w.mnuStore_Click();
  EXPECT_EQ(w.SaveDone, u"1");
  EXPECT_EQ(ui->Messages().size(), 1u) << "only the overwrite question";
  EXPECT_TRUE(Read(path).contains("BEGIN:VCARD"));
  EXPECT_EQ(tool(u"getfacl"_qs, getfacl), acl);
  EXPECT_EQ(tool(u"getfattr"_qs, getfattr), attributes);
  faults::OrdinaryUser member;  // of the file's group
  EXPECT_LT(::open(native.constData(), O_RDONLY | O_CLOEXEC), 0) << "the group may read the phonebook now";
}

// An ordinary user saves over a file they may write in a folder that takes no
// new file: the save is made, with no message but the overwrite question.
TEST_F(SaveFaultsTest, SaveAsWritesAWritableFileInAReadOnlyFolder) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 3);
  const QString folder = TempPath(u"read-only folder"_qs);
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + u"/book.vcf"_qs;
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("the old phonebook\r\n"), 19);
  }
  // The user reaches the folder and may write the file, nothing more.
  for (QString p = folder; p != QDir::tempPath() && p.size() > 1; p = QFileInfo(p).path()) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), (st.st_mode & 07777) | 0005), 0);
  }
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

  AnswerRestOfSave(path, true);
  {
    faults::OrdinaryUser user;
    w.mnuStore_Click();
  }
  ::chmod(QFile::encodeName(folder).constData(), 0755);
  EXPECT_EQ(w.SaveDone, u"1");
  EXPECT_EQ(ui->Messages().size(), 1u) << "only the overwrite question";
  EXPECT_TRUE(Read(path).contains("BEGIN:VCARD"));
  EXPECT_EQ(faults::FolderEntries(folder.toStdString()), std::vector<std::string>{"book.vcf"});
}

}  // namespace
