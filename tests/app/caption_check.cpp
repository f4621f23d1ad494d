#include "caption_check.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <optional>
#include <sstream>

namespace {

// Coverage from which a pixel of drawn text counts as ink, and the colour
// difference from which a pixel counts as changed (0..255 per channel).
constexpr int kInk = 64;
constexpr int kChange = 24;

// Where and how the control's style lays out its text.
struct Layout {
  QString text;
  QRect textRect;  // control coordinates
  int flags = 0;
  // Where the text may draw without being cut: the style clips the text to
  // its rectangle, and the control clips everything to its own.
  QRect area;
};

int MnemonicFlags(QWidget& w) {
  QStyleOption opt;
  opt.initFrom(&w);
  return Qt::TextShowMnemonic |
         (w.style()->styleHint(QStyle::SH_UnderlineShortcut, &opt, &w) ? 0 : int(Qt::TextHideMnemonic));
}

std::optional<Layout> LayoutOf(QWidget& w) {
  QStyle* style = w.style();
  Layout out;
  if (auto* l = qobject_cast<QLabel*>(&w)) {
    if (!l->pixmap().isNull()) return std::nullopt;
    out.text = l->text();
    // As QLabel lays out plain text: the contents less the margin and the
    // indent (half an "x" when the label has a frame).
    QRect cr = l->contentsRect();
    const int m = l->margin();
    cr.adjust(m, m, -m, -m);
    const int align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    int indent = l->indent();
    if (indent < 0 && l->frameWidth()) indent = l->fontMetrics().horizontalAdvance(u'x') / 2 - m;
    if (indent > 0) {
      if (align & Qt::AlignLeft) cr.setLeft(cr.left() + indent);
      if (align & Qt::AlignRight) cr.setRight(cr.right() - indent);
      if (align & Qt::AlignTop) cr.setTop(cr.top() + indent);
      if (align & Qt::AlignBottom) cr.setBottom(cr.bottom() - indent);
    }
    out.textRect = cr;
    out.flags = align | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
    out.area = cr & l->contentsRect();
    return out;
  }
  if (auto* g = qobject_cast<QGroupBox*>(&w)) {
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame;
    if (!g->title().isEmpty()) opt.subControls |= QStyle::SC_GroupBoxLabel;
    if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
    out.text = g->title();
    out.textRect = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    out.flags = MnemonicFlags(w) | Qt::AlignLeft | int(g->alignment());
    out.area = out.textRect & g->rect();
    return out;
  }
  if (auto* b = qobject_cast<QPushButton*>(&w)) {
    if (!b->icon().isNull()) return std::nullopt;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
    if (b->menu()) opt.features |= QStyleOptionButton::HasMenu;
    if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    out.text = b->text();
    out.textRect = style->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    out.flags = MnemonicFlags(w) | Qt::AlignCenter;
    out.area = out.textRect & b->rect();
    return out;
  }
  const bool radio = qobject_cast<QRadioButton*>(&w) != nullptr;
  if (radio || qobject_cast<QCheckBox*>(&w)) {
    auto* b = static_cast<QAbstractButton*>(&w);
    if (!b->icon().isNull()) return std::nullopt;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    out.text = b->text();
    out.textRect = style->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
    out.flags = MnemonicFlags(w) | int(QStyle::visualAlignment(b->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter));
    out.area = out.textRect & b->rect();
    return out;
  }
  return std::nullopt;
}

// The ink of the text drawn as the style draws it, but on a canvas larger
// than the control so that nothing is clipped; in control coordinates.
std::vector<QPoint> InkOf(QWidget& w, const Layout& l) {
  const QFontMetrics fm(w.font());
  const int mx = fm.horizontalAdvance(l.text) + fm.height();
  const int my = fm.height() * static_cast<int>(l.text.count(u'\n') + 2);
  QImage canvas(w.width() + 2 * mx, w.height() + 2 * my, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    QPainter p(&canvas);
    p.setFont(w.font());
    p.setPen(Qt::black);
    w.style()->drawItemText(&p, l.textRect.translated(mx, my), l.flags | Qt::TextDontClip, w.palette(), true, l.text,
                            QPalette::NoRole);
  }
  std::vector<QPoint> ink;
  for (int y = 0; y < canvas.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      if (qAlpha(line[x]) >= kInk) ink.emplace_back(x - mx, y - my);
    }
  }
  return ink;
}

