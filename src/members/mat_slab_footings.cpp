// Footings standing in the mat slab in hand: each footing's outline from
// its section and plan point, its overlap with the slab's clear outline, and
// the concrete rows and soil volume that the overlap takes off the slab.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "calc/calc_store.h"
#include "calc/member_routines.h"
#include "core/number_format.h"
#include "members/mat_slab_geometry.h"
#include "members/mat_slab_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;

namespace {

constexpr float kEmpty = 99999.0f;
constexpr std::int32_t kCorner = 9999;
constexpr int kFootPoints = 12;
constexpr std::size_t kCutCapacity = 100;
constexpr long double kAreaSlack = 0.0001L;  // m2

long double Dist(float x1, float y1, float x2, float y2) {
  return std::hypot(static_cast<long double>(x2) - x1, static_cast<long double>(y2) - y1);
}

// (cx, cy) + r at `turns` of a full turn.
void AtTurn(float cx, float cy, long double r, long double turns, float& x, float& y) {
  x = static_cast<float>(cx + r * std::cos(kTwoPi * turns));
  y = static_cast<float>(cy + r * std::sin(kTwoPi * turns));
}

// The turn of (x, y) about (cx, cy) at distance r; 0 at the centre.
long double TurnAbout(float cx, float cy, float x, float y, float r) {
  if (r <= 0) return 0;
  return ArcTurn(cx + r, cy, cx, cy, x, y, r);
}

// The four rays of the inside test.
std::array<TFloatSegment, 4> Rays(float l, float x, float y) {
  return {TFloatSegment{x, y, x + 4 * l, y}, TFloatSegment{x, y, x, y + 4 * l}, TFloatSegment{x, y, x - 10 * l, y},
          TFloatSegment{x, y, x, y - 10 * l}};
}

// The clear outline of the mat slab in hand, moved by (-ox, -oy): the cut
// is taken in coordinates near the slab, so that its rounding does not
// grow with the plan's distance from the origin.
struct SlabOutline {
  int edges = 0;
  float spanLong = 0;
  std::array<float, MatSlabFields::kEdges + 1> x{}, y{};
  std::array<std::int32_t, MatSlabFields::kEdges> kind{};
  // The face arc of each arc edge between its two corners, the way the arc runs.
  std::array<TArcRec, MatSlabFields::kEdges> arc{};
};

float Moved(float v, float by) { return static_cast<float>(static_cast<long double>(v) - by); }

SlabOutline OutlineOf(const CalcRun& run, float ox, float oy) {
  const auto& w = run.Work.s;
  SlabOutline o;
  o.edges = MatSlabEdgeCount(run);
  o.spanLong = w.SpanLong;
  for (std::size_t k = 0; k < o.x.size(); ++k) {
    o.x[k] = Moved(w.MatCornerX[k], ox);
    o.y[k] = Moved(w.MatCornerY[k], oy);
  }
  for (int e = 0; e < o.edges; ++e) {
    const auto i = static_cast<std::size_t>(e), j = i + 1;
    o.kind[i] = w.EdgeKind[i];
    TArcRec& a = o.arc[i];
    a = w.EdgeFaceArc[i];
    a.CX = Moved(a.CX, ox);
    a.CY = Moved(a.CY, oy);
    a.MidX = Moved(a.MidX, ox);
    a.MidY = Moved(a.MidY, oy);
    const bool forward = w.EdgeDir[i] != 0;
    a.StartX = forward ? o.x[i] : o.x[j];
    a.StartY = forward ? o.y[i] : o.y[j];
    a.EndX = forward ? o.x[j] : o.x[i];
    a.EndY = forward ? o.y[j] : o.y[i];
    a.R = std::fabs(a.R);
  }
  return o;
}

// The first crossing of slab edge e with a segment.
bool CrossSlabEdge(const SlabOutline& o, int e, const TFloatSegment& seg, TFloatPoint& p) {
  const auto i = static_cast<std::size_t>(e);
  SharedGeometry().IntersectMode = kIntersectEnds;
  if (o.kind[i] == 2) {
    bool f1 = false, f2 = false;
    TFloatPoint p1, p2;
    SegmentArcIntersection(o.arc[i], seg, f1, f2, p1, p2);
    if (f1) p = p1;
    else if (f2) p = p2;
    return f1 || f2;
  }
  const TFloatSegment edge{o.x[i], o.y[i], o.x[i + 1], o.y[i + 1]};
  return SegmentIntersection(edge, seg, p);
}

bool PointInOutline(const SlabOutline& o, float x, float y) {
  for (const TFloatSegment& ray : Rays(o.spanLong, x, y)) {
    bool hit = false;
    for (int e = 0; e < o.edges && !hit; ++e) {
      TFloatPoint p;
      hit = CrossSlabEdge(o, e, ray, p);
    }
    if (!hit) return false;
  }
  return true;
}

// A point of the cut polygon: a crossing of footing edge j with slab edge e,
// or a corner of either outline (both 9999).
struct CutPoint {
  float x = 0, y = 0;
  std::int32_t j = kCorner, e = kCorner;
  bool Crossing() const { return e != kCorner; }
};

class CutPolygon {
 public:
  bool Overflow() const { return overflow_; }
  std::vector<CutPoint>& Points() { return pts_; }
  void Insert(std::size_t at, const CutPoint& p) {
    if (pts_.size() >= kCutCapacity) {
      overflow_ = true;
      return;
    }
    pts_.insert(pts_.begin() + static_cast<std::ptrdiff_t>(at), p);
  }
  void Append(const CutPoint& p) { Insert(pts_.size(), p); }

