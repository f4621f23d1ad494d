#include "frmfindex.h"

#include <QApplication>
#include <QPointer>

#include "buttonkeys.h"
#include "frmfind.h"
#include "frmmain.h"
#include "gridrows.h"
#include "store.h"
#include "twips.h"

namespace {

QPointer<frmFindEx> current;

// While a dialog of the program waits for its answer, the main window's rows
// must not move under it (a paste, an edit or a change of group works on the
// selection it was opened for), and no second search may start. Dialogs that
// block only their owner leave this window usable, so it checks for itself.
bool DialogOpen() { return QApplication::activeModalWidget() != nullptr; }

// The main grid's header texts.
const char16_t* const kFormat =
    u"|ﾒﾓﾘNo.|<ｸﾞﾙｰﾌﾟNo.|<名前|<ﾅﾏｴ|<電話番号1|<電話番号2"
    u"|<電話番号3|<E-mail1|<E-mail2|<E-mail3|<ｼｰｸﾚｯﾄ|<ﾊﾟｰｿﾅﾙﾃﾞｰﾀ";

// Widths in twips of columns 1 to 12; column 0 keeps the grid's default.
constexpr double kWidths[] = {700, 1300, 2000, 2000, 1600, 1600, 1600, 3000, 3000, 3000, 1000, 5000};
constexpr double kDefaultColWidth = 960;

}  // namespace

frmFindEx::frmFindEx() : QWidget(nullptr, Qt::Window) {
  setObjectName(u"frmFindEx"_qs);
  setWindowTitle(u"検索結果"_qs);
  setAttribute(Qt::WA_DeleteOnClose);

  for (int k = FindHits.Lower; k <= FindHits.Upper && FindHits(k) != 0; ++k) hits_.push_back(FindHits(k));

  MSFlexGrid1 = new FlexGrid(this);
  MSFlexGrid1->setObjectName(u"MSFlexGrid1"_qs);
  MSFlexGrid1->SetRows(std::max<int>(2, static_cast<int>(hits_.size()) + 1));
  MSFlexGrid1->SetFormatString(QString::fromUtf16(kFormat));
  MSFlexGrid1->SetColWidth(0, kDefaultColWidth);
  for (int c = 1; c <= 12; ++c) MSFlexGrid1->SetColWidth(c, kWidths[c - 1]);
  MSFlexGrid1->SetColAlignment(11, FlexGrid::AlignCenter);
  MSFlexGrid1->setToolTip(u"ﾀﾞﾌﾞﾙｸﾘｯｸでメイン画面が移動します。"_qs);
  for (std::size_t k = 0; k < hits_.size(); ++k) {
    const QStringList texts = GridRowTexts(hits_[k]);
    for (int c = 0; c < GridColumns; ++c) MSFlexGrid1->SetTextMatrix(static_cast<int>(k) + 1, c, texts[c]);
  }
  MSFlexGrid1->SetRow(1);
  MSFlexGrid1->SetColSel(12);
  MSFlexGrid1->SetSelectionLook();

  Label2 = new QLabel(this);
  Label2->setObjectName(u"Label2"_qs);
  Label2->setTextFormat(Qt::PlainText);
  Label2->setText(QString::number(hits_.size()) + u" 件見つかりました｡"_qs);
  Command1 = new QPushButton(u"再検索"_qs, this);
  Command1->setObjectName(u"Command1"_qs);
  Command2 = new QPushButton(u"ｷｬﾝｾﾙ"_qs, this);
  Command2->setObjectName(u"Command2"_qs);

  connect(MSFlexGrid1, &FlexGrid::DblClick, this, &frmFindEx::MSFlexGrid1_DblClick);
  connect(Command1, &QPushButton::clicked, this, &frmFindEx::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &frmFindEx::Command2_Click);

  // Keys, as in the dialogs: Enter presses the focused button. Default
  // button: none. Cancel button: none. Close box: closes the window.
  SetFormKeys(*this, {});

  setMinimumSize(TwipsToPixels(4200), TwipsToPixels(2400));
  resize(TwipsToPixels(10800), TwipsToPixels(4800));
}

void frmFindEx::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The list takes the window; the count and the buttons stand below it.
  const int margin = TwipsToPixels(120);
  const int buttonW = TwipsToPixels(1215);
  const int buttonH = TwipsToPixels(375);
  const int bottom = height() - margin - buttonH;
  MSFlexGrid1->setGeometry(margin, margin, width() - 2 * margin, std::max(0, bottom - 2 * margin));
  Label2->setGeometry(margin, bottom + (buttonH - TwipsToPixels(255)) / 2, width() / 2, TwipsToPixels(255));
  Command2->setGeometry(width() - margin - buttonW, bottom, buttonW, buttonH);
  Command1->setGeometry(width() - 2 * margin - 2 * buttonW, bottom, buttonW, buttonH);
}

void frmFindEx::MSFlexGrid1_DblClick() {
  const int k = MSFlexGrid1->Row();
  if (k < 1 || k > static_cast<int>(hits_.size()) || MainForm == nullptr || DialogOpen()) return;
  const int row = hits_[static_cast<std::size_t>(k) - 1];
  FlexGrid* grid = MainForm->MSFlexGrid1;
  // The list is not refreshed while it is open: a row that the main grid no
  // longer has (entries deleted since) leads nowhere.
  if (row >= grid->Rows()) return;
  grid->SetRow(row);
  grid->SetTopRow(row);
  grid->SetColSel(12);
  grid->SetSelectionLook();
}

void frmFindEx::Command1_Click() {
  if (DialogOpen()) return;
  close();
  ShowFindDialog();
}

void frmFindEx::Command2_Click() { close(); }

frmFindEx* frmFindEx::Current() { return current && current->isVisible() ? current.data() : nullptr; }

frmFindEx* frmFindEx::ShowResults() {
  CloseCurrent();
  current = new frmFindEx();
  current->show();
  return current;
}

void frmFindEx::CloseCurrent() {
  if (current) current->close();
  current = nullptr;
}
