/*
 * Reads two undamaged sample projects from start to end and checks the values that reach the plan
 * store, then looks closer at how the section lists are loaded. The grid, the floors and the
 * section lists come from separate files in one folder and meet in a single TFszStore. A floor
 * load replaces the floor before it, while the section lists cover the whole building and are
 * loaded once. How long each section list is comes from a counts file that is reread on each load.
 */
#include <gtest/gtest.h>

#include "excavation/plan_files.h"
#include "excavation/plan_section_loading.h"
#include "plan/plan_store.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "totals/add_items.h"

namespace mirn::plan {
namespace {

using excavation::PlanLoadContext;

// Leaves reloadLowerItems unset, as these tests do not look at the lower items.
PlanLoadContext Ctx(const std::string& dir, int floor, int floors) {
  PlanLoadContext c;
  c.workPath = dir;
  c.currentFloor = floor;
  c.floorCount = floors;
  return c;
}

// Stops at PlanPointCount, because the table behind it has its full size whatever the floor holds.
// Points without a section give an empty name.
std::vector<std::string> PointNames(const excavation::PlanFloorData& p) {
  std::vector<std::string> v;
  for (int i = 0; i < p.PlanPointCount; ++i) v.push_back(p.PlanPoints[i].Name());
  return v;
}

TEST(SampleProjects, OneFootingProjectHoldsOneTwoMetreFooting) {
  test::TempDir dir;
  test::RunFixtureWriter({"project-footing", dir.path()});
  auto store = std::make_unique<TFszStore>(2);
  ASSERT_TRUE(LoadStoreGrid(*store, dir.path()));
  EXPECT_EQ(store->grid.GridPointCount, 4);
  EXPECT_EQ(store->grid.SpanTotalX(), 6000.0f);

  // An empty result means that no list reported an issue.
  EXPECT_TRUE(excavation::LoadAllSectionLists(store->sections, dir.path()).empty());
  ASSERT_EQ(store->sections.FootingSecList.size(), 1u);
  const auto& f = store->sections.FootingSecList[0];
  EXPECT_EQ(f.Name(), "F1");
  EXPECT_EQ(f.Shape(), 1);
  EXPECT_EQ(f.SizeX(), 2.0f);
  // Get reads a field of the record by its type and offset, so the type named here must be the one
  // stored at that place.
  EXPECT_EQ((f.Get<float, TFootingSecRec::kSizeY>()), 2.0f);
  EXPECT_EQ((f.Get<float, TFootingSecRec::kSizeZ>()), 0.5f);
  EXPECT_EQ((f.Get<float, TFootingSecRec::kH3>()), -1.5f);
  EXPECT_EQ((f.Get<std::uint8_t, TFootingSecRec::kCalcSoil>()), 1);
  EXPECT_TRUE(store->sections.GirderSecList[1].empty());

  excavation::LoadFszData(store->plan, store->grid, Ctx(dir.path(), 1, 2));
  // Each of the four grid points becomes a plan point, but only the first carries the footing.
  EXPECT_EQ(PointNames(store->plan), (std::vector<std::string>{"F1", "", "", ""}));
  EXPECT_EQ(store->plan.PlanPoints[0].X(), 0.0f);
  EXPECT_TRUE(excavation::IsNoneValue(store->plan.PlanPoints[0].BottomLevel()));
  EXPECT_EQ(store->plan.SlabCount + store->plan.RPlateCount, 0);
  // Floor 1 of 2 has a floor above, so the four points of floor 2 are read as well.
  EXPECT_EQ(store->plan.UpperPointCount, 4);

  // No total-items file: the seven fixed items, 根切 chosen.
  SetStoreAddItems(*store, totals::LoadPlanAddItems(dir.path(), ""));
  ASSERT_EQ(store->items.AddItems.size(), 7u);
  EXPECT_EQ(store->items.PendingName, "根切");
}

// What one floor must hold after loading. The girder is looked up on the first segment of line Y1
// and the wall on the second; an empty name means there is none.
struct FloorExpect {
  int floor;
  std::vector<std::string> points;
  std::string girderOnY1;
  std::string wallOnY1;
  int rplates, slabs, upper;
};

TEST(SampleProjects, MultiFloorProjectReadsBackFloorByFloor) {
  test::TempDir dir;
  test::RunFixtureWriter({"project-multi", dir.path()});
  auto store = std::make_unique<TFszStore>(4);
  ASSERT_TRUE(LoadStoreGrid(*store, dir.path()));
  EXPECT_EQ(store->grid.GridNX, 3);
  EXPECT_EQ(store->grid.GridNY, 2);
  EXPECT_EQ(store->grid.GridLineCount, 5);

  // The upper count is the point count of the next floor: 6 for floors 1 to 3, and 0 for floor 4,
  // which is the top.
  const FloorExpect floors[] = {
      {1, {"F1", "F2", "F1", "F1", "F2", "F1"}, "FG1", "", 1, 1, 6},
      {2, {"C1", "C2", "C1", "C1", "C2", "C1"}, "G1", "W1", 0, 1, 6},
      {3, {"C1", "C2", "C1", "C1", "C2", "C1"}, "G1", "", 0, 0, 6},
      {4, {"", "", "", "", "", ""}, "RG1", "", 0, 0, 0},
  };
  for (const auto& e : floors) {
    SCOPED_TRACE(e.floor);
    // The same store serves the four floors, so each load must also remove what the last one left:
    // the mat slab of floor 1 has to be gone on floor 2.
    excavation::LoadFszData(store->plan, store->grid, Ctx(dir.path(), e.floor, 4));
    const auto& p = store->plan;
    EXPECT_EQ(PointNames(p), e.points);
    EXPECT_EQ(p.Line(0, 0).GirderName(), e.girderOnY1);
    EXPECT_EQ(p.Line(0, 1).WallName(), e.wallOnY1);
    EXPECT_EQ(p.RPlateCount, e.rplates);
    EXPECT_EQ(p.SlabCount, e.slabs);
    EXPECT_EQ(p.UpperPointCount, e.upper);
  }
  // Floor 1: FG2 on X2, the mat slab over the left bay.
  excavation::LoadFszData(store->plan, store->grid, Ctx(dir.path(), 1, 4));
  // The lines are Y1, Y2, X1, X2, X3, so X2 has index 3. The loop ended on floor 4, which is why
  // floor 1 was loaded again first.
  EXPECT_EQ(store->plan.Line(3, 0).GirderName(), "FG2");
  EXPECT_EQ(store->plan.RPlates[0].Name(), "MS1");
  // Point 4 is row 1, column 1 of the 3 x 2 grid: 1 * 3 + 1.
  EXPECT_EQ(store->plan.Slabs[0].Vertex(3), 4);

  auto issues = excavation::LoadAllSectionLists(store->sections, dir.path());
  EXPECT_TRUE(issues.empty());
  const auto& s = store->sections;
  ASSERT_EQ(s.FootingSecList.size(), 3u);
  EXPECT_EQ(s.FootingSecList[2].Name(), "F3");
  // The column lists are indexed by floor: floors 2 and 3 hold sections, and floor 4 has none.
  ASSERT_EQ(s.ColumnSecList[2].size(), 2u);
  EXPECT_EQ(s.ColumnSecList[2][0].SizeX(), 0.8f);
  EXPECT_EQ(s.ColumnSecList[3][1].SizeX(), 0.6f);
  EXPECT_TRUE(s.ColumnSecList[4].empty());
  ASSERT_EQ(s.GirderSecList[1].size(), 2u);
  EXPECT_EQ(s.GirderSecList[1][1].Name(), "FG2");
  EXPECT_EQ((s.GirderSecList[1][0].Get<float, TGirderSecRec::kWidthB>()), 0.5f);
  EXPECT_EQ((s.GirderSecList[1][0].Get<std::uint8_t, TGirderSecRec::kCalcSoil>()), 1);
  // Entry i belongs to girder i of the same floor: FG1 has no strip footing (なし) and FG2 has F3.
  EXPECT_EQ(s.NunoNameList[1][0].Name(), "なし");
  EXPECT_EQ(s.NunoNameList[1][1].Name(), "F3");
  EXPECT_EQ(s.GirderSecList[4][0].Name(), "RG1");
  ASSERT_EQ(s.RPlateSecList.size(), 1u);
  EXPECT_EQ((s.RPlateSecList[0].Get<float, TSlabSecRec::kThickness>()), 0.6f);
  EXPECT_EQ(s.SlabSecList.size(), 2u);
  EXPECT_EQ(s.WallSecList[0].Name(), "W1");
  EXPECT_EQ(s.TategCount, 1);
  EXPECT_EQ(s.TategWallList[0].Text(), "W1");
}

// Follows one set of lists through several loads while the files change under it, so each step
// depends on the state the step before left.
TEST(SectionLoading, MissingStripFootingNamesAndRereadCounts) {
  test::TempDir dir;
  test::RunFixtureWriter({"project-multi", dir.path()});
  ASSERT_TRUE(files::DeleteFile(dir / "NunoLst.mrn"));
  excavation::PlanSectionLists s(4);
  excavation::LoadSectionLists(excavation::kLoadGirders, s, dir.path());
  for (int f = 1; f <= 4; ++f) {
    // The names must stay as many as the girders even without their file, since both lists are
    // read with the same index. ASSERT stops here before a mismatch is used.
    ASSERT_EQ(s.NunoNameList[f].size(), s.GirderSecList[f].size());
    for (const auto& n : s.NunoNameList[f]) EXPECT_EQ(n.Name(), "なし");
  }
  // The counts are reread on every call: a later change affects later kinds.
  Bytes counts = test::ReadBytes(dir / "SecNumLstNew2.mrn");
  // The first count starts at byte 0 with its lowest byte, so for small numbers changing that one
  // byte is enough.
  counts[0] = 1;  // footings: 3 -> 1
  test::WriteBytes(dir / "SecNumLstNew2.mrn", counts);
  // Still the old value: the new file has been written, but nothing has been loaded since.
  EXPECT_EQ(s.SectionCounts.Count(0), 3);
  excavation::LoadSectionLists(excavation::kLoadFootings, s, dir.path());
  EXPECT_EQ(s.FootingSecList.size(), 1u);
  // Any other kind only rereads the counts.
  counts[0] = 2;
  test::WriteBytes(dir / "SecNumLstNew2.mrn", counts);
  excavation::LoadSectionLists(99, s, dir.path());
  EXPECT_EQ(s.SectionCounts.Count(0), 2);
  // The count is now 2 but the list keeps its one record, so the size of a list and its count may
  // differ until that kind is loaded again.
  EXPECT_EQ(s.FootingSecList.size(), 1u);
  // Without the counts file every list stays empty.
  ASSERT_TRUE(files::DeleteFile(dir / "SecNumLstNew2.mrn"));
  excavation::LoadAllSectionLists(s, dir.path());
  // The footing read earlier must go too: a count of 0 empties the list and does not leave the old
  // records in it.
  EXPECT_TRUE(s.FootingSecList.empty());
  EXPECT_TRUE(s.GirderSecList[1].empty());
  EXPECT_EQ(s.TategCount, 1);  // the opening tables carry their own counts
}

TEST(SectionLoading, OneFloorProjectReadsNoColumns) {
  test::TempDir dir;
  test::RunFixtureWriter({"project-multi", dir.path()});
  // The files describe four floors, but the lists are made for one. The columns in this project
  // begin at floor 2, which a one-floor store does not have.
  excavation::PlanSectionLists s(1);
  excavation::LoadSectionLists(excavation::kLoadColumns, s, dir.path());
  // Goes over the unused index 0 as well, so a column stored under the wrong floor would also be
  // noticed.
  for (const auto& floor : s.ColumnSecList) EXPECT_TRUE(floor.empty());
}

}  // namespace
}  // namespace mirn::plan
