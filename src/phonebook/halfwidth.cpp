#include "halfwidth.h"

#include <array>

namespace {

constexpr char16_t kVoiced = u'\uFF9E';      // ﾞ
constexpr char16_t kSemiVoiced = u'\uFF9F';  // ﾟ

// One full-width katakana: its half-width letter and the mark that follows it
// (0 for none). A letter of 0 means the character has no half-width form.
struct Narrow {
  char16_t letter;
  char16_t mark;
};

// U+30A1 (ァ) to U+30FC (ー), in code order.
constexpr std::array<Narrow, 0x30FC - 0x30A1 + 1> kKatakana{{
    {u'ｧ', 0}, {u'ｱ', 0}, {u'ｨ', 0}, {u'ｲ', 0}, {u'ｩ', 0}, {u'ｳ', 0}, {u'ｪ', 0}, {u'ｴ', 0},  // ァ..エ
    {u'ｫ', 0}, {u'ｵ', 0},                                                                 // ォ オ
    {u'ｶ', 0}, {u'ｶ', kVoiced}, {u'ｷ', 0}, {u'ｷ', kVoiced}, {u'ｸ', 0}, {u'ｸ', kVoiced},   // カ..グ
    {u'ｹ', 0}, {u'ｹ', kVoiced}, {u'ｺ', 0}, {u'ｺ', kVoiced},                               // ケ..ゴ
    {u'ｻ', 0}, {u'ｻ', kVoiced}, {u'ｼ', 0}, {u'ｼ', kVoiced}, {u'ｽ', 0}, {u'ｽ', kVoiced},   // サ..ズ
    {u'ｾ', 0}, {u'ｾ', kVoiced}, {u'ｿ', 0}, {u'ｿ', kVoiced},                               // セ..ゾ
    {u'ﾀ', 0}, {u'ﾀ', kVoiced}, {u'ﾁ', 0}, {u'ﾁ', kVoiced}, {u'ｯ', 0}, {u'ﾂ', 0},         // タ..ツ
    {u'ﾂ', kVoiced}, {u'ﾃ', 0}, {u'ﾃ', kVoiced}, {u'ﾄ', 0}, {u'ﾄ', kVoiced},              // ヅ..ド
    {u'ﾅ', 0}, {u'ﾆ', 0}, {u'ﾇ', 0}, {u'ﾈ', 0}, {u'ﾉ', 0},                                // ナ..ノ
    {u'ﾊ', 0}, {u'ﾊ', kVoiced}, {u'ﾊ', kSemiVoiced},                                      // ハ バ パ
    {u'ﾋ', 0}, {u'ﾋ', kVoiced}, {u'ﾋ', kSemiVoiced},                                      // ヒ ビ ピ
    {u'ﾌ', 0}, {u'ﾌ', kVoiced}, {u'ﾌ', kSemiVoiced},                                      // フ ブ プ
    {u'ﾍ', 0}, {u'ﾍ', kVoiced}, {u'ﾍ', kSemiVoiced},                                      // ヘ ベ ペ
    {u'ﾎ', 0}, {u'ﾎ', kVoiced}, {u'ﾎ', kSemiVoiced},                                      // ホ ボ ポ
    {u'ﾏ', 0}, {u'ﾐ', 0}, {u'ﾑ', 0}, {u'ﾒ', 0}, {u'ﾓ', 0},                                // マ..モ
    {u'ｬ', 0}, {u'ﾔ', 0}, {u'ｭ', 0}, {u'ﾕ', 0}, {u'ｮ', 0}, {u'ﾖ', 0},                    // ャ..ヨ
    {u'ﾗ', 0}, {u'ﾘ', 0}, {u'ﾙ', 0}, {u'ﾚ', 0}, {u'ﾛ', 0},                                // ラ..ロ
    {0, 0}, {u'ﾜ', 0}, {0, 0}, {0, 0}, {u'ｦ', 0}, {u'ﾝ', 0},                              // ヮ ワ ヰ ヱ ヲ ン
    {u'ｳ', kVoiced}, {0, 0}, {0, 0},                                                      // ヴ ヵ ヶ
    {u'ﾜ', kVoiced}, {0, 0}, {0, 0}, {u'ｦ', kVoiced},                                     // ヷ ヸ ヹ ヺ
    {u'･', 0}, {u'ｰ', 0},                                                                 // ・ ー
}};

// The CJK punctuation that has a half-width katakana form.
char16_t NarrowPunctuation(char16_t c) {
  switch (c) {
    case u'\u3001': return u'､';
    case u'\u3002': return u'｡';
    case u'\u300C': return u'｢';
    case u'\u300D': return u'｣';
    case u'\u309B': return kVoiced;      // ゛
    case u'\u309C': return kSemiVoiced;  // ゜
    default: return 0;
  }
}

}  // namespace

QString ToHalfWidth(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (const QChar qc : text) {
    const char16_t c = qc.unicode();
    if (c >= 0xFF01 && c <= 0xFF5E) {
      out += QChar(static_cast<char16_t>(c - 0xFEE0));
    } else if (c == 0x3000) {
      out += u' ';
    } else if (c >= 0x30A1 && c <= 0x30FC && kKatakana[c - 0x30A1].letter != 0) {
      const Narrow& n = kKatakana[c - 0x30A1];
      out += QChar(n.letter);
      if (n.mark != 0) out += QChar(n.mark);
    } else if (const char16_t p = NarrowPunctuation(c); p != 0) {
      out += QChar(p);
    } else {
      out += qc;
    }
  }
  return out;
}
