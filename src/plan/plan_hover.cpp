/*
 * Turns mouse positions over the plan into hits on element edges, plan points, boundary sides,
 * dimension lines and plan lines, and marks the hit straight on the canvas. A hover converts the
 * pixel to plan metres, tests a small cross-shaped probe or a line cast from the cursor, puts the
 * previous mark back to its normal colour and then draws the new one. The result stays in the
 * shared store for the next call, and the meaning of its hit and offset fields depends on which
 * hover ran last. Texts, colours and the cursor shape are gathered during the hover and reach the
 * controls when it returns. The last part works out drag and click zooms of the plan box.
 */
#include "plan/plan_hover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/number_format.h"
#include "excavation/clip_outline.h"
#include "excavation/contour_tracing.h"
#include "geometry/geometry.h"
#include "plan/member_outlines.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"

namespace mirn::plan {

using excavation::TExcaElementRec;

namespace {

// A canvas that draws nothing, for controls without a paint box.
class NullCanvas : public Canvas {
 public:
  Size DeviceSize() const override { return {0, 0}; }
  // Keeps the pen position up to date even though nothing is drawn, so code that asks for it sees
  // the same moves as on a real canvas.
  void LineTo(int x, int y) override { penPos_ = {x, y}; }
  void Polyline(const std::vector<Point>&) override {}
  void Polygon(const std::vector<Point>&) override {}
  void Rectangle(int, int, int, int) override {}
  void FillRect(const Rect&) override {}
  void Ellipse(int, int, int, int) override {}
  void Arc(int, int, int, int, int, int, int, int) override {}
  void Pie(int, int, int, int, int, int, int, int) override {}
  void TextOut(int, int, const std::string&) override {}
  void TextRect(const Rect&, int, int, const std::string&) override {}
  int TextWidth(const std::string&) override { return 0; }
  int TextHeight(const std::string&) override { return 0; }
  void FloodFill(int, int, Colour) override {}
  void DrawBitmap(int, int, const Bitmap&) override {}
};

// The side-panel choices a hover reads, and what it sets, handed to the
// controls when the hover ends.
struct HoverScope {
  // Reads the side-panel choices once, so a hover works with the same values from start to end.
  // When the controls have no plan canvas, drawing goes to the member `none` and the hit tests
  // still run.
  explicit HoverScope(ToolControls& controls)
      : ui(controls),
        canvas(controls.PlanCanvas() ? *controls.PlanCanvas() : none),
        ComboBox1(controls.ItemIndex(Ctl::ComboBox1)),
        RadioGroup4(controls.ItemIndex(Ctl::RadioGroup4)),
        RadioGroup6(controls.ItemIndex(Ctl::RadioGroup6)) {}
  // Runs on early returns too, so a hover can leave at any point and what it has set so far still
  // reaches the controls. The repaint comes last, after the texts and colours are in place.
  ~HoverScope() {
    if (Edit1) ui.SetText(Ctl::Edit1, *Edit1);
    if (Edit2) ui.SetText(Ctl::Edit2, *Edit2);
    if (Edit5) ui.SetText(Ctl::Edit5, *Edit5);
    if (Edit5Colour) ui.SetColour(Ctl::Edit5, *Edit5Colour);
    if (Label2Hit) {
      ui.SetColour(Ctl::Label2, *Label2Hit ? colours::Red : colours::White);
      ui.SetFontColour(Ctl::Label2, *Label2Hit ? colours::White : colours::Black);
    }
    if (CrossCursor) ui.SetPlanCursor(*CrossCursor ? PlanCursor::Cross : PlanCursor::Default);
    if (repaint) ui.RedrawPlan();
  }
  // A copy would send the same texts to the controls twice, and its canvas reference could point
  // into the scope it was copied from.
  HoverScope(const HoverScope&) = delete;
  HoverScope& operator=(const HoverScope&) = delete;

