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
  const int n = p.size(), m = q.size();
  bool haveLast = false;
  P last;
  for (int i = 0; i < n; ++i) {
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
      if (Near(e1, f1, kEnd) || Near(e1, f2, kEnd) || Near(e2, f1, kEnd) || Near(e2, f2, kEnd)) continue;
      if (SidesApart(e1, e2, f1, f2)) continue;
      auto acceptable = [&](P x) { return !Near(x, e1, kEnd) && !Near(x, e2, kEnd) && !(haveLast && Near(x, last, kEnd)); };
      P x;
      bool ok = Cross(e1, e2, f1, f2, x) && acceptable(x);
      if (!ok) {
        SharedGeometryState& st = SharedGeometry();
        st.ExtendLength = kEnd;
        ExtendSegment(f1.x, f1.y, f2.x, f2.y, kEnd);
        const P g1{st.ExtPointAX, st.ExtPointAY}, g2{st.ExtPointBX, st.ExtPointBY};
        ok = Cross(e1, e2, g1, g2, x) && acceptable(x);
        if (ok) {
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
  const int n = std::min<int>(static_cast<int>(pts.size()), exca_layout::kMaxPoints);
  for (int i = 0; i < n; ++i) rec.set_point(i, pts[static_cast<std::size_t>(i)].x, pts[static_cast<std::size_t>(i)].y);
  rec.set_ptnum(n);
}

bool Near(P a, P b, float tol) {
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
      order.emplace_back(pos[static_cast<std::size_t>(c.edge)] + Dist(o.at(c.edge), c.p), 1, static_cast<int>(k));
    }
    std::stable_sort(order.begin(), order.end());
    std::vector<P> merged;
    for (const auto& [p, kind, idx] : order) {
      (void)p;
      merged.push_back(kind == 0 ? o.v[static_cast<std::size_t>(idx)] : o.cross[static_cast<std::size_t>(idx)].p);
    }
    o.v = merged;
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
  const double reach = std::max(300.0, 2 * std::sqrt(farthest2) + 1);
  w.PointBufCount = n;
  w.PointTestMode = 9999;
  SharedGeometry().IntersectMode = kIntersectEnds;
  const bool r = PointInWorkPolygon(w, p.x, p.y, std::isfinite(reach) ? static_cast<float>(reach) : 300.0f);
  SharedGeometry().IntersectMode = kIntersectDefault;
  return r;
}

bool EveryVertexOn(const Outline& b, const Outline& a) {
  for (const P& q : b.v) {
    bool on = false;
    for (const P& r : a.v) on = on || Near(q, r, kEnd);
    if (!on) return false;
  }
  return true;
}

// Follows B's usable sides from the first one, turning onto A's usable sides
// where they meet (A backwards or forwards), into closed pieces. An open
// trace before any piece fails when `openFails`.
bool FollowPieces(Outline& a, Outline& b, bool aBackwards, bool openFails, std::vector<std::vector<P>>& pieces) {
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    int s = -1;
    for (int i = 0; i < b.size() && s < 0; ++i)
      if (b.mark[static_cast<std::size_t>(i)] == kUsable) s = i;
    if (s < 0) break;
    b.mark[static_cast<std::size_t>(s)] = kUsed;
    const P start = b.at(s);
    std::vector<P> piece{start};
    P pt = b.at(s + 1);
    bool closed = false;
    for (int step = 0; step < kMaxSteps; ++step) {
      if (Near(pt, start, kSnap)) {
        closed = true;
        break;
      }
      piece.push_back(pt);
      bool moved = false;
      for (int k = 0; k < a.size() && !moved; ++k) {
        if (a.mark[static_cast<std::size_t>(k)] == kUsable && Near(a.at(aBackwards ? k + 1 : k), pt, kSnap)) {
          a.mark[static_cast<std::size_t>(k)] = kUsed;
          pt = a.at(aBackwards ? k : k + 1);
          moved = true;
        }
      }
      for (int j = 0; j < b.size() && !moved; ++j) {
        if (b.mark[static_cast<std::size_t>(j)] == kUsable && Near(b.at(j), pt, kSnap)) {
          b.mark[static_cast<std::size_t>(j)] = kUsed;
          pt = b.at(j + 1);
          moved = true;
        }
      }
      if (!moved) break;
    }
    if (closed) pieces.push_back(piece);
    else if (openFails && pieces.empty()) return false;
  }
  return true;
}

