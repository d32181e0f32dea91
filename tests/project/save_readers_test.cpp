// Two copies of the program on one project folder: an open (from the dialog
// or the history), a project copy and a merge read a project only once
// another copy's save of it has ended, or stop with a message; a save over
// a project another copy reads waits for the read. A merge settles its
// source first. A finished save whose set-aside copy could not be deleted
// stays finished; a save under a parent folder that cannot be listed
// works; a folder without a project is left as it is.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/project_commands.h"
#include "app/project_copy_logic.h"
#include "app/project_dialog_logic.h"
#include "app/project_folder_ops.h"
#include "app/project_merge.h"
#include "core/folder_helpers.h"
#include "core/project_folder_names.h"
#include "file_set_kills.h"
#include "two_copies.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "support/quiet_views.h"
#include "support/test_support.h"

namespace mirn {
namespace {

namespace fs = std::filesystem;
using test::Contents;
using test::Differences;
using test::HiddenLeft;
using test::kKilled;
using test::PlainContents;
using test::Put;
using test::Text;
using test::AnsweringDialogs;
using test::MergedPart;
using test::OpenWithDialog;
using test::Read;
using test::RunReader;
using test::Name;
using test::Reader;
using test::SaveAsWithDialog;
using test::SaveWithDialog;
using test::Scene;
using test::kNoProjectHere;
using test::WaitSettings;
using test::kDefaultsAndLists;
using QuietView = test::QuietProjectView;

// Two users in one group, umask 002.
constexpr gid_t kGroup = 60000;
constexpr uid_t kFirstUser = 60001, kSecondUser = 60002;

void BecomeUser(uid_t uid) {
  const gid_t groups[] = {kGroup};
  if (::setgroups(1, groups) != 0 || ::setgid(kGroup) != 0 || ::setuid(uid) != 0) ::_exit(3);
  ::umask(002);
}

void Own(const std::string& path, uid_t uid, mode_t mode) {
  ASSERT_EQ(::chown(path.c_str(), uid, kGroup), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// A scene's projects shared by the group; each user's program folder and
// the project Q are the first user's.
void ShareScene(const Scene& s) {
  Own(s.root.path(), 0, 0755);
  for (const std::string& f : {s.projects, s.copies, s.p}) Own(f, 0, 02775);
  for (const auto& e : files::ListFiles(s.p)) Own(s.p + "/" + e.name, 0, 0664);
  Own(s.q, kFirstUser, 02775);
  for (const auto& e : files::ListFiles(s.q)) Own(s.q + "/" + e.name, kFirstUser, 0664);
  Own(s.progA, kFirstUser, 0755);
  Own(s.progB, kSecondUser, 0755);
}

// True for a path in folder or the folder itself.
bool In(const std::string& folder, const std::string& path) {
  return path == folder || files::ParentFolder(path) == folder;
}

// Copy A of the program in a child process: opens Q, edits it (three
// files changed, one gone, one new) and saves it as P over the project
// there, held at its at-th rename or sync in P until let go.
class PausedSave : public test::PausedChild {
 public:
  PausedSave(const Scene& s, int at, uid_t uid = 0)
      : PausedChild([&s, at, uid](const Pause& pause) {
          if (uid != 0) BecomeUser(uid);
          AnsweringDialogs dialogs;
          ProgramState st = s.State(s.progA);
          OpenWithDialog(st, s.q);
          if (st.FileResult != 1) return 3;
          Put(st.WorkPath + "Fsz1.mrn", "A's footing sizes");
          Put(st.WorkPath + "SecNumLstNew.mrn", "A's section counts");
          Put(st.WorkPath + "RangeMaxNew.mrn", "A's input defaults");
          files::DeleteFile(st.WorkPath + "Tateg.mrn");
          Put(st.WorkPath + "Extra.mrn", "A's new file");
          int seen = 0;
          const std::string project = s.p;
          files::SetFaultHook([&](std::string_view op, const std::string& path) {
            if ((op == "rename" || op == "sync") && In(project, path) && ++seen == at) pause();
            return true;
          });
          SaveAsWithDialog(st, s.projects, "P");
          return st.FileResult == 1 ? 0 : 4;
        }) {}
};

// Copy A saves Q over P, held at its renames and syncs in P (every one in
// turn, or those of steps); copy B reads P meanwhile. Waiting, B gets A's
// whole set once A's save ended, and a later save of B's copy puts B's
// whole set in P. Not waiting long enough, B stops with the message and
// reads nothing. A's save is reported done and P holds A's whole set.
void ReadersWaitForASave(const std::vector<int>& steps_waiting, const std::vector<int>& steps_not_waiting) {
  for (Reader reader : {Reader::OpenDialog, Reader::History, Reader::Copy, Reader::Merge}) {
    for (bool waits : {true, false}) {
      const std::vector<int>& chosen = waits ? steps_waiting : steps_not_waiting;
      int steps = 0;
      for (int at = 1; at < 60; ++at) {
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), at) == chosen.end()) continue;
        SCOPED_TRACE(std::string(Name(reader)) + (waits ? ", waiting" : ", not waiting") + ", step " +
                     std::to_string(at));
        Scene s;
        const Contents dBefore = PlainContents(s.d + "/Tmp");
        PausedSave save(s, at);
        if (!save.Paused()) {
          EXPECT_EQ(save.Finish(), 0);
          break;
        }
        ++steps;
        Read read;
        {
          WaitSettings wait(std::chrono::milliseconds(waits ? 20000 : 30), [&] {
            if (waits) save.Go();
          });
          read = RunReader(reader, s);
        }
        EXPECT_EQ(save.LetGo(), waits) << "the reader waited for the save";
        ASSERT_EQ(save.Finish(), 0) << "A's save reported done";
        const Contents saved = PlainContents(s.q + "/Tmp");
        ASSERT_EQ(saved.count("Extra.mrn"), 1u);
        EXPECT_EQ(Differences(PlainContents(s.p), saved), "");
        EXPECT_EQ(HiddenLeft(s.p), std::vector<std::string>{});
        if (!waits) {
          EXPECT_EQ(read.shown, "[" + std::string(kSavingElsewhereText) + "]");
          EXPECT_TRUE(read.got.empty());
          EXPECT_FALSE(files::Exists(s.copies + "/C")) << "a copy that stopped leaves nothing";
          EXPECT_EQ(Differences(PlainContents(s.d + "/Tmp"), dBefore), "");
          continue;
        }
        EXPECT_EQ(read.shown, "");
        if (reader == Reader::Merge) {
          EXPECT_EQ(Differences(read.got, MergedPart(s.q + "/Tmp")), "");
          continue;
        }
        EXPECT_EQ(Differences(read.got, saved), "");
        if (reader == Reader::Copy) continue;
        // B saves what it opened, edited: P is B's whole set.
        ProgramState st = s.State(s.progB);
        {
          AnsweringDialogs dialogs;
          OpenWithDialog(st, s.p);
          Put(s.p + "/Tmp/Fsz2.mrn", "B's edit");
          SaveWithDialog(st);
          EXPECT_EQ(st.FileResult, 1) << dialogs.shown;
        }
        EXPECT_EQ(Differences(PlainContents(s.p), PlainContents(s.p + "/Tmp")), "");
        EXPECT_EQ(Text(s.p + "/Fsz2.mrn"), "B's edit");
      }
      // 3 files changed (2 renames each), 1 new, 1 gone (1 rename each), and
      // the syncs before the first rename and after the last: 10 steps.
      EXPECT_EQ(steps, chosen.empty() ? 10 : static_cast<int>(chosen.size())) << Name(reader);
    }
  }
}

// The first sync, a rename in the middle and the last sync.
TEST(SaveReaders, ReadersWaitForASave) { ReadersWaitForASave({1, 10}, {5}); }

TEST(SaveReadersSlow, ReadersWaitForASaveAtEveryStep) {
  if (!std::getenv("MIRN_SAVEREADERS_SWEEP")) GTEST_SKIP() << "the sweep runs under the label slow";
  ReadersWaitForASave({}, {});
}

// Runs work in a child process; true once it ended with exit code kKilled
// (work ends it so where it stands for a kill).
bool KilledIn(const std::function<void()>& work) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    AnsweringDialogs quiet;
    work();
    ::_exit(0);
  }
  int status = 0;
  return child != -1 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == kKilled;
}

