#pragma once
// The mat slab (耐圧版, member kind 5) in hand: section and 仕様 set-up, the
// deduction and three-factor item formulas of its outline record, the
// girders under its edges, its clear outline and its two spans. The mat-slab
// pass turns what these leave in the work area into texts.
//
//   BeginMatSlabMember(run, i);
//   SelectMatSlabSpec(run);
//   if (LoadMatSlabSection(run)) { BuildMatSlabOutline(run); ComputeMatSlabSpans(run); }
#include <cstdint>
#include <string>

#include "calc/calc_run.h"
#include "geometry/geometry.h"

namespace mirn::members {

// The outline record of the mat slab in hand (entry MemberIndex of the floor's list).
const excavation::TSlabPlanRec& MatSlabPlan(const calc::CalcRun& run);
// The outline record as the edge walks read it: walked counter-clockwise
// (set by BeginMatSlabMember and again by every walk).
const excavation::TSlabPlanRec& MatSlabOutline(const calc::CalcRun& run);
// MemberIndex, MemberName, the outline and the per-member outline flags for
// outline i.
void BeginMatSlabMember(calc::CalcRun& run, std::int32_t index);
// Floor name, "       (#", number, ")    ", name: how messages name the mat slab.
std::string MatSlabLabel(const calc::CalcRun& run);
// A message naming the mat slab: the head, CR LF and the label.
void WarnMatSlab(calc::CalcRun& run, const std::string& head);

// --- Set-up -------------------------------------------------------------
// SpecEdgeOnGirder from the 仕様 variant whose name begins the member's name.
void SelectMatSlabSpec(calc::CalcRun& run);
// The section's values; false (and a message) when no section has the name.
bool LoadMatSlabSection(calc::CalcRun& run);

// --- Item formulas ------------------------------------------------------
// Deduction formula `item` (0..4) with L, l = SpanLong and S, s = SpanShort.
double EvalMatSlabItemFormula(calc::CalcRun& run, int item);
// The three factors a*b*c of added part `item` into FactorA..FactorC.
void EvalMatSlabFactorTriple(calc::CalcRun& run, int item);
// Side area of added part `item` by its position code (less the slab
// thickness at the corners when withThickness).
float MatSlabAddedSideArea(calc::CalcRun& run, int item, bool withThickness);
float MatSlabAddedInnerSideArea(calc::CalcRun& run, int item);

// --- Edge girders -------------------------------------------------------
float GirderLevelOfName(calc::CalcRun& run, const std::string& name);
// Width; also StripName and the strip fields of the girder's strip footing.
float GirderWidthOfName(calc::CalcRun& run, const std::string& name);
void StripFootingOfName(calc::CalcRun& run, const std::string& name);
float GirderDepthOfName(calc::CalcRun& run, const std::string& name);
// Depth with the strip footing's (else the section's) lower layers.
float GirderDepthWithLower(calc::CalcRun& run, const std::string& name);
// The two faces of the girder on plan line `flat` (straight: s1 right, s2
// left of the line's direction; arc: a1 inner, a2 outer) and EdgeOnGirder.
void GirderFacesOfEdge(calc::CalcRun& run, std::int32_t edge, std::int32_t flat, std::int32_t fromVertex,
                       std::int32_t toVertex, TFloatSegment& s1, TFloatSegment& s2, TArcRec& a1, TArcRec& a2);
// The girder pieces along the edge's member lines from nextLine on.
void CollectEdgeSegments(calc::CalcRun& run, std::int32_t nextLine, std::int32_t fromVertex,
                         std::int32_t toVertex, std::int32_t edge);

// --- Outline ------------------------------------------------------------
// Flat plan-line index of member line k of the outline (entries above 9000
// read as entry 0); -1 when it lies outside the floor's plan lines.
std::int32_t MatSlabLineFlat(const calc::CalcRun& run, int k);
// Edge count: the first EdgeMember above 9000 (19 when none is).
int MatSlabEdgeCount(const calc::CalcRun& run);
void BuildMatSlabOutline(calc::CalcRun& run);
void PrepareMatSlabEdges(calc::CalcRun& run);
void ResolveMatSlabEdge(calc::CalcRun& run, std::int32_t edge, std::int32_t fromVertex, std::int32_t toVertex,
                        std::int32_t& nextLine);

// --- Spans --------------------------------------------------------------
void ComputeMatSlabSpans(calc::CalcRun& run);
float ArcEdgeSegmentArea(const calc::CalcRun& run, int edge);

namespace matslab_text {
inline constexpr const char* kNoSection = "耐圧版の断面がありません。この耐圧版は計算しません。";
inline constexpr const char* kLowerRow = "耐圧版の下部項目の行が範囲外です。下部項目は計算しません。";
inline constexpr const char* kTooManySegments = "耐圧版の辺の梁が100を超えています。この耐圧版は計算しません。";
inline constexpr const char* kSpans = "計算できないスラブがあります";
inline constexpr const char* kArea = "面積がゼロになっているか、辺の長さがマイナスになっているスラブがあります";
}  // namespace matslab_text

}  // namespace mirn::members
