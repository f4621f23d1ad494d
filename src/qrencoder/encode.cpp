// The encoding pipeline: checks, segments, padding, blocks, error
// correction, layout, mask.
//
// Everything lives on the caller's stack for the length of one call; nothing
// is kept between calls and nothing comes from the heap.

#include "tessaloc_core.h"

namespace tessaloc {

namespace {

constexpr int32_t kMaxFinalBits = 8 * kMaxCodewords + 7;

struct Work {
  int32_t exp[256];
  int32_t log[256];
  int32_t generator[kMaxEcPerBlock + 1];
  uint8_t stream[kStreamCapacity];
  uint8_t data[kMaxDataCodewords];  // block after block, group 1 first
  uint8_t ec[kMaxEcCodewords];      // block after block, E each
  uint8_t finalBits[kMaxFinalBits];
};

}  // namespace

void ZeroInts(int32_t* p, int32_t n) {
  for (int32_t i = 0; i < n; ++i) p[i] = 0;
}

int32_t Encode(const int32_t* codes, int32_t count, int32_t version, int32_t level,
               int32_t* matrix, Trace* trace) {
  if (count < kMinCount || count > kMaxCount) return kResultBadCount;
  if (version < 1 || version > kMaxVersion) return kResultBadVersion;
  if (level < 1 || level > 4) return kResultBadLevel;
  // A code that no mode can carry is refused like a wrong argument, before
  // anything is written.
  for (int32_t i = 0; i < count; ++i) {
    if (!HasMode(codes[i])) return kResultNoMode;
  }

  Work w;
  BuildExpTable(w.exp);
  BuildLogTable(w.log, w.exp);

  const int32_t size = SymbolSize(version);
  ZeroInts(matrix, size * size);

  const int32_t d1 = DataBitsPerBlock1(version, level) / 8;
  const int32_t d2 = DataBitsPerBlock2(version, level) / 8;
  const int32_t b1 = BlockCount1(version, level);
  const int32_t b2 = BlockCount2(version, level);
  const int32_t e = EcBitsPerBlock(version, level) / 8;
  const int32_t capacity = 8 * (b1 * d1 + b2 * d2);
  const int32_t blocks = b1 + b2;

  int32_t length = EncodeSegments(codes, count, version, w.stream);
  if (trace != nullptr) {
    trace->streamBits = length;
    trace->capacityBits = capacity;
  }
  if (length > capacity) return length;

  // Terminator, then pad codewords 0xEC and 0x11 in turn.
  if (length + 4 < capacity) {
    AppendBits(0, w.stream, &length, 4);
    if (length % 8 != 0) AppendBits(0, w.stream, &length, 8 - length % 8);
    for (bool ec = true; length < capacity; ec = !ec) AppendBits(ec ? 0xEC : 0x11, w.stream, &length, 8);
  } else {
    AppendBits(0, w.stream, &length, capacity - length);
  }

  const int32_t dataCount = capacity / 8;
  for (int32_t i = 0; i < dataCount; ++i) w.data[i] = static_cast<uint8_t>(ReadBits(w.stream, 8 * i, 8));

  LoadGeneratorPoly(w.generator, e);
  for (int32_t b = 0; b < blocks; ++b) {
    const int32_t offset = b < b1 ? b * d1 : b1 * d1 + (b - b1) * d2;
    const int32_t d = b < b1 ? d1 : d2;
    ComputeEcCodewords(w.data + offset, d, e, w.generator, w.exp, w.log, w.ec + b * e);
  }

  PlaceFunctionPatterns(matrix, size);

  // Interleave: the data codewords position by position across the blocks,
  // then the error correction codewords the same way, then the remainder bits.
  int32_t bitCount = 0;
  auto appendCodeword = [&w, &bitCount](uint8_t cw) {
    for (int32_t i = 7; i >= 0; --i) w.finalBits[bitCount++] = static_cast<uint8_t>((cw >> i) & 1);
  };
  const int32_t longest = b2 > 0 ? d2 : d1;
  for (int32_t p = 0; p < longest; ++p) {
    for (int32_t b = 0; b < blocks; ++b) {
      if (b < b1) {
        if (p < d1) appendCodeword(w.data[b * d1 + p]);
      } else {
        appendCodeword(w.data[b1 * d1 + (b - b1) * d2 + p]);
      }
    }
  }
  for (int32_t p = 0; p < e; ++p) {
    for (int32_t b = 0; b < blocks; ++b) appendCodeword(w.ec[b * e + p]);
  }
  for (int32_t r = RemainderBits(version); r > 0; --r) w.finalBits[bitCount++] = 0;

  PlaceBits(matrix, size, w.finalBits, bitCount);

  int32_t* scores = trace != nullptr ? trace->scores : nullptr;
  const int32_t mask = ApplyBestMask(matrix, level, size, scores);

  if (trace != nullptr) {
    trace->mask = mask;
    trace->dataCodewordCount = dataCount;
    trace->ecCodewordCount = blocks * e;
    for (int32_t i = 0; i < dataCount; ++i) trace->dataCodewords[i] = w.data[i];
    for (int32_t i = 0; i < blocks * e; ++i) trace->ecCodewords[i] = w.ec[i];
  }
  return kResultOk;
}

}  // namespace tessaloc
