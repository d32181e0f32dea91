// The girder pass on fixture projects: texts of the result records and
// lines, the base data and the walk over the chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "calc/calc_lines.h"
#include "calc/calc_loaders.h"
#include "calc/line_geometry.h"
#include "calc/result_files.h"
#include "excavation/excavation_files.h"
#include "calc_test_support.h"
#include "members/girder_pass.h"
#include "members/standard_passes.h"
#include "platform/files.h"
#include "support/calc_dump.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;
using namespace mirn::members;

namespace {

constexpr int kA1Segment = 10;  // the arc line A1 of the fixture

class GirderPass : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    test::RunFixtureWriter({"line-members", dir_->path() + "/lm"});
    test::RunFixtureWriter({"project-multi", dir_->path() + "/multi"});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  CalcRun& Load(const std::string& project, int floor) {
    inputs_ = test::InputsOf(*dir_ / project, floor);
    if (run_) {
      std::destroy_at(run_.get());
      std::construct_at(run_.get(), inputs_, host_);
    } else {
      run_ = std::make_unique<CalcRun>(inputs_, host_);
    }
    LoadSpecTables(*run_);
    LoadCalcSectionLists(*run_);
    LoadPlanData(*run_);
    LoadComplexData(*run_);
    run_->StartPass(4);
    return *run_;
  }
  // The records of a girder pass run on the loaded floor.
  void Pass() { CalcGirdersOfFloor(*run_); }
  const TCalcOutRec* Find(const std::string& caption) {
    for (const auto& r : run_->CalcOutList) {
      if (r.Caption().find(caption) != std::string::npos) return &r;
    }
    return nullptr;
  }

  static test::TempDir* dir_;
  CalcInputs inputs_;
  CalcHost host_;
  std::unique_ptr<CalcRun> run_;
};
test::TempDir* GirderPass::dir_ = nullptr;

