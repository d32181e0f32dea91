// What the program's writes cost, operation by operation: the calculation
// run of an eleven-floor project of 514 members, the gathering of ten
// earthwork floors with their runs, 上書保存 of a computed project that
// rewrites every file, closing the plan window over 2,000 footings, and
// opening a project of loose files.
//
// Each figure is taken in a process of its own, which copies its prepared
// folder, lets the disk take what the copy wrote, and times the operation
// alone (CPU and wall). With MIRN_BASELINE_BUILD set to the build folder of
// another revision holding this benchmark, that build's processes run
// round for round with this build's, the two taking turns to go first, and
// the table gives both builds' least and median figures and their ratios.
// The folders are prepared once by this build (in MIRN_COMMITCOST_KEEP,
// kept there, when it names a new folder: one figure can then be taken by
// hand with MIRN_COMMITCOST_ONE=<operation>:<its folder>); the load average
// of the machine is printed before and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/project_commands.h"
#include "app/project_data.h"
#include "app/project_dialog_logic.h"
#include "calc/calc_run.h"
#include "calc_test_support.h"
#include "cost_figures.h"
#include "members/standard_passes.h"
#include "plan/plan_session.h"
#include "platform/files.h"
#include "platform/scripted_dialogs.h"
#include "support/opened_project.h"
#include "support/test_support.h"
#include "totals/totals_gathering.h"

