// What D調整 edits or deletes after later steps count it: a 追加 given
// another depth takes ground back as one drawn at that depth; 削除 of a 追加
// or a 総掘 gives its ground back to what it had cut or taken in, its pieces
// and kept parts going with it. Driven through the plan window, with
// 元に戻す, a reopening and 集計's rows.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gathered_rows.h"
#include "mass_picks.h"
#include "mass_steps.h"
#include "plan/calculation_command.h"
#include "plan/plan_modes.h"
#include "plan/plan_session.h"
#include "six_depths.h"
#include "store_plan_rig.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using plan::TFsz;

// The six-depths project (F1 2.0 m square, frames at bottom + 0.1, W 0.5
// below 1.5 m, 0.3 d / 2 + 0.5 to 4 m, 0.6 d / 2 + 0.5 deeper):
//   A (0, 0)  1.2 m  3.0 sq -1.5 .. 1.5             9.00 x 1.2 =  10.80
//   B (9, 0)  2.0 m  3.6 sq 7.2 .. 10.8, -1.8 .. 1.8 12.96 x 2.0 =  25.92
//   C (18, 0) 3.0 m  3.9 sq 16.05 .. 19.95          15.21 x 3.0 =  45.63
//   D (0, 9)  4.0 m  4.2 sq                         17.64 x 4.0 =  70.56
//   E (9, 9)  5.5 m  6.3 sq 5.85 .. 12.15           39.69 x 5.5 = 218.295
//   F (18, 9) 6.0 m  6.6 sq 14.7 .. 21.3, 5.7 .. 12.3 43.56 x 6.0 = 261.36
// none overlapping: 632.565; A, C, D and F: 388.35.
constexpr float kSix = 632.565f;

// D調整 of the 追加 clicked at (x, y) to `mm`, 余掘現状維持, then 入力終了.
void ExtraDepth(TFsz& f, float x, float y, const char* mm) {
  ASSERT_NO_FATAL_FAILURE(ListOneAt(f, x, y, "根切"));
  ClickChoice(f, "余掘現状維持");
  User{f}.Type(f.Edit3, mm);
  f.bbItem6->click();
  f.bbEnd->click();
}

