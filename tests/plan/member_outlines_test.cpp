#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "plan/member_outlines.h"
#include "plan_rig.h"

using namespace mirn;
using namespace mirn::plan;
using namespace mirn::plan::rigs;

namespace {

struct Pt {
  float x, y;
};

void ExpectFootingPoints(const excavation::MemberOutlineState& ob, const std::vector<Pt>& want) {
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    EXPECT_NEAR(ob.FootingPtsX[i], want[i].x, kTol);
    EXPECT_NEAR(ob.FootingPtsY[i], want[i].y, kTol);
  }
}

void ExpectGirderPoints(const excavation::MemberOutlineState& ob, const std::vector<std::pair<int, Pt>>& want) {
  for (const auto& [i, p] : want) {
    SCOPED_TRACE("point " + std::to_string(i));
    EXPECT_NEAR(ob.GirderPtsX[static_cast<std::size_t>(i)], p.x, kTol);
    EXPECT_NEAR(ob.GirderPtsY[static_cast<std::size_t>(i)], p.y, kTol);
  }
}

// Footing F of 2.0 x 1.0 m on a point at (10, 20).
struct FootingCase {
  const char* what;
  int shape;
  // Cuts of record corners a, b, c, d (x, y).
  std::array<std::pair<float, float>, 4> cuts;
  std::vector<Pt> want;
};

