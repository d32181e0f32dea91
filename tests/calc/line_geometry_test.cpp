// Line-member geometry on the plans and sections of the "line-members"
// fixture project, loaded through the run's loaders. Coordinates are chosen
// so that the expected corners are exact or nearly so.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "calc/calc_loaders.h"
#include "calc/line_geometry.h"
#include "calc_test_support.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;

namespace {

constexpr float kTol = 1e-4f;

// Flat segment indices of the fixture.
constexpr int kY1 = 0, kY2 = 3, kX2 = 7, kX3 = 8, kA1 = 10, kH1 = 11, kH2 = 12, kStarOwn = 41;

class LineGeometry : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    test::RunFixtureWriter({"line-members", dir_->path()});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  CalcRun& Load(int floor) {
    inputs_ = test::InputsOf(dir_->path(), floor);
    // A fresh run at the same place, so that references to it stay valid.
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
    EXPECT_TRUE(run_->Messages().empty()) << run_->Messages()[0];
    run_->StartPass(4);
    return *run_;
  }
  static std::string PointName(const CalcRun& run, int floor, int point) {
    return run.Store.Plan(floor).PlanPointList.at(static_cast<std::size_t>(point)).Name();
  }
  // The girder over segments first..last as the girder pass sets it up.
  void SetGirder(int first, int last) {
    auto& w = run_->Work.s;
    const auto& lines = run_->Store.Plan(run_->Floor).PlanLineList;
    const auto& a = lines.at(static_cast<std::size_t>(first));
    const auto& b = lines.at(static_cast<std::size_t>(last));
    w.LineMemberMode = 1;
    w.FirstSeg = first;
    w.LastSeg = last;
    const bool arc = a.Kind() == 2;
    w.StartPoint = StoredPointIndex(arc ? a.ArcFrom() : a.FromPoint());
    w.EndPoint = StoredPointIndex(arc ? b.ArcTo() : b.ToPoint());
    w.MemberName = a.GirderName();
    w.WidthMid = GirderWidthByName(*run_, w.MemberName);
    w.DepthMid = GirderDepthByName(*run_, w.MemberName);
    const int f = run_->Floor;
    w.StartMemName = PointName(*run_, f, w.StartPoint);
    w.EndMemName = PointName(*run_, f, w.EndPoint);
    auto type = [](const std::string& n) { return !n.empty() && (n[0] == 'F' || n[0] == 'f') ? 1 : 2; };
    w.StartMemType = type(w.StartMemName);
    w.EndMemType = type(w.EndMemName);
    if (f < inputs_.FloorCount) {
      w.StartUpName = PointName(*run_, f + 1, FindSamePointOnFloor(*run_, f, w.StartPoint, f + 1));
      w.EndUpName = PointName(*run_, f + 1, FindSamePointOnFloor(*run_, f, w.EndPoint, f + 1));
    }
  }
  void SetAlign(int seg, std::int32_t code, float offset) {
    auto& rec = run_->Store.Plan(run_->Floor).PlanLineList.at(static_cast<std::size_t>(seg));
    rec.SetGirderAlign(code);
    rec.SetGirderOfs(offset);
  }
  template <std::size_t N>
  static void ExpectCorner(const std::array<float, N>& xs, const std::array<float, N>& ys, int c, float x, float y) {
    EXPECT_NEAR(xs[static_cast<std::size_t>(c)], x, kTol) << "corner " << c;
    EXPECT_NEAR(ys[static_cast<std::size_t>(c)], y, kTol) << "corner " << c;
  }

  static test::TempDir* dir_;
  CalcInputs inputs_;
  CalcHost host_;
  std::unique_ptr<CalcRun> run_;
};
test::TempDir* LineGeometry::dir_ = nullptr;

// --- Outline ------------------------------------------------------------------------

