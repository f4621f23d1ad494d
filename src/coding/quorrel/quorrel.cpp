#include "quorrel.h"

#include <cstring>
#include <limits>

using namespace coding_status;

namespace {

constexpr char AlphaNumChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char HexDigits[] = "0123456789abcdef";

// Indexed by the low five bits of a character: "0" to "9", "A" to "F" and
// "a" to "f" read as usual, and so does every other byte that shares their
// low five bits ("P" and "p" read as 0).
constexpr signed char HexDigitValues[32] = {
    -1, 10, 11, 12, 13, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  -1, -1, -1, -1, -1, -1};

constexpr std::uint64_t kMaxBlock = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kMaxCount = std::numeric_limits<std::int32_t>::max();

int HexDigitValue(unsigned char c) { return HexDigitValues[c & 0x1F]; }

// The two digits of one byte, high half first.
unsigned char* EncodeHexPair(unsigned char* out, unsigned char c) {
  out[0] = static_cast<unsigned char>(HexDigits[c >> 4]);
  out[1] = static_cast<unsigned char>(HexDigits[c & 0x0F]);
  return out + 2;
}

// One byte from two digits, or -8 when either is not a digit.
int DecodeHexPair(const unsigned char* in) {
  const int hi = HexDigitValue(in[0]);
  const int lo = HexDigitValue(in[1]);
  if (hi < 0 || lo < 0) return kNotHexDigit;
  return hi * 16 + lo;
}

void CopyBytes(unsigned char* dst, const unsigned char* src, std::size_t n) {
  if (n) std::memcpy(dst, src, n);
}

// Whether the prefix stands at p; stops at the text's terminator.
bool PrefixAt(const unsigned char* p, const unsigned char* prefix, std::size_t len) {
  for (std::size_t k = 0; k < len; ++k) {
    if (p[k] != prefix[k]) return false;
  }
  return true;
}

}  // namespace

CQuorrel::CQuorrel() : m_MyMemOut(nullptr), m_Chars(nullptr) {
  SmemStrCpy(&m_Chars, AlphaNumChars);
}

CQuorrel::~CQuorrel() {
  Sfree(&m_MyMemOut);
  Sfree(&m_Chars);
}

unsigned char* CQuorrel::GetMyMemOut() { return m_MyMemOut; }

unsigned char* CQuorrel::GetChars() { return m_Chars; }

std::uint32_t CQuorrel::HeaderLength(const char* prefix) {
  if (!prefix) return 2;
  return static_cast<std::uint32_t>(std::strlen(prefix) + 2);
}

std::int32_t CQuorrel::FileEncode(const char* inPath, const char* outPath, std::int16_t decode,
                                  std::int16_t mode, const char* keep, const char* prefix) {
  CQuorrel work;
  unsigned char* file = nullptr;
  const std::int32_t size = SFileRead(inPath, &file);
  if (size < 0) return size;
  std::int32_t n;
  if (decode != 0) {
    // The file's text ends at its first zero byte or at its end; the block
    // read is not terminated, so a terminated copy is decoded.
    const auto len = static_cast<std::uint32_t>(
        ::strnlen(reinterpret_cast<const char*>(file), static_cast<std::size_t>(size)));
    unsigned char* text = nullptr;
    n = SmemCpyChar(&text, len, file);
    if (n == kOk) n = work.Decode(reinterpret_cast<const char*>(text), mode, prefix);
    Sfree(&text);
  } else {
    n = work.Encode(reinterpret_cast<const char*>(file), static_cast<std::uint32_t>(size), mode,
                    keep, prefix);
  }
  Sfree(&file);
  if (n < 0) return n;
  return SFileWrite(work.GetMyMemOut(), static_cast<std::uint32_t>(n), outPath);
}

