/*
 * Answers late-bound calls by name and converts between UTF-16 variants and the code page 932
 * bytes that the coder works on. Dispatch checks the arguments, borrows or converts their text and
 * hands it to Encode or Decode. Both use the current prefix and mode, so SetAddChar and SetMode
 * affect later calls only. Decode first rewrites its input with Prepare, and both directions copy
 * the result out of the coder's memory and record the status that IsError reports.
 */
#include "hexcoding_object.h"

#include <limits>

#include "codepage.h"

namespace {

bool IsHexDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Code page 932 bytes as a text variant; plain ASCII, the usual coded form,
// is widened in place without a converter.
com::Var ToText(std::string_view bytes) {
  // One byte of 0x80 or above sends the whole text through the converter, since a character may
  // then span two bytes.
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return com::Var(com::Guard([&] { return cp932::Decode(bytes); }));
    }
  }
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) com::Raise(com::kOutOfMemory);
  com::Var v;
  v.str = com::AllocString(nullptr, static_cast<std::uint32_t>(bytes.size()));
  if (!v.str) com::Raise(com::kOutOfMemory);
  // The tag is set only once the string exists; from then on v releases it.
  v.vt = com::kString;
  for (std::size_t i = 0; i < bytes.size(); ++i) v.str[i] = static_cast<char16_t>(bytes[i]);
  return v;
}

// Text as code page 932 bytes; ASCII, the usual coded form, narrows in place.
std::string ToBytes(std::u16string_view text) {
  for (const char16_t c : text) {
    if (c >= 0x80) return com::Guard([&] { return cp932::Encode(text); });
  }
  return com::Guard([&] { return std::string(text.begin(), text.end()); });
}

// The text an argument holds; a string is read where it stands.
template <typename F>
com::Var WithText(const com::Variant& arg, F f) {
  const com::Variant* v = &arg;
  // One level of variant reference is followed here so that a string behind it is also read
  // without a copy. Numbers and other kinds go through TextOf, which converts or throws.
  if (v->vt == (com::kByRef | com::kVariant) && v->pvar) v = v->pvar;
  if (v->vt == com::kString) {
    return f(std::u16string_view(v->str ? v->str : u"", com::StringLength(v->str)));
  }
  if (v->vt == (com::kByRef | com::kString) && v->pstr) {
    return f(std::u16string_view(*v->pstr ? *v->pstr : u"", com::StringLength(*v->pstr)));
  }
  const std::u16string text = com::TextOf(*v);
  return f(std::u16string_view(text));
}

// Checks the count before the pointers, so handlers can index and dereference args directly.
void CheckArgs(std::span<com::Variant* const> args, std::size_t count) {
  if (args.size() != count) com::Raise(com::kBadParamCount);
  for (com::Variant* a : args) {
    if (!a) com::Raise(com::kInvalidArg);
  }
}

}  // namespace

HexCodingObject::HexCodingObject() = default;
HexCodingObject::~HexCodingObject() = default;

com::Var HexCodingObject::Dispatch(std::string_view name, std::span<com::Variant* const> args) {
  if (com::SameName(name, "Decode")) {
    CheckArgs(args, 1);
    return WithText(*args[0], [&](std::u16string_view t) { return Decode(t); });
  }
  if (com::SameName(name, "Encode")) {
    CheckArgs(args, 1);
    return WithText(*args[0], [&](std::u16string_view t) { return Encode(t); });
  }
  if (com::SameName(name, "IsError")) {
    CheckArgs(args, 0);
    return com::Var(IsError());
  }
  if (com::SameName(name, "SetAddChar")) {
    CheckArgs(args, 1);
    SetAddChar(*args[0]);
    return com::Var();
  }
  if (com::SameName(name, "SetMode")) {
    CheckArgs(args, 1);
    SetMode(*args[0]);
    return com::Var();
  }
  com::Raise(com::kUnknownName);
}

void HexCodingObject::SetAddChar(const com::Variant& text) {
  // The coder fills the slot with the converted text, and the slot is handed back to Sfree on both
  // paths. prefix_ changes only on success, so a failed call keeps the old prefix.
  unsigned char* slot = nullptr;
  const std::int32_t n = coder_.SVariant2char(text, &slot);
  if (n < 0) {
    coder_.Sfree(&slot);
    com::Raise(com::kOutOfMemory);
  }
  prefix_.assign(reinterpret_cast<const char*>(slot), static_cast<std::size_t>(n));
  coder_.Sfree(&slot);
}

