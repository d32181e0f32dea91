#pragma once
// Records of the per-floor plan files "Fsz<n>.mrn" and companions.
#include <cstdint>

#include "grid/record_fields.h"

namespace mirn::excavation {

// A level or an index of 9999 (any value above 9000) means none.
inline constexpr float kNoLevel = 9999.0f;
inline constexpr std::int32_t kNoIndex = 9999;
inline bool IsNoneValue(float v) { return v > 9000.0f; }

// Member placement codes across an axis: 1, 2 one face on the point or
// line, 3 centred.
inline constexpr std::int32_t kAlignCentred = 3;

// One plan point, 84 bytes: a grid point of the floor with the footing or
// column placed on it.
struct TPlanPointRec : Record<84> {
  using Record::Record;
  TPlanPointRec() = default;
  MIRN_FIELD(std::int32_t, State, 0)
  MIRN_FIELD(std::int32_t, Status, 4)  // -1 deleted
  MIRN_FIELD(float, X, 8)
  MIRN_FIELD(float, Y, 12)
  MIRN_FIELD(float, DX, 16)
  MIRN_FIELD(float, DY, 20)
  MIRN_FIELD(std::int32_t, PixX, 28)
  MIRN_FIELD(std::int32_t, PixY, 32)
  MIRN_FIELD(std::int32_t, PixDX, 36)
  MIRN_FIELD(std::int32_t, PixDY, 40)
  MIRN_STRING_FIELD(Name, 44, 6)
  MIRN_FIELD(std::int32_t, AlignY, 52)
  MIRN_FIELD(std::int32_t, AlignX, 56)
  MIRN_FIELD(float, OffsetY, 60)
  MIRN_FIELD(float, OffsetX, 64)
  MIRN_FIELD(float, PlaceTurn, 68)
  MIRN_FIELD(float, BodyTurn, 72)
  MIRN_FIELD(float, BottomLevel, 76)
  MIRN_FIELD(float, GroundLevel, 80)

