// Runs of one floor on project folders written by the fixture writer: the
// loaders, the files a run leaves, its failures and the misc-set passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "calc/calc_lines.h"
#include "calc/calc_loaders.h"
#include "calc/calc_run.h"
#include "calc/member_routines.h"
#include "calc/result_files.h"
#include "calc_test_support.h"
#include "excavation/excavation_files.h"
#include "members/standard_passes.h"
#include "platform/files.h"
#include "support/calc_dump.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;

namespace {

// The projects are written once into src_, but tests that run on them work on a copy in work_,
// which is new for each test. Files that a run adds or removes therefore cannot affect another
// test. The results are judged by the files left in that copy.
class CalcRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    src_ = new test::TempDir;
    test::RunFixtureWriter({"calc-projects", src_->path()});
  }
  static void TearDownTestSuite() {
    delete src_;
    src_ = nullptr;
  }
  // A fresh copy of a fixture project.
  std::string Project(const std::string& name) {
    const std::string to = work_ / name;
    files::CreateFolder(to);
    for (const auto& e : files::ListFiles(*src_ / name)) files::CopyFile(*src_ / name + "/" + e.name, to + "/" + e.name);
    return to;
  }
  static std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : files::ListFiles(folder)) out.insert(e.name);
    return out;
  }
  // A result file starts with its record count in four bytes. -1 marks a file too short to hold
  // one, which keeps it apart from a true count of 0.
  static std::int32_t CountOf(const std::string& path) {
    Bytes b = test::ReadBytes(path);
    return b.size() < 4 ? -1 : bytes::Load<std::int32_t>(b.data());
  }
  // Replaces inputs_ with those of the folder, so anything a test has set in them before is lost.
  // A test that needs its own inputs has to call RunCalculation directly.
  RunResult Run(const std::string& folder, int floor, const PassTable& passes = members::StandardPasses()) {
    inputs_ = test::InputsOf(folder, floor);
    return RunCalculation(inputs_, host_, passes);
  }

  static test::TempDir* src_;
  test::TempDir work_;
  CalcInputs inputs_;
  CalcHost host_;
};
test::TempDir* CalcRunTest::src_ = nullptr;

TEST_F(CalcRunTest, AnEmptyProjectWritesTwentyTwoFilesOfCountZero) {
  const std::string dir = Project("empty");
  const auto before = Names(dir);
  const RunResult r = Run(dir, 2);
  EXPECT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
  std::set<std::string> added;
  for (const auto& n : Names(dir)) {
    if (!before.count(n)) added.insert(n);
  }
  std::set<std::string> expected = {"NBaseData.mrn"};
  for (const auto& n : RunResultFileNames(2)) expected.insert(n);
  // These loops add 2 kinds x 2 levels x 3 sets = 12 names. With NBaseData.mrn and the floor's
  // nine result files that makes 22.
  for (int kind : {6, 7}) {
    for (int level : {1, 2}) {
      for (int k = 1; k <= 3; ++k) expected.insert(MiscSetFileName(kind, level, k, 2));
    }
  }
  EXPECT_EQ(expected.size(), 22u);
  EXPECT_EQ(added, expected);
  for (const auto& n : expected) {
    // Four bytes are the count alone, with no record after it.
    EXPECT_EQ(test::ReadBytes(dir + "/" + n).size(), 4u) << n;
    EXPECT_EQ(CountOf(dir + "/" + n), 0) << n;
  }
}

TEST_F(CalcRunTest, ASelectorOutsideTheRangeFailsAndRemovesEarlierResults) {
  const std::string dir = Project("selector5");
  // An earlier run of floor 2 left results.
  for (const auto& n : RunResultFileNames(2)) test::WriteBytes(dir + "/" + n, Bytes{1, 0, 0, 0});
  // Taken after the earlier results were planted. Adding the removed names to the later listing
  // must therefore give this set again, which shows that the run touched nothing else.
  const auto before = Names(dir);
  const RunResult r = Run(dir, 2);
  EXPECT_EQ(r.status, RunStatus::Failed);
  EXPECT_EQ(r.messages, std::vector<std::string>{run_text::kSpecFault});
  for (const auto& n : RunResultFileNames(2)) EXPECT_FALSE(files::FileExists(dir + "/" + n)) << n;
  // Nothing else written or removed.
  auto after = Names(dir);
  for (const auto& n : RunResultFileNames(2)) after.insert(n);
  EXPECT_EQ(after, before);
}

