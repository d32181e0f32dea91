#include "plan/editing_tools.h"

#include "excavation/overlap_resolution.h"
#include "geometry/geometry.h"
#include "plan/plan_modes.h"

namespace mirn::plan {

void AddEditingTools(PlanTools& tools) {
  auto& s = tools.session;
  auto& c = tools.controls;
  tools.Add({kModeDepth, kModeDepthListed}, std::make_unique<DepthTool>(s, c));
  tools.Add({kModeEdgeRef, kModeEdgePick}, std::make_unique<EdgeAlignTool>(s, c));
  tools.Add({kModeFrame, kModeFrameStrip, kModeFrameAdd, -kModeFrameStrip, -kModeFrameAdd},
            std::make_unique<FreeFrameTool>(s, c));
  tools.Add({kModeMass, kModeMassPicked, kModeMassCut, -kModeMassPicked}, std::make_unique<MassExcaTool>(s, c));
  tools.Add({kModeBorder, kModeBorderDone, -1}, std::make_unique<BorderTool>(s, c));
  tools.Add({kModeMount}, std::make_unique<MountTool>(s, c));
}

void ResolveOverlaps(TFszStore& store, PlanView* view) {
  store.exca.ExcaComputed = 0;
  excavation::RecalcExcaOverlaps(store.exca, view);
  store.exca.ExcaComputed = 1;
}

void ClearEdgePicks(TFszStore& store) {
  auto& g = store.exca;
  auto& ui = store.ui;
  std::fill(g.SelElemIdx.begin(), g.SelElemIdx.end(), 0);
  std::fill(g.SelVertIdx.begin(), g.SelVertIdx.end(), 0);
  g.SelCount = 0;
  ui.SelActive = 0;
  ClearRefLine();
  ui.HitFound = 0;
  ui.PickedPoint = ui.PickedLine = ui.HitPixelX = ui.HitIndex = ui.HitIndex2 = 9999;
  ui.PrevHit = ui.PrevHitGroup = 9999;
}

}  // namespace mirn::plan
