// Row evaluation, the header commits and the cell rules of the formula sheet.
#include <cctype>

#include "core/number_format.h"
#include "core/program_state.h"
#include "formulaitems/opt_sheet.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "specs/input_defaults.h"

namespace mirn {

namespace {

constexpr int kFirstBarName = 1, kLastBarName = 20;

// The bar-diameter letter d is left out here because it is legal only in rebar formulas;
// OperandsApart and CheckOptFormula treat it separately. Both cases are accepted because
// CommitNumeral sets the upper and the lower case variable together.
bool IsVariableLetter(char c) { return c == 'A' || c == 'B' || c == 'C' || c == 'a' || c == 'b' || c == 'c'; }
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// True when no two operands stand side by side and every "d" follows an
// operand: the text then evaluates as it reads.
bool OperandsApart(const std::string& s) {
  // Start, Operator and Open all mean that an operand may follow; Operand means that one has just
  // ended. "2A" fails at the A and "2(3)" at the bracket, while "2*(A+1)" passes.
  enum class Prev { Start, Operator, Open, Operand };
  Prev prev = Prev::Start;
  bool inNumber = false;
  for (char c : s) {
    if (IsNumberChar(c)) {
      // Further digits of the same number pass because inNumber is still set; a digit after a
      // letter or a closing bracket, as in "A2", is refused.
      if (prev == Prev::Operand && !inNumber) return false;
      prev = Prev::Operand;
      inNumber = true;
      continue;
    }
    inNumber = false;
    if (IsVariableLetter(c)) {
      if (prev == Prev::Operand) return false;
      prev = Prev::Operand;
    } else if (c == 'd') {
      // The state stays Operand after a d, since EvaluateOptRow turns it into "*t". So "35d*2"
      // passes, but "35d2" is refused at the 2.
      if (prev != Prev::Operand) return false;
    } else if (c == '(') {
      if (prev == Prev::Operand) return false;
      prev = Prev::Open;
    } else if (c == ')') {
      // A closed bracket counts as a finished operand, so ")(" and ")A" are refused like "AA".
      // Whether brackets balance is not tested here.
      prev = Prev::Operand;
    } else {
      // Neighbouring operators are not judged here; CheckOptFormula hands the text to Formula1 for
      // its syntax check afterwards.
      prev = Prev::Operator;
    }
  }
  return true;
}

}  // namespace

void ShowNotInteger(const std::string& text) {
  Dialogs().Error("'" + text + "' は有効な整数ではありません。", false);
}
void ShowNotNumber(const std::string& text) {
  Dialogs().Error("'" + text + "' は有効な浮動小数点数ではありません。", false);
}

// --- Evaluation ---------------------------------------------------------------

int OptSheet::BarDiameterOfName(const std::string& name, bool emptyDigitsAs100) {
  // Keeps only digits and points, then cuts at the first point: "D13" gives 13 and "D10.5" gives
  // 10. A blank name gives 0 whatever the flag says.
  std::string trimmed = Trim(name);
  if (trimmed.empty()) return 0;
  std::string kept;
  for (char c : trimmed) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 65 && u <= 122) continue;
    if ((c >= '0' && c <= '9') || c == '.') kept += c;
  }
  // A decimal diameter counts by its whole millimetres.
  if (auto dot = kept.find('.'); dot != std::string::npos) kept.resize(dot);
  // The flag matters only for a name that has text but no whole digits, such as "D".
  if (kept.empty()) return emptyDigitsAs100 ? 100 : 0;
  int n = 0;
  return ParseIntText(kept, n) ? n : 0;
}

// A name without digits gives 0 here, which makes t, and with it every d term of the row, zero.
int OptSheet::RowBarDiameter(int row) const {
  return BarDiameterOfName(InputDefaults().RebarName(CurrentEntry.BarKind(row)), false);
}

// A name without digits gives 100 here, so when EvaluateOptRow compares a row with such a gas weld
// kind, bars under 100 still get their joint term.
int OptSheet::KindBarDiameter(int kind) const { return BarDiameterOfName(InputDefaults().RebarName(kind), true); }