namespace mirn {
namespace {

using namespace cost;

constexpr const char* kOneVariable = "MIRN_COMMITCOST_ONE";
constexpr int kDefaultRounds = 7;

ProgramState Loaded(const std::string& dir) {
  ProgramState s;
  s.WorkDir = dir;
  s.WorkPath = dir + "/";
  s.ProgDir = dir;
  s.SharedPath = dir + "/";
  TInputDefaultsRec defaults;
  EXPECT_EQ(Data_Read(s, defaults), DataReadResult::Loaded);
  return s;
}

// ------------------------------------------------------------ operations

// Every floor through the standard passes in one calculation session.
Figures CalcRun(const std::string& input, const std::string& dir) {
  test::CopyFiles(input, dir);
  Settled(dir);
  calc::CalcHost host;
  const calc::CalcInputs first = test::InputsOf(dir, 1);
  EXPECT_EQ(first.FloorCount, 11);
  calc::CalcSession session;
  Timer t;
  for (int f = 1; f <= first.FloorCount; ++f) {
    const calc::CalcInputs in = test::InputsOf(dir, f);
    calc::RunResult r;
    t.Time([&] { r = session.Run(in, host, members::StandardPasses()); });
    EXPECT_EQ(r.status, calc::RunStatus::Completed) << f << ": " << r.DisplayText();
  }
  return t.total;
}

// The gathering of every floor with its runs.
Figures Gathering(const std::string& input, const std::string& dir) {
  test::CopyFiles(input, dir);
  Settled(dir);
  ProgramState state = Loaded(dir);
  totals::GatheredTotals target;
  target.ItemList = totals::DefaultAddItems();
  target.NextFreeItem = 7;
  totals::TotalsGathering gathering(state, target, totals::DirectFloorCalculation());
  Timer t;
  t.Time([&] { gathering.GatherAllFloors(); });
  EXPECT_TRUE(gathering.Messages().empty()) << gathering.Messages().front();
  EXPECT_FALSE(target.DetailLists[totals::kExcavationItem].empty());
  return t.total;
}

// 上書保存 of the computed project in its working folder over a project
// folder whose every file differs in its last byte.
Figures Save(const std::string& input, const std::string& dir) {
  const std::string project = dir + "/P", work = project + "/Tmp";
  files::CreateFolder(work);
  test::CopyFiles(input, work);
  for (const auto& e : files::ListFiles(input)) {
    Bytes b = test::ReadBytes(files::Join(input, e.name));
    if (b.empty())
      b.push_back('x');
    else
      b.back() ^= 0x5a;
    test::WriteBytes(files::Join(project, e.name), b);
  }
  Settled(dir);
  ProgramState st;
  st.ProgDir = dir + "/prog";
  st.SharedPath = st.ProgDir + "/";
  files::CreateFolder(st.ProgDir);
  st.ProjectDir = st.SaveDir = project;
  st.WorkDir = work;
  st.WorkPath = work + "/";
  FileFormLogic form(st, {});
  form.FormShow(FileFormPage::Save);
  Timer t;
  t.Time([&] { form.bt_File21Click(); });
  EXPECT_EQ(st.FileResult, 1);
  for (const auto& e : files::ListFiles(input))
    EXPECT_EQ(test::ReadBytes(files::Join(project, e.name)), test::ReadBytes(files::Join(input, e.name))) << e.name;
  return t.total;
}

// Closing the plan window after the calculation of floor 1.
Figures PlanClose(const std::string& input, const std::string& dir) {
  test::CopyFiles(input, dir);
  ProgramState state = test::OpenedProject(dir);
  plan::PlanSession s(state, nullptr);
  EXPECT_TRUE(s.Open({}));
  s.store->exca.YoboriTargets.fill(1);
  s.store->exca.CurrentGL = 0;
  EXPECT_TRUE(s.Calculate(false).done);
  Settled(dir);
  // A close that fails asks, and any dialog fails the figure.
  Timer t;
  t.Time([&] { s.Close(); });
  return t.total;
}

Figures Open(const std::string& input, const std::string& dir) {
  const std::string project = dir + "/P";
  files::CreateFolder(project);
  test::CopyFiles(input, project);
  Settled(dir);
  ProgramState st;
  st.ProgDir = dir + "/prog";
  st.SharedPath = st.ProgDir + "/";
  files::CreateFolder(st.ProgDir);
  OpenView view(st, project);
  ProjectCommands commands(st, view);
  Timer t;
  t.Time([&] { commands.mn_Smn_102Click(); });
  EXPECT_TRUE(view.MainPanelShown());
  for (const auto& e : files::ListFiles(input)) EXPECT_TRUE(files::FileExists(project + "/Tmp/" + e.name)) << e.name;
  return t.total;
}

struct Operation {
  const char* key;
  const char* label;
  Figures (*run)(const std::string& input, const std::string& dir);
};

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> ops = {
      {"calc", "calculation run, 11 floors / 514 members", CalcRun},
      {"totals", "totals gathering, 10 floors with their runs", Gathering},
      {"save", "save over every file of the computed project", Save},
      {"planclose", "closing the plan window, 2,000 footings", PlanClose},
      {"open", "opening the computed project, loose files", Open},
  };
  return ops;
}

// ------------------------------------------------------------ the driver

// The folders each operation starts from, made by this build.
std::map<std::string, std::string> Prepare(const std::string& root) {
  const std::string calc = root + "/calc", computed = root + "/computed", grids = root + "/grids",
                    gathering = root + "/gathering";
  test::RunFixtureWriter({"calc-benchmark", calc});
  test::RunFixtureWriter({"footing-grids", grids, "2000"});
  test::RunFixtureWriter({"gathering-benchmark", gathering});
  // The computed project: every floor run.
  files::CreateFolder(computed);
  test::CopyFiles(calc, computed);
  {
    calc::CalcHost host;
    calc::CalcSession session;
    const int floors = test::InputsOf(computed, 1).FloorCount;
    for (int f = 1; f <= floors; ++f)
      EXPECT_EQ(session.Run(test::InputsOf(computed, f), host, members::StandardPasses()).status,
                calc::RunStatus::Completed);
  }
  // The excavation of every earthwork floor, computed and saved by the plan.
  {
    ProgramState plan = Loaded(gathering);
    EXPECT_EQ(plan.ProjectHeader.Basements(), 9);
    plan::PlanSession s(plan, nullptr);
    EXPECT_TRUE(s.Open({}));
    for (int f = 1; f <= 10; ++f) {
      if (f > 1) s.ChangeFloor(f);
      s.store->exca.YoboriTargets.fill(1);
      EXPECT_TRUE(s.Calculate(false).done) << "floor " << f;
    }
    s.Close();
  }
  return {{"calc", calc}, {"totals", gathering}, {"save", computed}, {"planclose", grids + "/n2000"},
          {"open", computed}};
}

// One operation in a process of the program; false when it failed.
bool Measure(const std::string& program, const std::string& op, const std::string& input, Figures& out) {
  return cost::Measure(program, "CommitCost.*", std::string(kOneVariable) + "=" + op + ":" + input, "commitcost", out);
}

TEST(CommitCost, EveryOperationAgainstTheBaseline) {
  if (const char* one = std::getenv(kOneVariable)) {
    const std::string spec = one;
    const auto colon = spec.find(':');
    ASSERT_NE(colon, std::string::npos);
    const std::string key = spec.substr(0, colon), input = spec.substr(colon + 1);
    ScriptedDialogs dialogs([](const std::string& m) { ADD_FAILURE() << "dialog: " << m; });
    SetDialogService(&dialogs);
    test::TempDir dir;
    Figures f;
    for (const Operation& op : Operations())
      if (key == op.key) f = op.run(input, dir.path());
    SetDialogService(nullptr);
    std::printf("commitcost figures cpu=%.6f wall=%.6f\n", f.cpu, f.wall);
    return;
  }
  const char* env = std::getenv("MIRN_BASELINE_BUILD");
  const std::string baseline = env ? std::string(env) + "/tests/commitcost/test_commitcost_benchmark" : "";
  const char* roundsText = std::getenv("MIRN_COMMITCOST_ROUNDS");
  const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : kDefaultRounds;
  test::TempDir temporary;
  const char* keep = std::getenv("MIRN_COMMITCOST_KEEP");
  const auto inputs = Prepare(keep ? keep : temporary.path());
  ASSERT_FALSE(testing::Test::HasFailure());
  const std::string loadBefore = LoadAverage();
  std::map<std::string, Series> base, mine;
  Labels labels;
  for (const Operation& op : Operations()) labels.emplace_back(op.key, op.label);
  TakeRounds(
      rounds, labels, baseline,
      [&](const std::string& program, const std::string& key, Figures& out) {
        return Measure(program, key, inputs.at(key), out);
      },
      base, mine);
  const bool withBase = !baseline.empty();
  PrintTable(rounds, loadBefore, labels, base, mine, withBase, 62);
  for (const Operation& op : Operations()) {
    if (withBase)
      RecordProperty(std::string(op.key) + "_wall_ratio",
                     std::to_string(Median(mine[op.key].wall) / Median(base[op.key].wall)));
  }
}

}  // namespace
}  // namespace mirn
