/*
 * Draws lines, shapes, fills and text on small image canvases and checks single pixels or pixel
 * counts against values worked out by hand. The recording canvas is checked through the text lines
 * it keeps for each call, and its fixed text metrics make the placing of DrawText predictable to
 * the pixel. Pen, brush, font and mapping are state of the canvas, so each test sets them before
 * the drawing calls that depend on them. Boxes leave out their right and bottom edges, and most of
 * the expected counts rest on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/painter_canvas.h"
#include "platform/recording_canvas.h"

namespace mirn {
namespace {

// A null area, the default, stands for the whole image. The right and bottom of a QRect are the
// last pixels inside it, hence the <= in both loops.
int CountPixels(const QImageCanvas& c, Colour colour, QRect area = {}) {
  if (area.isNull()) area = c.image().rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (c.PixelAt(x, y) == colour) ++n;
  return n;
}

TEST(QImageCanvas, XorDrawnTwiceRestoresThePixels) {
  QImageCanvas c(120, 90);
  // A background with several colours and text.
  c.SetBrushColour(Rgb(200, 220, 240));
  c.FillRect({0, 0, 60, 90});
  c.SetBrushColour(colours::Navy);
  c.FillRect({60, 30, 120, 90});
  c.SetBrushStyle(BrushStyle::Clear);
  c.TextOut(5, 5, "根切 123");
  // A deep copy, so that the drawing below cannot change the picture it is compared with.
  const QImage before = c.image().copy();

  // XOR undoes itself, (p ^ c) ^ c = p, as long as both runs touch the same pixels equally often.
  // Each run therefore sets its own pens and starts its lines with MoveTo, and takes nothing over
  // from the run before.
  auto figure = [&] {
    c.SetPen({colours::White, 1, PenStyle::Dot, PenMode::Xor});
    c.MoveTo(3, 80);
    c.LineTo(110, 7);
    c.Rectangle(10, 10, 100, 70);
    c.SetPen({colours::Yellow, 1, PenStyle::Solid, PenMode::Xor});
    c.Polyline({{5, 5}, {50, 60}, {90, 20}, {115, 85}});
    c.Arc(20, 20, 80, 80, 80, 50, 50, 20);
    c.SetPen({colours::Green, 3, PenStyle::Solid, PenMode::Xor});
    c.MoveTo(0, 45);
    c.LineTo(119, 45);
  };
  figure();
  // Without this check a figure that draws nothing would pass the comparison at the end.
  EXPECT_NE(c.image(), before);
  figure();
  EXPECT_EQ(c.image(), before);
}

TEST(QImageCanvas, XorLinesChangeEachPixelOnce) {
  // Drawn in XOR with white on white, a figure must cover the same pixels as
  // in copy mode with black: a pixel touched twice would flip back.
  const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> figures = {
      {"circle", [](Canvas& c) { c.Arc(20, 20, 76, 76, 76, 48, 76, 48); }},
      {"small ring", [](Canvas& c) { c.Arc(7, 7, 13, 13, 7, 7, 7, 7); }},
      {"arc", [](Canvas& c) { c.Arc(10, 10, 90, 70, 90, 40, 10, 60); }},
      {"polyline", [](Canvas& c) { c.Polyline({{5, 5}, {40, 5}, {40, 30}, {10, 38}, {60, 80}}); }},
      {"triangle", [](Canvas& c) { c.Polygon({{2, 15}, {52, 15}, {52, 65}}); }},
      {"rectangle", [](Canvas& c) { c.Rectangle(3, 3, 50, 40); }},
      {"lines", [](Canvas& c) {
         c.MoveTo(2, 30);
         c.LineTo(60, 30);
         c.LineTo(60, 90);
         c.LineTo(5, 50);
       }},
  };
  for (const auto& [name, draw] : figures) {
    SCOPED_TRACE(name);
    QImageCanvas copy(100, 100), xored(100, 100);
    // With a clear brush the closed shapes leave their inside alone, so the counts below are of
    // outline pixels.
    for (QImageCanvas* c : {&copy, &xored}) c->SetBrushStyle(BrushStyle::Clear);
    copy.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
    xored.SetPen({colours::White, 1, PenStyle::Solid, PenMode::Xor});
    draw(copy);
    draw(xored);
    // Rules out an empty figure, for which the two equal counts below would both be 0.
    EXPECT_GT(CountPixels(copy, colours::Black), 10);
    EXPECT_EQ(CountPixels(xored, colours::Black), CountPixels(copy, colours::Black));
    // The second run must flip every black pixel back to white, which leaves all 10000 pixels
    // white.
    draw(xored);
    EXPECT_EQ(CountPixels(xored, colours::White), 100 * 100);
  }
}

TEST(QImageCanvas, NotModeInvertsAndRestores) {
  QImageCanvas c(20, 20, Rgb(10, 20, 30));
  c.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Not});
  c.MoveTo(0, 10);
  c.LineTo(20, 10);
  // Each channel is inverted, 255 - 10 = 245, 255 - 20 = 235, 255 - 30 = 225; the black of the pen
  // plays no part.
  EXPECT_EQ(c.PixelAt(5, 10), Rgb(245, 235, 225));
  c.MoveTo(0, 10);
  c.LineTo(20, 10);
  EXPECT_EQ(c.PixelAt(5, 10), Rgb(10, 20, 30));
}

TEST(QImageCanvas, FillRectIgnoresThePenMode) {
  QImageCanvas c(20, 20, colours::Gray);
  c.SetPenMode(PenMode::Xor);
  c.SetBrushColour(colours::Lime);
  c.FillRect({0, 0, 10, 10});
  // Filled twice on purpose: a fill that followed the XOR mode would cancel itself here and bring
  // the gray back.
  c.FillRect({0, 0, 10, 10});
  EXPECT_EQ(c.PixelAt(5, 5), colours::Lime);
}

TEST(QImageCanvas, LineLeavesItsEndPixelOut) {
  QImageCanvas c(40, 20);
  c.MoveTo(10, 5);
  c.LineTo(20, 5);
  EXPECT_EQ(c.PixelAt(10, 5), colours::Black);
  EXPECT_EQ(c.PixelAt(19, 5), colours::Black);
  // The line covers x 10 to 19, while the pen still moves on to 20. A following LineTo then starts
  // on the pixel left out here, so joined lines touch their common pixel once, which XOR drawing
  // depends on.
  EXPECT_EQ(c.PixelAt(20, 5), colours::White);
  EXPECT_EQ(c.PenPos(), (Point{20, 5}));
}

TEST(QImageCanvas, RectangleCoversLeftTopToRightBottomExclusive) {
  QImageCanvas c(40, 40);
  c.SetBrushColour(colours::Red);
  c.Rectangle(10, 10, 20, 15);
  EXPECT_EQ(c.PixelAt(10, 10), colours::Black);  // outline
  EXPECT_EQ(c.PixelAt(19, 14), colours::Black);
  EXPECT_EQ(c.PixelAt(20, 14), colours::White);
  EXPECT_EQ(c.PixelAt(19, 15), colours::White);
  EXPECT_EQ(c.PixelAt(12, 12), colours::Red);  // inside
  // The outline takes columns 10 and 19 and rows 10 and 14. The inside is columns 11 to 18 by rows
  // 11 to 13, 8 x 3 = 24 pixels.
  EXPECT_EQ(CountPixels(c, colours::Red), 8 * 3);
}

struct FloodCase {
  const char* name;
  bool gap;        // a hole in the border
  bool dotInside;  // a pixel of another colour inside
  Point start;
  int filled;      // pixels of the fill colour afterwards
};

TEST(QImageCanvas, FloodFillStopsAtTheBorderColour) {
  const Colour border = colours::Green, fill = colours::InfoBk;
  // The counts come from a canvas of 60 x 50 = 3000 pixels and a square of 20 x 20 with its
  // outline. The outline has 20 * 4 - 4 = 76 pixels, the corners being shared, and the inside 18 x
  // 18 = 324. Through the gap the fill reaches everything but the outline and also covers the gap
  // pixel itself, 3000 - 76 + 1 = 2925.
  const std::vector<FloodCase> cases = {
      {"closed square", false, false, {20, 20}, 18 * 18},
      {"other colours inside are filled too", false, true, {20, 20}, 18 * 18},
      {"start on the border fills nothing", false, false, {10, 20}, 0},
      {"start outside fills the rest", false, false, {2, 2}, 60 * 50 - 20 * 20},
      {"a gap lets the fill out", true, false, {20, 20}, 60 * 50 - (20 * 4 - 4) + 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    QImageCanvas c(60, 50);
    c.SetPen({border, 1, PenStyle::Solid, PenMode::Copy});
    // The square must stay hollow, or its inside would already have a colour before the flood fill
    // starts.
    c.SetBrushStyle(BrushStyle::Clear);
    c.Rectangle(10, 10, 30, 30);  // outline 10..29
    if (k.gap) {
      c.SetPenColour(colours::White);
      // A line leaves out its end pixel, so going from (29, 20) to (29, 21) changes exactly one
      // pixel, in the right side of the square.
      c.MoveTo(29, 20);
      c.LineTo(29, 21);
    }
    if (k.dotInside) {
      c.SetPenColour(colours::Red);
      // One red pixel by the same means. It is not of the border colour, so the fill covers it and
      // the count stays 324.
      c.MoveTo(15, 15);
      c.LineTo(16, 15);
    }
    c.SetBrush({fill, BrushStyle::Solid});
    c.FloodFill(k.start.x, k.start.y, border);
    EXPECT_EQ(CountPixels(c, fill), k.filled);
    // The fill must not eat into the border: 76 pixels remain, or 75 where the gap took one away.
    EXPECT_EQ(CountPixels(c, border), k.gap ? 20 * 4 - 4 - 1 : 20 * 4 - 4);
  }
}

TEST(QImageCanvas, FloodFillWithClearBrushDoesNothing) {
  QImageCanvas c(20, 20);
  c.SetBrushStyle(BrushStyle::Clear);
  c.FloodFill(5, 5, colours::Black);
  EXPECT_EQ(CountPixels(c, colours::White), 400);
}

// A pie on the circle of radius 40 about (50, 50); the quadrants it covers.
struct PieCase {
  const char* name;
  Point start, end;
  bool upperRight, upperLeft, lowerLeft, lowerRight;
};

TEST(QImageCanvas, PieRunsCounterclockwiseFromStartToEnd) {
  // The points lie 45 from the centre, outside the circle of radius 40. They give directions and
  // need not be on the curve.
  const Point east{95, 50}, north{50, 5}, west{5, 50}, south{50, 95};
  // Counterclockwise is meant as seen on the screen, with y growing downward: east to north is the
  // upper right quarter, and north to east the other three. In the last case (60, 50) and (99, 50)
  // both lie due east of the centre; equal directions count as equal points and give the whole
  // disc.
  const std::vector<PieCase> cases = {
      {"east to north", east, north, true, false, false, false},
      {"north to east", north, east, false, true, true, true},
      {"east to west", east, west, true, true, false, false},
      {"west to east", west, east, false, false, true, true},
      {"north to south", north, south, false, true, true, false},
      {"equal points: whole disc", east, east, true, true, true, true},
      {"equal rays at other distances", {60, 50}, {99, 50}, true, true, true, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    QImageCanvas c(101, 101);
    c.SetPen({colours::Red, 1, PenStyle::Solid, PenMode::Copy});
    c.SetBrushColour(colours::Blue);
    // The box 10 to 91 leaves out its right and bottom edge, so it covers pixels 10 to 90 and its
    // centre is pixel 50.
    c.Pie(10, 10, 91, 91, k.start.x, k.start.y, k.end.x, k.end.y);
    // The four probes lie 20 pixels off the centre both ways, about 28 from it. That is well
    // inside the radius of 40 and clear of the red outline and of the straight edges.
    EXPECT_EQ(c.PixelAt(70, 30) == colours::Blue, k.upperRight);
    EXPECT_EQ(c.PixelAt(30, 30) == colours::Blue, k.upperLeft);
    EXPECT_EQ(c.PixelAt(30, 70) == colours::Blue, k.lowerLeft);
    EXPECT_EQ(c.PixelAt(70, 70) == colours::Blue, k.lowerRight);
    EXPECT_EQ(c.PixelAt(5, 5), colours::White);  // outside the circle
  }
}

TEST(QImageCanvas, ArcDrawsOnlyTheCounterclockwiseRun) {
  QImageCanvas c(101, 101);
  c.Arc(10, 10, 91, 91, 95, 50, 50, 5);  // east to north
  // Looks for a black pixel at the given angle on the circle, counted counterclockwise from east.
  // The sine is subtracted because y grows downward: 45 degrees gives x = 50 + 28 = 78 and y = 50
  // - 28 = 22. The 3 x 3 neighbourhood allows for an arc that rounds to the next pixel.
  auto darkNear = [&](double deg) {
    double a = deg * M_PI / 180;
    int x = static_cast<int>(std::lround(50 + 40 * std::cos(a))), y = static_cast<int>(std::lround(50 - 40 * std::sin(a)));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (c.PixelAt(x + dx, y + dy) == colours::Black) return true;
    return false;
  };
  EXPECT_TRUE(darkNear(10));
  EXPECT_TRUE(darkNear(45));
  EXPECT_TRUE(darkNear(80));
  EXPECT_FALSE(darkNear(135));
  EXPECT_FALSE(darkNear(225));
  EXPECT_FALSE(darkNear(315));
  EXPECT_EQ(CountPixels(c, colours::Black, QRect(0, 51, 101, 50)), 0);  // nothing below the centre
}

TEST(QImageCanvas, SmallPieWithEqualPointsIsADisc) {
  // The plan's point marker: box (x-2, y-2)..(x+3, y+3), start = end = (x+3, y).
  QImageCanvas c(20, 20);
  c.SetPen({colours::Red, 1, PenStyle::Solid, PenMode::Copy});
  c.SetBrushColour(colours::Red);
  // The box 8 to 13 holds pixels 8 to 12, a disc five pixels wide about (10, 10). Pen and brush
  // have the same colour, so outline and inside read alike.
  c.Pie(8, 8, 13, 13, 13, 10, 13, 10);
  EXPECT_EQ(c.PixelAt(10, 10), colours::Red);
  EXPECT_EQ(c.PixelAt(8, 10), colours::Red);
  EXPECT_EQ(c.PixelAt(12, 10), colours::Red);
  EXPECT_EQ(c.PixelAt(10, 8), colours::Red);
  EXPECT_EQ(c.PixelAt(14, 10), colours::White);
  EXPECT_EQ(c.PixelAt(7, 7), colours::White);
}

TEST(QImageCanvas, AnisotropicMappingStretchesLogicalUnits) {
  QImageCanvas c(200, 100);
  c.SetMapMode(MapMode::Anisotropic);
  c.SetViewportOrg({10, 20});
  c.SetWindowExt({1000, 1000});
  c.SetViewportExt({100, 50});
  c.SetBrushColour(colours::Teal);
  c.FillRect({0, 0, 1000, 1000});
  // Device x is 10 + x * 100 / 1000 and y is 20 + y * 50 / 1000. The logical square becomes
  // columns 10 to 109 and rows 20 to 69, 5000 pixels.
  EXPECT_EQ(CountPixels(c, colours::Teal), 100 * 50);
  EXPECT_EQ(c.PixelAt(10, 20), colours::Teal);
  EXPECT_EQ(c.PixelAt(109, 69), colours::Teal);
  EXPECT_EQ(c.PixelAt(110, 69), colours::White);
  EXPECT_EQ(c.PixelAt(9, 20), colours::White);

  struct Row {
    Point logical, device;
  };
  // Points outside the window extent are mapped as well: (-100, 200) gives x = 10 - 10 = 0 and y =
  // 20 + 10 = 30. In the last row both halves go to the even neighbour.
  for (const Row& r : std::vector<Row>{{{0, 0}, {10, 20}}, {{500, 500}, {60, 45}}, {{1000, 1000}, {110, 70}},
                                        {{-100, 200}, {0, 30}}, {{15, 10}, {12, 20}} /* 11.5 -> 12, 20.5 -> 20 */}) {
    EXPECT_EQ(c.LogicalToDevice(r.logical), r.device) << r.logical.x << "," << r.logical.y;
  }
  EXPECT_EQ(c.DeviceToLogical({60, 45}), (Point{500, 500}));

  // Back to plain pixels: extents no longer count, origins still do.
  c.SetMapMode(MapMode::Text);
  // The origin has to be taken back by hand, since the change of mode leaves it at (10, 20).
  c.SetViewportOrg({0, 0});
  EXPECT_EQ(c.LogicalToDevice({30, 40}), (Point{30, 40}));
}

