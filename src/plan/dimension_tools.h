#pragma once
// The reference-line clicks shared by the extra-digging and dimension tools,
// and the dimension tools: lines along a reference line, direct entry by
// column or single, moving and deleting lines. Clicks read the hit fields the
// hover left (plan_picking.h).
#include <string>

#include "plan/plan_store.h"
#include "platform/canvas.h"

namespace mirn::plan {

// What a click asks of the window's controls.
struct ClickResult {
  bool enableCalc = false;     // bbItem6
  bool enableButton1 = false;  // Button1
  bool repaint = false;
};

// The edge from vertex v to v + 1 of an element, each end moved outward by
// 100 times the edge's extents, as the reference line.
void SetRefLineFromEdge(float x1, float y1, float x2, float y2);

// Modes 2 and 15: the same edge clicked again moves the reference line by the
// offset shown (mm); another edge becomes the reference line.
ClickResult RefLineClick(TFszStore& store);
// Modes 22 and 55: the left button toggles an element edge in the picked
// pairs (200 at most, refused with a message); the right button makes an edge the reference line.
ClickResult EdgePairClick(TFszStore& store, bool right);

// The finishing step of 2, 22, 15, 55: picks cleared, no reference line.
void FinishRefLineTools(TFszStore& store);

extern const char* const kNoRefLineMessage;
extern const char* const kNoPickedEdgesMessage;  // H調整
extern const char* const kNoPickedLinesMessage;  // 寸法
// What the calculation step of 2, 22, 15, 55 lacks: the reference line, the
// picked lines or both, as the message that says so (a line each); empty
// when it has both.
std::string RefLineToolMissing(const TFszStore& store);

// Mode 555. rg7: 0 列毎記入, 1 個別記入; minWidthText: Edit3 in mm.
ClickResult DirectEntryClick(TFszStore& store, Canvas& canvas, int rg7, const std::string& minWidthText);
// Mode 115. rg4: 0 個別, 1 列毎.
ClickResult DimMoveClick(TFszStore& store, Canvas& canvas, int rg4);
// Mode 155: the line under the cursor marked for deletion, or unmarked.
ClickResult DimDeleteClick(TFszStore& store, Canvas& canvas);

}  // namespace mirn::plan
