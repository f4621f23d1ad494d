// Checks against software written elsewhere: zbar reads every symbol back,
// and libqrencode builds the same symbol from the same segments.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qr_support.h"
#include "tessaloc_core.h"

namespace {

using namespace tessaloc;

struct Sample {
  int32_t version, level;
  std::vector<int32_t> codes;
};

// For every version and level: a random text as long as fits, and a shorter
// one of random length.
std::vector<Sample> Samples() {
  std::vector<Sample> samples;
  for (int32_t v = 1; v <= 40; ++v) {
    for (int32_t l = 1; l <= 4; ++l) {
      qrtest::Random rng(static_cast<uint64_t>(v * 4 + l));
      const int32_t room = std::min(kMaxCount, qrtest::CapacityBits(v, l) / 3 + 8);
      const std::vector<int32_t> text = qrtest::RandomCodes(rng, room);
      std::vector<int32_t> full = qrtest::FittingPrefix(text, v, l, room);
      const int32_t shorter = 1 + rng.Below(static_cast<int32_t>(full.size()));
      samples.push_back({v, l, full});
      samples.push_back({v, l, std::vector<int32_t>(full.begin(), full.begin() + shorter)});
    }
  }
  return samples;
}

std::string Name(const Sample& s) {
  return testing::PrintToString(s.version) + "-" + "LMQH"[s.level - 1] + " with " +
         testing::PrintToString(s.codes.size()) + " characters";
}

TEST(Zbar, ReadsEverySymbolBackToItsShiftJisBytes) {
  int32_t checked = 0;
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(Name(s));
    const int32_t size = SymbolSize(s.version);
    std::vector<int32_t> matrix(static_cast<size_t>(size) * size);
    ASSERT_EQ(Encode(s.codes.data(), static_cast<int32_t>(s.codes.size()), s.version, s.level,
                     matrix.data()),
              kResultOk);
    const std::optional<std::string> read = qrtest::DecodeWithZbar(matrix, size);
    ASSERT_TRUE(read.has_value()) << "no symbol found";
    EXPECT_EQ(*read, qrtest::SjisFromCodes(s.codes));
    ++checked;
  }
  EXPECT_EQ(checked, 320);
}

TEST(Zbar, ReadsContactTexts) {
  // The kind of text the QR code window sends: labels, CR line ends, kanji,
  // half-width katakana, mail addresses and phone numbers.
  const std::string texts[] = {
      "MEMORY:\rNAME1:\x8E\x52\x93\x63\x91\xBE\x98\x59\rNAME2:\xBF\xB3\xC0\xDE \xC0\xDB\xB3\r"
      "MAIL1:taro.yamada@example.ne.jp\rTEL1:09012345678\rTEL2:0312345678\r",
      "MEMORY:\x83\x81\x83\x82\rNAME1:\x88\xA2\x8D\x81\rNAME2:\rTEL1:+81-90-0000-1111\r",
      std::string("NAME1:\x81\x40\x81\x40\r") + "MAIL1:A.B-C@D.JP\r",
  };
  for (const std::string& text : texts) {
    const std::vector<int32_t> codes = qrtest::CodesFromSjis(text);
    for (int32_t level = 1; level <= 4; ++level) {
      std::vector<int32_t> matrix(61 * 61);
      ASSERT_EQ(Encode(codes.data(), static_cast<int32_t>(codes.size()), 11, level, matrix.data()), 0);
      EXPECT_EQ(qrtest::DecodeWithZbar(matrix, 61), text) << "level " << level;
    }
  }
}

TEST(Libqrencode, BuildsTheSameSymbolFromTheSameSegments) {
  int32_t sameMask = 0;
  int32_t compared = 0;
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(Name(s));
    const int32_t size = SymbolSize(s.version);
    std::vector<int32_t> ours(static_cast<size_t>(size) * size);
    ASSERT_EQ(Encode(s.codes.data(), static_cast<int32_t>(s.codes.size()), s.version, s.level,
                     ours.data()),
              kResultOk);
    const std::vector<int32_t> theirs = qrtest::EncodeWithLibqrencode(s.codes, s.version, s.level);
    ASSERT_EQ(theirs.size(), ours.size()) << "libqrencode refused the segments";
    const int32_t ourMask = qrtest::MaskOfSymbol(ours, size, s.level);
    const int32_t theirMask = qrtest::MaskOfSymbol(theirs, size, s.level);
    ASSERT_GE(ourMask, 0);
    ASSERT_GE(theirMask, 0);
    // libqrencode picks its mask by its own score; without the mask the
    // modules must agree one for one.
    EXPECT_EQ(qrtest::Unmasked(ours, size, ourMask), qrtest::Unmasked(theirs, size, theirMask));
    if (ourMask == theirMask) {
      EXPECT_EQ(ours, theirs);
      ++sameMask;
    }
    ++compared;
  }
  EXPECT_EQ(compared, 320);
  std::printf("libqrencode chose the same mask in %d of %d symbols\n", sameMask, compared);
}

}  // namespace
