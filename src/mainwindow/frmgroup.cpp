#include "frmgroup.h"

#include <QHeaderView>
#include <QTimer>
#include <utility>

#include "buttonkeys.h"
#include "formparts.h"
#include "frmmain.h"
#include "store.h"
#include "uiservices.h"

using namespace formparts;

namespace {
// Column 0 is the fixed column; the widths of "No." and "名称" come from the
// ideographic spaces that pad their headers.
const QString kLayout = u"|<No.　　|<名称　　　　　　　　　　　　　　　　"_qs;
constexpr int kNameColumn = 2;
}  // namespace

// ---- frmGroup -------------------------------------------------------------------

frmGroup::frmGroup(QWidget* owner) : QDialog(owner) {
  setObjectName(u"frmGroup"_qs);
  setWindowTitle(u"グループの編集"_qs);

  MSFlexGrid1 = new FlexGrid(this);
  MSFlexGrid1->setObjectName(u"MSFlexGrid1"_qs);
  MSFlexGrid1->SetRows(11);
  MSFlexGrid1->SetFormatString(kLayout);
  MSFlexGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Big enough for the header and the ten rows, in the grid's own font.
  const int frame = 2 * MSFlexGrid1->frameWidth();
  const int gridWidth = MSFlexGrid1->horizontalHeader()->length() + frame;
  const int gridHeight = MSFlexGrid1->horizontalHeader()->sizeHint().height() +
                         10 * MSFlexGrid1->verticalHeader()->defaultSectionSize() + frame;
  MSFlexGrid1->setGeometry(TwipsToPixels(120), TwipsToPixels(120), gridWidth, gridHeight);

  const double left = PixelsToTwips(TwipsToPixels(120) + gridWidth) + 120;
  Command5 = Button(this, u"Command5"_qs, u"↑"_qs, left, 120, 1215, 375);
  Command4 = Button(this, u"Command4"_qs, u"↓"_qs, left, 555, 1215, 375);
  Command3 = Button(this, u"Command3"_qs, u"ﾃﾞﾌｫﾙﾄ"_qs, left, 1110, 1215, 375);
  const double bottom = PixelsToTwips(TwipsToPixels(120) + gridHeight);
  Command1 = Button(this, u"Command1"_qs, u"O.K"_qs, left, bottom - 855, 1215, 375);
  Command2 = Button(this, u"Command2"_qs, u"ｷｬﾝｾﾙ"_qs, left, bottom - 375, 1215, 375);
  FixedDialogFrame(this, left + 1215 + 120, std::max(bottom, 1485.0) + 120);

  connect(Command1, &QPushButton::clicked, this, &frmGroup::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &frmGroup::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &frmGroup::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &frmGroup::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &frmGroup::Command5_Click);
  connect(MSFlexGrid1, &FlexGrid::DblClick, this, &frmGroup::MSFlexGrid1_DblClick);

  Form_Load();
  MSFlexGrid1->setFocus();

  // Keys. Default button: none. Cancel button: none. Close box: as Cancel,
  // the names stay as they were.
  SetFormKeys(*this, {.closeBox = [this] { Command2_Click(); }});
}

void frmGroup::Form_Load() {
  for (int i = 0; i <= 9; ++i) GroupNameWork(i) = GroupName(i);
  SelectRow(1);
  WriteRows();
}

void frmGroup::WriteRows() {
  for (int i = 0; i <= 9; ++i) {
    MSFlexGrid1->SetTextMatrix(i + 1, 1, QString::number(i));
    MSFlexGrid1->SetTextMatrix(i + 1, kNameColumn, GroupNameWork(i));
  }
}

void frmGroup::SelectRow(int row) {
  MSFlexGrid1->SetRow(row);
  MSFlexGrid1->SetColSel(kNameColumn);
  MSFlexGrid1->SetSelectionLook();
}

void frmGroup::Command1_Click() {
  DirtyFlag = u"1"_qs;
  for (int i = 0; i <= 9; ++i) GroupName(i) = MSFlexGrid1->TextMatrix(i + 1, kNameColumn);
  done(QDialog::Accepted);
}

void frmGroup::Command2_Click() { done(QDialog::Rejected); }

void frmGroup::Command3_Click() {
  for (int i = 0; i <= 9; ++i) GroupNameWork(i) = DefaultGroupName(i);
  WriteRows();
}