// Copy B copies P (物件の複写) and is held at its read of P's Fsz1.mrn;
// copy A saves Q over P meanwhile. Waiting, A saves once B's read ended:
// B's copy is P's old whole set, P is A's. Not waiting long enough, A's
// save stops with the message and P stays as it was.
TEST(SaveReaders, ASaveOverAProjectWaitsForItsReader) {
  for (bool waits : {true, false}) {
    SCOPED_TRACE(waits ? "waiting" : "not waiting");
    Scene s;
    const Contents before = PlainContents(s.p);
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    std::fflush(nullptr);
    const pid_t reader = ::fork();
    if (reader == 0) {
      AnsweringDialogs dialogs;
      ProgramState st = s.State(s.progB);
      const std::string fsz = s.p + "/Fsz1.mrn";
      files::SetFaultHook([&](std::string_view op, const std::string& path) {
        char c = 'p';
        if (op == "read" && path == fsz && (::write(toParent[1], &c, 1) != 1 || ::read(toChild[0], &c, 1) != 1))
          ::_exit(5);
        return true;
      });
      DataCopyLogic copy(st);
      copy.SourceChanged(s.p);
      copy.DestChanged(s.copies);
      copy.EditChanged("C");
      copy.bt_File11Click();
      ::_exit(dialogs.shown.empty() && files::FolderExists(s.copies + "/C") ? 0 : 4);
    }
    char c = 0;
    ASSERT_EQ(::read(toParent[0], &c, 1), 1) << "the copy reads P";
    bool letGo = false;
    auto go = [&] {
      char g = 'g';
      letGo = letGo || ::write(toChild[1], &g, 1) == 1;
    };
    ProgramState st = s.State(s.progA);
    {
      AnsweringDialogs dialogs;
      OpenWithDialog(st, s.q);
      ASSERT_EQ(st.FileResult, 1);
      Put(st.WorkPath + "Fsz1.mrn", "A's footing sizes");
      WaitSettings wait(std::chrono::milliseconds(waits ? 20000 : 30), [&] {
        if (waits) go();
      });
      dialogs.shown.clear();
      SaveAsWithDialog(st, s.projects, "P");
      EXPECT_EQ(dialogs.shown, waits ? "" : "[" + std::string(kSaveBusyElsewhereText) + "]");
    }
    EXPECT_EQ(letGo, waits);
    go();
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy was reported done";
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
    EXPECT_EQ(Differences(PlainContents(s.copies + "/C"), before), "");
    EXPECT_EQ(st.FileResult, waits ? 1 : 7);
    EXPECT_EQ(Text(s.p + "/Fsz1.mrn"), waits ? "A's footing sizes" : before.at("Fsz1.mrn"));
    if (waits) EXPECT_EQ(Differences(PlainContents(s.p), PlainContents(s.q + "/Tmp")), "");
    else EXPECT_EQ(Differences(PlainContents(s.p), before), "");
  }
}

