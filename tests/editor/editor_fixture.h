// What the entry editor's tests start from: the main window's fixture, a
// model chosen, and helpers that build entries and open the editor.
#pragma once

#include <memory>

#include "frmedit.h"
#include "mainwindow_fixture.h"
#include "store.h"

class EditorTest : public MainWindowTest {
 protected:
  void SetUp() override;

  // A loaded main window on `model` with `entries` entries (memory numbers 10..).
  frmMain& Main(const QString& model = u"SH53"_qs, int entries = 0);
  // EditBuf from the new-entry template with these values set, CurEntry 1.
  static void Template(std::initializer_list<std::pair<int, QString>> values = {});
  // A new editor window for EditBuf as it stands, loaded, not shown.
  std::unique_ptr<frmEdit> Editor();
  // The value part of a slot of entry CurEntry in the store.
  static QString Stored(int slot) { return CardData(CurEntry, slot, PartValue); }

  // Shows the editor through `command` (a main-window command) and drives it.
  void Drive(std::function<void(frmEdit&)> drive);

  // A picture file of the test's own; the format follows the extension.
  QString Picture(const QString& name, int width, int height, const char* format);
};
