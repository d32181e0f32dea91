// Outlines of large basements turned and placed far out, through the plan:
// the rings and the comb hand up their union with the court and slots left
// out, so that the floor above's footings there count (total and 集計's
// 根切, 残土 and 埋戻) over a floor visit and a reopening; long bars far
// out are handed up once. 枠長 only measures: the elements of the floor
// stay as they were to the byte, the body frame of the floor above is the
// same as without it, and a large floor turned 30 degrees 2 km out
// measures as at 0.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "excavation/clip_outline.h"
#include "excavation/polygon_oracle.h"
#include "gathered_rows.h"
#include "ground_floor_steps.h"
#include "plan_user.h"
#include "outline_floors.h"
#include "plan_window_rig.h"
#include "support/test_support.h"

namespace mirn::outline_shape_floors {
namespace {

using excavation::TExcaElementRec;

// The float's step at a coordinate of the given size.
double Held(double at) {
  const float x = static_cast<float>(std::fabs(at) + 64);
  return std::nextafter(x, 1e9f) - x;
}

// The projects: on 基礎 F1 2.4 m square (frames 6.76 m square at 5.6 m) on
// the 6 m lattice, turned with the plan and placed with its (0, 0) at
// `at`; on B1F/1G F5 2.0 m square, their frames 3.48 m square at 1.6 m
// below SL, 12.1104 m2 held as 12.110, counted 12.110 x 1.6 = 19.376 m3
// each where nothing below digs, its 残土 2.48 (as in the court floors).
struct Basement {
  const char* project;
  double at;        // the larger coordinate of where it lies
  double below;     // the union, m2
  double outline;   // the union's sides, m
  int frames;       // F1 on 基礎
  int counted;      // F5 off the frames below: in the court, the slots, off the shape
  int footings;     // F5 in all
};

// Rings of n a side (4 (n - 1) frames): the union 13.52 x (12n - 12) m2,
// sides 4 x (6n + 0.76) + 4 x (6n - 12.76) = 48n - 48 m; F5 on the four
// corners and four middles of the sides, two in the court, one off: 11,
// three counted, 3 x 19.376 = 58.128 m3, 残土 11 x 2.48 = 27.28.
//   22: 3,407.04 m2, 1,008 m;  24: 3,731.52 m2, 1,104 m;  34: 5,353.92 m2,
//   1,584 m.
// The comb (109 frames): 856.8976 + 88 x 40.56 = 4,426.1776 m2; its sides
// the box 2 x (126.76 + 54.76) = 363.04 and the ten slots 48 m deep each
// side, 363.04 + 960 = 1,323.04 m; F5 on the tip of the 11 teeth and both
// ends of the spine, two in the slots, one off: 16, three counted, 残土
// 16 x 2.48 = 39.68.
// The row of 8: 48.76 x 6.76 = 329.6176 m2, sides 2 x (48.76 + 6.76) =
// 111.04 m; the T of 13 and 2: 613.5376 m2, sides 2 x (78.76 + 18.76) =
// 195.04 m; the arm of 25: 150.76 x 6.76 = 1,019.1376 m2, sides 2 x
// (150.76 + 6.76) = 315.04 m; F5 on every frame and one off, that one
// counted: 19.376 m3, 残土 9, 16 and 26 x 2.48 = 22.32, 39.68 and 64.48.
// The ring of 22 and the comb on the axes at the origin as well: there
// 集計 takes a footing's row as 3.480 x 3.480 x 1.600 = 19.377 (3 x 19.377
// = 58.131), where turned it takes its area, 12.110 x 1.600 = 19.376.
const Basement kBasements[] = {
    {"ring22-0", 0, 3407.04, 1008, 84, 3, 11},          {"comb-0", 0, 4426.1776, 1323.04, 109, 3, 16},
    {"ring22-30.3", 4800, 3407.04, 1008, 84, 3, 11},    {"ring24-30.3", 4800, 3731.52, 1104, 92, 3, 11},
    {"ring34-1", 2000, 5353.92, 1584, 132, 3, 11},      {"comb-1", 2000, 4426.1776, 1323.04, 109, 3, 16},
    {"comb-105", 2000, 4426.1776, 1323.04, 109, 3, 16}, {"comb-30.3", 4800, 4426.1776, 1323.04, 109, 3, 16},
    {"row8-91.3", 5000, 329.6176, 111.04, 8, 1, 9},     {"t13-275", 5000, 613.5376, 195.04, 15, 1, 16},
    {"arm25-257.019", 4800, 1019.1376, 315.04, 25, 1, 26},
};

// 集計 of B1F/1G: its 根切 and 残土 rows add up to `dug` and `surplus`,
// and its balancing 埋戻 row reads (dug)-(surplus) to two places and
// gives dug - surplus. Far out each counted footing's area may stand a
// float's step off along its 13.92 m of sides, so its 根切 the 0.001 it
// is held to: the figures are taken within `slack`.
void ExpectGathered(WindowRig& w, double dug, double surplus, double slack) {
  double gotDug = 0, gotSurplus = 0;
  for (const auto& r : GatheredRows(w, kGroundFloor, totals::kExcavationItem))
    gotDug += r.Result().empty() ? 0.0 : std::stod(r.Result());
  for (const auto& r : GatheredRows(w, kGroundFloor, totals::kSurplusItem))
    gotSurplus += r.Result().empty() ? 0.0 : std::stod(r.Result());
  EXPECT_NEAR(gotDug, dug, slack);
  EXPECT_NEAR(gotSurplus, surplus, 0.0005);
  std::vector<totals::TAddDetailRec> balancing;
  for (const auto& r : GatheredRows(w, kGroundFloor, totals::kBackfillItem))
    if (r.Name() == totals::kBalancingRowName) balancing.push_back(r);
  ASSERT_EQ(balancing.size(), 1u);
  double a = 0, b = 0;
  ASSERT_EQ(std::sscanf(balancing[0].Formula().c_str(), "(%lf)-(%lf)", &a, &b), 2) << balancing[0].Formula();
  EXPECT_NEAR(a, dug, slack + 0.005) << balancing[0].Formula();
  EXPECT_NEAR(b, surplus, 0.005) << balancing[0].Formula();
  EXPECT_NEAR(std::stod(balancing[0].Result()), dug - surplus, slack);
}

// The frames from below on the shown floor, and whether each point lies in
// one of them.
std::vector<excavation::oracle::BPolygon> FramesBelow(plan::TFsz& f) {
  std::vector<excavation::oracle::BPolygon> out;
  for (const auto& e : f.Session().store->exca.excavation)
    if (e.atri() != -1 && e.CPart() == excavation::kPartBelow) out.push_back(excavation::oracle::ToBoost(e));
  return out;
}

TEST(OutlineShapeFloors, CourtsAndSlotsOfLargeBasementsCountOnTheFloorAbove) {
  const std::string root = test::WrittenFixtures("outline-shape-projects");
  for (const Basement& b : kBasements) {
    SCOPED_TRACE(b.project);
    // The union's sides a float's step off, and the overlap pass's
    // crossings, 0.0007 m2 a frame.
    const double areaSlack = b.outline * Held(b.at) + 0.0007 * b.frames;
    const double total = 19.376 * b.counted, surplus = 2.48 * b.footings;
    const double gathered = (b.at == 0 ? 19.377 : 19.376) * b.counted;
    // Far out each counted footing 0.25 mm x 13.92 m = 0.0035 m2 off, x 1.6.
    const double slack = b.at > 100 ? 0.006 * b.counted + 0.0005 : 0.0005;
    WindowRig w(WrittenProject{root + "/" + b.project});
    WithPlanWindow(w, [&](plan::TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      // The middle of every frame of 基礎 is dug: it lies in one frame from
      // below on B1F/1G.
      std::vector<excavation::oracle::BPoint> middles;
      for (const auto& e : f.Session().store->exca.excavation) {
        if (e.atri() == -1 || e.ptnum() < 3 || e.name() != "F1") continue;
        double x = 0, y = 0;
        for (int v = 0; v < e.ptnum(); ++v) x += e.x(v), y += e.y(v);
        middles.push_back({x / e.ptnum(), y / e.ptnum()});
      }
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_EQ(f.Session().store->exca.FrameBelowCount, 1);
      EXPECT_NEAR(BelowArea(f), b.below, areaSlack);
      const auto frames = FramesBelow(f);
      int out = 0;
      // (A middle may lie on the slit to the court: on a side, not off them.)
      for (const auto& m : middles) {
        int in = 0, on = 0;
        for (const auto& p : frames) in += excavation::oracle::bg::within(m, p), on += excavation::oracle::bg::covered_by(m, p);
        out += on == 0 || in > 1;
      }
      EXPECT_EQ(out, 0) << "of " << middles.size() << " frames of 基礎 not in one frame from below";
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      EXPECT_NEAR(Total(f), total, slack);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), total, slack);
      EXPECT_NEAR(BelowArea(f), b.below, areaSlack);
    });
    WithPlanWindow(w, [&](plan::TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), total, slack);
      EXPECT_NEAR(BelowArea(f), b.below, areaSlack);
    });
    ExpectGathered(w, gathered, surplus, slack);
  }
}

