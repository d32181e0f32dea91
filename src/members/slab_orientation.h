#pragma once
// The sense of a slab or mat-slab outline: the walks of both passes take
// the girder face on the left of each edge, which is the slab's side only
// when the outline runs counter-clockwise.
#include <optional>

#include "calc/calc_run.h"
#include "excavation/plan_files_records.h"

namespace mirn::members {

// Twice the signed area enclosed by the outline of the record on the floor in
// hand (y upward, positive counter-clockwise), each arc edge's segment
// between its chord and its arc counted; nothing when the outline cannot be
// walked. Together with it, the number of edges and of segment references
// the walk used.
struct OutlineSense {
  long double TwiceArea = 0;
  int Edges = 0, References = 0;
};
std::optional<OutlineSense> SenseOfOutline(const calc::CalcRun& run, const excavation::TSlabPlanRec& rec);

// The record as the edge walks read it: a clockwise outline comes back with
// the vertices after the first and the segment references it uses in
// reverse order (the same outline walked counter-clockwise from the same
// first vertex); any other record, one that cannot be walked included,
// comes back as it is.
excavation::TSlabPlanRec CounterClockwiseOutline(const calc::CalcRun& run, const excavation::TSlabPlanRec& rec);

}  // namespace mirn::members
