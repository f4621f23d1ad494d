// Next and Back: store the entry on screen, keep the main grid in step and
// open the entry of the neighbouring row in the same window.
#include <algorithm>

#include "frmedit.h"
#include "gridrows.h"
#include "store.h"

namespace {

// Whether the grid shows a row for entry `row`.
bool IsGridRow(const FlexGrid& grid, int row) { return row >= 1 && row < grid.Rows(); }

// The grid's top row, kept on a row that exists.
void SetTopRowWithin(FlexGrid& grid, int row) { grid.SetTopRow(std::clamp(row, 1, grid.Rows() - 1)); }

void WholeRowLook(FlexGrid& grid) {
  grid.SetColSel(12);
  grid.SetSelectionLook();
}

}  // namespace

void frmEdit::Command6_Click() { MoveToNeighbour(+1); }
void frmEdit::Command7_Click() { MoveToNeighbour(-1); }

void frmEdit::MoveToNeighbour(int step) {
  // 1. Store the entry; a refusal ends here.
  KeepOpen = 0;
  Command1_Click_sub();
  if (KeepOpen != 0) return;
  if (!MainForm) return;
  FlexGrid& grid = *MainForm->MSFlexGrid1;

  // 2, 3. A new entry gets its row at the end, selected and in view.
  if (EditMode == u"add") {
    grid.AddItem(QString());
    const int p = MainForm->VisibleRowCount();
    grid.SetRow(grid.Rows() - 1);
    if (grid.Rows() > p) SetTopRowWithin(grid, grid.Rows() - p);
    WholeRowLook(grid);
    EditMode = u"edit"_qs;
  }

  // 4, 5. The stored entry's row (not the renumber mark) and the count; an
  // entry overwritten past the grid's last row has no row to rewrite.
  if (IsGridRow(grid, CurEntry)) {
    const QStringList texts = GridRowTexts(CurEntry);
    for (int c = 1; c < GridColumns; ++c) grid.SetTextMatrix(CurEntry, c, texts[c]);
  }
  MainForm->StatusBar1->SetPanelText(1, EntryCountText(grid.Rows(), grid.TextMatrix(1, 1)));

  // 6. The end of the list: the entry stays in the window.
  if (step > 0 ? CurEntry == grid.Rows() - 1 : CurEntry == 1) return;

  // 7, 8. Scroll by one row when the row moved to would leave the view, and move.
  if (step > 0) {
    if (CurEntry > grid.TopRow() + MainForm->VisibleRowCount()) SetTopRowWithin(grid, grid.TopRow() + 1);
    if (grid.Row() < grid.Rows() - 1) grid.SetRow(grid.Row() + 1);
  } else {
    if (CurEntry < grid.TopRow() + 1) SetTopRowWithin(grid, grid.TopRow() - 1);
    if (grid.Row() > 1) grid.SetRow(grid.Row() - 1);
  }
  // 9, 10. The row moved to is the entry now, shown selected as a whole row.
  CurEntry = static_cast<int16_t>(grid.Row());
  WholeRowLook(grid);

  // 11. A copy of the entry moved to, whatever it holds.
  EditBuf = CardData.Entry(CurEntry);

  // 12. Load it; the page in view stays.
  const int tab = CurrentTab;
  Form_Load();
  CurrentTab = tab;
}
