// A merge from a project of the older edition leaves none of the open
// project's section counts, void lists, strip names and formula counts,
// so the conversions make the lists of the source's old files; a delete
// holds the project, so that an open or copy of another copy of the
// program runs before it or finds no project, and a working folder in use
// is never deleted; a copy into a new folder forces the folder's name in
// its parent.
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
using test::Box;
using test::Contents;
using test::DeleteDialogs;
using test::Differences;
using test::PausedChild;
using test::PlainContents;
using test::Put;
using test::Read;
using test::Reader;
using test::Scene;
using test::kNoProjectHere;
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

// --- the delete while another copy reads the project -----------------------

constexpr const char* kNoCopySource = "複写する物件が選択されていません。\r\r複写する物件を選択して下さい。";
constexpr const char* kDeleteOpenRefused = "この物件は、現在編集中です。\r\rこの物件は、削除できません。";
constexpr const char* kDeleteBusy =
    "この物件は、他のMirnKT3Xで保存中か読込中です。\r\rしばらくしてから、もう一度削除して下さい。";

// Copy A deletes P with the delete page of the project dialog (はい): 0
// when P went without a word, 1 when it was refused as open elsewhere
// and 2 when the wait ran out (P kept), 3 otherwise.
int DeleteP(const Scene& s, std::function<void()> atQuestion = {}) {
  DeleteDialogs dialogs(std::move(atQuestion));
  ProgramState st = s.State(s.progA);
  FileFormLogic form(st, {});
  form.FormShow(FileFormPage::Delete);
  form.TreeChanged(s.p);
  form.bt_File41Click();
  const bool kept = files::Exists(s.p);
  if (!kept && dialogs.shown.empty()) return 0;
  if (kept && dialogs.shown == Box(kDeleteOpenRefused)) return 1;
  if (kept && dialogs.shown == Box(kDeleteBusy)) return 2;
  return 3;
}

// Copy B of the program opens P or copies it to copies/C, held at its
// first write into the working folder or the copy, while it reads P; an
// open is held again with its working folder in use, then saves an edit.
// 0 when all was done without a message.
enum class Work { Open, Copy };
std::function<int(const PausedChild::Pause&)> ReadingP(const Scene& s, Work work) {
  return [&s, work](const PausedChild::Pause& pause) {
    AnsweringDialogs dialogs;
    ProgramState st = s.State(s.progB);
    const std::string filled = work == Work::Open ? s.p + "/Tmp" : s.copies + "/C";
    bool held = false;
    files::SetFaultHook([&](std::string_view op, const std::string& path) {
      if (op == "write" && files::ParentFolder(path) == filled && !held) {
        held = true;
        pause();
      }
      return true;
    });
    if (work == Work::Copy) {
      DataCopyLogic copy(st);
      copy.SourceChanged(s.p);
      copy.DestChanged(s.copies);
      copy.EditChanged("C");
      copy.bt_File11Click();
      return dialogs.shown.empty() && files::FolderExists(s.copies + "/C") ? 0 : 4;
    }
    test::OpenWithDialog(st, s.p);
    if (st.FileResult != 1) return 3;
    pause();
    Put(st.WorkPath + "Fsz2.mrn", "B's edit");
    test::SaveWithDialog(st);
    return st.FileResult == 1 && dialogs.shown.empty() ? 0 : 4;
  };
}

