/*
 * Builds, copies, converts and releases the tagged values, with strings and arrays on the heap.
 * The free functions report failure as a Code, and TextOf and Var turn that code into a thrown
 * Error through Raise. A conversion first resolves its source to a borrowed view, then builds the
 * result in a separate variant, and only then clears and overwrites the destination. That order
 * lets source and destination be the same object and leaves the destination intact on failure.
 * Tags are checked before the union is read, since the tag alone says which member is valid.
 */
#include "com_variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace com {

// ---- the component error ----

Error::Error(Code code) noexcept : code_(code) {
  // The text is 26 characters, as in "component error 0x80020005", so it fits the 32-byte member
  // with its terminator. A member buffer needs no allocation, which keeps the constructor noexcept
  // even when the error is kOutOfMemory.
  std::snprintf(text_, sizeof text_, "component error 0x%08X", static_cast<unsigned>(code));
}

// Out of line on purpose: it anchors the type information of Error in this
// library alone, so that every module catches the same type.
Error::~Error() = default;

const char* Error::what() const noexcept { return text_; }

void Raise(Code code) { throw Error(code); }

// ---- wide strings ----
// Layout: a 32-bit unit count, then the units, then a zero unit.

namespace {
constexpr std::size_t kStringHeader = sizeof(std::uint32_t);

// Callers hold a pointer to the first unit, four bytes into the block. free needs the start of the
// block, so the header size is taken off again.
std::uint32_t* HeaderOf(char16_t* s) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(s) - kStringHeader);
}
}  // namespace

char16_t* AllocString(const char16_t* text, std::uint32_t length) noexcept {
  // Three units take 4 + (3 + 1) * 2 = 12 bytes. The length is widened before one is added, so the
  // largest 32-bit length does not wrap to zero.
  const std::size_t bytes =
      kStringHeader + (static_cast<std::size_t>(length) + 1) * sizeof(char16_t);
  void* block = std::malloc(bytes);
  if (!block) return nullptr;
  std::memcpy(block, &length, sizeof length);
  auto* units = reinterpret_cast<char16_t*>(static_cast<char*>(block) + kStringHeader);
  // A null text with a length gives a zero-filled string of that length, which the caller then
  // fills in place.
  if (text && length) {
    std::memcpy(units, text, static_cast<std::size_t>(length) * sizeof(char16_t));
  } else {
    std::memset(units, 0, static_cast<std::size_t>(length) * sizeof(char16_t));
  }
  units[length] = 0;
  return units;
}

void FreeString(char16_t* s) noexcept {
  if (s) std::free(HeaderOf(s));
}

std::uint32_t StringLength(const char16_t* s) noexcept {
  if (!s) return 0;
  std::uint32_t n;
  // The stored count is in units, not bytes, and includes embedded zero units, so searching for
  // the terminator could give a shorter length.
  std::memcpy(&n, reinterpret_cast<const char*>(s) - kStringHeader, sizeof n);
  return n;
}

// ---- safe arrays ----

SafeArray* CreateVector(VarType elementType, std::int32_t lowerBound,
                        std::uint32_t count) noexcept {
  // With one-byte elements the count is also the size in bytes; calloc here and memcpy in
  // CopyArray rely on that.
  if (elementType != kUI1) return nullptr;
  auto* a = new (std::nothrow) SafeArray{kUI1, 1, count, lowerBound, nullptr};
  if (!a) return nullptr;
  if (count) {
    a->data = std::calloc(count, 1);
    if (!a->data) {
      delete a;
      return nullptr;
    }
  }
  return a;
}

void DestroyArray(SafeArray* array) noexcept {
  if (!array) return;
  std::free(array->data);
  delete array;
}

// ---- variants ----

