// The editor window as it opens: controls, places, creation state, the
// per-model rules, and the keys that press nothing.
#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <QTest>

#include "editor_fixture.h"
#include "twips.h"

namespace {

using WindowTest = EditorTest;

// The control Tab moves to from `w`.
QWidget* NextTabStop(QWidget* w) {
  // Follows Qt's focus chain past whatever Tab would skip: controls without tab focus, disabled
  // ones and hidden ones. isVisibleTo asks whether a control would show if the form did, so pages
  // behind the current one are left out even while the form itself is not on the screen. The chain
  // is a ring, so from the last stop it goes on to the first.
  QWidget* form = w->window();
  do {
    w = w->nextInFocusChain();
  } while (!((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(form)));
  return w;
}

// Pixels to twips at 15 each. The place is relative to the parent widget, as the expected places
// are.
QRect Twips(const QWidget* w) {
  const QRect g = w->geometry();
  return QRect(g.x() * 15, g.y() * 15, g.width() * 15, g.height() * 15);
}

TEST_F(WindowTest, EveryControlIsThereByNameInItsPlace) {
  Main();
  Template();
  auto f = Editor();
  EXPECT_EQ(f->windowTitle(), u"編集");
  // 9810 / 15 = 654 and 7605 / 15 = 507 pixels.
  EXPECT_EQ(f->size(), QSize(654, 507)) << "9810 x 7605 twips";
  // Object names, not member names: members of a group carry their index, so Picture1(2) is found
  // as "Picture1_2" and opt_folder(1) as "opt_folder_1".
  const char* names[] = {
      "txtMdno", "chkSecret", "frmGno", "txtPersonal", "txtName", "txtKana", "txtTel1", "txtTel2", "txtTel3",
      "cmbTel1", "cmbTel2", "cmbTel3", "txtMail1", "txtMail2", "txtMail3", "cmbMail1", "cmbMail2", "cmbMail3",
      "Text3", "Label31", "Command7", "Command6", "tabOption", "Command1", "Command2", "Picture1_1",
      "Picture1_2", "Picture1_3", "Picture2", "Option3", "Option4", "Picture3", "optRing0", "cmbRing0",
      "Label15", "optRing2", "cmbRing2", "Command4", "Picture16", "opt_folder_0", "opt_folder_1",
      "opt_folder_2", "Picture4", "optBiv0", "cmbVib", "optBiv2", "optBiv1", "Picture5", "optLanp0",
      "cmbLanp0P", "cmbLanp0C", "optLanp1", "cmbLanp1", "optLanp2", "Picture6", "cmbSub1", "Option1",
      "cmbSub2", "Option2", "Picture7", "Option14", "Option15", "Picture8", "Option10", "Combo5", "Label30",
      "Option12", "Text1", "Command5", "Picture17", "opt_mfolder_0", "opt_mfolder_1", "opt_mfolder_2", "Text2",
      "Picture9", "Option9", "Combo3", "Option8", "Option7", "Picture10", "Option16", "Combo6", "Combo7",
      "Option17", "Combo8", "Option18", "Picture11", "Combo1", "Picture12", "Option5", "Text4", "Command3",
      "Option6", "Frame1", "Image1", "Picture14", "Picture13", "Option11", "Combo2", "Option13", "Picture15",
      "Option19", "Combo4", "Option20", "Picture18", "Option21", "Option22"};
  for (const char* n : names) {
    // Exactly one, so a control that is missing and a name given twice both fail. The search goes
    // through all levels of children.
    EXPECT_EQ(f->findChildren<QWidget*>(QString::fromLatin1(n)).size(), 1) << n;
  }
  // Places in twips, each relative to its parent.
  const std::pair<QWidget*, QRect> places[] = {
      {f->txtMdno, {1170, 195, 735, 300}},     {f->frmGno, {1170, 645, 1875, 300}},
      {f->txtPersonal, {5325, 615, 4230, 300}}, {f->txtTel3, {1170, 2265, 1890, 300}},
      {f->cmbMail2, {8325, 1920, 1230, 300}},   {f->Command7, {7860, 165, 800, 300}},
      {f->tabOption, {1155, 2775, 8400, 4215}}, {f->Command1, {7005, 7125, 1230, 360}},
      {f->Picture1(2), {1260, 3120, 8190, 3750}}, {f->Picture5, {3855, 435, 4320, 1380}},
      {f->cmbLanp0C, {3000, 300, 1290, 300}},   {f->Text2, {2835, 1455, 435, 300}},
      {f->Frame1, {4725, 350, 2805, 2985}},     {f->Image1, {510, 300, 1800, 2400}},
  };
  for (const auto& [w, r] : places) {
    // Converted edge by edge: each edge is within half a pixel of its place.
    const QRect got = Twips(w);
    // Half a pixel is 7.5 twips, and whole numbers leave 7 as the largest difference. Frame1's top
    // of 350 twips falls on pixel 23, which is 345 twips and 5 off.
    EXPECT_LE(std::abs(got.left() - r.left()), 7) << w->objectName().toStdString();
    EXPECT_LE(std::abs(got.top() - r.top()), 7) << w->objectName().toStdString();
    // The far edge is reckoned as x plus width because QRect::right() is one less than that. The
    // edge is compared and not the width, as two rounded edges can put the width further off:
    // Command7 is 800 twips wide, but its edges at pixels 524 and 577 make it 795.
    EXPECT_LE(std::abs(got.x() + got.width() - r.x() - r.width()), 7) << w->objectName().toStdString();
    EXPECT_LE(std::abs(got.y() + got.height() - r.y() - r.height()), 7) << w->objectName().toStdString();
  }
  // Places are relative to the parent, so the nesting has to be checked as well: the kind buttons
  // lie in Picture16, and that lies in Picture3.
  EXPECT_EQ(f->opt_folder(1)->parentWidget(), f->Picture16);
  EXPECT_EQ(f->Picture16->parentWidget(), f->Picture3);
  EXPECT_EQ(f->tabOption->count(), 3);
  EXPECT_EQ(f->tabOption->tabText(0), u"指定着信音");
  EXPECT_EQ(f->tabOption->tabBar()->tabData(1).toString(), u"tabMring");
  EXPECT_EQ(f->tabOption->tabText(2), u"その他");
  EXPECT_EQ(f->Frame1->title(), u" ﾌﾟﾚﾋﾞｭｰ ");
  EXPECT_EQ(f->Command2->text(), u"ｷｬﾝｾﾙ");
  const auto* heading = f->findChild<QLabel*>(u"lblName"_qs);
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->text(), u"名　　前");
  EXPECT_TRUE(heading->font().bold());
  EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(0, 0, 128));
}

