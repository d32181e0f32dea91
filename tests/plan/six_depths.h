#pragma once
// Frames picked on the six-depths project (footings A (0, 0), B (9, 0), C
// (18, 0), D (0, 9), E (9, 9) and F (18, 9)), each side clicked on a frame
// edge off the grid lines.
#include <vector>

#include "mass_picks.h"

namespace mirn {

// R over B and E: 6.3 x 13.95 = 87.885.
inline const Box kR{5.85f, -1.8f, 12.15f, 12.15f};
// E's frame.
inline const Box kE{5.85f, 5.85f, 12.15f, 12.15f};

inline const std::vector<Side> kRSides = Round(kR.x0, kR.y0, kR.x1, kR.y1, 8, 10, 8, 10);
inline const std::vector<Side> kESides = Round(kE.x0, kE.y0, kE.x1, kE.y1, 8, 10, 8, 10);

}  // namespace mirn
