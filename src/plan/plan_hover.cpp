#include "plan/plan_hover.h"

namespace mirn::plan {

void PickPlanItem(TFszStore&, ToolControls&, int, int) {}
void CursorToPlan(TFszStore& store, int x, int y) {
  const auto& v = store.view;
  if (v.PlanScale == 0) return;
  store.ui.RefOffsetX = static_cast<float>(x - v.PlanOriginX) / (1000 * v.PlanScale);
  store.ui.RefOffsetY = static_cast<float>(v.PlanOriginY - y) / (1000 * v.PlanScale);
}
void PickEditEdge(TFszStore&, ToolControls&, int, int) {}
void PickPointHover(TFszStore&, ToolControls&, int, int) {}
void PickBorderPoint(TFszStore&, ToolControls&, int, int) {}
void MeasureToExca(TFszStore&, ToolControls&, int, int) {}
void PickDimLine(TFszStore&, ToolControls&, int, int) {}
void PickDimLineOne(TFszStore&, ToolControls&, int, int) {}
void ShowElementAt(TFszStore&, ToolControls&, int, int) {}
void ShowElementAtMarked(TFszStore&, ToolControls&, int, int) {}
void PickPlanLine(TFszStore&, ToolControls&, int, int) {}
void DrawDragRect(TFszStore&, ToolControls&) {}
void ZoomPlanToRect(TFszStore&, ToolControls&) {}

}  // namespace mirn::plan
