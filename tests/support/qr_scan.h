// Reading a QR symbol back with the zbar library, which nobody on this
// project wrote: the check of every symbol the encoder and the QR code window
// make. Plain C++, so that the encoder's tests stay free of Qt.
#pragma once

#include <optional>
#include <string>

namespace qrscan {

// The payload bytes of the QR symbol that zbar finds in an 8-bit grey
// picture (`width` by `height` pixels, row after row, 0 black, 255 white),
// exactly as carried; nothing when it finds none. The picture brings its own
// quiet zone.
std::optional<std::string> ScanGrey(const unsigned char* grey, int width, int height);

}  // namespace qrscan
