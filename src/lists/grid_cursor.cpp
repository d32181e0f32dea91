// The size and rebar grids driven from the keyboard: the editor over a
// cell, the Enter order that passes cells without input, the arrows with
// wrap-around, and the fillings that follow an entry (sizes copied to their
// siblings, defaults for an empty rebar cell, a bar copied along its row).
#include <algorithm>

#include "core/input_checks.h"
#include "core/number_format.h"
#include "core/program_state.h"
#include "lists/list_menu_state.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "specs/input_defaults.h"

namespace mirn {

namespace {

bool IsSlabKind(int kind) { return kind == kKindMatSlab || kind == kKindSlab; }
std::string Size10(float v) { return PadLeft(FormatFixed3(v), 10); }
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Wraps a move of direction dir inside columns 1..C and rows 1..R.
void WrapMove(int& col, int& row, int dir, int C, int R) {
  // Moves other than the four arrows leave the cell unchanged; the callers work out the Enter
  // order themselves.
  switch (dir) {
    case kMoveUp: row = row <= 1 ? R : row - 1; break;
    case kMoveDown: row = row >= R ? 1 : row + 1; break;
    case kMoveLeft: col = col <= 1 ? C : col - 1; break;
    case kMoveRight: col = col >= C ? 1 : col + 1; break;
    default: break;
  }
}

// A bound on the chain of skipped cells one move may pass.
constexpr int kMaxSkips = 400;

// Counts one level of nested skipping for as long as it lives. The destructor takes the level back
// on return, so the counter is at its old value once the chain has unwound.
struct DepthGuard {
  int& depth;
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
};

}  // namespace

// ---- Size grid --------------------------------------------------------------

void ListMenuState::OpenSizeEditor() {
  const int col = sgrSize.Col, row = sgrSize.Row;
  // Row 0 and column 0 are refused, so the editor opens over data cells alone.
  if (col < 1 || row < 1 || col >= sgrSize.ColCount || row >= sgrSize.RowCount) return;
  LstGridCol = col, LstGridRow = row;
  edInp.Col = col, edInp.Row = row;
  edInp.Text = sgrSize.Cell(col, row);
  edInp.Caret = edInp.Text.size();
  edInp.AllSelected = true;
  edInp.Visible = true;
  SetFocus(ListControl::SizeEditor);
}

// Opens the editor, or passes a cell without input by calling MoveSizeCell, which calls back here.
// The two alternate until a cell takes input or the cursor leaves the grid.
void ListMenuState::ShowSizeEditor(int col, int row, int dir) {
  if (dir == kMoveEnter) dir = kMoveNext;
  if (ListKind == kKindGirder) {
    // Row 3 of a girder is passed by Enter but can be reached with the arrows in columns 1 and 3.
    // Row 4 takes input in column 1 alone.
    bool skip = (col == 2 && (row == 3 || row == 4)) || (col == 3 && row == 4) || (row == 3 && dir == kMoveNext);
    // Enter does not stop in rows 5 and 6, which CopySizeForward fills from rows 1 and 2. They
    // remain reachable with the arrows.
    if (col == 1 && row == 5 && dir == kMoveNext) {
      col = 3, row = 6;  // the last cell: the move that follows leaves the grid
      skip = true;
    }
    if (skip) {
      // Ends a chain that finds no cell for input, so the mutual calls cannot go on without end.
      if (cursorDepth_ > kMaxSkips) return;
      DepthGuard guard(cursorDepth_);
      MoveSizeCell(col, row, dir);
      return;
    }
  }
  if (col < 1 || row < 1 || col >= sgrSize.ColCount || row >= sgrSize.RowCount) return;
  sgrSize.Col = col, sgrSize.Row = row;
  OpenSizeEditor();
}

// Enter follows an order that depends on the list kind and the shape, and leads on to the next
// grid at the end. Arrows wrap around inside the grid.
void ListMenuState::MoveSizeCell(int col, int row, int dir) {
  if (dir == kMoveEnter) dir = kMoveNext;
  const int R = sgrSize.RowCount - 1, C = sgrSize.ColCount - 1;
  auto toIron = [&] {
    SetFocus(ListControl::IronGrid);
    // Must come before the editor opens, since it may ask a question and set the mesh flag that
    // later fillings depend on.
    IronGridEnter();
    ShowIronEditor(1, 1, dir);
  };
  // Sets a size the shape does not use to zero in both record and grid, so that a value from an
  // earlier shape does not stay behind.
  auto zeroSize = [&](int r) {
    StoreSizeValue(0.0f, r, 1);
    if (r < sgrSize.RowCount) sgrSize.Cell(1, r) = Size10(0.0f);
  };
  if (dir == kMoveNext) {
    if (!(col == C && row == R)) {
      const bool column = ListKind == kKindColumn || ListKind == kKindBaseColumn;
      // For kinds other than columns this reads the footing's shape, but the value is then used
      // under a test for footings.
      const int shape = ListKind == kKindColumn       ? EditColumn.Shape()
                        : ListKind == kKindBaseColumn ? EditBaseColumn.Shape()
                                                      : EditFooting.Shape();
      if (ListKind == kKindFooting && row == 2 && shape != 5) {
        // Jumping to row 3 before the common step below makes Enter pass that row; with one data
        // column the cursor lands in row 4.
        row = 3;
        zeroSize(3);
      } else if (column) {
        // Shape 2 needs one size, shapes below 3 otherwise need two, and shapes above 2 need
        // three. After the last needed size the cursor goes straight to the rebar grid.
        if (row == 1 && shape == 2) {
          zeroSize(2);
          zeroSize(3);
          toIron();
          return;
        }
        if (row == 2 && shape < 3) {
          zeroSize(3);
          toIron();
          return;
        }
        if (row == 3 && shape > 2) {
          toIron();
          return;
        }
      }
      col += 1;
      if (col > C) col = 1, row += 1;
    } else {
      const int shape = EditFooting.Shape();
      // Footings of shapes 2 to 4 also have cut sizes. Their grid comes first, and its last cell
      // leads on to the rebar grid.
      if (ListKind == kKindFooting && shape >= 2 && shape <= 4) {
        SetFocus(ListControl::SizeExGrid);
        PlaceSizeExEditor(1, 1, dir);
        return;
      }
      toIron();
      return;
    }
  } else {
    WrapMove(col, row, dir, C, R);
  }
  LstGridCol = col, LstGridRow = row;
  ShowSizeEditor(col, row, dir);
}

// Carries an accepted size to related sizes that are still zero, then sets the shared cursor so
// that the next Enter move starts behind the copied cells.
void ListMenuState::CopySizeForward(float value, int row, int col) {
  if (ListKind == kKindGirder && col == 1) {
    using R = TGirderSecRec;
    struct Sibling { int col, row; std::size_t off; };
    std::vector<Sibling> siblings;
    // Rows 1 and 2 also fill rows 5 and 6, while rows 5 and 6 fill just their own other columns.
    switch (row) {
      case 1:
        siblings = {{2, 1, R::kWidthB}, {3, 1, R::kWidthC}, {1, 5, R::kStpWidthA}, {2, 5, R::kStpWidthB},
                    {3, 5, R::kStpWidthC}};
        break;
      case 2:
        siblings = {{2, 2, R::kDepthB}, {3, 2, R::kDepthC}, {1, 6, R::kStpHeightA}, {2, 6, R::kStpHeightB},
                    {3, 6, R::kStpHeightC}};
        break;
      case 5: siblings = {{2, 5, R::kStpWidthB}, {3, 5, R::kStpWidthC}}; break;
      case 6: siblings = {{2, 6, R::kStpHeightB}, {3, 6, R::kStpHeightC}}; break;
      default: return;
    }
    for (const Sibling& s : siblings) {
      // A sibling that already has a size is kept.
      if (EditGirder.GetAt<float>(s.off) != 0.0f) continue;
      sgrSize.Cell(s.col, s.row) = Size10(value);
      StoreSizeValue(value, s.row, s.col);
      // On an empty girder a width entered at (1, 1) leaves the cursor at (3, 1), so Enter goes on
      // to (1, 2).
      LstGridCol = s.col;
    }
    LstGridRow = row;
    return;
  }
  // The wall's first thickness is copied to the second while that is zero. The cursor is then set
  // to row 3, so the next move starts from there and not from the copied row.
  if (ListKind == kKindWall && row == 1 && col == 1 && EditWall.ThickBottom() == 0.0f) {
    sgrSize.Cell(1, 2) = Size10(value);
    StoreSizeValue(value, 2, 1);
    LstGridRow = 3;
  }
}

void ListMenuState::SizeEditorKey(ListKey key) {
  const int c = LstGridCol, r = LstGridRow;
  switch (key) {
    case ListKey::Right: MoveDir = kMoveRight; break;
    case ListKey::Down: MoveDir = kMoveDown; break;
    case ListKey::Up: MoveDir = kMoveUp; break;
    case ListKey::Left: MoveDir = kMoveLeft; break;
    case ListKey::Enter: break;
    default: return;
  }
  // An arrow leaves the cell without storing what was typed.
  if (key != ListKey::Enter) {
    MoveSizeCell(c, r, MoveDir);
    return;
  }
  const std::string text = edInp.Text;
  auto textRow = [&](const char* allowed, std::size_t off) {
    // Checks the characters, not whether the formula can be worked out. An empty text passes and
    // is stored as empty.
    if (text.find_first_not_of(allowed) != std::string::npos) {
      Dialogs().Message("表記が正しくありません");
      edInp.Text.clear();
      edInp.Caret = 0;
      return;
    }
    // The same shortened text goes into the record and the grid, so both show what was kept.
    const std::string cut = CutToCp932Length(text, 10);
    if (ListKind == kKindWall) EditWall.SetStrAt(off, TWallSecRec::kTaperCap, cut);
    if (ListKind == kKindGirder) EditGirder.SetStrAt(off, TGirderSecRec::kHaunchCap, cut);
    sgrSize.Cell(c, r) = cut;
    MoveDir = kMoveNext;
    MoveSizeCell(c, r, MoveDir);
  };
  if (ListKind == kKindWall && r == 3) {
    textRow("()*+-./0123456789Hh", TWallSecRec::kTaperHeight);
    return;
  }
  if (ListKind == kKindGirder && r == 3) {
    // Column 2 has no haunch text, so Enter does nothing there.
    if (c == 1 || c == 3) textRow("()*+-./0123456789Ll", c == 1 ? TGirderSecRec::kHaunchA : TGirderSecRec::kHaunchC);
    return;
  }
  RangeCheckState& rc = RangeCheck();
  rc.RangeIsInteger = 0;
  rc.RangeText = text;
  CheckNumberText(text);
  long double v = 0;
  if (rc.RangeError == 0 && ParseFloatText(Trim(text), v)) {
    const float value = static_cast<float>(v);
    StoreSizeValue(value, r, c);
    // StoreSizeValue reports a value out of range through RangeError, so the grid and the siblings
    // are changed only after this second look.
    if (rc.RangeError == 0) {
      sgrSize.Cell(c, r) = Size10(value);
      FiguresDirty();
      CopySizeForward(value, r, c);
      MoveDir = kMoveNext;
      // Starts from the shared cursor and not from c and r, because CopySizeForward may have moved
      // it.
      MoveSizeCell(LstGridCol, LstGridRow, MoveDir);
      return;
    }
  }
  // Reached when the text is no number or the value is out of range: the editor is reset to 0 and
  // the cursor stays.
  edInp.Text = "0";
  edInp.Caret = 1;
}

void ListMenuState::SizeGridEnter() {
  const std::string name = ListKind == kKindWall ? EditWall.Name() : std::string();
  // The question about double reinforcement comes up while the wall has no top thickness and its
  // name is more than a bare "W". Once a thickness is stored, entering the grid no longer asks.
  if (ListKind == kKindWall && EditWall.ThickTop() == 0.0f && !name.empty() && name != "W") {
    const bool two = Dialogs().Ask(DialogKind::Confirmation, "ダブル配筋ですか？", DialogButtons::YesNo, false) ==
                     DialogResult::Yes;
    EditWall.SetAt<std::int32_t>(TWallSecRec::kLayers, two ? 2 : 1);
    rgWallIndex = two ? 1 : 0;
  }
  SetFocus(ListControl::SizeGrid);
  MoveDir = kMoveNext;
  ShowSizeEditor(1, 1, kMoveNext);
}

// ---- Rebar grid ---------------------------------------------------------------

void ListMenuState::OpenIronEditor() {
  const int col = sgrIron.Col, row = sgrIron.Row;
  if (col < 1 || row < 1 || col >= sgrIron.ColCount || row >= sgrIron.RowCount) return;
  LstGridCol = col, LstGridRow = row;
  edIron1.Col = col, edIron1.Row = row;
  edIron1.Text = sgrIron.Cell(col, row);
  edIron1.Visible = true;
  SetFocus(ListControl::IronEditor);
  // Needs the new text in place, since it sets the caret from it.
  SelectEditorNumber();
}

void ListMenuState::ShowIronEditor(int col, int row, int dir) {
  if (dir == kMoveEnter) dir = kMoveNext;
  bool skip = false;
  // Cells without input by kind. In slabs, rows 11 and 12 end after column 2, rows 2, 4, 7 and 9
  // take input in odd columns, and without voids those four rows and row 10 are passed entirely.
  switch (ListKind) {
    case kKindColumn: skip = col == 3 && row != 8 && row != 9; break;
    case kKindGirder: skip = col == 3 && row == 10; break;
    case kKindMatSlab:
    case kKindSlab: {
      const bool pairRow = row == 2 || row == 4 || row == 7 || row == 9;
      skip = ((row == 11 || row == 12) && col >= 3) || (pairRow && col % 2 == 0) ||
             (!EditIsVoid() && (pairRow || row == 10));
      break;
    }
    case kKindBaseColumn:
      skip = row == 3 || row == 4 || row == 5 || row == 10 || (col == 3 && row != 8 && row != 9);
      break;
    default: break;
  }
  if (skip) {
    if (cursorDepth_ > kMaxSkips) return;
    DepthGuard guard(cursorDepth_);
    MoveIronCell(col, row, dir);
    return;
  }
  if (col < 1 || row < 1 || col >= sgrIron.ColCount || row >= sgrIron.RowCount) return;
  sgrIron.Col = col, sgrIron.Row = row;
  OpenIronEditor();
}

void ListMenuState::SelectEditorNumber() {
  CellEditor& ed = edIron1;
  ed.AllSelected = false;
  if (ed.Text.empty()) return;
  // In "D13" the caret lands at 1, so typing replaces the 13 and keeps the D. Without a digit or
  // point it goes to the end.
  const std::size_t p = ed.Text.find_first_of("0123456789.");
  ed.Caret = p == std::string::npos ? ed.Text.size() : p;  // selected from here to the end
}

void ListMenuState::MoveIronCell(int col, int row, int dir) {
  if (dir == kMoveEnter) dir = kMoveNext;
  const int R = sgrIron.RowCount - 1, C = sgrIron.ColCount - 1;
  if (dir == kMoveNext) {
    const bool slab = IsSlabKind(ListKind);
    // For slabs the order ends at column 2 of row 12 although the grid is wider, because the last
    // two rows have two cells for input.
    const bool last = slab ? (col == 2 && row == 12) : (col == C && row == R);
    if (last) {
      SetFocus(ListControl::NextButton);
      return;
    }
    if (ListKind == kKindGirder) {
      // Girder rows form groups that are walked down one column before the next: (1, 1), (1, 2),
      // (2, 1), (2, 2), (3, 1), (3, 2), then (1, 3). Rows 7 to 9 and 11 to 13 are groups of three,
      // and row 10 is walked across.
      switch (row) {
        case 1: case 3: case 5: case 7: case 8: case 11: case 12: row += 1; break;
        case 2: case 4: case 6:
          if (col < 3) col += 1, row -= 1; else col = 1, row += 1;
          break;
        case 9: case 13:
          if (col < 3) col += 1, row -= 2; else col = 1, row += 1;
          break;
        case 10:
          if (col < 3) col += 1; else col = 1, row += 1;
          break;
        default: col = 1, row += 1; break;
      }
    } else if (slab) {
      if (col == 2 && row == 11) {
        col = 1, row = 12;
      } else if (col < 8) {
        col += 1;
      } else {
        col = 1;
        if (EditIsVoid()) {
          row += 1;
        } else {
          // Rows with input in a slab without voids. Leaving row 3 leads to 6 and leaving row 8
          // leads to 11; the rows between would be skipped anyway.
          static const int kRows[] = {1, 3, 6, 8, 11};
          int next = 12;
          for (int r : kRows) {
            if (r > row) {
              next = r;
              break;
            }
          }
          row = next;
        }
      }
    } else {
      col += 1;
      if (col > C) col = 1, row += 1;
    }
  } else {
    WrapMove(col, row, dir, C, R);
  }
  LstGridCol = col, LstGridRow = row;
  ShowIronEditor(col, row, dir);
}

// Runs the parser for the cell type: 1 diameter, 2 count or pitch, 3 multiplier. The parser works
// on the slot even when the position is outside the grid; then just the display is left out.
void ListMenuState::ParseRebarCell(const std::string& text, int slot, int type, int col, int row) {
  std::string shown;
  switch (type) {
    case 1: shown = ParseRebarDiameter(text, slot, true); break;
    case 2: shown = ParseRebarValues(text, slot); break;
    case 3: shown = ParseRebarMultiplier(text, slot); break;
    default: return;
  }
  if (col >= 1 && row >= 1 && col < sgrIron.ColCount && row < sgrIron.RowCount) sgrIron.Cell(col, row) = shown;
}

namespace {

const std::string& CellOr(const CellGrid& g, int col, int row) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kEmpty;
  if (col < 0 || row < 0 || col >= g.ColCount || row >= g.RowCount) return kEmpty;
  return g.Cell(col, row);
}

// A pitch text scaled by factor ("@100" by 1.5 gives "@150"); a count text
// unchanged.
std::string ScaledPitch(const std::string& text, float factor) {
  const std::size_t at = text.find('@');
  if (at == std::string::npos) return text;
  std::string number = text;
  number.erase(at, 1);
  long double v = 0;
  ParseFloatText(Trim(number), v);
  return "@" + FormatFixed0(static_cast<float>(v) * factor);
}

}  // namespace

