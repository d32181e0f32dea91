/*
 * Paints the plan from the store onto a canvas and supplies the ruler strips beside it.
 * RepaintPlan measures the extents, fits scale and origin to the canvas, maps the grid and plan
 * points to pixels and then paints from the excavation layer at the back to the grid lines at the
 * front. That order is binding: the fit reads the sizes just measured, and the grid, plan lines
 * and rulers read the pixel positions stored by the mapping. Excavation shapes are mapped from
 * metres as they are drawn. Their fills are flood fills bounded by a line colour, so an outline
 * has to be on the canvas before its fill.
 */
#include "plan/plan_repaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/number_format.h"
#include "excavation/backfill_lines.h"
#include "excavation/contour_tracing.h"
#include "geometry/geometry.h"
#include "plan/exca_editing.h"
#include "platform/painter_canvas.h"
#include "platform/text.h"

namespace mirn::plan {

using excavation::TPlanLineRec;
using excavation::TPlanPointRec;

namespace {

constexpr Colour kGrey = Rgb(160, 160, 160);
constexpr Colour kRulerBlue = Rgb(120, 139, 226);

// The two tests are independent on purpose: the first value taken has to move both limits in from
// infinity.
void Take(float v, float& lo, float& hi) {
  if (v < lo) lo = v;
  if (v > hi) hi = v;
}

// The smallest and largest value taken (none yet: lo above hi).
struct Reach {
  float lo = std::numeric_limits<float>::infinity(), hi = -std::numeric_limits<float>::infinity();
  // With nothing taken both ends read as 0, which keeps the infinities out of the sizes and the
  // scale.
  float Lo() const { return lo <= hi ? lo : 0.0f; }
  float Hi() const { return lo <= hi ? hi : 0.0f; }
};

// An x below -5000 carries a shift of -10000, which is taken off before measuring: -9990 counts as
// 10.
float ExtentX(float x) { return x < -5000.0f ? x + 10000.0f : x; }

int Round(float v) { return RoundToDevice(v); }

Point DrawnPos(const TPlanPointRec& p) { return {p.PixX() + p.PixDX(), p.PixY() + p.PixDY()}; }

// A negative index carries a shift of -10000 as well, so -9997 means point 3. Callers get null for
// an index out of range and skip the segment.
const TPlanPointRec* PlanPointAt(const TFszStore& store, std::int32_t index) {
  if (index < 0) index += 10000;
  if (index < 0 || index >= store.plan.PlanPointCount) return nullptr;
  return &store.plan.PlanPoints[static_cast<std::size_t>(index)];
}

// The ruler font; its texts are black, or white on a dark brush, so that
// they read on the box colour the brush carries.
Font RulerFont(int escapement, const Canvas& canvas) {
  // The escapement is in tenths of a degree; 900 turns the text to read upwards.
  Font f;
  f.face = "ＭＳゴシック";
  f.height = 11;
  f.escapement = escapement;
  const Colour b = canvas.GetBrush().colour;
  // The weights add up to 1000, so the sum runs from 0 to 255000 and the limit of 128000 means a
  // brightness of 128. The low byte is red: pure red gives 76245 and white text, a grey of 192
  // gives 192000 and black text.
  const int luma = 299 * static_cast<int>(b & 0xFF) + 587 * static_cast<int>((b >> 8) & 0xFF) +
                   114 * static_cast<int>((b >> 16) & 0xFF);
  f.colour = luma < 128000 ? colours::White : colours::Black;
  return f;
}

}  // namespace

// Takes in the grid, the plan, the excavation elements and the tool's own points. Two results are
// kept: the Reach fields hold what the content itself spans, and the Plan fields the same span
// widened to include the origin. FitPlanView scales by the second; ReachZoomFactor compares both.
void CalcPlanExtents(TFszStore& store, const RepaintOptions& options) {
  PlanViewState& v = store.view;
  Reach x, y;
  const auto& grid = store.grid;
  for (int i = 0; i < grid.GridPointCount; ++i) {
    const auto& p = grid.GridPoints[static_cast<std::size_t>(i)];
    Take(ExtentX(p.X()) + p.DX(), x.lo, x.hi);
  }
  for (int i = 0; i < grid.GridPointCount; ++i) {
    const auto& p = grid.GridPoints[static_cast<std::size_t>(i)];
    Take(p.Y() + p.DY(), y.lo, y.hi);
  }
  const auto& plan = store.plan;
  for (int i = 0; i < plan.PlanPointCount; ++i) {
    const auto& p = plan.PlanPoints[static_cast<std::size_t>(i)];
    Take(ExtentX(p.X()) + p.DX(), x.lo, x.hi);
  }
  for (int i = 0; i < plan.PlanPointCount; ++i) {
    const auto& p = plan.PlanPoints[static_cast<std::size_t>(i)];
    Take(p.Y() + p.DY(), y.lo, y.hi);
  }
  for (int l = 0; l < plan.PlanLineCount; ++l) {
    for (int j = 0; j < plan.PlanLineSegCounts[static_cast<std::size_t>(l)]; ++j) {
      const TPlanLineRec& s = plan.Line(l, j);
      // Segments of other kinds are passed over; an arc can bulge past its end points, so it is
      // measured on its own.
      if (s.Kind() != 2) continue;
      const TPlanPointRec* a = PlanPointAt(store, s.ArcFrom());
      const TPlanPointRec* b = PlanPointAt(store, s.ArcTo());
      if (!a || !b) continue;
      const float ax = a->X() + a->DX(), ay = a->Y() + a->DY(), bx = b->X() + b->DX(), by = b->Y() + b->DY();
      const float cx = s.ArcCX(), cy = s.ArcCY(), r = s.ArcR();
      const float T = ArcTurn(ax, ay, cx, cy, bx, by, r);
      // An arc goes furthest at its ends or where it crosses the circle's axes. For centre (10, 0)
      // and radius 5 these are x 15, x 5, y 5 and y -5, and each counts only if it is met before
      // the end point, that is, at a smaller turn than T.
      auto onArc = [&](float px, float py) { return ArcTurn(ax, ay, cx, cy, px, py, r) < T; };
      if (onArc(cx + r, cy)) Take(cx + r, x.lo, x.hi);
      if (onArc(cx - r, cy)) Take(cx - r, x.lo, x.hi);
      if (onArc(cx, cy + r)) Take(cy + r, y.lo, y.hi);
      if (onArc(cx, cy - r)) Take(cy - r, y.lo, y.hi);
    }
  }
  const auto& g = store.exca;
  for (const auto& e : g.excavation) {
    // Elements with atri -1 are not outlined by DrawExcaFrames either, so they must not widen the
    // view.
    if (e.atri() == -1 || !e.PointCountValid()) continue;
    for (int k = 0; k < e.ptnum(); ++k) {
      Take(e.x(k), x.lo, x.hi);
      Take(e.y(k), y.lo, y.hi);
    }
  }
  if (g.PlanMode != 35) {
    for (int k = 0; k < 4; ++k) {
      // A frame point left at the origin is no point; it counts only as
      // the origin the extents take in anyway.
      const float px = g.PickFrameX[static_cast<std::size_t>(k)], py = g.PickFrameY[static_cast<std::size_t>(k)];
      if (px == 0 && py == 0) continue;
      Take(px, x.lo, x.hi);
      Take(py, y.lo, y.hi);
    }
  }
  const auto b = static_cast<std::size_t>(g.CurBorder);
  for (int k = 0; k < g.BorderCount[b] && k < excavation::kMaxBorderPoints; ++k) {
    Take(g.BorderX[b][static_cast<std::size_t>(k)], x.lo, x.hi);
    Take(g.BorderY[b][static_cast<std::size_t>(k)], y.lo, y.hi);
  }
  // The same switch decides whether DrawExcaFrames draws the dimension lines; hidden ones do not
  // affect the fit.
  if (options.CheckBox2) {
    for (int k = 0; k < g.DimLineCount && k < excavation::kMaxDimLines; ++k) {
      const auto& d = g.DimLines[static_cast<std::size_t>(k)];
      Take(d.x0(), x.lo, x.hi);
      Take(d.x1(), x.lo, x.hi);
      Take(d.y0(), y.lo, y.hi);
      Take(d.y1(), y.lo, y.hi);
    }
  }
  if (v.PendingPointX != 0 || v.PendingPointY != 0) {
    Take(v.PendingPointX, x.lo, x.hi);
    Take(v.PendingPointY, y.lo, y.hi);
  }
  // The pending point counts for one repaint. (0, 0) means there is none, so it is cleared once
  // used.
  v.PendingPointX = v.PendingPointY = 0;
  v.ReachMinX = x.Lo(), v.ReachMaxX = x.Hi(), v.ReachMinY = y.Lo(), v.ReachMaxY = y.Hi();
  // The extents always take in the origin.
  v.PlanMinX = x.Lo() < 0 ? x.Lo() : 0.0f;
  v.PlanMaxX = x.Hi() > 0 ? x.Hi() : 0.0f;
  v.PlanMinY = y.Lo() < 0 ? y.Lo() : 0.0f;
  v.PlanMaxY = y.Hi() > 0 ? y.Hi() : 0.0f;
  // The minimum is at most 0 and the maximum at least 0, so the absolute values add up to the
  // span: -5 and 20 give 25.
  v.PlanSizeX = std::fabs(v.PlanMinX) + std::fabs(v.PlanMaxX);
  v.PlanSizeY = std::fabs(v.PlanMinY) + std::fabs(v.PlanMaxY);
}

void FitPlanView(TFszStore& store, int W, int H) { FitPlanView(store.view, W, H); }

// Works in two passes: margins of 50 pixels and a tenth of the box give the scale, then the origin
// is placed anew so that the drawing sits in the middle.
void FitPlanView(PlanViewState& v, int W, int H) {
  v.ViewCentreX = W / 10;
  v.ViewCentreY = H / 10;
  v.PlanOriginX = 50;
  v.PlanOriginY = H - H / 10;
  // The scale is in pixels per millimetre, hence the factor 1000 on sizes in metres. A box 1000
  // wide leaves 850 pixels, so 25 m give 0.034. The smaller of the two scales is used so that both
  // directions fit; a size of 0 in either direction makes the scale 0.
  const float fx = v.PlanSizeX > 0 ? static_cast<float>((W - W / 10) - 50) / (v.PlanSizeX * 1000) : 0.0f;
  const float fy = v.PlanSizeY > 0 ? static_cast<float>(v.PlanOriginY - 50) / (v.PlanSizeY * 1000) : 0.0f;
  v.PlanScale = fx < fy ? fx : fy;
  v.ViewCentreX = W / 2;
  v.ViewCentreY = H / 2;
  // With W 1000, scale 0.03, PlanMinX -5 and size 25 this is 500 - 375 + 150 = 275. The drawing
  // then runs from pixel 125 to 875, with equal margins.
  v.PlanOriginX = v.ViewCentreX - Round(v.PlanScale * v.PlanSizeX * 1000 / 2) + Round(std::fabs(v.PlanMinX) * v.PlanScale * 1000);
  // The signs are the reverse of those for x because pixel rows count downwards while plan y grows
  // upwards.
  v.PlanOriginY = v.ViewCentreY + Round(v.PlanScale * v.PlanSizeY * 1000 / 2) - Round(std::fabs(v.PlanMinY) * v.PlanScale * 1000);
}

// Tells how much larger the content could be drawn if the origin did not have to be in view. In a
// square box, content from 100 to 120 both ways spans 20 m of extents of 120 m, which gives 6.
double ReachZoomFactor(const PlanViewState& v, int W, int H) {
  const double nx = (W - W / 10) - 50, ny = (H - H / 10) - 50;
  auto fit = [&](double sx, double sy) {
    // A direction of size 0 sets no limit, and with both at 0 the result is 0.
    if (sx <= 0) return sy > 0 ? ny / sy : 0.0;
    return sy > 0 ? std::min(nx / sx, ny / sy) : nx / sx;
  };
  const double all = fit(v.PlanSizeX, v.PlanSizeY);
  const double own = fit(double(v.ReachMaxX) - v.ReachMinX, double(v.ReachMaxY) - v.ReachMinY);
  // Never less than 1. The finite test catches a span so small that the division overflows.
  return all > 0 && own > all && std::isfinite(own) ? own / all : 1.0;
}

PlanMapping MappingOf(const PlanViewState& v) { return {v.PlanOriginX, v.PlanOriginY, v.PlanScale}; }

// The crosses are stored row by row, GridNX to a row. The drawing code relies on this: the first
// row gives the x of the upright grid lines, the first cross of each row the y of the level ones.
void MapGridCrosses(TFszStore& store) {
  const PlanMapping m = MappingOf(store.view);
  auto& grid = store.grid;
  const int n = grid.GridNX * grid.GridNY;
  for (int i = 0; i < n && static_cast<std::size_t>(i) < grid.GridCrosses.size(); ++i) {
    auto& c = grid.GridCrosses[static_cast<std::size_t>(i)];
    const Point p = m.Map(c.X(), c.Y());
    c.SetPixX(p.x);
    c.SetPixY(p.y);
  }
}

void MapGridPoints(TFszStore& store) {
  const PlanMapping m = MappingOf(store.view);
  for (int i = 0; i < store.grid.GridPointCount; ++i) {
    auto& g = store.grid.GridPoints[static_cast<std::size_t>(i)];
    const Point p = m.Map(g.X() + g.DX(), g.Y() + g.DY());
    g.SetPixX(p.x);
    g.SetPixY(p.y);
  }
}

// Stores the position without the point's own pixel offset, which DrawnPos adds when drawing.
void MapPlanPoints(TFszStore& store) {
  const PlanMapping m = MappingOf(store.view);
  for (int i = 0; i < store.plan.PlanPointCount; ++i) {
    auto& g = store.plan.PlanPoints[static_cast<std::size_t>(i)];
    const Point p = m.Map(g.X() + g.DX(), g.Y() + g.DY());
    g.SetPixX(p.x);
    g.SetPixY(p.y);
  }
}

// The segment's state picks the colour together with the item kind and the mode, and only while
// the plan window is open; otherwise it is grey. Drawing can also change the state, so the store
// is not constant here.
void DrawPlanSegment(TFszStore& store, Canvas& canvas, int line, int seg, const RepaintOptions& options) {
  TPlanLineRec& s = store.plan.Line(line, seg);
  Colour colour = kGrey;
  PenStyle style = PenStyle::Solid;
  PenMode mode = PenMode::Copy;
  const std::int32_t S = s.State(), kind = store.PlanItemKind, pm = store.exca.PlanMode;
  if (options.PlanWindowOpen) {
    if (kind == kItemFooting && pm == 4 && S == -2) colour = colours::Red;
    if (kind == kItemExcavation && (pm == 1 || pm == 5) && S == -99) colour = colours::Yellow;
    if (kind == kItemExcavation && pm == 7) {
      if (S == -100) colour = colours::Yellow;
      else if (S == -99) colour = colours::Red;
      else if (S == -98) {
        colour = colours::Green;
        style = PenStyle::Dot;
        mode = PenMode::Xor;
        // State -98 is shown once as a dotted green XOR line and then becomes -100, so the next
        // repaint in this mode draws the segment in solid yellow. In mode 13 the state stays -98.
        s.SetState(-100);
      }
    }
    if (kind == kItemExcavation && pm == 13) {
      if (S == -99) colour = colours::Red;
      else if (S == -100) colour = colours::Yellow;
      else if (S == -98) {
        colour = colours::Green;
        style = PenStyle::Dot;
        mode = PenMode::Xor;
      }
    }
    if (kind == kItemExcavation && pm == 22 && S == -101) colour = colours::Red;
  }
  canvas.SetPen({colour, 1, style, mode});
  if (s.Kind() == 0) {
    const TPlanPointRec* a = PlanPointAt(store, s.FromPoint());
    const TPlanPointRec* b = PlanPointAt(store, s.ToPoint());
    if (a && b) {
      const Point pa = DrawnPos(*a), pb = DrawnPos(*b);
      canvas.MoveTo(pa.x, pa.y);
      canvas.LineTo(pb.x, pb.y);
    }
  } else if (s.Kind() == 2) {
    const TPlanPointRec* a = PlanPointAt(store, s.ArcFrom());
    const TPlanPointRec* b = PlanPointAt(store, s.ArcTo());
    if (a && b) {
      const PlanMapping m = MappingOf(store.view);
      const Point c = m.Map(s.ArcCX(), s.ArcCY());
      // The arc is given by the square about its circle and by the drawn positions of its two end
      // points.
      const int r = m.Length(s.ArcR());
      const Point pa = DrawnPos(*a), pb = DrawnPos(*b);
      canvas.Arc(c.x - r, c.y - r, c.x + r, c.y + r, pa.x, pa.y, pb.x, pb.y);
    }
  }
  // Takes off the dots and the XOR mode, which would otherwise carry over to whatever is drawn
  // next with this pen; the colour is kept.
  canvas.SetPen({canvas.GetPen().colour, 1, PenStyle::Solid, PenMode::Copy});
}

void DrawPlanPoint(TFszStore& store, Canvas& canvas, int index) {
  const TPlanPointRec& p = store.plan.PlanPoints[static_cast<std::size_t>(index)];
  // Points with a negative status are not drawn, though CalcPlanExtents still counts them.
  if (p.Status() < 0) return;
  Colour colour = kGrey;
  if (store.exca.PlanMode == 11 && store.PlanItemKind == kItemWall &&
      static_cast<std::size_t>(index) < store.plan.PointIron.size() &&
      store.plan.PointIron[static_cast<std::size_t>(index)].Mark() > 0)
    colour = colours::Fuchsia;
  const std::int32_t S = p.State();
  // The tests run in sequence and a later match wins. State 20000 first turns green as a value
  // above 10002 and then lime, so the order of those two lines matters.
  if (S == -2) colour = colours::Red;
  if (S == -99) colour = colours::Yellow;
  if (S == -100) colour = colours::Red;
  if (S == -101) colour = colours::Green;
  if (S > 10002) colour = colours::Green;
  if (S == 20000) colour = colours::Lime;
  if (S < -10000) colour = colours::Red;
  canvas.SetPen({colour, 1, PenStyle::Solid, PenMode::Copy});
  canvas.SetBrush({colour, BrushStyle::Solid});
  const Point d = DrawnPos(p);
  // The two radial points coincide, which by the GDI rule for Pie gives the full disc. The box
  // from -2 to +3 makes it five pixels wide about the point.
  canvas.Pie(d.x - 2, d.y - 2, d.x + 3, d.y + 3, d.x + 3, d.y, d.x + 3, d.y);
}

namespace {

constexpr Colour kDarkGreen = 0x008000;
constexpr Colour kBackfillBrush = 0xB6D3EB;
constexpr Colour kSiteFill = 0xA5F3FE;

// Repeats the first point at the end so that the list can be drawn as a closed polyline: a
// rectangle gives five points. The extra side of zero length that the distance and crossing code
// then meets is harmless to both. An invalid point count gives an empty list.
std::vector<Point> Outline(const PlanMapping& m, const excavation::TExcaElementRec& e) {
  std::vector<Point> pts;
  const int n = e.PointCountValid() ? e.ptnum() : 0;
  for (int k = 0; k < n; ++k) pts.push_back(m.Map(e.x(k), e.y(k)));
  if (!pts.empty()) pts.push_back(pts.front());
  return pts;
}

// The number between the first "(" and the following ")" (or "[" "]").
bool NumberBetween(const std::string& line, char open, char close, double& out) {
  const auto a = line.find(open);
  if (a == std::string::npos) return false;
  const auto b = line.find(close, a + 1);
  if (b == std::string::npos) return false;
  long double v = 0;
  // "(1500)" gives 1500. If a bracket is missing or the text between them is no number, the result
  // is false and `out` keeps its value.
  if (!ParseFloatText(line.substr(a + 1, b - a - 1), v)) return false;
  out = static_cast<double>(v);
  return true;
}

// Mode 1 outlines the element in red and mode 2 fills it with its own colour; any other mode draws
// nothing. The caller checks the index.
void Emphasise(TFszStore& store, Canvas& canvas, const PlanMapping& m, int index, int mode) {
  auto& g = store.exca;
  const auto& e = g.excavation[static_cast<std::size_t>(index)];
  if (mode == 1) {
    canvas.SetPen({colours::Red, 1, PenStyle::Solid, PenMode::Copy});
    DrawElementOutline(canvas, m, e);
  } else if (mode == 2) {
    const Colour c = static_cast<Colour>(e.ccolor());
    canvas.SetPen({c, 1, PenStyle::Solid, PenMode::Copy});
    canvas.SetBrush({c, BrushStyle::Solid});
    // Filling by triangles handles concave elements and needs no line on the canvas as a border.
    // The triangles lie in g.poly, which other geometry calls share, so they are drawn before
    // anything else uses it.
    const int t = excavation::TriangulateExca(g.poly, e);
    for (int i = 0; i < t; ++i) {
      canvas.Polygon({m.Map(g.poly.TriX[static_cast<std::size_t>(i)][0], g.poly.TriY[static_cast<std::size_t>(i)][0]),
                      m.Map(g.poly.TriX[static_cast<std::size_t>(i)][1], g.poly.TriY[static_cast<std::size_t>(i)][1]),
                      m.Map(g.poly.TriX[static_cast<std::size_t>(i)][2], g.poly.TriY[static_cast<std::size_t>(i)][2])});
    }
  }
}

// Joins the points in the order entered and does not add a line from the last to the first. The
// outline looks closed when its last point repeats the first.
void DrawBorderPolygon(const excavation::ExcavationGroup& g, Canvas& canvas, const PlanMapping& m, int b) {
  const Colour c = b == 1 ? kDarkGreen : colours::Yellow;
  canvas.SetPen({c, 1, PenStyle::Solid, PenMode::Copy});
  canvas.SetBrush({c, BrushStyle::Solid});
  const auto bi = static_cast<std::size_t>(b == 1 ? 1 : 0);
  for (int k = 0; k < g.BorderCount[bi] && k < excavation::kMaxBorderPoints; ++k) {
    const Point p = m.Map(g.BorderX[bi][static_cast<std::size_t>(k)], g.BorderY[bi][static_cast<std::size_t>(k)]);
    canvas.Ellipse(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
    if (k == 0) canvas.MoveTo(p.x, p.y);
    else canvas.LineTo(p.x, p.y);
  }
}

void DrawPickedSides(const excavation::ExcavationGroup& g, Canvas& canvas, const PlanMapping& m) {
  namespace pl = excavation::pick_layout;
  canvas.SetPen({kDarkGreen, 1, PenStyle::Solid, PenMode::Copy});
  for (int i = 0; i < g.PickPointCount && i < excavation::kMaxPickPoints; ++i) {
    const auto& pp = g.PickPoints[static_cast<std::size_t>(i)];
    const Point a = m.Map(pp.GetAt<float>(pl::kX1), pp.GetAt<float>(pl::kY1));
    const Point b = m.Map(pp.GetAt<float>(pl::kX2), pp.GetAt<float>(pl::kY2));
    canvas.MoveTo(a.x, a.y);
    canvas.LineTo(b.x, b.y);
  }
}

// A red dot on each end of a picked side that the frame lacks a corner
// for: sides that look joined but are not show where.
void MarkLooseEnds(const excavation::ExcavationGroup& g, Canvas& canvas, const PlanMapping& m) {
  canvas.SetPen({colours::Red, 1, PenStyle::Solid, PenMode::Copy});
  canvas.SetBrush({colours::Red, BrushStyle::Solid});
  for (const LooseEnd& e : LooseSideEnds(g)) {
    const Point p = m.Map(e.x, e.y);
    canvas.Ellipse(p.x - 3, p.y - 3, p.x + 4, p.y + 4);
  }
}

// The square of the distance in pixels from (x, y) to the nearest side of
// `outline`.
double SideDistance2(const std::vector<Point>& outline, int x, int y) {
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Point a = outline[i], b = outline[(i + 1) % outline.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // The foot of the perpendicular is held between the ends of the side, so beyond an end the
    // distance is taken to that corner. A side of zero length is treated as a point, which avoids
    // dividing by 0.
    const double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    const double ex = a.x + t * dx - x, ey = a.y + t * dy - y;
    best = std::min(best, ex * ex + ey * ey);
  }
  return best;
}

// Whether pixel (x, y) lies within two pixels of a side of `outline`: the
// lines drawn for a frame may run a pixel off its corners' sides.
bool NearOutline(const std::vector<Point>& outline, int x, int y) { return SideDistance2(outline, x, y) < 4.0; }

// The crossings of pixel row y with the sides of `outline`, in order.
void RowCrossings(const std::vector<Point>& outline, double y, std::vector<double>& xs) {
  xs.clear();
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Point a = outline[i], b = outline[(i + 1) % outline.size()];
    // A side counts when one end is at or above the row and the other below it. A corner lying on
    // the row is thus counted once where the outline passes through and not at all or twice where
    // it turns back, so the crossings stay even in number. Level sides never count, which also
    // rules out a division by 0.
    if ((a.y <= y) != (b.y <= y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
  }
  std::sort(xs.begin(), xs.end());
}

// Flood fill of the inside of `outline` from `seed`, bounded by `border`. On
// a zoomed box painted only where the window shows it, the outline may show
// in pieces that meet outside the window, the seed in none of them: each
// piece is filled from a pixel of its own, so that the part shown is filled
// as the whole box would be.
void FillInside(Canvas& canvas, Point seed, const std::vector<Point>& outline, Colour border) {
  const Rect part = canvas.PaintedPart();
  auto kept = [&](int x, int y) { return x >= part.left && x < part.right && y >= part.top && y < part.bottom; };
  // The box starts at the seed, so it covers the seed as well as the outline.
  Rect box{seed.x, seed.y, seed.x, seed.y};
  for (const Point& p : outline) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  const auto* image = dynamic_cast<const QImageCanvas*>(&canvas);
  // A plain flood fill is enough when the box lies fully in the painted part. It is also the
  // fallback for canvases without a readable picture and for outlines of fewer than three points.
  if (!image || outline.size() < 3 || (kept(box.left, box.top) && kept(box.right, box.bottom))) {
    canvas.FloodFill(seed.x, seed.y, border);
    return;
  }
  // Each pixel inside the outline and clear of its sides starts a fill of
  // what it reaches in the picture, unless lines shut that in away from the
  // picture's edges and from the seed (a hole, as the whole box leaves it).
  const QImage& picture = image->image();
  const int w = picture.width(), h = picture.height();
  // Alpha is masked off on both sides of the comparison, leaving the three colour bytes.
  const QRgb line = QtColour(border).rgb() & 0xFFFFFF;
  auto open = [&](int x, int y) {
    return (reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x] & 0xFFFFFF) != line;
  };
  // The picture begins at the corner of the painted part, so device positions are shifted by
  // part.left and part.top before it is read.
  const Point at{seed.x - part.left, seed.y - part.top};
  // One byte per pixel, shared by all the starts below: a pixel is taken up once, and a piece
  // already searched is not searched or filled again.
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  auto unseen = [&](int x, int y) { return !seen[static_cast<std::size_t>(y) * w + x] && open(x, y); };
  std::vector<Point> stack;
  std::vector<Rect> spans;
  // Marks what (x0, y0) reaches, its rows' spans in `spans`.
  auto reachesOut = [&](int x0, int y0) {
    bool out = false;
    spans.clear();
    stack.assign(1, {x0, y0});
    while (!stack.empty()) {
      const Point p = stack.back();
      stack.pop_back();
      // A pixel can be queued from the row above and from the row below, so it may have been taken
      // since it was pushed.
      if (!unseen(p.x, p.y)) continue;
      int l = p.x, r = p.x;
      while (l > 0 && unseen(l - 1, p.y)) --l;
      while (r + 1 < w && unseen(r + 1, p.y)) ++r;
      std::fill_n(seen.begin() + static_cast<std::ptrdiff_t>(p.y) * w + l, r - l + 1, 1);
      spans.push_back({part.left + l, part.top + p.y, part.left + r + 1, part.top + p.y + 1});
      // The piece counts as open if it touches an edge of the picture or holds the seed. Anything
      // else is shut in by lines and stays unfilled.
      out = out || l == 0 || r == w - 1 || p.y == 0 || p.y == h - 1 || (p.y == at.y && l <= at.x && at.x <= r);
      for (int ny : {p.y - 1, p.y + 1}) {
        if (ny < 0 || ny >= h) continue;
        // One start per run of free pixels is enough, since the run is widened to both sides when
        // it is popped. This keeps the stack short.
        for (int i = l; i <= r; ++i)
          if (unseen(i, ny) && (i == l || !unseen(i - 1, ny))) stack.push_back({i, ny});
      }
    }
    return out;
  };
  std::vector<double> xs;
  for (int y = std::max(box.top, part.top); y < std::min(box.bottom + 1, part.bottom); ++y) {
    RowCrossings(outline, y, xs);
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      // Keeps to pixels strictly between the crossings: 10 and 20.5 give 11 to 20. The range is
      // then cut to the painted part.
      const int left = std::max(static_cast<int>(std::floor(xs[i])) + 1, part.left);
      const int right = std::min(static_cast<int>(std::ceil(xs[i + 1])) - 1, part.right - 1);
      for (int x = left; x <= right; ++x) {
        // Starting beside a side could put the start on the wrong side of the drawn line and fill
        // the outside.
        if (!unseen(x - part.left, y - part.top) || NearOutline(outline, x, y)) continue;
        // The search is finished before the first rectangle is painted, so it reads this piece as
        // it was. The fill uses the brush that the caller has set.
        if (reachesOut(x - part.left, y - part.top))
          for (const Rect& r : spans) canvas.FillRect(r);
      }
    }
  }
}

// Whether pixel p lies inside `outline` (an odd number of its sides cross
// p's row left of p).
bool Inside(const std::vector<Point>& outline, Point p) {
  std::vector<double> xs;
  RowCrossings(outline, p.y, xs);
  return (std::upper_bound(xs.begin(), xs.end(), static_cast<double>(p.x)) - xs.begin()) % 2 == 1;
}

// A seed on or beside a side could sit on the border line itself, where a flood fill has nothing
// to spread into.
bool WellInside(const std::vector<Point>& outline, Point p) {
  return Inside(outline, p) && !NearOutline(outline, p.x, p.y);
}

// The pixel of `outline`'s inside farthest from its sides among the middles
// of the inside's runs on 64 rows through it; false when none is clear of
// the sides.
bool DeepestInside(const std::vector<Point>& outline, Point& seed) {
  if (outline.size() < 3) return false;
  int top = outline[0].y, bottom = outline[0].y;
  for (const Point& p : outline) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  constexpr int kRows = 64;
  double best = 0;
  std::vector<double> xs;
  for (int r = 0; r < kRows; ++r) {
    // Rows are taken at the middle of 64 equal bands, which keeps clear of the top and bottom
    // corners: a height of 640 gives rows 5, 15, 25 and so on.
    const int y = top + static_cast<int>((static_cast<double>(bottom) - top) * (r + 0.5) / kRows);
    RowCrossings(outline, y, xs);
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      const Point p{static_cast<int>(std::lround((xs[i] + xs[i + 1]) / 2)), y};
      const double d = SideDistance2(outline, p.x, p.y);
      // A candidate has to beat the best distance and also be clear of the sides, so the seed is
      // written only for usable pixels.
      if (d > best && WellInside(outline, p)) best = d, seed = p;
    }
  }
  return best > 0;
}

// Flood fill of the inside of `outline`, bounded by `border`, from the
// centroid of three of its points; from its deepest pixel where that
// centroid falls outside it or on its sides (the first three corners of a
// concave frame).
void FillFromCentroid(excavation::ExcavationGroup& g, Canvas& canvas, const PlanMapping& m, const float (&x)[3],
                      const float (&y)[3], Colour fill, Colour border, const std::vector<Point>& outline) {
  Point seed{};
  const bool centroid = excavation::TriangleCentroid(g.poly, x[0], y[0], x[1], y[1], x[2], y[2]);
  // Read straight after the call, as g.poly is shared working space. Without a centroid the seed
  // stays at its default and has to come from DeepestInside.
  if (centroid) seed = m.Map(g.poly.CentroidX, g.poly.CentroidY);
  // An inside too thin to hold a pixel clear of the sides keeps the
  // centroid when that falls inside it.
  if ((!centroid || !WellInside(outline, seed)) && !DeepestInside(outline, seed) &&
      (!centroid || !Inside(outline, seed)))
    return;
  canvas.SetBrush({fill, BrushStyle::Solid});
  FillInside(canvas, seed, outline, border);
}

// The overlays of the tool in use.
void DrawToolOverlays(TFszStore& store, Canvas& canvas, const PlanMapping& m, const RepaintOptions& options) {
  namespace pl = excavation::pick_layout;
  auto& g = store.exca;
  const std::int32_t mode = g.PlanMode;
  if (mode == 35 || mode == 36 || mode == 70) {
    DrawPickedSides(g, canvas, m);
    // The start points of the first three picked sides make up the triangle whose centroid is
    // tried as the seed. The dark green sides drawn just above are the border of the fill.
    if (g.PickPointCount >= 3) {
      float x[3], y[3];
      for (int k = 0; k < 3; ++k) {
        x[k] = g.PickPoints[static_cast<std::size_t>(k)].GetAt<float>(pl::kX1);
        y[k] = g.PickPoints[static_cast<std::size_t>(k)].GetAt<float>(pl::kY1);
      }
      // The closed frame's corners in their chain order.
      std::vector<Point> frame;
      for (int k = 0; k < g.PickPointCount && k < excavation::kMaxPickPoints; ++k)
        frame.push_back(m.Map(g.PickFrameX[static_cast<std::size_t>(k)], g.PickFrameY[static_cast<std::size_t>(k)]));
      FillFromCentroid(g, canvas, m, x, y, colours::InfoBk, kDarkGreen, frame);
    }
    const std::int32_t h = store.ui.HitIndex;
    // Marks the corner under the cursor with a cross; the reset value 9999 fails the test and
    // draws none.
    if (h >= 0 && h < 3333 && h < excavation::kMaxPickPoints) {
      const Point p = m.Map(g.PickFrameX[static_cast<std::size_t>(h)], g.PickFrameY[static_cast<std::size_t>(h)]);
      canvas.SetPen({colours::Red, 1, PenStyle::Solid, PenMode::Copy});
      canvas.MoveTo(p.x - 8, p.y);
      canvas.LineTo(p.x + 8, p.y);
      canvas.MoveTo(p.x, p.y - 8);
      canvas.LineTo(p.x, p.y + 8);
    }
  } else if (mode == 1) {
    // Turns the lines of the member list into element indexes, and negative results are passed
    // over.
    for (const std::int32_t i : LineElements(options.listLines, g.excavation.size(), options.listElements)) {
      if (i < 0) continue;
      const auto& e = g.excavation[static_cast<std::size_t>(i)];
      canvas.SetPen({kDarkGreen, 1, PenStyle::Solid, PenMode::Copy});
      DrawElementOutline(canvas, m, e);
      // The triangle needs three points. The dark green outline has already been drawn and bounds
      // the white fill.
      if (e.ptnum() >= 3) {
        const float x[3] = {e.x(0), e.x(1), e.x(2)}, y[3] = {e.y(0), e.y(1), e.y(2)};
        FillFromCentroid(g, canvas, m, x, y, colours::White, kDarkGreen, Outline(m, e));
      }
    }
  } else if (mode == 3 || mode == 7 || mode == 77) {
    DrawPickedSides(g, canvas, m);
    if (mode != 77) MarkLooseEnds(g, canvas, m);
  } else if (mode == 2 || mode == 22 || mode == 15 || mode == 55) {
    if (mode == 2 || mode == 22) DrawBorderPolygon(g, canvas, m, g.CurBorder);
    // SelCount is held to the length of both lists, so a pair is read only where both halves
    // exist.
    const int n = std::min<int>(g.SelCount, static_cast<int>(std::min(g.SelElemIdx.size(), g.SelVertIdx.size())));
    for (int k = 0; k < n; ++k) {
      const int i = g.SelElemIdx[static_cast<std::size_t>(k)];
      if (i < 0 || static_cast<std::size_t>(i) >= g.excavation.size()) continue;
      const auto& e = g.excavation[static_cast<std::size_t>(i)];
      const int pts = e.PointCountValid() ? e.ptnum() : 0;
      const int v = g.SelVertIdx[static_cast<std::size_t>(k)];
      canvas.SetPen({colours::White, 1, PenStyle::Solid, PenMode::Copy});
      DrawElementOutline(canvas, m, e);
      // With a vertex out of range the element still gets its white outline, but no side is
      // marked.
      if (v < 0 || v >= pts) continue;
      const Point a = m.Map(e.x(v), e.y(v));
      // Side v runs to the next vertex and wraps round: side 3 of four points goes from vertex 3
      // back to 0.
      const Point b = m.Map(e.x((v + 1) % pts), e.y((v + 1) % pts));
      canvas.SetPen({colours::Lime, 1, PenStyle::Solid, PenMode::Copy});
      canvas.MoveTo(a.x, a.y);
      canvas.LineTo(b.x, b.y);
    }
    const auto& geo = SharedGeometry();
    if (geo.ExtPointAX < 9000) {
      const Point a = m.Map(geo.ExtPointAX, geo.ExtPointAY);
      const Point b = m.Map(geo.ExtPointBX, geo.ExtPointBY);
      canvas.SetPen({colours::Maroon, 1, PenStyle::Solid, PenMode::Copy});
      canvas.MoveTo(a.x, a.y);
      canvas.LineTo(b.x, b.y);
    }
  }
}

}  // namespace