namespace {

// Clear, Copy and Deref ask this before they trust the union. kVariant passes only as a reference,
// while kEmpty and kNull pass only as plain values.
bool IsKnownType(VarType vt) {
  if (vt & kByRef) {
    const VarType base = vt & ~kByRef;
    return base == kI2 || base == kI4 || base == kR8 || base == kUI1 || base == kString ||
           base == kByteArray || base == kVariant;
  }
  return vt == kEmpty || vt == kNull || vt == kI2 || vt == kI4 || vt == kR8 || vt == kUI1 ||
         vt == kString || vt == kByteArray;
}

SafeArray* CopyArray(const SafeArray* a) {
  if (!a) return nullptr;
  // A null result can mean a null source or exhausted memory, so callers test the source for null
  // before they treat null as a failure.
  SafeArray* b = CreateVector(a->elementType, a->lowerBound, a->count);
  if (b && a->count) std::memcpy(b->data, a->data, a->count);
  return b;
}

// A shallow, non-owning view of the value that v holds or points to.
Code Deref(const Variant& v, Variant& view, int depth = 0) {
  Init(view);
  if (!(v.vt & kByRef)) {
    if (!IsKnownType(v.vt)) return kBadVarType;
    // The view shares the string or array pointer with its owner. It must never be cleared, and it
    // is valid only while the owner keeps the value.
    view = v;
    return kOk;
  }
  const VarType base = v.vt & ~kByRef;
  if (!IsKnownType(v.vt)) return kBadVarType;
  if (!v.pvar) return kInvalidArg;  // every reference member shares the storage
  switch (base) {
    case kI2: view.vt = kI2; view.i2 = *v.pi2; return kOk;
    case kI4: view.vt = kI4; view.i4 = *v.pi4; return kOk;
    case kR8: view.vt = kR8; view.r8 = *v.pr8; return kOk;
    case kUI1: view.vt = kUI1; view.ui1 = *v.pui1; return kOk;
    case kString: view.vt = kString; view.str = *v.pstr; return kOk;
    case kByteArray: view.vt = kByteArray; view.array = *v.parray; return kOk;
    case kVariant:
      // A reference to a variant that is itself a reference is followed once.
      if (depth > 0) return kBadVarType;
      // The inner variant may still be a reference to a plain value, such as kByRef | kI4. Only a
      // second kByRef | kVariant is refused, which also stops a variant that points at itself from
      // recursing without end.
      return Deref(*v.pvar, view, depth + 1);
    default: return kBadVarType;
  }
}

// Overwrites out without releasing it, so out must own nothing. The tag is set only after the
// allocation succeeds, and a failure leaves out untouched.
Code MakeString(Variant& out, std::u16string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) return kOutOfMemory;
  char16_t* s = AllocString(text.data(), static_cast<std::uint32_t>(text.size()));
  if (!s) return kOutOfMemory;
  out.vt = kString;
  out.str = s;
  return kOk;
}

Code FromAscii(Variant& out, const char* first, const char* last) {
  std::u16string text(first, last);  // ASCII widens unit for unit
  return MakeString(out, text);
}

Code NumberToString(const Variant& v, Variant& out) {
  char buf[64];
  std::to_chars_result r{};
  switch (v.vt) {
    case kI2: r = std::to_chars(buf, buf + sizeof buf, v.i2); break;
    case kI4: r = std::to_chars(buf, buf + sizeof buf, v.i4); break;
    case kUI1: r = std::to_chars(buf, buf + sizeof buf, v.ui1); break;
    case kR8:
      // Fifteen significant digits, without the locale's decimal sign.
      r = std::to_chars(buf, buf + sizeof buf, v.r8, std::chars_format::general, 15);
      // The general form writes a lower-case exponent: 1e20 comes out as "1e+20" and becomes
      // "1E+20".
      for (char* p = buf; p != r.ptr; ++p) {
        if (*p == 'e') *p = 'E';
      }
      break;
    default: return kTypeMismatch;
  }
  if (r.ec != std::errc()) return kFail;
  return FromAscii(out, buf, r.ptr);
}