// Floor 1 of the multi-floor sample: FG1 on the four outer lines between F1
// footings under C1 columns, FG2 on X2 on its strip footing F3 (its
// earthwork goes to the footing pass). FG1: 0.50 x 1.80, tops -3.20
// (section), lower-item row 2: blinding and gravel 0.05, margins 0.1.
// Y1: points 0 (0, 0) to 2 (12, 0); the C1 columns above (0.8) leave 11.20;
// the F1 footings (2.4) leave a clear length of 9.60, blinding width
// 0.50 + 2 x 0.10 = 0.70. Each end: F1's top -5.8 + 0.8 = -5.0 meets the
// girder bottom -3.2 - 1.8 = -5.0, so nothing is deducted ("-0.00").
// FG2 (0.45 x 1.10, bottom -4.30) on X2 from (6, 0) to (6, 6): L = 6.00 -
// 0.70 = 5.30 between the C2 faces above. At both ends it lies over F2,
// whose top -5.7 + 0.7 = -5.0 lies 0.70 below it: the gap is filled over the
// footing's overhang (1.8 - 0.7) / 2 = 0.55: 0.45 x 0.70 x 0.55 = 0.17 of
// concrete and 2 x 0.70 x 0.55 + 0.45 x 0.70 = 1.09 of formwork; concrete
// 0.45 x 1.10 x 5.30 + 0.34 = 2.9635, formwork 11.66 + 2.18. Ground -0.30 (header,
// floor 1): D = -0.3 + 5.0 + 0.10 = 4.80, Hb = 1.90: surplus
// G + Bl + C + L x W x (D - Hb) = 11.20 x 0.500 x 2.90 = 16.24. No
// element: the second stage ends at once and leaves the quantity empty.
// Y2 as Y1. X1 and X3 (6 m): L = 6 - 0.8 = 5.20, 0.50 x 1.80 x 5.20 = 4.68,
// 1.80 x 2 x 5.20 = 18.72; clear 6 - 2.4 = 3.60: 3.60 x 0.70 x 0.05 =
// 0.126; surplus 5.20 x 0.500 x 2.90 = 7.54.
TEST_F(GirderPass, SampleFloorOneLineByLine) {
  Load("multi", 1);
  Pass();
  EXPECT_TRUE(run_->Messages().empty()) << run_->Messages()[0];
  const Bytes* g = run_->Staged("G-Level1KT_1.mrn");
  ASSERT_NE(g, nullptr);
  const auto fg1 = [](const char* head, const char* l, const char* conc, const char* form, const char* clear,
                      const char* lower, const char* surplus, const char* surplusValue) {
    const std::string b = std::string(clear) + "*0.70*0.050 | =" + lower + "*1 | " + lower + "\n";
    return "0 | FG1 |  | " + std::string(head) + "   F1(C1)--F1(C1)左梁天-3.20m  右梁天-3.20m |  | \n" +
           "101 | コンクリート | Fc21 | 0.50*1.80*" + l + "-0.00-0.00 | =" + conc + "*1 | " + conc + "\n" +
           "201 | 型枠 |  | 1.80*2*" + l + "-0.00-0.00 | =" + form + "*1 | " + form + "\n" + "301 | 捨コン |  | " +
           b + "501 | 地業 |  | " + b + "1201 | 残土 |  | " + surplus + " |  | " + surplusValue + "\n";
  };
  const std::string x2 =
      "0 | FG2 |  | 3  X2:Y1～Y2..   F2(C2)--F2(C2)左梁天-3.20m  右梁天-3.20m |  | \n"
      "101 | コンクリート | Fc21 | 0.45*1.10*5.30+0.17+0.17 | =2.96*1 | 2.96\n"
      "201 | 型枠 |  | 1.10*2*5.30+1.09+1.09 | =13.84*1 | 13.84\n";
  EXPECT_EQ(test::DumpResultFile(*g),
            fg1("0  Y1:X1～X3..", "11.20", "10.08", "40.32", "9.60", "0.34", "0.34+0.34+10.08+16.24", "27.00") +
                fg1("1  Y2:X1～X3..", "11.20", "10.08", "40.32", "9.60", "0.34", "0.34+0.34+10.08+16.24", "27.00") +
                fg1("2  X1:Y1～Y2..", "5.20", "4.68", "18.72", "3.60", "0.13", "0.13+0.13+4.68+7.54", "12.48") + x2 +
                fg1("4  X3:Y1～Y2..", "5.20", "4.68", "18.72", "3.60", "0.13", "0.13+0.13+4.68+7.54", "12.48"));
  // Five girders, one summary record for FG1 with count 4.
  EXPECT_EQ(run_->CalcOutList.size(), 5u);
  ASSERT_EQ(run_->MemberSumList.size(), 2u);
  EXPECT_EQ(run_->MemberSumList[0].Name(), "FG1");
  EXPECT_EQ(run_->MemberSumList[0].Count(), 4);
  EXPECT_EQ(run_->MemberSumList[0].ConcTotal(0), "29.52");  // 10.08 x 2 + 4.68 x 2
  EXPECT_EQ(run_->MemberSumList[0].ItemTotal(5), "0.00");   // no excavation
  // FG2's strip footing: one base record.
  const Bytes* base = run_->Staged(kBaseDataFile);
  ASSERT_NE(base, nullptr);
  ASSERT_EQ(base->size(), 4u + 72u);
  const auto recs = DecodeCounted<TBaseDataRec>(*base, "base").records;
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].StripName(), "F3");
  EXPECT_EQ(recs[0].Reserved32(), 0);
  EXPECT_EQ(recs[0].PositionText(), "X2:Y1～Y2..");
  EXPECT_NEAR(recs[0].GirderWidth(), 0.45f, 1e-5);
  EXPECT_NEAR(recs[0].GirderDepth(), 1.1f, 1e-5);
  EXPECT_NEAR(recs[0].GirderVolume(), 2.96f, 1e-5);
}