// The T (a bar of 5 x 2 points over a stem of 3 x 2) and the L (4 x 4 less
// its 2 x 2 corner), F1 on every point of 基礎, C1 0.8 m and G1 0.4 m on
// B1F/1G. 枠長 on 基礎 goes round the frames 6.76 m square: the T is 30.76
// wide and 6.76 + 18 = 24.76 high, and like the L (24.76 square) meets
// every line across it once, so its outline is its box's, 2 x (30.76 +
// 24.76) = 111.04 m, the L's 4 x 24.76 = 99.04 m. The body frame of B1F/1G
// is the columns' outline less the girders' set-back of (0.8 - 0.4) / 2 =
// 0.2 along the outer spans of 6 - 0.8 = 5.2:
//   T: 24.8 x 6.8 + 12.8 x 12.0 - 14 x 5.2 x 0.2 = 168.64 + 153.6 - 14.56
//      = 307.68 m2 (outer spans: 4 on top, 1 each end, 1 + 1 under the
//      bar, 2 + 2 down the stem, 2 along its foot);
//   L: 18.8 x 6.8 + 6.8 x 12.0 - 12 x 5.2 x 0.2 = 127.84 + 81.6 - 12.48
//      = 196.96 m2 (3 along the foot, 1 up its end, 2 along its top, 2 up
//      the leg, 1 across its top, 3 down the back).
TEST(OutlineShapeFloors, FrameLengthOnlyMeasures) {
  struct Case {
    const char* project;
    double at, length, body;
  };
  const Case cases[] = {
      {"t-0", 0, 111.04, 307.68},
      {"t-45", 1732, 111.04, 307.68},
      {"l-0", 0, 99.04, 196.96},
      {"l-193.64", 934.6, 99.04, 196.96},
  };
  const std::string root = test::WrittenFixtures("outline-shape-tied");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project);
    // The outlines' sides a float's step off.
    const double slack = 0.002 + 2 * c.length * Held(c.at);
    double withLength = 0, without = 0;
    for (const bool measure : {false, true}) {
      SCOPED_TRACE(measure ? "with 枠長" : "without 枠長");
      Opened o(root + "/" + c.project);
      o.Calculate();
      if (measure) {
        EXPECT_NEAR(FrameLengthsLeaveTheFloor(o.s), c.length, 2 * c.length * Held(c.at) + 0.001);
      }
      ASSERT_TRUE(o.s.ChangeFloor(kGroundFloor));
      o.s.store->exca.YoboriTargets.fill(1);
      o.s.AfterConditions();
      EXPECT_TRUE(o.s.Calculate(false).done);
      const auto& g = o.s.store->exca;
      double body = 0;
      for (int i = 0; i < g.BodyFrameCount; ++i) body += g.bodyframe[static_cast<std::size_t>(i)].areattl();
      EXPECT_EQ(g.BodyFrameCount, 1);
      EXPECT_NEAR(body, c.body, slack);
      (measure ? withLength : without) = body;
    }
    EXPECT_NEAR(withLength, without, 0.002);
  }
}