// Reads a number written as blanks, a sign, digits with one decimal point and
// an exponent, blanks; nothing else is a number.
Code ParseNumber(const char16_t* s, std::uint32_t n, double& value) {
  // " -12.5e1 " loses its blanks and its sign, "12.5e1" is read as 125, and the sign is put back
  // to give -125.
  std::uint32_t i = 0;
  while (i < n && s[i] == u' ') ++i;
  while (n > i && s[n - 1] == u' ') --n;
  std::string ascii;
  bool negative = false;
  // from_chars accepts no leading plus, so the sign is kept apart from the collected text.
  if (i < n && (s[i] == u'+' || s[i] == u'-')) {
    negative = s[i] == u'-';
    ++i;
  }
  auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  std::uint32_t digits = 0;
  while (i < n && isDigit(s[i])) { ascii += static_cast<char>(s[i++]); ++digits; }
  if (i < n && s[i] == u'.') {
    ascii += '.';
    ++i;
    while (i < n && isDigit(s[i])) { ascii += static_cast<char>(s[i++]); ++digits; }
  }
  // Digits on both sides of the point are counted together: "5." and ".5" are numbers, while "."
  // and the empty text are not.
  if (digits == 0) return kTypeMismatch;
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ascii += static_cast<char>(s[i++]);
    std::uint32_t expDigits = 0;
    while (i < n && isDigit(s[i])) { ascii += static_cast<char>(s[i++]); ++expDigits; }
    if (expDigits == 0) return kTypeMismatch;
  }
  // Whatever is left over, such as the second part of "1 2", makes the whole text invalid instead
  // of being ignored.
  if (i != n) return kTypeMismatch;
  const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  if (r.ec == std::errc::result_out_of_range) return kOverflow;
  if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size()) return kTypeMismatch;
  if (!std::isfinite(value)) return kOverflow;
  if (negative) value = -value;
  return kOk;
}

