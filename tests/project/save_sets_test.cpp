// Saving, saving under a name over another project, the compressed save and
// the merge write a project as one set: the project folder ends with exactly
// the working folder's files, or, when anything fails, exactly what it held.
// Which files are copied and which count as unsaved work goes by content,
// never by modification time.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/project_dialog_logic.h"
#include "app/project_folder_ops.h"
#include "app/project_merge.h"
#include "core/folder_helpers.h"
#include "platform/files.h"
#include "platform/lha_archive.h"
#include "platform/scripted_dialogs.h"
#include "platform/settings.h"
#include "project_rig.h"
#include "specs/input_defaults.h"
#include "specs/input_defaults_editing.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using test::FileNames;
using test::FolderState;
using test::ProjectRig;
using test::Warn;

constexpr std::int64_t kOld = 1600000000;
constexpr std::int64_t kNew = 1600000100;

const std::string kSaveFailed =
    "データの保存に失敗しました。\r\r物件の存在するドライブの領域が\r\r足りない可能性があります。\r\r";

struct FileSpec {
  std::string name;
  std::string bytes;
  std::int64_t mtime;
};
using Folder = std::vector<FileSpec>;
using Contents = std::map<std::string, std::string>;  // name -> bytes

void Put(const std::string& folder, const Folder& specs) {
  files::CreateFolder(folder);
  for (const auto& f : specs) {
    ASSERT_TRUE(files::WriteFileAtomic(files::Join(folder, f.name), std::string_view(f.bytes)));
    ASSERT_TRUE(files::SetModificationTime(files::Join(folder, f.name), f.mtime));
  }
}

// Every file of a folder, hidden ones too (staged or set-aside copies left
// behind would show here).
Contents AllFiles(const std::string& folder) {
  Contents out;
  for (const auto& e : files::ListFiles(folder)) {
    Bytes b = test::ReadBytes(files::Join(folder, e.name));
    out[e.name] = std::string(b.begin(), b.end());
  }
  return out;
}

Contents Members(const Bytes& archive) {
  Contents out;
  const lha::Listing listing = lha::ReadListing(archive);
  EXPECT_EQ(listing.result, lha::kOk) << listing.detail;
  for (const auto& m : listing.members) {
    Bytes data;
    EXPECT_EQ(lha::ExtractData(archive, m, data), lha::kOk) << m.FileName();
    out[m.FileName()] = std::string(data.begin(), data.end());
  }
  return out;
}

// The project and the working folder of every case. The working folder is
// the project's as it was opened, then edited; the name file is rewritten
// from the project name "New" by every save.
const Folder kProjectBefore = {
    {"物件名.Txt", "Old\r\n", kOld},
    {"Same.mrn", "same", kOld},                     // equal on both sides
    {"TargetOnly.mrn", "left over", kNew},          // only in the project, newer
    {"WorkOlder.mrn", "v1 of the project", kNew},   // the working copy is older
    {"WorkNewer.mrn", "v1", kOld},                  // the working copy is newer
    {"SameSecond.mrn", "aaaa", kOld},               // edited within the second of the save
};
const Folder kWorking = {
    {"物件名.Txt", "Old\r\n", kOld},
    {"Same.mrn", "same", kNew},
    {"WorkOlder.mrn", "v2", kOld - 3600},
    {"WorkNewer.mrn", "v2", kNew},
    {"SameSecond.mrn", "bbbb", kOld},
    {"WorkOnly.mrn", "only here", kOld},
};
// The working folder's files after the save rewrote the name file.
const Contents kWorkingSaved = {
    {"物件名.Txt", "New\r\n"}, {"Same.mrn", "same"}, {"WorkOlder.mrn", "v2"},
    {"WorkNewer.mrn", "v2"},   {"SameSecond.mrn", "bbbb"}, {"WorkOnly.mrn", "only here"},
};

enum class Command { Save, SaveAsOver, CompressedSave, MergeThenSave };

// A program folder, the project "Old" under projects/ and the working
// folder: the project's own Tmp, or for save-as that of a new project in the
// program folder.
struct SaveRig {
  explicit SaveRig(Command c) : command(c) {
    settings::SetSettingsFile(root / "registry.ini");
    files::CreateFolder(st.ProgDir);
    st.ProjectName = "New";
    if (command == Command::SaveAsOver) {
      st.ProjectDir = st.SaveDir = st.ProgDir;
      st.WorkDir = st.ProgDir + "/Tmp";
    } else {
      st.ProjectDir = st.SaveDir = project;
      st.WorkDir = project + "/Tmp";
    }
    st.WorkPath = st.WorkDir + "/";
  }
  ~SaveRig() {
    settings::SetSettingsFile("");
    files::SetFaultHook(nullptr);
  }