void frmGroup::Command4_Click() {
  // Names move only among groups 1 to 9: never out of or into group 0.
  const int r = MSFlexGrid1->Row();
  if (r == 1 || r == 10) return;
  std::swap(GroupNameWork(r - 1), GroupNameWork(r));
  WriteRows();
  SelectRow(r + 1);
}

void frmGroup::Command5_Click() {
  const int r = MSFlexGrid1->Row();
  if (r == 1 || r == 2) return;
  std::swap(GroupNameWork(r - 1), GroupNameWork(r - 2));
  WriteRows();
  SelectRow(r - 1);
}

void frmGroup::MSFlexGrid1_DblClick() {
  GroupEditRow = static_cast<int16_t>(MSFlexGrid1->Row());
  if (GroupEditRow == 1) {
    MsgBox(u"No.0は修正できません！"_qs, MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs);
    return;
  }
  frmEditG edit(*this);
  Ui().ShowModal(edit, this);
}

// ---- frmEditG -------------------------------------------------------------------

frmEditG::frmEditG(frmGroup& group) : QDialog(&group), group_(group) {
  setObjectName(u"frmEditG"_qs);
  setWindowTitle(u"編集"_qs);
  FixedDialogFrame(this, 5400, 1800);

  Label1 = Label(this, u"Label1"_qs, u"ｸﾞﾙｰﾌﾟNo."_qs, 240, 270, 1095, 255);
  Text1 = Text(this, u"Text1"_qs, 1440, 240, 600, 300);
  // Shows the number only: on the button face, not to be typed into.
  Text1->setReadOnly(true);
  Text1->setFocusPolicy(Qt::NoFocus);
  QPalette p = Text1->palette();
  p.setColor(QPalette::Base, p.color(QPalette::Button));
  Text1->setPalette(p);
  Label2 = Label(this, u"Label2"_qs, u"名　　　称"_qs, 240, 750, 1095, 255);
  // A group name is one line: a pasted line break never gets into it.
  Text2 = Place(new TextBox(this), u"Text2"_qs, 1440, 720, 3720, 300);
  Command1 = Button(this, u"Command1"_qs, u"O.K"_qs, 2640, 1230, 1215, 375);
  Command2 = Button(this, u"Command2"_qs, u"ｷｬﾝｾﾙ"_qs, 3945, 1230, 1215, 375);

  // The focus moving into the box selects its whole text, so that typing
  // replaces the name; once more after the box's own handling of the focus
  // (a click places the cursor). The window coming back to the front is no
  // move and keeps the user's selection.
  connect(Text2, &TextBox::GotFocus, this, [this] {
    Text2_GotFocus();
    QTimer::singleShot(0, Text2, [this] { Text2_GotFocus(); });
  });
  connect(Command1, &QPushButton::clicked, this, &frmEditG::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &frmEditG::Command2_Click);

  Form_Load();
  Text2->setFocus();

  // Keys. Default button: none, so Enter in the name box presses nothing.
  // Cancel button: none. Close box: as Cancel, the name stays.
  SetFormKeys(*this, {.closeBox = [this] { Command2_Click(); }});
}

void frmEditG::Form_Load() {
  Text1->setText(group_.MSFlexGrid1->TextMatrix(GroupEditRow, 1));
  Text2->SetText(group_.MSFlexGrid1->TextMatrix(GroupEditRow, kNameColumn));
}

void frmEditG::Text2_GotFocus() { Text2->selectAll(); }

void frmEditG::Command1_Click() {
  const int row = GroupEditRow;
  const QString name = Text2->Text().isEmpty() ? DefaultGroupName(row - 1) : Text2->Text();
  group_.MSFlexGrid1->SetTextMatrix(row, kNameColumn, name);
  GroupNameWork(row - 1) = group_.MSFlexGrid1->TextMatrix(row, kNameColumn);
  done(QDialog::Accepted);
}

void frmEditG::Command2_Click() { done(QDialog::Rejected); }

// ---- The command ----------------------------------------------------------------

void frmMain::mnuGroup_Click() {
  frmGroup group(this);
  Ui().ShowModal(group, this);
  // However the dialog closed, the group column shows the names as they are now.
  Grid_refresh();
}
