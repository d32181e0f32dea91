#pragma once
// Random basements handed up to the floor above, against the polygon
// library: rings of mixed frames round one court or two, rings nested in a
// court, combs, spirals of overlapping footings, fields of footings round
// many small courts, long bars and scattered groups, their frames jogged
// by 0.5 to 5 mm; turned at any angle (whole degrees, a fraction of a
// degree off an axis, every 15 degrees) and placed up to 5 km out. What
// must hold of the frames handed up, and of the same basement at the
// origin unturned.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "excavation/contour_tracing.h"
#include "frame_pieces.h"
#include "outline_shapes.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"

namespace mirn::excavation::random_pieces {

using outline_shape::Basement;
using outline_shape::Frame;
using handed_up::Local;
using handed_up::Placement;
using frame_pieces::Trace;
using frame_pieces::Traced;
namespace bg = oracle::bg;

// The tracer's snap and the points a frame holds.
inline constexpr double kSnap = 0.01;
inline constexpr int kFramePoints = 222;

// ---------------------------------------------------------------------------
// Basements

struct RandomBasement {
  Basement b;
  Placement at;
  std::string what;
};

class Maker {
 public:
  explicit Maker(std::mt19937& rng) : rng_(rng) {}
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  double Real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }

  RandomBasement Make() {
    RandomBasement r;
    // Jogs: a share of the frames moved off the lattice by 0.5 to 5 mm
    // each way, all one way along each axis, so that two frames stand at
    // most 5 mm apart from lining up.
    jogShare_ = std::vector<double>{0, 0.3, 0.7}[static_cast<std::size_t>(Pick(3))];
    jogX_ = Pick(2) ? 1 : -1, jogY_ = Pick(2) ? 1 : -1;
    mixed_ = std::vector<double>{0, 0.1, 0.25}[static_cast<std::size_t>(Pick(3))];
    const int kind = Pick(16);
    std::string what;
    if (kind < 3) {
      const int w = 8 + Pick(33), h = 3 + Pick(10);
      Cells(r.b, RingCells(w, h, false));
      what = "ring " + std::to_string(w) + " x " + std::to_string(h);
    } else if (kind < 5) {
      const int w = 8 + Pick(33), h = 3 + Pick(10);
      Cells(r.b, RingCells(w, h, true));
      what = "two courts " + std::to_string(w) + " x " + std::to_string(h);
    } else if (kind < 7) {
      const int w = 9 + Pick(20), h = 9 + Pick(8);
      std::set<std::pair<int, int>> cells = RingCells(w, h, false);
      for (const auto& c : RingCells(w - 4, h - 4, false)) cells.insert({c.first + 2, c.second + 2});
      Cells(r.b, cells);
      what = "nested rings " + std::to_string(w) + " x " + std::to_string(h);
    } else if (kind < 9) {
      const int w = 20 + Pick(21), h = 3 + Pick(10), every = 2 + Pick(2);
      std::set<std::pair<int, int>> cells;
      for (int i = 0; i < w; ++i) cells.insert({i, h});
      for (int i = 0; i < w; i += every)
        for (int j = 0; j < h; ++j) cells.insert({i, j});
      Cells(r.b, cells);
      what = "comb " + std::to_string(w) + " x " + std::to_string(h) + " every " + std::to_string(every);
    } else if (kind < 11) {
      what = Spiral(r.b);
    } else if (kind < 13) {
      what = FootingField(r.b);
    } else if (kind < 14) {
      const int w = 20 + Pick(41);
      std::set<std::pair<int, int>> cells;
      for (int i = 0; i < w; ++i) cells.insert({i, 0}), cells.insert({i, 1});
      if (Pick(2))
        for (int j = 2; j < 2 + w / 2; ++j) cells.insert({0, j});
      Cells(r.b, cells);
      what = "bar " + std::to_string(w) + (cells.size() > 2u * w ? " with an arm" : "");
    } else {
      what = Scattered(r.b);
    }
    double deg = Real(0, 360);
    switch (Pick(5)) {
      case 0: deg = 90.0 * Pick(4) + (Pick(2) ? 1 : -1) * Real(0.02, 1.0); break;
      case 1: deg = 15.0 * Pick(24); break;
      case 2: deg = Pick(360); break;
      default: break;
    }
    if (deg < 0) deg += 360;
    const double bearing = Real(0, 2 * rig::kPi), reach = Pick(5) ? Real(500, 5000) : Real(0, 500);
    r.at = {deg, 0, 0, reach * std::cos(bearing), reach * std::sin(bearing)};
    char mix[64];
    std::snprintf(mix, sizeof mix, ", mixed %.2f, jogged %.1f", mixed_, jogShare_);
    r.what = what + mix + ", " + handed_up::Name(r.at);
    return r;
  }

