#include "frmincsv.h"

#include <QMargins>
#include <QWindow>
#include <cmath>

#include "buttonkeys.h"
#include "drawntext.h"
#include "flexgrid.h"
#include "frmmain.h"
#include "numeric.h"
#include "store.h"
#include "twips.h"
#include "uiservices.h"

// ---- frmInCsv ---------------------------------------------------------------------

namespace {

// The window at its full height, with all 20 rows of boxes; each row not
// shown takes 330 twips off.
constexpr double kFullHeight = 8640;
constexpr double kRowPitch = 330;
constexpr int kRows = CsvImportTable::MaxColumns;

// The client area (twips). The rows of boxes come last, so that hiding the
// rows below the file's last column only shortens the window.
constexpr double kClientWidth = 6990;
constexpr double kClientFullHeight = 8160;
constexpr double kRowsTop = 1440;
constexpr double kBoxHeight = 300;
constexpr double kPreviewLeft = 120;
constexpr double kPreviewWidth = 4455;
constexpr double kComboLeft = 4695;
constexpr double kComboWidth = 2175;

template <typename W>
W* Make(QWidget* parent, const QString& name, double left, double top, double width, double height) {
  auto* w = new W(parent);
  w->setObjectName(name);
  w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
  return w;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, double left, double top,
                  double width) {
  auto* l = Make<QLabel>(parent, name, left, top, width, 255);
  l->setText(caption);
  l->setTextFormat(Qt::PlainText);
  return l;
}

const QString kAddModeText = u"追加モードとなります。　　　"_qs;
const QString kFullText = u"これ以上追加できません！　　　"_qs;
const QString kNoDataText = u"読み込むデータがありません。　　　"_qs;

}  // namespace

frmInCsv::frmInCsv(QWidget* owner) : QDialog(owner) {
  setObjectName(u"frmInCsv"_qs);
  setWindowTitle(u"CSV形式読み込み"_qs);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);
  setModal(true);
  setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientFullHeight));

  // The lines to import: from Text1 to Text2.
  Label4 = MakeLabel(this, u"Label4"_qs, u"読み込む行"_qs, 120, 150, 975);
  Text1 = Make<QLineEdit>(this, u"Text1"_qs, 1140, 120, 735, kBoxHeight);
  UpDown1 = Make<UpDown>(this, u"UpDown1"_qs, 1875, 120, 240, kBoxHeight);
  Label5 = MakeLabel(this, u"Label5"_qs, u"行目から"_qs, 2205, 150, 810);
  Text2 = Make<QLineEdit>(this, u"Text2"_qs, 3060, 120, 735, kBoxHeight);
  UpDown2 = Make<UpDown>(this, u"UpDown2"_qs, 3795, 120, 240, kBoxHeight);
  Label6 = MakeLabel(this, u"Label6"_qs, u"まで"_qs, 4125, 150, 450);

  // The line whose columns the preview shows.
  Label3 = MakeLabel(this, u"Label3"_qs, u"表示行数"_qs, 120, 570, 975);
  Text3 = Make<QLineEdit>(this, u"Text3"_qs, 1140, 540, 735, kBoxHeight);
  UpDown3 = Make<UpDown>(this, u"UpDown3"_qs, 1875, 540, 240, kBoxHeight);

  Command1 = Make<QPushButton>(this, u"Command1"_qs, 5655, 120, 1215, 375);
  Command1->setText(u"読　込"_qs);
  Command2 = Make<QPushButton>(this, u"Command2"_qs, 5655, 540, 1215, 375);
  Command2->setText(u"ｷｬﾝｾﾙ"_qs);

  Label1 = MakeLabel(this, u"Label1"_qs, u"データ内容"_qs, kPreviewLeft, 1140, kPreviewWidth);
  Label2 = MakeLabel(this, u"Label2"_qs, u"対応させる項目"_qs, kComboLeft, 1140, kComboWidth);

  for (int i = 1; i <= kRows; ++i) {
    const double top = kRowsTop + (i - 1) * kRowPitch;
    txtData1(i) = Make<QLineEdit>(this, u"txtData1_"_qs + QString::number(i), kPreviewLeft, top, kPreviewWidth,
                                 kBoxHeight);
    // The preview shows the file; what is imported comes from the file, not from these boxes.
    txtData1(i)->setReadOnly(true);
    txtData1(i)->hide();
    Combo1(i) = Make<QComboBox>(this, u"Combo1_"_qs + QString::number(i), kComboLeft, top, kComboWidth, kBoxHeight);
    Combo1(i)->hide();
  }

  UpDown1->SetBuddy(Text1);
  UpDown2->SetBuddy(Text2);
  UpDown3->SetBuddy(Text3);
  Text1->setText(u"1"_qs);
  Text3->setText(u"1"_qs);

  connect(Text1, &QLineEdit::textChanged, this, &frmInCsv::Text1_Change);
  connect(Text2, &QLineEdit::textChanged, this, &frmInCsv::Text2_Change);
  connect(Text3, &QLineEdit::textChanged, this, &frmInCsv::Text3_Change);
  connect(Command1, &QPushButton::clicked, this, [this] {
    // A failure must not unwind through the event loop: it closes the
    // window and goes to whoever showed it.
    try {
      Command1_Click();
    } catch (...) {
      failure_ = std::current_exception();
      done(QDialog::Rejected);
    }
  });
  connect(Command2, &QPushButton::clicked, this, &frmInCsv::Command2_Click);

  // Keys. Default button: none, so Enter in a line box imports nothing.
  // Cancel button: none. Close box: closes the window, nothing imported.
  SetFormKeys(*this, {});
}

