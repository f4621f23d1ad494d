/*
 * Opens and saves vCard files through the main window and compares what is written with fixture
 * files byte for byte. Paths and handset model travel in the shared OpenFileName, SaveFileName and
 * ModelCode, which have to be set before proc_open or proc_write is called; the entries pass from
 * one to the other through the shared store. A failure shows up either as a message recorded by ui
 * or as a RuntimeError thrown to the caller, and the tests pin down which. The last test starts
 * itself again in a child process on a virtual X display to examine the pixels of the loading
 * window.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

#include "codepage_qt.h"
#include "frmrun.h"
#include "mainwindow_fixture.h"
#include "runtime_error.h"
#include "store.h"

using namespace Qt::StringLiterals;

namespace {

QString FixturePath(const QString& name) {
  // Without the variable the path is relative, so the tests then have to be started from the
  // folder that contains tests/fixtures.
  const char* root = std::getenv("PELORIN_FIXTURES");
  return QDir(QString::fromLocal8Bit(root ? root : "tests/fixtures")).filePath(u"vcard/"_s + name);
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  // An unreadable file gives a marker text instead of an empty array, so a comparison fails with a
  // readable reason. The path in the marker keeps two different unreadable files from comparing
  // equal.
  if (!f.open(QIODevice::ReadOnly)) return "<cannot read " + path.toUtf8() + ">";
  return f.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // ASSERT_TRUE leaves only this helper, so the calling test goes on after a failure, already
  // marked as failed. The file is closed when f goes out of scope, which puts the bytes on disk
  // before the test reads them.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Watches the loading window: what it looked like when it appeared and when
// it went.
class RunWindowWatch : public QObject {
 public:
  // The filter sits on the application because the loading window is created and destroyed inside
  // proc_open, so a test has no object to attach to beforehand. It must be in place before that
  // call.
  RunWindowWatch() { qApp->installEventFilter(this); }
  ~RunWindowWatch() override { qApp->removeEventFilter(this); }

  int shown = 0;
  int hidden = 0;
  QString title, label1, label3;
  // The starting values are the opposite of what the test expects, or impossible as with -1, so a
  // window that was never seen cannot pass by chance.
  bool parentless = false, modal = true;
  int finalPercent = -1;
  QString finalLabel2, finalLabel4;

 protected:
  // Sees the events of every object in the application's thread and drops those that do not belong
  // to a frmRun. The texts are copied while the window is alive, since it is gone when proc_open
  // returns. Returning false lets each event go on to its receiver.
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* run = qobject_cast<frmRun*>(o);
    if (!run) return false;
    if (e->type() == QEvent::Show) {
      ++shown;
      title = run->windowTitle();
      label1 = run->Label1->text();
      label3 = run->Label3->text();
      parentless = run->parentWidget() == nullptr;
      modal = run->isModal();
    } else if (e->type() == QEvent::Hide) {
      ++hidden;
      finalPercent = run->ProgressBar1->value();
      finalLabel2 = run->Label2->text();
      finalLabel4 = run->Label4->text();
    }
    return false;
  }
};

using VCardCmdsTest = MainWindowTest;

TEST_F(VCardCmdsTest, OpenAndSaveGiveTheFileBackByteForByte) {
  // Neighbouring models share one written form: SH52 with SH53, 601SH with 602SH, and 603SH with
  // 604SH. Each pair is therefore checked against a single fixture.
  const struct {
    const char16_t* file;
    const char16_t* model;
    const char16_t* expected;
  } cases[] = {
      {u"sh51.vcf", u"SH51", u"sh51.vcf"},   {u"sh53.vcf", u"SH52", u"sh53.vcf"},
      {u"sh53.vcf", u"SH53", u"sh53.vcf"},   {u"601sh.vcf", u"601SH", u"601sh.vcf"},
      {u"601sh.vcf", u"602SH", u"601sh.vcf"}, {u"604sh.vcf", u"603SH", u"604sh.vcf"},
      {u"604sh.vcf", u"604SH", u"604sh.vcf"},
      // What a handset wrote comes back in the form the program writes.
      {u"604sh_handset.vcf", u"604SH", u"604sh.vcf"},
  };
  for (const auto& c : cases) {
    // Entries left from the round before would turn the next proc_open into an append, which asks
    // about the group names and would put both files into the output.
    ResetSharedState();
    frmMain& w = LoadedWindow();
    ModelCode = QString::fromUtf16(c.model);
    OpenFileName = FixturePath(QString::fromUtf16(c.file));
    w.proc_open();
    SaveFileName = TempPath(u"out.vcf"_s);
    w.proc_write();
    EXPECT_EQ(ReadAll(SaveFileName), ReadAll(FixturePath(QString::fromUtf16(c.expected))))
        << QString::fromUtf16(c.file).toStdString() << " as " << QString::fromUtf16(c.model).toStdString();
  }
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(VCardCmdsTest, AFileOfOneModelSavedForAnother) {
  frmMain& w = LoadedWindow();
  OpenFileName = FixturePath(u"604sh.vcf"_s);
  w.proc_open();
  // The model changes between reading and writing, so the entries come from a 604SH file and the
  // form of the output has to follow SH53.
  ModelCode = u"SH53"_s;
  SaveFileName = TempPath(u"out.vcf"_s);
  w.proc_write();
  const QString text = cp932::ToQString(ReadAll(SaveFileName));
  // The line breaks on both sides are part of the search, so the two properties must be complete
  // lines, directly after one another and ended by CR LF. The text is converted from code page 932
  // first, or the Japanese characters would not match.
  EXPECT_TRUE(text.contains(u"\r\nX-JPGSH-PERSONAL:2006年4月入社\r\nX-JPGSH-PHOTO-MAG:1\r\n"_s));
  EXPECT_FALSE(text.contains(u"NOTE"));
  EXPECT_FALSE(text.contains(u"AAMAIL")) << "no automatic reply before 603SH";
  EXPECT_FALSE(text.contains(u"X-VFGSH"));
}

TEST_F(VCardCmdsTest, ReadingShowsTheLoadingWindowAndFillsTheGrid) {
  frmMain& w = LoadedWindow();
  // Marks of an earlier sort are planted by hand. Reading has to clear them from columns 1 and 3,
  // while column 0 is left as it stands.
  w.MSFlexGrid1->SetTextMatrix(0, 0, u"▲ 0"_s);
  w.MSFlexGrid1->SetTextMatrix(0, 1, u"▲ ﾒﾓﾘNo."_s);
  w.MSFlexGrid1->SetTextMatrix(0, 3, u"▼ 名前"_s);
  RunWindowWatch watch;
  OpenFileName = FixturePath(u"sh53.vcf"_s);
  w.proc_open();

  EXPECT_EQ(watch.shown, 1);
  EXPECT_EQ(watch.hidden, 1);
  EXPECT_EQ(RunForm, nullptr);
  EXPECT_EQ(watch.title, u"読み込み中．．．");
  EXPECT_EQ(watch.label1, DisplayText(u"読み込み中です．．．\r\rしばらくお待ち下さいm(_ _)m"_s));
  EXPECT_EQ(watch.label3, u"%");
  EXPECT_TRUE(watch.parentless);
  EXPECT_FALSE(watch.modal);
  EXPECT_EQ(watch.finalPercent, 100);
  EXPECT_EQ(watch.finalLabel2, u"100");
  EXPECT_EQ(watch.finalLabel4, u"3 / 3");

  EXPECT_FALSE(w.OpenAppended);
  // Three entries and the header row.
  ASSERT_EQ(w.MSFlexGrid1->Rows(), 4);
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 2), u"1:家族");
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, 11), u"ON");
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(3, 3), u"株式会社　ペロリン;");
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 3 件");
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 0), u"▲ 0") << "column 0 keeps its header";
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 1), u"ﾒﾓﾘNo.");
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 3), u"名前");
  EXPECT_TRUE(w.MSFlexGrid1->Redraw());
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(VCardCmdsTest, AddReadingAsksAboutTheGroupNames) {
  frmMain& w = LoadedWindow();
  OpenFileName = FixturePath(u"sh51.vcf"_s);
  w.proc_open();
  // The group name is made different from the one in the file, so that the name found afterwards
  // tells which side won.
  GroupName(1) = u"変更"_s;
  // The answer is queued before proc_open because the question is asked, and needs its answer,
  // inside that call.
  ui->Answer(MsgAnswer::No);
  OpenFileName = FixturePath(u"601sh.vcf"_s);
  w.proc_open();

  const auto calls = ui->CallsOf(RecordingUi::Kind::MessageBox);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, u"追加モードとなります。現在のグループ情報を保持しますか？　　　");
  EXPECT_EQ(calls[0].title, u"質問");
  EXPECT_EQ(calls[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(calls[0].icon, MsgIcon::Question);
  EXPECT_EQ(calls[0].defaultButton, 1);
  EXPECT_TRUE(w.OpenAppended);
  EXPECT_EQ(GroupName(1), u"家族") << "No: the file's names replace the current ones";
  // Two entries from the first file, two from the second and the header row. The first entry of
  // the second file therefore stands in row 3.
  ASSERT_EQ(w.MSFlexGrid1->Rows(), 5);
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(3, 3), u"佐藤;美咲");
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 4 件");
}

TEST_F(VCardCmdsTest, FilesThatCannotBeReadInto) {
  frmMain& w = LoadedWindow();
  // Not a vCard file.
  const QString notVcard = TempPath(u"note.vcf"_s);
  // The file does contain a card, but BEGIN:VCARD is its second line. That is enough for it to be
  // refused.
  WriteFile(notVcard, "VERSION:2.1\r\nBEGIN:VCARD\r\nN:a\r\nEND:VCARD\r\n");
  OpenFileName = notVcard;
  w.proc_open();
  auto calls = ui->CallsOf(RecordingUi::Kind::MessageBox);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, u"vCardファイルではないようです．．．　　");
  EXPECT_EQ(calls[0].title, u"エラー");
  EXPECT_EQ(calls[0].icon, MsgIcon::Critical);
  EXPECT_EQ(calls[0].buttons, MsgButtons::OK);
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
  EXPECT_FALSE(CardData.HasName(1));
  EXPECT_EQ(RunForm, nullptr);

  // A full list: no question, nothing read.
  ui->ClearCalls();
  // With entries present, opening would normally ask about the group names. The single message
  // recorded below shows that a full list is refused before that question.
  FillEntries(w, 1000);
  OpenFileName = FixturePath(u"sh51.vcf"_s);
  w.proc_open();
  calls = ui->CallsOf(RecordingUi::Kind::MessageBox);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, u"これ以上追加できません！　　　");
  EXPECT_EQ(calls[0].title, u"エラー");
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 1001);
  EXPECT_FALSE(w.OpenAppended);
  EXPECT_EQ(CardData(1000, SlotName, PartValue), u"名前1000");

  // A path that names no file goes to the caller.
  ui->ClearCalls();
  OpenFileName = TempPath(u"missing.vcf"_s);
  // The list is still full here, yet the error comes and not the message about the limit: the file
  // is tried before the room in the list is checked.
  EXPECT_THROW(w.proc_open(), RuntimeError);
  EXPECT_EQ(RunForm, nullptr);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(VCardCmdsTest, WithoutTheCodingObjectNothingIsReadOrWritten) {
  frmMain& w = LoadedWindow();
  w.HexCoder.reset();
  OpenFileName = FixturePath(u"sh53.vcf"_s);
  EXPECT_THROW(w.proc_open(), RuntimeError);
  EXPECT_EQ(RunForm, nullptr);
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);

  const QString path = TempPath(u"keep.vcf"_s);
  WriteFile(path, "old\r\n");
  SaveFileName = path;
  EXPECT_THROW(w.proc_write(), RuntimeError);
  // The error has to come before the target is opened for writing, otherwise the old content would
  // already be cut off.
  EXPECT_EQ(ReadAll(path), "old\r\n");
}

TEST_F(VCardCmdsTest, ASaveThatFailsLeavesTheOldFile) {
  frmMain& w = LoadedWindow();
  OpenFileName = FixturePath(u"sh53.vcf"_s);
  w.proc_open();
  const QString path = TempPath(u"book.vcf"_s);
  WriteFile(path, "the user's phonebook\r\n");
  SaveFileName = path;

  // A group number that names no group, where the entry's group name is written.
  CardData(2, SlotGroupNo, PartValue) = u"12"_s;
  // A plain EXPECT_THROW would not show the error number. It must differ from ErrPermissionDenied,
  // so that a fault in the data is not reported as trouble with the file.
  try {
    w.proc_write();
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_NE(e.Number(), ErrPermissionDenied);
  }
  EXPECT_EQ(ReadAll(path), "the user's phonebook\r\n");
  // Hidden files are listed as well, so a half-written file left beside the target under a name
  // starting with book would be noticed.
  EXPECT_EQ(QDir(QFileInfo(path).path()).entryList({u"book*"_s}, QDir::Files | QDir::Hidden),
            QStringList{u"book.vcf"_s});

  // A folder that does not exist.
  CardData(2, SlotGroupNo, PartValue) = u"0"_s;
  SaveFileName = TempPath(u"no/such/folder/book.vcf"_s);
  EXPECT_THROW(w.proc_write(), RuntimeError);

  // After two failed saves the same window has to save normally. Group 0 is what the file held for
  // entry 2, so the output equals the fixture again.
  SaveFileName = path;
  w.proc_write();
  EXPECT_EQ(ReadAll(path), ReadAll(FixturePath(u"sh53.vcf"_s)));
}

TEST_F(VCardCmdsTest, CommandLineFileIsLoadedAtStart) {
  // The file is read while the window loads, so the path must be set before LoadedWindow is
  // called. Loading does not count as a change, and DirtyFlag stays "0".
  CmdLine = FixturePath(u"601sh.vcf"_s);
  frmMain& w = LoadedWindow();
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 3);
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 2 件");
  EXPECT_EQ(DirtyFlag, u"0");
  EXPECT_EQ(GroupName(2), u"友人");
}

// ---- On a real display ----------------------------------------------------------

// Share of the pixels in a strip that differ clearly from the window's background.
double MarkedShare(const QImage& img, int y, int x0, int x1) {
  // The pixel near the top left corner stands for the background. The differences of the three
  // colour channels are added up: 240,240,240 against white gives 45 and is not counted,
  // 230,230,230 gives 75 and is. The strip excludes x1, and x1 must be greater than x0 because the
  // width is the divisor.
  const QColor back = img.pixelColor(1, 1);
  int marked = 0;
  for (int x = x0; x < x1; ++x) {
    const QColor c = img.pixelColor(x, y);
    if (std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) + std::abs(c.blue() - back.blue()) > 60)
      ++marked;
  }
  return static_cast<double>(marked) / (x1 - x0);
}

TEST(FrmRunOnX11, PaintsWithoutTheEventLoop) {
  // The variable tells the two processes apart. Without it in the child's environment, the child
  // would start yet another child.
  if (qEnvironmentVariableIsEmpty("PELORIN_X11_CHILD")) {
    // Run this test again in a process of its own on a virtual X display.
    const QString xvfb = QStandardPaths::findExecutable(u"xvfb-run"_s);
    if (xvfb.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PELORIN_X11_CHILD"_s, u"1"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    // Under the leak checker: the desktop bus library that Qt's X11 support
    // loads keeps a buffer to the end of the process.
    QTemporaryDir tmp;
    const QString suppressions = tmp.filePath(u"lsan.supp"_s);
    WriteFile(suppressions, "leak:libdbus-1.so\n");
    env.insert(u"LSAN_OPTIONS"_s, u"suppressions="_s + suppressions + u":print_suppressions=0"_s);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The option -a lets xvfb-run look for a free display number, so runs side by side do not
    // collide. The filter keeps the child to this one test.
    p.start(xvfb, {u"-a"_s, u"-s"_s, u"-screen 0 1024x768x24"_s, QCoreApplication::applicationFilePath(),
                   u"--gtest_filter=FrmRunOnX11.PaintsWithoutTheEventLoop"_s});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QByteArray out = p.readAll();
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    // The exit code alone is not enough, since it is also 0 when a test is skipped or the filter
    // matches nothing. This line appears only if the test really ran and passed.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    return;
  }

  ASSERT_EQ(QGuiApplication::platformName(), u"xcb");
  frmRun run;
  run.Form_Load();
  run.ShowNow();
  // From here on no event is processed: whatever shows was painted at once.
  run.SetProgress(25, 1, 4);
  QScreen* screen = QGuiApplication::primaryScreen();
  // Window id 0 makes grabWindow take the picture from the whole screen, so the position has to be
  // in screen coordinates.
  const QPoint origin = run.mapToGlobal(QPoint(0, 0));
  const auto grab = [&] {
    return screen->grabWindow(0, origin.x(), origin.y(), run.width(), run.height()).toImage();
  };
  const QImage quarter = grab();
  const QRect bar = run.ProgressBar1->geometry();
  const int y = bar.center().y();
  // Three pixels at each end are left out to keep the frame of the bar from counting as filling.
  // The limits lie widely around 0.25 because the exact share depends on how the style draws the
  // bar.
  const double q = MarkedShare(quarter, y, bar.left() + 3, bar.right() - 3);
  EXPECT_GT(q, 0.15) << "a quarter of the bar is filled";
  EXPECT_LT(q, 0.40);
  const QRect text = run.Label1->geometry();
  // The strip runs through the upper half of the first text line. Letters cover little of a single
  // pixel row, hence the low limit of two percent.
  EXPECT_GT(MarkedShare(quarter, text.top() + run.Label1->fontMetrics().ascent() / 2 + 1, text.left(),
                        text.right()),
            0.02)
      << "the waiting text is drawn";

  run.SetProgress(100, 4, 4);
  const QImage full = grab();
  EXPECT_GT(MarkedShare(full, y, bar.left() + 3, bar.right() - 20), 0.9) << "the bar is full";
  // The screen shows each control as it is now, drawn without the event loop.
  for (QWidget* c : std::initializer_list<QWidget*>{run.Label2, run.Label4, run.ProgressBar1}) {
    const QImage onScreen = full.copy(c->geometry()).convertToFormat(QImage::Format_RGB32);
    // The control is drawn afresh here and compared with what the screen shows. If SetProgress had
    // changed only the value without painting, the screen would still hold the old picture. Both
    // images get the same pixel format so that only the colours count.
    const QImage drawn = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(onScreen == drawn) << c->objectName().toStdString() << " is not up to date on the screen";
  }
  if (const char* dir = std::getenv("PELORIN_SCREENSHOT_DIR")) {
    quarter.save(QDir(QString::fromLocal8Bit(dir)).filePath(u"frmrun-25.png"_s));
    full.save(QDir(QString::fromLocal8Bit(dir)).filePath(u"frmrun-100.png"_s));
  }
  run.Unload();
}

}  // namespace
