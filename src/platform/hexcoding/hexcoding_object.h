// The coding object "Vostrel.HexCoding": hex-escape coding of texts for the
// handsets' files, over the Quorrel coder.
//
// Members, called by name through com::Object::Invoke:
//   SetAddChar(text)  the escape prefix, "=" unless set (empty: plain hex pairs)
//   SetMode(number)   0: a space is coded as "+" and "+" decodes to a space;
//                     any other value (1 unless set): "+" is itself
//   Encode(text)      the text's code page 932 bytes, every byte escaped with
//                     the prefix and two lower-case hexadecimal digits
//   Decode(text)      the prefix and two hexadecimal digits are one byte, every
//                     other character stands for itself (a stray "=" too);
//                     the bytes are read as code page 932 text
//   IsError()         0 after a successful Decode or Encode, else the
//                     coder's negative status
// The empty text codes and decodes to the empty text. A Decode that fails
// (out of memory) returns its argument unchanged; an Encode that fails throws
// com::Error(kOutOfMemory).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "com_object.h"
#include "quorrel.h"

class HexCodingObject final : public com::Object {
 public:
  HexCodingObject();
  ~HexCodingObject() override;

  com::Var Dispatch(std::string_view name, std::span<com::Variant* const> args) override;

  void SetAddChar(const com::Variant& text);
  void SetMode(const com::Variant& mode);
  com::Var Encode(std::u16string_view text);
  com::Var Decode(std::u16string_view text);
  std::int32_t IsError() const { return lastStatus_; }

 private:
  // The coded bytes rewritten so that the coder's strict reading gives the
  // lenient result: whatever is not a well-formed escape becomes one.
  std::string Prepare(std::string coded) const;
  // Whether a well-formed escape (the prefix and two hexadecimal digits)
  // starts at j.
  bool EscapeAt(std::string_view coded, std::size_t j) const;

  CQuorrel coder_;
  std::string prefix_ = "=";
  std::int16_t mode_ = 1;
  std::int32_t lastStatus_ = 0;
};
