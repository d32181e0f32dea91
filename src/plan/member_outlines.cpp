/*
 * Turns plan points and plan lines into outline points in ob_: twelve slots for a footing or
 * column, eight for a girder or wall band, plus the bottom level of the member. BuildGirderOutline
 * lays out a band with MakeBand, and for straight bands CutEnds then trims each end against the
 * column standing there or, failing that, against the members found by FindCrossingMembers and
 * drawn by CrossMemberOutline. The steps share the lookup results in lk_ and the buffers in ob_,
 * and nested calls overwrite both, so values needed later are copied first and some are put back
 * afterwards. PlanItemKind selects between the wall and girder fields of a plan line and is
 * switched for some inner calls, then restored.
 */
#include "plan/member_outlines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mirn::plan {

using excavation::IsNoneValue;
using excavation::kTargetFooting;
using excavation::kTargetGirder;
using excavation::kTargetWall;
using excavation::TPlanLineRec;
using excavation::TPlanPointRec;

namespace {

using Ext = long double;

struct P {
  float x = 0, y = 0;
};

constexpr float kNoCut = 99999.0f;

// Angles here are fractions of a full turn, counterclockwise with y upwards: (1, 0) about the
// origin with t = 0.25 lands on (0, 1), up to rounding. The work is done in extended precision and
// narrowed to float once at the end.
P Turned(P p, P c, Ext t) {
  const Ext a = kTwoPi * t;
  const Ext dx = Ext(p.x) - c.x, dy = Ext(p.y) - c.y;
  return {static_cast<float>(c.x + dx * std::cos(a) - dy * std::sin(a)),
          static_cast<float>(c.y + dx * std::sin(a) + dy * std::cos(a))};
}

// Counterpart of DirectionOf: a direction taken from there and passed here with the matching
// radius gives the same point back, up to rounding.
P AtTurn(P c, Ext r, Ext t) {
  return {static_cast<float>(c.x + r * std::cos(kTwoPi * t)), static_cast<float>(c.y + r * std::sin(kTwoPi * t))};
}

float Dist(P a, P b) { return static_cast<float>(std::hypot(Ext(a.x) - b.x, Ext(a.y) - b.y)); }

// Direction of (x, y) from the positive x axis as a fraction of a turn.
Ext DirectionOf(Ext x, Ext y) {
  // A zero vector has no direction; 0 is returned so that callers need no check of their own.
  if (x == 0 && y == 0) return 0;
  // atan2 gives negative angles below the x axis, and one turn is added to bring them into the 0
  // to 1 range: (0, -1) gives -0.25 and so 0.75.
  Ext a = std::atan2(y, x) / kTwoPi;
  return a < 0 ? a + 1 : a;
}

// The position used for a member is the stored coordinate plus the point's own displacement.
// UpperPointAt compares against the bare X and Y of the upper points instead.
P PointPos(const TPlanPointRec& p) {
  return {static_cast<float>(Ext(p.X()) + p.DX()), static_cast<float>(Ext(p.Y()) + p.DY())};
}

// Writes `out` when a crossing is found and leaves it untouched otherwise. Segments without length
// are refused first, because the outlines repeat corner points and so contain many of them.
bool SegmentCross(P a1, P a2, P b1, P b2, P& out) {
  if (a1.x == a2.x && a1.y == a2.y) return false;
  if (b1.x == b2.x && b1.y == b2.y) return false;
  // IntersectMode belongs to the shared geometry state, so it is set before the call rather than
  // relying on what earlier code left there.
  SharedGeometry().IntersectMode = kIntersectDefault;
  TFloatPoint p;
  const bool r = SegmentIntersection({a1.x, a1.y, a2.x, a2.y}, {b1.x, b1.y, b2.x, b2.y}, p);
  SharedGeometry().IntersectMode = kIntersectDefault;
  if (r) out = {p.X, p.Y};
  return r;
}

// Crossings of the segment with an arc, appended.
void ArcCrossings(const TArcRec& arc, P a, P b, std::vector<P>& out) {
  SharedGeometry().IntersectMode = kIntersectDefault;
  bool f1 = false, f2 = false;
  TFloatPoint p1, p2;
  SegmentArcIntersection(arc, {a.x, a.y, b.x, b.y}, f1, f2, p1, p2);
  SharedGeometry().IntersectMode = kIntersectDefault;
  if (f1) out.push_back({p1.X, p1.Y});
  if (f2) out.push_back({p2.X, p2.Y});
}

TArcRec MakeArc(P c, float r, P from, P to, P mid, float rise) {
  TArcRec a;
  a.CX = c.x;
  a.CY = c.y;
  a.R = r;
  a.StartX = from.x;
  a.StartY = from.y;
  a.EndX = to.x;
  a.EndY = to.y;
  a.MidX = mid.x;
  a.MidY = mid.y;
  a.Rise = rise;
  return a;
}

// Checks the index against both the stored count and the real vector size, so a negative or stale
// index yields null instead of an access out of bounds.
const TPlanPointRec* PointAt(const excavation::PlanFloorData& plan, std::int32_t index) {
  if (index < 0 || index >= plan.PlanPointCount || static_cast<std::size_t>(index) >= plan.PlanPoints.size())
    return nullptr;
  return &plan.PlanPoints[static_cast<std::size_t>(index)];
}

}  // namespace

// Looks for the letter anywhere in the name, while IsFName looks at the first character alone. A
// name such as "FG1" therefore passes both tests.
bool IsGName(const std::string& name) { return name.find_first_of("Gg") != std::string::npos; }
bool IsFName(const std::string& name) { return !name.empty() && (name[0] == 'F' || name[0] == 'f'); }

// The kind is passed in rather than read from the segment so that the last segment of a run can be
// read with the kind of its first one. Kind 2 takes the arc end fields, other kinds the straight
// ones.
MemberEnds EndsOf(const TPlanLineRec& seg, bool wall, std::int32_t kind) {
  if (wall) return kind == 2 ? MemberEnds{seg.WallArcFrom(), seg.WallArcTo()} : MemberEnds{seg.WallFrom(), seg.WallTo()};
  return kind == 2 ? MemberEnds{seg.ArcFrom(), seg.ArcTo()} : MemberEnds{seg.FromPoint(), seg.ToPoint()};
}

MemberEnds EndsOf(const TPlanLineRec& seg, bool wall) { return EndsOf(seg, wall, seg.Kind()); }

