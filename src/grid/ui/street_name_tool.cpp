/*
 * Ends the name step: a right click merges the chained lines under the typed name, while Enter
 * names only the line last hovered.
 */
#include "grid/ui/grid_tools.h"

namespace mirn::grid {

void StreetNameTool::MouseUp(MouseButton button, int, int) {
  if (button != MouseButton::Right) return;
  MergeStreet(G(), S().Chain, host_.FieldText(GridField::StreetName));
  // The chain is used before this point because the reset empties it.
  host_.ChangeMode(kModeStreet);
  host_.ResetTool();
}

void StreetNameTool::Key(GridKey key, GridField field) {
  if (key == GridKey::Enter && field == GridField::StreetName) {
    SetLineName(G(), S().StreetHotLine, host_.FieldText(GridField::StreetName));
    host_.ChangeMode(kModeStreet);
    host_.ResetTool();
  } else if (key == GridKey::Escape) {
    host_.ChangeMode(kModeStreet);
    host_.ResetTool();
  }
}

}  // namespace mirn::grid
