// Straight girders and walls in every direction keep the cuts at both their
// ends: lengths, clear lengths and concrete texts of the "members" project
// of the quantity fixtures, worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "calc/line_geometry.h"
#include "calc_test_support.h"
#include "members/girder_pass.h"
#include "members/wall_pass.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;
using namespace mirn::members;

namespace {

const char* const kDirections[] = {"along x", "along y", "at 30 degrees"};
constexpr int kPositions = 3;

// Per span of the fixture (5, 7, 7.2, 8, 9, 10.8 m): L between the faces of
// the 0.6 columns above, the clear length between the faces of the 2.0
// footings, and the concrete. Each end lies V = (2.0 - 0.6) / 2 = 0.70 over
// its footing, whose top -1.3 stands 0.20 above the girder bottom -1.5 (and
// below its top -0.5): 0.40 x 0.20 x 0.70 = 0.056 deducted at each end.
// Blinding and gravel: clear x 0.60 x 0.050. Surplus soil, no element: D =
// 0 + 1.5 + 0.10 = 1.60 above Hb = 0.10 + 1.00 = 1.10, so G + Bl + C +
// L x 0.400 x 0.50; its quantity text stays empty (the second stage ends
// at once).
struct Span {
  const char* L;
  const char* clear;
  const char* concrete;
  const char* blinding;
  const char* surplus;
  const char* surplusValue;
  const char* wall;  // W1 on the +y lines: L x 3.00 x 0.200
};
const Span kSpans[] = {
    // 5 - 0.6; 5 - 2; 1.76 - 0.12; 3.00 x 0.03; 4.40 x 0.2; 4.40 x 0.6
    {"4.40", "3.00", "1.64", "0.09", "0.09+0.09+1.64+0.88", "2.70", "2.64"},
    // 7 - 0.6; 7 - 2; 2.56 - 0.12; 5.00 x 0.03; 6.40 x 0.2; 6.40 x 0.6
    {"6.40", "5.00", "2.44", "0.15", "0.15+0.15+2.44+1.28", "4.02", "3.84"},
    // 7.2 - 0.6; 7.2 - 2; 2.64 - 0.12; 5.20 x 0.03 = 0.156; 6.60 x 0.2; 6.60 x 0.6
    {"6.60", "5.20", "2.52", "0.16", "0.16+0.16+2.52+1.32", "4.16", "3.96"},
    // 8 - 0.6; 8 - 2; 2.96 - 0.12; 6.00 x 0.03; 7.40 x 0.2; 7.40 x 0.6
    {"7.40", "6.00", "2.84", "0.18", "0.18+0.18+2.84+1.48", "4.68", "4.44"},
    // 9 - 0.6; 9 - 2; 3.36 - 0.12; 7.00 x 0.03; 8.40 x 0.2; 8.40 x 0.6
    {"8.40", "7.00", "3.24", "0.21", "0.21+0.21+3.24+1.68", "5.34", "5.04"},
    // 10.8 - 0.6; 10.8 - 2; 4.08 - 0.12; 8.80 x 0.03 = 0.264; 10.20 x 0.2; 10.20 x 0.6
    {"10.20", "8.80", "3.96", "0.26", "0.26+0.26+3.96+2.04", "6.52", "6.12"},
};

class StraightMembers : public ::testing::Test {
 protected:
  static std::string Folder() { return test::WrittenFixtures("quantity-projects") + "/members"; }
  // The record whose caption names line "M" + k.
  static const TCalcOutRec* Member(const CalcRun& run, int k) {
    const std::string line = "M" + std::to_string(k) + ":";
    for (const auto& r : run.CalcOutList) {
      if (r.Caption().find(line) != std::string::npos) return &r;
    }
    return nullptr;
  }
  test::LoadedRun loaded_;
};

// FG1 0.40 x 1.00 on every line: concrete 0.40 x 1.00 x L less the two
// end pieces; blinding and gravel (rows of 0.05, margins 0.1) over the
// clear length, 0.40 + 2 x 0.1 = 0.60 wide; the surplus soil.
TEST_F(StraightMembers, GirdersKeepBothEndCutsInEveryDirection) {
  CalcRun& run = loaded_.Load(Folder(), 1, 4);
  CalcGirdersOfFloor(run);
  EXPECT_TRUE(run.Messages().empty()) << run.Messages()[0];
  for (int d = 0; d < 3; ++d) {
    for (int s = 0; s < 6; ++s) {
      for (int p = 0; p < kPositions; ++p) {
        const int k = 18 * d + 3 * s + p + 1;
        SCOPED_TRACE(testing::Message() << kDirections[d] << ", L " << kSpans[s].L << ", position " << p);
        const TCalcOutRec* g = Member(run, k);
        ASSERT_NE(g, nullptr);
        const Span& e = kSpans[s];
        EXPECT_EQ(g->Conc().formula, std::string("0.40*1.00*") + e.L + "-0.06-0.06");
        EXPECT_EQ(g->Conc().value, e.concrete);
        EXPECT_EQ(g->Lower(TCalcOutRec::kBlindConc).formula, std::string(e.clear) + "*0.60*0.050");
        EXPECT_EQ(g->Lower(TCalcOutRec::kGravel).value, e.blinding);
        EXPECT_EQ(g->Earth(TCalcOutRec::kSurplusSoil), (QuantityTexts{e.surplus, "", e.surplusValue}));
      }
    }
  }
}

// The outline of a member along +y lies on the lines 0.2 m either side of
// its plan line, to the Single: corner 0 (right of the start, +x) at
// x + 0.2 and y0, corner 4 at x - 0.2 and y1; the lengthened corners 10 m
// beyond each end. Line k is segment 4 + (k - 1) (after the base grid's
// four lines of one segment).
TEST_F(StraightMembers, OutlinesAlongYLieOnTheirLines) {
  CalcRun& run = loaded_.Load(Folder(), 1, 4);
  auto& w = run.Work.s;
  const auto& lines = run.Store.Plan(1).PlanLineList;
  for (int s = 0; s < 6; ++s) {
    for (int p = 0; p < kPositions; ++p) {
      const int k = 18 + 3 * s + p + 1;
      SCOPED_TRACE(testing::Message() << "line M" << k);
      const auto& seg = lines.at(static_cast<std::size_t>(4 + k - 1));
      w.LineMemberMode = 1;
      w.FirstSeg = w.LastSeg = 4 + k - 1;
      w.StartPoint = seg.FromPoint();
      w.EndPoint = seg.ToPoint();
      w.WidthMid = 0.4f;
      BuildLineMemberOutline(run);
      const TFloatPoint a = PointPosition(run, 1, w.StartPoint), b = PointPosition(run, 1, w.EndPoint);
      EXPECT_EQ(w.FullOutlineX[0], a.X + 0.2f);
      EXPECT_EQ(w.FullOutlineY[0], a.Y);
      EXPECT_EQ(w.FullOutlineX[4], b.X - 0.2f);
      EXPECT_EQ(w.FullOutlineY[4], b.Y);
      EXPECT_EQ(w.ExtOutlineX[0], a.X + 0.2f);
      EXPECT_EQ(w.ExtOutlineY[0], a.Y - 10);
      EXPECT_EQ(w.ExtOutlineX[3], b.X + 0.2f);
      EXPECT_EQ(w.ExtOutlineY[3], b.Y + 10);
      EXPECT_EQ(w.ExtOutlineX[7], a.X - 0.2f);
      EXPECT_EQ(w.ExtOutlineY[4], b.Y + 10);
    }
  }
}

// The walls on the +y lines of 1F/RG between the C1 columns: L x H x t with
// H = 3.00 from the given top heights, t = 0.20.
TEST_F(StraightMembers, WallsAlongYKeepBothEndCuts) {
  CalcRun& run = loaded_.Load(Folder(), 2, 7);
  CalcWallsOfFloor(run);
  for (int s = 0; s < 6; ++s) {
    for (int p = 0; p < kPositions; ++p) {
      const int k = 18 + 3 * s + p + 1;
      SCOPED_TRACE(testing::Message() << "L " << kSpans[s].L << ", position " << p);
      const TCalcOutRec* w = Member(run, k);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->Conc().formula, std::string(kSpans[s].L) + "*3.00*0.200");
      EXPECT_EQ(w->Conc().value, kSpans[s].wall);
    }
  }
}

}  // namespace
