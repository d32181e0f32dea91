// Slab and mat-slab geometry that holds for every shape and wherever the plan
// lies: arc edges of more than a half circle, and the footing deduction of a
// mat slab drawn far from the plan's origin.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/result_files.h"
#include "calc_test_support.h"
#include "mat_slab_fixture.h"
#include "members/mat_slab_pass.h"
#include "members/standard_passes.h"
#include "support/calc_dump.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;
using namespace mirn::members;

namespace {

// Segment area r^2 / 2 (theta - sin theta), theta = 2 pi t, of a circle of
// radius 2 (chord 2 r sin(pi t)).
TEST(ArcSegmentArea, EveryTurnUpToAWholeCircle) {
  struct Case {
    float turn;
    double area;
  };
  const Case cases[] = {
      {0.10f, 0.0810666},   // 2 (0.6283185 - 0.5877853)
      {0.25f, 1.1415927},   // 2 (pi/2 - 1)
      {0.40f, 3.8509777},   // 2 (2.5132741 - 0.5877853)
      {0.50f, 6.2831853},   // 2 pi: the half disc
      {0.60f, 8.7153929},   // 2 (3.7699112 + 0.5877853)
      {0.75f, 11.4247780},  // 2 (3 pi/2 + 1)
      {0.90f, 12.4853041},  // 2 (5.6548668 + 0.5877853)
      {1.00f, 12.5663706},  // 4 pi: the whole disc over a chord of 0
  };
  for (const Case& c : cases) {
    const long double chord = 4 * std::sin(kPi * c.turn);
    EXPECT_NEAR(ArcSegmentArea(2.0f, c.turn, chord), c.area, 2e-6 * c.area + 1e-6) << c.turn;
  }
}

// The D of the chord (0, 0)-(4, 0) closed by an arc rising h above it:
// R = (4 + h^2) / 2h, theta = 2 atan2(2, R - h), A = R^2 / 2 (theta - sin
// theta), side sqrt(A). The slab pass (structural outline on the plan lines)
// and the mat-slab pass (free edges) give the same side for every rise.
class MajorArcSlabs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    test::RunFixtureWriter({"major-arc-slabs", dir_->path()});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  std::string Dump(const std::string& file) { return test::DumpResultFile(test::ReadBytes(*dir_ / file)); }
  static test::TempDir* dir_;
  CalcHost host_;
};
test::TempDir* MajorArcSlabs::dir_ = nullptr;