TEST(QImageCanvas, PenWidthScalesWithTheMapping) {
  QImageCanvas c(100, 100);
  c.SetMapMode(MapMode::Anisotropic);
  c.SetWindowExt({100, 100});
  c.SetViewportExt({50, 50});
  // The extents halve every length, so a width of 10 becomes 10 * 50 / 100 = 5 device pixels.
  c.SetPen({colours::Black, 10, PenStyle::Solid, PenMode::Copy});
  c.MoveTo(20, 100);
  c.LineTo(180, 100);  // device y 50, width 5
  int dark = 0;
  // Column 50 is the middle of the line, which runs from device x 10 to 90. The rows leave room on
  // both sides, so a line that is too thick is noticed too.
  for (int y = 40; y < 60; ++y)
    if (c.PixelAt(50, y) == colours::Black) ++dark;
  EXPECT_EQ(dark, 5);
}

// Paper pens: widths in pixels of a 600 dpi page (or of a coarser device),
// dash patterns as long as on a 96 dpi screen. Qt's patterns in pen widths:
// dash 4, gap 2, dot 1.
TEST(QImageCanvas, PaperPensScaleWidthsAndDashesToTheDevice) {
  struct Row {
    int ppi;
    bool paper;
    PenStyle style;
    int width;
    double dash, gap;  // device pixels of the first dash and the gap after it
    int thickness;
  };
  const Row rows[] = {
      {96, false, PenStyle::DashDot, 1, 4, 2, 1},     // screen: one-pixel steps
      {600, false, PenStyle::DashDot, 1, 4, 2, 1},    // an image canvas does not scale
      {600, true, PenStyle::DashDot, 1, 25, 12.5, 1},  // step 600 / 96 = 6.25: 4 x 6.25, 2 x 6.25
      {600, true, PenStyle::Dash, 8, 32, 16, 8},      // step max(8, 6.25) = 8: 4 x 8, 2 x 8
      {1200, true, PenStyle::DashDot, 1, 50, 25, 2},  // width 1 x 1200 / 600 = 2; step 12.5: 4 x 12.5
      {1200, true, PenStyle::Solid, 3, 0, 0, 6},      // 3 x 1200 / 600
      {300, true, PenStyle::Solid, 3, 0, 0, 3},       // coarser than 600 dpi: as given
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.ppi) + (r.paper ? " paper " : " screen ") + PenStyleName(r.style) + " " +
                 std::to_string(r.width));
    QImageCanvas c(300, 60, colours::White, r.ppi);
    // Set apart from the resolution given to the constructor: the row with 600 ppi and no paper
    // pens shows that a high resolution alone scales nothing.
    c.SetPaperPens(r.paper);
    c.SetPen({colours::Black, r.width, r.style, PenMode::Copy});
    c.MoveTo(10, 30);
    c.LineTo(290, 30);
    int thick = 0;
    // Column 12 lies on the first dash in every row: the line starts at 10 and the shortest dash,
    // 4 pixels, covers 10 to 13.
    for (int y = 0; y < 60; ++y) thick += c.PixelAt(12, y) == colours::Black;
    EXPECT_EQ(thick, r.thickness);
    if (r.style == PenStyle::Solid) continue;
    // Walks along the line from its start, counting the black run and then the white one. The
    // limit of 290 ends the walk if the pattern never changes.
    int x = 10, dash = 0, gap = 0;
    for (; x < 290 && c.PixelAt(x, 30) == colours::Black; ++x) ++dash;
    for (; x < 290 && c.PixelAt(x, 30) == colours::White; ++x) ++gap;
    // Patterns may have fractions, such as a gap of 12.5 pixels, so the counted whole pixels can
    // be off by one.
    EXPECT_NEAR(dash, r.dash, 1.0);
    EXPECT_NEAR(gap, r.gap, 1.0);
  }
}

