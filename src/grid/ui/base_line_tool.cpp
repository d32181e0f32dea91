/*
 * Passes Enter in the span table to the host's SpanEnterKey.
 */
#include "grid/ui/grid_tools.h"

namespace mirn::grid {

void BaseLineTool::Key(GridKey key, GridField field) {
  if (key == GridKey::Enter && field == GridField::SpanGrid) host_.SpanEnterKey();
}

}  // namespace mirn::grid