// Of these projects only "no-kikaku" can still be calculated, with a warning; the other four stop
// the run. The message column needs to be only a part of the text, such as the file's name.
TEST_F(CalcRunTest, MissingShiyoFiles) {
  const struct {
    const char* project;
    RunStatus status;
    const char* message;
  } cases[] = {
      {"no-kikaku", RunStatus::CompletedWithWarnings, run_text::kNoKikaku},
      {"no-type", RunStatus::Failed, "ShiyoTypeNew.mrn"},
      {"no-fghokyo", RunStatus::Failed, "ShiyoFgHokyo3X.mrn"},
      {"damaged-fsz", RunStatus::Failed, "Fsz1.mrn"},
      {"extra-outside", RunStatus::Failed, run_text::kDataCheck},
  };
  for (const auto& c : cases) {
    const std::string dir = Project(c.project);
    const RunResult r = Run(dir, 1);
    EXPECT_EQ(r.status, c.status) << c.project << ": " << r.DisplayText();
    ASSERT_EQ(r.messages.size(), 1u) << c.project << ": " << r.DisplayText();
    EXPECT_NE(r.messages[0].find(c.message), std::string::npos) << c.project << ": " << r.messages[0];
    // A run with warnings still leaves its results, while a failed one leaves no girder file.
    EXPECT_EQ(files::FileExists(dir + "/G-Level1KT_1.mrn"), c.status != RunStatus::Failed) << c.project;
  }
}

TEST_F(CalcRunTest, PassesRunInOrderEachWithItsKindAndClearedFlags) {
  const std::string dir = Project("empty");
  std::vector<std::pair<int, int>> seen;  // kind, StripFootingFlag at start
  PassTable passes;
  for (int kind : kPassOrder) {
    passes.push_back({kind, [&seen](CalcRun& run) {
                        // Four flags are added up so that one 0 shows them all cleared. Each pass
                        // then sets two of them, so without the clearing the next pass would
                        // record 2.
                        seen.emplace_back(run.MemberKind, run.Flags.StripFootingFlag + run.Flags.PassFlag +
                                                              run.Flags.RecheckFlag + run.Flags.NoExtraDigFlag);
                        run.Flags.StripFootingFlag = 1;
                        run.Flags.PassFlag = 1;
                        WriteEmptyPass(run);
                      }});
  }
  EXPECT_EQ(Run(dir, 1, passes).status, RunStatus::Completed);
  std::vector<std::pair<int, int>> expected;
  for (int kind : kPassOrder) expected.emplace_back(kind, 0);
  EXPECT_EQ(seen, expected);
}

// A pass that files one member in misc set 1 and one ordinary member.
void FileMembers(CalcRun& run, const std::string& miscName, const std::string& plainName) {
  for (const std::string& name : {miscName, plainName}) {
    // CalcOut is shared by both members, so it is cleared before each one; otherwise texts of the
    // first could remain in the second.
    run.ClearCalcOut();
    run.CalcOut.SetName(name);
    run.CalcOut.SetCaption("#1)");
    run.CalcOut.SetConc({"0.15*10.00", "=1.50*1", "1.50"});
    // A value of "0.00" gives no formwork line, so each member ends up with just a head and a
    // concrete line.
    run.CalcOut.SetForm({"", "", "0.00"});
    const int set = MiscSetOfName(run, name);
    TMemberSumRec sum;
    sum.StartTotals(name);
    if (set > 0) {
      // Sets are numbered from 1 and the lists from 0. The record and its totals go to lists of
      // the same set, which keeps the two in step.
      run.MiscCalcOutLists[set - 1].push_back(run.CalcOut);
      run.MiscSumLists[set - 1].push_back(sum);
    } else {
      run.CalcOutList.push_back(run.CalcOut);
      run.MemberSumList.push_back(sum);
    }
  }
  // The lines are built from the filed members, so this has to follow the loop and come before the
  // lines are written.
  BuildCalcLines(run);
  WriteCalcLinesFile(run);
  WriteMiscSetFiles(run);
}