// The 追加 -4000 on R over B and E (it takes B in, E keeps its frame: R's
// part below y 5.85 is left to it, 6.3 x 7.65 = 48.195) given another depth,
// then a later step; the same 追加 drawn at that depth counts the same.
TEST(DepthEditDelete, ExtraGivenAnotherDepthTakesGroundBack) {
  struct Case {
    const char* what;
    const char* depth;
    bool mass;  // 総掘 -3500 on R, else E made 5.0 m with 余掘再計算
    float total;
  };
  const Case cases[] = {
      // 総掘 87.885 x 3.5 = 307.5975; E made again 2.0 m below it, W 0.8,
      // 3.6 sq = 12.96 x 2.0 = 25.92; the ring E gives up (39.69 - 12.96 =
      // 26.73) back to the 追加 with its part 48.195, below the 総掘:
      // 74.925 x (4.5 - 3.5) = 74.925; 388.35 + 307.5975 + 25.92 + 74.925
      {"4.5 m, 総掘 3.5", "-4500", true, 796.7925f},
      // Drawn at 6.0 m it takes E in; under the 総掘 it keeps all of R,
      // E's new frame (5.5 m) inside it: 87.885 x 2.5 = 219.7125;
      // 388.35 + 307.5975 + 219.7125
      {"6.0 m, 総掘 3.5", "-6000", true, 915.66f},
      // 追加 48.195 x 4.5 = 216.8775, the rest 632.565 - 25.92 - 218.295 =
      // 388.35; E W 0.6 x 5.0 / 2 + 0.5 = 2.0, 6.0 .. 12.0 sq, 36.0 x 5.0 =
      // 180.0, its ring 39.69 - 36.0 = 3.69 back to the 追加: 3.69 x 4.5 =
      // 16.605; 388.35 + 216.8775 + 180.0 + 16.605
      {"4.5 m, E 5.0 余掘再計算", "-4500", false, 801.8325f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The later step, the tool left on for 元に戻す.
    const auto laterStep = [&](TFsz& f) {
      if (c.mass) {
        ASSERT_NO_FATAL_FAILURE(MakeMass(f, {kRSides, "-3500"}));
      } else {
        SetDepth(f, User{f}, 9.5f, 9.5f, 1, "-5000");
      }
    };
    {
      WindowRig w("project-six-depths");
      WithComputedFloorOne(w, [&](TFsz& f) {
        User u{f};
        Extra(f, u, kRSides, "-4000");
        ASSERT_NO_FATAL_FAILURE(ExtraDepth(f, 9, 4, c.depth));
        for (int round = 0; round < 2; ++round) {
          laterStep(f);
          EXPECT_NEAR(Total(f), c.total, 0.002);
          f.bbItem1->click();  // 元に戻す
          f.bbEnd->click();
        }
      });
      // The 追加 at its new depth saved with its outline: after a reopening
      // the later step counts the same.
      WithPlanWindow(w, [&](TFsz& f) {
        laterStep(f);
        EXPECT_NEAR(Total(f), c.total, 0.002);
      });
      EXPECT_NEAR(RowsSum(GatheredExcavationRows(w, 1)), c.total, 0.004);
    }
    // Drawn at that depth in the first place.
    WindowRig d("project-six-depths");
    WithComputedFloorOne(d, [&](TFsz& f) {
      Extra(f, User{f}, kRSides, c.depth);
      laterStep(f);
      EXPECT_NEAR(Total(f), c.total, 0.002);
    });
  }
}

// The shipped sample's floor 1 (1,314.812; the F1 frame -3.38 .. 3.38 sq at
// 5.6 m, 45.698 x 5.6 = 255.909, the rest 1,058.903): 追加 -6000 on the
// square, D調整 of it to -6200, 総掘 -6500 on it (taking the 追加 in), the
// 総掘 made 5.8 m: 45.698 x 5.8 = 265.048 and the 追加 below it 45.698 x 0.4
// = 18.279; 1,058.903 + 265.048 + 18.279 = 1,342.230.
TEST(DepthEditDelete, SampleExtraGivenAnotherDepthUnderAPitMadeShallower) {
  const Box square{-3.38f, -3.38f, 3.38f, 3.38f};
  WindowRig w("project-multi");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    Extra(f, u, Around(square), "-6000");
    ASSERT_NO_FATAL_FAILURE(ExtraDepth(f, -2.8f, -2.8f, "-6200"));
    ASSERT_NO_FATAL_FAILURE(MakeMass(f, {Around(square), "-6500"}));
    f.bbEnd->click();
    ASSERT_NO_FATAL_FAILURE(PitDepth(f, -2.8f, -2.8f, 1, "余掘現状維持", "-5800"));
    EXPECT_NEAR(Total(f), 1342.230f, 0.003);
  });
  WithPlanWindow(w, [&](TFsz& f) { EXPECT_NEAR(Total(f), 1342.230f, 0.003); });
}

// The plan turned 0.7 degrees (F1 2.0 m square at A = (0, 0), B 6 m on
// along the turned x axis u; frames at 1.6 m, W 0.74, 3.48 m squares,
// 12.110 m2 x 1.6 = 19.376 each, 58.128): a 追加 -1500 on A and B (u -1.74
// .. 7.74, v -1.74 .. 1.74) keeps the gap between their frames, 2.52 x
// 3.48 = 8.7696 -> 8.770 m2; given -1400 it counts 8.770 x 1.4 = 12.278. A
// 総掘 -1000 (垂直掘) on A's frame: 12.110 x 1.0; A made again 0.6 m below
// it, W 0.5, 3.0 x 3.0 = 9.0 x 0.6 = 5.4; the ring of its old frame
// (12.1104 - 9.0 = 3.1104 -> 3.110 m2) back to the 追加, 0.4 m below the
// 総掘: 1.244. B and the third footing 38.752: 38.752 + 12.278 + 12.110 +
// 5.4 + 1.244 = 69.784; the 追加 drawn at -1400 counts the same.
TEST(DepthEditDelete, TurnedPlanExtraGivenAnotherDepthThenAPit) {
  constexpr double t = 0.7 * 3.141592653589793 / 180;
  const auto on = [&](double u, double v) {
    return std::pair<float, float>{float(u * std::cos(t) - v * std::sin(t)), float(u * std::sin(t) + v * std::cos(t))};
  };
  const std::vector<Side> extra = SidesRound(0.7, 0, 0, -1.74, -1.74, 7.74, 1.74, {1.74 / 9.48, 0.5, 7.74 / 9.48, 0.5});
  const auto gap = on(3, 0);
  for (const char* drawn : {"-1500", "-1400"}) {
    SCOPED_TRACE(std::string("追加 ") + drawn);
    WindowRig w(WrittenProject{test::WrittenFixtures("turned-plans") + "/turn-0.7"});
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      ASSERT_NEAR(Total(f), 58.128f, 0.0025);
      Extra(f, u, extra, drawn);
      if (std::string(drawn) != "-1400") {
        ASSERT_NEAR(Total(f), 71.283f, 0.0025);  // 58.128 + 8.770 x 1.5
        ASSERT_NO_FATAL_FAILURE(ExtraDepth(f, gap.first, gap.second, "-1400"));
      }
      ASSERT_NEAR(Total(f), 70.406f, 0.0025);  // 58.128 + 12.278
      Mass(f, u, "垂直掘", SidesRoundFooting(0.7, 0, 0), "-1000");
      EXPECT_NEAR(Total(f), 69.784f, 0.003);
    });
  }
}

