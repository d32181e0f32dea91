// Courts through the plan window: a 総掘 round the border of a grid of
// footings takes none of those in its court under it, and a basement closed
// round a court hands the floor above its ring alone (the ground the polygon
// library's union of its elements covers, holes left out), so that the
// footings standing in the court count there (total, 集計's 埋戻 and the
// backfill note), over a floor visit and a reopening.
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
#include "excavation/polygon_oracle.h"
#include "gathered_rows.h"
#include "ground_floor_steps.h"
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

// --- Basements closed round a court -------------------------------------------

// The frame from below covers the ground the counted elements of 基礎 dig,
// as the polygon library unites them (holes left out): on a grid of points
// 0.25 m apart, those clear of every side by 0.02 m lie in the frame (a ring
// drawn down a slit taken as it runs) exactly where they lie in the union.
void ExpectSameGround(const TExcaElementRec& frame, const std::vector<TExcaElementRec>& dug) {
  namespace oracle = excavation::oracle;
  std::vector<oracle::BPolygon> parts;
  for (const auto& e : dug) parts.push_back(oracle::ToBoost(e));
  const oracle::BArea want = oracle::Union(parts);
  const oracle::BPolygon drawn = oracle::ToBoost(frame);
  EXPECT_NEAR(oracle::AreaOf(want), frame.areattl(), 0.001);
  int tested = 0;
  for (double x = -3; x <= 18; x += 0.25)
    for (double y = -3; y <= 18; y += 0.25) {
      const oracle::BPoint p{x, y};
      bool clear = oracle::SideDistance(p, drawn.outer()) > 0.02;
      for (const auto& w : want) {
        clear = clear && oracle::SideDistance(p, w.outer()) > 0.02;
        for (const auto& inner : w.inners()) clear = clear && oracle::SideDistance(p, inner) > 0.02;
      }
      if (!clear) continue;
      ++tested;
      ASSERT_EQ(oracle::bg::within(p, drawn), oracle::bg::covered_by(p, want)) << "at (" << x << ", " << y << ")";
    }
  EXPECT_GT(tested, 1000);
}

// The ground floor over a basement ring round a court (20 footings at 3 m
// round the border of 0 .. 15 on 基礎, their frames -1.74 .. 16.74 round
// 1.74 .. 13.26, unless a 総掘 closes the ring): its footings in the court
// count, 19.376 each (集計's rows 12.1104 x 1.6 = 19.377 each); its footing
// on the ring at (0, 0) is the body, 2.0 x 2.0 = 4.0 m2, 4.0 m down (the
// floor at -4.0, the frame from below at GL 0). 集計's 残土 of each footing
// of the floor: 2.0 x 2.0 x 0.5 = 2.00 and two lower items 2.2 x 2.2 x 0.05
// = 0.24 each, 2.48; its 埋戻 the 根切 less the 残土.
struct Basement {
  const char* project;
  bool pitOverTheTop;  // the U closed by a 総掘 over its upper row on 基礎
  double below;        // the frame from below, m2
  double total;        // of the ground floor
  double gathered;     // 集計's 根切 of the ground floor
  double surplus;      // 集計's 残土 of the ground floor
  const char* backfill;
  const char* note;
};
const Basement kBasements[] = {
    // 18.48 x 18.48 - 11.52 x 11.52 = 341.5104 - 132.7104 = 208.8 m2, not
    // 341.5104; court footings at (4.5, 4.5) and (10.5, 10.5): 2 x 19.376;
    // (208.8 - 4.0) x -4.0 = -819.2; 埋戻 38.754 - 3 x 2.48 = 31.314.
    {"ro-basement", false, 208.8, 38.752, 38.754, 7.44, "(38.75)-(7.44)",
     " (208.80m2 x -4.00m) - (4.00m2 x -4.00m) = -819.20m3 "},
    // The U (16 footings, open upwards between x 1.74 and 13.26 above y
    // 1.74) closed by a 総掘 2.0 m deep on -1.74 .. 16.74 by 13.74 .. 16.74
    // (its lower side on the upper frames of the columns' rows at y 12):
    // 341.5104 less the court 11.52 x 12.0 = 138.24: 203.2704 m2 (not the
    // outer contour's 341.5104); its court footing at (7.5, 7.5): 19.376;
    // (203.2704 - 4.0) x -4.0 = -797.0816; 埋戻 19.377 - 2 x 2.48 = 14.417.
    {"u-basement", true, 203.2704, 19.376, 19.377, 4.96, "(19.38)-(4.96)",
     " (203.27m2 x -4.00m) - (4.00m2 x -4.00m) = -797.08m3 "},
};

TEST(CourtOfABasement, CountsOnTheFloorAbove) {
  for (const Basement& b : kBasements) {
    SCOPED_TRACE(b.project);
    WindowRig w(WrittenProject{Project(b.project)});
    WithPlanWindow(w, [&](TFsz& f) {
      User u{f};
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      if (b.pitOverTheTop) Mass(f, u, "垂直掘", Round(-1.74f, 13.74f, 16.74f, 16.74f, 0, 15, 0, 15), "-2000");
      std::vector<TExcaElementRec> dug;
      for (const auto& e : f.Session().store->exca.excavation)
        if (e.atri() != -1 && e.ptnum() >= 3) dug.push_back(e);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      const auto& g = f.Session().store->exca;
      ASSERT_EQ(g.FrameBelowCount, 1);
      EXPECT_NEAR(g.excavation[0].areattl(), b.below, 0.001);
      ASSERT_NO_FATAL_FAILURE(ExpectSameGround(g.excavation[0], dug));
      EXPECT_NEAR(BelowArea(f), b.below, 0.001);
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      EXPECT_NEAR(Total(f), b.total, 0.0005);
      EXPECT_EQ(Note(f), std::vector<std::string>{b.note});
      // Over a floor visit: the frames and the backfill file as stored.
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), b.total, 0.0005);
      EXPECT_NEAR(BelowArea(f), b.below, 0.001);
      EXPECT_EQ(Note(f), std::vector<std::string>{b.note});
    });
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), b.total, 0.0005);
      EXPECT_EQ(Note(f), std::vector<std::string>{b.note});
    });
    // 集計: the ground floor's 根切 is the court's, and its 埋戻 positive.
    ExpectGatheredBackfill(w, kGroundFloor, b.gathered, b.surplus, b.backfill, 0.0005);
  }
}

}  // namespace
}  // namespace mirn::court_floors
