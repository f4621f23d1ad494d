// Saving the symbol as a JPEG or 1-bit BMP picture and copying it to the
// clipboard; every picture is read back by readers nobody here wrote (Qt's
// BMP and JPEG readers, zbar).
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "faults.h"
#include "nativepath.h"

#include "qr_decode.h"
#include "qrwindow_fixture.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QImage ReadPicture(const QString& path, const char* format) {
  QImageReader reader(path, format);
  return reader.read();
}

}  // namespace

class QrSaveTest : public QrWindowTest {
 protected:
  void SetUp() override {
    QrWindowTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir dir_;
};

TEST_F(QrSaveTest, TheDialogProposesTheNameMadeSafeAndCancelDoesNothing) {
  frmMain& w = WindowWithEntries();
  CardData(1, SlotName, PartValue) = u"a/b:c"_qs;
  SaveFileName = Path(u"phonebook.vcf"_qs);
  Open(w, 1, [&](frmQrcode& f) {
    ui->AnswerFile({});
    f.cmdSave->click();
  });
  const auto dialogs = ui->CallsOf(RecordingUi::Kind::SaveFile);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, u"名前を付けて保存"_qs);
  EXPECT_EQ(dialogs[0].filter, u"JPEG (*.jpg)|*.jpg|ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)|*.bmp"_qs);
  EXPECT_EQ(dialogs[0].filterIndex, 1);
  EXPECT_EQ(dialogs[0].fileName, u"a／b：c"_qs);
  EXPECT_EQ(dialogs[0].initDir, dir_.path());
  EXPECT_EQ(SaveFileName, Path(u"phonebook.vcf"_qs));
  EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::MessageBox).empty());
}

TEST_F(QrSaveTest, BmpOfEachSizeHoldsTheDrawnSquareAndReadsBack) {
  frmMain& w = WindowWithEntries();
  CardData(1, SlotName, PartValue) = u"山田\uE69D"_qs;
  CardData(1, SlotTel1, PartValue) = u"0312345678"_qs;
  struct Size {
    int option;
    int side;
    qsizetype bytes;
  } sizes[] = {{0, 183, 4454}, {1, 166, 4046}, {2, 146, 2982}};
  Open(w, 1, [&](frmQrcode& f) {
    for (const Size& s : sizes) {
      ui->AnswerFile(Path(u"size%1.bmp"_qs.arg(s.option)));
      f.optSize[s.option]->click();
      f.cmdSave->click();
      const QString path = Path(u"size%1.bmp"_qs.arg(s.option));
      EXPECT_EQ(SaveFileName, path);
      const QByteArray bytes = ReadAll(path);
      EXPECT_EQ(bytes.size(), s.bytes) << s.side;
      const QImage read = ReadPicture(path, "BMP");
      ASSERT_EQ(read.size(), QSize(s.side, s.side));
      // Exactly the top left part of the symbol box, black for black.
      const QImage& box = f.Picture1->Image();
      int differing = 0;
      for (int y = 0; y < s.side; ++y) {
        for (int x = 0; x < s.side; ++x) {
          differing += ((read.pixel(x, y) & 0xFFFFFF) == 0) != ((box.pixel(x, y) & 0xFFFFFF) == 0);
        }
      }
      EXPECT_EQ(differing, 0) << s.side;
      const auto decoded = DecodeQr(read);
      ASSERT_TRUE(decoded.has_value()) << s.side;
      EXPECT_EQ(*decoded, Payload(f));
      // The scratch surface is back at its designed size.
      EXPECT_EQ(f.Picture2->Image().size(), QSize(183, 183));
    }
  });
  EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::MessageBox).empty());
  EXPECT_EQ(Files().size(), 3);  // no temporary file left behind
}

TEST_F(QrSaveTest, OnlyExactBlackIsWrittenBlack) {
  frmMain& w = WindowWithEntries();
  Open(w, 1, [&](frmQrcode& f) {
    PictureBox box(&f);
    box.SetScale(PictureBox::ScaleMode::Pixels);
    box.SetTwipsGeometry(0, 0, 12 * 15 + 60, 2 * 15 + 60);  // 12 x 2 inside the border
    box.SetBackColor(QColor(1, 1, 1));
    box.Cls();
    box.FillBox(0, 0, 1, 1, Qt::black);    // top left pixel
    box.FillBox(11, 1, 12, 2, Qt::black);  // bottom right pixel
    f.SaveMonoImage(Path(u"mono.bmp"_qs), box);
  });
  const QByteArray b = ReadAll(Path(u"mono.bmp"_qs));
  ASSERT_EQ(b.size(), 62 + 4 * 2);
  EXPECT_EQ(b.mid(62, 4), QByteArray("\x00\x10\x00\x00", 4));  // bottom row: pixel 11
  EXPECT_EQ(b.mid(66, 4), QByteArray("\x80\x00\x00\x00", 4));  // top row: pixel 0
}

