/*
 * Builds PNG files in memory with libpng and writes byte vectors to disk. MakePng draws palette,
 * colour key and samples from one seeded generator, packs each row to the wanted depth and hands
 * all rows to libpng, whose output is gathered in a vector through a write callback. MakeRgbPng
 * takes the caller's pixels instead and goes through libpng's simplified API. Interlacing does not
 * touch the generator, so two specs that differ only there hold the same picture.
 */
#include "png_maker.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <csetjmp>
#include <stdexcept>

namespace {

// The io pointer is the vector MakePng registered with png_set_write_fn; libpng calls this many
// times, so the bytes are appended, never assigned.
void Append(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
void Flush(png_structp) {}

// A xorshift generator: the state is also the output, and a state of zero would stay zero. State 1
// becomes 8193 after the first two steps and 270369 after the third.
struct Rng {
  std::uint32_t s;
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
};

int Channels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // palette
  }
}

// Packs samples (one per entry, each < 2^depth) into a PNG row.
std::vector<std::uint8_t> PackRow(const std::vector<std::uint32_t>& samples, int depth) {
  std::vector<std::uint8_t> row;
  if (depth == 16) {
    // PNG stores 16-bit samples high byte first.
    for (std::uint32_t v : samples) {
      row.push_back(static_cast<std::uint8_t>(v >> 8));
      row.push_back(static_cast<std::uint8_t>(v));
    }
  } else if (depth == 8) {
    for (std::uint32_t v : samples) row.push_back(static_cast<std::uint8_t>(v));
  } else {
    const int perByte = 8 / depth;
    // Rounded up to whole bytes: 5 samples of depth 2 at 4 per byte take 2 bytes. The zeros let
    // the loop OR samples in and leave unused bits clear.
    row.assign((samples.size() + perByte - 1) / perByte, 0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // The leftmost pixel goes into the highest bits: at depth 2 the shifts run 6, 4, 2, 0.
      const int shift = 8 - depth * static_cast<int>(i % perByte + 1);
      row[i / perByte] |= static_cast<std::uint8_t>(samples[i] << shift);
    }
  }
  return row;
}

}  // namespace

std::vector<std::uint8_t> MakePng(const PngSpec& shape) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A libpng error in the calls below jumps back here with a non-zero value and leaves as an
  // exception, for instance for a depth the colour type does not allow.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not write " + Describe(shape));
  }
  png_set_write_fn(png, &out, Append, Flush);
  png_set_IHDR(png, info, shape.width, shape.height, shape.bitDepth, shape.colorType,
               shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The added 1 gives seed 0 the state 1 instead of the stuck state 0.
  Rng rng{shape.seed * 2654435761u + 1};
  const std::uint32_t maxSample = (1u << shape.bitDepth) - 1;
  int paletteSize = 0;
  if (shape.colorType == PNG_COLOR_TYPE_PALETTE) {
    // At depth 8 the palette has 200 entries, not 256, so indices are reduced modulo paletteSize
    // to stay inside it.
    paletteSize = std::min<int>(1 << shape.bitDepth, 200);
    std::vector<png_color> palette(paletteSize);
    for (auto& c : palette) {
      c.red = static_cast<png_byte>(rng.Next());
      c.green = static_cast<png_byte>(rng.Next());
      c.blue = static_cast<png_byte>(rng.Next());
    }
    png_set_PLTE(png, info, palette.data(), paletteSize);
  }
  // The colour key: the first pixel's samples.
  std::vector<std::uint32_t> key;
  // A copy, so that rng does not advance: pixel (0,0) then draws the same values as the key.
  Rng keyRng = rng;
  for (int c = 0; c < Channels(shape.colorType); ++c) {
    key.push_back(shape.colorType == PNG_COLOR_TYPE_PALETTE ? keyRng.Next() % paletteSize : keyRng.Next() & maxSample);
  }
  // Gray with alpha and RGBA match no branch below: they carry alpha in the pixels and get no tRNS
  // chunk.
  if (shape.transparency) {
    if (shape.colorType == PNG_COLOR_TYPE_PALETTE) {
      // A fixed-size array: sized at run time, GCC's optimiser cannot see
      // that the loop stays inside it and warns.
      std::array<png_byte, 5> alpha{};
      const int count = std::min<int>(paletteSize, static_cast<int>(alpha.size()));
      // Alpha runs 0, 60, 120, 180, 240; palette entries past the count are opaque.
      for (int i = 0; i < count; ++i) alpha[static_cast<std::size_t>(i)] = static_cast<png_byte>(i * 60);
      png_set_tRNS(png, info, alpha.data(), count, nullptr);
    } else if (shape.colorType == PNG_COLOR_TYPE_GRAY) {
      png_color_16 c{};
      c.gray = static_cast<png_uint_16>(key[0]);
      png_set_tRNS(png, info, nullptr, 0, &c);
    } else if (shape.colorType == PNG_COLOR_TYPE_RGB) {
      png_color_16 c{};
      c.red = static_cast<png_uint_16>(key[0]);
      c.green = static_cast<png_uint_16>(key[1]);
      c.blue = static_cast<png_uint_16>(key[2]);
      png_set_tRNS(png, info, nullptr, 0, &c);
    }
  }
  // Writes the chunks ahead of the image data, so palette and tRNS must be set by now.
  png_write_info(png, info);

  std::vector<std::vector<std::uint8_t>> rows;
  const int channels = Channels(shape.colorType);
  for (std::uint32_t y = 0; y < shape.height; ++y) {
    std::vector<std::uint32_t> samples;
    for (std::uint32_t x = 0; x < shape.width; ++x) {
      // Every third pixel repeats the key, so colour-key transparency shows.
      const bool useKey = (x + y) % 3 == 0;
      for (int c = 0; c < channels; ++c) {
        // Drawn even when the key replaces it, so each sample uses up one number.
        std::uint32_t v = shape.colorType == PNG_COLOR_TYPE_PALETTE ? rng.Next() % paletteSize : rng.Next() & maxSample;
        if (useKey) v = key[c];
        samples.push_back(v);
      }
    }
    rows.push_back(PackRow(samples, shape.bitDepth));
  }
  // The pointers lead into the buffers of rows, which must stay unchanged until png_write_image
  // returns. That call goes over the whole image once per Adam7 pass, hence all rows are kept.
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> MakeRgbPng(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no buffer this only reports the size needed; the second call writes and sets size to the
  // bytes used. A row stride of 0 means rows without gaps.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
    throw std::runtime_error("libpng could not size the image");
  }
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) {
    throw std::runtime_error("libpng could not write the image");
  }
  out.resize(size);
  return out;
}

std::string Describe(const PngSpec& s) {
  // Indexed by the PNG colour type, 0 to 6; 1 and 5 are not valid types.
  static const char* names[] = {"gray", "?", "rgb", "palette", "gray+alpha", "?", "rgba"};
  return std::string(names[s.colorType]) + "/" + std::to_string(s.bitDepth) + " " + std::to_string(s.width) + "x" +
         std::to_string(s.height) + (s.interlaced ? " adam7" : "") + (s.transparency ? " trns" : "");
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so the file is closed even after a short write; its result counts because
  // buffered bytes may fail only then.
  return std::fclose(f) == 0 && ok;
}