  ToolControls& ui;
  // Stands before canvas because members are initialised in declaration order and canvas may refer
  // to this one.
  NullCanvas none;
  Canvas& canvas;
  int ComboBox1, RadioGroup4, RadioGroup6;
  // An unset value leaves its control as it is. That differs from an empty string, which clears
  // the text, as the measuring hover does when it finds no distance.
  std::optional<std::string> Edit1, Edit2, Edit5;
  std::optional<Colour> Edit5Colour;
  std::optional<bool> Label2Hit, CrossCursor;
  bool repaint = false;
};

constexpr Colour kDarkGreen = 0x008000;
constexpr double kLargestBox = 16777215;  // pixels a widget may span

int Round(double v) { return RoundToDevice(v); }

// Attribute -1 takes an element out of the hit tests. The count must also be valid and at least 2,
// which EdgeOf relies on for its modulo and its vertex reads.
bool Live(const TExcaElementRec& e) { return e.atri() != -1 && e.PointCountValid() && e.ptnum() >= 2; }

// The probe: two short diagonals of 3 pixels about the cursor.
bool ProbeHits(const TFloatSegment& edge, float cx, float cy, float t) {
  TFloatPoint p;
  if (SegmentIntersection(edge, {cx - t, cy - t, cx + t, cy + t}, p)) return true;
  return SegmentIntersection(edge, {cx + t, cy - t, cx - t, cy + t}, p);
}

// Three pixels expressed in plan metres, so the reach on screen is the same at every zoom. With
// PlanScale 0.01 there are 10 pixels to a metre and the result is 0.3 m. A scale of zero or less
// counts as 1, as in DeviceToPlan.
float ProbeHalf(const TFszStore& store) {
  return store.view.PlanScale > 0 ? 0.003f / store.view.PlanScale : 0.003f;
}

// Edge v runs from vertex v to the next one, and the last edge closes the outline: with 4 points,
// edge 3 joins vertex 3 to vertex 0. The element must have at least one point, or the modulo
// divides by zero.
TFloatSegment EdgeOf(const TExcaElementRec& e, int v) {
  const int n = e.ptnum();
  const int w = (v + 1) % n;
  return {e.x(v), e.y(v), e.x(w), e.y(w)};
}

// The first element edge hit, elements in list order, edges in vertex order.
bool FindElementEdge(const TFszStore& store, float cx, float cy, int& elem, int& vert) {
  const float t = ProbeHalf(store);
  const auto& list = store.exca.excavation;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    if (!Live(e)) continue;
    for (int v = 0; v < e.ptnum(); ++v) {
      // A slit of no width joining a court is no side.
      if (ProbeHits(EdgeOf(e, v), cx, cy, t) && !excavation::SlitSide(e, v)) {
        elem = static_cast<int>(i);
        vert = v;
        return true;
      }
    }
  }
  return false;
}

void Line(Canvas& canvas, Point a, Point b, Colour c, PenMode mode = PenMode::Copy) {
  canvas.SetPen({c, 1, PenStyle::Solid, mode});
  canvas.MoveTo(a.x, a.y);
  canvas.LineTo(b.x, b.y);
}

// The indices often come from an earlier hover and the list may have changed since, so a stale
// element or vertex is skipped without drawing.
void DrawElementEdge(const TFszStore& store, Canvas& canvas, int elem, int vert, Colour c) {
  const auto& list = store.exca.excavation;
  if (elem < 0 || static_cast<std::size_t>(elem) >= list.size()) return;
  const auto& e = list[static_cast<std::size_t>(elem)];
  if (!e.PointCountValid() || vert < 0 || vert >= e.ptnum()) return;
  const PlanMapping m = MappingOf(store.view);
  const auto s = EdgeOf(e, vert);
  Line(canvas, m.Map(s.X1, s.Y1), m.Map(s.X2, s.Y2), c);
}

// Does no range check of its own, so i must be a valid index into PickPoints.
TFloatSegment PickSide(const excavation::ExcavationGroup& g, int i) {
  namespace pl = excavation::pick_layout;
  const auto& pp = g.PickPoints[static_cast<std::size_t>(i)];
  return {pp.GetAt<float>(pl::kX1), pp.GetAt<float>(pl::kY1), pp.GetAt<float>(pl::kX2), pp.GetAt<float>(pl::kY2)};
}

void DrawSegment(const TFszStore& store, Canvas& canvas, const TFloatSegment& s, Colour c) {
  const PlanMapping m = MappingOf(store.view);
  Line(canvas, m.Map(s.X1, s.Y1), m.Map(s.X2, s.Y2), c);
}

void DrawOutline(const TFszStore& store, Canvas& canvas, int elem, Colour c) {
  const auto& list = store.exca.excavation;
  if (elem < 0 || static_cast<std::size_t>(elem) >= list.size()) return;
  const auto& e = list[static_cast<std::size_t>(elem)];
  if (!e.PointCountValid() || e.ptnum() < 2) return;
  canvas.SetPen({c, 1, PenStyle::Solid, PenMode::Copy});
  DrawElementOutline(canvas, MappingOf(store.view), e);
}

std::string MmText(float mm) { return " " + FormatFixed0(mm); }

Point DrawnPos(const excavation::TPlanPointRec& p) { return {p.PixX() + p.PixDX(), p.PixY() + p.PixDY()}; }

// The plan point under the cursor (within 5 pixels), first in index order.
int PlanPointAt(const TFszStore& store, int x, int y, bool liveOnly) {
  for (int i = 0; i < store.plan.PlanPointCount; ++i) {
    const auto& p = store.plan.PlanPoints[static_cast<std::size_t>(i)];
    if (liveOnly && p.Status() == -1) continue;
    const Point d = DrawnPos(p);
    // Both tests are strict and made on each axis apart: 4 pixels off in x and y is a hit, 5
    // pixels off in either is not.
    if (std::abs(x - d.x) < 5 && std::abs(y - d.y) < 5) return i;
  }
  return -1;
}

void RedDot(Canvas& canvas, Point d, Colour c = colours::Red) {
  canvas.SetPen({c, 1, PenStyle::Solid, PenMode::Copy});
  canvas.SetBrush({c, BrushStyle::Solid});
  canvas.Ellipse(d.x - 2, d.y - 2, d.x + 3, d.y + 3);
}

// The plan point under the cursor becomes PickedPoint; the one marked by the
// previous call returns to its normal look.
void PickPlanPointUnder(TFszStore& store, Canvas& canvas, int x, int y, bool liveOnly) {
  auto& ui = store.ui;
  const int i = PlanPointAt(store, x, y, liveOnly);
  if (i < 0) return;
  const Point d = DrawnPos(store.plan.PlanPoints[static_cast<std::size_t>(i)]);
  ui.PickedPoint = i;
  // The drawn position of the point, not the cursor, becomes the origin from which StepOffset
  // later measures.
  ui.HitPixelX = d.x;
  ui.HitPixelY = d.y;
  if (ui.PickedLine != i) {
    // The point count may have shrunk since the point was marked, so the old index is checked
    // before its state is reset.
    if (ui.PickedLine >= 0 && ui.PickedLine < store.plan.PlanPointCount) {
      store.plan.PlanPoints[static_cast<std::size_t>(ui.PickedLine)].SetState(0);
      DrawPlanPoint(store, canvas, ui.PickedLine);
    }
    ui.PickedLine = i;
  }
}

bool PointPicked(const TFszStore& store) {
  return store.ui.PickedPoint >= 0 && store.ui.PickedPoint < store.plan.PlanPointCount;
}

// The reference line moved parallel through the cursor: the offset of the
// cursor from it when the foot lies on it (the store keeps the last one).
void FollowRefLine(TFszStore& store, Canvas& canvas, float cx, float cy, bool draw) {
  auto& ui = store.ui;
  const auto& geo = SharedGeometry();
  // A first coordinate above 9000 stands for no reference line.
  if (geo.ExtPointAX > 9000) return;
  const auto foot = FootOnRefLine(cy, cx);
  if (!foot) return;
  // Moves of up to 0.01 m on both axes are ignored while the line is on screen, which spares
  // needless XOR drawing. After a repaint RefLineDrawn is 0, so the line is drawn again even if
  // the cursor has not moved.
  if (std::fabs(foot->OffsetX - ui.RefOffsetX) <= 0.01f && std::fabs(foot->OffsetY - ui.RefOffsetY) <= 0.01f &&
      store.pick.RefLineDrawn)
    return;
  ui.RefFootX = foot->FootX;
  ui.RefFootY = foot->FootY;
  ui.RefOffsetX = foot->OffsetX;
  ui.RefOffsetY = foot->OffsetY;
  if (!draw) return;
  auto& pw = store.pick;
  // Drawing the same pixels a second time in XOR restores what was beneath. It has to use the
  // saved device points, because the offset has already been replaced and the view may map
  // differently by now.
  if (pw.RefLineDrawn)
    Line(canvas, {pw.RefLinePix[0], pw.RefLinePix[1]}, {pw.RefLinePix[2], pw.RefLinePix[3]}, colours::White,
         PenMode::Xor);
  const PlanMapping m = MappingOf(store.view);
  const Point b = m.Map(geo.ExtPointBX + ui.RefOffsetX, geo.ExtPointBY + ui.RefOffsetY);
  const Point a = m.Map(geo.ExtPointAX + ui.RefOffsetX, geo.ExtPointAY + ui.RefOffsetY);
  pw.RefLinePix = {b.x, b.y, a.x, a.y};
  pw.RefLineDrawn = 1;
  Line(canvas, b, a, colours::White, PenMode::Xor);
  // Later drawing on this canvas must not inherit the XOR mode.
  canvas.SetPen({colours::White, 1, PenStyle::Solid, PenMode::Copy});
}

// The start values mean nothing was crossed: a distance of 9999 loses to any real crossing, and
// elem stays -1.
struct Crossing {
  float dist = 9999.0f;
  float x = 0, y = 0;
  int elem = -1;
};

// The nearest crossing of the segment from the cursor to (ex, ey) with an
// edge of any live element.
Crossing NearestCrossing(const std::vector<TExcaElementRec>& list, float cx, float cy, float ex, float ey,
                         bool skipDead = true) {
  Crossing best;
  const TFloatSegment probe{cx, cy, ex, ey};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    if (skipDead ? !Live(e) : (!e.PointCountValid() || e.ptnum() < 2)) continue;
    for (int v = 0; v < e.ptnum(); ++v) {
      TFloatPoint p;
      if (!SegmentIntersection(probe, EdgeOf(e, v), p)) continue;
      const float d = std::hypot(p.X - cx, p.Y - cy);
      if (d < best.dist) best = {d, p.X, p.Y, static_cast<int>(i)};
    }
  }
  return best;
}