 private:
  static std::set<std::pair<int, int>> RingCells(int w, int h, bool bar) {
    std::set<std::pair<int, int>> cells;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (i == 0 || j == 0 || i == w - 1 || j == h - 1 || (bar && i == w / 2)) cells.insert({i, j});
    return cells;
  }

  double Jog(int sign) { return Real(0, 1) < jogShare_ ? sign * Real(0.0005, 0.005) : 0.0; }

  // Frames on the 6 m lattice: F1's 6.76 m square at 5.6 m, some of them
  // 7.5, 7.0, 6.3 or 6.0 m; at mixed depths.
  void Cells(Basement& b, const std::set<std::pair<int, int>>& cells) {
    const double odd[] = {7.5, 7.0, 6.3, 6.0};
    const float depths[] = {-5.6f, -5.6f, -3.2f, -1.6f};
    for (const auto& [i, j] : cells) {
      const double side = Real(0, 1) < mixed_ ? odd[Pick(4)] : 6.76;
      const double x = 6.0 * i + Jog(jogX_), y = 6.0 * j + Jog(jogY_);
      b.push_back({handed_up::Square(x, y, side), depths[Pick(4)], x, y});
    }
  }

  // Footings 3.0 m square (some 2.6 or 3.4 m) 2 m apart along an
  // Archimedean spiral whose turns lie 7.5 m apart: each overlaps the next,
  // no turn touches the next; one outline stepping round and round.
  std::string Spiral(Basement& b) {
    const int n = 30 + Pick(131);
    const double pitch = 7.5, k = pitch / (2 * rig::kPi), step = 2.0;
    double theta = (4.0 / k);  // from 4 m out
    for (int i = 0; i < n; ++i) {
      const double r = k * theta;
      const double x = r * std::cos(theta) + Jog(jogX_), y = r * std::sin(theta) + Jog(jogY_);
      const double side = Real(0, 1) < mixed_ ? (Pick(2) ? 2.6 : 3.4) : 3.0;
      b.push_back({handed_up::Square(x, y, side), -1.1f, x, y});
      theta += step / std::hypot(k, r);
    }
    return "spiral of " + std::to_string(n);
  }

  // Footings 3.0 m square at 2.8 m, row by row, the cells (i, j) with i %
  // step == 1 and j % step == 1 left empty: a court 2.6 m square each.
  std::string FootingField(Basement& b) {
    const int n = 100 + Pick(251), every = 3 + Pick(3);
    for (const auto& [i, j] : outline_shape::FootingRows(n, every)) {
      const double x = 2.8 * i + Jog(jogX_), y = 2.8 * j + Jog(jogY_);
      b.push_back({handed_up::Square(x, y, 3.0), -1.1f, x, y});
    }
    return "footings " + std::to_string(n) + " round courts every " + std::to_string(every);
  }

  // Groups of one to three frames in a row, 24 m apart: as many outlines.
  std::string Scattered(Basement& b) {
    const int groups = 5 + Pick(51), a = 8;
    for (int g = 0; g < groups; ++g) {
      const int gi = g % a, gj = g / a, len = 1 + Pick(3);
      std::set<std::pair<int, int>> cells;
      for (int k = 0; k < len; ++k) cells.insert({4 * gi + k, 4 * gj});
      Cells(b, cells);
    }
    return "scattered " + std::to_string(groups);
  }

  std::mt19937& rng_;
  double jogShare_ = 0, mixed_ = 0;
  int jogX_ = 1, jogY_ = 1;
};

// ---------------------------------------------------------------------------
// The basement traced, and the polygon library's union

inline oracle::BPolygon Boost(const Local& pts) {
  oracle::BPolygon p;
  for (const auto& [u, v] : pts) p.outer().push_back({u, v});
  bg::correct(p);
  return p;
}

// The ground of the basement in the plan's own axes (every frame an axis
// square there): the union of its frames, and the union of the frames each
// grown by half the snap, where gaps under the snap are closed as the
// tracer closes them and only courts wider than the snap stay open.
struct Ground {
  oracle::BArea dug, closed;
  double perimeter = 0;
  int courts = 0;
};

