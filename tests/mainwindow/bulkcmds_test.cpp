/*
 * Runs the bulk conversion commands of the main window and answers their confirmation question
 * from a script. A table pairs each handler with its question, so the empty-list and No tests loop
 * over it, while the Yes test calls the handlers one by one on data they convert. Results are read
 * from CardData, DirtyFlag and the grid.
 */
#include "carriers.h"
#include "mainwindow_fixture.h"
#include "store.h"

namespace {

class BulkCommandsTest : public MainWindowTest {
 protected:
  QString Cell(int row, int col) const { return window->MSFlexGrid1->TextMatrix(row, col); }
};

const struct {
  void (frmMain::*handler)();
  const char16_t* question;
} kCommands[] = {
    {&frmMain::mnuTelIcon_Click, u"電話番号のアイコンを一括設定します。　　　\rよろしいですか？"},
    {&frmMain::mnuMailIcon_Click, u"メールアドレスのアイコンを一括設定します。　　　\rよろしいですか？"},
    {&frmMain::mnuVoda_Click, u"J-PHONEのEメールアドレスのドメインを一括変換します。　　　\rよろしいですか？"},
    {&frmMain::mnuZtoH_Click, u"ﾊﾟｰｿﾅﾙﾃﾞｰﾀの全角を半角に一括変換します。　　　\rよろしいですか？"},
};

TEST_F(BulkCommandsTest, AnEmptyListIsNotAsked) {
  frmMain& w = LoadedWindow();
  CardData(2, SlotTel1, PartValue) = u"090"_qs;  // beyond an entry 1 without a memory number
  for (const auto& c : kCommands) (w.*c.handler)();
  EXPECT_TRUE(ui->Calls().empty());
  EXPECT_EQ(CardData(2, SlotTel1, PartParams), u"");
  EXPECT_NE(DirtyFlag, u"1");
}

TEST_F(BulkCommandsTest, NoChangesNothing) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 2);
  CardData(1, SlotPersonal, PartValue) = u"ＡＢＣ"_qs;
  CardData(1, SlotTel1, PartValue) = u"090"_qs;
  DirtyFlag = u"0"_qs;
  for (const auto& c : kCommands) {
    ui->Answer(MsgAnswer::No);
    (w.*c.handler)();
  }
  ASSERT_EQ(ui->Calls().size(), std::size(kCommands));
  // Calls are recorded in the order they were made, so call i belongs to row i of the table.
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    const auto& call = ui->Calls()[i];
    EXPECT_EQ(call.text, QString::fromUtf16(kCommands[i].question));
    EXPECT_EQ(call.title, u"確認");
    EXPECT_EQ(call.buttons, MsgButtons::YesNo);
    EXPECT_EQ(call.icon, MsgIcon::Exclamation);
  }
  EXPECT_EQ(DirtyFlag, u"0");
  EXPECT_EQ(CardData(1, SlotPersonal, PartValue), u"ＡＢＣ");
  EXPECT_EQ(CardData(1, SlotTel1, PartParams), u"");
}

TEST_F(BulkCommandsTest, YesConvertsEveryEntryAndRefreshesTheGrid) {
  frmMain& w = LoadedWindow();
  FillEntries(w, 3);
  CardData(2, SlotMail1, PartValue) = u"taro@jp-t.ne.jp"_qs;
  CardData(3, SlotPersonal, PartValue) = u"ＴＥＬ　ガイド"_qs;
  DirtyFlag = u"0"_qs;

  ui->Answer(MsgAnswer::Yes);
  w.mnuVoda_Click();
  EXPECT_EQ(DirtyFlag, u"1");
  // Read from the grid, not from CardData, so it holds only if the command also redrew the row.
  EXPECT_EQ(Cell(2, 8), u"taro@t.vodafone.ne.jp");

  ui->Answer(MsgAnswer::Yes);
  w.mnuMailIcon_Click();
  // This depends on the step before: the address judged here is already the converted one.
  EXPECT_EQ(CardData(2, SlotMail1, PartParams), u"CELL");

  ui->Answer(MsgAnswer::Yes);
  w.mnuZtoH_Click();
  // ガ and ド each become two half-width characters, a letter and its voicing mark, so ガイド grows
  // from 3 to 5.
  EXPECT_EQ(Cell(3, 12), u"TEL ｶﾞｲﾄﾞ");

  // Yes sets the flag even when nothing changes.
  DirtyFlag = u"0"_qs;
  ui->Answer(MsgAnswer::Yes);
  w.mnuTelIcon_Click();
  EXPECT_EQ(DirtyFlag, u"1");
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 4);
}

}  // namespace