TEST_F(MajorArcSlabs, TheSpansAreTheSideOfTheSegmentForEveryRise) {
  struct Row {
    float rise;
    const char* side;
  };
  // Up to a half circle (h = 2) the sides are those the half-disc cap gave
  // too; above it the cap gave 2.52, 2.57, 2.63, 2.72, 2.81, 2.91, 3.02.
  const Row rows[] = {
      {0.25f, "0.82"},  // R 8.1250, theta 0.4974, sin +0.4772: A 0.6687
      {0.50f, "1.16"},  // R 4.2500, theta 0.9799, sin +0.8304: A 1.3499
      {0.75f, "1.43"},  // R 3.0417, theta 1.4351, sin +0.9908: A 2.0552
      {1.00f, "1.67"},  // R 2.5000, theta 1.8546, sin +0.9600: A 2.7956
      {1.25f, "1.89"},  // R 2.2250, theta 2.2344, sin +0.7878: A 3.5808
      {1.50f, "2.10"},  // R 2.0833, theta 2.5740, sin +0.5376: A 4.4193
      {1.75f, "2.31"},  // R 2.0179, theta 2.8753, sin +0.2631: A 5.3181
      {2.00f, "2.51"},  // R 2.0000, theta 3.1416, sin +0.0000: A 6.2832
      {2.25f, "2.71"},  // R 2.0139, theta 3.3766, sin -0.2329: A 7.3196
      {2.50f, "2.90"},  // R 2.0500, theta 3.5842, sin -0.4283: A 8.4313
      {2.75f, "3.10"},  // R 2.1023, theta 3.7680, sin -0.5862: A 9.6219
      {3.00f, "3.30"},  // R 2.1667, theta 3.9312, sin -0.7101: A 10.8940
      {3.25f, "3.50"},  // R 2.2404, theta 4.0766, sin -0.8046: A 12.2500
      {3.50f, "3.70"},  // R 2.3214, theta 4.2066, sin -0.8748: A 13.6919
      {3.75f, "3.90"},  // R 2.4083, theta 4.3234, sin -0.9253: A 15.2212
  };
  const RunResult r = RunCalculation(test::InputsOf(dir_->path(), 1), host_, StandardPasses());
  ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
  EXPECT_EQ(r.messages, std::vector<std::string>{});
  const std::string slabs = Dump("S-Level1KT_1.mrn"), mats = Dump("R-Level1KT_1.mrn");
  int number = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rise);
    const double R = (4.0 + row.rise * row.rise) / (2.0 * row.rise);
    const double theta = 2 * std::atan2(2.0, R - row.rise);
    char side[16];
    std::snprintf(side, sizeof side, "%.2f", std::sqrt(R * R / 2 * (theta - std::sin(theta))));
    EXPECT_STREQ(side, row.side);  // the table's arithmetic
    const std::string s = row.side, n = std::to_string(number++);
    EXPECT_NE(slabs.find("0 | DS1 |  | " + n + " |  | \n101 | コンクリート | Fc21 | " + s + "*" + s +
                         "*0.150 | "),
              std::string::npos);
    EXPECT_NE(slabs.find("\n201 | 型枠 |  | " + s + "*" + s + " | "), std::string::npos);
    EXPECT_NE(mats.find("0 | MS1 |  | " + n + " |  | \n101 | コンクリート | Fc21 | " + s + "*" + s + "*0.500 | "),
              std::string::npos);
  }
  // DS2 over the 3 m rise stands above FG1 (0.40): its structural outline
  // is the plan lines (3.30 as DS1); its lower items and earthwork take the
  // girder faces, y = 0.2 and the inner face of radius 2.1667 - 0.2 =
  // 1.9667, whose centre lies 0.6333 above y = 0.2: theta = 2 pi - 2
  // acos(0.6333 / 1.9667) = 3.7972, A = 1.9339 (3.7972 + 0.6098) = 8.5225,
  // side 2.92 (the cap gave 2.46). 3.30 x 3.30 x 0.150 = 1.6335 (just under
  // the half in binary); 2.92 x 2.92 x 0.050 = 0.4263; fill depth GL 0 -
  // bottom 0.35 + 0.10 = -0.25: 2.92 x 2.92 x 0.25 = 2.1316.
  const std::size_t ds2 = slabs.find("0 | DS2 |");
  ASSERT_NE(ds2, std::string::npos);
  EXPECT_EQ(slabs.substr(ds2),
            "0 | DS2 |  | 16 |  | \n"
            "101 | コンクリート | Fc21 | 3.30*3.30*0.150 | =1.63*1 | 1.63\n"
            "301 | 捨コン |  | (2.92*2.92)*0.050 | =0.43*1 | 0.43\n"
            "501 | 地業 |  | (2.92*2.92)*0.050 | =0.43*1 | 0.43\n"
            "901 | 盛土 |  | 2.92*2.92*0.25 | =2.13 | 2.13\n");
}

