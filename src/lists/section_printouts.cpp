/*
 * Prints section lists as ruled landscape tables, one print job per page: basic data, bars and
 * added quantities. The three public print functions pick a routine by kind; it measures the page,
 * describes the frame in a Table and draws one section per step. Sections pass through the edit
 * copies in ListMenuState, so RecordIndex, and CurrentFloor for columns and girders, must be set
 * before LoadEditRecord, and that call must precede any cell text. A row number running on across
 * pages decides where jobs begin and end. Added quantities have their own loop, since a section
 * yields between none and ten rows there.
 */
#include "lists/section_printouts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "core/number_format.h"
#include "core/program_state.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "specs/input_defaults.h"

namespace mirn {

namespace {

// ---- Page frame -------------------------------------------------------------

constexpr int kRowsPerPage = 31;  // title rows and records
// Bounds the printing loops: sections after the first 1001 of a list are not printed.
constexpr int kMaxPasses = 1001;

// All measures are printer units: N columns of width ColW from X0, rows of height RowH from Y0,
// the frame closing at Bottom. CellX and TitleX differ only in the margin they leave after the
// column's left edge.
struct Page {
  int W = 0, H = 0, PU = 0, X0 = 0, Y0 = 0, N = 1, ColW = 0, RowH = 0, Bottom = 0;

