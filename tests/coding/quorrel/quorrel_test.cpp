/*
 * Checks the coder that turns bytes into prefixed hex escapes and back, the hex layout routine,
 * the file version of both directions and the symbols the library exports. Encode and Decode leave
 * their result in the object, where Out reads it, so a test must take its copy before the next
 * call on the same object. Several tests put a known result in place first, to show whether a
 * refused call disturbs it. Tables cover the single rules, and random round trips cover their
 * combinations.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../test_support.h"
#include "quorrel.h"

using namespace coding_status;

namespace {

// The length is passed in because results may hold zero bytes, at which a plain C string would
// end.
std::string Out(CQuorrel& q, std::int32_t n) {
  return std::string(reinterpret_cast<const char*>(q.GetMyMemOut()), static_cast<std::size_t>(n));
}

TEST(Quorrel, StartsEmptyWithItsLettersAndDigits) {
  CQuorrel q;
  EXPECT_EQ(q.GetMyMemOut(), nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(q.GetChars()),
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}

// A byte found in `keep` passes as itself, except zero, and others become the prefix and two
// lower-case hex digits. Mode 0 also writes a space as a plus: "a b" with "ab" kept gives "a+b",
// while mode 1 with nothing kept gives "=61=20=62".
TEST(Quorrel, Encode) {
  const struct {
    const char* name;
    std::string text;
    std::int16_t mode;
    const char* keep;
    const char* prefix;
    std::string coded;
  } cases[] = {
      {"kept letters, space as plus", "a b", 0, "ab", "%", "a+b"},
      {"everything escaped", "a b", 1, nullptr, "=", "=61=20=62"},
      {"two-character prefix", "a b", 1, nullptr, "=?", "=?61=?20=?62"},
      {"no prefix", "a b", 1, nullptr, nullptr, "612062"},
      {"empty prefix", "a b", 1, nullptr, "", "612062"},
      {"zero byte is never kept", std::string("a\0", 2), 1, "a", "=", "a=00"},
      {"high bytes, lower-case digits", "\x82\xA0\xFF", 1, nullptr, "=", "=82=a0=ff"},
      {"space in mode 0 without keep", " =", 0, nullptr, "=", "+=3d"},
      {"empty text", "", 1, nullptr, "=", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CQuorrel q;
    const std::int32_t n = q.Encode(c.text.data(), static_cast<std::uint32_t>(c.text.size()),
                                    c.mode, c.keep, c.prefix);
    // The returned length leaves out the terminator, which is why one byte more is read below.
    ASSERT_EQ(n, static_cast<std::int32_t>(c.coded.size()));
    EXPECT_EQ(Out(q, n + 1), c.coded + '\0');  // the coded text is terminated
  }
}

// Text outside an escape is copied as it stands: "x=?41y" with prefix "=?" gives x, then 0x41 as
// A, then y, three bytes. Without a prefix the whole text is read as hex pairs. An incomplete
// prefix at the end is plain text, but a whole prefix without two digits after it is an error.
TEST(Quorrel, Decode) {
  const struct {
    const char* name;
    const char* text;
    std::int16_t mode;
    const char* prefix;
    std::int32_t result;
    std::string bytes;
  } cases[] = {
      {"escapes", "=41=42", 1, "=", 2, "AB"},
      {"plus is a space in mode 0", "a+b", 0, "=", 3, "a b"},
      {"plus is itself in mode 1", "a+b", 1, "=", 3, "a+b"},
      {"no prefix reads hex pairs", "4142", 1, nullptr, 2, "AB"},
      {"empty prefix reads hex pairs", "4142", 1, "", 2, "AB"},
      {"upper and lower case digits", "=4a=4A", 1, "=", 2, "JJ"},
      {"a P reads as the digit 0", "=4P", 1, "=", 1, "\x40"},
      {"half-width prolonged sound mark reads as 0", "=4\xB0", 1, "=", 1, "\x40"},
      {"zero byte", "=00", 1, "=", 1, std::string("\0", 1)},
      {"two-character prefix", "x=?41y", 1, "=?", 3, "xAy"},
      {"part of a long prefix at the end", "ab=", 1, "=?=?=?", 3, "ab="},
      {"plus before the prefix in mode 0", "+=20", 0, "=", 2, "  "},
      {"escape cut short", "=4", 1, "=", kNotHexDigit, ""},
      {"escape with a bad digit", "=4G", 1, "=", kNotHexDigit, ""},
      {"lone prefix", "a=", 1, "=", kNotHexDigit, ""},
      {"odd hex string", "414", 1, nullptr, kNotHexDigit, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CQuorrel q;
    // Leaves "old" in the object, so that the failing cases can show that Decode did not touch the
    // earlier result.
    ASSERT_EQ(q.Encode("old", 3, 1, "old", "="), 3);
    const std::int32_t n = q.Decode(c.text, c.mode, c.prefix);
    ASSERT_EQ(n, c.result);
    if (n >= 0) {
      EXPECT_EQ(Out(q, n), c.bytes);
    } else {
      EXPECT_EQ(Out(q, 4), std::string("old\0", 4));  // the last result stays
    }
  }
}

TEST(Quorrel, DecodeOfTheEmptyTextEmptiesTheResult) {
  CQuorrel q;
  ASSERT_EQ(q.Decode("=41", 1, "="), 1);
  // Empty text is not treated like a bad escape: it has its own return code and drops the earlier
  // result instead of keeping it.
  EXPECT_EQ(q.Decode("", 1, "="), kEmptyCopy);
  EXPECT_EQ(q.GetMyMemOut(), nullptr);
}

// The line length counts hex digits of the input, not characters written. With 6, three pairs fill
// a line and the break takes the place of the space after "45". A length of 1 still keeps pairs
// whole, and an odd last digit stands alone with no space after it.
TEST(Quorrel, PlasticHexData) {
  const struct {
    const char* text;
    std::uint32_t lineLen;
    const char* laidOut;
  } cases[] = {
      {"0123456789", 6, "01 23 45\r\n67 89 "},
      {"012", 10, "01 2"},
      {"0123", 2, "01\r\n23\r\n"},
      {"012345", 1, "01\r\n23\r\n45\r\n"},
      {"", 5, ""},
      {"0123456789abcdef", 100, "01 23 45 67 89 ab cd ef "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CQuorrel q;
    unsigned char* out = nullptr;
    EXPECT_EQ(q.PlasticHexData(c.text, c.lineLen, &out), kOk);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(out), c.laidOut);
    // The buffer belongs to the caller and is given back through the object.
    q.Sfree(&out);
  }
}

TEST(Quorrel, PlasticHexDataWithLineLengthZeroIsRefused) {
  CQuorrel q;
  unsigned char* out = nullptr;
  // A buffer with known content shows that the refusal neither frees nor overwrites what the
  // caller passed in.
  ASSERT_EQ(q.SmemStrCpy(&out, "kept"), kOk);
  EXPECT_EQ(q.PlasticHexData("0123", 0, &out), kZeroSize);
  EXPECT_STREQ(reinterpret_cast<const char*>(out), "kept");
  q.Sfree(&out);
}

// Sizes that wrap in 32 bits are refused before the text is read.
TEST(Quorrel, EncodeSizesThatDoNotFitAreOutOfMemory) {
  CQuorrel q;
  ASSERT_EQ(q.Encode("x", 1, 1, nullptr, "="), 3);
  const std::string longPrefix(1u << 20, '=');
  const std::string text(4100, 'x');  // 4100 x (2^20 + 2) wraps to a small size in 32 bits
  // The product is 4299169800, which would wrap to 4202504 in 32 bits and pass for a size that can
  // be allocated.
  EXPECT_EQ(q.Encode(text.data(), 4100, 1, nullptr, longPrefix.c_str()), kNoMemory);
  // Four characters for each of 2^31 bytes make 2^33, which wraps to 0. The text really holds only
  // 4100 bytes, so the refusal must come before any reading.
  EXPECT_EQ(q.Encode(text.data(), 0x80000000u, 1, nullptr, "=="), kNoMemory);
  EXPECT_EQ(Out(q, 3), "=78");  // the last result stays
}

TEST(Quorrel, FileEncode) {
  TempFolder dir;
  CQuorrel q;
  const std::string content("\x82\xA0 a\0=", 6);
  WriteFile(dir / "in", content);

  // The third argument chooses the direction, 0 to encode and 1 to decode. With 1 as the fourth,
  // an output file that already exists is refused, as the "existing" case below shows.
  EXPECT_EQ(q.FileEncode((dir / "in").c_str(), (dir / "coded").c_str(), 0, 0, "a", "="), kOk);
  EXPECT_EQ(ReadFile(dir / "coded"), "=82=a0+a=00=3d");
  EXPECT_EQ(q.GetMyMemOut(), nullptr);  // the object's own result is not touched

  // Decoding reads the file's text up to its first zero byte.
  WriteFile(dir / "text", std::string("=41+=42\0=43", 11));
  EXPECT_EQ(q.FileEncode((dir / "text").c_str(), (dir / "plain").c_str(), 1, 0, nullptr, "="),
            kOk);
  EXPECT_EQ(ReadFile(dir / "plain"), "A B");

  WriteFile(dir / "existing", "keep me");
  EXPECT_EQ(q.FileEncode((dir / "in").c_str(), (dir / "existing").c_str(), 0, 1, nullptr, "="),
            kCreateFailed);
  EXPECT_EQ(ReadFile(dir / "existing"), "keep me");

  WriteFile(dir / "empty", "");
  EXPECT_EQ(q.FileEncode((dir / "empty").c_str(), (dir / "out1").c_str(), 0, 1, nullptr, "="),
            kReadFailed);
  EXPECT_EQ(q.FileEncode((dir / "missing").c_str(), (dir / "out2").c_str(), 0, 1, nullptr, "="),
            kOpenFailed);
  WriteFile(dir / "bad", "=4G");
  EXPECT_EQ(q.FileEncode((dir / "bad").c_str(), (dir / "out3").c_str(), 1, 1, nullptr, "="),
            kNotHexDigit);
  // None of the failures, whether in opening, reading or decoding, may leave an output file
  // behind.
  for (const char* name : {"out1", "out2", "out3"}) {
    EXPECT_NE(access((dir / name).c_str(), F_OK), 0) << name;
  }
}

// Any bytes come back from their coded form, upper-cased or not, for every
// prefix and both modes.
TEST(Quorrel, RandomBytesRoundTrip) {
  const char* prefixes[] = {nullptr, "", "=", "%", "==", "=?", "\x81\x81", "abc"};
  // The fixed seed makes a failing round come back on each run.
  std::mt19937 random(20240506);
  for (const char* prefix : prefixes) {
    for (std::int16_t mode : {0, 1}) {
      SCOPED_TRACE(std::string("prefix ") + (prefix ? prefix : "(none)") + " mode " +
                   std::to_string(mode));
      // A prefix that starts with a hex digit would be read as one once upper-cased.
      const bool upperSafe = !prefix || !std::isxdigit(static_cast<unsigned char>(prefix[0]));
      for (int round = 0; round < 200; ++round) {
        std::vector<char> bytes(random() % 300);
        for (char& b : bytes) b = static_cast<char>(random() % 256);
        if (round % 3 == 0) {  // plenty of spaces, pluses and prefix characters
          for (char& b : bytes) b = " +=%?a\0"[random() % 7];
        }
        CQuorrel q;
        const std::int32_t n =
            q.Encode(bytes.data(), static_cast<std::uint32_t>(bytes.size()), mode, nullptr, prefix);
        ASSERT_GE(n, 0);
        std::string coded = Out(q, n);
        // With nothing kept, the only letters outside the prefix are hex digits, so upper-casing
        // must not change what is decoded.
        if (upperSafe) {
          std::transform(coded.begin(), coded.end(), coded.begin(), [](char c) {
            return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          });
        }
        // The coded text can go in as a C string because zero bytes are always escaped.
        const std::int32_t k = q.Decode(coded.c_str(), mode, prefix);
        // Empty input encodes to empty text, for which Decode returns its own code and not a
        // length of 0.
        if (bytes.empty()) {
          EXPECT_EQ(k, kEmptyCopy);
          continue;
        }
        ASSERT_EQ(k, static_cast<std::int32_t>(bytes.size())) << coded;
        ASSERT_EQ(Out(q, k), std::string(bytes.begin(), bytes.end()));
      }
    }
  }
}

// With characters to keep, the kept ones pass as themselves and still come back.
TEST(Quorrel, KeptCharactersRoundTrip) {
  std::mt19937 random(7);
  // Plus, equals sign and dot are not among the kept letters and digits, so they travel as
  // escapes. A bare plus would come back as a space in mode 0.
  const std::string alphabet = "AZaz09 +=.\x82\xA0";
  for (int round = 0; round < 200; ++round) {
    std::string text(random() % 50, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    CQuorrel q;
    const std::int32_t n = q.Encode(text.data(), static_cast<std::uint32_t>(text.size()), 0,
                                    reinterpret_cast<const char*>(q.GetChars()), "=");
    ASSERT_GE(n, 0);
    const std::string coded = Out(q, n);
    if (text.empty()) continue;
    const std::int32_t k = q.Decode(coded.c_str(), 0, "=");
    ASSERT_EQ(k, static_cast<std::int32_t>(text.size()));
    EXPECT_EQ(Out(q, k), text) << coded;
  }
}

TEST(Library, ExportsClassCQuorrelOnlyAndLinksVarnel) {
  const auto symbols = DefinedDynamicSymbols("libquorrel.so");
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(symbols.empty()) << "nm found nothing";
  bool sawDecode = false;
  for (const std::string& s : symbols) {
    // rfind with position 0 tests only the start of the name, so a free function or a symbol of
    // another class fails here.
    EXPECT_EQ(s.rfind("CQuorrel::", 0), 0u) << s;
    sawDecode = sawDecode || s.rfind("CQuorrel::Decode(", 0) == 0;
  }
  EXPECT_TRUE(sawDecode);

  const auto needed = NeededLibraries("libquorrel.so");
  EXPECT_TRUE(std::any_of(needed.begin(), needed.end(), [](const std::string& lib) {
    // Matching only the start allows a version suffix after ".so".
    return lib.rfind("libvarnel.so", 0) == 0;
  }));
  for (const std::string& lib : needed) EXPECT_EQ(lib.find("Qt"), std::string::npos) << lib;
}

}  // namespace
