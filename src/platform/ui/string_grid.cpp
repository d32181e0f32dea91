/*
 * Presents a QTableWidget in grid numbering, where the first fixed row and column are row 0 and
 * column 0 although the table keeps them in its headers. Calls in grid numbers are turned into a
 * header item, the corner text or a table item, shifted by one where a header stands in. Cells,
 * headers and corner offer their painting to one drawing handler and fall back on Qt's. Keys from
 * the grid and from an open cell editor pass through one routing step before Qt acts on them.
 * While updating_ is set, Qt's change signals do not reach the edit and selection handlers.
 */
#include "platform/ui/string_grid.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cmath>

#include "platform/painter_canvas.h"
#include "platform/ui/fit_to_content.h"

namespace mirn {
namespace {

const QColor kFixedColour(0xC0, 0xC0, 0xC0);

// Runs the grid's cell drawing on a canvas over `painter`. The canvas comes
// with the grid's font and the cell's colours: the fixed colour for fixed
// cells, the highlight for selected ones, the window colour otherwise.
bool DrawByHandler(const StringGrid* grid, QPainter* painter, const QRect& r, int col, int row, bool selected) {
  if (!grid->onDrawCell) return false;
  painter->save();
  painter->setClipRect(r);
  // QRect::right() and bottom() name the last pixel inside, so one is added to get exclusive
  // bounds: a section 64 wide starting at x = 64 has right() 127 and is passed on as 64 to 128.
  // The coordinates stay those of the painter, not relative to the cell.
  PainterCanvas canvas(painter, {r.right() + 1, r.bottom() + 1}, 96);
  Font font = canvas.GetFont();
  const QFont& gridFont = grid->font();
  font.face = gridFont.family().toStdString();
  // A QFont sized in points reports a pixelSize() of -1, so exactly one of height and size is
  // taken from it.
  if (gridFont.pixelSize() > 0)
    font.height = -gridFont.pixelSize();
  else
    font.size = static_cast<int>(std::lround(gridFont.pointSizeF()));
  font.weight = gridFont.bold() ? 700 : 0;
  font.colour = ColourOf(grid->palette().color(QPalette::Text).rgb());
  Brush brush{ColourOf(grid->palette().color(QPalette::Base).rgb()), BrushStyle::Solid};
  // The fixed test comes first, so a fixed cell keeps the fixed colour even when the caller
  // reports it as selected.
  if (col < grid->FixedCols() || row < grid->FixedRows()) {
    brush.colour = ColourOf(kFixedColour.rgb());
  } else if (selected) {
    brush.colour = ColourOf(grid->palette().color(QPalette::Highlight).rgb());
    font.colour = ColourOf(grid->palette().color(QPalette::HighlightedText).rgb());
  }
  canvas.SetFont(font);
  canvas.SetBrush(brush);
  const bool drawn = grid->onDrawCell(canvas, col, row, Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  // Takes the clip and the canvas's changes off the painter again, because after a false result
  // the caller goes on drawing the same cell with it.
  painter->restore();
  return drawn;
}

}  // namespace

// Stands between the table and its cells: it offers each cell to the drawing handler, passes an
// editor's keys through RouteKey, and notes the opened editor for CommitEdit.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  explicit GridCellDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // editor_ is a QPointer, so it turns null by itself once Qt deletes the editor.
    grid_->editor_ = editor;
    return editor;
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The current cell shows as selected only when whole rows are.
    const bool selected = (option.state & QStyle::State_Selected) &&
                          (index != grid_->currentIndex() ||
                           grid_->selectionBehavior() == QAbstractItemView::SelectRows);
    if (DrawByHandler(grid_, painter, option.rect, grid_->GridCol(index.column()), grid_->GridRow(index.row()),
                      selected))
      return;
    QStyledItemDelegate::paint(painter, option, index);
  }