// A run is the stretch of segments between two real ends; a negative end value marks a point the
// run passes through. With `from` values 4, -6, -9 and `to` values -6, -9, 2, starting at the
// middle segment gives first = 0 and last = 2. If no real end is found on a side, the run reaches
// to that end of the line.
void RunBounds(const excavation::PlanFloorData& plan, int line, int seg, bool wall, int& first, int& last) {
  const int n = plan.PlanLineSegCounts[static_cast<std::size_t>(line)];
  const std::int32_t kind = plan.Line(line, seg).Kind();
  first = 0;
  for (int j = seg; j >= 0; --j) {
    if (EndsOf(plan.Line(line, j), wall, kind).from >= 0) {
      first = j;
      break;
    }
  }
  last = n - 1;
  for (int j = seg; j < n; ++j) {
    if (EndsOf(plan.Line(line, j), wall, kind).to >= 0) {
      last = j;
      break;
    }
  }
}

// Footings and columns -----------------------------------------------------

void MemberOutlines::IndexUpperPoints() {
  // Builds (x, index) pairs sorted by x for the faster search in UpperPointAt. The pairs are a
  // snapshot: after a change to the upper points this must run again, or the search works from old
  // positions.
  const auto& plan = store_.plan;
  upperByX_.emplace();
  for (int i = 0; i < plan.UpperPointCount && static_cast<std::size_t>(i) < plan.UpperPoints.size(); ++i)
    upperByX_->emplace_back(plan.UpperPoints[static_cast<std::size_t>(i)].X(), i);
  std::sort(upperByX_->begin(), upperByX_->end());
}

// Returns the lowest index whose point is within 0.001 of the position in both x and y, or -1. It
// works with or without the sorted index and gives the same answer either way, as long as the
// index is current.
int MemberOutlines::UpperPointAt(long double x, long double y) const {
  const auto& plan = store_.plan;
  const auto near = [&](int i) {
    const TPlanPointRec& u = plan.UpperPoints[static_cast<std::size_t>(i)];
    return std::fabs(x - u.X()) < 0.001L && std::fabs(y - u.Y()) < 0.001L;
  };
  if (!upperByX_) {
    for (int i = 0; i < plan.UpperPointCount && static_cast<std::size_t>(i) < plan.UpperPoints.size(); ++i)
      if (near(i)) return i;
    return -1;
  }
  // Those within 0.001 in x lie inside the wider window; the first found
  // in the order of the points.
  const auto from = std::lower_bound(upperByX_->begin(), upperByX_->end(), x - 0.002L,
                                     [](const std::pair<float, int>& e, long double v) { return e.first < v; });
  int first = -1;
  for (auto it = from; it != upperByX_->end() && it->first <= x + 0.002L; ++it)
    if ((first < 0 || it->second < first) && near(it->second)) first = it->second;
  return first;
}

