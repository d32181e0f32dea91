// The footing and footing-column passes on fixture projects: result files
// line by line, placements, shape formulas, lower items, earthwork and the
// per-name totals.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "calc/calc_lines.h"
#include "calc/calc_loaders.h"
#include "calc/result_files.h"
#include "calc_test_support.h"
#include "members/footing_pass.h"
#include "members/standard_passes.h"
#include "platform/files.h"
#include "support/calc_dump.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;
using namespace mirn::members;

namespace {

using E = TCalcOutRec::Earthwork;

class FootingPass : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    test::RunFixtureWriter({"footing-projects", dir_->path()});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string Folder(const std::string& project) { return *dir_ / project; }

  CalcRun& Load(const std::string& project, int floor, int kind = 1) {
    inputs_ = test::InputsOf(Folder(project), floor);
    if (run_) std::destroy_at(run_.get());
    if (run_) {
      std::construct_at(run_.get(), inputs_, host_);
    } else {
      run_ = std::make_unique<CalcRun>(inputs_, host_);
    }
    LoadSpecTables(*run_);
    LoadCalcSectionLists(*run_);
    LoadPlanData(*run_);
    LoadComplexData(*run_);
    run_->StartPass(kind);
    return *run_;
  }
  std::string Dump(const std::string& project, const std::string& file) {
    return test::DumpResultFile(test::ReadBytes(Folder(project) + "/" + file));
  }
  const TMemberSumRec* Sum(const std::string& name) {
    for (const auto& s : run_->MemberSumList) {
      if (s.Name() == name) return &s;
    }
    return nullptr;
  }
  const TCalcOutRec* Record(const std::string& caption) {
    for (const auto& r : run_->CalcOutList) {
      if (r.Caption() == caption) return &r;
    }
    return nullptr;
  }
  // An isolated footing of shape 1 in the work area, without lower layers.
  MemberScalars& Footing(float a, float b, float h1, float h2 = 0) {
    auto& w = run_->Work.s;
    w.MemberName = "FX";
    w.MemberCount = 1;
    w.FootingShape = 1;
    w.FootingA = a;
    w.FootingB = b;
    w.FootingH1 = h1;
    w.FootingH2 = h2;
    w.ColumnSizeX = w.ColumnSizeY = 0;
    w.ConcreteFlag = w.FormworkFlag = w.EarthworkFlag = 1;
    w.BlindingThickness = w.GravelThickness = w.RubbleThickness = 0;
    run_->Flags.MemberTypeCode = 0;
    run_->Flags.PassWork1 = 0;
    run_->Flags.StripFootingFlag = 0;
    run_->ClearCalcOut();
    return w;
  }

  static test::TempDir* dir_;
  CalcInputs inputs_;
  CalcHost host_;
  std::unique_ptr<CalcRun> run_;
};
test::TempDir* FootingPass::dir_ = nullptr;

excavation::TExcaElementRec Element(int part, int ci, float depth, float below) {
  excavation::TExcaElementRec e;
  e.set_CPart(part);
  e.set_ci(ci);
  e.set_Cdepth(depth);
  e.set_belowexca(below);
  return e;
}

// The one-footing project through the whole run: F1 2.0 x 2.0 x 0.5 at point
// 0, its bottom -1.5 from the section, ground 0 from the header, lower-item
// row 1 (blinding and gravel 0.05); the calculation 仕様 files give Fc21 and
// margins 0.1, so blinding and gravel 2.20 x 2.20 x 0.05 = 0.24. Surplus:
// D = 0 + 1.5 + 0.1 = 1.6 >= H = 0.6, so R + G + Bl + C
// = 0.00 + 0.24 + 0.24 + 2.00; no element: stage 1 ends at
// once and leaves the quantity empty. No footing column (nothing on 1F/RG).
TEST_F(FootingPass, OneFootingProjectResultFile) {
  const auto result = RunCalculation(test::InputsOf(Folder("one"), 1), host_, StandardPasses());
  EXPECT_EQ(result.status, RunStatus::Completed);
  EXPECT_EQ(Dump("one", "F-Level1KT_1.mrn"),
            "0 | F1 |  | 0 |  | \n"
            "101 | コンクリート | Fc21 | 2.00*2.00*0.50 | =2.00*1 | 2.00\n"
            "201 | 型枠 |  | (2.00*2+2.00*2)*0.50 | =4.00*1 | 4.00\n"
            "301 | 捨コン |  | 2.20*2.20*0.050 | =0.24*1 | 0.24\n"
            "501 | 地業 |  | 2.20*2.20*0.050 | =0.24*1 | 0.24\n"
            "1201 | 残土 |  | 0.00+0.24+0.24+2.00 |  | 2.48\n");
  EXPECT_EQ(test::ReadBytes(Folder("one") + "/BC-Level1KT_1.mrn").size(), 4u);
}

