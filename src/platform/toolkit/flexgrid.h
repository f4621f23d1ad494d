// A grid of texts with a fixed header row and a fixed first column, whose
// selection is one block of whole rows between the current row and the row
// where the selection ends.
//
// Rows and columns are numbered as the forms use them: row 0 is the header
// row, rows 1.. hold the data; column 0 is the fixed column: it looks like the
// header and stays at the left edge when the grid scrolls sideways, as the
// header row stays at the top when it scrolls down, as long as it is at most
// half as wide as the grid (wider, it scrolls with the others). The grid keeps
// `Row`/`RowSel`/`Col`/`ColSel` itself: setting Row (Col) also sets RowSel
// (ColSel), a click sets both, Shift+click, a drag and Shift+arrows move only
// RowSel. Sizes are in twips; column widths keep the twips they were given
// until the user drags a border. The grid never sorts itself.
#pragma once

#include <QStringList>
#include <QTableView>
#include <vector>

class FlexGridModel;
class QMimeData;

class FlexGrid : public QTableView {
  Q_OBJECT

 public:
  enum Alignment { AlignGeneral, AlignLeft, AlignCenter, AlignRight };

  explicit FlexGrid(QWidget* parent = nullptr);
  ~FlexGrid() override;

  // ---- Shape and texts (row 0: header; column 0: fixed) ----
  int Rows() const;
  void SetRows(int rows);  // at least 2: the header and one data row
  int Cols() const;
  void SetCols(int cols);
  QString TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, const QString& text);
  // Appends a row (or inserts it before `index`); the text fills its cells
  // from column 0, tab-separated.
  void AddItem(const QString& item = {}, int index = -1);
  // Removes a data row; the last data row cannot be removed.
  void RemoveItem(int index);
  // "|<head1|^head2|>head3": sets Cols, the header texts and the alignments
  // ("<" left, "^" centre, ">" right, none: general).
  void SetFormatString(const QString& format);

  // ---- Columns ----
  double ColWidth(int col) const;  // twips
  void SetColWidth(int col, double twips);
  Alignment ColAlignment(int col) const;
  void SetColAlignment(int col, Alignment a);

  // ---- Current cell and selection ----
  int Row() const { return row_; }
  void SetRow(int row);
  int Col() const { return col_; }
  void SetCol(int col);
  int RowSel() const { return rowSel_; }
  void SetRowSel(int row);
  int ColSel() const { return colSel_; }
  void SetColSel(int col);
  // The selected block: the smaller and the larger of Row and RowSel.
  int SelFirst() const { return std::min(row_, rowSel_); }
  int SelLast() const { return std::max(row_, rowSel_); }
  // Whole-row selection, no focus rectangle, always highlighted.
  void SetSelectionLook();

  int TopRow() const;
  void SetTopRow(int row);

  // ---- Geometry in twips ----
  double RowHeight(int row) const;
  double CellHeight() const { return RowHeight(row_); }
  double WidthTwips() const;
  double HeightTwips() const;
  void SetLeftTwips(double v);
  void SetTopTwips(double v);
  void SetWidthTwips(double v);
  void SetHeightTwips(double v);

  // ---- Drawing ----
  // Off: changes are kept and drawn once when it is turned on again.
  void SetRedraw(bool on);
  bool Redraw() const { return redraw_; }
  // The grid's font; the row heights follow it.
  void SetGridFont(const QFont& font);

  // What a drop on the grid does with the dropped data: raises OLEDragDrop.
  void DropData(const QMimeData* data);

  // Where the pointer was at the last mouse event: row 0 is the header row;
  // -1 below the last row, or right of the last column.
  int MouseRow() const { return mouseRow_; }
  int MouseCol() const { return mouseCol_; }

  // While the grid is scrolled sideways column 0 is where it is drawn, at the
  // left edge (as long as it stays fixed there, see PinnedWidth); a cell
  // brought into view is kept clear of it.
  QRect visualRect(const QModelIndex& index) const override;
  QModelIndex indexAt(const QPoint& p) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 signals:
  void DblClick();
  // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in twips.
  void MouseDown(int button, int shift, double x, double y);
  void MouseUp(int button, int shift, double x, double y);
  // The key code of the released key (46 Delete, 65.. letters, ...).
  void KeyUp(int keyCode, int shift);
  // Files dropped on the grid, as local paths; empty when the drop held none.
  void OLEDragDrop(const QStringList& files);
  // Row or RowSel changed.
  void SelChange();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  friend class FlexGridDelegate;
  friend class FlexGridHeader;
  void CheckRow(int row) const;
  void CheckCol(int col) const;
  void ApplyColWidth(int col);
  void ApplyRowHeights();
  void SelectionChanged();
  int RowAtY(int y) const;
  int PinnedWidth() const;
  int FixedWidth() const;
  int ColumnAtX(int x) const;
  void ScrollToCell(const QModelIndex& index, ScrollHint hint, Qt::Orientations move);
  void PaintFixedColumn(int width, const QRegion& dirty);
  bool FixedColumnHeaderEvent(QMouseEvent* e);
  void RedrawFixedColumn();
  void UpdateMouseCell(const QPoint& viewportPos);
  void MoveCurrentByKey(int newRow, bool extend);
  bool InBlock(int row) const;

  FlexGridModel* model_;
  std::vector<double> colTwips_;
  std::vector<Alignment> colAlign_;
  int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
  int mouseRow_ = 0, mouseCol_ = 0;
  bool redraw_ = true;
  bool settingWidth_ = false;
  bool dragging_ = false;
  bool highlightAlways_ = false;
  bool headerPressed_ = false;
  // A press on the header over the fixed column, or on column 0's right
  // border, while the grid is scrolled sideways; whether it drags that
  // border; and whether column 0 scrolled with the others when it began.
  bool fixedHeaderPressed_ = false;
  bool resizingFixed_ = false;
  bool resizeUnpinned_ = false;
  int resizeFromX_ = 0;
  int resizeFromWidth_ = 0;
};

// The key code of a key event as the forms compare it (Delete is 46, letters
// their upper-case ASCII code, digits their ASCII code); 0 for keys without one.
int KeyCodeOf(const QKeyEvent* e);
// The Shift/Ctrl/Alt state as a mask: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftStateOf(Qt::KeyboardModifiers m);
