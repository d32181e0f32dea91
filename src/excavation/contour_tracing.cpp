#include "excavation/contour_tracing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <queue>
#include <set>
#include <unordered_map>

#include "core/number_format.h"
#include "excavation/clip_outline.h"
#include "excavation/outline_cuts.h"
#include "excavation/traced_floor.h"
#include "geometry/geometry.h"
#include "platform/dialogs.h"

namespace mirn::excavation {

std::string NotStoredMessage(const NotStored& n) {
  std::vector<std::string> lines;
  auto count = [](int k) { return "（" + std::to_string(k) + " 個）。"; };
  if (n.tooLarge > 0) lines.push_back("根切の外形が667点を超えるため、外形を求められません" + count(n.tooLarge));
  if (n.tooLong > 0) lines.push_back("根切の外形を223点未満の枠に分けられないため、枠として保存できません" + count(n.tooLong));
  if (n.tableFull > 0) lines.push_back("枠の数が41を超えるため、根切の外形を保存できません" + count(n.tableFull));
  if (!n.crossing.empty()) {
    std::string names;
    for (const std::string& name : n.crossing) names += "「" + name + "」";
    lines.push_back("辺が交差した根切要素" + names + "は、囲む範囲を求められないため、外形に含めていません" +
                    count(static_cast<int>(n.crossing.size())));
  }
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

void NotStored::Add(ContourResult r) {
  tooLarge += r == ContourResult::kTooLarge;
  tooLong += r == ContourResult::kTooLong;
  tableFull += r == ContourResult::kTableFull;
}

using namespace clip;

namespace {

using Ext = long double;

bool CrossSeg(P a1, P a2, P b1, P b2, P& out, std::int32_t mode) {
  if (Near(a1, a2, 0) || Near(b1, b2, 0)) return false;
  SharedGeometry().IntersectMode = mode;
  TFloatPoint p;
  const bool r = SegmentIntersection({a1.x, a1.y, a2.x, a2.y}, {b1.x, b1.y, b2.x, b2.y}, p);
  SharedGeometry().IntersectMode = kIntersectDefault;
  if (r) out = {p.X, p.Y};
  return r;
}

// A crossing lies within 0.001 of both segments' extents, and the element
// side is lengthened by 0.01 before the test: sides whose extents lie
// farther apart than this cannot cross, and are not lengthened.
constexpr float kCrossReach = 0.02f;

bool BoxesApart(float ax0, float ay0, float ax1, float ay1, float bx0, float by0, float bx1, float by1) {
  return ax1 + kCrossReach < bx0 || bx1 + kCrossReach < ax0 || ay1 + kCrossReach < by0 || by1 + kCrossReach < ay0;
}

void Include(Extent& x, P p) {
  x.x0 = std::min(x.x0, p.x);
  x.y0 = std::min(x.y0, p.y);
  x.x1 = std::max(x.x1, p.x);
  x.y1 = std::max(x.y1, p.y);
}

// A vertex the walk moved onto a crossing, and where it was.
struct Moved {
  std::size_t element;
  int vertex;
  P was, to;
};

bool Finite(const Extent& x) {
  return std::isfinite(x.x0) && std::isfinite(x.y0) && std::isfinite(x.x1) && std::isfinite(x.y1);
}

// Extents filed in a grid of cells over the floor, so that those near a box
// are found without asking every one; an extent that is not a number, or
// spans many cells, is handed out every time.
class BoxGrid {
 public:
  // Empty extents (x0 > x1) are filed nowhere; reach is the margin a
  // query's box is grown by.
  BoxGrid(const std::vector<Extent>& extents, float reach) : reach_(reach), seen_(extents.size(), 0) {
    std::vector<float> sizes;
    Extent all;
    for (const Extent& x : extents) {
      if (!Finite(x) || x.x0 > x.x1) continue;
      sizes.push_back(std::max(x.x1 - x.x0, x.y1 - x.y0));
      if (all.x0 > all.x1) all = x;
      Include(all, {x.x0, x.y0});
      Include(all, {x.x1, x.y1});
    }
    if (!sizes.empty()) {
      std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
      const double wide = double(all.x1) - all.x0 + 2 * reach, high = double(all.y1) - all.y0 + 2 * reach;
      cell_ = std::max({double(sizes[sizes.size() / 2]), 0.1, std::sqrt(wide * high / kMaxCells)});
      x0_ = double(all.x0) - reach;
      y0_ = double(all.y0) - reach;
      nx_ = static_cast<int>(std::min(wide / cell_ + 1, kMaxCells));
      ny_ = static_cast<int>(std::min(high / cell_ + 1, kMaxCells));
      cells_.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_), {});
    }
    for (std::size_t i = 0; i < extents.size(); ++i) File(i, extents[i]);
  }

  // Files extent i again where it has grown: in the cells it did not reach
  // before.
  void File(std::size_t i, const Extent& x) {
    if (x.x0 > x.x1 && Finite(x)) return;
    if (filed_.size() <= i) filed_.resize(i + 1);
    Filed& was = filed_[i];
    if (was.always) return;
    int i0, j0, i1, j1;
    if (!Finite(x) || !Cells(x.x0, x.y0, x.x1, x.y1, i0, j0, i1, j1) ||
        double(i1 - i0 + 1) * double(j1 - j0 + 1) > kMaxFiled) {
      was.always = true;
      always_.push_back(i);
      return;
    }
    for (int j = j0; j <= j1; ++j)
      for (int k = i0; k <= i1; ++k) {
        if (was.any && k >= was.i0 && k <= was.i1 && j >= was.j0 && j <= was.j1) continue;
        cells_[Cell(k, j)].push_back(i);
      }
    was = {true, false, i0, j0, i1, j1};
  }

  // In order, those filed where the box grown by the reach lies: every
  // extent within the reach of it among them.
  const std::vector<std::size_t>& Near(float x0, float y0, float x1, float y1) {
    found_.clear();
    if (++stamp_ == 0) std::fill(seen_.begin(), seen_.end(), 0), stamp_ = 1;
    auto take = [&](std::size_t i) {
      if (seen_[i] == stamp_) return;
      seen_[i] = stamp_;
      found_.push_back(i);
    };
    for (const std::size_t i : always_) take(i);
    int i0, j0, i1, j1;
    if (Cells(double(x0) - reach_, double(y0) - reach_, double(x1) + reach_, double(y1) + reach_, i0, j0, i1, j1)) {
      for (int j = j0; j <= j1; ++j)
        for (int k = i0; k <= i1; ++k)
          for (const std::size_t i : cells_[Cell(k, j)]) take(i);
    } else if (!(x0 <= x1 && y0 <= y1)) {
      for (std::size_t i = 0; i < seen_.size(); ++i) take(i);  // a box that is not a number
    }
    std::sort(found_.begin(), found_.end());
    return found_;
  }

 private:
  static constexpr double kMaxCells = 1 << 20;
  // Past this many cells an extent is handed out every time (a long turned
  // strip of a floor of footings spans hundreds).
  static constexpr double kMaxFiled = 4096;

  std::size_t Cell(int i, int j) const {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(i);
  }
  // The cells the box covers, clamped to the grid; false without a grid or
  // for a box that is not a number.
  bool Cells(double x0, double y0, double x1, double y1, int& i0, int& j0, int& i1, int& j1) const {
    if (cells_.empty() || !(x0 <= x1) || !(y0 <= y1)) return false;
    auto at = [&](double v, double o, int count) {
      return static_cast<int>(std::clamp(std::floor((v - o) / cell_), 0.0, double(count - 1)));
    };
    i0 = at(x0, x0_, nx_);
    i1 = at(x1, x0_, nx_);
    j0 = at(y0, y0_, ny_);
    j1 = at(y1, y0_, ny_);
    return true;
  }

  // The cells an extent was filed in, or that it is handed out every time.
  struct Filed {
    bool any = false, always = false;
    int i0 = 0, j0 = 0, i1 = -1, j1 = -1;
  };
  std::vector<Filed> filed_;
  double reach_;
  double cell_ = 1, x0_ = 0, y0_ = 0;
  int nx_ = 0, ny_ = 0;
  std::vector<std::vector<std::size_t>> cells_;
  std::vector<std::size_t> always_;
  std::vector<std::uint32_t> seen_;
  std::uint32_t stamp_ = 0;
  std::vector<std::size_t> found_;
};

// ExtentOf the element's points, read in place.
Extent ExtentOfElement(const TExcaElementRec& e) {
  Extent x;
  const int m = e.PointCountValid() ? e.ptnum() : 0;
  for (int v = 0; v < m; ++v) {
    const P p{e.x(v), e.y(v)};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      const float nan = std::numeric_limits<float>::quiet_NaN();
      return {nan, nan, nan, nan};
    }
    if (v == 0) x = {p.x, p.y, p.x, p.y};
    Include(x, p);
  }
  return x;
}

// How far apart the extents of elements the union behind a walk joins may
// lie (clip::Apart); the walk's crossings lie within kCrossReach.
constexpr float kLinkReach = 0.05f;

