#pragma once
// The floor as the contour pass takes it: which elements a contour may
// start from, which hold ground at the tracer's snap, which cross
// themselves and the ground those wind round; and the stand-in list the
// pass traces, given back as drawn afterwards.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "excavation/clip_outline.h"
#include "excavation/excavation_store.h"
#include "excavation/outline_cuts.h"

namespace mirn::excavation {

// An element the pass counts: not deleted, with points.
bool Candidate(const TExcaElementRec& e);

// Whether the outline holds ground as the snap sees it: three points or
// more that neither stand as one point nor lie along one line. An outline
// with a coordinate that is not a number is left to the paths that meet it.
bool HoldsGround(const std::vector<clip::P>& pts);

// Whether two sides of the outline cross, each through the other's inside
// (sides that touch or run along each other, as a slit's do, do not).
bool SidesCross(const std::vector<clip::P>& pts);

// The ground a path that crosses itself winds round, either way, in simple
// counterclockwise pieces an element holds; false when none can be made.
bool GroundWoundRound(const std::vector<clip::P>& path, clip::Pieces& pieces);

// The floor as the tracer takes it, for one call: an element that holds no
// ground is left out where the pass starts, so that no contour starts from
// it; one whose sides cross is traced by the ground it winds round, its
// first piece in its place and the others after the list, or, where no
// pieces can be made, left out and named. Restore() gives the floor back as
// drawn, byte for byte but the marks the pass leaves; a floor without such
// elements is not touched.
class TracedFloor {
 public:
  explicit TracedFloor(ExcavationGroup& g);
  ~TracedFloor() { Restore(); }
  TracedFloor(const TracedFloor&) = delete;
  TracedFloor& operator=(const TracedFloor&) = delete;

  // Element ei stands in the tracer's floor in place of what was drawn.
  bool Replaced(std::size_t ei) const;
  // The names of the crossing elements left out.
  const std::vector<std::string>& LeftOut() const { return leftOut_; }

  // Each element as drawn, its mark kept.
  void Restore();

 private:
  ExcavationGroup& g_;
  std::size_t size_;
  std::vector<std::pair<std::size_t, TExcaElementRec>> kept_;
  std::vector<std::string> leftOut_;
  bool restored_ = false;
};

}  // namespace mirn::excavation
