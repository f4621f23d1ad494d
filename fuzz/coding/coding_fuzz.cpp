// Input: one byte choosing the prefix and the mode, one byte the line length,
// then the text. Beyond memory errors, it checks that
//  - what Decode gives back codes and decodes to the same bytes,
//  - any bytes survive Encode and Decode,
//  - PlasticHexData's layout has exactly the pairs of its input,
//  - the coding object decodes any text without failing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "codepage.h"
#include "hexcoding_object.h"
#include "quorrel.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::string Result(CQuorrel& q, std::int32_t n) {
  return std::string(reinterpret_cast<const char*>(q.GetMyMemOut()), static_cast<std::size_t>(n));
}

// Encode then Decode gives the bytes back.
void RoundTrip(const std::string& bytes, std::int16_t mode, const char* prefix) {
  if (bytes.empty()) return;
  CQuorrel q;
  const std::int32_t n =
      q.Encode(bytes.data(), static_cast<std::uint32_t>(bytes.size()), mode, nullptr, prefix);
  Check(n >= 0);
  const std::string coded = Result(q, n);
  const std::int32_t k = q.Decode(coded.c_str(), mode, prefix);
  Check(k == static_cast<std::int32_t>(bytes.size()));
  Check(Result(q, k) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > 4096) return 0;
  static const char* const kPrefixes[] = {nullptr, "", "=", "%", "==", "=?", "\x81\x81", "abc"};
  const char* prefix = kPrefixes[data[0] % 8];
  const std::int16_t mode = (data[0] >> 3) & 1;
  const std::uint32_t lineLen = data[1] % 20;
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);  // may hold zeros

  CQuorrel q;
  const std::int32_t k = q.Decode(text.c_str(), mode, prefix);
  Check(k >= 0 || k == -1 || k == -8);
  if (k > 0) RoundTrip(Result(q, k), mode, prefix);
  RoundTrip(text, mode, prefix);

  unsigned char* laidOut = nullptr;
  const std::int32_t r = q.PlasticHexData(text.c_str(), lineLen, &laidOut);
  if (lineLen == 0) {
    Check(r == -7 && laidOut == nullptr);
  } else {
    Check(r == 0 && laidOut != nullptr);
    // Taking the spaces and line breaks out gives the text back.
    std::string pairs;
    for (const unsigned char* p = laidOut; *p; ++p) {
      if (*p != ' ' && *p != '\r' && *p != '\n') pairs += static_cast<char>(*p);
    }
    std::string expected;
    for (const char c : std::string(text.c_str())) {
      if (c != ' ' && c != '\r' && c != '\n') expected += c;
    }
    Check(pairs == expected);
    q.Sfree(&laidOut);
  }

  // The coding object: set up from the same byte, decoding the text as a
  // reader's line.
  HexCodingObject coder;
  com::Var p(prefix ? cp932::Decode(prefix) : std::u16string());
  coder.SetAddChar(p);
  com::Var m(static_cast<std::int32_t>(mode));
  coder.SetMode(m);
  const std::u16string line = cp932::Decode(text);
  com::Var decoded = coder.Decode(line);
  Check(coder.IsError() == 0);
  Check(decoded.vt == com::kString);
  if (!line.empty()) {
    com::Var coded = coder.Encode(decoded.Text());
    Check(coder.IsError() == 0);
  }
  return 0;
}
