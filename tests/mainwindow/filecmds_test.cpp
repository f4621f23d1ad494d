/*
 * Drives the save, close, quit, open and drop commands of the main window without a user. Each
 * test queues the answers in the order the dialogs will ask for them, calls the menu handler, then
 * compares the files on disk, the recorded calls, DirtyFlag and SaveDone. Close and quit lead
 * through the save question into the same save dialogs, so their scripts chain a message answer, a
 * file name and an export style. Quitting is counted by Ended() while the window lives on, which
 * lets one test quit several times.
 */
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>

#include "codepage_qt.h"
#include "formgeometry.h"
#include "mainwindow_fixture.h"
#include "models.h"
#include "store.h"

namespace {

class FileCommandsTest : public EndRecordingTest {
 protected:

  // A file that cannot be opened reads as "<missing>", so it is not mistaken for an empty one.
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Returns void because ASSERT_TRUE needs it; a failure leaves this helper, not the calling test.
  // The file is closed on return, so the bytes are on disk before a command looks at them.
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  // Answers the export style dialog: edited (1), raw (2), cancel button (0)
  // or the window's close box (-1).
  void AnswerCsvStyle(int choice) {
    // The choice is captured by value: the lambda runs when the dialog opens, after this function
    // has returned.
    ui->DriveModal([choice](QDialog& f) {
      EXPECT_EQ(f.objectName(), u"frmCsv");
      EXPECT_EQ(f.windowTitle(), u"csv形式で保存");
      auto* option1 = f.findChild<QRadioButton*>(u"Option1"_qs);
      EXPECT_TRUE(option1->isChecked()) << "edited values are offered every time";
      // The option has to be set before the click on OK, which ends the dialog. Choice 1 leaves
      // the preset Option1 alone.
      if (choice == 2) f.findChild<QRadioButton*>(u"Option2"_qs)->setChecked(true);
      if (choice > 0) f.findChild<QPushButton*>(u"OKButton"_qs)->click();
      else if (choice == 0) f.findChild<QPushButton*>(u"CancelButton"_qs)->click();
      else f.close();
    });
  }
};

const QString kSaveError = u"データ書き込み中にエラーが発生しました。　　　\r確認してもう一度やり直してください。　　"_qs;

TEST_F(FileCommandsTest, SaveAsCsvWritesTheLayoutOfTheModel) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 2);
  DirtyFlag = u"1"_qs;
  // The ending is neither .vcf nor .csv, yet the csv export runs and the file keeps this name.
  const QString path = TempPath(u"book.txt"_qs);
  ui->AnswerFile(path);
  AnswerCsvStyle(1);
  w.mnuStore_Click();
  const auto dialogs = ui->CallsOf(RecordingUi::Kind::SaveFile);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, u"名前を付けて保存");
  EXPECT_EQ(dialogs[0].filter, u"vCard形式 (*.vcf)|*.vcf|csv形式 (*.csv)|*.csv");
  EXPECT_EQ(dialogs[0].filterIndex, 1);
  EXPECT_TRUE(ui->Messages().empty());
  const QByteArray bytes = Read(path);
  // The file holds code page 932 bytes, so the expected header is converted before comparing.
  EXPECT_TRUE(bytes.startsWith(cp932::FromQString(u"ﾒﾓﾘNo.,ｸﾞﾙｰﾌﾟNo.,ｸﾞﾙｰﾌﾟ名,名前"))) << bytes.left(80).toStdString();
  // One header line and two entries, each ended by CR LF, make 3.
  EXPECT_EQ(bytes.count("\r\n"), 3);
  EXPECT_EQ(CsvDlgResult, u"y");
  EXPECT_EQ(CsvEditMode, 1);
  EXPECT_EQ(DirtyFlag, u"0");
}

