// The entry editor: edits one phonebook entry through the working copy
// EditBuf and writes it into the store on O.K, Next and Back.
//
// The main window fills EditBuf, sets EditMode and CurEntry and shows the
// window modally; the window loads its controls from EditBuf when it is
// created (Form_Load), and Next and Back load it again for the entry they
// move to. Every control is a member named as the window's design names it,
// with the same objectName; control arrays are CheckedArrays whose elements
// are named "Picture1_1", "opt_folder_0" and so on. Places are in twips.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <cstdint>
#include <vector>

#include "checked_array.h"
#include "dropdownlist.h"
#include "mainview.h"
#include "optionbutton.h"
#include "textbox.h"

class frmEdit : public QDialog {
  Q_OBJECT

 public:
  // Creates the window and runs its load. Next and Back keep `mainForm`'s
  // grid in step; without one they store the entry and stop.
  explicit frmEdit(QWidget* owner = nullptr, MainView* mainForm = nullptr);
  ~frmEdit() override;

  // ---- The load: every control from EditBuf ----
  void Form_Load();

  // ---- Checks and commit ----
  // Checks the fields and writes the entry into CardData at CurEntry; on a
  // refusal sets KeepOpen to 1 and writes nothing.
  void Command1_Click_sub();
  void Command1_Click();  // O.K
  void Command2_Click();  // cancel
  // ---- Next and Back ----
  void Command6_Click();
  void Command7_Click();

  // ---- Option pages ----
  void tabOption_Click();
  void Option3_Click();
  void Option4_Click();
  void Option14_Click();
  void Option15_Click();
  void optRing0_Click();
  void optRing2_Click();
  void Option10_Click();
  void Option12_Click();
  void opt_folder_Click(int Index);
  void opt_mfolder_Click(int Index);
  void optBiv0_Click();
  void optBiv1_Click();
  void optBiv2_Click();
  void Option9_Click();
  void Option7_Click();
  void Option8_Click();
  void optLanp0_Click();
  void optLanp1_Click();
  void optLanp2_Click();
  void Option16_Click();
  void Option17_Click();
  void Option18_Click();
  void Option1_Click();
  void Option2_Click();
  void Option11_Click();
  void Option13_Click();
  void Option19_Click();
  void Option20_Click();
  void Option5_Click();
  void Option6_Click();

  // ---- Fields ----
  void txtMdno_GotFocus();
  void txtKana_GotFocus();
  void txtPersonal_GotFocus();
  void txtTel1_GotFocus();
  void txtTel2_GotFocus();
  void txtTel3_GotFocus();
  void txtMail1_GotFocus();
  void txtMail2_GotFocus();
  void txtMail3_GotFocus();
  void txtTel1_LostFocus();
  void txtTel2_LostFocus();
  void txtTel3_LostFocus();
  void txtMail1_LostFocus();
  void txtMail2_LostFocus();
  void txtMail3_LostFocus();
  void txtName_GotFocus();
  void txtName_LostFocus();
  void txtName_Change();

  // ---- File pickers and the preview ----
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  // Shows the picture file in the preview, keeping its proportions at the
  // preview's width; a file that cannot be read leaves the preview empty.
  void ShowPreview(const QString& path, bool isPng);

  // ---- State of the window ----
  int16_t KeepOpen = 0;
  int CurrentTab = 1;
  // The main window whose grid row the window edits.
  MainView* MainForm = nullptr;

  // ---- Upper area ----
  TextBox* txtMdno;
  QCheckBox* chkSecret;
  DropDownList* frmGno;
  TextBox* txtPersonal;
  TextBox* txtName;
  TextBox* txtKana;
  TextBox* txtTel1;
  TextBox* txtTel2;
  TextBox* txtTel3;
  DropDownList* cmbTel1;
  DropDownList* cmbTel2;
  DropDownList* cmbTel3;
  TextBox* txtMail1;
  TextBox* txtMail2;
  TextBox* txtMail3;
  DropDownList* cmbMail1;
  DropDownList* cmbMail2;
  DropDownList* cmbMail3;
  TextBox* Text3;
  QLabel* Label31;
  QPushButton* Command7;
  QPushButton* Command6;
  QTabWidget* tabOption;
  QPushButton* Command1;
  QPushButton* Command2;
  CheckedArray<QFrame*, 1, 3> Picture1{};

