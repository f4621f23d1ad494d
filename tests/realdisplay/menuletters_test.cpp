// The access letters of the menus and popups on a real X display: menus
// opened as the user opens them (Alt and a letter on the menu bar, a right
// click on the grid), shown for real, and letters and Enter sent to the menu
// that has the keyboard. A letter that several items of a menu share moves
// the highlight to the next of them that can be chosen; Enter runs the
// highlighted item; a letter that one item has runs that item at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

#include "frmmain.h"
#include "mainwindow_fixture.h"
#include "menu.h"
#include "safe_user.h"
#include "store.h"
#include "uiservices.h"

namespace {

// The access letter of a caption ("ｸﾞﾙｰﾌﾟ変更(&C)" has C), upper case; 0 for none.
char16_t LetterOf(const QString& caption) {
  const QKeySequence k = QKeySequence::mnemonic(caption);
  return k.isEmpty() ? char16_t{0} : QChar(static_cast<char16_t>(k[0].key())).toUpper().unicode();
}

// The letters that two or more items of `items` have, each with the items' names.
std::map<char16_t, QStringList> SharedLetters(const QList<QAction*>& items) {
  std::map<char16_t, QStringList> byLetter;
  for (QAction* a : items) {
    if (a->isSeparator()) continue;
    if (const char16_t letter = LetterOf(a->text())) byLetter[letter] << a->objectName();
  }
  std::erase_if(byLetter, [](const auto& entry) { return entry.second.size() < 2; });
  return byLetter;
}

// Sends one key, down and up, to the window of the menu that has the keyboard,
// through Qt's window-system input as a key from the X server comes. With Alt,
// the Alt key is taken to be held down already (as after Alt+E), so only the
// letter itself goes down and up.
void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr) << "no menu is open";
  QWindow* win = popup->windowHandle();
  const QString text = QTest::keyToAscii(key) ? QString(QChar::fromLatin1(QTest::keyToAscii(key))) : QString();
  QTest::simulateEvent(win, true, key, mods, text, false);
  if (QApplication::activePopupWidget() == popup) QTest::simulateEvent(win, false, key, mods, text, false);
  QCoreApplication::processEvents();
}

// Runs `open`, which opens the menu named `name` (and, for a popup menu,
// returns only when it has closed). As soon as that menu has the keyboard,
// `act` runs; a menu still open after it is closed without running an item.
// Returns whether `act` ran.
bool WithMenu(const QString& name, const std::function<void()>& open, const std::function<void(QMenu&)>& act) {
  bool acted = false;
  QTimer poll;
  poll.setInterval(10);
  QElapsedTimer clock;
  clock.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (acted || menu == nullptr) {
      if (!acted && clock.elapsed() > 10000) poll.stop();
      return;
    }
    acted = true;
    poll.stop();
    if (menu->objectName() != name) {
      ADD_FAILURE() << "the open menu is " << menu->objectName().toStdString() << ", not " << name.toStdString();
    } else {
      act(*menu);
    }
    while (QWidget* still = QApplication::activePopupWidget()) still->close();
  });
  poll.start();
  open();
  (void)QTest::qWaitFor([&] { return acted || !poll.isActive(); }, 10000);
  while (QWidget* still = QApplication::activePopupWidget()) still->close();
  return acted;
}

QString Highlighted(const QMenu& menu) { return menu.activeAction() ? menu.activeAction()->objectName() : QString(); }

class MenuLettersTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb") << "run this test through on-xvfb";
    user = std::make_unique<SafeUser>(SafeUser::ShowForReal::PopupMenus);
    frmMain& w = LoadedWindow();
    FillEntries(w, 6);
    w.resize(1000, 600);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  void TearDown() override {
    user.reset();
    MainWindowTest::TearDown();
  }

  // Opens the Edit menu with Alt+E, as the keyboard does.
  std::function<void()> EditMenuByKeys() {
    return [this] { QTest::keyClick(window->windowHandle(), Qt::Key_E, Qt::AltModifier); };
  }
  // Opens the row popup with a right click on the grid row `row`.
  std::function<void()> RowPopupAt(int row) {
    return [this, row] {
      FlexGrid& g = *window->MSFlexGrid1;
      const QPoint p = g.viewport()->mapTo(window.get(), g.visualRect(g.model()->index(row - 1, 3)).center());
      QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, p);
    };
  }

  std::unique_ptr<SafeUser> user;
};

