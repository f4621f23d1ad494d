#include "optionbutton.h"

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
  setAutoExclusive(true);
  // Qt reports the change synchronously, after the group's other button has
  // been deselected: the handler sees the whole group in its new state.
  connect(this, &QRadioButton::toggled, this, [this](bool on) {
    if (on) emit Click();
  });
}

void OptionButton::SetValue(bool selected) {
  if (selected) {
    setChecked(true);
    return;
  }
  if (!isChecked()) return;
  // An exclusive group never lets its selected button go by itself.
  setAutoExclusive(false);
  setChecked(false);
  setAutoExclusive(true);
}
