/*
 * Works the dialog that makes photo-mail addresses out of the list's mail addresses, and checks
 * its modes, previews, questions and results. List() prepares entries with one DoCoMo and one au
 * address and writes the domains to the settings file; Generate() queues the answers and drives
 * the dialog while it is open. In new mode each matching address becomes an appended entry with
 * the photo domain, while in add mode it goes into the same entry as a further address. If a
 * needed domain is missing, the run is refused before the confirmation and changes nothing.
 */
#include <QDialog>
#include <QDir>
#include <QFile>

#include "carriers.h"
#include "frmsyame.h"
#include "mainwindow_fixture.h"
#include "store.h"

namespace {

const QString kDocomo = QString::fromUtf16(DocomoMailDomain);
const QString kAu = QString::fromUtf16(AuMailDomain);
// Has to equal the DoCoMo domain that List() writes, as the results are compared with it.
const QString kDocomoPhoto = u"dcm-photo.example"_qs;
// Both questions are compared character by character, including the wide spaces at the end of the
// line and the carriage return as line break.
const QString kNewQuestion = u"対象ｷｬﾘｱのｱﾄﾞﾚｽより@写ﾒｰﾙｱﾄﾞﾚｽを作成します。　　　\rよろしいですか？"_qs;
const QString kAddQuestion = u"DoCoMoｱﾄﾞﾚｽより@写ﾒｰﾙｱﾄﾞﾚｽを作成します。　　　\rよろしいですか？"_qs;

// The settings file as the user edits it: the one Qt keeps for the program
// under the configuration folder.
QString SettingsFile() { return qEnvironmentVariable("XDG_CONFIG_HOME") + u"/Pelorin/Pelorin.ini"_qs; }

// The refusal that names the carriers in `lines`.
QString MissingText(const QString& lines) {
  // Each carrier in `lines` brings its own leading carriage return, so the list follows the first
  // sentence directly, whether it names one carrier or four.
  return u"次のｷｬﾘｱの@写ﾒｰﾙﾄﾞﾒｲﾝが設定されていません！　　　"_qs + lines + u"\r設定ﾌｧｲﾙ「"_qs + SettingsFile() +
         u"」の\r[PhotoMail]ｾｸｼｮﾝに上記のｷｰで設定して下さい。"_qs;
}

class PhotoMailDialogTest : public MainWindowTest {
 protected:
  // Opens the dialog with the Edit menu's command; `drive` acts on it, and
  // the questions it asks get `answers`.
  void Generate(std::function<void(frmSyame&)> drive, std::initializer_list<MsgAnswer> answers = {}) {
    ui->DriveModal([drive](QDialog& d) {
      auto* f = qobject_cast<frmSyame*>(&d);
      ASSERT_NE(f, nullptr);
      drive(*f);
      // Tests may leave the dialog open, after a refusal for instance. It is cancelled here so
      // that the menu command can return.
      if (f->isVisible()) f->btnCancel_Click();
    });
    // The answers are used in order, one for each question, and have to be queued before the
    // command opens the dialog.
    for (MsgAnswer a : answers) ui->Answer(a);
    window->mnuSyame_Click();
  }
  // The entries 1..n, with a DoCoMo address in entry 2 and an au address in entry 3.
  frmMain& List(int n) {
    frmMain& w = LoadedWindow();
    FillEntries(w, n);
    // The two addresses sit in different mail fields, so a run that looked only at the first one
    // would miss entry 3.
    CardData(2, SlotMail1, PartValue) = u"b@"_qs + kDocomo;
    CardData(3, SlotMail2, PartValue) = u"c@"_qs + kAu;
    DirtyFlag = u"0"_qs;
    // Written after the window is loaded, so the dialog has to take the domains from the file
    // later than start-up.
    GiveDomains(u"dcm-photo.example"_qs, u"au-photo.example"_qs, u"vf-photo.example"_qs, u".isp-photo.example"_qs);
    return w;
  }
  // Writes the photo-mail section of the settings file as a user would.
  static void GiveDomains(const QString& docomo, const QString& au, const QString& voda, const QString& provider) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).path()));
    QFile f(SettingsFile());
    // Truncating replaces the whole file, so a second call leaves nothing of the first one's
    // domains.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // An empty argument still writes its key, but without a value, which the dialog treats as a
    // missing domain.
    f.write((u"[PhotoMail]\nDocomoDomain="_qs + docomo + u"\nAuDomain="_qs + au + u"\nVodafoneDomain="_qs + voda +
             u"\nProviderSuffix="_qs + provider + u"\n"_qs)
                .toUtf8());
  }
  static QString Cell(const frmMain& w, int row, int col) { return w.MSFlexGrid1->TextMatrix(row, col); }
};

