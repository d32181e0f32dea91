/*
 * Calculates the excavation of one floor and either keeps it in the store's excavation group or
 * puts the group back as it was. CalculateFloor copies the group, has BuildFloorExcavation rebuild
 * the elements through member walks, then resolves overlaps, updates the totals and checks the
 * limits. A step that fails shows a message, and the copy is restored. The steps share the group
 * and store.ui.PickKind, which becomes PlanMode and so decides whether overlaps are resolved.
 */
#include "plan/excavation_calculation.h"

#include "excavation/contour_tracing.h"
#include "excavation/exca_clear.h"
#include "excavation/exca_cutting.h"
#include "excavation/extra_digging_pass.h"
#include "excavation/overlap_resolution.h"
#include "formula/formula.h"
#include "plan/exca_editing.h"
#include "platform/dialogs.h"

namespace mirn::plan {

const char* const kTooManyElementsMessage =
    "下階から引き継いだ根切要素が41を超えるため、根伐計算を行えません。";

const char* const kOverlapStepsMessage = "根切範囲の重なりが多すぎるため、この階の根切を計算できません。";

const char* const kResultsBeyondLimitsMessage =
    "根切の計算結果に扱える範囲を超える値があるため、この階の根切を計算できません。";

using excavation::ExcavationGroup;

bool BuildFloorExcavation(TFszStore& store, MemberWalk& walk, TFormula& formula, const CalculationContext& ctx,
                          CalculationResult& out) {
  ExcavationGroup& g = store.exca;
  const int floor = ctx.files.floor;
  const bool mass = g.PlanMode == 70;
  // Each inherited element takes a slot in bodyframe further down, so the count is checked before
  // the group is touched; exactly kMaxFrames still passes.
  if (g.ExcaComputed == 0 && floor >= 2 && !mass && g.ExcaCount > excavation::kMaxFrames) {
    Dialogs().Message(kTooManyElementsMessage);
    return false;
  }
  g.BorderFromBody = ctx.CheckBox7 ? 1 : 0;
  store.PlanItemKind = kItemFooting;
  store.ui.PickKind = g.PlanMode;
  g.FrameRequests.fill(0);
  walk.lookups.CurrentFloor = floor;
  // A floor already computed keeps its elements: only the settings above are refreshed before the
  // caller's own steps.
  if (g.ExcaComputed != 0) return true;
  excavation::ContourContext contour;
  contour.FloorLevel = ctx.files.floorLevel;
  contour.view = ctx.files.view;
  if (!mass) g.SelCount = 0;
  g.FrameRequests = g.YoboriTargets;
  if (floor >= 2 && !mass) {
    g.MakeBodyFrames = 1;
    g.BodyFrameCount = 0;
    std::vector<excavation::TExcaElementRec> below;
    for (const auto& e : g.excavation) {
      g.bodyframe[static_cast<std::size_t>(g.BodyFrameCount++)] = e;
      if (e.CPart() == excavation::kPartBelow) below.push_back(e);
    }
    // The elements now sit in bodyframe and `below`, so the first walk starts from an empty list.
    g.excavation.clear();
    g.ExcaCount = 0;
    walk.WalkMembers(nullptr);
    g.BodyFrameCount = 0;
    // The body leaves out the courts the basement left undug.
    contour.courts = excavation::CourtRule::kBelow;
    contour.below = &below;
    excavation::TraceExcaContours(g, contour);
    contour.courts = excavation::CourtRule::kNone;
    // `below` ends with this block while contour lives on, so the pointer must not outlast it.
    contour.below = nullptr;
    excavation::LoadFrameBelowFile(g, ctx.files);
    g.MakeBodyFrames = 0;
    out.CheckBox3Enabled = true;
    out.CheckBox3Checked = true;
    g.FrameRequests = g.YoboriTargets;
  }
  if (mass) {
    out.CheckBox3Disabled = true;
    excavation::SaveExcaSnapshot(g);
    store.ui.PickKind = 70;
    CollectMassPickups(g);
    g.excavation.clear();
    for (const auto& e : g.excavationrsv)
      if (e.name().find("下階") != std::string::npos) g.excavation.push_back(e);
    g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
  }
  walk.WalkMembers(nullptr);
  // Keeps the elements as the walk left them, before the split and the extra digging.
  g.KutaiList = g.excavation;
  if (mass) {
    if (!excavation::SplitExcaByFrame(g)) {
      Dialogs().Message(kOverlapStepsMessage);
      return false;
    }
    excavation::MarkMassExcaMembers(g, g.excavationrsv);  // the sides were picked on the snapshot
  }
  excavation::ApplyExtraDigging(g, store.yobori, formula, out.report);
  // With 6 here, CalculateFloor sets PlanMode to 6, resolves overlaps and sets ExcaComputed to 1;
  // a mass run left at 70 skips both.
  if (!mass) store.ui.PickKind = 6;
  return true;
}

void RefuseOverlapSteps(ExcavationGroup& g, const ExcavationGroup* before) {
  Dialogs().Message(kOverlapStepsMessage);
  if (before) g = *before;
}

// An empty text from the limit check means the results can stay. With a null `before` the message
// is still shown, but the group remains as calculated.
bool KeepReadableResults(ExcavationGroup& g, const ExcavationGroup* before) {
  const std::string what = excavation::FloorBeyondFileLimits(g);
  if (what.empty()) return true;
  Dialogs().Message(std::string(kResultsBeyondLimitsMessage) + "\r\n" + what);
  if (before) g = *before;
  return false;
}

CalculationResult CalculateFloor(TFszStore& store, MemberWalk& walk, TFormula& formula, const CalculationContext& ctx) {
  CalculationResult out;
  ExcavationGroup& g = store.exca;
  const ExcavationGroup before = g;
  if (!BuildFloorExcavation(store, walk, formula, ctx, out)) {
    g = before;
    return out;
  }
  if (store.ui.PickKind < 9000) g.PlanMode = store.ui.PickKind;
  if (g.PlanMode == 6) {
    if (!excavation::RecalcExcaOverlaps(g, ctx.files.view)) {
      RefuseOverlapSteps(g, &before);
      return out;
    }
    g.ExcaComputed = 1;
  }
  excavation::UpdateExcaTotal(g, ctx.files.view);
  if (!KeepReadableResults(g, &before)) {
    // The totals above came from the rejected results, so they are taken again from the restored
    // group.
    excavation::UpdateExcaTotal(g, ctx.files.view);
    return out;
  }
  out.done = true;
  return out;
}

}  // namespace mirn::plan
