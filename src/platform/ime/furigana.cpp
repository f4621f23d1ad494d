/*
 * Collects the kana readings of text composed in one hooked line edit. A single shared event
 * filter passes each composition event to its ReadingCapture and appends what comes back to
 * CapturedReading.
 */
#include "furigana.h"

#include <QEvent>
#include <QInputMethodEvent>

#include "readingcapture.h"

QString CapturedReading;
QPointer<QLineEdit> NameBoxHwnd;

namespace {

// Stands in front of the box's own event handling, reads the input-method
// events and lets every event through unchanged.
class FuriganaWndProc : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::InputMethod && watched == NameBoxHwnd.data()) {
      const auto* ime = static_cast<const QInputMethodEvent*>(e);
      // Events without a commit must be passed on too, since their pre-edit supplies the reading
      // of a later commit.
      QString reading = capture_.Event(ime->preeditString(), ime->commitString());
      while (reading.endsWith(u' ')) reading.chop(1);
      CapturedReading += reading;
    }
    return false;
  }
  ReadingCapture capture_;
};

FuriganaWndProc& Proc() {
  static FuriganaWndProc proc;
  return proc;
}

}  // namespace

void FuriganaHook(QLineEdit* box) {
  FuriganaUnhook();
  if (!box) return;
  Proc().capture_.Reset();
  box->installEventFilter(&Proc());
  NameBoxHwnd = box;
  CapturedReading.clear();
}

void FuriganaUnhook() {
  // The QPointer turns null when the box is destroyed, so a deleted box is skipped.
  if (NameBoxHwnd) NameBoxHwnd->removeEventFilter(&Proc());
  NameBoxHwnd.clear();
}