// A save of S (its lists and input defaults new, NunoLst.mrn gone) killed
// at each of its renames; then the open project D merges the defaults and
// lists of S. S is settled first: D gets S's old lists or its new ones,
// whole, and keeps no strip names of its own where S has none. Where the
// settling cannot finish, the merge stops with the message and D is as it
// was.
TEST(SaveReaders, AMergeSettlesItsSourceFirst) {
  const std::string fixture = test::WrittenFixtures("save-sets") + "/footing";
  auto commitNew = [](const std::string& folder) {
    FileSet set(folder);
    set.Durable();
    for (const char* n : {"SecNumLstNew.mrn", "RangeMaxNew.mrn", "FootingLstNew.mrn"})
      set.Add(n, Bytes{'n', 'e', 'w'});
    set.Remove("NunoLst.mrn");
    set.Commit();
  };
  Contents fresh = PlainContents(fixture);
  for (const char* n : {"SecNumLstNew.mrn", "RangeMaxNew.mrn", "FootingLstNew.mrn"}) fresh[n] = "new";
  fresh.erase("NunoLst.mrn");
  int kills = 0;
  for (int at = 1; at < 20; ++at) {
    SCOPED_TRACE("killed at rename " + std::to_string(at));
    Scene s;
    const Contents dBefore = PlainContents(s.d + "/Tmp");
    const bool killed = KilledIn([&] {
      int seen = 0;
      files::SetFaultHook([&](std::string_view op, const std::string& path) {
        if (op == "rename" && In(s.p, path) && ++seen == at) ::_exit(kKilled);
        return true;
      });
      commitNew(s.p);
    });
    if (!killed) break;
    ++kills;
    AnsweringDialogs dialogs;
    const MergeOutcome merged = Tougou(s.p + "/", s.d + "/Tmp/", kDefaultsAndLists);
    EXPECT_TRUE(merged.ok);
    const Contents source = PlainContents(s.p);
    const bool isNew = Differences(source, fresh).empty();
    EXPECT_TRUE(isNew || Differences(source, PlainContents(fixture)).empty()) << Differences(source, fresh);
    // D's section counts, void lists and strip names go; S's come in.
    Contents expected = dBefore;
    for (const char* n : {"SecNumLstNew.mrn", "SlabVoidLstNew.mrn", "RPlateVoidLstNew.mrn", "NunoLst.mrn"})
      expected.erase(n);
    for (const auto& [name, bytes] : MergedPart(s.p)) expected[name] = bytes;
    EXPECT_EQ(Differences(PlainContents(s.d + "/Tmp"), expected), "");
    EXPECT_EQ(Text(s.d + "/Tmp/SecNumLstNew.mrn"), isNew ? "new" : dBefore.at("SecNumLstNew.mrn"));
    EXPECT_EQ(files::FileExists(s.d + "/Tmp/NunoLst.mrn"), !isNew);
  }
  // 3 files written (2 renames each), 1 removed.
  EXPECT_EQ(kills, 7);

  // Killed between the two renames of SecNumLstNew.mrn; its staged copy
  // cannot be renamed into place.
  Scene s;
  const Contents dBefore = PlainContents(s.d + "/Tmp");
  std::string staged;
  ASSERT_TRUE(KilledIn([&] {
    files::SetFaultHook([&](std::string_view op, const std::string& path) {
      if (op == "rename" && files::FileName(path).rfind(".SecNumLstNew.mrn.~set", 0) == 0) ::_exit(kKilled);
      return true;
    });
    commitNew(s.p);
  }));
  for (const auto& e : files::ListFiles(s.p))
    if (e.name.rfind(".SecNumLstNew.mrn.~set", 0) == 0) staged = e.name;
  ASSERT_FALSE(staged.empty());
  files::SetFaultHook([&](std::string_view op, const std::string& path) {
    return !(op == "rename" && files::FileName(path) == staged);
  });
  AnsweringDialogs dialogs;
  ProgramState st = s.State(s.progB);
  st.WorkPath = s.d + "/Tmp/";
  MergeLogic merge(st);
  merge.TreeChanged(s.p);
  merge.SetChecked(MergeGroup::InputDefaults, true);
  merge.SetChecked(MergeGroup::SectionLists, true);
  EXPECT_FALSE(merge.bt_File11Click());
  files::SetFaultHook(nullptr);
  EXPECT_EQ(dialogs.shown, "[" + test::UnfinishedText(s.p + "/SecNumLstNew.mrn") + "]");
  EXPECT_EQ(Differences(PlainContents(s.d + "/Tmp"), dBefore), "");
}

