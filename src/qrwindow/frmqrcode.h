// The QR code window: shows the entry of the main grid's current row as a QR
// code in three sizes, prints it with the entry's name, saves it as a JPEG or
// 1-bit BMP picture and copies it to the clipboard.
//
// One window object serves the whole run: each showing puts the controls
// back as designed and builds the QR text and the symbol anew, while the
// window's values below stay from one showing to the next.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>

#include "checked_array.h"
#include "mainview.h"
#include "picturebox.h"

class frmQrcode : public QDialog {
  Q_OBJECT

 public:
  // The window shows the entry of `mainForm`'s current grid row.
  frmQrcode(QWidget* owner, MainView& mainForm);

  // ---- Window values ----
  QString QrText;  // the QR text while it is built
  QString QrData;  // the finished QR text
  int32_t QrVersion = 0;
  int32_t QrLevel = 0;
  int32_t QrSize = 0;    // modules per side
  int32_t QrLength = 0;  // characters of QrData, and codes
  CheckedArray<int32_t, 0, 7088> QrCodes;
  // The module matrix: element column * QrSize + row, 1 dark, 0 light.
  CheckedArray<int32_t, 0, 31328> QrMatrix;
  int32_t QrResult = 0;
  // Whether this showing's QR text failed its length check; the symbol box
  // then keeps the length text.
  bool QrTextRejected = false;
  int32_t CellCount = 0;    // modules across the drawn square
  int32_t MarginCells = 0;  // light modules left and above the symbol
  double ModuleSize = 0;    // side of a module in twips, on the display or the printer
  int32_t PrintLeft = 0;    // left edge of the printed symbol, twips
  double PrintTop() const { return PrintTop_; }

  // ---- Procedures ----
  // The load of a showing: caption, QR text and encoding, the symbol at the
  // large size. False when the window cannot be shown: the encoder library
  // is missing, which has been reported.
  bool Form_Load();
  // The QR text of the entry, its codes, and the encoder's result and matrix.
  // Raises RuntimeError when the encoder cannot be bound.
  void proc_QrGen();
  // Draws the symbol, or the text of a failed encoding, into Picture1.
  void proc_QrDisp();
  // Writes what is drawn on the box as a 1-bit BMP file.
  void SaveMonoImage(const QString& FN, PictureBox& picBox);

  // ---- Events ----
  void optSize_Click(int Index);
  void cmdClose_Click();
  void cmdPrint_Click();
  void cmdSave_Click();
  void cmdClip_Click();

  // ---- Controls ----
  PictureBox* Picture1;  // the symbol box, scale in twips
  PictureBox* Picture2;  // never shown: the BMP output's surface, scale in pixels
  QPushButton* cmdPrint;
  QPushButton* cmdSave;
  QPushButton* cmdClip;
  QGroupBox* Frame1;
  PictureBox* Picture3;  // carries the size options
  std::array<QRadioButton*, 3> optSize;
  QPushButton* cmdClose;
  QLabel* Label1;

 private:
  // The entry of the main grid's current row.
  int CurrentEntry() const;
  // The controls as designed: the large size, an empty symbol box.
  void ResetControls();
  // 0, 1 or 2: the first selected size option, 2 when none is.
  int OutputSize() const;

  double PrintTop_ = 0;
  MainView* MainForm;
};
