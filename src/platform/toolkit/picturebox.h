// A picture box: a control that keeps what is drawn into it as its own image
// and shows that image whenever it is painted, so nothing needs a paint
// handler. Drawing uses the box's scale (twips or pixels) with the origin at
// the top left corner inside the border; the kept image has the box's inner
// size in pixels at 15 twips to the pixel, whatever the screen, and is drawn
// without antialiasing so that every pixel is exactly the colour asked for.
#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <cstdint>

#include "devicecontext.h"

class PictureBox : public QFrame {
  Q_OBJECT

 public:
  enum class BorderStyle { None, FixedSingle };
  enum class ScaleMode { Twips, Pixels };

  explicit PictureBox(QWidget* parent = nullptr, BorderStyle border = BorderStyle::FixedSingle);

  // Outer position and size in twips, relative to the parent.
  void SetTwipsGeometry(double left, double top, double width, double height);
  double Width() const { return widthTwips_; }
  double Height() const { return heightTwips_; }
  // A new outer size keeps the image's top left part and fills the rest
  // with the background colour.
  void SetWidth(double twips);
  void SetHeight(double twips);

  void SetScale(ScaleMode mode) { scale_ = mode; }
  // The inner size in the box's scale.
  double ScaleWidth() const;
  double ScaleHeight() const;
  // The width of a text in the box's font, in the box's scale.
  double TextWidth(const QString& text) const;

  void SetBackColor(const QColor& c) { backColor_ = c; }

  // The drawing position, in the box's scale.
  double CurrentX = 0;
  double CurrentY = 0;

  // Fills the image with the background colour; the drawing position goes
  // back to the top left corner.
  void Cls();
  // A filled box from (x1, y1) to (x2, y2): the pixels from the nearest
  // pixel edge of the smaller to that of the larger coordinate, so that boxes
  // that meet in the scale meet in pixels without a gap or an overlap.
  void FillBox(double x1, double y1, double x2, double y2, const QColor& color);
  // Prints one line of text with its top at the drawing position, in the
  // box's font and foreground colour; what passes the edge is cut off. The
  // position then moves to the start of the next line.
  void Print(const QString& text);
  // Paints an image unscaled with its top left corner at (x, y).
  void PaintPicture(const QImage& picture, double x, double y);
  // The colour of the pixel at (x, y) as 0x00BBGGRR (0 is black), or -1
  // outside the image.
  int64_t Point(double x, double y) const;

  // The kept image.
  const QImage& Image() const { return image_; }
  // The device context: a handle to the kept image's pixels for modules
  // outside the program (devicecontext.h).
  intptr_t hDC();

  // Shows the kept image now.
  void Refresh();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int BorderPixels() const;
  double PixelsPerUnit() const;
  int EdgeX(double v) const;
  // Makes the image its own before drawing, and keeps the handle current.
  void Own();
  void ResizeImage();

  BorderStyle border_;
  ScaleMode scale_ = ScaleMode::Twips;
  double widthTwips_ = 0;
  double heightTwips_ = 0;
  QColor backColor_;
  QColor foreColor_ = Qt::black;  // what Print draws with
  QImage image_;
  PelorinDeviceContext dc_{};
};
