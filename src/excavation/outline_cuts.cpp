#include "excavation/outline_cuts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include <clipper.hpp>

namespace mirn::excavation::clip {

namespace {

namespace cl = ClipperLib;

constexpr double kUnitsPerMetre = 1e4;  // 0.1 mm
// 100 km in units: the library's fast range holds 1.07e9.
constexpr double kReach = 1e5 * kUnitsPerMetre;
// Twice 0.01 m2 in square units.
constexpr double kMinArea2 = 2 * 0.01 * kUnitsPerMetre * kUnitsPerMetre;

bool Less(const cl::IntPoint& a, const cl::IntPoint& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); }

// Units counted from a whole metre near the outlines, so that one grid of
// 0.1 mm serves every cut wherever the plan lies; the metre values of the
// vertices the cut started from, so that they come back as they were (any
// other point is new).
class Units {
 public:
  // With a turn (radians), the grid's axes run that way from the plan's.
  explicit Units(const std::vector<P>& near, double turn = 0) {
    if (!near.empty() && std::isfinite(near[0].x) && std::isfinite(near[0].y))
      origin_ = {std::round(double(near[0].x)), std::round(double(near[0].y))};
    if (turn != 0 && std::isfinite(turn)) cos_ = std::cos(turn), sin_ = std::sin(turn), turned_ = true;
  }
  // False when a coordinate is not a number or lies beyond reach.
  bool To(const std::vector<P>& pts, cl::Path& path) {
    path.clear();
    for (const P& p : pts) {
      const auto [ux, uy] = Of(p);
      const double x = std::round(ux), y = std::round(uy);
      if (!(std::fabs(x) <= kReach && std::fabs(y) <= kReach)) return false;  // a NaN fails too
      path.push_back({static_cast<cl::cInt>(x), static_cast<cl::cInt>(y)});
    }
    const std::size_t n = path.size();
    for (std::size_t i = 0; i < n; ++i)
      known_.push_back({path[i], pts[i], Square(path[(i + n - 1) % n], path[i], path[(i + 1) % n])});
    sorted_ = false;
    return true;
  }
  // A point in units without taking it among the known ones.
  std::pair<double, double> Of(P p) const {
    const double dx = double(p.x) - origin_.first, dy = double(p.y) - origin_.second;
    if (!turned_) return {dx * kUnitsPerMetre, dy * kUnitsPerMetre};
    return {(cos_ * dx + sin_ * dy) * kUnitsPerMetre, (cos_ * dy - sin_ * dx) * kUnitsPerMetre};
  }
  P Back(const cl::IntPoint& q) const {
    Sort();
    const auto it = std::lower_bound(known_.begin(), known_.end(), q,
                                     [](const Known& l, const cl::IntPoint& r) { return Less(l.at, r); });
    if (it != known_.end() && it->at == q) return it->p;
    const double u = double(q.X) / kUnitsPerMetre, v = double(q.Y) / kUnitsPerMetre;
    if (!turned_) return {static_cast<float>(origin_.first + u), static_cast<float>(origin_.second + v)};
    return {static_cast<float>(origin_.first + cos_ * u - sin_ * v),
            static_cast<float>(origin_.second + sin_ * u + cos_ * v)};
  }
  std::vector<P> Back(const cl::Path& path) const {
    std::vector<P> out;
    for (const auto& q : path) out.push_back(Back(q));
    return out;
  }
  // The known vertex nearest q within r units, else q as it lies. Past
  // `close` units only a vertex the offsets move: one where its outline
  // turns little or turns back sharply, not a square corner, which they
  // give back as it was (a corner near one made where a gap was closed, or
  // where two outlines cross, stays where it is).
  P Nearest(const cl::IntPoint& q, cl::cInt r, cl::cInt close) const {
    const cl::IntPoint from{q.X - r, std::numeric_limits<cl::cInt>::min()};
    Sort();
    auto it = std::lower_bound(known_.begin(), known_.end(), from,
                               [](const Known& l, const cl::IntPoint& v) { return Less(l.at, v); });
    const Known* best = nullptr;
    double bestDistance = double(r);
    for (; it != known_.end() && it->at.X <= q.X + r; ++it) {
      const double d = std::hypot(double(it->at.X - q.X), double(it->at.Y - q.Y));
      if (d > double(close) && it->square) continue;
      if (d <= bestDistance && (!best || d < bestDistance)) {
        best = &*it;
        bestDistance = d;
      }
    }
    return best ? best->p : Back(q);
  }
  // The path's vertices taken onto the known ones within r units, a vertex
  // taken onto its neighbour's dropped.
  std::vector<P> Nearest(const cl::Path& path, cl::cInt r, cl::cInt close) const {
    std::vector<P> out;
    for (const auto& q : path) {
      const P v = Nearest(q, r, close);
      if (out.empty() || out.back().x != v.x || out.back().y != v.y) out.push_back(v);
    }
    while (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y) out.pop_back();
    return out;
  }

