/*
 * Checks conversion between code page 932 bytes and UTF-16 in both directions, together with the
 * substitution count that each call reports through a pointer. Fixed pairs must come back byte for
 * byte with a count of zero. Separate tables cover input without a counterpart: bad bytes turn
 * into U+30FB, characters without a code into a question mark. A last sweep over the double-byte
 * range asks only that the character survives, not the exact code.
 */
#include <gtest/gtest.h>

#include "codepage.h"

namespace {

struct Case {
  const char* name;
  std::string bytes;
  std::u16string text;
};

// Pairs that must convert both ways, byte for byte.
const Case kRoundTrip[] = {
    {"ascii", "ABC xyz 012", u"ABC xyz 012"},
    {"backslash stays a backslash", "\x5C", u"\\"},
    {"tilde", "~", u"~"},
    {"wave dash is the full-width tilde", "\x81\x60", u"\uFF5E"},
    {"full-width backslash", "\x81\x5F", u"\uFF3C"},
    {"half-width katakana", "\xB1\xB2\xDE", u"\uFF71\uFF72\uFF9E"},
    {"kanji", "\x88\x9F\x93\xFA\x96\x7B", u"\u4E9C\u65E5\u672C"},
    {"hiragana", "\x82\xA0\x82\xA2", u"\u3042\u3044"},
    {"NEC row 13 circled one", "\x87\x40", u"\u2460"},
    {"NEC row 13 roman numeral one", "\x87\x54", u"\u2160"},
    {"NEC row 13 milli", "\x87\x5F", u"\u3349"},
    {"NEC row 13 numero", "\x87\x82", u"\u2116"},
    {"ideographic space", "\x81\x40", u"\u3000"},
    {"line break", "\r\n", u"\r\n"},
    {"empty", "", u""},
};

TEST(CodePage932, ConvertsBothWays) {
  for (const Case& c : kRoundTrip) {
    SCOPED_TRACE(c.name);
    // Starts at a value that no case expects, so Decode has to write the zero itself.
    std::size_t subs = 99;
    EXPECT_EQ(cp932::Decode(c.bytes, &subs), c.text);
    EXPECT_EQ(subs, 0u);
    EXPECT_EQ(cp932::Encode(c.text, &subs), c.bytes);
    EXPECT_EQ(subs, 0u);
  }
}

TEST(CodePage932, UndecodableBytesBecomeKatakanaMiddleDot) {
  // Literals are split where a hexadecimal escape would swallow the next letter: "\x82" "A" is the
  // two bytes 0x82 and 0x41. Since 0x41 can be a trail byte, that pair is used up as one
  // unassigned code and gives one dot. In "\x82 A" the space cannot follow a lead byte, so only
  // 0x82 is replaced and the space and the letter stay.
  const struct {
    const char* name;
    std::string bytes;
    std::u16string text;
    std::size_t subs;
  } cases[] = {
      {"lone lead byte at the end", "A\x82", u"A\u30FB", 1},
      {"lead byte before a byte that cannot follow it", "\x82 A", u"\u30FB A", 1},
      {"lead byte with an unassigned trail", "\x82" "A", u"\u30FB", 1},
      {"unassigned double-byte code is one character", "\x85\x40" "B", u"\u30FB" "B", 1},
      {"0x80 alone", "\x80" "C", u"\u30FB" "C", 1},
      {"0xFD to 0xFF", "\xFD\xFE\xFF", u"\u30FB\u30FB\u30FB", 3},
      {"text goes on after a bad byte", "\x80\x82\xA0", u"\u30FB\u3042", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t subs = 0;
    EXPECT_EQ(cp932::Decode(c.bytes, &subs), c.text);
    EXPECT_EQ(subs, c.subs);
  }
}

TEST(CodePage932, UnmappableCharactersBecomeQuestionMarks) {
  // Substitutions count characters, not UTF-16 units: the pair D83D DE00 gives one question mark
  // and a count of 1, and so does a surrogate without its partner.
  const struct {
    const char* name;
    std::u16string text;
    std::string bytes;
    std::size_t subs;
  } cases[] = {
      {"hangul", u"a\uAC00b", "a?b", 1},
      {"emoji as a surrogate pair is one character", u"x\U0001F600y", "x?y", 1},
      {"lone high surrogate", u"\xD800z", "?z", 1},
      {"lone low surrogate at the end", u"z\xDC00", "z?", 1},
      {"euro sign", u"\u20AC", "?", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t subs = 0;
    EXPECT_EQ(cp932::Encode(c.text, &subs), c.bytes);
    EXPECT_EQ(subs, c.subs);
  }
}

TEST(CodePage932, EveryDecodableDoubleByteCodeRoundTripsOrIsKnownMany) {
  // Code page 932 maps some characters from two codes (NEC and IBM
  // duplicates); encoding picks one of them. Everything decodable must encode
  // to a code that decodes to the same character.
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    // The range also spans single-byte codes such as the half-width katakana at 0xB1, which start
    // no pair.
    if (!cp932::IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (!cp932::IsTrailByte(static_cast<unsigned char>(trail))) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      std::size_t subs = 0;
      const std::u16string text = cp932::Decode(bytes, &subs);
      ASSERT_EQ(text.size(), 1u) << std::hex << lead << trail;
      // Unassigned pairs still had to give exactly one character above; there is nothing to encode
      // back.
      if (subs != 0) continue;
      const std::string back = cp932::Encode(text, &subs);
      EXPECT_EQ(subs, 0u);
      // Compares characters, not bytes, because duplicates collapse: 0xEE 0xE0 and 0xFB 0xFC both
      // decode to 髙, and encoding gives just one of them.
      EXPECT_EQ(cp932::Decode(back), text) << std::hex << lead << trail;
    }
  }
}

}  // namespace