void HexCodingObject::SetMode(const com::Variant& mode) {
  com::Var m;
  // The number must fit 16 bits: 40000 raises kOverflow and leaves mode_ as it was.
  const com::Code c = com::ChangeType(m, mode, com::kI2);
  if (c != com::kOk) com::Raise(c);
  mode_ = m.i2;
}

com::Var HexCodingObject::Encode(std::u16string_view text) {
  const std::string bytes = ToBytes(text);
  // Starts as a failure, so a text too long for the coder's 32-bit length takes the same error
  // path as a failed call.
  std::int32_t n = coding_status::kNoMemory;
  if (bytes.size() <= std::numeric_limits<std::uint32_t>::max()) {
    n = coder_.Encode(bytes.data(), static_cast<std::uint32_t>(bytes.size()), mode_, nullptr,
                      prefix_.c_str());
  }
  if (n < 0) {
    lastStatus_ = n;
    com::Raise(com::kOutOfMemory);
  }
  lastStatus_ = 0;
  return ToText(std::string_view(reinterpret_cast<const char*>(coder_.GetMyMemOut()),
                                 static_cast<std::size_t>(n)));
}

com::Var HexCodingObject::Decode(std::u16string_view text) {
  if (text.empty()) {
    lastStatus_ = 0;
    return com::Var(u"");
  }
  const std::string escaped = Prepare(ToBytes(text));
  // Prepare has settled "+" already, so the coder reads in mode 1.
  const std::int32_t k = coder_.Decode(escaped.c_str(), 1, prefix_.c_str());
  // A failure is not thrown here: the caller gets its own text back and learns of it through
  // IsError.
  if (k < 0) {
    lastStatus_ = k;
    return com::Var(text);
  }
  lastStatus_ = 0;
  return ToText(std::string_view(reinterpret_cast<const char*>(coder_.GetMyMemOut()),
                                 static_cast<std::size_t>(k)));
}

bool HexCodingObject::EscapeAt(std::string_view coded, std::size_t j) const {
  const std::size_t p = prefix_.size();
  // The last digit sits at j + p + 1 and must lie inside the text. With the prefix "=", "=41"
  // passes at 0 because 2 < 3, while "=4" fails.
  if (j + p + 1 >= coded.size()) return false;
  // An empty prefix matches everywhere, so two hexadecimal digits alone form an escape.
  if (p > 0 && (coded[j] != prefix_[0] || coded.compare(j, p, prefix_) != 0)) return false;
  return IsHexDigit(static_cast<unsigned char>(coded[j + p])) &&
         IsHexDigit(static_cast<unsigned char>(coded[j + p + 1]));
}

std::string HexCodingObject::Prepare(std::string coded) const {
  const std::size_t p = prefix_.size();
  const std::size_t n = coded.size();
  // A character goes through as itself only where the coder cannot mistake
  // it for the start of an escape or the end of the text.
  const auto plain = [&](unsigned char c) {
    // With an empty prefix nothing is plain, so every byte outside an escape is written as a digit
    // pair.
    return p > 0 && c != 0 && c != static_cast<unsigned char>(prefix_[0]);
  };
  // Text that is nothing but escapes and plain characters, as the handsets
  // write it, goes to the coder as it is.
  std::size_t j = 0;
  // Stops at the first byte that needs rewriting; the part before it is kept unchanged below.
  while (j < n) {
    const auto c = static_cast<unsigned char>(coded[j]);
    if (mode_ == 0 && c == '+') break;
    if (plain(c)) {
      ++j;
    } else if (EscapeAt(coded, j)) {
      j += p + 2;
    } else {
      break;
    }
  }
  if (j == n) return coded;

  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(coded, 0, j);
  out.reserve(n + 8);
  const auto emit = [&](unsigned char c) {
    if (plain(c)) {
      out += static_cast<char>(c);
    } else {  // an escape of itself
      out += prefix_;
      out += kDigits[c >> 4];
      out += kDigits[c & 0x0F];
    }
  };
  // With the prefix "=" and mode 0, "a+=41=z" becomes "a =41=3dz": the plus turns into a space,
  // the escape is copied, and the stray "=" becomes an escape of itself.
  while (j < n) {
    const auto c = static_cast<unsigned char>(coded[j]);
    if (mode_ == 0 && c == '+') {
      emit(' ');
      ++j;
    } else if (!plain(c) && EscapeAt(coded, j)) {
      // The escape is copied whole, so its digits are not examined again as text.
      out.append(coded, j, p + 2);
      j += p + 2;
    } else {
      emit(c);
      ++j;
    }
  }
  return out;
}