// Returns the name of the member that was outlined, or an empty string when there is nothing to
// draw. As side effects it sets lastColumn_, the upper match fields, MemberBottom and the section
// values in lk_. Clearing the twelve slots first means an early return leaves no outline from an
// earlier call.
std::string MemberOutlines::BuildFootingOutline(int point) {
  auto& plan = store_.plan;
  for (int i = 0; i < 12; ++i) ob_.FootingPtsX[i] = ob_.FootingPtsY[i] = 0;
  lastColumn_ = false;
  plan.UpperMatched = 0;
  const TPlanPointRec* pt = PointAt(plan, point);
  if (!pt) return {};
  std::string name = pt->Name();
  P p = PointPos(*pt);
  const TPlanPointRec* src = pt;
  const bool column = !name.empty() && (name[0] == 'C' || name[0] == 'c');
  // For a point that is not a column, with the upper pass on and a floor above, the point at the
  // same position one floor up supplies the member. If none is there the result is empty, with
  // UpperMatched set but UpperMatchIndex still at kNoIndex.
  if (!column && lk_.CurrentFloor + 1 <= store_.FloorCount() && plan.UpperPass) {
    plan.UpperMatched = 1;
    plan.UpperMatchIndex = excavation::kNoIndex;
    const int at = UpperPointAt(Ext(p.x), Ext(p.y));
    if (at < 0) return {};
    plan.UpperMatchIndex = at;
    src = &plan.UpperPoints[static_cast<std::size_t>(at)];
    name = src->Name();
    p = {src->X(), src->Y()};
  }
  if (name.empty()) return {};
  // Tested again because the name may now come from the upper point; a footing point can turn into
  // a column here.
  const bool isColumn = name[0] == 'C' || name[0] == 'c';
  lastColumn_ = isColumn;
  std::uint8_t kind = isColumn ? 1 : 0;
  lk_.FindFootingSection(kind, name);
  const float placeTurn = src->PlaceTurn(), bodyTurn = src->BodyTurn();

  const auto& fd = lk_.FootingDims;
  const float S0 = lk_.ColumnDims[0], S1 = lk_.ColumnDims[1], S2 = lk_.ColumnDims[2];
  int shape = isColumn ? lk_.ColumnShape : lk_.FootingShape;
  // Shape 3 is closed by an arc of rise S2. With no rise the radius formula further down would
  // divide by zero, so the section is handled as a plain rectangle.
  if (isColumn && shape == 3 && S2 == 0) shape = 1;
  float wx = isColumn ? S0 : fd[kDimW];
  float wy = isColumn ? S1 : fd[kDimD];
  // The offset needs the full extent of the section: shape 3 adds the arc's rise to its straight
  // depth, and shape 2 uses the diameter, so S0 = 0.3 gives 0.6 both ways.
  if (isColumn && shape == 3) wy = static_cast<float>(Ext(wy) + S2);
  if (isColumn && shape == 2) wx = wy = 2 * S0;
  // With a body turn of about zero or one half the extents stay on their own axes; other values
  // swap them. A section of 0.6 by 0.4 turned by 0.25 is passed on as 0.4 by 0.6.
  const bool straight = std::fabs(Ext(bodyTurn)) < 0.0001L || std::fabs(Ext(bodyTurn) - 0.5L) < 0.0001L;
  const float xsize = straight ? wx : wy;
  const float ysize = straight ? wy : wx;
  // Codes other than 1, 2, 3 centre the member on the point.
  lk_.FootingShiftX = 0;
  // SegmentPos carries the y part of the shift here, next to FootingShiftX for the x part. Both
  // start at zero so that no value from an earlier lookup moves the member.
  lk_.SegmentPos = 0;
  lk_.FootingOffset(plan, point, xsize, ysize);
  const Ext sx = lk_.FootingShiftX, sy = lk_.SegmentPos;
  P c = p;
  if (sx != 0 || sy != 0) {
    // The shift is given in the axes of the placement, so it is turned by placeTurn but not by
    // bodyTurn. A shift of (0.1, 0) with placeTurn 0.25 moves the centre by 0.1 in the y
    // direction.
    const Ext r = std::hypot(sx, sy);
    c = AtTurn(p, r, DirectionOf(sx, sy) + placeTurn);
  }

  auto set = [&](int i, Ext x, Ext y) {
    ob_.FootingPtsX[static_cast<std::size_t>(i)] = static_cast<float>(x);
    ob_.FootingPtsY[static_cast<std::size_t>(i)] = static_cast<float>(y);
  };
  const Ext cx = c.x, cy = c.y;
  int turnedPoints = 12;
  bool turn = true;
  if (!isColumn) {
    const Ext W = fd[kDimW], D = fd[kDimD];
    // Corner cuts by their labels: a upper left, b upper right, c lower left, d lower right.
    const Ext xLL = fd[kCxC], yLL = fd[kCyC];
    const Ext xLR = fd[kCxD], yLR = fd[kCyD];
    const Ext xUR = fd[kCxB], yUR = fd[kCyB];
    const Ext xUL = fd[kCxA], yUL = fd[kCyA];
    // The outline runs counterclockwise from the lower left corner with three points per corner: 0
    // to 2, 3 to 5, 6 to 8 and 9 to 11. A corner with no cut simply has its three points in one
    // place.
    const Ext l = cx - W / 2, r = cx + W / 2, b = cy - D / 2, t = cy + D / 2;
    // The middle point of each corner decides the cut. With a 2 by 2 footing centred on the origin
    // and a lower left cut of 0.3 by 0.2, a notch puts point 1 at (-0.7, -0.8), the inner corner;
    // otherwise it falls on point 2 at (-0.7, -1) and the cut is a straight chamfer.
    const bool notch = lk_.FootingShape == 3;
    set(0, l, b + yLL);
    set(2, l + xLL, b);
    set(1, l + xLL, notch ? b + yLL : b);
    set(3, r - xLR, b);
    set(4, r - xLR, notch ? b + yLR : b);
    set(5, r, b + yLR);
    set(6, r, t - yUR);
    set(8, r - xUR, t);
    set(7, r - xUR, notch ? t - yUR : t);
    set(9, l + xUL, t);
    set(10, l + xUL, notch ? t - yUL : t);
    set(11, l, t - yUL);
  } else if (shape == 2) {
    set(0, cx, cy);
    // Slot 1 holds the radius, not a point, with the centre in slot 0. Turning is switched off
    // because it would spoil the radius, and it would change nothing on a circle.
    ob_.FootingPtsX[1] = S0;
    turn = false;
  } else if (shape == 3) {
    // Straight part and arc are centred together on the point. With S1 = 0.6 and S2 = 0.2 the
    // sides run from cy - 0.4 to cy + 0.2 and the top of the arc lies at cy + 0.4.
    const Ext y0 = cy + (Ext(S1) - S2) / 2, y1 = cy - (Ext(S1) + S2) / 2;
    set(0, cx - Ext(S0) / 2, y0);
    set(1, cx - Ext(S0) / 2, y1);
    set(2, cx + Ext(S0) / 2, y1);
    set(3, cx + Ext(S0) / 2, y0);
    const Ext h = Ext(S0) / 2;
    // Radius from half chord and rise: h = 0.3 and S2 = 0.1 give (0.09 + 0.01) / 0.2 = 0.5, which
    // puts the arc's centre 0.4 below the chord.
    const Ext R = (h * h + Ext(S2) * S2) / (2 * Ext(S2));
    set(4, cx, y0 - (R - S2));
    set(5, cx, y0 + S2);
    // Slots 6 and 7 carry the rise and the radius, which CutEnds reads back. Limiting the turn to
    // the first six slots keeps these two lengths unchanged.
    ob_.FootingPtsX[6] = S2;
    ob_.FootingPtsX[7] = static_cast<float>(R);
    turnedPoints = 6;
  } else if (shape == 4) {
    set(0, cx - Ext(S0) / 2, cy - Ext(S1) / 2);
    set(1, cx + Ext(S0) / 2, cy - Ext(S1) / 2);
    set(2, cx - Ext(S0) / 2 + S2, cy + Ext(S1) / 2);
    set(3, cx - Ext(S0) / 2, cy + Ext(S1) / 2);
    // The unused slots repeat the last corner, so a loop over twelve points still closes the
    // outline from slot 11 to slot 0. The edges without length are dropped by SegmentCross.
    for (int i = 4; i < 12; ++i) set(i, ob_.FootingPtsX[3], ob_.FootingPtsY[3]);
  } else {
    set(0, cx - Ext(S0) / 2, cy - Ext(S1) / 2);
    set(1, cx + Ext(S0) / 2, cy - Ext(S1) / 2);
    set(2, cx + Ext(S0) / 2, cy + Ext(S1) / 2);
    set(3, cx - Ext(S0) / 2, cy + Ext(S1) / 2);
    for (int i = 4; i < 12; ++i) set(i, ob_.FootingPtsX[3], ob_.FootingPtsY[3]);
  }
  // The outline was laid out parallel to the axes, so both turns are applied together, about the
  // shifted centre and not about the plan point.
  const Ext t = Ext(placeTurn) + bodyTurn;
  if (turn && t != 0) {
    for (int i = 0; i < turnedPoints; ++i) {
      const P q = Turned({ob_.FootingPtsX[static_cast<std::size_t>(i)], ob_.FootingPtsY[static_cast<std::size_t>(i)]},
                         c, t);
      set(i, q.x, q.y);
    }
  }

  ob_.MemberBottom = 0;
  // The levels come from the plan point that was asked for, even when the outline came from the
  // floor above. A level over 9000 means none is set and the general value is used. With B = -1.5,
  // G = -0.2 and layers totalling 0.1 the bottom is -1.4.
  if (store_.exca.FrameRequests[kTargetFooting] && IsFName(name)) {
    const float rubble = static_cast<std::size_t>(point) < plan.PointRubble.size()
                             ? plan.PointRubble[static_cast<std::size_t>(point)]
                             : excavation::kNoLevel;
    // A rubble thickness set on the point replaces the one from the section, and it stays in lk_
    // after the return.
    if (rubble < 9999.0f) lk_.LowerThick3 = rubble;
    const Ext G = pt->GroundLevel() <= 9000.0f ? pt->GroundLevel() : store_.exca.CurrentGL;
    const Ext B = pt->BottomLevel() <= 9000.0f ? pt->BottomLevel() : lk_.SecDepth;
    ob_.MemberBottom = static_cast<float>(B - G - lk_.LowerThick1 - lk_.LowerThick2 - lk_.LowerThick3 -
                                          lk_.LowerThickRest);
  }
  // Slot 8 also holds the band centre during BuildGirderOutline, so a column outlined while a
  // girder is being cut must not write to it.
  if (store_.PlanItemKind == kItemFooting) {
    ob_.OutlineWork1[8] = c.x;
    ob_.OutlineWork2[8] = c.y;
  }
  return name;
}

// Girder and wall bands ----------------------------------------------------

