// The calculation of a floor whose overlaps need more steps than the pass
// allows: refused with a message, the floor's elements as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "excavation/clip_outline.h"
#include "excavation/extra_digging_register.h"
#include "excavation/overlap_resolution.h"
#include "excavation/recording_plan_view.h"
#include "formula/formula.h"
#include "plan/editing_tools.h"
#include "plan/excavation_calculation.h"
#include "plan_rig.h"
#include "support/scoped_dialogs.h"

using namespace mirn;
using namespace mirn::plan;
using namespace mirn::plan::rigs;

namespace {

// One element more than the pass has steps: 1 m squares 2 m apart.
void FillPastTheStepLimit(excavation::ExcavationGroup& g) {
  for (int i = 0; i <= excavation::kMaxOverlapSteps; ++i) {
    excavation::TExcaElementRec e;
    e.set_name("F" + std::to_string(i));
    e.set_CPart(excavation::kPartFooting);
    e.set_Cdepth(-1.0f);
    const float x = 2.0f * static_cast<float>(i % 200), y = 2.0f * static_cast<float>(i / 200);
    excavation::clip::SetPoints(e, {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}});
    g.excavation.push_back(e);
  }
  g.ExcaCount = static_cast<int>(g.excavation.size());
  g.ExcaTotal = 12.5f;
}

void ExpectElementsAsBefore(const excavation::ExcavationGroup& g, const std::vector<excavation::TExcaElementRec>& before) {
  EXPECT_EQ(g.ExcaComputed, 0);
  EXPECT_FLOAT_EQ(g.ExcaTotal, 12.5f);
  ASSERT_EQ(g.excavation.size(), before.size());
  EXPECT_EQ(g.ExcaCount, static_cast<int>(before.size()));
  for (std::size_t i = 0; i < before.size(); i += 997) {
    EXPECT_EQ(g.excavation[i].name(), before[i].name());
    EXPECT_EQ(excavation::clip::PointsOf(g.excavation[i]).size(), 4u);
    EXPECT_EQ(g.excavation[i].x(2), before[i].x(2));
    EXPECT_EQ(g.excavation[i].atri(), before[i].atri());
  }
}

TEST(OverlapSteps, FloorKeptWhenThePassRunsOutOfSteps) {
  PlanRig rig(2, 1);
  rig.store->yobori.YoboriList.assign(10, excavation::DefaultYoboriRec());
  auto& g = rig.Exca();
  FillPastTheStepLimit(g);
  const auto before = g.excavation;
  RecordingPlanView view;
  CalculationContext ctx;
  ctx.files.floor = 1;
  ctx.files.view = &view;
  TFormula formula;
  mirn::test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Ok, "根切範囲の重なりが多すぎるため、この階の根切を計算できません。");
  const CalculationResult r = CalculateFloor(*rig.store, *rig.walk, formula, ctx);
  EXPECT_FALSE(r.done);
  ExpectElementsAsBefore(g, before);
}

// A tool step (a frame added, a border, an aligned edge, a redone depth)
// that leaves more overlaps than the pass can take: the same message, the
// elements as the step left them, and not taken as computed.
TEST(OverlapSteps, AToolStepKeepsItsElementsWhenThePassRunsOutOfSteps) {
  PlanRig rig(2, 1);
  auto& g = rig.Exca();
  FillPastTheStepLimit(g);
  g.ExcaComputed = 1;
  const auto before = g.excavation;
  RecordingPlanView view;
  mirn::test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Ok, "根切範囲の重なりが多すぎるため、この階の根切を計算できません。");
  EXPECT_FALSE(ResolveOverlaps(*rig.store, &view));
  ExpectElementsAsBefore(g, before);
}

}  // namespace
