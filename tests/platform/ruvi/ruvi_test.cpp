// The PNG kit against libpng's own simplified reader, on generated files of
// every colour type, depth and interlace, and on files it must refuse.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "png_maker.h"
#include "pngdecode.h"
#include "ruvi.h"

namespace {

namespace fs = std::filesystem;

// The start values are marks the kit would not leave by chance: a test can tell a handle or count
// set to 0 from one left alone, and see whether info was written.
struct Loaded {
  int32_t result = -1;
  int32_t handle = -1;
  int32_t count = -1;
  std::vector<std::uint8_t> info = std::vector<std::uint8_t>(RuviInfoSize, 0xAB);
  std::vector<std::uint8_t> pixels;
};

// The three calls as the program makes them.
Loaded LoadThroughKit(const std::string& path) {
  // The order matters: loading yields the handle and the byte count, the caller provides a buffer
  // of that size, the second call fills it, and the last one ends the handle and sets it to 0.
  Loaded l;
  l.result = mLoadPNG(path.c_str(), &l.handle, l.info.data(), &l.count);
  // After a refusal no further call is made, so handle, count and info stay as mLoadPNG left them.
  if (l.result != 1) return l;
  l.pixels.assign(static_cast<std::size_t>(l.count), 0);
  EXPECT_EQ(mGetPNGData(&l.handle, l.pixels.data()), 1);
  EXPECT_EQ(mEndPNG(&l.handle), 1);
  EXPECT_EQ(l.handle, 0);
  return l;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, int at) {
  // The top byte is made unsigned before the shift, since 0x80 or more shifted by 24 does not fit
  // a signed int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// libpng's simplified reader: B, G, R, A top-down, samples as stored.
bool ReadWithLibpng(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& bgra, png_uint_32& w,
                    png_uint_32& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
  // Set after the header is read, because that step fills in the file's own format; PNG_IMAGE_SIZE
  // below then counts 4 bytes per pixel.
  image.format = PNG_FORMAT_BGRA;
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;  // 16-bit samples are not linear light here
  bgra.assign(PNG_IMAGE_SIZE(image), 0);
  const bool ok = png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr) != 0;
  w = image.width;
  h = image.height;
  png_image_free(&image);
  return ok;
}

// Gives each test a directory of its own, named after process and test so that parallel runs do
// not meet, and removes it with its contents afterwards.
class RuviTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ruvi-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A failed write is recorded as a test failure, but the path is still returned and the test goes
  // on.
  std::string Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(WriteFile(path, bytes));
    return path;
  }

  fs::path dir_;
};

// ---- Decoding ----------------------------------------------------------------------------

TEST_F(RuviTest, KnownPixelsComeOutBottomUpInBgrWithPaddedRows) {
  // 3 x 2: the rows need one byte of padding each (9 -> 12).
  const std::vector<std::uint8_t> rgb = {255, 0, 0,   0, 255, 0,   0, 0, 255,     // top row
                                         10, 20, 30,  40, 50, 60,  70, 80, 90};  // bottom row
  const Loaded l = LoadThroughKit(Put("known.png", MakeRgbPng(3, 2, rgb)));
  ASSERT_EQ(l.result, 1);
  // Each row of 9 colour bytes takes 12 with its padding, and two rows make 24.
  EXPECT_EQ(l.count, 24);
  const std::vector<std::uint8_t> expected = {30, 20, 10,  60, 50, 40,  90, 80, 70,  0, 0, 0,
                                              0, 0, 255,   0, 255, 0,   255, 0, 0,   0, 0, 0};
  EXPECT_EQ(l.pixels, expected);

  // The bitmap header, and nothing behind it.
  EXPECT_EQ(Le32(l.info, 0), 40u);
  EXPECT_EQ(Le32(l.info, 4), 3u);
  EXPECT_EQ(Le32(l.info, 8), 2u);
  // Two 16-bit fields: one plane, 24 bits per pixel.
  EXPECT_EQ(l.info[12] | l.info[13] << 8, 1);
  EXPECT_EQ(l.info[14] | l.info[15] << 8, 24);
  // Uncompressed, followed by the image size, the same 24 bytes as the count.
  EXPECT_EQ(Le32(l.info, 16), 0u);
  EXPECT_EQ(Le32(l.info, 20), 24u);
  // The buffer started as 0xAB, so zeros here show that the kit wrote the header area to its end.
  for (int i = 24; i < RuviInfoSize; ++i) ASSERT_EQ(l.info[i], 0) << "byte " << i;
}

