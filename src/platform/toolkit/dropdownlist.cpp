#include "dropdownlist.h"

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  setInsertPolicy(QComboBox::NoInsert);
}

void DropDownList::SetListIndex(int index) {
  if (index < -1 || index >= count()) return;
  setCurrentIndex(index);
}

void DropDownList::AddItem(const QString& text) {
  const bool none = currentIndex() < 0;
  addItem(text);
  if (none) setCurrentIndex(-1);
}
