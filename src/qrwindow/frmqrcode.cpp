#include "frmqrcode.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "appinfo.h"
#include "buttonkeys.h"
#include "drawntext.h"
#include "fonts.h"
#include "nativepath.h"
#include "paths.h"
#include "printer.h"
#include "qrmodules.h"
#include "qrtext.h"
#include "runtime_error.h"
#include "safefile.h"
#include "store.h"
#include "twips.h"
#include "uiservices.h"

namespace {

constexpr QChar CR(u'\r');

// Display: the symbol box's outer side in twips, and the modules of the
// medium and small sizes.
constexpr double kMediumModuleTwips = 35;
constexpr double kSmallModuleTwips = 30;
// Printing: module sides in twips (0.5, 0.35 and 0.21 mm).
constexpr double kPrintModuleTwips[3] = {28.35, 20, 12};
// Saving: the JPEG sides in pixels, and the BMP surface's outer sides in twips.
constexpr int32_t kJpegPixels[3] = {183, 166, 146};
constexpr double kBmpSurfaceTwips[3] = {2800, 2550, 2250};
constexpr double kSurfaceTwips = 2800;

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

QString EncodingFailureText(int32_t result) {
  switch (result) {
    case 1: return u"ＱＲのバージョンの指定がおかしいです。"_qs;
    case 2: return u"誤り訂正レベルの指定がおかしいです。"_qs;
    case 3: return u"文字数に誤りがあります。１文字以上、７０８９文字以内でお願いします。"_qs;
    default: return u"この条件ではデータ量が多すぎます。"_qs;
  }
}

void ShowError(const QString& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs); }

QString MissingModuleText(const char* file, const QString& purpose) {
  return purpose + u"に必要な "_qs + QString::fromLatin1(file) + u" を読み込めません．．．　　"_qs;
}

bool IsMissingModule(const RuntimeError& e) {
  return e.Number() == ErrFileNotFound || e.Number() == ErrNoEntryPoint;
}

// Pending paints and timers run; input waits, so no command can run inside
// another one while the window is between its load and its modal loop.
void LetPendingEventsRun() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