void DrawElementOutline(Canvas& canvas, const PlanMapping& m, const excavation::TExcaElementRec& e) {
  // Each run is drawn as a polyline of its own, so that no line appears across the gap between two
  // runs.
  for (const auto& run : excavation::SideRuns(e)) {
    std::vector<Point> pts;
    for (const int v : run) pts.push_back(m.Map(e.x(v), e.y(v)));
    canvas.Polyline(pts);
  }
}

// For 20, 5 and 1.5 the text is " (20.00m2 x 1.50m) - (5.00m2 x 1.50m) = 22.50m3 ". The volume
// comes from the unrounded values and can differ slightly from a sum over the printed ones.
std::string BackfillText(float A, float B, float D) {
  return " (" + FormatFixed2(A) + "m2 x " + FormatFixed2(D) + "m)" + " - (" + FormatFixed2(B) + "m2 x " +
         FormatFixed2(D) + "m) = " + FormatFixed2((A - B) * D) + "m3 ";
}

// FrameArea takes the areas of the kPartBelow elements packed in list order, with 0 in the unused
// places, and stops when the array is full.
void ComputeRefillFigures(excavation::ExcavationGroup& g) {
  g.FrameArea.fill(0);
  std::size_t k = 0;
  for (const auto& e : g.excavation)
    if (e.CPart() == excavation::kPartBelow && k < g.FrameArea.size()) g.FrameArea[k++] = e.areattl();
  const int count = std::clamp<int>(g.BodyFrameCount, 0, excavation::kMaxFrames);
  for (int i = 0; i < count; ++i) {
    const auto& b = g.bodyframe[static_cast<std::size_t>(i)];
    // Cleared first because only the first body frame of a line receives a volume below; the
    // others keep 0.
    g.ExcaVolBelow[static_cast<std::size_t>(i)] = 0;
    g.BodyAreaBelow[static_cast<std::size_t>(i)] = b.areattl();
    g.DepthBelow[static_cast<std::size_t>(i)] = b.Cdepth();
  }
  // A line's dug ground goes with its first body frame; ground no body
  // stands on with body frame 0: the volumes add up to the note's.
  const auto& lines = excavation::BackfillLinesOf(g);
  for (const auto& l : lines)
    if (!l.bodies.empty()) g.ExcaVolBelow[static_cast<std::size_t>(l.bodies[0])] = l.area * l.depth;
  // This has to be a second pass. The first assigns, and would overwrite what had been added to
  // frame 0. If a line on body 0 has 10 m2 by 2 m and ground without a body 4 m2 by 1 m, frame 0
  // ends with 24 m3.
  for (const auto& l : lines)
    if (l.bodies.empty()) g.ExcaVolBelow[0] += l.area * l.depth;
}

