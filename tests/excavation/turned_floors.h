#pragma once
// Floors of members not parallel to the plan axes, random and by rule, and
// what must hold after the overlap pass over one: checked against union
// areas computed apart from any clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "element_rig.h"
#include "excavation/exca_cutting.h"
#include "excavation/frame_widening.h"
#include "excavation/overlap_resolution.h"
#include "polygon_oracle.h"

namespace mirn::excavation::turned {

using oracle::Rank;
using oracle::Resolved;
using rig::Element;
using rig::kPi;
using rig::Pt;

// Union areas computed apart from any clipping: between consecutive x at
// which a vertex lies or two sides cross, the union's section along y is
// linear in x, so its length at the slab's middle times the slab's width
// is the slab's area. (The polygon library's own unions of turned outlines
// that meet along sides lose or gain square metres on doubles and on
// integers alike.) Coordinates are taken from a point near the floor.
namespace slabs {
struct Q {
  double x, y;
};
using Outline = std::vector<Q>;

inline Outline Of(const TExcaElementRec& e, Q origin) {
  Outline o;
  for (const auto& p : clip::PointsOf(e)) o.push_back({double(p.x) - origin.x, double(p.y) - origin.y});
  return o;
}

inline double UnionArea(const std::vector<const Outline*>& polys) {
  struct Side {
    Q a, b;
  };
  std::vector<std::vector<Side>> sides;
  std::vector<double> xs;
  for (const Outline* o : polys) {
    sides.emplace_back();
    for (std::size_t i = 0; i < o->size(); ++i) {
      sides.back().push_back({(*o)[i], (*o)[(i + 1) % o->size()]});
      xs.push_back((*o)[i].x);
    }
  }
  std::vector<Side> all;
  for (const auto& s : sides) all.insert(all.end(), s.begin(), s.end());
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const Side &s = all[i], &t = all[j];
      if (std::max(s.a.x, s.b.x) < std::min(t.a.x, t.b.x) || std::max(t.a.x, t.b.x) < std::min(s.a.x, s.b.x) ||
          std::max(s.a.y, s.b.y) < std::min(t.a.y, t.b.y) || std::max(t.a.y, t.b.y) < std::min(s.a.y, s.b.y))
        continue;
      const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, ex = t.b.x - t.a.x, ey = t.b.y - t.a.y;
      const double den = dx * ey - dy * ex;
      if (den == 0) continue;
      const double u = ((t.a.x - s.a.x) * ey - (t.a.y - s.a.y) * ex) / den;
      const double v = ((t.a.x - s.a.x) * dy - (t.a.y - s.a.y) * dx) / den;
      if (u > 0 && u < 1 && v > 0 && v < 1) xs.push_back(s.a.x + u * dx);
    }
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  double area = 0;
  std::vector<std::pair<double, double>> spans;
  std::vector<double> ys;
  for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
    const double x = (xs[k] + xs[k + 1]) / 2;
    spans.clear();
    for (const auto& poly : sides) {
      ys.clear();
      for (const Side& s : poly)
        if ((s.a.x < x) != (s.b.x < x)) ys.push_back(s.a.y + (x - s.a.x) * (s.b.y - s.a.y) / (s.b.x - s.a.x));
      std::sort(ys.begin(), ys.end());
      for (std::size_t i = 0; i + 1 < ys.size(); i += 2) spans.emplace_back(ys[i], ys[i + 1]);
    }
    std::sort(spans.begin(), spans.end());
    double length = 0, top = -1e300;
    for (const auto& [lo, hi] : spans) {
      if (hi <= top) continue;
      length += hi - std::max(lo, top);
      top = hi;
    }
    area += length * (xs[k + 1] - xs[k]);
  }
  return area;
}

inline double Area(const Outline& o) { return UnionArea({&o}); }
}  // namespace slabs

