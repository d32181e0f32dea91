#pragma once
// Geometry of the line members (girders and walls) of a run: the plan
// outline and its cuts at the members standing at its ends, the outlines of
// those end members and of crossing line members, the member's lengths and
// slope, and the strip-footing and same-point look-ups. Shared by the girder
// and wall passes; every routine works on the run's store and work area.
#include <cmath>
#include <cstdint>
#include <string>

#include "calc/calc_run.h"

namespace mirn::calc {

// --- Outline and lengths ------------------------------------------------------

// Outline of the member in hand, cut at its ends on its floor and on the
// floor above (ClearCorners, UpperClearCorners).
void BuildLineMemberOutline(CalcRun& run);
// Lengths of the member from the corners BuildLineMemberOutline left.
void MemberLengthFormulas(CalcRun& run);
// L of a girder over several segments whose top level changes; sets SteepLen.
float PolylineSlopedLength(CalcRun& run, const CornerSet& span);
// A × B / Divisor; 0 when Divisor is exactly 0.
float MulDivOrZero(float divisor, float a, float b);

// --- Clear cuts ---------------------------------------------------------------

// Cut one long edge (corners a, b: 0 and 3, or 7 and 4) at the members at its
// ends on `floor`.
void CutStraightMemberEnds(CalcRun& run, int a, int b, int floor, const std::string& startName,
                           const std::string& endName, int firstSeg, int lastSeg);
void CutArcMemberEnds(CalcRun& run, int a, int b, int floor, const std::string& startName,
                      const std::string& endName, int firstSeg, int lastSeg);

// --- End members ----------------------------------------------------------------

// Outline of the member `name` at plan point `point` of the run's floor, on
// `floor` (the run's floor or the one above). False when there is none (empty
// name, or no counterpart of the point on the other floor).
bool BuildEndMemberOutline(CalcRun& run, const std::string& name, int floor, int point);
void LoadEndMemberSection(CalcRun& run, const std::string& name, int floor);
void EndMemberShift(CalcRun& run, int point, int floor, float sizeX, float sizeY);
float PointFirstLevel(const CalcRun& run, int point);

// --- Crossing line members --------------------------------------------------------

void FindMembersAtPoint(CalcRun& run, int ownFirstSeg, int ownLastSeg, int point, const std::string& ownName);
// 1 straight outline, 2 arc outline (10001, 10002 for an entry of kind 3), 0 none.
std::int32_t BuildCrossingOutline(CalcRun& run, int entry);
float GirderDepthByName(const CalcRun& run, const std::string& name);
float GirderWidthByName(const CalcRun& run, const std::string& name);
float WallThicknessByName(const CalcRun& run, const std::string& name);
float StripWidthByGirderName(CalcRun& run, const std::string& name);
void LoadCrossingGirderValues(CalcRun& run, const std::string& name);

// --- Look-ups ----------------------------------------------------------------------

void FindStripFooting(CalcRun& run, const std::string& name);
// The point of floorB within 0.01 (strictly) of point `index` of floorA, raw
// positions; 9999 when none.
std::int32_t FindSamePointOnFloor(const CalcRun& run, int floorA, int index, int floorB);

// --- Plan helpers shared by the routines above ---------------------------------------

// A plan point's index from a stored end value (v < 0: v + 10000).
inline std::int32_t StoredPointIndex(std::int32_t v) { return v < 0 ? v + 10000 : v; }
// The position (x + dx, y + dy) of a plan point of a floor; (0, 0) outside the list.
TFloatPoint PointPosition(const CalcRun& run, int floor, int point);
// The direction of P seen from C as a turn counterclockwise from +x, 0..1.
float TurnAbout(TFloatPoint c, TFloatPoint p);
// C + r·(cos 2πt, sin 2πt).
TFloatPoint PointAtTurn(TFloatPoint c, float r, float t);
// The member's shift across its plan line for an alignment code (1, 2, 3;
// any other code gives 0), width and offset.
float AlignmentShift(std::int32_t code, float width, float offset);
// The arc of plan segment s about its centre from a to b (radius |R|).
inline TArcRec SegmentArcBetween(const excavation::TPlanLineRec& s, TFloatPoint a, TFloatPoint b) {
  TArcRec arc;
  arc.CX = s.ArcCX();
  arc.CY = s.ArcCY();
  arc.R = std::fabs(s.ArcR());
  arc.StartX = a.X;
  arc.StartY = a.Y;
  arc.EndX = b.X;
  arc.EndY = b.Y;
  return arc;
}

}  // namespace mirn::calc
