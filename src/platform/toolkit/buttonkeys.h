// A push button that Enter presses while it has the focus, as Space does,
// in a dialog whose Enter otherwise presses nothing: the forms' rule, where
// Qt would make such a button the dialog's default for every box as well.
#pragma once

class QPushButton;

void EnterPressesWhenFocused(QPushButton* button);