TEST_F(QrSaveTest, TheExtensionChoosesTheFormatInAnyCase) {
  frmMain& w = WindowWithEntries();
  Open(w, 1, [&](frmQrcode& f) {
    ui->AnswerFile(Path(u"名前1"_qs));  // the proposed name has no extension
    ui->AnswerFile(Path(u"x.jpeg"_qs));
    ui->AnswerFile(Path(u"x.Bmp"_qs));
    ui->AnswerFile(Path(u"x.jPg"_qs));
    for (int i = 0; i < 4; ++i) f.cmdSave->click();
  });
  EXPECT_EQ(Files(), (QStringList{u"x.Bmp"_qs, u"x.jPg"_qs}));
  EXPECT_EQ(ReadAll(Path(u"x.Bmp"_qs)).left(2), "BM");
  EXPECT_EQ(ReadAll(Path(u"x.jPg"_qs)).left(3), QByteArray("\xFF\xD8\xFF"));
  EXPECT_EQ(SaveFileName, Path(u"x.jPg"_qs));
  EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::MessageBox).empty());
}

TEST_F(QrSaveTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  frmMain& w = WindowWithEntries();
  const QString path = Path(u"old.bmp"_qs);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  Open(w, 1, [&](frmQrcode& f) {
    ui->AnswerFile(path).Answer(MsgAnswer::No);
    ui->AnswerFile(path).Answer(MsgAnswer::Yes);
    f.cmdSave->click();
    EXPECT_EQ(ReadAll(path), "old");
    f.cmdSave->click();
  });
  EXPECT_EQ(ReadAll(path).size(), 4454);
  const auto boxes = ui->CallsOf(RecordingUi::Kind::MessageBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, path + u"は既に存在します。\r上書きしますか？"_qs);
  EXPECT_EQ(boxes[0].title, u"警告"_qs);
  EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
}

// Names made on a memory card or a file share are Shift_JIS, not UTF-8: the
// picture gets exactly the bytes of the chosen name. A folder with such a
// name is not offered to the next dialog, which cannot open it.
TEST_F(QrSaveTest, ANameThatIsNotUtf8GetsThePictureByItsBytes) {
  namespace fs = std::filesystem;
  const std::string folder = NativePath(dir_.path()).toStdString() + "/\x83\x4A\x81\x5B\x83\x68";  // カード
  fs::create_directory(folder);
  const std::string jpg = folder + "/\x8E\xCA\x90\x5E.jpg";  // 写真.jpg
  const std::string bmp = folder + "/\x8E\xCA\x90\x5E\xFF.bmp";
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    return QImage::fromData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  };
  frmMain& w = WindowWithEntries();
  Open(w, 1, [&](frmQrcode& f) {
    ui->AnswerFile(PathFromNative(QByteArray::fromStdString(jpg)));
    f.cmdSave->click();
    ui->AnswerFile(PathFromNative(QByteArray::fromStdString(bmp)));
    f.cmdSave->click();
    ui->AnswerFile({});
    f.cmdSave->click();
  });
  EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::MessageBox).empty());
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().native());
  EXPECT_EQ(names, (std::set<std::string>{"\x8E\xCA\x90\x5E.jpg", "\x8E\xCA\x90\x5E\xFF.bmp"}));
  EXPECT_TRUE(DecodeQr(read(jpg)).has_value());
  EXPECT_TRUE(DecodeQr(read(bmp)).has_value());
  const auto dialogs = ui->CallsOf(RecordingUi::Kind::SaveFile);
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_TRUE(dialogs[2].initDir.isEmpty());
  fs::remove_all(folder);  // Qt lists no name that is not UTF-8, so it would leave these behind
}

TEST_F(QrSaveTest, JpegOfEachSizeReadsBack) {
  frmMain& w = WindowWithEntries();
  CardData(1, SlotName, PartValue) = u"佐藤 花子"_qs;
  CardData(1, SlotMail1, PartValue) = u"hanako@example.jp"_qs;
  const int sides[] = {183, 166, 146};
  Open(w, 1, [&](frmQrcode& f) {
    for (int i = 0; i < 3; ++i) {
      ui->AnswerFile(Path(u"写真%1.jpg"_qs.arg(i)));
      f.optSize[i]->click();
      f.cmdSave->click();
      const QImage read = ReadPicture(Path(u"写真%1.jpg"_qs.arg(i)), "JPEG");
      ASSERT_EQ(read.size(), QSize(sides[i], sides[i])) << i;
      const auto decoded = DecodeQr(read);
      ASSERT_TRUE(decoded.has_value()) << i;
      EXPECT_EQ(*decoded, Payload(f));
    }
  });
  EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::MessageBox).empty());
}