 private:
  struct Known {
    cl::IntPoint at;
    P p;
    bool square;  // its outline turns there by 30 to 150 degrees
  };
  static bool Square(const cl::IntPoint& prev, const cl::IntPoint& at, const cl::IntPoint& next) {
    const double ux = double(at.X - prev.X), uy = double(at.Y - prev.Y), vx = double(next.X - at.X),
                 vy = double(next.Y - at.Y);
    const double lengths = std::hypot(ux, uy) * std::hypot(vx, vy);
    return lengths > 0 && std::fabs(ux * vy - uy * vx) >= 0.5 * lengths;
  }
  std::pair<double, double> origin_{0, 0};
  double cos_ = 1, sin_ = 0;
  bool turned_ = false;
  // Sorted by where they lie when first looked up, once every path is in.
  void Sort() const {
    if (sorted_) return;
    std::stable_sort(known_.begin(), known_.end(), [](const Known& l, const Known& r) { return Less(l.at, r.at); });
    sorted_ = true;
  }
  mutable std::vector<Known> known_;
  mutable bool sorted_ = true;
};

// Twice the signed area, exact.
__int128 Area2(const cl::Path& p) {
  __int128 s = 0;
  if (p.size() < 3) return 0;
  const cl::IntPoint o = p[0];
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    s += static_cast<__int128>(p[i].X - o.X) * (p[i + 1].Y - o.Y) -
         static_cast<__int128>(p[i + 1].X - o.X) * (p[i].Y - o.Y);
  }
  return s;
}

// The length round the outlines, in units.
double Perimeter(const cl::Paths& paths) {
  double sum = 0;
  for (const cl::Path& p : paths)
    for (std::size_t i = 0; i < p.size(); ++i) {
      const cl::IntPoint& a = p[i];
      const cl::IntPoint& b = p[(i + 1) % p.size()];
      sum += std::hypot(double(b.X - a.X), double(b.Y - a.Y));
    }
  return sum;
}

// True when the outlines (counterclockwise) cover twice the area `want`
// together, as parts that do not overlap must: within what the rounding to
// units and the cleaning of near-collinear points move, a unit and a half
// off a side at most, along the outlines and those they came from (`from`,
// in units). A part counted twice, or a hole taken for a part, shows here.
bool Balanced(const cl::Paths& parts, __int128 want, double from) {
  __int128 sum = 0;
  for (const cl::Path& p : parts) sum += Area2(p);
  const double slack = 3 * (from + Perimeter(parts));
  return std::fabs(double(sum - want)) <= slack;
}

struct Area {
  cl::Path outer;
  cl::Paths holes;
};

// A contour without the points that the rounding to units leaves within a
// unit and a half of its neighbours' line (spikes along a side that two cuts
// met at); empty when nothing is left.
cl::Path Cleaned(const cl::Path& contour) {
  cl::Path p;
  cl::CleanPolygon(contour, p);
  if (p.size() < 3) p.clear();
  return p;
}

// The outline (counterclockwise) that holds the hole, -1 when none does:
// the one with the most of the hole's vertices inside it, of those the
// smallest (an outline inside the hole of another lies in both). A hole may
// touch its outline, and the rounding may leave one of its vertices a hair
// outside it.
int Holder(const cl::Path& hole, const std::vector<cl::Path>& outers, const std::vector<__int128>& areas) {
  int best = -1;
  std::size_t most = 0;
  for (std::size_t k = 0; k < outers.size(); ++k) {
    std::size_t inside = 0;
    for (const auto& q : hole) inside += cl::PointInPolygon(q, outers[k]) == 1;
    if (inside == 0 || inside < most) continue;
    if (inside == most && areas[k] >= areas[static_cast<std::size_t>(best)]) continue;
    best = static_cast<int>(k);
    most = inside;
  }
  return best;
}

// The regions of the tree, and twice their area as the library left them
// (holes negative). Each contour counts by its orientation, not by its place
// in the tree: asked for strictly simple outlines, the library now and then
// returns a hole that touches its outline at a point as an outline of its
// own, clockwise. A hole goes to the smallest outline that holds it; false
// when none does.
bool Collect(const cl::PolyTree& tree, std::vector<Area>& out, __int128& area2) {
  std::vector<cl::Path> outers;
  std::vector<__int128> outerAreas;
  std::vector<const cl::PolyNode*> outerNodes;
  std::vector<const cl::PolyNode*> holes;
  for (const cl::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
    const __int128 a = Area2(node->Contour);
    area2 += a;
    if (a > 0) {
      outers.push_back(node->Contour);
      outerAreas.push_back(a);
      outerNodes.push_back(node);
    } else if (a < 0) {
      holes.push_back(node);
    }
  }
  std::vector<Area> regions(outers.size());
  for (const cl::PolyNode* node : holes) {
    const cl::Path& h = node->Contour;
    cl::Path c = Cleaned(h);
    if (c.empty()) continue;  // a spike the rounding left
    int k = Holder(h, outers, outerAreas);
    if (k < 0) {
      // Every vertex on an outline's border: the one the library put it in.
      const auto at = std::find(outerNodes.begin(), outerNodes.end(), node->Parent);
      if (at != outerNodes.end()) k = static_cast<int>(at - outerNodes.begin());
    }
    if (k < 0 && -double(Area2(h)) <= kMinArea2) continue;  // a sliver the rounding left along a side
    if (k < 0) return false;
    regions[static_cast<std::size_t>(k)].holes.push_back(std::move(c));
  }
  for (std::size_t k = 0; k < outers.size(); ++k) {
    regions[k].outer = Cleaned(outers[k]);
    if (!regions[k].outer.empty()) out.push_back(std::move(regions[k]));
  }
  return true;
}

bool Run(cl::ClipType type, const cl::Paths& subject, const cl::Paths& clip, std::vector<Area>& out,
         __int128* area2 = nullptr) {
  try {
    cl::Clipper c;
    c.StrictlySimple(true);
    c.AddPaths(subject, cl::ptSubject, true);
    c.AddPaths(clip, cl::ptClip, true);
    cl::PolyTree tree;
    if (!c.Execute(type, tree, cl::pftNonZero, cl::pftNonZero)) return false;
    __int128 sum = 0;
    if (!Collect(tree, out, sum)) return false;
    if (area2) *area2 = sum;
    return true;
  } catch (const cl::clipperException&) {
    return false;
  }
}

