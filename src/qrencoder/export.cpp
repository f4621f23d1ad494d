// The library's one export.

#include "tessaloc.h"
#include "tessaloc_core.h"

// Arguments that Encode refuses leave matrix untouched; data too long for the version leaves it
// zeroed.
extern "C" int32_t QRmodel2(const int32_t* codes, int32_t count, int32_t version, int32_t level,
                            int32_t* matrix) {
  return tessaloc::Encode(codes, count, version, level, matrix);
}