frmQrcode::frmQrcode(QWidget* owner, MainView& mainForm) : QDialog(owner), MainForm(&mainForm) {
  setObjectName(u"frmQrcode"_qs);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);
  setModal(true);
  setFixedSize(TwipsToPixels(4260), TwipsToPixels(3120));
  setWindowIcon(AppIcon());

  const auto button = [this](QPushButton*& b, const QString& name, const QString& caption, double top) {
    b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setGeometry(TwipsToPixels(3105), TwipsToPixels(top), TwipsToPixels(1005), TwipsToPixels(300));
  };
  button(cmdPrint, u"cmdPrint"_qs, u"印　刷"_qs, 105);
  button(cmdSave, u"cmdSave"_qs, u"保　存"_qs, 465);
  button(cmdClip, u"cmdClip"_qs, u"ｸﾘｯﾌﾟﾎﾞｰﾄﾞ"_qs, 825);
  button(cmdClose, u"cmdClose"_qs, u"閉じる"_qs, 2595);

  Picture1 = new PictureBox(this);
  Picture1->setObjectName(u"Picture1"_qs);
  Picture1->SetScale(PictureBox::ScaleMode::Twips);
  Picture1->SetBackColor(kWhite);
  Picture1->setFont(StandInFont(u"ＭＳ Ｐゴシック"_qs, 9));
  Picture1->SetTwipsGeometry(120, 90, kSurfaceTwips, kSurfaceTwips);

  Picture2 = new PictureBox(this);
  Picture2->setObjectName(u"Picture2"_qs);
  Picture2->SetScale(PictureBox::ScaleMode::Pixels);
  Picture2->SetBackColor(kWhite);
  Picture2->SetTwipsGeometry(270, 195, kSurfaceTwips, kSurfaceTwips);
  Picture2->setVisible(false);

  Frame1 = new QGroupBox(u"出力ｻｲｽﾞ"_qs, this);
  Frame1->setObjectName(u"Frame1"_qs);
  Frame1->setGeometry(TwipsToPixels(3030), TwipsToPixels(1200), TwipsToPixels(1170), TwipsToPixels(1305));

  Picture3 = new PictureBox(Frame1, PictureBox::BorderStyle::None);
  Picture3->setObjectName(u"Picture3"_qs);
  Picture3->SetTwipsGeometry(90, 195, 1005, 1020);

  auto* sizes = new QButtonGroup(this);
  static const char16_t* const kCaptions[3] = {u" 大", u" 中", u" 小"};
  static const double kTops[3] = {90, 400, 710};
  for (int i = 0; i < 3; ++i) {
    optSize[i] = new QRadioButton(QString::fromUtf16(kCaptions[i]), Picture3);
    optSize[i]->setObjectName(u"optSize_"_qs + QString::number(i));
    optSize[i]->setGeometry(TwipsToPixels(180), TwipsToPixels(kTops[i]), TwipsToPixels(645), TwipsToPixels(225));
    sizes->addButton(optSize[i], i);
    // Chosen by a click, by the arrow keys or from code: the symbol is drawn
    // again at once.
    connect(optSize[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) optSize_Click(i);
    });
  }

  Label1 = new QLabel(u"Powerd by tessaloc.dll"_qs, this);
  Label1->setObjectName(u"Label1"_qs);
  Label1->setTextFormat(Qt::PlainText);
  Label1->setFont(StandInFont(u"ＭＳ Ｐゴシック"_qs, 8.25));
  Label1->setGeometry(TwipsToPixels(870), TwipsToPixels(2940), TwipsToPixels(1515), TwipsToPixels(135));
  // The substitute for the designed font runs wider and taller: the label
  // grows to its text instead of cutting it, within the window.
  const QSize text = Label1->sizeHint();
  Label1->resize(std::max(Label1->width(), text.width()),
                 std::clamp(text.height(), Label1->height(), height() - Label1->y()));

  setTabOrder(cmdClose, cmdPrint);
  setTabOrder(cmdPrint, cmdSave);
  setTabOrder(cmdSave, cmdClip);
  setTabOrder(cmdClip, optSize[0]);
  setTabOrder(optSize[0], optSize[1]);
  setTabOrder(optSize[1], optSize[2]);

  connect(cmdPrint, &QPushButton::clicked, this, &frmQrcode::cmdPrint_Click);
  connect(cmdSave, &QPushButton::clicked, this, &frmQrcode::cmdSave_Click);
  connect(cmdClip, &QPushButton::clicked, this, &frmQrcode::cmdClip_Click);
  connect(cmdClose, &QPushButton::clicked, this, &frmQrcode::cmdClose_Click);

  // Keys. Default button: none, so Enter on a size option prints nothing;
  // Enter on a button with the focus presses it, once per press. Cancel
  // button: none, no button answers Esc. Close box: as the close button.
  SetFormKeys(*this, {.closeBox = [this] { cmdClose_Click(); }});

  ResetControls();
}

void frmQrcode::ResetControls() {
  {
    const QSignalBlocker b0(optSize[0]), b1(optSize[1]), b2(optSize[2]);
    optSize[0]->setChecked(true);
  }
  Picture1->Cls();
  Picture2->SetWidth(kSurfaceTwips);
  Picture2->SetHeight(kSurfaceTwips);
  Picture2->Cls();
  cmdClose->setFocus();
}

int frmQrcode::OutputSize() const {
  if (optSize[0]->isChecked()) return 0;
  if (optSize[1]->isChecked()) return 1;
  return 2;
}

int frmQrcode::CurrentEntry() const { return MainForm->MSFlexGrid1->Row(); }

// ---- Load and display --------------------------------------------------------------

bool frmQrcode::Form_Load() {
  ResetControls();
  setWindowTitle(u"QRｺｰﾄﾞ : "_qs + DrawnText(CardData(CurrentEntry(), SlotName, PartValue)));
  try {
    proc_QrGen();
  } catch (const RuntimeError& e) {
    // Without its encoder the window has nothing to show; the program goes on.
    ShowError(IsMissingModule(e) ? MissingModuleText(TESSALOC_LIBRARY_FILE, u"QRｺｰﾄﾞの作成"_qs)
                                 : e.Description());
    return false;
  }
  proc_QrDisp();
  return true;
}

