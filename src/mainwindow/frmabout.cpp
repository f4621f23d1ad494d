#include "frmabout.h"

#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>

#include "buttonkeys.h"
#include "frmmain.h"
#include "twips.h"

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

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
  setObjectName(u"frmAbout"_qs);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(TwipsToPixels(4500), TwipsToPixels(1800));
  setWindowTitle(AppTitle() + u"のﾊﾞｰｼﾞｮﾝ情報"_qs);

  Picture1 = new QLabel(this);
  Picture1->setObjectName(u"Picture1"_qs);
  Picture1->setPixmap(AppIcon().pixmap(48, 48));
  Picture1->setGeometry(TwipsToPixels(240), TwipsToPixels(240), 48, 48);

  QFont big = font();
  big.setPixelSize(qRound(QFontInfo(big).pixelSize() * 1.6));
  big.setBold(true);
  Label1 = new QLabel(AppTitle(), this);
  Label1->setObjectName(u"Label1"_qs);
  Label1->setFont(big);
  Label1->setGeometry(TwipsToPixels(1320), TwipsToPixels(240), TwipsToPixels(2900), TwipsToPixels(500));

  Label3 = new QLabel(CaptionText().mid(AppTitle().size() + 1), this);
  Label3->setObjectName(u"Label3"_qs);
  Label3->setGeometry(TwipsToPixels(1320), TwipsToPixels(900), TwipsToPixels(2900), TwipsToPixels(300));

  // Keys. Default button: none. Cancel button: none, so Esc does nothing.
  // Close box: closes the box, which has no buttons and no other way out.
  SetFormKeys(*this, {});
}
