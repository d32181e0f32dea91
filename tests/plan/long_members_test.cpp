// Basements tied by footing beams of 456 m, each beam one member, on plans
// turned by whole degrees and placed far out: every beam widened as on the
// axes, 根切 and 枠長 as by hand, no frame refused. The depths listed in a
// picked frame 1 km long.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "excavation/frame_widening.h"
#include "long_member_floors.h"
#include "outline_floors.h"
#include "plan/exca_editing.h"
#include "plan/plan_store.h"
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

// A frame 1,000 x 10 m picked round a row of footings, turned by whole
// degrees and placed far out: the depths of the footings in it, at 1.2 m
// in its middle and at 1.5 m a third along, are listed, the footing at
// 0.8 m beside it is not.
TEST(LongMembers, DepthsInAPickedFrameOfAKilometre) {
  namespace pl = excavation::pick_layout;
  for (const double deg : {0.97, 30.0, 89.03}) {
    for (const double ox : {0.0, 3000.0}) {
      SCOPED_TRACE(std::to_string(deg) + " degrees at " + std::to_string(ox));
      const double c = std::cos(deg * 3.141592653589793 / 180), s = std::sin(deg * 3.141592653589793 / 180);
      auto at = [&](double u, double v) {
        return std::pair<float, float>{static_cast<float>(ox + u * c - v * s), static_cast<float>(-ox + u * s + v * c)};
      };
      // A footing 2 m square about (u, v).
      auto footing = [&](double u, double v, float depth) {
        excavation::TExcaElementRec e{};
        e.set_name("F1");
        e.set_Cdepth(depth);
        e.set_ptnum(4);
        int i = 0;
        for (const auto& [du, dv] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}}) {
          const auto [x, y] = at(u + du, v + dv);
          e.set_point(i++, x, y);
        }
        return e;
      };
      plan::TFszStore store(1);
      auto& g = store.exca;
      g.PickPointCount = 4;
      int i = 0;
      for (const auto& [u, v] : {std::pair{0.0, -5.0}, {1000.0, -5.0}, {1000.0, 5.0}, {0.0, 5.0}}) {
        const auto [x, y] = at(u, v);
        g.PickPoints[static_cast<std::size_t>(i)].SetAt<float>(pl::kX1, x);
        g.PickPoints[static_cast<std::size_t>(i++)].SetAt<float>(pl::kY1, y);
      }
      g.excavation = {footing(500, 0, -1.2f), footing(1000.0 / 3, 0, -1.5f), footing(500, 20, -0.8f)};
      g.ExcaCount = 3;
      EXPECT_EQ(plan::ListDepthsInFrame(store), (std::vector<std::string>{"-1200", "-1500"}));
    }
  }
}

}  // namespace
}  // namespace mirn::outline_shape_floors
