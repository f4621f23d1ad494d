/*
 * Answers the program's questions to the user from a queue of scripted steps while a test runs.
 * Constructing the object installs it through SetUi; from then on a request is first added to
 * calls_, then Next takes the front step of script_ if its kind fits. Notices with a lone OK
 * button and ShellOpen go on without a step. The destructor puts the previous services back and
 * reports leftover steps, so nested recorders must be destroyed in reverse order of creation.
 */
#include "recording_ui.h"

#include <QClipboard>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const char* KindName(RecordingUi::Kind k) {
  switch (k) {
    case RecordingUi::Kind::MessageBox: return "message box";
    case RecordingUi::Kind::InputBox: return "input box";
    case RecordingUi::Kind::OpenFile: return "open dialog";
    case RecordingUi::Kind::SaveFile: return "save dialog";
    case RecordingUi::Kind::Font: return "font dialog";
    case RecordingUi::Kind::ShellOpen: return "shell open";
    case RecordingUi::Kind::Modal: return "modal form";
    case RecordingUi::Kind::Popup: return "popup menu";
  }
  return "?";
}
}  // namespace

// Overwrites the clipboard and does not restore it. The key is sent to the box itself, so a
// TextBox handles it in its own keyPressEvent.
void PasteWithKeys(QWidget* box, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

std::string Visible(const QString& text) {
  QString t;
  for (QChar c : text) {
    if (c == u'\r') t += u"\\r"_qs;
    else if (c == u'\n') t += u"\\n"_qs;
    else if (c == u'\u3000') t += u"[U+3000]"_qs;
    else t += c;
  }
  return t.toStdString();
}

// SetUi only stores the pointer, which is why it can be given before script_ and calls_ are
// constructed. previous_ is null when the Qt services were in use.
RecordingUi::RecordingUi() : previous_(SetUi(this)) {}

RecordingUi::~RecordingUi() {
  SetUi(previous_);
  if (!script_.empty()) {
    ADD_FAILURE() << script_.size() << " scripted answer(s) were never asked for; the first was for a "
                  << KindName(script_.front().kind);
  }
}

RecordingUi& RecordingUi::Answer(MsgAnswer a) {
  script_.push_back({Kind::MessageBox, a, {}, std::nullopt, {}});
  return *this;
}

RecordingUi& RecordingUi::AnswerInput(const QString& text) {
  script_.push_back({Kind::InputBox, MsgAnswer::OK, text, std::nullopt, {}});
  return *this;
}

RecordingUi& RecordingUi::AnswerFile(const QString& path) {
  // One answer serves either file dialog.
  script_.push_back({Kind::OpenFile, MsgAnswer::OK, path, std::nullopt, {}});
  return *this;
}

RecordingUi& RecordingUi::AnswerFont(std::optional<FontChoice> font) {
  // No value scripts a cancelled dialog. FontDialog returns nullopt for a missing step too, but
  // only that one fails the test.
  script_.push_back({Kind::Font, MsgAnswer::OK, {}, std::move(font), {}});
  return *this;
}

RecordingUi& RecordingUi::AnswerPopup(const QString& itemName) {
  script_.push_back({Kind::Popup, MsgAnswer::OK, itemName, std::nullopt, {}});
  return *this;
}

void RecordingUi::PopupMenu(QMenu& menu, QWidget*) {
  Call c{Kind::Popup, menu.objectName(), menu.title(), MsgButtons::OK, MsgIcon::None, 1, {}, 0, {}, {}, {}};
  for (QAction* a : menu.actions()) {
    if (!a->isVisible() || a->isSeparator()) continue;
    // A disabled action named copy is recorded as copy:disabled. A submenu is listed by its own
    // action and not entered.
    c.items << a->objectName() + (a->isEnabled() ? u":enabled"_qs : u":disabled"_qs);
  }
  calls_.push_back(c);
  const auto s = Next(Kind::Popup, c);
  if (!s || s->text.isEmpty()) return;
  for (QAction* a : menu.actions()) {
    if (a->objectName() == s->text) {
      if (!a->isEnabled() || !a->isVisible()) {
        ADD_FAILURE() << "the popup item " << s->text.toStdString() << " cannot be chosen";
        return;
      }
      // Slots connected directly run inside trigger(). Questions they ask find their own answers
      // in front, since this step has already left the queue.
      a->trigger();
      return;
    }
  }
  ADD_FAILURE() << "the popup menu has no item " << s->text.toStdString();
}

RecordingUi& RecordingUi::DriveModal(std::function<void(QDialog&)> driver) {
  script_.push_back({Kind::Modal, MsgAnswer::OK, {}, std::nullopt, std::move(driver)});
  return *this;
}

std::vector<RecordingUi::Call> RecordingUi::CallsOf(Kind k) const {
  std::vector<Call> out;
  for (const Call& c : calls_) {
    if (c.kind == k) out.push_back(c);
  }
  return out;
}

std::vector<QString> RecordingUi::Messages() const {
  std::vector<QString> out;
  for (const Call& c : calls_) {
    if (c.kind == Kind::MessageBox) out.push_back(c.text);
  }
  return out;
}

std::optional<RecordingUi::Step> RecordingUi::Next(Kind kind, const Call& call) {
  // AnswerFile queues OpenFile steps, so a save request looks for that kind; the failure text
  // below still says save dialog.
  const Kind want = kind == Kind::SaveFile ? Kind::OpenFile : kind;
  if (script_.empty() || script_.front().kind != want) {
    ADD_FAILURE() << "unexpected " << KindName(kind) << ": \"" << Visible(call.text) << "\" titled \""
                  << Visible(call.title) << "\""
                  << (script_.empty() ? std::string(" (no answer scripted)")
                                      : std::string(" (the script expected a ") + KindName(script_.front().kind) + ")");
    // The step in front stays queued: an unexpected input box does not use up the font answer
    // waiting for the font dialog after it.
    return std::nullopt;
  }
  Step s = std::move(script_.front());
  script_.pop_front();
  return s;
}

MsgAnswer RecordingUi::MessageBox(const MsgBoxRequest& r) {
  Call c{Kind::MessageBox, r.text, r.title, r.buttons, r.icon, r.defaultButton, {}, 0, {}, {}, {}};
  calls_.push_back(c);
  if (r.buttons == MsgButtons::OK) {
    // A notice needs no answer, but a scripted OK for it is taken.
    if (!script_.empty() && script_.front().kind == Kind::MessageBox && script_.front().answer == MsgAnswer::OK) {
      // A Yes in front, queued for a later question, is left there. An OK in front is used up
      // here, so a script with a later OK/Cancel box needs an OK for each.
      script_.pop_front();
    }
    return MsgAnswer::OK;
  }
  const auto s = Next(Kind::MessageBox, c);
  if (!s) return r.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
  const MsgAnswer a = s->answer;
  // YesNoCancel takes any answer but OK. A Yes scripted for an OK/Cancel box fits no line: the
  // test fails, the step is used up and Cancel is returned.
  const bool fits = (r.buttons == MsgButtons::OKCancel && (a == MsgAnswer::OK || a == MsgAnswer::Cancel)) ||
                    (r.buttons == MsgButtons::YesNo && (a == MsgAnswer::Yes || a == MsgAnswer::No)) ||
                    (r.buttons == MsgButtons::YesNoCancel && a != MsgAnswer::OK);
  if (!fits) {
    ADD_FAILURE() << "the scripted answer is not one of the buttons of \"" << Visible(r.text) << "\"";
    return r.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
  }
  return a;
}

QString RecordingUi::InputBox(const InputBoxRequest& r) {
  Call c{Kind::InputBox, r.prompt, r.title, MsgButtons::OKCancel, MsgIcon::None, 1, {}, 0, r.defaultText, {}, {}};
  calls_.push_back(c);
  const auto s = Next(Kind::InputBox, c);
  return s ? s->text : QString();
}

QString RecordingUi::FileDialog(Kind kind, const FileDialogRequest& r) {
  // The title fills text as well, because Next quotes text as the subject of its failure message.
  Call c{kind, r.title, r.title, MsgButtons::OK, MsgIcon::None, 1, r.filter, r.filterIndex, r.fileName, r.initDir, {}};
  calls_.push_back(c);
  const auto s = Next(kind, c);
  return s ? s->text : QString();
}

QString RecordingUi::OpenFileDialog(const FileDialogRequest& r) { return FileDialog(Kind::OpenFile, r); }
QString RecordingUi::SaveFileDialog(const FileDialogRequest& r) { return FileDialog(Kind::SaveFile, r); }

std::optional<FontChoice> RecordingUi::FontDialog(const FontChoice& initial, QWidget*) {
  Call c{Kind::Font, initial.name, {}, MsgButtons::OK, MsgIcon::None, 1, {}, 0, {}, {}, {}};
  calls_.push_back(c);
  const auto s = Next(Kind::Font, c);
  return s ? s->font : std::nullopt;
}

bool RecordingUi::ShellOpen(const QString& path) {
  // Reports success without a script, so the caller goes on as if the path had opened; a test
  // finds the path through CallsOf.
  calls_.push_back({Kind::ShellOpen, path, {}, MsgButtons::OK, MsgIcon::None, 1, {}, 0, {}, {}, {}});
  return true;
}

int RecordingUi::ShowModal(QDialog& form, QWidget* owner) {
  Call c{Kind::Modal, form.objectName(), form.windowTitle(), MsgButtons::OK, MsgIcon::None, 1, {}, 0, {}, {}, {}};
  calls_.push_back(c);
  // Taken before the form is shown, so that questions raised by showing or driving it meet the
  // steps queued after this one.
  const auto s = Next(Kind::Modal, c);
  // Shown as exec() shows it, without waiting: modal, with the same rule for
  // Enter, Esc and the close box, so that keys sent by the driver act as the
  // user's keys do.
  PrepareModal(form, owner);
  form.setAttribute(Qt::WA_ShowModal, true);
  // 0 is QDialog::Rejected. Without the reset, a form shown a second time would start with the
  // result of the first.
  form.setResult(0);
  form.show();
  if (s && s->driver) s->driver(form);
  // Closing a dialog hides it, so a visible form was not closed. With no step there is no driver,
  // and this failure follows the one from Next.
  if (form.isVisible()) {
    ADD_FAILURE() << "the modal form " << form.objectName().toStdString() << " was left open";
    form.done(QDialog::Rejected);
  }
  form.setAttribute(Qt::WA_ShowModal, false);
  // Read after the driver has returned: a driver has to close the form, not delete it.
  return form.result();
}
