/*
 * Draws five landscape printouts of the totals on the printer's canvas. Each Print function builds
 * a Sheet on a running TotalsPrintJob, takes its sums from the model and then walks rows or items,
 * opening pages through StartPage as they are needed. The grid has 32 rows, 0 to 31, and the loops
 * turn to a new page when these are used up. Font and pen are canvas state shared by all drawing
 * calls, so the order of calls matters. The job has to be ended with Finish; a started job
 * destroyed without it is aborted.
 */
#include "totals/totals_print.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "platform/text.h"

namespace mirn::totals {

// --- Job and frame ------------------------------------------------------------

TotalsPrintJob::TotalsPrintJob(const std::string& title) : printer_(ThePrinter()) {
  // Orientation and title are set before BeginDoc so that they apply to the document it starts.
  printer_.SetOrientation(Orientation::Landscape);
  printer_.SetTitle(title);
  started_ = printer_.BeginDoc();
}

// Leaving the scope early, by a return or an exception, drops the document instead of printing
// half of it. A job that never started has nothing to abort.
TotalsPrintJob::~TotalsPrintJob() {
  if (started_ && !finished_) printer_.Abort();
}

void TotalsPrintJob::BeginPage() {
  // The first page comes with BeginDoc, so NewPage is called only from the second page on;
  // otherwise the document would open with an empty sheet.
  if (pageUsed_) printer_.NewPage();
  pageUsed_ = true;
}

void TotalsPrintJob::Finish() {
  if (!started_ || finished_) return;
  // Set before EndDoc, so the destructor does not call Abort on a document whose ending was
  // already tried. A second Finish does nothing.
  finished_ = true;
  printer_.EndDoc();
}

// Each measure builds on the ones before it, in whole device units. A page of 7010 x 5050 with 36
// columns gives W 7000, H0 4950, unit 623, left 5, top 412, colW 194, rowH 137 and H 4813.
// Dividing by 33 leaves room for 32 rows between top and H, and one row height below H for the
// footer.
TableFrame::TableFrame(int pageWidth, int pageHeight, int columns) {
  W = pageWidth - 10;
  H0 = pageHeight - 100;
  unit = W * 89 / 1000;
  left = unit / 120;
  top = H0 * 25 / 300;
  colW = (W - left) / columns;
  rowH = (H0 - top) / 33;
  H = H0 - rowH;
}

// With page numbers off the label is the bare "No ", though PageNumber still advances the counter.
std::string PageLabel(bool pageNumbers, int number) {
  if (!pageNumbers) return "No ";
  std::string n = std::to_string(number);
  return "No " + PadLeft(n, n.size() >= 11 ? 14 : 10);
}

namespace {

constexpr char kFace[] = "ＭＳ ゴシック";

std::string N(double v, int precision, int decimals) {
  return FormatNumber(static_cast<long double>(v), precision, decimals);
}

// One printout's drawing on the job's pages within a table frame.
class Sheet {
 public:
  // Sets the canvas up for the whole printout and does not restore it afterwards. It keeps
  // references to the model, job and settings, which must outlive the sheet, and writes the
  // frame's unit into the model's program data.
  Sheet(TotalsModel& m, TotalsPrintJob& job, OutputSettings& settings, int columns)
      : m_(m), job_(job), settings_(settings), c_(job.GetCanvas()),
        f(job.Device().PageWidth(), job.Device().PageHeight(), columns) {
    m.Program().PrintUnit = f.unit;
    Font font = c_.GetFont();
    font.face = kFace;
    // Numbers are aligned by padding them with spaces, which lines up only when each character has
    // a fixed width.
    font.fixedPitch = true;
    c_.SetFont(font);
    FontSize(10);
    Pen pen = c_.GetPen();
    pen.style = PenStyle::Solid;
    c_.SetPen(pen);
    PenWidth(2);
  }

