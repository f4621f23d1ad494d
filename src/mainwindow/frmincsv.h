// The CSV import window: shows one line of the file (OpenFileName) as a
// preview, lets the user choose the lines to import and the field each
// column goes into, and appends one entry per chosen line to the store (or
// fills the empty store), keeping the main grid in step.
//
// Controls are named as the forms name them; the arrays of preview and
// mapping boxes are `txtData1_1`..`txtData1_20` and `Combo1_1`..`Combo1_20`.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <exception>

#include "checked_array.h"
#include "csvimport.h"
#include "updown.h"

class frmInCsv : public QDialog {
  Q_OBJECT

 public:
  explicit frmInCsv(QWidget* owner = nullptr);

  // Reads OpenFileName and sets the window up for it. False, after telling
  // the user, when the file holds nothing to import; then the window is not
  // to be shown. A file that cannot be read raises RuntimeError.
  bool Form_Load();

  void Text1_Change();
  void Text2_Change();
  void Text3_Change();
  // The import.
  void Command1_Click();
  // Closes without importing.
  void Command2_Click();

  // How many entries the import wrote (0 when it wrote none or was cancelled).
  int ImportedCount() const { return importedCount_; }
  // A failure inside the import, handed on to whoever showed the window.
  std::exception_ptr Failure() const { return failure_; }
  // The window's outer height in twips for the number of columns shown.
  double HeightTwips() const { return heightTwips_; }

  // ---- State while the window is open ----
  int LineCount = 0;
  int MaxCols = 0;
  CsvImportTable ColTable;
  QString ImportMode;
  int NextIndex = 0;
  CsvFieldColumns FieldCol{};

  // ---- Controls ----
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLineEdit* Text1;
  QLineEdit* Text2;
  QLineEdit* Text3;
  UpDown* UpDown1;
  UpDown* UpDown2;
  UpDown* UpDown3;
  CheckedArray<QLineEdit*, 1, 20> txtData1;
  CheckedArray<QComboBox*, 1, 20> Combo1;
  QPushButton* Command1;
  QPushButton* Command2;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // Applies the checks of a line box; false when it replaced the text (the
  // replacement has then run the checks again).
  bool KeepInRange(QLineEdit* box);
  // The whole part of a line box's number (1 when it holds none).
  static int LineOf(const QLineEdit* box);
  void ShowPreview(int line);
  void ApplyHeight();

  bool loaded_ = false;
  int importedCount_ = 0;
  double heightTwips_ = 8640;
  std::exception_ptr failure_;
};
