#pragma once
// Work fields of the wall pass (the wall in hand). Part of the member work
// area; reset with it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mirn::calc {

// One opening of the wall in hand.
struct WallOpening {
  std::string name;  // string[12]
  std::int32_t code = 0;
  std::int32_t count = 1;
};

struct WallFields {
  std::int32_t WallSegIndex = 0;
  std::int32_t WallCount = 0;
  std::string WallName, UpperGirderName, LowerGirderName;
  float TopHeight1 = 0, TopHeight2 = 0;
  std::uint8_t TopHeightGiven1 = 0, TopHeightGiven2 = 0;
  std::uint8_t FoundationWallFlag = 0;
  std::uint8_t WallSectionFound = 0;
  float LastSegLevel1 = 0, LastSegLevel2 = 0;
  float LowerLevel1 = 0, LowerLevel2 = 0;
  float WallBaseThickness = 0, WallHaunchHeight = 0;
  std::string WallHeightFormula;
  std::array<float, 10> WallBlindingMargin{}, WallGravelMargin{};
  float StartFootingBottom = 0, EndFootingBottom = 0;
  float UpperGirderDepth = 0, UpperGirderLevel = 0, LowerGirderLevel = 0, LastGirderLevel = 0;
  std::int32_t WallPartType = 0;
  static constexpr int kExtraPourSlots = 100;
  std::int32_t ExtraPourCount = 0, ExtraPourLowerCount = 0;
  std::uint8_t ExtraPourOverflow = 0;  // the wall had more than 100 strips or records
  std::array<float, kExtraPourSlots> ExtraPourLength{}, ExtraPourHeight{};
  std::vector<WallOpening> OpeningList;
  float OpeningWidth = 0, OpeningHeight = 0, OpeningParam3 = 0, OpeningParam4 = 0, OpeningParam5 = 0;
  float OpeningGirderDepth = 0, ArchWidth = 0, ArchHeight = 0, ArchRise = 0;
  std::string OpeningText;
};

}  // namespace mirn::calc
