// What forces the disk: a save, a compressed save and the shared data once
// per command, whatever the number of files; nothing that only writes the
// working folder (opening, the calculation run, the plan window's close, a
// merge), which a save copies again.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "app/project_data.h"
#include "app/project_dialog_logic.h"
#include "app/project_merge.h"
#include "calc/calc_run.h"
#include "calc_test_support.h"
#include "file_set_kills.h"
#include "core/folder_helpers.h"
#include "members/standard_passes.h"
#include "plan/plan_session.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/scripted_dialogs.h"
#include "platform/settings.h"
#include "specs/spec_files.h"
#include "support/opened_project.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// Syncs asked for, by the folder they were asked in (a file's is its
// folder's); none is refused.
class SyncCount {
 public:
  SyncCount() {
    files::SetFaultHook([this](std::string_view op, const std::string& path) {
      if (op == "sync") {
        const std::string folder = files::WithoutSlash(path);
        ++counts_[files::FolderExists(folder) ? folder : files::WithoutSlash(files::ParentFolder(folder))];
      }
      return true;
    });
  }
  ~SyncCount() { files::SetFaultHook(nullptr); }
  int In(const std::string& folder) const {
    const auto it = counts_.find(files::WithoutSlash(files::Resolve(folder)));
    return it == counts_.end() ? 0 : it->second;
  }
  int Total() const {
    int n = 0;
    for (const auto& [folder, count] : counts_) n += count;
    return n;
  }
  void Clear() { counts_.clear(); }

 private:
  std::map<std::string, int> counts_;
};

// A set of n files, durable or not, over n files there already.
TEST(CommitSyncs, OneFlushBeforeTheSwapAndOneAfterForADurableSetOfAnySize) {
  struct Case {
    const char* label;
    int files;
    bool durable;
    int syncs;
  };
  const Case cases[] = {
      {"working folder, 3 files", 3, false, 0},
      {"working folder, 60 files", 60, false, 0},
      {"user's data, 3 files", 3, true, 2},    // staged files and record; the folder after the renames
      {"user's data, 60 files", 60, true, 2},  // the same: not one per file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::TempDir dir;
    for (int i = 0; i < c.files; ++i) test::WriteBytes(dir / ("F" + std::to_string(i)), {'o', 'l', 'd'});
    SyncCount syncs;
    FileSet set(dir.path());
    if (c.durable) set.Durable();
    for (int i = 0; i < c.files; ++i) set.Add("F" + std::to_string(i), {'n', 'e', 'w'});
    set.Commit();
    EXPECT_EQ(syncs.Total(), c.syncs);
    EXPECT_EQ(test::ReadBytes(dir / ("F" + std::to_string(c.files - 1))), (Bytes{'n', 'e', 'w'}));
  }
}

// A record's stamps stay SHA-256, so records left by earlier builds are
// still read: the standard's own vectors, from bytes and from a file read
// in pieces.
TEST(CommitSyncs, StampsAreSha256) {
  const std::string million(1000000, 'a');
  const std::pair<std::string, const char*> vectors[] = {
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  test::TempDir dir;
  for (const auto& [text, hex] : vectors) {
    const Bytes bytes(text.begin(), text.end());
    test::WriteBytes(dir / "F", bytes);
    const auto fromFile = files::StampOf(dir / "F");
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(*fromFile, files::StampOf(bytes));
    EXPECT_EQ(fromFile->size, static_cast<std::int64_t>(text.size()));
    std::string got;
    char two[3];
    for (std::uint8_t b : fromFile->hash) {
      std::snprintf(two, sizeof two, "%02x", b);
      got += two;
    }
    EXPECT_EQ(got, hex) << text.size() << " bytes";
  }
}

// The footing project: opened, computed, closed in the plan window, merged
// into and saved, plainly and compressed.
TEST(CommitSyncs, OnlySavesForceTheProjectToTheDisk) {
  const std::string& fixtures = test::WrittenFixtures("save-sets");
  ScriptedDialogs dialogs([](const std::string& m) { ADD_FAILURE() << "dialog: " << m; });
  SetDialogService(&dialogs);
  test::TempDir root;
  settings::SetSettingsFile(root / "registry.ini");
  ProgramState st;
  const std::string project = root / "P";
  test::PlaceFootingProject(fixtures, root.path(), project, st);

  SyncCount syncs;
  ASSERT_TRUE(SyncProjectFolder(project, st.WorkDir, 1));
  EXPECT_EQ(syncs.Total(), 0) << "opening";

  {
    calc::CalcHost host;
    calc::CalcSession session;
    const calc::RunResult r = session.Run(test::InputsOf(st.WorkDir, 1), host, members::StandardPasses());
    EXPECT_EQ(r.status, calc::RunStatus::Completed) << r.DisplayText();
  }
  EXPECT_EQ(syncs.Total(), 0) << "calculation run";

  {
    ProgramState plan = test::OpenedProject(st.WorkDir);
    plan::PlanSession s(plan, nullptr);
    ASSERT_TRUE(s.Open({}));
    s.store->exca.YoboriTargets.fill(1);
    EXPECT_TRUE(s.Calculate(false).done);
    s.Close();
  }
  EXPECT_EQ(syncs.Total(), 0) << "the plan window";

  EXPECT_TRUE(Tougou(fixtures + "/source/", st.WorkPath, {true, true, false, false}).ok);
  EXPECT_EQ(syncs.Total(), 0) << "merge";

  FileFormLogic form(st, {});
  form.FormShow(FileFormPage::Save);
  form.bt_File21Click();
  EXPECT_EQ(st.FileResult, 1);
  EXPECT_EQ(syncs.In(project), 2) << "save";
  EXPECT_EQ(syncs.In(st.WorkDir), 0) << "save";
  EXPECT_TRUE(files::SameContent(st.WorkPath + "Grid.mrn", project + "/Grid.mrn"));

  syncs.Clear();
  form.FormShow(FileFormPage::Save);
  form.bt_File23Click();
  EXPECT_EQ(st.FileResult, 1);
  EXPECT_EQ(syncs.In(project), 2) << "compressed save";
  EXPECT_EQ(syncs.In(st.WorkDir), 0) << "compressed save";
  EXPECT_TRUE(files::FileExists(project + "/" + kArchiveFileName));

  // The shared data, which no save copies, is forced when written; the
  // working folder's copy is not.
  syncs.Clear();
  SpecFiles spec;
  LoadShiyoFiles(st.WorkDir, spec);
  SaveShiyoFiles(st.ProgDir, spec, FgHokyoSpecs(), true);
  SaveShiyoFiles(st.WorkDir, spec);
  EXPECT_EQ(syncs.In(st.ProgDir), 2);
  EXPECT_EQ(syncs.In(st.WorkDir), 0);

  settings::SetSettingsFile("");
  SetDialogService(nullptr);
}

}  // namespace
}  // namespace mirn