// The set-aside copy of a file a save removed cannot be deleted. The save
// is done, told which file stayed; the next open finishes the clean-up and
// the file stays removed, also while the copy still cannot be deleted.
TEST(SaveReaders, AFinishedSaveIsNotUndoneByItsLeftovers) {
  auto failing = [](bool renameToo) {
    files::SetFaultHook([renameToo](std::string_view op, const std::string& path) {
      const bool aside = files::FileName(path).rfind(".Tateg.mrn.~old", 0) == 0;
      return !(aside && (op == "delete" || (renameToo && op == "rename")));
    });
  };
  auto editAndSave = [](ProgramState& st) {
    files::DeleteFile(st.WorkPath + "Tateg.mrn");
    Put(st.WorkPath + "Fsz1.mrn", "saved");
    SaveWithDialog(st);
  };
  struct Row {
    const char* label;
    bool renameToo;
  } rows[] = {{"the copy can be renamed", false}, {"the copy can be neither deleted nor renamed", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Scene s;
    ASSERT_TRUE(KilledIn([&] {
      ProgramState st = s.State(s.progA);
      OpenWithDialog(st, s.p);
      failing(row.renameToo);
      editAndSave(st);
      if (st.FileResult == 1) ::_exit(kKilled);
    })) << "the save is done";
    EXPECT_FALSE(files::FileExists(s.p + "/Tateg.mrn"));
    fs::remove_all(s.p + "/Tmp");
    AnsweringDialogs dialogs;
    ProgramState st = s.State(s.progB);
    OpenWithDialog(st, s.p);
    EXPECT_EQ(st.FileResult, 1);
    EXPECT_EQ(dialogs.shown, "");
    EXPECT_FALSE(files::FileExists(s.p + "/Tateg.mrn"));
    EXPECT_EQ(Text(s.p + "/Fsz1.mrn"), "saved");
    EXPECT_EQ(HiddenLeft(s.p), std::vector<std::string>{});
  }

  // In this copy: told at the save and at the open; the next save clears.
  Scene s;
  ProgramState st = s.State(s.progA);
  AnsweringDialogs dialogs;
  OpenWithDialog(st, s.p);
  failing(true);
  editAndSave(st);
  EXPECT_EQ(st.FileResult, 1);
  const std::string aside = s.p + "/.Tateg.mrn.~old" + std::to_string(::getpid());
  const std::string told = "[「" + aside + "」を、削除できませんでした。]";
  EXPECT_EQ(dialogs.shown, told);
  dialogs.shown.clear();
  DeleteTempFolder(s.p + "/Tmp");
  OpenWithDialog(st, s.p);
  EXPECT_EQ(st.FileResult, 1);
  EXPECT_EQ(dialogs.shown, told);
  EXPECT_FALSE(files::FileExists(s.p + "/Tateg.mrn"));
  files::SetFaultHook(nullptr);
  dialogs.shown.clear();
  Put(st.WorkPath + "Fsz1.mrn", "saved again");
  SaveWithDialog(st);
  EXPECT_EQ(st.FileResult, 1);
  EXPECT_EQ(dialogs.shown, "");
  EXPECT_FALSE(files::FileExists(s.p + "/Tateg.mrn"));
  EXPECT_EQ(HiddenLeft(s.p), std::vector<std::string>{});
}

// A folder holding only names of the program's recovery is no project:
// the open says so and changes nothing. A project whose save was cut short
// while its name file was set aside is settled and opened.
TEST(SaveReaders, AnOpenTouchesNoFolderWithoutAProject) {
  test::TempDir root;
  const std::string folder = root / "NotAProject";
  files::CreateFolder(folder);
  Put(folder + "/.Fsz1.mrn.~old4242", "set aside");
  Put(folder + "/.Grid.mrn.~set4242", "staged");
  Put(folder + "/" + kFileSetRecordName, "no record of ours\n");
  auto everything = [&] {
    Contents out;
    for (const auto& e : files::ListEntries(folder)) out[e.name] = e.kind == files::EntryKind::PlainFile ? Text(folder + "/" + e.name) : "(folder)";
    return out;
  };
  const Contents before = everything();
  for (bool history : {false, true}) {
    SCOPED_TRACE(history ? "history" : "dialog");
    AnsweringDialogs dialogs;
    ProgramState st;
    st.ProgDir = root / "prog";
    QuietView view;
    if (history) ProjectCommands(st, view).HistoryMenu1HistorySelected(folder);
    else OpenWithDialog(st, folder);
    EXPECT_EQ(dialogs.shown, "[" + std::string(history ? kProjectNotFound : kNoProjectHere) + "]");
    EXPECT_EQ(Differences(everything(), before), "");
  }

  // The name file set aside by a save killed before the new one was in;
  // the record left trusted, or damaged (the set-aside file is put back).
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged record" : "trusted record");
    Scene s;
    ASSERT_TRUE(KilledIn([&] {
      files::SetFaultHook([](std::string_view op, const std::string& path) {
        if (op == "rename" && files::FileName(path).rfind(std::string(".") + kProjectNameFile + ".~set", 0) == 0)
          ::_exit(kKilled);
        return true;
      });
      FileSet set(s.p);
      set.Add(kProjectNameFile, Bytes{'N', '\r', '\n'});
      set.Add("Fsz1.mrn", Bytes{'n', 'e', 'w'});
      set.Commit();
    }));
    ASSERT_FALSE(files::Exists(NameFileOf(s.p)));
    if (damaged) Put(s.p + "/" + kFileSetRecordName, "damaged\n");
    AnsweringDialogs dialogs;
    ProgramState st = s.State(s.progB);
    OpenWithDialog(st, s.p);
    EXPECT_EQ(st.FileResult, 1) << dialogs.shown;
    EXPECT_TRUE(HoldsProject(s.p));
    EXPECT_EQ(Differences(PlainContents(s.p), PlainContents(s.p + "/Tmp")), "");
    EXPECT_EQ(ReadProjectName(s.p), damaged ? ReadProjectName(s.q) : "N");
  }
}

