/*
 * Builds the input of a plan calculation in memory: free functions fill section records through
 * their typed offsets, and a rig owns the plan store a test adds them to. The rig's constructor
 * makes the store first, then the lookups over its sections, plan and outline, then the walk over
 * both. Tests afterwards put points and segments by index, and each put raises the matching count
 * until it covers the new entry. The put helpers return references into the store, so a test can
 * change single fields after the defaults are set.
 */
#pragma once
// A plan store built in memory for the member and frame tests: points,
// plan-line segments and section records put on one by one.
#include <memory>
#include <string>

#include "plan/member_walk.h"
#include "plan/plan_store.h"
#include "plan/section_lookups.h"

namespace mirn::plan::rigs {

// Tolerance of the coordinates and levels the member and frame tests check.
constexpr float kTol = 0.001f;

// Corner cuts are left to SetCut. The builders that set a blinding thickness each use their own
// (footing 1.0, girder 2.0, slab 3.0, wall 5.0), so a thickness read back tells which kind of
// record it came from.
inline TFootingSecRec FootingSec(const std::string& name, float w, float d, float h3 = -1.5f, int shape = 1,
                                 std::uint8_t soil = 1) {
  TFootingSecRec f;
  f.SetName(name);
  f.Set<std::int32_t, TFootingSecRec::kShape>(shape);
  f.Set<float, TFootingSecRec::kSizeX>(w);
  f.Set<float, TFootingSecRec::kSizeY>(d);
  f.Set<float, TFootingSecRec::kH3>(h3);
  f.Set<float, TFootingSecRec::kBlindingThick>(1.0f);  // member type 1
  f.Set<std::uint8_t, TFootingSecRec::kCalcSoil>(soil);
  return f;
}

// Corner cut of record corner 0..3 (a, b, c, d): x then y.
inline void SetCut(TFootingSecRec& f, int corner, float x, float y) {
  // A corner takes 8 bytes, two 4-byte floats: corner 2 puts x at kCutA + 16 and y at kCutA + 20.
  // The index must be 0..3, as nothing here checks it.
  f.SetAt<float>(TFootingSecRec::kCutA + 8 * static_cast<std::size_t>(corner), x);
  f.SetAt<float>(TFootingSecRec::kCutA + 8 * static_cast<std::size_t>(corner) + 4, y);
}

inline TColumnSecRec ColumnSec(const std::string& name, int shape, float s0, float s1, float s2 = 0) {
  TColumnSecRec c;
  c.SetName(name);
  c.Set<std::int32_t, TColumnSecRec::kShape>(shape);
  c.Set<float, TColumnSecRec::kSizeX>(s0);
  c.Set<float, TColumnSecRec::kSizeY>(s1);
  c.Set<float, TColumnSecRec::kSizeZ>(s2);
  return c;
}

inline TGirderSecRec GirderSec(const std::string& name, float width, float height, float top = -0.2f,
                               std::uint8_t soil = 1) {
  TGirderSecRec g;
  g.SetName(name);
  // One width fills A, B and C, and one height does the same below, so results cannot depend on
  // which of the three is read.
  for (std::size_t off : {TGirderSecRec::kWidthA, TGirderSecRec::kWidthB, TGirderSecRec::kWidthC})
    g.SetAt<float>(off, width);
  for (std::size_t off : {TGirderSecRec::kDepthA, TGirderSecRec::kDepthB, TGirderSecRec::kDepthC})
    g.SetAt<float>(off, height);
  g.Set<float, TGirderSecRec::kTopLevel>(top);
  g.Set<float, TGirderSecRec::kBlindingThick>(2.0f);  // member type 2
  g.Set<std::uint8_t, TGirderSecRec::kCalcSoil>(soil);
  return g;
}

inline TWallSecRec WallSec(const std::string& name, float thick) {
  TWallSecRec w;
  w.SetName(name);
  w.Set<float, TWallSecRec::kThickTop>(thick);
  w.SetAt<float>(TWallSecRec::kBlindingThick, 5.0f);
  w.SetAt<std::uint8_t>(TWallSecRec::kCalcSoil, 1);
  return w;
}

inline TSlabSecRec SlabSec(const std::string& name, float thick) {
  TSlabSecRec s;
  s.SetName(name);
  s.Set<float, TSlabSecRec::kThickness>(thick);
  s.SetAt<float>(TSlabSecRec::kBlindingThick, 3.0f);
  s.SetAt<std::uint8_t>(TSlabSecRec::kFlag421, 1);
  s.SetAt<std::uint8_t>(TSlabSecRec::kFlag422, 1);
  return s;
}

struct PlanRig {
  explicit PlanRig(int floorCount = 3, int currentFloor = 1) {
    store = std::make_unique<TFszStore>(floorCount);
    // Lower items 1 and 2 of 0.05 m on every member type.
    lower.LowerItemNames[1] = "地業";
    lower.LowerItemNames[2] = "均しコン";
    for (int t = 1; t <= LowerItemTables::kRowCount; ++t) {
      lower.LowerItemTable[t].SetCode(1, 1);
      lower.LowerItemTable[t].SetFactor(1, 0.05f);
      lower.LowerItemTable[t].SetCode(2, 2);
      lower.LowerItemTable[t].SetFactor(2, 0.05f);
    }
    // The lookups need the store and the filled table, and the walk needs the lookups, so these
    // steps cannot be swapped.
    lookups = std::make_unique<SectionLookups>(store->sections, lower, store->plan, store->PlanItemKind, store->outline);
    lookups->CurrentFloor = currentFloor;
    walk = std::make_unique<MemberWalk>(*store, *lookups, floorLevel);
  }

