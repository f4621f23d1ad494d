// The settings file as real machines leave it, met by the main window: damaged
// files, values that cannot be applied, a window stored off the screen, and a
// Quit that writes its keys in one replacement of the file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>

#include "faults.h"
#include "file_replacements.h"
#include "formgeometry.h"
#include "mainwindow_fixture.h"
#include "settings.h"
#include "store.h"
#include "twips.h"

namespace {

QString Fixture(const QString& name) {
  return QDir(qEnvironmentVariable("PELORIN_FIXTURES")).filePath(u"vcard/"_qs + name);
}

QString SettingsFile() { return SettingsFileName(u"Pelorin"_qs); }

void WriteSettingsFile(const QByteArray& bytes) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).path()));
  QFile f(SettingsFile());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadSettingsFile() {
  QFile f(SettingsFile());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file as an INI reader that nobody here wrote reads it: QSettings, from
// a copy under a name it has never seen (it caches what it read by name).
struct OutsideReading {
  bool sound = false;
  QString imagePath, modelCode, colWidth4;
};
OutsideReading ReadFromOutside(const QString& copyPath) {
  QFile::remove(copyPath);
  if (!QFile::copy(SettingsFile(), copyPath)) return {};
  QSettings s(copyPath, QSettings::IniFormat);
  return {s.status() == QSettings::NoError, s.value(u"Settings/ImagePath"_qs).toString(),
          s.value(u"Settings/ModelCode"_qs).toString(), s.value(u"Settings/ColWidth4"_qs).toString()};
}

// What a stored geometry looks like on the offscreen screen, in twips.
QRect AvailableTwips() {
  const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
  return {static_cast<int>(PixelsToTwips(a.x())), static_cast<int>(PixelsToTwips(a.y())),
          static_cast<int>(PixelsToTwips(a.width())), static_cast<int>(PixelsToTwips(a.height()))};
}

class SettingsStartUpTest : public EndRecordingTest {
 protected:
  // A start with the phonebook named on the command line.
  frmMain& StartWithPhonebook() {
    CmdLine = Fixture(u"601sh.vcf"_qs);
    return LoadedWindow();
  }
  // The phonebook of the command line is open: two entries, nothing changed.
  void ExpectPhonebookOpen(frmMain& w) {
    EXPECT_TRUE(ui->Messages().empty()) << ui->Messages()[0].toStdString();
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 3);
    EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 2 件");
    EXPECT_EQ(DirtyFlag, u"0");
    EXPECT_EQ(GroupName(2), u"友人");
  }
};

// A file damaged by a crash, a full disk or a hand edit: what can be read is
// used, the program starts normally, and the next writes land and leave a
// sound file that keeps every key that could be read.
TEST_F(SettingsStartUpTest, ADamagedFileIsReadAsFarAsItIsSoundAndHealedByTheNextWrite) {
  const QByteArray sound = "[Settings]\nImagePath=/home/u/pics/\nColWidth4=2600\n";
  QByteArray junk;
  for (unsigned x = 12345; junk.size() < 3000;) {
    x = x * 1103515245u + 12345u;
    junk += static_cast<char>(x >> 23);
  }
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"a last line cut short", sound + "MainWid"},
      {"a UTF-8 byte order mark", "\xEF\xBB\xBF" + sound},
      {"NUL bytes after the last line", sound + QByteArray(4096, '\0')},
      {"binary junk around the keys", junk + "\n" + sound + junk},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAllSettings();
    ResetSharedState();
    ui->ClearCalls();
    WriteSettingsFile(c.bytes);

    frmMain& w = StartWithPhonebook();
    ExpectPhonebookOpen(w);
    EXPECT_EQ(ImagePath, u"/home/u/pics/");
    EXPECT_EQ(w.MSFlexGrid1->ColWidth(4), 2600.0);

    // Two writes: the model command, then Quit.
    w.MenuItem(u"mnu603SH"_qs)->trigger();
    EXPECT_EQ(Setting(u"ModelCode"_qs), u"603SH");
    w.mnuQuit_Click();
    EXPECT_EQ(Setting(u"WindowState"_qs), u"0");
    EXPECT_EQ(Setting(u"ImagePath"_qs), u"/home/u/pics/");

    const QByteArray healed = ReadSettingsFile();
    EXPECT_FALSE(healed.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(healed.contains('\0'));
    EXPECT_FALSE(healed.contains("MainWid\n")) << "the cut line is gone";
    EXPECT_TRUE(QString::fromUtf8(healed).toUtf8() == healed) << "nothing but UTF-8 is left";
    const OutsideReading outside = ReadFromOutside(TempPath(u"healed%1.ini"_qs.arg(++n)));
    EXPECT_TRUE(outside.sound);
    EXPECT_EQ(outside.imagePath, u"/home/u/pics/");
    EXPECT_EQ(outside.modelCode, u"603SH");
    EXPECT_EQ(outside.colWidth4, u"2600");
  }
}

