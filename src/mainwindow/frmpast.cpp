#include "frmpast.h"

#include <QKeyEvent>

#include "buttonkeys.h"
#include "flexgrid.h"
#include "formparts.h"
#include "frmmain.h"
#include "optionpaste.h"
#include "store.h"
#include "uiservices.h"

using namespace formparts;

namespace {
constexpr int kKeyY = 89;
constexpr int kKeyC = 67;
constexpr int kKeyS = 83;
constexpr int kKeyR = 82;
}  // namespace

frmPast::frmPast(QWidget* owner) : QDialog(owner) {
  setObjectName(u"frmPast"_qs);
  setWindowTitle(u"貼付項目の選択"_qs);
  FixedDialogFrame(this, 7800, 4440);

  const QString captions[13] = {
      u"着信ﾊﾟﾀｰﾝ"_qs, u"ﾊﾞｲﾌﾞ設定"_qs,         u"ﾗﾝﾌﾟ設定"_qs,     u"ｻﾌﾞﾃﾞｨｽﾌﾟﾚｲ ｶﾗｰﾊﾟﾀｰﾝ"_qs,
      u"ｻﾌﾞﾃﾞｨｽﾌﾟﾚｲ ｸﾞﾗﾌｨｯｸﾊﾟﾀｰﾝ"_qs, u"着信ﾊﾟﾀｰﾝ"_qs, u"ﾊﾞｲﾌﾞ設定"_qs,     u"ﾗﾝﾌﾟ設定"_qs,
      u"ｻﾌﾞﾃﾞｨｽﾌﾟﾚｲ ｶﾗｰﾊﾟﾀｰﾝ"_qs, u"ﾋﾟｸﾁｬｰｺｰﾙ/ﾒｰﾙ"_qs, u"受信ﾌｫﾙﾀﾞ"_qs, u"送信ﾌｫﾙﾀﾞ"_qs,
      u"自動応答メール"_qs};

  // O.K first and cancel second in the tab order: O.K has the focus at first.
  Command6 = Button(this, u"Command6"_qs, u"O.K(&Y)"_qs, 4440, 3840, 1500, 375);
  Command7 = Button(this, u"Command7"_qs, u"ｷｬﾝｾﾙ(&C)"_qs, 6060, 3840, 1500, 375);

  // The call group and the mail-call group on the left, the others on the right.
  Label3 = Label(this, u"Label3"_qs, u"指定着信音"_qs, 240, 240, 1500, 255);
  Command1 = Button(this, u"Command1"_qs, u"選"_qs, 2640, 180, 420, 330);
  Command2 = Button(this, u"Command2"_qs, u"解"_qs, 3120, 180, 420, 330);
  for (int i = 0; i <= 4; ++i) {
    Check1_[i] = Check(this, u"Check1_"_qs + QString::number(i), captions[i], 480, 600 + i * 330, 3600, 300);
  }
  Label4 = Label(this, u"Label4"_qs, u"ﾒｰﾙｺｰﾙ"_qs, 240, 2400, 1500, 255);
  Command10 = Button(this, u"Command10"_qs, u"選"_qs, 2640, 2340, 420, 330);
  Command9 = Button(this, u"Command9"_qs, u"解"_qs, 3120, 2340, 420, 330);
  for (int i = 5; i <= 8; ++i) {
    Check1_[i] = Check(this, u"Check1_"_qs + QString::number(i), captions[i], 480, 2760 + (i - 5) * 330, 3600, 300);
  }
  Label5 = Label(this, u"Label5"_qs, u"その他"_qs, 4440, 240, 1500, 255);
  Command8 = Button(this, u"Command8"_qs, u"選"_qs, 6600, 180, 420, 330);
  Command4 = Button(this, u"Command4"_qs, u"解"_qs, 7080, 180, 420, 330);
  for (int i = 9; i <= 12; ++i) {
    Check1_[i] = Check(this, u"Check1_"_qs + QString::number(i), captions[i], 4680, 600 + (i - 9) * 330, 2880, 300);
  }
  Command3 = Button(this, u"Command3"_qs, u"全選択(&S)"_qs, 4440, 2400, 1500, 375);
  Command5 = Button(this, u"Command5"_qs, u"全解除(&R)"_qs, 6060, 2400, 1500, 375);

  // Every box starts shown and ticked, O.K enabled.
  for (QCheckBox* box : Check1_) {
    box->setChecked(true);
    connect(box, &QCheckBox::toggled, this, &frmPast::Check1_Click);
  }

  // O.K, cancel, then the groups from top to bottom.
  QWidget* previous = Command6;
  const auto next = [&](QWidget* w) {
    setTabOrder(previous, w);
    previous = w;
  };
  next(Command7);
  next(Command1);
  next(Command2);
  for (int i = 0; i <= 4; ++i) next(Check1_[i]);
  next(Command10);
  next(Command9);
  for (int i = 5; i <= 8; ++i) next(Check1_[i]);
  next(Command8);
  next(Command4);
  for (int i = 9; i <= 12; ++i) next(Check1_[i]);
  next(Command3);
  next(Command5);

  connect(Command1, &QPushButton::clicked, this, &frmPast::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &frmPast::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &frmPast::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &frmPast::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &frmPast::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &frmPast::Command6_Click);
  connect(Command7, &QPushButton::clicked, this, &frmPast::Command7_Click);
  connect(Command8, &QPushButton::clicked, this, &frmPast::Command8_Click);
  connect(Command9, &QPushButton::clicked, this, &frmPast::Command9_Click);
  connect(Command10, &QPushButton::clicked, this, &frmPast::Command10_Click);

  // The dialog sees every key release first, whichever control has the focus.
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  Form_Load();
  Command6->setFocus();

  // Keys (besides Y, C, S and R above). Default button: none; O.K has the
  // focus at first, so Enter presses it there. Cancel button: none, so Esc
  // does nothing. Close box: as the cancel button.
  SetFormKeys(*this, {.closeBox = [this] { Command7_Click(); }});
}

