// Option buttons as the forms use them: the buttons with the same parent
// widget form one group, and a button that becomes selected, by a click, an
// arrow key or from code, raises Click at once. A button that is already
// selected raises nothing, whichever way it is selected again.
#pragma once

#include <QRadioButton>

class OptionButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit OptionButton(const QString& caption, QWidget* parent = nullptr);

  bool Value() const { return isChecked(); }
  // true selects the button (the others of its group are deselected), which
  // raises Click when it was not selected; false deselects it, raising nothing.
  void SetValue(bool selected);

 signals:
  void Click();
};