inline Local Grown(const Local& square, double d) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const auto& [u, v] : square) x0 = std::min(x0, u), y0 = std::min(y0, v), x1 = std::max(x1, u), y1 = std::max(y1, v);
  return {{x0 - d, y0 - d}, {x1 + d, y0 - d}, {x1 + d, y1 + d}, {x0 - d, y1 + d}};
}

inline Ground GroundOf(const Basement& b) {
  std::vector<oracle::BPolygon> parts, grown;
  for (const Frame& f : b) {
    parts.push_back(Boost(f.outline));
    grown.push_back(Boost(Grown(f.outline, kSnap / 2)));
  }
  Ground g{oracle::Union(parts), oracle::Union(grown)};
  g.perimeter = bg::perimeter(g.dug);
  for (const auto& p : g.closed) g.courts += static_cast<int>(p.inners().size());
  return g;
}

// Points 0.02 m to one side of the sides of an area (inward, or outward)
// and at least 0.019 m from every side: the middle of each side, and 0.03
// m from each end of a side longer than 0.1 m.
inline std::vector<oracle::BPoint> Beside(const oracle::BArea& a, bool inward) {
  constexpr double kOff = 0.02, kClear = 0.019, kCell = 1.0;
  struct Side {
    oracle::BPoint p, q;
  };
  std::vector<Side> sides;
  for (const auto& poly : a) {
    std::vector<const oracle::BPolygon::ring_type*> rings{&poly.outer()};
    for (const auto& r : poly.inners()) rings.push_back(&r);
    for (const auto* r : rings)
      for (std::size_t i = 0; i + 1 < r->size(); ++i) sides.push_back({(*r)[i], (*r)[i + 1]});
  }
  // The sides filed by the cells of a grid their boxes reach.
  std::map<std::pair<long, long>, std::vector<std::size_t>> cells;
  auto cell = [&](double v) { return static_cast<long>(std::floor(v / kCell)); };
  for (std::size_t k = 0; k < sides.size(); ++k) {
    const Side& s = sides[k];
    for (long i = cell(std::min(s.p.x(), s.q.x()) - kClear); i <= cell(std::max(s.p.x(), s.q.x()) + kClear); ++i)
      for (long j = cell(std::min(s.p.y(), s.q.y()) - kClear); j <= cell(std::max(s.p.y(), s.q.y()) + kClear); ++j)
        cells[{i, j}].push_back(k);
  }
  auto clear = [&](const oracle::BPoint& p) {
    const auto it = cells.find({cell(p.x()), cell(p.y())});
    if (it == cells.end()) return true;
    for (const std::size_t k : it->second) {
      const Side& s = sides[k];
      const double dx = s.q.x() - s.p.x(), dy = s.q.y() - s.p.y(), len2 = dx * dx + dy * dy;
      const double t = len2 > 0 ? std::clamp(((p.x() - s.p.x()) * dx + (p.y() - s.p.y()) * dy) / len2, 0.0, 1.0) : 0;
      if (std::hypot(p.x() - s.p.x() - t * dx, p.y() - s.p.y() - t * dy) < kClear) return false;
    }
    return true;
  };
  std::vector<oracle::BPoint> out;
  for (const Side& s : sides) {
    const double dx = s.q.x() - s.p.x(), dy = s.q.y() - s.p.y(), len = std::hypot(dx, dy);
    if (len <= 0) continue;
    // The ground lies left of each side (outer rings counterclockwise,
    // holes clockwise).
    const double nx = (inward ? -dy : dy) / len * kOff, ny = (inward ? dx : -dx) / len * kOff;
    std::vector<double> along{len / 2};
    if (len > 0.1) along.push_back(0.03), along.push_back(len - 0.03);
    for (const double d : along) {
      const oracle::BPoint p{s.p.x() + dx / len * d + nx, s.p.y() + dy / len * d + ny};
      if (clear(p)) out.push_back(p);
    }
  }
  return out;
}

// A point of the plan's own axes where the placement puts it.
inline oracle::BPoint PlacedPoint(const oracle::BPoint& p, const Placement& at) {
  const double c = std::cos(at.deg * rig::kPi / 180), s = std::sin(at.deg * rig::kPi / 180);
  const double u = p.x() - at.ax, v = p.y() - at.ay;
  return {at.px + u * c - v * s, at.py + u * s + v * c};
}