// The elements of the floor as one pass of contours meets them: each one's
// extent, grown as its vertices are moved, filed in a grid; and each side
// lengthened by 0.01 at both ends, made again when an end moves.
class WalkIndex {
 public:
  explicit WalkIndex(const ExcavationGroup& g)
      : extents_(Extents(g)), grid_(extents_, kLinkReach), first_(g.excavation.size() + 1, 0) {
    for (std::size_t ei = 0; ei < g.excavation.size(); ++ei) {
      const auto& e = g.excavation[ei];
      first_[ei + 1] = first_[ei] + static_cast<std::size_t>(e.PointCountValid() ? e.ptnum() : 0);
    }
    ends_.resize(first_.back());
    made_.assign(first_.back(), false);
    stamps_.assign(g.excavation.size(), 0);
    std::vector<Low> all;
    for (std::size_t ei = 0; ei < g.excavation.size(); ++ei) {
      const auto& e = g.excavation[ei];
      if (!Candidate(e)) continue;
      for (int v = 0; v < e.ptnum(); ++v) {
        if (!std::isfinite(e.x(v)) || !std::isfinite(e.y(v))) finite_ = false;
        all.push_back({e.y(v), ei, v});
      }
    }
    if (finite_) lowest_ = std::priority_queue<Low>(std::less<Low>(), std::move(all));
  }

  const Extent& extent(std::size_t ei) const { return extents_[ei]; }
  const std::vector<std::size_t>& Near(float x0, float y0, float x1, float y1) { return grid_.Near(x0, y0, x1, y1); }

  // Side v of element ei lengthened by 0.01 at both ends.
  std::pair<P, P> Lengthened(std::size_t ei, int v, P c, P d) {
    const std::size_t at = first_[ei] + static_cast<std::size_t>(v);
    if (!made_[at]) {
      SharedGeometryState& st = SharedGeometry();
      st.ExtendLength = 0.01f;
      ExtendSegment(c.x, c.y, d.x, d.y, 0.01f);
      ends_[at] = {P{st.ExtPointAX, st.ExtPointAY}, P{st.ExtPointBX, st.ExtPointBY}};
      made_[at] = true;
    }
    return ends_[at];
  }

  // The lowest vertex of the elements not yet covered: in list order and
  // vertex order, the first one of the smallest y. Every vertex is filed
  // with its y, again wherever it moves; an entry whose vertex has moved
  // since, or whose element is covered, is passed over.
  bool Lowest(const ExcavationGroup& g, std::size_t& ei, P& s) {
    if (!finite_) {
      bool found = false;
      for (std::size_t i = 0; i < g.excavation.size(); ++i) {
        const auto& e = g.excavation[i];
        if (!Candidate(e) || e.con() == kCovered) continue;
        for (int v = 0; v < e.ptnum(); ++v) {
          if (!found || e.y(v) < s.y) {
            found = true;
            ei = i;
            s = {e.x(v), e.y(v)};
          }
        }
      }
      return found;
    }
    while (!lowest_.empty()) {
      const Low& t = lowest_.top();
      const auto& e = g.excavation[t.element];
      if (Candidate(e) && e.con() != kCovered && t.vertex < e.ptnum() && e.y(t.vertex) == t.y) {
        ei = t.element;
        s = {e.x(t.vertex), t.y};
        return true;
      }
      lowest_.pop();
    }
    return false;
  }

  // A mark per element that a new stamp clears, so that a search over a
  // few elements need not clear one for every element of the floor.
  std::uint32_t NextStamp() {
    if (++stamp_ == 0) std::fill(stamps_.begin(), stamps_.end(), 0), stamp_ = 1;
    return stamp_;
  }
  std::uint32_t& Stamp(std::size_t ei) { return stamps_[ei]; }

  // Vertex v of element ei (of m) was moved to p, or back.
  void Move(std::size_t ei, int v, int m, P p) {
    if (std::isfinite(p.x) && std::isfinite(p.y)) lowest_.push({p.y, ei, v});
    else finite_ = false;
    made_[first_[ei] + static_cast<std::size_t>(v)] = false;
    made_[first_[ei] + static_cast<std::size_t>((v + m - 1) % m)] = false;
    Include(extents_[ei], p);
    grid_.File(ei, extents_[ei]);
  }

 private:
  static std::vector<Extent> Extents(const ExcavationGroup& g) {
    std::vector<Extent> out;
    for (const auto& e : g.excavation) out.push_back(ExtentOfElement(e));
    return out;
  }
  std::vector<Extent> extents_;
  BoxGrid grid_;
  std::vector<std::size_t> first_;  // each element's first side
  std::vector<std::pair<P, P>> ends_;
  std::vector<bool> made_;
  std::vector<std::uint32_t> stamps_;
  std::uint32_t stamp_ = 0;
  struct Low {
    float y;
    std::size_t element;
    int vertex;
    // The queue's top is the least: lower y, then earlier in the list.
    bool operator<(const Low& o) const {
      if (y != o.y) return y > o.y;
      if (element != o.element) return element > o.element;
      return vertex > o.vertex;
    }
  };
  std::priority_queue<Low> lowest_;
  bool finite_ = true;
};

// Each side of element ei (still untraced) that side a-b of the contour
// crosses, lengthened by 0.01 at both ends: f(v, w, ca, db, x) with the side
// from vertex v to w, its lengthened ends and the crossing; f may move the
// element's vertices, and returns false to stop.
template <class F>
void EachCrossing(ExcavationGroup& g, WalkIndex& index, std::size_t ei, P a, P b, F f) {
  TExcaElementRec& e = g.excavation[ei];
  if (!Candidate(e) || e.con() == kCovered || e.con() == kMerged) return;
  const float ex0 = std::min(a.x, b.x), ey0 = std::min(a.y, b.y), ex1 = std::max(a.x, b.x), ey1 = std::max(a.y, b.y);
  const Extent& box = index.extent(ei);
  if (BoxesApart(ex0, ey0, ex1, ey1, box.x0, box.y0, box.x1, box.y1)) return;
  const int m = e.ptnum();
  for (int v = 0; v < m; ++v) {
    const int w = v + 1 == m ? 0 : v + 1;
    const P cpt{e.x(v), e.y(v)}, dpt{e.x(w), e.y(w)};
    if (Near(cpt, dpt, 0)) continue;
    if (BoxesApart(ex0, ey0, ex1, ey1, std::min(cpt.x, dpt.x), std::min(cpt.y, dpt.y), std::max(cpt.x, dpt.x),
                   std::max(cpt.y, dpt.y)))
      continue;
    const auto [ca, db] = index.Lengthened(ei, v, cpt, dpt);
    P x;
    if (CrossSeg(a, b, ca, db, x, 9999) && !f(v, w, ca, db, x)) return;
  }
}

// Sides of the contour that no untraced element crossed when last asked,
// with the number of moves logged then: the untraced elements only become
// fewer, so only one moved since can cross such a side now.
class ClearSides {
 public:
  bool Clear(ExcavationGroup& g, WalkIndex& index, P a, P b, const std::vector<Moved>& moved) {
    const auto it = sides_.find(Key(a, b));
    if (it == sides_.end()) return false;
    for (std::size_t k = it->second; k < moved.size(); ++k) {
      bool crossed = false;
      EachCrossing(g, index, moved[k].element, a, b, [&](int, int, P, P, P) { return !(crossed = true); });
      if (crossed) return false;
    }
    it->second = moved.size();
    return true;
  }
  void Mark(P a, P b, std::size_t moves) { sides_[Key(a, b)] = moves; }

 private:
  struct SideKey {
    std::uint32_t v[4];
    bool operator==(const SideKey&) const = default;
  };
  struct Hash {
    std::size_t operator()(const SideKey& k) const {
      std::uint64_t h = 1469598103934665603ull;
      for (const std::uint32_t x : k.v) h = (h ^ x) * 1099511628211ull;
      return static_cast<std::size_t>(h);
    }
  };
  static SideKey Key(P a, P b) {
    SideKey k;
    std::memcpy(&k.v[0], &a.x, 4);
    std::memcpy(&k.v[1], &a.y, 4);
    std::memcpy(&k.v[2], &b.x, 4);
    std::memcpy(&k.v[3], &b.y, 4);
    return k;
  }
  std::unordered_map<SideKey, std::size_t, Hash> sides_;
};

// The first edge of C (from vertex s on) that another untraced element
// crosses; that element, or -1. Vertices of the elements within 0.03 of a
// crossing (by their lengthened ends) are moved onto it, each move logged.
int CrossingElement(ExcavationGroup& g, WalkIndex& index, ClearSides& clear, const std::vector<P>& c, int s,
                    std::vector<Moved>& moved) {
  const int n = static_cast<int>(c.size());
  for (int k = 0; k < n; ++k) {
    const P a = c[static_cast<std::size_t>((s + k) % n)], b = c[static_cast<std::size_t>((s + k + 1) % n)];
    if (clear.Clear(g, index, a, b, moved)) continue;
    int best = -1;
    float bestDist = 0;
    for (const std::size_t ei : index.Near(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y))) {
      TExcaElementRec& e = g.excavation[ei];
      EachCrossing(g, index, ei, a, b, [&](int v, int w, P ca, P db, P x) {
        auto move = [&](int at) {
          if (e.x(at) == x.x && e.y(at) == x.y) return;
          moved.push_back({ei, at, {e.x(at), e.y(at)}, x});
          e.set_point(at, x.x, x.y);
          index.Move(ei, at, e.ptnum(), x);
        };
        if (Near(ca, x, 0.03f)) move(v);
        if (Near(db, x, 0.03f)) move(w);
        const float d = Dist(a, x);
        if (best < 0 || d < bestDist) {
          best = static_cast<int>(ei);
          bestDist = d;
        }
        return true;
      });
    }
    if (best >= 0) return best;
    clear.Mark(a, b, moved.size());
  }
  return -1;
}