// A rectangle w x h centred at (cx, cy), turned by deg.
inline std::vector<Pt> TurnedRect(double cx, double cy, double w, double h, double deg) {
  const double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
  std::vector<Pt> pts;
  for (const auto& [u, v] : {std::pair{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}})
    pts.push_back({static_cast<float>(cx + u * c - v * s), static_cast<float>(cy + u * s + v * c)});
  return pts;
}

// Local outline points turned by deg about the origin, then moved by (dx, dy).
inline std::vector<Pt> Placed(const std::vector<std::pair<double, double>>& local, double deg, double dx, double dy) {
  const double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
  std::vector<Pt> pts;
  for (const auto& [u, v] : local)
    pts.push_back({static_cast<float>(dx + u * c - v * s), static_cast<float>(dy + u * s + v * c)});
  return pts;
}

// What rounding may add up to: each element's area is rounded to 0.001
// before it is multiplied by the depth, the volume again; an axis-parallel
// rectangle is measured by its sides rounded to 0.001; and far out each
// new vertex is held only to the float's step there.
inline double Rounding(const ExcavationGroup& g, double farOut) {
  const double held = std::nextafter(static_cast<float>(farOut + 64), 1e9f) - static_cast<float>(farOut + 64);
  double r = 0.001;
  for (const auto& e : g.excavation) {
    if (e.atri() == -1) continue;
    const double depth = std::fabs(e.Cdepth());
    double perimeter = 0;
    for (int i = 0; i < e.ptnum(); ++i) {
      const int j = (i + 1) % e.ptnum();
      perimeter += std::hypot(double(e.x(j)) - e.x(i), double(e.y(j)) - e.y(i));
    }
    r += 0.0005 * (1 + depth) + perimeter * held * depth;
    if (e.ptnum() == 4 && IsAxisRectangle(e)) {
      const double l1 = std::hypot(double(e.x(1)) - e.x(0), double(e.y(1)) - e.y(0));
      const double l2 = std::hypot(double(e.x(2)) - e.x(1), double(e.y(2)) - e.y(1));
      r += (0.0005 * (l1 + l2) + 1e-6) * depth;
    }
  }
  return r;
}

// The pass over the floor's frames, against union areas computed apart
// from any clipping: no two pieces overlap by more than 0.01 m2; frame area
// that no piece covers stays under 0.1 m2 (the pieces of 0.01 m2 or less
// that the rules drop); each depth keeps the area where it is the deepest,
// and the total is the union by depth, within the rounding and those
// slivers.
inline void ExpectUnionByDepth(const std::vector<TExcaElementRec>& frames, double farOut) {
  using slabs::Outline;
  const ExcavationGroup g = Resolved(frames);
  const slabs::Q origin{frames[0].x(0), frames[0].y(0)};
  std::vector<Outline> framePolys, pieces;
  std::vector<double> frameRanks, ranks;
  double deepest = 0;
  for (const auto& f : frames) {
    framePolys.push_back(slabs::Of(f, origin));
    frameRanks.push_back(Rank(f));
    deepest = std::max(deepest, std::fabs(double(f.Cdepth())));
  }
  for (const auto& e : g.excavation) {
    if (e.atri() == -1) continue;
    EXPECT_LE(e.ptnum(), exca_layout::kMaxPoints) << e.name();
    pieces.push_back(slabs::Of(e, origin));
    ranks.push_back(Rank(e));
  }
  std::vector<const Outline*> allFrames, allPieces, both;
  for (const auto& p : framePolys) allFrames.push_back(&p);
  for (const auto& p : pieces) allPieces.push_back(&p);
  both = allFrames;
  both.insert(both.end(), allPieces.begin(), allPieces.end());
  std::vector<double> areas;
  double sum = 0;
  for (const auto& p : pieces) {
    areas.push_back(slabs::Area(p));
    sum += areas.back();
  }
  // No two pieces overlap.
  for (std::size_t i = 0; i < pieces.size(); ++i)
    for (std::size_t j = i + 1; j < pieces.size(); ++j)
      EXPECT_LE(areas[i] + areas[j] - slabs::UnionArea({&pieces[i], &pieces[j]}), 0.01) << i << " / " << j;
  const double pieceUnion = slabs::UnionArea(allPieces), frameUnion = slabs::UnionArea(allFrames);
  const double everything = slabs::UnionArea(both);
  EXPECT_LT(sum - pieceUnion, 0.01) << "pieces overlap";
  EXPECT_LT(everything - frameUnion, 0.005) << "piece area outside the frames";
  // Frame area in no piece: the parts of 0.01 m2 or less that the rules drop.
  const double dropped = everything - pieceUnion;
  EXPECT_LT(dropped, 0.1) << "frame area in no piece";
  // Each depth keeps the area where it is the deepest, but for a sliver
  // that a deeper frame had left of itself and dropped before it cut the
  // shallower ones: its place stays with them.
  constexpr double kSliver = 0.0101;
  std::map<double, double> atOrAbove;
  for (const double r : frameRanks) atOrAbove[r];
  for (auto& [rank, area] : atOrAbove) {
    std::vector<const Outline*> set;
    for (std::size_t i = 0; i < framePolys.size(); ++i)
      if (frameRanks[i] >= rank) set.push_back(&framePolys[i]);
    area = slabs::UnionArea(set);
  }
  double volume = 0;
  for (auto it = atOrAbove.begin(); it != atOrAbove.end(); ++it) {
    const auto above = std::next(it);
    const double want = it->second - (above == atOrAbove.end() ? 0 : above->second);
    double got = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (ranks[i] == it->first) got += areas[i];
    EXPECT_NEAR(got, want, dropped + kSliver + 0.005) << "depth " << it->first;
    volume += it->first * want;
  }
  EXPECT_NEAR(g.ExcaTotal, volume, Rounding(g, farOut) + (dropped + kSliver) * deepest);
}

