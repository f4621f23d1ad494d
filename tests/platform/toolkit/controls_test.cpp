// Option buttons, drop-down lists and text boxes: where they differ from
// Qt's own behaviour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWidget>
#include <tuple>

#include "drawntext.h"
#include "dropdownlist.h"
#include "optionbutton.h"
#include "recording_ui.h"
#include "textbox.h"

namespace {

// Drives option buttons, a drop-down list and text boxes both from code and through the events a
// user causes, and checks the state and signals that follow. The text box tests share a fixture
// that shows one box in a window and has a helper for each way text can get in. Text set by code
// is kept as given, while the user's text ends at its first line break, loses refused characters
// and is held to a limit. For long values the tests compare the whole value with the shorter start
// that Qt's own widget holds.
TEST(OptionButtonTest, SelectingFromCodeRaisesClickOnlyWhenTheButtonWasNotSelected) {
  QWidget box;
  auto* a = new OptionButton(u"A"_qs, &box);
  auto* b = new OptionButton(u"B"_qs, &box);
  // Both widgets live on the stack, so this child has to be declared after its parent: it is
  // destroyed first and leaves `box`, which would otherwise delete it as one of its children.
  QWidget inner(&box);  // buttons in a box of their own form another group
  auto* c = new OptionButton(u"C"_qs, &inner);
  QStringList clicks;
  for (auto* o : {a, b, c}) {
    QObject::connect(o, &OptionButton::Click, [&clicks, o, a, b] {
      // The handler sees the group already in its new state.
      clicks << o->text() + (a->Value() ? u"a"_qs : u""_qs) + (b->Value() ? u"b"_qs : u""_qs);
    });
  }
  // Traced: the first call logs "A" with a selected, the repeat logs nothing, and c logs "Ca"
  // because a stays selected in the other group. Selecting b logs "Bb" without an "a", so a was
  // deselected before the signal went out.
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
  // click() takes the path of a user's click instead of SetValue, so this checks that both paths
  // raise the signal only on a real change.
  a->click();
  a->click();
  EXPECT_TRUE(a->Value());
  EXPECT_EQ(clicks, 1);
}

TEST(DropDownListTest, AnIndexWithNoItemBehindItChangesNothing) {
  DropDownList list;
  for (const char16_t* t : {u"x", u"y", u"z"}) list.AddItem(QString::fromUtf16(t));
  EXPECT_EQ(list.ListIndex(), -1) << "items added to an empty list select none";
  // Three items make 0 to 2 valid, and -1 means no selection. Starting from 1 lets the loop below
  // tell a refused index from one that clears or clamps the selection; 3 and -2 are the nearest
  // values outside the range.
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
  // itemText is the text the widget holds for drawing and is cut to MaxDrawnChars. List and Text
  // have to return the full 100,002 characters all the same.
  EXPECT_EQ(list.itemText(1).size(), MaxDrawnChars);
  // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both long strings.
  EXPECT_TRUE(list.List(1) == name);
  EXPECT_EQ(list.List(0), u"0:名称なし");
  list.SetListIndex(1);
  EXPECT_TRUE(list.Text() == name);
}

// A box in a window of its own, edited the ways a user edits it: through
// the clipboard and the keys, the box's menu, an input method and a drop.
class TextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window owns the box and, as a member of the fixture, deletes it after each test.
    box = new TextBox(&window);
    // DropAt relies on this geometry: it probes at y 15, half of the height, and searches x across
    // the width.
    box->setGeometry(0, 0, 600, 30);
    window.resize(640, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // Pastes `text` over the selection with Ctrl+V.
  void Type(const QString& text) { PasteWithKeys(box, text); }
  void Keys(const QKeySequence& keys) { QTest::keySequence(box, keys); }
  // Pastes `text` with the Paste of the box's own menu.
  void MenuPaste(const QString& text) {
    QApplication::clipboard()->setText(text);
    QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    // sendEvent returns only after the box has handled the event, so the menu must open without
    // blocking for the next line to find it as the active popup.
    QApplication::sendEvent(box, &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions()) {
      // Only the start is compared, since Qt can append the shortcut to the label. The match needs
      // Qt's untranslated menu texts.
      if (a->text().startsWith(u"&Paste")) paste = a;
    }
    // A failed ASSERT leaves this helper only; the calling test runs on and then fails on its own
    // expectation too.
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
  }
  // An input method commits `text` in place of `replace` characters that
  // start `from` characters from the cursor.
  void Commit(const QString& text, int from = 0, int replace = 0) {
    QInputMethodEvent e;
    e.setCommitString(text, from, replace);
    QApplication::sendEvent(box, &e);
  }
  void Compose(const QString& preedit) {
    QInputMethodEvent e(preedit, {});
    QApplication::sendEvent(box, &e);
  }
  // Drops `text` between the characters before and after `at`.
  void DropAt(int at, const QString& text) {
    // Also drops any selection, so the dropped text is a plain insertion.
    box->home(false);
    box->repaint();  // scrolled to the start, as the positions are found below
    int x = 0;
    while (x < box->width() && box->cursorPositionAt(QPoint(x, 15)) < at) ++x;
    // The search stops at the first x whose position is `at` or more. This catches a box too
    // narrow to reach `at`, or a position that was skipped.
    ASSERT_EQ(box->cursorPositionAt(QPoint(x, 15)), at);
    QMimeData data;
    data.setText(text);
    const auto actions = Qt::CopyAction | Qt::MoveAction;
    // The enter event has to come first: Qt delivers a drop only to a widget that has accepted the
    // drag.
    QDragEnterEvent enter(QPoint(x, 15), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDropEvent drop(QPointF(x, 15), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
  }

  QWidget window;
  TextBox* box = nullptr;
};

TEST_F(TextBoxTest, TheLimitLineBreaksAndRefusedCharactersActOnWhatGoesInWhereItGoesIn) {
  enum class How { Paste, MenuPaste, Keys, OneKey, Commit, Drop };
  struct Case {
    const char* what;
    QString text;
    int at;        // the cursor, or the start of the selection or of the drop
    int selected;  // characters selected from `at`
    How how;
    QString input;
    int limit;  // 0: none
    QString refused;
    QString expected;
    int from = 0, replace = 0;  // an input method's range around the cursor
  };
  // The repeating texts matter because comparing the text before and after an edit cannot tell
  // where the new part went in. With "abc", the cursor at 1 and a limit of 5, two characters fit,
  // so "bcd" goes in as "bc" and gives "abcbc"; cutting the end of the whole result would give
  // "abcdb". A selection frees its own room: 10 characters less 2 selected leave 8, so a limit of
  // 11 admits "121" out of "1212".
  const Case cases[] = {
      {"a copied line pasted after 03", u"0312345678"_qs, 2, 0, How::Paste, u"12\n"_qs, 0, {},
       u"031212345678"_qs},
      {"pasted text that the text after the cursor repeats", u"abc"_qs, 1, 0, How::Paste, u"bcd"_qs, 5, {},
       u"abcbc"_qs},
      {"pasted text that the text before the cursor repeats", u"090"_qs, 1, 0, How::Paste, u"90"_qs, 4, {},
       u"0990"_qs},
      {"a line pasted with the box's menu", u"0312345678"_qs, 2, 0, How::MenuPaste, u"12\r\n"_qs, 0, {},
       u"031212345678"_qs},
      {"a paste over a selection, cut to what the rest leaves", u"0312345678"_qs, 2, 2, How::Paste,
       u"1212"_qs, 11, {}, u"03121345678"_qs},
      {"a paste over the whole text", u"12"_qs, 0, 2, How::Paste, u"2\r\n1"_qs, 0, {}, u"2"_qs},
      {"CR LF in the middle of a paste", u"ab"_qs, 1, 0, How::Paste, u"x\r\ny"_qs, 0, {}, u"axb"_qs},
      {"a paste into a box at its limit", u"abcde"_qs, 2, 0, How::Paste, u"c"_qs, 5, {}, u"abcde"_qs},
      {"a paste at its limit over a selection", u"abcde"_qs, 1, 3, How::Paste, u"xxxx"_qs, 5, {},
       u"axxxe"_qs},
      {"refused characters in a paste", u"ab"_qs, 1, 0, How::Paste, u";b;"_qs, 0, u";"_qs, u"abb"_qs},
      {"refused characters typed", u"ab"_qs, 2, 0, How::Keys, u"c;d"_qs, 0, u";"_qs, u"abcd"_qs},
      {"one key that brings several characters", u"ab"_qs, 2, 0, How::OneKey, u"c;de"_qs, 4, u";"_qs,
       u"abcd"_qs},
      {"typing over a selection up to the limit", u"abcde"_qs, 2, 1, How::Keys, u"xy"_qs, 5, {}, u"abxde"_qs},
      {"typing into a text set longer than the limit", u"abcdefg"_qs, 7, 0, How::Keys, u"h"_qs, 5, {},
       u"abcdefg"_qs},
      {"an input method's commit that the text after repeats", u"abc"_qs, 1, 0, How::Commit, u"bcd"_qs, 5, {},
       u"abcbc"_qs},
      {"a commit over a selection", u"0312"_qs, 0, 2, How::Commit, u"031\n"_qs, 0, {}, u"03112"_qs},
      {"a commit in place of the characters before the cursor", u"abxb"_qs, 4, 0, How::Commit, u"bab"_qs, 5,
       {}, u"abxba"_qs, -1, 1},
      {"a drop that the text before repeats", u"090"_qs, 1, 0, How::Drop, u"90"_qs, 4, {}, u"0990"_qs},
      {"a dropped line", u"0312"_qs, 2, 0, How::Drop, u"12\r\n34"_qs, 0, {}, u"031212"_qs},
      {"a drop of refused characters only", u"ab"_qs, 1, 0, How::Drop, u";;"_qs, 0, u";"_qs, u"ab"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One box serves all cases, so each case sets the limit, the refused characters and the text
    // anew. Setting the text last also works for the seven-character case with a limit of 5, since
    // SetText is not held to the limit.
    box->SetTypingLimit(c.limit);
    box->SetRefusedCharacters(c.refused);
    box->SetText(c.text);
    // With a length of 0 this only places the cursor at `at`.
    box->setSelection(c.at, c.selected);
    switch (c.how) {
      case How::Paste: Type(c.input); break;
      case How::MenuPaste: MenuPaste(c.input); break;
      case How::Keys: QTest::keyClicks(box, c.input); break;
      // A single press carrying several characters, unlike keyClicks, which sends one press for
      // each. Refused characters must go before the limit is applied: "c;de" becomes "cde" and two
      // fit after "ab", while cutting first would keep "c;" and give "abc".
      case How::OneKey: QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, c.input, Qt::NoModifier); break;
      case How::Commit: Commit(c.input, c.from, c.replace); break;
      case How::Drop: DropAt(c.at, c.input); break;
    }
    EXPECT_EQ(box->Text(), c.expected);
  }
}

TEST_F(TextBoxTest, UndoTakesBackAPasteAloneAndIsNeverCut) {
  box->SetTypingLimit(5);
  QTest::keyClicks(box, u"03"_qs);
  Type(u"12\n"_qs);
  EXPECT_EQ(box->Text(), u"0312");
  // The typed "03" and the pasted "12" must be separate undo steps, although both only add text at
  // the end.
  Keys(QKeySequence::Undo);
  EXPECT_EQ(box->Text(), u"03") << "the paste alone";
  Keys(QKeySequence::Redo);
  EXPECT_EQ(box->Text(), u"0312");

  box->SetText(u"1234567"_qs);  // longer than the limit, set by code
  box->selectAll();
  // Replacing all seven characters leaves room for five, so "x" goes in. The undo then has to
  // restore seven characters past that limit.
  QTest::keyClicks(box, u"x"_qs);
  EXPECT_EQ(box->Text(), u"x");
  Keys(QKeySequence::Undo);
  EXPECT_EQ(box->Text(), u"1234567") << "what the undo brings back is not the user's typing";
}

TEST_F(TextBoxTest, TheLengthLimitCutsTypingAndPastingButNotTextSetByCode) {
  box->SetTypingLimit(5);
  Type(u"abc"_qs);
  // Three of five places are taken, so only "de" of "defg" fits.
  Type(u"defg"_qs);  // a paste is cut to what fits
  EXPECT_EQ(box->Text(), u"abcde");
  QTest::keyClicks(box, u"h"_qs);
  EXPECT_EQ(box->Text(), u"abcde");

  box->SetText(u"1234567"_qs);  // code sets any length
  EXPECT_EQ(box->Text(), u"1234567");
  box->end(false);
  // The room left is 5 - 7, below zero, and must count as none rather than remove characters
  // already there.
  Type(u"8"_qs);
  EXPECT_EQ(box->Text(), u"1234567") << "typing into an over-long text adds nothing";
  box->backspace();
  EXPECT_EQ(box->Text(), u"123456") << "but the user can shorten it";
  // Six characters less the three selected leave "456" and room for two, so the edit is accepted
  // although the text was over the limit before it.
  box->setSelection(0, 3);
  Type(u"x"_qs);
  EXPECT_EQ(box->Text(), u"x456");
}

TEST_F(TextBoxTest, PastedLineBreaksAndRefusedCharactersNeverEnterTheBox) {
  box->SetRefusedCharacters(u";"_qs);
  // The line break ends the paste first, leaving "a;b", and the refused character is then taken
  // out. A paste that starts with a break, as below, therefore adds nothing.
  Type(u"a;b\r\nsecond line"_qs);
  EXPECT_EQ(box->Text(), u"ab");
  Type(u"\nx"_qs);
  EXPECT_EQ(box->Text(), u"ab");
  box->SetText(u"set;by code"_qs);
  EXPECT_EQ(box->Text(), u"set;by code");
}

TEST_F(TextBoxTest, ChangeIsRaisedOncePerChangeOfTheText) {
  box->SetTypingLimit(3);
  QStringList changes;
  // Reads the text while the signal is being raised, so a signal sent before the filtering was
  // finished would show up as an extra or longer entry.
  QObject::connect(box, &TextBox::Change, [&] { changes << box->Text(); });
  Type(u"abcdef"_qs);  // filtered: one change, to what was kept
  box->SetText(u"abc"_qs);   // no change
  box->SetText({});
  EXPECT_EQ(changes, (QStringList{u"abc"_qs, u""_qs}));
}

TEST_F(TextBoxTest, ALongTextIsHeldWholeAndReplacedOnlyAsAWhole) {
  int changes = 0;
  QObject::connect(box, &TextBox::Change, [&] { ++changes; });
  const QString value = QString(4 << 20, u'名') + u"末尾"_qs;
  box->SetText(value);
  EXPECT_TRUE(box->Text() == value) << "given back whole";
  EXPECT_TRUE(box->HoldsLongText());
  EXPECT_EQ(box->text(), DrawnText(value)) << "the box lays out only the start";
  EXPECT_EQ(changes, 1);
  QString other = value;
  // Only the last character differs, far beyond the drawn start, so text() is the same for both
  // values. The change can be noticed only by comparing the whole values.
  other.back() = u'X';
  box->SetText(other);  // the same start: still a change of the text
  EXPECT_EQ(changes, 2);
  box->SetText(other);
  EXPECT_EQ(changes, 2);

  // Edits of a part: refused, the text stays whole.
  const auto refused = [&](const char* what, auto&& edit) {
    // Checks both halves of the state after the edit: the held value and the start on show. If
    // they drifted apart, the user would see a text that Text() does not return.
    edit();
    EXPECT_TRUE(box->Text() == other) << what;
    EXPECT_EQ(box->text(), DrawnText(other)) << what;
  };
  refused("typing in the middle", [&] {
    box->setCursorPosition(10);
    QTest::keyClicks(box, u"x"_qs);
  });
  refused("pasting at the end", [&] {
    box->end(false);
    Type(u"x"_qs);
  });
  refused("backspace", [&] {
    box->end(false);
    box->backspace();
  });
  refused("a selected part deleted", [&] {
    // Leaves the first character unselected, so even this large selection counts as a part.
    box->setSelection(1, 100);
    box->del();
  });
  refused("a drop", [&] { DropAt(3, u"x"_qs); });
  EXPECT_EQ(changes, 2);

  // Over the whole selection the edit replaces the whole text, with the
  // box's own rules, and no undo brings the start alone back.
  box->SetTypingLimit(3);
  // Selects all that the widget holds, which is only the drawn start, yet it has to stand for the
  // whole value.
  box->selectAll();
  // The break leaves "abcd" and the limit of 3 leaves "abc".
  Type(u"abcd\r\nef"_qs);
  EXPECT_EQ(box->Text(), u"abc");
  EXPECT_FALSE(box->HoldsLongText());
  EXPECT_EQ(changes, 3);
  EXPECT_FALSE(box->isUndoAvailable());
  box->undo();
  EXPECT_EQ(box->Text(), u"abc");

  // So too through an input method, once its composition ends.
  box->SetText(value);
  box->selectAll();
  // The held value is given up as soon as the composition replaces the selection, before anything
  // is committed.
  Compose(u"あ"_qs);
  EXPECT_FALSE(box->HoldsLongText());
  Commit(u"亜"_qs);
  EXPECT_EQ(box->Text(), u"亜");
  EXPECT_FALSE(box->isUndoAvailable());

  // A text put in with QLineEdit's own setText replaces a held one.
  box->SetText(value);
  box->setText(u"short"_qs);
  EXPECT_EQ(box->Text(), u"short");
  EXPECT_FALSE(box->HoldsLongText());
}

TEST_F(TextBoxTest, RealKeysOverTheWholeSelectionReplaceAHeldText) {
  box->setFocus();
  const QString value(100000, u'7');
  for (const auto& [what, keys, expected] : std::initializer_list<std::tuple<const char*, QString, QString>>{
           {"typing", u"12"_qs, u"12"_qs}, {"backspace", u"\b"_qs, u""_qs}}) {
    box->SetText(value);
    // Puts the cursor at the end of the drawn start with nothing selected, so the typed "9" would
    // be an edit of a part.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, u"9"_qs);
    EXPECT_TRUE(box->Text() == value) << what << ": nothing selected, nothing changes";
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // "\b" only marks the backspace row of the table; the real key is pressed for it.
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
  // The reason alone does not decide: focus gained through window activation raises GotFocus in
  // the second and last cases but not in the third, where the same box had it before. Losing focus
  // to another window or a popup raises nothing, so the last case has no "0 lost".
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
    // New boxes for each case, so that no earlier focus carries over. They are never shown: the
    // events are sent straight to them with the reasons under test.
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
