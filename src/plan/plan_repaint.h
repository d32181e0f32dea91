#pragma once
// One repaint of the plan: the drawing extents, the fit to the paint box,
// the mapping of plan metres to device pixels, the layers in their order
// (excavation, plan lines, plan points, members, grid reference lines) and
// the two street rulers. All drawing goes to a Canvas.
#include <cstdint>
#include <string>

#include "plan/member_walk.h"
#include "plan/plan_store.h"
#include "platform/canvas.h"

namespace mirn::plan {

// What the repaint reads of the window's controls.
struct RepaintOptions {
  int rgDisplayCond = 0;        // 0 躯体＋根切, 1 根切線のみ, 2 躯体線のみ
  bool CheckBox2 = false;       // 寸法表示
  bool PlanWindowOpen = true;
  Colour PlanColor = 0;         // the main window's plan colour (ruler brush)
};

void CalcPlanExtents(TFszStore& store, const RepaintOptions& options);
// W, H: the paint box in pixels.
void FitPlanView(TFszStore& store, int W, int H);
PlanMapping MappingOf(const PlanViewState& v);
void MapGridCrosses(TFszStore& store);
void MapGridPoints(TFszStore& store);
void MapPlanPoints(TFszStore& store);

void DrawPlanSegment(TFszStore& store, Canvas& canvas, int line, int seg, const RepaintOptions& options);
void DrawPlanPoint(TFszStore& store, Canvas& canvas, int index);
// The outlines of the excavation elements.
void DrawExcaFrames(TFszStore& store, Canvas& canvas);

// The whole repaint of the plan box (its size is the canvas's device size).
void RepaintPlan(TFszStore& store, MemberWalk& walk, Canvas& canvas, const RepaintOptions& options);

void PaintXRulerSpans(const TFszStore& store, Canvas& canvas, const RepaintOptions& options);
void PaintXRulerNames(const TFszStore& store, Canvas& canvas);
void PaintYRulerSpans(const TFszStore& store, Canvas& canvas);
void PaintYRulerNames(const TFszStore& store, Canvas& canvas);

}  // namespace mirn::plan
