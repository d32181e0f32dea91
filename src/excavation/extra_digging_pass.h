#pragma once
// The extra-digging pass of a calculation: mass-excavation shares of each
// element, removal of what a mass excavation swallows, and the widening of
// every member frame (or its earlier outline from the snapshot); the marks of
// a newly picked mass excavation; and the re-widening of chosen elements from
// their body outlines.
#include <string>

#include "excavation/excavation_store.h"
#include "excavation/extra_digging_register.h"
#include "excavation/frame_widening.h"

namespace mirn {
class TFormula;
}

namespace mirn::excavation {

constexpr std::int32_t kSwallowed = 100;

// The name up to its tag "<#" or ">#" (">#" when both occur); the whole name
// when it has none.
std::string BaseName(const std::string& name);

void ApplyExtraDigging(ExcavationGroup& g, RegisterGroup& reg, TFormula& formula, WideningReport& report);
void RedoExtraDigging(ExcavationGroup& g, RegisterGroup& reg, TFormula& formula, WideningReport& report);
void MarkMassExcaMembers(ExcavationGroup& g);

}  // namespace mirn::excavation
