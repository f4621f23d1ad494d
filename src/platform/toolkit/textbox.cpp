#include "textbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QRegularExpression>

#include "drawntext.h"

bool IsControlFocusChange(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  // textEdited comes first, for typing, pasting, dropping and input-method
  // commits alike, while last_ still holds the text before the edit.
  connect(this, &QLineEdit::textEdited, this, &TextBox::FilterEdit);
  connect(this, &QLineEdit::textChanged, this, &TextBox::TextChanged);
  // Qt reports the selection of an edit after the edit itself, so this still
  // tells, while an edit is filtered, what was selected before it.
  connect(this, &QLineEdit::selectionChanged, this, [this] {
    allSelected_ = hasSelectedText() && selectionStart() == 0 && selectedText().size() == text().size();
  });
}

void TextBox::SetText(const QString& t) {
  if (t.size() > MaxDrawnChars) {
    held_ = t;
    setText(DrawnText(t));
  } else {
    held_ = QString();
    setText(t);
  }
  // Two long texts with the same start show the same: the change is still one.
  TextChanged();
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
  last_ = text();
  // A text put in through QLineEdit's own setText replaces a held one.
  if (!held_.isNull() && last_ != DrawnText(held_)) held_ = QString();
  const QString value = Text();
  if (value == reported_) return;
  reported_ = value;
  emit Change();
}

void TextBox::FilterEdit(const QString& edited) {
  const bool replacesHeld = !held_.isNull();
  if (replacesHeld && !allSelected_) {
    // A part of a text shown only in part: refused, the box shows the start again.
    qsizetype at = 0;
    while (at < last_.size() && at < edited.size() && last_[at] == edited[at]) ++at;
    const QString shown = last_;
    setText(shown);
    setCursorPosition(static_cast<int>(at));
    QApplication::beep();
    return;
  }
  // Over the whole selection of a held text, the edit is the new text whole.
  held_ = QString();
  const QString before = replacesHeld ? QString() : last_;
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
  // After a held text the box starts afresh: an undo must not bring back its
  // start alone as if it were the text.
  if (result == edited && !replacesHeld) return;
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
