#include "flexgrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QUrl>
#include <algorithm>
#include <cstdlib>

#include "drawntext.h"
#include "nativepath.h"
#include "numeric.h"
#include "runtime_error.h"
#include "twips.h"

// ---- Model ---------------------------------------------------------------------

class FlexGridModel final : public QAbstractTableModel {
 public:
  explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), grid_(grid) {
    cells_.assign(2, QStringList(cols_));
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(cells_.size()) - 1;
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const QString& text = cells_[static_cast<std::size_t>(index.row() + 1)][index.column()];
    switch (role) {
      case Qt::DisplayRole:
        // A cell shows the start of a long text; TextMatrix keeps it whole.
        return DrawnText(text);
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignmentFor(index.column(), text));
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || section < 0 || section >= cols_) return {};
    if (role == Qt::DisplayRole) return cells_[0][section];
    if (role == Qt::TextAlignmentRole) {
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsDropEnabled : Qt::ItemIsDropEnabled;
  }

  Qt::Alignment AlignmentFor(int col, const QString& text) const {
    Qt::Alignment h = Qt::AlignLeft;
    switch (grid_->ColAlignment(col)) {
      case FlexGrid::AlignGeneral:
        // A text longer than a cell draws is shown by its start, as a text:
        // reading it as a number on every paint would cost as much as drawing it.
        h = text.size() <= MaxDrawnChars && IsNumeric(text) ? Qt::AlignRight : Qt::AlignLeft;
        break;
      case FlexGrid::AlignLeft: h = Qt::AlignLeft; break;
      case FlexGrid::AlignCenter: h = Qt::AlignHCenter; break;
      case FlexGrid::AlignRight: h = Qt::AlignRight; break;
    }
    return h | Qt::AlignVCenter;
  }

  int Rows() const { return static_cast<int>(cells_.size()); }
  int Cols() const { return cols_; }
  const QString& Text(int r, int c) const { return cells_[static_cast<std::size_t>(r)][c]; }

  void SetText(int r, int c, const QString& t) {
    QString& cell = cells_[static_cast<std::size_t>(r)][c];
    if (cell == t) return;
    cell = t;
    if (deferred_) {
      pending_ = true;
      return;
    }
    if (r == 0) {
      emit headerDataChanged(Qt::Horizontal, c, c);
    } else {
      const QModelIndex i = index(r - 1, c);
      emit dataChanged(i, i, {Qt::DisplayRole});
    }
  }

  void InsertRow(int r, const QStringList& texts) {
    beginInsertRows({}, r - 1, r - 1);
    QStringList row(cols_);
    for (int c = 0; c < cols_ && c < texts.size(); ++c) row[c] = texts[c];
    cells_.insert(cells_.begin() + r, row);
    endInsertRows();
  }

  void RemoveRow(int r) {
    beginRemoveRows({}, r - 1, r - 1);
    cells_.erase(cells_.begin() + r);
    endRemoveRows();
  }

  void SetRows(int n) {
    if (n == Rows()) return;
    if (n > Rows()) {
      beginInsertRows({}, Rows() - 1, n - 2);
      cells_.resize(static_cast<std::size_t>(n), QStringList(cols_));
      endInsertRows();
    } else {
      beginRemoveRows({}, n - 1, Rows() - 2);
      cells_.resize(static_cast<std::size_t>(n));
      endRemoveRows();
    }
  }

  void SetCols(int n) {
    if (n == cols_) return;
    if (n > cols_) {
      beginInsertColumns({}, cols_, n - 1);
      for (QStringList& row : cells_) row.resize(n);
      cols_ = n;
      endInsertColumns();
    } else {
      beginRemoveColumns({}, n, cols_ - 1);
      for (QStringList& row : cells_) row.resize(n);
      cols_ = n;
      endRemoveColumns();
    }
  }

  void SetDeferred(bool on) {
    deferred_ = on;
    if (!on && pending_) {
      pending_ = false;
      emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
      if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1), {Qt::DisplayRole});
    }
  }

 private:
  FlexGrid* grid_;
  std::vector<QStringList> cells_;
  int cols_ = 2;
  bool deferred_ = false;
  bool pending_ = false;
};

