// Capturing the reading of what is typed into a name box.
//
// While hooked, every input-method event that reaches the box is also read
// here: the reading of each composition the input method finishes (see
// ReadingCapture) is appended to CapturedReading, in the kana the input
// method showed. The box itself receives and shows every event exactly as
// it would without the hook.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>

// The readings collected since the box was last hooked, in the order of the
// compositions.
extern QString CapturedReading;
// The box whose events are read while hooked; empty otherwise.
extern QPointer<QLineEdit> NameBoxHwnd;

// Starts reading the box's input-method events and empties CapturedReading.
// Hooking a box that is hooked already starts a new capture.
void FuriganaHook(QLineEdit* box);
// Stops reading them; CapturedReading keeps what was collected.
void FuriganaUnhook();
