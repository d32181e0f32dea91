// Benchmark (label slow): three 総掘 on floor 1 of the sample, made through
// the plan window, one inside another (8.0 m round the left column, 6.5 m
// round the whole, 7.0 m round the left column again); the processor time
// of their calculation clicks over several rounds. Nothing is timed against
// a limit.
//
// With MIRN_BASELINE_BUILD set to the build folder of another revision that
// holds this benchmark, that build's run comes first in the same run and
// both are printed with the ratio.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "mass_steps.h"
#include "support/test_support.h"

namespace mirn {
namespace {

constexpr int kRounds = 20;
constexpr char kLine[] = "mass overlap clicks: %lf s cpu, total %f";

struct Clicks {
  double cpu = 0;
  float total = 0;
};

Clicks ThisBuild() {
  const excavation::rig::Box left{-3.38f, -3.38f, 3.38f, 9.38f};
  const std::vector<Side> whole = {{12, -3.38f, -3.68f, -3.38f, 15.68f, -3.38f},
                                   {15.38f, 0, 15.38f, -3.68f, 15.38f, 9.68f},
                                   {12, 9.38f, 15.68f, 9.38f, -3.68f, 9.38f},
                                   {-3.38f, 0, -3.38f, 9.68f, -3.38f, -3.68f}};
  const MassStep steps[] = {{Around(left), "-8000"}, {whole, "-6500"}, {Around(left), "-7000"}};
  Clicks r;
  for (int round = 0; round < kRounds; ++round) {
    WindowRig w("project-multi");
    WithComputedFloorOne(w, [&](plan::TFsz& f) {
      for (const MassStep& s : steps) {
        ASSERT_NO_FATAL_FAILURE(MakeMass(f, s, &r.cpu));
        f.bbEnd->click();  // 入力終了
      }
      r.total = Total(f);
    });
  }
  return r;
}

TEST(MassOverlapBenchmark, ThreeNestedOnTheSample) {
  if (std::getenv("MIRN_BENCH_CHILD")) {
    const Clicks r = ThisBuild();
    std::printf(kLine, r.cpu, r.total);
    std::printf("\n");
    return;
  }
  Clicks base;
  const char* baseline = std::getenv("MIRN_BASELINE_BUILD");
  if (baseline && *baseline) {
    std::string out;
    test::ProcessOptions options;
    options.env = {"MIRN_BENCH_CHILD=1", "QT_QPA_PLATFORM=offscreen"};
    const std::string program = std::string(baseline) + "/tests/plan/test_mass_overlap_benchmark";
    ASSERT_EQ(test::RunProcess({program, "--gtest_filter=MassOverlapBenchmark.*"}, &out, options), 0) << out;
    const auto at = out.find("mass overlap clicks:");
    ASSERT_NE(at, std::string::npos) << out;
    std::sscanf(out.c_str() + at, kLine, &base.cpu, &base.total);
  }
  const Clicks mine = ThisBuild();
  std::printf("mass overlap clicks, %d rounds of three: this build %.3f s cpu (total %.3f m3)", kRounds, mine.cpu,
              mine.total);
  if (base.cpu > 0)
    std::printf("; baseline %.3f s cpu (total %.3f m3); ratio %.3f", base.cpu, base.total, mine.cpu / base.cpu);
  std::printf("\n");
  RecordProperty("cpu_seconds", std::to_string(mine.cpu));
}

}  // namespace
}  // namespace mirn
