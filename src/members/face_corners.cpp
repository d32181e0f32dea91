#include "members/face_corners.h"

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

}  // namespace

std::optional<TFloatPoint> FaceCorner(const EdgeFace& a, const EdgeFace& b) {
  SharedGeometry().IntersectMode = kIntersectEnds;
  if (a.Kind == 1 && b.Kind == 1) {
    TFloatPoint p;
    if (SegmentIntersection(a.Seg, b.Seg, p)) return p;
    return std::nullopt;
  }
  bool found[2] = {false, false};
  TFloatPoint p[2];
  if (a.Kind == 1) {
    SegmentArcIntersection(WholeCircle(b.Arc), a.Seg, found[0], found[1], p[0], p[1]);
  } else if (b.Kind == 1) {
    SegmentArcIntersection(WholeCircle(a.Arc), b.Seg, found[0], found[1], p[0], p[1]);
  } else {
    ArcArcIntersection(WholeCircle(a.Arc), WholeCircle(b.Arc), found[0], found[1], p[0], p[1]);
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