  int CellX(int c) const { return X0 + PU / 120 + c * ColW; }
  int TitleX(int c) const { return X0 + PU / 60 + c * ColW; }
  int TitleY() const { return Y0 + Y0 / 30; }
  // r runs on over all pages and the remainder picks the row on the current one: r = 31 is the
  // title row of page 2, and r = 33 falls on row 2 of that page.
  int RowY(int r) const { return Y0 + Y0 / 60 + (r % kRowsPerPage) * RowH; }
  int RuleX(int c) const { return X0 + c * ColW; }
};

// StartPage calls rules and titles again for each page, because every page is a fresh job. Either
// may be left unset. titleTop also supplies the job's name.
struct Table {
  Page page;
  std::string titleTop, titleFoot;
  int titleRows = 1;
  std::function<void(Canvas&, const Page&)> rules;   // column rules
  std::function<void(Canvas&, const Page&)> titles;  // column titles
};

void Line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

Page SetUpPage(int n, int x0) {
  // The orientation is set before the width and height are read, so the measures belong to the
  // landscape page.
  Printer& printer = ThePrinter();
  printer.SetOrientation(Orientation::Landscape);
  Page p;
  p.W = printer.PageWidth();
  p.H = printer.PageHeight();
  p.PU = p.W * 89 / 1000;
  Program().PrintUnit = p.PU;
  p.X0 = x0;
  // Integer arithmetic throughout. H = 4800 gives Y0 = 600, RowH = 4200 / 32 = 131 and Bottom =
  // 4669: the 31 rows take 4061 units, and one row height stays free below the frame for the
  // project title and foot title.
  p.Y0 = p.H * 25 / 200;
  p.N = n;
  p.ColW = (p.W - p.X0) / n;
  p.RowH = (p.H - p.Y0) / 32;
  p.Bottom = p.H - p.RowH;
  Canvas& c = printer.GetCanvas();
  c.SetFontSize(8);
  c.SetPenWidth(3);
  return p;
}

// Every column rule from the top to the bottom of the table.
std::function<void(Canvas&, const Page&)> AllRules(std::vector<int> columns = {}) {
  // The list is copied into the returned function, which outlives this call. Without a list the N
  // - 1 inner boundaries are ruled; StartPage's frame supplies the outer two.
  return [columns](Canvas& c, const Page& p) {
    if (columns.empty()) {
      for (int k = 1; k < p.N; ++k) Line(c, p.RuleX(k), p.Y0, p.RuleX(k), p.Bottom - 1);
    } else {
      for (int k : columns) Line(c, p.RuleX(k), p.Y0, p.RuleX(k), p.Bottom - 1);
    }
  };
}

// Titles of the columns at their default place; empty ones are skipped. A
// title longer than the room left before the frame's right line ends its
// own cell's margin short of that line.
std::function<void(Canvas&, const Page&)> Titles(std::vector<std::string> titles) {
  return [titles](Canvas& c, const Page& p) {
    for (std::size_t k = 0; k < titles.size(); ++k) {
      if (titles[k].empty()) continue;
      // With W = 6800, PU is 605 and the margin PU / 60 is 10, so a title 300 wide starts at 6489
      // at the latest. Widths are measured in the font set on the canvas at that moment.
      const int x = std::min(p.TitleX(static_cast<int>(k)), p.W - 1 - p.PU / 60 - c.TextWidth(titles[k]));
      c.TextOut(x, p.TitleY(), titles[k]);
    }
  };
}

// The title of page `page`'s job: the table's title without its brackets
// and blanks, its words joined by "_" ("梁 <1F>   < 基本データ >　" gives
// "梁_1F_基本データ"), the page number added from the second page on.
std::string JobTitle(const std::string& title, int page) {
  std::string out, word;
  // Ends the current word, with "_" in front unless it is the first. Empty words are ignored, so
  // runs of blanks and brackets leave a single "_".
  auto endWord = [&] {
    if (word.empty()) return;
    out += (out.empty() ? "" : "_") + word;
    word.clear();
  };
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (title[i] == ' ' || title[i] == '<' || title[i] == '>') {
      endWord();
    } else if (title.compare(i, 3, "　") == 0) {
      endWord();
      // The full-width blank is three bytes long: two are skipped here and the loop's own step
      // takes the third. Byte by byte, the rest of a multi-byte character is simply copied.
      i += 2;
    } else {
      word += title[i];
    }
  }
  endWord();
  return page > 1 ? out + "_" + std::to_string(page) : out;
}

// Starts page `page` as a job of its own; false when the job was cancelled
// (the choice of an output file refused), which ends the printout.
bool StartPage(const Table& t, int page) {
  Printer& printer = ThePrinter();
  // Nothing may be drawn before the job is open. After false no job is open, so the callers stop
  // without EndDoc.
  if (!printer.BeginTitledDoc(JobTitle(t.titleTop, page))) return false;
  Canvas& c = printer.GetCanvas();
  const Page& p = t.page;
  c.MoveTo(p.X0, p.Y0);
  c.LineTo(p.W - 1, p.Y0);
  c.LineTo(p.W - 1, p.Bottom - 1);
  c.LineTo(p.X0, p.Bottom - 1);
  c.LineTo(p.X0, p.Y0);
  if (t.rules) t.rules(c, p);
  // 30 lines cut the frame into the 31 rows of kRowsPerPage; the title rows are among them.
  for (int k = 1; k <= 30; ++k) Line(c, p.X0, p.Y0 + k * p.RowH, p.W, p.Y0 + k * p.RowH);
  c.TextOut(p.X0 + p.PU / 60, p.Y0 - p.Y0 / 6, t.titleTop);
  c.TextOut(p.X0 + p.PU / 60, p.Bottom + p.Y0 / 75, Program().ProjectHeader.ProjectTitle());
  c.TextOut((p.W / 5) * 4, p.Bottom + p.Y0 / 75, t.titleFoot);
  if (t.titles) t.titles(c, p);
  return true;
}

// The record loop shared by the basic-data and bar tables: loads section i
// through the store and lets draw print it at row r.
void PrintRecords(ListMenuState& s, const Table& t, int count, int rowsPerRecord, int floor, bool setFloor,
                  const std::function<void(Canvas&, const Page&, int i, int r)>& draw) {
  // The title rows plus a whole number of records must make exactly 31 rows, or r would step over
  // the page end and a record would straddle two pages. The tables keep to this: 1 + 30 x 1, 1 +
  // 10 x 3 for girder bars and 3 + 7 x 4 for slabs. Change rowsPerRecord or titleRows only
  // together with kRowsPerPage.
  int r = 0;
  for (int i = 0, passes = 0; i <= count - 1 && passes < kMaxPasses; ++passes) {
    if (r % kRowsPerPage == 0) {
      if (!StartPage(t, r / kRowsPerPage + 1)) return;
      r += t.titleRows;
    }
    // Index and floor select what LoadEditRecord fetches, so both come first; draw then sees
    // section i in the edit copies. setFloor is true for the kinds listed per floor, columns and
    // girders.
    s.RecordIndex = i;
    if (setFloor) Program().CurrentFloor = floor;
    s.LoadEditRecord();
    draw(ThePrinter().GetCanvas(), t.page, i, r);
    ++i;
    r += rowsPerRecord;
    // A full page is closed at once, and the next one is opened only if another record follows, so
    // no empty page is printed.
    if (r % kRowsPerPage == 0) ThePrinter().EndDoc();
  }
  // A remainder means the last page is still open. When the last record filled its page, r is a
  // multiple of 31 and the job is already closed.
  if (r % kRowsPerPage > 0) ThePrinter().EndDoc();
}

// ---- Cell texts ---------------------------------------------------------------

std::string NumberText(const std::string& text) {
  // Zero prints as three dots, padded to the same width of 8 as the numbers so that the column
  // stays aligned.
  return PadLeft(text == "0.000" ? std::string("...") : text, 8);
}

// The off state is two blanks, not an empty text. The slab table uses its own marks instead.
std::string Mark(std::uint8_t on) { return on ? "○" : "  "; }

// The kind is passed on unshifted, unlike the concrete kinds below, which count from 1.
std::string FormworkText(std::int32_t kind) { return InputDefaults().FormworkName(kind); }

// Concrete kind k (from 1) is name entry k - 1, as the window's combo lists them.
std::string ConcreteText(const ListMenuState& s, std::int32_t kind, const char* none) {
  // Kind 3 reads name entry 2. Below 1 the caller's text for "no kind of its own" is used; above
  // the last entry the cell is left empty rather than reading past the names.
  if (kind < 1) return none;
  return kind <= TSpecTypeRec::kNameEntries ? s.SpecTypes.ConcreteTypeName(kind - 1) : std::string();
}

std::string RecordNumber(int i) { return PadLeft(std::to_string(i + 1), 4); }

// Diameter and count texts of a slot of the edit copy; the count text of a
// slot with nothing entered puts the slot's default mark into the copy.
struct BarTexts {
  std::string dia, count, times;
};
BarTexts Bar(ListMenuState& s, int slot) {
  const TRebarEntryRec e = s.RebarSlot(slot);
  BarTexts t;
  t.dia = RebarText(e.Kind1(), e.Kind2());
  t.count = s.FormatRebarValues(e.Value1(), e.Value2(), e.DiaCount(), e.IsPitch(), slot);
  t.times = ListMenuState::FormatMultiplier(e.Multiplier());
  return t;
}
// A lone "D", "@" or "本" is a mark without a figure, so the cell is printed empty. Any other text
// passes unchanged.
std::string Blank(const std::string& t) { return (t == "D" || t == "@" || t == "本") ? std::string() : t; }

std::string FloorName(int floor) {
  // Both ends are valid indexes: kMaxFloors itself is a floor number. A number outside gives an
  // empty name, and the title then reads "<>".
  return floor >= 0 && floor <= kMaxFloors ? Program().FloorNames[static_cast<std::size_t>(floor)] : std::string();
}

int CountOf(const ListMenuState& s, int kind, int floor) { return s.SectionCountOnFloor(kind, floor); }

// ---- Basic data -----------------------------------------------------------------

void PrintFootingBasic(ListMenuState& s, int count) {
  Table t;
  t.page = SetUpPage(25, 0);
  t.titleTop = t.titleFoot = "基礎 < 基本データ >　";
  t.rules = AllRules();
  t.titles = Titles({"No", "名称", "形状", "ｻｲｽﾞX", "ｻｲｽﾞY", "ｻｲｽﾞZ", "ﾍﾞｰｽ高", "傾斜高", "ﾍﾞｰｽ底", "左上横",
                     "左上縦", "右上横", "右上縦", "左下横", "左下縦", "右下横", "右下縦", "捨ｺﾝ厚", "地業厚",
                     "ﾗｯﾌﾟﾙ厚", "コ", "型", "土", "型枠種類", "ｺﾝｸﾘ種類"});
  PrintRecords(s, t, count, 1, 1, false, [&](Canvas& c, const Page& p, int i, int r) {
    const TFootingSecRec& f = s.EditFooting;
    const int y = p.RowY(r);
    c.TextOut(p.TitleX(0), y, RecordNumber(i));
    c.TextOut(p.CellX(1), y, f.Name());
    const float numbers[] = {f.SizeX(), f.SizeY(), f.SizeZ(), f.H1(), f.H2(), f.H3()};
    for (int k = 0; k < 6; ++k) c.TextOut(p.CellX(3 + k), y, SectionNumberCell(numbers[k]));
    // The eight cuts run corner by corner, horizontal before vertical: k = 5 is Cut(2, 1) and goes
    // to column 14, titled "左下縦". The order must match the titles.
    for (int k = 0; k < 8; ++k) c.TextOut(p.CellX(9 + k), y, SectionNumberCell(f.Cut(k / 2, k % 2)));
    c.TextOut(p.CellX(17), y, SectionNumberCell(f.BlindingThick()));
    c.TextOut(p.CellX(18), y, SectionNumberCell(f.GravelThick()));
    c.TextOut(p.CellX(19), y, SectionNumberCell(f.RubbleThick()));
    c.TextOut(p.CellX(20), y, Mark(f.CalcConcrete()));
    c.TextOut(p.CellX(21), y, Mark(f.CalcFormwork()));
    c.TextOut(p.CellX(22), y, Mark(f.CalcSoil()));
    // The two kind names are set smaller to fit their narrow columns. The size stays on the canvas
    // until changed, so it is put back for the next record.
    c.SetFontSize(7);
    c.TextOut(p.CellX(23), y, FormworkText(f.FormworkKind()));
    c.TextOut(p.CellX(24), y, ConcreteText(s, f.ConcreteKind(), "  *"));
    c.SetFontSize(8);
  });
}

void PrintColumnBasic(ListMenuState& s, int floor, int count) {
  Table t;
  t.page = SetUpPage(13, 0);
  t.titleTop = t.titleFoot = "柱 <" + FloorName(floor) + ">   < 基本データ >　";
  t.rules = AllRules();
  t.titles = Titles({"No", "名称", "形状", "ｻｲｽﾞX", "ｻｲｽﾞY", "ｻｲｽﾞZ", "フープ x", "フープ y", "コ", "型", "土",
                     "型枠種類", "ｺﾝｸﾘ種類"});
  PrintRecords(s, t, count, 1, floor, true, [&](Canvas& c, const Page& p, int i, int r) {
    const TColumnSecRec& col = s.EditColumn;
    const int y = p.RowY(r);
    c.TextOut(p.TitleX(0), y, RecordNumber(i));
    c.TextOut(p.CellX(1), y, col.Name());
    const float numbers[] = {col.SizeX(), col.SizeY(), col.SizeZ(), col.HoopX(), col.HoopY()};
    for (int k = 0; k < 5; ++k) c.TextOut(p.CellX(3 + k), y, SectionNumberCell(numbers[k]));
    c.TextOut(p.CellX(8), y, Mark(col.CalcConcrete()));
    c.TextOut(p.CellX(9), y, Mark(col.CalcFormwork()));
    // A column section prints no soil mark; the blank keeps the soil column of the table empty.
    c.TextOut(p.CellX(10), y, "  ");
    c.TextOut(p.CellX(11), y, FormworkText(col.FormworkKind()));
    c.TextOut(p.CellX(12), y, ConcreteText(s, col.ConcreteKind(), "  *"));
  });
}

void PrintGirderBasic(ListMenuState& s, int floor, int count) {
  Table t;
  // The table starts 200 units in from the left, and the 24 columns share the remaining width.
  t.page = SetUpPage(24, 200);
  t.titleTop = t.titleFoot = "梁 <" + FloorName(floor) + ">   < 基本データ >　";
  t.rules = AllRules();
  t.titles = Titles({"No", "名称", "巾(外)", "巾(中)", "巾(内)", "成(外)", "成(中)", "成(内)", "ハ長(外)",
                     "ハ長(内)", "梁天", "S巾(外)", "S巾(中)", "S巾(内)", "S高(外)", "S高(中)", "S高(内)",
                     "捨ｺﾝ厚", "地業厚", "コ", "型", "土", "型枠種類", "ｺﾝｸﾘ種類"});
  PrintRecords(s, t, count, 1, floor, true, [&](Canvas& c, const Page& p, int i, int r) {
    const TGirderSecRec& g = s.EditGirder;
    using R = TGirderSecRec;
    const int y = p.RowY(r);
    c.TextOut(p.TitleX(0), y, RecordNumber(i));
    c.TextOut(p.CellX(1), y, g.Name());
    // Offsets of the float fields in the order of the titles, outer, middle, inner, widths before
    // depths: k = 4 is kDepthB in column 6. Reordering the list moves values under the wrong
    // title.
    const std::size_t sizes[] = {R::kWidthA, R::kWidthB, R::kWidthC, R::kDepthA, R::kDepthB, R::kDepthC};
    for (int k = 0; k < 6; ++k) c.TextOut(p.CellX(2 + k), y, SectionNumberCell(g.GetAt<float>(sizes[k])));
    c.TextOut(p.CellX(8), y, NumberText(g.HaunchA()));
    c.TextOut(p.CellX(9), y, NumberText(g.HaunchC()));
    c.TextOut(p.CellX(10), y, SectionNumberCell(g.TopLevel()));
    const std::size_t stirrups[] = {R::kStpWidthA, R::kStpWidthB, R::kStpWidthC,
                                    R::kStpHeightA, R::kStpHeightB, R::kStpHeightC};
    for (int k = 0; k < 6; ++k) c.TextOut(p.CellX(11 + k), y, SectionNumberCell(g.GetAt<float>(stirrups[k])));
    c.TextOut(p.CellX(17), y, SectionNumberCell(g.BlindingThick()));
    c.TextOut(p.CellX(18), y, SectionNumberCell(g.GravelThick()));
    c.TextOut(p.CellX(19), y, Mark(g.CalcConcrete()));
    c.TextOut(p.CellX(20), y, Mark(g.CalcFormwork()));
    c.TextOut(p.CellX(21), y, Mark(g.CalcSoil()));
    c.SetFontSize(7);
    c.TextOut(p.CellX(22), y, FormworkText(g.FormworkKind()));
    c.TextOut(p.CellX(23), y, ConcreteText(s, g.ConcreteKind(), "  *"));
    c.SetFontSize(8);
  });
}

void PrintWallBasic(ListMenuState& s, int count) {
  Table t;
  t.page = SetUpPage(28, 0);
  const Page& pg = t.page;
  // Left edge of wall column c. Some edges are pulled left so that the three mark columns are
  // narrow and the two kind columns wide. With X0 = 0 and ColW = 100, edges 7 to 12 lie at 700,
  // 775, 850, 925, 1067 and 1200. Rules, titles and cells all take their place from here, so they
  // move together.
  auto xc = [pg](int c) {
    const int X0 = pg.X0, ColW = pg.ColW;
    if (c == 0) return X0;
    if (c == 1) return X0 + ColW - ColW / 4;
    if (c >= 8 && c <= 10) return X0 + c * ColW - (c - 7) * (ColW / 4);
    if (c == 11) return X0 + 11 * ColW - ColW / 3;
    return X0 + c * ColW;
  };
  t.titleTop = "壁　< 基本データ > < 鉄筋 >　";
  t.titleFoot = "壁 < 基本データ > < 鉄筋 >　";
  t.rules = [xc](Canvas& c, const Page& p) {
    for (int k = 1; k <= 12; ++k) Line(c, xc(k), p.Y0, xc(k), p.Bottom - 1);
    // From column 12 on each bar owns two columns, diameter and count, so only every second edge
    // is ruled.
    for (int k = 14; k <= 26; k += 2) Line(c, xc(k), p.Y0, xc(k), p.Bottom - 1);
  };
  const std::vector<std::string> titles = {
      "No", "名称", "壁厚1", "壁厚2", "ﾃｰﾊﾟｰ", "捨コ厚", "地業厚", "コ", "型", "土", "型枠種類", "ｺﾝｸﾘ種類",
      "縦筋 (外側)", "", "縦筋 (内側)", "", "横筋 (外側)", "", "横筋 (内側)", "", "巾止筋", "", "開口部 (縦)", "",
      "開口部 (横)", "", "開口部 (斜)"};
  // Titles() assumes evenly spaced columns, so this table places its titles through xc itself.
  t.titles = [xc, titles](Canvas& c, const Page& p) {
    for (std::size_t k = 0; k < titles.size(); ++k) {
      if (!titles[k].empty()) c.TextOut(xc(static_cast<int>(k)) + p.PU / 40, p.TitleY(), titles[k]);
    }
  };
  PrintRecords(s, t, count, 1, 1, false, [&](Canvas& c, const Page& p, int i, int r) {
    const TWallSecRec& w = s.EditWall;
    const int y = p.RowY(r);
    auto cell = [&](int col, const std::string& text) { c.TextOut(xc(col) + p.PU / 120, y, text); };
    c.TextOut(p.X0 + p.PU / 60, y, RecordNumber(i));
    cell(1, w.Name());
    cell(2, SectionNumberCell(w.ThickTop()));
    cell(3, SectionNumberCell(w.ThickBottom()));
    cell(4, NumberText(w.TaperHeight()));
    cell(5, SectionNumberCell(w.BlindingThick()));
    cell(6, SectionNumberCell(w.GravelThick()));
    cell(7, Mark(w.CalcConcrete()));
    cell(8, Mark(w.CalcFormwork()));
    cell(9, Mark(w.CalcSoil()));
    cell(10, FormworkText(w.FormworkKind()));
    cell(11, ConcreteText(s, w.ConcreteKind(), "   *"));
    // Rebar slots in title order. k = 5 is slot 8, printed in columns 22 and 23 under "開口部 (縦)".
    // These columns are evenly spaced, so xc is not needed.
    const int slots[] = {1, 2, 3, 4, 5, 8, 9, 10};
    for (int k = 0; k < 8; ++k) {
      const BarTexts b = Bar(s, slots[k]);
      const int col = 12 + 2 * k;
      c.TextOut(p.X0 + p.PU / 86 + col * p.ColW, y, Blank(b.dia));
      c.TextOut(p.X0 + p.PU / 86 + (col + 1) * p.ColW, y, Blank(b.count));
    }
  });
}

// Mat slabs and slabs: four rows per section under three title rows.
void PrintSlabBasic(ListMenuState& s, int kind, int count) {
  const bool mat = kind == kKindMatSlab;
  Table t;
  t.page = SetUpPage(26, 0);
  t.titleTop = t.titleFoot = mat ? "耐圧版 < 基本データ > < 鉄筋 >　" : "スラブ < 基本データ > < 鉄筋 >　";
  t.titleRows = 3;
  t.rules = [](Canvas& c, const Page& p) {
    // Below the two heading rows the first six edges and then every second one are ruled, as the
    // bars take column pairs from 6 on. The heading rows get only the group borders: 6, 14 and 22
    // over both, 10 and 18 in the second alone.
    for (int k = 1; k <= 25; ++k) {
      if (k <= 6 || k % 2 == 0) Line(c, p.RuleX(k), p.Y0 + 2 * p.RowH, p.RuleX(k), p.Bottom - 1);
    }
    for (int k : {6, 14, 22}) Line(c, p.RuleX(k), p.Y0, p.RuleX(k), p.Y0 + 2 * p.RowH);
    for (int k : {10, 18}) Line(c, p.RuleX(k), p.Y0 + p.RowH, p.RuleX(k), p.Y0 + 2 * p.RowH);
  };
  t.titles = [](Canvas& c, const Page& p) {
    c.TextOut(p.TitleX(9), p.TitleY(), "短辺方向　＜主筋＞");
    c.TextOut(p.TitleX(16), p.TitleY(), "長辺方向　＜配力筋＞");
    const int y1 = p.TitleY() + p.RowH, quarter = 3 * (p.ColW / 4);
    c.TextOut(p.X0 + 7 * p.ColW + quarter, y1, "中央部");
    c.TextOut(p.X0 + 15 * p.ColW + quarter, y1, "中央部");
    c.TextOut(p.X0 + 11 * p.ColW + quarter, y1, "両端部");
    c.TextOut(p.X0 + 19 * p.ColW + quarter, y1, "両端部");
    static const char* const kTitles[25] = {"No",   "名称", "厚さ", "捨ｺﾝ厚", "地業厚", "コ型土", "端部", "",
                                            "中央", "",     "端部", "",       "中央",   "",       "端部", "",
                                            "中央", "",     "端部", "",       "中央",   "",       "肩筋", "",
                                            "ﾍﾞﾝﾄﾞ"};
    const int y2 = p.TitleY() + 2 * p.RowH;
    for (int k = 0; k < 25; ++k) {
      if (*kTitles[k]) c.TextOut(p.X0 + p.PU / 40 + k * p.ColW, y2, kTitles[k]);
    }
  };
  // Rebar slot and count-pair slot of bar cells 1..8 of the first two rows.
  static const int kCells[2][8][2] = {
      {{1, 19}, {2, 20}, {3, 21}, {15, 22}, {7, 27}, {8, 28}, {9, 29}, {17, 30}},
      {{4, 23}, {5, 24}, {6, 25}, {16, 26}, {10, 31}, {11, 32}, {12, 33}, {18, 34}}};

  PrintRecords(s, t, count, 4, 1, false, [&](Canvas& c, const Page& p, int i, int r) {
    const TSlabSecRec& sec = s.EditSlabOf(kind);
    const TSlabVoidRec& v = s.EditSlabVoidOf(kind);
    // Bar cells count from 1 and are two columns wide: cell 1 starts at column 6, cell 9 at 22 and
    // cell 10, the bend text, at 24.
    auto barX = [&](int k) { return p.X0 + p.PU / 86 + (6 + 2 * (k - 1)) * p.ColW; };
    auto barCell = [&](int k, int y, int slot, int pairSlot) {
      const BarTexts b = Bar(s, slot);
      const TRebarEntryRec e = s.RebarSlot(slot);
      // The pair slot holds how many bars of each diameter alternate. Values 3 and 2 with two
      // diameters give "3-" and the first diameter, then ",2-" and the second; with one diameter
      // only the first part appears. The diameters come from the bar's own slot, not from the pair
      // slot. pairSlot 0 means the cell has no pair.
      std::string pairText;
      if (pairSlot > 0) {
        const TRebarEntryRec pr = s.RebarSlot(pairSlot);
        if (pr.Value1() > 0) {
          if (e.DiaCount() == 1 || e.DiaCount() == 2) {
            pairText = std::to_string(pr.Value1()) + "-" + RebarText(e.Kind1(), 0);
          }
          if (e.DiaCount() == 2) pairText += "," + std::to_string(pr.Value2()) + "-" + RebarText(e.Kind2(), 0);
        }
      }
      const std::string count = Blank(b.count);
      // A pair text can run across both columns of the cell, so the count is moved to the second
      // column and half a row down. Without a pair, diameter and count share one line.
      if (pairText.empty()) {
        c.TextOut(barX(k), y, Blank(b.dia) + " " + count);
      } else {
        c.TextOut(barX(k), y, pairText);
        c.TextOut(barX(k) + p.ColW, y + p.RowH / 2, count);
      }
    };
    // The arguments are byte offsets of two switches in the section record. When both are set the
    // reverse bend replaces the plain one; with neither, a single blank is printed.
    auto bendText = [&](std::size_t bend, std::size_t reverse, const char* side) {
      std::string text;
      if (sec.GetAt<std::uint8_t>(bend)) text = std::string("(") + side + ")ﾍﾞﾝﾄﾞ";
      if (sec.GetAt<std::uint8_t>(reverse)) text = std::string("(") + side + ")逆ﾍﾞﾝﾄﾞ";
      return text + " ";
    };

    // First row: the section and the upper bars.
    int y = p.RowY(r);
    c.TextOut(p.TitleX(0), y, RecordNumber(i));
    c.TextOut(p.CellX(1), y, sec.Name());
    c.TextOut(p.CellX(2), y, SectionNumberCell(sec.Thickness()));
    c.TextOut(p.CellX(3), y, SectionNumberCell(sec.BlindingThick()));
    c.TextOut(p.CellX(4), y, SectionNumberCell(sec.GravelThick()));
    // The two kinds keep these switches in different places: a mat slab's formwork switch is in
    // the supplement record, a slab's in the section record.
    const std::uint8_t form = mat ? v.MatSlabCalcFormwork() : sec.SlabCalcFormwork();
    const std::uint8_t soil = mat ? sec.MatSlabCalcSoil() : sec.SlabCalcSoil();
    // Three marks share one cell, so the off state needs a visible "×" to keep their positions
    // readable: concrete and soil without formwork gives "○×○".
    auto mark = [](std::uint8_t on) { return std::string(on ? "○" : "×"); };
    c.TextOut(p.CellX(5), y, mark(sec.CalcConcrete()) + mark(form) + mark(soil));
    for (int k = 1; k <= 8; ++k) barCell(k, y, kCells[0][k - 1][0], kCells[0][k - 1][1]);
    barCell(9, y, 13, 0);
    c.TextOut(barX(10), y, bendText(TSlabSecRec::kBendShort, TSlabSecRec::kRevBendShort, "短辺"));

    // Second row: the kinds and the lower bars.
    y = p.RowY(r + 1);
    c.SetFontSize(7);
    c.TextOut(p.CellX(2), y, FormworkText(sec.FormworkKind()));
    // Kind 0 is spelled out as following the specification instead of the "  *" used by the other
    // tables.
    c.TextOut(p.CellX(3), y, sec.ConcreteKind() == 0 ? std::string("コンクリ種類は仕様による")
                                                     : ConcreteText(s, sec.ConcreteKind(), ""));
    c.SetFontSize(8);
    for (int k = 1; k <= 8; ++k) barCell(k, y, kCells[1][k - 1][0], kCells[1][k - 1][1]);
    barCell(9, y, 14, 0);
    c.TextOut(barX(10), y, bendText(TSlabSecRec::kBendLong, TSlabSecRec::kRevBendLong, "長辺"));

    // Third row: the upper end widths and the st ties.
    y = p.RowY(r + 2);
    c.TextOut(p.X0 + p.PU / 86 + 2 * p.ColW, y, "端部設定上筋(a=" + v.EndText(0) + "  b=" + v.EndText(1) + ")");
    for (int k = 1; k <= 8; ++k) {
      // Slots 35 to 42 are the st bars belonging to cells 1 to 8. A diameter text of just "D"
      // reads "なし" here, where the rows above leave it blank.
      const BarTexts b = Bar(s, 34 + k);
      const std::string dia = b.dia == "D" ? std::string("なし") : b.dia;
      c.TextOut(barX(k), y, dia + " " + Blank(b.count) + "(st)");
    }

    // Fourth row: the lower end widths and the openings.
    y = p.RowY(r + 3);
    c.TextOut(p.X0 + p.PU / 86 + 2 * p.ColW, y, "端部設定下筋(a=" + v.EndText(2) + "  b=" + v.EndText(3) + ")");
    bool any = false;
    // Looks through all openings before writing, so that "開口なし" appears only when none has a
    // positive width.
    for (std::size_t j = 0; j < TSlabVoidRec::kOpenings; ++j) any = any || v.OpenX(j) > 0;
    if (!any) {
      c.TextOut(barX(1), y, "開口なし");
    } else {
      for (std::size_t j = 0; j < TSlabVoidRec::kOpenings; ++j) {
        // The first zero width ends the list, so openings have to fill the slots from the first
        // one without gaps.
        if (v.OpenX(j) == 0.0f) break;
        const int n = static_cast<int>(j) + 1;
        // Each opening takes four columns, size first and then position with its deductions two
        // columns on: opening 2 starts at columns 10 and 12.
        c.TextOut(p.X0 + p.PU / 86 + (6 + 4 * (n - 1)) * p.ColW, y,
                  "(" + std::to_string(n) + ")" + FormatFixed3(v.OpenX(j)) + "*" + FormatFixed3(v.OpenY(j)));
        auto on = [](std::uint8_t b) { return std::string(b ? "1" : "0"); };
        c.TextOut(p.X0 + p.PU / 86 + (8 + 4 * (n - 1)) * p.ColW, y,
                  "(" + v.OpenPos(j) + ") コ" + on(v.DeductConc(j)) + "型" + on(v.DeductForm(j)) + "鉄" +
                      on(v.DeductRebar(j)));
      }
    }
  });
}

// ---- Bars ------------------------------------------------------------------------

void PrintFootingRebar(ListMenuState& s, int count) {
  Table t;
  t.page = SetUpPage(15, 0);
  t.titleTop = "基礎 < 鉄筋 >";
  t.titleFoot = "基礎 < 鉄筋 >　";
  t.rules = AllRules();
  t.titles = Titles({"No", "名称", "形状", "横ﾍﾞｰｽ径", "横ﾍﾞｰｽ本数", "縦ﾍﾞｰｽ径", "縦ﾍﾞｰｽ本数", "横ﾊｶﾏ径",
                     "横ﾊｶﾏ本数", "縦ﾊｶﾏ径", "縦ﾊｶﾏ本数", "ﾀﾞｲﾔ径", "ﾀﾞｲﾔ本数", "ﾌｰﾌﾟ径", "ﾌｰﾌﾟ本数"});
  PrintRecords(s, t, count, 1, 1, false, [&](Canvas& c, const Page& p, int i, int r) {
    const int y = p.RowY(r);
    c.TextOut(p.TitleX(0), y, RecordNumber(i));
    c.TextOut(p.CellX(1), y, s.EditFooting.Name());
    // Texts are not passed through Blank here: a bare mark is printed as it is, and only an empty
    // text becomes three dots.
    auto cell = [](const std::string& t) { return "  " + (t.empty() ? std::string("...") : t); };
    for (int slot = 1; slot <= 6; ++slot) {
      const BarTexts b = Bar(s, slot);
      c.TextOut(p.CellX(3 + 2 * (slot - 1)), y, cell(b.dia));
      c.TextOut(p.CellX(4 + 2 * (slot - 1)), y, cell(b.count));
    }
  });
}

void PrintColumnRebar(ListMenuState& s, int floor, int count) {
  Table t;
  t.page = SetUpPage(25, 0);
  t.titleTop = t.titleFoot = "柱 <" + FloorName(floor) + ">   < 鉄筋 >";
  // Rules stand only where a bar begins, so the cells of one bar are not divided. The list repeats
  // the titled columns and kCol, and the three must change together.
  t.rules = AllRules({1, 2, 3, 5, 7, 9, 11, 13, 15, 17, 20, 23});
  std::vector<std::string> titles(25);
  titles[0] = "No", titles[1] = "名称", titles[2] = "形状", titles[3] = "主筋Ａ", titles[5] = "主筋Ｂ";
  titles[7] = "柱脚補強", titles[9] = "柱頭補強", titles[11] = "Ｃフープ", titles[13] = "Ｇフープ";
  titles[15] = "ダイヤ筋", titles[17] = "横巾止", titles[20] = "縦巾止", titles[23] = "ｷｿ柱フープ";
  t.titles = Titles(titles);
  // First column of each bar's cells, slots 1..10.
  static const int kCol[11] = {0, 3, 5, 7, 9, 11, 13, 15, 17, 20, 23};
  PrintRecords(s, t, count, 1, floor, true, [&](Canvas& c, const Page& p, int i, int r) {
    const int y = p.RowY(r);
    c.TextOut(p.TitleX(0), y, RecordNumber(i));
    c.TextOut(p.CellX(1), y, s.EditColumn.Name());
    for (int slot = 1; slot <= 10; ++slot) {
      const BarTexts b = Bar(s, slot);
      c.TextOut(p.CellX(kCol[slot]), y, Blank(b.dia));
      c.TextOut(p.CellX(kCol[slot] + 1), y, Blank(b.count));
      // Only slots 8 and 9 have a multiplier column, which is why they are three columns wide:
      // slot 8 fills 17 to 19, slot 9 fills 20 to 22.
      if (slot == 8 || slot == 9) c.TextOut(p.CellX(kCol[slot] + 2), y, Blank(b.times));
    }
  });
}

void PrintGirderRebar(ListMenuState& s, int floor, int count) {
  Table t;
  t.page = SetUpPage(18, 0);
  t.titleTop = t.titleFoot = "梁 <" + FloorName(floor) + ">   < 鉄筋 >";
  t.rules = [](Canvas& c, const Page& p) {
    AllRules()(c, p);
    // Each girder's three rows are marked off by a second line.
    for (int k = 1; k <= 28; k += 3) Line(c, p.X0, p.Y0 + k * p.RowH + 8, p.W, p.Y0 + k * p.RowH + 8);
  };
  t.titles = Titles({"No", "名称", "", "上筋径", "上筋本数", "下筋径", "下筋本数", "STP径", "STP本数", "補STP径",
                     "補STP本数", "補STP倍数", "腹筋径", "腹筋本数", "巾止径", "巾止本数", "巾止倍数", "STP形状"});
  static const char* const kShapes[5] = {"標準", "ラッキョ", "スパイラル", "１点溶接", "２点溶接"};
  static const char* const kRows[3] = {"外端", "中央", "内端"};
  PrintRecords(s, t, count, 3, floor, true, [&](Canvas& c, const Page& p, int i, int r) {
    for (int row = 0; row < 3; ++row) {
      const int y = p.RowY(r + row);
      const bool outer = row == 0;
      auto cell = [&](int col, const std::string& text) {
        // Missing texts show as dots in the outer row only; in the middle and inner rows they stay
        // empty.
        c.TextOut(p.X0 + col * p.ColW, y, "  " + ((outer && text.empty()) ? std::string("...") : text));
      };
      if (outer) {
        c.TextOut(p.TitleX(0), y, RecordNumber(i));
        c.TextOut(p.CellX(1), y, s.EditGirder.Name());
      }
      c.TextOut(p.X0 + 2 * p.ColW, y, kRows[row]);
      // Slots run in threes by position, outer, middle, inner: row 1 reads slots 2, 5, 8, 11 and
      // 15. Slot 13 is a single entry for the whole girder and is printed in the outer row alone.
      const BarTexts top = Bar(s, 1 + row), bottom = Bar(s, 4 + row), stp = Bar(s, 7 + row);
      const BarTexts aux = Bar(s, 10 + row), tie = Bar(s, 14 + row);
      cell(3, top.dia), cell(4, top.count);
      cell(5, bottom.dia), cell(6, bottom.count);
      cell(7, stp.dia), cell(8, stp.count);
      cell(9, aux.dia), cell(10, aux.count), cell(11, aux.times);
      if (outer) {
        const BarTexts web = Bar(s, 13);
        cell(12, web.dia), cell(13, web.count);
      } else {
        cell(12, ""), cell(13, "");
      }
      cell(14, tie.dia), cell(15, tie.count), cell(16, tie.times);
      if (outer) {
        const int shape = s.EditGirder.StrShape();
        // The range check guards the table of five names; any other stored shape prints nothing.
        c.TextOut(p.CellX(17), y, shape >= 0 && shape <= 4 ? kShapes[shape] : "");
      }
    }
  });
}

// ---- Added quantities ---------------------------------------------------------------

std::string ReplaceD(std::string s) {
  // "3d" becomes "3*t", t being the variable that carries the bar diameter. The search resumes
  // after the two inserted characters.
  for (std::size_t at = s.find('d'); at != std::string::npos; at = s.find('d', at + 2)) s.replace(at, 1, "*t");
  return s;
}

}  // namespace

