// Shared helpers of the encoder tests: character codes from text, random
// texts, reading a symbol back with zbar, and building the same symbol with
// libqrencode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tessaloc_core.h"

namespace qrtest {

// Shift_JIS bytes to character codes (double-byte characters sign-extended).
std::vector<int32_t> CodesFromSjis(const std::string& bytes);
// Character codes back to Shift_JIS bytes.
std::string SjisFromCodes(const std::vector<int32_t>& codes);
// ASCII text to codes, one per byte.
std::vector<int32_t> Codes(const std::string& ascii);

// A small deterministic generator, the same on every platform.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next();
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint64_t state_;
};

// Random character codes mixing runs of digits, other alphanumerics, other
// bytes (control characters included), half-width katakana and kanji.
std::vector<int32_t> RandomCodes(Random& rng, int32_t count);
// The longest prefix of codes that fits the version and level, at most
// `limit` characters.
std::vector<int32_t> FittingPrefix(const std::vector<int32_t>& codes, int32_t version,
                                   int32_t level, int32_t limit);
int32_t StreamBits(const std::vector<int32_t>& codes, int32_t version);
int32_t CapacityBits(int32_t version, int32_t level);

// Decodes a symbol (column by column, 1 dark) with zbar after drawing it with
// a four-module quiet zone; the payload bytes, or nothing when no symbol was
// found.
std::optional<std::string> DecodeWithZbar(const std::vector<int32_t>& matrix, int32_t size);

// The symbol libqrencode makes of the same segments at the same version and
// level, column by column; empty when it refuses or chooses another size.
std::vector<int32_t> EncodeWithLibqrencode(const std::vector<int32_t>& codes, int32_t version,
                                           int32_t level);

// The mask a finished symbol carries in its format information, or -1.
int32_t MaskOfSymbol(const std::vector<int32_t>& matrix, int32_t size, int32_t level);
// The symbol with its data modules unmasked and both format copies cleared,
// so that symbols differing only in the mask compare equal.
std::vector<int32_t> Unmasked(const std::vector<int32_t>& matrix, int32_t size, int32_t mask);

}  // namespace qrtest
