#include "kana.h"

namespace {

// Half-width forms of the full-width katakana U+30A1 (ァ) to U+30F4 (ヴ),
// in code point order: the base character, and a sound mark to follow it
// (0 for none). A base of 0 means the character has no half-width form.
struct Narrow {
  char16_t base;
  char16_t mark;
};
constexpr char16_t V = u'\uFF9E';  // ﾞ
constexpr char16_t P = u'\uFF9F';  // ﾟ
constexpr Narrow kKatakana[] = {
    {u'ｧ', 0}, {u'ｱ', 0}, {u'ｨ', 0}, {u'ｲ', 0}, {u'ｩ', 0}, {u'ｳ', 0}, {u'ｪ', 0}, {u'ｴ', 0},  // ァ..エ
    {u'ｫ', 0}, {u'ｵ', 0}, {u'ｶ', 0}, {u'ｶ', V}, {u'ｷ', 0}, {u'ｷ', V}, {u'ｸ', 0}, {u'ｸ', V},  // ォ..グ
    {u'ｹ', 0}, {u'ｹ', V}, {u'ｺ', 0}, {u'ｺ', V}, {u'ｻ', 0}, {u'ｻ', V}, {u'ｼ', 0}, {u'ｼ', V},  // ケ..ジ
    {u'ｽ', 0}, {u'ｽ', V}, {u'ｾ', 0}, {u'ｾ', V}, {u'ｿ', 0}, {u'ｿ', V}, {u'ﾀ', 0}, {u'ﾀ', V},  // ス..ダ
    {u'ﾁ', 0}, {u'ﾁ', V}, {u'ｯ', 0}, {u'ﾂ', 0}, {u'ﾂ', V}, {u'ﾃ', 0}, {u'ﾃ', V}, {u'ﾄ', 0},  // チ..ト
    {u'ﾄ', V}, {u'ﾅ', 0}, {u'ﾆ', 0}, {u'ﾇ', 0}, {u'ﾈ', 0}, {u'ﾉ', 0}, {u'ﾊ', 0}, {u'ﾊ', V},  // ド..バ
    {u'ﾊ', P}, {u'ﾋ', 0}, {u'ﾋ', V}, {u'ﾋ', P}, {u'ﾌ', 0}, {u'ﾌ', V}, {u'ﾌ', P}, {u'ﾍ', 0},  // パ..ヘ
    {u'ﾍ', V}, {u'ﾍ', P}, {u'ﾎ', 0}, {u'ﾎ', V}, {u'ﾎ', P}, {u'ﾏ', 0}, {u'ﾐ', 0}, {u'ﾑ', 0},  // ベ..ム
    {u'ﾒ', 0}, {u'ﾓ', 0}, {u'ｬ', 0}, {u'ﾔ', 0}, {u'ｭ', 0}, {u'ﾕ', 0}, {u'ｮ', 0}, {u'ﾖ', 0},  // メ..ヨ
    {u'ﾗ', 0}, {u'ﾘ', 0}, {u'ﾙ', 0}, {u'ﾚ', 0}, {u'ﾛ', 0}, {0, 0},    {u'ﾜ', 0}, {0, 0},     // ラ..ヰ
    {0, 0},    {u'ｦ', 0}, {u'ﾝ', 0}, {u'ｳ', V},                                              // ヱ..ヴ
};
static_assert(std::size(kKatakana) == 0x30F4 - 0x30A1 + 1);

char16_t NarrowSign(char16_t c) {
  switch (c) {
    case u'\u3000': return u' ';
    case u'\u3001': return u'､';
    case u'\u3002': return u'｡';
    case u'\u300C': return u'｢';
    case u'\u300D': return u'｣';
    case u'\u30FB': return u'･';
    case u'\u30FC': return u'ｰ';
    case u'\u309B': case u'\u3099': return V;
    case u'\u309C': case u'\u309A': return P;
    // Forms that Japanese text uses for the ASCII signs.
    case u'\u2019': return u'\'';
    case u'\u201D': return u'"';
    case u'\u2212': return u'-';
    case u'\u301C': return u'~';
    case u'\uFFE5': return u'\\';
    default: return 0;
  }
}

}  // namespace

QString NarrowKatakana(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (QChar qc : text) {
    char16_t c = qc.unicode();
    if (c >= 0x3041 && c <= 0x3094) c = static_cast<char16_t>(c + 0x60);  // hiragana to katakana
    if (c >= 0x30A1 && c <= 0x30F4 && kKatakana[c - 0x30A1].base != 0) {
      out += QChar(kKatakana[c - 0x30A1].base);
      if (kKatakana[c - 0x30A1].mark) out += QChar(kKatakana[c - 0x30A1].mark);
    } else if (c >= 0xFF01 && c <= 0xFF5E) {
      out += QChar(static_cast<char16_t>(c - 0xFF01 + 0x21));
    } else if (const char16_t s = NarrowSign(c)) {
      out += QChar(s);
    } else {
      out += QChar(c);
    }
  }
  return out;
}

bool IsAllKana(QStringView text) {
  if (text.isEmpty()) return false;
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    const bool kana = (c >= 0x3041 && c <= 0x3096) || (c >= 0x3099 && c <= 0x309E) || (c >= 0x30A1 && c <= 0x30FE) ||
                      (c >= 0xFF65 && c <= 0xFF9F);
    if (!kana) return false;
  }
  return true;
}