// The same on the plan turned 300 degrees 2 km out (A at (1380, -1450)),
// the tools driven on the plan store round A: 69.784 (float coordinates
// hold 0.12 mm there: 0.006 m3).
TEST(DepthEditDelete, FarTurnedPlanExtraGivenAnotherDepthThenAPit) {
  const double ax = 1380, ay = -1450, t = 300 * 3.141592653589793 / 180;
  StorePlanRig rig(test::WrittenFixtures("turned-plans") + "/turn-300-far");
  ASSERT_TRUE(rig.Computed());
  auto& ui = rig.ui;
  auto& session = rig.session;
  auto& store = *session.store;
  auto& g = store.exca;
  ASSERT_NEAR(g.ExcaTotal, 58.128f, 0.006);
  plan::PlanTools tools(session, ui);
  ViewAround(store.view, ax, ay);
  ASSERT_NO_FATAL_FAILURE(ComputeFrameOnStore(
      tools, ui, plan::ToolButton::bbItem3, plan::kModeFrame, plan::kModeFrameAdd,
      SidesRound(300, ax, ay, -1.74, -1.74, 7.74, 1.74, {1.74 / 9.48, 0.5, 7.74 / 9.48, 0.5}), "-1500"));
  ASSERT_NEAR(g.ExcaTotal, 71.283f, 0.006);
  // D調整 of the 追加, clicked in the gap (u 3, v 0).
  plan::StartToolInStore(store, plan::ToolButton::BitBtn1, 0, 0);
  plan::ApplyModeToStore(store);
  ui.list.clear();  // the window empties the list as the tool starts
  ClickOnPlan(tools, store.view, static_cast<float>(ax + 3 * std::cos(t)), static_cast<float>(ay + 3 * std::sin(t)));
  ASSERT_EQ(ui.list.size(), 1u);
  ASSERT_NE(ui.list[0].find(" 根切"), std::string::npos) << ui.list[0];
  ui.SetItemIndex(plan::Ctl::RadioGroup7, 0);  // 余掘現状維持
  ui.SetText(plan::Ctl::Edit3, "-1400");
  plan::CalculationResult r;
  ASSERT_TRUE(plan::RunCalculationCommand(tools, r));
  ASSERT_NEAR(g.ExcaTotal, 70.406f, 0.006);
  ASSERT_NO_FATAL_FAILURE(ComputeFrameOnStore(tools, ui, plan::ToolButton::BitBtn4, plan::kModeMass,
                                              plan::kModeMassPicked, SidesRoundFooting(300, ax, ay), "-1000"));
  EXPECT_NEAR(g.ExcaTotal, 69.784f, 0.006);
}