inline oracle::BArea PlacedArea(const oracle::BArea& a, const Placement& at) {
  oracle::BArea out = a;
  for (auto& poly : out) {
    for (auto& q : poly.outer()) q = PlacedPoint(q, at);
    for (auto& ring : poly.inners())
      for (auto& q : ring) q = PlacedPoint(q, at);
  }
  return out;
}

// The ground a frame stands for: its outline, less the courts a slit
// joins to it (each slit's two sides, running back along each other, taken
// out and what is left chained into rings, the largest the outline).
inline oracle::BPolygon FrameGround(const TExcaElementRec& e) {
  const std::vector<clip::P> pts = clip::PointsOf(e);
  const std::size_t n = pts.size();
  using Key = std::pair<std::pair<float, float>, std::pair<float, float>>;
  auto key = [](clip::P a, clip::P b) { return Key{{a.x, a.y}, {b.x, b.y}}; };
  std::multiset<Key> sides;
  for (std::size_t i = 0; i < n; ++i) sides.insert(key(pts[i], pts[(i + 1) % n]));
  std::vector<bool> kept(n, true);
  bool slit = false;
  for (std::size_t i = 0; i < n; ++i) {
    const clip::P a = pts[i], b = pts[(i + 1) % n];
    if (sides.count(key(b, a)) > 0) kept[i] = false, slit = true;
  }
  if (!slit) return oracle::ToBoost(e);
  // Chained: each kept side followed by the next kept side that starts
  // where it ends, in the outline's order.
  std::vector<bool> used(n, false);
  std::vector<std::vector<clip::P>> rings;
  for (std::size_t s = 0; s < n; ++s) {
    if (!kept[s] || used[s]) continue;
    std::vector<clip::P> ring;
    std::size_t i = s;
    while (!used[i]) {
      used[i] = true;
      ring.push_back(pts[i]);
      const clip::P end = pts[(i + 1) % n];
      std::size_t next = n;
      for (std::size_t k = 1; k <= n && next == n; ++k) {
        const std::size_t j = (i + k) % n;
        if (kept[j] && !used[j] && pts[j].x == end.x && pts[j].y == end.y) next = j;
      }
      if (next == n) break;
      i = next;
    }
    rings.push_back(std::move(ring));
  }
  auto area = [](const std::vector<clip::P>& r) {
    double a = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
      const clip::P p = r[i], q = r[(i + 1) % r.size()];
      a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return std::fabs(a / 2);
  };
  std::sort(rings.begin(), rings.end(), [&](const auto& l, const auto& r) { return area(l) > area(r); });
  oracle::BPolygon p;
  for (std::size_t k = 0; k < rings.size(); ++k) {
    if (rings[k].size() < 3) continue;
    auto& ring = k == 0 ? p.outer() : (p.inners().emplace_back(), p.inners().back());
    for (const clip::P& q : rings[k]) ring.push_back({q.x, q.y});
  }
  bg::correct(p);
  return p;
}

// Whether a point occurs more than once among the frame's vertices (the
// ends of a slit).
inline bool Repeated(const std::vector<clip::P>& pts, std::size_t v) {
  for (std::size_t k = 0; k < pts.size(); ++k)
    if (k != v && pts[k].x == pts[v].x && pts[k].y == pts[v].y) return true;
  return false;
}