void frmQrcode::proc_QrGen() {
  // 1, 2. The text of the entry, its emoji escaped.
  QrText = QrContactText(CardData.Entry(CurrentEntry()));
  QrText = EscapeEmoji(QrText);
  // 3. The encoder's input: always version 11 at level M, 61 modules a side.
  QrData = QrText;
  QrVersion = 11;
  QrLevel = 2;
  QrSize = 4 * QrVersion + 17;
  QrLength = static_cast<int32_t>(QrData.size());
  // 4. Length check.
  QrTextRejected = QrLength < 1 || QrLength > 7089;
  if (QrTextRejected) {
    Picture1->CurrentX = 0;
    Picture1->CurrentY = 0;
    Picture1->Print(u"元データが無いか、文字数が限度を超えています"_qs);
    return;
  }
  // 5. Codes.
  const QrCodeList list = QrCharacterCodes(QrData);
  for (int32_t i = 0; i < QrLength; ++i) QrCodes(i) = list.codes[static_cast<std::size_t>(i)];
  // 6. Characters the encoder is not given.
  if (!list.replaced.isEmpty()) {
    MsgBox(u"変換できない文字がありました．．．　　"_qs + CR + u"【"_qs + list.replaced + u"】"_qs, MsgButtons::OK,
           MsgIcon::Exclamation, u"変換エラー"_qs);
  }
  // 7. Encoding.
  const QRmodel2Proc qrModel2 = BoundQRmodel2();
  QrResult = qrModel2(&QrCodes(0), QrLength, QrVersion, QrLevel, &QrMatrix(0));
  // 8. Pending events run once the encoder has returned.
  LetPendingEventsRun();
}

void frmQrcode::proc_QrDisp() {
  if (QrTextRejected) return;  // the length text stays
  // A failure while drawing skips that drawing only.
  const auto attempt = [](auto&& step) {
    try {
      step();
    } catch (const std::exception&) {
    }
  };
  attempt([&] { Picture1->FillBox(0, 0, Picture1->Width() - 1, Picture1->Height() - 1, kWhite); });
  CellCount = QrSize + 10;
  switch (OutputSize()) {
    case 0:
      MarginCells = 4;
      ModuleSize = CellCount != 0 ? Picture1->Width() / CellCount : 0;
      break;
    case 1:
      MarginCells = 5;
      ModuleSize = kMediumModuleTwips;
      break;
    default:
      MarginCells = 6;
      ModuleSize = kSmallModuleTwips;
      break;
  }
  if (QrResult == 0) {
    for (int32_t y = 0; y < QrSize; ++y) {
      for (int32_t x = 0; x < QrSize; ++x) {
        attempt([&] {
          const bool dark = QrMatrix(x * QrSize + y) >= 1;
          // Both edges from the module's index, so neighbours meet exactly.
          Picture1->FillBox((MarginCells + x) * ModuleSize, (MarginCells + y) * ModuleSize,
                            (MarginCells + x + 1) * ModuleSize, (MarginCells + y + 1) * ModuleSize,
                            dark ? kBlack : kWhite);
        });
      }
    }
  } else {
    Picture1->CurrentX = 0;
    Picture1->CurrentY = 0;
    Picture1->Print(EncodingFailureText(QrResult));
  }
}

void frmQrcode::optSize_Click(int) { proc_QrDisp(); }

void frmQrcode::cmdClose_Click() { done(QDialog::Accepted); }

// ---- Printing ----------------------------------------------------------------------

void frmQrcode::cmdPrint_Click() {
  PrintTop_ = 0;
  ModuleSize = kPrintModuleTwips[OutputSize()];
  // A failed encoding prints nothing and shows nothing: the printer is not
  // even asked for its page, so a machine without one shows no error either.
  if (QrTextRejected || QrResult != 0) return;
  PrinterDevice& prn = Printer();
  try {
    // Whole twips, a half going to the even neighbour.
    const double width = std::nearbyint(prn.ScaleWidth());
    PrintLeft = static_cast<int32_t>(std::nearbyint((width - QrSize * ModuleSize) / 2));
    for (int32_t y = 0; y < QrSize; ++y) {
      for (int32_t x = 0; x < QrSize; ++x) {
        if (QrMatrix(x * QrSize + y) < 1) continue;  // the paper stays white
        const double left = PrintLeft + x * ModuleSize;
        const double top = PrintTop_ + y * ModuleSize;
        prn.FillBox(left, top, left + ModuleSize, top + ModuleSize, kBlack);
      }
    }
    // No page is wide enough for more than the start of a long name.
    const QString name = DrawnText(CardData(CurrentEntry(), SlotName, PartValue));
    prn.CurrentX = (width - prn.TextWidth(name)) / 2;
    prn.CurrentY = (QrSize + 10) * ModuleSize + PrintTop_;
    prn.Print(name);
    prn.EndDoc();
    PrintTop_ = 0;
  } catch (const RuntimeError&) {
    prn.EndDoc();
    PrintTop_ = 0;
    ShowError(u"印刷できませんでした．．．　　"_qs + CR + u"プリンタの設定を確認してください。　　"_qs);
  }
}