bool Collinear(P a, P b, P c) {
  // Far from a, a small turn can still be a real step: b must lie on the line.
  const Ext ux = Ext(c.x) - a.x, uy = Ext(c.y) - a.y, vx = Ext(b.x) - a.x, vy = Ext(b.y) - a.y;
  const Ext len = std::max(std::hypot(ux, uy), std::hypot(vx, vy));
  if (!(len == 0 || std::fabs(ux * vy - uy * vx) / len < 0.005L)) return false;
  const float t1 = SegmentTurn(a.x, a.y, b.x, b.y);
  const float t2 = SegmentTurn(a.x, a.y, c.x, c.y);
  const Ext d = std::fabs(Ext(t1) - t2);
  return d < 0.001L || d > 0.499L;
}

void Append(std::vector<P>& w, P p) {
  if (w.size() >= 2 && Collinear(w[w.size() - 2], w.back(), p)) w.pop_back();
  w.push_back(p);
}

// s made a vertex of c where it lies on a side of c: a contour drops a
// start point that lies on one line with its neighbours, and the walk of the
// next union begins there.
void HoldStart(std::vector<P>& c, P s) {
  if (std::any_of(c.begin(), c.end(), [&](P p) { return Near(p, s, kSnap); })) return;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const P a = c[i], b = c[(i + 1) % c.size()];
    const Ext dx = Ext(b.x) - a.x, dy = Ext(b.y) - a.y, len2 = dx * dx + dy * dy;
    if (len2 == 0) continue;
    const Ext t = ((Ext(s.x) - a.x) * dx + (Ext(s.y) - a.y) * dy) / len2;
    const Ext off = std::fabs((Ext(s.x) - a.x) * dy - (Ext(s.y) - a.y) * dx) / std::sqrt(len2);
    if (t > 0 && t < 1 && off < kSnap) {
      c.insert(c.begin() + static_cast<std::ptrdiff_t>(i + 1), s);
      return;
    }
  }
}

// The union of c (holding s) and e, walked from s; false when it does not close.
bool Unite(PolygonWork& pw, std::vector<P> c, std::vector<P> e, P s, std::vector<P>& out, bool& tooLarge) {
  MakeCounterclockwise(c);
  MakeCounterclockwise(e);
  HoldStart(c, s);
  Outline a, b;
  a.v = c;
  b.v = e;
  FindCrossings(a, b);
  InsertCrossings(a);
  InsertCrossings(b);
  if (a.size() > kWorkPolygonCapacity || b.size() > kWorkPolygonCapacity) {
    tooLarge = true;
    return false;
  }
  for (int i = 0; i < b.size(); ++i) {
    const P mid{(b.at(i).x + b.at(i + 1).x) / 2, (b.at(i).y + b.at(i + 1).y) / 2};
    if (InsideStrict(pw, a, mid)) b.mark[static_cast<std::size_t>(i)] = kUsed;
  }
  for (int i = 0; i < a.size(); ++i) {
    const P mid{(a.at(i).x + a.at(i + 1).x) / 2, (a.at(i).y + a.at(i + 1).y) / 2};
    if (InsideStrict(pw, b, mid)) a.mark[static_cast<std::size_t>(i)] = kUsed;
  }
  auto sharedSides = [&](int i, int k) {
    const int j = (k + b.size() - 1) % b.size();  // the side of b ending at vertex k
    if (Near(a.at(i + 1), b.at(j), kSnap)) {
      a.mark[static_cast<std::size_t>(i)] = kUsed;  // a side shared the other way: inside the union
      b.mark[static_cast<std::size_t>(j)] = kUsed;
    }
    if (Near(a.at(i + 1), b.at(k + 1), kSnap)) b.mark[static_cast<std::size_t>(k)] = kUsed;  // the same side once
  };
  // Only vertices of b near vertex i of a begin or end a side shared with
  // side i: they are looked up among b's vertices sorted by x.
  std::vector<int> byX(static_cast<std::size_t>(b.size()));
  for (int k = 0; k < b.size(); ++k) byX[static_cast<std::size_t>(k)] = k;
  const bool finite = std::all_of(b.v.begin(), b.v.end(), [](P p) { return std::isfinite(p.x) && std::isfinite(p.y); });
  if (finite) std::sort(byX.begin(), byX.end(), [&](int p, int q) { return b.at(p).x < b.at(q).x; });
  for (int i = 0; i < a.size(); ++i) {
    const P at = a.at(i);
    auto k = byX.begin();
    if (finite) {
      k = std::lower_bound(byX.begin(), byX.end(), at.x - 2 * kSnap, [&](int p, float x) { return b.at(p).x < x; });
    }
    for (; k != byX.end() && (!finite || b.at(*k).x <= at.x + 2 * kSnap); ++k) {
      if (Near(at, b.at(*k), kSnap)) sharedSides(i, *k);
    }
  }
  int start = -1;
  for (int i = 0; i < a.size() && start < 0; ++i)
    if (Near(a.at(i), s, kSnap)) start = i;
  if (start < 0) return false;
  std::vector<P> w{a.at(start)};
  Outline* cur = &a;
  int at = start;
  const int limit = a.size() + b.size() + 2;
  for (int step = 0; step < limit; ++step) {
    if (cur->mark[static_cast<std::size_t>(at)] != kUsable) {
      // Switch to the other outline at this point.
      Outline* other = cur == &a ? &b : &a;
      const P here = cur->at(at);
      int found = -1;
      for (int j = 0; j < other->size() && found < 0; ++j)
        if (Near(other->at(j), here, kSnap) && other->mark[static_cast<std::size_t>(j)] == kUsable) found = j;
      if (found < 0) return false;
      cur = other;
      at = found;
    }
    cur->mark[static_cast<std::size_t>(at)] = kUsed;
    const P next = cur->at(at + 1);
    at = (at + 1) % cur->size();
    if (Near(next, w[0], kSnap)) {
      if (w.size() >= 3 && Collinear(w[w.size() - 2], w.back(), w[0])) w.pop_back();
      if (w.size() >= 3 && Collinear(w.back(), w[0], w[1])) w.erase(w.begin());
      out = w;
      return out.size() >= 3;
    }
    Append(w, next);
    if (static_cast<int>(w.size()) > kWorkPolygonCapacity) {
      tooLarge = true;
      return false;
    }
  }
  return false;
}

// --- Courts ------------------------------------------------------------------

// Twice the signed area of the triangle a b c (positive counterclockwise).
Ext Turn(P a, P b, P c) { return (Ext(b.x) - a.x) * (Ext(c.y) - a.y) - (Ext(c.x) - a.x) * (Ext(b.y) - a.y); }

Ext SideDistance(P p, P a, P b) {
  const Ext dx = Ext(b.x) - a.x, dy = Ext(b.y) - a.y, px = Ext(p.x) - a.x, py = Ext(p.y) - a.y;
  const Ext len2 = dx * dx + dy * dy;
  const Ext t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, Ext(0), Ext(1)) : Ext(0);
  return std::hypot(px - t * dx, py - t * dy);
}

Ext BorderDistance(const std::vector<P>& poly, P p) {
  Ext best = std::numeric_limits<Ext>::infinity();
  for (std::size_t i = 0; i < poly.size(); ++i)
    best = std::min(best, SideDistance(p, poly[i], poly[(i + 1) % poly.size()]));
  return best;
}

// By the crossing rule, the border not counted.
bool Encloses(const std::vector<P>& poly, P p) {
  bool odd = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Ext yi = Ext(poly[i].y) - p.y, yj = Ext(poly[j].y) - p.y;
    const Ext xi = Ext(poly[i].x) - p.x, xj = Ext(poly[j].x) - p.x;
    if ((yi > 0) != (yj > 0) && xj + (0 - yj) * (xi - xj) / (yi - yj) > 0) odd = !odd;
  }
  return odd;
}

// Well inside the outline: enclosed and clear of its border.
bool WellInside(const std::vector<P>& poly, P p, Ext clear) {
  return poly.size() >= 3 && Encloses(poly, p) && BorderDistance(poly, p) > clear;
}

