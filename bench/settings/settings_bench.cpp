// The program's start to its painted main window, then Quit, with the
// settings file a user has: a small one, and one of 10 MB that holds 50,000
// keys the program does not know (what other tools or old versions can leave
// in it), side by side in one run. Each large run reports its time as a
// multiple of the small one ("x_small"), and every run how often one Quit
// replaced the settings file ("replacements").
//
//   ProgramStartAndQuit  the whole program in a process of its own, started
//                        as the user starts it and ended by its Quit;
//   WindowStartAndQuit   the main window alone in this process, where Qt,
//                        its fonts and the modules are already loaded: what
//                        the settings file adds, seen against little else;
//   StoreReadsAndWrites  the settings store alone: the keys a start reads,
//                        then the keys a Quit writes, in one write;
//   QSettingsReadsAndWrites  the same keys through QSettings on the same
//                        file, the nearest outside peer (and the earlier store).
//
// Each start reads a settings file it has not seen (written anew before,
// as the previous Quit would have), shows the window, waits for the grid to
// be painted, widens a column as a user would, and quits.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <string>

#include "appsetup.h"
#include "file_replacements.h"
#include "fonts.h"
#include "frmmain.h"
#include "settings.h"
#include "store.h"

extern char** environ;

namespace {

// The settings a user of some years has, and `unknownKeys` lines of about
// 200 bytes each after them.
QByteArray SettingsText(int unknownKeys) {
  QByteArray text =
      "[Settings]\nMainLeft=1500\nMainTop=1200\nMainWidth=10500\nMainHeight=6000\nGridWidth=10005\n"
      "GridHeight=3990\nImagePath=/home/user/pictures/\nMusicPath=/home/user/music/\nFontName=Noto Sans CJK JP\n"
      "FontSize=10.5\nFontBold=False\nFontItalic=False\nWindowState=0\nModelCode=603SH\n";
  const int widths[] = {350, 900, 1500, 2000, 2000, 1600, 1600, 1600, 3000, 3000, 3000, 1000, 5000};
  for (int c = 0; c <= 12; ++c) text += "ColWidth" + QByteArray::number(c) + "=" + QByteArray::number(widths[c]) + "\n";
  const QByteArray filler(180, 'x');
  for (int i = 0; i < unknownKeys; ++i) {
    text += "UnknownKey" + QByteArray::number(i).rightJustified(6, '0') + "=" + filler + "\n";
  }
  return text;
}

// Puts the file in place as a new file, as a replacement by another program does.
void PutSettingsFile(const QString& path, const QByteArray& text) {
  QFile f(path + u".new"_qs);
  if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) std::abort();
  f.close();
  QFile::remove(path);
  if (!QFile::rename(path + u".new"_qs, path)) std::abort();
}

// Runs `then` once the grid was first painted.
class OnFirstPaint : public QObject {
 public:
  explicit OnFirstPaint(std::function<void()> then) : then_(std::move(then)) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && then_) {
      auto then = std::move(then_);
      then_ = nullptr;
      QMetaObject::invokeMethod(this, then, Qt::QueuedConnection);
    }
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> then_;
};

// A column widened, as a user does before quitting, so that Quit has news.
void UseAndQuit(frmMain& w) {
  w.MSFlexGrid1->SetColWidth(4, 2600);
  w.mnuQuit_Click();
}

// The child process of ProgramStartAndQuit: the program's own start-up.
int StartOnce(int argc, char** argv) {
  QApplication app(argc, argv);
  SetUpApplication();
  MainForm = new frmMain;
  OnFirstPaint quit([] { UseAndQuit(*MainForm); });
  MainForm->MSFlexGrid1->viewport()->installEventFilter(&quit);
  MainForm->Show();
  const int rc = QApplication::exec();
  delete MainForm;
  return rc;
}

std::map<std::string, double> g_smallSeconds;

void Report(benchmark::State& state, const char* name, int unknownKeys, double seconds, long replacements,
            qsizetype bytes) {
  state.SetLabel(QByteArray::number(static_cast<double>(bytes) / 1e6, 'f', 1).toStdString() + " MB");
  state.counters["replacements"] =
      benchmark::Counter(static_cast<double>(replacements), benchmark::Counter::kAvgIterations);
  const double mean = seconds / static_cast<double>(state.iterations());
  if (unknownKeys == 0) g_smallSeconds[name] = mean;
  else if (g_smallSeconds.count(name)) state.counters["x_small"] = mean / g_smallSeconds[name];
}

