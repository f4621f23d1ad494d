/*
 * Rebuilds the expected payload from the window's encoder codes and counts black pixels in a
 * rectangle clipped to the image.
 */
#include "qrwindow_fixture.h"

#include "qr_decode.h"

QByteArray QrWindowTest::Payload(const frmQrcode& f) { return BytesOfCodes(f.QrCodes, f.QrLength); }

int QrWindowTest::DarkPixels(const QImage& image, const QRect& area) {
  int n = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      // The mask drops the alpha byte.
      if ((image.pixel(x, y) & 0xFFFFFF) == 0) ++n;
    }
  }
  return n;
}
