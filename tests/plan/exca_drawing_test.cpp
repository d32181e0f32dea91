/*
 * Draws excavation plans and their rulers into a RecordingCanvas and checks the recorded calls:
 * pen colours, end pixels, texts and fonts. The excavation tests start from Drawn, whose store
 * holds four unit squares and a fixed mapping to pixels; each changes the mode, the selection or
 * the RepaintOptions and then calls DrawExcaFrames. The ruler tests share a grid whose pixel
 * positions are set by hand, so they need no mapping. Expected pixels follow from the mapping by
 * hand. The canvas keeps what was recorded, so a second draw on it adds to the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "plan/plan_repaint.h"
#include "plan_rig.h"
#include "platform/recording_canvas.h"

using namespace mirn;
using namespace mirn::plan;
using namespace mirn::plan::rigs;
using excavation::TExcaElementRec;

namespace {

// One square metre with its lower left corner at (x, 0), corners counter-clockwise from there. The
// area of 1 makes the volume equal to the depth, and the fill point is the centre. The overlay
// test depends on this corner order for its picked edge and its centroids.
TExcaElementRec Square(float x, float depth, int atri = 0, int part = excavation::kPartFooting) {
  TExcaElementRec e;
  e.set_CPart(part);
  e.set_atri(atri);
  e.set_Cdepth(depth);
  e.set_ccolor(0x808080);
  e.set_ptnum(4);
  e.set_point(0, x, 0);
  e.set_point(1, x + 1, 0);
  e.set_point(2, x + 1, 1);
  e.set_point(3, x, 1);
  e.set_areattl(1);
  e.set_FillX(x + 0.5f);
  e.set_FillY(0.5f);
  return e;
}

// The scene for one DrawExcaFrames test. A point (x, y) in metres lands on pixel (100 + 50x, 700 -
// 50y), so y grows upwards: (2, 2) becomes (200, 600). Build a new one per case, because both the
// store and the recorded calls carry over.
struct Drawn {
  std::unique_ptr<PlanRig> rig = std::make_unique<PlanRig>();
  RecordingCanvas canvas{Size{1000, 800}};
  Drawn() {
    auto& g = rig->Exca();
    // The second depth is 0.4 mm off the first, close enough to be grouped with it, while -2.0 is
    // a group of its own. The last square repeats -1.5 but carries atri -1, so a count that
    // includes it by mistake comes out one too high.
    g.excavation = {Square(0, -1.5f), Square(2, -1.5004f), Square(4, -2.0f), Square(6, -1.5f, -1)};
    g.ExcaCount = 4;
    // The mode without tool overlays, as the last block of ToolOverlays shows; tests of a tool
    // overwrite it.
    g.PlanMode = 6;
    rig->store->view.PlanOriginX = 100;
    rig->store->view.PlanOriginY = 700;
    rig->store->view.PlanScale = 0.05f;  // 50 px per m
  }
  // Outlines are told apart by pen colour alone, since the recording does not say which element a
  // polyline belongs to.
  std::vector<CanvasCall> Polylines(Colour pen) const {
    std::vector<CanvasCall> out;
    for (const auto& c : canvas.CallsOf("Polyline"))
      if (c.pen.colour == pen) out.push_back(c);
    return out;
  }
};

TEST(ExcaDrawing, DisplayChoicesAndCountedElements) {
  struct Case {
    const char* what;
    int display;
    std::size_t whiteOutlines;
  };
  // Three outlines come from four elements less the one with atri -1. Choice 2 drops the
  // excavation outlines altogether.
  for (const Case& c : {Case{"躯体＋根切", 0, 3}, Case{"根切線のみ", 1, 3}, Case{"躯体線のみ", 2, 0}}) {
    SCOPED_TRACE(c.what);
    Drawn d;
    RepaintOptions o;
    o.rgDisplayCond = c.display;
    DrawExcaFrames(*d.rig->store, d.canvas, o);
    // The element with atri -1 is never outlined.
    EXPECT_EQ(d.Polylines(colours::White).size(), c.whiteOutlines);
  }
}

TEST(ExcaDrawing, EmphasisOfTheSelectedDepth) {
  struct Case {
    const char* what;
    int group1;
    int index;
    std::string line;
    std::size_t red;
  };
  // The list line matters as well as the index. In the first row -1500 mm picks -1.5 and -1.5004
  // (0.0004 apart) but not -2.0, giving 2. The last two rows have the same index and differ in the
  // text: a volume of 0.000 in it suppresses the red outline.
  const Case cases[] = {
      {"部材別, -1500: the counted elements at -1.5 within 0.0005", 0, 1, "基礎(-1500) 【725】", 2},
      {"部材別, the first line: every counted element", 0, 0, "全対象部材", 3},
      {"個別, element 3 by its list index", 1, 2, "003 F (-2000)  [-2.000] = (1.000*-2.000)【0.000】", 1},
      {"個別, a zero volume is not emphasised", 1, 2, "003 F (0)  [0.000] = (1.000*0.000)【0.000】", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Drawn d;
    RepaintOptions o;
    o.RadioGroup1 = c.group1;
    o.RadioGroup2 = 1;
    o.listIndex = c.index;
    o.listLine = c.line;
    DrawExcaFrames(*d.rig->store, d.canvas, o);
    EXPECT_EQ(d.Polylines(colours::Red).size(), c.red);
  }
}

// Follows the backfill figures from ComputeRefillFigures to the printed text. The figures must be
// computed before drawing, and each body frame is paired with the frame from below that has the
// same index.
TEST(ExcaDrawing, BackfillTextsOfTheBodyFrames) {
  Drawn d;
  auto& g = d.rig->Exca();
  // The two frames go to the front because the figures are indexed by list position. ExcaCount
  // stays 4, so the counted elements are now these two and the first two squares of Drawn.
  g.excavation.insert(g.excavation.begin(), {Square(10, -0.3f, 0, excavation::kPartBelow), Square(12, -0.3f, 0, excavation::kPartBelow)});
  g.excavation[0].set_areattl(20);
  g.excavation[1].set_areattl(10);
  g.bodyframe[0] = Square(10, -2.0f);
  g.bodyframe[0].set_areattl(12);
  g.bodyframe[1] = Square(12, -1.0f);
  g.bodyframe[1].set_areattl(4);
  g.BodyFrameCount = 2;
  ComputeRefillFigures(g);
  EXPECT_FLOAT_EQ(g.FrameArea[0], 20.0f);
  EXPECT_FLOAT_EQ(g.FrameArea[2], 0.0f);  // not a frame from below
  // The depth comes from the body frame, not from the frame below: 20 m2 x -2.0 = -40, where the
  // element's own -0.3 would give -6.
  EXPECT_FLOAT_EQ(g.ExcaVolBelow[0], -40.0f);
  EXPECT_FLOAT_EQ(g.BodyAreaBelow[1], 4.0f);
  EXPECT_FLOAT_EQ(g.DepthBelow[1], -1.0f);
  RepaintOptions o;
  o.CheckBox3 = true;
  DrawExcaFrames(*d.rig->store, d.canvas, o);
  const auto texts = d.canvas.CallsOf("TextOut");
  ASSERT_EQ(texts.size(), 2u);
  // The two lines of text start at the same x and stand 15 px apart.
  EXPECT_EQ(texts[0].args, (std::vector<int>{8, 26}));
  EXPECT_EQ(texts[1].args, (std::vector<int>{8, 41}));
  // 20 x -2 = -40 less 12 x -2 = -24 leaves -16. The negative sign comes from the depths and is
  // kept in the text.
  EXPECT_EQ(texts[0].text, " (20.00m2 x -2.00m) - (12.00m2 x -2.00m) = -16.00m3 ");
}

// The text is the distance between the ends in millimetres: from x = 1 to 4.25 is 3.25 m, so 3250.
// A line running along y gets its text turned by 900 tenths of a degree.
TEST(ExcaDrawing, DimensionTexts) {
  Drawn d;
  auto& g = d.rig->Exca();
  g.DimLines[0].set_ends(1, 2, 4.25f, 2);
  g.DimLines[0].set_element(9999);
  g.DimLines[1].set_ends(1, 2, 1, 5);
  g.DimLines[1].set_element(9999);
  g.DimLineCount = 2;
  RepaintOptions o;
  DrawExcaFrames(*d.rig->store, d.canvas, o);
  // This must hold before the second draw, which records on the same canvas; otherwise the count
  // of two below would include texts from the first.
  EXPECT_TRUE(d.canvas.CallsOf("TextOut").empty());  // only with 寸法表示
  o.CheckBox2 = true;
  DrawExcaFrames(*d.rig->store, d.canvas, o);
  const auto texts = d.canvas.CallsOf("TextOut");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "3250");
  EXPECT_EQ(texts[0].font.escapement, 0);
  EXPECT_EQ(texts[1].text, "3000");
  EXPECT_EQ(texts[1].font.escapement, 900);
  // Midpoint (2.625, 2) less 4 characters x 10 / 4 px back, 5 px up: at 50 px per m.
  EXPECT_EQ(texts[0].args[0], 100 + static_cast<int>(2.625 * 50) - 10);
}

}  // namespace

namespace {

// Three X lines and two Y lines crossing at known pixels with their spans;
// grid line X1 runs vertically, D1 as wide as high.
void SetRulerGrid(PlanRig& rig) {
  // Crosses are stored row by row, three X positions for each Y line, so cross (i, j) is at 3 * j
  // + i. Pixel y falls from 500 to 200 because the second Y line lies higher on the screen.
  auto& grid = rig.store->grid;
  grid.GridNX = 3;
  grid.GridNY = 2;
  const int xs[] = {100, 400, 700}, ys[] = {500, 200};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) {
      grid.GridCrosses[static_cast<std::size_t>(3 * j + i)].SetPixX(xs[i]);
      grid.GridCrosses[static_cast<std::size_t>(3 * j + i)].SetPixY(ys[j]);
    }
  grid.GridSpanX[0] = 6000;
  grid.GridSpanX[1] = 12000;
  grid.GridSpanX[2] = 9999;  // after the last line: no text
  grid.GridSpanY[0] = 6000;
  grid.GridPointCount = 4;
  // Points 0 and 1 share x = 100 and form the vertical line. Points 2 and 3 are 100 px apart both
  // ways, the tie that decides which ruler gets the name.
  const int px[] = {100, 100, 300, 400}, py[] = {500, 200, 500, 400};
  for (int i = 0; i < 4; ++i) {
    grid.GridPoints[static_cast<std::size_t>(i)].SetPixX(px[i]);
    grid.GridPoints[static_cast<std::size_t>(i)].SetPixY(py[i]);
  }
  grid.GridLineCount = 2;
  grid.GridSegCounts[0] = grid.GridSegCounts[1] = 1;
  grid.Segment(0, 0).SetFromPoint(0);
  grid.Segment(0, 0).SetToPoint(1);
  grid.Segment(1, 0).SetFromPoint(2);
  grid.Segment(1, 0).SetToPoint(3);
  grid.GridLineNames[0].SetText("X1");
  grid.GridLineNames[1].SetText("D1");
}

// Spans are written between neighbouring ticks, so three X lines give two texts and two Y lines
// give one. The first text starts at 97 + 151 - 10 = 238: half the gap of 303, rounded down, less
// half of four characters.
TEST(PlanRulers, SpansBetweenTicksAndNamesByDirection) {
  PlanRig rig;
  SetRulerGrid(rig);
  RecordingCanvas x({800, 20});
  PaintXRulerSpans(*rig.store, x, {});
  const auto texts = x.CallsOf("TextOut");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "6000");
  // Tick at 97; centred between 97 and 400 at 5 px per character.
  EXPECT_EQ(texts[0].args, (std::vector<int>{97 + (400 - 97) / 2 - 10, 3}));
  EXPECT_EQ(texts[1].text, "12000");
  EXPECT_EQ(x.CallsOf("LineTo").size(), 4u);  // base line and three ticks

  RecordingCanvas y({24, 600});
  PaintYRulerSpans(*rig.store, y);
  ASSERT_EQ(y.CallsOf("TextOut").size(), 1u);
  EXPECT_EQ(y.CallsOf("TextOut")[0].font.escapement, 900);

  // Names: a vertical line on the X ruler; a line as wide as high on the Y ruler.
  RecordingCanvas xn({800, 20}), yn({24, 600});
  // Each painter sees both lines and takes the one that suits its ruler, hence one text on each
  // canvas.
  PaintXRulerNames(*rig.store, xn);
  PaintYRulerNames(*rig.store, yn);
  ASSERT_EQ(xn.CallsOf("TextOut").size(), 1u);
  EXPECT_EQ(xn.CallsOf("TextOut")[0].text, "X1");
  EXPECT_EQ(xn.CallsOf("TextOut")[0].args, (std::vector<int>{100 - 8, 2}));
  ASSERT_EQ(yn.CallsOf("TextOut").size(), 1u);
  EXPECT_EQ(yn.CallsOf("TextOut")[0].text, "D1");
  EXPECT_EQ(yn.CallsOf("TextOut")[0].args, (std::vector<int>{2, 500 + 4}));
}

// The ruler boxes take the plan colour; their texts stand on it in black,
// or in white where it is dark, never in the colour of the box.
TEST(PlanRulers, TextsReadOnThePlanColour) {
  struct Case {
    Colour plan, text;
  };
  const Case cases[] = {
      {colours::Black, colours::White},        // no colour file: plan colour 0
      {Rgb(0, 0, 128), colours::White},        // navy
      {colours::White, colours::Black},
      {Rgb(192, 192, 192), colours::Black},    // silver
  };
  PlanRig rig;
  SetRulerGrid(rig);
  // One rig serves all four cases; what changes is the plan colour and the pair of canvases.
  for (const Case& c : cases) {
    SCOPED_TRACE(DescribeBrush({c.plan, BrushStyle::Solid}));
    RepaintOptions options;
    options.PlanColor = c.plan;
    // A paint box starts each paint with its colour as the brush.
    RecordingCanvas x({800, 20}), y({24, 600});
    // Of the four painters only the X spans receive the options. The brush has to be set here
    // first, and the check on it below shows that the texts keep that background.
    x.SetBrushColour(c.plan);
    y.SetBrushColour(c.plan);
    PaintXRulerSpans(*rig.store, x, options);
    PaintXRulerNames(*rig.store, x);
    PaintYRulerSpans(*rig.store, y);
    PaintYRulerNames(*rig.store, y);
    for (const RecordingCanvas* ruler : {&x, &y}) {
      const auto texts = ruler->CallsOf("TextOut");
      ASSERT_EQ(texts.size(), ruler == &x ? 3u : 2u);  // 6000, 12000, X1; 6000, D1
      for (const CanvasCall& t : texts) {
        EXPECT_EQ(t.brush.colour, c.plan) << t.text;
        EXPECT_EQ(t.font.colour, c.text) << t.text;
      }
    }
  }
}

// Drawing a segment also changes its state, so two calls with the same arguments differ: the first
// draws green and dotted in Xor mode, the second yellow. A repaint added between them would use up
// the green one.
TEST(PlanSegments, GreenDottedOnceThenYellow) {
  PlanRig rig;
  rig.Point(0, 0, 0);
  rig.Point(1, 5, 0);
  rig.Seg(0, 0, 0, 1).SetState(-98);
  rig.store->PlanItemKind = kItemExcavation;
  rig.Exca().PlanMode = 7;
  RecordingCanvas c;
  DrawPlanSegment(*rig.store, c, 0, 0, {});
  DrawPlanSegment(*rig.store, c, 0, 0, {});
  const auto lines = c.CallsOf("LineTo");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].pen.colour, colours::Green);
  EXPECT_EQ(lines[0].pen.style, PenStyle::Dot);
  EXPECT_EQ(lines[0].pen.mode, PenMode::Xor);
  EXPECT_EQ(lines[1].pen.colour, colours::Yellow);
  // The state started at -98 and has moved on to -100 after the two calls.
  EXPECT_EQ(rig.store->plan.Line(0, 0).State(), -100);
}

}  // namespace

namespace {

// Appends one side in metres. PickPointCount serves as the next free index and is raised here, so
// callers must not set it themselves.
void PickSide(excavation::ExcavationGroup& g, float x1, float y1, float x2, float y2) {
  namespace pl = excavation::pick_layout;
  auto& p = g.PickPoints[static_cast<std::size_t>(g.PickPointCount++)];
  p.SetAt<float>(pl::kX1, x1);
  p.SetAt<float>(pl::kY1, y1);
  p.SetAt<float>(pl::kX2, x2);
  p.SetAt<float>(pl::kY2, y2);
}

// End points of the lines drawn with one pen colour.
std::vector<std::vector<int>> LineEnds(const RecordingCanvas& canvas, Colour pen) {
  // Holds the target of each LineTo without its start, which is a separate call. Expected lists
  // therefore name one point per line, in drawing order.
  std::vector<std::vector<int>> out;
  for (const auto& c : canvas.CallsOf("LineTo"))
    if (c.pen.colour == pen) out.push_back(c.args);
  return out;
}

// The overlays of the tool in use, on the four squares of Drawn (50 px per m,
// origin 100, 700).
TEST(ExcaDrawing, ToolOverlays) {
  constexpr Colour kDarkGreen = 0x008000;
  {
    SCOPED_TRACE("free frame: the sides, the inside filled from the centroid, the chosen corner");
    Drawn d;
    auto& g = d.rig->Exca();
    g.PlanMode = 36;
    PickSide(g, 0, 0, 2, 0);
    PickSide(g, 2, 0, 2, 2);
    PickSide(g, 2, 2, 0, 2);
    PickSide(g, 0, 2, 0, 0);
    // The corners as the closed frame keeps them.
    const float corners[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (int k = 0; k < 4; ++k) {
      g.PickFrameX[static_cast<std::size_t>(k)] = corners[k][0];
      g.PickFrameY[static_cast<std::size_t>(k)] = corners[k][1];
    }
    // Corner 2, counted from 0, is (2, 2) at pixel (200, 600). Its red mark shows up below as line
    // ends 8 px to the right and 8 px down.
    d.rig->store->ui.HitIndex = 2;
    DrawExcaFrames(*d.rig->store, d.canvas, {});
    EXPECT_EQ(LineEnds(d.canvas, kDarkGreen),
              (std::vector<std::vector<int>>{{200, 700}, {200, 600}, {100, 600}, {100, 700}}));
    const auto fills = d.canvas.CallsOf("FloodFill");
    ASSERT_EQ(fills.size(), 1u);
    // Centroid of (0, 0), (2, 0), (2, 2): (1.333, 0.667).
    EXPECT_EQ(fills[0].args[0], 167);
    EXPECT_EQ(fills[0].args[1], 667);
    EXPECT_EQ(fills[0].brush.colour, colours::InfoBk);
    EXPECT_EQ(LineEnds(d.canvas, colours::Red), (std::vector<std::vector<int>>{{208, 600}, {200, 608}}));
  }
  {
    SCOPED_TRACE("depth tool: the listed elements outlined and filled white");
    Drawn d;
    d.rig->Exca().PlanMode = 1;
    RepaintOptions o;
    // The number after # counts from 1: 001 and 003 are the squares at x = 0 and x = 4. The line
    // "x" has no number and is passed over, leaving two outlines and two fills.
    o.listLines = {"#001 F1 [-1.500]", "#003 F2 [-2.000]", "x"};
    DrawExcaFrames(*d.rig->store, d.canvas, o);
    EXPECT_EQ(d.Polylines(kDarkGreen).size(), 2u);
    const auto fills = d.canvas.CallsOf("FloodFill");
    ASSERT_EQ(fills.size(), 2u);
    // The seed is the centroid of the first three corners: 100 + 50 x 0.667 = 133. The element's
    // own fill point at 0.5 would give 125.
    EXPECT_EQ(fills[0].args[0], 133);  // centroid of (0, 0), (1, 0), (1, 1)
    EXPECT_EQ(fills[0].args[1], 683);
    EXPECT_EQ(fills[1].args[0], 333);  // element 3 at x = 4
    EXPECT_EQ(fills[0].brush.colour, colours::White);
  }
  {
    SCOPED_TRACE("extra-digging lines: boundary, picked edge, reference line");
    Drawn d;
    auto& g = d.rig->Exca();
    g.PlanMode = 22;
    // Index 2 counts from 0 and means the square at x = 4. Vertex 1 is the start of the picked
    // edge, which runs to vertex 2, so the lime line ends at (5, 1), pixel (350, 650).
    g.SelElemIdx = {2};
    g.SelVertIdx = {1};
    g.SelCount = 1;
    g.BorderCount[0] = 2;
    g.BorderX[0][1] = 3;
    // The reference line is not part of the rig but of the shared geometry. It runs from (-1, -1)
    // to (7, -1), and its end falls on (450, 750).
    auto& geo = SharedGeometry();
    geo.ExtPointAX = -1;
    geo.ExtPointAY = -1;
    geo.ExtPointBX = 7;
    geo.ExtPointBY = -1;
    DrawExcaFrames(*d.rig->store, d.canvas, {});
    EXPECT_EQ(d.Polylines(colours::White).size(), 4u);  // three counted elements and the picked one
    EXPECT_EQ(LineEnds(d.canvas, colours::Lime), (std::vector<std::vector<int>>{{350, 650}}));  // (5, 0)-(5, 1)
    EXPECT_EQ(LineEnds(d.canvas, colours::Maroon), (std::vector<std::vector<int>>{{450, 750}}));
    EXPECT_EQ(d.canvas.CallsOf("Ellipse").size(), 2u);
    // The shared geometry outlives this block's Drawn, so the point set above would otherwise stay
    // for later drawings.
    geo.ExtPointAX = 9999.0f;
  }
  {
    SCOPED_TRACE("standard display: no overlay");
    // The picks and the selection are filled in as a tool would leave them, but PlanMode stays 6.
    // The overlays thus depend on the mode and not merely on the data being there.
    Drawn d;
    auto& g = d.rig->Exca();
    PickSide(g, 0, 0, 2, 0);
    g.SelElemIdx = {2};
    g.SelVertIdx = {1};
    g.SelCount = 1;
    DrawExcaFrames(*d.rig->store, d.canvas, {});
    EXPECT_TRUE(LineEnds(d.canvas, kDarkGreen).empty());
    EXPECT_TRUE(LineEnds(d.canvas, colours::Lime).empty());
    EXPECT_TRUE(d.canvas.CallsOf("FloodFill").empty());
  }
}

}  // namespace