// Every menu the program makes is of the toolkit's menu class, and the
// letters that several items of one menu share are exactly those the cases
// below drive: C in the Edit menu and in the row popup. The menu bar's own
// letters are all different (Qt's unnamed overflow menu of the menu bar
// holds only those).
TEST_F(MenuLettersTest, TheSharedLettersOfEveryMenuAreKnown) {
  frmMain& w = *window;
  QStringList names;
  std::map<QString, std::map<char16_t, QStringList>> found;
  for (QMenu* m : w.findChildren<QMenu*>()) {
    if (m->objectName().isEmpty()) continue;
    names << m->objectName();
    EXPECT_TRUE(qobject_cast<Menu*>(m) != nullptr) << m->objectName().toStdString() << " is a plain QMenu";
    auto shared = SharedLetters(m->actions());
    if (!shared.empty()) found[m->objectName()] = shared;
  }
  names.sort();
  EXPECT_EQ(names, (QStringList{u"mnuAutoIcon"_qs, u"mnuEdit"_qs, u"mnuFile"_qs, u"mnuHelp"_qs, u"mnuModel"_qs,
                                u"p2mnuMenu"_qs, u"pmnuEdit"_qs, u"tbrSortMenu"_qs}));
  const std::map<QString, std::map<char16_t, QStringList>> expected{
      {u"mnuEdit"_qs, {{u'C', {u"mnuOptCopy"_qs, u"mnuChgGroup"_qs}}}},
      {u"pmnuEdit"_qs, {{u'C', {u"pmnuOptCopy"_qs, u"pmnuChgGroup"_qs}}}},
  };
  EXPECT_EQ(found, expected);
  EXPECT_TRUE(SharedLetters(w.menuBar()->actions()).empty());
}

// A shared letter moves the highlight along the items that share it, from
// the highlighted item on and round again; a disabled one is passed over.
// Nothing runs until Enter, and Enter runs the highlighted item.
TEST_F(MenuLettersTest, ASharedLetterMovesTheHighlightAndEnterRunsIt) {
  struct Step {
    Qt::Key key;
    const char* highlight;  // the highlighted item after the key
  };
  struct Case {
    const char* what;
    bool oneRow;                 // one row selected: option copy enabled
    bool popup;                  // the row popup, else the Edit menu
    Qt::KeyboardModifiers mods;  // with which the letters are typed
    std::vector<Step> steps;
    const char* ran;  // what Enter ran: a form's name, or "copy" for option copy
  };
  const Case cases[] = {
      {"Edit menu, both enabled", true, false, Qt::NoModifier,
       {{Qt::Key_C, "mnuOptCopy"}, {Qt::Key_C, "mnuChgGroup"}, {Qt::Key_C, "mnuOptCopy"}, {Qt::Key_C, "mnuChgGroup"}},
       "frmChgGroup"},
      {"Edit menu, both enabled, Alt held", true, false, Qt::AltModifier,
       {{Qt::Key_C, "mnuOptCopy"}, {Qt::Key_C, "mnuChgGroup"}, {Qt::Key_C, "mnuOptCopy"}}, "copy"},
      {"Edit menu, from an item between the two", true, false, Qt::NoModifier,
       {{Qt::Key_C, "mnuOptCopy"}, {Qt::Key_Down, "mnuOptPast"}, {Qt::Key_Down, "mnuOptInit"}, {Qt::Key_C, "mnuChgGroup"}},
       "frmChgGroup"},
      {"Edit menu, option copy disabled", false, false, Qt::NoModifier,
       {{Qt::Key_C, "mnuChgGroup"}, {Qt::Key_C, "mnuChgGroup"}}, "frmChgGroup"},
      {"Edit menu, option copy disabled, Alt held", false, false, Qt::AltModifier, {{Qt::Key_C, "mnuChgGroup"}},
       "frmChgGroup"},
      {"row popup, both enabled", true, true, Qt::NoModifier,
       {{Qt::Key_C, "pmnuOptCopy"}, {Qt::Key_C, "pmnuChgGroup"}}, "frmChgGroup"},
      {"row popup, round again from the last item", true, true, Qt::NoModifier,
       {{Qt::Key_Up, "pmnuGroup"}, {Qt::Key_C, "pmnuOptCopy"}}, "copy"},
      {"row popup, option copy disabled", false, true, Qt::NoModifier,
       {{Qt::Key_C, "pmnuChgGroup"}, {Qt::Key_C, "pmnuChgGroup"}, {Qt::Key_C, "pmnuChgGroup"}}, "frmChgGroup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmMain& w = *window;
    w.MSFlexGrid1->SetRow(2);
    w.MSFlexGrid1->SetRowSel(c.oneRow ? 2 : 4);
    w.MSFlexGrid1->SetColSel(12);
    OptionClip(0) = u"before"_qs;  // also enables option paste
    user->Clear();
    const QString name = c.popup ? u"pmnuEdit"_qs : u"mnuEdit"_qs;
    bool closedByEnter = false;
    // The right click is on the first selected row, which keeps the selection.
    const bool acted = WithMenu(name, c.popup ? RowPopupAt(2) : EditMenuByKeys(), [&](QMenu& menu) {
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        Press(step.key, step.key == Qt::Key_C ? c.mods : Qt::NoModifier);
        EXPECT_EQ(Highlighted(menu), QString::fromLatin1(step.highlight)) << "after key number " << i + 1;
        EXPECT_TRUE(menu.isVisible()) << "a shared letter closed the menu";
        EXPECT_TRUE(user->Recorded().isEmpty()) << "a shared letter ran " << user->Recorded().join(u',').toStdString();
      }
      EXPECT_EQ(OptionClip(0), u"before") << "a shared letter ran option copy";
      Press(Qt::Key_Return);
      closedByEnter = !menu.isVisible();
    });
    ASSERT_TRUE(acted) << name.toStdString() << " never opened";
    EXPECT_TRUE(closedByEnter) << "Enter left the menu open";
    if (QByteArrayView(c.ran) == "copy") {
      EXPECT_NE(OptionClip(0), u"before") << "Enter did not run option copy";
      EXPECT_TRUE(user->Recorded().isEmpty()) << user->Recorded().join(u',').toStdString();
    } else {
      EXPECT_EQ(OptionClip(0), u"before");
      EXPECT_EQ(user->Recorded(), QStringList{QString::fromLatin1(c.ran)});
    }
    EXPECT_EQ(w.MSFlexGrid1->SelFirst(), 2) << "the selection the command acts on";
    EXPECT_EQ(w.MSFlexGrid1->SelLast(), c.oneRow ? 2 : 4);
  }
}

