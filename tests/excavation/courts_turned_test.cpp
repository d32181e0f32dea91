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
#include "handed_up.h"
#include "turned_floors.h"

namespace mirn::excavation::courts_turned {
namespace {

using namespace handed_up;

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
