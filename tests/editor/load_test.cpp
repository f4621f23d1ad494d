// Loading an entry into the editor: fixed fields, kinds, and the option
// values split into their fields, model by model.
#include "editor_fixture.h"

namespace {

using LoadTest = EditorTest;

TEST_F(LoadTest, FixedFieldsAndKinds) {
  Main();
  struct Case {
    const char16_t* group;
    int groupItem;
  };
  // The number is cut to a whole one, so "9.5" gives item 9 and "03" item 3. "-0.5" selects
  // nothing instead of being cut to item 0, and "12" lies past the ten groups.
  const Case groups[] = {{u"3", 3}, {u"", -1}, {u"9.5", 9}, {u"-0.5", -1}, {u"12", -1}, {u"x", -1}, {u"03", 3}};
  for (const Case& c : groups) {
    Template({{SlotGroupNo, QString::fromUtf16(c.group)}});
    EXPECT_EQ(Editor()->frmGno->ListIndex(), c.groupItem) << Visible(QString::fromUtf16(c.group));
  }

  Template({{SlotClass, u"PRIVATE"_qs}, {SlotName, u""_qs}, {SlotKana, u"ﾖﾐ"_qs}, {SlotPersonal, u"メモ"_qs},
            {SlotTel1, u"090"_qs}, {SlotTel2, u"03"_qs}, {SlotMail1, u"a@b"_qs}});
  EditBuf(SlotTel1, PartParams) = u"VOICE;HOME"_qs;
  // The same two words in the other order match no kind, so the list stays at -1 although the slot
  // has a number.
  EditBuf(SlotTel2, PartParams) = u"HOME;VOICE"_qs;
  EditBuf(SlotTel3, PartParams) = u"CELL"_qs;  // no number: no kind
  EditBuf(SlotMail1, PartParams) = u"CELL"_qs;
  // Template has set CurEntry to 1. Another number shows that Text3 takes its text from CurEntry
  // when the editor loads.
  CurEntry = 7;
  auto f = Editor();
  EXPECT_TRUE(f->chkSecret->isChecked());
  EXPECT_EQ(f->txtKana->Text(), u"ﾖﾐ") << "an empty name does not take the reading with it";
  EXPECT_EQ(f->txtPersonal->Text(), u"メモ");
  EXPECT_EQ(f->cmbTel1->Text(), u"自宅");
  EXPECT_EQ(f->cmbTel2->ListIndex(), -1);
  EXPECT_EQ(f->cmbTel3->ListIndex(), -1);
  EXPECT_EQ(f->cmbMail1->Text(), u"携帯");
  EXPECT_EQ(f->Text3->Text(), u"7");

  // The class is compared with its case: only PRIVATE in capitals ticks the box.
  Template({{SlotClass, u"private"_qs}});
  EXPECT_FALSE(Editor()->chkSecret->isChecked());
}

TEST_F(LoadTest, ToneValuesSetTheirPageSwitchAndTheirGroup) {
  Main();
  // The parts are switch, kind and item, and a mail tone has one more that goes to Text2.
  // "OFF;0;05;10" therefore gives page off, fixed pattern, item 5 and "10".
  Template({{SlotRingFile, u"ON;0;05"_qs}, {SlotMailRingFile, u"OFF;0;05;10"_qs}});
  auto f = Editor();
  EXPECT_TRUE(f->Option3->Value());
  EXPECT_TRUE(f->optRing0->Value());
  EXPECT_EQ(f->cmbRing0->ListIndex(), 5);
  EXPECT_TRUE(f->cmbRing0->isEnabled());
  EXPECT_TRUE(f->Option15->Value());
  EXPECT_TRUE(f->Option10->Value());
  EXPECT_EQ(f->Combo5->ListIndex(), 5);
  EXPECT_EQ(f->Text2->Text(), u"10");
  EXPECT_FALSE(f->Combo5->isEnabled()) << "a page switched off disables its controls";

  // "00" has to be read as item 0. In the mail value the last part still reaches Text2, although
  // the kind before it selects no button.
  Template({{SlotRingFile, u"OFF;0;00"_qs}, {SlotMailRingFile, u"OFF;2;x.svr;10"_qs}});
  f = Editor();
  EXPECT_TRUE(f->Option4->Value());
  EXPECT_TRUE(f->optRing0->Value());
  EXPECT_EQ(f->cmbRing0->ListIndex(), 0);
  EXPECT_FALSE(f->cmbRing0->isEnabled());
  EXPECT_FALSE(f->Option10->Value()) << "a switched-off mail tone of kind 2 selects no tone button";
  EXPECT_FALSE(f->Option12->Value());
  EXPECT_EQ(f->Text2->Text(), u"10");

  Template({{SlotRingFile, u""_qs}, {SlotVibNo, u""_qs}});
  f = Editor();
  EXPECT_TRUE(f->Option4->Value()) << "an empty tone puts its page off";
  EXPECT_TRUE(f->optBiv1->Value()) << "no vibration: OFF";
}

TEST_F(LoadTest, DataFolderKindsStayOnLateModelsAndBecomeMusicOnEarlierOnes) {
  Main(u"602SH"_qs);
  Template({{SlotRingFile, u"ON;3;a.mp4"_qs}, {SlotMailRingFile, u"ON;2;v.svr;20"_qs}});
  auto f = Editor();
  EXPECT_TRUE(f->optRing2->Value());
  // The stored kind is not the index of its button: in this test 3 selects button 1, 2 selects
  // button 2 and 1 selects button 0.
  EXPECT_TRUE(f->opt_folder(1)->Value()) << "kind 3 is audio";
  EXPECT_EQ(f->cmbRing2->Text(), u"a.mp4");
  EXPECT_TRUE(f->opt_folder(2)->isEnabled());
  EXPECT_TRUE(f->opt_mfolder(2)->Value()) << "kind 2 is voice";
  EXPECT_EQ(f->Text1->Text(), u"v.svr");
  EXPECT_EQ(f->Text2->Text(), u"20");
  // The editor was built on the window, so it is destroyed first. Resetting the window first would
  // leave the editor with a pointer to a destroyed object.
  f.reset();

  window.reset();
  Main(u"SH53"_qs);
  // The call tone has a kind this model lacks, so it falls back to button 0 and its file name is
  // dropped. The mail tone is already of kind 1 and keeps m.mmf.
  Template({{SlotRingFile, u"ON;3;a.mp4"_qs}, {SlotMailRingFile, u"ON;1;m.mmf;20"_qs}});
  f = Editor();
  EXPECT_TRUE(f->optRing2->Value());
  EXPECT_TRUE(f->opt_folder(0)->Value()) << "these handsets play music files only";
  EXPECT_EQ(f->cmbRing2->Text(), u"");
  EXPECT_FALSE(f->opt_folder(1)->isEnabled()) << "so the other kinds cannot be chosen";
  EXPECT_TRUE(f->opt_mfolder(0)->Value());
  EXPECT_EQ(f->Text1->Text(), u"m.mmf");
}

TEST_F(LoadTest, LampColoursAndGraphicsByModel) {
  struct Case {
    const char16_t* model;
    const char16_t* lamp;
    int blink, colour;
    const char16_t* graphic;
    int graphicItem;
  };
  // The lamp value is "ON1;blink;colour", and the blink number is the list item. SH52 maps the
  // colour: 3 gives item 2, 7 gives item 0 and 0 gives none. SH53 and 601SH use the number as the
  // item, and SH51 selects no colour. Graphic 9 is an item on SH52 but ends at item 0 on SH53.
  const Case cases[] = {
      {u"SH52", u"ON1;2;3", 2, 2, u"ON;9", 9},   {u"SH52", u"ON1;2;7", 2, 0, u"ON;1", 1},
      {u"SH52", u"ON1;2;0", 2, -1, u"OFF;0", -1}, {u"SH53", u"ON1;2;3", 2, 3, u"ON;9", 0},
      {u"601SH", u"ON1;4;7", 4, 7, u"ON;8", 8},  {u"SH51", u"ON1;2;3", 2, -1, u"ON;3", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.model).toStdString() + " " + QString::fromUtf16(c.lamp).toStdString());
    Main(QString::fromUtf16(c.model));
    Template({{SlotRingFile, u"ON;0;0"_qs}, {SlotLampNo, QString::fromUtf16(c.lamp)},
              {SlotSubGraphic, QString::fromUtf16(c.graphic)}});
    auto f = Editor();
    EXPECT_TRUE(f->optLanp0->Value());
    EXPECT_EQ(f->cmbLanp0P->ListIndex(), c.blink);
    EXPECT_EQ(f->cmbLanp0C->ListIndex(), c.colour);
    EXPECT_EQ(f->cmbSub2->ListIndex(), c.graphicItem);
    // Each case needs a window of its own for its model, and the editor must go before the window
    // it was built on.
    f.reset();
    window.reset();
  }
}

