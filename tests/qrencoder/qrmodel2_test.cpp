// QRmodel2 as callers see it: result codes, what happens to the matrix, the
// padding, the library's export, and calls from several threads.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qr_support.h"
#include "tessaloc.h"
#include "tessaloc_core.h"

namespace {

using namespace tessaloc;

constexpr int32_t kGuard = 64;
// Differs from the fills used below and from module values 0 and 1, so a stray write of those
// shows up.
constexpr int32_t kGuardValue = 0x5A5A5A5A;

// A matrix with guard elements before and after the symbol's elements.
struct Guarded {
  // Both guards lie in the same vector as the symbol: 21 * 21 elements make 441 + 128 = 569 cells.
  // A write slightly out of bounds therefore lands in memory the test owns and can inspect.
  explicit Guarded(int32_t elements, int32_t fill = 7)
      : cells(static_cast<size_t>(elements) + 2 * kGuard, fill), n(elements) {
    std::fill(cells.begin(), cells.begin() + kGuard, kGuardValue);
    std::fill(cells.end() - kGuard, cells.end(), kGuardValue);
  }
  int32_t* data() { return cells.data() + kGuard; }
  bool GuardsIntact() const {
    for (int32_t i = 0; i < kGuard; ++i) {
      // Checks the front guard forwards and the rear guard backwards in one pass.
      if (cells[i] != kGuardValue || cells[cells.size() - 1 - i] != kGuardValue) return false;
    }
    return true;
  }
  bool All(int32_t v) const {
    return std::all_of(cells.begin() + kGuard, cells.end() - kGuard, [v](int32_t c) { return c == v; });
  }
  std::vector<int32_t> Symbol() const { return {cells.begin() + kGuard, cells.end() - kGuard}; }
  std::vector<int32_t> cells;
  int32_t n;
};

TEST(QRmodel2, ArgumentErrorsInOrderAndMatrixUntouched) {
  struct Case {
    int32_t count, version, level, result;
  };
  // Cases with several wrong arguments fix the order of the checks: count gives 3 before version
  // gives 1, and version before level gives 2. So {0, 99, 9} must return 3 and {5, 0, 9} must
  // return 1.
  const Case cases[] = {
      {0, 1, 1, 3},       {7090, 1, 1, 3},   {-1, 1, 1, 3},       {INT_MIN, 1, 1, 3},
      {0, 99, 9, 3},      {5, 0, 9, 1},      {5, 41, 2, 1},       {5, -1, 2, 1},
      {5, INT_MAX, 0, 1}, {5, 1, 0, 2},      {5, 1, 5, 2},        {5, 40, -3, 2},
  };
  const std::vector<int32_t> codes = qrtest::Codes("12345");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.version << " " << c.level);
    // Sized for version 40, because versions such as 99 or -1 have no symbol size of their own.
    Guarded m(SymbolSize(40) * SymbolSize(40), 7);
    EXPECT_EQ(QRmodel2(codes.data(), c.count, c.version, c.level, m.data()), c.result);
    EXPECT_TRUE(m.All(7));
    EXPECT_TRUE(m.GuardsIntact());
  }
  // No array is looked at when the arguments are wrong.
  EXPECT_EQ(QRmodel2(nullptr, 0, 1, 1, nullptr), 3);
  EXPECT_EQ(QRmodel2(nullptr, 1, 0, 1, nullptr), 1);
  EXPECT_EQ(QRmodel2(nullptr, 1, 1, 0, nullptr), 2);
}

TEST(QRmodel2, CountLimitsPassTheFirstCheck) {
  // At version 40, 7089 digits form 2363 groups of three, so the stream has 4 + 14 + 23630 = 23648
  // bits and still has to fit.
  std::vector<int32_t> digits(kMaxCount, '7');
  for (int32_t count : {1, kMaxCount}) {
    Guarded m(SymbolSize(40) * SymbolSize(40));
    EXPECT_EQ(QRmodel2(digits.data(), count, 40, 1, m.data()), 0) << count;
    EXPECT_TRUE(m.GuardsIntact());
  }
}

