// A 総掘 drawn round a member whose depth was set by D調整 keeps that
// depth: the member, made again from the plan inside the pit, goes on below
// the pit's bottom to the depth the user typed. Frames of neighbours that
// D調整 notched and that reach past the pit's side keep what lies outside
// it. Driven through the plan window: D調整 clicked on the member, 総掘
// sides picked, the choice clicked, the depth typed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gathered_rows.h"
#include "plan/calculation_command.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "plan/plan_session.h"
#include "mass_picks.h"
#include "mass_steps.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "store_plan_rig.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using excavation::TExcaElementRec;

// D調整 of the element under (x, y) to `depth` (mm) with the 余掘 choice
// (0 余掘現状維持, 1 余掘再計算), then 入力終了.
void Deepen(TFsz& f, float x, float y, int choice, const char* depth) {
  User u{f};
  f.ToolButtons[0]->click();  // D調整
  u.Click(u.At(x, y));
  f.RadioGroup7->clickItem(choice);
  u.Type(f.Edit3, depth);
  f.bbItem6->click();
  f.bbEnd->click();
}

// The counted footing element whose frame holds (x, y).
const TExcaElementRec* FootingAt(TFsz& f, float x, float y) {
  for (const auto& e : f.Session().store->exca.excavation) {
    if (e.atri() == -1 || e.ptnum() < 3 || e.CPart() != excavation::kPartFooting) continue;
    const Box b = Bounds(e);
    if (b.x0 < x && x < b.x1 && b.y0 < y && y < b.y1) return &e;
  }
  return nullptr;
}

// The shipped sample (floor 1 first computed 1,314.812 m3; default
// condition, W = 0.6 x d / 2 + 0.5 from 5.0 m, 0.3 x d / 2 + 0.5 from 1.5 m,
// 0.5 below): F1 bodies 2.4 m square at 5.6 m on the corners (0, 0), (0,
// 6), (12, 0), (12, 6), W 2.18, frames 6.76 m square; F2 bodies 1.8 m at
// 5.5 m at (6, 0) and (6, 6), W 2.15, frames 3.38 .. 8.62 x -3.05 .. 3.05
// (5.24 x 6.1 = 31.964, x 5.5 = 175.802) and 3.38 .. 8.62 x 3.05 .. 9.05
// (5.24 x 6.0 = 31.44, x 5.5 = 172.92); the F1 at (0, 6) -3.38 .. 3.38 x
// 3.38 .. 9.38 (40.56 x 5.6 = 227.136); girders and slabs lie inside these.
//
// D調整 of the F1 at (0, 0) to 7.0 m:
//   余掘現状維持: its frame kept, 45.698 x 7.0 = 319.886 for 255.909:
//     1,314.812 + 63.977 = 1,378.789.
//   余掘再計算: W 0.6 x 7.0 / 2 + 0.5 = 2.6, -3.8 .. 3.8 (57.76 x 7.0 =
//     404.32), notching its neighbours: the F1 at (0, 6) from y 3.8, 6.76 x
//     5.58 = 37.721 (x 5.6 = 211.238); the F2 at (6, 0) from x 3.8, 4.82 x
//     6.1 = 29.402 (x 5.5 = 161.711); the F2 at (6, 6) less 3.38 .. 3.8 x
//     3.05 .. 3.8, 31.44 - 0.315 = 31.125 (x 5.5 = 171.188):
//     1,314.812 - 255.909 + 404.32 - 15.898 - 14.091 - 1.732 = 1,431.502.
// Under a 5.0 m 総掘 the F1 at (0, 0) goes on 2.0 m below its bottom: W
// 0.3 x 2.0 / 2 + 0.5 = 0.8 round its body, -2.0 .. 2.0, 16.0 x 2.0 = 32.0;
// the F1 at (0, 6) 0.6 m: W 0.5, 3.4 x 3.4 = 11.56 x 0.6 = 6.936.
constexpr float kSampleTotal = 1314.812f;
constexpr float kKeptFrame = 1378.789f;
constexpr float kRedoneFrame = 1431.502f;

// 法面掘 round the left column: the lower, right and left sides picked on
// the F1 at (0, 0), the upper one on the F1 at (0, 6) (the right one below
// the F2 at (6, 0), whose frame runs along it higher up).
const std::vector<Side> kLeftColumnSides = {{0, -3.38f, -3.68f, -3.38f, 3.68f, -3.38f},
                                            {3.38f, -3.2f, 3.38f, -3.68f, 3.38f, 9.68f},
                                            {0, 9.38f, 3.68f, 9.38f, -3.68f, 9.38f},
                                            {-3.38f, 0, -3.38f, 9.68f, -3.38f, -3.68f}};