 private:
  std::vector<CutPoint> pts_;
  bool overflow_ = false;
};

}  // namespace

// --- Footing outline ----------------------------------------------------

void FootingAlignOffsets(CalcRun& run, std::int32_t point, std::int32_t floor, float widthA, float widthB) {
  auto& w = run.Work.s;
  const auto& pts = run.Store.Plan(floor).PlanPointList;
  if (point < 0 || static_cast<std::size_t>(point) >= pts.size()) {
    w.FootOffsetY = 0;
    return;
  }
  const auto& p = pts[static_cast<std::size_t>(point)];
  switch (p.AlignY()) {
    case 1: w.FootOffsetY = p.OffsetY() - widthA / 2; break;
    case 2: w.FootOffsetY = widthA / 2 - p.OffsetY(); break;
    case 3: w.FootOffsetY = p.OffsetY(); break;
    default: break;
  }
  switch (p.AlignX()) {
    case 1: w.FootOffsetX = widthB / 2 - p.OffsetX(); break;
    case 2: w.FootOffsetX = p.OffsetX() - widthB / 2; break;
    case 3: w.FootOffsetX = p.OffsetX(); break;
    default: break;
  }
}

void FindDeductionFootingSection(CalcRun& run, const std::string& name, std::int32_t floor) {
  (void)floor;  // one footing list serves every floor
  auto& w = run.Work.s;
  w.FootingArea = 0;
  w.FootW = w.FootD = w.FootW3 = 0;
  w.FootCut.fill(0);
  w.FootShape = 1;
  if (name.empty()) return;
  const auto& list = run.Store.Sections.FootingList;
  const auto it = std::find_if(list.begin(), list.end(), [&](const TFootingSecRec& s) { return s.Name() == name; });
  const TFootingSecRec* sec = it == list.end() ? nullptr : &*it;
  if (sec) {
    w.FootW = sec->SizeX();
    w.FootD = sec->SizeY();
    w.FootW3 = sec->SizeZ();
    // Shape codes outside 1..5 are taken as rectangles.
    w.FootShape = sec->Shape() >= 1 && sec->Shape() <= 5 ? sec->Shape() : 1;
    for (std::size_t k = 0; k < 8; ++k) w.FootCut[k] = sec->Cut(k / 2, k % 2);
    w.FootingHeight = sec->H1();
    w.FootingDefaultLevel = sec->H3();

    // Lower layers under the footing; the point's rubble replaces the table's.
    const float rubble = run.Flags.PassWork2;
    const bool pointRubble = rubble < 9999.0f;
    w.FootingLower = 0;
    float rubbleAdded = 0;
    ForEachNamedLowerItem(run.In.LowerItems, MemberTypeRowOf(*sec), [&](int, std::int32_t code, float value) {
      const float v = code == 3 && pointRubble ? rubble : value;
      w.FootingLower += v;
      if (code == 3) rubbleAdded += v;
    });
    if (rubbleAdded == 0 && pointRubble) w.FootingLower += rubble;

    if (w.FootingLevel > 9000.0f) w.FootingLevel = w.FootingDefaultLevel;
    if (w.FootShape == 5) {
      if (w.FootW < w.FootW3) {
        w.FootCut[6] = w.FootW3 - w.FootW;
        w.FootW = w.FootW3;
      } else {
        w.FootCut[2] = w.FootW - w.FootW3;
        w.FootCut[3] = w.FootD;
      }
    }
  }
  const auto& c = w.FootCut;
  const long double corners = (static_cast<long double>(c[0]) * c[1] + static_cast<long double>(c[2]) * c[3] +
                               static_cast<long double>(c[4]) * c[5] + static_cast<long double>(c[6]) * c[7]) / 2;
  switch (w.FootShape) {
    case 2: case 4: w.FootingArea = static_cast<float>(static_cast<long double>(w.FootW) * w.FootD - corners); break;
    case 3: w.FootingArea = static_cast<float>(static_cast<long double>(w.FootW) * w.FootD - 2 * corners); break;
    case 5:
      w.FootingArea = sec ? static_cast<float>((static_cast<long double>(sec->SizeX()) + sec->SizeZ()) * sec->SizeY() / 2)
                          : 0.0f;
      break;
    default: w.FootingArea = static_cast<float>(static_cast<long double>(w.FootW) * w.FootD); break;
  }
}

