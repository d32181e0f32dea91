#pragma once
// Frames handed to the floor above, traced from a floor of frames placed
// anywhere: where a plan lies, the floor as the calculation leaves it, and
// what the frames must cover against the polygon library.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "element_rig.h"
#include "excavation/contour_tracing.h"
#include "excavation/overlap_resolution.h"
#include "excavation/polygon_oracle.h"
#include "turned_floors.h"

namespace mirn::excavation::handed_up {

using rig::Element;
namespace bg = oracle::bg;

using Local = std::vector<std::pair<double, double>>;

// A square of the given side about (cx, cy) in the plan's own axes.
inline Local Square(double cx, double cy, double side) {
  const double h = side / 2;
  return {{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}};
}

// Where a plan lies: turned by deg about (ax, ay) of its own axes, that
// point then placed at (px, py).
struct Placement {
  double deg, ax, ay, px, py;
};

inline std::string Name(const Placement& p) {
  return std::to_string(p.deg) + " deg about (" + std::to_string(p.ax) + ", " + std::to_string(p.ay) + ") at (" +
         std::to_string(p.px) + ", " + std::to_string(p.py) + ")";
}

inline TExcaElementRec Placed(const std::string& name, Local pts, const Placement& at, float depth) {
  for (auto& [u, v] : pts) u -= at.ax, v -= at.ay;
  return Element(name, turned::Placed(pts, at.deg, at.px, at.py), depth);
}

// The floor as the calculation leaves it, traced for the floor above.
inline ExcavationGroup HandedUp(const std::vector<TExcaElementRec>& frames) {
  ExcavationGroup g = oracle::Resolved(frames);
  g.MakeExcaFrames = 1;
  ContourContext ctx;
  ctx.courts = CourtRule::kUndug;
  TraceExcaContours(g, ctx);
  return g;
}

// The frames handed up cover the ground the elements dig: their areas add
// up to the area of the elements' union (by slabs, apart from any
// clipping; `area`, when a number, is the same worked by hand), give or
// take `closed` m2 of the gaps under 0.01 m the frames close over; and by
// the polygon library, on a grid of points `step` m apart those clear of
// every side by 0.02 m lie in a frame exactly where they lie in an element,
// in one frame at most.
inline void ExpectSameGround(const ExcavationGroup& g, const std::vector<TExcaElementRec>& dug, double area,
                             double closed = 0, double step = 0.5) {
  // Far out the vertices placed in float stand up to 0.25 mm off: each
  // side of the union moves the area by as much times its length.
  const bool far = std::fabs(dug[0].x(0)) > 100 || std::fabs(dug[0].y(0)) > 100;
  const turned::slabs::Q origin{std::round(double(dug[0].x(0))), std::round(double(dug[0].y(0)))};
  std::vector<turned::slabs::Outline> outlines;
  for (const auto& e : dug) outlines.push_back(turned::slabs::Of(e, origin));
  std::vector<const turned::slabs::Outline*> all;
  for (const auto& o : outlines) all.push_back(&o);
  const double exact = turned::slabs::UnionArea(all);
  if (!std::isnan(area)) {
    EXPECT_NEAR(exact, area, far ? 0.05 : 0.002);
  }
  std::vector<oracle::BPolygon> drawn, parts;
  double sum = 0;
  for (int i = 0; i < g.ExcaFrameCount; ++i) {
    const TExcaElementRec& f = g.excaFrame[static_cast<std::size_t>(i)];
    EXPECT_LE(f.ptnum(), exca_layout::kMaxPoints - 1) << f.name();
    drawn.push_back(oracle::ToBoost(f));
    sum += f.areattl();
  }
  // The overlap pass holds each crossing it makes to 0.1 mm: 0.05 mm off
  // across sides of up to 6.76 m each way moves the area by up to 0.5 x
  // 0.00005 x 13.52 = 0.00034 m2, and a piece has a crossing or two.
  int pieces = 0;
  for (const auto& e : g.excavation) pieces += e.atri() != -1 && e.ptnum() >= 3;
  EXPECT_NEAR(sum, exact, (far ? 0.01 : 0.002) + closed + (dug.size() > 5 ? 0.0007 * pieces : 0));
  // Each outline's box grown by the clearance: only those holding a point
  // are asked about it.
  struct Boxed {
    const oracle::BPolygon* p;
    double x0, y0, x1, y1;
  };
  auto boxed = [](const std::vector<oracle::BPolygon>& polys) {
    std::vector<Boxed> out;
    for (const auto& p : polys) {
      Boxed b{&p, 1e12, 1e12, -1e12, -1e12};
      for (const auto& q : p.outer())
        b.x0 = std::min(b.x0, q.x()), b.y0 = std::min(b.y0, q.y()), b.x1 = std::max(b.x1, q.x()),
        b.y1 = std::max(b.y1, q.y());
      b.x0 -= 0.03, b.y0 -= 0.03, b.x1 += 0.03, b.y1 += 0.03;
      out.push_back(b);
    }
    return out;
  };
  for (const auto& e : dug) parts.push_back(oracle::ToBoost(e));
  const std::vector<Boxed> partBoxes = boxed(parts), drawnBoxes = boxed(drawn);
  double x0 = 1e12, y0 = 1e12, x1 = -1e12, y1 = -1e12;
  for (const auto& b : partBoxes) x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
  int tested = 0;
  for (double x = x0 - 1; x <= x1 + 1; x += step)
    for (double y = y0 - 1; y <= y1 + 1; y += step) {
      const oracle::BPoint p{x, y};
      auto holding = [&](const Boxed& b) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; };
      bool clear = true;
      for (const auto& b : partBoxes)
        if (clear && holding(b)) clear = oracle::SideDistance(p, b.p->outer()) > 0.02;
      for (const auto& b : drawnBoxes)
        if (clear && holding(b)) clear = oracle::SideDistance(p, b.p->outer()) > 0.02;
      if (!clear) continue;
      ++tested;
      int in = 0;
      for (const auto& b : drawnBoxes) in += holding(b) && bg::within(p, *b.p);
      bool covered = false;
      for (const auto& b : partBoxes) covered = covered || (holding(b) && bg::within(p, *b.p));
      if (in != (covered ? 1 : 0)) {
        ADD_FAILURE() << "at (" << x << ", " << y << "): in " << in << " frames, dug " << covered;
        return;
      }
    }
  EXPECT_GT(tested, 500);
}

inline std::vector<Placement> Sweep() {
  std::vector<Placement> out;
  std::vector<double> degrees;
  for (int d = 0; d < 360; d += 15) degrees.push_back(d);
  for (double d : {0.7, 1.0, 359.3}) degrees.push_back(d);
  for (const auto& [px, py] : std::vector<std::pair<double, double>>{{3, 2}, {1000, 300}, {-4500, 2200}})
    for (double d : degrees) out.push_back({d, 3, 2, px, py});
  return out;
}

// Whether the sides of the outline cross one another, strictly: a slit's
// two sides run along each other and cross nothing.
inline bool SidesCross(const TExcaElementRec& e) {
  const auto pts = clip::PointsOf(e);
  const std::size_t n = pts.size();
  auto turn = [](clip::P a, clip::P b, clip::P c) {
    const double t = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y);
    return (t > 1e-9) - (t < -1e-9);
  };
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const clip::P a = pts[i], b = pts[(i + 1) % n], c = pts[j], d = pts[(j + 1) % n];
      if (turn(a, b, c) * turn(a, b, d) < 0 && turn(c, d, a) * turn(c, d, b) < 0) return true;
    }
  return false;
}

}  // namespace mirn::excavation::handed_up
