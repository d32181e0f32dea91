#pragma once
// Work fields of the girder pass (the girder in hand). Part of the member
// work area; reset with it.
#include <array>
#include <cstdint>
#include <string>

namespace mirn::calc {

struct GirderFields {
  std::int32_t SegIndex = 0;
  std::int32_t GirderNumber = 0;
  static constexpr int kExtraConcreteSlots = 100;
  std::array<std::int32_t, kExtraConcreteSlots> ExtraConcreteIndex{};
  std::string GirderName;
  std::string PositionText;  // string[30]
  std::string StartMark, EndMark;
  float PlanLevelStart = 0, PlanLevelEnd = 0;
  float WidthStart = 0, DepthStart = 0, WidthEnd = 0, DepthEnd = 0;
  float RubbleThickness = 0;
  std::uint8_t ConcreteFlag = 0, FormworkFlag = 0, EarthworkFlag = 0;
  std::int32_t FormKind = 0, ConcreteKind = 0;
  std::array<std::int32_t, 10> AddedConcKinds{}, AddedFormKinds{};  // the section's, 1-based
  float StartMemLevel = 0, EndMemLevel = 0;
  float StartFootingTop = 0, EndFootingTop = 0;
  float StartFootingSlope = 0, EndFootingSlope = 0;
  std::int32_t StartFootingFormKind = 0, EndFootingFormKind = 0;
  std::uint8_t StartFootingKnown = 0, EndFootingKnown = 0;  // a footing section of the end's name exists
  std::int32_t SpecRow = 0;
  float BlindingMargin = 0, GravelMargin = 0;
  float GirderConcreteValue = 0;
  std::int32_t ConcreteEndModeStart = 1, ConcreteEndModeEnd = 1;
  float CoveredTop = 0;
  float EarthMargin = 0;
  std::string OpeningName;
  std::int32_t OpeningShape = 0;
};

}  // namespace mirn::calc
