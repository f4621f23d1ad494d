/* The JPEG writer module libsavejpg.so and its one export DCSavetoJPEG.
 *
 * DCSavetoJPEG writes `width` x `height` pixels of what is drawn on a device
 * context, taken from its top left corner, as a baseline JPEG picture to the
 * file `path`:
 *   hdc      the device context: the address of a PelorinDeviceContext
 *            (devicecontext.h) as an integer; pixels asked for beyond its
 *            size are written white;
 *   width, height  1 to 65500 pixels;
 *   path     the file's path in the file system's own encoding; an existing
 *            regular file is replaced whole, and only once the new picture is
 *            complete, so a failure leaves it as it was;
 *   quality  the JPEG quality, 1 (smallest) to 100 (best); 0 means 75 and
 *            larger values mean 100;
 *   flags    reserved, 0.
 * Result: 1 when the file was written, 0 when nothing was written (a bad
 * argument, a handle that is not a device context, a path that cannot be
 * written). */
#ifndef SAVEJPG_H
#define SAVEJPG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SAVEJPG_LIBRARY_FILE "libsavejpg.so"

__attribute__((visibility("default"))) int32_t DCSavetoJPEG(intptr_t hdc, int32_t width, int32_t height,
                                                            const char* path, uint8_t quality, int32_t flags);

/* The type to bind DCSavetoJPEG with dlsym. */
typedef int32_t (*DCSavetoJPEGProc)(intptr_t hdc, int32_t width, int32_t height, const char* path,
                                    uint8_t quality, int32_t flags);

#ifdef __cplusplus
}
#endif

#endif /* SAVEJPG_H */
