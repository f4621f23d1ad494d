// File names as bytes: every name comes back byte for byte, and a valid
// UTF-8 name is what Qt itself makes of it.
#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>
#include <string>
#include <vector>

#include "nativepath.h"

namespace {

QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
// Not QString::fromUtf16, which drops a byte-order mark at the start.
QString Text(const std::u16string& s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

struct NameCase {
  const char* name;
  std::string bytes;
  std::u16string path;     // as the program holds it
  std::u16string display;  // as a message shows it
};

const NameCase kNames[] = {
    {"UTF-8 Japanese", "/tmp/電話帳.vcf", u"/tmp/電話帳.vcf", u"/tmp/電話帳.vcf"},
    {"Shift_JIS (テスト)", "/tmp/\x83\x65\x83\x58\x83\x67.vcf", u"/tmp/\xDC83" "e\xDC83X\xDC83g.vcf",
     u"/tmp/\uFFFD" "e\uFFFDX\uFFFDg.vcf"},
    {"a lone 0xFF", "a\xFF" "b.vcf", u"a\xDCFF" "b.vcf", u"a\uFFFD" "b.vcf"},
    {"UTF-8, Shift_JIS and 0xFF mixed", "/電話帳/\x93\x64\x98\x62\xFF.vcf",
     u"/電話帳/\xDC93" "d\xDC98" "b\xDCFF.vcf", u"/電話帳/\uFFFD" "d\uFFFD" "b\uFFFD.vcf"},
    {"a character whose second half looks like a kept byte (U+10080), then a kept byte",
     "\xF0\x90\x82\x80\x83", u"\xD800\xDC80\xDC83", u"\xD800\xDC80\uFFFD"},
    {"an overlong slash is no slash", "a\xC0\xAF" "b", u"a\xDCC0\xDCAF" "b", u"a\uFFFD\uFFFD" "b"},
    {"an encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80", u"\uFFFD\uFFFD\uFFFD"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"a sequence cut at the end", "x\xE3\x81", u"x\xDCE3\xDC81", u"x\uFFFD\uFFFD"},
    {"a byte-order mark at the start is part of the name", "\xEF\xBB\xBF" "a", u"\uFEFF" "a", u"\uFEFF" "a"},
    {"a lead byte before a valid character", "\xE3\xE3\x81\x82", u"\xDCE3\u3042", u"\uFFFD\u3042"},
};

TEST(NativePathTest, NamesKeepTheirBytesBothWays) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.name);
    const QString path = PathFromNative(Bytes(c.bytes));
    EXPECT_EQ(path, Text(c.path));
    EXPECT_EQ(NativePath(path), Bytes(c.bytes));
    EXPECT_EQ(PathHasRawBytes(path), c.path != c.display);
    EXPECT_EQ(DisplayPath(path), Text(c.display));
  }
}

// Every byte string of one and two bytes, and of three and four bytes made
// of the bytes at the edges of UTF-8's ranges: the bytes come back; a path
// without kept bytes is the text Qt's own decoder makes of them, and
// QFile::encodeName gives the same bytes; where bytes are kept, Qt's decoder
// finds the bytes invalid as well.
TEST(NativePathTest, AnyBytesComeBackAndValidUtf8IsQtsText) {
  const std::vector<unsigned char> edges = {0x00, 0x2F, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBB,
                                            0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEE, 0xEF, 0xF0,
                                            0xF4, 0xF5, 0xFF};
  std::vector<QByteArray> inputs;
  for (int a = 0; a < 256; ++a) {
    inputs.push_back(QByteArray(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) {
      const char two[] = {static_cast<char>(a), static_cast<char>(b)};
      inputs.emplace_back(two, 2);
    }
  }
  for (unsigned char a : edges)
    for (unsigned char b : edges)
      for (unsigned char c : edges) {
        const char three[] = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
        inputs.emplace_back(three, 3);
        for (unsigned char d : edges) {
          const char four[] = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)};
          inputs.emplace_back(four, 4);
        }
      }
  int valid = 0;
  for (const QByteArray& bytes : inputs) {
    const QString path = PathFromNative(bytes);
    ASSERT_EQ(NativePath(path), bytes) << bytes.toHex().constData();
    const QString qt = QString::fromUtf8(bytes);
    if (!PathHasRawBytes(path)) {
      ++valid;
      // Qt reads a byte-order mark at the start as no text; a name keeps it.
      ASSERT_EQ(path, bytes.startsWith("\xEF\xBB\xBF") ? QChar(0xFEFF) + qt : qt) << bytes.toHex().constData();
      ASSERT_EQ(NativePath(path), QFile::encodeName(path)) << bytes.toHex().constData();
    } else {
      ASSERT_TRUE(qt.contains(QChar::ReplacementCharacter)) << "Qt decodes " << bytes.toHex().constData();
      ASSERT_FALSE(PathHasRawBytes(DisplayPath(path))) << bytes.toHex().constData();
    }
  }
  EXPECT_GT(valid, 1000);
}

TEST(NativePathTest, DroppedFileUrlsKeepTheNamesBytes) {
  const struct {
    const char* name;
    QUrl url;
    std::u16string expected;
  } cases[] = {
      {"Shift_JIS name", QUrl::fromEncoded("file:///tmp/x/%83e%83X%83g.vcf"), u"/tmp/x/\xDC83" "e\xDC83X\xDC83g.vcf"},
      {"UTF-8 name with a blank", QUrl::fromLocalFile(u"/tmp/電話 帳.vcf"_qs), u"/tmp/電話 帳.vcf"},
      {"on another host", QUrl::fromEncoded("file://server/share/%FF.vcf"), u"//server/share/\xDCFF.vcf"},
      {"no local file", QUrl::fromEncoded("https://example.org/%83e.vcf"), u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LocalFileOfUrl(c.url), Text(c.expected));
  }
  // What Qt itself makes of a name that is valid UTF-8 stays as it was.
  const QUrl smb = QUrl::fromEncoded("file://server/share/%E9%9B%BB.vcf");
  EXPECT_EQ(LocalFileOfUrl(smb), smb.toLocalFile());
}

}  // namespace
