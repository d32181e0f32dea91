// Ground a member's frame held and gives up once the member is made again
// narrower (under a shallower 総掘, or by D調整 with 余掘再計算) goes back to
// the 追加 drawn over it, and to the member frames beside it, deepest
// first, wherever nothing as deep stands. Driven through the plan window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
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
#include "plan_user.h"
#include "plan_window_rig.h"
#include "platform/files.h"
#include "six_depths.h"
#include "store_plan_rig.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using excavation::TExcaElementRec;

float NamedArea(TFsz& f, const std::string& name) {
  float a = 0;
  for (const auto& e : f.Session().store->exca.excavation)
    if (e.atri() != -1 && e.ptnum() > 2 && e.name() == name) a += e.areattl();
  return a;
}

// The six-depths project (default condition, F1 2.0 m square, frames at
// bottom + 0.1, W 0.5 below 1.5 m, 0.3 d / 2 + 0.5 to 4 m, 0.6 d / 2 + 0.5
// deeper): (0, 0) 1.2 m 3.0 x 3.0 = 9.0 x 1.2 = 10.8; (9, 0) 2.0 m 3.6 x 3.6
// = 12.96 x 2.0 = 25.92; (18, 0) 3.0 m 3.9 x 3.9 = 15.21 x 3.0 = 45.63; (0,
// 9) 4.0 m 4.2 x 4.2 = 17.64 x 4.0 = 70.56; E (9, 9) 5.5 m W 2.15, 5.85 ..
// 12.15 square, 39.69 x 5.5 = 218.295; (18, 9) 6.0 m 6.6 x 6.6 = 43.56 x
// 6.0 = 261.36; none overlapping: 632.565.
// 追加 4.0 m on R = 5.85 .. 12.15 x -1.8 .. 12.15 (6.3 x 13.95 = 87.885),
// its sides on the frames of (9, 0) and E: it takes in (9, 0) and leaves E
// its frame, R's part below y 5.85 (48.195) left to it:
// 632.565 - 25.92 + 48.195 x 4.0 = 799.425.
constexpr float kAllFootings = 632.565f;
constexpr float kWithExtra = 799.425f;
// 10.8 + 45.63 + 70.56 + 261.36 = 388.35: the footings no frame reaches.

struct PitCase {
  const char* what;
  std::vector<Side> sides;
  const char* depth;
  float total;
  float under, outside;  // m2 of the 追加 under the 総掘 ("根切<#1") and outside it
};

// 総掘 3.5 m (垂直掘): E made again at 5.5 - 3.5 = 2.0 m, W 0.8, 7.2 ..
// 10.8 square, 12.96 x 2.0 below the 総掘; the ring of its old frame it
// gives up (39.69 - 12.96 = 26.73) the 4.0 m 追加 takes back, counted below
// the 総掘: 26.73 x 0.5.
const PitCase kPitCases[] = {
    // On R: 87.885 x 3.5 = 307.5975; the 追加 under it 48.195 + 26.73 =
    // 74.925 x 0.5 = 37.4625: 388.35 + 307.5975 + 37.4625 + 25.92 = 759.33
    {"総掘 3.5 on the 追加's frame", kRSides, "-3500", 759.33f, 74.925f, 0},
    // On E's old frame only: 39.69 x 3.5 = 138.915, the ring 26.73 x 0.5 =
    // 13.365, R's lower part outside 48.195 x 4.0 = 192.78:
    // 388.35 + 138.915 + 13.365 + 25.92 + 192.78 = 759.33
    {"総掘 3.5 on E's frame", kESides, "-3500", 759.33f, 26.73f, 48.195f},
    // Deeper than the 追加: it takes the 追加 in, nothing comes back; E at
    // 1.0 m below it, W 0.5, 3.0 x 3.0 = 9.0 x 1.0:
    // 388.35 + 87.885 x 4.5 + 9.0 = 388.35 + 395.4825 + 9.0 = 792.8325
    {"総掘 4.5 on the 追加's frame", kRSides, "-4500", 792.8325f, 0, 0},
};

void ExpectPit(TFsz& f, const PitCase& c) {
  EXPECT_NEAR(Total(f), c.total, 0.0015);
  EXPECT_NEAR(NamedArea(f, "根切<#1"), c.under, 0.0015);
  EXPECT_NEAR(NamedArea(f, "根切") + NamedArea(f, "根切*"), c.outside, 0.0015);
}

