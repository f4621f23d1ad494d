// Every window of the program on a real X display, as the user meets it:
// shown with a real exec() on the xcb platform, keys sent to the window the
// way the keyboard sends them, the close box pressed the way a window manager
// presses it. For each window, each kind of control takes the focus in turn
// and gets Enter, then Esc; what ran is checked against the window's table of
// default button, cancel button and close box, written here from the
// windows' own descriptions. Then the main grid on a wide window: clicks on
// the header right of the last column and below the last row.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <xcb/xcb.h>

#include "frmcsv.h"
#include "frmfind.h"
#include "frmfindex.h"
#include "frmgroup.h"
#include "frmmain.h"
#include "mainwindow_fixture.h"
#include "printer.h"
#include "safe_user.h"
#include "store.h"
#include "textbox.h"
#include "uiservices.h"

namespace {

// Closes a window without running any of its handlers.
void CloseQuietly(QWidget* w) {
  if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
  else w->close();
}

// Runs `open`, which shows a form with exec() and returns when the form has
// closed. Once the form named `name` is the active window, `act` runs inside
// its modal loop. A modal window that opens after that (a form that a pressed
// button showed) is closed at once and its name kept in `nested`; the form
// itself, when `act` left it open, is closed without running its handlers.
// A form nobody closes within 20 seconds is closed and fails the test, so the
// suite never waits on a window.
void RunModal(const QString& name, const std::function<void()>& open, const std::function<void(QWidget&)>& act,
              QStringList* nested = nullptr) {
  QPointer<QWidget> form;
  bool acted = false;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (acted) return;
    QWidget* m = QApplication::activeModalWidget();
    if (m == nullptr || m->objectName() != name || !m->isActiveWindow()) return;
    acted = true;
    form = m;
    act(*m);
    if (form && form->isVisible()) CloseQuietly(form);
  });
  // Runs in every modal loop, also in one that `act` is waiting on.
  QTimer guard;
  guard.setInterval(25);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (m == nullptr) return;
    if (acted && m != form) {
      if (nested) *nested << m->objectName();
      CloseQuietly(m);
    } else if (clock.elapsed() > 20000) {
      ADD_FAILURE() << "the window " << m->objectName().toStdString() << " was still open after 20 seconds";
      CloseQuietly(m);
    }
  });
  poll.start();
  guard.start();
  open();
  EXPECT_TRUE(acted) << name.toStdString() << " was never the active window";
}

// Focuses `w` (or the control it hands its focus to) and waits until the
// window's focus is there.
bool FocusOn(QWidget* w) {
  w->setFocus(Qt::TabFocusReason);
  return QTest::qWaitFor([w] { return w->hasFocus(); }, 2000);
}

// Keeps the names of the buttons of `form` whose click runs, until it goes.
class PressedButtons {
 public:
  explicit PressedButtons(QWidget& form) {
    for (QPushButton* b : form.findChildren<QPushButton*>()) {
      connections_.push_back(QObject::connect(b, &QPushButton::clicked, [this, b] { names << b->objectName(); }));
    }
  }
  ~PressedButtons() {
    for (const auto& c : connections_) QObject::disconnect(c);
  }
  PressedButtons(const PressedButtons&) = delete;
  PressedButtons& operator=(const PressedButtons&) = delete;

  QStringList names;

 private:
  std::vector<QMetaObject::Connection> connections_;
};

// The close box, pressed as a window manager presses it: WM_DELETE_WINDOW
// sent to the window through the X server.
void PressCloseBox(QWidget& form) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(x11, nullptr);
  xcb_connection_t* c = x11->connection();
  const auto atom = [c](const char* n) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(n)), n);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return a;
  };
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = static_cast<xcb_window_t>(form.winId());
  ev.type = atom("WM_PROTOCOLS");
  ev.data.data32[0] = atom("WM_DELETE_WINDOW");
  ev.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, ev.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
  xcb_flush(c);
  QPointer<QWidget> f(&form);
  (void)QTest::qWaitFor([&f] { return !f || !f->isVisible(); }, 2000);
}

