// The QR text of an entry, the emoji escapes, the character codes, the
// proposed picture name and the 1-bit BMP bytes, without a window.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <set>

#include "qrtext.h"
#include "recording_ui.h"

namespace {

// ESC is 27 and SI is 15 in decimal, the first and last of the five codes one escape turns into.
constexpr char16_t ESC = 0x1B;
constexpr char16_t SI = 0x0F;

// Slots that are not listed keep what a default EntryData holds, and the cases below count on that
// being empty. A slot listed twice would keep its last value.
EntryData Entry(std::initializer_list<std::pair<int, QString>> values) {
  EntryData e;
  for (const auto& [slot, value] : values) e(slot, PartValue) = value;
  return e;
}

// Drops the list of replaced characters; a test that cares about replacements calls
// QrCharacterCodes itself.
std::vector<int32_t> Codes(const QString& text) { return QrCharacterCodes(text).codes; }

// ESC "$", the page letter, the page character, SI.
QString Escape(char16_t page, char16_t n) {
  QString s;
  s += QChar(ESC);
  s += u'$';
  s += QChar(page);
  s += QChar(n);
  s += QChar(SI);
  return s;
}

}  // namespace

// MEMORY, NAME1 and NAME2 appear even when their values are empty. A MAIL or TEL line depends on
// its own slot and keeps its number, so a lone third phone stays TEL3 and does not move up to
// TEL1. The memory number 123 in the last case leaves no trace in the text, while spaces and a CR
// inside a value pass unchanged.
TEST(QrContactText, FixedLinesAlwaysAndOptionalLinesByTheirOwnSlot) {
  struct Case {
    const char* what;
    EntryData entry;
    QString text;
  } cases[] = {
      {"name and reading only", Entry({{SlotName, u"A"_qs}, {SlotKana, u"B"_qs}}),
       u"MEMORY:\rNAME1:A\rNAME2:B\r"_qs},
      {"nothing at all", Entry({}), u"MEMORY:\rNAME1:\rNAME2:\r"_qs},
      {"only the third phone", Entry({{SlotTel3, u"0312345678"_qs}}), u"MEMORY:\rNAME1:\rNAME2:\rTEL3:0312345678\r"_qs},
      {"second mail without the first", Entry({{SlotMail2, u"b@x.jp"_qs}, {SlotTel1, u"090"_qs}}),
       u"MEMORY:\rNAME1:\rNAME2:\rMAIL2:b@x.jp\rTEL1:090\r"_qs},
      {"every line, mails before phones, values as stored",
       Entry({{SlotPersonal, u" 誕生日 "_qs},
              {SlotName, u"山田\r太郎"_qs},
              {SlotKana, u"ﾔﾏﾀﾞ"_qs},
              {SlotMail1, u"a"_qs},
              {SlotMail2, u"b"_qs},
              {SlotMail3, u"c"_qs},
              {SlotTel1, u"1"_qs},
              {SlotTel2, u"2"_qs},
              {SlotTel3, u"3"_qs},
              {SlotMemoryNo, u"123"_qs}}),
       u"MEMORY: 誕生日 \rNAME1:山田\r太郎\rNAME2:ﾔﾏﾀﾞ\rMAIL1:a\rMAIL2:b\rMAIL3:c\rTEL1:1\rTEL2:2\rTEL3:3\r"_qs},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QrContactText(c.entry), c.text) << c.what;
  }
  // The smallest text: 24 characters and 24 codes.
  const QString small = QrContactText(Entry({{SlotName, u"A"_qs}, {SlotKana, u"B"_qs}}));
  // "MEMORY:\r", "NAME1:A\r" and "NAME2:B\r" are 8 characters each, and being ASCII each character
  // gives one code. Lines end in CR alone.
  EXPECT_EQ(small.size(), 24);
  EXPECT_EQ(Codes(small).size(), 24u);
  EXPECT_FALSE(small.contains(u'\n'));
}