// ---- Delegate: the selection block and the fixed column ----------------------

class FlexGridDelegate final : public QStyledItemDelegate {
 public:
  explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.column() == 0) {
      // Column 0 looks like the header: it is the grid's fixed column.
      painter->save();
      painter->fillRect(option.rect, option.palette.button());
      painter->setPen(option.palette.color(QPalette::ButtonText));
      painter->setFont(option.font);
      const QRect r = option.rect.adjusted(2, 0, -2, 0);
      const auto align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
      painter->drawText(r, static_cast<int>(align), index.data(Qt::DisplayRole).toString());
      painter->restore();
      return;
    }
    QStyledItemDelegate::paint(painter, option, index);
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(opt, index);
    opt->state &= ~QStyle::State_HasFocus;
    if (grid_->InBlock(index.row() + 1)) {
      opt->state |= QStyle::State_Selected;
      if (grid_->highlightAlways_) opt->state |= QStyle::State_Active;
    } else {
      opt->state &= ~QStyle::State_Selected;
    }
  }

 private:
  FlexGrid* grid_;
};

// ---- Header: the fixed column's header cell ------------------------------------

// While the grid is scrolled sideways and column 0 stays fixed, its header cell
// is drawn a second time at the left edge, over the cells scrolled under it, by
// the header's own drawing of a section, so that it looks exactly as it does
// unscrolled.
class FlexGridHeader final : public QHeaderView {
 public:
  explicit FlexGridHeader(FlexGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    const int fixed = grid_->FixedWidth();
    if (fixed <= 0) {
      QHeaderView::paintEvent(e);
      return;
    }
    // The header draws every section across the bounding rectangle of what
    // it is asked to draw: after a sideways step that is the fixed cell and a
    // sliver at the far edge, the whole width apart. Each piece is drawn on
    // its own, and the sections under the fixed cell not at all.
    const QRect cell(0, 0, fixed, viewport()->height());
    for (const QRect& piece : e->region() - cell) {
      QPaintEvent pieceEvent(piece);
      QHeaderView::paintEvent(&pieceEvent);
    }
    if (!e->region().intersects(cell)) return;
    QPainter painter(viewport());
    painter.setClipRect(cell);
    paintSection(&painter, cell, 0);
  }

 private:
  FlexGrid* grid_;
};

// ---- FlexGrid ------------------------------------------------------------------

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this)) {
  setHorizontalHeader(new FlexGridHeader(this));
  setModel(model_);
  setItemDelegate(new FlexGridDelegate(this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(false);
  setTabKeyNavigation(false);
  setSortingEnabled(false);
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
  setDropIndicatorShown(false);
  setFocusPolicy(Qt::StrongFocus);

  colTwips_.assign(2, 0);
  colAlign_.assign(2, AlignGeneral);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int newSize) {
    if (settingWidth_ || c < 0 || c >= static_cast<int>(colTwips_.size())) return;
    colTwips_[static_cast<std::size_t>(c)] = PixelsToTwips(newSize);
  });
  for (int c = 0; c < 2; ++c) SetColWidth(c, 960);
  ApplyRowHeights();
}

FlexGrid::~FlexGrid() = default;

void FlexGrid::CheckRow(int row) const {
  if (row < 0 || row >= Rows()) throw RuntimeError(ErrInvalidRowValue);
}

void FlexGrid::CheckCol(int col) const {
  if (col < 0 || col >= Cols()) throw RuntimeError(ErrInvalidPropertyValue);
}

int FlexGrid::Rows() const { return model_->Rows(); }

void FlexGrid::SetRows(int rows) {
  if (rows < 2) throw RuntimeError(ErrInvalidPropertyValue);
  model_->SetRows(rows);
  if (row_ >= rows) row_ = rows - 1;
  if (rowSel_ >= rows) rowSel_ = rows - 1;
  SelectionChanged();
}

int FlexGrid::Cols() const { return model_->Cols(); }