// Copy A asks whether to delete P; meanwhile copy B opens or copies P and
// is held while it reads P. A, answered はい, waits for B's read: then an
// open's working folder is in use, so A refuses and P stays whole; a copy
// is whole, and P goes. Not waiting long enough, A stops with the message
// and P stays. B's working folder or copy is P whole; B's later save works.
TEST(DeleteHeld, ADeleteWaitsForAnOpenOrCopyOfTheProject) {
  for (Work work : {Work::Open, Work::Copy}) {
    for (bool waits : {true, false}) {
      SCOPED_TRACE(std::string(work == Work::Open ? "open" : "copy") + (waits ? ", waiting" : ", not waiting"));
      Scene s;
      const Contents before = PlainContents(s.p);
      // A pauses at its question and, waiting, again when its wait starts.
      PausedChild a([&s, waits](const PausedChild::Pause& pause) {
        WaitSettings wait(waits ? 20000ms : 30ms, [&] {
          if (waits) pause();
        });
        return DeleteP(s, pause);
      });
      ASSERT_TRUE(a.Paused()) << "A asks";
      PausedChild b(ReadingP(s, work));
      ASSERT_TRUE(b.Paused()) << "B reads P";
      a.Go();
      if (waits) {
        ASSERT_TRUE(a.NextPause()) << "A waits for B's read";
        b.Go();
        a.Go();
      }
      EXPECT_EQ(a.Finish(), !waits ? 2 : work == Work::Open ? 1 : 0);
      if (work == Work::Open) {
        EXPECT_EQ(Differences(PlainContents(s.p), before), "");
        if (waits) {
          ASSERT_TRUE(b.NextPause()) << "B holds its working folder";
          EXPECT_EQ(Differences(PlainContents(s.p + "/Tmp"), before), "") << "B's working folder";
        }
        EXPECT_EQ(b.Finish(), 0) << "B's open and save";
        EXPECT_EQ(Text(s.p + "/Fsz2.mrn"), "B's edit");
        EXPECT_EQ(Differences(PlainContents(s.p), PlainContents(s.p + "/Tmp")), "");
      } else {
        EXPECT_EQ(b.Finish(), 0) << "B's copy";
        EXPECT_EQ(files::Exists(s.p), !waits);
        EXPECT_EQ(Differences(PlainContents(s.copies + "/C"), before), "");
      }
    }
  }
}

// Copy A deletes P, held at its at-th file deletion in P; copy B opens P
// (dialog or history), copies it or merges from it meanwhile. Waiting, B
// finds no project and says so; not waiting long enough, B stops with the
// message. B reads nothing, makes nothing, and A deletes P whole.
TEST(DeleteHeld, AnOpenCopyOrMergeDuringADeleteFindsNoProject) {
  const std::map<Reader, std::string> noProject = {
      {Reader::OpenDialog, kNoProjectHere},
      {Reader::History, kProjectNotFound},
      {Reader::Copy, kNoCopySource},
      {Reader::Merge, kMergeNoProjectThere},
  };
  for (const auto& [reader, told] : noProject) {
    for (bool waits : {true, false}) {
      for (int at : {1, 30}) {
        SCOPED_TRACE(std::string(Name(reader)) + (waits ? ", waiting" : ", not waiting") + ", deletion " +
                     std::to_string(at));
        Scene s;
        const Contents dBefore = PlainContents(s.d + "/Tmp");
        PausedChild a([&s, at](const PausedChild::Pause& pause) {
          int seen = 0;
          files::SetFaultHook([&](std::string_view op, const std::string& path) {
            if (op == "delete" && files::ParentFolder(path) == s.p && ++seen == at) pause();
            return true;
          });
          return DeleteP(s);
        });
        ASSERT_TRUE(a.Paused()) << "A deletes P";
        Read read;
        {
          WaitSettings wait(waits ? 20000ms : 30ms, [&] {
            if (waits) a.Go();
          });
          read = RunReader(reader, s);
        }
        EXPECT_EQ(a.LetGo(), waits) << "B waited for A's delete";
        EXPECT_EQ(a.Finish(), 0) << "A deleted P";
        EXPECT_FALSE(files::Exists(s.p));
        EXPECT_EQ(read.shown, Box(waits ? told : kSavingElsewhereText));
        EXPECT_TRUE(read.got.empty());
        EXPECT_TRUE(read.made.empty());
        EXPECT_FALSE(files::Exists(s.copies + "/C"));
        EXPECT_EQ(Differences(PlainContents(s.d + "/Tmp"), dBefore), "");
      }
    }
  }
}