QRect BoundsOf(const std::vector<QPoint>& points) {
  QRect r;
  for (const QPoint& p : points) r |= QRect(p, QSize(1, 1));
  return r;
}

int Difference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                   std::abs(qAlpha(a) - qAlpha(b))});
}

// A control with its text made transparent, for as long as the object lives.
class TextHidden {
 public:
  explicit TextHidden(QWidget& w) : w_(w), own_(w.testAttribute(Qt::WA_SetPalette)), old_(w.palette()) {
    QPalette p = w.palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      for (auto r : {QPalette::WindowText, QPalette::ButtonText}) p.setColor(g, r, Qt::transparent);
    }
    w.setPalette(p);
  }
  ~TextHidden() { w_.setPalette(own_ ? old_ : QPalette()); }
  TextHidden(const TextHidden&) = delete;
  TextHidden& operator=(const TextHidden&) = delete;

 private:
  QWidget& w_;
  bool own_;
  QPalette old_;
};

QImage RenderAlone(QWidget& w) {
  QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  w.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
  return img;
}

// Whether `x` is painted after `w` (over it): children of `w` are; otherwise
// the order of the two branches under their nearest common ancestor decides.
bool PaintedOver(const QWidget* x, const QWidget* w) {
  if (w->isAncestorOf(x)) return true;
  std::vector<const QWidget*> px, pw;
  for (const QWidget* a = x; a; a = a->parentWidget()) px.insert(px.begin(), a);
  for (const QWidget* a = w; a; a = a->parentWidget()) pw.insert(pw.begin(), a);
  std::size_t i = 0;
  while (i < px.size() && i < pw.size() && px[i] == pw[i]) ++i;
  if (i == 0 || i >= px.size() || i >= pw.size()) return false;
  const QObjectList& kids = px[i - 1]->children();
  return kids.indexOf(const_cast<QWidget*>(px[i])) > kids.indexOf(const_cast<QWidget*>(pw[i]));
}

QString PathOf(const QWidget& w, const QWidget& window) {
  QStringList names;
  for (const QWidget* a = &w; a && a != &window; a = a->parentWidget()) {
    names.prepend(a->objectName().isEmpty() ? QString::fromLatin1(a->metaObject()->className()) : a->objectName());
  }
  return names.join(u'/');
}

// The part of `w` that can show, in window coordinates: its rectangle cut by
// every widget around it.
QRect VisibleRect(const QWidget& w, const QWidget& window) {
  QRect r(w.mapTo(&window, QPoint()), w.size());
  for (const QWidget* a = w.parentWidget(); a && a != &window; a = a->parentWidget()) {
    r &= QRect(a->mapTo(&window, QPoint()), a->size());
  }
  return r & window.rect();
}

QString Sides(const QRect& ink, const QRect& keep) {
  QStringList s;
  if (ink.top() < keep.top()) s << u"top"_qs;
  if (ink.bottom() > keep.bottom()) s << u"bottom"_qs;
  if (ink.left() < keep.left()) s << u"left"_qs;
  if (ink.right() > keep.right()) s << u"right"_qs;
  return s.join(u" and "_qs);
}

}  // namespace

void CaptionCheck::Check(QWidget& window, const QString& view) {
  alone_.clear();
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isWindow() && w->isVisibleTo(&window)) CheckCaption(window, *w, view);
  }
  alone_.clear();
}

const QImage& CaptionCheck::Alone(QWidget& w) {
  auto it = alone_.find(&w);
  if (it == alone_.end()) it = alone_.insert(&w, RenderAlone(w));
  return *it;
}

void CaptionCheck::Fault(const QString& view, QWidget& w, const QString& text, const QString& what, int pixels) {
  faults_.push_back({view, PathOf(w, *w.window()), text, what, pixels});
}

