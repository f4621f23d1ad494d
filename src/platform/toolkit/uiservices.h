// The one way the program talks to the user outside its own forms: message
// boxes, the input box, the file and font dialogs, the shell's "open", and
// the showing of modal forms. The running program uses the Qt implementation;
// tests install a recording double that answers from a script, so no test
// ever waits on a real dialog.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QMenu;
class QWidget;

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { OK, Cancel, Yes, No };

struct MsgBoxRequest {
  QString text;      // a CR, alone or before LF, is a line break
  MsgButtons buttons = MsgButtons::OK;
  MsgIcon icon = MsgIcon::None;
  QString title;
  int defaultButton = 1;  // 1 = first button
  QWidget* owner = nullptr;
};

struct InputBoxRequest {
  QString prompt;
  QString title;
  QString defaultText;
  QWidget* owner = nullptr;
};

// A file dialog. `filter` is written as "description|pattern|description|pattern",
// patterns separated by ";" within one entry. The dialog neither requires the
// file nor its folder to exist, and does not ask before overwriting.
struct FileDialogRequest {
  QString title;
  QString filter;
  int filterIndex = 1;  // 1-based
  QString fileName;
  QString initDir;
  QWidget* owner = nullptr;
};

struct FontChoice {
  QString name;
  double size = 9.0;
  bool bold = false;
  bool italic = false;
};

class UiServices {
 public:
  virtual ~UiServices() = default;
  virtual MsgAnswer MessageBox(const MsgBoxRequest& request) = 0;
  // The typed text; the empty text when cancelled.
  virtual QString InputBox(const InputBoxRequest& request) = 0;
  // The chosen path; the empty text when cancelled.
  virtual QString OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual QString SaveFileDialog(const FileDialogRequest& request) = 0;
  // nullopt when cancelled.
  virtual std::optional<FontChoice> FontDialog(const FontChoice& initial, QWidget* owner) = 0;
  // Opens a document with the desktop's program for it; false when that failed.
  virtual bool ShellOpen(const QString& path) = 0;
  // Shows a popup menu at the pointer and returns when it has closed; the
  // chosen item has run by then.
  virtual void PopupMenu(QMenu& menu, QWidget* owner) = 0;
  // Shows a form modally and returns when it has closed; the result is the
  // dialog's result code. `name` is the form's name (its objectName).
  virtual int ShowModal(QDialog& form, QWidget* owner) = 0;
};

// What every modal host does before it shows a form: the form belongs to its
// owner, blocks that window, and follows the rule of Enter, Esc and the close
// box (buttonkeys.h), so that keys act alike however the form is shown.
void PrepareModal(QDialog& form, QWidget* owner);

// The services in use. The Qt implementation unless a test installed another.
UiServices& Ui();
// Installs `services` (nullptr: the Qt implementation again); returns the previous one.
UiServices* SetUi(UiServices* services);

// Short forms that read like the procedures that call them.
MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                 int defaultButton = 1);
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText = {});

// The text as a message box shows it: CR LF and lone CRs become line breaks.
QString DisplayText(const QString& text);

// The "desc|pat|desc|pat" filter as Qt name filters ("desc (pat1 pat2)").
QStringList QtNameFilters(const QString& filter);