TEST_F(WindowTest, ItOpensOnPageOneWithTheFocusInTheMemoryNumberAndHiddenBoxesHidden) {
  Main(u"SH53"_qs, 3);
  // The editor is modal, so the double click at the end returns only once it is closed. The checks
  // must be handed over beforehand, and they run while it is open.
  Drive([](frmEdit& f) {
    EXPECT_TRUE(f.isModal());
    EXPECT_EQ(f.CurrentTab, 1);
    EXPECT_EQ(f.tabOption->currentIndex(), 0);
    // isVisible fits here, unlike in the tests that never show the form: this editor is really on
    // the screen.
    EXPECT_TRUE(f.Picture1(1)->isVisible());
    EXPECT_FALSE(f.Picture1(2)->isVisible());
    EXPECT_FALSE(f.Picture1(3)->isVisible());
    EXPECT_FALSE(f.Text3->isVisible());
    EXPECT_FALSE(f.Label31->isVisible());
    EXPECT_FALSE(f.Picture14->isVisible());
    EXPECT_EQ(f.Text3->Text(), u"2") << "the entry's index, though never shown";
    // The application has no focus widget while none of its windows is active, which can happen on
    // a test display. The form still remembers which of its controls has the focus, so that is
    // asked instead.
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : f.focusWidget(), f.txtMdno);
    // The whole number is selected, so typing replaces it.
    EXPECT_EQ(f.txtMdno->selectedText(), u"11");
    // Ends the modal editor; without it the double click below would not come back.
    f.Command2->click();
  });
  window->MSFlexGrid1->SetRow(2);
  window->MSFlexGrid1_DblClick();
}