TEST_F(GirderPass, TextsOfPlainAndFoundationGirders) {
  // H1: 6 m without end members. A girder of 0.40 x 0.80 and a foundation
  // girder of the same size (with blinding, gravel and rubble of row 2).
  Load("lm", 2);
  Pass();
  const TCalcOutRec* g = Find("H1:");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Conc(), (QuantityTexts{"0.40*0.80*6.00", "=1.92*1", "1.92"}));
  EXPECT_EQ(g->Form(), (QuantityTexts{"0.80*2*6.00+2.40", "=12.00*1", "12.00"}));
  EXPECT_EQ(g->Lower(TCalcOutRec::kBlindConc).value, "0.00");  // not a foundation girder
  EXPECT_EQ(g->Earth(TCalcOutRec::kSurplusSoil).value, "0.00");
  Load("lm", 1);
  Pass();
  const TCalcOutRec* f = Find("H1:");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Form(), (QuantityTexts{"0.80*2*6.00", "=9.60*1", "9.60"}));
  EXPECT_EQ(f->Lower(TCalcOutRec::kBlindConc), (QuantityTexts{"6.00*0.60*0.050", "=0.18*1", "0.18"}));
  EXPECT_EQ(f->Lower(TCalcOutRec::kRubbleForm), (QuantityTexts{"6.00*0.100*2", "=1.20*1", "1.20"}));
  EXPECT_EQ(f->Lower(TCalcOutRec::kBlindForm).value, "0.00");  // girders have no blinding formwork
  // Ground 0 (header) above bottom -0.80 with T 0.20: surplus R+G+Bl+C, no depth term.
  EXPECT_EQ(f->Earth(TCalcOutRec::kSurplusSoil).formula, "0.36+0.18+0.18+1.92");
  // The caption byte for byte.
  const TCalcOutRec* x1 = Find("X1:");
  ASSERT_NE(x1, nullptr);
  EXPECT_EQ(ToCp932(x1->Caption()), ToCp932("2  X1:Y1～Y2..   F1--F2左梁天-0.50m  右梁天-0.50m"));
  EXPECT_NE(ToCp932(x1->Caption()).find("\x81\x60"), std::string::npos);
  // "DummyN" with nothing above: the crossing girder names the end.
  const TCalcOutRec* y1 = Find("Y1:X3～X4..");
  ASSERT_NE(y1, nullptr);
  EXPECT_NE(y1->Caption().find("F2(C6)--FG7左梁天"), std::string::npos);
  // FG5 (twice) and FG7 stand on the strip footing F3: three base records.
  EXPECT_EQ(run_->Staged(kBaseDataFile)->size(), 4u + 3 * 72u);
}

TEST_F(GirderPass, ConcreteAndFormworkEndPieces) {
  Load("lm", 1);
  auto& w = run_->Work.s;
  const struct {
    float bottom, footTop, slope, top;
    const char* wall;
    int mode;
    const char* number;
  } cases[] = {
      {0.30f, 0.0f, 0.0f, 1.10f, "", 2, "+0.06"},   // gap 0.30 filled
      {1.20f, 0.0f, 0.0f, 2.00f, "", 3, ""},        // gap 1.20 above the fill limit 1.0
      {0.30f, 0.0f, 0.0f, 1.10f, "W2", 1, ""},      // a wall on the girder's end
      {-0.20f, 0.0f, 0.0f, 0.60f, "", 4, "-0.04"},  // overlap deducted
  };
  for (const auto& c : cases) {
    run_->StartPass(4);
    w.FirstSeg = w.LastSeg = 6;  // X1
    run_->Store.Plan(1).PlanLineList[6].SetStr<88, 6>(c.wall);
    w.GirderName = "FG4";
    w.MemberCount = 1;
    w.ConcreteFlag = 1;
    w.WidthMid = w.WidthStart = w.WidthEnd = 0.4f;
    w.DepthMid = w.DepthStart = w.DepthEnd = 0.8f;
    w.LenL = 6.0f;
    w.StartMemType = 1;
    w.StartMemName = "F1";
    w.StartFootingKnown = 1;
    w.EndFace1 = 0.5f;
    w.BottomStart = c.bottom;
    w.StartFootingTop = c.footTop;
    w.StartFootingSlope = c.slope;
    w.TopLevelStart = c.top;
    BuildGirderConcrete(*run_);
    EXPECT_EQ(w.ConcreteEndModeStart, c.mode) << c.bottom << c.wall;
    EXPECT_EQ(run_->CalcOut.Conc().formula, "0.40*0.80*6.00" + std::string(c.number)) << c.mode;
  }
  EXPECT_EQ(run_->CalcSubText.ConcText(), "0.40*0.80*6.00ABC-(0.40*0.20*0.50c-0.40*0.00*0.50/2)D");
  // The fill of case 2 in the detail text.
  run_->StartPass(4);
  w.FirstSeg = w.LastSeg = 6;
  run_->Store.Plan(1).PlanLineList[6].SetStr<88, 6>("");
  w.ConcreteFlag = 1;
  w.MemberCount = 1;
  w.WidthMid = w.WidthStart = w.WidthEnd = 0.4f;
  w.DepthMid = w.DepthStart = w.DepthEnd = 0.8f;
  w.LenL = 6.0f;
  w.StartMemType = 1;
  w.StartMemName = "F1";
  w.StartFootingKnown = 1;
  w.EndFace1 = 0.5f;
  w.BottomStart = 0.3f;
  BuildGirderConcrete(*run_);
  EXPECT_EQ(run_->CalcSubText.ConcText(), "0.40*0.80*6.00ABC0.40*0.30*0.50c+0.40*0.00*0.50/2D");
  EXPECT_EQ(run_->CalcOut.Conc().value, "1.98");
  // Concrete switched off: no value, no concrete value for the base data.
  w.ConcreteFlag = 0;
  run_->ClearCalcOut();
  BuildGirderConcrete(*run_);
  EXPECT_EQ(run_->CalcOut.Conc().value, "");
  EXPECT_EQ(w.GirderConcreteValue, 0.0f);
}

