// Runs of a project's floors in one calculation session: what runs of their
// own give and write, the inputs loaded once, loaded again after a change;
// the plan lists the loaders decode, against the plan codec's full decode.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calc/calc_run.h"
#include "calc_test_support.h"
#include "excavation/plan_files.h"
#include "grid/grid_file.h"
#include "members/standard_passes.h"
#include "platform/files.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;

namespace {

// Each test gets its own work folder and a default host that goes unchanged into session runs and
// single runs alike, so a difference between them cannot come from the host.
class CalcSessionTest : public ::testing::Test {
 protected:
  static std::string Fixture(const std::string& name) { return test::WrittenFixtures("calc-projects") + "/" + name; }
  // A fresh copy of a fixture project under its own name.
  std::string Project(const std::string& name, const std::string& as) {
    // `as` must be unique within a test: a repeated name would copy the fixture over a folder that
    // earlier runs have already written to.
    const std::string to = work_ / as;
    files::CreateFolder(to);
    test::CopyFiles(Fixture(name), to);
    return to;
  }
  // Keyed by file name and without the folder's path, so comparing two maps checks both which
  // files exist and their bytes, whatever the listing order.
  static std::map<std::string, Bytes> Contents(const std::string& folder) {
    std::map<std::string, Bytes> out;
    for (const auto& e : files::ListFiles(folder)) out[e.name] = test::ReadBytes(folder + "/" + e.name);
    return out;
  }

