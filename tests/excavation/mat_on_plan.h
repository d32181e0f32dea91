#pragma once
// A mat slab drawn on a plan and computed through the calculation button.
#include <gtest/gtest.h>

#include <vector>

#include "excavation/extra_digging_register.h"
#include "excavation/recording_plan_view.h"
#include "formula/formula.h"
#include "plan/excavation_calculation.h"
#include "plan/plan_rig.h"
#include "support/scoped_dialogs.h"

namespace mirn::excavation::rig {

// Mat M1 on points xs/ys taken in the order of `vertices`, every frame
// widened by the default condition. M1: 0.15 thick, lower items 0.05 +
// 0.05: the frame lies 0.25 below the slab's level, 0.9 below SL with an
// offset of -0.65.
inline void CalculateMat(plan::rigs::PlanRig& rig, const std::vector<float>& xs, const std::vector<float>& ys,
                         const std::vector<int>& vertices) {
  rig.store->yobori.YoboriList.assign(1, DefaultYoboriRec());
  rig.Sections().RPlateSecList = {plan::rigs::SlabSec("M1", 0.15f)};
  for (std::size_t i = 0; i < xs.size(); ++i) rig.Point(static_cast<int>(i), xs[i], ys[i]);
  auto& slab = rig.store->plan.RPlates[0];
  for (int j = 0; j < 20; ++j)
    slab.SetVertex(j, j < static_cast<int>(vertices.size()) ? vertices[static_cast<std::size_t>(j)] : 9999);
  slab.SetName("M1");
  slab.SetSlabKind(4);
  slab.SetLevelOffset(-0.65f);
  rig.store->plan.RPlateCount = 1;
  rig.Exca().YoboriTargets.fill(1);
  plan::RecordingPlanView view;
  plan::CalculationContext ctx;
  ctx.files.floor = 1;
  ctx.files.view = &view;
  TFormula formula;
  mirn::test::ScopedDialogs dialogs;  // no message
  ASSERT_TRUE(plan::CalculateFloor(*rig.store, *rig.walk, formula, ctx).done);
}

}  // namespace mirn::excavation::rig