TEST_F(PhotoMailDialogTest, OpensInNewEntriesModeWithTheRulesOff) {
  List(3);
  Generate([](frmSyame& f) {
    EXPECT_EQ(f.windowTitle(), u"@写ﾒｰﾙｱﾄﾞﾚｽ一括生成");
    EXPECT_TRUE(f.optNew->isChecked());
    EXPECT_EQ(f.optNew->text(), u"新規ﾒﾓﾘﾀﾞｲﾔﾙを作成");
    EXPECT_EQ(f.optAdd->text(), u"既存ﾒﾓﾘﾀﾞｲﾔﾙに追加");
    EXPECT_EQ(f.Frame1->title(), u" 対象ｷｬﾘｱ ");
    EXPECT_EQ(f.Frame2->title(), u" ﾙｰﾙ設定 ");
    for (QCheckBox* c : {f.chkDocomo, f.chkAu, f.chkVoda, f.chkPc}) {
      EXPECT_TRUE(c->isChecked());
      EXPECT_TRUE(c->isEnabled());
    }
    EXPECT_TRUE(f.optNameOff->isChecked());
    EXPECT_TRUE(f.optKanaOff->isChecked());
    // With both rules off, the labels, previews and text fields of both groups are disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{f.lblName, f.Label2, f.Label4, f.Label5, f.Label6, f.Label7,
                                                      f.txtNameA, f.txtNameZ, f.lblKana, f.Label13, f.Label9,
                                                      f.Label10, f.Label11, f.Label12, f.txtKanaA, f.txtKanaZ}) {
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_EQ(f.lblName->text(), u"ヤマダ");
    EXPECT_EQ(f.lblKana->text(), u"ﾔﾏﾀﾞ");
    EXPECT_EQ(f.btnOk->text(), u"作　成");
    f.btnCancel_Click();
  });
  EXPECT_EQ(DirtyFlag, u"0");
}

