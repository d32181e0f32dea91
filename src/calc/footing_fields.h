#pragma once
// Work fields of the footing and footing-column passes (the footing or
// footing column in hand). Part of the member work area; reset with it. The
// footing's a, b, e, h1, h2 are MemberScalars' FootingA..FootingH2, the
// column sizes its ColumnSizeX/ColumnSizeY, the lower-item thicknesses and
// margins the girder fields of the same names.
#include <array>
#include <cstdint>
#include <string>

namespace mirn::calc {

struct FootingFields {
  std::int32_t PlanPointIndex = 0;   // the placement in the floor's plan-point list
  std::string ColumnAboveName;       // string[6], empty = none
  std::int32_t FootingShape = 0;     // 1..5
  std::array<float, 4> CornerX{}, CornerY{};  // the four corner pairs (legs)
  float FootingSectionBottom = 0;    // the section's bottom level
  float GroundLevel = 0;
  float RubbleMargin = 0;
  float ColumnSizeZ = 0;
  float ColumnAllowance = 0;
  std::int32_t ColumnShape = 0;
  float ScratchHeight = 0;

  // The strip footing in hand (its base-data record).
  float StripRunLength = 0, StripGirderWidth = 0, StripGirderDepth = 0;
  float StripLevelDifference = 0, StripGirderVolume = 0, StripMeanLevel = 0;

  // The footing column in hand.
  std::string BaseFootingName;       // the footing point under it; "DummyN" = a base without section
  float DummyHeight = 0;
  float FixedColumnLevel = 0;        // 9999 or more = none
  float FootingBottomLevel = 0;
  float GirderJointArea = 0;
  float EarthDepth1 = 0, EarthDepth2 = 0;
  std::int32_t BaseColumnSecIndex = 0;
};

}  // namespace mirn::calc
