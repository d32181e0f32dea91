// D調整 of a 総掘's own depth, as a user gives it in the plan window (the
// 総掘 clicked, 余掘現状維持 or 余掘再計算, the depth typed and computed):
// the floor counts as the 総掘 drawn at their final depths, each member
// under one counting below the deepest bottom over it with the frame its
// depth there gives, and the ground it shares with other 総掘 is settled
// again at the new depth, so each point counts once down to the deepest bottom.
// A 追加 under a later 総掘 carries the number of the 総掘 whose frame holds
// it. Expected volumes are worked by hand; the 総掘 together are measured
// against a union by depth of their outlines by the polygon library.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawn_steps.h"
#include "excavation/polygon_oracle.h"
#include "gathered_rows.h"
#include "mass_picks.h"
#include "mass_steps.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using excavation::TExcaElementRec;
using plan::TFsz;

const char* const kChoices[] = {"余掘現状維持", "余掘再計算"};

// The small floor (footings A -1.1 at the origin, B -3.0 at (6, 1), C -6.0
// at (3, 7); bodies 2.0, 3.0 and 2.0 m square). Two 総掘 made as in the
// overlap tests:
// nested: #1 round the three 9.45 x 11.8 = 111.51 at -2.0, #2 round C's
// frame under it 0.9 .. 5.1 x 4.9 .. 9.1 (4.2 x 4.2 = 17.64) at -8.0; under
// them the bodies of A (4.0 m2, under #1), B (9.0, under #1) and C (4.0,
// under both); 223.02 + 17.64 x 6.0 + 9.0 x 1.0 = 337.86.
// partly: #1 round C's frame -0.3 .. 6.3 x 3.7 .. 10.3 at -8.0, #2 -1.5 ..
// 4.05 x -1.5 .. 10.3 (65.49) at -2.0; #1 in two parts, 4.05 .. 6.3 (2.25 x
// 6.6 = 14.85) and under #2 -0.3 .. 4.05 (4.35 x 6.6 = 28.71); A's body
// under #2, C's under both; B's frame 15.21 x 3.0 = 45.63 outside them:
// 118.8 + 172.26 + 130.98 + 45.63 = 467.67.
const std::vector<Side> kPartly = {{1, -1.5f, -1.8f, -1.5f, 4.35f, -1.5f},
                                   {4.05f, 1, 4.05f, -1.8f, 4.05f, 10.6f},
                                   {3, 10.3f, 4.35f, 10.3f, -1.8f, 10.3f},
                                   {-1.5f, 0, -1.5f, 10.6f, -1.5f, -1.8f}};
const std::vector<MassStep> kNested = {{kRoundThree, "-2000"}, {Around(kFrameCUnder2), "-8000"}};
const std::vector<MassStep> kPartlyOver = {{Around(kFrameC), "-8000"}, {kPartly, "-2000"}};