void FlexGrid::SetCols(int cols) {
  if (cols < 2) throw RuntimeError(ErrInvalidPropertyValue);
  const int old = Cols();
  model_->SetCols(cols);
  colTwips_.resize(static_cast<std::size_t>(cols), 960);
  colAlign_.resize(static_cast<std::size_t>(cols), AlignGeneral);
  for (int c = old; c < cols; ++c) ApplyColWidth(c);
  if (col_ >= cols) col_ = cols - 1;
  if (colSel_ >= cols) colSel_ = cols - 1;
}

QString FlexGrid::TextMatrix(int row, int col) const {
  CheckRow(row);
  CheckCol(col);
  return model_->Text(row, col);
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
  CheckRow(row);
  CheckCol(col);
  model_->SetText(row, col, text);
}

void FlexGrid::AddItem(const QString& item, int index) {
  if (index < 0) index = Rows();
  if (index < 1 || index > Rows()) throw RuntimeError(ErrSubscript);
  model_->InsertRow(index, item.split(u'\t'));
}

void FlexGrid::RemoveItem(int index) {
  if (index < 1 || index >= Rows()) throw RuntimeError(ErrSubscript);
  if (Rows() <= 2) throw RuntimeError(ErrCannotRemoveLastRow);
  model_->RemoveRow(index);
  // The rows below moved up; keep the current row on a row that exists.
  const int last = Rows() - 1;
  row_ = std::clamp(row_, 1, last);
  rowSel_ = std::clamp(rowSel_, 1, last);
  SelectionChanged();
}

void FlexGrid::SetFormatString(const QString& format) {
  const QStringList heads = format.split(u'|');
  SetCols(std::max<int>(2, static_cast<int>(heads.size())));
  const QFontMetrics fm(font());
  for (int c = 0; c < heads.size(); ++c) {
    QString h = heads[c];
    Alignment a = AlignGeneral;
    if (!h.isEmpty()) {
      if (h[0] == u'<') a = AlignLeft;
      else if (h[0] == u'^') a = AlignCenter;
      else if (h[0] == u'>') a = AlignRight;
      if (a != AlignGeneral) h.remove(0, 1);
    }
    colAlign_[static_cast<std::size_t>(c)] = a;
    model_->SetText(0, c, h);
    // The format string also sizes each column to its header text.
    SetColWidth(c, PixelsToTwips(fm.horizontalAdvance(h) + 8));
  }
}

double FlexGrid::ColWidth(int col) const {
  CheckCol(col);
  return colTwips_[static_cast<std::size_t>(col)];
}

void FlexGrid::SetColWidth(int col, double twips) {
  CheckCol(col);
  if (twips < 0) throw RuntimeError(ErrInvalidPropertyValue);
  colTwips_[static_cast<std::size_t>(col)] = twips;
  ApplyColWidth(col);
}

void FlexGrid::ApplyColWidth(int col) {
  settingWidth_ = true;
  horizontalHeader()->resizeSection(col, TwipsToPixels(colTwips_[static_cast<std::size_t>(col)]));
  settingWidth_ = false;
}

FlexGrid::Alignment FlexGrid::ColAlignment(int col) const {
  if (col < 0 || col >= static_cast<int>(colAlign_.size())) return AlignGeneral;
  return colAlign_[static_cast<std::size_t>(col)];
}

void FlexGrid::SetColAlignment(int col, Alignment a) {
  CheckCol(col);
  colAlign_[static_cast<std::size_t>(col)] = a;
  viewport()->update();
}

void FlexGrid::SetRow(int row) {
  if (row < 1 || row >= Rows()) throw RuntimeError(ErrInvalidRowValue);
  row_ = rowSel_ = row;
  SelectionChanged();
}

void FlexGrid::SetCol(int col) {
  if (col < 0 || col >= Cols()) throw RuntimeError(ErrInvalidPropertyValue);
  col_ = colSel_ = col;
}

void FlexGrid::SetRowSel(int row) {
  if (row < 1 || row >= Rows()) throw RuntimeError(ErrInvalidRowValue);
  rowSel_ = row;
  SelectionChanged();
}

