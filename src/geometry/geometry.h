#pragma once
// Plane geometry of segments and circular arcs in single-precision metres
// (y upward): crossings, counterclockwise turns, segment extension.
//
// Intermediate results are computed in extended precision (long double) and
// stored as float wherever the original keeps a Single, so results match it
// digit for digit; the slopes and intercepts of a segment crossing stay
// unrounded, so that a steep segment is crossed where it lies.
#include <cstdint>
#include <optional>

namespace mirn {

struct TFloatPoint {
  float X = 0;
  float Y = 0;
};

struct TFloatSegment {
  float X1 = 0;
  float Y1 = 0;
  float X2 = 0;
  float Y2 = 0;
};

// Ten singles as stored in the files. The arc runs counterclockwise from
// (StartX, StartY) to (EndX, EndY); equal ends mean the whole circle.
struct TArcRec {
  float CX = 0;
  float CY = 0;
  float Rise = 0;
  float MidX = 0;
  float MidY = 0;
  float R = 0;
  float StartX = 0;
  float StartY = 0;
  float EndX = 0;
  float EndY = 0;
};
static_assert(sizeof(TArcRec) == 40);

// Values of IntersectMode a caller may store before one call.
inline constexpr std::int32_t kIntersectDefault = 0;
inline constexpr std::int32_t kIntersectBothVertical = 5555;  // two vertical segments meet at B's first point
inline constexpr std::int32_t kIntersectEnds = 7777;          // crossings at end points count
inline constexpr std::int32_t kIntersectPointOnSegment = 8888; // B's first point tested on A

// Program-wide state shared by the geometry routines and their callers.
//  - IntersectMode: set by a caller for exactly one crossing call; the
//    routines reset it to 0, except on the two early refusals of
//    SegmentIntersection (shared end point, both segments vertical).
//  - ExtPointAX/AY/BX/BY: the results of ExtendSegment and ExtendSegmentEx,
//    overwritten by each call; also the reference line of FootOnRefLine.
//  - ExtendLength: the distance most callers store before ExtendSegment.
struct SharedGeometryState {
  std::int32_t IntersectMode = 0;
  float ExtPointAX = 0;
  float ExtPointAY = 0;
  float ExtPointBX = 0;
  float ExtPointBY = 0;
  float ExtendLength = 0;
};

// The one instance.
SharedGeometryState& SharedGeometry();

inline constexpr long double kPi = 3.14159265358979324L;
inline constexpr long double kTwoPi = 6.28318530717958648L;

// Round(1000·X)/1000 with halves to even; 0 when 1000·X is not finite or
// outside the 64-bit integer range.
float Round3(float x);

bool SamePoint(const TFloatPoint& p, const TFloatPoint& q);
float MinSingle(float a, float b);
float MaxSingle(float a, float b);

// Crossing of y = SlopeA·x + InterceptA and y = SlopeB·x + InterceptB; false
// (P untouched) when the slopes are exactly equal.
bool LineCrossing(TFloatPoint& p, float slopeA, float slopeB, float interceptA,
                  float interceptB);

// The counterclockwise turn from (X1, Y1) to (X2, Y2) about (CX, CY) on the
// circle of radius R, as a fraction of a full turn (0..1).
float ArcTurn(float x1, float y1, float cx, float cy, float x2, float y2, float r);
// The turn from the chord; caseCode 1 the shorter way, 2 a half turn, 3 the
// longer way. Used by ArcTurn.
float ChordTurn(float x1, float y1, float x2, float y2, float r, std::int32_t caseCode);

// The area between an arc of radius R turning `turn` of a full turn (0..1)
// and its chord: the sector less the triangle at the centre up to a half
// turn, the sector and that triangle beyond it.
float ArcSegmentArea(float r, float turn, long double chord);
// The same for the arc about C run counterclockwise from P1 to P2, its turn
// taken from the directions of P1 and P2 seen from C: unlike ArcTurn's
// chord, that stays right near a half turn for ends a little off the
// circle (crossings rounded to the millimetre).
float ArcSegmentAreaBetween(TFloatPoint c, float r, TFloatPoint p1, TFloatPoint p2);

// The length of the arc of radius R about C run counterclockwise from P1 to
// P2, its turn taken from the directions of P1 and P2 seen from C (as
// ArcSegmentAreaBetween): ArcLength's chord loses the turn near a half
// circle for ends a little off the circle.
float ArcLengthBetween(TFloatPoint c, float r, TFloatPoint p1, TFloatPoint p2);

// The direction of Q seen from P as a fraction of a full turn
// counterclockwise from +X, 0..1.
long double DirectionTurn(TFloatPoint p, TFloatPoint q);
// A difference of turns brought into 0..1.
long double WrapTurn(long double t);

// True when segments A and B cross; P the crossing (written whenever a
// candidate was computed). Slopes, intercepts and the candidate are kept in
// extended precision and P rounded to Singles once. Reads and resets
// IntersectMode.
bool SegmentIntersection(const TFloatSegment& a, const TFloatSegment& b, TFloatPoint& p);

// Up to two crossings of a segment with an arc; P1, P2 are written only for
// the crossings found. Reads and resets IntersectMode.
bool SegmentArcIntersection(const TArcRec& arc, const TFloatSegment& seg, bool& found1,
                            bool& found2, TFloatPoint& p1, TFloatPoint& p2);

// Up to two crossings of two arcs. Reads and resets IntersectMode.
bool ArcArcIntersection(const TArcRec& a, const TArcRec& b, bool& found1, bool& found2,
                        TFloatPoint& p1, TFloatPoint& p2);

// The frame of the segment P1 -> P2, built from its unit direction vector:
// origin at its midpoint, u along P1 -> P2, v a quarter turn counterclockwise
// from u. A segment of length 0 gets the frame of +x.
struct SegmentFrame {
  long double MX = 0, MY = 0;
  long double UX = 1, UY = 0;
  long double HalfLength = 0;
  // The plan point at (u, v) in the frame.
  TFloatPoint At(long double u, long double v) const;
};
SegmentFrame FrameOfSegment(TFloatPoint p1, TFloatPoint p2);

// Moves (X1, Y1) by D away from (X2, Y2) into ExtPointAX/AY and (X2, Y2) by D
// away from (X1, Y1) into ExtPointBX/BY. Axis-parallel segments (within
// 0.001) are moved along their axis directly.
void ExtendSegmentEx(float x1, float y1, float x2, float y2, float d);

// The same results by turns for every segment, then results closer than
// 0.005 in x (or y) are made equal.
void ExtendSegment(float x1, float y1, float x2, float y2, float d);

// The same as ExtendSegment, but a segment off the axes is lengthened along
// its own direction (taken in extended precision, not through a turn), so
// that its ends stay on its line wherever it lies.
void ExtendSegmentAlong(float x1, float y1, float x2, float y2, float d);

// Direction of the segment as a fraction of a turn in (-0.25, 0.25]; 0.25
// for a vertical one (|dx| < 0.0001), 0 for a horizontal one.
float SegmentTurn(float x1, float y1, float x2, float y2);

// The foot of the perpendicular from (X, Y) onto the reference line
// ExtPointA-ExtPointB and the point's offset from it (point minus foot).
struct RefLineFoot {
  float FootX = 0;
  float FootY = 0;
  float OffsetX = 0;
  float OffsetY = 0;
};
// Nothing when the foot lies outside the line's ends. Uses IntersectMode as
// the caller left it.
std::optional<RefLineFoot> FootOnRefLine(float y, float x);

// Length of the arc of radius R about the centre run counterclockwise from
// the start point to the end point; 0 when the turn is 0.
float ArcLength(float radius, float endY, float endX, float centreY, float centreX, float startY,
                float startX);
// Height of that arc above its chord; the radius from a half turn on.
float ArcRise(float radius, float endY, float endX, float centreY, float centreX, float startY,
              float startX);

}  // namespace mirn