// One control of each kind that can take the focus, and every push button.
QStringList ControlsToTry(QWidget& form) {
  QStringList out;
  QStringList kinds;
  for (QWidget* w : form.findChildren<QWidget*>()) {
    if (w->window() != &form || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    const char* kind = qobject_cast<QPushButton*>(w)         ? static_cast<const char*>(nullptr)
                       : qobject_cast<QLineEdit*>(w)         ? "box"
                       : qobject_cast<QComboBox*>(w)         ? "list"
                       : qobject_cast<QCheckBox*>(w)         ? "check box"
                       : qobject_cast<QRadioButton*>(w)      ? "option"
                       : qobject_cast<QAbstractItemView*>(w) ? "grid"
                       : qobject_cast<QTabBar*>(w)           ? "tabs"
                                                             : "other";
    if (w->objectName().isEmpty()) continue;
    if (kind == nullptr) out << w->objectName();
    else if (!kinds.contains(QString::fromLatin1(kind))) {
      kinds << QString::fromLatin1(kind);
      out << w->objectName();
    }
  }
  return out;
}

// A window's table: what Enter, Esc and the close box do.
struct Table {
  QString defaultButton = {};  // "" = none
  QString cancelButton = {};   // "" = none
  bool closeBoxCloses = true;
  // A box whose own Enter acts instead of a button: no button's click runs,
  // the window closes and these messages are shown. "" = none.
  QString enterActsIn = {};
  QStringList enterMessages = {};
};

struct Window {
  QString name;
  Table table;
  std::function<void()> open;
  std::function<void(QWidget&)> prepare = {};  // before a control takes the focus; may be empty
  std::function<void()> afterCloseBox = {};    // what the close box must have left; may be empty
};

class RealDisplayTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb") << "run this test through on-xvfb";
    ASSERT_TRUE(dir_.isValid());
    forms = std::make_unique<SafeUser>(SafeUser::ShowForReal::Forms);
    frmMain& w = LoadedWindow();
    FillEntries(w, 5);
    w.resize(1000, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    SetPrinterOutputFile(PrintFile());
  }
  void TearDown() override {
    frmFindEx::CloseCurrent();
    SetPrinterOutputFile({});
    forms.reset();
    MainWindowTest::TearDown();
  }

  QString PrintFile() const { return dir_.filePath(u"printed.pdf"_qs); }

  // The windows of the program and how each one is opened, as the program
  // opens it. Their tables: no window names a default or a cancel button, so
  // Enter presses only a button that has the focus and Esc presses nothing;
  // every close box closes its window and changes nothing (the export style
  // and change-group dialogs answer "c", as their Cancel does). The search
  // dialog's query box searches on its own Enter: the dialog closes and tells
  // that nothing was found.
  std::vector<Window> Windows() {
    frmMain& w = *window;
    const Table none;
    const QString csv = dir_.filePath(u"in.csv"_qs);
    QFile f(csv);
    if (f.open(QIODevice::WriteOnly)) f.write("a,b,c\r\nd,e,f\r\n");
    f.close();
    return {
        {u"frmAbout"_qs, none, [&w] { w.mnuVer_Click(); }, {}},
        {u"frmCsv"_qs, none, [&w] {
           CsvDlgResult.clear();
           frmCsv form(&w);
           Ui().ShowModal(form, &w);
         }, {}, [] { EXPECT_EQ(CsvDlgResult, u"c") << "the close box answers as Cancel: no file"; }},
        {u"frmInCsv"_qs, none, [&w, csv] {
           OpenFileName = csv;
           w.ShowCsvImport();
         }, {}},
        {u"frmFind"_qs,
         {.enterActsIn = u"Text1"_qs, .enterMessages = {u"該当するデータは見つかりませんでした。　　　"_qs}},
         [] { ShowFindDialog(); },
         [](QWidget& f) { f.findChild<QLineEdit*>(u"Text1"_qs)->setText(u"no such text"_qs); }},
        {u"frmGroup"_qs, none, [&w] { w.mnuGroup_Click(); }, {}},
        {u"frmEditG"_qs, none, [&w] {
           frmGroup group(&w);
           GroupEditRow = 3;
           frmEditG edit(group);
           Ui().ShowModal(edit, &group);
         }, {}},
        {u"frmChgGroup"_qs, none, [&w] { w.mnuChgGroup_Click(); }, {},
         [] { EXPECT_EQ(ChgGroupResult, u"c") << "the close box answers as Cancel: no entry regrouped"; }},
        {u"frmPast"_qs, none, [&w] { w.mnuOptPast_Click(); }, {}},
        {u"frmSyame"_qs, none, [&w] { w.mnuSyame_Click(); },
         // The name rule on, so that its affix boxes take the focus.
         [](QWidget& f) { f.findChild<QRadioButton*>(u"optNameOn"_qs)->click(); }},
        {u"frmEdit"_qs, none, [&w] {
           w.MSFlexGrid1->SetRow(2);
           w.MSFlexGrid1_DblClick();
         }, {}},
        {u"frmQrcode"_qs, none, [&w] {
           w.MSFlexGrid1->SetRow(2);
           w.pmnuQrcode_Click();
         }, {}},
    };
  }

  std::unique_ptr<SafeUser> forms;

 private:
  QTemporaryDir dir_;
};

