#pragma once
// The editing rules of the openings table's grid, apart from the window: the
// checks of Enter, the cursor moves they make, and the tidying of rows the
// cursor leaves. Messages go through Dialogs().
#include "specs/openings.h"

namespace mirn {

class OpeningGrid {
 public:
  OpeningGrid(OpeningTable& table, int wallMode) : table_(table), wallMode_(wallMode) {}

  // Cursor: grid column 1..8, row 1..500.
  int col = 2;
  int row = 1;
  // The cell into which the user last began to type (0: none).
  int EditCol = 0;
  int EditRow = 0;

  // Enter in the cursor's cell: checks the cell; a refused value ends there
  // (false, the cursor stays). Otherwise the cursor moves on; true. Sets
  // leftGrid when Enter in row 500 passes the focus on.
  bool Enter();
  bool leftGrid = false;

  // Up or Down pressed: tidies the cursor's row, then clamps it.
  void TidyBeforeRowMove();
  // Enter or an arrow released on another row than EditRow: tidies EditRow,
  // then clamps the cursor's row.
  void TidyAfterKeyUp();
  // A click: empties EditRow when its name is blank and it is not the
  // cursor's row; EditRow becomes the cursor's row, which is clamped.
  void TidyAfterClick();

  // The last used column of a row (3 for an emptied or shapeless row).
  int LastColumn(int r) const;
  // Moves the cursor left onto the row's last used column and empties the
  // cells right of it.
  void Clamp(int r);

 private:
  OpeningRow& Row(int r) { return table_.rows.at(static_cast<std::size_t>(r)); }
  const OpeningRow& Row(int r) const { return table_.rows.at(static_cast<std::size_t>(r)); }
  bool CheckShape();
  bool CheckName(bool wallGirder);
  bool CheckLength();
  bool UniqueNameAndGirder() const;
  void EmptyRightOf(int r, int last);
  // Formats lengths 4..last of a row; false when one is no number.
  bool FormatLengths(int r, int last);

  OpeningTable& table_;
  int wallMode_;
};

}  // namespace mirn
