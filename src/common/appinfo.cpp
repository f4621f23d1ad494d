#include "appinfo.h"

#include <QPainter>
#include <QPixmap>

namespace {
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 3;
constexpr int kVersionRevision = 2;
}  // namespace

QString AppTitle() { return QStringLiteral("Pelorin"); }

QString CaptionText() {
  return AppTitle() + u" Ver."_qs + QString::number(kVersionMajor) + u'.' + QString::number(kVersionMinor) +
         QString::number(kVersionRevision);
}

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = size / 16.0;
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
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}