// Supplies a value for a cell left blank. IronEditorKey calls this when the entry gave nothing and
// held no 0, so typing a zero is the way to keep a cell empty.
void ListMenuState::DefaultRebarCell(int col, int row, int slot, int type) {
  switch (ListKind) {
    case kKindColumn: {
      // Slot 6 takes its default from slot 5 in the row above, slot 10 from slot 6 in row 6. Slot
      // 6 widens the pitch by half; slot 10 keeps it.
      if (slot == 6 || slot == 10) {
        const int srcRow = slot == 6 ? row - 1 : 6;
        const int srcSlot = slot == 6 ? 5 : 6;
        const std::string src = CellOr(sgrIron, col, srcRow);
        if (type == 1) {
          ParseRebarCell(src, slot, 1, col, row);
        } else if (type == 2) {
          const std::string text = ScaledPitch(src, slot == 6 ? 1.5f : 1.0f);
          SetRebarRowByPitch(slot, RebarRowByPitch(srcSlot));
          ParseRebarCell(text, slot, 2, col, row);
        }
      } else if ((slot == 8 || slot == 9) && type == 3) {
        ParseRebarCell("1", slot, 3, col, row);
      }
      break;
    }
    case kKindGirder: {
      if (slot == 2 || slot == 3 || slot == 5 || slot == 6) {
        const std::string src = CellOr(sgrIron, 1, row);
        // The count-or-pitch mode comes from the slot of column 1: slots 2 and 3 follow slot 1,
        // slots 5 and 6 follow slot 4. It is set before the copied text is parsed.
        if (type == 2) SetRebarRowByPitch(slot, RebarRowByPitch(slot == 2 || slot == 5 ? slot - 1 : slot - 2));
        if (type == 1 || type == 2) ParseRebarCell(src, slot, type, col, row);
      } else if (slot == 10 && RebarRowDiaCount(10) >= 1) {
        if (type == 2) ParseRebarCell(CellOr(sgrIron, 1, 6), 10, 2, col, row);
        if (type == 3) ParseRebarCell("1", 10, 3, col, row);
      } else if (slot == 13) {
        const TInputDefaultsRec& d = InputDefaults();
        const float h = EditGirder.GetAt<float>(TGirderSecRec::kStpHeightB);
        // The stirrup height picks one of four ranges: 1 gives no web bars, 2 and 3 one kind of
        // bar, and 4 two kinds. A height that fits no other range stays at 4.
        int range = 4;
        if (h < d.WebDepthFrom1()) {
          range = 1;
        } else if (h < d.WebDepthTo1()) {
          range = 2;
        }
        // Tested on its own after the others, so where the limits overlap this range wins over 1
        // and 2.
        if (d.WebDepthFrom2() <= h && h < d.WebDepthTo2()) range = 3;
        if (type == 1) {
          const std::string text = range == 1   ? RebarText(0, 0)
                                   : range == 2 ? RebarText(d.WebBarKind(1), 0)
                                   : range == 3 ? RebarText(d.WebBarKind(2), 0)
                                                : RebarText(d.WebBarKind(3), d.WebBarKind(4));
          ParseRebarCell(text, 13, 1, col, row);
        } else if (type == 2) {
          // In range 4 the two counts are joined by a point: counts of 2 and 4 give "本2.4".
          const std::string text = range == 1   ? "本0"
                                   : range == 2 ? "本" + std::to_string(d.WebBarCount(1))
                                   : range == 3 ? "本" + std::to_string(d.WebBarCount(2))
                                                : "本" + std::to_string(d.WebBarCount(3)) + "." +
                                                      std::to_string(d.WebBarCount(4));
          ParseRebarCell(text, 13, 2, col, row);
        }
      } else if (slot == 14) {
        const TInputDefaultsRec& d = InputDefaults();
        bool done = true;
        if (type == 1) {
          ParseRebarCell(RebarText(d.TieBarKind(), 0), 14, 1, col, row);
        } else if (type == 2) {
          SetRebarRowByPitch(14, 1);
          ParseRebarCell("@" + std::to_string(d.TieBarPitch()), 14, 2, col, row);
        } else if (type == 3 && RebarRowDiaCount(14) >= 1) {
          const TRebarEntryRec web = RebarSlot(13);
          // Half the web bars of slot 13, rounded down: 4 and 2 give 3, while 5 and 0 give 2.
          ParseRebarCell(std::to_string((web.Value1() + web.Value2()) / 2), 14, 3, col, row);
        } else {
          done = false;
        }
        // IronEditorKey does not fill the row after a default diameter, so the default is carried
        // to the other columns here. done is false when there was nothing to supply.
        if (done) FillRebarRow(col, row, 14, type);
      }
      break;
    }
    case kKindWall:
      // One bar for a wall with a single layer, otherwise two, and just while no value is stored.
      if ((slot == 8 || slot == 9 || slot == 10) && type == 2 && RebarSlot(slot).Value1() == 0) {
        ParseRebarCell(EditWall.Layers() == 1 ? "本1" : "本2", slot, 2, col, row);
      }
      break;
    default: break;
  }
}