TEST_F(GirderPass, FormworkZonesAndCoveredSlope) {
  Load("lm", 2);
  auto& w = run_->Work.s;
  w.GirderName = "G4";
  w.GirderKind = 2;
  w.MemberCount = 1;
  w.FormworkFlag = 1;
  w.WidthMid = 0.4f;
  w.WidthStart = 0.6f;
  w.WidthEnd = 0.4f;
  w.DepthMid = 0.8f;
  w.DepthStart = 1.0f;
  w.DepthEnd = 0.8f;
  w.EndZoneStart = 1.5f;
  w.LenL = 6.0f;
  BuildGirderFormwork(*run_);
  // Side of the zone: sqrt(1.50^2 + 0.10^2) = 1.50; soffit sqrt(1.50^2 + 0.20^2) = 1.51 x 0.50.
  EXPECT_EQ(run_->CalcOut.Form().formula, "0.80*2*4.50+0.90*2*1.50+1.80+0.76");
  EXPECT_EQ(run_->CalcSubText.FormText(), "0.80*2*4.50A+0.90*2*1.50BC+1.80D+0.76EFG");
}

TEST_F(GirderPass, EarthworkByTheGroundLevel) {
  Load("lm", 1);
  auto& w = run_->Work.s;
  auto setUp = [&](float ground) {
    run_->StartPass(4);
    run_->ClearCalcOut();
    w.FirstSeg = w.LastSeg = 11;
    w.GirderKind = 1;
    w.EarthworkFlag = 1;
    w.MemberCount = 1;
    w.WidthMid = 0.4f;
    w.DepthMid = 0.8f;
    w.LenL = w.ClearLength = 6.0f;
    w.BottomStart = w.BottomEnd = -0.8f;
    w.RefLevelStart = w.RefLevelEnd = ground;
    w.BlindingThickness = 0.05f;
    w.GravelThickness = 0.05f;
    w.GravelMargin = 0.1f;
    run_->Flags.PassWork1 = 0.10f;
    run_->CalcOut.SetConc({"", "", "1.92"});
    run_->CalcOut.SetLower(TCalcOutRec::kBlindConc, {"", "", "0.18"});
    run_->CalcOut.SetLower(TCalcOutRec::kGravel, {"", "", "0.18"});
  };
  // Ground exactly at the top of the layers (Dr = Hb = 0.90): no depth term.
  setUp(0.0f);
  CalcGirderEarthwork(*run_);
  EXPECT_EQ(run_->CalcOut.Earth(TCalcOutRec::kSurplusSoil).formula, "0.18+0.18+1.92");
  EXPECT_EQ(run_->CalcOut.Earth(TCalcOutRec::kSurplusSoil).value, "2.28");
  // Ground 0.02 above the blinding's bottom (case 3): 0.4 of the blinding.
  setUp(-0.78f - 0.05f);
  CalcGirderEarthwork(*run_);
  EXPECT_EQ(run_->CalcOut.Earth(TCalcOutRec::kSurplusSoil).formula, "0.18+0.07");
  // Layers above the ground: embankment (0.40 + 2 x 0.10) x 6.00 x 0.50.
  setUp(-1.40f);
  CalcGirderEarthwork(*run_);
  EXPECT_EQ(run_->CalcOut.Earth(TCalcOutRec::kEmbankment), (QuantityTexts{"0.60*6.00*0.50", "=1.80*1", "1.80"}));
  // A girder of kind 2 gets nothing.
  setUp(0.0f);
  w.GirderKind = 2;
  CalcGirderEarthwork(*run_);
  EXPECT_EQ(run_->CalcOut.Earth(TCalcOutRec::kSurplusSoil).value, "");
}

