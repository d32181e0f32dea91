#pragma once
// The mat-slab pass (member kind 5, 耐圧版): every named mat slab of the
// floor through its structural, all-girders and excavation outlines, its
// item texts (concrete, formwork, lower layers, earthwork), the footings
// standing in it deducted, then "R-Level1KT_<n>.mrn".
//
// Item routines fill run.CalcOut from the work area that the set-up and
// outline routines (mat_slab_geometry.h) leave; BuildMatSlabDetail appends
// the finished record to run.CalcOutList.
#include <cstdint>
#include <string>

#include "calc/calc_run.h"

namespace mirn::members {

// --- Item texts ---------------------------------------------------------
// Formula, quantity and value of a panel or lower item: value and quantity
// from the whole formula; a text longer than its field is cut and reported.
calc::QuantityTexts FinishMatSlabItem(calc::CalcRun& run, const std::string& formula);
// The deduction text: plan items (above 0.5, times their multipliers) and
// the openings switched on in `openingRow` (0 concrete and lower layers, 1
// formwork). `panel`: concrete and formwork, whose item term stands when
// its sum is not 0 (else when above 0).
std::string MatSlabDeductionText(calc::CalcRun& run, int openingRow, bool panel);

void MatSlabConcrete(calc::CalcRun& run);
void MatSlabFormwork(calc::CalcRun& run);
void MatSlabBlinding(calc::CalcRun& run);
void MatSlabGravel(calc::CalcRun& run);
void MatSlabRubble(calc::CalcRun& run);
void MatSlabRubbleFormwork(calc::CalcRun& run);
// Lower item `code` (4..10) with the value of slot `slot` (1..10) of the member's row.
void MatSlabLowerItem(calc::CalcRun& run, int slot, int code);
void MatSlabEarthwork(calc::CalcRun& run);

// --- Footing deduction --------------------------------------------------
// The footing of plan point `point` named `name`: FootX/FootY (moved by
// (-ox, -oy)), FootingLevel, FootingHeight, FootingLower, FootingArea;
// PassWork2 the point's rubble.
void BuildDeductionFooting(calc::CalcRun& run, const std::string& name, std::int32_t floor, std::int32_t point,
                           float ox = 0, float oy = 0);
void FindDeductionFootingSection(calc::CalcRun& run, const std::string& name, std::int32_t floor);
void FootingAlignOffsets(calc::CalcRun& run, std::int32_t point, std::int32_t floor, float widthA, float widthB);

// Four rays from the point (right and up 4 x SpanLong, left and down 10 x
// SpanLong) each crossing the outline: the point counts as inside.
bool PointInMatSlab(calc::CalcRun& run, float x, float y);
bool PointInFooting(calc::CalcRun& run, float x, float y);
// Concrete rows 0..9 and FootingVolume from the footings standing in the slab.
void DeductFootingsFromMatSlab(calc::CalcRun& run);

// --- Record and pass ----------------------------------------------------
void BuildMatSlabDetail(calc::CalcRun& run);
void CalcMatSlabsOfFloor(calc::CalcRun& run);

namespace matslab_text {
inline constexpr const char* kBeamSide = "梁側面打増分";
inline constexpr const char* kFootingRow = "基礎控除#";
inline constexpr const char* kDeductionFailed = "で基礎控除に失敗しました";
inline constexpr const char* kTextCut = "欄に収まらない計算式があります。切り詰めて記録します。";
inline constexpr const char* kTooManyFootings =
    "耐圧版の基礎控除は10箇所までです。次の基礎は控除しません。";
inline constexpr const char* kCutTooComplex =
    "耐圧版と基礎の重なりが複雑すぎます。次の基礎は控除しません。";
}  // namespace matslab_text

}  // namespace mirn::members
