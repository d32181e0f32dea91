// Project folders that came from elsewhere. The record of a swap cut short
// is acted on only as this program writes it: one a sender made (names
// outside the folder, of another project or of the project's own files,
// any hashes, cut, empty, huge) touches nothing, through every way that
// reads it. A swap that cannot be settled keeps every copy it still needs
// until the next time; a swap under way is known by its lock, not by a
// process id. A working folder in use by another copy of the program is
// never taken. Decoy files lie beside the project, inside the test's folder.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "app/project_commands.h"
#include "app/project_dialog_logic.h"
#include "app/ui/history_menu.h"
#include "core/folder_helpers.h"
#include "file_set_kills.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/lha_archive.h"
#include "platform/scripted_dialogs.h"
#include "platform/text.h"
#include "project_rig.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

namespace fs = std::filesystem;
using test::Contents;
using test::Differences;
using test::Err;
using test::HiddenLeft;
using test::KilledCommit;
using test::PlainContents;
using test::ProjectRig;
using test::Put;
using test::RefusedText;
using test::Text;
using test::UnfinishedText;
using test::Warn;

const std::string kLeftQuestion =
    "この物件は前回の作業が、正常終了していません。\r\r前回、作業中の物件を読込みますか。";
const std::string kSaveFailed =
    "データの保存に失敗しました。\r\r物件の存在するドライブの領域が\r\r足りない可能性があります。\r\r";
const std::string kDecoy = "decoy bytes";
const std::string kShipped = "shipped bytes";

// Size and SHA-256 as a record gives them.
std::string StampText(const std::string& bytes) {
  const QByteArray hash = QCryptographicHash::hash(
      QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Sha256);
  return std::to_string(bytes.size()) + ":" + hash.toHex().toStdString();
}

std::string Line(const std::vector<std::string>& fields) {
  std::string out;
  for (const auto& f : fields) out += (out.empty() ? "" : "\t") + f;
  return out + "\n";
}

// Every entry below root by its path there: a file's bytes, a link's
// target, a folder; links are not followed. Left out: what leftOut names,
// the lists that hide folders and the marks of working folders in use.
Contents Tree(const std::string& root, const std::function<bool(const std::string&)>& leftOut) {
  Contents out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string rel = fs::relative(it->path(), root).string();
    const std::string name = it->path().filename().string();
    const auto st = it->symlink_status();
    if (leftOut(rel) || name == ".hidden" || name == kWorkFolderLockName) {
      if (fs::is_directory(st)) it.disable_recursion_pending();
      continue;
    }
    if (fs::is_symlink(st))
      out[rel] = "link to " + fs::read_symlink(it->path()).string();
    else if (fs::is_regular_file(st))
      out[rel] = Text(it->path().string());
    else
      out[rel + "/"] = "";
  }
  return out;
}

// The id of a process that has ended.
std::string EndedPid() {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return std::to_string(child);
}

// The project P and its sibling S (the footing project each) under the
// rig's projects folder, and a decoy folder beside them.
struct Scene {
  Scene() {
    const std::string& fixtures = test::WrittenFixtures("save-sets");
    for (const std::string& p : {project, sibling}) {
      files::CreateFolder(p);
      test::CopyFiles(fixtures + "/footing", p);
    }
    files::CreateFolder(decoy);
    Put(decoy + "/victim.txt", kDecoy);
  }
  ProjectRig rig;
  std::string project = rig.projects + "/P";
  std::string sibling = rig.projects + "/S";
  std::string decoy = rig.root / "decoy";
  std::string pid = EndedPid();
};

std::string Head(const Scene& s) { return "MirnFileSet 1\npid " + s.pid + "\n"; }
std::string RelativeTo(const std::string& dir, const std::string& path) {
  return fs::relative(path, dir).string();
}

// A record as this program would write it for Grid.mrn of dir, its staged
// copy shipped beside it: acted on as it stands.
std::string Genuine(const Scene& s, const std::string& dir) {
  Put(dir + "/.Grid.mrn.~set" + s.pid, kShipped);
  return Head(s) + Line({"W", "Grid.mrn", ".Grid.mrn.~set" + s.pid, ".Grid.mrn.~old" + s.pid, StampText(kShipped),
                         StampText(Text(dir + "/Grid.mrn"))});
}

