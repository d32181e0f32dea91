/*
 * Pushes both ends of a segment outward along its direction and leaves the new ends in the shared
 * geometry state. The three extenders differ in how they find the direction: from the axis, from
 * turns through ArcTurn, or from the unit vector. FootOnRefLine then takes those stored ends as
 * its reference line, so a caller extends first and asks for the foot before another extension
 * overwrites them. SegmentTurn stands apart and touches no shared state.
 */
#include <cmath>

#include "geometry/geometry.h"

namespace mirn {

namespace {

using Ext = long double;

Ext Sqr(Ext v) { return v * v; }

float SegmentLength(float x1, float y1, float x2, float y2) {
  return static_cast<float>(std::sqrt(Sqr(Ext(x1) - x2) + Sqr(Ext(y1) - y2)));
}

}  // namespace

void ExtendSegmentEx(float x1, float y1, float x2, float y2, float d) {
  SharedGeometryState& st = SharedGeometry();
  float ax, ay, bx, by;
  // Within 0.001 of vertical, both results take x1, so the extended segment is exactly vertical.
  // The order of y1 and y2 decides which end goes down: y from 2 to 5 with d = 1 gives 1 and 6, y
  // from 5 to 2 gives 6 and 1.
  if (std::fabs(Ext(x1) - x2) < 0.001L) {
    ax = x1;
    bx = x1;
    if (y1 <= y2) {
      ay = static_cast<float>(Ext(y1) - d);
      by = static_cast<float>(Ext(y2) + d);
    } else {
      ay = static_cast<float>(Ext(y1) + d);
      by = static_cast<float>(Ext(y2) - d);
    }
  } else if (std::fabs(Ext(y1) - y2) < 0.001L) {
    ay = y1;
    by = y1;
    if (x1 <= x2) {
      ax = static_cast<float>(Ext(x1) - d);
      bx = static_cast<float>(Ext(x2) + d);
    } else {
      ax = static_cast<float>(Ext(x1) + d);
      bx = static_cast<float>(Ext(x2) - d);
    }
  } else {
    const float len = SegmentLength(x1, y1, x2, y2);
    // t1 is the direction of P1 seen from P2: the turn starts at the point len to the right of P2
    // and ends at P1. A step of d from P1 in that direction leads away from P2. For (0, 0) to (3,
    // 4) with d = 5, A lands at (-3, -4) and B at (6, 8).
    const float t1 = ArcTurn(static_cast<float>(Ext(x2) + len), y2, x2, y2, x1, y1, len);
    ax = static_cast<float>(x1 + d * std::cos(kTwoPi * t1));
    ay = static_cast<float>(y1 + d * std::sin(kTwoPi * t1));
    const float t2 = ArcTurn(static_cast<float>(Ext(x1) + len), y1, x1, y1, x2, y2, len);
    bx = static_cast<float>(x2 + d * std::cos(kTwoPi * t2));
    by = static_cast<float>(y2 + d * std::sin(kTwoPi * t2));
    if (std::fabs(Ext(ax) - bx) < 0.005L) bx = ax;
    if (std::fabs(Ext(ay) - by) < 0.005L) by = ay;
  }
  st.ExtPointAX = ax;
  st.ExtPointAY = ay;
  st.ExtPointBX = bx;
  st.ExtPointBY = by;
}

void ExtendSegment(float x1, float y1, float x2, float y2, float d) {
  SharedGeometryState& st = SharedGeometry();
  if ((x1 == x2) != (y1 == y2)) {
    // Along an axis the turns are quarter turns: each end moves straight
    // away from the other, as the turns would move it but for the last bits
    // of their cosines.
    const int sx = (x2 > x1) - (x2 < x1), sy = (y2 > y1) - (y2 < y1);
    // Example: (2, 0) to (2, 5) with d = 1 has sx = 0 and sy = 1, which gives A = (2, -1) and B =
    // (2, 6).
    st.ExtPointAX = static_cast<float>(Ext(x1) - Ext(sx) * d);
    st.ExtPointAY = static_cast<float>(Ext(y1) - Ext(sy) * d);
    st.ExtPointBX = static_cast<float>(Ext(x2) + Ext(sx) * d);
    st.ExtPointBY = static_cast<float>(Ext(y2) + Ext(sy) * d);
  } else {
    float len = SegmentLength(x1, y1, x2, y2);
    const float t1 = ArcTurn(static_cast<float>(Ext(x2) + len), y2, x2, y2, x1, y1, len);
    st.ExtPointAX = static_cast<float>(std::cos(kPi * t1 * 2) * d + x1);
    st.ExtPointAY = static_cast<float>(std::sin(kPi * t1 * 2) * d + y1);
    len = SegmentLength(x1, y1, x2, y2);
    const float t2 = ArcTurn(static_cast<float>(Ext(x1) + len), y1, x1, y1, x2, y2, len);
    st.ExtPointBX = static_cast<float>(std::cos(kPi * t2 * 2) * d + x2);
    st.ExtPointBY = static_cast<float>(std::sin(kPi * t2 * 2) * d + y2);
  }
  // B takes A's coordinate, never the reverse, so a result that is nearly parallel to an axis
  // becomes exactly parallel. This runs after both branches, the axis one included.
  if (std::fabs(Ext(st.ExtPointAX) - st.ExtPointBX) < 0.005L) st.ExtPointBX = st.ExtPointAX;
  if (std::fabs(Ext(st.ExtPointAY) - st.ExtPointBY) < 0.005L) st.ExtPointBY = st.ExtPointAY;
}

void ExtendSegmentAlong(float x1, float y1, float x2, float y2, float d) {
  const Ext dx = Ext(x2) - x1, dy = Ext(y2) - y1;
  // Besides handing axis-parallel segments over, this test keeps len above zero for the divisions
  // below, since both differences are nonzero past it.
  if (dx == 0 || dy == 0) {
    ExtendSegment(x1, y1, x2, y2, d);
    return;
  }
  SharedGeometryState& st = SharedGeometry();
  // ux and uy already carry the distance d: for dx = 3, dy = 4 and d = 10, len is 5 and the step
  // is (6, 8).
  const Ext len = std::sqrt(Sqr(dx) + Sqr(dy)), ux = dx / len * d, uy = dy / len * d;
  st.ExtPointAX = static_cast<float>(x1 - ux);
  st.ExtPointAY = static_cast<float>(y1 - uy);
  st.ExtPointBX = static_cast<float>(x2 + ux);
  st.ExtPointBY = static_cast<float>(y2 + uy);
  if (std::fabs(Ext(st.ExtPointAX) - st.ExtPointBX) < 0.005L) st.ExtPointBX = st.ExtPointAX;
  if (std::fabs(Ext(st.ExtPointAY) - st.ExtPointBY) < 0.005L) st.ExtPointBY = st.ExtPointAY;
}

// The arctangent of dy / dx does not depend on which end comes first: (0, 0) to (1, 1) and its
// reverse both give 0.125. The vertical test comes first, which avoids a division by zero and
// gives 0.25 to a segment of no length.
float SegmentTurn(float x1, float y1, float x2, float y2) {
  const float dx = static_cast<float>(Ext(x2) - x1);
  if (std::fabs(dx) < 0.0001L) return 0.25f;
  const float dy = static_cast<float>(Ext(y2) - y1);
  if (std::fabs(dy) < 0.0001L) return 0.0f;
  return static_cast<float>(std::atan(Ext(dy) / dx) / kPi / 2);
}

std::optional<RefLineFoot> FootOnRefLine(float y, float x) {
  const SharedGeometryState& st = SharedGeometry();
  // (a, b) is the reference line's vector turned by a quarter, so the probe through (X, Y) is
  // perpendicular to the line and reaches one line length to each side. For the line (0, 0) to
  // (10, 0) and the point (4, 3), the probe runs from (4, 13) to (4, -7), the foot is (4, 0) and
  // the offset (0, 3).
  const float a = static_cast<float>(Ext(st.ExtPointAY) - st.ExtPointBY);
  const float b = static_cast<float>(Ext(st.ExtPointBX) - st.ExtPointAX);
  const TFloatSegment line{st.ExtPointAX, st.ExtPointAY, st.ExtPointBX, st.ExtPointBY};
  const TFloatSegment probe{static_cast<float>(Ext(x) + a), static_cast<float>(Ext(y) + b),
                            static_cast<float>(Ext(x) - a), static_cast<float>(Ext(y) - b)};
  TFloatPoint p;
  if (!SegmentIntersection(line, probe, p)) return std::nullopt;
  return RefLineFoot{p.X, p.Y, static_cast<float>(Ext(x) - p.X), static_cast<float>(Ext(y) - p.Y)};
}

}  // namespace mirn
