#pragma once
// Work fields of the mat-slab routines (the mat slab in hand): section and
// 仕様 set-up, item formulas, clear outline, edge girders and spans. Part of
// the member work area; reset with it.
#include <array>
#include <cstdint>
#include <string>

#include "excavation/plan_files_records.h"
#include "geometry/geometry.h"

namespace mirn::calc {

struct MatSlabFields {
  static constexpr int kEdges = 20;
  static constexpr int kSegments = 100;
  static constexpr std::int32_t kNoSeg = 9999;

  // Set-up.
  std::uint8_t SpecEdgeOnGirder = 0;
  std::uint8_t MatSlabSectionFound = 0;
  float SlabThick = 0;
  float LowerBlind = 0, LowerGravel = 0, LowerRubble = 0;
  std::uint8_t LowerRowValid = 0;  // the lower-item row lies in the table
  std::uint8_t ConcOn = 0, EarthOn = 0, FormOn = 0;
  std::int32_t FormKindIndex = 0, ConcKindIndex = 0;
  std::array<std::int32_t, 10> ExtraConcKinds{}, ExtraFormKinds{};
  std::array<float, 5> OpeningA{}, OpeningB{};
  std::array<std::array<std::uint8_t, 5>, 3> OpeningFlags{};

  // Item formulas.
  std::string ItemFormulaText;
  float FactorA = 0, FactorB = 0, FactorC = 0;

  // Spans.
  float SpanLong = 0, SpanShort = 0, ExcaSpanLong = 0, ExcaSpanShort = 0;

  // Outline: the plan record as the edge walk reads it (counter-clockwise).
  excavation::TSlabPlanRec Outline;
  float SlabTop = 0, SlabBottom = 0, SlabLevelMark = 0, MaxSlope = 0;
  std::array<std::uint8_t, kEdges> EdgeDir{};
  std::array<std::int32_t, kEdges> EdgeKind{};
  std::array<TFloatSegment, kEdges> EdgeFaceSeg{};
  std::array<TArcRec, kEdges> EdgeFaceArc{};
  std::array<float, kEdges> EdgeLevelA{}, EdgeLevelB{}, EdgeLength{};
  std::array<float, kEdges + 1> MatCornerX{}, MatCornerY{};
  // The outline cannot be resolved (its message shown once); more girder
  // segments than the arrays hold (reported once).
  std::uint8_t MatSlabUnresolved = 0, MatSlabSegmentsOver = 0;

  // Edge girders.
  std::uint8_t EdgeOnGirder = 0, StripReachesTop = 0;
  float FaceOffset = 0;
  std::array<float, 8> FacePtsX{}, FacePtsY{};
  std::array<float, kSegments> SegLength{}, SegWidth{}, SegTopA{}, SegTopB{}, SegBottomA{}, SegBottomB{};
  std::array<std::int32_t, kSegments> SegKind{};
  std::int32_t SegCount = 0;
  std::array<std::int32_t, kEdges> EdgeFirstSeg{};

  // Footing deduction: the footing in hand (outline points 0..11, sizes,
  // shape, corner cuts a1 a2 b1 b2 c1 c2 d1 d2, centre offset) and its levels.
  float FootingVolume = 0;
  std::int32_t FootingRowCount = 0;
  std::array<float, 12> FootX{}, FootY{};
  float FootW = 0, FootD = 0, FootW3 = 0;
  std::int32_t FootShape = 1;
  std::array<float, 8> FootCut{};
  float FootOffsetX = 0, FootOffsetY = 0;
  float FootingLevel = 0, FootingHeight = 0, FootingDefaultLevel = 0, FootingLower = 0, FootingArea = 0;
  // A text of the mat slab in hand was longer than its field (reported once).
  std::uint8_t MatSlabTextCut = 0;
};

}  // namespace mirn::calc
