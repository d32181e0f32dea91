/*
 * Toggles grid points for deletion on a left release; a right release deletes the marked segments
 * first, then the chosen points, and resets the tool.
 */
#include "grid/ui/grid_tools.h"

namespace mirn::grid {

void DeletePointLinesTool::MouseUp(MouseButton button, int, int) {
  GridEditorState& s = S();
  if (button == MouseButton::Right) {
    DeleteMarkedSegments(G());
    DeleteChosenPoints(G());
    host_.ResetTool();
    return;
  }
  if (!s.PointHot || s.HotPoint >= G().GridPointCount) return;
  if (ToggleDeletePoint(G(), s.HotPoint)) host_.RepaintGrid();
  if (G().GridPoints[s.HotPoint].State() != kPointChosen) s.PrevHotShown = false;
}

}  // namespace mirn::grid
