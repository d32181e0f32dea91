#pragma once
// Records of the grid file "Grid.mrn" (and of the grid sections that the
// per-floor plan files carry).
#include <cstdint>

#include "grid/record_fields.h"

namespace mirn::grid {

// One base crossing, 16 bytes.
struct TGridCrossRec : Record<16> {
  using Record::Record;
  TGridCrossRec() = default;
  MIRN_FIELD(float, X, 0)
  MIRN_FIELD(float, Y, 4)
  MIRN_FIELD(std::int32_t, PixX, 8)
  MIRN_FIELD(std::int32_t, PixY, 12)
};

// One grid point, 40 bytes. Status -1 marks an absent point.
struct TGridPointRec : Record<40> {
  using Record::Record;
  TGridPointRec() = default;
  MIRN_FIELD(std::int32_t, State, 0)
  MIRN_FIELD(std::int32_t, Status, 4)
  MIRN_FIELD(float, X, 8)
  MIRN_FIELD(float, Y, 12)
  MIRN_FIELD(float, DX, 16)
  MIRN_FIELD(float, DY, 20)
  MIRN_FIELD(std::int32_t, PixX, 24)
  MIRN_FIELD(std::int32_t, PixY, 28)
  MIRN_FIELD(std::int32_t, PixDX, 32)
  MIRN_FIELD(std::int32_t, PixDY, 36)
};

// Segment kinds of grid lines and plan lines.
inline constexpr std::int32_t kSegStraight = 0;
inline constexpr std::int32_t kSegArc = 2;
inline constexpr std::int32_t kSegDeleted = -1;

// One segment of a grid line, 48 bytes.
struct TGridSegmentRec : Record<48> {
  using Record::Record;
  TGridSegmentRec() = default;
  MIRN_FIELD(std::int32_t, State, 0)
  MIRN_FIELD(std::int32_t, Kind, 4)
  MIRN_FIELD(std::int32_t, FromPoint, 8)
  MIRN_FIELD(std::int32_t, ToPoint, 12)
  MIRN_FIELD(float, ArcRise, 16)
  MIRN_FIELD(float, ArcMidX, 20)
  MIRN_FIELD(float, ArcMidY, 24)
  MIRN_FIELD(float, ArcR, 28)
  MIRN_FIELD(float, ArcCX, 32)
  MIRN_FIELD(float, ArcCY, 36)
  MIRN_FIELD(std::int32_t, ArcFrom, 40)
  MIRN_FIELD(std::int32_t, ArcTo, 44)
};

using GridName = ShortStr<6>;

}  // namespace mirn::grid
