#pragma once
// The slab pass (member kind 6, スラブ): every slab of the floor through its
// structural, lower-item and earthwork outlines, its section, item formulas,
// columns, caption and per-name totals; then "S-Level1KT_<n>.mrn" and the
// slab side of the misc-set files.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/calc_run.h"
#include "excavation/plan_files_records.h"
#include "geometry/geometry.h"

namespace mirn::members {

// Fields of a slab plan record beyond the outline's vertices.
namespace slab_plan {
inline constexpr std::size_t kLineSlots = 88, kPositionSlots = 168;
inline constexpr std::size_t kOpeningCount = 268, kOpeningFormula = 292, kOpeningMultiplier = 360;
inline constexpr std::size_t kFactorCount = 380, kFactorPosition = 384, kFactorText = 404;
inline constexpr std::size_t kTextCap = 12, kTextStride = 13;
inline constexpr int kMaxItems = 5;
}  // namespace slab_plan

// One girder extra-concrete piece along a slab edge.
struct SlabEdgeSegment {
  float Length = 0, Upper = 0, Lower = 0, Upper2 = 0, Lower2 = 0;
  std::int32_t Kind = 0;
  float Width = 0;
};

// The work of the slab in hand.
struct SlabWork {
  static constexpr int kEdges = 20;
  static constexpr int kMaxSegments = 100;
  const excavation::TSlabPlanRec* Plan = nullptr;
  // The plan record as the edge walk reads it: counter-clockwise.
  excavation::TSlabPlanRec Outline;

  float Top = 0, Bottom = 0, LevelMarker = 0, Slope = 0;
  std::array<std::int32_t, kEdges> EdgeEntry{}, EdgePlanSegment{}, FirstSegmentIndex{};
  std::array<std::uint8_t, kEdges> EdgeFlag{};
  std::array<float, kEdges> EdgeStart{}, EdgeEnd{}, EdgeLength{};
  std::array<float, kEdges + 1> CornerX{}, CornerY{};
  std::uint8_t EdgeAttached = 0;
  std::vector<SlabEdgeSegment> Segments;

  // Per edge, 21 slots: 1 straight face, 2 arc face.
  std::array<std::int32_t, kEdges + 1> EdgeKinds{};
  std::array<TFloatSegment, kEdges + 1> Faces{};
  std::array<TArcRec, kEdges + 1> Arcs{};

  float FactorA = 0, FactorB = 0, FactorC = 0;
  float Blinding = 0, Gravel = 0, Rubble = 0;
  std::array<float, 5> VoidA{}, VoidB{};
  std::array<std::uint8_t, 5> VoidConc{}, VoidForm{};
  bool SectionFound = false;

  // The number of edges: the first slot whose entry is above 9000 (19 when none).
  int EdgeCount() const;
  // The edge segments of edge e: [first, last), up to the first segment of
  // the next edge that has any.
  std::pair<int, int> SegmentsOfEdge(int e) const;
};

// --- Item formulas -----------------------------------------------------------

// The three factors of a three-factor text split at its stars.
struct FactorTexts {
  std::string a, b, c;
};
FactorTexts SplitFactorText(const std::string& text);
// The edge quantity of a position code from factors a, b, c and the corner
// deduction t (0 without thickness).
float EdgeLengthByPosition(std::int32_t code, float a, float b, float c, float t);
// The inner edge quantity: each edge shortened by t at an end meeting another.
float InnerEdgeLengthByPosition(std::int32_t code, float a, float b, float c, float t);

// Opening and factor counts of the slab, at most 5 (a larger count is reported).
int SlabOpeningCount(calc::CalcRun& run, const SlabWork& sw);
int SlabFactorCount(calc::CalcRun& run, const SlabWork& sw);
double EvalSlabItemFormula(calc::CalcRun& run, const SlabWork& sw, int index);
void EvalSlabFactorTriple(calc::CalcRun& run, SlabWork& sw, int index);
float SlabEdgeLengthByPosition(const SlabWork& sw, float thickness, int index, bool useThickness);
float SlabInnerEdgeLengthByPosition(const SlabWork& sw, float thickness, int index);

// --- Outline -----------------------------------------------------------------

// The two spans of the net outline (corners, edge lengths, levels, faces);
// `tooManyCorners` set for five or more corners.
struct SlabSpans {
  float L = 0, S = 0;
  bool tooManyCorners = false;
};
SlabSpans SpansOfOutline(const SlabWork& sw);
float ArcEdgeSegmentArea(const SlabWork& sw, int edge);

void ResolveSlabEdges(calc::CalcRun& run, SlabWork& sw);
void BuildSlabCorners(calc::CalcRun& run, SlabWork& sw);
// Spans of the slab in hand into SlabL / SlabS; the message of a slab with
// more than four corners on the structural outline.
void ComputeSlabOutline(calc::CalcRun& run, SlabWork& sw);

// --- Section and columns -----------------------------------------------------

// Section values of the slab in hand; false (and a message) when no
// section has its name.
bool LoadSlabSection(calc::CalcRun& run, SlabWork& sw, bool report = true);

void CalcSlabConcrete(calc::CalcRun& run, SlabWork& sw);
void CalcSlabFormwork(calc::CalcRun& run, SlabWork& sw);
void CalcSlabBlinding(calc::CalcRun& run, SlabWork& sw);
void CalcSlabGravel(calc::CalcRun& run, SlabWork& sw);
void CalcSlabRubble(calc::CalcRun& run, SlabWork& sw);
void CalcSlabRubbleFormwork(calc::CalcRun& run, SlabWork& sw);
void CalcSlabOtherLowerItem(calc::CalcRun& run, SlabWork& sw, int slot, int code);
void CalcSlabEarthwork(calc::CalcRun& run, SlabWork& sw);

void BuildSlabDetail(calc::CalcRun& run, SlabWork& sw);
void BuildSlabDetailPrefixed(calc::CalcRun& run, SlabWork& sw);

// The pass.
void CalcSlabsOfFloor(calc::CalcRun& run);

// Message texts of the pass.
namespace slab_text {
inline constexpr const char* kZeroSpan = "面積がゼロになっているか、辺の長さがマイナスになっているスラブがあります";
inline constexpr const char* kCannotCompute = "計算できないスラブがあります";
inline constexpr const char* kBeamSide = "梁側面打増分";
}  // namespace slab_text

}  // namespace mirn::members
