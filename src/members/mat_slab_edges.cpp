// The girders under the edges of the mat slab in hand: look-ups by name,
// the girder faces of an edge and the girder pieces along it.
#include <cmath>

#include "calc/member_routines.h"
#include "members/mat_slab_geometry.h"
#include "core/project_settings.h"

namespace mirn::members {

using namespace calc;
using excavation::EndPointIndex;
using excavation::TPlanLineRec;

namespace {

// Plan levels above this bound count as missing and are replaced by the top level of the girder
// section.
constexpr float kNotGiven = 9000.0f;

// The floor whose girder list holds a name: 1 for "F"/"f" names.
int GirderFloorOf(const CalcRun& run, const std::string& name) {
  return !name.empty() && (name[0] == 'F' || name[0] == 'f') ? 1 : run.Floor;
}

// The first girder section of the name, with its floor and index.
const TGirderSecRec* FindGirder(const CalcRun& run, const std::string& name, std::size_t* index = nullptr,
                                int* floorOut = nullptr) {
  if (name.empty()) return nullptr;
  const int f = GirderFloorOf(run, name);
  const auto& lists = run.Store.Sections.GirderLists;
  if (f < 0 || static_cast<std::size_t>(f) >= lists.size()) return nullptr;
  const auto& list = lists[static_cast<std::size_t>(f)];
  for (std::size_t j = 0; j < list.size(); ++j) {
    // Index and floor are written only on a match, so a caller has to test the returned pointer
    // before using them.
    if (list[j].Name() == name) {
      if (index) *index = j;
      if (floorOut) *floorOut = f;
      return &list[j];
    }
  }
  return nullptr;
}

// The point with its DX and DY shift applied, used for lengths and faces. An index outside the
// list yields a default point and no error.
TFloatPoint PointPosition(const CalcRun& run, std::int32_t index) {
  const auto& pts = run.Store.Plan(run.Floor).PlanPointList;
  if (index < 0 || static_cast<std::size_t>(index) >= pts.size()) return {};
  const auto& p = pts[static_cast<std::size_t>(index)];
  return {p.X() + p.DX(), p.Y() + p.DY()};
}

// The same point without the shift. CollectEdgeSegments tests against the unshifted edge, so the
// two look-ups are not interchangeable.
TFloatPoint PointBase(const CalcRun& run, std::int32_t index) {
  const auto& pts = run.Store.Plan(run.Floor).PlanPointList;
  if (index < 0 || static_cast<std::size_t>(index) >= pts.size()) return {};
  const auto& p = pts[static_cast<std::size_t>(index)];
  return {p.X(), p.Y()};
}

// The differences are formed in long double, so that two large coordinates lying close together
// lose nothing before the result is cut to float.
float Distance(TFloatPoint a, TFloatPoint b) {
  return static_cast<float>(std::hypot(static_cast<long double>(a.X) - b.X, static_cast<long double>(a.Y) - b.Y));
}

// The line's two ends (plan-point numbers) by its kind.
void LineEnds(const TPlanLineRec& l, std::int32_t& s, std::int32_t& e) {
  // Every kind other than 0 is read as an arc here.
  if (l.Kind() == 0) {
    s = EndPointIndex(l.FromPoint());
    e = EndPointIndex(l.ToPoint());
  } else {
    s = EndPointIndex(l.ArcFrom());
    e = EndPointIndex(l.ArcTo());
  }
}

// Offset of the girder's centre from the line, positive to the left. With an offset of 100 and a
// width of 400, case 1 gives -100 and puts the left face at 100; case 2 gives 100 and puts the
// right face at -100; case 3 puts the centre itself at 100.
float FaceOffsetOf(const TPlanLineRec& l, float w) {
  switch (l.GirderAlign()) {
    case 1: return l.GirderOfs() - w / 2;
    case 2: return w / 2 - l.GirderOfs();
    case 3: return l.GirderOfs();
    default: return 0;  // no alignment: on the line
  }
}

// The part of an arc line between two of its points, counterclockwise.
TArcRec LineArcBetween(const CalcRun& run, const TPlanLineRec& l, std::int32_t from, std::int32_t to) {
  TArcRec a;
  a.CX = l.ArcCX();
  a.CY = l.ArcCY();
  // The stored radius can carry a sign; the arc functions get its size only.
  a.R = std::fabs(l.ArcR());
  std::int32_t s = 0, e = 0;
  LineEnds(l, s, e);
  // The slab edge may run against the line. For a line from point 3 to point 8 and an edge from 8
  // to 3 the points are swapped, so the arc still starts at 3 and keeps the line's direction.
  const bool reversed = s == to || e == from;
  const TFloatPoint p = PointPosition(run, reversed ? to : from);
  const TFloatPoint q = PointPosition(run, reversed ? from : to);
  a.StartX = p.X;
  a.StartY = p.Y;
  a.EndX = q.X;
  a.EndY = q.Y;
  return a;
}

}  // namespace

// An unknown name gives 0, which cannot be told apart from a real level of 0.
float GirderLevelOfName(CalcRun& run, const std::string& name) {
  const TGirderSecRec* g = FindGirder(run, name);
  return g ? g->Get<float, TGirderSecRec::kTopLevel>() : 0.0f;
}

// The midspan depth of the section, or 0 for an unknown name. Nothing is taken off for a strip
// footing here.
float GirderDepthOfName(CalcRun& run, const std::string& name) {
  const TGirderSecRec* g = FindGirder(run, name);
  return g ? g->Get<float, TGirderSecRec::kDepthB>() : 0.0f;
}

// Sets the strip fields from the first footing of that name. All five are zeroed first, so a miss
// leaves no values of an earlier strip behind.
void StripFootingOfName(CalcRun& run, const std::string& name) {
  auto& w = run.Work.s;
  w.StripWidth = w.StripHeight = w.StripRubble = w.StripBlinding = w.StripGravel = 0;
  for (const auto& f : run.Store.Sections.FootingList) {
    if (!name.empty() && f.Name() == name) {
      w.StripWidth = f.Get<float, TFootingSecRec::kSizeX>();
      // Both height parts of the footing count: 300 and 150 make a strip height of 450.
      w.StripHeight = f.Get<float, TFootingSecRec::kH1>() + f.Get<float, TFootingSecRec::kH2>();
      // The calculation's lists hold the footing's lower-item row at 236.
      const auto lower = LowerItemThicknesses(run.In.LowerItems, MemberTypeRowOf(f));
      w.StripBlinding = lower.Thick1;
      w.StripGravel = lower.Thick2;
      w.StripRubble = lower.Thick3;
      return;
    }
  }
  // The argument can be StripName itself, handed over by reference, so it may be cleared only
  // after the search is done.
  w.StripName.clear();
}

// Besides returning the width, this loads the girder's strip footing into the shared work fields.
// Later reads of StripHeight, StripWidth and StripName rely on it having been called for the same
// girder.
float GirderWidthOfName(CalcRun& run, const std::string& name) {
  auto& w = run.Work.s;
  std::size_t index = 0;
  int f = 0;
  const TGirderSecRec* g = FindGirder(run, name, &index, &f);
  if (!g) {
    w.StripName.clear();
    w.StripWidth = w.StripHeight = w.StripRubble = w.StripBlinding = w.StripGravel = 0;
    return 0;
  }
  const auto& nunos = run.Store.Sections.NunoLists;
  w.StripName.clear();
  // The strip list runs parallel to the girder list, so the index found for the section also finds
  // the strip name.
  if (static_cast<std::size_t>(f) < nunos.size() && index < nunos[static_cast<std::size_t>(f)].size()) {
    w.StripName = nunos[static_cast<std::size_t>(f)][index].Name();
  }
  StripFootingOfName(run, w.StripName);
  return g->Get<float, TGirderSecRec::kWidthB>();
}

// Girder depth plus the layers beneath it. It reads the strip fields, so GirderWidthOfName must
// have been called for the same name just before. A depth of 800 over a strip with 100 gravel, 50
// blinding and no rubble gives 950.
float GirderDepthWithLower(CalcRun& run, const std::string& name) {
  const auto& w = run.Work.s;
  const TGirderSecRec* g = FindGirder(run, name);
  if (!g) return 0;
  const float d = g->Get<float, TGirderSecRec::kDepthB>();
  if (!w.StripName.empty()) return d + w.StripRubble + w.StripGravel + w.StripBlinding;
  // The blinding and gravel of the girder's own lower-item row (byte 536).
  const auto lower = LowerItemThicknesses(run.In.LowerItems, MemberTypeRowOf(*g));
  return d + lower.Thick1 + lower.Thick2;
}

// First decides whether the slab edge rests on the girder of this line, then works out the
// girder's two faces. A straight line fills s1 and s2, an arc fills a1 and a2, and the other pair
// is left as it came. CollectEdgeSegments must have filled the pieces of the edge before.
void GirderFacesOfEdge(CalcRun& run, std::int32_t edge, std::int32_t flat, std::int32_t fromVertex,
                       std::int32_t toVertex, TFloatSegment& s1, TFloatSegment& s2, TArcRec& a1, TArcRec& a2) {
  auto& w = run.Work.s;
  const TPlanLineRec& l = run.Store.Plan(run.Floor).PlanLineList.at(static_cast<std::size_t>(flat));
  const std::string name = l.GirderName();
  float width = 0, depth = 0, g = 0;
  w.StripReachesTop = 0;
  if (name.empty()) {
    // A line without girder carries nothing.
    w.EdgeOnGirder = 0;
  } else {
    const float level = GirderLevelOfName(run, name);
    // This call also loads the strip footing used for StripHeight and StripWidth further down, so
    // it cannot be dropped or moved behind them.
    width = GirderWidthOfName(run, name);
    depth = GirderDepthOfName(run, name);
    // Each end falls back on its own, so a line may have a planned level at one end and the
    // section's level at the other.
    const float ta = l.BottomLevel1() > kNotGiven ? level : l.BottomLevel1();
    const float tb = l.BottomLevel2() > kNotGiven ? level : l.BottomLevel2();
    // A sloping slab has no single top and bottom to compare, so its edge counts as resting on the
    // girder.
    if (w.MaxSlope > 0) {
      w.EdgeOnGirder = 1;
    } else {
      const float ba = ta - depth, bb = tb - depth;
      // The slab is made thinner by 0.001 on both sides, so mere touching is no overlap. For a
      // girder from -600 to 0, a slab from -200 to 0 overlaps, while one from 0 to 200 does not.
      const float top = w.SlabTop - 0.001f, bottom = w.SlabBottom + 0.001f;
      if (top > ba && bottom < ta && top > bb && bottom < tb) {
        w.EdgeOnGirder = 1;
        const float reach = ba + w.StripHeight;
        // The second test accepts a strip top that lies up to 0.01 below the slab top, so rounding
        // cannot decide the case.
        if (reach > w.SlabTop || std::fabs(reach - w.SlabTop) <= 0.01f) w.StripReachesTop = 1;
      } else {
        // Without an overlap in height, the setting in SpecEdgeOnGirder decides.
        w.EdgeOnGirder = w.SpecEdgeOnGirder != 0 ? 1 : 0;
      }
    }
    const std::int32_t first = w.EdgeFirstSeg[static_cast<std::size_t>(edge)];
    // The girder itself misses the slab, but extra concrete on it may still meet it. The pieces of
    // one edge lie next to each other: if this edge starts at 5 and the next at 8, pieces 5 to 7
    // are tried.
    if (w.EdgeOnGirder == 0 && first < MatSlabFields::kNoSeg) {
      std::int32_t last = w.SegCount - 1;
      if (edge < MatSlabFields::kEdges - 1) {
        const std::int32_t next = w.EdgeFirstSeg[static_cast<std::size_t>(edge + 1)];
        if (next < MatSlabFields::kNoSeg) last = next - 1;
      }
      for (std::int32_t k = first; k <= last && k < MatSlabFields::kSegments; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (w.SegLength[i] <= 0) continue;
        // A piece counts only if it overlaps the slab at both of its ends; the first such piece
        // settles the matter.
        if (w.SlabTop > w.SegBottomA[i] && w.SlabBottom < w.SegTopA[i] && w.SlabTop > w.SegBottomB[i] &&
            w.SlabBottom < w.SegTopB[i]) {
          w.EdgeOnGirder = 1;
          break;
        }
        w.EdgeOnGirder = 0;
      }
    }
    if (run.Flags.PassFlag == 1) {
      // Dig depth runs from the floor's slab level down to the underside of the layers, using the
      // mean of the two girder tops. With a slab level of 0, tops of -100 and -300 and a depth
      // with layers of 950 it is 0 - (-200 - 950) = 1150.
      const float digDepth = run.In.ProjectHeader.SlabLevel(run.Floor) - ((ta + tb) / 2 - GirderDepthWithLower(run, name));
      g = ExtraDigWidth(digDepth);
    }
  }

  if (l.Kind() == 0) {
    const TFloatPoint p1 = PointPosition(run, EndPointIndex(l.FromPoint()));
    const TFloatPoint p2 = PointPosition(run, EndPointIndex(l.ToPoint()));
    // The length of the slab edge, by which the faces are extended past both ends of the line so
    // that they cover the edge even where it reaches beyond the line.
    const float c = Distance(PointPosition(run, fromVertex), PointPosition(run, toVertex));
    // Taken from the girder's own width, before the width is changed below; otherwise the extra
    // dig would shift the centre instead of widening both sides equally.
    w.FaceOffset = FaceOffsetOf(l, width);
    // With PassFlag 0, an edge that is not on the girder is bounded by the line itself: both faces
    // fall together on it.
    if (w.EdgeOnGirder == 0 && run.Flags.PassFlag == 0) {
      w.FaceOffset = 0;
      width = 0;
    }
    if (run.Flags.PassFlag == 1 && run.Flags.NoExtraDigFlag == 0) width += 2 * g;
    // Comes after the extra dig on purpose of order: where the strip reaches the slab top, its
    // plain width replaces the girder width and the dig allowance together.
    if (w.EdgeOnGirder == 1 && w.StripReachesTop == 1) width = w.StripWidth;
    // The girder's sides in the line's own frame (u along P1 -> P2 from the
    // midpoint, v to its left), reaching c beyond each end.
    const SegmentFrame frame = FrameOfSegment(p1, p2);
    const long double reach = frame.HalfLength + c;
    const long double right = static_cast<long double>(w.FaceOffset) - width / 2.0L;
    const long double left = static_cast<long double>(w.FaceOffset) + width / 2.0L;
    const struct {
      int point;
      long double u, v;
    } corners[] = {{0, -reach, right}, {3, reach, right}, {4, reach, left}, {7, -reach, left}};
    // Corners 0 and 3 lie on the right side, 7 and 4 on the left. With an offset of 100 and a
    // width of 400 the sides are at -100 and 300.
    for (const auto& k : corners) {
      const TFloatPoint q = frame.At(k.u, k.v);
      w.FacePtsX[static_cast<std::size_t>(k.point)] = q.X;
      w.FacePtsY[static_cast<std::size_t>(k.point)] = q.Y;
    }
    // Both segments run in the direction from p1 to p2, the right side first.
    s1 = {w.FacePtsX[0], w.FacePtsY[0], w.FacePtsX[3], w.FacePtsY[3]};
    s2 = {w.FacePtsX[7], w.FacePtsY[7], w.FacePtsX[4], w.FacePtsY[4]};
  } else if (l.Kind() == 2) {
    std::int32_t s = EndPointIndex(l.ArcFrom()), e = EndPointIndex(l.ArcTo());
    // Replaces the line's ends by the slab's vertices without turning the arc round. For a line
    // from 3 to 9 and an edge from 3 to 7, the start matches and the end becomes 7. For an edge
    // from 7 to 9, the end matches and the start becomes 7.
    if (s == fromVertex) e = toVertex;
    if (s == toVertex) e = fromVertex;
    if (e == fromVertex) s = toVertex;
    if (e == toVertex) s = fromVertex;
    const TFloatPoint p1 = PointPosition(run, s), p2 = PointPosition(run, e);
    const float cx = l.ArcCX(), cy = l.ArcCY(), r = std::fabs(l.ArcR());
    w.FaceOffset = FaceOffsetOf(l, width);
    // The turn is a fraction of a full circle measured from the point at angle 0, which is why it
    // is multiplied by kTwoPi below.
    const float t1 = ArcTurn(cx + r, cy, cx, cy, p1.X, p1.Y, r);
    const float t2 = ArcTurn(cx + r, cy, cx, cy, p2.X, p2.Y, r);
    // Lengthens the arc by 0.1 at each end, written as a fraction of the circumference. A radius
    // of 0 would divide by zero, so it gets no extension.
    const long double delta = r > 0 ? 0.1L / (kTwoPi * r) : 0.0L;
    // Inner and outer radius of the girder: a line radius of 5000 with offset 0 and width 400
    // gives 4800 and 5200.
    const float ri = r + w.FaceOffset - width / 2, ro = r + w.FaceOffset + width / 2;
    const long double b1 = kTwoPi * (t1 - delta), b2 = kTwoPi * (t2 + delta);
    w.FacePtsX[0] = static_cast<float>(cx + ri * std::cos(b1));
    w.FacePtsY[0] = static_cast<float>(cy + ri * std::sin(b1));
    w.FacePtsX[7] = static_cast<float>(cx + ro * std::cos(b1));
    w.FacePtsY[7] = static_cast<float>(cy + ro * std::sin(b1));
    w.FacePtsX[3] = static_cast<float>(cx + ri * std::cos(b2));
    w.FacePtsY[3] = static_cast<float>(cy + ri * std::sin(b2));
    w.FacePtsX[4] = static_cast<float>(cx + ro * std::cos(b2));
    w.FacePtsY[4] = static_cast<float>(cy + ro * std::sin(b2));
    a1 = TArcRec{cx, cy, 0, 0, 0, ri, w.FacePtsX[0], w.FacePtsY[0], w.FacePtsX[3], w.FacePtsY[3]};
    // The rise is worked out from the start and end points, so the record has to be filled before.
    a1.Rise = ArcRise(ri, a1.EndY, a1.EndX, cy, cx, a1.StartY, a1.StartX);
    a2 = TArcRec{cx, cy, 0, 0, 0, ro, w.FacePtsX[7], w.FacePtsY[7], w.FacePtsX[4], w.FacePtsY[4]};
    a2.Rise = ArcRise(ro, a2.EndY, a2.EndX, cy, cx, a2.StartY, a2.StartX);
  }
}

// Turns entry k of the slab outline into an index into PlanLineList, or -1 if it leads nowhere. If
// a line's first segment is 11 and the position is 3, the result is 14.
std::int32_t MatSlabLineFlat(const CalcRun& run, int k) {
  const auto& rec = MatSlabOutline(run);
  std::int32_t row = rec.LineRow(k), pos = rec.LinePos(k);
  // A row or position above 9000 is not set and is taken from entry 0, each on its own.
  if (row > 9000) row = rec.LineRow(0);
  if (pos > 9000) pos = rec.LinePos(0);
  const FloorPlanData& plan = run.Store.Plan(run.Floor);
  if (row < 0 || row >= plan.LineCount || pos < 0) return -1;
  const std::int32_t flat = FirstSegmentOfLine(run, row, run.Floor) + pos;
  if (flat < 0 || static_cast<std::size_t>(flat) >= plan.PlanLineList.size()) return -1;
  return flat;
}

// Collects the extra concrete along one slab edge into the Seg arrays. The first loop finds the
// outline entry at which the edge reaches toVertex, the second gathers the pieces on the entries
// up to it. Nothing is added if an entry leads nowhere or toVertex is not found.
void CollectEdgeSegments(CalcRun& run, std::int32_t nextLine, std::int32_t fromVertex, std::int32_t toVertex,
                         std::int32_t edge) {
  auto& w = run.Work.s;
  const FloorPlanData& plan = run.Store.Plan(run.Floor);
  const auto& rec = MatSlabOutline(run);
  int last = -1;
  std::uint8_t forward = 1;
  for (int k = nextLine; k < MatSlabFields::kEdges; ++k) {
    const std::int32_t flat = MatSlabLineFlat(run, k);
    if (flat < 0) return;
    std::int32_t s = 0, e = 0;
    LineEnds(plan.PlanLineList[static_cast<std::size_t>(flat)], s, e);
    if (s == toVertex || e == toVertex) {
      last = k;
      // If the line begins at toVertex, it runs against the slab edge.
      forward = s == toVertex ? 0 : 1;
      break;
    }
  }
  if (last < 0) return;
  // nearV is the vertex towards the line's finish and farV the one towards its start, whichever
  // way the edge runs. A piece with only end A on the edge is measured on to nearV, one with only
  // end B back to farV.
  const std::int32_t nearV = forward ? toVertex : fromVertex;
  const std::int32_t farV = forward ? fromVertex : toVertex;
  for (int k = nextLine; k <= last; ++k) {
    const std::int32_t flat = MatSlabLineFlat(run, k);
    const TPlanLineRec& l = plan.PlanLineList[static_cast<std::size_t>(flat)];
    std::int32_t row = rec.LineRow(k), pos = rec.LinePos(k);
    // The same fallback as in MatSlabLineFlat, repeated because the pieces are matched by row and
    // position and not by flat index.
    if (row > 9000) row = rec.LineRow(0);
    if (pos > 9000) pos = rec.LinePos(0);
    const float d = GirderDepthOfName(run, l.GirderName());
    const bool arc = l.Kind() != 0;
    const TFloatPoint fromBase = PointBase(run, fromVertex), toBase = PointBase(run, toVertex);
    const TFloatSegment edgeSeg{fromBase.X, fromBase.Y, toBase.X, toBase.Y};
    const TArcRec lineArc = arc ? LineArcBetween(run, l, fromVertex, toVertex) : TArcRec{};
    // Tests a point by handing it over as a segment of no length. IntersectMode belongs to shared
    // state, so it is set anew for each test.
    auto onEdge = [&](float x, float y) {
      const TFloatSegment pt{x, y, x, y};
      SharedGeometry().IntersectMode = kIntersectPointOnSegment;
      if (!arc) {
        TFloatPoint p;
        return SegmentIntersection(edgeSeg, pt, p);
      }
      bool f1 = false, f2 = false;
      TFloatPoint p1, p2;
      return SegmentArcIntersection(lineArc, pt, f1, f2, p1, p2);
    };
    // Arc length along the line's circle between two points, the way the arc runs.
    auto arcLength = [&](TFloatPoint a, TFloatPoint b) {
      const float ta = ArcTurn(lineArc.StartX, lineArc.StartY, lineArc.CX, lineArc.CY, a.X, a.Y, lineArc.R);
      const float tb = ArcTurn(lineArc.StartX, lineArc.StartY, lineArc.CX, lineArc.CY, b.X, b.Y, lineArc.R);
      // The point with the smaller turn from the arc's start goes first, so the order of the
      // arguments does not matter and the length is not measured the long way round the circle.
      const TFloatPoint s = ta <= tb ? a : b, e = ta <= tb ? b : a;
      return ArcLength(lineArc.R, e.Y, e.X, lineArc.CY, lineArc.CX, s.Y, s.X);
    };
    for (const auto& g : plan.ExtraConcreteList) {
      if (g.Line() != row || g.InUse() == 0) continue;
      // A piece covers a run of segments: starting at 2 with a count of 3 it applies to positions
      // 2, 3 and 4.
      if (pos < g.FirstSegment() || pos > g.FirstSegment() + g.SegmentCount() - 1) continue;
      const bool onA = onEdge(g.EndAX(), g.EndAY());
      const bool onB = onEdge(g.EndBX(), g.EndBY());
      if (!onA && !onB) continue;
      float length = 0;
      bool kindRule = false;
      // A piece lying wholly on the edge keeps its stored length. One that leaves the edge counts
      // only from its end on the edge to the vertex, and needs a higher position code before its
      // side and width are used.
      if (onA && onB) {
        length = g.Length();
        kindRule = g.PositionCode() >= 3;
      } else {
        const TFloatPoint end = onA ? TFloatPoint{g.EndAX(), g.EndAY()} : TFloatPoint{g.EndBX(), g.EndBY()};
        const TFloatPoint vertex = PointPosition(run, onA ? nearV : farV);
        if (!arc) {
          length = Distance(end, vertex);
        } else {
          length = arcLength(end, vertex);
          // The stretch to the vertex may be longer than the piece itself, so the piece's own
          // length is the upper limit.
          if (length > g.Length()) length = g.Length();
        }
        kindRule = g.PositionCode() >= 4;
      }
      // When the arrays are full the remaining pieces are dropped; the flag keeps the warning from
      // being given again for later edges.
      if (w.SegCount >= MatSlabFields::kSegments) {
        if (!w.MatSlabSegmentsOver) WarnMatSlab(run, matslab_text::kTooManySegments);
        w.MatSlabSegmentsOver = 1;
        return;
      }
      const auto n = static_cast<std::size_t>(w.SegCount);
      const std::int32_t type = g.PositionCode();
      w.SegLength[n] = length;
      w.SegTopA[n] = g.TopA();
      w.SegTopB[n] = g.TopB();
      w.SegBottomA[n] = g.TopA() - d;
      w.SegBottomB[n] = g.TopB() - d;
      // Codes 1 and 4 raise the tops, 2 and 5 lower the bottoms, and the rest leave the height
      // alone. With a top of 0, a girder depth of 600 and 150 added, code 1 spans -600 to 150 and
      // code 2 spans -750 to 0.
      if (type == 1 || type == 4) {
        w.SegTopA[n] += g.AddedHeight();
        w.SegTopB[n] += g.AddedHeight();
      } else if (type == 2 || type == 5) {
        w.SegBottomA[n] -= g.AddedHeight();
        w.SegBottomB[n] -= g.AddedHeight();
      }
      // The value 9999 marks a piece whose side does not matter; its width is then 0.
      w.SegKind[n] = kindRule ? g.Side() : 9999;
      w.SegWidth[n] = kindRule ? g.AddedWidth() : 0.0f;
      // Only the first piece of an edge sets the start index. The edges must be collected one
      // after the other, since GirderFacesOfEdge takes the start of the next edge as the end of
      // this one.
      if (w.EdgeFirstSeg[static_cast<std::size_t>(edge)] == MatSlabFields::kNoSeg) {
        w.EdgeFirstSeg[static_cast<std::size_t>(edge)] = w.SegCount;
      }
      w.SegCount = w.SegCount + 1;
    }
  }
}

}  // namespace mirn::members
