// Ground under two or more 総掘 counts once, at the deepest bottom over it,
// as a user makes them in the plan window (sides picked, 垂直掘 or 法面掘
// clicked, the depth typed): a 総掘 or the part of it that lies under a
// shallower one counts only its depth below that one's bottom, so that its
// 集計 row shows what it adds. Expected volumes are worked by hand, and the
// 総掘 together are measured against a union by depth of their outlines by
// the polygon library.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "excavation/element_rig.h"
#include "excavation/polygon_oracle.h"
#include "plan/plan_modes.h"
#include "mass_picks.h"
#include "mass_steps.h"
#include "gathered_rows.h"

namespace mirn {
namespace {

using excavation::TExcaElementRec;
using excavation::rig::Box;
using plan::TFsz;

// C's frame under a 2.0 m 総掘 round the three with 法面掘: its upper side
// at 8 + 1.7 (the standard width of 4.0 m at 6.0 m: 0.6 x 4.0 / 2 + 0.5).
const Box kFrameCUnder2Slope{0.9f, 4.9f, 5.1f, 9.7f};
// C under a 5.0 m 総掘 made inside that: the deeper bottom 5.0 is dug
// already, d = 6.0 - 5.0 = 1.0, W 0.5 round its body (2 .. 4 x 6 .. 8):
// 3.0 x 3.0 = 9.0.
const Box kFrameCUnder5{1.5f, 5.5f, 4.5f, 8.5f};

TEST(MassOverlap, NestedAndOverlappingOnASmallFloor) {
  struct Case {
    const char* what;
    std::vector<MassStep> steps;
    double total;  // by hand; 0: the 総掘 against the union by depth alone
    std::size_t massElements;
  };
  const Case cases[] = {
      // 111.51 x 2.0 = 223.02; #2 round C 4.2 x 4.2 = 17.64 x (8.0 - 2.0) =
      // 105.84; B 3.0 x 3.0 = 9.0 x (3.0 - 2.0) = 9.0; A above the bottom,
      // C inside #2: 223.02 + 105.84 + 9.0 = 337.86 (each counted whole:
      // 17.64 x 8.0 = 141.12 in place of 105.84, 373.14).
      {"shallow first, deep inside", {{kRoundThree, "-2000"}, {Around(kFrameCUnder2), "-8000"}}, 337.86, 2},
      // #1 round C 43.56 x 8.0 = 348.48, of which #2 takes the first 2.0 m:
      // 43.56 x 6.0 = 261.36; #2 111.51 x 2.0 = 223.02; B 9.0:
      // 261.36 + 223.02 + 9.0 = 493.38 (whole: 580.5).
      {"deep first, shallow round it", {{Around(kFrameC), "-8000"}, {kRoundThree, "-2000"}}, 493.38, 2},
      // #2 -1.5 .. 4.05 x -1.5 .. 10.3 (left on A, right on B's left side,
      // upper on #1): 5.55 x 11.8 = 65.49 x 2.0 = 130.98; #1 split at x
      // 4.05: -0.3 .. 4.05 under #2, 4.35 x 6.6 = 28.71 x 6.0 = 172.26, and
      // 4.05 .. 6.3, 2.25 x 6.6 = 14.85 x 8.0 = 118.8; B untouched 15.21 x
      // 3.0 = 45.63; 130.98 + 172.26 + 118.8 + 45.63 = 467.67.
      {"partly overlapping",
       {{Around(kFrameC), "-8000"},
        {{{1, -1.5f, -1.8f, -1.5f, 4.35f, -1.5f},
          {4.05f, 1, 4.05f, -1.8f, 4.05f, 10.6f},
          {3, 10.3f, 4.35f, 10.3f, -1.8f, 10.3f},
          {-1.5f, 0, -1.5f, 10.6f, -1.5f, -1.8f}},
         "-2000"}},
       467.67, 3},
      // 223.02; #2 17.64 x (5.0 - 2.0) = 52.92; #3 round C's frame under
      // #2, 9.0 x (8.0 - 5.0) = 27.0; C inside #3 above its bottom; B 9.0:
      // 223.02 + 52.92 + 27.0 + 9.0 = 311.94 (whole: 223.02 + 88.2 + 72.0 +
      // 9.0 = 392.22).
      {"three nested",
       {{kRoundThree, "-2000"}, {Around(kFrameCUnder2), "-5000"}, {Around(kFrameCUnder5), "-8000"}},
       311.94,
       3},
      {"法面掘, shallow first", {{kRoundThree, "-2000", "法面掘"}, {Around(kFrameCUnder2Slope), "-8000", "法面掘"}}, 0, 2},
      // #1 round C widened by C's slope 0.6 x 6.0 / 2 = 1.8: -2.1 .. 8.1 x
      // 1.9 .. 12.1; #2's upper side picked on it, its left side on A
      // (x -1.5): #1 sticks out of #2 on the left.
      {"法面掘, deep first",
       {{Around(kFrameC), "-8000", "法面掘"},
        {{{0, -1.5f, -1.5f, -1.5f, 7.95f, -1.5f},
          {7.95f, 1, 7.95f, -1.5f, 7.95f, 12.1f},
          {3, 12.1f, 7.95f, 12.1f, -1.5f, 12.1f},
          {-1.5f, 0, -1.5f, 12.1f, -1.5f, -1.5f}},
         "-2000",
         "法面掘"}},
       0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowRig w("project-mass-slope");
    WithComputedFloorOne(w, [&](TFsz& f) {
      std::vector<float> totals{Total(f)};
      for (const MassStep& s : c.steps) {
        if (totals.size() > 1) f.bbEnd->click();  // 入力終了
        ASSERT_NO_FATAL_FAILURE(MakeMass(f, s));
        totals.push_back(Total(f));
      }
      const auto masses = MassesOf(f);
      EXPECT_EQ(masses.size(), c.massElements);
      EXPECT_NEAR(MassVolume(masses), excavation::oracle::UnionByDepth(masses), 0.002);
      if (c.total > 0) {
        EXPECT_NEAR(Total(f), c.total, 0.0005);
      }
      // 元に戻す takes back the last 総掘 and what it settled.
      f.bbItem1->click();
      EXPECT_FLOAT_EQ(Total(f), totals[totals.size() - 2]);
      f.bbEnd->click();
    });
  }
}

// The shipped sample, floor 1 first computed 1,314.812 m3: F1 frames at
// 5.6 m, the left column -3.38 .. 3.38 x -3.38 .. 9.38 (6.76 x 12.76 =
// 86.2576), the whole -3.38 .. 15.38 x -3.38 .. 9.38 (18.76 x 12.76 =
// 239.3776); every member lies above a 6.5 m bottom.
// The whole picked after a 総掘 round the left column: each side on a
// stretch of a frame line still there (right column, 総掘#1).
const std::vector<Side> kWholeAfterLeft = {{12, -3.38f, -3.68f, -3.38f, 15.68f, -3.38f},
                                           {15.38f, 0, 15.38f, -3.68f, 15.38f, 9.68f},
                                           {12, 9.38f, 15.68f, 9.38f, -3.68f, 9.38f},
                                           {-3.38f, 0, -3.38f, 9.68f, -3.38f, -3.68f}};
// The whole on the first calculation, each side picked on an F1 frame.
const std::vector<Side> kWhole = {{0, -3.38f, -3.68f, -3.38f, 15.68f, -3.38f},
                                  {15.38f, 0, 15.38f, -3.68f, 15.38f, 9.68f},
                                  {0, 9.38f, 15.68f, 9.38f, -3.68f, 9.38f},
                                  {-3.38f, 0, -3.38f, 9.68f, -3.38f, -3.68f}};
// The whole after a 総掘 round the left column with 法面掘 (-5.06 .. 5.06
// x -5.06 .. 11.06: out by 0.6 x 5.6 / 2 = 1.68), its left side on that one.
const std::vector<Side> kWholeAfterLeftSlope = {{12, -3.38f, -5.36f, -3.38f, 15.68f, -3.38f},
                                                {15.38f, 0, 15.38f, -3.68f, 15.38f, 9.68f},
                                                {12, 9.38f, 15.68f, 9.38f, -5.36f, 9.38f},
                                                {-5.06f, 0, -5.06f, 9.68f, -5.06f, -3.68f}};
// The rest beside it, 3.38 .. 15.38, sharing its side x 3.38.
const std::vector<Side> kRestBesideLeft = {{12, -3.38f, 3.08f, -3.38f, 15.68f, -3.38f},
                                           {15.38f, 0, 15.38f, -3.68f, 15.38f, 9.68f},
                                           {12, 9.38f, 15.68f, 9.38f, 3.08f, 9.38f},
                                           {3.38f, 0, 3.38f, 9.68f, 3.38f, -3.68f}};
// Under a 5.0 m 総掘 round the whole, the F1 frames of the left column
// shrink to 0.6 m below it: W 0.5 round the 2.4 m bodies at (0, 0) and
// (0, 6): -1.7 .. 1.7 x -1.7 .. 7.7 (3.4 x 9.4 = 31.96).
const std::vector<Side> kLeftColumnUnder5 = {{0, -1.7f, -2.0f, -1.7f, 2.0f, -1.7f},
                                             {1.7f, 0, 1.7f, -2.0f, 1.7f, 8.0f},
                                             {0, 7.7f, 2.0f, 7.7f, -2.0f, 7.7f},
                                             {-1.7f, 0, -1.7f, 8.0f, -1.7f, -2.0f}};

TEST(MassOverlap, NestedAndSideBySideOnTheSample) {
  struct Case {
    const char* what;
    std::vector<MassStep> steps;
    double total;  // by hand; 0: the 総掘 against the union by depth alone
    bool untouched;  // each 総掘 keeps its frame and counts from the ground
  };
  const Case cases[] = {
      // Areas count to 0.001 m2: 86.2576 -> 86.258, 239.3776 -> 239.378.
      // #1 86.258 x (8.0 - 6.5) = 129.387 under #2 239.378 x 6.5 =
      // 1,555.957: 1,685.344 (whole: 86.258 x 8.0 = 690.064 + 1,555.957 =
      // 2,246.021).
      {"a shallow one round a deep one", {{Around(kLeftColumn), "-8000"}, {kWholeAfterLeft, "-6500"}}, 1685.344,
       false},
      // 12.0 x 12.76 = 153.12 x 6.5 = 995.28 beside 690.064: 1,685.344.
      {"side by side", {{Around(kLeftColumn), "-8000"}, {kRestBesideLeft, "-6500"}}, 1685.344, true},
      // The right column 8.62 .. 15.38 apart from the left one.
      {"apart",
       {{Around(kLeftColumn), "-8000"},
        {{{12, -3.38f, 8.32f, -3.38f, 15.68f, -3.38f},
          {15.38f, 0, 15.38f, -3.68f, 15.38f, 9.68f},
          {12, 9.38f, 15.68f, 9.38f, 8.32f, 9.38f},
          {8.62f, 0, 8.62f, 9.68f, 8.62f, -3.68f}},
         "-6500"}},
       0, true},
      // 239.378 x 5.0 = 1,196.89; F1 3.4 x 3.4 = 11.56 x 0.6 = 6.936 four
      // times; F2 1.8 + 2 x 0.5 = 2.8 square, 7.84 x 0.5 = 3.92 twice:
      // 1,196.89 + 27.744 + 7.84 = 1,232.474; then #2 31.96 x (8.0 - 5.0) =
      // 95.88 takes in the two F1 of the left column: 1,232.474 - 13.872 +
      // 95.88 = 1,314.482 (whole: 31.96 x 8.0 = 255.68, 1,474.282).
      {"a deep one inside a shallow one", {{kWhole, "-5000"}, {kLeftColumnUnder5, "-8000"}}, 1314.482, false},
      {"法面掘, a shallow one round a deep one",
       {{Around(kLeftColumn), "-8000", "法面掘"}, {kWholeAfterLeftSlope, "-6500", "法面掘"}}, 0, false},
      {"法面掘, a deep one inside a shallow one",
       {{kWhole, "-5000", "法面掘"}, {kLeftColumnUnder5, "-8000", "法面掘"}}, 0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowRig w("project-multi");
    WithComputedFloorOne(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(MakeMasses(f, c.steps));
      const auto masses = MassesOf(f);
      EXPECT_NEAR(MassVolume(masses), excavation::oracle::UnionByDepth(masses), 0.002);
      if (c.total > 0) {
        EXPECT_NEAR(Total(f), c.total, 0.0005);
      }
      if (c.untouched) {
        ASSERT_EQ(masses.size(), c.steps.size());
        for (const auto& e : masses) {
          EXPECT_EQ(e.ptnum(), 4) << e.name();
          EXPECT_EQ(e.belowexca(), 0.0f) << e.name();
        }
      }
      f.bbEnd->click();
    });
  }
}

// A footing inside two nested 総掘 has had the ground dug down to the
// deeper bottom only: C (6.0 m) under 2.0 m and 5.0 m counts 6.0 - 5.0 =
// 1.0 m, not 6.0 - (2.0 + 5.0) < 0, whichever was made first; its frame
// is widened for that 1.0 m (W 0.5 round its body 2 .. 4 x 6 .. 8).
TEST(MassOverlap, FootingUnderTwoNestedCountsBelowTheDeeper) {
  struct Row {
    const char* name;  // "": any member row
    const char* formula;
    const char* result;
    int count;
  };
  struct Case {
    const char* what;
    std::vector<MassStep> steps;
    double total;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      // #1 round the three 111.51 x 2.0 = 223.02; #2 round C's frame under
      // #1, 17.64 x (5.0 - 2.0) = 52.92; C 9.0 x 1.0 = 9.0; B 9.0 x (3.0 -
      // 2.0) = 9.0; A above the bottom: 223.02 + 52.92 + 9.0 + 9.0 = 293.94
      // (C counted 0 with the bottoms added: 284.94).
      {"shallow first",
       {{kRoundThree, "-2000"}, {Around(kFrameCUnder2), "-5000"}},
       293.94,
       {{"総掘#1", "9.450*11.800*2.000", "223.020", 1},
        {"総掘#2", "4.200*4.200*3.000", "52.920", 1},
        {"", "3.000*3.000*1.000", "9.000", 2}}},  // B and C
      // #1 round C's first frame 43.56, of which #2 takes the first 2.0 m:
      // 43.56 x (5.0 - 2.0) = 130.68; #2 223.02; C 9.0; B 9.0:
      // 130.68 + 223.02 + 9.0 + 9.0 = 371.70 (C counted 0: 362.70).
      {"deep first",
       {{Around(kFrameC), "-5000"}, {kRoundThree, "-2000"}},
       371.70,
       {{"総掘#1", "6.600*6.600*3.000", "130.680", 1},
        {"総掘#2", "9.450*11.800*2.000", "223.020", 1},
        {"", "3.000*3.000*1.000", "9.000", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowRig w("project-mass-slope");
    WithComputedFloorOne(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(MakeMasses(f, c.steps));
      EXPECT_NEAR(Total(f), c.total, 0.0005);
      const auto& list = f.Session().store->exca.excavation;
      const auto footingC = std::find_if(list.begin(), list.end(), [](const TExcaElementRec& e) {
        return e.CPart() == excavation::kPartFooting && e.atri() != -1 && e.Cdepth() == -6.0f;
      });
      ASSERT_NE(footingC, list.end());
      EXPECT_FLOAT_EQ(footingC->belowexca(), -5.0f);
      ExpectBox(*footingC, kFrameCUnder5);
      f.bbEnd->click();
    });
    const auto rows = GatheredExcavationRows(w, 1);
    EXPECT_NEAR(RowsSum(rows), c.total, 0.0005);
    for (const Row& r : c.rows) {
      const auto n = std::count_if(rows.begin(), rows.end(), [&](const auto& row) {
        return (*r.name == 0 || row.Name() == r.name) && row.Formula() == r.formula && row.Result() == r.result;
      });
      EXPECT_EQ(n, r.count) << r.formula;
    }
  }
}

// The two 総掘 that partly overlap on the small floor, the plan window
// closed and opened again, and 集計 gathered from what it stored.
TEST(MassOverlap, ReopenedAndGathered) {
  WindowRig w("project-mass-slope");
  const std::vector<Side> partly = {{1, -1.5f, -1.8f, -1.5f, 4.35f, -1.5f},
                                    {4.05f, 1, 4.05f, -1.8f, 4.05f, 10.6f},
                                    {3, 10.3f, 4.35f, 10.3f, -1.8f, 10.3f},
                                    {-1.5f, 0, -1.5f, 10.6f, -1.5f, -1.8f}};
  // As in the table above: 118.8 + 172.26 + 130.98 + 45.63 = 467.67.
  constexpr float kTotal = 467.67f;
  WithComputedFloorOne(w, [&](TFsz& f) {
    ASSERT_NO_FATAL_FAILURE(MakeMass(f, {Around(kFrameC), "-8000"}));
    f.bbEnd->click();
    ASSERT_NO_FATAL_FAILURE(MakeMass(f, {partly, "-2000"}));
    f.bbEnd->click();
    EXPECT_NEAR(Total(f), kTotal, 0.0005);
  });
  WithPlanWindow(w, [&](TFsz& f) {
    EXPECT_NEAR(Total(f), kTotal, 0.0005);
    EXPECT_EQ(MassesOf(f).size(), 3u);
    // The part of 総掘#1 is no 総掘 of its own: the next one is #3.
    EXPECT_EQ(f.Session().store->exca.MassExcaCount, 2);
  });

  const auto rows = GatheredExcavationRows(w, 1);
  struct Row {
    std::string name, formula, result;
  };
  const Row expected[] = {
      {"総掘#1", "2.250*6.600*8.000", "118.800"},   // 4.05 .. 6.3 outside #2
      {"総掘#2", "5.550*11.800*2.000", "130.980"},  // -1.5 .. 4.05 x -1.5 .. 10.3
      {"総掘#1*", "4.350*6.600*6.000", "172.260"},  // -0.3 .. 4.05 under #2: 8.0 - 2.0
      {"F1", "3.900*3.900*3.000", "45.630"},        // B beside #2
  };
  EXPECT_NEAR(RowsSum(rows), kTotal, 0.0005);
  for (const Row& e : expected) {
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Name() == e.name; });
    ASSERT_NE(it, rows.end()) << e.name;
    EXPECT_EQ(it->Formula(), e.formula) << e.name;
    EXPECT_EQ(it->Result(), e.result) << e.name;
  }
}

}  // namespace
}  // namespace mirn