cl::Path Box(cl::cInt x0, cl::cInt y0, cl::cInt x1, cl::cInt y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

struct Bounds {
  cl::cInt x0 = std::numeric_limits<cl::cInt>::max(), y0 = x0, x1 = std::numeric_limits<cl::cInt>::min(), y1 = x1;
};
Bounds BoundsOf(const cl::Path& p) {
  Bounds b;
  for (const auto& q : p) {
    b.x0 = std::min(b.x0, q.X);
    b.y0 = std::min(b.y0, q.Y);
    b.x1 = std::max(b.x1, q.X);
    b.y1 = std::max(b.y1, q.Y);
  }
  return b;
}

// The parts of a region (outlines with holes) on each side of the line
// x = c (alongX) or y = c, low side first.
bool SplitRegion(const cl::Paths& region, cl::cInt c, bool alongX, std::vector<Area>& parts) {
  Bounds b = BoundsOf(region[0]);
  b = {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1};
  const cl::Path low = alongX ? Box(b.x0, b.y0, c, b.y1) : Box(b.x0, b.y0, b.x1, c);
  const cl::Path high = alongX ? Box(c, b.y0, b.x1, b.y1) : Box(b.x0, c, b.x1, b.y1);
  return Run(cl::ctIntersection, region, {low}, parts) && Run(cl::ctIntersection, region, {high}, parts);
}

// Lines of constant x (alongX) or y between the vertices of p, nearest the
// median of their coordinates first: each passes no vertex.
// With a clearance, only lines at least that far (units) from every vertex.
std::vector<cl::cInt> SplitLines(const cl::Path& p, bool alongX, cl::cInt clearance = 0) {
  std::vector<cl::cInt> cs;
  for (const auto& q : p) cs.push_back(alongX ? q.X : q.Y);
  std::sort(cs.begin(), cs.end());
  const cl::cInt median = cs[cs.size() / 2];
  cs.erase(std::unique(cs.begin(), cs.end()), cs.end());
  std::vector<cl::cInt> lines;
  for (std::size_t i = 1; i < cs.size(); ++i)
    if (cs[i] - cs[i - 1] >= std::max<cl::cInt>(2, 2 * clearance)) lines.push_back(cs[i - 1] + (cs[i] - cs[i - 1]) / 2);
  std::stable_sort(lines.begin(), lines.end(), [&](cl::cInt l, cl::cInt r) {
    return std::llabs(l - median) < std::llabs(r - median);
  });
  constexpr std::size_t kTries = 6;
  if (lines.size() > kTries) lines.resize(kTries);
  return lines;
}

// The outlines of the regions, each region with a hole split through the
// hole by a line of constant x (of constant y where the hole is narrower
// that way) until none is left. A hole under 0.2 mm either way is left out.
bool WithoutHoles(const std::vector<Area>& regions, cl::Paths& out) {
  std::vector<Area> todo(regions.rbegin(), regions.rend());
  int splits = 0;
  while (!todo.empty()) {
    Area r = std::move(todo.back());
    todo.pop_back();
    if (Area2(r.outer) < 0) std::reverse(r.outer.begin(), r.outer.end());
    std::erase_if(r.holes, [](const cl::Path& h) {
      const Bounds b = BoundsOf(h);
      return b.x1 - b.x0 < 2 && b.y1 - b.y0 < 2;
    });
    if (r.holes.empty()) {
      out.push_back(std::move(r.outer));
      continue;
    }
    if (++splits > kMaxPasses) return false;
    // The line through the middle of the hole; where it would cut off a
    // part of 0.01 m2 or less, which the rules drop, a line between two of
    // the hole's vertices, either way, that cuts off none.
    const Bounds h = BoundsOf(r.holes[0]);
    const bool wide = h.x1 - h.x0 >= 2;
    std::vector<std::pair<bool, cl::cInt>> lines{{wide, wide ? h.x0 + (h.x1 - h.x0) / 2 : h.y0 + (h.y1 - h.y0) / 2}};
    cl::Paths region{r.outer};
    region.insert(region.end(), r.holes.begin(), r.holes.end());
    std::vector<Area> parts;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      std::vector<Area> tried;
      if (!SplitRegion(region, lines[k].second, lines[k].first, tried)) return false;
      const bool sliver = std::any_of(tried.begin(), tried.end(), [](const Area& p) {
        __int128 a = Area2(p.outer) < 0 ? -Area2(p.outer) : Area2(p.outer);
        for (const auto& q : p.holes) a -= Area2(q) < 0 ? -Area2(q) : Area2(q);
        return double(a) <= kMinArea2;
      });
      if (k == 0) parts = tried;
      if (!sliver) {
        parts = std::move(tried);
        break;
      }
      if (k == 0)
        for (const bool alongX : {wide, !wide})
          if (alongX ? h.x1 - h.x0 >= 2 : h.y1 - h.y0 >= 2)
            for (const cl::cInt c : SplitLines(r.holes[0], alongX)) lines.emplace_back(alongX, c);
    }
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) todo.push_back(std::move(*it));
  }
  return true;
}

// Where q lies along b (edge index plus the fraction along it), the first
// side of b within a unit; infinity when none is.
double AlongOutline(const cl::Path& b, const cl::IntPoint& q) {
  const std::size_t n = b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const cl::IntPoint& s = b[i];
    const cl::IntPoint& e = b[(i + 1) % n];
    const double dx = double(e.X - s.X), dy = double(e.Y - s.Y), px = double(q.X - s.X), py = double(q.Y - s.Y);
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
    const double ox = px - t * dx, oy = py - t * dy;
    if (ox * ox + oy * oy <= 1.0) return double(i) + t;
  }
  return std::numeric_limits<double>::infinity();
}

