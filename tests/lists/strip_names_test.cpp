// Strip-footing names under their girders: girder edits of the section-list
// window and merges of the section lists leave the earthwork of the
// multi-floor sample (根伐計算 of 基礎 and B1F/1G, the calculation and the
// gathering) exactly as the unedited project gives it, while the window
// keeps each of its own girders' strip footing.
//
// The sample's floor 1 (基礎): FG1 on Y1, Y2, X1, X3 without a strip
// footing, FG2 on X2 over the strip footing F3; its input lists
// ("GirderLstNew2.mrn") and the window's lists ("GirderLstNew.mrn") both
// hold FG1, FG2 on floor 1, then one girder on each floor above.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/project_data.h"
#include "app/project_merge.h"
#include "core/program_state.h"
#include "excavation/excavation_files.h"
#include "lists/list_menu_state.h"
#include "lists/section_lists.h"
#include "platform/files.h"
#include "specs/input_defaults.h"
#include "support/opened_project.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "totals/computed_sample.h"
#include "totals/totals_gathering.h"
#include "totals/totals_model.h"

namespace mirn {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;  // girder, strip footing

// Files the edits and merges below write; every other file the earthwork
// runs leave is compared.
bool ListFile(const std::string& name) {
  for (const char* n : {"GirderLstNew.mrn", "NunoLst.mrn", "SecNumLstNew.mrn", kInputStripNamesFile}) {
    if (name == n) return true;
  }
  return false;
}

// The project opened as the section-list window opens it.
void OpenInWindow(const std::string& dir, const std::string& prog) {
  ResetProgramState();
  ProgramState& p = Program();
  p.WorkDir = dir;
  p.WorkPath = dir + "/";
  p.ProgDir = prog;
  p.SharedPath = prog + "/";
  InputDefaults() = TInputDefaultsRec();
  ASSERT_EQ(Data_Read(p, InputDefaults()), DataReadResult::Loaded);
  p.CurrentFloor = 1;
}

// What the earthwork of a project comes to: the files the excavation, the
// calculation and the gathering wrote, and the gathered rows and totals.
struct Earthwork {
  std::map<std::string, Bytes> files;
  std::vector<std::string> rows;
};

Earthwork ComputeEarthwork(const std::string& dir) {
  Earthwork out;
  // The program's input defaults loaded as with the project open.
  test::TempDir prog;
  OpenInWindow(dir, prog.path());
  {
    test::ScopedDialogs dialogs;  // the excavation reports nothing
    ProgramState plan = test::OpenedProject(dir);
    test::ComputeSampleExcavation(plan);
  }
  ProgramState state = test::OpenedProject(dir);
  totals::TotalsModel model(state);
  model.SetFloorGatherer(totals::MakeFloorGatherer(totals::DirectFloorCalculation()));
  {
    test::ScopedDialogs dialogs;  // the gathering reports nothing
    model.Open();
  }
  for (const auto& item : model.ItemList) out.rows.push_back(item.Name() + " = " + std::to_string(item.Total()));
  for (const auto& list : model.DetailLists) {
    for (const auto& r : list) {
      out.rows.push_back(std::to_string(r.Floor()) + " " + r.Name() + " " + r.Result() + " " + r.Memo());
    }
  }
  for (const auto& e : files::ListFiles(dir)) {
    if (e.hidden || ListFile(e.name)) continue;
    if (auto bytes = files::ReadFile(files::Join(dir, e.name))) out.files[e.name] = *bytes;
  }
  return out;
}

void ExpectSameEarthwork(const Earthwork& got, const Earthwork& before) {
  EXPECT_EQ(got.rows, before.rows);
  ASSERT_EQ(got.files.size(), before.files.size());
  for (const auto& [name, bytes] : before.files) {
    const auto it = got.files.find(name);
    ASSERT_NE(it, got.files.end()) << name;
    EXPECT_TRUE(it->second == bytes) << name << " differs";
  }
}

// The girders of floor 1 as the window shows them, one by one.
Pairs ShownGirders(ListMenuState& s) {
  Pairs out;
  s.ListKind = kKindGirder;
  s.ReadKindLists();
  for (int i = 0; i < s.SectionCountOnFloor(kKindGirder, 1); ++i) {
    s.RecordIndex = i;
    s.LoadEditRecord();
    out.emplace_back(s.EditGirder.Name(), s.EditNunoName.Name());
  }
  return out;
}

// Girder edits on floor 1 of the window's store.
void Delete(ListMenuState& s, int index) {
  s.RecordIndex = index;
  s.DeleteEditRecord();
}
void Rename(ListMenuState& s, int index, const std::string& name) {
  s.RecordIndex = index;
  s.LoadEditRecord();
  s.EditGirder.SetName(name);
  s.StoreEditRecord(index, 1);
}
void SetStrip(ListMenuState& s, int index, const std::string& strip) {
  s.RecordIndex = index;
  s.LoadEditRecord();
  s.cbNbaseChange(strip);
  s.StoreEditRecord(index, 1);
}
// A girder added at the end of floor 1, sized as FG1.
void Add(ListMenuState& s, const std::string& name, const std::string& strip) {
  const int end = s.SectionCountOnFloor(kKindGirder, 1);
  s.RecordIndex = 0;
  s.LoadEditRecord();
  s.EditGirder.SetName(name);
  s.cbNbaseChange(strip);
  s.StoreEditRecord(end, 1);
}

class StripNames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    src_ = new test::TempDir;
    test::RunFixtureWriter({"project-multi", src_->path()});
    test::TempDir dir;
    test::CopyFiles(src_->path(), dir.path());
    before_ = new Earthwork(ComputeEarthwork(dir.path()));
  }
  static void TearDownTestSuite() {
    delete before_;
    delete src_;
    before_ = nullptr;
    src_ = nullptr;
  }
  void TearDown() override { ResetProgramState(); }

  static test::TempDir* src_;
  static Earthwork* before_;
};
test::TempDir* StripNames::src_ = nullptr;
Earthwork* StripNames::before_ = nullptr;

