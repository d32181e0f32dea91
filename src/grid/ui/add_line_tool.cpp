/*
 * Joins the grid point under the press to the one under the release with a straight line.
 * MouseDown sets LineStart, Anchor and LineDrawing, and MouseUp does nothing without them. The
 * grid points are rebuilt only when CheckLineFree and then AddGridLine succeed, with the gap that
 * was handed to AddGridLine.
 */
#include "grid/ui/grid_tools.h"

namespace mirn::grid {

void AddLineTool::MouseDown(MouseButton, int, int) {
  GridEditorState& s = S();
  if (s.HotPoint >= G().GridPointCount) return;
  s.LineStart = s.HotPoint;
  s.Anchor = PointPixel(G(), s.HotPoint);
  G().GridPoints[s.HotPoint].SetState(kPointHot);
  s.LineDrawing = true;
}

void AddLineTool::MouseUp(MouseButton, int, int) {
  GridEditorState& s = S();
  if (!s.LineDrawing || s.HotPoint >= G().GridPointCount) return;
  s.LineEnd = s.HotPoint;
  EraseRubberLine();
  Canvas& c = host_.GridCanvas();
  c.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
  const Point end = PointPixel(G(), s.LineEnd);
  c.MoveTo(s.Anchor.x, s.Anchor.y);
  c.LineTo(end.x, end.y);
  s.LineDrawing = false;
  s.RubberShown = false;
  G().GridPoints[s.LineStart].SetState(0);
  GapRef gap;
  if (CheckLineFree(G(), s.LineStart, s.LineEnd) && AddGridLine(G(), s.LineStart, s.LineEnd, gap)) {
    RebuildGridPoints(G(), s.LineStart, s.LineEnd, nullptr, gap);
  }
  host_.RepaintGrid();
}

}  // namespace mirn::grid
