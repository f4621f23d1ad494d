// Enter, Esc and the close box of a form: one rule for every window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "buttonkeys.h"
#include "recording_ui.h"

namespace {

// A dialog with a box, a check box, an option button and three push
// buttons that only count their presses.
struct Form {
  // Declared before the controls, since members are built in order and each control takes the
  // dialog as its parent. The dialog also deletes them, so the raw pointers below need no delete.
  QDialog dialog;
  QLineEdit* box = new QLineEdit(&dialog);
  QCheckBox* check = new QCheckBox(u"check"_qs, &dialog);
  QRadioButton* option = new QRadioButton(u"option"_qs, &dialog);
  QPushButton* a = new QPushButton(u"A"_qs, &dialog);
  QPushButton* b = new QPushButton(u"B"_qs, &dialog);
  QPushButton* c = new QPushButton(u"C"_qs, &dialog);
  QStringList pressed;

  // The lambdas keep this, so a Form has to stay at the address where it was built. Each click
  // adds the button's text, which keeps both the order and the number of presses.
  Form() {
    for (QPushButton* p : {a, b, c}) {
      QObject::connect(p, &QPushButton::clicked, [this, p] { pressed << p->text(); });
    }
  }
  // Any name not listed yields C, so a misspelt name in a case table would quietly test C instead
  // of failing.
  QWidget* Control(const QString& name) {
    if (name == u"box") return box;
    if (name == u"check") return check;
    if (name == u"option") return option;
    if (name == u"A") return a;
    if (name == u"B") return b;
    return c;
  }
};

// sendEvent delivers synchronously and straight to w, whichever widget has the focus, so the
// effects of both events can be checked as soon as this returns. An autoRepeat call marks the
// release as repeated too.
void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false) {
  QKeyEvent press(QEvent::KeyPress, key, mods, {}, autoRepeat);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, {}, autoRepeat);
  QApplication::sendEvent(w, &release);
}

TEST(FormKeysTest, EnterPressesTheFocusedButtonOrTheDefaultAndEscTheCancelButton) {
  struct Case {
    bool declared;  // A default, B cancel; otherwise neither
    const char* focus;
    int key;
    const char* pressed;  // "" = none
  };
  const Case cases[] = {
      // Neither button declared: Enter presses only a focused button, Esc nothing.
      {false, "box", Qt::Key_Return, ""},
      {false, "check", Qt::Key_Return, ""},
      {false, "option", Qt::Key_Enter, ""},
      {false, "A", Qt::Key_Return, "A"},
      {false, "C", Qt::Key_Enter, "C"},
      {false, "box", Qt::Key_Escape, ""},
      {false, "C", Qt::Key_Escape, ""},
      // A default and B cancel.
      {true, "box", Qt::Key_Return, "A"},
      {true, "option", Qt::Key_Enter, "A"},
      {true, "check", Qt::Key_Return, "A"},
      {true, "B", Qt::Key_Return, "B"},
      {true, "C", Qt::Key_Return, "C"},
      {true, "box", Qt::Key_Escape, "B"},
      {true, "C", Qt::Key_Escape, "B"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.declared ? "declared, " : "none, ") + k.focus + " key " + std::to_string(k.key));
    // A new form for each case, so presses and key rules can't carry over from the one before.
    Form f;
    if (k.declared) SetFormKeys(f.dialog, {f.a, f.b, {}});
    else SetFormKeys(f.dialog, {});
    f.dialog.show();
    QWidget* focus = f.Control(QString::fromLatin1(k.focus));
    focus->setFocus();
    // Key_Enter is the keypad's key and comes with KeypadModifier, so the rule has to count that
    // modifier as plain: with A declared, keypad Enter on the option button still presses A.
    SendKey(focus, k.key, k.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // Joining the list checks the count as well: no press gives "", one gives "A", and a double
    // press would give "A,A" and fail.
    EXPECT_EQ(f.pressed.join(u','), QString::fromLatin1(k.pressed));
    EXPECT_TRUE(f.dialog.isVisible()) << "no key closes the dialog by itself";
  }
}

TEST(FormKeysTest, NoButtonBecomesTheDefaultByTakingTheFocus) {
  Form f;
  SetFormKeys(f.dialog, {});
  // A push button inside a QDialog is autoDefault unless told otherwise, so a rule applied only to
  // the buttons present at the call would miss this one.
  auto* late = new QPushButton(u"late"_qs, &f.dialog);  // added after the rule was set
  f.dialog.show();
  // Focus reaches a widget only in an active window, so without this wait the loop could pass with
  // no button ever focused.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.dialog));
  for (QPushButton* p : {f.a, f.b, f.c, late}) {
    p->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(p->autoDefault()) << p->text().toStdString();
    // All four are checked after every move of the focus, as the default could also stay behind on
    // a button focused earlier.
    for (QPushButton* q : {f.a, f.b, f.c, late}) EXPECT_FALSE(q->isDefault()) << q->text().toStdString();
  }
  f.box->setFocus();
  SendKey(f.box, Qt::Key_Return);
  EXPECT_TRUE(f.pressed.isEmpty()) << "the last focused button is not pressed from the box";
}

