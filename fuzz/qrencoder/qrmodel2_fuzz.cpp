// QRmodel2 with whatever the input says: codes of any value, counts inside and
// outside the limits, any version and level. Both arrays are exactly as large
// as the arguments allow, so the sanitizers see any access outside them; the
// matrix must end untouched, cleared or holding only 0 and 1, as the result
// code says.
//
// Input: byte 0 chooses how the rest is read (bit 0 any version, bit 1 any
// level, bit 2 any count, bit 3 four bytes per code, bit 4 repeat the codes),
// then version, level, count and repeat fields, then the codes.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tessaloc_core.h"

namespace {

struct Reader {
  const uint8_t* p;
  size_t n;
  uint32_t Take(size_t bytes) {
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i) {
      v = v << 8;
      if (n > 0) {
        v |= *p++;
        --n;
      }
    }
    return v;
  }
};

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Reader in{data, size};
  const uint32_t how = in.Take(1);
  const int32_t version = (how & 1) ? static_cast<int32_t>(in.Take(4)) : 1 + static_cast<int32_t>(in.Take(1) % 40);
  const int32_t level = (how & 2) ? static_cast<int32_t>(in.Take(4)) : 1 + static_cast<int32_t>(in.Take(1) % 4);
  const int32_t countOverride = (how & 4) ? static_cast<int32_t>(in.Take(4)) : 0;
  const int32_t repeatTo = (how & 16) ? static_cast<int32_t>(in.Take(2) % (tessaloc::kMaxCount + 1)) : 0;

  std::vector<int32_t> read;
  while (in.n > 0) {
    if (how & 8) {
      read.push_back(static_cast<int32_t>(in.Take(4)));
    } else {
      const uint32_t b = in.Take(1);
      // A lead byte takes the next byte with it, sign-extended as callers pass kanji.
      if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && in.n > 0)
        read.push_back(static_cast<int16_t>(static_cast<uint16_t>(b << 8 | in.Take(1))));
      else
        read.push_back(static_cast<int32_t>(b));
    }
  }
  std::vector<int32_t> all = read;
  while (!read.empty() && static_cast<int32_t>(all.size()) < repeatTo)
    all.push_back(read[all.size() % read.size()]);
  if (static_cast<int32_t>(all.size()) > tessaloc::kMaxCount) all.resize(tessaloc::kMaxCount);

  int32_t count = static_cast<int32_t>(all.size());
  // A count inside the limits must not exceed the codes given; one outside
  // them is passed as it is and nothing may be read.
  if (how & 4) {
    const bool inLimits = countOverride >= tessaloc::kMinCount && countOverride <= tessaloc::kMaxCount;
    count = inLimits ? std::min(countOverride, count) : countOverride;
  }

  const size_t codeCount = all.size();
  std::unique_ptr<int32_t[]> codes(new int32_t[codeCount == 0 ? 1 : codeCount]);
  if (codeCount > 0) std::memcpy(codes.get(), all.data(), codeCount * sizeof(int32_t));

  const bool versionOk = version >= 1 && version <= tessaloc::kMaxVersion;
  const size_t cells = versionOk ? static_cast<size_t>(tessaloc::SymbolSize(version)) *
                                       static_cast<size_t>(tessaloc::SymbolSize(version))
                                 : 1;
  std::unique_ptr<int32_t[]> matrix(new int32_t[cells]);
  for (size_t i = 0; i < cells; ++i) matrix[i] = 7;

  const int32_t result = tessaloc::Encode(codes.get(), count, version, level, matrix.get());

  const bool countOk = count >= tessaloc::kMinCount && count <= tessaloc::kMaxCount;
  const bool levelOk = level >= 1 && level <= 4;
  if (!countOk) {
    Check(result == tessaloc::kResultBadCount);
  } else if (!versionOk) {
    Check(result == tessaloc::kResultBadVersion);
  } else if (!levelOk) {
    Check(result == tessaloc::kResultBadLevel);
  } else {
    Check(result == tessaloc::kResultOk || result == tessaloc::kResultNoMode || result > 72);
  }
  for (size_t i = 0; i < cells; ++i) {
    const int32_t v = matrix[i];
    if (result >= 1 && result <= 4) Check(v == 7);
    else if (result == 0) Check(v == 0 || v == 1);
    else Check(v == 0);
  }
  return 0;
}