// Floor 1 of the multi-floor sample through the whole run. Margins 0.1, row 1
// (blinding, gravel 0.05, T = 0.10), ground -0.30 (header), bottoms -5.8 and
// -5.7 (sections), no element.
// F1 2.4 x 2.4 x 0.8 at 0, 2, 3, 5: 4.608 -> 4.61; perimeter 9.60 x 0.80;
// blinding 2.60 x 2.60 x 0.050 = 0.338; D = -0.3 + 5.8 + 0.1 = 5.6 >= 0.9.
// F2 1.8 x 1.8 x 0.7 at 1, 4: 2.268 -> 2.27; 7.20 x 0.70; 2.00 x 2.00 x 0.050.
// F3 under FG2 (base data: clear length 6 - 1.8 = 4.20, width 0.45, depth
// 1.10, level difference -4.3 + 0.3 = -4.0, volume 2.96): 1.200 x 0.40 x
// 4.20 = 2.016; formwork (0.40 + 0) x 4.20 x 2; blinding 1.40 x 4.20 x
// 0.050 = 0.294; D = 0.4 + 0.1 + 4.0 >= 0.5: the rubble text is empty, so
// "+G+Bl+C", then t = -4.0 + 1.1 <= 0 adds the girder's 2.96:
// 0.29 + 0.29 + 2.02 + 2.96 = 5.56.
// Footing columns of 1F/2G: C1 (0.8) over F1, C2 (0.7) over F2: first level
// from the header (-4.0) below the girder tops -3.20: L = -4.0; footing tops
// -5.0: H = 1.00; FG1 0.5 x 1.8 meets the footing top exactly (0.90 m2, not
// over 1.0), FG2 0.45 x 1.5 (0.675): J = 0; D1 = -0.3 + 5.0 = 4.70.
TEST_F(FootingPass, SampleFloorOneResultFiles) {
  const auto result = RunCalculation(test::InputsOf(Folder("multi"), 1), host_, StandardPasses());
  EXPECT_EQ(result.status, RunStatus::Completed) << result.DisplayText();
  const std::string f1 = "101 | コンクリート | Fc21 | 2.40*2.40*0.80 | =4.61*1 | 4.61\n"
                         "201 | 型枠 |  | (2.40*2+2.40*2)*0.80 | =7.68*1 | 7.68\n"
                         "301 | 捨コン |  | 2.60*2.60*0.050 | =0.34*1 | 0.34\n"
                         "501 | 地業 |  | 2.60*2.60*0.050 | =0.34*1 | 0.34\n"
                         "1201 | 残土 |  | 0.00+0.34+0.34+4.61 |  | 5.29\n";
  const std::string f2 = "101 | コンクリート | Fc21 | 1.80*1.80*0.70 | =2.27*1 | 2.27\n"
                         "201 | 型枠 |  | (1.80*2+1.80*2)*0.70 | =5.04*1 | 5.04\n"
                         "301 | 捨コン |  | 2.00*2.00*0.050 | =0.20*1 | 0.20\n"
                         "501 | 地業 |  | 2.00*2.00*0.050 | =0.20*1 | 0.20\n"
                         "1201 | 残土 |  | 0.00+0.20+0.20+2.27 |  | 2.67\n";
  const std::string f3 = "0 | F3 |  | \t(布基礎) X2:Y1～Y2.. |  | \n"
                         "101 | コンクリート | Fc21 | 1.200*0.40*4.20 | =2.02*1 | 2.02\n"
                         "201 | 型枠 |  | (0.40+0)*4.20*2 | =3.36*1 | 3.36\n"
                         "301 | 捨コン |  | 1.40*4.20*0.050 | =0.29*1 | 0.29\n"
                         "501 | 地業 |  | 1.40*4.20*0.050 | =0.29*1 | 0.29\n"
                         "1201 | 残土 |  | +0.29+0.29+2.02+2.96 |  | 5.56\n";
  std::string expected;
  for (const char* p : {"0", "2", "3", "5"}) expected += "0 | F1 |  | " + std::string(p) + " |  | \n" + f1;
  for (const char* p : {"1", "4"}) expected += "0 | F2 |  | " + std::string(p) + " |  | \n" + f2;
  EXPECT_EQ(Dump("multi", "F-Level1KT_1.mrn"), expected + f3);

  const auto column = [](const char* name, const char* point, const char* size, const char* form,
                         const char* conc, const char* formValue, const char* surplus) {
    const std::string s = size;
    return "0 | " + std::string(name) + " |  | " + point + " |  | \n" + "101 | コンクリート | Fc21 | " + s + "*1.00 | =" +
           conc + "*1 | " + conc + "\n" + "201 | 型枠 |  | (" + form + ")*1.00-0.00 | =" + formValue + "*1 | " +
           formValue + "\n" + "1201 | 残土 |  | " + s + "*4.70 | =" + surplus + "*1 | " + surplus + "\n";
  };
  expected.clear();
  for (const char* p : {"0", "2", "3", "5"}) {
    expected += column("C1", p, "0.80*0.80", "0.80*2+0.80*2", "0.64", "3.20", "3.01");
  }
  for (const char* p : {"1", "4"}) expected += column("C2", p, "0.70*0.70", "0.70*2+0.70*2", "0.49", "2.80", "2.30");
  EXPECT_EQ(Dump("multi", "BC-Level1KT_1.mrn"), expected);
  // The footing-column lines carry part index 11 and the part name 基礎柱.
  const auto lines = DecodeCounted<TCalcLineRec>(test::ReadBytes(Folder("multi") + "/BC-Level1KT_1.mrn"), "bc").records;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].PartIndex(), 11);
  EXPECT_EQ(lines[0].PartName(), "基礎柱");
}

