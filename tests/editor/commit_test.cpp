// O.K, cancel and the commit: the checks with their messages, a memory
// number another entry uses, and what is written into the store.
#include "editor_fixture.h"

namespace {

// Supplies an editor whose fields would pass every check, so that a test changes just what it is
// about.
class CommitTest : public EditorTest {
 protected:
  // An editor on a new entry 4 of a list of three (memory numbers 10 to 12).
  std::unique_ptr<frmEdit> NewEntryEditor(const QString& model = u"SH53"_qs) {
    // Main() builds the list first, then the working copy and the entry position are set. The
    // editor is opened last because it takes its fields from them.
    Main(model, 3);
    Template({{SlotName, u"山田"_qs}, {SlotKana, u"ﾔﾏﾀﾞ"_qs}});
    EditBuf(SlotMemoryNo, PartValue) = u"20"_qs;
    CurEntry = 4;
    EditMode = u"add"_qs;
    return Editor();
  }
};

TEST_F(CommitTest, TheFirstFailingCheckRefusesWithItsMessageAndFocus) {
  struct Case {
    const char* what;
    // Spoils the valid editor, in most cases in a single field.
    std::function<void(frmEdit&)> set;
    const char16_t* message;
    const char* focus;
  };
  const Case cases[] = {
      {"no memory number", [](frmEdit& f) { f.txtMdno->SetText({}); }, u"ﾒﾓﾘNo.を入力して下さい。　　　", "txtMdno"},
      {"memory number not a number", [](frmEdit& f) { f.txtMdno->SetText(u"1,000"_qs); }, u"不正なﾒﾓﾘNo.です。　　　",
       "txtMdno"},
      {"a blank is not a number", [](frmEdit& f) { f.txtMdno->SetText(u" "_qs); }, u"不正なﾒﾓﾘNo.です。　　　", "txtMdno"},
      {"no name", [](frmEdit& f) { f.txtName->SetText({}); }, u"名前を入力して下さい。　　　", "txtName"},
      {"no reading", [](frmEdit& f) { f.txtKana->SetText({}); }, u"カナを入力して下さい。　　　", "txtKana"},
      {"phone with letters", [](frmEdit& f) { f.txtTel2->SetText(u"03-12ab"_qs); }, u"不正な電話番号です。　　　",
       "txtTel2"},
      {"phone of hyphens only", [](frmEdit& f) { f.txtTel1->SetText(u"---"_qs); }, u"不正な電話番号です。　　　",
       "txtTel1"},
      {"full-width hyphen", [](frmEdit& f) { f.txtTel3->SetText(u"03－1234"_qs); }, u"不正な電話番号です。　　　",
       "txtTel3"},
      {"mail with a full-width at sign", [](frmEdit& f) { f.txtMail3->SetText(u"a＠b"_qs); },
       u"不正なメールアドレスです。　　　", "txtMail3"},
      {"the memory number is checked before the phone",
       [](frmEdit& f) {
         // Two faults at once: the single message and the focus must belong to the memory number,
         // which fixes the order of the checks.
         f.txtMdno->SetText({});
         f.txtTel1->SetText(u"x"_qs);
       },
       u"ﾒﾓﾘNo.を入力して下さい。　　　", "txtMdno"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = NewEntryEditor();
    const EntryData before = CardData.Entry(4);
    c.set(*f);
    // Drops the calls made while the editor was being opened, so that the count below covers the
    // click alone.
    ui->ClearCalls();
    f->Command1->click();
    ASSERT_EQ(ui->Calls().size(), 1u);
    const auto& call = ui->Calls()[0];
    EXPECT_EQ(call.text, QString::fromUtf16(c.message));
    EXPECT_EQ(call.title, u"エラー");
    EXPECT_EQ(call.icon, MsgIcon::Critical);
    EXPECT_EQ(call.buttons, MsgButtons::OK);
    EXPECT_EQ(f->focusWidget()->objectName().toStdString(), c.focus);
    // KeepOpen at 1 is how a refusal tells the O.K handler not to close the editor.
    EXPECT_EQ(f->KeepOpen, 1);
    EXPECT_EQ(f->result(), 0) << "the window stays open";
    EXPECT_FALSE(CardData.HasMemoryNo(4));
    EXPECT_EQ(DirtyFlag, u"");
    // The editor goes before the main window, and both are built anew for the next case.
    f.reset();
    window.reset();
  }
}

TEST_F(CommitTest, NumbersAndAddressesThatPass) {
  auto f = NewEntryEditor();
  f->txtTel1->SetText(u"03-1234-5678"_qs);
  f->txtTel2->SetText(u"*31#"_qs);
  f->txtTel3->SetText(u"+81-90-1234-5678"_qs);  // a sign: still a number
  // An ASCII at sign anywhere is enough for a mail address; nothing is required on either side of
  // it.
  f->txtMail1->SetText(u"a@"_qs);
  f->txtMail2->SetText(u"@"_qs);
  f->txtMdno->SetText(u"9998"_qs);
  // Runs the checks and the commit without closing the editor, so the fields can still be used
  // afterwards. KeepOpen tells the outcome: 0 for stored, 1 for refused.
  f->Command1_Click_sub();
  EXPECT_EQ(f->KeepOpen, 0);
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(Stored(SlotTel2), u"*31#");
  EXPECT_EQ(Stored(SlotMemoryNo), u"9998");
}

TEST_F(CommitTest, AMemoryNumberInUseIsOverwrittenOnlyWhenTheUserAgrees) {
  auto f = NewEntryEditor();
  // Compared as a number, "010" is 10, which entry 1 uses; the message and the store keep it as
  // typed.
  f->txtMdno->SetText(u"010"_qs);
  ui->Answer(MsgAnswer::No);
  f->Command1_Click_sub();
  ASSERT_EQ(ui->Calls().size(), 1u);
  EXPECT_EQ(ui->Calls()[0].text,
            u"ﾒﾓﾘNo. 010 は既に使用されています。　　　\r上書きしますか？　　　");
  EXPECT_EQ(ui->Calls()[0].title, u"警告");
  EXPECT_EQ(ui->Calls()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(ui->Calls()[0].buttons, MsgButtons::YesNo);
  // After No the editor stays open, and neither the target entry nor the entry in the store has
  // changed.
  EXPECT_EQ(f->KeepOpen, 1);
  EXPECT_EQ(CurEntry, 4);
  EXPECT_EQ(CardData(1, SlotName, PartValue), u"名前1");

  EditBuf(SlotAddress, PartValue) = u"住所"_qs;  // a slot the window does not show
  // KeepOpen still holds 1 from the refused try, so it is put back before the next one.
  f->KeepOpen = 0;
  ui->Answer(MsgAnswer::Yes);
  f->Command1_Click_sub();
  EXPECT_EQ(f->KeepOpen, 0);
  // After Yes the commit turns into an edit of entry 1: CurEntry and EditMode change with it,
  // which is what the main window goes by afterwards.
  EXPECT_EQ(CurEntry, 1);
  EXPECT_EQ(EditMode, u"edit");
  EXPECT_EQ(CardData(1, SlotName, PartValue), u"山田");
  EXPECT_EQ(CardData(1, SlotMemoryNo, PartValue), u"010") << "stored as typed";
  EXPECT_EQ(CardData(1, SlotAddress, PartValue), u"住所");
  EXPECT_FALSE(CardData.HasMemoryNo(4)) << "no new entry in add mode";
}

TEST_F(CommitTest, TheDuplicateWalkEndsAtTheFirstEntryWithoutAMemoryNumber) {
  auto f = NewEntryEditor();
  // Replaces entry 3's number 12, so that a later step can collide with 9999.
  CardData(3, SlotMemoryNo, PartValue) = u"9999"_qs;
  CardData(6, SlotMemoryNo, PartValue) = u"30"_qs;  // behind the empty entry 4 and 5
  f->txtMdno->SetText(u"30.7"_qs);
  // The walk goes 10, 11, 9999 and stops at entry 4, so entry 6 is not reached and no question
  // comes up.
  f->Command1_Click_sub();
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(Stored(SlotMemoryNo), u"30.7");

  // Entry 4 now holds 30.7, so the next free place is entry 5.
  CurEntry = 5;
  f->txtMdno->SetText(u"9999"_qs);  // 9999 is a number like any other
  ui->Answer(MsgAnswer::No);
  f->Command1_Click_sub();
  EXPECT_EQ(ui->Messages().size(), 1u);
  // Takes the place of entry 2's 11. Typing 11 now collides with nothing, so the count of messages
  // stays at one and the commit goes through.
  CardData(2, SlotMemoryNo, PartValue) = u"abc"_qs;  // no number: matches nothing
  f->KeepOpen = 0;
  f->txtMdno->SetText(u"11"_qs);
  f->Command1_Click_sub();
  EXPECT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(f->KeepOpen, 0);
}

TEST_F(CommitTest, FixedFieldsAreWrittenWithTheirPropertyNames) {
  auto f = NewEntryEditor();
  // A different property name from the one the commit must write, to show that it is replaced and
  // not kept.
  EditBuf(SlotPersonal, PartName) = u"NOTE"_qs;
  EditBuf(SlotKana, PartParams).clear();  // an entry read from a file without a reading
  // Hiragana and full-width characters come out as half-width ones, and a voiced sound becomes two
  // characters: だ turns into ﾀﾞ.
  f->txtKana->SetText(u"やまだ　タロウ１"_qs);
  f->chkSecret->setChecked(true);
  f->frmGno->SetListIndex(-1);
  f->txtTel1->SetText(u"09011112222"_qs);
  f->cmbTel1->SetListIndex(3);
  f->txtMail2->SetText(u"x@y"_qs);
  f->txtPersonal->SetText(u"個人"_qs);
  f->Command1_Click_sub();
  EXPECT_EQ(Stored(SlotKana), u"ﾔﾏﾀﾞ ﾀﾛｳ1");
  EXPECT_EQ(CardData(4, SlotKana, PartName), u"SOUND");
  EXPECT_EQ(CardData(4, SlotKana, PartParams), u"X-IRMC-N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE")
      << "the coded reading says it is coded";
  EXPECT_EQ(Stored(SlotClass), u"PRIVATE");
  EXPECT_EQ(Stored(SlotGroupNo), u"0") << "without a group chosen: group 0";
  EXPECT_EQ(CardData(4, SlotTel1, PartName), u"TEL");
  EXPECT_EQ(CardData(4, SlotTel1, PartParams), u"VOICE;WORK");
  // Phone 2 was left blank, so it gets no property name, while the filled phone 1 does.
  EXPECT_EQ(CardData(4, SlotTel2, PartName), u"");
  EXPECT_EQ(CardData(4, SlotMail2, PartName), u"EMAIL");
  EXPECT_EQ(CardData(4, SlotPersonal, PartName), u"X-JPGSH-PERSONAL");
  EXPECT_EQ(Stored(SlotPersonal), u"個人");
  EXPECT_EQ(DirtyFlag, u"1");
  // The store says PRIVATE while the working copy still says PUBLIC, so the commit collects its
  // values apart from EditBuf.
  EXPECT_EQ(EditBuf(SlotClass, PartValue), u"PUBLIC") << "the working copy is not changed";
}

// Most cases first switch a page on, Option3 for calls and Option14 for mail, because with the
// page off its settings are stored in their OFF form whatever else is chosen.
TEST_F(CommitTest, OptionValuesFollowTheControls) {
  struct Case {
    const char* what;
    const char16_t* model;
    std::function<void(frmEdit&)> set;
    int slot;
    const char16_t* value;
  };
  const Case cases[] = {
      {"vibration ON without a pattern", u"SH53",
       [](frmEdit& f) {
         // No pattern is picked, so the list's "nothing selected" index of -1 goes into the value
         // as it is.
         f.Option3->SetValue(true);
         f.optBiv0->SetValue(true);
       },
       SlotVibNo, u"ON;-1"},
      {"SH52 stores the first colour as 1", u"SH52",
       [](frmEdit& f) {
         // The same choices as in the SH53 case below: pattern index 2 is stored as 2 on both, but
         // colour index 0 becomes 1 on SH52 and stays 0 on SH53.
         f.Option3->SetValue(true);
         f.optLanp0->SetValue(true);
         f.cmbLanp0P->SetListIndex(2);
         f.cmbLanp0C->SetListIndex(0);
       },
       SlotLampNo, u"ON1;2;1"},
      {"SH53 stores it as 0", u"SH53",
       [](frmEdit& f) {
         f.Option3->SetValue(true);
         f.optLanp0->SetValue(true);
         f.cmbLanp0P->SetListIndex(2);
         f.cmbLanp0C->SetListIndex(0);
       },
       SlotLampNo, u"ON1;2;0"},
      {"SH52's SMAF-linked light", u"SH52",
       [](frmEdit& f) {
         // No pattern or colour is picked here; this choice stores the fixed value "ON2;5;0".
         f.Option3->SetValue(true);
         f.optLanp1->SetValue(true);
       },
       SlotLampNo, u"ON2;5;0"},
      {"a graphic on 604SH", u"604SH",
       [](frmEdit& f) {
         f.Option3->SetValue(true);
         f.Option1->SetValue(true);
       },
       SlotSubGraphic, u"ON;0"},
      {"a graphic on SH53", u"SH53",
       [](frmEdit& f) {
         f.Option3->SetValue(true);
         f.Option1->SetValue(true);
         // The list index becomes the number after ON: 4 here.
         f.cmbSub2->SetListIndex(4);
       },
       SlotSubGraphic, u"ON;4"},
      {"picture ON without a file", u"SH53", [](frmEdit& f) { f.Option5->SetValue(true); }, SlotPictFile,
       u"OFF;0;OFF"},
      {"mail tone without a ring time", u"SH53",
       [](frmEdit& f) {
         f.Option14->SetValue(true);
         // The ring time is the last part of the value, so an empty field leaves a trailing
         // semicolon.
         f.Text2->SetText({});
       },
       SlotMailRingFile, u"ON;0;5;"},
      {"a ring time outside 01 to 99, as typed", u"SH53",
       [](frmEdit& f) {
         f.Option14->SetValue(true);
         // The ring time has no range check on commit, so 150 is neither refused nor cut to two
         // digits.
         f.Text2->SetText(u"150"_qs);
       },
       SlotMailRingFile, u"ON;0;5;150"},
      {"mail page off", u"SH53", [](frmEdit& f) { f.Option15->SetValue(true); }, SlotMailVibNo, u"OFF;1"},
      {"mail vibration OFF on a page that is on", u"SH53",
       [](frmEdit& f) {
         // With the page on and vibration off the second number is 0, whereas a page that is off
         // gives "OFF;1" in the case above.
         f.Option14->SetValue(true);
         f.Option7->SetValue(true);
       },
       SlotMailVibNo, u"OFF;0"},
      {"call page off", u"SH53", [](frmEdit& f) { f.Option4->SetValue(true); }, SlotRingFile, u"OFF;0;00"},
      {"a voice tone on 602SH", u"602SH",
       [](frmEdit& f) {
         f.Option3->SetValue(true);
         f.optRing2->SetValue(true);
         // The folder's number becomes the middle part of the value and the file name the last:
         // "ON;2;v.svr".
         f.opt_folder(2)->SetValue(true);
         f.cmbRing2->SetText(u"v.svr"_qs);
       },
       SlotRingFile, u"ON;2;v.svr"},
      {"received folder ON", u"SH53", [](frmEdit& f) { f.Option11->SetValue(true); }, SlotMailFolder, u"ON;0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = NewEntryEditor(QString::fromUtf16(c.model));
    c.set(*f);
    f->Command1_Click_sub();
    // A refused commit stores nothing, so comparing the value would make no sense after it.
    ASSERT_EQ(f->KeepOpen, 0);
    EXPECT_EQ(Stored(c.slot), QString::fromUtf16(c.value));
    f.reset();
    window.reset();
  }
}

TEST_F(CommitTest, CancelEmptiesTheWorkingCopyAndStoresNothing) {
  auto f = NewEntryEditor();
  f->txtName->SetText({});
  f->Command1->click();  // refused
  f->Command2->click();
  EXPECT_EQ(f->result(), QDialog::Rejected);
  // Slots are numbered from 1, so the loop runs up to and including SlotCount, through all three
  // parts of each slot.
  for (int s = 1; s <= SlotCount; ++s) {
    for (int p : {PartName, PartParams, PartValue}) ASSERT_TRUE(EditBuf(s, p).isEmpty()) << s;
  }
  EXPECT_FALSE(CardData.HasMemoryNo(4));
  EXPECT_EQ(DirtyFlag, u"");
  // Cancel clears the working copy but leaves the position and the mode, which the main window
  // still needs to decide whether a row is added.
  EXPECT_EQ(CurEntry, 4);
  EXPECT_EQ(EditMode, u"add");
}

TEST_F(CommitTest, OkWithoutAChangeStillMarksTheDataChanged) {
  Main(u"SH53"_qs, 2);
  // A value other than the expected "1", so that the check at the end shows the commit set it.
  DirtyFlag = u"0"_qs;
  EditBuf = CardData.Entry(2);
  // The same reading goes into the working copy and the store, so the two agree. It is half-width
  // already, so the conversion on commit has nothing to change.
  EditBuf(SlotKana, PartValue) = u"ﾅ"_qs;
  CardData(2, SlotKana, PartValue) = u"ﾅ"_qs;
  CurEntry = 2;
  auto f = Editor();
  f->Command1->click();
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_EQ(DirtyFlag, u"1");
}

}  // namespace
