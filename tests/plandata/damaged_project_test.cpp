/*
 * Loads damaged projects and checks which errors the user sees and what stays in the plan store.
 * The fixture writer puts a project with one named kind of damage into a temporary folder.
 * OpenPlanData then loads the grid, floor 1, the total items and the section lists in that order,
 * so the first text it returns belongs to the earliest step that failed. The last two tests call
 * the section loader directly, because they check the issue list it returns and not the dialogs.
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

// What the plan window reads when it opens on floor 1, each damaged file
// reported through the dialog service. Returns the texts shown.
std::vector<std::string> OpenPlanData(TFszStore& store, const std::string& dir, bool* lowerRead) {
  test::ScopedDialogs dialogs;
  dialogs->SetFailureHandler([](const std::string&) {});  // record whatever is shown
  auto report = [&](const std::exception& e) { Dialogs().Error(e.what()); };
  try {
    // A missing grid file gives false here and is not reported; only damage throws. Other
    // exception types are not caught and fail the test.
    LoadStoreGrid(store, dir);
  } catch (const DamagedData& e) {
    report(e);
  }
  excavation::PlanLoadContext ctx;
  ctx.workPath = dir;
  ctx.currentFloor = 1;
  ctx.floorCount = store.FloorCount();
  // The flag is only ever set, never cleared, so the caller must pass it in as false.
  ctx.reloadLowerItems = [&](const std::string&) { *lowerRead = true; };
  // The return value is not needed: a refused floor shows its own error dialog, and lowerRead
  // tells whether the load reached its last step.
  excavation::LoadFszDataReporting(store.plan, store.grid, ctx);
  try {
    // When the load throws, SetStoreAddItems is not reached, so the store keeps the items it had.
    SetStoreAddItems(store, totals::LoadPlanAddItems(dir, ""));
  } catch (const DamagedData& e) {
    report(e);
  }
  // Section list problems come back as texts and not as exceptions, so one damaged file does not
  // stop the others from being read, and several dialogs can follow.
  for (const auto& issue : excavation::LoadAllSectionLists(store.sections, dir)) Dialogs().Error(issue);
  std::vector<std::string> texts;
  for (const auto& shown : dialogs->Shown()) {
    EXPECT_EQ(shown.request.kind, DialogKind::Error);
    texts.push_back(shown.request.text);
  }
  dialogs->Clear();
  return texts;
}

// One kind of damage, by the name the fixture writer knows, with what opening the project must
// show. The message is matched as a substring, so it may begin in the middle of the sentence.
struct DamageCase {
  const char* what;
  const char* message;  // part of the one message shown; empty: none
  bool lowerItemsRead;  // the floor loaded to its end
};

TEST(DamagedProjects, AreRefusedWithAClearMessageAndNothingWrittenPastATable) {
  // The large counts lie one past the tables: 10002 points against 10001 entries, 102 segments
  // against 101, 1502 slabs against 1501. A damaged grid, item or section file leaves the floor
  // load to finish, while damage in Fsz1.mrn or in the floor above, Fsz2.mrn, stops it before the
  // lower items.
  const DamageCase cases[] = {
      {"grid-points", "ファイル「Grid.mrn」が壊れているため読み込めません。\r\n通り芯の点の数が 10002 で", true},
      {"plan-points", "ファイル「Fsz1.mrn」が壊れているため読み込めません。\r\n伏図の点の数が 10002 で", false},
      {"plan-segments", "「Fsz1.mrn」が壊れているため読み込めません。\r\n伏図の線 1 の線分の数が 102 で", false},
      {"plan-slabs", "「Fsz1.mrn」が壊れているため読み込めません。\r\n土間の数が 1502 で", false},
      {"upper-points", "「Fsz2.mrn」が壊れているため読み込めません。", false},
      {"add-items", "「AddKT1.mrn」が壊れているため読み込めません。\r\n集計項目の数が 101 で", true},
      {"section-counts", "「FootingLstNew2.mrn」が途中で終わっています", true},
      {"section-count-negative", "「SecNumLstNew2.mrn」の 204 番目の数が負（-5）のため、断面リストを読み込みませんでした。", true},
      {"no-rangebelow", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::RunFixtureWriter({"project-damaged", dir.path(), c.what});
    // A new store for each case, so that counts left by one project cannot satisfy the checks of
    // the next.
    auto store = std::make_unique<TFszStore>(2);
    bool lowerRead = false;
    auto texts = OpenPlanData(*store, dir.path(), &lowerRead);
    if (*c.message) {
      // Must be an ASSERT, since texts[0] below does not exist when nothing was shown.
      ASSERT_FALSE(texts.empty());
      EXPECT_NE(texts[0].find(c.message), std::string::npos) << texts[0];
    } else {
      EXPECT_TRUE(texts.empty());
    }
    EXPECT_EQ(lowerRead, c.lowerItemsRead);
    // Holds for refused and accepted files alike: a count above the capacity would send later
    // loops past the end of the table.
    EXPECT_LE(store->plan.PlanPointCount, excavation::kPlanPointCapacity);
    EXPECT_LE(store->grid.GridPointCount, grid::kPlanGridCapacity.points);
  }
}

TEST(DamagedProjects, RefusedFloorLeavesAnEmptyPlanAndTheGridOfTheProject) {
  test::TempDir dir;
  test::RunFixtureWriter({"project-damaged", dir.path(), "plan-points"});
  auto store = std::make_unique<TFszStore>(2);
  bool lowerRead = false;
  OpenPlanData(*store, dir.path(), &lowerRead);
  EXPECT_EQ(store->plan.PlanPointCount, 0);
  EXPECT_EQ(store->plan.UpperPointCount, 0);
  EXPECT_EQ(store->grid.GridPointCount, 4);  // from Grid.mrn
  // The section lists and total items are not affected.
  EXPECT_EQ(store->sections.FootingSecList.size(), 1u);
  EXPECT_EQ(store->items.AddItems.size(), 7u);
}

TEST(DamagedProjects, SectionCountsFarBeyondTheFilesGiveOnlyTheRecordsHeld) {
  test::TempDir dir;
  test::RunFixtureWriter({"project-damaged", dir.path(), "section-counts"});
  // Two floors give lists with indices 0 to 2. Floor 1 is at index 1, which is why the girder
  // checks below use [1].
  excavation::PlanSectionLists s(2);
  auto issues = excavation::LoadAllSectionLists(s, dir.path());
  EXPECT_EQ(s.FootingSecList.size(), 1u);  // the one record the file holds
  EXPECT_TRUE(s.GirderSecList[1].empty());
  EXPECT_TRUE(s.NunoNameList[1].empty());  // parallel to the girders read
  EXPECT_GE(issues.size(), 2u);
}

TEST(DamagedProjects, ANegativeSectionCountReadsTheCountsFileAsMissing) {
  test::TempDir dir;
  test::RunFixtureWriter({"project-damaged", dir.path(), "section-count-negative"});
  excavation::PlanSectionLists s(2);
  auto issues = excavation::LoadAllSectionLists(s, dir.path());
  // Every count 0: not even the footing the file holds is read.
  EXPECT_TRUE(s.FootingSecList.empty());
  EXPECT_TRUE(s.WallSecList.empty());
  ASSERT_FALSE(issues.empty());
  // The counts file is read before the lists that depend on it, so its issue comes first.
  EXPECT_NE(issues[0].find("「SecNumLstNew2.mrn」"), std::string::npos) << issues[0];
}

}  // namespace
}  // namespace mirn::plan
