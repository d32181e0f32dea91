// A データ統合 whose only effect is to remove files is saved or asked about
// like any other change, when the program ends and when another project
// opens; 物件削除 refuses a read-only file anywhere below the project before
// anything goes, and never follows a link.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/project_commands.h"
#include "app/project_dialog_logic.h"
#include "app/project_merge.h"
#include "core/folder_helpers.h"
#include "file_set_kills.h"
#include "platform/files.h"
#include "platform/lha_archive.h"
#include "project_rig.h"
#include "two_copies.h"

namespace mirn {
namespace {

namespace fs = std::filesystem;
using test::Box;
using test::Deleted;
using test::DeleteWithDialog;
using test::FileNames;
using test::KeptText;
using test::ProjectRig;
using test::Put;
using test::Scene;
using test::Tree;
using test::Warn;

constexpr const char* kProjectName = "独立基礎1箇所";  // both projects of the fixture

// --- データ統合 that only removes files ----------------------------------------

// The names of a working folder without the archive a compressed save leaves there.
std::vector<std::string> WorkNames(const std::string& folder) {
  std::vector<std::string> names = FileNames(folder);
  std::erase(names, std::string(kArchiveFileName));
  return names;
}

std::vector<std::string> Without(std::vector<std::string> names, const std::vector<std::string>& gone) {
  std::erase_if(names, [&](const std::string& n) { return std::find(gone.begin(), gone.end(), n) != gone.end(); });
  return names;
}

// Merges one group of source into the open project, every question
// answered OK. Both projects hold every group under the same header: the
// group's question is asked, the header's is not.
void Merge(ProjectRig& rig, const std::string& source, MergeGroup group) {
  auto ok = [](const std::string& text) {
    return DialogExpectation{DialogResult::Ok, text, DialogKind::Warning, DialogButtons::OkCancel, std::nullopt, false};
  };
  MergeGroups groups{};
  groups[static_cast<int>(group)] = true;
  rig.dialogs->Expect(ok(MergeExistingDataQuestion(kProjectName, group)));
  rig.dialogs->Expect(ok(MergeFinalQuestion(kProjectName, kProjectName, groups)));
  rig.dialogs->Expect({DialogResult::Ok, kMergeDone, DialogKind::Plain, DialogButtons::Ok, std::nullopt, false});
  MergeLogic logic(rig.St());
  logic.FormShow();
  logic.TreeChanged(source);
  for (int g = 0; g < kMergeGroupCount; ++g) logic.SetChecked(static_cast<MergeGroup>(g), groups[g]);
  EXPECT_TRUE(logic.bt_File11Click());
}

// P (the fixture's Open) opened, perhaps saved by 圧縮保存 first, then 計算式
// or 建具 merged from S (the fixture's Plain), which only removes files of
// P's working folder. Leaving P, by 終了 or by 物件を開く of S, asks to save;
// はい saves P as it was last saved. Opened again, P lacks the removed files
// and asks nothing more.
TEST(KeepMergedRemovals, AMergeThatOnlyRemovesFilesIsSavedOrAskedAbout) {
  enum class Leave { Exit, OpenOther };
  // 計算式 from a source without formula items removes the formula counts,
  // stairs and balconies; 建具 with the same "Tateg.mrn" bytes removes only
  // the wall girders that the source lacks.
  const std::vector<std::string> formula = {"BalconyKind.mrn", "OptSecNumNew.mrn", "StepKind.mrn"};
  const std::vector<std::string> openings = {"TategWallG.mrn"};
  struct Row {
    const char* label;
    MergeGroup group;
    const std::vector<std::string>& removed;
    bool compressed;
    Leave leave;
  } rows[] = {
      {"計算式, 終了", MergeGroup::FormulaItems, formula, false, Leave::Exit},
      {"建具, 終了", MergeGroup::Openings, openings, false, Leave::Exit},
      {"計算式, 圧縮保存, 終了", MergeGroup::FormulaItems, formula, true, Leave::Exit},
      {"建具, 圧縮保存, 終了", MergeGroup::Openings, openings, true, Leave::Exit},
      {"計算式, 物件を開く", MergeGroup::FormulaItems, formula, false, Leave::OpenOther},
      {"建具, 物件を開く", MergeGroup::Openings, openings, false, Leave::OpenOther},
      {"計算式, 圧縮保存, 物件を開く", MergeGroup::FormulaItems, formula, true, Leave::OpenOther},
  };
  const std::string& fixtures = test::WrittenFixtures("merge-removals");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    ProjectRig rig;
    const std::string p = rig.projects + "/P", s = rig.projects + "/S";
    files::CreateFolder(p);
    files::CreateFolder(s);
    test::CopyFiles(fixtures + "/Open", p);
    test::CopyFiles(fixtures + "/Plain", s);
    rig.window->WMNewProject();
    rig.ScriptOpen(p);
    rig.window->mn_Smn_102Click();
    ASSERT_EQ(rig.St().ProjectDir, p);
    const std::string work = p + "/Tmp";
    const std::vector<std::string> opened = WorkNames(work);
    for (const auto& name : row.removed) ASSERT_TRUE(std::count(opened.begin(), opened.end(), name)) << name;
    const std::vector<std::string> merged = Without(opened, row.removed);
    QPushButton* TFileForm::*save = row.compressed ? &TFileForm::bt_File23 : &TFileForm::bt_File21;
    if (row.compressed) {
      rig.fileScript.push_back([&](TFileForm& f) { f.Press(f.*save); });
      rig.commands->Commands().mn_Smn_121Click();
      ASSERT_EQ(FileNames(p), (std::vector<std::string>{kArchiveFileName, "物件名.Txt"}));
    }
    Merge(rig, s, row.group);
    ASSERT_EQ(WorkNames(work), merged);

    if (row.leave == Leave::OpenOther) {
      // いいえ, キャンセル: P stays open as merged.
      rig.dialogs->Expect(Warn(DialogResult::No, kSaveQuestion, DialogButtons::YesNo));
      rig.dialogs->Expect(Warn(DialogResult::Cancel, kDiscardForLoadQuestion, DialogButtons::YesNoCancel));
      rig.window->mn_Smn_102Click();
      EXPECT_EQ(rig.St().ProjectDir, p);
      EXPECT_EQ(WorkNames(work), merged);
    } else {
      rig.dialogs->Expect(Warn(DialogResult::Yes, kExitQuestion, DialogButtons::YesNo));
    }
    rig.dialogs->Expect(Warn(DialogResult::Yes, kSaveQuestion, DialogButtons::YesNo));
    rig.fileScript.push_back([&](TFileForm& f) {
      EXPECT_EQ(f.ActivePage(), FileFormPage::Save);
      f.Press(f.*save);
    });
    if (row.leave == Leave::OpenOther) {
      rig.ScriptOpen(s);
      rig.window->mn_Smn_102Click();
      EXPECT_EQ(rig.St().ProjectDir, s);
    } else {
      EXPECT_TRUE(rig.window->close());
    }
    EXPECT_EQ(rig.shown[rig.shown.size() - (row.leave == Leave::OpenOther ? 2 : 1)].caption, kSaveCaptionOnLeave);
    EXPECT_FALSE(files::FolderExists(work));
    if (row.compressed)
      EXPECT_EQ(FileNames(p), (std::vector<std::string>{kArchiveFileName, "物件名.Txt"}));
    else
      EXPECT_EQ(FileNames(p), merged);

    ProjectRig again;
    again.window->WMNewProject();
    again.ScriptOpen(p);
    again.window->mn_Smn_102Click();
    EXPECT_EQ(WorkNames(work), merged);
    again.dialogs->Expect(Warn(DialogResult::Yes, kExitQuestion, DialogButtons::YesNo));
    EXPECT_TRUE(again.window->close());
  }
}

// A project never saved has no copy to lose files from: the files of the
// program folder beside its working folder are none of its own.
TEST(KeepMergedRemovals, ANewProjectUnchangedEndsWithoutTheSaveQuestion) {
  ProjectRig rig;
  Put(rig.prog + "/Color.Mrn", "colours");
  Put(rig.prog + "/MirnKT3X.ini", "settings");
  rig.window->WMNewProject();
  rig.dialogs->Expect(Warn(DialogResult::Yes, kExitQuestion, DialogButtons::YesNo));
  EXPECT_TRUE(rig.window->close());
}

// The checks themselves: A.mrn and B.mrn in the working folder P/Tmp and in
// P, loose or as the members of P's archive (beside a hidden member that no
// unpack writes); then the working folder changed.
TEST(KeepMergedRemovals, AFileOfTheSavedCopyThatTheWorkingFolderLacksIsAChange) {
  auto gone = [](std::vector<std::string> names) {
    return [names](const std::string& work) {
      for (const auto& n : names) ASSERT_TRUE(files::DeleteFile(work + "/" + n)) << n;
    };
  };
  struct Row {
    const char* label;
    bool archive;
    std::function<void(const std::string& work)> change;
    bool saved;
    bool unchanged;
  } rows[] = {
      {"loose, nothing changed", false, [](const std::string&) {}, true, true},
      {"loose, a file deleted", false, gone({"B.mrn"}), true, false},
      {"loose, a file deleted, never saved", false, gone({"B.mrn"}), false, true},
      // What a save does with it is no work of the user's (nothing is written through a link).
      {"loose, a file turned into a link", false,
       [](const std::string& w) {
         ASSERT_TRUE(files::DeleteFile(w + "/B.mrn"));
         fs::create_symlink(w + "/A.mrn", w + "/B.mrn");
       },
       true, true},
      {"loose, the working folder gone", false, [](const std::string& w) { ASSERT_TRUE(DeleteFolderTree(w)); },
       true, true},
      {"archive, nothing changed", true, [](const std::string&) {}, true, true},
      {"archive, a member's file deleted", true, gone({"A.mrn"}), true, false},
      {"archive, every member's file deleted", true, gone({"A.mrn", "B.mrn"}), true, false},
      {"archive, a member's file deleted, never saved", true, gone({"A.mrn"}), false, true},
      {"archive, the working folder gone", true, [](const std::string& w) { ASSERT_TRUE(DeleteFolderTree(w)); },
       true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    test::TempDir d;
    const std::string save = d / "P", work = d / "P/Tmp";
    files::CreateFolder(work);
    Put(work + "/A.mrn", "a");
    Put(work + "/B.mrn", "b");
    if (row.archive) {
      Bytes archive;
      for (const auto& [name, byte] : {std::pair{"A.mrn", 'a'}, {"B.mrn", 'b'}, {".hidden", 'h'}}) {
        const Bytes member = lha::EncodeMember({name, Bytes{static_cast<std::uint8_t>(byte)}, 0});
        archive.insert(archive.end(), member.begin(), member.end());
      }
      archive.push_back(lha::kEndOfArchive);
      ASSERT_TRUE(files::WriteFileAtomic(save + "/" + kArchiveFileName, archive));
    } else {
      Put(save + "/A.mrn", "a");
      Put(save + "/B.mrn", "b");
    }
    row.change(work);
    EXPECT_EQ(row.archive ? ArchiveOutdated(work, save, {}, row.saved) : WorkFolderChanged(work, save, {}, row.saved),
              row.unchanged);
  }
}

// --- 物件削除 with a read-only file below the project ---------------------------

void ReadOnly(const std::string& path, const std::string& text) {
  Put(path, text);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0) << path;
}

// P (the footing sample) with a read-only file at its root, one or two
// folders down, or hidden there: the delete names it and leaves the whole
// project; once the file may be written the next delete takes P. A link in
// P to an outside folder holding a read-only file, or to such a file, goes
// with P and what it points to stays.
TEST(KeepProjectWhole, ADeleteRefusesAReadOnlyFileAnywhereBelowTheProjectBeforeAnythingGoes) {
  struct Row {
    const char* label;
    std::function<std::string(const Scene&)> make;  // the read-only file in P, "" for none
  } rows[] = {
      {"at the root",
       [](const Scene& s) {
         ::chmod((s.p + "/Grid.mrn").c_str(), 0444);
         return s.p + "/Grid.mrn";
       }},
      {"one level down",
       [](const Scene& s) {
         files::CreateFolder(s.p + "/資料");
         Put(s.p + "/資料/見積.txt", "estimate");
         ReadOnly(s.p + "/資料/仕様書.txt", "spec");
         return s.p + "/資料/仕様書.txt";
       }},
      {"two levels down, after a writable folder",
       [](const Scene& s) {
         files::CreateFolder(s.p + "/A");
         Put(s.p + "/A/memo.txt", "memo");
         files::CreateFolder(s.p + "/資料/図面");
         ReadOnly(s.p + "/資料/図面/配置図.txt", "plan");
         return s.p + "/資料/図面/配置図.txt";
       }},
      {"hidden, one level down",
       [](const Scene& s) {
         files::CreateFolder(s.p + "/資料");
         ReadOnly(s.p + "/資料/.控え", "copy");
         return s.p + "/資料/.控え";
       }},
      {"a link to an outside folder holding one",
       [](const Scene& s) {
         files::CreateFolder(s.root / "外部");
         ReadOnly(s.root / "外部/原本.txt", "original");
         fs::create_directory_symlink(s.root / "外部", s.p + "/外部");
         return std::string();
       }},
      {"a link one level down to an outside read-only file",
       [](const Scene& s) {
         files::CreateFolder(s.root / "外部");
         ReadOnly(s.root / "外部/原本.txt", "original");
         files::CreateFolder(s.p + "/資料");
         fs::create_symlink(s.root / "外部/原本.txt", s.p + "/資料/原本.txt");
         return std::string();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Scene s;
    const std::string readOnly = row.make(s);
    const auto before = Tree(s.root.path());
    const Deleted d = DeleteWithDialog(s.progA, s.p);
    if (readOnly.empty()) {
      EXPECT_EQ(d.shown, "");
      EXPECT_FALSE(files::Exists(s.p));
      // Everything outside P as it was: the outside folder and its file.
      auto outside = before;
      std::erase_if(outside, [](const auto& entry) { return entry.first.starts_with("projects/P"); });
      EXPECT_EQ(Tree(s.root.path()), outside);
      struct stat st {};
      ASSERT_EQ(::stat((s.root / "外部/原本.txt").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0444u);
      continue;
    }
    EXPECT_EQ(d.shown, Box(KeptText(readOnly)));
    EXPECT_EQ(Tree(s.root.path()), before);
    EXPECT_EQ(d.name, (PanelText{kProjectName, false}));
    ASSERT_EQ(::chmod(readOnly.c_str(), 0644), 0);
    EXPECT_EQ(DeleteWithDialog(s.progA, s.p).shown, "");
    EXPECT_FALSE(files::Exists(s.p));
  }
}

}  // namespace
}  // namespace mirn
