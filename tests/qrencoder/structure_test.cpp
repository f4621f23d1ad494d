// Block structure, Reed-Solomon arithmetic and the symbol's layout.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tessaloc_core.h"

namespace {

using namespace tessaloc;

// The standard's total codeword count of every version, written out here so
// that the geometry is checked against figures it was not derived from.
const int32_t kTotalCodewords[41] = {
    0,    26,   44,   70,   100,  134,  172,  196,  242,  292,  346,  404,  466,  532,
    581,  655,  733,  815,  901,  991,  1085, 1156, 1258, 1364, 1474, 1588, 1706, 1828,
    1921, 2051, 2185, 2323, 2465, 2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706};

// Data modules left over once whole codewords are placed. Version 2 has 359 data modules, 8 * 44 +
// 7, hence 7. The ranges are spelled out so that RemainderBits is checked against something other
// than itself.
int32_t ExpectedRemainder(int32_t v) {
  if (v >= 2 && v <= 6) return 7;
  if ((v >= 14 && v <= 20) || (v >= 28 && v <= 34)) return 3;
  if (v >= 21 && v <= 27) return 4;
  return 0;
}

// The matrix as it stands before data goes in: cells still kCellEmpty are the ones PlaceBits may
// fill. It is stored column by column, so column x, row y is at x * size + y.
std::vector<int32_t> Layout(int32_t version) {
  const int32_t size = SymbolSize(version);
  std::vector<int32_t> m(static_cast<size_t>(size) * size, 0);
  PlaceFunctionPatterns(m.data(), size);
  return m;
}

TEST(BlockStructure, EveryVersionAndLevel) {
  // The same thirteen lengths are tried in GeneratorPolynomials; a block length outside this list
  // would have no tested generator.
  const int32_t ecValues[] = {7, 10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30};
  for (int32_t v = 1; v <= 40; ++v) {
    for (int32_t l = 1; l <= 4; ++l) {
      SCOPED_TRACE(testing::Message() << v << "-" << "LMQH"[l - 1]);
      const int32_t e = EcBitsPerBlock(v, l) / 8;
      const int32_t d1 = DataBitsPerBlock1(v, l) / 8;
      const int32_t d2 = DataBitsPerBlock2(v, l) / 8;
      const int32_t b1 = BlockCount1(v, l);
      const int32_t b2 = BlockCount2(v, l);
      EXPECT_EQ(EcBitsPerBlock(v, l) % 8, 0);
      EXPECT_GE(b1, 1);
      // An absent second group must have both count and size zero. When present, its blocks are
      // one data codeword longer than those of the first.
      EXPECT_EQ(b2 == 0, d2 == 0);
      if (b2 > 0) {
        EXPECT_EQ(d2, d1 + 1);
      }
      EXPECT_NE(std::find(std::begin(ecValues), std::end(ecValues), e), std::end(ecValues));
      // Both groups together must fill the symbol exactly. For 5-Q that is 2 * (15 + 18) + 2 * (16
      // + 18) = 134.
      EXPECT_EQ(b1 * (d1 + e) + b2 * (d2 + e), kTotalCodewords[v]);
      EXPECT_LE(d2 + e, kMaxBlockCodewords);
      EXPECT_LE(b1 + b2, kMaxBlocks);
    }
    // A higher level never holds more data.
    for (int32_t l = 2; l <= 4; ++l) {
      // Each level is compared with the one below it, so the strict order runs through all four.
      EXPECT_LT(BlockCount1(v, l) * DataBitsPerBlock1(v, l) + BlockCount2(v, l) * DataBitsPerBlock2(v, l),
                BlockCount1(v, l - 1) * DataBitsPerBlock1(v, l - 1) +
                    BlockCount2(v, l - 1) * DataBitsPerBlock2(v, l - 1));
    }
  }
}

TEST(BlockStructure, SampleRows) {
  struct Row {
    int32_t v, l, e, b1, d1, b2, d2;
  };
  // Sizes here are in codewords while the functions return bits, hence the factor 8 below. The
  // last row adds up to 20 * (15 + 30) + 61 * (16 + 30) = 3706, the total of version 40.
  const Row rows[] = {{1, 1, 7, 1, 19, 0, 0},    {1, 2, 10, 1, 16, 0, 0},
                      {1, 4, 17, 1, 9, 0, 0},    {5, 3, 18, 2, 15, 2, 16},
                      {7, 4, 26, 4, 13, 1, 14},  {11, 2, 30, 1, 50, 4, 51},
                      {40, 1, 30, 19, 118, 6, 119}, {40, 4, 30, 20, 15, 61, 16}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.v << "-" << r.l);
    EXPECT_EQ(EcBitsPerBlock(r.v, r.l), 8 * r.e);
    EXPECT_EQ(BlockCount1(r.v, r.l), r.b1);
    EXPECT_EQ(DataBitsPerBlock1(r.v, r.l), 8 * r.d1);
    EXPECT_EQ(BlockCount2(r.v, r.l), r.b2);
    EXPECT_EQ(DataBitsPerBlock2(r.v, r.l), 8 * r.d2);
  }
}

