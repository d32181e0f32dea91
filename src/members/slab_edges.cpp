// Edges of the slab in hand: the plan-line segments of each edge, the girder
// faces on the slab's side, the girder extra-concrete pieces along them, and
// the corners, edge lengths and slope of the net outline.
#include <cmath>

#include "calc/line_geometry.h"
#include "calc/member_routines.h"
#include "calc/section_lookups.h"
#include "members/face_corners.h"
#include "members/slab_orientation.h"
#include "members/slab_pass.h"

namespace mirn::members {

using namespace calc;
using excavation::TPlanLineRec;

namespace {

// Reference numbers past the list still resolve to reference 0, so a search for a vertex that is
// not there would not end by itself; this bounds it.
constexpr int kWalkLimit = 100000;
constexpr int kLineTable = 401;  // plan lines 0..400

// Offsets of the girder extra-concrete record read here.
constexpr std::size_t kTop1 = 44, kTop2 = 48, kPieceLength = 60, kEnd1X = 88, kEnd1Y = 92, kEnd2X = 96,
                      kEnd2Y = 100, kPieceKind = 1292, kInUse = 1308;

// Callers go on to index the plan lines with the reference they just rejected, so this must not
// return.
[[noreturn]] void FailSlab(CalcRun& run) {
  const auto& w = run.Work.s;
  run.Fail(std::string(slab_text::kCannotCompute) + "\r\n" + run.In.FloorName(run.Floor) + "       (#" +
           std::to_string(w.MemberIndex + 1) + ")    " + w.MemberName +
           "\r\nスラブ伏図を見直してください。確認するだけで"
           "\r\n計算できるようになる場合もあります。または、"
           "\r\n上記スラブの名称を確認する際など、黄色の線で"
           "\r\n囲まれますが、完全に囲みきれていない場合、ス"
           "\r\nラブを構成する点や線が設定より多くなっていま"
           "\r\nすのでスラブを小分けにして下さい。");
}

// A segment named by its plan line and its position on that line; flat is the index of the same
// segment in the floor's PlanLineList.
struct Reference {
  std::int32_t line = 0, position = 0, flat = -1;
  bool listed = true;  // false: past the end of the list, read as reference 0
};

// Segment reference k of the slab; flat -1 when out of range.
Reference ReferenceAt(const CalcRun& run, const SlabWork& sw, int k) {
  Reference r;
  int slot = k < 20 ? k : 0;
  r.listed = k < 20;
  r.line = sw.Outline.LineRow(slot);
  r.position = sw.Outline.LinePos(slot);
  // Values above 9000 mark an empty slot. The result then carries reference 0 with listed false,
  // so flat can be valid although the slot was empty; callers that need a real entry must test
  // listed too.
  if (r.line > 9000 || r.position > 9000) {
    r.listed = false;
    r.line = sw.Outline.LineRow(0);
    r.position = sw.Outline.LinePos(0);
  }
  const FloorPlanData& plan = run.Store.Plan(run.Floor);
  if (r.line < 0 || r.line >= kLineTable || r.line >= plan.LineCount) return r;
  // Positions count from the line's first segment: a line starting at 12 with position 3 gives
  // flat 15.
  const std::int32_t f = FirstSegmentOfLine(run, r.line, run.Floor) + r.position;
  if (f >= 0 && static_cast<std::size_t>(f) < plan.PlanLineList.size()) r.flat = f;
  return r;
}

struct SegEnds {
  std::int32_t from, to;
};
SegEnds EndsOf(const TPlanLineRec& s) {
  // Straight segments keep their end points in other fields than arcs do. Both come back as point
  // indexes in stored order, which need not be the direction of the slab's edge.
  if (s.Kind() == 0) return {StoredPointIndex(s.FromPoint()), StoredPointIndex(s.ToPoint())};
  return {StoredPointIndex(s.ArcFrom()), StoredPointIndex(s.ArcTo())};
}

float LevelOr(const CalcRun& run, float level, const std::string& name) {
  // A level above 9000 means the segment has none of its own, and the girder section's level is
  // used.
  return level > 9000.0f ? GirderSectionLevel(run, name) : level;
}

TFloatPoint Pos(const CalcRun& run, int point) { return PointPosition(run, run.Floor, point); }
// Reads the stored coordinates directly, and gives the origin for an index outside the list, where
// Pos goes through PointPosition.
TFloatPoint RawPos(const CalcRun& run, int point) {
  const auto& pts = run.Store.Plan(run.Floor).PlanPointList;
  if (point < 0 || static_cast<std::size_t>(point) >= pts.size()) return {};
  return {pts[static_cast<std::size_t>(point)].X(), pts[static_cast<std::size_t>(point)].Y()};
}

long double Dist(TFloatPoint a, TFloatPoint b) {
  return std::hypot(static_cast<long double>(b.X) - a.X, static_cast<long double>(b.Y) - a.Y);
}

// True when the point lies on the edge's chord from a to b, or for an arc
// segment on its arc between the edge's vertices (counter-clockwise in the
// arc's own order, whichever way the edge runs).
bool OnEdge(const TPlanLineRec& s, TFloatPoint a, TFloatPoint b, bool againstArc, TFloatPoint p) {
  // The point is passed as a segment of zero length so that the general intersection routines can
  // test it.
  const TFloatSegment point{p.X, p.Y, p.X, p.Y};
  // The mode lives in the shared geometry object and stays set after this call, so it is set again
  // before each test.
  SharedGeometry().IntersectMode = kIntersectPointOnSegment;
  if (s.Kind() != 2) {
    TFloatPoint x;
    return SegmentIntersection(TFloatSegment{a.X, a.Y, b.X, b.Y}, point, x);
  }
  bool f1 = false, f2 = false;
  TFloatPoint x1, x2;
  const TArcRec arc = againstArc ? SegmentArcBetween(s, b, a) : SegmentArcBetween(s, a, b);
  return SegmentArcIntersection(arc, point, f1, f2, x1, x2) && (f1 || f2);
}

long double PartLength(const TPlanLineRec& s, TFloatPoint p, TFloatPoint q, float pieceLength) {
  if (s.Kind() != 2) return Dist(p, q);
  const float r = std::fabs(s.ArcR());
  // The arguments run end, centre, start, with Y before X; swapping p and q would measure the rest
  // of the circle. The result is capped at the piece's own length.
  const long double l = ArcLength(r, q.Y, q.X, s.ArcCY(), s.ArcCX(), p.Y, p.X);
  return std::min<long double>(l, pieceLength);
}

void CollectEdgeExtraConcrete(CalcRun& run, SlabWork& sw, int slot, int from, int to, int edge) {
  const auto& plan = run.Store.Plan(run.Floor);
  int last = -1;
  // Finds the reference at which the edge reaches its end vertex. An invalid reference on the way
  // ends the search with nothing collected, so the second loop can index with flat unchecked.
  for (int k = slot; k < kWalkLimit; ++k) {
    const Reference r = ReferenceAt(run, sw, k);
    if (r.flat < 0) return;
    const SegEnds e = EndsOf(plan.PlanLineList[static_cast<std::size_t>(r.flat)]);
    if (e.from == to || e.to == to) {
      last = k;
      break;
    }
  }
  if (last < 0) return;
  const Reference lastRef = ReferenceAt(run, sw, last);
  const bool lastAgainst = EndsOf(plan.PlanLineList[static_cast<std::size_t>(lastRef.flat)]).from == to;
  const TFloatPoint a = RawPos(run, from), b = RawPos(run, to);
  const TFloatPoint pa = Pos(run, from), pb = Pos(run, to);
  // nearV and farV are the edge's vertices in the stored direction of its last segment, matching
  // the order of a piece's ends e1 and e2.
  const TFloatPoint farV = lastAgainst ? pa : pb, nearV = lastAgainst ? pb : pa;
  for (int k = slot; k <= last; ++k) {
    const Reference r = ReferenceAt(run, sw, k);
    const TPlanLineRec& seg = plan.PlanLineList[static_cast<std::size_t>(r.flat)];
    const float depth = GirderSectionDepth(run, seg.GirderName());
    for (const auto& piece : plan.ExtraConcreteList) {
      if (piece.Line() != r.line || piece.GetAt<std::uint8_t>(kInUse) == 0) continue;
      // A piece covers a run of positions on its line: first segment 2 with a count of 3 covers 2,
      // 3 and 4.
      if (r.position < piece.FirstSegment() || r.position > piece.FirstSegment() + piece.SegmentCount() - 1) continue;
      const TFloatPoint e1{piece.GetAt<float>(kEnd1X), piece.GetAt<float>(kEnd1Y)};
      const TFloatPoint e2{piece.GetAt<float>(kEnd2X), piece.GetAt<float>(kEnd2Y)};
      const SegEnds ends = EndsOf(seg);
      const bool against = ends.from == to || ends.to == from;
      const bool on1 = OnEdge(seg, a, b, against, e1), on2 = OnEdge(seg, a, b, against, e2);
      if (!on1 && !on2) continue;
      const float pieceLength = piece.GetAt<float>(kPieceLength);
      SlabEdgeSegment s;
      // A piece that runs past a vertex counts up to that vertex. On a straight edge from 0 to 6,
      // a piece from 4 to 9 has just its first end on the edge and gets 6 - 4 = 2.
      if (on1 && on2) {
        s.Length = pieceLength;
      } else if (on1) {
        s.Length = static_cast<float>(PartLength(seg, e1, farV, pieceLength));
      } else {
        s.Length = static_cast<float>(PartLength(seg, nearV, e2, pieceLength));
      }
      const float t1 = piece.GetAt<float>(kTop1), t2 = piece.GetAt<float>(kTop2);
      s.Upper = t1;
      s.Upper2 = t2;
      // The height range starts as the girder's own, top to underside at both ends, and the added
      // height then extends it: codes 1 and 4 upward, 2 and 5 downward.
      s.Lower = t1 - depth;
      s.Lower2 = t2 - depth;
      // Kind 9999 with no width keeps a piece out of the deduction rows, yet its height range
      // still counts when BuildSlabEdgeFace looks for contact with the slab.
      s.Kind = 9999;
      s.Width = 0;
      const std::int32_t code = piece.PositionCode();
      if (code == 1 || code == 4) {
        s.Upper += piece.AddedHeight();
        s.Upper2 += piece.AddedHeight();
      } else if (code == 2 || code == 5) {
        s.Lower -= piece.AddedHeight();
        s.Lower2 -= piece.AddedHeight();
      }
      if (code == 4 || code == 5 || (code == 3 && on1 && on2)) {
        s.Kind = piece.GetAt<std::int32_t>(kPieceKind);
        s.Width = piece.AddedWidth();
      }
      if (static_cast<int>(sw.Segments.size()) >= SlabWork::kMaxSegments) {
        run.Warn("スラブ「" + run.Work.s.MemberName + "」の辺の増しコンが100を超えています（" +
                 run.In.FloorName(run.Floor) + "）。最初の100だけを使います。");
        return;
      }
      auto& first = sw.FirstSegmentIndex[static_cast<std::size_t>(edge)];
      // Set by the edge's first piece only. Edges are resolved one after another, so the pieces of
      // one edge stay together in Segments.
      if (first == 9999) first = static_cast<std::int32_t>(sw.Segments.size());
      sw.Segments.push_back(s);
    }
  }
}

// Fills right and left for a straight segment, inner and outer for an arc, and leaves the other
// pair as it was. It also sets EdgeAttached, which the caller reads next.
void BuildSlabEdgeFace(CalcRun& run, SlabWork& sw, int edge, int f, int from, int to, TFloatSegment& right,
                       TFloatSegment& left, TArcRec& inner, TArcRec& outer) {
  const TPlanLineRec& seg = run.Store.Plan(run.Floor).PlanLineList[static_cast<std::size_t>(f)];
  const std::string g = seg.GirderName();
  const float lf = LevelOr(run, seg.BottomLevel1(), g), lt = LevelOr(run, seg.BottomLevel2(), g);
  if (g.empty()) {
    sw.EdgeAttached = 0;
  } else if (sw.Slope > 0) {
    sw.EdgeAttached = 1;
  } else {
    const float d = GirderSectionDepth(run, g);
    const float t = sw.Top, b = sw.Bottom;
    // Slab and girder must overlap in height at both ends. With a girder from 0 down to -0.6, a
    // slab from -0.1 to -0.3 is attached and one from 0.5 to 0.3 is not.
    sw.EdgeAttached = (t > lf - d && lf > b && t > lt - d && lt > b) ? 1 : 0;
    if (sw.EdgeAttached == 0) {
      const auto [first, last] = sw.SegmentsOfEdge(edge);
      for (int i = first; i < last; ++i) {
        const SlabEdgeSegment& s = sw.Segments[static_cast<std::size_t>(i)];
        if (s.Length <= 0) continue;
        // Where the girder itself misses the slab, its added concrete can still reach it, again at
        // both ends.
        if (b < s.Upper && s.Lower < t && b < s.Upper2 && s.Lower2 < t) {
          sw.EdgeAttached = 1;
          break;
        }
      }
    }
  }
  float w = GirderSectionWidth(run, g);
  float e = 0;
  if (run.Flags.PassFlag == 1 && !g.empty()) {
    // Extra digging is taken from the girder's section depth below its top.
    const float bottom = (lf + lt) / 2 - GirderSectionDepth(run, g);
    e = ExtraDigWidth(run.In.ProjectHeader.SlabLevel(run.Floor) - bottom);
  }
  float s = 0;
  // s is the offset of the girder's centre from the plan line, positive to the left of a straight
  // segment. With width 0.4 and offset 0.1, case 1 gives -0.1 and faces at -0.3 and 0.1; case 2
  // gives 0.1 and faces at -0.1 and 0.3.
  switch (seg.GirderAlign()) {
    case 1: s = seg.GirderOfs() - w / 2; break;
    case 2: s = w / 2 - seg.GirderOfs(); break;
    case 3: s = seg.GirderOfs(); break;
    default: s = 0; break;  // unknown alignment: centred
  }
  // Outside the excavation pass an unattached girder does not narrow the slab: both faces fall
  // back onto the plan line.
  if (sw.EdgeAttached == 0 && run.Flags.PassFlag == 0) s = w = 0;
  // The widening comes after s is fixed, so both faces move out by e and the centre stays.
  if (run.Flags.PassFlag == 1 && run.Flags.NoExtraDigFlag == 0) w += 2 * e;

  if (seg.Kind() == 0) {
    const TFloatPoint p1 = Pos(run, StoredPointIndex(seg.FromPoint())), p2 = Pos(run, StoredPointIndex(seg.ToPoint()));
    const long double mx = (static_cast<long double>(p1.X) + p2.X) / 2, my = (static_cast<long double>(p1.Y) + p2.Y) / 2;
    const long double len = Dist(p1, p2);
    const long double ext = Dist(Pos(run, from), Pos(run, to));
    const float dir = TurnAbout(p1, p2);
    const long double c = std::cos(kTwoPi * dir), sn = std::sin(kTwoPi * dir);
    auto at = [&](long double x, long double y) {
      return TFloatPoint{static_cast<float>(mx + x * c - y * sn), static_cast<float>(my + x * sn + y * c)};
    };
    // x runs along the segment from its midpoint, and the face goes past both ends by the edge's
    // length. A segment from (0,0) to (4,0) on an edge of length 4 gets faces from x = -4 to 8.
    const long double x0 = -len / 2 - ext, x1 = len / 2 + ext;
    const long double yr = static_cast<long double>(s) - w / 2.0L, yl = static_cast<long double>(s) + w / 2.0L;
    TFloatPoint r1 = at(x0, yr), r2 = at(x1, yr), l1 = at(x0, yl), l2 = at(x1, yl);
    // The rotation can leave a tiny tilt from rounding; for these two directions one coordinate is
    // copied so the face is exactly horizontal or vertical.
    if (dir == 0.0f) {
      r2.Y = r1.Y;
      l2.Y = l1.Y;
    } else if (dir == 0.25f) {
      r2.X = r1.X;
      l2.X = l1.X;
    }
    right = {r1.X, r1.Y, r2.X, r2.Y};
    left = {l1.X, l1.Y, l2.X, l2.Y};
  } else if (seg.Kind() == 2) {
    const std::int32_t a0 = StoredPointIndex(seg.ArcFrom()), a1 = StoredPointIndex(seg.ArcTo());
    int p = a0, q = a1;
    // Takes the edge's vertices in the arc's own order, so the angles below run the way the arc is
    // stored. A segment touching neither vertex in that way keeps its own ends.
    if (a0 == from || a1 == to) {
      p = from;
      q = to;
    } else if (a0 == to || a1 == from) {
      p = to;
      q = from;
    }
    const TFloatPoint cen{seg.ArcCX(), seg.ArcCY()};
    const float r = std::fabs(seg.ArcR());
    const float t1 = TurnAbout(cen, Pos(run, p)), t2 = TurnAbout(cen, Pos(run, q));
    // A turn that stands for 0.1 of arc length, added at both ends so the face reaches slightly
    // past its vertices: about 0.0032 of a turn at radius 5.
    const float d = static_cast<float>(0.1L / (kTwoPi * r));
    auto arcOf = [&](float radius) {
      TArcRec a;
      a.CX = cen.X;
      a.CY = cen.Y;
      a.R = radius;
      const TFloatPoint st = PointAtTurn(cen, radius, t1 - d), en = PointAtTurn(cen, radius, t2 + d);
      a.StartX = st.X;
      a.StartY = st.Y;
      a.EndX = en.X;
      a.EndY = en.Y;
      a.Rise = ArcRise(radius, a.EndY, a.EndX, a.CY, a.CX, a.StartY, a.StartX);
      return a;
    };
    inner = arcOf(r + s - w / 2);
    outer = arcOf(r + s + w / 2);
  }
}

// Walks the references from slot until one touches the end vertex, then moves slot past it, so the
// next edge starts where this one stopped. An edge made of references 0 to 2 leaves slot at 3.
void ResolveSlabEdge(CalcRun& run, SlabWork& sw, int edge, int from, int to, int& slot) {
  if (slot > 99999) return;
  const auto& lines = run.Store.Plan(run.Floor).PlanLineList;
  const auto e = static_cast<std::size_t>(edge);
  for (int k = slot;; ++k) {
    if (k >= kWalkLimit) FailSlab(run);
    const Reference r = ReferenceAt(run, sw, k);
    if (r.flat < 0) FailSlab(run);
    // The edge must start on its first segment and end before the list does.
    if (!r.listed) FailSlab(run);
    const TPlanLineRec& seg = lines[static_cast<std::size_t>(r.flat)];
    const SegEnds ends = EndsOf(seg);
    // The first segment has to touch the start vertex; otherwise the outline's vertices and its
    // segment list have drifted apart.
    if (k == slot && ends.from != from && ends.to != from) FailSlab(run);
    const std::string g = seg.GirderName();
    // Face, flag and start level come from the edge's first segment alone; later ones just lead to
    // the end vertex and its level.
    if (k == slot) {
      sw.EdgeEntry[e] = r.flat;
      sw.EdgePlanSegment[e] = r.flat;
      sw.EdgeStart[e] = LevelOr(run, from == ends.from ? seg.BottomLevel1() : seg.BottomLevel2(), g);
      // Must come before BuildSlabEdgeFace, which searches these pieces when the girder alone does
      // not meet the slab.
      CollectEdgeExtraConcrete(run, sw, slot, from, to, edge);
      if (seg.Kind() == 0 || seg.Kind() == 2) {
        TFloatSegment right, left;
        TArcRec inner, outer;
        BuildSlabEdgeFace(run, sw, edge, r.flat, from, to, right, left, inner, outer);
        // Marks the edge as detached for later walks, while EdgePlanSegment keeps the real index.
        if (sw.EdgeAttached == 0) sw.EdgeEntry[e] = 5555;
        const bool along = from == ends.from;
        sw.EdgeFlag[e] = along ? 1 : 0;
        if (seg.Kind() == 0) {
          sw.EdgeKinds[e] = 1;
          // The outline runs counter-clockwise, so the slab lies to the left of each edge. The
          // left face is the slab's side when edge and segment run the same way, the right face
          // when they run opposite.
          sw.Faces[e] = along ? left : right;
        } else {
          sw.EdgeKinds[e] = 2;
          sw.Arcs[e] = along ? inner : outer;
        }
      }
    }
    if (ends.from == to || ends.to == to) {
      sw.EdgeEnd[e] = LevelOr(run, to == ends.from ? seg.BottomLevel1() : seg.BottomLevel2(), g);
      slot = k + 1;
      return;
    }
  }
}

std::int32_t VertexAt(const SlabWork& sw, int j) {
  // Reads past the last vertex as 9999, the end marker, so the caller may ask for i + 1 at the
  // final edge.
  if (j >= excavation::TSlabPlanRec::kVertexCount) return 9999;
  const std::int32_t v = sw.Outline.Vertex(j);
  return v < 0 ? v + 10000 : v;
}

// Steps shared by both routines; false when the outline does not close.
bool ResolveEdges(CalcRun& run, SlabWork& sw) {
  sw.Outline = CounterClockwiseOutline(run, *sw.Plan);
  sw.Segments.clear();
  sw.FirstSegmentIndex.fill(9999);
  sw.Top = sw.Plan->LevelOffset();
  // A level offset above 6000 means the slab has no level of its own: the top is taken as 0, and
  // the marker 6666 makes BuildSlabCorners work with the levels of the edges.
  if (sw.Top > 6000.0f) {
    sw.Top = 0;
    sw.LevelMarker = 6666.0f;
  } else {
    sw.LevelMarker = 0;
  }
  sw.Bottom = sw.Top - run.Work.s.Thickness;
  const std::int32_t v0 = VertexAt(sw, 0);
  if (v0 > 9000) return false;  // no outline
  const auto points = run.Store.Plan(run.Floor).PlanPointList.size();
  int slot = 0;
  for (int i = 0; i < SlabWork::kEdges; ++i) {
    const std::int32_t a = VertexAt(sw, i);
    std::int32_t b = VertexAt(sw, i + 1);
    if (b > 9000) b = v0;
    if (a < 0 || static_cast<std::size_t>(a) >= points || b < 0 || static_cast<std::size_t>(b) >= points) {
      FailSlab(run);
    }
    ResolveSlabEdge(run, sw, i, a, b, slot);
    // An outline closes at its first vertex, also when that is stored again.
    if (b == v0) return true;
  }
  // The edge table is full and the outline has not come back to its first vertex.
  return false;
}

}  // namespace

// Renews edges, pieces and levels but not the corners, lengths and slope, and drops the result
// that tells whether the outline closed.
void ResolveSlabEdges(CalcRun& run, SlabWork& sw) { ResolveEdges(run, sw); }

void BuildSlabCorners(CalcRun& run, SlabWork& sw) {
  sw.Faces.fill({});
  sw.Arcs.fill({});
  sw.EdgeEntry.fill(9999);
  sw.EdgePlanSegment.fill(9999);
  sw.CornerX.fill(9999.0f);
  sw.CornerY.fill(9999.0f);
  sw.EdgeLength.fill(0);
  // An outline that does not close keeps corners at 9999 and lengths at 0, while Slope stays as
  // the last successful call left it.
  if (!ResolveEdges(run, sw)) return;
  const int n = sw.EdgeCount();
  auto vertexPos = [&](int k) {
    const std::int32_t v = VertexAt(sw, k);
    return Pos(run, v > 9000 ? VertexAt(sw, 0) : v);
  };
  auto faceOf = [&](int k) {
    const auto e = static_cast<std::size_t>(k);
    return EdgeFace{sw.EdgeKinds[e], sw.Faces[e], sw.Arcs[e], sw.EdgeFlag[e] == 1, vertexPos(k), vertexPos(k + 1)};
  };
  auto faced = [](std::int32_t kind) { return kind == 1 || kind == 2; };
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 < n ? i + 1 : 0;
    if (!faced(sw.EdgeKinds[static_cast<std::size_t>(i)]) || !faced(sw.EdgeKinds[static_cast<std::size_t>(j)])) {
      continue;
    }
    // Corner i + 1 is where the faces of edge i and the next one meet; if they give no corner, the
    // plan vertex is used.
    const TFloatPoint p = FaceCorner(faceOf(i), faceOf(j)).value_or(vertexPos(i + 1));
    sw.CornerX[static_cast<std::size_t>(i + 1)] = p.X;
    sw.CornerY[static_cast<std::size_t>(i + 1)] = p.Y;
  }
  // The last corner is also the first, so edge i runs from corner i to corner i + 1 without a
  // special case.
  sw.CornerX[0] = sw.CornerX[static_cast<std::size_t>(n)];
  sw.CornerY[0] = sw.CornerY[static_cast<std::size_t>(n)];
  // Reset here and not at the top, because the edges resolved above still needed the former slope.
  sw.Slope = 0;
  for (int i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const long double run2 = std::hypot(static_cast<long double>(sw.CornerX[u + 1]) - sw.CornerX[u],
                                        static_cast<long double>(sw.CornerY[u + 1]) - sw.CornerY[u]);
    if (sw.LevelMarker < 6666.0f) {
      sw.EdgeLength[u] = static_cast<float>(run2);
    } else {
      const long double rise = std::fabs(static_cast<long double>(sw.EdgeStart[u]) - sw.EdgeEnd[u]);
      // The true length along the incline: a run of 4 with a rise of 3 gives 5 and a slope of
      // 0.75. Slope ends as that of the steepest edge, and an edge without run is kept out of the
      // division.
      sw.EdgeLength[u] = static_cast<float>(std::sqrt(run2 * run2 + rise * rise));
      if (run2 != 0 && rise / run2 > sw.Slope) sw.Slope = static_cast<float>(rise / run2);
    }
  }
  if (sw.LevelMarker < 6666.0f) sw.Slope = 0;
}

}  // namespace mirn::members
