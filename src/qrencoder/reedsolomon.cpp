// Reed-Solomon error correction over GF(256) with the field polynomial
// x^8 + x^4 + x^3 + x^2 + 1 and alpha = 2.

#include <array>

#include "tessaloc_core.h"

namespace tessaloc {

namespace {

// Does the field arithmetic at compile time: the power and log tables and the generator
// polynomials are constants, which the functions at the end copy or rebuild into arrays of the
// caller. ComputeEcCodewords takes those arrays as arguments, so the power table must be filled
// before the log table, and both, with the generator for the same e, before the division. Products
// are formed by adding logs, and zero, which has no log, is skipped before the lookup.
constexpr int32_t kFieldPoly = 0x11D;

constexpr std::array<int32_t, 256> MakeExp() {
  std::array<int32_t, 256> exp{};
  int32_t v = 1;
  for (int32_t i = 0; i < 256; ++i) {
    exp[i] = v;
    v <<= 1;
    // v is below 256 before the shift, so one XOR is enough to reduce it: 128 becomes 256, and 256
    // ^ 0x11D = 29, which is kExp[8].
    if (v & 0x100) v ^= kFieldPoly;
  }
  return exp;
}

constexpr std::array<int32_t, 256> kExp = MakeExp();

constexpr std::array<int32_t, 256> MakeLog() {
  std::array<int32_t, 256> log{};
  // Leaves out i = 0 because kExp[0] and kExp[255] are both 1; log[1] is therefore 255, and log[0]
  // keeps a 0 that means nothing.
  for (int32_t i = 255; i >= 1; --i) log[kExp[i]] = i;
  return log;
}

constexpr std::array<int32_t, 256> kLog = MakeLog();

// Generator polynomial (x - alpha^0)(x - alpha^1)...(x - alpha^(e-1)) as the
// exponents of its coefficients, lowest power first.
template <int E>
constexpr std::array<int32_t, E + 1> MakeGenerator() {
  std::array<int32_t, E + 1> coef{};  // field elements, lowest power first
  coef[0] = 1;
  int32_t degree = 0;
  for (int32_t i = 0; i < E; ++i) {
    // multiply by (x + alpha^i)
    std::array<int32_t, E + 1> next{};
    for (int32_t k = 0; k <= degree; ++k) {
      next[k + 1] ^= coef[k];
      if (coef[k] != 0) next[k] ^= kExp[(kLog[coef[k]] + i) % 255];
    }
    coef = next;
    ++degree;
  }
  std::array<int32_t, E + 1> exponents{};
  // The leading 1 has log 255, which the modulus turns into exponent 0. A zero coefficient could
  // not be told from a 1 here, but these generators have none.
  for (int32_t k = 0; k <= E; ++k) exponents[k] = kLog[coef[k]] % 255;
  return exponents;
}

constexpr auto kGen7 = MakeGenerator<7>();
constexpr auto kGen10 = MakeGenerator<10>();
constexpr auto kGen13 = MakeGenerator<13>();
constexpr auto kGen15 = MakeGenerator<15>();
constexpr auto kGen16 = MakeGenerator<16>();
constexpr auto kGen17 = MakeGenerator<17>();
constexpr auto kGen18 = MakeGenerator<18>();
constexpr auto kGen20 = MakeGenerator<20>();
constexpr auto kGen22 = MakeGenerator<22>();
constexpr auto kGen24 = MakeGenerator<24>();
constexpr auto kGen26 = MakeGenerator<26>();
constexpr auto kGen28 = MakeGenerator<28>();
constexpr auto kGen30 = MakeGenerator<30>();

static_assert(kGen7[0] == 21 && kGen7[1] == 102 && kGen7[2] == 238 && kGen7[3] == 149 &&
              kGen7[4] == 146 && kGen7[5] == 229 && kGen7[6] == 87 && kGen7[7] == 0);
static_assert(kExp[8] == 29 && kExp[255] == 1 && kLog[1] == 255 && kLog[29] == 8);

template <std::size_t N>
void Copy(const std::array<int32_t, N>& from, int32_t* to) {
  for (std::size_t i = 0; i < N; ++i) to[i] = from[i];
}

}  // namespace

void BuildExpTable(int32_t* exp) {
  for (int32_t i = 0; i < 256; ++i) exp[i] = kExp[i];
}

void BuildLogTable(int32_t* log, const int32_t* exp) {
  log[0] = 0;
  for (int32_t i = 255; i >= 1; --i) log[exp[i]] = i;
}

// target needs room for e + 1 elements, 31 for the largest e.
bool LoadGeneratorPoly(int32_t* target, int32_t e) {
  switch (e) {
    case 7: Copy(kGen7, target); return true;
    case 10: Copy(kGen10, target); return true;
    case 13: Copy(kGen13, target); return true;
    case 15: Copy(kGen15, target); return true;
    case 16: Copy(kGen16, target); return true;
    case 17: Copy(kGen17, target); return true;
    case 18: Copy(kGen18, target); return true;
    case 20: Copy(kGen20, target); return true;
    case 22: Copy(kGen22, target); return true;
    case 24: Copy(kGen24, target); return true;
    case 26: Copy(kGen26, target); return true;
    case 28: Copy(kGen28, target); return true;
    case 30: Copy(kGen30, target); return true;
    default: return false;
  }
}

// e must lie between 1 and kMaxEcPerBlock, the size of the register.
void ComputeEcCodewords(const uint8_t* data, int32_t d, int32_t e, const int32_t* gen,
                        const int32_t* exp, const int32_t* log, uint8_t* ec) {
  // Long division of data(x) * x^e by the generator, whose leading
  // coefficient is 1. The remainder register holds the coefficients of
  // x^(e-1) down to x^0.
  uint8_t rem[kMaxEcPerBlock] = {};
  for (int32_t i = 0; i < d; ++i) {
    const int32_t factor = data[i] ^ rem[0];
    // The shift drops the leading term, which the generator's leading 1 would cancel anyway.
    for (int32_t j = 0; j + 1 < e; ++j) rem[j] = rem[j + 1];
    rem[e - 1] = 0;
    if (factor == 0) continue;
    const int32_t a = log[factor];
    // rem[j] is the coefficient of x^(e-1-j): it takes generator term x^(e-1-j).
    for (int32_t j = 0; j < e; ++j) {
      // At most 254 + 255 = 509, so one subtraction suffices; a sum of exactly 255 stays and reads
      // exp[255] = 1.
      int32_t s = gen[e - 1 - j] + a;
      if (s > 255) s -= 255;
      rem[j] = static_cast<uint8_t>(rem[j] ^ exp[s]);
    }
  }
  for (int32_t j = 0; j < e; ++j) ec[j] = rem[j];
}

}  // namespace tessaloc
