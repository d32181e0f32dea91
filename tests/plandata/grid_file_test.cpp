/*
 * Checks reading and writing of the grid file: the decoded values, the byte-exact round trip, and
 * what the store holds after a refused or missing file. The fixture writer makes a named variant
 * of one sample grid, which ReadGridFile decodes into a GridData of a given capacity. Damage
 * throws DamagedData and clears the store, whereas a missing file returns false and leaves the
 * store as it was.
 */
#include <gtest/gtest.h>

#include "grid/grid_file.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace mirn::grid {
namespace {

// Reads one variant of the sample from a folder that lives only for this call; the returned grid
// holds its own data.
GridData ReadSample(const std::string& variant, GridCapacity cap = kEditorGridCapacity) {
  test::TempDir dir;
  test::RunFixtureWriter({"grid-sample", dir.path(), variant});
  GridData g(cap);
  // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a GridData.
  EXPECT_TRUE(ReadGridFile(dir / "grid.MRN", g));  // names resolve case-insensitively
  return g;
}

TEST(GridFile, ReadsEverySectionOfTheSampleGrid) {
  GridData g = ReadSample("plain");
  EXPECT_EQ(g.GridNX, 3);
  EXPECT_EQ(g.GridNY, 2);
  // The 3 x 2 crossings come first, row by row along X, and the one added point follows as index
  // 6. Crossing 5 is therefore row 1, column 2, at (12, 5).
  EXPECT_EQ(g.GridPointCount, 7);
  EXPECT_EQ(g.GridCrosses[5].X(), 12.0f);
  EXPECT_EQ(g.GridCrosses[5].Y(), 5.0f);
  EXPECT_EQ(g.GridPoints[4].X(), 6.0f);
  EXPECT_EQ(g.GridPoints[4].DX(), 0.5f);
  EXPECT_EQ(g.GridPoints[6].Y(), 8.0f);

  // Two Y lines, three X lines and the added line R1, in that order; the line indices below rely
  // on it.
  ASSERT_EQ(g.GridLineCount, 6);
  std::vector<std::string> names;
  for (int i = 0; i < g.GridLineCount; ++i) names.push_back(g.GridLineNames[i].Text());
  EXPECT_EQ(names, (std::vector<std::string>{"Y1", "Y2", "X1", "X2", "X3", "R1"}));
  EXPECT_EQ(g.GridSegCounts[0], 2);
  EXPECT_EQ(g.Segment(0, 1).FromPoint(), 1);
  EXPECT_EQ(g.Segment(0, 1).ToPoint(), 2);
  EXPECT_EQ(g.Segment(2, 0).ToPoint(), 3);  // X1 runs from row 0 to row 1

  // Added line: straight, arc, a deleted gap kept in place, straight.
  ASSERT_EQ(g.GridSegCounts[5], 4);
  EXPECT_EQ(g.Segment(5, 0).Kind(), kSegStraight);
  const auto& arc = g.Segment(5, 1);
  EXPECT_EQ(arc.Kind(), kSegArc);
  EXPECT_EQ(arc.ArcRise(), 1.0f);
  // Halfway between the y of the arc's end points: (5 + 8) / 2 = 6.5.
  EXPECT_EQ(arc.ArcMidY(), 6.5f);
  EXPECT_EQ(arc.ArcR(), 2.5f);
  EXPECT_EQ(arc.ArcCX(), 7.0f);
  EXPECT_EQ(arc.ArcFrom(), 4);
  EXPECT_EQ(arc.ArcTo(), 6);
  EXPECT_EQ(g.Segment(5, 2).Kind(), kSegDeleted);
  EXPECT_EQ(g.Segment(5, 3).Kind(), kSegStraight);

  // Spans in mm, the last 0; GridNX + 1 street names.
  EXPECT_EQ(g.GridSpanX[0], 6000.0f);
  EXPECT_EQ(g.GridSpanX[2], 0.0f);
  // 6000 + 6000 + 0. The spans are in mm but the points in metres, so this total is the 12.0 of
  // crossing 5.
  EXPECT_EQ(g.SpanTotalX(), 12000.0f);
  EXPECT_EQ(g.SpanTotalY(), 5000.0f);
  EXPECT_EQ(g.GridXNames[2].Text(), "X3");
  EXPECT_EQ(g.GridXNames[3].Text(), "");
}

TEST(GridFile, WritesBackByteForByteAndIgnoresTrailingBytes) {
  test::TempDir dir;
  test::RunFixtureWriter({"grid-sample", dir.path(), "plain"});
  Bytes plain = test::ReadBytes(dir / "Grid.mrn");
  GridData g;
  ASSERT_TRUE(ReadGridFile(dir / "Grid.mrn", g));
  EXPECT_EQ(EncodeGridFile(g), plain);

  // The extra bytes are not kept, so encoding this grid gives the plain file again.
  GridData t = ReadSample("trailing");
  EXPECT_EQ(EncodeGridFile(t), plain);

  ASSERT_TRUE(WriteGridFile(dir / "Copy.mrn", g));
  EXPECT_EQ(test::ReadBytes(dir / "Copy.mrn"), plain);
}

TEST(GridFile, FileEndingBeforeItsCountsAreSatisfiedIsDamagedAndClearsTheStore) {
  test::TempDir dir;
  test::RunFixtureWriter({"grid-sample", dir.path(), "short6"});
  Bytes short6 = test::ReadBytes(dir / "Grid.mrn");
  // An empty file ends before its first count, while the short one ends after some of its data was
  // read.
  test::WriteBytes(dir / "Empty.mrn", {});
  for (const char* name : {"Grid.mrn", "Empty.mrn"}) {
    SCOPED_TRACE(name);
    GridData g;
    try {
      ReadGridFile(dir / name, g);
      // Records the failure without leaving the test, so the check of the counts and the second
      // file still run.
      ADD_FAILURE() << "accepted";
    } catch (const DamagedData& e) {
      EXPECT_EQ(std::string(e.what()),
                "ファイル「" + std::string(name) + "」が壊れているため読み込めません。\r\nファイルが途中で終わっています。");
    }
    // The store started empty, so a count above 0 here would come from the part read before the
    // file ended.
    EXPECT_EQ(g.GridPointCount + g.GridLineCount + g.GridNX, 0);
  }
}

TEST(GridFile, MissingFileLeavesTheStoreAlone) {
  test::TempDir dir;
  GridData g;
  // A mark that shows whether the failed read touched the store.
  g.GridNX = 2;
  EXPECT_FALSE(ReadGridFile(dir / "Grid.mrn", g));
  EXPECT_EQ(g.GridNX, 2);
  ClearGridData(g);
  EXPECT_EQ(g.GridNX, 0);
}

// One variant of the file and whether each of the two capacities refuses it. The limit belongs to
// the GridData being filled, not to the file.
struct CapacityCase {
  const char* variant;
  bool editorRefuses;
  bool planRefuses;
};

TEST(GridFile, CountsBeyondEachReadersCapacityAreRefusedAndClearTheStore) {
  const CapacityCase cases[] = {
      {"points-over-editor", true, false},
      {"points-over", true, true},
      {"segments-over", true, true},
      {"lines-over", true, true},
      {"crosses-over", true, true},  // within the plan store's crossings, but not in the file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    test::TempDir dir;
    test::RunFixtureWriter({"grid-sample", dir.path(), c.variant});
    // The same file is read into both sizes of store. With points-over-editor only the smaller
    // editor store refuses, which shows that the limit is taken from the store passed in.
    for (auto [cap, refuses] : {std::pair{kEditorGridCapacity, c.editorRefuses},
                                std::pair{kPlanGridCapacity, c.planRefuses}}) {
      GridData g(cap);
      if (refuses) {
        try {
          ReadGridFile(dir / "Grid.mrn", g);
          ADD_FAILURE() << "accepted";
        } catch (const DamagedData& e) {
          EXPECT_NE(std::string(e.what()).find("「Grid.mrn」が壊れている"), std::string::npos) << e.what();
        }
        EXPECT_EQ(g.GridNX + g.GridNY + g.GridPointCount + g.GridLineCount, 0);
      } else {
        EXPECT_NO_THROW(ReadGridFile(dir / "Grid.mrn", g));
      }
    }
  }
}

}  // namespace
}  // namespace mirn::grid
