#pragma once
// Emptying a floor's excavation state and compacting the dimension lines.
#include "excavation/excavation_store.h"

namespace mirn::plan {
class PlanView;
}

namespace mirn::excavation {

// Returns the floor's excavation state to empty; the register choice,
// YoboriTargets and CurrentGL stay. floor is CurrentFloor (1-based).
void ClearExcaData(ExcavationGroup& g, int floor, plan::PlanView* view);

// The undo snapshot: excavationrsv := copies of excavation (and of the
// 追加 outlines), and back.
void SaveExcaSnapshot(ExcavationGroup& g);
void RestoreExcaSnapshot(ExcavationGroup& g);

// Moves the dimension lines not cancelled (status 7777) to the front, in
// order; the records beyond the new count keep their contents.
void CompactDimLines(ExcavationGroup& g);

}  // namespace mirn::excavation