// The passes' own per-name summaries: counts, the connection summaries.
TEST_F(FootingPass, SummariesOfTheSampleFloorOne) {
  Load("multi", 1, 4);
  StandardPasses()[0].run(*run_);  // the girder pass stages "NBaseData.mrn"
  run_->StartPass(1);
  CalcFootingsOfFloor(*run_);
  ASSERT_EQ(run_->MemberSumList.size(), 5u);
  const struct {
    const char* name;
    int count;
    const char* concrete;
    const char* surplus;
  } sums[] = {{"F1", 4, "18.44", "21.16"}, {"F2", 2, "4.54", "5.34"}, {"F3", 1, "2.02", "5.56"}};
  for (const auto& c : sums) {
    const TMemberSumRec* s = Sum(c.name);
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->Count(), c.count) << c.name;
    EXPECT_EQ(s->ConcTotal(0), c.concrete) << c.name;
    EXPECT_EQ(s->ItemTotal(9), c.surplus) << c.name;
    EXPECT_EQ(s->ItemTotal(1), "0.00") << c.name;  // no blinding formwork
  }
  EXPECT_EQ(run_->MemberSumList[3].Name(), "梁接続");
  EXPECT_EQ(run_->MemberSumList[3].Count(), 99999);
  EXPECT_EQ(run_->MemberSumList[4].Name(), "壁接続");
  EXPECT_EQ(run_->MemberSumList[4].FormTotal(0), "0.00");

  run_->StartPass(2);
  CalcBaseColumnsOfFloor(*run_);
  ASSERT_EQ(run_->MemberSumList.size(), 3u);
  EXPECT_EQ(Sum("C1")->Count(), 4);
  EXPECT_EQ(Sum("C2")->Count(), 2);
  EXPECT_EQ(Sum("C2")->ItemTotal(9), "4.60");
  EXPECT_EQ(run_->MemberSumList[2].Name(), "壁接続");
}

// The connection summary from the girders' deductions: -v per kind, a
// negative entry first set to 0 in the table.
TEST_F(FootingPass, ConnectionSummary) {
  std::array<float, 100> table{};
  table[3] = 1.25f;
  table[7] = -0.5f;
  const TMemberSumRec s = ConnectionSummary("梁接続", table);
  EXPECT_EQ(s.FormTotal(3), "-1.25");
  EXPECT_EQ(s.FormTotal(7), "0.00");
  EXPECT_EQ(table[7], 0.0f);
  EXPECT_EQ(s.ConcTotal(3), "0.00");
  EXPECT_EQ(s.RebarTotal(100), "0.00");
  EXPECT_EQ(s.DiameterTotal(57), "0.00");
}

// Placements of FA on floor 1 of the cases project: three records, one
// summary of count 3; ground and bottom from the point, else from the header
// and the section; the column above only where a point stands above.
TEST_F(FootingPass, PlacementsLevelsAndColumnAbove) {
  Load("cases", 1);
  auto& w = run_->Work.s;
  for (auto& p : run_->Store.Plan(1).PlanPointList) p.SetState(9999);
  w.MemberName = "FA";
  const struct {
    int point;
    float ground, bottom;
    const char* above;
  } cases[] = {{0, 0.0f, -2.0f, "C1"}, {1, 0.5f, -1.0f, ""}, {2, 0.0f, -2.0f, ""}};
  for (const auto& c : cases) {
    ASSERT_TRUE(FindNextFootingPlacement(*run_));
    EXPECT_EQ(w.PlanPointIndex, c.point);
    EXPECT_FLOAT_EQ(w.GroundLevel, c.ground) << c.point;
    EXPECT_FLOAT_EQ(w.BodyBottomLevel, c.bottom) << c.point;
    EXPECT_EQ(w.ColumnAboveName, c.above) << c.point;
  }
  EXPECT_FALSE(FindNextFootingPlacement(*run_));

  Load("cases", 1);
  CalcFootingsOfFloor(*run_);
  ASSERT_NE(Sum("FA"), nullptr);
  EXPECT_EQ(Sum("FA")->Count(), 3);
  EXPECT_EQ(Sum("FA")->ConcTotal(0), "5.40");
  for (const char* caption : {"0", "1", "2"}) EXPECT_NE(Record(caption), nullptr) << caption;
  // FS at 3 carries the column above, 0.6 wide: its sloped top counts.
  const TCalcOutRec* fs = Record("3");
  ASSERT_NE(fs, nullptr);
  EXPECT_EQ(fs->Conc().formula, "2.00*2.00*0.50+0.56");

  // On the top floor no floor above is looked at.
  Load("cases", 3);
  for (auto& p : run_->Store.Plan(3).PlanPointList) p.SetState(9999);
  w.MemberName = "FA";
  ASSERT_TRUE(FindNextFootingPlacement(*run_));
  EXPECT_TRUE(w.ColumnAboveName.empty());
  LoadColumnAboveFooting(*run_);
  EXPECT_EQ(w.ColumnSizeX, 0.0f);
}

// Strip footings from the project's "NBaseData.mrn" (no girder pass ran): a
// floor without plan points gives their lines only; a run of length 0 has no
// lower items.
TEST_F(FootingPass, StripFootingsOnly) {
  Load("cases", 1);
  run_->Store.Plan(1).PlanPointList.clear();
  CalcFootingsOfFloor(*run_);
  ASSERT_EQ(run_->CalcOutList.size(), 2u);
  const TCalcOutRec& s = run_->CalcOutList[0];
  EXPECT_EQ(s.Caption(), "\t(布基礎) X9:Y1～Y2..");
  // 1.2 wide, h1 0.30, sloped top 0.15 over the girder 0.40: (1.2 + 0.4) x
  // 0.15 / 2 = 0.12; run 0.40 / 0.15: slant sqrt(0.16 + 0.0225) = 0.43.
  EXPECT_EQ(s.Conc(), (QuantityTexts{"(1.200*0.30+0.12)*8.50", "=4.08*1", "4.08"}));
  EXPECT_EQ(s.Form(), (QuantityTexts{"(0.30+0.43)*8.50*2", "=12.41*1", "12.41"}));
  EXPECT_EQ(s.Lower(TCalcOutRec::kBlindConc).formula, "1.40*8.50*0.050");
  // D = 0.30 + 0.15 + 0.10 + 1.0 >= 0.55; t = -1.0 + 0.9 <= 0: + 3.06.
  EXPECT_EQ(s.Earth(E::kSurplusSoil).formula, "+0.60+0.60+4.08+3.06");
  // A strip footing takes no element, not even the one of the point index in hand.
  host_.ExcaList = {Element(1, 0, 0.3f, 0.0f)};
  host_.ExcaCount = 1;
  run_->StartPass(1);
  run_->Work.s.PlanPointIndex = 0;
  CalcFootingsOfFloor(*run_);
  host_ = CalcHost();
  ASSERT_EQ(run_->CalcOutList.size(), 2u);
  EXPECT_EQ(run_->CalcOutList[0].Earth(E::kSurplusSoil).formula, "+0.60+0.60+4.08+3.06");
  EXPECT_TRUE(run_->CalcOutList[0].Earth(E::kEmbankment).formula.empty());
  const TCalcOutRec& zero = run_->CalcOutList[1];
  EXPECT_EQ(zero.Conc().formula, "(1.200*0.30+0.12)*0");
  EXPECT_EQ(zero.Form().formula, "(0.30+0.43)*0.00*2");
  EXPECT_TRUE(zero.Lower(TCalcOutRec::kBlindConc).formula.empty());
  EXPECT_EQ(zero.Lower(TCalcOutRec::kGravel).value, "0.00");
  const auto lines = DecodeCounted<TCalcLineRec>(*run_->Staged("F-Level1KT_1.mrn"), "f").records;
  EXPECT_EQ(lines.size(), 7u);  // head, concrete, formwork, blinding, gravel, surplus; head of the empty run
}

