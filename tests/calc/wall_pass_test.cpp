// The wall pass on a fixture project: texts of the result records, the
// openings, heights, captions, per-name totals and misc sets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "calc/calc_lines.h"
#include "calc/calc_loaders.h"
#include "calc/result_files.h"
#include "calc/section_lookups.h"
#include "core/number_format.h"
#include "calc_test_support.h"
#include "members/wall_pass.h"
#include "platform/text.h"
#include "support/calc_dump.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;
using namespace mirn::members;

namespace {

class WallPass : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    test::RunFixtureWriter({"wall-projects", dir_->path()});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  CalcRun& Load(int floor, const std::string& project = "wb",
               const std::function<void(LowerItemTables&)>& lowerItems = nullptr) {
    inputs_ = test::InputsOf(*dir_ / project, floor);
    if (lowerItems) lowerItems(inputs_.LowerItems);
    host_.MiscPrefixes.Prefixes = {"", "ZW", "", ""};
    host_.MiscPrefixes.Sets = {0, 2, 0, 0};
    run_.reset();
    run_ = std::make_unique<CalcRun>(inputs_, host_);
    LoadSpecTables(*run_);
    LoadCalcSectionLists(*run_);
    LoadPlanData(*run_);
    LoadComplexData(*run_);
    run_->StartPass(7);
    return *run_;
  }

  // The wall element of line 0, position 0 in the totals window: `depth`
  // deep, `below` more below the floor.
  void UseWallElement(float depth, float below) {
    excavation::TExcaElementRec e;
    e.set_CPart(5);
    e.set_ci(0);
    e.set_cj(0);
    e.set_Cdepth(-depth);
    e.set_belowexca(below);
    host_.ExcaList = {e};
    host_.ExcaCount = 1;
  }

  static test::TempDir* dir_;
  CalcInputs inputs_;
  CalcHost host_;
  std::unique_ptr<CalcRun> run_;
};
test::TempDir* WallPass::dir_ = nullptr;

// 基礎 of the wall bay. W1 on Y1: 5 m between the grid points, running on
// to the far face of ZW1 (0.20, centred on X1) at its start; WX on X2 has
// no section (no thickness): L = 5.10, H = (3.0 + 3.0) / 2, t = 0.150.
// Concrete 5.10 x 3.00 x 0.150 = 2.295 -> "2.30", less the opening
// 0.9 x 2.0 = 1.8 m2 x 0.150 = 0.27: 2.03. Formwork 5.10 x 3.00 x 2 = 30.60
// less 1.8 x 2 = 3.60: 27.00. Blinding and gravel 0.150 + 2 x 0.10 = 0.35
// wide over the clear length 5.10 (a position-5 opening takes nothing off).
// Ground 0 = the girder level, so d = H + 0.10 covers the whole wall:
// surplus gravel + blinding + concrete.
TEST_F(WallPass, FoundationWallsLineByLine) {
  Load(1);
  CalcWallsOfFloor(*run_);
  const Bytes* w = run_->Staged("W-Level1KT_1.mrn");
  ASSERT_NE(w, nullptr);
  const std::string expected =
      "0 | W1 |  | 0  [#1.1]Y1:X1～X2..上梁()/下梁()// .......0.9*2.0 |  | \n"
      "101 | コンクリート | Fc21 | 5.10*3.00*0.150-0.27 | =2.03*1 | 2.03\n"
      "201 | 型枠 |  | 5.10*3.00*2-3.60+0.00 | =27.00*1 | 27.00\n"
      "301 | 捨コン |  | 5.10*0.35*0.050 | =0.09*1 | 0.09\n"
      "501 | 地業 |  | 5.10*0.35*0.050 | =0.09*1 | 0.09\n"
      "1201 | 残土 |  | 0.09+0.09+2.03 |  | 2.21\n"
      "0 | W1 |  | 1  [#2.1]Y2:X1～X2..上梁()/下梁()// .... |  | \n"
      "101 | コンクリート | Fc21 | 5.10*3.00*0.150 | =2.30*1 | 2.30\n"
      "201 | 型枠 |  | 5.10*3.00*2-0.00+0.00 | =30.60*1 | 30.60\n"
      "301 | 捨コン |  | 5.10*0.35*0.050 | =0.09*1 | 0.09\n"
      "501 | 地業 |  | 5.10*0.35*0.050 | =0.09*1 | 0.09\n"
      "1201 | 残土 |  | 0.09+0.09+2.30 |  | 2.48\n";
  EXPECT_EQ(test::DumpResultFile(*w), expected);
  ASSERT_EQ(run_->CalcSubTextList.size(), 2u);
  EXPECT_EQ(run_->CalcSubTextList[0].ConcText(), "5.10*3.00*0.150A#B?(0.900*2.000)*0.150*1#C#D");
  EXPECT_EQ(run_->CalcSubTextList[0].FormText(), "5.10*3.00*2A#B?(0.900*2.000)*2*1#C#D#E");
  EXPECT_EQ(run_->CalcSubTextList[1].ConcText(), "5.10*3.00*0.150A#B#C#D");
  EXPECT_EQ(run_->CalcSubTextList[1].FormText(), "5.10*3.00*2A#B#C#D#E");
  // Two walls of one name: one summary, count 2; no rubble-formwork or
  // other-lower-item totals.
  ASSERT_EQ(run_->MemberSumList.size(), 1u);
  const auto& sum = run_->MemberSumList[0];
  EXPECT_EQ(sum.Name(), "W1");
  EXPECT_EQ(sum.Count(), 2);
  EXPECT_EQ(sum.ConcTotal(0), "4.33");
  EXPECT_EQ(sum.FormTotal(0), "57.60");
  EXPECT_EQ(sum.ItemTotal(TCalcOutRec::kBlindConc), "0.18");
  EXPECT_EQ(sum.ItemTotal(TCalcOutRec::kRubbleForm), "0.00");  // as the new record started it
  EXPECT_EQ(sum.OtherLowerTotal(4), "");
  // WX has no section: reported, not computed with W1's section.
  ASSERT_EQ(run_->Messages().size(), 1u);
  EXPECT_EQ(run_->Messages()[0], "壁「WX」の断面がありません（基礎）。この壁は計算しません。");
}

