/*
 * Checks the total items and the plan store that receives them, along with the store's first
 * state, its grid loading and the reset of its state words. The item tests write AddKT1.mrn into a
 * working or a program folder and look at which list LoadPlanAddItems returns. The store tests
 * work on TFszStore directly, and those that load a grid need the folder filled before
 * LoadStoreGrid is called.
 */
#include <gtest/gtest.h>

#include "plan/plan_store.h"
#include "platform/files.h"
#include "support/test_support.h"
#include "totals/add_items.h"

namespace mirn::plan {
namespace {

// Keeps the order of the items, so comparing the result also checks their order.
std::vector<std::string> Names(const std::vector<totals::TAddItemRec>& items) {
  std::vector<std::string> v;
  for (const auto& it : items) v.push_back(it.Name());
  return v;
}

TEST(TotalItems, WorkingFolderThenProgramFolderThenTheSevenFixedItems) {
  // Both folders start empty and are filled from the lowest priority to the highest, so each new
  // file must change the result of the same call.
  test::TempDir work, shared;
  // Neither folder: the fixed items, zero totals, unit m3.
  auto items = totals::LoadPlanAddItems(work.path(), shared.path());
  EXPECT_EQ(Names(items), totals::FixedItemNames());
  EXPECT_EQ(items[2].Name(), "均しコンクリート");
  for (const auto& it : items) {
    EXPECT_EQ(it.Total(), 0.0);
    EXPECT_EQ(it.Unit(), "m3");
  }
  test::RunFixtureWriter({"add-items", shared.path(), "共有1", "共有2"});
  EXPECT_EQ(Names(totals::LoadPlanAddItems(work.path(), shared.path())),
            (std::vector<std::string>{"共有1", "共有2"}));
  test::RunFixtureWriter({"add-items", work.path(), "根切", "地業", "砕石敷き"});
  // The program folder still holds its two items here; the three from the working folder replace
  // that list and are not added to it.
  items = totals::LoadPlanAddItems(work.path(), shared.path());
  EXPECT_EQ(Names(items), (std::vector<std::string>{"根切", "地業", "砕石敷き"}));
  EXPECT_EQ(items[2].Total(), 4.5);
  EXPECT_EQ(items[2].Unit(), "m3");
  EXPECT_EQ(totals::EncodeAddItems(items), test::ReadBytes(work / "AddKT1.mrn"));
}

TEST(TotalItems, CountsBeyondTheFileOrAHundredAreRefusedNamingTheFile) {
  // A count of 3 over two items, a negative count, 101 items.
  for (const auto& args : {std::vector<std::string>{"count=3", "根切", "地業"},
                                              std::vector<std::string>{"count=-1"},
                                              std::vector<std::string>{"count=101", "根切"}}) {
    // The first argument sets the count written to the file, and the ones after it are the items
    // really there, so count=3 comes with two items.
    SCOPED_TRACE(args[0]);
    test::TempDir dir;
    std::vector<std::string> call{"add-items", dir.path()};
    call.insert(call.end(), args.begin(), args.end());
    test::RunFixtureWriter(call);
    try {
      totals::LoadPlanAddItems(dir.path(), "");
      ADD_FAILURE() << "accepted";
    } catch (const DamagedData& e) {
      // The exception carries the bare file name, without the folder.
      EXPECT_EQ(e.File(), "AddKT1.mrn");
    }
  }
}

TEST(PlanStore, ChosenItemNameIsCutToSixBytes) {
  auto store = std::make_unique<TFszStore>(1);
  auto items = totals::DefaultAddItems();
  // Brings 均しコンクリート to the front, since the store takes the first item as the chosen one.
  std::swap(items[0], items[2]);
  SetStoreAddItems(*store, items);
  // Three characters of two bytes each fill the six bytes. The limit counts the double-byte
  // encoding; in UTF-8 the same three characters take nine bytes.
  EXPECT_EQ(store->items.PendingName, "均しコ");
  EXPECT_EQ(store->items.PendingPart, 0);
  // An empty list has no first item, so the pending name must be cleared and not left from the
  // list before.
  SetStoreAddItems(*store, {});
  EXPECT_EQ(store->items.PendingName, "");
}

TEST(PlanStore, NewStoreIsEmptyWithSectionListsForEachFloor) {
  auto store = std::make_unique<TFszStore>(3);
  EXPECT_EQ(store->FloorCount(), 3);
  EXPECT_EQ(store->grid.GridPointCount + store->grid.GridLineCount, 0);
  EXPECT_EQ(store->plan.PlanPointCount + store->plan.PlanLineCount + store->plan.SlabCount, 0);
  EXPECT_EQ(store->sections.GirderSecList.size(), 4u);  // floors 1..3, index 0 unused
  EXPECT_EQ(store->sections.NunoNameList.size(), 4u);
  EXPECT_EQ(store->sections.ColumnSecList.size(), 4u);
  EXPECT_EQ(store->PlanItemKind, kItemFooting);
  // Capacities as the plan store has them.
  EXPECT_EQ(store->plan.PlanPoints.size(), 10001u);
  // One flat table of 701 lines with 101 segments each, 70801 records.
  EXPECT_EQ(store->plan.PlanLines.size(), 701u * 101u);
  EXPECT_EQ(store->plan.Slabs.size(), 1501u);
  EXPECT_EQ(store->grid.GridPoints.size(), 10001u);
  EXPECT_EQ(store->grid.GridLineNames.size(), 701u);
  // A floor count above 100 is cut to 100, not refused.
  EXPECT_EQ(std::make_unique<TFszStore>(250)->FloorCount(), 100);
}

TEST(PlanStore, ReadsVEGridBeforeGridAndResetsStateWords) {
  test::TempDir dir;
  auto store = std::make_unique<TFszStore>(1);
  EXPECT_FALSE(LoadStoreGrid(*store, dir.path()));
  test::RunFixtureWriter({"grid-sample", dir.path()});
  ASSERT_TRUE(LoadStoreGrid(*store, dir.path()));
  EXPECT_EQ(store->grid.GridPointCount, 7);
  // A "VEGrid.mrn" wins: the one-footing project's grid of four points.
  test::TempDir other;
  test::RunFixtureWriter({"project-footing", other.path()});
  // Grid.mrn stays in the folder, so the next load has both files to choose from. The upper-case
  // name also shows that the lookup ignores case.
  ASSERT_TRUE(files::CopyFile(other / "Grid.mrn", dir / "VEGRID.MRN"));
  ASSERT_TRUE(LoadStoreGrid(*store, dir.path()));
  EXPECT_EQ(store->grid.GridPointCount, 4);
  EXPECT_EQ(store->grid.GridLineCount, 4);
  EXPECT_EQ(store->grid.GridLineNames[4].Text(), "");  // the sample's fifth line is gone

  // No plan was loaded in this test, so the plan counts are 0 and the plan records marked below
  // lie beyond them. The reset must therefore run over the tables themselves and not stop at the
  // counts.
  store->grid.GridPoints[3].SetState(-90);
  store->grid.Segment(1, 0).SetState(99);
  store->plan.PlanPoints[0].SetState(5);
  store->plan.Line(0, 0).SetState(7);
  // The state word of a slab is its first integer, set and read here by its offset 0.
  store->plan.Slabs[4].Set<std::int32_t, 0>(3);
  store->ResetStateWords();
  EXPECT_EQ(store->grid.GridPoints[3].State(), 0);
  EXPECT_EQ(store->grid.Segment(1, 0).State(), 0);
  EXPECT_EQ(store->plan.PlanPoints[0].State(), 0);
  EXPECT_EQ(store->plan.Line(0, 0).State(), 0);
  EXPECT_EQ((store->plan.Slabs[4].Get<std::int32_t, 0>()), 0);
}

}  // namespace
}  // namespace mirn::plan