struct MemberOutlines::Band {
  bool arc = false;
  // Width of the band and the sideways shift of its centre line from the line between the end
  // points.
  float W = 0, SP = 0;
  // The points go round the band, each corner held twice: 0 and 1 at the start and 2 and 3 at the
  // end of one face, 4 and 5 at the end and 6 and 7 at the start of the other.
  std::array<P, 8> pts{};   // the band, lengthened by `extend`
  std::array<P, 8> far{};   // lengthened by 10 m more (face lines)
  // For a straight band this is the shifted middle; for an arc it is the point on the arc found by
  // ArcLineCut.
  P centre{};
  // Arc runs: centre of the circle, radius, ends.
  P arcC{};
  float arcR = 0;
  P from{}, to{};
};

// Lays out the uncut band of a run and leaves this member's width and shift in lk_. It fails for a
// segment of kind -1 or when an end point does not exist. `extend` lengthens straight bands; arc
// bands ignore it.
bool MemberOutlines::MakeBand(int line, int first, int last, float extend, Band& band) {
  const auto& plan = store_.plan;
  const bool wall = store_.PlanItemKind == kItemWall;
  const TPlanLineRec& s0 = plan.Line(line, first);
  const TPlanLineRec& s1 = plan.Line(line, last);
  if (s0.Kind() == -1) return false;
  const std::string name = wall ? s0.WallName() : s0.GirderName();
  if (wall) lk_.FindWallSection(name);
  else lk_.FindGirderSection(name);
  const float W = lk_.WallThick;
  lk_.SegmentPos = 0;
  lk_.GirderOffset(plan, line, first, W);
  // The width is written back after GirderOffset, so WallThick holds this member's value whatever
  // happened to it during the call.
  band.W = lk_.WallThick = W;
  band.SP = lk_.SegmentPos;
  const Ext SP = band.SP;
  const MemberEnds e0 = EndsOf(s0, wall), e1 = EndsOf(s1, wall, s0.Kind());
  const TPlanPointRec* ps = PointAt(plan, excavation::EndPointIndex(e0.from));
  const TPlanPointRec* pe = PointAt(plan, excavation::EndPointIndex(e1.to));
  if (!ps || !pe) return false;
  band.from = PointPos(*ps);
  band.to = PointPos(*pe);
  if (s0.Kind() == 2) {
    band.arc = true;
    band.arcC = {s0.ArcCX(), s0.ArcCY()};
    band.arcR = s0.ArcR();
    const Ext R = s0.ArcR();
    const Ext aS = DirectionOf(Ext(band.from.x) - band.arcC.x, Ext(band.from.y) - band.arcC.y);
    const Ext aE = DirectionOf(Ext(band.to.x) - band.arcC.x, Ext(band.to.y) - band.arcC.y);
    // The faces are circles about the same centre, half the width to either side of the shifted
    // radius. With R = 10, SP = 0.1 and W = 0.4 the radii are 9.9 and 10.3.
    band.pts[0] = band.pts[1] = AtTurn(band.arcC, R + SP - Ext(W) / 2, aS);
    band.pts[7] = band.pts[6] = AtTurn(band.arcC, R + SP + Ext(W) / 2, aS);
    band.pts[3] = band.pts[2] = AtTurn(band.arcC, R + SP - Ext(W) / 2, aE);
    band.pts[4] = band.pts[5] = AtTurn(band.arcC, R + SP + Ext(W) / 2, aE);
    band.far = band.pts;
    // ArcLineCut leaves its point and rise in ob_. The centre is taken from there, and
    // CrossMemberOutline reads the same fields after this call.
    ArcLineCut(line, first, last);
    band.centre = {ob_.ArcCutX, ob_.ArcCutY};
    return true;
  }
  const P S = band.from, E = band.to;
  const P M{static_cast<float>((Ext(S.x) + E.x) / 2), static_cast<float>((Ext(S.y) + E.y) / 2)};
  const Ext L = std::hypot(Ext(E.x) - S.x, Ext(E.y) - S.y);
  float t = 0;
  // The band is first laid out along the x axis about its middle, with the start on the left; t is
  // the turn that brings that left end onto S. A run without length keeps t at 0.
  if (L > 0) t = ArcTurn(static_cast<float>(M.x - L / 2), M.y, M.x, M.y, S.x, S.y, static_cast<float>(L / 2));
  auto make = [&](Ext len, std::array<P, 8>& pts) {
    // With L = 6, an extension of 0.5, W = 0.3 and SP = 0, the band spans 3.5 either side of the
    // middle in x and 0.15 either side in y before it is turned.
    const Ext lo = M.y + SP - Ext(W) / 2, hi = M.y + SP + Ext(W) / 2;
    const P a{static_cast<float>(M.x - len / 2), static_cast<float>(lo)};
    const P b{static_cast<float>(M.x + len / 2), static_cast<float>(lo)};
    const P c{static_cast<float>(M.x + len / 2), static_cast<float>(hi)};
    const P d{static_cast<float>(M.x - len / 2), static_cast<float>(hi)};
    pts = {a, a, b, b, c, c, d, d};
    if (t != 0)
      for (auto& q : pts) q = Turned(q, M, t);
    if (t == 0.0f) {
      for (int i = 1; i <= 3; ++i) pts[static_cast<std::size_t>(i)].y = pts[0].y;
      for (int i = 4; i <= 6; ++i) pts[static_cast<std::size_t>(i)].y = pts[7].y;
    } else if (t == 0.25f) {
      // The cosine of a quarter turn is not exactly zero in floating point, so the points of one
      // face could differ slightly in x. Copying one value along each face makes it exactly
      // vertical.
      for (int i = 1; i <= 3; ++i) pts[static_cast<std::size_t>(i)].x = pts[0].x;
      for (int i = 4; i <= 6; ++i) pts[static_cast<std::size_t>(i)].x = pts[7].x;
    }
  };
  make(L + 2 * Ext(extend), band.pts);
  make(L + 2 * Ext(extend) + 20, band.far);
  band.centre = Turned({M.x, static_cast<float>(M.y + SP)}, M, t);
  return true;
}

