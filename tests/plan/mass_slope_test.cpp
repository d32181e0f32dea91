// 総掘 with the side panel's 垂直掘 and 法面掘, as a user picks and computes
// it in the plan window: 法面掘 moves each side of the frame out by the
// slope of the depth of the member it was picked on (0 below 1.5 m,
// 0.3 x d / 2 from 1.5 m, 0.6 x d / 2 from 5.0 m) and sets the member sides
// lying on the frame back to the standard width; 垂直掘 leaves the frame as
// picked.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "excavation/element_rig.h"
#include "plan/plan_modes.h"
#include "mass_picks.h"
#include "plan_user.h"
#include "plan_window_rig.h"

namespace mirn {
namespace {

using plan::TFsz;

using excavation::rig::Box;
using excavation::rig::Bounds;

// The mass-slope project: F1 footings 2.0 m square, frames after the first
// calculation (default condition; bottom + 0.1 of lower items):
//   A (0, 0) at -1.1: W 0.5, -1.5 .. 1.5 square; 3.0 x 3.0 x 1.1 = 9.9
//   B (6, 1) at -3.0: W 3.0 x 0.3 / 2 + 0.5 = 0.95, 4.05 .. 7.95 x -0.95 ..
//     2.95; 3.9 x 3.9 = 15.21 x 3.0 = 45.63
//   C (3, 7) at -6.0: W 6.0 x 0.6 / 2 + 0.5 = 2.3, -0.3 .. 6.3 x 3.7 ..
//     10.3; 6.6 x 6.6 = 43.56 x 6.0 = 261.36
// in all 9.9 + 45.63 + 261.36 = 316.89.
constexpr float kThreeDepthsTotal = 316.89f;

// The frame round the three: its lower and left sides on A's frame, its
// right side on B's, its upper side on C's: -1.5 .. 7.95 x -1.5 .. 10.3.
const std::vector<Side> kRoundThree = {
    {0, -1.5f, -1.5f, -1.5f, 7.95f, -1.5f},   // lower, on A
    {7.95f, 1, 7.95f, -1.5f, 7.95f, 10.3f},   // right, on B
    {3, 10.3f, 7.95f, 10.3f, -1.5f, 10.3f},   // upper, on C
    {-1.5f, 0, -1.5f, 10.3f, -1.5f, -1.5f}};  // left, on A

// 総掘 2.0 m deep round the three footings. The frame is cut with the
// mass excavation's depth: A (1.1) lies above its bottom (W 0); B and C
// below it by d = 1.0 and 4.0 m, widened by W = 0.5 and 4.0 x 0.3 / 2 +
// 0.5 = 1.1 from their bodies (A -1 .. 1, B 5 .. 7 x 0 .. 2, C 2 .. 4 x 6
// .. 8) and counted from the bottom of the mass excavation down.
// 法面掘 moves the frame's sides out by their members' slopes: A (1.1 m)
// 0, B (3.0 m) 0.3 x 3.0 / 2 = 0.45, C (6.0 m) 0.6 x 6.0 / 2 = 1.8; and
// sets each member side on the frame back to the standard width S of its
// own depth e for d: A (e 1.1) 0.5 on its lower and left sides; B (e 3.0)
// 0.3 x 1.0 / 2 + 0.5 = 0.65 on its right side; C (e 6.0) 0.6 x 4.0 / 2 +
// 0.5 = 1.7 on its upper side.
// A 全図 between picking each side and cutting it changes nothing.
TEST(MassSlope, FrameRoundMembersOfThreeDepths) {
  struct Case {
    const char* choice;
    bool zoomBetween;
    Box mass, a, b, c;
    float total;
  };
  const Case cases[] = {
      // 9.45 x 11.8 = 111.51 x 2.0 = 223.02; B 4.5 .. 7.5 x -0.5 .. 2.5:
      // 3.0 x 3.0 = 9.0 x 1.0 = 9.0; C 0.9 .. 5.1 x 4.9 .. 9.1: 4.2 x 4.2 =
      // 17.64 x 4.0 = 70.56; A counts nothing above the bottom:
      // 223.02 + 9.0 + 70.56 = 302.58
      {"垂直掘", false, {-1.5f, -1.5f, 7.95f, 10.3f}, {-1, -1, 1, 1}, {4.5f, -0.5f, 7.5f, 2.5f},
       {0.9f, 4.9f, 5.1f, 9.1f}, 302.58f},
      // Frame -1.5 .. 7.95 + 0.45 = 8.4 x -1.5 .. 10.3 + 1.8 = 12.1: 9.9 x
      // 13.6 = 134.64 x 2.0 = 269.28; A -1 - 0.5 = -1.5 .. 1 on both axes;
      // B's right side 7 + 0.65 = 7.65: 3.15 x 3.0 = 9.45 x 1.0 = 9.45; C's
      // upper side 8 + 1.7 = 9.7: 4.2 x 4.8 = 20.16 x 4.0 = 80.64:
      // 269.28 + 9.45 + 80.64 = 359.37
      {"法面掘", false, {-1.5f, -1.5f, 8.4f, 12.1f}, {-1.5f, -1.5f, 1, 1}, {4.5f, -0.5f, 7.65f, 2.5f},
       {0.9f, 4.9f, 5.1f, 9.7f}, 359.37f},
      {"法面掘", true, {-1.5f, -1.5f, 8.4f, 12.1f}, {-1.5f, -1.5f, 1, 1}, {4.5f, -0.5f, 7.65f, 2.5f},
       {0.9f, 4.9f, 5.1f, 9.7f}, 359.37f},
  };
  WindowRig w("project-mass-slope");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    ASSERT_FLOAT_EQ(Total(f), kThreeDepthsTotal);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.choice) + (c.zoomBetween ? ", 全図 before each cut" : ""));
      f.ToolButtons[3]->click();  // 総掘
      ClickChoice(f, c.choice);
      PickSides(f, u, kRoundThree, c.zoomBetween);
      ASSERT_EQ(Mode(f), plan::kModeMassPicked);
      u.Type(f.Edit3, "-2000");
      f.bbItem6->click();
      EXPECT_EQ(Mode(f), plan::kModeMass);
      auto& g = f.Session().store->exca;
      ASSERT_EQ(g.excavation.size(), 4u);
      EXPECT_EQ(g.excavation[0].name(), "総掘#1");
      ExpectBox(g.excavation[0], c.mass);
      const Box members[3] = {c.a, c.b, c.c};
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g.excavation[i + 1].name(), "F1<#1");
        ExpectBox(g.excavation[i + 1], members[i]);
      }
      for (const auto& e : g.excavation) EXPECT_EQ(e.con(), 0) << e.name();
      EXPECT_FLOAT_EQ(Total(f), c.total);
      f.bbItem1->click();  // 元に戻す
      EXPECT_FLOAT_EQ(Total(f), kThreeDepthsTotal);
      f.bbEnd->click();
    }
  });
}