TEST_F(LineGeometry, StraightOutlineFollowsAlignmentDirectionAndStripWidth) {
  auto& run = Load(2);
  auto& w = run.Work.s;
  const struct {
    std::int32_t code;
    float offset;
    bool strip;
    float shift, yLow, yHigh;
  } cases[] = {
      {3, 0.0f, false, 0.0f, -0.2f, 0.2f},
      {1, 0.1f, false, -0.1f, -0.3f, 0.1f},
      {2, 0.1f, false, 0.1f, -0.1f, 0.3f},
      {7, 0.1f, false, 0.0f, -0.2f, 0.2f},   // unknown code: no shift
      {1, 0.2f, true, 0.0f, -0.5f, 0.5f},    // strip 1.0 under the 0.4 girder
  };
  for (const auto& c : cases) {
    Load(2);
    SetGirder(kH1, kH1);
    SetAlign(kH1, c.code, c.offset);
    if (c.strip) {
      FindStripFooting(run, "F3");
      run.Flags.StripFootingFlag = 1;
    }
    BuildLineMemberOutline(run);
    EXPECT_NEAR(w.MemberShift, c.shift, kTol) << c.code;
    ExpectCorner(w.FullOutlineX, w.FullOutlineY, 0, 200, c.yLow);
    ExpectCorner(w.FullOutlineX, w.FullOutlineY, 3, 206, c.yLow);
    ExpectCorner(w.FullOutlineX, w.FullOutlineY, 4, 206, c.yHigh);
    ExpectCorner(w.FullOutlineX, w.FullOutlineY, 7, 200, c.yHigh);
    ExpectCorner(w.ExtOutlineX, w.ExtOutlineY, 0, 190, c.yLow);
    ExpectCorner(w.ExtOutlineX, w.ExtOutlineY, 4, 216, c.yHigh);
  }
}

TEST_F(LineGeometry, BackwardsGirderWallOnItsAxisArcAndTopFloor) {
  auto& run = Load(2);
  auto& w = run.Work.s;
  // Drawn from (306, 0) to (300, 0): the right-hand side is +y.
  SetGirder(kH2, kH2);
  BuildLineMemberOutline(run);
  ExpectCorner(w.FullOutlineX, w.FullOutlineY, 0, 306, 0.2f);
  ExpectCorner(w.FullOutlineX, w.FullOutlineY, 3, 300, 0.2f);
  ExpectCorner(w.FullOutlineX, w.FullOutlineY, 7, 306, -0.2f);

  // A wall with PassMarker 1234 lies on its plan line.
  Load(2);
  w.LineMemberMode = 2;
  w.WallFirstSeg = w.WallLastSeg = kH1;
  w.WallStartPoint = 16;
  w.WallEndPoint = 17;
  w.WallThickness = 0.2f;
  run.Flags.PassMarker = 1234;
  BuildLineMemberOutline(run);
  for (int c : {0, 3, 4, 7}) EXPECT_NEAR(w.FullOutlineY[c], 0.0f, kTol) << c;
  run.Flags.PassMarker = 0;
  BuildLineMemberOutline(run);
  EXPECT_NEAR(w.FullOutlineY[0], -0.1f, kTol);

  // The quarter arc of radius 5 about (100, 0).
  Load(2);
  SetGirder(kA1, kA1);
  BuildLineMemberOutline(run);
  ExpectCorner(w.FullOutlineX, w.FullOutlineY, 0, 104.8f, 0);
  ExpectCorner(w.FullOutlineX, w.FullOutlineY, 7, 105.2f, 0);
  ExpectCorner(w.FullOutlineX, w.FullOutlineY, 3, 100, 4.8f);
  ExpectCorner(w.FullOutlineX, w.FullOutlineY, 4, 100, 5.2f);
  const float e = 3.0f / (2 * 3.14159265f * 4.8f);
  const TFloatPoint c{100, 0};
  EXPECT_NEAR(TurnAbout(c, {w.ExtOutlineX[0], w.ExtOutlineY[0]}), 1 - e, 1e-5);
  EXPECT_NEAR(TurnAbout(c, {w.ExtOutlineX[4], w.ExtOutlineY[4]}), 0.25f + e, 1e-5);
  // No member at its ends: measured to the points; L along the two radii.
  MemberLengthFormulas(run);
  EXPECT_NEAR(w.LenL, (2 * 3.14159265f * 4.8f + 2 * 3.14159265f * 5.2f) / 8, 1e-3);

  // The top floor: the floor above's corners are the own ones.
  Load(3);
  SetGirder(kY1, kY1);
  BuildLineMemberOutline(run);
  EXPECT_EQ(w.UpperClearCorners, w.ClearCorners);
  MemberLengthFormulas(run);
  EXPECT_EQ(w.EndFace1, 0.0f);
  EXPECT_EQ(w.EndFace2, 0.0f);
}