void BuildDeductionFooting(CalcRun& run, const std::string& name, std::int32_t floor, std::int32_t point, float ox,
                           float oy) {
  auto& w = run.Work.s;
  w.FootX.fill(0);
  w.FootY.fill(0);
  w.FootW = w.FootD = w.FootW3 = 0;
  w.FootCut.fill(0);
  w.FootShape = 1;
  if (name.empty()) return;
  const FloorPlanData& plan = run.Store.Plan(floor);
  excavation::TPlanPointRec p;
  if (point >= 0 && static_cast<std::size_t>(point) < plan.PlanPointList.size()) {
    p = plan.PlanPointList[static_cast<std::size_t>(point)];
  }
  const float qx = static_cast<float>(static_cast<long double>(p.X()) - ox + p.DX());
  const float qy = static_cast<float>(static_cast<long double>(p.Y()) - oy + p.DY());
  const float t1 = p.PlaceTurn(), t2 = p.BodyTurn();
  w.FootingLevel = p.BottomLevel();
  const auto u = static_cast<std::size_t>(point);
  run.Flags.PassWork2 = point >= 0 && u < plan.PlanRaList.size() ? plan.PlanRaList[u] : excavation::kNoLevel;

  FindDeductionFootingSection(run, name, floor);

  const bool straight = t2 == 0 || t2 == 0.5f;
  w.FootOffsetX = w.FootOffsetY = 0;
  FootingAlignOffsets(run, point, floor, straight ? w.FootD : w.FootW, straight ? w.FootW : w.FootD);

  const float r = static_cast<float>(Dist(0, 0, w.FootOffsetX, w.FootOffsetY));
  const long double theta = r > 0 ? TurnAbout(qx, qy, qx + w.FootOffsetX, qy + w.FootOffsetY, r) : 0;
  float cx = qx, cy = qy;
  AtTurn(qx, qy, r, theta + t1, cx, cy);

  const float hw = w.FootW / 2, hd = w.FootD / 2;
  const auto& c = w.FootCut;
  const float a1 = c[0], a2 = c[1], b1 = c[2], b2 = c[3], c1 = c[4], c2 = c[5], d1 = c[6], d2 = c[7];
  const bool notch = w.FootShape == 3;
  const float rel[kFootPoints][2] = {
      {-hw, -hd + c2},          {-hw + c1, notch ? -hd + c2 : -hd}, {-hw + c1, -hd},
      {hw - d1, -hd},           {hw - d1, notch ? -hd + d2 : -hd},  {hw, -hd + d2},
      {hw, hd - b2},            {hw - b1, notch ? hd - b2 : hd},    {hw - b1, hd},
      {-hw + a1, hd},           {-hw + a1, notch ? hd - a2 : hd},   {-hw, hd - a2},
  };
  for (int i = 0; i < kFootPoints; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const float px = cx + rel[i][0], py = cy + rel[i][1];
    const float rho = static_cast<float>(Dist(cx, cy, px, py));
    if (rho <= 0) {
      w.FootX[k] = cx;
      w.FootY[k] = cy;
      continue;
    }
    AtTurn(cx, cy, rho, TurnAbout(cx, cy, px, py, rho) + t1 + t2, w.FootX[k], w.FootY[k]);
  }
}

// --- Inside tests -------------------------------------------------------

bool PointInMatSlab(CalcRun& run, float x, float y) { return PointInOutline(OutlineOf(run, 0, 0), x, y); }

