#include "frmchggroup.h"

#include <QHeaderView>

#include "buttonkeys.h"
#include "store.h"
#include "twips.h"

namespace {
// Column 0 without a header; the ideographic spaces widen the two others.
const char16_t* const kFormat = u"|<No.　　|<名称　　　　　　　　　　　　　　　　";
constexpr int kGroups = 10;
constexpr int kMargin = 120;         // twips around the grid and the buttons
constexpr int kButtonWidth = 1215;   // twips
constexpr int kButtonHeight = 375;   // twips
}  // namespace

frmChgGroup::frmChgGroup(QWidget* owner) : QDialog(owner) {
  setObjectName(u"frmChgGroup"_qs);
  setWindowTitle(u"グループ変更"_qs);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);
  setModal(true);

  MSFlexGrid1 = new FlexGrid(this);
  MSFlexGrid1->setObjectName(u"MSFlexGrid1"_qs);
  MSFlexGrid1->SetGridFont(font());
  MSFlexGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  Command1 = new QPushButton(u"O.K"_qs, this);
  Command1->setObjectName(u"Command1"_qs);
  Command2 = new QPushButton(u"ｷｬﾝｾﾙ"_qs, this);
  Command2->setObjectName(u"Command2"_qs);

  connect(Command1, &QPushButton::clicked, this, &frmChgGroup::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &frmChgGroup::Command2_Click);
  // A double-click on the grid does nothing: a row is picked, then O.K.

  Form_Load();

  // The grid shows all ten groups without scrolling; the buttons stand to its right.
  const int frame = 2 * MSFlexGrid1->frameWidth();
  int gridWidth = frame;
  for (int c = 0; c < MSFlexGrid1->Cols(); ++c) gridWidth += TwipsToPixels(MSFlexGrid1->ColWidth(c));
  int gridHeight = frame + MSFlexGrid1->horizontalHeader()->sizeHint().height();
  for (int r = 1; r < MSFlexGrid1->Rows(); ++r) gridHeight += TwipsToPixels(MSFlexGrid1->RowHeight(r));
  const int margin = TwipsToPixels(kMargin);
  MSFlexGrid1->setGeometry(margin, margin, gridWidth, gridHeight);
  const int buttonLeft = margin + gridWidth + margin;
  Command1->setGeometry(buttonLeft, margin, TwipsToPixels(kButtonWidth), TwipsToPixels(kButtonHeight));
  Command2->setGeometry(buttonLeft, margin + TwipsToPixels(kButtonHeight) + margin / 2, TwipsToPixels(kButtonWidth),
                        TwipsToPixels(kButtonHeight));
  setFixedSize(buttonLeft + TwipsToPixels(kButtonWidth) + margin, margin + gridHeight + margin);

  setTabOrder(MSFlexGrid1, Command1);
  setTabOrder(Command1, Command2);
  MSFlexGrid1->setFocus();

  // Keys. Default button: none, so Enter on the grid applies nothing; Enter
  // on a button presses it. Cancel button: none. Close box: as Cancel, so
  // that only O.K ever changes a group.
  SetFormKeys(*this, {.closeBox = [this] { Command2_Click(); }});
}

void frmChgGroup::Form_Load() {
  for (int i = 0; i < kGroups; ++i) GroupNameWork(i) = GroupName(i);
  MSFlexGrid1->SetFormatString(QString::fromUtf16(kFormat));
  MSFlexGrid1->SetRows(kGroups + 1);
  for (int i = 0; i < kGroups; ++i) {
    MSFlexGrid1->SetTextMatrix(i + 1, 1, QString::number(i));
    MSFlexGrid1->SetTextMatrix(i + 1, 2, GroupNameWork(i));
  }
  MSFlexGrid1->SetRow(1);
  MSFlexGrid1->SetColSel(2);
  MSFlexGrid1->SetSelectionLook();
}

void frmChgGroup::Command1_Click() {
  ChgGroupResult = u"y"_qs;
  ChgGroupNo = static_cast<int16_t>(MSFlexGrid1->Row() - 1);
  done(QDialog::Accepted);
}

void frmChgGroup::Command2_Click() {
  ChgGroupResult = u"c"_qs;
  done(QDialog::Rejected);
}