// A 追加 over a deeper footing, then a shallower 総掘 over the 追加 or over
// the footing's frame alone: the ground the footing's old frame held comes
// back to the 追加; under a deeper 総掘 nothing comes back. 元に戻す
// returns the floor with the 追加.
TEST(PitFreeFrameOutline, ExtraTakesBackWhatADeeperFootingGivesUp) {
  WindowRig w("project-six-depths");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    ASSERT_NEAR(Total(f), kAllFootings, 0.0015);
    Extra(f, u, kRSides, "-4000");
    ASSERT_NEAR(Total(f), kWithExtra, 0.0015);
    for (const PitCase& c : kPitCases) {
      SCOPED_TRACE(c.what);
      ASSERT_NO_FATAL_FAILURE(MakeMass(f, {c.sides, c.depth}));
      ExpectPit(f, c);
      f.bbItem1->click();  // 元に戻す
      EXPECT_NEAR(Total(f), kWithExtra, 0.0015);
      f.bbEnd->click();
    }
  });
}

// The 追加's outline is saved with the floor: after a floor visit, and after
// closing and opening again, a 総掘 still gives it back the ground; 集計
// gathers the rows of what is stored.
TEST(PitFreeFrameOutline, OutlineThroughAFloorVisitAndReopening) {
  WindowRig w("project-six-depths");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    Extra(f, u, kRSides, "-4000");
    ASSERT_NEAR(Total(f), kWithExtra, 0.0015);
    // The selector lists the floors from the top one down.
    f.cbFloor->setCurrentIndex(f.cbFloor->count() - 2);
    f.cbFloorChange();
    ASSERT_EQ(f.Session().CurrentFloor(), 2);
    f.cbFloor->setCurrentIndex(f.cbFloor->count() - 1);
    f.cbFloorChange();
    ASSERT_EQ(f.Session().CurrentFloor(), 1);
    EXPECT_NEAR(Total(f), kWithExtra, 0.0015);
    ASSERT_EQ(f.Session().store->exca.ExtraOutlines.size(), 1u);
  });
  const PitCase& c = kPitCases[1];
  WithPlanWindow(w, [&](TFsz& f) {
    User u{f};
    ASSERT_TRUE(f.Session().Computed());
    EXPECT_NEAR(Total(f), kWithExtra, 0.0015);
    Mass(f, u, "垂直掘", c.sides, c.depth);
    ExpectPit(f, c);
  });
  WithPlanWindow(w, [&](TFsz& f) { ExpectPit(f, c); });

  const auto rows = GatheredExcavationRows(w, 1);
  EXPECT_NEAR(RowsSum(rows), c.total, 0.0015);
  struct Row {
    std::string name, formula, result;
  };
  const Row expected[] = {
      {"総掘#1", "6.300*6.300*3.500", "138.915"},  // E's old frame
      {"F1<#1", "3.600*3.600*2.000", "25.920"},    // E below it, 5.5 - 3.5
      {"根切", "6.300*7.650*4.000", "192.780"},    // R below E's old frame
  };
  for (const Row& e : expected) {
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Name() == e.name; });
    ASSERT_NE(it, rows.end()) << e.name;
    EXPECT_EQ(it->Formula(), e.formula) << e.name;
    EXPECT_EQ(it->Result(), e.result) << e.name;
  }
  // The ring, 26.73 m2 x 0.5 = 13.365, in its "根切<#1" rows.
  double ring = 0;
  for (const auto& r : rows)
    if (r.Name() == "根切<#1") ring += std::stod(r.Result());
  EXPECT_NEAR(ring, 13.365, 0.0015);
}

// A damaged outline file is named and read as missing, as a project saved
// before the file was kept is read: the 追加 as saved (799.425), and a 総掘
// then leaves the ring to the 総掘 alone, 26.73 x 0.5 = 13.365 less:
// 759.33 - 13.365 = 745.965. The damaged file is written over only after
// the user's yes.
TEST(PitFreeFrameOutline, DamagedOrMissingOutlineFile) {
  WindowRig w("project-six-depths");
  WithComputedFloorOne(w, [&](TFsz& f) { Extra(f, User{f}, kRSides, "-4000"); });
  const std::string file = w.Work() + "/EAddFrame1.mrn";
  const auto pitThenClose = [&](TFsz& f, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(Total(f), kWithExtra, 0.0015);
    EXPECT_TRUE(f.Session().store->exca.ExtraOutlines.empty());
    ASSERT_NO_FATAL_FAILURE(MakeMass(f, {kRSides, "-3500"}));
    EXPECT_NEAR(Total(f), 745.965f, 0.0015);
  };
  const Bytes cut{1, 2, 3};
  ASSERT_TRUE(files::WriteFileAtomic(file, cut));
  w.rig.dialogs->Expect(DialogResult::Ok,
                        "ファイル「EAddFrame1.mrn」が壊れているため読み込めません。\r\nファイルが 0 バイト目で終わっています。");
  WithPlanWindow(w, [&](TFsz& f) {
    pitThenClose(f, "damaged");
    w.rig.dialogs->Expect(DialogResult::No, std::string(plan::kWriteAfterDamageQuestionHead) +
                                                "\r\n　EAddFrame1.mrn\r\n" + plan::kWriteAfterDamageQuestionTail);
  });
  EXPECT_EQ(*files::ReadFile(file), cut);
  ASSERT_TRUE(files::DeleteFile(file));
  WithPlanWindow(w, [&](TFsz& f) { pitThenClose(f, "missing"); });
}