TEST(FootingOutline, CornerCutsByTheirLabels) {
  const float l = 9, r = 11, b = 19.5f, t = 20.5f;
  const FootingCase cases[] = {
      {"no cuts: a rectangle of twelve points, pairs coinciding", 1, {},
       {{l, b}, {l, b}, {l, b}, {r, b}, {r, b}, {r, b}, {r, t}, {r, t}, {r, t}, {l, t}, {l, t}, {l, t}}},
      // a upper left 0.2/0.3, b upper right 0.15/0.1, c lower left 0.1/0.4, d lower right 0.3/0.2.
      {"chamfers", 1, {{{0.2f, 0.3f}, {0.15f, 0.1f}, {0.1f, 0.4f}, {0.3f, 0.2f}}},
       {{l, b + 0.4f}, {l + 0.1f, b}, {l + 0.1f, b}, {r - 0.3f, b}, {r - 0.3f, b}, {r, b + 0.2f},
        {r, t - 0.1f}, {r - 0.15f, t}, {r - 0.15f, t}, {l + 0.2f, t}, {l + 0.2f, t}, {l, t - 0.3f}}},
      {"notches of shape 3", 3, {{{0.2f, 0.3f}, {0.15f, 0.1f}, {0.1f, 0.4f}, {0.3f, 0.2f}}},
       {{l, b + 0.4f}, {l + 0.1f, b + 0.4f}, {l + 0.1f, b}, {r - 0.3f, b}, {r - 0.3f, b + 0.2f}, {r, b + 0.2f},
        {r, t - 0.1f}, {r - 0.15f, t - 0.1f}, {r - 0.15f, t}, {l + 0.2f, t}, {l + 0.2f, t - 0.3f}, {l, t - 0.3f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlanRig rig;
    auto f = FootingSec("F1", 2.0f, 1.0f, -1.5f, c.shape);
    for (int k = 0; k < 4; ++k) SetCut(f, k, c.cuts[static_cast<std::size_t>(k)].first, c.cuts[static_cast<std::size_t>(k)].second);
    rig.Sections().FootingSecList = {f};
    rig.Point(0, 10, 20, "F1");
    EXPECT_EQ(rig.walk->outlines.BuildFootingOutline(0), "F1");
    ExpectFootingPoints(rig.Out(), c.want);
  }
}

// A shape-5 footing of W 2.0, T 1.5, D 1.0: the upper right loses W - T along x and D along y.
TEST(FootingOutline, ShapeFiveNarrowsTowardTheTop) {
  PlanRig rig;
  auto f = FootingSec("F5", 2.0f, 1.0f, -1.5f, 5);
  f.Set<float, TFootingSecRec::kSizeZ>(1.5f);
  rig.Sections().FootingSecList = {f};
  rig.Point(0, 0, 0, "F5");
  rig.walk->outlines.BuildFootingOutline(0);
  // Upper right corner cut 0.5 x 1.0: from (0.5, 0.5) down to (1.0, -0.5).
  ExpectFootingPoints(rig.Out(), {{-1, -0.5f}, {-1, -0.5f}, {-1, -0.5f}, {1, -0.5f}, {1, -0.5f}, {1, -0.5f},
                                  {1, -0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-1, 0.5f}, {-1, 0.5f}, {-1, 0.5f}});
}

struct PlacementCase {
  const char* what;
  int alignX, alignY;
  float ofsX, ofsY, placeTurn, bodyTurn;
  Pt centre;
  Pt p0;  // the lower left corner as built (before turning: centre - (1, 0.5))
};

TEST(FootingOutline, PlacementCodesOffsetsAndTurns) {
  const PlacementCase cases[] = {
      {"centred", 3, 3, 0, 0, 0, 0, {0, 0}, {-1, -0.5f}},
      {"codes 3 with offsets", 3, 3, 0.1f, -0.2f, 0, 0, {0.1f, -0.2f}, {-0.9f, -0.7f}},
      {"code 1 in x, 2 in y", 1, 2, 0.25f, 0.1f, 0, 0, {0.75f, 0.4f}, {-0.25f, -0.1f}},
      {"code 2 in x, 1 in y", 2, 1, 0.3f, 0.2f, 0, 0, {-0.7f, -0.3f}, {-1.7f, -0.8f}},
      // The shift (0.5, 0) turned a quarter: centre (0, 0.5); corner (-1, -0.5) relative turns to (0.5, -1).
      {"PlaceTurn 0.25", 3, 3, 0.5f, 0, 0.25f, 0, {0, 0.5f}, {0.5f, -0.5f}},
      // BodyTurn 0.25 exchanges the sizes for the shift: x size 1.0, shift 0.5; the outline turns a quarter.
      {"BodyTurn 0.25", 1, 3, 0, 0, 0, 0.25f, {0.5f, 0}, {1.0f, -1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlanRig rig;
    rig.Sections().FootingSecList = {FootingSec("F1", 2.0f, 1.0f)};
    auto& p = rig.Point(0, 0, 0, "F1");
    p.SetAlignX(c.alignX);
    p.SetAlignY(c.alignY);
    p.SetOffsetX(c.ofsX);
    p.SetOffsetY(c.ofsY);
    p.SetPlaceTurn(c.placeTurn);
    p.SetBodyTurn(c.bodyTurn);
    rig.walk->outlines.BuildFootingOutline(0);
    EXPECT_NEAR(rig.Out().OutlineWork1[8], c.centre.x, kTol);
    EXPECT_NEAR(rig.Out().OutlineWork2[8], c.centre.y, kTol);
    ExpectFootingPoints(rig.Out(), {c.p0});
  }
}

TEST(FootingOutline, ColumnShapes) {
  struct ColumnCase {
    const char* what;
    TColumnSecRec sec;
    float placeTurn, bodyTurn;
    std::vector<Pt> want;
    float x6, x7;  // FootingPtsX 6 and 7 (shape 3: rise and radius)
  };
  const ColumnCase cases[] = {
      {"rectangle", ColumnSec("C1", 1, 0.6f, 0.4f), 0, 0,
       {{-0.3f, -0.2f}, {0.3f, -0.2f}, {0.3f, 0.2f}, {-0.3f, 0.2f}, {-0.3f, 0.2f}, {-0.3f, 0.2f}}, -0.3f, -0.3f},
      // A circle ignores both turns: the centre, then the radius.
      {"circle", ColumnSec("C1", 2, 0.3f, 0), 0.125f, 0.25f, {{5, 5}, {0.3f, 0}}, 0, 0},
      // Arched side: h = 0.5, R = (0.25 + 0.04) / 0.4 = 0.725; centre at 0.2 - 0.525, apex 0.2 + 0.2.
      {"arched side", ColumnSec("C1", 3, 1.0f, 0.6f, 0.2f), 0, 0,
       {{4.5f, 5.2f}, {4.5f, 4.6f}, {5.5f, 4.6f}, {5.5f, 5.2f}, {5, 4.675f}, {5, 5.4f}}, 0.2f, 0.725f},
      {"inclined side", ColumnSec("C1", 4, 1.0f, 0.6f, 0.3f), 0, 0,
       {{4.5f, 4.7f}, {5.5f, 4.7f}, {4.8f, 5.3f}, {4.5f, 5.3f}}, 4.5f, 4.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlanRig rig(3, 2);
    rig.Sections().ColumnSecList[2] = {c.sec};
    auto& p = rig.Point(0, c.what == std::string("rectangle") ? 0.0f : 5.0f, c.what == std::string("rectangle") ? 0.0f : 5.0f, "C1");
    p.SetPlaceTurn(c.placeTurn);
    p.SetBodyTurn(c.bodyTurn);
    EXPECT_EQ(rig.walk->outlines.BuildFootingOutline(0), "C1");
    ExpectFootingPoints(rig.Out(), c.want);
    EXPECT_NEAR(rig.Out().FootingPtsX[6], c.x6, kTol);
    EXPECT_NEAR(rig.Out().FootingPtsX[7], c.x7, kTol);
  }
}

// Recording visitor: which footings and runs the walk hands on.
struct Seen : MemberVisitor {
  std::vector<std::string> footings;
  std::vector<std::string> runs;
  void Footing(MemberWalk&, int point, int pass, const std::string& name, Colour) override {
    footings.push_back(std::to_string(point) + "/" + std::to_string(pass) + " " + name);
  }
  void Run(MemberWalk&, int line, int first, int last, Colour) override {
    runs.push_back(std::to_string(line) + ":" + std::to_string(first) + "-" + std::to_string(last));
  }
};

TEST(FootingOutline, SecondPassDrawsTheColumnAboveExceptOnTheTopFloor) {
  for (int floorCount : {2, 1}) {
    SCOPED_TRACE(floorCount);
    PlanRig rig(floorCount, 1);
    rig.Sections().FootingSecList = {FootingSec("F1", 2.0f, 2.0f)};
    if (floorCount == 2) rig.Sections().ColumnSecList[2] = {ColumnSec("C1", 1, 0.6f, 0.6f)};
    rig.Point(0, 3, 4, "F1");
    rig.Upper(0, 3, 4, "C1");
    Seen seen;
    rig.walk->DrawFootingOutline(0, &seen);
    if (floorCount == 2) {
      EXPECT_EQ(seen.footings, (std::vector<std::string>{"0/1 F1", "0/2 C1"}));
      ExpectFootingPoints(rig.Out(), {{2.7f, 3.7f}, {3.3f, 3.7f}, {3.3f, 4.3f}, {2.7f, 4.3f}});
    } else {
      EXPECT_EQ(seen.footings, (std::vector<std::string>{"0/1 F1"}));
    }
    EXPECT_EQ(rig.store->plan.UpperPass, 0);
  }
}

// The column above a plan point is the first point of the floor above
// within 0.001 each way, whether one point is built or the whole plan is
// walked: 40 points, each with a point 0.0015 off listed before the one
// that counts (0.0008 and 0.0004 off) and one on the spot listed after it,
// the floor above listed in a shuffled order.
TEST(FootingOutline, ColumnAboveIsTheFirstPointWithinAMillimetre) {
  PlanRig rig(2, 1);
  rig.Sections().FootingSecList = {FootingSec("F1", 1.0f, 1.0f)};
  rig.Sections().ColumnSecList[2] = {ColumnSec("C1", 1, 0.4f, 0.4f)};
  constexpr int kPoints = 40;
  std::vector<int> order(3 * kPoints);
  for (int i = 0; i < 3 * kPoints; ++i) order[static_cast<std::size_t>(i)] = (i * 37) % (3 * kPoints);
  std::vector<int> want(kPoints);
  for (int k = 0; k < kPoints; ++k) {
    const float x = 2.5f * static_cast<float>(k % 8), y = 3.0f * static_cast<float>(k / 8);
    rig.Point(k, x, y, "F1");
    // Slots 3k, 3k + 1, 3k + 2 go to the floor above in increasing order.
    std::array<int, 3> at = {order[3 * k], order[3 * k + 1], order[3 * k + 2]};
    std::sort(at.begin(), at.end());
    rig.Upper(at[0], x + 0.0015f, y, "C1");
    rig.Upper(at[1], x + 0.0008f, y - 0.0004f, "C1");
    rig.Upper(at[2], x, y, "C1");
    want[static_cast<std::size_t>(k)] = at[1];
  }
  struct Matched : MemberVisitor {
    std::vector<int> upper;
    void Footing(MemberWalk& walk, int, int pass, const std::string&, Colour) override {
      if (pass == 2) upper.push_back(walk.store.plan.UpperMatchIndex);
    }
    void Run(MemberWalk&, int, int, int, Colour) override {}
  };
  Matched one;
  for (int k = 0; k < kPoints; ++k) rig.walk->DrawFootingOutline(k, &one);
  EXPECT_EQ(one.upper, want);
  Matched walked;
  rig.walk->WalkMembers(&walked);
  EXPECT_EQ(walked.upper, want);
}

// Excavation bottom: base bottom (or the point's bottom) less ground and lower items.
TEST(FootingOutline, ExcavationBottom) {
  struct BottomCase {
    const char* what;
    float bottom, ground, rubble, gl, want;
  };
  const BottomCase cases[] = {
      {"section level, GL = SL", 9999, 9999, 9999, 0, -1.5f - 0.1f},
      {"the floor's GL", 9999, 9999, 9999, -0.3f, -1.5f + 0.3f - 0.1f},
      {"the point's levels", -2.0f, -0.2f, 9999, 0, -2.0f + 0.2f - 0.1f},
      {"rubble of the point", 9999, 9999, 0.3f, 0, -1.5f - 0.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlanRig rig;
    rig.Sections().FootingSecList = {FootingSec("F1", 2.0f, 2.0f, -1.5f)};
    auto& p = rig.Point(0, 0, 0, "F1");
    p.SetBottomLevel(c.bottom);
    p.SetGroundLevel(c.ground);
    rig.store->plan.PointRubble[0] = c.rubble;
    rig.Exca().CurrentGL = c.gl;
    rig.Exca().FrameRequests[excavation::kTargetFooting] = 1;
    rig.walk->outlines.BuildFootingOutline(0);
    EXPECT_NEAR(rig.Out().MemberBottom, c.want, kTol);
  }
}

// Girders ------------------------------------------------------------------

TEST(GirderOutline, StraightBandAcrossItsLineUncutEnds) {
  PlanRig rig;
  rig.Sections().GirderSecList[1] = {GirderSec("G1", 0.4f, 0.8f)};
  rig.Point(0, 0, 0);
  rig.Point(1, 6, 0);
  rig.Seg(0, 0, 0, 1, "G1");
  rig.store->PlanItemKind = kItemGirder;
  ASSERT_TRUE(rig.walk->outlines.BuildGirderOutline(0, 0, 0));
  // Points 0 and 7 at the start end, W apart; 3 and 4 at the far end.
  ExpectGirderPoints(rig.Out(), {{0, {0, -0.2f}}, {1, {0, -0.2f}}, {3, {6, -0.2f}}, {4, {6, 0.2f}},
                                 {7, {0, 0.2f}}, {6, {0, 0.2f}}});
  EXPECT_NEAR(rig.lookups->WallThick, 0.4f, kTol);
}

TEST(GirderOutline, PlacementShiftsToTheLeftOfTheRun) {
  PlanRig rig;
  rig.Sections().GirderSecList[1] = {GirderSec("G1", 0.4f, 0.8f)};
  rig.Point(0, 0, 0);
  rig.Point(1, 0, 6);
  // Upward run: code 1 with offset 0.1 shifts by 0.1 - 0.2 = -0.1 across, i.e. to the right (+x).
  rig.Seg(0, 0, 0, 1, "G1").SetGirderAlign(1);
  rig.store->plan.Line(0, 0).SetGirderOfs(0.1f);
  rig.store->PlanItemKind = kItemGirder;
  rig.walk->outlines.BuildGirderOutline(0, 0, 0);
  EXPECT_NEAR(rig.lookups->SegmentPos, -0.1f, kTol);
  ExpectGirderPoints(rig.Out(), {{0, {0.3f, 0}}, {7, {-0.1f, 0}}, {3, {0.3f, 6}}, {4, {-0.1f, 6}}});
}

TEST(GirderOutline, EndsCutAtTheColumnOfTheFloorAbove) {
  PlanRig rig(3, 1);
  rig.Sections().FootingSecList = {FootingSec("F1", 2.0f, 2.0f)};
  rig.Sections().ColumnSecList[2] = {ColumnSec("C1", 1, 0.6f, 0.6f)};
  rig.Sections().GirderSecList[1] = {GirderSec("FG1", 0.4f, 1.0f)};
  rig.Point(0, 0, 0, "F1");
  rig.Point(1, 6, 0, "F1");
  rig.Upper(0, 0, 0, "C1");
  rig.Upper(1, 6, 0, "C1");
  rig.Seg(0, 0, 0, 1, "FG1");
  rig.store->PlanItemKind = kItemGirder;
  rig.walk->outlines.BuildGirderOutline(0, 0, 0);
  ExpectGirderPoints(rig.Out(), {{0, {0.3f, -0.2f}}, {7, {0.3f, 0.2f}}, {3, {5.7f, -0.2f}}, {4, {5.7f, 0.2f}}});
  // The uncut band stays in the work buffers.
  EXPECT_NEAR(rig.Out().OutlineWork1[0], 0.0f, kTol);
}

// Girder FG1 (0,0)-(6,0); at (6,0) crossing girders given as (name, width,
// height, from point, to point).
struct CrossingCase {
  const char* what;
  std::vector<std::tuple<std::string, float, float, int, int>> crossing;
  float farX;  // x of points 3 and 4 after the cut
  int codeOnes;
};

TEST(GirderOutline, EndsCutByCrossingGirders) {
  const CrossingCase cases[] = {
      // FG2 passes through (6,0): code 1, cut at its face 6 - 0.25.
      {"one girder passing through", {{"FG2", 0.5f, 1.0f, 2, 3}}, 5.75f, 1},
      // Two deeper girders ending at the point, both code 1: the deeper FG3 (0.8 wide) alone cuts.
      {"two of code 1", {{"FG2", 0.5f, 2.0f, 1, 2}, {"FG3", 0.8f, 2.5f, 1, 3}}, 5.6f, 1},
      {"no crossing member", {}, 6.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlanRig rig;
    auto& list = rig.Sections().GirderSecList[1];
    list = {GirderSec("FG1", 0.4f, 1.0f)};
    rig.Point(0, 0, 0);
    rig.Point(1, 6, 0);
    rig.Point(2, 6, 3);
    rig.Point(3, 6, -3);
    rig.Seg(0, 0, 0, 1, "FG1");
    int line = 1;
    for (const auto& [name, w, h, a, b] : c.crossing) {
      list.push_back(GirderSec(name, w, h));
      if (a == 2 && b == 3) {
        // Through point 1 in two segments.
        rig.Seg(line, 0, 2, 1 - 10000, name);
        rig.Seg(line, 1, 1 - 10000, 3, name);
      } else {
        rig.Seg(line, 0, a, b, name);
      }
      ++line;
    }
    rig.store->PlanItemKind = kItemGirder;
    rig.walk->outlines.BuildGirderOutline(0, 0, 0);
    ExpectGirderPoints(rig.Out(), {{0, {0, -0.2f}}, {3, {c.farX, -0.2f}}, {4, {c.farX, 0.2f}}, {7, {0, 0.2f}}});
    int ones = 0;
    for (int k = 0; k < rig.Out().CrossingCount; ++k) ones += rig.Out().Crossings[static_cast<std::size_t>(k)].code == 1;
    EXPECT_EQ(ones, c.codeOnes);
  }
}

TEST(GirderOutline, ArcRunIsNotCut) {
  PlanRig rig;
  rig.Sections().GirderSecList[1] = {GirderSec("G1", 0.4f, 0.8f)};
  rig.Point(0, 5, 0);
  rig.Point(1, 0, 5);
  auto& s = rig.Seg(0, 0, 0, 1, "G1");
  s.SetKind(2);
  s.SetArcFrom(0);
  s.SetArcTo(1);
  s.SetArcCX(0);
  s.SetArcCY(0);
  s.SetArcR(5);
  rig.store->PlanItemKind = kItemGirder;
  ASSERT_TRUE(rig.walk->outlines.BuildGirderOutline(0, 0, 0));
  ExpectGirderPoints(rig.Out(), {{0, {4.8f, 0}}, {7, {5.2f, 0}}, {3, {0, 4.8f}}, {4, {0, 5.2f}}});
  // The middle of the arc and its rise: 5 - 5 / sqrt 2.
  EXPECT_NEAR(rig.Out().OutlineWork1[8], 3.5355f, kTol);
  EXPECT_NEAR(rig.Out().OutlineWork2[8], 3.5355f, kTol);
  EXPECT_NEAR(rig.Out().ArcCutRise, 5.0f - 3.5355f, kTol);
}

}  // namespace
