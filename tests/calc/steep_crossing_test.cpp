// Crossings of nearly vertical segments and the frame of a segment: the
// geometry under the end cuts of girders and walls.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/geometry.h"

namespace mirn {
namespace {

class SteepCrossing : public ::testing::Test {
 protected:
  void SetUp() override { SharedGeometry() = SharedGeometryState{}; }
};

// A probe 18 m long that leans 0.00015 m (just past the vertical test of
// 0.0001), crossed with the sides of a 1.8 m footing at y = ±0.9. The
// crossing lies on the side; its x, within 0.001 of both probe ends, is
// snapped to the first end and then to the second.
TEST_F(SteepCrossing, ALeaningProbeMeetsHorizontalSidesWhereTheyLie) {
  const struct {
    const char* name;
    TFloatSegment probe, side;
    float x, y;
  } rows[] = {
      {"lower side", {0.22515f, -10, 0.225f, 8}, {-1, -0.9f, 1, -0.9f}, 0.225f, -0.9f},
      {"upper side", {0.22515f, -10, 0.225f, 8}, {1, 0.9f, -1, 0.9f}, 0.225f, 0.9f},
      {"reversed probe", {0.225f, 8, 0.22515f, -10}, {-1, -0.9f, 1, -0.9f}, 0.22515f, -0.9f},
      {"leaning left", {6.22485f, -10, 6.225f, 8}, {5, -0.9f, 7, -0.9f}, 6.225f, -0.9f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TFloatPoint p;
    SharedGeometry().IntersectMode = kIntersectEnds;
    ASSERT_TRUE(SegmentIntersection(r.probe, r.side, p));
    EXPECT_EQ(p.X, r.x);
    EXPECT_EQ(p.Y, r.y);
  }
}

// Two steep segments: the first from (0, 0) to (0.0002, 10), the second from
// (0.0002, 0) to (0, 10); by symmetry they cross at (0.0001, 5).
TEST_F(SteepCrossing, TwoLeaningSegmentsCrossAtTheirMiddle) {
  TFloatPoint p;
  ASSERT_TRUE(SegmentIntersection({0, 0, 0.0002f, 10}, {0.0002f, 0, 0, 10}, p));
  EXPECT_EQ(p.X, 0.0f);  // |x| < 0.001 is written as 0
  EXPECT_NEAR(p.Y, 5.0f, 1e-6);
}

// Corners of a member rectangle in the frame of its segment: u along the
// segment from its midpoint, v a quarter turn to the left.
TEST(SegmentFrame, CornersFromTheUnitDirection) {
  const float c30 = static_cast<float>(std::sqrt(3.0L) / 2);
  const struct {
    const char* name;
    TFloatPoint p1, p2;
    float u, v;
    float x, y;
  } rows[] = {
      // M (6, 4); along +y: u to +y, v to -x.
      {"along y", {6, 0}, {6, 8}, -4, -0.2f, 6.2f, 0},
      {"along y, far end", {6, 0}, {6, 8}, 14, 0.2f, 5.8f, 18},
      // along -y: u to -y, v to +x; M (2, 5).
      {"against y", {2, 10}, {2, 0}, 5, 0.3f, 2.3f, 0},
      // along x: M (3, 1).
      {"along x", {0, 1}, {6, 1}, -13, 0.2f, -10, 1.2f},
      // 30°, M (4 c30, 2): (u, v) = (4, 0) gives (8 c30, 4); (0, 1) gives M + (-0.5, c30).
      {"at 30 degrees", {0, 0}, {8 * c30, 4}, 4, 0, 8 * c30, 4},
      {"at 30 degrees, across", {0, 0}, {8 * c30, 4}, 0, 1, 4 * c30 - 0.5f, 2 + c30},
      // a point: the frame of +x
      {"zero length", {1, 1}, {1, 1}, 2, 3, 3, 4},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const SegmentFrame f = FrameOfSegment(r.p1, r.p2);
    const TFloatPoint p = f.At(r.u, r.v);
    EXPECT_NEAR(p.X, r.x, 1e-6);
    EXPECT_NEAR(p.Y, r.y, 1e-6);
  }
  // Axis-parallel frames give the corners exactly.
  const TFloatPoint p = FrameOfSegment({6, 0}, {6, 8}).At(-14, -0.225f);
  EXPECT_EQ(p.X, 6.225f);
  EXPECT_EQ(p.Y, -10.0f);
  EXPECT_EQ(FrameOfSegment({6, 0}, {6, 8}).HalfLength, 4.0L);
}

}  // namespace
}  // namespace mirn