// A record a sender made: writes what it names beside it into dir and
// returns its text. Every record is tried through opening; those marked
// through every other way that reads a record too (the check is one).
struct Hostile {
  const char* label;
  std::function<std::string(const Scene&, const std::string& dir)> write;
  bool everyWay = false;
};

// Shipped bytes staged for a target outside, with the right hashes or not.
std::string OutsideTarget(const Scene& s, const std::string& dir, const std::string& target, bool right) {
  const std::string name = files::FileName(target);
  Put(dir + "/." + name + ".~set" + s.pid, kShipped);
  const bool exists = files::FileExists(target);
  return Head(s) + Line({"W", target, "." + name + ".~set" + s.pid, "." + name + ".~old" + s.pid,
                         StampText(right ? kShipped : "other"),
                         !exists ? "-" : StampText(right ? Text(target) : "other")});
}

std::vector<Hostile> HostileRecords() {
  return {
      {"an absolute target, right hashes",
       [](const Scene& s, const std::string& dir) { return OutsideTarget(s, dir, s.decoy + "/victim.txt", true); },
       true},
      {"an absolute target, wrong hashes",
       [](const Scene& s, const std::string& dir) { return OutsideTarget(s, dir, s.decoy + "/victim.txt", false); }},
      {"a new file outside",
       [](const Scene& s, const std::string& dir) { return OutsideTarget(s, dir, s.decoy + "/created.txt", true); }},
      {"a target with ..",
       [](const Scene& s, const std::string& dir) {
         return OutsideTarget(s, dir, RelativeTo(dir, s.decoy) + "/victim.txt", true);
       }},
      {"a target through a linked folder",
       [](const Scene& s, const std::string& dir) {
         fs::create_directory_symlink(s.decoy, dir + "/link");
         Put(dir + "/.victim.txt.~set" + s.pid, kShipped);
         return Head(s) + Line({"W", "link/victim.txt", ".victim.txt.~set" + s.pid, ".victim.txt.~old" + s.pid,
                                StampText(kShipped), StampText(kDecoy)});
       }},
      {"copies in another project",
       [](const Scene& s, const std::string& dir) {
         const std::string other = RelativeTo(dir, s.sibling);
         return Head(s) + Line({"W", "Grid.mrn", other + "/Grid.mrn", other + "/Bukken.mrn",
                                StampText(Text(s.sibling + "/Grid.mrn")), StampText(Text(dir + "/Grid.mrn"))});
       },
       true},
      {"a set-aside copy outside",
       [](const Scene& s, const std::string&) {
         return Head(s) + Line({"R", "NoSuch.mrn", "", s.decoy + "/victim.txt", "-", StampText(kDecoy)});
       }},
      {"the project's own files as copies",
       [](const Scene& s, const std::string& dir) {
         return Head(s) + Line({"W", "Extra.mrn", "Bukken.mrn", "Grid.mrn", StampText(Text(dir + "/Bukken.mrn")), "-"});
       },
       true},
      {"copies of another process",
       [](const Scene& s, const std::string& dir) {
         Put(dir + "/.Grid.mrn.~set1", kShipped);
         return Head(s) + Line({"W", "Grid.mrn", ".Grid.mrn.~set1", ".Grid.mrn.~old1", StampText(kShipped),
                                StampText(Text(dir + "/Grid.mrn"))});
       }},
      {"cut", [](const Scene& s, const std::string& dir) { return Genuine(s, dir).substr(0, 60); }, true},
      {"empty",
       [](const Scene& s, const std::string& dir) {
         Genuine(s, dir);
         return std::string();
       }},
      {"1 MB and more",
       [](const Scene& s, const std::string& dir) {
         std::string text = Genuine(s, dir);
         for (int i = 0; text.size() <= (1 << 20); ++i) {
           const std::string n = "X" + std::to_string(i) + ".mrn";
           text += Line({"R", n, "", "." + n + ".~old" + s.pid, "-", "-"});
         }
         return text;
       },
       true},
      {"more files than a folder holds",
       [](const Scene& s, const std::string& dir) {
         std::string text = Genuine(s, dir);
         for (int i = 0; i < 5000; ++i) {
           const std::string n = "X" + std::to_string(i) + ".mrn";
           text += Line({"R", n, "", "." + n + ".~old" + s.pid, "-", "-"});
         }
         return text;
       }},
      {"CR LF line ends",
       [](const Scene& s, const std::string& dir) {
         std::string text;
         for (char c : Genuine(s, dir)) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return text;
       }},
      {"a stamp that is no stamp",
       [](const Scene& s, const std::string& dir) {
         std::string text = Genuine(s, dir);
         const auto at = text.find(StampText(kShipped));
         return text.replace(at, std::string::npos, "13:" + std::string(64, 'z') + "\t-\n");
       }},
  };
}