// The shipped sample (floor 1 first computed 1,314.812 m3): D調整 of the
// F1 at (12, 0) to 5.0 m with 余掘再計算 narrows its frame to 12 +- (1.2 +
// 0.6 x 5.0 / 2 + 0.5 = 3.2), 8.8 .. 15.2 x -3.2 .. 3.2, in place of 45.698
// x 5.6 = 255.909. Its old frame's ground (8.62 .. 15.38 x -3.38 .. 3.38)
// goes to the deepest own frame over it (the FG1 at 4.8 m lie under deeper
// frames): the F1 at (12, 6), 5.6 m, own frame 8.62 .. 15.38 x 2.62 ..
// 9.38, takes 6.76 x 0.76 = 5.1376 m2 (two pieces split at x 12, 2.569 x
// 5.6 = 14.386 each); the F2 at (6, 0), 5.5 m, own frame 2.95 .. 9.05 x
// -3.05 .. 3.05, takes 8.62 .. 9.05 x -3.05 .. 2.62 = 0.43 x 5.67 = 2.4381
// m2 (2.438 x 5.5 = 13.409); the F1 at (12, 0) keeps 6.4 x 5.82 - 0.25 x
// 5.67 = 35.8305 m2 (held as 35.830, x 5.0 = 179.15):
// 1,314.812 - 255.909 + 179.15 + 2 x 14.386 + 13.409 = 1,280.234.
// The strip y -3.38 .. -3.2 and 15.2 .. 15.38 x -3.38 .. 2.62 lie under no
// frame.
// 総掘 6.5 m deep round the empty strip below them, 8.62 .. 15.2 x -3.38 ..
// -3.2: its lower side on the F1 at the origin (5.6 m), its left on the F2
// at (6, 0) (5.5 m), the other two on the F1 at (12, 0) (5.0 m).
// 垂直掘: 6.58 x 0.18 = 1.1844 m2 (1.184) x 6.5 = 7.696.
// 法面掘: lower side out by 0.6 x 5.6 / 2 = 1.68, the left by 0.6 x 5.5 / 2
// = 1.65, the others by 0.6 x 5.0 / 2 = 1.5: 6.97 .. 16.7 x -5.06 .. -1.7,
// 9.73 x 3.36 = 32.6928 x 6.5 = 212.5032, taken from the F2 at (6, 0) 6.97
// .. 8.62 x -3.05 .. -1.7 (1.65 x 1.35 = 2.2275 x 5.5 = 12.25125), from its
// piece 8.62 .. 9.05 (0.43 x 1.35 = 0.5805 x 5.5 = 3.19275) and from the F1
// at (12, 0) 8.8 .. 15.2 x -3.2 .. -1.7 less the F2's piece (6.4 x 1.5 -
// 0.25 x 1.35 = 9.2625 x 5.0 = 46.3125): 212.5032 - 12.25125 - 3.19275 -
// 46.3125 = 150.7467 (the five areas held to 0.001 m2: within 0.01). The F2
// and the F1 keep what lies outside the frame:
// 5.24 x 6.1 = 31.964 - 2.2275 = 29.7365 and 35.8305 - 9.2625 = 26.568 m2.
TEST(MassSlope, SampleStripBelowADeepenedFooting) {
  struct Case {
    const char* choice;
    Box mass;
    float added;
    float f2Area, f1Area;  // the F2 at (6, 0), the F1 at (12, 0)
  };
  const Case cases[] = {{"垂直掘", {8.62f, -3.38f, 15.2f, -3.2f}, 7.696f, 31.964f, 35.8305f},
                        {"法面掘", {6.97f, -5.06f, 16.7f, -1.7f}, 150.7467f, 29.7365f, 26.568f}};
  const std::vector<Side> strip = {{12, -3.2f, 8.62f, -3.2f, 15.2f, -3.2f},
                                   {15.2f, -1, 15.2f, -3.2f, 15.2f, -3.38f},
                                   {0, -3.38f, 15.2f, -3.38f, 8.62f, -3.38f},
                                   {8.62f, -1, 8.62f, -3.38f, 8.62f, -3.2f}};
  WindowRig w("project-multi");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    SetDepth(f, u, 12, 0, 1, "-5000");  // 余掘再計算
    f.bbEnd->click();
    constexpr float kDeepened = 1280.234f;
    ASSERT_NEAR(Total(f), kDeepened, 0.0015);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.choice);
      f.ToolButtons[3]->click();  // 総掘
      ClickChoice(f, c.choice);
      PickSides(f, u, strip, false);
      ASSERT_EQ(Mode(f), plan::kModeMassPicked);
      u.Type(f.Edit3, "-6500");
      f.bbItem6->click();
      ExpectBox(f.Session().store->exca.excavation[0], c.mass);
      EXPECT_NEAR(Total(f) - kDeepened, c.added, 0.01);
      const auto& g = f.Session().store->exca;
      const auto f2 = std::find_if(g.excavation.begin(), g.excavation.end(),
                                   [](const auto& e) { return e.name() == "F2" && Bounds(e).y0 < 0; });
      const auto f1 = std::find_if(g.excavation.begin(), g.excavation.end(),
                                   [](const auto& e) { return e.name() == "F1" && e.Cdepth() == -5.0f; });
      ASSERT_NE(f2, g.excavation.end());
      ASSERT_NE(f1, g.excavation.end());
      EXPECT_NEAR(f2->areattl(), c.f2Area, 0.0005);
      EXPECT_NEAR(f1->areattl(), c.f1Area, 0.0005);
      f.bbItem1->click();  // 元に戻す
      EXPECT_NEAR(Total(f), kDeepened, 0.0015);
      f.bbEnd->click();
    }
  });
}

}  // namespace
}  // namespace mirn
