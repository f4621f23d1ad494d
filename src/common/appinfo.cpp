/*
 * Builds the program's caption from version constants and paints its icons in code, so no image
 * files are loaded. Both icon functions hand a drawing lambda to PaintedIcon, which runs it once
 * for each pixel size and collects the results in one QIcon. QPixmap needs the application object,
 * so call them only once that exists.
 */
#include "appinfo.h"

#include <QPainter>
#include <QPixmap>
#include <initializer_list>

namespace {
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 3;
constexpr int kVersionRevision = 2;
}  // namespace

QString AppTitle() { return QStringLiteral("Pelorin"); }

// Minor number and revision are joined without a dot: 2, 3 and 2 give "2.32".
QString CaptionText() {
  return AppTitle() + u" Ver."_qs + QString::number(kVersionMajor) + u'.' + QString::number(kVersionMinor) +
         QString::number(kVersionRevision);
}

namespace {

// An icon drawn at each of `sizes` (square, in pixels) by `draw`, which
// works on a grid of 16 by 16 units of `unit` pixels each.
template <typename Draw>
QIcon PaintedIcon(std::initializer_list<int> sizes, Draw draw) {
  QIcon icon;
  for (const int size : sizes) {
    QPixmap pm(size, size);
    // A new pixmap's pixels are undefined until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A 24 pixel icon gets units of 1.5 pixels, so the drawing works in fractions.
    draw(p, size / 16.0);
    // The painter has to let go of the pixmap before the icon takes it.
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace

QIcon AppIcon() {
  return PaintedIcon({16, 24, 32, 48, 64}, [](QPainter& p, qreal u) {
    // The book.
    p.setPen(QPen(QColor(0x1f, 0x3d, 0x7a), u * 0.8));
    p.setBrush(QColor(0x3b, 0x6e, 0xc8));
    p.drawRoundedRect(QRectF(1 * u, 2 * u, 9 * u, 12 * u), u, u);
    p.setPen(QPen(Qt::white, u * 0.8));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(3 * u, (5 + 2.5 * i) * u), QPointF(8 * u, (5 + 2.5 * i) * u));
    // The handset.
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), u * 0.8));
    p.setBrush(QColor(0xe8, 0xe8, 0xe8));
    p.drawRoundedRect(QRectF(9 * u, 4 * u, 6 * u, 11 * u), 1.2 * u, 1.2 * u);
    p.setBrush(QColor(0x8c, 0xd0, 0xf0));
    p.drawRect(QRectF(10 * u, 5.5 * u, 4 * u, 4 * u));
  });
}

QIcon EditorIcon() {
  return PaintedIcon({16, 24, 32, 48}, [](QPainter& p, qreal u) {
    // A card ...
    p.setPen(QPen(QColor(0x1f, 0x3d, 0x7a), u * 0.8));
    p.setBrush(QColor(0xf4, 0xf4, 0xe8));
    p.drawRoundedRect(QRectF(1 * u, 3 * u, 11 * u, 10 * u), u, u);
    p.setPen(QPen(QColor(0x3b, 0x6e, 0xc8), u * 0.8));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(3 * u, (6 + 2.2 * i) * u), QPointF(9 * u, (6 + 2.2 * i) * u));
    // ... and a pen over it.
    p.setPen(QPen(QColor(0x40, 0x30, 0x20), u * 0.6));
    p.setBrush(QColor(0xe8, 0xa0, 0x30));
    const QPointF pen[] = {{15 * u, 3 * u}, {13 * u, 1 * u}, {6 * u, 8 * u}, {5 * u, 11 * u}, {8 * u, 10 * u}};
    p.drawPolygon(pen, 5);
  });
}