// 法面掘 round the F1's own frame after 余掘再計算, -3.8 .. 3.8, every side
// picked on it where no neighbour's notched frame runs along it.
const std::vector<Side> kRedoneFrameSides = {{0, -3.8f, -4.1f, -3.8f, 4.1f, -3.8f},
                                             {3.8f, -3.5f, 3.8f, -4.1f, 3.8f, 4.1f},
                                             {-3.6f, 3.8f, 4.1f, 3.8f, -4.1f, 3.8f},
                                             {-3.8f, 0, -3.8f, 4.1f, -3.8f, -4.1f}};

struct Case {
  const char* what;
  int choice;  // D調整's 余掘
  float adjusted;
  MassStep pit;
  Box frame;   // the 総掘 as made
  Box member;  // the F1 at (0, 0) under it
  float total;
  float f2Lower, f2Upper;  // areas left of the F2 frames at (6, 0) and (6, 6)
};

// Each row on the sample as first computed: D調整, then the 総掘 at 5.0 m,
// then 元に戻す back to the D調整's total.
TEST(PitMemberDepth, DeepenedFootingUnderAPit) {
  const Case cases[] = {
      // 86.2576 -> 86.258 x 5.0 = 431.29 for both F1 of the column
      // (319.886 + 227.136): 1,378.789 - 547.022 + 431.29 + 32.0 + 6.936 =
      // 1,301.993.
      {"余掘現状維持, 垂直掘 round the column", 0, kKeptFrame, {Around(kLeftColumn), "-5000"}, kLeftColumn,
       {-2, -2, 2, 2}, 1301.993f, 31.964f, 31.44f},
      // The F1's new frame, 57.76 x 5.0 = 288.8 for 404.32; its sides run
      // along the F2 frames' notched edges and the F1 at (0, 6), which keep
      // their ground: 1,431.502 - 404.32 + 288.8 + 32.0 = 1,347.982.
      {"余掘再計算, 垂直掘 round its new frame", 1, kRedoneFrame, {Around({-3.8f, -3.8f, 3.8f, 3.8f}), "-5000"},
       {-3.8f, -3.8f, 3.8f, 3.8f}, {-2, -2, 2, 2}, 1347.982f, 29.402f, 31.125f},
      // -3.8 .. 3.8 x -3.8 .. 9.38: 7.6 x 13.18 = 100.168 x 5.0 = 500.84
      // for the F1 frames (404.32 + 211.238) and the strip 3.38 .. 3.8 x 3.8
      // .. 9.05 of the F2 at (6, 6) that reaches past the notch into it
      // (0.42 x 5.25 = 2.205: 31.125 - 2.205 = 28.92, x 5.5 = 159.06 for
      // 171.188): 1,431.502 - 615.558 - 12.128 + 500.84 + 32.0 + 6.936 =
      // 1,343.592.
      {"余掘再計算, 垂直掘 along the notched F2", 1, kRedoneFrame, {Around({-3.8f, -3.8f, 3.8f, 9.38f}), "-5000"},
       {-3.8f, -3.8f, 3.8f, 9.38f}, {-2, -2, 2, 2}, 1343.592f, 29.402f, 28.92f},
      // Sides out by 0.6 x 7.0 / 2 = 2.1 (on the deepened F1) and 0.6 x 5.6
      // / 2 = 1.68 (upper): -5.48 .. 5.48 x -5.48 .. 11.06, 10.96 x 16.54 =
      // 181.2784 -> 181.278 x 5.0 = 906.39; the F2 frames keep x 5.48 ..
      // 8.62: 3.14 x 6.1 = 19.154 x 5.5 = 105.347 and 3.14 x 6.0 = 18.84 x
      // 5.5 = 103.62. Member sides on the frame take the standard width of
      // their own depth for d: the F1 at (0, 0) (7.0, d 2.0) 0.6 x 2.0 / 2
      // + 0.5 = 1.1 on its lower, right and left sides, W 0.8 on its upper:
      // -2.3 .. 2.3 x -2.3 .. 2.0, 4.6 x 4.3 = 19.78 x 2.0 = 39.56; the F1
      // at (0, 6) (5.6, d 0.6) 0.6 x 0.6 / 2 + 0.5 = 0.68 on its upper and
      // on the sides on the same lines, W 0.5 on its lower: -1.88 .. 1.88 x
      // 4.3 .. 7.88, 3.76 x 3.58 = 13.4608 -> 13.461 x 0.6 = 8.077:
      // 1,378.789 - 319.886 - 227.136 - 175.802 + 105.347 - 172.92 + 103.62
      // + 906.39 + 39.56 + 8.077 = 1,646.039.
      {"余掘現状維持, 法面掘 round the column", 0, kKeptFrame, {kLeftColumnSides, "-5000", "法面掘"},
       {-5.48f, -5.48f, 5.48f, 11.06f}, {-2.3f, -2.3f, 2.3f, 2.0f}, 1646.039f, 19.154f, 18.84f},
      // Out by 2.1 all round: -5.9 .. 5.9, 11.8 x 11.8 = 139.24 x 5.0 =
      // 696.2; the F1 at (0, 6) keeps y 5.9 .. 9.38, 6.76 x 3.48 = 23.5248
      // -> 23.525 x 5.6 = 131.74; the F2 at (6, 0) x 5.9 .. 8.62, 2.72 x 6.1
      // = 16.592 x 5.5 = 91.256; the F2 at (6, 6) x 5.9 .. 8.62 (2.72 x 6.0
      // = 16.32) and 3.38 .. 5.9 x 5.9 .. 9.05 (2.52 x 3.15 = 7.938): 24.258
      // x 5.5 = 133.419; the F1 1.1 round its body, -2.3 .. 2.3: 21.16 x
      // 2.0 = 42.32: 1,431.502 - 404.32 - 211.238 + 131.74 - 161.711 +
      // 91.256 - 171.188 + 133.419 + 696.2 + 42.32 = 1,577.98.
      {"余掘再計算, 法面掘 round its new frame", 1, kRedoneFrame, {kRedoneFrameSides, "-5000", "法面掘"},
       {-5.9f, -5.9f, 5.9f, 5.9f}, {-2.3f, -2.3f, 2.3f, 2.3f}, 1577.98f, 16.592f, 24.258f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowRig w("project-multi");
    WithComputedFloorOne(w, [&](TFsz& f) {
      ASSERT_NEAR(Total(f), kSampleTotal, 0.0005);
      Deepen(f, 0, 0, c.choice, "-7000");
      ASSERT_NEAR(Total(f), c.adjusted, 0.0005);
      ASSERT_NO_FATAL_FAILURE(MakeMass(f, c.pit));
      const auto& g = f.Session().store->exca;
      ASSERT_EQ(g.excavation[0].name(), "総掘#1");
      ExpectBox(g.excavation[0], c.frame);
      const TExcaElementRec* member = FootingAt(f, 0, 0);
      ASSERT_NE(member, nullptr);
      EXPECT_EQ(member->name(), "F1<#1");
      EXPECT_FLOAT_EQ(member->Cdepth(), -7.0f);
      EXPECT_FLOAT_EQ(member->belowexca(), -5.0f);
      ExpectBox(*member, c.member);
      const TExcaElementRec* lower = FootingAt(f, 8, 0);
      const TExcaElementRec* upper = FootingAt(f, 8, 6);
      ASSERT_NE(lower, nullptr);
      ASSERT_NE(upper, nullptr);
      EXPECT_EQ(upper->name(), "F2");
      EXPECT_NEAR(lower->areattl(), c.f2Lower, 0.0005);
      EXPECT_NEAR(upper->areattl(), c.f2Upper, 0.0005);
      EXPECT_NEAR(Total(f), c.total, 0.0005);
      f.bbItem1->click();  // 元に戻す
      EXPECT_NEAR(Total(f), c.adjusted, 0.0005);
      f.bbEnd->click();
    });
  }
}

// The D調整 depth survives a floor visit and the window closed and opened
// again before the 総掘; 集計 reads the footing counted below the pit.
// 余掘現状維持, 垂直掘 round the left column as above: 1,301.993.
TEST(PitMemberDepth, DeepenedFootingAfterAVisitAndReopening) {
  WindowRig w("project-multi");
  WithComputedFloorOne(w, [&](TFsz& f) {
    Deepen(f, 0, 0, 0, "-7000");
    ASSERT_NEAR(Total(f), kKeptFrame, 0.0005);
    f.cbFloor->setCurrentIndex(f.cbFloor->count() - 2);
    f.cbFloorChange();
    f.cbFloor->setCurrentIndex(f.cbFloor->count() - 1);
    f.cbFloorChange();
    ASSERT_EQ(f.Session().CurrentFloor(), 1);
    EXPECT_NEAR(Total(f), kKeptFrame, 0.0005);
  });
  WithPlanWindow(w, [&](TFsz& f) {
    ASSERT_EQ(f.Session().CurrentFloor(), 1);
    ASSERT_NEAR(Total(f), kKeptFrame, 0.0005);
    ASSERT_NO_FATAL_FAILURE(MakeMass(f, {Around(kLeftColumn), "-5000"}));
    EXPECT_NEAR(Total(f), 1301.993f, 0.0005);
    f.bbEnd->click();
  });
  WithPlanWindow(w, [&](TFsz& f) { EXPECT_NEAR(Total(f), 1301.993f, 0.0005); });
  const auto rows = GatheredExcavationRows(w, 1);
  EXPECT_NEAR(RowsSum(rows), 1301.993, 0.001 * static_cast<double>(rows.size()));
  // 4.0 x 4.0 x (7.0 - 5.0) = 32.0
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const auto& r) {
                            return r.Name() == "F1<#1" && r.Formula() == "4.000*4.000*2.000" && r.Result() == "32.000";
                          }),
            1);
}

