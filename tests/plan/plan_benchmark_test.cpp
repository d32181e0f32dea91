// Benchmarks of the earthwork plan (label slow): a project of ten storeys
// (three basements) with about 520 members on its four earthwork floors,
// every earthwork floor computed, changed and saved through the engine, and
// repaints of its computed floor 1 at 1280 x 1024. Figures are printed and
// recorded as test properties; nothing is timed against a limit.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "app/project_data.h"
#include "plan/plan_repaint.h"
#include "plan/plan_session.h"
#include "platform/files.h"
#include "platform/painter_canvas.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

long PeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

TEST(PlanBenchmark, TenStoreysComputedChangedAndSaved) {
  test::TempDir dir;
  test::RunFixtureWriter({"project-bench", dir.path()});
  ProgramState state;
  state.WorkDir = dir.path();
  state.WorkPath = dir.path() + "/";
  state.ProgDir = dir.path();
  state.SharedPath = dir.path() + "/";
  TInputDefaultsRec defaults;
  ASSERT_EQ(Data_Read(state, defaults), DataReadResult::Loaded);
  ASSERT_EQ(state.FloorCount, 11);

  const auto start = Clock::now();
  plan::PlanSession s(state, nullptr);
  ASSERT_TRUE(s.Open({}));
  int elements = 0;
  for (int floor = 1; floor <= 4; ++floor) {
    if (floor > 1) s.ChangeFloor(floor);
    s.store->exca.YoboriTargets.fill(1);
    s.store->exca.CurrentGL = -0.3f;
    ASSERT_TRUE(s.Calculate(false).done);
    elements += s.store->exca.ExcaCount;
  }
  s.ChangeFloor(1);
  s.Close();
  const auto computed = Clock::now();
  EXPECT_TRUE(files::FileExists(dir / "EEExca4.mrn"));

  QImageCanvas canvas(1280, 1024);
  plan::RepaintOptions options;
  const int repaints = 5;
  const auto r0 = Clock::now();
  for (int i = 0; i < repaints; ++i) plan::RepaintPlan(*s.store, *s.walk, canvas, options);
  const auto r1 = Clock::now();

  const double total = Seconds(start, computed), perRepaint = Seconds(r0, r1) / repaints;
  std::printf("plan benchmark: 4 earthwork floors computed, changed and saved in %.2f s, %d elements, "
              "peak memory %ld kB; repaint of floor 1 at 1280x1024: %.1f ms\n",
              total, elements, PeakKb(), perRepaint * 1000);
  RecordProperty("compute_seconds", std::to_string(total));
  RecordProperty("repaint_ms", std::to_string(perRepaint * 1000));
  RecordProperty("peak_kb", std::to_string(PeakKb()));
}

}  // namespace
}  // namespace mirn
