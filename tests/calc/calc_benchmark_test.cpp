// Every floor of a ten-storey project of about 500 members through the
// standard passes, the floors one after another in one calculation session
// as the totals' gathering runs them; prints each floor's CPU time and peak
// memory and the whole run's.
//
// With MIRN_BASELINE_BUILD set to the build folder of another revision, that
// build's benchmark runs in the same run, round for round with this one, and
// both are printed side by side with the speed-up. Each side's figures are
// the least CPU time and the largest peak of its rounds. The project folders
// both sides' first rounds leave must hold the same files, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "calc/calc_run.h"
#include "calc_test_support.h"
#include "members/standard_passes.h"
#include "platform/files.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;

namespace {

constexpr int kRounds = 5;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Peak resident memory since the last ResetPeak, in kB.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:" && status >> value) return value;
  }
  return 0;
}

// CPU seconds and peak kB per floor; floor 0 is the whole run.
struct Figure {
  double cpu = 1e9;
  long peakKb = 0;
  void Take(double c, long kb) {
    cpu = std::min(cpu, c);
    peakKb = std::max(peakKb, kb);
  }
};
using Figures = std::map<int, Figure>;

// One round on a fresh copy of the project; its folder is copied to keep when given.
void Round(Figures& figures, const std::string& keep) {
  test::TempDir dir;
  test::RunFixtureWriter({"calc-benchmark", dir.path()});
  CalcHost host;
  const CalcInputs first = test::InputsOf(dir.path(), 1);
  ASSERT_EQ(first.FloorCount, 11);
  CalcSession session;
  double total = 0;
  long peak = 0;
  for (int f = 1; f <= first.FloorCount; ++f) {
    const CalcInputs in = test::InputsOf(dir.path(), f);
    ResetPeak();
    const double t0 = CpuSeconds();
    const RunResult r = session.Run(in, host, members::StandardPasses());
    const double s = CpuSeconds() - t0;
    const long kb = PeakKb();
    EXPECT_EQ(r.status, RunStatus::Completed) << f << ": " << r.DisplayText();
    figures[f].Take(s, kb);
    total += s;
    peak = std::max(peak, kb);
  }
  EXPECT_EQ(session.Loads(), 1);
  figures[0].Take(total, peak);
  if (!keep.empty()) test::CopyFiles(dir.path(), keep);
}

// The "figures floor=<f> cpu=<s> peak_kb=<kB>" lines of one round of the
// baseline build, which copies its project folder to keep when given.
void BaselineRound(const std::string& build, Figures& figures, const std::string& keep) {
  std::string out;
  test::ProcessOptions options;
  options.env = {"MIRN_BASELINE_BUILD", "MIRN_BENCHMARK_ROUNDS=1"};
  if (!keep.empty()) options.env.push_back("MIRN_BENCHMARK_KEEP=" + keep);
  const int rc = test::RunProcess({build + "/tests/calc/test_calc_benchmark",
                                   "--gtest_filter=CalcBenchmark.EveryFloorOfATenStoreyProject"},
                                  &out, options);
  ASSERT_EQ(rc, 0) << out;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    int f = 0;
    double cpu = 0;
    long kb = 0;
    if (std::sscanf(line.c_str(), "figures floor=%d cpu=%lf peak_kb=%ld", &f, &cpu, &kb) == 3) {
      figures[f].Take(cpu, kb);
    }
  }
}

}  // namespace

TEST(CalcBenchmark, EveryFloorOfATenStoreyProject) {
  const char* env = std::getenv("MIRN_BASELINE_BUILD");
  const std::string baseline = env ? env : "";
  // Run as another build's baseline: its rounds, and where its first
  // round's folder is kept.
  const char* roundsText = std::getenv("MIRN_BENCHMARK_ROUNDS");
  const char* keepText = std::getenv("MIRN_BENCHMARK_KEEP");
  const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : kRounds;
  Figures mine, base;
  test::TempDir mineOut, baseOut;
  for (int round = 0; round < rounds; ++round) {
    const bool first = round == 0 && !baseline.empty();
    if (!baseline.empty()) BaselineRound(baseline, base, first ? baseOut.path() : "");
    Round(mine, first ? mineOut.path() : round == 0 && keepText ? keepText : "");
  }
  if (baseline.empty()) {
    for (const auto& [f, m] : mine) {
      std::printf("%-6s %8.4f s CPU, peak memory %ld kB\n", f ? std::to_string(f).c_str() : "all", m.cpu,
                  m.peakKb);
      std::printf("figures floor=%d cpu=%.6f peak_kb=%ld\n", f, m.cpu, m.peakKb);
    }
    return;
  }
  const auto baseFiles = files::ListFiles(baseOut.path());
  const auto mineFiles = files::ListFiles(mineOut.path());
  ASSERT_EQ(baseFiles.size(), mineFiles.size());
  for (std::size_t i = 0; i < mineFiles.size(); ++i) {
    ASSERT_EQ(baseFiles[i].name, mineFiles[i].name);
    EXPECT_EQ(test::ReadBytes(baseOut / baseFiles[i].name), test::ReadBytes(mineOut / mineFiles[i].name))
        << mineFiles[i].name;
  }
  std::printf("project folders after the runs: %zu files each, compared byte for byte\n", mineFiles.size());
  ASSERT_EQ(base.size(), mine.size());
  std::printf("floor   baseline CPU s  peak kB   this CPU s  peak kB   speed-up\n");
  for (const auto& [f, m] : mine) {
    const Figure& b = base.at(f);
    std::printf("%-6s %13.4f %9ld %12.4f %8ld %9.1fx\n", f ? std::to_string(f).c_str() : "all", b.cpu, b.peakKb,
                m.cpu, m.peakKb, b.cpu / m.cpu);
  }
  RecordProperty("speedup", std::to_string(base.at(0).cpu / mine.at(0).cpu));
}