void ComputeSiteArea(excavation::ExcavationGroup& g) {
  const auto bi = static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0);
  // The closing point repeats the first and is left out, so a rectangle stored as five points
  // gives four corners. An empty outline makes n -1, which skips the loop and is raised to 0 for
  // the point count.
  const int n = std::min(g.BorderCount[bi], excavation::kMaxBorderPoints) - 1;
  excavation::TExcaElementRec site;
  for (int k = 0; k < n && k < excavation::exca_layout::kMaxPoints; ++k)
    site.set_point(k, g.BorderX[bi][static_cast<std::size_t>(k)], g.BorderY[bi][static_cast<std::size_t>(k)]);
  site.set_ptnum(std::max(0, std::min(n, excavation::exca_layout::kMaxPoints)));
  float fx = 0, fy = 0;
  g.SiteArea = excavation::ExcaAreaOf(g.poly, site, fx, fy);
}

// A point 100 m to the left of and below the first grid cross. Measuring from there lets
// DrawDimLine rank the two ends of a line the same way whichever was entered first.
TFloatPoint DimTextReference(const TFszStore& store) {
  const auto& crosses = store.grid.GridCrosses;
  if (crosses.empty()) return {-100, -100};
  return {crosses[0].X() - 100, crosses[0].Y() - 100};
}