// The outlines in the order of where they begin along b, each turned to
// begin there, in metres.
Pieces InOrderAlong(cl::Paths paths, const cl::Path& b, const Units& units) {
  std::vector<std::pair<double, std::size_t>> order;
  for (std::size_t k = 0; k < paths.size(); ++k) {
    cl::Path& p = paths[k];
    double best = std::numeric_limits<double>::infinity();
    std::size_t first = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const double at = AlongOutline(b, p[i]);
      if (at < best) {
        best = at;
        first = i;
      }
    }
    std::rotate(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(first), p.end());
    order.emplace_back(best, k);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  Pieces out;
  for (const auto& [at, k] : order) out.push_back(units.Back(paths[k]));
  return out;
}

int Turn(const cl::IntPoint& a, const cl::IntPoint& b, const cl::IntPoint& c) {
  const __int128 t = static_cast<__int128>(b.X - a.X) * (c.Y - a.Y) - static_cast<__int128>(b.Y - a.Y) * (c.X - a.X);
  return (t > 0) - (t < 0);
}

// p on the segment a-b, given the three in line.
bool Within(const cl::IntPoint& a, const cl::IntPoint& b, const cl::IntPoint& p) {
  return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
         p.Y <= std::max(a.Y, b.Y);
}

// The closed segments p1-p2 and q1-q2 share a point.
bool Meet(const cl::IntPoint& p1, const cl::IntPoint& p2, const cl::IntPoint& q1, const cl::IntPoint& q2) {
  const int d1 = Turn(q1, q2, p1), d2 = Turn(q1, q2, p2), d3 = Turn(p1, p2, q1), d4 = Turn(p1, p2, q2);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && Within(q1, q2, p1)) || (d2 == 0 && Within(q1, q2, p2)) || (d3 == 0 && Within(p1, p2, q1)) ||
         (d4 == 0 && Within(p1, p2, q2));
}

// A simple outline of a few vertices: no side meets another but at the
// vertex they share, and none turns back along the one before it. An
// outline that repeats a vertex, or is long, is not taken as simple.
bool Simple(const cl::Path& p) {
  constexpr std::size_t kMaxTested = 64;
  const std::size_t n = p.size();
  if (n < 3 || n > kMaxTested) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const cl::IntPoint& a = p[i];
    const cl::IntPoint& b = p[(i + 1) % n];
    const cl::IntPoint& c = p[(i + 2) % n];
    if (a == b) return false;
    const __int128 dot = static_cast<__int128>(b.X - a.X) * (c.X - b.X) + static_cast<__int128>(b.Y - a.Y) * (c.Y - b.Y);
    if (Turn(a, b, c) == 0 && dot <= 0) return false;
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the sides meeting at p[0]
      if (Meet(a, b, p[j], p[(j + 1) % n])) return false;
    }
  }
  return true;
}

}  // namespace

Cut CutOutline(const std::vector<P>& b, const std::vector<P>& a, bool withInside) {
  Cut cut;
  Units units(b);
  cl::Path pb, pa;
  if (!units.To(b, pb) || !units.To(a, pa)) {
    cut.made = false;
    return cut;
  }
  if (Area2(pb) < 0) std::reverse(pb.begin() + 1, pb.end());
  // Boxes that meet at most along a side, b simple: nothing of b is taken
  // and its outline stays whole, as clipping would find (most pairs a
  // floor's overlap pass meets are such neighbours).
  const Bounds boxA = BoundsOf(pa), boxB = BoundsOf(pb);
  if ((boxA.x1 <= boxB.x0 || boxB.x1 <= boxA.x0 || boxA.y1 <= boxB.y0 || boxB.y1 <= boxA.y0) && Simple(pb))
    return cut;
  std::vector<Area> common, rest;
  __int128 restArea2 = 0, commonArea2 = 0;
  if ((withInside && !Run(cl::ctIntersection, {pb}, {pa}, common, &commonArea2)) ||
      !Run(cl::ctDifference, {pb}, {pa}, rest, &restArea2)) {
    cut.made = false;
    return cut;
  }
  // Nothing of b taken: apart, or touching along a side or at a point.
  if (withInside ? common.empty() : restArea2 == Area2(pb)) return cut;
  cut.met = true;
  cut.whole = rest.empty();
  cl::Paths outside, inside;
  // Parts that overlap would count their common area twice: no cut.
  const double from = Perimeter({pb, pa});
  if (!WithoutHoles(rest, outside) || !Balanced(outside, restArea2, from) ||
      (withInside && (!WithoutHoles(common, inside) || !Balanced(inside, commonArea2, from)))) {
    cut.made = false;
    return cut;
  }
  cut.outside = InOrderAlong(std::move(outside), pb, units);
  if (withInside) cut.inside = InOrderAlong(std::move(inside), pb, units);
  return cut;
}

