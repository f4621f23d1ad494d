/*
 * Picks installed fonts to draw in place of the platform's named faces, and tightens captions that
 * would run under a neighbouring control. A face name selects one of two preference tables, the
 * table is cut down to the families installed, and that list feeds both a single QFont and Qt's
 * table of substitutions. Caption fitting measures with the font each label has at that moment, so
 * fonts and places must be settled before it runs.
 */
#include "fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QStyle>
#include <QStringList>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct StandIn {
  const char16_t* family;
  // Horizontal scale in percent that brings the face's kana to about the
  // widths of the platform's proportional face.
  int stretch;
};

// In order of preference.
constexpr StandIn kProportional[] = {
    {u"IPAPGothic", 100},        // the same advance widths and line height
    {u"Noto Sans CJK JP", 88},   // every full-width kana a whole em wide
    {u"VL PGothic", 100},
    {u"TakaoPGothic", 100},
    {u"IPAGothic", 88},
    {u"Droid Sans Fallback", 88},
};
constexpr StandIn kFixed[] = {
    {u"IPAGothic", 100},
    {u"Noto Sans Mono CJK JP", 100},
    {u"VL Gothic", 100},
    {u"TakaoGothic", 100},
};

// The platform's faces of fixed pitch; every other name it uses is proportional.
bool IsFixedPitch(const QString& face) { return face == u"ＭＳ ゴシック" || face == u"MS Gothic"; }

// Keeps the table's order, so the front of the result is the preferred face among those installed;
// the result is empty when none is.
template <std::size_t N>
std::vector<StandIn> Installed(const StandIn (&wanted)[N]) {
  const QStringList families = QFontDatabase::families();
  std::vector<StandIn> out;
  for (const StandIn& s : wanted) {
    if (families.contains(QString::fromUtf16(s.family))) out.push_back(s);
  }
  return out;
}

std::vector<StandIn> StandInsFor(const QString& face) {
  return IsFixedPitch(face) ? Installed(kFixed) : Installed(kProportional);
}

QStringList Families(const std::vector<StandIn>& standIns) {
  QStringList out;
  for (const StandIn& s : standIns) out << QString::fromUtf16(s.family);
  return out;
}

}  // namespace

QFont StandInFont(const QString& face, double points, bool bold) {
  const std::vector<StandIn> standIns = StandInsFor(face);
  QFont f;
  if (!standIns.empty()) {
    f.setFamilies(Families(standIns));
    // A QFont has one stretch for its whole family list, so the first installed family decides:
    // with Noto Sans CJK JP in front it is 88, even for glyphs taken from a later family.
    f.setStretch(standIns.front().stretch);
  }
  // 9 points give 9 * 96 / 72 = 12 pixels, 10 points give 13.33, rounded to 13. The lower bound is
  // there because Qt rejects a pixel size of zero or less.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
  f.setBold(bold);
  return f;
}

void InstallFonts() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const QString& name : {u"MS UI Gothic"_qs, u"ＭＳ Ｐゴシック"_qs, u"ＭＳ ゴシック"_qs, u"MS PGothic"_qs,
                              u"MS Gothic"_qs, u"MS Shell Dlg"_qs, u"MS Shell Dlg 2"_qs}) {
    const QStringList families = Families(StandInsFor(name));
    if (!families.isEmpty()) QFont::insertSubstitutions(name, families);
  }
  QApplication::setFont(StandInFont(u"MS UI Gothic"_qs, 9));
}

void KeepCaptionsClear(QWidget& form) {
  for (QLabel* label : form.findChildren<QLabel*>()) {
    const QString text = label->text();
    const Qt::Alignment align = label->alignment();
    if (text.isEmpty() || text.contains(u'\n') || label->wordWrap() || !(align & Qt::AlignLeft)) continue;
    const QFontMetricsF fm(label->font());
    // One pixel more than the advance: the last glyph's edge.
    const qreal width = fm.horizontalAdvance(text) + 1;
    const QRect place = label->geometry();
    // Where the text itself is drawn, which may be wider than the label; the vertical alignment
    // decides which controls it can meet.
    const QRect line = QStyle::alignedRect(label->layoutDirection(), align,
                                           QSize(qCeil(width), qCeil(fm.height())), place);
    const QObjectList& siblings = label->parentWidget()->children();
    qreal room = width;
    // Qt paints later siblings over earlier ones, so only those after the label can cover it.
    for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size(); ++i) {
      const auto* over = qobject_cast<const QWidget*>(siblings[i]);
      if (!over || over->isWindow()) continue;
      const QRect g = over->geometry();
      if (g.left() <= line.left() || g.left() > line.right() || g.top() > line.bottom() || g.bottom() < line.top()) {
        continue;
      }
      // The nearest control wins: text starting at 10 and a control at 100 leave 90 pixels.
      room = std::min<qreal>(room, g.left() - line.left());
    }
    if (room >= width) continue;
    // Hinted advances do not scale exactly: tighter until it fits.
    QFont f = label->font();
    // For a width of 100 and room for 95 the search starts at 95 percent. With room for 50 the
    // clamp gives 90, tried once and kept even if the text is still too long.
    for (int percent = std::clamp(static_cast<int>(100 * room / width), 90, 99); percent >= 90; --percent) {
      f.setLetterSpacing(QFont::PercentageSpacing, percent);
      if (QFontMetricsF(f).horizontalAdvance(text) + 1 <= room) break;
    }
    label->setFont(f);
  }
}
