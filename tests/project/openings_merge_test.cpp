// 統合 of 建具 into the line-members project: the openings table comes with
// the wall girder of each opening, so that the merged project computes its
// wall girders over the openings as the source project computes them.
//
// Floor 2 places SD1 (as "SD1G4": the opening SD1 on the wall girder G4)
// twice with code 205 and once with 206 on H1 and once on the wall on Y2,
// and SR1 ("SR1G4") once on H1. The open project's table: SD1 1.800 and SR1
// (round, radius 0.45), both on G4.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/project_merge.h"
#include "calc/calc_run.h"
#include "calc/calc_test_support.h"
#include "calc/result_files.h"
#include "members/standard_passes.h"
#include "platform/files.h"
#include "specs/openings.h"
#include "support/calc_dump.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// The calculation of floor 2: what it reports, then each result file by its
// lines.
std::vector<std::string> Floor2(const std::string& dir) {
  const calc::CalcHost host;
  const calc::RunResult r = calc::RunCalculation(test::InputsOf(dir, 2), host, members::StandardPasses());
  std::vector<std::string> out{std::to_string(static_cast<int>(r.status)) + " " + r.DisplayText()};
  for (const std::string& name : calc::RunResultFileNames(2)) {
    const auto bytes = files::ReadFile(files::Join(dir, name));
    out.push_back(name + "\n" + (bytes ? test::DumpResultFile(*bytes) : std::string("(none)")));
  }
  return out;
}

std::vector<std::string> Pairing(const std::string& dir) {
  std::vector<std::string> out;
  for (const OpeningType& t : ReadOpeningTypes(dir)) out.push_back(t.name + "/" + t.wallGirder);
  return out;
}

// The wall-girder lines of SD1 and SR1 in the girders' result file.
std::vector<std::string> WallGirderConcrete(const std::vector<std::string>& results) {
  std::vector<std::string> out;
  for (const std::string& file : results) {
    if (file.rfind("G-Level1KT_2.mrn", 0) != 0) continue;
    std::size_t at = 0;
    bool inWallGirder = false;
    while (at < file.size()) {
      const std::size_t end = file.find('\n', at);
      const std::string line = file.substr(at, end - at);
      at = end == std::string::npos ? file.size() : end + 1;
      if (line.rfind("0 | ", 0) == 0) inWallGirder = line.find("(壁梁)") != std::string::npos;
      if (inWallGirder && line.rfind("101 | ", 0) == 0) out.push_back(line.substr(line.find("| ", 6) + 2));
    }
  }
  return out;
}

TEST(OpeningsMerge, TheMergedProjectComputesItsOpeningsAsTheSourceProject) {
  test::TempDir root;
  test::RunFixtureWriter({"openings-merge", root.path()});
  // SD1 1.800 on G4: 0.40 x 0.80 x 1.80 = 0.576 -> 0.58 per opening; SR1
  // round, 2 x 0.45 = 0.90 long: 0.40 x 0.80 x 0.90 = 0.288 -> 0.29.
  const std::string sd1 = "Fc21 | 0.40*0.80*1.80 | ";
  const std::string sr1 = "Fc21 | 0.40*0.80*0.90 | ";
  struct Case {
    const char* source;
    std::vector<std::string> pairing;  // the 建具 window's rows after the merge
    std::vector<std::string> concrete;  // the wall girders' concrete lines, in walk order
  };
  const Case cases[] = {
      {"three", {"SD1/G5", "SD1/G4", "SR1/G4"},
       {sd1 + "=0.58*1 | 0.58", sd1 + "=0.58*2 | 0.58", sd1 + "=0.58*1 | 0.58", sr1 + "=0.29*1 | 0.29"}},
      {"swapped", {"SR1/G4", "SD1/G4"},
       {sd1 + "=0.58*1 | 0.58", sd1 + "=0.58*2 | 0.58", sd1 + "=0.58*1 | 0.58", sr1 + "=0.29*1 | 0.29"}},
      // Without SR1 in the table its placed opening gives no wall girder.
      {"one", {"SD1/G4"}, {sd1 + "=0.58*1 | 0.58", sd1 + "=0.58*2 | 0.58", sd1 + "=0.58*1 | 0.58"}},
      // Without wall girders no placed opening "SD1G4" or "SR1G4" is found.
      {"nowalls", {"SD1/", "SR1/"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::TempDir work;
    test::CopyFiles(root / "open", work.path());
    const std::string source = root / c.source;
    ASSERT_TRUE(Tougou(source + "/", work.path() + "/", {false, false, true, false}).ok);
    EXPECT_EQ(files::FileExists(work / "TategWallG.mrn"), files::FileExists(source + "/TategWallG.mrn"));
    EXPECT_EQ(Pairing(work.path()), c.pairing);
    EXPECT_EQ(Pairing(work.path()), Pairing(source));
    const auto merged = Floor2(work.path());
    EXPECT_EQ(WallGirderConcrete(merged), c.concrete);
    EXPECT_EQ(merged, Floor2(source));
  }
}

}  // namespace
}  // namespace mirn
