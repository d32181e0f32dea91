#pragma once
// What lies under the cursor on the plan: the hover routines the tools run
// on every mouse move (each finds its kind of item, marks it on the paint
// box's canvas and leaves it in the hit fields of the store for the next
// click), the drag rectangle and the zoom. Each takes the cursor in device
// pixels of the plan paint box.
#include <cstdint>

#include "plan/plan_store.h"
#include "plan/tool_controls.h"

namespace mirn::plan {

// Edges of the picked frame sides, then of the excavation elements.
void PickPlanItem(TFszStore& store, ToolControls& ui, int x, int y);
// The cursor in plan metres into RefOffsetX, RefOffsetY.
void CursorToPlan(TFszStore& store, int x, int y);
// Edges of the boundary being entered (mode 2), then of the elements; the
// offset from the reference line into Edit1, Edit2.
void PickEditEdge(TFszStore& store, ToolControls& ui, int x, int y);
// Live plan points, then the picked frame points.
void PickPointHover(TFszStore& store, ToolControls& ui, int x, int y);
// The first boundary point, then live plan points.
void PickBorderPoint(TFszStore& store, ToolControls& ui, int x, int y);
// Elements crossed by the reference line (direct dimension entry).
void MeasureToExca(TFszStore& store, ToolControls& ui, int x, int y);
void PickDimLine(TFszStore& store, ToolControls& ui, int x, int y);
void PickDimLineOne(TFszStore& store, ToolControls& ui, int x, int y);
// The element containing the cursor into HoverElement and Edit5; the marked
// form also outlines it.
void ShowElementAt(TFszStore& store, ToolControls& ui, int x, int y);
void ShowElementAtMarked(TFszStore& store, ToolControls& ui, int x, int y);
// Plan-line segments (girder runs) for the section view.
void PickPlanLine(TFszStore& store, ToolControls& ui, int x, int y);
// The drag rectangle in XOR (drawing it twice erases it).
void DrawDragRect(TFszStore& store, ToolControls& ui);
// Zoom to the dragged rectangle, or one step about the cursor.
void ZoomPlanToRect(TFszStore& store, ToolControls& ui);

}  // namespace mirn::plan

namespace mirn::plan {

inline constexpr const char* kOutsideElements = "  島部（対象外）";
inline constexpr std::int32_t kHoverNone = -1;  // HoverElement: none

// The move step in mm of ComboBox1's item (１００mm, １０mm, １mm).
int MoveStep(int comboBox1);
// The cursor in plan metres.
void DeviceToPlan(const TFszStore& store, int x, int y, float& px, float& py);
// A pixel offset turned into mm at the step, with the constraint of
// RadioGroup4 (Ｘ固定: x 0, Ｙ固定: y 0).
void StepOffset(const TFszStore& store, int dx, int dy, int comboBox1, int radioGroup4, float& mmX, float& mmY);

// The zoom a drag asks for.
struct ZoomResult {
  bool changed = false;  // false: the view stays
  bool fill = false;     // the paint box fills the scroll box again
  PlanViewport view;
  float factor = 1;
};
// Takes DragRect (and clears it): under 21 pixels wide or high, the box
// grows by 1.2 (0.8 with the right button) about MouseX, MouseY; otherwise
// the drawing grows by what makes the rectangle fill the client area, about
// its middle. The plan point zoomed about stays under MouseX, MouseY as the
// repaint fits the drawing into the new box. Nothing when the box would
// pass 30 times the client area (times ReachZoomFactor for a drawing away
// from the origin) or the largest widget size.
ZoomResult ZoomFor(TFszStore& store, const PlanViewport& v);

}  // namespace mirn::plan
