/*
 * Takes two outlines to the point where a contour can be walked along both: their vertices are
 * snapped together, their crossings found and then merged in as vertices. FindCrossings must run
 * before InsertCrossings, as the merge reads the crossing lists and empties them, and edges are
 * marked only after the merge, which resets the marks. The crossing search and the inside test
 * share the intersection mode in SharedGeometry and put it back to the default when done. The
 * inside test also overwrites the point buffer of the PolygonWork it is handed. Extents, distances
 * and areas serve these steps and other callers.
 */
#include "excavation/clip_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "geometry/geometry.h"

namespace mirn::excavation::clip {

namespace {
using Ext = long double;

bool Cross(P a1, P a2, P b1, P b2, P& out) {
  if (Near(a1, a2, 0) || Near(b1, b2, 0)) return false;
  SharedGeometry().IntersectMode = kIntersectDefault;
  TFloatPoint p;
  const bool r = SegmentIntersection({a1.x, a1.y, a2.x, a2.y}, {b1.x, b1.y, b2.x, b2.y}, p);
  SharedGeometry().IntersectMode = kIntersectDefault;
  if (r) out = {p.X, p.Y};
  return r;
}

// Each axis snaps by itself: a point 0.004 off in x and 3 m away in y takes over x alone, which
// brings nearly aligned sides onto one line.
void SnapTo(P& q, P v) {
  if (std::fabs(Ext(q.x) - v.x) < kSnap) q.x = v.x;
  if (std::fabs(Ext(q.y) - v.y) < kSnap) q.y = v.y;
}

// Sides whose extents lie so far apart that neither the crossing test nor
// its second try on the lengthened side can find a crossing.
bool SidesApart(P e1, P e2, P f1, P f2) {
  constexpr float kReach = 0.02f;  // > 0.005 lengthening + 0.001 end snap
  return std::max(e1.x, e2.x) + kReach < std::min(f1.x, f2.x) || std::max(f1.x, f2.x) + kReach < std::min(e1.x, e2.x) ||
         std::max(e1.y, e2.y) + kReach < std::min(f1.y, f2.y) || std::max(f1.y, f2.y) + kReach < std::min(e1.y, e2.y);
}

// Edges of p against the other outline q.
void CrossPass(Outline& p, Outline& q) {
  // The pass moves vertices but adds none, so the sizes and the edge numbers stored with the
  // crossings stay valid throughout.
  const int n = p.size(), m = q.size();
  bool haveLast = false;
  P last;
  for (int i = 0; i < n; ++i) {
    // References, not copies: the snapping below changes the outlines themselves, and later edges
    // and the second pass see the moved points.
    P& v = p.at(i);
    P& next = p.at(i + 1);
    if (std::fabs(Ext(next.x) - v.x) < kSnap) next.x = v.x;
    if (std::fabs(Ext(next.y) - v.y) < kSnap) next.y = v.y;
    for (int j = 0; j < m; ++j) {
      P& f1 = q.at(j);
      P& f2 = q.at(j + 1);
      SnapTo(f1, v);
      SnapTo(f2, v);
      const P e1 = p.at(i), e2 = p.at(i + 1);
      // Sides that meet at their ends already have a vertex there, so no crossing is recorded.
      if (Near(e1, f1, kEnd) || Near(e1, f2, kEnd) || Near(e2, f1, kEnd) || Near(e2, f2, kEnd)) continue;
      if (SidesApart(e1, e2, f1, f2)) continue;
      // The last crossing is remembered across the whole pass, so one through a vertex of q, met
      // by both sides at that vertex, is recorded once.
      auto acceptable = [&](P x) { return !Near(x, e1, kEnd) && !Near(x, e2, kEnd) && !(haveLast && Near(x, last, kEnd)); };
      P x;
      bool ok = Cross(e1, e2, f1, f2, x) && acceptable(x);
      if (!ok) {
        SharedGeometryState& st = SharedGeometry();
        st.ExtendLength = kEnd;
        // A second try for a side of q that stops just short of the edge. The lengthened ends come
        // back in the shared state and are read at once.
        ExtendSegment(f1.x, f1.y, f2.x, f2.y, kEnd);
        const P g1{st.ExtPointAX, st.ExtPointAY}, g2{st.ExtPointBX, st.ExtPointBY};
        ok = Cross(e1, e2, g1, g2, x) && acceptable(x);
        if (ok) {
          // q's own vertex is moved onto the crossing, so the pass over q's edges meets an end
          // there and records no second crossing.
          if (Near(x, g1, kSnap)) f1 = x;
          else f2 = x;
        }
      }
      if (!ok) continue;
      p.cross.push_back({x, i});
      last = x;
      haveLast = true;
    }
  }
}
}  // namespace

Extent ExtentOf(const std::vector<P>& pts) {
  Extent e;
  if (pts.empty()) return e;
  e = {pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const P& p : pts) {
    // std::min and std::max would quietly pass over a NaN; making the whole extent NaN turns every
    // comparison in Apart false, so such an outline is never skipped.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      const float nan = std::numeric_limits<float>::quiet_NaN();
      return {nan, nan, nan, nan};
    }
    e.x0 = std::min(e.x0, p.x);
    e.y0 = std::min(e.y0, p.y);
    e.x1 = std::max(e.x1, p.x);
    e.y1 = std::max(e.y1, p.y);
  }
  return e;
}

