#include "grid/grid_drawing.h"

#include <gtest/gtest.h>

#include "grid/grid_insertion.h"
#include "grid_test_support.h"
#include "platform/recording_canvas.h"

namespace mirn::grid {
namespace {

using test::BaseGrid;

struct Drawn {
  std::vector<std::vector<int>> lines;     // from x, from y, to x, to y
  std::vector<std::vector<int>> ellipses;  // box
  std::vector<CanvasCall> arcs;
  std::vector<Pen> linePens;
};

Drawn Record(GridData& g, GridView& v, int w, int h, const TGridSegmentRec* preview = nullptr) {
  RecordingCanvas c({w, h});
  PaintGrid(c, g, v, w, h, preview);
  Drawn d;
  Point pos;
  for (const auto& call : c.Calls()) {
    if (call.op == "MoveTo") pos = {call.args[0], call.args[1]};
    if (call.op == "LineTo") {
      d.lines.push_back({pos.x, pos.y, call.args[0], call.args[1]});
      d.linePens.push_back(call.pen);
      pos = {call.args[0], call.args[1]};
    }
    if (call.op == "Ellipse") d.ellipses.push_back(call.args);
    if (call.op == "Arc") d.arcs.push_back(call);
  }
  return d;
}

TEST(GridDrawing, TenByFiveMetresInAnElevenHundredBySixHundredBoxIsCentred) {
  GridData g = BaseGrid({"10"}, {"5"});
  GridView v;
  Drawn d = Record(g, v, 1100, 600);
  EXPECT_FLOAT_EQ(v.Scale, 0.1f);
  EXPECT_EQ(v.OriginX, 50);
  EXPECT_EQ(v.OriginY, 550);
  EXPECT_EQ(v.GridTotalX, 10.0f);
  // Base lines: dotted, light blue, across the whole box.
  ASSERT_GE(d.lines.size(), 4u);
  EXPECT_EQ(d.lines[0], (std::vector<int>{50, 0, 50, 600}));
  EXPECT_EQ(d.lines[1], (std::vector<int>{1050, 0, 1050, 600}));
  EXPECT_EQ(d.lines[2], (std::vector<int>{0, 550, 1100, 550}));
  EXPECT_EQ(d.lines[3], (std::vector<int>{0, 50, 1100, 50}));
  EXPECT_EQ(d.linePens[0].colour, Rgb(120, 138, 226));
  EXPECT_EQ(d.linePens[0].style, PenStyle::Dot);
  // Points as discs, black.
  ASSERT_EQ(d.ellipses.size(), 4u);
  EXPECT_EQ(d.ellipses[0], (std::vector<int>{48, 548, 53, 553}));
  EXPECT_EQ(d.ellipses[3], (std::vector<int>{1048, 48, 1053, 53}));
  // Segments Y1, Y2, X1, X2 solid black.
  ASSERT_EQ(d.lines.size(), 8u);
  EXPECT_EQ(d.lines[4], (std::vector<int>{50, 550, 1050, 550}));
  EXPECT_EQ(d.lines[7], (std::vector<int>{1050, 550, 1050, 50}));
  EXPECT_EQ(d.linePens[4].colour, colours::Black);
  EXPECT_EQ(d.linePens[4].style, PenStyle::Solid);
  EXPECT_EQ(g.GridPoints[3].PixX(), 1050);
  EXPECT_EQ(g.GridCrosses[3].PixY(), 50);
}

TEST(GridDrawing, AnEmptyGridDrawsNothingAndTheRulersOnlyTheirBaseLines) {
  GridData g;
  GridView v;
  Drawn d = Record(g, v, 800, 600);
  EXPECT_EQ(v.Scale, 0.0f);
  EXPECT_TRUE(d.lines.empty());
  EXPECT_TRUE(d.ellipses.empty());
  RecordingCanvas x({800, 20});
  PaintStreetX(x, g, 800);
  EXPECT_EQ(x.Lines("LineTo").size(), 1u);
  EXPECT_TRUE(x.Lines("TextOut").empty());
  RecordingCanvas y({20, 600});
  PaintStreetY(y, g, 600);
  EXPECT_EQ(y.Lines("LineTo").size(), 1u);
}

TEST(GridDrawing, AShiftedPointIsDrawnBesideItsCrossing) {
  GridData g = BaseGrid({"10"}, {"5"});
  g.GridPoints[0].SetDX(1.0f);
  GridView v;
  Drawn d = Record(g, v, 1100, 600);
  EXPECT_EQ(d.lines[0], (std::vector<int>{50, 0, 50, 600}));  // base line stays
  EXPECT_EQ(d.ellipses[0], (std::vector<int>{148, 548, 153, 553}));
  EXPECT_EQ(d.lines[4], (std::vector<int>{150, 550, 1050, 550}));  // Y1 from the shifted point
}

TEST(GridDrawing, PointAndSegmentStatesPickTheirColours) {
  GridData g = BaseGrid({"10"}, {"5"});
  g.GridPoints[1].SetState(-2);
  g.GridPoints[2].SetState(-90);
  g.GridPoints[3].SetStatus(-1);
  g.Segment(0, 0).SetState(-99);
  g.Segment(1, 0).SetState(99);
  g.Segment(2, 0).SetState(98);
  g.Segment(3, 0).SetKind(kSegDeleted);
  GridView v;
  RecordingCanvas c({1100, 600});
  PaintGrid(c, g, v, 1100, 600);
  auto ellipses = c.CallsOf("Ellipse");
  ASSERT_EQ(ellipses.size(), 3u);
  EXPECT_EQ(ellipses[0].brush.colour, colours::Black);
  EXPECT_EQ(ellipses[1].brush.colour, colours::Red);
  EXPECT_EQ(ellipses[2].brush.colour, colours::Yellow);
  auto lines = c.CallsOf("LineTo");
  ASSERT_EQ(lines.size(), 7u);  // 4 base lines, 3 segments
  EXPECT_EQ(lines[4].pen.colour, colours::Red);
  EXPECT_EQ(lines[5].pen.colour, colours::Yellow);
  EXPECT_EQ(lines[6].pen, (Pen{colours::Green, 1, PenStyle::Dot, PenMode::Xor}));
}

TEST(GridDrawing, AnArcBelowTheGridWidensTheExtents) {
  GridData g = BaseGrid({"4"}, {"3"});
  auto arc = ArcCenter(g, 0, 1, 1.0f, -1);  // bulging 1 m below Y1
  ASSERT_TRUE(arc);
  ASSERT_TRUE(RebuildGridPoints(g, 0, 1, &*arc, GapRef{}));
  GridView v;
  Drawn d = Record(g, v, 500, 500);
  EXPECT_FLOAT_EQ(v.MinY, -1.0f);
  EXPECT_FLOAT_EQ(v.MaxY, 3.0f);
  EXPECT_FLOAT_EQ(v.GridTotalY, 4.0f);
  EXPECT_FLOAT_EQ(v.Scale, 0.1f);  // 400 px over 4 m both ways
  EXPECT_EQ(v.OriginY, 350);        // y = -1 on the bottom margin at 450
  ASSERT_EQ(d.arcs.size(), 1u);
  // The circle about (2, 1.5) with radius 2.5, counterclockwise from (0, 0)
  // to (4, 0).
  EXPECT_EQ(d.arcs[0].args, (std::vector<int>{0, -50, 500, 450, 50, 350, 450, 350}));
}

TEST(Rulers, SpansBetweenTicksAndNamesBesideTheirLines) {
  GridData g = BaseGrid({"10"}, {"5"});
  GridView v;
  RecordingCanvas c({1100, 600});
  PaintGrid(c, g, v, 1100, 600);
  RecordingCanvas x({1100, 20});
  PaintStreetX(x, g, 1100);
  auto texts = x.CallsOf("TextOut");
  ASSERT_EQ(texts.size(), 3u);
  // "10000" centred between the ticks at 51 and 1051: 551 - 5 x 2.5.
  EXPECT_EQ(texts[0].text, "10000");
  EXPECT_EQ(texts[0].args, (std::vector<int>{538, 5}));
  EXPECT_EQ(texts[1].text, "X1");
  EXPECT_EQ(texts[1].args, (std::vector<int>{45, 5}));
  EXPECT_EQ(texts[2].text, "X2");
  EXPECT_EQ(x.CallsOf("LineTo")[1].args, (std::vector<int>{51, 17}));

  RecordingCanvas y({20, 600});
  PaintStreetY(y, g, 600);
  auto ytexts = y.CallsOf("TextOut");
  ASSERT_EQ(ytexts.size(), 3u);
  EXPECT_EQ(ytexts[0].text, "5000");
  EXPECT_EQ(ytexts[0].args, (std::vector<int>{5, 311}));  // middle 301 + 4 x 2.5
  EXPECT_EQ(ytexts[0].font.escapement, 900);
  EXPECT_EQ(ytexts[1].text, "Y1");
  EXPECT_EQ(ytexts[1].args, (std::vector<int>{5, 558}));  // 550 + 2 x 4
}

TEST(Picking, PointsWithinTenPixelsAndSegmentsUnderTheCursor) {
  GridData g = BaseGrid({"10"}, {"5"});
  GridView v;
  RecordingCanvas c({1100, 600});
  PaintGrid(c, g, v, 1100, 600);
  EXPECT_EQ(PointUnderCursor(g, 59, 541), 0);
  EXPECT_EQ(PointUnderCursor(g, 60, 550), std::nullopt);
  EXPECT_EQ(SegmentUnderCursor(g, v, 500, 553), (SegmentRef{0, 0}));
  EXPECT_EQ(SegmentUnderCursor(g, v, 1047, 300), (SegmentRef{3, 0}));
  EXPECT_EQ(SegmentUnderCursor(g, v, 500, 300), std::nullopt);
  EXPECT_EQ(PointInfoText(g, 0), "#0(X1:Y1)");
  EXPECT_EQ(SegmentInfoText(g, {0, 0}), "(Y1:X1-X2)*10.000m");
  EXPECT_EQ(StreetInfoText(g, {3, 0}), "(X2)  [#4,1]");
  g.GridLineNames[0] = GridName{};
  EXPECT_EQ(SegmentInfoText(g, {0, 0}), "(  :X1-X2)*10.000m");
}

}  // namespace
}  // namespace mirn::grid