namespace {

// Whether the side s-e of a counterclockwise outline that lies on the
// border of a has its inner side inside a: then the side bounds the part
// the two outlines share, not the part outside a.
bool InnerSideInside(PolygonWork& w, const Outline& a, P s, P e) {
  constexpr Ext kOffset = 0.02L;  // clear of the border by more than the inside test's 0.01
  const Ext dx = Ext(e.x) - s.x, dy = Ext(e.y) - s.y, len = std::hypot(dx, dy);
  if (!(len > 0)) return false;
  const P q{static_cast<float>((Ext(s.x) + e.x) / 2 - dy / len * kOffset),
            static_cast<float>((Ext(s.y) + e.y) / 2 + dx / len * kOffset)};
  return InsideStrict(w, a, q);
}

}  // namespace

// Marks and pieces of B outside A (both counterclockwise). A side of B on
// A's border goes with the side its inside lies on.
// Returns false when B is not changed; whole = B wholly inside A.
bool TracePiecesOutside(PolygonWork& w, Outline& a, Outline& b, std::vector<std::vector<P>>& pieces, bool& whole) {
  whole = false;
  int marked = 0;
  for (int i = 0; i < b.size(); ++i) {
    const P mid{(b.at(i).x + b.at(i + 1).x) / 2, (b.at(i).y + b.at(i + 1).y) / 2};
    if (InsideStrict(w, a, mid) || (OnBorder(a, mid, kEnd) && InnerSideInside(w, a, b.at(i), b.at(i + 1)))) {
      b.mark[static_cast<std::size_t>(i)] = kUsed;
      ++marked;
    }
  }
  for (int i = 0; i < a.size(); ++i) {
    const P mid{(a.at(i).x + a.at(i + 1).x) / 2, (a.at(i).y + a.at(i + 1).y) / 2};
    if (InsideStrict(w, b, mid)) {
      a.mark[static_cast<std::size_t>(i)] = kUsed;
      ++marked;
    }
  }
  if (marked == 0 && !EveryVertexOn(b, a)) return false;
  for (auto& m : a.mark) m = m == kUsed ? kUsable : kUsed;
  for (int i = 0; i < a.size(); ++i) {
    for (int j = 0; j < b.size(); ++j) {
      if (Near(a.at(i), b.at(j), kSnap) && Near(a.at(i + 1), b.at(j + 1), kSnap)) {
        a.mark[static_cast<std::size_t>(i)] = kUsed;
        b.mark[static_cast<std::size_t>(j)] = kUsed;
      }
    }
  }
  whole = true;
  for (auto m : b.mark) whole = whole && m == kUsed;
  if (whole) return true;
  return FollowPieces(a, b, true, true, pieces);  // an open trace: B keeps its outline
}

bool TracePiecesInside(PolygonWork& w, Outline& a, Outline& b, std::vector<std::vector<P>>& pieces) {
  // Marks: kUsable = inside the other outline (to follow), kUsed = not.
  int inside = 0;
  for (int i = 0; i < b.size(); ++i) {
    const P mid{(b.at(i).x + b.at(i + 1).x) / 2, (b.at(i).y + b.at(i + 1).y) / 2};
    const bool in = InsideStrict(w, a, mid);
    b.mark[static_cast<std::size_t>(i)] = in ? kUsable : kUsed;
    inside += in;
  }
  for (int i = 0; i < a.size(); ++i) {
    const P mid{(a.at(i).x + a.at(i + 1).x) / 2, (a.at(i).y + a.at(i + 1).y) / 2};
    const bool in = InsideStrict(w, b, mid);
    a.mark[static_cast<std::size_t>(i)] = in ? kUsable : kUsed;
    inside += in;
  }
  if (inside == 0 && !EveryVertexOn(b, a)) return false;
  // A side both run the same way bounds the part inside: followed once, on b.
  for (int i = 0; i < a.size(); ++i) {
    for (int j = 0; j < b.size(); ++j) {
      if (Near(a.at(i), b.at(j), kSnap) && Near(a.at(i + 1), b.at(j + 1), kSnap)) {
        a.mark[static_cast<std::size_t>(i)] = kUsed;
        b.mark[static_cast<std::size_t>(j)] = kUsable;
      }
    }
  }
  return FollowPieces(a, b, false, false, pieces);
}