TEST(QImageCanvas, TurnedTextRunsUpwardAndMeasuresPositive) {
  QImageCanvas c(200, 200);
  Font f;
  f.face = "ＭＳゴシック";
  f.height = 12;
  // Escapement counts in tenths of a degree, 900 being a quarter turn.
  f.escapement = 900;
  c.SetFont(f);
  c.SetBrushStyle(BrushStyle::Clear);
  const std::string text = "通り芯 X1";
  EXPECT_GT(c.TextWidth(text), 0);
  EXPECT_GT(c.TextHeight(text), 0);
  c.TextOut(100, 150, text);
  // Turned a quarter counterclockwise about (100, 150): above the point, to
  // its right by at most the text's height.
  QRect drawn;
  // Unites all pixels that are not white into one bounding box, which stays null if nothing was
  // drawn.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (c.PixelAt(x, y) != colours::White) drawn |= QRect(x, y, 1, 1);
  ASSERT_FALSE(drawn.isNull());
  EXPECT_LE(drawn.bottom(), 151);
  EXPECT_GE(drawn.left(), 99);
  EXPECT_LE(drawn.right(), 100 + c.TextHeight(text));
  EXPECT_GT(drawn.height(), drawn.width());
  // The pen moves right by the text width as for level text, although the letters run upward.
  EXPECT_EQ(c.PenPos(), (Point{100 + c.TextWidth(text), 150}));

  // Slanted, upside down, downward, negative and almost full turns: drawing them has to go
  // through, and the pixels are not looked at.
  for (int esc : {450, 1800, 2700, -900, 3599}) {
    c.SetFontEscapement(esc);
    c.TextOut(100, 100, text);
  }
}

