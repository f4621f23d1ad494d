// The layout of a symbol: function patterns, reserved areas, the zig-zag
// placement of the codeword bits, and the format and version information.

#include <array>

#include "tessaloc_core.h"

namespace tessaloc {

namespace {

// Alignment pattern centres of versions 2 to 40 (both directions), ending in 0.
constexpr uint8_t kAlignment[41][8] = {
    {},
    {},
    {6, 18},
    {6, 22},
    {6, 26},
    {6, 30},
    {6, 34},
    {6, 22, 38},
    {6, 24, 42},
    {6, 26, 46},
    {6, 28, 50},
    {6, 30, 54},
    {6, 32, 58},
    {6, 34, 62},
    {6, 26, 46, 66},
    {6, 26, 48, 70},
    {6, 26, 50, 74},
    {6, 30, 54, 78},
    {6, 30, 56, 82},
    {6, 30, 58, 86},
    {6, 34, 62, 90},
    {6, 28, 50, 72, 94},
    {6, 26, 50, 74, 98},
    {6, 30, 54, 78, 102},
    {6, 28, 54, 80, 106},
    {6, 32, 58, 84, 110},
    {6, 30, 58, 86, 114},
    {6, 34, 62, 90, 118},
    {6, 26, 50, 74, 98, 122},
    {6, 30, 54, 78, 102, 126},
    {6, 26, 52, 78, 104, 130},
    {6, 30, 56, 82, 108, 134},
    {6, 34, 60, 86, 112, 138},
    {6, 30, 58, 86, 114, 142},
    {6, 34, 62, 90, 118, 146},
    {6, 30, 54, 78, 102, 126, 150},
    {6, 24, 50, 76, 102, 128, 154},
    {6, 28, 54, 80, 106, 132, 158},
    {6, 32, 58, 84, 110, 136, 162},
    {6, 26, 54, 82, 110, 138, 166},
    {6, 30, 58, 86, 114, 142, 170}};

// Remainder of value * x^shift divided by the generator (BCH check bits).
constexpr uint32_t BchCheck(uint32_t value, int32_t shift, uint32_t generator, int32_t genDegree) {
  uint32_t r = value << shift;
  // Each set bit from 31 down to genDegree is cancelled by XORing the generator shifted under it,
  // so what remains is shorter than the generator. For version 7, 7 << 12 is 0x7000; bit 14 is
  // set, and XOR with 0x1F25 << 2 = 0x7C94 leaves 0x0C94, the check bits.
  for (int32_t bit = genDegree + 31 - shift; bit >= genDegree; --bit) {
    if (bit < 32 && (r >> bit) & 1u) r ^= generator << (bit - genDegree);
  }
  return r;
}

// Indexed by version; entries 0 to 6 stay zero, as version areas are reserved only from version 7
// on.
constexpr std::array<uint32_t, 41> MakeVersionWords() {
  std::array<uint32_t, 41> words{};
  for (uint32_t v = 7; v <= 40; ++v) words[v] = (v << 12) | BchCheck(v, 12, 0x1F25, 12);
  return words;
}

constexpr std::array<uint32_t, 41> kVersionWords = MakeVersionWords();
static_assert(kVersionWords[7] == 0x07C94 && kVersionWords[40] == 0x28C69);

// Cells are stored column after column, so x is multiplied by size. Nothing checks the range: x
// and y must lie in 0 to size - 1.
void Set(int32_t* m, int32_t size, int32_t x, int32_t y, int32_t v) { m[x * size + y] = v; }

void DrawFinder(int32_t* m, int32_t size, int32_t left, int32_t top) {
  for (int32_t dx = 0; dx < 7; ++dx) {
    for (int32_t dy = 0; dy < 7; ++dy) {
      // Distance to the nearest edge of the 7 x 7 square, 0 to 3; only distance 1 is light. At (2,
      // 5) it is 6 - 5 = 1, light; at (3, 3) it is 3, dark.
      const int32_t ring = dx < dy ? (dx < 6 - dy ? dx : 6 - dy) : (dy < 6 - dx ? dy : 6 - dx);
      Set(m, size, left + dx, top + dy, ring == 1 ? kCellLight : kCellDark);
    }
  }
}

}  // namespace

// Copies the table row up to its closing 0 and returns the number of centres. Size 45 is version 7
// and gives 6, 22, 38 and the result 3. Version 1 has none: the result is 0 and target is not
// written.
int32_t AlignmentCenters(int32_t* target, int32_t size) {
  const int32_t version = (size - 17) / 4;
  if (version < 2 || version > kMaxVersion) return 0;
  int32_t n = 0;
  while (n < 8 && kAlignment[version][n] != 0) {
    target[n] = kAlignment[version][n];
    ++n;
  }
  return n;
}

void DrawAlignmentPattern(int32_t cx, int32_t cy, int32_t* matrix, int32_t size) {
  for (int32_t dx = -2; dx <= 2; ++dx) {
    for (int32_t dy = -2; dy <= 2; ++dy) {
      const int32_t ax = dx < 0 ? -dx : dx;
      const int32_t ay = dy < 0 ? -dy : dy;
      const int32_t ring = ax > ay ? ax : ay;
      Set(matrix, size, cx + dx, cy + dy, ring == 1 ? kCellLight : kCellDark);
    }
  }
}

void PlaceFunctionPatterns(int32_t* m, int32_t size) {
  // Finders with their separators, in the three 8 x 8 corner areas.
  for (int32_t i = 0; i < 8; ++i) {
    Set(m, size, 7, i, kCellLight);
    Set(m, size, i, 7, kCellLight);
    Set(m, size, size - 8, i, kCellLight);
    Set(m, size, size - 1 - i, 7, kCellLight);
    Set(m, size, 7, size - 1 - i, kCellLight);
    Set(m, size, i, size - 8, kCellLight);
  }
  DrawFinder(m, size, 0, 0);
  DrawFinder(m, size, size - 7, 0);
  DrawFinder(m, size, 0, size - 7);

  // Timing patterns.
  for (int32_t i = 8; i <= size - 9; ++i) {
    const int32_t v = i % 2 == 0 ? kCellDark : kCellLight;
    Set(m, size, i, 6, v);
    Set(m, size, 6, i, v);
  }

  // Alignment patterns, drawn over the timing patterns where they cross.
  int32_t centres[8];
  const int32_t n = AlignmentCenters(centres, size);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      // These three positions would fall on the finders. Version 7 thus draws 6 of its 9
      // combinations, version 2 only the one at (18, 18).
      if ((i == 0 && j == 0) || (i == 0 && j == n - 1) || (i == n - 1 && j == 0)) continue;
      DrawAlignmentPattern(centres[i], centres[j], m, size);
    }
  }

  // Format areas.
  for (int32_t i = 0; i <= 8; ++i) {
    // Row 6 and column 6 belong to the timing patterns and must keep their modules.
    if (i == 6) continue;
    Set(m, size, i, 8, kCellReserved);
    Set(m, size, 8, i, kCellReserved);
  }
  for (int32_t i = size - 8; i < size; ++i) Set(m, size, i, 8, kCellReserved);
  // Starts one cell later than the loop above, because (8, size - 8) is the dark module.
  for (int32_t i = size - 7; i < size; ++i) Set(m, size, 8, i, kCellReserved);

  // The dark module.
  Set(m, size, 8, size - 8, kCellDark);

  // Version areas.
  if (size >= SymbolSize(7)) {
    for (int32_t a = 0; a < 6; ++a) {
      for (int32_t b = size - 11; b <= size - 9; ++b) {
        Set(m, size, b, a, kCellReserved);
        Set(m, size, a, b, kCellReserved);
      }
    }
  }
}

