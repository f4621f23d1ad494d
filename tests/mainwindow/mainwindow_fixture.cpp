/*
 * Gives main-window tests the same starting point and leaves nothing behind, by clearing the
 * settings file and the shared state both before and after a test. NewWindow builds a window and
 * publishes it as MainForm, LoadedWindow also runs its load, and FillEntries writes the store
 * first and then has the grid redraw from it. The derived fixture swaps the program-end function
 * for a counter and puts the old one back.
 */
#include "mainwindow_fixture.h"

#include <QFile>

#include "com_object.h"
#include "settings.h"
#include "store.h"

namespace {
// The tests share one settings file (in the test's own XDG_CONFIG_HOME),
// removed between tests.
void ClearSettings() { QFile::remove(SettingsFileName(u"Pelorin"_qs)); }
}  // namespace

void MainWindowTest::SetUp() {
  ASSERT_TRUE(home_.isValid());
  ClearSettings();
  ResetSharedState();
  com::SetModuleFolder({});
  ui = std::make_unique<RecordingUi>();
}

void MainWindowTest::TearDown() {
  // The window goes first, while the recorder still exists to take any call made during its
  // destruction. MainForm does not own the window and would otherwise point at a destroyed object.
  window.reset();
  MainForm = nullptr;
  ui.reset();
  ResetSharedState();
  com::SetModuleFolder({});
  ClearSettings();
}

frmMain& MainWindowTest::NewWindow() {
  window = std::make_unique<frmMain>();
  MainForm = window.get();
  return *window;
}

frmMain& MainWindowTest::LoadedWindow() {
  frmMain& w = NewWindow();
  w.Form_Load();
  return w;
}

void MainWindowTest::SetSetting(const QString& key, const QString& value) {
  SaveSetting(u"Pelorin"_qs, u"Settings"_qs, key, value);
}

QString MainWindowTest::Setting(const QString& key) { return GetSetting(u"Pelorin"_qs, u"Settings"_qs, key); }

void MainWindowTest::FillEntries(frmMain& w, int n) {
  for (int e = 1; e <= n; ++e) {
    CardData(e, SlotName, PartName) = u"N"_qs;
    CardData(e, SlotName, PartValue) = u"名前"_qs + QString::number(e);
    CardData(e, SlotMemoryNo, PartValue) = QString::number(9 + e);
    CardData(e, SlotGroupNo, PartValue) = QString::number(e % 10);
  }
  // One row is for the headings, and at least one more stays: n = 5 gives 6 rows, n = 0 gives 2.
  w.MSFlexGrid1->SetRows(std::max(2, n + 1));
  w.Grid_refresh();
}

void MainWindowTest::ClearAllSettings() { ClearSettings(); }

namespace {
int g_ended = 0;
void RecordEnd() { ++g_ended; }
}  // namespace

void EndRecordingTest::SetUp() {
  MainWindowTest::SetUp();
  g_ended = 0;
  previousEnd_ = frmMain::EndProgram;
  frmMain::EndProgram = &RecordEnd;
}

void EndRecordingTest::TearDown() {
  frmMain::EndProgram = previousEnd_;
  MainWindowTest::TearDown();
}

int EndRecordingTest::Ended() { return g_ended; }