TEST(QImageCanvas, OpaqueTextFillsItsBackground) {
  QImageCanvas c(200, 60);
  c.SetFontSize(12);
  c.SetBrushColour(colours::Yellow);
  c.TextOut(10, 10, "ABC");
  // The corner of the text's box lies beside the strokes of the letter, so its colour shows
  // whether the background was filled.
  EXPECT_EQ(c.PixelAt(10, 10), colours::Yellow);
  c.SetBrushStyle(BrushStyle::Clear);
  c.TextOut(10, 40, "ABC");
  EXPECT_EQ(c.PixelAt(10, 40), colours::White);
}

TEST(QImageCanvas, TextRectClipsToItsBox) {
  QImageCanvas c(200, 60);
  c.SetFontSize(20);
  c.SetBrushStyle(BrushStyle::Clear);
  c.TextRect({10, 10, 30, 50}, 10, 10, "ＷＷＷＷＷＷ");
  // Something must show inside the box, or the clipping check below would pass for an empty
  // picture.
  EXPECT_GT(200 * 60 - CountPixels(c, colours::White), 0);
  // The box ends before column 30, so the 170 columns from there to 199 must stay white over all
  // 60 rows.
  EXPECT_EQ(CountPixels(c, colours::White, QRect(30, 0, 170, 60)), 170 * 60);
}