// A copy that fails leaves no folder behind, and the name can be used again.
TEST(SaveReaders, AFailedCopyRemovesWhatItMade) {
  Scene s;
  AnsweringDialogs dialogs;
  ProgramState st = s.State(s.progB);
  FolderOps().SyncProjectFolder = [](const std::string&, const std::string& dest, int) {
    files::CreateFolder(dest);
    Put(dest + "/Fsz1.mrn", "part of a copy");
    return false;
  };
  auto copy = [&] {
    DataCopyLogic logic(st);
    logic.SourceChanged(s.p);
    logic.DestChanged(s.copies);
    logic.EditChanged("C");
    logic.bt_File11Click();
  };
  copy();
  ResetFolderOps();
  EXPECT_NE(dialogs.shown.find("物件の複写に失敗しました。"), std::string::npos);
  EXPECT_FALSE(files::Exists(s.copies + "/C"));
  dialogs.shown.clear();
  copy();
  EXPECT_EQ(dialogs.shown.find("失敗"), std::string::npos) << dialogs.shown;
  EXPECT_EQ(Differences(PlainContents(s.copies + "/C"), PlainContents(s.p)), "");
}

// Two users of one group: the first user's copy saves Q over P, held at
// a rename in the middle and at its last sync; the second user's copy opens
// P meanwhile. Waiting, it gets the first user's whole set and saves its
// own over it; not waiting long enough, it stops with the message.
TEST(SaveReaders, TwoUsersOneSavingOneOpening) {
  if (::geteuid() != 0) GTEST_SKIP() << "playing two users takes root (setuid)";
  for (int at : {4, 10}) {
    for (bool waits : {true, false}) {
      SCOPED_TRACE(std::to_string(at) + (waits ? ", waiting" : ", not waiting"));
      Scene s;
      ShareScene(s);
      PausedSave save(s, at, kFirstUser);
      ASSERT_TRUE(save.Paused());
      std::fflush(nullptr);
      const pid_t second = ::fork();
      if (second == 0) {
        BecomeUser(kSecondUser);
        AnsweringDialogs dialogs;
        const int go = save.GoFd();
        WaitSettings wait(std::chrono::milliseconds(waits ? 20000 : 30), [&] {
          char c = 'g';
          if (waits && ::write(go, &c, 1) != 1) ::_exit(5);
        });
        ProgramState st = s.State(s.progB);
        OpenWithDialog(st, s.p);
        if (!waits) ::_exit(dialogs.shown == "[" + std::string(kSavingElsewhereText) + "]" && st.FileResult != 1 ? 0 : 6);
        if (st.FileResult != 1) ::_exit(7);
        Put(st.WorkPath + "Fsz2.mrn", "the second user's edit");
        SaveWithDialog(st);
        ::_exit(st.FileResult == 1 && dialogs.shown.empty() ? 0 : 8);
      }
      int status = 0;
      if (!waits) {
        ASSERT_EQ(::waitpid(second, &status, 0), second);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      }
      if (waits) {
        ASSERT_EQ(::waitpid(second, &status, 0), second);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(save.Finish(), 0);
        // The second user read the first user's whole set, then saved its own.
        Contents expected = PlainContents(s.q + "/Tmp");
        expected["Fsz2.mrn"] = "the second user's edit";
        EXPECT_EQ(Differences(PlainContents(s.p + "/Tmp"), expected), "");
        EXPECT_EQ(Differences(PlainContents(s.p), expected), "");
      } else {
        EXPECT_EQ(save.Finish(), 0);
        EXPECT_FALSE(files::Exists(s.p + "/Tmp"));
        EXPECT_EQ(Differences(PlainContents(s.p), PlainContents(s.q + "/Tmp")), "");
      }
      EXPECT_EQ(HiddenLeft(s.p), std::vector<std::string>{});
    }
  }
}

