/* Tessaloc: QR Code Model 2 encoder, the one export of libtessaloc.so.
 *
 * QRmodel2 turns `count` character codes into one symbol of the given version
 * (1 to 40) and error correction level (1 = L, 2 = M, 3 = Q, 4 = H) and writes
 * it into `matrix`, which must hold (4 * version + 17)^2 elements: the module in
 * column x and row y is element x * size + y, 1 dark and 0 light, without a
 * quiet zone.
 *
 * A character code is a byte value (0 to 255) or a double-byte Shift_JIS code
 * sign-extended from 16 bits (0x8140 is passed as -32448).
 *
 * Result: 0 the symbol was written; 1 bad version, 2 bad level, 3 count outside
 * 1 to 7089, 4 a code that no QR mode can carry (in these four cases the matrix
 * is not touched); any larger value: the data stream is that many bits long
 * and does not fit (the matrix is all light).
 *
 * The call keeps no state, allocates nothing from the heap and uses about
 * 100 KB of the calling thread's stack, so threads may call it at once with
 * arrays of their own.
 */
#ifndef TESSALOC_H
#define TESSALOC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TESSALOC_LIBRARY_FILE "libtessaloc.so"

enum {
  TESSALOC_OK = 0,
  TESSALOC_BAD_VERSION = 1,
  TESSALOC_BAD_LEVEL = 2,
  TESSALOC_BAD_COUNT = 3,
  TESSALOC_NO_MODE = 4
};

__attribute__((visibility("default"))) int32_t QRmodel2(const int32_t* codes, int32_t count,
                                                        int32_t version, int32_t level,
                                                        int32_t* matrix);

/* The type to bind QRmodel2 with dlsym. */
typedef int32_t (*QRmodel2Proc)(const int32_t* codes, int32_t count, int32_t version,
                                int32_t level, int32_t* matrix);

#ifdef __cplusplus
}
#endif

#endif /* TESSALOC_H */
