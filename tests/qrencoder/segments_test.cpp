// How character codes are split into segments and written as bits.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "qr_support.h"
#include "tessaloc_core.h"

namespace {

using tessaloc::Mode;
using qrtest::Codes;

// Writes the split as text, one mode letter and the number of codes for each segment, so
// "1234567A" at version 1 reads "N7 A1". A kanji counts as one code although it is two bytes in
// Shift JIS.
std::string Describe(const std::vector<int32_t>& codes, int32_t version) {
  // The extra slot keeps the array non-empty when codes is empty. Only the first n entries are
  // read back below.
  std::vector<tessaloc::Segment> segs(codes.size() + 1);
  int32_t n = 0;
  auto stream = std::make_unique<uint8_t[]>(tessaloc::kStreamCapacity);
  tessaloc::EncodeSegments(codes.data(), static_cast<int32_t>(codes.size()), version, stream.get(),
                           segs.data(), static_cast<int32_t>(segs.size()), &n);
  std::string out;
  for (int32_t i = 0; i < n; ++i) {
    if (!out.empty()) out += ' ';
    switch (segs[i].mode) {
      case Mode::Numeric: out += 'N'; break;
      case Mode::Alnum: out += 'A'; break;
      case Mode::Byte: out += 'B'; break;
      case Mode::Kanji: out += 'K'; break;
    }
    out += std::to_string(segs[i].length);
  }
  return out;
}

// The stream holds one bit per byte, 0 or 1, which is why adding '0' yields a readable digit. The
// returned count can pass kStreamCapacity, as OverlongStreamIsCountedNotStored shows, so pass only
// codes whose bits fit or the loop reads beyond the buffer.
std::string Bits(const std::vector<int32_t>& codes, int32_t version) {
  auto stream = std::make_unique<uint8_t[]>(tessaloc::kStreamCapacity);
  const int32_t n = tessaloc::EncodeSegments(codes.data(), static_cast<int32_t>(codes.size()),
                                             version, stream.get());
  std::string out;
  for (int32_t i = 0; i < n; ++i) out += static_cast<char>('0' + stream[i]);
  return out;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// `before`, then `n` times `s`, then `after`, built by appending: written as
// "A" + Repeat(...) + "B" it makes GCC's optimiser warn of overlapping copies
// that cannot happen.
std::string Surround(const char* before, const std::string& s, int n, const char* after = "") {
  std::string out = before;
  out += Repeat(s, n);
  out += after;
  return out;
}

struct SplitCase {
  const char* why;
  std::string text;
  int32_t version;
  const char* segments;
};

TEST(Segmentation, FollowsTheLookAheadRules) {
  // Many rows come in pairs, a run just long enough to split off and one a character shorter. The
  // limits weigh segment headers against denser packing: at version 1, "123456A" costs 4+9+39 = 52
  // bits as A7 but 34+19 = 53 as N6 A1, so it stays whole. Headers grow at versions 10 and 27, and
  // some limits rise with them.
  const SplitCase cases[] = {
      {"digits alone", "01234567", 1, "N8"},
      {"six digits then a letter stay alphanumeric", "123456A", 1, "A7"},
      {"seven digits then a letter split off", "1234567A", 1, "N7 A1"},
      {"eight digits needed from version 10", "1234567A", 10, "A8"},
      {"short digit run before the alphanumeric run takes the whole run",
       Surround("12A", "9", 14), 1, "A17"},
      {"three digits before lower case start a byte segment", "123a", 1, "B4"},
      {"four digits before lower case are numeric", "1234a", 1, "N4 B1"},
      {"six alphanumerics before lower case are their own segment", "ABCDEFa", 1, "A6 B1"},
      {"five alphanumerics before lower case are bytes", "ABCDEa", 1, "B6"},
      {"six digits inside bytes end the byte segment", "ab123456cd", 1, "B2 N6 B2"},
      {"five digits inside bytes do not", "ab12345cd", 1, "B9"},
      {"eight digits are needed inside bytes from version 10", "ab1234567cd", 10, "B11"},
      {"four trailing digits split off", "ab1234", 1, "B2 N4"},
      {"three trailing digits stay bytes", "ab123", 1, "B5"},
      {"five trailing digits needed from version 27", "ab1234", 27, "B6"},
      {"eleven alphanumerics inside bytes end the byte segment", Surround("ab", "X", 11, "cd"), 1,
       "B2 A11 B2"},
      {"ten do not", Surround("ab", "X", 10, "cd"), 1, "B14"},
      {"six trailing alphanumerics split off", "abXYZXYZ", 1, "B2 A6"},
      {"five trailing alphanumerics stay bytes", "abXYZXY", 1, "B7"},
      {"fourteen digits end an alphanumeric segment", Surround("A", "5", 14, "B"), 1, "A1 N14 A1"},
      {"thirteen digits do not", Surround("A", "5", 13, "B"), 1, "A15"},
      {"short digit tail at the end stays alphanumeric", "AB123456", 1, "A8"},
      {"long digit tail at the end is numeric", "AB1234567", 1, "A2 N7"},
      {"long digit tail before bytes is numeric", "AB1234567x", 1, "A2 N7 B1"},
      {"digits before an alphanumeric-only character stay in the run", "AB1234567C", 1, "A10"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Describe returns a std::string, so this compares the text and not two pointers.
    EXPECT_EQ(Describe(Codes(c.text), c.version), c.segments);
  }
}

TEST(Segmentation, KanjiAndKatakana) {
  // 8E52 and 9363 are the two kanji; C0, DB and B3 are single-byte katakana, which with the space
  // and two digits make six byte codes. The space also ends the \xB3 escape, which would otherwise
  // take the digits in as hex.
  const std::vector<int32_t> name = qrtest::CodesFromSjis("\x8E\x52\x93\x63\xC0\xDB\xB3 12");
  EXPECT_EQ(Describe(name, 1), "K2 B6");  // kanji, then katakana, space, digits as bytes
  const std::vector<int32_t> mixed =
      qrtest::CodesFromSjis("AB1234567\x88\x9F");  // digit tail before kanji
  EXPECT_EQ(Describe(mixed, 1), "A2 N7 K1");
  // Three digits before "a" are absorbed into the byte segment, but kanji mode cannot carry
  // digits, so here even a short run needs its own segment.
  EXPECT_EQ(Describe(qrtest::CodesFromSjis("123\x88\x9F"), 1), "N3 K1");
}

TEST(Segmentation, WritesTheStandardBits) {
  // Mode, count 8 in ten bits, then digits in threes: 012 and 345 take ten bits each, and the
  // leftover pair 67 takes seven.
  EXPECT_EQ(Bits(Codes("01234567"), 1),
            "0001" "0000001000" "0000001100" "0101011001" "1000011");
  // Characters go in pairs as 45 * first + second in eleven bits: "AC" is 10 * 45 + 12 = 462 and
  // "-4" is 41 * 45 + 4 = 1849. The odd "2" takes six bits.
  EXPECT_EQ(Bits(Codes("AC-42"), 1), "0010" "000000101" "00111001110" "11100111001" "000010");
  EXPECT_EQ(Bits(Codes("a"), 1), "0100" "00000001" "01100001");

  struct Kanji {
    int32_t code;
    const char* value;
  };
  // Codes are 16-bit Shift JIS values read as signed, so 0x8140 is 33088 - 65536 = -32448. The
  // value subtracts 0x8140, or 0xC140 from 0xE040 on, then takes high byte * 0xC0 + low byte. For
  // 0x9FFC the difference is 0x1EBC, and 0x1E * 0xC0 + 0xBC = 0x173C. The four codes are the ends
  // of both ranges.
  const Kanji kanji[] = {{-32448, "0000000000000"},   // 0x8140
                         {-24580, "1011100111100"},   // 0x9FFC -> 0x173C
                         {-8128, "1011101000000"},    // 0xE040 -> 0x1740
                         {-5185, "1111111111111"}};   // 0xEBBF -> 0x1FFF
  for (const Kanji& k : kanji) {
    SCOPED_TRACE(k.code);
    // The braces make a vector holding this one code, not a vector of that size.
    EXPECT_EQ(Bits({k.code}, 1), std::string("1000" "00000001") + k.value);
  }
}

TEST(Segmentation, CountIndicatorWidthsFollowTheVersion) {
  // Each sum is mode bits, count field and data. The versions sit on both sides of the two
  // changes, 9 to 10 and 26 to 27, so an off-by-one in either range shows.
  EXPECT_EQ(Bits(Codes("a"), 9).size(), 4u + 8 + 8);
  EXPECT_EQ(Bits(Codes("a"), 10).size(), 4u + 16 + 8);
  EXPECT_EQ(Bits({-32448}, 26).size(), 4u + 10 + 13);
  EXPECT_EQ(Bits({-32448}, 27).size(), 4u + 12 + 13);
  EXPECT_EQ(Bits(Codes("1"), 27).size(), 4u + 14 + 4);
  EXPECT_EQ(Bits(Codes("A"), 27).size(), 4u + 13 + 6);
}

TEST(Segmentation, ReadsOnlyTheGivenCodes) {
  // The character after the last one would change the split if it were read.
  std::vector<int32_t> codes = Codes("ab1234X");
  EXPECT_EQ(Describe(std::vector<int32_t>(codes.begin(), codes.begin() + 6), 1), "B2 N4");
  auto stream = std::make_unique<uint8_t[]>(tessaloc::kStreamCapacity);
  // The pointer is valid here, so the zero result comes from the count alone; a negative count is
  // treated like an empty input.
  EXPECT_EQ(tessaloc::EncodeSegments(codes.data(), 0, 1, stream.get()), 0);
  EXPECT_EQ(tessaloc::EncodeSegments(codes.data(), -5, 1, stream.get()), 0);
}

TEST(Segmentation, CharacterClasses) {
  EXPECT_TRUE(tessaloc::IsKanjiChar(-32448));   // 0x8140
  EXPECT_TRUE(tessaloc::IsKanjiChar(-24580));   // 0x9FFC
  EXPECT_TRUE(tessaloc::IsKanjiChar(-8128));    // 0xE040
  EXPECT_TRUE(tessaloc::IsKanjiChar(-5185));    // 0xEBBF
  EXPECT_FALSE(tessaloc::IsKanjiChar(-32449));  // 0x813F
  EXPECT_FALSE(tessaloc::IsKanjiChar(-5184));   // 0xEBC0
  EXPECT_FALSE(tessaloc::IsKanjiChar(-24579));  // 0x9FFD
  // Callers must pass the sign-extended form; the same 16 bits as a positive number are not kanji.
  EXPECT_FALSE(tessaloc::IsKanjiChar(33088));   // 0x8140 without its sign
  EXPECT_FALSE(tessaloc::IsKanjiChar(-1536));   // 0xFA00, the extension area
  // A second byte below 0x40 is no character: kanji mode would carry another.
  EXPECT_FALSE(tessaloc::IsKanjiChar(static_cast<int16_t>(0x8A30)));
  EXPECT_TRUE(tessaloc::IsKanjiChar(static_cast<int16_t>(0x8A40)));

  // These values and the ones in the next loop meet at the same borders: 0x7F is carried and 0x80
  // not, 0x9F not and 0xA0 carried, 0xDF carried and 0xE0 not.
  for (int32_t c : {0x80, 0x9F, 0xE0, 0xFF, 0x100, -1, 0x7FFFFFFF})
    EXPECT_FALSE(tessaloc::HasMode(c)) << c;
  for (int32_t c : {0x00, 0x7F, 0xA0, 0xDF}) EXPECT_TRUE(tessaloc::IsByteOnlyChar(c)) << c;

  std::vector<int32_t> values;
  // The range reaches below the smallest signed 16-bit value and above 0xFF, so a stray
  // alphanumeric among kanji codes or high bytes would be caught.
  for (int32_t c = -40000; c < 300; ++c) {
    if (tessaloc::IsAlnumChar(c)) values.push_back(tessaloc::AlnumValue(c));
    else EXPECT_EQ(tessaloc::AlnumValue(c), -1) << c;
  }
  std::sort(values.begin(), values.end());
  // Exactly 45 sorted values equal to 0 to 44 mean that no value is missing or used twice. The
  // assertion stops the test before the loop could index past a shorter list.
  ASSERT_EQ(values.size(), 45u);
  for (int32_t i = 0; i < 45; ++i) EXPECT_EQ(values[i], i);
  EXPECT_EQ(tessaloc::AlnumValue('0'), 0);
  EXPECT_EQ(tessaloc::AlnumValue('A'), 10);
  EXPECT_EQ(tessaloc::AlnumValue('Z'), 35);
  EXPECT_EQ(tessaloc::AlnumValue(' '), 36);
  EXPECT_EQ(tessaloc::AlnumValue(':'), 44);
}

TEST(Segmentation, NoClassCharacterNeitherLoopsNorWrites) {
  // Passed over by the split (QRmodel2 refuses such input).
  EXPECT_EQ(Describe({'a', 'b', 0x80, 'c', 'd'}, 1), "B2 B2");
  EXPECT_EQ(Describe({0x80}, 1), "");
  EXPECT_EQ(Describe({'1', '2', 0x12345, 'A'}, 1), "N2 A1");
}

TEST(Segmentation, OverlongStreamIsCountedNotStored) {
  std::vector<int32_t> kanji(tessaloc::kMaxCount, -32448);
  // One extra element after the stream's capacity stays as it was.
  std::vector<uint8_t> stream(tessaloc::kStreamCapacity + 1, 0x55);
  const int32_t bits = tessaloc::EncodeSegments(kanji.data(), tessaloc::kMaxCount, 1, stream.data());
  // The result is the full length, mode, count field and 13 bits per kanji, whether or not all of
  // it was stored.
  EXPECT_EQ(bits, 4 + 8 + 13 * tessaloc::kMaxCount);
  EXPECT_EQ(stream[tessaloc::kStreamCapacity], 0x55);

  std::vector<uint8_t> edge(tessaloc::kStreamCapacity + 2, 0x55);
  // Two places are left for four one bits: two are stored, two are only counted, and pos still
  // advances by four. The filler 0x55 is neither 0 nor 1, so a write past the capacity would show.
  int32_t pos = tessaloc::kStreamCapacity - 2;
  tessaloc::AppendBits(0xF, edge.data(), &pos, 4);
  EXPECT_EQ(pos, tessaloc::kStreamCapacity + 2);
  EXPECT_EQ(edge[tessaloc::kStreamCapacity - 2], 1);
  EXPECT_EQ(edge[tessaloc::kStreamCapacity - 1], 1);
  EXPECT_EQ(edge[tessaloc::kStreamCapacity], 0x55);
  EXPECT_EQ(edge[tessaloc::kStreamCapacity + 1], 0x55);
}

TEST(Segmentation, ThresholdsByVersionRange) {
  struct Row {
    int32_t rule, v1, v10, v27;
  };
  // Columns are the rule and its thresholds for versions 1 to 9, 10 to 26 and 27 to 40; the loop
  // tries both ends of each range. Rule 99 stands for a number without its own row and gets the
  // same values as 13.
  const Row rows[] = {{1, 6, 7, 8},     {2, 4, 4, 5},     {3, 7, 8, 9},     {11, 6, 8, 9},
                      {12, 11, 15, 16}, {13, 13, 15, 17}, {99, 13, 15, 17}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.rule);
    EXPECT_EQ(tessaloc::ModeSwitchThreshold(r.rule, 1), r.v1);
    EXPECT_EQ(tessaloc::ModeSwitchThreshold(r.rule, 9), r.v1);
    EXPECT_EQ(tessaloc::ModeSwitchThreshold(r.rule, 10), r.v10);
    EXPECT_EQ(tessaloc::ModeSwitchThreshold(r.rule, 26), r.v10);
    EXPECT_EQ(tessaloc::ModeSwitchThreshold(r.rule, 27), r.v27);
    EXPECT_EQ(tessaloc::ModeSwitchThreshold(r.rule, 40), r.v27);
  }
}

}  // namespace
