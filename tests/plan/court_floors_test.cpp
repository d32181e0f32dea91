// Courts through the plan window: a 総掘 round the border of a grid of
// footings takes none of those in its court under it.
//
// Every footing is F1, 2.0 m square, its frame 1.6 m below SL widened by
// 0.3 x 1.6 / 2 + 0.5 = 0.74: 3.48 x 3.48 = 12.1104 m2, counted 12.110 x
// 1.6 = 19.376 m3 (each element's area and volume rounded to 0.001).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "mass_picks.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "support/test_support.h"

namespace mirn::court_floors {
namespace {

using excavation::TExcaElementRec;

std::string Project(const char* name) { return test::WrittenFixtures("court-projects") + "/" + name; }

// The counted footing frames of the floor shown that no 総掘 took in, as
// "x,y" of their centres.
std::vector<std::string> FootingsOutsideMasses(TFsz& f) {
  std::vector<std::string> out;
  for (const auto& e : f.Session().store->exca.excavation) {
    if (e.atri() == -1 || e.ptnum() < 3 || e.CPart() != excavation::kPartFooting) continue;
    if (e.name().find("<#") != std::string::npos) continue;
    float x = 0, y = 0;
    for (int i = 0; i < e.ptnum(); ++i) x += e.x(i), y += e.y(i);
    out.push_back(FormatFixed1(x / e.ptnum()) + "," + FormatFixed1(y / e.ptnum()));
  }
  return out;
}

// --- The 総掘 round the border of the 5 x 5 grid ------------------------------

// Footings on a grid at 6 m, 0 .. 24 each way; the 総掘 picked on the outer
// and inner sides of the 16 frames round the border (-1.74 .. 25.74 round
// 1.74 .. 22.26) and open between the frames at (6, 0) and (12, 0), x 7.74
// to 10.26: its area 16 x 12.1104 + 15 x 2.52 x 3.48 = 193.7664 + 131.544 =
// 325.3104 m2, counted 325.310.
const std::vector<Side> kRingPit = {
    {18, -1.74f, 10.26f, -1.74f, 25.74f, -1.74f},      {25.74f, 12, 25.74f, -1.74f, 25.74f, 25.74f},
    {12, 25.74f, 25.74f, 25.74f, -1.74f, 25.74f},      {-1.74f, 12, -1.74f, 25.74f, -1.74f, -1.74f},
    {0, -1.74f, -1.74f, -1.74f, 7.74f, -1.74f},        {7.74f, 0, 7.74f, -1.74f, 7.74f, 1.74f},
    {6, 1.74f, 7.74f, 1.74f, 1.74f, 1.74f},            {1.74f, 12, 1.74f, 1.74f, 1.74f, 22.26f},
    {12, 22.26f, 1.74f, 22.26f, 22.26f, 22.26f},       {22.26f, 12, 22.26f, 22.26f, 22.26f, 1.74f},
    {18, 1.74f, 22.26f, 1.74f, 10.26f, 1.74f},         {10.26f, 0, 10.26f, 1.74f, 10.26f, -1.74f},
};

TEST(CourtOfAMassExcavation, FootingsInItStayOutsideAtEitherDepth) {
  struct Case {
    const char* depth;
    double total;
  };
  const Case cases[] = {
      // The 16 under it dug to 8.0 count nothing of their own: 325.310 x
      // 8.0 + 9 x 19.376 = 2,602.480 + 174.384 = 2,776.864 (325.3104 x 8 +
      // 9 x 12.1104 x 1.6 = 2,776.873 before each element is rounded).
      {"-8000", 2776.864},
      // 1.0 m: the 16 dig 0.6 m further, widened by 0.5 (3.0 x 3.0 = 9.000
      // x 0.6 = 5.400 each): 325.310 + 86.400 + 174.384 = 586.094 (586.100
      // before the rounding).
      {"-1000", 586.094},
  };
  std::vector<std::string> court;
  for (const char* y : {"6.0", "12.0", "18.0"})
    for (const char* x : {"6.0", "12.0", "18.0"}) court.push_back(std::string(x) + "," + y);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    WindowRig w(WrittenProject{Project("ring-grid")});
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      ASSERT_NEAR(Total(f), 484.4, 0.0005);  // 25 x 19.376
      Mass(f, u, "垂直掘", kRingPit, c.depth);
      EXPECT_NEAR(Total(f), c.total, 0.0015);
      // The court's nine, no piece of them taken under the 総掘.
      EXPECT_EQ(FootingsOutsideMasses(f), court);
    });
    // Read again as saved.
    WithPlanWindow(w, [&](TFsz& f) { EXPECT_NEAR(Total(f), c.total, 0.0015); });
  }
}

}  // namespace
}  // namespace mirn::court_floors