struct Outcome {
  QStringList pressed;       // buttons whose click ran
  QStringList defaults;      // buttons that were the default when the key came
  bool onButton = false;     // the focus was on a push button
  bool open = false;         // the window still open after the key
  QStringList nested;        // windows that a pressed button opened
};

Outcome PressKey(const Window& win, const QString& control, int key) {
  Outcome out;
  RunModal(
      win.name, win.open,
      [&](QWidget& form) {
        if (win.prepare) win.prepare(form);
        PressedButtons pressed(form);
        QWidget* target = control.isEmpty() ? &form : form.findChild<QWidget*>(control);
        ASSERT_NE(target, nullptr) << control.toStdString();
        if (target != &form) {
          ASSERT_TRUE(FocusOn(target)) << control.toStdString() << " takes no focus";
        }
        out.onButton = qobject_cast<QPushButton*>(target) != nullptr;
        for (QPushButton* b : form.findChildren<QPushButton*>()) {
          if (b->isDefault()) out.defaults << b->objectName();
        }
        QPointer<QWidget> f(&form);
        QTest::keyClick(form.windowHandle(), static_cast<Qt::Key>(key));
        QCoreApplication::processEvents();
        out.open = f && f->isVisible();
        out.pressed = pressed.names;
      },
      &out.nested);
  return out;
}

// Enter and Esc with each kind of control focused, and the close box, in
// every modal window of the program.
TEST_F(RealDisplayTest, EnterEscAndTheCloseBoxInEveryWindowFollowTheWindowsTable) {
  for (const Window& win : Windows()) {
    SCOPED_TRACE(win.name.toStdString());
    QStringList controls;
    RunModal(win.name, win.open, [&](QWidget& form) {
      if (win.prepare) win.prepare(form);
      controls = ControlsToTry(form);
    });
    if (controls.isEmpty()) controls << QString();  // the window itself
    for (const QString& control : controls) {
      for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE("focus on " + (control.isEmpty() ? std::string("the window") : control.toStdString()) +
                     ", key " + (key == Qt::Key_Escape ? "Esc" : key == Qt::Key_Enter ? "keypad Enter" : "Enter"));
        forms->Clear();
        QFile::remove(PrintFile());
        const Outcome o = PressKey(win, control, key);
        EXPECT_EQ(o.defaults.join(u','), win.table.defaultButton) << "the default button as the key came";
        // Esc: the cancel button. Enter: the box's own action where it has
        // one, else the focused button, else the default button.
        const bool boxActs = key != Qt::Key_Escape && !control.isEmpty() && control == win.table.enterActsIn;
        const QString expected = key == Qt::Key_Escape ? win.table.cancelButton
                                 : boxActs             ? QString()
                                 : o.onButton          ? control
                                                       : win.table.defaultButton;
        EXPECT_EQ(o.pressed.join(u','), expected);
        if (boxActs) {
          EXPECT_FALSE(o.open) << "the box's own Enter closes the window";
          EXPECT_EQ(forms->messages, win.table.enterMessages);
        } else if (expected.isEmpty()) {
          EXPECT_TRUE(o.open) << "nothing pressed, yet the window closed";
          EXPECT_FALSE(QFile::exists(PrintFile())) << "a print job nobody asked for";
        }
      }
    }
    // The close box: the window closes, no button's click runs, nothing changes.
    forms->Clear();
    DirtyFlag = u"0"_qs;
    Outcome box;
    RunModal(win.name, win.open, [&](QWidget& form) {
      PressedButtons pressed(form);
      QPointer<QWidget> f(&form);
      PressCloseBox(form);
      box.open = f && f->isVisible();
      box.pressed = pressed.names;
    });
    EXPECT_EQ(box.open, !win.table.closeBoxCloses) << "the close box";
    EXPECT_TRUE(box.pressed.isEmpty()) << "the close box";
    EXPECT_EQ(DirtyFlag, u"0") << "the close box";
    if (win.afterCloseBox) win.afterCloseBox();
  }
}

