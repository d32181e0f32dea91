// Outlines traced round members for the other users of the tracer (the
// outer contour alone: 盛土's frames, 境界 from the body frame, 枠長): the
// outer outline of the members' union at any angle and place, the slit to
// a court neither counted nor drawn, and the boundary written only by the
// 境界 tool's own trace.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/contour_tracing.h"
#include "handed_up.h"

namespace mirn::excavation::traced_outlines {
namespace {

using namespace handed_up;

// Traced for the outer contours alone, as the mound and border traces do.
ExcavationGroup Outer(const std::vector<TExcaElementRec>& members) {
  ExcavationGroup g;
  g.excavation = members;
  g.ExcaCount = static_cast<int>(members.size());
  g.MakeExcaFrames = 1;
  TraceExcaContours(g, ContourContext{});
  return g;
}

// Columns c m square at the crossings of grid lines at xs and ys, tied by
// girders w m wide between their faces along every line.
std::vector<TExcaElementRec> Tied(const std::vector<double>& xs, const std::vector<double>& ys, double c, double w,
                                  const Placement& at) {
  std::vector<TExcaElementRec> out;
  const double h = c / 2, b = w / 2;
  for (std::size_t i = 0; i < xs.size(); ++i)
    for (std::size_t j = 0; j < ys.size(); ++j) {
      const double x = xs[i], y = ys[j];
      out.push_back(Placed("C1", Square(x, y, c), at, -1.0f));
      if (i + 1 < xs.size())
        out.push_back(Placed("G1", {{x + h, y - b}, {xs[i + 1] - h, y - b}, {xs[i + 1] - h, y + b}, {x + h, y + b}},
                             at, -1.0f));
      if (j + 1 < ys.size())
        out.push_back(Placed("G1", {{x - b, y + h}, {x + b, y + h}, {x + b, ys[j + 1] - h}, {x - b, ys[j + 1] - h}},
                             at, -1.0f));
    }
  return out;
}

// k x k lines at 6 m, columns 0.8 m, girders 0.4 m.
std::vector<TExcaElementRec> Tied(int k, const Placement& at) {
  std::vector<double> lines;
  for (int i = 0; i < k; ++i) lines.push_back(6.0 * i);
  return Tied(lines, lines, 0.8, 0.4, at);
}

// The outer contour's area: the columns' extent (Lx + c) x (Ly + c) less
// the girders' set-back (c - w) / 2 along the outer spans, two sides of
// each direction, each span less a column: 2 x (Lx + Ly - 2 (k - 1) c) x
// (c - w) / 2 for a grid of k lines each way.
double OuterArea(const std::vector<double>& xs, const std::vector<double>& ys, double c, double w) {
  const double lx = xs.back() - xs.front(), ly = ys.back() - ys.front();
  const double spans = lx - double(xs.size() - 1) * c + ly - double(ys.size() - 1) * c;
  return (lx + c) * (ly + c) - 2 * spans * (c - w) / 2;
}

TEST(TracedOutlines, TiedMembersAreOneOutlineAtEveryAngleAndPlace) {
  for (const Placement& at : Sweep()) {
    SCOPED_TRACE(Name(at));
    // Two columns and a girder, once along x.
    std::vector<TExcaElementRec> pair = Tied(2, at);
    pair.pop_back();
    pair.erase(pair.begin() + 1);
    pair.resize(3);
    ExcavationGroup g = Outer(pair);
    ASSERT_EQ(g.ExcaFrameCount, 1);
    EXPECT_NEAR(g.excaFrame[0].areattl(), 3.36, 0.002);
    // 3 x 3 tied: the outer contour holds the courts, 12.8 x 12.8 less the
    // girders' 0.2 set back from the columns' faces along the 8 outer spans
    // of 5.2: 163.84 - 8 x 0.2 x 5.2 = 163.84 - 8.32 = 155.52.
    g = Outer(Tied(3, at));
    ASSERT_EQ(g.ExcaFrameCount, 1);
    EXPECT_NEAR(g.excaFrame[0].areattl(), 155.52, at.px == 3 ? 0.002 : 0.01);
  }
}

// 枠長 over a frame from below drawn as a ring down a slit: the outer
// contour 18.48 x 4 = 73.92 m, without the court and the slit.
TEST(TracedOutlines, FrameLengthLeavesOutTheSlit) {
  for (const Placement& at : Sweep()) {
    SCOPED_TRACE(Name(at));
    std::vector<TExcaElementRec> ring;
    for (double y : {0, 3, 6, 9, 12, 15})
      for (double x : {0, 3, 6, 9, 12, 15})
        if (x == 0 || x == 15 || y == 0 || y == 15) ring.push_back(Placed("F1", Square(x, y, 3.48), at, -1.6f));
    const ExcavationGroup below = HandedUp(ring);
    ASSERT_EQ(below.ExcaFrameCount, 1);
    ExcavationGroup g;
    g.excavation = {below.excaFrame[0]};
    g.ExcaCount = 1;
    g.ShowFrameLength = 1;
    g.MakeExcaFrames = 1;
    TraceExcaContours(g, ContourContext{});
    EXPECT_NEAR(g.FrameLength, 73.92, at.px == 3 ? 0.001 : 0.01);
    ASSERT_EQ(g.ExcaFrameCount, 1);
    for (int v = 0; v < g.excaFrame[0].ptnum(); ++v) EXPECT_FALSE(SlitSide(g.excaFrame[0], v));
  }
}

// The boundary is the contour only for the 境界 tool's trace: a trace for
// the floor above in the same mode keeps the boundary the user has.
TEST(TracedOutlines, OnlyTheBorderTraceWritesTheBoundary) {
  for (const bool toBorder : {false, true}) {
    ExcavationGroup g;
    g.excavation = {Element("F1", rig::Rect(0, 0, 4, 4), -1.6f)};
    g.ExcaCount = 1;
    g.MakeExcaFrames = 1;
    g.BorderFromBody = 1;
    g.PlanMode = 44;
    g.CurBorder = 0;
    g.BorderCount[0] = 5;
    g.BorderX[0][2] = 99;
    ContourContext ctx;
    ctx.toBorder = toBorder;
    TraceExcaContours(g, ctx);
    if (toBorder) {
      EXPECT_EQ(g.BorderCount[0], 5);  // four corners and the first again
      EXPECT_NE(g.BorderX[0][2], 99);
    } else {
      EXPECT_EQ(g.BorderX[0][2], 99);
    }
  }
}


// Random tied grids with a fixed seed: 2 to 6 lines each way at spans of
// 3 to 9 m, columns 0.5 to 1.0 m, girders narrower by 0.1 to 0.4 m, turned
// at any angle or a hair off one, up to 5 km out: one outline of the outer
// contour's area by hand.
TEST(TracedOutlines, RandomTiedGridsAreOneOutline) {
  std::mt19937 rng(125);
  auto real = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  for (int n = 0; n < 200; ++n) {
    auto lines = [&] {
      std::vector<double> out{0};
      const int k = 2 + static_cast<int>(rng() % 5);
      while (static_cast<int>(out.size()) < k) out.push_back(out.back() + std::round(real(3, 9) * 10) / 10);
      return out;
    };
    const std::vector<double> xs = lines(), ys = lines();
    const double c = std::round(real(0.5, 1.0) * 20) / 20, w = c - std::round(real(0.1, 0.4) * 20) / 20;
    double deg = real(0, 360);
    if (rng() % 2) deg = 15.0 * double(rng() % 24) + (rng() % 2 ? 0.7 : -0.3);
    const bool far = rng() % 2;
    const Placement at{deg, 0, 0, far ? real(-5000, 5000) : 0, far ? real(-5000, 5000) : 0};
    SCOPED_TRACE("grid " + std::to_string(n) + ": " + std::to_string(xs.size()) + " x " + std::to_string(ys.size()) +
                 ", c " + std::to_string(c) + ", w " + std::to_string(w) + ", " + Name(at));
    const ExcavationGroup g = Outer(Tied(xs, ys, c, w, at));
    ASSERT_EQ(g.ExcaFrameCount, 1);
    // Far out the float vertices stand 0.25 mm off along the outline.
    const double outline = 2 * (xs.back() + ys.back()) + 8 * c;
    EXPECT_NEAR(g.excaFrame[0].areattl(), OuterArea(xs, ys, c, w), far ? 0.0005 * outline : 0.002 + 1e-5 * outline);
  }
}

}  // namespace
}  // namespace mirn::excavation::traced_outlines
