/*
 * Decodes a PNG with functions looked up by name in a shared library and turns the result into a
 * QPixmap. The kit object is made on first use and serves later calls until the folder changes.
 * Loading fills the handle, header and byte count, a second call fetches the pixels, and the end
 * call comes last. The header decides how the pixel bytes become a QImage.
 */
#include "modpng.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "dynlib.h"
#include "nativepath.h"
#include "ruvi.h"

namespace {

struct Kit {
  explicit Kit(const std::string& folder)
      : lib("libruvi.so", folder), load(lib, "mLoadPNG"), getData(lib, "mGetPNGData"), end(lib, "mEndPNG") {}
  // Declared first, so it exists before the functions bound to it and is destroyed after them.
  DynamicLibrary lib;
  DynamicFunction<RuviLoadFn> load;
  DynamicFunction<RuviGetDataFn> getData;
  DynamicFunction<RuviEndFn> end;
};

std::string g_folder;
std::unique_ptr<Kit> g_kit;

Kit& TheKit() {
  if (!g_kit) g_kit = std::make_unique<Kit>(g_folder);
  return *g_kit;
}

std::int32_t Le32(const std::uint8_t* p) {
  // The top byte turns unsigned before its shift, because 128 << 24 does not fit an int.
  return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}
int Le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

}  // namespace

void SetPngKitFolder(const std::string& folder) {
  g_folder = folder;
  g_kit.reset();
}

QPixmap LoadPngPicture(const QString& path) {
  Kit& kit = TheKit();
  RuviLoadFn* load = kit.load.Get();
  if (!load) return {};
  std::int32_t handle = 0;
  std::int32_t count = 0;
  std::vector<std::uint8_t> info(RuviInfoSize, 0);
  // File names are bytes on Linux: the path goes as the file system names it.
  const QByteArray name = NativePath(path);
  // A failed load returns before release exists, so the end function is not called for it.
  if (load(name.constData(), &handle, info.data(), &count) != 1) return {};

  // From here on the decoder state is released on every way out.
  struct Release {
    Kit& kit;
    std::int32_t& handle;
    ~Release() {
      if (RuviEndFn* end = kit.end.Get()) end(&handle);
    }
  } release{kit, handle};

  RuviGetDataFn* getData = kit.getData.Get();
  if (!getData || count <= 0) return {};
  std::vector<std::uint8_t> pixels;
  try {
    pixels.assign(static_cast<std::size_t>(count), 0);
  } catch (const std::bad_alloc&) {
    return {};
  }
  if (getData(&handle, pixels.data()) != 1) return {};
  return PictureFromBitmap(PictureFromDib(pixels.data(), info.data(), count));
}

QImage PictureFromDib(const std::uint8_t* pixels, const std::uint8_t* info, std::int32_t count) {
  if (!pixels || !info || count <= 0) return {};
  const std::int32_t headerSize = Le32(info);
  const std::int32_t width = Le32(info + 4);
  const std::int32_t height = Le32(info + 8);
  const int planes = Le16(info + 12);
  const int bits = Le16(info + 14);
  const std::int32_t compression = Le32(info + 16);
  if (headerSize < 40 || planes != 1 || compression != 0 || (bits != 24 && bits != 32)) return {};
  if (width <= 0 || height == 0 || height == INT32_MIN) return {};
  const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
  // Rows are padded to 4-byte units: width 3 at 24 bits gives (72 + 31) / 32 = 3, so 12 bytes for
  // 9 of pixels.
  const std::int64_t stride = ((std::int64_t{width} * bits + 31) / 32) * 4;
  // Checked in 64 bits before the image is made, so the copy below stays within count bytes.
  if (rows > 65535 || width > 65535 || stride * rows > count) return {};

  QImage image(width, static_cast<int>(rows), QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (std::int64_t y = 0; y < rows; ++y) {
    // Rows are stored bottom-up unless the height is negative.
    const std::int64_t srcRow = height > 0 ? rows - 1 - y : y;
    const std::uint8_t* src = pixels + srcRow * stride;
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    const int step = bits / 8;
    // Source bytes run blue, green, red; at 32 bits the fourth is skipped and the pixel becomes
    // opaque.
    for (std::int32_t x = 0; x < width; ++x, src += step) dst[x] = qRgb(src[2], src[1], src[0]);
  }
  return image;
}

QPixmap PictureFromBitmap(const QImage& bitmap) {
  if (bitmap.isNull()) return {};
  return QPixmap::fromImage(bitmap);
}