// Finds where the perpendicular through the middle of the chord meets the run's arc, and stores
// that point and its distance to the chord. If an end point is missing, the stored values stay as
// they were.
void MemberOutlines::ArcLineCut(int line, int first, int last) {
  const auto& plan = store_.plan;
  const bool wall = store_.PlanItemKind == kItemWall;
  const TPlanLineRec& s0 = plan.Line(line, first);
  const TPlanPointRec* ps = PointAt(plan, excavation::EndPointIndex(EndsOf(s0, wall).from));
  const TPlanPointRec* pe =
      PointAt(plan, excavation::EndPointIndex(EndsOf(plan.Line(line, last), wall, s0.Kind()).to));
  if (!ps || !pe) return;
  const P S = PointPos(*ps), E = PointPos(*pe);
  const P C{s0.ArcCX(), s0.ArcCY()};
  const Ext R = s0.ArcR();
  const P mid{static_cast<float>((Ext(S.x) + E.x) / 2), static_cast<float>((Ext(S.y) + E.y) / 2)};
  const Ext cx = Ext(E.x) - S.x, cy = Ext(E.y) - S.y;
  const Ext len = std::hypot(cx, cy);
  // Used when both ends coincide, since a chord without length has no perpendicular.
  P cut{s0.ArcMidX(), s0.ArcMidY()};
  if (len > 0) {
    // The perpendicular meets the circle at two opposite points, and the one reached first when
    // turning from S lies on the arc. For centre (0, 0), R = 5, S = (5, 0) and E = (0, 5), b is
    // reached after 0.125 of a turn and a after 0.625, so b = (3.54, 3.54) is taken, with a rise
    // of about 1.46.
    const Ext ux = -cy / len, uy = cx / len;
    const P a{static_cast<float>(C.x + R * ux), static_cast<float>(C.y + R * uy)};
    const P b{static_cast<float>(C.x - R * ux), static_cast<float>(C.y - R * uy)};
    const float ta = ArcTurn(S.x, S.y, C.x, C.y, a.x, a.y, static_cast<float>(R));
    const float tb = ArcTurn(S.x, S.y, C.x, C.y, b.x, b.y, static_cast<float>(R));
    cut = ta <= tb ? a : b;
  }
  ob_.ArcCutX = cut.x;
  ob_.ArcCutY = cut.y;
  ob_.ArcCutRise = Dist(cut, mid);
}

// Returns false without touching the outline when no band can be laid out. On success GirderPts
// holds the trimmed band.
bool MemberOutlines::BuildGirderOutline(int line, int first, int last) {
  auto& plan = store_.plan;
  const bool wall = store_.PlanItemKind == kItemWall;
  Band band;
  if (!MakeBand(line, first, last, 0.0f, band)) return false;
  // The member's own lookup values, before the end cuts look up others.
  const float secLevel = lk_.SecLevel, secDepth = lk_.SecDepth;
  const float lower = static_cast<float>(Ext(lk_.LowerThick1) + lk_.LowerThick2 + lk_.LowerThick3 +
                                         lk_.LowerThickRest);
  const float wallLower = static_cast<float>(Ext(lk_.WallLowerThick1) + lk_.WallLowerThick2 +
                                             lk_.WallLowerThick3 + lk_.WallLowerThickRest);
  const float W = band.W;
  for (int i = 0; i < 8; ++i) {
    // OutlineWork keeps the uncut band; CutEnds changes GirderPts alone.
    ob_.GirderPtsX[static_cast<std::size_t>(i)] = ob_.OutlineWork1[static_cast<std::size_t>(i)] =
        band.pts[static_cast<std::size_t>(i)].x;
    ob_.GirderPtsY[static_cast<std::size_t>(i)] = ob_.OutlineWork2[static_cast<std::size_t>(i)] =
        band.pts[static_cast<std::size_t>(i)].y;
  }
  ob_.OutlineWork1[8] = band.centre.x;
  ob_.OutlineWork2[8] = band.centre.y;
  const TPlanLineRec& s0 = plan.Line(line, first);
  const TPlanLineRec& s1 = plan.Line(line, last);
  const std::string name = wall ? s0.WallName() : s0.GirderName();
  // Arc bands skip the trimming and keep their full ends.
  if (!band.arc) {
    for (std::size_t i = 0; i < 8; ++i) {
      farX_[i] = band.far[i].x;
      farY_[i] = band.far[i].y;
    }
    CutEnds(line, first, last, name);
  }
  // The lookups for columns and crossing members replace these two, so the member's own values are
  // put back for whoever reads lk_ next.
  lk_.WallThick = W;
  lk_.SegmentPos = band.SP;

  // Set after the end cuts on purpose: outlining a column in CutEnds writes MemberBottom too.
  ob_.MemberBottom = 0;
  const auto& req = store_.exca.FrameRequests;
  const Ext gl = store_.exca.CurrentGL;
  auto groundAt = [&](const TPlanPointRec* p) -> Ext {
    return (p && !(p->GroundLevel() > 9000.0f)) ? -Ext(p->GroundLevel()) : -gl;
  };
  const TPlanPointRec* ps = PointAt(plan, excavation::EndPointIndex(EndsOf(s0, wall).from));
  const TPlanPointRec* pe = PointAt(plan, excavation::EndPointIndex(EndsOf(s1, wall, s0.Kind()).to));
  // The bottom is the mean of both ends. With the ground at 0, end levels of -0.5 and -0.7, a
  // depth of 0.8 and layers of 0.1, the ends give -1.4 and -1.6, so the result is -1.5.
  if (!wall && req[kTargetGirder] && IsFName(name)) {
    const Ext b1 = s0.BottomLevel1() <= 9000.0f ? s0.BottomLevel1() : secLevel;
    const Ext b2 = s1.BottomLevel2() <= 9000.0f ? s1.BottomLevel2() : secLevel;
    const Ext start = groundAt(ps) + b1 - secDepth - lower;
    const Ext end = groundAt(pe) + b2 - secDepth - lower;
    ob_.MemberBottom = static_cast<float>((start + end) / 2);
  }
  // Applies when walls are requested without girders. The wall's bottom follows from the lowest
  // girder underside along the run, taking for each segment the mean of its two ends.
  if (wall && req[kTargetWall] && !req[kTargetGirder]) {
    Ext smallest = 9999.0L;
    const std::int32_t keepKind = store_.PlanItemKind;
    for (int j = first; j <= last; ++j) {
      const TPlanLineRec& s = plan.Line(line, j);
      // The kind is switched to girder for this lookup and restored at once, because the
      // surrounding code relies on it to read the wall fields.
      store_.PlanItemKind = kItemGirder;
      lk_.FindGirderSection(s.GirderName());
      store_.PlanItemKind = keepKind;
      const Ext a = (s.BottomLevel1() < 9000.0f ? Ext(s.BottomLevel1()) : Ext(lk_.SecLevel)) - lk_.SecDepth;
      const Ext b = (s.BottomLevel2() < 9000.0f ? Ext(s.BottomLevel2()) : Ext(lk_.SecLevel)) - lk_.SecDepth;
      smallest = std::min(smallest, (a + b) / 2);
    }
    const Ext top1 = s0.WallLevel1() > 9000.0f ? Ext(floorLevel_) : Ext(s0.WallLevel1());
    const Ext top2 = s1.WallLevel2() > 9000.0f ? Ext(floorLevel_) : Ext(s1.WallLevel2());
    Ext bottom = ((smallest - top1 - wallLower) + (smallest - top2 - wallLower)) / 2 - gl;
    const std::string lastGirder = s1.GirderName();
    // If the last segment has a girder whose name does not start with F, the bottom is reported as
    // 0.
    if (!lastGirder.empty() && !IsFName(lastGirder)) bottom = 0;
    ob_.MemberBottom = static_cast<float>(bottom);
    // The girder lookups in the loop above replaced the wall's own width and shift.
    lk_.WallThick = W;
    lk_.SegmentPos = band.SP;
  }
  return true;
}