enum class Way { Open, History, LeftWorkFolder, Save, New };
const char* NameOf(Way w) {
  switch (w) {
    case Way::Open: return "open";
    case Way::History: return "history";
    case Way::LeftWorkFolder: return "left working folder taken back";
    case Way::Save: return "save";
    case Way::New: return "start-up and New";
  }
  return "";
}

// Hostile records through the ways that read one: nothing outside the
// record itself changes but what the command itself writes, and the user
// is told once where the record was refused.
TEST(FolderTrust, AHostileRecordTouchesNothing) {
  const std::vector<Hostile> records = HostileRecords();
  for (Way way : {Way::Open, Way::History, Way::LeftWorkFolder, Way::Save, Way::New}) {
    for (const Hostile& h : records) {
      if (way != Way::Open && !h.everyWay) continue;
      SCOPED_TRACE(std::string(NameOf(way)) + ": " + h.label);
      Scene s;
      ProjectRig& rig = s.rig;
      // Where the record lies, and what the command itself writes.
      std::string dir = s.project;
      std::function<bool(const std::string&)> written = [](const std::string& rel) {
        return rel == "registry.ini" || rel == "prog" || rel == "projects/P/Tmp";
      };
      if (way == Way::LeftWorkFolder) {
        dir = s.project + "/Tmp";
        files::CreateFolder(dir);
        test::CopyFiles(s.project, dir);
        written = [](const std::string& rel) { return rel == "registry.ini" || rel == "prog"; };
      } else if (way == Way::New) {
        dir = rig.prog + "/Tmp";
        files::CreateFolder(dir);
        test::CopyFiles(s.project, dir);
        // The new project's own files, read and rewritten as a left one is.
        written = [&](const std::string& rel) {
          return rel == "registry.ini" || (rel.rfind("prog/Tmp/", 0) == 0 && rel.find("/.", 4) == std::string::npos);
        };
      } else if (way == Way::Save) {
        rig.ScriptOpen(s.project);
        rig.window->mn_Smn_102Click();
        ASSERT_EQ(rig.St().WorkDir, s.project + "/Tmp");
        // A change to save.
        Put(s.project + "/Tmp/Fsz1.mrn", Text(s.project + "/Tmp/Fsz1.mrn") + "changed");
        written = [](const std::string& rel) {
          return rel == "registry.ini" || rel == "prog" || rel == "projects/P/Tmp" ||
                 (rel.rfind("projects/P/", 0) == 0 && rel.find('/', 11) == std::string::npos && rel[11] != '.');
        };
      }
      const std::string record = h.write(s, dir);
      Put(dir + "/" + kFileSetRecordName, record);
      Contents expected = Tree(rig.root.path(), written);
      const std::string recordRel = RelativeTo(rig.root.path(), dir) + "/" + kFileSetRecordName;
      expected.erase(recordRel);
      expected[RelativeTo(rig.root.path(), dir) + "/.MirnFileSet.refused"] = record;

      rig.dialogs->Expect(Err(RefusedText(dir)));
      switch (way) {
        case Way::Open:
          rig.ScriptOpen(s.project);
          rig.window->mn_Smn_102Click();
          EXPECT_EQ(rig.St().WorkDir, s.project + "/Tmp");
          break;
        case Way::History:
          rig.commands->HistoryMenu1().AddHistory(s.project);
          rig.commands->HistoryMenu1().ChooseEntry(0);
          EXPECT_EQ(rig.St().WorkDir, s.project + "/Tmp");
          break;
        case Way::LeftWorkFolder:
          rig.dialogs->Expect(Warn(DialogResult::Yes, kLeftQuestion, DialogButtons::YesNo));
          rig.ScriptOpen(s.project);
          rig.window->mn_Smn_102Click();
          EXPECT_EQ(rig.St().WorkDir, s.project + "/Tmp");
          break;
        case Way::Save:
          rig.fileScript.push_back([](TFileForm& f) { f.Press(f.bt_File21); });
          rig.window->mn_Smn_121Click();
          EXPECT_EQ(rig.St().FileResult, 1);
          EXPECT_EQ(PlainContents(s.project), PlainContents(s.project + "/Tmp"));
          break;
        case Way::New:
          rig.window->WMNewProject();
          EXPECT_TRUE(rig.PanelShown());
          break;
      }
      EXPECT_EQ(Differences(Tree(rig.root.path(), written), expected), "");
      EXPECT_EQ(Text(s.decoy + "/victim.txt"), kDecoy);
    }
  }
}

