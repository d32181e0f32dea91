/*
 * Prints the excavation drawing on a printer canvas, and the two sheets that calibrate and check
 * its scale. RunPrintCommand copies the check boxes into the store's print flags, then runs one
 * job for the mass sheet, when a mass element exists, and again for the other elements. Within a
 * job PrintPageSetup must come first: it fixes the print area, the section slots, the scale and
 * the origin that the later steps read from the store. The steps after it paint over one another,
 * so their order decides what stays visible. Sections and member outlines pass through shared
 * results in store_.section and the walk's lookups, which the next build or lookup overwrites, so
 * they are read at once.
 */
#include "plan/exca_print.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "excavation/contour_tracing.h"
#include "excavation/exca_clear.h"
#include "geometry/geometry.h"
#include "plan/plan_repaint.h"
#include "plan/section_view.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace mirn::plan {

using excavation::TExcaElementRec;
using excavation::TPlanLineRec;
using excavation::TPlanPointRec;

namespace {

int Round(double v) { return RoundToDevice(v); }
// The length in code page 932 stands in for the text width: a half-width character is one byte and
// about half the font height wide, a full-width one two bytes and the full height. Callers centre
// a text by stepping back bytes * height / 4, e.g. 4 bytes at height 40 step back 40 pixels, half
// of the 80 the text takes.
int Bytes932(const std::string& s) { return static_cast<int>(Cp932Length(s)); }

// The remarks column has 30 rows and row 0 holds its heading, so rows 1 to 29 remain for depths.
constexpr int kLegendRows = 29;
// Work table of the distinct depths; further depths are dropped.
constexpr std::size_t kLegendTable = 334;

// The escapement is in tenths of a degree: 900 turns the text upright along the y axis, and
// callers holding a fraction of a full turn multiply it by 3600, so 0.25 gives 900.
Font RulerFontOf(int height, int weight, int escapement) {
  Font f;
  f.face = "ＭＳゴシック";
  f.height = height;
  f.weight = weight;
  f.escapement = escapement;
  return f;
}

// Prints the outlines of the members the walk hands over, in black, with
// their labels when their name boxes are checked.
class PrintMemberVisitor : public MemberVisitor {
 public:
  // The mapping is held as a copy, so the visitor must be made after PrintPageSetup has fixed the
  // scale and origin. The canvas, controls and printer are references and must outlive the walk.
  PrintMemberVisitor(Canvas& canvas, const PlanMapping& map, const PrintControls& c, const Printer& printer)
      : canvas_(canvas), map_(map), c_(c), printer_(printer) {}
  bool Shows() const override { return false; }

  // Draws from walk.outline, which has to hold this member's points when the call comes. A name
  // that IsFName accepts is a polygon of 12 points; for other names the ColumnShape left in the
  // lookups chooses between a circle, a figure with one arc side and a quadrilateral.
  void Footing(MemberWalk& walk, int, int pass, const std::string& name, Colour) override {
    const auto& ob = walk.outline;
    canvas_.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
    canvas_.SetBrush({colours::White, BrushStyle::Clear});
    auto at = [&](int i) {
      return map_.Map(ob.FootingPtsX[static_cast<std::size_t>(i)], ob.FootingPtsY[static_cast<std::size_t>(i)]);
    };
    if (IsFName(name)) {
      std::vector<Point> pts;
      for (int i = 0; i < 12; ++i) pts.push_back(at(i));
      canvas_.Polygon(pts);
    } else {
      const int shape = walk.lookups.ColumnShape;
      if (shape == 2) {
        const Point c = at(0);
        // For a circle, point 0 is the centre and FootingPtsX[1] is no coordinate but the radius
        // in plan units, hence Length instead of Map.
        const int r = map_.Length(ob.FootingPtsX[1]);
        canvas_.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
      } else if (shape == 3 && walk.lookups.ColumnDims[2] != 0) {
        // Points 0 to 3 give three straight sides, and the arc from point 3 back to point 0 closes
        // the figure. Point 4 is the arc's centre and FootingPtsX[7] its radius.
        canvas_.MoveTo(at(0).x, at(0).y);
        for (int i = 1; i <= 3; ++i) canvas_.LineTo(at(i).x, at(i).y);
        const Point c = at(4);
        const int r = map_.Length(ob.FootingPtsX[7]);
        canvas_.Arc(c.x - r, c.y - r, c.x + r, c.y + r, at(3).x, at(3).y, at(0).x, at(0).y);
      } else {
        canvas_.Polygon({at(0), at(1), at(2), at(3)});
      }
    }
    // The name is tied to pass 1 so that a call with another pass number draws the outline without
    // writing the label again. Element 8 of the two work arrays holds the label position.
    if (pass == 1 && c_.cbFszPrtCol) {
      const int h = PageUnits(printer_, c_.seColLetter, 2);
      Label(name, h, 0, ob.OutlineWork1[8], ob.OutlineWork2[8]);
    }
  }

  void Run(MemberWalk& walk, int line, int first, int, Colour) override {
    const auto& ob = walk.outline;
    canvas_.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
    canvas_.SetBrush({colours::White, BrushStyle::Clear});
    const TPlanLineRec& s = walk.store.plan.Line(line, first);
    if (s.Kind() == 2) walk.lookups.GirderOffset(walk.store.plan, line, first, walk.lookups.WallThick);
    DrawRunOutline(canvas_, map_, walk, s);
    // PrintPage walks the runs twice, with NunoPass 0 and then 1. Naming girders in the first walk
    // alone keeps the name from being printed twice.
    if (walk.store.PlanItemKind == kItemGirder && c_.cbFszPrtBeam && !walk.lookups.NunoPass) {
      std::string text = s.GirderName();
      const std::string nuno = walk.lookups.GetGirderNuno(text);
      if (!nuno.empty()) text += "(" + nuno + ")";
      const bool arc = s.Kind() == 2;
      const int a = arc ? s.ArcFrom() : s.FromPoint(), b = arc ? s.ArcTo() : s.ToPoint();
      const auto& pts = walk.store.plan.PlanPoints;
      // Point numbers can be stored negative, and adding 10000 gives the real index, e.g. -9995
      // means point 5. A number still out of range gives null, and the turn then stays 0, so the
      // name is written level.
      auto pos = [&](int i) -> const TPlanPointRec* {
        if (i < 0) i += 10000;
        if (i < 0 || i >= walk.store.plan.PlanPointCount) return nullptr;
        return &pts[static_cast<std::size_t>(i)];
      };
      float turn = 0;
      if (const auto *pa = pos(a), *pb = pos(b); pa && pb)
        turn = SegmentTurn(pa->X() + pa->DX(), pa->Y() + pa->DY(), pb->X() + pb->DX(), pb->Y() + pb->DY());
      const int h = PageUnits(printer_, c_.seBeamLetter, 2);
      Label(text, h, Round(turn * 3600.0), ob.OutlineWork1[8], ob.OutlineWork2[8]);
    }
  }

 private:
  // Centres the text on the plan point (x, y), h being the letter height in printer pixels. The
  // clear brush lets lines under the text show through, unlike the element labels, which cover
  // them.
  void Label(const std::string& text, int h, int escapement, float x, float y) {
    if (text.empty()) return;
    canvas_.SetFont(RulerFontOf(h, 400, escapement));
    canvas_.SetBrush({colours::White, BrushStyle::Clear});
    const Point p = map_.Map(x, y);
    canvas_.TextOut(p.x - Bytes932(text) * h / 4, p.y - h / 2, text);
  }

  Canvas& canvas_;
  PlanMapping map_;
  const PrintControls& c_;
  const Printer& printer_;
};

}  // namespace

// Converts a length on a nominal sheet of 4720 by 6774 units into printer pixels, the two numbers
// changing places in landscape. Axis 1 follows the page width and other values the height. On a
// portrait page 9440 pixels wide, 50 units along axis 1 become 100 pixels. The product is formed
// in 64 bits so that it cannot overflow before the division, which drops the fraction.
int PageUnits(const Printer& printer, int v, int axis) {
  const bool landscape = printer.GetOrientation() == Orientation::Landscape;
  const long long pw = printer.PageWidth(), ph = printer.PageHeight();
  if (axis == 1) return static_cast<int>(pw * v / (landscape ? 6774 : 4720));
  return static_cast<int>(ph * v / (landscape ? 4720 : 6774));
}

