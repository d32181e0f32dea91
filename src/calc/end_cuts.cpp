// Clear cuts of a line member's long edges at the members at its ends.
#include <cmath>
#include <limits>

#include "calc/line_geometry.h"

namespace mirn::calc {

using excavation::TPlanLineRec;

namespace {

constexpr float kNoHit = 99999.0f;
constexpr int kRows = 20, kCols = 12;

struct HitTable {
  TFloatPoint p[kRows][kCols];
  HitTable() {
    for (auto& row : p) {
      for (auto& h : row) h = {kNoHit, kNoHit};
    }
  }
  static bool IsHit(const TFloatPoint& h) { return h.X < kNoHit; }
  bool Any() const {
    for (const auto& row : p) {
      for (const auto& h : row) {
        if (IsHit(h)) return true;
      }
    }
    return false;
  }
};

// The probe of one end, against which the pieces are tested.
struct Probe {
  bool straight = true;
  TFloatSegment seg;
  TArcRec arc;
  // Arc probe: the turn along it from a point near its circle to its inner
  // end Q (end 0), or from Q (end 1), taken from the directions seen from
  // the centre.
  int end = 0;
  long double Along(TFloatPoint h) const {
    const TFloatPoint c{arc.CX, arc.CY}, q{arc.MidX, arc.MidY};
    const long double tq = DirectionTurn(c, q), th = DirectionTurn(c, h);
    return WrapTurn(end == 0 ? tq - th : th - tq);
  }
};

// How a piece that an arc probe crosses twice fills its one cell: with the
// second crossing, or with the one nearer Q. The intersection routines give
// the two crossings in an order that follows the plan's orientation; where
// the nearest hit alone decides the cut, the nearer one is where the face
// leaves the piece for good, whichever way the plan faces.
enum class Twice { Second, Nearer };

void Fill(const Probe& probe, Twice twice, bool f1, bool f2, TFloatPoint p1, TFloatPoint p2, TFloatPoint& cell) {
  if (f1 && f2 && twice == Twice::Nearer && !probe.straight) {
    cell = probe.Along(p2) < probe.Along(p1) ? p2 : p1;
    return;
  }
  if (f1) cell = p1;
  if (f2) cell = p2;
}

void TestSide(const Probe& probe, TFloatPoint a, TFloatPoint b, TFloatPoint& cell, Twice twice) {
  const TFloatSegment side{a.X, a.Y, b.X, b.Y};
  if (probe.straight) {
    TFloatPoint p;
    SharedGeometry().IntersectMode = kIntersectEnds;
    if (SegmentIntersection(probe.seg, side, p)) cell = p;
  } else {
    bool f1 = false, f2 = false;
    TFloatPoint p1, p2;
    SharedGeometry().IntersectMode = kIntersectEnds;
    SegmentArcIntersection(probe.arc, side, f1, f2, p1, p2);
    Fill(probe, twice, f1, f2, p1, p2, cell);
  }
}

// Crossings with an arc piece: into two cells, or both into `first` when second is null.
void TestArc(const Probe& probe, const TArcRec& arc, TFloatPoint& first, TFloatPoint* second, Twice twice) {
  bool f1 = false, f2 = false;
  TFloatPoint p1, p2;
  SharedGeometry().IntersectMode = kIntersectEnds;
  if (probe.straight) {
    SegmentArcIntersection(arc, probe.seg, f1, f2, p1, p2);
  } else {
    ArcArcIntersection(arc, probe.arc, f1, f2, p1, p2);
  }
  if (second) {
    if (f1) first = p1;
    if (f2) *second = p2;
    return;
  }
  Fill(probe, twice, f1, f2, p1, p2, first);
}

TFloatPoint Vertex(const LineMemberFields& w, int i) { return {w.PolyX[i], w.PolyY[i]}; }

// Tests the end member's outline (PolyX, PolyY, EndColumnShape) in row 0.
void TestEndMember(CalcRun& run, const Probe& probe, int end, HitTable& hits) {
  auto& w = run.Work.s;
  auto& row = hits.p[0];
  switch (w.EndColumnShape) {
    case 2: {
      const float r = w.PolyX[1];
      const float cx = w.PolyX[0], cy = w.PolyY[0];
      const TArcRec circle{cx, cy, 2 * r, cx, cy + r, r, cx, cy - r, cx, cy - r};
      TestArc(probe, circle, row[0], &row[1], Twice::Nearer);
      break;
    }
    case 3: {
      for (int i = 0; i < 3; ++i) TestSide(probe, Vertex(w, i), Vertex(w, i + 1), row[i], Twice::Nearer);
      const TArcRec arc{w.PolyX[4], w.PolyY[4], w.PolyX[6], w.PolyX[5], w.PolyY[5],
                        w.PolyX[7], w.PolyX[3], w.PolyY[3], w.PolyX[0], w.PolyY[0]};
      TestArc(probe, arc, row[3], &row[4], Twice::Nearer);
      break;
    }
    case 1:
    case 4: {
      if (!w.CutRetry) w.EndHadPolygon[static_cast<std::size_t>(end)] = 1;
      for (int i = 0; i < 12; ++i) {
        if (w.CutRetry && i != w.RetrySide) continue;
        TFloatPoint a = Vertex(w, i), b = Vertex(w, (i + 1) % 12);
        if (w.CutRetry) {
          ExtendSegmentEx(a.X, a.Y, b.X, b.Y, 1.0f);
          const auto& g = SharedGeometry();
          a = {g.ExtPointAX, g.ExtPointAY};
          b = {g.ExtPointBX, g.ExtPointBY};
        }
        TestSide(probe, a, b, row[i], Twice::Nearer);
      }
      break;
    }
    default:
      break;
  }
}

// Tests the crossing members at the point; the result of the last entry examined.
std::int32_t TestCrossings(CalcRun& run, const Probe& probe, int firstSeg, int lastSeg, int point,
                           HitTable& hits) {
  auto& w = run.Work.s;
  const auto& lines = run.Store.Plan(run.Floor).PlanLineList;
  std::string own;
  if (firstSeg >= 0 && static_cast<std::size_t>(firstSeg) < lines.size()) {
    const auto& seg = lines[static_cast<std::size_t>(firstSeg)];
    own = w.LineMemberMode == 1 ? seg.GirderName() : seg.WallName();
  }
  FindMembersAtPoint(run, firstSeg, lastSeg, point, own);
  std::int32_t kind = 0;
  for (int k = 0; k < w.CrossCount; ++k) {
    const std::int32_t ck = w.CrossKind[static_cast<std::size_t>(k)];
    if (ck == crossing::kNotChosen || ck >= 90000) continue;
    kind = BuildCrossingOutline(run, k);
    auto& row = hits.p[k];
    // A member the member in hand runs to (above 10000) is cut at its far
    // face, chosen from the crossings as they come.
    const Twice twice = kind > 10000 ? Twice::Second : Twice::Nearer;
    if (kind == 1 || kind == 10001) {
      for (int i = 0; i < 12; ++i) TestSide(probe, Vertex(w, i), Vertex(w, (i + 1) % 12), row[i], twice);
    } else if (kind == 2 || kind == 10002) {
      TestArc(probe, w.CrossInnerArc, row[0], nullptr, twice);
      TestArc(probe, w.CrossOuterArc, row[1], nullptr, twice);
    }
  }
  return kind;
}

struct Choice {
  int row = -1, col = -1;
};

// Keeps only the hit of `keep` in the table.
void KeepOnly(HitTable& hits, Choice keep) {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      if (r != keep.row || c != keep.col) hits.p[r][c] = {kNoHit, kNoHit};
    }
  }
}