 protected:
  // The cell editor's keys reach the grid's handlers before the editor.
  bool eventFilter(QObject* editor, QEvent* event) override {
    // Returning true here keeps the key from both the editor and the base filter. The base filter
    // is what commits on Enter and cancels on Escape, so a handler that consumes those keys
    // prevents that too.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        grid_->RouteKey(static_cast<QKeyEvent*>(event), editor))
      return true;
    return QStyledItemDelegate::eventFilter(editor, event);
  }

 private:
  StringGrid* grid_;
};

// Draws the first fixed row or column. Its sections are grid row 0 for the horizontal header and
// grid column 0 for the vertical one; the other number comes from the logical index, so with a
// fixed column section 0 is grid column 1.
class GridHeader : public QHeaderView {
 public:
  GridHeader(Qt::Orientation o, StringGrid* grid) : QHeaderView(o, grid), grid_(grid) {}

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    const int col = orientation() == Qt::Horizontal ? grid_->GridCol(logicalIndex) : 0;
    const int row = orientation() == Qt::Horizontal ? 0 : grid_->GridRow(logicalIndex);
    if (DrawByHandler(grid_, painter, rect, col, row, false)) return;
    QHeaderView::paintSection(painter, rect, logicalIndex);
  }

 private:
  StringGrid* grid_;
};

