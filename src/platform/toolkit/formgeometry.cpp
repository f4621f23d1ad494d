/*
 * Converts between a window's outer frame in twips and the pixels Qt works in, and between Qt's
 * state flags and a state number. Positions pass straight through, because Qt moves a window by
 * its frame; sizes are set on the client area, so those setters take the frame margins off first.
 * Screen lookup and centring work on the same frame rectangles.
 */
#include "formgeometry.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWindow>

#include "runtime_error.h"
#include "twips.h"

#include <cmath>

namespace {
// Until the native window exists there is no handle and the margins are zero, so a size set that
// early goes to the client area in full.
QMargins Frame(const QWidget& w) {
  if (const QWindow* h = w.windowHandle()) return h->frameMargins();
  return {};
}
}  // namespace

double FormLeft(const QWidget& w) { return PixelsToTwips(w.frameGeometry().x()); }
double FormTop(const QWidget& w) { return PixelsToTwips(w.frameGeometry().y()); }
double FormWidth(const QWidget& w) { return PixelsToTwips(w.frameGeometry().width()); }
double FormHeight(const QWidget& w) { return PixelsToTwips(w.frameGeometry().height()); }

// The other coordinate is read back from the frame, since move() takes the frame's corner; the
// client's y would push the window down by its caption at each call.
void SetFormLeft(QWidget& w, double twips) { w.move(TwipsToPixels(twips), w.frameGeometry().y()); }
void SetFormTop(QWidget& w, double twips) { w.move(w.frameGeometry().x(), TwipsToPixels(twips)); }

void SetFormWidth(QWidget& w, double twips) {
  const QMargins m = Frame(w);
  // An outer width of 200 pixels with borders of 4 on either side gives a client width of 192; a
  // width smaller than the borders gives 0.
  w.resize(std::max(0, TwipsToPixels(twips) - m.left() - m.right()), w.height());
}

void SetFormHeight(QWidget& w, double twips) {
  const QMargins m = Frame(w);
  w.resize(w.width(), std::max(0, TwipsToPixels(twips) - m.top() - m.bottom()));
}

void SetFormMinimumSize(QWidget& w, double widthTwips, double heightTwips) {
  const QMargins m = Frame(w);
  w.setMinimumSize(std::max(0, TwipsToPixels(widthTwips) - m.left() - m.right()),
                   std::max(0, TwipsToPixels(heightTwips) - m.top() - m.bottom()));
}

QRectF AvailableScreenArea(const QRectF& frameTwips) {
  // Only a point that pixels can hold is looked up; one far off lies on no screen.
  const auto screenAt = [](double xTwips, double yTwips) -> QScreen* {
    const double x = xTwips / TwipsPerPixel, y = yTwips / TwipsPerPixel;
    // Written as a negated test so that NaN, for which every comparison is false, is turned away
    // too.
    if (!(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) return nullptr;
    // Rounds down, not towards zero: -0.5 belongs to pixel -1, which may lie on the screen to the
    // left.
    return QGuiApplication::screenAt(QPoint(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))));
  };
  QScreen* screen = screenAt(frameTwips.center().x(), frameTwips.center().y());
  if (!screen) screen = screenAt(frameTwips.left(), frameTwips.top());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect a = screen->availableGeometry();
  return {PixelsToTwips(a.x()), PixelsToTwips(a.y()), PixelsToTwips(a.width()), PixelsToTwips(a.height())};
}

int FormWindowState(const QWidget& w) {
  // Tested first because a window minimised from the maximised state can carry both flags.
  if (w.isMinimized()) return 1;
  if (w.isMaximized()) return 2;
  return 0;
}

void SetFormWindowState(QWidget& w, int state) {
  // Clears just these two flags, so others such as full screen survive; an invalid state throws
  // before the window is touched.
  Qt::WindowStates s = w.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  switch (state) {
    case 0: break;
    case 1: s |= Qt::WindowMinimized; break;
    case 2: s |= Qt::WindowMaximized; break;
    default: throw RuntimeError(ErrInvalidPropertyValue);
  }
  w.setWindowState(s);
}

void CenterOnOwner(QWidget& w, const QWidget* owner) {
  if (!owner || !owner->isVisible()) return;
  QRect r = w.frameGeometry();
  r.moveCenter(owner->frameGeometry().center());
  if (const QScreen* screen = owner->screen()) {
    const QRect avail = screen->availableGeometry();
    // Keep the top left corner, with the caption, on the screen.
    if (r.right() > avail.right()) r.moveRight(avail.right());
    if (r.bottom() > avail.bottom()) r.moveBottom(avail.bottom());
    // Left and top come last so that they win for an oversized window: 1000 pixels wide on a
    // screen spanning 0 to 799, it is first pulled to -200, then back to 0.
    if (r.left() < avail.left()) r.moveLeft(avail.left());
    if (r.top() < avail.top()) r.moveTop(avail.top());
  }
  w.move(r.topLeft());
}