TEST(ReedSolomon, FieldTables) {
  int32_t exp[256];
  int32_t log[256];
  BuildExpTable(exp);
  BuildLogTable(log, exp);
  // Each entry doubles the one before. After 128 the result leaves the byte and is reduced by
  // 0x11D: 256 xor 285 = 29.
  const int32_t first[] = {1, 2, 4, 8, 16, 32, 64, 128, 29, 58};
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(exp[i], first[i]);
  // The powers repeat after 255 steps, so 1 has the exponents 0 and 255; the log table holds 255.
  // Code that adds logarithms has to reduce the sum modulo 255.
  EXPECT_EQ(exp[255], 1);
  EXPECT_EQ(log[1], 255);
  EXPECT_EQ(log[2], 1);
  EXPECT_EQ(log[29], 8);
  // Zero is left out because it is no power of alpha and has no logarithm.
  for (int32_t v = 1; v < 256; ++v) EXPECT_EQ(exp[log[v]], v);
}

TEST(ReedSolomon, GeneratorPolynomials) {
  int32_t gen[31];
  ASSERT_TRUE(LoadGeneratorPoly(gen, 7));
  // Coefficients are stored as exponents of alpha, constant term first. The constant is the
  // product of the roots, 0 + 1 + ... + 6 = 21, and the final 0 means a leading coefficient of 1.
  const int32_t g7[] = {21, 102, 238, 149, 146, 229, 87, 0};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(gen[i], g7[i]);

  int32_t exp[256];
  int32_t log[256];
  BuildExpTable(exp);
  BuildLogTable(log, exp);
  for (int32_t e : {7, 10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30}) {
    SCOPED_TRACE(e);
    ASSERT_TRUE(LoadGeneratorPoly(gen, e));
    EXPECT_EQ(gen[e], 0);
    // Every alpha^i, i < e, is a root.
    for (int32_t i = 0; i < e; ++i) {
      int32_t sum = 0;
      // Evaluates the polynomial at alpha^i: multiplying powers adds their exponents, and addition
      // in the field is xor. A sum of zero means a root.
      for (int32_t k = 0; k <= e; ++k) sum ^= exp[(gen[k] + i * k) % 255];
      EXPECT_EQ(sum, 0) << "root alpha^" << i;
    }
  }
  // An unsupported degree must fail without touching the array; -7 cannot be an exponent, so it
  // serves as the marker.
  gen[0] = -7;
  EXPECT_FALSE(LoadGeneratorPoly(gen, 8));
  EXPECT_EQ(gen[0], -7);
}