void FlexGrid::SetColSel(int col) {
  if (col < 0 || col >= Cols()) throw RuntimeError(ErrInvalidPropertyValue);
  colSel_ = col;
}

void FlexGrid::SetSelectionLook() {
  highlightAlways_ = true;
  QPalette p = palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
    p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
  }
  setPalette(p);
  viewport()->update();
}

bool FlexGrid::InBlock(int row) const { return row >= 1 && row >= SelFirst() && row <= SelLast(); }

void FlexGrid::SelectionChanged() {
  if (redraw_) viewport()->update();
  emit SelChange();
}

int FlexGrid::TopRow() const { return verticalScrollBar()->value() + 1; }

void FlexGrid::SetTopRow(int row) {
  if (row < 1 || row >= Rows()) throw RuntimeError(ErrInvalidRowValue);
  // The scroll range follows the row count only after a layout; without this
  // a top row set right after rows were added would be cut to the old range.
  updateGeometries();
  verticalScrollBar()->setValue(row - 1);
}

double FlexGrid::RowHeight(int row) const {
  CheckRow(row);
  if (row == 0) return PixelsToTwips(horizontalHeader()->height());
  return PixelsToTwips(rowHeight(row - 1));
}

double FlexGrid::WidthTwips() const { return PixelsToTwips(width()); }
double FlexGrid::HeightTwips() const { return PixelsToTwips(height()); }
void FlexGrid::SetLeftTwips(double v) { move(TwipsToPixels(v), y()); }
void FlexGrid::SetTopTwips(double v) { move(x(), TwipsToPixels(v)); }

void FlexGrid::SetWidthTwips(double v) {
  if (v < 0) throw RuntimeError(ErrInvalidPropertyValue);
  resize(TwipsToPixels(v), height());
}

void FlexGrid::SetHeightTwips(double v) {
  if (v < 0) throw RuntimeError(ErrInvalidPropertyValue);
  resize(width(), TwipsToPixels(v));
}

void FlexGrid::SetRedraw(bool on) {
  if (on == redraw_) return;
  redraw_ = on;
  model_->SetDeferred(!on);
  setUpdatesEnabled(on);
  if (on) viewport()->update();
}

void FlexGrid::SetGridFont(const QFont& f) {
  setFont(f);
  horizontalHeader()->setFont(f);
  ApplyRowHeights();
}

void FlexGrid::ApplyRowHeights() {
  // Rows follow the font, as the header does.
  const QFontMetrics fm(font());
  verticalHeader()->setDefaultSectionSize(fm.height() + 3);
}

// ---- Events ----------------------------------------------------------------------

int ShiftStateOf(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= 1;
  if (m & Qt::ControlModifier) s |= 2;
  if (m & Qt::AltModifier) s |= 4;
  return s;
}

namespace {
int ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}
}  // namespace

