// Outlines traced for the floor above from large basements turned and
// placed far out hold only the points that shape them: the rings and the
// comb keep their courts and slots as at the origin, thousands of
// overlapping footings are handed up as one frame of their union, long
// bars are handed up once, and random basements hand up their union with
// no more points than at the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "excavation/contour_tracing.h"
#include "excavation/exca_frames.h"
#include "outline_shapes.h"

namespace mirn::excavation::outline_shape {
namespace {

constexpr double kNoHand = std::numeric_limits<double>::quiet_NaN();

// The rings of F1 frames 6.76 m square on the 6 m lattice, n a side: the
// outer side 6 (n - 1) + 6.76, the court 6 (n - 1) - 6.76 across, so the
// union is (6n + 0.76)^2 - (6n - 12.76)^2 = 13.52 x (12n - 12):
//   22: 132.76^2 - 119.24^2 = 13.52 x 252 = 3,407.04 m2
//   24: 144.76^2 - 131.24^2 = 13.52 x 276 = 3,731.52 m2
//   34: 204.76^2 - 191.24^2 = 13.52 x 396 = 5,353.92 m2
// The comb: the spine 126.76 x 6.76 = 856.8976 and 88 frames of the teeth
// each 6 x 6.76 = 40.56 further down, 856.8976 + 3,569.28 = 4,426.1776 m2.
// Every frame on a point of the plan held in float, as the plan places a
// member, and each frame placed whole.
TEST(OutlineShape, RingsAndTheCombKeepTheirCourtsTurnedFarOut) {
  struct Case {
    const char* what;
    Cells cells;
    Placement at;
    double area;
  };
  const Case cases[] = {
      {"ring 22", Ring(22), {30.3, 0, 0, 4800, -3000}, 3407.04},
      {"ring 24", Ring(24), {30.3, 0, 0, 4800, -3000}, 3731.52},
      {"ring 34", Ring(34), {1, 0, 0, 2000, 1500}, 5353.92},
      {"comb", Comb(), {1, 0, 0, 2000, 1500}, 4426.1776},
      {"comb", Comb(), {105, 0, 0, 2000, 1500}, 4426.1776},
      {"comb", Comb(), {30.3, 0, 0, 4800, -3000}, 4426.1776},
  };
  for (const Case& c : cases)
    for (const bool whole : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + " " + Name(c.at) + (whole ? ", frames placed whole" : ""));
      const Basement b = whole ? Whole(Lattice(c.cells)) : Lattice(c.cells);
      EXPECT_NEAR(UnionArea(b), c.area, 1e-6);
      ExcavationGroup g;
      EXPECT_TRUE(ExpectAsAtTheOrigin(b, c.at, 0, 60000, &g));
      EXPECT_EQ(g.ExcaFrameCount, 1);
      EXPECT_NEAR(FramesArea(g), c.area, FloatSlack(b, c.at));
      // The overlap pass's crossings: 0.0007 m2 a frame (handed_up.h). The
      // union of the frames in float stands off the hand figure by up to
      // FloatSlack: it is compared above.
      ExpectSameGround(g, Placed(b, c.at), kNoHand, 0.0007 * double(b.size()));
    }
}

// The row of eight frames: 48.76 x 6.76 = 329.6176 m2. The bar of 13 is
// 78.76 x 6.76 = 532.4176 m2, and two frames below it 6.76 x 12 = 81.12:
// T and L 613.5376, U 694.6576 m2. The arm of 25: 150.76 x 6.76 =
// 1,019.1376 m2. Each handed up once: one frame, nothing inside another;
// with every frame on a point of the plan held in float, and placed whole.
TEST(OutlineShape, LongShapesFarOutAreHandedUpOnce) {
  struct Case {
    const char* what;
    Cells cells;
    Placement at;
    double area;
  };
  const Case cases[] = {
      {"row of 8", Bar(8), {91.3, 0, 0, 5000, 3000}, 329.6176},
      {"T of 13", LongBar('T'), {275, 0, 0, 5000, 3000}, 613.5376},
      {"L of 13", LongBar('L'), {84, 0, 0, 5000, 3000}, 613.5376},
      {"L of 13", LongBar('L'), {91.3, 0, 0, 5000, 3000}, 613.5376},
      {"U of 13", LongBar('U'), {289, 0, 0, 5000, 3000}, 694.6576},
      {"arm of 25", Bar(25), {257.019, 0, 0, 4800, -3000}, 1019.1376},
  };
  for (const Case& c : cases)
    for (const bool whole : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + " " + Name(c.at) + (whole ? ", frames placed whole" : ""));
      const Basement b = whole ? Whole(Lattice(c.cells)) : Lattice(c.cells);
      EXPECT_NEAR(UnionArea(b), c.area, 1e-6);
      ExcavationGroup g;
      ExpectAsAtTheOrigin(b, c.at, 0, 40000, &g);
      EXPECT_EQ(g.ExcaFrameCount, 1);
      EXPECT_NEAR(FramesArea(g), c.area, FloatSlack(b, c.at));
      ExpectSameGround(g, Placed(b, c.at), kNoHand, 0.0007 * double(b.size()), 0.25);
    }
}