// The ends of the reference line shifted through the cursor.
void ShiftedEnds(const TFszStore& store, float& ax, float& ay, float& bx, float& by) {
  const auto& geo = SharedGeometry();
  ax = geo.ExtPointAX + store.ui.RefOffsetX;
  ay = geo.ExtPointAY + store.ui.RefOffsetY;
  bx = geo.ExtPointBX + store.ui.RefOffsetX;
  by = geo.ExtPointBY + store.ui.RefOffsetY;
}

// Elements crossed nearest by the segment from the cursor to an end (all at
// the nearest distance, within 0.001 m).
void CollectCrossedElems(TFszStore& store, float cx, float cy, float ex, float ey) {
  const auto& list = store.exca.excavation;
  const TFloatSegment probe{cx, cy, ex, ey};
  std::vector<std::pair<float, int>> hits;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    if (!Live(e)) continue;
    float nearest = 9999.0f;
    for (int v = 0; v < e.ptnum(); ++v) {
      TFloatPoint p;
      if (SegmentIntersection(probe, EdgeOf(e, v), p)) nearest = std::min(nearest, std::hypot(p.X - cx, p.Y - cy));
    }
    if (nearest < 9999.0f) hits.emplace_back(nearest, static_cast<int>(i));
  }
  if (hits.empty()) return;
  float best = 9999.0f;
  // The nearest distance must be known before any element can be accepted, hence a second pass.
  // With crossings at 2.000, 2.0005 and 2.002 m the first two are kept, so neighbours sharing a
  // side are both listed.
  for (const auto& h : hits) best = std::min(best, h.first);
  auto& pw = store.pick;
  for (const auto& h : hits) {
    if (h.first - best > 0.001f) continue;
    if (pw.CrossedCount >= static_cast<std::int32_t>(pw.CrossedElems.size())) break;
    pw.CrossedElems[static_cast<std::size_t>(pw.CrossedCount++)] = h.second;
  }
}

// Whether the outline of e holds (x, y): crossings of a ray to +x, counted
// from the point so that plans far out keep their precision.
bool Holds(const TExcaElementRec& e, float x, float y) {
  bool in = false;
  const int n = e.ptnum();
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const double xi = double(e.x(i)) - x, yi = double(e.y(i)) - y;
    const double xj = double(e.x(j)) - x, yj = double(e.y(j)) - y;
    // Counting a vertex level with the point as not above makes a corner on the ray belong to one
    // side of the test, and it keeps yj - yi from being zero. For a square from (0,0) to (4,4) and
    // the point (1,1), the right side lies 3 to the right and toggles, the left side lies at -1
    // and does not, so the point is inside.
    if ((yi > 0) != (yj > 0) && xi + (xj - xi) * (-yi) / (yj - yi) > 0) in = !in;
  }
  return in;
}

// The innermost 総掘 whose outline holds (x, y) (the smallest; of equal
// ones the first in list order) when no other counted element's does; -1
// otherwise. Parts a 総掘 gave back under it may cut every ray from the
// point before the 総掘's own sides do.
int MassHolding(const std::vector<TExcaElementRec>& list, float x, float y) {
  int mass = -1;
  long double smallest = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    if (!Live(e) || e.ptnum() < 3 || !Holds(e, x, y)) continue;
    // One holding element of another kind is enough to give up, even if a 総掘 was already found.
    if (e.CPart() != excavation::kPartMass) return -1;
    // The sign is dropped so that the direction in which the outline runs does not affect the
    // comparison.
    const long double area = std::fabs(excavation::clip::SignedArea2(excavation::clip::PointsOf(e)));
    if (mass < 0 || area < smallest) {
      mass = static_cast<int>(i);
      smallest = area;
    }
  }
  return mass;
}

