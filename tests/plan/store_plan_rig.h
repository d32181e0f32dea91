#pragma once
// A written project folder opened in a plan session of its own, on
// recording controls, for the tools driven on the plan store.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plan/calculation_command.h"
#include "plan/plan_modes.h"
#include "plan/plan_session.h"
#include "plan/recording_tool_controls.h"
#include "plan_user.h"
#include "support/opened_project.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {

struct StorePlanRig {
  explicit StorePlanRig(const std::string& folder) : state(Opened(folder, dir)), session(state, &ui) {}
  // The plan session opened and floor 1 computed; false when either fails.
  bool Computed() { return session.Open({}) && session.Calculate(false).done; }

  test::ScopedDialogs dialogs;
  test::TempDir dir;
  ProgramState state;
  plan::RecordingToolControls ui;
  plan::PlanSession session;

 private:
  static ProgramState Opened(const std::string& folder, const test::TempDir& into) {
    test::CopyFiles(folder, into.path());
    return test::OpenedProject(into.path());
  }
};

// A frame of the tool `button` (its mode `mode`, `picked` once closed) picked
// side by side on the plan store as the view maps it, 垂直掘 where a choice
// is offered, and computed at `depth` (mm).
inline void ComputeFrameOnStore(plan::PlanTools& tools, plan::RecordingToolControls& ui, plan::ToolButton button,
                                std::int32_t mode, std::int32_t picked, const std::vector<Side>& sides,
                                const char* depth) {
  auto& store = *tools.session.store;
  auto& g = store.exca;
  store.items.PendingName = "根切";
  plan::StartToolInStore(store, button, 0, 0);
  plan::ApplyModeToStore(store);
  g.PlanMode = mode;
  ui.SetItemIndex(plan::Ctl::RadioGroup7, 0);  // 垂直掘
  for (const Side& s : sides) {
    ClickOnPlan(tools, store.view, s.onX, s.onY);
    ASSERT_EQ(g.PlanMode, plan::kModeRunPicked);
    ClickOnPlan(tools, store.view, s.ax, s.ay);
    ClickOnPlan(tools, store.view, s.bx, s.by);
  }
  ASSERT_EQ(g.PlanMode, picked);
  ui.SetText(plan::Ctl::Edit3, depth);
  plan::CalculationResult r;
  ASSERT_TRUE(plan::RunCalculationCommand(tools, r));
}

}  // namespace mirn