float DistanceTo(TFloatPoint a, TFloatPoint b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// The nearest hit by `measure`, first in row-major order on a tie.
template <typename Measure>
Choice Nearest(const HitTable& hits, Measure measure) {
  Choice best;
  float bestValue = std::numeric_limits<float>::max();
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const auto& h = hits.p[r][c];
      if (!HitTable::IsHit(h)) continue;
      const float v = measure(h);
      if (best.row < 0 || v < bestValue) {
        best = {r, c};
        bestValue = v;
      }
    }
  }
  return best;
}

struct EndSetup {
  int point = 0;
  const std::string* name = nullptr;
  std::int32_t memType = 0;
};

EndSetup EndOf(const CalcRun& run, int end, const std::string& startName, const std::string& endName) {
  const auto& w = run.Work.s;
  const bool girder = w.LineMemberMode == 1;
  EndSetup e;
  e.point = end == 0 ? (girder ? w.StartPoint : w.WallStartPoint) : (girder ? w.EndPoint : w.WallEndPoint);
  e.name = end == 0 ? &startName : &endName;
  e.memType = end == 0 ? w.StartMemType : w.EndMemType;
  return e;
}

// Fills the hit table of one end; returns the crossing result (0 when the
// end member was tested or nothing was). *usedCrossings tells whether the
// crossing table was examined.
std::int32_t FillHits(CalcRun& run, const Probe& probe, int end, int floor, const EndSetup& e, int firstSeg,
                      int lastSeg, HitTable& hits, bool* usedCrossings) {
  auto& w = run.Work.s;
  *usedCrossings = false;
  if (e.name->empty() && floor == run.Floor + 1 && e.memType == 2) return 0;
  bool asEndMember = !e.name->empty();
  if (asEndMember) {
    if (w.LineMemberMode == 2 && PointFirstLevel(run, e.point) <= 0) asEndMember = false;
    if (*e.name == "DummyN" && run.Flags.StripFootingFlag) asEndMember = false;
  }
  if (asEndMember) {
    if (BuildEndMemberOutline(run, *e.name, floor, e.point)) TestEndMember(run, probe, end, hits);
    return 0;
  }
  *usedCrossings = true;
  return TestCrossings(run, probe, firstSeg, lastSeg, e.point, hits);
}

