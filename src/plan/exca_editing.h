#pragma once
// The editing operations of the plan tools on the floor's excavation: a
// picked frame as a new element, typed depths for listed elements or their
// deletion, a frame corner moved, picked edges aligned to the reference
// line, dimension lines along it, the depths inside a picked frame, boundary
// points, the reflected section lines, and the closing of a picked frame.
#include <cstdint>
#include <string>
#include <vector>

#include "excavation/depth_settling.h"
#include "excavation/exca_list_texts.h"
#include "plan/plan_store.h"
#include "plan/tool_controls.h"

namespace mirn::plan {

extern const char* const kListedDepthEmptyMessage;
extern const char* const kListedDepthPositiveQuestion;
extern const char* const kListedDepthTooLargeMessage;
extern const char* const kMovePointMessage;

// The picked frame as a new element at the head of the list: part code 90 +
// PendingPart (modes 35, 36) or 11 named "総掘#" + (MassExcaCount + 1)
// (mode 70); depth typedMm / 1000 to three decimals; every other field 0.
void AddPickedFrameElement(TFszStore& store, double typedMm);
// Element 0 gets MassExcaDepth to three decimals.
void SetFirstElementDepth(TFszStore& store);

// The element a list line "#nnn ..." names (nnn: the last three digits of
// its index + 1): `kept`, the element the line was made from, when nnn is
// its number; else the one element of `count` nnn can name; -1 for none.
int ListedElement(const std::string& line, std::size_t count, std::int32_t kept = -1);

// The elements the "#nnn ..." lines name, in list order; `kept`: the
// element each line was made from (ToolControls::ListElements).
std::vector<std::size_t> ListedElements(const std::vector<std::string>& lines, std::size_t count,
                                        const std::vector<std::int32_t>& kept = {});
// The element each line names, -1 for none.
std::vector<std::int32_t> LineElements(const std::vector<std::string>& lines, std::size_t count,
                                       const std::vector<std::int32_t>& kept);
// The typed depth (edit3, mm) in metres; false after the message that stops
// it (none typed, too deep) or a No to the question a depth of 0 or more
// asks unless `confirmed`.
bool ReadListedDepth(const std::string& edit3, bool confirmed, double& d);

// The listed elements ("#nnn ..." lines) get the typed depth (edit3, mm),
// or with DeleteMembers set are deleted (DeleteListed, the members' own
// frames by `frameOf`). False when a message stopped it (nothing changed).
bool ApplyListedDepth(TFszStore& store, const std::vector<std::string>& lines, const std::string& edit3,
                      PlanView* view, const excavation::OwnFrameOf& frameOf = {});
// The same for the listed elements given, the question of a depth of 0 or
// more answered already when `confirmed`.
bool ApplyListedDepth(TFszStore& store, const std::vector<std::size_t>& listed, const std::string& edit3,
                      bool confirmed, PlanView* view, const excavation::OwnFrameOf& frameOf = {});

// Moves the chosen frame point to the chosen grid point plus the offsets
// (mm) under the constraint of RadioGroup4 (0 free, 1 x kept, 2 y kept).
// False, with kMovePointMessage, without both choices and both offsets.
bool MovePickedPoint(TFszStore& store, const std::string& edit1, const std::string& edit2, int constraint);

// The picked edges (SelElemIdx, SelVertIdx) moved onto the reference line.
void AlignEdgesToRefLine(TFszStore& store);

// One dimension line per picked edge along the reference line. False, with
// a message, when the dimension or measure lines would go past capacity.
bool AddDimensionLines(TFszStore& store);

// The distinct depths of the elements inside the picked frame, in mm lines.
std::vector<std::string> ListDepthsInFrame(TFszStore& store);

// Appends (x, y), or the first point again once BorderClosed is set. False,
// with a message, when the boundary is full.
bool AddBorderPoint(TFszStore& store, float x, float y);

// "No.1  A" lines of the reflected grid lines.
std::vector<std::string> ListSectionLines(const TFszStore& store);
// Appends a grid line; false, with a message, when the list is full.
bool AddSectionLine(TFszStore& store, std::int32_t line);
// Removes entry `selected`; nothing when it is not an entry.
void RemoveSectionLine(TFszStore& store, int selected);

// The picked sides crossed into corners and chained from the lower-left
// corner; the frame points set. False (nothing changed) while a side has
// fewer than two corners or when the sides do not chain into one closed
// frame (corners nearer than a pixel of the plan view are one corner).
bool ClosePickedFrame(TFszStore& store);

// Each end of a picked side that stops short of another picked side by at
// most `reach` (m), measured along the side, moved onto that side (the
// nearest one). Sides cut by clicks on a corner then meet there.
void JoinNearSideEnds(excavation::ExcavationGroup& g, double reach);

// An end of a picked side that the frame lacks a corner for: picked side
// `side`, its second point when `second`; the side's one corner, with
// picked side `corner` (-1 when it has none).
struct LooseEnd {
  float x, y;
  int side;
  bool second;
  int corner;
  float cornerX, cornerY;
};
// A side crossing no other side has two loose ends, one crossing one other
// side the end away from the crossing; a side with two corners none.
std::vector<LooseEnd> LooseSideEnds(const excavation::ExcavationGroup& g);

// The loose end's side, from its corner (its middle when it has none) on
// past the end by at most `reach` (m), meets a picked side that is not
// parallel to it (crosses its line within `reach` of it): the end looks
// joined. Ends of parallel sides across a strip never meet.
bool LooseEndMeetsSide(const excavation::ExcavationGroup& g, const LooseEnd& end, double reach);

// Mass excavations: copies of every element whose name holds "#" into
// excaallpickup, frames from below (part kPartBelow) left out; the ">#" tags stripped from the names (the part from the
// first "*" kept); a mass-excavation element prepared in ClipWorkA as the
// frame the others are cut against (its number in cj, depth -999).
void CollectMassPickups(excavation::ExcavationGroup& g);
void StripMassTags(excavation::ExcavationGroup& g);
void PrepareMassClip(excavation::ExcavationGroup& g, const excavation::TExcaElementRec& mass);

// Rounded to three decimals as the depth fields keep them.
float Depth3(double metres);

}  // namespace mirn::plan
