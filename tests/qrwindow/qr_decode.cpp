#include "qr_decode.h"

#include <zbar.h>

using namespace zbar;

#include <vector>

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
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, static_cast<unsigned>(w), static_cast<unsigned>(h));
  zbar_image_set_data(image, data.data(), data.size(), nullptr);
  std::optional<QByteArray> result;
  if (zbar_scan_image(scanner, image) > 0) {
    const zbar_symbol_t* symbol = zbar_image_first_symbol(image);
    if (symbol != nullptr && zbar_symbol_get_type(symbol) == ZBAR_QRCODE) {
      result = QByteArray(zbar_symbol_get_data(symbol), static_cast<qsizetype>(zbar_symbol_get_data_length(symbol)));
    }
  }
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return result;
}