// Gives printer pixels per real millimetre at 1/100. Without a calibration length it relies on the
// nominal resolution: 600 dpi gives 600 / 25.4 / 100 = 0.2362. With one, the pixels of the printed
// line are divided by the metres the user read off it: 2360 pixels read as 9.99 m give 2360 / 9990
// = 0.2362. The measured value must not be 0.
float CalibratedScale(const PrintOptions& o, double measured, int resolution) {
  if (o.CalibLength == 0) return static_cast<float>(resolution / 25.4 / 100.0);
  return static_cast<float>(o.CalibLength / (measured * 1000.0));
}

ExcaDrawingPrint::ExcaDrawingPrint(TFszStore& store, MemberWalk& walk, PrintOptions& options,
                                   const PrintControls& controls, const PrintContext& context, Printer& printer)
    : store_(store), walk_(walk), o_(options), c_(controls), ctx_(context), printer_(printer) {}

// Builds the mapping from the view at each call, so it follows the scale and origin as they stand;
// before PrintPageSetup they are still those of the previous user of the view.
Point ExcaDrawingPrint::Map(float x, float y) const { return MappingOf(store_.view).Map(x, y); }

// Prints one sheet, mass or other according to PrtMassSheet, which the caller sets beforehand.
// When the document cannot be started it returns false with the store untouched.
bool ExcaDrawingPrint::PrintExcaDrawing() {
  auto& g = store_.exca;
  if (!printer_.BeginTitledDoc(SheetTitle())) return false;
  const std::int32_t keepKind = store_.PlanItemKind;
  // PickKind serves as the holding place for PlanMode while printing, so nothing called from
  // PrintPage may change it, or the restore would put back a wrong mode.
  store_.ui.PickKind = g.PlanMode;
  store_.ui.PrintingPlan = 1;
  // Shared by the normal and the failing path. It also clears the pass flags, since an exception
  // can leave PrintPage or the section measuring with one of them still set.
  auto restore = [&] {
    g.PlanMode = store_.ui.PickKind;
    store_.PlanItemKind = keepKind;
    walk_.lookups.NunoPass = 0;
    store_.plan.UpperPass = 0;
    store_.exca.PrintNoRuns = 0;
    store_.ui.PrintingPlan = 0;
  };
  try {
    PrintPage();
  } catch (...) {
    restore();
    // Abort drops the half-drawn page, where EndDoc would send it to the printer. The store is put
    // right before this and before the exception goes on to the caller.
    if (printer_.Printing()) printer_.Abort();
    throw;
  }
  restore();
  printer_.EndDoc();
  return true;
}

void ExcaDrawingPrint::PrintPage() {
  // RunPrintCommand uses the same job for two sheets, so the records of the first must not be left
  // in the list for the second.
  sections.clear();
  PrintPageSetup();
  store_.view.PlanScale = store_.view.PrintScale;
  PrintTitleBlock();
  PrintExcaElements();
  if (store_.print.PrtSectionX || store_.print.PrtSectionY) {
    // Stacked upward from the bottom of the drawing area, the last line
    // lowest: each takes the room it reserved.
    const double f = store_.view.PrintScale * 1000.0;
    int base = store_.print.PrintAreaBottom - 33;
    // f is pixels per metre, and a slot takes twice its room, matching the 2 * A that the page
    // set-up kept free. With a room of 1.5 m and f = 236.2 the next section's base lies about 709
    // pixels higher.
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
      PrintGridSection(it->line, base);
      base -= Round(2 * it->room * f);
    }
    // The sections were recorded from the bottom up; reversing puts them back into the order of
    // slots_.
    std::reverse(sections.begin(), sections.end());
  }
  PrintGridLines();
  PrintXSpans();
  PrintYSpans();

  PrintMemberVisitor visitor(C(), MappingOf(store_.view), c_, printer_);
  auto& lk = walk_.lookups;
  lk.NunoPass = 0;
  store_.PlanItemKind = kItemGirder;
  for (int l = 0; l < store_.plan.PlanLineCount; ++l) walk_.WalkRuns(l, &visitor);
  // The second walk differs in NunoPass alone: the visitor draws the run outlines again but writes
  // no girder names.
  lk.NunoPass = 1;
  store_.PlanItemKind = kItemGirder;
  for (int l = 0; l < store_.plan.PlanLineCount; ++l) walk_.WalkRuns(l, &visitor);
  lk.NunoPass = 0;
  store_.PlanItemKind = kItemFooting;
  for (int i = 0; i < store_.plan.PlanPointCount; ++i) walk_.DrawFootingOutline(i, &visitor);
  store_.plan.UpperPass = 0;
  // The labels come last because each paints a filled background that has to cover the fills, grid
  // and member lines beneath it.
  PrintElementLabels();
}

// Fixes the print area, measures the sections to be printed, then picks the largest scale of
// 1/100, 1/200 and so on to 1/5000 at which plan and sections fit, and centres the plan. The title
// block depends on it for the denominator and, through DrawingKind, for slots_.
void ExcaDrawingPrint::PrintPageSetup() {
  auto& v = store_.view;
  auto& p = store_.print;
  const int PW = printer_.PageWidth(), PH = printer_.PageHeight();
  const auto measured = MeasuredValue(o_.MeasuredText);
  v.PrintScale = CalibratedScale(o_, measured.value_or(1.0), printer_.Resolution());
  // One hundredth of the page width in whole pixels, the integer division dropping the rest.
  // PrintTitleBlock works out the same value and the two must agree.
  const float u = static_cast<float>(PW / 100);
  p.PrintAreaLeft = PU(50, 1);
  p.PrintAreaTop = PU(50, 2);
  p.PrintAreaRight = PW - PU(50, 1);
  p.PrintAreaBottom = PH - PU(50, 2);
  p.PrintAreaRight -= PU(PW - Round(92 * u), 1);
  // With the 50 units already taken, 200 and 100 more put the bottom of the area 350 units above
  // the page end. The title block starts at 250, so a strip of 100 units stays free for the names
  // PrintXSpans writes below the area.
  p.PrintAreaBottom -= PU(200, 2);
  p.PrintAreaBottom -= PU(100, 2);
  p.PrintAreaLeft += PU(100, 2);

  // Room for the sections: each printed line is measured.
  auto& sec = store_.section;
  sec.SectionRange = 0;
  slots_.clear();
  // A collects the rooms as a negative sum, so subtracting 2 * A further down enlarges the height
  // that must fit. B is the counterpart for the width and stays 0.
  float A = 0;
  const float B = 0;
  const auto& g = store_.exca;
  if (g.SectionLineCount > 0 && (p.PrtSectionX || p.PrtSectionY)) {
    // Set just while measuring. Should BuildSection throw, the restore in PrintExcaDrawing clears
    // it.
    store_.exca.PrintNoRuns = 1;
    const int n = std::min<int>(g.SectionLineCount, excavation::kMaxSectionLines);
    for (int k = 0; k < n; ++k) {
      const int line = g.SectionLines[static_cast<std::size_t>(k)];
      BuildSection(store_, walk_, line, ctx_.slabGL);
      // A line without cuts, with an extent under 1 mm, or crossing no element gets no slot. It is
      // then neither printed nor named in the title block, as both go by slots_.
      if (sec.ExcaCuts.empty() || sec.SectionExtent < 0.001f || !SectionStartX(line)) continue;
      // The room is the depth of the lowest level below 0: a lowest level of -2.4 needs 2.4 m.
      // Levels at or above 0 need none, and values of -9000 or less count as no level found.
      const float room = sec.SectionLowest < 0 && sec.SectionLowest > -9000 ? -sec.SectionLowest : 0;
      slots_.push_back({line, room});
      if (p.PrtSectionX) A -= room;
    }
    store_.exca.PrintNoRuns = 0;
  }
  // The extents have to be known before the fit below, which reads PrintExtW and PrintExtH.
  CalcPrintExtents();

  const int W = p.PrintAreaRight - p.PrintAreaLeft, H = p.PrintAreaBottom - p.PrintAreaTop;
  const float base = v.PrintScale;
  int k = 1;
  // Tries 1/100, 1/200 and onward until both directions fit strictly inside the area. With a base
  // of 0.2362, a plan 60 m wide and 5000 pixels to fill, k = 1 needs 14172 pixels, k = 2 needs
  // 7086 and k = 3 needs 4724, so the width allows 1/300.
  for (; k <= 50; ++k) {
    const double s = base / static_cast<double>(k);
    if (Round((p.PrintExtW - 2 * B) * s * 1000) < W && Round((p.PrintExtH - 2 * A) * s * 1000) < H) break;
  }
  // When nothing fits the loop ends with 51, so the scale stays at 1/5000 and the drawing may run
  // past the area.
  if (k > 50) k = 50;
  o_.ScaleDenominator = 100 * k;
  v.PrintScale = base / static_cast<float>(k);
  const double s = v.PrintScale;
  v.ViewCentreX = (p.PrintAreaRight + Round(2 * B * s * 1000) - p.PrintAreaLeft) / 2 + p.PrintAreaLeft;
  // A is zero or negative, so the bottom is raised by the height kept for the sections and the
  // plan is centred in what remains above them.
  v.ViewCentreY = (p.PrintAreaBottom + Round(2 * A * s * 1000) - p.PrintAreaTop) / 2 + p.PrintAreaTop;
  // The origin is the pixel of plan point (0, 0), chosen so that the middle of the extents falls
  // on the view centre. With 78.74 pixels per metre, a width of 60 m and a least x of 10 m, it
  // lies 2362 + 787 pixels left of the centre, and x = 10 m lands 2362 left of it. The y signs are
  // reversed because page pixels count downward.
  v.PlanOriginX = v.ViewCentreX - Round(p.PrintExtW / 2 * s * 1000) - Round(p.PrintMinX * s * 1000);
  v.PlanOriginY = v.ViewCentreY + Round(p.PrintExtH / 2 * s * 1000) + Round(p.PrintMinY * s * 1000);
  v.PlanScale = v.PrintScale;
}