// Shape formulas, the sloped top and its rounding side effect.
TEST_F(FootingPass, ConcreteAndFormworkByShape) {
  Load("cases", 1);
  auto& w = Footing(2.0f, 1.5f, 0.6f);
  CalcFootingConcrete(*run_);
  CalcFootingFormwork(*run_);
  EXPECT_EQ(run_->CalcOut.Conc(), (QuantityTexts{"2.00*1.50*0.60", "=1.80*1", "1.80"}));
  EXPECT_EQ(run_->CalcOut.Form().formula, "(2.00*2+1.50*2)*0.60");

  const struct {
    int shape;
    float a, b, e;
    const char* concrete;
    const char* formwork;
  } shapes[] = {
      {5, 3.0f, 1.0f, 2.0f, "5.00/2*1.00*0.50", "(3.00+1.00+2.00+1.41)*0.50"},
      // Four cuts 0.3 x 0.3: chamfers take 4 x 0.09 / 2, notches 4 x 0.09.
      {2, 2.0f, 2.0f, 0.0f, "(2.00*2.00-0.18)*0.50", "(2.00*2+2.00*2-2.40+1.70)*0.50"},
      {3, 2.0f, 2.0f, 0.0f, "(2.00*2.00-0.36)*0.50", "(2.00*2+2.00*2)*0.50"},
      {4, 2.0f, 2.0f, 0.0f, "(2.00*2.00-0.18)*0.50", "(2.00*2+2.00*2-2.40+1.70)*0.50"},
      {9, 2.0f, 2.0f, 0.0f, "", ""},
  };
  for (const auto& c : shapes) {
    Footing(c.a, c.b, 0.5f);
    w.FootingShape = c.shape;
    w.FootingE = c.e;
    w.CornerX.fill(0.3f);
    w.CornerY.fill(0.3f);
    CalcFootingConcrete(*run_);
    CalcFootingFormwork(*run_);
    EXPECT_EQ(run_->CalcOut.Conc().formula, c.concrete) << c.shape;
    EXPECT_EQ(run_->CalcOut.Form().formula, c.formwork) << c.shape;
  }

  // h2 0.3 over a 2.0 base: runs 0.7 and 0.9 are steeper than 0.3, 1.0 is
  // exactly 0.3 (no formwork); a column as wide as the base stands vertical.
  const struct {
    float column;
    const char* slope;
  } slopes[] = {{0.6f, "+3.95"}, {0.2f, "+4.18"}, {0.0f, ""}, {2.0f, "+2.40"}};
  for (const auto& c : slopes) {
    Footing(2.0f, 2.0f, 0.5f, 0.3f);
    w.ColumnSizeX = w.ColumnSizeY = c.column;
    CalcFootingFormwork(*run_);
    EXPECT_EQ(run_->CalcOut.Form().formula, "(2.00*2+2.00*2)*0.50" + std::string(c.slope)) << c.column;
  }
  EXPECT_EQ(run_->CalcSubText.FormText(), "(2.00*2+2.00*2)*0.50A(2.00+2.00)/2*0.30*2+B(2.00+2.00)/2*0.30*2");
  // a, b, a', b' are held to two decimals for the earthwork after it.
  Footing(2.004f, 1.996f, 0.5f, 0.3f);
  w.ColumnSizeX = 0.604f;
  CalcFootingFormwork(*run_);
  EXPECT_FLOAT_EQ(w.FootingA, 2.0f);
  EXPECT_FLOAT_EQ(w.FootingB, 2.0f);
  EXPECT_FLOAT_EQ(w.ColumnSizeX, 0.6f);
  // Without the formwork switch nothing is written.
  Footing(2.0f, 2.0f, 0.5f);
  w.FormworkFlag = 0;
  CalcFootingFormwork(*run_);
  EXPECT_TRUE(run_->CalcOut.Form().formula.empty());
}

