// A module for the component layer's tests: "Pelorin.TestEcho".
#include <span>
#include <string>

#include "com_object.h"

namespace {

class Echo final : public com::Object {
 public:
  com::Var Dispatch(std::string_view name, std::span<com::Variant* const> args) override {
    if (com::SameName(name, "Twice")) {
      // Writes into the caller's own variant and answers with its old text.
      if (args.size() != 1) throw com::Error(com::kBadParamCount);
      const std::u16string old = com::TextOf(*args[0]);
      com::Var doubled(old + old);
      com::Clear(*args[0]);
      *args[0] = doubled;
      com::Init(doubled);
      return com::Var(old);
    }
    if (com::SameName(name, "Fail")) throw com::Error(com::kFail);
    throw com::Error(com::kUnknownName);
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) com::Code PelorinComCreate(const char* progId,
                                                                              com::Object** out) {
  *out = nullptr;
  if (!com::SameName(progId, "Pelorin.TestEcho")) return com::kClassNotRegistered;
  *out = new Echo;
  return com::kOk;
}