TEST_F(FileCommandsTest, TheSh52AndSh53WritersWriteTheSameFile) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 1);
  CardData(1, SlotLampNo, PartValue) = u"ON1;0;1"_qs;
  for (const QString& model : {u"SH52"_qs, u"SH53"_qs}) {
    SCOPED_TRACE(model.toStdString());
    // The model tables follow ModelCode, so SetModelTable has to run after each change of it.
    ModelCode = model;
    SetModelTable();
    for (const bool edited : {true, false}) {
      // The writers take their target from SaveFileName, so it is set anew before each of the two
      // calls.
      SaveFileName = TempPath(u"52.csv"_qs);
      edited ? w.proc_write_csv52a() : w.proc_write_csv52b();
      SaveFileName = TempPath(u"53.csv"_qs);
      edited ? w.proc_write_csv53a() : w.proc_write_csv53b();
      const QByteArray bytes = Read(TempPath(u"53.csv"_qs));
      EXPECT_EQ(Read(TempPath(u"52.csv"_qs)), bytes);
      // Cherry by the numbering of the current model's own colour table.
      if (edited) {
        // The lamp value ON1;0;1 set above comes out in words in the edited export.
        EXPECT_TRUE(bytes.contains(cp932::FromQString(u"ﾓﾊﾞｲﾙ;ﾊﾟﾀｰﾝ1;ﾁｪﾘｰ")));
      }
    }
  }
}

TEST_F(FileCommandsTest, SaveAsThatWritesNothingChangesNothing) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 1);
  const QString existing = TempPath(u"old.csv"_qs);
  Write(existing, "old contents");

  const struct {
    const char* name;
    std::function<void()> script;
  } cases[] = {
      {"dialog cancelled", [&] { ui->AnswerFile({}); }},
      {"overwrite declined",
       [&] {
         ui->AnswerFile(existing);
         ui->Answer(MsgAnswer::No);
       }},
      {"export style cancelled",
       [&] {
         // The overwrite question comes before the export style dialog, so a cancel here happens
         // after the user already agreed to overwrite. The old file must survive even then.
         ui->AnswerFile(existing);
         ui->Answer(MsgAnswer::Yes);
         AnswerCsvStyle(0);
       }},
      {"export style window closed",
       [&] {
         ui->AnswerFile(existing);
         ui->Answer(MsgAnswer::Yes);
         AnswerCsvStyle(-1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DirtyFlag = u"1"_qs;
    w.SaveDone = u"0"_qs;
    // Clearing in each round means that the messages read after the loop are those of the last
    // case.
    ui->ClearCalls();
    c.script();
    w.mnuStore_Click();
    EXPECT_EQ(Read(existing), "old contents");
    EXPECT_EQ(DirtyFlag, u"1");
    EXPECT_EQ(w.SaveDone, u"0");
    // Proves that each scripted dialog really appeared; a leftover answer would also be taken by
    // the next case.
    EXPECT_TRUE(ui->ScriptConsumed());
  }
  // The overwrite question names the file.
  const auto msgs = ui->Messages();
  ASSERT_FALSE(msgs.empty());
  EXPECT_EQ(msgs.back(), existing + u"は既に存在します。\r上書きしますか？"_qs);
  EXPECT_EQ(CsvEditMode, 0);
}

TEST_F(FileCommandsTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 1);
  const QString existing = TempPath(u"keep.csv"_qs);
  Write(existing, "old contents");

  // A group number no writer can take.
  CardData(1, SlotGroupNo, PartValue) = u"12"_qs;
  DirtyFlag = u"1"_qs;
  w.SaveDone = u"0"_qs;
  // The file exists, so the overwrite question has to be answered with Yes before the writer gets
  // to fail.
  ui->AnswerFile(existing).Answer(MsgAnswer::Yes);
  AnswerCsvStyle(2);
  w.mnuStore_Click();
  EXPECT_EQ(Read(existing), "old contents");
  // Message 0 is the overwrite question, message 1 the error.
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[1], kSaveError);
  // Counts dialogs as well as messages: the file dialog is 0, the overwrite question 1, the export
  // style 2 and the error 3.
  EXPECT_EQ(ui->Calls()[3].title, u"エラー");
  EXPECT_EQ(DirtyFlag, u"1");
  EXPECT_EQ(w.SaveDone, u"0");

  // A folder that does not exist.
  CardData(1, SlotGroupNo, PartValue) = u"1"_qs;
  ui->ClearCalls();
  // Nothing exists at this path, so no overwrite question comes and no answer is queued for it.
  ui->AnswerFile(TempPath(u"no/such/folder/x.csv"_qs));
  AnswerCsvStyle(1);
  w.mnuStore_Click();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0], kSaveError);

  // A place that refuses access names the file.
  const QString denied = u"/proc/self/pelorin.csv"_qs;
  ui->ClearCalls();
  ui->AnswerFile(denied);
  AnswerCsvStyle(1);
  w.mnuStore_Click();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0], denied + u"は他で使用中です。　　　\r確認してもう一度やり直してください。　　"_qs);
  // Set once at the top and still standing after three failed saves: the data counts as unsaved.
  EXPECT_EQ(DirtyFlag, u"1");
}