bool PointInFooting(CalcRun& run, float x, float y) {
  const auto& w = run.Work.s;
  for (const TFloatSegment& ray : Rays(w.SpanLong, x, y)) {
    bool hit = false;
    for (int j = 0; j < kFootPoints && !hit; ++j) {
      const auto a = static_cast<std::size_t>(j), b = static_cast<std::size_t>((j + 1) % kFootPoints);
      const TFloatSegment edge{w.FootX[a], w.FootY[a], w.FootX[b], w.FootY[b]};
      TFloatPoint p;
      SharedGeometry().IntersectMode = kIntersectEnds;
      hit = SegmentIntersection(edge, ray, p);
    }
    if (!hit) return false;
  }
  return true;
}

// --- Deduction ----------------------------------------------------------

namespace {

// The crossings of one footing with the slab edges, [slab edge][footing edge].
struct Crossings {
  std::array<std::array<float, kFootPoints>, MatSlabFields::kEdges> x{}, y{};
  Crossings() {
    for (auto& row : x) row.fill(kEmpty);
    for (auto& row : y) row.fill(kEmpty);
  }
  bool Has(int e, int j) const {
    return x[static_cast<std::size_t>(e)][static_cast<std::size_t>(j)] != kEmpty;
  }
  float X(int e, int j) const { return x[static_cast<std::size_t>(e)][static_cast<std::size_t>(j)]; }
  float Y(int e, int j) const { return y[static_cast<std::size_t>(e)][static_cast<std::size_t>(j)]; }
  bool Any(int e, int n) const {
    for (int j = 0; j < n; ++j) {
      if (Has(e, j)) return true;
    }
    return false;
  }
};

// The least distance from (cx, cy) to a crossing on slab edge e.
float NearestCrossing(const Crossings& c, int e, int n, float cx, float cy) {
  long double best = -1;
  for (int j = 0; j < n; ++j) {
    if (!c.Has(e, j)) continue;
    const long double d = Dist(cx, cy, c.X(e, j), c.Y(e, j));
    if (best < 0 || d < best) best = d;
  }
  return static_cast<float>(std::max<long double>(best, 0));
}

// Distinct crossings on slab edge e: one that equals the crossing of the
// preceding footing edge (at a shared footing vertex) counts once.
int DistinctCrossings(const Crossings& c, int e, int n) {
  int count = 0;
  for (int j = 0; j < n; ++j) {
    if (!c.Has(e, j)) continue;
    const int prev = (j + n - 1) % n;
    if (prev != j && c.Has(e, prev) && c.X(e, prev) == c.X(e, j) && c.Y(e, prev) == c.Y(e, j)) continue;
    ++count;
  }
  return count;
}

std::string FootingLabel(const std::string& name, std::int32_t point) {
  return "基礎「" + name + "」(点 " + std::to_string(point) + ")";
}

// The deduction text of one footing with the shared height h; empty when
// the footing stands outside or its cut fails the area test.
struct FootingCut {
  std::string text;
  bool overflow = false;
};

FootingCut CutFooting(CalcRun& run, const SlabOutline& slab, float h) {
  auto& w = run.Work.s;
  FootingCut out;
  const int edges = slab.edges;

  // Repeated points dropped: entries 0..n-1 hold the kept points.
  int n = 1;
  for (int i = 1; i < kFootPoints; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (w.FootX[k] != w.FootX[k - 1] || w.FootY[k] != w.FootY[k - 1]) {
      w.FootX[static_cast<std::size_t>(n)] = w.FootX[k];
      w.FootY[static_cast<std::size_t>(n)] = w.FootY[k];
      ++n;
    }
  }
  // Footing point i of the kept ones, indices taken round.
  auto fx = [&](int i) { return w.FootX[static_cast<std::size_t>(((i % n) + n) % n)]; };
  auto fy = [&](int i) { return w.FootY[static_cast<std::size_t>(((i % n) + n) % n)]; };

  Crossings c;
  bool any = false;
  for (int e = 0; e < edges; ++e) {
    for (int j = 0; j < n; ++j) {
      const TFloatSegment seg{fx(j), fy(j), fx(j + 1), fy(j + 1)};
      TFloatPoint p;
      if (CrossSlabEdge(slab, e, seg, p)) {
        c.x[static_cast<std::size_t>(e)][static_cast<std::size_t>(j)] = p.X;
        c.y[static_cast<std::size_t>(e)][static_cast<std::size_t>(j)] = p.Y;
        any = true;
      }
    }
  }
  if (!any) {
    if (PointInOutline(slab, w.FootX[0], w.FootY[0])) {
      out.text = "-(" + FormatFixed2(w.FootingArea) + "*" + FormatFixed3(h) + ")";
    }
    return out;
  }

  // The first dimension of the text.
  bool fixed = false;
  float a = 0;
  auto corner = [&](int e) {
    const auto k = static_cast<std::size_t>(e);
    return std::pair<float, float>{slab.x[k], slab.y[k]};
  };
  for (int e = 0; e < edges && !fixed; ++e) {
    const int next = e + 1 < edges ? e + 1 : 0;
    if (!c.Any(e, n) || !c.Any(next, n)) continue;
    const auto [x, y] = corner(next);
    if (!PointInFooting(run, x, y)) continue;
    a = NearestCrossing(c, next, n, x, y);
    fixed = true;
  }
  bool several = false;
  for (int e = 0; e < edges && !fixed && !several; ++e) several = DistinctCrossings(c, e, n) > 1;
  for (int e = 0; e < edges && !fixed && !several; ++e) {
    if (!c.Any(e, n)) continue;
    const auto [x, y] = corner(e);
    if (!PointInFooting(run, x, y)) continue;
    a = NearestCrossing(c, e, n, x, y);
    fixed = true;
  }

  // The cut polygon: crossings in footing-edge order, each footing edge's
  // crossings in slab-edge order from the slab edge last taken.
  CutPolygon q;
  int lastEdge = 0;
  for (int j = 0; j < n; ++j) {
    for (int step = 0; step < edges; ++step) {
      const int e = (lastEdge + step) % edges;
      if (!c.Has(e, j)) continue;
      q.Append({c.X(e, j), c.Y(e, j), j, e});
    }
    for (auto it = q.Points().rbegin(); it != q.Points().rend(); ++it) {
      if (it->Crossing()) {
        lastEdge = it->e;
        break;
      }
    }
  }
  // Footing points inside the slab between consecutive crossings.
  {
    auto& pts = q.Points();
    int passed = 0;
    for (std::size_t i = 0; i < pts.size() && !q.Overflow(); ++i) {
      if (!pts[i].Crossing()) continue;
      const int b = pts[i].j;
      if (b > passed) {
        for (int k = passed + 1; k <= b; ++k) {
          const int fp = k % n;
          if (!PointInOutline(slab, fx(fp), fy(fp))) continue;
          q.Insert(i, {fx(fp), fy(fp), kCorner, kCorner});
          ++i;
        }
      }
      passed = b;
    }
  }
  // Closing: the footing points after the last crossing's edge, up to point
  // 1; round the whole footing when every crossing lies on its edge 0 (an
  // arc touching or dipping into that edge alone).
  {
    int last = 0;
    for (auto it = q.Points().rbegin(); it != q.Points().rend(); ++it) {
      if (it->Crossing()) {
        last = it->j;
        break;
      }
    }
    for (int k = last + 1, steps = 0; steps < n && (steps == 0 || k % n != 1 % n); ++k, ++steps) {
      const int fp = k % n;
      if (PointInOutline(slab, fx(fp), fy(fp))) q.Append({fx(fp), fy(fp), kCorner, kCorner});
    }
  }
  // Slab corners inside the footing, between consecutive crossings.
  {
    auto& pts = q.Points();
    // The first crossing at or after `from`; pts.size() when none (wraps).
    auto crossingFrom = [&](std::size_t from) {
      for (std::size_t i = from; i < pts.size(); ++i) {
        if (pts[i].Crossing()) return i;
      }
      return pts.size();
    };
    const std::size_t first = crossingFrom(0);
    std::size_t cur = first;
    for (int step = 0; step < 101 && cur < pts.size() && !q.Overflow(); ++step) {
      const std::size_t nxt = crossingFrom(cur + 1);
      const bool wraps = nxt >= pts.size();
      const int c0 = pts[cur].e, c1 = pts[wraps ? first : nxt].e;
      const int from = c0 + 1 < edges ? c0 + 1 : 0;
      std::size_t at = wraps ? pts.size() : nxt;
      if (from <= c1) {
        for (int k = from; k <= c1; ++k) {
          const auto [x, y] = corner(k);
          if (!PointInFooting(run, x, y)) continue;
          q.Insert(at, {x, y, kCorner, kCorner});
          ++at;
        }
      }
      if (wraps) break;
      cur = at;  // the next crossing, after what was inserted before it
    }
  }
  if (q.Overflow()) {
    out.overflow = true;
    return out;
  }

  const auto& pts = q.Points();
  long double sum = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const CutPoint& p0 = pts[i];
    const CutPoint& p1 = pts[(i + 1) % pts.size()];
    sum += (static_cast<long double>(p0.x) - p1.x) * (static_cast<long double>(p0.y) + p1.y);
  }
  const float area = static_cast<float>(std::fabs(sum) / 2);
  if (!fixed) {
    a = pts.size() > 1 ? static_cast<float>(Dist(pts[0].x, pts[0].y, pts[1].x, pts[1].y)) : 0.0f;
    if (a == 0) a = std::sqrt(area);
  }
  a = static_cast<float>(NumberOfText(FormatFixed2(a)));
  if (a == 0) a = 1;
  const float b = area / a;
  // a x b may stand above the area it was taken from by rounding alone.
  const long double ab = static_cast<long double>(a) * b - kAreaSlack;
  if (ab > static_cast<long double>(w.SpanLong) * w.SpanShort || ab > w.FootingArea) {
    run.Warn("(#" + std::to_string(w.MemberIndex + 1) + ").." + w.MemberName + matslab_text::kDeductionFailed);
    return out;
  }
  out.text = "-(" + FormatFixed2(a) + "*" + FormatFixed2(b) + "*" + FormatFixed3(h) + ")";
  return out;
}

}  // namespace

