// The steps of the Tessaloc encoder, each usable on its own. libtessaloc.so
// exports only QRmodel2 (tessaloc.h); the tests link this core directly.
//
// Matrices are stored column by column: the module in column x and row y is
// element x * size + y. While a symbol is built the working matrix holds the
// cell values below; the mask step turns them into 0 (light) and 1 (dark).
#pragma once

#include <cstdint>

namespace tessaloc {

// ---- limits -----------------------------------------------------------------

inline constexpr int32_t kMinCount = 1;
inline constexpr int32_t kMaxCount = 7089;
inline constexpr int32_t kMaxVersion = 40;
inline constexpr int32_t kMaxSize = 4 * kMaxVersion + 17;       // 177
inline constexpr int32_t kMaxModules = kMaxSize * kMaxSize;     // 31329
inline constexpr int32_t kStreamCapacity = 30000;               // bits kept of a data stream
inline constexpr int32_t kMaxCodewords = 3706;                  // version 40
inline constexpr int32_t kMaxDataCodewords = 2956;              // version 40, level L
inline constexpr int32_t kMaxEcCodewords = 2430;                // version 40, level H
inline constexpr int32_t kMaxBlocks = 81;                       // version 40, level H
inline constexpr int32_t kMaxBlockCodewords = 153;              // data and EC of one block
inline constexpr int32_t kMaxEcPerBlock = 30;

// Result codes of QRmodel2; any value above kResultNoMode is a stream length.
// The matrix stays untouched on codes 1 to 4.
inline constexpr int32_t kResultOk = 0;
inline constexpr int32_t kResultBadVersion = 1;
inline constexpr int32_t kResultBadLevel = 2;
inline constexpr int32_t kResultBadCount = 3;
inline constexpr int32_t kResultNoMode = 4;

// Working cell values of a matrix under construction.
inline constexpr int32_t kCellEmpty = 0;
inline constexpr int32_t kCellBit0 = 1;
inline constexpr int32_t kCellBit1 = 2;
inline constexpr int32_t kCellDark = 3;
inline constexpr int32_t kCellLight = 4;
inline constexpr int32_t kCellReserved = 5;

constexpr int32_t SymbolSize(int32_t version) { return 4 * version + 17; }

// Sets n elements to 0; nothing for n below 1.
void ZeroInts(int32_t* p, int32_t n);

// ---- character classes and segments ----------------------------------------

constexpr bool IsNumericChar(int32_t c) { return c >= 0x30 && c <= 0x39; }
constexpr bool IsAlnumChar(int32_t c) {
  return IsNumericChar(c) || (c >= 0x41 && c <= 0x5A) || c == 0x20 || c == 0x24 || c == 0x25 ||
         c == 0x2A || c == 0x2B || c == 0x2D || c == 0x2E || c == 0x2F || c == 0x3A;
}
constexpr bool IsAlnumOnlyChar(int32_t c) { return IsAlnumChar(c) && !IsNumericChar(c); }
constexpr bool IsByteChar(int32_t c) { return (c >= 0x00 && c <= 0x7F) || (c >= 0xA0 && c <= 0xDF); }
constexpr bool IsByteOnlyChar(int32_t c) { return IsByteChar(c) && !IsAlnumChar(c); }
// A double-byte code in 0x8140-0x9FFC or 0xE040-0xEBBF, sign-extended. A second
// byte below 0x40 is no Shift_JIS character, and kanji mode would turn it into
// a different one, so such a code belongs to no class.
constexpr bool IsKanjiChar(int32_t c) {
  return ((c >= -32448 && c <= -24580) || (c >= -8128 && c <= -5185)) && (c & 0xFF) >= 0x40;
}
constexpr bool HasMode(int32_t c) { return IsByteChar(c) || IsKanjiChar(c); }

// 0 to 44 for the 45 alphanumeric characters, -1 for any other code.
int32_t AlnumValue(int32_t c);

enum class Mode : int32_t { Numeric = 1, Alnum = 2, Byte = 4, Kanji = 8 };

// Width of the character count indicator.
int32_t CountIndicatorBits(int32_t version, Mode mode);

// Look-ahead thresholds of the segmentation, by rule (1, 2, 3, 11, 12, 13;
// any other key gives rule 13's value) and version.
int32_t ModeSwitchThreshold(int32_t rule, int32_t version);

// Appends the n-bit form of value (most significant bit first) at *pos and
// advances *pos by n. Bits at or beyond kStreamCapacity are counted, not kept.
void AppendBits(uint32_t value, uint8_t* stream, int32_t* pos, int32_t n);
// The n bits from pos as a number, most significant first; 0 for n below 1.
uint32_t ReadBits(const uint8_t* stream, int32_t pos, int32_t n);

// The index at which a byte segment starting at b ends (exclusive).
int32_t FindByteSegmentEnd(const int32_t* codes, int32_t version, int32_t b, int32_t count);

// One segment of each kind: writes n characters from *pos and moves *pos and
// *bitPos past them.
void EncodeNumericSegment(const int32_t* codes, int32_t* pos, uint8_t* stream, int32_t* bitPos,
                          int32_t n, int32_t countBits);
void EncodeAlnumSegment(const int32_t* codes, int32_t* pos, uint8_t* stream, int32_t* bitPos,
                        int32_t n, int32_t countBits);
void EncodeByteSegment(const int32_t* codes, int32_t* pos, uint8_t* stream, int32_t* bitPos,
                       int32_t n, int32_t countBits);

// A segment as the split chose it.
struct Segment {
  Mode mode;
  int32_t start;
  int32_t length;
};

// Splits codes 0 to count-1 into segments and writes them into stream (room
// for kStreamCapacity bits); returns the stream's length in bits. A count
// below 1 writes nothing. A code of no class is passed over (QRmodel2 refuses
// such input before it gets here). When segments is given, up to maxSegments
// of them are recorded there and *segmentCount receives how many there are.
int32_t EncodeSegments(const int32_t* codes, int32_t count, int32_t version, uint8_t* stream,
                       Segment* segments = nullptr, int32_t maxSegments = 0,
                       int32_t* segmentCount = nullptr);

// ---- block structure ---------------------------------------------------------

// By version (1-40) and level (1 = L, 2 = M, 3 = Q, 4 = H); codeword counts in
// bits (eight times the count).
int32_t EcBitsPerBlock(int32_t version, int32_t level);
int32_t DataBitsPerBlock1(int32_t version, int32_t level);
int32_t DataBitsPerBlock2(int32_t version, int32_t level);
int32_t BlockCount1(int32_t version, int32_t level);
int32_t BlockCount2(int32_t version, int32_t level);
// The version's total number of codewords.
int32_t TotalCodewords(int32_t version);
// Remainder bits after the codewords: 0, 3, 4 or 7.
int32_t RemainderBits(int32_t version);

// ---- Reed-Solomon --------------------------------------------------------------

// exp[i] = alpha^i for i = 0 to 255 (exp[255] = 1).
void BuildExpTable(int32_t* exp);
// log[alpha^i] = i for i = 255 down to 1, so that log[1] = 255.
void BuildLogTable(int32_t* log, const int32_t* exp);
// Writes the E + 1 exponents of the generator polynomial for E error
// correction codewords, lowest power first; returns false (and writes
// nothing) for an E that no symbol uses.
bool LoadGeneratorPoly(int32_t* target, int32_t e);
// Error correction codewords of one block of d data codewords into ec (e of
// them, highest power first).
void ComputeEcCodewords(const uint8_t* data, int32_t d, int32_t e, const int32_t* gen,
                        const int32_t* exp, const int32_t* log, uint8_t* ec);

// ---- geometry --------------------------------------------------------------------

// Writes the alignment pattern centres of the size's version; returns how many.
int32_t AlignmentCenters(int32_t* target, int32_t size);
void DrawAlignmentPattern(int32_t cx, int32_t cy, int32_t* matrix, int32_t size);
// Finder, separator, timing and alignment patterns, the format and version
// areas and the dark module, into a matrix whose elements are all 0.
void PlaceFunctionPatterns(int32_t* matrix, int32_t size);
// Places bitCount bits (0 or 1 each) into the empty cells in the zig-zag
// order, as bit + 1; returns how many were placed.
int32_t PlaceBits(int32_t* matrix, int32_t size, const uint8_t* bits, int32_t bitCount);

// 15-bit format word for level (1-4) and mask (0-7), mask pattern applied.
uint32_t FormatWord(int32_t level, int32_t mask);
// 18-bit version word for versions 7 to 40.
uint32_t VersionWord(int32_t version);
// Where bit i (0-14) of the format word goes in the first (copy 0) and the
// second copy (copy 1).
constexpr void FormatCell(int32_t i, int32_t copy, int32_t size, int32_t* x, int32_t* y) {
  if (copy == 0) {
    if (i <= 5) { *x = 8; *y = i; }
    else if (i == 6) { *x = 8; *y = 7; }
    else if (i == 7) { *x = 8; *y = 8; }
    else if (i == 8) { *x = 7; *y = 8; }
    else { *x = 14 - i; *y = 8; }
  } else if (i <= 7) {
    *x = size - 1 - i; *y = 8;
  } else {
    *x = 8; *y = size - 15 + i;
  }
}

// Both copies of the format and of the version information (values 0 and 1)
// into a finished symbol; the version information only exists from version 7.
void PlaceFormatInfo(uint8_t* symbol, int32_t level, int32_t mask, int32_t size);
void PlaceVersionInfo(uint8_t* symbol, int32_t size);

// ---- masks -------------------------------------------------------------------------

// True where mask m inverts the data module in row i, column j.
constexpr bool MaskCondition(int32_t mask, int32_t i, int32_t j) {
  switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
}
// Builds the finished symbol of the working matrix with mask m into out
// (format and version information included).
void BuildCandidate(const int32_t* working, int32_t size, int32_t level, int32_t mask,
                    uint8_t* out);
// Penalty score of a candidate of 0 and 1 (column by column, size up to 177).
int32_t MaskPenalty(const uint8_t* candidate, int32_t size);
// The part of the score that the share of dark modules adds.
int32_t BalancePenalty(int32_t dark, int32_t size);
// Replaces the working values by the symbol of the mask with the lowest
// score; returns that mask. scores, when given, receives the eight scores.
int32_t ApplyBestMask(int32_t* matrix, int32_t level, int32_t size, int32_t* scores = nullptr);

// ---- the whole pipeline ----------------------------------------------------------

// What a call produced on the way, for tests.
struct Trace {
  int32_t streamBits = 0;      // length of the encoded segments
  int32_t capacityBits = 0;
  int32_t dataCodewordCount = 0;
  int32_t ecCodewordCount = 0;
  uint8_t dataCodewords[kMaxDataCodewords] = {};  // in stream order
  uint8_t ecCodewords[kMaxEcCodewords] = {};      // block by block
  int32_t scores[8] = {};
  int32_t mask = -1;
};

// QRmodel2 itself.
int32_t Encode(const int32_t* codes, int32_t count, int32_t version, int32_t level,
               int32_t* matrix, Trace* trace = nullptr);

}  // namespace tessaloc
