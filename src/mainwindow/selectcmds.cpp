// Commands on the selected rows: select all, the renumber mark, secret,
// automatic reply, option reset and copy, the change of group, and the
// renumbering of memory numbers.
#include "frmchggroup.h"
#include "frmmain.h"
#include "gridrows.h"
#include "listops.h"
#include "store.h"
#include "uiservices.h"

namespace {

constexpr int kLastColumn = 12;
constexpr int kMarkColumn = 0;
constexpr int kGroupColumn = 2;
constexpr int kSecretColumn = 11;

// The values the option reset writes, by OptionSlots index; the automatic
// reply (index 12) keeps its value.
const char16_t* const kOptionDefaults[12] = {u"OFF;0;00", u"OFF;0",       u"OFF;0;0", u"0",
                                             u"OFF;0",    u"OFF;0;05;10", u"OFF;1",   u"OFF;0;0",
                                             u"0",        u"OFF;0;OFF",   u"OFF;0",   u"OFF;0"};

// Writes a value that a file must carry. A slot without a property name is
// left out of the vCard file, so a value written there would be lost at the
// next save: the slot gets its property name first.
void SetFileValue(int entry, int slot, const QString& value) {
  QString& name = CardData(entry, slot, PartName);
  if (name.isEmpty()) name = QString::fromUtf16(FindSlot(slot)->propertyName);
  CardData(entry, slot, PartValue) = value;
}

}  // namespace

void frmMain::mnuAllSel_Click() {
  MSFlexGrid1->SetRow(1);
  MSFlexGrid1->SetRowSel(MSFlexGrid1->Rows() - 1);
  MSFlexGrid1->SetColSel(kLastColumn);
}

void frmMain::mnuRenumJ_Click() {
  DirtyFlag = u"1"_qs;
  for (int r = MSFlexGrid1->SelFirst(); r <= MSFlexGrid1->SelLast(); ++r) {
    CardData(r, SlotRenumberMark, PartValue) = u"*"_qs;
    MSFlexGrid1->SetTextMatrix(r, kMarkColumn, u"*"_qs);
  }
}

void frmMain::mnuRenumK_Click() {
  DirtyFlag = u"1"_qs;
  for (int r = MSFlexGrid1->SelFirst(); r <= MSFlexGrid1->SelLast(); ++r) {
    CardData(r, SlotRenumberMark, PartValue).clear();
    MSFlexGrid1->SetTextMatrix(r, kMarkColumn, {});
  }
}

void frmMain::mnuSecretOn_Click() {
  DirtyFlag = u"1"_qs;
  for (int r = MSFlexGrid1->SelFirst(); r <= MSFlexGrid1->SelLast(); ++r) {
    SetFileValue(r, SlotClass, u"PRIVATE"_qs);
    MSFlexGrid1->SetTextMatrix(r, kSecretColumn, u"ON"_qs);
  }
}

void frmMain::mnuSecretOff_Click() {
  DirtyFlag = u"1"_qs;
  for (int r = MSFlexGrid1->SelFirst(); r <= MSFlexGrid1->SelLast(); ++r) {
    SetFileValue(r, SlotClass, u"PUBLIC"_qs);
    MSFlexGrid1->SetTextMatrix(r, kSecretColumn, {});
  }
}

void frmMain::mnuAutoOn_Click() {
  DirtyFlag = u"1"_qs;
  for (int r = MSFlexGrid1->SelFirst(); r <= MSFlexGrid1->SelLast(); ++r) SetFileValue(r, SlotAutoReply, u"ON"_qs);
}

void frmMain::mnuAutoOff_Click() {
  DirtyFlag = u"1"_qs;
  for (int r = MSFlexGrid1->SelFirst(); r <= MSFlexGrid1->SelLast(); ++r) SetFileValue(r, SlotAutoReply, u"OFF"_qs);
}

void frmMain::mnuOptInit_Click() {
  DirtyFlag = u"1"_qs;
  for (int r = MSFlexGrid1->SelFirst(); r <= MSFlexGrid1->SelLast(); ++r) {
    for (int k = 0; k < 12; ++k) {
      CardData(r, OptionSlots[static_cast<std::size_t>(k)], PartValue) = QString::fromUtf16(kOptionDefaults[k]);
    }
  }
}

void frmMain::mnuOptCopy_Click() {
  const int row = MSFlexGrid1->Row();
  for (int k = 0; k <= 12; ++k) OptionClip(k) = CardData(row, OptionSlots[static_cast<std::size_t>(k)], PartValue);
}

void frmMain::mnuChgGroup_Click() {
  // The blank row of an empty list has no entry to regroup.
  if (MSFlexGrid1->Rows() == 2 && CardData.IsEmpty()) return;
  ChgGroupResult.clear();
  {
    frmChgGroup dialog(this);
    Ui().ShowModal(dialog, this);
  }
  // Only O.K changes groups; Cancel, Esc and the close box leave them.
  if (ChgGroupResult != u"y") return;
  DirtyFlag = u"1"_qs;
  const QString number = QString::number(ChgGroupNo);
  for (int r = MSFlexGrid1->SelFirst(); r <= MSFlexGrid1->SelLast(); ++r) {
    SetFileValue(r, SlotGroupNo, number);
    MSFlexGrid1->SetTextMatrix(r, kGroupColumn, GroupCellText(number));
  }
}

void frmMain::mnuRenum_Click() {
  DirtyFlag = u"1"_qs;
  QString start = InputBox(u"開始番号を入力して下さい"_qs, u"ﾘﾅﾝﾊﾞｰ"_qs, u"10"_qs);
  // Blanks around the number would end up in a memory number and in the file.
  while (start.startsWith(u' ')) start.remove(0, 1);
  while (start.endsWith(u' ')) start.chop(1);
  if (start.isEmpty()) return;
  if (!IsRenumberStart(start)) {
    MsgBox(u"開始番号には数値を入力して下さい！　　　"_qs, MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs);
    return;
  }
  RenumberMemoryNumbers(start);
  Grid_refresh();
}
