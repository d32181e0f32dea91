/*
 * Moves a point in two steps: a click chooses the hovered point and opens its shift edits, then a
 * right click or Enter in the second edit applies them. Apply runs before ResetTool, since it
 * looks for the chosen state that a reset clears.
 */
#include "grid/ui/grid_tools.h"

namespace mirn::grid {

void MovePointTool::MouseUp(MouseButton button, int, int) {
  GridEditorState& s = S();
  if (button == MouseButton::Right) {
    Apply();
    host_.ResetTool();
    return;
  }
  if (s.HotPoint >= G().GridPointCount || !CheckMovePoint(G(), s.HotPoint)) return;
  host_.RepaintGrid();
  G().GridPoints[s.HotPoint].SetState(kPointChosen);
  RedrawPoint(s.HotPoint);
  host_.ShowInfoPanel(PointPixel(G(), s.HotPoint), s.InfoText);
  host_.FocusField(GridField::XingMoveX);
  // Stops the hover, so HotPoint and the panel stay put during typing.
  s.InfoShown = true;
}

void MovePointTool::Apply() {
  const int p = ChosenPoint();
  if (p < 0) return;
  float dx = 0, dy = 0;
  // Both numbers are read before the move, so a bad one changes nothing.
  if (!ReadField(GridField::XingMoveX, dx) || !ReadField(GridField::XingMoveY, dy)) return;
  MovePoint(G(), p, dx, dy);
}

void MovePointTool::Key(GridKey key, GridField field) {
  if (key == GridKey::Escape) {
    host_.ResetTool();
  } else if (field == GridField::XingMoveX && (key == GridKey::Enter || key == GridKey::Down)) {
    host_.FocusField(GridField::XingMoveY);
  } else if (field == GridField::XingMoveY && key == GridKey::Up) {
    host_.FocusField(GridField::XingMoveX);
  } else if (field == GridField::XingMoveY && key == GridKey::Enter) {
    Apply();
    host_.ResetTool();
  }
}

}  // namespace mirn::grid
