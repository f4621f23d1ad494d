/*
 * Asks in which style a CSV file is written and leaves the answer in the shared CsvDlgResult and
 * CsvEditMode. The constructor builds the fixed layout and connects the buttons, and both handlers
 * set the two values before they end the dialog. The caller therefore reads them after the modal
 * call has returned.
 */
#include "frmcsv.h"

#include <QButtonGroup>

#include "buttonkeys.h"
#include "store.h"
#include "twips.h"

frmCsv::frmCsv(QWidget* owner) : QDialog(owner) {
  setObjectName(u"frmCsv"_qs);
  setWindowTitle(u"csv形式で保存"_qs);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);
  setModal(true);
  setFixedSize(TwipsToPixels(5190), TwipsToPixels(1935));

  Label1 = new QLabel(u"出力様式を選択して下さい"_qs, this);
  Label1->setObjectName(u"Label1"_qs);
  Label1->setGeometry(TwipsToPixels(240), TwipsToPixels(180), TwipsToPixels(3240), TwipsToPixels(255));

  OKButton = new QPushButton(u"O.K"_qs, this);
  OKButton->setObjectName(u"OKButton"_qs);
  OKButton->setGeometry(TwipsToPixels(3720), TwipsToPixels(180), TwipsToPixels(1215), TwipsToPixels(375));

  CancelButton = new QPushButton(u"ｷｬﾝｾﾙ"_qs, this);
  CancelButton->setObjectName(u"CancelButton"_qs);
  CancelButton->setGeometry(TwipsToPixels(3720), TwipsToPixels(660), TwipsToPixels(1215), TwipsToPixels(375));

  Option1 = new QRadioButton(u"ﾃﾞｰﾀを編集して出力"_qs, this);
  Option1->setObjectName(u"Option1"_qs);
  Option1->setGeometry(TwipsToPixels(480), TwipsToPixels(660), TwipsToPixels(3000), TwipsToPixels(300));
  Option2 = new QRadioButton(u"生ﾃﾞｰﾀのまま出力"_qs, this);
  Option2->setObjectName(u"Option2"_qs);
  Option2->setGeometry(TwipsToPixels(480), TwipsToPixels(1080), TwipsToPixels(3000), TwipsToPixels(300));
  // The group keeps the two options exclusive whatever their parents are; it is no widget and
  // takes no place in the layout.
  auto* group = new QButtonGroup(this);
  group->addButton(Option1);
  group->addButton(Option2);
  // The choice is not remembered: edited values every time.
  Option1->setChecked(true);

  setTabOrder(OKButton, CancelButton);
  setTabOrder(CancelButton, Option1);
  OKButton->setFocus();

  connect(OKButton, &QPushButton::clicked, this, &frmCsv::OKButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, &frmCsv::CancelButton_Click);

  // Keys. Default button: none, so Enter on an option writes no file.
  // Cancel button: none. Close box: as Cancel; leaving the dialog any way
  // but O.K writes nothing.
  SetFormKeys(*this, {.closeBox = [this] { CancelButton_Click(); }});
}

void frmCsv::OKButton_Click() {
  CsvDlgResult = u"y"_qs;
  // 1 selects the edited writers in mnuStore_Click and 2 the raw ones; one option is checked from
  // the start, so no third case arises.
  CsvEditMode = Option1->isChecked() ? 1 : 2;
  done(QDialog::Accepted);
}

// Reached from the button and from the close box. The "c" makes mnuStore_Click return before it
// looks at the mode or marks the data as saved.
void frmCsv::CancelButton_Click() {
  CsvDlgResult = u"c"_qs;
  CsvEditMode = 0;
  done(QDialog::Rejected);
}
