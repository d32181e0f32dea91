#pragma once
// The outer contour of one connected group of excavation elements (the union
// of the outlines that touch or overlap the element holding the lowest
// untraced vertex), drawn on the plan when a canvas is given and stored as a
// frame for the floor above, a basement body frame or an embankment frame by
// the contour flags; and the loop that traces until every counted element
// lies inside a contour.
#include <cstdint>
#include <string>
#include <vector>

#include "excavation/excavation_store.h"
#include "excavation/plan_view.h"
#include "platform/canvas.h"

namespace mirn::excavation {

extern const char* const kContourTooLongMessage;
extern const char* const kFrameTableFullMessage;
extern const char* const kWorkPolygonFullMessage;

constexpr int kMaxContourRounds = 3334;
constexpr int kMaxContourLoops = 1000;
constexpr std::int32_t kContourColorBelow = 0xB6D3EB;
constexpr std::int32_t kBodyFrameColor = 0xE9DBB8;
constexpr std::int32_t kCovered = 99;
constexpr std::int32_t kMerged = 9999;

// Where the contour is drawn: the plan canvas and its mapping; the project
// header's level of the current floor for body frames.
struct ContourContext {
  Canvas* canvas = nullptr;
  std::int32_t PlanOriginX = 0;
  std::int32_t PlanOriginY = 0;
  float PlanScale = 0;
  float FloorLevel = 0;
  plan::PlanView* view = nullptr;
};

enum class ContourResult {
  kStored,    // stored into the tables the flags ask for (or none asked)
  kTooLong,   // 223 points or more: drawn, reported, not stored
  kTableFull, // a table of 41 records is full: reported, not stored
  kTooLarge,  // the union would exceed the work polygon: reported
};

struct TracedContour {
  std::vector<float> x, y;
  float length = 0;
  ContourResult result = ContourResult::kStored;
};

// One contour.
TracedContour TraceExcaContour(ExcavationGroup& g, const ContourContext& ctx);

// Traces until every counted element lies inside a contour (at most 1,000
// contours); every con is 0 afterwards. Returns the number traced.
int TraceExcaContours(ExcavationGroup& g, const ContourContext& ctx);

}  // namespace mirn::excavation