// Trims both ends of a straight band. Each face is intersected with whatever stands at the end
// point, the fitting crossing becomes the new corner, and the face at the other side follows if it
// found no crossing itself.
void MemberOutlines::CutEnds(int line, int first, int last, const std::string& name) {
  auto& plan = store_.plan;
  const bool wall = store_.PlanItemKind == kItemWall;
  // A copy of the corners before any cut: the second end is worked out from the original faces,
  // not from those already shortened at the first end.
  const std::array<P, 8> uncut = [&] {
    std::array<P, 8> u{};
    for (int i = 0; i < 8; ++i) u[static_cast<std::size_t>(i)] = {ob_.GirderPtsX[static_cast<std::size_t>(i)],
                                                                   ob_.GirderPtsY[static_cast<std::size_t>(i)]};
    return u;
  }();
  std::array<P, 8> far{};
  for (std::size_t i = 0; i < 8; ++i) far[i] = {farX_[i], farY_[i]};
  const TPlanLineRec& s0 = plan.Line(line, first);
  const TPlanLineRec& s1 = plan.Line(line, last);
  const std::int32_t ends[2] = {excavation::EndPointIndex(EndsOf(s0, wall).from),
                                excavation::EndPointIndex(EndsOf(s1, wall, s0.Kind()).to)};
  // Per end: the two faces (right, left) as (point being cut, its pair, far
  // corner of the lengthened band, uncut corner at the other end).
  struct Face {
    int a, b, lengthened, other;
  };
  // For the start of the first face, points 0 and 1 move, and the line tested runs from corner 0
  // of the lengthened band to uncut corner 3. Testing from the lengthened corner also finds
  // crossings that lie beyond the band's own end.
  const Face faces[2][2] = {{{0, 1, 0, 3}, {7, 6, 7, 4}}, {{3, 2, 3, 0}, {4, 5, 4, 7}}};
  for (int end = 0; end < 2; ++end) {
    const int point = ends[end];
    std::vector<P> cut[2];
    bool haveCut[2] = {false, false};
    P chosen[2];
    // The column standing on the end point (of the floor above for a footing point).
    const std::uint8_t keepPass = plan.UpperPass;
    const std::uint8_t keepMatched = plan.UpperMatched;
    const std::int32_t keepIndex = plan.UpperMatchIndex;
    // With the upper pass on, BuildFootingOutline looks to the floor above for a footing point.
    // The pass flag and the match fields belong to the caller and are restored below.
    plan.UpperPass = 1;
    const std::int32_t keepKind = store_.PlanItemKind;
    store_.PlanItemKind = kItemGirder;
    const std::string col = BuildFootingOutline(point);
    store_.PlanItemKind = keepKind;
    plan.UpperPass = keepPass;
    const bool isCol = lastColumn_;
    // A footing is treated like shape 1, since its twelve points form a closed polygon as well.
    const int shape = isCol ? lk_.ColumnShape : 1;
    const float cw = isCol ? lk_.ColumnDims[0] : lk_.FootingDims[kDimW];
    const float cd = isCol ? lk_.ColumnDims[1] : lk_.FootingDims[kDimD];
    const TPlanPointRec* own = PointAt(plan, point);
    // During a NunoPass a point named "DummyN" does not count as a column, so the end is cut by
    // crossing members instead.
    const bool dummy = lk_.NunoPass && own && own->Name() == "DummyN";
    // A member with a name but with both sizes under 0.001 has nothing to cut against and is
    // passed over as well.
    const bool column = !col.empty() && (std::fabs(cw) >= 0.001f || std::fabs(cd) >= 0.001f) && !dummy;
    std::array<float, 20> colX = ob_.FootingPtsX, colY = ob_.FootingPtsY;
    plan.UpperMatched = keepMatched;
    plan.UpperMatchIndex = keepIndex;
    int lastReturn = 0;
    int firstEntryWithCut[2] = {-1, -1};
    std::vector<std::vector<P>> perEntry[2];
    if (!column) {
      FindCrossingMembers(line, first, last, name, point);
    }
    for (int f = 0; f < 2; ++f) {
      const Face& fc = faces[end][f];
      const P A = far[static_cast<std::size_t>(fc.lengthened)];
      const P B = uncut[static_cast<std::size_t>(fc.other)];
      if (column) {
        if (shape == 1 || shape == 4) {
          for (int k = 0; k < 12; ++k) {
            const int k1 = k == 11 ? 0 : k + 1;
            P q;
            if (SegmentCross(A, B, {colX[static_cast<std::size_t>(k)], colY[static_cast<std::size_t>(k)]},
                             {colX[static_cast<std::size_t>(k1)], colY[static_cast<std::size_t>(k1)]}, q))
              cut[f].push_back(q);
          }
        } else if (shape == 2) {
          // An arc whose start, end and middle are the same point stands for the full circle here;
          // the radius comes from slot 1.
          const P c{colX[0], colY[0]};
          const P s{static_cast<float>(Ext(c.x) + colX[1]), c.y};
          ArcCrossings(MakeArc(c, colX[1], s, s, s, colX[1]), A, B, cut[f]);
        } else if (shape == 3) {
          // Three straight sides, then the arc from corner 3 back to corner 0, which closes the
          // outline in place of a fourth side.
          for (int k = 0; k < 3; ++k) {
            P q;
            if (SegmentCross(A, B, {colX[static_cast<std::size_t>(k)], colY[static_cast<std::size_t>(k)]},
                             {colX[static_cast<std::size_t>(k + 1)], colY[static_cast<std::size_t>(k + 1)]}, q))
              cut[f].push_back(q);
          }
          if (colX[6] > 0) {
            ArcCrossings(MakeArc({colX[4], colY[4]}, colX[7], {colX[3], colY[3]}, {colX[0], colY[0]},
                                 {colX[5], colY[5]}, colX[6]),
                         A, B, cut[f]);
          }
        }
      } else {
        for (int e = 0; e < ob_.CrossingCount; ++e) {
          const auto& entry = ob_.Crossings[static_cast<std::size_t>(e)];
          // 33333 marks a girder that lost to a better one, and the codes from 90000 up mark
          // entries switched off by FindCrossingMembers.
          if (entry.code == 33333 || entry.code >= 90000) continue;
          const int r = CrossMemberOutline(e);
          if (r == 9999) continue;
          lastReturn = r;
          std::vector<P> found;
          // The return value tells where the outline is: 1 and 10001 mean eight points in
          // FootingPts, the others two arcs in CrossArcs. Each call overwrites the one before, so
          // the crossings are collected straight away.
          if (r == 1 || r == 10001) {
            for (int k = 0; k < 8; ++k) {
              const int k1 = k == 7 ? 0 : k + 1;
              P q;
              if (SegmentCross(A, B, {ob_.FootingPtsX[static_cast<std::size_t>(k)], ob_.FootingPtsY[static_cast<std::size_t>(k)]},
                               {ob_.FootingPtsX[static_cast<std::size_t>(k1)], ob_.FootingPtsY[static_cast<std::size_t>(k1)]}, q))
                found.push_back(q);
            }
          } else {
            ArcCrossings(CrossArcs[0], A, B, found);
            ArcCrossings(CrossArcs[1], A, B, found);
          }
          // This is a position in perEntry, not in Crossings, because skipped entries are not
          // stored there.
          if (!found.empty() && firstEntryWithCut[f] < 0) firstEntryWithCut[f] = static_cast<int>(perEntry[f].size());
          perEntry[f].push_back(found);
          cut[f].insert(cut[f].end(), found.begin(), found.end());
        }
      }
      if (cut[f].empty()) continue;
      const P mid{static_cast<float>((Ext(uncut[static_cast<std::size_t>(fc.a)].x) + uncut[static_cast<std::size_t>(fc.other)].x) / 2),
                  static_cast<float>((Ext(uncut[static_cast<std::size_t>(fc.a)].y) + uncut[static_cast<std::size_t>(fc.other)].y) / 2)};
      P best = cut[f][0];
      // A value over 10000 comes from an entry of code 3, a corner where the member runs on to the
      // far side of the other. With a face from x = 0 to 6 and crossings at -0.2 and 0.2, the
      // farthest from the middle at 3 is -0.2, which fills the corner.
      if (lastReturn > 10000 && firstEntryWithCut[f] >= 0) {
        const auto& pool = perEntry[f][static_cast<std::size_t>(firstEntryWithCut[f])];
        best = pool[0];
        for (const P& q : pool)
          if (Dist(q, mid) > Dist(best, mid)) best = q;
      } else {
        // Otherwise the member stops at the near side: a column 0.6 wide centred on x = 0 gives
        // crossings at -0.3 and 0.3, and 0.3 is nearer to the middle of the face.
        for (const P& q : cut[f])
          if (Dist(q, mid) < Dist(best, mid)) best = q;
      }
      haveCut[f] = true;
      chosen[f] = best;
    }
    for (int f = 0; f < 2; ++f) {
      if (!haveCut[f]) continue;
      const Face& fc = faces[end][f];
      ob_.GirderPtsX[static_cast<std::size_t>(fc.a)] = ob_.GirderPtsX[static_cast<std::size_t>(fc.b)] = chosen[f].x;
      ob_.GirderPtsY[static_cast<std::size_t>(fc.a)] = ob_.GirderPtsY[static_cast<std::size_t>(fc.b)] = chosen[f].y;
    }
    // When one face alone was cut, the other corner is moved along with it so that the end keeps
    // its form. If neither was cut, the end stays as it is.
    if (haveCut[0] != haveCut[1]) {
      const int cf = haveCut[0] ? 0 : 1;
      const Face& c = faces[end][cf];
      const Face& o = faces[end][1 - cf];
      const P cutOld = uncut[static_cast<std::size_t>(c.a)];
      const P cutOther = uncut[static_cast<std::size_t>(c.other)];
      P moved = uncut[static_cast<std::size_t>(o.a)];
      // On a face along x the other corner takes over the new x and keeps its own y; the next case
      // does the same for a face along y. A slanting face passes on the whole displacement: a cut
      // moved by (0.3, 0.4) moves the other corner by (0.3, 0.4).
      if (std::fabs(Ext(cutOld.y) - cutOther.y) < 0.01L) {
        moved.x = chosen[cf].x;
      } else if (std::fabs(Ext(cutOld.x) - cutOther.x) < 0.01L) {
        moved.y = chosen[cf].y;
      } else {
        moved.x = static_cast<float>(Ext(moved.x) + chosen[cf].x - cutOld.x);
        moved.y = static_cast<float>(Ext(moved.y) + chosen[cf].y - cutOld.y);
      }
      ob_.GirderPtsX[static_cast<std::size_t>(o.a)] = ob_.GirderPtsX[static_cast<std::size_t>(o.b)] = moved.x;
      ob_.GirderPtsY[static_cast<std::size_t>(o.a)] = ob_.GirderPtsY[static_cast<std::size_t>(o.b)] = moved.y;
    }
  }
}