bool DimTextFromNearerEnd(float turn) {
  if (turn < 0) turn += 1;
  return (0 <= turn && turn <= 0.735f) || (0.875f <= turn && turn <= 1);
}

// Draws the lines from the element's side to the dimension line, then the dimension line itself,
// then its length in millimetres as turned text. Reads the view's mapping, so FitPlanView must
// have run.
void DrawDimLine(TFszStore& store, Canvas& canvas, int index, Colour colour) {
  auto& g = store.exca;
  const auto& d = g.DimLines[static_cast<std::size_t>(index)];
  const PlanMapping m = MappingOf(store.view);
  canvas.SetPen({colours::Blue, 1, PenStyle::Solid, PenMode::Copy});
  const float ex[2] = {d.x0(), d.x1()}, ey[2] = {d.y0(), d.y1()};
  if (d.element() != excavation::kDimFlagged && d.element() >= 0 &&
      static_cast<std::size_t>(d.element()) < g.excavation.size()) {
    const auto& e = g.excavation[static_cast<std::size_t>(d.element())];
    for (int k = 0; k < 2 && e.ptnum() > 0; ++k) {
      // The two ends belong to a vertex and the one after it, wrapping round at the last.
      const int v = (d.vertex() + k) % e.ptnum();
      if (v < 0) continue;
      const Point a = m.Map(e.x(v), e.y(v)), b = m.Map(ex[k], ey[k]);
      canvas.MoveTo(a.x, a.y);
      canvas.LineTo(b.x, b.y);
    }
  }
  Colour c = colour;
  if (d.status() == excavation::kDimFlagged) c = colours::Red;
  if (d.status() == excavation::kDimCancelled) c = colours::Yellow;
  canvas.SetPen({c, 1, PenStyle::Solid, PenMode::Copy});
  const Point p0 = m.Map(ex[0], ey[0]), p1 = m.Map(ex[1], ey[1]);
  canvas.MoveTo(p0.x, p0.y);
  canvas.LineTo(p1.x, p1.y);
  float t = SegmentTurn(ex[0], ey[0], ex[1], ey[1]);
  if (t < 0) t += 1;
  const int size = 10;
  const float len = std::hypot(ex[1] - ex[0], ey[1] - ey[0]);
  const std::string text = FormatFixed0(len * 1000);
  const TFloatPoint r = DimTextReference(store);
  const float d0 = std::hypot(ex[0] - r.X, ey[0] - r.Y), d1 = std::hypot(ex[1] - r.X, ey[1] - r.Y);
  const bool nearFirst = DimTextFromNearerEnd(t);
  int s = 0;
  // s is the end the text direction starts from: the nearer one if nearFirst holds, else the
  // farther. With d0 120, d1 110 and nearFirst true it is 1. Equal distances keep end 0.
  if (d0 != d1) s = ((d0 < d1) == nearFirst) ? 0 : 1;
  const float ux = (ex[1 - s] - ex[s]) / (len > 0 ? len : 1), uy = (ey[1 - s] - ey[s]) / (len > 0 ? len : 1);
  // Metres per pixel, needed because the text offsets are in pixels while the position is worked
  // out in the plan. At 0.05 pixels per millimetre it is 0.02.
  const float perPixel = store.view.PlanScale > 0 ? 1.0f / (store.view.PlanScale * 1000) : 0;
  // Reckons half the text's width at half the font height per character: "1500" at size 10 is
  // taken as 20 pixels wide, so the start moves back 10.
  const float back = static_cast<float>(text.size()) * size / 4.0f * perPixel;
  const float side = size / 2.0f * perPixel;
  // From the middle of the line the start goes back along it and half the font height to its left,
  // since text is placed by its top left corner.
  const float mx = (ex[0] + ex[1]) / 2 - ux * back - uy * side;
  const float my = (ey[0] + ey[1]) / 2 - uy * back + ux * side;
  const Point o = m.Map(mx, my);
  g.DimTextX = o.x;
  g.DimTextY = o.y;
  // The turned, smaller font is this text's own: the texts drawn after it
  // keep the font the canvas had.
  const Font kept = canvas.GetFont();
  Font f = kept;
  f.height = size;
  // A full turn is 3600 tenths of a degree, so a quarter turn gives 900.
  f.escapement = RoundToDevice(t * 3600);
  f.colour = c;
  canvas.SetFont(f);
  canvas.SetBrush({colours::Silver, BrushStyle::Solid});
  canvas.TextOut(o.x, o.y, text);
  canvas.SetFont(kept);
}