TEST(ReedSolomon, BlockCodewords) {
  int32_t exp[256];
  int32_t log[256];
  int32_t gen[31];
  BuildExpTable(exp);
  BuildLogTable(log, exp);
  LoadGeneratorPoly(gen, 10);
  // "01234567" at version 1-M: its 41 bits from WritesTheStandardBits, four terminator bits and
  // three zeros fill six bytes, then 0xEC and 0x11 alternate up to 16.
  const uint8_t data[16] = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                            0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  const uint8_t expected[10] = {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
  uint8_t ec[10] = {};
  ComputeEcCodewords(data, 16, 10, gen, exp, log, ec);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(ec[i], expected[i]) << i;

  const uint8_t zeros[20] = {};
  // Left uninitialised on purpose of the check below: all thirty bytes must be written by the
  // call, even when the data is all zero and there is no logarithm to look up.
  uint8_t ec30[30];
  // The generator must be reloaded whenever the length changes, since its degree has to match the
  // count passed to ComputeEcCodewords.
  LoadGeneratorPoly(gen, 30);
  ComputeEcCodewords(zeros, 20, 30, gen, exp, log, ec30);
  for (uint8_t b : ec30) EXPECT_EQ(b, 0);
}

TEST(Layout, DataModulesOfEveryVersion) {
  for (int32_t v = 1; v <= 40; ++v) {
    SCOPED_TRACE(v);
    const std::vector<int32_t> m = Layout(v);
    const int32_t empty = static_cast<int32_t>(std::count(m.begin(), m.end(), kCellEmpty));
    // Ties the drawn patterns to the codeword table: a pattern or reserved area one module too
    // large or too small changes this count. Version 1 leaves 8 * 26 + 0 = 208.
    EXPECT_EQ(empty, 8 * kTotalCodewords[v] + ExpectedRemainder(v));
    EXPECT_EQ(TotalCodewords(v), kTotalCodewords[v]);
    EXPECT_EQ(RemainderBits(v), ExpectedRemainder(v));
  }
  const std::vector<int32_t> v1 = Layout(1);
  EXPECT_EQ(std::count(v1.begin(), v1.end(), kCellEmpty), 208);
}

TEST(Layout, FunctionPatterns) {
  const int32_t size1 = SymbolSize(1);
  const std::vector<int32_t> v1 = Layout(1);
  auto at = [](const std::vector<int32_t>& m, int32_t size, int32_t x, int32_t y) {
    return m[x * size + y];
  };
  EXPECT_EQ(at(v1, size1, 8, 13), kCellDark);  // the dark module
  // Finder: outer ring dark, next ring light, centre dark; separator light.
  const char* finder[8] = {"DDDDDDDL", "DLLLLLDL", "DLDDDLDL", "DLDDDLDL",
                           "DLDDDLDL", "DLLLLLDL", "DDDDDDDL", "LLLLLLLL"};
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      const int32_t want = finder[y][x] == 'D' ? kCellDark : kCellLight;
      EXPECT_EQ(at(v1, size1, x, y), want) << x << "," << y;
      // The pattern is symmetric, so mirroring the coordinate checks the other two corners with
      // the same table.
      EXPECT_EQ(at(v1, size1, size1 - 1 - x, y), want) << "top right " << x << "," << y;
      EXPECT_EQ(at(v1, size1, x, size1 - 1 - y), want) << "bottom left " << x << "," << y;
    }
  }
  // The timing lines run between the separators, columns and rows 8 to 12 in version 1, dark on
  // even coordinates.
  for (int32_t i = 8; i <= size1 - 9; ++i) {
    EXPECT_EQ(at(v1, size1, i, 6), i % 2 == 0 ? kCellDark : kCellLight);
    EXPECT_EQ(at(v1, size1, 6, i), i % 2 == 0 ? kCellDark : kCellLight);
  }
  EXPECT_EQ(at(v1, size1, 8, 6), kCellDark);  // timing, not format area
  EXPECT_EQ(at(v1, size1, 6, 8), kCellDark);
  EXPECT_EQ(at(v1, size1, 8, 7), kCellReserved);
  EXPECT_EQ(at(v1, size1, size1 - 8, 8), kCellReserved);
  EXPECT_EQ(at(v1, size1, 8, size1 - 7), kCellReserved);
  EXPECT_EQ(at(v1, size1, 0, size1 - 11), kCellEmpty);  // no version area before version 7

  // Version 2: one alignment pattern centred at (18, 18).
  const int32_t size2 = SymbolSize(2);
  const std::vector<int32_t> v2 = Layout(2);
  for (int32_t dx = -2; dx <= 2; ++dx) {
    for (int32_t dy = -2; dy <= 2; ++dy) {
      // The larger of the two distances numbers the square rings: 0 is the centre, 1 the light
      // ring, 2 the dark border.
      const bool ring1 = std::max(std::abs(dx), std::abs(dy)) == 1;
      EXPECT_EQ(at(v2, size2, 18 + dx, 18 + dy), ring1 ? kCellLight : kCellDark);
    }
  }

  // Version 7: six alignment patterns, two of them over the timing patterns,
  // and the version areas.
  const int32_t size7 = SymbolSize(7);
  const std::vector<int32_t> v7 = Layout(7);
  int32_t centres[8];
  ASSERT_EQ(AlignmentCenters(centres, size7), 3);
  EXPECT_EQ(centres[0], 6);
  EXPECT_EQ(centres[1], 22);
  EXPECT_EQ(centres[2], 38);
  for (int32_t cx : {6, 22, 38}) {
    for (int32_t cy : {6, 22, 38}) {
      // Three of the nine centre pairs fall on finder patterns and get no alignment pattern, which
      // leaves six.
      const bool finder = (cx == 6 && cy == 6) || (cx == 6 && cy == 38) || (cx == 38 && cy == 6);
      if (finder) continue;
      EXPECT_EQ(at(v7, size7, cx, cy), kCellDark) << cx << "," << cy;
      EXPECT_EQ(at(v7, size7, cx + 1, cy), kCellLight) << cx << "," << cy;
      EXPECT_EQ(at(v7, size7, cx + 2, cy + 2), kCellDark) << cx << "," << cy;
    }
  }
  EXPECT_EQ(at(v7, size7, 6, 21), kCellLight);  // alignment ring over the timing column
  for (int32_t a = 0; a < 6; ++a) {
    // Columns 34 to 36 by rows 0 to 5, and the same block with the axes swapped: 18 modules each,
    // one per bit of the version word.
    for (int32_t b = size7 - 11; b <= size7 - 9; ++b) {
      EXPECT_EQ(at(v7, size7, b, a), kCellReserved);
      EXPECT_EQ(at(v7, size7, a, b), kCellReserved);
    }
  }

  int32_t c32[8];
  ASSERT_EQ(AlignmentCenters(c32, SymbolSize(32)), 6);
  EXPECT_EQ(c32[5], 138);
  int32_t c40[8];
  ASSERT_EQ(AlignmentCenters(c40, SymbolSize(40)), 7);
  const int32_t want40[] = {6, 30, 58, 86, 114, 142, 170};
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(c40[i], want40[i]);
  // Starts at 2 because version 1 has no alignment pattern. The division is integral, so version 6
  // gives 2 centres and version 7 gives 3; the last one is always seven modules short of the size.
  for (int32_t v = 2; v <= 40; ++v) {
    int32_t c[8];
    const int32_t n = AlignmentCenters(c, SymbolSize(v));
    EXPECT_EQ(n, v / 7 + 2) << v;
    EXPECT_EQ(c[n - 1], SymbolSize(v) - 7) << v;
  }
}