TEST(PitDepthListed, NestedAndPartlyOverlappingOnASmallFloor) {
  struct Adjust {
    float x, y;  // a point of the 総掘 that no member holds
    int number;
    const char* depth;
  };
  struct Case {
    const char* what;
    const std::vector<MassStep>* steps;
    float made;  // the two 総掘 made
    std::vector<Adjust> adjusts;
    double total;  // by hand
  };
  const Adjust nestedInner{1.3f, 5.3f, 2, nullptr}, nestedOuter{3.0f, -1.2f, 1, nullptr};
  const Adjust partlyShallow{0.0f, 2.0f, 2, nullptr}, partlyDeep{5.2f, 5.0f, 1, nullptr};
  auto to = [](Adjust a, const char* depth) {
    a.depth = depth;
    return a;
  };
  const Case cases[] = {
      // #2 17.64 x (5.0 - 2.0) = 52.92; C 1.0 m below #2's 5.0 gets the
      // frame of that depth, W 0.5: 3.0 x 3.0 = 9.0 x 1.0 = 9.0 (0 under
      // the 8.0 bottom); 223.02 + 52.92 + 9.0 + 9.0 = 293.94.
      {"nested, the inner one shallower", &kNested, 337.86f, {to(nestedInner, "-5000")}, 293.94},
      // A and B come out below #1's 1.0 bottom with the frames of their
      // depths there: as the two drawn so.
      {"nested, the outer one shallower", &kNested, 337.86f, {to(nestedOuter, "-1000")}, 0},
      // #1 now deeper than #2: its part under #2 17.64 x (9.0 - 8.0) =
      // 17.64, the rest (111.51 - 17.64 = 93.87) x 9.0 = 844.83; #2 from the
      // ground 17.64 x 8.0 = 141.12; every body above 9.0: 0;
      // 17.64 + 844.83 + 141.12 = 1,003.59 (= 111.51 x 9.0).
      {"nested, the outer one below the inner", &kNested, 337.86f, {to(nestedOuter, "-9000")}, 1003.59},
      // #2 deeper than #1: #1 from the ground 43.56 x 8.0 = 348.48; #2 under
      // it 28.71 x (9.0 - 8.0) = 28.71, the rest (65.49 - 28.71 = 36.78) x
      // 9.0 = 331.02; A, C above 9.0; B 45.63:
      // 348.48 + 28.71 + 331.02 + 45.63 = 753.84.
      {"partly, the shallow one below the deep", &kPartlyOver, 467.67f, {to(partlyShallow, "-9000")}, 753.84},
      // #1 (both parts) 43.56 x 1.0; #2 28.71 below it and 36.78 beside it
      // at 2.0; C comes out below them with the frame of its depth there:
      // as the two drawn so.
      {"partly, the deep one above the shallow", &kPartlyOver, 467.67f, {to(partlyDeep, "-1000")}, 0},
      // #1 made as deep as #2 (2.0) first: #1 43.56 x 2.0 = 87.12, #2's part
      // under it counts nothing, the rest 36.78 x 2.0 = 73.56; C under both
      // 4.0 x 4.0 = 16.0; B 45.63: 222.31. Then #2 to 9.0 takes that part
      // back: #1 87.12; #2 under it 28.71 x (9.0 - 2.0) = 200.97, the rest
      // 36.78 x 9.0 = 331.02; A, C above 9.0; B 45.63:
      // 87.12 + 200.97 + 331.02 + 45.63 = 664.74.
      {"partly, as deep, then the later one deeper", &kPartlyOver, 467.67f,
       {to(partlyDeep, "-2000"), to(partlyShallow, "-9000")}, 664.74},
      // #2 made as deep as #1 (8.0) first, then 1.0: #2 65.49 x 1.0 = 65.49;
      // #1 under it 28.71 x (8.0 - 1.0) = 200.97, its other part 14.85 x
      // 8.0 = 118.8; A 0.1 m below #2 with the frame of that depth, W 0.5:
      // 3.0 x 3.0 = 9.0 x 0.1 = 0.9; C under #1's 8.0: 0; B 45.63:
      // 65.49 + 200.97 + 118.8 + 0.9 + 45.63 = 431.79.
      {"partly, as deep, then shallower", &kPartlyOver, 467.67f,
       {to(partlyShallow, "-8000"), to(partlyShallow, "-1000")}, 431.79},
  };
  for (const char* choice : kChoices) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + choice);
      // The same 総掘 drawn at their final depths, where their sides can
      // be picked so (a 総掘 picked on a frame that another one made again
      // cannot once that one's depth changes).
      std::vector<drawn_steps::Act> drawn;
      for (const MassStep& m : *c.steps) drawn.push_back(drawn_steps::Pit(m.sides, m.depth));
      for (const Adjust& a : c.adjusts) drawn[static_cast<std::size_t>(a.number - 1)].depth = a.depth;
      const auto fresh = drawn_steps::DrawnAfresh(WrittenProject{test::WrittenFixtures("project-mass-slope")}, drawn, 0);
      if (c.total > 0 && fresh) {
        EXPECT_NEAR(fresh->total, c.total, 0.0005);
      }
      WindowRig w("project-mass-slope");
      WithComputedFloorOne(w, [&](TFsz& f) {
        ASSERT_NO_FATAL_FAILURE(MakeMasses(f, *c.steps));
        f.bbEnd->click();
        ASSERT_NEAR(Total(f), c.made, 0.0005);
        float before = Total(f);
        for (const Adjust& a : c.adjusts) {
          if (&a != &c.adjusts.front()) f.bbEnd->click();  // 入力終了
          before = Total(f);
          ASSERT_NO_FATAL_FAILURE(PitDepth(f, a.x, a.y, a.number, choice, a.depth));
        }
        if (fresh) {
          EXPECT_NEAR(Total(f), fresh->total, 0.0005);
        } else if (c.total > 0) {
          EXPECT_NEAR(Total(f), c.total, 0.0005);
        }
        const auto masses = MassesOf(f);
        EXPECT_NEAR(MassVolume(masses), excavation::oracle::UnionByDepth(masses), 0.002);
        f.bbItem1->click();  // 元に戻す: the last D調整 taken back
        EXPECT_FLOAT_EQ(Total(f), before);
        f.bbEnd->click();
      });
    }
  }
}