// Copies an accepted entry to related cells and moves the shared cursor past those it filled.
// IronEditorKey starts its next move from that cursor, so a branch that leaves it alone lets the
// filled cells be visited.
void ListMenuState::FillRebarRow(int col, int row, int slot, int type) {
  const std::string text = CellOr(sgrIron, col, row);
  switch (ListKind) {
    case kKindGirder: {
      // These are the column 1 slots of three neighbouring slots, so slot + 1 and slot + 2 belong
      // to columns 2 and 3.
      if (slot != 7 && slot != 10 && slot != 14) break;
      auto copy = [&] {
        ParseRebarCell(text, slot + 1, type, col + 1, row);
        ParseRebarCell(text, slot + 2, type, col + 2, row);
      };
      if (type == 1) {
        // One empty neighbour is enough for both to be overwritten.
        if (RebarRowDiaCount(slot + 1) < 1 || RebarRowDiaCount(slot + 2) < 1) copy();
      } else if (type == 2) {
        if (!(RebarHasValues(slot + 1) && RebarHasValues(slot + 2))) copy();
        // From (3, 6) the next Enter move leads to (1, 7), the top of the following group.
        if (slot == 7) LstGridCol = 3, LstGridRow = 6;
      } else if (type == 3) {
        if (!(RebarRowTimes(slot + 1) != 0 && RebarRowTimes(slot + 2) != 0)) copy();
        LstGridCol = 3;
        if (slot == 14) SetFocus(ListControl::NextButton);
      }
      break;
    }
    case kKindMatSlab:
    case kKindSlab: {
      const TSlabSecRec& s = EditSlabOf(ListKind);
      const bool mesh = s.GetAt<std::uint8_t>(TSlabSecRec::kMeshBars) != 0;
      if (mesh && (slot == 1 || slot == 4 || slot == 7 || slot == 10) && (type == 1 || type == 2)) {
        // The slot of zone 4 lies apart from the other three: 1, 4, 7 and 10 lead to 15, 16, 17
        // and 18.
        const int zone4 = 15 + (slot - 1) / 3;
        ParseRebarCell(text, slot + 1, type, col + 2, row);
        ParseRebarCell(text, slot + 2, type, col + 4, row);
        ParseRebarCell(text, zone4, type, col + 6, row);
        if (type == 2) LstGridCol = 8;
      } else if (mesh && slot == 35) {
        for (int t = 36; t <= 42; ++t) {
          // Slots 35 to 42 form two lines of four, in rows 5 and 10. Slot 39 gives k = 0 and j =
          // 1, so column 1 of row 10.
          const int k = (t - 35) % 4, j = (t - 35) / 4;
          const int r = 5 + 5 * j;
          if (type == 1) {
            ParseRebarCell(text, t, 1, 2 * k + 1, r);
          } else if (type == 2) {
            if (!Contains(text, "本")) {
              ParseRebarCell(text, t, 2, 2 * k + 2, r);
            } else {
              // A number of bars is not carried over as a pitch is; the other cells are reset to
              // blank instead.
              ParseRebarCell("D", t, 1, 2 * k + 1, r);
              ParseRebarCell("@", t, 2, 2 * k + 2, r);
            }
          }
        }
        if (type == 2) LstGridCol = 8;
      } else if (!mesh && !EditIsVoid() && (slot == 3 || slot == 6 || slot == 9 || slot == 12)) {
        // Without mesh, zone 3 is carried to zone 4 while that is still blank: slot 3 leads to 15
        // and slot 12 to 18.
        const int zone4 = 15 + (slot / 3 - 1);
        const std::string& next = CellOr(sgrIron, col + 2, row);
        if (type == 1 && next == "D") {
          ParseRebarCell(text, zone4, 1, 7, row);
        } else if (type == 2 && (next == "@" || next == "本")) {
          ParseRebarCell(text, zone4, 2, 8, row);
          LstGridCol = 8;
        }
      }
      // The verdict rests on zones 1 and 2, so it is refreshed once the cursor has reached column
      // 5 in row 3 or row 8.
      if (LstGridCol >= 5 && LstGridRow == 3) UpdateBendChecks(1);
      if (LstGridCol >= 5 && LstGridRow == 8) UpdateBendChecks(2);
      break;
    }
    case kKindWall: {
      // In the wall grid the slot number is also the row, so t serves for both.
      auto clearSlot = [&](int t) {
        ParseRebarCell("D", t, 1, 1, t);
        ParseRebarCell("@0", t, 2, 2, t);
      };
      const bool taperEmpty = EditWall.TaperHeight().empty();
      if ((slot == 1 || slot == 3) && type == 1) {
        if (EditWall.Layers() == 2 && RebarRowDiaCount(slot + 1) < 1) ParseRebarCell(text, slot + 1, 1, col, row + 1);
        // Opening bars: one size up from the largest bar of the two rows.
        auto openingBar = [&](int a, int b) {
          const TRebarEntryRec ea = RebarSlot(a), eb = RebarSlot(b);
          const int m = std::max({ea.Kind1(), ea.Kind2(), eb.Kind1(), eb.Kind2()});
          // A code of 5 becomes 6, while codes from 20 up are kept.
          return RebarText(m >= 20 ? m : m + 1, 0);
        };
        if (slot == 1 && RebarSlot(8).Kind1() == 0) ParseRebarCell(openingBar(1, 2), 8, 1, col, 8);
        if (slot == 3) {
          if (RebarSlot(9).Kind1() == 0) ParseRebarCell(openingBar(3, 4), 9, 1, col, 9);
          if (RebarSlot(10).Kind1() == 0) {
            // Read after slots 8 and 9 may have been filled above, so their new diameters count
            // here.
            const int k8 = RebarSlot(8).Kind1(), k9 = RebarSlot(9).Kind1();
            ParseRebarCell(RebarText(k9 > k8 ? k9 : k8, 0), 10, 1, col, 10);
          }
        }
      } else if ((slot == 1 || slot == 3) && type == 2) {
        if (EditWall.Layers() != 2) {
          // With a single layer the row of the second layer is passed. From row 3 with no taper
          // height the cursor ends at row 7, since rows 5 to 7 are cleared and passed as well.
          LstGridRow += 1;
          if (slot == 3) {
            clearSlot(5);
            LstGridRow += 1;
            if (taperEmpty) {
              clearSlot(6);
              clearSlot(7);
              LstGridRow += 2;
            }
          }
        } else if (!RebarHasValues(slot + 1)) {
          ParseRebarCell(text, slot + 1, 2, col, row + 1);
          LstGridRow += 1;
        }
      } else if (slot == 5 && type == 2 && taperEmpty) {
        clearSlot(6);
        clearSlot(7);
        LstGridRow += 2;
      }
      break;
    }
    default: break;
  }
}