std::string SectionNumberCell(float value) {
  std::string text = FormatFixed3(value);
  // A negative value keeps its sign even when it rounds to zero.
  if (value < 0 && text == "0.000") text = "-0.000";
  return NumberText(text);
}

std::string AddQuantityText(ListMenuState& s, int itemType, int rebarKind, const std::string& formula,
                            const std::string& multiplier, bool* failed) {
  if (failed) *failed = false;
  if (itemType < 1 || itemType > 3) return {};
  const char* letters = "HLSWhlsw";
  // These letters, in either case, keep a formula from being evaluated. The fixed text "##.##" is
  // not empty, so such a row still counts as printable and is not reported as failed.
  if (formula.find_first_of(letters) != std::string::npos || multiplier.find_first_of(letters) != std::string::npos) {
    return "##.##";
  }
  std::string f = formula, m = multiplier;
  if (itemType == 3) {
    // Only bar formulas know t. It is the diameter divided by 1000: for a diameter of 13, "3d"
    // evaluates to 0.039. It has to be set before either text is evaluated.
    s.Formula2.SetVariable("t", static_cast<float>(RebarKindDiameter(rebarKind) / 1000.0));
    f = ReplaceD(f);
    m = ReplaceD(m);
  }
  bool bad = false;
  // Formula2 is a single evaluator, so each value is taken before the next text is set. A failed
  // evaluation makes the whole row fail; any other error counts as 0, which leaves the result
  // empty without reporting it.
  auto value = [&](const std::string& text) {
    s.Formula2.SetText(text);
    if (s.Formula2.EvaluationFailed()) bad = true;
    return s.Formula2.HasError() ? 0.0f : static_cast<float>(s.Formula2.Value());
  };
  const float a = value(f), b = value(m);
  if (bad) {
    if (failed) *failed = true;
    return {};
  }
  const float p = a * b;
  // Products below 0.0001 in size count as nothing: 2 x 0.00004 gives an empty text, and the row's
  // group is not printed. The sign does not matter.
  return std::fabs(static_cast<long double>(p)) >= 0.0001L ? FormatFixed3(p) : std::string();
}

