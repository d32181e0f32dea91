// The three added-quantity grids (concrete, formwork, rebar): their cells,
// the editor keys, the formula check and the row results.
#include <cmath>

#include "core/number_format.h"
#include "core/text_helpers.h"
#include "lists/list_menu_state.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "specs/input_defaults.h"

namespace mirn {

namespace {

// Record rows count from 0 and grid rows from 1, so record row 9 is grid row 10.
constexpr int kAddRows = 10;

// Grid numbers 1 to 3 become enum values 0 to 2.
added_qty::Group GroupOf(int g) { return static_cast<added_qty::Group>(g - 1); }

// Relies on the order of the kinds: a new one numbered in between passes this test and needs its
// own case in AddedRow and SetAddedRow.
bool HasAddedQuantities(int kind) { return kind >= kKindFooting && kind <= kKindWall; }

// Letters of member dimensions that only the calculation knows.
bool HasMemberLetter(const std::string& s) { return s.find_first_of("HLSWhlsw") != std::string::npos; }

// The search resumes behind the inserted text, so a replacement that contains the searched letter
// cannot loop forever.
std::string ReplaceAll(std::string s, char from, const std::string& to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, 1, to);
  return s;
}

ListControl AddEditorControl(int g) {
  return g == 1 ? ListControl::AddEditor1 : g == 2 ? ListControl::AddEditor2 : ListControl::AddEditor3;
}

}  // namespace

// Returns a copy: to change a field, read the row, alter it and give it to SetAddedRow. The row is
// not checked here, and a kind without added quantities gives a default row.
AddedQtyRow ListMenuState::AddedRow(added_qty::Group g, int row) const {
  const std::size_t i = static_cast<std::size_t>(row);
  switch (ListKind) {
    case kKindFooting: return EditFooting.Added(g, i);
    case kKindColumn: return EditColumn.Added(g, i);
    case kKindGirder: return EditGirder.Added(g, i);
    case kKindMatSlab:
    case kKindSlab: return EditSlabOf(ListKind).Added(g, i);
    case kKindWall: return EditWall.Added(g, i);
    default: return AddedQtyRow();
  }
}

void ListMenuState::SetAddedRow(added_qty::Group g, int row, const AddedQtyRow& r) {
  const std::size_t i = static_cast<std::size_t>(row);
  switch (ListKind) {
    case kKindFooting: EditFooting.SetAdded(g, i, r); break;
    case kKindColumn: EditColumn.SetAdded(g, i, r); break;
    case kKindGirder: EditGirder.SetAdded(g, i, r); break;
    case kKindMatSlab:
    case kKindSlab: EditSlabOf(ListKind).SetAdded(g, i, r); break;
    case kKindWall: EditWall.SetAdded(g, i, r); break;
    default: break;
  }
}

void ListMenuState::AddGridClick(int g) {
  if (AddGridClickLock == 0) SelectAddCell(g);
}

void ListMenuState::SelectAddCell(int g) {
  CellGrid& grid = AddGrid(g);
  // A column above 100 is a request from MoveAddCursor: 103 means column 3, taken instead of
  // grid.Col, which still holds the column before the move.
  if (LstGridCol <= 100) {
    LstGridCol = grid.Col;
  } else {
    LstGridCol -= 100;
  }
  LstGridRow = grid.Row;
  PlaceAddEditor(LstGridCol, LstGridRow, g);
}

void ListMenuState::PlaceAddEditor(int col, int row, int g) {
  if (!HasAddedQuantities(ListKind) || col < 1 || col > 5 || row < 1 || row > kAddRows) return;
  CellEditor& ed = AddEditor(g);
  switch (col) {
    case 1: ed.MaxLength = g == 3 ? 4 : 3; break;
    case 2: ed.MaxLength = 25; break;
    case 3: ed.MaxLength = 15; break;
    case 5: ed.MaxLength = 12; break;
    default: break;  // the result column keeps the last length
  }
  // Only the memo is free text, so only there is the input method opened.
  ed.ImeOpen = col == 5;
  ed.Col = col, ed.Row = row;
  ed.Text = AddGrid(g).Cell(col, row);
  // With the caret at the end, Right leaves the cell at once, while Left first has to walk to the
  // start.
  ed.Caret = ed.Text.size();
  ed.AllSelected = false;
  ed.Visible = true;
  SetFocus(AddEditorControl(g));
  LstGridCol = col, LstGridRow = row;
}

