// The PNG kit: decodes a PNG file into a device-independent bitmap of the
// form the program's picture boxes take. The program binds these three
// functions by library file name (libruvi.so) and function name at their
// first call; nothing links the kit at load time.
//
//   int32_t handle = 0, count = 0;
//   uint8_t info[RuviInfoSize] = {};
//   if (mLoadPNG(path, &handle, info, &count) == 1) {
//     std::vector<uint8_t> pixels(count);
//     int32_t ok = mGetPNGData(&handle, pixels.data());
//     mEndPNG(&handle);
//   }
//
// After mLoadPNG returned 1, `info` holds a 40-byte bitmap header
// (little-endian: size 40, width, height > 0 for rows stored bottom-up,
// 1 plane, 24 bits per pixel, no compression, the pixel byte count, zeros)
// followed by room for a colour table that this form does not use; the
// pixels are B, G, R per pixel, each row padded with zeros to a multiple of
// four bytes, the image's last row first. Transparent pixels are laid over
// white. Any result other than 1 is a failure after which the kit holds
// nothing for the caller.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { RuviInfoSize = 1064, RuviHeaderSize = 40 };

// Decodes the PNG file at `path` (a file-system path as bytes). On success
// returns 1 and sets *handle (never 0), the bitmap information (RuviInfoSize
// bytes) and *count (the pixel byte count, above 0). On failure returns 0,
// sets *handle and *count to 0 and leaves `info` untouched.
typedef int32_t RuviLoadFn(const char* path, int32_t* handle, uint8_t* info, int32_t* count);
// Copies the decoded pixels, exactly the count mLoadPNG reported, into
// `pixels`. Returns 1, or 0 for a handle the kit does not hold.
typedef int32_t RuviGetDataFn(int32_t* handle, uint8_t* pixels);
// Releases the decoder state of the handle and sets *handle to 0. Returns 1,
// or 0 for a handle the kit does not hold.
typedef int32_t RuviEndFn(int32_t* handle);

RuviLoadFn mLoadPNG;
RuviGetDataFn mGetPNGData;
RuviEndFn mEndPNG;

#ifdef __cplusplus
}
#endif
