/*
 * Builds the state the editor tests start from: a loaded main window for a chosen model, a working
 * copy in the globals EditBuf and CurEntry, and an editor on top of both. Main comes first,
 * because Template reads the ModelCode it sets and Editor passes on the window it loads.
 */
#include "editor_fixture.h"

#include <QImage>

#include "entrytemplate.h"
#include "modpng.h"
#include "models.h"

void EditorTest::SetUp() {
  MainWindowTest::SetUp();
  SetPngKitFolder({});
}

frmMain& EditorTest::Main(const QString& model, int entries) {
  frmMain& w = LoadedWindow();
  ModelCode = model;
  SetModelTable();
  if (entries > 0) FillEntries(w, entries);
  return w;
}

void EditorTest::Template(std::initializer_list<std::pair<int, QString>> values) {
  FillNewEntryTemplate(EditBuf, ModelCode, 10);
  for (const auto& [slot, value] : values) EditBuf(slot, PartValue) = value;
  CurEntry = 1;
}

std::unique_ptr<frmEdit> EditorTest::Editor() { return std::make_unique<frmEdit>(window.get(), window.get()); }

void EditorTest::Drive(std::function<void(frmEdit&)> drive) {
  ui->DriveModal([drive](QDialog& d) {
    auto* f = qobject_cast<frmEdit*>(&d);
    // A failed assertion leaves only this lambda, so drive is skipped.
    ASSERT_NE(f, nullptr);
    drive(*f);
  });
}

QString EditorTest::Picture(const QString& name, int width, int height, const char* format) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 40));
  const QString path = TempPath(name);
  EXPECT_TRUE(image.save(path, format));
  return path;
}