// When the data does not fit, the result is the number of bits needed and the matrix is set to 0,
// unlike argument errors, which leave it alone.
TEST(QRmodel2, TooMuchDataClearsTheMatrix) {
  struct Case {
    std::vector<int32_t> codes;
    int32_t version, level, result;
  };
  std::vector<Case> cases;
  // Twenty bytes need 4 + 8 + 20 * 8 = 172 bits, ten need 92; level 4 of version 1 holds 72.
  cases.push_back({std::vector<int32_t>(20, 0x61), 1, 4, 172});
  cases.push_back({std::vector<int32_t>(10, 0x61), 1, 4, 92});
  // The width of the kanji character count changes after versions 9 and 26, so both sides of each
  // step are tried.
  for (int32_t v : {1, 9, 10, 26, 27, 40}) {
    const int32_t indicator = v <= 9 ? 8 : v <= 26 ? 10 : 12;
    // -32448 is 0x8140 as a signed 16-bit value. Each kanji takes 13 bits, so version 1 needs 4 +
    // 8 + 92157 = 92169.
    cases.push_back({std::vector<int32_t>(kMaxCount, -32448), v, 1, 4 + indicator + 13 * kMaxCount});
  }
  // 7089 digits need 14 count bits; at version 1 only ten are written.
  cases.push_back({std::vector<int32_t>(kMaxCount, '1'), 1, 1, 4 + 10 + 23630});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.codes.size() << " at " << c.version);
    const int32_t size = SymbolSize(c.version);
    Guarded m(size * size, 7);
    EXPECT_EQ(QRmodel2(c.codes.data(), static_cast<int32_t>(c.codes.size()), c.version, c.level,
                       m.data()),
              c.result);
    EXPECT_TRUE(m.All(0));
    EXPECT_TRUE(m.GuardsIntact());
  }
}

TEST(QRmodel2, CodesNoModeCarriesAreRefused) {
  // A code that no mode can carry ends the call with its own result, before
  // the matrix is touched.
  const std::vector<std::vector<int32_t>> inputs = {
      {'a', 0x80, 'b'}, {0x9F}, {0xE0}, {0xFF},  {256},
      {'1', 33088},     // 0x8140 without its sign
      {-32449},         // 0x813F
      {-5184},          // 0xEBC0
      {-1536},          // 0xFA00
      {static_cast<int16_t>(0x8A30)},  // second byte below 0x40
      {INT_MIN},        {INT_MAX},
  };
  for (const std::vector<int32_t>& codes : inputs) {
    SCOPED_TRACE(codes.back());
    Guarded m(21 * 21, 7);
    EXPECT_EQ(QRmodel2(codes.data(), static_cast<int32_t>(codes.size()), 1, 1, m.data()),
              TESSALOC_NO_MODE);
    // The fill of 7 must survive, which tells this refusal apart from data that is too long, where
    // the matrix is cleared.
    EXPECT_TRUE(m.All(7));
    EXPECT_TRUE(m.GuardsIntact());
  }
}

TEST(QRmodel2, WorkedExampleCodewords) {
  const std::vector<int32_t> codes = qrtest::Codes("01234567");
  auto trace = std::make_unique<Trace>();
  Guarded m(21 * 21);
  ASSERT_EQ(Encode(codes.data(), 8, 1, 2, m.data(), trace.get()), 0);
  // The stream is mode 0001, count 0000001000, then 012, 345 and 67 as 0000001100, 0101011001 and
  // 1000011. These 41 bits and 7 zero bits make 0x10 to 0x80; ten pad codewords bring the total to
  // 16.
  const uint8_t data[] = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                          0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  const uint8_t ec[] = {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
  ASSERT_EQ(trace->dataCodewordCount, 16);
  ASSERT_EQ(trace->ecCodewordCount, 10);
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(trace->dataCodewords[i], data[i]) << i;
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(trace->ecCodewords[i], ec[i]) << i;
  EXPECT_TRUE(m.GuardsIntact());
  EXPECT_EQ(qrtest::DecodeWithZbar(m.Symbol(), 21), std::string("01234567"));
}

// The bits after the stream: a terminator of up to four 0 bits, 0 bits to the
// byte boundary, then 0xEC and 0x11 in turn.
TEST(QRmodel2, TerminatorAndPadding) {
  struct Case {
    const char* why;
    int32_t digits, level, streamBits, zeroBits, pads;
  };
  // Stream lengths are 14 bits of header, 10 for each three digits, and 7 for two left over: 17
  // digits give 14 + 50 + 7 = 71. With 8 digits the stream is 41 bits, zeros bring it to 48, and
  // 16 - 6 = 10 codewords remain for pads.
  const Case cases[] = {
      {"stream of exactly the capacity", 27, 3, 104, 0, 0},  // 1-Q: 104 bits
      {"capacity - 1", 17, 4, 71, 1, 0},                    // 1-H: 72 bits
      {"capacity - 3", 26, 3, 101, 3, 0},
      {"capacity - 4: full terminator, no pad", 33, 2, 124, 4, 0},  // 1-M: 128 bits
      {"capacity - 7: terminator and alignment only", 32, 2, 121, 7, 0},
      {"room for pads", 8, 2, 41, 7, 10},
  };
  auto trace = std::make_unique<Trace>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<int32_t> codes(c.digits, '5');
    Guarded m(21 * 21);
    ASSERT_EQ(Encode(codes.data(), c.digits, 1, c.level, m.data(), trace.get()), 0);
    ASSERT_EQ(trace->streamBits, c.streamBits);
    // Zero bits from the end of the stream up to the first pad codeword.
    const int32_t firstPad = trace->dataCodewordCount - c.pads;
    // Bits are numbered from the highest bit of each codeword, so bit 41 is bit 6 of codeword 5.
    for (int32_t bit = c.streamBits; bit < 8 * firstPad; ++bit)
      EXPECT_EQ((trace->dataCodewords[bit / 8] >> (7 - bit % 8)) & 1, 0) << bit;
    EXPECT_EQ(8 * firstPad - c.streamBits, c.zeroBits);
    // The turn starts with 0xEC at the first pad, whatever its position among the codewords.
    for (int32_t i = 0; i < c.pads; ++i)
      EXPECT_EQ(trace->dataCodewords[firstPad + i], i % 2 == 0 ? 0xEC : 0x11) << i;
    EXPECT_EQ(qrtest::DecodeWithZbar(m.Symbol(), 21), std::string(c.digits, '5'));
  }
}