void CaptionCheck::CheckCaption(QWidget& window, QWidget& w, const QString& view) {
  const std::optional<Layout> layout = LayoutOf(w);
  if (!layout || layout->text.trimmed().isEmpty()) return;
  const std::vector<QPoint> ink = InkOf(w, *layout);
  if (ink.empty()) return;
  ++checked_;
  const QRect inkBox = BoundsOf(ink);

  // Whole: inside the control's own place, and inside every box around it,
  // which clips what its children draw.
  QRect keep = layout->area;
  QString clippedBy;
  for (QWidget* a = w.parentWidget(); a; a = a->parentWidget()) {
    const QRect r(w.mapFrom(a, QPoint()), a->size());
    if (clippedBy.isEmpty() && !r.contains(inkBox)) clippedBy = a == &window ? u"the window"_qs : PathOf(*a, window);
    keep &= r;
    if (a == &window) break;
  }
  const int lost =
      static_cast<int>(std::count_if(ink.begin(), ink.end(), [&](const QPoint& p) { return !keep.contains(p); }));
  if (lost > 0) {
    Fault(view, w, layout->text,
          !layout->area.contains(inkBox) ? u"runs out of its place at the "_qs + Sides(inkBox, layout->area)
                                         : u"clipped by "_qs + clippedBy + u" at the "_qs + Sides(inkBox, keep),
          lost);
  }

  // The control really draws its text there: what changes when its text is
  // made transparent lies within the ink found above.
  const QImage with = Alone(w);
  QImage without;
  {
    TextHidden hidden(w);
    without = RenderAlone(w);
  }
  int stray = 0, drawn = 0;
  const QRect expected = inkBox.adjusted(-1, -1, 1, 1);
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      if (Difference(with.pixel(x, y), without.pixel(x, y)) <= kChange) continue;
      ++drawn;
      if (!expected.contains(x, y)) ++stray;
    }
  }
  if (stray > 0)
    Fault(view, w, layout->text, u"drawn outside the ink the check expects: its model of the style is out of date"_qs,
          stray);
  if (drawn == 0 && keep.intersects(inkBox))
    Fault(view, w, layout->text, u"not drawn at all"_qs, static_cast<int>(ink.size()));

  // Uncrossed: nothing painted over the ink, and nothing under it but an
  // even fill (no frame line, no edge, no other text).
  const QRect shown = inkBox & keep;
  if (shown.isEmpty()) return;
  const QRect inWindow(w.mapTo(&window, shown.topLeft()), shown.size());
  for (QWidget* x : window.findChildren<QWidget*>()) {
    if (x == &w || x->isWindow() || !x->isVisibleTo(&window)) continue;
    const QRect overlap = inWindow & VisibleRect(*x, window);
    if (overlap.isEmpty()) continue;
    const QRect local(x->mapFrom(&window, overlap.topLeft()), overlap.size());
    const bool over = !x->isAncestorOf(&w) && PaintedOver(x, &w);
    int crossing = 0;
    if (over && x->autoFillBackground()) {
      crossing = overlap.width() * overlap.height();
    } else {
      const QImage& img = Alone(*x);
      QHash<QRgb, int> counts;
      for (int y = local.top(); y <= local.bottom(); ++y) {
        for (int xx = local.left(); xx <= local.right(); ++xx) ++counts[img.pixel(xx, y)];
      }
      // Over the text anything painted counts; under it, whatever differs
      // from the fill that covers most of the place.
      QRgb fill = qRgba(0, 0, 0, 0);
      if (!over) {
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
          if (it.value() > most) most = it.value(), fill = it.key();
        }
      }
      for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (Difference(it.key(), fill) > kChange) crossing += it.value();
      }
    }
    if (crossing > 0) {
      const QString name = PathOf(*x, window);
      Fault(view, w, layout->text,
            x->isAncestorOf(&w) ? u"crossed by a line of "_qs + name
                                : (over ? u"covered by "_qs : u"crossed by "_qs) + name,
            crossing);
    }
  }
}

std::string CaptionCheck::Report() const {
  std::vector<CaptionFault> sorted = faults_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const CaptionFault& a, const CaptionFault& b) { return a.pixels > b.pixels; });
  std::ostringstream out;
  if (sorted.empty()) return "every caption whole and uncrossed";
  const auto line = [&](const CaptionFault& f) {
    out << f.view.toStdString() << ": " << f.control.toStdString() << " \"" << f.text.toStdString() << "\" "
        << f.what.toStdString() << " (" << f.pixels << " px)\n";
  };
  out << sorted.size() << " faults in " << checked_ << " captions; the worst:\n  ";
  line(sorted.front());
  out << "all of them:\n";
  for (const CaptionFault& f : sorted) {
    out << "  ";
    line(f);
  }
  return out.str();
}