// The search result window, shown without waiting like the program shows
// it: Enter presses a focused button, nothing else; Esc does nothing.
TEST_F(RealDisplayTest, TheSearchResultWindowFollowsTheSameRule) {
  struct Case {
    const char* control;  // "" = the close box
    int key;
    const char* pressed;
    bool open;
    const char* nested;
  } cases[] = {
      {"MSFlexGrid1", Qt::Key_Return, "", true, ""},
      {"MSFlexGrid1", Qt::Key_Escape, "", true, ""},
      {"Command2", Qt::Key_Escape, "", true, ""},
      {"Command2", Qt::Key_Return, "Command2", false, ""},
      {"Command1", Qt::Key_Enter, "Command1", false, "frmFind"},  // search again: the search dialog
      {"", 0, "", false, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.control) + " key " + std::to_string(k.key));
    FindHits.Fill(0);
    FindHits(1) = 1;
    FindHits(2) = 3;
    QPointer<frmFindEx> ex = frmFindEx::ShowResults();
    ex->activateWindow();  // as the window manager does with a new window
    ASSERT_TRUE(QTest::qWaitForWindowActive(ex.data()));
    PressedButtons pressed(*ex);
    QStringList nested;
    // A form that a button shows is closed as soon as it is up.
    QTimer guard;
    guard.setInterval(25);
    QObject::connect(&guard, &QTimer::timeout, [&nested] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        nested << m->objectName();
        CloseQuietly(m);
      }
    });
    guard.start();
    if (*k.control == 0) {
      PressCloseBox(*ex);
    } else {  // a key
      QWidget* target = ex->findChild<QWidget*>(QString::fromLatin1(k.control));
      ASSERT_NE(target, nullptr);
      ASSERT_TRUE(FocusOn(target));
      QTest::keyClick(ex->windowHandle(), static_cast<Qt::Key>(k.key));
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(pressed.names.join(u','), QString::fromLatin1(k.pressed));
    EXPECT_EQ(ex && ex->isVisible(), k.open);
    EXPECT_EQ(nested.join(u','), QString::fromLatin1(k.nested));
    frmFindEx::CloseCurrent();
  }
}

