// The JPEG writer module, bound by name as the program binds it, its
// pictures read back with libjpeg's decoder.
#include <dirent.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devicecontext.h"
#include "dynlib.h"
#include "savejpg.h"

namespace {

// The library is loaded on the first call and shared by all tests. fn is built from lib and
// declared after it, so it is also destroyed first.
DCSavetoJPEGProc Writer() {
  static DynamicLibrary lib(SAVEJPG_LIBRARY_FILE);
  static DynamicFunction<std::remove_pointer_t<DCSavetoJPEGProc>> fn(lib, "DCSavetoJPEG");
  return fn.Get();
}

// A drawing surface of 32-bit 0xffRRGGBB pixels.
struct Surface {
  // dc.bits points into pixels, so that vector must not be resized, and a copied Surface would
  // still refer to the pixels of the first. Rows follow each other without padding, w * 4 bytes
  // each.
  Surface(int w, int h, uint32_t fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {
    dc.magic = PELORIN_DC_MAGIC;
    dc.width = w;
    dc.height = h;
    dc.bytesPerLine = w * 4;
    dc.bits = reinterpret_cast<const uint8_t*>(pixels.data());
  }
  // x1 and y1 are excluded, and nothing is clipped: the rectangle must lie within the surface.
  void Fill(int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) pixels[static_cast<std::size_t>(y) * width + x] = c;
  }
  // The handle is the address of dc as an integer, valid only while this Surface lives.
  intptr_t hdc() const { return reinterpret_cast<intptr_t>(&dc); }
  int width, height;
  std::vector<uint32_t> pixels;
  PelorinDeviceContext dc{};
};

// The accessors do not check their coordinates, so tests assert width and height before they look
// at pixels.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  int R(int x, int y) const { return rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
  int G(int x, int y) const { return rgb[(static_cast<std::size_t>(y) * width + x) * 3 + 1]; }
  int B(int x, int y) const { return rgb[(static_cast<std::size_t>(y) * width + x) * 3 + 2]; }
};

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators skip no whitespace, so the bytes come as they are in the file; a file
  // that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decoded with libjpeg; an empty picture when it is no JPEG.
Picture Decode(const std::string& path) {
  Picture p;
  const std::vector<uint8_t> bytes = ReadBytes(path);
  if (bytes.size() < 4) return p;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  // The error handler has to be in place before jpeg_create_decompress, which may already report
  // through it.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  // jpeg_read_header picks a default output colour space, so RGB must be set after it and before
  // decompression starts.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  p.width = static_cast<int>(cinfo.output_width);
  p.height = static_cast<int>(cinfo.output_height);
  p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
  // jpeg_read_scanlines advances output_scanline, which both selects the next row and ends the
  // loop.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = p.rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * p.width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return p;
}

class SaveJpgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
    // characters.
    char tmpl[] = "/tmp/savejpg-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // A failed assertion here skips the test body, so the tests can call Writer() without checking
    // it for null.
    ASSERT_NE(Writer(), nullptr) << "libsavejpg.so or its DCSavetoJPEG is missing beside the test";
  }
  void TearDown() override {
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Names come in the directory's own order, so a test that expects more than one must sort them.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir_.c_str())) {
      while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      closedir(d);
    }
    return names;
  }
  std::string dir_;
};

}  // namespace

TEST_F(SaveJpgTest, WritesTheAskedSizeFromTheTopLeftCorner) {
  Surface s(200, 150, 0xFFFFFFFF);
  s.Fill(0, 0, 100, 150, 0xFF000000);    // left half black
  s.Fill(140, 0, 183, 60, 0xFFFF0000);   // a red block inside the picture
  s.Fill(183, 120, 200, 150, 0xFF000000);  // outside the part asked for
  const std::string path = Path("qr.jpg");
  EXPECT_EQ(Writer()(s.hdc(), 183, 120, path.c_str(), 80, 0), 1);
  const Picture p = Decode(path);
  ASSERT_EQ(p.width, 183);
  ASSERT_EQ(p.height, 120);
  // The points lie well inside their blocks and the limits are loose, since JPEG changes values
  // slightly and blurs edges.
  EXPECT_LT(p.R(20, 20) + p.G(20, 20) + p.B(20, 20), 30);
  EXPECT_GT(p.R(120, 100), 230);
  EXPECT_GT(p.G(120, 100), 230);
  EXPECT_GT(p.R(160, 30), 200);
  EXPECT_LT(p.G(160, 30), 60);
  // Were the whole surface scaled down to 183 x 120 instead of cut, this point would come from
  // about (194, 143), inside the black corner.
  EXPECT_GT(p.R(178, 115), 230);  // the black beyond the asked part is not taken
}

