// The Quorrel library: bytes written as escapes, a prefix such as "=" and two
// hexadecimal digits, and read back; on request a space is written as "+".
// Without a prefix (or with an empty one) the coded form is a plain
// hexadecimal string. It also codes whole files and lays a hexadecimal string
// out as spaced pairs in lines.
//
// Results are the statuses of coding_status.h; nothing is thrown. An object
// owns its last result (GetMyMemOut) until its next Encode or Decode or its
// end; it is not copied. Its destructor is not virtual: never delete it
// through a CVarnel pointer.
#pragma once

#include <cstdint>

#include "varnel.h"

#define QUORREL_API __attribute__((visibility("default")))

class QUORREL_API CQuorrel : public CVarnel {
 public:
  CQuorrel();
  ~CQuorrel();
  CQuorrel(const CQuorrel&) = delete;
  CQuorrel& operator=(const CQuorrel&) = delete;

  // The last successful Encode (a terminated text) or Decode (exactly its
  // bytes, not terminated); null at first.
  unsigned char* GetMyMemOut();
  // The object's own terminated copy of the 62 letters and digits.
  unsigned char* GetChars();

  // Codes the file inPath into the new file outPath: decode 0 encodes all its
  // bytes, any other value decodes its text (up to its first zero byte).
  // 0, or the status of the read, the coding or the write (-5, -6).
  std::int32_t FileEncode(const char* inPath, const char* outPath, std::int16_t decode,
                          std::int16_t mode, const char* keep, const char* prefix);
  // Writes each of the len bytes of text as itself when it is not zero and
  // keep (may be null) holds it, as "+" when it is a space and mode is 0, and
  // otherwise as prefix (may be null) and two lower-case hexadecimal digits.
  // The length of the coded text, or -2.
  std::int32_t Encode(const char* text, std::uint32_t len, std::int16_t mode, const char* keep,
                      const char* prefix);
  // Reads the terminated text: "+" is a space in mode 0, prefix and two
  // hexadecimal digits are one byte, every other character is itself. The
  // number of bytes, or -8 (a digit missing after the prefix; the last result
  // stays), -1 (empty text; the result becomes null), -2.
  std::int32_t Decode(const char* text, std::int16_t mode, const char* prefix);
  // Lays the hexadecimal text out as pairs followed by a space, breaking the
  // line (CR LF in place of the space) once a line holds more than lineLen
  // characters, into the caller's slot: 0, -7 (lineLen 0; the slot
  // untouched), -2.
  std::int32_t PlasticHexData(const char* text, std::uint32_t lineLen, unsigned char** out);

 private:
  std::uint32_t HeaderLength(const char* prefix);

  unsigned char* m_MyMemOut;
  unsigned char* m_Chars;
};
