/*
 * Gathers lines for a street: hovering records a segment, a left click hands its line to the
 * chain, and a right click passes on to the name step. The chain lives in the shared state, so it
 * is still there after the mode change.
 */
#include "grid/ui/grid_tools.h"

#include "platform/dialogs.h"

namespace mirn::grid {

void StreetTool::MouseMove(int x, int y) {
  GridEditorState& s = S();
  auto seg = SegmentUnderCursor(G(), s.view, x, y);
  if (!seg) return;
  s.HotSeg = seg;
  // Another segment of the same line updates HotSeg but does not reopen the panel.
  if (seg->line == s.StreetHotLine) return;
  s.InfoText = StreetInfoText(G(), *seg);
  SetGridInfoCaption(host_);
  host_.ShowInfoPanel({x, y}, s.InfoText);
  s.StreetHotLine = seg->line;
}

void StreetTool::MouseUp(MouseButton button, int, int) {
  GridEditorState& s = S();
  if (button == MouseButton::Left) {
    if (s.HotSeg && MergeSplitStreet(G(), s.Chain, s.HotSeg->line)) host_.RepaintGrid();
    return;
  }
  bool marked = false;
  for (int l = 0; l < G().GridLineCount && !marked; ++l) {
    for (int j = 0; j < G().GridSegCounts[l]; ++j) {
      if (G().Segment(l, j).State() == kSegMarked) marked = true;
    }
  }
  // The test for an empty chain also protects the read of StreetLines[0] below.
  if (!marked || s.Chain.StreetCount == 0) {
    Dialogs().Message(kNoStreetMessage);
    return;
  }
  for (int l = 0; l < G().GridLineCount; ++l) {
    for (int j = 0; j < G().GridSegCounts[l]; ++j) {
      TGridSegmentRec& seg = G().Segment(l, j);
      if (seg.State() == kSegMarked) seg.SetState(kSegStreetShown);
    }
  }
  host_.RepaintGrid();
  const std::string name = G().GridLineNames[s.Chain.StreetLines[0]].Text();
  // The mode changes first, because the panel opens with the current tool's edits.
  host_.ChangeMode(kModeStreetName);
  s.InfoText = "Base St. = [ " + name + " ]";
  host_.SetFieldText(GridField::StreetName, name);
  host_.ShowInfoPanel({s.MouseX, s.MouseY}, s.InfoText);
  host_.FocusField(GridField::StreetName);
  s.InfoShown = true;
}

}  // namespace mirn::grid