// The vertices that stand within the snap of the side between their
// neighbours (a slit's ends aside): the distance of each, by vertex.
inline std::vector<std::pair<int, double>> InLine(const TExcaElementRec& e) {
  const std::vector<clip::P> pts = clip::PointsOf(e);
  const std::size_t n = pts.size();
  std::vector<std::pair<int, double>> out;
  for (std::size_t v = 0; n > 3 && v < n; ++v) {
    if (Repeated(pts, v)) continue;
    const clip::P a = pts[(v + n - 1) % n], p = pts[v], b = pts[(v + 1) % n];
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, px = double(p.x) - a.x, py = double(p.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
    const double off = std::hypot(px - t * dx, py - t * dy);
    if (off < double(0.01f) - 1e-7) out.push_back({static_cast<int>(v), off});
  }
  return out;
}

// The outlines the frames stand for: frames that share a length of side
// (pieces of one outline meet along the lines that cut it, a vertex kept
// where the outline had it standing up to a float's step or two off the
// line) in one group. Two outlines stand apart by the snap at least.
inline std::vector<std::vector<int>> Outlines(const std::vector<TExcaElementRec>& frames) {
  const int n = static_cast<int>(frames.size());
  std::vector<int> up(static_cast<std::size_t>(n));
  std::iota(up.begin(), up.end(), 0);
  auto root = [&](int i) {
    while (up[static_cast<std::size_t>(i)] != i) i = up[static_cast<std::size_t>(i)];
    return i;
  };
  auto share = [](const TExcaElementRec& a, const TExcaElementRec& b) {
    const auto pa = clip::PointsOf(a), pb = clip::PointsOf(b);
    for (std::size_t i = 0; i < pa.size(); ++i)
      for (std::size_t j = 0; j < pb.size(); ++j) {
        const clip::P a0 = pa[i], a1 = pa[(i + 1) % pa.size()], b0 = pb[j], b1 = pb[(j + 1) % pb.size()];
        const double dx = double(a1.x) - a0.x, dy = double(a1.y) - a0.y, len = std::hypot(dx, dy);
        if (len < 1e-3) continue;
        auto off = [&](clip::P q) { return std::fabs((double(q.x) - a0.x) * dy - (double(q.y) - a0.y) * dx) / len; };
        if (off(b0) > 0.002 || off(b1) > 0.002) continue;
        auto along = [&](clip::P q) { return ((double(q.x) - a0.x) * dx + (double(q.y) - a0.y) * dy) / len; };
        const double lo = std::max(0.0, std::min(along(b0), along(b1))), hi = std::min(len, std::max(along(b0), along(b1)));
        if (hi - lo > 0.01) return true;
      }
    return false;
  };
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const rig::Box bi = rig::Bounds(frames[static_cast<std::size_t>(i)]),
                     bj = rig::Bounds(frames[static_cast<std::size_t>(j)]);
      if (bi.x1 < bj.x0 || bj.x1 < bi.x0 || bi.y1 < bj.y0 || bj.y1 < bi.y0) continue;
      if (root(i) != root(j) && share(frames[static_cast<std::size_t>(i)], frames[static_cast<std::size_t>(j)]))
        up[static_cast<std::size_t>(root(i))] = root(j);
    }
  std::map<int, std::vector<int>> groups;
  for (int i = 0; i < n; ++i) groups[root(i)].push_back(i);
  std::vector<std::vector<int>> out;
  for (auto& [r, members] : groups) out.push_back(std::move(members));
  return out;
}

// The outlines a message names, by why: (667 points, no pieces, table full).
struct Named {
  int tooLarge = 0, tooLong = 0, tableFull = 0;
  int Total() const { return tooLarge + tooLong + tableFull; }
};

inline Named NamedIn(const std::string& text) {
  Named n;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    const std::size_t open = line.rfind("（");
    const int count = open == std::string::npos ? 0 : std::atoi(line.c_str() + open + std::string("（").size());
    if (line.find("667") != std::string::npos) n.tooLarge += count;
    else if (line.find("223") != std::string::npos) n.tooLong += count;
    else if (line.find("41") != std::string::npos) n.tableFull += count;
    at = end + 2;
  }
  return n;
}

// ---------------------------------------------------------------------------
// The checks

// What one basement handed up: for the figures of a run.
struct Figures {
  int frames = 0, outlines = 0, pieced = 0, courts = 0, told = 0, full = 0, tooLarge = 0;
  // Faults of pieces of an outline: a vertex within the snap of the side
  // between its neighbours, a piece that touches itself.
  int pieceFaults = 0;
  std::string firstPieceFault;
  std::vector<int> single;  // point counts of the outlines stored in one frame, sorted
  double frameArea = 0;
};

inline std::string Listed(const std::vector<int>& v) { return outline_shape::Listed(v); }

// Areas of the union of outlines (in float, as stored) by slabs, apart
// from the library's overlays.
inline double SlabArea(const std::vector<TExcaElementRec>& outlines, turned::slabs::Q origin) {
  std::vector<turned::slabs::Outline> o;
  for (const auto& e : outlines) o.push_back(turned::slabs::Of(e, origin));
  std::vector<const turned::slabs::Outline*> all;
  for (const auto& q : o) all.push_back(&q);
  return turned::slabs::UnionArea(all);
}

