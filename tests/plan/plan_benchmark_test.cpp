// Benchmarks of the earthwork plan (label slow): a project of ten storeys
// (three basements) with about 520 members on its four earthwork floors,
// every earthwork floor computed, changed and saved through the engine, and
// repaints of its computed floor 1 at 1280 x 1024; the calculation click
// on floors of 250 to 2,000 overlapping footings; and the change of floor
// that hands their frames up. Figures are printed and
// recorded as test properties; nothing is timed against a limit.
//
// MIRN_BENCH_BASELINE=<another build's test_plan_benchmark> times that
// build's click on the same floors in the same run, each size the baseline
// first, and prints both with the speed-up.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/project_data.h"
#include "excavation/contour_tracing.h"
#include "excavation/excavation_files.h"
#include "plan/plan_repaint.h"
#include "plan/plan_session.h"
#include "platform/files.h"
#include "platform/painter_canvas.h"
#include "platform/scripted_dialogs.h"
#include "support/opened_project.h"
#include "support/scoped_dialogs.h"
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

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Click {
  double cpu = 0;
  int elements = 0;
  float total = 0;
};

// The calculation click on floor 1 of the project in `folder`.
Click ClickOnFloorOne(const std::string& folder) {
  ProgramState state = test::OpenedProject(folder);
  plan::PlanSession s(state, nullptr);
  EXPECT_TRUE(s.Open({}));
  s.store->exca.YoboriTargets.fill(1);
  s.store->exca.CurrentGL = 0;
  Click c;
  const double t0 = CpuSeconds();
  EXPECT_TRUE(s.Calculate(false).done);
  c.cpu = CpuSeconds() - t0;
  for (const auto& e : s.store->exca.excavation) c.elements += e.atri() != -1;
  c.total = s.store->exca.ExcaTotal;
  return c;
}

constexpr char kClickLine[] = "footing grid click: %lf s cpu, %d elements, total %f";

// What the baseline build's benchmark `test`, run as a child process with
// `env`, prints from the line whose format is `line` on (up to its first
// '%'); empty when it prints no such line.
std::string BaselineLine(const std::string& program, const std::string& test, const std::string& env,
                         const std::string& line) {
  std::string out;
  test::ProcessOptions options;
  options.env = {env};
  EXPECT_EQ(test::RunProcess({program, "--gtest_filter=PlanBenchmark." + test}, &out, options), 0);
  const auto at = out.find(line.substr(0, line.find('%')));
  EXPECT_NE(at, std::string::npos) << out;
  return at == std::string::npos ? std::string() : out.substr(at);
}

// The baseline build's click on `folder`.
Click BaselineClick(const std::string& program, const std::string& folder) {
  Click c;
  const std::string out = BaselineLine(program, "FootingGridClick", "MIRN_BENCH_PROJECT=" + folder, kClickLine);
  std::sscanf(out.c_str(), kClickLine, &c.cpu, &c.elements, &c.total);
  return c;
}

// n footings 2.0 m square at 1.0 m below SL on a 2.8 m grid: 3.0 m frames,
// each overlapping its neighbours by 0.2 m.
TEST(PlanBenchmark, FootingGridClick) {
  if (const char* one = std::getenv("MIRN_BENCH_PROJECT")) {
    const Click c = ClickOnFloorOne(one);
    std::printf(kClickLine, c.cpu, c.elements, c.total);
    std::printf("\n");
    return;
  }
  const char* baseline = std::getenv("MIRN_BENCH_BASELINE");
  const std::vector<int> sizes{250, 500, 1000, 2000};
  test::TempDir dir;
  std::vector<std::string> args{"footing-grids", dir.path()};
  for (int n : sizes) args.push_back(std::to_string(n));
  test::RunFixtureWriter(args);
  std::vector<Click> ours, theirs;
  std::printf("%8s %10s %12s %12s %10s\n", "footings", "elements", "this s cpu", "base s cpu", "speed-up");
  for (int n : sizes) {
    const std::string folder = dir / ("n" + std::to_string(n));
    if (baseline) theirs.push_back(BaselineClick(baseline, folder));
    ours.push_back(ClickOnFloorOne(folder));
    const Click& c = ours.back();
    if (baseline) {
      std::printf("%8d %10d %12.3f %12.3f %9.1fx\n", n, c.elements, c.cpu, theirs.back().cpu,
                  theirs.back().cpu / c.cpu);
    } else {
      std::printf("%8d %10d %12.3f\n", n, c.elements, c.cpu);
    }
    RecordProperty("click_seconds_" + std::to_string(n), std::to_string(c.cpu));
  }
  // Growth from 500 to 2,000 footings: t ~ n^k.
  auto exponent = [](const std::vector<Click>& v) { return std::log(v[3].cpu / v[1].cpu) / std::log(4.0); };
  std::printf("growth exponent 500 -> 2000: this %.2f", exponent(ours));
  if (baseline) std::printf(", base %.2f", exponent(theirs));
  std::printf("\n");
}

