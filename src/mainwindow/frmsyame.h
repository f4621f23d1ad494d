// The photo-mail address generation: new entries that hold the photo-mail
// forms of their sources' carrier addresses, or the DoCoMo photo-mail address
// added to a free mail slot of the same entry.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "optionbutton.h"
#include "photomail.h"
#include "textbox.h"

class frmSyame : public QDialog {
  Q_OBJECT

 public:
  explicit frmSyame(QWidget* owner = nullptr);

  void Form_Load();
  void optNew_Click();
  void optAdd_Click();
  void optNameOn_Click();
  void optNameOff_Click();
  void optKanaOn_Click();
  void optKanaOff_Click();
  void txtNameA_Change();
  void txtNameZ_Change();
  void txtKanaA_Change();
  void txtKanaZ_Change();
  // Create: refuses while a carrier it would convert has no photo-mail domain
  // in the settings; otherwise asks, runs the mode's procedure and closes.
  void btnOk_Click();
  void btnCancel_Click();

  QLabel* Label1;
  OptionButton* optNew;
  OptionButton* optAdd;
  QGroupBox* Frame1;
  QCheckBox* chkDocomo;
  QCheckBox* chkAu;
  QCheckBox* chkVoda;
  QCheckBox* chkPc;
  QGroupBox* Frame2;
  QLabel* Label3;
  OptionButton* optNameOn;
  OptionButton* optNameOff;
  QLabel* Label6;
  QLabel* Label5;
  QLabel* Label7;
  TextBox* txtNameA;
  QLabel* Label4;
  TextBox* txtNameZ;
  QLabel* Label2;
  QLabel* lblName;
  QLabel* Label8;
  OptionButton* optKanaOn;
  OptionButton* optKanaOff;
  QLabel* Label11;
  QLabel* Label10;
  QLabel* Label12;
  TextBox* txtKanaA;
  QLabel* Label9;
  TextBox* txtKanaZ;
  QLabel* Label13;
  QLabel* lblKana;
  QPushButton* btnOk;
  QPushButton* btnCancel;

 private:
  CarrierFilter TickedCarriers() const;
  void CreateNewEntries(const PhotoMailDomains& domains);
  void AddToExistingEntries(const PhotoMailDomains& domains);
  void SetNameRowEnabled(bool on);
  void SetKanaRowEnabled(bool on);
};
