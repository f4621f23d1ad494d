// Splitting the character codes into numeric, alphanumeric, byte and kanji
// segments, and writing them as a bit stream.
//
// The split is a fixed set of look-ahead rules; it never tries alternatives.
// Its thresholds depend on the version range, like the count indicators.

#include "tessaloc_core.h"

namespace tessaloc {

namespace {

// Turns character codes into a bit stream in one pass from left to right. EncodeSegments looks at
// the character at p, lets the run and look-ahead helpers choose a mode and an exclusive end, and
// calls the encoder of that mode, which writes mode indicator, count and data and moves both p and
// the bit position on. The stream holds one bit per array element. The same version must drive
// thresholds and count widths, since both change at versions 10 and 27.
int32_t VersionRange(int32_t version) {
  if (version <= 9) return 0;
  if (version <= 26) return 1;
  return 2;
}

// Like the two run helpers below, returns an exclusive end, and from itself when the run is empty,
// so a difference of indices is the run length.
int32_t DigitRunEnd(const int32_t* codes, int32_t from, int32_t count) {
  while (from < count && IsNumericChar(codes[from])) ++from;
  return from;
}

int32_t AlnumRunEnd(const int32_t* codes, int32_t from, int32_t count) {
  while (from < count && IsAlnumChar(codes[from])) ++from;
  return from;
}

int32_t KanjiRunEnd(const int32_t* codes, int32_t from, int32_t count) {
  while (from < count && IsKanjiChar(codes[from])) ++from;
  return from;
}

// Where an alphanumeric segment that starts at an alphanumeric-only character
// ends: before a long digit run, or around a digit run that closes the
// alphanumeric run and is followed by the end, byte data or kanji.
int32_t AlnumSegmentEnd(const int32_t* codes, int32_t version, int32_t p, int32_t count) {
  const int32_t runEnd = AlnumRunEnd(codes, p, count);
  const int32_t longDigits = ModeSwitchThreshold(13, version);
  const int32_t numericNextToAlnum = ModeSwitchThreshold(3, version);
  for (int32_t s = p; s < runEnd; ++s) {
    if (!IsNumericChar(codes[s])) continue;
    const int32_t d = DigitRunEnd(codes, s, count);
    const int32_t k = d - s;
    // With versions 1 to 9, 14 digits after "AB" end the segment at index 2, while 13 digits
    // followed by "C" stay inside it.
    if (k > longDigits) return s;
    // Closing digits get a numeric segment of their own once they reach the threshold: in versions
    // 1 to 9, "AB" and 7 digits split at 2, "AB" and 6 digits stay together.
    if (d == runEnd && (d == count || IsByteOnlyChar(codes[d]) || IsKanjiChar(codes[d])))
      return k < numericNextToAlnum ? d : s;
  }
  return runEnd;
}

void AppendDigitGroup(const int32_t* codes, int32_t at, int32_t digits, uint8_t* stream,
                      int32_t* bitPos) {
  uint32_t value = 0;
  for (int32_t i = 0; i < digits; ++i) value = value * 10 + static_cast<uint32_t>(codes[at + i] - 0x30);
  // The widths are the smallest that hold 999, 99 and 9; "867" becomes 1101100011.
  AppendBits(value, stream, bitPos, digits == 3 ? 10 : digits == 2 ? 7 : 4);
}

void AppendAlnumChars(const int32_t* codes, int32_t at, int32_t chars, uint8_t* stream,
                      int32_t* bitPos) {
  if (chars == 2) {
    // The largest pair gives 45 * 44 + 44 = 2024, which fits 11 bits; "AC" gives 45 * 10 + 12 =
    // 462.
    AppendBits(static_cast<uint32_t>(45 * AlnumValue(codes[at]) + AlnumValue(codes[at + 1])),
               stream, bitPos, 11);
  } else {
    AppendBits(static_cast<uint32_t>(AlnumValue(codes[at])), stream, bitPos, 6);
  }
}

void EncodeKanjiSegment(const int32_t* codes, int32_t* pos, uint8_t* stream, int32_t* bitPos,
                        int32_t n, int32_t countBits) {
  AppendBits(static_cast<uint32_t>(Mode::Kanji), stream, bitPos, 4);
  AppendBits(static_cast<uint32_t>(n), stream, bitPos, countBits);
  for (int32_t i = 0; i < n; ++i) {
    // Undoes the sign extension, so -32448 is 0x8140 again.
    const uint32_t code = static_cast<uint32_t>(codes[*pos + i]) & 0xFFFF;
    // Closes the gap between the two code ranges. 0xE040 gives 0x1F00 and packs to 31 * 192 =
    // 5952, just above the 5948 of 0x9FFC; the last code, 0xEBBF, gives 8191, the most 13 bits can
    // hold.
    const uint32_t v = code - (code <= 0x9FFC ? 0x8140 : 0xC140);
    AppendBits((v >> 8) * 0xC0 + (v & 0xFF), stream, bitPos, 13);
  }
  *pos += n;
}

}  // namespace

int32_t AlnumValue(int32_t c) {
  if (IsNumericChar(c)) return c - 0x30;
  if (c >= 0x41 && c <= 0x5A) return c - 0x41 + 10;
  switch (c) {
    case 0x20: return 36;
    case 0x24: return 37;
    case 0x25: return 38;
    case 0x2A: return 39;
    case 0x2B: return 40;
    case 0x2D: return 41;
    case 0x2E: return 42;
    case 0x2F: return 43;
    case 0x3A: return 44;
    default: return -1;
  }
}

int32_t CountIndicatorBits(int32_t version, Mode mode) {
  // Rows are the version ranges and columns the modes, the other way round from kThreshold below.
  // A byte segment in version 10 has a 16-bit count.
  static constexpr int32_t kBits[3][4] = {{10, 9, 8, 8}, {12, 11, 16, 10}, {14, 13, 16, 12}};
  int32_t column = 0;
  switch (mode) {
    case Mode::Numeric: column = 0; break;
    case Mode::Alnum: column = 1; break;
    case Mode::Byte: column = 2; break;
    case Mode::Kanji: column = 3; break;
  }
  return kBits[VersionRange(version)][column];
}

int32_t ModeSwitchThreshold(int32_t rule, int32_t version) {
  // rows: rules 1, 2, 3, 11, 12, 13; columns: versions 1-9, 10-26, 27-40
  static constexpr int32_t kThreshold[6][3] = {
      {6, 7, 8}, {4, 4, 5}, {7, 8, 9}, {6, 8, 9}, {11, 15, 16}, {13, 15, 17}};
  int32_t row = 5;
  switch (rule) {
    case 1: row = 0; break;
    case 2: row = 1; break;
    case 3: row = 2; break;
    case 11: row = 3; break;
    case 12: row = 4; break;
    default: row = 5; break;
  }
  return kThreshold[row][VersionRange(version)];
}

void AppendBits(uint32_t value, uint8_t* stream, int32_t* pos, int32_t n) {
  for (int32_t i = n - 1; i >= 0; --i) {
    // The position moves on even when the bit is dropped, so the caller still learns the full
    // length: 7089 kanji need 92157 bits for their data alone.
    if (*pos >= 0 && *pos < kStreamCapacity) stream[*pos] = static_cast<uint8_t>((value >> i) & 1u);
    ++*pos;
  }
}

// Expects elements of 0 or 1 and checks no bounds; with n above 32 the leading bits are shifted
// out.
uint32_t ReadBits(const uint8_t* stream, int32_t pos, int32_t n) {
  uint32_t value = 0;
  for (int32_t i = 0; i < n; ++i) value = (value << 1) | stream[pos + i];
  return value;
}

// b must be below count, as codes[b] is read before any check. The scan tests the rest of the run
// afresh at each position. EncodeSegments calls it with a first run too short to stop at b, so the
// result lies beyond b.
int32_t FindByteSegmentEnd(const int32_t* codes, int32_t version, int32_t b, int32_t count) {
  const int32_t numericNextToByte = ModeSwitchThreshold(2, version);
  const int32_t alnumNextToByte = ModeSwitchThreshold(1, version);
  const int32_t digitsEndingByte = ModeSwitchThreshold(11, version);
  const int32_t alnumEndingByte = ModeSwitchThreshold(12, version);
  int32_t c = b;
  for (;;) {
    if (IsAlnumChar(codes[c])) {
      if (IsNumericChar(codes[c])) {
        const int32_t d = DigitRunEnd(codes, c, count);
        const int32_t k = d - c;
        if (k >= digitsEndingByte) return c;
        // Digits that reach the end of the input settle the matter here: in versions 1 to 9,
        // "a1234" ends the byte segment at 1, while "a123" stays whole.
        if (d == count) return k >= numericNextToByte ? c : count;
      }
      // This run may mix digits and letters, so digits too few for the test above still count
      // towards the alphanumeric length.
      const int32_t a = AlnumRunEnd(codes, c, count);
      const int32_t m = a - c;
      if (m >= alnumEndingByte) return c;
      if (a == count) return m >= alnumNextToByte ? c : count;
    }
    ++c;
    if (c == count) return count;
    // Kanji or a code of no class ends the segment.
    if (!IsByteChar(codes[c])) return c;
  }
}

void EncodeNumericSegment(const int32_t* codes, int32_t* pos, uint8_t* stream, int32_t* bitPos,
                          int32_t n, int32_t countBits) {
  // The Mode values are themselves the 4-bit mode indicators, so renumbering the enum would change
  // the stream.
  AppendBits(static_cast<uint32_t>(Mode::Numeric), stream, bitPos, 4);
  AppendBits(static_cast<uint32_t>(n), stream, bitPos, countBits);
  int32_t i = 0;
  // Eight digits go out as 3 + 3 + 2, which takes 10 + 10 + 7 = 27 bits.
  for (; i + 3 <= n; i += 3) AppendDigitGroup(codes, *pos + i, 3, stream, bitPos);
  if (n - i > 0) AppendDigitGroup(codes, *pos + i, n - i, stream, bitPos);
  *pos += n;
}

void EncodeAlnumSegment(const int32_t* codes, int32_t* pos, uint8_t* stream, int32_t* bitPos,
                        int32_t n, int32_t countBits) {
  AppendBits(static_cast<uint32_t>(Mode::Alnum), stream, bitPos, 4);
  AppendBits(static_cast<uint32_t>(n), stream, bitPos, countBits);
  int32_t i = 0;
  // Five characters take 11 + 11 + 6 = 28 bits.
  for (; i + 2 <= n; i += 2) AppendAlnumChars(codes, *pos + i, 2, stream, bitPos);
  if (i < n) AppendAlnumChars(codes, *pos + i, 1, stream, bitPos);
  *pos += n;
}

void EncodeByteSegment(const int32_t* codes, int32_t* pos, uint8_t* stream, int32_t* bitPos,
                       int32_t n, int32_t countBits) {
  AppendBits(static_cast<uint32_t>(Mode::Byte), stream, bitPos, 4);
  AppendBits(static_cast<uint32_t>(n), stream, bitPos, countBits);
  for (int32_t i = 0; i < n; ++i)
    AppendBits(static_cast<uint32_t>(codes[*pos + i]) & 0xFF, stream, bitPos, 8);
  *pos += n;
}

int32_t EncodeSegments(const int32_t* codes, int32_t count, int32_t version, uint8_t* stream,
                       Segment* segments, int32_t maxSegments, int32_t* segmentCount) {
  int32_t bitPos = 0;
  int32_t found = 0;
  int32_t p = 0;
  while (p < count) {
    const int32_t c = codes[p];
    Mode mode;
    int32_t end;
    if (IsNumericChar(c)) {
      const int32_t e = DigitRunEnd(codes, p, count);
      mode = Mode::Numeric;
      end = e;
      if (e < count && IsAlnumOnlyChar(codes[e])) {
        // In versions 1 to 9, "123456A" becomes alphanumeric, while "1234567A" starts with a
        // numeric segment. The alphanumeric case takes the whole run, without the digit look-ahead
        // of AlnumSegmentEnd.
        if (e - p < ModeSwitchThreshold(3, version)) {
          mode = Mode::Alnum;
          end = AlnumRunEnd(codes, p, count);
        }
      } else if (e < count && IsByteOnlyChar(codes[e])) {
        if (e - p < ModeSwitchThreshold(2, version)) {
          mode = Mode::Byte;
          end = FindByteSegmentEnd(codes, version, p, count);
        }
      }
    } else if (IsAlnumOnlyChar(c)) {
      const int32_t a = AlnumRunEnd(codes, p, count);
      // A short run is absorbed only when byte data follows; before kanji or the end, even one
      // letter gets an alphanumeric segment.
      if (a < count && IsByteOnlyChar(codes[a]) && a - p < ModeSwitchThreshold(1, version)) {
        mode = Mode::Byte;
        end = FindByteSegmentEnd(codes, version, p, count);
      } else {
        mode = Mode::Alnum;
        end = AlnumSegmentEnd(codes, version, p, count);
      }
    } else if (IsByteOnlyChar(c)) {
      mode = Mode::Byte;
      end = FindByteSegmentEnd(codes, version, p, count);
    } else if (IsKanjiChar(c)) {
      mode = Mode::Kanji;
      end = KanjiRunEnd(codes, p, count);
    } else {
      // Runs stop at such a code, so digits on either side of it land in separate segments.
      ++p;  // no mode carries it
      continue;
    }
    if (end <= p) end = p + 1;  // never reached: every case above keeps its first character

    const int32_t n = end - p;
    // Has to come before the encoder call, which moves p to the end of the segment.
    if (segments != nullptr && found < maxSegments) segments[found] = Segment{mode, p, n};
    // Counts past maxSegments too, so the reported number can exceed what was recorded.
    ++found;
    const int32_t countBits = CountIndicatorBits(version, mode);
    switch (mode) {
      case Mode::Numeric: EncodeNumericSegment(codes, &p, stream, &bitPos, n, countBits); break;
      case Mode::Alnum: EncodeAlnumSegment(codes, &p, stream, &bitPos, n, countBits); break;
      case Mode::Byte: EncodeByteSegment(codes, &p, stream, &bitPos, n, countBits); break;
      case Mode::Kanji: EncodeKanjiSegment(codes, &p, stream, &bitPos, n, countBits); break;
    }
  }
  if (segmentCount != nullptr) *segmentCount = found;
  // Covers the segments alone, with no terminator or padding, and may exceed kStreamCapacity.
  return bitPos;
}

}  // namespace tessaloc
