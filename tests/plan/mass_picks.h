#pragma once
// 総掘 and 追加 frames picked through the plan window as a user picks them:
// sides clicked on their frame lines and cut, the side panel's choice
// clicked; and a rectangle element checked against its corners.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <string>
#include <vector>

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

// A side of a frame: a click on its frame line, then the two cuts.
struct Side {
  float onX, onY, ax, ay, bx, by;
};

// Each side picked and cut; with `zoomBetween` the user presses 全図
// after picking each side, before cutting it.
inline void PickSides(TFsz& f, const User& u, const std::vector<Side>& sides, bool zoomBetween) {
  for (const Side& s : sides) {
    u.Click(u.At(s.onX, s.onY));
    ASSERT_EQ(Mode(f), plan::kModeRunPicked);
    if (zoomBetween) f.ToolButtons[11]->click();  // 全図
    u.Click(u.At(s.ax, s.ay));
    u.Click(u.At(s.bx, s.by));
  }
}

// The side panel's item with this caption, clicked.
inline void ClickChoice(TFsz& f, const char* caption) {
  const auto items = f.RadioGroup7->findChildren<QRadioButton*>();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (items[i]->text() == QString::fromUtf8(caption)) {
      f.RadioGroup7->clickItem(i);
      ASSERT_TRUE(items[i]->isChecked());
      return;
    }
  }
  FAIL() << "no item " << caption;
}

}  // namespace mirn
