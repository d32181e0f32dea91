#pragma once
// The outer contour of one connected group of excavation elements (the union
// of the outlines that touch or overlap the element holding the lowest
// untraced vertex), drawn on the plan when a canvas is given and stored as a
// frame for the floor above, a basement body frame or an embankment frame by
// the contour flags; and the loop that traces until every counted element
// lies inside a contour. A stored frame may leave out the courts its
// contour closes round, each joined to the contour by a slit of no width, so
// that the frame stays one outline of the same record; an outline that one
// record does not hold is stored as pieces that tile its ground.
#include <cstdint>
#include <string>
#include <vector>

#include "excavation/clip_outline.h"
#include "excavation/excavation_store.h"
#include "excavation/plan_view.h"
#include "platform/canvas.h"

namespace mirn::excavation {

constexpr int kMaxContourRounds = 3334;
constexpr int kMaxContourLoops = 1000;
constexpr std::int32_t kContourColorBelow = 0xB6D3EB;
constexpr std::int32_t kBodyFrameColor = 0xE9DBB8;
constexpr std::int32_t kCovered = 99;
constexpr std::int32_t kMerged = 9999;

// The courts a stored frame leaves out: holes of the union of the elements
// that the contour closes round.
enum class CourtRule {
  kNone,   // none: the outer contour alone
  kUndug,  // every one: no element digs its ground (the frames for the floor above)
  kBelow,  // those round ground the frames from below left undug (a basement's body frames)
};

// Where the contour is drawn: the plan canvas and its mapping; the project
// header's level of the current floor for body frames; the courts the
// stored frames leave out, and for kBelow the frames from below.
struct ContourContext {
  Canvas* canvas = nullptr;
  std::int32_t PlanOriginX = 0;
  std::int32_t PlanOriginY = 0;
  float PlanScale = 0;
  float FloorLevel = 0;
  plan::PlanView* view = nullptr;
  CourtRule courts = CourtRule::kNone;
  const std::vector<TExcaElementRec>* below = nullptr;
  // The 境界 tool's trace from the body frame: the contour becomes the
  // boundary (with BorderFromBody in mode 44); no other trace writes it.
  bool toBorder = false;
};

enum class ContourResult {
  kStored,    // stored into the tables the flags ask for (or none asked)
  kTooLong,   // no frames of fewer than 223 points could be laid out: drawn, not stored
  kTableFull, // a table of 41 records is full: stored as far as it held
  kTooLarge,  // the union would exceed the work polygon: drawn, not stored
};

// The outlines a pass could not store, by why; the message that tells them
// (empty when there are none).
struct NotStored {
  int tooLarge = 0, tooLong = 0, tableFull = 0;
  // Elements whose sides cross where the ground they wind round could not
  // be made: left out of the contours, by name.
  std::vector<std::string> crossing;
  void Add(ContourResult r);
};
std::string NotStoredMessage(const NotStored& n);

// A vertex the walk moved onto a crossing, and where it stood.
struct VertexMove {
  std::size_t element;
  int vertex;
  float x, y;
};

struct TracedContour {
  std::vector<float> x, y;  // the outer contour, as drawn
  std::vector<std::vector<clip::P>> courts;  // those the stored frames leave out (counterclockwise)
  float length = 0;
  ContourResult result = ContourResult::kStored;
  std::vector<VertexMove> moved;  // the moves the contour keeps, in order
  // The element the contour started from; -1 where none was left to start
  // from (or it stands for part of a crossing element).
  int start = -1;
};

// One contour, stored as one frame where it fits one (its courts joined
// to it by slits), else as frames of fewer than 223 points each that tile
// its ground; what could not be stored is told.
TracedContour TraceExcaContour(ExcavationGroup& g, const ContourContext& ctx);

// Whether side v of the outline runs back along another of its sides, end
// to end: one side of a slit of no width joining a court to the contour.
bool SlitSide(const TExcaElementRec& e, int v);

// The outline as the ground it bounds: its vertex indices in runs of sides
// joined end to end, the slits left out. Without a slit, one run round the
// whole outline, its first vertex again at its end.
std::vector<std::vector<int>> SideRuns(const TExcaElementRec& e);

// Traces until every counted element lies inside a contour (at most 1,000
// contours), an element in a court the frames leave out counting as outside
// it; the element a contour starts from counts as traced whatever that test
// says. An element of fewer than three distinct points or no area (at the
// 0.01 snap) takes no part; one whose sides cross is traced by the ground
// it winds round. No outline is stored twice. Every con is 0 afterwards,
// and every vertex a walk moved stands where it stood before. What could
// not be stored is told once, at the end. A floor with no counted element
// that holds ground traces nothing. Returns the number traced.
int TraceExcaContours(ExcavationGroup& g, const ContourContext& ctx);

}  // namespace mirn::excavation