TEST_F(LoadTest, SentFolderAndAutomaticReplyDefaultsByModel) {
  Main(u"602SH"_qs);
  Template();
  // Both parts are emptied after the template is filled, so the name and the "OFF;0" expected
  // below can only come from the load.
  EditBuf(SlotSentFolder, PartName).clear();
  EditBuf(SlotSentFolder, PartValue).clear();
  auto f = Editor();
  EXPECT_TRUE(f->Option20->Value());
  EXPECT_FALSE(f->Combo4->isEnabled());
  EXPECT_EQ(EditBuf(SlotSentFolder, PartName), u"X-JPGSH-SMAILH-NO");
  EXPECT_EQ(EditBuf(SlotSentFolder, PartValue), u"OFF;0");
  EXPECT_TRUE(f->Option21->Value()) << "no automatic reply value shows ON";
  EXPECT_EQ(EditBuf(SlotAutoReply, PartName), u"") << "kept in the working copy on 603SH and 604SH only";
  f.reset();
  window.reset();

  Main(u"604SH"_qs);
  Template();
  f = Editor();
  // On this model the ON that is shown is also written to the working copy, name and value, so a
  // commit stores it.
  EXPECT_EQ(EditBuf(SlotAutoReply, PartName), u"X-JPGSH-AAMAIL");
  EXPECT_EQ(EditBuf(SlotAutoReply, PartValue), u"ON");
  f.reset();
  window.reset();

  Main(u"SH53"_qs);
  // The value is there but matches neither ON nor OFF, so the ON default for a missing value does
  // not apply.
  Template({{SlotAutoReply, u"on"_qs}});
  f = Editor();
  EXPECT_FALSE(f->Option20->Value()) << "no sent folder on SH53";
  EXPECT_EQ(EditBuf(SlotSentFolder, PartName), u"");
  EXPECT_FALSE(f->Option21->Value()) << "a value in lower case selects neither";
  EXPECT_FALSE(f->Option22->Value());
}

