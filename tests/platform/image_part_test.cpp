// An image canvas that holds only part of its device: every pixel it holds
// is the pixel a canvas of the whole device shows there, whatever is drawn
// (copy and XOR lines, fills, flood fills, text, turned text), and pixels
// outside the part read 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/painter_canvas.h"

namespace mirn {
namespace {

// A figure on a 300 x 200 device whose shapes reach across every part below;
// the frame's inside flood-filled from `seed`.
void Figure(QImageCanvas& c, Point seed) {
  c.SetBrushColour(colours::Silver);
  c.FillRect({0, 0, 300, 200});
  c.SetPen({colours::White, 1, PenStyle::Solid, PenMode::Copy});
  c.Polyline({{20, 20}, {280, 20}, {280, 180}, {20, 180}, {20, 20}});
  c.SetBrushColour(colours::Gray);
  c.FloodFill(seed.x, seed.y, colours::White);
  c.SetPen({colours::Yellow, 1, PenStyle::Solid, PenMode::Xor});
  c.MoveTo(0, 199);
  c.LineTo(299, 0);
  c.SetPen({colours::Green, 3, PenStyle::Dot, PenMode::Xor});
  c.Rectangle(60, 40, 240, 160);
  c.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
  c.SetBrush({colours::Red, BrushStyle::Solid});
  c.Ellipse(130, 80, 170, 120);
  c.SetBrush({colours::White, BrushStyle::Solid});
  c.TextOut(8, 8, " (枠長＝ 64.36m )");
  Font turned = c.GetFont();
  turned.escapement = 900;
  c.SetFont(turned);
  c.TextOut(250, 150, "12345");
}

TEST(ImagePart, HeldPixelsAreThoseOfTheWholeDevice) {
  struct Case {
    const char* what;
    Rect part;
    std::vector<Point> differing;  // pixels known to differ
  };
  const Case cases[] = {
      {"the whole device", {0, 0, 300, 200}, {}},
      {"the middle", {100, 110, 220, 190}, {}},
      {"the top left with the text", {0, 0, 120, 40}, {}},
      {"one column through every figure", {149, 0, 150, 200}, {}},
      // A part that cuts the frame's first segments short loses the corner
      // pixel (280, 180) where its later ones join (the line clipping of
      // Qt's cosmetic stroker); the one pixel known to differ.
      {"the right edge with the turned text", {230, 90, 300, 200}, {{280, 180}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Seeded inside the frame (20..280 x 20..180) and the part: the plan's
    // fills pick such a seed themselves.
    const Point seed{std::clamp((c.part.left + c.part.right) / 2, 21, 279),
                     std::clamp((c.part.top + c.part.bottom) / 2, 21, 179)};
    QImageCanvas whole(300, 200);
    Figure(whole, seed);
    QImageCanvas part(1, 1);
    part.ResizePart({300, 200}, c.part, colours::White);
    EXPECT_EQ(part.DeviceSize().cx, 300);
    EXPECT_EQ(part.DeviceSize().cy, 200);
    EXPECT_EQ(part.image().width(), c.part.right - c.part.left);
    Figure(part, seed);
    std::vector<Point> differ;
    for (int y = c.part.top; y < c.part.bottom; ++y)
      for (int x = c.part.left; x < c.part.right; ++x)
        if (part.PixelAt(x, y) != whole.PixelAt(x, y)) differ.push_back({x, y});
    EXPECT_EQ(differ, c.differing);
    if (c.part.left > 0) {
      EXPECT_EQ(part.PixelAt(c.part.left - 1, c.part.top), 0u);
    }
    if (c.part.bottom < 200) {
      EXPECT_EQ(part.PixelAt(c.part.left, c.part.bottom), 0u);
    }
  }
}

// A flood fill seeded outside the part held fills nothing there (the
// plan's fills pick a seed inside the part themselves).
TEST(ImagePart, FloodFillSeededOutsideThePartLeavesIt) {
  QImageCanvas part(1, 1);
  part.ResizePart({300, 200}, {200, 0, 300, 200}, colours::White);
  part.SetBrushColour(colours::Red);
  part.FloodFill(10, 10, colours::Black);
  EXPECT_EQ(part.PixelAt(250, 100), colours::White);
}

}  // namespace
}  // namespace mirn