// 削除 of a 追加 gives its ground back to the footings it took in or cut,
// as if it had never been drawn; 元に戻す brings the 追加 back. Each 追加's
// sides lie on frame edges.
TEST(DepthEditDelete, DeletedExtraGivesItsGroundBack) {
  struct Case {
    const char* what;
    std::vector<Side> sides;
    const char* depth;
    float drawn;
    float clickX, clickY;  // on the 追加
  };
  const Case cases[] = {
      // -1.5 .. 10.8 x -1.8 .. 1.8 = 12.3 x 3.6 = 44.28 over A and B, both
      // taken in: 632.565 - 10.8 - 25.92 + 44.28 x 5.0 = 817.245
      {"A+B 5.0 m", Round(-1.5f, -1.8f, 10.8f, 1.8f, 9, 0, 9, 0), "-5000", 817.245f, 4.5f, 0},
      // 14.7 .. 21.3 x -1.95 .. 12.3 = 6.6 x 14.25 = 94.05 over C and F,
      // both taken in: 632.565 - 45.63 - 261.36 + 94.05 x 7.0 = 983.925
      {"C+F 7.0 m", Round(14.7f, -1.95f, 21.3f, 12.3f, 18, 9, 18, 9), "-7000", 983.925f, 18, 3.5f},
      // R over B and E, both taken in: 632.565 - 25.92 - 218.295 + 87.885 x
      // 7.0 = 1,003.545
      {"B+E 7.0 m", kRSides, "-7000", 1003.545f, 9, 4},
      // 7.2 .. 10.8 x -1.8 .. 12.3 at 4.0 m: B taken in, E (deeper, across
      // it) cuts it in two, 3.6 x 7.65 = 27.54 and the "*" piece above E
      // 3.6 x 0.15 = 0.54: 632.565 - 25.92 + 28.08 x 4.0 = 718.965
      {"on B and past E, a piece", Round(7.2f, -1.8f, 10.8f, 12.3f, 9, 0, 18, 0), "-4000", 718.965f, 9, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowRig w("project-six-depths");
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      Extra(f, u, c.sides, c.depth);
      ASSERT_NEAR(Total(f), c.drawn, 0.002);
      for (int round = 0; round < 2; ++round) {
        ASSERT_NO_FATAL_FAILURE(DeleteAt(f, c.clickX, c.clickY, "根切"));
        EXPECT_NEAR(Total(f), kSix, 0.002);
        f.bbItem1->click();  // 元に戻す
        EXPECT_NEAR(Total(f), c.drawn, 0.002);
        f.bbEnd->click();
      }
      ASSERT_NO_FATAL_FAILURE(DeleteAt(f, c.clickX, c.clickY, "根切"));
      f.bbEnd->click();
    });
    WithPlanWindow(w, [&](TFsz& f) { EXPECT_NEAR(Total(f), kSix, 0.002); });
    const auto rows = GatheredExcavationRows(w, 1);
    EXPECT_NEAR(RowsSum(rows), kSix, 0.004);
    // Every footing counts again (the deleted 追加 stays as a row of depth 0).
    for (const auto& r : rows) {
      if (r.Name() == "F1") {
        EXPECT_NE(r.Result(), "0.000") << r.Formula();
      }
    }
  }
}

// A 追加 kept in part under a 総掘 ("根切<#1"), deleted: its kept part goes
// with it and the 総掘 counts as over the footings alone. 総掘 3.5 on E's
// frame: 39.69 x 3.5 = 138.915, E made again 2.0 m below it 12.96 x 2.0 =
// 25.92, B 25.92 and the rest 388.35: 579.105. With the 追加 -7000 on R
// drawn after it: 388.35 + 138.915 + R outside the 総掘 48.195 x 7.0 =
// 337.365 + the part kept under it 39.69 x 3.5 = 138.915 (E and B taken
// in): 1,003.545.
TEST(DepthEditDelete, DeletedExtraTakesItsKeptPartsAlong) {
  WindowRig w("project-six-depths");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    Mass(f, u, "垂直掘", kESides, "-3500");
    ASSERT_NEAR(Total(f), 579.105f, 0.002);
    Extra(f, u, kRSides, "-7000");
    ASSERT_NEAR(Total(f), 1003.545f, 0.002);
    ASSERT_NO_FATAL_FAILURE(DeleteAt(f, 9, 4, "根切"));
    EXPECT_NEAR(Total(f), 579.105f, 0.002);
    for (const auto& e : f.Session().store->exca.excavation) {
      if (e.atri() != -1) {
        EXPECT_EQ(e.name().find("根切"), std::string::npos) << e.name();
      }
    }
    f.bbItem1->click();  // 元に戻す
    EXPECT_NEAR(Total(f), 1003.545f, 0.002);
    f.bbEnd->click();
    ASSERT_NO_FATAL_FAILURE(DeleteAt(f, 9, 4, "根切"));
    f.bbEnd->click();
  });
  WithPlanWindow(w, [&](TFsz& f) { EXPECT_NEAR(Total(f), 579.105f, 0.002); });
  EXPECT_NEAR(RowsSum(GatheredExcavationRows(w, 1)), 579.105, 0.004);
}

