#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/contour_tracing.h"
#include "platform/recording_canvas.h"
#include "support/scoped_dialogs.h"

using namespace mirn;
using namespace mirn::excavation;

namespace mirn::excavation::contour {

namespace {

using rig::kTol;
using rig::Pt;
using rig::Rect;

TExcaElementRec Element(const std::vector<Pt>& pts, const std::string& name = "F1") {
  TExcaElementRec e;
  e.set_name(name);
  e.set_CPart(kPartFooting);
  e.set_Cdepth(-1.5f);
  e.set_ptnum(static_cast<int>(pts.size()));
  for (std::size_t i = 0; i < pts.size(); ++i) e.set_point(static_cast<int>(i), pts[i].x, pts[i].y);
  return e;
}

void ExpectPoints(const TExcaElementRec& e, const std::vector<Pt>& want) {
  ASSERT_EQ(e.ptnum(), static_cast<int>(want.size()));
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(e.x(static_cast<int>(i)), want[i].x, kTol);
    EXPECT_NEAR(e.y(static_cast<int>(i)), want[i].y, kTol);
  }
}

ExcavationGroup Floor(const std::vector<TExcaElementRec>& elements) {
  ExcavationGroup g;
  g.excavation = elements;
  g.ExcaCount = static_cast<int>(elements.size());
  g.MakeExcaFrames = 1;
  g.CurrentGL = -0.3f;
  return g;
}

TEST(ContourTracing, UnionOfOverlappingSquares) {
  struct Case {
    const char* what;
    std::vector<TExcaElementRec> elements;
    std::vector<Pt> want;
  };
  const Case cases[] = {
      {"second square shifted by half a side; the third left for the next call",
       {Element(Rect(1, 1, 3, 3)), Element(Rect(0, 0, 2, 2)), Element(Rect(10, 10, 11, 11))},
       {{0, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 2}, {0, 2}}},
      {"side by side: collinear points dropped", {Element(Rect(0, 0, 2, 2)), Element(Rect(2, 0, 4, 2))},
       {{0, 0}, {4, 0}, {4, 2}, {0, 2}}},
      {"clockwise outlines", {Element({{0, 0}, {0, 2}, {2, 2}, {2, 0}}), Element({{1, 1}, {1, 3}, {3, 3}, {3, 1}})},
       {{0, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 2}, {0, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExcavationGroup g = Floor(c.elements);
    TraceExcaContour(g, {});
    ASSERT_EQ(g.ExcaFrameCount, 1);
    const auto& f = g.excaFrame[0];
    EXPECT_EQ(f.name(), "下階1");
    EXPECT_EQ(f.CPart(), kPartBelow);
    EXPECT_FLOAT_EQ(f.Cdepth(), -0.3f);
    EXPECT_EQ(f.ccolor(), kContourColorBelow);
    ExpectPoints(f, c.want);
    for (const auto& e : g.excavation) EXPECT_EQ(e.con(), 0);
  }
}

TEST(ContourTracing, FarFromTheOriginAsNearIt) {
  // The overlapping squares of the first case, 600 m along x.
  ExcavationGroup g = Floor({Element(Rect(601, 1, 603, 3)), Element(Rect(600, 0, 602, 2))});
  TraceExcaContour(g, {});
  ASSERT_EQ(g.ExcaFrameCount, 1);
  ExpectPoints(g.excaFrame[0], {{600, 0}, {602, 0}, {602, 1}, {603, 1}, {603, 3}, {601, 3}, {601, 2}, {600, 2}});
}

TEST(ContourTracing, VertexNearACrossingMovedOntoIt) {
  ExcavationGroup g = Floor({Element(Rect(0, 0, 4, 4)), Element(Rect(3.985f, 1, 6, 2))});
  TraceExcaContour(g, {});
  EXPECT_NEAR(g.excavation[1].x(0), 4.0f, kTol);
  EXPECT_NEAR(g.excavation[1].x(3), 4.0f, kTol);
  ExpectPoints(g.excaFrame[0], {{0, 0}, {4, 0}, {4, 1}, {6, 1}, {6, 2}, {4, 2}, {4, 4}, {0, 4}});
}

TEST(ContourTracing, LengthTextsAndBodyFrames) {
  // Perimeter 2 x (3 + 3.1725) = 12.345 m.
  ExcavationGroup g = Floor({Element(Rect(0, 0, 3, 3.1725f)), Element(Rect(10, 0, 11, 1))});
  g.MakeExcaFrames = 0;
  g.MakeBodyFrames = 1;
  g.FrameBelowDepth = 0.5f;
  g.ShowFrameLength = 1;
  RecordingCanvas canvas;
  ContourContext ctx;
  ctx.canvas = &canvas;
  ctx.PlanOriginX = 10;
  ctx.PlanOriginY = 500;
  ctx.PlanScale = 0.01f;
  ctx.FloorLevel = -4.0f;
  EXPECT_EQ(TraceExcaContours(g, ctx), 2);
  const auto texts = canvas.CallsOf("TextOut");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, " (枠長＝ 12.35m )");
  EXPECT_EQ(texts[0].args, (std::vector<int>{8, 8}));
  EXPECT_EQ(texts[1].args, (std::vector<int>{8, 23}));
  EXPECT_EQ(canvas.CallsOf("Polyline").size(), 2u);
  ASSERT_EQ(g.BodyFrameCount, 2);
  EXPECT_EQ(g.bodyframe[1].name(), "躯体2");
  EXPECT_EQ(g.bodyframe[0].CPart(), kPartBody);
  // Floor level - depth below + GL.
  EXPECT_FLOAT_EQ(g.bodyframe[0].Cdepth(), -4.8f);
  EXPECT_NEAR(g.bodyframe[0].areattl(), 3 * 3.172f, 0.0001f);  // sides rounded to 0.001
}

TEST(ContourTracing, LoopTracesEachGroupOnce) {
  ExcavationGroup g = Floor({Element(Rect(0, 0, 2, 2)), Element(Rect(20, 0, 22, 2)), Element(Rect(1, 1, 3, 3)),
                             Element(Rect(0.5f, 0.5f, 1, 1))});
  EXPECT_EQ(TraceExcaContours(g, {}), 2);
  ASSERT_EQ(g.ExcaFrameCount, 2);
  EXPECT_EQ(g.excaFrame[0].name(), "下階1");
  EXPECT_EQ(g.excaFrame[1].name(), "下階2");
  EXPECT_EQ(g.excaFrame[1].ptnum(), 4);
  for (const auto& e : g.excavation) EXPECT_EQ(e.con(), 0);

  ExcavationGroup empty = Floor({});
  EXPECT_EQ(TraceExcaContours(empty, {}), 0);
  EXPECT_EQ(empty.ExcaFrameCount, 0);
}

TEST(ContourTracing, ContourOf223PointsDrawnReportedNotStored) {
  std::vector<Pt> ring;
  for (int i = 0; i < 223; ++i) {
    const double a = 2 * 3.141592653589793 * i / 223;
    ring.push_back({static_cast<float>(50 * std::cos(a)), static_cast<float>(50 * std::sin(a))});
  }
  ExcavationGroup g = Floor({Element(ring), Element(Rect(-1, -1, 1, 1))});
  RecordingCanvas canvas;
  ContourContext ctx;
  ctx.canvas = &canvas;
  {
    test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok, kContourTooLongMessage);
    // Both elements count as covered: one contour, no second trace.
    EXPECT_EQ(TraceExcaContours(g, ctx), 1);
  }
  EXPECT_EQ(g.ExcaFrameCount, 0);
  EXPECT_EQ(canvas.CallsOf("Polyline").size(), 1u);
}

// A comb of `teeth` 1 m teeth on a 1 m high base: 4·teeth + 4 points.
std::vector<Pt> Comb(float x0, float y0, int teeth) {
  const float length = 2.0f * static_cast<float>(teeth) + 3;
  std::vector<Pt> pts{{x0, y0}, {x0 + length, y0}, {x0 + length, y0 + 1}};
  for (int i = teeth - 1; i >= 0; --i) {
    const float x = x0 + 2.0f * static_cast<float>(i) + 0.5f;
    pts.insert(pts.end(), {{x + 1, y0 + 1}, {x + 1, y0 + 3}, {x, y0 + 3}, {x, y0 + 1}});
  }
  pts.push_back({x0, y0 + 1});
  return pts;
}

// Three overlapping 220-point combs unite into one outline of 648 points,
// too long to be stored as a frame.
TEST(ContourTracing, ThreeCombsUniteToAContourTooLongToStore) {
  ExcavationGroup g;
  for (float x0 : {0.0f, 105.25f, 210.5f}) g.excavation.push_back(Element(Comb(x0, x0 == 105.25f ? 0.5f : 0, 54)));
  g.ExcaCount = 3;
  test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Ok, kContourTooLongMessage);
  const TracedContour c = TraceExcaContour(g, {});
  EXPECT_EQ(c.result, ContourResult::kTooLong);
  EXPECT_EQ(c.x.size(), 654u);
  // The 0.5 m steps between the combs' bottoms, 111 m and 210 m along.
  for (Pt p : {Pt{111, 0}, Pt{111, 0.5f}, Pt{210.5f, 0.5f}, Pt{210.5f, 0}}) {
    bool found = false;
    for (std::size_t i = 0; i < c.x.size(); ++i) found = found || (std::fabs(c.x[i] - p.x) < kTol && std::fabs(c.y[i] - p.y) < kTol);
    EXPECT_TRUE(found) << p.x << ", " << p.y;
  }
}

// A step of 0.5 m at the end of a 320 m side is part of the outline, and a
// fourth comb takes the union past the work polygon: told, and the union
// drawn and measured whole, out to the fourth comb's far end (315.75 + 2 x
// 54 + 3 = 426.75 m).
TEST(ContourTracing, SmallStepsFarAlongASideAreKeptAndAFourthCombIsTooLarge) {
  const float xs[] = {0, 105.25f, 210.5f, 315.75f}, ys[] = {0, 0.5f, 0, 0.5f};
  ExcavationGroup g;
  for (int i = 0; i < 4; ++i) g.excavation.push_back(Element(Comb(xs[i], ys[i], 54)));
  g.ExcaCount = 4;
  test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Ok, kWorkPolygonFullMessage);
  const TracedContour c = TraceExcaContour(g, {});
  EXPECT_EQ(c.result, ContourResult::kTooLarge);
  EXPECT_GT(c.x.size(), static_cast<std::size_t>(kWorkPolygonCapacity));
  EXPECT_NEAR(*std::max_element(c.x.begin(), c.x.end()), 426.75f, kTol);
}

TEST(ContourTracing, FullFrameTableStopsTheLoop) {
  ExcavationGroup g = Floor({Element(Rect(0, 0, 1, 1))});
  g.ExcaFrameCount = kMaxFrames;
  test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Ok, kFrameTableFullMessage);
  EXPECT_EQ(TraceExcaContours(g, {}), 1);
  EXPECT_EQ(g.ExcaFrameCount, kMaxFrames);
}

}  // namespace

namespace {

TEST(ContourTracing, RingAroundAHoleGivesTheOuterOutline) {
  ExcavationGroup g = Floor({Element(Rect(0, 0, 6, 1)), Element(Rect(5, 0, 6, 6)), Element(Rect(0, 5, 6, 6)),
                             Element(Rect(0, 0, 1, 6)), Element(Rect(2.5f, 5.5f, 3.5f, 7))});
  EXPECT_EQ(TraceExcaContours(g, {}), 1);
  ASSERT_EQ(g.ExcaFrameCount, 1);
  ExpectPoints(g.excaFrame[0], {{0, 0}, {6, 0}, {6, 6}, {3.5f, 6}, {3.5f, 7}, {2.5f, 7}, {2.5f, 6}, {0, 6}});
}

}  // namespace

}  // namespace mirn::excavation::contour
