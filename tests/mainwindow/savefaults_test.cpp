// Save As on a disk that fails: the save started by Quit's question is
// refused at each step of the write, for vCard and CSV outputs smaller and
// larger than the size Qt buffers (16 KB). The user's file stays as it was,
// the error is shown, the phonebook stays unsaved and Quit asks again.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <cerrno>
#include <optional>

#include "faults.h"
#include "mainwindow_fixture.h"
#include "store.h"

namespace {

const QString kSaveQuestion = u"現在のデータを保存しますか？　　　"_qs;
const QString kSaveError = u"データ書き込み中にエラーが発生しました。　　　\r確認してもう一度やり直してください。　　"_qs;
constexpr qsizetype kQtBuffer = 16384;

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
  using faults::Call;
  struct Output {
    const char* what;
    const char* name;
    int entries;
    bool large;
  } outputs[] = {
      {"vCard, small", "book.vcf", 5, false},
      {"vCard, large", "book.vcf", 200, true},
      {"CSV, small", "book.csv", 5, false},
      {"CSV, large", "book.csv", 300, true},
  };
  struct Fault {
    const char* what;
    std::optional<Call> call;  // none: the kernel's file size limit
    int error;
    double at;      // fraction of the output written before the failure
    bool replaced;  // the failure comes once the new file is whole and in place
  } faultsTable[] = {
      {"no room at all", std::nullopt, 0, 0.0, false},
      {"room for half", std::nullopt, 0, 0.5, false},
      {"disk full half-way", Call::Write, ENOSPC, 0.5, false},
      {"sync to disk fails", Call::FileSync, EIO, 1.0, false},
      {"close reports the disk full", Call::Close, ENOSPC, 1.0, false},
      {"rename fails", Call::Rename, EIO, 1.0, false},
      {"folder sync fails", Call::FolderSync, EIO, 1.0, true},
  };

  frmMain& w = LoadedWindow();
  int folderNumber = 0;
  for (const Output& out : outputs) {
    CardData.Clear();
    FillEntries(w, out.entries);
    for (int e = 1; e <= out.entries; ++e) {
      CardData(e, SlotMail1, PartName) = u"EMAIL"_qs;
      CardData(e, SlotMail1, PartValue) = u"friend.number.%1@example.ne.jp"_qs.arg(e);
    }
    // What the save writes when nothing fails.
    const QString reference = TempPath(u"reference%1-"_qs.arg(folderNumber) + QString::fromLatin1(out.name));
    AnswerRestOfSave(reference, false);
    w.mnuStore_Click();
    const QByteArray written = Read(reference);
    ASSERT_EQ(w.SaveDone, u"1") << out.what;
    ASSERT_EQ(written.size() > kQtBuffer, out.large) << out.what << ": " << written.size() << " bytes";

    for (const Fault& f : faultsTable) {
      SCOPED_TRACE(std::string(out.what) + ", " + f.what);
      const QString folder = TempPath(u"case%1"_qs.arg(++folderNumber));
      ASSERT_TRUE(QDir().mkpath(folder));
      const QString path = folder + u'/' + QString::fromLatin1(out.name);
      const QByteArray old = QByteArray("the user's only copy\r\n").repeated(400);
      {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
      }

      DirtyFlag = u"1"_qs;
      ui->ClearCalls();
      ui->Answer(MsgAnswer::Yes);  // save before quitting
      AnswerRestOfSave(path, true);
      const auto before = static_cast<long long>(f.at * static_cast<double>(written.size()));
      faults::RunFailing(f.call, f.error, folder.toStdString(), before, [&] { w.mnuQuit_Click(); });

      EXPECT_EQ(Ended(), 0) << "nothing was saved, so the program keeps running";
      EXPECT_TRUE(ui->ScriptConsumed());
      const auto boxes = ui->CallsOf(RecordingUi::Kind::MessageBox);
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes.back().text, kSaveError);
      EXPECT_EQ(boxes.back().title, u"エラー");
      EXPECT_EQ(boxes.back().icon, MsgIcon::Critical);
      EXPECT_EQ(DirtyFlag, u"1");
      EXPECT_EQ(w.SaveDone, u"0");
      EXPECT_TRUE(faults::FileHolds(path.toStdString(), (f.replaced ? written : old).toStdString()));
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

}  // namespace