  void FontSize(int points) { c_.SetFontSize(points); }
  void PenWidth(int w) { c_.SetPenWidth(w); }
  void Line(int x1, int y1, int x2, int y2) {
    c_.MoveTo(x1, y1);
    c_.LineTo(x2, y2);
  }
  void Text(int x, int y, const std::string& s) { c_.TextOut(x, y, s); }
  void Cell(int col, int row, const std::string& s) { Text(f.TextX(col), f.TextY(row), s); }
  // A horizontal grid line at row boundary r from x1 to W.
  void RowLine(int r, int width, int x1 = -1) {
    PenWidth(width);
    // A negative x1 means the left edge of the frame.
    Line(x1 < 0 ? f.left : x1, f.RowY(r), f.W, f.RowY(r));
  }
  void ColLine(int c, int y1, int width = 2) {
    PenWidth(width);
    Line(f.ColX(c), y1, f.ColX(c), f.H - 1);
  }
  // A new page with its outer frame.
  void StartPage() {
    job_.BeginPage();
    // The pen stays at width 6 after the frame. ColLine and RowLine set their own width, but a
    // plain Line takes whatever was set last.
    PenWidth(6);
    c_.MoveTo(f.left, f.top);
    c_.LineTo(f.W - 1, f.top);
    c_.LineTo(f.W - 1, f.H - 1);
    c_.LineTo(f.left, f.H - 1);
    c_.LineTo(f.left, f.top);
  }
  // Written in the band above the frame, one row height over its top. Leaves the font at size 12.
  void Title(const std::string& text, int x = -1) {
    FontSize(12);
    Text(x < 0 ? f.left + f.colW : x, f.top - f.rowH + f.top / 20, text);
  }
  void Memo(int x) {
    FontSize(11);
    Text(x, f.H + f.top / 20, m_.ProjectMemo);
  }
  // Prints the number and then advances it in the settings, so it must run exactly once for each
  // page and the next printout goes on from there. It sets the pen but not the font, so the label
  // takes the size of the text drawn before it.
  void PageNumber(int underlineWidth = 2) {
    int x = 6 * (f.W / 7);
    Text(x, f.H + f.top / 20, PageLabel(settings_.PageNumbers, settings_.PrintPageNumber));
    ++settings_.PrintPageNumber;
    PenWidth(underlineWidth);
    Line(x, f.H0 - f.top / 120, f.W, f.H0 - f.top / 120);
  }
  // Leaves the font at size 11, set by Memo, and the pen at width 2.
  void Footer(int memoX = -1) {
    Memo(memoX < 0 ? f.left : memoX);
    PageNumber();
  }
  void EndPage() {}  // the next StartPage begins the next page

