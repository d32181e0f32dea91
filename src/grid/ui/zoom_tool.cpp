/*
 * Leaves the zoom to the host, whichever button was released.
 */
#include "grid/ui/grid_tools.h"

namespace mirn::grid {

void ZoomTool::MouseUp(MouseButton, int, int) { host_.ZoomGridToRect(); }

}  // namespace mirn::grid