// What the frames and the ground do not share. The library's overlay of
// two areas whose sides nearly run along each other may lose a whole
// polygon: where it finds them further apart than `band`, the figure is
// worked by slabs instead, from the elements' outlines as placed (2 x the
// union of both - each alone).
inline double ApartFromGround(const oracle::BArea& frames, const oracle::BArea& ground, double band,
                              const std::vector<TExcaElementRec>& stored,
                              const std::vector<TExcaElementRec>& elements) {
  const double apart = frame_pieces::Apart(frames, ground);
  if (apart <= band || stored.empty()) return apart;
  const turned::slabs::Q origin{std::round(double(elements[0].x(0))), std::round(double(elements[0].y(0)))};
  std::vector<TExcaElementRec> both = stored;
  both.insert(both.end(), elements.begin(), elements.end());
  return 2 * SlabArea(both, origin) - SlabArea(stored, origin) - SlabArea(elements, origin);
}

// The frames handed up for the basement's elements placed at `at`:
// - each of at most 222 points, simple (a frame that joins its courts by
//   slits: its sides cross nowhere, and its ground less the courts is),
//   no two overlapping;
// - together the polygon library's union of the frames with the courts
//   left out, apart by no more than the snap along its sides (perimeter x
//   0.01 m); every point 0.02 m inside that ground's sides in a frame, and
//   every point 0.02 m outside the sides of the union closed over gaps
//   under the snap (round the outside and in every court) in none;
// - no vertex within the snap of the side between its neighbours but for
//   a slit's ends;
// a piece of an outline with a vertex in line, or touching itself, fails
// (and is counted, the first kept for the summary);
// - at most 41 frames; else one message naming as many outlines as were
//   not stored, and then no frame takes in ground the basement does not dig.
inline Figures ExpectPieces(const Ground& ground, const Placement& at, const std::vector<TExcaElementRec>& elements,
                            const Traced& t) {
  Figures f;
  const std::vector<TExcaElementRec> frames = t.Frames();
  f.frames = static_cast<int>(frames.size());
  f.outlines = t.outlines;
  f.told = static_cast<int>(t.told.size());
  f.courts = ground.courts;
  const double band = ground.perimeter * kSnap;

  // The outlines: those in one frame, and those in pieces.
  const std::vector<std::vector<int>> outlines = Outlines(frames);
  std::vector<std::size_t> piecesOf(frames.size(), 1);
  for (const auto& group : outlines) {
    for (const int i : group) piecesOf[static_cast<std::size_t>(i)] = group.size();
    if (group.size() == 1) f.single.push_back(frames[static_cast<std::size_t>(group[0])].ptnum());
    else ++f.pieced;
  }
  std::sort(f.single.rbegin(), f.single.rend());
  // A fault of a piece of an outline: failed, counted and the first kept.
  auto pieceFault = [&](const std::string& what) {
    if (f.pieceFaults++ == 0) f.firstPieceFault = what;
    ADD_FAILURE() << what;
  };

  // Each frame.
  std::vector<oracle::BPolygon> grounds;
  struct Boxed {
    double x0, y0, x1, y1;
  };
  std::vector<Boxed> boxes;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const TExcaElementRec& e = frames[i];
    const std::string name = "frame " + std::to_string(i + 1) + " " + e.name() + " of " + std::to_string(e.ptnum()) +
                             " points, " + std::to_string(piecesOf[i]) + " in its outline";
    SCOPED_TRACE(name);
    EXPECT_GE(e.ptnum(), 3);
    EXPECT_LE(e.ptnum(), kFramePoints);
    EXPECT_FALSE(handed_up::SidesCross(e)) << "its sides cross";
    grounds.push_back(FrameGround(e));
    std::string why;
    if (!bg::is_valid(grounds.back(), why)) {
      if (piecesOf[i] == 1) ADD_FAILURE() << why;
      else pieceFault(name + ": " + why);
    }
    for (const auto& [v, off] : InLine(e)) {
      char line[160];
      std::snprintf(line, sizeof line, ": vertex %d (%.6f, %.6f) stands %.6f m off the side between its neighbours", v,
                    e.x(v), e.y(v), off);
      if (piecesOf[i] == 1) ADD_FAILURE() << line;
      else pieceFault(name + line);
    }
    f.frameArea += e.areattl();
    const rig::Box r = rig::Bounds(e);
    boxes.push_back({r.x0 - 0.001, r.y0 - 0.001, r.x1 + 0.001, r.y1 + 0.001});
  }
  for (std::size_t i = 0; i < grounds.size(); ++i)
    for (std::size_t j = i + 1; j < grounds.size(); ++j) {
      if (boxes[i].x1 < boxes[j].x0 || boxes[j].x1 < boxes[i].x0 || boxes[i].y1 < boxes[j].y0 ||
          boxes[j].y1 < boxes[i].y0)
        continue;
      oracle::BArea common;
      bg::intersection(grounds[i], grounds[j], common);
      EXPECT_LE(bg::area(common), 1e-4) << "frames " << i + 1 << " and " << j + 1 << " overlap";
    }

  // What was told.
  Named named;
  EXPECT_LE(t.told.size(), 1u) << "told more than once";
  for (const auto& text : t.told) {
    const Named n = NamedIn(text);
    named.tooLarge += n.tooLarge, named.tooLong += n.tooLong, named.tableFull += n.tableFull;
  }
  f.tooLarge = named.tooLarge;
  f.full = named.tableFull;
  EXPECT_EQ(named.tooLong, 0) << "an outline left unstored for want of points";
  const int groups = static_cast<int>(outlines.size());
  if (named.tableFull > 0) {
    EXPECT_EQ(f.frames, kMaxFrames) << "told the table is full with room left";
    // The last outline stored may be stored in part.
    EXPECT_GE(named.Total(), t.outlines - groups);
    EXPECT_LE(named.Total(), t.outlines - groups + 1);
  } else {
    EXPECT_LE(f.frames, kMaxFrames);
    EXPECT_EQ(groups + named.Total(), t.outlines) << "outlines traced and not told of";
  }

  // The ground, against the library.
  auto covering = [&](const oracle::BPoint& p) {
    int n = 0;
    for (std::size_t i = 0; i < grounds.size(); ++i)
      n += p.x() >= boxes[i].x0 && p.x() <= boxes[i].x1 && p.y() >= boxes[i].y0 && p.y() <= boxes[i].y1 &&
           bg::covered_by(p, grounds[i]);
    return n;
  };
  const oracle::BArea want = PlacedArea(ground.dug, at), united = oracle::Union(grounds);
  if (named.Total() == 0) {
    const double apart = ApartFromGround(united, want, band, frames, elements);
    EXPECT_LE(apart, band) << "the frames and the ground dug stand apart by " << apart << " m2";
    int missed = 0;
    for (const auto& q : Beside(ground.dug, true))
      if (covering(PlacedPoint(q, at)) == 0 && missed++ < 3)
        ADD_FAILURE() << "dug ground at (" << q.x() << ", " << q.y() << ") of the plan in no frame";
  } else {
    oracle::BArea more;
    bg::difference(united, want, more);
    double beyond = bg::area(more);
    if (beyond > band) {
      // As ApartFromGround: by slabs where the library's overlay fails.
      const turned::slabs::Q origin{std::round(double(elements[0].x(0))), std::round(double(elements[0].y(0)))};
      std::vector<TExcaElementRec> both = frames;
      both.insert(both.end(), elements.begin(), elements.end());
      beyond = SlabArea(both, origin) - SlabArea(elements, origin);
    }
    EXPECT_LE(beyond, band) << "frames take in ground not dug";
  }
  int taken = 0;
  for (const auto& q : Beside(ground.closed, false))
    if (covering(PlacedPoint(q, at)) > 0 && taken++ < 3)
      ADD_FAILURE() << "ground not dug at (" << q.x() << ", " << q.y() << ") of the plan in a frame";
  return f;
}

