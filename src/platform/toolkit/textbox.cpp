#include "textbox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <algorithm>

#include "drawntext.h"

bool IsControlFocusChange(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

namespace {

// Whether QLineEdit puts the key's text into the box. It takes text that
// starts with a printable, private-use or formatting character, or with a
// whole surrogate pair; with Ctrl (alone or with Shift) only a formatting
// character, since AltGr, which some keyboards need for printable
// characters, comes as Ctrl with Alt. Any other key is handed on unchanged.
bool IsTyping(const QKeyEvent& e) {
  const QString t = e.text();
  if (t.isEmpty()) return false;
  const QChar first = t.front();
  if (first.category() == QChar::Other_Format) return true;
  const Qt::KeyboardModifiers m = e.modifiers();
  if (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
  return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
         (first.isHighSurrogate() && t.size() > 1 && t.at(1).isLowSurrogate());
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  // textEdited comes before textChanged, for every edit the user makes.
  connect(this, &QLineEdit::textEdited, this, &TextBox::Edited);
  connect(this, &QLineEdit::textChanged, this, &TextBox::TextChanged);
  // Qt reports the selection and the cursor of an edit after the edit's own
  // textEdited, so these still tell, while an edit is checked, where it was
  // made.
  connect(this, &QLineEdit::selectionChanged, this, [this] {
    allSelected_ = hasSelectedText() && selectionStart() == 0 && selectedText().size() == text().size();
  });
  connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int now) { cursorBefore_ = now; });
}

void TextBox::SetText(const QString& t) {
  afreshAfterComposing_ = false;  // the text set now is a fresh start of its own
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
  // An edit refused over a held text reports the refused text once more
  // after the box shows the held one again: the box's own text is what
  // counts.
  const QString shown = text();
  // A text put in through QLineEdit's own setText replaces a held one.
  if (!held_.isNull() && shown != DrawnText(held_)) held_ = QString();
  const QString value = Text();
  if (value == reported_) return;
  reported_ = value;
  emit Change();
}

QString TextBox::Fitted(QString in, qsizetype replaced) const {
  const auto lineEnd = std::find_if(in.cbegin(), in.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
  in.truncate(lineEnd - in.cbegin());
  if (!refused_.isEmpty()) {
    in.removeIf([this](QChar c) { return refused_.contains(c); });
  }
  if (limit_ > 0) {
    const qsizetype room = std::max<qsizetype>(0, limit_ - (text().size() - replaced));
    // Never half of a surrogate pair.
    if (in.size() > room) in = DrawnText(in, room);
  }
  return in;
}

// Ends the undo step that typing before it has been building, so that an
// undo takes back a paste alone, as after Qt's own paste. The line edit ends
// a step whenever its cursor moves, and a replaced selection ends one itself.
void TextBox::CloseUndoStep() {
  if (hasSelectedText()) return;
  const int at = cursorPosition();
  const int away = at > 0 ? 0 : static_cast<int>(text().size());
  if (away == at) return;
  setCursorPosition(away);
  setCursorPosition(at);
}

void TextBox::Paste(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString clip = QGuiApplication::clipboard()->text(mode);
  if (clip.isEmpty() && !hasSelectedText()) return;
  CloseUndoStep();
  insert(Fitted(clip, selectedText().size()));
  CloseUndoStep();
}

void TextBox::keyPressEvent(QKeyEvent* e) {
  if (!isReadOnly() && e->matches(QKeySequence::Paste)) {
    // Ctrl+Shift+Insert pastes the X11 selection, as in Qt's line edit.
    const bool selection =
        e->key() == Qt::Key_Insert && e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
    e->accept();
    return;
  }
  if (!isReadOnly() && IsTyping(*e)) {
    const QString typed = e->text();
    const QString kept = Fitted(typed, selectedText().size());
    if (kept != typed) {
      // A key none of whose text may go in does nothing at all, as a key
      // the other toolkit's handler cancels.
      if (!kept.isEmpty()) {
        QKeyEvent fitted(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                         e->nativeModifiers(), kept, e->isAutoRepeat(), e->count(), e->device());
        QLineEdit::keyPressEvent(&fitted);
      }
      e->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
}

void TextBox::inputMethodEvent(QInputMethodEvent* e) {
  const QScopedValueRollback<bool> composing(composing_, !e->preeditString().isEmpty());
  const QString commit = e->commitString();
  QString kept = commit;
  if (!commit.isEmpty() && !isReadOnly()) {
    // The line edit takes out the selection first, then the input method's
    // range around the cursor when that lies within the text; the commit
    // goes in there.
    const qsizetype selected = selectedText().size();
    const qsizetype rest = text().size() - selected;
    const qsizetype at = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype from = std::max<qsizetype>(0, at + e->replacementStart());
    const qsizetype range = from + e->replacementLength() <= rest ? std::max(0, e->replacementLength()) : 0;
    kept = Fitted(commit, selected + range);
  }
  if (kept == commit) {
    QLineEdit::inputMethodEvent(e);
  } else {
    QInputMethodEvent fitted(e->preeditString(), e->attributes());
    fitted.setCommitString(kept, e->replacementStart(), e->replacementLength());
    QLineEdit::inputMethodEvent(&fitted);
    e->setAccepted(fitted.isAccepted());
  }
  if (afreshAfterComposing_ && e->preeditString().isEmpty()) {
    afreshAfterComposing_ = false;
    StartAfresh();
  }
}

void TextBox::dropEvent(QDropEvent* e) {
  const QString dropped = e->mimeData()->text();
  if (isReadOnly() || dropped.isNull()) {
    QLineEdit::dropEvent(e);
    return;
  }
  // The line edit puts a drop in at the drop point, over no selection.
  const QString kept = Fitted(dropped, 0);
  if (kept == dropped) {
    QLineEdit::dropEvent(e);
    return;
  }
  if (kept.isEmpty()) {
    // Nothing of it may go in: refused, and a source that moves its text
    // keeps it.
    e->ignore();
    return;
  }
  QMimeData data;
  data.setText(kept);
  QDropEvent fitted(e->position(), e->possibleActions(), &data, e->buttons(), e->modifiers(), e->type());
  fitted.setDropAction(e->dropAction());
  QLineEdit::dropEvent(&fitted);
  e->setDropAction(fitted.dropAction());
  e->setAccepted(fitted.isAccepted());
}

void TextBox::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::MiddleButton || isReadOnly() || !QGuiApplication::clipboard()->supportsSelection()) {
    QLineEdit::mouseReleaseEvent(e);
    return;
  }
  // The middle button pastes the X11 selection where it was pressed. The
  // line edit gets the release without its button, so that it does the rest
  // of its work but not its own paste.
  QMouseEvent rest(e->type(), e->position(), e->scenePosition(), e->globalPosition(), Qt::NoButton, e->buttons(),
                   e->modifiers(), e->pointingDevice());
  QLineEdit::mouseReleaseEvent(&rest);
  deselect();
  Paste(QClipboard::Selection);
}

void TextBox::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = createStandardContextMenu();
  if (menu == nullptr) return;
  // The menu's Paste calls QLineEdit::paste, which the box cannot see into:
  // it pastes through the box instead.
  for (QAction* a : menu->actions()) {
    if (disconnect(a, SIGNAL(triggered()), this, SLOT(paste())) ||
        disconnect(a, &QAction::triggered, this, &QLineEdit::paste)) {
      connect(a, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(e->globalPos());
}

void TextBox::Edited() {
  // Everything else was fitted as it went in.
  if (held_.isNull()) return;
  if (!allSelected_) {
    // A part of a text shown only in part: refused, the box shows the start again.
    const QString shown = DrawnText(held_);
    const int at = std::min(cursorBefore_, static_cast<int>(shown.size()));
    setText(shown);
    setCursorPosition(at);
    QApplication::beep();
    return;
  }
  // Over the whole selection of a held text, the edit is the new text whole.
  held_ = QString();
  if (composing_) {
    // Starting afresh resets the input method, which would lose what it is
    // composing: that waits until the composition ends.
    afreshAfterComposing_ = true;
    return;
  }
  StartAfresh();
}

// After a held text the box starts afresh: an undo must not bring back its
// start alone as if it were the text.
void TextBox::StartAfresh() {
  const int at = cursorPosition();
  setText(text());
  setCursorPosition(at);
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
