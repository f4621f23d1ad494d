// A single-line text box as the forms use it.
//
// - The length limit cuts what the user types or pastes, never text set by
//   code: a longer text loaded into the box stays whole. What goes in is cut
//   to the room the limit leaves beside the rest of the text; a selection it
//   replaces goes even when none of it fits, as in the other toolkit.
// - It never holds a line break: pasted or dropped text is cut at its first
//   CR or LF, as a one-line box of the other toolkit does.
// - Characters the box refuses (SetRefusedCharacters) are dropped from what
//   the user types or pastes.
// - These three rules act on the text as it goes in, at the cursor or over
//   the selection, whether it is typed, pasted (keys, the box's menu, the
//   middle button), dropped or committed by an input method. Undo and redo
//   bring back what was there, uncut. Text put in by code through
//   QLineEdit's own insert() is the code's own and is not cut.
// - GotFocus and LostFocus follow the focus moving between the controls of
//   the window; a message box or another window taking the activation, or a
//   popup menu opening, raises neither, nor does the focus coming back to the
//   box when the window returns. The focus put into a box while the window
//   was away (by code, after a message box) raises GotFocus when the window
//   returns, as does the focus a window opens with.
// - Change is raised once for every change of the text, typed or set.
// - A text set by code that is longer than a box can lay out (MaxDrawnChars)
//   is held whole: the box shows its start, and Text() gives the whole text
//   back unchanged. The user can select and copy the start, or replace the
//   whole text by typing, pasting or deleting over the whole selection (as
//   the editor's boxes select on entry); an edit of a part of it is refused,
//   since the part the box does not show could not be put back around it.
#pragma once

#include <QClipboard>
#include <QLineEdit>

// What the box asks of the input method when it gets the focus. Only
// "disabled" can be asked of a Linux input method through Qt; the Japanese
// input modes are kept as a wish that an input method may honour through the
// hints, and the user switches the mode otherwise.
enum class ImeMode { NoControl, Disabled, Hiragana, KatakanaHalf };

class TextBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit TextBox(QWidget* parent = nullptr);

  QString Text() const { return held_.isNull() ? text() : held_; }
  void SetText(const QString& t);
  // Whether the box holds a text longer than it shows.
  bool HoldsLongText() const { return !held_.isNull(); }

  // 0: no limit.
  int TypingLimit() const { return limit_; }
  void SetTypingLimit(int chars) { limit_ = chars; }
  void SetRefusedCharacters(const QString& chars) { refused_ = chars; }

  ImeMode Mode() const { return imeMode_; }
  void SetImeMode(ImeMode mode);

  // Selection start and length in characters, as the handlers set them.
  void SetSelection(int start, int length) { setSelection(start, length); }

 signals:
  void GotFocus();
  void LostFocus();
  void Change();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // The ways text goes in: each applies the box's rules to what it puts in.
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  // `in` as it may go in where it replaces `replaced` characters of the box.
  QString Fitted(QString in, qsizetype replaced) const;
  void Paste(QClipboard::Mode mode);
  void CloseUndoStep();
  void Edited();
  void StartAfresh();
  void TextChanged();

  int limit_ = 0;
  QString refused_;
  QString reported_;  // the text the last Change reported
  QString held_;      // the whole of a text too long to show; null otherwise
  // The selection and the cursor as they were before the current edit: Qt
  // reports both after the edit's own textEdited.
  bool allSelected_ = false;
  int cursorBefore_ = 0;
  bool composing_ = false;  // the input-method event being applied leaves a composition
  bool afreshAfterComposing_ = false;  // a held text was replaced while an input method composed
  ImeMode imeMode_ = ImeMode::NoControl;
};

// Whether a focus change with this reason is one the forms' focus events
// report (a move between controls), not an activation or a popup.
bool IsControlFocusChange(Qt::FocusReason reason);