// Enter parses the text into the slot, shows the result, fills in a default if it came out blank,
// copies along the row and moves on. Arrows leave the typed text unstored.
void ListMenuState::IronEditorKey(ListKey key) {
  const int c = LstGridCol, r = LstGridRow;
  const RebarCell cell = RebarCellOf(c, r);
  switch (key) {
    case ListKey::Left: MoveDir = kMoveLeft; MoveIronCell(c, r, MoveDir); return;
    case ListKey::Up: MoveDir = kMoveUp; MoveIronCell(c, r, MoveDir); return;
    case ListKey::Right: MoveDir = kMoveRight; MoveIronCell(c, r, MoveDir); return;
    case ListKey::Down: MoveDir = kMoveDown; MoveIronCell(c, r, MoveDir); return;
    case ListKey::Space:
      if (cell.type == 2) {
        edIron1.Text = ToggleRebarPitch(cell.slot);
        // The values are zeroed after the toggle, so a number of bars is not read as a pitch or
        // the other way round.
        StoreRebarValues(0, 0, cell.slot);
      }
      edIron1.Caret = edIron1.Text.size();
      edIron1.AllSelected = false;
      return;
    case ListKey::Enter: break;
    default: return;
  }
  const std::string text = edIron1.Text;
  // A 0 in the text marks a blank result as intended and suppresses the default.
  const bool zero = text.find('0') != std::string::npos;
  auto show = [&](const std::string& shown) {
    sgrIron.Cell(c, r) = shown;
    FiguresDirty();
  };
  switch (cell.type) {
    case 1: {
      const std::string shown = ParseRebarDiameter(text, cell.slot, true);
      show(shown);
      // A bare "D" is what a blank diameter looks like after parsing.
      if (shown != "D") {
        FillRebarRow(c, r, cell.slot, 1);
      } else if (!zero) {
        DefaultRebarCell(c, r, cell.slot, 1);
      }
      // Looked at after the default had its chance. A row still without a bar needs no values, so
      // SkipBlankRebarRow takes over the cursor and the common move below is left out.
      if (RebarRowDiaCount(cell.slot) < 1) {
        SkipBlankRebarRow(LstGridCol, LstGridRow, cell.slot);
        return;
      }
      break;
    }
    case 2:
      show(ParseRebarValues(text, cell.slot));
      // The default must come before FillRebarRow, which copies the text the grid cell shows at
      // that moment.
      if (!RebarHasValues(cell.slot) && !zero) DefaultRebarCell(c, r, cell.slot, 2);
      FillRebarRow(c, r, cell.slot, 2);
      break;
    case 3:
      show(ParseRebarMultiplier(text, cell.slot));
      if (RebarRowTimes(cell.slot) == 0 && !zero) DefaultRebarCell(c, r, cell.slot, 3);
      FillRebarRow(c, r, cell.slot, 3);
      break;
    default: return;
  }
  // FillRebarRow may already have given the focus to the Next button; moving on would open an
  // editor again.
  if (Focus == ListControl::NextButton) return;
  MoveDir = kMoveNext;
  MoveIronCell(LstGridCol, LstGridRow, MoveDir);
}

void ListMenuState::IronGridEnter() {
  if (!IsSlabKind(ListKind)) return;
  // One slot with a first diameter means that bars have been entered, so the mesh question is not
  // asked again.
  for (int slot = 1; slot <= 12; ++slot) {
    if (RebarSlot(slot).Kind1() != 0) return;
  }
  TSlabSecRec& s = EditSlabOf(ListKind);
  // A slab with voids gets no mesh bars, and the question is left out.
  if (EditIsVoid()) {
    s.SetAt<std::uint8_t>(TSlabSecRec::kMeshBars, 0);
    return;
  }
  const bool mesh =
      Dialogs().Ask(DialogKind::Confirmation, "モチアミ配筋ですか？", DialogButtons::YesNo, false) == DialogResult::Yes;
  SetChecked(ListKind == kKindMatSlab ? ListCheck::MochiR : ListCheck::MochiS, mesh);
  s.SetAt<std::uint8_t>(TSlabSecRec::kMeshBars, mesh ? 1 : 0);
}

}  // namespace mirn