// Works on CurrentGrid, CurrentEntry and the A, B, C values already loaded into Formula1, so the
// entry's numerals must be committed first. For a rebar row the lap terms are appended as text:
// "2.5" with a D16 bar, anchor length 35 and anchor count 2 starts as "2.5+35d*2", becomes
// "2.5+35*t*2" and gives 2.5 + 35 * 0.016 * 2 = 3.62 before the other terms and the multiplier.
std::string OptSheet::EvaluateOptRow(std::string formula, const std::string& multiplier, int row) {
  if (CurrentGrid == kGridRebar) {
    const int d = RowBarDiameter(row);
    // t is the diameter in metres, so a 16 mm bar sets 0.016 and "35d" means 35 diameters.
    Formula1.SetVariable("t", static_cast<double>(static_cast<float>(d) / 1000.0f));
    formula += "+" + std::to_string(CurrentEntry.AnchorLength()) + "d*" + std::to_string(CurrentEntry.AnchorCount(row));
    formula += "+" + std::to_string(CurrentEntry.ExtraLength()) + "d*" + std::to_string(CurrentEntry.ExtraCount(row));
    // Only bars thinner than the gas weld kind get the joint length. With a D19 gas weld kind, D16
    // has the term added and D19 does not.
    if (d < KindBarDiameter(CurrentEntry.GasWeldKind())) {
      formula += "+" + std::to_string(CurrentEntry.JointLength()) + "d*" + std::to_string(CurrentEntry.JointCount(row));
    }
  } else {
    // Bar diameters mean nothing outside the rebar rows.
    Formula1.SetVariable("t", 0.0);
  }
  // The replacement contains no d, so searching again from the same position moves on to the next
  // one. The multiplier is not rewritten, as CheckOptFormula refuses a d there.
  for (std::size_t at = formula.find('d'); at != std::string::npos; at = formula.find('d', at)) {
    formula.replace(at, 1, "*t");
  }
  // A text that does not parse or divides by zero counts 0.
  auto valueOf = [this](const std::string& text) {
    Formula1.SetText(text);
    return Formula1.EvaluationFailed() || Formula1.HasError() ? 0.0 : Formula1.Value();
  };
  const double v1 = valueOf(formula);
  const double v2 = valueOf(multiplier);
  // This only warns; the product is still computed and returned.
  if (v1 * v2 > 9999999.0) Dialogs().Message(kResultTooLargeMessage);
  // Both factors are narrowed to float before they are multiplied, so the product carries about
  // seven significant digits, fewer than the double used for the limit test.
  const float product = static_cast<float>(v1) * static_cast<float>(v2);
  return FormatFixed3(product);
}

// An empty return means refused, after a message has been shown. An empty formula is acceptable
// and therefore returns the non-empty "DEL" to stay distinct from a refusal. The tested text
// remains set in Formula1 afterwards.
std::string OptSheet::CheckOptFormula(const std::string& formula, bool multiplier) {
  if (formula.empty()) return "DEL";
  const bool dAllowed = CurrentGrid == kGridRebar && !multiplier;
  for (char c : formula) {
    const bool known = IsNumberChar(c) || IsVariableLetter(c) || c == '(' || c == ')' || c == '*' || c == '+' ||
                       c == '-' || c == '/' || (c == 'd' && dAllowed);
    if (!known) {
      Dialogs().Message(kBadCharacterMessage);
      return {};
    }
  }
  if (!OperandsApart(formula)) {
    Dialogs().Message(kBadFormulaMessage);
    return {};
  }
  Formula1.SetText(formula);
  if (Formula1.HasError()) {
    Dialogs().Message(kBadFormulaMessage);
    return {};
  }
  // The test runs with the variables' present values, so "1/A" is refused while A is 0 and
  // accepted once A holds another number.
  if (Formula1.EvaluationFailed()) {
    Dialogs().Message(kZeroDivisionRefusal);
    return {};
  }
  return formula;
}

// --- Row setters -----------------------------------------------------------------

std::optional<std::int32_t> OptSheet::ReadInt(const std::string& text) {
  int n = 0;
  if (!ParseIntText(text, n)) {
    ShowNotInteger(text);
    return std::nullopt;
  }
  return n;
}

// An empty cell counts as "0". On text that is no integer the entry keeps its old count and
// nullopt is returned. The anchor count is shown as typed, the other two are rewritten from the
// parsed number.
std::optional<std::string> OptSheet::SetCount(int which, const std::string& text, int row) {
  const std::string typed = text.empty() ? "0" : text;
  auto n = ReadInt(typed);
  if (!n) return std::nullopt;
  if (which == 0) {
    CurrentEntry.SetAnchorCount(row, *n);
    return typed;
  }
  if (which == 1) CurrentEntry.SetJointCount(row, *n);
  else CurrentEntry.SetExtraCount(row, *n);
  return std::to_string(*n);
}

