/*
 * Checks three parts of the plan tools without a window: the help text of each mode, the state a
 * tool button leaves in the store, and the text rows made from the element lists. The help text
 * depends only on the mode and the computed flag, so it is tested without a store. The other two
 * work on a PlanRig whose fields are set by hand first. The reference line lives in the shared
 * geometry outside the rig, so it carries over from one case to the next unless it is set again.
 */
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
  // For the first two modes the computed flag decides, not the mode: false gives the 12 lines of
  // 計算前モード and true the 8 lines of 標準表示モード, whichever of the two is passed.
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
    // An ASSERT, because lines[0] and lines.back() below need a list that is not empty. The count
    // includes the closing line, which is empty except in the dimension modes.
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines[0], c.title);
    EXPECT_EQ(lines.back(), IsDimensionMode(c.mode) ? "★作業終了は［入力終了］をClick" : "");
  }
  // These modes have no help of their own and give an empty list, so a caller must not take a
  // first line for granted.
  for (std::int32_t mode : {kModeFrameStrip, kModeFrameAdd, kModeMassPicked, kModeBorderDone, kModeMount})
    EXPECT_TRUE(ModeHelpLines(mode, true).empty()) << mode;
  // Lines written together have no empty line between them.
  const auto depth = ModeHelpLines(kModeDepth, true);
  EXPECT_EQ(depth[18], "☆指定間違いはメンバ一覧をClick");
  EXPECT_EQ(depth[19], "☆［指定除外］で同メンバの指定取消");
  EXPECT_EQ(depth[20], "");
  const auto section = ModeHelpLines(kModeSection, true);
  // Steps 1 to 4 take the indexes 6 to 9 without a gap, and the empty line follows at 10.
  EXPECT_EQ(section[6], "１＞確認したい通りでClick");
  EXPECT_EQ(section[9], "４＞［反映取消］Clickで行います");
  EXPECT_EQ(section[10], "");
  const auto dims = ModeHelpLines(kModeDimDelete, true);
  EXPECT_EQ(dims[3], "→余掘調節を参照、同じ要領で作業");
}

}  // namespace

#include "excavation/exca_clear.h"
#include "geometry/geometry.h"
#include "plan_rig.h"