TEST_F(QrSaveTest, AFailedSaveIsReportedAndLeavesNoFile) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  frmMain& w = WindowWithEntries();
  Open(w, 1, [&](frmQrcode& f) {
    ui->AnswerFile(Path(u"missing/x.bmp"_qs));
    ui->AnswerFile(Path(u"missing/x.jpg"_qs));
    ui->AnswerFile(Path(u"x.jpg"_qs));
    f.cmdSave->click();
    f.cmdSave->click();
    SetQrModuleFolder(empty.path().toStdString());  // no JPEG writer
    f.cmdSave->click();
  });
  EXPECT_TRUE(Files().isEmpty());
  const auto boxes = ui->CallsOf(RecordingUi::Kind::MessageBox);
  ASSERT_EQ(boxes.size(), 3u);
  const QString writeError = u"データ書き込み中にエラーが発生しました。　　　\r確認してもう一度やり直してください。　　"_qs;
  EXPECT_EQ(boxes[0].text, writeError);
  EXPECT_EQ(boxes[1].text, writeError);
  EXPECT_EQ(boxes[2].text, u"JPEG形式の保存に必要な libsavejpg.so を読み込めません．．．　　"_qs);
  for (const auto& b : boxes) EXPECT_EQ(b.title, u"エラー"_qs);
}

// Replacing a picture on a disk that fails at each step of the write: the old
// picture stays byte for byte, no temporary file is left, the error is shown.
// A picture with a second name is written in place, and keeps its old bytes
// under both names just the same. The JPEG is written by its own module,
// which the injected faults reach too.
TEST_F(QrSaveTest, AWriteThatFailsKeepsTheOldPicture) {
  const QString writeError = u"データ書き込み中にエラーが発生しました。　　　\r確認してもう一度やり直してください。　　"_qs;
  // Smaller than any picture, so that a write in place has to grow the file.
  const QByteArray old = QByteArray("an older picture\n").repeated(6);
  const QString elsewhere = Path(u"elsewhere"_qs);
  ASSERT_TRUE(QDir().mkdir(elsewhere));
  frmMain& w = WindowWithEntries();
  Open(w, 1, [&](frmQrcode& f) {
    for (const char* name : {"qr.bmp", "qr.jpg"}) {
      const QString path = Path(QString::fromLatin1(name));
      const QString second = elsewhere + u"/second"_qs;
      // What the save writes when nothing fails.
      const QString reference = elsewhere + u'/' + QString::fromLatin1(name);
      ui->AnswerFile(reference);
      f.cmdSave->click();
      const QByteArray picture = ReadAll(reference);
      ASSERT_GT(picture.size(), old.size()) << name;
      for (const bool inPlace : {false, true}) {
        for (const faults::Fault& c : faults::SaveFaults(picture.size())) {
          if (!c.Reached(inPlace, old.size(), picture.size())) continue;
          SCOPED_TRACE(std::string(name) + ", " + c.what + (inPlace ? ", second name" : ""));
          QFile::remove(second);
          {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(old), old.size());
          }
          if (inPlace) {
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
          }
          ui->ClearCalls();
          ui->AnswerFile(path).Answer(MsgAnswer::Yes);
          faults::RunFailing(c.call, c.error, dir_.path().toStdString(), c.at, [&] { f.cmdSave->click(); });
          EXPECT_TRUE(faults::FileHolds(path.toStdString(), (c.AfterTheRename() ? picture : old).toStdString()));
          if (inPlace) {
            EXPECT_TRUE(faults::FileHolds(second.toStdString(), old.toStdString()));
          }
          EXPECT_EQ(Files(), QStringList{QString::fromLatin1(name)});
          const auto boxes = ui->CallsOf(RecordingUi::Kind::MessageBox);
          ASSERT_EQ(boxes.size(), 2u);  // the overwrite question, then the error
          EXPECT_EQ(boxes[1].text, writeError);
          EXPECT_EQ(boxes[1].title, u"エラー"_qs);
        }
      }
      ASSERT_TRUE(QFile::remove(path));
    }
  });
}

TEST_F(QrSaveTest, TheClipboardGetsTheWholeSymbolBox) {
  frmMain& w = WindowWithEntries();
  Open(w, 2, [&](frmQrcode& f) {
    f.optSize[2]->click();
    f.cmdClip->click();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(183, 183));
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), f.Picture1->Image());
    const auto decoded = DecodeQr(copied);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, Payload(f));
  });
}

TEST_F(QrSaveTest, AFailureTextIsWhatIsSavedAndCopied) {
  frmMain& w = WindowWithEntries();
  CardData(1, SlotPersonal, PartValue) = QString(300, u'a');
  Open(w, 1, [&](frmQrcode& f) {
    ui->AnswerFile(Path(u"t.bmp"_qs));
    ui->AnswerFile(Path(u"t.jpg"_qs));
    f.cmdSave->click();
    f.cmdSave->click();
    f.cmdClip->click();
  });
  const QImage bmp = ReadPicture(Path(u"t.bmp"_qs), "BMP");
  const QImage jpg = ReadPicture(Path(u"t.jpg"_qs), "JPEG");
  const QImage clip = QGuiApplication::clipboard()->image();
  for (const QImage& img : {bmp, jpg, clip}) {
    ASSERT_FALSE(img.isNull());
    int dark = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
    }
    EXPECT_GT(dark, 20);
    EXPECT_FALSE(DecodeQr(img).has_value());
  }
}
