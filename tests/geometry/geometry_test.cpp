/*
 * Checks the plane geometry routines against tables worked out by hand: rounding, line crossings,
 * the part of a circle an arc covers, crossings of segments and arcs, and arc length and rise. The
 * crossing routines take a mode from the shared geometry state besides their arguments and may
 * change it, so a row sets the mode just before its call and reads it back after. Results come
 * through reference arguments, which the loops fill beforehand with values a correct call must
 * overwrite or leave alone. The order of the two points is part of what the tables fix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/geometry.h"

namespace mirn {
namespace {

// No row expects -777 as a real coordinate, so a point still holding it was left alone by the
// call.
constexpr float kNoPoint = -777.0f;  // marks a point the routine must not write

class Geometry : public ::testing::Test {
 protected:
  // The state outlives a test, so a mode left by one test would otherwise change the crossings
  // found in the next.
  void SetUp() override { SharedGeometry() = SharedGeometryState{}; }
  // Gives a reference into the shared state, so assigning to Mode() sets what the next call reads,
  // and reading it shows what that call left.
  std::int32_t& Mode() { return SharedGeometry().IntersectMode; }
};

// Ties go to the even thousandth: 0.0625 gives 62.5 and so 0.062, while 0.1875 gives 187.5 and so
// 0.188. The float nearest -1.2345 lies slightly beyond it, so it is no tie and gives -1.235. A
// product by 1000 rounded back to float would be exactly -1234.5 and go to -1.234, so the row
// needs wider arithmetic. Infinity, NaN and huge values give 0.
TEST_F(Geometry, Round3) {
  const struct {
    float in;
    float out;
  } rows[] = {
      {1.0004f, 1.0f},    {1.2346f, 1.235f},  {-1.2345f, -1.235f}, {0.0625f, 0.062f},  // 62.5: to even
      {0.1875f, 0.188f},  {0.0004f, 0.0f},    {-0.0004f, 0.0f},    {12345.678f, 12345.678f},
      {1e20f, 0.0f},      // out of the 64-bit range
      {std::numeric_limits<float>::infinity(), 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.in);
    // The match is exact, so the result must be the float nearest the decimal. A negative zero
    // still passes as 0.
    EXPECT_EQ(Round3(r.in), r.out);
  }
}

TEST_F(Geometry, SmallHelpers) {
  TFloatPoint p{kNoPoint, kNoPoint};
  EXPECT_FALSE(LineCrossing(p, 1, 1, 0, 2));  // parallel: P untouched
  EXPECT_EQ(p.X, kNoPoint);
  // The arguments are both slopes, then both intercepts: y = x and y = -x + 2 meet at x = 2 / (1 +
  // 1) = 1.
  EXPECT_TRUE(LineCrossing(p, 1, -1, 0, 2));
  EXPECT_FLOAT_EQ(p.X, 1);
  EXPECT_FLOAT_EQ(p.Y, 1);
  EXPECT_TRUE(SamePoint({1, 2}, {1, 2}));
  // A gap of 0.0001 already makes two points different, a far stricter test than the 0.001
  // tolerance of the crossing rows.
  EXPECT_FALSE(SamePoint({1, 2}, {1, 2.0001f}));
  EXPECT_EQ(MinSingle(-1, 2), -1);
  EXPECT_EQ(MaxSingle(-1, 2), 2);
}

// The turn is the fraction of a full circle run counter-clockwise from the first point to the
// second, so swapping the points gives the rest of the circle: 1/12 becomes 11/12. Equal points
// give 0, not a whole turn. The two rows with written-out decimals end at 185 and 200 degrees;
// from 10 degrees that is 175/360 and 190/360, one on either side of a half turn.
TEST_F(Geometry, ArcTurn) {
  const float c30 = std::cos(3.14159265f / 6), s30 = 0.5f;
  const float c10 = std::cos(10 * 3.14159265f / 180), s10 = std::sin(10 * 3.14159265f / 180);
  const struct {
    float x1, y1, x2, y2;
    float turn;
  } rows[] = {
      {1, 0, 0, 1, 0.25f},
      {0, 1, 1, 0, 0.75f},
      {1, 0, -1, 0, 0.5f},
      {1, 0, 1, 0, 0.0f},
      {1, 0, 0, -1, 0.75f},
      {0, -1, 1, 0, 0.25f},
      {-1, 0, 1, 0, 0.5f},
      {1, 0, c30, s30, 1.0f / 12},             // same quadrant, shorter way
      {c30, s30, 1, 0, 11.0f / 12},            // same quadrant, longer way
      {1, 0, -c30, -s30, 7.0f / 12},           // opposite quadrants, longer way
      {c10, s10, -c10, -s10, 0.5f},            // opposite points
      {c10, s10, -0.996194698f, -0.0871557f, 175.0f / 360},  // opposite quadrants, shorter way
      {c10, s10, -0.93969262f, -0.34202014f, 190.0f / 360},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x1 << "," << r.y1 << " -> " << r.x2 << "," << r.y2);
    // The centre goes between the two points in the argument list. The slack of 2e-6 of a turn is
    // about 0.0007 degrees.
    EXPECT_NEAR(ArcTurn(r.x1, r.y1, 0, 0, r.x2, r.y2, 1), r.turn, 2e-6);
  }
  // Exact results where the chord gives them.
  EXPECT_EQ(ArcTurn(1, 0, 0, 0, 0, 1, 1), 0.25f);
  EXPECT_EQ(ArcTurn(1, 0, 0, 0, -1, 0, 1), 0.5f);
  // Off-centre circle and larger radius.
  EXPECT_NEAR(ArcTurn(15, 5, 10, 5, 10, 10, 5), 0.25f, 1e-6);
  // A chord within 0.0005 of the diameter counts as a half turn.
  EXPECT_EQ(ArcTurn(1, 0, 0, 0, -1, 0.0001f, 1), 0.5f);
}

struct SegCase {
  const char* name;
  TFloatSegment a, b;
  std::int32_t mode;
  bool crosses;
  // Some rows expect a point although nothing crosses, as 1.5, 1.5 past A's end at 1, 1. P
  // therefore means a crossing only when the call returned true.
  TFloatPoint p;        // expected P (kNoPoint: untouched)
  // The mode is mostly used up by one call and falls back to 0, but two vertical segments keep
  // 7777 and a refused shared end keeps 5555.
  std::int32_t modeAfter;
};

// With mode 0 a point where both segments end is refused, while an end of B inside A counts. 7777
// admits the shared end, 5555 lets two overlapping vertical segments report a point, and 8888
// tests B as a single point against A. In the row near zero, y = x meets y = -x + 0.0016 at
// 0.0008, which must come out as 0.
TEST_F(Geometry, SegmentIntersection) {
  const SegCase rows[] = {
      {"diagonals", {0, 0, 2, 2}, {0, 2, 2, 0}, 0, true, {1, 1}, 0},
      {"shared end refused", {0, 0, 1, 1}, {1, 1, 2, 0}, 0, false, {kNoPoint, kNoPoint}, 0},
      {"shared end refused keeps 5555", {0, 0, 1, 1}, {2, 0, 1, 1}, 5555, false, {kNoPoint, kNoPoint}, 5555},
      {"shared end with 7777", {0, 0, 1, 1}, {1, 1, 2, 0}, 7777, true, {1, 1}, 0},
      {"parallel", {0, 0, 2, 0}, {0, 1, 2, 1}, 0, false, {kNoPoint, kNoPoint}, 0},
      {"parallel resets 7777", {0, 0, 2, 0}, {0, 1, 2, 1}, 7777, false, {kNoPoint, kNoPoint}, 0},
      {"collinear overlap", {0, 0, 2, 1}, {1, 0.5f, 3, 1.5f}, 0, false, {kNoPoint, kNoPoint}, 0},
      {"collinear touching with 7777", {0, 0, 1, 0}, {1, 0, 2, 0}, 7777, false, {kNoPoint, kNoPoint}, 0},
      {"vertical x horizontal", {1, 0, 1, 2}, {0, 1, 2, 1}, 0, true, {1, 1}, 0},
      {"horizontal x vertical", {0, 1, 2, 1}, {1, 0, 1, 2}, 0, true, {1, 1}, 0},
      {"snapped to B's end", {0, 1, 2, 1}, {1.0004f, 0, 1, 2}, 0, true, {1, 1}, 0},
      {"lines cross outside", {0, 0, 1, 1}, {0, 3, 3, 0}, 0, false, {1.5f, 1.5f}, 0},
      {"T at B's end, mode 0", {0, 0, 4, 0}, {2, 0, 2, 3}, 0, true, {2, 0}, 0},
      {"near zero snapped to 0", {-1, -1, 1, 1}, {-1, 1.0016f, 1, -0.9984f}, 0, true, {0, 0}, 0},
      {"both vertical", {0, 0, 0, 2}, {0, 1, 0, 3}, 0, false, {kNoPoint, kNoPoint}, 0},
      {"both vertical keeps 7777", {0, 0, 0, 2}, {0, 1, 0, 3}, 7777, false, {kNoPoint, kNoPoint}, 7777},
      {"both vertical with 5555", {0, 0, 0, 2}, {0, 1, 0, 3}, 5555, true, {0, 1}, 0},
      {"both vertical apart, 5555", {0, 0, 0, 2}, {0, 3, 0, 4}, 5555, false, {0, 3}, 0},
      {"point on segment", {0, 0, 4, 2}, {2, 1, 2, 1}, 8888, true, {2, 1}, 0},
      {"point at end", {0, 0, 4, 2}, {0, 0, 0, 0}, 8888, true, {0, 0}, 0},
      {"point off segment", {0, 0, 4, 0}, {2, 0.5f, 2, 0.5f}, 8888, false, {2, 0.5f}, 0},
      // Only the bounding box of A is tested, so a point beside an oblique A passes.
      {"point beside oblique segment", {0, 0, 4, 2}, {2, 1.5f, 2, 1.5f}, 8888, true, {2, 1.5f}, 0},
      // Snapped onto A, then back onto B's own end.
      {"point within 0.001", {0, 0, 4, 0}, {2, 0.0009f, 2, 0.0009f}, 8888, true, {2, 0.0009f}, 0},
      {"point beyond end", {0, 0, 4, 0}, {4.01f, 0, 4.01f, 0}, 8888, false, {4.01f, 0}, 0},
  };
  for (const SegCase& r : rows) {
    SCOPED_TRACE(r.name);
    // Set again for each row, because the call before may have reset it.
    Mode() = r.mode;
    TFloatPoint p{kNoPoint, kNoPoint};
    EXPECT_EQ(SegmentIntersection(r.a, r.b, p), r.crosses);
    // This comparison allows four float steps, which near 0 is next to nothing, so the snapped
    // zero has to be a real zero.
    EXPECT_FLOAT_EQ(p.X, r.p.X);
    EXPECT_FLOAT_EQ(p.Y, r.p.Y);
    EXPECT_EQ(Mode(), r.modeAfter);
  }
}

// A full circle is an arc whose start and end coincide. Where that point lies matters, since a
// crossing there is refused in mode 0.
TArcRec Circle(float cx, float cy, float r, float sx, float sy) {
  return TArcRec{cx, cy, 0, 0, 0, r, sx, sy, sx, sy};
}

// The arc runs counter-clockwise from start to end: from 1, 0 to -1, 0 about the origin it holds
// 0, 1 but not 0, -1.
TArcRec Arc(float cx, float cy, float r, float sx, float sy, float ex, float ey) {
  return TArcRec{cx, cy, 0, 0, 0, r, sx, sy, ex, ey};
}

struct ArcCase {
  const char* name;
  TArcRec arc;
  TFloatSegment seg;
  std::int32_t mode;
  // The flags belong to fixed places: when the first crossing is refused, the second stays in p2
  // and does not move up.
  bool found1, found2;
  TFloatPoint p1, p2;
};

// The point with the larger x comes first, whichever way the segment runs, and on a vertical
// segment the upper one. A tangent reports the same point twice. Points are rounded to 0.001, and
// a segment's end may fall short by that much: -1.0005 still reaches the crossing at -1, while
// -1.002 does not.
TEST_F(Geometry, SegmentArcIntersection) {
  const TArcRec unit = Circle(0, 0, 1, 1, 0);
  const TArcRec upper = Arc(0, 0, 1, 1, 0, -1, 0);
  const TFloatPoint none{kNoPoint, kNoPoint};
  const ArcCase rows[] = {
      {"circle's start refused", unit, {-2, 0, 2, 0}, 0, false, true, none, {-1, 0}},
      {"circle's start with 7777", unit, {-2, 0, 2, 0}, 7777, true, true, {1, 0}, {-1, 0}},
      {"vertical segment", unit, {0, -2, 0, 2}, 0, true, true, {0, 1}, {0, -1}},
      {"oblique, rounded to 0.001", unit, {-2, -2, 2, 2}, 0, true, true, {0.707f, 0.707f}, {-0.707f, -0.707f}},
      {"missed", unit, {-2, 3, 2, 3}, 0, false, false, none, none},
      {"tangent", unit, {-2, 1, 2, 1}, 0, true, true, {0, 1}, {0, 1}},
      {"segment too short", unit, {-0.5f, 0, 0.5f, 0}, 0, false, false, none, none},
      {"end within 0.001 of the box", unit, {-2, 0, -1.0005f, 0}, 0, false, true, none, {-1, 0}},
      {"end 0.002 short of the box", unit, {-2, 0, -1.002f, 0}, 0, false, false, none, none},
      {"half arc: lower crossing off the arc", upper, {0, -2, 0, 2}, 7777, true, false, {0, 1}, none},
      {"half arc ends refused", upper, {-2, 0, 2, 0}, 0, false, false, none, none},
      {"half arc ends with 7777", upper, {-2, 0, 2, 0}, 7777, true, true, {1, 0}, {-1, 0}},
      {"off-centre circle", Circle(10, 5, 5, 15, 5), {10, 0, 10, 20}, 0, true, true, {10, 10}, {10, 0}},
  };
  for (const ArcCase& r : rows) {
    SCOPED_TRACE(r.name);
    Mode() = r.mode;
    // The flags start as the opposite of what is expected, so the call must write both, even when
    // it finds nothing.
    bool f1 = !r.found1, f2 = !r.found2;
    TFloatPoint p1 = none, p2 = none;
    EXPECT_EQ(SegmentArcIntersection(r.arc, r.seg, f1, f2, p1, p2), r.found1 || r.found2);
    EXPECT_EQ(f1, r.found1);
    EXPECT_EQ(f2, r.found2);
    EXPECT_FLOAT_EQ(p1.X, r.p1.X);
    EXPECT_FLOAT_EQ(p1.Y, r.p1.Y);
    EXPECT_FLOAT_EQ(p2.X, r.p2.X);
    EXPECT_FLOAT_EQ(p2.Y, r.p2.Y);
    EXPECT_EQ(Mode(), 0);
  }
}

struct ArcArcCase {
  const char* name;
  TArcRec a, b;
  std::int32_t mode;
  bool found1, found2;
  TFloatPoint p1, p2;
};

// With level centres the upper point comes first, otherwise the one with the larger x. Circles
// about 0, 0 and 1, 1 meet at 1, 0 and 0, 1; moving A's start from -1, 0 to 1, 0 makes mode 0
// refuse the first.
TEST_F(Geometry, ArcArcIntersection) {
  const TFloatPoint none{kNoPoint, kNoPoint};
  // Unit circles with centres 1 apart meet halfway, at a height of sqrt(1 - 0.25), about 0.866025.
  const float h = std::sqrt(0.75f);
  const ArcArcCase rows[] = {
      {"centres level", Circle(0, 0, 1, 1, 0), Circle(1, 0, 1, 2, 0), 0, true, true, {0.5f, h}, {0.5f, -h}},
      {"centres one above the other", Circle(0, 0, 1, 1, 0), Circle(0, 1, 1, 1, 1), 0, true, true, {h, 0.5f}, {-h, 0.5f}},
      {"oblique centres", Circle(0, 0, 1, -1, 0), Circle(1, 1, 1, 2, 1), 0, true, true, {1, 0}, {0, 1}},
      {"crossing at A's start refused", Circle(0, 0, 1, 1, 0), Circle(1, 1, 1, 2, 1), 0, false, true, none, {0, 1}},
      {"crossing at A's start with 7777", Circle(0, 0, 1, 1, 0), Circle(1, 1, 1, 2, 1), 7777, true, true, {1, 0}, {0, 1}},
      {"upper half against a circle", Arc(0, 0, 1, 1, 0, -1, 0), Circle(1, 0, 1, 2, 0), 0, true, false, {0.5f, h}, none},
      {"concentric", Circle(0, 0, 1, 1, 0), Circle(0.004f, 0, 2, 2, 0), 0, false, false, none, none},
      {"apart", Circle(0, 0, 1, 1, 0), Circle(5, 0, 1, 6, 0), 0, false, false, none, none},
      {"apart, oblique", Circle(0, 0, 1, 1, 0), Circle(3, 3, 1, 4, 3), 0, false, false, none, none},
      {"one inside the other, stacked", Circle(0, 0, 3, 3, 0), Circle(0, 0.5f, 1, 1, 0.5f), 0, false, false, none, none},
  };
  for (const ArcArcCase& r : rows) {
    SCOPED_TRACE(r.name);
    Mode() = r.mode;
    bool f1 = !r.found1, f2 = !r.found2;
    TFloatPoint p1 = none, p2 = none;
    EXPECT_EQ(ArcArcIntersection(r.a, r.b, f1, f2, p1, p2), r.found1 || r.found2);
    EXPECT_EQ(f1, r.found1);
    EXPECT_EQ(f2, r.found2);
    // Within 1e-5 a result rounded to 0.866 would fail, so these points are not rounded to 0.001
    // as those of a segment and an arc are.
    EXPECT_NEAR(p1.X, r.p1.X, 1e-5);
    EXPECT_NEAR(p1.Y, r.p1.Y, 1e-5);
    EXPECT_NEAR(p2.X, r.p2.X, 1e-5);
    EXPECT_NEAR(p2.Y, r.p2.Y, 1e-5);
    EXPECT_EQ(Mode(), 0);
  }
}

// Crossings with a steep line: the segment leans 5 cm over 20 m, and the
// second circle's centre lies 0.1 m above the first's (the common chord is
// nearly vertical). Expected values from the exact geometry; the candidate's
// Y follows from its X as a float, so a little slack is allowed.
TEST_F(Geometry, SteepLinesKeepTheirCrossings) {
  bool f1 = false, f2 = false;
  TFloatPoint p1{kNoPoint, kNoPoint}, p2{kNoPoint, kNoPoint};
  EXPECT_TRUE(SegmentArcIntersection(Circle(50, 50, 5, 55, 50), {52, 40, 52.05f, 60}, f1, f2, p1, p2));
  EXPECT_TRUE(f1 && f2);
  EXPECT_NEAR(p1.X, 52.0364, 1.5e-3);
  // The segment rises 20 over 0.05, a slope of 400. Floats near 52 are about 3.8e-6 apart, so one
  // step in X moves Y by about 0.0015.
  EXPECT_NEAR(p1.Y, 54.5665, 1.5e-3);
  EXPECT_NEAR(p2.X, 52.0136, 1.5e-3);
  EXPECT_NEAR(p2.Y, 45.4234, 1.5e-3);

  // With equal radii the common chord passes midway between the centres: in the second row the two
  // points average to 52, 50.1.
  const struct {
    TArcRec a, b;
    TFloatPoint p1, p2;
  } rows[] = {
      {Circle(20, 30, 3, 23, 30), Circle(23, 30.1f, 3, 26, 30.1f), {21.586539f, 27.453847f}, {21.413461f, 32.646153f}},
      {Circle(50, 50, 5, 55, 50), Circle(54, 50.2f, 5, 59, 50.2f), {52.228789f, 45.524232f}, {51.771211f, 54.675769f}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.b.CX);
    // Cleared so that a true left by the call before cannot pass for a result of this one.
    f1 = f2 = false;
    EXPECT_TRUE(ArcArcIntersection(r.a, r.b, f1, f2, p1, p2));
    EXPECT_TRUE(f1 && f2);
    EXPECT_NEAR(p1.X, r.p1.X, 1e-4);
    EXPECT_NEAR(p1.Y, r.p1.Y, 1e-4);
    EXPECT_NEAR(p2.X, r.p2.X, 1e-4);
    EXPECT_NEAR(p2.Y, r.p2.Y, 1e-4);
  }
}

// The length is the turn times the full circumference. Up to a half turn the rise is r * (1 -
// cos(half the angle)), 0.293 for a unit quarter. For three quarters that would give 1.707, but
// the expected rise is 1, so it stops at the radius.
TEST_F(Geometry, ArcLengthAndRise) {
  const float pi = 3.14159265358979f;
  const struct {
    const char* name;
    float r, cx, cy, sx, sy, ex, ey;
    float length, rise;
  } rows[] = {
      {"quarter", 1, 0, 0, 1, 0, 0, 1, pi / 2, 1 - std::cos(pi / 4)},
      {"three quarters (start and end swapped)", 1, 0, 0, 0, 1, 1, 0, 3 * pi / 2, 1},
      {"half", 2, 0, 0, 2, 0, -2, 0, 2 * pi, 2},
      {"no turn", 1, 0, 0, 1, 0, 1, 0, 0, 0},
      {"off-centre quarter", 3, 10, 5, 13, 5, 10, 8, 1.5f * pi, 3 - 3 * std::cos(pi / 4)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // After the radius come end, centre and start, each with y before x.
    EXPECT_FLOAT_EQ(ArcLength(r.r, r.ey, r.ex, r.cy, r.cx, r.sy, r.sx), r.length);
    EXPECT_FLOAT_EQ(ArcRise(r.r, r.ey, r.ex, r.cy, r.cx, r.sy, r.sx), r.rise);
  }
}

}  // namespace
}  // namespace mirn