// Two 総掘 in a row over the deepened footing (余掘現状維持): 5.0 m round
// the left column (1,301.993 as above), then 6.0 m round the whole,
// -3.38 .. 15.38 x -3.38 .. 9.38 (its sides on the right column's frames
// and on 総掘#1). The whole counts 6.0 m once: #1 86.258 x 5.0 = 431.29,
// #2 under it 86.258 x 1.0 = 86.258 and beside it (239.378 - 86.258 =
// 153.12) x 6.0 = 918.72, 1,436.268; the footing at (0, 0) 1.0 m below,
// W 0.5: 3.4 x 3.4 = 11.56 x 1.0; the other footings (5.6, 5.5 m) lie
// above the bottom: 1,436.268 + 11.56 = 1,447.828.
TEST(PitMemberDepth, DeepenedFootingUnderTwoPitsInARow) {
  const std::vector<Side> whole = {{12, -3.38f, -3.68f, -3.38f, 15.68f, -3.38f},
                                   {15.38f, 0, 15.38f, -3.68f, 15.38f, 9.68f},
                                   {12, 9.38f, 15.68f, 9.38f, -3.68f, 9.38f},
                                   {-3.38f, 0, -3.38f, 9.68f, -3.38f, -3.68f}};
  WindowRig w("project-multi");
  WithComputedFloorOne(w, [&](TFsz& f) {
    Deepen(f, 0, 0, 0, "-7000");
    ASSERT_NO_FATAL_FAILURE(MakeMasses(f, {{Around(kLeftColumn), "-5000"}, {whole, "-6000"}}));
    const TExcaElementRec* member = FootingAt(f, 0, 0);
    ASSERT_NE(member, nullptr);
    EXPECT_FLOAT_EQ(member->Cdepth(), -7.0f);
    ExpectBox(*member, {-1.7f, -1.7f, 1.7f, 1.7f});
    EXPECT_NEAR(Total(f), 1447.828f, 0.0005);
    f.bbEnd->click();
  });
}