// On a window wider than the thirteen columns, the header right of the last
// column and the space below the last row hold no cell: clicks there sort
// nothing, select nothing and show no popup; clicks on cells still do.
TEST_F(RealDisplayTest, OnAWideWindowClicksOutsideTheCellsChangeNothing) {
  frmMain& w = *window;
  w.resize(1280, 700);
  ASSERT_TRUE(QTest::qWaitFor([&w] { return w.width() == 1280; }, 2000));
  FlexGrid& grid = *w.MSFlexGrid1;
  for (int c = 0; c < 13; ++c) grid.SetColWidth(c, 600);
  grid.SetRow(2);
  FindColumn = 4;
  DirtyFlag = u"0"_qs;
  QStringList headers;
  for (int c = 0; c < 13; ++c) headers << grid.TextMatrix(0, c);
  QHeaderView* h = grid.horizontalHeader();
  const int rightOfLast = h->sectionViewportPosition(12) + h->sectionSize(12) + 80;
  ASSERT_LT(rightOfLast, h->viewport()->width()) << "the window is not wider than the columns";
  const QPoint header = h->viewport()->mapTo(&w, QPoint(rightOfLast, h->height() / 2));
  const QRect lastRow = grid.visualRect(grid.model()->index(grid.Rows() - 2, 3));
  const QPoint below = grid.viewport()->mapTo(&w, QPoint(lastRow.center().x(), lastRow.bottom() + 60));
  ASSERT_LT(lastRow.bottom() + 60, grid.viewport()->height());
  QWindow* win = w.windowHandle();

  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
    QTest::mouseClick(win, b, {}, header);
    QTest::mouseClick(win, b, {}, below);
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(forms->popups.isEmpty()) << forms->popups.join(u',').toStdString();
  EXPECT_EQ(FindColumn, 4);
  EXPECT_EQ(DirtyFlag, u"0");
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.RowSel(), 2);
  for (int c = 0; c < 13; ++c) EXPECT_EQ(grid.TextMatrix(0, c), headers[c]) << "no sort mark";

  // The same clicks on cells.
  const QPoint header3 = h->viewport()->mapTo(&w, QPoint(h->sectionViewportPosition(3) + 10, h->height() / 2));
  const QPoint row4 = grid.viewport()->mapTo(&w, grid.visualRect(grid.model()->index(3, 3)).center());
  QTest::mouseClick(win, Qt::RightButton, {}, header3);
  QTest::mouseClick(win, Qt::RightButton, {}, row4);
  EXPECT_EQ(forms->popups, (QStringList{u"p2mnuMenu"_qs, u"pmnuEdit"_qs}));
  EXPECT_EQ(FindColumn, 3);
  EXPECT_EQ(grid.Row(), 4);
  QTest::mouseClick(win, Qt::LeftButton, {}, header3);
  EXPECT_EQ(DirtyFlag, u"1");
  EXPECT_TRUE(grid.TextMatrix(0, 3).startsWith(u"▲ "_qs));
}

// A copied line pasted into the entry editor's phone box after "03", the
// ways an X11 user pastes: Ctrl+V and Shift+Insert, and the middle button,
// which pastes the X11 selection where it is pressed (the offscreen platform
// has no such selection). The pasted part lands at the cursor, cut at its
// line break.
TEST_F(RealDisplayTest, ALinePastedIntoThePhoneBoxLandsAtTheCursor) {
  frmMain& w = *window;
  const auto open = [&w] {
    w.MSFlexGrid1->SetRow(2);
    w.MSFlexGrid1_DblClick();
  };
  RunModal(u"frmEdit"_qs, open, [](QWidget& form) {
    auto* tel = form.findChild<TextBox*>(u"txtTel1"_qs);
    ASSERT_NE(tel, nullptr);
    ASSERT_TRUE(FocusOn(tel));
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(clipboard->supportsSelection());
    QWindow* win = form.windowHandle();
    // The point in the window between "03" and the rest of the number.
    const auto after03 = [tel, &form] {
      tel->home(false);
      tel->repaint();
      const int y = tel->height() / 2;
      int x = 0;
      while (x < tel->width() && tel->cursorPositionAt(QPoint(x, y)) < 2) ++x;
      return tel->mapTo(&form, QPoint(x, y));
    };
    const struct {
      const char* what;
      QClipboard::Mode mode;
      std::function<void()> paste;
    } ways[] = {
        {"Ctrl+V", QClipboard::Clipboard, [win] { QTest::keyClick(win, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", QClipboard::Clipboard, [win] { QTest::keyClick(win, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the middle button", QClipboard::Selection,
         [win, &after03] { QTest::mouseClick(win, Qt::MiddleButton, {}, after03()); }},
    };
    for (const auto& way : ways) {
      SCOPED_TRACE(way.what);
      tel->SetText(u"0312345678"_qs);
      tel->setCursorPosition(2);
      clipboard->setText(u"12\r\n"_qs, way.mode);
      way.paste();
      QCoreApplication::processEvents();
      EXPECT_EQ(tel->Text(), u"031212345678");
    }
  });
}

}  // namespace
