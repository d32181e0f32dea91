// A 追加 that a deeper 総掘 took in gets its ground back once a D調整 makes
// the 総掘 shallower than the 追加: under the 総掘 it counts from the 総掘's
// new bottom down to its own depth, tagged with the 総掘's number; made
// deeper again, the 総掘 takes it in once more. Driven through the plan
// window on the shipped sample, with 元に戻す, a reopening and 集計's rows.
#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <string>

#include "gathered_rows.h"
#include "mass_picks.h"
#include "mass_steps.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using plan::TFsz;

// The sample's floor 1 first computed: 1,314.812 m3, the F1 frame at the
// origin -3.38 .. 3.38 square (6.76 x 6.76 = 45.6976 -> 45.698 m2) at 5.6 m:
// 45.698 x 5.6 = 255.909; the rest 1,314.812 - 255.909 = 1,058.903.
constexpr float kSampleRest = 1058.903f;
const Box kSquare{-3.38f, -3.38f, 3.38f, 3.38f};
// 追加 -6000 on the square takes in F1's frame: 45.698 x 6.0 = 274.188;
// 1,058.903 + 274.188 = 1,333.091. The same figure with the 総掘 at 5.8 m:
// 45.698 x 5.8 = 265.048 + the 追加 below it 45.698 x (6.0 - 5.8) = 9.140.
constexpr float kExtra = 1333.091f;
// 総掘 -6500 on the square takes in the 追加 and every member rebuilt under
// it (F1 5.6, FG1 4.8, MS1 3.6 m, all above 6.5): 45.698 x 6.5 = 297.037;
// 1,058.903 + 297.037 = 1,355.940.
constexpr float kPit = 1355.940f;

float ExtraUnderPit(TFsz& f, float below) {
  float a = 0;
  for (const auto& e : f.Session().store->exca.excavation)
    if (e.atri() != -1 && e.ptnum() > 2 && e.name() == "根切<#1" && e.belowexca() == below) a += e.areattl();
  return a;
}

TEST(PitDepthExtra, ExtraTakenInComesBackUnderAShallowerPit) {
  WindowRig w("project-multi");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    ASSERT_NEAR(Total(f), kSampleRest + 255.909f, 0.002);
    Extra(f, u, Around(kSquare), "-6000");
    ASSERT_NEAR(Total(f), kExtra, 0.002);
    ASSERT_NO_FATAL_FAILURE(MakeMass(f, {Around(kSquare), "-6500"}));
    f.bbEnd->click();
    ASSERT_NEAR(Total(f), kPit, 0.002);
    // Shallower than the 追加 and back, twice with each choice: the 追加's
    // square comes back once, and goes again.
    for (const char* choice : {"余掘現状維持", "余掘再計算", "余掘現状維持"}) {
      SCOPED_TRACE(choice);
      ASSERT_NO_FATAL_FAILURE(PitDepth(f, -2.8f, -2.8f, 1, choice, "-5800"));
      EXPECT_NEAR(Total(f), kExtra, 0.002);
      EXPECT_NEAR(ExtraUnderPit(f, -5.8f), 45.698f, 0.001);
      f.bbEnd->click();
      ASSERT_NO_FATAL_FAILURE(PitDepth(f, -2.8f, -2.8f, 1, choice, "-6500"));
      EXPECT_NEAR(Total(f), kPit, 0.002);
      f.bbEnd->click();
    }
    ASSERT_NO_FATAL_FAILURE(PitDepth(f, -2.8f, -2.8f, 1, "余掘現状維持", "-5800"));
    f.bbEnd->click();
    ASSERT_NO_FATAL_FAILURE(PitDepth(f, -2.8f, -2.8f, 1, "余掘現状維持", "-6500"));
    f.bbItem1->click();  // 元に戻す: the 総掘 at 5.8 m again
    EXPECT_NEAR(Total(f), kExtra, 0.002);
    f.bbEnd->click();
  });
  WithPlanWindow(w, [&](TFsz& f) {
    EXPECT_NEAR(Total(f), kExtra, 0.002);
    EXPECT_NEAR(ExtraUnderPit(f, -5.8f), 45.698f, 0.001);
  });
  const auto rows = GatheredExcavationRows(w, 1);
  struct Row {
    const char* name;
    const char* formula;
    const char* result;
  };
  const Row expected[] = {
      {"総掘#1", "6.760*6.760*5.800", "265.046"},  // 45.6976 x 5.8 = 265.04608
      {"根切<#1", "6.760*6.760*0.200", "9.140"},   // 45.6976 x 0.2 = 9.13952
  };
  for (const Row& e : expected) {
    const auto n = std::count_if(rows.begin(), rows.end(), [&](const auto& r) {
      return r.Name() == e.name && r.Formula() == e.formula && r.Result() == e.result;
    });
    EXPECT_EQ(n, 1) << e.name;
  }
}

}  // namespace
}  // namespace mirn