// Only Enter stores the typed text. The arrow keys reload the editor from the grid, so an
// unconfirmed entry is dropped when they leave the cell.
void ListMenuState::AddEditKeyDown(ListKey key, int g, bool shift) {
  CellEditor& ed = AddEditor(g);
  CellGrid& grid = AddGrid(g);
  const int c = LstGridCol, r = LstGridRow;
  const int i = r - 1;
  switch (key) {
    case ListKey::Down: MoveAddCursor(c, r, kMoveDown, g); return;
    case ListKey::Up: MoveAddCursor(c, r, kMoveUp, g); return;
    case ListKey::Right:
      if (ed.Caret >= ed.Text.size()) MoveAddCursor(c, r, kMoveRight, g);
      return;
    case ListKey::Left:
      if (ed.Caret == 0) MoveAddCursor(c, r, kMoveLeft, g);
      return;
    // Flips between 0 and 1, which MoveAddCursor reads as three or five columns.
    case ListKey::F1: AddMemoShown.at(static_cast<std::size_t>(g)) ^= 1; return;
    case ListKey::Space: return;
    case ListKey::Delete: {
      if (!shift || i < 0 || i >= kAddRows) return;
      ed.Text.clear();
      ed.Caret = 0;
      grid.Cell(1, r) = g == 3 ? "D" : "*";
      grid.Cell(2, r).clear();
      grid.Cell(3, r).clear();
      grid.Cell(5, r).clear();
      // StoreAddCell picks the field by LstGridCol, so the loop borrows it and puts it back
      // afterwards. Column 4 is left out because RecalcAddRow fills it.
      for (int col : {1, 2, 3, 5}) {
        LstGridCol = col;
        if (g == 3 && col == 1) {
          SetAddRebarKind(0, i);
        } else {
          StoreAddCell("", g, i);
        }
      }
      LstGridCol = c;
      RecalcAddRow(g, i);
      return;
    }
    case ListKey::Enter: break;
  }
  if (i < 0 || i >= kAddRows || !HasAddedQuantities(ListKind)) return;

  // Enter. The editor holds at most its length in CP932 bytes.
  std::string t = ed.MaxLength ? CutToCp932Length(ed.Text, ed.MaxLength) : ed.Text;
  if (c == 1 && g != 3) {
    // Anything but a single digit from 1 to 5 becomes "*", which is stored as kind 0.
    if (t != "1" && t != "2" && t != "3" && t != "4" && t != "5") t = "*";
    grid.Cell(1, r) = t;
    StoreAddCell(t, g, i);
  } else if (c == 1) {
    grid.Cell(1, r) = ParseRebarDiameter(t, i, false);
    // A new diameter changes what the row's formula gives.
    RecalcAddRow(g, i);
  } else if (c == 2 || c == 3) {
    // An empty return means the message has been shown, and the cursor stays in the cell. Empty
    // text is refused as well; Shift+Delete is the way to clear a row.
    if (CheckAddFormula(g, i, t).empty()) return;
    if (g == 3 && (grid.Cell(1, r).empty() || grid.Cell(1, r) == "D")) {
      Dialogs().Message("最初に径を登録してください。");
      return;
    }
    // The text is stored as typed, with its d, so the row follows a later change of diameter.
    StoreAddCell(t, g, i);
    grid.Cell(c, r) = CutToCp932Length(t, c == 2 ? added_qty::kFormulaCap : added_qty::kFactorCap);
    RecalcAddRow(g, i);
  } else if (c == 5) {
    StoreAddCell(t, g, i);
    grid.Cell(5, r) = CutToCp932Length(t, added_qty::kMemoCap);
    RecalcAddRow(g, i);
  }
  MoveAddCursor(c, r, kMoveNext, g);
}

