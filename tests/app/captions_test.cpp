// Every caption of every window of the program, opened as the user opens it,
// is drawn whole and uncrossed with the fonts the machine has: the main
// window and its dialogs, the entry editor of each model on each option
// page, and the QR code window.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTabWidget>
#include <map>

#include "caption_check.h"
#include "codepage_qt.h"
#include "editor_fixture.h"
#include "fonts.h"
#include "frmcsv.h"
#include "frmfind.h"
#include "frmfindex.h"
#include "frmgroup.h"
#include "frmrun.h"

namespace {

// The check itself, on a window made to fail it in each way.
TEST(CaptionCheckTest, NamesTheCaptionsThatAreCutCoveredOrCrossed) {
  // Siblings are painted in the order they are made, so the order of the calls below decides what
  // lies over what.
  QWidget window;
  window.resize(300, 200);
  window.setFont(StandInFont(u"ＭＳ Ｐゴシック"_qs, 9));
  const auto label = [&](const char* name, const QString& text, QRect place) {
    auto* l = new QLabel(text, &window);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(place);
  };
  const auto frame = [&](const char* name, QRect place) {
    auto* f = new QFrame(&window);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    f->setGeometry(place);
  };
  label("cut", u"切れた見出し"_qs, {10, 10, 30, 20});
  label("covered", u"覆われた見出し"_qs, {10, 40, 150, 20});
  frame("box", {5, 50, 200, 40});  // made later: its top line is drawn over the text
  // The top line of this frame runs at y = 104, through the middle of the label made next, which
  // covers y 94 to 113. A label paints no background of its own by default, so the line shows
  // through although the label is on top.
  frame("lined", {5, 104, 200, 40});
  label("crossed", u"線の上の見出し"_qs, {10, 94, 150, 20});  // drawn over the frame's line
  auto* fine = new QCheckBox(u"読める見出し"_qs, &window);
  fine->setObjectName(u"fine"_qs);
  fine->setGeometry(10, 160, 150, 22);
  window.show();
  QApplication::processEvents();

  CaptionCheck check;
  check.Check(window, u"made"_qs);
  std::map<QString, QString> faults;
  // Faults of one control are joined into one string, so a second fault on the same control would
  // also break the exact comparisons below.
  for (const CaptionFault& f : check.Faults()) faults[f.control] += f.what;
  // Three labels and the check box; the two frames carry no caption.
  EXPECT_EQ(check.CaptionsChecked(), 4);
  EXPECT_EQ(faults[u"cut"_qs], u"runs out of its place at the right") << check.Report();
  EXPECT_EQ(faults[u"covered"_qs], u"covered by box") << check.Report();
  EXPECT_EQ(faults[u"crossed"_qs], u"crossed by lined") << check.Report();
  // count() looks without inserting. Using [] here would add an empty entry for "fine" and make
  // the size below 4.
  EXPECT_EQ(faults.count(u"fine"_qs), 0u) << check.Report();
  EXPECT_EQ(faults.size(), 3u) << check.Report();
}

// One CaptionCheck gathers the faults of every window a test opens, and Verdict judges them
// together at the end, so one bad window does not hide the faults of the next.
class CaptionsTest : public EditorTest {
 protected:
  void TearDown() override {
    frmFindEx::CloseCurrent();
    EditorTest::TearDown();
  }

  void Look(QWidget& w, const QString& view) {
    // Pending layout and paint events are handled first, so that the check sees the window as it
    // finally stands.
    QApplication::processEvents();
    check.Check(w, view);
  }

  // Runs `command`, which shows a modal form; the form is checked and closed.
  void Modal(const QString& view, const std::function<void()>& command,
             const std::function<void(QDialog&)>& then = {}) {
    bool shown = false;
    // The handler is handed over before command() runs, because a modal form keeps command() from
    // returning until it is closed. The handler must therefore do all the looking and closing
    // itself.
    ui->DriveModal([&](QDialog& d) {
      shown = true;
      Look(d, view);
      if (then) then(d);
      // `then` may already have closed the form.
      if (d.isVisible()) d.reject();
    });
    command();
    EXPECT_TRUE(shown) << view.toStdString() << " did not open";
  }