// While a reference line is set: the cursor, measured from plan point 0's
// drawn position, dropped onto it; the offset rounded to the step in mm
// into RefOffsetX, RefOffsetY and shown in Edit1, Edit2.
void RefOffsetFromCursor(TFszStore& store, int x, int y, HoverScope& out) {
  auto& ui = store.ui;
  if (SharedGeometry().ExtPointAX >= 9000) return;
  float px, py;
  DeviceToPlan(store, x, y, px, py);
  if (store.plan.PlanPointCount > 0) {
    const auto& p0 = store.plan.PlanPoints[0];
    const Point d = DrawnPos(p0);
    ui.HitPixelX = d.x;
    ui.HitPixelY = d.y;
    // k is pixels per plan metre. Device y grows downwards and plan y upwards, hence x - d.x but
    // d.y - y below.
    const float k = 1000.0f * (store.view.PlanScale > 0 ? store.view.PlanScale : 1);
    px = p0.X() + p0.DX() + static_cast<float>(x - d.x) / k;
    py = p0.Y() + p0.DY() + static_cast<float>(d.y - y) / k;
  }
  if (const auto foot = FootOnRefLine(py, px)) {
    ui.RefFootX = foot->FootX;
    ui.RefFootY = foot->FootY;
    const float s = static_cast<float>(MoveStep(out.ComboBox1));
    // With an offset of 0.237 m and a step of 100 mm, 2.37 rounds to 2 and gives 200; with a step
    // of 10 it gives 240.
    ui.RefOffsetX = static_cast<float>(Round(foot->OffsetX * 1000 / s)) * s;
    ui.RefOffsetY = static_cast<float>(Round(foot->OffsetY * 1000 / s)) * s;
  }
  out.Edit1 = MmText(ui.RefOffsetX);
  out.Edit2 = MmText(ui.RefOffsetY);
}

}  // namespace

// The step in millimetres. An index other than 1 or 2, such as none chosen, gives the coarse step
// of 100.
int MoveStep(int comboBox1) { return comboBox1 == 1 ? 10 : comboBox1 == 2 ? 1 : 100; }

// Turns a pixel distance into millimetres rounded to the step, with up as positive y. At PlanScale
// 0.05 and a step of 100, 12 pixels are 240 mm, so 12 / 5 = 2.4 rounds to 2 and gives 200. Choice
// 1 holds x at zero, choice 2 holds y.
void StepOffset(const TFszStore& store, int dx, int dy, int comboBox1, int radioGroup4, float& mmX, float& mmY) {
  const float s = static_cast<float>(MoveStep(comboBox1));
  const float scale = store.view.PlanScale > 0 ? store.view.PlanScale : 1;
  mmX = static_cast<float>(Round(dx / (s * scale))) * s;
  mmY = static_cast<float>(Round(-dy / (s * scale))) * s;
  if (radioGroup4 == 1) mmX = 0;
  if (radioGroup4 == 2) mmY = 0;
}

// The inverse direction of the plan mapping, with y turned over. With the origin at pixel (100,
// 500) and PlanScale 0.05 there are 50 pixels to a metre, so pixel (150, 400) becomes (1, 2). A
// scale that is not positive is taken as 1 to avoid dividing by zero.
void DeviceToPlan(const TFszStore& store, int x, int y, float& px, float& py) {
  const float k = 1000.0f * (store.view.PlanScale > 0 ? store.view.PlanScale : 1);
  px = static_cast<float>(x - store.view.PlanOriginX) / k;
  py = static_cast<float>(store.view.PlanOriginY - y) / k;
}

// HitFound tells whether this call hit something, while HitFound2 tells that HitIndex and
// HitVertex describe a mark already on the canvas. A miss clears the first and leaves the red mark
// and its indices in place.
void PickPlanItem(TFszStore& store, ToolControls& controls, int x, int y) {
  HoverScope scope(controls);
  Canvas& canvas = scope.canvas;
  auto& ui = store.ui;
  auto& g = store.exca;
  ui.HitFound = 0;
  float cx, cy;
  DeviceToPlan(store, x, y, cx, cy);
  const float t = ProbeHalf(store);
  int index = -1, vertex = -1;
  for (int i = 0; i < g.PickPointCount && i < excavation::kMaxPickPoints; ++i) {
    if (ProbeHits(PickSide(g, i), cx, cy, t)) {
      index = i;
      // A vertex of 9999 says that index counts pick sides, not elements. The redraw of the old
      // mark in the next call depends on it.
      vertex = 9999;
      break;
    }
  }
  if (index < 0 && !FindElementEdge(store, cx, cy, index, vertex)) return;
  ui.HitFound = 1;
  // The old mark is taken back before the new one is drawn. When both are the same side, the
  // opposite order would leave it in its normal colour.
  if (ui.HitFound2) {
    if (ui.HitVertex == 9999) {
      if (ui.HitIndex >= 0 && ui.HitIndex < g.PickPointCount) DrawSegment(store, canvas, PickSide(g, ui.HitIndex), kDarkGreen);
    } else {
      DrawElementEdge(store, canvas, ui.HitIndex, ui.HitVertex, colours::White);
    }
  }
  if (vertex == 9999) DrawSegment(store, canvas, PickSide(g, index), colours::Red);
  else DrawElementEdge(store, canvas, index, vertex, colours::Red);
  ui.HitIndex = index;
  ui.HitVertex = vertex;
  ui.HitFound2 = 1;
}

// Here the two offset fields carry the cursor's plan position in metres, not an offset from a
// line.
void CursorToPlan(TFszStore& store, int x, int y) { DeviceToPlan(store, x, y, store.ui.RefOffsetX, store.ui.RefOffsetY); }

