// The gathering of a project with nine basements (ten earthwork floors, each
// with its excavation and one calculation run); prints the time of the
// gathering and of its runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "core/floor_table.h"
#include "core/project_header.h"
#include "support/test_support.h"
#include "totals/totals_gathering.h"

using namespace mirn;
using namespace mirn::totals;

TEST(GatheringBenchmark, TenEarthworkFloorsWithTheirRuns) {
  test::TempDir dir;
  test::RunFixtureWriter({"gathering-benchmark", dir.path()});
  ProgramState state;
  state.WorkPath = dir.path() + "/";
  ASSERT_TRUE(ReadProjectHeaderFile(dir / "Bukken.mrn", state.ProjectHeader));
  auto& h = state.ProjectHeader;
  ASSERT_TRUE(BuildFloorNames(state.FloorNames, state.FloorCount, h.Basements(), h.Floors(), h.Penthouses()));
  ASSERT_TRUE(ReadLowerItemFile(dir / "RangeBelowItem.mrn", state.LowerItems));
  ASSERT_EQ(h.Basements(), 9);

  double runSeconds = 0;
  int runs = 0;
  auto direct = DirectFloorCalculation();
  FloorCalculation timed = [&](const calc::CalcInputs& in, const calc::CalcHost& host) {
    const auto t0 = std::chrono::steady_clock::now();
    calc::RunResult r = direct(in, host);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    runSeconds += s;
    ++runs;
    EXPECT_NE(r.status, calc::RunStatus::Failed) << in.Floor << ": " << r.DisplayText();
    std::printf("run of floor %2d: %.3f s\n", in.Floor, s);
    return r;
  };
  GatheredTotals target;
  target.ItemList = DefaultAddItems();
  target.NextFreeItem = 7;
  TotalsGathering gathering(state, target, timed);
  const auto t0 = std::chrono::steady_clock::now();
  gathering.GatherAllFloors();
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(runs, 10);
  // 16 elements per floor, each with an excavation, a gravel-bed and a blinding row.
  EXPECT_EQ(target.DetailLists[kExcavationItem].size(), 160u);
  EXPECT_EQ(target.DetailLists[kGravelItem].size(), target.DetailLists[kBlindingItem].size());
  std::printf("gathering of 10 floors: %.3f s, of which %d runs %.3f s (%.3f s per run), rows %.3f s\n", total, runs,
              runSeconds, runSeconds / runs, total - runSeconds);
}
