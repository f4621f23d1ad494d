#include "frmabout.h"

#include <QFontInfo>

#include "appinfo.h"
#include "buttonkeys.h"
#include "twips.h"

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
