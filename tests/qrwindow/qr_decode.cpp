#include "qr_decode.h"

#include <vector>

#include "qr_scan.h"

std::optional<QByteArray> DecodeQr(const QImage& picture, int scale) {
  QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  if (scale > 1) grey = grey.scaled(grey.width() * scale, grey.height() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  // A white quiet zone around it, as the paper's margin gives a printed
  // symbol that starts at the top of the printable area.
  const int pad = 64;
  const int w = grey.width() + 2 * pad;
  const int h = grey.height() + 2 * pad;
  std::vector<unsigned char> data(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 255);
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* line = grey.constScanLine(y);
    std::copy(line, line + grey.width(), data.begin() + static_cast<std::ptrdiff_t>((y + pad) * w + pad));
  }
  const std::optional<std::string> payload = qrscan::ScanGrey(data.data(), w, h);
  if (!payload) return std::nullopt;
  return QByteArray::fromStdString(*payload);
}
