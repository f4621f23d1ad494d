// The module's entry point: makes "Vostrel.HexCoding" objects.
#include <new>
#include <type_traits>

#include "hexcoding_object.h"

extern "C" __attribute__((visibility("default"))) com::Code PelorinComCreate(const char* progId,
                                                                              com::Object** out) {
  if (!out) return com::kInvalidArg;
  *out = nullptr;
  // The result is already null here, so an unknown name cannot leave the caller holding a stale
  // pointer.
  if (!progId || !com::SameName(progId, "Vostrel.HexCoding")) return com::kClassNotRegistered;
  *out = new (std::nothrow) HexCodingObject;
  // The nothrow form yields null, so exhausted memory becomes a return code.
  return *out ? com::kOk : com::kOutOfMemory;
}

static_assert(std::is_same_v<decltype(PelorinComCreate), com::CreateFunction>);
