/*
 * Exercises the editing of the ten group names as a change in two stages. Double-clicks, the arrow
 * buttons and the default button alter the editor's grid and the working copy GroupNameWork, while
 * GroupName keeps the old names until O.K takes the new ones over, sets DirtyFlag and updates the
 * main grid. The helpers nest: Edit registers a handler and opens the editor, and inside it
 * EditName does the same for the name dialog. Grid rows run one ahead of group numbers, so row 4
 * is group 3.
 */
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QTest>

#include "frmgroup.h"
#include "mainwindow_fixture.h"
#include "store.h"

namespace {

class GroupEditorTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    frmMain& w = LoadedWindow();
    FillEntries(w, 10);  // entry e is in group e % 10
    for (int g = 1; g <= 9; ++g) GroupName(g) = u"G"_qs + QString::number(g);
    // Filling the store is not what is being tested; from a flag of "0", a later "1" must come
    // from the editor.
    DirtyFlag = u"0"_qs;
  }

  // Opens the editor with the Edit menu's command; `drive` acts on it and closes it.
  void Edit(std::function<void(frmGroup&)> drive) {
    ui->DriveModal([drive](QDialog& d) {
      auto* f = qobject_cast<frmGroup*>(&d);
      ASSERT_NE(f, nullptr);
      drive(*f);
      // A handler that leaves the editor open would keep the menu command from returning. Cancel
      // is the neutral way out, as it takes nothing over.
      if (f->isVisible()) f->Command2_Click();
    });
    window->mnuGroup_Click();
  }

  // A double-click on `row` of the editor; `drive` acts on the name dialog.
  void EditName(frmGroup& f, int row, std::function<void(frmEditG&)> drive) {
    // Registered while the editor's own handler is still running, and before the double-click,
    // which does not return until the name dialog has closed.
    ui->DriveModal([drive](QDialog& d) {
      auto* g = qobject_cast<frmEditG*>(&d);
      ASSERT_NE(g, nullptr);
      drive(*g);
    });
    f.MSFlexGrid1->SetRow(row);
    f.MSFlexGrid1_DblClick();
  }

  // Index i of the result is group i, taken from row i + 1. Work and Current use the same
  // indexing, so the three lists can be compared directly.
  static QStringList Names(const frmGroup& f) {
    QStringList out;
    for (int r = 1; r <= 10; ++r) out << f.MSFlexGrid1->TextMatrix(r, 2);
    return out;
  }
  static QStringList Work() {
    QStringList out;
    for (int i = 0; i <= 9; ++i) out << GroupNameWork(i);
    return out;
  }
  static QStringList Current() {
    QStringList out;
    for (int i = 0; i <= 9; ++i) out << GroupName(i);
    return out;
  }
  const QStringList kStart{u"名称なし"_qs, u"G1"_qs, u"G2"_qs, u"G3"_qs, u"G4"_qs,
                           u"G5"_qs,      u"G6"_qs, u"G7"_qs, u"G8"_qs, u"G9"_qs};
};

TEST_F(GroupEditorTest, ShowsTheTenNamesAndCancelKeepsThem) {
  Edit([&](frmGroup& f) {
    EXPECT_EQ(f.windowTitle(), u"グループの編集");
    EXPECT_EQ(f.MSFlexGrid1->Rows(), 11);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(0, 1), u"No.　　");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(0, 2), u"名称"_qs + QString(16, QChar(0x3000)));
    EXPECT_EQ(f.MSFlexGrid1->ColAlignment(1), FlexGrid::AlignLeft);
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(f.MSFlexGrid1->TextMatrix(r, 1), QString::number(r - 1));
    EXPECT_EQ(Names(f), kStart);
    EXPECT_EQ(f.MSFlexGrid1->Row(), 1);
    const std::pair<QPushButton*, const char16_t*> buttons[] = {
        {f.Command5, u"↑"}, {f.Command4, u"↓"}, {f.Command3, u"ﾃﾞﾌｫﾙﾄ"}, {f.Command2, u"ｷｬﾝｾﾙ"}, {f.Command1, u"O.K"}};
    for (const auto& [b, caption] : buttons) EXPECT_EQ(b->text(), QString::fromUtf16(caption));
    f.Command3_Click();
    f.Command4_Click();
    // The defaults loaded two lines earlier must be dropped by the close box just as by Cancel.
    // The editor is then hidden, so Edit does not press Cancel as well.
    f.close();  // the close box
  });
  EXPECT_EQ(Current(), kStart);
  EXPECT_EQ(DirtyFlag, u"0");
}

