#pragma once
// Rings drawn as one outline: a mat round a courtyard, the outline running
// down a slit of no width from the outer side to the courtyard, round the
// courtyard and back up the slit. The ring they draw as a polygon with a
// hole, and what the frame of one widened by W must be: the ring buffered
// by W, worked out as the mat grown by W less the courtyard shrunk by W.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "element_rig.h"
#include "excavation/overlap_resolution.h"
#include "polygon_oracle.h"
#include "turned_floors.h"

namespace mirn::excavation::ring {

using oracle::BArea;
using oracle::BPoint;
using oracle::BPolygon;
namespace bg = oracle::bg;
using rig::Pt;

// The mat [0, a] x [0, b] round the courtyard [x0, x1] x [y0, y1], the slit
// from (s, b) on the side y = b to (foot, y1); turned by quarter turns (the
// slit on the left, bottom, right side), drawn clockwise when asked,
// starting at vertex `start` of the counterclockwise outline; then turned
// by deg about the origin and moved by (dx, dy).
struct Ring {
  double a = 20, b = 20, x0 = 5, y0 = 5, x1 = 15, y1 = 15, s = 10, foot = 10;
  int quarter = 0;
  bool clockwise = false;
  int start = 0;
  double deg = 0, dx = 0, dy = 0;
};

struct Local {
  double u, v;
};

// A local point turned and moved as the ring says, in doubles and as
// drawn.
inline std::pair<double, double> PlaceExactly(const Ring& r, Local p) {
  for (int q = 0; q < ((r.quarter % 4) + 4) % 4; ++q) p = {-p.v, p.u};  // exact
  const double c = r.deg == 0 ? 1 : std::cos(r.deg * rig::kPi / 180), s = r.deg == 0 ? 0 : std::sin(r.deg * rig::kPi / 180);
  return {r.dx + p.u * c - p.v * s, r.dy + p.u * s + p.v * c};
}
inline Pt Place(const Ring& r, Local p) {
  const auto [x, y] = PlaceExactly(r, p);
  return rig::At(x, y);
}

// The outline as drawn: counterclockwise (the courtyard clockwise), or the
// other way round.
inline std::vector<Pt> Outline(const Ring& r) {
  const std::vector<Local> local = {{0, 0},       {r.a, 0},     {r.a, r.b},   {r.s, r.b},      {r.foot, r.y1}, {r.x1, r.y1},
                                    {r.x1, r.y0}, {r.x0, r.y0}, {r.x0, r.y1}, {r.foot, r.y1}, {r.s, r.b},     {0, r.b}};
  std::vector<Pt> pts;
  for (const Local p : local) pts.push_back(Place(r, p));
  std::rotate(pts.begin(), pts.begin() + r.start % static_cast<int>(pts.size()), pts.end());
  if (r.clockwise) std::reverse(pts.begin(), pts.end());
  return pts;
}

// The ring it draws, the courtyard a hole.
inline BPolygon Drawn(const Ring& r) {
  BPolygon p;
  for (const Local q : {Local{0, 0}, Local{r.a, 0}, Local{r.a, r.b}, Local{0, r.b}}) {
    const Pt t = Place(r, q);
    p.outer().push_back({t.x, t.y});
  }
  p.inners().emplace_back();
  for (const Local q : {Local{r.x0, r.y0}, Local{r.x1, r.y0}, Local{r.x1, r.y1}, Local{r.x0, r.y1}}) {
    const Pt t = Place(r, q);
    p.inners().back().push_back({t.x, t.y});
  }
  bg::correct(p);
  return p;
}

// The elements left of the floor, each a polygon.
inline std::vector<BPolygon> Pieces(const ExcavationGroup& g) {
  std::vector<BPolygon> out;
  for (const auto& e : g.excavation)
    if (e.atri() != -1) out.push_back(oracle::ToBoost(e));
  return out;
}

// The float's step near `farOut`: how far a new vertex there may lie off.
inline double Held(double farOut) {
  const float at = static_cast<float>(std::fabs(farOut) + 64);
  return std::nextafter(at, 1e9f) - at;
}

// The local rectangle [x0, x1] x [y0, y1] placed as the ring, in doubles
// from `origin`.
inline turned::slabs::Outline Box(const Ring& r, double x0, double y0, double x1, double y1, turned::slabs::Q origin) {
  turned::slabs::Outline o;
  for (const Local q : {Local{x0, y0}, Local{x1, y0}, Local{x1, y1}, Local{x0, y1}}) {
    const auto [x, y] = PlaceExactly(r, q);
    o.push_back({x - origin.x, y - origin.y});
  }
  return o;
}

// What the frame of the ring widened by w must be: valid pieces, none more
// than an element holds, that overlap nowhere, lie within the mat grown by
// w and off the courtyard shrunk by w, and hold together the area of the
// one less the other, (a + 2w)(b + 2w) - (x1 - x0 - 2w)(y1 - y0 - 2w) (the
// courtyard gone where it is 2w across or less): so they are the ring
// buffered by w, within what the floats hold. Areas by the slabs' unions,
// computed apart from any clipping. Returns the area of the pieces.
inline double ExpectRingFrame(const ExcavationGroup& g, const Ring& r, double w, double farOut) {
  namespace slabs = turned::slabs;
  const auto [ox, oy] = PlaceExactly(r, {0, 0});
  const slabs::Q origin{ox, oy};
  std::vector<slabs::Outline> pieces;
  double sum = 0, perimeter = 0;
  for (const auto& e : g.excavation) {
    if (e.atri() == -1) continue;
    EXPECT_LE(e.ptnum(), exca_layout::kMaxPoints);
    const BPolygon p = oracle::ToBoost(e);
    std::string why;
    EXPECT_TRUE(bg::is_valid(p, why)) << e.name() << ": " << why;
    perimeter += bg::perimeter(p);
    pieces.push_back(slabs::Of(e, origin));
    sum += slabs::Area(pieces.back());
  }
  const double tol = perimeter * (Held(farOut) + 1e-4) + 1e-4;
  const double wide = r.x1 - r.x0 - 2 * w, high = r.y1 - r.y0 - 2 * w;
  const bool yard = wide > 0 && high > 0;
  const double want = (r.a + 2 * w) * (r.b + 2 * w) - (yard ? wide * high : 0);
  EXPECT_NEAR(sum, want, tol);
  std::vector<const slabs::Outline*> all;
  for (const auto& p : pieces) all.push_back(&p);
  EXPECT_NEAR(slabs::UnionArea(all), sum, tol) << "pieces overlap";
  const slabs::Outline outer = Box(r, -w, -w, r.a + w, r.b + w, origin);
  all.push_back(&outer);
  EXPECT_NEAR(slabs::UnionArea(all), slabs::Area(outer), tol) << "frame beyond the mat grown by W";
  if (yard) {
    const slabs::Outline inner = Box(r, r.x0 + w, r.y0 + w, r.x1 - w, r.y1 - w, origin);
    all.back() = &inner;
    EXPECT_NEAR(slabs::UnionArea(all), sum + slabs::Area(inner), tol) << "frame in the courtyard";
  }
  return sum;
}

}  // namespace mirn::excavation::ring