// The pages lie back to back, so each `first` is the sum of the counts before it: 3 x 90 + 2 x 77
// + 62 = 486. A row added to one page shifts the start of every later page.
TEST(EmojiEscapeTable, SixPagesOf486CodesInOrder) {
  const auto& table = EmojiEscapeTable();
  ASSERT_EQ(table.size(), 486u);
  struct Page {
    char letter;
    std::size_t first;
    std::size_t count;
    uint16_t firstCode, lastCode;
    char16_t firstChar, lastChar;
    char16_t lastEscapeChar;
  } pages[] = {
      {'G', 0, 90, 0xF941, 0xF99B, 0xE69D, 0xE6F6, u'z'},   {'E', 90, 90, 0xF741, 0xF79B, 0xE525, 0xE57E, u'z'},
      {'F', 180, 90, 0xF7A1, 0xF7FA, 0xE584, 0xE5DD, u'z'}, {'O', 270, 77, 0xF9A1, 0xF9ED, 0xE6FC, 0xE748, u'm'},
      {'P', 347, 77, 0xFB41, 0xFB8E, 0x6DAC, 0x7DD6, u'm'}, {'Q', 424, 62, 0xFBA1, 0xFBDE, 0x8807, 0x9302, u'^'},
  };
  for (const Page& p : pages) {
    const EmojiEscape& first = table[p.first];
    const EmojiEscape& last = table[p.first + p.count - 1];
    EXPECT_EQ(first.code, p.firstCode) << p.letter;
    EXPECT_EQ(last.code, p.lastCode) << p.letter;
    EXPECT_EQ(first.character.unicode(), p.firstChar) << p.letter;
    EXPECT_EQ(last.character.unicode(), p.lastChar) << p.letter;
    EXPECT_EQ(first.escape, Escape(static_cast<char16_t>(p.letter), u'!')) << p.letter;
    EXPECT_EQ(last.escape[3].unicode(), p.lastEscapeChar) << p.letter;
    for (std::size_t i = p.first; i < p.first + p.count; ++i) {
      // 0x7F is not a valid second byte in Shift_JIS. Page G therefore has 90 rows although 0xF941
      // to 0xF99B spans 91 values.
      EXPECT_NE(table[i].code & 0xFF, 0x7F);
      EXPECT_EQ(table[i].escape[2], QLatin1Char(p.letter));
      // The escape character follows the row's position in its page, without a gap where the code
      // skips 0x7F. The last of 90 rows gets 0x21 + 89 = 0x7A, "z".
      EXPECT_EQ(table[i].escape[3].unicode(), 0x21 + (i - p.first));
      // The character stands for its own code again.
      EXPECT_EQ(static_cast<uint16_t>(QrCharacterCode(table[i].character)), table[i].code)
          << std::hex << table[i].code;
    }
  }
  // The examples: 0xF97E gives "^", the next code 0xF980 gives "_".
  const auto byCode = [&](uint16_t code) {
    for (const auto& row : table) {
      if (row.code == code) return row.escape;
    }
    // An unknown code gives an empty string, so indexing the result with [3] needs a code that is
    // in the table.
    return QString();
  };
  // 0xF97E is row 61 of page G and 0x21 + 61 = 0x5E; 0xF980 is row 62 and gives 0x5F.
  EXPECT_EQ(byCode(0xF97E)[3], u'^');
  EXPECT_EQ(byCode(0xF980)[3], u'_');
  EXPECT_EQ(byCode(0xFBDE), Escape(u'Q', u'^'));
  std::set<char16_t> characters;
  // Text is escaped by character, so a character shared by two rows could not tell which escape it
  // stands for.
  for (const auto& row : table) characters.insert(row.character.unicode());
  EXPECT_EQ(characters.size(), 486u) << "two codes share a character";
}

TEST(EscapeEmoji, EmojiAndPagePQKanjiBecomeEscapesEverywhereAndNothingElseChanges) {
  // A private-use emoji in a name becomes the five codes 27, 36, 71, 33, 15.
  EXPECT_EQ(Codes(EscapeEmoji(u"\uE69D"_qs)), (std::vector<int32_t>{27, 36, 71, 33, 15}));
  // The ordinary kanji at 0xFB41 is escaped, not given as a kanji code.
  EXPECT_EQ(EscapeEmoji(u"\u6DAC"_qs), Escape(u'P', u'!'));
  // A compatibility ideograph of page P (0xFB7E) is escaped as well.
  EXPECT_EQ(EscapeEmoji(u"\uFA19"_qs)[2], u'P');
  // Every occurrence, in text order, the rest untouched.
  const QString in = u"a\uE69Db\uE69D山\uE000"_qs;
  // U+E000 has no row in the table and stays as it is: lying in the private-use area is not enough
  // to be escaped.
  const QString esc = Escape(u'G', u'!');
  EXPECT_EQ(EscapeEmoji(in), u"a"_qs + esc + u"b"_qs + esc + u"山\uE000"_qs);
  EXPECT_EQ(EscapeEmoji(u"MEMORY:\rNAME1:ＡＢＣ\r"_qs), u"MEMORY:\rNAME1:ＡＢＣ\r"_qs);
}

