// The two modules the QR code window calls: the encoder's QRmodel2 in
// libtessaloc.so and the JPEG writer's DCSavetoJPEG in libsavejpg.so, each
// bound by file name and function name at its first call, from the program's
// own folder, and bound from then on.
#pragma once

#include <string>

#include "savejpg.h"
#include "tessaloc.h"

// The run-time error of a function that a library does not export.
inline constexpr int ErrNoEntryPoint = 453;

// The bound function. Raises RuntimeError 53 (file not found) when the library
// cannot be loaded and 453 when it lacks the function; the description names
// the library and why.
QRmodel2Proc BoundQRmodel2();
DCSavetoJPEGProc BoundDCSavetoJPEG();

// Looks for both libraries in `folder` (the program's folder when empty) and
// binds them anew at their next call. For tests of a missing library.
void SetQrModuleFolder(const std::string& folder);
