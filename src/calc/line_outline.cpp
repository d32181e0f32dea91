// The outline of a line member and its lengths.
#include <cmath>

#include "calc/line_geometry.h"

namespace mirn::calc {

using excavation::TPlanLineRec;
using excavation::TPlanPointRec;

TFloatPoint PointPosition(const CalcRun& run, int floor, int point) {
  const auto& pts = run.Store.Plan(floor).PlanPointList;
  if (point < 0 || static_cast<std::size_t>(point) >= pts.size()) return {};
  const TPlanPointRec& p = pts[static_cast<std::size_t>(point)];
  return {p.X() + p.DX(), p.Y() + p.DY()};
}

float TurnAbout(TFloatPoint c, TFloatPoint p) {
  // Taken from the direction itself: a turn from the chord to (C.x + r, C.y)
  // loses its precision near a half turn, as far as a centimetre for plan
  // points a kilometre out.
  const float t = static_cast<float>(DirectionTurn(c, p));
  // A direction just short of a full turn can round up to 1.0 in float; it then counts as 0, so
  // the result stays below 1.
  return t < 1.0f ? t : 0.0f;
}

TFloatPoint PointAtTurn(TFloatPoint c, float r, float t) {
  const double a = 2 * kPi * static_cast<double>(t);
  return {c.X + static_cast<float>(r * std::cos(a)), c.Y + static_cast<float>(r * std::sin(a))};
}

// Code 1 puts the member's upper edge at offset, code 2 its lower edge at -offset, code 3 its
// centre line at offset. With width 0.4 and offset 0.1 the shifts are -0.1, 0.1 and 0.1, so code 1
// covers -0.3 to 0.1 and code 2 covers -0.1 to 0.3.
float AlignmentShift(std::int32_t code, float width, float offset) {
  switch (code) {
    case 1: return offset - width / 2;
    case 2: return width / 2 - offset;
    case 3: return offset;
    default: return 0;
  }
}

float MulDivOrZero(float divisor, float a, float b) {
  if (divisor == 0) return 0;
  return a * b / divisor;
}

namespace {

constexpr int kCorners[4] = {0, 3, 4, 7};

float Dist(float x1, float y1, float x2, float y2) { return std::hypot(x2 - x1, y2 - y1); }

// Stores the corners in the order 0, 7, 3, 4, so the first four floats are the start end and the
// last four the finish end. MemberLengthFormulas relies on this when it joins halves of two sets.
void StoreClear(LineMemberFields& w, CornerSet& out) {
  out = {w.ClearOutlineX[0], w.ClearOutlineY[0], w.ClearOutlineX[7], w.ClearOutlineY[7],
         w.ClearOutlineX[3], w.ClearOutlineY[3], w.ClearOutlineX[4], w.ClearOutlineY[4]};
}

// Cuts both long edges on one floor, then gives a straight member a second try. The state passes
// to the cut routines through the work area, so the side records are reset first and CutEdge is
// set before each call.
void CutRound(CalcRun& run, bool straight, int floor, const std::string& startName, const std::string& endName,
              int first, int last, CornerSet& out) {
  auto& w = run.Work.s;
  w.EndHadPolygon = {0, 0};
  w.CutSide = {{{-1, -1}, {-1, -1}}};
  w.CutRetry = 0;
  auto cut = straight ? CutStraightMemberEnds : CutArcMemberEnds;
  w.CutEdge = 0;
  cut(run, 0, 3, floor, startName, endName, first, last);
  w.CutEdge = 1;
  cut(run, 7, 4, floor, startName, endName, first, last);
  if (straight) {
    for (int end = 0; end < 2; ++end) {
      const bool miss0 = w.CutSide[0][end] == -1, miss1 = w.CutSide[1][end] == -1;
      // A retry needs exactly one edge without a side at an end that had a polygon. The missed
      // edge is then cut again with the side its partner found; if both edges hit or both missed,
      // the first result stands.
      if (miss0 == miss1 || !w.EndHadPolygon[end]) continue;
      w.CutRetry = 1;
      w.RetryEnd = end;
      w.RetrySide = miss0 ? w.CutSide[1][end] : w.CutSide[0][end];
      w.CutEdge = miss0 ? 0 : 1;
      if (miss0) {
        cut(run, 0, 3, floor, startName, endName, first, last);
      } else {
        cut(run, 7, 4, floor, startName, endName, first, last);
      }
      w.CutRetry = 0;
    }
  }
  StoreClear(w, out);
}

}  // namespace

// The mode, points, segments, widths and end names must be in the work area beforehand. A first
// segment outside the list, or one of a kind other than 0 or 2, returns before any cut and leaves
// both corner sets as they were.
void BuildLineMemberOutline(CalcRun& run) {
  auto& w = run.Work.s;
  const bool girder = w.LineMemberMode == 1;
  // In this pass a wall gets width 0 and shift 0, so both of its long edges fall on the plan line.
  const bool onAxis = !girder && run.Flags.PassMarker == 1234;
  const int first = girder ? w.FirstSeg : w.WallFirstSeg;
  const int last = girder ? w.LastSeg : w.WallLastSeg;
  const int sp = girder ? w.StartPoint : w.WallStartPoint;
  const int ep = girder ? w.EndPoint : w.WallEndPoint;
  const auto& lines = run.Store.Plan(run.Floor).PlanLineList;
  if (first < 0 || static_cast<std::size_t>(first) >= lines.size()) return;
  const TPlanLineRec& seg = lines[static_cast<std::size_t>(first)];
  w.MemberSegCopy = seg;
  float width = girder ? w.WidthMid : (onAxis ? 0.0f : w.WallThickness);
  const std::int32_t code = girder ? seg.GirderAlign() : (onAxis ? 3 : seg.WallAlign());
  const float offset = girder ? seg.GirderOfs() : (onAxis ? 0.0f : seg.WallOfs());
  w.MemberShift = AlignmentShift(code, width, offset);
  const float s = w.MemberShift;
  const TFloatPoint p1 = PointPosition(run, run.Floor, sp);
  const TFloatPoint p2 = PointPosition(run, run.Floor, ep);

  const std::int32_t kind = seg.Kind();
  if (kind == 0) {
    // The strip width replaces the member's only after the shift was taken, so the strip lies
    // centred on the member. With shift -0.1 and strip width 1.2 it covers -0.7 to 0.5.
    if (run.Flags.StripFootingFlag) width = w.StripWidth;
    const SegmentFrame frame = FrameOfSegment(p1, p2);
    const long double half = frame.HalfLength;
    const long double us[4] = {-half, half, half, -half};
    const float vs[4] = {s - width / 2, s - width / 2, s + width / 2, s + width / 2};
    for (int k = 0; k < 4; ++k) {
      const int c = kCorners[k];
      const TFloatPoint f = frame.At(us[k], vs[k]);
      const TFloatPoint e = frame.At(us[k] < 0 ? us[k] - 10 : us[k] + 10, vs[k]);
      w.FullOutlineX[c] = f.X;
      w.FullOutlineY[c] = f.Y;
      w.ExtOutlineX[c] = e.X;
      w.ExtOutlineY[c] = e.Y;
    }
  } else if (kind == 2) {
    const TFloatPoint c{seg.ArcCX(), seg.ArcCY()};
    const float r = std::fabs(seg.ArcR());
    const float t1 = TurnAbout(c, p1), t2 = TurnAbout(c, p2);
    const float rIn = r + s - width / 2, rOut = r + s + width / 2;
    const TFloatPoint c0 = PointAtTurn(c, rIn, t1), c7 = PointAtTurn(c, rOut, t1);
    const TFloatPoint c3 = PointAtTurn(c, rIn, t2), c4 = PointAtTurn(c, rOut, t2);
    const float inner = ArcLength(rIn, c3.Y, c3.X, c.Y, c.X, c0.Y, c0.X);
    // An arc whose ends coincide has no inner length: no extension.
    const float e = inner == 0 ? 0.0f : 3 * std::fabs(t2 - t1) / inner;
    const TFloatPoint full[4] = {c0, c3, c4, c7};
    const TFloatPoint ext[4] = {PointAtTurn(c, rIn, t1 - e), PointAtTurn(c, rIn, t2 + e),
                                PointAtTurn(c, rOut, t2 + e), PointAtTurn(c, rOut, t1 - e)};
    for (int k = 0; k < 4; ++k) {
      const int i = kCorners[k];
      w.FullOutlineX[i] = full[k].X;
      w.FullOutlineY[i] = full[k].Y;
      w.ExtOutlineX[i] = ext[k].X;
      w.ExtOutlineY[i] = ext[k].Y;
    }
  } else {
    return;
  }

  const bool straight = kind == 0;
  CutRound(run, straight, run.Floor, w.StartMemName, w.EndMemName, first, last, w.ClearCorners);
  if (run.Floor < run.In.FloorCount) {
    // Both rounds write the same ClearOutline arrays, so the first result has to be stored in
    // ClearCorners before this one starts.
    CutRound(run, straight, run.Floor + 1, w.StartUpName, w.EndUpName, first, last, w.UpperClearCorners);
  } else {
    // The top floor: no cut above, so the end faces are 0.
    w.UpperClearCorners = w.ClearCorners;
  }
}

// --- Lengths ---------------------------------------------------------------------

namespace {

// L between the start corners (0, 7) and the finish corners (3, 4) of a set.
float SpanLength(const LineMemberFields& w, const CornerSet& k) {
  const std::int32_t kind = w.MemberSegCopy.Kind();
  if (kind == 0) return (Dist(k[0], k[1], k[4], k[5]) + Dist(k[2], k[3], k[6], k[7])) / 2;
  if (kind == 2) {
    // The arc case also needs InnerRadius and OuterRadius to be set in the work area; the corners
    // alone do not give the length.
    const TFloatPoint c{w.MemberSegCopy.ArcCX(), w.MemberSegCopy.ArcCY()};
    const float inner = ArcLengthBetween(c, w.InnerRadius, {k[0], k[1]}, {k[4], k[5]});
    const float outer = ArcLengthBetween(c, w.OuterRadius, {k[2], k[3]}, {k[6], k[7]});
    return (inner + outer) / 2;
  }
  return 0;
}

const std::vector<TGirderSecRec>* GirderListOf(const CalcRun& run) {
  const auto& lists = run.Store.Sections.GirderLists;
  const std::size_t f = static_cast<std::size_t>(run.Work.s.GirderKind == 1 ? 1 : run.Floor);
  return f < lists.size() ? &lists[f] : nullptr;
}

// The section's default top level when the girder's section index is within its list.
bool SectionTopLevel(const CalcRun& run, float& level) {
  const auto* list = GirderListOf(run);
  const int i = run.Work.s.GirderSecIndex;
  if (!list || i < 0 || static_cast<std::size_t>(i) >= list->size()) return false;
  level = (*list)[static_cast<std::size_t>(i)].Get<float, TGirderSecRec::kTopLevel>();
  return true;
}

// A stored level above 9000 means the segment has none of its own and takes the section's: 9999
// becomes the section's top level, 2.5 stays 2.5. Without a valid section the stored value is
// returned unchanged.
float SegmentTopLevel(const CalcRun& run, float v) {
  float sec = v;
  if (v > 9000.0f && SectionTopLevel(run, sec)) return sec;
  return v;
}

struct SegmentRect {
  TFloatPoint c0, c3, c4, c7;
};

// The uncut rectangle of one segment, on its chord if it is an arc. Width and alignment come from
// the member's first segment, so the whole run is laid out alike.
SegmentRect RectOf(CalcRun& run, const TPlanLineRec& seg) {
  const auto& w = run.Work.s;
  const bool straight = seg.Kind() == 0;
  const TFloatPoint p1 = PointPosition(run, run.Floor, StoredPointIndex(straight ? seg.FromPoint() : seg.ArcFrom()));
  const TFloatPoint p2 = PointPosition(run, run.Floor, StoredPointIndex(straight ? seg.ToPoint() : seg.ArcTo()));
  const float s = AlignmentShift(w.MemberSegCopy.GirderAlign(), w.WidthMid, w.MemberSegCopy.GirderOfs());
  const SegmentFrame frame = FrameOfSegment(p1, p2);
  const long double half = frame.HalfLength;
  const float lo = s - w.WidthMid / 2, hi = s + w.WidthMid / 2;
  return {frame.At(-half, lo), frame.At(half, lo), frame.At(half, hi), frame.At(-half, hi)};
}

struct Edge {
  TFloatPoint at;
  float level;
  float total = 0, steep = 0;
  // Adds one sloped leg and moves the edge to its end. A leg is steep when its level change
  // exceeds 0.3 of its sloped length: 4 along and 1.5 up gives 4.272 and a ratio of 0.351, so it
  // also counts in steep.
  void Leg(TFloatPoint to, float toLevel) {
    const float dl = level - toLevel;
    const float d = std::sqrt((to.X - at.X) * (to.X - at.X) + (to.Y - at.Y) * (to.Y - at.Y) + dl * dl);
    if (d != 0 && std::fabs(dl) / d > 0.3f) steep += d;
    total += d;
    at = to;
    level = toLevel;
  }
};

bool Near(TFloatPoint p, float x, float y) { return std::fabs(p.X - x) <= 0.001f && std::fabs(p.Y - y) <= 0.001f; }

// The corners may come in either order. The 0.01 margin keeps the box usable when the edge runs
// parallel to an axis and the box has no width.
bool OutsideBox(TFloatPoint p, float x0, float y0, float x1, float y1) {
  return p.X < std::min(x0, x1) - 0.01f || p.X > std::max(x0, x1) + 0.01f || p.Y < std::min(y0, y1) - 0.01f ||
         p.Y > std::max(y0, y1) + 0.01f;
}

}  // namespace

float PolylineSlopedLength(CalcRun& run, const CornerSet& k) {
  auto& w = run.Work.s;
  const auto& lines = run.Store.Plan(run.Floor).PlanLineList;
  Edge e1{{k[0], k[1]}, w.TopLevelStart};
  Edge e2{{k[2], k[3]}, w.TopLevelStart};
  for (int i = w.FirstSeg; i <= w.LastSeg; ++i) {
    if (i < 0 || static_cast<std::size_t>(i) >= lines.size()) break;
    const TPlanLineRec& seg = lines[static_cast<std::size_t>(i)];
    const float startTop = SegmentTopLevel(run, seg.BottomLevel1());
    SegmentRect r = RectOf(run, seg);
    // Putting the first segment's start on the span's own corners makes Near hold below, so no leg
    // is added there.
    if (i == w.FirstSeg) {
      r.c0 = {k[0], k[1]};
      r.c7 = {k[2], k[3]};
    }
    if (i == w.LastSeg) {
      r.c3 = {k[4], k[5]};
      r.c4 = {k[6], k[7]};
    }
    if (!Near(r.c0, k[0], k[1]) && !OutsideBox(r.c0, k[0], k[1], k[4], k[5])) e1.Leg(r.c0, startTop);
    if (!Near(r.c7, k[2], k[3]) && !OutsideBox(r.c7, k[2], k[3], k[6], k[7])) e2.Leg(r.c7, startTop);
  }
  e1.Leg({k[4], k[5]}, w.TopLevelEnd);
  e2.Leg({k[6], k[7]}, w.TopLevelEnd);
  w.SteepLen = (e1.steep + e2.steep) / 2;
  return (e1.total + e2.total) / 2;
}

void MemberLengthFormulas(CalcRun& run) {
  auto& w = run.Work.s;
  CornerSet& k = w.SpanCorners;
  const bool upStart = w.StartMemType != 2 && !w.StartMemName.empty();
  const bool upEnd = w.EndMemType != 2 && !w.EndMemName.empty();
  // At an end with a named member that is not a column, such as a footing, the span runs to the
  // cut on the floor above; otherwise it uses this floor's cut. Each end is chosen separately.
  const CornerSet& a = upStart ? w.UpperClearCorners : w.ClearCorners;
  const CornerSet& b = upEnd ? w.UpperClearCorners : w.ClearCorners;
  k = {a[0], a[1], a[2], a[3], b[4], b[5], b[6], b[7]};

  const float len = SpanLength(w, k);
  const float rise = w.TopLevelEnd - w.TopLevelStart;
  // Plan length 4 and rise 3 give the factor 1.25 and LenL 5. A zero length gives 0 and avoids the
  // division.
  w.SlopeFactor = len != 0 ? std::sqrt((rise / len) * (rise / len) + 1) : 0.0f;
  w.LenL = w.SlopeFactor * len;
  w.SteepLen = 0;
  // This ratio is to the plan length, while Edge::Leg uses the sloped length: a rise of 1.25 over
  // 4 is 0.3125 here but 0.298 there.
  if (len > 0 && std::fabs(rise) / len > 0.3f) w.SteepLen = w.LenL;

  if (w.LineMemberMode == 1 && w.FirstSeg != w.LastSeg) {
    bool level = w.TopLevelStart == w.TopLevelEnd;
    const auto& lines = run.Store.Plan(run.Floor).PlanLineList;
    for (int i = w.FirstSeg; level && i <= w.LastSeg; ++i) {
      if (i < 0 || static_cast<std::size_t>(i) >= lines.size()) break;
      const auto& seg = lines[static_cast<std::size_t>(i)];
      const float l1 = SegmentTopLevel(run, seg.BottomLevel1());
      const float l2 = SegmentTopLevel(run, seg.BottomLevel2());
      level = l1 == l2 && l1 == w.TopLevelStart;
    }
    // Replaces both LenL and the SteepLen set above, so it must come after them. SlopeFactor keeps
    // the overall rise and still scales ClearLength.
    if (!level) w.LenL = PolylineSlopedLength(run, k);
  }

  w.ClearLength = w.SlopeFactor * SpanLength(w, w.ClearCorners);
  const CornerSet& o = w.ClearCorners;
  const CornerSet& u = w.UpperClearCorners;
  w.EndFace1 = (Dist(o[0], o[1], u[0], u[1]) + Dist(o[2], o[3], u[2], u[3])) / 2;
  w.EndFace2 = (Dist(o[4], o[5], u[4], u[5]) + Dist(o[6], o[7], u[6], u[7])) / 2;

  if (w.LineMemberMode == 1) {
    // L and l must be set before the end-zone texts are evaluated, since those formulas can refer
    // to the length in either case.
    run.Formula1.SetVariable("L", w.LenL);
    run.Formula1.SetVariable("l", w.LenL);
    w.EndZoneStart = w.EndZoneEnd = 0;
    float unused = 0;
    // Only the success of the look-up matters here; without a valid section both end zones stay 0.
    if (SectionTopLevel(run, unused)) {
      w.EndZoneStart = run.Evaluate(w.EndZoneStartText);
      w.EndZoneEnd = run.Evaluate(w.EndZoneEndText);
    }
  }
}

}  // namespace mirn::calc