int KeyCodeOf(const QKeyEvent* e) {
  const int k = e->key();
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

int FlexGrid::RowAtY(int y) const {
  const int r = rowAt(y);
  return r < 0 ? -1 : r + 1;
}

// Column 0 stays fixed at the left edge only while it leaves the other columns
// at least half of the grid's width: wider, it would cover most of what the
// grid scrolls to show, and once wider than the grid it would hide every other
// column for good and put its own right border out of reach. Wider than half
// the grid it scrolls with the others, like any column, and scrolling uncovers
// them and its border. A drag of its border that began while it scrolled with
// the others keeps it so until the button is let go, so that the border stays
// under the pointer. The width it is fixed at; 0 while it scrolls with the
// others or is hidden.
int FlexGrid::PinnedWidth() const {
  const QHeaderView* h = horizontalHeader();
  if (h->count() == 0 || h->isSectionHidden(0) || resizeUnpinned_) return 0;
  const int width = h->sectionSize(0);
  return 2 * width <= viewport()->width() ? width : 0;
}

// How wide column 0 is drawn at the left edge: 0 while the grid is not
// scrolled sideways (column 0 is then where it always is) or while column 0
// is not fixed.
int FlexGrid::FixedWidth() const { return horizontalHeader()->offset() > 0 ? PinnedWidth() : 0; }

// The column under x in the viewport or the header: while the grid is scrolled
// sideways, column 0 is at the left edge, over the columns scrolled under it.
int FlexGrid::ColumnAtX(int x) const { return x >= 0 && x < FixedWidth() ? 0 : columnAt(x); }

void FlexGrid::UpdateMouseCell(const QPoint& p) {
  // Below the last row or right of the last column there is no cell: -1.
  mouseRow_ = RowAtY(p.y());
  mouseCol_ = ColumnAtX(p.x());
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  UpdateMouseCell(p);
  setFocus(Qt::MouseFocusReason);
  const int shift = ShiftStateOf(e->modifiers());
  if (e->button() == Qt::LeftButton) {
    const int r = RowAtY(p.y());
    const int c = ColumnAtX(p.x());
    if (r >= 1) {
      if (shift & 1) {
        rowSel_ = r;
        if (c >= 0) colSel_ = c;
      } else {
        row_ = rowSel_ = r;
        if (c >= 0) col_ = colSel_ = c;
      }
      dragging_ = true;
      SelectionChanged();
    }
  }
  const QPoint g = viewport()->mapTo(this, p);
  emit MouseDown(ButtonOf(e->button()), shift, PixelsToTwips(g.x()), PixelsToTwips(g.y()));
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return;
  const QPoint p = e->position().toPoint();
  int r = RowAtY(p.y());
  if (r < 0) r = p.y() < 0 ? std::max(1, TopRow() - 1) : Rows() - 1;
  // The view follows the pointer sideways only once it has left the grid: to
  // the column just past the edge it left by, never to a column partly in
  // view under a pointer still inside.
  int c = -1;
  if (p.x() < 0) {
    c = std::max(columnAt(FixedWidth() + p.x()), PinnedWidth() > 0 ? 1 : 0);
  } else if (p.x() >= viewport()->width()) {
    c = columnAt(p.x());
    if (c < 0) c = Cols() - 1;
  }
  const bool rowChanged = r != rowSel_;
  rowSel_ = r;
  Qt::Orientations move;
  if (rowChanged) move |= Qt::Vertical;
  if (c >= 0) move |= Qt::Horizontal;
  if (move) ScrollToCell(model_->index(r - 1, std::max(c, 0)), EnsureVisible, move);
  if (rowChanged) SelectionChanged();
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  UpdateMouseCell(p);
  if (e->button() == Qt::LeftButton) dragging_ = false;
  const QPoint g = viewport()->mapTo(this, p);
  emit MouseUp(ButtonOf(e->button()), ShiftStateOf(e->modifiers()), PixelsToTwips(g.x()), PixelsToTwips(g.y()));
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  UpdateMouseCell(p);
  const int r = RowAtY(p.y());
  if (e->button() != Qt::LeftButton || r < 1) return;
  // The second press of a double click lands on the row the first selected;
  // select it anyway, in case the first press was not seen.
  if (r != row_ || rowSel_ != r) {
    row_ = rowSel_ = r;
    SelectionChanged();
  }
  emit DblClick();
}

void FlexGrid::MoveCurrentByKey(int newRow, bool extend) {
  newRow = std::clamp(newRow, 1, Rows() - 1);
  if (extend) rowSel_ = newRow;
  else row_ = rowSel_ = newRow;
  scrollTo(model_->index(newRow - 1, std::clamp(col_, 0, Cols() - 1)));
  SelectionChanged();
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
  const bool extend = e->modifiers() & Qt::ShiftModifier;
  const int from = extend ? rowSel_ : row_;
  const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - 1);
  switch (e->key()) {
    case Qt::Key_Up: MoveCurrentByKey(from - 1, extend); return;
    case Qt::Key_Down: MoveCurrentByKey(from + 1, extend); return;
    case Qt::Key_PageUp: MoveCurrentByKey(from - page, extend); return;
    case Qt::Key_PageDown: MoveCurrentByKey(from + page, extend); return;
    case Qt::Key_Home: MoveCurrentByKey(1, extend); return;
    case Qt::Key_End: MoveCurrentByKey(Rows() - 1, extend); return;
    // The new current column comes into view at once, so that the next Up or
    // Down, which keeps the current cell in view, does not move the view sideways.
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const int col = e->key() == Qt::Key_Left ? col_ - 1 : col_ + 1;
      if (col < 0 || col >= Cols()) return;
      SetCol(col);
      ScrollToCell(model_->index(0, col), EnsureVisible, Qt::Horizontal);
      return;
    }
    default:
      e->ignore();
  }
}