TEST_F(WallPass, PrefixedWallGoesToItsMiscSet) {
  Load(1);
  CalcWallsOfFloor(*run_);
  // ZW1 (prefix "ZW" in set 2): in the second misc lists only, caption
  // without "[#3.1]", counted after the two W1 walls.
  EXPECT_TRUE(run_->MiscCalcOutLists[0].empty());
  EXPECT_TRUE(run_->MiscCalcOutLists[2].empty());
  ASSERT_EQ(run_->MiscCalcOutLists[1].size(), 1u);
  EXPECT_EQ(run_->MiscCalcOutLists[1][0].Caption(), "2  X1:Y1～Y2..上梁()/下梁()// ....");
  ASSERT_EQ(run_->MiscSumLists[1].size(), 1u);
  EXPECT_EQ(run_->MiscSumLists[1][0].Name(), "ZW1");
  EXPECT_EQ(run_->MiscSubTextLists[1].size(), 1u);
  ASSERT_EQ(run_->MemberSumList.size(), 1u);
  for (const char* name : {"W-Level1Z2_1.mrn", "W-Level2Z2_1.mrn"}) {
    const Bytes* b = run_->Staged(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_GE(b->size(), 4u);
    EXPECT_EQ((*b)[0], 1) << name;
  }
  for (const char* name : {"W-Level1Z1_1.mrn", "W-Level1Z3_1.mrn", "W-Level2Z1_1.mrn", "W-Level2Z3_1.mrn"}) {
    const Bytes* b = run_->Staged(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->size(), 4u) << name;
  }
  EXPECT_EQ(test::DumpResultFile(*run_->Staged("W-Level1KT_1.mrn")).find("ZW1"), std::string::npos);
}

TEST_F(WallPass, WithoutWallSectionsOrPlanSevenEmptyFiles) {
  for (const bool noSections : {true, false}) {
    Load(1);
    if (noSections) {
      run_->Store.Sections.WallList.clear();
    } else {
      run_->Store.Plan(1).PlanLineList.clear();
    }
    CalcWallsOfFloor(*run_);
    for (const char* name : {"W-Level1KT_1.mrn", "W-Level1Z1_1.mrn", "W-Level1Z2_1.mrn", "W-Level1Z3_1.mrn",
                             "W-Level2Z1_1.mrn", "W-Level2Z2_1.mrn", "W-Level2Z3_1.mrn"}) {
      const Bytes* b = run_->Staged(name);
      ASSERT_NE(b, nullptr) << name;
      EXPECT_EQ(*b, Bytes({0, 0, 0, 0})) << name << noSections;
    }
    EXPECT_TRUE(run_->Messages().empty());
  }
}

TEST_F(WallPass, HeightZeroReportedAndStillFiled) {
  Load(1);
  // W1 on Y2 without top heights: a foundation wall on floor 1 gets H 0.
  auto& seg = run_->Store.Plan(1).PlanLineList.at(1);
  seg.SetWallLevel1(9999.0f);
  seg.SetWallLevel2(9999.0f);
  CalcWallsOfFloor(*run_);
  ASSERT_EQ(run_->Messages().size(), 2u);
  EXPECT_EQ(run_->Messages()[0],
            "高さがゼロか、マイナス値になっている壁があります\r\n基礎   W1     壁長5.10m\r\n"
            "[#2.1]Y2:X1～X2..上梁()/下梁()// ....");
  ASSERT_EQ(run_->CalcOutList.size(), 2u);
  EXPECT_EQ(run_->CalcOutList[1].Conc().formula, "5.10*0.00*0.150");
  EXPECT_EQ(run_->CalcOutList[1].Conc().value, "0.00");
}

TEST_F(WallPass, OrdinaryWallHeightFromFloorAndGirder) {
  // 1F/RG: floor height 3.5, G1 top -0.05, depth 0.7, FG1 below at -0.05
  // at both ends: H = 3.5 - 0.05 + 0.05 - 0.7 = 2.8.
  Load(2);
  CalcWallsOfFloor(*run_);
  EXPECT_TRUE(run_->Messages().empty());
  ASSERT_EQ(run_->CalcOutList.size(), 1u);
  EXPECT_NEAR(run_->Work.s.WallHeight, 2.8f, 1e-5);
  EXPECT_EQ(run_->Work.s.UpperGirderName, "G1");
  EXPECT_EQ(run_->Work.s.LowerGirderName, "FG1");
  EXPECT_NE(run_->CalcOutList[0].Caption().find("上梁(G1)/下梁(FG1)/"), std::string::npos);
  EXPECT_NE(run_->CalcOutList[0].Conc().formula.find("*2.80*0.180"), std::string::npos)
      << run_->CalcOutList[0].Conc().formula;
  // Not a foundation wall: no blinding, gravel or earthwork.
  EXPECT_EQ(run_->CalcOutList[0].Lower(TCalcOutRec::kBlindConc).value, "0.00");
  EXPECT_EQ(run_->CalcOutList[0].Earth(TCalcOutRec::kSurplusSoil).value, "0.00");
}

TEST_F(WallPass, ExtraConcreteStripUnderTheGirder) {
  // W2 on 1F/RG: t 0.180; a 2.0 m strip under G1 lies wholly on the wall,
  // with the height h the loaders give the record.
  Load(2);
  CalcWallsOfFloor(*run_);
  ASSERT_EQ(run_->CalcOutList.size(), 1u);
  const TCalcOutRec& out = run_->CalcOutList[0];
  const float h = run_->Store.Plan(2).ExtraConcreteList.at(0).AddedHeight();
  const std::string conc = FormatFixed2(-(2.0f * h * 0.18f));
  EXPECT_EQ(out.ConcRow(10).formula, "-(2.00*" + FormatFixed3(h) + "*0.180)");
  EXPECT_EQ(out.ConcRow(10).quantity, "=" + conc + "*1");
  EXPECT_EQ(out.ConcRow(10).value, conc);
  EXPECT_EQ(out.ConcRowName(10), "上梁打増控除");
  EXPECT_EQ(out.FormRow(10).formula, "-(2.00*" + FormatFixed3(h) + "*2)");
  EXPECT_EQ(out.FormRow(10).value, FormatFixed2(-(2.0f * h * 2)));
  EXPECT_EQ(out.ConcRow(11).value, "");
  // The row is totalled under the kind it holds, with the main value.
  ASSERT_EQ(run_->MemberSumList.size(), 1u);
  const float main = static_cast<float>(std::stod(out.Conc().value));
  EXPECT_NEAR(std::stof(run_->MemberSumList[0].ConcTotal(out.ConcKind())), main + std::stof(conc), 1e-4);
}

TEST_F(WallPass, OpeningSizesAndAreas) {
  Load(1);
  auto& w = run_->Work.s;
  w.LenL = 4.5f;
  w.WallHeight = 2.8f;
  struct Case {
    const char* name;
    std::int32_t code;
    float width, height, area;
    const char* text;
  };
  const Case cases[] = {
      {"W*2.0", 5, 4.5f, 2.0f, 9.0f, "?(4.500*2.000)"},
      {"8888*2.0", 5, 4.5f, 2.0f, 9.0f, "?(4.500*2.000)"},
      {"H*0.9", 5, 0.9f, 2.8f, 2.52f, "?(0.900*2.800)"},
      {"0.9*H", 5, 0.9f, 2.8f, 2.52f, "?(0.900*2.800)"},
      {"0.9*2.0", 5, 0.9f, 2.0f, 1.8f, "?(0.900*2.000)"},
  };
  for (const auto& c : cases) {
    w.OpeningName = c.name;
    const float a = OpeningArea(*run_, c.code);
    EXPECT_NEAR(w.OpeningWidth, c.width, 1e-5) << c.name;
    EXPECT_NEAR(w.OpeningHeight, c.height, 1e-5) << c.name;
    EXPECT_NEAR(a, c.area, 1e-4) << c.name;
    EXPECT_EQ(w.OpeningText, c.text) << c.name;
  }
  // An arch W 2, H 1, rise 1: w = c = 1, S = pi / 2.
  run_->Store.FittingList.push_back({"AR1", "", "14", {"2", "1", "1", "", ""}});
  w.OpeningName = "AR1";
  EXPECT_NEAR(OpeningArea(*run_, 5), 2.0f + 1.5708f, 1e-4);
  EXPECT_EQ(w.OpeningText, "AR1?(2.000+1.571)");
  // A name that matches no fitting keeps the shape before it, all sizes 0.
  w.OpeningName = "ZZ9";
  EXPECT_EQ(OpeningArea(*run_, 5), 0.0f);
  EXPECT_EQ(w.OpeningShape, 14);
}

// The concrete and formwork of a wall L 5, H 3, t 0.150 set up by hand.
class WallFormulas : public WallPass {
 protected:
  MemberScalars& Wall() {
    Load(1);
    auto& w = run_->Work.s;
    w.LenL = 5.0f;
    w.WallHeight = 3.0f;
    w.WallHaunchHeight = 0;
    w.WallThickness = w.WallBaseThickness = 0.15f;
    w.ConcreteFlag = w.FormworkFlag = 1;
    w.MemberCount = 1;
    return w;
  }
  void Build() {
    run_->ClearCalcOut();
    run_->ClearCalcSubText();
    BuildWallConcrete(*run_);
    BuildWallFormwork(*run_);
  }
};

TEST_F(WallFormulas, SmallOpeningsAndTheHaunch) {
  auto& w = Wall();
  // 0.5 m2 is not deducted and leaves no text; 0.51 m2 is.
  w.OpeningList = {{"0.5*1.0", 5, 1}, {"0.51*1.0", 5, 1}};
  Build();
  EXPECT_EQ(run_->CalcOut.Conc().formula, "5.00*3.00*0.150-0.08");
  EXPECT_EQ(run_->CalcSubText.ConcText(), "5.00*3.00*0.150A#B?(0.510*1.000)*0.150*1#C#D");
  EXPECT_EQ(run_->CalcOut.Form().formula, "5.00*3.00*2-1.02+0.00");
  // A haunch of 0.3 with t2 0.25.
  w.OpeningList.clear();
  w.WallHaunchHeight = 0.3f;
  w.WallBaseThickness = 0.25f;
  Build();
  EXPECT_EQ(run_->CalcOut.Conc().formula, "5.00*2.70*0.150+5.00*0.30*0.200");
  EXPECT_EQ(run_->CalcSubText.ConcText(), "5.00*2.70*0.150A+5.00*0.30*0.200#B#C#D");
  EXPECT_EQ(run_->CalcOut.Conc().value, "2.33");  // 2.03 + 0.30
  EXPECT_EQ(run_->CalcOut.Form().formula, "5.00*2.70*2-0.00+3.08+0.00");
  EXPECT_EQ(run_->CalcSubText.FormText(), "5.00*2.70*2A3.08#B#C#D#E");
}

// Footings F1 at both ends: bottom B = 0 - 0 - 3 = -3, footing top -2.1 with
// a slope of 0.3 and bottom -3.0: d = -3 - (-1.8) = -1.20, face 0.50.
// Formwork (1.20 x 0.50 - 0.30 x 0.50 / 2) x 2 = 1.05 per end; concrete
// 0.150 x 1.20 x 0.50 - 0.150 x 0.30 x 0.50 / 2 = 0.079 -> "0.08".
TEST_F(WallFormulas, FootingEndsDeducted) {
  auto& w = Wall();
  w.LastGirderLevel = w.UpperGirderDepth = 0;
  w.StartMemType = w.EndMemType = 1;
  w.StartMemName = w.EndMemName = "F1";
  w.EndFace1 = w.EndFace2 = 0.5f;
  w.StartFootingTop = w.EndFootingTop = -2.1f;
  w.StartFootingSlope = w.EndFootingSlope = 0.3f;
  w.StartFootingBottom = w.EndFootingBottom = -3.0f;
  Build();
  EXPECT_EQ(run_->CalcOut.Form().formula, "5.00*3.00*2-0.00+0.00-1.05-1.05");
  EXPECT_EQ(run_->CalcSubText.FormText(),
            "5.00*3.00*2A#B#C-(1.20*0.50*2c-0.30*0.50/2*2)#D-(1.20*0.50*2-0.30*0.50/2*2)#E");
  EXPECT_EQ(run_->CalcOut.Form().value, "27.90");
  EXPECT_EQ(run_->CalcOut.Conc().formula, "5.00*3.00*0.150-0.08-0.08");
  EXPECT_EQ(run_->CalcSubText.ConcText(),
            "5.00*3.00*0.150A#B#C-(0.150*1.20*0.50c-0.150*0.30*0.50/2)#D-(0.150*1.20*0.50c-0.150*0.30*0.50/2)");
  EXPECT_EQ(run_->CalcOut.Conc().value, "2.09");
  // A column at the end (type 2) is no footing: nothing there.
  w.EndMemType = 2;
  Build();
  EXPECT_EQ(run_->CalcOut.Form().formula, "5.00*3.00*2-0.00+0.00-1.05");
}

// Strips: one longer than the wall is cut to L (and keeps the cut length),
// one of height 0 leaves its row empty, the row numbers follow the strips;
// the first ExtraPourLowerCount strips are the girder's below.
TEST_F(WallFormulas, ExtraPourRows) {
  auto& w = Wall();
  w.ExtraPourCount = 3;
  w.ExtraPourLowerCount = 1;
  w.ExtraPourLength = {};
  w.ExtraPourHeight = {};
  w.ExtraPourLength[0] = 6.0f;
  w.ExtraPourHeight[0] = 0.2f;
  w.ExtraPourLength[1] = 2.0f;
  w.ExtraPourLength[2] = 1.0f;
  w.ExtraPourHeight[2] = 0.1f;
  Build();
  EXPECT_EQ(w.ExtraPourLength[0], 5.0f);
  EXPECT_EQ(run_->CalcOut.ConcRow(10).formula, "-(5.00*0.200*0.150)");
  EXPECT_EQ(run_->CalcOut.ConcRow(10).value, "-0.15");
  EXPECT_EQ(run_->CalcOut.ConcRowName(10), "下梁打増控除");
  EXPECT_EQ(run_->CalcOut.FormRow(10).formula, "-(5.00*0.200*2)");
  EXPECT_EQ(run_->CalcOut.FormRow(10).quantity, "=-2.00*1");
  EXPECT_EQ(run_->CalcOut.ConcRow(11).formula, "");
  EXPECT_EQ(run_->CalcOut.FormRow(11).value, "");
  EXPECT_EQ(run_->CalcOut.ConcRow(12).formula, "-(1.00*0.100*0.150)");
  EXPECT_EQ(run_->CalcOut.ConcRowName(12), "上梁打増控除");
  EXPECT_EQ(run_->CalcOut.FormRowName(12), "上梁打増控除");
  // The main rows do not change.
  EXPECT_EQ(run_->CalcOut.Conc().formula, "5.00*3.00*0.150");
  EXPECT_EQ(run_->CalcSubText.ConcText(), "5.00*3.00*0.150A#B#C#D");
  EXPECT_EQ(run_->CalcOut.Conc().quantity, "=2.25*1");
}

// A chain whose end stays open (the floor's last segment continues into
// nothing) is reported and not computed; the other walls are.
TEST_F(WallPass, OpenChainReportedAndSkipped) {
  Load(1);
  run_->Store.Plan(1).PlanLineList.at(3).SetWallTo(-1);
  CalcWallsOfFloor(*run_);
  ASSERT_EQ(run_->Messages().size(), 1u);
  EXPECT_EQ(run_->Messages()[0], "壁「WX」の配置が途中で切れています（基礎）。この壁は計算しません。");
  EXPECT_EQ(run_->CalcOutList.size(), 2u);
  EXPECT_EQ(run_->MiscCalcOutLists[1].size(), 1u);
}

TEST_F(WallPass, SpecRowByLongestLeadingName) {
  Load(1);
  auto& w = run_->Work.s;
  const std::pair<const char*, int> cases[] = {{"W15A", 4}, {"W15B", 2}, {"W1", 1}, {"X1", 0}};
  for (const auto& [name, row] : cases) {
    w.WallName = name;
    LoadWallSpecItems(*run_);
    EXPECT_EQ(w.SpecRow, row) << name;
    EXPECT_NEAR(w.WallBlindingMargin[0], 0.1f, 1e-6) << name;
  }
}

TEST_F(WallPass, LengthUnderTheWallLessOpeningsAtItsFoot) {
  Load(1);
  auto& w = run_->Work.s;
  w.FoundationWallFlag = 1;
  w.ClearLength = 6.0f;
  w.MemberCount = 1;
  w.BlindingThickness = 0.05f;
  w.WallBaseThickness = 0.6f;
  w.WallBlindingMargin[0] = 0.1f;
  const std::tuple<std::int32_t, const char*, const char*> cases[] = {
      {10, "0.9*2.0", "5.10*0.80*0.050"},  // reaches the foot
      {5, "0.9*2.0", "6.00*0.80*0.050"},   // in the middle
      {1, "0.9*2.0", "5.10*0.80*0.050"},
      {11, "0.9*2.0", "6.00*0.80*0.050"},  // full width in the middle
      {12, "0.9*2.0", "6.00*0.80*0.050"},  // full width from the top
      {13, "0.9*2.0", "5.10*0.80*0.050"},  // full height: reaches the foot
      {14, "0.9*2.0", "5.10*0.80*0.050"},
      {15, "0.9*2.0", "5.10*0.80*0.050"},
      {310, "0.9*2.0FG1", "5.10*0.80*0.050"},  // a girder suffix: position 10
      {305, "0.9*2.0FG1", "6.00*0.80*0.050"},
  };
  for (const auto& [code, name, formula] : cases) {
    w.OpeningList = {{name, code, 1}};
    run_->ClearCalcOut();
    CalcWallBlinding(*run_);
    EXPECT_EQ(run_->CalcOut.Lower(TCalcOutRec::kBlindConc).formula, formula) << code;
    EXPECT_EQ(w.OpeningList[0].name, name) << "the list keeps the name as placed";
  }
  // Openings covering the clear length: no blinding, rubble "0.00".
  w.OpeningList = {{"6.0*2.0", 1, 1}};
  run_->ClearCalcOut();
  CalcWallBlinding(*run_);
  CalcWallRubble(*run_);
  EXPECT_EQ(run_->CalcOut.Lower(TCalcOutRec::kBlindConc).value, "");
  EXPECT_EQ(run_->CalcOut.Lower(TCalcOutRec::kRubbleConc).value, "0.00");
}

TEST_F(WallPass, InclinedWallHeight) {
  // W2 on X2 of 1F/RG (points 1 and 3, x 5): moved 0.3 in x on this floor
  // only, 2.8 high, h0 0: H = sqrt(0.09 + 7.84), about 2.816; equal lengths
  // on both floors keep L.
  Load(2);
  auto& w = run_->Work.s;
  auto& pts = run_->Store.Plan(2).PlanPointList;
  w.WallStartPoint = 1;
  w.WallEndPoint = 3;
  w.UpperGirderName = "G1";
  w.TopHeightGiven1 = w.TopHeightGiven2 = 0;
  w.WallHeight = 2.8f;
  w.LenL = 6.0f;
  AdjustInclinedWall(*run_);  // the same place on both floors: not inclined
  EXPECT_NEAR(w.WallHeight, 2.8f, 1e-6);
  EXPECT_NEAR(w.LenL, 6.0f, 1e-6);
  pts.at(1).SetDX(0.3f);
  pts.at(3).SetDX(0.3f);
  AdjustInclinedWall(*run_);
  EXPECT_NEAR(w.WallHeight, std::sqrt(0.09f + 7.84f), 1e-5);
  EXPECT_NEAR(w.WallHeight, 2.816f, 1e-3);
  EXPECT_NEAR(w.LenL, 6.0f, 1e-5);
  // A given top height: nothing is corrected.
  w.WallHeight = 2.8f;
  w.TopHeightGiven1 = 1;
  AdjustInclinedWall(*run_);
  EXPECT_NEAR(w.WallHeight, 2.8f, 1e-6);
}

// Floor 2 (B1F/1G) of the multi-floor sample: W1 (0.25) on both segments of
// Y1 (x 0 to 12) and on X1 (y 0 to 6), top heights 3.2 at both ends, between
// C1 columns (0.8 square, centred): L 12 - 0.4 - 0.4 = 11.20 and
// 6 - 0.8 = 5.20. The given heights empty the upper girder's name (G1);
// FG1 on the floor below lies under both walls. No lower items or
// earthwork: not a foundation wall.
TEST_F(WallPass, SampleFloorTwoLineByLine) {
  Load(2, "multi");
  CalcWallsOfFloor(*run_);
  EXPECT_TRUE(run_->Messages().empty());
  const std::string expected =
      "0 | W1 |  | 0  [#1.1]Y1:X1～X3..上梁()/下梁(FG1)/C1/ C1.... |  | \n"
      "101 | コンクリート | Fc21 | 11.20*3.20*0.250 | =8.96*1 | 8.96\n"
      "201 | 型枠 |  | 11.20*3.20*2-0.00+0.00 | =71.68*1 | 71.68\n"
      "0 | W1 |  | 1  [#3.1]X1:Y1～Y2..上梁()/下梁(FG1)/C1/ C1.... |  | \n"
      "101 | コンクリート | Fc21 | 5.20*3.20*0.250 | =4.16*1 | 4.16\n"
      "201 | 型枠 |  | 5.20*3.20*2-0.00+0.00 | =33.28*1 | 33.28\n";
  EXPECT_EQ(test::DumpResultFile(*run_->Staged("W-Level1KT_2.mrn")), expected);
  // The chain over Y1's two segments is one wall; the walk went on after it.
  ASSERT_EQ(run_->MemberSumList.size(), 1u);
  EXPECT_EQ(run_->MemberSumList[0].Count(), 2);
  EXPECT_EQ(run_->MemberSumList[0].ConcTotal(0), "13.12");
}

// W1 on Y1 of 基礎 with its element (part 5, line 0, position 0) 2.0 deep
// and 0.5 more below the floor: the wall (H 3.00 + lower items 0.10)
// stands partly above the ground, so the surplus is the share d / 0.10 of
// blinding + gravel (0.09 + 0.09): 2.0 -> 3.60, 2.5 -> 4.50.
TEST_F(WallPass, EarthworkOfTheWallsElement) {
  UseWallElement(2.0f, 0.5f);
  for (const int mode : {0, 1}) {
    host_.ZandoMode = mode;
    Load(1);
    CalcWallsOfFloor(*run_);
    ASSERT_FALSE(run_->CalcOutList.empty());
    const TCalcOutRec& out = run_->CalcOutList[0];
    const auto surplus = out.Earth(TCalcOutRec::kSurplusSoil);
    const auto exca = out.Earth(TCalcOutRec::kExcavation);
    if (mode == 0) {
      EXPECT_EQ(surplus.formula, "4.50");
      EXPECT_EQ(surplus.value, "4.50");
      EXPECT_EQ(exca.formula, "3.60-4.50");
      EXPECT_EQ(exca.value, "-0.90");
    } else {
      EXPECT_EQ(surplus.formula, "3.60");
      EXPECT_EQ(surplus.value, "3.60");
      EXPECT_EQ(exca.formula, "");
      EXPECT_EQ(exca.value, "0.00");  // as the filing writes an empty value
    }
    // The wall on Y2 has no element: pass 0 only, whole wall below ground.
    EXPECT_EQ(run_->CalcOutList[1].Earth(TCalcOutRec::kSurplusSoil).formula, "0.09+0.09+2.30");
  }
  host_ = CalcHost();
}

TEST_F(WallPass, SectionLookUps) {
  Load(2);
  // "F" names from floor 1's list, others from the run's floor.
  EXPECT_NEAR(GirderSectionDepth(*run_, "FG1"), 0.8f, 1e-6);
  EXPECT_NEAR(GirderSectionDepth(*run_, "G1"), 0.7f, 1e-6);
  EXPECT_EQ(GirderSectionDepth(*run_, ""), 0.0f);
  EXPECT_EQ(GirderSectionDepth(*run_, "G9"), 0.0f);
  // Unknown or empty names give the default 0.
  EXPECT_EQ(ColumnEndValue(*run_, "C9"), 0);
  EXPECT_EQ(BaseColumnEndValue(*run_, ""), 0);
  EXPECT_EQ(FootingEndValue(*run_, "F9"), 0);
  // A section whose switch is off gives 100, else its value.
  Load(2, "multi");
  auto& c1 = run_->Store.Sections.ColumnLists.at(2).at(0);
  auto& f1 = run_->Store.Sections.FootingList.at(0);
  ASSERT_EQ(c1.Name(), "C1");
  ASSERT_EQ(f1.Name(), "F1");
  c1.SetAt<std::uint8_t>(321, 0);
  f1.SetAt<std::uint8_t>(249, 0);
  EXPECT_EQ(ColumnEndValue(*run_, "C1"), 100);
  EXPECT_EQ(FootingEndValue(*run_, "F1"), 100);
  c1.SetAt<std::uint8_t>(321, 1);
  c1.SetAt<std::int32_t>(324, 7);
  f1.SetAt<std::uint8_t>(249, 1);
  f1.SetAt<std::int32_t>(252, 3);
  EXPECT_EQ(ColumnEndValue(*run_, "C1"), 7);
  EXPECT_EQ(FootingEndValue(*run_, "F1"), 3);
  Load(2);
  // A girder suffix on an opening name takes the girder's depth.
  run_->Store.FittingList.push_back({"SD1", "G1", "1", {"1.8", "2.0", "0", "0", "0"}});
  run_->Work.s.OpeningName = "SD1G1";
  EXPECT_NEAR(OpeningArea(*run_, 205), 1.8f * 2.7f, 1e-4);
  EXPECT_EQ(run_->Work.s.OpeningText, "SD1?(1.800*2.700)");
}

TEST_F(WallPass, ChainEndsAndSkippedSegments) {
  Load(1);
  auto& lines = run_->Store.Plan(1).PlanLineList;
  // Y2's end point stored as 10000 + 3 is point 3; X1 deleted (kind -1)
  // with its wall name still set gives no wall; X2 (WX) loses its name.
  lines.at(1).SetWallTo(lines.at(1).WallTo() + 10000);
  lines.at(2).SetKind(-1);
  lines.at(3).SetWallName("");
  CalcWallsOfFloor(*run_);
  EXPECT_TRUE(run_->Messages().empty());
  ASSERT_EQ(run_->CalcOutList.size(), 2u);
  // The deleted X1 names no crossing line at the start.
  EXPECT_EQ(run_->CalcOutList[1].Caption(), "1  [#2.1]Y2:～X2..上梁()/下梁()// ....");
  EXPECT_TRUE(run_->MiscCalcOutLists[1].empty());
  // Without the crossing wall the walls run from point to point: 5.00.
  EXPECT_EQ(run_->CalcOutList[1].Conc().formula, "5.00*3.00*0.150");
}

TEST(WallOpeningTexts, FixedFittingSizesTidied) {
  struct Case {
    const char* in;
    bool width;
    const char* out;
  } const cases[] = {{"8888", true, "W"}, {"8888", false, "H"}, {"2.100", false, "2.1"},
                     {"0.900", true, "0.9"}, {"2.000", false, "2"}, {"1.00", true, "1."}, {"1.5", true, "1.5"}};
  for (const auto& c : cases) EXPECT_EQ(TidyFittingSize(c.in, c.width), c.out) << c.in;
}

TEST_F(WallPass, WallTypeByOpenings) {
  Load(1);
  auto& w = run_->Work.s;
  w.WallName = "W1";
  w.OpeningList = {{"A", 13, 1}, {"B", 15, 1}};
  ClassifyWallType(*run_);
  EXPECT_EQ(w.WallPartType, 3);
  w.OpeningList = {{"A", 210, 1}};  // a girder suffix: position 10
  ClassifyWallType(*run_);
  EXPECT_EQ(w.WallPartType, 2);
  w.WallName = "pw1";
  ClassifyWallType(*run_);
  EXPECT_EQ(w.WallPartType, 1);
}

// An extra-concrete record on segment 0 of `line`, in use unless told.
TExtraConcreteRec StripRecord(std::int32_t line, std::int32_t code, TFloatPoint a, TFloatPoint b, float length,
                              float height, std::uint8_t inUse = 1) {
  TExtraConcreteRec r;
  r.SetAt<std::int32_t>(TExtraConcreteRec::kLine, line);
  r.SetAt<std::int32_t>(TExtraConcreteRec::kFirstSegment, 0);
  r.SetAt<std::int32_t>(TExtraConcreteRec::kSegmentCount, 1);
  r.SetAt<float>(TExtraConcreteRec::kLength, length);
  r.SetAt<float>(TExtraConcreteRec::kEndAX, a.X);
  r.SetAt<float>(TExtraConcreteRec::kEndAY, a.Y);
  r.SetAt<float>(TExtraConcreteRec::kEndBX, b.X);
  r.SetAt<float>(TExtraConcreteRec::kEndBY, b.Y);
  r.SetAddedHeight(height);
  r.SetAt<std::int32_t>(TExtraConcreteRec::kPositionCode, code);
  r.SetAt<std::uint8_t>(TExtraConcreteRec::kInUse, inUse);
  return r;
}

// W2 on X2 of 1F/RG (t 0.180, from point 1 (5, 0) to point 3 (5, 6)) over
// FG1 on X2 of 基礎 (one segment, A = B). Strips on top of FG1 (codes 1
// and 4) come first as "下梁打増控除"; a strip with one end on the wall runs
// from that end to the wall's end beyond it: the finish end (y 6) for end
// point 1 when FG1 starts at the wall's start, the start end (y 0) for end
// point 2; a girder drawn the other way swaps the two. Records under FG1
// (code 2), out of use or on another line are not taken from below. The
// wall's own floor adds its strips after them as "上梁打増控除": the 2.0 m
// strip of the fixture and one with its second end off the wall, to y 6.
TEST_F(WallPass, ExtraConcreteFromTheFloorBelow) {
  struct Case {
    bool reversed;
    TFloatPoint a1, b1, a2, b2;
  } const cases[] = {
      {false, {5, 5}, {5, 7}, {5, -1}, {5, 0.5f}},
      {true, {5, 7}, {5, 5}, {5, 0.5f}, {5, -1}},
  };
  for (const auto& c : cases) {
    Load(2);
    auto& below = run_->Store.Plan(1);
    if (c.reversed) {
      auto& fg1 = below.PlanLineList.at(3);
      const std::int32_t from = fg1.FromPoint();
      fg1.SetFromPoint(fg1.ToPoint());
      fg1.SetToPoint(from);
    }
    below.ExtraConcreteList = {
        StripRecord(3, 1, {5, 1}, {5, 3}, 2.0f, 0.25f),  StripRecord(3, 4, c.a1, c.b1, 2.0f, 0.1f),
        StripRecord(3, 1, c.a2, c.b2, 2.0f, 0.05f),      StripRecord(3, 2, {5, 1}, {5, 3}, 2.0f, 0.3f),
        StripRecord(3, 1, {5, 1}, {5, 3}, 2.0f, 0.4f, 0), StripRecord(2, 1, {0, 1}, {0, 3}, 2.0f, 0.5f),
    };
    const float own = run_->Store.Plan(2).ExtraConcreteList.at(0).AddedHeight();
    run_->Store.Plan(2).ExtraConcreteList.push_back(StripRecord(3, 5, {5, 5}, {5, 7}, 2.0f, 0.15f));
    CalcWallsOfFloor(*run_);
    ASSERT_EQ(run_->CalcOutList.size(), 1u) << c.reversed;
    const TCalcOutRec& out = run_->CalcOutList[0];
    EXPECT_NE(out.Caption().find("下梁(FG1)"), std::string::npos);
    EXPECT_EQ(run_->Work.s.ExtraPourLowerCount, 3) << c.reversed;
    EXPECT_EQ(run_->Work.s.ExtraPourCount, 5) << c.reversed;
    const std::pair<const char*, const char*> rows[] = {
        {"-(2.00*0.250*0.180)", "下梁打増控除"},
        {"-(1.00*0.100*0.180)", "下梁打増控除"},
        {"-(0.50*0.050*0.180)", "下梁打増控除"},
        {nullptr, "上梁打増控除"},
        {"-(1.00*0.150*0.180)", "上梁打増控除"},
    };
    for (int i = 0; i < 5; ++i) {
      const auto& [formula, name] = rows[i];
      const std::string f = formula ? formula : "-(2.00*" + FormatFixed3(own) + "*0.180)";
      EXPECT_EQ(out.ConcRow(10 + i).formula, f) << c.reversed << " row " << 10 + i;
      EXPECT_EQ(out.ConcRowName(10 + i), name) << c.reversed << " row " << 10 + i;
      EXPECT_EQ(out.FormRowName(10 + i), name) << c.reversed << " row " << 10 + i;
    }
    EXPECT_EQ(out.ConcRow(15).formula, "");
  }
}

// W1 on Y1 of 基礎 under FG1 drawn at 3.0 at both ends (no wall heights
// given: H 3.00 from the girder's levels, so the strips stay), with the
// fixture's opening, a 2.0 m strip under FG1 of 0.2 and its element 2.0
// deep with 0.5 below the floor. Concrete and formwork as in the bay;
// the strip -(2.00 x 0.200 x 0.150) = -0.06 and -(2.00 x 0.200 x 2) = -0.80
// in rows of their own. The element's depths d 2.0 and 2.0 + 0.5 lie within
// the wall and its lower items (3.00 + 0.10): the surplus is
// d / 0.10 x (0.09 + 0.09), 3.60 and 4.50; the surplus line takes the
// second, the excavation line the difference 3.60 - 4.50.
TEST_F(WallPass, FoundationWallWithStripAndElementLineByLine) {
  UseWallElement(2.0f, 0.5f);
  Load(1);
  auto& y1 = run_->Store.Plan(1).PlanLineList.at(0);
  y1.SetWallLevel1(9999.0f);
  y1.SetWallLevel2(9999.0f);
  y1.SetGirderName("FG1");
  y1.SetBottomLevel1(3.0f);
  y1.SetBottomLevel2(3.0f);
  run_->Store.Plan(1).ExtraConcreteList = {StripRecord(0, 2, {1, 0}, {3, 0}, 2.0f, 0.2f)};
  CalcWallsOfFloor(*run_);
  const std::string dump = test::DumpResultFile(*run_->Staged("W-Level1KT_1.mrn"));
  const std::string first = dump.substr(0, dump.find("0 | W1 |  | 1"));
  const std::string expected =
      "0 | W1 |  | 0  [#1.1]Y1:X1～X2..上梁(FG1)/下梁()// .......0.9*2.0 |  | \n"
      "101 | コンクリート | Fc21 | 5.10*3.00*0.150-0.27 | =2.03*1 | 2.03\n"
      "102 | 上梁打増控除 | Fc21 | -(2.00*0.200*0.150) | =-0.06*1 | -0.06\n"
      "201 | 型枠 |  | 5.10*3.00*2-3.60+0.00 | =27.00*1 | 27.00\n"
      "202 | 上梁打増控除 |  | -(2.00*0.200*2) | =-0.80*1 | -0.80\n"
      "301 | 捨コン |  | 5.10*0.35*0.050 | =0.09*1 | 0.09\n"
      "501 | 地業 |  | 5.10*0.35*0.050 | =0.09*1 | 0.09\n"
      "801 | 根切 |  | 3.60-4.50 |  | -0.90\n"
      "1201 | 残土 |  | 4.50 | =4.50*1 | 4.50\n";
  EXPECT_EQ(first, expected);
  host_ = CalcHost();
}

// The corner a strip from below runs to when the wall lies over two girder
// segments (FG1 on Y1 of the sample's 基礎, segments A and B): a wall from
// point 0 (0, 0) to point 2 (12, 0) has A < B, its end point 1 runs to
// the finish end and its end point 2 to the start end; a wall from point 1
// (6, 0) back to point 0 has A > B and the other way round. At (0, 0) the
// wall runs on to the far face of W1 on X1 (0.25 thick): that corner lies at
// x -0.125.
TEST_F(WallPass, StripCornersOverTwoGirderSegments) {
  struct Case {
    std::int32_t start, end;
    TFloatPoint a1, b1, a2, b2;
    float first, second;
  } const cases[] = {
      {0, 2, {10, 0}, {14, 0}, {-2, 0}, {1, 0}, 2.0f, 1.125f},
      {1, 0, {5, 0}, {7, 0}, {-1, 0}, {0.5f, 0}, 1.0f, 0.625f},
  };
  for (const auto& c : cases) {
    Load(2, "multi");
    auto strip = [](TFloatPoint a, TFloatPoint b) {
      TExtraConcreteRec r = StripRecord(0, 1, a, b, 3.0f, 0.1f);
      r.SetAt<std::int32_t>(TExtraConcreteRec::kSegmentCount, 2);
      return r;
    };
    run_->Store.Plan(1).ExtraConcreteList = {strip(c.a1, c.b1), strip(c.a2, c.b2)};
    auto& w = run_->Work.s;
    w.WallFirstSeg = w.WallLastSeg = 0;
    w.WallStartPoint = c.start;
    w.WallEndPoint = c.end;
    w.ExtraPourCount = 0;
    w.LineMemberMode = 2;
    LoadWallPlanData(*run_);
    EXPECT_EQ(w.LowerGirderName, "FG1") << c.start;
    ASSERT_EQ(w.ExtraPourCount, 2) << c.start;
    EXPECT_NEAR(w.ExtraPourLength[0], c.first, 1e-3) << c.start;
    EXPECT_NEAR(w.ExtraPourLength[1], c.second, 1e-3) << c.start;
  }
}

// Measuring a strip with one end on the wall draws the wall on its axis;
// the wall's own length and clear length stay as they were.
TEST_F(WallPass, StripMeasurementKeepsTheWallsLength) {
  Load(2);
  CalcWallsOfFloor(*run_);
  auto& w = run_->Work.s;
  run_->Store.Plan(2).ExtraConcreteList = {StripRecord(3, 2, {5, 5.5f}, {5, 8}, 3.0f, 0.1f)};
  w.LenL = 4.321f;
  w.ClearLength = 4.123f;
  w.EndFace1 = 0.25f;
  w.ExtraPourCount = 0;
  CollectWallExtraConcrete(*run_);
  ASSERT_EQ(w.ExtraPourCount, 1);
  EXPECT_NEAR(w.ExtraPourLength[0], 0.5f, 1e-5);
  EXPECT_EQ(w.LenL, 4.321f);
  EXPECT_EQ(w.ClearLength, 4.123f);
  EXPECT_EQ(w.EndFace1, 0.25f);
}

// X2 of both floors drawn as a half circle about (5, 3), radius 3, from
// point 1 (5, 0) through (8, 3) to point 3 (5, 6); W2 on it is 3π = 9.42
// long. Over the arc girder FG1 the wall finds its lower girder (H 2.80)
// and takes the strips on top of it: one wholly on the wall at its own
// length, one from (8, 3) to the finish end, a quarter circle 4.71 (its
// record says 5.0). Its own floor's strip from (8, 3) to the start end is
// also a quarter circle, cut to the record's 2.0; the fixture's strip on
// the chord is off the arc. Under a straight FG1 the arc wall finds no
// girder: H 3.5 - 0.05 - 0.7 = 2.75 and no strips from below.
TEST_F(WallPass, ArcWallOverTheGirderBelow) {
  auto arc = [](excavation::TPlanLineRec& s) {
    s.SetKind(2);
    s.SetArcCX(5);
    s.SetArcCY(3);
    s.SetArcR(-3);
    s.SetArcFrom(1);
    s.SetArcTo(3);
    s.SetWallArcFrom(1);
    s.SetWallArcTo(3);
  };
  for (const bool arcBelow : {true, false}) {
    Load(2);
    arc(run_->Store.Plan(2).PlanLineList.at(3));
    if (arcBelow) arc(run_->Store.Plan(1).PlanLineList.at(3));
    run_->Store.Plan(1).ExtraConcreteList = {StripRecord(3, 1, {8, 3}, {5, 6}, 4.71f, 0.2f),
                                             StripRecord(3, 1, {8, 3}, {5, 7}, 5.0f, 0.1f)};
    run_->Store.Plan(2).ExtraConcreteList.push_back(StripRecord(3, 2, {5, -1}, {8, 3}, 2.0f, 0.3f));
    CalcWallsOfFloor(*run_);
    ASSERT_EQ(run_->CalcOutList.size(), 1u);
    const TCalcOutRec& out = run_->CalcOutList[0];
    if (arcBelow) {
      EXPECT_EQ(run_->Work.s.LowerGirderName, "FG1");
      EXPECT_EQ(out.Conc().formula, "9.42*2.80*0.180");
      EXPECT_EQ(out.ConcRow(10).formula, "-(4.71*0.200*0.180)");
      EXPECT_EQ(out.ConcRow(11).formula, "-(4.71*0.100*0.180)");
      EXPECT_EQ(out.ConcRow(12).formula, "-(2.00*0.300*0.180)");
      EXPECT_EQ(out.ConcRowName(12), "上梁打増控除");
      EXPECT_EQ(out.ConcRow(13).formula, "");
    } else {
      EXPECT_EQ(run_->Work.s.LowerGirderName, "");
      EXPECT_EQ(out.Conc().formula, "9.42*2.75*0.180");
      EXPECT_EQ(out.ConcRow(10).formula, "-(2.00*0.300*0.180)");
      EXPECT_EQ(out.ConcRow(11).formula, "");
    }
  }
}

// An opening placed on the second segment of a wall chain (W1 over both
// segments of Y1 on B1F/1G of the sample) is deducted: 0.9 x 2.0 x 0.250.
TEST_F(WallPass, OpeningOnALaterSegmentOfTheChain) {
  Load(2, "multi");
  TFixAllRec r;
  r.SetStrAt(8, 12, "0.9*2.0");
  r.SetAt<std::int32_t>(24, 5);
  r.SetAt<std::int32_t>(48, 0);
  r.SetAt<std::int32_t>(52, 1);
  run_->Store.Plan(2).FixAllList.push_back(r);
  CalcWallsOfFloor(*run_);
  ASSERT_EQ(run_->CalcOutList.size(), 2u);
  EXPECT_EQ(run_->CalcOutList[0].Conc().formula, "11.20*3.20*0.250-0.45");
  const std::string caption = run_->CalcOutList[0].Caption();
  EXPECT_EQ(caption.substr(caption.size() - 14), ".......0.9*2.0");
  EXPECT_EQ(run_->CalcOutList[1].Conc().formula, "5.20*3.20*0.250");
}

// A negative height is reported and enters the formulas as 0: no negative
// volume, area or surplus soil.
TEST_F(WallPass, NegativeHeightComputedAsZero) {
  Load(1);
  auto& seg = run_->Store.Plan(1).PlanLineList.at(1);
  seg.SetWallLevel1(-1.0f);
  seg.SetWallLevel2(-1.0f);
  CalcWallsOfFloor(*run_);
  ASSERT_GE(run_->Messages().size(), 1u);
  EXPECT_EQ(run_->Messages()[0].rfind("高さがゼロか、マイナス値になっている壁があります\r\n基礎   W1     壁長5.10m", 0), 0u);
  const TCalcOutRec& out = run_->CalcOutList.at(1);
  EXPECT_EQ(out.Conc().formula, "5.10*0.00*0.150");
  EXPECT_EQ(out.Conc().value, "0.00");
  EXPECT_EQ(out.Form().formula, "5.10*0.00*2-0.00+0.00");
  EXPECT_EQ(out.Form().value, "0.00");
  EXPECT_EQ(out.Earth(TCalcOutRec::kSurplusSoil).formula, "0.09+0.09+0.00");
}

// W1 over the three segments of Y1 (points 0 to 3, x 0 to 12, no walls
// crossing at its ends): one wall of L 12.00 whose opening sits on the third
// segment: 0.9 x 2.0 x 0.150 = 0.27 off 5.40, 3.60 off 72.00. Blinding and
// gravel 12.00 x 0.35 x 0.050 = 0.21; the ground at 0 lies above the wall's
// foot, so the surplus is the whole wall. The walk goes on at Y2's first
// segment: W1 again, L 4.00.
TEST_F(WallPass, WallOverThreeSegmentsLineByLine) {
  Load(1, "chain");
  CalcWallsOfFloor(*run_);
  EXPECT_TRUE(run_->Messages().empty());
  const std::string expected =
      "0 | W1 |  | 0  [#1.1]Y1:X1～X4..上梁()/下梁()// .......0.9*2.0 |  | \n"
      "101 | コンクリート | Fc21 | 12.00*3.00*0.150-0.27 | =5.13*1 | 5.13\n"
      "201 | 型枠 |  | 12.00*3.00*2-3.60+0.00 | =68.40*1 | 68.40\n"
      "301 | 捨コン |  | 12.00*0.35*0.050 | =0.21*1 | 0.21\n"
      "501 | 地業 |  | 12.00*0.35*0.050 | =0.21*1 | 0.21\n"
      "1201 | 残土 |  | 0.21+0.21+5.13 |  | 5.55\n"
      "0 | W1 |  | 1  [#2.1]Y2:X1～X2..上梁()/下梁()// .... |  | \n"
      "101 | コンクリート | Fc21 | 4.00*3.00*0.150 | =1.80*1 | 1.80\n"
      "201 | 型枠 |  | 4.00*3.00*2-0.00+0.00 | =24.00*1 | 24.00\n"
      "301 | 捨コン |  | 4.00*0.35*0.050 | =0.07*1 | 0.07\n"
      "501 | 地業 |  | 4.00*0.35*0.050 | =0.07*1 | 0.07\n"
      "1201 | 残土 |  | 0.07+0.07+1.80 |  | 1.94\n";
  EXPECT_EQ(test::DumpResultFile(*run_->Staged("W-Level1KT_1.mrn")), expected);
}

// Height 0 (no top heights on floor 1) and length 0 (the wall ends where it
// starts): the height message first, then the length message; the wall is
// still filed.
TEST_F(WallPass, HeightAndLengthZeroTwoMessages) {
  Load(1);
  auto& seg = run_->Store.Plan(1).PlanLineList.at(1);
  seg.SetWallLevel1(9999.0f);
  seg.SetWallLevel2(9999.0f);
  seg.SetWallTo(seg.WallFrom());
  CalcWallsOfFloor(*run_);
  ASSERT_GE(run_->Messages().size(), 2u);
  EXPECT_EQ(run_->Messages()[0].rfind("高さがゼロか、マイナス値になっている壁があります\r\n基礎   W1     壁長", 0), 0u);
  EXPECT_EQ(run_->Messages()[1].rfind("壁長がゼロか、マイナス値になっている壁があります\r\n基礎   W1     壁高0.00m\r\n[#2.1]Y2:", 0),
            0u);
  ASSERT_EQ(run_->CalcOutList.size(), 2u);
  EXPECT_EQ(run_->CalcOutList[1].Conc().formula, "0.00*0.00*0.150");
}

// W2 on X2 of 1F/RG (L 6.00, t 0.180, H 2.80 from the girders): given top
// heights, the haunch formula and the later of two sections of its name.
TEST_F(WallPass, HeightsHaunchAndSectionOnTheUpperFloor) {
  struct Case {
    const char* what;
    std::function<void(CalcRun&)> change;
    const char* formula;
    const char* upper;
  };
  auto heights = [](float a, float b) {
    return [a, b](CalcRun& run) {
      auto& seg = run.Store.Plan(2).PlanLineList.at(3);
      seg.SetWallLevel1(a);
      seg.SetWallLevel2(b);
    };
  };
  const Case cases[] = {
      {"from the girders", [](CalcRun&) {}, "6.00*2.80*0.180", "G1"},
      {"given 2.4 and 2.6", heights(2.4f, 2.6f), "6.00*2.50*0.180", ""},
      {"given at the start only", heights(2.4f, 9999.0f), "6.00*2.40*0.180", ""},
      {"given at the end only", heights(9999.0f, 2.6f), "6.00*2.60*0.180", ""},
      {"haunch h/4", [](CalcRun& run) {
         for (auto& sec : run.Store.Sections.WallList) {
           if (sec.Name() == "W2") sec.SetStrAt(TWallSecRec::kTaperHeight, TWallSecRec::kTaperCap, "h/4");
         }
       }, "6.00*2.10*0.180+6.00*0.70*0.180", "G1"},
      {"the later section", [](CalcRun& run) {
         auto later = run.Store.Sections.WallList.back();
         later.SetAt<float>(TWallSecRec::kThickTop, 0.2f);
         run.Store.Sections.WallList.push_back(later);
       }, "6.00*2.80*0.200", "G1"},
      // A foundation wall above floor 1 under FG1 (level -0.05, depth 0.8)
      // without top heights: its lower level is 0.0, H = 3.5 - 0.05 - 0.8.
      {"under a foundation girder", [](CalcRun& run) {
         run.Store.Plan(2).PlanLineList.at(3).SetGirderName("FG1");
       }, "6.00*2.65*0.180", "FG1"},
  };
  for (const auto& c : cases) {
    Load(2);
    run_->Store.Plan(2).ExtraConcreteList.clear();
    c.change(*run_);
    CalcWallsOfFloor(*run_);
    ASSERT_EQ(run_->CalcOutList.size(), 1u) << c.what;
    EXPECT_EQ(run_->CalcOutList[0].Conc().formula, c.formula) << c.what;
    EXPECT_EQ(run_->Work.s.UpperGirderName, c.upper) << c.what;
  }
}

// The girder under the wall: none on floor 1 (levels 0.0); FG1 at -0.05
// under W2; none when the segment below is gone (9999.0, no name).
TEST_F(WallPass, LowerGirderOfTheWall) {
  struct Case {
    int floor;
    bool deleteBelow;
    float level;
    const char* name;
  } const cases[] = {{1, false, 0.0f, ""}, {2, false, -0.05f, "FG1"}, {2, true, 9999.0f, ""}};
  for (const auto& c : cases) {
    Load(c.floor);
    if (c.deleteBelow) run_->Store.Plan(1).PlanLineList.at(3).SetKind(-1);
    auto& w = run_->Work.s;
    w.WallFirstSeg = w.WallLastSeg = 3;
    w.WallStartPoint = 1;
    w.WallEndPoint = 3;
    w.ExtraPourCount = 0;
    LoadWallPlanData(*run_);
    EXPECT_EQ(w.LowerLevel1, c.level) << c.floor << c.deleteBelow;
    EXPECT_EQ(w.LowerLevel2, c.level) << c.floor << c.deleteBelow;
    EXPECT_EQ(w.LowerGirderName, c.name) << c.floor << c.deleteBelow;
    EXPECT_EQ(w.ExtraPourCount, 0);
  }
}

// Items under a wall that is not a foundation wall (W2 on 1F/RG, row 5 given
// rubble 0.10 and item 4 of 0.20 by volume): no blinding or gravel, rubble
// "0.00", item 4 over the clear length and the gravel width 0.18 + 2 x 0.1.
TEST_F(WallPass, LowerItemsOfAnOrdinaryWall) {
  Load(2, "wb", [](LowerItemTables& lower) {
    lower.LowerItemNames[4] = "砕石";
    lower.LowerItemKinds[4] = 3;
    lower.LowerItemTable[5].SetCode(3, 3);
    lower.LowerItemTable[5].SetFactor(3, 0.1f);
    lower.LowerItemTable[5].SetCode(4, 4);
    lower.LowerItemTable[5].SetFactor(4, 0.2f);
  });
  CalcWallsOfFloor(*run_);
  ASSERT_EQ(run_->CalcOutList.size(), 1u);
  const TCalcOutRec& out = run_->CalcOutList[0];
  EXPECT_EQ(out.Lower(TCalcOutRec::kBlindConc).formula, "");
  EXPECT_EQ(out.Lower(TCalcOutRec::kGravel).formula, "");
  EXPECT_EQ(out.Lower(TCalcOutRec::kRubbleConc).value, "0.00");
  EXPECT_EQ(out.Lower(TCalcOutRec::kRubbleForm).value, "0.00");
  EXPECT_EQ(out.OtherLower(4).formula, "6.00*0.38*0.200");
  EXPECT_EQ(out.OtherLower(4).value, "0.46");
  EXPECT_EQ(out.Earth(TCalcOutRec::kSurplusSoil).formula, "");
}

// W1 on Y1 of 基礎 with a gravel bed but no blinding, its element 2.0 deep
// with nothing below the floor (belowexca 0): pass 0 only, no excavation
// line; the wall stands partly above the ground, so the surplus is
// 2.0 / 0.05 x (0 + 0.09) = 3.60, the missing blinding counting 0.
TEST_F(WallPass, GravelWithoutBlindingAndNothingBelowTheFloor) {
  UseWallElement(2.0f, 0.0f);
  Load(1, "wb", [](LowerItemTables& lower) { lower.LowerItemTable[5].SetCode(1, 0); });
  CalcWallsOfFloor(*run_);
  const TCalcOutRec& out = run_->CalcOutList.at(0);
  EXPECT_EQ(out.Lower(TCalcOutRec::kBlindConc).formula, "");
  EXPECT_EQ(out.Lower(TCalcOutRec::kGravel).value, "0.09");
  EXPECT_EQ(out.Earth(TCalcOutRec::kSurplusSoil).formula, "3.60");
  EXPECT_EQ(out.Earth(TCalcOutRec::kSurplusSoil).value, "3.60");
  EXPECT_EQ(out.Earth(TCalcOutRec::kExcavation).formula, "");
  host_ = CalcHost();
}

// The caption of the floor's first wall on X1 (first segment of line 3 of
// the wall bay) between Y1 and Y2, pieces joined in order; its text in the
// files is the CP932 of the same pieces.
TEST_F(WallPass, CaptionPiecesInOrder) {
  Load(1);
  auto& w = run_->Work.s;
  w.WallName = "W1";
  w.WallFirstSeg = w.WallLastSeg = 2;
  w.WallStartPoint = 0;
  w.WallEndPoint = 2;
  w.WallCount = 0;
  w.WallPartType = 2;
  w.UpperGirderName = "G1";
  w.LowerGirderName = "FG1";
  w.StartMemName = "F1";
  w.StartMemType = 1;
  w.StartUpName = "C1";
  w.EndMemName = "C2";
  w.EndMemType = 2;
  w.OpeningList = {{"SD1", 10, 1}, {"AW2", 5, 2}};
  w.MemberCount = 1;
  run_->ClearCalcOut();
  run_->ClearCalcSubText();
  BuildWallDetail(*run_);
  const std::vector<std::string> pieces = {"0", "  ", "[#", "3", ".", "1", "]", "X1", ":", "Y1", "～", "Y2", "..",
                                           "(垂壁)", "上梁(", "G1", ")/下梁(", "FG1", ")/", "左端:", "F1", "(", "C1",
                                           ")", "/ ", "C2", "....", "...", "SD1", "...", "AW2", "(", "2", ")"};
  std::string joined, cp932;
  for (const auto& p : pieces) {
    joined += p;
    cp932 += ToCp932(p);
  }
  const std::string caption = run_->CalcOutList.at(0).Caption();
  EXPECT_EQ(caption, joined);
  EXPECT_EQ(ToCp932(caption), cp932);
  EXPECT_EQ(BuildWallCaption(*run_), joined.substr(3));
  // A footing without a member above keeps its parentheses.
  w.StartUpName.clear();
  EXPECT_NE(BuildWallCaption(*run_).find(")/左端:F1()/ C2...."), std::string::npos);
}

// The per-name totals of a wall: its rubble formwork stays out; an
// extra-pour row adds to the total of the kind it holds, here the wall's own
// kind 2.
TEST_F(WallPass, TotalsOfAWallsRows) {
  Load(1);
  auto& w = run_->Work.s;
  w.WallName = "W1";
  w.WallFirstSeg = w.WallLastSeg = 0;
  w.WallStartPoint = 0;
  w.WallEndPoint = 1;
  w.MemberCount = 1;
  w.ConcreteKind = 2;
  w.AddedConcKinds.fill(0);
  run_->ClearCalcOut();
  run_->ClearCalcSubText();
  run_->CalcOut.SetConc({"5.00*3.00*0.150", "=2.25*1", "2.25"});
  run_->CalcOut.SetConcRow(10, {"-(2.00*0.300*0.150)", "=-0.09*1", "-0.09"});
  run_->CalcOut.SetConcRowKind(10, 2);
  run_->CalcOut.SetLower(TCalcOutRec::kRubbleForm, {"5.00*0.100*2", "=1.00*1", "1.00"});
  BuildWallDetail(*run_);
  ASSERT_EQ(run_->MemberSumList.size(), 1u);
  EXPECT_EQ(run_->MemberSumList[0].ConcTotal(2), "2.16");
  EXPECT_EQ(run_->MemberSumList[0].ConcTotal(0), "0.00");
  EXPECT_EQ(run_->MemberSumList[0].ItemTotal(TCalcOutRec::kRubbleForm), "0.00");
}

}  // namespace
