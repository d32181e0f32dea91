// Slabs and mat slabs give the same quantities whichever way their corners
// are listed and wherever they lie on the plan; a project and its mirror
// image across x = y give the same quantities.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "calc_test_support.h"
#include "members/standard_passes.h"
#include "support/calc_dump.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;

namespace {

// A result file as its member blocks: the lines under each header line
// ("0 | name | ..."), the header reduced to its type and name.
using Block = std::vector<std::string>;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t at; (at = line.find(" | ", start)) != std::string::npos; start = at + 3) {
    out.push_back(line.substr(start, at - start));
  }
  out.push_back(line.substr(start));
  return out;
}

std::vector<Block> Blocks(const std::string& dump) {
  std::vector<Block> out;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    const auto f = Fields(line);
    if (f[0] == "0") {
      out.push_back({"0 | " + f[1]});
    } else if (!out.empty()) {
      out.back().push_back(line);
    }
  }
  return out;
}

// The line of a block with the given type and item name; empty when none.
std::string LineOf(const Block& b, const std::string& type, const std::string& item) {
  for (const auto& l : b) {
    if (l.rfind(type + " | " + item + " | ", 0) == 0) return l;
  }
  return {};
}

class SlabOrientation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    test::RunFixtureWriter({"slab-orientation-projects", dir_->path()});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string Folder(const std::string& project) { return *dir_ / project; }
  RunResult Run(const std::string& project, int floor = 1) {
    CalcHost host;
    return RunCalculation(test::InputsOf(Folder(project), floor), host, members::StandardPasses());
  }
  static std::string Dump(const std::string& project, const std::string& file) {
    return test::DumpResultFile(test::ReadBytes(*dir_ / (project + "/" + file)));
  }
  static test::TempDir* dir_;
};
test::TempDir* SlabOrientation::dir_ = nullptr;

// The 6 x 4 bay (grid lines 6.00 and 4.00 apart, FG1 0.40 centred on all
// four: faces 0.20 inside every line) listed counter-clockwise and
// clockwise from each of its corners: vertices 0 1 3 2, 0 2 3 1, 1 3 2 0,
// 1 0 2 3, 3 2 0 1, 3 1 0 2, 2 0 1 3, 2 3 1 0. Every listing gives the lines
// of its counter-clockwise twin, and the clear bay between the inner faces:
//   slab:  5.60*3.60*0.150 = 3.024 -> 3.02; blinding and gravel
//          (5.60*3.60)*0.050 = 1.008 -> 1.01;
//   slope: Y2 at 1.5, X1 and X2 rising 0 -> 1.5 over the 3.60 between the
//          faces: sqrt(3.60^2 + 1.5^2) = sqrt(15.21) = 3.90;
//          5.60*3.90*0.150 = 3.276 -> 3.28; (5.60*3.90)*0.050 = 1.092 -> 1.09;
//   mat:   5.60*3.60*0.500 = 10.08; (5.60*3.60)*0.050 = 1.008 -> 1.01.
// Listed clockwise the outer faces gave 6.40*4.40 (4.22, 1.41; mat 14.08).
TEST_F(SlabOrientation, EveryListingOfTheBayGivesTheNumbersOfItsCounterClockwiseTwin) {
  struct Case {
    const char* project;
    const char* file;
    const char* concrete;
    const char* lower;
  };
  const Case cases[] = {
      {"slab", "S-Level1KT_1.mrn", "5.60*3.60*0.150 | =3.02*1 | 3.02", "(5.60*3.60)*0.050 | =1.01*1 | 1.01"},
      {"slope", "S-Level1KT_1.mrn", "5.60*3.90*0.150 | =3.28*1 | 3.28", "(5.60*3.90)*0.050 | =1.09*1 | 1.09"},
      {"mat", "R-Level1KT_1.mrn", "5.60*3.60*0.500 | =10.08*1 | 10.08", "(5.60*3.60)*0.050 | =1.01*1 | 1.01"},
  };
  const char* const listings[] = {"0 1 3 2", "0 2 3 1", "1 3 2 0", "1 0 2 3",
                                  "3 2 0 1", "3 1 0 2", "2 0 1 3", "2 3 1 0"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project);
    const RunResult r = Run(c.project);
    ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
    EXPECT_TRUE(r.messages.empty()) << r.DisplayText();
    const std::vector<Block> blocks = Blocks(Dump(c.project, c.file));
    ASSERT_EQ(blocks.size(), 8u);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      SCOPED_TRACE(listings[i]);
      EXPECT_EQ(blocks[i], blocks[i & ~std::size_t{1}]);  // its counter-clockwise twin
      EXPECT_NE(LineOf(blocks[i], "101", "コンクリート").find(c.concrete), std::string::npos)
          << LineOf(blocks[i], "101", "コンクリート");
      for (const char* item : {"捨コン", "地業"}) {
        const std::string type = std::string(item) == "捨コン" ? "301" : "501";
        EXPECT_NE(LineOf(blocks[i], type, item).find(c.lower), std::string::npos) << LineOf(blocks[i], type, item);
      }
    }
  }
}

