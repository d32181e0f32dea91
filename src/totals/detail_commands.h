#pragma once
// The block commands of the detail grid (cut, copy, paste, row delete), the
// delete-all command and the depth sort of the excavation rows, as
// operations on the totals model and its detail grid texts.
#include <string>
#include <vector>

#include "totals/totals_model.h"

namespace mirn::totals {

// The block of the detail grid in grid columns and rows (0 = fixed).
struct DetailBlock {
  int StartCol = 1, StartRow = 1;
  int EndCol = 1, EndRow = 1;
  int Width = 0, Height = 0;  // of the block last cut or copied, each minus 1
};

// The window's clip buffer: the cells of the block last cut or copied, row
// by row. It holds cells, not a joined text, so every text pastes whole.
struct DetailClip {
  bool Filled = false;
  std::vector<std::string> Cells;
};

class DetailCommands {
 public:
  explicit DetailCommands(TotalsModel& model) : m_(model) {}

  DetailBlock Block;
  DetailClip Clip;

  // A mouse press with the grid's current cell at (col, row): the block starts there.
  void Press(int col, int row);
  // A left release over cell (col, row); the window passes one past the
  // last column or row when the pointer is beyond the cells.
  void Release(int col, int row);

  // The selected block (columns left..right, rows top..bottom, in either
  // order) goes into the clip buffer; cut also empties its cells in the grid
  // (the rows change when the grid is next taken back).
  void Copy(int left, int top, int right, int bottom) { Take(left, top, right, bottom, false); }
  void Cut(int left, int top, int right, int bottom) { Take(left, top, right, bottom, true); }
  // Writes the clip buffer from the block start with its shape and takes the
  // grid back into the item's rows. Returns the row the cursor goes to, or 0
  // when nothing was cut or copied in this opening (nothing changes then).
  int Paste();
  // Empties the name cells of rows top..bottom and takes the grid back.
  void DeleteRows(int topRow, int bottomRow);

 private:
  void Take(int left, int top, int right, int bottom, bool cut);
  void OrderBlock(int topRow, int bottomRow);
  TotalsModel& m_;
};

// "全部抹消": asks "<name>のデータをすべて抹消していいですか？" and on Yes
// removes every row of the selected item. True when the rows were removed.
bool DeleteAllRows(TotalsModel& m);

// "深さ順に並べる": sorts the excavation rows floor by floor (mass
// excavations with their members first, then the others deepest first),
// records their former positions in ExcaOrgOrder and puts the gravel-bed and
// blinding rows in the same order. A depth text that is not a number is
// reported and nothing changes; false then.
bool SortExcavationByDepth(TotalsModel& m);

}  // namespace mirn::totals