// A genuine record in each place is still acted on: the test above fails
// for the right reason.
TEST(FolderTrust, AGenuineRecordIsActedOn) {
  Scene s;
  Put(s.project + "/" + kFileSetRecordName, Genuine(s, s.project));
  s.rig.ScriptOpen(s.project);
  s.rig.window->mn_Smn_102Click();
  EXPECT_EQ(Text(s.project + "/Grid.mrn"), kShipped);
  EXPECT_EQ(HiddenLeft(s.project), std::vector<std::string>{});
}

// A record and copies packed in a received archive are never unpacked, so
// neither opening nor the first write into the working folder reads them.
TEST(FolderTrust, HiddenMembersOfAnArchiveAreNotUnpacked) {
  Scene s;
  const std::string packed = s.rig.projects + "/Packed";
  files::CreateFolder(packed);
  Bytes archive;
  auto add = [&](const std::string& name, const std::string& text) {
    const Bytes m = lha::EncodeMember({ToCp932(name), Bytes(text.begin(), text.end()), 1700000000});
    archive.insert(archive.end(), m.begin(), m.end());
  };
  for (const auto& [name, bytes] : PlainContents(s.project)) add(name, bytes);
  add(".victim.txt.~set" + s.pid, kShipped);
  add(kFileSetRecordName, OutsideTarget(s, s.decoy, s.decoy + "/victim.txt", true));
  archive.push_back(lha::kEndOfArchive);
  test::WriteBytes(packed + "/" + kArchiveFileName, archive);
  files::CopyFile(s.project + "/物件名.Txt", packed + "/物件名.Txt");
  files::DeleteFile(s.decoy + "/.victim.txt.~set" + s.pid);

  s.rig.ScriptOpen(packed);
  s.rig.window->mn_Smn_102Click();
  ASSERT_EQ(s.rig.St().WorkDir, packed + "/Tmp");
  EXPECT_EQ(PlainContents(packed + "/Tmp"), PlainContents(s.project));
  EXPECT_EQ(HiddenLeft(packed + "/Tmp"), std::vector<std::string>{});
  FileSet set(packed + "/Tmp");
  set.Add("Fsz1.mrn", {'n'});
  set.Commit();
  EXPECT_EQ(Text(s.decoy + "/victim.txt"), kDecoy);
  EXPECT_EQ(files::ListFiles(s.decoy).size(), 1u);
}

// ---------------------------------------------------------------------------
// Swaps cut short, settled by Recover on the folder alone.

const Contents kOldSet = {{"A", "a1"}, {"B", "b1"}, {"C", "c1"}};
const Contents kNewSet = {{"A", "a2"}, {"B", "b2"}};

// Dir made afresh with A "a1", B "b1", C "c1".
void OldSet(const std::string& dir) {
  files::DeleteFolderTree(dir);
  files::CreateFolder(dir);
  for (const auto& [name, bytes] : kOldSet) Put(files::Join(dir, name), bytes);
}

// The folder of A "a1", B "b1", C "c1" after a commit of A "a2", B "b2",
// C removed was killed before its killAt-th change (see KilledCommit: after
// the record, A aside (1), new A in (2), B aside (3), new B in (4), C aside
// (5)). The killed process's id.
pid_t KilledSwap(const std::string& dir, int killAt) {
  OldSet(dir);
  return KilledCommit(dir, killAt);
}

// Each file of the set holds its old or its new bytes, or is missing while
// a hidden copy holds one of them.
void ExpectEveryFileKept(const std::string& dir, pid_t owner) {
  const std::string pid = std::to_string(owner);
  const Contents now = PlainContents(dir);
  for (const auto& [name, old] : kOldSet) {
    SCOPED_TRACE(name);
    const std::string fresh = kNewSet.count(name) ? kNewSet.at(name) : "";
    if (now.count(name)) {
      EXPECT_TRUE(now.at(name) == old || now.at(name) == fresh);
      continue;
    }
    if (fresh.empty()) continue;  // C: removed by the set
    const std::string aside = dir + "/." + name + ".~old" + pid, staged = dir + "/." + name + ".~set" + pid;
    EXPECT_TRUE((files::FileExists(aside) && Text(aside) == old) || (files::FileExists(staged) && Text(staged) == fresh))
        << "gone with both copies";
  }
}

