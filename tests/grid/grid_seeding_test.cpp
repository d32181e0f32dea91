/*
 * Checks how a saved grid is turned into the plan files of each floor. Grid() reads the shared
 * fixture grid, SeedPlanFiles writes the files into a work folder, and the results are compared
 * with the fixture writer's own copies. Around that the tests fix the rules of replacement: no
 * question when no plan file exists, nothing touched after No, and no floor changed when one of
 * the files cannot be written.
 */
#include "excavation/grid_seeding.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "excavation/plan_files.h"
#include "platform/files.h"
#include "../grid/grid_test_support.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn::excavation {
namespace {

namespace fs = std::filesystem;
using grid::test::Want;

// The folder is shared by the suite and only read by the tests; each test that writes makes its
// own TempDir.
class GridSeeding : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new mirn::test::TempDir;
    mirn::test::RunFixtureWriter({"grid-seed-expected", dir_->path(), "3"});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static grid::GridData Grid() {
    grid::GridData g;
    // EXPECT is used because a fatal ASSERT needs a function that returns void. After a failed
    // read the test goes on with whatever g holds.
    EXPECT_TRUE(grid::ReadGridFile(*dir_ / "Grid.mrn", g));
    return g;
  }
  static Bytes Expected(const std::string& name) { return mirn::test::ReadBytes(*dir_ / ("expected/" + name)); }
  static std::vector<std::string> FloorFiles(int floors) {
    std::vector<std::string> names;
    for (int n = 1; n <= floors; ++n) {
      names.push_back(FszFileName(n));
      names.push_back(FszIronFileName(n));
      names.push_back(FszSRFileName(n));
    }
    return names;
  }
  static mirn::test::TempDir* dir_;
};

mirn::test::TempDir* GridSeeding::dir_ = nullptr;

TEST_F(GridSeeding, FloorsWithoutPlanFilesGetTheFixtureWritersFilesWithoutAQuestion) {
  mirn::test::TempDir work;
  mirn::test::ScopedDialogs dialogs;  // no dialog expected
  ASSERT_EQ(SeedPlanFiles(work.path(), 3, Grid()), SeedResult::Written);
  for (const auto& name : FloorFiles(3)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(mirn::test::ReadBytes(work / name), Expected(name));
  }
  EXPECT_FALSE(files::FileExists(work / FszFileName(4)));
}

TEST_F(GridSeeding, ShiftsAreFoldedInAndEndMarksFollowTheGaps) {
  grid::GridData g = Grid();
  auto plan = std::make_unique<PlanFloorData>();
  BuildSeededPlan(g, *plan);
  // The shift becomes part of the position and DX is cleared, since keeping both would count it
  // twice.
  EXPECT_EQ(plan->PlanPoints[4].X(), 6.5f);  // 6 + DX 0.5
  EXPECT_EQ(plan->PlanPoints[4].DX(), 0.0f);
  EXPECT_EQ(plan->PlanPoints[4].AlignX(), 3);
  EXPECT_EQ(plan->PlanPoints[4].BottomLevel(), 9999.0f);
  // Line R1: straight, arc, gap, straight.
  std::string marks;
  // Each segment adds its start and end mark. A stands where the line ends or meets a gap, C where
  // a neighbour continues it: the first segment begins the line and runs into the arc (AC), the
  // arc stops at the gap (CA), and the last one stands alone (AA).
  for (int j = 0; j < plan->PlanLineSegCounts[5]; ++j) {
    marks += plan->Line(5, j).StartMark() + plan->Line(5, j).EndMark() + " ";
  }
  EXPECT_EQ(marks, "AC CA CC AA ");  // the gap itself has neighbours on both sides
  EXPECT_EQ(plan->Line(5, 1).WallArcFrom(), 4);
  EXPECT_EQ(plan->Line(5, 2).Kind(), grid::kSegDeleted);
}

TEST_F(GridSeeding, AnsweringNoLeavesEveryFileAsItWas) {
  mirn::test::TempDir work;
  // One existing file on one floor is enough to raise the question for all three floors.
  mirn::test::WriteBytes(work / "Fsz2.mrn", Bytes{1, 2, 3});
  const auto before = fs::last_write_time(work / "Fsz2.mrn");
  mirn::test::ScopedDialogs dialogs;
  dialogs->Expect(Want(DialogResult::No, kReseedQuestion, DialogKind::Confirmation, DialogButtons::YesNoDefaultNo, "確認"));
  EXPECT_EQ(SeedPlanFiles(work.path(), 3, Grid()), SeedResult::Declined);
  EXPECT_EQ(mirn::test::ReadBytes(work / "Fsz2.mrn"), (Bytes{1, 2, 3}));
  // The time stamp catches a rewrite with the same bytes, and the listing below catches new files
  // for the other floors.
  EXPECT_EQ(fs::last_write_time(work / "Fsz2.mrn"), before);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(work.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, (std::vector<std::string>{"Fsz2.mrn"}));
}

TEST_F(GridSeeding, AnsweringYesReplacesEveryFloor) {
  mirn::test::TempDir work;
  mirn::test::WriteBytes(work / "Fsz2.mrn", Bytes{1, 2, 3});
  mirn::test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Yes, kReseedQuestion);
  EXPECT_EQ(SeedPlanFiles(work.path(), 3, Grid()), SeedResult::Written);
  // The three placeholder bytes have to be gone completely, so the whole file is compared.
  EXPECT_EQ(mirn::test::ReadBytes(work / "Fsz2.mrn"), Expected("Fsz2.mrn"));
}

TEST_F(GridSeeding, AWriteFailureLeavesAllFloorsAsTheyWere) {
  mirn::test::TempDir work;
  for (const auto& name : FloorFiles(2)) mirn::test::WriteBytes(work / name, Bytes{9});
  // Floors 1 and 2 could be written without trouble, and only a file of floor 3 is blocked. The
  // earlier floors must still keep their old single byte, so the seeding is all or nothing.
  fs::create_directory(work / "FszSR3.mrn");  // cannot be replaced by a file
  mirn::test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Yes, kReseedQuestion);
  dialogs->Expect(Want(DialogResult::Ok, std::nullopt, DialogKind::Error));
  EXPECT_EQ(SeedPlanFiles(work.path(), 3, Grid()), SeedResult::Failed);
  for (const auto& name : FloorFiles(2)) EXPECT_EQ(mirn::test::ReadBytes(work / name), (Bytes{9})) << name;
  EXPECT_FALSE(files::FileExists(work / "Fsz3.mrn"));
  // rfind with position 0 tests for a prefix, so details may follow the fixed message.
  EXPECT_EQ(dialogs->Shown().back().request.text.rfind(kSeedFailedMessage, 0), 0u);
}

}  // namespace
}  // namespace mirn::excavation
