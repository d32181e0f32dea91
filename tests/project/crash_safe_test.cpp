// A save killed at any step: the program is stopped (in a child process)
// before its k-th file operation, for every k, during a plain save, a merge
// then a save, and a compressed save. The next open finds the project
// exactly as it was before the save or as the save makes it, never mixed,
// with no hidden leftover, and opens it. Also: what a record left by a
// killed save does when the folder changed since, and save-as over a
// project that has a left working folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/project_data.h"
#include "app/project_dialog_logic.h"
#include "app/project_folder_ops.h"
#include "app/project_merge.h"
#include "core/folder_helpers.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/lha_archive.h"
#include "platform/scripted_dialogs.h"
#include "platform/settings.h"
#include "file_set_kills.h"
#include "project_rig.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using test::Contents;
using test::Differences;
using test::HiddenLeft;
using test::KilledCommit;
using test::kKilled;
using test::Members;
using test::PlainContents;

const std::string kLeftQuestion =
    "この物件は前回の作業が、正常終了していません。\r\r前回、作業中の物件を読込みますか。";

enum class Scenario { Save, MergeThenSave, CompressedSave };
const char* NameOf(Scenario s) {
  return s == Scenario::Save ? "plain save" : s == Scenario::MergeThenSave ? "merge then save" : "compressed save";
}

// The footing project opened into its working folder, edited for a plain
// or compressed save: other footing sections (one file changed); for the
// plain save also the input defaults of the old layout in place of the new
// ones and three section lists gone (one file added, four gone). The merge scenario merges in the child, before its save.
struct KillRig {
  KillRig(const std::string& fixtures, Scenario s) : scenario(s), fixtures(fixtures) {
    settings::SetSettingsFile(root / "registry.ini");
    test::PlaceFootingProject(fixtures, root.path(), project, st);
    EXPECT_TRUE(SyncProjectFolder(project, st.WorkDir, 1));
    if (scenario != Scenario::MergeThenSave) {
      files::CopyFile(fixtures + "/source/FootingLstNew.mrn", st.WorkPath + "FootingLstNew.mrn");
      if (scenario == Scenario::Save) {
        files::CopyFile(fixtures + "/old/RangeMax.mrn", st.WorkPath + "RangeMax.mrn");
        for (const char* gone : {"RangeMaxNew.mrn", "NunoLst.mrn", "SlabVoidLstNew.mrn", "RPlateVoidLstNew.mrn"})
          files::DeleteFile(st.WorkPath + gone);
      }
    }
  }
  ~KillRig() {
    files::SetFaultHook(nullptr);
    settings::SetSettingsFile("");
  }

  // The command as the user gives it; FileResult.
  int Run() {
    if (scenario == Scenario::MergeThenSave && !Tougou(fixtures + "/source/", st.WorkPath, {true, true, false, false}).ok)
      return 7;
    FileFormLogic form(st, {});
    form.FormShow(FileFormPage::Save);
    if (scenario == Scenario::CompressedSave)
      form.bt_File23Click();
    else
      form.bt_File21Click();
    return st.FileResult;
  }

  Scenario scenario;
  std::string fixtures;
  test::TempDir root;
  std::string project = root / "P";
  ProgramState st;
};

// The file-changing operations (write, rename, delete) of a command, or
// every operation with reads too. A kill before a sync is the kill after
// the operation before it.
bool Counted(std::string_view op, bool withReads) { return op != "sync" && (withReads || op != "read"); }

int CountOperations(const std::string& fixtures, Scenario s, bool withReads, Contents& saved, Contents& working) {
  KillRig rig(fixtures, s);
  ScriptedDialogs dialogs([](const std::string& m) { ADD_FAILURE() << m; });
  SetDialogService(&dialogs);
  int n = 0;
  files::SetFaultHook([&](std::string_view op, const std::string&) {
    n += Counted(op, withReads) ? 1 : 0;
    return true;
  });
  EXPECT_EQ(rig.Run(), 1);
  files::SetFaultHook(nullptr);
  SetDialogService(nullptr);
  saved = PlainContents(rig.project);
  working = PlainContents(rig.st.WorkDir);
  return n;
}