TEST(Canvas, FontSizeAndHeightFollowThePixelsPerInch) {
  struct Row {
    int ppi, size, height;
  };
  // The height is -(size * ppi / 72), rounded: 8 * 96 / 72 = 10.67 gives -11 and 8 * 600 / 72 =
  // 66.67 gives -67. Setting the height must lead back to the size: 11 * 72 / 96 = 8.25 gives 8.
  for (const Row& r : std::vector<Row>{{96, 9, -12}, {96, 8, -11}, {600, 8, -67}, {300, 10, -42}}) {
    QImageCanvas c(10, 10, colours::White, r.ppi);
    c.SetFontSize(r.size);
    EXPECT_EQ(c.FontHeight(), r.height) << r.ppi << "/" << r.size;
    Font f = c.GetFont();
    f.height = r.height;
    c.SetFont(f);
    EXPECT_EQ(c.FontSize(), r.size) << r.ppi << "/" << r.size;
  }
  // Fitting loops can end at size 0 or below: measuring and drawing go on.
  for (int size : {0, -1, -5}) {
    QImageCanvas c(50, 50);
    c.SetFontSize(size);
    EXPECT_GE(c.TextWidth("根切"), 0) << size;
    EXPECT_GE(c.TextHeight("根切"), 0) << size;
    c.TextOut(5, 5, "根切");
  }
  // Larger sizes are wider text.
  QImageCanvas c(10, 10, colours::White, 600);
  c.SetFontSize(8);
  int w8 = c.TextWidth("総括表");
  c.SetFontSize(16);
  // Twice the size should give about twice the width; one and a half times leaves room for the
  // rounding of glyph widths.
  EXPECT_GT(c.TextWidth("総括表"), w8 * 3 / 2);
}