TEST(Layout, PlacementOrder) {
  const int32_t size = SymbolSize(1);
  std::vector<int32_t> m = Layout(1);
  std::vector<uint8_t> bits(208, 0);
  // The first three bits become 1, 0, 1, enough to tell the order right, left, then one row up
  // from a purely vertical or horizontal one.
  bits[0] = 1;
  bits[2] = 1;
  EXPECT_EQ(PlaceBits(m.data(), size, bits.data(), 208), 208);
  EXPECT_EQ(m[(size - 1) * size + size - 1], kCellBit1);  // first bit
  EXPECT_EQ(m[(size - 2) * size + size - 1], kCellBit0);  // second
  EXPECT_EQ(m[(size - 1) * size + size - 2], kCellBit1);  // third
  EXPECT_EQ(std::count(m.begin(), m.end(), kCellEmpty), 0);
  // The last bit goes to the bottom of the leftmost pair: column 0 passes
  // downward and the finder stops it at row size - 9.
  std::vector<int32_t> n = Layout(1);
  bits.assign(208, 0);
  bits[207] = 1;
  PlaceBits(n.data(), size, bits.data(), 208);
  // Row 12 in version 1; the separator above the bottom left finder begins at row 13.
  EXPECT_EQ(n[0 * size + size - 9], kCellBit1);
}