// Goes through DecodePng directly, without handles, and compares each pixel with what
// ReadWithLibpng gives once that is laid over white.
TEST_F(RuviTest, EveryColourTypeDepthAndInterlaceMatchesLibpngsOwnReading) {
  struct Form {
    int colorType;
    std::vector<int> depths;
    bool keyable;
  };
  const Form forms[] = {
      {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true},  {PNG_COLOR_TYPE_RGB, {8, 16}, true},
      {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true},   {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
      {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}, false},
  };
  int checked = 0;
  for (const Form& f : forms) {
    for (int depth : f.depths) {
      for (bool interlaced : {false, true}) {
        for (bool trns : {false, true}) {
          // MakePng adds no tRNS chunk to types with an alpha channel, so these would only repeat
          // the opaque case.
          if (trns && !f.keyable) continue;
          // Width 1 leaves Adam7 passes 2, 4 and 6 without columns. The widths need 1, 3, 1 and 3
          // bytes of row padding, and at depth 1 the widths 29 and 31 end inside a byte.
          for (std::uint32_t width : {1u, 3u, 29u, 31u}) {
            PngSpec shape;
            shape.width = width;
            shape.height = width == 1 ? 9 : 7;
            shape.colorType = f.colorType;
            shape.bitDepth = depth;
            shape.interlaced = interlaced;
            shape.transparency = trns;
            // The running count serves as seed, so every shape gets different samples and a
            // failure can be repeated.
            shape.seed = static_cast<std::uint32_t>(++checked);
            const std::vector<std::uint8_t> file = MakePng(shape);
            SCOPED_TRACE(Describe(shape));

            ruvi::Dib dib;
            ASSERT_TRUE(ruvi::DecodePng(file.data(), file.size(), dib));
            if (interlaced) {
              // The same pixels written without interlace decode to the same bitmap.
              PngSpec plain = shape;
              // The seed stays the same, so MakePng draws the same samples and only their order in
              // the file differs. For interlaced 16-bit images this is the only pixel check.
              plain.interlaced = false;
              const std::vector<std::uint8_t> twin = MakePng(plain);
              ruvi::Dib twinDib;
              ASSERT_TRUE(ruvi::DecodePng(twin.data(), twin.size(), twinDib));
              ASSERT_EQ(dib.pixels, twinDib.pixels);
              // libpng 1.6.39's simplified reader repeats rows of interlaced 16-bit
              // images when it reduces them to 8 bits, so it is no reference there.
              if (depth == 16) continue;
            }
            std::vector<std::uint8_t> bgra;
            png_uint_32 w = 0, h = 0;
            ASSERT_TRUE(ReadWithLibpng(file, bgra, w, h));
            ASSERT_EQ(dib.width, w);
            ASSERT_EQ(dib.height, h);
            ASSERT_EQ(dib.stride, ruvi::DibStride(w));
            ASSERT_EQ(dib.pixels.size(), std::size_t{dib.stride} * h);
            // 16-bit samples: libpng's two readers may round the last bit differently.
            const int tolerance = depth == 16 ? 1 : 0;
            for (png_uint_32 y = 0; y < h; ++y) {
              // The bitmap is stored bottom row first: with h = 7, image row 0 is the last stored
              // row, number 6.
              const std::uint8_t* row = dib.pixels.data() + std::size_t{h - 1 - y} * dib.stride;
              for (png_uint_32 x = 0; x < w; ++x) {
                const std::uint8_t* ref = bgra.data() + (std::size_t{y} * w + x) * 4;
                for (int c = 0; c < 3; ++c) {
                  // Both sides are in B, G, R order, so c indexes them alike. OverWhite is the
                  // kit's own function; its arithmetic is checked against fixed numbers in
                  // TransparentPixelsAreLaidOverWhite.
                  const int want = ruvi::OverWhite(ref[c], ref[3]);
                  ASSERT_LE(std::abs(row[x * 3 + c] - want), tolerance)
                      << "pixel " << x << "," << y << " channel " << c;
                }
              }
              for (std::uint32_t pad = w * 3; pad < dib.stride; ++pad) ASSERT_EQ(row[pad], 0);
            }
          }
        }
      }
    }
  }
  // The loops make 208 shapes: 80 gray, 32 RGB, 64 palette and 16 for each type with alpha. The
  // bound catches loops that skip most of them.
  EXPECT_GT(checked, 100);
}

