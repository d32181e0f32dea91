// The gathering of a project with nine basements (ten earthwork floors): the
// plan engine computes the excavation of every earthwork floor, then the
// gathering with its ten calculation runs is timed. Figures are printed and
// recorded as test properties; nothing is timed against a limit.
//
// With MIRN_BASELINE_BUILD set to the build folder of another revision, that
// build's benchmark runs first in the same run, and both gatherings' CPU
// times are printed side by side.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/project_data.h"
#include "excavation/excavation_files.h"
#include "plan/plan_session.h"
#include "platform/files.h"
#include "support/test_support.h"
#include "totals/totals_gathering.h"

using namespace mirn;
using namespace mirn::totals;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEarthworkFloors = 10;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Gathering CPU seconds, of which the runs', and wall seconds.
struct GatheringFigures {
  double cpu = 0, runsCpu = 0, wall = 0;
};

// The "figures gathering" line of another build's benchmark.
GatheringFigures BaselineGathering(const std::string& build) {
  std::string out;
  test::ProcessOptions options;
  options.env = {"MIRN_BASELINE_BUILD"};
  const int rc = test::RunProcess({build + "/tests/totals/test_totals_gathering_benchmark"}, &out, options);
  EXPECT_EQ(rc, 0) << out;
  GatheringFigures g;
  const auto at = out.find("figures gathering");
  EXPECT_NE(at, std::string::npos) << out;
  if (at != std::string::npos) {
    std::sscanf(out.c_str() + at, "figures gathering cpu=%lf runs_cpu=%lf wall=%lf", &g.cpu, &g.runsCpu, &g.wall);
  }
  return g;
}

long PeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

ProgramState OpenedAt(const std::string& dir) {
  ProgramState s;
  s.WorkDir = dir;
  s.WorkPath = dir + "/";
  s.ProgDir = dir;
  s.SharedPath = dir + "/";
  TInputDefaultsRec defaults;
  EXPECT_EQ(Data_Read(s, defaults), DataReadResult::Loaded);
  return s;
}

TEST(GatheringBenchmark, TenEarthworkFloorsComputedThenGatheredWithTheirRuns) {
  const char* baseline = std::getenv("MIRN_BASELINE_BUILD");
  const GatheringFigures base = baseline ? BaselineGathering(baseline) : GatheringFigures{};
  test::TempDir dir;
  test::RunFixtureWriter({"gathering-benchmark", dir.path()});

  // The excavation of every earthwork floor, computed and saved by the plan.
  const auto p0 = Clock::now();
  {
    ProgramState plan = OpenedAt(dir.path());
    ASSERT_EQ(plan.ProjectHeader.Basements(), 9);
    plan::PlanSession s(plan, nullptr);
    ASSERT_TRUE(s.Open({}));
    for (int f = 1; f <= kEarthworkFloors; ++f) {
      if (f > 1) s.ChangeFloor(f);
      s.store->exca.YoboriTargets.fill(1);  // every kind, as ticked in the window
      ASSERT_TRUE(s.Calculate(false).done) << "floor " << f;
    }
    s.Close();
  }
  const double planSeconds = Seconds(p0, Clock::now());

  std::vector<std::size_t> elements(kEarthworkFloors + 1, 0);
  std::size_t allElements = 0;
  for (int f = 1; f <= kEarthworkFloors; ++f) {
    const auto bytes = files::ReadFile(dir.path() + "/" + excavation::FloorFileName("EEExca", f));
    ASSERT_TRUE(bytes) << "floor " << f;
    elements[static_cast<std::size_t>(f)] =
        excavation::DecodeExcaFile(*bytes, excavation::ExcaFileExtent::Elements).elements.size();
    EXPECT_GT(elements[static_cast<std::size_t>(f)], 0u) << "floor " << f;
    allElements += elements[static_cast<std::size_t>(f)];
  }

  ProgramState state = OpenedAt(dir.path());
  double runSeconds = 0, runCpu = 0;
  int runs = 0;
  auto direct = DirectFloorCalculation();
  FloorCalculation timed = [&](const calc::CalcInputs& in, const calc::CalcHost& host) {
    const auto t0 = Clock::now();
    const double c0 = CpuSeconds();
    calc::RunResult r = direct(in, host);
    runCpu += CpuSeconds() - c0;
    const double s = Seconds(t0, Clock::now());
    runSeconds += s;
    ++runs;
    EXPECT_NE(r.status, calc::RunStatus::Failed) << in.Floor << ": " << r.DisplayText();
    std::printf("run of floor %2d (%3zu elements): %.3f s\n", in.Floor, elements[static_cast<std::size_t>(in.Floor)], s);
    return r;
  };
  GatheredTotals target;
  target.ItemList = DefaultAddItems();
  target.NextFreeItem = 7;
  TotalsGathering gathering(state, target, timed);
  const auto g0 = Clock::now();
  const double c0 = CpuSeconds();
  gathering.GatherAllFloors();
  const double cpu = CpuSeconds() - c0;
  const double total = Seconds(g0, Clock::now());

  EXPECT_EQ(runs, kEarthworkFloors);
  EXPECT_TRUE(gathering.Messages().empty()) << gathering.Messages().front();
  // Every element of every floor gives one excavation row.
  std::vector<std::size_t> rows(kEarthworkFloors + 1, 0);
  for (const auto& r : target.DetailLists[kExcavationItem]) {
    if (r.Memo().rfind("(MirnKT)#", 0) == 0 && r.Floor() >= 1 && r.Floor() <= kEarthworkFloors) {
      ++rows[static_cast<std::size_t>(r.Floor())];
    }
  }
  for (int f = 1; f <= kEarthworkFloors; ++f) EXPECT_EQ(rows[static_cast<std::size_t>(f)], elements[static_cast<std::size_t>(f)]) << "floor " << f;

  std::printf("plan: 10 earthwork floors computed and saved in %.2f s, %zu elements\n", planSeconds, allElements);
  std::printf("gathering of 10 floors: %.3f s, of which %d runs %.3f s (%.3f s per run), rows %.3f s; "
              "peak memory %ld kB\n",
              total, runs, runSeconds, runSeconds / runs, total - runSeconds, PeakKb());
  std::printf("figures gathering cpu=%.6f runs_cpu=%.6f wall=%.6f\n", cpu, runCpu, total);
  if (baseline) {
    std::printf("gathering CPU s (of which runs): baseline %.3f (%.3f), this %.3f (%.3f), %.1fx\n", base.cpu,
                base.runsCpu, cpu, runCpu, base.cpu / cpu);
  }
  RecordProperty("plan_seconds", std::to_string(planSeconds));
  RecordProperty("gathering_seconds", std::to_string(total));
  RecordProperty("run_seconds", std::to_string(runSeconds));
  RecordProperty("peak_kb", std::to_string(PeakKb()));
}

}  // namespace