// Fills the cells still empty, in column pairs from the right edge, alternately upward and
// downward, and returns how many bits were placed. The function patterns and reserved areas must
// be drawn already, since only a non-empty cell keeps a bit out.
int32_t PlaceBits(int32_t* m, int32_t size, const uint8_t* bits, int32_t bitCount) {
  int32_t placed = 0;
  bool upward = true;
  for (int32_t right = size - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;  // the vertical timing column is passed over
    for (int32_t step = 0; step < size; ++step) {
      const int32_t y = upward ? size - 1 - step : step;
      for (int32_t x = right; x >= right - 1; --x) {
        int32_t& cell = m[x * size + y];
        // A taken cell uses up no bit, so the sequence resumes at the next free cell beyond a
        // pattern.
        if (cell != kCellEmpty) continue;
        if (placed >= bitCount) return placed;
        cell = bits[placed] ? kCellBit1 : kCellBit0;
        ++placed;
      }
    }
    upward = !upward;
  }
  return placed;
}

uint32_t FormatWord(int32_t level, int32_t mask) {
  static constexpr uint32_t kLevelBits[5] = {0, 1, 0, 3, 2};  // L 01, M 00, Q 11, H 10
  // Two level bits, then three mask bits, then ten check bits. Level 1 with mask 0 gives data 8,
  // check bits 0x3D6 and the word 0x23D6, which the final XOR turns into 0x77C4. Without that XOR,
  // level 2 with mask 0 would be all zeros.
  const uint32_t data = (kLevelBits[level] << 3) | static_cast<uint32_t>(mask);
  return ((data << 10) | BchCheck(data, 10, 0x537, 10)) ^ 0x5412;
}

uint32_t VersionWord(int32_t version) { return kVersionWords[version]; }

// Writes into a finished candidate of 0 and 1 modules, not into the working matrix with its cell
// codes. Each of the 15 bits goes to two places, lowest bit first.
void PlaceFormatInfo(uint8_t* s, int32_t level, int32_t mask, int32_t size) {
  const uint32_t word = FormatWord(level, mask);
  for (int32_t i = 0; i < 15; ++i) {
    const auto bit = static_cast<uint8_t>((word >> i) & 1u);
    for (int32_t copy = 0; copy < 2; ++copy) {
      int32_t x = 0;
      int32_t y = 0;
      FormatCell(i, copy, size, &x, &y);
      s[x * size + y] = bit;
    }
  }
}

void PlaceVersionInfo(uint8_t* s, int32_t size) {
  const uint32_t word = VersionWord((size - 17) / 4);
  for (int32_t i = 0; i < 18; ++i) {
    const uint8_t v = static_cast<uint8_t>((word >> i) & 1u);
    // Bits run in threes, lowest first: i % 3 picks one of the columns size - 11 to size - 9, i /
    // 3 the row 0 to 5. Bit 4 at size 45 lands on (35, 1), and the next line puts its mirror image
    // on (1, 35).
    s[(size - 11 + i % 3) * size + i / 3] = v;
    s[(i / 3) * size + size - 11 + i % 3] = v;
  }
}

}  // namespace tessaloc