// Paints from back to front: fills first, then the white outlines, the emphasis, the tool's
// overlays and the dimension lines. Display condition 2 leaves the whole layer out.
void DrawExcaFrames(TFszStore& store, Canvas& canvas, const RepaintOptions& options) {
  if (options.rgDisplayCond == 2) return;
  auto& g = store.exca;
  const PlanMapping m = MappingOf(store.view);
  // Boundaries.
  if ((g.BorderCount[0] > 0 || g.BorderCount[1] > 0) && (g.PlanMode == 4 || g.PlanMode == 44 || options.CheckBox1))
    DrawBorderPolygon(g, canvas, m, options.CheckBox1 ? 1 : g.CurBorder);
  if (options.CheckBox3) {
    for (std::size_t i = 0; i < g.excavation.size(); ++i) {
      const auto& e = g.excavation[i];
      if (e.CPart() != excavation::kPartBelow) continue;
      // The white outline has to be drawn before the fill, which spreads until it meets this
      // colour. The body frames below do the same in blue.
      canvas.SetPen({colours::White, 1, PenStyle::Solid, PenMode::Copy});
      if (e.atri() != -1) DrawElementOutline(canvas, m, e);
      canvas.SetBrush({static_cast<Colour>(e.ccolor()), BrushStyle::Solid});
      FillInside(canvas, m.Map(e.FillX(), e.FillY()), Outline(m, e), colours::White);
    }
    // Each line of the note is written once the first body frame it holds
    // is drawn; the lines of ground no body stands on, last.
    const auto& lines = excavation::BackfillLinesOf(g);
    std::size_t written = 0;
    auto write = [&](std::size_t upTo) {
      for (; written < upTo && written < lines.size(); ++written) {
        const auto& l = lines[written];
        canvas.SetBrush({kBackfillBrush, BrushStyle::Solid});
        canvas.TextOut(8, 15 * static_cast<int>(written) + 26, BackfillText(l.area, l.bodyArea, l.depth));
      }
    };
    for (int i = 0; i < g.BodyFrameCount && i < excavation::kMaxFrames; ++i) {
      const auto& b = g.bodyframe[static_cast<std::size_t>(i)];
      canvas.SetPen({colours::Blue, 1, PenStyle::Solid, PenMode::Copy});
      if (b.atri() != -1) DrawElementOutline(canvas, m, b);
      canvas.SetBrush({static_cast<Colour>(b.ccolor()), BrushStyle::Solid});
      FillInside(canvas, m.Map(b.FillX(), b.FillY()), Outline(m, b), colours::Blue);
      // Advances over the lines whose first body is frame i or an earlier one. It stops at the
      // first line that does not fit, so it depends on the lines being ordered by first body, with
      // those lacking a body at the end.
      std::size_t upTo = written;
      while (upTo < lines.size() && !lines[upTo].bodies.empty() && lines[upTo].bodies[0] <= i) ++upTo;
      write(upTo);
    }
    write(lines.size());
  }
  if (options.CheckBox4) {
    for (int i = 0; i < g.MountCount && i < excavation::kMaxFrames; ++i) {
      const auto& b = g.MountFrames[static_cast<std::size_t>(i)];
      canvas.SetPen({colours::Maroon, 1, PenStyle::Solid, PenMode::Copy});
      if (b.atri() != -1) canvas.Polyline(Outline(m, b));
    }
    if (g.MountPresent) {
      long double S = 0;
      for (int i = 0; i < g.MountCount && i < excavation::kMaxFrames; ++i) S += g.MountFrames[static_cast<std::size_t>(i)].areattl();
      canvas.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
      canvas.SetBrush({kSiteFill, BrushStyle::Solid});
      // The frame areas are summed in long double and rounded to float once. With a site of 500,
      // frames of 120 and a height of 0.3 the text ends in 114.00m3.
      const float s = static_cast<float>(S);
      canvas.TextOut(8, 25, " ( " + FormatFixed2(g.SiteArea) + "- " + FormatFixed2(s) + " )m2 x " +
                                FormatFixed2(g.MountHeight) + "m = " +
                                FormatFixed2((g.SiteArea - s) * g.MountHeight) + "m3 ");
    }
  }
  // The outlines are drawn again for all parts after the fills, so that no colour covers a shared
  // side.
  canvas.SetPen({colours::White, 1, PenStyle::Solid, PenMode::Copy});
  for (const auto& e : g.excavation) {
    if (e.atri() == -1 || !e.PointCountValid() || e.ptnum() < 2) continue;
    DrawElementOutline(canvas, m, e);
  }
  if (options.RadioGroup2 != 0) {
    const bool listMode = g.PlanMode == 6;
    if (options.RadioGroup1 == 0) {
      // 9999 means no depth filter. A list line holding "(1500)" gives 1.5 m, and elements of that
      // depth alone are emphasised; the first list line, outside mode 6 or without a number,
      // leaves the filter off.
      double D = 9999;
      if (listMode && options.listIndex > 0) {
        double mm = 0;
        if (NumberBetween(options.listLine, '(', ')', mm)) D = mm / 1000;
      }
      for (std::size_t i = 0; i < g.excavation.size(); ++i) {
        const auto& e = g.excavation[i];
        if (e.atri() == -1) continue;
        // Half a millimetre of tolerance absorbs the difference between the float depth and the
        // depth read from text in millimetres.
        if (D != 9999 && std::fabs(static_cast<double>(e.Cdepth()) - D) >= 0.0005) continue;
        Emphasise(store, canvas, m, static_cast<int>(i), options.RadioGroup2);
      }
    } else if (listMode && options.listIndex >= 0) {
      int index = options.listIndex;
      // Without CheckBox6 the list position itself is the element index; with it, the element has
      // to be looked up from the line.
      if (options.CheckBox6)
        index = excavation::BasisLineElement(options.listLine, options.listElement, g.excavation.size());
      // The bracketed number must be present and differ from 0, otherwise the chosen element is
      // not emphasised.
      double v = 0;
      if (index >= 0 && static_cast<std::size_t>(index) < g.excavation.size() &&
          g.excavation[static_cast<std::size_t>(index)].atri() != -1 &&
          NumberBetween(options.listLine, '[', ']', v) && std::fabs(v) > 0.0001)
        Emphasise(store, canvas, m, index, options.RadioGroup2);
    }
  }
  DrawToolOverlays(store, canvas, m, options);
  if (options.CheckBox2) {
    for (int i = 0; i < g.DimLineCount && i < excavation::kMaxDimLines; ++i) DrawDimLine(store, canvas, i, colours::Blue);
  }
}

