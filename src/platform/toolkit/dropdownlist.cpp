/*
 * Fills and reads a pick-only list: AddItem stores an overlong text whole as item data beside its
 * drawn start, and List prefers that data.
 */
#include "dropdownlist.h"

#include "drawntext.h"

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  setInsertPolicy(QComboBox::NoInsert);
}

void DropDownList::SetListIndex(int index) {
  if (index < -1 || index >= count()) return;
  setCurrentIndex(index);
}

void DropDownList::AddItem(const QString& text) {
  // Read before adding, because addItem may select the first item.
  const bool none = currentIndex() < 0;
  if (text.size() > MaxDrawnChars) {
    addItem(DrawnText(text), text);
  } else {
    addItem(text);
  }
  if (none) setCurrentIndex(-1);
}

QString DropDownList::List(int index) const {
  const QVariant whole = itemData(index);
  return whole.isValid() ? whole.toString() : itemText(index);
}