TEST_F(GirderPass, ElementBelowTheFloorSplitsTheSurplus) {
  Load("lm", 1);
  auto& w = run_->Work.s;
  // The element of H1 (line 7, position 0): bottom 1.5 below the ground,
  // 0.5 of it below the floor.
  excavation::TExcaElementRec e;
  e.set_CPart(2);
  e.Set<std::int32_t, excavation::exca_layout::kCi>(7);
  e.set_cj(0);
  e.set_Cdepth(-1.5f);
  e.Set<float, excavation::exca_layout::kBelowexca>(0.5f);
  for (int mode : {0, 1}) {
    host_.ExcaList = {e};
    host_.ExcaCount = 1;
    host_.ZandoMode = mode;
    run_->StartPass(4);
    run_->ClearCalcOut();
    w.FirstSeg = w.LastSeg = 11;
    w.GirderKind = 1;
    w.EarthworkFlag = 1;
    w.MemberCount = 1;
    w.WidthMid = 0.4f;
    w.DepthMid = 0.8f;
    w.LenL = w.ClearLength = 6.0f;
    run_->Flags.PassWork1 = 0.1f;
    run_->CalcOut.SetConc({"", "", "1.92"});
    CalcGirderEarthwork(*run_);
    const auto surplus = run_->CalcOut.Earth(TCalcOutRec::kSurplusSoil);
    const auto exca = run_->CalcOut.Earth(TCalcOutRec::kExcavation);
    if (mode == 0) {
      // Stage 0: D 1.5 > Hb 0.9: + 6.00 x 0.400 x 0.60 = 1.44 (3.36);
      // stage 1: D -(Cdepth - belowexca) = 2.0: + 6.00 x 0.400 x 1.10 = 2.64
      // (4.56). The empty gravel and blinding texts enter as empty operands.
      EXPECT_EQ(surplus.formula, "++1.92+2.64");
      EXPECT_EQ(exca.formula, "3.36-4.56");
      EXPECT_EQ(exca.value, "-1.20");
    } else {
      EXPECT_EQ(surplus.formula, "++1.92+1.44");
      EXPECT_EQ(exca.value, "");
    }
  }
}

TEST_F(GirderPass, AnEmptyPlanWritesBothFilesEmpty) {
  Load("lm", 1);
  run_->Store.Plan(1).PlanLineList.clear();
  Pass();
  EXPECT_EQ(run_->Staged("G-Level1KT_1.mrn")->size(), 4u);
  EXPECT_EQ(run_->Staged(kBaseDataFile)->size(), 4u);
}

TEST_F(GirderPass, AGirderWithoutSectionIsReportedAndSkippedButCounted) {
  Load("lm", 3);
  // Floor 3: b4, G4, ... all have sections; rename the first girder.
  run_->Store.Plan(3).PlanLineList[0].SetStr<48, 6>("ZZ9");
  Pass();
  ASSERT_FALSE(run_->Messages().empty());
  EXPECT_NE(run_->Messages()[0].find("ZZ9"), std::string::npos);
  ASSERT_FALSE(run_->CalcOutList.empty());
  EXPECT_EQ(run_->CalcOutList[0].Caption().substr(0, 3), "1  ");  // number 0 went to ZZ9
}

TEST_F(GirderPass, ShiyoRowByTheLongestPrefix) {
  Load("lm", 1);
  auto& w = run_->Work.s;
  const struct {
    const char* name;
    int row;
  } cases[] = {
      {"FG12", 3},   // F (0) and FG1 (3) match: the longer
      {"FG2", 2},    // FG in rows 2 and 5: the first
      {" FG1 ", 3},  // blanks around the name
      {"fg1", 6},    // fg matches fg1 only
      {"Fx", 0},     // only F
      {"GX", 0},     // no match: row 0
  };
  for (const auto& c : cases) {
    w.GirderKind = 1;
    w.GirderName = c.name;
    LookUpGirderSpec(*run_);
    EXPECT_EQ(w.SpecRow, c.row) << c.name;
  }
  w.GirderName = "FG12";
  LookUpGirderSpec(*run_);
  EXPECT_FLOAT_EQ(w.BlindingMargin, 0.15f);
  EXPECT_FLOAT_EQ(w.GravelMargin, 0.25f);
  EXPECT_FLOAT_EQ(GirderFillLimit(*run_), 1.0f);
}

