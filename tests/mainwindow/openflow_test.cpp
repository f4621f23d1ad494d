// Opening files through the File menu and by dropping them on the grid,
// with the real reader and the real import: what the list and DirtyFlag end up as.
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include "codepage_qt.h"
#include "frmincsv.h"
#include "mainwindow_fixture.h"
#include "store.h"

namespace {

// The folder comes from the environment. If the variable is not set, the path is relative to the
// working directory.
QString Fixture(const QString& name) {
  return QDir(qEnvironmentVariable("PELORIN_FIXTURES")).filePath(name);
}

class OpenFlowTest : public MainWindowTest {
 protected:
  // Works on a copy, so a test cannot alter the fixture. QFile::copy refuses to overwrite, hence
  // the removal first. The check is an EXPECT because an ASSERT cannot be used in a function that
  // returns a value.
  QString CopyFixture(const QString& name, const QString& as) {
    const QString to = TempPath(as);
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(Fixture(name), to)) << name.toStdString();
    return to;
  }
  // The text is stored in code page 932, not UTF-8. The file is closed when f goes out of scope on
  // return, so the contents are written out before the caller opens it.
  QString WriteCsv(const QString& text, const QString& name) {
    const QString path = TempPath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp932::FromQString(text));
    return path;
  }
  // Maps column 1 to the memory number and column 2 to the name, and imports.
  void ImportTwoColumns() {
    // Must be called before the command that opens the import window, since the command does not
    // return until that window closes. The cast is to a reference, so any other dialog makes it
    // throw instead of being driven by mistake.
    ui->DriveModal([](QDialog& d) {
      auto& f = dynamic_cast<frmInCsv&>(d);
      f.Combo1(1)->setCurrentIndex(1);
      f.Combo1(2)->setCurrentIndex(3);
      f.findChild<QPushButton*>(u"Command1"_qs)->click();
    });
  }
  // Cancels the import window.
  void CancelImport() {
    ui->DriveModal([](QDialog& d) { d.findChild<QPushButton*>(u"Command2"_qs)->click(); });
  }
};

TEST_F(OpenFlowTest, DroppingAPhonebookReadsItAndCountsItAsSaved) {
  frmMain& w = LoadedWindow();
  const QString vcf = CopyFixture(u"vcard/sh53.vcf"_qs, u"dropped.vcf"_qs);
  // The second file was never created. An attempt to read it too should show in the messages or in
  // OpenFileName, which must name the first file.
  w.MSFlexGrid1_OLEDragDrop({vcf, TempPath(u"ignored.vcf"_qs)});
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_GT(w.MSFlexGrid1->Rows(), 2);
  EXPECT_FALSE(CardData.IsEmpty());
  EXPECT_EQ(OpenFileName, vcf);
  EXPECT_EQ(DirtyFlag, u"0");
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 "_qs + QString::number(w.MSFlexGrid1->Rows() - 1) + u" 件"_qs);
  EXPECT_EQ(w.MSFlexGrid1->cursor().shape(), Qt::ArrowCursor);
}

// The first file fills an empty list and counts as saved. The second is added to it, so the
// combined list matches neither file and DirtyFlag must be "1".
TEST_F(OpenFlowTest, ASecondPhonebookIsAddedAndCountsAsUnsaved) {
  frmMain& w = LoadedWindow();
  w.MSFlexGrid1_OLEDragDrop({CopyFixture(u"vcard/sh53.vcf"_qs, u"a.vcf"_qs)});
  const int first = CardData.CountByName();
  ASSERT_GT(first, 0);
  // Both replies are queued before the command, which uses them while it runs. ScriptConsumed at
  // the end proves that the file choice and the question really took place.
  ui->AnswerFile(CopyFixture(u"vcard/sh51.vcf"_qs, u"b.vcf"_qs));
  ui->Answer(MsgAnswer::Yes);  // keep the group names
  w.mnuOpen_Click();
  EXPECT_GT(CardData.CountByName(), first);
  EXPECT_EQ(DirtyFlag, u"1") << "the added entries are in no file yet";
  EXPECT_TRUE(ui->ScriptConsumed());
}

TEST_F(OpenFlowTest, ARefusedFileLeavesUnsavedChangesUnsaved) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 2);
  DirtyFlag = u"1"_qs;
  // The .vcf extension leads to the phonebook reader, but the text has no BEGIN:VCARD line. The
  // refusal must leave both entries and the "1" in DirtyFlag alone, or closing would drop the
  // unsaved changes without asking.
  const QString notVcard = WriteCsv(u"VERSION:2.1\r\n"_qs, u"x.vcf"_qs);
  ui->AnswerFile(notVcard);
  w.mnuOpen_Click();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0], u"vCardファイルではないようです．．．　　");
  EXPECT_EQ(DirtyFlag, u"1");
  EXPECT_EQ(CardData.CountByName(), 2);
}

