#pragma once
// Deleting points and segments, street names and joining lines. Points
// chosen for deletion carry State -90, segments marked for deletion or
// chosen for a street State 99; a deleted segment keeps its place in its
// line with Kind -1 (a gap).
#include <array>
#include <string>

#include "grid/grid_file.h"

namespace mirn::grid {

inline constexpr std::int32_t kPointChosen = -90;
inline constexpr std::int32_t kPointHot = -2;
inline constexpr std::int32_t kSegMarked = 99;
inline constexpr std::int32_t kSegStreetShown = -99;

inline constexpr char kOriginNotDeletableMessage[] = "指定不可！基準点は削除できません";
inline constexpr char kPointNotDeletableMessage[] =
    "指定不可！基準点、単独線の終点、複数線の交点、関係線間の角度など";
inline constexpr char kStreetNotSplitMessage[] = "指定された通りは分離できません！";
inline constexpr char kStreetNotJoinedMessage[] = "指定された通りは統合できません！";
inline constexpr char kNoStreetMessage[] = "通りが未指定です、マウスの左ボタンで指定します";

// Marks with 99 every live segment that ends at the point; their number.
int MarkSegmentsAtPoint(GridData& g, int p);
// Releases the marked segments at p whose other end is not chosen.
void ReleaseSegmentsAtPoint(GridData& g, int p);
// Tool 7: chooses the point with the segments at it, or releases a chosen
// point. The origin (point 0) is refused with its message.
bool ToggleDeletePoint(GridData& g, int p);
// Tool 8: marks or releases one segment.
void ToggleSegmentMark(GridData& g, int line, int seg);

// Marked segments become gaps; lines left with gaps only are removed.
void DeleteMarkedSegments(GridData& g);
void DropDeletedLines(GridData& g);
// Removes lines without segments (later lines move down).
void DropEmptyLines(GridData& g);

// Whether the point may be deleted from inside its line (tool 10): the two
// segments of one line at it run on straight, or are both arcs. Shows the
// refusal otherwise.
bool CheckPointDelete(const GridData& g, int p);
// Removes every chosen point and repairs the lines: a segment that ended at a
// removed point is stretched to the end of the next one.
void DeleteChosenPoints(GridData& g);

// The lines chosen for one street, joined end to end.
struct StreetChain {
  int StreetCount = 0;
  std::array<int, 501> StreetLines{};
  std::array<int, 501> StreetDir{};
  std::array<int, 501> StreetOrder{};
  int ChainStart = 0;
  int ChainEnd = 0;
  int ChainKind = 0;
  int ChainArcTo = 0;
  int NextEndOrder = 101;
  int NextStartOrder = 99;

  void Clear() { *this = StreetChain{}; }
  int Find(int line) const;
};

// Adds the line to the chain (joining at an end) or takes it off (at an
// end only). Shows the refusal and returns false when neither works.
bool MergeSplitStreet(GridData& g, StreetChain& chain, int line);
// The line's name := the text, cut to 6 bytes.
void SetLineName(GridData& g, int line, const std::string& name);
// Joins the chained lines into the first one, named `name`. False (with the
// message shown) when the joined line would pass the segments a line holds.
bool MergeStreet(GridData& g, StreetChain& chain, const std::string& name);

}  // namespace mirn::grid