TEST(Layout, FormatAndVersionWords) {
  // Level M has the standard's level bits 00, so with mask 0 the data and its check bits are all
  // zero and only the fixed xor pattern 0x5412 remains.
  EXPECT_EQ(FormatWord(2, 0), 0x5412u);
  EXPECT_EQ(FormatWord(1, 0), 0x77C4u);
  EXPECT_EQ(FormatWord(4, 7), 0x083Bu);
  EXPECT_EQ(FormatWord(2, 2), 0x5E7Cu);
  // The version itself is in the bits above the lowest twelve: 0x07C94 >> 12 is 7 and 0x28C69 >>
  // 12 is 40.
  EXPECT_EQ(VersionWord(7), 0x07C94u);
  EXPECT_EQ(VersionWord(40), 0x28C69u);

  // Both copies carry the same word, bit 14 at column 0 and at row size - 1.
  const int32_t size = SymbolSize(7);
  // Filled with 7, which is no bit value, so that the final count can tell written modules from
  // untouched ones.
  std::vector<uint8_t> s(static_cast<size_t>(size) * size, 7);
  PlaceFormatInfo(s.data(), 4, 7, size);  // 000100000111011
  const uint32_t word = 0x083B;
  for (int32_t i = 0; i < 15; ++i) {
    const uint8_t bit = (word >> i) & 1;
    // The first copy goes down column 8 and then left along row 8. Bits 6 to 8 are set apart
    // because the path steps over timing row 6 and turns the corner at (8, 8); from bit 9, 14 - i
    // steps over timing column 6.
    int32_t x1 = 8, y1 = i;
    if (i == 6) y1 = 7;
    if (i == 7) y1 = 8;
    if (i == 8) { x1 = 7; y1 = 8; }
    if (i >= 9) { x1 = 14 - i; y1 = 8; }
    EXPECT_EQ(s[x1 * size + y1], bit) << "first copy bit " << i;
    // Bits 0 to 7 run inward from the right edge on row 8, bits 8 to 14 down column 8 from row
    // size - 7. The row above that holds the dark module and is not part of the word.
    const int32_t x2 = i <= 7 ? size - 1 - i : 8;
    const int32_t y2 = i <= 7 ? 8 : size - 15 + i;
    EXPECT_EQ(s[x2 * size + y2], bit) << "second copy bit " << i;
  }
  PlaceVersionInfo(s.data(), size);
  for (int32_t i = 0; i < 18; ++i) {
    const uint8_t bit = (0x07C94 >> i) & 1;
    EXPECT_EQ(s[(size - 11 + i % 3) * size + i / 3], bit) << i;
    EXPECT_EQ(s[(i / 3) * size + size - 11 + i % 3], bit) << i;
  }
  // Two copies of 15 format bits and two of 18 version bits; any other write, the dark module
  // included, would lower the count.
  EXPECT_EQ(std::count(s.begin(), s.end(), 7), size * size - 30 - 36);
}

}  // namespace