// Crossing members -----------------------------------------------------------

void MemberOutlines::FindCrossingMembers(int line, int first, int last, const std::string& name, int point) {
  (void)first;
  (void)last;
  // Lists in ob_.Crossings the runs of other lines that touch the point, walls for a wall and
  // girders for a girder. Each entry's code tells CutEnds how it acts: 1 cuts at the near side, 3
  // forms a corner, and the remaining codes do not cut.
  const auto& plan = store_.plan;
  const bool wall = store_.PlanItemKind == kItemWall;
  ob_.CrossingCount = 0;
  const float hN = wall ? 0.0f : lk_.GirderHeight(name);
  for (int l = 0; l < plan.PlanLineCount; ++l) {
    if (l == line) continue;
    const int n = plan.PlanLineSegCounts[static_cast<std::size_t>(l)];
    for (int j = 0; j < n; ++j) {
      const TPlanLineRec& s = plan.Line(l, j);
      if (s.Kind() == -1) continue;
      const MemberEnds e = EndsOf(s, wall);
      std::int32_t value;
      if (excavation::EndPointIndex(e.from) == point) value = e.from;
      else if (excavation::EndPointIndex(e.to) == point) value = e.to;
      else continue;
      // The sign of the stored end value tells whether the other run ends at this point or passes
      // through it.
      const bool endsAt = value >= 0;
      int rf = 0, rl = 0;
      RunBounds(plan, l, j, wall, rf, rl);
      bool listed = false;
      for (int k = 0; k < ob_.CrossingCount; ++k) {
        const auto& c = ob_.Crossings[static_cast<std::size_t>(k)];
        // A run passing through the point is met through two of its segments; line and first
        // segment identify it, so it is entered once.
        if (c.line == l && c.first == rf) listed = true;
      }
      if (listed) continue;
      const TPlanLineRec& rs = plan.Line(l, rf);
      const std::string C = wall ? rs.WallName() : rs.GirderName();
      if (C.empty()) continue;
      // Here m ranks the two members: 0 means the other one goes through and cuts this one, 100
      // means it gives way, and 9999 means neither takes precedence. For girders a G-name comes
      // before others, then the greater height counts; walls are judged by whether the other run
      // passes through.
      std::int32_t m = 9999;
      if (!wall) {
        const float hC = lk_.GirderHeight(C);
        if (!IsGName(name)) {
          if (!IsGName(C) && endsAt && hC <= hN) m = hC < hN ? 100 : 9999;
          else m = 0;
        } else if (!IsGName(C)) {
          m = 100;
        } else if (hC > hN) {
          m = 0;
        } else if (hC < hN) {
          m = 100;
        } else {
          m = endsAt ? 9999 : 0;
        }
      } else if (!endsAt) {
        m = 0;
      }
      std::int32_t lineIndex = 99999;
      // An undecided pair goes to the smaller line index, so the two members reach opposite
      // answers when each is outlined in turn. The value 100 stays below 9000 to keep decided
      // cases out of this rule, and is merged with 9999 right after it.
      if (m > 9000 && l < line) {
        m = 0;
        lineIndex = l;
      }
      if (m == 100) m = 9999;
      std::int32_t join = 0;
      if (m >= 9000) {
        int touching = 0;
        const int own = plan.PlanLineSegCounts[static_cast<std::size_t>(line)];
        for (int k = 0; k < own; ++k) {
          const TPlanLineRec& os = plan.Line(line, k);
          if (os.Kind() == -1) continue;
          const MemberEnds oe = EndsOf(os, wall);
          const bool touches = excavation::EndPointIndex(oe.from) == point || excavation::EndPointIndex(oe.to) == point;
          if (touches && !(wall ? os.WallName() : os.GirderName()).empty()) ++touching;
        }
        // Fewer than two named segments of the own line at the point means the member ends here,
        // which makes a corner (code 3). With two or more it carries on through, and the other run
        // does not cut it (code 2).
        if (touching < 2) {
          join = 10000;
          m = 0;
        } else {
          m = 9999;
        }
      } else {
        join = 1;
      }
      std::int32_t code = 0;
      // The pairs of m and join that arrive here are (0, 1) for code 1, (9999, 0) for code 2 and
      // (0, 10000) for code 3.
      if (m < 9000 && join < 9000) code = 1;
      else if (m >= 1 && join < 9000) code = 2;
      else if (m < 9000 && join >= 9001) code = 3;
      // Once the list is full, further runs are left out rather than written past its end.
      if (ob_.CrossingCount >= excavation::kMaxCrossings) continue;
      auto& entry = ob_.Crossings[static_cast<std::size_t>(ob_.CrossingCount++)];
      entry = {l, rf, rl, code, join, lineIndex, C, rs.Kind()};
    }
  }
  int ones = 0;
  for (int k = 0; k < ob_.CrossingCount; ++k) ones += ob_.Crossings[static_cast<std::size_t>(k)].code == 1;
  // A member that cuts through takes precedence over corners: with at least one code 1 present,
  // the other entries are switched off below.
  if (ones == 0) return;
  for (int k = 0; k < ob_.CrossingCount; ++k) {
    auto& c = ob_.Crossings[static_cast<std::size_t>(k)];
    if (c.code > 1) c.code = 99999;
  }
  // Walls keep every code 1 entry, and CutEnds picks the nearest crossing among them. For girders
  // a single one is left to cut.
  if (wall || ones < 2) return;
  // One of several: a G-name first, then the larger height, then the smaller line index.
  int best = -1;
  for (int k = 0; k < ob_.CrossingCount; ++k) {
    const auto& c = ob_.Crossings[static_cast<std::size_t>(k)];
    if (c.code != 1) continue;
    if (best < 0) {
      best = k;
      continue;
    }
    const auto& b = ob_.Crossings[static_cast<std::size_t>(best)];
    const bool gc = IsGName(c.name), gb = IsGName(b.name);
    const float hc = lk_.GirderHeight(c.name), hb = lk_.GirderHeight(b.name);
    if (gc != gb) {
      if (gc) best = k;
    } else if (hc != hb) {
      if (hc > hb) best = k;
    } else if (c.line < b.line) {
      best = k;
    }
  }
  for (int k = 0; k < ob_.CrossingCount; ++k) {
    auto& c = ob_.Crossings[static_cast<std::size_t>(k)];
    if (c.code != 1) continue;
    if (k == best) c.join = 55555;
    else c.code = 33333;
  }
}

