#include <gtest/gtest.h>

#include <string>

#include "plan/plan_modes.h"

using namespace mirn;
using namespace mirn::plan;

namespace {

// Titles, line counts with the empty lines, and the lines written together.
TEST(PlanModes, OperatingHelpOfEveryMode) {
  struct Case {
    std::int32_t mode;
    bool computed;
    const char* title;
    std::size_t lines;
  };
  const Case cases[] = {
      {kModeNotComputed, false, "★　計算前モード　★", 12}, {kModeStandard, false, "★　計算前モード　★", 12},
      {kModeStandard, true, "★　標準表示モード　★", 8},   {kModeNotComputed, true, "★　標準表示モード　★", 8},
      {kModeFrame, true, "★　鍬取根切モード　★", 16},     {kModeDepth, true, "★　根切深さ調整モード　★", 23},
      {kModeEdgeRef, true, "★　余掘線調整モード　★", 28}, {kModeEdgePick, true, "★　余掘線調整モード　★", 28},
      {kModeMass, true, "★　総掘モード　★", 26},          {kModeBorder, true, "★　境界線モード　★", 26},
      {kModeSection, true, "★　断面確認モード　★", 15},    {kModeColour, true, "★　色分モード　★", 20},
      {kModePrint, true, "★　根切図印刷モード　★", 38},
      {kModeDimRef, true, "★　寸法線モード　★", 14},       {kModeDimMeasure, true, "★　寸法線モード　★", 14},
      {kModeDimMove, true, "★　寸法線モード　★", 14},      {kModeDimDelete, true, "★　寸法線モード　★", 14},
      {kModeDimDirect, true, "★　寸法線モード　★", 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.computed ? " computed" : ""));
    const auto lines = ModeHelpLines(c.mode, c.computed);
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines[0], c.title);
    EXPECT_EQ(lines.back(), IsDimensionMode(c.mode) ? "★作業終了は［入力終了］をClick" : "");
  }
  for (std::int32_t mode : {kModeFrameStrip, kModeFrameAdd, kModeMassPicked, kModeBorderDone, kModeMount})
    EXPECT_TRUE(ModeHelpLines(mode, true).empty()) << mode;
  // Lines written together have no empty line between them.
  const auto depth = ModeHelpLines(kModeDepth, true);
  EXPECT_EQ(depth[18], "☆指定間違いはメンバ一覧をClick");
  EXPECT_EQ(depth[19], "☆［指定除外］で同メンバの指定取消");
  EXPECT_EQ(depth[20], "");
  const auto section = ModeHelpLines(kModeSection, true);
  EXPECT_EQ(section[6], "１＞確認したい通りでClick");
  EXPECT_EQ(section[9], "４＞［反映取消］Clickで行います");
  EXPECT_EQ(section[10], "");
  const auto dims = ModeHelpLines(kModeDimDelete, true);
  EXPECT_EQ(dims[3], "→余掘調節を参照、同じ要領で作業");
}

}  // namespace