bool frmInCsv::Form_Load() {
  // 1.-5. The file into the table; its line count and widest line.
  ColTable = ReadCsvImportFile(OpenFileName);
  LineCount = ColTable.LineCount();
  MaxCols = ColTable.MaxCols();
  if (LineCount == 0 || MaxCols == 0) {
    // No line, or only empty lines: no column could be previewed or mapped.
    MsgBox(kNoDataText, MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs);
    return false;
  }

  for (UpDown* u : {UpDown1, UpDown2, UpDown3}) {
    u->SetMin(1);
    u->SetMax(LineCount);
    u->SetValue(1);
  }
  loaded_ = true;
  Text2->setText(QString::number(LineCount));
  UpDown2->SetValue(LineCount);

  for (int i = 1; i <= MaxCols; ++i) {
    txtData1(i)->show();
    Combo1(i)->show();
  }
  // 6. The preview.
  ShowPreview(LineOf(Text3));
  // 7. The mapping boxes start with no item chosen.
  const QStringList items = CsvFieldItems();
  for (int i = 1; i <= kRows; ++i) {
    Combo1(i)->addItems(items);
    Combo1(i)->setCurrentIndex(-1);
  }
  // 8. The height by the number of columns.
  heightTwips_ = kFullHeight - (kRows - MaxCols) * kRowPitch;
  ApplyHeight();
  return true;
}

void frmInCsv::ApplyHeight() {
  // The height is the outer one; the client area gets what the frame leaves.
  QMargins frame;
  if (const QWindow* h = windowHandle()) frame = h->frameMargins();
  const int clientWidth = TwipsToPixels(kClientWidth);
  const int clientHeight = std::max(0, TwipsToPixels(heightTwips_) - frame.top() - frame.bottom());
  setFixedSize(clientWidth, clientHeight);
}

void frmInCsv::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (loaded_) ApplyHeight();
}

int frmInCsv::LineOf(const QLineEdit* box) {
  const auto v = ReadNumber(box->text());
  if (!v) return 1;
  const double whole = std::floor(*v);
  if (whole < 1) return 1;
  if (whole > INT32_MAX) return INT32_MAX;
  return static_cast<int>(whole);
}

bool frmInCsv::KeepInRange(QLineEdit* box) {
  if (!loaded_) return true;
  const auto v = ReadNumber(box->text());
  if (!v || *v < 1) {
    box->setText(u"1"_qs);
    return false;
  }
  if (*v > LineCount) {
    box->setText(QString::number(LineCount));
    return false;
  }
  return true;
}

void frmInCsv::Text1_Change() { KeepInRange(Text1); }
void frmInCsv::Text2_Change() { KeepInRange(Text2); }

void frmInCsv::Text3_Change() {
  if (!loaded_ || !KeepInRange(Text3)) return;
  ShowPreview(LineOf(Text3));
}

void frmInCsv::ShowPreview(int line) {
  for (int i = 1; i <= MaxCols; ++i) {
    txtData1(i)->setText(DrawnText(ColTable.Cell(line, i)));
    // Long values are shown from their start.
    txtData1(i)->setCursorPosition(0);
  }
}

void frmInCsv::Command1_Click() {
  // 1. The mapping from the boxes that are shown; a later box wins.
  std::vector<int> items;
  for (int i = 1; i <= MaxCols; ++i) items.push_back(Combo1(i)->currentIndex());
  FieldCol = MapCsvFields(items);

  // 2. New list or appended.
  FlexGrid* grid = MainForm->MSFlexGrid1;
  NextIndex = grid->Rows() - 1;
  if (CsvImportStartsNewList(grid->Rows())) {
    ImportMode = u"new"_qs;
  } else {
    ImportMode = u"add"_qs;
    ++NextIndex;
    MsgBox(kAddModeText, MsgButtons::OK, MsgIcon::Information, u"追加モード"_qs);
    if (NextIndex <= MaxCards) grid->AddItem({});
  }

  // 3. One entry per chosen line, as far as the store has room.
  const CsvImportOutcome outcome =
      ImportCsvLines(ColTable, LineOf(Text1), LineOf(Text2), FieldCol, NextIndex, ModelCode);
  importedCount_ = outcome.written;

  // 4. The grid rows from the first new entry to the last entry of the list.
  grid->SetRedraw(false);
  for (int r = NextIndex; r <= MaxCards; ++r) {
    if (!CardData.HasName(r)) {
      if (r > 1) grid->RemoveItem(r);
      break;
    }
    MainForm->WriteGridRow(r);
    if (r < MaxCards) grid->AddItem({});
  }

  // 5. The sort marks go from the header.
  for (int c = 1; c <= 12; ++c) {
    QString head = grid->TextMatrix(0, c);
    head.remove(u"▲ "_qs);
    head.remove(u"▼ "_qs);
    grid->SetTextMatrix(0, c, head);
  }

  // 6. Every row rewritten from the store, drawn once, and the dialog closes.
  MainForm->Grid_refresh();
  grid->SetRedraw(true);
  if (outcome.leftOut > 0) MsgBox(kFullText, MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs);
  done(QDialog::Accepted);
}

void frmInCsv::Command2_Click() { done(QDialog::Rejected); }