TEST(FormKeysTest, OnePressPressesOnceAndOnlyPlainEnterPresses) {
  Form f;
  SetFormKeys(f.dialog, {f.a, f.b, {}});
  f.dialog.show();
  f.c->setFocus();
  SendKey(f.c, Qt::Key_Return);
  SendKey(f.c, Qt::Key_Return, Qt::NoModifier, true);  // the key held down
  SendKey(f.c, Qt::Key_Return, Qt::ShiftModifier);
  SendKey(f.c, Qt::Key_Return, Qt::ControlModifier);
  // From the box, an accepted key would press A or B rather than C, so the list would show which
  // of these two got through.
  SendKey(f.box, Qt::Key_Return, Qt::AltModifier);
  SendKey(f.box, Qt::Key_Escape, Qt::NoModifier, true);
  EXPECT_EQ(f.pressed, QStringList{u"C"_qs});
  f.a->setEnabled(false);
  f.b->hide();
  // C was the last to be given the focus, yet the keys go to the box, so a second "C" here would
  // also fail the check.
  SendKey(f.box, Qt::Key_Return);
  SendKey(f.box, Qt::Key_Escape);
  EXPECT_EQ(f.pressed, QStringList{u"C"_qs}) << "a disabled default and a hidden cancel button press nothing";
  EXPECT_TRUE(f.dialog.isVisible());
}

TEST(FormKeysTest, TheCloseBoxRunsTheFormsCloseAction) {
  {
    SCOPED_TRACE("no action: the form closes as rejected");
    Form f;
    SetFormKeys(f.dialog, {});
    f.dialog.show();
    // Rejected is 0, which is also a fresh dialog's result. Starting from 7 proves that closing
    // really set it.
    f.dialog.setResult(7);
    EXPECT_TRUE(f.dialog.close());
    EXPECT_FALSE(f.dialog.isVisible());
    EXPECT_EQ(f.dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(f.pressed.isEmpty());
  }
  {
    SCOPED_TRACE("the action presses a button that closes the form");
    Form f;
    QObject::connect(f.b, &QPushButton::clicked, &f.dialog, [&f] { f.dialog.done(42); });
    // close() runs the action, which clicks B, whose handler calls done(42). The result must stay
    // 42 and not be overwritten with Rejected, and B must be recorded just once.
    SetFormKeys(f.dialog, {.closeBox = [&f] { f.b->click(); }});
    f.dialog.show();
    EXPECT_TRUE(f.dialog.close());
    EXPECT_FALSE(f.dialog.isVisible());
    EXPECT_EQ(f.dialog.result(), 42);
    EXPECT_EQ(f.pressed, QStringList{u"B"_qs});
  }
  {
    SCOPED_TRACE("an action that keeps the form open");
    Form f;
    int runs = 0;
    SetFormKeys(f.dialog, {.closeBox = [&runs] { ++runs; }});
    f.dialog.show();
    // close() returns false when the close event is refused, so the action alone decides whether
    // the form goes away.
    EXPECT_FALSE(f.dialog.close());
    EXPECT_TRUE(f.dialog.isVisible());
    EXPECT_EQ(runs, 1);
  }
  {
    SCOPED_TRACE("a button closing the form is no close box");
    Form f;
    int runs = 0;
    QObject::connect(f.a, &QPushButton::clicked, &f.dialog, [&f] { f.dialog.done(QDialog::Accepted); });
    SetFormKeys(f.dialog, {.closeBox = [&runs] { ++runs; }});
    f.dialog.show();
    f.a->click();
    EXPECT_FALSE(f.dialog.isVisible());
    EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(runs, 0);
  }
}

TEST(FormKeysTest, APlainWindowFollowsTheSameRule) {
  QWidget window;
  auto* box = new QLineEdit(&window);
  auto* a = new QPushButton(u"A"_qs, &window);
  QStringList pressed;
  QObject::connect(a, &QPushButton::clicked, [&] { pressed << u"A"_qs; });
  SetFormKeys(window, {});
  window.show();
  a->setFocus();
  SendKey(a, Qt::Key_Return);
  // The focus was set on A, but the key is sent to the box and no default is declared, so A must
  // not be pressed a second time.
  SendKey(box, Qt::Key_Return);
  SendKey(box, Qt::Key_Escape);
  EXPECT_EQ(pressed, QStringList{u"A"_qs}) << "Qt's own plain window takes no Enter on a button";
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.close());
}

TEST(FormKeysTest, TheModalHostsPutTheRuleOnAFormThatSetNone) {
  RecordingUi ui;
  Form f;
  auto* unruled = &f;
  // The driver is handed over before ShowModal, which runs it while the dialog is up. SetFormKeys
  // is not called here, so whatever rule the checks find was put on by the host.
  ui.DriveModal([unruled](QDialog& d) {
    // As exec() shows it: no button is the default, Esc does not close.
    for (QPushButton* p : {unruled->a, unruled->b, unruled->c}) {
      EXPECT_FALSE(p->isDefault());
      EXPECT_FALSE(p->autoDefault());
    }
    unruled->b->setFocus();
    SendKey(unruled->b, Qt::Key_Return);
    // A bare QDialog rejects itself on Esc, so staying visible shows that the rule is in force.
    SendKey(unruled->box, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.isModal());
    // 5 is neither Rejected (0) nor Accepted (1), so ShowModal can return it only by passing on
    // the dialog's own result.
    d.done(5);
  });
  EXPECT_EQ(ui.ShowModal(f.dialog, nullptr), 5);
  EXPECT_EQ(f.pressed, QStringList{u"B"_qs});
}

}  // namespace
