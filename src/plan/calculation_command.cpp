/*
 * Runs one calculation from the checks of its input to the undo state. Refusals that need only the
 * controls and the current picks come first; then the group is copied, the floor built, and the
 * tool of the starting mode runs its step. PickKind may then change PlanMode, and the finishing
 * step belongs to the mode in force afterwards. Later failures put the copy back or hand it to
 * RefuseOverlapSteps or KeepReadableResults, and KeepStep runs only after the last check.
 */
#include "plan/calculation_command.h"

#include <optional>

#include "excavation/exca_clear.h"
#include "excavation/overlap_resolution.h"
#include "plan/capacity.h"
#include "plan/dimension_tools.h"
#include "plan/editing_tools.h"
#include "plan/floor_replay.h"
#include "plan/plan_modes.h"
#include "plan/plan_session.h"
#include "platform/dialogs.h"

namespace mirn::plan {

const char* const kFrameDepthEmptyMessage =
    "＊注＞　画面右中央の指定枠（黄色）の欄に数値を入力します。単位はｍｍです。";

bool RunCalculationCommand(PlanTools& tools, CalculationResult& result) {
  PlanSession& session = tools.session;
  ToolControls& ui = tools.controls;
  TFszStore& store = *session.store;
  auto& g = store.exca;
  const std::int32_t mode = g.PlanMode;
  if (IsRefLineMode(mode)) {
    const std::string missing = RefLineToolMissing(store);
    if (!missing.empty()) {
      Dialogs().Message(missing);
      return false;
    }
  }
  if (mode == kModeFrameStrip || mode == kModeFrameAdd || mode == kModeMount || mode == kModeMassPicked) {
    double mm = 0;
    if (ui.Text(Ctl::Edit3).empty() || !ReadNumber(ui, Ctl::Edit3, mm)) {
      Dialogs().Message(kFrameDepthEmptyMessage);
      return false;
    }
    if (mode == kModeMassPicked && g.MassExcaCount >= kMaxMassPerFloor) {
      Dialogs().Message(kMassCountFullMessage);
      return false;
    }
    if (mode == kModeMount) {
      const std::string refusal = MountSiteRefusal(g);
      if (!refusal.empty()) {
        Dialogs().Message(refusal);
        return false;
      }
    }
    g.MassExcaDepth = static_cast<float>(mm / 1000);
    // 垂直掘 or 法面掘, as the panel shows it.
    if (mode == kModeMassPicked)
      g.YoboriRedoChoice = ui.ItemIndex(Ctl::RadioGroup7) == 1 ? excavation::kMassSlope : excavation::kYoboriKeep;
  }
  const StepCapture capture = CaptureStep(tools);
  // The destructor ends the capture on each return path below, refused or done.
  struct Ended {
    PlanTools& tools;
    ~Ended() { EndCapture(tools); }
  } ended{tools};
  // Drawn again, a refused step refuses the whole redraw, which puts the
  // floor back itself.
  std::optional<excavation::ExcavationGroup> kept;
  // While steps are replayed no copy is made and before stays null, which skips the direct
  // restores below.
  if (!g.StepsReplaying) kept.emplace(g);
  const excavation::ExcavationGroup* before = kept ? &*kept : nullptr;
  // Cleared ahead of BuildFloorExcavation so that the floor is built again before the tool's step
  // runs on it.
  if (mode == kModeMassPicked) g.ExcaComputed = 0;
  ResetSelection(store);
  CalculationContext ctx;
  ctx.files = session.Context(session.CurrentFloor());
  ctx.CheckBox7 = ui.Checked(Ctl::CheckBox7);
  if (!BuildFloorExcavation(store, *session.walk, session.formula, ctx, result)) {
    if (before) g = *before;
    return false;
  }
  tools.For(mode).CalcStep();
  // Asked of the tool that ran the step, found by the starting mode, since a step may change
  // PlanMode.
  if (const std::string refusal = tools.For(mode).TakeStepRefusal(); !refusal.empty()) {
    Dialogs().Message(refusal);
    if (before) g = *before;
    return false;
  }
  // A PickKind of 9000 or more names no mode, so PlanMode stays as the step left it.
  if (store.ui.PickKind < 9000) g.PlanMode = store.ui.PickKind;
  const std::int32_t next = g.PlanMode;
  switch (next) {
    case kModeStandard:
      if (!excavation::RecalcExcaOverlaps(g, &ui)) {
        // The refusal may change the group, so the total is brought up to date after it.
        RefuseOverlapSteps(g, before);
        excavation::UpdateExcaTotal(g, &ui);
        return false;
      }
      g.ExcaComputed = 1;
      break;
    case kModeDimDelete: excavation::CompactDimLines(g); break;
    default:
      if (!tools.For(next).CalcFinish()) {
        RefuseOverlapSteps(g, before);
        excavation::UpdateExcaTotal(g, &ui);
        return false;
      }
      break;
  }
  excavation::UpdateExcaTotal(g, &ui);
  if (!KeepReadableResults(g, before)) {
    excavation::UpdateExcaTotal(g, &ui);
    return false;
  }
  KeepStep(tools, capture);
  store.ui.MassAdded = 1;
  if (mode != kModeMount) {
    store.ui.UndoEmpty = 0;
    ui.SetPlanCursor(PlanCursor::Default);
    ui.SetEnabled(Ctl::bbItem2, false);
    ui.SetEnabled(Ctl::bbItem6, false);
    ui.SetText(Ctl::bbItem1, "元に戻す");
    ui.SetEnabled(Ctl::bbItem1, true);
    ui.SetFontColour(Ctl::bbItem1, kColorTeal);
    // The mode now in force decides here, not the starting one: the undo button enabled just above
    // goes off again in a dimension mode.
    if (IsDimensionMode(g.PlanMode)) ui.SetEnabled(Ctl::bbItem1, false);
  }
  result.done = true;
  return true;
}

}  // namespace mirn::plan
