// Basements tied by footing beams of 456 m, each beam one member, on plans
// turned by whole degrees and placed far out: every beam widened as on the
// axes, 根切 and 枠長 as by hand, no frame refused.
#include <gtest/gtest.h>

#include <string>

#include "excavation/frame_widening.h"
#include "long_member_floors.h"
#include "outline_floors.h"
#include "support/test_support.h"

namespace mirn::outline_shape_floors {
namespace {

// 2 rows of 77 footings at 6 m tied by 2 beams of 76 x 6 = 456 m and 77 of
// 6 m: 154 footings, 2 x 76 + 77 = 229 pieces of beam:
//   根切 154 x 24.086 + 229 x 6.717 = 3,709.244 + 1,538.193 = 5,247.437 m3.
// 枠長 round the outline of 459.88 x 9.88 (456 + 3.88, 6 + 3.88), its sides
// stepping in (3.88 - 1.98) / 2 = 0.95 to the beam and out again on both
// sides of the 76 gaps along each row and of the one gap at each end:
//   2 x (459.88 + 9.88) + (2 x 76 + 2) x 2 x 0.95 = 939.52 + 292.6
//   = 1,232.12 m.
TEST(LongMembers, BeamsOf456MetresWidenedAtAnyAngleAndPlace) {
  const std::string root = test::WrittenFixtures("long-members");
  struct Case {
    const char* project;
    double farOut;  // the largest coordinate of the plan
  };
  const Case cases[] = {{"long-0", 460},         {"long-0.97", 460},        {"long-30", 460}, {"long-89.03", 460},
                        {"long-0.97-far", 2460}, {"long-29.97-far", 4240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project);
    Opened o(root + "/" + c.project);
    o.Calculate();
    EXPECT_EQ(Refusals(o), 0);
    ExpectTied(o.s.store->exca, {154, 229}, c.farOut);
    // 1,232.12 m of sides, each end within the float's step.
    EXPECT_NEAR(FrameLengthsLeaveTheFloor(o.s), 1232.12, 0.002 + 2 * 1232.12 * Held(c.farOut));
  }
}

// 13 rows of 77 footings (1,001) tied by 13 beams of 456 m and 77 of 72 m:
// 13 x 76 + 77 x 12 = 988 + 924 = 1,912 pieces of beam:
//   1,001 x 24.086 + 1,912 x 6.717 = 24,110.086 + 12,842.904 = 36,952.990 m3
// at 0 and turned 30 degrees.
TEST(LongMembers, TiedFloorOfAThousandFootingsTurnedAsAtZero) {
  const std::string root = test::WrittenFixtures("long-members");
  float total[2] = {0, 0};
  int k = 0;
  for (const char* project : {"rows13-0", "rows13-30"}) {
    SCOPED_TRACE(project);
    Opened o(root + "/" + project);
    o.Calculate();
    EXPECT_EQ(Refusals(o), 0);
    ExpectTied(o.s.store->exca, {1001, 1912}, 460);
    total[k++] = o.s.store->exca.ExcaTotal;
  }
  EXPECT_NEAR(total[1], total[0], TiedSlack({1001, 1912}, 460));
}

}  // namespace
}  // namespace mirn::outline_shape_floors
