/*
 * Ties two arrow buttons to a line edit so that clicks, and the Up and Down keys caught by the
 * event filter, all end in Step. Step starts from the number in the buddy if it can read one,
 * moves by one, clamps and writes the text back. value_ holds the last position in between;
 * setting it or the limits leaves the buddy's text alone until the next step.
 */
#include "updown.h"

#include <QEvent>
#include <QKeyEvent>
#include <algorithm>
#include <climits>
#include <cmath>

#include "numeric.h"

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  up_->setObjectName(u"Up"_qs);
  down_->setObjectName(u"Down"_qs);
  connect(up_, &QToolButton::clicked, this, &UpDown::Up);
  connect(down_, &QToolButton::clicked, this, &UpDown::Down);
}

void UpDown::SetMin(int v) {
  min_ = v;
  value_ = std::max(value_, min_);
}

void UpDown::SetMax(int v) {
  max_ = v;
  value_ = std::min(value_, max_);
}

// std::clamp needs its lower bound first, so the limits are sorted here in case Min stands above
// Max for a while.
void UpDown::SetValue(int v) { value_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_)); }

void UpDown::SetBuddy(QLineEdit* buddy) {
  if (buddy_) buddy_->removeEventFilter(this);
  buddy_ = buddy;
  if (buddy_) buddy_->installEventFilter(this);
}

void UpDown::Up() { Step(1); }
void UpDown::Down() { Step(-1); }

void UpDown::Step(int delta) {
  // The buddy's number is where the step starts from, so a typed number
  // counts; without one, the spinner's own position.
  if (buddy_) {
    if (const auto v = ReadNumber(buddy_->text())) {
      // Fractions round down before the step: 2.7 counts as 2, so Up gives 3 and Down gives 1.
      const double whole = std::floor(*v);
      if (whole >= INT32_MIN && whole <= INT32_MAX) SetValue(static_cast<int>(whole));
    }
  }
  // Added in 64 bits, because one more than the largest int would overflow.
  const qint64 next = static_cast<qint64>(value_) + delta;
  SetValue(static_cast<int>(std::clamp<qint64>(next, INT32_MIN, INT32_MAX)));
  if (buddy_) buddy_->setText(QString::number(value_));
}

bool UpDown::eventFilter(QObject* watched, QEvent* e) {
  if (watched == buddy_ && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Up) {
      Up();
      return true;
    }
    if (k->key() == Qt::Key_Down) {
      Down();
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void UpDown::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int h = height() / 2;
  up_->setGeometry(0, 0, width(), h);
  down_->setGeometry(0, h, width(), height() - h);
}
