// The search dialog: a query for the main-grid column FindColumn, matched in
// part or exactly, ignoring letter case.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "textbox.h"

class frmFind : public QDialog {
  Q_OBJECT

 public:
  explicit frmFind(QWidget* owner = nullptr);

  // The search (also Enter in Text1): with a query, fills FindHits from the
  // main grid and closes the dialog; with an empty query it does nothing.
  void Command1_Click();
  void Command2_Click();

  // Whether the dialog closed by a search.
  bool Searched() const { return searched_; }

  QLabel* Label1;
  TextBox* Text1;
  QRadioButton* Option2;  // partial match
  QRadioButton* Option1;  // exact match
  QPushButton* Command1;
  QPushButton* Command2;

 private:
  bool searched_ = false;
};

// The caption of the search dialog for a main-grid column.
QString FindDialogCaption(int column);

// Shows the search dialog for FindColumn, owned by the main window, and then
// reports a search without hits or shows its result window.
void ShowFindDialog();