// --- Cuts and lengths -------------------------------------------------------------------

TEST_F(LineGeometry, ColumnsSixMetresApartLeaveFivePointFour) {
  auto& run = Load(2);
  auto& w = run.Work.s;
  SetGirder(kY1 + 1, kY1 + 1);  // G4 from (5, 0) to (11, 0), C6 at both ends
  BuildLineMemberOutline(run);
  const CornerSet own = {5.3f, -0.2f, 5.3f, 0.2f, 10.7f, -0.2f, 10.7f, 0.2f};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(w.ClearCorners[i], own[i], kTol) << i;
  // No column above on floor 3: no cut there, the points themselves.
  const CornerSet up = {5, -0.2f, 5, 0.2f, 11, -0.2f, 11, 0.2f};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(w.UpperClearCorners[i], up[i], kTol) << i;

  const struct {
    float rise, slope, lenL, steep;
  } cases[] = {
      {0.0f, 1.0f, 5.4f, 0.0f},
      {2.16f, std::sqrt(1.16f), 5.4f * std::sqrt(1.16f), 5.4f * std::sqrt(1.16f)},
      {1.08f, std::sqrt(1.04f), 5.4f * std::sqrt(1.04f), 0.0f},
  };
  for (const auto& c : cases) {
    w.TopLevelStart = 1.0f;
    w.TopLevelEnd = 1.0f + c.rise;
    MemberLengthFormulas(run);
    EXPECT_NEAR(w.SlopeFactor, c.slope, 1e-5) << c.rise;
    EXPECT_NEAR(w.LenL, c.lenL, 1e-4) << c.rise;
    EXPECT_NEAR(w.SteepLen, c.steep, 1e-4) << c.rise;
    EXPECT_NEAR(w.ClearLength, c.lenL, 1e-4) << c.rise;
  }
  EXPECT_NEAR(w.EndFace1, 0.3f, kTol);
  // The formula variable L is the length.
  EXPECT_NEAR(run.Evaluate("L*2"), 2 * w.LenL, 1e-4);
  EXPECT_NEAR(run.Evaluate("l"), w.LenL, 1e-4);
}

TEST_F(LineGeometry, AnEndWithoutMemberIsCutAtThePointAndAGradientOfExactlyPointThreeIsNotSteep) {
  auto& run = Load(2);
  auto& w = run.Work.s;
  SetGirder(kY1, kY1);  // B5 from (0, 0) to (5, 0), nothing at point 0
  w.EndMemName.clear();  // and nothing at the far end either
  BuildLineMemberOutline(run);
  EXPECT_NEAR(w.ClearOutlineX[0], 0.0f, kTol);
  EXPECT_NEAR(w.ClearOutlineX[3], 5.0f, kTol);
  w.TopLevelStart = 0;
  w.TopLevelEnd = 1.5f;
  MemberLengthFormulas(run);
  EXPECT_NEAR(w.SlopeFactor, std::sqrt(1.09f), 1e-5);
  EXPECT_EQ(w.SteepLen, 0.0f);
  // A wall sets no formula variable.
  run.Formula1.SetVariable("L", 99);
  w.LineMemberMode = 2;
  w.EndZoneStart = 7;
  MemberLengthFormulas(run);
  EXPECT_EQ(run.Evaluate("L"), 99.0f);
  EXPECT_EQ(w.EndZoneStart, 7.0f);
  EXPECT_EQ(MulDivOrZero(0, 3, 4), 0.0f);
  EXPECT_EQ(MulDivOrZero(2, 3, 4), 6.0f);
}