TEST_F(CalcRunTest, MiscSetPassesTakeTheSlabsThenTheWallsOfTheirSet) {
  const std::string dir = Project("empty");
  host_.MiscPrefixes.Prefixes = {"EV", "EW", "", ""};
  // Both prefixes lead to set 1, so the slab EV1 and the wall EW1 must meet in the same Z1 file.
  host_.MiscPrefixes.Sets = {1, 1, 0, 0};
  const_cast<MiscKindNames&>(inputs_.MiscNames).ZatsuName1 = "雑一";
  PassTable passes = members::StandardPasses();
  for (auto& p : passes) {
    if (p.kind == 6) p.run = [](CalcRun& run) { FileMembers(run, "EV1", "S1"); };
    if (p.kind == 7) p.run = [](CalcRun& run) { FileMembers(run, "EW1", "W1"); };
  }
  inputs_ = test::InputsOf(dir, 1);
  // Set after InputsOf, which replaces the whole structure, and used with RunCalculation because
  // Run would replace it once more.
  inputs_.MiscNames.ZatsuName1 = "雑一";
  const RunResult r = RunCalculation(inputs_, host_, passes);
  ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
  EXPECT_EQ(test::DumpResultFile(test::ReadBytes(dir + "/Z1-Level1KT_1.mrn")),
            "0 | EV1 |  | #1) |  | \n"
            "101 | コンクリート | Fc21 | 0.15*10.00 | =1.50*1 | 1.50\n"
            "0 | EW1 |  | #1) |  | \n"
            "101 | コンクリート | Fc21 | 0.15*10.00 | =1.50*1 | 1.50\n");
  const auto z1 = DecodeCounted<TCalcLineRec>(test::ReadBytes(dir + "/Z1-Level1KT_1.mrn"), "z1").records;
  // Two members with two lines each. They carry the part name and index of the miscellaneous kind
  // and not those of slabs or walls.
  ASSERT_EQ(z1.size(), 4u);
  EXPECT_EQ(z1[0].PartName(), "雑一");
  EXPECT_EQ(z1[0].PartIndex(), 8);
  EXPECT_EQ(CountOf(dir + "/Z2-Level1KT_1.mrn"), 0);
  EXPECT_EQ(CountOf(dir + "/Z3-Level1KT_1.mrn"), 0);
  // The slab file holds S1 alone, so a member that belongs to a misc set is not counted twice.
  EXPECT_EQ(test::DumpResultFile(test::ReadBytes(dir + "/S-Level1KT_1.mrn")),
            "0 | S1 |  | #1) |  | \n101 | コンクリート | Fc21 | 0.15*10.00 | =1.50*1 | 1.50\n");
  EXPECT_EQ(CountOf(dir + "/S-Level1Z1_1.mrn"), 1);
  EXPECT_EQ(CountOf(dir + "/W-Level2Z1_1.mrn"), 1);
  EXPECT_EQ(CountOf(dir + "/W-Level2Z2_1.mrn"), 0);
}

TEST_F(CalcRunTest, ADivisionByZeroInAnAddedRowGivesZeroAndAWarning) {
  const std::string dir = Project("empty");
  PassTable passes = members::StandardPasses();
  passes[0].run = [](CalcRun& run) {
    run.Work.s.MemberName = "FG9";
    run.Work.s.MemberCount = 1;
    // The factor and the member count are both 1, so the formula is the only thing that can go
    // wrong in this row.
    run.Work.AddedConcrete[0] = {"1/0", "1", 0, ""};
    run.CalcOut.SetName("FG9");
    FillConcreteItemRows(run);
    run.CalcOutList.push_back(run.CalcOut);
    BuildCalcLines(run);
    WriteCalcLinesFile(run);
    WriteBaseDataFile(run);
  };
  const RunResult r = Run(dir, 1, passes);
  EXPECT_EQ(r.status, RunStatus::CompletedWithWarnings);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_NE(r.messages[0].find("FG9"), std::string::npos);
  EXPECT_NE(r.messages[0].find("1/0"), std::string::npos);
  // The row's value is "0.00": only the head line.
  EXPECT_EQ(test::DumpResultFile(test::ReadBytes(dir + "/G-Level1KT_1.mrn")), "0 | FG9 |  |  |  | \n");
}

TEST_F(CalcRunTest, AFileThatCannotBeWrittenFailsTheRunAndCommitsNothing) {
  const std::string dir = Project("empty");
  // A folder in the way of one result file.
  files::CreateFolder(dir + "/W-Level1KT_1.mrn");
  // An old girder result is planted as well. Its absence afterwards shows both that old results
  // are cleared and that the new girder file, made by the first pass, is not left behind when a
  // later file fails.
  test::WriteBytes(dir + "/G-Level1KT_1.mrn", Bytes{9, 0, 0, 0});
  const RunResult r = Run(dir, 1);
  EXPECT_EQ(r.status, RunStatus::Failed);
  EXPECT_FALSE(r.messages.empty());
  EXPECT_FALSE(files::FileExists(dir + "/G-Level1KT_1.mrn"));
  EXPECT_FALSE(files::FileExists(dir + "/NBaseData.mrn"));
}

