// The option paste dialog: which of the thirteen copied option settings go
// into every entry of the selected block. The ticks are remembered in
// PasteSelection while the program runs.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

class frmPast : public QDialog {
  Q_OBJECT

 public:
  explicit frmPast(QWidget* owner = nullptr);

  void Form_Load();
  // After every change of a box's tick.
  void Check1_Click();
  // Every key released in the dialog, whichever control has the focus.
  void Form_KeyUp(int KeyCode, int Shift);

  void Command1_Click();   // tick 0 to 4
  void Command2_Click();   // clear 0 to 4
  void Command10_Click();  // tick 5 to 8
  void Command9_Click();   // clear 5 to 8
  void Command8_Click();   // tick 9 to 12
  void Command4_Click();   // clear 9 to 12
  void Command3_Click();   // tick all
  void Command5_Click();   // clear all
  void Command6_Click();   // O.K: paste
  void Command7_Click();   // cancel

  QCheckBox* Check1(int index) const { return Check1_[static_cast<std::size_t>(index)]; }

  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QPushButton* Command1;
  QPushButton* Command2;
  QPushButton* Command3;
  QPushButton* Command4;
  QPushButton* Command5;
  QPushButton* Command6;
  QPushButton* Command7;
  QPushButton* Command8;
  QPushButton* Command9;
  QPushButton* Command10;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SetBoxes(int first, int last, bool ticked);
  // Clears and hides the boxes of the options the handset model lacks.
  void ApplyModelRules(std::initializer_list<int> boxes);

  std::array<QCheckBox*, 13> Check1_{};
};