bool Encloses(PolygonWork& w, const Outline& outer, const Outline& inner) {
  for (int i = 0; i < inner.size(); ++i) {
    const P mid{(inner.at(i).x + inner.at(i + 1).x) / 2, (inner.at(i).y + inner.at(i + 1).y) / 2};
    if (!InsideStrict(w, outer, mid)) return false;
  }
  return inner.size() > 0;
}

namespace {

constexpr std::size_t kSplitTries = 6;  // lines tried along each axis

float Along(P p, bool alongX) { return alongX ? p.x : p.y; }

// Lines between the coordinates cs within lo..hi (lo and hi bound the
// gaps), best first: the middles of the gaps wider than 4 kSnap, the widest
// first or else the nearest to `aim`; then those of the gaps wider than 2.5
// kSnap, the middle still more than kSnap from either side. A line there
// passes no vertex and snaps to none. At most kSplitTries lines.
std::vector<float> GapLines(std::vector<float> cs, float lo, float hi, bool widest, float aim) {
  std::erase_if(cs, [&](float c) { return !(c > lo && c < hi); });
  cs.push_back(lo);
  cs.push_back(hi);
  std::sort(cs.begin(), cs.end());
  std::vector<std::pair<Ext, float>> wide, narrow;  // (score, line)
  for (std::size_t i = 1; i < cs.size(); ++i) {
    const Ext gap = Ext(cs[i]) - cs[i - 1];
    if (!(gap > 2.5L * kSnap)) continue;
    const Ext mid = (Ext(cs[i - 1]) + cs[i]) / 2;
    const Ext score = widest ? gap : -std::max(Ext(0), std::fabs(aim - mid) - gap / 2);
    (gap > 4 * kSnap ? wide : narrow).emplace_back(score, static_cast<float>(mid));
  }
  std::vector<float> lines;
  for (auto* set : {&wide, &narrow}) {
    std::stable_sort(set->begin(), set->end(), [](const auto& l, const auto& r) { return l.first > r.first; });
    for (const auto& [score, line] : *set)
      if (lines.size() < kSplitTries) lines.push_back(line);
  }
  return lines;
}

// The coordinates along one axis of the vertices of the outlines.
std::vector<float> CoordsOf(std::initializer_list<const std::vector<P>*> outlines, bool alongX) {
  std::vector<float> cs;
  for (const auto* pts : outlines)
    for (const P& p : *pts) cs.push_back(Along(p, alongX));
  return cs;
}

// The parts of b on one side of the line (x = line when alongX, else
// y = line), traced as the parts of an element inside a cutting frame.
bool PartsBeside(PolygonWork& w, const std::vector<P>& b, float line, bool alongX, bool low,
                 std::vector<std::vector<P>>& parts) {
  const Extent eb = ExtentOf(b);
  Outline frame, part;
  if (alongX) {
    const float x0 = low ? eb.x0 - 1 : line, x1 = low ? line : eb.x1 + 1;
    frame.v = {{x0, eb.y0 - 1}, {x1, eb.y0 - 1}, {x1, eb.y1 + 1}, {x0, eb.y1 + 1}};
  } else {
    const float y0 = low ? eb.y0 - 1 : line, y1 = low ? line : eb.y1 + 1;
    frame.v = {{eb.x0 - 1, y0}, {eb.x1 + 1, y0}, {eb.x1 + 1, y1}, {eb.x0 - 1, y1}};
  }
  part.v = b;
  FindCrossings(frame, part);
  InsertCrossings(frame);
  InsertCrossings(part);
  if (frame.size() > kWorkPolygonCapacity || part.size() > kWorkPolygonCapacity) return false;
  return TracePiecesInside(w, frame, part, parts) && !parts.empty();
}

// The parts of b on both sides of the line, low side first; false unless
// together they cover b, or when a part is so small that it would go as a
// sliver (a line across narrow notches cuts their ends off).
bool SplitAt(PolygonWork& w, const std::vector<P>& b, float line, bool alongX, std::vector<std::vector<P>>& parts) {
  std::vector<std::vector<P>> split;
  if (!PartsBeside(w, b, line, alongX, true, split) || !PartsBeside(w, b, line, alongX, false, split)) return false;
  Ext area = 0;
  for (const auto& part : split) {
    if (!(std::fabs(SignedArea2(part)) / 2 > kMinArea)) return false;
    area += SignedArea2(part);
  }
  if (!(std::fabs(area - SignedArea2(b)) / 2 <= kMinArea)) return false;
  parts.insert(parts.end(), split.begin(), split.end());
  return true;
}

}  // namespace