TEST_F(PhotoMailDialogTest, RulesAndPreviews) {
  List(3);
  Generate([](frmSyame& f) {
    f.optNameOn->click();
    EXPECT_TRUE(f.txtNameA->isEnabled());
    EXPECT_TRUE(f.lblName->isEnabled());
    EXPECT_FALSE(f.txtKanaA->isEnabled());
    // The preview is the prefix, the sample name and the suffix joined together: 写) and (ﾒ around
    // ヤマダ give 写)ヤマダ(ﾒ.
    f.txtNameA->setText(u"写)"_qs);
    f.txtNameZ->setText(u"(ﾒ"_qs);
    EXPECT_EQ(f.lblName->text(), u"写)ヤマダ(ﾒ");
    // The kana field is still disabled here, yet its preview follows the text.
    f.txtKanaZ->setText(u"ﾒ"_qs);
    EXPECT_EQ(f.lblKana->text(), u"ﾔﾏﾀﾞﾒ");
    f.optNameOff->click();
    EXPECT_FALSE(f.txtNameA->isEnabled());
    EXPECT_EQ(f.txtNameA->text(), u"写)");  // the texts stay

    // Mode add: DoCoMo only, texts emptied, rules off and locked.
    f.optKanaOn->click();
    f.optAdd->click();
    EXPECT_TRUE(f.chkDocomo->isChecked());
    for (QCheckBox* c : {f.chkAu, f.chkVoda, f.chkPc}) EXPECT_FALSE(c->isChecked());
    for (QCheckBox* c : {f.chkDocomo, f.chkAu, f.chkVoda, f.chkPc}) EXPECT_FALSE(c->isEnabled());
    for (QLineEdit* t : {f.txtNameA, f.txtNameZ, f.txtKanaA, f.txtKanaZ}) EXPECT_EQ(t->text(), u"");
    // Emptying the fields brings the preview back to the bare sample name.
    EXPECT_EQ(f.lblName->text(), u"ヤマダ");
    EXPECT_FALSE(f.optNameOn->isEnabled());
    EXPECT_FALSE(f.optKanaOn->isEnabled());
    EXPECT_TRUE(f.optKanaOff->isChecked());
    EXPECT_FALSE(f.txtKanaA->isEnabled());

    // Back to new entries: the carriers come back ticked, the rules stay off.
    f.optNew->click();
    for (QCheckBox* c : {f.chkDocomo, f.chkAu, f.chkVoda, f.chkPc}) {
      EXPECT_TRUE(c->isChecked());
      EXPECT_TRUE(c->isEnabled());
    }
    EXPECT_TRUE(f.optNameOn->isEnabled());
    EXPECT_TRUE(f.optNameOff->isChecked());
    f.btnCancel_Click();
  });
}

TEST_F(PhotoMailDialogTest, OptionsActWhenTheyBecomeSelectedOnly) {
  List(3);
  Generate([](frmSyame& f) {
    // Clicking the mode that is already chosen keeps the carriers as the user left them.
    f.chkAu->setChecked(false);
    f.optNew->click();
    EXPECT_FALSE(f.chkAu->isChecked());
    EXPECT_TRUE(f.chkVoda->isChecked());
    // Choosing a mode from code runs its handler, as a click does.
    f.optAdd->setChecked(true);
    EXPECT_FALSE(f.chkDocomo->isEnabled());
    f.optNew->setChecked(true);
    EXPECT_TRUE(f.chkAu->isChecked());
    EXPECT_TRUE(f.chkAu->isEnabled());
    // The name and kana pairs are independent of each other.
    f.optNameOn->click();
    EXPECT_TRUE(f.optKanaOff->isChecked());
    EXPECT_TRUE(f.optNameOn->isChecked());
    // Prefixes and suffixes are one line, however they are pasted.
    PasteWithKeys(f.txtNameA, u"写\r\n)"_qs);
    EXPECT_EQ(f.txtNameA->text(), u"写");
    EXPECT_EQ(f.lblName->text(), u"写ヤマダ");
    f.btnCancel_Click();
  });
}

TEST_F(PhotoMailDialogTest, AnEmptyListOpensNothing) {
  LoadedWindow();
  window->mnuSyame_Click();
  // Neither the dialog nor a message was recorded.
  EXPECT_TRUE(ui->Calls().empty());
}