// Random floors ---------------------------------------------------------------

struct Rng {
  std::mt19937 gen;
  explicit Rng(unsigned seed) : gen(seed) {}
  double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
  int I(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
  template <class T>
  const T& Pick(const std::vector<T>& v) { return v[static_cast<std::size_t>(I(0, static_cast<int>(v.size()) - 1))]; }
};

inline const std::vector<float> kDepths{-0.81f, -1.2f, -1.7f, -2.0f, -2.6f, -3.612f};

// Footings at any turn, girder runs at any angle and a mat that is a
// turned rectangle, an L or a quadrilateral, within a 20 m square at (at, at).
inline std::vector<TExcaElementRec> LooseFloor(Rng& r, double at) {
  std::vector<TExcaElementRec> f;
  const int mats = r.I(0, 1);
  for (int m = 0; m < mats; ++m) {
    const double deg = r.U(0, 180), cx = at + r.U(6, 14), cy = at + r.U(6, 14);
    switch (r.I(0, 2)) {
      case 0: f.push_back(Element("MS", TurnedRect(cx, cy, r.U(6, 14), r.U(5, 12), deg), -0.81f, kPartMatSlab)); break;
      case 1: {
        const double a = r.U(6, 12), b = r.U(6, 12), c = r.U(2, a - 2), d = r.U(2, b - 2);
        f.push_back(Element("MS", Placed({{0, 0}, {a, 0}, {a, d}, {c, d}, {c, b}, {0, b}}, deg, cx - a / 2, cy - b / 2),
                            -0.81f, kPartMatSlab));
        break;
      }
      default: {
        // A convex quadrilateral: one point in each quarter round the centre.
        std::vector<std::pair<double, double>> q;
        for (int k = 0; k < 4; ++k) {
          const double t = (k + r.U(0.15, 0.85)) * kPi / 2, rad = r.U(3, 7);
          q.push_back({rad * std::cos(t), rad * std::sin(t)});
        }
        f.push_back(Element("MS", Placed(q, 0, cx, cy), -0.81f, kPartMatSlab));
      }
    }
  }
  const int footings = r.I(2, 9), girders = r.I(0, 4);
  for (int i = 0; i < footings; ++i)
    f.push_back(Element("F" + std::to_string(i + 1),
                        TurnedRect(at + r.U(2, 18), at + r.U(2, 18), r.U(1.5, 4.5), r.U(1.2, 4), r.U(0, 180)),
                        r.Pick(kDepths)));
  for (int i = 0; i < girders; ++i)
    f.push_back(Element("G" + std::to_string(i + 1),
                        TurnedRect(at + r.U(4, 16), at + r.U(4, 16), r.U(3, 14), r.U(0.9, 1.8), r.U(0, 180)),
                        r.Pick(kDepths), kPartGirder));
  return f;
}

// A building on a grid turned by deg: footings on the grid points, girders
// along the grid lines between them, and often a mat under a block of the
// grid; all at the grid's angle, the frames as drawn with their widths.
inline std::vector<TExcaElementRec> GridFloor(Rng& r, double deg, double at) {
  std::vector<TExcaElementRec> f;
  const int nx = r.I(2, 4), ny = r.I(2, 3);
  const double sx = r.U(4, 7), sy = r.U(4, 7);
  const double ox = at + r.U(-3, 3), oy = at + r.U(-3, 3);
  const float fd = r.Pick(kDepths), gd = r.Pick(kDepths);
  const double fw = r.U(2.4, 4.2), fh = r.U(2.4, 4.2), gw = r.U(1.0, 1.8);
  const auto at_ = [&](double u, double v) {
    const double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
    return std::pair{ox + u * c - v * s, oy + u * s + v * c};
  };
  if (r.I(0, 2) > 0) {
    const double m = r.U(-0.5, 1.5);
    f.push_back(Element("MS1",
                        Placed({{-m, -m}, {sx * (nx - 1) + m, -m}, {sx * (nx - 1) + m, sy * (ny - 1) + m},
                                {-m, sy * (ny - 1) + m}},
                               deg, ox, oy),
                        -0.81f, kPartMatSlab));
  }
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const auto [cx, cy] = at_(sx * i, sy * j);
      f.push_back(Element("F" + std::to_string(f.size()), TurnedRect(cx, cy, fw, fh, deg), fd));
    }
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i + 1 < nx; ++i) {
      const auto [cx, cy] = at_(sx * (i + 0.5), sy * j);
      f.push_back(Element("G" + std::to_string(f.size()), TurnedRect(cx, cy, sx, gw, deg), gd, kPartGirder));
    }
  for (int j = 0; j + 1 < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const auto [cx, cy] = at_(sx * i, sy * (j + 0.5));
      f.push_back(Element("G" + std::to_string(f.size()), TurnedRect(cx, cy, gw, sy, deg), gd, kPartGirder));
    }
  // Now and then the list in another order.
  if (r.I(0, 1)) std::shuffle(f.begin(), f.end(), r.gen);
  return f;
}

