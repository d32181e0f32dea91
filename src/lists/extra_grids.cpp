// The footing's cut-size grid and the thickness grid with their editors.
#include "core/input_checks.h"
#include "core/number_format.h"
#include "lists/list_menu_state.h"

namespace mirn {

namespace {

// Places an editor over a cell with its whole text selected.
void PlaceOver(CellEditor& ed, const CellGrid& grid, int col, int row) {
  ed.Col = col, ed.Row = row;
  // A position outside the grid gives an empty text, but the editor is still shown.
  ed.Text = (col >= 0 && row >= 0 && col < grid.ColCount && row < grid.RowCount) ? grid.Cell(col, row) : "";
  ed.Caret = ed.Text.size();
  ed.AllSelected = true;
  ed.Visible = true;
}

// The cell after (col, row) in a grid of C columns and R rows of data.
void Step(int& col, int& row, int move, int cols, int rows) {
  // Positions count from 1. Moving on from (2, 1) with two columns gives (1, 2). The row is not
  // wrapped on that move, so callers must catch the last cell beforehand; the arrows wrap within
  // their row or column.
  switch (move) {
    case kMoveNext:
    case kMoveEnter:
      col += 1;
      if (col > cols) col = 1, row += 1;
      break;
    case kMoveUp: row = row <= 1 ? rows : row - 1; break;
    case kMoveDown: row = row >= rows ? 1 : row + 1; break;
    case kMoveLeft: col = col <= 1 ? cols : col - 1; break;
    case kMoveRight: col = col >= cols ? 1 : col + 1; break;
    default: break;
  }
}

// Reads an editor's number: false after the check's message.
bool ReadNumber(const std::string& text, float& value) {
  // The shared check state carries both input and result: the text and the integer flag must be
  // set before CheckNumberText, and RangeError is read after it. On failure value is left
  // untouched.
  RangeCheckState& rc = RangeCheck();
  rc.RangeText = text;
  rc.RangeIsInteger = 0;
  CheckNumberText(text);
  if (rc.RangeError != 0) return false;
  long double v = 0;
  ParseFloatText(text, v);
  value = static_cast<float>(v);
  return true;
}

}  // namespace

void ListMenuState::SelectSizeExCell() {
  LstGridCol = sgrSizeE.Col, LstGridRow = sgrSizeE.Row;
  PlaceSizeExEditor(LstGridCol, LstGridRow, kMoveNext);
}

void ListMenuState::SelectExtraCell() {
  // Passes kMoveEnter because PlaceExtraEditor opens the editor for that move alone.
  LstGridCol = sgrExtra.Col, LstGridRow = sgrExtra.Row;
  PlaceExtraEditor(LstGridCol, LstGridRow, kMoveEnter);
}

void ListMenuState::PlaceSizeExEditor(int col, int row, int /*move*/) {
  PlaceOver(edSizeE, sgrSizeE, col, row);
  // The key handler reads its cell from this shared cursor, so it must follow the editor.
  LstGridCol = col, LstGridRow = row;
  SetFocus(ListControl::SizeExEditor);
}

void ListMenuState::PlaceExtraEditor(int col, int row, int move) {
  // Moves other than kMoveEnter hand the focus to the Next button and leave the editor where it
  // is.
  if (move != kMoveEnter) {
    SetFocus(ListControl::NextButton);
    return;
  }
  PlaceOver(edExtra, sgrExtra, col, row);
  LstGridCol = col, LstGridRow = row;
  SetFocus(ListControl::ExtraEditor);
}

// Arrows move on without storing the typed text. Enter checks the number, stores it in the record,
// shows it in the grid and then advances.
void ListMenuState::SizeExKeyDown(ListKey key) {
  const int c = LstGridCol, r = LstGridRow;
  switch (key) {
    case ListKey::Up: MoveSizeExCursor(c, r, kMoveUp); return;
    case ListKey::Down: MoveSizeExCursor(c, r, kMoveDown); return;
    case ListKey::Left: MoveSizeExCursor(c, r, kMoveLeft); return;
    case ListKey::Right: MoveSizeExCursor(c, r, kMoveRight); return;
    case ListKey::Enter: break;
    default: return;
  }
  float value = 0;
  bool ok = ReadNumber(edSizeE.Text, value);
  if (ok) {
    StoreSizeExValue(value, r, c);
    // StoreSizeExValue returns nothing; a value out of range shows up in RangeError alone, so it
    // is read again here.
    ok = RangeCheck().RangeError == 0;
  }
  if (!ok) {
    // A refused entry becomes "0" in the editor, while the cell, the record and the cursor stay as
    // they were.
    edSizeE.Text = "0";
    return;
  }
  if (c >= 1 && r >= 1 && c < sgrSizeE.ColCount && r < sgrSizeE.RowCount) {
    sgrSizeE.Cell(c, r) = PadLeft(FormatFixed3(value), 10);
  }
  MoveSizeExCursor(LstGridCol, LstGridRow, kMoveNext);
}

// Follows the same sequence as SizeExKeyDown: record first, grid cell second, cursor last, with a
// refused entry ending before the cell is written.
void ListMenuState::ExtraKeyDown(ListKey key) {
  const int c = LstGridCol, r = LstGridRow;
  switch (key) {
    case ListKey::Up: MoveExtraCursor(c, r, kMoveUp); return;
    case ListKey::Down: MoveExtraCursor(c, r, kMoveDown); return;
    case ListKey::Left: MoveExtraCursor(c, r, kMoveLeft); return;
    case ListKey::Right: MoveExtraCursor(c, r, kMoveRight); return;
    case ListKey::Enter: break;
    default: return;
  }
  float value = 0;
  bool ok = ReadNumber(edExtra.Text, value);
  if (ok) {
    StoreExtraValue(value, r, c);
    ok = RangeCheck().RangeError == 0;
  }
  if (!ok) {
    edExtra.Text = "0";
    return;
  }
  // The slab kinds pad the number to 5 characters, the other kinds to 10.
  const int width = (ListKind == kKindMatSlab || ListKind == kKindSlab) ? 5 : 10;
  if (c >= 1 && r >= 1 && c < sgrExtra.ColCount && r < sgrExtra.RowCount) {
    sgrExtra.Cell(c, r) = PadLeft(FormatFixed3(value), width);
  }
  MoveExtraCursor(LstGridCol, LstGridRow, kMoveNext);
}

// Accepts values from 0 to 99999.99 for footings. Other kinds return before the check, so
// RangeError keeps the result of the number check.
void ListMenuState::StoreSizeExValue(float value, int row, int col) {
  if (ListKind != kKindFooting) return;
  RangeCheckState& rc = RangeCheck();
  rc.RangeMinFloat = 0.0f;
  rc.RangeMaxFloat = 99999.99f;
  CheckFloatRange(value);
  if (rc.RangeError != 0) return;
  if (row >= 1 && row <= 4 && col >= 1 && col <= 2) {
    // The eight cut sizes lie one after another as floats, two to a row: row 3, column 2 is index
    // 2 * 2 + 1 = 5, which is 20 bytes past kCutA.
    EditFooting.SetAt<float>(TFootingSecRec::kCutA + 4 * static_cast<std::size_t>(2 * (row - 1) + (col - 1)), value);
  }
}

void ListMenuState::StoreExtraValue(float value, int row, int /*col*/) {
  // Offset 0 stands for "no such field". Rubble is set for footings alone, so row 3 stores nothing
  // for the other kinds.
  std::size_t blinding = 0, gravel = 0, rubble = 0;
  switch (ListKind) {
    case kKindFooting:
      blinding = TFootingSecRec::kBlindingThick, gravel = TFootingSecRec::kGravelThick,
      rubble = TFootingSecRec::kRubbleThick;
      break;
    case kKindGirder: blinding = TGirderSecRec::kBlindingThick, gravel = TGirderSecRec::kGravelThick; break;
    case kKindMatSlab:
    case kKindSlab: blinding = TSlabSecRec::kBlindingThick, gravel = TSlabSecRec::kGravelThick; break;
    case kKindWall: blinding = TWallSecRec::kBlindingThick, gravel = TWallSecRec::kGravelThick; break;
    default: return;
  }
  RangeCheckState& rc = RangeCheck();
  // Negative thicknesses are accepted here, unlike the cut sizes.
  rc.RangeMinFloat = -99.99f;
  rc.RangeMaxFloat = 99.99f;
  CheckFloatRange(value);
  if (rc.RangeError != 0) return;
  const std::size_t off = row == 1 ? blinding : row == 2 ? gravel : row == 3 ? rubble : 0;
  if (off == 0) return;
  switch (ListKind) {
    case kKindFooting: EditFooting.SetAt<float>(off, value); break;
    case kKindGirder: EditGirder.SetAt<float>(off, value); break;
    case kKindMatSlab:
    case kKindSlab: EditSlabOf(ListKind).SetAt<float>(off, value); break;
    case kKindWall: EditWall.SetAt<float>(off, value); break;
    default: break;
  }
}

void ListMenuState::MoveSizeExCursor(int col, int row, int move) {
  const int cols = sgrSizeE.ColCount - 1, rows = sgrSizeE.RowCount - 1;
  // The last cell has to be caught before Step, which would otherwise lead to a row below the
  // grid: (2, 4) of a grid with 2 by 4 data cells would become (1, 5).
  if ((move == kMoveNext || move == kMoveEnter) && col == cols && row == rows) {
    SetFocus(ListControl::IronGrid);
    ShowIronEditor(1, 1, kMoveNext);
    return;
  }
  Step(col, row, move, cols, rows);
  PlaceSizeExEditor(col, row, move);
}

void ListMenuState::MoveExtraCursor(int col, int row, int move) {
  const int cols = sgrExtra.ColCount - 1, rows = sgrExtra.RowCount - 1;
  if ((move == kMoveNext || move == kMoveEnter) && col == cols && row == rows) {
    SetFocus(ListControl::NextButton);
    return;
  }
  Step(col, row, move, cols, rows);
  // The cursor is stored here as well because PlaceExtraEditor returns early for moves other than
  // kMoveEnter.
  LstGridCol = col, LstGridRow = row;
  PlaceExtraEditor(col, row, move);
}

}  // namespace mirn