struct Tally {
  int runs = 0, killed = 0, old = 0, fresh = 0;
};

// One kill at operation k (every operation when k is beyond them), then
// the next open, checked.
void KillAndReopen(const std::string& fixtures, Scenario s, bool withReads, int k, const Contents& saved,
                   const Contents& savedWorking, Tally& tally) {
  SCOPED_TRACE(std::string(NameOf(s)) + ", killed before operation " + std::to_string(k));
  KillRig rig(fixtures, s);
  const Contents before = PlainContents(rig.project);
  const Contents workingBefore = PlainContents(rig.st.WorkDir);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ScriptedDialogs quiet([](const std::string&) {});
    SetDialogService(&quiet);
    int seen = 0;
    files::SetFaultHook([&](std::string_view op, const std::string&) {
      if (Counted(op, withReads) && seen++ == k) ::_exit(kKilled);
      return true;
    });
    ::_exit(rig.Run() == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const bool killed = WEXITSTATUS(status) == kKilled;
  ASSERT_TRUE(killed || WEXITSTATUS(status) == 0) << "the save reported a failure";
  ++tally.runs;
  tally.killed += killed ? 1 : 0;

  // The next open: the merge scenario takes the left working folder back,
  // the others open the project afresh.
  const bool takeBack = s == Scenario::MergeThenSave;
  ProgramState st;
  st.ProgDir = rig.st.ProgDir;
  st.SharedPath = rig.st.SharedPath;
  test::ScopedDialogs dialogs;
  dialogs->Expect(takeBack ? DialogResult::Yes : DialogResult::No, kLeftQuestion);
  FileFormLogic form(st, {});
  form.FormShow(FileFormPage::Open);
  form.TreeChanged(rig.project);
  form.bt_File11Click();
  ASSERT_EQ(st.FileResult, 1);

  const Contents after = PlainContents(rig.project);
  const bool isOld = after == before, isNew = after == saved;
  EXPECT_TRUE(isOld || isNew) << "the project is mixed";
  EXPECT_TRUE(killed || isNew);
  tally.old += isOld && !isNew ? 1 : 0;
  tally.fresh += isNew ? 1 : 0;
  EXPECT_EQ(HiddenLeft(rig.project), std::vector<std::string>{});
  EXPECT_EQ(HiddenLeft(st.WorkDir), std::vector<std::string>{});
  const Contents working = PlainContents(st.WorkDir);
  if (takeBack) {
    // Before the merge, merged, or merged and saved (the name file rewritten).
    Contents merged = savedWorking;
    merged["物件名.Txt"] = workingBefore.at("物件名.Txt");
    EXPECT_TRUE(working == workingBefore || working == merged || working == savedWorking)
        << "the working folder is mixed: " << Differences(working, workingBefore) << " / "
        << Differences(working, savedWorking);
  } else if (s == Scenario::CompressedSave && isNew) {
    // Unpacked from the archive: its members.
    EXPECT_EQ(working, Members(test::ReadBytes(files::Join(rig.project, kArchiveFileName))));
  } else {
    EXPECT_EQ(working, after);
  }
  TInputDefaultsRec defaults;
  EXPECT_EQ(Data_Read(st, defaults), DataReadResult::Loaded);
  DeleteFolderTree(st.WorkDir);
}

void Sweep(Scenario s, bool withReads, int every) {
  const std::string& fixtures = test::WrittenFixtures("save-sets");
  Contents saved, savedWorking;
  const int n = CountOperations(fixtures, s, withReads, saved, savedWorking);
  ASSERT_GT(n, 5);
  Tally tally;
  // Every k-th point (every point of a short command), the last one and a
  // run past the end (no kill).
  if (n <= 30) every = 1;
  for (int k = 0; k <= n; k += (k + every < n || k == n - 1) ? every : std::max(1, n - k - 1)) {
    KillAndReopen(fixtures, s, withReads, k, saved, savedWorking, tally);
    if (testing::Test::HasFatalFailure()) return;
    if (k == n) break;
  }
  std::cout << NameOf(s) << (withReads ? " (every operation)" : " (file-changing operations)") << ": " << n
            << " operations, " << tally.runs << " runs, " << tally.killed << " killed; next open: " << tally.old
            << " old, " << tally.fresh << " new, " << tally.runs - tally.old - tally.fresh << " mixed\n";
}

TEST(CrashSafe, AKilledSaveLeavesTheOldOrTheNewProject) {
  for (Scenario s : {Scenario::Save, Scenario::MergeThenSave, Scenario::CompressedSave}) Sweep(s, false, 3);
}

// Every operation, reads too (a kill before a read stands for the kill
// before the next change; slow).
TEST(CrashSafeSlow, AKilledSaveAtEveryOperation) {
  if (!std::getenv("MIRN_CRASHSAFE_SWEEP")) GTEST_SKIP() << "run by test_crashsafe_sweep (label slow)";
  for (Scenario s : {Scenario::Save, Scenario::MergeThenSave, Scenario::CompressedSave}) Sweep(s, true, 1);
}

// A record whose files changed since (the Windows edition saved the project
// in between) is not acted on: only its leftovers go.
TEST(CrashSafe, ARecordIsActedOnOnlyWhileTheFolderMatchesIt) {
  test::TempDir root;
  const std::string dir = root / "f";
  files::CreateFolder(dir);
  auto put = [&](const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(files::WriteFileAtomic(files::Join(dir, name), std::string_view(bytes)));
  };
  const Contents oldSet = {{"A", "a1"}, {"B", "b1"}, {"C", "c1"}};
  const Contents newSet = {{"A", "a2"}, {"B", "b2"}};
  // After the record is written: A aside (1), new A in (2), B aside (3),
  // new B in (4), C aside (5), the set-aside copies deleted (6-8), the
  // record deleted (9).
  struct Row {
    const char* label;
    int killAt;
    std::function<void(pid_t child)> meanwhile;  // what happens to the folder before the next open
    FileSet::Recovery recovery;
    Contents expected;
  } rows[] = {
      {"killed before the record", 0, [](pid_t) {}, FileSet::Recovery::None, oldSet},
      {"killed after the record", 1, [](pid_t) {}, FileSet::Recovery::Forward, newSet},
      {"killed between the files", 3, [](pid_t) {}, FileSet::Recovery::Forward, newSet},
      {"killed before the last removal", 5, [](pid_t) {}, FileSet::Recovery::Forward, newSet},
      {"killed while clearing", 7, [](pid_t) {}, FileSet::Recovery::Forward, newSet},
      {"killed before the record went", 9, [](pid_t) {}, FileSet::Recovery::Forward, newSet},
      // A staged copy that is gone cannot be put in: the old files come back.
      {"a staged copy lost", 3,
       [&](pid_t child) { files::DeleteFile(files::Join(dir, ".B.~set" + std::to_string(child))); },
       FileSet::Recovery::Back, oldSet},
      // Another program saved B since: the folder stays as it is.
      {"saved since by another program", 3, [&](pid_t) { put("B", "b3"); }, FileSet::Recovery::Cleared,
       {{"A", "a2"}, {"B", "b3"}, {"C", "c1"}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    files::DeleteFolderTree(dir);
    files::CreateFolder(dir);
    put("A", "a1");
    put("B", "b1");
    put("C", "c1");
    const pid_t child = KilledCommit(dir, r.killAt);
    ASSERT_NE(child, -1);
    r.meanwhile(child);
    EXPECT_FALSE(HiddenLeft(dir).empty()) << "the staged copies are there";
    EXPECT_EQ(FileSet::Recover(dir), r.recovery);
    EXPECT_EQ(PlainContents(dir), r.expected);
    EXPECT_EQ(HiddenLeft(dir), std::vector<std::string>{});
  }
}

// The program started after a kill while a set was swapped into its own
// working folder: the swap is completed before the new project is set up.
TEST(CrashSafe, StartingAfterAKillSettlesTheProgramFoldersWorkingFolder) {
  test::ProjectRig rig;
  const std::string tmp = rig.prog + "/Tmp";
  files::CreateFolder(tmp);
  for (const auto& [name, bytes] : std::map<std::string, std::string>{{"A", "a1"}, {"B", "b1"}, {"C", "c1"}})
    ASSERT_TRUE(files::WriteFileAtomic(files::Join(tmp, name), std::string_view(bytes)));
  ASSERT_NE(KilledCommit(tmp, 3), -1);
  rig.window->WMNewProject();
  const Contents after = PlainContents(tmp);
  EXPECT_EQ(after.at("A"), "a2");
  EXPECT_EQ(after.at("B"), "b2");
  EXPECT_EQ(after.count("C"), 0u);
  EXPECT_EQ(HiddenLeft(tmp), std::vector<std::string>{});
}

// A name file that cannot be written in the working folder fails the save;
// the project keeps what it held.
TEST(CrashSafe, AFailedWriteOfTheNameFileIsAFailedSave) {
  const std::string& fixtures = test::WrittenFixtures("save-sets");
  for (Scenario s : {Scenario::Save, Scenario::CompressedSave}) {
    SCOPED_TRACE(NameOf(s));
    KillRig rig(fixtures, s);
    const Contents before = PlainContents(rig.project);
    test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok,
                    "データの保存に失敗しました。\r\r物件の存在するドライブの領域が\r\r足りない可能性があります。\r\r");
    files::SetFaultHook([&](std::string_view op, const std::string& path) {
      return !(op == "write" && files::FileName(path) == "物件名.Txt" && files::ParentFolder(path) == rig.st.WorkDir);
    });
    EXPECT_EQ(rig.Run(), 7);
    files::SetFaultHook(nullptr);
    EXPECT_EQ(PlainContents(rig.project), before);
  }
}

// Save-as over a project whose last work was not ended: its working folder
// goes with its data, so reopening loads the project saved, asking nothing.
TEST(CrashSafe, SaveAsOverAProjectRemovesItsLeftWorkingFolder) {
  const std::string& fixtures = test::WrittenFixtures("save-sets");
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    test::ProjectRig rig;
    rig.window->WMNewProject();
    rig.RunPosted();
    // The project saved over, with a working folder a killed program left.
    const std::string target = rig.projects + "/Old";
    files::CreateFolder(target + "/Tmp");
    test::CopyFiles(fixtures + "/footing", target);
    test::CopyFiles(fixtures + "/footing", target + "/Tmp");
    // The project open: the merge source, saved under the name "Old".
    const std::string open = rig.projects + "/Open";
    files::CreateFolder(open);
    test::CopyFiles(fixtures + "/source", open);
    rig.ScriptOpen(open);
    rig.window->mn_Smn_102Click();
    ASSERT_EQ(rig.St().WorkDir, open + "/Tmp");
    const Bytes sections = test::ReadBytes(open + "/Tmp/FootingLstNew.mrn");
    rig.dialogs->Expect(test::Warn(DialogResult::Yes,
                                   compressed ? "この物件はすでに存在しています。\r\r上書きしますか。上書きすると以前のデータは削除されます。"
                                              : "この物件はすでに存在しています。\r\r上書きしますか。\r\r上書きすると以前のデータは削除されます。",
                                   DialogButtons::YesNo));
    rig.fileScript.push_back([&](TFileForm& f) {
      f.ChooseFolder(rig.projects);
      f.TypeFolderName("Old");
      f.Press(compressed ? f.bt_File33 : f.bt_File31);
    });
    rig.window->mn_Smn_122Click();
    ASSERT_EQ(rig.St().FileResult, 1);
    EXPECT_FALSE(files::FolderExists(target + "/Tmp"));
    EXPECT_TRUE(files::FolderExists(open + "/Tmp")) << "the working folder in use stays";

    // Reopening "Old" asks nothing and loads the sections saved.
    rig.ScriptOpen(target);
    rig.window->mn_Smn_102Click();
    ASSERT_EQ(rig.St().WorkDir, target + "/Tmp");
    EXPECT_EQ(test::ReadBytes(target + "/Tmp/FootingLstNew.mrn"), sections);
  }
}

}  // namespace
}  // namespace mirn
