// Reading a QR symbol back from a picture with the zbar library, which
// nobody on this project wrote: the payload bytes exactly as carried.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

// The payload of the one QR symbol in the picture, or nothing when zbar finds
// none. `scale` enlarges the picture (nearest neighbour) before scanning.
std::optional<QByteArray> DecodeQr(const QImage& picture, int scale = 1);

// The bytes that character codes stand for: one byte, or the two bytes of a
// double-byte code.
template <typename Codes>
QByteArray BytesOfCodes(const Codes& codes, int32_t count) {
  QByteArray out;
  for (int32_t i = 0; i < count; ++i) {
    const auto v = static_cast<uint16_t>(codes(i));
    if (codes(i) >= 0 && codes(i) <= 255) {
      out += static_cast<char>(v);
    } else {
      out += static_cast<char>(v >> 8);
      out += static_cast<char>(v & 0xFF);
    }
  }
  return out;
}