namespace {

using mirn::plan::rigs::PlanRig;

// The mode, member kind and reference line each tool button starts with.
TEST(PlanTools, ToolButtonsStartTheirModes) {
  // One button press and the state expected after it. rg3 picks the variant of BitBtn2 (0 or 1)
  // and of bbXingDel (0 to 3); rg4 is given only with rg3 at 3, where 1 means move and 2 means
  // delete. The other buttons are pressed with both at 0.
  struct Case {
    const char* what;
    ToolButton button;
    int rg3, rg4;
    std::int32_t mode, kind;
    float refAX;  // 9999: no reference line; -100: the default one; 5: left as it was
    std::int32_t armed;
  };
  const Case cases[] = {
      {"D調整", ToolButton::BitBtn1, 0, 0, kModeDepth, kItemExcavation, -100, 0},
      {"H調整, lines to move", ToolButton::BitBtn2, 0, 0, kModeEdgePick, kItemFooting, 9999, 1},
      {"H調整, reference line", ToolButton::BitBtn2, 1, 0, kModeEdgeRef, kItemFooting, 9999, 1},
      {"追加", ToolButton::bbItem3, 0, 0, kModeFrame, kItemFooting, 5, 0},
      {"総掘", ToolButton::BitBtn4, 0, 0, kModeMass, kItemFooting, 5, 1},
      {"境界", ToolButton::bbItem4, 0, 0, kModeBorder, kItemFooting, 5, 1},
      {"断面", ToolButton::bbStLineAdd, 0, 0, kModeSection, kItemExcavation, 5, 0},
      {"寸法, measure line", ToolButton::bbXingDel, 0, 0, kModeDimMeasure, kItemExcavation, 9999, 0},
      {"寸法, direct entry", ToolButton::bbXingDel, 1, 0, kModeDimDirect, kItemExcavation, -100, 0},
      {"寸法, reference line", ToolButton::bbXingDel, 2, 0, kModeDimRef, kItemExcavation, 9999, 0},
      {"寸法, editing", ToolButton::bbXingDel, 3, 1, kModeDimMove, kItemExcavation, 9999, 0},
      {"寸法, editing to delete", ToolButton::bbXingDel, 3, 2, kModeDimDelete, kItemExcavation, 9999, 0},
      {"色分", ToolButton::bbXingOffLine, 0, 0, kModeColour, kItemExcavation, -100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for every case, so nothing in the store is left over from the button before.
    PlanRig rig;
    auto& g = rig.Exca();
    g.PlanMode = kModeStandard;
    g.excavation.resize(2);
    // The values from here down to the call differ from those a start should leave, so a reset
    // that did not happen is seen: con 3 must become 0, HitIndex 1 must become 9999, and ToolArmed
    // 7 must become 0 or 1.
    g.excavation[0].set_con(3);
    g.ExcaCount = 2;
    g.PickPointCount = 2;
    g.SelElemIdx = {1};
    g.SelCount = 1;
    g.BorderCount[0] = 4;
    rig.store->ui.HitIndex = 1;
    rig.store->ui.ToolArmed = 7;
    // Set again in every pass because the geometry outlives the rig. A case that expects 5 proves
    // that its tool does not touch the reference line.
    SharedGeometry().ExtPointAX = 5;
    StartToolInStore(*rig.store, c.button, c.rg3, c.rg4);
    EXPECT_EQ(g.PlanMode, c.mode);
    EXPECT_EQ(rig.store->PlanItemKind, c.kind);
    EXPECT_FLOAT_EQ(SharedGeometry().ExtPointAX, c.refAX);
    EXPECT_EQ(rig.store->ui.ToolArmed, c.armed);
    EXPECT_EQ(rig.store->ui.HitIndex, 9999);
    // Adding a frame and mass excavation both start a new pick: the 2 picked points are dropped
    // and the element's con goes from 3 to 0.
    if (c.button == ToolButton::bbItem3 || c.button == ToolButton::BitBtn4) {
      EXPECT_EQ(g.PickPointCount, 0);
      EXPECT_EQ(g.excavation[0].con(), 0);
    }
    if (c.button == ToolButton::BitBtn4) {
      EXPECT_EQ(g.excavationrsv.size(), 2u);  // the undo snapshot
    }
    if (c.button == ToolButton::bbItem4) {
      EXPECT_EQ(g.BorderCount[0], 0);
    }
    // Depth and edge adjustment start with no member selected, so the count of 1 set above must be
    // gone.
    if (c.button == ToolButton::BitBtn1 || c.button == ToolButton::BitBtn2) {
      EXPECT_EQ(g.SelCount, 0);
    }
  }
}

}  // namespace

namespace {

// The same element goes into three lists, so the rows differ only by the columns each list adds or
// leaves out.
TEST(PlanTools, DumpRowsOfTheLists) {
  PlanRig rig;
  auto& g = rig.Exca();
  excavation::TExcaElementRec e;
  e.set_atri(-1);
  e.set_con(2);
  e.set_CPart(excavation::kPartBelow);
  e.set_name("下階1");
  e.set_Cdepth(-1.5f);
  e.set_areattl(12.1104f);
  e.set_ptnum(3);
  e.set_point(0, 0.25f, 0);
  g.excavation = {e};
  g.excavationrsv = {e};
  // bodyframe is filled by index and needs its count set beside it, while the two lists above are
  // assigned whole.
  g.bodyframe[0] = e;
  g.BodyFrameCount = 1;
  g.ExcaVolBelow[0] = 30;
  const auto main = DumpRows(*rig.store, DumpList::excavation);
  ASSERT_EQ(main.size(), 2u);
  ASSERT_EQ(main[0].size(), 11u);
  EXPECT_EQ(main[0][0], "atri/con");
  // Floats are written with three decimals, so 12.1104 becomes 12.110, and atri and con share one
  // cell as -1/2. The last two cells are the point count 3 and the 0.25 set for point 0.
  EXPECT_EQ(main[1], (std::vector<std::string>{"-1/2", "下階1", "-1.500", "12.110", "0.000", "0.000", "0.000", "0.000",
                                                "0,0", "3", "0.250"}));
  const auto rsv = DumpRows(*rig.store, DumpList::excavationrsv);
  EXPECT_EQ(rsv[0][0], "CPart");
  // The part set as kPartBelow is printed as its number. This column comes in front of the main
  // list's 11 and makes 12.
  EXPECT_EQ(rsv[1][0], "77");
  EXPECT_EQ(rsv[1].size(), 12u);
  const auto body = DumpRows(*rig.store, DumpList::bodyframe);
  EXPECT_EQ(body[0][0], "ExcaVolBelow");
  EXPECT_EQ(body[1][0], "30.000");
  // Here the part stands in the fourth cell, since the volume 30 from ExcaVolBelow takes the
  // first.
  EXPECT_EQ(body[1][3], "77");
  EXPECT_EQ(body[1].size(), 11u);
  // Empty lists: the header alone.
  EXPECT_EQ(DumpRows(*rig.store, DumpList::excaallpickup).size(), 1u);
  EXPECT_EQ(DumpRows(*rig.store, DumpList::excaFrame).size(), 1u);
}

}  // namespace