void BM_ProgramStartAndQuit(benchmark::State& state) {
  const int unknownKeys = static_cast<int>(state.range(0));
  const QString path = SettingsFileName(u"Pelorin"_qs);
  QDir().mkpath(QFileInfo(path).path());
  const QByteArray text = SettingsText(unknownKeys);
  const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
  char* const args[] = {const_cast<char*>(self.constData()), const_cast<char*>("--start-once"), nullptr};
  double seconds = 0;
  long replacements = 0;
  for (auto _ : state) {
    PutSettingsFile(path, text);
    FileReplacements watch(path.toStdString());
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, self.constData(), nullptr, nullptr, args, environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not end by its Quit");
      break;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    seconds += s;
    replacements += watch.Count();
  }
  Report(state, "program", unknownKeys, seconds, replacements, text.size());
}
BENCHMARK(BM_ProgramStartAndQuit)->Arg(0)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowStartAndQuit(benchmark::State& state) {
  const int unknownKeys = static_cast<int>(state.range(0));
  const QString path = SettingsFileName(u"Pelorin"_qs);
  QDir().mkpath(QFileInfo(path).path());
  const QByteArray text = SettingsText(unknownKeys);
  const auto previousEnd = frmMain::EndProgram;
  frmMain::EndProgram = [] {};
  double seconds = 0;
  long replacements = 0;
  for (auto _ : state) {
    PutSettingsFile(path, text);
    ResetSharedState();
    FileReplacements watch(path.toStdString());
    const auto start = std::chrono::steady_clock::now();
    auto* w = new frmMain;
    MainForm = w;
    bool quit = false;
    OnFirstPaint onPaint([&] {
      UseAndQuit(*w);
      quit = true;
    });
    w->MSFlexGrid1->viewport()->installEventFilter(&onPaint);
    w->Show();
    while (!quit) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    seconds += s;
    replacements += watch.Count();
    MainForm = nullptr;
    delete w;
  }
  frmMain::EndProgram = previousEnd;
  if (GetSetting(u"Pelorin"_qs, u"Settings"_qs, u"ColWidth4"_qs) != u"2600") state.SkipWithError("Quit stored nothing");
  Report(state, "window", unknownKeys, seconds, replacements, text.size());
}
BENCHMARK(BM_WindowStartAndQuit)->Arg(0)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The keys Form_Load reads, and the ones Quit writes.
QStringList ReadKeys() {
  QStringList keys = {u"MainLeft"_qs, u"MainTop"_qs, u"MainWidth"_qs, u"MainHeight"_qs, u"GridWidth"_qs,
                      u"GridHeight"_qs, u"ImagePath"_qs, u"MusicPath"_qs, u"AudioPath"_qs, u"VoicePath"_qs,
                      u"FontName"_qs, u"FontSize"_qs, u"FontBold"_qs, u"FontItalic"_qs, u"WindowState"_qs,
                      u"ModelCode"_qs};
  for (int c = 0; c <= 12; ++c) keys << u"ColWidth"_qs + QString::number(c);
  return keys;
}

QList<SettingValue> QuitValues(int round) {
  QList<SettingValue> values = {{u"WindowState"_qs, u"0"_qs},     {u"MainLeft"_qs, QString::number(1500 + round % 2)},
                                {u"MainTop"_qs, u"1200"_qs},      {u"MainWidth"_qs, u"10500"_qs},
                                {u"MainHeight"_qs, u"6000"_qs},   {u"GridWidth"_qs, u"10005"_qs},
                                {u"GridHeight"_qs, u"3990"_qs}};
  for (int c = 0; c <= 12; ++c) values.append({u"ColWidth"_qs + QString::number(c), u"2600"_qs});
  return values;
}

void BM_StoreReadsAndWrites(benchmark::State& state) {
  const int unknownKeys = static_cast<int>(state.range(0));
  const QString path = SettingsFileName(u"Pelorin"_qs);
  QDir().mkpath(QFileInfo(path).path());
  const QByteArray text = SettingsText(unknownKeys);
  const QStringList keys = ReadKeys();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PutSettingsFile(path, text);
    state.ResumeTiming();
    for (const QString& k : keys) benchmark::DoNotOptimize(GetSetting(u"Pelorin"_qs, u"Settings"_qs, k));
    SaveSettings(u"Pelorin"_qs, u"Settings"_qs, QuitValues(++round));
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_StoreReadsAndWrites)->Arg(0)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_QSettingsReadsAndWrites(benchmark::State& state) {
  const int unknownKeys = static_cast<int>(state.range(0));
  const QString folder = QFileInfo(SettingsFileName(u"Pelorin"_qs)).path();
  const QByteArray text = SettingsText(unknownKeys);
  const QStringList keys = ReadKeys();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A name QSettings has not read, so that its cache of files does not answer.
    const QString path = folder + u"/peer%1.ini"_qs.arg(++round);
    PutSettingsFile(path, text);
    state.ResumeTiming();
    {
      QSettings s(path, QSettings::IniFormat);
      for (const QString& k : keys) benchmark::DoNotOptimize(s.value(u"Settings/"_qs + k).toString());
      for (const SettingValue& v : QuitValues(round)) s.setValue(u"Settings/"_qs + v.key, v.value);
      s.sync();
    }
    state.PauseTiming();
    QFile::remove(path);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_QSettingsReadsAndWrites)->Arg(0)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--start-once") {
    argc = 1;
    return StartOnce(argc, argv);
  }
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // A dialog nobody answers ends the run instead of waiting for ever.
  qputenv("PELORIN_TEST", "1");
  QApplication app(argc, argv);
  InstallFonts();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
