#pragma once
// Steps on the sample's floors through the plan window: a floor chosen in
// the floor list, a floor computed, the ground floor computed over 基礎,
// the area of the frames from below (下階) the floor shows, its すき取 and
// its backfill note.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "excavation/clip_outline.h"
#include "plan/plan_repaint.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "platform/recording_canvas.h"

namespace mirn {

// The sample's ground floor B1F/1G.
constexpr int kGroundFloor = 2;

// The outer edges of 基礎's frames, each side clicked on a frame line.
const FrameAt kOuterEdges{-3.38f, -3.38f, 15.38f, 9.38f, {{0, -3.38f}, {15.38f, 0}, {0, 9.38f}, {-3.38f, 0}}};

// A gathered row's texts.
struct Row {
  std::string name, formula, result;
  bool operator==(const Row&) const = default;
  friend void PrintTo(const Row& r, std::ostream* os) { *os << r.name << " " << r.formula << " = " << r.result; }
};

inline void GoToFloor(plan::TFsz& f, int floor) {
  f.cbFloor->setCurrentIndex(f.cbFloor->count() - floor);
  f.cbFloorChange();
  ASSERT_EQ(f.Session().CurrentFloor(), floor);
}

inline void Compute(plan::TFsz& f) {
  f.bbItem2->click();
  f.bbItem6->click();
  ASSERT_TRUE(f.Session().Computed());
}

// 基礎 computed, then the ground floor (floor 2), left shown.
inline void ComputeGroundFloor(plan::TFsz& f) {
  ASSERT_NO_FATAL_FAILURE(Compute(f));
  ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 2));
  ASSERT_NO_FATAL_FAILURE(Compute(f));
}

inline double OutlineArea(const excavation::TExcaElementRec& e) {
  return static_cast<double>(std::fabs(excavation::clip::SignedArea2(excavation::clip::PointsOf(e)))) / 2;
}

// m2 of the live frames from below.
inline double BelowArea(plan::TFsz& f) {
  double a = 0;
  for (const auto& e : f.Session().store->exca.excavation)
    if (e.atri() != -1 && e.CPart() == excavation::kPartBelow) a += OutlineArea(e);
  return a;
}

// The live elements of part code 96 (すき取), as "name area".
inline std::vector<std::string> Strips(plan::TFsz& f) {
  std::vector<std::string> out;
  for (const auto& e : f.Session().store->exca.excavation)
    if (e.CPart() == excavation::kPartStripping && e.atri() != -1 && e.ptnum() > 0)
      out.push_back(e.name() + " " + FormatFixed3(static_cast<float>(OutlineArea(e))));
  return out;
}

// The backfill note as the plan draws it with 下階根切枠内埋戻量の表示.
inline std::vector<std::string> Note(plan::TFsz& f) {
  RecordingCanvas canvas({2000, 2000});
  auto o = f.Options();
  o.CheckBox3 = true;
  plan::DrawExcaFrames(*f.Session().store, canvas, o);
  std::vector<std::string> out;
  for (const auto& t : canvas.CallsOf("TextOut")) out.push_back(t.text);
  return out;
}

}  // namespace mirn