// Rounds half to even, as the component system does for whole-number types.
double RoundHalfEven(double x) {
  // 2.5 has the even floor 2 and stays 2, while 3.5 goes up to 4. For -2.5 the floor is -3, which
  // is odd, so the result is -2.
  const double f = std::floor(x);
  const double d = x - f;
  if (d > 0.5) return f + 1;
  if (d < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

Code ToWhole(const Variant& v, double lo, double hi, double& whole) {
  double x = 0;
  switch (v.vt) {
    case kEmpty: x = 0; break;
    case kI2: x = v.i2; break;
    case kI4: x = v.i4; break;
    case kUI1: x = v.ui1; break;
    case kR8:
      // NaN would pass both range comparisons below, since each is false for it, and would then
      // reach an integer cast.
      if (!std::isfinite(v.r8)) return kOverflow;
      x = v.r8;
      break;
    case kString: {
      const Code c = ParseNumber(v.str ? v.str : u"", StringLength(v.str), x);
      if (c != kOk) return c;
      break;
    }
    default: return kTypeMismatch;
  }
  x = RoundHalfEven(x);
  // The range applies to the rounded value: for kI2, 32767.4 becomes 32767 and fits, while 32767.5
  // becomes 32768 and overflows.
  if (x < lo || x > hi) return kOverflow;
  whole = x;
  return kOk;
}

}  // namespace

void Init(Variant& v) noexcept {
  std::memset(static_cast<void*>(&v), 0, sizeof v);
  v.vt = kEmpty;
}

Code Clear(Variant& v) noexcept {
  // An unknown tag leaves the variant as it was, because there is no telling what its union holds.
  if (!IsKnownType(v.vt)) return kBadVarType;
  if (!(v.vt & kByRef)) {
    if (v.vt == kString) FreeString(v.str);
    if (v.vt == kByteArray) DestroyArray(v.array);
  }
  Init(v);
  return kOk;
}

Code Copy(Variant& dst, const Variant& src) noexcept {
  if (&dst == &src) return kOk;
  if (!IsKnownType(src.vt)) return kBadVarType;
  // The shallow copy carries numbers and references over as they are; only an owned string or
  // array is then replaced by its own duplicate. All allocation happens before dst is cleared.
  Variant tmp = src;
  if (src.vt == kString && src.str) {
    tmp.str = AllocString(src.str, StringLength(src.str));
    if (!tmp.str) return kOutOfMemory;
  } else if (src.vt == kByteArray && src.array) {
    tmp.array = CopyArray(src.array);
    if (!tmp.array) return kOutOfMemory;
  }
  Clear(dst);
  dst = tmp;
  return kOk;
}

Code ChangeType(Variant& dst, const Variant& src, VarType vt) noexcept {
  Variant s;
  Code c = Deref(src, s);
  if (c != kOk) return c;
  Variant out;
  Init(out);
  switch (vt) {
    case kEmpty:
      break;
    case kString:
      if (s.vt == kString) {
        c = MakeString(out, std::u16string_view(s.str ? s.str : u"", StringLength(s.str)));
      } else if (s.vt == kEmpty) {
        c = MakeString(out, u"");
      } else {
        c = NumberToString(s, out);
      }
      break;
    case kI2: {
      double w = 0;
      c = ToWhole(s, std::numeric_limits<std::int16_t>::min(),
                  std::numeric_limits<std::int16_t>::max(), w);
      if (c == kOk) { out.vt = kI2; out.i2 = static_cast<std::int16_t>(w); }
      break;
    }
    case kI4: {
      double w = 0;
      c = ToWhole(s, std::numeric_limits<std::int32_t>::min(),
                  std::numeric_limits<std::int32_t>::max(), w);
      if (c == kOk) { out.vt = kI4; out.i4 = static_cast<std::int32_t>(w); }
      break;
    }
    case kByteArray:
      // Only a byte array is a byte array; text has no one byte form.
      if (s.vt != kByteArray) {
        c = kTypeMismatch;
      } else if (s.array) {
        out.vt = kByteArray;
        // If the copy fails, out holds the tag with a null array, which Clear below accepts.
        out.array = CopyArray(s.array);
        if (!out.array) c = kOutOfMemory;
      } else {
        // A null array stays a byte array with a null pointer. It is handled apart because null
        // from CopyArray would look like a failure.
        out.vt = kByteArray;
      }
      break;
    // kR8 and kUI1 can be converted from but not to.
    default:
      c = kBadVarType;
  }
  if (c != kOk) {
    Clear(out);
    return c;
  }
  // The view s may borrow its string from dst, so dst is released only now that out holds its own
  // copy.
  Clear(dst);
  dst = out;
  return kOk;
}

std::u16string TextOf(const Variant& v) {
  Var tmp;
  const Code c = ChangeType(tmp, v, kString);
  if (c != kOk) Raise(c);
  // The explicit length keeps embedded zero units. The temporary releases its string on return, so
  // the text is copied out first.
  return std::u16string(tmp.str ? tmp.str : u"", StringLength(tmp.str));
}

// ---- Var ----

Var::Var() noexcept { Init(*this); }

Var::Var(std::u16string_view text) {
  Init(*this);
  const Code c = MakeString(*this, text);
  if (c != kOk) Raise(c);
}

Var::Var(std::int32_t value) noexcept {
  Init(*this);
  vt = kI4;
  i4 = value;
}

Var::Var(std::int16_t value) noexcept {
  Init(*this);
  vt = kI2;
  i2 = value;
}

// Delegating to the default constructor matters because Copy clears its destination, which must
// already hold a valid tag.
Var::Var(const Var& other) : Var() {
  const Code c = Copy(*this, other);
  if (c != kOk) Raise(c);
}

Var& Var::operator=(const Var& other) {
  const Code c = Copy(*this, other);
  if (c != kOk) Raise(c);
  return *this;
}

Var::Var(Var&& other) noexcept {
  // The cast selects the plain member-wise assignment of Variant. Emptying the source afterwards
  // leaves one owner, so the value is released once.
  static_cast<Variant&>(*this) = other;
  Init(other);
}

Var& Var::operator=(Var&& other) noexcept {
  if (this != &other) {
    com::Clear(*this);
    static_cast<Variant&>(*this) = other;
    Init(other);
  }
  return *this;
}

Var::~Var() { com::Clear(*this); }

Var Var::CopyOf(const Variant& v) {
  Var r;
  const Code c = Copy(r, v);
  if (c != kOk) Raise(c);
  return r;
}

void Var::Clear() noexcept { com::Clear(*this); }

// Converts under the rules of ToWhole: an empty variant gives 0 and the text "2.5" gives 2.
std::int32_t Var::Int32() const {
  Var tmp;
  const Code c = ChangeType(tmp, *this, kI4);
  if (c != kOk) Raise(c);
  return tmp.i4;
}

}  // namespace com
