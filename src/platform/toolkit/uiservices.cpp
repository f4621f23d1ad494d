/*
 * Puts questions to the user through an exchangeable set of services. MsgBox and InputBox fill in
 * a request with the active window as owner and pass it to Ui(), which returns the object last
 * given to SetUi or, while that is null, a Qt implementation. That one shows real dialogs, waits
 * for the user and turns the outcome into the toolkit's own types; its entry points go through
 * RefuseUnderTests first. The installed object is not owned here and must live until it is
 * replaced.
 */
#include "uiservices.h"

#include "buttonkeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QCursor>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "drawntext.h"

namespace {

// Under the test runner a real modal dialog would wait for ever on the
// offscreen display; stop at once and say what was asked instead.
void RefuseUnderTests(const char* what, const QString& text) {
  if (qEnvironmentVariable("PELORIN_TEST") == u"1") {
    std::fprintf(stderr, "a real %s was about to open during a test: %s\n", what, qPrintable(text));
    std::fflush(stderr);
    std::abort();
  }
}

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

class QtUiServices final : public UiServices {
 public:
  MsgAnswer MessageBox(const MsgBoxRequest& r) override {
    RefuseUnderTests("message box", r.text);
    // A message may quote a value of any length; the box draws its lines cut short.
    QMessageBox box(ToQtIcon(r.icon), DrawnMessage(r.title), DisplayText(DrawnMessage(r.text)), QMessageBox::NoButton,
                    r.owner);
    // Left to itself, Qt guesses the format and could show a message that quotes HTML tags as
    // markup.
    box.setTextFormat(Qt::PlainText);
    QList<QMessageBox::StandardButton> buttons;
    switch (r.buttons) {
      case MsgButtons::OK: buttons = {QMessageBox::Ok}; break;
      case MsgButtons::OKCancel: buttons = {QMessageBox::Ok, QMessageBox::Cancel}; break;
      case MsgButtons::YesNo: buttons = {QMessageBox::Yes, QMessageBox::No}; break;
      case MsgButtons::YesNoCancel: buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
    }
    for (auto b : buttons) box.addButton(b);
    // defaultButton counts from 1. With Yes and No, 0 becomes 1 (Yes) and 3 becomes 2 (No), so the
    // index below stays within the list.
    const int def = std::clamp(r.defaultButton, 1, static_cast<int>(buttons.size()));
    box.setDefaultButton(buttons[def - 1]);
    // Esc and the close box count as a click on this button, so clickedButton() below also gives
    // an answer when the box is dismissed.
    if (r.buttons == MsgButtons::OK) box.setEscapeButton(QMessageBox::Ok);
    else if (r.buttons == MsgButtons::YesNo) box.setEscapeButton(QMessageBox::No);
    else box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
      case QMessageBox::Yes: return MsgAnswer::Yes;
      case QMessageBox::No: return MsgAnswer::No;
      case QMessageBox::Ok: return MsgAnswer::OK;
      default: return r.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
    }
  }

  QString InputBox(const InputBoxRequest& r) override {
    RefuseUnderTests("input box", r.prompt);
    QInputDialog dlg(r.owner);
    dlg.setWindowTitle(r.title);
    dlg.setLabelText(DisplayText(DrawnMessage(r.prompt)));
    dlg.setTextValue(r.defaultText);
    dlg.setInputMode(QInputDialog::TextInput);
    // Cancel gives an empty text, so a caller testing isEmpty() cannot tell it from OK on an empty
    // box.
    if (dlg.exec() != QDialog::Accepted) return {};
    return dlg.textValue();
  }

  QString OpenFileDialog(const FileDialogRequest& r) override { return FileDialog(r, QFileDialog::AcceptOpen); }
  QString SaveFileDialog(const FileDialogRequest& r) override { return FileDialog(r, QFileDialog::AcceptSave); }

  std::optional<FontChoice> FontDialog(const FontChoice& initial, QWidget* owner) override {
    RefuseUnderTests("font dialog", initial.name);
    QFont f(initial.name);
    // Qt does not accept a point size of zero or less; 9 points take its place.
    f.setPointSizeF(initial.size > 0 ? initial.size : 9.0);
    f.setBold(initial.bold);
    f.setItalic(initial.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, f, owner);
    if (!ok) return std::nullopt;
    return FontChoice{chosen.family(), chosen.pointSizeF(), chosen.bold(), chosen.italic()};
  }

