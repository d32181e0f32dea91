/*
 * Moves picked edges of excavation elements onto a reference line. Clicks set the line or pick
 * edges, CalcStep projects the edges, and CalcFinish resolves overlaps and returns to edge
 * picking.
 */
#include "excavation/exca_clear.h"
#include "plan/dimension_tools.h"
#include "plan/editing_tools.h"
#include "plan/exca_editing.h"
#include "plan/plan_hover.h"
#include "plan/plan_modes.h"

namespace mirn::plan {

void EdgeAlignTool::Hover(int x, int y) { PickEditEdge(Store(), ui_, x, y); }

void EdgeAlignTool::Click(const PlanMouseEvent& e) {
  auto& store = Store();
  const ClickResult r = store.exca.PlanMode == kModeEdgeRef
                            ? RefLineClick(store)
                            : EdgePairClick(store, e.button == PlanMouseButton::Right);
  if (r.enableCalc) ui_.SetEnabled(Ctl::bbItem6, true);
  if (r.enableButton1) ui_.SetEnabled(Ctl::Button1, true);
  if (r.repaint) ui_.RedrawPlan();
}

void EdgeAlignTool::CalcStep() {
  // The snapshot must come first, because the alignment overwrites the corners in place and their
  // old positions would be lost.
  excavation::SaveExcaSnapshot(Store().exca);
  AlignEdgesToRefLine(Store());
}

bool EdgeAlignTool::CalcFinish() {
  ResolveOverlaps(Store(), &ui_);
  FinishRefLineTools(Store());
  ui_.ClickItem(Ctl::RadioGroup3, 0);
  // The sub-mode of item 0: edges to move.
  Store().exca.PlanMode = kModeEdgePick;
  return true;
}

}  // namespace mirn::plan