// 2,000 footing frames 3.0 m square at 2.8 m (45 a row: 44 rows and 20
// more), each overlapping its neighbours by 0.2 m, turned 30 degrees at
// (2000, 0): one frame, the stepped union of 126.2 x 123.4 + 56.2 x 2.8 =
// 15,573.08 + 157.36 = 15,730.44 m2 (126.2 = 44 x 2.8 + 3.0, 123.4 = 43 x
// 2.8 + 3.0, 56.2 = 19 x 2.8 + 3.0).
TEST(OutlineShape, TwoThousandOverlappingFootingsAreOneFrame) {
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "frames placed whole" : "frames on their points");
    const Basement rows = Lattice(FootingRows(2000), 3.0, 2.8, -1.1f);
    const Basement b = whole ? Whole(rows) : rows;
    EXPECT_NEAR(UnionArea(b), 15730.44, 1e-6);
    const Placement at{30, 0, 0, 2000, 0};
    // Turned alike at the origin: as many points at most.
    const ExcavationGroup o = HandedUp(Placed(b, {30, 0, 0, 0, 0}));
    const ExcavationGroup g = HandedUp(Placed(b, at));
    ASSERT_EQ(g.ExcaFrameCount, 1);
    // The union's outline in float at 2 km: 504.8 m of sides, each vertex
    // within the float's step, 504.8 x 0.000122 = 0.062 m2.
    EXPECT_NEAR(g.excaFrame[0].areattl(), 15730.44, FloatSlack(b, at));
    ASSERT_EQ(o.ExcaFrameCount, 1);
    EXPECT_LE(g.excaFrame[0].ptnum(), o.excaFrame[0].ptnum());
    ExpectSameGround(g, Placed(b, at), kNoHand, 0, 1.0);
  }
}

// The same floor with the cells (i, j), i and j 1 modulo 4, left empty and
// passed over: 2,000 footings in rows 0 .. 46 of 45 (the 12 rows 1, 5 ..
// 45 of them 34) and 17 in row 47, round 12 x 11 = 132 courts each 2 x
// 2.8 - 3.0 = 2.6 m square.
// Outline 126.2 x 131.8 + 47.8 x 2.8 = 16,633.16 + 133.84 = 16,767.0, the
// union 16,767.0 - 132 x 6.76 = 16,767.0 - 892.32 = 15,874.68 m2. More
// courts than the frames hold: at the origin some are counted as dug (the
// documented rule); turned at (2000, 0) no more are, none of the ground
// dug is left out, and no frame holds more points.
TEST(OutlineShape, TwoThousandFootingsWithCourtsAsAtTheOrigin) {
  const Basement b = Lattice(FootingRows(2000, 4), 3.0, 2.8, -1.1f);
  ASSERT_EQ(b.size(), 2000u);
  EXPECT_NEAR(UnionArea(b), 15874.68, 1e-6);
  ExpectAsAtTheOrigin(b, {30, 0, 0, 2000, 0}, 0, 60000);
}

// A few hundred random basements, fixed seed.
TEST(OutlineShape, RandomBasementsAsAtTheOrigin) { RandomBasementsAsAtTheOrigin(300, 128); }

}  // namespace
}  // namespace mirn::excavation::outline_shape