// A 10 x 10 m mat slab MS1 (the sample's section: top 0, 0.6 thick, lower
// layers 0.1) on girders G1 (0.40 x 1.0, top 0) whose edge y = 10 (or y =
// 0) is an arc girder of radius 5 about its midpoint bulging into the slab.
// Clear outline: x = +-4.8, y = 0.2 (or 9.8) and the arc's face of radius
// 5.2, meeting at y = 10 - 2 (or 2): 9.6 x 7.8 = 74.88 less the segment of
// radius 5.2 over 9.6 (theta = 2 asin(4.8 / 5.2) = 2.3520, 13.52 (2.3520 -
// 0.7101) = 22.199): 52.681, side 7.26.
// Footings F9 1.20 x 1.20, 1.0 high, bottom -1.3: top -0.3, shared height
// 0.6 - 0.3 = 0.300, soil -0.3 - (-0.6 - 0.1) = 0.4. One touches the arc's
// face with its far edge (its top edge, or its first edge, the bottom): its
// whole 1.44 x 0.300 = 0.432 is taken off. One stands across x = 4.8 with
// half of it inside: 1.20 x 0.60 x 0.300 = 0.216.
// Surplus: ground 0 - bottom -0.6 + 0.1 = 0.70 deep, less (0.432 + 0.216) /
// 0.3 x 0.4 = 0.864: 7.26 x 7.26 x 0.70 - 0.86 = 36.035.
// Where the plan lies decides only how the singles of the plan round: at
// 1000 and 5000 m the touching footing's edge lies 0.1 to 0.2 mm inside the
// face, so its text may be taken from the cut, with the same value.
class FarMatSlab : public test::MatSlabFixture {
 protected:
  static void SetUpTestSuite() { MakeProject("matslab-sample"); }
};

TEST_F(FarMatSlab, FootingDeductionsWhereverThePlanLies) {
  for (const bool arcBelow : {false, true}) {
    for (const float o : {0.0f, 1000.0f, 2000.0f, 2200.0f, 5000.0f}) {
      SCOPED_TRACE(std::string(arcBelow ? "arc below, " : "arc above, ") + std::to_string(o));
      Restart();
      NewPlan({test::Girder("G1", 0.4f, 1.0f, 0.0f)});
      const int p0 = Point(o - 5, o), p1 = Point(o + 5, o), p2 = Point(o + 5, o + 10), p3 = Point(o - 5, o + 10);
      const int e0 = arcBelow ? Arc(p1, p0, o, o, 5, "G1") : Line(p0, p1, "G1");
      const int e1 = Line(p1, p2, "G1");
      const int e2 = arcBelow ? Line(p2, p3, "G1") : Arc(p3, p2, o, o + 10, 5, "G1");
      const int e3 = Line(p3, p0, "G1");
      Slab({p0, p1, p2, p3}, {{e0, 0}, {e1, 0}, {e2, 0}, {e3, 0}}).SetName("MS1");
      Plan().MatSlabPlanList.back().SetSlabKind(3);
      FootingSection("F9", 1.2f, 1.2f, 1.0f, -1.3f);
      const int touching = Footing("F9", o, arcBelow ? o + 5.8f : o + 4.2f, -1.3f);
      const int across = Footing("F9", o + 4.8f, arcBelow ? o + 7 : o + 3, -1.3f);
      CalcMatSlabsOfFloor(*run_);
      EXPECT_EQ(run_->Messages(), std::vector<std::string>{});
      ASSERT_EQ(run_->CalcOutList.size(), 1u);
      const TCalcOutRec& out = run_->CalcOutList[0];
      EXPECT_EQ(out.Conc().formula, "7.26*7.26*0.600");
      EXPECT_EQ(out.ConcRowName(0), "基礎控除#" + std::to_string(touching) + "F9");
      EXPECT_EQ(out.ConcRow(0).value, "-0.43");
      EXPECT_EQ(out.ConcRowName(1), "基礎控除#" + std::to_string(across) + "F9");
      EXPECT_EQ(out.ConcRow(1).formula, "-(1.20*0.60*0.300)");
      EXPECT_EQ(out.ConcRow(1).value, "-0.22");
      EXPECT_EQ(out.Earth(TCalcOutRec::Earthwork::kSurplusSoil),
                (QuantityTexts{"7.26*7.26*0.70-0.86", "", "36.04"}));
    }
  }
}

}  // namespace