namespace {

// Parts of the path split by a line of constant x or y near the median of
// its vertices (the longer way first), each smaller than the path and more
// than 0.01 m2; false when no line gives such parts.
bool SplitOnce(const cl::Path& path, cl::Paths& parts, cl::cInt clearance = 0) {
  const __int128 whole = Area2(path) < 0 ? -Area2(path) : Area2(path);
  const Bounds e = BoundsOf(path);
  const bool wide = e.x1 - e.x0 >= e.y1 - e.y0;
  for (const bool alongX : {wide, !wide}) {
    for (const cl::cInt line : SplitLines(path, alongX, clearance)) {
      std::vector<Area> regions;
      cl::Paths split;
      if (!SplitRegion({path}, line, alongX, regions) || !WithoutHoles(regions, split)) continue;
      const bool fine = split.size() >= 2 && Balanced(split, whole, Perimeter({path})) &&
                        std::all_of(split.begin(), split.end(), [&](const cl::Path& q) {
                          return q.size() < path.size() && double(Area2(q)) > kMinArea2;
                        });
      if (fine) {
        parts = std::move(split);
        return true;
      }
    }
  }
  return false;
}

// Splits every path of more than maxPoints vertices again and again until
// each fits, as SplitToFit does, in units; the lines kept the clearance
// from every vertex where one can be (else as SplitToFit takes them).
bool FitPaths(cl::Paths& paths, std::size_t maxPoints, cl::cInt clearance) {
  cl::Paths fitted;
  cl::Paths todo(paths.rbegin(), paths.rend());  // taken from the back
  while (!todo.empty()) {
    cl::Path path = std::move(todo.back());
    todo.pop_back();
    cl::Paths parts;
    if (path.size() <= maxPoints || (!SplitOnce(path, parts, clearance) && !SplitOnce(path, parts))) {
      // Kept whole where an element holds it: splitting only keeps pieces small.
      if (path.size() > static_cast<std::size_t>(exca_layout::kMaxPoints)) return false;
      fitted.push_back(std::move(path));
      continue;
    }
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) todo.push_back(std::move(*it));
    if (fitted.size() + todo.size() > static_cast<std::size_t>(kMaxPasses)) return false;
  }
  paths = std::move(fitted);
  return true;
}

// Lines of constant y that cross every hole of the regions, as few as
// greedy stabbing finds: each in the span the holes it crosses share, as
// far from every vertex as it can be. Holes too flat for a line between
// their vertices are left to WithoutHoles.
std::vector<cl::cInt> CourtLines(const std::vector<Area>& regions) {
  std::vector<std::pair<cl::cInt, cl::cInt>> spans;  // (top, bottom)
  std::vector<cl::cInt> ys;
  for (const Area& r : regions) {
    for (const auto& q : r.outer) ys.push_back(q.Y);
    for (const cl::Path& h : r.holes) {
      const Bounds b = BoundsOf(h);
      if (b.y1 - b.y0 >= 2) spans.push_back({b.y1, b.y0});
      for (const auto& q : h) ys.push_back(q.Y);
    }
  }
  std::sort(ys.begin(), ys.end());
  std::sort(spans.begin(), spans.end());
  std::vector<cl::cInt> lines;
  std::vector<bool> crossed(spans.size(), false);
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (crossed[i]) continue;
    const cl::cInt top = spans[i].first;
    cl::cInt bottom = spans[i].second;
    for (std::size_t k = i; k < spans.size(); ++k)
      if (!crossed[k] && spans[k].second < top) bottom = std::max(bottom, spans[k].second);
    // The middle of the widest gap between vertices within the span.
    cl::cInt line = bottom + (top - bottom) / 2, widest = -1;
    auto from = std::upper_bound(ys.begin(), ys.end(), bottom);
    cl::cInt below = bottom;
    for (auto it = from;; ++it) {
      const cl::cInt above = it == ys.end() || *it >= top ? top : *it;
      if (above - below > widest) widest = above - below, line = below + (above - below) / 2;
      if (above == top) break;
      below = above;
    }
    lines.push_back(line);
    for (std::size_t k = i; k < spans.size(); ++k)
      if (!crossed[k] && spans[k].second < line && line < spans[k].first) crossed[k] = true;
    crossed[i] = true;
  }
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

// The regions cut by the lines of constant y, low side first: halved at
// the middle line, each half by its own lines.
bool CutByLines(const std::vector<Area>& regions, const std::vector<cl::cInt>& lines, std::size_t lo,
                std::size_t hi, std::vector<Area>& out) {
  if (lo >= hi) {
    out.insert(out.end(), regions.begin(), regions.end());
    return true;
  }
  const std::size_t mid = lo + (hi - lo) / 2;
  cl::Paths all;
  for (const Area& r : regions) {
    all.push_back(r.outer);
    all.insert(all.end(), r.holes.begin(), r.holes.end());
  }
  if (all.empty()) return true;
  Bounds b;
  for (const cl::Path& p : all) {
    const Bounds q = BoundsOf(p);
    b = {std::min(b.x0, q.x0), std::min(b.y0, q.y0), std::max(b.x1, q.x1), std::max(b.y1, q.y1)};
  }
  b = {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1};
  const cl::cInt c = std::clamp(lines[mid], b.y0, b.y1);
  std::vector<Area> low, high;
  if (!Run(cl::ctIntersection, all, {Box(b.x0, b.y0, b.x1, c)}, low) ||
      !Run(cl::ctIntersection, all, {Box(b.x0, c, b.x1, b.y1)}, high))
    return false;
  return CutByLines(low, lines, lo, mid, out) && CutByLines(high, lines, mid + 1, hi, out);
}

}  // namespace

bool SplitToFit(Pieces& pieces, std::size_t maxPoints) {
  Pieces fitted;
  Pieces todo(pieces.rbegin(), pieces.rend());  // taken from the back
  while (!todo.empty()) {
    std::vector<P> piece = std::move(todo.back());
    todo.pop_back();
    Units units(piece);
    cl::Path path;
    cl::Paths parts;
    if (piece.size() <= maxPoints || !units.To(piece, path) || !SplitOnce(path, parts)) {
      // Kept whole where an element holds it: splitting only keeps pieces small.
      if (piece.size() > static_cast<std::size_t>(exca_layout::kMaxPoints)) return false;
      fitted.push_back(std::move(piece));
      continue;
    }
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) todo.push_back(units.Back(*it));
    if (fitted.size() + todo.size() > static_cast<std::size_t>(kMaxPasses)) return false;
  }
  pieces = std::move(fitted);
  return true;
}

