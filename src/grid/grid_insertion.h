#pragma once
// Moving base points and adding points, straight lines and arcs. Every new
// line or arc is cut with the existing lines: crossings become grid points
// (or reuse a segment's end within 0.1 m), the crossed segments are split.
// Refusals are shown through Dialogs() and leave the store unchanged.
#include <optional>
#include <string>

#include "geometry/geometry.h"
#include "grid/grid_file.h"

namespace mirn::grid {

inline constexpr char kMoveAddedPointMessage[] = "追加された交点（基準グリッド外）は移動できません";
inline constexpr char kMoveArcPointMessage[] = "円に関係する交点は移動できません";
inline constexpr char kNoPointHereMessage[] = "ここに交点は作成できません！";
inline constexpr char kPointOnNewLineMessage[] = "追加しようとする線分上に交点があります！";
inline constexpr char kSamePointLineMessage[] = "同一交点間は線で結べません！";
inline constexpr char kLineOnLineMessage[] = "既存線上に新たな線は追加できません！";
inline constexpr char kFullCircleMessage[] = "完全円の指定は別方法で行います";
inline constexpr char kNoArcMessage[] = "円を作成できません";
inline constexpr char kConcentricMessage[] = "同心円です";
inline constexpr char kNoCentreMessage[] = "中心点を求められません";
inline constexpr char kRiseMissingMessage[] = "R出面長の数値を入力して下さい";

// Messages naming the store's limits.
std::string PointLimitMessage(const GridData& g);
std::string LineLimitMessage(const GridData& g);
std::string SegmentLimitMessage(const GridData& g);

inline constexpr int kNoGap = 9999;

// The shifted position of a grid point (X + DX, Y + DY).
TFloatPoint PointPos(const GridData& g, int i);
// The arc of an arc segment for the geometry routines.
TArcRec ArcOfSegment(const GridData& g, const TGridSegmentRec& s);

// Whether point p may be moved: a base point that no arc starts or ends at.
// Shows the refusal and returns false otherwise.
bool CheckMovePoint(const GridData& g, int p);
// Sets the point's shift (replacing an earlier one).
void MovePoint(GridData& g, int p, float dx, float dy);

// Adds a free point at (dx, dy) from the first chosen point (State -90).
// False (and the message shown) when refused.
bool AddIntersection(GridData& g, float dx, float dy);

// A run of deleted segments (first..last) of a line that a new straight
// line restores.
struct GapRef {
  int line = kNoGap;
  int seg = kNoGap;
  int last = kNoGap;
  bool Set() const { return line != kNoGap; }
};

// The checks before a straight line from a to b: no live point on it.
bool CheckLineFree(const GridData& g, int a, int b);
// Not the same point, not along an existing line. A run of deleted segments
// of a line between a and b is returned in gap; RebuildGridPoints restores it.
bool AddGridLine(GridData& g, int a, int b, GapRef& gap);

// The arc through a and b (in that order, exchanged for side -1) with the
// rise; nullopt with the message shown when no arc can be made (a rise of
// 0.1 m or less, a centre that cannot be found).
std::optional<TGridSegmentRec> ArcCenter(const GridData& g, int a, int b, float rise, int side);

// Inserts the straight line from a to b (after the checks above; a gap is
// replaced by straight segments through the line's points), or the prepared
// arc when `arc` is given. False when a capacity would be passed
// (the message shown, nothing changed).
bool RebuildGridPoints(GridData& g, int a, int b, const TGridSegmentRec* arc, const GapRef& gap);

// Middle point and rise of the arc segments first..last of a line.
void RecomputeArcPieces(GridData& g, int line, int first, int last);

}  // namespace mirn::grid
