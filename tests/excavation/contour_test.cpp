#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/contour_tracing.h"
#include "frame_pieces.h"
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

// A contour of 223 points is stored as frames of fewer points that tile
// it, without a message.
TEST(ContourTracing, ContourOf223PointsIsStoredInPiecesThatTileIt) {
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
    // Both elements count as covered: one contour, no second trace.
    EXPECT_EQ(TraceExcaContours(g, ctx), 1);
  }
  ASSERT_GE(g.ExcaFrameCount, 2);
  // The red contour follows the whole outline.
  ASSERT_EQ(canvas.CallsOf("Polyline").size(), 1u);
  EXPECT_EQ(canvas.CallsOf("Polyline")[0].args.size(), 2u * 224u);
  const std::vector<TExcaElementRec> frames(g.excaFrame.begin(), g.excaFrame.begin() + g.ExcaFrameCount);
  double stored = 0;
  for (int i = 0; i < g.ExcaFrameCount; ++i) {
    EXPECT_EQ(frames[static_cast<std::size_t>(i)].name(), "下階" + std::to_string(i + 1));
    stored += frames[static_cast<std::size_t>(i)].areattl();
  }
  // The 223-gon of radius 50: 223 x 50^2 x sin(2 pi / 223) / 2 = 7,852.75 m2.
  const double area = 223 * 2500 * std::sin(2 * 3.141592653589793 / 223) / 2;
  EXPECT_NEAR(stored, area, 0.05);
  const oracle::BArea united = frame_pieces::ExpectTiling(frames);
  EXPECT_LT(frame_pieces::Apart(united, oracle::Union({oracle::ToBoost(g.excavation[0])})), 0.01);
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

// Three overlapping 220-point combs unite into one outline of 654 points,
// stored as frames that tile it.
TEST(ContourTracing, ThreeCombsUniteToAContourStoredInPieces) {
  ExcavationGroup g;
  for (float x0 : {0.0f, 105.25f, 210.5f}) g.excavation.push_back(Element(Comb(x0, x0 == 105.25f ? 0.5f : 0, 54)));
  g.ExcaCount = 3;
  g.MakeExcaFrames = 1;
  test::ScopedDialogs dialogs;
  const TracedContour c = TraceExcaContour(g, {});
  EXPECT_EQ(c.result, ContourResult::kStored);
  EXPECT_EQ(c.x.size(), 654u);
  // The 0.5 m steps between the combs' bottoms, 111 m and 210 m along.
  for (Pt p : {Pt{111, 0}, Pt{111, 0.5f}, Pt{210.5f, 0.5f}, Pt{210.5f, 0}}) {
    bool found = false;
    for (std::size_t i = 0; i < c.x.size(); ++i) found = found || (std::fabs(c.x[i] - p.x) < kTol && std::fabs(c.y[i] - p.y) < kTol);
    EXPECT_TRUE(found) << p.x << ", " << p.y;
  }
  ASSERT_GE(g.ExcaFrameCount, 3);
  const std::vector<TExcaElementRec> frames(g.excaFrame.begin(), g.excaFrame.begin() + g.ExcaFrameCount);
  std::vector<oracle::BPolygon> combs;
  for (const auto& e : g.excavation) combs.push_back(oracle::ToBoost(e));
  EXPECT_LT(frame_pieces::Apart(frame_pieces::ExpectTiling(frames), oracle::Union(combs)), 0.01);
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
  NotStored tooLarge;
  tooLarge.tooLarge = 1;
  dialogs->Expect(DialogResult::Ok, NotStoredMessage(tooLarge));
  const TracedContour c = TraceExcaContour(g, {});
  EXPECT_EQ(c.result, ContourResult::kTooLarge);
  EXPECT_GT(c.x.size(), static_cast<std::size_t>(kWorkPolygonCapacity));
  EXPECT_NEAR(*std::max_element(c.x.begin(), c.x.end()), 426.75f, kTol);
}

