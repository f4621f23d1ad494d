// The picture and tone file pickers, and the picture preview.
#include <QImageReader>

#include "appsettings.h"
#include "frmedit.h"
#include "modpng.h"
#include "paths.h"
#include "store.h"
#include "twips.h"
#include "uiservices.h"

namespace {

const QString kPictureNotice = u"携帯本体のﾋﾟｸﾁｬｰﾌｫﾙﾀﾞと同じ画像の入ったﾌｫﾙﾀﾞを　　　"_qs;
const QString kToneNotice = u"携帯本体のﾃﾞｰﾀﾌｫﾙﾀﾞと同じﾌｧｲﾙの入ったﾌｫﾙﾀﾞを　　　"_qs;
const QString kSemicolonRefused = u"ﾌｧｲﾙ名に「;」を含むﾌｧｲﾙは選択できません。　　　"_qs;
const QString kPictureFilter = u"ピクチャ (*.jpg;*.png)|*.jpg;*.png"_qs;

struct ToneKindFiles {
  QString* folder;
  const char16_t* key;
  const char16_t* filter;
};

ToneKindFiles ToneKindOf(int index) {
  switch (index) {
    case 1: return {&AudioPath, u"AudioPath", u"ｵｰﾃﾞｨｵ (*.mp4;*.mp4.HUF)|*.mp4;*.mp4.HUF"};
    case 2: return {&VoicePath, u"VoicePath", u"ﾎﾞｲｽ (*.svr;*.svr.HUF)|*.svr;*.svr.HUF"};
    default:
      return {&MusicPath, u"MusicPath",
              u"ﾐｭｰｼﾞｯｸ (*.mmf;*.smd;*.mmf.HUF;*.smd.HUF)|*.mmf;*.smd;*.mmf.HUF;*.smd.HUF|すべてのファイル (*.*)|*.*"};
  }
}

// The chosen path split at its last separator: the folder with it, the name after it.
std::pair<QString, QString> SplitPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  return {path.left(slash + 1), path.mid(slash + 1)};
}

}  // namespace

QString frmEdit::PickFile(const QString& notice, const QString& initDir, const QString& filter) {
  if (!notice.isEmpty()) {
    MsgBox(u"この機能を使うには．．．\r\r"_qs + notice + u"\rﾊﾟｿｺﾝに用意し、その中のﾌｧｲﾙを選択してください。\r"_qs,
           MsgButtons::OK, MsgIcon::Information, u"注意事項"_qs);
  }
  FileDialogRequest r;
  r.title = u"ファイルを開く"_qs;
  r.filter = filter;
  r.filterIndex = 1;
  r.initDir = initDir;
  r.owner = this;
  const QString path = Ui().OpenFileDialog(r);
  // A name with ";" cannot be stored: it would split the option value and
  // shift the fields after it. Say so, or the pick looks ignored.
  if (SplitPath(path).second.contains(u';')) {
    MsgBox(kSemicolonRefused, MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs);
    return {};
  }
  return path;
}

void frmEdit::Command3_Click() {
  const QString path = PickFile(ImagePath.isEmpty() ? kPictureNotice : QString(), ImagePath, kPictureFilter);
  if (path.isEmpty()) return;
  const auto [folder, name] = SplitPath(path);
  Text4->SetText(name);
  ImagePath = folder;
  SaveAppSetting(u"ImagePath"_qs, ImagePath);
  ShowPreview(ImagePath + Text4->Text(), GetExtension(path) == u"PNG");
}

void frmEdit::Command4_Click() { PickTone(opt_folder, cmbRing2); }
void frmEdit::Command5_Click() { PickTone(opt_mfolder, Text1); }

void frmEdit::PickTone(const CheckedArray<OptionButton*, 0, 2>& kinds, TextBox* box) {
  int index = 0;
  for (int i = 0; i <= 2; ++i) {
    if (kinds(i)->Value()) index = i;
  }
  const ToneKindFiles files = ToneKindOf(index);
  const QString path =
      PickFile(MusicPath.isEmpty() ? kToneNotice : QString(), *files.folder, QString::fromUtf16(files.filter));
  if (path.isEmpty()) return;
  const auto [folder, name] = SplitPath(path);
  box->SetText(name);
  *files.folder = folder;
  SaveAppSetting(QString::fromUtf16(files.key), folder);
}

namespace {

// The picture of a file: PNG through the kit, anything else through Qt's
// image readers. Only regular files are opened.
QPixmap LoadPicture(const QString& path, bool isPng) {
  QString p = path;
  if (!FileExists(p)) return {};
  if (isPng) return LoadPngPicture(path);
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

}  // namespace

void frmEdit::ShowPreview(const QString& path, bool isPng) {
  Image1->hide();
  Picture14->setPixmap(LoadPicture(path, isPng));
  const QPixmap measured = Picture14->pixmap();
  if (measured.isNull() || measured.width() <= 0) {
    // Nothing to show: the preview stays empty.
    ClearPreview();
    Image1->show();
    return;
  }
  Picture14->resize(measured.size());
  // The preview keeps its width and the picture's proportions; a tall
  // picture stands higher in the frame than a wide one.
  const QRect r = Image1->geometry();
  const int height = TwipsToPixels(PixelsToTwips(r.width()) * static_cast<float>(measured.height()) /
                                   static_cast<float>(measured.width()));
  Image1->setGeometry(r.x(), TwipsToPixels(r.width() < height ? 330 : 750), r.width(), height);
  Image1->setPixmap(LoadPicture(path, isPng));
  Image1->show();
}

void frmEdit::ClearPreview() {
  Image1->setPixmap(QPixmap());
  Image1->clear();
  Picture14->setPixmap(QPixmap());
  Picture14->clear();
}