// The plan turned 0.7 degrees (footings F1 2.0 m square turned with it,
// frames 3.48 m square at 1.6 m, W 0.74; 3 x 19.376 = 58.128): D調整 of
// footing A to 3.0 m (余掘現状維持, 12.110 x 3.0 = 36.33: 58.128 + 16.954
// = 75.082), then a 2.0 m 総掘 round A's frame, every side picked on it.
// A goes on 1.0 m below the bottom.
//   垂直掘: the frame 12.110 x 2.0 = 24.22; A W 0.5, 3.0 x 3.0 = 9.0 x 1.0:
//     24.22 + 9.0 + 38.752 = 71.972.
//   法面掘: out by 0.3 x 3.0 / 2 = 0.45, 4.38 x 4.38 = 19.1844 -> 19.184 x
//     2.0 = 38.368; A's sides on the frame 0.3 x 1.0 / 2 + 0.5 = 0.65, 3.3
//     x 3.3 = 10.89 x 1.0: 38.368 + 10.89 + 38.752 = 88.01.
TEST(PitMemberDepth, DeepenedFootingOnATurnedPlan) {
  struct Turned {
    const char* choice;
    float total, member;  // member: the side of A's frame under the pit
  };
  const Turned cases[] = {{"垂直掘", 71.972f, 3.0f}, {"法面掘", 88.01f, 3.3f}};
  const std::vector<Side> sides = SidesRoundFooting(0.7, 0, 0);
  WindowRig w(WrittenProject{test::WrittenFixtures("turned-plans") + "/turn-0.7"});
  WithComputedFloorOne(w, [&](TFsz& f) {
    ASSERT_NEAR(Total(f), 58.128f, 0.0025);
    Deepen(f, 0, 0, 0, "-3000");
    ASSERT_NEAR(Total(f), 75.082f, 0.0025);
    for (const Turned& c : cases) {
      SCOPED_TRACE(c.choice);
      ASSERT_NO_FATAL_FAILURE(MakeMass(f, {sides, "-2000", c.choice}));
      const TExcaElementRec* a = FootingAt(f, 0, 0);
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->name(), "F1<#1");
      EXPECT_FLOAT_EQ(a->Cdepth(), -3.0f);
      EXPECT_NEAR(a->areattl(), c.member * c.member, 0.001);
      EXPECT_NEAR(Total(f), c.total, 0.0025);
      f.bbItem1->click();  // 元に戻す
      EXPECT_NEAR(Total(f), 75.082f, 0.0025);
      f.bbEnd->click();
    }
  });
}

