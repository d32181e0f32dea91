#pragma once
// The calculation command of the plan window (根伐計算): the floor built
// when it is not computed, then the step of the tool in force, the finishing
// step of the mode it returns to, and the undo and button states.
#include "plan/excavation_calculation.h"
#include "plan/plan_tool.h"

namespace mirn::plan {

extern const char* const kFrameDepthEmptyMessage;

// False when refused (an empty depth or height field, an eleventh mass
// excavation, too many frames from below): nothing changed then.
bool RunCalculationCommand(PlanTools& tools, CalculationResult& result);

}  // namespace mirn::plan
