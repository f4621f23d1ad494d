/*
 * Works the option paste dialog on a list of five entries and checks its boxes, the model rules,
 * the buttons and keys, and what O.K writes into the selected rows. SetUp() switches all options
 * off in the entries and gives each clipboard slot its own number, so a pasted value shows which
 * slot it came from. Paste() opens the dialog through the menu and runs the test's function while
 * it is open; that function has to close it. Between openings the ticks live in PasteSelection,
 * and DirtyFlag tells whether a paste took place.
 */
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>

#include "frmpast.h"
#include "mainwindow_fixture.h"
#include "models.h"
#include "store.h"

namespace {

class OptionPasteDialogTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    frmMain& w = LoadedWindow();
    FillEntries(w, 5);
    for (int e = 1; e <= 5; ++e) {
      for (int slot : OptionSlots) {
        CardData(e, slot, PartName) = QString::fromUtf16(FindSlot(slot)->propertyName);
        CardData(e, slot, PartValue) = u"OFF;0;0"_qs;
      }
    }
    // Slot 9 holds "ON;9", for example, which differs from the other slots and from the "OFF;0;0"
    // in the entries.
    for (int i = 0; i <= 12; ++i) OptionClip(i) = u"ON;"_qs + QString::number(i);
    // Set last, after the entries are filled, so a later "1" can only come from the paste.
    DirtyFlag = u"0"_qs;
  }

  // Sets the code first and then builds the tables for it. Unlike the model menu, this neither
  // stores a setting nor moves the tick.
  void UseModel(const QString& code) {
    ModelCode = code;
    SetModelTable();
  }

  // Opens the dialog with the Edit menu's command; `drive` acts on it.
  void Paste(std::function<void(frmPast&)> drive) {
    // Has to be registered before the menu command, which does not return until the dialog is
    // closed.
    ui->DriveModal([drive](QDialog& d) {
      auto* f = qobject_cast<frmPast*>(&d);
      ASSERT_NE(f, nullptr);
      drive(*f);
      // An open dialog would keep the menu command from returning, so it is reported as a failure
      // and then cancelled.
      if (f->isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        f->Command7_Click();
      }
    });
    window->mnuOptPast_Click();
  }

  // One digit per box, counted from 0 and with hidden boxes included: "1110011101111" has boxes 3,
  // 4 and 8 off.
  static QString Ticks(const frmPast& f) {
    QString s;
    for (int i = 0; i <= 12; ++i) s += f.Check1(i)->isChecked() ? u'1' : u'0';
    return s;
  }
  static QString Hidden(const frmPast& f) {
    QString s;
    for (int i = 0; i <= 12; ++i) {
      // isHidden() tells whether the box itself was hidden, whatever the state of its parents.
      if (f.Check1(i)->isHidden()) s += (s.isEmpty() ? u""_qs : u","_qs) + QString::number(i);
    }
    return s;
  }
  // A slot that was never written shows as "-", which keeps it apart from a stored "0".
  static QString Selection() {
    QString s;
    for (int i = 0; i <= 12; ++i) s += PasteSelection(i).isEmpty() ? u"-"_qs : PasteSelection(i);
    return s;
  }
  // Sends only the release, straight to the given control, because the dialog acts when a key is
  // let go. The last argument marks the event as the repeat of a held key.
  static void Release(QWidget* w, Qt::Key key, bool autoRepeat = false) {
    QKeyEvent e(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
  }
};