TEST_F(OpenFlowTest, DroppingACsvFileImportsItAndCountsItAsUnsaved) {
  frmMain& w = LoadedWindow();
  const QString csv = WriteCsv(u"10,山田\r\n11,鈴木\r\n"_qs, u"list.csv"_qs);
  ImportTwoColumns();
  w.MSFlexGrid1_OLEDragDrop({csv});
  EXPECT_TRUE(ui->ScriptConsumed());
  EXPECT_EQ(CardData(2, SlotName, PartValue), u"鈴木");
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, 1), u"11");
  EXPECT_EQ(DirtyFlag, u"1") << "imported entries are in no phonebook file yet";
}

// The same .txt file is opened twice. Cancelling the import window leaves the list empty and
// DirtyFlag at "0"; importing adds the entry and sets "1". So the flag follows the outcome of the
// import, not the opening of the file.
TEST_F(OpenFlowTest, OpenSendsEveryOtherExtensionToTheImport) {
  frmMain& w = LoadedWindow();
  DirtyFlag = u"0"_qs;
  const QString txt = WriteCsv(u"10,山田\r\n"_qs, u"list.txt"_qs);
  ui->AnswerFile(txt);
  CancelImport();
  w.mnuOpen_Click();
  EXPECT_TRUE(ui->ScriptConsumed());
  EXPECT_TRUE(CardData.IsEmpty());
  EXPECT_EQ(DirtyFlag, u"0") << "nothing was imported";
  const auto modal = ui->CallsOf(RecordingUi::Kind::Modal);
  ASSERT_EQ(modal.size(), 1u);
  EXPECT_EQ(modal[0].text, u"frmInCsv");

  ui->AnswerFile(txt);
  ImportTwoColumns();
  w.mnuOpen_Click();
  EXPECT_EQ(CardData(1, SlotName, PartValue), u"山田");
  EXPECT_EQ(DirtyFlag, u"1");
}

TEST_F(OpenFlowTest, ClosingAfterAnImportAsksToSave) {
  frmMain& w = LoadedWindow();
  ImportTwoColumns();
  w.MSFlexGrid1_OLEDragDrop({WriteCsv(u"10,山田\r\n"_qs, u"l.csv"_qs)});
  ui->Answer(MsgAnswer::Cancel);
  w.mnuClose_Click();
  EXPECT_EQ(ui->Messages().back(), u"現在のデータを保存しますか？　　　");
  EXPECT_EQ(CardData(1, SlotName, PartValue), u"山田") << "cancelled: nothing closed";
}

TEST_F(OpenFlowTest, SavedPhonebookReadsBackTheSameEntries) {
  frmMain& w = LoadedWindow();
  w.MSFlexGrid1_OLEDragDrop({CopyFixture(u"vcard/604sh_handset.vcf"_qs, u"h.vcf"_qs)});
  // The model is chosen before the rows are noted, so the noted rows and the saved file come from
  // the same setting.
  w.MenuItem(u"mnu604SH"_qs)->trigger();
  const int n = CardData.CountByName();
  ASSERT_GT(n, 0);
  std::vector<QStringList> rows;
  for (int r = 1; r <= n; ++r) rows.push_back(QStringList{w.MSFlexGrid1->TextMatrix(r, 1), w.MSFlexGrid1->TextMatrix(r, 2),
                                                        w.MSFlexGrid1->TextMatrix(r, 3), w.MSFlexGrid1->TextMatrix(r, 4),
                                                        w.MSFlexGrid1->TextMatrix(r, 12)});
  const QString saved = TempPath(u"saved.vcf"_qs);
  ui->AnswerFile(saved);
  w.mnuStore_Click();
  ASSERT_TRUE(QFile::exists(saved));
  EXPECT_EQ(DirtyFlag, u"0");

  // The list has to be emptied before reading the saved file. Otherwise its entries would be added
  // to those still there, and the count would not be n.
  w.mnuClose_Click();  // nothing unsaved: no question
  ui->ClearCalls();
  w.MSFlexGrid1_OLEDragDrop({saved});
  ASSERT_EQ(CardData.CountByName(), n);
  for (int r = 1; r <= n; ++r) {
    EXPECT_EQ((QStringList{w.MSFlexGrid1->TextMatrix(r, 1), w.MSFlexGrid1->TextMatrix(r, 2), w.MSFlexGrid1->TextMatrix(r, 3),
                           w.MSFlexGrid1->TextMatrix(r, 4), w.MSFlexGrid1->TextMatrix(r, 12)}),
              rows[static_cast<std::size_t>(r - 1)])
        << r;
  }
}

}  // namespace