void frmPast::Form_Load() {
  // The automatic reply box has no remembered tick until the first paste;
  // until then it keeps its first state, ticked.
  for (int i = 0; i <= 12; ++i) {
    if (PasteSelection(i) == u"1") Check1(i)->setChecked(true);
    else if (PasteSelection(i) == u"0") Check1(i)->setChecked(false);
  }
  ApplyModelRules({3, 4, 8, 11, 12});
  Check1_Click();
}

void frmPast::ApplyModelRules(std::initializer_list<int> boxes) {
  for (int i : boxes) {
    if (ModelHasOption(i, ModelCode)) continue;
    Check1(i)->setChecked(false);
    Check1(i)->setVisible(false);
  }
}

void frmPast::Check1_Click() {
  bool any = false;
  for (const QCheckBox* box : Check1_) any = any || box->isChecked();
  Command6->setEnabled(any);
}

void frmPast::SetBoxes(int first, int last, bool ticked) {
  // Hidden boxes too: they keep their tick.
  for (int i = first; i <= last; ++i) Check1(i)->setChecked(ticked);
}

void frmPast::Command1_Click() { SetBoxes(0, 4, true); }
void frmPast::Command2_Click() { SetBoxes(0, 4, false); }
void frmPast::Command10_Click() { SetBoxes(5, 8, true); }
void frmPast::Command9_Click() { SetBoxes(5, 8, false); }
void frmPast::Command4_Click() { SetBoxes(9, 12, false); }
void frmPast::Command3_Click() { SetBoxes(0, 12, true); }
void frmPast::Command5_Click() { SetBoxes(0, 12, false); }

void frmPast::Command8_Click() {
  SetBoxes(9, 12, true);
  ApplyModelRules({11, 12});
}

void frmPast::Command6_Click() {
  DirtyFlag = u"1"_qs;
  OptionTicks ticked{};
  for (int i = 0; i <= 12; ++i) ticked[static_cast<std::size_t>(i)] = Check1(i)->isChecked();
  const FlexGrid* grid = MainForm->MSFlexGrid1;
  for (int row = grid->SelFirst(); row <= grid->SelLast(); ++row) PasteOptions(row, ticked, ModelCode);
  for (int i = 0; i <= 12; ++i) PasteSelection(i) = ticked[static_cast<std::size_t>(i)] ? u"1"_qs : u"0"_qs;
  done(QDialog::Accepted);
}

void frmPast::Command7_Click() { done(QDialog::Rejected); }

void frmPast::Form_KeyUp(int KeyCode, int) {
  switch (KeyCode) {
    case kKeyY: Command6_Click(); break;  // also while O.K is disabled
    case kKeyC: Command7_Click(); break;
    case kKeyS: Command3_Click(); break;
    case kKeyR: Command5_Click(); break;
    default: break;
  }
}

bool frmPast::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyRelease && isVisible()) {
    auto* key = static_cast<QKeyEvent*>(e);
    const int code = KeyCodeOf(key);
    if (code == kKeyY || code == kKeyC || code == kKeyS || code == kKeyR) {
      // A held key repeats its release; one release is one action.
      if (!key->isAutoRepeat()) Form_KeyUp(code, ShiftStateOf(key->modifiers()));
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// ---- The command ----------------------------------------------------------------

void frmMain::mnuOptPast_Click() {
  frmPast paste(this);
  Ui().ShowModal(paste, this);
}