  // ---- Page 1: call options ----
  QFrame* Picture2;
  OptionButton* Option3;
  OptionButton* Option4;
  QFrame* Picture3;
  OptionButton* optRing0;
  DropDownList* cmbRing0;
  QLabel* Label15;
  OptionButton* optRing2;
  TextBox* cmbRing2;  // a text box, whatever its name says
  QPushButton* Command4;
  QFrame* Picture16;
  CheckedArray<OptionButton*, 0, 2> opt_folder{};
  QFrame* Picture4;
  OptionButton* optBiv0;
  DropDownList* cmbVib;
  OptionButton* optBiv2;
  OptionButton* optBiv1;
  QFrame* Picture5;
  OptionButton* optLanp0;
  DropDownList* cmbLanp0P;
  DropDownList* cmbLanp0C;
  OptionButton* optLanp1;
  DropDownList* cmbLanp1;
  OptionButton* optLanp2;
  QFrame* Picture6;
  DropDownList* cmbSub1;
  OptionButton* Option1;
  DropDownList* cmbSub2;
  OptionButton* Option2;

  // ---- Page 2: mail call options ----
  QFrame* Picture7;
  OptionButton* Option14;
  OptionButton* Option15;
  QFrame* Picture8;
  OptionButton* Option10;
  DropDownList* Combo5;
  QLabel* Label30;
  OptionButton* Option12;
  TextBox* Text1;
  QPushButton* Command5;
  QFrame* Picture17;
  CheckedArray<OptionButton*, 0, 2> opt_mfolder{};
  TextBox* Text2;
  QFrame* Picture9;
  OptionButton* Option9;
  DropDownList* Combo3;
  OptionButton* Option8;
  OptionButton* Option7;
  QFrame* Picture10;
  OptionButton* Option16;
  DropDownList* Combo6;
  DropDownList* Combo7;
  OptionButton* Option17;
  DropDownList* Combo8;
  OptionButton* Option18;
  QFrame* Picture11;
  DropDownList* Combo1;

  // ---- Page 3: picture call, mail folders, automatic reply ----
  QFrame* Picture12;
  OptionButton* Option5;
  TextBox* Text4;
  QPushButton* Command3;
  OptionButton* Option6;
  QGroupBox* Frame1;
  QLabel* Image1;     // shows its picture stretched to its own size
  QLabel* Picture14;  // hidden; takes the size of the picture it holds
  QFrame* Picture13;
  OptionButton* Option11;
  DropDownList* Combo2;
  OptionButton* Option13;
  QFrame* Picture15;
  OptionButton* Option19;
  DropDownList* Combo4;
  OptionButton* Option20;
  QFrame* Picture18;
  OptionButton* Option21;
  OptionButton* Option22;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void CreateControls();
  void ConnectHandlers();
  void SetTabOrder();
  // Puts the option pages back as the window was created: a later load
  // starts from the same controls as the first.
  void ResetOptionControls();
  void ApplyModelRules();
  // Phone box `n` (1..3) or mail box `n` left.
  void PhoneLeft(int n);
  void MailLeft(int n);
  // Moves to the neighbouring entry: +1 Next, -1 Back.
  void MoveToNeighbour(int step);
  // One of the three pickers: the notice, the dialog; the chosen path
  // (empty when nothing was chosen).
  QString PickFile(const QString& notice, const QString& initDir, const QString& filter);
  void PickTone(const CheckedArray<OptionButton*, 0, 2>& kinds, TextBox* box);
  void ClearPreview();

  std::vector<OptionButton*> optionButtons_;  // every button of the three pages
  std::vector<DropDownList*> optionLists_;    // every list of the three pages
  std::vector<QWidget*> pageControls_;        // in creation order, for the tab order
  bool shown_ = false;
};
