// Outlines traced round members for the other users of the tracer (the
// outer contour alone: 盛土's frames, 境界 from the body frame, 枠長): the
// outer outline of the members' union at any angle and place, the slit to
// a court neither counted nor drawn, and the boundary written only by the
// 境界 tool's own trace.
#include <gtest/gtest.h>

#include <cmath>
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

// Columns 0.8 m square at every crossing of a k x k grid at 6 m, tied by
// girders 0.4 m wide between their faces along every grid line: k² x 0.64
// + 2 x k x (k - 1) x 0.4 x 5.2 m2. Two columns and one girder: 3.36 m2.
std::vector<TExcaElementRec> Tied(int k, const Placement& at) {
  std::vector<TExcaElementRec> out;
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) {
      out.push_back(Placed("C1", Square(6.0 * i, 6.0 * j, 0.8), at, -1.0f));
      if (i + 1 < k)
        out.push_back(Placed("G1", {{6.0 * i + 0.4, 6.0 * j - 0.2}, {6.0 * i + 5.6, 6.0 * j - 0.2},
                                    {6.0 * i + 5.6, 6.0 * j + 0.2}, {6.0 * i + 0.4, 6.0 * j + 0.2}},
                             at, -1.0f));
      if (j + 1 < k)
        out.push_back(Placed("G1", {{6.0 * i - 0.2, 6.0 * j + 0.4}, {6.0 * i + 0.2, 6.0 * j + 0.4},
                                    {6.0 * i + 0.2, 6.0 * j + 5.6}, {6.0 * i - 0.2, 6.0 * j + 5.6}},
                             at, -1.0f));
    }
  return out;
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

}  // namespace
}  // namespace mirn::excavation::traced_outlines
