#pragma once
// The small pictures of the sixteen opening shapes the openings table shows
// for guidance (light blue figure on grey, dark label "(n)").
#include "platform/canvas.h"

namespace mirn {

constexpr int kOpeningShapePicture = 60;  // pixels square
void DrawOpeningShape(Canvas& canvas, int shape);

}  // namespace mirn
