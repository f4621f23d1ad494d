// Phone and mail boxes: kinds proposed on leaving, the working copy kept in
// step, and the whole text selected on entering.
#include <QTest>

#include "editor_fixture.h"

namespace {

class FieldsTest : public EditorTest {
 protected:
  // Name and reading are both filled so that neither is missing from the working copy.
  std::unique_ptr<frmEdit> Open() {
    Main();
    Template({{SlotName, u"名"_qs}, {SlotKana, u"ﾅ"_qs}});
    return Editor();
  }
};

TEST_F(FieldsTest, LeavingAPhoneBoxProposesAKindFromTheFirstThreeCharacters) {
  auto f = Open();
  // Three characters are enough: "080" alone gives item 2. "07" is too short and "+8190..." starts
  // with other characters, so both fall to item 0, as blanks do.
  const std::pair<const char16_t*, int> cases[] = {
      {u"09012345678", 2}, {u"080", 2}, {u"0312345678", 0}, {u"+819012345678", 0}, {u"07", 0}, {u"   ", 0}};
  for (const auto& [number, kind] : cases) {
    // A kind already chosen is kept on leaving, so without this reset the second case would only
    // see the proposal of the first.
    f->cmbTel2->SetListIndex(-1);
    f->txtTel2->SetText(QString::fromUtf16(number));
    f->txtTel2_LostFocus();
    EXPECT_EQ(f->cmbTel2->ListIndex(), kind) << Visible(QString::fromUtf16(number));
    EXPECT_EQ(EditBuf(SlotTel2, PartName), u"TEL");
    EXPECT_EQ(EditBuf(SlotTel2, PartParams), kind == 2 ? u"CELL" : u"VOICE");
    EXPECT_EQ(EditBuf(SlotTel2, PartValue), u"") << "the number itself waits for the commit";
  }
  // Item 3 is set by hand. The number starts with 090 and would propose item 2 if the box had no
  // kind.
  f->cmbTel2->SetListIndex(3);
  f->txtTel2->SetText(u"09099999999"_qs);
  f->txtTel2_LostFocus();
  EXPECT_EQ(f->cmbTel2->Text(), u"会社") << "a chosen kind stays";
  EXPECT_EQ(EditBuf(SlotTel2, PartParams), u"VOICE;WORK");
}

TEST_F(FieldsTest, LeavingAMailBoxProposesHandsetMailForACarrierDomain) {
  auto f = Open();
  // The carrier text counts wherever it stands, even before the @ as in the second case, and only
  // in lower case: the DOCOMO address gets item 0.
  const std::pair<const char16_t*, int> cases[] = {
      {u"taro@t.vodafone.ne.jp", 1}, {u"ezweb.ne.jp.example@x.com", 1}, {u"a@DOCOMO.NE.JP", 0}, {u"a@b.com", 0}};
  for (const auto& [address, kind] : cases) {
    f->cmbMail3->SetListIndex(-1);
    f->txtMail3->SetText(QString::fromUtf16(address));
    f->txtMail3_LostFocus();
    EXPECT_EQ(f->cmbMail3->ListIndex(), kind) << Visible(QString::fromUtf16(address));
    EXPECT_EQ(EditBuf(SlotMail3, PartParams), kind == 1 ? u"CELL" : u"INTERNET");
  }
}

TEST_F(FieldsTest, ABoxEmptiedAndLeftEmptiesItsSlotAndItsKind) {
  Main(u"SH53"_qs, 1);
  CardData(1, SlotTel1, PartName) = u"TEL"_qs;
  CardData(1, SlotTel1, PartParams) = u"CELL;PREF"_qs;
  CardData(1, SlotTel1, PartValue) = u"09011112222"_qs;
  // The commit further down needs a reading to pass.
  CardData(1, SlotKana, PartValue) = u"ﾅ"_qs;
  EditBuf = CardData.Entry(1);
  CurEntry = 1;
  auto f = Editor();
  EXPECT_EQ(f->cmbTel1->ListIndex(), -1) << "a kind text none of the four";
  f->txtTel1->SetText({});
  f->txtTel1_LostFocus();
  for (int p : {PartName, PartParams, PartValue}) EXPECT_EQ(EditBuf(SlotTel1, p), u"");
  EXPECT_EQ(f->cmbTel1->ListIndex(), -1);
  // Until here only EditBuf was checked. The commit has to carry the emptied slot over the TEL
  // entry in the store.
  f->Command1_Click_sub();
  EXPECT_EQ(CardData(1, SlotTel1, PartName), u"");
  EXPECT_EQ(CardData(1, SlotTel1, PartValue), u"");
}

TEST_F(FieldsTest, FocusMovingBetweenBoxesSelectsAllAndProposesKinds) {
  Main(u"SH53"_qs, 1);
  CardData(1, SlotKana, PartValue) = u"ﾅ"_qs;
  CardData(1, SlotTel1, PartValue) = u"09012345678"_qs;
  Drive([](frmEdit& f) {
    // Qt gives a widget the keyboard focus only in an active window, so without this wait the
    // boxes would not get the focus events under test.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtTel1->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f.txtTel1->selectedText(), u"09012345678");
    f.txtMail1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.cmbTel1->Text(), u"携帯");
    EXPECT_EQ(EditBuf(SlotTel1, PartParams), u"CELL");
    f.txtMail1->SetText(u"x@ezweb.ne.jp"_qs);
    // click() does not move the focus by itself, so the mail box would otherwise never be left and
    // no kind proposed for it.
    f.Command1->setFocus(Qt::MouseFocusReason);  // a click on O.K takes the focus first
    EXPECT_EQ(f.cmbMail1->Text(), u"携帯");
    f.Command1->click();
  });
  window->MSFlexGrid1_DblClick();
  EXPECT_EQ(CardData(1, SlotMail1, PartParams), u"CELL");
  EXPECT_EQ(CardData(1, SlotTel1, PartParams), u"CELL");
}

}  // namespace
