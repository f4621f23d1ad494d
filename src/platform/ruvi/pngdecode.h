// The decoding behind the PNG kit, on bytes in memory: a PNG image becomes
// the 24-bit bottom-up bitmap the kit hands out (see ruvi.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ruvi {

// Images larger than this are refused: the kit serves a preview, and the
// sizes come from files nobody vouches for.
inline constexpr std::uint32_t MaxSide = 16384;
inline constexpr std::uint64_t MaxPixels = std::uint64_t{1} << 24;
// Files larger than this are not read at all.
inline constexpr std::size_t MaxFileBytes = std::size_t{64} << 20;

struct Dib {
  std::uint8_t header[40] = {};      // the bitmap header, little-endian
  std::vector<std::uint8_t> pixels;  // stride * height bytes
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t stride = 0;
};

// Bytes per row of a 24-bit bitmap `width` pixels wide: padded to four.
inline std::uint32_t DibStride(std::uint32_t width) { return (width * 3u + 3u) & ~3u; }

// Decodes a whole PNG image. Every colour type and depth, interlaced or not;
// palettes and transparency expanded, 16-bit samples rounded to 8 bits, no
// gamma correction (samples are used as stored), transparency laid over
// white. False for anything that is not a complete, valid PNG within the
// limits above (a missing end chunk included); `out` is then untouched.
bool DecodePng(const std::uint8_t* data, std::size_t size, Dib& out);

// Lays a sample with alpha `a` over white, rounding to the nearest value.
inline std::uint8_t OverWhite(std::uint8_t c, std::uint8_t a) {
  return static_cast<std::uint8_t>((a * c + (255 - a) * 255 + 127) / 255);
}

}  // namespace ruvi