// A value that cannot be applied is ignored and its default used; the other
// keys still apply, nothing is said, and the phonebook opens.
TEST_F(SettingsStartUpTest, AValueThatCannotBeAppliedIsIgnoredKeyByKey) {
  const struct {
    const char* what;
    std::vector<std::pair<QString, QString>> stored;
  } cases[] = {
      {"a font size beyond single precision", {{u"FontSize"_qs, u"1e308"_qs}}},
      {"a negative font size", {{u"FontSize"_qs, u"-5"_qs}}},
      {"a font size that is no number", {{u"FontSize"_qs, u"big"_qs}}},
      {"a font size no font takes", {{u"FontSize"_qs, u"100000"_qs}}},
      {"a font size below one point", {{u"FontSize"_qs, u"0.001"_qs}}},
      {"the smallest font size single precision holds", {{u"FontSize"_qs, u"1e-45"_qs}}},
      {"bold that is no truth value", {{u"FontBold"_qs, u"maybe"_qs}}},
      {"a negative column width", {{u"ColWidth3"_qs, u"-1"_qs}}},
      {"a column width that is no number", {{u"ColWidth5"_qs, u"wide"_qs}}},
      {"an absurd column width", {{u"ColWidth5"_qs, u"1e12"_qs}}},
      {"a window state of minimised", {{u"WindowState"_qs, u"1"_qs}}},
      {"a window state out of range", {{u"WindowState"_qs, u"7"_qs}}},
      {"a window width that is no number",
       {{u"MainLeft"_qs, u"1500"_qs}, {u"MainTop"_qs, u"1200"_qs}, {u"MainWidth"_qs, u"wide"_qs},
        {u"MainHeight"_qs, u"6000"_qs}, {u"GridWidth"_qs, u"9000"_qs}, {u"GridHeight"_qs, u"4000"_qs}}},
      {"a window height of 0",
       {{u"MainLeft"_qs, u"1500"_qs}, {u"MainTop"_qs, u"1200"_qs}, {u"MainWidth"_qs, u"9000"_qs},
        {u"MainHeight"_qs, u"0"_qs}, {u"GridWidth"_qs, u"9000"_qs}, {u"GridHeight"_qs, u"4000"_qs}}},
      {"a negative grid width",
       {{u"MainLeft"_qs, u"1500"_qs}, {u"MainTop"_qs, u"1200"_qs}, {u"MainWidth"_qs, u"9000"_qs},
        {u"MainHeight"_qs, u"6000"_qs}, {u"GridWidth"_qs, u"-9000"_qs}, {u"GridHeight"_qs, u"4000"_qs}}},
      {"MainLeft without the other geometry keys", {{u"MainLeft"_qs, u"100"_qs}}},
  };
  // A start with nothing stored but the keys that stay good in every row.
  ClearAllSettings();
  SetSetting(u"ModelCode"_qs, u"603SH"_qs);
  SetSetting(u"ColWidth4"_qs, u"2600"_qs);
  frmMain& plain = LoadedWindow();
  const QSizeF designWindow(FormWidth(plain), FormHeight(plain));
  const QSizeF designGrid(plain.MSFlexGrid1->WidthTwips(), plain.MSFlexGrid1->HeightTwips());
  const QFont designFont = plain.MSFlexGrid1->font();

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAllSettings();
    ResetSharedState();
    ui->ClearCalls();
    SetSetting(u"ModelCode"_qs, u"603SH"_qs);
    SetSetting(u"ColWidth4"_qs, u"2600"_qs);
    for (const auto& [key, value] : c.stored) SetSetting(key, value);

    frmMain& w = StartWithPhonebook();
    ExpectPhonebookOpen(w);
    // The good keys apply.
    EXPECT_EQ(ModelCode, u"603SH");
    EXPECT_EQ(w.MSFlexGrid1->ColWidth(4), 2600.0);
    // The bad one gives way to its default.
    EXPECT_EQ(w.MSFlexGrid1->font(), designFont);
    EXPECT_EQ(FormWindowState(w), 0);
    EXPECT_EQ(WindowStateSetting, u"0");
    EXPECT_EQ(w.MSFlexGrid1->ColWidth(3), 2000.0);
    EXPECT_EQ(w.MSFlexGrid1->ColWidth(5), 1600.0);
    EXPECT_EQ(ColWidth3, u"2000") << "later readers find the default";
    EXPECT_EQ(ColWidth5, u"1600");
    EXPECT_EQ(QSizeF(FormWidth(w), FormHeight(w)), designWindow);
    EXPECT_EQ(QSizeF(w.MSFlexGrid1->WidthTwips(), w.MSFlexGrid1->HeightTwips()), designGrid);
    for (const QString* held : {&MainLeft, &MainTop, &MainWidth, &MainHeight, &GridWidth, &GridHeight, &FontSize,
                                &FontBold}) {
      EXPECT_EQ(*held, u"") << "later readers find no value rather than a bad one";
    }
  }
}