TEST_F(GirderPass, SectionSetsZonesLevelsAndStripFooting) {
  Load("lm", 2);
  auto& w = run_->Work.s;
  auto setUp = [&](const char* name, const char* startMark, const char* endMark, float level1) {
    run_->StartPass(4);
    w.GirderName = name;
    w.StartMark = startMark;
    w.EndMark = endMark;
    w.PlanLevelStart = level1;
    w.PlanLevelEnd = 9999.0f;
    return LookUpGirderSection(*run_);
  };
  ASSERT_TRUE(setUp("G6", "a", "C", 1.5f));
  EXPECT_EQ(w.GirderKind, 2);
  EXPECT_EQ(w.GirderSecIndex, 2);
  EXPECT_FLOAT_EQ(w.WidthStart, 0.6f);   // set A at "a"
  EXPECT_FLOAT_EQ(w.DepthStart, 1.0f);
  EXPECT_EQ(w.EndZoneStartText, "L/4");  // differs from the centre
  EXPECT_FLOAT_EQ(w.WidthEnd, 0.4f);     // set C at "C"
  EXPECT_EQ(w.EndZoneEndText, "");       // equal to the centre
  EXPECT_FLOAT_EQ(w.TopLevelStart, 1.5f);
  EXPECT_FLOAT_EQ(w.TopLevelEnd, 0.0f);  // 9999: the section's level
  EXPECT_FLOAT_EQ(w.BottomStart, 0.5f);
  EXPECT_EQ(run_->Flags.MemberTypeCode, 2);
  EXPECT_NEAR(run_->Flags.PassWork1, 0.20f, 1e-6);  // row 2: 0.05 + 0.05 + 0.10
  EXPECT_FLOAT_EQ(w.RubbleThickness, 0.10f);
  // "F" names come from floor 1's list; FG5 stands on F3 (0.25 + 0.15).
  ASSERT_TRUE(setUp("FG5", "A", "A", 9999.0f));
  EXPECT_EQ(w.GirderKind, 1);
  EXPECT_EQ(w.StripName, "F3");
  EXPECT_NEAR(w.DepthMid, 0.8f - 0.4f, 1e-6);
  EXPECT_NEAR(w.DepthStart, 0.8f - 0.4f, 1e-6);
  EXPECT_FALSE(setUp("G9", "A", "A", 0.0f));  // floor 3's girder is not on floor 2
  EXPECT_FALSE(run_->Messages().empty());
}

TEST_F(GirderPass, EndMembersAndTheirFloorAbove) {
  Load("lm", 1);
  auto& w = run_->Work.s;
  w.StartPoint = 1;  // F2 under the column C6
  w.EndPoint = 3;    // "DummyN" with nothing above
  FindGirderEndMembers(*run_);
  EXPECT_EQ(w.StartMemName, "F2");
  EXPECT_EQ(w.StartMemType, 1);
  EXPECT_EQ(w.StartUpName, "C6");
  EXPECT_EQ(w.EndMemName, "DummyN");
  EXPECT_EQ(w.EndMemType, 1);
  EXPECT_EQ(w.EndUpName, "");
  EXPECT_FLOAT_EQ(w.RefLevelStart, 0.0f);  // the header's ground level of floor 1
  ResolveEndMemberLevels(*run_);
  EXPECT_EQ(w.StartFootingKnown, 1);
  EXPECT_FLOAT_EQ(w.StartFootingTop, 1.5f + 0.5f);
  EXPECT_EQ(w.EndFootingKnown, 0);  // no footing section "DummyN": no end piece
  // The top floor has no names above; upper floors have reference level 0.
  Load("lm", 3);
  w.StartPoint = 1;
  w.EndPoint = 2;
  FindGirderEndMembers(*run_);
  EXPECT_EQ(w.StartUpName, "");
  EXPECT_FLOAT_EQ(w.RefLevelStart, 0.0f);
}

TEST_F(GirderPass, AHundredExtraConcreteRecordsPerGirderAreKept) {
  Load("lm", 2);
  auto& list = run_->Store.Plan(2).ExtraConcreteList;
  for (int i = 0; i < 150; ++i) {
    TExtraConcreteRec r;
    r.Set<std::int32_t, TExtraConcreteRec::kLine>(7);  // H1
    r.Set<std::int32_t, TExtraConcreteRec::kFirstSegment>(0);
    list.push_back(r);
  }
  Pass();
  const auto& msgs = run_->Messages();
  EXPECT_EQ(std::count_if(msgs.begin(), msgs.end(),
                          [](const std::string& m) { return m.find("100") != std::string::npos; }),
            1);
}

