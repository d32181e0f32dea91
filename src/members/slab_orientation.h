#pragma once
// The sense of a slab or mat-slab outline: the walks of both passes take
// the girder face on the left of each edge, which is the slab's side only
// when the outline runs counter-clockwise.
#include "calc/calc_run.h"
#include "excavation/plan_files_records.h"

namespace mirn::members {

// The record as the edge walks read it: a clockwise outline (its signed
// area, each arc edge's segment counted, below 0) comes back with the
// vertices after the first and the segment references it uses in
// reverse order (the same outline walked counter-clockwise from the same
// first vertex); any other record, one that cannot be walked included,
// comes back as it is.
excavation::TSlabPlanRec CounterClockwiseOutline(const calc::CalcRun& run, const excavation::TSlabPlanRec& rec);

}  // namespace mirn::members