// HitIndex2 records what was hit: 9 for a side of the current boundary, 7 for an element edge. The
// next call needs it to choose the list and the colour when it takes the mark back.
void PickEditEdge(TFszStore& store, ToolControls& controls, int x, int y) {
  HoverScope out(controls);
  Canvas& canvas = out.canvas;
  auto& ui = store.ui;
  auto& g = store.exca;
  const auto& geo = SharedGeometry();
  float cx, cy;
  DeviceToPlan(store, x, y, cx, cy);
  const float t = ProbeHalf(store);
  int index = -1, vertex = -1, kind = 0;
  // Boundary sides can be hit in this mode alone, and they are tried first, so they win over an
  // element edge at the same place.
  if (g.PlanMode == kModeEdgeRef) {
    const auto b = static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0);
    const int n = std::min(g.BorderCount[b], excavation::kMaxBorderPoints);
    for (int k = 0; k < n && n >= 2; ++k) {
      const auto k1 = static_cast<std::size_t>(k), k2 = static_cast<std::size_t>((k + 1) % n);
      if (ProbeHits({g.BorderX[b][k1], g.BorderY[b][k1], g.BorderX[b][k2], g.BorderY[b][k2]}, cx, cy, t)) {
        index = k;
        vertex = k;
        kind = 9;
        break;
      }
    }
  }
  if (index < 0 && FindElementEdge(store, cx, cy, index, vertex)) kind = 7;
  // Comes before the return below, so the offset edits follow the cursor even where no edge is
  // hit.
  RefOffsetFromCursor(store, x, y, out);
  if (kind == 0) return;
  if (ui.HitFound2) {
    if (ui.HitIndex2 == 9) {
      const auto b = static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0);
      const int n = std::min(g.BorderCount[b], excavation::kMaxBorderPoints);
      // The boundary may have been shortened or switched since the last call. The check also rules
      // out n = 0, which would break the modulo.
      if (ui.HitIndex >= 0 && ui.HitIndex < n) {
        const auto k1 = static_cast<std::size_t>(ui.HitIndex), k2 = static_cast<std::size_t>((ui.HitIndex + 1) % n);
        DrawSegment(store, canvas, {g.BorderX[b][k1], g.BorderY[b][k1], g.BorderX[b][k2], g.BorderY[b][k2]},
                    colours::Yellow);
      }
    } else if (ui.HitIndex2 == 7) {
      // An edge in the selection goes back to lime and others to white, so hovering over a
      // selected edge does not wipe its selection colour.
      bool picked = false;
      for (int k = 0; k < g.SelCount && static_cast<std::size_t>(k) < g.SelElemIdx.size() &&
                      static_cast<std::size_t>(k) < g.SelVertIdx.size();
           ++k)
        if (g.SelElemIdx[static_cast<std::size_t>(k)] == ui.HitIndex &&
            g.SelVertIdx[static_cast<std::size_t>(k)] == ui.HitVertex)
          picked = true;
      DrawElementEdge(store, canvas, ui.HitIndex, ui.HitVertex, picked ? colours::Lime : colours::White);
    }
  }
  // Restoring the old edge may have painted over the reference line, so the line is redrawn here,
  // beneath the new red mark.
  if (geo.ExtPointAX < 9000)
    DrawSegment(store, canvas, {geo.ExtPointAX, geo.ExtPointAY, geo.ExtPointBX, geo.ExtPointBY}, colours::Maroon);
  if (kind == 9) {
    const auto b = static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0);
    const int n = std::min(g.BorderCount[b], excavation::kMaxBorderPoints);
    const auto k1 = static_cast<std::size_t>(index), k2 = static_cast<std::size_t>((index + 1) % n);
    DrawSegment(store, canvas, {g.BorderX[b][k1], g.BorderY[b][k1], g.BorderX[b][k2], g.BorderY[b][k2]}, colours::Red);
  } else {
    DrawElementEdge(store, canvas, index, vertex, colours::Red);
  }
  ui.HitIndex = index;
  ui.HitVertex = vertex;
  ui.HitIndex2 = kind;
  ui.HitFound = 1;
  ui.HitFound2 = 1;
}

void PickPointHover(TFszStore& store, ToolControls& controls, int x, int y) {
  HoverScope out(controls);
  Canvas& canvas = out.canvas;
  auto& ui = store.ui;
  auto& g = store.exca;
  // Points with status -1 can be picked here too, unlike in PickBorderPoint.
  PickPlanPointUnder(store, canvas, x, y, false);
  if (PointPicked(store)) {
    RedDot(canvas, DrawnPos(store.plan.PlanPoints[static_cast<std::size_t>(ui.PickedPoint)]));
    float mx, my;
    // Measured from the picked point's drawn position, so the edits go on showing the distance
    // after the cursor has left the point.
    StepOffset(store, x - ui.HitPixelX, y - ui.HitPixelY, out.ComboBox1, out.RadioGroup4, mx, my);
    out.Edit1 = MmText(mx);
    out.Edit2 = MmText(my);
  }
  const PlanMapping m = MappingOf(store.view);
  for (int k = 0; k < g.PickPointCount && k < excavation::kMaxPickPoints; ++k) {
    const Point p = m.Map(g.PickFrameX[static_cast<std::size_t>(k)], g.PickFrameY[static_cast<std::size_t>(k)]);
    if (std::abs(x - p.x) < 5 && std::abs(y - p.y) < 5) {
      out.CrossCursor = true;
      // A repaint is asked for only when the frame point changes, which avoids redrawing the plan
      // on every move over the same point. It runs when the scope ends, after HitIndex has its new
      // value.
      if (ui.HitIndex != k) out.repaint = true;
      ui.HitIndex = k;
      return;
    }
  }
}

void PickBorderPoint(TFszStore& store, ToolControls& controls, int x, int y) {
  HoverScope out(controls);
  Canvas& canvas = out.canvas;
  auto& ui = store.ui;
  auto& g = store.exca;
  auto& geo = SharedGeometry();
  if (PointPicked(store)) {
    const Point d = DrawnPos(store.plan.PlanPoints[static_cast<std::size_t>(ui.PickedPoint)]);
    RedDot(canvas, d);
    ui.HitPixelX = d.x;
    ui.HitPixelY = d.y;
  }
  const auto b = static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0);
  const int n = std::min(g.BorderCount[b], excavation::kMaxBorderPoints);
  const PlanMapping m = MappingOf(store.view);
  // From four points on, the first boundary point is shown as a target. HitIndex2 becomes 0 when
  // the cursor is on it and 9999 otherwise; with fewer points it keeps its old value.
  if (n > 3) {
    const Point f = m.Map(g.BorderX[b][0], g.BorderY[b][0]);
    const bool near = std::abs(x - f.x) < 5 && std::abs(y - f.y) < 5;
    RedDot(canvas, f, near ? colours::Lime : colours::Yellow);
    ui.HitIndex2 = near ? 0 : 9999;
  }
  PickPlanPointUnder(store, canvas, x, y, true);
  if (!PointPicked(store)) return;
  const auto& p = store.plan.PlanPoints[static_cast<std::size_t>(ui.PickedPoint)];
  ui.RefFootX = p.X() + p.DX();
  ui.RefFootY = p.Y() + p.DY();
  float mx, my;
  // Passes 0 as the axis choice so that neither offset is set to zero; a fixed axis is handled
  // just below from the boundary's last point.
  StepOffset(store, x - ui.HitPixelX, y - ui.HitPixelY, out.ComboBox1, 0, mx, my);
  // Ｘ固定 / Ｙ固定 keep the x (y) of the boundary's last point.
  if (n > 0 && out.RadioGroup4 == 1) mx = (g.BorderX[b][static_cast<std::size_t>(n - 1)] - ui.RefFootX) * 1000;
  // The offset leads from the picked point back to the last boundary point. With the last y at
  // 12.5 and the picked point at 10 it is 2500 mm.
  if (n > 0 && out.RadioGroup4 == 2) my = (g.BorderY[b][static_cast<std::size_t>(n - 1)] - ui.RefFootY) * 1000;
  // In this hover ExtPointAX and ExtPointAY hold the offset from the picked point in millimetres,
  // not the end of a reference line.
  geo.ExtPointAX = mx;
  geo.ExtPointAY = my;
  out.Edit1 = MmText(mx);
  out.Edit2 = MmText(my);
}