void FlexGrid::keyReleaseEvent(QKeyEvent* e) {
  if (e->isAutoRepeat()) return;
  emit KeyUp(KeyCodeOf(e), ShiftStateOf(e->modifiers()));
}

bool FlexGrid::event(QEvent* e) {
  // Let the window's own shortcuts (Ctrl+A and the like) win over the view's.
  if (e->type() == QEvent::ShortcutOverride) {
    e->ignore();
    return true;
  }
  return QTableView::event(e);
}

void FlexGrid::dragEnterEvent(QDragEnterEvent* e) { e->acceptProposedAction(); }
void FlexGrid::dragMoveEvent(QDragMoveEvent* e) { e->acceptProposedAction(); }

void FlexGrid::dropEvent(QDropEvent* e) {
  e->acceptProposedAction();
  DropData(e->mimeData());
}

void FlexGrid::DropData(const QMimeData* data) {
  QStringList files;
  if (data) {
    for (const QUrl& u : data->urls()) {
      if (u.isLocalFile()) files << LocalFileOfUrl(u);
    }
  }
  emit OLEDragDrop(files);
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* e) {
  if (watched == horizontalHeader()->viewport()) {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(e);
      const QPoint p = me->position().toPoint();
      QHeaderView* h = horizontalHeader();
      const int c = ColumnAtX(p.x());
      // The header row; right of the last column there is no column: -1.
      mouseRow_ = 0;
      mouseCol_ = c;
      // A press on a column border starts a resize; it is not a click on the header.
      const bool onBorder = ColumnAtX(p.x() - 4) != ColumnAtX(p.x() + 4);
      const QPoint g = h->viewport()->mapTo(this, p);
      const int button = ButtonOf(me->button());
      const int shift = ShiftStateOf(me->modifiers());
      if (e->type() == QEvent::MouseButtonPress) {
        if (!onBorder || me->button() != Qt::LeftButton) {
          headerPressed_ = true;
          emit MouseDown(button, shift, PixelsToTwips(g.x()), PixelsToTwips(g.y()));
        } else {
          headerPressed_ = false;
        }
      } else if (headerPressed_) {
        headerPressed_ = false;
        emit MouseUp(button, shift, PixelsToTwips(g.x()), PixelsToTwips(g.y()));
      }
    }
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease:
        if (FixedColumnHeaderEvent(static_cast<QMouseEvent*>(e))) return true;
        break;
      default: break;
    }
  }
  return QTableView::eventFilter(watched, e);
}

