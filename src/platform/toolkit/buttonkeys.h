// Enter, Esc and the close box in the program's windows, by the rule of the
// toolkit the forms were designed for, where Qt's dialogs behave otherwise:
//
// - A form names its default button and its cancel button; most forms have
//   neither. No push button is "auto-default": Qt would otherwise make the
//   button with the focus, or the first one in the tab order when the dialog
//   opens, the default, so that Enter in a box presses a button the form
//   never chose.
// - Enter on a push button with the focus presses that button.
// - Enter on any other control presses the default button, or nothing.
// - Esc presses the cancel button, or nothing (a Qt dialog closes on Esc).
// - The close box runs the form's close action; without one the form simply
//   closes (a dialog with the result "rejected").
// - A held key presses once: its auto-repeats press nothing.
//
// The rule is set on a form once, by SetFormKeys in its constructor; the
// modal hosts (UiServices::ShowModal and the test double) put it on any form
// that has not set it, with neither button and no close action.
#pragma once

#include <functional>

class QPushButton;
class QWidget;

struct FormKeys {
  QPushButton* defaultButton = nullptr;  // Enter from any control that is not a push button
  QPushButton* cancelButton = nullptr;   // Esc
  std::function<void()> closeBox;        // the close box; empty: the form closes
};

// Puts the rule on `form` (a dialog or a plain window) with this table,
// replacing a table set before.
void SetFormKeys(QWidget& form, FormKeys keys);

// Puts the rule on `form` with an empty table unless it has one already, and
// takes in push buttons added since. The modal hosts call it before showing.
void ApplyFormKeys(QWidget& form);
