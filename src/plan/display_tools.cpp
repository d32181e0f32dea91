#include "plan/plan_tool.h"

namespace mirn::plan {

void AddDisplayTools(PlanTools&) {}

}  // namespace mirn::plan