// The D of a straight edge on Y1 and a half circle R1 of radius 2 about
// (2, 0), FG1 0.40 centred on both: listed 0 1 (counter-clockwise) and 1 0
// (clockwise: signed area 0 - 2 pi). Both take the inner faces: y = 0.2
// crosses the face of radius 1.8 at x = 2 -+ sqrt(3.2); the segment above
// that chord (c = 3.5777, h = 1.6, f = 0.46456): R^2 pi f - (R - h) c / 2 =
// 4.3709, spans sqrt = 2.0907 -> 2.09:
//   slab 2.09*2.09*0.150 = 0.655 -> 0.66; mat slab 2.09*2.09*0.500 = 2.184
//   -> 2.18.
TEST_F(SlabOrientation, TheDShapedOutlineInBothSenses) {
  const RunResult r = Run("dee");
  ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
  EXPECT_TRUE(r.messages.empty()) << r.DisplayText();
  for (const auto& [file, want] : {std::pair{"S-Level1KT_1.mrn", "2.09*2.09*0.150 | =0.66*1 | 0.66"},
                                   std::pair{"R-Level1KT_1.mrn", "2.09*2.09*0.500 | =2.18*1 | 2.18"}}) {
    SCOPED_TRACE(file);
    const std::vector<Block> blocks = Blocks(Dump("dee", file));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1], blocks[0]);
    EXPECT_NE(LineOf(blocks[0], "101", "コンクリート").find(want), std::string::npos)
        << LineOf(blocks[0], "101", "コンクリート");
  }
}

// Bays of FG1 (0.40, centred) at x = 0, 350, 510, 1,000 and 5,000 m:
// 7.8 x 4.0 gives 7.40*3.60*0.500 = 13.32 (mat slab) and 7.40*3.60*0.150 =
// 3.996 -> 4.00 (slab); 6 x 4 gives 5.60*3.60*0.500 = 10.08 and
// 5.60*3.60*0.150 = 3.024 -> 3.02, at every position.
TEST_F(SlabOrientation, BaysFarFromTheOriginKeepTheirClearSpans) {
  struct Case {
    const char* project;
    const char* mat;
    const char* slab;
  };
  const Case cases[] = {
      {"far78", "7.40*3.60*0.500 | =13.32*1 | 13.32", "7.40*3.60*0.150 | =4.00*1 | 4.00"},
      {"far64", "5.60*3.60*0.500 | =10.08*1 | 10.08", "5.60*3.60*0.150 | =3.02*1 | 3.02"},
  };
  const char* const at[] = {"x = 0", "x = 350", "x = 510", "x = 1000", "x = 5000"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project);
    const RunResult r = Run(c.project);
    ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
    for (const auto& [file, want] : {std::pair{"R-Level1KT_1.mrn", c.mat}, std::pair{"S-Level1KT_1.mrn", c.slab}}) {
      const std::vector<Block> blocks = Blocks(Dump(c.project, file));
      ASSERT_EQ(blocks.size(), std::size(at)) << file;
      for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string line = LineOf(blocks[i], "101", "コンクリート");
        EXPECT_NE(line.find(want), std::string::npos) << file << " " << at[i] << ": " << line;
      }
    }
  }
}

// A project of centred members without arcs and its mirror image across
// x = y (grid points and lines swapped, every member on the swapped point
// or line, outlines in the same order and so clockwise): every member of
// every result file keeps its quantities. Formula texts may put a footing's
// sides the other way round, so each line is compared without its formula,
// and lines and members without their order.
TEST_F(SlabOrientation, AMirroredProjectGivesEveryQuantityOfTheOriginal) {
  auto quantities = [](const std::string& dump) {
    std::vector<Block> blocks = Blocks(dump);
    for (Block& b : blocks) {
      for (std::string& line : b) {
        auto f = Fields(line);
        if (f.size() == 6) line = f[0] + " | " + f[1] + " | " + f[2] + " | " + f[4] + " | " + f[5];
      }
      std::sort(b.begin() + 1, b.end());
    }
    std::sort(blocks.begin(), blocks.end());
    return blocks;
  };
  int compared = 0, lines = 0;
  for (int floor = 1; floor <= 4; ++floor) {
    SCOPED_TRACE(floor);
    const RunResult a = Run("orig", floor), b = Run("mirror", floor);
    ASSERT_EQ(a.status, RunStatus::Completed) << a.DisplayText();
    ASSERT_EQ(b.status, RunStatus::Completed) << b.DisplayText();
    EXPECT_EQ(a.messages, b.messages);
    const std::string suffix = "KT_" + std::to_string(floor) + ".mrn";
    for (const auto& entry : std::filesystem::directory_iterator(Folder("orig"))) {
      const std::string name = entry.path().filename().string();
      if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        continue;
      }
      SCOPED_TRACE(name);
      const auto want = quantities(Dump("orig", name));
      EXPECT_EQ(quantities(Dump("mirror", name)), want);
      ++compared;
      for (const Block& blk : want) lines += static_cast<int>(blk.size());
    }
  }
  // Footings, girders, walls, columns, slabs and the mat slab on four floors.
  EXPECT_GE(compared, 8);
  EXPECT_GE(lines, 60);
}

}  // namespace