// A pipe where the settings file should be holds up nothing: the program
// starts with its defaults, opens the phonebook of its command line, and
// Quit writes nothing over the pipe.
TEST_F(SettingsStartUpTest, APipeForTheSettingsFileHoldsUpNothing) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).path()));
  const QByteArray pipe = QFile::encodeName(SettingsFile());
  ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
  frmMain& w = StartWithPhonebook();
  ExpectPhonebookOpen(w);
  w.mnuQuit_Click();
  struct stat st {};
  ASSERT_EQ(::stat(pipe.constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::unlink(pipe.constData()), 0);
}

// What a Quit that wrote key by key and was cut short left behind (here the
// state and the position, nothing else) starts without a word.
TEST_F(SettingsStartUpTest, WhatAQuitCutShortLeftStartsWithoutAFalseMessage) {
  WriteSettingsFile("[Settings]\nWindowState=0\nMainLeft=1500\nMainTop=1200\n");
  frmMain& w = StartWithPhonebook();
  ExpectPhonebookOpen(w);
}

// A Quit whose write fails half-way (the disk fills up) leaves the file as it
// was, or no file at all: never a part of the keys. The next start is clean.
TEST_F(SettingsStartUpTest, AQuitThatCannotWriteLeavesNoPartOfItsKeys) {
  const QString folder = QFileInfo(SettingsFile()).path();
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile::remove(SettingsFile());
  {
    frmMain& w = LoadedWindow();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Room for a few keys' worth of bytes, not for all of them.
    faults::RunFailing(faults::Call::Write, ENOSPC, folder.toStdString(), 150, [&] { w.mnuQuit_Click(); });
    EXPECT_EQ(Ended(), 1);
    EXPECT_TRUE(ui->Messages().empty());
  }
  EXPECT_EQ(Setting(u"MainLeft"_qs), u"");
  EXPECT_EQ(Setting(u"WindowState"_qs), u"");
  window.reset();
  ResetSharedState();
  frmMain& again = StartWithPhonebook();
  ExpectPhonebookOpen(again);
}

// Quit stores all its keys in one replacement of the file, the font command
// its four keys in one.
TEST_F(SettingsStartUpTest, QuitAndTheFontCommandReplaceTheFileOnceEach) {
  SetSetting(u"ImagePath"_qs, u"/home/u/pics/"_qs);
  frmMain& w = LoadedWindow();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

  FileReplacements font(SettingsFile().toStdString());
  ASSERT_TRUE(font.Watching());
  ui->AnswerFont(FontChoice{u"Noto Sans CJK JP"_qs, 10.5, true, false});
  w.Font_Change();
  EXPECT_EQ(font.Count(), 1);
  EXPECT_EQ(Setting(u"FontItalic"_qs), u"False");

  FileReplacements quit(SettingsFile().toStdString());
  w.mnuQuit_Click();
  EXPECT_EQ(quit.Count(), 1);
  EXPECT_EQ(Setting(u"ColWidth12"_qs), u"5000");
  EXPECT_EQ(Setting(u"ImagePath"_qs), u"/home/u/pics/");
}