// Copy A asks whether to delete P; while the question is on screen, copy B
// opens P or copies it. Answered はい, A refuses to delete P with B's
// working folder in use, and B saves its edit into P; a copy B made is
// whole and P goes.
TEST(DeleteHeld, AnOpenWhileTheQuestionIsShownKeepsTheProject) {
  for (Work work : {Work::Open, Work::Copy}) {
    SCOPED_TRACE(work == Work::Open ? "open" : "copy");
    Scene s;
    const Contents before = PlainContents(s.p);
    PausedChild a([&s](const PausedChild::Pause& pause) { return DeleteP(s, pause); });
    ASSERT_TRUE(a.Paused()) << "A asks";
    ProgramState st = s.State(s.progB);
    if (work == Work::Open) {
      AnsweringDialogs dialogs;
      test::OpenWithDialog(st, s.p);
      ASSERT_EQ(st.FileResult, 1) << dialogs.shown;
    } else {
      const Read read = RunReader(Reader::Copy, s);
      EXPECT_EQ(read.shown, "");
      EXPECT_EQ(Differences(read.got, before), "");
    }
    EXPECT_EQ(a.Finish(), work == Work::Open ? 1 : 0);
    if (work == Work::Copy) {
      EXPECT_FALSE(files::Exists(s.p));
      EXPECT_EQ(Differences(PlainContents(s.copies + "/C"), before), "");
      continue;
    }
    EXPECT_EQ(Differences(PlainContents(s.p + "/Tmp"), before), "");
    AnsweringDialogs dialogs;
    Put(st.WorkPath + "Fsz2.mrn", "B's edit");
    test::SaveWithDialog(st);
    EXPECT_EQ(st.FileResult, 1) << dialogs.shown;
    EXPECT_EQ(Text(s.p + "/Fsz2.mrn"), "B's edit");
  }
}

// --- a new project folder forced in its parent -------------------------------

// 物件の複写 and 名前を付けて保存 into a new folder force the folder's name in
// its parent; 上書保存 into the project's own folder does not.
TEST(NewFolderForced, ACopyOrSaveIntoANewFolderForcesItsParent) {
  Scene s;
  ProgramState st = s.State(s.progB);
  AnsweringDialogs dialogs;
  test::OpenWithDialog(st, s.p);
  ASSERT_EQ(st.FileResult, 1);
  Put(st.WorkPath + "Fsz2.mrn", "edited");
  struct Row {
    const char* label;
    std::function<void()> run;
    std::string parent;
    int syncs;
  } rows[] = {
      {"上書保存", [&] { test::SaveWithDialog(st); }, s.projects, 0},
      {"名前を付けて保存 as a new project", [&] { test::SaveAsWithDialog(st, s.projects, "N"); }, s.projects, 1},
      {"物件の複写 into a new folder",
       [&] {
         DataCopyLogic copy(st);
         copy.SourceChanged(s.p);
         copy.DestChanged(s.copies);
         copy.EditChanged("C");
         copy.bt_File11Click();
       },
       s.copies, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    std::map<std::string, int> syncs;
    files::SetFaultHook([&](std::string_view op, const std::string& path) {
      if (op == "sync") ++syncs[files::WithoutSlash(path)];
      return true;
    });
    row.run();
    files::SetFaultHook(nullptr);
    EXPECT_EQ(dialogs.shown, "");
    EXPECT_EQ(syncs[files::WithoutSlash(files::Resolve(row.parent))], row.syncs);
  }
  EXPECT_EQ(Differences(PlainContents(s.projects + "/N"), PlainContents(st.WorkDir)), "");
  EXPECT_EQ(Differences(PlainContents(s.copies + "/C"), PlainContents(s.p)), "");
}

}  // namespace
}  // namespace mirn
