// The faces that stand in for the platform's fonts, and captions kept clear
// of controls laid over the end of their places.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "fonts.h"

namespace {

TEST(FontsTest, ThePlatformFacesDrawWithTheFacesOfTheSameMetrics) {
  struct Case {
    QString face;
    double points;
    bool bold;
    QString family;
    int pixels;
  };
  const Case cases[] = {
      {u"ＭＳ Ｐゴシック"_qs, 9, false, u"IPAPGothic"_qs, 12},
      {u"ＭＳ Ｐゴシック"_qs, 9, true, u"IPAPGothic"_qs, 12},
      {u"MS UI Gothic"_qs, 8.25, false, u"IPAPGothic"_qs, 11},
      {u"ＭＳ ゴシック"_qs, 9, false, u"IPAGothic"_qs, 12},
  };
  for (const Case& c : cases) {
    const QFont f = StandInFont(c.face, c.points, c.bold);
    const QFontInfo info(f);
    EXPECT_EQ(info.family(), c.family) << c.face.toStdString() << ": run scripts/install-deps";
    EXPECT_EQ(info.pixelSize(), c.pixels) << c.face.toStdString();
    EXPECT_EQ(f.bold(), c.bold);
    // The windows were laid out for lines of 12 pixels at 9 points.
    EXPECT_LE(QFontMetrics(f).height(), c.pixels + 1) << c.face.toStdString();
  }
  // A font named after a platform face anywhere in the program, and the
  // program's default font, draw with the stand-in too.
  QFont named(u"MS UI Gothic"_qs);
  named.setPointSizeF(9);
  EXPECT_EQ(QFontInfo(named).family(), u"IPAPGothic");
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), u"IPAPGothic");
  EXPECT_EQ(QFontInfo(QApplication::font()).pixelSize(), 12);
}

TEST(FontsTest, ACaptionRunningUnderALaterControlIsSetTighterAndNothingMoves) {
  QWidget form;
  form.setFont(StandInFont(u"ＭＳ Ｐゴシック"_qs, 9));
  const QString text = u"呼出時間(01～99)"_qs;
  const int natural = qCeil(QFontMetricsF(form.font()).horizontalAdvance(text));
  const auto label = [&](const QString& name, int y, Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(text, &form);
    l->setObjectName(name);
    l->setAlignment(align | Qt::AlignTop);
    l->setGeometry(10, y, natural + 2, 19);
    return l;
  };
  const auto box = [&](int x, int y) {
    auto* b = new QLineEdit(&form);
    b->setGeometry(x, y, 30, 20);
    return b;
  };
  box(10 + natural - 2, 0);  // laid before the label: the label is drawn over it
  QLabel* under = label(u"under"_qs, 0);
  QLabel* over = label(u"over"_qs, 30);
  box(10 + natural - 3, 28);  // over the last three pixels of the label's text
  QLabel* far = label(u"far"_qs, 60);
  box(10 + natural / 2, 60);  // over half of it
  QLabel* right = label(u"right"_qs, 90, Qt::AlignRight);
  box(10 + natural - 3, 90);
  QLabel* clear = label(u"clear"_qs, 120);
  box(10 + natural + 2, 120);  // beside it
  const QFont plain = over->font();

  KeepCaptionsClear(form);

  EXPECT_EQ(under->font(), plain);
  EXPECT_EQ(right->font(), plain);
  EXPECT_EQ(clear->font(), plain);
  EXPECT_LE(QFontMetricsF(over->font()).horizontalAdvance(text) + 1, natural - 3);
  EXPECT_GE(QFontMetricsF(over->font()).horizontalAdvance(text), natural * 0.9);
  EXPECT_EQ(far->font().letterSpacing(), 90) << "no tighter than 90 %";
  EXPECT_EQ(over->geometry(), QRect(10, 30, natural + 2, 19));
}

}  // namespace
