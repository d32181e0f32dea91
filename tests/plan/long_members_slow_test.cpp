// A tied floor too large for the default run: 9,801 footings tied by beams
// of 588 m, turned 30 degrees, against the same floor at 0.
#include <gtest/gtest.h>

#include <string>

#include "long_member_floors.h"
#include "support/test_support.h"

namespace mirn::outline_shape_floors {
namespace {

// 99 x 99 footings at 6 m tied by 2 x 99 beams of 98 x 6 = 588 m, each one
// member: 9,801 footings and 2 x 99 x 98 = 19,404 pieces of beam:
//   9,801 x 24.086 + 19,404 x 6.717 = 236,066.886 + 130,336.668
//   = 366,403.554 m3
// at 0 and turned 30 degrees (its corners then up to 588 x (cos 30 + sin
// 30) = 803 m out), no frame refused.
TEST(LongMembersSlow, TenThousandTiedFootingsTurnedAsAtZero) {
  const std::string root = test::WrittenFixtures("long-members-large");
  const Tied tied{9801, 19404};
  float total[2] = {0, 0};
  int k = 0;
  for (const char* project : {"tied99-0", "tied99-30"}) {
    SCOPED_TRACE(project);
    Opened o(root + "/" + project);
    o.Calculate();
    EXPECT_EQ(Refusals(o), 0);
    ExpectTied(o.s.store->exca, tied, 810);
    total[k++] = o.s.store->exca.ExcaTotal;
  }
  EXPECT_NEAR(total[1], total[0], TiedSlack(tied, 810));
}

}  // namespace
}  // namespace mirn::outline_shape_floors
