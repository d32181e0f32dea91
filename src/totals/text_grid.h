#pragma once
// The texts of a string grid as the totals window shows them, addressed as
// the grid does: (column, row). The window paints these cells; the engine's
// operations read and write them, so a grid edit is an engine operation.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace mirn::totals {

class TextGrid {
 public:
  TextGrid() = default;
  TextGrid(int cols, int rows) { Resize(cols, rows); }

  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }
  // Keeps the cells that stay inside; new cells are empty.
  void Resize(int cols, int rows) {
    std::vector<std::string> cells(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    for (int r = 0; r < std::min(rows, rows_); ++r) {
      for (int c = 0; c < std::min(cols, cols_); ++c) cells[Index(c, r, cols)] = Cell(c, r);
    }
    cells_ = std::move(cells);
    cols_ = cols;
    rows_ = rows;
  }
  void SetRowCount(int rows) { Resize(cols_, rows); }

  // Cells outside the grid read as "" and ignore writes.
  const std::string& Cell(int col, int row) const {
    static const std::string empty;
    return Inside(col, row) ? cells_[Index(col, row, cols_)] : empty;
  }
  void SetCell(int col, int row, std::string text) {
    if (Inside(col, row)) cells_[Index(col, row, cols_)] = std::move(text);
  }
  bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }

 private:
  static std::size_t Index(int col, int row, int cols) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col);
  }
  int cols_ = 0;
  int rows_ = 0;
  std::vector<std::string> cells_;
};

// A cursor position of a grid.
struct GridCell {
  int col = 0;
  int row = 0;
  bool operator==(const GridCell&) const = default;
};

}  // namespace mirn::totals