  // Runs the command; FileResult tells the outcome.
  void Run() {
    switch (command) {
      case Command::Save:
      case Command::MergeThenSave:
        form.FormShow(FileFormPage::Save);
        form.bt_File21Click();
        break;
      case Command::CompressedSave:
        form.FormShow(FileFormPage::Save);
        form.bt_File23Click();
        break;
      case Command::SaveAsOver:
        form.FormShow(FileFormPage::SaveAs);
        form.TreeChanged(projects);
        form.EditChanged("Old");
        form.bt_File31Click();
        break;
    }
  }
  // What the unsaved-change check of leaving says: true when there is work to save.
  bool Unsaved() const {
    return files::FileExists(files::Join(st.SaveDir, kArchiveFileName))
               ? !ArchiveOutdated(st.WorkDir, st.SaveDir, st.OpeningWrites)
               : !WorkFolderChanged(st.WorkDir, st.SaveDir, st.OpeningWrites);
  }

  Command command;
  test::TempDir root;
  std::string projects = root / "projects";
  std::string project = root / "projects/Old";
  ProgramState st = [this] {
    ProgramState s;
    s.ProgDir = root / "prog";
    return s;
  }();
  FileFormLogic form{st, {}};
};

TEST(SaveSets, EveryCommandLeavesExactlyTheWorkingFiles) {
  // Merge source: input defaults and section lists, an hour older than the
  // open project's. The project and its working copy hold their own.
  const Folder ownGroups = {
      {"RangeMaxNew.mrn", "own defaults", kNew},
      {"FootingLstNew.mrn", "own footings 3", kNew},
      {"RPlateVoidLstNew.mrn", "own voids", kNew},  // goes with the merge of the lists
  };
  const Folder source = {
      {"物件名.Txt", "Source\r\n", kOld - 3600},
      {"Bukken.mrn", "source header", kOld - 3600},  // no group of the merge
      {"RangeMaxNew.mrn", "source defaults", kOld - 3600},
      {"FootingLstNew.mrn", "source footings 7", kOld - 3600},
      {"Grid.mrn", "source grid", kOld - 3600},  // no group of the merge
  };
  Contents merged = kWorkingSaved;
  merged["RangeMaxNew.mrn"] = "source defaults";
  merged["FootingLstNew.mrn"] = "source footings 7";
  merged["TargetOnly.mrn"] = "left over";

  struct Row {
    const char* label;
    Command command;
    Contents projectAfter;  // the project folder's plain files
    Contents archived;      // the archive's members (compressed save)
  } rows[] = {
      // TargetOnly.mrn goes; WorkOlder, WorkNewer and SameSecond take the
      // working bytes whatever their times; WorkOnly.mrn comes in.
      {"save", Command::Save, kWorkingSaved, {}},
      // The other project's files go too, however new they are.
      {"save as over another project", Command::SaveAsOver, kWorkingSaved, {}},
      // Only the name file and the archive; the archive holds the working files.
      {"compressed save", Command::CompressedSave,
       {{"物件名.Txt", "New\r\n"}, {"MirnData.Lzh", ""}}, kWorkingSaved},
      // The merged files arrive older than the project's; they are saved all
      // the same; the project's void list goes, though the source has none.
      {"merge then save", Command::MergeThenSave, merged, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    SaveRig rig(r.command);
    test::ScopedDialogs dialogs;
    Put(rig.project, kProjectBefore);
    Put(rig.st.WorkDir, kWorking);
    if (r.command == Command::MergeThenSave) {
      Put(rig.project, ownGroups);
      Put(rig.st.WorkDir, ownGroups);
      // Nor does the working folder lack a file of the project: a file gone
      // from it is work to save too.
      Put(rig.st.WorkDir, {{"TargetOnly.mrn", "left over", kNew}});
      Put(rig.root / "source", source);
      // Say opening wrote the working files as they are: nothing to save
      // until the merge.
      rig.st.OpeningWrites = StampFolder(rig.st.WorkDir);
      ASSERT_FALSE(rig.Unsaved());
      const MergeOutcome outcome = Tougou(rig.root / "source/", rig.st.WorkPath, {true, true, false, false});
      ASSERT_TRUE(outcome.ok);
      EXPECT_TRUE(rig.Unsaved()) << "merged files are unsaved work";
    }
    if (r.command == Command::SaveAsOver)
      dialogs->Expect(DialogResult::Yes,
                      "この物件はすでに存在しています。\r\r上書きしますか。\r\r上書きすると以前のデータは削除されます。");
    rig.Run();
    ASSERT_EQ(rig.st.FileResult, 1);
    Contents after = AllFiles(rig.project);
    if (!r.archived.empty()) {
      EXPECT_EQ(Members(test::ReadBytes(rig.project + "/MirnData.Lzh")), r.archived);
      after["MirnData.Lzh"] = "";
    }
    EXPECT_EQ(after, r.projectAfter);
    EXPECT_FALSE(rig.Unsaved()) << "just saved";
  }
}

// One fault-injection run: the save with the n-th file operation on the
// project folder failing (-1: none). Records the operations seen.
struct FaultRun {
  int result = 0;
  std::vector<std::string> shown;                            // dialog texts
  std::vector<std::pair<std::string, std::string>> ops;      // operation, file name
  std::map<std::string, std::pair<std::string, std::int64_t>> before, after;  // every file: bytes, time
};

// The plain files of a fault run's folder; an archive stands for its members
// (it records the time of the save).
Contents PlainSaved(const std::map<std::string, std::pair<std::string, std::int64_t>>& folder) {
  Contents out;
  for (const auto& [name, file] : folder) {
    if (name[0] == '.') continue;
    out[name] = file.first;
    if (name == kArchiveFileName) {
      out[name].clear();
      for (const auto& [member, bytes] : Members(Bytes(file.first.begin(), file.first.end())))
        out[name] += member + ":" + bytes + ";";
    }
  }
  return out;
}

std::map<std::string, std::pair<std::string, std::int64_t>> FilesWithTimes(const std::string& folder) {
  std::map<std::string, std::pair<std::string, std::int64_t>> out;
  for (const auto& e : files::ListFiles(folder)) {
    Bytes b = test::ReadBytes(files::Join(folder, e.name));
    out[e.name] = {std::string(b.begin(), b.end()), e.mtime};
  }
  return out;
}

FaultRun RunWithFault(Command command, int failAt) {
  FaultRun run;
  SaveRig rig(command);
  Put(rig.project, kProjectBefore);
  Put(rig.st.WorkDir, kWorking);
  ScriptedDialogs dialogs([](const std::string&) {});  // shown dialogs are only recorded
  if (command == Command::SaveAsOver) dialogs.Expect(DialogResult::Yes);
  SetDialogService(&dialogs);
  run.before = FilesWithTimes(rig.project);
  int seen = 0;
  files::SetFaultHook([&](std::string_view op, const std::string& path) {
    if (files::ParentFolder(path) != rig.project) return true;
    run.ops.emplace_back(std::string(op), files::FileName(path));
    return seen++ != failAt;
  });
  rig.Run();
  files::SetFaultHook(nullptr);
  SetDialogService(nullptr);
  run.result = rig.st.FileResult;
  for (const auto& d : dialogs.Shown())
    if (d.request.kind == DialogKind::Error) run.shown.push_back(d.request.text);
  run.after = FilesWithTimes(rig.project);
  return run;
}

TEST(SaveSets, AFailureAtAnyStepLeavesTheProjectAsItWas) {
  for (Command command : {Command::Save, Command::SaveAsOver, Command::CompressedSave}) {
    const FaultRun clean = RunWithFault(command, -1);
    ASSERT_EQ(clean.result, 1);
    // The writes of the set, and the step that takes away the file only the
    // project held (a delete).
    std::vector<int> writes;
    int removal = -1;
    for (std::size_t i = 0; i < clean.ops.size(); ++i) {
      if (clean.ops[i].first == "write") writes.push_back(static_cast<int>(i));
      if (clean.ops[i].first == "rename" && clean.ops[i].second == "TargetOnly.mrn") removal = static_cast<int>(i);
    }
    ASSERT_GE(writes.size(), 2u);
    ASSERT_NE(removal, -1);
    const std::vector<int> mustFail = {writes.front(), writes[writes.size() / 2], writes.back(), removal};
    const Contents saved = PlainSaved(clean.after);

    for (int k = 0; k < static_cast<int>(clean.ops.size()); ++k) {
      SCOPED_TRACE(std::to_string(static_cast<int>(command)) + ": " + clean.ops[k].first + " " +
                   clean.ops[k].second + " (step " + std::to_string(k) + ")");
      const FaultRun run = RunWithFault(command, k);
      if (run.result == 7) {
        EXPECT_EQ(run.shown, std::vector<std::string>{kSaveFailed});
        EXPECT_EQ(run.after, run.before) << "bytes and times as before, nothing left behind";
      } else {
        // A step after the set was in place (clearing what was set aside):
        // a set-aside copy that stays is told.
        EXPECT_EQ(run.result, 1);
        const std::string& name = clean.ops[k].second;
        if (clean.ops[k].first == "delete" && name.find(".~old") != std::string::npos) {
          ASSERT_EQ(run.shown.size(), 1u);
          EXPECT_NE(run.shown[0].find("/" + name + "」を、削除できませんでした。"), std::string::npos) << run.shown[0];
        } else {
          EXPECT_TRUE(run.shown.empty());
        }
        EXPECT_EQ(PlainSaved(run.after), saved);
        EXPECT_EQ(std::count(mustFail.begin(), mustFail.end(), k), 0) << "this step must fail the save";
      }
    }
  }
}

TEST(SaveSets, ExitAsksToSaveWhatDiffersFromTheProject) {
  const std::string& fixtures = test::WrittenFixtures("save-sets");
  struct Row {
    const char* label;
    const char* project;  // fixture folder opened
    std::function<void(ProjectRig&)> work;
    bool asks;
    const char* savedFile;  // a file the save must carry into the project
  } rows[] = {
      {"nothing done", "footing", [](ProjectRig&) {}, false, nullptr},
      // Opening converts "RangeMax.mrn" into "RangeMaxNew.mrn": no work of the user.
      {"old input defaults converted on opening", "old", [](ProjectRig&) {}, false, nullptr},
      {"input defaults closed without an edit", "footing",
       [](ProjectRig& rig) {
         rig.dialogs->Expect(DialogResult::No, kSaveSharedDefaultsQuestion);
         SaveInputDefaultsOnClose(InputDefaults(), rig.St().WorkPath, rig.St().SharedPath);
       },
       false, nullptr},
      {"input defaults edited", "footing",
       [](ProjectRig& rig) {
         TInputDefaultsRec edited = InputDefaults();
         edited.SetBlindingThick(0, 0.07f);
         rig.dialogs->Expect(DialogResult::No, kSaveSharedDefaultsQuestion);
         SaveInputDefaultsOnClose(edited, rig.St().WorkPath, rig.St().SharedPath);
       },
       true, "RangeMaxNew.mrn"},
      {"input defaults and lists merged", "footing",
       [&fixtures](ProjectRig& rig) {
         ASSERT_TRUE(Tougou(fixtures + "/source/", rig.St().WorkPath, {true, true, false, false}).ok);
       },
       true, "FootingLstNew.mrn"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    ProjectRig rig;
    rig.window->WMNewProject();
    const std::string p = rig.projects + "/" + r.project;
    files::CreateFolder(p);
    test::CopyFiles(fixtures + "/" + r.project, p);
    rig.ScriptOpen(p);
    rig.window->mn_Smn_102Click();
    ASSERT_EQ(rig.St().WorkDir, p + "/Tmp");
    r.work(rig);
    rig.dialogs->Expect(Warn(DialogResult::Yes, "MirnKT3Xを終了してよろしいですか。\r\r", DialogButtons::YesNo));
    if (r.asks) {
      rig.dialogs->Expect(Warn(DialogResult::Yes, "現在のデータを保存しますか。\r\r", DialogButtons::YesNo));
      rig.fileScript.push_back([](TFileForm& f) { f.Press(f.bt_File21); });
    }
    const Bytes working = r.savedFile ? test::ReadBytes(p + "/Tmp/" + r.savedFile) : Bytes();
    EXPECT_TRUE(rig.window->close());
    if (r.savedFile) {
      EXPECT_EQ(rig.shown.back().caption, "上書き保存");
      EXPECT_EQ(test::ReadBytes(p + "/" + r.savedFile), working);
    }
    EXPECT_FALSE(files::FolderExists(p + "/Tmp"));
  }
}

}  // namespace
}  // namespace mirn