TEST_F(WindowTest, TheTabOrderFollowsTheFieldsThenTheButtonsThenThePages) {
  Main();
  Template();
  auto f = Editor();
  QWidget* expected[] = {f->txtMdno,  f->chkSecret, f->frmGno,   f->txtPersonal, f->txtName,  f->txtKana,
                               f->txtTel1,  f->cmbTel1,   f->txtTel2,  f->cmbTel2,     f->txtTel3,  f->cmbTel3,
                               f->txtMail1, f->cmbMail1,  f->txtMail2, f->cmbMail2,    f->txtMail3, f->cmbMail3,
                               f->Command1, f->Command2};
  // Compares each control with the one after it, so 20 controls make 19 steps and the last is only
  // ever a target.
  for (std::size_t i = 0; i + 1 < std::size(expected); ++i) {
    EXPECT_EQ(NextTabStop(expected[i]), expected[i + 1]) << expected[i]->objectName().toStdString();
  }
  QWidget* w = f->Command2;
  bool pagesBeforeNext = false;
  // The way from cancel to Command6 leads through the option pages. The limit of 400 steps ends
  // the walk if Command6 is not in the ring, so a broken order fails instead of hanging.
  for (int i = 0; i < 400 && w != f->Command6; ++i) {
    w = NextTabStop(w);
    if (w == f->Option3) pagesBeforeNext = true;
  }
  EXPECT_TRUE(pagesBeforeNext);
  EXPECT_EQ(NextTabStop(f->Command6), f->Command7);
}

TEST_F(WindowTest, EnterAndEscapePressNeitherOkNorCancel) {
  Main();
  // With name and reading filled in, OK would go through. If Enter pressed it, the entry would be
  // stored and the last check would fail.
  Template({{SlotName, u"山田"_qs}, {SlotKana, u"ﾔﾏﾀﾞ"_qs}});
  Drive([](frmEdit& f) {
    f.txtName->setFocus();
    // Sent to the form and not to the name box, because a Qt dialog itself turns Enter into its
    // default button and Escape into a rejection.
    QTest::keyClick(&f, Qt::Key_Return);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.Command1->isDefault());
    // Qt makes push buttons in a dialog auto-default unless told otherwise, and such a button
    // would answer Enter as soon as it had the focus.
    EXPECT_FALSE(f.Command1->autoDefault());
    f.close();  // the close box: like cancel, but the working copy stays
  });
  window->MSFlexGrid1_DblClick();
  // The working copy still holds the new entry's memory number after the close, while the card has
  // received nothing.
  EXPECT_EQ(EditBuf(SlotMemoryNo, PartValue), u"10");
  EXPECT_FALSE(CardData.HasMemoryNo(1));
}

TEST_F(WindowTest, PersonalDataTypedIsCutAtSixtyCharactersButLongerDataLoadsWhole) {
  Main();
  // Ten more than the typing limit, so a limit applied to the load as well would cut it.
  const QString seventy(70, u'あ');
  Template({{SlotPersonal, seventy}});
  auto f = Editor();
  EXPECT_EQ(f->txtPersonal->Text(), seventy);
  // Emptied first, so that the count after the paste is that of the pasted text alone: 61
  // characters in, 60 kept.
  f->txtPersonal->SetText({});
  PasteWithKeys(f->txtPersonal, QString(61, u'x'));
  EXPECT_EQ(f->txtPersonal->Text().size(), 60);
  PasteWithKeys(f->txtName, QString(100, u'x'));
  EXPECT_EQ(f->txtName->Text().size(), 100) << "the other boxes have no limit";
}

// ---- The per-model rules ----------------------------------------------------------------

struct ModelRule {
  // One row per model. The counts are the lengths of the lists that differ between models, and 0
  // stands for an empty list. The flags are independent of each other: 602SH has the lamp but not
  // the sub display.
  const char16_t* model;
  int blinkItems, colourItems, graphicItems;
  bool lampEnabled, subDisplayEnabled, sentEnabled, autoReplyEnabled;
  const char16_t* smallCaption;
};