bool Apart(const Extent& a, const Extent& b) {
  // Snapping moves a coordinate by less than 0.01 onto another one, the
  // second crossing test lengthens a side by 0.005 and a crossing is taken
  // onto an end within 0.001: 0.05 leaves room to spare.
  constexpr float kApart = 0.05f;
  return a.x1 + kApart < b.x0 || b.x1 + kApart < a.x0 || a.y1 + kApart < b.y0 || b.y1 + kApart < a.y0;
}

std::vector<P> PointsOf(const TExcaElementRec& rec) {
  std::vector<P> pts;
  const int n = rec.PointCountValid() ? rec.ptnum() : 0;
  for (int i = 0; i < n; ++i) pts.push_back({rec.x(i), rec.y(i)});
  return pts;
}

void SetPoints(TExcaElementRec& rec, const std::vector<P>& pts) {
  // Points past kMaxPoints are dropped without notice, so callers check the size first where that
  // matters.
  const int n = std::min<int>(static_cast<int>(pts.size()), exca_layout::kMaxPoints);
  for (int i = 0; i < n; ++i) rec.set_point(i, pts[static_cast<std::size_t>(i)].x, pts[static_cast<std::size_t>(i)].y);
  rec.set_ptnum(n);
}

bool Near(P a, P b, float tol) {
  // Zero needs its own branch, as the strict comparison below could never hold. Otherwise the
  // tolerance is a square: points 0.004 apart in both x and y are near at 0.005, though 0.0057
  // apart.
  if (tol == 0) return a.x == b.x && a.y == b.y;
  return std::fabs(Ext(a.x) - b.x) < tol && std::fabs(Ext(a.y) - b.y) < tol;
}

float Dist(P a, P b) { return static_cast<float>(std::hypot(Ext(a.x) - b.x, Ext(a.y) - b.y)); }

long double SignedArea2(const std::vector<P>& pts) {
  Ext s = 0;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const P& a = pts[i];
    const P& b = pts[(i + 1) % n];
    // A counterclockwise 4 by 3 rectangle from the origin sums to 0 + 12 + 12 + 0 = 24, twice its
    // area.
    s += Ext(a.x) * b.y - Ext(b.x) * a.y;
  }
  return s;
}

bool MakeCounterclockwise(std::vector<P>& pts) {
  if (pts.size() < 3 || SignedArea2(pts) >= 0) return false;
  std::reverse(pts.begin() + 1, pts.end());
  return true;
}

void FindCrossings(Outline& a, Outline& b) {
  a.cross.clear();
  b.cross.clear();
  // The second pass works on vertices the first has already moved, so swapping a and b can give
  // slightly different points.
  CrossPass(a, b);
  CrossPass(b, a);
}

