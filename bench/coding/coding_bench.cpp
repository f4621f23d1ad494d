// Encode and Decode throughput, in bytes of input per second, beside memcpy
// of the same number of bytes: the coder's raw form (CQuorrel) and the coding
// object as the program calls it (text conversions included).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "codepage.h"
#include "com_object.h"
#include "quorrel.h"

namespace {

// Phonebook-like text: kana, kanji, NEC symbols, digits, line breaks.
std::u16string SampleText(std::size_t bytes) {
  const std::u16string line = u"ﾔﾏﾀﾞ ﾀﾛｳ 山田太郎 ①№㈱℡ 090-1234-5678 誕生日は5/6\r\n";
  // Counted in code page 932 bytes, not UTF-16 units: the line is 42 units long but codes to 54
  // bytes.
  const std::size_t lineBytes = cp932::Encode(line).size();
  std::u16string text;
  // Whole lines are added until the count is reached, so the text can run over: for 65536 bytes it
  // takes 1214 lines, which code to 65556.
  for (std::size_t n = 0; n < bytes; n += lineBytes) text += line;
  return text;
}

std::string SampleBytes(std::size_t bytes) {
  std::string s = cp932::Encode(SampleText(bytes));
  // SampleText gives at least this many bytes, so this only cuts and never pads. The cut goes by
  // bytes, not characters.
  s.resize(bytes);
  return s;
}

// Codes with the raw coder and copies out as many bytes as Encode returned, while q, which gives
// access to the output, still exists.
std::string Coded(const std::string& bytes) {
  CQuorrel q;
  const std::int32_t n = q.Encode(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1,
                                  nullptr, "=");
  return std::string(reinterpret_cast<const char*>(q.GetMyMemOut()), static_cast<std::size_t>(n));
}

// The byte counts: the plain text and its coded form, three times as long.
void Sizes(benchmark::internal::Benchmark* b) {
  // The second and fourth sizes are three times the first and third, so decoding has a memcpy of
  // its own input size to stand beside.
  b->Arg(64 << 10)->Arg(3 * (64 << 10))->Arg(1 << 20)->Arg(3 << 20);
}
void PlainSizes(benchmark::internal::Benchmark* b) { b->Arg(64 << 10)->Arg(1 << 20); }

void BM_Memcpy(benchmark::State& state) {
  const std::string src = SampleBytes(static_cast<std::size_t>(state.range(0)));
  std::vector<char> dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Memcpy)->Apply(Sizes);

void BM_QuorrelEncode(benchmark::State& state) {
  const std::string src = SampleBytes(static_cast<std::size_t>(state.range(0)));
  CQuorrel q;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        q.Encode(src.data(), static_cast<std::uint32_t>(src.size()), 1, nullptr, "="));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QuorrelEncode)->Apply(PlainSizes);

void BM_QuorrelDecode(benchmark::State& state) {
  const std::string coded = Coded(SampleBytes(static_cast<std::size_t>(state.range(0))));
  CQuorrel q;
  for (auto _ : state) {
    benchmark::DoNotOptimize(q.Decode(coded.c_str(), 1, "="));
  }
  // Counts the coded input, not the text it yields: the 64 KB run counts 192 KB per pass.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(coded.size()));
}
BENCHMARK(BM_QuorrelDecode)->Apply(PlainSizes);

std::unique_ptr<com::Object> Coder() {
  std::unique_ptr<com::Object> coder = com::CreateObject("Vostrel.HexCoding");
  // Sets the same prefix and mode that the raw benchmarks pass with each call, so both do the same
  // coding.
  com::Var prefix(u"=");
  coder->Invoke("SetAddChar", {&prefix});
  com::Var mode(u"1");
  coder->Invoke("SetMode", {&mode});
  return coder;
}

void BM_ObjectEncode(benchmark::State& state) {
  const std::u16string text = SampleText(static_cast<std::size_t>(state.range(0)));
  // The object takes UTF-16, but its input is counted in code page 932 bytes to compare with the
  // raw coder. The text is not cut, so the 65536 run counts 65556.
  const auto bytes = static_cast<std::int64_t>(cp932::Encode(text).size());
  std::unique_ptr<com::Object> coder = Coder();
  com::Var arg(text);
  for (auto _ : state) {
    com::Var r = coder->Invoke("Encode", {&arg});
    benchmark::DoNotOptimize(r.str);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ObjectEncode)->Apply(PlainSizes);

void BM_ObjectDecode(benchmark::State& state) {
  // Coded from the uncut text, so the input ends on a whole character.
  const std::string coded = Coded(cp932::Encode(SampleText(static_cast<std::size_t>(state.range(0)))));
  std::unique_ptr<com::Object> coder = Coder();
  com::Var arg(std::u16string(coded.begin(), coded.end()));
  for (auto _ : state) {
    com::Var r = coder->Invoke("Decode", {&arg});
    benchmark::DoNotOptimize(r.str);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(coded.size()));
}
BENCHMARK(BM_ObjectDecode)->Apply(PlainSizes);

}  // namespace

BENCHMARK_MAIN();
