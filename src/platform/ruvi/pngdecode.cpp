/*
 * Turns a PNG held in memory into a 24-bit bottom-up DIB. DecodePng checks the size and signature,
 * then ReadImage has libpng pull bytes through ReadFromMemory and write top-down BGRA rows into a
 * heap-allocated Work. DecodePng flips those rows into the Dib, folding alpha into the colours,
 * and fills in the header. A libpng error jumps back into ReadImage, and a failed pixel allocation
 * is caught; both end in false with the output untouched.
 */
#include "pngdecode.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace ruvi {
namespace {

struct Source {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  // The position never passes the size, so this subtraction cannot wrap, while adding length to
  // the position could. png_error does not return, so the copy needs no else.
  if (length > src->size - src->pos) png_error(png, "unexpected end of data");
  std::memcpy(out, src->data + src->pos, length);
  src->pos += length;
}

void IgnoreWarning(png_structp, png_const_charp) {}
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Everything the decoding allocates lives here, on the heap, so that after
// libpng's long jump back to the setjmp point nothing depends on automatic
// variables changed in between.
struct Work {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Source src{};
  std::vector<std::uint8_t> bgra;  // top-down, 4 bytes per pixel
  std::vector<png_bytep> rows;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  ~Work() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

// Reads the image into w->bgra; false on any libpng error.
bool ReadImage(Work* w) {
  // Fail jumps back to this point with 1, and DecodePng then deletes the Work.
  if (setjmp(png_jmpbuf(w->png))) return false;

  png_set_user_limits(w->png, MaxSide, MaxSide);
  png_set_chunk_malloc_max(w->png, 8u << 20);
  png_set_read_fn(w->png, &w->src, ReadFromMemory);
  png_read_info(w->png, w->info);

  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(w->png, w->info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
  // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32.
  if (width == 0 || height == 0 || std::uint64_t{width} * height > MaxPixels) return false;

  // Everything to 8-bit B, G, R, A.
  png_set_expand(w->png);  // palettes, low-depth gray, tRNS
  png_set_scale_16(w->png);
  png_set_gray_to_rgb(w->png);
  png_set_bgr(w->png);
  // Without alpha or tRNS a pixel would have only three bytes; the filler adds an opaque fourth.
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(w->png, w->info, PNG_INFO_tRNS)) {
    png_set_filler(w->png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(w->png);
  png_read_update_info(w->png, w->info);
  // libpng writes this many bytes through each row pointer, so a larger count would overrun the
  // rows laid out below.
  if (png_get_rowbytes(w->png, w->info) != std::size_t{width} * 4) return false;

  w->width = width;
  w->height = height;
  w->bgra.resize(std::size_t{width} * height * 4);
  w->rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) w->rows[y] = w->bgra.data() + std::size_t{y} * width * 4;
  png_read_image(w->png, w->rows.data());
  // Reading on to the end chunk makes data cut off after the last pixel row fail too.
  png_read_end(w->png, nullptr);
  return true;
}

}  // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, Dib& out) {
  if (!data || size < 8 || size > MaxFileBytes || png_sig_cmp(data, 0, 8) != 0) return false;
  Work* w = new (std::nothrow) Work;
  if (!w) return false;
  w->src = Source{data, size, 0};
  bool ok = false;
  try {
    w->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
    if (w->png) w->info = png_create_info_struct(w->png);
    ok = w->png && w->info && ReadImage(w);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) {
    delete w;
    return false;
  }

  Dib dib;
  dib.width = w->width;
  dib.height = w->height;
  dib.stride = DibStride(w->width);
  try {
    dib.pixels.assign(std::size_t{dib.stride} * dib.height, 0);
  } catch (const std::bad_alloc&) {
    delete w;
    return false;
  }
  for (std::uint32_t y = 0; y < dib.height; ++y) {
    const std::uint8_t* src = w->bgra.data() + std::size_t{y} * dib.width * 4;
    // With a height of 3, source row 0 lands in row 2 and source row 2 in row 0.
    std::uint8_t* dst = dib.pixels.data() + std::size_t{dib.height - 1 - y} * dib.stride;
    for (std::uint32_t x = 0; x < dib.width; ++x, src += 4, dst += 3) {
      const std::uint8_t a = src[3];
      dst[0] = OverWhite(src[0], a);
      dst[1] = OverWhite(src[1], a);
      dst[2] = OverWhite(src[2], a);
    }
  }
  delete w;

  // Writes the low byte first whatever the host's byte order: 300 becomes 2C 01 00 00.
  const auto put32 = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) dib.header[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(0, 40);                                    // header size
  put32(4, dib.width);                             // width
  put32(8, dib.height);                            // height: positive, rows bottom-up
  dib.header[12] = 1;                              // planes
  dib.header[14] = 24;                             // bits per pixel
  put32(16, 0);                                    // no compression
  put32(20, static_cast<std::uint32_t>(dib.pixels.size()));  // image size
  out = std::move(dib);
  return true;
}

}  // namespace ruvi