TEST_F(LineGeometry, AFoundationGirderMeasuresLAtTheColumnsAboveAndTheClearLengthAtTheFootings) {
  auto& run = Load(1);
  auto& w = run.Work.s;
  SetGirder(kY1 + 1, kY1 + 1);  // FG5 between the footings F2 at (5, 0) and (11, 0)
  EXPECT_EQ(w.StartMemName, "F2");
  EXPECT_EQ(w.StartUpName, "C6");
  BuildLineMemberOutline(run);
  MemberLengthFormulas(run);
  EXPECT_NEAR(w.LenL, 5.4f, kTol);
  EXPECT_NEAR(w.ClearLength, 4.0f, kTol);
  EXPECT_NEAR(w.EndFace1, 0.7f, kTol);
  EXPECT_NEAR(w.EndFace2, 0.7f, kTol);
}

TEST_F(LineGeometry, AGirderOverThreeSegmentsWithChangingTopsFollowsItsNodes) {
  auto& run = Load(2);
  auto& w = run.Work.s;
  SetGirder(kY2, kY2 + 2);  // (0, 6) .. (17, 6): 5, 6 and 6 m, tops 10/10, 10/10.5, 10.5/10.5
  w.TopLevelStart = 10.0f;
  w.TopLevelEnd = 10.5f;
  BuildLineMemberOutline(run);
  MemberLengthFormulas(run);
  // Each edge: 5 level, then 6 m rising 0.5 through the node at x 11, then 6 level.
  const float expected = 5.0f + std::sqrt(36.0f + 0.25f) + 6.0f;
  EXPECT_NEAR(w.LenL, expected, 1e-3);
  EXPECT_EQ(w.SteepLen, 0.0f);
  // Level tops: the straight length.
  Load(2);
  SetGirder(kY2, kY2 + 2);
  w.TopLevelStart = w.TopLevelEnd = 10.0f;
  for (int s = kY2; s <= kY2 + 2; ++s) {
    auto& rec = run.Store.Plan(2).PlanLineList[static_cast<std::size_t>(s)];
    rec.SetBottomLevel1(10.0f);
    rec.SetBottomLevel2(10.0f);
  }
  BuildLineMemberOutline(run);
  MemberLengthFormulas(run);
  EXPECT_NEAR(w.LenL, 17.0f, 1e-4);
}

// --- End members ------------------------------------------------------------------------

TEST_F(LineGeometry, ColumnOutlinesPlacedRotatedAndRound) {
  auto& run = Load(2);
  auto& w = run.Work.s;
  ASSERT_TRUE(BuildEndMemberOutline(run, "C68", 2, 8));
  const float plain[5][2] = {{9.7f, 4.6f}, {10.3f, 4.6f}, {10.3f, 5.4f}, {9.7f, 5.4f}, {9.7f, 5.4f}};
  for (int i = 0; i < 5; ++i) ExpectCorner(w.PolyX, w.PolyY, i, plain[i][0] + 0, plain[i][1]);
  EXPECT_NEAR(w.PolyY[11], 5.4f, kTol);
  // First code 1, offset 0.1 at (20, 5): y from 4.3 to 5.1.
  ASSERT_TRUE(BuildEndMemberOutline(run, "C68", 2, 9));
  EXPECT_NEAR(w.EndShiftY, -0.3f, kTol);
  ExpectCorner(w.PolyX, w.PolyY, 0, 19.7f, 4.3f);
  ExpectCorner(w.PolyX, w.PolyY, 2, 20.3f, 5.1f);
  // β 0.25 at (30, 5): turned a quarter, 0.8 along x.
  ASSERT_TRUE(BuildEndMemberOutline(run, "C68", 2, 10));
  float xmin = 1e9f, xmax = -1e9f;
  for (int i = 0; i < 12; ++i) {
    xmin = std::min(xmin, w.PolyX[i]);
    xmax = std::max(xmax, w.PolyX[i]);
  }
  EXPECT_NEAR(xmax - xmin, 0.8f, kTol);
  // Round column of 0.3 with first code 1: the centre 0.3 below the point.
  ASSERT_TRUE(BuildEndMemberOutline(run, "CR3", 2, 11));
  EXPECT_EQ(w.EndColumnShape, 2);
  EXPECT_NEAR(w.PolyX[0], 40.0f, kTol);
  EXPECT_NEAR(w.PolyY[0], 4.7f, kTol);
  EXPECT_NEAR(w.PolyX[1], 0.3f, kTol);
  // A name in no list: a point outline at the centre.
  ASSERT_TRUE(BuildEndMemberOutline(run, "CXX", 2, 8));
  for (int i = 0; i < 12; ++i) ExpectCorner(w.PolyX, w.PolyY, i, 10, 5);
  EXPECT_FALSE(BuildEndMemberOutline(run, "", 2, 8));
}