// Lower items of FS (row 2: blinding, gravel 0.05, 砕石 code 5 as an area):
// margins 0.1; no blinding formwork; FK's row names code 11, which is
// ignored.
TEST_F(FootingPass, LowerItems) {
  Load("cases", 1);
  CalcFootingsOfFloor(*run_);
  const TCalcOutRec* fs = Record("3");
  ASSERT_NE(fs, nullptr);
  EXPECT_EQ(fs->Lower(TCalcOutRec::kBlindConc), (QuantityTexts{"2.20*2.20*0.050", "=0.24*1", "0.24"}));
  EXPECT_EQ(fs->Lower(TCalcOutRec::kBlindForm), (QuantityTexts{"", "", "0.00"}));
  EXPECT_EQ(fs->Lower(TCalcOutRec::kRubbleForm), (QuantityTexts{"", "", "0.00"}));
  EXPECT_EQ(fs->OtherLower(5), (QuantityTexts{"2.20*2.20", "=4.84*1", "4.84"}));
  // Its surplus counts the other layers as volumes: 2.20 x 2.20 x 0.100.
  EXPECT_EQ(fs->Earth(E::kSurplusSoil).formula, "0.48+0.00+0.24+0.24+2.56");
  EXPECT_EQ(Sum("FS")->ItemTotal(1), "0.00");
  EXPECT_EQ(Sum("FS")->OtherLowerTotal(5), "4.84");
  // FB at 4 has no rubble in its row but 0.2 at its point: rubble after the loop.
  const TCalcOutRec* fb = Record("4");
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(fb->Lower(TCalcOutRec::kRubbleConc).formula, "1.20*1.20*0.20");
  EXPECT_EQ(fb->Lower(TCalcOutRec::kRubbleForm).formula, "(1.20*2+1.20*2)*0.20");
  EXPECT_EQ(fb->Earth(E::kSurplusSoil).formula, "0.29+0.07+0.07+0.50");

  auto& w = run_->Work.s;
  w.MemberName = "FK";
  run_->Flags.PassWork2 = 9999.0f;
  LoadFootingSection(*run_);
  EXPECT_FLOAT_EQ(w.BlindingThickness, 0.05f);
  EXPECT_FLOAT_EQ(run_->Flags.PassWork1, 0.05f);
  // A per-point rubble with no rubble in the row joins the layers.
  run_->Flags.PassWork2 = 0.15f;
  LoadFootingSection(*run_);
  EXPECT_FLOAT_EQ(w.RubbleThickness, 0.15f);
  EXPECT_FLOAT_EQ(run_->Flags.PassWork1, 0.2f);
  // Rubble 0 on an isolated footing: rubble formwork "0.00", no formula.
  Footing(2.0f, 2.0f, 0.5f);
  CalcFootingRubbleFormwork(*run_);
  EXPECT_EQ(run_->CalcOut.Lower(TCalcOutRec::kRubbleForm), (QuantityTexts{"", "", "0.00"}));
}