// The outline's sides filed in bands of y, so that Encloses and the
// distance to the border ask only the sides that can matter: a side meets
// the line y = p.y only where its band holds p, and lies within d of p
// only where its bands reach p.y - d or p.y + d. The answers are those of
// Encloses and BorderDistance.
class Bands {
 public:
  explicit Bands(const std::vector<P>& poly) : poly_(poly) {
    const std::size_t n = poly.size();
    bool finite = n >= 3;
    float y0 = 0, y1 = 0;
    for (std::size_t i = 0; i < n && finite; ++i) {
      finite = std::isfinite(poly[i].x) && std::isfinite(poly[i].y);
      if (i == 0) y0 = y1 = poly[i].y;
      y0 = std::min(y0, poly[i].y);
      y1 = std::max(y1, poly[i].y);
    }
    if (!finite) return;
    y0_ = y0;
    y1_ = y1;
    count_ = static_cast<int>(std::clamp<std::size_t>(n / 4, 1, 4096));
    height_ = (Ext(y1) - y0) / count_;
    if (!(height_ > 0)) count_ = 1, height_ = 1;
    bands_.assign(static_cast<std::size_t>(count_), {});
    for (std::size_t i = 0; i < n; ++i) {
      const float a = poly[i].y, b = poly[(i + 1) % n].y;
      for (int k = Band(Ext(std::min(a, b)) - kMargin); k <= Band(Ext(std::max(a, b)) + kMargin); ++k)
        bands_[static_cast<std::size_t>(k)].push_back(i);
    }
  }
  bool Usable() const { return !bands_.empty(); }

  bool Encloses(P p) const {
    bool odd = false;
    if (!(p.y >= y0_ && p.y <= y1_)) return false;  // no side meets its line
    for (const std::size_t i : bands_[static_cast<std::size_t>(Band(p.y))]) {
      const P a = poly_[(i + 1) % poly_.size()], b = poly_[i];  // as Encloses takes them: i, then the one before
      const Ext yi = Ext(a.y) - p.y, yj = Ext(b.y) - p.y;
      const Ext xi = Ext(a.x) - p.x, xj = Ext(b.x) - p.x;
      if ((yi > 0) != (yj > 0) && xj + (0 - yj) * (xi - xj) / (yi - yj) > 0) odd = !odd;
    }
    return odd;
  }

  // Whether BorderDistance(poly, p) <= d.
  bool Within(P p, Ext d) const {
    const Ext lo = Ext(p.y) - d, hi = Ext(p.y) + d;
    if (!(hi >= y0_ && lo <= y1_)) return false;  // every side farther
    for (int k = Band(lo - kMargin); k <= Band(hi + kMargin); ++k)
      for (const std::size_t i : bands_[static_cast<std::size_t>(k)])
        if (SideDistance(p, poly_[i], poly_[(i + 1) % poly_.size()]) <= d) return true;
    return false;
  }

 private:
  static constexpr Ext kMargin = 1e-3L;  // bands asked beyond the span, against rounding
  int Band(Ext y) const {
    const Ext at = std::floor((y - y0_) / height_);
    return static_cast<int>(std::clamp<Ext>(at, 0, count_ - 1));
  }
  const std::vector<P>& poly_;
  float y0_ = 0, y1_ = 0;
  Ext height_ = 1;
  int count_ = 0;
  std::vector<std::vector<std::size_t>> bands_;
};

// A point inside the outline: beside its lowest vertex (a convex one), the
// middle of the triangle it makes with its neighbours, or halfway to the
// vertex in that triangle farthest from their line.
P PointBesideLowest(const std::vector<P>& pts) {
  const std::size_t n = pts.size();
  if (n == 0) return {};
  auto same = [](P a, P b) { return a.x == b.x && a.y == b.y; };
  std::size_t v = 0;
  for (std::size_t i = 1; i < n; ++i)
    if (pts[i].y < pts[v].y || (pts[i].y == pts[v].y && pts[i].x < pts[v].x)) v = i;
  std::size_t a = (v + n - 1) % n, b = (v + 1) % n;
  for (std::size_t k = 0; k < n && same(pts[a], pts[v]); ++k) a = (a + n - 1) % n;
  for (std::size_t k = 0; k < n && same(pts[b], pts[v]); ++k) b = (b + 1) % n;
  const P A = pts[a], V = pts[v], B = pts[b];
  const Ext turn = Turn(A, V, B);
  if (n < 3 || turn == 0) return V;
  const int sense = turn > 0 ? 1 : -1;
  std::size_t best = n;
  Ext bestDepth = -1;
  for (std::size_t i = 0; i < n; ++i) {
    const P q = pts[i];
    if (same(q, A) || same(q, V) || same(q, B)) continue;
    if (sense * Turn(A, V, q) <= 0 || sense * Turn(V, B, q) <= 0 || sense * Turn(B, A, q) <= 0) continue;
    const Ext depth = std::fabs(Turn(A, B, q));
    if (depth > bestDepth) {
      bestDepth = depth;
      best = i;
    }
  }
  if (best == n)
    return {static_cast<float>((Ext(A.x) + V.x + B.x) / 3), static_cast<float>((Ext(A.y) + V.y + B.y) / 3)};
  return {static_cast<float>((Ext(V.x) + pts[best].x) / 2), static_cast<float>((Ext(V.y) + pts[best].y) / 2)};
}

// A point inside the outline, as deep in it as a few tries find: the one
// beside its lowest vertex, which a vertex near a side can leave a hair off
// it, or else the mean of its vertices or its centroid, where they lie
// farther inside.
P InteriorPoint(const std::vector<P>& pts) {
  const P beside = PointBesideLowest(pts);
  if (pts.size() < 3) return beside;
  Ext sx = 0, sy = 0, cx = 0, cy = 0, a2 = 0;
  const P o = pts[0];
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const P u = pts[i], v = pts[(i + 1) % pts.size()];
    sx += u.x;
    sy += u.y;
    const Ext ux = Ext(u.x) - o.x, uy = Ext(u.y) - o.y, vx = Ext(v.x) - o.x, vy = Ext(v.y) - o.y;
    const Ext t = ux * vy - vx * uy;
    a2 += t;
    cx += (ux + vx) * t;
    cy += (uy + vy) * t;
  }
  const Ext n = static_cast<Ext>(pts.size());
  std::vector<P> tries{beside, {static_cast<float>(sx / n), static_cast<float>(sy / n)}};
  if (a2 != 0) tries.push_back({static_cast<float>(o.x + cx / (3 * a2)), static_cast<float>(o.y + cy / (3 * a2))});
  P best = beside;
  Ext deepest = Encloses(pts, beside) ? BorderDistance(pts, beside) : Ext(-1);
  for (std::size_t k = 1; k < tries.size(); ++k) {
    if (!std::isfinite(tries[k].x) || !std::isfinite(tries[k].y) || !Encloses(pts, tries[k])) continue;
    const Ext d = BorderDistance(pts, tries[k]);
    if (d > deepest) best = tries[k], deepest = d;
  }
  return best;
}

// The contour without courts of its own (a ring drawn down a slit among the
// elements): the outline of the region it bounds.
std::vector<P> OuterOf(const std::vector<P>& c) {
  std::vector<P> outer;
  clip::Pieces holes;
  if (c.size() < 3 || !RegionAt({c}, c[0], 1.0f, outer, holes) || holes.empty()) return c;
  return outer;
}

// Reach of a region search from a contour's start, a vertex moved 0.03 at
// most onto a crossing.
constexpr float kStartReach = 0.05f;

// How far a point in float may stand off the line through two others that
// it lies on: three steps of the float at the largest coordinate among
// them, as a vertex placed from a member's point in float, both rounded,
// stands off a side placed from another point.
Ext FloatStep(P a, P b, P c) {
  const float m = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y), std::fabs(c.x), std::fabs(c.y)});
  if (!std::isfinite(m)) return 0;
  return 3 * (Ext(std::nextafter(m, std::numeric_limits<float>::infinity())) - m);
}

// The outline without the vertices that stand within the snap of the side
// between their neighbours (a jog or step between frames that nearly line
// up, a vertex the float left off a side): what the tracer's snap takes as
// one line is one side, wherever the plan lies. The vertex most nearly in
// line goes first, so the result does not hang on where the outline
// begins; a vertex stays where leaving it out would take one left out
// before farther than the snap from the side that replaces them (a gentle
// arc of short sides is a shape, not a line).
std::vector<P> Straightened(const std::vector<P>& poly) {
  const std::size_t n = poly.size();
  if (n <= 3) return poly;
  constexpr Ext kTol = kSnap;
  std::vector<std::size_t> prev(n), next(n);
  for (std::size_t i = 0; i < n; ++i) {
    prev[i] = (i + n - 1) % n;
    next[i] = (i + 1) % n;
  }
  std::vector<std::vector<std::size_t>> gap(n);  // left out between i and next[i]
  // How far v stands off the side between its neighbours, or infinity where
  // it may not be left out.
  auto offLine = [&](std::size_t v) -> Ext {
    const P a = poly[prev[v]], b = poly[next[v]];
    const Ext inf = std::numeric_limits<Ext>::infinity();
    const Ext off = SideDistance(poly[v], a, b);
    if (!(off < kTol)) return inf;
    for (const std::size_t side : {prev[v], v})
      for (const std::size_t k : gap[side])
        if (!(SideDistance(poly[k], a, b) < kTol)) return inf;
    return off;
  };
  std::vector<Ext> key(n);
  std::set<std::pair<Ext, std::size_t>> order;
  for (std::size_t i = 0; i < n; ++i) {
    key[i] = offLine(i);
    if (std::isfinite(key[i])) order.insert({key[i], i});
  }
  std::size_t left = n;
  std::vector<bool> dropped(n, false);
  auto refresh = [&](std::size_t i) {
    if (std::isfinite(key[i])) order.erase({key[i], i});
    key[i] = offLine(i);
    if (std::isfinite(key[i])) order.insert({key[i], i});
  };
  while (left > 3 && !order.empty()) {
    const std::size_t v = order.begin()->second;
    order.erase(order.begin());
    const std::size_t a = prev[v], b = next[v];
    gap[a].push_back(v);
    gap[a].insert(gap[a].end(), gap[v].begin(), gap[v].end());
    gap[v].clear();
    next[a] = b;
    prev[b] = a;
    key[v] = std::numeric_limits<Ext>::infinity();
    dropped[v] = true;
    --left;
    refresh(a);
    refresh(b);
  }
  std::vector<P> out;
  for (std::size_t i = 0; i < n; ++i)
    if (!dropped[i]) out.push_back(poly[i]);
  return out;
}