void PrintSectionBasic(ListMenuState& s, int floor, int kind) {
  // ListKind is set even when the kind or an empty list ends the call on the next lines.
  s.ListKind = kind;
  const int count = CountOf(s, kind, floor);
  if (kind < kKindFooting || kind > kKindWall || count <= 0) return;
  switch (kind) {
    case kKindFooting: PrintFootingBasic(s, count); break;
    case kKindColumn: PrintColumnBasic(s, floor, count); break;
    case kKindGirder: PrintGirderBasic(s, floor, count); break;
    case kKindMatSlab:
    case kKindSlab: PrintSlabBasic(s, kind, count); break;
    case kKindWall: PrintWallBasic(s, count); break;
    default: break;
  }
}

void PrintSectionRebar(ListMenuState& s, int floor, int kind) {
  s.ListKind = kind;
  const int count = CountOf(s, kind, floor);
  // Only footings, columns and girders have a bar table of their own; slabs and walls print their
  // bars with the basic data.
  if (kind < kKindFooting || kind > kKindGirder || count <= 0) return;
  switch (kind) {
    case kKindFooting: PrintFootingRebar(s, count); break;
    case kKindColumn: PrintColumnRebar(s, floor, count); break;
    case kKindGirder: PrintGirderRebar(s, floor, count); break;
    default: break;
  }
}

