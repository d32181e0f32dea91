/*
 * Finds where lines, segments and circular arcs cross, and measures arcs by turn, length, rise and
 * area. Angles are turns, fractions of a full circle counterclockwise, so 0.25 is a quarter.
 * Points and results are float, while the steps between are mostly long double to limit
 * cancellation. ArcTurn compares quadrants and lets ChordTurn work out the number; the arc
 * crossings, ArcLength and ArcRise rest on it. The three intersection functions take their mode
 * from one shared state and set it back to 0 once they have tested their candidates, so a caller
 * must set a special mode before each call.
 */
#include "geometry/geometry.h"

#include <cmath>

namespace mirn {

namespace {

using Ext = long double;

Ext Sqr(Ext v) { return v * v; }

constexpr float kMissing = 99999.0f;  // a missing candidate (outside every plan)

bool SameEnd(float x1, float y1, float x2, float y2) { return x1 == x2 && y1 == y2; }

// Moves P onto an end of the segment when within 0.001, coordinate by
// coordinate, then tests P against the segment's bounding box.
bool SnapAndTest(TFloatPoint& p, const TFloatSegment& s) {
  // The snaps change the caller's point, so a later test against another segment sees the moved
  // one. X and Y are treated separately and may come from different ends.
  if (std::fabs(Ext(p.X) - s.X1) < 0.001L) p.X = s.X1;
  if (std::fabs(Ext(p.Y) - s.Y1) < 0.001L) p.Y = s.Y1;
  if (std::fabs(Ext(p.X) - s.X2) < 0.001L) p.X = s.X2;
  if (std::fabs(Ext(p.Y) - s.Y2) < 0.001L) p.Y = s.Y2;
  // Exact comparison is enough here: a coordinate just outside an end has already been moved onto
  // it.
  return MinSingle(s.X1, s.X2) <= p.X && p.X <= MaxSingle(s.X1, s.X2) &&
         MinSingle(s.Y1, s.Y2) <= p.Y && p.Y <= MaxSingle(s.Y1, s.Y2);
}

// Whether a candidate lies inside the segment's bounding box, each bound
// passed strictly or within 0.001.
bool InSegmentBox(const TFloatPoint& c, const TFloatSegment& s) {
  // An exact hit on a bound passes through the second condition, its difference being 0. Only the
  // box is tested, so the candidate must already lie on the segment's line.
  auto above = [](float v, float lo) { return v > lo || std::fabs(Ext(v) - lo) < 0.001L; };
  auto below = [](float v, float hi) { return v < hi || std::fabs(Ext(v) - hi) < 0.001L; };
  return above(c.X, MinSingle(s.X1, s.X2)) && below(c.X, MaxSingle(s.X1, s.X2)) &&
         above(c.Y, MinSingle(s.Y1, s.Y2)) && below(c.Y, MaxSingle(s.Y1, s.Y2));
}

// Whether a point of the arc's circle lies on the arc. Turns within tol of
// the start or of the end are taken as that end; the ends count only when
// the mode allows them.
bool OnArc(const TArcRec& arc, const TFloatPoint& c, Ext tol, std::int32_t mode) {
  // Coinciding ends mean a whole circle. ArcTurn would see no distance between them and give 0,
  // which would leave no arc at all.
  float full = SameEnd(arc.StartX, arc.StartY, arc.EndX, arc.EndY)
                   ? 1.0f
                   : ArcTurn(arc.StartX, arc.StartY, arc.CX, arc.CY, arc.EndX, arc.EndY, arc.R);
  float t = ArcTurn(arc.StartX, arc.StartY, arc.CX, arc.CY, c.X, c.Y, arc.R);
  if (std::fabs(Ext(t)) < tol) t = 0;
  if (std::fabs(Ext(t) - full) < tol) t = full;
  // On a quarter arc, full is 0.25: a turn of 0.1 passes, 0.3 fails, and 0 or 0.25 passes only
  // with a mode above 7000.
  return (0 < t && t < full) || (t <= full && mode > 7000);
}

// Each half axis belongs to the quadrant it opens counterclockwise: (1, 0) is in 1, (0, 1) in 2,
// (-1, 0) in 3 and (0, -1) in 4. ArcTurn relies on a nonzero vector having exactly one quadrant.
int Quadrant(float x, float y) {
  if (x > 0 && y >= 0) return 1;
  if (x <= 0 && y > 0) return 2;
  if (x < 0 && y <= 0) return 3;
  if (x >= 0 && y < 0) return 4;
  return 1;  // the zero vector
}

}  // namespace

// One object for the whole program, created at the first call. A mode set through it stays until
// an intersection function resets it.
SharedGeometryState& SharedGeometry() {
  static SharedGeometryState state;
  return state;
}

// Rounds to three decimals: 1.2346 becomes 1234.6, then 1235, then 1.235.
float Round3(float x) {
  const Ext v = 1000.0L * x;
  // 2^63 bounds the 64-bit integers.
  constexpr Ext kLimit = 9223372036854775808.0L;
  // llrint has no defined result for values outside its range, so these, infinities and NaN give
  // 0.
  if (!std::isfinite(v) || v >= kLimit || v < -kLimit) return 0.0f;
  const long long n = std::llrint(v);  // to nearest, halves to even
  return static_cast<float>(Ext(n) / 1000.0L);
}

bool SamePoint(const TFloatPoint& p, const TFloatPoint& q) { return p.X == q.X && p.Y == q.Y; }

float MinSingle(float a, float b) { return a < b ? a : b; }

float MaxSingle(float a, float b) { return a > b ? a : b; }

// Equates the two lines y = slope * x + intercept. For y = x and y = -x + 4 it gives x = 4 / 2 = 2
// and y = 2. Exactly equal slopes return false and leave p unchanged.
bool LineCrossing(TFloatPoint& p, float slopeA, float slopeB, float interceptA,
                  float interceptB) {
  if (slopeA == slopeB) return false;
  p.X = static_cast<float>(-(Ext(interceptA) - interceptB) / (Ext(slopeA) - slopeB));
  p.Y = static_cast<float>(Ext(p.X) * slopeA + interceptA);
  return true;
}

// Turns a chord into the turn of its arc: h is half the chord and d the centre's distance from it.
// With r = 5 and a chord of 6, h = 3 and d = 4, so case 1 gives about 0.205 and case 3 the rest of
// the circle, about 0.795.
float ChordTurn(float x1, float y1, float x2, float y2, float r, std::int32_t caseCode) {
  float h = static_cast<float>(std::sqrt(Sqr(Ext(x1) - x2) + Sqr(Ext(y1) - y2)) / 2);
  // The absolute value keeps the root real when rounding makes h slightly longer than r.
  float d = static_cast<float>(std::sqrt(std::fabs(Sqr(r) - Sqr(h))));
  if (Round3(h) == 0) h = 0;
  if (Round3(d) == 0) d = 0;
  // A chord through the centre is a half turn whatever the caller chose; this also keeps d = 0 out
  // of the divisions below.
  if (d == 0) caseCode = 2;
  switch (caseCode) {
    case 1: return static_cast<float>(std::atan(Ext(h) / d) / kPi);
    case 2: return 0.5f;
    case 3: return static_cast<float>(1 - std::atan(Ext(h) / d) / kPi);
    default: return 0.0f;
  }
}

// The counterclockwise turn from point 1 to point 2 about the centre. A chord alone cannot tell an
// arc from its complement, so the quadrants choose: code 1 is under half a turn, 2 exactly half, 3
// over half. Both points are taken to lie at distance r.
float ArcTurn(float x1, float y1, float cx, float cy, float x2, float y2, float r) {
  const float ux = static_cast<float>(Ext(x1) - cx);
  const float uy = static_cast<float>(Ext(y1) - cy);
  const float vx = static_cast<float>(Ext(x2) - cx);
  const float vy = static_cast<float>(Ext(y2) - cy);
  const int qu = Quadrant(ux, uy);
  const int qv = Quadrant(vx, vy);
  std::int32_t code = 0;
  if (qu == qv) {
    // In the upper half a counterclockwise move goes left, in the lower half right.
    if (qu <= 2) {
      if (vx < ux) code = 1;
      if (vx > ux) code = 3;
    } else {
      if (vx > ux) code = 1;
      if (vx < ux) code = 3;
    }
    // An equal coordinate within one quadrant means practically the same direction, so the turn is
    // near 0 and not near 1. This must come after the comparisons, as it overrides them.
    if (vx == ux || vy == uy) code = 1;
  } else if (qv == qu % 4 + 1) {
    code = 1;  // the next quadrant counterclockwise
  } else if (qu == qv % 4 + 1) {
    code = 3;  // the previous quadrant
  } else {
    // For opposite quadrants the measure is the point straight across the centre: reaching it is
    // half a turn, stopping short is less, passing it is more.
    const float w = -ux;
    if (qu <= 2) {
      if (vx < w) code = 1;
      if (vx > w) code = 3;
    } else {
      if (vx < w) code = 3;
      if (vx > w) code = 1;
    }
    if (vx == w || vy == -uy) code = 2;
  }
  return ChordTurn(x1, y1, x2, y2, r, code);
}

// Takes the sector and corrects it by the triangle between centre and chord, subtracted below half
// a turn and added above. With r = 2, turn 0.25 and chord 2.828, the sector is 3.142 and the
// triangle 2, leaving about 1.142.
float ArcSegmentArea(float r, float turn, long double chord) {
  const Ext R = r;
  // The arc's height above its chord; exactly R at a half turn.
  const Ext h = turn == 0.5f ? R : R - R * std::cos(kPi * turn);
  if (h < R) return static_cast<float>(kPi * R * R * turn - (R - h) * chord / 2);
  if (h == R) return static_cast<float>(kPi * R * R / 2);
  return static_cast<float>(kPi * R * R * turn + (h - R) * chord / 2);
}

float ArcSegmentAreaBetween(TFloatPoint c, float r, TFloatPoint p1, TFloatPoint p2) {
  // The order of the points matters: swapping them gives the area on the other side of the chord.
  // Equal points give turn 0 and no area.
  const float turn = static_cast<float>(WrapTurn(DirectionTurn(c, p2) - DirectionTurn(c, p1)));
  return ArcSegmentArea(r, turn, std::hypot(Ext(p2.X) - p1.X, Ext(p2.Y) - p1.Y));
}

// Counterclockwise from p1 to p2, so equal points give 0, not the whole circumference. The
// circumference is rounded to float first, as in ArcLength.
float ArcLengthBetween(TFloatPoint c, float r, TFloatPoint p1, TFloatPoint p2) {
  const Ext turn = WrapTurn(DirectionTurn(c, p2) - DirectionTurn(c, p1));
  return static_cast<float>(Ext(static_cast<float>(kTwoPi * r)) * turn);
}

// Right of p is 0, straight up 0.25, left 0.5 and down 0.75. Coinciding points give 0.
long double DirectionTurn(TFloatPoint p, TFloatPoint q) {
  return WrapTurn(std::atan2(Ext(q.Y) - p.Y, Ext(q.X) - p.X) / kTwoPi);
}

long double WrapTurn(long double t) {
  // fmod keeps the sign of its input, so negative turns need the added 1: 1.25 becomes 0.25, and
  // -0.25 becomes 0.75.
  t = std::fmod(t, 1.0L);
  return t < 0 ? t + 1 : t;
}

bool SegmentIntersection(const TFloatSegment& a, const TFloatSegment& b, TFloatPoint& p) {
  SharedGeometryState& st = SharedGeometry();
  const std::int32_t mode = st.IntersectMode;
  // Below 7000, segments sharing an end exactly do not count as crossing; chains of segments would
  // otherwise meet at every joint.
  if (mode < 7000 && (SameEnd(a.X1, a.Y1, b.X1, b.Y1) || SameEnd(a.X1, a.Y1, b.X2, b.Y2) ||
                      SameEnd(a.X2, a.Y2, b.X1, b.Y1) || SameEnd(a.X2, a.Y2, b.X2, b.Y2))) {
    return false;  // the mode is kept
  }
  // Nearly vertical counts as vertical, which keeps the slope divisions below away from a zero or
  // tiny divisor.
  const bool aVertical = std::fabs(Ext(a.X1) - a.X2) < 0.0001L;
  const bool bVertical = std::fabs(Ext(b.X1) - b.X2) < 0.0001L;
  // Slopes, intercepts and the candidate stay in extended precision: a steep
  // segment has a large slope, and a rounded slope or x would move the
  // crossing far along it.
  Ext slopeA = 0, interceptA = 0, slopeB = 0, interceptB = 0;
  if (!aVertical) {
    slopeA = (Ext(a.Y2) - a.Y1) / (Ext(a.X2) - a.X1);
    interceptA = a.Y1 - slopeA * a.X1;
  }
  if (!bVertical) {
    slopeB = (Ext(b.Y2) - b.Y1) / (Ext(b.X2) - b.X1);
    interceptB = b.Y1 - slopeB * b.X1;
  }

  bool candidate = true;
  // In this mode b's first point is itself the candidate, and the box tests below decide.
  if (mode == kIntersectPointOnSegment) {
    p.X = b.X1;
    p.Y = b.Y1;
  } else if (!aVertical && !bVertical) {
    candidate = slopeA != slopeB;
    if (candidate) {
      const Ext x = -(interceptA - interceptB) / (slopeA - slopeB);
      p.X = static_cast<float>(x);
      p.Y = static_cast<float>(x * slopeA + interceptA);
    }
  } else if (!aVertical) {
    p.X = b.X1;
    p.Y = static_cast<float>(slopeA * b.X1 + interceptA);
  } else if (!bVertical) {
    p.X = a.X1;
    p.Y = static_cast<float>(slopeB * a.X1 + interceptB);
  } else if (mode == kIntersectBothVertical) {
    p.X = b.X1;
    p.Y = b.Y1;
  } else {
    return false;  // both vertical: the mode is kept
  }

  bool result = false;
  if (candidate) {
    if (std::fabs(p.X) < 0.001L) p.X = 0;
    if (std::fabs(p.Y) < 0.001L) p.Y = 0;
    // Both tests run before they are combined, and the second sees the point as snapped by the
    // first. p is therefore changed even when the result is false.
    const bool onA = SnapAndTest(p, a);
    const bool onB = SnapAndTest(p, b);
    result = onA && onB;
  }
  st.IntersectMode = 0;
  return result;
}

bool SegmentArcIntersection(const TArcRec& arc, const TFloatSegment& seg, bool& found1,
                            bool& found2, TFloatPoint& p1, TFloatPoint& p2) {
  SharedGeometryState& st = SharedGeometry();
  const std::int32_t mode = st.IntersectMode;
  const float dx = static_cast<float>(Ext(seg.X2) - seg.X1);
  const float dy = static_cast<float>(Ext(seg.Y2) - seg.Y1);
  const Ext r2 = Sqr(arc.R);
  TFloatPoint c1{kMissing, kMissing};
  TFloatPoint c2{kMissing, kMissing};
  if (std::fabs(dx) < 0.01L) {
    // For centre (0, 0), radius 5 and a segment at x = 3, the candidates are (3, 4) and (3, -4).
    // Out of reach, both keep kMissing and fail the box test.
    if (Sqr(Ext(arc.CX) - seg.X1) <= r2) {
      c1 = {seg.X1, static_cast<float>(arc.CY + std::sqrt(std::fabs(r2 - Sqr(Ext(arc.CX) - seg.X1))))};
      c2 = {seg.X2, static_cast<float>(arc.CY - std::sqrt(std::fabs(r2 - Sqr(Ext(arc.CX) - seg.X2))))};
    }
  } else if (std::fabs(dy) < 0.01L) {
    if (Sqr(Ext(arc.CY) - seg.Y1) <= r2) {
      c1 = {static_cast<float>(arc.CX + std::sqrt(std::fabs(r2 - Sqr(Ext(arc.CY) - seg.Y1)))), seg.Y1};
      c2 = {static_cast<float>(arc.CX - std::sqrt(std::fabs(r2 - Sqr(Ext(arc.CY) - seg.Y2)))), seg.Y2};
    }
  } else {
    // The line and the quadratic stay in extended precision: for a steep
    // segment k² and qb² are large and nearly cancel.
    const Ext m = Ext(dy) / dx;
    const Ext k = seg.Y1 - m * seg.X1;
    // Putting y = m * x + k into the circle's equation gives qa * x² + qb * x + qc = 0. A negative
    // discriminant means the line misses the circle, and the candidates stay missing.
    const Ext qa = Sqr(m) + 1;
    const Ext qb = 2 * m * k - 2 * Ext(arc.CX) - 2 * Ext(arc.CY) * m;
    const Ext qc = Sqr(arc.CX) + Sqr(k) - 2 * Ext(arc.CY) * k + Sqr(arc.CY) - r2;
    if (4 * qa * qc <= Sqr(qb)) {
      const Ext root = std::sqrt(Sqr(qb) - 4 * qa * qc);
      c1.X = static_cast<float>((-qb + root) / (2 * qa));
      c2.X = static_cast<float>((-qb - root) / (2 * qa));
      c1.Y = static_cast<float>(m * c1.X + k);
      c2.Y = static_cast<float>(m * c2.X + k);
    }
  }
  c1 = {Round3(c1.X), Round3(c1.Y)};
  c2 = {Round3(c2.X), Round3(c2.Y)};

  // Each output point is written only when its flag is true. A touching line can set both flags
  // with the same point.
  found1 = InSegmentBox(c1, seg) && OnArc(arc, c1, 0.0001L, mode);
  if (found1) p1 = c1;
  found2 = InSegmentBox(c2, seg) && OnArc(arc, c2, 0.0001L, mode);
  if (found2) p2 = c2;
  st.IntersectMode = 0;
  return found1 || found2;
}

bool ArcArcIntersection(const TArcRec& a, const TArcRec& b, bool& found1, bool& found2,
                        TFloatPoint& p1, TFloatPoint& p2) {
  SharedGeometryState& st = SharedGeometry();
  const std::int32_t mode = st.IntersectMode;
  // Both flags start true; the steps below clear them when the circles do not meet, and the arc
  // tests then decide each point separately.
  found1 = found2 = true;
  TFloatPoint c1, c2;
  const Ext ax = a.CX, ay = a.CY, bx = b.CX, by = b.CY;
  const Ext ra2 = Sqr(a.R), rb2 = Sqr(b.R);
  // Everything up to the candidates stays in extended precision: with the
  // centres nearly level, k is large and c² nearly cancels in qq.
  const Ext d = std::sqrt(Sqr(ax - bx) + Sqr(ay - by));
  // Practically common centres give no crossing, even for equal radii, and d2 must not be 0 as a
  // divisor.
  if (d < 0.005L) {
    found1 = found2 = false;
  } else {
    const Ext d2 = Sqr(d);
    // The x at which the line through both crossings cuts the line of centres. For centres (0, 0)
    // and (6, 0) with radii 5 it is 3, and the level case below then gives (3, 4) and (3, -4).
    const Ext x0 = (2 * d2 * ax - (ax - bx) * (ra2 - rb2 + d2)) / (2 * d2);
    // This branch divides by both differences, so neither may be close to 0; the other two handle
    // level and stacked centres.
    if (std::fabs(ax - bx) >= 0.005L && std::fabs(ay - by) >= 0.005L) {
      const Ext y0 = ay + (ay - by) * (x0 - ax) / (ax - bx);
      const Ext k = (ax - bx) / (ay - by);
      const Ext c = k * x0 + y0;
      const Ext qa = Sqr(k) + 1;
      const Ext qh = k * ay - k * c - ax;
      const Ext qq = Sqr(ax) + Sqr(c) - 2 * ay * c + Sqr(ay) - ra2;
      // qh is half the linear coefficient, so the usual factors 4 and 2 drop out of the
      // discriminant and the roots.
      const Ext disc = Sqr(qh) - qa * qq;
      if (disc >= 0) {
        c1.X = static_cast<float>((-qh + std::sqrt(disc)) / qa);
        c2.X = static_cast<float>((-qh - std::sqrt(disc)) / qa);
        c1.Y = static_cast<float>(-k * c1.X + c);
        c2.Y = static_cast<float>(-k * c2.X + c);
      } else {
        found1 = found2 = false;
      }
    } else if (std::fabs(ax - bx) >= 0.005L) {
      const Ext rad = ra2 - Sqr(x0 - ax);
      if (rad >= 0) {
        c1 = {static_cast<float>(x0), static_cast<float>(ay + std::sqrt(rad))};
        c2 = {static_cast<float>(x0), static_cast<float>(ay - std::sqrt(rad))};
      } else {
        found1 = found2 = false;
      }
    } else {
      const Ext y0 = (ra2 - rb2 - Sqr(ay) + Sqr(by)) / (2 * by - 2 * ay);
      const Ext rad = ra2 - Sqr(y0 - ay);
      if (rad >= 0) {
        c1 = {static_cast<float>(ax + std::sqrt(rad)), static_cast<float>(y0)};
        c2 = {static_cast<float>(ax - std::sqrt(rad)), static_cast<float>(y0)};
      } else {
        found1 = found2 = false;
      }
    }
  }
  if (found1) {
    // A crossing must lie on both arcs. The tolerance of 0.01 turn is wider than the 0.0001 used
    // for a segment and an arc.
    found1 = OnArc(a, c1, 0.01L, mode) && OnArc(b, c1, 0.01L, mode);
    if (found1) p1 = c1;
  }
  if (found2) {
    found2 = OnArc(a, c2, 0.01L, mode) && OnArc(b, c2, 0.01L, mode);
    if (found2) p2 = c2;
  }
  st.IntersectMode = 0;
  return found1 || found2;
}

SegmentFrame FrameOfSegment(TFloatPoint p1, TFloatPoint p2) {
  SegmentFrame f;
  f.MX = (Ext(p1.X) + p2.X) / 2;
  f.MY = (Ext(p1.Y) + p2.Y) / 2;
  const Ext dx = Ext(p2.X) - p1.X, dy = Ext(p2.Y) - p1.Y;
  const Ext len = std::sqrt(dx * dx + dy * dy);
  // A segment of no length skips the division, and UX and UY keep their initial values.
  if (len > 0) {
    f.UX = dx / len;
    f.UY = dy / len;
  }
  f.HalfLength = len / 2;
  return f;
}

// u runs along the segment from its middle and v to its left. For (0, 0) to (4, 0), At(1, 2) is
// (3, 2), and At(-HalfLength, 0) is the first end.
TFloatPoint SegmentFrame::At(long double u, long double v) const {
  return {static_cast<float>(MX + u * UX - v * UY), static_cast<float>(MY + u * UY + v * UX)};
}

// Takes the end before the centre and the start, and Y before X, the reverse of ArcTurn; a swapped
// argument would compile without complaint. Coinciding ends give 0, not a full circle.
float ArcLength(float radius, float endY, float endX, float centreY, float centreX, float startY,
                float startX) {
  const float f = ArcTurn(startX, startY, centreX, centreY, endX, endY, radius);
  if (f == 0) return 0.0f;
  const float circumference = static_cast<float>(kTwoPi * radius);
  return static_cast<float>(Ext(circumference) * f);
}

float ArcRise(float radius, float endY, float endX, float centreY, float centreX, float startY,
              float startX) {
  const float f = ArcTurn(startX, startY, centreX, centreY, endX, endY, radius);
  // From half a turn on the result stays at the radius. Below that it is the height above the
  // chord: radius 2 and turn 0.25 give about 0.586.
  if (f >= 0.5f) return radius;
  return static_cast<float>(radius - Ext(radius) * std::cos(kPi * f));
}

}  // namespace mirn
