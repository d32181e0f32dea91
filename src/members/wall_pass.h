#pragma once
// The wall pass (member kind 7, 壁) and its member routines: the walk over
// the floor's wall chains, plan data, openings, 仕様 row, section, end
// members, height and type, concrete, formwork, lower items, earthwork,
// captions and per-name totals (misc sets included).
#include <string>

#include "calc/calc_run.h"

namespace mirn::members {

// The pass: every wall of the floor, then "W-Level1KT_<n>.mrn" and the six
// misc-set files.
void CalcWallsOfFloor(calc::CalcRun& run);

// Names, girders, top heights and lower levels of the wall in hand.
void LoadWallPlanData(calc::CalcRun& run);
// The girder under the wall on the floor below, its levels at the wall's
// ends and the extra-concrete strips on top of it.
void FindWallLowerGirder(calc::CalcRun& run);
// The first point of `target` within 0.01 of point `index` of `source`; 8888 when none.
std::int32_t MatchPointOnFloor(const calc::CalcRun& run, int source, int target, int index);
// The openings placed on every segment of the wall chain.
void BuildWallOpeningList(calc::CalcRun& run);
void LoadWallSpecItems(calc::CalcRun& run);
// False when no section has the wall's name (the section fields are then 0).
bool LoadWallSection(calc::CalcRun& run);
void FindWallEndMembers(calc::CalcRun& run);
void LoadWallEndMemberSections(calc::CalcRun& run);
void CalcWallHeight(calc::CalcRun& run);
void ClassifyWallType(calc::CalcRun& run);
// Height and length of a wall whose line stands offset from its line on the
// floor below.
void AdjustInclinedWall(calc::CalcRun& run);
// The extra-concrete strips under the girder on the wall (its own floor).
void CollectWallExtraConcrete(calc::CalcRun& run);

// Sizes of the opening named OpeningName (a fitting name with an optional
// girder suffix of code / 100 characters, or a size text "W*H").
void OpeningSize(calc::CalcRun& run, std::int32_t code);
// Area of that opening; its formula text in OpeningText.
float OpeningArea(calc::CalcRun& run, std::int32_t code);
// A fixed-size fitting's width or height text as the opening list holds it.
std::string TidyFittingSize(const std::string& text, bool width);

void BuildWallConcrete(calc::CalcRun& run);
void BuildWallFormwork(calc::CalcRun& run);
void CalcWallBlinding(calc::CalcRun& run);
void CalcWallGravel(calc::CalcRun& run);
void CalcWallRubble(calc::CalcRun& run);
void CalcWallRubbleFormwork(calc::CalcRun& run);
void CalcWallOtherLowerItem(calc::CalcRun& run, int slot, int code);
float WallOtherLowerItemsVolume(calc::CalcRun& run);
void CalcWallEarthwork(calc::CalcRun& run);

// Caption without the wall number (the messages' last line).
std::string BuildWallCaption(calc::CalcRun& run);
void BuildWallDetail(calc::CalcRun& run);
void BuildWallDetailPrefixed(calc::CalcRun& run);

}  // namespace mirn::members