TEST_F(FileCommandsTest, SaveAsWithoutAModelWritesNothingAndSaysSo) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 1);
  // A code for which nothing is written. The dialogs still run first, so both need an answer, and
  // the failure shows afterwards.
  ModelCode = u"X"_qs;
  DirtyFlag = u"1"_qs;
  ui->AnswerFile(TempPath(u"a.csv"_qs));
  AnswerCsvStyle(1);
  w.mnuStore_Click();
  EXPECT_FALSE(QFile::exists(TempPath(u"a.csv"_qs)));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0], kSaveError);
  EXPECT_EQ(DirtyFlag, u"1");
}

TEST_F(FileCommandsTest, CloseEmptiesTheListAfterTheSaveQuestion) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 3);
  // The refresh brings the mark into column 0 of the grid, where it is looked for again after the
  // close.
  CardData(1, SlotRenumberMark, PartValue) = u"*"_qs;
  w.Grid_refresh();
  GroupName(2) = u"友達"_qs;
  DirtyFlag = u"1"_qs;

  // Cancel, and Yes with the save dialog cancelled: nothing is closed.
  ui->Answer(MsgAnswer::Cancel);
  w.mnuClose_Click();
  ui->Answer(MsgAnswer::Yes).AnswerFile({});
  w.mnuClose_Click();
  // Three entries and the header row: neither attempt removed anything.
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 4);
  EXPECT_EQ(DirtyFlag, u"1");
  // The calls were not cleared, so the first one is the question of the first close.
  const auto q = ui->Calls()[0];
  EXPECT_EQ(q.text, u"現在のデータを保存しますか？　　　");
  EXPECT_EQ(q.title, u"保存の確認");
  EXPECT_EQ(q.buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(q.icon, MsgIcon::Information);

  // No: the list is closed.
  ui->Answer(MsgAnswer::No);
  w.mnuClose_Click();
  // An emptied grid keeps the header and one blank row, hence 2 and not 1.
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 3), u"");
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 0), u"*") << "the mark column is not emptied";
  EXPECT_TRUE(CardData(1, SlotName, PartValue).isEmpty());
  EXPECT_TRUE(CardData.IsEmpty());
  // The name given above is gone and the default one is back, while the model in the status bar
  // stays.
  EXPECT_EQ(GroupName(2), u"ｸﾞﾙｰﾌﾟ2");
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"");
  EXPECT_EQ(w.StatusBar1->PanelText(2), u"機種：J-SH53");
  EXPECT_EQ(DirtyFlag, u"0");

  // Nothing unsaved: no question.
  ui->ClearCalls();
  w.mnuClose_Click();
  EXPECT_TRUE(ui->Calls().empty());
}

TEST_F(FileCommandsTest, CloseAfterASavedCsv) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 1);
  DirtyFlag = u"1"_qs;
  ui->Answer(MsgAnswer::Yes).AnswerFile(TempPath(u"saved.csv"_qs));
  AnswerCsvStyle(1);
  w.mnuClose_Click();
  EXPECT_TRUE(QFile::exists(TempPath(u"saved.csv"_qs)));
  // SaveDone is "1" after a save that went through; the cancelled and failed saves above leave it
  // at "0". Here the close goes on to empty the list.
  EXPECT_EQ(w.SaveDone, u"1");
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
  EXPECT_TRUE(CardData.IsEmpty());
}

