#pragma once
// The outline buffers the member routines fill and the frame builder, the
// drawings, the print and the section view read right after each call. Every
// call overwrites them. The member width (WallThick) and the placement shift
// (SegmentPos) are written by the section lookups and placement routines
// (plan::SectionLookups, which binds to these two when built over a store).
#include <array>
#include <cstdint>
#include <string>

namespace mirn::excavation {

constexpr int kFootingBufferPoints = 20;  // footing outline 12, slab outlines up to 20
constexpr int kGirderBufferPoints = 8;
constexpr int kMaxCrossings = 20;

// One member meeting the end point of a girder or wall run.
struct CrossingEntry {
  std::int32_t line = 0;
  std::int32_t first = 0;  // the crossing run's first and last segment
  std::int32_t last = 0;
  std::int32_t code = 0;   // 1, 2, 3; 33333 or 99999 when not used
  std::int32_t join = 0;   // 1, 10000, or 55555 for the one chosen among several of code 1
  std::int32_t lineIndex = 99999;
  std::string name;
  std::int32_t kind = 0;   // Kind of the run's first segment
};

struct MemberOutlineState {
  std::array<float, kFootingBufferPoints> FootingPtsX{};
  std::array<float, kFootingBufferPoints> FootingPtsY{};
  std::array<float, kGirderBufferPoints> GirderPtsX{};
  std::array<float, kGirderBufferPoints> GirderPtsY{};
  // The uncut band of a run (entry 8 its centre); for footings entry 8 the centre.
  std::array<float, 9> OutlineWork1{};
  std::array<float, 9> OutlineWork2{};
  std::array<CrossingEntry, kMaxCrossings> Crossings{};
  std::int32_t CrossingCount = 0;
  // The middle of the last arc run and its rise (ArcLineCut).
  float ArcCutX = 0;
  float ArcCutY = 0;
  float ArcCutRise = 0;
  // Excavation bottom (m, negative below SL) of the member outlined last.
  float MemberBottom = 0;
  // Placement shift across a line (girders, walls) or in y (footings), m.
  float SegmentPos = 0;
  // Member width of the last girder or wall lookup, m.
  float WallThick = 0;
};

}  // namespace mirn::excavation