// D調整 of E under the 追加 with the choice given (0 余掘現状維持, 1
// 余掘再計算): made again at 5.0 m, W 0.6 x 5.0 / 2 + 0.5 = 2.0, 6.0 .. 12.0
// square, 36.0 m2, it gives up a ring of 39.69 - 36.0 = 3.69 m2 the 4.0 m
// 追加 takes back; kept as it was, it counts 5.0 on its old frame.
TEST(PitFreeFrameOutline, ExtraTakesBackWhatAFootingMadeShallowerGivesUp) {
  struct Case {
    const char* what;
    int choice;
    float total;
    float extra;  // m2 of the 追加
  };
  const Case cases[] = {
      // 799.425 - 218.295 + 36.0 x 5.0 + 3.69 x 4.0 = 775.89
      {"余掘再計算", 1, 775.89f, 48.195f + 3.69f},
      // 799.425 - 39.69 x 0.5 = 779.58
      {"余掘現状維持", 0, 779.58f, 48.195f},
  };
  WindowRig w("project-six-depths");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    Extra(f, u, kRSides, "-4000");
    ASSERT_NEAR(Total(f), kWithExtra, 0.0015);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SetDepth(f, u, 9.5f, 9.5f, c.choice, "-5000");
      EXPECT_NEAR(Total(f), c.total, 0.0015);
      EXPECT_NEAR(NamedArea(f, "根切") + NamedArea(f, "根切*"), c.extra, 0.0015);
      f.bbItem1->click();  // 元に戻す
      EXPECT_NEAR(Total(f), kWithExtra, 0.0015);
      f.bbEnd->click();
    }
  });
}

// The shipped sample (floor 1 first computed 1,314.812 m3): the F1 frames
// at (0, 0) and (0, 6), 5.6 m, cover the left column -3.38 .. 3.38 x -3.38
// .. 9.38 (6.76 x 12.76 = 86.258 m2; 45.698 + 40.56 m2, 255.909 + 227.136
// m3). A 5.0 m 追加 on it lies wholly in them and is kept with no points:
// 1,314.812. A 4.0 m 総掘 (垂直掘) makes each F1 under it again at 1.6 m, W
// 0.3 x 1.6 / 2 + 0.5 = 0.74, 2.4 + 1.48 = 3.88 square (15.054 x 1.6 =
// 24.086); the ground the old frames held and they no longer hold goes to
// the 追加, counted 1.0 m below the 総掘 (the FG1 and MS1 made there, 4.8
// and 3.6 m, shallower, lose it).
TEST(PitFreeFrameOutline, SampleExtraInDeeperFramesThenAPit) {
  struct Case {
    const char* what;
    std::vector<Side> sides;
    float total;
    float under;  // m2 of the 追加 under the 総掘
  };
  const Case cases[] = {
      // 86.258 x 4.0 = 345.032; the 追加 86.258 - 2 x 15.054 = 56.15:
      // 1,314.812 - 255.909 - 227.136 + 345.032 + 2 x 24.086 + 56.15 =
      // 1,281.121
      {"総掘 on the column", Round(-3.38f, -3.38f, 3.38f, 9.38f, -2.5f, -2.5f, -2.5f, -2.5f), 1281.121f, 56.15f},
      // On the F1 frame at (0, 0) alone: 45.698 x 4.0 = 182.792; the 追加
      // 45.698 - 15.054 = 30.644: 1,314.812 - 255.909 + 182.792 + 24.086 +
      // 30.644 = 1,296.425
      {"総掘 on the F1 at (0, 0)", Round(-3.38f, -3.38f, 3.38f, 3.38f, -2.5f, -2.5f, -2.5f, -2.5f), 1296.425f,
       30.644f},
  };
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    Extra(f, u, Round(-3.38f, -3.38f, 3.38f, 9.38f, -2.5f, -2.5f, -2.5f, -2.5f), "-5000");
    ASSERT_NEAR(Total(f), 1314.812f, 0.0015);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ASSERT_NO_FATAL_FAILURE(MakeMass(f, {c.sides, "-4000"}));
      EXPECT_NEAR(Total(f), c.total, 0.0025);  // the 追加's pieces each to 0.001 m3
      EXPECT_NEAR(NamedArea(f, "根切<#1"), c.under, 0.0025);
      f.bbItem1->click();  // 元に戻す
      EXPECT_NEAR(Total(f), 1314.812f, 0.0015);
      f.bbEnd->click();
    }
  });
}

