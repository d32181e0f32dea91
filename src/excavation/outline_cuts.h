#pragma once
// Exact cuts of one outline by another: the parts of b outside a and inside
// it, made by a polygon clipping library on coordinates in 0.1 mm units.
// Every part comes as a simple outline without holes, counterclockwise; a
// part round a hole is split through the hole by a line of constant x or y,
// one that cuts off no part of 0.01 m2 or less where it can. The
// vertices of a and b keep their values in the parts; only the crossings
// are new. Only this code knows the library.
#include <cstddef>
#include <vector>

#include "excavation/clip_outline.h"

namespace mirn::excavation::clip {

using Pieces = std::vector<std::vector<P>>;

struct Cut {
  // false: not cut (a coordinate not a number, outlines 100 km across, or
  // parts that would overlap, their areas not adding up)
  bool made = true;
  bool met = false;    // a and b share area
  bool whole = false;  // b lies wholly inside a
  // The parts of b outside a, and inside it when asked for, in the order of
  // where they begin along b from its vertex 0, each starting there.
  Pieces outside;
  Pieces inside;
};

Cut CutOutline(const std::vector<P>& b, const std::vector<P>& a, bool withInside);

// Splits every piece of more than maxPoints vertices by a line of constant x
// or y near the median of its vertices (the longer way first), again and
// again until every piece fits; the parts stay in the place of their piece,
// low side first. A line that would leave a part of 0.01 m2 or less is not
// taken; a piece that no line splits stays whole. False, pieces unchanged,
// when such a piece holds more vertices than an element (223), or the pieces
// would pass the pass limit.
bool SplitToFit(Pieces& pieces, std::size_t maxPoints);

// The ground of the outline less its courts (outlines within it), in simple
// counterclockwise pieces of at most maxPoints vertices that together
// cover it exactly and overlap nowhere: cut by lines of constant y through
// the courts, then as SplitToFit. The vertices of the outline and the
// courts keep their values; the cuts' are on the 0.1 mm grid. False when
// a coordinate is not a number or lies beyond reach, the library fails,
// or a piece cannot be made to fit.
bool FramePieces(const std::vector<P>& outer, const Pieces& courts, std::size_t maxPoints, Pieces& out);

// The area a closed path that may cross itself winds round counterclockwise
// (winding number above 0), as simple counterclockwise outlines, each
// region round a hole split through the hole as the cuts split theirs. The
// points of the path keep their values. False when a coordinate is not a
// number or lies beyond reach, or the library fails.
bool WoundArea(const std::vector<P>& path, Pieces& out);

// True when the closed path winds once round every point it encloses, all
// one way round: its sides may touch, meet at points or run along each
// other both ways (a slit drawn down and back), but it crosses itself
// nowhere. Measured on the 0.1 mm grid; false when a coordinate is not a
// number or lies beyond reach, the path encloses nothing, or the library
// fails.
bool WindsOnce(const std::vector<P>& path);

// The union of the outlines (each taken counterclockwise; a ring drawn down
// a slit encloses its ring alone) as the library makes it: of its regions,
// the one whose outline passes nearest p, within reach (m). Its outline and
// its holes (the courts it closes round), each counterclockwise, their
// vertices those of the outlines where they lie on the grid of the cuts.
// False when no region passes within reach, a coordinate is not a number or
// lies beyond reach, or the library fails.
bool RegionAt(const Pieces& outlines, P p, float reach, std::vector<P>& outer, Pieces& holes);

// The regions of the union of the outlines (each taken counterclockwise; a
// ring drawn down a slit encloses its ring alone), closed over seams
// narrower than `gap` (m; frames that tile ground meet along sides the
// float leaves a hair apart): each its outline and holes, counterclockwise,
// their vertices those of the outlines where they lie on the grid of the
// cuts. False when a coordinate is not a number or lies beyond reach, or
// the library fails.
struct Region {
  std::vector<P> outer;
  Pieces holes;
};
bool UnionRegions(const Pieces& outlines, std::vector<Region>& out, float gap = 0);
// The seam pieces of one outline leave between them, wherever the plan
// lies: their cuts on the 0.1 mm grid, held in float (0.5 mm apart 5 km
// out).
constexpr float kPieceSeam = 0.002f;

// The area (m2) that a and b share, each filled as the library fills a
// path (non-zero, taken counterclockwise: a ring drawn down a slit fills
// its ring alone), measured on the 0.1 mm grid. Not a number when a
// coordinate is not a number or lies beyond reach, or the library fails.
double CommonArea(const std::vector<P>& a, const std::vector<P>& b);

// As RegionAt, the union first closed over gaps narrower than `gap` (m)
// between the outlines, as the contour tracer's snapping closes them: grown
// by half the gap, its outline and holes then taken back by as much, their
// vertices taken onto the outlines' own within one and a half gaps. A hole
// narrower than the gap is closed.
bool ClosedRegionAt(const Pieces& outlines, P p, float reach, float gap, std::vector<P>& outer, Pieces& holes);

}  // namespace mirn::excavation::clip