void SetCorner(LineMemberFields& w, int corner, TFloatPoint p) {
  w.ClearOutlineX[static_cast<std::size_t>(corner)] = p.X;
  w.ClearOutlineY[static_cast<std::size_t>(corner)] = p.Y;
}

void FinishCorners(LineMemberFields& w) {
  for (auto* o : {&w.ClearOutlineX, &w.ClearOutlineY}) {
    (*o)[1] = (*o)[0];
    (*o)[2] = (*o)[3];
    (*o)[5] = (*o)[4];
    (*o)[6] = (*o)[7];
  }
}

void RecordSide(LineMemberFields& w, int end, Choice c) {
  if (w.EndHadPolygon[static_cast<std::size_t>(end)] && !w.CutRetry) {
    w.CutSide[static_cast<std::size_t>(w.CutEdge)][static_cast<std::size_t>(end)] = c.row >= 0 ? c.col : -1;
  }
}

float MemberWidth(const CalcRun& run) {
  const auto& w = run.Work.s;
  if (w.LineMemberMode == 1) return w.WidthMid;
  return run.Flags.PassMarker == 1234 ? 0.0f : w.WallThickness;
}

}  // namespace

void CutStraightMemberEnds(CalcRun& run, int a, int b, int floor, const std::string& startName,
                           const std::string& endName, int firstSeg, int lastSeg) {
  auto& w = run.Work.s;
  const TFloatPoint fullA{w.FullOutlineX[a], w.FullOutlineY[a]}, fullB{w.FullOutlineX[b], w.FullOutlineY[b]};
  const TFloatPoint ref{(fullA.X + fullB.X) / 2, (fullA.Y + fullB.Y) / 2};
  for (int end = 0; end < 2; ++end) {
    if (w.CutRetry && end != w.RetryEnd) continue;
    Probe probe;
    probe.seg = end == 0 ? TFloatSegment{w.ExtOutlineX[a], w.ExtOutlineY[a], fullB.X, fullB.Y}
                         : TFloatSegment{w.ExtOutlineX[b], w.ExtOutlineY[b], fullA.X, fullA.Y};
    const EndSetup e = EndOf(run, end, startName, endName);
    HitTable hits;
    bool crossings = false;
    const std::int32_t kind = FillHits(run, probe, end, floor, e, firstSeg, lastSeg, hits, &crossings);
    Choice chosen;
    if (hits.Any()) {
      if (kind > 10000) {
        // Crossing members that the member in hand runs to: the far face of
        // the first row that holds a hit.
        for (int r = 0; r < kRows && chosen.row < 0; ++r) {
          float far = -1;
          for (int c = 0; c < kCols; ++c) {
            const auto& h = hits.p[r][c];
            if (h.X == kNoHit || h.Y == kNoHit) continue;
            const float d = DistanceTo(h, ref);
            if (d > far) {
              far = d;
              chosen = {r, c};
            }
          }
        }
        KeepOnly(hits, chosen);
      }
      chosen = Nearest(hits, [&](TFloatPoint h) { return DistanceTo(h, ref); });
    }
    SetCorner(w, end == 0 ? a : b, chosen.row >= 0 ? hits.p[chosen.row][chosen.col] : (end == 0 ? fullA : fullB));
    RecordSide(w, end, chosen);

    if (crossings && w.CrossCount > 0) {
      const int entry = chosen.row >= 0 ? chosen.row : 0;
      const auto& lines = run.Store.Plan(floor).PlanLineList;
      const std::int32_t startSeg = w.CrossStartSeg[static_cast<std::size_t>(entry)];
      if (startSeg >= 0 && static_cast<std::size_t>(startSeg) < lines.size()) {
        const std::string& name = w.CrossName[static_cast<std::size_t>(entry)];
        const std::string strip = w.CrossKind[static_cast<std::size_t>(entry)] == 1 ? name : std::string();
        if (end == 0) {
          w.EndGirderStart = name;
          run.Names.StripEndGirderStart = strip;
        } else {
          w.EndGirderEnd = name;
          run.Names.StripEndGirderEnd = strip;
        }
      }
    }
  }
  FinishCorners(w);
}