TEST_F(LineGeometry, FootingOutlinesChamferedNotchedAndCutAtEachCorner) {
  auto& run = Load(1);
  auto& w = run.Work.s;
  ASSERT_TRUE(BuildEndMemberOutline(run, "FC2", 1, 8));  // centre (10, 5), a = b = 1
  const float octagon[12][2] = {{9, 4.3f},  {9.3f, 4}, {9.3f, 4}, {10.7f, 4}, {10.7f, 4},  {11, 4.3f},
                                {11, 5.7f}, {10.7f, 6}, {10.7f, 6}, {9.3f, 6}, {9.3f, 6}, {9, 5.7f}};
  for (int i = 0; i < 12; ++i) ExpectCorner(w.PolyX, w.PolyY, i, octagon[i][0], octagon[i][1]);
  ASSERT_TRUE(BuildEndMemberOutline(run, "FN2", 1, 9));  // centre (20, 5), notched
  ExpectCorner(w.PolyX, w.PolyY, 0, 19, 4.3f);
  ExpectCorner(w.PolyX, w.PolyY, 1, 19.3f, 4.3f);
  ExpectCorner(w.PolyX, w.PolyY, 2, 19.3f, 4);
  ExpectCorner(w.PolyX, w.PolyY, 10, 19.3f, 5.7f);
  // Pairs a (0.1, 0.2) upper left, b (0.3, 0.4) upper right, c (0.5, 0.6)
  // lower left, d (0.7, 0.8) lower right, at centre (30, 5).
  ASSERT_TRUE(BuildEndMemberOutline(run, "FD2", 1, 10));
  ExpectCorner(w.PolyX, w.PolyY, 0, 29, 4 + 0.6f);    // lower left: c
  ExpectCorner(w.PolyX, w.PolyY, 1, 29.5f, 4);
  ExpectCorner(w.PolyX, w.PolyY, 3, 31 - 0.7f, 4);    // lower right: d
  ExpectCorner(w.PolyX, w.PolyY, 5, 31, 4 + 0.8f);
  ExpectCorner(w.PolyX, w.PolyY, 6, 31, 6 - 0.4f);    // upper right: b
  ExpectCorner(w.PolyX, w.PolyY, 7, 31 - 0.3f, 6);
  ExpectCorner(w.PolyX, w.PolyY, 9, 29 + 0.1f, 6);    // upper left: a
  ExpectCorner(w.PolyX, w.PolyY, 11, 29, 6 - 0.2f);
  // No counterpart of the point on the floor above: no outline.
  EXPECT_FALSE(BuildEndMemberOutline(run, "C6", 3, 12 + 0));
}

// --- Crossing members -----------------------------------------------------------------------