void RepaintPlan(TFszStore& store, MemberWalk& walk, Canvas& canvas, const RepaintOptions& options) {
  const Size size = canvas.DeviceSize();
  // The repaint wipes whatever the hover drew in XOR.
  store.pick.RefLineDrawn = 0;
  store.pick.DragDrawn = 0;
  CalcPlanExtents(store, options);
  FitPlanView(store, size.cx, size.cy);
  MapGridCrosses(store);
  MapGridPoints(store);
  MapPlanPoints(store);
  if (store.exca.ExcaComputed && options.rgDisplayCond != 2) {
    // The plan box turns silver under the excavation layer.
    canvas.SetBrush({colours::Silver, BrushStyle::Solid});
    canvas.FillRect({0, 0, size.cx, size.cy});
  }
  // Painted before the plan lines, points and members so that its fills do not cover them.
  if (store.exca.ExcaComputed) DrawExcaFrames(store, canvas, options);
  canvas.SetPen({colours::Silver, 1, PenStyle::Solid, PenMode::Copy});
  for (int l = 0; l < store.plan.PlanLineCount; ++l)
    for (int j = 0; j < store.plan.PlanLineSegCounts[static_cast<std::size_t>(l)]; ++j)
      DrawPlanSegment(store, canvas, l, j, options);
  for (int i = 0; i < store.plan.PlanPointCount; ++i) DrawPlanPoint(store, canvas, i);
  // Display condition 1 leaves out the members, just as 2 leaves out the excavation layer.
  if (options.rgDisplayCond != 1) {
    canvas.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
    canvas.SetBrush({colours::Black, BrushStyle::Solid});
    CanvasMemberVisitor visitor(canvas, MappingOf(store.view));
    walk.WalkMembers(&visitor);
  }
  canvas.SetPen({colours::Silver, 1, PenStyle::Dot, PenMode::Copy});
  const auto& grid = store.grid;
  for (int i = 0; i < grid.GridNX && static_cast<std::size_t>(i) < grid.GridCrosses.size(); ++i) {
    const int x = grid.GridCrosses[static_cast<std::size_t>(i)].PixX();
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, size.cy);
  }
  for (int j = 0; j < grid.GridNY; ++j) {
    // The first cross of row j; its pixel row serves for the full width of the canvas.
    const std::size_t at = static_cast<std::size_t>(grid.GridNX) * static_cast<std::size_t>(j);
    if (at >= grid.GridCrosses.size()) break;
    const int y = grid.GridCrosses[at].PixY();
    canvas.MoveTo(0, y);
    canvas.LineTo(size.cx, y);
  }
  canvas.SetPen({colours::Silver, 1, PenStyle::Solid, PenMode::Copy});
}