// How far the sum of the frames' areas may move from one place to another:
// each side of the ground by the float's step where it lies, and the
// overlap pass's crossings (0.0007 m2 a frame, handed_up.h).
inline double PlaceSlack(const Basement& b, const Ground& ground, const Placement& at) {
  const double held = ring::Held(std::max(std::fabs(at.px), std::fabs(at.py)));
  return 0.002 + 2 * ground.perimeter * held + 0.0007 * double(b.size());
}

// The run's figures.
struct Tally {
  int basements = 0, wrong = 0, pieced = 0, courts = 0, full = 0, tooLarge = 0, frames = 0, maxFrames = 0;
  int pointsDiffer = 0, pointsBeyondBevel = 0, pieceFaults = 0;
};

// The basement at `at` and at the origin unturned: each as ExpectPieces;
// as many outlines, the frames' areas within the float's step, and the
// outlines stored in one frame with as many points, but for a bevel of two
// where two frames meet at a corner (every difference told).
inline void ExpectBasement(const RandomBasement& r, Tally& tally, std::string& notes) {
  const Placement home{0, 0, 0, 0, 0};
  const std::vector<TExcaElementRec> atPlace = outline_shape::Placed(r.b, r.at), atHome = outline_shape::Placed(r.b, home);
  const Traced placed = Trace(atPlace), origin = Trace(atHome);
  const Ground ground = GroundOf(r.b);
  Figures fp, fo;
  {
    SCOPED_TRACE("as placed");
    fp = ExpectPieces(ground, r.at, atPlace, placed);
  }
  {
    SCOPED_TRACE("at the origin");
    fo = ExpectPieces(ground, home, atHome, origin);
  }
  EXPECT_EQ(placed.outlines, origin.outlines) << "outlines traced";
  if (fp.told == 0 && fo.told == 0) {
    EXPECT_NEAR(fp.frameArea, fo.frameArea, PlaceSlack(r.b, ground, r.at)) << "the frames' areas";
    if (fp.single != fo.single) {
      ++tally.pointsDiffer;
      notes += "  " + r.what + ": one-frame outlines of " + Listed(fp.single) + " points, at the origin " +
               Listed(fo.single) + "\n";
      bool bevel = fp.single.size() == fo.single.size();
      for (std::size_t i = 0; bevel && i < fp.single.size(); ++i) bevel = std::abs(fp.single[i] - fo.single[i]) <= 2;
      if (!bevel) ++tally.pointsBeyondBevel;
      EXPECT_TRUE(bevel) << "one-frame outlines of " << Listed(fp.single) << " points, at the origin "
                         << Listed(fo.single);
    }
  }
  if (fp.pieceFaults + fo.pieceFaults > 0) {
    ++tally.pieceFaults;
    notes += "  " + r.what + ": " + std::to_string(fp.pieceFaults) + " faults of pieces as placed, " +
             std::to_string(fo.pieceFaults) + " at the origin; " +
             (fp.pieceFaults ? fp.firstPieceFault : "at the origin " + fo.firstPieceFault) + "\n";
  }
  tally.pieced += fp.pieced > 0;
  tally.courts += fp.courts > 0;
  tally.full += fp.full > 0;
  tally.tooLarge += fp.tooLarge > 0 || fo.tooLarge > 0;
  tally.frames += fp.frames;
  tally.maxFrames = std::max(tally.maxFrames, fp.frames);
}

