/*
 * Edits a GridData store in place: it shifts points, adds free points and inserts straight lines
 * or arcs, cutting them against the segments already there. For a straight line the checks are
 * CheckLineFree and AddGridLine, and the gap found by the latter goes on to RebuildGridPoints; for
 * an arc, ArcCenter prepares the segment that is passed instead. RebuildGridPoints first collects
 * crossings and checks capacities without touching the store, and then writes points, splits
 * crossed segments and puts the new run in. Segments refer to points by index, so positions are
 * looked up through PointPos.
 */
#include "grid/grid_insertion.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/dialogs.h"

namespace mirn::grid {

namespace {

using Ext = long double;

// The first operand is widened before the subtraction, so the difference of two close float
// coordinates is not rounded back to float.
Ext Dist(const TFloatPoint& p, const TFloatPoint& q) {
  return std::hypot(Ext(p.X) - q.X, Ext(p.Y) - q.Y);
}

// Compares each axis by itself, so the tolerance is a square: with tol 0.1, offsets of 0.09 and
// 0.09 pass although the distance is about 0.127. A difference equal to tol fails.
bool Near(const TFloatPoint& p, const TFloatPoint& q, Ext tol) {
  return std::fabs(Ext(p.X) - q.X) < tol && std::fabs(Ext(p.Y) - q.Y) < tol;
}

TFloatSegment SegOf(const TFloatPoint& p, const TFloatPoint& q) { return {p.X, p.Y, q.X, q.Y}; }

TFloatSegment StraightOf(const GridData& g, const TGridSegmentRec& s) {
  return SegOf(PointPos(g, s.FromPoint()), PointPos(g, s.ToPoint()));
}

void Refuse(const std::string& text) { Dialogs().Message(text); }

bool IsArc(const TGridSegmentRec& s) { return s.Kind() == kSegArc; }

// Turn of p from the arc's start, counterclockwise.
float TurnOnArc(const GridData& g, const TGridSegmentRec& s, const TFloatPoint& p) {
  // The position of ArcFrom is the zero of the turn, so the turns of several points on one arc can
  // be compared to order them along it.
  TFloatPoint f = PointPos(g, s.ArcFrom());
  return ArcTurn(f.X, f.Y, s.ArcCX(), s.ArcCY(), p.X, p.Y, s.ArcR());
}

// Crossings of the new line (straight a-b or the arc) with one segment.
std::vector<TFloatPoint> CrossingsWith(const GridData& g, const TFloatSegment& line, const TArcRec* arc,
                                       const TGridSegmentRec& s) {
  std::vector<TFloatPoint> out;
  TFloatPoint p1, p2;
  bool f1 = false, f2 = false;
  // Two straight pieces meet in one point at most; the cases with an arc below can yield two,
  // reported through f1 and f2.
  if (!arc && !IsArc(s)) {
    if (SegmentIntersection(line, StraightOf(g, s), p1)) out.push_back(p1);
    return out;
  }
  if (!arc) {
    SegmentArcIntersection(ArcOfSegment(g, s), line, f1, f2, p1, p2);
  } else if (!IsArc(s)) {
    SegmentArcIntersection(*arc, StraightOf(g, s), f1, f2, p1, p2);
  } else {
    ArcArcIntersection(*arc, ArcOfSegment(g, s), f1, f2, p1, p2);
  }
  if (f1) out.push_back(p1);
  // Two results less than 0.01 apart on both axes count as one crossing, as where a line just
  // touches an arc; otherwise the segment would be split twice at almost the same place.
  if (f2 && !(f1 && std::fabs(Ext(p1.X) - p2.X) < 0.01L && std::fabs(Ext(p1.Y) - p2.Y) < 0.01L)) {
    out.push_back(p2);
  }
  return out;
}

// The position goes into X and Y and no shift is set. PointPos adds the shift to X and Y, so a
// position that already contains one must not have it stored again.
TGridPointRec NewPoint(const TFloatPoint& p) {
  TGridPointRec r;
  r.SetX(p.X);
  r.SetY(p.Y);
  return r;
}

// A point at which existing segments are to be split, collected before the store is changed.
struct NewPointInfo {
  TFloatPoint pos;
  // For an end of the new line this is its own index; for a new point it is the slot the point
  // will get once it is written.
  int index = 0;
  bool existing = false;  // an end of the new line lying inside the segment
  // The segment numbers are those before any split, so they hold only while splits are carried out
  // from the highest segment down.
  std::vector<std::pair<int, int>> hosts;  // (line, segment) it splits
};

// Counts the points that need a slot of their own in the store; ends of the new line already have
// one.
int NewCount(const std::vector<NewPointInfo>& created) {
  return static_cast<int>(std::count_if(created.begin(), created.end(), [](const NewPointInfo& p) { return !p.existing; }));
}

// Splits segment j of a line at the given new points; returns the pieces in
// the line's running order.
std::vector<TGridSegmentRec> SplitSegment(const GridData& g, const TGridSegmentRec& s,
                                          std::vector<const NewPointInfo*> pts) {
  // n points give n + 1 pieces: a segment 5-8 split at 12 becomes 5-12 and 12-8. The points must
  // be sorted along the segment first, since each piece starts where the previous one ended.
  std::vector<TGridSegmentRec> pieces;
  if (!IsArc(s)) {
    TFloatPoint from = PointPos(g, s.FromPoint());
    std::stable_sort(pts.begin(), pts.end(),
                     [&](const NewPointInfo* a, const NewPointInfo* b) { return Dist(from, a->pos) < Dist(from, b->pos); });
    int prev = s.FromPoint();
    for (const NewPointInfo* p : pts) {
      // A straight piece starts from a fresh record, so nothing but the two end points is passed
      // on from the split segment.
      TGridSegmentRec piece;
      piece.SetFromPoint(prev);
      piece.SetToPoint(p->index);
      pieces.push_back(piece);
      prev = p->index;
    }
    TGridSegmentRec last;
    last.SetFromPoint(prev);
    last.SetToPoint(s.ToPoint());
    pieces.push_back(last);
    return pieces;
  }
  // Arc pieces are ordered by turn from ArcFrom, because the straight distance from the start
  // shrinks again once an arc passes half a circle.
  std::stable_sort(pts.begin(), pts.end(), [&](const NewPointInfo* a, const NewPointInfo* b) {
    return TurnOnArc(g, s, a->pos) < TurnOnArc(g, s, b->pos);
  });
  int prev = s.ArcFrom();
  auto arcPiece = [&](int from, int to) {
    // The copy keeps centre and radius, which hold for each piece. Middle point and rise are still
    // those of the whole arc until RecomputeArcPieces is run over the pieces.
    TGridSegmentRec piece = s;
    piece.SetState(0);
    piece.SetArcFrom(from);
    piece.SetArcTo(to);
    piece.SetFromPoint(from);
    piece.SetToPoint(to);
    return piece;
  };
  for (const NewPointInfo* p : pts) {
    pieces.push_back(arcPiece(prev, p->index));
    prev = p->index;
  }
  pieces.push_back(arcPiece(prev, s.ArcTo()));
  // A line that runs against its arc keeps running that way.
  if (s.FromPoint() != s.ArcFrom() && s.FromPoint() == s.ArcTo()) {
    std::reverse(pieces.begin(), pieces.end());
    // Only FromPoint and ToPoint are exchanged; ArcFrom and ArcTo stay counterclockwise. An arc
    // 5-8 on a line running 8 to 5, split at 12, gives 8-12 and 12-5, with arc ends 12-8 and 5-12.
    for (auto& piece : pieces) {
      int f = piece.FromPoint();
      piece.SetFromPoint(piece.ToPoint());
      piece.SetToPoint(f);
    }
  }
  return pieces;
}

// Replaces segments first..last of a line by the pieces.
void ReplaceSegments(GridData& g, int line, int first, int last, const std::vector<TGridSegmentRec>& pieces) {
  // The row is rebuilt in a separate list, because the pieces may be more or fewer than the
  // segments they replace. With 5 segments, replacing segment 2 by 3 pieces gives 7.
  const int count = g.GridSegCounts[line];
  std::vector<TGridSegmentRec> segs;
  for (int j = 0; j < first; ++j) segs.push_back(g.Segment(line, j));
  segs.insert(segs.end(), pieces.begin(), pieces.end());
  for (int j = last + 1; j < count; ++j) segs.push_back(g.Segment(line, j));
  // Entries after the new end are reset, so no old segment is left behind the count. The caller
  // must have checked the capacity: this loop stops at it, while the count takes the full list
  // size.
  for (int j = 0; j < g.capacity.segments; ++j) {
    g.Segment(line, j) = j < static_cast<int>(segs.size()) ? segs[static_cast<std::size_t>(j)] : TGridSegmentRec{};
  }
  g.GridSegCounts[line] = static_cast<std::int32_t>(segs.size());
}

}  // namespace

// The limit is read from the store at hand, so the editor store reports 5001 points and the plan
// store 10001.
std::string PointLimitMessage(const GridData& g) {
  return "通り芯の点は " + std::to_string(g.capacity.points) + " 点までしか作成できません！";
}
std::string LineLimitMessage(const GridData& g) {
  return "通り芯の線は " + std::to_string(g.capacity.lines) + " 本までしか作成できません！";
}
std::string SegmentLimitMessage(const GridData& g) {
  return "通り芯の１本の線は " + std::to_string(g.capacity.segments) + " 区間までしか分割できません！";
}

// The index is checked against the capacity and not against GridPointCount, so a slot not yet in
// use is read as it stands. An index outside the table gives an empty position.
TFloatPoint PointPos(const GridData& g, int i) {
  if (i < 0 || i >= g.capacity.points) return {};
  const TGridPointRec& p = g.GridPoints[static_cast<std::size_t>(i)];
  return {static_cast<float>(Ext(p.X()) + p.DX()), static_cast<float>(Ext(p.Y()) + p.DY())};
}

// Centre, radius, middle point and rise come from the segment, but the ends come from the point
// table with their shifts. The two agree only as long as the arc's end points stay where they
// were.
TArcRec ArcOfSegment(const GridData& g, const TGridSegmentRec& s) {
  TArcRec a;
  a.CX = s.ArcCX();
  a.CY = s.ArcCY();
  a.Rise = s.ArcRise();
  a.MidX = s.ArcMidX();
  a.MidY = s.ArcMidY();
  a.R = s.ArcR();
  TFloatPoint f = PointPos(g, s.ArcFrom());
  TFloatPoint t = PointPos(g, s.ArcTo());
  a.StartX = f.X;
  a.StartY = f.Y;
  a.EndX = t.X;
  a.EndY = t.Y;
  return a;
}

bool CheckMovePoint(const GridData& g, int p) {
  // Base crossings take the first GridNX * GridNY point slots: with 4 by 3 the points 0 to 11 can
  // be moved and 12 is refused as an added one.
  if (p < 0 || p >= g.GridNX * g.GridNY) {
    Refuse(kMoveAddedPointMessage);
    return false;
  }
  for (int l = 0; l < g.GridLineCount; ++l) {
    for (int j = 0; j < g.GridSegCounts[l]; ++j) {
      const TGridSegmentRec& s = g.Segment(l, j);
      // Moving such a point would leave the arc's stored centre, radius and middle point out of
      // step with its end.
      if (IsArc(s) && (s.FromPoint() == p || s.ToPoint() == p)) {
        Refuse(kMoveArcPointMessage);
        return false;
      }
    }
  }
  return true;
}

void MovePoint(GridData& g, int p, float dx, float dy) {
  // An index outside the points in use is ignored without a message. The rules of CheckMovePoint
  // are not applied here, so that check has to come first.
  if (p < 0 || p >= g.GridPointCount) return;
  g.GridPoints[p].SetDX(dx);
  g.GridPoints[p].SetDY(dy);
}

bool AddIntersection(GridData& g, float dx, float dy) {
  if (std::fabs(dx) < 0.1f && std::fabs(dy) < 0.1f) {
    Refuse(kNoPointHereMessage);
    return false;
  }
  int base = -1;
  // The first point with State -90 is the base; with several marked, the lowest index counts.
  for (int i = 0; i < g.GridPointCount; ++i) {
    if (g.GridPoints[i].State() == -90) {
      base = i;
      break;
    }
  }
  if (base < 0) {
    Refuse(kNoPointHereMessage);
    return false;
  }
  const TFloatPoint b = PointPos(g, base);
  // The offset is taken from the base's shifted position, so an earlier move of the base is
  // included.
  const TFloatPoint np{static_cast<float>(Ext(b.X) + dx), static_cast<float>(Ext(b.Y) + dy)};
  for (int i = 0; i < g.GridPointCount; ++i) {
    if (Dist(PointPos(g, i), np) < 0.1L) {
      Refuse(kNoPointHereMessage);
      return false;
    }
  }
  for (int l = 0; l < g.GridLineCount; ++l) {
    for (int j = 0; j < g.GridSegCounts[l]; ++j) {
      const TGridSegmentRec& s = g.Segment(l, j);
      if (s.Kind() == kSegDeleted) continue;
      const bool arc = IsArc(s);
      const TFloatPoint p = PointPos(g, arc ? s.ArcFrom() : s.FromPoint());
      const TFloatPoint q = PointPos(g, arc ? s.ArcTo() : s.ToPoint());
      // A test segment through the new point, across the segment.
      TFloatSegment t;
      // For a level segment the slope below would divide by zero, so the test segment is simply
      // upright, 10 to each side of the new point.
      if (std::fabs(Ext(q.Y) - p.Y) <= 0.001L) {
        t = {np.X, static_cast<float>(Ext(np.Y) - 10), np.X, static_cast<float>(Ext(np.Y) + 10)};
      } else {
        // Slope of the perpendicular and its intercept through the new point. For a segment from
        // (0, 0) to (4, 2) and the new point (3, 1), m is -4 / 2 = -2 and c is 1 + 6 = 7.
        const Ext m = -(Ext(q.X) - p.X) / (Ext(q.Y) - p.Y);
        const Ext c = np.Y - m * np.X;
        t = {-10.0f, static_cast<float>(m * -10 + c), static_cast<float>(Ext(np.X) + 10),
             static_cast<float>(np.Y + 10 * m)};
      }
      bool near = false;
      if (!arc) {
        TFloatPoint c;
        near = SegmentIntersection(t, SegOf(p, q), c) && Dist(c, np) < 0.1L;
      } else {
        bool f1 = false, f2 = false;
        TFloatPoint c1, c2;
        SegmentArcIntersection(ArcOfSegment(g, s), t, f1, f2, c1, c2);
        if (f1 != f2) near = Dist(f1 ? c1 : c2, np) < 0.1L;
      }
      if (near) {
        Refuse(kNoPointHereMessage);
        return false;
      }
    }
  }
  // The new slot is the one at GridPointCount, so the count must be below the capacity before the
  // write. The point is added without being tied to any line.
  if (g.GridPointCount >= g.capacity.points) {
    Refuse(PointLimitMessage(g));
    return false;
  }
  g.GridPoints[g.GridPointCount] = NewPoint(np);
  ++g.GridPointCount;
  return true;
}

bool CheckLineFree(const GridData& g, int a, int b) {
  const TFloatSegment line = SegOf(PointPos(g, a), PointPos(g, b));
  for (int i = 0; i < g.GridPointCount; ++i) {
    // The line's own ends lie on it by definition and are left out, as are points with a Status of
    // -1 or less.
    if (i == a || i == b || g.GridPoints[i].Status() <= -1) continue;
    const TFloatPoint p = PointPos(g, i);
    TFloatPoint c;
    // The mode is shared state that SegmentIntersection reads. It is put back to 0 right after the
    // call, before the hit is examined, so that the early return cannot leave it set for later
    // intersections.
    SharedGeometry().IntersectMode = kIntersectBothVertical;
    // The point is handed over as a segment of zero length, which turns the crossing test into a
    // test for a point on the line.
    const bool hit = SegmentIntersection(line, SegOf(p, p), c);
    SharedGeometry().IntersectMode = 0;
    if (hit) {
      Refuse(kPointOnNewLineMessage);
      return false;
    }
  }
  return true;
}

bool AddGridLine(GridData& g, int a, int b, GapRef& gap) {
  gap = GapRef{};
  if (a == b) {
    Refuse(kSamePointLineMessage);
    return false;
  }
  const TFloatPoint pa = PointPos(g, a), pb = PointPos(g, b);
  // Direction of the new line, compared below with the live straight segments that lie between the
  // same two points.
  const float t0 = SegmentTurn(pa.X, pa.Y, pb.X, pb.Y);
  for (int l = 0; l < g.GridLineCount; ++l) {
    const int n = g.GridSegCounts[l];
    int f = -1, other = -1;
    // Finds the run of this line between a and b in either direction: first a segment starting at
    // one of them, then, from there on, the first one ending at the other.
    for (int j = 0; j < n; ++j) {
      const int from = g.Segment(l, j).FromPoint();
      if (from == a || from == b) {
        f = j;
        other = from == a ? b : a;
        break;
      }
    }
    if (f < 0) continue;
    int last = -1;
    for (int j = f; j < n; ++j) {
      if (g.Segment(l, j).ToPoint() == other) {
        last = j;
        break;
      }
    }
    if (last < 0) continue;
    // A run of nothing but deleted segments becomes the gap, for example segments 2 to 4, and ends
    // the search. A live straight segment with a matching turn refuses the line; other live
    // segments, arcs included, only rule out this run as a gap and the next line is tried.
    bool compared = false, arc = false;
    for (int j = f; j <= last; ++j) {
      const TGridSegmentRec& s = g.Segment(l, j);
      if (s.Kind() == kSegDeleted) continue;
      if (IsArc(s)) {
        arc = true;
        break;
      }
      const TFloatPoint p = PointPos(g, s.FromPoint()), q = PointPos(g, s.ToPoint());
      const float t = SegmentTurn(p.X, p.Y, q.X, q.Y);
      compared = true;
      if (std::fabs(std::fabs(t0) - std::fabs(t)) < 0.001f) {
        Refuse(kLineOnLineMessage);
        return false;
      }
    }
    if (!compared && !arc) {
      gap.line = l;
      gap.seg = f;
      gap.last = last;
      break;
    }
  }
  return true;
}

std::optional<TGridSegmentRec> ArcCenter(const GridData& g, int a, int b, float rise, int side) {
  if (std::fabs(rise) <= 0.1f) {
    Refuse(kNoArcMessage);
    return std::nullopt;
  }
  int ia = a, ib = b;
  // From here on ia and ib are the ends in the order chosen by side, while a and b keep the order
  // the caller gave for the line.
  if (side == -1) std::swap(ia, ib);
  const TFloatPoint p1 = PointPos(g, ia), p2 = PointPos(g, ib);
  const Ext x1 = p1.X, y1 = p1.Y, x2 = p2.X, y2 = p2.Y;
  const Ext s = rise;
  const Ext h = std::hypot(x1 - x2, y1 - y2) / 2;
  // Radius from half the chord h and the rise s, equal to (h² + s²) / 2s. With h = 4 and s = 2 it
  // is 12 / 4 + 2 = 5. The term r - s is the offset of the centre from the chord, here 3; it is
  // negative when a positive rise is more than half the chord.
  const Ext r = (h * h - s * s) / (2 * s) + s;
  const Ext mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  Ext cx = 0, cy = 0;
  // Upright and level chords get their centre directly, since one coordinate is that of the
  // chord's middle. For a level chord the slope k below would divide by zero.
  const bool vertical = std::fabs(x1 - x2) <= 0.001L;
  const bool horizontal = !vertical && std::fabs(y1 - y2) <= 0.001L;
  if (vertical) {
    cx = side == -1 ? x1 + (r - s) : x1 - (r - s);
    cy = my;
  } else if (horizontal) {
    cx = mx;
    cy = side == -1 ? y1 + (r - s) : y1 - (r - s);
  } else {
    // The centre lies on the bisector y = kx + c at distance r from the first end. Putting that
    // line into the circle equation around (x1, y1) gives the quadratic in x with qa, qb and qc.
    const Ext k = -(x2 - x1) / (y2 - y1);
    const Ext c = my - k * mx;
    const Ext qa = 1 + k * k;
    const Ext qb = 2 * (k * (c - y1) - x1);
    const Ext qc = x1 * x1 + (c - y1) * (c - y1) - r * r;
    const Ext disc = qb * qb - 4 * qa * qc;
    if (disc == 0) {
      Refuse(kConcentricMessage);
      return std::nullopt;
    }
    // Without a real root no point of the bisector is at distance r from the chord's ends.
    if (disc < 0) {
      Refuse(kNoCentreMessage);
      return std::nullopt;
    }
    cx = (-qb + (side == -1 ? -1 : 1) * std::sqrt(disc)) / (2 * qa);
    cy = k * cx + c;
  }
  // The middle point: s from the chord's midpoint on the bisector.
  Ext nx = -(y2 - y1), ny = x2 - x1;
  const Ext len = std::hypot(nx, ny);
  if (len > 0) {
    nx /= len;
    ny /= len;
  }
  const Ext ax = mx + s * nx, ay = my + s * ny;
  const Ext bx = mx - s * nx, by = my - s * ny;
  const Ext da = std::hypot(ax - cx, ay - cy), db = std::hypot(bx - cx, by - cy);
  // Two points lie at the rise from the chord, one on each side. For a chord from (0, 0) to (0, 8)
  // with rise 2 and the centre at (-3, 4), they are (-2, 4) and (2, 4), at distances 1 and 5; the
  // farther one matches the radius 5. When the rise exceeds the radius, the centre is on the arc's
  // side of the chord and the nearer point is right.
  bool pickA;
  if (r - s > 0.001L) {
    pickA = da > db;
  } else if (std::fabs(r - s) <= 0.001L && (vertical || horizontal)) {
    // A half circle: right of a vertical chord, above a horizontal one, the
    // other side for side -1.
    const bool aFirst = vertical ? ax > bx : ay > by;
    pickA = side == -1 ? !aFirst : aFirst;
  } else {
    pickA = da <= db;
  }
  const Ext midX = pickA ? ax : bx, midY = pickA ? ay : by;

  TGridSegmentRec seg;
  seg.SetKind(kSegArc);
  // FromPoint and ToPoint keep the caller's order while ArcFrom and ArcTo are set below to run
  // counterclockwise, so the two pairs may be opposite to each other.
  seg.SetFromPoint(a);
  seg.SetToPoint(b);
  seg.SetArcRise(rise);
  seg.SetArcMidX(static_cast<float>(midX));
  seg.SetArcMidY(static_cast<float>(midY));
  seg.SetArcR(static_cast<float>(r));
  seg.SetArcCX(static_cast<float>(cx));
  seg.SetArcCY(static_cast<float>(cy));
  // Ends ordered so that the counterclockwise run passes the middle point.
  const float fcx = static_cast<float>(cx), fcy = static_cast<float>(cy), fr = static_cast<float>(r);
  // Turns are measured from the point of the circle straight to the right of the centre, a common
  // zero for both ends and the middle point.
  const float zx = static_cast<float>(cx + r);
  auto turn = [&](Ext x, Ext y) {
    return ArcTurn(zx, fcy, fcx, fcy, static_cast<float>(x), static_cast<float>(y), fr);
  };
  // Brings a difference of turns into the range from 0 up to 1, so a run across the zero compares
  // correctly. With t1 = 0.9, tm = 0 and t2 = 0.1 the values are 0.1 and 0.2, and the run is
  // forward.
  auto frac = [](Ext v) { return v - std::floor(v); };
  const Ext t1 = turn(x1, y1), t2 = turn(x2, y2), tm = turn(midX, midY);
  const bool forward = frac(tm - t1) < frac(t2 - t1);
  seg.SetArcFrom(forward ? ia : ib);
  seg.SetArcTo(forward ? ib : ia);
  return seg;
}

void RecomputeArcPieces(GridData& g, int line, int first, int last) {
  // The range is cut to the segments in use, so the line's count must already include the pieces
  // when this is called.
  for (int j = std::max(first, 0); j <= last && j < g.GridSegCounts[line]; ++j) {
    TGridSegmentRec& s = g.Segment(line, j);
    if (!IsArc(s)) continue;
    const TFloatPoint f = PointPos(g, s.ArcFrom()), t = PointPos(g, s.ArcTo());
    const Ext mx = (Ext(f.X) + t.X) / 2, my = (Ext(f.Y) + t.Y) / 2;
    const Ext cx = s.ArcCX(), cy = s.ArcCY(), r = s.ArcR();
    Ext ux = mx - cx, uy = my - cy;
    Ext len = std::hypot(ux, uy);
    // For a half circle the chord's middle falls on the centre and gives no direction; the chord's
    // normal is used instead.
    if (len < 1e-6L) {
      ux = -(Ext(t.Y) - f.Y);
      uy = Ext(t.X) - f.X;
      len = std::hypot(ux, uy);
    }
    // With no direction at all the stored middle point and rise are kept, which also avoids a
    // division by zero.
    if (len <= 0) continue;
    ux /= len;
    uy /= len;
    const TFloatPoint c1{static_cast<float>(cx + r * ux), static_cast<float>(cy + r * uy)};
    const TFloatPoint c2{static_cast<float>(cx - r * ux), static_cast<float>(cy - r * uy)};
    // c1 and c2 face each other across the centre, and the middle of the piece is the one met
    // first when turning from ArcFrom. On a quarter circle the turns are 0.125 and 0.625, on three
    // quarters 0.375 and 0.875.
    const TFloatPoint mid = TurnOnArc(g, s, c1) <= TurnOnArc(g, s, c2) ? c1 : c2;
    s.SetArcMidX(mid.X);
    s.SetArcMidY(mid.Y);
    s.SetArcRise(static_cast<float>(std::hypot(Ext(mid.X) - mx, Ext(mid.Y) - my)));
  }
}

bool RebuildGridPoints(GridData& g, int a, int b, const TGridSegmentRec* arc, const GapRef& gap) {
  TArcRec arcRec;
  const TArcRec* newArc = nullptr;
  // For an arc the ends are taken from ArcFrom and ArcTo instead of a and b, because the points on
  // it are later sorted by counterclockwise turn from the start.
  int start = a, end = b;
  if (arc) {
    arcRec = ArcOfSegment(g, *arc);
    newArc = &arcRec;
    start = arc->ArcFrom();
    end = arc->ArcTo();
  }
  const TFloatSegment line = SegOf(PointPos(g, start), PointPos(g, end));

  // Crossings with every live segment; ends within 0.1 m are reused.
  std::vector<NewPointInfo> created;
  // Points the new line passes through, without duplicates. It may hold indices of points that are
  // not written yet.
  std::vector<int> onLine;
  auto addOnLine = [&](int idx) {
    if (std::find(onLine.begin(), onLine.end(), idx) == onLine.end()) onLine.push_back(idx);
  };
  for (int l = 0; l < g.GridLineCount; ++l) {
    for (int j = 0; j < g.GridSegCounts[l]; ++j) {
      const TGridSegmentRec& s = g.Segment(l, j);
      if (s.Kind() == kSegDeleted) continue;
      for (const TFloatPoint& c : CrossingsWith(g, line, newArc, s)) {
        // A crossing at a segment's end reuses that point and splits nothing.
        if (Near(c, PointPos(g, s.FromPoint()), 0.1L)) {
          addOnLine(s.FromPoint());
        } else if (Near(c, PointPos(g, s.ToPoint()), 0.1L)) {
          addOnLine(s.ToPoint());
        } else {
          // An end of the new line inside the segment splits it there.
          int endHere = Near(c, PointPos(g, start), 0.1L) ? start : Near(c, PointPos(g, end), 0.1L) ? end : -1;
          // A crossing shared by several segments becomes one point with several hosts. Ends of
          // the new line are matched by index, new points by position within 0.001.
          auto same = std::find_if(created.begin(), created.end(), [&](const NewPointInfo& p) {
            return endHere >= 0 ? p.index == endHere : !p.existing && Near(p.pos, c, 0.001L);
          });
          if (same == created.end()) {
            NewPointInfo info;
            info.pos = endHere >= 0 ? PointPos(g, endHere) : c;
            info.existing = endHere >= 0;
            // The slot is assigned in advance: with 40 points in the store and two new ones
            // collected, the next gets 42. This holds because GridPointCount is not changed until
            // the checks below have passed.
            info.index = endHere >= 0 ? endHere : g.GridPointCount + NewCount(created);
            created.push_back(info);
            same = created.end() - 1;
          }
          same->hosts.emplace_back(l, j);
          addOnLine(same->index);
        }
      }
    }
  }
  // New points have no entry in the store yet, so PointPos would read an unused slot for them.
  auto posOf = [&](int idx) {
    for (const auto& p : created) {
      if (p.index == idx && !p.existing) return p.pos;
    }
    return PointPos(g, idx);
  };
  const int added = NewCount(created);

  // The new line's points from its start to its end.
  std::vector<int> inner;
  // Start and end are left out here and put in once at either side of the sorted points, whether
  // or not a crossing was found there.
  for (int idx : onLine) {
    if (idx != start && idx != end) inner.push_back(idx);
  }
  const TFloatPoint sp = PointPos(g, start);
  if (arc) {
    std::stable_sort(inner.begin(), inner.end(), [&](int x, int y) {
      const TFloatPoint px = posOf(x), py = posOf(y);
      return ArcTurn(sp.X, sp.Y, arc->ArcCX(), arc->ArcCY(), px.X, px.Y, arc->ArcR()) <
             ArcTurn(sp.X, sp.Y, arc->ArcCX(), arc->ArcCY(), py.X, py.Y, arc->ArcR());
    });
  } else {
    std::stable_sort(inner.begin(), inner.end(),
                     [&](int x, int y) { return Dist(sp, posOf(x)) < Dist(sp, posOf(y)); });
  }
  std::vector<int> ordered;
  ordered.push_back(start);
  ordered.insert(ordered.end(), inner.begin(), inner.end());
  ordered.push_back(end);
  const int newSegs = static_cast<int>(ordered.size()) - 1;

  // Capacities, before anything changes.
  std::map<std::pair<int, int>, std::vector<const NewPointInfo*>> splits;
  std::map<int, int> grow;
  for (const auto& p : created) {
    for (auto host : p.hosts) {
      splits[host].push_back(&p);
      // Each point that splits a segment adds one segment to its line.
      ++grow[host.first];
    }
  }
  const bool useGap = gap.Set() && !arc;
  // The gap's old segments make room for the new ones: a run 2 to 4 replaced by two segments
  // changes the count by -1. Splits elsewhere on the same line are summed with it.
  if (useGap) grow[gap.line] += newSegs - (gap.last - gap.seg + 1);
  if (g.GridPointCount + added > g.capacity.points) {
    Refuse(PointLimitMessage(g));
    return false;
  }
  for (auto [l, n] : grow) {
    if (g.GridSegCounts[l] + n > g.capacity.segments) {
      Refuse(SegmentLimitMessage(g));
      return false;
    }
  }
  // Only a run that does not fill a gap needs a free line row; its own segment count is checked
  // here, as it is not part of grow.
  if (!useGap) {
    if (g.GridLineCount >= g.capacity.lines) {
      Refuse(LineLimitMessage(g));
      return false;
    }
    if (newSegs > g.capacity.segments) {
      Refuse(SegmentLimitMessage(g));
      return false;
    }
  }

  // From here on the store changes and nothing is refused any more, so a new check belongs above
  // this point.
  for (const auto& p : created) {
    if (!p.existing) g.GridPoints[p.index] = NewPoint(p.pos);
  }
  g.GridPointCount += added;

  // Split the crossed segments, the last of a line first.
  int gapFirst = gap.seg, gapLast = gap.last;
  // Going backwards keeps the recorded segment numbers valid: with segments 1 and 4 of a line to
  // be split, splitting 1 first would move 4 to 5.
  for (auto it = splits.rbegin(); it != splits.rend(); ++it) {
    const auto [l, j] = it->first;
    // Taken as a copy, since ReplaceSegments overwrites the row while the old segment is still
    // needed afterwards.
    const TGridSegmentRec s = g.Segment(l, j);
    const auto pieces = SplitSegment(g, s, it->second);
    ReplaceSegments(g, l, j, j, pieces);
    if (IsArc(s)) RecomputeArcPieces(g, l, j, j + static_cast<int>(pieces.size()) - 1);
    // Splits in front of the gap push it back: a gap 5 to 6 becomes 6 to 7 when segment 2 is cut
    // in two. Deleted segments are not searched for crossings, so no split falls inside the gap.
    if (useGap && l == gap.line && j < gap.seg) {
      gapFirst += static_cast<int>(pieces.size()) - 1;
      gapLast += static_cast<int>(pieces.size()) - 1;
    }
  }

  if (useGap) {
    std::vector<int> seq = ordered;
    if (g.Segment(gap.line, gapFirst).ToPoint() == seq.front()) std::reverse(seq.begin(), seq.end());
    std::vector<TGridSegmentRec> pieces;
    for (std::size_t k = 0; k + 1 < seq.size(); ++k) {
      TGridSegmentRec s;
      s.SetFromPoint(seq[k]);
      s.SetToPoint(seq[k + 1]);
      pieces.push_back(s);
    }
    ReplaceSegments(g, gap.line, gapFirst, gapLast, pieces);
    return true;
  }

  const int l = g.GridLineCount;
  for (int j = 0; j < g.capacity.segments; ++j) g.Segment(l, j) = TGridSegmentRec{};
  for (int k = 0; k < newSegs; ++k) {
    TGridSegmentRec s;
    if (arc) {
      // Each piece takes centre and radius from the prepared arc and gets its own arc ends. The
      // line's running order is the arc's counterclockwise one here.
      s = *arc;
      s.SetState(0);
      s.SetArcFrom(ordered[k]);
      s.SetArcTo(ordered[k + 1]);
    }
    s.SetFromPoint(ordered[k]);
    s.SetToPoint(ordered[k + 1]);
    g.Segment(l, k) = s;
  }
  // The count has to be set before RecomputeArcPieces below, which goes no further than the
  // segments in use.
  g.GridSegCounts[l] = newSegs;
  g.GridLineNames[l] = GridName{};
  ++g.GridLineCount;
  if (arc) RecomputeArcPieces(g, l, 0, newSegs - 1);
  return true;
}

}  // namespace mirn::grid