// Finds the box around what is drawn. Elements count whichever sheet they belong to, so the mass
// sheet and the other one get the same extents and hence the same scale. Boundary and dimension
// lines widen the box only when their boxes are checked.
void ExcaDrawingPrint::CalcPrintExtents() {
  auto& p = store_.print;
  const auto& g = store_.exca;
  float minX = 9999, maxX = -9999, minY = 9999, maxY = -9999;
  auto take = [&](float x, float y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  };
  for (const TExcaElementRec& e : g.excavation) {
    // The stored count is held to the capacity of the point arrays before it is used as an index
    // limit.
    const int n = std::clamp(e.ptnum(), 0, excavation::exca_layout::kMaxPoints);
    for (int i = 0; i < n; ++i) take(e.x(i), e.y(i));
  }
  if (c_.CheckBox[8]) {
    const int b = g.CurBorder;
    for (int i = 0; i < std::min(g.BorderCount[static_cast<std::size_t>(b)], excavation::kMaxBorderPoints); ++i)
      take(g.BorderX[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)],
           g.BorderY[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)]);
  }
  if (c_.CheckBox[5]) {
    for (int i = 0; i < std::min(g.DimLineCount, excavation::kMaxDimLines); ++i) {
      const auto& d = g.DimLines[static_cast<std::size_t>(i)];
      take(d.x0(), d.y0());
      take(d.x1(), d.y1());
    }
  }
  p.PrintExtW = maxX - minX;
  p.PrintExtH = maxY - minY;
  p.PrintMinX = minX;
  p.PrintMinY = minY;
}

// Depends on PrtMassSheet, so the flag must be set before PrintExcaDrawing begins the document.
std::string ExcaDrawingPrint::SheetTitle() const {
  return ctx_.floorName + "根切図_" + (store_.print.PrtMassSheet ? "総掘部" : "壷掘部");
}

// Lists what the sheet shows, for the title block. It reads slots_ and is therefore valid only
// after PrintPageSetup.
std::string ExcaDrawingPrint::DrawingKind() const {
  const auto& p = store_.print;
  const auto& g = store_.exca;
  auto lineName = [&](int k) {
    const int l = g.SectionLines[static_cast<std::size_t>(k)];
    if (l < 0 || static_cast<std::size_t>(l) >= store_.grid.GridLineNames.size()) return std::string();
    return Trim(store_.grid.GridLineNames[static_cast<std::size_t>(l)].Text());
  };
  // Only lines whose section the page set-up placed are named.
  auto printed = [&](int k) {
    const int l = g.SectionLines[static_cast<std::size_t>(k)];
    return std::any_of(slots_.begin(), slots_.end(), [&](const SectionSlot& s) { return s.line == l; });
  };
  std::string s = ctx_.floorName + "根切図";
  s += p.PrtMassSheet ? " / 総掘部" : " / 壷掘部";
  // At most the first two section lines are named. The count is tested before printed(k) and
  // lineName(k), so an unused entry of SectionLines is not read.
  if (p.PrtSectionX && g.SectionLineCount > 0 && printed(0)) s += " / " + lineName(0) + "通断面";
  if (p.PrtSectionY && g.SectionLineCount > 1 && printed(1)) s += " " + lineName(1) + "通断面";
  if (p.PrtDetailNumbers) s += " 番号";
  if (p.PrtDepths) s += " 深さ";
  if (c_.CheckBox[8] && g.BorderCount[static_cast<std::size_t>(g.CurBorder)] >= 1) s += " 境界";
  return s;
}

// Collects the distinct depths with their colours, from the elements of both sheets.
std::vector<ExcaDrawingPrint::LegendEntry> ExcaDrawingPrint::LegendDepths() const {
  std::vector<LegendEntry> table;
  for (const TExcaElementRec& e : store_.exca.excavation) {
    if (e.atri() == -1) continue;
    const float d = e.Cdepth();
    // Depths less than 5 mm from an entry already taken share it, and the first element met gives
    // the depth and colour: after -1.500, a depth of -1.503 adds nothing while -1.506 gets its own
    // entry.
    const bool seen = std::any_of(table.begin(), table.end(),
                                  [&](const LegendEntry& t) { return std::fabs(t.depth - d) < 0.005f; });
    if (!seen && table.size() < kLegendTable) table.push_back({d, static_cast<Colour>(e.ccolor())});
  }
  // Depths of 0 or less come first, deepest at the top, then the positive ones from the largest
  // down: -3.2, -1.5, 0, 1.2, 0.4.
  std::stable_sort(table.begin(), table.end(), [](const LegendEntry& a, const LegendEntry& b) {
    const bool an = a.depth <= 0, bn = b.depth <= 0;
    if (an != bn) return an;
    return an ? a.depth < b.depth : a.depth > b.depth;
  });
  return table;
}