void InsertCrossings(Outline& o) {
  if (!o.cross.empty()) {
    const int n = o.size();
    std::vector<Ext> pos(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) pos[static_cast<std::size_t>(i) + 1] = pos[static_cast<std::size_t>(i)] + Dist(o.at(i), o.at(i + 1));
    // (position, 0 vertex / 1 crossing, index)
    std::vector<std::tuple<Ext, int, int>> order;
    for (int i = 0; i < n; ++i) order.emplace_back(pos[static_cast<std::size_t>(i)], 0, i);
    for (std::size_t k = 0; k < o.cross.size(); ++k) {
      const Crossing& c = o.cross[k];
      // On a square of side 10, a crossing 2.5 along edge 1 gets 10 + 2.5 = 12.5 and falls between
      // vertices 1 and 2.
      order.emplace_back(pos[static_cast<std::size_t>(c.edge)] + Dist(o.at(c.edge), c.p), 1, static_cast<int>(k));
    }
    std::stable_sort(order.begin(), order.end());
    std::vector<P> merged;
    for (const auto& [p, kind, idx] : order) {
      (void)p;
      merged.push_back(kind == 0 ? o.v[static_cast<std::size_t>(idx)] : o.cross[static_cast<std::size_t>(idx)].p);
    }
    o.v = merged;
    // The stored edge numbers refer to the old vertices and would mislead after the merge.
    o.cross.clear();
  }
  o.mark.assign(o.v.size(), kUsable);
}

namespace {

// Whether p lies within tol of a side of the outline.
bool OnBorder(const Outline& o, P p, float tol) {
  for (int i = 0; i < o.size(); ++i) {
    const P s = o.at(i), e = o.at(i + 1);
    if (std::min(s.x, e.x) - tol > p.x || std::max(s.x, e.x) + tol < p.x || std::min(s.y, e.y) - tol > p.y ||
        std::max(s.y, e.y) + tol < p.y)
      continue;
    const double dx = double(e.x) - s.x, dy = double(e.y) - s.y, len2 = dx * dx + dy * dy;
    // The nearest point of the side, held between its ends; a side of no length counts as its
    // start point.
    const double t = len2 > 0 ? std::clamp((dx * (double(p.x) - s.x) + dy * (double(p.y) - s.y)) / len2, 0.0, 1.0) : 0;
    const double ox = double(s.x) + t * dx - p.x, oy = double(s.y) + t * dy - p.y;
    if (ox * ox + oy * oy < double(tol) * tol) return true;
  }
  return false;
}

}  // namespace

bool InsideStrict(PolygonWork& w, const Outline& poly, P p) {
  // On a side: outside, as every ray would find (the rays cost 360 crossing
  // tests per side).
  constexpr float kOnSide = 0.0005f;
  if (OnBorder(poly, p, kOnSide)) return false;
  // Only as many vertices as the work polygon holds are tested; Unite turns away longer outlines
  // before asking.
  const int n = std::min<int>(poly.size(), kWorkPolygonCapacity);
  // Rays of 300 m, longer where the outline reaches farther from p: a ray
  // that ends inside an outline finds no border and would take p as outside.
  double farthest2 = 0;
  for (int i = 0; i < n; ++i) {
    const P& v = poly.v[static_cast<std::size_t>(i)];
    w.PointBufX[static_cast<std::size_t>(i)] = v.x;
    w.PointBufY[static_cast<std::size_t>(i)] = v.y;
    const double dx = double(v.x) - p.x, dy = double(v.y) - p.y;
    farthest2 = std::max(farthest2, dx * dx + dy * dy);
  }
  // No point of the outline lies farther from p than its farthest vertex, so this ray ends
  // outside: 400 m gives 801, 100 m stays at 300.
  const double reach = std::max(300.0, 2 * std::sqrt(farthest2) + 1);
  w.PointBufCount = n;
  w.PointTestMode = 9999;
  SharedGeometry().IntersectMode = kIntersectEnds;
  const bool r = PointInWorkPolygon(w, p.x, p.y, std::isfinite(reach) ? static_cast<float>(reach) : 300.0f);
  SharedGeometry().IntersectMode = kIntersectDefault;
  return r;
}

float PieceArea(PolygonWork& w, const std::vector<P>& pts) {
  // A record cannot hold more than kMaxPoints, and SetPoints would cut the piece short, so its
  // plain shoelace area is taken.
  if (pts.size() < 3 || pts.size() > static_cast<std::size_t>(exca_layout::kMaxPoints)) {
    return static_cast<float>(std::fabs(SignedArea2(pts)) / 2);
  }
  TExcaElementRec rec;
  SetPoints(rec, pts);
  float fx = 0, fy = 0;
  return ExcaAreaOf(w, rec, fx, fy);
}

float PieceAreaNearMin(PolygonWork& w, const std::vector<P>& pts) {
  constexpr float kClearArea = 0.05f;  // well above the 0.01 a piece must pass
  const auto plain = static_cast<float>(std::fabs(SignedArea2(pts)) / 2);
  return plain > kClearArea ? plain : PieceArea(w, pts);
}

}  // namespace mirn::excavation::clip
