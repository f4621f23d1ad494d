/*
 * Turns text into the signed character codes the encoder takes and back, makes repeatable random
 * inputs, and examines finished symbols with the help of zbar and libqrencode. Random codes are
 * cut to length by comparing the bits of their segments with the capacity of a version and level.
 * A finished matrix can then be drawn and scanned, or compared with libqrencode's. For that
 * comparison MaskOfSymbol must come first, because Unmasked needs the mask it finds. Matrices are
 * indexed x * size + y, column by column, while the grey image and libqrencode's data run row by
 * row.
 */
#include "qr_support.h"

#include <qrencode.h>

#include <memory>

#include "qr_scan.h"

namespace qrtest {

std::vector<int32_t> CodesFromSjis(const std::string& bytes) {
  std::vector<int32_t> codes;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // The gap from 0xA0 to 0xDF keeps half-width katakana as single, positive codes.
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    // A lead byte that ends the text has no second byte and falls through to the single-byte
    // branch.
    if (lead && i + 1 < bytes.size()) {
      const auto t = static_cast<unsigned char>(bytes[i + 1]);
      // Narrowing to 16 signed bits makes each double-byte code negative: 0x8E 0x52 gives 0x8E52 =
      // 36434, stored as -29102.
      codes.push_back(static_cast<int16_t>(static_cast<uint16_t>(b << 8 | t)));
      ++i;
    } else {
      codes.push_back(b);
    }
  }
  return codes;
}

std::string SjisFromCodes(const std::vector<int32_t>& codes) {
  std::string bytes;
  for (int32_t c : codes) {
    // The sign alone tells double-byte from single-byte codes, so -29102 gives back 0x8E and then
    // 0x52.
    if (c < 0) {
      bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
      bytes.push_back(static_cast<char>(c & 0xFF));
    } else {
      bytes.push_back(static_cast<char>(c));
    }
  }
  return bytes;
}

std::vector<int32_t> Codes(const std::string& ascii) {
  std::vector<int32_t> codes;
  for (char ch : ascii) codes.push_back(static_cast<unsigned char>(ch));
  return codes;
}