inline void RandomFloors(int loose, int grids, unsigned seed) {
  Rng r(seed);
  const std::vector<double> places{0, 0, 0, 350, 1500};
  for (int k = 0; k < loose; ++k) {
    const double at = r.Pick(places);
    SCOPED_TRACE("loose floor " + std::to_string(k) + " at " + std::to_string(at));
    ExpectUnionByDepth(LooseFloor(r, at), at);
    if (testing::Test::HasFailure()) return;
  }
  const std::vector<double> turns{15, 30, 45, 60, 7.3, 22.5, 37.9, 71.1, 104.6, 133.3};
  for (int k = 0; k < grids; ++k) {
    const double deg = r.Pick(turns), at = r.Pick(places);
    SCOPED_TRACE("grid floor " + std::to_string(k) + " turned " + std::to_string(deg) + " at " + std::to_string(at));
    ExpectUnionByDepth(GridFloor(r, deg, at), at);
    if (testing::Test::HasFailure()) return;
  }
}

// Two footings at one depth whose frames share a corner, under a mat ------
//
// The earlier footing keeps the corner they share, and cuts the mat; the
// later one's piece then cuts the mat's piece. Where that piece's crossings,
// rounded, lie a hair off the earlier footing's sides, it touches the mat
// piece's border at one point only: the part of the mat outside it has a
// hole that touches its outline there.

