#pragma once
// The excavation calculation of a floor not computed yet, as the plan
// window's calculation button runs it in standard display: member frames
// (the member walk run by the calculation itself, whatever is shown), body
// outlines of a floor above 1, extra digging, overlap resolution and the
// total. The tool modes add their own steps on top of it.
#include <string>

#include "excavation/excavation_files.h"
#include "excavation/extra_digging_register.h"
#include "excavation/frame_widening.h"
#include "plan/member_walk.h"
#include "plan/plan_store.h"

namespace mirn {
class TFormula;
}

namespace mirn::plan {

extern const char* const kTooManyElementsMessage;
extern const char* const kOverlapStepsMessage;
extern const char* const kResultsBeyondLimitsMessage;

struct CalculationContext {
  excavation::ExcaFloorContext files;  // floor, folder and the view (may be null)
  bool CheckBox7 = false;              // 躯体ﾌﾚｰﾑから
};

struct CalculationResult {
  bool done = false;
  bool CheckBox3Enabled = false;
  bool CheckBox3Checked = false;
  bool CheckBox3Disabled = false;  // a mass excavation: the body frames stay hidden
  excavation::WideningReport report;
};

// Builds the floor's excavation when it is not computed (ExcaComputed 0):
// member frames, body frames of a floor above 1, the mass excavation being
// made in mode 70, extra digging. PickKind becomes the mode the command
// returns to (6 outside mode 70). False, with kTooManyElementsMessage, when
// a floor above 1 has more than 41 elements to take as body frames; with
// kOverlapStepsMessage when the picked frame of mode 70 cannot cut an
// element (the caller puts the floor back).
bool BuildFloorExcavation(TFszStore& store, MemberWalk& walk, TFormula& formula, const CalculationContext& ctx,
                          CalculationResult& out);

// The overlap pass stopped at its step limit: kOverlapStepsMessage, and the
// floor's elements as they were before the calculation (left to the caller
// when `before` is null).
void RefuseOverlapSteps(excavation::ExcavationGroup& g, const excavation::ExcavationGroup* before);

// A floor computed with values its files cannot hold (a coordinate beyond
// kMaxDerivedMetres, say, from a widening formula or a member far beyond its
// plan point): kResultsBeyondLimitsMessage with the element and what is
// wrong, the floor as it was (left to the caller when `before` is null), and
// false. The total must be up to date.
bool KeepReadableResults(excavation::ExcavationGroup& g, const excavation::ExcavationGroup* before);

// Runs the calculation on the store (PlanMode 0 or 6). A floor above 1 with
// more than 41 elements when the body frames are taken is refused with
// kTooManyElementsMessage and left unchanged; so is a floor whose overlaps
// need more steps than the pass allows (kOverlapStepsMessage), and one whose
// results would not read back (KeepReadableResults).
CalculationResult CalculateFloor(TFszStore& store, MemberWalk& walk, TFormula& formula, const CalculationContext& ctx);

}  // namespace mirn::plan