TEST_F(GroupEditorTest, GroupZeroCannotBeEdited) {
  Edit([&](frmGroup& f) {
    f.MSFlexGrid1->SetRow(1);
    f.MSFlexGrid1_DblClick();
    // GroupEditRow holds the grid row, which is 1 for group 0.
    EXPECT_EQ(GroupEditRow, 1);
  });
  ASSERT_EQ(ui->Messages().size(), 1u);
  // Call 0 is the opening of the editor itself, so the message is call 1.
  EXPECT_EQ(ui->Calls()[1].text, u"No.0は修正できません！");
  EXPECT_EQ(ui->Calls()[1].title, u"エラー");
  EXPECT_EQ(ui->Calls()[1].icon, MsgIcon::Critical);
  // The editor is the one modal window recorded: the refusal comes instead of the name dialog.
  EXPECT_EQ(ui->CallsOf(RecordingUi::Kind::Modal).size(), 1u);
}

TEST_F(GroupEditorTest, OneNameEditedAndTakenByOk) {
  Edit([&](frmGroup& f) {
    EditName(f, 4, [](frmEditG& g) {
      EXPECT_EQ(g.windowTitle(), u"編集");
      EXPECT_EQ(g.Label1->text(), u"ｸﾞﾙｰﾌﾟNo.");
      EXPECT_EQ(g.Label2->text(), u"名　　　称");
      EXPECT_EQ(g.Text1->text(), u"3");
      EXPECT_TRUE(g.Text1->isReadOnly());
      EXPECT_EQ(g.Text2->text(), u"G3");
      EXPECT_EQ(g.Text2->selectedText(), u"G3") << "the box the dialog opens with has its text selected";
      // The window going away and coming back leaves the user's selection.
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();  // the opening settles
      // One letter out of two is selected, so a renewed selection of the whole text would show as
      // "G3" below.
      g.Text2->setSelection(0, 1);
      QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
      QApplication::sendEvent(g.Text2, &away);
      QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
      QApplication::sendEvent(g.Text2, &back);
      // Lets work queued by the focus event run too, so a delayed selection would also be caught.
      QCoreApplication::processEvents();
      EXPECT_EQ(g.Text2->selectedText(), u"G");
      // Selects the whole name again; without it the paste would replace just the "G" and leave
      // the "3".
      g.Text2_GotFocus();
      // What is typed or pasted replaces the name; a name is one line.
      PasteWithKeys(g.Text2, u"友人\r\n二行目"_qs);
      EXPECT_EQ(g.Text2->text(), u"友人");
      g.Command1_Click();
    });
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(4, 2), u"友人");
    EXPECT_EQ(GroupNameWork(3), u"友人");
    EXPECT_EQ(GroupName(3), u"G3");  // not before O.K
    f.Command1_Click();
  });
  EXPECT_EQ(GroupName(3), u"友人");
  EXPECT_EQ(DirtyFlag, u"1");
  // The main grid shows the new name; no entry changed its group.
  EXPECT_EQ(window->MSFlexGrid1->TextMatrix(3, 2), u"3:友人");
  // Entry 3 still stores the number 3. Groups are renamed by number, so the entries need no
  // change.
  EXPECT_EQ(CardData(3, SlotGroupNo, PartValue), u"3");
}

