// A 追加 that a deeper 総掘 took in gets its ground back once a D調整 makes
// the 総掘 shallower than the 追加: under the 総掘 it counts from the 総掘's
// new bottom down to its own depth, tagged with the 総掘's number; made
// deeper again, the 総掘 takes it in once more. Driven through the plan
// window on the shipped sample, with 元に戻す, a reopening and 集計's rows.
#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "gathered_rows.h"
#include "mass_picks.h"
#include "mass_steps.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using plan::TFsz;

// The sample's floor 1 first computed: 1,314.812 m3, the F1 frame at the
// origin -3.38 .. 3.38 square (6.76 x 6.76 = 45.6976 -> 45.698 m2) at 5.6 m:
// 45.698 x 5.6 = 255.909; the rest 1,314.812 - 255.909 = 1,058.903. A 追加
// on the square takes in F1's frame; a 総掘 on it takes in every member
// rebuilt under it (F1 5.6, FG1 4.8, MS1 3.6 m) at 5.8 m and deeper.
constexpr float kSampleRest = 1058.903f;
const Box kSquare{-3.38f, -3.38f, 3.38f, 3.38f};
// 追加 -6000, 総掘 -6500, the 総掘 made 5.8 m deep: 45.698 x 5.8 = 265.048
// + the 追加 below it 45.698 x (6.0 - 5.8) = 9.140; 1,058.903 + 274.188 =
// 1,333.091, as with the 追加 alone (45.698 x 6.0 = 274.188).
constexpr float kExtra = 1333.091f;

// What the 追加's parts under 総掘#1 count: area x (belowexca - Cdepth).
double ExtraUnderPit(TFsz& f) {
  double v = 0;
  for (const auto& e : f.Session().store->exca.excavation)
    if (e.atri() != -1 && e.ptnum() > 2 && e.name() == "根切<#1")
      v += std::max(0.0, static_cast<double>(e.areattl()) * (e.belowexca() - e.Cdepth()));
  return v;
}

// A 追加 on the square, then a 総掘 -6500 on it, then D調整s of the 総掘 in
// turn, each with both 余掘 choices: at every step the square counts once
// down to the deeper of the two bottoms; 元に戻す takes the last one back.
TEST(PitDepthExtra, ExtraUnderAPitMadeShallowerAndDeeper) {
  struct Step {
    const char* depth;
    float total;
    double under;  // the 追加's part under the 総掘
  };
  struct Case {
    const char* extra;
    float made;  // the 追加 and the 総掘
    std::vector<Step> steps;
  };
  const Case cases[] = {
      // 追加 -6000 taken in by the 総掘: 45.698 x 6.5 = 297.037;
      // 1,058.903 + 297.037 = 1,355.940.
      {"-6000",
       1355.940f,
       {{"-5800", kExtra, 9.140},  // as above; 45.698 x 0.2 = 9.1396
        {"-6500", 1355.940f, 0}}},
      // 追加 -7000 kept under the 総掘: 297.037 + 45.698 x 0.5 = 22.849;
      // 1,058.903 + 319.886 = 1,378.789 (45.698 x 7.0 = 319.886).
      {"-7000",
       1378.789f,
       {// 45.698 x 7.5 = 342.735, the 追加 above it: 1,401.638.
        {"-7500", 1401.638f, 0},
        // 265.048 + 45.698 x 1.2 = 54.838: 319.886 again.
        {"-5800", 1378.789f, 54.838},
        {"-6500", 1378.789f, 22.849}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("追加 ") + c.extra);
    WindowRig w("project-multi");
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      ASSERT_NEAR(Total(f), kSampleRest + 255.909f, 0.002);
      Extra(f, u, Around(kSquare), c.extra);
      ASSERT_NO_FATAL_FAILURE(MakeMass(f, {Around(kSquare), "-6500"}));
      f.bbEnd->click();
      ASSERT_NEAR(Total(f), c.made, 0.002);
      // Twice with one choice: the second round finds what the first left.
      for (const char* choice : {"余掘現状維持", "余掘再計算", "余掘現状維持"}) {
        for (const Step& s : c.steps) {
          SCOPED_TRACE(std::string(choice) + " " + s.depth);
          ASSERT_NO_FATAL_FAILURE(PitDepth(f, -2.8f, -2.8f, 1, choice, s.depth));
          EXPECT_NEAR(Total(f), s.total, 0.002);
          EXPECT_NEAR(ExtraUnderPit(f), s.under, 0.002);
          f.bbEnd->click();
        }
      }
      const Step& last = c.steps.back();
      ASSERT_NO_FATAL_FAILURE(PitDepth(f, -2.8f, -2.8f, 1, "余掘現状維持", c.steps.front().depth));
      f.bbItem1->click();  // 元に戻す
      EXPECT_NEAR(Total(f), last.total, 0.002);
      EXPECT_NEAR(ExtraUnderPit(f), last.under, 0.002);
    });
  }
}

// The 追加 -6000 back under the 総掘 at 5.8 m, through 元に戻す, a closing
// and opening again, and 集計's rows.
TEST(PitDepthExtra, ComeBackKeptThroughUndoAndReopening) {
  WindowRig w("project-multi");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    Extra(f, u, Around(kSquare), "-6000");
    ASSERT_NO_FATAL_FAILURE(MakeMass(f, {Around(kSquare), "-6500"}));
    f.bbEnd->click();
    ASSERT_NO_FATAL_FAILURE(PitDepth(f, -2.8f, -2.8f, 1, "余掘再計算", "-5800"));
    f.bbEnd->click();
    ASSERT_NO_FATAL_FAILURE(PitDepth(f, -2.8f, -2.8f, 1, "余掘再計算", "-6500"));
    f.bbItem1->click();  // 元に戻す: the 総掘 at 5.8 m again
    EXPECT_NEAR(Total(f), kExtra, 0.002);
    f.bbEnd->click();
  });
  WithPlanWindow(w, [&](TFsz& f) {
    EXPECT_NEAR(Total(f), kExtra, 0.002);
    EXPECT_NEAR(ExtraUnderPit(f), 9.140, 0.002);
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