// `count` random basements of the seed, each traced as placed and at the
// origin; each wrong one printed with its seed and number, then the run's
// figures and every difference from the origin. Returns the figures.
inline Tally RandomBasements(int count, unsigned seed) {
  std::mt19937 rng(seed);
  Maker maker(rng);
  Tally tally;
  std::string notes;
  for (int n = 0; n < count; ++n) {
    const RandomBasement r = maker.Make();
    const std::string what = "seed " + std::to_string(seed) + " basement " + std::to_string(n) + ": " + r.what;
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      ExpectBasement(r, tally, notes);
    }
    ++tally.basements;
    if (failures.size() == 0) continue;
    ++tally.wrong;
    ADD_FAILURE() << what;
    for (int k = 0; k < failures.size() && k < 6; ++k)
      std::printf("  %s\n", failures.GetTestPartResult(k).message());
  }
  std::printf(
      "%d basements of seed %u: %d wrong; %d with courts, %d stored in pieces, %d with the table full, %d past the "
      "work polygon; %d frames (at most %d); one-frame outlines' points differ from the origin in %d (%d beyond a "
      "bevel); pieces in line or touching themselves in %d\n%s",
      tally.basements, seed, tally.wrong, tally.courts, tally.pieced, tally.full, tally.tooLarge, tally.frames,
      tally.maxFrames, tally.pointsDiffer, tally.pointsBeyondBevel, tally.pieceFaults, notes.c_str());
  EXPECT_EQ(tally.wrong, 0);
  // The run reaches what it is for.
  EXPECT_GT(tally.pieced, count / 20);
  EXPECT_GT(tally.courts, count / 5);
  return tally;
}

}  // namespace mirn::excavation::random_pieces
