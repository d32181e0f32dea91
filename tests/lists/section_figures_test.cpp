/*
 * Draws the footing, column and girder figures of the section lists and checks the result down to
 * the pixel. A case fills an edit record, has a Prepare function turn it into a figure, and passes
 * that to a Draw function on a RecordingCanvas. The helpers at the top turn the recorded calls
 * into segments, texts and mark centres that can be compared. A figure has to be prepared after
 * the record is filled, and prepared again after a change. Expected positions depend on the canvas
 * size and the margins, so a change to either moves many of them. The last test draws on real
 * images and checks just that enough pixels are marked.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

#include "lists/section_figures.h"
#include "platform/painter_canvas.h"
#include "platform/recording_canvas.h"
#include "section_model_support.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// A drawn segment: MoveTo then LineTo, with the pen it used.
struct Segment {
  // The ends are kept in drawing order, so a line drawn from right to left has the larger x in a.
  // Checks that do not care about direction use min and max or HasSegment.
  Point a, b;
  Colour colour;
  PenStyle style;
  bool Vertical() const { return a.x == b.x; }
  bool Horizontal() const { return a.y == b.y; }
};

// The position carries over from one LineTo to the next, so one MoveTo followed by three LineTo
// calls gives three joined segments. Colour and style come from the pen at the LineTo. Shapes
// drawn with Polyline, Arc, Pie or Ellipse do not appear here and are checked through CallsOf.
std::vector<Segment> Segments(const RecordingCanvas& c) {
  std::vector<Segment> out;
  Point pos;
  for (const CanvasCall& call : c.Calls()) {
    if (call.op == "MoveTo") pos = {call.args[0], call.args[1]};
    if (call.op == "LineTo") {
      const Point to{call.args[0], call.args[1]};
      out.push_back({pos, to, call.pen.colour, call.pen.style});
      pos = to;
    }
  }
  return out;
}

// The drawing order is kept, so callers can pick out a bar by its index.
std::vector<Segment> Of(const std::vector<Segment>& all, Colour colour) {
  std::vector<Segment> out;
  std::copy_if(all.begin(), all.end(), std::back_inserter(out), [&](const Segment& s) { return s.colour == colour; });
  return out;
}

// The ends must match exactly, in either direction. Colour and style are not compared.
bool HasSegment(const std::vector<Segment>& all, Point a, Point b) {
  return std::any_of(all.begin(), all.end(), [&](const Segment& s) {
    return (s.a == a && s.b == b) || (s.a == b && s.b == a);
  });
}

// Texts drawn, with where and the font's escapement.
struct Text {
  int x, y;
  std::string text;
  int escapement;
};
std::vector<Text> Texts(const RecordingCanvas& c) {
  std::vector<Text> out;
  for (const CanvasCall& call : c.CallsOf("TextOut")) out.push_back({call.args[0], call.args[1], call.text, call.font.escapement});
  return out;
}
// Returns the first match, or null. The pointer leads into the vector passed in and is valid as
// long as that vector lives, so a call on a temporary may be compared with null but not kept.
const Text* FindText(const std::vector<Text>& all, const std::string& text) {
  for (const Text& t : all) {
    if (t.text == text) return &t;
  }
  return nullptr;
}

// Centres of the circle marks of a column figure.
std::set<std::pair<int, int>> MarkCentres(const RecordingCanvas& c) {
  // A set drops marks that fall on the same point, so its size counts distinct bar positions.
  std::set<std::pair<int, int>> out;
  for (const CanvasCall& call : c.CallsOf("Arc")) {
    // A bar mark is an arc with a box 6 pixels wide, its centre 3 pixels in from the left and top.
    // The width keeps out larger arcs such as the arch of a column.
    if (call.args[2] - call.args[0] == 6) out.insert({call.args[0] + 3, call.args[1] + 3});
  }
  return out;
}

// Builds a rebar entry with its diameter count in step with the kinds: 0 without a kind, 1 with
// either one, 2 with both. With pitch set, value1 is a spacing in mm instead of a number of bars.
// Entry(2, 5, false, 3, 2) is 5 bars of kind 2 and 2 of kind 3.
TRebarEntryRec Entry(int kind1, int value1, bool pitch = false, int kind2 = 0, int value2 = 0, int times = 0) {
  TRebarEntryRec e;
  e.SetKind1(kind1);
  e.SetKind2(kind2);
  e.SetValue1(value1);
  e.SetValue2(value2);
  e.SetIsPitch(pitch ? 1 : 0);
  e.SetDiaCount(kind1 == 0 && kind2 == 0 ? 0 : (kind1 > 0 && kind2 > 0 ? 2 : 1));
  e.SetMultiplier(times);
  return e;
}

using FigureTest = test::SectionModelTest;

// ---- Footing ------------------------------------------------------------------

TEST(FootingFigure, BarCounts) {
  // A pitch gives the number of spaces rounded up, plus one: 2000 / 200 + 1 = 11, and 2050 / 200 =
  // 10.25 becomes 11 + 1 = 12. Length 0 thus still gives 1 bar, while a pitch of 0 gives none
  // instead of dividing by it. Counts of both diameters are added, 5 + 2 = 7, and an entry without
  // a diameter has no bars whatever its count.
  struct Case { TRebarEntryRec e; float length; int bars; } cases[] = {
      {Entry(2, 200, true), 2.0f, 11}, {Entry(2, 200, true), 2.05f, 12}, {Entry(2, 0, true), 2.0f, 0},
      {Entry(2, 5, false, 3, 2), 2.0f, 7}, {Entry(0, 5), 2.0f, 0},       {Entry(2, 300, true), 0.0f, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(FootingBarCount(c.e, c.length), c.bars) << c.length;
}

// With no sizes entered the outline is a square of 160 pixels, leaving 20 on each side of the
// canvas, and both labels read 100. The second label is turned by 90 degrees, which the font gives
// in tenths as 900.
TEST_F(FigureTest, AllZeroFootingIsTheLargestSquareInsideTheMargin) {
  FootingFigure f = PrepareFootingFigure(On(kKindFooting));
  RecordingCanvas c({200, 200});
  DrawFootingPlan(c, f);
  const auto segs = Segments(c);
  EXPECT_TRUE(HasSegment(segs, {20, 180}, {180, 180}));
  EXPECT_TRUE(HasSegment(segs, {180, 180}, {180, 20}));
  EXPECT_TRUE(HasSegment(segs, {20, 20}, {20, 180}));
  const auto texts = Texts(c);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "100");
  EXPECT_EQ(std::make_pair(texts[0].x, texts[0].y), std::make_pair(90, 185));
  EXPECT_EQ(texts[0].escapement, 0);
  EXPECT_EQ(texts[1].text, "100");
  EXPECT_EQ(std::make_pair(texts[1].x, texts[1].y), std::make_pair(4, 110));
  EXPECT_EQ(texts[1].escapement, 900);
  EXPECT_EQ(c.GetFont().escapement, 900);  // the turned font stays
  EXPECT_EQ(c.GetPen().colour, colours::Black);
  EXPECT_TRUE(Of(segs, colours::Navy).empty());  // no bars entered
}

TEST_F(FigureTest, FootingPlanLayers) {
  ListMenuState& s = On(kKindFooting);
  s.EditFooting.SetAt<float>(TFootingSecRec::kSizeX, 2.0f);
  s.EditFooting.SetAt<float>(TFootingSecRec::kSizeY, 2.0f);
  s.EditFooting.SetRebar(0, Entry(2, 3));  // 横ベース 3
  s.EditFooting.SetRebar(1, Entry(2, 5));  // 縦ベース 5
  RecordingCanvas bottomOnly({200, 200});
  DrawFootingPlan(bottomOnly, PrepareFootingFigure(s));
  // Without top bars the bottom layer spans the outline (20..180).
  auto navy = Of(Segments(bottomOnly), colours::Navy);
  // Three bars across and five down, with the ones across drawn first, so index 0 is a horizontal
  // bar and index 7 the last column.
  ASSERT_EQ(navy.size(), 8u);
  EXPECT_EQ(std::make_pair(navy[0].a.x, navy[0].b.x), std::make_pair(38, 162));
  EXPECT_EQ(std::max(navy[7].a.x, navy[7].b.x), 162);  // the fifth column

  s.EditFooting.SetRebar(3, Entry(2, 5));  // 縦ハカマ 5
  // With bars in both layers the plan is split at x = 100: the bottom layer takes the left and the
  // top layer the right. The five columns are shared out as two navy and three maroon, so none is
  // drawn in both layers.
  RecordingCanvas both({200, 200});
  DrawFootingPlan(both, PrepareFootingFigure(s));
  const auto segs = Segments(both);
  navy = Of(segs, colours::Navy);
  const auto maroon = Of(segs, colours::Maroon);
  int navyVertical = 0;
  for (const Segment& g : navy) {
    if (g.Vertical()) {
      ++navyVertical;
      EXPECT_LT(g.a.x, 100);
    } else {
      EXPECT_EQ(std::max(g.a.x, g.b.x), 100);  // to the centre
    }
  }
  EXPECT_EQ(navyVertical, 2);  // 5 columns give 2
  ASSERT_EQ(maroon.size(), 3u);  // columns 2 to 4
  for (const Segment& g : maroon) {
    EXPECT_TRUE(g.Vertical());
    EXPECT_GT(g.a.x, 90);
  }

  // Top bars alone span the whole outline in both directions.
  s.EditFooting.SetRebar(0, TRebarEntryRec());
  s.EditFooting.SetRebar(1, TRebarEntryRec());
  s.EditFooting.SetRebar(2, Entry(2, 3));
  RecordingCanvas top({200, 200});
  DrawFootingPlan(top, PrepareFootingFigure(s));
  int vertical = 0, horizontal = 0, leftmost = 200, rightmost = 0;
  for (const Segment& g : Of(Segments(top), colours::Maroon)) {
    if (g.Vertical()) {
      ++vertical;
      leftmost = std::min(leftmost, g.a.x), rightmost = std::max(rightmost, g.a.x);
    }
    if (g.Horizontal()) {
      ++horizontal;
      EXPECT_EQ(std::make_pair(g.a.x, g.b.x), std::make_pair(34, 162));
    }
  }
  EXPECT_EQ(vertical, 5);
  EXPECT_EQ(horizontal, 3);
  EXPECT_EQ(std::make_pair(leftmost, rightmost), std::make_pair(38, 162));
}

// One record goes through three positions by changing H3, the level of the base bottom: -1.5 puts
// the whole base under S.L., 0.5 puts it above, and -0.2 with a base 0.5 high leaves S.L. passing
// through it. The depth dimension at x = 290 belongs to the first position alone.
TEST_F(FigureTest, FootingElevationLevels) {
  ListMenuState& s = On(kKindFooting);
  using R = TFootingSecRec;
  s.EditFooting.SetAt<float>(R::kSizeX, 2.0f);
  s.EditFooting.SetAt<float>(R::kH1, 0.5f);
  s.EditFooting.SetAt<float>(R::kH2, 0.3f);
  s.EditFooting.SetAt<float>(R::kH3, -1.5f);
  s.EditFooting.SetRebar(1, Entry(2, 4));
  s.EditFooting.SetRebar(2, Entry(2, 2));
  s.EditFooting.SetRebar(5, Entry(2, 3));

  // Below S.L.: the S.L. line above the footing, its depth on the right.
  RecordingCanvas below({300, 200});
  DrawFootingElevation(below, PrepareFootingFigure(s));
  auto texts = Texts(below);
  const Text* depth = FindText(texts, "1500");
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->x, 275);
  const Text* sl = FindText(texts, "S.L.");
  ASSERT_NE(sl, nullptr);
  // The label sits 12 pixels above its line, so the line's height is worked out from the text and
  // the test need not know the vertical scale.
  const int ySL = sl->y + 12;
  auto segs = Segments(below);
  EXPECT_TRUE(HasSegment(segs, {5, ySL}, {295, ySL}));
  EXPECT_TRUE(std::any_of(segs.begin(), segs.end(), [&](const Segment& g) {
    return g.Vertical() && g.a.x == 290 && std::max(g.a.y, g.b.y) > ySL && std::min(g.a.y, g.b.y) == ySL;
  }));
  EXPECT_NE(FindText(texts, "500"), nullptr);
  EXPECT_NE(FindText(texts, "300"), nullptr);
  EXPECT_NE(FindText(texts, "2000"), nullptr);
  // The gravel bottom lies on the baseline; the column stub is dashed up to 15.
  int dashed = 0, slopeTop = 1000;
  for (const Segment& g : segs) {
    if (g.style == PenStyle::Dash) {
      ++dashed;
      EXPECT_EQ(std::min(g.a.y, g.b.y), 15);
      // The lower end of the dashed stub is where the column meets the slope. As y grows
      // downwards, ySL being smaller than this puts the S.L. line above the footing.
      slopeTop = std::max(g.a.y, g.b.y);
    }
  }
  EXPECT_EQ(dashed, 2);
  EXPECT_LT(ySL, slopeTop);
  // Bars: 4 dots, the skirt bar over the slope, 3 hoops.
  EXPECT_EQ(below.CallsOf("Pie").size(), 4u);
  const auto pies = below.CallsOf("Pie");
  EXPECT_EQ(pies[0].brush.style, BrushStyle::Solid);
  EXPECT_EQ(pies[0].args[2] - pies[0].args[0], 4);
  ASSERT_EQ(below.CallsOf("Polyline").size(), 1u);
  // Arguments are x and y in turn, so 12 of them are 6 points. The flat base below needs 4 points,
  // hence 8.
  EXPECT_EQ(below.CallsOf("Polyline")[0].args.size(), 12u);
  EXPECT_EQ(Of(segs, colours::Green).size(), 3u);

  // H2 0: a flat base without slope dimension, the skirt bar an inverted U
  // 3 pixels under the base top.
  s.EditFooting.SetAt<float>(R::kH2, 0.0f);
  RecordingCanvas flat({300, 200});
  DrawFootingElevation(flat, PrepareFootingFigure(s));
  const auto poly = flat.CallsOf("Polyline");
  ASSERT_EQ(poly.size(), 1u);
  ASSERT_EQ(poly[0].args.size(), 8u);
  // Arguments 3 and 5 are the heights of the second and third points, the top of the U. Taking off
  // the 3 pixels gives the height at which the black line of the base top must lie.
  const int baseTop = poly[0].args[3] - 3;
  EXPECT_EQ(poly[0].args[3], poly[0].args[5]);
  const auto flatSegs = Segments(flat);
  EXPECT_TRUE(std::any_of(flatSegs.begin(), flatSegs.end(), [&](const Segment& g) {
    return g.colour == colours::Black && g.Horizontal() && g.a.y == baseTop;
  }));
  // A slope height of 0 must drop its dimension altogether and not leave a "0" on the figure.
  EXPECT_EQ(FindText(Texts(flat), "0"), nullptr);

  // Above S.L.: the S.L. line 20 pixels above the bottom edge, no S.L. dimension.
  s.EditFooting.SetAt<float>(R::kH3, 0.5f);
  RecordingCanvas above({300, 200});
  DrawFootingElevation(above, PrepareFootingFigure(s));
  texts = Texts(above);
  ASSERT_NE(FindText(texts, "S.L."), nullptr);
  EXPECT_EQ(FindText(texts, "S.L.")->y, 200 - 20 - 12);
  EXPECT_NE(FindText(texts, "500"), nullptr);  // the base height
  for (const Segment& g : Segments(above)) EXPECT_FALSE(g.Vertical() && g.a.x == 290);

  // Through S.L.: the gravel on the baseline, no S.L. dimension.
  s.EditFooting.SetAt<float>(R::kH3, -0.2f);
  RecordingCanvas through({300, 200});
  DrawFootingElevation(through, PrepareFootingFigure(s));
  segs = Segments(through);
  // 180 is the baseline, 20 pixels above the bottom edge of the 200 pixel canvas.
  EXPECT_TRUE(std::any_of(segs.begin(), segs.end(), [](const Segment& g) { return g.Horizontal() && g.a.y == 180; }));
  for (const Segment& g : segs) EXPECT_FALSE(g.Vertical() && g.a.x == 290);
  EXPECT_EQ(FindText(Texts(through), "200"), nullptr);
}

TEST_F(FigureTest, NegativeFootingSizesDrawNothing) {
  ListMenuState& s = On(kKindFooting);
  // One negative size is enough to stop both views, even though the other sizes are left as they
  // were.
  s.EditFooting.SetAt<float>(TFootingSecRec::kSizeX, -1.0f);
  RecordingCanvas plan({200, 200}), elevation({200, 200});
  const FootingFigure f = PrepareFootingFigure(s);
  DrawFootingPlan(plan, f);
  DrawFootingElevation(elevation, f);
  EXPECT_TRUE(plan.Calls().empty());
  EXPECT_TRUE(elevation.Calls().empty());
}

TEST_F(FigureTest, DamagedSizesStillDrawWithinBounds) {
  ListMenuState& s = On(kKindFooting);
  s.EditFooting.SetAt<float>(TFootingSecRec::kSizeX, 1.0e30f);
  s.EditFooting.SetAt<float>(TFootingSecRec::kSizeY, 1.0e-30f);
  // A pitch of 1 mm makes the count as large as the length allows. With the length held at 1e9 mm
  // it is 1e9 / 1 + 1 = 1000000001, which still fits a 32-bit int. PrepareFootingFigure then turns
  // that count into 0, so that drawing does not loop over a billion bars.
  s.EditFooting.SetRebar(1, Entry(2, 1, true));
  const FootingFigure f = PrepareFootingFigure(s);
  // The length read as at most 1e9 mm; a count that large is drawn as none.
  EXPECT_EQ(FootingBarCount(s.EditFooting.Rebar(1), s.EditFooting.SizeX()), 1000000001);
  EXPECT_EQ(f.Nyb, 0);
  RecordingCanvas plan({200, 200}), elevation({200, 200});
  // The bars are cleared, so these two drawings test the outline alone, with one side huge and the
  // other close to nothing.
  s.EditFooting.SetRebar(1, TRebarEntryRec());
  DrawFootingPlan(plan, PrepareFootingFigure(s));
  DrawFootingElevation(elevation, PrepareFootingFigure(s));
  EXPECT_FALSE(plan.Calls().empty());

  ListMenuState& g = On(kKindGirder);
  // The counts add up to 1 - 3 = -2 web bars. The drawing must get through that and still produce
  // the section.
  g.EditGirder.SetRebar(6, Entry(2, 1, false, 3, -3));  // a web-bar count no window stores
  RecordingCanvas c({200, 200});
  DrawGirderSection(c, PrepareGirderFigure(g), 0);
  EXPECT_FALSE(c.Calls().empty());
}

// ---- Column -------------------------------------------------------------------

class ColumnFigureTest : public FigureTest {
 protected:
  ListMenuState& Column(int shape, float x, float y, float z, int mainA, int mainB = 0, int foot = 0) {
    ListMenuState& s = On(kKindColumn);
    // The tests call this several times on the same tab. Clearing first keeps bars and sizes of an
    // earlier case out of the next, as a count of 0 leaves its entry unset instead of writing an
    // empty one.
    s.ClearEditRecord();
    using R = TColumnSecRec;
    s.EditColumn.SetAt<std::int32_t>(R::kShape, shape);
    s.EditColumn.SetAt<float>(R::kSizeX, x);
    s.EditColumn.SetAt<float>(R::kSizeY, y);
    s.EditColumn.SetAt<float>(R::kSizeZ, z);
    if (mainA) s.EditColumn.SetRebar(0, Entry(2, mainA));
    if (mainB) s.EditColumn.SetRebar(1, Entry(2, mainB));
    // Entries 0 and 1 are the two kinds of main bars and entry 2 the extra bars at the foot. The
    // foot section counts all three together.
    if (foot) s.EditColumn.SetRebar(2, Entry(2, foot));
    return s;
  }
  // Draws the foot section and returns the centres of its bar marks. The calls are also left in
  // last, where a test can look for labels or outlines; the next use of FootMarks overwrites them.
  std::set<std::pair<int, int>> FootMarks(ListMenuState& s) {
    RecordingCanvas c({200, 200});
    DrawColumnFootSection(c, PrepareColumnFigure(s));
    last = c.Calls();
    return MarkCentres(c);
  }
  std::vector<CanvasCall> last;
};

TEST_F(ColumnFigureTest, RectangleMarksCornersThenSides) {
  using P = std::set<std::pair<int, int>>;
  // 600 x 600, 12 bars: the corners, then 2 on each side.
  EXPECT_EQ(FootMarks(Column(1, 0.6f, 0.6f, 0, 8, 4)),
            (P{{57, 173}, {143, 87}, {143, 173}, {57, 87}, {86, 173}, {115, 173}, {86, 87}, {115, 87}, {57, 144},
               {57, 115}, {143, 144}, {143, 115}}));
  // 800 x 400, 10 bars: 2, 2, 1, 1.
  EXPECT_EQ(FootMarks(Column(1, 0.8f, 0.4f, 0, 10)),
            (P{{57, 148}, {143, 112}, {143, 148}, {57, 112}, {86, 148}, {115, 148}, {86, 112}, {115, 112}, {57, 130},
               {143, 130}}));
  // 5 bars: the fifth on the right side half way; 7: one on bottom, top and left.
  EXPECT_EQ(FootMarks(Column(1, 0.6f, 0.6f, 0, 4, 0, 1)), (P{{57, 173}, {143, 87}, {143, 173}, {57, 87}, {143, 130}}));
  EXPECT_EQ(FootMarks(Column(1, 0.6f, 0.6f, 0, 7)),
            (P{{57, 173}, {143, 87}, {143, 173}, {57, 87}, {100, 173}, {100, 87}, {57, 130}}));
  // The head section counts the head reinforcement instead of the foot's.
  ListMenuState& s = Column(1, 0.6f, 0.6f, 0, 4, 0, 4);
  // Four main bars with 4 extra at the foot and 2 at the head: the head section must show 4 + 2 =
  // 6 marks, not 8 or 10.
  s.EditColumn.SetRebar(3, Entry(2, 2));
  RecordingCanvas head({200, 200});
  DrawColumnHeadSection(head, PrepareColumnFigure(s));
  EXPECT_EQ(MarkCentres(head).size(), 6u);
}

TEST_F(ColumnFigureTest, AllZeroRectangleAndRoundSections) {
  FootMarks(Column(1, 0, 0, 0, 0));
  std::vector<Text> texts;
  for (const CanvasCall& c : last) {
    if (c.op == "TextOut") texts.push_back({c.args[0], c.args[1], c.text, c.font.escapement});
  }
  ASSERT_EQ(texts.size(), 2u);
  // Without sizes the rectangle is labelled 100 across and 10 up the side, unlike the footing
  // plan, which shows 100 both ways.
  EXPECT_EQ(texts[0].text, "100");
  EXPECT_EQ(std::make_pair(texts[0].x, texts[0].y), std::make_pair(90, 140));
  EXPECT_EQ(texts[1].text, "10");
  EXPECT_EQ(texts[1].escapement, 900);
  EXPECT_EQ(std::make_pair(texts[1].x, texts[1].y), std::make_pair(34, 140));

  // Round, 8 bars: every 45 degrees from the right of the centre, clockwise on screen.
  using P = std::set<std::pair<int, int>>;
  // The marks lie on a circle of radius 43 around (100, 130). At 45 degrees the offset is 43 *
  // 0.707, about 30, which gives (130, 160).
  EXPECT_EQ(FootMarks(Column(2, 0.6f, 0, 0, 8)),
            (P{{143, 130}, {130, 160}, {100, 173}, {70, 160}, {57, 130}, {70, 100}, {100, 87}, {130, 100}}));
  bool ellipse = false, label = false;
  for (const CanvasCall& c : last) {
    if (c.op == "Ellipse") ellipse = c.args == std::vector<int>{50, 80, 150, 180};
    if (c.op == "TextOut") label = c.text == "600" && c.args == std::vector<int>{90, 185};
  }
  EXPECT_TRUE(ellipse);
  EXPECT_TRUE(label);
  FootMarks(Column(2, 0, 0, 0, 0));
  EXPECT_TRUE(std::any_of(last.begin(), last.end(), [](const CanvasCall& c) { return c.text == "0"; }));
}

TEST_F(ColumnFigureTest, ArchedSectionLabelsItsRadiusAndLength) {
  // A rise of 0.3 over a width of 0.6 is a half circle, so the radius is 300 mm and the arc length
  // 3.1416 * 300 = 942 mm.
  FootMarks(Column(3, 0.6f, 0.6f, 0.3f, 8));
  std::vector<std::string> texts;
  for (const CanvasCall& c : last) {
    if (c.op == "TextOut") texts.push_back(c.text);
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), "R=300mm"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Cf=942mm"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "300"), texts.end());  // the rise
  ListMenuState& s = Column(3, 0.6f, 0.6f, 0.3f, 8);
  RecordingCanvas c({200, 200});
  DrawColumnFootSection(c, PrepareColumnFigure(s));
  EXPECT_EQ(MarkCentres(c).size(), 8u);
  // The arch is one arc from the right springing point to the left one.
  const auto arcs = c.CallsOf("Arc");
  ASSERT_FALSE(arcs.empty());
  // The first four arguments of an Arc are its box and the last four its start and end points.
  // Both ends share the same y, as the springing points are level.
  EXPECT_EQ(std::vector<int>(arcs[0].args.begin() + 4, arcs[0].args.end()), (std::vector<int>{133, 113, 67, 113}));
  // Four bars or fewer: no arch labels.
  FootMarks(Column(3, 0.6f, 0.6f, 0.3f, 4));
  EXPECT_FALSE(std::any_of(last.begin(), last.end(), [](const CanvasCall& k) { return k.text.starts_with("R="); }));
}

TEST_F(ColumnFigureTest, TrapezoidDrawsExactlyItsBarsAndNegativeSizesNothing) {
  for (float top : {0.0f, 0.02f, 0.3f}) {
    for (int n : {4, 6, 9}) {
      // The set merges marks that coincide, so a size of n means n bars at n different places. A
      // top of 0 is included because the trapezoid then closes to a point, where marks could
      // easily fall together.
      EXPECT_EQ(FootMarks(Column(4, 0.6f, 0.6f, top, n)).size(), static_cast<std::size_t>(n)) << top << " " << n;
    }
  }
  // A top below 40 mm has no top-right corner mark.
  const auto marks = FootMarks(Column(4, 0.6f, 0.6f, 0.02f, 4));
  EXPECT_EQ(marks.count({46, 87}), 0u);
  EXPECT_TRUE(FootMarks(Column(1, -0.6f, 0.6f, 0, 4)).empty());
  EXPECT_TRUE(last.empty());
  // Other shapes draw nothing.
  FootMarks(Column(7, 0.6f, 0.6f, 0, 4));
  // The check covers lines alone, so labels or marks for an unknown shape would not make it fail.
  EXPECT_TRUE(std::none_of(last.begin(), last.end(), [](const CanvasCall& c) { return c.op == "LineTo"; }));
}

TEST_F(ColumnFigureTest, FootingColumnTabShowsTheFootingColumn) {
  ListMenuState& s = On(kKindBaseColumn);
  s.EditBaseColumn.SetAt<std::int32_t>(TBaseColumnSecRec::kShape, 1);
  s.EditBaseColumn.SetAt<float>(TBaseColumnSecRec::kSizeX, 0.6f);
  s.EditBaseColumn.SetAt<float>(TBaseColumnSecRec::kSizeY, 0.6f);
  s.EditBaseColumn.SetRebar(0, Entry(2, 6));
  // The ordinary column gets a different count on purpose: a result of 12 would mean that the
  // wrong edit record was read.
  s.EditColumn.SetRebar(0, Entry(2, 12));
  const ColumnFigure f = PrepareColumnFigure(s);
  EXPECT_EQ(f.Nfoot, 6);
  EXPECT_EQ(f.Shape, 1);
}

// ---- Girder ---------------------------------------------------------------------

class GirderFigureTest : public FigureTest {
 protected:
  // Position A is 0.4 by 0.8 m, B and C are 0.3 by 0.6 m. Only A is given a stirrup size, equal to
  // its section, so tests of bars by zone use position A.
  ListMenuState& Girder() {
    ListMenuState& s = On(kKindGirder);
    s.ClearEditRecord();
    using R = TGirderSecRec;
    s.EditGirder.SetAt<float>(R::kWidthA, 0.4f);
    s.EditGirder.SetAt<float>(R::kDepthA, 0.8f);
    for (std::size_t off : {R::kWidthB, R::kWidthC}) s.EditGirder.SetAt<float>(off, 0.3f);
    for (std::size_t off : {R::kDepthB, R::kDepthC}) s.EditGirder.SetAt<float>(off, 0.6f);
    s.EditGirder.SetAt<float>(R::kStpWidthA, 0.4f);
    s.EditGirder.SetAt<float>(R::kStpHeightA, 0.8f);
    return s;
  }
  std::vector<Segment> Draw(ListMenuState& s, int position, RecordingCanvas* out = nullptr) {
    RecordingCanvas c({200, 200});
    DrawGirderSection(c, PrepareGirderFigure(s), position);
    // Hands back the whole canvas for tests that need dots or texts, which the returned segments
    // leave out.
    if (out) *out = c;
    return Segments(c);
  }
};

TEST_F(GirderFigureTest, ThePositionsShareOneScale) {
  // The deepest section, 0.8 m, fills the 160 pixels between the margins, which makes 200 pixels
  // per metre. A is 80 pixels wide, from 60 to 140. B is 0.3 * 200 = 60 wide and 0.6 * 200 = 120
  // deep, and hangs from the same top at 20, so its bottom is at 140 and not at 180.
  ListMenuState& s = Girder();
  auto a = Draw(s, 0);
  EXPECT_TRUE(HasSegment(a, {60, 180}, {140, 180}));
  EXPECT_TRUE(HasSegment(a, {140, 20}, {60, 20}));
  auto b = Draw(s, 1);
  EXPECT_TRUE(HasSegment(b, {70, 140}, {130, 140}));
  EXPECT_TRUE(HasSegment(b, {130, 140}, {130, 20}));
}

TEST_F(GirderFigureTest, StandardLevelLine) {
  struct Case { float top; int y; } cases[] = {{0.0f, 20}, {-0.2f, 15}, {0.3f, 80}, {1.0f, 189}};
  for (const Case& c : cases) {
    ListMenuState& s = Girder();
    s.EditGirder.SetAt<float>(TGirderSecRec::kTopLevel, c.top);
    EXPECT_TRUE(HasSegment(Draw(s, 0), {140, c.y}, {180, c.y})) << c.top;
  }
}

TEST_F(GirderFigureTest, BarsWebBarsAndStirrups) {
  ListMenuState& s = Girder();
  s.EditGirder.SetRebar(0, Entry(2, 4));  // 上端筋 A: 4
  s.EditGirder.SetRebar(3, Entry(2, 1));  // 下端筋 A: 1
  RecordingCanvas c;
  Draw(s, 0, &c);
  auto pies = c.CallsOf("Pie");
  ASSERT_EQ(pies.size(), 5u);
  // Zone 60..140 wide: the top row from bxl = 66 to bxr = 130, the single bottom bar in the middle.
  EXPECT_EQ(pies[0].args[0], 66);
  // The dots come in drawing order: four top bars, then the bottom bar at index 4. The left and
  // right ends of the top row are drawn before the bars between them.
  EXPECT_EQ(pies[1].args[0], 130);
  EXPECT_EQ(pies[4].args[0], 100);
  EXPECT_EQ(pies[4].args[1], 170);
  EXPECT_EQ(pies[0].brush.style, BrushStyle::Solid);
  EXPECT_EQ(pies[0].pen.colour, colours::Navy);

  struct Web { int v1, pairs; } webs[] = {{2, 1}, {4, 2}, {6, 3}};
  for (const Web& w : webs) {
    // Each pair of web bars appears as two hollow rings joined by a dashed tie, so 4 bars give 4
    // rings and 2 dashed lines. The clear brush tells them from the main bars, which are solid.
    s.EditGirder.SetRebar(6, Entry(2, w.v1));  // 腹筋
    RecordingCanvas wc;
    const auto segs = Draw(s, 1, &wc);
    int rings = 0;
    for (const CanvasCall& p : wc.CallsOf("Pie")) rings += p.brush.style == BrushStyle::Clear;
    EXPECT_EQ(rings, 2 * w.pairs) << w.v1;
    int dashed = 0;
    for (const Segment& g : segs) dashed += g.style == PenStyle::Dash;
    EXPECT_EQ(dashed, w.pairs) << w.v1;
  }

  // Stirrup and two auxiliary stirrups in teal.
  s.EditGirder.SetRebar(10, Entry(2, 200, true));            // ＳＴＰ A
  s.EditGirder.SetRebar(13, Entry(2, 400, true, 0, 0, 2));   // 補助STP A ×2
  const auto teal = Of(Draw(s, 0), colours::Teal);
  // The stirrup is four sides, and the multiplier 2 of the auxiliary stirrup adds two single
  // lines.
  EXPECT_EQ(teal.size(), 4u + 2u);
}

TEST_F(GirderFigureTest, StripFootingFromTheListInMemoryOnTheFoundationFloor) {
  test::TempDir work;
  // The path leads to an empty folder, so a footing looked up on disk would not be found and the
  // polylines below would be missing. The folder is removed with work at the end of the test, so
  // work must outlive the drawing.
  Program().WorkPath = work.path() + "/";  // no files: nothing may be read
  ListMenuState& s = Girder();
  TFootingSecRec f1 = Named<TFootingSecRec>("F1");
  f1.SetAt<float>(TFootingSecRec::kSizeX, 1.0f);
  f1.SetAt<float>(TFootingSecRec::kH1, 0.5f);
  f1.SetAt<float>(TFootingSecRec::kH2, 0.2f);
  // F1 is put second, so taking the first footing instead of searching by name would give one
  // without sizes.
  s.Lists.FootingList = {Named<TFootingSecRec>("F2"), f1};
  s.EditNunoName = TNunoNameRec::Of("F1");
  Program().CurrentFloor = 1;
  RecordingCanvas c;
  Draw(s, 0, &c);
  EXPECT_EQ(c.CallsOf("Polyline").size(), 2u);
  EXPECT_EQ(s.Lists.FootingList.size(), 2u);
  const GirderFigure f = PrepareGirderFigure(s);
  EXPECT_TRUE(f.Found);
  EXPECT_FLOAT_EQ(f.Fw, 1.0f);
  // The footing widens the common scale: 0.4 + 1.0 m over 160 pixels.
  const auto texts = Texts(c);
  EXPECT_NE(FindText(texts, "500"), nullptr);
  EXPECT_NE(FindText(texts, "200"), nullptr);

  s.EditNunoName = TNunoNameRec::Of("なし");
  RecordingCanvas none;
  Draw(s, 0, &none);
  EXPECT_TRUE(none.CallsOf("Polyline").empty());
  // Without a footing the scale goes back to that of the girder alone, with the outline at 60 to
  // 140 again.
  EXPECT_TRUE(HasSegment(Segments(none), {60, 180}, {140, 180}));
  // Above the foundation floor no strip footing is drawn.
  s.EditNunoName = TNunoNameRec::Of("F1");
  // The name still matches a footing in the list, so the floor is the one thing that stops it.
  Program().CurrentFloor = 2;
  EXPECT_FALSE(PrepareGirderFigure(s).Found);
}

TEST_F(GirderFigureTest, NegativeStirrupHeightHangsFromTheTop) {
  ListMenuState& s = Girder();
  s.EditGirder.SetAt<float>(TGirderSecRec::kStpHeightA, -0.3f);
  // A width of 0.2 m is 40 pixels at this scale and is measured from the left edge of the section,
  // not centred in it.
  s.EditGirder.SetAt<float>(TGirderSecRec::kStpWidthA, 0.2f);
  // Zone from x 60 to 100, from the top (20) down 0.3 m (60 pixels).
  const auto segs = Draw(s, 0);
  EXPECT_TRUE(HasSegment(segs, {60, 80}, {100, 80}));
  EXPECT_TRUE(HasSegment(segs, {100, 80}, {100, 20}));
}

// ---- Images ------------------------------------------------------------------------

// One rendering of each kind's figures; saved as PNG when MIRN_FIGURE_DIR is set.
TEST_F(FigureTest, FiguresRenderOnAnImage) {
  const char* dir = std::getenv("MIRN_FIGURE_DIR");
  // Draws one figure on a fresh image and counts the pixels that are not white. The limit of 300
  // catches an empty or nearly empty figure and says nothing about its correctness; the saved
  // pictures are for looking at.
  auto render = [&](const std::string& name, const std::function<void(Canvas&)>& draw) {
    QImageCanvas c(240, 200);
    c.SetBrushColour(colours::BtnFace);
    draw(c);
    int inked = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 240; ++x) inked += c.PixelAt(x, y) != colours::White;
    }
    EXPECT_GT(inked, 300) << name;
    // The folder must exist beforehand, as QImage::save does not create it. Pictures of the same
    // name are replaced.
    if (dir) c.image().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
  };
  ListMenuState& f = On(kKindFooting);
  using FR = TFootingSecRec;
  f.EditFooting.SetAt<float>(FR::kSizeX, 2.0f);
  f.EditFooting.SetAt<float>(FR::kSizeY, 1.6f);
  f.EditFooting.SetAt<float>(FR::kH1, 0.5f);
  f.EditFooting.SetAt<float>(FR::kH2, 0.3f);
  f.EditFooting.SetAt<float>(FR::kH3, -1.5f);
  f.EditFooting.SetRebar(0, Entry(2, 200, true));
  f.EditFooting.SetRebar(1, Entry(2, 200, true));
  f.EditFooting.SetRebar(2, Entry(2, 4));
  f.EditFooting.SetRebar(3, Entry(2, 4));
  f.EditFooting.SetRebar(5, Entry(1, 3));
  // One prepared figure serves both views. The lambdas hold it by reference, which works because
  // render calls them before it returns.
  const FootingFigure ff = PrepareFootingFigure(f);
  render("footing_plan", [&](Canvas& c) { DrawFootingPlan(c, ff); });
  render("footing_elevation", [&](Canvas& c) { DrawFootingElevation(c, ff); });

  ListMenuState& col = On(kKindColumn);
  col.EditColumn.SetAt<std::int32_t>(TColumnSecRec::kShape, 1);
  col.EditColumn.SetAt<float>(TColumnSecRec::kSizeX, 0.8f);
  col.EditColumn.SetAt<float>(TColumnSecRec::kSizeY, 0.6f);
  col.EditColumn.SetRebar(0, Entry(2, 12));
  col.EditColumn.SetRebar(2, Entry(2, 2));
  const ColumnFigure cf = PrepareColumnFigure(col);
  render("column_foot", [&](Canvas& c) { DrawColumnFootSection(c, cf); });
  // Sizes and bars stay from the rectangle; the shape and the rise change, so the figure has to be
  // prepared anew before the arch is drawn.
  col.EditColumn.SetAt<std::int32_t>(TColumnSecRec::kShape, 3);
  col.EditColumn.SetAt<float>(TColumnSecRec::kSizeZ, 0.3f);
  const ColumnFigure arch = PrepareColumnFigure(col);
  render("column_arch", [&](Canvas& c) { DrawColumnHeadSection(c, arch); });

  ListMenuState& g = On(kKindGirder);
  using GR = TGirderSecRec;
  for (std::size_t off : {GR::kWidthA, GR::kWidthB, GR::kWidthC, GR::kStpWidthA, GR::kStpWidthB, GR::kStpWidthC}) {
    g.EditGirder.SetAt<float>(off, 0.4f);
  }
  for (std::size_t off : {GR::kDepthA, GR::kDepthB, GR::kDepthC, GR::kStpHeightA, GR::kStpHeightB, GR::kStpHeightC}) {
    g.EditGirder.SetAt<float>(off, 0.8f);
  }
  g.EditGirder.SetAt<float>(GR::kTopLevel, 0.2f);
  // The entries go in threes with position A first: top bars from 0, bottom bars from 3, stirrups
  // from 10. The top bars mix two diameters, 4 of one and 2 of the other, to bring that case into
  // the picture as well.
  for (std::size_t row : {0, 1, 2}) g.EditGirder.SetRebar(row, Entry(3, 4, false, 2, 2));
  for (std::size_t row : {3, 4, 5}) g.EditGirder.SetRebar(row, Entry(3, 4));
  g.EditGirder.SetRebar(6, Entry(1, 4));
  for (std::size_t row : {10, 11, 12}) g.EditGirder.SetRebar(row, Entry(1, 200, true));
  g.EditGirder.SetRebar(13, Entry(1, 400, true, 0, 0, 2));
  const GirderFigure gf = PrepareGirderFigure(g);
  render("girder_a", [&](Canvas& c) { DrawGirderSectionA(c, gf); });
}

}  // namespace
}  // namespace mirn
