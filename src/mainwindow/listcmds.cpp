// Deleting the selected entries and moving them up and down the list.
#include <algorithm>
#include <cmath>

#include "frmmain.h"
#include "listops.h"
#include "store.h"
#include "uiservices.h"

namespace {

constexpr int kDeleteKey = 46;
constexpr int kLastColumn = 12;

// The list shows no entry: its one blank row, with no memory number in the store.
bool ListIsEmpty(const FlexGrid& grid) { return grid.Rows() == 2 && CardData.IsEmpty(); }

void SwapGridRows(FlexGrid& grid, int a, int b) {
  for (int c = 0; c <= kLastColumn; ++c) {
    const QString text = grid.TextMatrix(a, c);
    grid.SetTextMatrix(a, c, grid.TextMatrix(b, c));
    grid.SetTextMatrix(b, c, text);
  }
}

}  // namespace

void frmMain::MSFlexGrid1_KeyUp(int KeyCode, int) {
  if (KeyCode == kDeleteKey) mnuDEl_Click();
}

void frmMain::mnuDEl_Click() {
  // Only the blank row of an empty list has nothing to delete; a list whose
  // first entry lacks a memory number still has entries.
  if (ListIsEmpty(*MSFlexGrid1)) return;
  if (MsgBox(u"削除してよろしいですか？　　　"_qs, MsgButtons::YesNo, MsgIcon::Question, u"確認"_qs) != MsgAnswer::Yes) {
    return;
  }
  DirtyFlag = u"1"_qs;
  const int first = MSFlexGrid1->SelFirst();
  const int last = MSFlexGrid1->SelLast();
  DeleteEntries(first, last, MSFlexGrid1->Rows());

  const int top = MSFlexGrid1->TopRow();
  MSFlexGrid1->SetRedraw(false);
  for (int r = last; r >= first; --r) {
    if (MSFlexGrid1->Rows() < 3) {
      // The last row stays as the blank row; its renumber mark column keeps its text.
      for (int c = 1; c <= kLastColumn; ++c) MSFlexGrid1->SetTextMatrix(r, c, {});
    } else {
      MSFlexGrid1->RemoveItem(r);
    }
  }
  // The row that took the place of the block, or the new last row when the
  // block was at the end, is selected alone.
  MSFlexGrid1->SetRow(std::min(first, MSFlexGrid1->Rows() - 1));
  MSFlexGrid1->SetColSel(kLastColumn);
  if (top < MSFlexGrid1->Rows()) MSFlexGrid1->SetTopRow(top);
  if (MSFlexGrid1->Row() < MSFlexGrid1->TopRow()) MSFlexGrid1->SetTopRow(MSFlexGrid1->Row());
  UpdateEntryCount();
  MSFlexGrid1->SetRedraw(true);
  MSFlexGrid1->setFocus();
}

void frmMain::mnuDown_Click() {
  DirtyFlag = u"1"_qs;
  const int lastRow = MSFlexGrid1->Rows() - 1;
  if (MSFlexGrid1->Row() == lastRow || MSFlexGrid1->RowSel() == lastRow) return;
  const int first = MSFlexGrid1->SelFirst();
  const int last = MSFlexGrid1->SelLast();
  for (int i = last; i >= first; --i) SwapEntries(i, i + 1);

  MSFlexGrid1->SetRedraw(false);
  for (int i = last; i >= first; --i) SwapGridRows(*MSFlexGrid1, i, i + 1);
  const int row = MSFlexGrid1->Row();
  const int rowSel = MSFlexGrid1->RowSel();
  MSFlexGrid1->SetRow(row + 1);
  MSFlexGrid1->SetRowSel(rowSel + 1);

  // A grid too low for the visible-row count (a large font, a small window)
  // counts as 0, so that a moved block keeps its place instead of the list
  // scrolling away from it.
  const int top = MSFlexGrid1->TopRow();
  if (last > top + std::max(0, VisibleRowCount()) && top + 1 < MSFlexGrid1->Rows()) {
    MSFlexGrid1->SetTopRow(top + 1);
  }
  MSFlexGrid1->SetColSel(kLastColumn);
  MSFlexGrid1->SetRedraw(true);
}

void frmMain::mnuUp_Click() {
  DirtyFlag = u"1"_qs;
  if (MSFlexGrid1->Row() == 1 || MSFlexGrid1->RowSel() == 1) return;
  const int first = MSFlexGrid1->SelFirst();
  const int last = MSFlexGrid1->SelLast();
  for (int i = first; i <= last; ++i) SwapEntries(i, i - 1);

  MSFlexGrid1->SetRedraw(false);
  for (int i = first; i <= last; ++i) SwapGridRows(*MSFlexGrid1, i, i - 1);
  const int row = MSFlexGrid1->Row();
  const int rowSel = MSFlexGrid1->RowSel();
  MSFlexGrid1->SetRow(row - 1);
  MSFlexGrid1->SetRowSel(rowSel - 1);

  const int top = MSFlexGrid1->TopRow();
  if (first < top + 1 && top > 1) MSFlexGrid1->SetTopRow(top - 1);
  MSFlexGrid1->SetColSel(kLastColumn);
  MSFlexGrid1->SetRedraw(true);
}