void DeductFootingsFromMatSlab(CalcRun& run) {
  auto& w = run.Work.s;
  w.FootingRowCount = 0;
  const auto& pts = run.Store.Plan(run.Floor).PlanPointList;
  // The cut is taken about a whole-metre point near the slab's first corner:
  // moving the plan's singles by it is exact.
  const float ox = std::round(w.MatCornerX[0]), oy = std::round(w.MatCornerY[0]);
  const SlabOutline slab = OutlineOf(run, ox, oy);
  for (std::size_t p = 0; p < pts.size(); ++p) {
    const std::string name = pts[p].Name();
    if (name.empty() || (name[0] != 'F' && name[0] != 'f')) continue;
    const auto point = static_cast<std::int32_t>(p);
    BuildDeductionFooting(run, name, run.Floor, point, ox, oy);

    const float top = w.FootingLevel + w.FootingHeight;
    float h = 0;
    if (w.FootingLevel < w.SlabTop && w.SlabBottom < top) {
      h = w.SlabThick;
      if (w.FootingLevel - w.SlabBottom > 0) h -= w.FootingLevel - w.SlabBottom;
      if (w.SlabTop - top > 0) h -= w.SlabTop - top;
    }
    const float digBottom = w.SlabBottom - run.Flags.PassWork1;
    const float soil = top <= digBottom ? 0.0f : top - std::max(w.FootingLevel - w.FootingLower, digBottom);

    const FootingCut cut = CutFooting(run, slab, h);
    if (cut.overflow) {
      WarnMatSlab(run, std::string(matslab_text::kCutTooComplex) + FootingLabel(name, point));
      continue;
    }
    if (cut.text.empty()) continue;
    if (h > 0 && w.FootingRowCount >= TCalcOutRec::kAddedRows) {
      WarnMatSlab(run, std::string(matslab_text::kTooManyFootings) + FootingLabel(name, point));
      continue;
    }
    const float v = run.Evaluate(cut.text);
    w.FootingVolume += v / (h == 0 ? 1.0f : h) * soil;
    if (h <= 0) continue;
    QuantityTexts t;
    t.formula = CutToCp932Length(cut.text, TCalcOutRec::kFormulaCap);
    t.quantity = CutToCp932Length("=" + FormatFixed2(v) + "*1", TCalcOutRec::kQuantityCap);
    t.value = CutToCp932Length(FormatFixed2(v), TCalcOutRec::kValueCap);
    const int row = w.FootingRowCount;
    run.CalcOut.SetConcRow(row, t);
    run.CalcOut.SetConcRowKind(row, w.ConcKindIndex);
    run.CalcOut.SetConcRowName(row, CutToCp932Length(matslab_text::kFootingRow + std::to_string(point) + name,
                                                     TCalcOutRec::kRowNameCap));
    w.FootingRowCount = row + 1;
  }
}

}  // namespace mirn::members
