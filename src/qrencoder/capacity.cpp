// Block structure of every version and error correction level: how many
// blocks, how many data codewords per block, how many error correction
// codewords per block. These are the figures of the QR Code Model 2 table of
// error correction characteristics; the blocks of the second group carry one
// data codeword more than those of the first.

#include <array>

#include "tessaloc_core.h"

namespace tessaloc {

namespace {

// Error correction codewords per block, by version and level L, M, Q, H.
constexpr int8_t kEcPerBlock[40][4] = {
    {7, 10, 13, 17},  {10, 16, 22, 28}, {15, 26, 18, 22}, {20, 18, 26, 16}, {26, 24, 18, 22},
    {18, 16, 24, 28}, {20, 18, 18, 26}, {24, 22, 22, 26}, {30, 22, 20, 24}, {18, 26, 24, 28},
    {20, 30, 28, 24}, {24, 22, 26, 28}, {26, 22, 24, 22}, {30, 24, 20, 24}, {22, 24, 30, 24},
    {24, 28, 24, 30}, {28, 28, 28, 28}, {30, 26, 28, 28}, {28, 26, 26, 26}, {28, 26, 30, 28},
    {28, 26, 28, 30}, {28, 28, 30, 24}, {30, 28, 30, 30}, {30, 28, 30, 30}, {26, 28, 30, 30},
    {28, 28, 28, 30}, {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30},
    {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30},
    {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30}};

// Number of blocks (both groups), by version and level L, M, Q, H.
constexpr int8_t kBlocks[40][4] = {
    {1, 1, 1, 1},     {1, 1, 1, 1},     {1, 1, 2, 2},     {1, 2, 2, 4},     {1, 2, 4, 4},
    {2, 4, 4, 4},     {2, 4, 6, 5},     {2, 4, 6, 6},     {2, 5, 8, 8},     {4, 5, 8, 8},
    {4, 5, 8, 11},    {4, 8, 10, 11},   {4, 9, 12, 16},   {4, 9, 16, 16},   {6, 10, 12, 18},
    {6, 10, 17, 16},  {6, 11, 16, 19},  {6, 13, 18, 21},  {7, 14, 21, 25},  {8, 16, 20, 25},
    {8, 17, 23, 25},  {9, 17, 23, 34},  {9, 18, 25, 30},  {10, 20, 27, 32}, {12, 21, 29, 35},
    {12, 23, 34, 37}, {12, 25, 34, 40}, {13, 26, 35, 42}, {14, 28, 38, 45}, {15, 29, 40, 48},
    {16, 31, 43, 51}, {17, 33, 45, 54}, {18, 35, 48, 57}, {19, 37, 51, 60}, {19, 38, 53, 63},
    {20, 40, 56, 66}, {21, 43, 59, 70}, {22, 45, 62, 74}, {24, 47, 65, 77}, {25, 49, 68, 81}};

// Modules of a version left for codewords and remainder bits once the
// function patterns and the format and version areas are drawn.
constexpr int32_t DataModules(int32_t version) {
  int32_t modules = (16 * version + 128) * version + 64;
  if (version >= 2) {
    const int32_t align = version / 7 + 2;
    modules -= (25 * align - 10) * align - 55;
    if (version >= 7) modules -= 36;
  }
  return modules;
}

struct Blocks {
  int32_t ec;  // codewords per block
  int32_t d1, b1, d2, b2;
};

constexpr std::array<Blocks, 160> MakeTable() {
  std::array<Blocks, 160> table{};
  for (int32_t v = 1; v <= 40; ++v) {
    const int32_t total = DataModules(v) / 8;
    for (int32_t l = 0; l < 4; ++l) {
      const int32_t ec = kEcPerBlock[v - 1][l];
      const int32_t blocks = kBlocks[v - 1][l];
      const int32_t longBlocks = total % blocks;
      const int32_t shortLength = total / blocks;
      Blocks& b = table[4 * (v - 1) + l];
      b.ec = ec;
      b.b1 = blocks - longBlocks;
      b.d1 = shortLength - ec;
      b.b2 = longBlocks;
      b.d2 = longBlocks > 0 ? b.d1 + 1 : 0;
    }
  }
  return table;
}

constexpr std::array<Blocks, 160> kTable = MakeTable();

constexpr const Blocks& At(int32_t version, int32_t level) {
  return kTable[4 * (version - 1) + (level - 1)];
}

constexpr int32_t DataCodewords(int32_t version, int32_t level) {
  return At(version, level).b1 * At(version, level).d1 + At(version, level).b2 * At(version, level).d2;
}

static_assert(DataModules(1) == 208 && DataModules(2) == 359 && DataModules(7) == 1568 &&
              DataModules(40) == 29648);
static_assert(DataModules(40) / 8 == kMaxCodewords);
static_assert(At(1, 1).ec == 7 && At(1, 1).d1 == 19 && At(1, 1).b2 == 0);
static_assert(At(1, 4).d1 == 9 && DataCodewords(1, 4) == 9);
static_assert(At(5, 3).ec == 18 && At(5, 3).b1 == 2 && At(5, 3).d1 == 15 && At(5, 3).b2 == 2 &&
              At(5, 3).d2 == 16);
static_assert(At(7, 4).ec == 26 && At(7, 4).b1 == 4 && At(7, 4).d1 == 13 && At(7, 4).b2 == 1);
static_assert(At(11, 2).ec == 30 && At(11, 2).b1 == 1 && At(11, 2).d1 == 50 &&
              At(11, 2).b2 == 4 && At(11, 2).d2 == 51);
static_assert(At(40, 1).b1 == 19 && At(40, 1).d1 == 118 && At(40, 1).b2 == 6 &&
              DataCodewords(40, 1) == kMaxDataCodewords);
static_assert(At(40, 4).b1 == 20 && At(40, 4).d1 == 15 && At(40, 4).b2 == 61 &&
              At(40, 4).ec * (At(40, 4).b1 + At(40, 4).b2) == kMaxEcCodewords);

}  // namespace

int32_t EcBitsPerBlock(int32_t version, int32_t level) { return 8 * At(version, level).ec; }
int32_t DataBitsPerBlock1(int32_t version, int32_t level) { return 8 * At(version, level).d1; }
int32_t DataBitsPerBlock2(int32_t version, int32_t level) { return 8 * At(version, level).d2; }
int32_t BlockCount1(int32_t version, int32_t level) { return At(version, level).b1; }
int32_t BlockCount2(int32_t version, int32_t level) { return At(version, level).b2; }
int32_t TotalCodewords(int32_t version) { return DataModules(version) / 8; }
int32_t RemainderBits(int32_t version) { return DataModules(version) % 8; }

}  // namespace tessaloc