TEST_F(GirderPass, WallGirdersOverPlacedOpenings) {
  Load("lm", 2);
  Pass();
  // SD1G4 twice with code 205 on H1: one wall girder of count 2; with code
  // 206 a second one; SR1G4 round: length 2 x 0.45; FX1 becomes
  // "0.900*2.000" (no wall girder); FX9 stays and is reported; SD1G4 on the
  // second segment of the wall on Y2 counts.
  std::vector<const TCalcOutRec*> wallGirders;
  for (const auto& r : run_->CalcOutList) {
    if (r.Caption().rfind("(壁梁) ", 0) == 0) wallGirders.push_back(&r);
  }
  ASSERT_EQ(wallGirders.size(), 4u);
  // The wall on Y2 comes first in segment order: the opening on its second segment.
  EXPECT_EQ(wallGirders[0]->Caption(), "(壁梁) SD1");
  EXPECT_EQ(wallGirders[0]->Name(), "G4");
  EXPECT_EQ(wallGirders[0]->Conc().formula, "0.40*0.80*1.80");
  EXPECT_EQ(wallGirders[0]->Conc().quantity, "=0.58*1");
  EXPECT_EQ(wallGirders[1]->Caption(), "(壁梁) SD1");
  EXPECT_EQ(wallGirders[1]->Conc().quantity, "=0.58*2");
  EXPECT_EQ(wallGirders[1]->Conc().value, "0.58");
  EXPECT_EQ(wallGirders[2]->Conc().quantity, "=0.58*1");  // code 206
  EXPECT_EQ(wallGirders[3]->Caption(), "(壁梁) SR1");
  EXPECT_EQ(wallGirders[3]->Conc().formula, "0.40*0.80*0.90");
  const auto& msgs = run_->Messages();
  EXPECT_EQ(std::count(msgs.begin(), msgs.end(), "FX異常"), 1);
  // Summed under G4: the girders of the floor named G4 and the wall girders.
  const auto sum = std::find_if(run_->MemberSumList.begin(), run_->MemberSumList.end(),
                                [](const TMemberSumRec& m) { return m.Name() == "G4"; });
  ASSERT_NE(sum, run_->MemberSumList.end());
  EXPECT_EQ(sum->Count(), 5 + 5);  // five girders G4, wall girders 2 + 1 + 1 + 1
}

TEST_F(GirderPass, TheWalkSkipsNamelessAndDeletedChainsAndNumbersTheGirders) {
  Load("lm", 2);
  // Floor 2: B5, G4 on Y1; G4 over the three segments of Y2; G4 on A1, H1,
  // H2. Delete the segment of A1.
  run_->Store.Plan(2).PlanLineList[kA1Segment].SetKind(-1);
  Pass();
  std::vector<std::string> captions;
  for (const auto& r : run_->CalcOutList) captions.push_back(r.Caption().substr(0, r.Caption().find(':')));
  EXPECT_EQ(captions, (std::vector<std::string>{"0  Y1", "1  Y1", "2  Y2", "3  H1", "4  H2", "(壁梁) SD1",
                                                "(壁梁) SD1", "(壁梁) SD1", "(壁梁) SR1"}));
}

TEST_F(GirderPass, CoveredFootingSlopeIsBookedOnlyAboveOneSquareMetre) {
  Load("lm", 1);
  auto& w = run_->Work.s;
  const struct {
    float slope, face;
    float booked;
  } cases[] = {
      {0.60f, 1.00f, 0.4f * std::sqrt(1.36f) + 0.4f * 1.0f},  // S/V 0.6: 0.47 + 0.40 ... below 1.0
      {0.75f, 2.50f, 0.0f},                                    // S/V exactly 0.3: not steep
      {3.00f, 2.00f, 0.4f * std::sqrt(13.0f) + 0.4f * 1.0f},   // steep and above 1.0
  };
  for (const auto& c : cases) {
    run_->StartPass(4);
    run_->Store.FootingFormworkDeduction.fill(0);
    w.FirstSeg = w.LastSeg = 6;
    w.GirderName = "FG4";
    w.GirderKind = 1;
    w.MemberCount = 1;
    w.FormworkFlag = 1;
    w.WidthMid = w.WidthStart = w.WidthEnd = 0.4f;
    w.DepthMid = w.DepthStart = w.DepthEnd = 0.8f;
    w.LenL = 6.0f;
    w.StartMemType = 1;
    w.StartMemName = "F1";
    w.StartFootingKnown = 1;
    w.StartFootingFormKind = 3;
    w.EndFace1 = c.face;
    w.StartFootingSlope = c.slope;
    w.StartFootingTop = 0.0f;
    w.BottomStart = -1.0f;  // girder bottom 1.0 below the foot of the slope
    w.TopLevelStart = 10.0f;
    BuildGirderFormwork(*run_);
    const float expected = c.booked > 1.0f ? c.booked : 0.0f;
    EXPECT_NEAR(run_->Store.FootingFormworkDeduction[3], expected, 1e-4) << c.slope;
  }
}