TEST(QRmodel2, FillsEveryModuleAndNothingElse) {
  qrtest::Random rng(11);
  // Includes versions where the layout changes: 2 is the first with an alignment pattern, 7 the
  // first with version information, and 14, 21, 28 and 35 widen the alignment grid.
  for (int32_t v : {1, 2, 6, 7, 13, 14, 21, 27, 28, 34, 35, 40}) {
    for (int32_t level = 1; level <= 4; ++level) {
      SCOPED_TRACE(testing::Message() << v << "-" << level);
      const std::vector<int32_t> codes =
          qrtest::FittingPrefix(qrtest::RandomCodes(rng, 3000), v, level, 3000);
      const int32_t size = SymbolSize(v);
      Guarded m(size * size, 7);
      ASSERT_EQ(QRmodel2(codes.data(), static_cast<int32_t>(codes.size()), v, level, m.data()), 0);
      EXPECT_TRUE(m.GuardsIntact());
      // The matrix started as 7, so a module that was never written fails here.
      for (int32_t i = 0; i < size * size; ++i) ASSERT_TRUE(m.data()[i] == 0 || m.data()[i] == 1) << i;
    }
  }
}

TEST(QRmodel2, MainProgramsCapacity) {
  // Version 11, level M: 254 data codewords; 2032 bits fit, 2033 do not.
  EXPECT_EQ(qrtest::CapacityBits(11, 2), 2032);
  std::vector<int32_t> bytes(251, 'a');  // 4 + 16 + 8 * 251 = 2028 bits
  std::vector<int32_t> m(61 * 61);
  EXPECT_EQ(QRmodel2(bytes.data(), 251, 11, 2, m.data()), 0);
  bytes.push_back('a');
  // One more byte makes 2036 bits, 4 over the capacity, and that need is returned.
  EXPECT_EQ(QRmodel2(bytes.data(), 252, 11, 2, m.data()), 2036);
}

TEST(QRmodel2, KeepsNothingBetweenCalls) {
  const std::vector<int32_t> first = qrtest::CodesFromSjis("MEMORY:\r\x8E\x52\x93\x63\r");
  std::vector<int32_t> a(61 * 61), b(61 * 61), junk(61 * 61);
  ASSERT_EQ(QRmodel2(first.data(), static_cast<int32_t>(first.size()), 11, 2, a.data()), 0);
  // 300 kanji need 4 + 10 + 3900 = 3914 bits against 2032. This call and the refused one below end
  // early, where leftovers would be most likely to reach the next call.
  const std::vector<int32_t> other(300, -32448);
  QRmodel2(other.data(), 300, 11, 2, junk.data());  // does not fit
  const std::vector<int32_t> bad = {0x80};
  QRmodel2(bad.data(), 1, 11, 2, junk.data());
  ASSERT_EQ(QRmodel2(first.data(), static_cast<int32_t>(first.size()), 11, 2, b.data()), 0);
  EXPECT_EQ(a, b);
}

