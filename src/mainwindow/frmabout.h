// The version box.
#pragma once

#include <QDialog>
#include <QLabel>

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* owner = nullptr);

  // Children of the dialog, which deletes them; these pointers own nothing.
  QLabel* Picture1;
  QLabel* Label1;
  QLabel* Label3;
};