// A full table stores nothing more; the pass goes on and tells once how
// many outlines it could not store.
TEST(ContourTracing, FullFrameTableIsToldOnceWithTheOutlinesLeft) {
  ExcavationGroup g = Floor({Element(Rect(0, 0, 1, 1)), Element(Rect(3, 0, 4, 1)), Element(Rect(6, 0, 7, 1))});
  g.ExcaFrameCount = kMaxFrames - 1;
  test::ScopedDialogs dialogs;
  NotStored full;
  full.tableFull = 2;
  EXPECT_EQ(NotStoredMessage(full), "枠の数が41を超えるため、根切の外形を保存できません（2 個）。");
  dialogs->Expect(DialogResult::Ok, NotStoredMessage(full));
  EXPECT_EQ(TraceExcaContours(g, {}), 3);
  EXPECT_EQ(g.ExcaFrameCount, kMaxFrames);
  ExpectPoints(g.excaFrame[kMaxFrames - 1], {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
}

}  // namespace

namespace {

// What the snap (0.01 m) takes as one line is one side: a step between
// frames that nearly line up leaves no vertex, on the axes as turned and
// far out; a step of more than the snap (and past the 0.03 m the walk
// moves a vertex onto a crossing) stays.
TEST(ContourTracing, StepsUnderTheSnapAreOneSide) {
  struct Case {
    const char* what;
    float step;  // m, the second frame higher by
    std::size_t points;
    double within;  // m2
  } cases[] = {
      // (0,0) (12.76,s) (12.76,6.76+s) (0,6.76): the steps, each 6.76 m
      // from a corner, left within s of the sides that replace them.
      {"3 mm", 0.003f, 4, 12.76 * 0.003},
      {"9 mm", 0.009f, 4, 12.76 * 0.009},
      {"5 cm", 0.05f, 8, 0.001},  // both steps kept: 4 corners + 2 x 2
  };
  for (const Case& c : cases) {
    for (const double deg : {0.0, 30.0, 89.1}) {
      for (const double far : {0.0, 4000.0}) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(deg) + " deg, " + std::to_string(far) + " m out");
        const double t = deg * 3.141592653589793 / 180;
        auto placed = [&](std::vector<Pt> pts) {
          for (Pt& p : pts) {
            const double x = p.x, y = p.y;
            p = {static_cast<float>(far + x * std::cos(t) - y * std::sin(t)),
                 static_cast<float>(-far + x * std::sin(t) + y * std::cos(t))};
          }
          return pts;
        };
        // Frames 6.76 m square on a 6 m pitch, overlapping 0.76 m.
        ExcavationGroup g = Floor({Element(placed(Rect(0, 0, 6.76f, 6.76f))),
                                   Element(placed(Rect(6, c.step, 12.76f, 6.76f + c.step)))});
        test::ScopedDialogs dialogs;
        EXPECT_EQ(TraceExcaContours(g, {}), 1);
        ASSERT_EQ(g.ExcaFrameCount, 1);
        EXPECT_EQ(static_cast<std::size_t>(g.excaFrame[0].ptnum()), c.points);
        // Two squares less their overlap: 2 x 6.76^2 - 0.76 x (6.76 - s).
        EXPECT_NEAR(g.excaFrame[0].areattl(), 2 * 6.76 * 6.76 - 0.76 * (6.76 - c.step), c.within + 0.002);
      }
    }
  }
}

// A row of 80 frames 6.76 m square on a 6 m pitch whose points stand up to
// 3 mm off its line: one frame of its four corners, at any place.
TEST(ContourTracing, ARowWithJogsUnderTheSnapIsItsFourCorners) {
  const float jogs[] = {0, 0.003f, -0.002f, 0.001f, -0.003f, 0.002f, -0.001f};
  for (const double far : {0.0, 2000.0}) {
    SCOPED_TRACE(far);
    std::vector<TExcaElementRec> row;
    for (int i = 0; i < 80; ++i) {
      const float x = static_cast<float>(far) + 6.0f * static_cast<float>(i), y = jogs[i % 7];
      row.push_back(Element(Rect(x - 3.38f, y - 3.38f, x + 3.38f, y + 3.38f)));
    }
    ExcavationGroup g = Floor(row);
    test::ScopedDialogs dialogs;
    EXPECT_EQ(TraceExcaContours(g, {}), 1);
    ASSERT_EQ(g.ExcaFrameCount, 1);
    EXPECT_EQ(g.excaFrame[0].ptnum(), 4);
    // 480.76 m x 6.76 m = 3,249.94 m2, the corners up to 3 mm off.
    EXPECT_NEAR(g.excaFrame[0].areattl(), 480.76 * 6.76, 480.76 * 0.006);
  }
}

TEST(ContourTracing, RingAroundAHoleGivesTheOuterOutline) {
  ExcavationGroup g = Floor({Element(Rect(0, 0, 6, 1)), Element(Rect(5, 0, 6, 6)), Element(Rect(0, 5, 6, 6)),
                             Element(Rect(0, 0, 1, 6)), Element(Rect(2.5f, 5.5f, 3.5f, 7))});
  EXPECT_EQ(TraceExcaContours(g, {}), 1);
  ASSERT_EQ(g.ExcaFrameCount, 1);
  ExpectPoints(g.excaFrame[0], {{0, 0}, {6, 0}, {6, 6}, {3.5f, 6}, {3.5f, 7}, {2.5f, 7}, {2.5f, 6}, {0, 6}});
}

}  // namespace

}  // namespace mirn::excavation::contour
