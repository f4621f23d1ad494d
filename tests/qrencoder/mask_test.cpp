// Mask patterns, the penalty score and the choice of the mask.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "qr_support.h"
#include "tessaloc_core.h"

namespace {

using namespace tessaloc;

// Side of a version 1 symbol, the version the Encode calls with kSize matrices ask for.
constexpr int32_t kSize = 21;

// A checkerboard scores nothing by itself: no run, no block, no finder-like
// pattern, and half of it is dark.
std::vector<uint8_t> Checkerboard() {
  // Modules lie column by column: x is the column, y the row, and (x, y) sits at x * size + y.
  // Even sums are dark, which makes 221 of 441, or 50 % once truncated.
  std::vector<uint8_t> c(kSize * kSize);
  for (int32_t x = 0; x < kSize; ++x)
    for (int32_t y = 0; y < kSize; ++y) c[x * kSize + y] = (x + y) % 2 == 0 ? 1 : 0;
  return c;
}

int32_t Score(const std::vector<uint8_t>& c) {
  return MaskPenalty(c.data(), kSize);
}

// Both ends of each range are included and must lie on the board. An end below its start changes
// nothing, which the first case uses with 0 to -1.
void Fill(std::vector<uint8_t>& c, int32_t x0, int32_t x1, int32_t y0, int32_t y1, uint8_t v) {
  for (int32_t x = x0; x <= x1; ++x)
    for (int32_t y = y0; y <= y1; ++y) c[x * kSize + y] = v;
}

TEST(MaskPenalty, RulesOnSmallFixtures) {
  struct Case {
    const char* why;
    int32_t x0, x1, y0, y1;
    uint8_t value;
    int32_t score;
  };
  // The changes are small enough to keep the balance rule silent, so each score comes from the
  // rule named. The largest, the dark row, adds 10 dark modules: 231 of 441 is 52 %, still less
  // than five away from 50.
  const Case cases[] = {
      {"plain checkerboard", 0, -1, 0, -1, 0, 0},
      {"a row dark from column 0 to the end scores size - 2", 0, kSize - 1, 0, 0, 1, kSize - 2},
      {"a light run of five in the last five columns is not scored", 16, 20, 1, 1, 0, 0},
      {"a light run of five starting at size - 6 is", 15, 19, 2, 2, 0, 3},
      {"a 2 x 3 area counts one block: the second starts at a flagged module", 10, 11, 0, 2, 0, 3},
      {"a block in the last column is not counted", 19, 20, 5, 6, 0, 0},
      // One module completes dark, light, dark, dark, dark, light, dark both
      // along its row and along its column.
      {"finder-like pattern, no light area needed", 7, 7, 10, 10, 1, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<uint8_t> m = Checkerboard();
    Fill(m, c.x0, c.x1, c.y0, c.y1, c.value);
    EXPECT_EQ(Score(m), c.score);
  }
}

TEST(MaskPenalty, DarkShare) {
  // 441 modules: 220 dark is 49 % (no points), 201 is 45 % and 198 is 44 %
  // (10 points each: the percentage is truncated before the distance is taken).
  struct Case {
    int32_t dark, score;
  };
  // The values sit on both sides of a step. 265 dark is 60 %, ten away from 50 and worth 20
  // points, while 264 truncates to 59 % and gets 10.
  const Case cases[] = {{220, 0}, {221, 0}, {201, 10}, {198, 10}, {199, 10}, {176, 20},
                        {265, 20}, {264, 10}, {243, 10}, {242, 0}, {0, 100}, {441, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(BalancePenalty(c.dark, kSize), c.score) << c.dark;
  }
}

TEST(MaskPenalty, WorkedExampleScoresAndChoice) {
  const std::vector<int32_t> codes = qrtest::Codes("01234567");
  std::vector<int32_t> matrix(kSize * kSize);
  auto trace = std::make_unique<Trace>();
  ASSERT_EQ(Encode(codes.data(), 8, 1, 2, matrix.data(), trace.get()), kResultOk);
  // Mask 2 wins with 993 ahead of mask 7 with 1008, so no tie is involved here.
  const int32_t scores[8] = {1246, 1212, 993, 1041, 1065, 1138, 1128, 1008};
  for (int32_t m = 0; m < 8; ++m) EXPECT_EQ(trace->scores[m], scores[m]) << "mask " << m;
  EXPECT_EQ(trace->mask, 2);
  // Reads the mask back from the finished symbol, so the trace is not the only witness.
  EXPECT_EQ(qrtest::MaskOfSymbol(matrix, kSize, 2), 2);
  EXPECT_EQ(FormatWord(2, 2), 0x5E7Cu);
}

TEST(MaskPenalty, TieKeepsTheLowerMask) {
  qrtest::Random rng(7);
  auto trace = std::make_unique<Trace>();
  std::vector<int32_t> matrix(kSize * kSize);
  int32_t ties = 0;
  // Ties are rare enough to need a search: it stops after three, or after 3000 rounds.
  for (int32_t round = 0; round < 3000 && ties < 3; ++round) {
    const std::vector<int32_t> codes =
        qrtest::FittingPrefix(qrtest::RandomCodes(rng, 40), 1, 1 + rng.Below(4), 1 + rng.Below(40));
    if (codes.empty()) continue;
    // Drawn separately from the level the prefix was cut for, so the codes may not fit; such
    // rounds are skipped.
    const int32_t level = 1 + rng.Below(4);
    if (Encode(codes.data(), static_cast<int32_t>(codes.size()), 1, level, matrix.data(),
               trace.get()) != kResultOk)
      continue;
    int32_t best = trace->scores[0];
    for (int32_t m = 1; m < 8; ++m) best = std::min(best, trace->scores[m]);
    int32_t first = -1;
    int32_t atBest = 0;
    // Finds the lowest mask that has the best score, and how many masks share it.
    for (int32_t m = 0; m < 8; ++m) {
      if (trace->scores[m] != best) continue;
      if (first < 0) first = m;
      ++atBest;
    }
    EXPECT_EQ(trace->mask, first);
    if (atBest > 1) ++ties;
  }
  // Without a tie the loop would pass and prove nothing about the rule.
  EXPECT_GT(ties, 0) << "no tie found to check";
}

// The scoring rules read one module at a time, as plainly as they are
// stated; the encoder's word-wide scoring must agree with it everywhere.
int32_t ReferencePenalty(const std::vector<uint8_t>& c, int32_t size) {
  auto at = [&](int32_t x, int32_t y) { return c[x * size + y]; };
  std::vector<uint8_t> flags(c.size(), 0);
  int32_t score = 0;
  int32_t dark = 0;
  for (int32_t x = 0; x < size; ++x) {
    for (int32_t y = 0; y < size; ++y) {
      const uint8_t v = at(x, y);
      // A run is measured once, at its first module. The start limit leaves out a run that only
      // fills the last five modules: at size 21 it may start no later than 15. Five modules score
      // 3, six score 4.
      if (x <= size - 6 && (x == 0 || at(x - 1, y) != v)) {
        int32_t run = 1;
        while (x + run < size && at(x + run, y) == v) ++run;
        if (run >= 5) score += run - 2;
      }
      if (y <= size - 6 && (y == 0 || at(x, y - 1) != v)) {
        int32_t run = 1;
        while (y + run < size && at(x, y + run) == v) ++run;
        if (run >= 5) score += run - 2;
      }
      // Only the first corner is tested against the flags, so the scan order decides which
      // overlapping blocks count. In a 2 x 3 area the block at y = 0 flags its four modules and
      // the one at y = 1 is skipped; with a fourth row, the block at y = 2 would count again, for
      // 6 points.
      if (x <= size - 3 && y <= size - 3 && !flags[x * size + y] && at(x + 1, y) == v &&
          at(x, y + 1) == v && at(x + 1, y + 1) == v) {
        score += 3;
        flags[x * size + y] = flags[(x + 1) * size + y] = 1;
        flags[x * size + y + 1] = flags[(x + 1) * size + y + 1] = 1;
      }
      if (v == 1) {
        static const uint8_t kPattern[6] = {0, 1, 1, 1, 0, 1};
        // Both start false when six more modules do not fit, and the && below then keeps at() from
        // reading past the edge.
        bool row = x <= size - 7;
        bool col = y <= size - 7;
        for (int32_t k = 0; k < 6; ++k) {
          row = row && at(x + k + 1, y) == kPattern[k];
          col = col && at(x, y + k + 1) == kPattern[k];
        }
        score += (row ? 40 : 0) + (col ? 40 : 0);
        ++dark;
      }
    }
  }
  // Both divisions drop the remainder: 57.9 % becomes 57, seven away from 50, which is one full
  // step of five and 10 points.
  const int32_t p = 100 * dark / (size * size) - 50;
  return score + 10 * (std::abs(p) / 5);
}

TEST(MaskPenalty, AgreesWithTheRulesReadModuleByModule) {
  qrtest::Random rng(5);
  // Sizes around the word boundaries of the scoring, from tiny to version 40.
  for (int32_t size : {1, 5, 7, 8, 21, 57, 61, 63, 64, 65, 66, 69, 125, 127, 128, 129, 130, 177}) {
    for (int32_t round = 0; round < 12; ++round) {
      SCOPED_TRACE(testing::Message() << "size " << size << " round " << round);
      std::vector<uint8_t> c(static_cast<size_t>(size) * size);
      // Blocky fills give long runs and many 2 x 2 blocks; sparse and dense
      // ones move the balance.
      const int32_t density = rng.Below(101);
      const int32_t blob = 1 + rng.Below(6);
      for (int32_t x = 0; x < size; ++x)
        for (int32_t y = 0; y < size; ++y) {
          // Modules in the same blob x blob square get the same number and so the same colour. The
          // product below wraps as unsigned arithmetic, which is well defined, and round varies
          // the picture.
          const uint32_t cell = static_cast<uint32_t>((x / blob) * 7919 + (y / blob) * 104729 + round);
          c[x * size + y] = round % 3 == 0 ? (cell * 2654435761u >> 16) % 100 < static_cast<uint32_t>(density)
                                           : rng.Below(100) < density;
        }
      EXPECT_EQ(MaskPenalty(c.data(), size), ReferencePenalty(c, size));
    }
  }
}

// Takes a finished symbol back to its unmasked state, then checks all eight scores in the trace
// against the reference.
TEST(MaskPenalty, ScoresOfRealCandidates) {
  qrtest::Random rng(9);
  auto trace = std::make_unique<Trace>();
  for (int32_t v : {1, 2, 7, 11, 12, 15, 27, 28, 31, 40}) {
    const int32_t level = 1 + rng.Below(4);
    SCOPED_TRACE(testing::Message() << v << "-" << level);
    const int32_t size = SymbolSize(v);
    const std::vector<int32_t> codes = qrtest::FittingPrefix(qrtest::RandomCodes(rng, 3000), v, level, 3000);
    std::vector<int32_t> matrix(static_cast<size_t>(size) * size);
    ASSERT_EQ(Encode(codes.data(), static_cast<int32_t>(codes.size()), v, level, matrix.data(),
                     trace.get()),
              kResultOk);
    // Rebuild the working matrix and score each candidate the plain way.
    std::vector<int32_t> working(matrix.size(), 0);
    PlaceFunctionPatterns(working.data(), size);
    const std::vector<int32_t> unmasked = qrtest::Unmasked(matrix, size, trace->mask);
    // Only cells left empty by the function patterns take data bits; the others keep their marks,
    // so that BuildCandidate can tell them from data.
    for (int32_t x = 0; x < size; ++x)
      for (int32_t y = 0; y < size; ++y)
        if (working[x * size + y] == kCellEmpty)
          working[x * size + y] = unmasked[x * size + y] ? kCellBit1 : kCellBit0;
    std::vector<uint8_t> candidate(matrix.size());
    for (int32_t m = 0; m < 8; ++m) {
      BuildCandidate(working.data(), size, level, m, candidate.data());
      EXPECT_EQ(trace->scores[m], ReferencePenalty(candidate, size)) << "mask " << m;
    }
    // The chosen mask has to give the encoder's own matrix again, which shows that the rebuilt
    // working matrix was the right one.
    BuildCandidate(working.data(), size, level, trace->mask, candidate.data());
    EXPECT_EQ(std::vector<int32_t>(candidate.begin(), candidate.end()), matrix);
  }
}

// The first row alone cannot tell masks 0 and 7, 2 and 3, or 1, 5 and 6 apart; the second row
// does.
TEST(Masks, Conditions) {
  // Row i, column j: the first modules of each pattern's first two rows.
  const char* rows[8][2] = {
      {"101010", "010101"}, {"111111", "000000"}, {"100100", "100100"}, {"100100", "001001"},
      {"111000", "111000"}, {"111111", "100000"}, {"111111", "111000"}, {"101010", "000111"}};
  for (int32_t m = 0; m < 8; ++m) {
    for (int32_t i = 0; i < 2; ++i) {
      for (int32_t j = 0; j < 6; ++j) {
        EXPECT_EQ(MaskCondition(m, i, j), rows[m][i][j] == '1') << m << " " << i << "," << j;
      }
    }
  }
}

TEST(Masks, CandidateTurnsWorkingValuesIntoModules) {
  const int32_t size = SymbolSize(1);
  std::vector<int32_t> working(size * size, kCellEmpty);
  PlaceFunctionPatterns(working.data(), size);
  // Version 1 holds 26 codewords of 8 bits, which makes 208.
  std::vector<uint8_t> bits(208);
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = i % 3 == 0;
  PlaceBits(working.data(), size, bits.data(), 208);
  // Filled with 9, a value no module may have, so a module that is never written fails the check
  // below.
  std::vector<uint8_t> out(size * size, 9);
  BuildCandidate(working.data(), size, 3, 5, out.data());
  for (int32_t x = 0; x < size; ++x) {
    for (int32_t y = 0; y < size; ++y) {
      const int32_t w = working[x * size + y];
      const uint8_t v = out[x * size + y];
      ASSERT_LE(v, 1);
      // MaskCondition takes the row first, hence y before x.
      const bool masked = MaskCondition(5, y, x);
      // Function modules keep their colour and data bits flip where the mask applies. A cell with
      // any other working value is only held to 0 or 1 here.
      if (w == kCellDark) { EXPECT_EQ(v, 1); }
      if (w == kCellLight) { EXPECT_EQ(v, 0); }
      if (w == kCellBit0) { EXPECT_EQ(v, masked ? 1 : 0); }
      if (w == kCellBit1) { EXPECT_EQ(v, masked ? 0 : 1); }
    }
  }
  std::vector<int32_t> symbol(out.begin(), out.end());
  // The mask number must also be readable from the symbol itself.
  EXPECT_EQ(qrtest::MaskOfSymbol(symbol, size, 3), 5);
}

}  // namespace
