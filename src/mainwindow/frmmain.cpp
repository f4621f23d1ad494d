#include "frmmain.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLayout>
#include <QMenuBar>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

#include "com_qt.h"
#include "formgeometry.h"
#include "gridrows.h"
#include "models.h"
#include "numeric.h"
#include "paths.h"
#include "runtime_error.h"
#include "store.h"
#include "twips.h"
#include "uiservices.h"

frmMain* MainForm = nullptr;

namespace {
const char16_t* const kGridFormat =
    u"|ﾒﾓﾘNo.|<ｸﾞﾙｰﾌﾟNo.|<名前|<ﾅﾏｴ|<電話番号1|<電話番号2"
    u"|<電話番号3|<E-mail1|<E-mail2|<E-mail3|<ｼｰｸﾚｯﾄ|<ﾊﾟｰｿﾅﾙﾃﾞｰﾀ";

const char16_t* const kDefaultColWidths[13] = {u"350",  u"900",  u"1500", u"2000", u"2000", u"1600", u"1600",
                                               u"1600", u"3000", u"3000", u"3000", u"1000", u"5000"};

// Minimum outer size of the window, in twips.
constexpr double kMinWidth = 8325;
constexpr double kMinHeight = 4815;

// The range of stored values that are still applied. Qt's font dialog offers
// sizes of 1 to 512 points: a smaller size, from a hand-edited file, would
// make rows a pixel high and cost the start its speed. No window of the X
// protocol is wider than 32767 pixels, nor can a column of it be.
constexpr double kMinFontPoints = 1;
constexpr double kMaxFontPoints = 512;
constexpr double kMaxColWidth = 32767.0 * TwipsPerPixel;

// A stored number, when it is one (the program's numeric test) and fits
// single precision, as positions, sizes and the font size are applied.
std::optional<double> StoredSingle(const QString& text) {
  try {
    return ToSingle(text);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

std::optional<bool> StoredBoolean(const QString& text) {
  try {
    return ToBoolean(text);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

// A stored column width: a number of twips from 0 to what a screen can show.
bool IsUsableColWidth(const QString& text) {
  const std::optional<double> w = ReadNumber(text);
  return w && *w >= 0 && *w <= kMaxColWidth;
}

// A stored window state: normal (0) or maximised (2). A window is not
// started minimised.
bool IsUsableWindowState(const QString& text) {
  const std::optional<double> s = ReadNumber(text);
  return s && (*s == 0 || *s == 2);
}
}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(u"frmMain"_qs);
  setWindowIcon(AppIcon());
  setAcceptDrops(false);

  CreateMenus();
  CreateToolbar();
  CreateSortMenu();

  client_ = new QWidget(this);
  client_->setObjectName(u"client"_qs);
  setCentralWidget(client_);

  MSFlexGrid1 = new FlexGrid(client_);
  MSFlexGrid1->setObjectName(u"MSFlexGrid1"_qs);
  QFont f(u"MS UI Gothic"_qs);
  f.setPointSizeF(9);
  MSFlexGrid1->SetGridFont(f);
  MSFlexGrid1->SetLeftTwips(-30);
  MSFlexGrid1->SetTopTwips(0);
  MSFlexGrid1->SetWidthTwips(9045);
  MSFlexGrid1->SetHeightTwips(4455);

  StatusBar1 = new StatusPanels(this);
  StatusBar1->setObjectName(u"StatusBar1"_qs);
  StatusBar1->AddPanel(0, u"StatusBar1_Panel1"_qs);
  StatusBar1->AddPanel(2400, u"StatusBar1_Panel2"_qs);
  setStatusBar(StatusBar1);

  ConnectCommands();

  // Design size: the client area below the menu bar is 9060 x 5475 twips,
  // and the grid fills the height between the toolbar and the status bar.
  resize(TwipsToPixels(9060), TwipsToPixels(5475) + menuBar()->sizeHint().height());
  layout()->activate();
  MSFlexGrid1->resize(MSFlexGrid1->width(), client_->height());
}

frmMain::~frmMain() {
  if (MainForm == this) MainForm = nullptr;
}

void frmMain::Show() {
  Form_Load();
  show();
}

// ---- Load -----------------------------------------------------------------------

void frmMain::Form_Load() {
  int done = 0;  // the steps carried out, for the recovery after a failure
  try {
    // 1. The coding object of the vCard reader and writer.
    HexCoder = com::CreateObject("Vostrel.HexCoding");
    {
      com::Var addChar = com::ToVar(u"=");
      HexCoder->Invoke("SetAddChar", {&addChar});
      com::Var mode = com::ToVar(u"1");
      HexCoder->Invoke("SetMode", {&mode});
    }
    done = 1;

    // 2. Window and grid geometry, applied only when a position was stored.
    // The six values make one layout: it applies whole or not at all, so that
    // what a Quit cut short left, or one value that cannot be applied, gives
    // the design layout instead of a window the grid does not fit.
    MainLeft = GetAppSetting(u"MainLeft"_qs);
    MainTop = GetAppSetting(u"MainTop"_qs);
    MainWidth = GetAppSetting(u"MainWidth"_qs);
    MainHeight = GetAppSetting(u"MainHeight"_qs);
    GridWidth = GetAppSetting(u"GridWidth"_qs);
    GridHeight = GetAppSetting(u"GridHeight"_qs);
    {
      const auto left = StoredSingle(MainLeft), top = StoredSingle(MainTop);
      const auto width = StoredSingle(MainWidth), height = StoredSingle(MainHeight);
      const auto gridWidth = StoredSingle(GridWidth), gridHeight = StoredSingle(GridHeight);
      const bool usable = left && top && width && height && gridWidth && gridHeight && *width > 0 && *height > 0 &&
                          *gridWidth > 0 && *gridHeight > 0;
      if (usable) {
        winId();  // the frame exists from here on, so outer sizes can be set
        PlaceStoredGeometry(*left, *top, *width, *height, *gridWidth, *gridHeight);
      } else {
        for (QString* held : {&MainLeft, &MainTop, &MainWidth, &MainHeight, &GridWidth, &GridHeight}) held->clear();
      }
    }
    done = 2;

    // 3. The folders of the entry editor's file pickers.
    ImagePath = GetAppSetting(u"ImagePath"_qs);
    MusicPath = GetAppSetting(u"MusicPath"_qs);
    AudioPath = GetAppSetting(u"AudioPath"_qs);
    VoicePath = GetAppSetting(u"VoicePath"_qs);
    done = 3;

    // 4. The grid font, each value applied before the next is read. A value
    // the font cannot take is dropped and the font keeps what it has.
    QFont font = MSFlexGrid1->font();
    FontName = GetAppSetting(u"FontName"_qs);
    if (!FontName.isEmpty()) {
      font.setFamily(FontName);
      MSFlexGrid1->SetGridFont(font);
    }
    FontSize = GetAppSetting(u"FontSize"_qs);
    if (!FontSize.isEmpty()) {
      const std::optional<double> size = StoredSingle(FontSize);
      if (size && *size >= kMinFontPoints && *size <= kMaxFontPoints) {
        font.setPointSizeF(*size);
        MSFlexGrid1->SetGridFont(font);
      } else {
        FontSize.clear();
      }
    }
    FontBold = GetAppSetting(u"FontBold"_qs);
    if (!FontBold.isEmpty()) {
      if (const std::optional<bool> bold = StoredBoolean(FontBold)) {
        font.setBold(*bold);
        MSFlexGrid1->SetGridFont(font);
      } else {
        FontBold.clear();
      }
    }
    FontItalic = GetAppSetting(u"FontItalic"_qs);
    if (!FontItalic.isEmpty()) {
      if (const std::optional<bool> italic = StoredBoolean(FontItalic)) {
        font.setItalic(*italic);
        MSFlexGrid1->SetGridFont(font);
      } else {
        FontItalic.clear();
      }
    }
    done = 4;

    // 5. Column widths; a width that is absent or cannot be applied gives
    // way to the column's default, which later readers then find.
    for (int c = 0; c <= 12; ++c) {
      QString w = GetAppSetting(u"ColWidth"_qs + QString::number(c));
      if (!IsUsableColWidth(w)) w = QString::fromUtf16(kDefaultColWidths[c]);
      ColWidthOf(c) = w;
    }
    done = 5;

    // 6. Window state and model.
    WindowStateSetting = GetAppSetting(u"WindowState"_qs);
    if (!IsUsableWindowState(WindowStateSetting)) WindowStateSetting = u"0"_qs;
    ModelCodeSetting = GetAppSetting(u"ModelCode"_qs);
    done = 6;

    // 7. The size the later resizes are measured from.
    PrevHeight = RoundToLong(FormHeight(*this));
    PrevWidth = RoundToLong(FormWidth(*this));
    prevClient_ = size();
    done = 7;

    // 8. Window state.
    SetFormWindowState(*this, ToInteger(WindowStateSetting));
    done = 8;

    // 9. The grid's columns.
    SetupGridColumns();
    done = 9;

    // 10. The automatic-reply items start hidden.
    SetAutoReplyItemsVisible(false);
    done = 10;

    // 11. The model of the last run; SH53 unless one of the seven codes is stored.
    ModelCode = IsModelCode(ModelCodeSetting) ? ModelCodeSetting : u"SH53"_qs;
    for (const char16_t* code : ModelCodes) {
      MenuItem(u"mnu"_qs + QString::fromUtf16(code))->setChecked(ModelCode == QString::fromUtf16(code));
    }
    if (HasAutoReply(ModelCode)) SetAutoReplyItemsVisible(true);
    done = 11;

    // 12. The preset names of the model.
    SetModelTable();
    done = 12;

    // 13. Group names.
    SetDefaultGroupNames();
    done = 13;

    // 14. Caption.
    setWindowTitle(CaptionText());
    done = 14;

    // 15. The model in the status bar.
    StatusBar1->SetPanelText(2, ModelStatusText(ModelCode));
    done = 15;

    // 16. The option paste writes every option but the automatic reply by default.
    for (int i = 0; i <= 11; ++i) PasteSelection(i) = u"1"_qs;
    done = 16;

    // 17. A phonebook named on the command line.
    if (!CmdLine.isEmpty()) {
      if (GetExtension(CmdLine) == u"VCF") {
        OpenFileName = CmdLine;
        ScopedWaitCursor wait(MSFlexGrid1);
        proc_open();
        UpdateEntryCount();
        DirtyFlag = u"0"_qs;
      } else {
        MsgBox(u"vCardファイルではありません．．．　　"_qs, MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs);
      }
    }
    done = 17;
  } catch (const std::exception&) {
    MsgBox(u"vCardファイルではありません．．．　　"_qs, MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs);
    CompleteInterruptedLoad(done);
  }
  loaded_ = true;
}

void frmMain::CompleteInterruptedLoad(int done) {
  // The stored settings after the failing one are not read; everything the
  // window needs to work is set up from the defaults instead.
  const auto attempt = [](auto&& step) {
    try {
      step();
    } catch (const std::exception&) {
      // This part stays as it is; the others are still set up.
    }
  };
  if (done < 9) {
    attempt([&] {
      for (int c = 0; c <= 12; ++c) {
        if (!IsNumeric(ColWidthOf(c)) || ToDouble(ColWidthOf(c)) < 0) {
          ColWidthOf(c) = QString::fromUtf16(kDefaultColWidths[c]);
        }
      }
      SetupGridColumns();
    });
  }
  if (done < 7) {
    attempt([&] {
      PrevHeight = RoundToLong(FormHeight(*this));
      PrevWidth = RoundToLong(FormWidth(*this));
      prevClient_ = size();
    });
  }
  if (done < 11) {
    attempt([&] {
      // The model read before the failure still counts; otherwise SH53.
      ModelCode = IsModelCode(ModelCodeSetting) ? ModelCodeSetting : u"SH53"_qs;
      SetAutoReplyItemsVisible(HasAutoReply(ModelCode));
      ShowModel();
    });
  }
  if (done < 12) attempt([] { SetModelTable(); });
  if (done < 13) attempt([] { SetDefaultGroupNames(); });
  if (done < 14) attempt([&] { setWindowTitle(CaptionText()); });
  if (done < 15) attempt([&] { StatusBar1->SetPanelText(2, ModelStatusText(ModelCode)); });
  if (done < 16) {
    attempt([] {
      for (int i = 0; i <= 11; ++i) PasteSelection(i) = u"1"_qs;
    });
  }
}

// The window lies wholly on the available area of the screen it opens on: a
// position off that area is moved onto it, a size larger than it is cut to
// it, and the grid shrinks with the window as a resize makes it. A grid
// larger than its window is cut to the window; one that the shrinking leaves
// no room (a hand-made file whose grid is far smaller than its window) fills
// the window's client area, as when the window is new, instead of vanishing
// for good.
void frmMain::PlaceStoredGeometry(double left, double top, double width, double height, double gridWidth,
                                  double gridHeight) {
  const QRectF area = AvailableScreenArea(QRectF(left, top, width, height));
  if (!area.isEmpty()) {
    const double fittedWidth = std::min(width, area.width());
    const double fittedHeight = std::min(height, area.height());
    gridWidth -= width - fittedWidth;
    gridHeight -= height - fittedHeight;
    width = fittedWidth;
    height = fittedHeight;
    left = std::clamp(left, area.left(), area.left() + area.width() - width);
    top = std::clamp(top, area.top(), area.top() + area.height() - height);
  }
  SetFormLeft(*this, left);
  SetFormTop(*this, top);
  SetFormHeight(*this, height);
  SetFormWidth(*this, width);
  if (gridHeight <= 0 || gridWidth <= 0) {
    // The client area in the new size; a hidden window is not laid out again by itself.
    layout()->invalidate();
    layout()->activate();
  }
  MSFlexGrid1->SetHeightTwips(gridHeight > 0 ? std::min(gridHeight, height) : PixelsToTwips(client_->height()));
  MSFlexGrid1->SetWidthTwips(gridWidth > 0 ? std::min(gridWidth, width) : PixelsToTwips(client_->width()));
}

void frmMain::Form_Activate() { setWindowTitle(CaptionText()); }

void frmMain::Form_Resize() {
  if (isMinimized()) return;
  // The minimum size is kept by the window itself; the frame may only now be known.
  SetFormMinimumSize(*this, kMinWidth, kMinHeight);
  // The grid follows the change of the window's size. Measured on the client
  // size: the frame of a new window may become known only after it is shown.
  const QSize now = size();
  if (prevClient_.isValid()) {
    const int dh = now.height() - prevClient_.height();
    const int dw = now.width() - prevClient_.width();
    if (dh != 0 || dw != 0) {
      MSFlexGrid1->resize(std::max(0, MSFlexGrid1->width() + dw), std::max(0, MSFlexGrid1->height() + dh));
    }
  }
  prevClient_ = now;
  PrevHeight = RoundToLong(FormHeight(*this));
  PrevWidth = RoundToLong(FormWidth(*this));
  update();
}

void frmMain::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (loaded_) Form_Resize();
}

void frmMain::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

// ---- Grid -----------------------------------------------------------------------

void frmMain::SetupGridColumns() {
  MSFlexGrid1->SetFormatString(QString::fromUtf16(kGridFormat));
  MSFlexGrid1->SetColWidth(0, ToLong(ColWidth0));
  MSFlexGrid1->SetColAlignment(0, FlexGrid::AlignCenter);
  for (int c = 1; c <= 11; ++c) MSFlexGrid1->SetColWidth(c, ToLong(ColWidthOf(c)));
  MSFlexGrid1->SetColAlignment(11, FlexGrid::AlignCenter);
  MSFlexGrid1->SetColWidth(12, ToLong(ColWidth12));
  MSFlexGrid1->SetColSel(12);
  MSFlexGrid1->SetSelectionLook();
}

void frmMain::WriteGridRow(int row) {
  const QStringList texts = GridRowTexts(row);
  for (int c = 0; c < GridColumns; ++c) MSFlexGrid1->SetTextMatrix(row, c, texts[c]);
}

void frmMain::UpdateEntryCount() {
  StatusBar1->SetPanelText(1, EntryCountText(MSFlexGrid1->Rows(), MSFlexGrid1->TextMatrix(1, 1)));
}

void frmMain::Grid_refresh() {
  MSFlexGrid1->SetRedraw(false);
  for (int r = 1; r < MSFlexGrid1->Rows(); ++r) WriteGridRow(r);
  MSFlexGrid1->SetRedraw(true);
  UpdateEntryCount();
}

void frmMain::Font_Change() {
  const QFont current = MSFlexGrid1->font();
  const FontChoice initial{current.family(), current.pointSizeF(), current.bold(), current.italic()};
  try {
    const auto chosen = Ui().FontDialog(initial, this);
    if (!chosen) return;
    QFont f(chosen->name);
    if (chosen->size > 0) f.setPointSizeF(chosen->size);
    f.setBold(chosen->bold);
    f.setItalic(chosen->italic);
    MSFlexGrid1->SetGridFont(f);
    // The columns are laid out anew, but the header texts stay as they are:
    // a sort mark in front of one keeps showing the list's order.
    QStringList headers;
    for (int c = 0; c < MSFlexGrid1->Cols(); ++c) headers << MSFlexGrid1->TextMatrix(0, c);
    SetupGridColumns();
    for (int c = 0; c < headers.size() && c < MSFlexGrid1->Cols(); ++c) MSFlexGrid1->SetTextMatrix(0, c, headers[c]);
    SaveAppSettings({{u"FontName"_qs, chosen->name},
                     {u"FontSize"_qs, SingleToText(static_cast<float>(chosen->size))},
                     {u"FontBold"_qs, BooleanToText(chosen->bold)},
                     {u"FontItalic"_qs, BooleanToText(chosen->italic)}});
  } catch (const std::exception&) {
    // Any failure ends the command without a word; what was done stays.
  }
}

// ---- Model ----------------------------------------------------------------------

void frmMain::ShowModel() {
  for (const char16_t* code : ModelCodes) {
    if (QAction* a = MenuItem(u"mnu"_qs + QString::fromUtf16(code))) {
      a->setChecked(ModelCode == QString::fromUtf16(code));
    }
  }
  StatusBar1->SetPanelText(2, ModelStatusText(ModelCode));
}

void frmMain::SelectModel(const QString& code) {
  for (const char16_t* c : ModelCodes) {
    MenuItem(u"mnu"_qs + QString::fromUtf16(c))->setChecked(code == QString::fromUtf16(c));
  }
  ModelCode = code;
  SetModelTable();
  StatusBar1->SetPanelText(2, ModelStatusText(ModelCode));
  SaveAppSetting(u"ModelCode"_qs, code);
  SetAutoReplyItemsVisible(HasAutoReply(code));
}

void frmMain::SetAutoReplyItemsVisible(bool visible) {
  for (const char* name : {"mnuSep30", "mnuAutoOn", "mnuAutoOff", "mnuSep31", "pmnuAutoOn", "pmnuAutoOff"}) {
    if (QAction* a = MenuItem(QString::fromLatin1(name))) a->setVisible(visible);
  }
}