void ExcaDrawingPrint::PrintTitleBlock() {
  Canvas& c = C();
  const auto& p = store_.print;
  const int PW = printer_.PageWidth(), PH = printer_.PageHeight();
  const float u = static_cast<float>(PW / 100);
  c.SetPen({colours::Black, 2, PenStyle::Solid, PenMode::Copy});
  c.SetBrush({colours::White, BrushStyle::Clear});
  Font f;
  f.face = "ＭＳ Ｐゴシック";
  f.size = 8;
  c.SetFont(f);
  // The block spans from 250 to 110 units above the page end, below the drawing area that
  // PrintPageSetup ends at 350.
  const int L = PU(50, 1), R = PW - PU(50, 1), T = PH - PU(250, 2), Bt = PH - PU(110, 2);
  const int dx = PU(25, 1), dy = PU(45, 2);
  // Columns are placed in hundredths of the page width from the left margin. Number 92 is also the
  // left edge of the remarks column, so the two line up.
  auto x = [&](int n) { return L + Round(n * u); };
  c.Rectangle(L, T, R, Bt);
  for (int n : {5, 13, 18, 48, 53, 61, 66, 87, 92}) {
    c.MoveTo(x(n), T);
    c.LineTo(x(n), Bt);
  }
  const std::pair<int, std::string> cells[] = {
      {L, "工事番号"},         {x(13), "工事名称"}, {x(18), ctx_.projectName}, {x(48), "年 月 日"},
      {x(61), "図面種類"},     {x(66), DrawingKind()}, {x(87), "　縮尺"},
      {x(92), "1/" + std::to_string(o_.ScaleDenominator)}};
  for (const auto& [left, text] : cells) c.TextOut(left + dx, T + dy, text);

  // Remarks column.
  const int top = PU(50, 2);
  // The 30 rows share the height from 50 units below the top to 400 above the page end, which
  // keeps the column clear of the title block.
  const int h = (PH - PU(400, 2) - top) / 30;
  for (int r = 0; r < 30; ++r) {
    // When the total is printed, row 27 gets no box and the legend skips it, which sets the total
    // in rows 28 and 29 apart.
    if (p.PrtTotal && r == 27) continue;
    c.Rectangle(x(92), top + r * h, R, top + (r + 1) * h);
  }
  c.TextOut(x(92) + dx, top + dy, "備　考");
  if (p.PrtColoured) {
    int row = 1;
    for (const auto& e : LegendDepths()) {
      if (p.PrtTotal && row == 27) ++row;
      if (row > kLegendRows) break;
      const int rt = top + row * h, rb = top + (row + 1) * h;
      c.SetBrush({e.colour, BrushStyle::Solid});
      c.Rectangle(x(92) + dx, rt + dy, x(92) + 4 * dx, rb - dy);
      c.SetBrush({colours::White, BrushStyle::Clear});
      c.TextOut(x(92) + 5 * dx, rt + dy, FormatFixed3(e.depth) + "m");
      ++row;
    }
  }
  if (p.PrtTotal) {
    c.TextOut(x(92) + dx, top + 28 * h + dy, "根切総量");
    c.TextOut(x(92) + dx, top + 29 * h + dy, FormatFixed2(store_.exca.ExcaTotal) + "m3");
  }
}

// Splits the elements between the two sheets: part kPartMass goes on the mass sheet and other
// parts on the other one. An element with atri -1 is on neither.
bool ExcaDrawingPrint::OnSheet(const TExcaElementRec& e) const {
  return e.atri() != -1 && (e.CPart() == excavation::kPartMass) == (store_.print.PrtMassSheet != 0);
}

void ExcaDrawingPrint::PrintExcaElements() {
  Canvas& c = C();
  auto& g = store_.exca;
  const auto& p = store_.print;
  // Boundary and dimension lines are drawn before the elements, so coloured fills cover them where
  // they overlap.
  if (c_.CheckBox[8] && g.BorderCount[static_cast<std::size_t>(g.CurBorder)] >= 1) PrintBoundary();
  if (p.PrtDimLines) PrintDimLines();
  c.SetPen({colours::Black, 2, PenStyle::Solid, PenMode::Copy});
  // Taken before the loop because RestoreExcaSnapshot, run after it for a coloured print, needs
  // the state from before the triangulation, which works in the group's own g.poly.
  excavation::SaveExcaSnapshot(g);
  for (const TExcaElementRec& e : g.excavation) {
    if (!OnSheet(e)) continue;
    if (p.PrtColoured) {
      const Colour col = static_cast<Colour>(e.ccolor());
      c.SetPen({col, 2, PenStyle::Solid, PenMode::Copy});
      c.SetBrush({col, BrushStyle::Solid});
      // The fill is painted as triangles, whose corners are left in g.poly until the next element
      // overwrites them. The pen has the fill colour, so the seams between triangles do not show.
      const int t = excavation::TriangulateExca(g.poly, e);
      for (int k = 0; k < t; ++k) {
        const auto& tx = g.poly.TriX[static_cast<std::size_t>(k)];
        const auto& ty = g.poly.TriY[static_cast<std::size_t>(k)];
        c.Polygon({Map(tx[0], ty[0]), Map(tx[1], ty[1]), Map(tx[2], ty[2])});
      }
    } else {
      c.SetPen({colours::Black, 4, PenStyle::Solid, PenMode::Copy});
      c.SetBrush({colours::White, BrushStyle::Clear});
      const auto runs = excavation::SideRuns(e);
      // Each run lists vertex numbers. Several runs, or one that does not return to its start such
      // as 2 3 0, are drawn as open polylines. One closed run such as 0 1 2 3 0, or no run, goes
      // on to the polygon over the vertices below.
      if (runs.size() > 1 || (runs.size() == 1 && runs[0].front() != runs[0].back())) {
        // A slit joining a court is no side.
        for (const auto& run : runs) {
          std::vector<Point> pts;
          for (const int v : run) pts.push_back(Map(e.x(v), e.y(v)));
          c.Polyline(pts);
        }
        continue;
      }
      std::vector<Point> pts;
      const int n = std::clamp(e.ptnum(), 0, excavation::exca_layout::kMaxPoints);
      for (int k = 0; k < n; ++k) pts.push_back(Map(e.x(k), e.y(k)));
      if (!pts.empty()) c.Polygon(pts);
    }
  }
  if (p.PrtColoured) excavation::RestoreExcaSnapshot(g);
  c.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
  c.SetBrush({colours::White, BrushStyle::Clear});
}

void ExcaDrawingPrint::PrintElementLabels() {
  Canvas& c = C();
  const auto& g = store_.exca;
  const auto& p = store_.print;
  const int h = PU(c_.seFixLetter, 2);
  int m = 0;
  for (std::size_t i = 0; i < g.excavation.size(); ++i) {
    const TExcaElementRec& e = g.excavation[i];
    if (!OnSheet(e)) continue;
    // Counted before the tests that may drop a label, so a mass element keeps its number whether
    // or not its neighbours are labelled.
    if (e.CPart() == excavation::kPartMass) ++m;
    std::string label;
    switch (e.CPart()) {
      case excavation::kPartFooting: label = o_.ShowColumnNames ? e.name() : ""; break;
      case excavation::kPartGirder: label = o_.ShowBeamNames ? e.name() : ""; break;
      case excavation::kPartMatSlab: label = o_.ShowRPlateNames ? e.name() : ""; break;
      case excavation::kPartSlab: label = o_.ShowSlabNames ? e.name() : ""; break;
      case excavation::kPartWall: label = o_.ShowWallNames ? e.name() : ""; break;
      case excavation::kPartMass: label = o_.ShowMassNames ? e.name() + std::to_string(m) : ""; break;
      default: break;
    }
    // The number is the place in the whole list, counting elements left off this sheet, and it
    // appears only when no name is shown. The depth follows in millimetres, so element 5 at -1.5 m
    // reads "#5(-1500)".
    if (label.empty() && p.PrtDetailNumbers) label = "#" + std::to_string(i + 1);
    if (p.PrtDepths) label += "(" + FormatFixed0(e.Cdepth() * 1000) + ")";
    // An element whose area reads 0.000 at three decimals is treated as having no face to write
    // on.
    if (label.empty() || FormatFixed3(e.areattl()) == "0.000") continue;
    // The element's own fill behind the text hides the lines drawn there.
    c.SetFont(RulerFontOf(h, 400, 0));
    c.SetBrush({p.PrtColoured ? static_cast<Colour>(e.ccolor()) : colours::White, BrushStyle::Solid});
    const Point at = Map(e.FillX(), e.FillY());
    c.TextOut(at.x - Bytes932(label) * h / 4, at.y - h / 2, label);
  }
  c.SetBrush({colours::White, BrushStyle::Clear});
}