// Reads the pixel positions that MapGridCrosses stored, so it has to follow a repaint for the
// labels to line up with the plan.
void PaintXRulerSpans(const TFszStore& store, Canvas& canvas, const RepaintOptions& options) {
  canvas.SetPen({kRulerBlue, 1, PenStyle::Solid, PenMode::Copy});
  canvas.SetBrush({options.PlanColor, BrushStyle::Solid});
  // The font comes after the brush because RulerFont chooses black or white from the brush colour.
  canvas.SetFont(RulerFont(0, canvas));
  canvas.MoveTo(0, 7);
  canvas.LineTo(canvas.DeviceSize().cx, 7);
  const auto& grid = store.grid;
  for (int i = 0; i < grid.GridNX && static_cast<std::size_t>(i) < grid.GridCrosses.size(); ++i) {
    const int x = grid.GridCrosses[static_cast<std::size_t>(i)].PixX() - 3;
    canvas.MoveTo(x, 2);
    canvas.LineTo(x, 17);
    // There is one span fewer than there are grid lines, so the last line gets its tick but no
    // number.
    if (i == grid.GridNX - 1 || static_cast<std::size_t>(i + 1) >= grid.GridCrosses.size()) continue;
    const float span = static_cast<std::size_t>(i) < grid.GridSpanX.size() ? grid.GridSpanX[static_cast<std::size_t>(i)] : 0;
    const std::string t = FormatFixed0(span);
    const int L = static_cast<int>(std::to_string(static_cast<long long>(std::nearbyint(span))).size());
    const int next = grid.GridCrosses[static_cast<std::size_t>(i + 1)].PixX();
    // Centres the number at 5 pixels a digit: between 100 and 200, "6000" starts at 100 + 50 - 10
    // = 140.
    canvas.TextOut(x + (next - x) / 2 - (5 * L) / 2, 3, t);
  }
}

