#pragma once
// The girder pass (member kind 4, 梁) and its member routines: the walk over
// the floor's girder chains, section and end members, 仕様 row, concrete,
// formwork, lower items, earthwork, detail text and per-name totals, and the
// strip-footing base data handed to the footing pass.
#include <string>

#include "calc/calc_run.h"

namespace mirn::members {

// The pass: every girder of the floor, then "G-Level1KT_<n>.mrn" and
// "NBaseData.mrn".
void CalcGirdersOfFloor(calc::CalcRun& run);

// Head of the girder in hand from its first and last segment.
void LoadGirderLineInfo(calc::CalcRun& run);
// Section values of the girder; false (and a message) when no section has its name.
bool LookUpGirderSection(calc::CalcRun& run);
void FindGirderEndMembers(calc::CalcRun& run);
void ResolveEndMemberLevels(calc::CalcRun& run);
void LookUpGirderSpec(calc::CalcRun& run);
// The fill limit of the floor's foundation-girder 仕様 type.
float GirderFillLimit(const calc::CalcRun& run);

void BuildGirderConcrete(calc::CalcRun& run);
void BuildGirderFormwork(calc::CalcRun& run);
float EvalGirderLengthText(calc::CalcRun& run, const std::string& text);
void CalcGirderBlinding(calc::CalcRun& run);
void CalcGirderBlindingFormwork(calc::CalcRun& run);
void CalcGirderGravel(calc::CalcRun& run);
void CalcGirderRubble(calc::CalcRun& run);
void CalcGirderRubbleFormwork(calc::CalcRun& run);
void CalcGirderOtherLowerItem(calc::CalcRun& run, int slot, int code);
float GirderOtherLowerItemsVolume(calc::CalcRun& run);
void CalcGirderEarthwork(calc::CalcRun& run);

// The caption, position text and per-name totals of the girder in hand; files
// its records in the pass's lists.
void BuildGirderDetail(calc::CalcRun& run);
// The per-name summary shared by the member passes: adds CalcOut to the
// totals of its name in `sums` (a new name starts at "0.00"). Kinds of added
// rows 0..9 come from `addedConcKinds` / `addedFormKinds` (0 = the member's kind).
// What the other passes' totals do otherwise: rows 10.. totalled under the
// kind they hold, no rubble-formwork and other-lower-item totals (a new
// record leaves the latter empty) for walls and slabs; without
// `lowerFormworkTotals` (footing columns) the blinding- and rubble-formwork
// totals (and their texts in CalcOut) are left as they are.
struct MemberSumRule {
  bool storedRowKinds = false;
  bool lowerItemsOnly = false;
  bool lowerFormworkTotals = true;
};
void AddToMemberSum(calc::CalcRun& run, std::vector<calc::TMemberSumRec>& sums, const std::string& name,
                    std::int32_t count, std::int32_t concreteKind, std::int32_t formKind,
                    const std::array<std::int32_t, 10>& addedConcKinds,
                    const std::array<std::int32_t, 10>& addedFormKinds, const MemberSumRule& rule = {});

// The wall girders over the openings placed on the floor's walls.
void RecheckGirders(calc::CalcRun& run);

// One base-data record for the girder in hand (its strip footing).
void AddGirderBaseData(calc::CalcRun& run);

}  // namespace mirn::members