void ExcaDrawingPrint::PrintBoundary() {
  Canvas& c = C();
  const auto& g = store_.exca;
  const auto b = static_cast<std::size_t>(g.CurBorder);
  c.SetPen({colours::Black, 2, PenStyle::Solid, PenMode::Copy});
  const int n = std::min(g.BorderCount[b], excavation::kMaxBorderPoints);
  // Joins neighbouring points without returning to the start: the outline is closed only when the
  // first point was appended again at the end, as AddBorderPoint does. A single point draws
  // nothing.
  for (int k = 0; k + 1 < n; ++k) {
    const Point a = Map(g.BorderX[b][static_cast<std::size_t>(k)], g.BorderY[b][static_cast<std::size_t>(k)]);
    const Point e = Map(g.BorderX[b][static_cast<std::size_t>(k + 1)], g.BorderY[b][static_cast<std::size_t>(k + 1)]);
    c.MoveTo(a.x, a.y);
    c.LineTo(e.x, e.y);
  }
}

void ExcaDrawingPrint::PrintDimLines() {
  Canvas& c = C();
  const auto& g = store_.exca;
  const double scale = store_.view.PrintScale;
  const TFloatPoint r = DimTextReference(store_);
  for (int i = 0; i < std::min(g.DimLineCount, excavation::kMaxDimLines); ++i) {
    const auto& d = g.DimLines[static_cast<std::size_t>(i)];
    c.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
    const Point e0 = Map(d.x0(), d.y0()), e1 = Map(d.x1(), d.y1());
    const int el = d.element();
    // The two extension lines run from the measured edge to the ends of the dimension line. They
    // are left out when the line is flagged as having no element, or when its element or vertex
    // number no longer exists; the dimension itself is still drawn.
    if (el != excavation::kDimFlagged && el >= 0 && static_cast<std::size_t>(el) < g.excavation.size()) {
      const TExcaElementRec& e = g.excavation[static_cast<std::size_t>(el)];
      const int n = std::clamp(e.ptnum(), 0, excavation::exca_layout::kMaxPoints);
      const int v = d.vertex();
      if (n > 0 && v >= 0 && v < n) {
        // The edge runs from vertex v to the next one, the last vertex being joined to vertex 0.
        const int w = v + 1 < n ? v + 1 : 0;
        const Point a = Map(e.x(v), e.y(v)), b = Map(e.x(w), e.y(w));
        c.MoveTo(a.x, a.y);
        c.LineTo(e0.x, e0.y);
        c.MoveTo(b.x, b.y);
        c.LineTo(e1.x, e1.y);
      }
    }
    c.MoveTo(e0.x, e0.y);
    c.LineTo(e1.x, e1.y);
    const float t = SegmentTurn(d.x0(), d.y0(), d.x1(), d.y1());
    const int height = c_.seFixLetter;
    c.SetFont(RulerFontOf(height, 0, Round(t * 3600.0)));
    auto dist = [](double ax, double ay, double bx, double by) { return std::hypot(bx - ax, by - ay); };
    const double d0 = dist(r.X, r.Y, d.x0(), d.y0()), d1 = dist(r.X, r.Y, d.x1(), d.y1());
    const bool nearer = DimTextFromNearerEnd(t);
    // The text has to start from the end on its reading side. DimTextFromNearerEnd tells from the
    // turn whether that is the end nearer to the reference point or the farther one.
    bool firstIsA = nearer ? d0 <= d1 : d0 >= d1;
    if (d0 == d1) firstIsA = true;
    const double ax = firstIsA ? d.x0() : d.x1(), ay = firstIsA ? d.y0() : d.y1();
    const double mx = (static_cast<double>(d.x0()) + d.x1()) / 2, my = (static_cast<double>(d.y0()) + d.y1()) / 2;
    const double len = dist(ax, ay, mx, my);
    // A dimension line of no length has no direction, so the x axis is taken instead of dividing
    // by 0.
    const double ux = len > 0 ? (mx - ax) / len : 1, uy = len > 0 ? (my - ay) / len : 0;
    const std::string text = FormatFixed0(static_cast<float>(dist(d.x0(), d.y0(), d.x1(), d.y1()) * 1000));
    // Half the text width and half its height, turned from pixels into metres because the position
    // is worked out in plan units. At 0.1 pixels per mm, "3600" at height 40 has half = 0.4 m and
    // lift = 0.2 m.
    const double half = (Bytes932(text) * height / 4.0) / scale / 1000;
    const double lift = (height / 2.0) / scale / 1000;
    // Steps back from the middle by half the text, then sideways by half its height, as the text
    // is placed by its corner. For a line from (0, 0) to (3.6, 0) starting at x = 0 this gives 1.8
    // - 0.4 = 1.4 and 0 + 0.2 = 0.2.
    const double tx = mx - half * ux + lift * -uy, ty = my - half * uy + lift * ux;
    c.SetBrush({colours::White, BrushStyle::Solid});
    const Point at = Map(static_cast<float>(tx), static_cast<float>(ty));
    c.TextOut(at.x, at.y, text);
  }
  c.SetBrush({colours::White, BrushStyle::Clear});
}

void ExcaDrawingPrint::PrintGridLines() {
  Canvas& c = C();
  const auto& grid = store_.grid;
  const auto& p = store_.print;
  c.SetPen({colours::Black, 1, PenStyle::DashDot, PenMode::Copy});
  for (int i = 0; i < grid.GridNX && static_cast<std::size_t>(i) < grid.GridCrosses.size(); ++i) {
    const int x = Map(grid.GridCrosses[static_cast<std::size_t>(i)].X(), 0).x;
    c.MoveTo(x, p.PrintAreaBottom);
    c.LineTo(x, p.PrintAreaTop);
  }
  // The crossings are stored row by row with GridNX to a row, so row j starts at GridNX * j: with
  // 4 to a row, row 2 starts at 8. The first row alone supplies the x positions above.
  for (int j = 0; j < grid.GridNY; ++j) {
    const auto k = static_cast<std::size_t>(grid.GridNX * j);
    if (k >= grid.GridCrosses.size()) break;
    const int y = Map(0, grid.GridCrosses[k].Y()).y;
    c.MoveTo(p.PrintAreaLeft, y);
    c.LineTo(p.PrintAreaRight, y);
  }
}

namespace {
// First and last point of a grid line (the plan line's ends).
bool LineEnds(const TFszStore& store, int l, TFloatPoint& a, TFloatPoint& b) {
  const auto& plan = store.plan;
  // A line past the count or without segments has no ends, and the callers then write no name for
  // it.
  if (l >= plan.PlanLineCount) return false;
  const int n = plan.PlanLineSegCounts[static_cast<std::size_t>(l)];
  if (n <= 0) return false;
  // A negative number is stored less 10000 and is brought back first. A number still out of range
  // yields (0, 0), and the line still counts as having ends.
  auto pos = [&](std::int32_t v) -> TFloatPoint {
    if (v < 0) v += 10000;
    if (v < 0 || v >= plan.PlanPointCount) return {};
    const auto& q = plan.PlanPoints[static_cast<std::size_t>(v)];
    return {q.X() + q.DX(), q.Y() + q.DY()};
  };
  const TPlanLineRec& s0 = plan.Line(l, 0);
  const TPlanLineRec& s1 = plan.Line(l, n - 1);
  // Arc segments keep their ends in ArcFrom and ArcTo, so the kind is tested separately for the
  // first and the last segment.
  a = pos(s0.Kind() == 2 ? s0.ArcFrom() : s0.FromPoint());
  b = pos(s1.Kind() == 2 ? s1.ArcTo() : s1.ToPoint());
  return true;
}
}  // namespace

