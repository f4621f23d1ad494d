// A window's position and size as the forms give them: in twips, of the
// outer frame (borders, caption and menu bar included), and its state as a
// number (0 normal, 1 minimised, 2 maximised).
#pragma once

#include <QCursor>
#include <QPointer>
#include <QRectF>
#include <QWidget>

double FormLeft(const QWidget& w);
double FormTop(const QWidget& w);
double FormWidth(const QWidget& w);
double FormHeight(const QWidget& w);
void SetFormLeft(QWidget& w, double twips);
void SetFormTop(QWidget& w, double twips);
void SetFormWidth(QWidget& w, double twips);
void SetFormHeight(QWidget& w, double twips);
// Client size in twips for an outer minimum, with the frame as it is now.
void SetFormMinimumSize(QWidget& w, double widthTwips, double heightTwips);

// The available area (the screen less panels and docks), in twips, of the
// screen that holds the middle of a window's frame given in twips, or else its
// top left corner; of the primary screen when no screen holds either. Empty
// when there is no screen at all.
QRectF AvailableScreenArea(const QRectF& frameTwips);

int FormWindowState(const QWidget& w);
// 0, 1 or 2; any other value raises the invalid property value error.
void SetFormWindowState(QWidget& w, int state);

// Places a window over the middle of `owner` (when it is shown), kept inside
// the owner's screen so that a window larger than its owner stays reachable.
void CenterOnOwner(QWidget& w, const QWidget* owner);

// The hourglass over a widget for as long as the object lives.
class ScopedWaitCursor {
 public:
  explicit ScopedWaitCursor(QWidget* w) : w_(w) {
    if (w_) w_->setCursor(Qt::WaitCursor);
  }
  ~ScopedWaitCursor() {
    if (w_) w_->unsetCursor();
  }
  ScopedWaitCursor(const ScopedWaitCursor&) = delete;
  ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

 private:
  QPointer<QWidget> w_;
};