// Earthwork of a 2.0 x 2.0 x 0.5 footing (concrete 2.00) without lower
// layers, by where the ground and the element lie.
TEST_F(FootingPass, Earthwork) {
  Load("cases", 1);
  auto prepare = [&](float ground, float bottom) -> MemberScalars& {
    auto& w = Footing(2.0f, 2.0f, 0.5f);
    w.GroundLevel = ground;
    w.BodyBottomLevel = bottom;
    w.PlanPointIndex = 4;
    run_->CalcOut.SetConc({"2.00*2.00*0.50", "=2.00*1", "2.00"});
    for (int i = 0; i < 5; ++i) run_->CalcOut.SetLower(i, {"", "", "0.00"});
    return w;
  };
  const struct {
    float ground;
    const char* formula;
    const char* value;
  } grounds[] = {{0.0f, "0.00+0.00+0.00+2.00", "2.00"},    // wholly below the ground
                 {-1.75f, "0.00+0.00+0.00+1.00", "1.00"}};  // the ground 0.25 above its bottom
  for (const auto& c : grounds) {
    prepare(c.ground, -2.0f);
    CalcFootingEarthwork(*run_);
    EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil).formula, c.formula);
    EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil).value, c.value);
    EXPECT_TRUE(run_->CalcOut.Earth(E::kExcavation).formula.empty());
  }
  // An element above the ground: embankment widened by the margin of the
  // first layer there is (gravel, else rubble, else blinding); no surplus.
  const struct {
    float gravel, rubble, blinding;
    const char* formula;
  } fills[] = {{0.05f, 0.1f, 0.05f, "2.20*2.20*0.30"}, {0, 0.1f, 0.05f, "2.40*2.40*0.30"},
               {0, 0, 0.05f, "2.60*2.60*0.30"}, {0, 0, 0, "2.00*2.00*0.30"}};
  host_.ExcaList = {Element(1, 4, 0.3f, 0.0f)};
  host_.ExcaCount = 1;
  for (const auto& c : fills) {
    auto& w = prepare(0.0f, -2.0f);
    w.GravelMargin = 0.1f;
    w.RubbleMargin = 0.2f;
    w.BlindingMargin = 0.3f;
    w.GravelThickness = c.gravel;
    w.RubbleThickness = c.rubble;
    w.BlindingThickness = c.blinding;
    CalcFootingEarthwork(*run_);
    EXPECT_EQ(run_->CalcOut.Earth(E::kEmbankment).formula, c.formula);
    EXPECT_TRUE(run_->CalcOut.Earth(E::kSurplusSoil).value.empty());
  }
  // An element 1.0 deep reaching 0.7 below the floor: stage 1 at 0.30 takes
  // 0.30 / 0.50 of the base. Mode 0: surplus of stage 1 and the excavation of
  // the difference; mode 1: stage 0 only.
  host_.ExcaList = {Element(1, 4, -1.0f, -0.7f)};
  host_.ZandoMode = 0;
  prepare(0.0f, -2.0f);
  CalcFootingEarthwork(*run_);
  EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil), (QuantityTexts{"0.00+0.00+0.00+1.20", "=1.20*1", "1.20"}));
  EXPECT_EQ(run_->CalcOut.Earth(E::kExcavation), (QuantityTexts{"2.00-1.20", "", "0.80"}));
  host_.ZandoMode = 1;
  prepare(0.0f, -2.0f);
  CalcFootingEarthwork(*run_);
  EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil).formula, "0.00+0.00+0.00+2.00");
  EXPECT_EQ(run_->CalcOut.Earth(E::kExcavation).value, "");
  // An element of another point is not the footing's.
  host_.ExcaList = {Element(1, 5, 0.3f, 0.0f)};
  prepare(0.0f, -2.0f);
  CalcFootingEarthwork(*run_);
  EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil).value, "2.00");
  host_ = CalcHost();

  // Earthwork switch 0: the five texts empty, "0.00" once the footing is closed.
  auto& w = prepare(0.0f, -2.0f);
  run_->CalcOut.SetEarth(E::kSurplusSoil, {"x", "y", "9.99"});
  w.EarthworkFlag = 0;
  CalcFootingEarthwork(*run_);
  for (int j = 0; j < 5; ++j) EXPECT_TRUE(run_->CalcOut.Earth(j).value.empty()) << j;
  FinishFootingMember(*run_);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(run_->CalcOutList.back().Earth(j).value, "0.00") << j;
  EXPECT_EQ(Sum("FX")->ItemTotal(5), "0.00");
  // The ground 0.15 into a sloped top of 0.30 under a 0.6 column: the base
  // (2.56 less the top's 0.56) and the slice up to the section at 1.30:
  // ((2 x 2.0 + 1.3) x 2.0 + (2 x 1.3 + 2.0) x 1.3) x 0.15 / 6 = 0.41.
  {
    auto& w = prepare(-1.35f, -2.0f);
    w.FootingH2 = 0.3f;
    w.ColumnSizeX = w.ColumnSizeY = 0.6f;
    run_->CalcOut.SetConc({"", "", "2.56"});
    CalcFootingEarthwork(*run_);
    EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil).formula, "0.00+0.00+0.00+2.00+0.41");
  }
  // The ground within the lower layers (rubble 0.20 at the bottom, gravel
  // and blinding 0.05 above it; T 0.30; bottom -2.0): the part of the layer
  // the ground cuts, the layers below it whole. An empty rubble text reads "0".
  const struct {
    float depth;
    const char* rubble;
    const char* formula;
  } layers[] = {{0.28f, "0.29", "0.29+0.07+0.04"},  // blinding: 0.03 / 0.05 of 0.07
                {0.22f, "0.29", "0.29+0.03"},       // gravel: 0.02 / 0.05 of 0.07
                {0.15f, "0.29", "0.22"},            // rubble: 0.15 / 0.20 of 0.29
                {0.15f, "", "0.00"}};
  for (const auto& c : layers) {
    auto& w = prepare(c.depth - 2.3f, -2.0f);
    w.RubbleThickness = 0.2f;
    w.GravelThickness = w.BlindingThickness = 0.05f;
    run_->Flags.PassWork1 = 0.3f;
    run_->CalcOut.SetLower(TCalcOutRec::kRubbleConc, {"", "", c.rubble});
    run_->CalcOut.SetLower(TCalcOutRec::kGravel, {"", "", "0.07"});
    run_->CalcOut.SetLower(TCalcOutRec::kBlindConc, {"", "", "0.07"});
    CalcFootingEarthwork(*run_);
    EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil).formula, c.formula) << c.depth;
  }
  EXPECT_EQ(run_->CalcOut.Lower(TCalcOutRec::kRubbleConc).value, "0");
  // Ground within the base: an empty concrete text reads "0" and stays so.
  prepare(-1.75f, -2.0f);
  run_->CalcOut.SetConc({});
  CalcFootingEarthwork(*run_);
  EXPECT_EQ(run_->CalcOut.Conc().value, "0");
  EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil).formula, "0.00+0.00+0.00+0.00");
}

// Earthwork of a strip footing (1.2 wide, h1 0.30, h2 0.15, T 0.10) under a
// girder 0.40 x 0.90 of 3.06 m3 over a run of 8.50, by its level difference:
// the depth is h1 + h2 + T less it, whatever the ground; the girder adds the
// part of it below the ground.
TEST_F(FootingPass, StripFootingEarthwork) {
  Load("cases", 1);
  const struct {
    float difference;
    const char* formula;
  } cases[] = {
      {-0.5f, "+0.60+0.60+4.08+1.70"},                  // below: (0.9 - 0.4) / 0.9 of 3.06
      {-1.0f, "+0.60+0.60+4.08+3.06"},                  // the girder wholly below
      {0.05f, "+0.60+0.60+(0.36+0.09)*8.50+0.00"},      // 0.10 into the slope
      {0.3f, "+0.60+0.60+1.53+0.00"},                   // 0.15 into the base
  };
  for (const auto& c : cases) {
    auto& w = Footing(1.2f, 0.0f, 0.3f, 0.15f);
    run_->Flags.StripFootingFlag = 1;
    run_->Flags.PassWork1 = 0.1f;
    w.GravelThickness = w.BlindingThickness = 0.05f;
    w.StripRunLength = 8.5f;
    w.StripGirderWidth = 0.4f;
    w.StripGirderDepth = 0.9f;
    w.StripGirderVolume = 3.06f;
    w.StripLevelDifference = c.difference;
    run_->CalcOut.SetConc({"", "", "4.08"});
    run_->CalcOut.SetLower(TCalcOutRec::kGravel, {"", "", "0.60"});
    run_->CalcOut.SetLower(TCalcOutRec::kBlindConc, {"", "", "0.60"});
    CalcFootingEarthwork(*run_);
    EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil).formula, c.formula) << c.difference;
  }
}

