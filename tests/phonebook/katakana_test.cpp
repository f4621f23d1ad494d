// Readings to half-width katakana.
#include <gtest/gtest.h>

#include "katakana.h"

namespace {

TEST(KatakanaTest, HiraganaAndFullWidthKatakanaBecomeHalfWidthKatakana) {
  // A voiced kana becomes two characters, が turning into ｶﾞ, so the result can be longer than the
  // reading. Kanji pass through unchanged, and so does katakana that is already half-width.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"やまだ　たろう", u"ﾔﾏﾀﾞ ﾀﾛｳ"},
      {u"がぎぐげごぱぴぷぺぽゔ", u"ｶﾞｷﾞｸﾞｹﾞｺﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ"},
      {u"ぁっゃゅょをん", u"ｧｯｬｭｮｦﾝ"},
      {u"コーヒー・「ミルク」、。", u"ｺｰﾋｰ･｢ﾐﾙｸ｣､｡"},
      {u"ＡＢＣ１２３！＠（）", u"ABC123!@()"},
      {u"ﾊﾝｶｸはそのまま", u"ﾊﾝｶｸﾊｿﾉﾏﾏ"},
      {u"山田ヵヶゎヰ", u"山田ヵヶヮヰ"},  // no half-width form: katakana, full width
      {u"", u""},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(ToNarrowKatakana(in), QString::fromUtf16(out)) << QString::fromUtf16(in).toStdString();
  }
}

}  // namespace
