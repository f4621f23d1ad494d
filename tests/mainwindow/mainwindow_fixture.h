// What every main-window test starts from: an empty settings store of its
// own, the shared state reset, the recording stand-in for the user, and a
// fresh main window.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "frmmain.h"
#include "recording_ui.h"

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new main window (the previous one is closed); its load is not run.
  frmMain& NewWindow();
  // A new main window after its load.
  frmMain& LoadedWindow();

  void SetSetting(const QString& key, const QString& value);
  QString Setting(const QString& key);

  // Empties the settings store.
  static void ClearAllSettings();

  // A file under the test's own temporary folder.
  QString TempPath(const QString& name) const { return home_.filePath(name); }

  // Puts `n` entries with memory numbers 10.. into the store and grid.
  void FillEntries(frmMain& w, int n);

  std::unique_ptr<RecordingUi> ui;
  std::unique_ptr<frmMain> window;

 private:
  QTemporaryDir home_;
};

// A main window whose end of the program is only counted, so that Quit and
// the close box can be driven to the end.
class EndRecordingTest : public MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // How often the program would have ended since the test began.
  static int Ended();

 private:
  void (*previousEnd_)() = nullptr;
};