// A stored number with no item behind it, -1 as well as 99, selects nothing:
// the default that selecting the field's button gave its list stays.
TEST_F(LoadTest, ANumberWithNoItemLeavesTheListsDefault) {
  struct Case {
    const char16_t* model;
    int slot;
    const char16_t* value;
    // A pointer to member lets each row name the list it checks before any editor exists; it is
    // applied to the editor of that case further down.
    DropDownList* frmEdit::*list;
    int item;
    const char16_t* stored;  // after O.K; nullptr: not checked
  };
  // The default that stays is item 0 for call tones and item 5 for mail tones. A commit then
  // writes the default and not the number that was read, so "ON;-1" becomes "ON;0", while "ON;4"
  // has an item and survives. The sent folder row uses 601SH because SH53 has no such setting.
  const Case cases[] = {
      {u"SH53", SlotRingFile, u"OFF;0;-1", &frmEdit::cmbRing0, 0, nullptr},
      {u"SH53", SlotRingFile, u"OFF;0;99", &frmEdit::cmbRing0, 0, nullptr},
      {u"SH53", SlotMailRingFile, u"OFF;0;-1;10", &frmEdit::Combo5, 5, nullptr},
      {u"SH53", SlotMailFolder, u"ON;-1", &frmEdit::Combo2, 0, u"ON;0"},
      {u"601SH", SlotSentFolder, u"ON;-1", &frmEdit::Combo4, 0, u"ON;0"},
      {u"SH53", SlotMailFolder, u"ON;4", &frmEdit::Combo2, 4, u"ON;4"},
      {u"SH53", SlotVibNo, u"ON;-1", &frmEdit::cmbVib, -1, nullptr},  // no default to keep
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.value).toStdString());
    Main(QString::fromUtf16(c.model));
    // Name and reading are given because the commit below refuses an entry without them.
    Template({{c.slot, QString::fromUtf16(c.value)}, {SlotName, u"名"_qs}, {SlotKana, u"ﾅ"_qs}});
    auto f = Editor();
    EXPECT_EQ(((*f).*c.list)->ListIndex(), c.item);
    if (c.stored) {
      f->Command1_Click_sub();
      EXPECT_EQ(Stored(c.slot), QString::fromUtf16(c.stored));
    }
    f.reset();
    window.reset();
  }
}

