// The slab pass: item formulas, spans of net outlines, and whole floors
// through the run (result files line by line).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "calc/calc_loaders.h"
#include "calc/member_routines.h"
#include "calc/result_files.h"
#include "calc/section_lookups.h"
#include "calc_test_support.h"
#include "members/slab_pass.h"
#include "members/standard_passes.h"
#include "platform/files.h"
#include "support/calc_dump.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;
using namespace mirn::members;

namespace {

TEST(SlabItems, ThreeFactorTextsSplitAtTheirStars) {
  struct Case {
    const char* text;
    const char* a;
    const char* b;
    const char* c;
  };
  for (const Case& k : {Case{"2*3*0.15", "2", "3", "0.15"}, Case{"2*3", "", "2", "3"}, Case{"4", "", "", "4"},
                        Case{"a*b*c*d", "a", "b*c", "d"}, Case{"", "", "", ""}}) {
    const FactorTexts f = SplitFactorText(k.text);
    EXPECT_EQ(f.a, k.a) << k.text;
    EXPECT_EQ(f.b, k.b) << k.text;
    EXPECT_EQ(f.c, k.c) << k.text;
  }
}

TEST(SlabItems, EdgeQuantitiesByPositionCode) {
  // a = 2, b = 3, c = 0.15, thickness 0.2.
  struct Case {
    int code;
    float withT, withoutT, inner;
  };
  for (const Case& k : {Case{5, 1.38f, 1.5f, 1.26f}, Case{11, 0.6f, 0.6f, 0.6f}, Case{14, 0.6f, 0.6f, 0.6f},
                        Case{1, 0.72f, 0.75f, 0.69f}, Case{2, 1.14f, 1.2f, 1.08f}, Case{4, 0.99f, 1.05f, 0.93f},
                        Case{10, 0.3f, 0.3f, 0.3f}, Case{0, 0, 0, 0}, Case{16, 0, 0, 0}, Case{-1, 0, 0, 0}}) {
    EXPECT_NEAR(EdgeLengthByPosition(k.code, 2, 3, 0.15f, 0.2f), k.withT, 1e-5) << k.code;
    EXPECT_NEAR(EdgeLengthByPosition(k.code, 2, 3, 0.15f, 0), k.withoutT, 1e-5) << k.code;
    EXPECT_NEAR(InnerEdgeLengthByPosition(k.code, 2, 3, 0.15f, 0.2f), k.inner, 1e-5) << k.code;
  }
}

// A net outline from its corners, level, straight edges.
SlabWork Outline(std::initializer_list<std::pair<float, float>> pts) {
  SlabWork sw;
  sw.EdgeEntry.fill(9999);
  int i = 0;
  for (auto [x, y] : pts) {
    sw.CornerX[static_cast<std::size_t>(i)] = x;
    sw.CornerY[static_cast<std::size_t>(i)] = y;
    ++i;
  }
  const int n = i;
  sw.CornerX[static_cast<std::size_t>(n)] = sw.CornerX[0];
  sw.CornerY[static_cast<std::size_t>(n)] = sw.CornerY[0];
  for (int e = 0; e < n; ++e) {
    const auto u = static_cast<std::size_t>(e);
    sw.EdgeEntry[u] = 0;
    sw.EdgeKinds[u] = 1;
    sw.EdgeFlag[u] = 1;
    sw.EdgeLength[u] = static_cast<float>(std::hypot(static_cast<double>(sw.CornerX[u + 1]) - sw.CornerX[u],
                                                     static_cast<double>(sw.CornerY[u + 1]) - sw.CornerY[u]));
  }
  return sw;
}

TEST(SlabSpans, RectanglesTrianglesTrapezoidsAndQuadrilaterals) {
  struct Case {
    const char* what;
    SlabWork sw;
    float L, S;
  };
  const float d1024 = 1.0f / 1024, d512 = 1.0f / 512;
  const Case cases[] = {
      {"6 x 4 from the lower left", Outline({{0, 0}, {6, 0}, {6, 4}, {0, 4}}), 6, 4},
      {"6 x 4 from the upper right", Outline({{6, 4}, {0, 4}, {0, 0}, {6, 0}}), 6, 4},
      {"4 x 6 upright", Outline({{0, 0}, {4, 0}, {4, 6}, {0, 6}}), 6, 4},
      // Sides 1/1024 apart are still equal; 1/512 apart make a trapezoid of
      // mean width 6 + 1/1024 (area unchanged to the micrometre).
      {"sides 1/1024 apart", Outline({{0, 0}, {6, 0}, {6 + d1024, 4}, {0, 4}}), 6, 4},
      {"sides 1/512 apart", Outline({{0, 0}, {6, 0}, {6 + d512, 4}, {0, 4}}), 6 + d1024, 4},
      {"3-4 right triangle", Outline({{0, 0}, {3, 0}, {0, 4}}), 4, 1.5f},
      {"trapezoid 6 / 4 at 3", Outline({{0, 0}, {6, 0}, {5, 3}, {1, 3}}), 5, 3},
      {"quadrilateral of area 20", Outline({{0, 0}, {6, 0}, {5, 5}, {0, 2}}), std::sqrt(20.0f),
       std::sqrt(20.0f)},
  };
  for (const Case& c : cases) {
    const SlabSpans s = SpansOfOutline(c.sw);
    EXPECT_NEAR(s.L, c.L, 1e-4) << c.what;
    EXPECT_NEAR(s.S, c.S, 1e-4) << c.what;
    EXPECT_FALSE(s.tooManyCorners) << c.what;
  }
  // The 1/512 case is a trapezoid: its spans are not the sides.
  EXPECT_NE(SpansOfOutline(Outline({{0, 0}, {6, 0}, {6 + d512, 4}, {0, 4}})).L, 6.0f);
}

TEST(SlabSpans, PentagonsAndTwoEdgesWithoutArcsHaveNoSpans) {
  const SlabSpans p = SpansOfOutline(Outline({{0, 0}, {4, 0}, {5, 2}, {2, 4}, {0, 2}}));
  EXPECT_TRUE(p.tooManyCorners);
  EXPECT_EQ(p.L, 0.0f);
  EXPECT_EQ(p.S, 0.0f);
  const SlabSpans two = SpansOfOutline(Outline({{0, 0}, {4, 0}}));
  EXPECT_FALSE(two.tooManyCorners);
  EXPECT_EQ(two.L, 0.0f);
}

TEST(SlabSpans, ArcEdgesAddOrTakeTheirSegment) {
  // A 4 x 4 square whose edge 1 (x = 4) bulges outward as a half circle of
  // radius 2 about (4, 2), walked in the arc's own direction (flag 1).
  SlabWork sq = Outline({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  sq.EdgeKinds[1] = 2;
  sq.Arcs[1] = TArcRec{4, 2, 0, 0, 0, 2, 4, 0, 4, 4};
  const float side = static_cast<float>(std::sqrt(16.0 + M_PI * 2.0));
  SlabSpans s = SpansOfOutline(sq);
  EXPECT_NEAR(s.L, side, 1e-4);
  EXPECT_NEAR(s.S, side, 1e-4);
  // Walked against the arc (flag 0) the segment is taken away.
  sq.EdgeFlag[1] = 0;
  s = SpansOfOutline(sq);
  EXPECT_NEAR(s.L, std::sqrt(16.0 - M_PI * 2.0), 1e-4);
  // Two edges: a chord of a quarter circle of radius 2 closed by its arc.
  // The chord runs from (0, 2) to (2, 0); the arc on from (2, 0) back to
  // (0, 2) in its own (counter-clockwise) direction adds the segment.
  SlabWork d = Outline({{0, 2}, {2, 0}});
  d.EdgeKinds[1] = 2;
  d.Arcs[1] = TArcRec{0, 0, 0, 0, 0, 2, 2, 0, 0, 2};
  const double segment = M_PI - 2.0;  // quarter disc less the triangle
  EXPECT_NEAR(SpansOfOutline(d).L, std::sqrt(segment), 1e-4);
}

class SlabPass : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    test::RunFixtureWriter({"slab-projects", dir_->path()});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  RunResult Run(const std::string& project) {
    return RunCalculation(test::InputsOf(*dir_ / project, 1), host_, StandardPasses());
  }
  RunResult Run(const std::string& project, int floor) {
    return RunCalculation(test::InputsOf(*dir_ / project, floor), host_, StandardPasses());
  }
  std::string Dump(const std::string& project, const std::string& file) {
    return test::DumpResultFile(test::ReadBytes(*dir_ / (project + "/" + file)));
  }
  // A run loaded as far as the slab pass, for the routines below it.
  CalcRun& Load(const std::string& project) {
    inputs_ = test::InputsOf(*dir_ / project, 1);
    run_ = std::make_unique<CalcRun>(inputs_, host_);
    LoadSpecTables(*run_);
    LoadCalcSectionLists(*run_);
    LoadPlanData(*run_);
    LoadComplexData(*run_);
    run_->StartPass(6);
    return *run_;
  }
  // Slab record i of floor 1 as the slab in hand.
  SlabWork At(int i) {
    auto& plans = run_->Store.Plan(1).SlabPlanList;
    SlabWork sw;
    sw.Plan = &plans[static_cast<std::size_t>(i)];
    run_->Work.s.MemberIndex = i;
    run_->Work.s.MemberName = plans[static_cast<std::size_t>(i)].Name();
    return sw;
  }
  static test::TempDir* dir_;
  CalcHost host_;
  CalcInputs inputs_;
  std::unique_ptr<CalcRun> run_;
};
test::TempDir* SlabPass::dir_ = nullptr;

TEST_F(SlabPass, BayBetweenFourGirdersLineByLine) {
  host_.MiscPrefixes.Prefixes = {"Z", "", "", ""};
  host_.MiscPrefixes.Sets = {1, 0, 0, 0};
  const RunResult r = Run("bay");
  ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
  // The girders (0.40, centred) leave 6.00 x 4.00 between their faces.
  // DS1 (#1): top 0.00, bottom -0.15, inside the girders' depth (0 .. -0.80):
  // attached on every edge. Concrete 6.00 x 4.00 x 0.150; row 4 gives
  // blinding and gravel 0.05 each (PassWork1 0.10); kind 4 has no bottom
  // formwork. Surplus depth: GL 0 - (-0.15) + 0.10 = 0.25.
  // DS1 (#4): top 0.50, bottom 0.35 above the girders' top: no edge frames
  // it, so its structural outline is the plan lines (6.40 x 4.40 = 28.16,
  // x 0.150 = 4.224); its lower items take the girder faces (6.00 x 4.00);
  // fill: 0 - 0.35 + 0.10 = -0.25 below GL -> embankment.
  // DS2 (#5), kind 0: concrete and formwork only. Openings: 0.51 x 2 =
  // 1.02 (the 0.5 one is not deducted); item position 11, "2*3*0.15":
  // Without an excavation element the second earthwork round only empties
  // the surplus-soil quantity text; its formula and value stay.
  // 2a x c = 0.60 with and without thickness, so concrete
  // (24 - 1.02 + 0.60) x 0.15 = 3.537 and formwork 24 - 1.02 + 0.60 + 0.60.
  EXPECT_EQ(Dump("bay", "S-Level1KT_1.mrn"),
            "0 | DS1 |  | 1 |  | \n"
            "101 | コンクリート | Fc21 | 6.00*4.00*0.150 | =3.60*1 | 3.60\n"
            "301 | 捨コン |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n"
            "501 | 地業 |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n"
            "1201 | 残土 |  | 6.00*4.00*0.25 |  | 6.00\n"
            "0 | DS1 |  | 4 |  | \n"
            "101 | コンクリート | Fc21 | 6.40*4.40*0.150 | =4.22*1 | 4.22\n"
            "301 | 捨コン |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n"
            "501 | 地業 |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n"
            "901 | 盛土 |  | 6.00*4.00*0.25 | =6.00 | 6.00\n"
            "0 | DS2 |  | 5 |  | \n"
            "101 | コンクリート | Fc21 | (6.00*4.00-1.02+0.60)*0.150 | =3.54*1 | 3.54\n"
            "201 | 型枠 |  | 6.00*4.00-1.02+1.20 | =24.18*1 | 24.18\n");
  // The prefixed slab goes to misc set 1, caption by its edges' girders.
  const auto z = DecodeCounted<TCalcOutRec>(test::ReadBytes(*dir_ / "bay/S-Level1Z1_1.mrn"), "z").records;
  ASSERT_EQ(z.size(), 1u);
  EXPECT_EQ(z[0].Name(), "ZS1");
  EXPECT_EQ(z[0].Caption(), "(#3)..   FG1 (Y1) ...FG1 (X2) ...FG1 (Y2) ...FG1 (X1) .....SL天 0.00m");
  EXPECT_EQ(z[0].Conc().formula, "6.00*4.00*0.150");
  // The misc-set pass gathers it into its own result file with the same lines.
  EXPECT_EQ(Dump("bay", "Z1-Level1KT_1.mrn"),
            "0 | ZS1 |  | (#3)..   FG1 (Y1) ...FG1 (X2) ...FG1 (Y2) ...FG1 (X1) .....SL天 0.00m |  | \n"
            "101 | コンクリート | Fc21 | 6.00*4.00*0.150 | =3.60*1 | 3.60\n"
            "301 | 捨コン |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n"
            "501 | 地業 |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n"
            "1201 | 残土 |  | 6.00*4.00*0.25 |  | 6.00\n");
  // Its per-name totals go to the summary list of set 1.
  const auto sums = DecodeCounted<TMemberSumRec>(test::ReadBytes(*dir_ / "bay/S-Level2Z1_1.mrn"), "s").records;
  ASSERT_EQ(sums.size(), 1u);
  EXPECT_EQ(sums[0].Name(), "ZS1");
}

// An outline that cannot be resolved (a reference to a missing plan line,
// or a walk that never reaches the edge's end) fails the run: the review
// message, and no result file of the floor is left, also not an earlier one.
TEST_F(SlabPass, AnUnresolvableOutlineFailsTheRunWithTheReviewMessage) {
  for (const char* project : {"badref", "loop"}) {
    const char* stale[] = {"S-Level1KT_1.mrn", "W-Level1KT_1.mrn", "S-Level1Z1_1.mrn", "W-Level2Z3_1.mrn"};
    for (const char* name : stale) {
      files::WriteFileAtomic(*dir_ / (std::string(project) + "/" + name), Bytes{1, 0, 0, 0});
    }
    const RunResult r = Run(project);
    ASSERT_EQ(r.status, RunStatus::Failed) << project;
    const std::string text = r.DisplayText();
    EXPECT_EQ(text.rfind("計算できないスラブがあります\r\n基礎       (#1)    DS1\r\nスラブ伏図を見直してください。", 0), 0u)
        << text;
    EXPECT_NE(text.find("すのでスラブを小分けにして下さい。"), std::string::npos) << project;
    for (const char* name : stale) {
      EXPECT_FALSE(files::FileExists(*dir_ / (std::string(project) + "/" + name))) << project << " " << name;
    }
  }
}

TEST(SlabItems, OpeningFormulasAndFactorsSeeTheSpansInEitherCase) {
  CalcInputs in;
  CalcHost host;
  CalcRun run(in, host);
  run.Work.s.SlabL = 6.0f;
  run.Work.s.SlabS = 4.0f;
  excavation::TSlabPlanRec plan;
  plan.SetDeductFormula(0, "L*0.5");
  plan.SetDeductFormula(1, "l*0.5");
  plan.SetDeductFormula(2, "S*s");
  plan.SetStrAt(slab_plan::kFactorText, slab_plan::kTextCap, "L*s*0.1");
  SlabWork sw;
  sw.Plan = &plan;
  EXPECT_DOUBLE_EQ(EvalSlabItemFormula(run, sw, 0), 3.0);
  EXPECT_DOUBLE_EQ(EvalSlabItemFormula(run, sw, 1), 3.0);
  EXPECT_DOUBLE_EQ(EvalSlabItemFormula(run, sw, 2), 16.0);
  EvalSlabFactorTriple(run, sw, 0);
  EXPECT_FLOAT_EQ(sw.FactorA, 6.0f);
  EXPECT_FLOAT_EQ(sw.FactorB, 4.0f);
  EXPECT_FLOAT_EQ(sw.FactorC, 0.1f);
  // Counts above 5 read as 5 and are reported; a negative count as none.
  plan.SetDeductCount(7);
  plan.SetFactorCount(-2);
  EXPECT_EQ(SlabOpeningCount(run, sw), 5);
  EXPECT_EQ(SlabFactorCount(run, sw), 0);
  ASSERT_EQ(run.Messages().size(), 1u);
  EXPECT_NE(run.Messages()[0].find("開口の数が7です"), std::string::npos) << run.Messages()[0];
}

// Lower items keep their parentheses without deductions; rubble formwork
// takes no deductions at all.
TEST(SlabColumns, LowerItemsAndRubbleFormwork) {
  CalcInputs in;
  CalcHost host;
  CalcRun run(in, host);
  run.Work.s.SlabL = 6.0f;
  run.Work.s.SlabS = 4.0f;
  run.Work.s.MemberCount = 1;
  excavation::TSlabPlanRec plan;
  SlabWork sw;
  sw.Plan = &plan;
  sw.Rubble = 0.05f;
  sw.Gravel = 0.1f;
  CalcSlabGravel(run, sw);
  EXPECT_EQ(run.CalcOut.Lower(TCalcOutRec::kGravel).formula, "(6.00*4.00)*0.100");
  plan.SetDeductCount(1);
  plan.SetDeductFormula(0, "0.51");
  plan.SetAt<std::int32_t>(slab_plan::kOpeningMultiplier, 2);
  CalcSlabRubble(run, sw);
  CalcSlabRubbleFormwork(run, sw);
  EXPECT_EQ(run.CalcOut.Lower(TCalcOutRec::kRubbleConc).formula, "(6.00*4.00-1.02)*0.050");
  EXPECT_EQ(run.CalcOut.Lower(TCalcOutRec::kRubbleForm).formula, "(6.00*2+4.00*2)*0.050");
  EXPECT_EQ(run.CalcOut.Lower(TCalcOutRec::kRubbleForm).value, "1.00");
}

// A lower-item code above 10 names no column: it is passed over.
TEST_F(SlabPass, LowerItemCodesAboveTenAreIgnored) {
  CalcRun& run = Load("bay");
  inputs_.LowerItems.LowerItemTable[4].SetCode(1, 11);
  inputs_.LowerItems.LowerItemTable[4].SetCode(3, 12);
  CalcSlabsOfFloor(run);
  ASSERT_FALSE(run.CalcOutList.empty());
  const TCalcOutRec& ds1 = run.CalcOutList[0];
  EXPECT_EQ(ds1.Lower(TCalcOutRec::kBlindConc).formula, "");  // slot 1 held the blinding
  EXPECT_EQ(ds1.Lower(TCalcOutRec::kGravel).formula, "(6.00*4.00)*0.050");
}

// The segments of the last of 20 edges run to the segment count; those of
// an edge end where the next edge with segments begins.
TEST(SlabColumns, SegmentsOfTheLastOfTwentyEdges) {
  SlabWork sw;
  sw.FirstSegmentIndex.fill(9999);
  sw.Segments.resize(8);
  sw.FirstSegmentIndex[0] = 0;
  sw.FirstSegmentIndex[18] = 2;
  sw.FirstSegmentIndex[19] = 5;
  EXPECT_EQ(sw.SegmentsOfEdge(0), (std::pair<int, int>{0, 2}));  // edges 1..17 have none
  EXPECT_EQ(sw.SegmentsOfEdge(18), (std::pair<int, int>{2, 5}));
  EXPECT_EQ(sw.SegmentsOfEdge(19), (std::pair<int, int>{5, 8}));
  EXPECT_EQ(sw.SegmentsOfEdge(7), (std::pair<int, int>{0, 0}));
}

TEST_F(SlabPass, SectionLookUpByNameAndKindWord) {
  CalcRun& run = Load("poly");
  excavation::TSlabPlanRec plan;
  // Row 5 holds codes 2, 1, 2 (0.10, 0.05, 0.20): the gravel bed is the
  // later slot and all three count in the total. DS1's type code 6.5 rounds
  // to 6 (halves to even); rows 6 and 4 hold items 1 and 2 at 0.05 each.
  // Concrete kinds: DS1's 3 gives 2; D1 and S2 give 0 and take the floor's
  // default, 1 for names beginning "D" and 0 for the others.
  struct Case {
    const char* name;
    std::int32_t kindWord;
    int typeCode, concreteKind;
    float blinding, gravel, total;
  };
  for (const Case& c : {Case{"DS1", 17, 6, 2, 0.05f, 0.05f, 0.10f}, Case{"DS1", 5, 5, 2, 0.05f, 0.20f, 0.35f},
                        Case{"DS1", 16, 16, 2, 0, 0, 0}, Case{"D1", 4, 4, 1, 0.05f, 0.05f, 0.10f},
                        Case{"S2", 4, 4, 0, 0.05f, 0.05f, 0.10f}}) {
    plan.SetSlabKind(c.kindWord);
    SlabWork sw;
    sw.Plan = &plan;
    run.Work.s.MemberName = c.name;
    ASSERT_TRUE(LoadSlabSection(run, sw)) << c.name;
    const std::string what = std::string(c.name) + " kind " + std::to_string(c.kindWord);
    EXPECT_EQ(run.Flags.MemberTypeCode, c.typeCode) << what;
    EXPECT_EQ(run.Work.s.ConcreteKind, c.concreteKind) << what;
    EXPECT_FLOAT_EQ(sw.Blinding, c.blinding) << what;
    EXPECT_FLOAT_EQ(sw.Gravel, c.gravel) << what;
    EXPECT_NEAR(run.Flags.PassWork1, c.total, 1e-6) << what;
    EXPECT_FLOAT_EQ(run.Work.s.Thickness, 0.15f) << what;
  }
  // DS1's voids: entry 1 (void a 0) is not copied though its switches are set.
  SlabWork sw;
  sw.Plan = &plan;
  run.Work.s.MemberName = "DS1";
  ASSERT_TRUE(LoadSlabSection(run, sw));
  EXPECT_EQ(sw.VoidA, (std::array<float, 5>{5555.0f, 0, 1.0f, 0, 0}));
  EXPECT_EQ(sw.VoidB, (std::array<float, 5>{0.5f, 0, 6666.0f, 0, 0}));
  EXPECT_EQ(sw.VoidConc, (std::array<std::uint8_t, 5>{1, 0, 0, 0, 0}));
  EXPECT_EQ(sw.VoidForm, (std::array<std::uint8_t, 5>{0, 0, 1, 0, 0}));
  // A name without a section is reported, not computed.
  run.Work.s.MemberName = "NS1";
  run.Work.s.MemberIndex = 3;
  EXPECT_FALSE(LoadSlabSection(run, sw));
  EXPECT_EQ(run.Messages().back(), "スラブ「NS1」(#4) の断面がありません（基礎）。このスラブは計算しません。");
}

// The girder section look-ups shared by the slab and wall passes.
TEST_F(SlabPass, GirderSectionValuesByName) {
  CalcRun& run = Load("poly");
  struct Case {
    const char* name;
    float width, depth, level;
  };
  for (const Case& c : {Case{"FG1", 0.4f, 0.8f, 0}, Case{"FG2", 0.4f, 0.8f, 0.03f}, Case{"", 0, 0, 0},
                        Case{"FG9", 0, 0, 0}}) {
    EXPECT_FLOAT_EQ(GirderSectionWidth(run, c.name), c.width) << c.name;
    EXPECT_FLOAT_EQ(GirderSectionDepth(run, c.name), c.depth) << c.name;
    EXPECT_FLOAT_EQ(GirderSectionLevel(run, c.name), c.level) << c.name;
  }
}

// DS1 of the polygon project over points 0, 3, 7, 4.
TEST_F(SlabPass, EdgesOverSeveralSegmentsFacesAndCorners) {
  CalcRun& run = Load("poly");
  SlabWork sw = At(0);
  ASSERT_TRUE(LoadSlabSection(run, sw));
  run.Flags.PassFlag = 0;
  BuildSlabCorners(run, sw);
  BuildSlabCorners(run, sw);
  ASSERT_EQ(sw.EdgeCount(), 4);
  // Edge 0 runs over the three segments of Y1 (flat 0..2): entry, start
  // level and face from the first, end level from the third, the extra
  // concrete of all three in order.
  EXPECT_EQ(sw.EdgeEntry[0], 0);
  EXPECT_EQ(sw.EdgeFlag[0], 1);
  EXPECT_FLOAT_EQ(sw.EdgeStart[0], 0.05f);
  EXPECT_FLOAT_EQ(sw.EdgeEnd[0], 0.02f);
  const auto [first0, last0] = sw.SegmentsOfEdge(0);
  ASSERT_EQ(last0 - first0, 3);
  EXPECT_FLOAT_EQ(sw.Segments[static_cast<std::size_t>(first0)].Length, 2.0f);
  EXPECT_FLOAT_EQ(sw.Segments[static_cast<std::size_t>(first0 + 2)].Length, 2.4f);
  // Edge 1 on X4 (flat 9): FG2 without levels takes its section's 0.03.
  EXPECT_EQ(sw.EdgeEntry[1], 9);
  EXPECT_FLOAT_EQ(sw.EdgeStart[1], 0.03f);
  EXPECT_FLOAT_EQ(sw.EdgeEnd[1], 0.03f);
  // Edge 2 walks Y2 backwards from its last segment (flat 5).
  EXPECT_EQ(sw.EdgeEntry[2], 5);
  EXPECT_EQ(sw.EdgeFlag[2], 0);
  // Edge 3 walks X1 (flat 6) against it: alignment 3, offset 0.1, width
  // 0.4 put the right face 0.1 right of the line (x = 0.1; the left face
  // lies 0.3 left of it). The piece on X1 runs past both ends: nothing.
  EXPECT_EQ(sw.EdgeEntry[3], 6);
  const auto [first3, last3] = sw.SegmentsOfEdge(3);
  EXPECT_EQ(first3, last3);
  // Corners between the faces: 0.2 inside Y1, Y2 and X4, 0.1 inside X1.
  const float xs[] = {0.1f, 6.2f, 6.2f, 0.1f, 0.1f}, ys[] = {0.2f, 0.2f, 4.2f, 4.2f, 0.2f};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(sw.CornerX[i], xs[i], 1e-5) << i;
    EXPECT_NEAR(sw.CornerY[i], ys[i], 1e-5) << i;
  }
  EXPECT_NEAR(sw.EdgeLength[0], 6.1f, 1e-5);
  EXPECT_NEAR(sw.EdgeLength[1], 4.0f, 1e-5);
  EXPECT_EQ(sw.Slope, 0.0f);  // level slab on girders of different levels

  // Lower-item and earthwork outlines: for the earthwork both faces of FG2
  // on X4 move away from its line by the extra-digging width e (2e farther
  // apart), e for the depth from SL-GL 0 to its bottom 0.03 - 0.80; the
  // slab's side moves into the slab.
  run.Flags.PassFlag = 1;
  run.Flags.NoExtraDigFlag = 1;
  BuildSlabCorners(run, sw);
  const float lowerX = sw.CornerX[2];
  run.Flags.NoExtraDigFlag = 0;
  BuildSlabCorners(run, sw);
  const float e = ExtraDigWidth(0.77f);
  ASSERT_GT(e, 0.0f);
  EXPECT_NEAR(lowerX, 6.2f, 1e-5);
  EXPECT_NEAR(lowerX - sw.CornerX[2], e, 1e-5);

  // P5 over 0, 1, 3, 7, 4: edges 0 and 1 both on Y1 have parallel faces, so
  // corner 1 is the plan position of vertex 1.
  SlabWork p5 = At(2);
  ASSERT_TRUE(LoadSlabSection(run, p5));
  run.Flags.PassFlag = 0;
  BuildSlabCorners(run, p5);
  EXPECT_EQ(p5.EdgeCount(), 5);
  EXPECT_FLOAT_EQ(p5.CornerX[1], 2.0f);
  EXPECT_FLOAT_EQ(p5.CornerY[1], 0.0f);
}

// Polygons, voids and a slab without a section through the whole run.
TEST_F(SlabPass, PolygonsVoidsAndMissingSectionsThroughTheRun) {
  const RunResult r = Run("poly");
  ASSERT_NE(r.status, RunStatus::Failed) << r.DisplayText();
  // P5 (#3, after the nameless record #2) has five corners: both messages,
  // then spans of 0. NS1 has no section and is skipped.
  ASSERT_EQ(r.messages.size(), 3u) << r.DisplayText();
  EXPECT_EQ(r.messages[0], "計算できないスラブがあります\r\n基礎       (#3)    P5");
  EXPECT_EQ(r.messages[1], "面積がゼロになっているか、辺の長さがマイナスになっているスラブがあります\r\n基礎       (#3)    P5\r\n");
  EXPECT_EQ(r.messages[2], "スラブ「NS1」(#4) の断面がありません（基礎）。このスラブは計算しません。");
  // DS1 between the faces: 6.10 x 4.00 (its concrete kind 2 has no name).
  // Voids: L x 0.5 = 3.05 off the concrete, 1 x S = 4.00 off the formwork
  // (the void with a = 0 ignored). (24.40 - 3.05) x 0.15 = 3.2025.
  EXPECT_EQ(Dump("poly", "S-Level1KT_1.mrn"),
            "0 | DS1 |  | 1 |  | \n"
            "101 | コンクリート |  | (6.10*4.00-3.05)*0.150 | =3.20*1 | 3.20\n"
            "201 | 型枠 |  | 6.10*4.00-4.00 | =20.40*1 | 20.40\n"
            "0 | P5 |  | 3 |  | \n");  // values of 0 give no line
}

// Girders: Y1 at 0, Y2 at 1.0, X1 and X2 rising from 0 to 1.0 (4.4 m).
// DS1 follows them (6666): top 0, the first corner build sees no slope, so
// only Y1 frames it; the second sees its own slope and all four frame it.
// Faces: 6.00 apart in x, 4.00 in y; the rising edges 4.00 long in plan,
// sqrt(16 + 1) = 4.1231 sloped, slope 1/4. Spans 6.00 x 4.12:
// concrete 3.708; blinding and gravel 1.236. Earthwork: bottom = the mean
// level of the edges (0 + 0.5 + 1.0 + 0.5) / 4 - 0.15 = 0.35, so
// GL 0 - 0.35 + 0.10 = -0.25: fill 6.00 x 4.12 x 0.25 = 6.18.
// DS2 is level at 0: its first build sees DS1's slope and attaches all;
// the second sees its own 0: only Y1 (level 0) overlaps its thickness, so
// three edges lie on the plan lines: 6.40 x 4.20 (4.032). Lower items
// between the faces (6.00 x 4.00); surplus 0 + 0.15 + 0.10 = 0.25.
TEST_F(SlabPass, SlopedSlabsFollowTheirGirders) {
  host_.MiscPrefixes.Prefixes = {"Z", "", "", ""};
  host_.MiscPrefixes.Sets = {1, 0, 0, 0};
  const RunResult r = Run("slope");
  ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
  EXPECT_EQ(Dump("slope", "S-Level1KT_1.mrn"),
            "0 | DS1 |  | 1 |  | \n"
            "101 | コンクリート | Fc21 | 6.00*4.12*0.150 | =3.71*1 | 3.71\n"
            "301 | 捨コン |  | (6.00*4.12)*0.050 | =1.24*1 | 1.24\n"
            "501 | 地業 |  | (6.00*4.12)*0.050 | =1.24*1 | 1.24\n"
            "901 | 盛土 |  | 6.00*4.12*0.25 | =6.18 | 6.18\n"
            "0 | DS2 |  | 2 |  | \n"
            "101 | コンクリート | Fc21 | 6.40*4.20*0.150 | =4.03*1 | 4.03\n"
            "301 | 捨コン |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n"
            "501 | 地業 |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n"
            "1201 | 残土 |  | 6.00*4.00*0.25 |  | 6.00\n");
  // The prefixed sloped slab (no formwork of its own) says so in its caption.
  const auto z = DecodeCounted<TCalcOutRec>(test::ReadBytes(*dir_ / "slope/S-Level1Z1_1.mrn"), "z").records;
  ASSERT_EQ(z.size(), 2u);
  EXPECT_EQ(z[0].Caption(), "(#3)..   FG1 (Y1) ...FG1 (X2) ...FG1 (Y2) ...FG1 (X1) .....傾斜");
  EXPECT_EQ(z[0].Conc().formula, "6.00*4.12*0.150");
  // The level ZS1 (#4) lies on the plan lines where the girders miss it.
  EXPECT_EQ(z[1].Caption(), "(#4)..   FG1 (Y1) ...(***)___(***)___(***)___..SL天 0.00m");
  // Both ZS1 in one summary record of set 1: 3.708 + 4.032.
  const auto sums = DecodeCounted<TMemberSumRec>(test::ReadBytes(*dir_ / "slope/S-Level2Z1_1.mrn"), "s").records;
  ASSERT_EQ(sums.size(), 1u);
  EXPECT_EQ(sums[0].Count(), 2);
  EXPECT_EQ(sums[0].ConcTotal(0), "7.74");
}

// Per-name totals: DS1 twice in one record; DS2's rows from 10 on are
// totalled under the kind they hold (0): 3.60 - 0.05 - 0.14 and
// 24.00 - 0.36 - 0.96; no rubble-formwork or other lower-item totals.
TEST_F(SlabPass, PerNameTotals) {
  CalcRun& run = Load("extra");
  CalcSlabsOfFloor(run);
  ASSERT_EQ(run.MemberSumList.size(), 3u);
  EXPECT_EQ(run.MemberSumList[0].Name(), "DS1");
  EXPECT_EQ(run.MemberSumList[0].Count(), 1);
  const TMemberSumRec& ds2 = run.MemberSumList[1];
  EXPECT_EQ(ds2.ConcTotal(0), "3.41");
  EXPECT_EQ(ds2.FormTotal(0), "22.68");
  EXPECT_EQ(run.CalcOutList[1].ConcRowKind(10), 0);
  EXPECT_EQ(run.CalcOutList[1].FormRowKind(11), 0);
  EXPECT_EQ(run.MemberSumList[0].ItemTotal(TCalcOutRec::kRubbleForm), "0.00");
  EXPECT_EQ(run.MemberSumList[0].OtherLowerTotal(4), "");

  CalcRun& bay = Load("bay");
  CalcSlabsOfFloor(bay);
  ASSERT_EQ(bay.MemberSumList.size(), 3u);  // DS1, ZS1 (no misc prefixes here), DS2
  EXPECT_EQ(bay.MemberSumList[0].Name(), "DS1");
  EXPECT_EQ(bay.MemberSumList[0].Count(), 2);
  EXPECT_EQ(bay.MemberSumList[0].ConcTotal(0), "7.82");  // 3.60 + 4.22
}

// Girder extra concrete along the edges of the bay (FG1 0.40 x 0.80, top 0).
// DS1 at 0.50 (bottom 0.35) is above the girders; the 0.60 piece on Y1
// reaches into its thickness at both ends and attaches Y1 again: faces
// y 0.2, x 6.4, y 4.4, x 0 give 6.40 x 4.20 (4.032). The others stay on
// the plan lines (the 0.30 pieces end below its bottom).
// DS2 at 0 (kind 0) is framed on all edges: 6.00 x 4.00. Rows, edge by
// edge: X2 (walked with the line) takes the kind-2 piece from (6.4, 2.0)
// to past the edge's end: 2.40 m to vertex 3; Y2 (walked against) the
// kind-0 piece over the whole segment: 6.40 m. The slab's thickness lies
// inside both (-0.80 .. 0.30): h = 0.150, width 0.150. The piece on X1
// runs past both ends: no row. Formwork rows, the bottom -0.15 inside both.
// DS3 (kind 16) has its top at the girders' bottom (-0.80): on the plan
// lines, and no piece reaches above its top.
TEST_F(SlabPass, GirderExtraConcreteAlongTheEdges) {
  const RunResult r = Run("extra");
  ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
  EXPECT_EQ(Dump("extra", "S-Level1KT_1.mrn"),
            "0 | DS1 |  | 1 |  | \n"
            "101 | コンクリート | Fc21 | 6.40*4.20*0.150 | =4.03*1 | 4.03\n"
            "301 | 捨コン |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n"
            "501 | 地業 |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n"
            "901 | 盛土 |  | 6.00*4.00*0.25 | =6.00 | 6.00\n"
            "0 | DS2 |  | 2 |  | \n"
            "101 | コンクリート | Fc21 | 6.00*4.00*0.150 | =3.60*1 | 3.60\n"
            "102 | 梁側面打増分 | Fc21 | -(2.40*0.150*0.150) | =-0.05*1 | -0.05\n"
            "102 | 梁側面打増分 | Fc21 | -(6.40*0.150*0.150) | =-0.14*1 | -0.14\n"
            "201 | 型枠 |  | 6.00*4.00 | =24.00*1 | 24.00\n"
            "202 | 梁側面打増分 |  | -(2.40*0.150) | =-0.36*1 | -0.36\n"
            "202 | 梁側面打増分 |  | -(6.40*0.150) | =-0.96*1 | -0.96\n"
            "0 | DS3 |  | 3 |  | \n"
            "101 | コンクリート | Fc21 | 6.40*4.40*0.150 | =4.22*1 | 4.22\n");
  // Floor 2 (above basements + 1) has no girders: the plan lines bound
  // both slabs (6.40 x 4.40); no earthwork; kind 16 has concrete only.
  const RunResult r2 = Run("extra", 2);
  ASSERT_EQ(r2.status, RunStatus::Completed) << r2.DisplayText();
  EXPECT_EQ(Dump("extra", "S-Level1KT_2.mrn"),
            "0 | DS1 |  | 1 |  | \n"
            "101 | コンクリート | Fc21 | 6.40*4.40*0.150 | =4.22*1 | 4.22\n"
            "301 | 捨コン |  | (6.40*4.40)*0.050 | =1.41*1 | 1.41\n"
            "501 | 地業 |  | (6.40*4.40)*0.050 | =1.41*1 | 1.41\n"
            "0 | DS3 |  | 2 |  | \n"
            "101 | コンクリート | Fc21 | 6.40*4.40*0.150 | =4.22*1 | 4.22\n");
}

// Arc edges (FG1 0.40 centred on every line, R1 a half circle of radius 2
// about (2, 0)). DS1, the D: Y1's face y = 0.2 crosses R1's inner face
// (radius 1.8) twice, at x = 2 -+ sqrt(3.2); no spans from two edges, and
// the segment above the chord adds R^2 pi f - (R - h) c / 2 with
// f = 0.46456, h = 1.6, c = 3.5777: 4.3709, spans sqrt = 2.0907.
// DS2 walks R1 against the arc (its outer face, radius 2.2): corners
// (3.8, 1.2649), (3.8, 3.8), (0.2, 3.8), (0.2, 1.2649): 3.60 x 2.5351,
// less the segment of radius 2.2 over the 3.60 chord (2.3608): 6.7657,
// spans 2.6011. The piece from (2, 2) on R1 to past vertex 0 lies on
// DS2's edge from (2, 2) to vertex 0: a quarter of the circle, pi m.
// DS3, the D listed clockwise (1 -> 0 on Y1, 0 -> 1 on R1): the signed
// area of its outline is the chord's 0 less the half disc of radius 2
// (-2 pi), so it is walked as its counter-clockwise twin (1 -> 0 on R1
// with the arc, 0 -> 1 on Y1): the inner faces, DS1's corners and DS1's
// numbers, 2.0907 x 2.0907: 0.66 and 4.37. Walked with the arc, the piece
// on R1 lies on the girder's far side, as for DS1: no piece rows. (Taking
// the outer faces it found no crossings and a span below 0.)
// ZD1 (prefixed) names the nameless line by its girder only.
TEST_F(SlabPass, ArcEdgesLineByLine) {
  host_.MiscPrefixes.Prefixes = {"Z", "", "", ""};
  host_.MiscPrefixes.Sets = {1, 0, 0, 0};
  const RunResult r = Run("arcs");
  ASSERT_EQ(r.messages, std::vector<std::string>{});
  EXPECT_EQ(Dump("arcs", "S-Level1KT_1.mrn"),
            "0 | DS1 |  | 1 |  | \n"
            "101 | コンクリート | Fc21 | 2.09*2.09*0.150 | =0.66*1 | 0.66\n"
            "201 | 型枠 |  | 2.09*2.09 | =4.37*1 | 4.37\n"
            "0 | DS2 |  | 2 |  | \n"
            "101 | コンクリート | Fc21 | 2.60*2.60*0.150 | =1.01*1 | 1.01\n"
            "102 | 梁側面打増分 | Fc21 | -(3.14*0.150*0.150) | =-0.07*1 | -0.07\n"
            "201 | 型枠 |  | 2.60*2.60 | =6.76*1 | 6.76\n"
            "202 | 梁側面打増分 |  | -(3.14*0.150) | =-0.47*1 | -0.47\n"
            "0 | DS3 |  | 3 |  | \n"
            "101 | コンクリート | Fc21 | 2.09*2.09*0.150 | =0.66*1 | 0.66\n"
            "201 | 型枠 |  | 2.09*2.09 | =4.37*1 | 4.37\n");
  const auto z = DecodeCounted<TCalcOutRec>(test::ReadBytes(*dir_ / "arcs/S-Level1Z1_1.mrn"), "z").records;
  ASSERT_EQ(z.size(), 1u);
  EXPECT_EQ(z[0].Caption(), "(#4)..   FG1 (Y1) ...FG1.....SL天 0.00m");
}

TEST_F(SlabPass, AFloorWithoutSlabSectionsWritesEmptyFiles) {
  const RunResult r = Run("nosections");
  ASSERT_NE(r.status, RunStatus::Failed) << r.DisplayText();
  for (const char* name : {"S-Level1KT_1.mrn", "S-Level1Z1_1.mrn", "S-Level2Z1_1.mrn", "S-Level1Z3_1.mrn"}) {
    const Bytes data = test::ReadBytes(*dir_ / (std::string("nosections/") + name));
    ASSERT_GE(data.size(), 4u) << name;
    EXPECT_EQ(bytes::Load<std::int32_t>(data.data()), 0) << name;
  }
}

// DS1 (#1) of the bay with an excavation element of the totals (土間, ci 0):
// depth d := -Cdepth = 0.50 gives surplus 6.00 x 4.00 x 0.50 = 12.00; a
// second round with belowexca -0.20: d = -(-0.50 + 0.20) = 0.30, 7.20.
TEST_F(SlabPass, EarthworkOfAnExcavationElement) {
  struct Case {
    const char* what;
    float below;
    std::int32_t zando;
    const char* lines;
  };
  const Case cases[] = {
      {"second round: its surplus, the difference as excavation", -0.2f, 0,
       "801 | 根切 |  | 12.00-7.20 |  | 4.80\n"
       "1201 | 残土 |  | 6.00*4.00*0.30 | =7.20 | 7.20\n"},
      // The second round's "=7.20" does not stay beside the value 12.00.
      {"ZandoMode 1: the first round's surplus, no excavation", -0.2f, 1,
       "1201 | 残土 |  | 6.00*4.00*0.50 |  | 12.00\n"},
      {"belowexca 0: one round", 0.0f, 0, "1201 | 残土 |  | 6.00*4.00*0.50 |  | 12.00\n"},
  };
  for (const Case& c : cases) {
    excavation::TExcaElementRec e;
    e.set_CPart(4);
    e.set_ci(0);
    e.set_Cdepth(-0.5f);
    e.set_belowexca(c.below);
    host_.ExcaList = {e};
    host_.ExcaCount = 1;
    host_.ZandoMode = c.zando;
    const RunResult r = Run("bay");
    ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
    const std::string dump = Dump("bay", "S-Level1KT_1.mrn");
    const std::string first = dump.substr(0, dump.find("0 | ZS1"));
    EXPECT_EQ(first,
              std::string("0 | DS1 |  | 1 |  | \n"
                          "101 | コンクリート | Fc21 | 6.00*4.00*0.150 | =3.60*1 | 3.60\n"
                          "301 | 捨コン |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n"
                          "501 | 地業 |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n") +
                  c.lines)
        << c.what;
  }
}

// Floor 1 of the multi-floor sample: DS1 over points 1, 2, 5, 4 (6 x 6 m)
// at level 0 on girders whose top is -3.20: no girder reaches into its
// thickness, so its concrete is taken to the plan lines, 6.00 x 6.00.
// The lower items take the faces: FG1 (0.50) on Y1, X3, Y2 and FG2 (0.45)
// on X2: 11.75 - 6.225 = 5.525 by 5.50. Ground: the mean of its points'
// ground levels, none given: SL-GL -0.30. Depth -0.30 + 0.15 + 0.10 =
// -0.05: fill.
TEST_F(SlabPass, SampleFloorOneLineByLine) {
  const RunResult r = Run("multi");
  ASSERT_NE(r.status, RunStatus::Failed) << r.DisplayText();
  EXPECT_EQ(Dump("multi", "S-Level1KT_1.mrn"),
            "0 | DS1 |  | 1 |  | \n"
            "101 | コンクリート | Fc21 | 6.00*6.00*0.150 | =5.40*1 | 5.40\n"
            "301 | 捨コン |  | (5.53*5.50)*0.050 | =1.52*1 | 1.52\n"
            "501 | 地業 |  | (5.53*5.50)*0.050 | =1.52*1 | 1.52\n"
            "901 | 盛土 |  | 5.53*5.50*0.05 | =1.52 | 1.52\n");
}

}  // namespace
