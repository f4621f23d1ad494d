// The faces that stand in for the platform's fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>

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

}  // namespace