// While the grid is scrolled sideways the header keeps its sections where the
// scrolling put them, under the fixed column drawn at the left edge: left to
// itself it would resize a column hidden there, and could not find column 0's
// right border. What the pointer does over the fixed column is handled here
// instead, as the header does it unscrolled: its right border resizes column 0
// (a double click sizes it to its contents), the rest of it does nothing in the
// header. A drag of column 0's right border while the grid is scrolled is
// handled here too when column 0 scrolls with the others, so that the grid
// knows the drag is on (see PinnedWidth). Returns whether the event was handled.
bool FlexGrid::FixedColumnHeaderEvent(QMouseEvent* e) {
  QHeaderView* h = horizontalHeader();
  const int x = e->position().toPoint().x();
  const int fixed = FixedWidth();
  const int grip = h->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, h);
  const bool overFixed = fixed > 0 && x >= 0 && x < fixed + grip;
  // Column 0's right border as it is shown: at the fixed column's edge, or
  // where scrolling moved it.
  const int border = fixed > 0 ? fixed : h->sectionViewportPosition(0) + h->sectionSize(0);
  const bool onBorder = h->offset() > 0 && !h->isSectionHidden(0) && border > 0 && std::abs(x - border) < grip;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (fixedHeaderPressed_) return true;
      if (!overFixed && !(onBorder && e->button() == Qt::LeftButton)) return false;
      fixedHeaderPressed_ = true;
      if (e->button() == Qt::LeftButton && onBorder) {
        if (e->type() == QEvent::MouseButtonDblClick) {
          resizeColumnToContents(0);
        } else {
          resizingFixed_ = true;
          resizeUnpinned_ = fixed == 0;
          resizeFromX_ = x;
          resizeFromWidth_ = h->sectionSize(0);
        }
      }
      return true;
    case QEvent::MouseMove:
      if (resizingFixed_) {
        const bool pinned = PinnedWidth() > 0;
        h->resizeSection(0, std::max(h->minimumSectionSize(), resizeFromWidth_ + x - resizeFromX_));
        // Grown too wide to stay fixed, column 0 scrolls with the others from
        // here on: fully left, where it is drawn as it was while fixed, with
        // its border under the pointer.
        if (pinned && PinnedWidth() == 0) {
          horizontalScrollBar()->setValue(0);
          RedrawFixedColumn();
        }
        return true;
      }
      if (fixedHeaderPressed_) return true;
      if (!overFixed || e->buttons() != Qt::NoButton) return false;
      if (onBorder) h->setCursor(Qt::SplitHCursor);
      else h->unsetCursor();
      return true;
    case QEvent::MouseButtonRelease:
      if (!fixedHeaderPressed_) return false;
      if (e->buttons() == Qt::NoButton) {
        const bool wasFixed = FixedWidth() > 0;
        fixedHeaderPressed_ = resizingFixed_ = resizeUnpinned_ = false;
        // Narrowed enough while it scrolled with the others, it is fixed now.
        if (FixedWidth() > 0 && !wasFixed) RedrawFixedColumn();
      }
      return true;
    default:
      return false;
  }
}

// ---- The fixed column while scrolled sideways --------------------------------

QRect FlexGrid::visualRect(const QModelIndex& index) const {
  const QRect r = QTableView::visualRect(index);
  if (index.column() != 0 || FixedWidth() <= 0) return r;
  return r.translated(horizontalOffset(), 0);
}

QModelIndex FlexGrid::indexAt(const QPoint& p) const {
  if (p.x() < 0 || p.x() >= FixedWidth()) return QTableView::indexAt(p);
  const int r = rowAt(p.y());
  return r < 0 ? QModelIndex() : model_->index(r, 0);
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  ScrollToCell(index, hint, Qt::Horizontal | Qt::Vertical);
}

// Scrolls a cell into view as the view does, up and down and sideways as
// `move` says, keeping the cell clear of the fixed column. The view's own
// choice is taken without scrolling: the grid then moves once, straight to
// where the cell is clear, and draws no step in between.
void FlexGrid::ScrollToCell(const QModelIndex& index, ScrollHint hint, Qt::Orientations move) {
  if (!index.isValid()) return;
  QScrollBar* across = horizontalScrollBar();
  QScrollBar* down = verticalScrollBar();
  const int fromX = across->value();
  const int fromY = down->value();
  int toX = 0;
  int toY = 0;
  {
    const QSignalBlocker quietAcross(across);
    const QSignalBlocker quietDown(down);
    QTableView::scrollTo(index, hint);
    toX = across->value();
    toY = down->value();
    across->setValue(fromX);
    down->setValue(fromY);
  }
  const int pinned = PinnedWidth();
  if (pinned > 0) {
    if (index.column() == 0) {
      // The fixed column is always in view: it never scrolls the grid sideways.
      toX = fromX;
    } else {
      // A cell brought into view must not end up under the fixed column.
      const int hidden = pinned - (horizontalHeader()->sectionPosition(index.column()) - toX);
      if (hidden > 0) toX -= hidden;
    }
  }
  if (move & Qt::Vertical) down->setValue(toY);
  if (move & Qt::Horizontal) across->setValue(toX);
}