void PaintYRulerSpans(const TFszStore& store, Canvas& canvas) {
  // No brush is set here, so the text colour follows the brush the canvas already carries.
  canvas.SetFont(RulerFont(900, canvas));
  canvas.SetPen({kRulerBlue, 1, PenStyle::Solid, PenMode::Copy});
  const int c = canvas.DeviceSize().cx / 2;
  canvas.MoveTo(c, 0);
  canvas.LineTo(c, canvas.DeviceSize().cy);
  const auto& grid = store.grid;
  for (int j = 0; j < grid.GridNY; ++j) {
    const std::size_t at = static_cast<std::size_t>(grid.GridNX) * static_cast<std::size_t>(j);
    if (at >= grid.GridCrosses.size()) break;
    const int y = grid.GridCrosses[at].PixY() - 3;
    canvas.MoveTo(0, y);
    canvas.LineTo(20, y);
    const std::size_t nextAt = at + static_cast<std::size_t>(grid.GridNX);
    if (j == grid.GridNY - 1 || nextAt >= grid.GridCrosses.size()) continue;
    const float span = static_cast<std::size_t>(j) < grid.GridSpanY.size() ? grid.GridSpanY[static_cast<std::size_t>(j)] : 0;
    const int L = static_cast<int>(std::to_string(static_cast<long long>(std::nearbyint(span))).size());
    // The text reads upwards, so it starts below the middle: from 300 to 200, four digits begin at
    // 300 - 50 + 10 = 260.
    canvas.TextOut(c - 5, y - (y - grid.GridCrosses[nextAt].PixY()) / 2 + (5 * L) / 2, FormatFixed0(span));
  }
}

namespace {
// A and B: the first point of a grid line's first segment and the last point of its last.
bool LineEnds(const TFszStore& store, int g, Point& A, Point& B) {
  const auto& grid = store.grid;
  const int n = grid.GridSegCounts[static_cast<std::size_t>(g)];
  // Lines without segments, or with an end outside the point list, give false and get no name on
  // either ruler.
  if (n <= 0) return false;
  const std::int32_t a = grid.Segment(g, 0).FromPoint(), b = grid.Segment(g, n - 1).ToPoint();
  if (a < 0 || b < 0 || a >= grid.GridPointCount || b >= grid.GridPointCount) return false;
  const auto& pa = grid.GridPoints[static_cast<std::size_t>(a)];
  const auto& pb = grid.GridPoints[static_cast<std::size_t>(b)];
  A = {pa.PixX(), pa.PixY()};
  B = {pb.PixX(), pb.PixY()};
  return true;
}
}  // namespace

void PaintXRulerNames(const TFszStore& store, Canvas& canvas) {
  canvas.SetFont(RulerFont(0, canvas));
  for (int g = 0; g < store.grid.GridLineCount; ++g) {
    Point A, B;
    if (!LineEnds(store, g, A, B)) continue;
    // A line that is steeper than 45 degrees is named here, any other on the Y ruler. The two
    // tests are exact opposites, so no line is named twice.
    if (std::abs(A.x - B.x) < std::abs(A.y - B.y)) {
      const std::string name = store.grid.GridLineNames[static_cast<std::size_t>(g)].Text();
      // The shift left goes by the length in code page 932, where a full-width character takes two
      // bytes: "X1" and a single kanji both move 8 pixels.
      canvas.TextOut(B.x - 4 * static_cast<int>(Cp932Length(name)), 2, name);
    }
  }
}

void PaintYRulerNames(const TFszStore& store, Canvas& canvas) {
  canvas.SetFont(RulerFont(900, canvas));
  for (int g = 0; g < store.grid.GridLineCount; ++g) {
    Point A, B;
    if (!LineEnds(store, g, A, B)) continue;
    if (std::abs(A.x - B.x) >= std::abs(A.y - B.y)) {
      const std::string name = store.grid.GridLineNames[static_cast<std::size_t>(g)].Text();
      // Named at the line's first point, unlike the X ruler, which uses the last. The text runs
      // upwards, so a longer name starts further down.
      canvas.TextOut(2, A.y + 2 * static_cast<int>(Cp932Length(name)), name);
    }
  }
}

}  // namespace mirn::plan