// The same 垂直掘 row on the plan turned 300 degrees 2 km out (A at (1380,
// -1450)): the tools driven on the plan store, its view 20 pixels a metre
// round A, the mouse moved onto each click. Float coordinates hold 0.12 mm there:
// areas to 0.003 m2, 0.006 m3 at 2.0 m. 71.972 as above.
TEST(PitMemberDepth, DeepenedFootingTwoKilometresOut) {
  const double ax = 1380, ay = -1450;
  StorePlanRig rig(test::WrittenFixtures("turned-plans") + "/turn-300-far");
  ASSERT_TRUE(rig.Computed());
  auto& ui = rig.ui;
  auto& session = rig.session;
  auto& store = *session.store;
  auto& g = store.exca;
  ASSERT_NEAR(g.ExcaTotal, 58.128f, 0.006);
  plan::PlanTools tools(session, ui);
  ViewAround(store.view, ax, ay);
  auto click = [&](float x, float y) { ClickOnPlan(tools, store.view, x, y); };
  plan::CalculationResult r;
  // D調整 of A to 3.0 m, 余掘現状維持.
  plan::StartToolInStore(store, plan::ToolButton::BitBtn1, 0, 0);
  plan::ApplyModeToStore(store);
  g.PlanMode = plan::kModeDepth;
  ui.SetLbxListNameLines({}, -1);  // the window's captions empty the list
  click(static_cast<float>(ax), static_cast<float>(ay));
  ASSERT_EQ(ui.ListLines().size(), 1u);
  ui.SetItemIndex(plan::Ctl::RadioGroup7, 0);
  ui.SetText(plan::Ctl::Edit3, "-3000");
  ASSERT_TRUE(plan::RunCalculationCommand(tools, r));
  ASSERT_NEAR(g.ExcaTotal, 75.082f, 0.006);
  // 総掘 2.0 m, 垂直掘, round A's frame.
  store.items.PendingName = "根切";
  plan::StartToolInStore(store, plan::ToolButton::BitBtn4, 0, 0);
  plan::ApplyModeToStore(store);
  g.PlanMode = plan::kModeMass;
  ui.SetItemIndex(plan::Ctl::RadioGroup7, 0);
  for (const Side& s : SidesRoundFooting(300, ax, ay)) {
    click(s.onX, s.onY);
    ASSERT_EQ(g.PlanMode, plan::kModeRunPicked);
    click(s.ax, s.ay);
    click(s.bx, s.by);
  }
  ASSERT_EQ(g.PlanMode, plan::kModeMassPicked);
  ui.SetText(plan::Ctl::Edit3, "-2000");
  ASSERT_TRUE(plan::RunCalculationCommand(tools, r));
  const auto a = std::find_if(g.excavation.begin(), g.excavation.end(),
                              [](const TExcaElementRec& e) { return e.name() == "F1<#1" && e.atri() != -1; });
  ASSERT_NE(a, g.excavation.end());
  EXPECT_FLOAT_EQ(a->Cdepth(), -3.0f);
  EXPECT_NEAR(a->areattl(), 9.0f, 0.003);
  EXPECT_NEAR(g.ExcaTotal, 71.972f, 0.006);
}

}  // namespace
}  // namespace mirn
