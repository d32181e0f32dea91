#pragma once
// The vertical section of the floor's excavation along one grid line: the
// build (cuts of the excavation elements and the members, the ground
// profile, the lowest level) into the store's SectionState, and the view
// drawn under the plan. The print of the drawing uses the same build.
#include <string>

#include "plan/member_walk.h"
#include "plan/plan_store.h"
#include "platform/canvas.h"

namespace mirn::plan {

inline constexpr Colour kSectionStripColour = 11981803;
inline constexpr Colour kSectionSkyColour = 0xE9DBB8;
inline constexpr Colour kSectionLevelColour = 13145967;

// Builds the section along plan line `line`: SectionState of the store.
// slabGL: the floor's SL-GL from the project header (ground where a point
// has none). Leaves con 0 on every counted element with vertices.
void BuildSection(TFszStore& store, MemberWalk& walk, int line, float slabGL);

// Draws the section built last on a W x H canvas; nothing when its extent is
// below 1 mm. upperFloorLevel: column tops where a point has no bottom level.
void DrawVSection(TFszStore& store, SectionLookups& lookups, Canvas& canvas, int W, int H, float upperFloorLevel);

// The level of an excavation element's ground at a cut: a footing's point,
// the mean of a girder segment's two ends, SectionGL for part 99, else 0.
// Ground levels above 9000 count as SectionGL.
float CutGroundLevel(const TFszStore& store, int element);

// The ground profile's level at section distance s (first profile segment
// that spans s).
float ProfileLevelAt(const SectionState& sec, float s);

// The name of the grid line other than `line` that passes through plan
// point `point`, trimmed; empty when none does.
std::string CrossingLineName(const TFszStore& store, int line, int point);

}  // namespace mirn::plan
