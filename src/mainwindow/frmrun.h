// The loading window of the vCard reader: shown without waiting and owned by
// no window while a file is read, with the share of cards read as a bar and
// in digits and the counts "read / in the file".
//
// The reading processes no input until it ends, so the window paints itself
// explicitly: once when it is shown and at the start of every card.
#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

class frmRun : public QWidget {
  Q_OBJECT

 public:
  frmRun();
  ~frmRun() override;

  // Puts the waiting text on Label1; runs each time the window is loaded.
  void Form_Load();
  // Shows the window and paints it before returning.
  void ShowNow();
  // The percentage on ProgressBar1 and Label2, the counts on Label4, painted
  // at once (at most every kPaintIntervalMs, but always for the first and
  // the last card).
  void SetProgress(int percent, int cardsRead, int cardsInFile);
  // Closes the window for good.
  void Unload();

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 public:
  static constexpr int kPaintIntervalMs = 15;

 private:
  bool unloading_ = false;
  QElapsedTimer painted_;
};

// The window of the reading in progress, or nullptr.
extern frmRun* RunForm;