// 2,000 footing frames 3.0 m square at 2.8 m (the footing-grids floor):
// 45 a row, 44 rows and 20 more; its outline steps once, and meets every
// line across it once, so it measures as its box, 126.2 wide (44 x 2.8 +
// 3.0) and 126.2 high (43 x 2.8 + 3.0 + 2.8): 4 x 126.2 = 504.8 m. With
// the cells (i, j), i and j 1 modulo 4, left empty and passed over (132
// courts 2.6 m square), 48 rows, the last of 17: 126.2 wide, 46 x 2.8 +
// 3.0 + 2.8 = 134.6 high, 2 x (126.2 + 134.6) = 521.6 m, round the
// outside alone as 枠長 goes. Turned 30 degrees at (2000, 0) the same, and
// the floor's elements unchanged.
TEST(OutlineShapeFloors, FrameLengthOfALargeFloorTurnedAsAtZero) {
  const std::string root = test::WrittenFixtures("outline-shape-grids");
  struct Case {
    const char* at0;
    const char* at30;
    double length;
  };
  for (const Case& c : {Case{"2000@0@0@0@0", "2000@30@2000@0@0", 504.8}, Case{"2000@0@0@0@4", "2000@30@2000@0@4", 521.6}}) {
    SCOPED_TRACE(c.at30);
    float lengths[2] = {0, 0};
    int k = 0;
    for (const char* floor : {c.at0, c.at30}) {
      SCOPED_TRACE(floor);
      Opened o(root + "/" + floor);
      o.Calculate();
      lengths[k++] = FrameLengthsLeaveTheFloor(o.s);
    }
    EXPECT_NEAR(lengths[0], c.length, 0.005);
    // 504.8 m of sides, each end within the float's step at 2 km.
    EXPECT_NEAR(lengths[1], c.length, 0.01);
    EXPECT_NEAR(lengths[1], lengths[0], 0.01);
  }
}

