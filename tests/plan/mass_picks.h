#pragma once
// A rectangle element of a 総掘 or 追加 checked against its corners, and the
// sides of a rectangle to pick (with the helpers of plan_user.h).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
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

// The four sides of the rectangle x0 .. x1 by y0 .. y1, each clicked at the
// given point along it (lower and upper at x, left and right at y) and cut
// at its corners.
inline std::vector<Side> Round(float x0, float y0, float x1, float y1, float lowerAt, float rightAt, float upperAt,
                               float leftAt) {
  return {{lowerAt, y0, x0, y0, x1, y0},
          {x1, rightAt, x1, y0, x1, y1},
          {upperAt, y1, x1, y1, x0, y1},
          {x0, leftAt, x0, y1, x0, y0}};
}
inline std::vector<Side> Round(const Box& b) {
  return Round(b.x0, b.y0, b.x1, b.y1, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
}

// A 総掘 or 追加 (tool button) with the choice, sides and depth (mm), then
// 入力終了.
inline void Frame(plan::TFsz& f, const User& u, int tool, const char* choice, const std::vector<Side>& sides,
                  const char* depth) {
  f.ToolButtons[tool]->click();
  if (choice) ClickChoice(f, choice);
  PickSides(f, u, sides, false);
  u.Type(f.Edit3, depth);
  f.bbItem6->click();
  f.bbEnd->click();  // 入力終了
}
inline void Mass(plan::TFsz& f, const User& u, const char* choice, const std::vector<Side>& sides, const char* depth) {
  Frame(f, u, 3, choice, sides, depth);
}
inline void Extra(plan::TFsz& f, const User& u, const std::vector<Side>& sides, const char* depth) {
  Frame(f, u, 2, nullptr, sides, depth);
}

// D調整 of the member at (x, y) to the depth (mm), RadioGroup7 at `choice`
// (0 余掘現状維持, 1 余掘再計算), computed; the tool stays on.
inline void SetDepth(plan::TFsz& f, const User& u, float x, float y, int choice, const char* depth) {
  f.ToolButtons[0]->click();  // D調整
  u.Click(u.At(x, y));
  f.RadioGroup7->clickItem(choice);
  u.Type(f.Edit3, depth);
  f.bbItem6->click();
}

// D調整 of the 総掘 clicked at (x, y) (checked to be 総掘#number) to `mm`,
// with the 余掘 choice clicked by its caption; the tool stays on.
inline void PitDepth(plan::TFsz& f, float x, float y, int number, const char* choice, const char* mm) {
  User u{f};
  f.ToolButtons[0]->click();  // D調整
  u.ClickShown(x, y);
  ASSERT_EQ(f.lbxListName->count(), 1);
  const std::string line = f.lbxListName->item(0)->text().toStdString();
  ASSERT_NE(line.find(" 総掘#" + std::to_string(number)), std::string::npos) << line;
  ClickChoice(f, choice);
  u.Type(f.Edit3, mm);
  f.bbItem6->click();
}

}  // namespace mirn
