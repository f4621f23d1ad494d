/*
 * Checks the toolkit calls a program makes: dialogs, display text and file filters, stored
 * settings, and window state and width. While a RecordingUi is alive, MsgBox, InputBox and Ui()
 * reach it; it replies from answers queued beforehand and keeps a list of the calls. A dialog test
 * therefore builds it first, queues what it needs, and only then makes the calls. The failures it
 * is meant to raise are caught through gtest-spi, and the settings test writes a real INI file.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "formgeometry.h"
#include "recording_ui.h"
#include "runtime_error.h"
#include "settings.h"
#include "uiservices.h"

namespace {

TEST(RecordingUiTest, AnswersQuestionsFromTheScriptAndRecordsEverything) {
  RecordingUi ui;
  // The OK-only box below takes nothing from this script, so the single No is still there for the
  // Yes/No box.
  ui.Answer(MsgAnswer::No).AnswerInput(u"42"_qs).AnswerFile(u"/tmp/x.vcf"_qs).AnswerFont(std::nullopt);
  EXPECT_EQ(MsgBox(u"notice\r2nd"_qs, MsgButtons::OK, MsgIcon::Information, u"注意事項"_qs), MsgAnswer::OK);
  EXPECT_EQ(MsgBox(u"sure?"_qs, MsgButtons::YesNo, MsgIcon::Question, u"確認"_qs), MsgAnswer::No);
  EXPECT_EQ(InputBox(u"start"_qs, u"t"_qs), u"42");
  EXPECT_EQ(Ui().SaveFileDialog({u"名前を付けて保存"_qs, u"a|*.vcf"_qs, 1, {}, {}, nullptr}), u"/tmp/x.vcf");
  EXPECT_FALSE(Ui().FontDialog({u"F"_qs, 9, false, false}, nullptr).has_value());
  // An assertion, because the lines below index into the list.
  ASSERT_EQ(ui.Calls().size(), 5u);
  EXPECT_EQ(ui.Calls()[0].text, u"notice\r2nd") << "the CR is kept";
  EXPECT_EQ(ui.Calls()[0].icon, MsgIcon::Information);
  EXPECT_EQ(ui.Calls()[1].title, u"確認");
  EXPECT_EQ(ui.Calls()[3].filter, u"a|*.vcf");
  EXPECT_TRUE(ui.ScriptConsumed());
}

// The variable starts as Yes, so Cancel at the end can only have come from the recorder.
TEST(RecordingUiTest, AnUnexpectedQuestionFailsAndGetsTheSafeAnswer) {
  MsgAnswer a = MsgAnswer::Yes;
  EXPECT_NONFATAL_FAILURE(
      {
        RecordingUi ui;
        a = MsgBox(u"保存しますか"_qs, MsgButtons::YesNoCancel, MsgIcon::Information, u"保存の確認"_qs);
      },
      "unexpected message box");
  EXPECT_EQ(a, MsgAnswer::Cancel);
  // The unused answer is reported when the recorder is destroyed, so its whole life has to lie
  // inside the macro.
  EXPECT_NONFATAL_FAILURE(
      {
        RecordingUi ui;
        ui.Answer(MsgAnswer::Yes);
      },
      "never asked for");
}

TEST(RecordingUiTest, ModalFormsAreDrivenWhileShown) {
  RecordingUi ui;
  QDialog form;
  form.setObjectName(u"frmTest"_qs);
  auto* ok = new QPushButton(u"O.K"_qs, &form);
  QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
  bool sawItShown = false;
  // The driver runs from within ShowModal, and the click closes the form through accept().
  ui.DriveModal([&](QDialog& f) {
    sawItShown = f.isVisible();
    ok->click();
  });
  EXPECT_EQ(Ui().ShowModal(form, nullptr), QDialog::Accepted);
  EXPECT_TRUE(sawItShown);
  EXPECT_EQ(ui.CallsOf(RecordingUi::Kind::Modal).at(0).text, u"frmTest");

  // Declared outside the macro so that its state can still be checked after ShowModal has reported
  // and closed it.
  QDialog stuck;
  EXPECT_NONFATAL_FAILURE(
      {
        ui.DriveModal([](QDialog&) {});
        Ui().ShowModal(stuck, nullptr);
      },
      "left open");
  EXPECT_FALSE(stuck.isVisible());
}

TEST(UiTextTest, CarriageReturnsBecomeLineBreaksAndFiltersConvert) {
  // CR LF counts as one break, not two.
  EXPECT_EQ(DisplayText(u"a\rb\r\nc\nd"_qs), u"a\nb\nc\nd");
  // A pattern already in the description is not added twice; only the missing space is put in.
  EXPECT_EQ(QtNameFilters(u"vCard (*.vcf)|*.vcf|ｶﾝﾏ区切り(*.csv)|*.csv"_qs),
            (QStringList{u"vCard (*.vcf)"_qs, u"ｶﾝﾏ区切り (*.csv)"_qs}));
  EXPECT_EQ(QtNameFilters(u"Pictures|*.jpg;*.png|All|*.*"_qs),
            (QStringList{u"Pictures (*.jpg *.png)"_qs, u"All (*)"_qs}));
}

TEST(SettingsTest, ValuesSurviveAndAbsentKeysAreEmpty) {
  // The store lives in the test's own XDG_CONFIG_HOME.
  const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
  // With an empty value the path below would start at the root folder.
  ASSERT_FALSE(home.isEmpty());
  SaveSetting(u"Pelorin"_qs, u"Settings"_qs, u"ColWidth3"_qs, u"2000"_qs);
  SaveSetting(u"Pelorin"_qs, u"Settings"_qs, u"FontName"_qs, u"Noto, Sans"_qs);
  EXPECT_EQ(GetSetting(u"Pelorin"_qs, u"Settings"_qs, u"ColWidth3"_qs), u"2000");
  EXPECT_EQ(GetSetting(u"Pelorin"_qs, u"Settings"_qs, u"FontName"_qs), u"Noto, Sans");
  EXPECT_EQ(GetSetting(u"Pelorin"_qs, u"Settings"_qs, u"MainLeft"_qs), u"");
  EXPECT_EQ(GetSetting(u"Pelorin"_qs, u"Settings"_qs, u"MainLeft"_qs, u"d"_qs), u"d");
  // Written at once, into the user's configuration folder.
  QFile ini(home + u"/Pelorin/Pelorin.ini"_qs);
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QByteArray text = ini.readAll();
  EXPECT_TRUE(text.contains("[Settings]"));
  EXPECT_TRUE(text.contains("ColWidth3=2000"));
}

TEST(FormGeometryTest, WindowStateNumbers) {
  QWidget w;
  w.resize(300, 200);
  // Set before the first show, the state has to survive it.
  SetFormWindowState(w, 2);
  w.show();
  EXPECT_EQ(FormWindowState(w), 2);
  SetFormWindowState(w, 0);
  EXPECT_EQ(FormWindowState(w), 0);
  EXPECT_THROW(SetFormWindowState(w, 3), RuntimeError);
  SetFormWidth(w, 6000);
  EXPECT_EQ(FormWidth(w), 6000.0);
}

}  // namespace