std::optional<std::string> OptSheet::SetAnchorCount(const std::string& text, int row) { return SetCount(0, text, row); }
std::optional<std::string> OptSheet::SetJointCount(const std::string& text, int row) { return SetCount(1, text, row); }
std::optional<std::string> OptSheet::SetExtraCount(const std::string& text, int row) { return SetCount(2, text, row); }

// Zero marks "not found", which works because the names are numbered from 1. If two kinds share a
// name, the higher number wins. An unknown name returns "D" and leaves the stored kind as it was.
// The row is ignored when toGasWeld is set.
std::string OptSheet::LookupRebarName(const std::string& name, int row, bool toGasWeld) {
  int found = 0;
  for (int i = kFirstBarName; i <= kLastBarName; ++i) {
    if (InputDefaults().RebarName(i) == name) found = i;
  }
  if (found == 0) return "D";
  if (toGasWeld) CurrentEntry.SetGasWeldKind(found);
  else CurrentEntry.SetBarKind(row, found);
  return RebarText(found, 0);
}

std::string OptSheet::SetRowKind(int grid, const std::string& text, int row) {
  std::string kind = text;
  // Only the first character decides: "3" stores 3, while an empty text, "0" or "7" falls back to
  // "1".
  if (kind.empty() || kind[0] < '1' || kind[0] > '5') kind = "1";
  CurrentEntry.SetRowKind(grid, row, kind[0] - '0');
  return kind;
}

// --- Header -------------------------------------------------------------------

int OptSheet::FloorOfPosition(int position) { return Program().FloorCount - position; }
// Positions count down from the top floor: with 10 floors, floor 10 is position 0 and floor 1 is
// position 9. The same subtraction converts both ways.
int OptSheet::PositionOfFloor(int floor) { return Program().FloorCount - floor; }

OptHeaderTexts OptSheet::ShowOptHeader() {
  OptHeaderTexts t;
  t.number = PadLeft(std::to_string(EntryIndex + 1), 4);
  // Must come before the fields are read, so that a new entry shows its defaults; e refers to
  // CurrentEntry itself, not to a copy.
  if (IsNewEntry()) SetNewOptDefaults();
  const TOptEntry& e = CurrentEntry;
  t.name = e.Name();
  t.memberCount = std::to_string(e.MemberCount());
  t.fromPosition = PositionOfFloor(e.FromFloor());
  t.toPosition = PositionOfFloor(e.ToFloor());
  for (int n = 0; n < 3; ++n) {
    // Committing, rather than just formatting, loads this entry's A, B and C into Formula1.
    // Without it the rows would be evaluated with the numerals of the entry shown before.
    t.numerals[static_cast<std::size_t>(n)] = *CommitNumeral(n, FormatFixed3(e.Numeral(n)));
  }
  t.anchor = std::to_string(e.AnchorLength());
  t.joint = std::to_string(e.JointLength());
  t.extra = std::to_string(e.ExtraLength());
  t.gasWeld = RebarText(e.GasWeldKind(), 0);
  t.memo = e.Memo();
  return t;
}

std::string OptSheet::CommitOptName(const std::string& text) {
  const std::string shown = text.empty() ? "***" : text;
  CurrentEntry.SetName(shown);
  IncOptCount();
  return shown;
}

std::optional<std::string> OptSheet::CommitMemberCount(const std::string& text) {
  auto n = ReadInt(text);
  if (!n) return std::nullopt;
  CurrentEntry.SetMemberCount(*n);
  return PadLeft(text, 3);
}

// n must be 0 to 2, as it indexes the name tables. The entry stores a float while Formula1
// receives the parsed value as a double. Text that does not parse changes neither.
std::optional<std::string> OptSheet::CommitNumeral(int n, const std::string& text) {
  long double v = 0;
  if (!ParseFloatText(text, v)) {
    ShowNotNumber(text);
    return std::nullopt;
  }
  const auto value = static_cast<float>(v);
  CurrentEntry.SetNumeral(n, value);
  static const char* kUpper[3] = {"A", "B", "C"};
  static const char* kLower[3] = {"a", "b", "c"};
  Formula1.SetVariable(kUpper[n], static_cast<double>(v));
  Formula1.SetVariable(kLower[n], static_cast<double>(v));
  return FormatFixed3(value);
}