TEST_F(WindowTest, EachModelHasItsListsAndItsControlsEnabledOrNot) {
  const ModelRule rules[] = {
      {u"SH51", 5, 0, 0, false, false, false, false, u"スモールライト"},
      {u"SH52", 5, 5, 10, true, true, false, false, u"SMAF連動"},
      {u"SH53", 5, 8, 9, true, true, false, false, u"スモールライト"},
      {u"601SH", 5, 8, 9, true, true, true, false, u"スモールライト"},
      {u"602SH", 6, 8, 0, true, false, true, false, u"スモールライト"},
      {u"603SH", 6, 8, 0, true, false, true, true, u"スモールライト"},
      {u"604SH", 6, 8, 0, true, false, true, true, u"スモールライト"},
  };
  // Every model gets its own main window and editor, as the lists are checked on a newly opened
  // form.
  for (const ModelRule& r : rules) {
    SCOPED_TRACE(QString::fromUtf16(r.model).toStdString());
    Main(QString::fromUtf16(r.model));
    // Both pages on, so that the switches enable what the model allows.
    Template({{SlotRingFile, u"ON;0;1"_qs}, {SlotMailRingFile, u"ON;0;1;10"_qs}});
    auto f = Editor();
    // These lengths are the same for every model; those taken from the rule differ.
    EXPECT_EQ(f->cmbRing0->ListCount(), 30);
    EXPECT_EQ(f->Combo5->ListCount(), 30);
    EXPECT_EQ(f->cmbVib->ListCount(), 5);
    EXPECT_EQ(f->frmGno->ListCount(), 10);
    EXPECT_EQ(f->Combo2->ListCount(), 10);
    EXPECT_EQ(f->Combo4->List(0), u"未設定");
    EXPECT_EQ(f->cmbLanp0P->ListCount(), r.blinkItems);
    EXPECT_EQ(f->Combo6->ListCount(), r.blinkItems);
    EXPECT_EQ(f->cmbLanp1->ListCount(), 6);
    EXPECT_EQ(f->cmbLanp1->List(5), u"SMAF連動");
    EXPECT_EQ(f->cmbLanp0C->ListCount(), r.colourItems);
    EXPECT_EQ(f->cmbSub1->ListCount(), 10) << "empty names included";
    EXPECT_EQ(f->cmbSub2->ListCount(), r.graphicItems);
    // The casts give the controls, which are of different classes, the one type a braced list
    // needs.
    for (QWidget* w : {static_cast<QWidget*>(f->optLanp0), static_cast<QWidget*>(f->optLanp2),
                       static_cast<QWidget*>(f->Option16), static_cast<QWidget*>(f->Option18)}) {
      EXPECT_EQ(w->isEnabled(), r.lampEnabled) << w->objectName().toStdString();
    }
    for (QWidget* w : {static_cast<QWidget*>(f->cmbSub1), static_cast<QWidget*>(f->Option1),
                       static_cast<QWidget*>(f->Option2), static_cast<QWidget*>(f->Combo1)}) {
      EXPECT_EQ(w->isEnabled(), r.subDisplayEnabled) << w->objectName().toStdString();
    }
    EXPECT_EQ(f->Option19->isEnabled(), r.sentEnabled);
    EXPECT_EQ(f->Option20->isEnabled(), r.sentEnabled);
    EXPECT_EQ(f->Option21->isEnabled(), r.autoReplyEnabled);
    EXPECT_EQ(f->Option22->isEnabled(), r.autoReplyEnabled);
    EXPECT_TRUE(f->Option11->isEnabled()) << "the received folder on every model";
    EXPECT_TRUE(f->Option5->isEnabled()) << "the picture call on every model";
    EXPECT_EQ(f->optLanp1->text(), QString::fromUtf16(r.smallCaption));
    EXPECT_EQ(f->Option17->text(), QString::fromUtf16(r.smallCaption));
    const bool sh52 = QStringView(r.model) == u"SH52";
    // On SH52 the button itself is labelled SMAF連動, elsewhere the last item of this list, and the
    // list is hidden. It is still filled, so its six items are counted above for SH52 too.
    EXPECT_EQ(f->cmbLanp1->isHidden(), sh52);
    EXPECT_EQ(f->Combo8->isHidden(), sh52);
    f.reset();  // before the main window, its owner
    window.reset();
  }
}

}  // namespace
