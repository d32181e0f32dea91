/*
 * Paints one opening shape on a grey 60-pixel square and writes its number in the corner. Shapes
 * with straight edges come from a table of corner points, while 14 and 15 are drawn with ellipses.
 */
#include "specs/opening_shapes.h"

#include <string>
#include <vector>

namespace mirn {

namespace {
constexpr Colour kGrey = Rgb(0xC0, 0xC0, 0xC0);
constexpr Colour kFigure = Rgb(0x80, 0xC0, 0xFF);
constexpr Colour kDark = Rgb(0x20, 0x20, 0x40);

// Corners are listed in order around the figure, in picture pixels, without repeating the first.
// They stay within 8..52 across and 12..56 down, so a new shape should keep to the 60-pixel
// square. Numbers 14, 15 and those outside 1..16 give an empty list.
std::vector<Point> Outline(int shape) {
  switch (shape) {
    case 1: return {{10, 14}, {50, 14}, {50, 54}, {10, 54}};
    case 2: return {{10, 14}, {50, 14}, {50, 54}, {25, 54}, {25, 40}, {10, 40}};
    case 3: return {{10, 14}, {50, 14}, {50, 40}, {35, 40}, {35, 54}, {10, 54}};
    case 4: return {{10, 14}, {35, 14}, {35, 28}, {50, 28}, {50, 54}, {10, 54}};
    case 5: return {{25, 14}, {50, 14}, {50, 54}, {10, 54}, {10, 28}, {25, 28}};
    case 6: return {{10, 14}, {22, 14}, {22, 26}, {38, 26}, {38, 14}, {50, 14}, {50, 54}, {10, 54}};
    case 7: return {{10, 14}, {50, 14}, {50, 24}, {40, 24}, {40, 40}, {50, 40}, {50, 54}, {10, 54}};
    case 8: return {{10, 14}, {50, 14}, {50, 54}, {38, 54}, {38, 42}, {22, 42}, {22, 54}, {10, 54}};
    case 9: return {{10, 14}, {50, 14}, {50, 54}, {10, 54}, {10, 40}, {20, 40}, {20, 24}, {10, 24}};
    case 10: return {{24, 12}, {44, 12}, {44, 56}, {24, 56}, {24, 38}, {12, 38}, {12, 24}, {24, 24}};
    case 11: return {{8, 28}, {22, 28}, {22, 16}, {36, 16}, {36, 28}, {52, 28}, {52, 48}, {8, 48}};
    case 12: return {{16, 12}, {36, 12}, {36, 24}, {48, 24}, {48, 38}, {36, 38}, {36, 56}, {16, 56}};
    case 13: return {{8, 20}, {52, 20}, {52, 40}, {36, 40}, {36, 52}, {22, 52}, {22, 40}, {8, 40}};
    case 16: return {{10, 54}, {50, 54}, {30, 14}};
    default: return {};
  }
}
}  // namespace

void DrawOpeningShape(Canvas& canvas, int shape) {
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColour(kGrey);
  canvas.FillRect(Rect{0, 0, kOpeningShapePicture, kOpeningShapePicture});
  canvas.SetBrushColour(kFigure);
  canvas.SetPenColour(kDark);
  canvas.SetPenWidth(1);
  if (shape == 14) {
    canvas.Ellipse(12, 14, 48, 46);
    // Drawn after the ellipse to cover its lower half: the ellipse spans 14 to 46, so its middle
    // is at 30, where the rectangle starts, and an arch remains on top.
    canvas.Rectangle(12, 30, 48, 56);
  } else if (shape == 15) {
    canvas.Ellipse(12, 14, 48, 50);
  } else {
    canvas.Polygon(Outline(shape));
  }
  // The canvas is not restored: brush, pen and font settings made here remain for the caller's
  // next drawing.
  canvas.SetBrushStyle(BrushStyle::Clear);
  canvas.SetFontSize(7);
  canvas.SetFontColour(kDark);
  canvas.TextOut(1, 0, "(" + std::to_string(shape) + ")");
}

}  // namespace mirn
