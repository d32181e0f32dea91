/*
 * Highlights the segment under the cursor, marks it for deletion on a left release, and deletes
 * the marked segments on a right one. HotSeg carries the segment from MouseMove to MouseUp.
 */
#include "grid/ui/grid_tools.h"

namespace mirn::grid {

void DeleteLineTool::MouseMove(int x, int y) {
  GridEditorState& s = S();
  if (s.InfoShown) return;
  auto seg = SegmentUnderCursor(G(), s.view, x, y);
  if (!seg || seg == s.HotSeg) return;
  if (s.HotSeg && s.HotSeg->line < G().GridLineCount) {
    TGridSegmentRec& old = G().Segment(s.HotSeg->line, s.HotSeg->seg);
    // Only the hover state is undone; a segment marked for deletion keeps its mark when the cursor
    // leaves it.
    if (old.State() == kSegStreetShown) old.SetState(0);
    RedrawSegment(*s.HotSeg);
  }
  TGridSegmentRec& now = G().Segment(seg->line, seg->seg);
  if (now.State() != kSegMarked) now.SetState(kSegStreetShown);
  RedrawSegment(*seg);
  s.HotSeg = seg;
  s.InfoText = SegmentInfoText(G(), *seg);
  SetGridInfoCaption(host_);
  host_.ShowInfoPanel({x, y}, s.InfoText);
}

void DeleteLineTool::MouseUp(MouseButton button, int, int) {
  GridEditorState& s = S();
  if (button == MouseButton::Right) {
    DeleteMarkedSegments(G());
    host_.ResetTool();
    return;
  }
  if (!s.HotSeg) return;
  ToggleSegmentMark(G(), s.HotSeg->line, s.HotSeg->seg);
  RedrawSegment(*s.HotSeg);
}

}  // namespace mirn::grid