TEST_F(PhotoMailDialogTest, NoKeepsTheDialogOpenAndCancelChangesNothing) {
  frmMain& w = List(3);
  Generate([](frmSyame& f) {
    f.btnOk_Click();
    EXPECT_TRUE(f.isVisible());
    f.close();  // the close box
  }, {MsgAnswer::No});
  // The opening of the dialog is recorded as a call as well, so the message boxes are picked out
  // by kind.
  const auto q = ui->CallsOf(RecordingUi::Kind::MessageBox);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].text, kNewQuestion);
  EXPECT_EQ(q[0].title, u"確認");
  EXPECT_EQ(q[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(q[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 4);
  // No fourth entry was made in the store either, not just no row in the grid.
  EXPECT_FALSE(CardData.HasMemoryNo(4));
  EXPECT_EQ(DirtyFlag, u"0");
}

TEST_F(PhotoMailDialogTest, NewEntriesAreAppendedAndShown) {
  frmMain& w = List(3);
  Generate([](frmSyame& f) {
    f.optNameOn->click();
    f.txtNameA->setText(u"写"_qs);
    f.btnOk_Click();
    EXPECT_FALSE(f.isVisible());
  }, {MsgAnswer::Yes});
  EXPECT_EQ(DirtyFlag, u"1");
  // The header, the three old entries and the two new ones.
  ASSERT_EQ(w.MSFlexGrid1->Rows(), 6);
  EXPECT_EQ(Cell(w, 4, 3), u"写名前2");
  // The old entries hold 10, 11 and 12, so the first new one gets 13.
  EXPECT_EQ(Cell(w, 4, 1), u"13");
  EXPECT_EQ(Cell(w, 4, 8), u"b@"_qs + kDocomoPhoto);
  EXPECT_EQ(Cell(w, 5, 3), u"写名前3");
  // A new entry takes over the group of the entry it was made from.
  EXPECT_EQ(Cell(w, 5, 2), u"3:ｸﾞﾙｰﾌﾟ3");
  // The cursor goes to the first new row and selects that row only, across all columns.
  EXPECT_EQ(w.MSFlexGrid1->Row(), 4);
  EXPECT_EQ(w.MSFlexGrid1->RowSel(), 4);
  EXPECT_EQ(w.MSFlexGrid1->ColSel(), 12);
  // Redrawing has to be on again after the run, or the grid would not show the new rows.
  EXPECT_TRUE(w.MSFlexGrid1->Redraw());
  EXPECT_EQ(w.StatusBar1->PanelText(1), u"全 5 件");
}

TEST_F(PhotoMailDialogTest, TheThousandthEntryEndsTheRunWithAWarning) {
  frmMain& w = List(999);
  // Entries 1 to 989 hold 10 to 998. Moving the last ten to 9999 leaves 999 as the one number for
  // the new entry.
  for (int e = 990; e <= 999; ++e) CardData(e, SlotMemoryNo, PartValue) = u"9999"_qs;  // 999 stays free
  // A second address to convert, so there is still work left when entry 1000 has been made from
  // entry 2.
  CardData(3, SlotMail2, PartValue) = u"c@"_qs + kDocomo;
  Generate([](frmSyame& f) { f.btnOk_Click(); }, {MsgAnswer::Yes});
  const auto messages = ui->Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], u"件数が1,000件を超えましたので処理を中断します。　　");
  // Call 0 is the dialog, 1 the question and 2 the warning, while Messages() leaves the dialog out
  // and has the warning at 1.
  EXPECT_EQ(ui->Calls()[2].title, u"警告");
  EXPECT_EQ(ui->Calls()[2].icon, MsgIcon::Exclamation);
  // A thousand entries and the header: what was made before the stop is kept, and the list counts
  // as changed.
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 1001);
  EXPECT_EQ(Cell(w, 1000, 3), u"名前2");
  EXPECT_EQ(Cell(w, 1000, 1), u"999");
  EXPECT_TRUE(w.MSFlexGrid1->Redraw());
  EXPECT_EQ(DirtyFlag, u"1");
}

TEST_F(PhotoMailDialogTest, NoFreeMemoryNumberEndsTheRunWithAWarning) {
  // Numbers below 10 are unused here but do not count as free, so the run finds none.
  frmMain& w = List(990);  // memory numbers 10 to 999
  Generate([](frmSyame& f) { f.btnOk_Click(); }, {MsgAnswer::Yes});
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[1], u"空きﾒﾓﾘNo.がありませんので処理を中断します。　　");
  EXPECT_EQ(ui->Calls()[2].title, u"警告");
  // Still 990 entries and the header, so nothing was appended before the warning.
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 991);
  EXPECT_FALSE(CardData.HasMemoryNo(991));
}