TEST_F(FileCommandsTest, QuitAsksAndCanBeCancelled) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 1);
  DirtyFlag = u"1"_qs;
  ui->Answer(MsgAnswer::Cancel);
  w.mnuQuit_Click();
  EXPECT_EQ(Ended(), 0);
  // The layout must not be stored before the question is answered, or a cancelled quit would
  // already have changed the settings.
  EXPECT_EQ(Setting(u"WindowState"_qs), u"") << "nothing is written";
  EXPECT_EQ(DirtyFlag, u"1");

  ui->Answer(MsgAnswer::Yes).AnswerFile(TempPath(u"q.csv"_qs));
  AnswerCsvStyle(0);
  w.mnuQuit_Click();
  EXPECT_EQ(Ended(), 0) << "the export was cancelled, so the program keeps running";

  ui->Answer(MsgAnswer::No);
  w.mnuQuit_Click();
  // The count runs over the whole test, so 1 also shows that the two earlier attempts ended
  // nothing.
  EXPECT_EQ(Ended(), 1);
}

TEST_F(FileCommandsTest, ShutDownWritesTheLayoutByWindowState) {
  frmMain& w = LoadedWindow();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.MSFlexGrid1->SetColWidth(4, 2600);

  // Normal: state, geometry, grid size and every column width.
  w.mnuQuit_Click();
  EXPECT_EQ(Ended(), 1);
  EXPECT_EQ(Setting(u"WindowState"_qs), u"0");
  EXPECT_EQ(Setting(u"ColWidth4"_qs), u"2600");
  // Column 12 was not touched here, so this is the width it started with: unchanged columns are
  // stored too.
  EXPECT_EQ(Setting(u"ColWidth12"_qs), u"5000");
  EXPECT_EQ(Setting(u"MainWidth"_qs), QString::number(FormWidth(w)));
  EXPECT_EQ(Setting(u"GridHeight"_qs), QString::number(w.MSFlexGrid1->HeightTwips()));
  EXPECT_FALSE(Setting(u"MainLeft"_qs).isEmpty());

  // Maximised: only the state.
  ClearAllSettings();
  w.showMaximized();
  // Lets the event loop deliver the change of window state before the quit looks at it.
  QTest::qWait(10);
  w.mnuQuit_Click();
  EXPECT_EQ(Setting(u"WindowState"_qs), u"2");
  EXPECT_EQ(Setting(u"MainLeft"_qs), u"");
  EXPECT_EQ(Setting(u"ColWidth4"_qs), u"");

  // Minimised: nothing.
  ClearAllSettings();
  w.showMinimized();
  QTest::qWait(10);
  w.mnuQuit_Click();
  EXPECT_EQ(Setting(u"WindowState"_qs), u"");
  // The minimised quit stores nothing but still ends the program, so all three quits are counted.
  EXPECT_EQ(Ended(), 3);
}

TEST_F(FileCommandsTest, TheStoredLayoutComesBackAtTheNextStart) {
  frmMain& w = LoadedWindow();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Moves the grid away from its starting size, so that the sizes compared below cannot match by
  // default.
  w.resize(w.width() + 90, w.height() + 60);
  QTest::qWait(10);
  // Read after the wait, once the resize has reached the grid.
  const double gridW = w.MSFlexGrid1->WidthTwips();
  const double gridH = w.MSFlexGrid1->HeightTwips();
  w.MSFlexGrid1->SetColWidth(8, 3333);
  w.mnuQuit_Click();
  // The first window has to be gone before LoadedWindow is called again, so that the sizes below
  // come from the stored settings and not from the old grid.
  window.reset();

  frmMain& again = LoadedWindow();
  EXPECT_EQ(again.MSFlexGrid1->ColWidth(8), 3333.0);
  EXPECT_EQ(again.MSFlexGrid1->WidthTwips(), gridW);
  EXPECT_EQ(again.MSFlexGrid1->HeightTwips(), gridH);
  EXPECT_EQ(Setting(u"GridWidth"_qs), QString::number(gridW));
}

