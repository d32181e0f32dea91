/*
 * Writes sample projects into a temporary folder with the fixture writer, opens them through
 * Data_Read and compares the header, floor names and lower items with known values. The second
 * test leaves the lower items out and expects the old-version result, then runs the plan loader on
 * the same folder. Both tests point a ProgramState at the folder before loading, as Data_Read is
 * given no other path.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/project_data.h"
#include "core/project_settings.h"
#include "excavation/plan_files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

ProgramState OpenedAt(const std::string& dir) {
  ProgramState s;
  s.WorkDir = dir;
  s.WorkPath = dir + "/";
  s.ProgDir = dir + "/prog";
  s.SharedPath = s.ProgDir + "/";
  return s;
}

struct ProjectCase {
  const char* command;
  const char* title;
  int basements, floors;
  std::vector<std::string> floorNames;
};

// The sample projects open through the project loader as a user opens them.
TEST(SampleProjects, OpenThroughTheProjectLoader) {
  const ProjectCase cases[] = {
      {"project-footing", "独立基礎1箇所", 0, 1, {"基礎", "1F/RG"}},
      {"project-multi", "サンプル物件", 1, 2, {"基礎", "B1F/1G", "1F/2G", "2F/RG"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    test::TempDir dir;
    test::RunFixtureWriter({c.command, dir.path()});
    ProgramState state = OpenedAt(dir.path());
    TInputDefaultsRec defaults;
    ASSERT_EQ(Data_Read(state, defaults), DataReadResult::Loaded);
    EXPECT_EQ(state.ProjectHeader.ProjectTitle(), c.title);
    EXPECT_EQ(state.ProjectHeader.Basements(), c.basements);
    EXPECT_EQ(state.ProjectHeader.Floors(), c.floors);
    // Has to stop the test on a mismatch, because the loop below indexes floorNames by FloorCount.
    // The foundation level adds one name: 1 basement + 2 floors + 1 = 4 for project-multi.
    ASSERT_EQ(state.FloorCount, static_cast<int>(c.floorNames.size()));
    for (int f = 1; f <= state.FloorCount; ++f) EXPECT_EQ(state.FloorNames[f], c.floorNames[f - 1]);
    EXPECT_EQ(state.LowerItems.LowerItemNames[1], "均しコン");
    EXPECT_EQ(state.LowerItems.LowerItemKinds[3], 3);
  }
}

TEST(SampleProjects, MissingLowerItemsIsTheOldVersionAndThePlanLeavesTheTablesAlone) {
  test::TempDir dir;
  test::RunFixtureWriter({"project-damaged", dir.path(), "no-rangebelow"});
  ProgramState state = OpenedAt(dir.path());
  TInputDefaultsRec defaults;
  {
    test::ScopedDialogs dialogs;
    // The expected message must be registered before Data_Read, which shows it while loading.
    dialogs->Expect(DialogResult::Ok, kOldVersionMessage);
    EXPECT_EQ(Data_Read(state, defaults), DataReadResult::OldVersion);
  }
  // The plan loader rereads the lower items only when the file is there.
  state.LowerItems.LowerItemNames[1] = "前の値";
  auto plan = std::make_unique<excavation::PlanFloorData>();
  grid::GridData grid(grid::kPlanGridCapacity);
  excavation::PlanLoadContext ctx;
  ctx.workPath = dir.path();
  ctx.floorCount = 2;
  ctx.reloadLowerItems = [&](const std::string& path) { ReadLowerItemFile(path, state.LowerItems); };
  excavation::LoadFszData(*plan, grid, ctx);
  // The marker set above survives only if the reload callback did not overwrite the table.
  EXPECT_EQ(state.LowerItems.LowerItemNames[1], "前の値");
  EXPECT_EQ(plan->PlanPoints[0].Name(), "F1");
}

}  // namespace
}  // namespace mirn