TEST_F(StripNames, TheUneditedSampleHasOnlyFg2OverItsStripFooting) {
  // The reference every case is held against: the window shows FG2 over
  // F3, and the excavation framed F3's strip and no other (FG1 has none).
  test::TempDir dir, prog;
  test::CopyFiles(src_->path(), dir.path());
  OpenInWindow(dir.path(), prog.path());
  ListMenuState s;
  EXPECT_EQ(ShownGirders(s), (Pairs{{"FG1", "なし"}, {"FG2", "F3"}}));
  ASSERT_TRUE(before_->files.count("EEExca1.mrn"));
  const auto elements = excavation::DecodeExcaFile(before_->files.at("EEExca1.mrn"),
                                                   excavation::ExcaFileExtent::Elements).elements;
  int f3 = 0, others = 0;
  for (const auto& e : elements) {
    const std::string n = e.name();
    if (n == "F3布") ++f3;
    else if (n.find("布") != std::string::npos) ++others;
  }
  EXPECT_GE(f3, 1);
  EXPECT_EQ(others, 0);
}

TEST_F(StripNames, GirderEditsInTheWindowLeaveTheEarthworkAndKeepEachGirdersStripFooting) {
  using Edit = std::function<void(ListMenuState&)>;
  struct Case {
    const char* what;
    Edit edit;
    Edit again;   // a second window session, when given
    Pairs shown;  // floor 1 in the window after close and reopen
  };
  const Case cases[] = {
      {"現ﾃﾞｰﾀ抹消 of the first girder", [](ListMenuState& s) { Delete(s, 0); }, {}, {{"FG2", "F3"}}},
      {"a girder over F1 added, then the middle one erased",
       [](ListMenuState& s) {
         Add(s, "FG3", "F1");
         Delete(s, 1);
       },
       {},
       {{"FG1", "なし"}, {"FG3", "F1"}}},
      {"FG2 renamed", [](ListMenuState& s) { Rename(s, 1, "FG9"); }, {}, {{"FG1", "なし"}, {"FG9", "F3"}}},
      {"FG1 put over F2", [](ListMenuState& s) { SetStrip(s, 0, "F2"); }, {}, {{"FG1", "F2"}, {"FG2", "F3"}}},
      {"FG3 over F1 added at the end of floor 1", [](ListMenuState& s) { Add(s, "FG3", "F1"); }, {},
       {{"FG1", "なし"}, {"FG2", "F3"}, {"FG3", "F1"}}},
      {"FG3 without strip footing added at the end of floor 1", [](ListMenuState& s) { Add(s, "FG3", "なし"); }, {},
       {{"FG1", "なし"}, {"FG2", "F3"}, {"FG3", "なし"}}},
      {"FG1 erased and FG2 put over F1, then FG4 over F2 added in a second session",
       [](ListMenuState& s) {
         Delete(s, 0);
         SetStrip(s, 0, "F1");
       },
       [](ListMenuState& s) { Add(s, "FG4", "F2"); },
       {{"FG2", "F1"}, {"FG4", "F2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir, prog;
    test::CopyFiles(src_->path(), dir.path());
    OpenInWindow(dir.path(), prog.path());
    for (const Edit& edit : {c.edit, c.again}) {
      if (!edit) continue;
      // The names the input lists are read with are kept once, by the
      // first session that changes them.
      const std::optional<Bytes> kept = files::ReadFile(dir / kInputStripNamesFile);
      test::ScopedDialogs dialogs;
      ListMenuState s;
      ShownGirders(s);
      edit(s);
      s.SaveKindLists(kKindGirder);
      if (kept) {
        EXPECT_EQ(test::ReadBytes(dir / kInputStripNamesFile), *kept);
      }
    }
    {
      ListMenuState s;
      EXPECT_EQ(ShownGirders(s), c.shown);
    }
    ExpectSameEarthwork(ComputeEarthwork(dir.path()), *before_);
  }
}

TEST_F(StripNames, AStripFootingSetInAProjectWithoutNamesFileLeavesItsEarthwork) {
  // Without "NunoLst.mrn" every girder has none, in the window and in the
  // earthwork; FG1 put over F3 in the window changes neither quantity.
  test::TempDir dir, prog;
  test::CopyFiles(src_->path(), dir.path());
  files::DeleteFile(dir / "NunoLst.mrn");
  Earthwork before;
  {
    test::TempDir copy;
    test::CopyFiles(dir.path(), copy.path());
    before = ComputeEarthwork(copy.path());
  }
  OpenInWindow(dir.path(), prog.path());
  {
    test::ScopedDialogs dialogs;
    ListMenuState s;
    EXPECT_EQ(ShownGirders(s), (Pairs{{"FG1", "なし"}, {"FG2", "なし"}}));
    SetStrip(s, 0, "F3");
    s.SaveKindLists(kKindGirder);
  }
  // One "なし" per input girder: FG1, FG2 of 基礎, then G1, G1 and RG1 of
  // the floors above, 5 x 7 = 35 bytes.
  EXPECT_EQ(test::ReadBytes(dir / kInputStripNamesFile).size(), 35u);
  {
    ListMenuState s;
    EXPECT_EQ(ShownGirders(s), (Pairs{{"FG1", "F3"}, {"FG2", "なし"}}));
  }
  ExpectSameEarthwork(ComputeEarthwork(dir.path()), before);
  EXPECT_NE(before.rows, before_->rows);  // FG2's strip footing F3 is gone
}

TEST_F(StripNames, SavingTheGirdersUnchangedAddsNoFile) {
  test::TempDir dir, prog;
  test::CopyFiles(src_->path(), dir.path());
  OpenInWindow(dir.path(), prog.path());
  const Bytes names = test::ReadBytes(dir / "NunoLst.mrn");
  test::ScopedDialogs dialogs;
  ListMenuState s;
  ShownGirders(s);
  s.SaveKindLists(kKindGirder);
  EXPECT_EQ(test::ReadBytes(dir / "NunoLst.mrn"), names);
  EXPECT_FALSE(files::FileExists(dir / kInputStripNamesFile));
}

TEST_F(StripNames, MergedSectionListsLeaveTheOpenProjectsEarthwork) {
  // Sources: the same project with other strip-footing names (FG1 over F3,
  // FG2 without), with an empty names file, without one.
  const Bytes swapped = [] {
    Bytes b;
    for (const char* n : {"F3", "なし"}) {
      const TNunoNameRec r = TNunoNameRec::Of(n);
      b.insert(b.end(), r.Raw().begin(), r.Raw().end());
    }
    return b;
  }();
  struct Case {
    const char* what;
    std::optional<Bytes> names;  // the source's "NunoLst.mrn"; nullopt: none
    Pairs shown;                 // floor 1 in the window after the merge
  };
  const Case cases[] = {
      {"other strip names", swapped, {{"FG1", "F3"}, {"FG2", "なし"}}},
      {"an empty names file", Bytes{}, {{"FG1", "なし"}, {"FG2", "なし"}}},
      {"no names file", std::nullopt, {{"FG1", "なし"}, {"FG2", "なし"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir source, dir, prog;
    test::CopyFiles(src_->path(), source.path());
    files::DeleteFile(source / "NunoLst.mrn");
    if (c.names) test::WriteBytes(source / "NunoLst.mrn", *c.names);
    test::CopyFiles(src_->path(), dir.path());
    ASSERT_TRUE(Tougou(source.path() + "/", dir.path() + "/", {true, true, false, false}).ok);
    EXPECT_EQ(files::FileExists(dir / "NunoLst.mrn"), c.names.has_value());
    OpenInWindow(dir.path(), prog.path());
    {
      ListMenuState s;
      EXPECT_EQ(ShownGirders(s), c.shown);
    }
    ExpectSameEarthwork(ComputeEarthwork(dir.path()), *before_);
  }
}

}  // namespace
}  // namespace mirn