TEST_F(SaveJpgTest, PixelsBeyondTheSurfaceAreWhite) {
  Surface s(50, 40, 0xFF000000);
  const std::string path = Path("big.jpg");
  EXPECT_EQ(Writer()(s.hdc(), 100, 80, path.c_str(), 80, 0), 1);
  const Picture p = Decode(path);
  ASSERT_EQ(p.width, 100);
  ASSERT_EQ(p.height, 80);
  // This point is on the 50 x 40 surface; the next two lie to its right and below it.
  EXPECT_LT(p.G(20, 20), 20);
  EXPECT_GT(p.G(80, 20), 235);
  EXPECT_GT(p.G(20, 70), 235);
}

TEST_F(SaveJpgTest, RefusesBadArgumentsAndWritesNothing) {
  Surface s(10, 10, 0xFFFFFFFF);
  // A copy that is right in everything but the magic, so only that can cause the refusal.
  PelorinDeviceContext wrong = s.dc;
  wrong.magic = 0;
  const std::string ok = Path("x.jpg");
  mkdir(Path("folder.jpg").c_str(), 0755);
  // Each case has one bad argument. libjpeg allows 65500 pixels a side, so 65501 is the first
  // width too large.
  struct Case {
    const char* what;
    intptr_t hdc;
    int32_t w, h;
    const char* path;
  } cases[] = {
      {"no handle", 0, 10, 10, ok.c_str()},
      {"not a device context", reinterpret_cast<intptr_t>(&wrong), 10, 10, ok.c_str()},
      {"no width", s.hdc(), 0, 10, ok.c_str()},
      {"negative height", s.hdc(), 10, -1, ok.c_str()},
      {"wider than JPEG allows", s.hdc(), 65501, 1, ok.c_str()},
      {"no path", s.hdc(), 10, 10, nullptr},
      {"empty path", s.hdc(), 10, 10, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Writer()(c.hdc, c.w, c.h, c.path, 80, 0), 0) << c.what;
  }
  const std::string missing = Path("no/such/folder.jpg");
  EXPECT_EQ(Writer()(s.hdc(), 10, 10, missing.c_str(), 80, 0), 0);
  const std::string folder = Path("folder.jpg");
  EXPECT_EQ(Writer()(s.hdc(), 10, 10, folder.c_str(), 80, 0), 0);
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // Only the folder made above remains, so the refused calls left no partial or temporary file
  // either.
  EXPECT_EQ(Files(), std::vector<std::string>{"folder.jpg"});
}

TEST_F(SaveJpgTest, ReplacesAFileWholeKeepingItsModeAndLinks) {
  Surface s(16, 16, 0xFF000000);
  const std::string file = Path("old.jpg");
  {
    // The inner block closes the stream, so the old content is on disk before the writer runs.
    std::ofstream out(file);
    out << "an older picture that is longer than nothing";
  }
  chmod(file.c_str(), 0640);
  const std::string link = Path("link.jpg");
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);

  // Written through the link: lstat then shows the link is still a link, and stat shows the file
  // behind it kept mode 0640.
  EXPECT_EQ(Writer()(s.hdc(), 16, 16, link.c_str(), 80, 0), 1);
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Decode(file).width, 16);
  std::vector<std::string> files = Files();
  std::sort(files.begin(), files.end());
  // The two names alone also show that no temporary file stayed behind.
  EXPECT_EQ(files, (std::vector<std::string>{"link.jpg", "old.jpg"}));
}

TEST_F(SaveJpgTest, TheQualityByteSetsTheQuality) {
  Surface s(64, 64, 0xFFFFFFFF);
  // Gradients in red and green and an XOR pattern in blue, each at most 63 * 4 = 252. Such detail
  // makes the file size depend on the quality, which a flat colour would hardly do.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) s.pixels[static_cast<std::size_t>(y) * 64 + x] = 0xFF000000u | ((x * 4) << 16) | ((y * 4) << 8) | ((x ^ y) * 4);
  const auto size = [&](uint8_t q, const char* name) {
    const std::string p = Path(name);
    EXPECT_EQ(Writer()(s.hdc(), 64, 64, p.c_str(), q, 0), 1);
    return ReadBytes(p);
  };
  EXPECT_LT(size(10, "q10.jpg").size(), size(100, "q100.jpg").size());
  // Quality 0 gives the same bytes as 75, and 255 the same as 100. Each call has its own file
  // name, so no result overwrites another.
  EXPECT_EQ(size(0, "q0.jpg"), size(75, "q75.jpg"));
  EXPECT_EQ(size(255, "q255.jpg"), size(100, "q100b.jpg"));
}
