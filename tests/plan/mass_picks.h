#pragma once
// A rectangle element of a 総掘 or 追加 checked against its corners (the
// sides are picked with the helpers of plan_user.h).
#include <gtest/gtest.h>

#include "excavation/element_rig.h"
#include "plan/plan_modes.h"
#include "plan_user.h"
#include "plan_window_rig.h"

namespace mirn {

using excavation::rig::Box;
using excavation::rig::Bounds;

inline void ExpectBox(const excavation::TExcaElementRec& e, const Box& want) {
  SCOPED_TRACE(e.name());
  EXPECT_EQ(e.ptnum(), 4);
  const Box b = Bounds(e);
  EXPECT_NEAR(b.x0, want.x0, 1e-4);
  EXPECT_NEAR(b.y0, want.y0, 1e-4);
  EXPECT_NEAR(b.x1, want.x1, 1e-4);
  EXPECT_NEAR(b.y1, want.y1, 1e-4);
}

}  // namespace mirn