// A project in a folder its user may pass through but not list (0311),
// opened from the history: 上書保存 works, and so does a save as a new
// project beside it.
TEST(SaveReaders, ASaveUnderAParentThatCannotBeListed) {
  if (::geteuid() != 0) GTEST_SKIP() << "folder modes bind only users other than root";
  test::TempDir root;
  Own(root.path(), 0, 0755);
  const std::string shared = root / "shared", project = shared + "/P", prog = root / "prog";
  files::CreateFolder(project);
  files::CreateFolder(prog);
  test::CopyFiles(test::WrittenFixtures("save-sets") + "/footing", project);
  Own(prog, kFirstUser, 0755);
  Own(project, kFirstUser, 0775);
  for (const auto& e : files::ListFiles(project)) Own(project + "/" + e.name, kFirstUser, 0664);
  Own(shared, kFirstUser, 0311);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    BecomeUser(kFirstUser);
    AnsweringDialogs dialogs;
    ProgramState st;
    st.ProgDir = prog;
    st.SharedPath = prog + "/";
    QuietView view;
    ProjectCommands commands(st, view);
    commands.HistoryMenu1HistorySelected(project);
    if (!view.MainPanelShown()) ::_exit(3);
    Put(st.WorkPath + "Fsz1.mrn", "saved");
    SaveWithDialog(st);
    if (st.FileResult != 1) ::_exit(4);
    SaveAsWithDialog(st, shared, "P2");
    ::_exit(st.FileResult == 1 && dialogs.shown.empty() ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << WEXITSTATUS(status);
  EXPECT_EQ(Text(project + "/Fsz1.mrn"), "saved");
  EXPECT_EQ(Text(shared + "/P2/Fsz1.mrn"), "saved");
  ::chmod(shared.c_str(), 0755);
}

}  // namespace
}  // namespace mirn
