// How captions sit in their controls. The forms put every control where the
// platform put it, and Qt's own styles draw two captions differently from the
// platform: an option button or check box keeps a wider gap between its mark
// and its caption, so short places such as "ON" lose their last letter; and a
// right-aligned caption lets the antialiased edge of its last glyph fall one
// pixel past the end of its place, where the place cuts it off. This style,
// laid over the desktop's own, draws both as the places expect; everything
// else it leaves to the desktop's style.
#pragma once

#include <QProxyStyle>

class CaptionStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                    const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// Lays the caption style over the application's style. Run once, after the
// application object exists and before any window is made.
void InstallCaptionStyle();
