#include "buttonkeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {
class EnterFilter final : public QObject {
 public:
  explicit EnterFilter(QPushButton* b) : QObject(b), button_(b) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == button_ && e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
        if (!k->isAutoRepeat() && button_->isEnabled()) button_->click();
        return true;
      }
    }
    return false;
  }

 private:
  QPushButton* button_;
};
}  // namespace

void EnterPressesWhenFocused(QPushButton* button) {
  button->setAutoDefault(false);
  button->setDefault(false);
  button->installEventFilter(new EnterFilter(button));
}