// The union's outline taken along the elements' own outlines: the library
// leaves out vertices within 0.15 mm of their neighbours' line, so that a
// long side runs straight from a crossing the cuts held to 0.1 mm, off
// every vertex between. The elements' vertices within 0.2 mm of a side are
// put back in order along it; then those as close as that to the vertex
// before are one, and the outline is straightened.
// The outlines' extents (ExtentOf), filed in a grid.
struct OutlineIndex {
  explicit OutlineIndex(const clip::Pieces& outlines) : extents(ExtentsOf(outlines)), grid(extents, kLinkReach) {}
  static std::vector<Extent> ExtentsOf(const clip::Pieces& outlines) {
    std::vector<Extent> out;
    for (const auto& o : outlines) out.push_back(ExtentOf(o));
    return out;
  }
  std::vector<Extent> extents;
  BoxGrid grid;
};

void AlongOutlines(std::vector<P>& poly, const clip::Pieces& outlines, OutlineIndex& index) {
  constexpr Ext kOnSide = 2e-4L, kOnLine = 1.5e-4L;
  std::vector<P> out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const P a = poly[i], b = poly[(i + 1) % poly.size()];
    out.push_back(a);
    const Ext dx = Ext(b.x) - a.x, dy = Ext(b.y) - a.y, len2 = dx * dx + dy * dy;
    if (!(len2 > 0)) continue;
    const Extent box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    std::vector<std::pair<Ext, P>> on;
    for (const std::size_t k : index.grid.Near(box.x0, box.y0, box.x1, box.y1)) {
      if (Apart(box, index.extents[k])) continue;
      for (const P v : outlines[k]) {
        const Ext t = ((Ext(v.x) - a.x) * dx + (Ext(v.y) - a.y) * dy) / len2;
        if (t > 0 && t < 1 && SideDistance(v, a, b) < kOnSide) on.push_back({t, v});
      }
    }
    std::sort(on.begin(), on.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& [t, v] : on)
      if (!(v.x == out.back().x && v.y == out.back().y) && !(v.x == b.x && v.y == b.y)) out.push_back(v);
  }
  // Vertices as close as that are one.
  for (std::size_t i = 0; out.size() > 3 && i < out.size();) {
    const P prev = out[(i + out.size() - 1) % out.size()];
    if (Dist(prev, out[i]) < kOnLine + FloatStep(prev, out[i], out[i]))
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  poly = Straightened(out);
}

// Whether the outlines come within `reach` of each other: a side of one
// that near a side of the other, or a vertex of one inside the other.
bool OutlinesNear(const std::vector<P>& a, const std::vector<P>& b, Ext reach) {
  if (a.size() < 3 || b.size() < 3) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const P a0 = a[i], a1 = a[(i + 1) % a.size()];
    for (std::size_t k = 0; k < b.size(); ++k) {
      const P b0 = b[k], b1 = b[(k + 1) % b.size()];
      if (std::min(a0.x, a1.x) - reach > std::max(b0.x, b1.x) || std::min(b0.x, b1.x) - reach > std::max(a0.x, a1.x) ||
          std::min(a0.y, a1.y) - reach > std::max(b0.y, b1.y) || std::min(b0.y, b1.y) - reach > std::max(a0.y, a1.y))
        continue;
      if (std::min({SideDistance(a0, b0, b1), SideDistance(a1, b0, b1), SideDistance(b0, a0, a1),
                    SideDistance(b1, a0, a1)}) <= reach)
        return true;
      const Ext t1 = Turn(a0, a1, b0), t2 = Turn(a0, a1, b1), t3 = Turn(b0, b1, a0), t4 = Turn(b0, b1, a1);
      if (((t1 > 0 && t2 < 0) || (t1 < 0 && t2 > 0)) && ((t3 > 0 && t4 < 0) || (t3 < 0 && t4 > 0))) return true;
    }
  }
  return Encloses(a, b[0]) || Encloses(b, a[0]);
}

// The union the contour was walked round (started at s): of the untraced
// elements joined to those the walk merged (`merged`), closed over the gaps
// the snapping closes, its outline and holes. `outlines` gets the elements
// taken: those the walk merged and, again and again, those within reach of
// one taken, however far the union reaches.
bool UnionAround(const ExcavationGroup& g, WalkIndex& index, const std::vector<std::size_t>& merged, P s,
                 std::vector<P>& region, clip::Pieces& holes, clip::Pieces& outlines) {
  auto open = [&](std::size_t i) {
    const auto& e = g.excavation[i];
    return Candidate(e) && e.con() != kCovered && e.ptnum() >= 3;
  };
  std::vector<std::size_t> taken;
  outlines.clear();
  const std::uint32_t stamp = index.NextStamp();
  auto take = [&](std::size_t i) {
    if (index.Stamp(i) == stamp || !open(i)) return;
    index.Stamp(i) = stamp;
    taken.push_back(i);
    outlines.push_back(PointsOf(g.excavation[i]));
  };
  for (const std::size_t i : merged) take(i);
  for (std::size_t t = 0; t < taken.size(); ++t) {
    const Extent x = ExtentOf(outlines[t]);
    for (const std::size_t i : index.Near(x.x0, x.y0, x.x1, x.y1)) {
      if (index.Stamp(i) == stamp || !open(i)) continue;
      const std::vector<P> pts = PointsOf(g.excavation[i]);
      if (!Apart(x, ExtentOf(pts)) && OutlinesNear(outlines[t], pts, kLinkReach)) take(i);
    }
  }
  if (!ClosedRegionAt(outlines, s, kStartReach, kSnap, region, holes)) return false;
  OutlineIndex filed(outlines);
  AlongOutlines(region, outlines, filed);
  for (auto& h : holes) AlongOutlines(h, outlines, filed);
  return true;
}

// Element ei alone, its union its own outline as it stands: convex, every
// corner turning by 30 to 150 degrees and every side longer than a
// millimetre (nothing the union's closing or cleaning changes), and no
// other untraced element near enough to be united with it.
bool Lone(const ExcavationGroup& g, WalkIndex& index, std::size_t ei) {
  const TExcaElementRec& e = g.excavation[ei];
  const int m = e.ptnum();
  if (m < 3) return false;
  int sense = 0;
  for (int v = 0; v < m; ++v) {
    const P a{e.x(v), e.y(v)}, b{e.x((v + 1) % m), e.y((v + 1) % m)}, c{e.x((v + 2) % m), e.y((v + 2) % m)};
    const Ext ux = Ext(b.x) - a.x, uy = Ext(b.y) - a.y, wx = Ext(c.x) - b.x, wy = Ext(c.y) - b.y;
    const Ext lu = std::hypot(ux, uy), lw = std::hypot(wx, wy), cross = ux * wy - uy * wx;
    if (!(lu > 1e-3L && lw > 1e-3L) || !(std::fabs(cross) >= 0.5L * lu * lw)) return false;
    const int turn = cross > 0 ? 1 : -1;
    if (sense != 0 && turn != sense) return false;
    sense = turn;
  }
  const Extent x = ExtentOfElement(e);
  if (!Finite(x)) return false;
  for (const std::size_t k : index.Near(x.x0, x.y0, x.x1, x.y1)) {
    const TExcaElementRec& o = g.excavation[k];
    if (k == ei || !Candidate(o) || o.con() == kCovered || o.ptnum() < 3) continue;
    if (!Apart(x, ExtentOfElement(o))) return false;
  }
  return true;
}

// The outline begun at its vertex nearest s, the start of the walk.
std::vector<P> FromNearest(std::vector<P> poly, P s) {
  std::size_t at = 0;
  for (std::size_t i = 1; i < poly.size(); ++i)
    if (Dist(poly[i], s) < Dist(poly[at], s)) at = i;
  std::rotate(poly.begin(), poly.begin() + static_cast<std::ptrdiff_t>(at), poly.end());
  return poly;
}