// -32431 is 0x8151, the code of the full-width low line, which stands in for a character the
// symbol does not carry. A real low line gives the same code but is not listed as replaced. Each
// listed character is followed by a comma, the last one too. Characters missing from the code page
// become "?" (63) and are not listed; the emoji is a surrogate pair, so it gives two of them.
TEST(QrCharacterCodes, OneCodePerUnitWithUncarriedCharactersReplacedAndListed) {
  struct Case {
    const char* what;
    QString text;
    std::vector<int32_t> codes;
    QString replaced;
  } cases[] = {
      {"ASCII, CR and half-width katakana as bytes", u"A\rｱ"_qs, {65, 13, 0xB1}, {}},
      {"double-byte codes sign-extended", u"＿\u6F22"_qs, {-32431, static_cast<int16_t>(0x8ABF)}, {}},
      {"kanji below 0xE040 keeps its code", u"\u6ECC"_qs, {static_cast<int16_t>(0x9FFC)}, {}},
      {"level-2 kanji at both ends of the filter", u"\u6F3Ex\u7199"_qs, {-32431, 'x', -32431}, u"\u6F3E,\u7199,"_qs},
      {"IBM extension outside pages P and Q", u"\u9ED1\u2170"_qs, {-32431, -32431}, u"\u9ED1,\u2170,"_qs},
      {"a character twice is listed twice", u"\u9ED1\u9ED1"_qs, {-32431, -32431}, u"\u9ED1,\u9ED1,"_qs},
      {"user-defined character outside the pages passes", u"\uE000"_qs, {static_cast<int16_t>(0xF040)}, {}},
      {"characters the code page lacks give one ? each", u"\U0001F600\u00E9"_qs, {63, 63, 63}, {}},
  };
  for (const Case& c : cases) {
    const QrCodeList list = QrCharacterCodes(c.text);
    EXPECT_EQ(list.codes, c.codes) << c.what;
    EXPECT_EQ(list.replaced, c.replaced) << c.what;
  }
  // The single-character lookup does not filter: U+6F3E keeps 0xE040 here, while QrCharacterCodes
  // replaces it above.
  EXPECT_EQ(QrCharacterCode(QChar(0x6F3E)), static_cast<int16_t>(0xE040));
  // Both filtered ranges include their ends, 0xE040 to 0xEAA4 and 0xFA40 to 0xFC4B. Codes arrive
  // as negative numbers, 0xE040 as -8128.
  EXPECT_TRUE(IsUncarriedCode(static_cast<int16_t>(0xE040)));
  EXPECT_TRUE(IsUncarriedCode(static_cast<int16_t>(0xEAA4)));
  EXPECT_FALSE(IsUncarriedCode(static_cast<int16_t>(0xEAA5)));
  EXPECT_FALSE(IsUncarriedCode(static_cast<int16_t>(0xE03F)));
  EXPECT_TRUE(IsUncarriedCode(static_cast<int16_t>(0xFA40)));
  EXPECT_TRUE(IsUncarriedCode(static_cast<int16_t>(0xFC4B)));
  EXPECT_FALSE(IsUncarriedCode(static_cast<int16_t>(0xFC4C)));
  // This code lies between the two ranges, so they must not be merged into one.
  EXPECT_FALSE(IsUncarriedCode(static_cast<int16_t>(0xED40)));
}

TEST(QrPictureFileName, ElevenCharactersBecomeFullWidth) {
  EXPECT_EQ(QrPictureFileName(u"a/b:c"_qs), u"a／b：c"_qs);
  // The backslash becomes a full-width yen sign, not a full-width backslash.
  EXPECT_EQ(QrPictureFileName(u"\\/:,;*?\"<>|"_qs), u"￥／：，；＊？″＜＞｜"_qs);
  EXPECT_EQ(QrPictureFileName(u"山田 太郎.jpg"_qs), u"山田 太郎.jpg"_qs);
  EXPECT_EQ(QrPictureFileName(u"\"who?\""_qs), u"″who？″"_qs);
  EXPECT_EQ(QrPictureFileName(QString()), QString());
}

