// The group name editor: the ten group names in a grid, worked on in
// GroupNameWork and handed to GroupName by O.K; and the dialog that edits the
// name of one group.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "flexgrid.h"
#include "textbox.h"

class frmGroup : public QDialog {
  Q_OBJECT

 public:
  explicit frmGroup(QWidget* owner = nullptr);

  void Form_Load();
  void Command1_Click();  // O.K
  void Command2_Click();  // Cancel
  void Command3_Click();  // default names
  void Command4_Click();  // down
  void Command5_Click();  // up
  void MSFlexGrid1_DblClick();

  FlexGrid* MSFlexGrid1;
  QPushButton* Command1;
  QPushButton* Command2;
  QPushButton* Command3;
  QPushButton* Command4;
  QPushButton* Command5;

 private:
  // Rows 1 to 10 from GroupNameWork.
  void WriteRows();
  // Makes `row` the current row, selected whole.
  void SelectRow(int row);
};

class frmEditG : public QDialog {
  Q_OBJECT

 public:
  // Edits the name at row GroupEditRow of the group editor's grid.
  explicit frmEditG(frmGroup& group);

  void Form_Load();
  void Text2_GotFocus();
  void Command1_Click();  // O.K
  void Command2_Click();  // Cancel

  QLabel* Label1;
  QLineEdit* Text1;
  QLabel* Label2;
  TextBox* Text2;
  QPushButton* Command1;
  QPushButton* Command2;

 private:
  frmGroup& group_;
};