void CutArcMemberEnds(CalcRun& run, int a, int b, int floor, const std::string& startName,
                      const std::string& endName, int firstSeg, int lastSeg) {
  auto& w = run.Work.s;
  const TPlanLineRec& seg = w.MemberSegCopy;
  const TFloatPoint centre{seg.ArcCX(), seg.ArcCY()};
  const float width = MemberWidth(run);
  float r = std::fabs(seg.ArcR()) + w.MemberShift;
  if (a == 0) {
    r -= width / 2;
    w.InnerRadius = r;
  } else {
    r += width / 2;
    w.OuterRadius = r;
  }
  const TFloatPoint fullA{w.FullOutlineX[a], w.FullOutlineY[a]}, fullB{w.FullOutlineX[b], w.FullOutlineY[b]};
  const float tA = TurnAbout(centre, fullA);
  float sweep = TurnAbout(centre, fullB) - tA;
  if (sweep < 0) sweep += 1;
  const TFloatPoint q = PointAtTurn(centre, r, tA + sweep / 2);
  auto turn = [&](TFloatPoint from, TFloatPoint to) { return ArcTurn(from.X, from.Y, centre.X, centre.Y, to.X, to.Y, r); };
  for (int end = 0; end < 2; ++end) {
    Probe probe;
    probe.straight = false;
    const TFloatPoint ext = end == 0 ? TFloatPoint{w.ExtOutlineX[a], w.ExtOutlineY[a]}
                                     : TFloatPoint{w.ExtOutlineX[b], w.ExtOutlineY[b]};
    const TFloatPoint from = end == 0 ? ext : q, to = end == 0 ? q : ext;
    probe.arc = {centre.X, centre.Y, 0, q.X, q.Y, r, from.X, from.Y, to.X, to.Y};
    probe.end = end;
    const EndSetup e = EndOf(run, end, startName, endName);
    HitTable hits;
    bool crossings = false;
    const std::int32_t kind = FillHits(run, probe, end, floor, e, firstSeg, lastSeg, hits, &crossings);
    // Turn between the hit and Q along the probe.
    auto along = [&](TFloatPoint h) { return end == 0 ? turn(h, q) : turn(q, h); };
    auto away = [&](TFloatPoint h) { return end == 0 ? turn(q, h) : turn(h, q); };
    Choice chosen;
    if (hits.Any()) {
      if (kind > 10000) {
        Choice cand;
        for (int rr = 0; rr < kRows; ++rr) {
          if (cand.row < 0) {
            for (int c = 0; c < kCols; ++c) {
              if (HitTable::IsHit(hits.p[rr][c])) {
                cand = {rr, c};
                break;
              }
            }
          } else if (HitTable::IsHit(hits.p[rr][0]) &&
                     away(hits.p[rr][0]) > away(hits.p[cand.row][cand.col])) {
            cand = {rr, 0};
          }
        }
        KeepOnly(hits, cand);
      }
      chosen = Nearest(hits, along);
    }
    SetCorner(w, end == 0 ? a : b, chosen.row >= 0 ? hits.p[chosen.row][chosen.col] : (end == 0 ? fullA : fullB));
    RecordSide(w, end, chosen);
  }
  FinishCorners(w);
}

}  // namespace mirn::calc