namespace {
uint32_t Le(const QByteArray& b, int at, int n) {
  uint32_t v = 0;
  // Starts at the highest byte: 66 11 00 00 reads as 0x1166 = 4454. The cast keeps a byte above
  // 0x7F from being sign-extended over the higher bits. `n` may be at most 4.
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}
}  // namespace

// Rows are padded to a multiple of 4 bytes: 183 pixels need 23 bytes and take 24, 146 need 19 and
// take 20. The file size is 62 + stride x side, such as 62 + 24 x 183 = 4454.
TEST(MonoBmpBytes, HeaderAndSizesOfTheThreeOutputSizes) {
  struct Case {
    int side;
    uint32_t stride;
    uint32_t fileSize;
  } cases[] = {{183, 24, 4454}, {166, 24, 4046}, {146, 20, 2982}};
  for (const Case& c : cases) {
    const QByteArray b = MonoBmpBytes(c.side, c.side, [](int32_t, int32_t) { return false; });
    ASSERT_EQ(static_cast<uint32_t>(b.size()), c.fileSize) << c.side;
    EXPECT_EQ(b.left(2), "BM");
    EXPECT_EQ(Le(b, 2, 4), c.fileSize);
    EXPECT_EQ(Le(b, 6, 4), 0u);
    // The pixels start after 14 bytes of file header, 40 of info header and two palette entries of
    // 4 bytes.
    EXPECT_EQ(Le(b, 10, 4), 62u);
    EXPECT_EQ(Le(b, 14, 4), 40u);
    EXPECT_EQ(Le(b, 18, 4), static_cast<uint32_t>(c.side));
    // A positive height means that the rows are stored from the bottom up.
    EXPECT_EQ(Le(b, 22, 4), static_cast<uint32_t>(c.side));
    EXPECT_EQ(Le(b, 26, 2), 1u);
    EXPECT_EQ(Le(b, 28, 2), 1u);
    EXPECT_EQ(Le(b, 30, 4), 0u);
    EXPECT_EQ(Le(b, 34, 4), c.stride * c.side);
    for (int at : {38, 42, 46, 50}) EXPECT_EQ(Le(b, at, 4), 0u) << at;
    // Palette entry 0 is white and entry 1 black, so a set bit is a black pixel.
    EXPECT_EQ(Le(b, 54, 4), 0x00FFFFFFu);
    EXPECT_EQ(Le(b, 58, 4), 0u);
  }
}

TEST(MonoBmpBytes, BottomRowFirstLeftmostPixelInTheHighBitPaddingZero) {
  // 10 x 3: row bytes 2, stride 4. Black: the bottom row's first pixel, the
  // top row's last pixel, and the whole middle row.
  const auto black = [](int32_t x, int32_t y) { return (y == 2 && x == 0) || (y == 0 && x == 9) || y == 1; };
  const QByteArray b = MonoBmpBytes(10, 3, black);
  ASSERT_EQ(b.size(), 62 + 4 * 3);
  const QByteArray rows = b.mid(62);
  // The explicit length matters, as the zero bytes would otherwise end the literal early. Pixel 0
  // is bit 0x80 of the first byte, and pixel 9 is bit 0x40 of the second.
  EXPECT_EQ(rows.mid(0, 4), QByteArray("\x80\x00\x00\x00", 4));  // bottom row
  EXPECT_EQ(rows.mid(4, 4), QByteArray("\xFF\xC0\x00\x00", 4));  // middle row
  EXPECT_EQ(rows.mid(8, 4), QByteArray("\x00\x40\x00\x00", 4));  // top row

  // Qt's own BMP reader sees the same picture.
  QImage read;
  ASSERT_TRUE(read.loadFromData(b, "BMP"));
  ASSERT_EQ(read.size(), QSize(10, 3));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 10; ++x) {
      // Both sides count y from the top, so a wrong row order or a swapped palette would show up
      // here.
      EXPECT_EQ(qGray(read.pixel(x, y)) == 0, black(x, y)) << x << "," << y;
    }
  }
}