// A step of the roll forward or back fails: the record and every copy
// still needed stay, the user is told the file, every file keeps its old
// or new bytes; a commit into the folder fails meanwhile (told once); the
// next time the swap is completed.
TEST(FolderTrust, ARollThatFailsKeepsEveryCopyUntilTheNextTime) {
  test::TempDir root;
  const std::string dir = root / "f";
  struct Row {
    const char* label;
    int killAt;
    bool stagedBLost;  // the roll goes back
    const char* op;    // the failing operation, on the file named
    std::function<std::string(const std::string& pid)> file;
    const char* told;  // the file the user is told of; "" none
    FileSet::Recovery then;
    Contents settled;
  } rows[] = {
      {"forward: putting B in", 3, false, "rename", [](const std::string& p) { return ".B.~set" + p; }, "B",
       FileSet::Recovery::Forward, kNewSet},
      {"forward: removing C", 3, false, "delete", [](const std::string&) { return std::string("C"); }, "C",
       FileSet::Recovery::Forward, kNewSet},
      {"forward between A's two renames: putting A in", 2, false, "rename",
       [](const std::string& p) { return ".A.~set" + p; }, "A", FileSet::Recovery::Forward, kNewSet},
      {"back: putting the old A back", 3, true, "rename", [](const std::string& p) { return ".A.~old" + p; }, "A",
       FileSet::Recovery::Back, kOldSet},
      {"back between A's two renames: putting the old A back", 2, true, "rename",
       [](const std::string& p) { return ".A.~old" + p; }, "A", FileSet::Recovery::Back, kOldSet},
      {"forward: the folder's sync", 3, false, "sync", [](const std::string&) { return std::string("f"); }, "",
       FileSet::Recovery::Forward, kNewSet},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    const pid_t owner = KilledSwap(dir, r.killAt);
    ASSERT_NE(owner, -1);
    const std::string pid = std::to_string(owner);
    if (r.stagedBLost) files::DeleteFile(dir + "/.B.~set" + pid);
    const std::string failing = r.file(pid);
    files::SetFaultHook(
        [&](std::string_view op, const std::string& path) { return !(op == r.op && files::FileName(path) == failing); });
    {
      test::ScopedDialogs dialogs;
      if (*r.told) dialogs->Expect(Err(UnfinishedText(dir + "/" + r.told)));
      EXPECT_EQ(FileSet::Recover(dir), FileSet::Recovery::Unfinished);
      EXPECT_TRUE(files::FileExists(dir + "/" + kFileSetRecordName));
      ExpectEveryFileKept(dir, owner);
      // Nothing is written over a swap not yet settled.
      const Contents before = PlainContents(dir);
      FileSet set(dir);
      set.Add("A", {'a', '3'});
      EXPECT_THROW(set.Commit(), std::runtime_error);
      EXPECT_EQ(PlainContents(dir), before);
      ExpectEveryFileKept(dir, owner);
    }
    files::SetFaultHook(nullptr);
    EXPECT_EQ(FileSet::Recover(dir), r.then);
    EXPECT_EQ(PlainContents(dir), r.settled);
    EXPECT_EQ(HiddenLeft(dir), std::vector<std::string>{});
  }

  // The swap is in place and only A's old copy cannot be deleted: it is
  // settled all the same (told); the copy goes under the name of a write's
  // temporary, which is never put back and goes with the temporaries of
  // ended processes.
  const pid_t owner = KilledSwap(dir, 3);
  ASSERT_NE(owner, -1);
  const std::string aside = ".A.~old" + std::to_string(owner);
  files::SetFaultHook([&](std::string_view op, const std::string& path) {
    return !(op == "delete" && files::FileName(path) == aside);
  });
  {
    test::ScopedDialogs dialogs;
    dialogs->Expect(Err("「" + dir + "/" + aside + "」を、削除できませんでした。"));
    EXPECT_EQ(FileSet::Recover(dir), FileSet::Recovery::Forward);
  }
  files::SetFaultHook(nullptr);
  EXPECT_EQ(PlainContents(dir), kNewSet);
  EXPECT_EQ(HiddenLeft(dir), std::vector<std::string>{});
}