// 削除 of a 総掘 gives its ground back to the footings it took in or made
// again under it, and to a 追加 it took in; 元に戻す brings it back.
TEST(DepthEditDelete, DeletedPitGivesItsGroundBack) {
  struct Case {
    const char* what;
    const char* extra;  // a 追加 on R drawn first, when given
    const char* pit;
    float before;  // the floor before the 総掘
    float made;
  };
  const Case cases[] = {
      // 総掘 on R: 87.885 x 3.0 = 263.655; B (2.0 m) taken in, E made again
      // 2.5 m below it, W 0.3 x 2.5 / 2 + 0.5 = 0.875, 3.75 sq = 14.0625 ->
      // 14.063 m2 x 2.5 = 35.158; 388.35 + 263.655 + 35.158 = 687.163
      {"総掘 3.0 on R", nullptr, "-3000", kSix, 687.163f},
      // The 追加 4.0 on R (799.425 = 632.565 - 25.92 + 48.195 x 4.0), 総掘
      // 3.5 on it: 759.33 (the 追加 under it 74.925 x 0.5)
      {"追加 4.0 on R, 総掘 3.5 on R", "-4000", "-3500", 799.425f, 759.33f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowRig w("project-six-depths");
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      if (c.extra) Extra(f, u, kRSides, c.extra);
      ASSERT_NEAR(Total(f), c.before, 0.002);
      Mass(f, u, "垂直掘", kRSides, c.pit);
      ASSERT_NEAR(Total(f), c.made, 0.002);
      for (int round = 0; round < 2; ++round) {
        ASSERT_NO_FATAL_FAILURE(DeleteAt(f, 6.2f, 3, "総掘#1"));
        EXPECT_NEAR(Total(f), c.before, 0.002);
        f.bbItem1->click();  // 元に戻す
        EXPECT_NEAR(Total(f), c.made, 0.002);
        f.bbEnd->click();
      }
      ASSERT_NO_FATAL_FAILURE(DeleteAt(f, 6.2f, 3, "総掘#1"));
      f.bbEnd->click();
    });
    WithPlanWindow(w, [&](TFsz& f) { EXPECT_NEAR(Total(f), c.before, 0.002); });
    EXPECT_NEAR(RowsSum(GatheredExcavationRows(w, 1)), c.before, 0.004);
  }
}

// Deleting a member's own element takes its ground away, as before: A
// deleted, 632.565 - 10.8 = 621.765; a 追加 -5000 over A's place and B
// (-2.1 .. 10.8 x -1.8 .. 1.8, its left side on D's frame: 12.9 x 3.6 =
// 46.44, B taken in: 621.765 - 25.92 + 232.2 = 828.045) deleted: B comes
// back, A stays gone: 621.765.
TEST(DepthEditDelete, DeletedMemberStaysGone) {
  WindowRig w("project-six-depths");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    ASSERT_NO_FATAL_FAILURE(DeleteAt(f, 0, 0, "F1"));
    f.bbEnd->click();
    EXPECT_NEAR(Total(f), 621.765f, 0.002);
    Extra(f, u, Round(-2.1f, -1.8f, 10.8f, 1.8f, 9, 0, 9, 9), "-5000");
    ASSERT_NEAR(Total(f), 828.045f, 0.002);
    ASSERT_NO_FATAL_FAILURE(DeleteAt(f, 4.5f, 0, "根切"));
    f.bbEnd->click();
    EXPECT_NEAR(Total(f), 621.765f, 0.002);
  });
}

}  // namespace
}  // namespace mirn
