#pragma once
// 総掘 made in the plan window as a user makes them: the sides of a frame
// picked, 垂直掘 or 法面掘 clicked, the depth typed and computed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <ctime>
#include <string>
#include <vector>

#include "excavation/element_rig.h"
#include "plan/plan_modes.h"
#include "plan_user.h"
#include "plan_window_rig.h"

namespace mirn {

// The sides of an axis rectangle, each picked at its middle and cut 0.3 m
// beyond its corners.
inline std::vector<Side> Around(const excavation::rig::Box& b) {
  const float m = 0.3f, cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
  return {{cx, b.y0, b.x0 - m, b.y0, b.x1 + m, b.y0},
          {b.x1, cy, b.x1, b.y0 - m, b.x1, b.y1 + m},
          {cx, b.y1, b.x1 + m, b.y1, b.x0 - m, b.y1},
          {b.x0, cy, b.x0, b.y1 + m, b.x0, b.y0 - m}};
}

// One 総掘 as a user makes it: picked, the choice clicked, the depth typed
// (mm, negative downwards) and computed; the tool stays on.
struct MassStep {
  std::vector<Side> sides;
  const char* depth;
  const char* choice = "垂直掘";
};

inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The processor time of the calculation click added to `clickCpu` when given.
inline void MakeMass(plan::TFsz& f, const MassStep& s, double* clickCpu = nullptr) {
  User u{f};
  f.ToolButtons[3]->click();  // 総掘
  ClickChoice(f, s.choice);
  PickSides(f, u, s.sides, false);
  ASSERT_EQ(Mode(f), plan::kModeMassPicked);
  u.Type(f.Edit3, s.depth);
  const double t0 = CpuSeconds();
  f.bbItem6->click();
  if (clickCpu) *clickCpu += CpuSeconds() - t0;
  ASSERT_EQ(Mode(f), plan::kModeMass);
}

// 総掘 made one after another, 入力終了 between them.
inline void MakeMasses(plan::TFsz& f, const std::vector<MassStep>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) f.bbEnd->click();  // 入力終了
    SCOPED_TRACE("総掘 " + std::to_string(i + 1));
    ASSERT_NO_FATAL_FAILURE(MakeMass(f, steps[i]));
  }
}

inline std::vector<excavation::TExcaElementRec> MassesOf(plan::TFsz& f) {
  std::vector<excavation::TExcaElementRec> out;
  for (const auto& e : f.Session().store->exca.excavation)
    if (e.CPart() == excavation::kPartMass && e.atri() != -1) out.push_back(e);
  return out;
}

}  // namespace mirn