// Paints the table's corner button as the grid's top-left fixed cell.
class GridCorner : public QObject {
 public:
  explicit GridCorner(StringGrid* grid) : QObject(grid), grid_(grid) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* button = static_cast<QWidget*>(watched);
    QPainter painter(button);
    // A true result stops the event, so the button does not paint itself over what the handler
    // drew.
    if (DrawByHandler(grid_, &painter, button->rect(), 0, 0, false)) return true;
    QStyleOptionHeader option;
    option.initFrom(button);
    option.state |= QStyle::State_Enabled;  // the button is disabled, the cell is not
    option.palette.setCurrentColorGroup(QPalette::Active);
    option.rect = button->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = QString::fromStdString(grid_->Cells(0, 0));
    option.textAlignment = Qt::AlignCenter;
    button->style()->drawControl(QStyle::CE_Header, &option, &painter, button);
    return true;
  }

 private:
  StringGrid* grid_;
};

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
  setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
  setVerticalHeader(new GridHeader(Qt::Vertical, this));
  setItemDelegate(new GridCellDelegate(this));
  // The top-left cell is a fixed cell: it shows its text and selects nothing.
  setCornerButtonEnabled(false);
  // Qt has no accessor for the corner button; it is found as a button that is a direct child of
  // the table.
  for (QAbstractButton* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
    corner->installEventFilter(new GridCorner(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setDefaultSectionSize(64);
  verticalHeader()->setDefaultSectionSize(24);
  // The heading column and row start at the default sizes of the others.
  verticalHeader()->setFixedWidth(64);
  horizontalHeader()->setFixedHeight(24);
  Rebuild();
  connect(this, &QTableWidget::currentCellChanged, this, &StringGrid::OnCurrentChanged);
  // cellChanged also fires when code sets a text or a cell's look. The flag lets through just the
  // changes that come from elsewhere, such as a committed editor.
  connect(this, &QTableWidget::cellChanged, this, [this](int r, int c) {
    if (!updating_ && onCellEdited) onCellEdited(GridCol(c), GridRow(r));
  });
  connect(this, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
    if (onDblClick) onDblClick(GridCol(c), GridRow(r));
  });
}

// Brings the table to the current counts and makes sure each header section and cell has an item,
// which SetCells relies on when it calls setText without a null check. It ends by clearing
// updating_ rather than restoring it, so a caller that needs the flag must set it again
// afterwards.
void StringGrid::Rebuild(bool restyle) {
  updating_ = true;
  // One fixed column, or several, takes one column out of the table: 5 grid columns with 1 or 2
  // fixed give 4 table columns. The max covers a count of 0, which would otherwise give -1.
  const int tableCols = std::max(0, colCount_ - (fixedCols_ > 0 ? 1 : 0));
  const int tableRows = std::max(0, rowCount_ - (fixedRows_ > 0 ? 1 : 0));
  setColumnCount(tableCols);
  setRowCount(tableRows);
  horizontalHeader()->setVisible(fixedRows_ > 0);
  verticalHeader()->setVisible(fixedCols_ > 0);
  for (int c = 0; c < tableCols; ++c)
    if (!horizontalHeaderItem(c)) setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
  for (int r = 0; r < tableRows; ++r)
    if (!verticalHeaderItem(r)) setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
  for (int r = 0; r < tableRows; ++r)
    for (int c = 0; c < tableCols; ++c) {
      QTableWidgetItem* it = item(r, c);
      if (!it) {
        it = new QTableWidgetItem();
        StyleItem(it, GridCol(c), GridRow(r));
        setItem(r, c, it);
      } else if (restyle) {
        StyleItem(it, GridCol(c), GridRow(r));
      }
    }
  updating_ = false;
}

// Takes grid numbers. Fixed cells that reach this point lie beyond the headers: with two fixed
// columns, grid column 1 is table column 0 and becomes grey. The empty brush in the other branch
// removes that grey from a cell that is no longer fixed.
void StringGrid::StyleItem(QTableWidgetItem* it, int col, int row) const {
  Qt::ItemFlags flags = Qt::ItemIsEnabled;
  if (IsFixed(col, row)) {
    it->setBackground(kFixedColour);
  } else {
    it->setBackground(QBrush());
    flags |= Qt::ItemIsSelectable;
    if (editing_) flags |= Qt::ItemIsEditable;
  }
  it->setFlags(flags);
  it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Existing cells keep their look, since a new count does not change which of them are fixed.
// Shrinking discards the items and texts of the columns cut off.
void StringGrid::SetColCount(int n) {
  colCount_ = std::max(0, n);
  Rebuild(false);
}

void StringGrid::SetRowCount(int n) {
  rowCount_ = std::max(0, n);
  Rebuild(false);
}

void StringGrid::SetFixedCols(int n) {
  // The header column moves in or out: keep the texts.
  std::vector<std::vector<std::string>> keep(colCount_, std::vector<std::string>(rowCount_));
  // Texts and widths must be read before fixedCols_ changes, because the same grid column maps to
  // a different table column or to the header afterwards.
  for (int c = 0; c < colCount_; ++c)
    for (int r = 0; r < rowCount_; ++r) keep[c][r] = Cells(c, r);
  std::vector<int> widths;
  for (int c = 0; c < colCount_; ++c) widths.push_back(ColWidths(c));
  // Drops the old cells so that Rebuild makes them afresh under the new numbering. Widths then
  // return by grid column: going from 1 fixed column to 0, the header's width becomes that of
  // table column 0.
  setColumnCount(0);
  fixedCols_ = std::clamp(n, 0, colCount_);
  Rebuild();
  for (int c = 0; c < colCount_; ++c) {
    SetColWidths(c, widths[c]);
    for (int r = 0; r < rowCount_; ++r) SetCells(c, r, keep[c][r]);
  }
}

void StringGrid::SetFixedRows(int n) {
  std::vector<std::vector<std::string>> keep(colCount_, std::vector<std::string>(rowCount_));
  for (int c = 0; c < colCount_; ++c)
    for (int r = 0; r < rowCount_; ++r) keep[c][r] = Cells(c, r);
  std::vector<int> heights;
  for (int r = 0; r < rowCount_; ++r) heights.push_back(RowHeights(r));
  // Same order as in SetFixedCols: texts and heights are saved under the old numbering, the rows
  // are emptied, and everything is put back under the new one.
  setRowCount(0);
  fixedRows_ = std::clamp(n, 0, rowCount_);
  Rebuild();
  for (int r = 0; r < rowCount_; ++r) SetRowHeights(r, heights[r]);
  for (int c = 0; c < colCount_; ++c)
    for (int r = 0; r < rowCount_; ++r) SetCells(c, r, keep[c][r]);
}

std::string StringGrid::Cells(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return {};
  const bool headCol = fixedCols_ > 0 && col == 0, headRow = fixedRows_ > 0 && row == 0;
  const QTableWidgetItem* it = nullptr;
  // The corner belongs to neither header, so its text is kept in corner_.
  if (headCol && headRow) return corner_;
  if (headRow)
    it = horizontalHeaderItem(TableCol(col));
  else if (headCol)
    it = verticalHeaderItem(TableRow(row));
  else
    it = item(TableRow(row), TableCol(col));
  return it ? it->text().toStdString() : std::string();
}

void StringGrid::SetCells(int col, int row, const std::string& text) {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
  const bool headCol = fixedCols_ > 0 && col == 0, headRow = fixedRows_ > 0 && row == 0;
  const QString t = QString::fromStdString(text);
  // Keeps setText from being reported through onCellEdited as if the user had edited the cell.
  updating_ = true;
  if (headCol && headRow) {
    corner_ = text;
    // Header and table items repaint when their text changes; corner_ is a plain string, so the
    // button has to be told.
    for (QAbstractButton* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) corner->update();
  } else if (headRow) {
    horizontalHeaderItem(TableCol(col))->setText(t);
  } else if (headCol) {
    verticalHeaderItem(TableRow(row))->setText(t);
  } else {
    item(TableRow(row), TableCol(col))->setText(t);
  }
  updating_ = false;
}

void StringGrid::ClearCells() {
  for (int c = 0; c < colCount_; ++c)
    for (int r = 0; r < rowCount_; ++r) SetCells(c, r, "");
}

int StringGrid::ColWidths(int col) const {
  if (fixedCols_ > 0 && col == 0) return verticalHeader()->width();
  return columnWidth(TableCol(col));
}

void StringGrid::SetColWidths(int col, int width) {
  if (col < 0 || col >= colCount_) return;
  if (fixedCols_ > 0 && col == 0)
    verticalHeader()->setFixedWidth(std::max(0, width));
  else
    setColumnWidth(TableCol(col), std::max(0, width));
}

int StringGrid::RowHeights(int row) const {
  if (fixedRows_ > 0 && row == 0) return horizontalHeader()->height();
  return rowHeight(TableRow(row));
}

void StringGrid::SetRowHeights(int row, int height) {
  if (row < 0 || row >= rowCount_) return;
  if (fixedRows_ > 0 && row == 0)
    horizontalHeader()->setFixedHeight(std::max(0, height));
  else
    setRowHeight(TableRow(row), std::max(0, height));
}

// Overwrites widths set one by one with SetColWidths, the heading column's included.
void StringGrid::SetDefaultColWidth(int width) {
  horizontalHeader()->setDefaultSectionSize(width);
  for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, width);
  if (fixedCols_ > 0) verticalHeader()->setFixedWidth(width);
}

int StringGrid::ColTextWidth(int col) const {
  int width = 0;
  for (int r = 0; r < rowCount_; ++r) width = std::max(width, CellTextWidth(*this, QString::fromStdString(Cells(col, r))));
  return width;
}

// For a column 64 wide, texts needing 90 widen it to 90, while texts needing 40 leave it at 64.
void StringGrid::WidenColToTexts(int col) {
  if (col < 0 || col >= colCount_) return;
  const int width = ColTextWidth(col);
  if (width > ColWidths(col)) SetColWidths(col, width);
}

void StringGrid::ShowEveryCol(int narrowest) {
  // Room for the vertical scroll bar is counted even while it is hidden, so that its appearance
  // does not cover part of the last column. Column widths themselves are not changed here.
  int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < colCount_; ++c) width += std::max(narrowest, ColTextWidth(c));
  setMinimumWidth(width);
}

