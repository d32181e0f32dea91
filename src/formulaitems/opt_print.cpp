/*
 * Prints the sheet by loading each entry in turn into the sheet's own current entry, drawing its
 * header line and then evaluating and drawing its blocks row by row. Since that overwrites the
 * entry in edit, a guard object copies the editing state first and puts it back at the end. A page
 * is opened by the first drawing that needs one and closed once its lines are used up.
 */
#include "formulaitems/opt_print.h"

#include <array>

#include "core/number_format.h"
#include "core/program_state.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "specs/input_defaults.h"

namespace mirn {

namespace {

constexpr int kLinesPerPage = 31;

// What printing changes of the sheet, put back when it ends.
class KeptEditingState {
 public:
  // Copies the state by value, so it has to be built before the first LoadOptEntry; the destructor
  // restores it on a normal end and on an exception alike.
  explicit KeptEditingState(OptSheet& s)
      : s_(s), entry_(s.CurrentEntry), index_(s.EntryIndex), stair_(s.CurrentStair), parapet_(s.CurrentParapet),
        balcony_(s.CurrentBalcony), stairIndex_(s.StairIndex), parapetIndex_(s.ParapetIndex),
        balconyIndex_(s.BalconyIndex), grid_(s.CurrentGrid) {
    for (std::size_t i = 0; i < kNames.size(); ++i) values_[i] = s.Formula1.Variables().GetSymbol(kNames[i]);
  }
  ~KeptEditingState() {
    s_.CurrentEntry = entry_;
    s_.EntryIndex = index_;
    s_.CurrentStair = stair_;
    s_.CurrentParapet = parapet_;
    s_.CurrentBalcony = balcony_;
    s_.StairIndex = stairIndex_;
    s_.ParapetIndex = parapetIndex_;
    s_.BalconyIndex = balconyIndex_;
    s_.CurrentGrid = grid_;
    for (std::size_t i = 0; i < kNames.size(); ++i) s_.Formula1.SetVariable(kNames[i], values_[i]);
  }
  KeptEditingState(const KeptEditingState&) = delete;
  KeptEditingState& operator=(const KeptEditingState&) = delete;

 private:
  static constexpr std::array<const char*, 7> kNames = {"A", "a", "B", "b", "C", "c", "t"};
  OptSheet& s_;
  TOptEntry entry_;
  int index_;
  TStepKindRec stair_;
  TParaKindRec parapet_;
  TBalconyKindRec balcony_;
  int stairIndex_, parapetIndex_, balconyIndex_;
  int grid_;
  std::array<double, 7> values_{};
};

struct Block {
  int grid;
  const char* label;
};
// Print order: concrete, formwork, rebar, then 根伐, 残土, 盛土, 埋戻, 捨コン,
// 地業, ラップルコン, スキ取.
constexpr std::array<Block, 11> kBlocks = {{{kGridConcrete, "コンクリート"},
                                            {kGridFormwork, "型枠"},
                                            {kGridRebar, "鉄筋"},
                                            {kGridExcavation, "根伐"},
                                            {kGridSurplus, "残土"},
                                            {kGridEmbankment, "盛土"},
                                            {kGridBackfill, "埋戻"},
                                            {kGridBlinding, "捨コン"},
                                            {kGridGravel, "地業"},
                                            {kGridRubble, "ラップルコン"},
                                            {kGridStripping, "鋤取"}}};

// Lays the entries out on pages. lines_ counts lines over the whole printout and is not reset per
// page; half_ tells which half of the current line the next row takes.
class SheetPrinter {
 public:
  SheetPrinter(OptSheet& sheet, int kind, const TSpecTypeRec& specTypes)
      : s_(sheet), kind_(kind), spec_(specTypes), p_(ThePrinter()) {
    p_.SetOrientation(Orientation::Landscape);
    W = p_.PageWidth();
    H = p_.PageHeight();
    left = 200;
    top = H * 25 / 200;
    colA = (W - 200) / 17;
    colB = (W - 200) / 13;
    // The 32nd strip is left for the text under the frame. With H = 4800, top is 600, lineH 4200 /
    // 32 = 131 and bottom 4669; 31 lines end at 600 + 31 * 131 = 4661, inside the frame.
    lineH = (H - top) / 32;
    bottom = H - lineH;
    p_.SetTitle(OptPageTitle(kind));
  }
  // open_ is still set here only when an exception left Run in the middle of a page; that page's
  // job is then aborted.
  ~SheetPrinter() {
    if (open_) p_.Abort();
  }