TEST_F(RuviTest, TransparentPixelsAreLaidOverWhite) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 3;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  // Alpha 0, 255 and 128. In the last pixel white adds 127 to each channel: red 200 * 128 / 255 +
  // 127 is 227.4, stored as 227, green gives 177 and blue 127.
  const std::uint8_t rgba[] = {10, 20, 30, 0, 10, 20, 30, 255, 200, 100, 0, 128};
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr));
  std::vector<std::uint8_t> file(size);
  ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, rgba, 0, nullptr));
  const Loaded l = LoadThroughKit(Put("alpha.png", file));
  ASSERT_EQ(l.result, 1);
  // B, G, R: white; the colour itself; half over white, rounded.
  EXPECT_EQ(l.pixels, (std::vector<std::uint8_t>{255, 255, 255, 30, 20, 10, 127, 177, 227, 0, 0, 0}));
}

TEST_F(RuviTest, APathOutsideTheJapaneseCodePageStillOpens) {
  // The name is spelled as UTF-8 bytes, among them a four-byte character.
  const std::string path = Put("\xC3\xA9t\xC3\xA9-\xF0\x9F\x93\xB7.png", MakeRgbPng(1, 1, {1, 2, 3}));
  const Loaded l = LoadThroughKit(path);
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.pixels, (std::vector<std::uint8_t>{3, 2, 1, 0}));
}

// ---- Refusals ----------------------------------------------------------------------------

std::vector<std::uint8_t> Corrupt(std::vector<std::uint8_t> png, const char* chunk, int offsetInData) {
  // Starts behind the 8-byte signature. A chunk is length, type, data and CRC, so the next one
  // lies 12 + len bytes further on.
  for (std::size_t i = 8; i + 8 < png.size();) {
    const std::uint32_t len = png[i] << 24 | png[i + 1] << 16 | png[i + 2] << 8 | png[i + 3];
    if (std::memcmp(&png[i + 4], chunk, 4) == 0) {
      // Only the data changes and the stored CRC stays, so the two no longer agree. offsetInData
      // must lie within the chunk's data.
      png[i + 8 + offsetInData] ^= 0x55;
      return png;
    }
    i += 12 + len;
  }
  ADD_FAILURE() << "no chunk " << chunk;
  return png;
}