// Reads the row, replaces the one field that LstGridCol selects and writes the row back, so the
// caller must have set LstGridCol. The result is not recalculated here.
void ListMenuState::StoreAddCell(const std::string& text, int g, int row) {
  if (!HasAddedQuantities(ListKind) || row < 0 || row >= kAddRows) return;
  const added_qty::Group grp = GroupOf(g);
  AddedQtyRow r = AddedRow(grp, row);
  switch (LstGridCol) {
    case 1:
      if (g == 3) return;  // the rebar kind goes through SetAddRebarKind
      r.kind = (text.empty() || text == "*") ? 0 : static_cast<std::int32_t>(NumberOfText(text));
      break;
    case 2: r.formula = CutToCp932Length(text, added_qty::kFormulaCap); break;
    case 3: r.factor = CutToCp932Length(text, added_qty::kFactorCap); break;
    case 5: r.memo = CutToCp932Length(text, added_qty::kMemoCap); break;
    default: return;
  }
  SetAddedRow(grp, row, r);
}

void ListMenuState::SetAddRebarKind(int kind, int row) {
  if (!HasAddedQuantities(ListKind) || row < 0 || row >= kAddRows) return;
  AddedQtyRow r = AddedRow(added_qty::Group::Rebar, row);
  r.kind = kind;
  SetAddedRow(added_qty::Group::Rebar, row, r);
}

// Keeps only digits and points of the name, so "D13" gives 13. Kind 0, a kind out of range or a
// name without digits gives 0.
double RebarKindDiameter(int kind) {
  if (kind <= 0 || kind >= TInputDefaultsRec::kEntries) return 0;
  std::string digits;
  for (char ch : Trim(InputDefaults().RebarName(kind))) {
    if ((ch >= '0' && ch <= '9') || ch == '.') digits += ch;
  }
  long double v = 0;
  if (digits.empty() || !ParseFloatText(digits, v)) return 0;
  return static_cast<double>(v);
}

double ListMenuState::AddRowDiameter(int row) const {
  if (!HasAddedQuantities(ListKind) || row < 0 || row >= kAddRows) return 0;
  return RebarKindDiameter(AddedRow(added_qty::Group::Rebar, row).kind);
}

std::string ListMenuState::CheckAddFormula(int g, int row, const std::string& text) {
  const char* allowed = nullptr;
  switch (ListKind) {
    case kKindFooting: allowed = "()*+-./0123456789d"; break;
    case kKindColumn:
    case kKindGirder: allowed = "()*+-./0123456789dLl"; break;
    case kKindMatSlab:
    case kKindSlab: allowed = "()*+-./0123456789dLlSs"; break;
    case kKindWall: allowed = "()*+-./0123456789dHhWw"; break;
    default: break;
  }
  if (allowed) {
    for (char ch : text) {
      // The lists hold d for every member kind, but it stands for the bar diameter and is refused
      // outside the rebar grid.
      if (std::string_view(allowed).find(ch) == std::string_view::npos || (g != 3 && ch == 'd')) {
        Dialogs().Message("使用できない文字が表記されています");
        return {};
      }
    }
  }
  std::string candidate = text;
  // With a diameter of 13, "3d" is checked as "3*0.013". Without a diameter d counts as 0.
  if (g == 3) candidate = ReplaceAll(candidate, 'd', "*" + ShortestText(AddRowDiameter(row) / 1000.0));
  std::string trial = candidate;
  // The member's dimensions are unknown here, so each letter is tried as 1: "2*L" is tested as
  // "2*1", which is enough to check the syntax.
  for (char& ch : trial) {
    if (std::string_view("HLSWhlsw").find(ch) != std::string_view::npos) ch = '1';
  }
  Formula2.SetText(trial);
  if (Formula2.HasError() || Trim(trial).empty()) {
    Dialogs().Message("式の表記が正しくありません");
    return {};
  }
  if (Formula2.EvaluationFailed()) {
    Dialogs().Message("ゼロによる除算はできません");
    return {};
  }
  return candidate;
}

// A text that cannot be parsed or evaluated counts as 0 and so makes the whole product 0.
double ListMenuState::EvalOrZero(const std::string& text) {
  Formula2.SetText(text);
  if (Formula2.HasError() || Formula2.EvaluationFailed()) return 0;
  return Formula2.Value();
}