// Adds the distances from the cursor to the nearest element edge in both directions along the
// shifted reference line. The crossings are kept in store.pick, and Edit5 shows their sum.
void MeasureToExca(TFszStore& store, ToolControls& controls, int x, int y) {
  HoverScope out(controls);
  Canvas& canvas = out.canvas;
  auto& g = store.exca;
  auto& pw = store.pick;
  float cx, cy;
  DeviceToPlan(store, x, y, cx, cy);
  FollowRefLine(store, canvas, cx, cy, true);
  float ax, ay, bx, by;
  ShiftedEnds(store, ax, ay, bx, by);
  Crossing ends[2] = {NearestCrossing(g.excavation, cx, cy, ax, ay), NearestCrossing(g.excavation, cx, cy, bx, by)};
  if (out.RadioGroup6 == 1) {
    // The farther crossing is the one measured to the body outline; at equal distances it is the
    // second end.
    const int far = ends[0].dist > ends[1].dist ? 0 : 1;
    Crossing& f = ends[far];
    Crossing body;
    if (f.elem >= 0) {
      // The body outline of the member the element was framed from.
      const auto& e = g.excavation[static_cast<std::size_t>(f.elem)];
      // Matching part kind and the three indices picks the bodies that belong to the element. Dead
      // entries are accepted here, since the last argument turns that test off.
      std::vector<TExcaElementRec> own;
      for (const auto& k : g.KutaiList)
        if (k.CPart() == e.CPart() && k.ci() == e.ci() && k.cj() == e.cj() && k.ck() == e.ck()) own.push_back(k);
      body = NearestCrossing(own, cx, cy, far == 0 ? ax : bx, far == 0 ? ay : by, false);
    }
    // Replaced even when no body was crossed, which leaves distance 9999 and so no result. From
    // here on elem counts in the local list, not in the excavation list.
    f = body;
  }
  const float sum = ends[0].dist + ends[1].dist;
  // A side that was not crossed adds 9999, so one miss is enough to push the sum over the limit.
  pw.MeasureFound = sum < 3333.0f ? 1 : 0;
  if (pw.MeasureFound) {
    pw.MeasureAX = ends[0].x;
    pw.MeasureAY = ends[0].y;
    pw.MeasureBX = ends[1].x;
    pw.MeasureBY = ends[1].y;
    out.Edit5 = FormatFixed3(sum) + "m";
  } else {
    out.Edit5 = "";
  }
  int elem, vert;
  const bool onEdge = FindElementEdge(store, cx, cy, elem, vert);
  // Set on a miss as well, so the label returns to white once the cursor leaves the edge.
  out.Label2Hit = onEdge;
  store.ui.HitFound = onEdge ? 1 : 0;
  if (onEdge) {
    store.ui.HitIndex = elem;
    store.ui.HitVertex = vert;
    store.ui.HitIndex2 = 7;
  }
}

namespace {

bool FindDimLine(const TFszStore& store, float cx, float cy, int& index) {
  const auto& g = store.exca;
  const float t = ProbeHalf(store);
  for (int i = 0; i < g.DimLineCount && i < excavation::kMaxDimLines; ++i) {
    const auto& d = g.DimLines[static_cast<std::size_t>(i)];
    if (ProbeHits({d.x0(), d.y0(), d.x1(), d.y1()}, cx, cy, t)) {
      index = i;
      return true;
    }
  }
  return false;
}

// The line itself, or with a group choice every line of its group (a group
// above 9000 stands alone).
void DrawDimGroup(TFszStore& store, Canvas& canvas, int index, int choice, Colour c) {
  auto& g = store.exca;
  if (index < 0 || index >= g.DimLineCount) return;
  const std::int32_t group = g.DimLines[static_cast<std::size_t>(index)].measure();
  if (choice == 1 && group < 9000) {
    for (int i = 0; i < g.DimLineCount && i < excavation::kMaxDimLines; ++i)
      if (g.DimLines[static_cast<std::size_t>(i)].measure() == group) DrawDimLine(store, canvas, i, c);
  } else if (choice != 2) {
    DrawDimLine(store, canvas, index, c);
  }
}

}  // namespace

void PickDimLine(TFszStore& store, ToolControls& controls, int x, int y) {
  HoverScope out(controls);
  Canvas& canvas = out.canvas;
  auto& ui = store.ui;
  RefOffsetFromCursor(store, x, y, out);
  float cx, cy;
  DeviceToPlan(store, x, y, cx, cy);
  int index = -1;
  ui.HitFound = 0;
  if (!FindDimLine(store, cx, cy, index)) return;
  ui.HitFound = 1;
  // The old line or group goes back to blue first, so that when old and new share a group it ends
  // up yellow.
  if (ui.HitFound2) DrawDimGroup(store, canvas, ui.HitIndex, out.RadioGroup4, colours::Blue);
  DrawDimGroup(store, canvas, index, out.RadioGroup4, colours::Yellow);
  ui.HitIndex = index;
  // HitVertex carries the group number of the dimension line here, not a vertex.
  ui.HitVertex = store.exca.DimLines[static_cast<std::size_t>(index)].measure();
  ui.HitFound2 = 1;
}

void PickDimLineOne(TFszStore& store, ToolControls& controls, int x, int y) {
  HoverScope scope(controls);
  Canvas& canvas = scope.canvas;
  auto& ui = store.ui;
  auto& g = store.exca;
  float cx, cy;
  DeviceToPlan(store, x, y, cx, cy);
  int index = -1;
  ui.HitFound = 0;
  if (!FindDimLine(store, cx, cy, index)) return;
  ui.HitFound = 1;
  // A line cancelled since the last hover is not redrawn, or restoring its colour would make it
  // show again.
  if (ui.HitFound2 && ui.HitIndex >= 0 && ui.HitIndex < g.DimLineCount &&
      g.DimLines[static_cast<std::size_t>(ui.HitIndex)].status() != excavation::kDimCancelled)
    DrawDimLine(store, canvas, ui.HitIndex, colours::Blue);
  DrawDimLine(store, canvas, index, colours::Red);
  ui.HitIndex = index;
  ui.HitVertex = g.DimLines[static_cast<std::size_t>(index)].measure();
  ui.HitFound2 = 1;
}

