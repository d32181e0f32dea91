#pragma once
// A string grid addressed as the Windows edition's grids are: Cells(col,
// row), counts that include the fixed (heading) rows and columns, column
// widths and row heights in pixels, the current cell as Col/Row.
//
// The first fixed row and column are the table's headers (they stay in view
// while the cells scroll); further fixed rows or columns are grey cells.
// Fixed cells are neither selectable nor editable.
#include <QPointer>
#include <QTableWidget>
#include <functional>
#include <string>

#include "platform/canvas.h"

namespace mirn {

// A block of cells, all four bounds included.
struct GridRect {
  int left = -1;
  int top = -1;
  int right = -1;
  int bottom = -1;
  bool operator==(const GridRect&) const = default;
};

class StringGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit StringGrid(QWidget* parent = nullptr);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  void SetColCount(int n);
  void SetRowCount(int n);
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  void SetFixedCols(int n);
  void SetFixedRows(int n);

  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& text);
  // Empties every cell (fixed cells too).
  void ClearCells();

  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int height);
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  // Widens the column (never narrows it) until each of its cells, fixed
  // ones included, shows its text whole in the grid's font.
  void WidenColToTexts(int col);
  // The width the column needs to show each of its texts whole.
  int ColTextWidth(int col) const;
  // Keeps the grid at least wide enough to show every column at the width
  // its texts need, and `narrowest` at least.
  void ShowEveryCol(int narrowest);
  // Keeps the grid at least tall enough to show its heading row and `rows`
  // rows under it.
  void ShowAtLeastRows(int rows);

  // The current cell; -1 when none. Setting a fixed cell is ignored.
  int Col() const;
  int Row() const;
  void SetCurrent(int col, int row);
  void SetCol(int col) { SetCurrent(col, Row()); }
  void SetRow(int row) { SetCurrent(Col(), row); }

  // Editing in place (off by default) and whole-row selection.
  void SetEditing(bool on);
  // Takes the text of an open cell editor into its cell and closes it (a
  // key handler that reads the cell on Enter calls it first).
  void CommitEdit();
  bool Editing() const { return editing_; }
  void SetRowSelect(bool on);
  // Selecting a block of cells with the mouse or Shift and the arrows.
  void SetRangeSelect(bool on);
  // The selected block; the current cell when no block is selected (-1s
  // when there is no current cell either).
  GridRect Selection() const;
  void SetSelection(const GridRect& block);

  // The cell's rectangle in the grid's own coordinates (to lay an editor
  // over it); empty when the cell is not shown.
  QRect CellRect(int col, int row) const;
  // The cell under a point of the grid's viewport; false when none.
  bool MouseToCell(const QPoint& viewportPos, int* col, int* row) const;

  // Asked before the current cell moves; false keeps it.
  std::function<bool(int col, int row)> onSelectCell;
  // After the current cell moved.
  std::function<void(int col, int row)> onCellMoved;
  // After an edit in place changed a cell's text.
  std::function<void(int col, int row)> onCellEdited;
  // A key pressed in the grid; true when handled (the grid then ignores it).
  std::function<bool(int key, Qt::KeyboardModifiers modifiers)> onKeyDown;
  std::function<void(int col, int row)> onDblClick;
  // A character typed (Enter is "\r"), in the grid or in its cell editor,
  // after onKeyDown; the handler may change it, or empty it to drop the key.
  std::function<void(std::string& character)> onKeyPress;
  // A key released, in the grid or in its cell editor.
  std::function<void(int key, Qt::KeyboardModifiers modifiers)> onKeyUp;
  // The mouse pressed (after the current cell has followed it) and released
  // over the cells, at a point of the viewport (see MouseToCell).
  std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> onMouseDown;
  std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> onMouseUp;
  // Draws a cell (fixed cells too) on the canvas within `cell`; false leaves
  // the cell to the grid's own drawing.
  std::function<bool(Canvas& canvas, int col, int row, const Rect& cell)> onDrawCell;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend class GridCellDelegate;
  friend class GridHeader;
  // Table row/column of a grid row/column, or -1 for the header.
  int TableRow(int row) const { return fixedRows_ > 0 ? row - 1 : row; }
  int TableCol(int col) const { return fixedCols_ > 0 ? col - 1 : col; }
  int GridRow(int tableRow) const { return fixedRows_ > 0 ? tableRow + 1 : tableRow; }
  int GridCol(int tableCol) const { return fixedCols_ > 0 ? tableCol + 1 : tableCol; }
  bool IsFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }
  // Fits the table to the counts; `restyle` also renews the look and flags
  // of the cells that exist (after the fixed counts or editing changed).
  void Rebuild(bool restyle = true);
  void StyleItem(QTableWidgetItem* item, int col, int row) const;
  void OnCurrentChanged(int row, int col, int previousRow, int previousCol);
  // Runs the key handlers for a key of the grid or of its editor `target`;
  // true when they consumed it (dropped it, or sent it on changed).
  bool RouteKey(QKeyEvent* event, QObject* target);

  int colCount_ = 5;
  int rowCount_ = 5;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  bool editing_ = false;
  bool updating_ = false;
  bool passingOn_ = false;  // a key already through the handlers
  std::string corner_;
  QPointer<QWidget> editor_;  // the cell editor last opened
};

}  // namespace mirn
