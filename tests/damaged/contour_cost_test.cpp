// A damaged "EEExca1.mrn" holding dozens of extra overlapping elements of
// many points: leaving the floor traces its contours for the floor above in
// a few seconds (it took minutes); the union's outline, too long for a
// frame, is told and not stored.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "app/project_data.h"
#include "excavation/contour_tracing.h"
#include "excavation/excavation_files.h"
#include "excavation/polygon_oracle.h"
#include "plan/plan_session.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/scripted_dialogs.h"
#include "support/opened_project.h"
#include "support/test_support.h"

namespace mirn::test {
namespace {

namespace oracle = excavation::oracle;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST(ContourCost, LeavingACrowdedFloorTakesSeconds) {
  // Before: 50 elements 5.8 s, 200 elements 295 s of CPU. Now about 1 s and
  // 3.5 s, up to half as much again while other work shares the machine:
  // each bound three times that, far below the slow figure.
  const struct {
    int count;
    double bound;
  } crowds[] = {{50, 3.0}, {200, 15.0}};
  for (const auto& [count, bound] : crowds) {
    SCOPED_TRACE(std::to_string(count) + " elements of 223 points");
    TempDir work;
    RunFixtureWriter({"exca-crowd", work.path(), std::to_string(count), "223"});
    ProgramState state = OpenedProject(work.path());
    plan::PlanSession s(state, nullptr);
    ScriptedDialogs told([](const std::string&) {});
    SetDialogService(&told);
    ASSERT_TRUE(s.Open({}));
    const auto& elements = s.store->exca.excavation;
    ASSERT_EQ(elements.size(), static_cast<std::size_t>(count + 1));
    std::vector<oracle::BPolygon> parts;
    for (const auto& e : elements) parts.push_back(oracle::ToBoost(e));
    const oracle::BArea united = oracle::Union(parts);
    ASSERT_EQ(united.size(), 1u);

    const double start = CpuSeconds();
    EXPECT_TRUE(s.ChangeFloor(2));
    const double seconds = CpuSeconds() - start;
    SetDialogService(nullptr);
    EXPECT_LT(seconds, bound);
    RecordProperty("seconds_" + std::to_string(count), std::to_string(seconds));

    // The union's outline is more than a frame holds (past the work polygon
    // on 200): told, and not stored (the walk stops short of it on a crowd
    // this close; it stored the piece it had walked round). Any frame
    // stored is a piece of the union.
    for (const std::string& text : told.Texts())
      EXPECT_TRUE(text == excavation::kContourTooLongMessage || text == excavation::kWorkPolygonFullMessage) << text;
    EXPECT_FALSE(told.Texts().empty());
    const auto data = files::ReadFile(work / "EFrameBelow2.mrn");
    ASSERT_TRUE(data);
    const auto frames = excavation::DecodeElementFile(*data, excavation::kMaxFrames);
    for (const auto& f : frames) {
      SCOPED_TRACE(f.name());
      oracle::BArea inside;
      oracle::bg::intersection(oracle::ToBoost(f), united, inside);
      // The tracer moves vertices within 0.03 m onto crossings: a frame
      // about 40 m round keeps its area within 0.03 x 40 = 1.2 m2.
      EXPECT_GT(f.areattl(), 1.0f);
      EXPECT_NEAR(oracle::AreaOf(inside), f.areattl(), 1.2);
    }
  }
}

}  // namespace
}  // namespace mirn::test