TEST_F(LineGeometry, ADeeperCrossingGirderCutsAtItsNearFaceAndNamesTheEnds) {
  auto& run = Load(3);
  auto& w = run.Work.s;
  SetGirder(kY1 + 2, kY1 + 2);  // G4 from (11, 0) to (17, 0)
  BuildLineMemberOutline(run);
  // G9 (0.5 wide, deeper) on X3 at x 11: cut at its near face 11.25. The
  // equal G4 on X4 (line 5) ends at (17, 0) too: seen from line 0 it ends
  // there (kind 3), and the girder runs to its far face 17.2.
  EXPECT_NEAR(w.ClearOutlineX[0], 11.25f, kTol);
  EXPECT_NEAR(w.ClearOutlineX[7], 11.25f, kTol);
  EXPECT_NEAR(w.ClearOutlineX[3], 17.2f, kTol);
  EXPECT_NEAR(w.ClearOutlineX[4], 17.2f, kTol);
  EXPECT_EQ(w.EndGirderStart, "G9");
  EXPECT_EQ(run.Names.StripEndGirderStart, "G9");
  EXPECT_EQ(w.EndGirderEnd, "G4");
  EXPECT_EQ(run.Names.StripEndGirderEnd, "");
  // Seen from line 5 the girder of line 0 wins the tie: kind 1, lost line 0,
  // and the X4 girder stops at its near face y 0.2.
  SetGirder(9, 9);
  FindMembersAtPoint(run, 9, 9, 3, "G4");
  ASSERT_EQ(w.CrossCount, 1);
  EXPECT_EQ(w.CrossKind[0], crossing::kDominates);
  EXPECT_EQ(w.CrossLostLine[0], 0);
  BuildLineMemberOutline(run);
  EXPECT_NEAR(w.ClearOutlineY[0], 0.2f, kTol);
  EXPECT_NEAR(w.ClearOutlineY[7], 0.2f, kTol);
}

TEST_F(LineGeometry, AnEdgeThatMissesTheColumnIsCutAgainstTheSideTheOtherEdgeFound) {
  auto& run = Load(2);
  auto& w = run.Work.s;
  SetGirder(kY1 + 1, kY1 + 1);
  SetAlign(kY1 + 1, 1, 0.0f);  // edges at y -0.4 and 0: the first misses the 0.6 columns
  BuildLineMemberOutline(run);
  EXPECT_NEAR(w.ClearCorners[0], 5.3f, kTol);
  EXPECT_NEAR(w.ClearCorners[1], -0.4f, kTol);
  EXPECT_NEAR(w.ClearCorners[4], 10.7f, kTol);
  EXPECT_NEAR(w.ClearCorners[2], 5.3f, kTol);
  EXPECT_NEAR(w.ClearCorners[3], 0.0f, kTol);
}

TEST_F(LineGeometry, AWallOnAColumnOfLevelZeroAndDummyUnderAStripFooting) {
  // A wall whose end column stands at level 0 looks for crossing walls: the
  // wall on X2 ends there too, so the wall runs to its far face 5.1.
  auto& run = Load(2);
  auto& w = run.Work.s;
  w.LineMemberMode = 2;
  w.WallFirstSeg = w.WallLastSeg = kY1;
  w.WallStartPoint = 0;
  w.WallEndPoint = 1;
  w.WallThickness = 0.2f;
  w.EndMemName = "C6";
  w.EndMemType = 2;
  BuildLineMemberOutline(run);
  EXPECT_NEAR(w.ClearCorners[4], 5.1f, kTol);

  // "DummyN" at (17, 0) on the foundation floor: ignored under the strip
  // footing, where the strip footing (1.0) of the deeper FG7 cuts at 16.5.
  Load(1);
  SetGirder(kY1 + 2, kY1 + 2);
  EXPECT_EQ(w.EndMemName, "DummyN");
  BuildLineMemberOutline(run);
  EXPECT_NEAR(w.ClearCorners[4], 17.0f, kTol);
  FindStripFooting(run, "F3");
  run.Flags.StripFootingFlag = 1;
  BuildLineMemberOutline(run);
  EXPECT_NEAR(w.ClearCorners[4], 16.5f, kTol);
  EXPECT_NEAR(w.ClearCorners[5], -0.5f, kTol);
  EXPECT_EQ(run.Names.StripEndGirderEnd, "FG7");
}

