/*
 * Turns the top left part of a device context into a JPEG file. DCSavetoJPEG checks its arguments,
 * RgbRows copies the pixels into packed RGB rows, Encode compresses those into memory, and only a
 * finished stream reaches ReplaceFileAtomically. A libjpeg error jumps back into Encode, which
 * returns false, so the file at the path is not touched.
 */
#include "savejpg.h"

#include <stdlib.h>

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "devicecontext.h"
#include "safewrite.h"

namespace {

constexpr int32_t kMaxSide = 65500;  // the largest side a JPEG picture may have
constexpr uint8_t kWhite = 255;

// The RGB rows of the picture: the context's pixels where it has them, white
// beyond.
std::vector<uint8_t> RgbRows(const PelorinDeviceContext& dc, int32_t width, int32_t height) {
  // The product is taken in size_t: 65500 x 65500 x 3 is 12,870,750,000 bytes, beyond 32 bits.
  // Filling with white first leaves only the overlap with the context to copy.
  std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, kWhite);
  const int32_t rows = height < dc.height ? height : dc.height;
  const int32_t cols = width < dc.width ? width : dc.width;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* line = dc.bits + static_cast<std::ptrdiff_t>(y) * dc.bytesPerLine;
    uint8_t* out = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    for (int32_t x = 0; x < cols; ++x) {
      uint32_t px;
      // memcpy reads the pixel whatever the row's alignment. 0xff102030 becomes the bytes 0x10,
      // 0x20, 0x30; the top byte is dropped.
      std::memcpy(&px, line + static_cast<std::size_t>(x) * 4, sizeof px);
      out[x * 3 + 0] = static_cast<uint8_t>(px >> 16);
      out[x * 3 + 1] = static_cast<uint8_t>(px >> 8);
      out[x * 3 + 2] = static_cast<uint8_t>(px);
    }
  }
  return rgb;
}

struct ErrorManager {
  // Must stay the first member: OnJpegError casts libjpeg's pointer to it back to the whole
  // ErrorManager.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, hence the jump to the setjmp in Encode.
extern "C" void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

extern "C" void OnJpegMessage(j_common_ptr) {}  // warnings are not printed

// The JPEG stream of the rows, or false when libjpeg failed.
bool Encode(const std::vector<uint8_t>& rgb, int32_t width, int32_t height, int quality,
            std::vector<uint8_t>& out) {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  err.mgr.output_message = OnJpegMessage;
  // Set before the first libjpeg call that can fail, so that the jump has a target.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so it is set before; the quality comes after, or the
  // defaults would overwrite it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<std::size_t>(cinfo.next_scanline) *
                                                         static_cast<std::size_t>(width) * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // buffer and size are final only after jpeg_finish_compress; destroying cinfo leaves the buffer
  // to the caller.
  out.assign(buffer, buffer + size);
  std::free(buffer);
  return true;
}

}  // namespace

extern "C" int32_t DCSavetoJPEG(intptr_t hdc, int32_t width, int32_t height, const char* path, uint8_t quality,
                                int32_t /*flags*/) {
  const auto* dc = reinterpret_cast<const PelorinDeviceContext*>(hdc);
  if (dc == nullptr || dc->magic != PELORIN_DC_MAGIC) return 0;
  if (dc->width < 0 || dc->height < 0 || (dc->bits == nullptr && dc->width > 0 && dc->height > 0)) return 0;
  if (dc->width > 0 && dc->bytesPerLine < dc->width * 4) return 0;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return 0;
  if (path == nullptr || *path == '\0') return 0;
  int q = quality == 0 ? 75 : quality;
  if (q > 100) q = 100;

  std::vector<uint8_t> jpeg;
  if (!Encode(RgbRows(*dc, width, height), width, height, q, jpeg)) return 0;
  // Written as every file of the program is: complete or not at all.
  return ReplaceFileAtomically(path, jpeg.data(), jpeg.size()) == 0 ? 1 : 0;
}
