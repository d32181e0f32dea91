// The slab pass: item formulas, spans of net outlines, and whole floors
// through the run (result files line by line).
#include <gtest/gtest.h>

#include <cmath>

#include "calc/result_files.h"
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
  std::string Dump(const std::string& project, const std::string& file) {
    return test::DumpResultFile(test::ReadBytes(*dir_ / (project + "/" + file)));
  }
  static test::TempDir* dir_;
  CalcHost host_;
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
  EXPECT_NE(Dump("bay", "Z1-Level1KT_1.mrn").find("ZS1"), std::string::npos);
  // Its per-name totals go to the summary list of set 1.
  const auto sums = DecodeCounted<TMemberSumRec>(test::ReadBytes(*dir_ / "bay/S-Level2Z1_1.mrn"), "s").records;
  ASSERT_EQ(sums.size(), 1u);
  EXPECT_EQ(sums[0].Name(), "ZS1");
}

TEST_F(SlabPass, AnOutlineOnAMissingLineFailsTheRunWithTheReviewMessage) {
  const RunResult r = Run("badref");
  ASSERT_EQ(r.status, RunStatus::Failed);
  const std::string text = r.DisplayText();
  EXPECT_EQ(text.rfind("計算できないスラブがあります\r\n基礎       (#1)    DS1\r\nスラブ伏図を見直してください。", 0), 0u)
      << text;
  EXPECT_NE(text.find("すのでスラブを小分けにして下さい。"), std::string::npos);
  EXPECT_FALSE(files::FileExists(*dir_ / "badref/S-Level1KT_1.mrn"));
}

}  // namespace