void ExcaDrawingPrint::PrintXSpans() {
  Canvas& c = C();
  const auto& grid = store_.grid;
  const auto& p = store_.print;
  c.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
  c.SetBrush({colours::White, BrushStyle::Solid});
  const int ch = PU(60, 1);
  c.SetFont(RulerFontOf(ch, 400, 0));
  for (int i = 0; i + 1 < grid.GridNX && static_cast<std::size_t>(i + 1) < grid.GridCrosses.size(); ++i) {
    const int xi = Map(grid.GridCrosses[static_cast<std::size_t>(i)].X(), 0).x;
    const int xj = Map(grid.GridCrosses[static_cast<std::size_t>(i + 1)].X(), 0).x;
    c.MoveTo(xi, p.PrintAreaBottom);
    c.LineTo(xj, p.PrintAreaBottom);
    // The span is the stored one, not one measured from the pixels. Its text sits across the line,
    // and the solid white brush interrupts the line behind it.
    const std::string t = std::to_string(Round(grid.GridSpanX[static_cast<std::size_t>(i)]));
    c.TextOut((xj - xi) / 2 + xi - Bytes932(t) * ch / 4, p.PrintAreaBottom - ch / 2, t);
  }
  for (int l = 0; l < store_.plan.PlanLineCount && static_cast<std::size_t>(l) < grid.GridLineNames.size(); ++l) {
    TFloatPoint a, b;
    if (!LineEnds(store_, l, a, b)) continue;
    // Takes the lines that run more along y than along x. PrintYSpans uses the exact opposite
    // test, so a line with ends goes to just one of the two, equal differences falling to
    // PrintYSpans.
    if (!(std::fabs(a.X - b.X) < std::fabs(a.Y - b.Y))) continue;
    for (int i = 0; i < grid.GridNX && static_cast<std::size_t>(i) < grid.GridCrosses.size(); ++i) {
      // The name goes under the first column whose x lies within 1 mm of the line's last point. A
      // line ending on no column stays unnamed, and the break stops after one match.
      if (std::fabs(grid.GridCrosses[static_cast<std::size_t>(i)].X() - b.X) >= 0.001f) continue;
      const std::string name = grid.GridLineNames[static_cast<std::size_t>(l)].Text();
      const int x = Map(grid.GridCrosses[static_cast<std::size_t>(i)].X(), 0).x;
      c.TextOut(x - Bytes932(name) * ch / 4, p.PrintAreaBottom + PU(20, 2), name);
      break;
    }
  }
}

void ExcaDrawingPrint::PrintYSpans() {
  Canvas& c = C();
  const auto& grid = store_.grid;
  const auto& p = store_.print;
  c.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
  c.SetBrush({colours::White, BrushStyle::Solid});
  const int ch = PU(60, 2);
  c.SetFont(RulerFontOf(ch, 400, 900));
  for (int j = 0; j + 1 < grid.GridNY; ++j) {
    const auto k0 = static_cast<std::size_t>(grid.GridNX * j), k1 = static_cast<std::size_t>(grid.GridNX * (j + 1));
    if (k1 >= grid.GridCrosses.size()) break;
    const int yj = Map(0, grid.GridCrosses[k0].Y()).y, yk = Map(0, grid.GridCrosses[k1].Y()).y;
    c.MoveTo(p.PrintAreaLeft, yj);
    c.LineTo(p.PrintAreaLeft, yk);
    const std::string t = std::to_string(Round(grid.GridSpanY[static_cast<std::size_t>(j)]));
    // The text is turned to run upward, so its start lies below the middle by half its length,
    // hence the plus sign. With yj = 1000, yk = 600 and a 4-byte text of height 48, the middle is
    // 800 and the text runs from 848 up to 752.
    c.TextOut(PU(150, 1) - ch / 2, Bytes932(t) * ch / 4 + yj - (yj - yk) / 2, t);
  }
  for (int l = 0; l < store_.plan.PlanLineCount && static_cast<std::size_t>(l) < grid.GridLineNames.size(); ++l) {
    TFloatPoint a, b;
    if (!LineEnds(store_, l, a, b)) continue;
    if (std::fabs(a.X - b.X) < std::fabs(a.Y - b.Y)) continue;
    for (std::size_t i = 0; i < grid.GridCrosses.size() && i < static_cast<std::size_t>(grid.GridNX * std::max(grid.GridNY, 1)); ++i) {
      if (std::fabs(grid.GridCrosses[i].Y() - b.Y) >= 0.001f) continue;
      const std::string name = grid.GridLineNames[static_cast<std::size_t>(l)].Text();
      c.TextOut(p.PrintAreaLeft - PU(80, 1), Map(0, grid.GridCrosses[i].Y()).y + ch / 2, name);
      break;
    }
  }
}

// Finds the least x at which the line's first segment, extended by 50, crosses an element side,
// which is where the printed section begins. Without a crossing it returns nothing. It also sets
// con to 0 on the elements it examines.
std::optional<float> ExcaDrawingPrint::SectionStartX(int line) {
  auto& g = store_.exca;
  float m = 9999;
  if (line >= 0 && line < store_.plan.PlanLineCount && store_.plan.PlanLineSegCounts[static_cast<std::size_t>(line)] > 0) {
    const TPlanLineRec& s = store_.plan.Line(line, 0);
    auto pos = [&](std::int32_t v) -> TFloatPoint {
      if (v < 0) v += 10000;
      if (v < 0 || v >= store_.plan.PlanPointCount) return {};
      const auto& q = store_.plan.PlanPoints[static_cast<std::size_t>(v)];
      return {q.X() + q.DX(), q.Y() + q.DY()};
    };
    const TFloatPoint a = pos(s.Kind() == 2 ? s.ArcFrom() : s.FromPoint());
    const TFloatPoint b = pos(s.Kind() == 2 ? s.ArcTo() : s.ToPoint());
    SharedGeometry().ExtendLength = 50;
    ExtendSegment(a.X, a.Y, b.X, b.Y, 50);
    // ExtendSegment leaves its result in the shared geometry object, so the points are copied out
    // before SegmentIntersection uses that object again.
    const TFloatSegment ab{SharedGeometry().ExtPointAX, SharedGeometry().ExtPointAY, SharedGeometry().ExtPointBX,
                           SharedGeometry().ExtPointBY};
    for (TExcaElementRec& e : g.excavation) {
      if (e.atri() == -1 || e.ptnum() <= 0) continue;
      e.set_con(0);
      const int n = std::min(e.ptnum(), excavation::exca_layout::kMaxPoints);
      for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        TFloatPoint x;
        SharedGeometry().IntersectMode = 0;
        if (SegmentIntersection(ab, {e.x(i), e.y(i), e.x(j), e.y(j)}, x)) m = std::min(m, x.X);
      }
    }
  }
  // m is still 9999 when no side was crossed; the limit of 9000 tells that start value from a real
  // coordinate.
  if (m > 9000) return std::nullopt;
  return m;
}

