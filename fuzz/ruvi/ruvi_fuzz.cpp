// The PNG kit's decoding over arbitrary bytes: it either refuses them or
// returns a bitmap whose size agrees with its header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pngdecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ruvi::Dib dib;
  if (!ruvi::DecodePng(data, size, dib)) return 0;
  const std::uint32_t sizeImage =
      dib.header[20] | dib.header[21] << 8 | dib.header[22] << 16 | static_cast<std::uint32_t>(dib.header[23]) << 24;
  if (dib.width == 0 || dib.height == 0 || dib.stride != ruvi::DibStride(dib.width) ||
      dib.pixels.size() != std::size_t{dib.stride} * dib.height || sizeImage != dib.pixels.size()) {
    std::abort();
  }
  return 0;
}