void FlexGrid::scrollContentsBy(int dx, int dy) {
  const int fixedBefore = FixedWidth();
  QTableView::scrollContentsBy(dx, dy);
  if (dx == 0) return;
  // Scrolling sideways moves what is already drawn, the fixed column with the
  // rest, and draws only what it uncovers. The fixed column is drawn again
  // where it stays, and so is where its old picture was moved to.
  const int fixedAfter = FixedWidth();
  for (QWidget* area : {viewport(), horizontalHeader()->viewport()}) {
    QRegion stale(0, 0, fixedAfter, area->height());
    if (fixedBefore > 0) stale += QRect(dx, 0, fixedBefore, area->height());
    area->update(stale);
  }
}

// Draws the cells and the header again wholly, for when a drag of column 0's
// border fixes it or lets it go. (A change of column 0's width or of the
// grid's size, which can do the same, has them drawn wholly anyway.)
void FlexGrid::RedrawFixedColumn() {
  viewport()->update();
  horizontalHeader()->viewport()->update();
}

void FlexGrid::paintEvent(QPaintEvent* e) {
  const int fixed = FixedWidth();
  // The cells scrolled under the fixed column are not drawn: it covers them.
  const QRegion rest = fixed > 0 ? e->region() - QRect(0, 0, fixed, viewport()->height()) : e->region();
  // The view draws each grid line across a piece of what it is asked to
  // draw, from the piece's first pixel to its last: across a piece one pixel
  // wide (or high), such as a step of one pixel sideways uncovers, the line
  // has no length and is left out. Such a piece is asked for a pixel wider;
  // what is drawn stays clipped to what is dirty.
  QRegion pieces;
  for (QRect piece : rest) {
    if (piece.width() < 2) piece.setLeft(piece.left() - 1);
    if (piece.height() < 2) piece.setTop(piece.top() - 1);
    pieces += piece;
  }
  if (!pieces.isEmpty()) {
    QPaintEvent piecesEvent(pieces);
    QTableView::paintEvent(&piecesEvent);
  }
  if (fixed > 0) PaintFixedColumn(fixed, e->region());
}

// Draws column 0 again at the left edge, over the cells scrolled under it, the
// way the view draws it unscrolled: each cell by the delegate, then its grid
// lines; only the rows that the paint event asks for.
void FlexGrid::PaintFixedColumn(int width, const QRegion& dirty) {
  const QRect area = dirty.boundingRect() & QRect(0, 0, width, viewport()->height());
  if (area.isEmpty()) return;
  const int rows = model_->rowCount();
  const int first = rowAt(area.top());
  if (first < 0) return;
  int last = rowAt(area.bottom());
  if (last < 0) last = rows - 1;

  QPainter painter(viewport());
  painter.setClipRect(0, 0, width, viewport()->height());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const int gridSize = showGrid() ? 1 : 0;
  for (int r = first; r <= last; ++r) {
    const QModelIndex index = model_->index(r, 0);
    QStyleOptionViewItem cell = option;
    cell.rect = QRect(0, rowViewportPosition(r), width - gridSize, rowHeight(r) - gridSize);
    // The view draws an enabled cell in the normal colours, active window or not.
    if (cell.state & QStyle::State_Enabled) cell.palette.setCurrentColorGroup(QPalette::Normal);
    itemDelegateForIndex(index)->paint(&painter, cell, index);
  }
  if (!showGrid()) return;
  const QColor gridColor =
      QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  painter.setPen(QPen(gridColor, 1, gridStyle()));
  const int bottom = rowViewportPosition(last) + rowHeight(last) - 1;
  for (int r = first; r <= last; ++r) {
    const int y = rowViewportPosition(r) + rowHeight(r) - 1;
    painter.drawLine(0, y, width - 1, y);
  }
  painter.drawLine(width - 1, 0, width - 1, bottom);
}
