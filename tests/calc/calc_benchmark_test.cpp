// Every floor of a ten-storey project of about 500 members through the
// standard passes; prints the time per floor and the peak memory.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "calc/calc_run.h"
#include "calc_test_support.h"
#include "members/standard_passes.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;

TEST(CalcBenchmark, EveryFloorOfATenStoreyProject) {
  test::TempDir dir;
  test::RunFixtureWriter({"calc-benchmark", dir.path()});
  CalcHost host;
  const CalcInputs first = test::InputsOf(dir.path(), 1);
  ASSERT_EQ(first.FloorCount, 11);
  double total = 0;
  for (int f = 1; f <= first.FloorCount; ++f) {
    const CalcInputs in = test::InputsOf(dir.path(), f);
    const auto t0 = std::chrono::steady_clock::now();
    const RunResult r = RunCalculation(in, host, members::StandardPasses());
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    total += s;
    EXPECT_EQ(r.status, RunStatus::Completed) << f << ": " << r.DisplayText();
    std::printf("floor %2d: %.3f s\n", f, s);
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  std::printf("all floors: %.3f s, %.3f s per floor; peak memory %ld MB\n", total, total / first.FloorCount,
              u.ru_maxrss / 1024);
}
