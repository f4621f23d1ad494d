// Writes PNG files of any colour type, depth and interlace with libpng's own
// writer, from samples the test chooses, so that the decoding can be checked
// on every form without sample files from elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngSpec {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  int colorType = 2;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  bool transparency = false;  // a tRNS chunk (colour key, or alpha per palette entry)
  std::uint32_t seed = 1;
};

// The file's bytes: samples from a generator seeded with `seed`; with
// transparency, some pixels take the colour key (or a transparent entry).
std::vector<std::uint8_t> MakePng(const PngSpec& shape);

// A PNG of 8-bit RGB pixels given top-down (3 bytes per pixel).
std::vector<std::uint8_t> MakeRgbPng(std::uint32_t width, std::uint32_t height,
                                     const std::vector<std::uint8_t>& rgb);

// A readable name of the shape for test messages.
std::string Describe(const PngSpec& shape);

// Writes bytes to a file; false when that failed.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