// Footing columns of the cases project's 1F/2G over the footings of 基礎.
// FA (top -2.0 + 0.6), FS (-2.0 + 0.5 + 0.3), FB (-1.5 + 0.5); ground 0;
// floor level of 1F/2G 0.0. FG1 (1.0 x 1.2) ends at 6 with level 0.8 (over
// the footing top: 1.20 m2 joint) and at 7 with its section's -0.2 (bottom
// -1.4 below the footing top -1.0: 1.0 x 0.8, not over 1.0).
TEST_F(FootingPass, FootingColumnsHeightsAndJoints) {
  Load("cases", 1, 2);
  CalcBaseColumnsOfFloor(*run_);
  const struct {
    const char* point;
    const char* concrete;
    const char* formwork;
    const char* surplus;
  } cases[] = {
      // FGX at 0 has no section: left out, so no girder and the cap 0.
      {"0", "0.60*0.60*1.40", "(0.60*2+0.60*2)*1.40-0.00", "0.60*0.60*1.40"},
      {"3", "0.60*0.60*1.20", "(0.60*2+0.60*2)*1.20-0.00", "0.60*0.60*1.20"},
      {"6", "0.60*0.60*1.80", "(0.60*2+0.60*2)*1.80-1.20", "0.60*0.60*1.00"},  // S 1.0, girder 0.8
      {"7", "0.60*0.60*0.80", "(0.60*2+0.60*2)*0.80-0.00", "0.60*0.60*1.00"},  // S -5555: the cap -0.2
      {"8", "0.60*0.60*1.00", "(0.60*2+0.60*2)*1.00-0.00", "0.60*0.60*1.00"},  // S 0.5: 0
      {"9", "0.60*0.60*0.70", "(0.60*2+0.60*2)*0.70-0.00", "0.60*0.60*1.00"},  // S -0.3 stays
      {"11", "0.60*0.60*0.30", "(0.60*2+0.60*2)*0.30-0.00", "0.60*0.60*0.30"},  // DummyN at -0.5 + 0.2
  };
  for (const auto& c : cases) {
    const TCalcOutRec* r = Record(c.point);
    ASSERT_NE(r, nullptr) << c.point;
    EXPECT_EQ(r->Name(), "C1");
    EXPECT_EQ(r->Conc().formula, c.concrete) << c.point;
    EXPECT_EQ(r->Form().formula, c.formwork) << c.point;
    EXPECT_EQ(r->Earth(E::kSurplusSoil).formula, c.surplus) << c.point;
  }
  // DummyN at 10 sits at the strip-footing girder's level 0.0 with no
  // height: nothing to compute (all zero); DummyN at 5 under a girder
  // without strip footing has no bottom level and gives no record.
  ASSERT_NE(Record("10"), nullptr);
  EXPECT_EQ(Record("10")->Conc().value, "0.00");
  EXPECT_EQ(Record("5"), nullptr);
  EXPECT_EQ(Sum("C1")->Count(), 8);
  // The blinding- and rubble-formwork texts are left as they are; the
  // other item texts are closed with "0.00".
  const TCalcOutRec* c0 = Record("0");
  EXPECT_EQ(c0->Lower(TCalcOutRec::kBlindForm).value, "");
  EXPECT_EQ(c0->Lower(TCalcOutRec::kRubbleForm).value, "");
  EXPECT_EQ(c0->Lower(TCalcOutRec::kBlindConc).value, "0.00");
  EXPECT_EQ(c0->Earth(E::kExcavation).value, "0.00");
  EXPECT_EQ(Sum("C1")->ItemTotal(1), "0.00");

  // The bottom levels of the DummyN bases.
  auto& w = run_->Work.s;
  const struct {
    int point;
    float bottom;
  } dummies[] = {{10, 0.0f}, {11, -0.5f}, {5, 9999.0f}};
  for (const auto& c : dummies) {
    Load("cases", 1, 2);
    auto& pts = run_->Store.Plan(2).PlanPointList;
    for (auto& p : pts) p.SetState(0);
    pts[static_cast<std::size_t>(c.point)].SetState(9999);
    w.MemberName = "C1";
    ASSERT_TRUE(FindFootingUnderBaseColumn(*run_));
    EXPECT_EQ(w.BaseFootingName, "DummyN");
    EXPECT_FLOAT_EQ(w.FootingBottomLevel, c.bottom) << c.point;
    EXPECT_EQ(w.EarthworkFlag, 1);
    EXPECT_EQ(run_->Flags.MemberTypeCode, 0);
    EXPECT_FLOAT_EQ(run_->Flags.PassWork1, 0.0f);
  }

  // The top floor has no footing columns.
  Load("cases", 3, 2);
  CalcBaseColumnsOfFloor(*run_);
  EXPECT_TRUE(run_->CalcOutList.empty());
  EXPECT_EQ(run_->Staged("BC-Level1KT_3.mrn")->size(), 4u);
}