// The partly overlapping 総掘, the shallow #2 made 9.0 m deep with 余掘再計算,
// the window closed and opened again, and 集計 gathered from what it stored.
TEST(PitDepthListed, PartlyOverlappingReopenedAndGathered) {
  WindowRig w("project-mass-slope");
  constexpr float kDeeper = 753.84f;  // as in the table above
  WithComputedFloorOne(w, [&](TFsz& f) {
    ASSERT_NO_FATAL_FAILURE(MakeMasses(f, kPartlyOver));
    f.bbEnd->click();
    ASSERT_NO_FATAL_FAILURE(PitDepth(f, 0.0f, 2.0f, 2, "余掘再計算", "-9000"));
    f.bbEnd->click();
    ASSERT_NEAR(Total(f), kDeeper, 0.0005);
  });
  WithPlanWindow(w, [&](TFsz& f) {
    EXPECT_NEAR(Total(f), kDeeper, 0.0005);
    EXPECT_EQ(f.Session().store->exca.MassExcaCount, 2);
  });
  const auto rows = GatheredExcavationRows(w, 1);
  EXPECT_NEAR(RowsSum(rows), kDeeper, 0.0005);
  struct Row {
    const char* name;
    const char* formula;
    const char* result;
  };
  // As the two drawn so: #1 whole, #2 beside it from the ground and under it.
  const Row expected[] = {
      {"総掘#1", "6.600*6.600*8.000", "348.480"},   // -0.3 .. 6.3 x 3.7 .. 10.3
      {"総掘#2", "36.780*9.000", "331.020"},         // 65.49 - 28.71 beside #1
      {"総掘#2*", "4.350*6.600*1.000", "28.710"},   // under #1: 9.0 - 8.0
      {"F1", "3.900*3.900*3.000", "45.630"},        // B beside both
  };
  for (const Row& e : expected) {
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Name() == e.name; });
    ASSERT_NE(it, rows.end()) << e.name;
    EXPECT_EQ(it->Formula(), e.formula) << e.name;
    EXPECT_EQ(it->Result(), e.result) << e.name;
  }
}

// The shipped sample (floor 1 first computed 1,314.812 m3; the F1 frame at
// the origin -3.38 .. 3.38 square, 6.76 x 6.76 = 45.698 m2 x 5.6 =
// 255.909): 総掘 -3000 round that frame takes in F1 (frame now 4.18 square,
// 17.472 m2, at 5.6 m), the two FG1 pieces beside it (1.29 x 2.04 = 2.632
// m2 each at 4.8 m) and MS1's corner (2.36 x 2.36 - 1.07 x 1.07 = 4.425 m2
// at 3.6 m): 45.698 x 3.0 = 137.094 + 17.472 x 2.6 = 45.427 + 2 x 2.632 x
// 1.8 = 2 x 4.738 + 4.425 x 0.6 = 2.655, 194.652 in place of 255.909:
// 1,314.812 - 255.909 + 194.652 = 1,253.555.
constexpr float kSamplePit = 1253.555f;
constexpr float kSampleOutsidePit = 1314.812f - 255.909f;  // 1,058.903 outside the 総掘

