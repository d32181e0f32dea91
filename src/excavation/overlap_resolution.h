#pragma once
// Overlap resolution of the floor's frames: where two frames overlap the
// deeper keeps the common area (of equal depths the earlier one); a frame
// from the floor below keeps it against every other element, mass
// excavations included; and the floor's total volume.
#include <string>
#include <vector>

#include "excavation/excavation_store.h"
#include "excavation/plan_view.h"

namespace mirn::excavation {

constexpr int kMaxOverlapSteps = 33334;
constexpr int kPreparedClip = 9999;  // ResolveExcaOverlap on ClipWorkA as prepared

// Cuts every other element against element index (ClipWorkA as prepared when
// index is kPreparedClip in plan modes 71 and 707). False when an element
// could not be cut (its pieces found no line to part them by): that element
// keeps its outline.
bool ResolveExcaOverlap(ExcavationGroup& g, int index);

// Resolves the whole list while ExcaComputed is 0, then the total. False
// when the step limit stopped the pass with elements left to cut by, or an
// element could not be cut.
bool RecalcExcaOverlaps(ExcavationGroup& g, plan::PlanView* view);

// The total volume (ExcaTotal) with each counted element's area stored in
// areattl; the caption "根切総量 : <m3>m3" on the view when given.
float UpdateExcaTotal(ExcavationGroup& g, plan::PlanView* view);
std::string ExcaTotalCaption(float total);

}  // namespace mirn::excavation