// Whether the walked outline (no courts of its own) bounds the union's
// outline as the snap draws it (straightened, as the walk straightens its
// own steps): no element's ground of the union left out, and the areas the
// same but for what the snapping moves, up to the snap along each side.
bool Walked(const std::vector<P>& outer, const std::vector<P>& region, const clip::Pieces& outlines) {
  constexpr Ext kAreaSlack = 0.005L, kSideSlack = 1e-4L;  // m2, m2 per m of outline
  for (const auto& o : outlines) {
    const P q = InteriorPoint(o);
    if (WellInside(region, q, 0) && !Encloses(outer, q) && !(BorderDistance(outer, q) <= kSnap)) return false;
  }
  Ext perimeter = 0;
  for (std::size_t i = 0; i < region.size(); ++i) perimeter += Dist(region[i], region[(i + 1) % region.size()]);
  const Ext slack = std::max<Ext>(kAreaSlack, perimeter * kSideSlack);
  return std::fabs(std::fabs(SignedArea2(outer)) - std::fabs(SignedArea2(region))) / 2 <= slack;
}

// For kBelow, a point in each court the frames from below left undug: the
// holes of their union (a frame drawn down a slit round its court, or
// frames that tile ground round a court between them); worked out when a
// contour with courts first asks.
class UndugBelow {
 public:
  explicit UndugBelow(const ContourContext& ctx) : ctx_(ctx) {}
  const std::vector<P>& Points() {
    if (made_) return points_;
    made_ = true;
    if (ctx_.courts != CourtRule::kBelow || !ctx_.below) return points_;
    clip::Pieces frames;
    for (const auto& b : *ctx_.below)
      if (std::vector<P> pts = PointsOf(b); pts.size() >= 3) frames.push_back(std::move(pts));
    std::vector<clip::Region> regions;
    if (!clip::UnionRegions(frames, regions, clip::kPieceSeam)) return points_;
    for (const auto& r : regions)
      for (const auto& court : r.holes) points_.push_back(InteriorPoint(court));
    return points_;
  }

 private:
  const ContourContext& ctx_;
  bool made_ = false;
  std::vector<P> points_;
};

// The holes of the union that the frames leave out, of those within the
// outline and wider than the snapping closes: every one for kUndug; for
// kBelow those round a court of a frame from below.
clip::Pieces CourtsOf(const ContourContext& ctx, UndugBelow& below, const std::vector<P>& outer, clip::Pieces holes) {
  if (holes.empty() || ctx.courts == CourtRule::kNone) return {};
  const std::vector<P>& undug = below.Points();
  if (ctx.courts == CourtRule::kBelow && undug.empty()) return {};
  clip::Pieces courts;
  for (auto& h : holes) {
    Ext perimeter = 0;
    for (std::size_t i = 0; i < h.size(); ++i) perimeter += Dist(h[i], h[(i + 1) % h.size()]);
    const Ext area = std::fabs(SignedArea2(h)) / 2;
    // Wider than the gap the tracer closes between elements that nearly meet.
    if (!(area > kMinArea) || !(2 * area / perimeter >= kSnap)) continue;
    if (!std::all_of(h.begin(), h.end(), [&](P p) { return Encloses(outer, p) || BorderDistance(outer, p) <= kSnap; }))
      continue;
    if (ctx.courts == CourtRule::kBelow &&
        std::none_of(undug.begin(), undug.end(), [&](P p) { return WellInside(h, p, 0); }))
      continue;
    courts.push_back(std::move(h));
  }
  return courts;
}

// The part of the turn round v from the side to `next` counterclockwise to
// the side to `prev` (the region of an outline on the left of its sides)
// that holds the direction to `to`, strictly.
bool InWedge(P prev, P v, P next, P to) {
  constexpr Ext kTwoPi = 6.283185307179586476925L, kEps = 1e-9L;
  const Ext a0 = std::atan2(Ext(next.y) - v.y, Ext(next.x) - v.x);
  auto from = [&](P p) {
    Ext a = std::atan2(Ext(p.y) - v.y, Ext(p.x) - v.x) - a0;
    while (a < 0) a += kTwoPi;
    while (a >= kTwoPi) a -= kTwoPi;
    return a;
  };
  Ext sweep = from(prev);
  if (sweep <= kEps) sweep = kTwoPi;  // a slit's end: the whole turn
  const Ext d = from(to);
  return d > kEps && d < sweep - kEps;
}

// Neighbours of vertex i unlike it.
P Before(const std::vector<P>& poly, std::size_t i) {
  const std::size_t n = poly.size();
  std::size_t k = (i + n - 1) % n;
  for (std::size_t t = 0; t < n && poly[k].x == poly[i].x && poly[k].y == poly[i].y; ++t) k = (k + n - 1) % n;
  return poly[k];
}
P After(const std::vector<P>& poly, std::size_t i) {
  const std::size_t n = poly.size();
  std::size_t k = (i + 1) % n;
  for (std::size_t t = 0; t < n && poly[k].x == poly[i].x && poly[k].y == poly[i].y; ++t) k = (k + 1) % n;
  return poly[k];
}

// Whether the side p q stands in the way of a slit from a to b: it crosses
// it or comes within a tenth of a millimetre of it, but for an end they share.
bool InTheWay(P a, P b, P p, P q) {
  constexpr Ext kClear = 1e-4L;
  auto same = [](P u, P w) { return u.x == w.x && u.y == w.y; };
  const bool pOn = same(p, a) || same(p, b), qOn = same(q, a) || same(q, b);
  if (pOn && qOn) return true;
  if (pOn || qOn) {
    const P shared = pOn ? p : q, other = pOn ? q : p, far = same(shared, a) ? b : a;
    return SideDistance(other, a, b) < kClear || SideDistance(far, p, q) < kClear;
  }
  const Ext t1 = Turn(a, b, p), t2 = Turn(a, b, q), t3 = Turn(p, q, a), t4 = Turn(p, q, b);
  if (((t1 > 0 && t2 < 0) || (t1 < 0 && t2 > 0)) && ((t3 > 0 && t4 < 0) || (t3 < 0 && t4 > 0))) return true;
  return std::min({SideDistance(a, p, q), SideDistance(b, p, q), SideDistance(p, a, b), SideDistance(q, a, b)}) <
         kClear;
}

// The outline (counterclockwise) with each court joined to it by a slit from
// a vertex of the outline, or of a court joined before, to a vertex of the
// court, the shortest that keeps clear of every side; the court runs
// clockwise between the slit's two sides. Courts that would take the outline
// to maxPoints vertices or more are not joined; `joined` gets those joined.
std::vector<P> JoinCourts(std::vector<P> outline, clip::Pieces courts, std::size_t maxPoints, clip::Pieces& joined) {
  if (SignedArea2(outline) < 0) std::reverse(outline.begin() + 1, outline.end());
  for (auto& court : courts)
    if (SignedArea2(court) > 0) std::reverse(court.begin(), court.end());  // clockwise
  while (!courts.empty()) {
    struct Slit {
      Ext length;
      std::size_t court, at, from;
    };
    std::vector<Slit> slits;
    for (std::size_t k = 0; k < courts.size(); ++k) {
      if (outline.size() + courts[k].size() + 2 >= maxPoints) continue;
      for (std::size_t j = 0; j < courts[k].size(); ++j)
        for (std::size_t i = 0; i < outline.size(); ++i)
          slits.push_back({Dist(outline[i], courts[k][j]), k, j, i});
    }
    // Shortest first, those as long in the order made: taken from a heap,
    // as many as are tried.
    auto later = [&](std::size_t l, std::size_t r) {
      return slits[l].length > slits[r].length || (slits[l].length == slits[r].length && l > r);
    };
    std::vector<std::size_t> order(slits.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::make_heap(order.begin(), order.end(), later);
    auto clear = [&](const Slit& t) {
      const std::vector<P>& court = courts[t.court];
      const P a = outline[t.from], b = court[t.at];
      if (!InWedge(Before(outline, t.from), a, After(outline, t.from), b) ||
          !InWedge(Before(court, t.at), b, After(court, t.at), a))
        return false;
      for (std::size_t i = 0; i < outline.size(); ++i)
        if (InTheWay(a, b, outline[i], outline[(i + 1) % outline.size()])) return false;
      for (const auto& other : courts)
        for (std::size_t i = 0; i < other.size(); ++i)
          if (InTheWay(a, b, other[i], other[(i + 1) % other.size()])) return false;
      const P mid{static_cast<float>((Ext(a.x) + b.x) / 2), static_cast<float>((Ext(a.y) + b.y) / 2)};
      return Encloses(outline, mid) &&
             std::none_of(courts.begin(), courts.end(), [&](const std::vector<P>& o) { return Encloses(o, mid); });
    };
    const Slit* found = nullptr;
    while (!found && !order.empty()) {
      std::pop_heap(order.begin(), order.end(), later);
      if (clear(slits[order.back()])) found = &slits[order.back()];
      order.pop_back();
    }
    if (!found) break;
    const std::vector<P>& court = courts[found->court];
    std::vector<P> next(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(found->from + 1));
    for (std::size_t k = 0; k <= court.size(); ++k) next.push_back(court[(found->at + k) % court.size()]);
    next.push_back(outline[found->from]);
    next.insert(next.end(), outline.begin() + static_cast<std::ptrdiff_t>(found->from + 1), outline.end());
    outline = std::move(next);
    std::vector<P> done = court;
    std::reverse(done.begin(), done.end());
    joined.push_back(std::move(done));
    courts.erase(courts.begin() + static_cast<std::ptrdiff_t>(found->court));
  }
  return outline;
}

void Draw(const ContourContext& ctx, const std::vector<P>& c) {
  if (!ctx.canvas || c.empty()) return;
  auto map = [&](P p) {
    const float px = p.x * ctx.PlanScale * 1000.0f, py = p.y * ctx.PlanScale * 1000.0f;
    return Point{RoundToDevice(px) + ctx.PlanOriginX, ctx.PlanOriginY - RoundToDevice(py)};
  };
  ctx.canvas->SetPen({colours::Red, 1, PenStyle::Solid, PenMode::Copy});
  std::vector<Point> pts;
  for (const P& p : c) pts.push_back(map(p));
  pts.push_back(pts.front());
  ctx.canvas->Polyline(pts);
}

}  // namespace