  void Run() {
    for (std::size_t i = 0; i < s_.Entries.size() && !cancelled_; ++i) {
      s_.EntryIndex = static_cast<int>(i);
      s_.LoadOptEntry();
      EntryHeader(static_cast<int>(i));
      Advance();
      for (const Block& b : kBlocks) PrintBlock(b);
    }
    if (open_) {
      open_ = false;
      p_.EndDoc();
    }
  }

 private:
  // The page of the current line, begun on first use.
  Canvas& Page() {
    if (!open_) {
      if (!p_.BeginDoc()) {
        // The caller still gets a canvas, so it must test cancelled_ before drawing. The flag also
        // ends the loops, so BeginDoc is not tried again.
        cancelled_ = true;
        return p_.GetCanvas();
      }
      open_ = true;
      Canvas& c = p_.GetCanvas();
      c.SetFontSize(8);
      c.SetPenWidth(3);
      PrintOptPageFrame(c, left, top, W, bottom, kind_);
    }
    return p_.GetCanvas();
  }
  // lines_ = 40 gives 40 % 31 = 9, nine line heights below the top of the second page.
  int LineTop() const { return top + (lines_ % kLinesPerPage) * lineH; }
  // Ends the line and, after the 31st, the page. The next page is not begun here, so a printout
  // that ends on a full page gets no empty one after it.
  void Advance() {
    ++lines_;
    half_ = 0;
    if (lines_ % kLinesPerPage == 0 && open_) {
      open_ = false;
      p_.EndDoc();
    }
  }
  void Rule(Canvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
  }

  // Draws the entry's line and sets its A, B and C as variables in both cases, so it must run
  // before the entry's rows are evaluated.
  void EntryHeader(int i) {
    Canvas& c = Page();
    if (cancelled_) return;
    const TOptEntry& e = s_.CurrentEntry;
    const int y = LineTop();
    Rule(c, left, y + top / 75, W - 1, y + top / 75);
    Rule(c, left, y + lineH - top / 75, W - 1, y + lineH - top / 75);
    Rule(c, left, y + lineH, W - 1, y + lineH);
    const ProgramState& st = Program();
    auto floorName = [&](int f) {
      return f >= 1 && f <= kMaxFloors ? st.FloorNames[static_cast<std::size_t>(f)] : std::string();
    };
    // The first floor and its separator get 14 bytes, the whole range 24: "1F ～ " takes 6, which
    // leaves 18 for the second name.
    const std::string floors =
        CutToCp932Length(CutToCp932Length(floorName(e.FromFloor()) + " ～ ", 14) + floorName(e.ToFloor()), 24);
    // The blank fifth text keeps column 4 free for a long floor range. The memo, at column 12 of
    // 17, has five columns to run on.
    const std::array<std::string, 13> texts = {
        "No  " + std::to_string(i + 1),
        CutToCp932Length(" " + e.Name(), 7),
        "×" + std::to_string(e.MemberCount()),
        floors,
        "",
        "A= " + FormatFixed3(e.Numeral(0)),
        "B= " + FormatFixed3(e.Numeral(1)),
        "C= " + FormatFixed3(e.Numeral(2)),
        "定着 " + std::to_string(e.AnchorLength()) + "d",
        "継手 " + std::to_string(e.JointLength()) + "d",
        "余長 " + std::to_string(e.ExtraLength()) + "d",
        "圧接 " + RebarText(e.GasWeldKind(), 0) + "～",
        e.Memo()};
    for (std::size_t col = 0; col < texts.size(); ++col) {
      if (texts[col].empty()) continue;
      c.TextOut(left + 10 + static_cast<int>(col) * colA, y + top / 20, texts[col]);
    }
    static const char* kUpper[3] = {"A", "B", "C"};
    static const char* kLower[3] = {"a", "b", "c"};
    for (int n = 0; n < 3; ++n) {
      s_.Formula1.SetVariable(kUpper[n], static_cast<double>(e.Numeral(n)));
      s_.Formula1.SetVariable(kLower[n], static_cast<double>(e.Numeral(n)));
    }
  }

  // For concrete and formwork rows only. Row kinds count from 1 but the names are looked up from
  // 0; a kind without a name shows its cell text in brackets.
  std::string KindText(int grid, int row) {
    const std::string k = s_.OptCellText(grid, 1, row);
    const int n = s_.CurrentEntry.RowKind(grid, row);
    const std::string name = grid == kGridConcrete ? spec_.ConcreteTypeName(n - 1) : InputDefaults().FormworkName(n - 1);
    return name.empty() ? "( " + k + " )" : name;
  }

