/*
 * Marks or unmarks the hot grid point on a left release, marking it only if CheckPointDelete
 * agrees. A right release deletes the chosen points and resets the tool.
 */
#include "grid/ui/grid_tools.h"

namespace mirn::grid {

void DeletePointTool::MouseUp(MouseButton button, int, int) {
  GridEditorState& s = S();
  if (button == MouseButton::Right) {
    DeleteChosenPoints(G());
    host_.ResetTool();
    return;
  }
  if (!s.PointHot || s.HotPoint >= G().GridPointCount) return;
  TGridPointRec& p = G().GridPoints[s.HotPoint];
  if (p.State() == kPointChosen) {
    p.SetState(0);
  } else if (CheckPointDelete(G(), s.HotPoint)) {
    p.SetState(kPointChosen);
  } else {
    p.SetState(0);
  }
  s.PrevHotShown = false;
  RedrawPoint(s.HotPoint);
}

}  // namespace mirn::grid
