// A stand-in for the user in tests. It records every message box, input
// box, dialog and modal form the program shows, and answers them from a
// script. A question nobody scripted fails the test and gets the safe answer
// (Cancel, No, nothing chosen), so the program unwinds instead of waiting.
// Message boxes with only an O.K button need no script.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <optional>
#include <vector>

#include "uiservices.h"

class RecordingUi final : public UiServices {
 public:
  enum class Kind { MessageBox, InputBox, OpenFile, SaveFile, Font, ShellOpen, Modal, Popup };

  struct Call {
    Kind kind;
    QString text;   // message or prompt (CR kept), dialog title for files, form name for modals
    QString title;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1;
    QString filter;       // file dialogs
    int filterIndex = 0;  // file dialogs
    QString fileName;     // file dialogs: the name offered
    QString initDir;      // file dialogs
    QStringList items;    // popup menus: the visible items' names, and "enabled"/"disabled"
  };

  // Installs itself as the services in use; the destructor puts the previous
  // ones back and fails the test if scripted answers were left over.
  RecordingUi();
  ~RecordingUi() override;
  RecordingUi(const RecordingUi&) = delete;
  RecordingUi& operator=(const RecordingUi&) = delete;

  // ---- Script (answers are used in the order given) ----
  RecordingUi& Answer(MsgAnswer a);
  RecordingUi& AnswerInput(const QString& text);  // "" = cancel
  RecordingUi& AnswerFile(const QString& path);   // "" = cancel
  RecordingUi& AnswerFont(std::optional<FontChoice> font);
  // Drives the next modal form: the function gets the form while it is
  // shown, acts on its controls and closes it (done/accept/reject/close).
  RecordingUi& DriveModal(std::function<void(QDialog&)> driver);
  // Picks the item with this objectName from the next popup menu ("" picks nothing).
  RecordingUi& AnswerPopup(const QString& itemName);

  // ---- What happened ----
  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsOf(Kind k) const;
  // The texts of all message boxes, in order.
  std::vector<QString> Messages() const;
  void ClearCalls() { calls_.clear(); }
  bool ScriptConsumed() const { return script_.empty(); }

  // UiServices
  MsgAnswer MessageBox(const MsgBoxRequest& request) override;
  QString InputBox(const InputBoxRequest& request) override;
  QString OpenFileDialog(const FileDialogRequest& request) override;
  QString SaveFileDialog(const FileDialogRequest& request) override;
  std::optional<FontChoice> FontDialog(const FontChoice& initial, QWidget* owner) override;
  bool ShellOpen(const QString& path) override;
  int ShowModal(QDialog& form, QWidget* owner) override;
  void PopupMenu(QMenu& menu, QWidget* owner) override;

 private:
  struct Step {
    Kind kind;
    MsgAnswer answer = MsgAnswer::OK;
    QString text;
    std::optional<FontChoice> font;
    std::function<void(QDialog&)> driver;
  };
  std::optional<Step> Next(Kind kind, const Call& call);
  QString FileDialog(Kind kind, const FileDialogRequest& r);

  UiServices* previous_;
  std::deque<Step> script_;
  std::vector<Call> calls_;
};

// Pastes `text` into `box` as the user does: the text goes on the clipboard,
// then Ctrl+V.
void PasteWithKeys(QWidget* box, const QString& text);

// Readable text for failure messages: CR, LF and the ideographic space spelled out.
std::string Visible(const QString& text);

// How GoogleTest prints a QString in its failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << Visible(s) << '"'; }
