// Mask selection: each of the eight mask patterns is applied in turn, the
// candidate symbol is scored, and the lowest score wins (the lower mask number
// on a tie).
//
// The score is this encoder's own and decides which of eight valid symbols the
// caller receives, so its details stay exactly as they are:
//  - a run of 5 + k modules of one colour in a row or column scores 3 + k, but
//    only when it starts at index size - 6 or earlier;
//  - a 2 x 2 block of one colour scores 3 unless its top-left module already
//    belongs to a counted block, looking at the blocks column by column from
//    the left and within a column from the top; blocks touching the last row
//    or column are not counted;
//  - dark, light, dark, dark, dark, light, dark in a row or column scores 40,
//    with no light area asked for around it;
//  - the share of dark modules, as a truncated percentage, scores 10 for every
//    full 5 of its distance from 50.
//
// Scoring eight candidates is most of the work of a call, so a candidate is
// held as bit sets, one per row and one per column, and every rule works on
// whole machine words.

#include <array>

#include "tessaloc_core.h"

namespace tessaloc {

namespace {

constexpr int32_t kMaxWords = (kMaxSize + 63) / 64;  // 3

template <int W>
struct Line {
  uint64_t w[W];
};

template <int W>
inline Line<W> And(const Line<W>& a, const Line<W>& b) {
  Line<W> r;
  for (int i = 0; i < W; ++i) r.w[i] = a.w[i] & b.w[i];
  return r;
}

template <int W>
inline Line<W> AndNot(const Line<W>& a, const Line<W>& b) {
  Line<W> r;
  for (int i = 0; i < W; ++i) r.w[i] = a.w[i] & ~b.w[i];
  return r;
}

template <int W>
inline Line<W> Or(const Line<W>& a, const Line<W>& b) {
  Line<W> r;
  for (int i = 0; i < W; ++i) r.w[i] = a.w[i] | b.w[i];
  return r;
}

// Bits that are equal in a and b, within `valid`.
template <int W>
inline Line<W> Same(const Line<W>& a, const Line<W>& b, const Line<W>& valid) {
  Line<W> r;
  for (int i = 0; i < W; ++i) r.w[i] = ~(a.w[i] ^ b.w[i]) & valid.w[i];
  return r;
}

// Bit k of the result is bit k + s of a (0 past the end); s in 1..63.
template <int W>
inline Line<W> Down(const Line<W>& a, int s) {
  Line<W> r;
  for (int i = 0; i < W; ++i) {
    r.w[i] = a.w[i] >> s;
    if (i + 1 < W) r.w[i] |= a.w[i + 1] << (64 - s);
  }
  return r;
}

// Bit k of the result is bit k - 1 of a.
template <int W>
inline Line<W> UpOne(const Line<W>& a) {
  Line<W> r;
  for (int i = 0; i < W; ++i) {
    r.w[i] = a.w[i] << 1;
    if (i > 0) r.w[i] |= a.w[i - 1] >> 63;
  }
  return r;
}

// Bits set in a word, without the library call that the baseline x86-64
// instruction set makes of a population count.
inline int32_t Ones(uint64_t v) {
  v = v - ((v >> 1) & 0x5555555555555555ull);
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int32_t>((v * 0x0101010101010101ull) >> 56);
}

template <int W>
inline int32_t Count(const Line<W>& a) {
  int32_t n = 0;
  for (int i = 0; i < W; ++i) n += Ones(a.w[i]);
  return n;
}

template <int W>
inline bool Test(const Line<W>& a, int32_t k) {
  return (a.w[k / 64] >> (k % 64)) & 1u;
}

// The bits 0 to n - 1.
template <int W>
inline Line<W> Below(int32_t n) {
  Line<W> r;
  for (int i = 0; i < W; ++i) {
    const int32_t bits = n - 64 * i;
    r.w[i] = bits >= 64 ? ~0ull : bits <= 0 ? 0 : (1ull << bits) - 1;
  }
  return r;
}

// Mask patterns as words. Along a row the patterns repeat every 6 columns,
// along a column every 12 rows, so a row's pattern depends on its index
// modulo 12 and a column's on its index modulo 6.
struct MaskWords {
  uint64_t row[8][12][kMaxWords];  // [mask][y % 12][word]: bit j = column j
  uint64_t col[8][6][kMaxWords];   // [mask][x % 6][word]: bit i = row i
};

constexpr MaskWords MakeMaskWords() {
  MaskWords t{};
  for (int32_t m = 0; m < 8; ++m) {
    for (int32_t r = 0; r < 12; ++r)
      for (int32_t j = 0; j < 64 * kMaxWords; ++j)
        if (MaskCondition(m, r, j)) t.row[m][r][j / 64] |= 1ull << (j % 64);
    for (int32_t c = 0; c < 6; ++c)
      for (int32_t i = 0; i < 64 * kMaxWords; ++i)
        if (MaskCondition(m, i, c)) t.col[m][c][i / 64] |= 1ull << (i % 64);
  }
  return t;
}

constexpr MaskWords kMaskWords = MakeMaskWords();
static_assert(MaskCondition(4, 13, 7) == MaskCondition(4, 1, 1) &&
              MaskCondition(7, 25, 20) == MaskCondition(7, 1, 2));

// A candidate: rows[y] holds bit x for module (x, y), cols[x] bit y.
template <int W>
struct Symbol {
  Line<W> rows[kMaxSize];
  Line<W> cols[kMaxSize];
};

// The rules that look along one row or column: runs and finder-like patterns.
template <int W>
inline int32_t LineScore(const Line<W>& line, int32_t size, const Line<W>& firstSize1,
                         const Line<W>& firstSize6) {
  // same[k]: modules k and k + 1 have one colour. A run of L >= 5 modules
  // starting at s sets four[s .. s + L - 5]: L - 4 bits, and one start.
  const Line<W> same = Same(line, Down(line, 1), firstSize1);
  const Line<W> four = And(And(same, Down(same, 1)), And(Down(same, 2), Down(same, 3)));
  const Line<W> starts = AndNot(four, UpOne(four));
  int32_t score = Count(four) + 2 * Count(starts);
  if (size >= 5 && Test(starts, size - 5)) score -= 3;  // a run that starts too late

  // dark, light, dark, dark, dark, light, dark from bit k on
  Line<W> finder = AndNot(line, Down(line, 1));
  finder = And(finder, And(Down(line, 2), Down(line, 3)));
  finder = And(finder, AndNot(Down(line, 4), Down(line, 5)));
  finder = And(And(finder, Down(line, 6)), firstSize6);
  return score + 40 * Count(finder);
}

template <int W>
int32_t Score(const Symbol<W>& s, int32_t size) {
  const Line<W> firstSize1 = Below<W>(size - 1);
  const Line<W> firstSize2 = Below<W>(size - 2);
  const Line<W> firstSize6 = Below<W>(size - 6);
  int32_t score = 0;
  int32_t dark = 0;
  for (int32_t y = 0; y < size; ++y) {
    score += LineScore(s.rows[y], size, firstSize1, firstSize6);
    dark += Count(s.rows[y]);
  }
  for (int32_t x = 0; x < size; ++x) score += LineScore(s.cols[x], size, firstSize1, firstSize6);

  // 2 x 2 blocks, column by column. flags: rows of column x already covered by
  // a block counted in column x - 1.
  Line<W> flags{};
  for (int32_t x = 0; x + 2 < size; ++x) {
    const Line<W>& c = s.cols[x];
    const Line<W> across = Same(c, s.cols[x + 1], firstSize1);  // (x, y) = (x + 1, y)
    const Line<W> down = Same(c, Down(c, 1), firstSize2);       // (x, y) = (x, y + 1)
    const Line<W> open = AndNot(And(And(across, Down(across, 1)), down), flags);
    // A counted block flags the top-left module of the one below it, so in a
    // stretch of open positions every second one counts.
    Line<W> counted{};
    uint64_t carry = 0;
    for (int i = 0; i < W; ++i) {
      uint64_t rest = open.w[i] & ~carry;
      uint64_t out = 0;
      while (rest != 0) {
        const uint64_t low = rest & (~rest + 1);
        out |= low;
        rest &= ~(low | (low << 1));
      }
      counted.w[i] = out;
      carry = out >> 63;
    }
    score += 3 * Count(counted);
    flags = Or(counted, UpOne(counted));
  }
  return score + BalancePenalty(dark, size);
}

// The parts of a candidate that the mask does not change.
template <int W>
struct Layers {
  Symbol<W> fixed;  // dark function modules and version information
  Symbol<W> data;   // data and error correction modules
  Symbol<W> ones;   // data bits of value 1
};

template <int W>
inline void SetBit(Symbol<W>& s, int32_t x, int32_t y) {
  s.rows[y].w[x / 64] |= 1ull << (x % 64);
  s.cols[x].w[y / 64] |= 1ull << (y % 64);
}

template <int W>
void Split(const int32_t* working, int32_t size, Layers<W>& layers) {
  layers = Layers<W>{};
  for (int32_t x = 0; x < size; ++x) {
    for (int32_t y = 0; y < size; ++y) {
      switch (working[x * size + y]) {
        case kCellDark: SetBit(layers.fixed, x, y); break;
        case kCellBit1: SetBit(layers.ones, x, y); [[fallthrough]];
        case kCellBit0: SetBit(layers.data, x, y); break;
        default: break;
      }
    }
  }
  if (size >= SymbolSize(7)) {
    const uint32_t word = VersionWord((size - 17) / 4);
    for (int32_t i = 0; i < 18; ++i) {
      if (((word >> i) & 1u) == 0) continue;
      SetBit(layers.fixed, size - 11 + i % 3, i / 3);
      SetBit(layers.fixed, i / 3, size - 11 + i % 3);
    }
  }
}

template <int W>
void Build(const Layers<W>& layers, int32_t size, int32_t level, int32_t mask, Symbol<W>& out) {
  for (int32_t y = 0; y < size; ++y) {
    const uint64_t* pattern = kMaskWords.row[mask][y % 12];
    for (int i = 0; i < W; ++i)
      out.rows[y].w[i] = layers.fixed.rows[y].w[i] |
                         (layers.ones.rows[y].w[i] ^ (pattern[i] & layers.data.rows[y].w[i]));
  }
  for (int32_t x = 0; x < size; ++x) {
    const uint64_t* pattern = kMaskWords.col[mask][x % 6];
    for (int i = 0; i < W; ++i)
      out.cols[x].w[i] = layers.fixed.cols[x].w[i] |
                         (layers.ones.cols[x].w[i] ^ (pattern[i] & layers.data.cols[x].w[i]));
  }
  const uint32_t word = FormatWord(level, mask);
  for (int32_t i = 0; i < 15; ++i) {
    if (((word >> i) & 1u) == 0) continue;
    for (int32_t copy = 0; copy < 2; ++copy) {
      int32_t x = 0;
      int32_t y = 0;
      FormatCell(i, copy, size, &x, &y);
      SetBit(out, x, y);
    }
  }
}

template <int W>
int32_t ChooseAndApply(int32_t* matrix, int32_t level, int32_t size, int32_t* scores) {
  Layers<W> layers;
  Split(matrix, size, layers);
  Symbol<W> candidate;
  int32_t best = 9999999;
  int32_t chosen = 0;
  for (int32_t m = 0; m < 8; ++m) {
    Build(layers, size, level, m, candidate);
    const int32_t s = Score(candidate, size);
    if (scores != nullptr) scores[m] = s;
    if (s < best) {
      best = s;
      chosen = m;
    }
  }
  Build(layers, size, level, chosen, candidate);
  for (int32_t x = 0; x < size; ++x) {
    const Line<W>& c = candidate.cols[x];
    for (int32_t y = 0; y < size; ++y) matrix[x * size + y] = Test(c, y) ? 1 : 0;
  }
  return chosen;
}

template <int W>
int32_t ScoreModules(const uint8_t* c, int32_t size) {
  Symbol<W> s{};
  for (int32_t x = 0; x < size; ++x)
    for (int32_t y = 0; y < size; ++y)
      if (c[x * size + y] != 0) SetBit(s, x, y);
  return Score(s, size);
}

}  // namespace

void BuildCandidate(const int32_t* working, int32_t size, int32_t level, int32_t mask,
                    uint8_t* out) {
  for (int32_t x = 0; x < size; ++x) {
    const int32_t* column = working + x * size;
    uint8_t* target = out + x * size;
    for (int32_t y = 0; y < size; ++y) {
      switch (column[y]) {
        case kCellBit0: target[y] = MaskCondition(mask, y, x) ? 1 : 0; break;
        case kCellBit1: target[y] = MaskCondition(mask, y, x) ? 0 : 1; break;
        case kCellDark: target[y] = 1; break;
        default: target[y] = 0; break;  // light; the reserved areas are written below
      }
    }
  }
  PlaceFormatInfo(out, level, mask, size);
  if (size >= SymbolSize(7)) PlaceVersionInfo(out, size);
}

int32_t MaskPenalty(const uint8_t* candidate, int32_t size) {
  if (size <= 64) return ScoreModules<1>(candidate, size);
  if (size <= 128) return ScoreModules<2>(candidate, size);
  return ScoreModules<3>(candidate, size);
}

int32_t BalancePenalty(int32_t dark, int32_t size) {
  const int32_t p = (100 * dark) / (size * size) - 50;
  return 10 * ((p < 0 ? -p : p) / 5);
}

int32_t ApplyBestMask(int32_t* matrix, int32_t level, int32_t size, int32_t* scores) {
  if (size <= 64) return ChooseAndApply<1>(matrix, level, size, scores);
  if (size <= 128) return ChooseAndApply<2>(matrix, level, size, scores);
  return ChooseAndApply<3>(matrix, level, size, scores);
}

}  // namespace tessaloc
