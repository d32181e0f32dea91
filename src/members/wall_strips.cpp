// What the wall in hand stands on: the girder under it on the floor below
// with its levels, and the extra-concrete strips along the wall (on that
// girder, and under the girder on the wall's own floor).
#include <algorithm>
#include <cmath>

#include "calc/line_geometry.h"
#include "calc/member_routines.h"
#include "members/wall_pass.h"

namespace mirn::members {

using namespace calc;
using excavation::TPlanLineRec;
using excavation::TPlanPointRec;

namespace {

// The overflow message names the same number in its text, so the two have to change together.
constexpr std::size_t kMaxCandidates = 100;

bool IsFoundationName(const std::string& n) { return !n.empty() && (n[0] == 'F' || n[0] == 'f'); }

// at() throws for an index outside the plan, so callers must pass a segment that exists on that
// floor.
const TPlanLineRec& Segment(const CalcRun& run, int floor, int i) {
  return run.Store.Plan(floor).PlanLineList.at(static_cast<std::size_t>(i));
}

// A plan point's x and y without its offsets; (0, 0) outside the list.
TFloatPoint RawPoint(const CalcRun& run, int floor, int point) {
  const auto& pts = run.Store.Plan(floor).PlanPointList;
  if (point < 0 || static_cast<std::size_t>(point) >= pts.size()) return {};
  const TPlanPointRec& p = pts[static_cast<std::size_t>(point)];
  return {p.X(), p.Y()};
}

// Arcs keep their end points in fields of their own, so the kind decides which are read.
std::int32_t StartOf(const TPlanLineRec& s) { return StoredPointIndex(s.Kind() == 2 ? s.ArcFrom() : s.FromPoint()); }
std::int32_t EndOf(const TPlanLineRec& s) { return StoredPointIndex(s.Kind() == 2 ? s.ArcTo() : s.ToPoint()); }

// The point is tested as a segment of length zero. The mode is shared state and is set before each
// call, because another routine may have left a different one.
bool PointOnSegment(const TFloatSegment& s, TFloatPoint p) {
  TFloatPoint hit;
  SharedGeometry().IntersectMode = kIntersectPointOnSegment;
  return SegmentIntersection(s, TFloatSegment{p.X, p.Y, p.X, p.Y}, hit);
}

bool PointOnArc(const TArcRec& arc, TFloatPoint p) {
  bool f1 = false, f2 = false;
  TFloatPoint h1, h2;
  SharedGeometry().IntersectMode = kIntersectPointOnSegment;
  return SegmentArcIntersection(arc, TFloatSegment{p.X, p.Y, p.X, p.Y}, f1, f2, h1, h2);
}

float Distance(TFloatPoint a, TFloatPoint b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

// The wall's line, or its arc on the circle of its first segment, between
// its two end points.
struct WallTrace {
  // arc tells which of the two shapes counts; for a straight wall circle is left unset and must
  // not be read.
  bool arc = false;
  TFloatSegment line;
  TArcRec circle;

  bool Holds(TFloatPoint p) const { return arc ? PointOnArc(circle, p) : PointOnSegment(line, p); }

  // From p to the corner c along the wall; an arc length is cut to `cap`.
  float Along(TFloatPoint p, TFloatPoint c, float cap) const {
    if (!arc) return Distance(p, c);
    // Both positions are measured as turns from the arc's start. The smaller one goes in as the
    // start of the arc length, since p may lie on either side of the corner.
    const float tp = ArcTurn(circle.StartX, circle.StartY, circle.CX, circle.CY, p.X, p.Y, circle.R);
    const float tc = ArcTurn(circle.StartX, circle.StartY, circle.CX, circle.CY, c.X, c.Y, circle.R);
    const TFloatPoint s = tp <= tc ? p : c, e = tp <= tc ? c : p;
    return std::min(ArcLength(circle.R, e.Y, e.X, circle.CY, circle.CX, s.Y, s.X), cap);
  }
};

WallTrace TraceOfWall(const CalcRun& run) {
  const auto& w = run.Work.s;
  const TFloatPoint a = RawPoint(run, run.Floor, w.WallStartPoint), b = RawPoint(run, run.Floor, w.WallEndPoint);
  // The first segment decides between line and arc for the whole chain, so an arc wall is taken to
  // lie on one circle.
  const TPlanLineRec& first = Segment(run, run.Floor, w.WallFirstSeg);
  WallTrace t;
  t.arc = first.Kind() == 2;
  t.line = {a.X, a.Y, b.X, b.Y};
  if (t.arc) t.circle = SegmentArcBetween(first, a, b);
  return t;
}

// Span corners 0 and 3 of the wall drawn on its axis line. The wall's own
// outline and lengths are left as they were.
struct AxisEnds {
  TFloatPoint c0, c3;
};

AxisEnds AxisCorners(CalcRun& run) {
  auto& w = run.Work.s;
  // The two routines below write into the work fields of the wall. All of them are copied first
  // and put back at the end, so only the corners get out.
  const MemberScalars kept = w;
  // The marker must be set for both calls. It goes back to 0 afterwards, not to the value it had
  // before.
  run.Flags.PassMarker = 1234;
  BuildLineMemberOutline(run);
  MemberLengthFormulas(run);
  run.Flags.PassMarker = 0;
  const AxisEnds ends{{w.SpanCorners[0], w.SpanCorners[1]}, {w.SpanCorners[4], w.SpanCorners[5]}};
  w = kept;
  return ends;
}

void ReportOverflow(CalcRun& run) {
  auto& w = run.Work.s;
  // The flag keeps the message to one, although both the search and AddStrip can run into their
  // limits many times.
  if (w.ExtraPourOverflow) return;
  w.ExtraPourOverflow = 1;
  run.Warn("壁「" + w.WallName + "」の増しコンが100を超えています（" + run.In.FloorName(run.Floor) +
           "）。最初の100だけを使います。");
}

void AddStrip(CalcRun& run, float length, float height) {
  auto& w = run.Work.s;
  // A strip beyond the last slot is dropped; those already taken stay in use.
  if (w.ExtraPourCount >= WallFields::kExtraPourSlots) {
    ReportOverflow(run);
    return;
  }
  w.ExtraPourLength[static_cast<std::size_t>(w.ExtraPourCount)] = length;
  w.ExtraPourHeight[static_cast<std::size_t>(w.ExtraPourCount)] = height;
  ++w.ExtraPourCount;
}

// The extra-concrete records of `floor` in use on the segments first..last
// whose position code is one of the two given, each once, in the order found.
std::vector<std::size_t> StripCandidates(CalcRun& run, int floor, int first, int last, std::int32_t codeA,
                                         std::int32_t codeB) {
  const auto& list = run.Store.Plan(floor).ExtraConcreteList;
  std::vector<std::size_t> found;
  for (std::int32_t seg = first; seg <= last; ++seg) {
    const std::int32_t line = LineOfSegment(run, seg, floor);
    const std::int32_t pos = SegmentInLine(run, seg, floor);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto& r = list[i];
      const std::int32_t code = r.PositionCode();
      if (r.InUse() == 0 || r.Line() != line || (code != codeA && code != codeB)) continue;
      // A record covers a run of segments, and a count below 1 is read as 1. First segment 2 with
      // count 3 covers the positions 2, 3 and 4.
      if (pos < r.FirstSegment() || pos >= r.FirstSegment() + std::max(r.SegmentCount(), 1)) continue;
      // A record over several segments turns up again at each of them; taking it twice would
      // deduct its concrete twice.
      if (std::find(found.begin(), found.end(), i) != found.end()) continue;
      if (found.size() >= kMaxCandidates) {
        ReportOverflow(run);
        return found;
      }
      found.push_back(i);
    }
  }
  return found;
}

// Which span corner a strip with one end on the wall runs to.
enum class Corner { kStart, kFinish };

template <class PickCorner>
void TakeStrips(CalcRun& run, int floor, const std::vector<std::size_t>& candidates, PickCorner pick) {
  const WallTrace trace = TraceOfWall(run);
  const auto& list = run.Store.Plan(floor).ExtraConcreteList;
  for (const std::size_t i : candidates) {
    const TExtraConcreteRec& r = list[i];
    const TFloatPoint p1{r.EndAX(), r.EndAY()}, p2{r.EndBX(), r.EndBY()};
    // With both ends on the wall the strip counts in full. With one end on it, only the part from
    // there to the corner chosen by pick counts; with none it is left out.
    const bool on1 = trace.Holds(p1), on2 = trace.Holds(p2);
    if (on1 && on2) {
      AddStrip(run, r.Length(), r.AddedHeight());
    } else if (on1 || on2) {
      const AxisEnds ends = AxisCorners(run);
      const TFloatPoint corner = pick(on1) == Corner::kFinish ? ends.c3 : ends.c0;
      AddStrip(run, trace.Along(on1 ? p1 : p2, corner, r.Length()), r.AddedHeight());
    }
  }
}

// The strips on top of the girder segments A..B under the wall.
void CollectLowerStrips(CalcRun& run, std::int32_t A, std::int32_t B) {
  auto& w = run.Work.s;
  const int below = run.Floor - 1;
  const TPlanLineRec& segA = Segment(run, below, A);
  const std::int32_t wallKind = Segment(run, run.Floor, w.WallFirstSeg).Kind();
  // A straight girder under a straight wall, or an arc under an arc.
  if (segA.Kind() != wallKind || (wallKind != 0 && wallKind != 2)) return;
  // A is greater than B when the girder runs against the wall, so the range is put in rising order
  // for the search.
  const std::vector<std::size_t> candidates =
      StripCandidates(run, below, std::min(A, B), std::max(A, B), TExtraConcreteRec::kTop, TExtraConcreteRec::kTopSides);
  const TFloatPoint aStart = RawPoint(run, below, StartOf(segA));
  // On a single segment the indexes say nothing about direction, so it is read from whether the
  // wall's start or its end is nearer to the segment's start.
  const bool nearStart = Distance(RawPoint(run, run.Floor, w.WallStartPoint), aStart) <
                         Distance(aStart, RawPoint(run, run.Floor, w.WallEndPoint));
  // The strip's ends follow the girder's direction. With A below B the wall runs the same way, so
  // a strip whose first end is on the wall leaves it past the finish corner; with A above B it is
  // the other way round.
  TakeStrips(run, below, candidates, [&](bool firstEnd) {
    bool finish = false;
    if (A < B) {
      finish = firstEnd;
    } else if (A > B) {
      finish = !firstEnd;
    } else {
      finish = firstEnd == nearStart;
    }
    return finish ? Corner::kFinish : Corner::kStart;
  });
}

}  // namespace

void FindWallLowerGirder(CalcRun& run) {
  auto& w = run.Work.s;
  w.LowerGirderName.clear();
  // 9999 stays in both levels when no line below holds both ends of the wall, so it must not be
  // used as a level.
  w.LowerLevel1 = w.LowerLevel2 = 9999.0f;
  // The lowest floor has nothing below it, and a wall under a girder whose name begins with F or f
  // is treated alike: no lower girder and level 0.
  if (run.Floor == 1 || IsFoundationName(w.UpperGirderName)) {
    w.LowerLevel1 = w.LowerLevel2 = 0.0f;
    return;
  }
  const int below = run.Floor - 1;
  const FloorPlanData& plan = run.Store.Plan(below);
  const auto& pts = plan.PlanPointList;
  const std::int32_t wallKind = Segment(run, run.Floor, w.WallFirstSeg).Kind();
  // The wall's ends on the floor below, or its own points when they have no counterpart there.
  auto probe = [&](int point) -> TFloatPoint {
    const std::int32_t q = MatchPointOnFloor(run, run.Floor, below, point);
    // A point without a counterpart comes back as 8888, hence the limit of 8000.
    return q < 8000 ? RawPoint(run, below, q) : RawPoint(run, run.Floor, point);
  };
  const TFloatPoint pa = probe(w.WallStartPoint), pb = probe(w.WallEndPoint);
  std::size_t flat = 0;
  for (std::int32_t line = 0; line < plan.LineCount && line < 10001; ++line) {
    std::int32_t s1 = 9999, s2 = 9999, e1 = 9999, e2 = 9999;
    const std::int32_t n = plan.SegmentCount[static_cast<std::size_t>(line)];
    const std::size_t first = flat;
    // The flat index moves on before the inner loop, because that loop can break off early and the
    // next line would then start at the wrong segment.
    flat += static_cast<std::size_t>(n);
    for (std::int32_t j = 0; j < n; ++j) {
      const std::size_t k = first + static_cast<std::size_t>(j);
      if (k >= plan.PlanLineList.size()) break;
      const TPlanLineRec& seg = plan.PlanLineList[k];
      const bool straight = seg.Kind() == 0, arc = seg.Kind() == 2;
      if (!straight && !arc) continue;
      const std::int32_t a = StartOf(seg), b = EndOf(seg);
      if (a == 9999 || b == 9999) break;
      const bool known = a >= 0 && b >= 0 && a <= 9000 && b <= 9000 && static_cast<std::size_t>(a) < pts.size() &&
                         static_cast<std::size_t>(b) < pts.size();
      if (straight && wallKind == 0 && !known) break;
      if (!known) continue;
      const TFloatPoint pA = RawPoint(run, below, a), pB = RawPoint(run, below, b);
      bool hitStart = false, hitEnd = false;
      if (straight && wallKind == 0) {
        const TFloatSegment ab{pA.X, pA.Y, pB.X, pB.Y};
        hitStart = PointOnSegment(ab, pa);
        hitEnd = PointOnSegment(ab, pb);
      } else if (arc && wallKind == 2) {
        const TArcRec ab = SegmentArcBetween(seg, pA, pB);
        hitStart = PointOnArc(ab, pa);
        hitEnd = PointOnArc(ab, pb);
      }
      const auto idx = static_cast<std::int32_t>(k);
      // A wall end on a joint lies on both neighbouring segments, so up to two are kept for each
      // end, in the order of the line.
      auto record = [idx](std::int32_t& one, std::int32_t& two) {
        if (one == 9999) {
          one = idx;
        } else if (two == 9999) {
          two = idx;
        }
      };
      if (hitStart) record(s1, s2);
      if (hitEnd) record(e1, e2);
    }
    // One line must hold both ends; a line that holds just one of them is passed over.
    if (s1 == 9999 || e1 == 9999) continue;
    std::int32_t A = 0, B = 0;
    if (e1 < s1) {
      B = s1;
      A = e2 < 9001 ? e2 : s2;
    } else {
      // At a joint the segment towards the far end is wanted. A start on segments 4 and 5 with the
      // end on 7 gives A = 5 and B = 7, so segment 4 stays out of the strip search.
      A = s2 < 9001 ? s2 : s1;
      B = e1;
    }
    if (A < 9000 && B < 9000) {
      const auto& list = plan.PlanLineList;
      // The level at the start comes from A and that at the end from B; the name is taken from A
      // alone, even if the girder changes along the wall.
      w.LowerLevel1 = list[static_cast<std::size_t>(A)].BottomLevel1();
      w.LowerGirderName = list[static_cast<std::size_t>(A)].GirderName();
      w.LowerLevel2 = list[static_cast<std::size_t>(B)].BottomLevel2();
      CollectLowerStrips(run, A, B);
    }
    break;
  }
}

void CollectWallExtraConcrete(CalcRun& run) {
  auto& w = run.Work.s;
  // The strips found so far belong to the girder below, so FindWallLowerGirder has to run before
  // this. ExtraPourRows uses this border to name its rows.
  w.ExtraPourLowerCount = w.ExtraPourCount;
  const std::vector<std::size_t> candidates = StripCandidates(
      run, run.Floor, w.WallFirstSeg, w.WallLastSeg, TExtraConcreteRec::kBottom, TExtraConcreteRec::kBottomSides);
  // The strips are on the wall's own line here and share its direction, so no comparison of
  // segments is needed to choose the corner.
  TakeStrips(run, run.Floor, candidates, [](bool firstEnd) { return firstEnd ? Corner::kFinish : Corner::kStart; });
}

}  // namespace mirn::members