// Footing A (w x h about the grid point), footing B over one of its corners,
// the mat round B and part of A or all of it; all on a grid turned by deg,
// placed near (at, at).
inline std::vector<TExcaElementRec> CornerFootingsFloor(Rng& r, double deg, double at) {
  const double w1 = r.U(2.4, 6.5), h1 = r.U(2.4, 6.5), w2 = r.U(2.4, 6.5), h2 = r.U(2.4, 6.5);
  // B's centre, its corner reaching into A by 0.2 m or more either way.
  const double sx = r.I(0, 1) ? 1 : -1, sy = r.I(0, 1) ? 1 : -1;
  const double u = sx * ((w1 + w2) / 2 - r.U(0.2, std::min(w1, w2) - 0.2));
  const double v = sy * ((h1 + h2) / 2 - r.U(0.2, std::min(h1, h2) - 0.2));
  // The mat round B, reaching over A's corner in it.
  const double mx0 = u - w2 / 2 - r.U(0.05, 3), mx1 = u + w2 / 2 + r.U(0.05, 3);
  const double my0 = v - h2 / 2 - r.U(0.05, 3), my1 = v + h2 / 2 + r.U(0.05, 3);
  const double ox = at + r.U(-3, 3), oy = at + r.U(-3, 3);
  const auto box = [&](double x0, double y0, double x1, double y1) {
    return Placed({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, deg, ox, oy);
  };
  const float deep = r.Pick(std::vector<float>{-5.0f, -2.6f, -3.612f, -1.7f});
  const float mat = r.Pick(std::vector<float>{-1.71f, -0.81f, -1.2f});
  return {Element("F12", box(-w1 / 2, -h1 / 2, w1 / 2, h1 / 2), deep),
          Element("F15", box(u - w2 / 2, v - h2 / 2, u + w2 / 2, v + h2 / 2), deep),
          Element("M", box(mx0, my0, mx1, my1), mat, kPartMatSlab)};
}

// The pieces of the frame named `name` after the overlap pass over
// `frames`: the one of that name, then those named with "*" after it.
inline std::vector<TExcaElementRec> PiecesOf(const std::vector<TExcaElementRec>& frames, const std::string& name) {
  const ExcavationGroup g = Resolved(frames);
  std::vector<TExcaElementRec> pieces;
  for (const auto& e : g.excavation)
    if (e.atri() != -1 && e.name() == name) pieces.insert(pieces.begin(), e);
    else if (e.atri() != -1 && e.name() == name + "*") pieces.push_back(e);
  if (pieces.empty()) ADD_FAILURE() << "no piece " << name;
  return pieces;
}

// The mass excavation's cut (mode 70) of one element by a frame: the parts
// inside keep the element's name (and "*"), those outside come as ">#1";
// against the polygon library's intersection and difference and the slabs'
// areas, the parts adding up to the element, no two overlapping (by the
// slabs). Far out each new vertex is held only to the float's step there.
inline void ExpectFrameCutAddsUp(const TExcaElementRec& element, const std::vector<clip::P>& frame, double farOut) {
  namespace bg = oracle::bg;
  ExcavationGroup g;
  g.MassExcaCount = 0;
  g.PlanMode = 70;
  g.excavation = {element};
  g.ExcaCount = 1;
  g.PickPointCount = static_cast<int>(frame.size());
  for (std::size_t i = 0; i < frame.size(); ++i) {
    g.PickPoints[i].SetAt<float>(16, frame[i].x);
    g.PickPoints[i].SetAt<float>(20, frame[i].y);
  }
  ASSERT_TRUE(SplitExcaByFrame(g));
  std::vector<Pt> fp;
  for (const auto& q : frame) fp.push_back({q.x, q.y});
  const oracle::BPolygon b = oracle::ToBoost(element), f = oracle::ToBoost(Element("frame", fp, 0));
  oracle::BArea in, out;
  bg::intersection(b, f, in);
  bg::difference(b, f, out);
  // Parts of 0.01 m2 or less are dropped.
  const auto counted = [](const oracle::BArea& a) {
    double sum = 0;
    for (const auto& p : a) sum += bg::area(p) > 0.01 ? bg::area(p) : 0;
    return sum;
  };
  // The library's parts, checked by the slabs: where a part touches the
  // other outline at a point it may lose one; then the slabs' areas, less
  // up to two dropped parts, are the measure.
  const slabs::Q origin{element.x(0), element.y(0)};
  const slabs::Outline sb = slabs::Of(element, origin), sf = slabs::Of(Element("frame", fp, 0), origin);
  const double both = slabs::UnionArea({&sb, &sf});
  const double exactIn = slabs::Area(sb) + slabs::Area(sf) - both, exactOut = both - slabs::Area(sf);
  const bool libraryHolds =
      std::fabs(oracle::AreaOf(in) - exactIn) < 1e-5 && std::fabs(oracle::AreaOf(out) - exactOut) < 1e-5;
  const double wantIn = libraryHolds ? counted(in) : exactIn, wantOut = libraryHolds ? counted(out) : exactOut;
  const double dropped = libraryHolds ? 0 : 0.02;
  double gotIn = 0, gotOut = 0;
  std::vector<slabs::Outline> parts;
  std::vector<double> areas;
  for (const auto& e : g.excavation) {
    if (e.atri() == -1) continue;
    parts.push_back(slabs::Of(e, origin));
    areas.push_back(slabs::Area(parts.back()));
    if (e.name() == element.name() || e.name() == element.name() + "*") gotIn += areas.back();
    else if (e.name() == element.name() + ">#1") gotOut += areas.back();
    else ADD_FAILURE() << "piece " << e.name();
  }
  if (exactIn < 1e-6) {
    // Apart from the frame, or touching it: the element stays as it is.
    EXPECT_NEAR(gotIn, slabs::Area(sb), 1e-9);
    return;
  }
  const double held = std::nextafter(static_cast<float>(farOut + 64), 1e9f) - static_cast<float>(farOut + 64);
  const double slack = 0.002 + (bg::perimeter(b) + bg::perimeter(f)) * held;
  EXPECT_NEAR(gotIn, wantIn, slack + dropped);
  EXPECT_NEAR(gotOut, wantOut, slack + dropped);
  EXPECT_NEAR(gotIn + gotOut, slabs::Area(sb), 0.02) << "the parts add up to the element";
  for (std::size_t i = 0; i < parts.size(); ++i)
    for (std::size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_LE(areas[i] + areas[j] - slabs::UnionArea({&parts[i], &parts[j]}), slack) << i << " / " << j;
}

// Random corner floors on turned grids: the overlap pass against the union
// by depth, and the mat's piece (less the earlier footing) cut by the later
// footing's piece as a mass excavation's frame.
inline void RandomCornerFloors(int count, unsigned seed) {
  Rng r(seed);
  const std::vector<double> places{0, 0, 350, 1500, 4800};
  for (int k = 0; k < count; ++k) {
    const double deg = r.I(0, 2) ? r.U(5, 75) : r.Pick(std::vector<double>{15, 30, 45, 60, 75, 105}),
                 at = r.Pick(places);
    SCOPED_TRACE("corner floor " + std::to_string(k) + " turned " + std::to_string(deg) + " at " + std::to_string(at));
    const auto frames = CornerFootingsFloor(r, deg, at);
    ExpectUnionByDepth(frames, at);
    for (const auto& footingPiece : PiecesOf({frames[0], frames[1]}, "F15"))
      for (const auto& matPiece : PiecesOf({frames[0], frames[2]}, "M"))
        ExpectFrameCutAddsUp(matPiece, clip::PointsOf(footingPiece), at);
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace mirn::excavation::turned
