#pragma once
// The passes of a calculation run, in their fixed order: girders (4),
// footings (1), footing columns (2), mat slabs (5), slabs (6), walls (7) and
// the misc sets (9, 10, 11). A kind whose pass is not in this build writes
// what a floor without members of the kind gives.
#include "calc/calc_run.h"

namespace mirn::members {

calc::PassTable StandardPasses();

}  // namespace mirn::members