TEST_F(OptionPasteDialogTest, OpensWithTheRememberedTicksAndItsControls) {
  UseModel(u"603SH"_qs);
  Paste([](frmPast& f) {
    EXPECT_EQ(f.windowTitle(), u"貼付項目の選択");
    const char16_t* captions[] = {u"着信ﾊﾟﾀｰﾝ", u"ﾊﾞｲﾌﾞ設定", u"ﾗﾝﾌﾟ設定", u"ｻﾌﾞﾃﾞｨｽﾌﾟﾚｲ ｶﾗｰﾊﾟﾀｰﾝ",
                                  u"ｻﾌﾞﾃﾞｨｽﾌﾟﾚｲ ｸﾞﾗﾌｨｯｸﾊﾟﾀｰﾝ", u"着信ﾊﾟﾀｰﾝ", u"ﾊﾞｲﾌﾞ設定", u"ﾗﾝﾌﾟ設定",
                                  u"ｻﾌﾞﾃﾞｨｽﾌﾟﾚｲ ｶﾗｰﾊﾟﾀｰﾝ", u"ﾋﾟｸﾁｬｰｺｰﾙ/ﾒｰﾙ", u"受信ﾌｫﾙﾀﾞ", u"送信ﾌｫﾙﾀﾞ",
                                  u"自動応答メール"};
    for (int i = 0; i <= 12; ++i) {
      EXPECT_EQ(f.Check1(i)->text(), QString::fromUtf16(captions[i]));
      EXPECT_EQ(f.Check1(i)->objectName(), u"Check1_"_qs + QString::number(i));
    }
    EXPECT_EQ(f.Label3->text(), u"指定着信音");
    EXPECT_EQ(f.Label4->text(), u"ﾒｰﾙｺｰﾙ");
    EXPECT_EQ(f.Label5->text(), u"その他");
    EXPECT_EQ(f.Command3->text(), u"全選択(&S)");
    EXPECT_EQ(f.Command5->text(), u"全解除(&R)");
    EXPECT_EQ(f.Command6->text(), u"O.K(&Y)");
    EXPECT_EQ(f.Command7->text(), u"ｷｬﾝｾﾙ(&C)");
    EXPECT_EQ(f.Command6->nextInFocusChain(), f.Command7);
    // The start-up ticks 0 to 11; the automatic reply box starts ticked too.
    EXPECT_EQ(Ticks(f), u"1110011101111");
    EXPECT_EQ(Hidden(f), u"3,4,8");
    EXPECT_TRUE(f.Command6->isEnabled());
    f.Command7_Click();
  });
  EXPECT_EQ(DirtyFlag, u"0");
}

TEST_F(OptionPasteDialogTest, EachModelHidesTheOptionsItLacks) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"SH51", u"3,4,8,11,12"}, {u"SH52", u"11,12"}, {u"SH53", u"11,12"},   {u"601SH", u"12"},
      {u"602SH", u"3,4,8,12"},   {u"603SH", u"3,4,8"}, {u"604SH", u"3,4,8"},
  };
  for (const auto& [model, hidden] : cases) {
    UseModel(QString::fromUtf16(model));
    Paste([&](frmPast& f) {
      EXPECT_EQ(Hidden(f), QString::fromUtf16(hidden)) << QString::fromUtf16(model).toStdString();
      // Hiding a box also clears its tick.
      for (const QString& i : QString::fromUtf16(hidden).split(u',')) EXPECT_FALSE(f.Check1(i.toInt())->isChecked());
      f.close();  // the close box
    });
  }
  // The close box counts as a cancel. After seven openings the remembered ticks are still those
  // from start-up, although hidden boxes were cleared in between.
  EXPECT_EQ(Selection(), u"111111111111-");
}

TEST_F(OptionPasteDialogTest, ButtonsTickAndClearTheirGroupsHiddenBoxesIncluded) {
  UseModel(u"SH51"_qs);
  Paste([](frmPast& f) {
    f.Command5_Click();
    EXPECT_EQ(Ticks(f), u"0000000000000");
    EXPECT_FALSE(f.Command6->isEnabled());
    // Command1 ticks boxes 0 to 4 and Command10 boxes 5 to 8; the two calls after them clear both
    // groups.
    f.Command1_Click();
    EXPECT_EQ(Ticks(f), u"1111100000000");
    EXPECT_TRUE(f.Command6->isEnabled());
    f.Command10_Click();
    EXPECT_EQ(Ticks(f), u"1111111110000");
    f.Command2_Click();
    f.Command9_Click();
    EXPECT_EQ(Ticks(f), u"0000000000000");
    f.Command8_Click();  // the model rules clear 11 and 12 again on SH51
    EXPECT_EQ(Ticks(f), u"0000000001100");
    f.Command4_Click();
    f.Command3_Click();
    // Select all does not apply the model rules, so 11 and 12 end up ticked although SH51 hides
    // them.
    EXPECT_EQ(Ticks(f), u"1111111111111");
    // A hidden box alone keeps O.K enabled.
    f.Command5_Click();
    f.Check1(3)->setChecked(true);
    EXPECT_TRUE(f.Command6->isEnabled());
    f.Command7_Click();
  });
}