// Each thread gets a job of its own, so no lock is needed: the main thread fills it before the
// start and reads ok after the join.
struct ThreadJob {
  std::vector<int32_t> codes;
  int32_t version = 0, level = 0;
  std::vector<int32_t> expected;
  bool ok = true;
};

void* RunJob(void* arg) {
  auto* job = static_cast<ThreadJob*>(arg);
  std::vector<int32_t> m(job->expected.size());
  for (int32_t round = 0; round < 20; ++round) {
    // Refilling each round keeps a call that writes nothing from passing on the previous round's
    // symbol.
    std::fill(m.begin(), m.end(), 9);
    if (QRmodel2(job->codes.data(), static_cast<int32_t>(job->codes.size()), job->version,
                 job->level, m.data()) != 0 ||
        m != job->expected)
      job->ok = false;
  }
  return nullptr;
}

TEST(QRmodel2, SeveralThreadsAtOnceOnSmallStacks) {
  // Threads with 512 KiB stacks each encode their own text again and again.
  qrtest::Random rng(3);
  std::vector<ThreadJob> jobs(6);
  for (size_t i = 0; i < jobs.size(); ++i) {
    ThreadJob& job = jobs[i];
    // Gives versions 40, 11, 17, 23, 29 and 35, so the threads work on different sizes at the same
    // time.
    job.version = i == 0 ? 40 : 5 + static_cast<int32_t>(i) * 6;
    job.level = 1 + static_cast<int32_t>(i) % 4;
    job.codes = qrtest::FittingPrefix(qrtest::RandomCodes(rng, 4000), job.version, job.level, 4000);
    const int32_t size = SymbolSize(job.version);
    job.expected.assign(static_cast<size_t>(size) * size, 0);
    // The expected symbols are made one after another, before any thread runs.
    ASSERT_EQ(QRmodel2(job.codes.data(), static_cast<int32_t>(job.codes.size()), job.version,
                       job.level, job.expected.data()),
              0);
  }
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // Large working buffers on the encoder's stack would overflow here, even if they pass on the
  // bigger default stack.
  pthread_attr_setstacksize(&attr, 512 * 1024);
  std::vector<pthread_t> threads(jobs.size());
  // The threads hold pointers into jobs, so the vector must not grow or go away until all are
  // joined.
  for (size_t i = 0; i < jobs.size(); ++i) ASSERT_EQ(pthread_create(&threads[i], &attr, RunJob, &jobs[i]), 0);
  for (pthread_t t : threads) pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
  for (const ThreadJob& job : jobs) EXPECT_TRUE(job.ok) << "version " << job.version;
}

std::string ProgramFolder() {
  char path[4096];
  // readlink adds no terminating NUL, so the string below is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string p(path, static_cast<size_t>(n));
  return p.substr(0, p.rfind('/'));
}

TEST(Library, ExportsQRmodel2ByName) {
  // The library is looked for beside the test program, so the working directory does not matter.
  // The macro must be a string literal to join with "/".
  const std::string file = ProgramFolder() + "/" TESSALOC_LIBRARY_FILE;
  // RTLD_NOW resolves all functions at once, so an undefined one fails here and not in the middle
  // of a call.
  void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  // The plain name is found only if the function is exported without C++ name mangling.
  auto proc = reinterpret_cast<QRmodel2Proc>(dlsym(lib, "QRmodel2"));
  ASSERT_NE(proc, nullptr);

  const std::vector<int32_t> codes = qrtest::CodesFromSjis("NAME1:\x8E\x52\x93\x63\x91\xBE\x98\x59\r");
  // Different fills make a module that both calls leave unwritten show up as a difference.
  std::vector<int32_t> viaLibrary(61 * 61, 7), direct(61 * 61, 9);
  EXPECT_EQ(proc(codes.data(), static_cast<int32_t>(codes.size()), 11, 2, viaLibrary.data()), 0);
  EXPECT_EQ(Encode(codes.data(), static_cast<int32_t>(codes.size()), 11, 2, direct.data()), 0);
  EXPECT_EQ(viaLibrary, direct);
  EXPECT_EQ(proc(codes.data(), 0, 11, 2, viaLibrary.data()), 3);
  // proc points into the library and must not be called after this.
  dlclose(lib);
}

}  // namespace
