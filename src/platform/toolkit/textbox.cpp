#include "textbox.h"

#include <QFocusEvent>
#include <QPointer>
#include <QRegularExpression>

bool IsControlFocusChange(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  // textEdited comes first, for typing, pasting, dropping and input-method
  // commits alike, while last_ still holds the text before the edit.
  connect(this, &QLineEdit::textEdited, this, &TextBox::FilterEdit);
  connect(this, &QLineEdit::textChanged, this, &TextBox::TextChanged);
}

void TextBox::SetImeMode(ImeMode mode) {
  imeMode_ = mode;
  setAttribute(Qt::WA_InputMethodEnabled, mode != ImeMode::Disabled);
  Qt::InputMethodHints hints = inputMethodHints() & ~(Qt::ImhLatinOnly | Qt::ImhPreferLatin);
  if (mode == ImeMode::Disabled) hints |= Qt::ImhLatinOnly;
  setInputMethodHints(hints);
}

void TextBox::TextChanged() {
  // A filtered edit reports the unfiltered text once more after the
  // filtered one; the box's own text is what counts.
  if (text() == last_) return;
  last_ = text();
  emit Change();
}

void TextBox::FilterEdit(const QString& edited) {
  const QString& before = last_;
  // The inserted part: what lies between the parts the edit kept.
  qsizetype prefix = 0;
  const qsizetype shorter = std::min(before.size(), edited.size());
  while (prefix < shorter && before[prefix] == edited[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < shorter - prefix &&
         before[before.size() - 1 - suffix] == edited[edited.size() - 1 - suffix]) {
    ++suffix;
  }
  QString inserted = edited.mid(prefix, edited.size() - prefix - suffix);

  const qsizetype lineEnd = inserted.indexOf(QRegularExpression(u"[\r\n]"_qs));
  if (lineEnd >= 0) inserted.truncate(lineEnd);
  if (!refused_.isEmpty()) {
    inserted.removeIf([this](QChar c) { return refused_.contains(c); });
  }
  const qsizetype kept = prefix + suffix;
  if (limit_ > 0 && kept + inserted.size() > limit_ && edited.size() > before.size()) {
    inserted.truncate(std::max<qsizetype>(0, limit_ - kept));
  }
  const QString result = edited.left(prefix) + inserted + edited.right(suffix);
  if (result == edited) return;
  setText(result);
  setCursorPosition(static_cast<int>(prefix + inserted.size()));
}

namespace {
// The box that had the focus when its window lost the activation or a popup
// opened: the focus that comes back to it then is no move. Only one window
// is active at a time, so one box at most is away.
QPointer<TextBox> g_awayBox;
}  // namespace

void TextBox::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  const bool returning = !IsControlFocusChange(e->reason()) && g_awayBox == this;
  if (g_awayBox == this) g_awayBox.clear();
  // A focus that arrives with the window's activation but was not this box's
  // before is a move made while the window was away: a box chosen by code
  // behind a message box, or the box a window opens with.
  if (!returning) emit GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (IsControlFocusChange(e->reason())) {
    if (g_awayBox == this) g_awayBox.clear();
    emit LostFocus();
  } else {
    g_awayBox = this;
  }
}
