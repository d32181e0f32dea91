#pragma once
// 総掘 made in the plan window as a user makes them: the sides of a frame
// picked, 垂直掘 or 法面掘 clicked, the depth typed and computed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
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

// What the 総掘 elements count: area x (belowexca - Cdepth) each.
inline double MassVolume(const std::vector<excavation::TExcaElementRec>& masses) {
  double v = 0;
  for (const auto& e : masses) v += std::max(0.0, static_cast<double>(e.areattl()) * (e.belowexca() - e.Cdepth()));
  return v;
}

// The small floor: F1 footings at three depths, frames after the first
// calculation A -1.5 .. 1.5 square at -1.1 (9.0), B 4.05 .. 7.95 x -0.95 ..
// 2.95 at -3.0 (15.21), C -0.3 .. 6.3 x 3.7 .. 10.3 at -6.0 (43.56).
inline const excavation::rig::Box kFrameC{-0.3f, 3.7f, 6.3f, 10.3f};
// Round the three: lower and left sides on A, right on B, upper on C (or on
// a 総掘 made round C before): 9.45 x 11.8 = 111.51.
inline const std::vector<Side> kRoundThree = {{0, -1.5f, -1.5f, -1.5f, 7.95f, -1.5f},
                                              {7.95f, 1, 7.95f, -1.5f, 7.95f, 10.3f},
                                              {3, 10.3f, 7.95f, 10.3f, -1.5f, 10.3f},
                                              {-1.5f, 0, -1.5f, 10.3f, -1.5f, -1.5f}};
// C's frame under a 2.0 m 総掘 round the three: 6.0 - 2.0 = 4.0 below it,
// W 0.3 x 4.0 / 2 + 0.5 = 1.1 round its body 2 .. 4 x 6 .. 8.
inline const excavation::rig::Box kFrameCUnder2{0.9f, 4.9f, 5.1f, 9.1f};

// The sample's left column of 基礎's frames, round the F1 at (0, 0) and (0,
// 6): 6.76 x 12.76 = 86.2576.
inline const excavation::rig::Box kLeftColumn{-3.38f, -3.38f, 3.38f, 9.38f};

}  // namespace mirn