TEST_F(PhotoMailDialogTest, AddModeWritesIntoTheEntriesThemselves) {
  frmMain& w = List(3);
  Generate([](frmSyame& f) {
    f.optAdd->click();
    f.btnOk_Click();
  }, {MsgAnswer::Yes});
  EXPECT_EQ(ui->Messages()[0], kAddQuestion);
  EXPECT_EQ(DirtyFlag, u"1");
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 4);
  // Column 9 is the second mail field: the new address goes beside the original in column 8.
  EXPECT_EQ(Cell(w, 2, 9), u"b@"_qs + kDocomoPhoto);
  // Entry 3 has an au address, which add mode passes over, so its empty first field stays empty.
  EXPECT_EQ(CardData(3, SlotMail1, PartValue), u"");
}

TEST_F(PhotoMailDialogTest, WithoutDomainsCreateSaysWhereToSetThemAndChangesNothing) {
  frmMain& w = List(3);
  // Has to come after List(), which writes the domains.
  ClearAllSettings();
  Generate([](frmSyame& f) {
    f.btnOk_Click();
    EXPECT_TRUE(f.isVisible());
    f.optAdd->click();
    f.btnOk_Click();
    EXPECT_TRUE(f.isVisible());
  });
  const auto calls = ui->CallsOf(RecordingUi::Kind::MessageBox);
  ASSERT_EQ(calls.size(), 2u);  // no confirmation was asked
  // New mode starts with all four carriers ticked, so each of them is named, in the order of the
  // boxes.
  EXPECT_EQ(calls[0].text, MissingText(u"\r　DoCoMo → DocomoDomain\r　au/Tu-ka → AuDomain\r　vodafone → VodafoneDomain"
                                       u"\r　ﾊﾟｿｺﾝ → ProviderSuffix"_qs));
  EXPECT_EQ(calls[0].title, u"エラー");
  EXPECT_EQ(calls[0].icon, MsgIcon::Critical);
  EXPECT_EQ(calls[0].buttons, MsgButtons::OK);
  EXPECT_EQ(calls[1].text, MissingText(u"\r　DoCoMo → DocomoDomain"_qs));  // mode add needs DoCoMo's only
  EXPECT_EQ(DirtyFlag, u"0");
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 4);
  EXPECT_FALSE(CardData.HasMemoryNo(4));
  // This is the field add mode would have filled.
  EXPECT_EQ(CardData(2, SlotMail2, PartValue), u"");
}

TEST_F(PhotoMailDialogTest, OnlyTheTickedCarriersNeedADomain) {
  frmMain& w = List(3);
  GiveDomains(u"dcm.example"_qs, u"au.example"_qs, {}, {});
  Generate([](frmSyame& f) {
    // Vodafone's domain is missing too, but an unticked carrier is left out of the refusal.
    f.chkVoda->setChecked(false);
    f.btnOk_Click();  // ﾊﾟｿｺﾝ is still ticked
    EXPECT_TRUE(f.isVisible());
    f.chkPc->setChecked(false);
    f.btnOk_Click();
  }, {MsgAnswer::Yes});
  const auto messages = ui->Messages();
  // One refusal and one question. The queued Yes goes to the question, since a refusal needs no
  // answer.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], MissingText(u"\r　ﾊﾟｿｺﾝ → ProviderSuffix"_qs));
  EXPECT_EQ(messages[1], kNewQuestion);
  ASSERT_EQ(w.MSFlexGrid1->Rows(), 6);
  EXPECT_EQ(Cell(w, 4, 8), u"b@dcm.example");
  // The au address was in the second mail field of entry 3, but in the new entry it moves to the
  // first.
  EXPECT_EQ(Cell(w, 5, 8), u"c@au.example");
  EXPECT_EQ(DirtyFlag, u"1");
}

}  // namespace
