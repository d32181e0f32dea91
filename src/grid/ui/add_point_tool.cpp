/*
 * Adds a point at a typed offset from a chosen grid point. A left release marks the point and
 * opens the LocalX and LocalY fields; Enter in LocalY, or a right release, applies the offsets and
 * ends the step.
 */
#include "grid/ui/grid_tools.h"

namespace mirn::grid {

void AddPointTool::MouseUp(MouseButton button, int, int) {
  GridEditorState& s = S();
  if (button == MouseButton::Right) {
    Apply();
    host_.ResetTool();
    return;
  }
  if (s.HotPoint >= G().GridPointCount) return;
  host_.RepaintGrid();
  G().GridPoints[s.HotPoint].SetState(kPointChosen);
  RedrawPoint(s.HotPoint);
  host_.ShowInfoPanel(PointPixel(G(), s.HotPoint), s.InfoText);
  host_.FocusField(GridField::LocalX);
  s.InfoShown = true;
}

void AddPointTool::Apply() {
  float dx = 0, dy = 0;
  // A field that cannot be read adds nothing, yet both callers still reset the tool afterwards.
  if (!ReadField(GridField::LocalX, dx) || !ReadField(GridField::LocalY, dy)) return;
  AddIntersection(G(), dx, dy);
}

void AddPointTool::Key(GridKey key, GridField field) {
  if (key == GridKey::Escape) {
    host_.ResetTool();
  } else if (field == GridField::LocalX && (key == GridKey::Enter || key == GridKey::Down)) {
    host_.FocusField(GridField::LocalY);
  } else if (field == GridField::LocalY && key == GridKey::Up) {
    host_.FocusField(GridField::LocalX);
  } else if (field == GridField::LocalY && key == GridKey::Enter) {
    Apply();
    host_.ResetTool();
  }
}

}  // namespace mirn::grid
