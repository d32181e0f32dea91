#pragma once
// The vertical section along one grid line and the state of the excavation
// drawing print, held in the plan store. The section build rebuilds the
// first on every paint and print; the print recomputes the second per page.
#include <cstdint>
#include <vector>

#include "platform/canvas.h"

namespace mirn::plan {

// One cut of the section line through an excavation element or a member.
// Start and end are plan coordinates while the build runs, then distances
// along the section from the reference point (y 0).
struct SectionCut {
  std::int32_t kind = 0;   // members: 1 footing, 2 girder run
  std::int32_t index = 0;  // element index, or the member's plan point
  std::int32_t first = 0;  // girder run: first and last segment
  std::int32_t last = 0;
  float startX = 0, startY = 0, endX = 0, endY = 0;
  Colour colour = 0;
  std::int32_t topY = 0;  // column cuts: device y of the footing figure's top
};

struct SectionSeg {
  std::int32_t from = 0;
  std::int32_t to = 0;
  float length = 0;
};

struct ProfileEntry {
  float distance = 0;
  float level = 0;
};

struct SectionState {
  std::int32_t SectionLine = -1;  // the plan line built last
  float SectionScale = 0;  // pixels per metre of the view
  std::int32_t SectionOriginX = 0;
  std::int32_t SectionBaseY = 0;
  float SectionLineLength = 0;
  float SectionExtent = 0;
  float SectionRefX = 0, SectionRefY = 0;
  float SectionStartX = 0, SectionStartY = 0;
  float SectionLowest = 9999;
  float SectionRange = 0;
  float SectionGL = 0;
  float SectionSlabGL = 0;
  // Kept segments of the line in order, and the line's points (each
  // segment's start, then the last segment's end).
  std::vector<SectionSeg> SectionSegs;
  std::vector<std::int32_t> LinePoints;
  std::vector<SectionCut> ExcaCuts;
  std::vector<SectionCut> MemberCuts;
  std::vector<SectionCut> ColumnCuts;
  std::vector<ProfileEntry> GroundProfile;
};

// The option flags and layout of the excavation drawing being printed.
struct DrawingPrintState {
  std::uint8_t PrtExcaDrawing = 0;
  std::uint8_t PrtSectionX = 0;
  std::uint8_t PrtSectionY = 0;
  std::uint8_t PrtColoured = 0;
  std::uint8_t PrtDimLines = 0;
  std::uint8_t PrtDepths = 0;
  std::uint8_t PrtDetailNumbers = 0;
  std::uint8_t PrtTotal = 0;
  std::uint8_t PrtMassSheet = 0;
  std::int32_t PrintAreaLeft = 0, PrintAreaTop = 0, PrintAreaRight = 0, PrintAreaBottom = 0;
  float PrintExtW = 0, PrintExtH = 0;
  float PrintMinX = 0, PrintMinY = 0;
};

}  // namespace mirn::plan
