// Variants, wide strings, byte safe arrays and the component error.
//
// The coding libraries and the coding object talk in the tagged values of a
// component system: a type tag and a value, where strings are length-prefixed
// UTF-16 and byte strings are one-dimensional safe arrays. This is the small
// part of such a system that they need, with the type tags and failure codes
// its callers know. Nothing here uses Qt.
//
// Ownership: a Variant owns the string or array it holds (Clear releases it),
// except a by-reference Variant, which points at a value someone else owns.
// Var is the owning C++ form: it clears itself when it goes.
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#define PELORIN_COM_API __attribute__((visibility("default")))

namespace com {

// Failure codes of the component system.
using Code = std::int32_t;
inline constexpr Code kOk = 0;
inline constexpr Code kFail = static_cast<Code>(0x80004005);
inline constexpr Code kOutOfMemory = static_cast<Code>(0x8007000E);
inline constexpr Code kInvalidArg = static_cast<Code>(0x80070057);
inline constexpr Code kTypeMismatch = static_cast<Code>(0x80020005);
inline constexpr Code kUnknownName = static_cast<Code>(0x80020006);
inline constexpr Code kBadVarType = static_cast<Code>(0x80020008);
inline constexpr Code kOverflow = static_cast<Code>(0x8002000A);
inline constexpr Code kBadParamCount = static_cast<Code>(0x8002000E);
inline constexpr Code kClassNotRegistered = static_cast<Code>(0x80040154);

// Type tags. kArray and kByRef are flags combined with an element type.
using VarType = std::uint16_t;
inline constexpr VarType kEmpty = 0;
inline constexpr VarType kNull = 1;
inline constexpr VarType kI2 = 2;
inline constexpr VarType kI4 = 3;
inline constexpr VarType kR8 = 5;
inline constexpr VarType kString = 8;
inline constexpr VarType kVariant = 12;  // only as kByRef | kVariant
inline constexpr VarType kUI1 = 17;
inline constexpr VarType kArray = 0x2000;
inline constexpr VarType kByRef = 0x4000;
inline constexpr VarType kByteArray = kArray | kUI1;  // 0x2011

// The component error: a failure code carried as one exception type, caught
// by type in any library or module of the process.
class PELORIN_COM_API Error : public std::exception {
 public:
  explicit Error(Code code) noexcept;
  ~Error() override;
  Code code() const noexcept { return code_; }
  const char* what() const noexcept override;

 private:
  Code code_;
  char text_[32];
};

[[noreturn]] PELORIN_COM_API void Raise(Code code);

// Runs f and gives its result; the standard library's failures inside it
// become the component error: running out of memory kOutOfMemory, any other
// kFail.
template <typename F>
auto Guard(F f) -> decltype(f()) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    Raise(kOutOfMemory);
  } catch (const std::length_error&) {
    Raise(kOutOfMemory);
  } catch (const std::exception&) {
    Raise(kFail);
  }
}

// Wide strings: UTF-16, length-prefixed, terminated, may hold zero units.
// A null string is the empty string.
PELORIN_COM_API char16_t* AllocString(const char16_t* text, std::uint32_t length) noexcept;
PELORIN_COM_API void FreeString(char16_t* s) noexcept;
PELORIN_COM_API std::uint32_t StringLength(const char16_t* s) noexcept;

// A one-dimensional safe array. Only arrays of unsigned bytes are made.
struct SafeArray {
  VarType elementType;
  std::uint32_t elementSize;
  std::uint32_t count;
  std::int32_t lowerBound;
  void* data;  // null when count is 0
};

// Null when the element type is not kUI1 or memory runs out.
PELORIN_COM_API SafeArray* CreateVector(VarType elementType, std::int32_t lowerBound,
                                        std::uint32_t count) noexcept;
PELORIN_COM_API void DestroyArray(SafeArray* array) noexcept;

struct Variant {
  VarType vt;
  std::uint16_t reserved[3];
  union {
    std::int16_t i2;
    std::int32_t i4;
    double r8;
    std::uint8_t ui1;
    char16_t* str;
    SafeArray* array;
    // By-reference forms (vt has kByRef): the value lives elsewhere.
    std::int16_t* pi2;
    std::int32_t* pi4;
    double* pr8;
    std::uint8_t* pui1;
    char16_t** pstr;
    SafeArray** parray;
    Variant* pvar;
  };
};

// Makes v empty without releasing anything.
PELORIN_COM_API void Init(Variant& v) noexcept;
// Releases what v owns and makes it empty.
PELORIN_COM_API Code Clear(Variant& v) noexcept;
// Deep copy into dst, which is cleared first. A by-reference value is copied
// as the reference. On failure dst is unchanged.
PELORIN_COM_API Code Copy(Variant& dst, const Variant& src) noexcept;
// Converts src (following a reference) to the type vt into dst; dst may be
// src itself. dst is replaced only on success. Targets: kString, kI2, kI4,
// kByteArray, kEmpty.
PELORIN_COM_API Code ChangeType(Variant& dst, const Variant& src, VarType vt) noexcept;

// The value of v as text; throws Error when it has none.
PELORIN_COM_API std::u16string TextOf(const Variant& v);

// An owning variant.
class PELORIN_COM_API Var : public Variant {
 public:
  Var() noexcept;
  explicit Var(std::u16string_view text);  // a wide-string value
  explicit Var(std::int32_t value) noexcept;
  explicit Var(std::int16_t value) noexcept;
  Var(const Var& other);
  Var& operator=(const Var& other);
  Var(Var&& other) noexcept;
  Var& operator=(Var&& other) noexcept;
  ~Var();

  // A deep copy of any variant; throws Error.
  static Var CopyOf(const Variant& v);

  void Clear() noexcept;
  std::u16string Text() const { return TextOf(*this); }
  std::int32_t Int32() const;  // throws Error
};

}  // namespace com
