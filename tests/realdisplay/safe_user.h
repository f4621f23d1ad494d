// The user of the real-display tests for everything but what a test looks
// at: message boxes are answered safely (OK, No or Cancel), the input box and
// the file and font dialogs are cancelled and the shell opens nothing, each
// recorded. Either the forms or the popup menus are shown for real, by the
// program's own services, so that keys reach them as the keyboard sends
// them; the other kind is only recorded.
#pragma once

#include <QStringList>

#include "uiservices.h"

class SafeUser final : public UiServices {
 public:
  enum class ShowForReal { Forms, PopupMenus };

  explicit SafeUser(ShowForReal real);
  ~SafeUser() override;
  SafeUser(const SafeUser&) = delete;
  SafeUser& operator=(const SafeUser&) = delete;

  MsgAnswer MessageBox(const MsgBoxRequest& r) override;
  QString InputBox(const InputBoxRequest& r) override;
  QString OpenFileDialog(const FileDialogRequest& r) override;
  QString SaveFileDialog(const FileDialogRequest& r) override;
  std::optional<FontChoice> FontDialog(const FontChoice& initial, QWidget* owner) override;
  bool ShellOpen(const QString& path) override;
  void PopupMenu(QMenu& menu, QWidget* owner) override;
  int ShowModal(QDialog& form, QWidget* owner) override;

  void Clear();
  // Everything recorded: the messages as "message: " and their text, then
  // the popups, the forms and the rest.
  QStringList Recorded() const;

  QStringList messages;  // the texts of the message boxes
  QStringList popups;    // the names of the popup menus recorded
  QStringList forms;     // the names of the forms recorded
  QStringList others;    // "input box: ", "open dialog: ", "save dialog: " with the title, "font dialog",
                         // "shell open: " with the path

 private:
  ShowForReal real_;
  UiServices* previous_;
  UiServices* qt_;
};