  bool ShellOpen(const QString& path) override {
    if (qEnvironmentVariable("PELORIN_TEST") == u"1") RefuseUnderTests("shell open", path);
    // fromLocalFile keeps characters such as # in the path from being read as URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  }

  void PopupMenu(QMenu& menu, QWidget*) override {
    RefuseUnderTests("popup menu", menu.objectName());
    // Waits until the menu closes. A chosen action reports through its own triggered signal, so
    // the returned action is not needed.
    menu.exec(QCursor::pos());
  }

  int ShowModal(QDialog& form, QWidget* owner) override {
    RefuseUnderTests("modal form", form.objectName());
    PrepareModal(form, owner);
    return form.exec();
  }

 private:
  QString FileDialog(const FileDialogRequest& r, QFileDialog::AcceptMode mode) {
    RefuseUnderTests("file dialog", r.title);
    QFileDialog dlg(r.owner, r.title, r.initDir);
    // Qt's own dialog: it takes a name in a folder that does not exist yet,
    // and never asks before overwriting, which the callers do themselves.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Used for opening too, so the path returned may name a file that does not exist.
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setAcceptMode(mode);
    const QStringList filters = QtNameFilters(r.filter);
    if (!filters.isEmpty()) {
      dlg.setNameFilters(filters);
      // filterIndex counts from 1: of three filters, 2 selects filters[1], 0 the first and 9 the
      // last.
      const int idx = std::clamp(r.filterIndex, 1, static_cast<int>(filters.size())) - 1;
      dlg.selectNameFilter(filters[idx]);
    }
    if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
    if (dlg.exec() != QDialog::Accepted) return {};
    const QStringList files = dlg.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
  }
};

QtUiServices& QtServices() {
  static QtUiServices s;
  return s;
}

// Null stands for the Qt services, which are built the first time Ui() needs them.
UiServices* g_current = nullptr;

}  // namespace

void PrepareModal(QDialog& form, QWidget* owner) {
  // setParent with the parent alone would clear the window flags and embed the form in its owner.
  // Reparenting also hides the form, so this has to come before it is shown. With no owner the
  // present parent stays.
  if (owner && form.parentWidget() != owner) form.setParent(owner, form.windowFlags() | Qt::Dialog);
  // Blocks the owner's window and its parents, not the program's other windows. Qt applies a
  // change of modality only when the window is next shown.
  form.setWindowModality(Qt::WindowModal);
  ApplyFormKeys(form);
}

UiServices& Ui() { return g_current ? *g_current : QtServices(); }

// The returned pointer, null included, can be passed back to SetUi to restore what was in use.
UiServices* SetUi(UiServices* services) {
  UiServices* prev = g_current;
  g_current = services;
  return prev;
}

MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                 int defaultButton) {
  MsgBoxRequest r;
  r.text = text;
  r.buttons = buttons;
  r.icon = icon;
  r.title = title;
  r.defaultButton = defaultButton;
  r.owner = QApplication::activeWindow();
  return Ui().MessageBox(r);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  return Ui().InputBox({prompt, title, defaultText, QApplication::activeWindow()});
}

QString DisplayText(const QString& text) {
  QString t = text;
  // Pairs go first: replacing the CRs first would make two line breaks of one CR LF.
  t.replace(u"\r\n"_qs, u"\n"_qs);
  t.replace(u'\r', u'\n');
  return t;
}

// Turns description|patterns pairs into Qt's form: "Text (*.txt)|*.txt;*.log|All|*.*" gives "Text
// (*.txt *.log)" and "All (*)".
QStringList QtNameFilters(const QString& filter) {
  QStringList out;
  if (filter.isEmpty()) return out;
  const QStringList parts = filter.split(u'|');
  // Steps by pairs; a last description with no patterns after it is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i];
    QStringList pats = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& p : pats) {
      p = p.trimmed();
      // In Qt *.* matches only names with a dot, while * matches all names.
      if (p == u"*.*") p = u"*"_qs;
    }
    const QString joined = pats.join(u' ');
    // A description that already ends in "(pattern)" would otherwise show it twice,
    // and Qt reads the patterns from the last parentheses.
    static const QRegularExpression trailingParen(u"\\s*\\([^()]*\\)\\s*$"_qs);
    desc.remove(trailingParen);
    out << (desc.isEmpty() ? joined : desc + u" ("_qs + joined + u')');
  }
  return out;
}