  TotalsModel& m_;
  TotalsPrintJob& job_;
  OutputSettings& settings_;
  Canvas& c_;
  TableFrame f;
};

// Used by the two detail lists only; the other printouts do not look at the selection.
bool Wanted(const TotalsModel& m, const OutputSettings& s, int item) {
  return s.AllItemsOutput || item == m.SelectedItem;
}

}  // namespace

// --- Detail list -------------------------------------------------------------------

void PrintItemDetails(TotalsModel& m, TotalsPrintJob& job, OutputSettings& settings) {
  // One block of pages for each wanted item with a printable sum. Grid row 0 holds the item's
  // totals, the next nLines rows its floor sums, then one row of column headings, and the detail
  // rows fill a left and a right half of 18 columns each.
  Sheet s(m, job, settings, 36);
  const auto& f = s.f;
  for (int i = 0; i < static_cast<int>(m.ItemList.size()); ++i) {
    if (!Wanted(m, settings, i)) continue;
    ItemSums sums = SumItem(m, i);
    if (!sums.Printable(i)) continue;
    const auto& item = m.ItemList[static_cast<std::size_t>(i)];
    int listed = static_cast<int>(sums.ListedFloors.size());
    // Nine floor sums fit on a line, rounded up: 9 floors give 1 line, 10 give 2. Each extra line
    // takes a row from both halves, so 2 lines leave perHalf 28 and 56 detail rows to a page.
    int nLines = (listed + 8) / 9;
    int perHalf = 30 - nLines;
    // Stands for "no floor yet", so that the first row shows its floor name and not the ditto
    // mark.
    std::string prevFloor = "9999";
    int n = 0, cnt = 0;
    auto header = [&] {
      s.StartPage();
      int gridTop = f.RowY(nLines + 1);
      for (int b : {1, 5, 10, 11, 14, 18, 19, 23, 28, 29, 32}) s.ColLine(b, gridTop);
      s.PenWidth(6);
      // Thick dividers only across the floor-sum lines: 36 columns make nine cells of four.
      for (int b : {4, 8, 12, 16, 20, 24, 28, 32}) s.Line(f.ColX(b), f.RowY(1), f.ColX(b), gridTop);
      for (int r = 1; r <= 31; ++r) s.RowLine(r, r == 1 ? 6 : 2);
      // RowLine has left the pen at width 2, so it is widened again for the line that closes the
      // floor sums.
      s.PenWidth(6);
      s.Line(f.left, gridTop, f.W, gridTop);
      s.Footer();
      s.FontSize(11);
      std::string head = item.Name() + "   ";
      if (i == kGravelItem) {
        head += "基礎 " + N(sums.Total, 10, 2) + item.Unit() + "   土間 " + N(sums.Doma, 10, 2) + item.Unit();
      } else {
        head += N(sums.Total, 10, 2) + item.Unit();
      }
      s.Cell(1, 0, head);
      s.FontSize(9);
      for (int k = 0; k < listed; ++k) {
        int fl = sums.ListedFloors[static_cast<std::size_t>(k)];
        // A floor's cell shows both kinds of 地業 rows together, while the head line gives them
        // apart. For other items the second term is 0.
        double sum = sums.FloorSum[static_cast<std::size_t>(fl)] + sums.DomaFloorSum[static_cast<std::size_t>(fl)];
        // k = 10 is the second cell of the second line: k % 9 = 1 and row 1 + 10 / 9 = 2.
        s.Text(f.left + f.unit / 60 + 4 * f.colW * (k % 9), f.TextY(1 + k / 9),
               m.FloorChoice(fl) + PadLeft(N(sum, 10, 2), 13));
      }
      for (int c : {0, 18}) {
        s.Cell(c, nLines + 1, " No");
        s.Cell(c + 1, nLines + 1, "　 名  称");
        s.Cell(c + 5, nLines + 1, "   計 算 式");
        s.Cell(c + 10, nLines + 1, "倍数");
        s.Cell(c + 11, nLines + 1, "  数 量");
        s.Cell(c + 14, nLines + 1, "   メ モ");
      }
    };
    for (const auto& row : m.DetailLists[static_cast<std::size_t>(i)]) {
      float v = RowSingle(row);
      if (v == 0) continue;  // an empty Result counts 0 and is left as it is
      // The page opens only when a row is there to be printed, so a list that exactly fills its
      // last page is not followed by an empty one.
      if (cnt == 0) header();
      int c = cnt < perHalf ? 0 : 18;
      // With nLines 1 and perHalf 29, cnt 28 lands in row 31 on the left and cnt 29 in row 3 on
      // the right.
      int r = nLines + 2 + (cnt < perHalf ? cnt : cnt - perHalf);
      int y = f.TextY(r);
      s.FontSize(9);
      s.Cell(c, r, PadLeft(std::to_string(n + 1), 4));
      s.Cell(c + 1, r, row.Name());
      std::string floor = m.FloorChoice(row.Floor());
      s.Text(f.ColX(c + 3) + f.colW / 2 + f.unit / 60, y, floor == prevFloor ? " 〃" : floor);
      prevFloor = floor;
      s.Cell(c + 10, r, PadLeft(ReplaceStarsWithX(row.Multiplier()), 4));
      s.Cell(c + 11, r, PadLeft(N(v, 10, 3), 13));
      s.FontSize(7);
      s.Text(f.ColX(c + 5) + f.colW / 10, y, ReplaceStarsWithX(row.Formula()));
      // The mark is taken out before the cut, so it uses up none of the 24 bytes.
      s.Text(f.ColX(c + 14) + f.colW / 10, y, CutAtCharacter(MemoWithoutMark(row.Memo()), 24));
      // n numbers the rows through the whole item, while cnt counts places on the page and starts
      // again at 0.
      ++n;
      ++cnt;
      if (cnt == 2 * perHalf) cnt = 0;
    }
  }
}

// --- Side-by-side list -----------------------------------------------------------

void PrintExcaGravelBlinding(TotalsModel& m, TotalsPrintJob& job, OutputSettings& settings) {
  // Puts the k-th marked rows of the three items side by side on line k, paired by position alone.
  // The marked excavation rows set the number of lines, and one その他 line with the sums of the
  // unmarked rows closes the list.
  Sheet s(m, job, settings, 34);
  const auto& f = s.f;
  SideBySideSums sums = SumSideBySide(m);
  const int items[3] = {kExcavationItem, kGravelItem, kBlindingItem};
  const int groups[3] = {7, 16, 25};
  std::vector<const TAddDetailRec*> marked[3];
  for (int g = 0; g < 3; ++g) marked[g] = MarkedRows(m, items[g]);
  auto header = [&] {
    s.StartPage();
    s.ColLine(1, f.RowY(2));
    // These four lines bound the groups and run from the top of the frame; the others start below
    // the group titles in row 0.
    for (int b : {3, 7, 16, 25}) s.ColLine(b, f.top);
    for (int b : {9, 11, 13, 14, 18, 20, 22, 23, 27, 29, 31, 32}) s.ColLine(b, f.RowY(1));
    // The first line starts at column 7, which leaves rows 0 and 1 joined in columns 0 to 6 for
    // the 名称 and 形状・部位 headings.
    for (int r = 1; r <= 31; ++r) s.RowLine(r, 2, r == 1 ? f.ColX(7) : -1);
    s.Title("[土 工 積 算]");
    s.Footer();
    s.FontSize(11);
    int y = f.top + f.top / 20 + f.rowH / 3;
    s.Text(f.TextX(0), y, "  名 称");
    s.Text(f.TextX(3), y, "  形状・部位");
    s.Cell(9, 0, "根　　切　(" + N(sums.ex, 10, 2) + " m3)");
    s.Cell(16, 0, "地業 基礎(" + N(sums.kiso, 10, 2) + "m3)" + " 土間(" + N(sums.doma, 10, 2) + "m3)");
    s.Cell(27, 0, "均ｺﾝｸﾘｰﾄ　(" + N(sums.bl, 10, 2) + " m3)");
    s.FontSize(10);
    // Each group is nine columns wide with the same inner offsets, so 7, 16 and 25 end at 34, the
    // sheet's column count.
    for (int g : groups) {
      s.Cell(g, 1, "　横");
      s.Cell(g + 2, 1, "　縦");
      s.Cell(g + 4, 1, g == 7 ? " 深さ" : "   厚");
      s.Cell(g + 6, 1, "ｶｼｮ");
      s.Cell(g + 7, 1, " 数量");
    }
  };
  // 0 means that the next line needs a new page; the first usable row is 2, under the two heading
  // rows.
  int lineRow = 0;
  std::string prevFloor = "9999";
  // Runs one step past the last marked row for the その他 line, so a page is printed even when no row
  // is marked.
  for (int k = 0; k <= sums.count; ++k) {
    if (lineRow == 0) {
      header();
      lineRow = 2;
    }
    s.FontSize(9);
    if (k < sums.count) {
      s.Cell(0, lineRow, PadLeft(std::to_string(k + 1), 4));
      for (int g = 0; g < 3; ++g) {
        // A shorter list of 地業 or blinding rows leaves its cells on this line empty.
        if (static_cast<std::size_t>(k) >= marked[g].size()) continue;
        const auto& row = *marked[g][static_cast<std::size_t>(k)];
        int col = groups[g];
        if (g == 0) {
          s.Cell(1, lineRow, " " + row.Name());
          std::string floor = m.FloorChoice(row.Floor());
          s.Cell(3, lineRow, floor == prevFloor ? "〃" : floor);
          prevFloor = floor;
          if (row.Memo().find("異形") != std::string::npos) s.Cell(5, lineRow, "異形");
        }
        Factors fa = SplitFormula(row.Formula());
        std::string across = fa.a, along = fa.b;
        // A minus in these two groups marks a product that must not be split over two columns.
        // "5*3-2*0.1" splits into 5, 3-2 and 0.1; it is shown as 5*3-2 in the first column,
        // nothing in the second and 0.1 in the third.
        if (g > 0 && fa.stars >= 2 && row.Formula().find('-') != std::string::npos) {
          across = fa.a + "*" + fa.b;
          along.clear();
        }
        s.Cell(col, lineRow, PadLeft(across, 9));
        s.Cell(col + 2, lineRow, PadLeft(along, 9));
        s.Cell(col + 4, lineRow, PadLeft(fa.c, 9));
        s.Cell(col + 6, lineRow, PadLeft(row.Multiplier(), 4));
        s.Cell(col + 7, lineRow, PadLeft(N(RowSingle(row), g == 0 ? 10 : 9, 3), 9));
      }
      ++lineRow;
      // Leaves a blank row before the その他 line. From row 31 this takes lineRow to 33, so the test
      // below has to be >= and not ==.
      if (k == sums.count - 1) ++lineRow;
      if (lineRow >= 32) lineRow = 0;
    } else {
      int y = f.TextY(lineRow);
      s.Cell(0, lineRow, PadLeft(std::to_string(sums.count + 1), 4));
      s.Cell(1, lineRow, "その他");
      // Columns 14, 23 and 32 are the quantity columns of the groups, seven to the right of 7, 16
      // and 25.
      s.Text(f.ColX(14), y, PadLeft(N(sums.uEx, 10, 3), 9));
      s.Text(f.ColX(23), y, PadLeft(N(sums.uGr, 9, 3), 9));
      s.Text(f.ColX(32), y, PadLeft(N(sums.uBl, 10, 2), 9));
      ++lineRow;
      if (lineRow == 32) lineRow = 0;
    }
  }
}

// --- Summary table -----------------------------------------------------------------

namespace {

// T and A take the foundation rows, D and B the "(土間)" rows of 地業. A and B are indexed by floor
// number, with slot 0 unused.
struct SummarySums {
  double T = 0, D = 0;
  std::vector<double> A, B;
};

// Indexes DetailLists without a check, so the item must exist; ListedItems gives only such items.
// A row with a floor out of range counts in T or D but in no floor column.
SummarySums SumForSummary(const TotalsModel& m, int item) {
  SummarySums s;
  std::size_t floors = m.FloorChoices.size();
  s.A.assign(floors + 1, 0.0);
  s.B = s.A;
  for (const auto& row : m.DetailLists[static_cast<std::size_t>(item)]) {
    double q = RowSingle(row);
    bool doma = item == kGravelItem && IsDomaName(row.Name());
    (doma ? s.D : s.T) += q;
    int f = row.Floor();
    if (f >= 1 && f <= static_cast<int>(floors)) (doma ? s.B : s.A)[static_cast<std::size_t>(f)] += q;
  }
  return s;
}

// Floors on which some row of the given items has a quantity other than 0.
std::vector<int> FloorsWithQuantities(const TotalsModel& m, const std::vector<int>& items) {
  int floors = static_cast<int>(m.FloorChoices.size());
  std::vector<bool> on(static_cast<std::size_t>(floors) + 1, false);
  for (int item : items) {
    for (const auto& row : m.DetailLists[static_cast<std::size_t>(item)]) {
      int f = row.Floor();
      // Looks at single rows and not at their sum, so a floor whose quantities cancel out still
      // gets its column.
      if (f >= 1 && f <= floors && RowSingle(row) != 0) on[static_cast<std::size_t>(f)] = true;
    }
  }
  std::vector<int> out;
  for (int f = 1; f <= floors; ++f) {
    if (on[static_cast<std::size_t>(f)]) out.push_back(f);
  }
  return out;
}

}  // namespace

void PrintSummaryTable(TotalsModel& m, TotalsPrintJob& job, OutputSettings& settings) {
  // Floors go across in groups of ten, three columns each from column 8 up to 38, and each group
  // prints all item lines again on its own pages. With no floor to show, nothing is printed.
  Sheet s(m, job, settings, 38);
  const auto& f = s.f;
  std::vector<int> listed = ListedItems(m);
  std::vector<int> floors = FloorsWithQuantities(m, listed);
  for (std::size_t g = 0; g < floors.size(); g += 10) {
    std::vector<int> group(floors.begin() + static_cast<std::ptrdiff_t>(g),
                           floors.begin() + static_cast<std::ptrdiff_t>(std::min(g + 10, floors.size())));
    // 0 asks the next line for a new page. Being local to the group, it makes each group start on
    // a fresh page with its own floor names.
    int row = 0;
    auto header = [&] {
      s.StartPage();
      for (int b : {4, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35}) s.ColLine(b, f.RowY(1));
      for (int r = 1; r <= 31; ++r) s.RowLine(r, 2);
      s.Title(settings.SummaryTitle);
      s.Footer(f.left + f.unit / 60);
      s.Text(f.left + f.unit / 60, f.top + f.top / 20, m.ProjectMemo);
      s.FontSize(10);
      s.Cell(1, 1, "項 　目");
      s.Cell(5, 1, "合 　計");
      for (std::size_t k = 0; k < group.size(); ++k) s.Cell(9 + 3 * static_cast<int>(k), 1, m.FloorChoice(group[k]));
      row = 2;
    };
    auto line = [&](const std::string& name, double total, const std::vector<double>& perFloor,
                    const std::string& unit) {
      if (row == 0) header();
      s.FontSize(10);
      s.Cell(0, row, name);
      // The total covers all floors of the item, not just the ten of this group.
      s.Cell(4, row, PadLeft(N(total, 10, 2), 12));
      s.Text(f.ColX(7) + f.colW / 5 + f.unit / 60, f.TextY(row), unit);
      for (std::size_t k = 0; k < group.size(); ++k) {
        std::string v = N(perFloor[static_cast<std::size_t>(group[k])], 10, 2);
        // Compared after rounding, so a tiny quantity leaves its cell empty too.
        if (v != "0.00") s.Cell(8 + 3 * static_cast<int>(k), row, PadLeft(v, 11));
      }
      // A line never falls below the frame: the next one goes to a new page.
      if (++row >= 32) row = 0;
    };
    for (int item : listed) {
      SummarySums sums = SumForSummary(m, item);
      if (sums.T + sums.D == 0) continue;
      const auto& rec = m.ItemList[static_cast<std::size_t>(item)];
      if (item == kGravelItem) {
        // 地業 takes two lines, and both are printed even if one of the sums is 0.
        line("基礎地業", sums.T, sums.A, rec.Unit());
        line("土間地業", sums.D, sums.B, rec.Unit());
      } else {
        line(rec.Name(), sums.T, sums.A, rec.Unit());
      }
    }
  }
}

// --- By-part table ------------------------------------------------------------------

namespace {

struct PartSums {
  double T = 0;
  std::vector<double> P;  // by part index 0..100
};

// Only rows of the parts the table lists count, so each column total is the
// sum of the part lines it shows.
PartSums SumForParts(const TotalsModel& m, int item, const std::vector<int>& parts) {
  PartSums s;
  s.P.assign(kPartCount + 1, 0.0);
  for (const auto& row : m.DetailLists[static_cast<std::size_t>(item)]) {
    int p = row.Part();
    // Also keeps the index into P within the listed parts, which must not go above kPartCount.
    if (std::find(parts.begin(), parts.end(), p) == parts.end()) continue;
    double q = RowSingle(row);
    s.T += q;
    s.P[static_cast<std::size_t>(p)] += q;
  }
  return s;
}

}  // namespace

// Items go across, eleven to a page after the name column, and parts go down. Besides drawing, it
// changes its arguments: an empty building area becomes "0" and the item totals of the model are
// updated.
void PrintPartTable(TotalsModel& m, TotalsPrintJob& job, OutputSettings& settings) {
  Sheet s(m, job, settings, 12);
  const auto& f = s.f;
  std::vector<int> listed = ListedItems(m);
  std::vector<int> parts = ListedParts(m);
  float area = BuildingAreaValue(settings);

  // UpdateItemTotal takes no item argument, so each listed item is selected in turn and the user's
  // selection is put back afterwards.
  int keep = m.SelectedItem;
  for (int item : listed) {
    m.SelectedItem = item;
    m.UpdateItemTotal();
  }
  m.SelectedItem = keep;

  std::vector<int> columns;
  for (int item : listed) {
    // A small tolerance instead of a test for 0, since sums of rounded singles may leave a tiny
    // remainder.
    if (std::fabs(SumForParts(m, item, parts).T) > 0.0001) columns.push_back(item);
  }
  // Part lines that need more rows than a page holds continue on further
  // pages with the same columns.
  constexpr int kPartRows = 29;
  // Rounds up: 29 parts give one page, 30 give (30 + 28) / 29 = 2.
  std::size_t partPages = std::max<std::size_t>(1, (parts.size() + kPartRows - 1) / kPartRows);
  for (std::size_t c0 = 0; c0 < columns.size(); c0 += 11) {
    for (std::size_t pp = 0; pp < partPages; ++pp) {
      std::size_t firstPart = pp * kPartRows;
      std::size_t lastPart = std::min(parts.size(), firstPart + kPartRows);
      s.StartPage();
      for (int b = 1; b <= 11; ++b) s.ColLine(b, f.top);
      for (int r = 1; r <= 31; ++r) s.RowLine(r, r == 3 ? 4 : 2);
      s.PenWidth(6);
      s.Title("部位別集計表", f.left);
      s.Memo(f.left + f.unit / 60);
      s.FontSize(10);
      int x = f.left + f.unit / 60 + f.colW / 3;
      s.Text(x, f.TextY(0), "部位");
      s.Text(x, f.TextY(1), " 計");
      s.FontSize(8);
      s.Cell(0, 2, "比率(/建築面積)");
      if (firstPart < lastPart) s.FontSize(10);
      for (std::size_t j = firstPart; j < lastPart; ++j) {
        s.Cell(0, static_cast<int>(j - firstPart) + 3, m.PartName(parts[j]));
      }
      s.PageNumber(6);
      for (std::size_t k = c0; k < std::min(columns.size(), c0 + 11); ++k) {
        int col = static_cast<int>(k - c0) + 1;
        int item = columns[k];
        const auto& rec = m.ItemList[static_cast<std::size_t>(item)];
        // Summed over all listed parts, so each continuation page repeats the full total and
        // ratio.
        PartSums sums = SumForParts(m, item, parts);
        s.FontSize(10);
        s.Cell(col, 0, CutAtCharacter(rec.Name(), 8) + "(" + rec.Unit() + ")");
        s.FontSize(9);
        std::string total = N(sums.T, 10, 2);
        if (total != "0.00") s.Cell(col, 1, PadLeft(total, 13));
        // An empty or zero area leaves the ratio row blank and avoids a division by 0.
        if (area > 0.001f) {
          s.Cell(col, 2, PadLeft("(" + FormatFixed2(static_cast<float>(sums.T / area)) + ")", 13));
        }
        for (std::size_t j = firstPart; j < lastPart; ++j) {
          if (m.PartName(parts[j]).empty()) break;
          std::string v = N(sums.P[static_cast<std::size_t>(parts[j])], 10, 2);
          if (v != "0.00") s.Cell(col, static_cast<int>(j - firstPart) + 3, PadLeft(v, 13));
        }
      }
    }
  }
}

// --- Per-floor detail list ---------------------------------------------------------

void PrintItemDetailByFloor(TotalsModel& m, TotalsPrintJob& job, OutputSettings& settings) {
  // Goes floor by floor and, within a floor, item by item, with new pages for each pair that has
  // rows to show. The floor count comes from the project header and not from FloorChoices.
  Sheet s(m, job, settings, 36);
  const auto& f = s.f;
  int floors = m.Program().ProjectHeader.Basements() + 1;
  for (int fl = 1; fl <= floors; ++fl) {
    for (int i = 0; i < static_cast<int>(m.ItemList.size()); ++i) {
      if (!Wanted(m, settings, i)) continue;
      const auto& item = m.ItemList[static_cast<std::size_t>(i)];
      double total = 0, floorSum = 0;
      float domaTotal = 0, domaFloor = 0;
      // Sums the item over all floors and over this one in a single pass, because the head line
      // shows both. It is repeated for each floor.
      for (const auto& row : m.DetailLists[static_cast<std::size_t>(i)]) {
        if (!HasResult(row)) continue;
        double v = RowValue(row);
        if (i == kGravelItem && IsDomaName(row.Name())) {
          domaTotal += static_cast<float>(v);
          if (row.Floor() == fl) domaFloor += static_cast<float>(v);
        } else {
          total += v;
          if (row.Floor() == fl) floorSum += v;
        }
      }
      // Tests the sum over all floors; an item that has no rows just on this floor passes, but
      // opens no page below.
      if (total == 0 && !(i == kGravelItem && domaTotal != 0)) continue;
      std::string unit = item.Unit();
      std::string head = m.FloorChoice(fl) + item.Name();
      if (i == kGravelItem) {
        head += "  (基礎" + FormatFixed2D(floorSum) + unit + "   土間" + FormatFixed2D(domaFloor) + unit + ")" +
                "  総量=(基礎 " + FormatFixed2D(total) + unit + "   土間 " + FormatFixed2D(domaTotal) + unit + ")";
      } else {
        head += "(" + FormatFixed2D(floorSum) + unit + ")" + "  総量=" + FormatFixed2D(total) + unit;
      }
      auto header = [&] {
        s.StartPage();
        for (int b : {1, 4, 11, 14, 18, 19, 22, 29, 32}) s.ColLine(b, f.RowY(1));
        for (int r = 1; r <= 31; ++r) s.RowLine(r, 2);
        // Footer leaves the font at size 11, and the head line after it is drawn in that size.
        s.Footer();
        s.Cell(1, 0, head);
        s.FontSize(10);
        for (int c : {0, 18}) {
          s.Cell(c, 1, " No");
          s.Cell(c + 1, 1, "　 名  称");
          s.Cell(c + 5, 1, "   計 算 式");
          s.Cell(c + 11, 1, " 倍数");
          s.Cell(c + 14, 1, "  数 量");
        }
      };
      int n = 0, cnt = 0;
      for (const auto& row : m.DetailLists[static_cast<std::size_t>(i)]) {
        if (row.Floor() != fl || RowValue(row) == 0) continue;
        if (cnt == 0) header();
        int c = cnt < 30 ? 0 : 18;
        // Both halves use rows 2 to 31: cnt 29 is row 31 on the left, cnt 30 is row 2 on the
        // right.
        int r = cnt % 30 + 2;
        s.FontSize(10);
        s.Cell(c, r, PadLeft(std::to_string(n + 1), 4));
        s.Cell(c + 1, r, row.Name());
        s.Cell(c + 11, r, PadLeft(ReplaceStarsWithX(row.Multiplier()), 7));
        // The stored text is printed as it is, not formatted again from the number.
        s.Cell(c + 15, r, PadLeft(row.Result(), 11));
        std::string formula = ReplaceStarsWithX(row.Formula());
        // A long formula gets the small font to fit its columns. It is drawn last, and the next
        // row sets size 10 again.
        if (Cp932Length(formula) > 30) s.FontSize(7);
        s.Cell(c + 4, r, formula);
        ++n;
        if (++cnt == 60) cnt = 0;
      }
    }
  }
}

}  // namespace mirn::totals