// ---- Saving and copying ------------------------------------------------------------

void frmQrcode::cmdSave_Click() {
  // 1, 2. The dialog, proposing the entry's name.
  FileDialogRequest request;
  request.title = u"名前を付けて保存"_qs;
  request.filter = u"JPEG (*.jpg)|*.jpg|ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)|*.bmp"_qs;
  request.filterIndex = 1;
  request.fileName = QrPictureFileName(CardData(CurrentEntry(), SlotName, PartValue));
  // The folder of the last file saved, while it is there and the dialog can
  // open it (Qt's dialog cannot open a folder whose name is not UTF-8).
  if (!SaveFileName.isEmpty() && !PathHasRawBytes(SaveFileName)) {
    const QFileInfo last(SaveFileName);
    if (last.absoluteDir().exists()) request.initDir = last.absolutePath();
  }
  request.owner = this;
  const QString chosen = Ui().SaveFileDialog(request);
  if (chosen.isEmpty()) return;

  // 3 to 5. The chosen name is kept for the next save; an existing file is
  // replaced only when the user agrees.
  SaveFileName = chosen;
  repaint();
  const QString extension = GetExtension(SaveFileName);
  if (FileExists(SaveFileName)) {
    const MsgAnswer a = MsgBox(DisplayPath(SaveFileName) + u"は既に存在します。"_qs + CR + u"上書きしますか？"_qs,
                               MsgButtons::YesNo, MsgIcon::Exclamation, u"警告"_qs);
    if (a == MsgAnswer::No) return;
  }

  // 6 to 8. A failed write is reported: the user must not take it for a
  // saved picture.
  const int size = OutputSize();
  try {
    if (extension == u"JPG") {
      const DCSavetoJPEGProc save = BoundDCSavetoJPEG();
      // The path as the file system names it, so that the file gets exactly
      // the name chosen.
      const QByteArray path = NativePath(SaveFileName);
      if (save(Picture1->hDC(), kJpegPixels[size], kJpegPixels[size], path.constData(), 80, 0) == 0) {
        throw RuntimeError(ErrPathFileAccess);
      }
    } else if (extension == u"BMP") {
      struct Restore {
        PictureBox* box;
        ~Restore() {
          box->SetWidth(kSurfaceTwips);
          box->SetHeight(kSurfaceTwips);
          box->Cls();
        }
      } restore{Picture2};
      Picture2->Cls();
      Picture2->SetWidth(kBmpSurfaceTwips[size]);
      Picture2->SetHeight(kBmpSurfaceTwips[size]);
      Picture2->FillBox(0, 0, Picture2->Width() / TwipsPerPixel - 1, Picture2->Height() / TwipsPerPixel - 1, kWhite);
      Picture2->PaintPicture(Picture1->Image(), 0, 0);
      Picture2->Refresh();
      LetPendingEventsRun();
      SaveMonoImage(SaveFileName, *Picture2);
    }
  } catch (const RuntimeError& e) {
    if (IsMissingModule(e)) {
      ShowError(MissingModuleText(SAVEJPG_LIBRARY_FILE, u"JPEG形式の保存"_qs));
    } else {
      ShowError(u"データ書き込み中にエラーが発生しました。　　　"_qs + CR + u"確認してもう一度やり直してください。　　"_qs);
    }
  }
}

void frmQrcode::SaveMonoImage(const QString& FN, PictureBox& picBox) {
  const auto width = static_cast<int32_t>(std::nearbyint(picBox.ScaleWidth()));
  const auto height = static_cast<int32_t>(std::nearbyint(picBox.ScaleHeight()));
  // Every pixel is read before the file is touched.
  const QByteArray bmp = MonoBmpBytes(width, height, [&](int32_t x, int32_t y) { return picBox.Point(x, y) == 0; });
  ReplaceFileSafely(FN, bmp);
}

void frmQrcode::cmdClip_Click() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setImage(Picture1->Image());
}