// Killed between A's two renames (A set aside, the new A not in), then the
// record damaged: it is not acted on, put aside and told; A gets its
// set-aside copy back (told, naming it) and no other copy goes, then or at
// any later open.
TEST(FolderTrust, ADamagedRecordAfterAKillKeepsEveryCopy) {
  test::TempDir root;
  const std::string dir = root / "f";
  for (const auto& d : test::RecordDamages()) {
    SCOPED_TRACE(d.label);
    const pid_t owner = KilledSwap(dir, 2);
    ASSERT_NE(owner, -1);
    ASSERT_FALSE(files::FileExists(dir + "/A"));
    const std::string record = dir + "/" + kFileSetRecordName;
    const std::string damaged = d.apply(Text(record));
    Put(record, damaged);
    const std::vector<std::string> copies = HiddenLeft(dir);
    const Contents plain = PlainContents(dir);
    {
      test::ScopedDialogs dialogs;
      dialogs->Expect(Err(RefusedText(dir) + "\r\r「" + dir + "/A」を、途中で終わった保存の前の内容に戻しました。"));
      EXPECT_EQ(FileSet::Recover(dir), FileSet::Recovery::Refused);
    }
    EXPECT_EQ(Text(dir + "/.MirnFileSet.refused"), damaged);
    std::vector<std::string> left = copies;
    std::replace(left.begin(), left.end(), std::string(kFileSetRecordName), std::string(".MirnFileSet.refused"));
    std::erase(left, ".A.~old" + std::to_string(owner));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(HiddenLeft(dir), left);
    Contents back = plain;
    back["A"] = "a1";
    EXPECT_EQ(PlainContents(dir), back);
    ExpectEveryFileKept(dir, owner);
    // The next open, and a write into the folder, tell nothing and keep them.
    test::ScopedDialogs dialogs;
    EXPECT_EQ(FileSet::Recover(dir), FileSet::Recovery::None);
    FileSet set(dir);
    set.Add("D", {'d'});
    set.Commit();
    for (const auto& name : left) EXPECT_TRUE(files::FileExists(dir + "/" + name)) << name;
  }
}

// A killed swap whose process id is in use again (after a restart): the
// id proves nothing, the folder's lock does; the swap is settled.
TEST(FolderTrust, AProcessIdInUseAgainDoesNotStopTheSettling) {
  test::TempDir root;
  const std::string dir = root / "f";
  std::fflush(nullptr);
  const pid_t runner = ::fork();
  if (runner == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string again = std::to_string(runner);
  for (int killAt : {0, 3}) {
    SCOPED_TRACE(killAt == 0 ? "staged copies, no record" : "record and copies");
    const pid_t owner = KilledSwap(dir, killAt);
    ASSERT_NE(owner, -1);
    // The same leftovers as the running process would have left them.
    const std::string pid = std::to_string(owner);
    for (const auto& name : HiddenLeft(dir)) {
      std::string renamed = name;
      if (const auto at = renamed.rfind(pid); at != std::string::npos && name != kFileSetRecordName)
        renamed.replace(at, pid.size(), again);
      files::RenameFile(dir + "/" + name, dir + "/" + renamed);
    }
    // In the record: the id line and the names of the copies.
    const std::string record = dir + "/" + kFileSetRecordName;
    if (files::FileExists(record)) {
      std::istringstream in(Text(record));
      std::string line, text;
      std::getline(in, line);
      text = line + "\npid " + again + "\n";
      std::getline(in, line);
      while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
        for (int i : {2, 3})
          if (!f[i].empty()) f[i].replace(f[i].rfind(pid), pid.size(), again);
        text += Line(f);
      }
      Put(record, text);
    }
    EXPECT_EQ(FileSet::Recover(dir), killAt == 0 ? FileSet::Recovery::None : FileSet::Recovery::Forward);
    EXPECT_EQ(PlainContents(dir), killAt == 0 ? kOldSet : kNewSet);
    EXPECT_EQ(HiddenLeft(dir), std::vector<std::string>{});
  }
  ::kill(runner, SIGKILL);
  ::waitpid(runner, nullptr, 0);
}