// which is 0 for anchor, 1 for joint and any other value for extra. The returned text is the typed
// one padded, not the number reformatted.
std::optional<std::string> OptSheet::CommitBarLength(int which, const std::string& text) {
  auto n = ReadInt(text);
  if (!n) return std::nullopt;
  if (which == 0) CurrentEntry.SetAnchorLength(*n);
  else if (which == 1) CurrentEntry.SetJointLength(*n);
  else CurrentEntry.SetExtraLength(*n);
  return PadLeft(text, 3);
}

std::string OptSheet::CommitGasWeld(const std::string& text) { return LookupRebarName(text, 0, true); }

void OptSheet::CommitMemo(const std::string& text) { CurrentEntry.SetMemo(text); }

int OptSheet::CommitFromFloor(int position) {
  // A negative position means that no floor is chosen; the default is then floor 1 for kinds up to
  // 5 and floor 2 for higher ones.
  if (position < 0) CurrentEntry.SetFromFloor(Kind <= 5 ? 1 : 2);
  else CurrentEntry.SetFromFloor(FloorOfPosition(position));
  return PositionOfFloor(CurrentEntry.FromFloor());
}

int OptSheet::CommitToFloor(int toPosition, int fromPosition) {
  // An empty second box follows the first. When both are empty the entry's from floor is used, so
  // CommitFromFloor has to run before this for its default to carry over.
  const int position = toPosition >= 0 ? toPosition : fromPosition;
  // Both boxes empty: the floor of the kind's default, as the first box takes it.
  CurrentEntry.SetToFloor(position >= 0 ? FloorOfPosition(position) : CurrentEntry.FromFloor());
  return PositionOfFloor(CurrentEntry.ToFloor());
}

// --- Grid cells -----------------------------------------------------------------

OptColumn OptSheet::ColumnOf(int grid, int col) {
  // Column 0 and columns out of range map to None, which StoreCell echoes without storing.
  if (grid == kGridConcrete || grid == kGridFormwork) {
    static constexpr OptColumn kCols[6] = {OptColumn::None,       OptColumn::Kind,   OptColumn::Formula,
                                           OptColumn::Multiplier, OptColumn::Result, OptColumn::Memo};
    return col >= 0 && col < 6 ? kCols[col] : OptColumn::None;
  }
  if (grid == kGridRebar) {
    static constexpr OptColumn kCols[9] = {OptColumn::None,       OptColumn::BarName,    OptColumn::Formula,
                                           OptColumn::AnchorCount, OptColumn::JointCount, OptColumn::ExtraCount,
                                           OptColumn::Multiplier,  OptColumn::Result,     OptColumn::Memo};
    return col >= 0 && col < 9 ? kCols[col] : OptColumn::None;
  }
  static constexpr OptColumn kCols[4] = {OptColumn::None, OptColumn::Formula, OptColumn::Multiplier,
                                         OptColumn::Result};
  return col >= 0 && col < 4 ? kCols[col] : OptColumn::None;
}

// This and the four functions below restate the layouts of ColumnOf and must change with them: the
// rebar Result stands at index 7 there and here. They rely on concrete and formwork being numbered
// below kGridRebar. A memo column of 0 means the grid has none.
int OptSheet::ColumnCount(int grid) { return grid < kGridRebar ? 6 : grid == kGridRebar ? 9 : 4; }
int OptSheet::ResultColumn(int grid) { return grid < kGridRebar ? 4 : grid == kGridRebar ? 7 : 3; }
int OptSheet::MemoColumn(int grid) { return grid < kGridRebar ? 5 : grid == kGridRebar ? 8 : 0; }
int OptSheet::FormulaColumn(int grid) { return grid <= kGridRebar ? 2 : 1; }
int OptSheet::MultiplierColumn(int grid) { return grid < kGridRebar ? 3 : grid == kGridRebar ? 6 : 2; }