// The sample's F1 at (12, 0) made 5.0 m by D調整 with 余掘再計算 (frame 8.8 ..
// 15.2 x -3.2 .. 3.2): the ground of its old frame (8.62 .. 15.38 x -3.38 ..
// 3.38) goes to the deepest own frame over it, the F1 at (12, 6) (5.6 m,
// 8.62 .. 15.38 x 2.62 .. 9.38) and the F2 at (6, 0) (5.5 m, 2.95 .. 9.05 x
// -3.05 .. 3.05), as a floor computed with it at 5.0 m shares it; the FG1
// (4.8 m) lie under deeper frames. Closed and opened again, the same.
TEST(PitFreeFrameOutline, SampleFootingMadeShallowerGivesItsRingToDeeperNeighbours) {
  // The F1 at (12, 6) takes 6.76 x 0.76 = 5.1376 m2 (two pieces of 2.569 x
  // 5.6 = 14.386), the F2 8.62 .. 9.05 x -3.05 .. 2.62 = 2.4381 m2 (2.438 x
  // 5.5 = 13.409); the F1 at (12, 0) keeps 6.4 x 5.82 - 0.25 x 5.67 =
  // 35.8305 m2 (35.830 x 5.0 = 179.15):
  // 1,314.812 - 255.909 + 179.15 + 2 x 14.386 + 13.409 = 1,280.234.
  constexpr float kMadeShallower = 1280.234f;
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    SetDepth(f, u, 12, 0, 1, "-5000");  // 余掘再計算
    f.bbEnd->click();
    EXPECT_NEAR(Total(f), kMadeShallower, 0.0015);
    EXPECT_NEAR(NamedArea(f, "F1*"), 5.1376f, 0.0015);
    EXPECT_NEAR(NamedArea(f, "F2*"), 2.4381f, 0.0015);
  });
  WithPlanWindow(w, [&](TFsz& f) {
    EXPECT_NEAR(Total(f), kMadeShallower, 0.0015);
    EXPECT_NEAR(NamedArea(f, "F1*"), 5.1376f, 0.0015);
  });
  EXPECT_NEAR(RowsSum(GatheredExcavationRows(w, 1)), kMadeShallower, 0.003);
}

// The footings of the plan turned 0.7 degrees (F1 2.0 m square at A = (0,
// 0), B and C 6 m on; frames at 1.6 m, W 0.74, 3.48 m squares, 12.110 x 1.6
// = 19.376 each, 58.128): a 1.5 m 追加 on A's frame lies wholly in it; a
// 1.0 m 総掘 (垂直掘) on the same makes A again at 0.6 m, W 0.5, 3.0 x 3.0 =
// 9.0 x 0.6 = 5.4, and the 追加 takes back the ring, 12.1104 - 9.0 = 3.1104
// x 0.5 = 1.555: 2 x 19.376 + 12.110 x 1.0 + 5.4 + 1.555 = 57.817 (the
// turned corners to 0.1 mm, the areas within 0.001 m2).
TEST(PitFreeFrameOutline, TurnedPlanExtraInAFootingFrameThenAPit) {
  const std::vector<Side> sides = SidesRoundFooting(0.7, 0, 0);
  WindowRig w(WrittenProject{test::WrittenFixtures("turned-plans") + "/turn-0.7"});
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    ASSERT_NEAR(Total(f), 58.128f, 0.0025);
    Extra(f, u, sides, "-1500");
    ASSERT_NEAR(Total(f), 58.128f, 0.0025);
    Mass(f, u, "垂直掘", sides, "-1000");
    EXPECT_NEAR(Total(f), 57.817f, 0.0025);
    EXPECT_NEAR(NamedArea(f, "根切<#1"), 3.1104f, 0.002);
  });
}

// The same on the plan turned 300 degrees 2 km out (A at (1380, -1450)),
// the tools driven on the plan store round A: 57.817 (float coordinates
// hold 0.12 mm there: 0.006 m3).
TEST(PitFreeFrameOutline, FarTurnedPlanExtraInAFootingFrameThenAPit) {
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
  const std::vector<Side> sides = SidesRoundFooting(300, ax, ay);
  ASSERT_NO_FATAL_FAILURE(
      ComputeFrameOnStore(tools, ui, plan::ToolButton::bbItem3, plan::kModeFrame, plan::kModeFrameAdd, sides, "-1500"));
  ASSERT_NEAR(g.ExcaTotal, 58.128f, 0.006);
  ASSERT_NO_FATAL_FAILURE(
      ComputeFrameOnStore(tools, ui, plan::ToolButton::BitBtn4, plan::kModeMass, plan::kModeMassPicked, sides, "-1000"));
  EXPECT_NEAR(g.ExcaTotal, 57.817f, 0.006);
}

}  // namespace
}  // namespace mirn
