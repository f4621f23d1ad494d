// The picture and tone file pickers, the preview, and PNG pictures through
// the kit module built beside the tests.
#include <QDir>
#include <QFile>

#include <functional>

#include "editor_fixture.h"
#include "modpng.h"
#include "ruvi.h"

namespace {

// Compared whole, with the \r line breaks and the full-width spaces before some of them, so a
// change of spacing alone in the editor's notice fails the tests.
const QString kPictureNotice =
    u"この機能を使うには．．．\r\r携帯本体のﾋﾟｸﾁｬｰﾌｫﾙﾀﾞと同じ画像の入ったﾌｫﾙﾀﾞを　　　\r"
    u"ﾊﾟｿｺﾝに用意し、その中のﾌｧｲﾙを選択してください。\r"_qs;
const QString kToneNotice =
    u"この機能を使うには．．．\r\r携帯本体のﾃﾞｰﾀﾌｫﾙﾀﾞと同じﾌｧｲﾙの入ったﾌｫﾙﾀﾞを　　　\r"
    u"ﾊﾟｿｺﾝに用意し、その中のﾌｧｲﾙを選択してください。\r"_qs;

class PickersTest : public EditorTest {
 protected:
  // Both file tones and the picture are stored as ON with an empty third field, where the file
  // name goes, so each picker starts without a name and a name found later can only come from the
  // pick.
  std::unique_ptr<frmEdit> Open(const QString& model = u"SH53"_qs) {
    Main(model);
    Template({{SlotPictFile, u"ON;1;"_qs}, {SlotRingFile, u"ON;1;"_qs}, {SlotMailRingFile, u"ON;1;;10"_qs}});
    return Editor();
  }
  // Only the path text is taken apart, so "x" need not exist. The closing slash matters: the
  // editor keeps its folders in that form, and the tests compare them as text.
  QString Folder() const { return QFileInfo(TempPath(u"x"_qs)).absolutePath() + u'/'; }
  // The preview's place in twips: top and height.
  static std::pair<int, int> PreviewTopHeight(const frmEdit& f) {
    // One pixel is 15 twips, so a control 160 pixels high reads as 2400.
    return {f.Image1->y() * 15, f.Image1->height() * 15};
  }
};

// The expected heights keep the picture's proportions at a width of 1800 twips: 120 x 160 gives
// 1800 * 160 / 120 = 2400, and 160 x 120 gives 1800 * 120 / 160 = 1350.
TEST_F(PickersTest, ThePicturePickerTakesTheNameAndFolderAndShowsThePicture) {
  auto f = Open();
  const QString path = Picture(u"tall.png"_qs, 120, 160, "PNG");
  // The answer has to be waiting before the click, because the dialog opens and returns inside the
  // click.
  ui->AnswerFile(path);
  f->Command3->click();
  // An ASSERT, since the lines below index into the calls. The notice must come before the dialog.
  ASSERT_EQ(ui->Calls().size(), 2u);
  EXPECT_EQ(ui->Calls()[0].text, kPictureNotice);
  EXPECT_EQ(ui->Calls()[0].title, u"注意事項");
  EXPECT_EQ(ui->Calls()[0].icon, MsgIcon::Information);
  const auto& dialog = ui->Calls()[1];
  EXPECT_EQ(dialog.kind, RecordingUi::Kind::OpenFile);
  EXPECT_EQ(dialog.text, u"ファイルを開く");
  EXPECT_EQ(dialog.filter, u"ピクチャ (*.jpg;*.png)|*.jpg;*.png");
  EXPECT_EQ(dialog.initDir, u"");
  EXPECT_EQ(f->Text4->Text(), u"tall.png");
  // The field keeps the bare name while the folder goes to the global and to the stored setting,
  // which is what lets the next pick start there.
  EXPECT_EQ(ImagePath, Folder());
  EXPECT_EQ(Setting(u"ImagePath"_qs), Folder());
  EXPECT_EQ(PreviewTopHeight(*f), std::make_pair(330, 2400));
  EXPECT_FALSE(f->Image1->pixmap().isNull());
  // isHidden tells whether the control itself was hidden, so the answer does not depend on the
  // form being on the screen.
  EXPECT_FALSE(f->Image1->isHidden());

  // Once a folder is known: no notice, and the dialog starts there.
  ui->ClearCalls();
  // The recorded dialog hands back its answer whatever the filter says, so a .bmp reaches the
  // editor although the filter offers only .jpg and .png.
  ui->AnswerFile(Picture(u"wide.bmp"_qs, 160, 120, "BMP"));
  f->Command3->click();
  ASSERT_EQ(ui->Calls().size(), 1u);
  EXPECT_EQ(ui->Calls()[0].initDir, Folder());
  EXPECT_EQ(PreviewTopHeight(*f), std::make_pair(750, 1350)) << "not PNG: through Qt's readers";

  // The ending in capitals must work like the small one. A square picture gets 1800 * 50 / 50 =
  // 1800 twips.
  ui->AnswerFile(Picture(u"SQUARE.PNG"_qs, 50, 50, "PNG"));
  f->Command3->click();
  EXPECT_EQ(PreviewTopHeight(*f), std::make_pair(750, 1800));
  // The pixmap keeps the file's own 50 x 50 pixels; only the control around it takes the preview
  // size, here 120 pixels high.
  EXPECT_EQ(f->Image1->pixmap().size(), QSize(50, 50));

  ui->AnswerFile({});  // cancelled: nothing changes
  f->Command3->click();
  EXPECT_EQ(f->Text4->Text(), u"SQUARE.PNG");
}

TEST_F(PickersTest, AJpegPictureGoesThroughQtsReader) {
#if defined(__SANITIZE_ADDRESS__)
  // LeakSanitizer's tracer crashes at exit on the thread-local storage of
  // libjpeg, which Qt's JPEG plugin loads at run time.
  GTEST_SKIP() << "not under the sanitizers";
#endif
  auto f = Open();
  ui->AnswerFile(Picture(u"photo.jpg"_qs, 90, 120, "JPG"));
  f->Command3->click();
  // 1800 * 120 / 90 = 2400 twips, the same place as for the 120 x 160 PNG, as the proportions are
  // equal.
  EXPECT_EQ(PreviewTopHeight(*f), std::make_pair(330, 2400));
  EXPECT_EQ(f->Image1->pixmap().size(), QSize(90, 120));
}

TEST_F(PickersTest, APictureThatCannotBeReadLeavesThePreviewEmpty) {
  auto f = Open();
  const QString fake = Picture(u"fake.png"_qs, 8, 8, "BMP");  // no PNG, whatever its name
  // The ending of the name picks the reader: a bitmap named .bmp is shown, as wide.bmp is above,
  // but under a .png name it gives no picture.
  ui->AnswerFile(fake);
  f->Command3->click();
  EXPECT_EQ(f->Text4->Text(), u"fake.png");
  EXPECT_EQ(ImagePath, Folder()) << "name and folder are taken all the same";
  EXPECT_TRUE(f->Image1->pixmap().isNull());
}

TEST_F(PickersTest, ToneKindsChooseTheirFolderFilterAndSetting) {
  auto f = Open(u"603SH"_qs);
  f->opt_folder(2)->SetValue(true);  // voice
  // Set to a folder other than the one picked from, so that the check of the dialog's start and
  // the check of the new value cannot pass by accident.
  VoicePath = Folder() + u"voice/"_qs;
  ui->AnswerFile(Folder() + u"v.svr"_qs);
  f->Command4->click();
  ASSERT_EQ(ui->Calls().size(), 2u);
  EXPECT_EQ(ui->Calls()[0].text, kToneNotice) << "shown while no music folder is known, whatever the kind";
  EXPECT_EQ(ui->Calls()[1].filter, u"ﾎﾞｲｽ (*.svr;*.svr.HUF)|*.svr;*.svr.HUF");
  EXPECT_EQ(ui->Calls()[1].initDir, Folder() + u"voice/"_qs);
  EXPECT_EQ(f->cmbRing2->Text(), u"v.svr");
  EXPECT_EQ(VoicePath, Folder());
  EXPECT_EQ(Setting(u"VoicePath"_qs), Folder());
  // A voice pick must leave the music folder unknown. That is also why the next pick still brings
  // the notice and counts two calls.
  EXPECT_EQ(Setting(u"MusicPath"_qs), u"");
  EXPECT_EQ(MusicPath, u"");

  ui->ClearCalls();
  ui->AnswerFile(Folder() + u"m.mmf"_qs);
  f->Command5->click();  // the mail tone: music, the kind the load chose
  ASSERT_EQ(ui->Calls().size(), 2u);
  EXPECT_EQ(ui->Calls()[1].filter,
            u"ﾐｭｰｼﾞｯｸ (*.mmf;*.smd;*.mmf.HUF;*.smd.HUF)|*.mmf;*.smd;*.mmf.HUF;*.smd.HUF|すべてのファイル (*.*)|*.*");
  EXPECT_EQ(f->Text1->Text(), u"m.mmf");
  // From here on the music folder is known, so the audio pick below makes one call only.
  EXPECT_EQ(Setting(u"MusicPath"_qs), Folder());

  ui->ClearCalls();
  f->opt_mfolder(1)->SetValue(true);
  ui->AnswerFile(Folder() + u"a.mp4"_qs);
  f->Command5->click();
  ASSERT_EQ(ui->Calls().size(), 1u) << "no notice once the music folder is known";
  EXPECT_EQ(ui->Calls()[0].filter, u"ｵｰﾃﾞｨｵ (*.mp4;*.mp4.HUF)|*.mp4;*.mp4.HUF");
  EXPECT_EQ(f->Text1->Text(), u"a.mp4");
  EXPECT_EQ(AudioPath, Folder());
}

// A ";" in the name would split the stored option value and shift the fields
// after it: the pick is refused with a message, and the field, the folder and
// its setting stay as they were. A ";" in the folder is no harm.
TEST_F(PickersTest, ANameWithASemicolonIsRefusedWithAMessage) {
  // The button and the field are reached through functions because each case opens a new editor;
  // the folder is a pointer so that the global can be read again after every pick.
  const struct {
    const char* name;
    std::function<QPushButton*(frmEdit&)> button;
    std::function<QString(frmEdit&)> field;
    QString* folder;
    QString key;
  } cases[] = {
      {"picture", [](frmEdit& f) { return f.Command3; }, [](frmEdit& f) { return f.Text4->Text(); }, &ImagePath,
       u"ImagePath"_qs},
      {"call tone", [](frmEdit& f) { return f.Command4; }, [](frmEdit& f) { return f.cmbRing2->Text(); },
       &MusicPath, u"MusicPath"_qs},
      {"mail tone", [](frmEdit& f) { return f.Command5; }, [](frmEdit& f) { return f.Text1->Text(); },
       &MusicPath, u"MusicPath"_qs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left its folder in the settings, and two of the cases share the music
    // folder.
    ClearAllSettings();
    ImagePath = MusicPath = Folder() + u"known/"_qs;  // no notice before the dialog
    // Local to the loop, so each editor is gone before the next Open sets up a new main window.
    auto f = Open();
    QPushButton* button = c.button(*f);
    // A good pick first: an unchanged field then holds "first.png" and cannot be mistaken for one
    // that was emptied.
    ui->AnswerFile(Folder() + u"first.png"_qs);
    button->click();
    const QString before = c.field(*f);
    ASSERT_EQ(before, u"first.png");
    const QString folderBefore = *c.folder;

    ui->ClearCalls();
    // The name comes from another folder as well, so a folder taken over in spite of the refusal
    // would show.
    ui->AnswerFile(Folder() + u"other/a;b.png"_qs);
    button->click();
    ASSERT_EQ(ui->Calls().size(), 2u);
    EXPECT_EQ(ui->Calls()[0].kind, RecordingUi::Kind::OpenFile);
    EXPECT_EQ(ui->Calls()[1].text, u"ﾌｧｲﾙ名に「;」を含むﾌｧｲﾙは選択できません。　　　");
    EXPECT_EQ(ui->Calls()[1].title, u"エラー");
    EXPECT_EQ(ui->Calls()[1].icon, MsgIcon::Critical);
    EXPECT_EQ(c.field(*f), before);
    EXPECT_EQ(*c.folder, folderBefore);
    EXPECT_EQ(Setting(c.key), folderBefore);

    ui->ClearCalls();
    // Only the name goes into the stored option value, so a ";" in the folder cannot shift its
    // fields.
    ui->AnswerFile(Folder() + u"a;b/second.png"_qs);
    button->click();
    EXPECT_EQ(ui->Calls().size(), 1u) << "no message";
    EXPECT_EQ(c.field(*f), u"second.png");
    EXPECT_EQ(*c.folder, Folder() + u"a;b/"_qs);
  }
}

TEST_F(PickersTest, TheLoadShowsAnEntrysPictureFromThePictureFolderOnly) {
  Main();
  Picture(u"p.png"_qs, 30, 60, "PNG");
  ImagePath = Folder();
  Template({{SlotPictFile, u"ON;1;p.png"_qs}});
  auto f = Editor();
  EXPECT_FALSE(f->Image1->pixmap().isNull());
  // In pixels this time: 1800 * 60 / 30 = 3600 twips, which is 240 pixels.
  EXPECT_EQ(f->Image1->height(), 240);
  f.reset();

  // A name from the file that leads out of the folder is shown but not opened.
  QDir(Folder()).mkpath(u"sub"_qs);
  // From sub/, "../p.png" leads to a picture that does exist, so an empty preview means the name
  // was refused and not that the file was missing.
  ImagePath = Folder() + u"sub/"_qs;
  // With a name filled in, OK is not turned down for a missing name and the entry gets stored.
  Template({{SlotPictFile, u"ON;1;../p.png"_qs}, {SlotName, u"名"_qs}, {SlotKana, u"ﾅ"_qs}});
  f = Editor();
  EXPECT_EQ(f->Text4->Text(), u"../p.png");
  EXPECT_TRUE(f->Image1->pixmap().isNull());
  f->Command1_Click_sub();
  EXPECT_EQ(Stored(SlotPictFile), u"ON;1;../p.png") << "the stored name is kept";
}

TEST_F(PickersTest, PngPicturesThroughTheKitAndWithoutIt) {
  Main();
  const QString path = Picture(u"k.png"_qs, 7, 3, "PNG");
  const QPixmap a = LoadPngPicture(path);
  const QPixmap b = LoadPngPicture(path);
  ASSERT_FALSE(a.isNull());
  EXPECT_EQ(a.size(), QSize(7, 3));
  // The far corner of a 7 x 3 picture: the last column of the last row must have been decoded too.
  EXPECT_EQ(a.toImage().pixelColor(6, 2), QColor(200, 30, 40));
  EXPECT_NE(a.cacheKey(), b.cacheKey()) << "two loads, two pictures";
  EXPECT_TRUE(LoadPngPicture(TempPath(u"missing.png"_qs)).isNull());

  // Takes effect even after the kit has been used: the same path that loaded above now gives
  // nothing.
  SetPngKitFolder(TempPath(u"no-kit-here"_qs).toStdString());
  EXPECT_TRUE(LoadPngPicture(path).isNull());
  ImagePath = QFileInfo(path).absolutePath() + u'/';
  Template({{SlotPictFile, u"ON;1;k.png"_qs}});
  auto f = Editor();  // the editor works on, with an empty preview
  EXPECT_EQ(f->Text4->Text(), u"k.png");
  EXPECT_TRUE(f->Image1->pixmap().isNull());
}

TEST_F(PickersTest, ABitmapWhoseHeaderDoesNotFitItsBytesGivesNoPicture) {
  std::uint8_t info[RuviInfoSize] = {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24};
  // Each row is two pixels of three bytes, blue first, and two zero bytes that fill it up to 8, so
  // two rows need 16 bytes.
  std::uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  const QImage ok = PictureFromDib(pixels, info, 16);
  ASSERT_FALSE(ok.isNull());
  EXPECT_EQ(ok.pixelColor(0, 1), QColor(3, 2, 1)) << "the first stored row is the bottom one";
  // One byte short of the two full rows, which must be refused before the last row is read past
  // its end.
  EXPECT_TRUE(PictureFromDib(pixels, info, 15).isNull());
  info[14] = 8;  // a palette form the kit never gives
  EXPECT_TRUE(PictureFromDib(pixels, info, 16).isNull());
}

}  // namespace
