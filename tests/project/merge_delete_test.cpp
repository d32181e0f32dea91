// A merge from a project of the older edition leaves none of the open
// project's section counts, void lists, strip names and formula counts,
// so the conversions make the lists of the source's old files.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/main_commands.h"
#include "app/project_commands.h"
#include "app/project_copy_logic.h"
#include "app/project_dialog_logic.h"
#include "app/project_merge.h"
#include "core/project_folder_names.h"
#include "file_set_kills.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "two_copies.h"

namespace mirn {
namespace {

using test::AnsweringDialogs;
using test::Contents;
using test::Differences;
using test::PausedChild;
using test::PlainContents;
using test::Put;
using test::Read;
using test::Reader;
using test::Scene;
using test::Text;
using test::WaitSettings;
using namespace std::chrono_literals;

// --- the merge from an older edition ------------------------------------

// The short string of cap at offset at of each record of size in a file
// (records cut short are not read).
std::vector<std::string> Names(const std::string& path, std::size_t size, std::size_t at) {
  const Bytes b = test::ReadBytes(path);
  std::vector<std::string> out;
  for (std::size_t r = 0; r + size <= b.size(); r += size) {
    const std::size_t n = b[r + at];
    out.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(r + at + 1),
                     b.begin() + static_cast<std::ptrdiff_t>(r + at + 1 + n));
  }
  return out;
}

// The open project D of the fixture (its working folder Open/Tmp, every
// group and every list of its own) and the source chosen, copied under
// root; st names D's working folder.
struct MergeScene {
  explicit MergeScene(const std::string& source) {
    const std::string& fixtures = test::WrittenFixtures("merge-old-sources");
    files::CreateFolder(root / "Open/Tmp");
    test::CopyFiles(fixtures + "/Open", root / "Open");
    test::CopyFiles(fixtures + "/Open/Tmp", root / "Open/Tmp");
    files::CreateFolder(src);
    test::CopyFiles(fixtures + "/" + source, src);
    st.ProgDir = root / "prog";
    st.SharedPath = st.ProgDir + "/";
    st.WorkDir = root / "Open/Tmp";
    st.WorkPath = st.WorkDir + "/";
    // 1 basement + 2 floors + 0 penthouses + 1, as D's header gives.
    st.FloorCount = 4;
  }
  std::string Work(const std::string& name) const { return st.WorkPath + name; }
  test::TempDir root;
  std::string src = root / "Source";
  ProgramState st;
};

// The names D keeps none of once lists and formula items are merged.
const char* const kReplacedByTheMerge[] = {"SecNumLstNew.mrn", "SlabVoidLstNew.mrn", "RPlateVoidLstNew.mrn",
                                            "NunoLst.mrn",      "OptSecNumNew.mrn",   "StepKind.mrn",
                                            "BalconyKind.mrn"};

// A file after the conversions: its record size, the offset of the name
// in a record, the names in order; a void list's records read "S/4" at 468.
struct ListFile {
  const char* name;
  std::size_t size;
  std::size_t nameAt;
  std::vector<std::string> names;
  bool voids = false;
};

void ExpectFiles(const MergeScene& m, const std::vector<ListFile>& files) {
  for (const ListFile& f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(files::FileExists(m.Work(f.name)));
    const Bytes b = test::ReadBytes(m.Work(f.name));
    EXPECT_EQ(b.size(), f.size * f.names.size());
    EXPECT_EQ(Names(m.Work(f.name), f.size, f.nameAt), f.names);
    if (f.voids) {
      for (const std::string& text : Names(m.Work(f.name), f.size, 468)) EXPECT_EQ(text, "S/4");
    }
  }
}

// Project S of the older edition (lists and formula items in the old
// layouts only) merged into D with its input defaults, lists and formula
// items; then the list window and the formula sheet, or Earth Work.
// Every list and formula file is S's, converted; none of D's is left.
TEST(MergeOldSources, AnOlderEditionsListsAndFormulaItemsReplaceTheOpenProjects) {
  struct Way {
    const char* label;
    std::function<bool(ProgramState&)> open;
  } ways[] = {
      {"list window, then the formula sheet",
       [](ProgramState& st) { return PrepareSectionWindow(st) && PrepareFormulaSheet(st); }},
      {"Earth Work", [](ProgramState& st) { return PrepareEarthWork(st); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.label);
    MergeScene m("Old");
    test::ScopedDialogs dialogs;
    const MergeOutcome merged = Tougou(m.src + "/", m.st.WorkPath, {true, true, false, true});
    ASSERT_TRUE(merged.ok);
    // Gone though S brings none of them: the conversions run where they are missing.
    for (const char* n : kReplacedByTheMerge) EXPECT_FALSE(files::Exists(m.Work(n))) << n;
    ASSERT_TRUE(way.open(m.st));
    // The old counts (SecNumLst.mrn of the fixture) with FloorCount 4:
    // footings count 0 = 1; columns counts 2..4 = 1, 1, 0; girders counts
    // 101..104 = 1, 0, 1, 0; mat slabs 201 = 1; slabs 202 = 3; walls 203 = 1.
    // Formula counts: footing 2, the ten others 0 (an empty new file each).
    ExpectFiles(m, {
                       {"FootingLstNew.mrn", 2152, 0, {"F1"}},
                       {"ColumnLstNew.mrn", 2224, 0, {"C1", "C2"}},
                       {"GirderLstNew.mrn", 2448, 0, {"G1", "G2"}},
                       {"RPlateLstNew.mrn", 2324, 0, {"R1"}},
                       {"SlabLstNew.mrn", 2324, 0, {"S1", "S2", "S3"}},
                       {"WallLstNew.mrn", 2224, 0, {"W1"}},
                       {"SlabVoidLstNew.mrn", 580, 0, {"", "", ""}, true},  // one per slab, name empty
                       {"RPlateVoidLstNew.mrn", 580, 0, {""}, true},
                       {"FootingOptNew.mrn", 8200, 8, {"OP1", "OP2"}},  // the name at 8 of the new layout
                       {"GirderOptNew.mrn", 8200, 8, {}},
                   });
    EXPECT_EQ(test::ReadBytes(m.Work("SecNumLstNew.mrn")), test::ReadBytes(m.src + "/SecNumLst.mrn"));
    EXPECT_EQ(test::ReadBytes(m.Work("OptSecNumNew.mrn")), test::ReadBytes(m.src + "/OptSecNum.mrn"));
    for (const char* n : {"NunoLst.mrn", "StepKind.mrn", "BalconyKind.mrn"}) EXPECT_FALSE(files::Exists(m.Work(n))) << n;
  }
}

// A source with new section lists but neither a void slab list nor strip
// names: D keeps none of its own void lists or strip names; the list
// window makes the void lists from S's slabs.
TEST(MergeOldSources, ASourceWithoutVoidListsLeavesNoneOfTheOpenProjects) {
  MergeScene m("NoVoids");
  test::ScopedDialogs dialogs;
  ASSERT_TRUE(Tougou(m.src + "/", m.st.WorkPath, {true, true, false, false}).ok);
  for (const char* n : {"SlabVoidLstNew.mrn", "RPlateVoidLstNew.mrn", "NunoLst.mrn"})
    EXPECT_FALSE(files::Exists(m.Work(n))) << n;
  ASSERT_TRUE(PrepareSectionWindow(m.st));
  // S's counts: slabs 202 = 2 (S1, VS1), mat slabs 201 = 0: the mat-slab
  // voids come from D's mat-slab list, which no merged file replaces, and
  // are none.
  ExpectFiles(m, {
                     {"SlabLstNew.mrn", 2324, 0, {"S1", "VS1"}},
                     {"SlabVoidLstNew.mrn", 580, 0, {"", ""}, true},
                     {"RPlateVoidLstNew.mrn", 580, 0, {}},
                 });
  EXPECT_FALSE(files::Exists(m.Work("NunoLst.mrn")));
}

}  // namespace
}  // namespace mirn
