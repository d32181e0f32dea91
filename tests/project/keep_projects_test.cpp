// データ統合 asks before it removes this edition's formula items; 物件削除
// never takes another project or a working folder in use below the
// project, leaves the whole project or none when it is cut short or fails,
// and tells a delete that removed nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_commands.h"
#include "app/project_dialog_logic.h"
#include "app/project_merge.h"
#include "core/folder_helpers.h"
#include "core/project_folder_names.h"
#include "file_set_kills.h"
#include "formulaitems/opt_sheet.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "two_copies.h"

namespace mirn {
namespace {

namespace fs = std::filesystem;
using test::AnsweringDialogs;
using test::Box;
using test::Contents;
using test::Deleted;
using test::DeleteWithDialog;
using test::KeptText;
using test::Differences;
using test::PausedChild;
using test::PlainContents;
using test::Put;
using test::Scene;
using test::kNoProjectHere;
using test::Text;
using test::Tree;

// --- データ統合 and this edition's formula items ------------------------------

DialogExpectation Warn(DialogResult answer, const std::string& text) {
  return {answer, text, DialogKind::Warning, DialogButtons::OkCancel, std::nullopt, false};
}

// The open project (with its working folder Tmp) and the source of the
// merge-formula-items fixture, copied under root; st names the open one.
struct FormulaScene {
  FormulaScene(const std::string& open, const std::string& source) {
    const std::string& fixtures = test::WrittenFixtures("merge-formula-items");
    files::CreateFolder(project + "/Tmp");
    test::CopyFiles(fixtures + "/" + open, project);
    test::CopyFiles(fixtures + "/" + open + "/Tmp", project + "/Tmp");
    files::CreateFolder(src);
    test::CopyFiles(fixtures + "/" + source, src);
    st.ProgDir = root / "prog";
    st.SharedPath = st.ProgDir + "/";
    files::CreateFolder(st.ProgDir);
    st.ProjectDir = st.SaveDir = project;
    st.WorkDir = project + "/Tmp";
    st.WorkPath = st.WorkDir + "/";
    st.LastProjectDir = src;
    // 1 basement + 2 floors + 0 penthouses + 1, as the fixture's headers give.
    st.FloorCount = 4;
  }
  test::TempDir root;
  std::string project = root / "Open", src = root / "Source";
  ProgramState st;
};

// The merge with the boxes as the dialog sets them, plus リスト or 建具 and
// perhaps 計算式; every question answered OK but the formula items' one.
// Then 上書保存, the project opened again and its formula sheet read:
// D's entries are its own unless the formula items were merged.
TEST(KeepFormulaItems, TheMergeAsksBeforeItRemovesTheOpenProjectsFormulaItems) {
  constexpr const char* kFormulaQuestion =
      " ]\r\r上記の物件には、すでに計算式データが、存在します。\r\r"
      "データ統合すると、上記物件の計算式データは削除されます。\r\rデータ統合を実行してよろしいですか。\r\r";
  struct Row {
    const char* label;
    const char* open;
    const char* openName;
    const char* source;
    MergeGroup extra;  // checked by the user
    bool formula;      // 計算式 checked by the user
    DialogResult formulaAnswer;
    int footing, girder;  // entries of the sheet after the save and the reopen
    const char* firstFooting;
  } rows[] = {
      // D's own: "OptSecNumNew.mrn" counts 2 footing entries, 16,400 / 8,200 = 2 records E1, E2.
      {"this edition, リスト from a source without formula items", "NewOpen", "物件Ｄ", "Plain",
       MergeGroup::SectionLists, false, DialogResult::Ok, 2, 0, "E1"},
      {"this edition, 建具 from a source without formula items", "NewOpen", "物件Ｄ", "Plain", MergeGroup::Openings,
       false, DialogResult::Ok, 2, 0, "E1"},
      {"this edition, リスト from a source with formula items", "NewOpen", "物件Ｄ", "Formula",
       MergeGroup::SectionLists, false, DialogResult::Ok, 2, 0, "E1"},
      // Cancel to the question: nothing merged.
      {"this edition, 計算式 checked, キャンセル", "NewOpen", "物件Ｄ", "Formula", MergeGroup::SectionLists, true,
       DialogResult::Cancel, 2, 0, "E1"},
      // F's: 1 girder entry (8,200 bytes), no footing entry.
      {"this edition, 計算式 checked, OK", "NewOpen", "物件Ｄ", "Formula", MergeGroup::Openings, true,
       DialogResult::Ok, 0, 1, nullptr},
      // The older edition's "OptSecNum.mrn" counts 2 footing entries, converted at the sheet.
      {"older edition, 建具 from a source without formula items", "OldOpen", "物件Ｅ", "Plain",
       MergeGroup::Openings, false, DialogResult::Ok, 2, 0, nullptr},
      {"older edition, 計算式 checked, キャンセル", "OldOpen", "物件Ｅ", "Plain", MergeGroup::Openings, true,
       DialogResult::Cancel, 2, 0, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    FormulaScene m(row.open, row.source);
    const Contents before = PlainContents(m.st.WorkDir);
    {
      test::ScopedDialogs dialogs;
      MergeLogic logic(m.st);
      logic.FormShow();
      // The open project holds data of every group: nothing starts checked.
      for (MergeGroup g : {MergeGroup::InputDefaults, MergeGroup::SectionLists, MergeGroup::Openings,
                           MergeGroup::FormulaItems})
        EXPECT_FALSE(logic.Checked(g)) << static_cast<int>(g);
      logic.TreeChanged(m.src);
      logic.SetChecked(row.extra, true);
      if (row.formula) logic.SetChecked(MergeGroup::FormulaItems, true);
      const bool lists = row.extra == MergeGroup::SectionLists;
      if (lists) dialogs->Expect(Warn(DialogResult::Ok, kMergeListsNeedDefaults));
      dialogs->Expect(Warn(DialogResult::Ok, MergeHeaderQuestion(row.openName)));
      if (lists) {
        dialogs->Expect(Warn(DialogResult::Ok, MergeExistingDataQuestion(row.openName, MergeGroup::InputDefaults)));
        dialogs->Expect(Warn(DialogResult::Ok, MergeExistingDataQuestion(row.openName, MergeGroup::SectionLists)));
      } else {
        dialogs->Expect(Warn(DialogResult::Ok, MergeExistingDataQuestion(row.openName, MergeGroup::Openings)));
      }
      const bool merges = !row.formula || row.formulaAnswer == DialogResult::Ok;
      if (row.formula) dialogs->Expect(Warn(row.formulaAnswer, std::string("［ ") + row.openName + kFormulaQuestion));
      if (merges) {
        const std::string sourceName = std::string(row.source) == "Plain" ? "物件Ｓ" : "物件Ｆ";
        MergeGroups groups{};  // リスト brings 入力初期値 along
        groups[static_cast<int>(row.extra)] = true;
        groups[static_cast<int>(MergeGroup::InputDefaults)] = lists;
        groups[static_cast<int>(MergeGroup::FormulaItems)] = row.formula;
        dialogs->Expect(Warn(DialogResult::Ok, MergeFinalQuestion(row.openName, sourceName, groups)));
        dialogs->Expect({DialogResult::Ok, kMergeDone, DialogKind::Plain, DialogButtons::Ok, std::nullopt, false});
      }
      EXPECT_EQ(logic.bt_File11Click(), merges);
      if (!merges) {
        EXPECT_EQ(Differences(PlainContents(m.st.WorkDir), before), "");
      }
    }
    // 上書保存, then the project opened again.
    AnsweringDialogs answers;
    test::SaveWithDialog(m.st);
    ASSERT_EQ(m.st.FileResult, 1) << answers.shown;
    ASSERT_TRUE(DeleteTempFolder(m.st.WorkDir));
    test::OpenWithDialog(m.st, m.project);
    ASSERT_EQ(m.st.FileResult, 1) << answers.shown;
    m.st.FloorCount = 4;
    ASSERT_TRUE(PrepareFormulaSheet(m.st));
    EXPECT_EQ(answers.shown, "");
    OptSheet sheet(m.st.WorkPath);
    sheet.ReadOptFiles();
    EXPECT_EQ(sheet.EntryCounts[1], row.footing);
    EXPECT_EQ(sheet.EntryCounts[4], row.girder);
    if (row.firstFooting) {
      // D's own entries: 2 x 8,200 = 16,400 bytes.
      EXPECT_EQ(files::FileSize(m.st.WorkPath + "FootingOptNew.mrn").value_or(0), 16400);
      ASSERT_EQ(sheet.Entries.size(), 2u);
      EXPECT_EQ(sheet.Entries[0].Name(), row.firstFooting);
      EXPECT_EQ(sheet.Entries[1].Name(), "E2");
    }
    ReleaseWorkFolder();
  }
}

// --- 物件削除 and what lies below the project --------------------------------

// Copy B holds a working folder below the folder A deletes: the project P
// it opened, inside a folder that is a project itself (the folder of all
// projects saved as one by mistake), or a new project's working folder in
// a program folder kept inside project P. A refuses, naming the first
// folder below that holds a project or is in use, and takes nothing; B
// then saves its edit.
TEST(KeepOtherProjects, ADeleteRefusesAFolderHoldingAnotherProjectOrAWorkingFolderInUse) {
  struct Row {
    const char* label;
    bool allProjects;  // else a new project's working folder inside P
    const char* told;
  } rows[] = {
      // projects/ holds D, P and Q, each a project: D comes first.
      {"the folder of all projects, P open in B", true,
       "「D」に、他の物件が存在します。\r\rこの物件は、削除できません。"},
      {"P holding B's new project", false,
       "「prog/Tmp」は、他のMirnKT3Xで編集中の物件の作業フォルダーです。\r\rこの物件は、削除できません。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Scene s;
    const std::string target = row.allProjects ? s.projects : s.p;
    if (row.allProjects) test::CopyFiles(s.p, s.projects);  // 名前を付けて保存 into the folder of all projects
    const std::string saved = row.allProjects ? s.p : s.projects + "/N";
    PausedChild b([&s, &row](const PausedChild::Pause& pause) {
      AnsweringDialogs dialogs;
      ProgramState st = s.State(s.progB);
      if (row.allProjects) {
        test::OpenWithDialog(st, s.p);
        if (st.FileResult != 1) return 3;
      } else {
        st.ProgDir = s.p + "/prog";
        st.ProjectDir = st.SaveDir = st.ProgDir;
        st.WorkDir = st.ProgDir + "/Tmp";
        st.WorkPath = st.WorkDir + "/";
        if (!TakeWorkFolder(st.WorkDir)) return 3;
        test::CopyFiles(s.q, st.WorkDir);
      }
      pause();
      Put(st.WorkPath + "Fsz2.mrn", "B's edit");
      if (row.allProjects)
        test::SaveWithDialog(st);
      else
        test::SaveAsWithDialog(st, s.projects, "N");
      return st.FileResult == 1 && dialogs.shown.empty() ? 0 : 4;
    });
    ASSERT_TRUE(b.Paused()) << "B holds its working folder";
    const auto before = Tree(s.root.path());
    const Deleted a = DeleteWithDialog(s.progA, target);
    EXPECT_EQ(a.shown, Box(row.told));
    EXPECT_EQ(Tree(s.root.path()), before);
    EXPECT_EQ(b.Finish(), 0) << "B's save";
    EXPECT_EQ(Text(saved + "/Fsz2.mrn"), "B's edit");
  }
}

// --- 物件削除 cut short or failed ---------------------------------------------

std::string CutShortText(const std::string& what) {
  return "物件の削除に失敗しました。\r\r「" + what +
         "」を削除できません。\r\r物件の一部が残っています。もう一度、物件削除を実行して下さい。";
}

// P with a sub-folder, a hidden file and a working folder of its own left
// empty, beside the plain files of the footing sample.
void Furnish(const Scene& s) {
  files::CreateFolder(s.p + "/Memo");
  Put(s.p + "/Memo/note.txt", "note");
  Put(s.p + "/.kept", "hidden");
  files::CreateFolder(s.p + "/Tmp");
}

// After a delete cut short: P is whole, or no project: opening it finds
// none, and the next delete finishes it.
void ExpectWholeOrNone(const Scene& s, const std::map<std::string, std::string>& whole, bool& sawWhole,
                       bool& sawNone) {
  if (HoldsProject(s.p)) {
    sawWhole = true;
    EXPECT_EQ(Tree(s.p), whole);
    return;
  }
  sawNone = true;
  {
    AnsweringDialogs dialogs;
    ProgramState st = s.State(s.progB);
    test::OpenWithDialog(st, s.p);
    EXPECT_NE(st.FileResult, 1);
    EXPECT_EQ(dialogs.shown, Box(kNoProjectHere));
    EXPECT_FALSE(files::Exists(s.p + "/Tmp/物件名.Txt"));
  }
  const Deleted again = DeleteWithDialog(s.progA, s.p);
  EXPECT_EQ(again.shown, "");
  EXPECT_FALSE(files::Exists(s.p));
}

// The delete killed before each of its file operations in P in turn, then
// made to fail at each: P is whole, or no project that the next delete
// finishes; a failure is told naming the file, a failure before anything
// went as a project kept.
TEST(KeepWholeProjects, ADeleteCutShortAtAnyStepLeavesTheWholeProjectOrNone) {
  auto inP = [](const Scene& s, std::string_view op, const std::string& path) {
    return op != "read" && op != "sync" && path.compare(0, s.p.size() + 1, s.p + "/") == 0;
  };
  bool sawWhole = false, sawNone = false;
  int steps = 0;
  for (int at = 1;; ++at) {
    SCOPED_TRACE("killed at operation " + std::to_string(at));
    Scene s;
    Furnish(s);
    const auto whole = Tree(s.p);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      int seen = 0;
      files::SetFaultHook([&](std::string_view op, const std::string& path) {
        if (inP(s, op, path) && ++seen == at) ::_exit(test::kKilled);
        return true;
      });
      DeleteWithDialog(s.progA, s.p);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 0) {
      EXPECT_FALSE(files::Exists(s.p)) << "the delete ran to its end";
      steps = at - 1;
      break;
    }
    ASSERT_EQ(WEXITSTATUS(status), test::kKilled);
    ExpectWholeOrNone(s, whole, sawWhole, sawNone);
  }
  // The footing sample's 45 plain files (the name file renamed, 44
  // deleted), the hidden file and the mark: 1 + 44 + 1 + 1 = 47.
  EXPECT_EQ(steps, 47);
  EXPECT_TRUE(sawWhole && sawNone);

  for (int at = 1; at <= steps; ++at) {
    SCOPED_TRACE("failing at operation " + std::to_string(at));
    Scene s;
    Furnish(s);
    const auto whole = Tree(s.p);
    int seen = 0;
    std::string failed;
    files::SetFaultHook([&](std::string_view op, const std::string& path) {
      if (inP(s, op, path) && ++seen == at) {
        failed = path;
        return false;
      }
      return true;
    });
    const Deleted d = DeleteWithDialog(s.progA, s.p);
    files::SetFaultHook(nullptr);
    ASSERT_FALSE(failed.empty());
    if (HoldsProject(s.p)) {
      EXPECT_EQ(d.shown, Box(KeptText(failed)));
      EXPECT_EQ(d.name, (PanelText{"独立基礎1箇所", false}));
    } else {
      EXPECT_EQ(d.shown, Box(CutShortText(failed)));
      EXPECT_EQ(d.name, (PanelText{kNoProjectDataText, true}));
    }
    bool whole1 = false, none1 = false;
    ExpectWholeOrNone(s, whole, whole1, none1);
    EXPECT_EQ(whole1, at == 1) << "only a failed first step keeps the project";
  }
}

// A delete that cannot start (the mark of a working folder in use at P's
// root cannot be taken, a read-only file, P itself a link) tells so and
// leaves P as it was; a link inside P goes, never what it points to.
TEST(KeepWholeProjects, ADeleteThatRemovesNothingTellsSo) {
  struct Row {
    const char* label;
    std::function<std::string(const Scene&)> make;  // the folder to delete
    std::function<std::string(const Scene&)> told;  // "" when deleted
  } rows[] = {
      {"a folder in place of the mark of a working folder in use",
       [](const Scene& s) {
         files::CreateFolder(s.p + "/" + kWorkFolderLockName);
         return s.p;
       },
       [](const Scene& s) { return KeptText(s.p + "/" + kWorkFolderLockName); }},
      {"a read-only data file",
       [](const Scene& s) {
         ::chmod((s.p + "/Grid.mrn").c_str(), 0444);
         return s.p;
       },
       [](const Scene& s) { return KeptText(s.p + "/Grid.mrn"); }},
      {"the project folder a link to P",
       [](const Scene& s) {
         fs::create_directory_symlink(s.p, s.projects + "/L");
         return s.projects + "/L";
       },
       [](const Scene& s) { return KeptText(s.projects + "/L"); }},
      {"a link inside P to Q",
       [](const Scene& s) {
         fs::create_directory_symlink(s.q, s.p + "/toQ");
         fs::create_symlink(s.q + "/Grid.mrn", s.p + "/Grid2.mrn");
         return s.p;
       },
       [](const Scene&) { return std::string(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Scene s;
    const std::string target = row.make(s);
    const auto before = Tree(s.root.path());
    const Deleted d = DeleteWithDialog(s.progA, target);
    const std::string told = row.told(s);
    if (told.empty()) {
      EXPECT_EQ(d.shown, "");
      EXPECT_FALSE(files::Exists(s.p));
      EXPECT_EQ(PlainContents(s.q), PlainContents(s.d));  // both the footing sample
    } else {
      EXPECT_EQ(d.shown, Box(told));
      EXPECT_EQ(Tree(s.root.path()), before);
      EXPECT_EQ(d.name, (PanelText{"独立基礎1箇所", false}));
    }
  }
}

}  // namespace
}  // namespace mirn