TEST(PitDepthListed, AloneOnTheSampleDeeperAndShallower) {
  struct Case {
    const char* depth;
    double total;  // 0: as the 総掘 drawn at that depth
  };
  // As the 総掘 drawn at the depth: the members under it made again with
  // the frames of their depths below it.
  const Case cases[] = {
      // 45.698 x 4.0 = 182.792; F1 1.6 m below, W 0.3 x 1.6 / 2 + 0.5 =
      // 0.74: 3.88 square, 15.054 x 1.6 = 24.087; FG1 0.8 m below, W 0.5:
      // 2 x 1.44 x 1.5 x 0.8 = 2 x 1.728; MS1 above 4.0: 0;
      // 1,058.903 + 182.790 + 24.087 + 3.456 = 1,269.236.
      {"-4000", 1269.236},
      {"-2000", 0},
  };
  std::vector<float> drawn;
  for (const Case& c : cases) {
    const auto fresh = drawn_steps::DrawnAfresh(WrittenProject{test::WrittenFixtures("project-multi")},
                                                {drawn_steps::Pit(Around({-3.38f, -3.38f, 3.38f, 3.38f}), c.depth)}, 0);
    ASSERT_TRUE(fresh.has_value());
    if (c.total > 0) {
      EXPECT_NEAR(fresh->total, c.total, 0.0015);
    }
    drawn.push_back(fresh->total);
  }
  WindowRig w("project-multi");
  WithComputedFloorOne(w, [&](TFsz& f) {
    ASSERT_NO_FATAL_FAILURE(MakeMass(f, {Around({-3.38f, -3.38f, 3.38f, 3.38f}), "-3000"}));
    f.bbEnd->click();
    ASSERT_NEAR(Total(f), kSamplePit, 0.0005);
    for (const char* choice : kChoices) {
      for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(std::string(c.depth) + ", " + choice);
        // Twice in a row: the second D調整 starts from the first one's depth.
        ASSERT_NO_FATAL_FAILURE(PitDepth(f, -2.8f, -2.8f, 1, choice, c.depth));
        EXPECT_NEAR(Total(f), drawn[k], 0.0005);
        f.bbEnd->click();
        ASSERT_NO_FATAL_FAILURE(PitDepth(f, -2.8f, -2.8f, 1, choice, "-3000"));
        EXPECT_NEAR(Total(f), kSamplePit, 0.0005);
        f.bbItem1->click();  // 元に戻す: the first D調整's result
        EXPECT_NEAR(Total(f), drawn[k], 0.0005);
        f.bbEnd->click();
        ASSERT_NO_FATAL_FAILURE(PitDepth(f, -2.8f, -2.8f, 1, choice, "-3000"));
        f.bbEnd->click();
      }
    }
  });
}

// The 4.0 m 総掘 of the sample closed, opened again and gathered by 集計.
TEST(PitDepthListed, SampleReopenedAndGathered) {
  WindowRig w("project-multi");
  constexpr float kDeeper = 1269.237f;  // 1,058.903 + 182.7904 + 24.08704 + 3.456, as in the table above
  WithComputedFloorOne(w, [&](TFsz& f) {
    ASSERT_NO_FATAL_FAILURE(MakeMass(f, {Around({-3.38f, -3.38f, 3.38f, 3.38f}), "-3000"}));
    f.bbEnd->click();
    ASSERT_NO_FATAL_FAILURE(PitDepth(f, -2.8f, -2.8f, 1, "余掘現状維持", "-4000"));
    f.bbEnd->click();
    ASSERT_NEAR(Total(f), kDeeper, 0.0005);
  });
  WithPlanWindow(w, [&](TFsz& f) {
    EXPECT_NEAR(Total(f), kDeeper, 0.0005);
    for (const auto& e : f.Session().store->exca.excavation) {
      if (e.name().find("<#1") != std::string::npos) {
        EXPECT_FLOAT_EQ(e.belowexca(), -4.0f) << e.name();
      }
    }
  });
  const auto rows = GatheredExcavationRows(w, 1);
  struct Row {
    const char* name;
    const char* formula;  // "": its sides in either order
    const char* result;
    int count;
  };
  const Row expected[] = {
      {"総掘#1", "6.760*6.760*4.000", "182.790", 1},  // 182.7904
      {"F1<#1", "3.880*3.880*1.600", "24.087", 1},    // 5.6 - 4.0, W 0.74; 24.08704
      {"FG1<#1", "", "1.728", 2},                     // 1.44 x 1.5 x (4.8 - 4.0) = 1.728
  };
  for (const Row& r : expected) {
    const auto n = std::count_if(rows.begin(), rows.end(), [&](const auto& row) {
      return row.Name() == r.name && (*r.formula == 0 || row.Formula() == r.formula) && row.Result() == r.result;
    });
    EXPECT_EQ(n, r.count) << r.name;
  }
  // MS1's corner lies above the 4.0 m bottom.
  const auto ms1 = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.Name() == "MS1<#1"; });
  ASSERT_NE(ms1, rows.end());
  EXPECT_EQ(ms1->Result(), "0.000");
}

// A plan turned 30 degrees (footing A at (3, 2), B 6 m and C 6 m from it
// along the plan's axes; frames 3.48 m square at 1.6 m): in the plan's own
// axes (u, v) a 追加 -1000 on the square 1.74 .. 4.26 between the three, an
// L 総掘 #1 -2000 round the three, 総掘 #2 -2000 on the 追加's square (the
// L's notch), then 追加 -3000 on #2's square. The square lies wholly
// inside the L's bounding box but outside the L: the 追加 carries #2.
struct Local {
  double u, v;
};
Side TurnedSide(Local on, Local a, Local b) {
  const double t = 30 * 3.141592653589793 / 180, c = std::cos(t), s = std::sin(t);
  auto x = [&](Local p) { return static_cast<float>(3 + p.u * c - p.v * s); };
  auto y = [&](Local p) { return static_cast<float>(2 + p.u * s + p.v * c); };
  return {x(on), y(on), x(a), y(a), x(b), y(b)};
}
// Sides of the axis rectangle u0 .. u1 x v0 .. v1 (lower, right, upper,
// left), each clicked at `on` and cut 0.3 m past its corners.
std::vector<Side> TurnedRect(double u0, double v0, double u1, double v1, const Local (&on)[4]) {
  const double m = 0.3;
  return {TurnedSide(on[0], {u0 - m, v0}, {u1 + m, v0}), TurnedSide(on[1], {u1, v0 - m}, {u1, v1 + m}),
          TurnedSide(on[2], {u1 + m, v1}, {u0 - m, v1}), TurnedSide(on[3], {u0, v1 + m}, {u0, v0 - m})};
}