namespace {

// The outlines a pass has traced, each from its least vertex.
class TracedOutlines {
 public:
  // False when the outline was traced before.
  bool Add(const std::vector<P>& c) {
    if (c.empty()) return true;
    std::size_t at = 0;
    for (std::size_t i = 1; i < c.size(); ++i)
      if (c[i].x < c[at].x || (c[i].x == c[at].x && c[i].y < c[at].y)) at = i;
    std::vector<std::pair<float, float>> key;
    for (std::size_t k = 0; k < c.size(); ++k) key.push_back({c[(at + k) % c.size()].x, c[(at + k) % c.size()].y});
    return seen_.insert(std::move(key)).second;
  }

 private:
  std::set<std::vector<std::pair<float, float>>> seen_;
};

// One contour, the elements met through the pass's index; an outline the
// pass traced before is neither drawn nor stored again.
TracedContour TraceOne(ExcavationGroup& g, const ContourContext& ctx, UndugBelow& undug, WalkIndex& index,
                       TracedOutlines* traced = nullptr) {
  TracedContour out;
  auto& list = g.excavation;
  P s{};
  std::size_t lowest = 0;
  // No counted element left to start from (every one deleted, or none that
  // holds ground): nothing to trace.
  if (!index.Lowest(g, lowest, s)) return out;
  if (ctx.view) ctx.view->ShowListProgress(g.ExcaCount / 2);
  const int first = static_cast<int>(lowest);
  std::vector<P> c = PointsOf(list[static_cast<std::size_t>(first)]);
  list[static_cast<std::size_t>(first)].set_con(kMerged);
  std::vector<std::size_t> mergedElements{static_cast<std::size_t>(first)};
  MakeCounterclockwise(c);
  int merged = 0;
  std::vector<Moved> moved;
  ClearSides clear;
  bool tooLarge = false;
  for (int round = 0; round < kMaxContourRounds && c.size() >= 3; ++round) {
    int si = 0;
    for (std::size_t i = 0; i < c.size(); ++i)
      if (Near(c[i], s, kSnap)) {
        si = static_cast<int>(i);
        break;
      }
    const int ei = CrossingElement(g, index, clear, c, si, moved);
    if (ei < 0) break;
    list[static_cast<std::size_t>(ei)].set_con(kMerged);
    mergedElements.push_back(static_cast<std::size_t>(ei));
    std::vector<P> w;
    if (Unite(g.poly, c, PointsOf(list[static_cast<std::size_t>(ei)]), s, w, tooLarge)) {
      c = w;
      ++merged;
      if (ctx.view) ctx.view->SetListProgress(merged);
    }
    if (tooLarge) break;
  }
  // Only the walk marks elements (9999): those it merged are free again.
  for (const std::size_t i : mergedElements)
    if (list[i].con() != kCovered) list[i].set_con(0);
  // The walk's snapping may move a side by up to the snap. Where it left out
  // ground of the union, took in more, holds more points than the union's
  // outline or ran past the work polygon, the contour is the union's
  // outline: stored where a frame holds it, else told as a walk round it
  // would be (a walk left short would leave the rest to contours of their
  // own, which need not meet it). A walk round a court drawn down a slit
  // gives its outer outline.
  // The union is that of the elements as they were drawn: the vertices the
  // walk moved are put back, and moved again only where its contour stands.
  clip::Pieces courts;
  if (c.size() >= 3 && !(merged == 0 && moved.empty() && Lone(g, index, static_cast<std::size_t>(first)))) {
    std::vector<P> region;
    clip::Pieces holes, outlines;
    if (!tooLarge) c = Straightened(OuterOf(c));
    auto place = [&](const Moved& m, P p) {
      list[m.element].set_point(m.vertex, p.x, p.y);
      index.Move(m.element, m.vertex, list[m.element].ptnum(), p);
    };
    for (auto m = moved.rbegin(); m != moved.rend(); ++m) place(*m, m->was);
    bool walked = true;
    if (UnionAround(g, index, mergedElements, s, region, holes, outlines)) {
      // A union past the work polygon is told as a walk past it is, and
      // drawn and measured whole.
      const bool held = region.size() <= static_cast<std::size_t>(kWorkPolygonCapacity);
      if (tooLarge || region.size() < c.size() || !Walked(c, region, outlines)) {
        c = FromNearest(region, s);
        tooLarge = !held;
        walked = false;
      }
      if (!tooLarge) courts = CourtsOf(ctx, undug, c, std::move(holes));
    }
    if (walked) {
      for (const Moved& m : moved) place(m, m.to);
      for (const Moved& m : moved) out.moved.push_back({m.element, m.vertex, m.was.x, m.was.y});
    }
  }
  out.start = first;

  c = Straightened(c);
  if (traced && c.size() >= 3 && !traced->Add(c)) {
    if (ctx.view) ctx.view->HideListProgress();
    return out;
  }
  Draw(ctx, c);
  Ext length = 0;
  for (std::size_t i = 0; i < c.size(); ++i) length += Dist(c[i], c[(i + 1) % c.size()]);
  out.length = static_cast<float>(length);
  for (const P& p : c) {
    out.x.push_back(p.x);
    out.y.push_back(p.y);
  }
  if (g.ShowFrameLength) {
    g.FrameLengthTextY = g.FrameLength == 0 ? 8 : g.FrameLengthTextY + 15;
    g.FrameLength = out.length;
    if (ctx.canvas) {
      ctx.canvas->SetBrush({colours::White, BrushStyle::Solid});
      ctx.canvas->TextOut(8, g.FrameLengthTextY, " (枠長＝ " + FormatFixed2(out.length) + "m )");
    }
  }
  const int n = static_cast<int>(c.size());
  if (ctx.toBorder && g.BorderFromBody && g.PlanMode == 44 && n + 1 <= kMaxBorderPoints) {
    const int b = g.CurBorder;
    for (int i = 0; i < n; ++i) {
      g.BorderX[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i)].x;
      g.BorderY[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i)].y;
    }
    g.BorderX[static_cast<std::size_t>(b)][static_cast<std::size_t>(n)] = c[0].x;
    g.BorderY[static_cast<std::size_t>(b)][static_cast<std::size_t>(n)] = c[0].y;
    g.BorderCount[static_cast<std::size_t>(b)] = n + 1;
    g.BorderClosed = 1;
  }
  // The first table the flags ask for: where it is full, nothing more is
  // stored (nor laid out).
  const std::int32_t* asked = g.MakeExcaFrames ? &g.ExcaFrameCount
                              : g.MakeBodyFrames ? &g.BodyFrameCount
                              : g.MakeMountFrames ? &g.MountCount
                                                  : nullptr;
  if (tooLarge) {
    out.result = ContourResult::kTooLarge;
  } else if (n >= 3 && asked && *asked >= kMaxFrames) {
    out.result = ContourResult::kTableFull;
    // The courts the frames would leave out, as the covered test asks.
    out.courts = std::move(courts);
  } else if (n >= 3) {
    // One frame where the outline and its courts, joined by slits, fit one;
    // else pieces that tile its ground, courts left out.
    clip::Pieces frames;
    if (n < exca_layout::kMaxPoints) {
      clip::Pieces joined;
      std::vector<P> frame = c;
      const std::size_t courtCount = courts.size();
      if (courtCount > 0) frame = JoinCourts(c, courts, exca_layout::kMaxPoints, joined);
      if (joined.size() == courtCount) {
        frames.push_back(courtCount > 0 ? std::move(frame) : c);
        out.courts = std::move(joined);
      }
    }
    if (frames.empty()) {
      if (FramePieces(c, courts, exca_layout::kMaxPoints - 1, frames)) {
        out.courts = courts;
      } else {
        frames.clear();
        out.result = ContourResult::kTooLong;
      }
    }
    TExcaElementRec& w = g.ExcaWork2;
    auto store = [&](std::array<TExcaElementRec, kMaxFrames>& table, std::int32_t& count, int part,
                     const std::string& stem, float depth, std::int32_t colour) {
      for (const std::vector<P>& frame : frames) {
        if (count >= kMaxFrames) {
          out.result = ContourResult::kTableFull;
          return;
        }
        w = TExcaElementRec();
        SetPoints(w, frame);
        w.set_CPart(part);
        w.set_name(stem + std::to_string(count + 1));
        w.set_Cdepth(RoundTo3(depth));
        w.set_ccolor(colour);
        float fx = 0, fy = 0;
        w.set_areattl(ExcaAreaOf(g.poly, w, fx, fy));
        g.ContourFillX = fx;
        g.ContourFillY = fy;
        w.set_FillX(fx);
        w.set_FillY(fy);
        table[static_cast<std::size_t>(count++)] = w;
      }
    };
    if (g.MakeExcaFrames && out.result == ContourResult::kStored)
      store(g.excaFrame, g.ExcaFrameCount, kPartBelow, "下階", g.CurrentGL, kContourColorBelow);
    const float bodyDepth = static_cast<float>(Ext(ctx.FloorLevel) - g.FrameBelowDepth + g.CurrentGL);
    if (g.MakeBodyFrames && out.result == ContourResult::kStored)
      store(g.bodyframe, g.BodyFrameCount, kPartBody, "躯体", bodyDepth, kBodyFrameColor);
    if (g.MakeMountFrames && out.result == ContourResult::kStored)
      store(g.MountFrames, g.MountCount, kPartBody, "躯体", bodyDepth, kBodyFrameColor);
  }
  if (ctx.view) ctx.view->HideListProgress();
  return out;
}

}  // namespace