std::int32_t CQuorrel::Encode(const char* text, std::uint32_t len, std::int16_t mode,
                              const char* keep, const char* prefix) {
  const std::size_t p = prefix ? std::strlen(prefix) : 0;
  if (p > kMaxBlock - 2) return kNoMemory;
  const std::uint64_t w = HeaderLength(prefix);
  // Room for every byte escaped, computed where it cannot wrap.
  const std::uint64_t room = std::uint64_t{len} * w;
  if (room + 1 > kMaxBlock) return kNoMemory;
  unsigned char* work = nullptr;
  std::int32_t r = SmallocChar(&work, static_cast<std::uint32_t>(room));
  if (r != kOk) return r;

  bool kept[256] = {};
  if (keep) {
    for (const unsigned char* k = reinterpret_cast<const unsigned char*>(keep); *k; ++k) {
      kept[*k] = true;
    }
  }
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  const auto* pre = reinterpret_cast<const unsigned char*>(prefix);
  unsigned char* out = work;
  for (std::uint32_t i = 0; i < len; ++i) {
    const unsigned char c = in[i];
    if (kept[c]) {  // a zero byte is never kept
      *out++ = c;
    } else if (mode == 0 && c == ' ') {
      *out++ = '+';
    } else {
      if (p == 1) {
        *out++ = pre[0];
      } else {
        CopyBytes(out, pre, p);
        out += p;
      }
      out = EncodeHexPair(out, c);
    }
  }
  const std::uint64_t n = static_cast<std::uint64_t>(out - work);
  if (n > kMaxCount) {
    Sfree(&work);
    return kNoMemory;
  }
  r = SmemCpyChar(&m_MyMemOut, static_cast<std::uint32_t>(n), work);
  Sfree(&work);
  if (r != kOk) return r;
  return static_cast<std::int32_t>(n);
}

std::int32_t CQuorrel::Decode(const char* text, std::int16_t mode, const char* prefix) {
  const std::size_t n = std::strlen(text);
  const std::size_t p = prefix ? std::strlen(prefix) : 0;
  if (n + 2 > kMaxBlock || p > kMaxBlock - 2) return kNoMemory;
  const std::uint64_t w = HeaderLength(prefix);
  // At least two zero bytes follow the text, so a digit pair read at its end
  // meets a zero byte, never the end of the block.
  unsigned char* work = nullptr;
  unsigned char* out = nullptr;
  std::int32_t r = SmallocChar(&work, static_cast<std::uint32_t>(n + 2));
  if (r != kOk) return r;
  r = Smalloc(&out, static_cast<std::uint32_t>(n));
  if (r != kOk) {
    Sfree(&work);
    return r;
  }
  CopyBytes(work, reinterpret_cast<const unsigned char*>(text), n);

  const auto* pre = reinterpret_cast<const unsigned char*>(prefix);
  std::size_t k = 0;
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = work[i];
    if (c == '+' && mode == 0) {
      out[k++] = ' ';
      ++i;
    } else if (prefix && !PrefixAt(work + i, pre, p)) {
      out[k++] = c;
      ++i;
    } else {
      const int b = DecodeHexPair(work + i + p);
      if (b < 0) {
        Sfree(&work);
        Sfree(&out);
        return b;
      }
      out[k++] = static_cast<unsigned char>(b);
      i += w;
    }
  }
  // k <= n, and n fits the block size checked above.
  if (k > kMaxCount) {
    Sfree(&work);
    Sfree(&out);
    return kNoMemory;
  }
  r = SmemCpy(&m_MyMemOut, static_cast<std::uint32_t>(k), out);
  Sfree(&work);
  Sfree(&out);
  if (r != kOk) return r;
  return static_cast<std::int32_t>(k);
}

std::int32_t CQuorrel::PlasticHexData(const char* text, std::uint32_t lineLen,
                                      unsigned char** out) {
  if (lineLen == 0) return kZeroSize;
  const std::uint64_t n = std::strlen(text);
  const std::uint64_t size = (n / lineLen) * 2 + (n * 3) / 2 + 5;
  if (size + 1 > kMaxBlock) return kNoMemory;
  unsigned char* work = nullptr;
  std::int32_t r = SmallocChar(&work, static_cast<std::uint32_t>(size));
  if (r != kOk) return r;

  const auto* in = reinterpret_cast<const unsigned char*>(text);
  unsigned char* o = work;
  std::uint64_t column = 0;
  for (std::uint64_t i = 0; i < n; i += 2) {
    // An odd last character pairs with the terminator.
    *o++ = in[i];
    *o++ = in[i + 1];
    *o++ = ' ';
    column += 3;
    if (column > lineLen) {
      o[-1] = '\r';
      *o++ = '\n';
      column = 0;
    }
  }
  r = SmemStrCpy(out, reinterpret_cast<const char*>(work));
  Sfree(&work);
  return r;
}