TEST(Canvas, TileBitmapCoversTheRectangleFromItsCorner) {
  QImageCanvas c(25, 12);
  Bitmap b{10, 5, std::vector<Colour>(50, colours::Olive)};
  // One red pixel marks the top left corner of each copy. Copies start at x 0, 10, 20 and y 0, 5,
  // 10, and those at the right and bottom are cut off, yet their corners still show.
  b.pixels[0] = colours::Red;
  c.TileBitmap({0, 0, 25, 12}, b);
  EXPECT_EQ(CountPixels(c, colours::Red), 9);  // 3 x 3 copies
  EXPECT_EQ(c.PixelAt(20, 10), colours::Red);
  EXPECT_EQ(c.PixelAt(24, 11), colours::Olive);
}

TEST(RecordingCanvas, RecordsCallsWithTheirState) {
  RecordingCanvas r;
  r.SetPen({colours::Red, 2, PenStyle::Dot, PenMode::Xor});
  r.MoveTo(1, 2);
  r.LineTo(10, 20);
  r.SetBrush({colours::InfoBk, BrushStyle::Solid});
  r.FloodFill(5, 6, colours::Green);
  Font f;
  f.face = "ＭＳ ゴシック";
  f.height = -12;
  f.escapement = 900;
  r.SetFont(f);
  r.SetBrushStyle(BrushStyle::Clear);
  r.TextOut(3, 4, "根切");
  r.SetMapMode(MapMode::Anisotropic);
  r.SetWindowExt({18600, 13800});
  r.Pie(0, 0, 5, 5, 5, 2, 5, 2);
  // Setting a pen, brush or font leaves no line of its own; the state shows in the drawing calls
  // that use it. Mapping calls are recorded by themselves. Colours print with red in the lowest
  // byte, so red reads $000000FF.
  EXPECT_EQ(r.Lines(), (std::vector<std::string>{
                           "MoveTo(1,2)",
                           "LineTo(10,20) from (1,2) pen=$000000FF/2/Dot/Xor",
                           "FloodFill(5,6) border=$00008000 brush=$00E1FFFF/Solid",
                           "TextOut(3,4,\"根切\") brush=$00E1FFFF/Clear font=ＭＳ ゴシック/h-12/w400/e900/$00000000",
                           "SetMapMode(Anisotropic)",
                           "SetWindowExt(18600,13800)",
                           "Pie(0,0,5,5,5,2,5,2) pen=$000000FF/2/Dot/Xor brush=$00E1FFFF/Clear",
                       }));
  EXPECT_EQ(r.Lines("LineTo").size(), 1u);
  EXPECT_EQ(r.CallsOf("TextOut")[0].font.escapement, 900);
  // Fixed metrics: CP932 bytes x half the character height.
  EXPECT_EQ(r.TextWidth("根切A"), 5 * 6);
  EXPECT_EQ(r.TextHeight("x"), 12);
  // TextOut moved the pen by its 4 bytes x 6 from x = 3. Pie, called later, leaves the pen where
  // it was.
  EXPECT_EQ(r.PenPos(), (Point{3 + 4 * 6, 4}));
}