struct Change {
  double cpu = 0;
  int frames = 0;
  double area = 0;
};

// Leaving floor 1 of the project in `folder`, computed: its frames traced
// for floor 2 and stored; on a floor of more than 41 separate frames the
// table's limit is told once.
Change ChangeFromFloorOne(const std::string& folder) {
  ProgramState state = test::OpenedProject(folder);
  plan::PlanSession s(state, nullptr);
  test::ScopedDialogs dialogs;
  if (folder.find("apart") != std::string::npos) {
    excavation::NotStored full;
    full.tableFull = std::stoi(folder.substr(folder.rfind("/n") + 2)) - excavation::kMaxFrames;
    dialogs->Expect(DialogResult::Ok, excavation::NotStoredMessage(full));
  }
  EXPECT_TRUE(s.Open({}));
  s.store->exca.YoboriTargets.fill(1);
  s.store->exca.CurrentGL = 0;
  EXPECT_TRUE(s.Calculate(false).done);
  Change c;
  const double t0 = CpuSeconds();
  EXPECT_TRUE(s.ChangeFloor(2));
  c.cpu = CpuSeconds() - t0;
  const auto data = files::ReadFile(folder + "/EFrameBelow2.mrn");
  EXPECT_TRUE(data);
  if (!data) return c;
  for (const auto& f : excavation::DecodeElementFile(*data, excavation::kMaxFrames)) {
    ++c.frames;
    c.area += f.areattl();
  }
  return c;
}

constexpr char kChangeLine[] = "floor change: %lf s cpu, %d frames, %lf m2";

// n footings overlapping on a 2.8 m grid (one union), or 3 m apart on a
// 6 m grid (a frame each, the first 41 stored): the change from floor 1 to
// floor 2. MIRN_BENCH_BASELINE times that build's change on the same
// floors in the same run, each the baseline first.
TEST(PlanBenchmark, FloorChangeHandsFramesUp) {
  if (const char* one = std::getenv("MIRN_BENCH_CHANGE_PROJECT")) {
    const Change c = ChangeFromFloorOne(one);
    std::printf(kChangeLine, c.cpu, c.frames, c.area);
    std::printf("\n");
    return;
  }
  const char* baseline = std::getenv("MIRN_BENCH_BASELINE");
  test::TempDir dir;
  test::RunFixtureWriter({"footing-grids", dir / "overlapping", "500", "2000"});
  test::RunFixtureWriter({"footing-grids-apart", dir / "apart", "500", "2000"});
  std::printf("%12s %8s %8s %12s %12s %10s\n", "floor", "footings", "frames", "this s cpu", "base s cpu",
              "base/this");
  for (const char* kind : {"overlapping", "apart"})
    for (int n : {500, 2000}) {
      const std::string folder = dir / (std::string(kind) + "/n" + std::to_string(n));
      Change theirs;
      if (baseline) {
        const std::string out =
            BaselineLine(baseline, "FloorChangeHandsFramesUp", "MIRN_BENCH_CHANGE_PROJECT=" + folder, kChangeLine);
        std::sscanf(out.c_str(), kChangeLine, &theirs.cpu, &theirs.frames, &theirs.area);
      }
      const Change c = ChangeFromFloorOne(folder);
      std::printf("%12s %8d %8d %12.3f %12.3f %9.2fx  %.3f m2 (base %.3f)\n", kind, n, c.frames, c.cpu, theirs.cpu,
                  c.cpu > 0 ? theirs.cpu / c.cpu : 0.0, c.area, theirs.area);
      RecordProperty(std::string("change_seconds_") + kind + "_" + std::to_string(n), std::to_string(c.cpu));
    }
}