TEST_F(LineGeometry, CrossingDecisions) {
  auto& run = Load(3);
  auto& w = run.Work.s;
  // A beam b4 ending where the beam b3 passes through (line 9): b3 dominates
  // and is drawn lengthened by its width.
  SetGirder(kY1, kY1);
  FindMembersAtPoint(run, kY1, kY1, 0, "b4");
  ASSERT_EQ(w.CrossCount, 2);  // both segments of line 9 meet the point
  EXPECT_EQ(w.CrossKind[0], crossing::kDominates);
  EXPECT_EQ(w.CrossName[0], "b3");
  EXPECT_EQ(w.CrossLine[0], 9);
  EXPECT_EQ(BuildCrossingOutline(run, 0), 1);
  EXPECT_NEAR(w.PolyY[0], -3 - 0.3f - 0.1f, kTol);  // from (0, -3) to (0, 6), lengthened 0.3 + 0.1
  BuildLineMemberOutline(run);
  EXPECT_NEAR(w.ClearOutlineX[0], 0.15f, kTol);

  // Equal main girders at (17, 6): seen from Y2 (line 1) the G4 on X4
  // (line 5) does not win the tie, and Y2 ends there: kind 3.
  SetGirder(kY2 + 2, kY2 + 2);
  FindMembersAtPoint(run, kY2 + 2, kY2 + 2, 7, "G4");
  ASSERT_EQ(w.CrossCount, 1);
  EXPECT_EQ(w.CrossKind[0], crossing::kEndsHere);
  EXPECT_EQ(w.CrossFlag[0], crossing::kCountedFlag);
  EXPECT_EQ(BuildCrossingOutline(run, 0), 10001);

  // The G4 ending at (5, 6) where the next G4 of its line begins, while the
  // beam b3 on X2 ends there: the beam runs under (kind 2) and does not cut.
  SetGirder(kY2, kY2);
  FindMembersAtPoint(run, kY2, kY2, 5, "G4");
  ASSERT_EQ(w.CrossCount, 1);
  EXPECT_EQ(w.CrossKind[0], crossing::kRunsThrough);
  EXPECT_EQ(BuildCrossingOutline(run, 0), 0);
  BuildLineMemberOutline(run);
  EXPECT_NEAR(w.ClearOutlineX[3], 5.0f, kTol);

  // Seen from b3 on X2 the two G4 of Y2 dominate; one is kept.
  SetGirder(kX2, kX2);
  FindMembersAtPoint(run, kX2, kX2, 5, "b3");
  ASSERT_EQ(w.CrossCount, 2);
  EXPECT_EQ(w.CrossKind[0], crossing::kDominates);
  EXPECT_EQ(w.CrossFlag[0], crossing::kChosenFlag);  // equal: the first
  EXPECT_EQ(w.CrossKind[1], crossing::kNotChosen);
}

TEST_F(LineGeometry, TwentyFiveNamedMembersKeepTwentyAndTheNamelessIsLeftOut) {
  auto& run = Load(3);
  auto& w = run.Work.s;
  SetGirder(kStarOwn, kStarOwn);
  FindMembersAtPoint(run, kStarOwn, kStarOwn, 21, "b1");
  EXPECT_EQ(w.CrossCount, 20);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(w.CrossName[k], "b2") << k;
  ASSERT_EQ(run.Messages().size(), 1u);
  EXPECT_NE(run.Messages()[0].find("20"), std::string::npos);
}

TEST_F(LineGeometry, EarthworkWideningOfACrossingGirder) {
  auto& run = Load(3);
  auto& w = run.Work.s;
  SetGirder(kY1 + 2, kY1 + 2);
  FindMembersAtPoint(run, kY1 + 2, kY1 + 2, 2, "G4");
  ASSERT_EQ(w.CrossName[0], "G9");
  run.Flags.PassFlag = 1;
  EXPECT_EQ(BuildCrossingOutline(run, 0), 1);
  // G9: ground 0.9 (the header), bottoms 0 - 1.0, blinding and gravel 0.05
  // each: depth 2.0, extra digging 0.7 on each side: 0.5 + 1.4.
  float ymin = 1e9f, ymax = -1e9f, xmin = 1e9f, xmax = -1e9f;
  for (int i = 0; i < 12; ++i) {
    xmin = std::min(xmin, w.PolyX[i]);
    xmax = std::max(xmax, w.PolyX[i]);
    ymin = std::min(ymin, w.PolyY[i]);
    ymax = std::max(ymax, w.PolyY[i]);
  }
  EXPECT_NEAR(xmax - xmin, 1.9f, kTol);
  EXPECT_NEAR(ymax - ymin, 6 + 2 * (1.9f + 0.1f), kTol);
}

