#include "grid/grid_deletion.h"

#include <gtest/gtest.h>

#include "grid/grid_insertion.h"
#include "grid_test_support.h"
#include "support/scoped_dialogs.h"

namespace mirn::grid {
namespace {

using test::BaseGrid;
using test::Want;
using test::LineNames;
using test::LineText;
using test::ExpectMessage;

TEST(DeleteSegments, AMiddleSegmentLeavesAGapAWholeLineGoes) {
  GridData g = BaseGrid({"6", "6", "6"}, {"5"});  // Y1 0-1 1-2 2-3
  ToggleSegmentMark(g, 0, 1);
  DeleteMarkedSegments(g);
  EXPECT_EQ(LineText(g, 0), "0-1 x1-2 2-3");
  EXPECT_EQ(g.Segment(0, 1).State(), 0);
  // Every segment of X2 marked: the line goes and the later lines move down.
  ToggleSegmentMark(g, 3, 0);
  ToggleSegmentMark(g, 2, 0);
  ToggleSegmentMark(g, 2, 0);  // toggled back
  DeleteMarkedSegments(g);
  EXPECT_EQ(LineNames(g), (std::vector<std::string>{"Y1", "Y2", "X1", "X3", "X4"}));
  EXPECT_EQ(LineText(g, 3), "2-6");
  EXPECT_EQ(g.GridSegCounts[5], 0);
  EXPECT_EQ(g.GridLineNames[5].Text(), "");
}

TEST(DeletePointWithSegments, InnerAndEndPoints) {
  // Y1 0-1 1-2 2-3 over X 0, 6, 12, 18.
  GridData g = BaseGrid({"6", "6", "6"}, {"5"});
  {
    mirn::test::ScopedDialogs d;
    ExpectMessage(d, kOriginNotDeletableMessage);
    EXPECT_FALSE(ToggleDeletePoint(g, 0));
  }
  ASSERT_TRUE(ToggleDeletePoint(g, 1));
  EXPECT_EQ(g.Segment(0, 0).State(), kSegMarked);
  EXPECT_EQ(g.Segment(3, 0).State(), kSegMarked);  // X2
  DeleteMarkedSegments(g);
  DeleteChosenPoints(g);
  EXPECT_EQ(g.GridPointCount, 7);
  EXPECT_EQ(LineNames(g), (std::vector<std::string>{"Y1", "Y2", "X1", "X3", "X4"}));
  EXPECT_EQ(LineText(g, 0), "x0-1 1-2");  // one gap from point 0 to old point 2
  EXPECT_EQ(LineText(g, 1), "3-4 4-5 5-6");
  EXPECT_EQ(g.GridPoints[1].X(), 12.0f);

  // The end point of Y2 (now 6) goes with Y2's last segment and X4.
  ASSERT_TRUE(ToggleDeletePoint(g, 6));
  DeleteMarkedSegments(g);
  DeleteChosenPoints(g);
  EXPECT_EQ(LineText(g, 1), "3-4 4-5");
  EXPECT_EQ(LineText(g, 0), "x0-1 1-2");
  EXPECT_EQ(LineNames(g), (std::vector<std::string>{"Y1", "Y2", "X1", "X3"}));
  EXPECT_EQ(g.GridPointCount, 6);
}

TEST(DeletePointWithSegments, ReleasingAPointKeepsSegmentsToOtherChosenPoints) {
  GridData g = BaseGrid({"6", "6"}, {"5"});
  ToggleDeletePoint(g, 1);
  ToggleDeletePoint(g, 2);
  ToggleDeletePoint(g, 1);  // released
  EXPECT_EQ(g.GridPoints[1].State(), 0);
  EXPECT_EQ(g.Segment(0, 0).State(), 0);           // 0-1
  EXPECT_EQ(g.Segment(0, 1).State(), kSegMarked);  // 1-2: point 2 still chosen
}

TEST(DeletePointInLine, OnlyPointsInsideOneStraightRunOrArc) {
  // X 0, 6, 12 / Y 0, 5, with X2 removed: point 1 lies inside Y1 only.
  GridData g = BaseGrid({"6", "6"}, {"5"});
  ToggleSegmentMark(g, 3, 0);
  DeleteMarkedSegments(g);
  // Y1 and X3 joined into one line turning a corner at point 2.
  StreetChain chain;
  {
    mirn::test::ScopedDialogs d;
    ASSERT_TRUE(MergeSplitStreet(g, chain, 0));
    ASSERT_TRUE(MergeSplitStreet(g, chain, 3));
    ASSERT_TRUE(MergeStreet(g, chain, "L"));
  }
  ASSERT_EQ(LineText(g, 0), "0-1 1-2 2-5");
  struct Case {
    int point;
    bool allowed;
    const char* what;
  };
  const std::vector<Case> cases = {
      {0, false, "the origin"},
      {1, true, "inside a straight run"},
      {2, false, "the corner of the line"},
      {3, false, "a base crossing of X1 and Y2"},
      {5, false, "the end of a line"},
      {4, true, "inside Y2 (X2 removed)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mirn::test::ScopedDialogs d;
    if (!c.allowed) ExpectMessage(d, kPointNotDeletableMessage);
    EXPECT_EQ(CheckPointDelete(g, c.point), c.allowed);
  }
  g.GridPoints[1].SetState(kPointChosen);
  DeleteChosenPoints(g);
  EXPECT_EQ(LineText(g, 0), "0-1 1-4");
  EXPECT_EQ(g.GridPointCount, 5);
}

TEST(DeletePointInLine, TwoArcPiecesBecomeOneArc) {
  GridData g = BaseGrid({"4"}, {"3"});
  auto arc = ArcCenter(g, 0, 2, 3.0f, 1);
  ASSERT_TRUE(arc);
  ASSERT_TRUE(RebuildGridPoints(g, 0, 2, &*arc, GapRef{}));
  ASSERT_EQ(LineText(g, 4), "a0-4 a4-5 a5-2");
  // Points 4 and 5 also lie on Y1 and Y2: remove those lines first.
  for (int l : {0, 1}) {
    for (int j : {0, 1}) ToggleSegmentMark(g, l, j);
  }
  DeleteMarkedSegments(g);
  ASSERT_EQ(LineText(g, 2), "a0-4 a4-5 a5-2");
  ASSERT_TRUE(CheckPointDelete(g, 5));
  g.GridPoints[5].SetState(kPointChosen);
  DeleteChosenPoints(g);
  EXPECT_EQ(LineText(g, 2), "a0-4 a4-2");
  const auto& s = g.Segment(2, 1);
  EXPECT_EQ(s.ArcFrom(), 4);
  EXPECT_EQ(s.ArcTo(), 2);
  EXPECT_FLOAT_EQ(s.ArcR(), 1.875f);
  EXPECT_GT(s.ArcRise(), 0.5f);
}

TEST(Street, X1AndItsContinuationJoinedAsStreetA) {
  GridData g = BaseGrid({"6", "6"}, {"5"});  // X1 = line 2, 0 -> 3
  g.GridPoints[3].SetState(kPointChosen);
  ASSERT_TRUE(AddIntersection(g, 0, 3));  // point 6 at (0, 8)
  g.GridPoints[3].SetState(0);
  GapRef gap;
  ASSERT_TRUE(AddGridLine(g, 6, 3, gap));
  ASSERT_TRUE(RebuildGridPoints(g, 6, 3, nullptr, gap));
  ASSERT_EQ(LineText(g, 5), "6-3");  // runs against X1

  StreetChain chain;
  mirn::test::ScopedDialogs d;
  ASSERT_TRUE(MergeSplitStreet(g, chain, 2));
  ExpectMessage(d, kStreetNotJoinedMessage);
  EXPECT_FALSE(MergeSplitStreet(g, chain, 4));  // X3 touches neither end
  EXPECT_EQ(chain.ChainStart, 0);
  EXPECT_EQ(chain.ChainEnd, 3);
  ASSERT_TRUE(MergeSplitStreet(g, chain, 5));
  EXPECT_EQ(chain.ChainEnd, 6);
  EXPECT_EQ(chain.StreetDir[1], -1);
  EXPECT_EQ(chain.StreetOrder[1], 101);
  EXPECT_EQ(g.Segment(5, 0).State(), kSegMarked);
  ASSERT_TRUE(MergeStreet(g, chain, "A"));
  EXPECT_EQ(LineNames(g), (std::vector<std::string>{"Y1", "Y2", "A", "X2", "X3"}));
  EXPECT_EQ(LineText(g, 2), "0-3 3-6");
  EXPECT_EQ(g.Segment(2, 1).State(), 0);
  EXPECT_EQ(g.GridLineCount, 5);
}

TEST(Street, ALineComesOffOnlyAtAnEndOfTheChain) {
  // X 0, 6, 12, 18 / Y 0, 5: the chain X1 (0-4), Y1 (0-1-2-3), X4 (3-7).
  GridData g = BaseGrid({"6", "6", "6"}, {"5"});
  StreetChain chain;
  mirn::test::ScopedDialogs d;
  ASSERT_TRUE(MergeSplitStreet(g, chain, 0));  // Y1 0 .. 3
  ASSERT_TRUE(MergeSplitStreet(g, chain, 2));  // X1 0 .. 4 joins at the start
  ASSERT_TRUE(MergeSplitStreet(g, chain, 5));  // X4 3 .. 7 joins at the end
  EXPECT_EQ(chain.ChainStart, 4);
  EXPECT_EQ(chain.ChainEnd, 7);
  ExpectMessage(d, kStreetNotSplitMessage);
  EXPECT_FALSE(MergeSplitStreet(g, chain, 0));  // Y1 sits in the middle
  ASSERT_TRUE(MergeSplitStreet(g, chain, 2));   // X1 comes off the start
  EXPECT_EQ(chain.ChainStart, 0);
  EXPECT_EQ(chain.StreetCount, 2);
  EXPECT_EQ(g.Segment(2, 0).State(), 0);
  ASSERT_TRUE(MergeStreet(g, chain, "Y1X4"));
  EXPECT_EQ(LineText(g, 0), "0-1 1-2 2-3 3-7");
  EXPECT_EQ(g.GridLineNames[0].Text(), "Y1X4");
  EXPECT_EQ(g.GridLineCount, 5);
}

TEST(Street, NamesAreCutToSixBytes) {
  GridData g = BaseGrid({"6"}, {"5"});
  SetLineName(g, 0, "通り１２");
  EXPECT_EQ(g.GridLineNames[0].Text(), "通り１");
  SetLineName(g, 1, "ABCDEFGH");
  EXPECT_EQ(g.GridLineNames[1].Text(), "ABCDEF");
}

}  // namespace
}  // namespace mirn::grid
