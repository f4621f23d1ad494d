// The change-group dialog: the ten groups in a grid; O.K hands the chosen
// group back in ChgGroupNo with ChgGroupResult "y", Cancel answers "c".
#pragma once

#include <QDialog>
#include <QPushButton>

#include "flexgrid.h"

class frmChgGroup : public QDialog {
  Q_OBJECT

 public:
  explicit frmChgGroup(QWidget* owner = nullptr);

  void Form_Load();
  void Command1_Click();  // O.K
  void Command2_Click();  // Cancel

  FlexGrid* MSFlexGrid1;
  QPushButton* Command1;
  QPushButton* Command2;
};
