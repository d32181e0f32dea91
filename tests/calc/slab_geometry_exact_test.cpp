// Slab and mat-slab geometry that holds for every shape and wherever the plan
// lies: arc edges of more than a half circle, and the footing deduction of a
// mat slab drawn far from the plan's origin.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/result_files.h"
#include "core/number_format.h"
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
// One calculation of the fixture serves every test of the suite.
class MajorArcSlabs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    test::RunFixtureWriter({"major-arc-slabs", dir_->path()});
    CalcHost host;
    run_ = new RunResult(RunCalculation(test::InputsOf(dir_->path(), 1), host, StandardPasses()));
    slabs_ = new std::string(Dump("S-Level1KT_1.mrn"));
    mats_ = new std::string(Dump("R-Level1KT_1.mrn"));
  }
  static void TearDownTestSuite() {
    delete mats_;
    delete slabs_;
    delete run_;
    delete dir_;
    dir_ = nullptr;
  }
  static std::string Dump(const std::string& file) { return test::DumpResultFile(test::ReadBytes(*dir_ / file)); }
  // The rows of the member whose first row begins with `head`.
  static std::string Member(const std::string& dump, const std::string& head) {
    const std::size_t at = dump.find(head);
    if (at == std::string::npos) return "";
    const std::size_t next = dump.find("\n0 | ", at);
    return next == std::string::npos ? dump.substr(at) : dump.substr(at, next + 1 - at);
  }
  void ExpectCompleted() {
    ASSERT_EQ(run_->status, RunStatus::Completed) << run_->DisplayText();
    EXPECT_EQ(run_->messages, std::vector<std::string>{});
  }
  static test::TempDir* dir_;
  static RunResult* run_;
  static std::string *slabs_, *mats_;
};
test::TempDir* MajorArcSlabs::dir_ = nullptr;
RunResult* MajorArcSlabs::run_ = nullptr;
std::string* MajorArcSlabs::slabs_ = nullptr;
std::string* MajorArcSlabs::mats_ = nullptr;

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
  ASSERT_NO_FATAL_FAILURE(ExpectCompleted());
  const std::string &slabs = *slabs_, &mats = *mats_;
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
  EXPECT_EQ(Member(slabs, "0 | DS2 |"),
            "0 | DS2 |  | 16 |  | \n"
            "101 | コンクリート | Fc21 | 3.30*3.30*0.150 | =1.63*1 | 1.63\n"
            "301 | 捨コン |  | (2.92*2.92)*0.050 | =0.43*1 | 0.43\n"
            "501 | 地業 |  | (2.92*2.92)*0.050 | =0.43*1 | 0.43\n"
            "901 | 盛土 |  | 2.92*2.92*0.25 | =2.13 | 2.13\n");
}

