// The outline checks on floors too large for the default run: 5,000
// overlapping footings turned far out, and more random basements
// (MIRN_OUTLINE_BASEMENTS of them, 1,000 unless told).
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "outline_shapes.h"

namespace mirn::excavation::outline_shape {
namespace {

// 5,000 footing frames 3.0 m square at 2.8 m, 71 a row: 70 rows and 30
// more, turned 30 degrees at (2000, 0): one frame, 199.0 x 196.2 + 84.2 x
// 2.8 = 39,043.8 + 235.76 = 39,279.56 m2 (199.0 = 70 x 2.8 + 3.0, 196.2 =
// 69 x 2.8 + 3.0, 84.2 = 29 x 2.8 + 3.0).
TEST(OutlineShapeSlow, FiveThousandOverlappingFootingsAreOneFrame) {
  const Basement b = Lattice(FootingRows(5000), 3.0, 2.8, -1.1f);
  EXPECT_NEAR(UnionArea(b), 39279.56, 1e-6);
  const Placement at{30, 0, 0, 2000, 0};
  const ExcavationGroup g = HandedUp(Placed(b, at));
  ASSERT_EQ(g.ExcaFrameCount, 1);
  // 796 m of sides in float at 2 km, within the float's step, 0.000122 m:
  // 0.097 m2.
  EXPECT_NEAR(g.excaFrame[0].areattl(), 39279.56, FloatSlack(b, at));
  ExpectSameGround(g, Placed(b, at), std::numeric_limits<double>::quiet_NaN(), 0, 1.5);
}

// Of many, a few in a thousand may stand apart from the origin: a bevel of
// a few points more where frames meet at a corner, or an area a hair past
// the float's step.
TEST(OutlineShapeSlow, ManyRandomBasementsAsAtTheOrigin) {
  const char* n = std::getenv("MIRN_OUTLINE_BASEMENTS");
  const int count = n ? std::atoi(n) : 1000;
  RandomBasementsAsAtTheOrigin(count, 1128, count / 200);
}

}  // namespace
}  // namespace mirn::excavation::outline_shape
