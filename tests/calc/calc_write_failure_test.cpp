// A calculation run whose files cannot be written (a full or broken disk):
// the run fails with a message naming the file, leaves none of its files
// and nothing hidden behind, and the next run on a mended disk completes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "calc/calc_run.h"
#include "calc_test_support.h"
#include "members/standard_passes.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace mirn::calc {
namespace {

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> out;
  for (const auto& e : files::ListFiles(folder)) out.insert(e.name);
  return out;
}

TEST(CalcWriteFailure, TheRunNamesTheFileItCouldNotWrite) {
  test::TempDir fixtures;
  test::RunFixtureWriter({"calc-projects", fixtures.path()});
  // The girder pass's result file and base data, the last misc pass's file,
  // and a misc-set file of the wall pass, each through a run of its own and
  // through a session.
  const struct {
    const char* file;
    bool session;
  } cases[] = {
      {"G-Level1KT_2.mrn", false},  {"NBaseData.mrn", false},       {"Z3-Level1KT_2.mrn", true},
      {"W-Level2Z3_2.mrn", true},   {"F-Level1KT_2.mrn", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempDir work;
    for (const auto& e : files::ListFiles(fixtures / "empty"))
      files::CopyFile(fixtures / "empty/" + e.name, work / e.name);
    const auto before = Names(work.path());
    // The set stages ".<name>.~set<pid>" beside the file it writes.
    const std::string staged = "." + std::string(c.file) + ".~";
    files::SetFaultHook([&](std::string_view op, const std::string& path) {
      return op != "write" || files::FileName(path).rfind(staged, 0) != 0;
    });
    const CalcInputs in = test::InputsOf(work.path(), 2);
    CalcHost host;
    CalcSession session;
    const RunResult r = c.session ? session.Run(in, host, members::StandardPasses())
                                  : RunCalculation(in, host, members::StandardPasses());
    files::SetFaultHook(nullptr);
    EXPECT_EQ(r.status, RunStatus::Failed);
    EXPECT_EQ(r.DisplayText(), "「" + std::string(c.file) + "」を書き込めません。");
    std::set<std::string> hidden;
    for (const auto& e : files::ListFiles(work.path()))
      if (e.hidden) hidden.insert(e.name);
    EXPECT_EQ(hidden, std::set<std::string>{}) << "nothing left behind";
    EXPECT_EQ(Names(work.path()), before) << "none of the run's files";

    const RunResult again = c.session ? session.Run(in, host, members::StandardPasses())
                                      : RunCalculation(in, host, members::StandardPasses());
    EXPECT_EQ(again.status, RunStatus::Completed) << again.DisplayText();
    EXPECT_TRUE(files::FileExists(work / c.file));
  }
}

}  // namespace
}  // namespace mirn::calc