// The same Ds with FG1 (0.40) on the arc and a chord without girder: DS1
// and MS1 at level 0 stand on the arc's girder, so their clear outline is
// the girder's inner face, radius Ri = R - 0.2 about (2, c), c = h - R, cut
// by the chord y = 0: theta = 2 acos(-c / Ri), A = Ri^2 / 2 (theta - sin
// theta), side sqrt(A). From a rise of 3.25 the face meets the chord more
// than 0.1 m of arc (on R) past the arc's ends (3.0: 0.093 m, 3.25:
// 0.112 m); faces that stopped there left the corners at the plan points
// (2.86, 3.16, 3.42). At 2.25 the corners (0.202, 0) and (3.798, 0),
// rounded to the millimetre, lie off the circle: a turn taken from their
// chord gives 2.46. Texts of two decimals go up from a remainder above
// 0.0049: 3.4350 is "3.44".
TEST_F(MajorArcSlabs, GirderFacesMeetWhereverTheyCross) {
  struct Row {
    float rise;
    const char* side;
  };
  const Row rows[] = {
      {0.25f, "0.24"},  // R 8.1250, c -7.8750, Ri 7.9250: theta 0.2248, sin +0.2229: A 0.0593, side 0.2435
      {0.50f, "0.79"},  // R 4.2500, c -3.7500, Ri 4.0500: theta 0.7746, sin +0.6995: A 0.6166, side 0.7852
      {0.75f, "1.12"},  // R 3.0417, c -2.2917, Ri 2.8417: theta 1.2653, sin +0.9537: A 1.2582, side 1.1217
      {1.00f, "1.39"},  // R 2.5000, c -1.5000, Ri 2.3000: theta 1.7207, sin +0.9888: A 1.9359, side 1.3914
      {1.25f, "1.63"},  // R 2.2250, c -0.9750, Ri 2.0250: theta 2.1369, sin +0.8440: A 2.6509, side 1.6281
      {1.50f, "1.85"},  // R 2.0833, c -0.5833, Ri 1.8833: theta 2.5118, sin +0.5890: A 3.4100, side 1.8466
      {1.75f, "2.05"},  // R 2.0179, c -0.2679, Ri 1.8179: theta 2.8458, sin +0.2915: A 4.2205, side 2.0544
      {2.00f, "2.26"},  // R 2.0000, c +0.0000, Ri 1.8000: theta 3.1416, sin +0.0000: A 5.0894, side 2.2560
      {2.25f, "2.45"},  // R 2.0139, c +0.2361, Ri 1.8139: theta 3.4027, sin -0.2581: A 6.0224, side 2.4540
      {2.50f, "2.65"},  // R 2.0500, c +0.4500, Ri 1.8500: theta 3.6330, sin -0.4719: A 7.0245, side 2.6504
      {2.75f, "2.85"},  // R 2.1023, c +0.6477, Ri 1.9023: theta 3.8365, sin -0.6403: A 8.1000, side 2.8460
      {3.00f, "3.04"},  // R 2.1667, c +0.8333, Ri 1.9667: theta 4.0167, sin -0.7676: A 9.2524, side 3.0418
      {3.25f, "3.24"},  // R 2.2404, c +1.0096, Ri 2.0404: theta 4.1768, sin -0.8600: A 10.4846, side 3.2380
      {3.50f, "3.44"},  // R 2.3214, c +1.1786, Ri 2.1214: theta 4.3197, sin -0.9239: A 11.7991, side 3.4350
      {3.75f, "3.63"},  // R 2.4083, c +1.3417, Ri 2.2083: theta 4.4475, sin -0.9651: A 13.1981, side 3.6329
  };
  ASSERT_NO_FATAL_FAILURE(ExpectCompleted());
  int number = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rise);
    const double R = (4.0 + row.rise * row.rise) / (2.0 * row.rise), c = row.rise - R, ri = R - 0.2;
    const double theta = 2 * std::acos(-c / ri);
    EXPECT_EQ(FormatFixed2(static_cast<float>(std::sqrt(ri * ri / 2 * (theta - std::sin(theta))))),
              row.side);  // the table's arithmetic
    ++number;
    const std::string s = row.side, ds = std::to_string(16 + number), ms = std::to_string(15 + number);
    const std::string slab = Member(*slabs_, "0 | DS1 |  | " + ds + " |");
    EXPECT_NE(slab.find("\n101 | コンクリート | Fc21 | " + s + "*" + s + "*0.150 | "), std::string::npos) << slab;
    EXPECT_NE(slab.find("\n201 | 型枠 |  | " + s + "*" + s + " | "), std::string::npos) << slab;
    const std::string mat = Member(*mats_, "0 | MS1 |  | " + ms + " |");
    EXPECT_NE(mat.find("\n101 | コンクリート | Fc21 | " + s + "*" + s + "*0.500 | "), std::string::npos) << mat;
  }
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

// Mat slabs whose arc faces meet the next face away from the arc's ends, on
// girders G1 (0.40 x 1.0, top 0) as FarMatSlab's.
class MatSlabArcFaces : public test::MatSlabFixture {
 protected:
  static void SetUpTestSuite() { MakeProject("matslab-sample"); }
};

