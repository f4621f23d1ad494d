#include <gtest/gtest.h>

#include <QString>

#include "codepage_qt.h"
#include "halfwidth.h"

namespace {

std::string Hex(const QString& s) {
  std::string out;
  for (QChar c : s) out += QString::asprintf("U+%04X ", c.unicode()).toStdString();
  return out;
}

TEST(HalfWidthTest, ConvertsTheClassesThatHaveAHalfWidthForm) {
  const struct {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"", u""},
      {u"ＡＢＣ　１２３", u"ABC 123"},
      {u"ａｚＡＺ０９", u"azAZ09"},
      {u"！＂＃＄％＆＇（）＊＋，－．／：；＜＝＞？＠［＼］＾＿｀｛｜｝～", u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
      {u"ガイド", u"ｶﾞｲﾄﾞ"},
      {u"パピプペポ", u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
      {u"ヴァイオリン", u"ｳﾞｧｲｵﾘﾝ"},
      {u"ッャュョァ", u"ｯｬｭｮｧ"},
      {u"ヲン", u"ｦﾝ"},
      {u"「コーヒー」、。・", u"｢ｺｰﾋｰ｣､｡･"},
      {u"゛゜", u"ﾞﾟ"},
      // Nothing without a half-width form changes.
      {u"ひらがな漢字", u"ひらがな漢字"},
      {u"ヮヰヱヵヶ", u"ヮヰヱヵヶ"},
      {u"￥￠￡‘’“”", u"￥￠￡‘’“”"},
      {u"already ｶﾅ 123", u"already ｶﾅ 123"},
      {u"改行\r\nも", u"改行\r\nも"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToHalfWidth(QString::fromUtf16(c.in)), QString::fromUtf16(c.out)) << Hex(QString::fromUtf16(c.in));
  }
}

// Unicode's own compatibility mappings say which half-width form stands for
// which full-width character: NFKC folds both to the same text. So whatever the
// conversion does to a character, the result must fold to what the character
// folds to, and every half-width katakana and ASCII character must be reached.
TEST(HalfWidthTest, AgreesWithUnicodeCompatibilityMappings) {
  QString reached;
  for (char16_t c = 0x3000; c <= 0x30FF; ++c) {
    // The spacing voicing marks fold to a blank and the combining mark, their
    // half-width forms to the combining mark alone; the table test covers them.
    if (c == 0x309B || c == 0x309C) continue;
    const QString in(QChar{c});
    const QString out = ToHalfWidth(in);
    EXPECT_EQ(out.normalized(QString::NormalizationForm_KC), in.normalized(QString::NormalizationForm_KC))
        << Hex(in) << "-> " << Hex(out);
    reached += out;
  }
  for (char16_t c = 0xFF01; c <= 0xFF5E; ++c) {
    const QString in(QChar{c});
    const QString out = ToHalfWidth(in);
    EXPECT_EQ(out, in.normalized(QString::NormalizationForm_KC)) << Hex(in);
    reached += out;
  }
  // The half-width katakana block: U+FF61 to U+FF9F (U+FF70 is the prolonged sound mark).
  for (char16_t h = 0xFF61; h <= 0xFF9F; ++h) {
    EXPECT_TRUE(reached.contains(QChar{h})) << Hex(QString(QChar{h})) << "is never produced";
  }
}

// The handset files are Shift_JIS: a text that could be written before the
// conversion can still be written after it.
TEST(HalfWidthTest, KeepsShiftJisTextWritable) {
  QString all;
  for (char16_t c = 0x3000; c <= 0x30FF; ++c) all += QChar{c};
  for (char16_t c = 0xFF01; c <= 0xFF9F; ++c) all += QChar{c};
  for (char16_t c : {u'\uFFE0', u'\uFFE1', u'\uFFE2', u'\uFFE3', u'\uFFE5', u'\u2018', u'\u2019', u'\u201C',
                     u'\u201D'}) {
    all += QChar{c};
  }
  for (QChar c : all) {
    const QString in(c);
    if (cp932::ToQString(cp932::FromQString(in)) != in) continue;
    const QString out = ToHalfWidth(in);
    EXPECT_EQ(cp932::ToQString(cp932::FromQString(out)), out) << Hex(in);
  }
}

}  // namespace
