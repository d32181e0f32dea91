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
#include "excavation/frame_pieces.h"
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

    // The union's outline is more than a frame holds: stored as frames that
    // tile it, or, past the work polygon, told and not stored. The tracer
    // moves vertices within 0.03 m onto crossings: the frames keep the
    // union's ground within 0.03 m along its outline.
    const auto data = files::ReadFile(work / "EFrameBelow2.mrn");
    ASSERT_TRUE(data);
    const auto frames = excavation::DecodeElementFile(*data, excavation::kMaxFrames);
    if (told.Texts().empty()) {
      ASSERT_FALSE(frames.empty());
      const oracle::BArea stored = excavation::frame_pieces::ExpectTiling(frames);
      EXPECT_LT(excavation::frame_pieces::Apart(stored, united), 0.03 * oracle::bg::perimeter(united));
    } else {
      excavation::NotStored tooLarge;
      tooLarge.tooLarge = 1;
      EXPECT_EQ(told.Texts(), std::vector<std::string>{excavation::NotStoredMessage(tooLarge)});
      EXPECT_TRUE(frames.empty());
    }
  }
}

}  // namespace
}  // namespace mirn::test