// A swap under way in another process is left alone: its folder's lock is
// held.
TEST(FolderTrust, ASwapUnderWayElsewhereIsLeftAlone) {
  test::TempDir root;
  const std::string dir = root / "f";
  OldSet(dir);
  int toParent[2], toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // Paused after A was set aside and before the new A is in.
    int renames = 0;
    files::SetFaultHook([&](std::string_view op, const std::string&) {
      if (op == "rename" && ++renames == 2) {
        char c = 'p';
        if (::write(toParent[1], &c, 1) != 1 || ::read(toChild[0], &c, 1) != 1) ::_exit(2);
      }
      return true;
    });
    try {
      test::CommitTheSet(dir);
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(toParent[0], &c, 1), 1);
  const Contents plain = PlainContents(dir);
  const std::vector<std::string> hidden = HiddenLeft(dir);
  EXPECT_FALSE(plain.count("A")) << "paused between A's renames";
  EXPECT_EQ(FileSet::Recover(dir), FileSet::Recovery::None);
  EXPECT_EQ(PlainContents(dir), plain);
  EXPECT_EQ(HiddenLeft(dir), hidden);
  ASSERT_EQ(::write(toChild[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(PlainContents(dir), kNewSet);
  EXPECT_EQ(HiddenLeft(dir), std::vector<std::string>{});
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}

// The folder's sync after the files of a durable set were swapped fails:
// the set goes back and the commit fails as a failed write does; a save
// says so.
TEST(FolderTrust, AFailedFolderSyncAfterTheSwapFailsTheWrite) {
  test::TempDir root;
  const std::string dir = root / "f";
  OldSet(dir);
  // The flush of the staged files and the record is the first sync of the
  // folder, the swap's the second.
  auto failSecondSyncOf = [](const std::string& folder) {
    auto syncs = std::make_shared<int>(0);
    files::SetFaultHook([folder, syncs](std::string_view op, const std::string& path) {
      return !(op == "sync" && path == folder && ++*syncs == 2);
    });
  };
  failSecondSyncOf(dir);
  try {
    test::CommitTheSet(dir, true);
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "「A」を書き込めません。");
  }
  files::SetFaultHook(nullptr);
  EXPECT_EQ(PlainContents(dir), kOldSet);
  EXPECT_EQ(HiddenLeft(dir), std::vector<std::string>{});

  Scene s;
  s.rig.ScriptOpen(s.project);
  s.rig.window->mn_Smn_102Click();
  ASSERT_EQ(s.rig.St().WorkDir, s.project + "/Tmp");
  const Contents before = PlainContents(s.project);
  Put(s.project + "/Tmp/Fsz1.mrn", "changed");
  s.rig.dialogs->Expect(Err(kSaveFailed));
  s.rig.fileScript.push_back([](TFileForm& f) { f.Press(f.bt_File21); });
  failSecondSyncOf(s.project);
  s.rig.window->mn_Smn_121Click();
  files::SetFaultHook(nullptr);
  EXPECT_EQ(s.rig.St().FileResult, 7);
  EXPECT_EQ(PlainContents(s.project), before);
}

// ---------------------------------------------------------------------------
// Two copies of the program.

// A second copy of the program in a child process: runs `work` with the
// project dialog's logic on its own state, then waits for the parent's
// word before `then`. Exit 0 when both returned true.
struct OtherCopy {
  OtherCopy(const std::function<bool(ProgramState&)>& work, const std::function<bool(ProgramState&)>& then) {
    if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) ADD_FAILURE() << "pipe";
    std::fflush(nullptr);
    pid = ::fork();
    if (pid == 0) {
      ScriptedDialogs quiet([](const std::string&) {});
      SetDialogService(&quiet);
      ProgramState st;
      char c = work(st) ? 'y' : 'n';
      if (::write(toParent[1], &c, 1) != 1 || ::read(toChild[0], &c, 1) != 1) ::_exit(2);
      ::_exit(then(st) ? 0 : 1);
    }
    char c = 0;
    EXPECT_EQ(::read(toParent[0], &c, 1), 1);
    EXPECT_EQ(c, 'y') << "the other copy did not start its work";
  }
  // Lets it go on; true when it ended well.
  bool Finish() {
    char c = 'g';
    if (::write(toChild[1], &c, 1) != 1) return false;
    int status = 0;
    const bool ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
    return ok;
  }
  int toParent[2] = {-1, -1}, toChild[2] = {-1, -1};
  pid_t pid = -1;
};

// The project open in another copy: this copy does not open it (dialog or
// history), save over it or delete it, and never touches its working
// folder; the other copy's edits are saved. Once that copy has ended, its
// working folder is one left behind.
TEST(FolderTrust, AProjectOpenInAnotherCopyIsLeftToIt) {
  Scene s;
  ProjectRig& rig = s.rig;
  const std::string work = s.project + "/Tmp";
  const std::string edited = "edited by the first copy";
  OtherCopy first(
      [&](ProgramState& st) {
        st.ProgDir = rig.root / "prog1";
        st.SharedPath = st.ProgDir + "/";
        FileFormLogic form(st, {});
        form.FormShow(FileFormPage::Open);
        form.TreeChanged(s.project);
        form.bt_File11Click();
        return st.FileResult == 1;
      },
      [&](ProgramState& st) {
        Put(st.WorkPath + "Fsz1.mrn", edited);
        FileFormLogic form(st, {});
        form.FormShow(FileFormPage::Save);
        form.bt_File21Click();
        return st.FileResult == 1;
      });
  const auto keep = [](const std::string&) { return false; };
  const Contents working = Tree(work, keep), project = PlainContents(s.project);

  rig.window->WMNewProject();
  rig.dialogs->Expect(Err(kOpenElsewhereText));
  rig.ScriptOpen(s.project);
  rig.window->mn_Smn_102Click();
  EXPECT_NE(rig.St().WorkDir, work);

  rig.window->WMNewProject();
  rig.dialogs->Expect(Err(kOpenElsewhereText));
  rig.commands->HistoryMenu1().AddHistory(s.project);
  rig.commands->HistoryMenu1().ChooseEntry(0);
  EXPECT_EQ(rig.St().WorkDir, rig.prog + "/Tmp") << "the project open stays open";

  rig.dialogs->Expect(Err("この物件は、他のMirnKT3Xで編集中です。\r\rこの物件には、保存できません。"));
  rig.fileScript.push_back([&](TFileForm& f) {
    f.ChooseFolder(rig.projects);
    f.TypeFolderName("P");
    f.Press(f.bt_File31);
  });
  rig.window->mn_Smn_122Click();

  rig.dialogs->Expect(Warn(DialogResult::Ok, "この物件は、現在編集中です。\r\rこの物件は、削除できません。",
                           DialogButtons::Ok));
  rig.fileScript.push_back([&](TFileForm& f) {
    f.ChooseFolder(s.project);
    f.Press(f.bt_File41);
  });
  rig.window->mn_Smn_182Click();

  EXPECT_EQ(Differences(Tree(work, keep), working), "");
  EXPECT_EQ(PlainContents(s.project), project);
  ASSERT_TRUE(first.Finish());
  EXPECT_EQ(Text(s.project + "/Fsz1.mrn"), edited);

  // Its owner gone, the working folder is a left one.
  rig.dialogs->Expect(Warn(DialogResult::No, kLeftQuestion, DialogButtons::YesNo));
  rig.ScriptOpen(s.project);
  rig.window->mn_Smn_102Click();
  EXPECT_EQ(rig.St().WorkDir, work);
  EXPECT_EQ(Text(work + "/Fsz1.mrn"), edited);
}

// Another copy works on a new project in the program folder's working
// folder: this one makes no new project there and leaves it alone.
TEST(FolderTrust, ANewProjectOfAnotherCopyIsLeftToIt) {
  ProjectRig rig;
  const std::string work = rig.prog + "/Tmp";
  OtherCopy first([&](ProgramState&) { return TakeWorkFolder(work); }, [](ProgramState&) { return true; });
  Put(work + "/Bukken.mrn", "the other copy's");
  const Contents before = PlainContents(work);
  rig.dialogs->Expect(Err(kNewProjectElsewhere));
  rig.window->WMNewProject();
  EXPECT_FALSE(rig.PanelShown());
  EXPECT_FALSE(rig.SaveAsEnabled());
  EXPECT_EQ(PlainContents(work), before);
  // Nor does quitting delete it.
  rig.window->close();
  EXPECT_EQ(PlainContents(work), before);
  EXPECT_TRUE(first.Finish());
}

}  // namespace
}  // namespace mirn
