// One symbol of a phonebook entry's contact text (kanji, kana, ASCII; about
// 90 characters), version 11, level M, as the QR code window asks for it:
// Tessaloc's QRmodel2 against libqrencode in the same run.

#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tessaloc.h"

namespace {

// Shift_JIS: 山田太郎 / ﾔﾏﾀﾞ ﾀﾛｳ / 東京都千代田区 and the usual fields.
const std::string kContact =
    "MEMORY:\x93\x8C\x8B\x9E\x93\x73\x90\xE7\x91\xE3\x93\x63\x8B\xE6\r"
    "NAME1:\x8E\x52\x93\x63\x91\xBE\x98\x59\r"
    "NAME2:\xD4\xCF\xC0\xDE \xC0\xDB\xB3\r"
    "MAIL1:taro.yamada@example.ne.jp\r"
    "TEL1:09012345678\r";

std::vector<int32_t> Codes(const std::string& sjis) {
  std::vector<int32_t> codes;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < sjis.size()) {
      codes.push_back(static_cast<int16_t>(static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(sjis[i + 1]))));
      ++i;
    } else {
      codes.push_back(b);
    }
  }
  return codes;
}

void BM_Tessaloc_QRmodel2(benchmark::State& state) {
  const std::vector<int32_t> codes = Codes(kContact);
  std::vector<int32_t> matrix(61 * 61);
  for (auto _ : state) {
    const int32_t r = QRmodel2(codes.data(), static_cast<int32_t>(codes.size()), 11, 2, matrix.data());
    if (r != 0) state.SkipWithError("QRmodel2 failed");
    benchmark::DoNotOptimize(matrix.data());
    benchmark::ClobberMemory();
  }
  state.counters["characters"] = static_cast<double>(codes.size());
}
BENCHMARK(BM_Tessaloc_QRmodel2);

void BM_libqrencode(benchmark::State& state) {
  for (auto _ : state) {
    QRcode* code = QRcode_encodeString(kContact.c_str(), 11, QR_ECLEVEL_M, QR_MODE_KANJI, 1);
    if (code == nullptr || code->version != 11) state.SkipWithError("libqrencode failed");
    benchmark::DoNotOptimize(code->data);
    QRcode_free(code);
  }
}
BENCHMARK(BM_libqrencode);

}  // namespace

BENCHMARK_MAIN();
