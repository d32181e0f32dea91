// What a save waits for: 上書保存 and 圧縮保存 of the computed project of
// eleven floors (its loose files) right after opening it, when the open's
// writes into the working folder have not reached the disk yet; once on a
// quiet disk and once while another process writes 1 GiB beside the
// project (the save starts when half of it is written; the file goes
// afterwards).
//
// Each figure is taken in a process of its own, which copies the prepared
// project, lets the disk take the copy, opens the project and times the
// save alone. With MIRN_BASELINE_BUILD set to the build folder of another
// revision holding this benchmark, that build's processes run round for
// round with this build's, the two taking turns to go first; the table
// gives both builds' figures, their ratios, and each build's loaded time
// against its quiet one (the README tells how an older revision gets this
// benchmark).
// The figures are taken in a folder made in the current folder (the
// build's, as ctest runs it), so on the disk the program works on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/project_commands.h"
#include "app/project_dialog_logic.h"
#include "calc/calc_run.h"
#include "calc_test_support.h"
#include "cost_figures.h"
#include "members/standard_passes.h"
#include "platform/files.h"
#include "platform/scripted_dialogs.h"
#include "platform/settings.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using namespace cost;

constexpr const char* kOneVariable = "MIRN_SAVEWAIT_ONE";
constexpr int kDefaultRounds = 5;
constexpr long long kLoadBytes = 1LL << 30;
constexpr long long kLoadStartBytes = kLoadBytes / 2;

// A process writing kLoadBytes to a file, unforced, as a large copy does.
class DiskLoad {
 public:
  explicit DiskLoad(std::string path) : path_(std::move(path)) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      static char block[1 << 20];
      for (std::size_t i = 0; i < sizeof block; ++i) block[i] = static_cast<char>(i * 7);
      for (long long done = 0; fd >= 0 && done < kLoadBytes; done += sizeof block)
        if (::write(fd, block, sizeof block) != static_cast<ssize_t>(sizeof block)) break;
      ::_exit(0);
    }
    // Under way: half of it written.
    struct stat st {};
    while (pid_ > 0 && (::stat(path_.c_str(), &st) != 0 || st.st_size < kLoadStartBytes)) ::usleep(2000);
  }
  ~DiskLoad() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::unlink(path_.c_str());
  }
  bool Running() const { return pid_ > 0; }

 private:
  std::string path_;
  pid_t pid_ = -1;
};

// Opens a copy of the project in root and times the save that follows.
Figures OpenedThenSaved(const std::string& input, const std::string& root, bool compressed, bool loaded) {
  const std::string project = root + "/P";
  files::CreateFolder(project);
  test::CopyFiles(input, project);
  ProgramState st;
  st.ProgDir = root + "/prog";
  st.SharedPath = st.ProgDir + "/";
  files::CreateFolder(st.ProgDir);
  Settled(root);
  OpenView view(st, project);
  ProjectCommands commands(st, view);
  commands.mn_Smn_102Click();
  EXPECT_TRUE(view.MainPanelShown());
  std::unique_ptr<DiskLoad> load;
  if (loaded) {
    load = std::make_unique<DiskLoad>(root + "/load.bin");
    EXPECT_TRUE(load->Running());
  }
  FileFormLogic form(st, {});
  form.FormShow(FileFormPage::Save);
  Timer t;
  t.Time([&] { compressed ? form.bt_File23Click() : form.bt_File21Click(); });
  load.reset();
  EXPECT_EQ(st.FileResult, 1);
  return t.total;
}

struct Operation {
  const char* key;
  const char* label;
  bool compressed, loaded;
};

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> ops = {
      {"save", "上書保存 after opening", false, false},
      {"save-loaded", "上書保存 after opening, 1 GiB written beside", false, true},
      {"packed", "圧縮保存 after opening", true, false},
      {"packed-loaded", "圧縮保存 after opening, 1 GiB written beside", true, true},
  };
  return ops;
}

