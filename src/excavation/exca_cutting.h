#pragma once
// Cutting every counted element of the floor by one frame: the current
// boundary (mode 44), the picked mass-excavation frame (modes 70, 71) or the
// frame the caller left in ClipWorkA.
#include "excavation/excavation_store.h"

namespace mirn::excavation {

// False when an element could not be cut: that element keeps its outline.
bool SplitExcaByFrame(ExcavationGroup& g);

}  // namespace mirn::excavation
