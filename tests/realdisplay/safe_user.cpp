/*
 * Installs itself through SetUi for the life of the object and puts the earlier services back at
 * the end, so nested objects must be destroyed in reverse order. Calls append to the public lists,
 * except the kind chosen by real_, which goes to qt_ unrecorded.
 */
#include "safe_user.h"

#include <QDialog>
#include <QMenu>

// SetUi(nullptr) must run before Ui(), so that qt_ is not the replaced services; the member order
// in the class ensures this.
SafeUser::SafeUser(ShowForReal real) : real_(real), previous_(SetUi(nullptr)), qt_(&Ui()) { SetUi(this); }

SafeUser::~SafeUser() { SetUi(previous_); }

MsgAnswer SafeUser::MessageBox(const MsgBoxRequest& r) {
  messages << r.text;
  if (r.buttons == MsgButtons::OK) return MsgAnswer::OK;
  return r.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
}

QString SafeUser::InputBox(const InputBoxRequest& r) {
  others << u"input box: "_qs + r.title;
  return {};
}

QString SafeUser::OpenFileDialog(const FileDialogRequest& r) {
  others << u"open dialog: "_qs + r.title;
  return {};
}

QString SafeUser::SaveFileDialog(const FileDialogRequest& r) {
  others << u"save dialog: "_qs + r.title;
  return {};
}

std::optional<FontChoice> SafeUser::FontDialog(const FontChoice&, QWidget*) {
  others << u"font dialog"_qs;
  return std::nullopt;
}

bool SafeUser::ShellOpen(const QString& path) {
  others << u"shell open: "_qs + path;
  return true;
}

void SafeUser::PopupMenu(QMenu& menu, QWidget* owner) {
  if (real_ == ShowForReal::PopupMenus) {
    qt_->PopupMenu(menu, owner);
  } else {
    popups << menu.objectName();
  }
}

int SafeUser::ShowModal(QDialog& form, QWidget* owner) {
  if (real_ == ShowForReal::Forms) return qt_->ShowModal(form, owner);
  forms << form.objectName();
  // 0 is QDialog::Rejected, so the caller sees a cancelled form.
  return 0;
}

void SafeUser::Clear() {
  messages.clear();
  popups.clear();
  forms.clear();
  others.clear();
}

// Grouped by list, so the order of calls across kinds is lost.
QStringList SafeUser::Recorded() const {
  QStringList all;
  for (const QString& m : messages) all << u"message: "_qs + m;
  return all + popups + forms + others;
}
