// Code page 932 (the Japanese "ANSI" code page) <-> UTF-16.
//
// This is the one place where text meets bytes: the handset files, the CSV
// files, the settings of the coding libraries and the QR text all use it,
// whatever the Linux locale says. Conversion never fails: bytes that code page
// 932 cannot decode become U+30FB (katakana middle dot) and characters it
// cannot encode become "?" (0x3F), as the handsets' desktop platform did.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cp932 {

inline constexpr char16_t kUndecodable = u'\u30FB';
inline constexpr char kUnmappable = '?';

// Decodes code page 932 bytes. When `substituted` is given it receives the
// number of U+30FB substitutes written.
std::u16string Decode(std::string_view bytes, std::size_t* substituted = nullptr);

// Encodes UTF-16 text. A character outside code page 932 (a lone surrogate, or
// a surrogate pair, counts as one character) becomes one "?".
std::string Encode(std::u16string_view text, std::size_t* substituted = nullptr);

// True when the byte starts a double-byte character of code page 932.
constexpr bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// True when the byte can stand second in a double-byte character.
constexpr bool IsTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

}  // namespace cp932