TracedContour TraceExcaContour(ExcavationGroup& g, const ContourContext& ctx) {
  TracedFloor floor(g);
  WalkIndex index(g);
  UndugBelow undug(ctx);
  TracedContour c = TraceOne(g, ctx, undug, index);
  for (auto& e : g.excavation)
    if (e.con() != kCovered) e.set_con(0);
  // The moves kept are those of elements as drawn; the pieces of a crossing
  // element go with the call.
  c.moved.erase(std::remove_if(c.moved.begin(), c.moved.end(), [&](const VertexMove& m) { return floor.Replaced(m.element); }),
                c.moved.end());
  if (c.start >= 0 && floor.Replaced(static_cast<std::size_t>(c.start))) c.start = -1;
  floor.Restore();
  NotStored lost;
  lost.crossing = floor.LeftOut();
  lost.Add(c.result);
  if (const std::string text = NotStoredMessage(lost); !text.empty()) Dialogs().Message(text);
  return c;
}

bool SlitSide(const TExcaElementRec& e, int v) {
  const int n = e.PointCountValid() ? e.ptnum() : 0;
  if (v < 0 || v >= n || n < 4) return false;
  const float ax = e.x(v), ay = e.y(v), bx = e.x((v + 1) % n), by = e.y((v + 1) % n);
  if (ax == bx && ay == by) return false;
  for (int w = 0; w < n; ++w)
    if (e.x(w) == bx && e.y(w) == by && e.x((w + 1) % n) == ax && e.y((w + 1) % n) == ay) return true;
  return false;
}

std::vector<std::vector<int>> SideRuns(const TExcaElementRec& e) {
  const int n = e.PointCountValid() ? e.ptnum() : 0;
  int first = -1;  // a slit side, past which a run begins
  for (int v = 0; v < n && first < 0; ++v)
    if (SlitSide(e, v)) first = v;
  std::vector<std::vector<int>> runs;
  if (first < 0) {
    if (n == 0) return runs;
    runs.emplace_back();
    for (int v = 0; v <= n; ++v) runs.back().push_back(v % n);
    return runs;
  }
  std::vector<int> run;
  for (int k = 1; k <= n; ++k) {
    const int v = (first + k) % n;
    if (SlitSide(e, v)) {
      if (run.size() >= 2) runs.push_back(std::move(run));
      run.clear();
      continue;
    }
    if (run.empty()) run.push_back(v);
    run.push_back((v + 1) % n);
  }
  if (run.size() >= 2) runs.push_back(std::move(run));
  return runs;
}

int TraceExcaContours(ExcavationGroup& g, const ContourContext& ctx) {
  int traced = 0;
  if (g.ExcaCount <= 0 || g.excavation.empty()) return 0;
  TracedFloor floor(g);
  std::vector<VertexMove> moved;
  WalkIndex index(g);
  TracedOutlines outlines;
  NotStored lost;
  lost.crossing = floor.LeftOut();
  int uncovered = 0;
  for (const auto& e : g.excavation) uncovered += Candidate(e) && e.con() != kCovered;
  UndugBelow undug(ctx);
  for (int loop = 0; loop < kMaxContourLoops; ++loop) {
    TracedContour c = TraceOne(g, ctx, undug, index, &outlines);
    if (c.start < 0) break;  // nothing left to start from
    moved.insert(moved.end(), c.moved.begin(), c.moved.end());
    ++traced;
    const int n = static_cast<int>(c.x.size());
    for (int i = 0; i < n && i < kWorkPolygonCapacity; ++i) {
      g.poly.PointBufX[static_cast<std::size_t>(i)] = c.x[static_cast<std::size_t>(i)];
      g.poly.PointBufY[static_cast<std::size_t>(i)] = c.y[static_cast<std::size_t>(i)];
    }
    g.poly.PointBufCount = std::min(n, kWorkPolygonCapacity);
    lost.Add(c.result);
    // Rays of 300 m, longer where the contour is wider: a ray that ends
    // inside it would take a point well inside as outside.
    std::vector<P> contour;
    for (int i = 0; i < n; ++i) contour.push_back({c.x[static_cast<std::size_t>(i)], c.y[static_cast<std::size_t>(i)]});
    const Extent box = ExtentOf(contour);
    const double wide = std::hypot(double(box.x1) - box.x0, double(box.y1) - box.y0);
    const float reach = std::isfinite(wide) ? static_cast<float>(std::max(300.0, 2 * wide + 1)) : 300.0f;
    // An element whose extent lies clear of the contour's has no vertex on
    // or in it (a vertex within 0.005 of one of the contour's counts).
    const Extent around{box.x0 - kSnap, box.y0 - kSnap, box.x1 + kSnap, box.y1 + kSnap};
    const std::vector<std::size_t> near = index.Near(around.x0, around.y0, around.x1, around.y1);
    const Bands bands(contour);
    auto encloses = [&](P q) { return bands.Usable() ? bands.Encloses(q) : Encloses(contour, q); };
    auto within = [&](P q, Ext d) { return bands.Usable() ? bands.Within(q, d) : BorderDistance(contour, q) <= d; };
    for (const std::size_t ei : near) {
      auto& e = g.excavation[ei];
      if (!Candidate(e) || e.con() == kCovered) continue;
      if (const Extent x = ExtentOfElement(e);
          Finite(x) && Finite(around) && (x.x1 < around.x0 || around.x1 < x.x0 || x.y1 < around.y0 || around.y1 < x.y0))
        continue;
      // Outside the contour and clear of its border by the snap, its
      // vertices and its inner point: not in it, whatever the rays find (a
      // vertex they take as inside is asked again below by the same rule).
      if (n >= 3 && bands.Usable()) {
        const std::vector<P> pts = PointsOf(e);
        auto clear = [&](P q) { return !encloses(q) && !within(q, kSnap); };
        if (std::all_of(pts.begin(), pts.end(), clear) && clear(InteriorPoint(pts))) continue;
      }
      bool inside = false;
      if (n <= kWorkPolygonCapacity) {
        for (int v = 0; v < e.ptnum() && !inside && n >= 3; ++v) {
          SharedGeometry().IntersectMode = kIntersectEnds;
          inside = PointInWorkPolygon(g.poly, e.x(v), e.y(v), reach);
        }
        SharedGeometry().IntersectMode = kIntersectDefault;
      } else {
        // Past the work polygon: a vertex in the contour or on its border.
        for (int v = 0; v < e.ptnum() && !inside; ++v) {
          const P q{e.x(v), e.y(v)};
          inside = encloses(q) || within(q, kEnd);
        }
      }
      // Its ground in the contour: a vertex inside, or every vertex on its
      // sides; not an element that only touches it at a corner.
      if (n >= 3) {
        const std::vector<P> pts = PointsOf(e);
        const P p = InteriorPoint(pts);
        const bool ground = encloses(p);
        if (inside && !ground && !within(p, kSnap))
          inside = std::any_of(pts.begin(), pts.end(), [&](P v) { return encloses(v) && !within(v, kSnap); });
        inside = inside || ground;
      }
      // An element in a court the frame leaves out is traced on its own.
      if (inside && !c.courts.empty()) {
        const P p = InteriorPoint(PointsOf(e));
        inside = std::none_of(c.courts.begin(), c.courts.end(),
                              [&](const std::vector<P>& court) { return WellInside(court, p, 0.001L); });
      }
      if (inside) {
        e.set_con(kCovered);
        --uncovered;
      }
    }
    // The element the contour started from is consumed, whatever the test
    // found: no contour starts from it again.
    if (auto& e = g.excavation[static_cast<std::size_t>(c.start)]; Candidate(e) && e.con() != kCovered) {
      e.set_con(kCovered);
      --uncovered;
    }
    if (uncovered <= 0) break;
  }
  for (auto& e : g.excavation) e.set_con(0);
  // The floor given back as drawn: only the walk itself moves vertices.
  for (auto m = moved.rbegin(); m != moved.rend(); ++m) g.excavation[m->element].set_point(m->vertex, m->x, m->y);
  floor.Restore();
  if (const std::string text = NotStoredMessage(lost); !text.empty()) Dialogs().Message(text);
  return traced;
}

}  // namespace mirn::excavation