void PrintSectionAdd(ListMenuState& s, int floor, int kind) {
  s.ListKind = kind;
  if (kind < kKindFooting || kind > kKindWall) return;
  // The sections are loaded from the floor printed; the window's floor is
  // kept, also when the printer fails.
  struct FloorKept {
    // Taken when kept is constructed, before the printed floor is set; the destructor puts it back
    // on every way out, exceptions included.
    int floor = Program().CurrentFloor;
    ~FloorKept() { Program().CurrentFloor = floor; }
  } kept;
  const bool perFloor = kind == kKindColumn || kind == kKindGirder;
  if (perFloor) Program().CurrentFloor = floor;
  const int count = CountOf(s, kind, floor);

  struct Row {
    std::string kind, formula, multiplier, result, memo;
  };
  // The three rows of added row k of the section in edit; failures named.
  std::vector<std::string> leftOut;
  // Works on the section now in the edit copies, so RecordIndex and LoadEditRecord must come
  // before the call. noteFailures is false while rows are merely counted; otherwise each failing
  // formula would be listed twice.
  auto rowsOf = [&](int k, bool noteFailures) {
    std::array<Row, 3> rows;
    std::int32_t concreteKind = 0, formworkKind = 0;
    std::string name;
    switch (kind) {
      case kKindFooting:
        concreteKind = s.EditFooting.ConcreteKind(), formworkKind = s.EditFooting.FormworkKind();
        name = s.EditFooting.Name();
        break;
      case kKindColumn:
        concreteKind = s.EditColumn.ConcreteKind(), formworkKind = s.EditColumn.FormworkKind();
        name = s.EditColumn.Name();
        break;
      case kKindGirder:
        concreteKind = s.EditGirder.ConcreteKind(), formworkKind = s.EditGirder.FormworkKind();
        name = s.EditGirder.Name();
        break;
      case kKindMatSlab:
      case kKindSlab:
        concreteKind = s.EditSlabOf(kind).ConcreteKind(), formworkKind = s.EditSlabOf(kind).FormworkKind();
        name = s.EditSlabOf(kind).Name();
        break;
      default:
        concreteKind = s.EditWall.ConcreteKind(), formworkKind = s.EditWall.FormworkKind();
        name = s.EditWall.Name();
        break;
    }
    static const char* const kGroups[3] = {"コンクリート", "型枠", "鉄筋"};
    for (int g = 0; g < 3; ++g) {
      const AddedQtyRow a = s.AddedRow(static_cast<added_qty::Group>(g), k);
      Row& row = rows[g];
      if (g == 0) {
        // An added row's own kind counts from 1, and 0 means the kind of the section. "  *"
        // remains when the section names none either.
        row.kind = a.kind >= 1 ? ConcreteText(s, a.kind, "") : ConcreteText(s, concreteKind, "  *");
      } else if (g == 1) {
        // Formwork names count from 0 but the added row's kind from 1: kind 3 reads name 2. The
        // section's kind is already in the name's numbering and goes in unshifted.
        row.kind = FormworkText(a.kind >= 1 ? a.kind - 1 : formworkKind);
      } else {
        row.kind = RebarText(a.kind, 0);
      }
      row.formula = a.formula;
      row.multiplier = a.factor;
      row.memo = a.memo;
      bool failed = false;
      row.result = AddQuantityText(s, g + 1, g == 2 ? a.kind : 0, a.formula, a.factor, &failed);
      if (failed && noteFailures) {
        // For the third section, group 2 and k = 1 this reads "No3", the name, "鉄筋" and "2行目".
        leftOut.push_back("No" + std::to_string(s.RecordIndex + 1) + " " + name + " " + kGroups[g] + " " +
                          std::to_string(k + 1) + "行目");
      }
    }
    return rows;
  };

  // First pass: is there anything to print?
  int printable = 0;
  // Counting first means that no page is set up and no job is started when all results are empty.
  for (int i = 0; i < count; ++i) {
    s.RecordIndex = i;
    s.LoadEditRecord();
    for (int k = 0; k < 10; ++k) {
      const auto rows = rowsOf(k, false);
      if (!rows[0].result.empty() || !rows[1].result.empty() || !rows[2].result.empty()) ++printable;
    }
  }

  if (printable > 0) {
    Table t;
    t.page = SetUpPage(21, 0);
    static const char* const kTitles[7] = {"", "基礎 < 追加 >", "柱 <", "梁 <", "耐圧版   < 追加 >",
                                           "スラブ   < 追加 >", "壁   < 追加 >"};
    // The table is indexed by kind, so its order has to follow the kind constants. The column and
    // girder entries are openings that the floor name completes.
    t.titleTop = perFloor ? kTitles[kind] + FloorName(floor) + ">   < 追加 >" : std::string(kTitles[kind]);
    t.titleFoot = t.titleTop;
    t.rules = [](Canvas& c, const Page& p) {
      // The edges skipped, 5, 11 and 17, lie inside the formula cells, which are two columns wide.
      // The title row is ruled only between the groups.
      for (int k = 1; k <= 20; ++k) {
        if (k != 5 && k != 11 && k != 17) Line(c, p.RuleX(k), p.Y0 + p.RowH, p.RuleX(k), p.Bottom - 1);
      }
      for (int k : {1, 2, 3, 9, 15}) Line(c, p.RuleX(k), p.Y0, p.RuleX(k), p.Y0 + p.RowH);
    };
    std::vector<std::string> titles(16);
    titles[0] = "No", titles[1] = "名称", titles[2] = "形状", titles[3] = "コンクリート", titles[9] = "型枠";
    titles[15] = "鉄筋";
    t.titles = Titles(titles);
    const Page& p = t.page;

    int r = 0;
    bool cancelled = false;
    for (int i = 0; i < count && i < kMaxPasses && !cancelled; ++i) {
      s.RecordIndex = i;
      s.LoadEditRecord();
      // Number, name and separating line go with the section's first printed row, whichever k that
      // is. They are not repeated when the section runs on to another page.
      bool numberShown = false;
      for (int k = 0; k < 10; ++k) {
        const auto rows = rowsOf(k, true);
        // Empty rows take no line on the page. Their failures were noted by the call above, so a
        // formula that cannot be evaluated is named although its row is skipped.
        if (rows[0].result.empty() && rows[1].result.empty() && rows[2].result.empty()) continue;
        if (r % kRowsPerPage == 0) {
          if (!StartPage(t, r / kRowsPerPage + 1)) {
            // The break leaves only the row loop; the flag is what stops the section loop.
            cancelled = true;
            break;
          }
          r += 1;
        }
        Canvas& c = ThePrinter().GetCanvas();
        const int y = p.RowY(r);
        r += 1;
        if (!numberShown) {
          c.TextOut(p.TitleX(0), y, RecordNumber(i));
          std::string name;
          switch (kind) {
            case kKindFooting: name = s.EditFooting.Name(); break;
            case kKindColumn: name = s.EditColumn.Name(); break;
            case kKindGirder: name = s.EditGirder.Name(); break;
            case kKindMatSlab:
            case kKindSlab: name = s.EditSlabOf(kind).Name(); break;
            default: name = s.EditWall.Name(); break;
          }
          c.TextOut(p.CellX(1), y, name);
          Line(c, p.X0, y - 2, p.W, y - 2);
          numberShown = true;
        }
        // Within a group the kind is at the first column, the formula at +1, the multiplier at +3,
        // the result at +4 and the memo at +5. The formwork group therefore uses 9, 10, 12, 13 and
        // 14.
        static const int kFirstCol[3] = {3, 9, 15};
        for (int g = 0; g < 3; ++g) {
          const Row& row = rows[g];
          // The three groups are independent: one without a result leaves its cells blank while
          // the others on the same line are printed.
          if (row.result.empty()) continue;
          const int col = kFirstCol[g];
          c.SetFontSize(8);
          c.TextOut(p.CellX(col), y, row.kind);
          c.SetFontSize(7);
          c.TextOut(p.CellX(col + 1), y, row.formula);
          c.TextOut(p.CellX(col + 3), y, row.multiplier);
          c.TextOut(p.CellX(col + 4), y, " = " + row.result);
          c.TextOut(p.CellX(col + 5), y, row.memo);
          c.SetFontSize(8);
        }
        if (r % kRowsPerPage == 0) ThePrinter().EndDoc();
      }
    }
    // Closes a page left partly filled; a full one was closed in the loop, and after a cancelled
    // start there is none to close.
    if (!cancelled && r % kRowsPerPage > 0) ThePrinter().EndDoc();
  } else {
    // Nothing printed: still name the rows that could not be evaluated.
    for (int i = 0; i < count; ++i) {
      s.RecordIndex = i;
      s.LoadEditRecord();
      for (int k = 0; k < 10; ++k) rowsOf(k, true);
    }
  }
  // Restored here, ahead of the destructor, so that the window's floor is already back while the
  // message is shown.
  Program().CurrentFloor = kept.floor;
  if (!leftOut.empty()) {
    std::string text = "計算できない式があるため、次の追加数量は印刷していません。";
    for (const std::string& line : leftOut) text += "\r\n" + line;
    Dialogs().Message(text);
  }
}

}  // namespace mirn
