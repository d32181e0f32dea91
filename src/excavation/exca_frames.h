#pragma once
// The frame builder: turns the outline a member routine has just left in the
// outline buffers into a new excavation element at the end of the floor's
// list, unless the outline is degenerate or lies wholly inside the excavation
// handed over from the floor below.
#include <cstdint>
#include <string>
#include <vector>

#include "excavation/excavation_store.h"
#include "excavation/member_outline_state.h"

namespace mirn::excavation {

// Colours of a new frame (TColor): at or below SL, and above it.
constexpr std::int32_t kFrameColorBelow = 0x808080;
constexpr std::int32_t kFrameColorAbove = static_cast<std::int32_t>(0x80000018u);
// Levels of embankment frames.
constexpr float kMountMemberLevel = -10.0f;
constexpr float kMountSlabLevel = 10.0f;

// How the outline is read, by member kind (PlanItemKind).
enum FrameOutlineKind : std::int32_t {
  kFrameFooting = 1,
  kFrameGirder = 2,
  kFrameMatSlab = 3,
  kFrameSlab = 4,
  kFrameWall = 5,
  kFrameFourPoints = 9,
};

// AddExcaFrame. For mat slabs and slabs cj passes the number of vertices and
// comes back -1. Returns whether an element was added.
bool AddExcaFrame(ExcavationGroup& g, const MemberOutlineState& ob, std::int32_t planItemKind, std::int32_t atri,
                  std::int32_t part, std::int32_t ci, std::int32_t& cj, std::int32_t ck, float depth,
                  const std::string& name);

// Drops from rec's outline every point within 0.005 of the last one kept,
// and the last points within 0.005 of the first. keptAs, when given, gets
// for each former vertex the index of the kept one it falls on. Returns the
// number of points kept.
int DropRepeatedPoints(TExcaElementRec& rec, std::vector<int>* keptAs = nullptr);

// True when every vertex of rec lies in the ground polygon encloses, its
// border included (PointInRegion): a member in the court of a ring-like
// outline, or in a pocket of one, lies outside it.
bool ElementInside(PolygonWork& w, const TExcaElementRec& rec, const TExcaElementRec& polygon);

}  // namespace mirn::excavation