bool SplitToFit(PolygonWork& w, std::vector<std::vector<P>>& pieces, std::size_t maxPoints,
                const std::vector<P>& avoid) {
  std::vector<std::vector<P>> fitted;
  std::vector<std::vector<P>> todo(pieces.rbegin(), pieces.rend());  // taken from the back
  while (!todo.empty()) {
    std::vector<P> piece = std::move(todo.back());
    todo.pop_back();
    if (piece.size() <= maxPoints) {
      fitted.push_back(std::move(piece));
      continue;
    }
    const Extent e = ExtentOf(piece);
    const bool wide = Ext(e.x1) - e.x0 >= Ext(e.y1) - e.y0;
    std::vector<std::vector<P>> parts;
    bool split = false;
    for (const bool alongX : {wide, !wide}) {
      const float lo = alongX ? e.x0 : e.y0, hi = alongX ? e.x1 : e.y1;
      // Near the median of the vertices, so that each side takes half.
      std::vector<float> own = CoordsOf({&piece}, alongX);
      std::nth_element(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(own.size() / 2), own.end());
      const auto smaller = [&](const std::vector<P>& part) { return part.size() < piece.size(); };
      for (const float line : GapLines(CoordsOf({&piece, &avoid}, alongX), lo, hi, false, own[own.size() / 2])) {
        parts.clear();
        split = SplitAt(w, piece, line, alongX, parts) && std::all_of(parts.begin(), parts.end(), smaller);
        if (split) break;
      }
      if (split) break;
    }
    if (!split) {
      // Kept whole where an element holds it: splitting only keeps pieces small.
      if (piece.size() > static_cast<std::size_t>(exca_layout::kMaxPoints)) return false;
      fitted.push_back(std::move(piece));
      continue;
    }
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) todo.push_back(std::move(*it));
    if (fitted.size() + todo.size() > static_cast<std::size_t>(kMaxPasses)) return false;
  }
  pieces = std::move(fitted);
  return true;
}

namespace {

// The pieces of b outside a, a wholly inside b, with b split at the line.
bool PiecesAroundEnclosedAt(PolygonWork& w, const std::vector<P>& a, const std::vector<P>& b, float line, bool alongX,
                            std::vector<std::vector<P>>& pieces) {
  std::vector<std::vector<P>> parts;
  if (!SplitAt(w, b, line, alongX, parts)) return false;
  for (const auto& part : parts) {
    Outline oa, ob;
    oa.v = a;
    ob.v = part;
    FindCrossings(oa, ob);
    const bool crossed = !oa.cross.empty() || !ob.cross.empty();
    InsertCrossings(oa);
    InsertCrossings(ob);
    if (oa.size() > kWorkPolygonCapacity || ob.size() > kWorkPolygonCapacity) return false;
    bool whole = false;
    std::vector<std::vector<P>> outside;
    if (TracePiecesOutside(w, oa, ob, outside, whole)) {
      if (!whole && outside.empty()) return false;
      pieces.insert(pieces.end(), outside.begin(), outside.end());
    } else if (crossed) {
      return false;  // the trace did not close
    } else {
      pieces.push_back(part);  // a part that a does not reach
    }
  }
  return true;
}

}  // namespace

bool PiecesAroundEnclosed(PolygonWork& w, const std::vector<P>& a, const std::vector<P>& b,
                          const std::vector<P>& avoid, std::vector<std::vector<P>>& pieces) {
  const Extent ea = ExtentOf(a);
  for (const bool alongX : {true, false}) {
    const float lo = alongX ? ea.x0 : ea.y0, hi = alongX ? ea.x1 : ea.y1;
    for (const float line : GapLines(CoordsOf({&a, &b, &avoid}, alongX), lo, hi, true, 0)) {
      std::vector<std::vector<P>> found;
      if (PiecesAroundEnclosedAt(w, a, b, line, alongX, found)) {
        pieces.insert(pieces.end(), found.begin(), found.end());
        return true;
      }
    }
  }
  return false;
}

float PieceArea(PolygonWork& w, const std::vector<P>& pts) {
  if (pts.size() < 3 || pts.size() > static_cast<std::size_t>(exca_layout::kMaxPoints)) {
    return static_cast<float>(std::fabs(SignedArea2(pts)) / 2);
  }
  TExcaElementRec rec;
  SetPoints(rec, pts);
  float fx = 0, fy = 0;
  return ExcaAreaOf(w, rec, fx, fy);
}

}  // namespace mirn::excavation::clip
