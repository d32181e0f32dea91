#include "plan/excavation_calculation.h"

#include "excavation/contour_tracing.h"
#include "excavation/extra_digging_pass.h"
#include "excavation/overlap_resolution.h"
#include "formula/formula.h"
#include "platform/dialogs.h"

namespace mirn::plan {

const char* const kTooManyElementsMessage =
    "下階から引き継いだ根切要素が41を超えるため、根伐計算を行えません。";

using excavation::ExcavationGroup;

CalculationResult CalculateFloor(TFszStore& store, MemberWalk& walk, TFormula& formula, const CalculationContext& ctx) {
  CalculationResult out;
  ExcavationGroup& g = store.exca;
  const int floor = ctx.files.floor;
  if (g.ExcaComputed == 0 && floor >= 2 && g.ExcaCount > excavation::kMaxFrames) {
    Dialogs().Message(kTooManyElementsMessage);
    return out;
  }
  g.BorderFromBody = ctx.CheckBox7 ? 1 : 0;
  g.SelCount = 0;
  store.PlanItemKind = kItemFooting;
  std::int32_t pickKind = g.PlanMode;
  g.FrameRequests.fill(0);
  walk.lookups.CurrentFloor = floor;
  excavation::ContourContext contour;
  contour.FloorLevel = ctx.files.floorLevel;
  contour.view = ctx.files.view;
  if (g.ExcaComputed == 0) {
    g.FrameRequests = g.YoboriTargets;
    if (floor >= 2) {
      g.MakeBodyFrames = 1;
      g.BodyFrameCount = 0;
      for (const auto& e : g.excavation) g.bodyframe[static_cast<std::size_t>(g.BodyFrameCount++)] = e;
      g.excavation.clear();
      g.ExcaCount = 0;
      walk.WalkMembers(nullptr);
      g.BodyFrameCount = 0;
      excavation::TraceExcaContours(g, contour);
      excavation::LoadFrameBelowFile(g, ctx.files);
      g.MakeBodyFrames = 0;
      out.CheckBox3Enabled = true;
      out.CheckBox3Checked = true;
      g.FrameRequests = g.YoboriTargets;
    }
    walk.WalkMembers(nullptr);
    g.KutaiList = g.excavation;
    excavation::ApplyExtraDigging(g, store.yobori, formula, out.report);
    pickKind = 6;
  }
  if (pickKind < 9000) g.PlanMode = pickKind;
  if (g.PlanMode == 6) {
    excavation::RecalcExcaOverlaps(g, ctx.files.view);
    g.ExcaComputed = 1;
  }
  excavation::UpdateExcaTotal(g, ctx.files.view);
  out.done = true;
  return out;
}

}  // namespace mirn::plan