// Places text through the canvas's own DrawText with the recorder's fixed
// metrics (a byte is 5 wide, a line 10 high), so the placed pieces show.
class PlacingCanvas : public RecordingCanvas {
 public:
  PlacingCanvas() {
    Font f;
    f.height = -10;
    SetFont(f);
  }
  // The recorder's own DrawText keeps the call as a single line. Going to the base class instead
  // runs the real layout, whose TextRect and TextOut calls come back to the recorder.
  void DrawText(const Rect& r, const std::string& text, unsigned format) override {
    Canvas::DrawText(r, text, format);
  }
  // Writes each call as name, numbers and text, without the pen, brush and font that Lines() would
  // add.
  std::vector<std::string> Placed() const {
    std::vector<std::string> out;
    for (const auto& c : Calls()) {
      std::string s = c.op + "(";
      for (size_t i = 0; i < c.args.size(); ++i) s += (i ? "," : "") + std::to_string(c.args[i]);
      out.push_back(s + ")" + c.text);
    }
    return out;
  }
};

TEST(Canvas, DrawTextPlacesLinesInTheBox) {
  using namespace text_format;
  const Rect box{100, 200, 160, 240};  // 60 x 40
  // Room for 30 / 5 = 6 bytes, that is three wide characters or six narrow ones.
  const Rect narrow{100, 200, 130, 240};
  struct Row {
    const char* name;
    Rect r;
    std::string text;
    unsigned format;
    std::vector<std::string> placed;
  };
  // Centring halves the room left over and drops the fraction: "ABC" is 15 wide, (60 - 15) / 2 =
  // 22, so x = 122. Text of 14 letters is 70 wide and starts at 100 - 5 = 95, with its clip box
  // cut to 100..160. Three lines at the bottom start at 240 - 3 * 10 = 210. A blank at a wrap is
  // dropped: "ab cd" is 25 wide, and "ef" goes to the next line.
  const std::vector<Row> rows = {
      {"top left", box, "ABCD", SingleLine, {"TextRect(100,200,120,210,100,200)ABCD"}},
      {"centred both ways", box, "ABCD", SingleLine | Center | VCenter, {"TextRect(120,215,140,225,120,215)ABCD"}},
      {"bottom right", box, "ABCD", SingleLine | Right | Bottom, {"TextRect(140,230,160,240,140,230)ABCD"}},
      {"odd room centres toward the left", box, "ABC", SingleLine | Center | VCenter,
       {"TextRect(122,215,137,225,122,215)ABC"}},
      {"wider than the box: centred and clipped", box, "ABCDEFGHIJKLMN", SingleLine | Center,
       {"TextRect(100,200,160,210,95,200)ABCDEFGHIJKLMN"}},
      {"not clipped", box, "ABCDEFGHIJKLMN", SingleLine | Center | NoClip, {"TextOut(95,200)ABCDEFGHIJKLMN"}},
      {"line breaks stack as a block", box, "AB\r\nCD\rEF", Center | Bottom,
       {"TextRect(125,210,135,220,125,210)AB", "TextRect(125,220,135,230,125,220)CD",
        "TextRect(125,230,135,240,125,230)EF"}},
      {"one line keeps its breaks", box, "AB\r\nCD", SingleLine | Right,
       {"TextRect(130,200,160,210,130,200)AB\r\nCD"}},
      {"wide characters wrap anywhere", narrow, "根切り深さ", WordBreak | Center | Bottom,
       {"TextRect(100,220,130,230,100,220)根切り", "TextRect(105,230,125,240,105,230)深さ"}},
      {"words wrap after a blank", narrow, "ab cd ef", WordBreak,
       {"TextRect(100,200,125,210,100,200)ab cd", "TextRect(100,210,110,220,100,210)ef"}},
      {"a long word overflows", narrow, "abcdefgh", WordBreak, {"TextRect(100,200,130,210,100,200)abcdefgh"}},
      {"a line below the box is left out", {100, 200, 160, 210}, "AB\nCD", 0,
       {"TextRect(100,200,110,210,100,200)AB"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PlacingCanvas c;
    c.MoveTo(7, 8);
    // Drops the recorded MoveTo, so that Placed() holds just the calls made by DrawText. The pen
    // position itself stays.
    c.Clear();
    c.DrawText(row.r, row.text, row.format);
    EXPECT_EQ(c.Placed(), row.placed);
    // DrawText must leave the pen alone, also in the NoClip case, where it draws through TextOut,
    // which moves the pen.
    EXPECT_EQ(c.PenPos(), (Point{7, 8}));
  }
}

TEST(QImageCanvas, DrawTextCentresAndFillsBehindTheTextOnly) {
  QImageCanvas c(200, 60);
  c.SetFontSize(12);
  c.SetBrushColour(colours::Yellow);
  const Rect box{20, 10, 180, 50};
  c.DrawText(box, "通り芯", text_format::SingleLine | text_format::Center | text_format::VCenter);
  QRect filled;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x)
      if (c.PixelAt(x, y) != colours::White) filled |= QRect(x, y, 1, 1);
  ASSERT_FALSE(filled.isNull());
  // The brush fills as much as the text measures, not the box of 160 x 40.
  EXPECT_EQ(filled.width(), c.TextWidth("通り芯"));
  EXPECT_EQ(filled.height(), c.TextHeight("通り芯"));
  // Compares the margins on both sides. QRect's right is the last filled column and box.right the
  // first one outside, hence the - 1. An odd remainder makes the margins differ by one.
  EXPECT_LE(std::abs((filled.left() - box.left) - (box.right - 1 - filled.right())), 1);
  EXPECT_LE(std::abs((filled.top() - box.top) - (box.bottom - 1 - filled.bottom())), 1);
}

TEST(RecordingCanvas, DrawTextIsOneLine) {
  RecordingCanvas r;
  r.DrawText({1, 2, 30, 40}, "総括", text_format::SingleLine | text_format::Right);
  // The 34 is the format, SingleLine and Right combined. A font whose height was never set shows
  // its size, s9, in place of a height.
  EXPECT_EQ(r.Lines(), (std::vector<std::string>{"DrawText(1,2,30,40,34,\"総括\") brush=$00FFFFFF/Solid "
                                                 "font=ＭＳ Ｐゴシック/s9/w400/$00000000"}));
}

}  // namespace
}  // namespace mirn