bool FramePieces(const std::vector<P>& outer, const Pieces& courts, std::size_t maxPoints, Pieces& out) {
  out.clear();
  // The grid along the sides' own way (a turned building cut along its own
  // lines): the mean of their directions taken four-fold, by length.
  double c4 = 0, s4 = 0;
  auto directions = [&](const std::vector<P>& pts) {
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const P a = pts[i], b = pts[(i + 1) % pts.size()];
      const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len = std::hypot(dx, dy);
      if (!(len > 0) || !std::isfinite(len)) continue;
      const double t = 4 * std::atan2(dy, dx);
      c4 += len * std::cos(t);
      s4 += len * std::sin(t);
    }
  };
  directions(outer);
  for (const auto& c : courts) directions(c);
  double turn = std::atan2(s4, c4) / 4;
  if (!std::isfinite(turn) || std::fabs(turn) < 1e-9) turn = 0;
  Units units(outer, turn);
  cl::Path po;
  cl::Paths holes;
  if (outer.size() < 3 || !units.To(outer, po)) return false;
  if (Area2(po) < 0) std::reverse(po.begin(), po.end());
  for (const auto& c : courts) {
    cl::Path h;
    if (c.size() < 3) continue;
    if (!units.To(c, h)) return false;
    holes.push_back(std::move(h));
  }
  std::vector<Area> regions;
  __int128 area2 = 0;
  if (!Run(cl::ctDifference, {po}, holes, regions, &area2)) return false;
  std::vector<Area> cut;
  const std::vector<cl::cInt> lines = CourtLines(regions);
  if (!CutByLines(regions, lines, 0, lines.size(), cut)) return false;
  // Cuts a centimetre clear of every vertex: a cut beside one would leave
  // it within the snap of the side the cut makes.
  constexpr cl::cInt kClearance = static_cast<cl::cInt>(0.01 * kUnitsPerMetre);
  cl::Paths paths;
  if (!WithoutHoles(cut, paths) || !FitPaths(paths, maxPoints, kClearance)) return false;
  cl::Paths from{po};
  from.insert(from.end(), holes.begin(), holes.end());
  if (!Balanced(paths, area2, Perimeter(from))) return false;
  for (const cl::Path& q : paths) {
    if (q.size() > maxPoints) return false;
    out.push_back(units.Back(q));
  }
  return true;
}

bool WoundArea(const std::vector<P>& path, Pieces& out) {
  out.clear();
  Units units(path);
  cl::Path p;
  if (path.size() < 3 || !units.To(path, p)) return false;
  std::vector<Area> regions;
  try {
    cl::Clipper c;
    c.StrictlySimple(true);
    c.AddPath(p, cl::ptSubject, true);
    cl::PolyTree tree;
    if (!c.Execute(cl::ctUnion, tree, cl::pftPositive, cl::pftPositive)) return false;
    __int128 area2 = 0;
    Collect(tree, regions, area2);
  } catch (const cl::clipperException&) {
    return false;
  }
  cl::Paths outlines;
  if (!WithoutHoles(regions, outlines)) return false;
  for (const cl::Path& q : outlines) out.push_back(units.Back(q));
  return true;
}

namespace {

// The distance from (x, y) to the contour's border, in units.
double BorderDistance(const cl::Path& c, double x, double y) {
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < c.size(); ++i) {
    const cl::IntPoint& s = c[i];
    const cl::IntPoint& e = c[(i + 1) % c.size()];
    const double dx = double(e.X - s.X), dy = double(e.Y - s.Y), px = x - double(s.X), py = y - double(s.Y);
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(px - t * dx, py - t * dy));
  }
  return best;
}

// The outlines in units, each counterclockwise, and p in units; false when
// a coordinate is not a number or lies beyond reach.
bool InUnits(const Pieces& outlines, P p, Units& units, cl::Paths& paths, std::pair<double, double>& at) {
  for (const auto& o : outlines) {
    cl::Path path;
    if (o.size() < 3) continue;
    if (!units.To(o, path)) return false;
    if (Area2(path) < 0) std::reverse(path.begin(), path.end());
    paths.push_back(std::move(path));
  }
  at = units.Of(p);
  return std::fabs(at.first) <= kReach && std::fabs(at.second) <= kReach;  // a NaN fails too
}

// Of the tree's outer contours, the one passing nearest `at` within reach
// (units), the largest of those equally near; null when none does.
const cl::PolyNode* NearestRegion(const cl::PolyTree& tree, std::pair<double, double> at, double reach) {
  const cl::PolyNode* best = nullptr;
  double bestDistance = reach;
  for (const cl::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
    if (node->IsHole() || Area2(node->Contour) <= 0) continue;
    const double d = BorderDistance(node->Contour, at.first, at.second);
    if (d <= bestDistance && (!best || d < bestDistance || Area2(node->Contour) > Area2(best->Contour))) {
      best = node;
      bestDistance = d;
    }
  }
  return best;
}

// The union of the paths (non-zero), strictly simple when asked (which on
// thousands of outlines whose sides lie a float's step apart costs the
// library seconds); false when the library fails.
template <class Out>
bool Unite(const cl::Paths& paths, Out& out, bool strictly = true) {
  try {
    cl::Clipper c;
    c.StrictlySimple(strictly);
    c.AddPaths(paths, cl::ptSubject, true);
    return c.Execute(cl::ctUnion, out, cl::pftNonZero, cl::pftNonZero);
  } catch (const cl::clipperException&) {
    return false;
  }
}