// A letter that one item has runs that item at once, also when the
// highlight is on an item of a shared letter. A letter that only hidden items
// have (the automatic-reply items, shown for 603SH and 604SH alone) runs
// nothing.
TEST_F(MenuLettersTest, ALetterOfOneItemRunsItAtOnce) {
  struct Case {
    const char* what;
    const char* menu;
    std::vector<Qt::Key> keys;
    const char* shown;  // what ran, as recorded; "" = nothing
  } cases[] = {
      {"Edit menu, G", "mnuEdit", {Qt::Key_G}, "frmGroup"},
      {"Edit menu, C then G", "mnuEdit", {Qt::Key_C, Qt::Key_G}, "frmGroup"},
      {"Edit menu, C C then P", "mnuEdit", {Qt::Key_C, Qt::Key_C, Qt::Key_P}, "frmPast"},
      {"Edit menu, M of a hidden item", "mnuEdit", {Qt::Key_M}, ""},
      {"row popup, G", "pmnuEdit", {Qt::Key_G}, "frmGroup"},
      {"row popup, C then Q", "pmnuEdit", {Qt::Key_C, Qt::Key_Q}, "frmQrcode"},
      {"row popup, L of a hidden item", "pmnuEdit", {Qt::Key_L}, ""},
      {"header popup, F", "p2mnuMenu", {Qt::Key_F}, "frmFind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmMain& w = *window;
    w.MSFlexGrid1->SetRow(2);
    w.MSFlexGrid1->SetColSel(12);
    OptionClip(0) = u"before"_qs;
    DirtyFlag = u"0"_qs;
    user->Clear();
    const QString name = QString::fromLatin1(c.menu);
    std::function<void()> open = EditMenuByKeys();
    if (name == u"pmnuEdit") open = RowPopupAt(2);
    if (name == u"p2mnuMenu") {
      open = [&w] {
        QHeaderView* h = w.MSFlexGrid1->horizontalHeader();
        const QPoint p = h->viewport()->mapTo(&w, QPoint(h->sectionViewportPosition(3) + 10, h->height() / 2));
        QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, p);
      };
    }
    bool closed = false;
    ASSERT_TRUE(WithMenu(name, open, [&](QMenu& menu) {
      for (Qt::Key k : c.keys) Press(k);
      closed = !menu.isVisible();
    }));
    EXPECT_EQ(user->Recorded().join(u','), QString::fromLatin1(c.shown));
    if (*c.shown != 0) {
      EXPECT_TRUE(closed);
    }
    EXPECT_EQ(DirtyFlag, u"0") << "an item ran that changes the entries";
    EXPECT_EQ(CardData(2, SlotAutoReply, PartValue), u"") << "a hidden automatic-reply item ran";
  }
}

}  // namespace