// Loaders ---------------------------------------------------------------------

class CalcLoaders : public CalcRunTest {
 protected:
  // Runs the loaders without any pass, so that a test can look at the Store as the passes would
  // find it. The inputs stay in the fixture for as long as the run is used.
  std::unique_ptr<CalcRun> Load(const std::string& project) {
    dir_ = Project(project);
    inputs_ = test::InputsOf(dir_, 1);
    auto run = std::make_unique<CalcRun>(inputs_, host_);
    LoadSpecTables(*run);
    // The section lists come before the plans because the heights of extra concrete are worked out
    // from the level and depth of girder sections.
    LoadCalcSectionLists(*run);
    LoadPlanData(*run);
    LoadComplexData(*run);
    return run;
  }
  std::string dir_;
};

TEST_F(CalcLoaders, DefaultsOfMissingInputs) {
  auto run = Load("loaders");
  const auto& st = run->Store;
  // No "NunoLst.mrn": every girder section of every floor has "なし".
  for (int f = 1; f <= inputs_.FloorCount; ++f) {
    // The two lists belong together entry by entry, so the defaults must match the girder sections
    // in number on each floor.
    ASSERT_EQ(st.Sections.NunoLists[f].size(), st.Sections.GirderLists[f].size());
    for (const auto& n : st.Sections.NunoLists[f]) EXPECT_EQ((n.Str<0, 6>()), "なし");
  }
  ASSERT_EQ(st.Sections.GirderLists[1].size(), 2u);
  // No "BColumnLstNew2.mrn": the footing columns as the fixture writer derives them.
  const Bytes expected = test::ReadBytes(dir_ + "/BColumnExpected.bin");
  Bytes got;
  for (int f = 2; f <= 3; ++f) {
    ASSERT_EQ(st.Sections.BaseColumnLists[f].size(), 2u);
    // The raw bytes are joined floor by floor in the order of the expected file, which covers
    // every field of the derived columns in one comparison.
    for (const auto& b : st.Sections.BaseColumnLists[f]) got.insert(got.end(), b.Raw().begin(), b.Raw().end());
  }
  EXPECT_TRUE(got == expected);
  EXPECT_EQ(st.Sections.BaseColumnLists[2][0].BaseTopLevel(), 9999.0f);
  // Rubble: floor 2 from its file, floor 1 without one.
  const auto& ra2 = st.Plan(2).PlanRaList;
  ASSERT_EQ(ra2.size(), 6u);
  EXPECT_FLOAT_EQ(ra2[1], 0.15f);
  EXPECT_EQ(ra2[0], 9999.0f);
  EXPECT_EQ(ra2[5], 9999.0f);  // beyond the file's end
  for (float v : st.Plan(1).PlanRaList) EXPECT_EQ(v, 9999.0f);
  // Plans: segment counts, the kept 120 bytes, the grid's line names.
  const auto& p1 = st.Plan(1);
  EXPECT_EQ(p1.LineCount, 5);
  EXPECT_EQ(p1.SegmentCount, (std::vector<std::int32_t>{2, 2, 1, 1, 1}));
  // The segment counts 2 + 2 + 1 + 1 + 1 give 7, and both the plan lines and the work entries must
  // have that length.
  ASSERT_EQ(p1.PlanLineList.size(), 7u);
  EXPECT_EQ(p1.PlanLineList[5].GirderName(), "FG2");
  EXPECT_EQ(p1.PlanLineList[5].Raw()[272], 0);  // the file holds 1 there
  EXPECT_EQ(p1.SegmentWorkList.size(), 7u);
  EXPECT_EQ(p1.LineName, (std::vector<std::string>{"Y1", "Y2", "X1", "X2", "X3"}));
  EXPECT_EQ(p1.MatSlabCount, 1);
  EXPECT_EQ(p1.SlabCount, 1);
  // 仕様 image of the sample: margins and fill limit.
  EXPECT_FLOAT_EQ(st.SpecTables.SingleAt(SpecPart::GroundBeam, 0, 0, 0, 52), 0.1f);
  EXPECT_FLOAT_EQ(st.SpecTables.SingleAt(SpecPart::Wall, 9, 4, 10, 64), 0.1f);
  EXPECT_FLOAT_EQ(st.FgHokyoSpecs[4].DepthBound(2), 1.0f);
  // The text after << is evaluated only when the check fails, so Messages()[0] is not read from an
  // empty list.
  EXPECT_TRUE(run->Messages().empty()) << run->Messages()[0];
}