  excavation::TPlanPointRec& Point(int i, float x, float y, const std::string& name = "") {
    auto& p = store->plan.PlanPoints[static_cast<std::size_t>(i)];
    p.SetX(x);
    p.SetY(y);
    p.SetName(name);
    p.SetAlignX(3);
    p.SetAlignY(3);
    p.SetBottomLevel(9999.0f);
    p.SetGroundLevel(9999.0f);
    // The count only grows, so points may be put in any order: Point(4, ...) on an empty plan
    // makes it 5, and a later Point(1, ...) leaves it at 5.
    store->plan.PlanPointCount = std::max(store->plan.PlanPointCount, i + 1);
    return p;
  }
  excavation::TPlanPointRec& Upper(int i, float x, float y, const std::string& name) {
    auto& p = store->plan.UpperPoints[static_cast<std::size_t>(i)];
    p.SetX(x);
    p.SetY(y);
    p.SetName(name);
    p.SetAlignX(3);
    p.SetAlignY(3);
    store->plan.UpperPointCount = std::max(store->plan.UpperPointCount, i + 1);
    return p;
  }
  // A straight segment j of line l from point a to point b (raw end values).
  excavation::TPlanLineRec& Seg(int l, int j, std::int32_t a, std::int32_t b, const std::string& girder = "") {
    auto& plan = store->plan;
    auto& s = plan.Line(l, j);
    s.SetKind(0);
    s.SetFromPoint(a);
    s.SetToPoint(b);
    // The wall gets the same two ends as the line itself; a test that wants a shorter wall changes
    // them through the returned reference.
    s.SetWallFrom(a);
    s.SetWallTo(b);
    s.SetGirderName(girder);
    s.SetGirderAlign(3);
    s.SetWallAlign(3);
    s.SetBottomLevel1(9999.0f);
    s.SetBottomLevel2(9999.0f);
    s.SetWallLevel1(9999.0f);
    s.SetWallLevel2(9999.0f);
    plan.PlanLineCount = std::max(plan.PlanLineCount, l + 1);
    auto& n = plan.PlanLineSegCounts[static_cast<std::size_t>(l)];
    n = std::max(n, j + 1);
    return s;
  }

  excavation::PlanSectionLists& Sections() { return store->sections; }
  excavation::ExcavationGroup& Exca() { return store->exca; }
  excavation::MemberOutlineState& Out() { return walk->outline; }

  // Members are destroyed in reverse order, so the walk goes first, then the lookups, then the
  // store and the table they were built from. Keep this order.
  float floorLevel = 0;
  LowerItemTables lower;
  std::unique_ptr<TFszStore> store;
  std::unique_ptr<SectionLookups> lookups;
  std::unique_ptr<MemberWalk> walk;
};

}  // namespace mirn::plan::rigs