  // half_ is 0 on entry, since the header and each earlier block finish their last line. The label
  // goes with the first row printed and is not repeated on a following page.
  void PrintBlock(const Block& b) {
    const int grid = b.grid;
    bool first = true;
    for (int r = 0; r < TOptEntry::RowCount(grid) && !cancelled_; ++r) {
      // EvaluateOptRow is passed the row but no grid, so the current grid is set first.
      s_.CurrentGrid = grid;
      const std::string formula = s_.OptCellText(grid, OptSheet::FormulaColumn(grid), r);
      const std::string multiplier = s_.OptCellText(grid, OptSheet::MultiplierColumn(grid), r);
      if (formula.empty() || multiplier.empty()) continue;
      const std::string result = s_.EvaluateOptRow(formula, multiplier, r);
      if (result.empty()) continue;
      Canvas& c = Page();
      if (cancelled_) return;
      const int y = LineTop();
      const int h = half_;
      if (first) {
        c.TextOut(left + 10, y, b.label);
        first = false;
      }
      if (h == 0) {
        Rule(c, left, y + lineH, W - 1, y + lineH);
        Rule(c, left + colB, y, left + colB, y + lineH);
        Rule(c, left + 7 * colB, y, left + 7 * colB, y + lineH);
        if (grid > kGridRebar) Rule(c, left + 13 * colB, y, left + 13 * colB, y + lineH);
      }
      const int ty = y + top / 20;
      // The line has 13 columns of colB: one for the label, then six for each half. Column 5 of
      // the right half is 5 + 6 = 11.
      auto at = [&](int col, int extra, const std::string& text) {
        c.TextOut(left + 10 + (col + 6 * h) * colB + extra, ty, text);
      };
      const TOptEntry& e = s_.CurrentEntry;
      if (grid <= kGridFormwork) {
        at(1, 0, KindText(grid, r));
        at(2, 0, formula);
      } else if (grid == kGridRebar) {
        at(1, 0, RebarText(e.BarKind(r), 0));
        at(1, colB / 3, formula);
        at(3, colB / 3,
           "定" + std::to_string(e.AnchorCount(r)) + "継" + std::to_string(e.JointCount(r)) + "余" +
               std::to_string(e.ExtraCount(r)));
      } else {
        at(2, 0, formula);
      }
      at(4, 0, " × " + multiplier);
      at(5, 0, " ＝ " + result);
      if (grid <= kGridRebar) at(6, 0, e.RowMemo(grid, r));
      if (h == 0) {
        half_ = 1;
      } else {
        Advance();
      }
    }
    if (half_ == 1) Advance();
  }

  OptSheet& s_;
  int kind_;
  const TSpecTypeRec& spec_;
  Printer& p_;
  int W = 0, H = 0, left = 0, top = 0, colA = 0, colB = 0, lineH = 0, bottom = 0;
  int lines_ = 0;
  int half_ = 0;
  bool open_ = false;
  bool cancelled_ = false;
};

}  // namespace

std::string OptPageTitle(int kind) {
  static const char* kNames[9] = {"", "基礎", "基礎柱", "柱", "梁", "耐圧版", "スラブ", "壁", "階段"};
  std::string name;
  if (kind >= 1 && kind <= 8) name = kNames[kind];
  else if (kind >= 9 && kind <= 11) name = Program().MiscNames[kind - 8];
  // The suffix is 8 bytes in CP932, so a name of up to 10 bytes keeps it whole.
  return CutToCp932Length(name + "<計算式>", 18);
}

void PrintOptPageFrame(Canvas& c, int left, int top, int right, int bottom, int kind) {
  c.MoveTo(left, top);
  c.LineTo(right - 1, top);
  c.LineTo(right - 1, bottom - 1);
  c.LineTo(left, bottom - 1);
  c.LineTo(left, top);
  const std::string title = OptPageTitle(kind);
  c.TextOut(left + 10, top - 100, title);
  c.TextOut(left + 10, bottom + 8, Program().ProjectHeader.ProjectTitle());
  c.TextOut((right / 5) * 4, bottom + 8, title);
}

void PrintOptSheets(OptSheet& sheet, int kind, const TSpecTypeRec& specTypes) {
  sheet.Kind = kind;
  if (sheet.Entries.empty()) return;
  // Declared before the printer and so destroyed after it: an unfinished page is aborted first,
  // then the sheet is restored.
  KeptEditingState kept(sheet);
  SheetPrinter printer(sheet, kind, specTypes);
  printer.Run();
}

}  // namespace mirn