  // A name beginning with "C" or "c" is a column section, any other a footing.
  bool IsColumn() const {
    const auto& r = Raw();
    return r[kName] > 0 && (r[kName + 1] == 'C' || r[kName + 1] == 'c');
  }
};

// One segment of a plan line, 292 bytes. End fields hold a plan-point index,
// or the index - 10000 where the member runs on through the point.
struct TPlanLineRec : Record<292> {
  using Record::Record;
  TPlanLineRec() = default;
  MIRN_FIELD(std::int32_t, State, 0)
  MIRN_FIELD(std::int32_t, Kind, 4)  // 0 straight, 2 arc, -1 deleted gap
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
  MIRN_STRING_FIELD(GirderName, 48, 6)
  MIRN_FIELD(float, BottomLevel1, 56)
  MIRN_FIELD(float, BottomLevel2, 60)
  MIRN_STRING_FIELD(StartMark, 64, 1)  // "A" line starts here, "C" continues
  MIRN_STRING_FIELD(EndMark, 66, 1)
  MIRN_FIELD(std::int32_t, GirderAlign, 68)
  MIRN_FIELD(float, GirderOfs, 72)
  MIRN_FIELD(std::int32_t, WallState, 76)
  MIRN_FIELD(std::int32_t, WallFrom, 80)
  MIRN_FIELD(std::int32_t, WallTo, 84)
  MIRN_STRING_FIELD(WallName, 88, 6)
  MIRN_FIELD(float, WallLevel1, 96)
  MIRN_FIELD(float, WallLevel2, 100)
  MIRN_FIELD(std::int32_t, WallAlign, 104)
  MIRN_FIELD(float, WallOfs, 108)
  MIRN_FIELD(std::int32_t, WallArcFrom, 112)
  MIRN_FIELD(std::int32_t, WallArcTo, 116)
  // 120..203 calculation fields, 204 five string[12], 272 five int32:
  // carried unchanged.
  static constexpr std::size_t kCalcFields = 120;
  static constexpr std::size_t kCalcTexts = 204;
  static constexpr std::size_t kCalcTextCap = 12;
  static constexpr std::size_t kCalcInts = 272;
};

// Plan point index of an end value (values below -1 are index - 10000).
inline std::int32_t EndPointIndex(std::int32_t endValue) {
  return endValue < -1 ? endValue + 10000 : endValue;
}
// True when the member runs on through the point into the next segment.
inline bool EndContinues(std::int32_t endValue) { return endValue < -1; }

// One slab-on-ground or mat-slab outline, 496 bytes.
struct TSlabPlanRec : Record<496> {
  using Record::Record;
  TSlabPlanRec() = default;
  static constexpr std::size_t kVertex = 8;
  static constexpr int kVertexCount = 20;
  std::int32_t Vertex(int j) const { return GetAt<std::int32_t>(kVertex + 4 * static_cast<std::size_t>(j)); }
  void SetVertex(int j, std::int32_t v) { SetAt<std::int32_t>(kVertex + 4 * static_cast<std::size_t>(j), v); }
  // Member lines of the outline in walking order: plan line and segment
  // position within it (above 9000: not in use).
  static constexpr std::size_t kLineRow = 88, kLinePos = 168;
  std::int32_t LineRow(int j) const { return GetAt<std::int32_t>(kLineRow + 4 * static_cast<std::size_t>(j)); }
  void SetLineRow(int j, std::int32_t v) { SetAt<std::int32_t>(kLineRow + 4 * static_cast<std::size_t>(j), v); }
  std::int32_t LinePos(int j) const { return GetAt<std::int32_t>(kLinePos + 4 * static_cast<std::size_t>(j)); }
  void SetLinePos(int j, std::int32_t v) { SetAt<std::int32_t>(kLinePos + 4 * static_cast<std::size_t>(j), v); }
  MIRN_STRING_FIELD(Name, 256, 6)
  MIRN_FIELD(float, LevelOffset, 264)
  // Deduction (opening) formulas with their multipliers, and the
  // three-factor items a*b*c with their position codes 0..15.
  static constexpr int kItems = 5;
  static constexpr std::size_t kDeductFormula = 292, kDeductMultiplier = 360, kFactorPosition = 384,
                               kFactorText = 404, kItemTextStride = 13, kItemTextCap = 12;
  MIRN_FIELD(std::int32_t, DeductCount, 268)
  MIRN_FIELD(std::int32_t, FactorCount, 380)
  std::string DeductFormula(int i) const { return StrAt(kDeductFormula + kItemTextStride * static_cast<std::size_t>(i), kItemTextCap); }
  void SetDeductFormula(int i, std::string_view utf8) {
    SetStrAt(kDeductFormula + kItemTextStride * static_cast<std::size_t>(i), kItemTextCap, utf8);
  }
  std::int32_t DeductMultiplier(int i) const { return GetAt<std::int32_t>(kDeductMultiplier + 4 * static_cast<std::size_t>(i)); }
  std::int32_t FactorPosition(int i) const { return GetAt<std::int32_t>(kFactorPosition + 4 * static_cast<std::size_t>(i)); }
  void SetFactorPosition(int i, std::int32_t v) { SetAt<std::int32_t>(kFactorPosition + 4 * static_cast<std::size_t>(i), v); }
  std::string FactorText(int i) const { return StrAt(kFactorText + kItemTextStride * static_cast<std::size_t>(i), kItemTextCap); }
  void SetFactorText(int i, std::string_view utf8) {
    SetStrAt(kFactorText + kItemTextStride * static_cast<std::size_t>(i), kItemTextCap, utf8);
  }
  // The lower-item row of the outline: 0 formwork only, 16 neither, 17 the
  // section's own row, any other a row of the lower-item table.
  MIRN_FIELD(std::int32_t, SlabKind, 492)
};

// "FszIron<n>.mrn": one 28-byte record per plan point; the first int32 above
// 0 marks the point.
struct TPointIronRec : Record<28> {
  using Record::Record;
  TPointIronRec() = default;
  MIRN_FIELD(std::int32_t, Mark, 0)
};

// "FszSR<n>.mrn": one 8-byte item per plan-line segment in each block.
using TLineSRItem = Record<8>;

}  // namespace mirn::excavation
