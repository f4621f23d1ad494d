#include "codepage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace cp932 {
namespace {

// One converter per direction and thread; iconv_open is costly and a
// converter is not safe to share between threads.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can; returns the errno that stopped it (0 at the end).
  int Run(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
    char* src = const_cast<char*>(in);
    const std::size_t r = iconv(cd_, &src, &inLeft, &out, &outLeft);
    in = src;
    return r == static_cast<std::size_t>(-1) ? errno : 0;
  }
  void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t cd_;
};

Converter& Decoder() {
  thread_local Converter c("UTF-16LE", "CP932");
  return c;
}

Converter& Encoder() {
  thread_local Converter c("CP932", "UTF-16LE");
  return c;
}

}  // namespace

std::u16string Decode(std::string_view bytes, std::size_t* substituted) {
  std::size_t subs = 0;
  std::u16string result;
  // Code page 932 decodes to the basic plane only: one unit per byte at most.
  result.resize(bytes.size());
  Converter& conv = Decoder();
  conv.Reset();

  const char* in = bytes.data();
  std::size_t inLeft = bytes.size();
  char* const outStart = reinterpret_cast<char*>(result.data());
  char* out = outStart;
  std::size_t outLeft = result.size() * sizeof(char16_t);

  while (inLeft > 0) {
    const int err = conv.Run(in, inLeft, out, outLeft);
    if (err == 0) break;
    if (err == EILSEQ || err == EINVAL) {
      // Skip the undecodable character: a lead byte with a byte that may
      // follow it is one unmapped character, anything else one stray byte.
      const auto b0 = static_cast<unsigned char>(in[0]);
      std::size_t skip = 1;
      if (IsLeadByte(b0) && inLeft >= 2 && IsTrailByte(static_cast<unsigned char>(in[1]))) {
        skip = 2;
      }
      in += skip;
      inLeft -= skip;
      char16_t sub = kUndecodable;
      std::memcpy(out, &sub, sizeof sub);
      out += sizeof sub;
      outLeft -= sizeof sub;
      ++subs;
      conv.Reset();
      continue;
    }
    throw std::runtime_error("code page 932 decoding failed");
  }
  result.resize(static_cast<std::size_t>(out - outStart) / sizeof(char16_t));
  if (substituted) *substituted = subs;
  return result;
}

std::string Encode(std::u16string_view text, std::size_t* substituted) {
  std::size_t subs = 0;
  std::string result;
  // Two bytes per unit at most.
  result.resize(text.size() * 2);
  Converter& conv = Encoder();
  conv.Reset();

  const char* in = reinterpret_cast<const char*>(text.data());
  std::size_t inLeft = text.size() * sizeof(char16_t);
  char* const outStart = result.data();
  char* out = outStart;
  std::size_t outLeft = result.size();

  while (inLeft > 0) {
    const int err = conv.Run(in, inLeft, out, outLeft);
    if (err == 0) break;
    if (err == EILSEQ || err == EINVAL) {
      char16_t u0;
      std::memcpy(&u0, in, sizeof u0);
      std::size_t skip = sizeof(char16_t);
      if (u0 >= 0xD800 && u0 <= 0xDBFF && inLeft >= 2 * sizeof(char16_t)) {
        char16_t u1;
        std::memcpy(&u1, in + sizeof(char16_t), sizeof u1);
        if (u1 >= 0xDC00 && u1 <= 0xDFFF) skip = 2 * sizeof(char16_t);
      }
      in += skip;
      inLeft -= skip;
      *out++ = kUnmappable;
      --outLeft;
      ++subs;
      conv.Reset();
      continue;
    }
    throw std::runtime_error("code page 932 encoding failed");
  }
  result.resize(static_cast<std::size_t>(out - outStart));
  if (substituted) *substituted = subs;
  return result;
}

}  // namespace cp932