TEST_F(GirderPass, OtherLowerItemsAreAreasOrVolumesByTheirKind) {
  Load("lm", 1);
  auto& lower = const_cast<CalcInputs&>(run_->In).LowerItems;
  auto& w = run_->Work.s;
  run_->StartPass(4);
  run_->Flags.MemberTypeCode = 3;
  lower.LowerItemTable[3].SetCode(3, 4);
  lower.LowerItemTable[3].SetFactor(3, 0.2f);
  w.GirderKind = 1;
  w.MemberCount = 1;
  w.WidthMid = w.WidthStart = w.WidthEnd = 0.5f;
  w.DepthMid = w.DepthStart = w.DepthEnd = 0.8f;
  w.ClearLength = 6.0f;
  w.GravelMargin = 0.1f;
  CalcGirderOtherLowerItem(*run_, 3, 4);  // 防湿ｼｰﾄ: an area
  EXPECT_EQ(run_->CalcOut.OtherLower(4), (QuantityTexts{"6.00*0.70", "=4.20*1", "4.20"}));
  EXPECT_NEAR(GirderOtherLowerItemsVolume(*run_), 0.84f, 1e-5);  // always a volume
  lower.LowerItemKinds[4] = 3;
  CalcGirderOtherLowerItem(*run_, 3, 4);
  EXPECT_EQ(run_->CalcOut.OtherLower(4).formula, "6.00*0.70*0.200");
  // Not a foundation girder: nothing.
  run_->ClearCalcOut();
  w.GirderKind = 2;
  CalcGirderOtherLowerItem(*run_, 3, 4);
  EXPECT_EQ(run_->CalcOut.OtherLower(4).formula, "");
}

TEST_F(GirderPass, OneBayBetweenTwoFootingsWithAnElementBelowTheFloor) {
  test::TempDir dir;
  test::RunFixtureWriter({"girder-bay", dir.path()});
  auto elements = excavation::DecodeExcaFile(test::ReadBytes(dir / "EEExca1.mrn"), excavation::ExcaFileExtent::Elements);
  host_.ExcaList = elements.elements;
  host_.ExcaCount = static_cast<std::int32_t>(elements.elements.size());
  const RunResult r = RunCalculation(test::InputsOf(dir.path(), 1), host_, StandardPasses());
  ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
  // FG1 0.40 x 0.80 from (0, 0) to (6, 0), top -0.50, bottom -1.30. The
  // footings (2.0 square, top -2.0 + 0.5 = -1.5) leave a clear length of
  // 4.00; nothing stands above, so L = 6.00 and each end lies 1.00 over
  // its footing. Ends: g = -1.30 - (-1.50) = 0.20 above the footing, within
  // the fill limit 1.0: concrete 0.40 x 0.20 x 1.00 = 0.08 and formwork
  // (0.20 x 1.00) x 2 + 0.20 x 0.40 = 0.48 at each end.
  // Blinding and gravel (row 2: 0.05 each, margins 0.1): 4.00 x 0.60 x 0.050.
  // Earthwork, T = 0.10, Hb = 0.90: stage 0 depth 1.50 adds
  // 6.00 x 0.400 x 0.60 = 1.44 (3.76); stage 1 (below the floor) depth
  // 1.5 + 0.3 = 1.80 adds 6.00 x 0.400 x 0.90 = 2.16 (4.48); the excavation
  // takes the difference 3.76 - 4.48.
  EXPECT_EQ(test::DumpResultFile(test::ReadBytes(dir / "G-Level1KT_1.mrn")),
            "0 | FG1 |  | 0  Y1:X1～X2..   F1--F1左梁天-0.50m  右梁天-0.50m |  | \n"
            "101 | コンクリート | Fc21 | 0.40*0.80*6.00+0.08+0.08 | =2.08*1 | 2.08\n"
            "201 | 型枠 |  | 0.80*2*6.00+0.48+0.48 | =10.56*1 | 10.56\n"
            "301 | 捨コン |  | 4.00*0.60*0.050 | =0.12*1 | 0.12\n"
            "501 | 地業 |  | 4.00*0.60*0.050 | =0.12*1 | 0.12\n"
            "801 | 根切 |  | 3.76-4.48 |  | -0.72\n"
            "1201 | 残土 |  | 0.12+0.12+2.08+2.16 | =4.48*1 | 4.48\n");
  EXPECT_EQ(test::ReadBytes(dir / "NBaseData.mrn").size(), 4u);
}

}  // namespace
