// Benchmark (label slow): a floor of 2,000 footings with 20 steps of 追加
// and 総掘 drawn on it, then D調整 of the earliest step with a counted
// element (the floor drawn again from there), of one in the middle and of the last,
// 削除 of the earliest, and D調整 of the last with no floor kept but the
// base, as after a reopening; the processor time of each calculation click,
// first run and median of three. Nothing is timed against a limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <string>

#include "excavation/exca_list_texts.h"
#include "excavation/floor_steps.h"
#include "plan/editing_tools.h"
#include "plan/plan_modes.h"
#include "store_plan_rig.h"

namespace mirn {
namespace {

double Cpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The frame x0 .. x1 by y0 .. y1 as picked sides (on no element), computed
// by the tool of `button` at `depth` (mm).
double Draw(plan::PlanTools& tools, plan::RecordingToolControls& ui, plan::ToolButton button, std::int32_t mode,
            float x0, float y0, float x1, float y1, const char* depth) {
  auto& store = *tools.session.store;
  auto& g = store.exca;
  store.items.PendingName = "根切";
  plan::StartToolInStore(store, button, 0, 0);
  plan::ApplyModeToStore(store);
  const float corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  for (int k = 0; k < 4; ++k) {
    auto& p = g.PickPoints[static_cast<std::size_t>(k)];
    p = excavation::TPickPointRec{};
    p.SetAt<std::int32_t>(excavation::pick_layout::kElement, -1);
    p.SetAt<float>(excavation::pick_layout::kX1, corners[k][0]);
    p.SetAt<float>(excavation::pick_layout::kY1, corners[k][1]);
    p.SetAt<float>(excavation::pick_layout::kX2, corners[k + 1][0]);
    p.SetAt<float>(excavation::pick_layout::kY2, corners[k + 1][1]);
  }
  g.PickPointCount = 4;
  g.PlanMode = mode;
  ui.SetItemIndex(plan::Ctl::RadioGroup7, 0);
  ui.SetText(plan::Ctl::Edit3, depth);
  plan::CalculationResult r;
  const double t0 = Cpu();
  EXPECT_TRUE(plan::RunCalculationCommand(tools, r));
  return Cpu() - t0;
}

// D調整 (to `depth`) or 削除 (depth null) of the element of step `step`;
// -1 when none of its elements is counted.
double Edit(plan::PlanTools& tools, plan::RecordingToolControls& ui, std::size_t step, const char* depth) {
  auto& store = *tools.session.store;
  auto& g = store.exca;
  const std::int32_t serial = g.Steps.steps.at(step).serial;
  int at = -1;
  for (std::size_t j = 0; j < g.excavation.size() && at < 0; ++j)
    if (excavation::StepTag(g.excavation[j]) == serial && g.excavation[j].atri() != -1) at = static_cast<int>(j);
  if (at < 0) return -1;
  plan::StartToolInStore(store, plan::ToolButton::BitBtn1, 0, 0);
  plan::ApplyModeToStore(store);
  ui.SetLbxListNameItems({plan::PickedLine(at, g.excavation[static_cast<std::size_t>(at)])}, {at}, -1);
  ui.SetItemIndex(plan::Ctl::RadioGroup7, depth ? 0 : 2);
  ui.SetText(plan::Ctl::Edit3, depth ? depth : "");
  plan::CalculationResult r;
  const double t0 = Cpu();
  EXPECT_TRUE(plan::RunCalculationCommand(tools, r));
  return Cpu() - t0;
}

// Three runs of the same edit, each but the last taken back with 元に戻す:
// the first (memory not yet reused, as a user's one click) and the median.
struct Timed {
  double first = -1, median = -1;
};
Timed EditThrice(plan::PlanTools& tools, plan::RecordingToolControls& ui, std::size_t step, const char* depth) {
  std::array<double, 3> t{};
  for (std::size_t k = 0; k < t.size(); ++k) {
    t[k] = Edit(tools, ui, step, depth);
    if (t[k] < 0) return {};
    if (k + 1 < t.size()) plan::UndoInStore(*tools.session.store, nullptr);
  }
  Timed out;
  out.first = t[0];
  std::sort(t.begin(), t.end());
  out.median = t[1];
  return out;
}

TEST(DrawnStepsBenchmark, TwoThousandFootingsTwentySteps) {
  test::TempDir dir;
  test::RunFixtureWriter({"footing-grids", dir.path(), "2000"});
  StorePlanRig rig(dir / "n2000");
  ASSERT_TRUE(rig.Computed());
  auto& session = rig.session;
  auto& g = session.store->exca;
  plan::PlanTools tools(session, rig.ui);
  ViewAround(session.store->view, 60, 60);
  // Ten 追加 and ten 総掘 over blocks of the 45 x 45 grid (2.8 m apart).
  double drawn = 0;
  for (int k = 0; k < 20; ++k) {
    const float x0 = 2.8f * static_cast<float>(3 * k % 37) - 1.5f, y0 = 2.8f * static_cast<float>(5 * k % 31) - 1.5f;
    const float x1 = x0 + 2.8f * 6 + 3.0f, y1 = y0 + 2.8f * 5 + 3.0f;
    const bool mass = k % 2 == 1;
    drawn += Draw(tools, rig.ui, mass ? plan::ToolButton::BitBtn4 : plan::ToolButton::bbItem3,
                  mass ? plan::kModeMassPicked : plan::kModeFrameAdd, x0, y0, x1, y1,
                  mass ? "-2500" : (k % 4 == 0 ? "-3000" : "-1500"));
  }
  ASSERT_EQ(g.Steps.steps.size(), 20u);
  {
    // The floor's steps file as a save writes it (fifty times).
    const double t0 = Cpu();
    std::size_t bytes = 0;
    for (int k = 0; k < 50; ++k) bytes += excavation::EncodeStepsFile(g.Steps).size();
    std::printf("steps file of %zu bytes encoded in %.4f s cpu\n", bytes / 50, (Cpu() - t0) / 50);
  }
  std::size_t elements = 0;
  for (const auto& e : g.excavation) elements += e.atri() != -1;
  // The earliest step with a counted element, then one in the middle and
  // the last: the floor drawn again from each.
  std::size_t first = 0;
  Timed depthFirst;
  for (; first < 20 && depthFirst.first < 0; ++first) depthFirst = EditThrice(tools, rig.ui, first, "-2000");
  --first;
  ASSERT_GE(depthFirst.first, 0);
  std::size_t middle = 10;
  Timed depthMiddle;
  for (; middle < 19 && depthMiddle.first < 0; ++middle) depthMiddle = EditThrice(tools, rig.ui, middle, "-3500");
  --middle;
  const Timed depthLast = EditThrice(tools, rig.ui, 19, "-2000");
  const Timed deleteFirst = EditThrice(tools, rig.ui, first, nullptr);
  // As after a reopening: no floor kept but the one before the first step,
  // so that the last step's D調整 draws every step again.
  g.Steps.before.assign(g.Steps.steps.size(), nullptr);
  g.Steps.before.at(0) = g.Steps.base;
  const Timed depthLastReopened = EditThrice(tools, rig.ui, g.Steps.steps.size() - 1, "-2500");
  std::printf("2,000 footings, %zu elements, 20 steps drawn in %.3f s cpu (%.3f s a step)\n", elements, drawn,
              drawn / 20);
  std::printf("s cpu, first run / median of three (-1: none of the step's elements counted)\n");
  const auto line = [](const char* what, const Timed& t) {
    std::printf("  %-34s %6.3f / %6.3f\n", what, t.first, t.median);
  };
  line(("D調整 of step " + std::to_string(first) + " (" + std::to_string(19 - first) + " drawn again)").c_str(),
       depthFirst);
  line(("D調整 of step " + std::to_string(middle)).c_str(), depthMiddle);
  line("D調整 of step 19", depthLast);
  line(("削除 of step " + std::to_string(first)).c_str(), deleteFirst);
  line("D調整 of the last, as reopened", depthLastReopened);
  RecordProperty("step_seconds", std::to_string(drawn / 20));
  RecordProperty("depth_first_seconds", std::to_string(depthFirst.first));
  RecordProperty("delete_first_seconds", std::to_string(deleteFirst.first));
}

}  // namespace
}  // namespace mirn
