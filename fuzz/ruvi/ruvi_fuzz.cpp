// The PNG kit's decoding over arbitrary bytes: it either refuses them or
// returns a bitmap whose size agrees with its header.
//
// libpng checks every chunk's CRC before looking at its contents, and libpng
// itself is not instrumented, so the fuzzer cannot learn to keep CRCs right:
// nearly every mutant would die at its first changed chunk. The target
// therefore writes the correct CRC into every whole chunk of the input before
// decoding, and the mutants reach the chunk parsers, the image transforms
// and the kit's own conversion.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pngdecode.h"

namespace {

std::uint32_t Big32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Recomputes the CRC of every chunk that lies wholly inside the data; the
// walk stops at the first chunk whose length runs past the end.
void FixChunkCrcs(std::vector<std::uint8_t>& png) {
  std::size_t pos = 8;  // after the signature
  while (png.size() - pos >= 12) {
    const std::uint32_t length = Big32(&png[pos]);
    if (length > png.size() - pos - 12) break;
    const std::uint8_t* typeAndData = &png[pos + 4];
    const std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), typeAndData, static_cast<uInt>(length) + 4));
    std::uint8_t* out = &png[pos + 8 + length];
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    pos += std::size_t{length} + 12;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> png(data, data + size);
  if (png.size() >= 8) FixChunkCrcs(png);

  ruvi::Dib dib;
  if (!ruvi::DecodePng(png.data(), png.size(), dib)) return 0;
  const std::uint32_t sizeImage =
      dib.header[20] | dib.header[21] << 8 | dib.header[22] << 16 | static_cast<std::uint32_t>(dib.header[23]) << 24;
  if (dib.width == 0 || dib.height == 0 || dib.stride != ruvi::DibStride(dib.width) ||
      dib.pixels.size() != std::size_t{dib.stride} * dib.height || sizeImage != dib.pixels.size()) {
    std::abort();
  }
  return 0;
}
