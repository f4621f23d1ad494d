// Sorting the list by one column: the header click, the toolbar's sort button
// and its drop-down of thirteen columns.
#include <array>

#include "entrysort.h"
#include "formgeometry.h"
#include "frmmain.h"
#include "gridrows.h"
#include "store.h"

namespace {

struct SortColumn {
  const char16_t* key;      // the drop-down item
  const char16_t* caption;  // its text
  int slot;                 // the slot whose value the column sorts by
};

// Main-grid columns 0 to 12. The group column sorts by the group number, the
// secret column by the class value, the mark column by the renumber mark.
constexpr std::array<SortColumn, GridColumns> kSortColumns{{
    {u"srtRenum", u"ﾘﾅﾝﾊﾞ禁止", SlotRenumberMark},
    {u"srtMem", u"ﾒﾓﾘNo.", SlotMemoryNo},
    {u"srtGroup", u"ｸﾞﾙｰﾌﾟNo.", SlotGroupNo},
    {u"srtName", u"名前", SlotName},
    {u"srtKana", u"ﾅﾏｴ", SlotKana},
    {u"srtTel1", u"電話番号1", SlotTel1},
    {u"srtTel2", u"電話番号2", SlotTel2},
    {u"srtTel3", u"電話番号3", SlotTel3},
    {u"srtMail1", u"E-mail1", SlotMail1},
    {u"srtMail2", u"E-mail2", SlotMail2},
    {u"srtMail3", u"E-mail3", SlotMail3},
    {u"srtSecret", u"ｼｰｸﾚｯﾄ", SlotClass},
    {u"srtPersonal", u"ﾊﾟｰｿﾅﾙﾃﾞｰﾀ", SlotPersonal},
}};

int16_t CodeOfColumn(int column) {
  return static_cast<int16_t>(SortKeyCode(kSortColumns[static_cast<std::size_t>(column)].slot, PartValue));
}

// The main-grid column sorted by a key code; -1 for a code no column uses.
int ColumnOfCode(int code) {
  for (int c = 0; c < GridColumns; ++c) {
    if (CodeOfColumn(c) == code) return c;
  }
  return -1;
}

int ColumnOfKey(const QString& key) {
  for (int c = 0; c < GridColumns; ++c) {
    if (key == QStringView(kSortColumns[static_cast<std::size_t>(c)].key)) return c;
  }
  return -1;
}

const QString kAscendingMark = QStringLiteral(u"▲ ");
const QString kDescendingMark = QStringLiteral(u"▼ ");

}  // namespace

void frmMain::CreateSortMenu() {
  for (const SortColumn& col : kSortColumns) {
    const QString key = QString::fromUtf16(col.key);
    QAction* item = tbrSortMenu->addAction(QString::fromUtf16(col.caption));
    item->setObjectName(key);
    item->setData(key);
    connect(item, &QAction::triggered, this, [this, key] { Toolbar1_ButtonMenuClick(key); });
  }
}

void frmMain::TableSort(int16_t SortPara) {
  const int column = ColumnOfCode(SortPara);
  if (column < 0) return;
  const int count = CardData.CountByName();

  // Ascending unless this column was sorted ascending last; only the column
  // sorted now keeps a direction.
  const int16_t direction = SortDir(column) == 1 ? 2 : 1;
  for (int c = 0; c < GridColumns; ++c) SortDir(c) = 0;
  SortDir(column) = direction;

  SortEntries(count, SortPara, direction == 2);

  for (int c = 0; c < GridColumns; ++c) {
    QString caption = MSFlexGrid1->TextMatrix(0, c);
    caption.remove(kAscendingMark);
    caption.remove(kDescendingMark);
    MSFlexGrid1->SetTextMatrix(0, c, caption);
  }
  MSFlexGrid1->SetTextMatrix(0, column,
                             (direction == 1 ? kAscendingMark : kDescendingMark) + MSFlexGrid1->TextMatrix(0, column));

  MSFlexGrid1->SetTopRow(1);
  MSFlexGrid1->SetRow(1);
  MSFlexGrid1->SetColSel(12);
  MSFlexGrid1->SetSelectionLook();
}

void frmMain::procSort() {
  DirtyFlag = u"1"_qs;
  ScopedWaitCursor wait(Toolbar1);
  TableSort(CodeOfColumn(1));
  Grid_refresh();
}

void frmMain::Toolbar1_ButtonMenuClick(const QString& key) {
  const int column = ColumnOfKey(key);
  if (column < 0) return;
  DirtyFlag = u"1"_qs;
  ScopedWaitCursor wait(MSFlexGrid1);
  repaint();
  TableSort(CodeOfColumn(column));
  Grid_refresh();
}

void frmMain::SortByHeaderClick(int column) {
  // Outside the thirteen columns there is nothing to sort by, and nothing changes.
  if (column < 0 || column >= GridColumns) return;
  DirtyFlag = u"1"_qs;
  ScopedWaitCursor wait(MSFlexGrid1);
  repaint();
  TableSort(CodeOfColumn(column));
  Grid_refresh();
}