// Works from the grid's cells, not the record, so columns 2 and 3 must be filled before the call.
void ListMenuState::RecalcAddRow(int g, int row) {
  if (row < 0 || row >= kAddRows) return;
  CellGrid& grid = AddGrid(g);
  std::string f = grid.Cell(2, row + 1), m = grid.Cell(3, row + 1);
  float result = 0;
  if (HasMemberLetter(f) || HasMemberLetter(m)) {
    // With a member letter no value can be given yet: the cell shows this mark and the record gets
    // 0.
    grid.Cell(4, row + 1) = "##.##";
  } else {
    if (g == 3) {
      // The variable must be set before the formulas are evaluated. For diameter 13, formula "3d"
      // and factor "10", this gives 3 * 0.013 * 10, shown as 0.39.
      Formula2.SetVariable("t", AddRowDiameter(row) / 1000.0);
      f = ReplaceAll(f, 'd', "*t");
      m = ReplaceAll(m, 'd', "*t");
    }
    const double p = EvalOrZero(f), q = EvalOrZero(m);
    // The message does not stop the row: the product is still shown and stored.
    if (p * q > 9999999.0) Dialogs().Message("値が大きすぎます。結果の値は9999999まで有効です。");
    result = static_cast<float>(p) * static_cast<float>(q);
    grid.Cell(4, row + 1) = g == 3 ? FormatFixed2(result) : FormatFixed3(result);
  }
  if (HasAddedQuantities(ListKind)) {
    AddedQtyRow r = AddedRow(GroupOf(g), row);
    r.result = result;
    SetAddedRow(GroupOf(g), row, r);
  }
}

// Column 4 holds the result and is never a stop. With the memo shown, next from column 3 goes to 5
// and then to column 1 of the next row; without it, column 3 is the last.
void ListMenuState::MoveAddCursor(int col, int row, int move, int g) {
  const bool memo = AddMemoShown.at(static_cast<std::size_t>(g)) == 1;
  const int n = memo ? 5 : 3;
  const int oldRow = row;
  switch (move) {
    case kMoveNext:
    case kMoveEnter:
      // Past the last cell the focus leaves this grid for the following one, or for the next
      // button after the rebar grid.
      if (col == n && row == kAddRows) {
        SetFocus(g == 1 ? ListControl::AddGridK : g == 2 ? ListControl::AddGridT : ListControl::NextButton);
        return;
      }
      col += 1;
      if (col == 4 && memo) col = 5;
      if (col > n) col = 1, row += 1;
      break;
    case kMoveUp: if (row > 1) row -= 1; break;
    case kMoveDown: if (row < kAddRows) row += 1; break;
    case kMoveLeft:
      // Left and Right wrap inside the row: from column 1, Left goes to the last column.
      if (col < 2) {
        col = n;
      } else {
        col -= 1;
        if (col == 4 && memo) col = 3;
      }
      break;
    case kMoveRight:
      if (col < n) {
        col += 1;
        if (col == 4 && memo) col = 5;
      } else {
        col = 1;
      }
      break;
    default: break;
  }
  LstGridCol = col, LstGridRow = row;
  if (row != oldRow) {
    // Moving the grid's row clicks it: the click takes the column back.
    LstGridCol = col + 100;
    AddGrid(g).Row = row;
    AddGridClick(g);
  }
  AddGrid(g).Col = col;
  // Also removes the added 100 from LstGridCol when AddGridClickLock has kept the click from doing
  // so.
  PlaceAddEditor(col, row, g);
}

// Expects a row from 0 to 9. The cells are filled before RecalcAddRow reads them, and that call
// writes the result back, so showing a row also renews its stored result.
void ListMenuState::ShowAddRow(int row) {
  if (!HasAddedQuantities(ListKind)) return;
  for (int g = 1; g <= 3; ++g) {
    const AddedQtyRow r = AddedRow(GroupOf(g), row);
    CellGrid& grid = AddGrid(g);
    if (g == 3) {
      grid.Cell(1, row + 1) = RebarText(r.kind, 0);
    } else {
      grid.Cell(1, row + 1) = r.kind == 0 ? "*" : std::to_string(r.kind);
    }
    grid.Cell(2, row + 1) = r.formula;
    grid.Cell(3, row + 1) = r.factor;
    grid.Cell(5, row + 1) = r.memo;
    RecalcAddRow(g, row);
  }
}

// Clearing all three grids for a kind without added quantities keeps the previous member's cells
// from staying on view.
void ListMenuState::ShowAddRows() {
  if (!HasAddedQuantities(ListKind)) {
    // Footing columns offer no added quantities.
    for (int g = 1; g <= 3; ++g) AddGrid(g).ClearData();
    return;
  }
  for (int i = 0; i < kAddRows; ++i) ShowAddRow(i);
}

}  // namespace mirn
