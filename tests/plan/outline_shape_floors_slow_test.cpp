// The outline checks through the plan on a floor too large for the default
// run: 5,000 footings turned 30 degrees at (2000, 0) against the same at 0.
#include <gtest/gtest.h>

#include <string>

#include "outline_floors.h"
#include "support/test_support.h"

namespace mirn::outline_shape_floors {
namespace {

// 5,000 footing frames 3.0 m square at 2.8 m, 71 a row: 70 rows and 30
// more. Handed up as one frame of 199.0 x 196.2 + 84.2 x 2.8 = 39,043.8 +
// 235.76 = 39,279.56 m2 (199.0 = 70 x 2.8 + 3.0, 196.2 = 69 x 2.8 + 3.0,
// 84.2 = 29 x 2.8 + 3.0); 枠長 round its box, 199.0 wide and 196.2 + 2.8
// = 199.0 high, 4 x 199.0 = 796.0 m; turned as at 0, the floor's elements
// unchanged.
TEST(OutlineShapeFloorsSlow, FiveThousandFootingsTurnedAsAtZero) {
  test::TempDir dir;
  test::RunFixtureWriter({"footing-grids-turned", dir.path(), "5000@0@0@0@0", "5000@30@2000@0@0"});
  for (const char* floor : {"5000@0@0@0@0", "5000@30@2000@0@0"}) {
    SCOPED_TRACE(floor);
    const std::string folder = dir / floor;
    {
      Opened o(folder);
      o.Calculate();
      // 796 m of sides within the float's step at 2 km, 0.000122 m.
      EXPECT_NEAR(FrameLengthsLeaveTheFloor(o.s), 796.0, 0.01);
    }
    const Handed h = HandUp(folder);
    EXPECT_EQ(h.frames, 1);
    EXPECT_NEAR(h.area, 39279.56, 796.0 * 0.000122 + 0.002);
  }
}

}  // namespace
}  // namespace mirn::outline_shape_floors
