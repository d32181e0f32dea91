/*
 * Checks two ways of emptying a floor's data: ClearExcaData, which resets the group and the plan
 * view's list, and CompactDimLines, which closes the gaps left by cancelled dimension lines. The
 * clearing test starts from a group filled with non-zero values, so that each reset shows, and
 * also checks the settings that must survive. The compaction test compares the records with a copy
 * taken before the call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "excavation/exca_clear.h"
#include "excavation/recording_plan_view.h"

using namespace mirn;
using namespace mirn::excavation;

namespace {

// A field left at its default here would pass the zero checks whether or not the clear touched it,
// so a field newly added to the clear needs a non-zero value here as well. YoboriIndex,
// YoboriTargets and CurrentGL are set for the opposite reason: they must come through unchanged.
std::unique_ptr<ExcavationGroup> FilledGroup() {
  auto g = std::make_unique<ExcavationGroup>();
  g->excavation.resize(3);
  g->KutaiList.resize(1);
  g->excaallpickup.resize(2);
  g->excavationrsv.resize(2);
  g->ExcaCount = 3;
  g->PickPointCount = 2;
  g->PickPoints[1].Raw()[0] = 7;
  g->PickFrameX[3] = 1;
  g->BorderCount = {2, 3};
  g->BorderX[1][2] = 5;
  g->MountPresent = g->MakeMountFrames = 1;
  g->MountCount = 2;
  g->SiteArea = g->MountHeight = 1;
  g->MeasureLineCount = 1;
  g->MeasureLines[0].Raw()[3] = 1;
  g->DimLineCount = 2;
  g->DimLines[1].set_status(9999);
  g->BorderState = {1, 1, 1};
  g->SectionLineCount = 2;
  g->SectionLines[1] = 8;
  g->ExcaTotal = 50;
  g->ExcaComputed = 1;
  g->FrameRequests.fill(1);
  g->PrintNoRuns = 1;
  g->YoboriIndex = 2;
  g->YoboriTargets = {1, 0, 1, 0, 1};
  g->CurrentGL = -0.2f;
  return g;
}

TEST(ClearExcaData, EmptiesTheFloorAndKeepsTheChoices) {
  auto g = FilledGroup();
  plan::RecordingPlanView view;
  // The floor number counts from 1: floor 2 resets BorderState[1], while BorderState[0] keeps its
  // 1.
  ClearExcaData(*g, 2, &view);
  for (int pass = 0; pass < 2; ++pass) {  // clearing twice gives the same state
    SCOPED_TRACE(pass);
    EXPECT_TRUE(g->excavation.empty() && g->KutaiList.empty() && g->excaallpickup.empty() &&
                g->excavationrsv.empty());
    EXPECT_EQ(g->ExcaCount, 0);
    EXPECT_EQ(g->PickPointCount, 0);
    EXPECT_EQ(g->PickPoints[1], TPickPointRec{});
    EXPECT_EQ(g->PickFrameX[3], 0);
    EXPECT_EQ(g->BorderCount[0], 0);
    EXPECT_EQ(g->BorderCount[1], 0);
    EXPECT_EQ(g->BorderX[1][2], 0);
    EXPECT_EQ(g->MountCount + g->MountPresent + g->MakeMountFrames, 0);
    EXPECT_EQ(g->SiteArea + g->MountHeight, 0);
    EXPECT_EQ(g->MeasureLineCount, 0);
    EXPECT_EQ(g->MeasureLines[0], TMeasureLineRec{});
    EXPECT_EQ(g->DimLineCount, 0);
    EXPECT_EQ(g->DimLines[1], TDimLineRec{});
    EXPECT_EQ(g->BorderState[1], 0);  // only the current floor's state
    EXPECT_EQ(g->BorderState[0], 1);
    EXPECT_EQ(g->SectionLineCount, 0);
    EXPECT_EQ(g->SectionLines[1], 0);
    EXPECT_EQ(g->ExcaTotal, 0);
    EXPECT_EQ(g->ExcaComputed, 0);
    EXPECT_EQ(g->PrintNoRuns, 0);
    EXPECT_EQ(g->FrameRequests, (std::array<std::uint8_t, 5>{}));
    EXPECT_EQ(g->YoboriIndex, 2);
    EXPECT_EQ(g->YoboriTargets, (std::array<std::uint8_t, 5>{1, 0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(g->CurrentGL, -0.2f);
    EXPECT_EQ(view.lbListCaption, "");
    EXPECT_EQ(view.bbItem2Enabled, true);
    EXPECT_EQ(view.lbxListNameClears, pass + 1);
    // Clears again for the next pass to check, which is why the list box count expected above is
    // pass + 1: 1 after the first clear, 2 after the second.
    ClearExcaData(*g, 2, &view);
  }
}

// Only status 7777 drops a line; 0 and 9999 are both kept. In the first case records 0, 2 and 4
// move to slots 0, 1 and 2, and the count falls from 5 to 3.
TEST(CompactDimLines, DropsCancelledLinesInOrder) {
  struct Case {
    std::vector<std::int32_t> statuses;
    std::vector<std::int32_t> keptMeasures;
  };
  const Case cases[] = {
      {{0, 7777, 9999, 7777, 0}, {0, 2, 4}},
      {{7777, 7777}, {}},
      {{0, 9999, 0}, {0, 1, 2}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    auto g = std::make_unique<ExcavationGroup>();
    for (std::size_t i = 0; i < c.statuses.size(); ++i) {
      g->DimLines[i].set_status(c.statuses[i]);
      // The measure and the first end carry the record's index, so that records with equal status
      // can still be told apart after the move.
      g->DimLines[i].set_measure(static_cast<std::int32_t>(i));
      g->DimLines[i].set_ends(float(i), 1, 2, 3);
    }
    g->DimLineCount = static_cast<std::int32_t>(c.statuses.size());
    // The copy is needed because compaction overwrites the array in place: in the first case slot
    // 1 then holds what was record 2.
    auto before = g->DimLines;
    CompactDimLines(*g);
    ASSERT_EQ(g->DimLineCount, static_cast<std::int32_t>(c.keptMeasures.size()));
    for (std::size_t k = 0; k < c.keptMeasures.size(); ++k) {
      EXPECT_EQ(g->DimLines[k], before[c.keptMeasures[k]]);
    }
    // Records beyond the new count keep their contents.
    for (std::size_t k = c.keptMeasures.size(); k < c.statuses.size(); ++k) {
      // Slot 3 of the first case still holds its cancelled 7777 record, so DimLineCount alone
      // tells which records are valid.
      EXPECT_EQ(g->DimLines[k], before[k]);
    }
  }
}

}  // namespace