// The computed project: the calculation fixture with every floor run.
std::string Prepare(const std::string& root) {
  const std::string computed = root + "/computed";
  test::RunFixtureWriter({"calc-benchmark", computed});
  calc::CalcHost host;
  calc::CalcSession session;
  const int floors = test::InputsOf(computed, 1).FloorCount;
  for (int f = 1; f <= floors; ++f)
    EXPECT_EQ(session.Run(test::InputsOf(computed, f), host, members::StandardPasses()).status,
              calc::RunStatus::Completed);
  return computed;
}

TEST(SaveWait, SavesAfterOpeningQuietAndBesideALargeWrite) {
  if (const char* one = std::getenv(kOneVariable)) {
    // <operation>:<prepared project>:<folder to work in>
    const std::string spec = one;
    const auto a = spec.find(':'), b = spec.find(':', a + 1);
    ASSERT_NE(b, std::string::npos);
    const std::string key = spec.substr(0, a), input = spec.substr(a + 1, b - a - 1), root = spec.substr(b + 1);
    ScriptedDialogs dialogs([](const std::string& m) { ADD_FAILURE() << "dialog: " << m; });
    SetDialogService(&dialogs);
    settings::SetSettingsFile(root + "/registry.ini");
    Figures f;
    for (const Operation& op : Operations())
      if (key == op.key) f = OpenedThenSaved(input, root, op.compressed, op.loaded);
    settings::SetSettingsFile("");
    SetDialogService(nullptr);
    std::printf("savewait figures cpu=%.6f wall=%.6f\n", f.cpu, f.wall);
    return;
  }
  const char* env = std::getenv("MIRN_BASELINE_BUILD");
  const std::string baseline = env ? std::string(env) + "/tests/commitcost/test_savewait_benchmark" : "";
  const char* roundsText = std::getenv("MIRN_SAVEWAIT_ROUNDS");
  const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : kDefaultRounds;
  std::string made = (std::filesystem::current_path() / "savewait-XXXXXX").string();
  ASSERT_NE(::mkdtemp(made.data()), nullptr);
  const std::string input = Prepare(made);
  ASSERT_FALSE(testing::Test::HasFailure());
  std::printf("the project: %zu files\n", files::ListFiles(input).size());
  const std::string work = made + "/run";
  const std::string loadBefore = LoadAverage();
  std::map<std::string, Series> base, mine;
  Labels labels;
  for (const Operation& op : Operations()) labels.emplace_back(op.key, op.label);
  TakeRounds(
      rounds, labels, baseline,
      [&](const std::string& program, const std::string& key, Figures& out) {
        files::DeleteFolderTree(work);
        files::CreateFolder(work);
        const bool ok = Measure(program, "SaveWait.*", std::string(kOneVariable).append("=") + key + ":" + input + ":" + work,
                                "savewait", out);
        files::DeleteFolderTree(work);
        return ok;
      },
      base, mine);
  files::DeleteFolderTree(made);
  const bool withBase = !baseline.empty();
  PrintTable(rounds, loadBefore, labels, base, mine, withBase, 52);
  // Wall medians: loaded against quiet, and against the baseline; the
  // aim is 1.5 at most.
  std::printf("\nwall, median ratios (aim: 1.5 at most)\n");
  for (const char* quiet : {"save", "packed"}) {
    const std::string loaded = std::string(quiet) + "-loaded";
    const double mineQuiet = Median(mine[quiet].wall), mineLoaded = Median(mine[loaded].wall);
    std::printf("%-8s this build loaded / quiet %5.2f", quiet, mineLoaded / mineQuiet);
    RecordProperty(loaded + "_to_quiet", std::to_string(mineLoaded / mineQuiet));
    if (withBase) {
      const double baseQuiet = Median(base[quiet].wall), baseLoaded = Median(base[loaded].wall);
      std::printf("   baseline loaded / quiet %5.2f   this / base: quiet %5.2f, loaded %5.2f", baseLoaded / baseQuiet,
                  mineQuiet / baseQuiet, mineLoaded / baseLoaded);
      RecordProperty(std::string(quiet) + "_to_base", std::to_string(mineQuiet / baseQuiet));
    }
    std::printf("\n");
  }
}

}  // namespace
}  // namespace mirn
