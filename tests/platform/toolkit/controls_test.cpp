// Option buttons, drop-down lists and text boxes: where they differ from
// Qt's own behaviour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QFocusEvent>
#include <QTest>
#include <QWidget>
#include <tuple>

#include "drawntext.h"
#include "dropdownlist.h"
#include "optionbutton.h"
#include "recording_ui.h"
#include "textbox.h"

namespace {

TEST(OptionButtonTest, SelectingFromCodeRaisesClickOnlyWhenTheButtonWasNotSelected) {
  QWidget box;
  auto* a = new OptionButton(u"A"_qs, &box);
  auto* b = new OptionButton(u"B"_qs, &box);
  QWidget inner(&box);  // buttons in a box of their own form another group
  auto* c = new OptionButton(u"C"_qs, &inner);
  QStringList clicks;
  for (auto* o : {a, b, c}) {
    QObject::connect(o, &OptionButton::Click, [&clicks, o, a, b] {
      // The handler sees the group already in its new state.
      clicks << o->text() + (a->Value() ? u"a"_qs : u""_qs) + (b->Value() ? u"b"_qs : u""_qs);
    });
  }
  a->SetValue(true);
  a->SetValue(true);
  c->SetValue(true);
  b->SetValue(true);
  EXPECT_EQ(clicks, (QStringList{u"Aa"_qs, u"Ca"_qs, u"Bb"_qs}));
  EXPECT_FALSE(a->Value());
  EXPECT_TRUE(c->Value()) << "another group is not touched";

  clicks.clear();
  b->SetValue(false);  // deselecting leaves the group without a selection, silently
  EXPECT_FALSE(a->Value());
  EXPECT_FALSE(b->Value());
  EXPECT_TRUE(clicks.isEmpty());
}

TEST(OptionButtonTest, AClickRaisesClickAndASecondClickDoesNot) {
  QWidget box;
  auto* a = new OptionButton(u"A"_qs, &box);
  new OptionButton(u"B"_qs, &box);  // a lone button would be no group at all
  int clicks = 0;
  QObject::connect(a, &OptionButton::Click, [&clicks] { ++clicks; });
  a->click();
  a->click();
  EXPECT_TRUE(a->Value());
  EXPECT_EQ(clicks, 1);
}

TEST(DropDownListTest, AnIndexWithNoItemBehindItChangesNothing) {
  DropDownList list;
  for (const char16_t* t : {u"x", u"y", u"z"}) list.AddItem(QString::fromUtf16(t));
  EXPECT_EQ(list.ListIndex(), -1) << "items added to an empty list select none";
  list.SetListIndex(1);
  for (int bad : {3, 12, -2}) {
    list.SetListIndex(bad);
    EXPECT_EQ(list.ListIndex(), 1) << bad;
  }
  list.SetListIndex(-1);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Text(), u"");
}

TEST(DropDownListTest, ALongItemShowsItsStartAndIsGivenBackWhole) {
  DropDownList list;
  const QString name = u"長い"_qs + QString(100000, u'x');
  list.AddItem(u"0:名称なし"_qs);
  list.AddItem(name);
  EXPECT_EQ(list.itemText(1).size(), MaxDrawnChars);
  EXPECT_TRUE(list.List(1) == name);
  EXPECT_EQ(list.List(0), u"0:名称なし");
  list.SetListIndex(1);
  EXPECT_TRUE(list.Text() == name);
}

class TextBoxTest : public ::testing::Test {
 protected:
  // What the user types or pastes over the selection, as one edit.
  static void Type(TextBox& box, const QString& text) { box.insert(text); }
};

TEST_F(TextBoxTest, TheLengthLimitCutsTypingAndPastingButNotTextSetByCode) {
  TextBox box;
  box.SetTypingLimit(5);
  Type(box, u"abc"_qs);
  Type(box, u"defg"_qs);  // a paste is cut to what fits
  EXPECT_EQ(box.Text(), u"abcde");
  Type(box, u"h"_qs);
  EXPECT_EQ(box.Text(), u"abcde");

  box.SetText(u"1234567"_qs);  // code sets any length
  EXPECT_EQ(box.Text(), u"1234567");
  box.end(false);
  Type(box, u"8"_qs);
  EXPECT_EQ(box.Text(), u"1234567") << "typing into an over-long text adds nothing";
  box.backspace();
  EXPECT_EQ(box.Text(), u"123456") << "but the user can shorten it";
  box.setSelection(0, 3);
  Type(box, u"x"_qs);
  EXPECT_EQ(box.Text(), u"x456");
}

TEST_F(TextBoxTest, PastedLineBreaksAndRefusedCharactersNeverEnterTheBox) {
  TextBox box;
  box.SetRefusedCharacters(u";"_qs);
  Type(box, u"a;b\r\nsecond line"_qs);
  EXPECT_EQ(box.Text(), u"ab");
  Type(box, u"\nx"_qs);
  EXPECT_EQ(box.Text(), u"ab");
  box.SetText(u"set;by code"_qs);
  EXPECT_EQ(box.Text(), u"set;by code");
}

TEST_F(TextBoxTest, ChangeIsRaisedOncePerChangeOfTheText) {
  TextBox box;
  box.SetTypingLimit(3);
  QStringList changes;
  QObject::connect(&box, &TextBox::Change, [&] { changes << box.Text(); });
  Type(box, u"abcdef"_qs);  // filtered: one change, to what was kept
  box.SetText(u"abc"_qs);   // no change
  box.SetText({});
  EXPECT_EQ(changes, (QStringList{u"abc"_qs, u""_qs}));
}

