// The Add and Edit commands: they prepare the working copy, show the entry
// editor and bring the grid row of the entry it leaves up to date.
#include <cmath>

#include "entrytemplate.h"
#include "frmedit.h"
#include "frmmain.h"
#include "gridrows.h"
#include "store.h"
#include "uiservices.h"

int frmMain::VisibleRowCount() const {
  const double h = MSFlexGrid1->CellHeight();
  return static_cast<int>(std::floor(MSFlexGrid1->HeightTwips() / (h + 13))) - 4;
}

namespace {

// Whether the grid shows a row for entry `row`.
bool IsGridRow(const FlexGrid& grid, int row) { return row >= 1 && row < grid.Rows(); }

// The working copy for entry `entry`: a copy of it when it has a memory
// number, else a new entry with the memory number FreeMemNo.
void FillWorkingCopy(int entry) {
  EditBuf.Clear();
  if (CardData.HasMemoryNo(entry)) {
    EditBuf = CardData.Entry(entry);
  } else {
    FillNewEntryTemplate(EditBuf, ModelCode, FreeMemNo);
  }
}

// Shows a new editor window and waits until it has closed.
void ShowEditor(frmMain& owner) {
  frmEdit form(&owner, &owner);
  Ui().ShowModal(form, &owner);
}

// Columns 1 to 12 of the row (the renumber mark stays) and the entry count.
// An entry the editor overwrote past the grid's last row has no row to
// rewrite: it stays in the store as it was stored.
void RewriteRow(frmMain& w, int row) {
  if (IsGridRow(*w.MSFlexGrid1, row)) {
    const QStringList texts = GridRowTexts(row);
    for (int c = 1; c < GridColumns; ++c) w.MSFlexGrid1->SetTextMatrix(row, c, texts[c]);
  }
  w.UpdateEntryCount();
}

}  // namespace

void frmMain::mnuAdd_Click() {
  FlexGrid& grid = *MSFlexGrid1;
  const int n = grid.Rows() - 1;
  if (n >= MaxCards) {
    MsgBox(u"これ以上追加できません！　　　"_qs, MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs);
    return;
  }
  // The first entry of a list is made on its blank row, as an edit.
  if (!CardData.HasMemoryNo(1) && n == 1) {
    MSFlexGrid1_DblClick();
    return;
  }
  CurEntry = static_cast<int16_t>(n + 1);
  GetFreeMemNo();
  FillWorkingCopy(CurEntry);
  EditMode = u"add"_qs;
  ShowEditor(*this);

  if (!CardData.HasMemoryNo(CurEntry)) return;
  if (EditMode == u"add") {
    grid.AddItem(QString());
    grid.SetRow(grid.Rows() - 1);
    const int v = VisibleRowCount();
    if (grid.Rows() > v) grid.SetTopRow(std::clamp(grid.Rows() - v, 1, grid.Rows() - 1));
  } else if (IsGridRow(grid, CurEntry)) {
    grid.SetRow(CurEntry);
    grid.SetTopRow(CurEntry);
  }
  grid.SetColSel(12);
  grid.SetSelectionLook();
  RewriteRow(*this, CurEntry);
}

void frmMain::MSFlexGrid1_DblClick() {
  FlexGrid& grid = *MSFlexGrid1;
  const int n = grid.Rows() - 1;
  CurEntry = static_cast<int16_t>(grid.Row());
  if (!CardData.HasMemoryNo(1) && n == 1) FreeMemNo = 10;
  FillWorkingCopy(CurEntry);
  EditMode = u"edit"_qs;
  ShowEditor(*this);
  RewriteRow(*this, CurEntry);
}

void frmMain::mnuEditLine_Click() { MSFlexGrid1_DblClick(); }