TEST_F(FileCommandsTest, DropsThatAreRefused) {
  frmMain& w = LoadedWindow();
  // The folder carries the vCard ending, so it is refused for being a folder and not for its name.
  QDir(TempPath({})).mkdir(u"folder.vcf"_qs);
  Write(TempPath(u"notes.txt"_qs), "x");
  // Ending and first line are those of a vCard; the leading dot is what gets it refused.
  Write(TempPath(u".hidden.vcf"_qs), "BEGIN:VCARD\r\n");
  const struct {
    const char* name;
    QStringList files;
    const char16_t* message;
  } cases[] = {
      {"a folder", {TempPath(u"folder.vcf"_qs)}, u"ファイルをドロップしてください．．．　　"},
      {"a missing file", {TempPath(u"gone.vcf"_qs)}, u"ファイルをドロップしてください．．．　　"},
      {"a hidden file", {TempPath(u".hidden.vcf"_qs)}, u"ファイルをドロップしてください．．．　　"},
      {"another extension", {TempPath(u"notes.txt"_qs)}, u"vCardファイルではありません．．．　　"},
      {"no file at all", {}, u"vCardファイルではありません．．．　　"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui->ClearCalls();
    DirtyFlag = u"1"_qs;
    w.MSFlexGrid1->DropData(nullptr);  // what an empty drop looks like to the grid
    // Drops whatever the empty drop reported, so that the single message counted below comes from
    // the handler called directly.
    ui->ClearCalls();
    w.MSFlexGrid1_OLEDragDrop(c.files);
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_EQ(ui->Messages()[0], QString::fromUtf16(c.message));
    EXPECT_EQ(ui->Calls()[0].title, u"エラー");
    EXPECT_EQ(DirtyFlag, u"1");
    EXPECT_EQ(w.MSFlexGrid1->cursor().shape(), Qt::ArrowCursor);
  }
}

TEST_F(FileCommandsTest, OpenCancelledOrMissingDoesNothing) {
  frmMain& w = LoadedWindow();
  DirtyFlag = u"1"_qs;
  ui->AnswerFile({});
  w.mnuOpen_Click();
  ui->AnswerFile(TempPath(u"missing.vcf"_qs));
  w.mnuOpen_Click();
  // DirtyFlag is "1", yet not even the save question appears: without a file that exists, the
  // current list is not at stake.
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(DirtyFlag, u"1");
  const auto opens = ui->CallsOf(RecordingUi::Kind::OpenFile);
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[0].title, u"ファイルを開く");
  EXPECT_EQ(opens[0].filter, u"vCard (*.vcf)|*.vcf|ｶﾝﾏ区切り(*.csv)|*.csv");
}

}  // namespace

namespace {

// The export style dialog has no default button: Enter presses the button
// that has the focus and nothing else.
TEST_F(FileCommandsTest, EnterPressesOnlyTheFocusedButtonOfTheExportDialog) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 1);
  const QString path = TempPath(u"enter.csv"_qs);
  ui->AnswerFile(path);
  ui->DriveModal([](QDialog& f) {
    auto* cancel = f.findChild<QPushButton*>(u"CancelButton"_qs);
    cancel->setFocus();
    // If OK were the default button, Enter could save here; instead it presses Cancel, which has
    // the focus.
    QTest::keyClick(cancel, Qt::Key_Return);
  });
  w.mnuStore_Click();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(CsvDlgResult, u"c");

  ui->AnswerFile(path);
  // The path is captured by reference, which works because the lambda runs inside mnuStore_Click
  // below, while path is still alive.
  ui->DriveModal([&path](QDialog& f) {
    auto* option2 = f.findChild<QRadioButton*>(u"Option2"_qs);
    option2->setChecked(true);
    option2->setFocus();
    QTest::keyClick(option2, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible()) << "Enter on an option answers nothing";
    EXPECT_FALSE(QFile::exists(path));
    auto* ok = f.findChild<QPushButton*>(u"OKButton"_qs);
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
  });
  w.mnuStore_Click();
  EXPECT_TRUE(QFile::exists(path));
  // The raw style chosen before the first Enter is still in force when OK is pressed.
  EXPECT_EQ(CsvEditMode, 2);
}

}  // namespace
