// Phonebooks whose file names are not UTF-8 (Shift_JIS names made on a
// memory card or a file share): opened from the command line or by a drop,
// and saved under such a name, always by the name's own bytes.
#include <QDialog>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "codepage_qt.h"
#include "frmincsv.h"
#include "mainwindow_fixture.h"
#include "nativepath.h"
#include "startup.h"
#include "store.h"

namespace fs = std::filesystem;

namespace {

const std::string kTesuto = "\x83\x65\x83\x58\x83\x67.vcf";         // テスト.vcf in Shift_JIS
const std::string kDenwacho = "\x93\x64\x98\x62\x92\xA0.vcf";       // 電話帳.vcf
const std::string kMeibo = "\x96\xBC\x95\xEB\xFF.csv";               // 名簿, a stray 0xFF, .csv

std::string Fixture(const char* name) {
  return (fs::path(qEnvironmentVariable("PELORIN_FIXTURES").toStdString()) / "vcard" / name).native();
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<cannot read>";
}

class RawNameTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    folder_ = NativePath(TempPath(u"card"_qs)).toStdString();
    fs::create_directory(folder_);
  }
  // Qt lists no name that is not UTF-8, so it would leave these behind.
  void TearDown() override {
    fs::remove_all(folder_);
    MainWindowTest::TearDown();
  }
  std::string InFolder(const std::string& name) const { return folder_ + "/" + name; }
  // The folder's file names, as the system has them.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.insert(e.path().filename().native());
    return names;
  }
  static QUrl FileUrl(const std::string& path) {
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
  }

  std::string folder_;
};

TEST_F(RawNameTest, ACommandLineNameOpensAndSaveAsWritesExactlyTheChosenName) {
  const std::string opened = InFolder(kTesuto);
  fs::copy_file(Fixture("601sh.vcf"), opened);
  const char* argv[] = {"pelorin", opened.c_str()};
  CmdLine = CommandLineText(2, argv);

  frmMain& w = LoadedWindow();
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 3);
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 2 件");
  EXPECT_EQ(GroupName(2), u"友人");
  EXPECT_EQ(DirtyFlag, u"0");
  EXPECT_EQ(NativePath(OpenFileName).toStdString(), opened);

  // What the phonebook is as a file, written under an ordinary name.
  SaveFileName = TempPath(u"plain.vcf"_qs);
  w.proc_write();
  const std::string written = ReadBytes(NativePath(SaveFileName).toStdString());
  ASSERT_NE(written, ReadBytes(opened)) << "the save must show in the opened file";

  // Save As under a new name that is not UTF-8.
  ui->AnswerFile(PathFromNative(QByteArray::fromStdString(InFolder(kDenwacho))));
  w.mnuStore_Click();
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(Names(), (std::set<std::string>{kTesuto, kDenwacho}));
  EXPECT_EQ(ReadBytes(InFolder(kDenwacho)), written);

  // Save As over the opened file: the question shows the name, the file is replaced.
  ui->AnswerFile(OpenFileName).Answer(MsgAnswer::Yes);
  w.mnuStore_Click();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0], QString::fromStdString(folder_) +
                                   u"/\uFFFDe\uFFFDX\uFFFDg.vcfは既に存在します。\r上書きしますか？"_qs);
  EXPECT_TRUE(ui->ScriptConsumed());
  EXPECT_EQ(Names(), (std::set<std::string>{kTesuto, kDenwacho}));
  EXPECT_EQ(ReadBytes(opened), written);
}

TEST_F(RawNameTest, DroppedFilesOpenByTheirBytes) {
  frmMain& w = LoadedWindow();
  fs::copy_file(Fixture("601sh.vcf"), InFolder(kTesuto));
  {
    std::ofstream csv(InFolder(kMeibo), std::ios::binary);
    csv << cp932::FromQString(u"10,山田\r\n11,鈴木\r\n"_qs).toStdString();
  }

  QMimeData vcf;
  vcf.setUrls({FileUrl(InFolder(kTesuto))});
  w.MSFlexGrid1->DropData(&vcf);
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(CardData.CountByName(), 2);
  EXPECT_EQ(NativePath(OpenFileName).toStdString(), InFolder(kTesuto));

  // A CSV file: the import window reads it and adds two columns' entries.
  ui->DriveModal([](QDialog& d) {
    auto& f = dynamic_cast<frmInCsv&>(d);
    f.Combo1(1)->setCurrentIndex(1);
    f.Combo1(2)->setCurrentIndex(3);
    f.findChild<QPushButton*>(u"Command1"_qs)->click();
  });
  QMimeData csv;
  csv.setUrls({FileUrl(InFolder(kMeibo))});
  w.MSFlexGrid1->DropData(&csv);
  EXPECT_TRUE(ui->ScriptConsumed());
  EXPECT_EQ(ui->Messages(), std::vector<QString>{u"追加モードとなります。　　　"_qs});  // the list had entries
  EXPECT_EQ(CardData.CountByName(), 4);
  EXPECT_EQ(CardData(4, SlotName, PartValue), u"鈴木");
}

}  // namespace