namespace {

// An element counts as under the cursor when it is among the nearest crossed in both directions
// along the reference line. If none qualifies, the 総掘 around the point is tried. Both public
// variants come here and differ in whether the outline and the colour of Edit5 are changed.
void ElementAt(TFszStore& store, ToolControls& controls, int x, int y, bool marked) {
  HoverScope out(controls);
  Canvas& canvas = out.canvas;
  auto& ui = store.ui;
  auto& pw = store.pick;
  float cx, cy;
  DeviceToPlan(store, x, y, cx, cy);
  FollowRefLine(store, canvas, cx, cy, true);
  float ax, ay, bx, by;
  ShiftedEnds(store, ax, ay, bx, by);
  pw.CrossedCount = 0;
  CollectCrossedElems(store, cx, cy, ax, ay);
  // Entries before this count belong to the first end, those from it onwards to the second. A
  // number found in both parts is the element on both sides of the cursor.
  const int firstEnd = pw.CrossedCount;
  CollectCrossedElems(store, cx, cy, bx, by);
  int found = -1;
  for (int i = 0; i < firstEnd && found < 0; ++i)
    for (int j = firstEnd; j < pw.CrossedCount; ++j)
      if (pw.CrossedElems[static_cast<std::size_t>(i)] == pw.CrossedElems[static_cast<std::size_t>(j)]) {
        found = pw.CrossedElems[static_cast<std::size_t>(i)];
        break;
      }
  if (found < 0) found = MassHolding(store.exca.excavation, cx, cy);
  // Also runs when nothing was found, so the red outline goes away as the cursor leaves the
  // elements. While the element stays the same the step is skipped.
  if (marked && pw.MarkedOutline != found && pw.MarkedOutline >= 0) {
    DrawOutline(store, canvas, pw.MarkedOutline, colours::White);
    pw.MarkedOutline = -1;
  }
  if (found < 0) {
    ui.HoverElement = kHoverNone;
    out.Edit5 = kOutsideElements;
    if (marked) out.Edit5Colour = colours::Lime;
    return;
  }
  ui.HoverElement = found;
  const auto& e = store.exca.excavation[static_cast<std::size_t>(found)];
  out.Edit5 = " " + e.name() + " (" + FormatFixed3(e.Cdepth()) + ")";
  if (marked) {
    out.Edit5Colour = colours::Yellow;
    DrawOutline(store, canvas, found, colours::Red);
    pw.MarkedOutline = found;
  }
}

}  // namespace

void ShowElementAt(TFszStore& store, ToolControls& ui, int x, int y) { ElementAt(store, ui, x, y, false); }
void ShowElementAtMarked(TFszStore& store, ToolControls& ui, int x, int y) { ElementAt(store, ui, x, y, true); }

void PickPlanLine(TFszStore& store, ToolControls& controls, int x, int y) {
  // Returns before the scope is made, so a locked picker touches neither the controls nor the
  // store.
  if (store.pick.LinePickLocked) return;
  HoverScope out(controls);
  Canvas& canvas = out.canvas;
  auto& ui = store.ui;
  auto& plan = store.plan;
  float cx, cy;
  DeviceToPlan(store, x, y, cx, cy);
  const float t = ProbeHalf(store);
  // Gives the plan position of a segment end with its shift added, or false if the end does not
  // lead to an existing plan point.
  auto pos = [&](std::int32_t end, float& px, float& py) {
    const std::int32_t i = excavation::EndPointIndex(end);
    if (i < 0 || i >= plan.PlanPointCount) return false;
    const auto& p = plan.PlanPoints[static_cast<std::size_t>(i)];
    px = p.X() + p.DX();
    py = p.Y() + p.DY();
    return true;
  };
  int hitLine = -1, hitSeg = -1;
  for (int l = 0; l < plan.PlanLineCount; ++l) {
    for (int j = 0; j < plan.PlanLineSegCounts[static_cast<std::size_t>(l)]; ++j) {
      const auto& s = plan.Line(l, j);
      if (s.Kind() == -1) continue;
      const bool arc = s.Kind() == 2;
      if ((arc ? s.ArcFrom() : s.FromPoint()) == -1 || (arc ? s.ArcTo() : s.ToPoint()) == -1) continue;
      int first = j, last = j;
      // The test covers the whole run that segment j belongs to, from the start of its first
      // segment to the end of its last.
      RunBounds(plan, l, j, false, first, last);
      const auto& fs = plan.Line(l, first);
      const auto& ls = plan.Line(l, last);
      float x1, y1, x2, y2;
      if (!pos(arc ? fs.ArcFrom() : fs.FromPoint(), x1, y1) || !pos(arc ? ls.ArcTo() : ls.ToPoint(), x2, y2)) continue;
      bool hit = false;
      const TFloatSegment d1{cx - t, cy - t, cx + t, cy + t}, d2{cx + t, cy - t, cx - t, cy + t};
      if (arc) {
        const TArcRec a{s.ArcCX(), s.ArcCY(), s.ArcRise(), s.ArcMidX(), s.ArcMidY(), s.ArcR(), x1, y1, x2, y2};
        bool f1 = false, f2 = false;
        TFloatPoint p1, p2;
        hit = SegmentArcIntersection(a, d1, f1, f2, p1, p2) || SegmentArcIntersection(a, d2, f1, f2, p1, p2);
      } else {
        hit = ProbeHits({x1, y1, x2, y2}, cx, cy, t);
      }
      // The search goes on after a hit, so of several lines under the probe the last in list order
      // is taken.
      if (hit) {
        hitLine = l;
        hitSeg = j;
      }
    }
  }
  if (hitLine < 0) return;
  RepaintOptions options;
  // The state is stored in the segments before they are drawn, so DrawPlanSegment sees the new
  // one: -99 for the marked line, 0 to return it to normal.
  auto setLine = [&](int l, std::int32_t state) {
    for (int j = 0; j < plan.PlanLineSegCounts[static_cast<std::size_t>(l)]; ++j) {
      plan.Line(l, j).SetState(state);
      DrawPlanSegment(store, canvas, l, j, options);
    }
  };
  // HitIndex2 holds the number of the marked line in this hover, not a kind as in PickEditEdge.
  // Staying on the same line skips the reset.
  if (ui.HitFound2 && ui.HitIndex2 >= 0 && ui.HitIndex2 < plan.PlanLineCount && ui.HitIndex2 != hitLine)
    setLine(ui.HitIndex2, 0);
  ui.HitIndex = hitLine;
  ui.HitVertex = hitSeg;
  if (static_cast<std::size_t>(hitLine) < store.grid.GridLineNames.size())
    out.Edit5 = store.grid.GridLineNames[static_cast<std::size_t>(hitLine)].Text();
  setLine(hitLine, -99);
  ui.HitIndex2 = hitLine;
  ui.HitFound = 1;
  ui.HitFound2 = 1;
}