// Paths ordered along a Z curve through their boxes' centres, so that those
// taken together lie together.
cl::Paths ByPlace(const cl::Paths& paths) {
  cl::cInt x0 = std::numeric_limits<cl::cInt>::max(), y0 = x0;
  std::vector<std::pair<double, double>> centres;
  for (const cl::Path& p : paths) {
    const Bounds b = BoundsOf(p);
    x0 = std::min(x0, b.x0);
    y0 = std::min(y0, b.y0);
    centres.push_back({(double(b.x0) + double(b.x1)) / 2, (double(b.y0) + double(b.y1)) / 2});
  }
  auto spread = [](std::uint64_t v) {  // the low 32 bits to the even ones
    v &= 0xffffffffull;
    v = (v | (v << 16)) & 0x0000ffff0000ffffull;
    v = (v | (v << 8)) & 0x00ff00ff00ff00ffull;
    v = (v | (v << 4)) & 0x0f0f0f0f0f0f0f0full;
    v = (v | (v << 2)) & 0x3333333333333333ull;
    return (v | (v << 1)) & 0x5555555555555555ull;
  };
  std::vector<std::pair<std::uint64_t, std::size_t>> keys;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // Cells of 2.56 cm: a plan within reach spans fewer than 2^32 of them.
    const auto cx = static_cast<std::uint64_t>(std::max(0.0, centres[i].first - double(x0)) / 256);
    const auto cy = static_cast<std::uint64_t>(std::max(0.0, centres[i].second - double(y0)) / 256);
    keys.push_back({spread(cx) | (spread(cy) << 1), i});
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  cl::Paths out;
  for (const auto& k : keys) out.push_back(paths[k.second]);
  return out;
}

// The union of many paths (non-zero, not strictly simple): in halves of
// paths that lie together, each united on its own, then the two. The
// library joins the sides its outlines share at a cost that grows with the
// square of the outlines it holds at once, and thousands of pieces whose
// sides lie a float's step apart leave it many.
bool UniteInParts(const cl::Paths& paths, cl::Paths& out) {
  constexpr std::size_t kPart = 128;
  if (paths.size() <= kPart) return Unite(paths, out, false);
  const cl::Paths placed = ByPlace(paths);
  auto unite = [&](auto& self, std::size_t lo, std::size_t hi, cl::Paths& got) -> bool {
    if (hi - lo <= kPart) return Unite(cl::Paths(placed.begin() + static_cast<std::ptrdiff_t>(lo),
                                                  placed.begin() + static_cast<std::ptrdiff_t>(hi)),
                                       got, false);
    const std::size_t mid = lo + (hi - lo) / 2;
    cl::Paths low, high;
    if (!self(self, lo, mid, low) || !self(self, mid, hi, high)) return false;
    low.insert(low.end(), high.begin(), high.end());
    return Unite(low, got, false);
  };
  return unite(unite, 0, placed.size(), out);
}

// The holes of a region of the library's tree, counterclockwise, each as
// `back` gives it in metres.
template <class Back>
Pieces HolesOf(const cl::PolyNode& node, Back back) {
  Pieces holes;
  for (const cl::PolyNode* child : node.Childs) {
    if (!child->IsHole()) continue;
    cl::Path h = Cleaned(child->Contour);
    if (h.empty()) continue;
    if (Area2(h) < 0) std::reverse(h.begin(), h.end());
    holes.push_back(back(h));
  }
  return holes;
}

}  // namespace

bool RegionAt(const Pieces& outlines, P p, float reach, std::vector<P>& outer, Pieces& holes) {
  outer.clear();
  holes.clear();
  if (outlines.empty()) return false;
  Units units(outlines[0]);
  cl::Paths paths;
  std::pair<double, double> at;
  cl::PolyTree tree;
  if (!InUnits(outlines, p, units, paths, at) || !Unite(paths, tree)) return false;
  const cl::PolyNode* best = NearestRegion(tree, at, double(reach) * kUnitsPerMetre);
  if (!best) return false;
  outer = units.Back(Cleaned(best->Contour));
  holes = HolesOf(*best, [&](const cl::Path& h) { return units.Back(h); });
  return !outer.empty();
}

bool UnionRegions(const Pieces& outlines, std::vector<Region>& out, float gap) {
  out.clear();
  if (outlines.empty()) return true;
  Units units(outlines[0]);
  cl::Paths paths;
  std::pair<double, double> at;
  cl::PolyTree tree;
  if (!InUnits(outlines, outlines[0].empty() ? P{} : outlines[0][0], units, paths, at)) return false;
  const double half = std::round(double(gap) * kUnitsPerMetre / 2);
  if (half > 0) {
    // Grown by half the gap, united, taken back as much: seams narrower
    // than the gap closed, square corners as they were.
    constexpr double kMiterLimit = 4;
    cl::Paths united, grown;
    try {
      if (!UniteInParts(paths, united)) return false;
      cl::ClipperOffset o(kMiterLimit);
      o.AddPaths(united, cl::jtMiter, cl::etClosedPolygon);
      o.Execute(grown, half);
      cl::ClipperOffset back(kMiterLimit);
      back.AddPaths(grown, cl::jtMiter, cl::etClosedPolygon);
      back.Execute(tree, -half);
    } catch (const cl::clipperException&) {
      return false;
    }
  } else if (!Unite(paths, tree)) {
    return false;
  }
  const cl::cInt snap = static_cast<cl::cInt>(3 * half + 2);
  auto back = [&](const cl::Path& path) { return half > 0 ? units.Nearest(path, snap, 5) : units.Back(path); };
  for (const cl::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
    if (node->IsHole()) continue;
    Region r;
    r.outer = back(Cleaned(node->Contour));
    if (r.outer.size() < 3) continue;
    r.holes = HolesOf(*node, back);
    out.push_back(std::move(r));
  }
  return true;
}