TEST_F(GroupEditorTest, EmptyNameBecomesTheDefaultAndBlanksAreKept) {
  Edit([&](frmGroup& f) {
    EditName(f, 4, [](frmEditG& g) {
      g.Text2->clear();
      g.Command1_Click();
    });
    EditName(f, 5, [](frmEditG& g) {
      g.Text2->setText(u"  "_qs);
      g.Command1_Click();
    });
    EditName(f, 6, [](frmEditG& g) {
      g.Text2->setText(u"dropped"_qs);
      g.Command2_Click();
    });
    EditName(f, 7, [](frmEditG& g) {
      g.Text2->setText(u"dropped"_qs);
      QTest::keyClick(g.Text2, Qt::Key_Return);  // no default button: nothing
      QTest::keyClick(g.Text2, Qt::Key_Escape);   // no cancel button: nothing
      EXPECT_TRUE(g.isVisible());
      g.close();  // the close box
    });
    EditName(f, 8, [](frmEditG& g) {
      g.Text2->setText(u"dropped"_qs);
      g.Command2->setFocus();
      QTest::keyClick(g.Command2, Qt::Key_Return);  // Enter on the focused Cancel
      EXPECT_FALSE(g.isVisible());
    });
    // mid(3, 5) covers groups 3 to 7. The emptied name turned into the default and the two blanks
    // stayed, while "dropped" shows up nowhere after Cancel, the close box or Enter on Cancel.
    EXPECT_EQ(Names(f).mid(3, 5), (QStringList{u"ｸﾞﾙｰﾌﾟ3"_qs, u"  "_qs, u"G5"_qs, u"G6"_qs, u"G7"_qs}));
    // The grid and the working copy are written separately from the test's view, so they are
    // compared to show they did not drift apart.
    EXPECT_EQ(Work(), Names(f));
    f.Command1_Click();
  });
  EXPECT_EQ(GroupName(3), u"ｸﾞﾙｰﾌﾟ3");
  EXPECT_EQ(GroupName(4), u"  ");
}

TEST_F(GroupEditorTest, NamesMoveAmongGroupsOneToNineOnly) {
  Edit([&](frmGroup& f) {
    // Down on group 4: groups 4 and 5 swap names, the selection follows.
    f.MSFlexGrid1->SetRow(5);
    f.Command4_Click();
    EXPECT_EQ(Names(f)[4], u"G5");
    EXPECT_EQ(Names(f)[5], u"G4");
    EXPECT_EQ(f.MSFlexGrid1->Row(), 6);
    EXPECT_EQ(f.MSFlexGrid1->RowSel(), 6);
    // Up brings it back.
    f.Command5_Click();
    EXPECT_EQ(Names(f), kStart);
    EXPECT_EQ(f.MSFlexGrid1->Row(), 5);
    EXPECT_EQ(Work(), Names(f));
    // Up on group 1, down on group 9, either on group 0: nothing.
    for (const auto& [row, down] : {std::pair{2, false}, std::pair{10, true}, std::pair{1, true}, std::pair{1, false}}) {
      f.MSFlexGrid1->SetRow(row);
      down ? f.Command4_Click() : f.Command5_Click();
      EXPECT_EQ(Names(f), kStart) << row;
      EXPECT_EQ(f.MSFlexGrid1->Row(), row);
    }
    // Down from group 8 reaches group 9.
    f.MSFlexGrid1->SetRow(9);
    f.Command4_Click();
    EXPECT_EQ(Names(f)[9], u"G8");
    f.Command1_Click();
  });
  EXPECT_EQ(GroupName(8), u"G9");
  EXPECT_EQ(GroupName(9), u"G8");
}

TEST_F(GroupEditorTest, DefaultsTakeEffectOnlyWithOk) {
  // Double-clicking cannot change group 0, but the default button resets it as well, which a name
  // of its own makes visible.
  GroupName(0) = u"家族"_qs;
  Edit([&](frmGroup& f) {
    f.Command3_Click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Names(f)[0], u"名称なし");
    EXPECT_EQ(Names(f)[9], u"ｸﾞﾙｰﾌﾟ9");
    f.Command2_Click();
  });
  EXPECT_EQ(GroupName(0), u"家族");
  EXPECT_EQ(GroupName(1), u"G1");
  Edit([&](frmGroup& f) {
    f.Command3_Click();
    f.Command1_Click();
  });
  for (int g = 0; g <= 9; ++g) EXPECT_EQ(GroupName(g), DefaultGroupName(g));
  EXPECT_EQ(window->MSFlexGrid1->TextMatrix(1, 2), u"1:ｸﾞﾙｰﾌﾟ1");
}

TEST_F(GroupEditorTest, OkWithoutChangesStillMarksTheDataChanged) {
  // O.K does not compare the names with the old ones, so the flag is set even when they are
  // identical.
  Edit([](frmGroup& f) { f.Command1_Click(); });
  EXPECT_EQ(Current(), kStart);
  EXPECT_EQ(DirtyFlag, u"1");
}

}  // namespace