// A 10 x 10 m slab (-5, 0)-(5, 10) whose top edge is an arc about (0, 10 -
// d) through (+-5, 10), R = sqrt(25 + d^2), bulging down into the slab
// (more than a half circle from d > 0). The slab stops at the arc's outer
// face, Ro = R + 0.2, and at x = +-4.8, y = 0.2. x = 4.8 crosses that
// circle twice on the corner's side, at 10 - d -+ e, e = sqrt(Ro^2 -
// 4.8^2); the face coming down from the arc's middle meets the lower one
// first, below the plan point. Area: 9.6 (10 - d - e - 0.2) less the
// segment of Ro below that chord, theta = 2 acos(e / Ro), A = Ro^2 / 2
// (theta - sin theta).
TEST_F(MatSlabArcFaces, ANotchMeetsTheSidesWhereItFirstReachesThem) {
  struct Row {
    float d;
    double corner, area;
    const char* side;
  };
  const Row rows[] = {
      // R 5.3852, Ro 5.5852, e 2.8555: 9.6 x 8.9445 = 85.8669; theta 2.0683, sin 0.8788: 18.5523
      {-2, 9.1445, 67.3146, "8.20"},
      // R 5, Ro 5.2, e 2: 9.6 x 7.8 = 74.88; theta 2.3520, sin 0.7101: 22.1992
      {0, 8.0, 52.6808, "7.26"},
      // R 5.0990, Ro 5.2990, e 2.2449: 9.6 x 6.5551 = 62.9289; theta 2.2667, sin 0.7675: 21.0479
      {1, 6.7551, 41.8810, "6.47"},
      // R 5.3852, Ro 5.5852, e 2.8555: 9.6 x 4.9445 = 47.4669; theta 2.0683, sin 0.8788: 18.5523
      {2, 5.1445, 28.9146, "5.38"},
      // R 5.8310, Ro 6.0310, e 3.6514: 9.6 x 3.1486 = 30.2270; theta 1.8410, sin 0.9637: 15.9537
      {3, 3.3486, 14.2733, "3.78"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.d);
    Restart();
    NewPlan({test::Girder("G1", 0.4f, 1.0f, 0.0f)});
    const int p0 = Point(-5, 0), p1 = Point(5, 0), p2 = Point(5, 10), p3 = Point(-5, 10);
    const int e0 = Line(p0, p1, "G1"), e1 = Line(p1, p2, "G1");
    const int e2 = Arc(p3, p2, 0, 10 - row.d, std::sqrt(25 + row.d * row.d), "G1"), e3 = Line(p3, p0, "G1");
    Slab({p0, p1, p2, p3}, {{e0, 0}, {e1, 0}, {e2, 0}, {e3, 0}});
    Spans();
    EXPECT_NEAR(W().MatCornerX[2], 4.8, 1e-3);
    EXPECT_NEAR(W().MatCornerY[2], row.corner, 1e-3);
    EXPECT_NEAR(W().MatCornerX[3], -4.8, 1e-3);
    EXPECT_NEAR(W().MatCornerY[3], row.corner, 1e-3);
    EXPECT_NEAR(W().SpanLong * W().SpanShort, row.area, 0.01);
    EXPECT_EQ(FormatFixed2(W().SpanLong), row.side);
  }
}

// A lens between (0, 0) and (4, 0): below, a free arc rising 1 under the
// chord (radius 2.5 about (2, 1.5)); above, an arc on G1 rising h over it,
// whose inner face has radius Ri = R - 0.2 about (2, c) (R = (4 + h^2) /
// 2h, c = h - R). The circles cross at y0 where (y0 - c)^2 - (y0 - 1.5)^2 =
// Ri^2 - 2.5^2, x = 2 +- sqrt(Ri^2 - (y0 - c)^2), below the plan points
// and from h = 2 more than 0.1 m of arc past the upper arc's ends. Area:
// the upper circle above y0, theta = 2 acos((y0 - c) / Ri), and the lower
// one below it, theta = 2 acos((1.5 - y0) / 2.5), each r^2 / 2 (theta -
// sin theta).
TEST_F(MatSlabArcFaces, TwoArcFacesMeetWhereTheirCirclesCross) {
  struct Row {
    float rise;
    double x, y, area;
    const char* side;
  };
  const Row rows[] = {
      // Ri 2.3000 about (2, -1.5); upper 1.8977, sin 0.9470: 2.5146; lower 1.6893, sin 0.9930: 2.1759
      {1.00f, 1.8693, -0.1600, 4.6905, "2.17"},
      // Ri 1.9667 about (2, 0.8333); upper 4.8047, sin -0.9957: 11.2174; lower 1.1172, sin 0.8989: 0.6822
      {3.00f, 1.3250, -0.6200, 11.8997, "3.45"},
      // Ri 2.0404 about (2, 1.0096); upper 5.4914, sin -0.7116: 12.9121; lower 0.6404, sin 0.5975: 0.1340
      {3.25f, 0.7869, -0.8729, 13.0461, "3.61"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rise);
    Restart();
    NewPlan({test::Girder("G1", 0.4f, 1.0f, 0.0f)});
    const float R = (4 + row.rise * row.rise) / (2 * row.rise);
    const int a = Point(0, 0), b = Point(4, 0);
    const int below = Arc(a, b, 2, 1.5f, 2.5f), above = Arc(b, a, 2, row.rise - R, R, "G1");
    Slab({a, b}, {{below, 0}, {above, 0}});
    Spans();
    EXPECT_NEAR(W().MatCornerX[1], 2 + row.x, 1e-3);
    EXPECT_NEAR(W().MatCornerY[1], row.y, 1e-3);
    EXPECT_NEAR(W().MatCornerX[2], 2 - row.x, 1e-3);
    EXPECT_NEAR(W().MatCornerY[2], row.y, 1e-3);
    EXPECT_NEAR(W().SpanLong * W().SpanShort, row.area, 0.01);
    EXPECT_EQ(FormatFixed2(W().SpanLong), row.side);
  }
}

}  // namespace
