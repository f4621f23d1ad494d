#include "captionstyle.h"

#include <QApplication>

namespace {
// The platform's gap between an option button's or check box's mark and its
// caption, in pixels.
constexpr int kMarkToCaption = 3;
}  // namespace

int CaptionStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_RadioButtonLabelSpacing:
    case PM_CheckBoxLabelSpacing:
      return kMarkToCaption;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

void CaptionStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                                const QString& text, QPalette::ColorRole textRole) const {
  QRect r = rect;
  // The last pixel of the place stays free for the edge of the last glyph.
  if ((flags & Qt::AlignRight) && r.width() > 1) r.setRight(r.right() - 1);
  QProxyStyle::drawItemText(painter, r, flags, palette, enabled, text, textRole);
}

void InstallCaptionStyle() {
  static bool done = false;
  if (done) return;
  done = true;
  QApplication::setStyle(new CaptionStyle(QApplication::style()->name()));
}