// Draws one section with its lowest level at the pixel row base, set horizontally so that distance
// 0 lies under the plan point where the line first meets an element.
void ExcaDrawingPrint::PrintGridSection(int line, int base) {
  Canvas& c = C();
  auto& sec = store_.section;
  auto& g = store_.exca;
  const auto& p = store_.print;
  auto& lk = walk_.lookups;
  // Built again because the page set-up measured the lines one after another into the same
  // store_.section, leaving only the last one there.
  BuildSection(store_, walk_, line, ctx_.slabGL);
  if (sec.ExcaCuts.empty()) return;
  const double f = store_.view.PrintScale * 1000.0;

  const auto start = SectionStartX(line);
  if (!start) return;
  const float m = *start;
  const int X0 = store_.view.PlanOriginX + Round(m * f);
  auto X = [&](double s) { return X0 + Round(s * f); };
  // Levels count upward from base: with a lowest level of -2.4 and 100 pixels per metre, level 0
  // lies 240 pixels above it.
  auto Y = [&](double v) { return base + Round((sec.SectionLowest - v) * f); };
  Rect drawn{X(0), Y(0), X(0), base};
  auto grow = [&](const std::vector<Point>& pts) {
    for (const Point& q : pts) {
      drawn.left = std::min(drawn.left, q.x);
      drawn.right = std::max(drawn.right, q.x);
      drawn.top = std::min(drawn.top, q.y);
      drawn.bottom = std::max(drawn.bottom, q.y);
    }
  };

  Font font = RulerFontOf(11, 0, 0);
  c.SetFont(font);

  // Ground profile.
  c.SetPen({colours::Gray, 1, PenStyle::Solid, PenMode::Copy});
  const std::size_t entries =
      std::min(sec.GroundProfile.size(), sec.SectionSegs.size() + 3);
  for (std::size_t k = 0; k + 1 < entries; ++k) {
    const Point a{X(sec.GroundProfile[k].distance), Y(sec.GroundProfile[k].level)};
    const Point b{X(sec.GroundProfile[k + 1].distance), Y(sec.GroundProfile[k + 1].level)};
    c.MoveTo(a.x, a.y);
    c.LineTo(b.x, b.y);
  }

  // Excavation bands.
  for (const auto& cut : sec.ExcaCuts) {
    const TExcaElementRec& e = g.excavation[static_cast<std::size_t>(cut.index)];
    // A negative depth takes the bottom below the ground level at the cut: ground at 0.2 and a
    // depth of -1.5 give -1.3. The upper edge follows the ground profile at both ends and can
    // slope.
    const float bottom = CutGroundLevel(store_, cut.index) + e.Cdepth();
    const Point p0{X(cut.startX), Y(bottom)}, p1{X(cut.endX), Y(bottom)};
    const Point p2{X(cut.endX), Y(ProfileLevelAt(sec, cut.endX))}, p3{X(cut.startX), Y(ProfileLevelAt(sec, cut.startX))};
    grow({p0, p1, p2, p3});
    if (p.PrtColoured) {
      const Colour col = static_cast<Colour>(e.ccolor());
      c.SetPen({col, 1, PenStyle::Solid, PenMode::Copy});
      c.SetBrush({col, BrushStyle::Solid});
      c.Polygon({p0, p1, p2});
      c.Polygon({p0, p2, p3});
    } else {
      c.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
      c.SetBrush({colours::White, BrushStyle::Clear});
      c.Polygon({p0, p1, p2, p3});
    }
  }

  // Fills the rectangle as two triangles in the fill colour, then draws the black outline with a
  // clear brush so that the diagonal between them stays hidden. It also widens the recorded box.
  auto block = [&](int x1, int y1, int x2, int y2, Colour fill) {
    const std::vector<Point> q{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    grow(q);
    c.SetPen({fill, 1, PenStyle::Solid, PenMode::Copy});
    c.SetBrush({fill, BrushStyle::Solid});
    c.Polygon({q[0], q[1], q[2]});
    c.Polygon({q[0], q[2], q[3]});
    c.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
    c.SetBrush({fill, BrushStyle::Clear});
    c.Polygon(q);
  };
  for (auto& cut : sec.MemberCuts) {
    const int x1 = X(cut.startX), x2 = X(cut.endX);
    if (cut.kind == 2) {
      const std::string name = store_.plan.Line(line, cut.first).GirderName();
      if (!name.empty()) lk.FindGirderSection(name);
      // For a girder SecLevel is the top and SecDepth the height below it: -0.5 and 0.8 give a
      // bottom of -1.3. The two lower layers hang beneath in turn, 0.05 and 0.10 thick reaching
      // -1.35 and -1.45.
      const float top = lk.SecLevel, bottom = lk.SecLevel - lk.SecDepth;
      block(x1, Y(top), x2, Y(bottom), colours::Silver);
      if (std::fabs(lk.LowerThick1) > 0.001f) block(x1, Y(bottom), x2, Y(bottom - lk.LowerThick1), colours::Silver);
      if (std::fabs(lk.LowerThick2) > 0.001f)
        block(x1, Y(bottom - lk.LowerThick1), x2, Y(bottom - lk.LowerThick1 - lk.LowerThick2), colours::Maroon);
      continue;
    }
    if (cut.index < 0 || cut.index >= store_.plan.PlanPointCount) continue;
    const TPlanPointRec& pt = store_.plan.PlanPoints[static_cast<std::size_t>(cut.index)];
    std::uint8_t kind = pt.IsColumn() ? 1 : 0;
    lk.FindFootingSection(kind, pt.Name());
    // For a footing SecDepth is used as the level of the underside, not as a height as for
    // girders. A bottom of -1.6 with FootingVal1 = 0.6 puts the body top at -1.0, and FootingVal2
    // = 0.5 raises the part under the column to -0.5.
    const float bot = lk.SecDepth, body = bot + lk.FootingVal1;
    // The corners go round from the lower left. A column cut at the same point replaces them with
    // a stepped outline, and the upper left corner, common to both shapes, is added after the
    // loop.
    std::vector<Point> fig{{x1, Y(bot)}, {x2, Y(bot)}, {x2, Y(body)}};
    for (auto& col : sec.ColumnCuts) {
      if (col.index != cut.index) continue;
      const int top = Y(body + lk.FootingVal2);
      fig = {{x1, Y(bot)}, {x2, Y(bot)}, {x2, Y(body)}, {X(col.endX), Y(body)}, {X(col.endX), top},
             {X(col.startX), top}, {X(col.startX), Y(body)}};
      // Kept for the column loop below, which starts the column where the footing's raised part
      // ends.
      col.topY = top;
      break;
    }
    fig.push_back({x1, Y(body)});
    grow(fig);
    c.SetPen({colours::Silver, 1, PenStyle::Solid, PenMode::Copy});
    c.SetBrush({colours::Silver, BrushStyle::Solid});
    c.Polygon(fig);
    c.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
    c.SetBrush({colours::Silver, BrushStyle::Clear});
    c.Polygon(fig);
    // The layers under a footing reach 0.1 m past it on both sides.
    const int w1 = X(cut.startX - 0.1), w2 = X(cut.endX + 0.1);
    if (lk.LowerThick1 > 0.001f) block(w1, Y(bot), w2, Y(bot - lk.LowerThick1), colours::Silver);
    if (lk.LowerThick2 > 0.001f)
      block(w1, Y(bot - lk.LowerThick1), w2, Y(bot - lk.LowerThick1 - lk.LowerThick2), colours::Maroon);
  }
  for (const auto& col : sec.ColumnCuts) {
    bool onFooting = false;
    // topY is set above only for a column standing on a footing in this section; columns without
    // one are left out, having no lower end to start from.
    for (const auto& cut : sec.MemberCuts) onFooting = onFooting || (cut.kind == 1 && cut.index == col.index);
    if (!onFooting) continue;
    block(X(col.startX), Y(0.18), X(col.endX), col.topY, colours::Silver);
  }

  // Reference lines and texts.
  c.SetPen({colours::Black, 1, PenStyle::DashDot, PenMode::Copy});
  // Three lines across the area, labelled further down: base as B.L., level 0 as S.L. and the
  // ground level as G.L. The left edge carries the two heights between them in millimetres, so a
  // ground level of -0.15 reads "-150".
  for (int y : {base, Y(0), Y(sec.SectionGL)}) {
    c.MoveTo(p.PrintAreaLeft, y);
    c.LineTo(p.PrintAreaRight, y);
  }
  const int h = PU(60, 1);
  c.SetFont(RulerFontOf(h, 400, 0));
  c.SetBrush({colours::White, BrushStyle::Clear});
  c.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
  const int y0 = Y(0), yg = Y(sec.SectionGL);
  c.MoveTo(p.PrintAreaLeft, y0);
  c.LineTo(p.PrintAreaLeft, yg);
  c.TextOut(p.PrintAreaLeft, (y0 + yg) / 2 - h / 2, std::to_string(Round(sec.SectionGL * 1000.0)));
  c.MoveTo(p.PrintAreaLeft, base);
  c.LineTo(p.PrintAreaLeft, y0);
  c.TextOut(p.PrintAreaLeft + 2, (base + y0) / 2 - h / 2, std::to_string(Round(sec.SectionLowest * 1000.0)));
  std::string name;
  if (line >= 0 && static_cast<std::size_t>(line) < store_.grid.GridLineNames.size())
    name = store_.grid.GridLineNames[static_cast<std::size_t>(line)].Text();
  // Eight bytes of code page 932 hold four full-width characters, which bounds the width of the
  // name.
  name = CutToCp932Length(name, 8);
  c.TextOut(p.PrintAreaLeft, base + 2, "[ " + name + " ]");
  c.TextOut(p.PrintAreaRight - 100, y0 - h - 2, "S.L.");
  c.TextOut(p.PrintAreaRight - 100, yg + 2, "G.L.");
  c.TextOut(p.PrintAreaRight - 100, base + 2, "B.L.");
  grow({{X(0), y0}, {X(0), yg}, {X(0), base + 2 + h}});
  // Recorded only once the section is drawn; the early returns above add no entry.
  sections.push_back({line, base, drawn});
}

// The flags are copied before anything is tested, so the choices are kept even when nothing is
// printed. The mass sheet comes first, and if it cannot be started the second sheet is not tried.
PrintCommandResult RunPrintCommand(TFszStore& store, MemberWalk& walk, PrintOptions& o, PrintControls& c,
                                   const PrintContext& context, Printer& printer) {
  auto& p = store.print;
  p.PrtExcaDrawing = c.CheckBox[0];
  p.PrtSectionX = c.CheckBox[3];
  p.PrtSectionY = c.CheckBox[4];
  p.PrtColoured = c.CheckBox[1];
  p.PrtDepths = c.CheckBox[2];
  p.PrtDetailNumbers = c.CheckBox[6];
  p.PrtTotal = c.CheckBox[7];
  p.PrtDimLines = c.CheckBox[5];
  o.ShowColumnNames = c.cbFszPrtCol;
  o.ShowBeamNames = c.cbFszPrtBeam;
  o.ShowWallNames = c.cbFszPrtWall;
  o.ShowRPlateNames = c.cbFszPrtFs;
  o.ShowSlabNames = c.cbFszPrtSlab;
  o.ShowMassNames = c.cbFszPrtExcaAll;
  // Stops before the measured text is handled, so edScale keeps what was typed.
  if (c.cbFszPrtSlab && c.cbFszPrtSNum) {
    Dialogs().Message(kSlabNameAndNumberMessage);
    return PrintCommandResult::SlabConflict;
  }
  o.MeasuredText = CutMeasuredText(c.edScale);
  if (o.MeasuredText.empty()) o.MeasuredText = kDefaultMeasuredText;
  // The shortened or default text goes back into the edit field, so the user sees the value the
  // print works with.
  c.edScale = o.MeasuredText;
  // Leaves before the measured value is tested, so an unreadable one is reported only when a
  // drawing is wanted.
  if (!p.PrtExcaDrawing) return PrintCommandResult::OptionsOnly;
  if (!MeasuredValue(o.MeasuredText)) {
    Dialogs().Message(kBadMeasuredMessage);
    return PrintCommandResult::BadMeasure;
  }
  ExcaDrawingPrint job(store, walk, o, c, context, printer);
  p.PrtMassSheet = 0;
  const bool mass = std::any_of(store.exca.excavation.begin(), store.exca.excavation.end(),
                                [](const TExcaElementRec& e) { return e.CPart() == excavation::kPartMass; });
  if (mass) {
    p.PrtMassSheet = 1;
    const bool started = job.PrintExcaDrawing();
    p.PrtMassSheet = 0;
    if (!started) return PrintCommandResult::Cancelled;
  }
  p.PrtMassSheet = 0;
  return job.PrintExcaDrawing() ? PrintCommandResult::Printed : PrintCommandResult::Cancelled;
}

// Prints line A-B over half the page width and remembers its length in pixels. The user measures
// it and types the metres read at 1/100, from which CalibratedScale gets the true scale.
bool PrintScaleSheet(PrintOptions& o, Printer& printer) {
  const int PW = printer.PageWidth(), PH = printer.PageHeight();
  auto pu = [&](int v, int axis) { return PageUnits(printer, v, axis); };
  // A lies at a quarter and B at three quarters of the width: 4720 pixels give 1180 and 3540, so
  // CalibLength becomes 2360.
  const int c = PW / 2, ax = c - c / 2, bx = c + c / 2, m = PH / 2;
  const int tickTop = m - pu(100, 2), tickBottom = m + pu(100, 2);
  if (!printer.BeginDoc()) return false;
  Canvas& cv = printer.GetCanvas();
  Font f = cv.GetFont();
  f.height = pu(60, 2);
  cv.SetFont(f);
  cv.SetPen({colours::Black, 5, PenStyle::Solid, PenMode::Copy});
  cv.SetBrush({colours::White, BrushStyle::Clear});
  cv.Rectangle(pu(100, 1), pu(100, 2), PW - pu(200, 1), PH - pu(350, 2));
  cv.TextOut(ax, PH / 3, "1.　線分A-Bの長さを正確に1/100の縮尺でメートル（ｍ）単位で計測します");
  cv.TextOut(ax, PH / 3 + pu(80, 2), "2.　計測数値（ｍ）欄に値を入力します。");
  cv.SetPen({colours::Black, 2, PenStyle::Solid, PenMode::Copy});
  cv.TextOut(ax - pu(25, 1), tickTop - pu(80, 2), "A");
  cv.TextOut(bx - pu(25, 1), tickTop - pu(80, 2), "B");
  cv.MoveTo(ax, tickTop);
  cv.LineTo(ax, tickBottom);
  cv.MoveTo(bx, tickTop);
  cv.LineTo(bx, tickBottom);
  cv.MoveTo(ax, m);
  cv.LineTo(bx, m);
  printer.EndDoc();
  // Set after the sheet has gone out, so when the document cannot be started the earlier
  // calibration stays in force.
  o.CalibLength = bx - ax;
  return true;
}

// Prints a line that should measure exactly 10.00 m at 1/100 if the typed value is right. An
// unreadable value is reported before the printer is touched.
bool PrintScaleCheckSheet(PrintOptions& o, const PrintControls& controls, Printer& printer) {
  const auto measured = MeasuredValue(controls.edScale);
  if (!measured) {
    Dialogs().Message(kBadMeasuredMessage);
    return false;
  }
  o.CheckScale = CalibratedScale(o, *measured, printer.Resolution());
  const int PW = printer.PageWidth(), PH = printer.PageHeight();
  auto pu = [&](int v, int axis) { return PageUnits(printer, v, axis); };
  const int c = PW / 2, ax = c - c / 2, m = PH / 2;
  const int tickTop = m - pu(100, 1), tickBottom = m + pu(100, 2);
  // CheckScale is pixels per real millimetre and 10 m are 10000 mm, so 0.2362 gives a line of 2362
  // pixels starting at A.
  const int bx = ax + Round(o.CheckScale * 10000.0);
  if (!printer.BeginDoc()) return false;
  Canvas& cv = printer.GetCanvas();
  Font f = cv.GetFont();
  f.height = pu(60, 2);
  cv.SetFont(f);
  cv.SetPen({colours::Black, 5, PenStyle::Solid, PenMode::Copy});
  cv.SetBrush({colours::White, BrushStyle::Clear});
  cv.Rectangle(pu(100, 1), pu(100, 2), PW - pu(100, 1), PH - pu(100, 2));
  cv.TextOut(ax, PH / 3, "線分A-Bの長さが1/100の縮尺で正確に10.00ｍの長さに描画されているか確認してください");
  cv.SetPen({colours::Black, 2, PenStyle::Solid, PenMode::Copy});
  cv.TextOut(ax - pu(300, 1), m - pu(25, 2), "1/100");
  cv.TextOut(ax - pu(25, 1), tickTop - pu(80, 2), "A");
  cv.TextOut(bx - pu(25, 1), tickTop - pu(80, 2), "B");
  cv.MoveTo(ax, tickTop);
  cv.LineTo(ax, tickBottom);
  cv.MoveTo(bx, tickTop);
  cv.LineTo(bx, tickBottom);
  cv.MoveTo(ax, m);
  cv.LineTo(bx, m);
  printer.EndDoc();
  return true;
}

}  // namespace mirn::plan