// What the load shows, the commit writes back unchanged: the option values
// of every form survive opening and storing an entry.
TEST_F(LoadTest, OptionValuesSurviveALoadAndACommitUnchanged) {
  struct Case {
    const char16_t* model;
    std::vector<std::pair<int, const char16_t*>> values;
  };
  // Each model has values that could be lost on the way. SH52 shows lamp colour 3 as item 2 and
  // must write 3 again. SH53 has no sent folder, yet its "ON;2" must pass through untouched.
  // Leading zeros count as well: "OFF;0;00" and the "05" of a mail tone must not come back as
  // single digits.
  const Case cases[] = {
      {u"SH53",
       {{SlotRingFile, u"ON;0;5"}, {SlotVibNo, u"ON;2"}, {SlotLampNo, u"ON1;1;3"}, {SlotSubColor, u"4"},
        {SlotSubGraphic, u"ON;7"}, {SlotMailRingFile, u"ON;0;6;15"}, {SlotMailVibNo, u"SMAF;0"},
        {SlotMailLampNo, u"ON2;5;0"}, {SlotMailSubColor, u"2"}, {SlotPictFile, u"ON;1;pic.jpg"},
        {SlotMailFolder, u"ON;3"}, {SlotSentFolder, u"ON;2"}, {SlotAutoReply, u"OFF"}}},
      {u"SH52",
       {{SlotRingFile, u"ON;1;song.mmf"}, {SlotVibNo, u"OFF;0"}, {SlotLampNo, u"ON1;1;3"},
        {SlotSubGraphic, u"ON;9"}, {SlotMailRingFile, u"ON;1;m.mmf;05"}, {SlotMailVibNo, u"ON;4"},
        {SlotMailLampNo, u"ON2;5;0"}, {SlotMailFolder, u"OFF;0"}}},
      {u"603SH",
       {{SlotRingFile, u"ON;3;a.mp4"}, {SlotLampNo, u"ON1;5;7"}, {SlotSubGraphic, u"ON;0"},
        {SlotMailRingFile, u"ON;2;v.svr;20"}, {SlotMailLampNo, u"OFF;0;0"}, {SlotSentFolder, u"ON;9"},
        {SlotAutoReply, u"ON"}}},
      {u"SH51",
       {{SlotRingFile, u"OFF;0;00"}, {SlotVibNo, u"OFF;0"}, {SlotLampNo, u"OFF;0;0"}, {SlotSubColor, u"0"},
        {SlotSubGraphic, u"OFF;0"}, {SlotMailRingFile, u"OFF;0;05;10"}, {SlotMailVibNo, u"OFF;1"},
        {SlotMailLampNo, u"OFF;0;0"}, {SlotMailSubColor, u"0"}, {SlotPictFile, u"OFF;0;OFF"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.model).toStdString());
    Main(QString::fromUtf16(c.model));
    Template({{SlotName, u"名"_qs}, {SlotKana, u"ﾅ"_qs}});
    // The values of a case sit in a vector, which Template's initializer_list cannot take, so they
    // go straight into EditBuf. This has to happen before Editor(), which loads the buffer.
    for (const auto& [slot, value] : c.values) EditBuf(slot, PartValue) = QString::fromUtf16(value);
    auto f = Editor();
    f->Command1_Click_sub();
    // Ends the test if the commit did not go through, since the store would then say nothing about
    // the values written back.
    ASSERT_EQ(f->KeepOpen, 0);
    for (const auto& [slot, value] : c.values) {
      EXPECT_EQ(Stored(slot), QString::fromUtf16(value)) << "slot " << slot;
    }
    f.reset();
    window.reset();
  }
}

}  // namespace