  test::TempDir work_;
  CalcHost host_;
};

// Uses EXPECT, not ASSERT, so after a mismatch the caller still goes on to compare the folders and
// the load count.
void ExpectSameResult(const RunResult& got, const RunResult& want, const std::string& what) {
  EXPECT_EQ(got.status, want.status) << what;
  EXPECT_EQ(got.messages, want.messages) << what;
}

TEST_F(CalcSessionTest, FloorsInOneSessionGiveAndWriteWhatRunsOfTheirOwnDo) {
  struct Case {
    const char* project;
    bool loadFails;  // a 仕様 selector out of range fails every run while loading
  };
  for (const Case c : {Case{"multi", false}, Case{"loaders", false}, Case{"selector5", true}}) {
    // Runs write into their project folder, so the single runs and the session each need a copy of
    // their own.
    const std::string single = Project(c.project, std::string(c.project) + "-single");
    const std::string shared = Project(c.project, std::string(c.project) + "-session");
    const int floors = test::InputsOf(single, 1).FloorCount;
    ASSERT_GE(floors, 2) << c.project;
    // One entry more than there are floors, so that the 1-based floor number is the index; entry 0
    // stays unused.
    std::vector<RunResult> own(static_cast<std::size_t>(floors) + 1);
    for (int f = 1; f <= floors; ++f) {
      own[static_cast<std::size_t>(f)] = RunCalculation(test::InputsOf(single, f), host_, members::StandardPasses());
    }
    // Every floor twice and out of order: nothing of one run stays for the next.
    std::vector<int> order;
    // With three floors the order is 3 2 1 1 2 3: floor 1 runs twice in a row, the others with
    // different floors in between.
    for (int f = floors; f >= 1; --f) order.push_back(f);
    for (int f = 1; f <= floors; ++f) order.push_back(f);
    CalcSession session;
    for (int f : order) {
      const RunResult r = session.Run(test::InputsOf(shared, f), host_, members::StandardPasses());
      ExpectSameResult(r, own[static_cast<std::size_t>(f)], std::string(c.project) + " floor " + std::to_string(f));
    }
    // The session ran each floor twice and the single runs once, so equal folders also show that a
    // repeated run writes the same bytes again.
    EXPECT_EQ(Contents(shared), Contents(single)) << c.project;
    // The runs' own results are no change; a failed load is not kept.
    EXPECT_EQ(session.Loads(), c.loadFails ? static_cast<int>(order.size()) : 1) << c.project;
  }
}

TEST_F(CalcSessionTest, AChangeBetweenRunsIsLoadedAgain) {
  // The lambda below captures these bytes by reference, so they must outlive `cases`.
  const Bytes selector5Type = test::ReadBytes(Fixture("selector5/ShiyoTypeNew.mrn"));
  struct Case {
    const char* what;
    // Changes either the files in the folder or the inputs in memory; the test applies it once to
    // each of the two copies.
    std::function<void(const std::string& folder, CalcInputs& in)> change;
  };
  const std::vector<Case> cases = {
      {"a 仕様 file removed",
       [](const std::string& folder, CalcInputs&) { files::DeleteFile(folder + "/ShiyoKikaku3XX.mrn"); }},
      {"a file rewritten in place, same size",  // a selector out of range: the run fails
       [&](const std::string& folder, CalcInputs&) { test::WriteBytes(folder + "/ShiyoTypeNew.mrn", selector5Type); }},
      {"a file added", [&](const std::string& folder, CalcInputs&) { test::WriteBytes(folder + "/new.txt", {1}); }},
      {"a floor name the loaders read",
       [](const std::string&, CalcInputs& in) { in.FloorNames[1] = "B"; }},
  };
  for (const auto& c : cases) {
    // The pointer difference is the case's index, 0 to 3. It holds only while `c` is a reference
    // into `cases`; a copy would have an unrelated address.
    const std::string fresh = Project("multi", std::string("fresh-") + std::to_string(&c - cases.data()));
    const std::string shared = Project("multi", std::string("session-") + std::to_string(&c - cases.data()));
    // Keeps the rewrite case honest: with a different length, the size alone would give the change
    // away.
    ASSERT_EQ(test::ReadBytes(fresh + "/ShiyoTypeNew.mrn").size(), selector5Type.size());
    CalcSession session;
    session.Run(test::InputsOf(shared, 1), host_, members::StandardPasses());
    // Read before the change, since InputsOf rebuilds the floor names from the header and would
    // undo the case that edits them.
    CalcInputs in = test::InputsOf(shared, 2);
    c.change(shared, in);
    const RunResult r = session.Run(in, host_, members::StandardPasses());
    // The fresh copy goes through the same order, floor 1, change, floor 2, so that it also holds
    // floor 1's files when the folders are compared.
    CalcInputs freshIn = test::InputsOf(fresh, 1);
    RunCalculation(freshIn, host_, members::StandardPasses());
    freshIn = test::InputsOf(fresh, 2);
    c.change(fresh, freshIn);
    ExpectSameResult(r, RunCalculation(freshIn, host_, members::StandardPasses()), c.what);
    EXPECT_EQ(Contents(shared), Contents(fresh)) << c.what;
    // One load for floor 1 and one after the change; the rewritten selector's failing load counts
    // too.
    EXPECT_EQ(session.Loads(), 2) << c.what;
  }
}

// The loaders' lists of "Fsz<n>.mrn" hold what the full decode holds up to its
// counts; a cut anywhere along the file is damage to both.
TEST(FszPlanLists, MatchTheFullDecodeForEveryLengthOfTheFile) {
  const std::string dir = test::WrittenFixtures("calc-projects");
  const Bytes file = test::ReadBytes(dir + "/multi/Fsz1.mrn");
  ASSERT_GT(file.size(), 100u);
  auto plan = std::make_unique<excavation::PlanFloorData>();
  auto grid = std::make_unique<grid::GridData>();
  // Steps by 7 but always lands on the full length: for 110 bytes, 98, 105, 110, then 111 ends the
  // loop. Without the n + 1 branch, min would return 110 forever.
  for (std::size_t n = 0; n <= file.size(); n = n == file.size() ? n + 1 : std::min(n + 7, file.size())) {
    const std::span<const std::uint8_t> cut(file.data(), n);
    // Both objects are reused for every cut, so what an earlier decode left in them has to go
    // first.
    plan->ClearFloorPlan();
    grid::ClearGridData(*grid);
    const std::string at = "cut at " + std::to_string(n);
    excavation::FszPlanLists lists;
    bool fullRefused = false, listsRefused = false;
    try {
      excavation::DecodeFszFile(cut, *plan, *grid, "Fsz1.mrn");
    } catch (const DamagedData&) {
      fullRefused = true;
    }
    try {
      lists = excavation::DecodeFszPlanLists(cut, grid::kEditorGridCapacity, "Fsz1.mrn");
    } catch (const DamagedData&) {
      listsRefused = true;
    }
    ASSERT_EQ(listsRefused, fullRefused) << at;
    // Only the whole file may decode, so the comparisons below run once, in the last round.
    ASSERT_EQ(fullRefused, n < file.size()) << at;
    if (fullRefused) continue;
    ASSERT_EQ(lists.PlanPoints.size(), static_cast<std::size_t>(plan->PlanPointCount)) << at;
    for (int i = 0; i < plan->PlanPointCount; ++i) {
      ASSERT_EQ(lists.PlanPoints[static_cast<std::size_t>(i)].Raw(), plan->PlanPoints[static_cast<std::size_t>(i)].Raw()) << at;
    }
    ASSERT_EQ(lists.SegmentCounts.size(), static_cast<std::size_t>(plan->PlanLineCount)) << at;
    std::size_t k = 0;
    for (int i = 0; i < plan->PlanLineCount; ++i) {
      ASSERT_EQ(lists.SegmentCounts[static_cast<std::size_t>(i)], plan->PlanLineSegCounts[static_cast<std::size_t>(i)]) << at;
      for (int j = 0; j < plan->PlanLineSegCounts[static_cast<std::size_t>(i)]; ++j, ++k) {
        // Guards the read below, as the total length is checked only after the loop.
        ASSERT_LT(k, lists.Segments.size()) << at;
        ASSERT_EQ(lists.Segments[k].Raw(), plan->Line(i, j).Raw()) << at << " line " << i << " segment " << j;
      }
    }
    // Catches surplus segments after the last line's, which the loop would not reach.
    ASSERT_EQ(lists.Segments.size(), k) << at;
    ASSERT_EQ(lists.RPlates.size(), static_cast<std::size_t>(plan->RPlateCount)) << at;
    for (int i = 0; i < plan->RPlateCount; ++i) {
      ASSERT_EQ(lists.RPlates[static_cast<std::size_t>(i)].Raw(), plan->RPlates[static_cast<std::size_t>(i)].Raw()) << at;
    }
    ASSERT_EQ(lists.Slabs.size(), static_cast<std::size_t>(plan->SlabCount)) << at;
    for (int i = 0; i < plan->SlabCount; ++i) {
      ASSERT_EQ(lists.Slabs[static_cast<std::size_t>(i)].Raw(), plan->Slabs[static_cast<std::size_t>(i)].Raw()) << at;
    }
    // The names are compared with the grid, which the full decode fills beside the plan.
    ASSERT_EQ(lists.GridLineNames.size(), static_cast<std::size_t>(grid->GridLineCount)) << at;
    for (int i = 0; i < grid->GridLineCount; ++i) {
      ASSERT_EQ(lists.GridLineNames[static_cast<std::size_t>(i)], grid->GridLineNames[static_cast<std::size_t>(i)].Text()) << at;
    }
  }
}

}  // namespace
