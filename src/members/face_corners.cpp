#include "members/face_corners.h"

#include <cmath>

namespace mirn::members {

namespace {

// The arc face's whole circle: equal ends.
TArcRec WholeCircle(const TArcRec& a) {
  TArcRec c = a;
  c.StartX = c.EndX = a.CX + a.R;
  c.StartY = c.EndY = a.CY;
  return c;
}

// How far round the circle of an arc face P lies from the middle of the
// drawn arc, going towards the edge's end (atEnd) or its start, in turns.
long double FromMiddle(const EdgeFace& f, TFloatPoint p, bool atEnd) {
  const TFloatPoint c{f.Arc.CX, f.Arc.CY};
  const long double way = f.Ccw ? 1 : -1;
  const long double from = DirectionTurn(c, f.From);
  long double span = WrapTurn(way * (DirectionTurn(c, f.To) - from));
  if (span == 0) span = 1;  // a whole circle from its one vertex
  const long double middle = from + way * span / 2;
  return WrapTurn((atEnd ? way : -way) * (DirectionTurn(c, p) - middle));
}

// A straight face whose distance from the arc face's centre differs from
// the radius by less than this (m) touches the circle at the foot of the
// perpendicular: the plan means a tangent, and single-precision rounding at
// the plan's position decides whether, and where, the two still cross.
constexpr long double kTangentGap = 0.005L;

// The foot of the perpendicular from the circle's centre on the straight
// face, when it lies on the face and within kTangentGap of the circle.
std::optional<TFloatPoint> TangentPoint(const TArcRec& circle, const TFloatSegment& s) {
  const long double dx = static_cast<long double>(s.X2) - s.X1, dy = static_cast<long double>(s.Y2) - s.Y1;
  const long double cx = static_cast<long double>(circle.CX) - s.X1, cy = static_cast<long double>(circle.CY) - s.Y1;
  const long double length2 = dx * dx + dy * dy;
  if (length2 == 0) return std::nullopt;
  const long double t = (cx * dx + cy * dy) / length2;
  if (t < 0 || t > 1) return std::nullopt;
  const long double fx = t * dx, fy = t * dy;
  if (std::fabs(std::hypot(fx - cx, fy - cy) - std::fabs(circle.R)) >= kTangentGap) return std::nullopt;
  return TFloatPoint{static_cast<float>(s.X1 + fx), static_cast<float>(s.Y1 + fy)};
}

}  // namespace

std::optional<TFloatPoint> FaceCorner(const EdgeFace& a, const EdgeFace& b) {
  if (a.Kind == 1 && b.Kind == 1) {
    SharedGeometry().IntersectMode = kIntersectEnds;
    TFloatPoint p;
    if (SegmentIntersection(a.Seg, b.Seg, p)) return p;
    return std::nullopt;
  }
  bool found[2] = {false, false};
  TFloatPoint p[2];
  const std::optional<TFloatPoint> touch =
      a.Kind == 1 ? TangentPoint(b.Arc, a.Seg) : b.Kind == 1 ? TangentPoint(a.Arc, b.Seg) : std::nullopt;
  if (touch) {
    found[0] = true;
    p[0] = *touch;
  } else {
    SharedGeometry().IntersectMode = kIntersectEnds;
    if (a.Kind == 1) {
      SegmentArcIntersection(WholeCircle(b.Arc), a.Seg, found[0], found[1], p[0], p[1]);
    } else if (b.Kind == 1) {
      SegmentArcIntersection(WholeCircle(a.Arc), b.Seg, found[0], found[1], p[0], p[1]);
    } else {
      ArcArcIntersection(WholeCircle(a.Arc), WholeCircle(b.Arc), found[0], found[1], p[0], p[1]);
    }
  }
  std::optional<TFloatPoint> corner;
  long double nearest = 0;
  for (int k = 0; k < 2; ++k) {
    if (!found[k]) continue;
    const long double ua = a.Kind == 2 ? FromMiddle(a, p[k], true) : 0;
    const long double ub = b.Kind == 2 ? FromMiddle(b, p[k], false) : 0;
    if (ua > 0.5L || ub > 0.5L) continue;  // on the half of another corner
    const long double u = a.Kind == 2 ? ua : ub;
    if (!corner || u < nearest) {
      corner = p[k];
      nearest = u;
    }
  }
  return corner;
}

}  // namespace mirn::members