void StringGrid::ShowAtLeastRows(int rows) {
  // Rows are counted at the default height, not at heights set singly: 10 rows at 24 take 240
  // pixels, to which heading, frame and horizontal scroll bar are added.
  const int head = fixedRows_ > 0 ? horizontalHeader()->sizeHint().height() : 0;
  setMinimumHeight(head + rows * verticalHeader()->defaultSectionSize() + 2 * frameWidth() +
                   horizontalScrollBar()->sizeHint().height());
}

void StringGrid::SetDefaultRowHeight(int height) {
  verticalHeader()->setDefaultSectionSize(height);
  for (int r = 0; r < rowCount(); ++r) setRowHeight(r, height);
  if (fixedRows_ > 0) horizontalHeader()->setFixedHeight(height);
}

// The -1 is tested before conversion, as GridCol(-1) would give 0, the heading column, when there
// is a fixed one.
int StringGrid::Col() const { return currentColumn() < 0 ? -1 : GridCol(currentColumn()); }
int StringGrid::Row() const { return currentRow() < 0 ? -1 : GridRow(currentRow()); }

void StringGrid::SetCurrent(int col, int row) {
  // SetCol and SetRow pass -1 for the other number while no cell is current. That is below any
  // fixed count, so they do nothing then.
  if (col < fixedCols_ || row < fixedRows_ || col >= colCount_ || row >= rowCount_) return;
  setCurrentCell(TableRow(row), TableCol(col));
}

