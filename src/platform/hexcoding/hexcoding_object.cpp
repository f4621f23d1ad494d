#include "hexcoding_object.h"

#include <limits>
#include <new>
#include <stdexcept>

#include "codepage.h"

namespace {

bool IsHexDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Runs a code page conversion; its failures become the component error.
template <typename F>
auto Convert(F f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    com::Raise(com::kOutOfMemory);
  } catch (const std::length_error&) {
    com::Raise(com::kOutOfMemory);
  } catch (const std::exception&) {
    com::Raise(com::kFail);
  }
}

// Code page 932 bytes as text; plain ASCII, the usual coded form, needs no
// converter.
std::u16string ToText(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return Convert([&] { return cp932::Decode(bytes); });
    }
  }
  return std::u16string(bytes.begin(), bytes.end());
}

std::string ToBytes(std::u16string_view text) {
  return Convert([&] { return cp932::Encode(text); });
}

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
    return com::Var(Decode(com::TextOf(*args[0])));
  }
  if (com::SameName(name, "Encode")) {
    CheckArgs(args, 1);
    return com::Var(Encode(com::TextOf(*args[0])));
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
  const com::Code c = com::ChangeType(m, mode, com::kI2);
  if (c != com::kOk) com::Raise(c);
  mode_ = m.i2;
}

std::u16string HexCodingObject::Encode(std::u16string_view text) {
  const std::string bytes = ToBytes(text);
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

std::u16string HexCodingObject::Decode(std::u16string_view text) {
  if (text.empty()) {
    lastStatus_ = 0;
    return {};
  }
  const std::string escaped = Prepare(ToBytes(text));
  // Prepare has settled "+" already, so the coder reads in mode 1.
  const std::int32_t k = coder_.Decode(escaped.c_str(), 1, prefix_.c_str());
  if (k < 0) {
    lastStatus_ = k;
    return std::u16string(text);
  }
  lastStatus_ = 0;
  return ToText(std::string_view(reinterpret_cast<const char*>(coder_.GetMyMemOut()),
                                 static_cast<std::size_t>(k)));
}

std::string HexCodingObject::Prepare(std::string_view coded) const {
  static constexpr char kDigits[] = "0123456789abcdef";
  const std::string_view pre = prefix_;
  const std::size_t p = pre.size();
  const std::size_t n = coded.size();
  std::string out;
  out.reserve(n + 8);
  // A character goes through as itself only where the coder cannot mistake
  // it for the start of an escape or the end of the text; otherwise it is
  // written as an escape of itself.
  const auto emit = [&](unsigned char c) {
    if (p > 0 && c != 0 && c != static_cast<unsigned char>(pre[0])) {
      out += static_cast<char>(c);
    } else {
      out += pre;
      out += kDigits[c >> 4];
      out += kDigits[c & 0x0F];
    }
  };
  std::size_t j = 0;
  while (j < n) {
    const auto c = static_cast<unsigned char>(coded[j]);
    if (mode_ == 0 && c == '+') {
      emit(' ');
      ++j;
      continue;
    }
    if (j + p + 1 < n && coded.compare(j, p, pre) == 0 &&
        IsHexDigit(static_cast<unsigned char>(coded[j + p])) &&
        IsHexDigit(static_cast<unsigned char>(coded[j + p + 1]))) {
      out.append(coded, j, p + 2);
      j += p + 2;
      continue;
    }
    emit(c);
    ++j;
  }
  return out;
}