// A state of zero would stay zero for ever; the + 1 in the constructor keeps seed 0 away from it.
// The result is the upper half of the 64-bit product.
uint32_t Random::Next() {
  // xorshift64*
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

namespace {

int32_t RandomKanji(Random& rng) {
  static const uint8_t kLeads[] = {0x81, 0x82, 0x83, 0x84, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D,
                                   0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
                                   0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xE0, 0xE1,
                                   0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA};
  const int32_t lead = kLeads[rng.Below(sizeof kLeads)];
  int32_t trail = 0x40 + rng.Below(0xFC - 0x40);  // 0x40-0xFB, 0x7F moved to 0xFC
  if (trail == 0x7F) trail = 0xFC;
  // Under lead 0xEA the trails above 0xA4 all collapse to 0xA4, so no code goes past 0xEAA4.
  if (lead == 0xEA && trail > 0xA4) trail = 0xA4;
  return static_cast<int16_t>(static_cast<uint16_t>(lead << 8 | trail));
}

int32_t RandomByteOnly(Random& rng) {
  // None of these characters is in the alphanumeric set, so they need byte mode. The - 1 at the
  // draw leaves out the terminating NUL.
  static const char kPunct[] = "!\"#&'(),;<=>?@[\\]^_`{|}~";
  switch (rng.Below(4)) {
    case 0: return 'a' + rng.Below(26);
    case 1: return static_cast<unsigned char>(kPunct[rng.Below(sizeof kPunct - 1)]);
    case 2: return rng.Below(0x20);  // control characters, CR, LF and NUL included
    default: return rng.Below(2) ? 0x7F : 'a' + rng.Below(26);
  }
}

}  // namespace

std::vector<int32_t> RandomCodes(Random& rng, int32_t count) {
  static const char kAlnumOnly[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  std::vector<int32_t> codes;
  while (static_cast<int32_t>(codes.size()) < count) {
    const int32_t kind = rng.Below(5);
    // One kind is kept for a whole run, so the text has stretches long enough to make mode changes
    // worthwhile as well as very short ones. The last run is cut off at count.
    const int32_t run = 1 + rng.Below(kind == 0 ? 20 : 12);
    for (int32_t i = 0; i < run && static_cast<int32_t>(codes.size()) < count; ++i) {
      switch (kind) {
        case 0: codes.push_back('0' + rng.Below(10)); break;
        case 1: codes.push_back(static_cast<unsigned char>(kAlnumOnly[rng.Below(sizeof kAlnumOnly - 1)])); break;
        case 2: codes.push_back(RandomByteOnly(rng)); break;
        case 3: codes.push_back(0xA1 + rng.Below(0xDF - 0xA1 + 1)); break;
        default: codes.push_back(RandomKanji(rng)); break;
      }
    }
  }
  return codes;
}

int32_t StreamBits(const std::vector<int32_t>& codes, int32_t version) {
  // The stream itself is thrown away; just the bit count that EncodeSegments returns is wanted.
  auto stream = std::make_unique<uint8_t[]>(tessaloc::kStreamCapacity);
  return tessaloc::EncodeSegments(codes.data(), static_cast<int32_t>(codes.size()), version,
                                  stream.get());
}

int32_t CapacityBits(int32_t version, int32_t level) {
  return tessaloc::BlockCount1(version, level) * tessaloc::DataBitsPerBlock1(version, level) +
         tessaloc::BlockCount2(version, level) * tessaloc::DataBitsPerBlock2(version, level);
}

// Halves the range between a length that fits and one that does not, which relies on a longer
// prefix never needing fewer bits. With 100 codes of which 40 fit, it tries 50, 25, 37, 43, 40 and
// 41 and ends with lo = 40. If not even one code fits, the result is empty.
std::vector<int32_t> FittingPrefix(const std::vector<int32_t>& codes, int32_t version,
                                   int32_t level, int32_t limit) {
  const int32_t capacity = CapacityBits(version, level);
  auto fits = [&](int32_t n) {
    return StreamBits(std::vector<int32_t>(codes.begin(), codes.begin() + n), version) <= capacity;
  };
  int32_t lo = 0;
  int32_t hi = std::min<int32_t>(limit, static_cast<int32_t>(codes.size()));
  if (fits(hi)) return std::vector<int32_t>(codes.begin(), codes.begin() + hi);
  while (hi - lo > 1) {  // fits(lo), !fits(hi)
    const int32_t mid = (lo + hi) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return std::vector<int32_t>(codes.begin(), codes.begin() + lo);
}

std::optional<std::string> DecodeWithZbar(const std::vector<int32_t>& matrix, int32_t size) {
  const int32_t quiet = 4;
  const int32_t scale = size < 60 ? 6 : 4;
  // Version 1 has 21 modules, so its image is (21 + 8) * 6 = 174 pixels wide.
  const int32_t side = (size + 2 * quiet) * scale;
  std::vector<uint8_t> grey(static_cast<size_t>(side) * side, 255);
  for (int32_t x = 0; x < size; ++x) {
    for (int32_t y = 0; y < size; ++y) {
      if (matrix[x * size + y] == 0) continue;
      for (int32_t dy = 0; dy < scale; ++dy) {
        for (int32_t dx = 0; dx < scale; ++dx) {
          // The image is row by row, so y selects the row here although x is the major index of
          // the matrix.
          grey[static_cast<size_t>((quiet + y) * scale + dy) * side + (quiet + x) * scale + dx] = 0;
        }
      }
    }
  }
  return qrscan::ScanGrey(grey.data(), side, side);
}

std::vector<int32_t> EncodeWithLibqrencode(const std::vector<int32_t>& codes, int32_t version,
                                           int32_t level) {
  // Levels count from 1, so entry 0 is just a filler.
  static const QRecLevel kLevels[5] = {QR_ECLEVEL_L, QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q,
                                       QR_ECLEVEL_H};
  // Room for one segment per character, and at least one element for an empty text.
  std::vector<tessaloc::Segment> segments(codes.size() + 1);
  int32_t segmentCount = 0;
  auto stream = std::make_unique<uint8_t[]>(tessaloc::kStreamCapacity);
  tessaloc::EncodeSegments(codes.data(), static_cast<int32_t>(codes.size()), version, stream.get(),
                           segments.data(), static_cast<int32_t>(segments.size()), &segmentCount);

  QRinput* input = QRinput_new2(version, kLevels[level]);
  if (input == nullptr) return {};
  for (int32_t s = 0; s < segmentCount; ++s) {
    const tessaloc::Segment& seg = segments[s];
    std::vector<unsigned char> data;
    QRencodeMode mode = QR_MODE_8;
    switch (seg.mode) {
      case tessaloc::Mode::Numeric: mode = QR_MODE_NUM; break;
      case tessaloc::Mode::Alnum: mode = QR_MODE_AN; break;
      case tessaloc::Mode::Byte: mode = QR_MODE_8; break;
      case tessaloc::Mode::Kanji: mode = QR_MODE_KANJI; break;
    }
    for (int32_t i = seg.start; i < seg.start + seg.length; ++i) {
      // Kanji go in as two bytes each, high byte first, so data.size() counts bytes and not
      // characters.
      if (seg.mode == tessaloc::Mode::Kanji) data.push_back(static_cast<unsigned char>((codes[i] >> 8) & 0xFF));
      data.push_back(static_cast<unsigned char>(codes[i] & 0xFF));
    }
    if (QRinput_append(input, mode, static_cast<int>(data.size()), data.data()) != 0) {
      QRinput_free(input);
      return {};
    }
  }
  QRcode* code = QRcode_encodeInput(input);
  QRinput_free(input);
  std::vector<int32_t> matrix;
  const int32_t size = tessaloc::SymbolSize(version);
  // libqrencode may move to a larger version when the data does not fit; such a symbol cannot be
  // compared and leaves the matrix empty.
  if (code != nullptr && code->version == version && code->width == size) {
    matrix.resize(static_cast<size_t>(size) * size);
    // Swaps rows for columns and keeps bit 0, the dark bit; the higher bits describe the kind of
    // module.
    for (int32_t x = 0; x < size; ++x)
      for (int32_t y = 0; y < size; ++y) matrix[x * size + y] = code->data[y * size + x] & 1;
  }
  if (code != nullptr) QRcode_free(code);
  return matrix;
}

namespace {

// Where bit i of the format word sits, first and second copy.
void FormatCells(int32_t size, int32_t i, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  // The first copy bends around the top left finder and steps over row 6 and column 6, where the
  // timing patterns run: bit 6 is at y = 7 and bit 9 at x = 5.
  if (i <= 5) { *x1 = 8; *y1 = i; }
  else if (i == 6) { *x1 = 8; *y1 = 7; }
  else if (i == 7) { *x1 = 8; *y1 = 8; }
  else if (i == 8) { *x1 = 7; *y1 = 8; }
  else { *x1 = 14 - i; *y1 = 8; }
  // At size 21, bits 0 to 7 run from x = 20 down to 13 in row 8, and bits 8 to 14 from y = 14 to
  // 20 in column 8.
  if (i <= 7) { *x2 = size - 1 - i; *y2 = 8; }
  else { *x2 = 8; *y2 = size - 15 + i; }
}

}  // namespace

int32_t MaskOfSymbol(const std::vector<int32_t>& matrix, int32_t size, int32_t level) {
  uint32_t first = 0;
  uint32_t second = 0;
  for (int32_t i = 0; i < 15; ++i) {
    int32_t x1, y1, x2, y2;
    FormatCells(size, i, &x1, &y1, &x2, &y2);
    first |= static_cast<uint32_t>(matrix[x1 * size + y1] & 1) << i;
    second |= static_cast<uint32_t>(matrix[x2 * size + y2] & 1) << i;
  }
  // Copies that disagree give -1, as does a word that belongs to another level.
  if (first != second) return -1;
  for (int32_t m = 0; m < 8; ++m) {
    if (tessaloc::FormatWord(level, m) == first) return m;
  }
  return -1;
}

std::vector<int32_t> Unmasked(const std::vector<int32_t>& matrix, int32_t size, int32_t mask) {
  std::vector<int32_t> layout(static_cast<size_t>(size) * size, 0);
  tessaloc::PlaceFunctionPatterns(layout.data(), size);
  std::vector<int32_t> out = matrix;
  for (int32_t x = 0; x < size; ++x) {
    for (int32_t y = 0; y < size; ++y) {
      // Only cells that the function patterns leave empty were masked. Flipping a module twice
      // restores it, so the same condition removes the mask; it takes the row before the column.
      if (layout[x * size + y] == tessaloc::kCellEmpty && tessaloc::MaskCondition(mask, y, x))
        out[x * size + y] ^= 1;
    }
  }
  // The format word contains the mask number, so its cells would differ between two masks even
  // with equal data.
  for (int32_t i = 0; i < 15; ++i) {
    int32_t x1, y1, x2, y2;
    FormatCells(size, i, &x1, &y1, &x2, &y2);
    out[x1 * size + y1] = 0;
    out[x2 * size + y2] = 0;
  }
  return out;
}

}  // namespace qrtest
