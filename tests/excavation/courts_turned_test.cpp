// Frames handed to the floor above on plans turned off the axes and placed
// far out: the floor's frames cut against each other by the overlap pass as
// the calculation leaves them, then traced for the floor above. The frames
// cover the ground the polygon library's union of the frames covers, holes
// (courts) left out, at every angle and place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "element_rig.h"
#include "excavation/contour_tracing.h"
#include "excavation/exca_frames.h"
#include "excavation/overlap_resolution.h"
#include "excavation/polygon_oracle.h"
#include "turned_floors.h"

namespace mirn::excavation::courts_turned {
namespace {

using rig::Element;
using rig::Pt;
namespace bg = oracle::bg;

using Local = std::vector<std::pair<double, double>>;

// A square of the given side about (cx, cy) in the plan's own axes.
Local Square(double cx, double cy, double side) {
  const double h = side / 2;
  return {{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}};
}

// Where a plan lies: turned by deg about (ax, ay) of its own axes, that
// point then placed at (px, py).
struct Placement {
  double deg, ax, ay, px, py;
};

std::string Name(const Placement& p) {
  return std::to_string(p.deg) + " deg about (" + std::to_string(p.ax) + ", " + std::to_string(p.ay) + ") at (" +
         std::to_string(p.px) + ", " + std::to_string(p.py) + ")";
}

TExcaElementRec Placed(const std::string& name, Local pts, const Placement& at, float depth) {
  for (auto& [u, v] : pts) u -= at.ax, v -= at.ay;
  return Element(name, turned::Placed(pts, at.deg, at.px, at.py), depth);
}

// The ロの字: 20 footing frames 3.48 m square round the border of a grid
// at 3 m (0 .. 15), 1.6 m deep: a ring -1.74 .. 16.74 round a court 1.74 ..
// 13.26, 18.48 x 18.48 - 11.52 x 11.52 = 341.5104 - 132.7104 = 208.8 m2.
std::vector<TExcaElementRec> Ring(const Placement& at) {
  std::vector<TExcaElementRec> out;
  for (double y : {0, 3, 6, 9, 12, 15})
    for (double x : {0, 3, 6, 9, 12, 15})
      if (x == 0 || x == 15 || y == 0 || y == 15) out.push_back(Placed("F1", Square(x, y, 3.48), at, -1.6f));
  return out;
}

// The T: five frames 6.76 m square (5.6 m deep) at (0, 12), (6, 12), (12,
// 12), (6, 6) and (6, 0), each overlapping its neighbour by 0.76: 5 x
// 45.6976 - 4 x 0.76 x 6.76 = 228.488 - 20.5504 = 207.9376 m2.
std::vector<TExcaElementRec> Shape(const std::vector<std::pair<double, double>>& centres, const Placement& at) {
  std::vector<TExcaElementRec> out;
  for (const auto& [x, y] : centres) out.push_back(Placed("F1", Square(x, y, 6.76), at, -5.6f));
  return out;
}
const std::vector<std::pair<double, double>> kT = {{0, 12}, {6, 12}, {12, 12}, {6, 6}, {6, 0}};
// The L: (0, 12), (0, 6), (0, 0), (6, 0), (12, 0): the same 207.9376 m2.
const std::vector<std::pair<double, double>> kL = {{0, 12}, {0, 6}, {0, 0}, {6, 0}, {12, 0}};
// The U: the L and (12, 6), (12, 12): 7 x 45.6976 - 6 x 5.1376 = 319.8832 -
// 30.8256 = 289.0576 m2.
const std::vector<std::pair<double, double>> kU = {{0, 12}, {0, 6}, {0, 0}, {6, 0}, {12, 0}, {12, 6}, {12, 12}};


// The floor as the calculation leaves it, traced for the floor above.
ExcavationGroup HandedUp(const std::vector<TExcaElementRec>& frames) {
  ExcavationGroup g = oracle::Resolved(frames);
  g.MakeExcaFrames = 1;
  ContourContext ctx;
  ctx.courts = CourtRule::kUndug;
  TraceExcaContours(g, ctx);
  return g;
}

// The frames handed up cover the ground the elements dig: their areas add
// up to the area of the elements' union (by slabs, apart from any
// clipping), and by the polygon library, on a
// grid of points 0.5 m apart those clear of every side by 0.02 m lie in a
// frame exactly where they lie in an element, in one frame at most.
void ExpectSameGround(const ExcavationGroup& g, const std::vector<TExcaElementRec>& dug, double area) {
  // Far out the vertices placed in float stand up to 0.25 mm off: each
  // side of the union moves the area by as much times its length.
  const bool far = std::fabs(dug[0].x(0)) > 100 || std::fabs(dug[0].y(0)) > 100;
  const turned::slabs::Q origin{std::round(double(dug[0].x(0))), std::round(double(dug[0].y(0)))};
  std::vector<turned::slabs::Outline> outlines;
  for (const auto& e : dug) outlines.push_back(turned::slabs::Of(e, origin));
  std::vector<const turned::slabs::Outline*> all;
  for (const auto& o : outlines) all.push_back(&o);
  const double exact = turned::slabs::UnionArea(all);
  EXPECT_NEAR(exact, area, far ? 0.05 : 0.002);
  std::vector<oracle::BPolygon> drawn, parts;
  double sum = 0;
  for (int i = 0; i < g.ExcaFrameCount; ++i) {
    drawn.push_back(oracle::ToBoost(g.excaFrame[static_cast<std::size_t>(i)]));
    sum += g.excaFrame[static_cast<std::size_t>(i)].areattl();
  }
  EXPECT_NEAR(sum, exact, far ? 0.01 : 0.002);
  double x0 = 1e12, y0 = 1e12, x1 = -1e12, y1 = -1e12;
  for (const auto& e : dug) {
    parts.push_back(oracle::ToBoost(e));
    for (const auto& q : parts.back().outer())
      x0 = std::min(x0, q.x()), y0 = std::min(y0, q.y()), x1 = std::max(x1, q.x()), y1 = std::max(y1, q.y());
  }
  int tested = 0;
  for (double x = x0 - 1; x <= x1 + 1; x += 0.5)
    for (double y = y0 - 1; y <= y1 + 1; y += 0.5) {
      const oracle::BPoint p{x, y};
      bool clear = true;
      for (const auto& d : parts) clear = clear && oracle::SideDistance(p, d.outer()) > 0.02;
      for (const auto& d : drawn) clear = clear && oracle::SideDistance(p, d.outer()) > 0.02;
      if (!clear) continue;
      ++tested;
      int in = 0;
      for (const auto& d : drawn) in += bg::within(p, d);
      bool covered = false;
      for (const auto& d : parts) covered = covered || bg::within(p, d);
      if (in != (covered ? 1 : 0)) {
        ADD_FAILURE() << "at (" << x << ", " << y << "): in " << in << " frames, dug " << covered;
        return;
      }
    }
  EXPECT_GT(tested, 500);
}

std::vector<Placement> Sweep() {
  std::vector<Placement> out;
  std::vector<double> degrees;
  for (int d = 0; d < 360; d += 15) degrees.push_back(d);
  for (double d : {0.7, 1.0, 359.3}) degrees.push_back(d);
  for (const auto& [px, py] : std::vector<std::pair<double, double>>{{3, 2}, {1000, 300}, {-4500, 2200}})
    for (double d : degrees) out.push_back({d, 3, 2, px, py});
  return out;
}

TEST(TurnedCourts, TheRingHandsUpItsGroundAtEveryAngleAndPlace) {
  for (const Placement& at : Sweep()) {
    SCOPED_TRACE(Name(at));
    const std::vector<TExcaElementRec> ring = Ring(at);
    const ExcavationGroup g = HandedUp(ring);
    EXPECT_EQ(g.ExcaFrameCount, 1);
    ExpectSameGround(g, ring, 208.8);
  }
}

TEST(TurnedCourts, ShapesHandUpEveryArm) {
  struct Case {
    const char* what;
    const std::vector<std::pair<double, double>>* centres;
    Placement at;
    double area;
  };
  const Case cases[] = {
      {"T", &kT, {359.3, 0, 0, 0, 0}, 207.9376},    {"T", &kT, {359.25, 0, 0, 0, 0}, 207.9376},
      {"T", &kT, {359.75, 0, 0, 0, 0}, 207.9376},   {"T", &kT, {89.3, 0, 0, 0, 0}, 207.9376},
      {"T", &kT, {0.7, 0, 0, 2000, 0}, 207.9376},   {"T", &kT, {105, 0, 0, 2000, 0}, 207.9376},
      {"T", &kT, {0.7, 0, 0, 0, 0}, 207.9376},      {"T", &kT, {0, 0, 0, 0, 0}, 207.9376},
      {"U", &kU, {15, 0, 0, 2000, 0}, 289.0576},    {"U", &kU, {105, 0, 0, 2000, 0}, 289.0576},
      {"U", &kU, {285, 0, 0, 2000, 0}, 289.0576},   {"L", &kL, {117, 0, 0, 2000, -1000}, 207.9376},
      {"U", &kU, {117, 0, 0, 2000, -1000}, 289.0576},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + Name(c.at));
    const std::vector<TExcaElementRec> frames = Shape(*c.centres, c.at);
    ExcavationGroup g = HandedUp(frames);
    EXPECT_EQ(g.ExcaFrameCount, 1);
    ExpectSameGround(g, frames, c.area);
    // A footing frame of the floor above (3.48 m square) on every arm
    // stands on dug ground.
    for (const auto& [x, y] : *c.centres) {
      const TExcaElementRec footing = Placed("F5", Square(x, y, 3.48), c.at, -1.6f);
      EXPECT_TRUE(ElementInside(g.poly, footing, g.excaFrame[0])) << x << ", " << y;
    }
  }
}

// Whether the sides of the outline cross one another, strictly: a slit's
// two sides run along each other and cross nothing.
bool SidesCross(const TExcaElementRec& e) {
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

// A ロの字 of four bars round a court 4 .. 16 square, the court reaching down
// a notch 10 .. 12 by 1.5 .. 4 towards the outer side: 20 x 20 - 12 x 12 -
// 2 x 2.5 = 400 - 144 - 5 = 251 m2. The frame leaves the court and its notch
// out, its slit crossing none of its sides, at every angle and place.
TEST(TurnedCourts, ACourtWithANotchTowardsTheOuterSide) {
  const Local bars[] = {
      {{0, 0}, {20, 0}, {20, 4}, {12, 4}, {12, 1.5}, {10, 1.5}, {10, 4}, {0, 4}},
      {{16, 4}, {20, 4}, {20, 16}, {16, 16}},
      {{0, 16}, {20, 16}, {20, 20}, {0, 20}},
      {{0, 4}, {4, 4}, {4, 16}, {0, 16}},
  };
  for (const Placement& at : Sweep()) {
    SCOPED_TRACE(Name(at));
    std::vector<TExcaElementRec> ring;
    for (const Local& bar : bars) ring.push_back(Placed("F1", bar, at, -1.6f));
    const ExcavationGroup g = HandedUp(ring);
    ASSERT_EQ(g.ExcaFrameCount, 1);
    ExpectSameGround(g, ring, 251.0);
    int slit = 0;
    for (int v = 0; v < g.excaFrame[0].ptnum(); ++v) slit += SlitSide(g.excaFrame[0], v);
    EXPECT_EQ(slit, 2);
    EXPECT_FALSE(SidesCross(g.excaFrame[0]));
  }
}

}  // namespace
}  // namespace mirn::excavation::courts_turned