// Drawn in XOR, so a second call with the same DragRect removes the rectangle. The caller must
// therefore call it once before changing DragRect and once after, and DragDrawn flips to tell
// whether it is on screen.
void DrawDragRect(TFszStore& store, ToolControls& controls) {
  HoverScope scope(controls);
  Canvas& canvas = scope.canvas;
  const std::int32_t mode = store.exca.PlanMode;
  if (store.PlanItemKind == kItemExcavation && (mode == kModeFrame || mode == kModeBorder)) return;
  if (store.ui.ToolArmed != 1) return;
  const auto& r = store.ui.DragRect;
  const Pen keep = canvas.GetPen();
  const Brush brush = canvas.GetBrush();
  canvas.SetPen({colours::White, 1, PenStyle::Dot, PenMode::Xor});
  canvas.Polyline({{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}, {r[0], r[1]}});
  // The pen colour is kept, but width, style and mode return to a solid Copy pen.
  canvas.SetPen({keep.colour, 1, PenStyle::Solid, PenMode::Copy});
  canvas.SetBrush(brush);
  store.pick.DragDrawn = store.pick.DragDrawn ? 0 : 1;
}

ZoomResult ZoomFor(TFszStore& store, const PlanViewport& r) {
  auto& ui = store.ui;
  int x1 = ui.DragRect[0], y1 = ui.DragRect[1], x2 = ui.DragRect[2], y2 = ui.DragRect[3];
  // Cleared as soon as it is read, so one drag zooms once, even if the zoom is refused below.
  ui.DragRect = {};
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  ZoomResult out;
  double f = 1, px = 0, py = 0;
  // A drag must span at least 21 pixels both ways; anything smaller counts as a click and zooms by
  // a fixed factor about the mouse.
  const bool dragged = !(x2 - x1 < 21 || y2 - y1 < 21);
  if (!dragged) {
    f = ui.RightButton == 1 ? 0.8 : 1.2;
    px = ui.MouseX;
    py = ui.MouseY;
  } else {
    // The smaller ratio keeps the whole rectangle in view: 200 by 100 pixels in a client area of
    // 800 by 600 gives min(4, 6) = 4.
    f = std::min(static_cast<double>(r.clientW) / (x2 - x1), static_cast<double>(r.clientH) / (y2 - y1));
    px = (x1 + x2) / 2.0;
    py = (y1 + y2) / 2.0;
  }
  const double w = r.boxW * f, h = r.boxH * f;
  // 30 times the client area, and as much further as a drawing away from the
  // origin is shown smaller than it would be at the origin.
  const double reach = ReachZoomFactor(store.view, r.clientW, r.clientH);
  // Beyond either limit the result goes back with changed still false, and the view stays as it
  // is.
  if (!(w < 30.0 * reach * r.clientW && h < 30.0 * reach * r.clientH)) return out;
  if (w > kLargestBox || h > kLargestBox) return out;
  out.changed = true;
  out.factor = static_cast<float>(f);
  // The repaint fits the drawing into the box inside fixed margins, so the
  // drawing grows by more than the box. A drag's factor is the drawing's:
  // the box grows by it and by what the margins take.
  const PlanViewState& now = store.view;
  const bool fitted = now.PlanScale > 0 && now.PlanSizeX > 0 && now.PlanSizeY > 0;
  int boxW = Round(w), boxH = Round(h);
  if (fitted && dragged) {
    const double across = now.PlanScale * f * 1000;  // pixels a metre asked for
    // The fit gives the drawing 0.9 of the box less 50 pixels. A 20 m drawing at 20 pixels a metre
    // fills a box of 500; for factor 4 it needs (1600 + 50) / 450 = 3.667 times that, or 1833. The
    // larger value of the two axes leaves room for both.
    const double g = std::max((across * now.PlanSizeX + 50) / (0.9 * r.boxW),
                              (across * now.PlanSizeY + 50) / (0.9 * r.boxH));
    boxW = Round(r.boxW * g);
    boxH = Round(r.boxH * g);
  }
  // A box smaller than the client area on either axis is replaced by one of exactly that size,
  // with nothing to scroll.
  if (boxW < r.clientW || boxH < r.clientH) {
    out.fill = true;
    out.view.boxW = r.clientW;
    out.view.boxH = r.clientH;
    return out;
  }
  out.view.boxW = boxW;
  out.view.boxH = boxH;
  // The plan point at (px, py) comes where the cursor is in the client
  // area, as the repaint will fit the drawing into the new box.
  double nx = px * f, ny = py * f;
  if (fitted) {
    // The fit is tried on a copy, so the store's view is unchanged until the repaint.
    PlanViewState next = now;
    FitPlanView(next, boxW, boxH);
    // The scale the drawing really gets, which differs from f because of the margins.
    const double k = static_cast<double>(next.PlanScale) / now.PlanScale;
    nx = next.PlanOriginX + (px - now.PlanOriginX) * k;
    ny = next.PlanOriginY + (py - now.PlanOriginY) * k;
  }
  // The cursor's place inside the client area. Without a fitted view, a click at 300 with scroll
  // 100 stands at 200; at factor 1.2 the point moves to 360, so the new scroll is 160.
  const double vx = ui.MouseX - r.scrollX, vy = ui.MouseY - r.scrollY;
  out.view.scrollX = std::clamp(Round(nx - vx), 0, std::max(0, boxW - r.clientW));
  out.view.scrollY = std::clamp(Round(ny - vy), 0, std::max(0, boxH - r.clientH));
  return out;
}

void ZoomPlanToRect(TFszStore& store, ToolControls& ui) {
  const ZoomResult z = ZoomFor(store, ui.Viewport());
  if (z.changed) ui.SetViewport(z.view, z.fill);
}

}  // namespace mirn::plan
