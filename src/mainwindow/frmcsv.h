// The export style dialog of the CSV save: edited or raw values. Its answer
// goes to CsvDlgResult ("y" or "c") and CsvEditMode (1, 2, or 0 when cancelled).
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

class frmCsv : public QDialog {
  Q_OBJECT

 public:
  explicit frmCsv(QWidget* owner = nullptr);

  void OKButton_Click();
  void CancelButton_Click();

  QLabel* Label1;
  QRadioButton* Option1;
  QRadioButton* Option2;
  QPushButton* OKButton;
  QPushButton* CancelButton;
};