TEST_F(TextBoxTest, ALongTextIsHeldWholeAndReplacedOnlyAsAWhole) {
  TextBox box;
  int changes = 0;
  QObject::connect(&box, &TextBox::Change, [&] { ++changes; });
  const QString value = QString(4 << 20, u'名') + u"末尾"_qs;
  box.SetText(value);
  EXPECT_TRUE(box.Text() == value) << "given back whole";
  EXPECT_TRUE(box.HoldsLongText());
  EXPECT_EQ(box.text(), DrawnText(value)) << "the box lays out only the start";
  EXPECT_EQ(changes, 1);
  QString other = value;
  other.back() = u'X';
  box.SetText(other);  // the same start: still a change of the text
  EXPECT_EQ(changes, 2);
  box.SetText(other);
  EXPECT_EQ(changes, 2);

  // Edits of a part: refused, the text stays whole.
  const auto refused = [&](const char* what, auto&& edit) {
    edit();
    EXPECT_TRUE(box.Text() == other) << what;
    EXPECT_EQ(box.text(), DrawnText(other)) << what;
  };
  refused("typing in the middle", [&] {
    box.setCursorPosition(10);
    Type(box, u"x"_qs);
  });
  refused("typing at the end", [&] {
    box.end(false);
    Type(box, u"x"_qs);
  });
  refused("backspace", [&] {
    box.end(false);
    box.backspace();
  });
  refused("a selected part deleted", [&] {
    box.setSelection(1, 100);
    box.del();
  });
  EXPECT_EQ(changes, 2);

  // Over the whole selection the edit replaces the whole text, with the
  // box's own rules, and no undo brings the start alone back.
  box.SetTypingLimit(3);
  box.selectAll();
  Type(box, u"abcd\r\nef"_qs);
  EXPECT_EQ(box.Text(), u"abc");
  EXPECT_FALSE(box.HoldsLongText());
  EXPECT_EQ(changes, 3);
  EXPECT_FALSE(box.isUndoAvailable());
  box.undo();
  EXPECT_EQ(box.Text(), u"abc");

  // A text put in with QLineEdit's own setText replaces a held one.
  box.SetText(value);
  box.setText(u"short"_qs);
  EXPECT_EQ(box.Text(), u"short");
  EXPECT_FALSE(box.HoldsLongText());
}

TEST_F(TextBoxTest, RealKeysOverTheWholeSelectionReplaceAHeldText) {
  QWidget window;
  auto* box = new TextBox(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  box->setFocus();
  const QString value(100000, u'7');
  for (const auto& [what, keys, expected] : std::initializer_list<std::tuple<const char*, QString, QString>>{
           {"typing", u"12"_qs, u"12"_qs}, {"backspace", u"\b"_qs, u""_qs}}) {
    box->SetText(value);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, u"9"_qs);
    EXPECT_TRUE(box->Text() == value) << what << ": nothing selected, nothing changes";
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (keys == u"\b") {
      QTest::keyClick(box, Qt::Key_Backspace);
    } else {
      QTest::keyClicks(box, keys);
    }
    EXPECT_EQ(box->Text(), expected) << what;
  }
  box->SetText(value);
  QApplication::clipboard()->setText(u"貼付"_qs);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->Text(), u"貼付");
}

TEST_F(TextBoxTest, FocusEventsFollowMovesBetweenControlsOnly) {
  // Focus events sent to two boxes, and the box events they raise.
  struct Step {
    int box;  // 0 or 1
    QEvent::Type type;
    Qt::FocusReason reason;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    QStringList events;
  };
  const auto in = QEvent::FocusIn;
  const auto out = QEvent::FocusOut;
  const Case cases[] = {
      {"a move between controls",
       {{0, in, Qt::TabFocusReason}, {0, out, Qt::MouseFocusReason}, {1, in, Qt::OtherFocusReason}},
       {u"0 got"_qs, u"0 lost"_qs, u"1 got"_qs}},
      {"the window opening with the focus in a box", {{0, in, Qt::ActiveWindowFocusReason}}, {u"0 got"_qs}},
      {"another window taking the activation and giving it back",
       {{0, in, Qt::TabFocusReason}, {0, out, Qt::ActiveWindowFocusReason}, {0, in, Qt::ActiveWindowFocusReason}},
       {u"0 got"_qs}},
      {"a popup menu opening and closing",
       {{0, in, Qt::TabFocusReason}, {0, out, Qt::PopupFocusReason}, {0, in, Qt::PopupFocusReason}},
       {u"0 got"_qs}},
      {"the focus put into the other box behind a message box",
       {{0, in, Qt::TabFocusReason}, {0, out, Qt::ActiveWindowFocusReason}, {1, in, Qt::ActiveWindowFocusReason}},
       {u"0 got"_qs, u"1 got"_qs}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextBox boxes[2];
    QStringList events;
    for (int i = 0; i < 2; ++i) {
      QObject::connect(&boxes[i], &TextBox::GotFocus, [&events, i] { events << QString::number(i) + u" got"_qs; });
      QObject::connect(&boxes[i], &TextBox::LostFocus, [&events, i] { events << QString::number(i) + u" lost"_qs; });
    }
    for (const Step& s : c.steps) {
      QFocusEvent e(s.type, s.reason);
      QApplication::sendEvent(&boxes[s.box], &e);
    }
    EXPECT_EQ(events, c.events);
  }
}

}  // namespace