struct Tools {
  double body = 0, mound = 0, length = 0;  // s cpu
  double bodyArea = 0, building = 0, frameLength = 0;
  int messages = 0;
};

// On B1F/1G of the tied building in `folder`, 基礎 computed: the
// calculation (its body frames traced), 盛土's frames and 枠長.
// Messages (the outline past a frame's points, the frame table full) are
// answered and counted.
Tools ToolsOnTheGroundFloor(const std::string& folder) {
  ProgramState state = test::OpenedProject(folder);
  plan::PlanSession s(state, nullptr);
  ScriptedDialogs told([](const std::string&) {});
  SetDialogService(&told);
  EXPECT_TRUE(s.Open({}));
  auto& g = s.store->exca;
  g.YoboriTargets.fill(1);
  EXPECT_TRUE(s.Calculate(false).done);
  EXPECT_TRUE(s.ChangeFloor(2));
  g.YoboriTargets.fill(1);
  s.AfterConditions();
  Tools t;
  double t0 = CpuSeconds();
  EXPECT_TRUE(s.Calculate(false).done);
  t.body = CpuSeconds() - t0;
  for (int i = 0; i < g.BodyFrameCount; ++i) t.bodyArea += g.bodyframe[static_cast<std::size_t>(i)].areattl();
  t0 = CpuSeconds();
  s.BuildMountFrames();
  t.mound = CpuSeconds() - t0;
  for (int i = 0; i < g.MountCount; ++i) t.building += g.MountFrames[static_cast<std::size_t>(i)].areattl();
  t0 = CpuSeconds();
  t.frameLength = s.TraceFrameLengths(nullptr);
  t.length = CpuSeconds() - t0;
  t.messages = static_cast<int>(told.Shown().size());
  SetDialogService(nullptr);
  return t;
}

constexpr char kToolsLine[] = "tied tools: %lf %lf %lf s cpu, %lf %lf %lf, %d messages";

// A building of 26 x 26 columns tied by 1,300 girders (1,976 members; the
// girders as wide as the columns, the footing beams as the footings, so
// that every outline fits a frame) turned 15 degrees: the tools that trace
// round its members, against MIRN_BENCH_BASELINE's in the same run.
TEST(PlanBenchmark, TiedBuildingTools) {
  if (const char* one = std::getenv("MIRN_BENCH_TIED_PROJECT")) {
    const Tools t = ToolsOnTheGroundFloor(one);
    std::printf(kToolsLine, t.body, t.mound, t.length, t.bodyArea, t.building, t.frameLength, t.messages);
    std::printf("\n");
    return;
  }
  const char* baseline = std::getenv("MIRN_BENCH_BASELINE");
  test::TempDir dir;
  test::RunFixtureWriter({"tied-building", dir.path(), "26", "15", "0.8", "2.4"});
  Tools theirs;
  if (baseline) {
    const std::string out =
        BaselineLine(baseline, "TiedBuildingTools", "MIRN_BENCH_TIED_PROJECT=" + dir.path(), kToolsLine);
    std::sscanf(out.c_str(), kToolsLine, &theirs.body, &theirs.mound, &theirs.length, &theirs.bodyArea,
                &theirs.building, &theirs.frameLength, &theirs.messages);
  }
  const Tools t = ToolsOnTheGroundFloor(dir.path());
  std::printf("%22s %12s %12s %10s %14s %14s\n", "tool", "this s cpu", "base s cpu", "base/this", "this", "base");
  const struct {
    const char* what;
    double ours, base, value, baseValue;
  } rows[] = {{"calculation (body)", t.body, theirs.body, t.bodyArea, theirs.bodyArea},
              {"mound frames", t.mound, theirs.mound, t.building, theirs.building},
              {"frame length", t.length, theirs.length, t.frameLength, theirs.frameLength}};
  for (const auto& r : rows)
    std::printf("%22s %12.3f %12.3f %9.2fx %14.3f %14.3f\n", r.what, r.ours, r.base, r.ours > 0 ? r.base / r.ours : 0.0,
                r.value, r.baseValue);
  std::printf("messages: this %d, base %d\n", t.messages, theirs.messages);
}

}  // namespace
}  // namespace mirn