TEST(PitDepthListed, ExtraUnderTheSecondPitOnATurnedPlanNamedAfterIt) {
  const std::string& root = test::WrittenFixtures("turned-plans");
  WindowRig w(WrittenProject{root + "/turn-30"});
  // The square between the footings: lower on B's upper side, right on B's
  // left side, upper on C's lower side, left on C's right side.
  const std::vector<Side> between = TurnedRect(1.74, 1.74, 4.26, 4.26, {{6, 1.74}, {4.26, 0}, {0, 4.26}, {1.74, 6}});
  // The same square on the 追加's own sides.
  const std::vector<Side> onSquare = TurnedRect(1.74, 1.74, 4.26, 4.26, {{3, 1.74}, {4.26, 3}, {3, 4.26}, {1.74, 3}});
  const double m = 0.3;
  const std::vector<Side> roundThree = {
      TurnedSide({0, -1.74}, {-1.74 - m, -1.74}, {7.74 + m, -1.74}),
      TurnedSide({7.74, 0}, {7.74, -1.74 - m}, {7.74, 1.74 + m}),
      TurnedSide({6, 1.74}, {7.74 + m, 1.74}, {1.74 - m, 1.74}),
      TurnedSide({1.74, 6}, {1.74, 1.74 - m}, {1.74, 7.74 + m}),
      TurnedSide({0, 7.74}, {1.74 + m, 7.74}, {-1.74 - m, 7.74}),
      TurnedSide({-1.74, 0}, {-1.74, 7.74 + m}, {-1.74, -1.74 - m})};
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    auto frame = [&](int tool, const char* choice, const std::vector<Side>& sides, const char* depth) {
      f.ToolButtons[tool]->click();
      if (choice) ClickChoice(f, choice);
      PickSides(f, u, sides, false);
      u.Type(f.Edit3, depth);
      f.bbItem6->click();
      f.bbEnd->click();
    };
    frame(2, nullptr, between, "-1000");
    frame(3, "垂直掘", roundThree, "-2000");
    frame(3, "垂直掘", onSquare, "-2000");
    ASSERT_EQ(MassesOf(f).size(), 2u);
    const float before = Total(f);
    frame(2, nullptr, onSquare, "-3000");
    // The 3.0 m 追加, named after #2 and counted below its bottom.
    auto expectUnderSecond = [&] {
      const auto& list = f.Session().store->exca.excavation;
      const auto extra = std::find_if(list.begin(), list.end(), [](const TExcaElementRec& e) {
        return e.CPart() == excavation::kPartExtraFrame && e.atri() != -1 && e.Cdepth() == -3.0f;
      });
      ASSERT_NE(extra, list.end());
      EXPECT_EQ(extra->name(), "根切<#2");
      EXPECT_FLOAT_EQ(extra->belowexca(), -2.0f);
    };
    expectUnderSecond();
    // 2.52 x 2.52 = 6.3504 m2 x (3.0 - 2.0).
    EXPECT_NEAR(Total(f) - before, 6.3504, 0.002);
    // D調整 of the L leaves it where it is: under #2 at 2.0.
    const float made = Total(f);
    // (u, v) = (0, 3): inside the L between A and C.
    const Side inL = TurnedSide({0, 3}, {0, 3}, {0, 3});
    ASSERT_NO_FATAL_FAILURE(PitDepth(f, inL.onX, inL.onY, 1, "余掘現状維持", "-2500"));
    expectUnderSecond();
    // The L 9.48 x 3.48 + 3.48 x 6.0 = 53.8704 m2 x 0.5 m more; the bodies
    // under it (1.6 m) above both bottoms.
    EXPECT_NEAR(Total(f) - made, 26.935, 0.003);
  });
}

}  // namespace
}  // namespace mirn