// Footing-column concrete and formwork by shape (height 1.20, no joint).
TEST_F(FootingPass, FootingColumnShapes) {
  Load("cases", 1, 2);
  auto& w = run_->Work.s;
  const struct {
    int shape;
    float x, y, z, k;
    std::uint8_t concreteFlag;
    const char* concrete;
    const char* prefix;
    const char* formwork;
  } cases[] = {
      {1, 0.6f, 0.6f, 0, 0.05f, 1, "0.70*0.70*1.20", "0.70*0.70*", "(0.70*2+0.70*2)*1.20-0.00"},
      {2, 0.3f, 0, 0, 0, 1, "0.28*1.20", "0.28*", "2*3.14*0.30*1.20-0.00"},
      // A flat rounded side: a rectangle, the arc as long as its chord.
      {3, 0.6f, 0.4f, 0, 0, 1, "(0.24+0.00)*1.20", "(0.24+0.00)*", "(0.60+0.40*2+0.60)*1.20-0.00"},
      // Chord 0.6, height 0.1: radius 0.5, half angle atan(0.75).
      {3, 0.6f, 0.4f, 0.1f, 0, 1, "(0.24+0.04)*1.20", "(0.24+0.04)*", "(0.60+0.40*2+0.64)*1.20-0.00"},
      {4, 0.6f, 0.5f, 0.4f, 0, 1, "0.50*0.50*1.20", "0.50*0.50*", "2.04*1.20-0.00"},
      {1, 0.6f, 0.6f, 0, 0, 0, "", "0*", "(0.60*2+0.60*2)*1.20-0.00"},
      {7, 0.6f, 0.6f, 0, 0, 1, "", "0*", ""},
  };
  for (const auto& c : cases) {
    run_->ClearCalcOut();
    w.MemberCount = 1;
    w.ColumnShape = c.shape;
    w.ColumnSizeX = c.x;
    w.ColumnSizeY = c.y;
    w.ColumnSizeZ = c.z;
    w.ColumnAllowance = c.k;
    w.ColumnHeight = 1.2f;
    w.GirderJointArea = 0;
    w.ConcreteFlag = c.concreteFlag;
    w.FormworkFlag = 1;
    CalcBaseColumnConcrete(*run_);
    CalcBaseColumnFormwork(*run_);
    EXPECT_EQ(run_->CalcOut.Conc().formula, c.concrete) << c.shape << " " << c.z;
    EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil).formula, c.prefix) << c.shape;
    EXPECT_EQ(run_->CalcOut.Form().formula, c.formwork) << c.shape;
    if (!c.concreteFlag || c.shape == 7) {
      EXPECT_TRUE(run_->CalcOut.Conc().value.empty());
    }
  }
  // The segment areas against r^2 acos((r - c) / r) - (r - c) sqrt(2rc - c^2):
  // below, at and above a half circle.
  const auto segment = [](float a, float c) {
    const double r = (a * a / 4.0 + c * c) / (2.0 * c);
    return r * r * std::acos((r - c) / r) - (r - c) * std::sqrt(2 * r * c - double(c) * c);
  };
  for (const float c : {0.1f, 0.3f, 0.5f}) EXPECT_NEAR(SegmentArea(0.6f, c), segment(0.6f, c), 1e-4) << c;
  EXPECT_NEAR(SegmentArc(0.6f, 0.3f), 3.14159f * 0.3f, 1e-4);
}

// Footing-column earthwork: depths from the element of the footing's point
// (ci = 0 under C1 at point 0), prefix 0.70 x 0.70 (T 0.10, h1 0.6: the
// footing top is Cdepth + 0.7 from the ground).
TEST_F(FootingPass, FootingColumnEarthwork) {
  Load("cases", 1, 2);
  auto& w = run_->Work.s;
  const struct {
    float cdepth, below;
    int mode;
    const char* surplus;
    const char* value;
    const char* excavation;
  } cases[] = {
      {-1.5f, 0, 0, "0.70*0.70*0.80", "0.39", ""},     // top 0.8 below the ground
      {-0.5f, 0, 0, "0.70*0.70*", "", ""},             // top above the ground: no value
      {-1.5f, -0.5f, 0, "0.70*0.70*0.30", "0.15", "0.70*0.70*0.50"},
      {-1.5f, -0.5f, 1, "0.70*0.70*0.80", "0.39", ""},
      {-1.5f, -0.5f, 2, "0.70*0.70*0.80", "0.39", ""},
  };
  for (const auto& c : cases) {
    host_.ExcaList = {Element(1, 0, c.cdepth, c.below)};
    host_.ExcaCount = 1;
    host_.ZandoMode = c.mode;
    Load("cases", 1, 2);
    auto& pts = run_->Store.Plan(2).PlanPointList;
    for (auto& p : pts) p.SetState(9999);
    w.MemberName = "C1";
    ASSERT_TRUE(FindFootingUnderBaseColumn(*run_));
    run_->ClearCalcOut();
    w.MemberCount = 1;
    run_->CalcOut.SetEarth(E::kSurplusSoil, {"0.70*0.70*", "", ""});
    CalcBaseColumnEarthwork(*run_);
    EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil).formula, c.surplus) << c.cdepth << " " << c.mode;
    EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil).value, c.value) << c.cdepth << " " << c.mode;
    EXPECT_EQ(run_->CalcOut.Earth(E::kExcavation).formula, c.excavation) << c.cdepth << " " << c.mode;
  }
  EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil).quantity, "=0.39*1");
  host_ = CalcHost();

  // Without an element the depth is the ground less the footing top; a top
  // above the ground gives none (never a negative surplus).
  Load("cases", 1, 2);
  auto& pts = run_->Store.Plan(2).PlanPointList;
  for (auto& p : pts) p.SetState(9999);
  w.MemberName = "C1";
  ASSERT_TRUE(FindFootingUnderBaseColumn(*run_));  // point 0: FA, top -1.4
  EXPECT_FLOAT_EQ(w.EarthDepth1, 1.4f);
  run_->Store.Sections.FootingList[0].Set<float, TFootingSecRec::kH3>(0.5f);  // FA's top now 1.1
  pts[0].SetState(9999);
  ASSERT_TRUE(FindFootingUnderBaseColumn(*run_));
  EXPECT_FLOAT_EQ(w.EarthDepth1, 0.0f);
  EXPECT_FLOAT_EQ(w.EarthDepth2, 0.0f);
}

}  // namespace