// The window lies wholly on the available area of the screen: a position off
// the screen is moved onto it, a size larger than the screen shrunk to fit,
// the grid with it; and Quit stores what was shown. A grid that shrinking
// would leave no room fills the window's client area.
TEST_F(SettingsStartUpTest, TheWindowOpensWhollyOnTheScreen) {
  const QRect screen = AvailableTwips();
  ASSERT_TRUE(screen.width() > 9000 && screen.height() > 6000) << "room for a window of 9000 x 6000 twips";
  const struct {
    const char* what;
    double left, top, width, height;
    QRectF expected;  // the window's outer frame in twips
    double gridLess = 2010;  // how much lower than the window the grid is stored
  } cases[] = {
      {"off to the left", -200000, 1500, 9000, 6000, {0, 1500, 9000, 6000}},
      {"off to the right", 900000, 1500, 9000, 6000, {screen.width() - 9000.0, 1500, 9000, 6000}},
      {"off the top", 1500, -200000, 9000, 6000, {1500, 0, 9000, 6000}},
      {"off the bottom", 1500, 900000, 9000, 6000, {1500, screen.height() - 6000.0, 9000, 6000}},
      {"partly off to the right", screen.width() - 3000.0, 1500, 9000, 6000,
       {screen.width() - 9000.0, 1500, 9000, 6000}},
      {"larger than the screen", 1500, 1500, 400000, 300000,
       {0, 0, double(screen.width()), double(screen.height())}},
      {"larger than the screen, the grid far lower than the window", 1500, 1500, 400000, 300000,
       {0, 0, double(screen.width()), double(screen.height())}, 300000.0 - 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAllSettings();
    ResetSharedState();
    ui->ClearCalls();
    // The grid 1500 twips narrower and 2010 lower than the window (whole pixels).
    SetSetting(u"MainLeft"_qs, QString::number(c.left));
    SetSetting(u"MainTop"_qs, QString::number(c.top));
    SetSetting(u"MainWidth"_qs, QString::number(c.width));
    SetSetting(u"MainHeight"_qs, QString::number(c.height));
    SetSetting(u"GridWidth"_qs, QString::number(c.width - 1500));
    SetSetting(u"GridHeight"_qs, QString::number(c.height - c.gridLess));

    frmMain& w = LoadedWindow();
    EXPECT_TRUE(ui->Messages().empty());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRectF shown(FormLeft(w), FormTop(w), FormWidth(w), FormHeight(w));
    EXPECT_EQ(std::make_tuple(shown.left(), shown.top(), shown.width(), shown.height()),
              std::make_tuple(c.expected.left(), c.expected.top(), c.expected.width(), c.expected.height()));
    EXPECT_EQ(w.MSFlexGrid1->WidthTwips(), c.expected.width() - 1500) << "the grid shrinks with the window";
    if (c.expected.height() - c.gridLess > 0) {
      EXPECT_EQ(w.MSFlexGrid1->HeightTwips(), c.expected.height() - c.gridLess);
    } else {
      EXPECT_EQ(w.MSFlexGrid1->height(), w.centralWidget()->height()) << "the grid fills the client area";
      EXPECT_GT(w.MSFlexGrid1->height(), 100);
    }

    w.mnuQuit_Click();
    EXPECT_EQ(Setting(u"MainLeft"_qs).toDouble(), shown.left());
    EXPECT_EQ(Setting(u"MainTop"_qs).toDouble(), shown.top());
    EXPECT_EQ(Setting(u"MainWidth"_qs).toDouble(), shown.width());
    EXPECT_EQ(Setting(u"MainHeight"_qs).toDouble(), shown.height());
    EXPECT_EQ(Setting(u"GridWidth"_qs).toDouble(), c.expected.width() - 1500);
  }
}

// A stored mark column wider than the screen (the widest a column is taken)
// does not hide the list: it scrolls with the other columns, and scrolled
// fully right the window shows them and a click there selects an entry.
TEST_F(SettingsStartUpTest, AMarkColumnWiderThanTheScreenLeavesTheListInView) {
  SetSetting(u"ColWidth0"_qs, u"491505"_qs);
  frmMain& w = StartWithPhonebook();
  ExpectPhonebookOpen(w);
  FlexGrid& grid = *w.MSFlexGrid1;
  ASSERT_EQ(grid.ColWidth(0), 491505.0);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_GT(grid.columnWidth(0), w.screen()->geometry().width());
  QScrollBar* bar = grid.horizontalScrollBar();
  bar->setValue(bar->maximum());
  QTest::qWait(10);
  ASSERT_EQ(grid.horizontalHeader()->offset(), bar->maximum());

  const QPoint at(3, grid.rowViewportPosition(1) + grid.rowHeight(1) / 2);  // entry 2 at the left edge
  const int col = grid.columnAt(at.x());
  EXPECT_GT(col, 0);
  EXPECT_EQ(grid.indexAt(at).column(), col);
  EXPECT_LT(grid.visualRect(grid.model()->index(1, 0)).right(), 0) << "the mark column is scrolled out of view";
  // On the screen the left edge is not the mark column's grey.
  const QPoint onWindow = grid.viewport()->mapTo(&w, at);
  const QImage shown = w.screen()->grabWindow(w.winId(), onWindow.x(), onWindow.y(), 1, 1).toImage();
  EXPECT_NE(shown.pixel(0, 0), grid.palette().button().color().rgb());

  QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, onWindow);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.MouseCol(), col);
}

}  // namespace
