/*
 * Keeps a picture as a pixel image and shows it inside the frame whenever the widget paints. Sizes
 * arrive in twips and set the image's pixel size through ResizeImage, while drawing coordinates
 * are converted by PixelsPerUnit. The drawing methods call Own before they touch pixels, because
 * the handle from hDC must describe the very buffer they change, and they finish with update,
 * which queues a repaint.
 */
#include "picturebox.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "twips.h"

namespace {
// The sunken border of a box with a fixed single border: two pixels a side.
constexpr int kBorderPixels = 2;
}  // namespace

PictureBox::PictureBox(QWidget* parent, BorderStyle border) : QFrame(parent), border_(border) {
  if (border_ == BorderStyle::FixedSingle) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  } else {
    setFrameStyle(QFrame::NoFrame);
  }
  backColor_ = palette().color(QPalette::Button);
  setFocusPolicy(Qt::NoFocus);
  image_ = QImage(0, 0, QImage::Format_RGB32);
  Own();
}

int PictureBox::BorderPixels() const { return border_ == BorderStyle::FixedSingle ? kBorderPixels : 0; }

void PictureBox::SetTwipsGeometry(double left, double top, double width, double height) {
  widthTwips_ = width;
  heightTwips_ = height;
  setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
  ResizeImage();
}

void PictureBox::SetWidth(double twips) {
  widthTwips_ = twips;
  resize(TwipsToPixels(widthTwips_), TwipsToPixels(heightTwips_));
  ResizeImage();
}

void PictureBox::SetHeight(double twips) {
  heightTwips_ = twips;
  resize(TwipsToPixels(widthTwips_), TwipsToPixels(heightTwips_));
  ResizeImage();
}

// The inner size is the outer size less a border on both sides: 1500 twips are 100 pixels, and a
// fixed single border leaves 96. The clamp to 0 keeps a box smaller than its border from asking
// for a negative size.
void PictureBox::ResizeImage() {
  const int w = std::max(0, TwipsToPixels(widthTwips_) - 2 * BorderPixels());
  const int h = std::max(0, TwipsToPixels(heightTwips_) - 2 * BorderPixels());
  if (w == image_.width() && h == image_.height()) return;
  QImage next(w, h, QImage::Format_RGB32);
  next.fill(backColor_);
  if (!image_.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
  // The pixels now sit in a new buffer, so the handle's address and sizes must follow.
  Own();
  update();
}

double PictureBox::PixelsPerUnit() const { return scale_ == ScaleMode::Twips ? 1.0 / TwipsPerPixel : 1.0; }

double PictureBox::ScaleWidth() const { return image_.width() / PixelsPerUnit(); }
double PictureBox::ScaleHeight() const { return image_.height() / PixelsPerUnit(); }

// Rounds a coordinate to the nearest pixel edge, for x and y alike since both share one scale. The
// limits are tested before the cast so that no value overflows int; the negated comparison also
// catches NaN, which becomes -1000000.
int PictureBox::EdgeX(double v) const {
  const double px = v * PixelsPerUnit();
  // Far outside the image every value acts as the image's edge.
  if (!(px > -1e6)) return -1000000;
  if (!(px < 1e6)) return 1000000;
  return static_cast<int>(std::lround(px));
}

double PictureBox::TextWidth(const QString& text) const {
  return QFontMetricsF(font(), &image_).horizontalAdvance(text) / PixelsPerUnit();
}

void PictureBox::Own() {
  // bits() makes the image its own copy first, so the handle never points
  // into a copy that someone else holds.
  dc_.magic = PELORIN_DC_MAGIC;
  dc_.width = image_.width();
  dc_.height = image_.height();
  dc_.bytesPerLine = static_cast<int32_t>(image_.bytesPerLine());
  dc_.bits = image_.isNull() ? nullptr : image_.bits();
}

void PictureBox::Cls() {
  Own();
  image_.fill(backColor_);
  CurrentX = 0;
  CurrentY = 0;
  update();
}

void PictureBox::FillBox(double x1, double y1, double x2, double y2, const QColor& color) {
  const int left = std::min(EdgeX(x1), EdgeX(x2));
  const int right = std::max(EdgeX(x1), EdgeX(x2));
  const int top = std::min(EdgeX(y1), EdgeX(y2));
  const int bottom = std::max(EdgeX(y1), EdgeX(y2));
  // A QRect made from two points includes both corners, hence the -1. In twips, a box from 0 to
  // 100 ends at edge 7 and fills pixels 0 to 6; its neighbour from 100 starts at pixel 7.
  const QRect r = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(image_.rect());
  if (r.isEmpty()) return;
  Own();
  const QRgb rgb = color.rgb();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(line + r.left(), line + r.right() + 1, rgb);
  }
  update();
}

void PictureBox::Print(const QString& text) {
  QFont f = font();
  f.setStyleStrategy(QFont::NoAntialias);
  const QFontMetricsF fm(f, &image_);
  // Empty text or an empty image draws nothing, yet the position below still moves down one line.
  if (!text.isEmpty() && !image_.isNull()) {
    Own();
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(f);
    p.setPen(foreColor_);
    const QPointF top(CurrentX * PixelsPerUnit(), CurrentY * PixelsPerUnit());
    p.drawText(QPointF(top.x(), top.y() + fm.ascent()), text);
  }
  CurrentX = 0;
  CurrentY += fm.height() / PixelsPerUnit();
  update();
}

void PictureBox::PaintPicture(const QImage& picture, double x, double y) {
  if (image_.isNull()) return;
  Own();
  QPainter p(&image_);
  p.drawImage(QPointF(std::floor(x * PixelsPerUnit()), std::floor(y * PixelsPerUnit())), picture);
  update();
}

int64_t PictureBox::Point(double x, double y) const {
  // floor, unlike a plain cast, puts -1 twip in pixel -1, so a point just outside the image is not
  // read as pixel 0.
  const double px = std::floor(x * PixelsPerUnit());
  const double py = std::floor(y * PixelsPerUnit());
  if (!(px >= 0 && py >= 0 && px < image_.width() && py < image_.height())) return -1;
  const QRgb c = image_.pixel(static_cast<int>(px), static_cast<int>(py));
  return static_cast<int64_t>(qRed(c)) | (static_cast<int64_t>(qGreen(c)) << 8) |
         (static_cast<int64_t>(qBlue(c)) << 16);
}

// The handle is the address of a member, so it is valid only while the box lives.
intptr_t PictureBox::hDC() {
  Own();
  return reinterpret_cast<intptr_t>(&dc_);
}

void PictureBox::Refresh() { repaint(); }

void PictureBox::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  QPainter p(this);
  const QRect inner = contentsRect();
  p.setClipRect(inner);
  p.drawImage(inner.topLeft(), image_);
}
