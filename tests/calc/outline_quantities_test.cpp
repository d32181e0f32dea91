// Slab and mat-slab outlines of the quantity fixtures, line by line: an
// outline that stores its first vertex again, a sloped slab with columns at
// its corners, a girder extra-concrete piece that must not spill into an
// earlier edge's rows, and member-line lists that do not reach a vertex.
#include <gtest/gtest.h>

#include <string>

#include "calc/result_files.h"
#include "calc_test_support.h"
#include "members/mat_slab_geometry.h"
#include "members/mat_slab_pass.h"
#include "members/standard_passes.h"
#include "support/calc_dump.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;
using namespace mirn::members;

namespace {

class Outlines : public ::testing::Test {
 protected:
  static std::string Folder(const std::string& project) {
    return test::WrittenFixtures("quantity-projects") + "/" + project;
  }
  RunResult Run(const std::string& project) {
    return RunCalculation(test::InputsOf(Folder(project), 1), host_, StandardPasses());
  }
  static std::string Dump(const std::string& project, const std::string& file) {
    return test::DumpResultFile(test::ReadBytes(Folder(project) + "/" + file));
  }
  CalcHost host_;
};

// The bay: FG1 (0.40, centred, top 0) on the four lines of a 6.40 x 4.40
// grid leaves 6.00 x 4.00 between its faces; slabs 0.15 thick, lower-item
// rows with blinding and gravel 0.05 (T = 0.10), GL = SL = 0.

// DS1 stores 0, 1, 3, 2, 0: the walk closes when it comes back to vertex 0,
// so the slab has four edges. Level 0, bottom -0.15 within the girders'
// depth: framed on every edge. Concrete 6.00 x 4.00 x 0.150 = 3.60;
// blinding and gravel 24.00 x 0.050 = 1.20; surplus depth 0 + 0.15 + 0.10
// = 0.25: 6.00 x 4.00 x 0.25 = 6.00 (one round: no quantity text).
TEST_F(Outlines, AnOutlineStoringItsFirstVertexAgainCloses) {
  const RunResult r = Run("closed");
  ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
  EXPECT_EQ(Dump("closed", "S-Level1KT_1.mrn"),
            "0 | DS1 |  | 1 |  | \n"
            "101 | コンクリート | Fc21 | 6.00*4.00*0.150 | =3.60*1 | 3.60\n"
            "301 | 捨コン |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n"
            "501 | 地業 |  | (6.00*4.00)*0.050 | =1.20*1 | 1.20\n"
            "1201 | 残土 |  | 6.00*4.00*0.25 |  | 6.00\n");
}

// DS1 follows its girders (6666): Y1 at 0, X2 rising 0 -> 1.0, Y2 at 1.0,
// X1 falling 1.0 -> 0; the rising edges 4.00 long in plan, sqrt(16 + 1) =
// 4.12 sloped: spans 6.00 x 4.12, concrete 24.72 x 0.150 = 3.708. Columns
// C1 stand at all four corners, so no vertex gives a ground level: GL =
// the header's 0. Bottom: the mean over every edge (0 + 0.5 + 1.0 + 0.5) /
// 4 = 0.50, less 0.15 = 0.35; depth 0 - 0.35 + 0.10 = -0.25: embankment
// 6.00 x 4.12 x 0.25 = 6.18.
TEST_F(Outlines, ASlopedSlabWithColumnsAtItsCornersTakesTheMeanOfEveryEdge) {
  const RunResult r = Run("slopecols");
  ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
  EXPECT_EQ(Dump("slopecols", "S-Level1KT_1.mrn"),
            "0 | DS1 |  | 1 |  | \n"
            "101 | コンクリート | Fc21 | 6.00*4.12*0.150 | =3.71*1 | 3.71\n"
            "301 | 捨コン |  | (6.00*4.12)*0.050 | =1.24*1 | 1.24\n"
            "501 | 地業 |  | (6.00*4.12)*0.050 | =1.24*1 | 1.24\n"
            "901 | 盛土 |  | 6.00*4.12*0.25 | =6.18 | 6.18\n");
}

// DS2 (kind 0) walks Y1, X2 and R2 in their own directions: all three take
// the pieces of kind 2. Y1 and R2 each carry one piece over their whole
// 6.40; X2 none. Each piece counts once, on its own edge: 0.30 above and
// 0.80 below the girder top 0 holds the slab's 0.15 (h = 0.150), 0.150
// wide: -(6.40 x 0.150 x 0.150) = -0.144 of concrete, and the bottom -0.15
// within it: -(6.40 x 0.150) = -0.96 of formwork, twice each.
TEST_F(Outlines, AnEdgeWithoutPiecesLeavesTheNextEdgesPiecesToIt) {
  const RunResult r = Run("spill");
  ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
  EXPECT_EQ(Dump("spill", "S-Level1KT_1.mrn"),
            "0 | DS2 |  | 1 |  | \n"
            "101 | コンクリート | Fc21 | 6.00*4.00*0.150 | =3.60*1 | 3.60\n"
            "102 | 梁側面打増分 | Fc21 | -(6.40*0.150*0.150) | =-0.14*1 | -0.14\n"
            "102 | 梁側面打増分 | Fc21 | -(6.40*0.150*0.150) | =-0.14*1 | -0.14\n"
            "201 | 型枠 |  | 6.00*4.00 | =24.00*1 | 24.00\n"
            "202 | 梁側面打増分 |  | -(6.40*0.150) | =-0.96*1 | -0.96\n"
            "202 | 梁側面打増分 |  | -(6.40*0.150) | =-0.96*1 | -0.96\n");
}

// DS1's member lines stop before its last edge (2 -> 0): the run stops with
// the slab's review message.
TEST_F(Outlines, ASlabWhoseLinesDoNotReachAVertexStopsTheRun) {
  const RunResult r = Run("missing");
  ASSERT_EQ(r.status, RunStatus::Failed);
  const std::string text = r.DisplayText();
  EXPECT_NE(text.find("計算できないスラブがあります\r\n基礎       (#1)    DS1\r\nスラブ伏図を見直してください。"),
            std::string::npos)
      << text;
}

// The mat slabs of the same floor (0.50 thick, level 0, kind 16: concrete
// and earthwork). #1 along all four lines: 6.00 x 4.00 x 0.500 = 12.00;
// depth 0 + 0.50 + 0 (no lower layers) = 0.50: 24.00 x 0.50 = 12.00, no
// footing in it. #2 has no line for its last edge, #3 a last vertex past
// the plan points: each is reported and gives no quantity.
TEST_F(Outlines, MatSlabsWhoseLinesDoNotReachAVertexAreReported) {
  test::LoadedRun loaded;
  CalcRun& run = loaded.Load(Folder("missing"), 1, 5);
  CalcMatSlabsOfFloor(run);
  EXPECT_EQ(test::DumpResultFile(*run.Staged("R-Level1KT_1.mrn")),
            "0 | MS1 |  | 1 |  | \n"
            "101 | コンクリート | Fc21 | 6.00*4.00*0.500 | =12.00*1 | 12.00\n"
            "1201 | 残土 |  | 6.00*4.00*0.50-0.00 |  | 12.00\n"
            "0 | MS1 |  | 2 |  | \n"
            "0 | MS1 |  | 3 |  | \n");
  const auto& m = run.Messages();
  ASSERT_EQ(m.size(), 4u);
  for (int k : {2, 3}) {
    const auto i = static_cast<std::size_t>(2 * (k - 2));
    const std::string label = "基礎       (#" + std::to_string(k) + ")    MS1\r\n";
    EXPECT_EQ(m[i].rfind("計算できない耐圧版があります\r\n" + label + "耐圧版伏図を見直してください。", 0), 0u) << m[i];
    EXPECT_EQ(m[i + 1], std::string(matslab_text::kArea).append("\r\n") + label);
  }
}

}  // namespace
