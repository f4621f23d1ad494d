// Mask selection: each of the eight mask patterns is applied in turn, the
// candidate symbol is scored, and the lowest score wins (the lower mask number
// on a tie).
//
// The score is this encoder's own and decides which of eight valid symbols the
// caller receives, so its details stay exactly as they are:
//  - a run of 5 + k modules of one colour in a row or column scores 3 + k, but
//    only when it starts at index size - 6 or earlier;
//  - a 2 x 2 block of one colour scores 3 unless its top-left module already
//    belongs to a counted block; blocks touching the last row or column are
//    not counted;
//  - dark, light, dark, dark, dark, light, dark in a row or column scores 40,
//    with no light area asked for around it;
//  - the share of dark modules, as a truncated percentage, scores 10 for every
//    full 5 of its distance from 50.

#include <cstring>

#include "tessaloc_core.h"

namespace tessaloc {

bool MaskCondition(int32_t mask, int32_t i, int32_t j) {
  switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
}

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

int32_t MaskPenalty(const uint8_t* c, int32_t size, uint8_t* flags) {
  std::memset(flags, 0, static_cast<size_t>(size) * static_cast<size_t>(size));
  auto at = [c, size](int32_t x, int32_t y) { return c[x * size + y]; };
  int32_t score = 0;
  int32_t dark = 0;
  for (int32_t x = 0; x < size; ++x) {
    for (int32_t y = 0; y < size; ++y) {
      const uint8_t v = at(x, y);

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

      if (x <= size - 3 && y <= size - 3 && flags[x * size + y] == 0 && at(x + 1, y) == v &&
          at(x, y + 1) == v && at(x + 1, y + 1) == v) {
        score += 3;
        flags[x * size + y] = 1;
        flags[(x + 1) * size + y] = 1;
        flags[x * size + y + 1] = 1;
        flags[(x + 1) * size + y + 1] = 1;
      }

      if (v == 1) {
        if (x <= size - 7 && at(x + 1, y) == 0 && at(x + 2, y) == 1 && at(x + 3, y) == 1 &&
            at(x + 4, y) == 1 && at(x + 5, y) == 0 && at(x + 6, y) == 1)
          score += 40;
        if (y <= size - 7 && at(x, y + 1) == 0 && at(x, y + 2) == 1 && at(x, y + 3) == 1 &&
            at(x, y + 4) == 1 && at(x, y + 5) == 0 && at(x, y + 6) == 1)
          score += 40;
        ++dark;
      }
    }
  }
  return score + BalancePenalty(dark, size);
}

int32_t BalancePenalty(int32_t dark, int32_t size) {
  const int32_t p = (100 * dark) / (size * size) - 50;
  return 10 * ((p < 0 ? -p : p) / 5);
}

int32_t ApplyBestMask(int32_t* matrix, int32_t level, int32_t size, int32_t* scores) {
  uint8_t trial[kMaxModules];
  uint8_t flags[kMaxModules];
  int32_t best = 9999999;
  int32_t chosen = 0;
  for (int32_t m = 0; m < 8; ++m) {
    BuildCandidate(matrix, size, level, m, trial);
    const int32_t s = MaskPenalty(trial, size, flags);
    if (scores != nullptr) scores[m] = s;
    if (s < best) {
      best = s;
      chosen = m;
    }
  }
  BuildCandidate(matrix, size, level, chosen, trial);
  const int32_t n = size * size;
  for (int32_t i = 0; i < n; ++i) matrix[i] = trial[i];
  return chosen;
}

}  // namespace tessaloc
