#include "grid/grid_insertion.h"

#include <gtest/gtest.h>

#include "grid/grid_deletion.h"
#include "grid_test_support.h"
#include "support/scoped_dialogs.h"

namespace mirn::grid {
namespace {

using test::BaseGrid;
using test::Want;
using test::LineText;
using test::ExpectMessage;

// Inserts a straight line through the checks; false when refused.
bool AddLine(GridData& g, int a, int b) {
  GapRef gap;
  if (!CheckLineFree(g, a, b) || !AddGridLine(g, a, b, gap)) return false;
  return RebuildGridPoints(g, a, b, nullptr, gap);
}

TEST(MovePoint, OnlyBasePointsAwayFromArcsMove) {
  GridData g = BaseGrid({"4"}, {"3"});
  auto arc = ArcCenter(g, 0, 1, 1.0f, 1);
  ASSERT_TRUE(arc);
  ASSERT_TRUE(RebuildGridPoints(g, 0, 1, &*arc, GapRef{}));
  g.GridPoints[g.GridPointCount] = g.GridPoints[3];
  ++g.GridPointCount;  // an added point
  mirn::test::ScopedDialogs d;
  ExpectMessage(d, kMoveAddedPointMessage);
  EXPECT_FALSE(CheckMovePoint(g, 4));
  ExpectMessage(d, kMoveArcPointMessage);
  EXPECT_FALSE(CheckMovePoint(g, 1));
  EXPECT_TRUE(CheckMovePoint(g, 3));
  MovePoint(g, 3, 0.5f, 0.25f);
  MovePoint(g, 3, 0.1f, 0.0f);  // replaces, not added
  EXPECT_EQ(g.GridPoints[3].DX(), 0.1f);
  EXPECT_EQ(g.GridPoints[3].DY(), 0.0f);
  EXPECT_EQ(g.GridPoints[3].X(), 4.0f);
}

TEST(AddIntersection, NewPointsKeepClearOfPointsAndLines) {
  struct Case {
    const char* what;
    float dx, dy;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"offset within 0.1 both ways", 0.05f, 0.05f, false},
      {"0.5 beside the horizontal line", 3.0f, 0.5f, true},
      {"0.05 beside the horizontal line", 3.0f, 0.05f, false},
      {"0.05 beside the vertical line", 0.05f, 2.0f, false},
      {"on another point", 6.0f, 0.0f, false},
      {"outside the grid", 8.0f, 8.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GridData g = BaseGrid({"6"}, {"5"});
    g.GridPoints[0].SetState(-90);
    mirn::test::ScopedDialogs d;
    if (!c.accepted) ExpectMessage(d, kNoPointHereMessage);
    EXPECT_EQ(AddIntersection(g, c.dx, c.dy), c.accepted);
    EXPECT_EQ(g.GridPointCount, c.accepted ? 5 : 4);
    if (c.accepted) {
      EXPECT_FLOAT_EQ(g.GridPoints[4].X(), c.dx);
      EXPECT_FLOAT_EQ(g.GridPoints[4].Y(), c.dy);
    }
  }
}

TEST(AddIntersection, NeedsAChosenPointAndMeasuresFromItsShiftedPosition) {
  GridData g = BaseGrid({"6"}, {"5"});
  mirn::test::ScopedDialogs d;
  ExpectMessage(d, kNoPointHereMessage);
  EXPECT_FALSE(AddIntersection(g, 1, 1));
  g.GridPoints[3].SetState(-90);
  g.GridPoints[3].SetDX(1.0f);
  EXPECT_TRUE(AddIntersection(g, 1, 1));
  EXPECT_EQ(g.GridPoints[4].X(), 8.0f);  // (6 + 1 + 1, 5 + 1)
  EXPECT_EQ(g.GridPoints[4].Y(), 6.0f);
}

TEST(AddLine, DiagonalMakesNewCrossingsAndReusesPointsWithinATenth) {
  // X 0, 6, 10 / Y 0, 5, 10: the diagonal 0 -> 5 (10, 5) crosses X2 at (6, 3).
  GridData g = BaseGrid({"6", "4"}, {"5", "5"});
  ASSERT_TRUE(AddLine(g, 0, 5));
  ASSERT_EQ(g.GridPointCount, 10);
  EXPECT_FLOAT_EQ(g.GridPoints[9].X(), 6.0f);
  EXPECT_FLOAT_EQ(g.GridPoints[9].Y(), 3.0f);
  EXPECT_EQ(LineText(g, 4), "1-9 9-4 4-7");  // X2 split
  ASSERT_EQ(g.GridLineCount, 7);
  EXPECT_EQ(LineText(g, 6), "0-9 9-5");
  EXPECT_EQ(g.GridLineNames[6].Text(), "");

  // X 0, 5.05, 10 / Y 0, 5, 10: the diagonal 0 -> 8 passes 0.05 from point 4.
  GridData h = BaseGrid({"5.05", "4.95"}, {"5", "5"});
  ASSERT_TRUE(AddLine(h, 0, 8));
  EXPECT_EQ(h.GridPointCount, 9);
  EXPECT_EQ(LineText(h, 6), "0-4 4-8");
  EXPECT_EQ(LineText(h, 1), "3-4 4-5");  // not split
}

TEST(AddLine, RefusalsLeaveTheGridUnchanged) {
  struct Case {
    int a, b;
    const char* message;
  };
  const std::vector<Case> cases = {
      {0, 0, kSamePointLineMessage},
      {0, 1, kLineOnLineMessage},       // along Y1
      {0, 2, kPointOnNewLineMessage},   // through point 1
      {3, 0, kLineOnLineMessage},       // along X1, drawn downward
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    GridData g = BaseGrid({"6", "6"}, {"5"});
    mirn::test::ScopedDialogs d;
    ExpectMessage(d, c.message);
    EXPECT_FALSE(AddLine(g, c.a, c.b));
    EXPECT_EQ(g.GridLineCount, 5);
    EXPECT_EQ(g.GridPointCount, 6);
    EXPECT_EQ(LineText(g, 0), "0-1 1-2");
  }
}

TEST(AddLine, ALineAcrossAGapRestoresIt) {
  GridData g = BaseGrid({"6", "6"}, {"5"});
  ToggleSegmentMark(g, 0, 0);
  DeleteMarkedSegments(g);
  ASSERT_EQ(LineText(g, 0), "x0-1 1-2");
  ASSERT_TRUE(AddLine(g, 1, 0));
  EXPECT_EQ(LineText(g, 0), "0-1 1-2");
  EXPECT_EQ(g.GridLineCount, 5);  // no second line on top of it
}

TEST(AddLine, AGapRestoredByALineWithCrossingsTakesThem) {
  // X 0, 6, 12 / Y 0, 5, 10: Y2 loses 3 -> 4; a diagonal 0 -> 7 (6, 10)
  // then passes the gap at (3, 5) without a crossing.
  GridData g = BaseGrid({"6", "6"}, {"5", "5"});
  ToggleSegmentMark(g, 1, 0);
  DeleteMarkedSegments(g);
  ASSERT_TRUE(AddLine(g, 0, 7));
  ASSERT_EQ(LineText(g, 6), "0-7");
  ASSERT_TRUE(AddLine(g, 3, 4));
  EXPECT_EQ(g.GridPointCount, 10);
  EXPECT_FLOAT_EQ(g.GridPoints[9].X(), 3.0f);
  EXPECT_FLOAT_EQ(g.GridPoints[9].Y(), 5.0f);
  EXPECT_EQ(LineText(g, 1), "3-9 9-4 4-5");
  EXPECT_EQ(LineText(g, 6), "0-9 9-7");
  EXPECT_EQ(g.GridLineCount, 7);
}

TEST(Arc, RiseChecksAndTheRadius) {
  GridData g = BaseGrid({"4"}, {"3"});
  mirn::test::ScopedDialogs d;
  ExpectMessage(d, kNoArcMessage);
  EXPECT_FALSE(ArcCenter(g, 0, 1, 0.1f, 1));
  ExpectMessage(d, kNoArcMessage);
  EXPECT_FALSE(ArcCenter(g, 0, 1, -0.05f, 1));
  auto arc = ArcCenter(g, 0, 1, 1.0f, 1);
  ASSERT_TRUE(arc);
  EXPECT_EQ(arc->Kind(), kSegArc);
  EXPECT_FLOAT_EQ(arc->ArcR(), 2.5f);
  EXPECT_FLOAT_EQ(arc->ArcCX(), 2.0f);
  EXPECT_FLOAT_EQ(arc->ArcCY(), -1.5f);
  EXPECT_FLOAT_EQ(arc->ArcMidX(), 2.0f);
  EXPECT_FLOAT_EQ(arc->ArcMidY(), 1.0f);
  // Counterclockwise from (4, 0) over (2, 1) to (0, 0).
  EXPECT_EQ(arc->ArcFrom(), 1);
  EXPECT_EQ(arc->ArcTo(), 0);
  EXPECT_EQ(arc->FromPoint(), 0);
  EXPECT_EQ(arc->ToPoint(), 1);

  auto flipped = ArcCenter(g, 0, 1, 1.0f, -1);
  ASSERT_TRUE(flipped);
  EXPECT_FLOAT_EQ(flipped->ArcCY(), 1.5f);
  EXPECT_FLOAT_EQ(flipped->ArcMidY(), -1.0f);
  EXPECT_EQ(flipped->ArcFrom(), 0);
  EXPECT_EQ(flipped->ArcTo(), 1);

  // A vertical chord of 3 with rise 1: radius (2.25 - 1) / 2 + 1.
  auto vertical = ArcCenter(g, 0, 2, 1.0f, 1);
  ASSERT_TRUE(vertical);
  EXPECT_FLOAT_EQ(vertical->ArcR(), 1.625f);
  EXPECT_FLOAT_EQ(vertical->ArcMidX(), 1.0f);  // bulging right
}

TEST(Arc, InsertedArcSplitsTheLinesItCrosses) {
  // X 0, 4 / Y 0, 3: rise 3 over the chord of X1 gives the larger arc of the
  // circle about (1.125, 1.5) with radius 1.875, through (3, 1.5); it crosses
  // Y1 and Y2 at x = 2.25.
  GridData g = BaseGrid({"4"}, {"3"});
  auto arc = ArcCenter(g, 0, 2, 3.0f, 1);
  ASSERT_TRUE(arc);
  EXPECT_FLOAT_EQ(arc->ArcR(), 1.875f);
  EXPECT_FLOAT_EQ(arc->ArcCX(), 1.125f);
  EXPECT_FLOAT_EQ(arc->ArcMidX(), 3.0f);
  EXPECT_EQ(arc->ArcFrom(), 0);
  EXPECT_EQ(arc->ArcTo(), 2);
  ASSERT_TRUE(RebuildGridPoints(g, 0, 2, &*arc, GapRef{}));
  ASSERT_EQ(g.GridPointCount, 6);
  EXPECT_FLOAT_EQ(g.GridPoints[4].X(), 2.25f);
  EXPECT_FLOAT_EQ(g.GridPoints[4].Y(), 0.0f);
  EXPECT_FLOAT_EQ(g.GridPoints[5].Y(), 3.0f);
  EXPECT_EQ(LineText(g, 0), "0-4 4-1");
  EXPECT_EQ(LineText(g, 1), "2-5 5-3");
  ASSERT_EQ(g.GridLineCount, 5);
  EXPECT_EQ(LineText(g, 4), "a0-4 a4-5 a5-2");
  for (int j = 0; j < 3; ++j) {
    const auto& s = g.Segment(4, j);
    EXPECT_EQ(s.FromPoint(), s.ArcFrom());
    EXPECT_FLOAT_EQ(s.ArcR(), 1.875f);
  }
  // The middle piece's middle point is the arc's own (3, 1.5).
  EXPECT_NEAR(g.Segment(4, 1).ArcMidX(), 3.0f, 1e-4);
  EXPECT_NEAR(g.Segment(4, 1).ArcMidY(), 1.5f, 1e-4);
}

TEST(Capacity, InsertionsBeyondTheStoreAreRefusedBeforeAnythingChanges) {
  GridData g = BaseGrid({"6"}, {"5"});
  g.GridPoints[0].SetState(-90);
  const int points = g.GridPointCount;
  g.GridPointCount = g.capacity.points;
  {
    mirn::test::ScopedDialogs d;
    ExpectMessage(d, PointLimitMessage(g));
    EXPECT_FALSE(AddIntersection(g, 3, 3));
  }
  g.GridPointCount = points;
  const int lines = g.GridLineCount;
  g.GridLineCount = g.capacity.lines;
  for (int l = lines; l < g.GridLineCount; ++l) g.GridSegCounts[l] = 0;
  {
    mirn::test::ScopedDialogs d;
    ExpectMessage(d, LineLimitMessage(g));
    EXPECT_FALSE(RebuildGridPoints(g, 0, 3, nullptr, GapRef{}));
    EXPECT_EQ(g.GridPointCount, points);
  }
  EXPECT_EQ(LineLimitMessage(g), "通り芯の線は 501 本までしか作成できません！");
}

}  // namespace
}  // namespace mirn::grid