TEST_F(CalcLoaders, ExtraConcreteTurnsMillimetresIntoHeightsAboveOrBelowTheGirder) {
  auto run = Load("loaders");
  const auto& list = run->Store.Plan(1).ExtraConcreteList;
  // Levels 9999 at both ends: the section's level -3.2 (FG1 depth 1.8, FG2 1.5).
  const struct {
    float height, width;
  } expected[] = {
      {3.5f, 0.15f},  // top: |-3.2 - 0.3|
      {5.0f, 0.2f},   // bottom: |0.3 - (-3.2 - 1.5)|
      {0.25f, 0.1f},  // sides: as read
      {7.0f, 0.1f},   // bottom and sides over two segments: |2.0 - (-3.2 - 1.8)|
  };
  ASSERT_EQ(list.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    // The two bottom rows differ through the girder depth: 0.3 + 3.2 + 1.5 = 5.0 with FG2, and 2.0
    // + 3.2 + 1.8 = 7.0 with FG1. The top row does not use the depth: 3.2 + 0.3 = 3.5.
    EXPECT_NEAR(list[i].AddedHeight(), expected[i].height, 1e-5) << i;
    EXPECT_NEAR(list[i].AddedWidth(), expected[i].width, 1e-6) << i;
  }
  // Fixed-size fittings: the opening type, then records 3 and 4 of the file.
  const auto& fixed = run->Store.FixedFittingList;
  ASSERT_EQ(fixed.size(), 3u);
  EXPECT_EQ(fixed[0].Name(), "AW1");
  EXPECT_EQ((fixed[0].Str<112, 6>()), "AW1");
  EXPECT_EQ(fixed[0].TypeCode(), "1");
  EXPECT_EQ(fixed[0].Dim(0), "1800");
  EXPECT_EQ(fixed[0].WallGirder(), "W1");
  EXPECT_EQ(fixed[1].Name(), "FX3");
  EXPECT_EQ(fixed[2].Dim(0), "904");
  ASSERT_EQ(run->Store.FittingList.size(), 1u);
  EXPECT_EQ(run->Store.FittingList[0].WallGirderName, "W1");
  ASSERT_EQ(run->Store.Plan(2).FixAllList.size(), 2u);
  EXPECT_EQ((run->Store.Plan(2).FixAllList[1].Get<std::int32_t, 0>()), 8);
  EXPECT_TRUE(run->Store.Plan(1).FixAllList.empty());
}

TEST_F(CalcLoaders, ExtraConcreteWithoutGirderNameOrSectionIsReportedAndLeftOut) {
  auto run = Load("unnamed-extra");
  EXPECT_TRUE(run->Store.Plan(1).ExtraConcreteList.empty());
  // One message for each entry left out: the first has no girder name and is reported with the
  // floor, the second names the girder for which there is no section.
  ASSERT_EQ(run->Messages().size(), 2u);
  EXPECT_EQ(run->Messages()[0], std::string(run_text::kExtraConcreteCheck) + "基礎");
  EXPECT_NE(run->Messages()[1].find("FGX"), std::string::npos);
}

TEST_F(CalcLoaders, TheMultiFloorSampleRunsEveryFloor) {
  // The elements of floor 1 as the totals window holds them.
  const std::string dir = Project("loaders");
  auto contents = excavation::DecodeExcaFile(test::ReadBytes(dir + "/EEExca1.mrn"), excavation::ExcaFileExtent::Elements);
  host_.ExcaList = contents.elements;
  // The list and its count are separate fields of the host, so whoever fills one must set the
  // other to match.
  host_.ExcaCount = static_cast<std::int32_t>(contents.elements.size());
  ASSERT_EQ(host_.ExcaCount, 2);
  EXPECT_FLOAT_EQ(host_.ExcaList[0].belowexca(), 0.3f);
  // All four floors run in the same folder, one after the other, so each later run starts among
  // the files of the earlier ones. Result names carry the floor number, which keeps them apart.
  for (int f = 1; f <= 4; ++f) {
    const RunResult r = Run(dir, f);
    EXPECT_EQ(r.status, RunStatus::Completed) << f << ": " << r.DisplayText();
    for (const auto& n : RunResultFileNames(f)) EXPECT_TRUE(files::FileExists(dir + "/" + n)) << n;
  }
}

}  // namespace