// Draws the listed run so that CutEnds can intersect with it. Returns 9999 when the entry does not
// cut or has no band, 1 for a straight and 2 for an arc run, with 10000 added for a corner. It
// replaces the outline in FootingPts and the section values in lk_.
int MemberOutlines::CrossMemberOutline(int entry) {
  if (entry < 0 || entry >= ob_.CrossingCount) return 9999;
  const auto e = ob_.Crossings[static_cast<std::size_t>(entry)];
  if (e.code != 1 && e.code != 3) return 9999;
  // The crossing run's width first, for the lengthening.
  const bool wall = store_.PlanItemKind == kItemWall;
  const TPlanLineRec& s0 = store_.plan.Line(e.line, e.first);
  const std::string name = wall ? s0.WallName() : s0.GirderName();
  if (wall) lk_.FindWallSection(name);
  else lk_.FindGirderSection(name);
  // Code 1 reaches half its own width plus 0.1 past its ends, so a width of 0.4 gives 0.3. A
  // corner run is lengthened by 10.1, since it has to cross both faces of a member it may barely
  // touch.
  const float extend = (e.code == 1 ? lk_.WallThick / 2 : 10.0f) + 0.1f;
  Band band;
  if (!MakeBand(e.line, e.first, e.last, extend, band)) return 9999;
  const int base = e.code == 3 ? 10000 : 0;
  if (band.arc) {
    const float rise = ob_.ArcCutRise;
    const P mid{ob_.ArcCutX, ob_.ArcCutY};
    // The first arc is the face on the smaller radius and the second the one on the larger; both
    // run from the start to the end of the band.
    for (int k = 0; k < 2; ++k) {
      const float off = k == 0 ? band.SP - band.W / 2 : band.SP + band.W / 2;
      const P from = k == 0 ? band.pts[0] : band.pts[7];
      const P to = k == 0 ? band.pts[3] : band.pts[4];
      const Ext r = Ext(band.arcR) + off;
      const Ext a = DirectionOf(Ext(mid.x) - band.arcC.x, Ext(mid.y) - band.arcC.y);
      CrossArcs[static_cast<std::size_t>(k)] =
          MakeArc(band.arcC, static_cast<float>(r), from, to, AtTurn(band.arcC, r, a), rise + off);
    }
    return base + 2;
  }
  // Eight slots are filled and CutEnds closes the outline from slot 7 to slot 0, so what remains
  // in the slots after them is not read for a crossing member.
  for (int i = 0; i < 8; ++i) {
    ob_.FootingPtsX[static_cast<std::size_t>(i)] = band.pts[static_cast<std::size_t>(i)].x;
    ob_.FootingPtsY[static_cast<std::size_t>(i)] = band.pts[static_cast<std::size_t>(i)].y;
  }
  return base + 1;
}

}  // namespace mirn::plan
