#pragma once
// The view interface lives with the excavation engine, which sets it.
#include "excavation/recording_plan_view.h"
