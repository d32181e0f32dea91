#pragma once
// The footing pass (member kind 1, 基礎) and the footing-column pass (kind 2,
// 基礎柱) with their member routines: placements, section and 仕様 look-ups,
// concrete, formwork, lower items, earthwork, captions and per-name totals.
// Isolated footings come from the floor's plan points, strip footings from
// the girder pass's base data ("NBaseData.mrn"); the footing columns of
// floor f are those placed on floor f + 1.
#include <cstddef>
#include <string>
#include <vector>

#include "calc/calc_run.h"

namespace mirn::members {

// Formula, quantity "=" value "*" count and value of one result.
calc::QuantityTexts EvaluateItem(calc::CalcRun& run, const std::string& formula);

// Takes the first point of `points` named MemberName that is neither deleted
// nor taken yet (state > 9000): its state becomes 0 and its index
// PlanPointIndex. Returns the index; points.size() when none is left.
std::size_t TakeNextPlacement(calc::CalcRun& run, std::vector<excavation::TPlanPointRec>& points);

// --- Footings -------------------------------------------------------------

// The pass: every placed footing, every strip footing, the connection
// summaries, then "F-Level1KT_<n>.mrn".
void CalcFootingsOfFloor(calc::CalcRun& run);
// The next placement not yet taken of the section named MemberName.
bool FindNextFootingPlacement(calc::CalcRun& run);
void SelectFootingSpec(calc::CalcRun& run);
void LoadFootingSection(calc::CalcRun& run);
void LoadColumnAboveFooting(calc::CalcRun& run);
// Fills BaseDataList from "NBaseData.mrn" (the staged bytes of the run first).
void ReadBaseDataFile(calc::CalcRun& run);

// Shape formulas; shape 5 replaces A by the text of a + e.
std::string FootingVolumeFormula(calc::CalcRun& run, std::string& a, const std::string& b, const std::string& h,
                                 const std::string& e);
std::string FootingAreaFormula(calc::CalcRun& run, std::string& a, const std::string& b, const std::string& e);
std::string FootingPerimeterFormula(calc::CalcRun& run, const std::string& a, const std::string& b,
                                    const std::string& h, const std::string& e);

void CalcFootingConcrete(calc::CalcRun& run);
void CalcFootingFormwork(calc::CalcRun& run);
void CalcFootingBlinding(calc::CalcRun& run);
void CalcFootingBlindingFormwork(calc::CalcRun& run);
void CalcFootingGravel(calc::CalcRun& run);
void CalcFootingRubble(calc::CalcRun& run);
void CalcFootingRubbleFormwork(calc::CalcRun& run);
void CalcFootingOtherLowerItem(calc::CalcRun& run, int slot, int code);
float OtherLowerItemsVolume(calc::CalcRun& run);
void CalcFootingEarthwork(calc::CalcRun& run);
void FinishFootingMember(calc::CalcRun& run);

// The per-name summary of the connections of a table (formwork kinds 0..99):
// text k = FormatFixed2(-v), a negative v first set to 0 in the table.
calc::TMemberSumRec ConnectionSummary(const std::string& name, std::array<float, 100>& table);

// --- Footing columns --------------------------------------------------------

// The pass: the footing columns on floor f + 1, the wall-connection summary,
// then "BC-Level1KT_<n>.mrn".
void CalcBaseColumnsOfFloor(calc::CalcRun& run);
// Takes the next placement of the current section and sets its footing,
// girders, height and earthwork depths.
bool FindFootingUnderBaseColumn(calc::CalcRun& run);
void SelectBaseColumnSpec(calc::CalcRun& run);
void LoadFootingUnderColumn(calc::CalcRun& run);
void LoadBaseColumnSection(calc::CalcRun& run);
void LoadColumnOnBaseColumn(calc::CalcRun& run);
// Width, depth, level and strip-footing name of a girder section at an end
// mark; false when no section has the name.
struct GirderAtEnd {
  float width = 0, depth = 0, level = 0;
  std::string stripName;
};
bool FindGirderAtEnd(const calc::CalcRun& run, const std::string& name, const std::string& mark, int floor,
                     GirderAtEnd& out);
// The first point of floor `to` within 0.01 m in x and y of point `index`
// of floor `from`; 8888 when none.
std::int32_t PlanPointAt(const calc::CalcRun& run, int from, int to, std::int32_t index);

void CalcBaseColumnConcrete(calc::CalcRun& run);
void CalcBaseColumnFormwork(calc::CalcRun& run);
void CalcBaseColumnEarthwork(calc::CalcRun& run);
void FinishBaseColumnMember(calc::CalcRun& run);

// Area of the circular segment of chord a and height c, and its arc length.
float SegmentArea(float a, float c);
float SegmentArc(float a, float c);

}  // namespace mirn::members
