/* The device context handle that the toolkit's picture boxes hand to modules
 * outside the program (the JPEG writer): a read-only view of the pixels drawn
 * into the box. Plain C, so that a module needs nothing else of ours.
 *
 * The handle is the address of a PelorinDeviceContext, passed as intptr_t.
 * It stays valid while the box lives and its size does not change. */
#ifndef PELORIN_DEVICECONTEXT_H
#define PELORIN_DEVICECONTEXT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* "PDC1": lets a module refuse a handle that is not one of ours. */
#define PELORIN_DC_MAGIC 0x31434450u

typedef struct PelorinDeviceContext {
  uint32_t magic;        /* PELORIN_DC_MAGIC */
  int32_t width;         /* pixels */
  int32_t height;        /* pixels */
  int32_t bytesPerLine;  /* distance between the starts of two rows */
  /* Rows from the top, pixels from the left, each a 32-bit 0xffRRGGBB value
   * in the machine's byte order. */
  const uint8_t* bits;
} PelorinDeviceContext;

#ifdef __cplusplus
}
#endif

#endif /* PELORIN_DEVICECONTEXT_H */
