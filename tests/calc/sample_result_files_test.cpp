// The multi-floor sample carries the result files of its earthwork floors
// as the calculation run writes them: the run over the sample gives every
// shipped "<K>-Level1_<n>.mrn" byte for byte, and leaves the others empty.
#include <gtest/gtest.h>

#include <string>

#include "calc_test_support.h"
#include "members/standard_passes.h"
#include "platform/files.h"
#include "support/calc_dump.h"
#include "support/test_support.h"

using namespace mirn;

namespace {

TEST(SampleResultFiles, AreWhatTheRunWritesForEachEarthworkFloor) {
  test::TempDir dir;
  test::RunFixtureWriter({"project-multi", dir.path()});
  int shipped = 0;
  for (int floor = 1; floor <= 2; ++floor) {
    calc::CalcHost host;
    const auto r = calc::RunCalculation(test::InputsOf(dir.path(), floor), host, members::StandardPasses());
    ASSERT_EQ(r.status, calc::RunStatus::Completed) << r.DisplayText();
    for (const char* kind : {"F", "G", "R", "S", "W", "Z1", "Z2", "Z3"}) {
      const std::string n = std::to_string(floor) + ".mrn";
      const std::string sample = dir / (std::string(kind) + "-Level1_" + n);
      const Bytes run = test::ReadBytes(dir / (std::string(kind) + "-Level1KT_" + n));
      SCOPED_TRACE(sample);
      if (files::FileExists(sample)) {
        ++shipped;
        EXPECT_EQ(test::DumpResultFile(test::ReadBytes(sample)), test::DumpResultFile(run));
        EXPECT_EQ(test::ReadBytes(sample), run);
      } else {
        EXPECT_EQ(run, Bytes(4, 0));
      }
    }
  }
  EXPECT_EQ(shipped, 7);  // F, G, R, S of 基礎; G, S, W of B1F/1G
}

}  // namespace