TEST_F(OptionPasteDialogTest, OkPastesIntoEverySelectedRowAndRemembersTheTicks) {
  UseModel(u"601SH"_qs);
  // The selection runs upwards, from row 4 to row 2, and still covers rows 2 to 4.
  window->MSFlexGrid1->SetRow(4);
  window->MSFlexGrid1->SetRowSel(2);
  Paste([](frmPast& f) {
    f.Command5_Click();
    f.Check1(1)->setChecked(true);
    f.Check1(9)->setChecked(true);
    f.Command6->click();
  });
  EXPECT_EQ(DirtyFlag, u"1");
  for (int e = 1; e <= 5; ++e) {
    const bool target = e >= 2 && e <= 4;
    EXPECT_EQ(CardData(e, SlotVibNo, PartValue), target ? u"ON;1" : u"OFF;0;0") << e;
    EXPECT_EQ(CardData(e, SlotPictFile, PartValue), target ? u"ON;9" : u"OFF;0;0") << e;
    // The call tone is switched on by the vibration setting.
    EXPECT_EQ(CardData(e, SlotRingFile, PartValue), target ? u"ON;0;00" : u"OFF;0;0") << e;
    EXPECT_EQ(CardData(e, SlotMailRingFile, PartValue), u"OFF;0;0") << e;
  }
  EXPECT_EQ(Selection(), u"0100000001000");
  // The next opening shows these ticks.
  Paste([](frmPast& f) {
    EXPECT_EQ(Ticks(f), u"0100000001000");
    f.Command7_Click();
  });
}

TEST_F(OptionPasteDialogTest, OnSH51SelectAllPastesTheHiddenSettingsToo) {
  UseModel(u"SH51"_qs);
  window->MSFlexGrid1->SetRow(1);
  Paste([](frmPast& f) {
    f.Command3_Click();
    f.Command6_Click();
  });
  for (int i = 0; i <= 12; ++i) {
    // O.K goes by the ticks and not by what is visible, so all thirteen slots are copied
    // unchanged.
    EXPECT_EQ(CardData(1, OptionSlots[static_cast<std::size_t>(i)], PartValue), OptionClip(i)) << i;
  }
  EXPECT_EQ(Selection(), u"1111111111111");
  Paste([](frmPast& f) {
    // All thirteen ticks were remembered, but opening applies the model rules again and clears the
    // five hidden boxes.
    EXPECT_EQ(Ticks(f), u"1110011101100");
    EXPECT_EQ(Hidden(f), u"3,4,8,11,12");
    f.Command7_Click();
  });
}

TEST_F(OptionPasteDialogTest, KeysActWhicheverControlHasTheFocus) {
  Paste([](frmPast& f) {
    Release(f.Check1(2), Qt::Key_R);
    EXPECT_EQ(Ticks(f), u"0000000000000");
    Release(f.Command3, Qt::Key_S);
    EXPECT_EQ(Ticks(f), u"1111111111111");
    Release(&f, Qt::Key_X);
    Release(f.Check1(0), Qt::Key_Space);  // not one of the four
    EXPECT_TRUE(f.isVisible());
    Release(f.Check1(0), Qt::Key_C);
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(DirtyFlag, u"0");
  EXPECT_EQ(Selection(), u"111111111111-");
}

TEST_F(OptionPasteDialogTest, YPastesEvenWithNothingTicked) {
  window->MSFlexGrid1->SetRow(1);
  // A copy of the entry, taken before the paste for the comparison below.
  const EntryData before = CardData.Entry(1);
  Paste([](frmPast& f) {
    f.Command5_Click();
    EXPECT_FALSE(f.Command6->isEnabled());
    Release(f.Check1(5), Qt::Key_Y, true);  // a held key's repeat does nothing
    EXPECT_TRUE(f.isVisible());
    // The Y key pastes although the O.K button is disabled. No setting changes, but the list still
    // counts as changed and the empty selection is remembered.
    Release(f.Check1(5), Qt::Key_Y);
  });
  EXPECT_EQ(DirtyFlag, u"1");
  EXPECT_EQ(Selection(), u"0000000000000");
  for (int slot : OptionSlots) EXPECT_EQ(CardData(1, slot, PartValue), before(slot, PartValue));
  Paste([](frmPast& f) {
    // Box 12 starts ticked while its slot is empty, but the stored "0" now keeps it off.
    EXPECT_EQ(Ticks(f), u"0000000000000");
    EXPECT_FALSE(f.Command6->isEnabled());
    f.Command7_Click();
  });
}

TEST_F(OptionPasteDialogTest, CancelKeepsEverything) {
  // One remembered tick is off, so a cancel that stored the result of Select all would show up as
  // a 1 in that place.
  PasteSelection(3) = u"0"_qs;
  Paste([](frmPast& f) {
    f.Command3_Click();
    f.Command7_Click();
  });
  EXPECT_EQ(Selection(), u"111011111111-");
  EXPECT_EQ(CardData(1, SlotRingFile, PartValue), u"OFF;0;0");
  EXPECT_EQ(DirtyFlag, u"0");
}

}  // namespace