// --- Look-ups ---------------------------------------------------------------------------------

TEST_F(LineGeometry, SamePointAndStripFootingLookUps) {
  auto& run = Load(2);
  auto& w = run.Work.s;
  EXPECT_EQ(FindSamePointOnFloor(run, 2, 13, 3), 13);    // 0.005 away
  EXPECT_EQ(FindSamePointOnFloor(run, 2, 12, 3), 9999);  // exactly 0.01f away
  EXPECT_EQ(FindSamePointOnFloor(run, 2, 3, 3), 3);
  Load(1);
  w.StartPoint = 0;
  FindStripFooting(run, "F3");
  EXPECT_NEAR(w.StripHeight, 0.40f, kTol);
  EXPECT_NEAR(w.StripHeight2, 0.15f, kTol);
  EXPECT_NEAR(w.StripWidth, 1.0f, kTol);
  EXPECT_NEAR(w.StripBlinding, 0.05f, kTol);
  EXPECT_NEAR(w.StripRubble, 0.10f, kTol);
  w.StartPoint = 1;  // rubble 0.15 at the point
  FindStripFooting(run, "F3");
  EXPECT_NEAR(w.StripRubble, 0.15f, kTol);
  w.StripName = "F3";
  FindStripFooting(run, "F9");
  EXPECT_EQ(w.StripName, "");
  EXPECT_EQ(w.StripWidth, 0.0f);
  // The strip width under a girder name leaves the strip fields as they were.
  w.StripWidth = 0.7f;
  w.StripRubble = 0.3f;
  EXPECT_NEAR(StripWidthByGirderName(run, "FG5"), 1.0f, kTol);
  EXPECT_EQ(w.StripWidth, 0.7f);
  EXPECT_EQ(w.StripRubble, 0.3f);
  EXPECT_EQ(StripWidthByGirderName(run, "FG9"), 0.0f);
  EXPECT_NEAR(GirderDepthByName(run, "FG5"), 0.8f, kTol);
  EXPECT_NEAR(WallThicknessByName(run, "W2"), 0.2f, kTol);
  LoadCrossingGirderValues(run, "FG5");
  EXPECT_NEAR(w.CrossTypeValue, 2.0f, kTol);
}

TEST_F(LineGeometry, AnArcGirderIsCutWhereItsEdgesEnterTheColumn) {
  // Floor 3: G4 on the quarter arc about (100, 0), the column C6 (0.6) at
  // its start (105, 0). The inner edge (radius 4.8) enters the column's
  // side y 0.3 at x 100 + sqrt(4.8^2 - 0.09), the outer one (5.2) likewise.
  auto& run = Load(3);
  auto& w = run.Work.s;
  SetGirder(kA1, kA1);
  EXPECT_EQ(w.StartMemName, "C6");
  BuildLineMemberOutline(run);
  EXPECT_NEAR(w.InnerRadius, 4.8f, kTol);
  EXPECT_NEAR(w.OuterRadius, 5.2f, kTol);
  // The crossing routine gives its points to the millimetre.
  EXPECT_NEAR(w.ClearOutlineX[0], 100 + std::sqrt(4.8f * 4.8f - 0.09f), 1e-3);
  EXPECT_NEAR(w.ClearOutlineY[0], 0.3f, 1e-3);
  EXPECT_NEAR(w.ClearOutlineX[7], 100 + std::sqrt(5.2f * 5.2f - 0.09f), 1e-3);
  EXPECT_NEAR(w.ClearOutlineY[7], 0.3f, 1e-3);
  // The far end has nothing: cut at the point's radius line.
  ExpectCorner(w.ClearOutlineX, w.ClearOutlineY, 3, 100, 4.8f);
  MemberLengthFormulas(run);
  const float inner = 4.8f * (3.14159265f / 2 - std::asin(0.3f / 4.8f));
  const float outer = 5.2f * (3.14159265f / 2 - std::asin(0.3f / 5.2f));
  EXPECT_NEAR(w.ClearLength, (inner + outer) / 2, 5e-3);
}

}  // namespace
