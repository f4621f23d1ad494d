// Objects created by programmatic identifier and called by name.
//
// A programmatic identifier such as "Vostrel.HexCoding" names a module
// installed beside the program: lib<identifier, lower case, "." as "_">.so,
// e.g. libvostrel_hexcoding.so in the folder of the running executable. The
// module exports the C function PelorinComCreate, which makes the object.
// Modules stay loaded until the process ends, so their objects may live as
// long as their holders like.
//
// Members are called late-bound, by name (case does not matter), with the
// arguments by reference: the callee sees the caller's own variants.
//
//   std::unique_ptr<com::Object> coder = com::CreateObject("Vostrel.HexCoding");
//   com::Var prefix(u"=");
//   coder->Invoke("SetAddChar", {&prefix});
//
// Every failure is thrown as com::Error: an identifier that is not installed
// gives kClassNotRegistered, an unknown member kUnknownName, a wrong number of
// arguments kBadParamCount, an argument of the wrong kind kTypeMismatch.
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "com_variant.h"

namespace com {

class PELORIN_COM_API Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Calls the member `name` with the variants the pointers point at.
  Var Invoke(std::string_view name, std::initializer_list<Variant*> args = {});

  // What Invoke calls: each object answers for its own members.
  virtual Var Dispatch(std::string_view name, std::span<Variant* const> args) = 0;
};

// Creates the object that the identifier names; throws Error.
PELORIN_COM_API std::unique_ptr<Object> CreateObject(std::string_view progId);

// The folder that modules are loaded from: the program's own folder unless
// an absolute folder has been set (tests do). An empty folder restores the
// program's folder.
PELORIN_COM_API void SetModuleFolder(std::string folder);
PELORIN_COM_API std::string ModuleFolder();

// The module file name for an identifier, or "" when the text is not a
// well-formed identifier (a letter, then letters, digits, "_" and ".").
PELORIN_COM_API std::string ModuleFileName(std::string_view progId);

// ASCII comparison without regard to case, as member names are matched.
PELORIN_COM_API bool SameName(std::string_view a, std::string_view b) noexcept;

// The entry point of a module: fills *out with a new object for the
// identifier and returns kOk, or returns kClassNotRegistered when the module
// does not make that class (or another failure code).
using CreateFunction = Code(const char* progId, Object** out);
inline constexpr const char kCreateSymbol[] = "PelorinComCreate";

}  // namespace com
