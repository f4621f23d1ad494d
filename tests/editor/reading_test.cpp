// The name's reading, taken from the input method while the name is typed.
#include <QInputMethodEvent>
#include <QTest>

#include "editor_fixture.h"
#include "furigana.h"

namespace {

void Preedit(QWidget* box, const QString& text) {
  QInputMethodEvent e(text, {});
  QApplication::sendEvent(box, &e);
}
void Commit(QWidget* box, const QString& text) {
  QInputMethodEvent e;
  e.setCommitString(text);
  QApplication::sendEvent(box, &e);
}
// A composition typed, converted and committed.
void Compose(QWidget* box, const QString& reading, const QString& converted) {
  Preedit(box, reading);
  Preedit(box, converted);
  Commit(box, converted);
}

class ReadingTest : public EditorTest {
 protected:
  void Show(std::function<void(frmEdit&)> drive) {
    Main();
    Template();
    Drive([drive](frmEdit& f) {
      f.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
      drive(f);
    });
    window->MSFlexGrid1_DblClick();
  }
};

TEST_F(ReadingTest, TwoCompositionsAreAppendedInOrderWhenTheNameIsLeft) {
  Show([](frmEdit& f) {
    f.txtKana->SetText(u"ﾏｴ"_qs);
    f.txtName->setFocus(Qt::TabFocusReason);
    Compose(f.txtName, u"やまだ"_qs, u"山田"_qs);
    Compose(f.txtName, u"たろう"_qs, u"太郎"_qs);
    EXPECT_EQ(f.txtName->Text(), u"山田太郎");
    EXPECT_EQ(f.txtKana->Text(), u"ﾏｴ") << "nothing until the name box is left";
    f.txtKana->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.txtKana->Text(), u"ﾏｴﾔﾏﾀﾞﾀﾛｳ");

    // Back again: only the new visit's readings are added.
    f.txtName->setFocus(Qt::TabFocusReason);
    f.txtName->end(false);
    Compose(f.txtName, u"じろう"_qs, u"次郎"_qs);
    f.txtMdno->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.txtKana->Text(), u"ﾏｴﾔﾏﾀﾞﾀﾛｳｼﾞﾛｳ");

    // Entering and leaving without typing adds nothing.
    f.txtName->setFocus(Qt::TabFocusReason);
    f.txtMdno->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.txtKana->Text(), u"ﾏｴﾔﾏﾀﾞﾀﾛｳｼﾞﾛｳ");
    f.Command1->click();
  });
  EXPECT_EQ(CardData(1, SlotKana, PartValue), u"ﾏｴﾔﾏﾀﾞﾀﾛｳｼﾞﾛｳ");
  EXPECT_EQ(CardData(1, SlotName, PartValue), u"山田太郎次郎");
}

TEST_F(ReadingTest, ClearingTheNameEmptiesTheReadingAtOnce) {
  Show([](frmEdit& f) {
    f.txtName->setFocus(Qt::TabFocusReason);
    Compose(f.txtName, u"やまだ"_qs, u"山田"_qs);
    f.txtKana->SetText(u"ｱ"_qs);
    f.txtName->SetText({});
    EXPECT_EQ(f.txtKana->Text(), u"");
    // The readings of this visit are still appended when it ends.
    f.txtKana->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.txtKana->Text(), u"ﾔﾏﾀﾞ");
    f.Command2->click();
  });
}

TEST_F(ReadingTest, TextWithoutACompositionAndOtherWindowsAddNothing) {
  Show([](frmEdit& f) {
    f.txtName->setFocus(Qt::TabFocusReason);
    f.txtName->insert(u"貼り付け"_qs);  // pasted
    Commit(f.txtName, u"Ａ"_qs);        // typed with the input method in letters
    // Another window taking the activation is no leaving of the box.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.txtName, &out);
    EXPECT_EQ(NameBoxHwnd.data(), f.txtName);
    f.txtKana->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.txtKana->Text(), u"");
    EXPECT_TRUE(NameBoxHwnd.isNull());
    f.Command2->click();
  });
}

TEST_F(ReadingTest, TheNameBoxARefusalFocusesBehindItsMessageCapturesTheReading) {
  Show([this](frmEdit& f) {
    // The message box takes the activation while it is open; the refusal
    // puts the focus into the name box behind it.
    QWidget messageBox;
    messageBox.show();
    messageBox.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&messageBox));
    f.Command1->click();
    EXPECT_EQ(ui->Messages().back(), u"名前を入力して下さい。　　　");
    messageBox.hide();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.focusWidget(), f.txtName);
    EXPECT_EQ(NameBoxHwnd.data(), f.txtName) << "the name box's focus started the capture";
    Compose(f.txtName, u"やまだ"_qs, u"山田"_qs);
    f.txtKana->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.txtKana->Text(), u"ﾔﾏﾀﾞ");
    f.Command1->click();
  });
  EXPECT_EQ(CardData(1, SlotKana, PartValue), u"ﾔﾏﾀﾞ");
}

}  // namespace
