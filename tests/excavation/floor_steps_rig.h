#pragma once
// A floor of two footings and the steps kept on it: a 追加 drawn over them
// and a D調整 of one, for the tests of "ESteps<n>.mrn".
#include "excavation/excavation_files.h"
#include "excavation/excavation_store.h"
#include "excavation/floor_steps.h"
#include "support/test_support.h"

namespace mirn::excavation::steps_rig {

inline TExcaElementRec Square(float x, float y, float half, float depth, const char* name, std::int32_t part) {
  TExcaElementRec e;
  e.set_CPart(part);
  e.set_name(name);
  e.set_ci(3);
  e.set_Cdepth(depth);
  e.set_ptnum(4);
  e.set_point(0, x - half, y - half);
  e.set_point(1, x + half, y - half);
  e.set_point(2, x + half, y + half);
  e.set_point(3, x - half, y + half);
  e.set_areattl(4 * half * half);
  return e;
}

// A base of two footings, a 追加 drawn over them and a D調整 of one.
inline FloorSteps TwoSteps(const ExcavationGroup& g) {
  FloorSteps s;
  s.base = std::make_shared<const FloorState>(FloorState::Of(g));
  s.nextSerial = 3;
  FloorStep frame;
  frame.kind = StepKind::kFrame;
  frame.serial = 2;
  frame.depth = -1.5f;
  frame.name = "根切";
  Record<32> pick;
  pick.SetAt<float>(16, -2.0f);
  pick.SetAt<float>(20, 1.25f);
  frame.picks = {pick};
  frame.pickedOn = {ElementKey::Of(g.excavation[0])};
  frame.pickedEdges = {{-1, -1, 1, -1}};
  FloorStep depth;
  depth.kind = StepKind::kDepth;
  depth.depth = -3.25f;
  depth.choice = 1;
  depth.listed = {ElementKey::Of(g.excavation[1])};
  depth.ordinals = {0};
  depth.listedAt = {{6.0f, 0.5f}};
  s.steps = {frame, depth};
  s.before = {s.base, nullptr};
  s.last = FloorFingerprint(g);
  return s;
}

inline ExcavationGroup TwoFootings() {
  ExcavationGroup g;
  g.excavation = {Square(0, 0, 1, -1.2f, "F1", kPartFooting), Square(6, 0, 1.5f, -2.0f, "F2", kPartFooting)};
  g.KutaiList = g.excavation;
  g.MassEdgeLists = {"0102", ""};
  g.ListResized();
  return g;
}

// The two footings, computed, and their steps saved as floor `floor` of a
// folder of their own.
struct SavedFloor {
  explicit SavedFloor(int floor) {
    ctx.workPath = dir.path();
    ctx.floor = floor;
    g = TwoFootings();
    g.ExcaTotal = 10;
    g.Steps = TwoSteps(g);
    saved = SaveExcaFiles(g, ctx);
  }
  test::TempDir dir;
  ExcaFloorContext ctx;
  ExcavationGroup g;
  bool saved = false;
};

}  // namespace mirn::excavation::steps_rig
