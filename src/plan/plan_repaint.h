#pragma once
// One repaint of the plan: the drawing extents, the fit to the paint box,
// the mapping of plan metres to device pixels, the layers in their order
// (excavation, plan lines, plan points, members, grid reference lines) and
// the two street rulers. All drawing goes to a Canvas.
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "plan/member_walk.h"
#include "plan/plan_store.h"
#include "platform/canvas.h"

namespace mirn::plan {

// What the repaint reads of the window's controls.
struct RepaintOptions {
  int rgDisplayCond = 0;        // 0 躯体＋根切, 1 根切線のみ, 2 躯体線のみ
  int RadioGroup1 = 0;          // 表示対象: 0 部材別, 1 個別
  int RadioGroup2 = 0;          // 強調表示: 0 強調無, 1 根切線, 2 根切部
  bool CheckBox1 = false;       // 隣接境界
  bool CheckBox2 = false;       // 寸法表示
  bool CheckBox3 = false;       // 下階根切枠内埋戻量の表示
  bool CheckBox4 = false;       // 敷地内で躯体外部の盛土量
  bool CheckBox6 = false;       // 深さ・総掘毎
  int listIndex = -1;           // the selected line of lbxListName
  std::string listLine;         // its text
  int listElement = -1;         // the element it was set with, -1 when none
  std::vector<std::string> listLines;  // every line (read in the depth tool)
  std::vector<std::int32_t> listElements;  // the elements they were set with
  bool PlanWindowOpen = true;
  Colour PlanColor = 0;         // the main window's plan colour (ruler brush)
};

void CalcPlanExtents(TFszStore& store, const RepaintOptions& options);
// W, H: the paint box in pixels.
void FitPlanView(TFszStore& store, int W, int H);
void FitPlanView(PlanViewState& v, int W, int H);
// How many times larger the drawing itself would be fitted into a W x H box
// than it is with the extents, which take in the origin (1 when the drawing
// takes it in already).
double ReachZoomFactor(const PlanViewState& v, int W, int H);
PlanMapping MappingOf(const PlanViewState& v);
void MapGridCrosses(TFszStore& store);
void MapGridPoints(TFszStore& store);
void MapPlanPoints(TFszStore& store);

void DrawPlanSegment(TFszStore& store, Canvas& canvas, int line, int seg, const RepaintOptions& options);
// An element's outline in the pen set, as the ground it bounds: a slit of
// no width joining a court is not drawn.
void DrawElementOutline(Canvas& canvas, const PlanMapping& m, const excavation::TExcaElementRec& e);
void DrawPlanPoint(TFszStore& store, Canvas& canvas, int index);
// The excavation layer: boundaries, frames from below with the backfill
// texts, embankment frames, element outlines, the emphasis of the selected
// list line, the overlays of the tool in use and the dimension lines.
void DrawExcaFrames(TFszStore& store, Canvas& canvas, const RepaintOptions& options);
void DrawDimLine(TFszStore& store, Canvas& canvas, int index, Colour colour);
// The point a dimension text starts from the end nearer to (on most turns):
// 100 m south-west of the plan's first grid crossing, so that the text
// keeps its place on its line wherever the plan lies.
TFloatPoint DimTextReference(const TFszStore& store);
// Whether a dimension text runs from its line's end nearer to
// DimTextReference (else from the farther one), so that it reads along its
// line and stands above it. turn: the line's SegmentTurn, as it comes
// (negative for a line falling to the right) or taken into 0..1.
bool DimTextFromNearerEnd(float turn);
std::string BackfillText(float frameArea, float bodyArea, float depth);

// The figures the backfill file takes, from the store: FrameArea of the
// frames from below, ExcaVolBelow / BodyAreaBelow / DepthBelow of the body
// frames.
void ComputeRefillFigures(excavation::ExcavationGroup& g);
// SiteArea: the area of the boundary in use (its points but the closing
// repeat). Set when the embankment is computed and kept (in EMount<n>.mrn)
// until it is computed again.
void ComputeSiteArea(excavation::ExcavationGroup& g);

// The whole repaint of the plan box (its size is the canvas's device size).
void RepaintPlan(TFszStore& store, MemberWalk& walk, Canvas& canvas, const RepaintOptions& options);

void PaintXRulerSpans(const TFszStore& store, Canvas& canvas, const RepaintOptions& options);
void PaintXRulerNames(const TFszStore& store, Canvas& canvas);
void PaintYRulerSpans(const TFszStore& store, Canvas& canvas);
void PaintYRulerNames(const TFszStore& store, Canvas& canvas);

}  // namespace mirn::plan
