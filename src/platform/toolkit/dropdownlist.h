// A drop-down list the user picks from and cannot type into. The selection
// is an item number from 0, or -1 for none; setting a number that names no
// item changes nothing (Qt would clear the selection instead).
#pragma once

#include <QComboBox>

class DropDownList : public QComboBox {
  Q_OBJECT

 public:
  explicit DropDownList(QWidget* parent = nullptr);

  int ListIndex() const { return currentIndex(); }
  // -1 clears the selection; 0 .. ListCount()-1 selects; anything else is ignored.
  void SetListIndex(int index);
  int ListCount() const { return count(); }
  // Adds an item at the end; a list without a selection keeps none (Qt
  // would select the first item added). An item longer than a list draws
  // shows its start; List and Text give it whole.
  void AddItem(const QString& text);
  QString List(int index) const;
  // The text of the selected item; empty without a selection.
  QString Text() const { return currentIndex() < 0 ? QString() : List(currentIndex()); }
};