void StringGrid::SetEditing(bool on) {
  editing_ = on;
  // Both parts are needed: the triggers say what opens an editor, and Rebuild gives the cells the
  // editable flag without which none opens.
  setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed
                     : QAbstractItemView::NoEditTriggers);
  Rebuild();
}

void StringGrid::SetRowSelect(bool on) {
  setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void StringGrid::SetRangeSelect(bool on) {
  setSelectionMode(on ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
}

GridRect StringGrid::Selection() const {
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  if (ranges.isEmpty()) return {Col(), Row(), Col(), Row()};
  GridRect g{GridCol(ranges[0].leftColumn()), GridRow(ranges[0].topRow()), GridCol(ranges[0].rightColumn()),
             GridRow(ranges[0].bottomRow())};
  // Several ranges are merged into the smallest block around them: columns 1-2 of row 1 and
  // columns 1-3 of row 3 give left 1, top 1, right 3, bottom 3, gaps included.
  for (const auto& r : ranges) {
    g.left = std::min(g.left, GridCol(r.leftColumn()));
    g.top = std::min(g.top, GridRow(r.topRow()));
    g.right = std::max(g.right, GridCol(r.rightColumn()));
    g.bottom = std::max(g.bottom, GridRow(r.bottomRow()));
  }
  return g;
}

void StringGrid::SetSelection(const GridRect& b) {
  // Whole rows when rows are selected.
  const bool rows = selectionBehavior() == QAbstractItemView::SelectRows;
  // Cuts the block down to the cells that are not fixed. In a 5 by 5 grid with one fixed row and
  // column, {0, 0, 9, 2} becomes columns 1 to 4 of rows 1 to 2.
  const int l = rows ? fixedCols_ : std::max(b.left, fixedCols_), t = std::max(b.top, fixedRows_);
  const int r = rows ? colCount_ - 1 : std::min(b.right, colCount_ - 1), btm = std::min(b.bottom, rowCount_ - 1);
  if (l > r || t > btm) return;
  // The current cell is set first because that changes the selection itself; the block is selected
  // after clearing it. onSelectCell can refuse the move, and the block is selected all the same.
  SetCurrent(l, t);
  clearSelection();
  setRangeSelected(QTableWidgetSelectionRange(TableRow(t), TableCol(l), TableRow(btm), TableCol(r)), true);
}

QRect StringGrid::CellRect(int col, int row) const {
  if (IsFixed(col, row) || col >= colCount_ || row >= rowCount_) return {};
  const QTableWidgetItem* it = item(TableRow(row), TableCol(col));
  if (!it) return {};
  QRect r = visualItemRect(it);
  if (!r.isValid() || !viewport()->rect().intersects(r)) return {};
  // visualItemRect counts from the viewport, which starts after the headers. With the viewport at
  // (65, 25), a cell at (0, 0) there is returned at (65, 25).
  return r.translated(viewport()->pos());
}

bool StringGrid::MouseToCell(const QPoint& pos, int* col, int* row) const {
  QModelIndex i = indexAt(pos);
  // On false the outputs are left as they were; either pointer may be null.
  if (!i.isValid()) return false;
  if (col) *col = GridCol(i.column());
  if (row) *row = GridRow(i.row());
  return true;
}

void StringGrid::CommitEdit() {
  if (state() != EditingState || editor_.isNull()) return;
  QWidget* editor = editor_.data();
  // Cleared before committing, since commitData can run onCellEdited, and a handler that calls
  // CommitEdit again must find nothing left to commit.
  editor_.clear();
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// A press goes to onKeyDown first and, unless that handles it, on to onKeyPress if it carries
// text. An unchanged character returns false, so the original event continues on its normal way. A
// release is reported but not consumed.
bool StringGrid::RouteKey(QKeyEvent* event, QObject* target) {
  if (passingOn_) return false;
  if (event->type() == QEvent::KeyRelease) {
    if (onKeyUp) onKeyUp(event->key(), event->modifiers());
    return false;
  }
  if (onKeyDown && onKeyDown(event->key(), event->modifiers())) return true;
  if (!onKeyPress || event->text().isEmpty()) return false;
  std::string character = event->text().toStdString();
  const std::string typed = character;
  onKeyPress(character);
  if (character == typed) return false;
  if (!character.empty()) {
    // If the handler turns "a" into "A", a new press with the same key code and the new text
    // replaces the original. sendEvent returns after delivery, so the local event lives long
    // enough, and passingOn_ keeps the replacement from going through the handlers again.
    QKeyEvent changed(QEvent::KeyPress, event->key(), event->modifiers(), QString::fromStdString(character));
    passingOn_ = true;
    QCoreApplication::sendEvent(target, &changed);
    passingOn_ = false;
  }
  return true;
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
  // While a cell is edited, keys arrive here from the editor, routed there.
  if (state() != EditingState && RouteKey(event, this)) {
    event->accept();
    return;
  }
  // A key that opens the editor is handed on to it: it has been routed.
  const bool passing = passingOn_;
  passingOn_ = true;
  QTableWidget::keyPressEvent(event);
  // The earlier value is put back, not false: this call may itself be running inside RouteKey's
  // sendEvent, which still needs the flag set.
  passingOn_ = passing;
}

void StringGrid::keyReleaseEvent(QKeyEvent* event) {
  if (state() != EditingState) RouteKey(event, this);
  QTableWidget::keyReleaseEvent(event);
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
  QTableWidget::mousePressEvent(event);
  const QPoint p = event->position().toPoint();
  if (onMouseDown) onMouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableWidget::mouseReleaseEvent(event);
  const QPoint p = event->position().toPoint();
  if (onMouseUp) onMouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

// Qt reports the change after making it, so Col() and Row() already give the new cell when
// onSelectCell is asked. A refusal is carried out by moving back, under updating_ so that the way
// back asks and reports nothing.
void StringGrid::OnCurrentChanged(int row, int col, int previousRow, int previousCol) {
  if (updating_ || row < 0 || col < 0) return;
  if (onSelectCell && !onSelectCell(GridCol(col), GridRow(row))) {
    updating_ = true;
    if (previousRow >= 0 && previousCol >= 0)
      setCurrentCell(previousRow, previousCol);
    else
      setCurrentCell(-1, -1);
    updating_ = false;
    return;
  }
  if (onCellMoved) onCellMoved(GridCol(col), GridRow(row));
}

}  // namespace mirn