TEST_F(RuviTest, FilesThatAreNoCompleteValidPngAreRefusedAndLeaveNothingBehind) {
  PngSpec shape;
  shape.width = 40;
  shape.height = 30;
  const std::vector<std::uint8_t> good = MakePng(shape);
  std::vector<std::uint8_t> noEnd(good.begin(), good.end() - 12);  // IEND is the last 12 bytes
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1};
  // A header that declares 20000 x 20000 pixels (the CRC recomputed).
  std::vector<std::uint8_t> huge = good;
  // Width is at offset 16 and height at 20, behind signature, chunk length and type, high byte
  // first; 0x4E20 is 20000.
  huge[16] = 0, huge[17] = 0, huge[18] = 0x4E, huge[19] = 0x20;
  huge[20] = 0, huge[21] = 0, huge[22] = 0x4E, huge[23] = 0x20;
  // The CRC covers the 4 type bytes and 13 data bytes from offset 12. With it correct, the header
  // cannot be refused for its checksum.
  const uLong crc = crc32(crc32(0, nullptr, 0), &huge[12], 17);
  huge[29] = static_cast<std::uint8_t>(crc >> 24), huge[30] = static_cast<std::uint8_t>(crc >> 16);
  huge[31] = static_cast<std::uint8_t>(crc >> 8), huge[32] = static_cast<std::uint8_t>(crc);

  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"empty", {}},
      {"jpeg bytes named png", jpeg},
      {"truncated", truncated},
      {"no end chunk", noEnd},
      {"image data with a bad CRC", Corrupt(good, "IDAT", 2)},
      {"header with a bad CRC", Corrupt(good, "IHDR", 0)},
      {"20000 x 20000", huge},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    const Loaded l = LoadThroughKit(Put("bad.png", bytes));
    EXPECT_EQ(l.result, 0);
    // Handle and count began as -1, so 0 means the kit cleared them on failure.
    EXPECT_EQ(l.handle, 0);
    EXPECT_EQ(l.count, 0);
    EXPECT_EQ(l.info, std::vector<std::uint8_t>(RuviInfoSize, 0xAB)) << "info written on failure";
  }
}

TEST_F(RuviTest, OnlyRegularFilesAreOpened) {
  // Nothing opens the FIFO for writing, so an ordinary blocking open for reading would hang the
  // test.
  const std::string fifo = (dir_ / "fifo.png").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder.png");
  for (const std::string& path : {fifo, (dir_ / "folder.png").string(), (dir_ / "missing.png").string()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(LoadThroughKit(path).result, 0);  // returns at once: a FIFO is not waited on
  }
}

// ---- Handles -----------------------------------------------------------------------------

TEST_F(RuviTest, EachLoadHasItsOwnHandleUntilItEnds) {
  // All 12 colour bytes are 7, so the first byte of the bitmap is 7 whatever the row or channel
  // order.
  const std::string path = Put("a.png", MakeRgbPng(2, 2, std::vector<std::uint8_t>(12, 7)));
  int32_t h1 = 0, h2 = 0, n1 = 0, n2 = 0;
  std::vector<std::uint8_t> info(RuviInfoSize);
  ASSERT_EQ(mLoadPNG(path.c_str(), &h1, info.data(), &n1), 1);
  ASSERT_EQ(mLoadPNG(path.c_str(), &h2, info.data(), &n2), 1);
  EXPECT_NE(h1, 0);
  EXPECT_NE(h1, h2);
  EXPECT_EQ(n1, n2);

  std::vector<std::uint8_t> a(n1), b(n2);
  // The first handle ends while the second is still open, so the later read through h2 shows that
  // ending one load leaves the other's pixels in place.
  EXPECT_EQ(mEndPNG(&h1), 1);
  EXPECT_EQ(h1, 0);
  EXPECT_EQ(mGetPNGData(&h1, a.data()), 0);  // ended
  // h1 is 0 by now: ending twice is refused, not treated as success.
  EXPECT_EQ(mEndPNG(&h1), 0);
  EXPECT_EQ(mGetPNGData(&h2, b.data()), 1);
  EXPECT_EQ(b[0], 7);
  EXPECT_EQ(mEndPNG(&h2), 1);

  // A handle no load gave out must be refused by both calls.
  int32_t never = 12345;
  EXPECT_EQ(mGetPNGData(&never, a.data()), 0);
  EXPECT_EQ(mEndPNG(&never), 0);
  EXPECT_EQ(mLoadPNG(nullptr, &h1, info.data(), &n1), 0);
}

}  // namespace