double CommonArea(const std::vector<P>& a, const std::vector<P>& b) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  if (a.size() < 3 || b.size() < 3) return 0;
  Units units(a);
  cl::Path pa, pb;
  if (!units.To(a, pa) || !units.To(b, pb)) return kNone;
  if (Area2(pa) < 0) std::reverse(pa.begin(), pa.end());
  if (Area2(pb) < 0) std::reverse(pb.begin(), pb.end());
  const Bounds ba = BoundsOf(pa), bb = BoundsOf(pb);
  if (ba.x1 <= bb.x0 || bb.x1 <= ba.x0 || ba.y1 <= bb.y0 || bb.y1 <= ba.y0) return 0;
  cl::Paths common;
  try {
    cl::Clipper c;
    c.AddPath(pa, cl::ptSubject, true);
    c.AddPath(pb, cl::ptClip, true);
    if (!c.Execute(cl::ctIntersection, common, cl::pftNonZero, cl::pftNonZero)) return kNone;
  } catch (const cl::clipperException&) {
    return kNone;
  }
  __int128 area2 = 0;
  for (const cl::Path& p : common) area2 += Area2(p);
  return double(area2) / 2 / (kUnitsPerMetre * kUnitsPerMetre);
}

bool ClosedRegionAt(const Pieces& outlines, P p, float reach, float gap, std::vector<P>& outer, Pieces& holes) {
  outer.clear();
  holes.clear();
  if (outlines.empty()) return false;
  Units units(outlines[0]);
  cl::Paths paths;
  std::pair<double, double> at;
  if (!InUnits(outlines, p, units, paths, at) || !(gap >= 0 && gap < 1)) return false;
  const double half = std::round(double(gap) * kUnitsPerMetre / 2);
  // Square corners come back as they were; sharper ones are cut off.
  constexpr double kMiterLimit = 4;
  // The offsets leave a vertex up to a centimetre off its own on a side
  // that turns little.
  const cl::cInt snap = static_cast<cl::cInt>(3 * half + 2);
  // Within half a millimetre a vertex is its own, whatever its corner.
  constexpr cl::cInt kClose = 5;
  // The offset below takes the union again, strictly simple or not.
  cl::Paths united;
  if (!UniteInParts(paths, united)) return false;
  cl::PolyTree grown;
  try {
    cl::ClipperOffset o(kMiterLimit);
    o.AddPaths(united, cl::jtMiter, cl::etClosedPolygon);
    o.Execute(grown, half);
  } catch (const cl::clipperException&) {
    return false;
  }
  const cl::PolyNode* best = NearestRegion(grown, at, double(reach) * kUnitsPerMetre + half);
  if (!best) return false;
  // The outline taken back by half the gap, each hole grown by as much.
  auto offset = [&](const cl::Path& path, double delta) {
    cl::Paths out;
    try {
      cl::ClipperOffset o(kMiterLimit);
      o.AddPath(path, cl::jtMiter, cl::etClosedPolygon);
      o.Execute(out, delta);
    } catch (const cl::clipperException&) {
      out.clear();
    }
    return out;
  };
  // A joint no wider than the gap parts again: of the pieces, the one
  // passing nearest p, the largest of those equally near.
  const cl::Paths pieces = offset(best->Contour, -half);
  const cl::Path* nearest = nullptr;
  double nearestDistance = 0;
  for (const cl::Path& q : pieces) {
    if (Area2(q) <= 0) continue;
    const double d = BorderDistance(q, at.first, at.second);
    if (!nearest || d < nearestDistance || (d == nearestDistance && Area2(q) > Area2(*nearest))) {
      nearest = &q;
      nearestDistance = d;
    }
  }
  if (!nearest) return false;
  outer = units.Nearest(Cleaned(*nearest), snap, kClose);
  for (const cl::PolyNode* child : best->Childs) {
    if (!child->IsHole()) continue;
    cl::Path h = child->Contour;
    if (Area2(h) < 0) std::reverse(h.begin(), h.end());
    for (const cl::Path& q : offset(h, half)) {
      const cl::Path c = Cleaned(q);
      if (c.empty() || Area2(c) <= 0) continue;
      std::vector<P> court = units.Nearest(c, snap, kClose);
      if (court.size() >= 3) holes.push_back(std::move(court));
    }
  }
  return outer.size() >= 3;
}

}  // namespace mirn::excavation::clip

namespace mirn::excavation::clip {

bool WindsOnce(const std::vector<P>& path) {
  Units units(path);
  cl::Path p;
  if (path.size() < 3 || !units.To(path, p)) return false;
  __int128 drawn = Area2(p);
  if (drawn == 0) return false;
  if (drawn < 0) {
    std::reverse(p.begin(), p.end());
    drawn = -drawn;
  }
  // Wound round once everywhere: nothing wound the other way, and the area
  // wound round at all is the signed area (where a point is wound twice it
  // counts twice there). A path that crosses itself nowhere gets no new
  // point from the library, so the areas compare exactly.
  try {
    for (const cl::PolyFillType fill : {cl::pftNegative, cl::pftPositive}) {
      cl::Clipper c;
      c.AddPath(p, cl::ptSubject, true);
      cl::Paths wound;
      if (!c.Execute(cl::ctUnion, wound, fill, fill)) return false;
      __int128 sum = 0;
      for (const cl::Path& q : wound) sum += Area2(q);
      if (sum != (fill == cl::pftPositive ? drawn : 0)) return false;
    }
  } catch (const cl::clipperException&) {
    return false;
  }
  return true;
}

}  // namespace mirn::excavation::clip