// Returns the text to show, or nullopt when the input was refused and nothing was stored. recalc
// may be null; it is cleared first, so a refused formula leaves it false.
std::optional<std::string> OptSheet::StoreCell(int grid, int col, int row, const std::string& text, bool* recalc) {
  if (recalc) *recalc = false;
  const int saved = CurrentGrid;
  // CheckOptFormula reads CurrentGrid to decide whether d is allowed, so the target grid is set
  // for the duration of the call. Each case must leave by break, not return, to reach the restore
  // at the end.
  CurrentGrid = grid;
  std::optional<std::string> shown;
  switch (ColumnOf(grid, col)) {
    case OptColumn::Kind:
      shown = SetRowKind(grid, text, row);
      break;
    case OptColumn::BarName:
      shown = LookupRebarName(text, row, false);
      break;
    case OptColumn::Formula:
    case OptColumn::Multiplier: {
      const bool isMultiplier = ColumnOf(grid, col) == OptColumn::Multiplier;
      // Only emptiness is tested. An empty text comes back as "DEL", passes, and is stored as the
      // empty text itself.
      if (CheckOptFormula(text, isMultiplier).empty()) break;
      if (isMultiplier) CurrentEntry.SetMultiplier(grid, row, text);
      else CurrentEntry.SetFormula(grid, row, text);
      shown = text;
      if (recalc) *recalc = true;
      break;
    }
    case OptColumn::AnchorCount:
      shown = SetAnchorCount(text, row);
      break;
    case OptColumn::JointCount:
      shown = SetJointCount(text, row);
      break;
    case OptColumn::ExtraCount:
      shown = SetExtraCount(text, row);
      break;
    case OptColumn::Memo:
      CurrentEntry.SetRowMemo(grid, row, text);
      shown = text;
      break;
    case OptColumn::Result:
    case OptColumn::None:
      shown = text;
      break;
  }
  CurrentGrid = saved;
  return shown;
}

std::vector<std::string> OptSheet::ClearGridRow(int grid, int row) {
  CurrentEntry.ClearRow(grid, row);
  // The texts begin at column 1, so index i belongs to column i + 1; for rebar, indices 2 to 4 are
  // the three count columns 3 to 5.
  std::vector<std::string> texts(static_cast<std::size_t>(ColumnCount(grid) - 1));
  if (grid < kGridRebar) {
    texts[0] = "1";
  } else if (grid == kGridRebar) {
    texts[0] = "D";
    texts[2] = texts[3] = texts[4] = "0";
  }
  return texts;
}

int OptSheet::NextGrid(int grid) {
  // The visiting order is not numeric: 4 leads to 7 and 5 leads to 9. The last grid, 11, and
  // unknown numbers give 0, which MoveGridCell turns into a move to the next button.
  static constexpr int kOrder[] = {1, 2, 3, 4, 7, 6, 5, 9, 8, 10, 11};
  for (std::size_t i = 0; i + 1 < std::size(kOrder); ++i) {
    if (kOrder[i] == grid) return kOrder[i + 1];
  }
  return 0;
}

// Direction 1 steps forward through rows and grids, 2 and 3 go up and down and stop at the edge, 4
// and 5 go left and right and wrap within the row.
OptCellMove OptSheet::MoveGridCell(int grid, int col, int row, int direction, bool memoShown) {
  const bool skips = memoShown && grid <= kGridRebar;
  // The last column visited is the memo when it is shown, otherwise the multiplier. With the memo
  // in play the result column lies in between and has to be jumped.
  const int last = grid < kGridRebar ? (skips ? 5 : 3) : grid == kGridRebar ? (skips ? 8 : 6) : 2;
  const int lastRow = TOptEntry::RowCount(grid);
  const int result = ResultColumn(grid);
  OptCellMove m{grid, col, row, false, false};
  switch (direction) {
    case 1:
      if (col == last && row == lastRow) {
        const int next = NextGrid(grid);
        if (next == 0) {
          m.toNextButton = true;
        } else {
          m = {next, 1, 1, false, true};
        }
        return m;
      } else {
        int c = col + 1;
        if (skips && c == result) ++c;
        // Gives 1 when the step runs past the last column, else 0. With last = 3, column 3 gives c
        // = 4, advance 1 and column 1 of the next row. With last = 5, column 3 skips the result to
        // c = 5, advance 0, and stays in the row.
        const int advance = (c - 1) / last;
        // A move past the last row stays on the cell.
        if (row + advance > lastRow) return m;
        m.row = row + advance;
        m.col = c - advance * last;
      }
      break;
    case 2:
      if (row > 1) m.row = row - 1;
      break;
    case 3:
      if (row < lastRow) m.row = row + 1;
      break;
    case 4:
      if (col > 1) {
        m.col = col - 1;
        if (skips && m.col == result) --m.col;
      } else {
        m.col = last;
      }
      break;
    case 5:
      if (col != last) {
        m.col = col + 1;
        if (skips && m.col == result) ++m.col;
      } else {
        m.col = 1;
      }
      break;
    default:
      break;
  }
  m.rowChanged = m.row != row;
  return m;
}

}  // namespace mirn