// The same floors computed and left for floor 2: the frames handed up, as
// stored. Without courts one frame of the union, 126.2 x 123.4 + 56.2 x
// 2.8 = 15,573.08 + 157.36 = 15,730.44 m2, at 0 and turned; with courts
// more than a frame holds: frames that tile the union, every court left
// out, 126.2 x 131.8 + 47.8 x 2.8 - 132 x 2.6 x 2.6 = 16,633.16 + 133.84 -
// 892.32 = 15,874.68 m2, at 0 and turned (laid out in other pieces).
TEST(OutlineShapeFloors, LargeFloorsTurnedHandUpAsAtZero) {
  const std::string root = test::WrittenFixtures("outline-shape-grids");
  auto handUp = [&](const char* floor) {
    SCOPED_TRACE(floor);
    return HandUp(root + "/" + floor);
  };
  // 504.8 m of sides (the courts' 132 x 10.4 m more) within the float's
  // step at 2 km, 0.000122 m.
  const Handed plain0 = handUp("2000@0@0@0@0"), plain30 = handUp("2000@30@2000@0@0");
  EXPECT_EQ(plain0.frames, 1);
  EXPECT_NEAR(plain0.area, 15730.44, 0.01);
  EXPECT_EQ(plain30.frames, 1);
  EXPECT_NEAR(plain30.area, 15730.44, 504.8 * 0.000122 + 0.002);
  const Handed courts0 = handUp("2000@0@0@0@4"), courts30 = handUp("2000@30@2000@0@4");
  EXPECT_GT(courts0.frames, 1);
  EXPECT_GT(courts30.frames, 1);
  EXPECT_NEAR(courts0.area, 15874.68, 0.01);
  EXPECT_NEAR(courts30.area, 15874.68, (521.6 + 132 * 10.4) * 0.000122 + 0.01);
}

}  // namespace
}  // namespace mirn::outline_shape_floors
