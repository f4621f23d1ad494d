// The option pages: tabs, page switches and option groups.
#include "editor_fixture.h"

namespace {

class OptionsTest : public EditorTest {
 protected:
  // A test that opens a second model resets the editor and then the window before it calls this
  // again.
  std::unique_ptr<frmEdit> Open(const QString& model, std::initializer_list<std::pair<int, QString>> values = {}) {
    Main(model);
    Template(values);
    return Editor();
  }
  // The user switching a page off and on again.
  static void OffAndOn(OptionButton* off, OptionButton* on) {
    // Off comes first and on last, so the page ends switched on and shows what the round through
    // off has kept or dropped.
    off->SetValue(true);
    on->SetValue(true);
  }
};

TEST_F(OptionsTest, SwitchingAPageOffDisablesItAndOnAgainKeepsWhatWasChosen) {
  auto f = Open(u"SH53"_qs, {{SlotRingFile, u"ON;0;7"_qs}, {SlotVibNo, u"ON;3"_qs}, {SlotLampNo, u"ON2;2;0"_qs}});
  f->Option4->SetValue(true);
  for (QWidget* w : std::initializer_list<QWidget*>{f->optRing0, f->cmbRing0, f->cmbVib, f->optLanp1, f->cmbLanp1,
                                                    f->Command4, f->opt_folder(1), f->Label15}) {
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  }
  // Switching off only disables the controls. The chosen item must stay, or switching on again
  // would have nothing to show.
  EXPECT_EQ(f->cmbRing0->ListIndex(), 7);
  f->Option3->SetValue(true);
  EXPECT_TRUE(f->cmbRing0->isEnabled());
  EXPECT_EQ(f->cmbRing0->ListIndex(), 7);
  EXPECT_TRUE(f->cmbVib->isEnabled());
  EXPECT_EQ(f->cmbVib->ListIndex(), 3);
  EXPECT_TRUE(f->cmbLanp1->isEnabled());
  // Switching on follows the chosen lamp button: optLanp1 was loaded from "ON2;2;0", so only its
  // own list comes back.
  EXPECT_FALSE(f->cmbLanp0P->isEnabled());
  EXPECT_EQ(f->cmbLanp1->ListIndex(), 2);

  f->Option15->SetValue(true);
  EXPECT_FALSE(f->Command5->isEnabled()) << "the mail picker goes off with its page";
  EXPECT_FALSE(f->Text2->isEnabled());
}

TEST_F(OptionsTest, ToneDefaultsAreItemZeroForCallsAndFiveForMails) {
  auto f = Open(u"SH53"_qs);  // both tones switched off, with the fixed patterns 0 and 5 of the template
  // Buttons and lists are all cleared, so that switching a page on finds no earlier choice to keep
  // and has to supply one.
  f->optRing0->SetValue(false);
  f->Option10->SetValue(false);
  f->cmbRing0->SetListIndex(-1);
  f->Combo5->SetListIndex(-1);
  f->Option3->SetValue(true);  // neither tone button: the fixed pattern, item 0
  EXPECT_TRUE(f->optRing0->Value());
  EXPECT_EQ(f->cmbRing0->ListIndex(), 0);
  f->Option14->SetValue(true);
  EXPECT_TRUE(f->Option10->Value());
  // A page switched on with no tone chosen gives item 0 for mails too. Item 5 comes from pressing
  // Option10 after another tone button, as at the end of this test.
  EXPECT_EQ(f->Combo5->ListIndex(), 0);

  // From the data folder back to the fixed pattern: the defaults.
  f->optRing2->SetValue(true);
  // Choosing the data folder clears the fixed pattern. That is why the way back gives the default
  // and not the earlier item.
  EXPECT_EQ(f->cmbRing0->ListIndex(), -1);
  EXPECT_FALSE(f->cmbRing0->isEnabled());
  f->optRing0->SetValue(true);
  EXPECT_EQ(f->cmbRing0->ListIndex(), 0);
  f->Option12->SetValue(true);
  f->Option10->SetValue(true);
  EXPECT_EQ(f->Combo5->ListIndex(), 5);
  EXPECT_EQ(f->Combo5->Text(), f->cmbRing0->List(5));
}

TEST_F(OptionsTest, TheDataFolderKindsByModel) {
  auto f = Open(u"SH53"_qs, {{SlotRingFile, u"ON;0;1"_qs}});
  f->optRing2->SetValue(true);
  // No kind was chosen before, so the first button is selected on both models. They differ in
  // whether the other kinds can be chosen.
  EXPECT_TRUE(f->opt_folder(0)->Value());
  EXPECT_FALSE(f->opt_folder(1)->isEnabled());
  EXPECT_TRUE(f->cmbRing2->isEnabled());
  EXPECT_TRUE(f->Command4->isEnabled());
  f.reset();
  window.reset();

  f = Open(u"603SH"_qs, {{SlotRingFile, u"ON;0;1"_qs}});
  f->optRing2->SetValue(true);
  EXPECT_TRUE(f->opt_folder(0)->Value());
  EXPECT_TRUE(f->opt_folder(2)->isEnabled());
  f->opt_folder(2)->SetValue(true);
  // The name has to be set after the kind, because changing the kind empties it, as the last step
  // here shows.
  f->cmbRing2->SetText(u"v.svr"_qs);
  OffAndOn(f->Option4, f->Option3);
  EXPECT_TRUE(f->opt_folder(2)->Value()) << "with a file name the kind stays";
  EXPECT_EQ(f->cmbRing2->Text(), u"v.svr");
  f->opt_folder(1)->SetValue(true);
  EXPECT_EQ(f->cmbRing2->Text(), u"") << "a file of one kind never stands under another";
}

TEST_F(OptionsTest, GroupsWithListsEnableAndClearThem) {
  auto f = Open(u"SH53"_qs, {{SlotRingFile, u"ON;0;1"_qs}, {SlotMailRingFile, u"ON;0;1;10"_qs}});
  f->optBiv0->SetValue(true);
  EXPECT_TRUE(f->cmbVib->isEnabled());
  EXPECT_EQ(f->cmbVib->ListIndex(), -1) << "nothing preselected";
  // Gives the list a choice, so that the -1 expected after optBiv2 shows it was cleared.
  f->cmbVib->SetListIndex(2);
  f->optBiv2->SetValue(true);
  EXPECT_FALSE(f->cmbVib->isEnabled());
  EXPECT_EQ(f->cmbVib->ListIndex(), -1);

  f->optLanp0->SetValue(true);
  f->cmbLanp0P->SetListIndex(1);
  f->cmbLanp0C->SetListIndex(1);
  f->optLanp1->SetValue(true);
  EXPECT_EQ(f->cmbLanp0P->ListIndex(), -1);
  EXPECT_FALSE(f->cmbLanp0C->isEnabled());
  EXPECT_TRUE(f->cmbLanp1->isEnabled());

  f->Option11->SetValue(true);
  f->Combo2->SetListIndex(6);
  // Unlike the switch of a whole page, this pair does not keep the choice: item 6 is dropped and
  // the list returns to 未設定.
  OffAndOn(f->Option13, f->Option11);
  EXPECT_EQ(f->Combo2->Text(), u"未設定");
  f->Option13->SetValue(true);
  EXPECT_FALSE(f->Combo2->isEnabled());
  EXPECT_EQ(f->Combo2->ListIndex(), -1);

  f->Option1->SetValue(true);
  EXPECT_TRUE(f->cmbSub2->isEnabled());
  f->Option2->SetValue(true);
  EXPECT_FALSE(f->cmbSub2->isEnabled());
}

TEST_F(OptionsTest, TurningThePictureOffEmptiesItsNameAndPreview) {
  auto f = Open(u"SH53"_qs, {{SlotPictFile, u"ON;1;a.png"_qs}});
  EXPECT_TRUE(f->Text4->isEnabled());
  // Set by hand, so that there is a preview to clear whether or not a.png could be loaded.
  f->Image1->setPixmap(QPixmap(4, 4));
  f->Option6->SetValue(true);
  EXPECT_EQ(f->Text4->Text(), u"");
  EXPECT_TRUE(f->Image1->pixmap().isNull());
  EXPECT_FALSE(f->Command3->isEnabled());
  // Switching on again enables the picker but does not bring the old name back.
  f->Option5->SetValue(true);
  EXPECT_TRUE(f->Command3->isEnabled());
  EXPECT_EQ(f->Text4->Text(), u"");
}

TEST_F(OptionsTest, SwitchingOnLeavesWhatTheModelDoesNotHaveAsTheLoadLeftIt) {
  // Both pages are loaded switched on, so each round through off and on runs the code that enables
  // the controls again.
  auto f = Open(u"SH51"_qs, {{SlotRingFile, u"ON;0;1"_qs}, {SlotMailRingFile, u"ON;0;1;10"_qs}});
  OffAndOn(f->Option4, f->Option3);
  EXPECT_TRUE(f->optBiv0->isEnabled());
  EXPECT_FALSE(f->optLanp0->isEnabled()) << "SH51 has no lamp setting";
  EXPECT_FALSE(f->Option1->isEnabled());
  OffAndOn(f->Option15, f->Option14);
  EXPECT_TRUE(f->Option9->isEnabled());
  EXPECT_FALSE(f->Option16->isEnabled());
  f.reset();
  window.reset();

  f = Open(u"602SH"_qs, {{SlotRingFile, u"ON;0;1"_qs}, {SlotMailRingFile, u"ON;0;1;10"_qs}});
  // Selects the graphic's button although 602SH has no such setting. Switching the page on must
  // not enable cmbSub2 merely because its button is selected.
  f->Option1->SetValue(true);
  OffAndOn(f->Option4, f->Option3);
  for (QWidget* w : std::initializer_list<QWidget*>{f->cmbSub1, f->cmbSub2, f->Option1, f->Option2, f->Combo1}) {
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  }
  // The lamp exists on this model and comes back, which shows that the page was really switched on
  // and the others stayed disabled on purpose.
  EXPECT_TRUE(f->optLanp0->isEnabled());
}

}  // namespace
