/*
 * Checks the routines that lengthen a segment at both ends, the one that gives a segment's slope
 * as a part of a full turn, and the one that drops a point onto a reference line. The extensions
 * return nothing: they leave their ends in the ExtPoint fields of the shared state, where the next
 * extension overwrites them. The reference line is read from those same fields, so its test fills
 * them before the call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/geometry.h"

namespace mirn {
namespace {

class Extension : public ::testing::Test {
 protected:
  void SetUp() override { SharedGeometry() = SharedGeometryState{}; }
  // A reference to the live state, not a copy, so a read after a call sees that call's ends.
  const SharedGeometryState& St() { return SharedGeometry(); }
};

struct ExtCase {
  const char* name;
  // d is added at both ends, so the whole length grows by 2d; a negative d shortens the segment.
  float x1, y1, x2, y2, d;
  // A is the end moved out past the first point and B the one past the second, so reversing the
  // segment swaps them.
  float ax, ay, bx, by;
};

// For the 3, 4, 5 triangle the direction is 0.6, 0.8, so d = 1 puts A at -0.6, -0.8 and B at 3.6,
// 4.8. The nearly vertical row leans 0.0005, and both its ends take x = 1 from the first point.
TEST_F(Extension, ExtendSegmentEx) {
  const ExtCase rows[] = {
      {"oblique", 0, 0, 3, 4, 1, -0.6f, -0.8f, 3.6f, 4.8f},
      {"oblique reversed", 3, 4, 0, 0, 1, 3.6f, 4.8f, -0.6f, -0.8f},
      {"horizontal", 0, 0, 3, 0, 1, -1, 0, 4, 0},
      {"horizontal reversed", 3, 0, 0, 0, 1, 4, 0, -1, 0},
      {"vertical downward", 1, 4, 1, 1, 2, 1, 6, 1, -1},
      {"nearly vertical taken as vertical", 1, 0, 1.0005f, 3, 1, 1, -1, 1, 4},
      {"inwards", 0, 0, 10, 0, -1, 1, 0, 9, 0},
      {"second quadrant", 0, 0, -3, 4, 1, 0.6f, -0.8f, -3.6f, 4.8f},
  };
  for (const ExtCase& r : rows) {
    SCOPED_TRACE(r.name);
    ExtendSegmentEx(r.x1, r.y1, r.x2, r.y2, r.d);
    EXPECT_NEAR(St().ExtPointAX, r.ax, 2e-6);
    EXPECT_NEAR(St().ExtPointAY, r.ay, 2e-6);
    EXPECT_NEAR(St().ExtPointBX, r.bx, 2e-6);
    EXPECT_NEAR(St().ExtPointBY, r.by, 2e-6);
  }
}

TEST_F(Extension, ExtendSegment) {
  const ExtCase rows[] = {
      {"horizontal", 0, 0, 10, 0, 5, -5, 0, 15, 0},
      {"vertical", 1, 1, 1, 4, 2, 1, -1, 1, 6},
      {"oblique", 0, 0, 3, 4, 1, -0.6f, -0.8f, 3.6f, 4.8f},
      {"zero distance", 2, 3, 7, 9, 0, 2, 3, 7, 9},
      {"inwards", 0, 0, 10, 0, -1, 1, 0, 9, 0},
      {"third quadrant", 0, 0, -3, -4, 1, 0.6f, 0.8f, -3.6f, -4.8f},
  };
  for (const ExtCase& r : rows) {
    SCOPED_TRACE(r.name);
    ExtendSegment(r.x1, r.y1, r.x2, r.y2, r.d);
    EXPECT_NEAR(St().ExtPointAX, r.ax, 1e-5);
    EXPECT_NEAR(St().ExtPointAY, r.ay, 1e-5);
    EXPECT_NEAR(St().ExtPointBX, r.bx, 1e-5);
    EXPECT_NEAR(St().ExtPointBY, r.by, 1e-5);
  }
  // The snap makes the shared coordinate of axis-parallel results identical.
  ExtendSegment(0, 0, 10, 0, 5);
  // Exact equality is meant here: when the two ends differ by less than the snap distance in one
  // coordinate, B takes A's value.
  EXPECT_EQ(St().ExtPointAY, St().ExtPointBY);
  ExtendSegment(1, 1, 1, 4, 2);
  EXPECT_EQ(St().ExtPointAX, St().ExtPointBX);
}

TEST_F(Extension, ExtendSegmentSnapsCloseResults) {
  // Steep but not vertical: the x values differ by 0.0048 and are snapped.
  ExtendSegment(0, 0, 0.004f, 10, 1);
  // The slant is 0.004 over 10, so one unit outwards moves x by 0.0004. B would lie at 0.0044 but
  // takes A's x.
  EXPECT_NEAR(St().ExtPointAX, -0.0004f, 1e-6);
  EXPECT_EQ(St().ExtPointBX, St().ExtPointAX);
  EXPECT_NEAR(St().ExtPointBY, 11, 1e-5);
  // 0.006 apart: kept.
  ExtendSegment(0, 0, 0.006f, 10, 0);
  EXPECT_EQ(St().ExtPointAX, 0.0f);
  EXPECT_FLOAT_EQ(St().ExtPointBX, 0.006f);
  // Shorter than 0.005 both ways with D = 0: B ends equal to A.
  ExtendSegment(0, 0, 0.003f, 0.004f, 0);
  // The snap works on x and y separately, so 0.003 and 0.004 both vanish and the segment shrinks
  // to a point.
  EXPECT_EQ(St().ExtPointBX, St().ExtPointAX);
  EXPECT_EQ(St().ExtPointBY, St().ExtPointAY);
  EXPECT_EQ(St().ExtPointAX, 0.0f);
  // A zero-length segment gives finite results.
  ExtendSegment(2, 3, 2, 3, 1);
  // A zero-length segment has no direction of its own, so the test asks just for finite values.
  EXPECT_TRUE(std::isfinite(St().ExtPointAX) && std::isfinite(St().ExtPointBY));
}

TEST_F(Extension, TheTwoExtensionsDifferOnNearlyVerticalSegments) {
  // The Ex form moves a segment within 0.001 of vertical straight along x = X1;
  // the turn form follows the slope and only snaps B to A.
  ExtendSegmentEx(0, 0, 0.0005f, 3, 1);
  EXPECT_EQ(St().ExtPointAX, 0.0f);
  EXPECT_EQ(St().ExtPointBX, 0.0f);
  EXPECT_EQ(St().ExtPointBY, 4.0f);
  ExtendSegment(0, 0, 0.0005f, 3, 1);
  // Following the slope, A moves left by about 0.0005 / 3 = 0.00017, and B is then snapped to that
  // x, not to X1.
  EXPECT_LT(St().ExtPointAX, 0.0f);
  EXPECT_EQ(St().ExtPointBX, St().ExtPointAX);
  // Each call overwrites all four results.
  ExtendSegmentEx(5, 5, 6, 5, 1);
  EXPECT_EQ(St().ExtPointAX, 4.0f);
  EXPECT_EQ(St().ExtPointBY, 5.0f);
}

// The turn describes the line and not the direction of travel: both ways along a diagonal give
// 0.125, and a falling one gives -0.125. A zero-length segment counts as vertical, 0.25.
TEST_F(Extension, SegmentTurn) {
  const struct {
    float x1, y1, x2, y2;
    float turn;
  } rows[] = {
      {0, 0, 0, 5, 0.25f},      {0, 5, 0, 0, 0.25f},  {0, 0, 5, 0, 0.0f},
      {5, 0, 0, 0, 0.0f},       {0, 0, 1, 1, 0.125f}, {1, 1, 0, 0, 0.125f},
      {0, 0, 1, -1, -0.125f},   {3, 3, 3, 3, 0.25f},  {0, 0, 0.00009f, 5, 0.25f},  // tolerance is absolute
      {0, 0, 5, 0.00009f, 0.0f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x1 << "," << r.y1 << " -> " << r.x2 << "," << r.y2);
    EXPECT_FLOAT_EQ(SegmentTurn(r.x1, r.y1, r.x2, r.y2), r.turn);
  }
  EXPECT_NEAR(SegmentTurn(0, 0, 2, 1), std::atan(0.5) / 3.14159265358979 / 2, 1e-7);
}

// The foot plus the offset gives back the point: for 0, 4 and the line to 10, 10 the foot is 2, 2
// and the offset -2, 2. A foot outside the stretch from A to B gives no result: -4, -2 would land
// at -3, -3, before A.
TEST_F(Extension, FootOnRefLine) {
  const struct {
    const char* name;
    float ax, ay, bx, by;
    float x, y;
    bool found;
    RefLineFoot foot;
  } rows[] = {
      {"horizontal line", -100, 0, 100, 0, 3, 2, true, {3, 0, 0, 2}},
      {"below the line", -100, 0, 100, 0, -7, -1.5f, true, {-7, 0, 0, -1.5f}},
      {"oblique line", 0, 0, 10, 10, 0, 4, true, {2, 2, -2, 2}},
      {"vertical line", 5, -10, 5, 10, 8, 3, true, {5, 3, 3, 0}},
      {"foot beyond B", -100, 0, 100, 0, 150, 2, false, {}},
      {"foot beyond A (oblique)", 0, 0, 10, 10, -4, -2, false, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    SharedGeometryState& st = SharedGeometry();
    st.ExtPointAX = r.ax;
    st.ExtPointAY = r.ay;
    st.ExtPointBX = r.bx;
    st.ExtPointBY = r.by;
    std::optional<RefLineFoot> f = FootOnRefLine(r.y, r.x);  // y first
    // A mismatch ends the test here, before the foot is read from an empty result.
    ASSERT_EQ(f.has_value(), r.found);
    // Rows that expect no foot have nothing further to compare.
    if (!f) continue;
    EXPECT_NEAR(f->FootX, r.foot.FootX, 1e-5);
    EXPECT_NEAR(f->FootY, r.foot.FootY, 1e-5);
    EXPECT_NEAR(f->OffsetX, r.foot.OffsetX, 1e-5);
    EXPECT_NEAR(f->OffsetY, r.foot.OffsetY, 1e-5);
  }
}

}  // namespace
}  // namespace mirn
