#include "buttonkeys.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <utility>

namespace {

bool IsEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// Plain: no Shift, Ctrl, Alt or Meta (the keypad's Enter carries the keypad flag).
bool IsPlain(const QKeyEvent* k) { return (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }

bool Press(QPushButton* b) {
  if (b == nullptr || !b->isVisible() || !b->isEnabled()) return false;
  b->click();
  return true;
}

// Watches the form (for keys its controls leave to it, its showing and its
// close box) and each of its push buttons (for Enter while it has the focus).
class FormKeyRule final : public QObject {
 public:
  FormKeyRule(QWidget& form, FormKeys keys) : QObject(&form), form_(form), keys_(std::move(keys)) {
    form.installEventFilter(this);
    TakeButtons();
  }

  void SetKeys(FormKeys keys) {
    keys_ = std::move(keys);
    TakeButtons();
  }

  // Every push button of the form's own window: not auto-default, the default
  // only when it is the form's default button, and Enter watched.
  void TakeButtons() {
    for (QPushButton* b : form_.findChildren<QPushButton*>()) {
      if (b->window() != &form_) continue;  // a window of its own keeps its own rule
      b->setAutoDefault(false);
      b->setDefault(b == keys_.defaultButton);
      b->installEventFilter(this);  // installing again only moves it to the front
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (watched == &form_) return FormKey(k);
        if (auto* b = qobject_cast<QPushButton*>(watched)) return ButtonKey(b, k);
        return false;
      }
      case QEvent::Show:
        // Before Qt picks an auto-default button for a dialog being shown:
        // buttons added after the rule was set are taken in as well.
        if (watched == &form_) TakeButtons();
        return false;
      case QEvent::Close:
        // A dialog closing itself (done, accept, reject) sends no close event
        // here; this is the close box, or a close() from code.
        if (watched == &form_) return CloseBox(static_cast<QCloseEvent*>(e));
        return false;
      default:
        return false;
    }
  }

 private:
  bool ButtonKey(QPushButton* b, QKeyEvent* k) {
    if (!IsEnter(k)) return false;  // Space, and Esc for the form
    if (IsPlain(k) && !k->isAutoRepeat()) Press(b);
    return true;
  }

  // A key that a control of the form left unhandled, or pressed on the form itself.
  bool FormKey(QKeyEvent* k) {
    if (IsEnter(k)) {
      if (IsPlain(k) && !k->isAutoRepeat()) Press(keys_.defaultButton);
      return true;
    }
    if (k->key() == Qt::Key_Escape) {
      if (IsPlain(k) && !k->isAutoRepeat()) Press(keys_.cancelButton);
      return true;
    }
    return false;
  }

  bool CloseBox(QCloseEvent* e) {
    if (!keys_.closeBox || running_) return false;
    running_ = true;
    const QPointer<FormKeyRule> alive(this);
    keys_.closeBox();
    if (!alive) return true;
    running_ = false;
    // The action closed the form, or chose to keep it open.
    e->setAccepted(!form_.isVisible());
    return true;
  }

  QWidget& form_;
  FormKeys keys_;
  bool running_ = false;
};

FormKeyRule* RuleOf(const QWidget& form) {
  for (QObject* c : form.children()) {
    if (auto* r = dynamic_cast<FormKeyRule*>(c)) return r;
  }
  return nullptr;
}

}  // namespace

void SetFormKeys(QWidget& form, FormKeys keys) {
  if (FormKeyRule* r = RuleOf(form)) r->SetKeys(std::move(keys));
  else new FormKeyRule(form, std::move(keys));
}

void ApplyFormKeys(QWidget& form) {
  if (FormKeyRule* r = RuleOf(form)) r->TakeButtons();
  else new FormKeyRule(form, {});
}
