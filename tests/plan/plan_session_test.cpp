/*
 * Runs plan sessions on fixture projects in temporary folders and checks both the session's state
 * and the files it leaves behind. A session is opened, calculated, moved between floors and
 * closed; leaving a computed floor hands its contour to the next one through an EFrameBelow file.
 * Later sessions open the same folder with a fresh program state, so what they know of earlier
 * work comes from those files.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/project_data.h"
#include "excavation/excavation_files.h"
#include "excavation/recording_plan_view.h"
#include "plan/plan_session.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "totals/add_items.h"
#include "support/opened_project.h"

using namespace mirn;
using namespace mirn::plan;

namespace {

// Every per-floor excavation file and "Fsz.mrn" of the working folder.
std::map<std::string, Bytes> SavedFiles(const std::string& dir) {
  std::map<std::string, Bytes> out;
  for (const auto& entry : files::ListFiles(dir)) {
    const std::string& name = entry.name;
    // rfind with position 0 matches only at the start, so this is a prefix test. A file that
    // cannot be read is left out of the map and then shows up as a missing name in the comparison.
    if (name.rfind("E", 0) == 0 || name == "Fsz.mrn") {
      auto data = files::ReadFile(dir + "/" + name);
      if (data) out[name] = *data;
    }
  }
  return out;
}

// The first session computes and saves both floors; the second only opens, changes floors and
// closes, and must leave every saved file byte for byte the same.
TEST(PlanSession, TwoFloorsComputedSavedAndReopenedUnchanged) {
  test::TempDir dir;
  test::RunFixtureWriter({"project-multi", dir.path()});
  ProgramState state = mirn::test::OpenedProject(dir.path());
  RecordingPlanView view;
  {
    PlanSession s(state, &view);
    ASSERT_TRUE(s.Open({}));
    EXPECT_EQ(s.CurrentFloor(), 1);
    EXPECT_FALSE(s.Computed());
    EXPECT_EQ(view.bbItem6Enabled, false);
    EXPECT_EQ(view.pnObjParts, "F基礎+梁+壁+耐圧+土間");
    s.store->exca.CurrentGL = -0.3f;  // as the conditions dialog sets it
    ASSERT_TRUE(s.Calculate(false).done);
    EXPECT_TRUE(s.Computed());
    const int floorOneElements = s.store->exca.ExcaCount;
    EXPECT_GT(floorOneElements, 0);
    // Leaving floor 1 writes its contour as EFrameBelow2.mrn, which floor 2 then loads as its
    // first element. Floor 2 itself has no result yet, so Computed() falls back to false.
    s.ChangeFloor(2);
    ASSERT_TRUE(files::FileExists(dir / "EFrameBelow2.mrn"));
    EXPECT_EQ(s.CurrentFloor(), 2);
    EXPECT_FALSE(s.Computed());
    // The contour of floor 1 arrives as the frame from below.
    ASSERT_GE(s.store->exca.FrameBelowCount, 1);
    EXPECT_EQ(s.store->exca.excavation[0].CPart(), excavation::kPartBelow);
    s.store->exca.YoboriTargets.fill(1);
    // Differs from floor 1's -0.3, so the depths decoded below show which floor's level went into
    // each frame file.
    s.store->exca.CurrentGL = -0.5f;
    const auto r = s.Calculate(false);
    ASSERT_TRUE(r.done);
    EXPECT_TRUE(r.CheckBox3Checked);
    EXPECT_TRUE(s.Computed());
    // Closing on floor 2 also writes the frame for floor 3, whereas closing on floor 1 writes none
    // for floor 2, as the next test checks.
    s.Close();
  }
  ASSERT_TRUE(files::FileExists(dir / "EFrameBelow3.mrn"));
  ASSERT_TRUE(files::FileExists(dir / "Fsz.mrn"));
  const auto above = excavation::DecodeElementFile(*files::ReadFile(dir / "EFrameBelow3.mrn"), 41);
  const auto fromOne = excavation::DecodeElementFile(*files::ReadFile(dir / "EFrameBelow2.mrn"), 41);
  ASSERT_FALSE(above.empty());
  EXPECT_EQ(above[0].name(), "下階1");
  // Floor 2's contour at floor 2's GL, not floor 1's.
  EXPECT_FLOAT_EQ(above[0].Cdepth(), -0.5f);
  EXPECT_FLOAT_EQ(fromOne[0].Cdepth(), -0.3f);

  const auto saved = SavedFiles(dir.path());
  EXPECT_TRUE(saved.count("EEExca1.mrn"));
  EXPECT_TRUE(saved.count("EEExca2.mrn"));
  {
    ProgramState again = mirn::test::OpenedProject(dir.path());
    PlanSession s(again, nullptr);
    ASSERT_TRUE(s.Open({}));
    // True before any Calculate in this session: the result was restored from the saved files.
    EXPECT_TRUE(s.Computed());
    // The trip ends on floor 2, where the first session closed, because Fsz.mrn holds the floor
    // shown at close and could not be compared otherwise.
    s.ChangeFloor(2);
    s.ChangeFloor(1);
    s.ChangeFloor(2);
    s.Close();
  }
  const auto after = SavedFiles(dir.path());
  // Equal sizes together with a lookup of every saved name prove that no file was added or lost.
  ASSERT_EQ(after.size(), saved.size());
  for (const auto& [name, bytes] : saved) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(after.count(name));
    // Compared inside EXPECT_TRUE so that a failure does not print the whole contents of both
    // files.
    EXPECT_TRUE(after.at(name) == bytes);
  }
}

TEST(PlanSession, ClosingOnFloorOneWritesNoFrameForFloorTwo) {
  test::TempDir dir;
  test::RunFixtureWriter({"project-multi", dir.path()});
  ProgramState state = mirn::test::OpenedProject(dir.path());
  PlanSession s(state, nullptr);
  ASSERT_TRUE(s.Open({}));
  ASSERT_TRUE(s.Calculate(false).done);
  s.Close();
  EXPECT_TRUE(files::FileExists(dir / "EEExca1.mrn"));
  EXPECT_FALSE(files::FileExists(dir / "EFrameBelow2.mrn"));
}

}  // namespace

namespace {

// The blocks share one folder and their order counts: the first never calls Close, so the second
// can still expect EEExca1.mrn to be absent.
TEST(PlanSession, EdgeCasesOfTheLifeCycle) {
  test::TempDir dir;
  test::RunFixtureWriter({"project-footing", dir.path()});
  {
    SCOPED_TRACE("without total items the seven default items, 根切 chosen");
    ProgramState state = mirn::test::OpenedProject(dir.path());
    PlanSession s(state, nullptr);
    ASSERT_TRUE(s.Open(totals::LoadPlanAddItems(state.WorkPath, state.SharedPath)));
    ASSERT_EQ(s.store->items.AddItems.size(), 7u);
    EXPECT_EQ(s.store->items.AddItems[6].Name(), "すき取");
    EXPECT_EQ(s.store->items.PendingName, "根切");
    EXPECT_EQ(s.store->items.PendingPart, 0);
  }
  {
    SCOPED_TRACE("choosing the floor shown changes nothing and saves nothing");
    ProgramState state = mirn::test::OpenedProject(dir.path());
    PlanSession s(state, nullptr);
    ASSERT_TRUE(s.Open({}));
    s.ChangeFloor(1);
    EXPECT_FALSE(files::FileExists(dir / "EEExca1.mrn"));
    // Floor 2 of a project without basements lies above the earthwork floors:
    // leaving floor 1 writes its files, floor 2 gets no excavation files.
    s.ChangeFloor(2);
    EXPECT_TRUE(files::FileExists(dir / "EEExca1.mrn"));
    EXPECT_TRUE(files::FileExists(dir / "EFrameBelow2.mrn"));
    s.Close();  // closing on such a floor still writes its excavation file
    EXPECT_TRUE(files::FileExists(dir / "EEExca2.mrn"));
    // "Fsz.mrn" holds the floor shown at close.
    const auto snapshot = files::ReadFile(dir / "Fsz.mrn");
    ASSERT_TRUE(snapshot);
    // The store stays readable after Close, so the snapshot is encoded again from it and compared
    // with the file.
    EXPECT_TRUE(*snapshot == excavation::EncodeFszSnapshot(s.store->plan));
  }
  {
    SCOPED_TRACE("more basements than the boundary states hold");
    ProgramState state = mirn::test::OpenedProject(dir.path());
    // Changed only in the loaded state, not in the project's files. Open must show the message and
    // return false, and the expected dialog has to be registered before that call.
    state.ProjectHeader.Set<std::int32_t, TProjectHeaderRec::kBasements>(11);
    PlanSession s(state, nullptr);
    test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok, excavation::kTooManyBasementsMessage);
    EXPECT_FALSE(s.Open({}));
  }
}

}  // namespace