  void Verdict() {
    // Without this a test that found no captions at all would pass with an empty fault list.
    EXPECT_GT(check.CaptionsChecked(), 0);
    EXPECT_TRUE(check.Faults().empty()) << check.Report();
  }

  CaptionCheck check;
};

TEST_F(CaptionsTest, TheMainWindowAndItsDialogs) {
  frmMain& w = Main(u"SH53"_qs, 3);
  for (int g = 0; g <= 9; ++g) GroupName(g) = u"ｸﾞﾙｰﾌﾟ名"_qs + QString::number(g);
  w.show();
  Look(w, u"frmMain"_qs);

  Modal(u"frmAbout"_qs, [&] { w.mnuVer_Click(); });
  Modal(u"frmPast"_qs, [&] { w.mnuOptPast_Click(); });
  Modal(u"frmSyame"_qs, [&] { w.mnuSyame_Click(); });
  w.MSFlexGrid1->SetRow(1);
  Modal(u"frmChgGroup"_qs, [&] { w.mnuChgGroup_Click(); });
  Modal(u"frmGroup"_qs, [&] { w.mnuGroup_Click(); }, [&](QDialog& d) {
    auto& group = static_cast<frmGroup&>(d);
    bool named = false;
    // This is set from inside the outer handler, while frmGroup is still open, so that it meets
    // the dialog opened by the double click below. Rejecting that dialog lets the double click
    // return, after which Modal closes frmGroup.
    ui->DriveModal([&](QDialog& name) {
      named = true;
      Look(name, u"frmEditG"_qs);
      name.reject();
    });
    group.MSFlexGrid1->SetRow(2);
    group.MSFlexGrid1_DblClick();
    EXPECT_TRUE(named) << "the group name dialog did not open";
  });
  FindColumn = 3;  // the name column
  Modal(u"frmFind"_qs, [&] { w.p2mnuFind_Click(); }, [](QDialog& d) {
    auto& find = static_cast<frmFind&>(d);
    find.Text1->setText(u"名前"_qs);
    find.Command1_Click();
  });
  // The next line dereferences the result window, so the test stops here if the search did not
  // open one. TearDown closes the window later.
  ASSERT_NE(frmFindEx::Current(), nullptr);
  Look(*frmFindEx::Current(), u"frmFindEx"_qs);

  {
    frmCsv csv(&w);
    csv.show();
    Look(csv, u"frmCsv"_qs);
  }
  {
    frmRun run;
    run.Form_Load();
    run.ShowNow();
    // 420 of 1000 is 42 percent, so the figures shown agree.
    run.SetProgress(42, 420, 1000);
    Look(run, u"frmRun"_qs);
    run.Unload();
  }

  QStringList columns;
  for (int i = 1; i <= 20; ++i) columns << u"列"_qs + QString::number(i);
  const QString csvPath = TempPath(u"book.csv"_qs);
  {
    // The block ends the life of the QFile, which flushes and closes it before the program opens
    // the same path.
    QFile f(csvPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp932::FromQString(columns.join(u',') + u"\r\n"_qs + columns.join(u',') + u"\r\n"_qs));
  }
  ui->AnswerFile(csvPath);
  Modal(u"frmInCsv"_qs, [&] { w.mnuOpen_Click(); });

  Verdict();
}

TEST_F(CaptionsTest, TheEntryEditorOfEveryModelOnEveryPage) {
  for (const QString& model : {u"SH51"_qs, u"SH52"_qs, u"SH53"_qs, u"601SH"_qs, u"602SH"_qs, u"603SH"_qs,
                               u"604SH"_qs}) {
    Main(model, 1);
    Template();
    auto f = Editor();
    f->show();
    // The bound comes from the tab widget itself, so each model is checked on as many pages as its
    // editor has.
    for (int page = 0; page < f->tabOption->count(); ++page) {
      f->tabOption->setCurrentIndex(page);
      Look(*f, model + u" "_qs + f->tabOption->tabText(page));
    }
    f->close();
  }
  Verdict();
}

TEST_F(CaptionsTest, TheQrCodeWindow) {
  frmMain& w = Main(u"604SH"_qs, 2);
  w.show();
  w.MSFlexGrid1->SetRow(1);
  Modal(u"frmQrcode"_qs, [&] { w.pmnuQrcode_Click(); });
  Verdict();
}

}  // namespace
