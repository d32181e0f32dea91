// Links, FIFOs and devices where a project keeps its files and its working
// folder: the program reads, writes over, fills, empties and deletes only
// plain files and real folders, never through a link; a project holding such
// an entry is refused at open naming it, and save-as over it is refused. Every
// decoy lies inside the test's own temporary folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/project_commands.h"
#include "app/project_entry_check.h"
#include "app/ui/history_menu.h"
#include "core/folder_helpers.h"
#include "platform/files.h"
#include "file_set_kills.h"
#include "project_rig.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

namespace fs = std::filesystem;
using files::EntryKind;
using test::ProjectRig;
using test::Tree;
using test::Warn;

// What stands in place of a file.
enum class Special { Fifo, Dangling, Looping, DevNull, DevZero, Outside };

struct SpecialCase {
  Special special;
  const char* what;
  EntryKind kind;  // as the program sees it
};
const SpecialCase kSpecials[] = {
    {Special::Fifo, "a FIFO", EntryKind::Other},
    {Special::Dangling, "a dangling link", EntryKind::Link},
    {Special::Looping, "a looping link", EntryKind::Link},
    {Special::DevNull, "a link to /dev/null", EntryKind::Link},
    {Special::DevZero, "a link to /dev/zero", EntryKind::Link},
    {Special::Outside, "a link to a file outside", EntryKind::Link},
};

void Make(Special s, const std::string& path, const std::string& outsideFile) {
  switch (s) {
    case Special::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path; break;
    case Special::Dangling: fs::create_symlink(files::ParentFolder(path) + "/nowhere", path); break;
    case Special::Looping: fs::create_symlink(files::FileName(path), path); break;
    case Special::DevNull: fs::create_symlink("/dev/null", path); break;
    case Special::DevZero: fs::create_symlink("/dev/zero", path); break;
    case Special::Outside: fs::create_symlink(outsideFile, path); break;
  }
}

// A decoy folder beside the projects, made to look like a working folder a
// run left behind.
std::string MakeDecoy(const std::string& root) {
  const std::string decoy = root + "/decoy";
  files::CreateFolder(decoy);
  test::WriteBytes(decoy + "/物件名.Txt", Bytes{'D', '\r', '\n'});
  test::WriteBytes(decoy + "/Grid.mrn", Bytes{'d', 'e', 'c', 'o', 'y'});
  test::WriteBytes(decoy + "/keep.txt", Bytes{'k', 'e', 'e', 'p'});
  return decoy;
}

// An error with OK alone.
DialogExpectation OkOnlyError(const std::string& text) {
  DialogExpectation e;
  e.text = text;
  e.kind = DialogKind::Error;
  e.buttons = DialogButtons::Ok;
  return e;
}

// ---------------------------------------------------------------- platform

TEST(PlainFiles, SpecialEntriesAreNeitherReadNorWrittenThrough) {
  test::TempDir dir;
  const std::string outside = dir / "outside.mrn";
  test::WriteBytes(outside, Bytes{'o', 'u', 't'});
  test::WriteBytes(dir / "plain.mrn", Bytes{'p'});
  files::CreateFolder(dir / "folder");
  EXPECT_EQ(files::KindOf(dir / "plain.mrn"), EntryKind::PlainFile);
  EXPECT_EQ(files::KindOf(dir / "folder/"), EntryKind::Folder);
  EXPECT_EQ(files::KindOf(dir / "none.mrn"), EntryKind::Missing);
  fs::create_directory_symlink(dir / "folder", dir / "linked");
  EXPECT_EQ(files::KindOf(dir / "linked/"), EntryKind::Link) << "a trailing slash follows no link";
  EXPECT_FALSE(files::SyncFolder(dir / "linked"));
  EXPECT_TRUE(files::SyncFolder(dir / "folder"));

  for (const auto& c : kSpecials) {
    SCOPED_TRACE(c.what);
    test::TempDir d;
    const std::string at = d / "Fsz1.mrn";
    Make(c.special, at, outside);
    EXPECT_EQ(files::KindOf(at), c.kind);
    EXPECT_FALSE(files::FileExists(at));
    EXPECT_TRUE(files::ListFiles(d.path()).empty());
    // Nothing is read, and a FIFO without a writer never makes a read wait.
    EXPECT_EQ(files::ReadFile(at), std::nullopt);
    EXPECT_EQ(files::StampOf(at), std::nullopt);
    EXPECT_FALSE(files::SameContent(at, at));
    EXPECT_FALSE(files::SameContent(at, Bytes{}));
    EXPECT_FALSE(files::SyncFolder(at));
    // The temporary name of a write taken by it: the write fails, neither it
    // nor what it points to is touched.
    const std::string target = d / "Grid.mrn";
    test::WriteBytes(target, Bytes{'o', 'l', 'd'});
    const std::string tmp = files::TemporaryBeside(target, ".~tmp");
    Make(c.special, tmp, outside);
    const auto before = Tree(d.path());
    EXPECT_FALSE(files::WriteFileAtomic(target, std::string_view("new")));
    EXPECT_EQ(Tree(d.path()), before);
    // At the target itself it is replaced by the new file.
    EXPECT_TRUE(files::WriteFileAtomic(at, std::string_view("new")));
    EXPECT_EQ(files::KindOf(at), EntryKind::PlainFile);
    EXPECT_EQ(files::ReadFile(at), (Bytes{'n', 'e', 'w'}));
  }
  EXPECT_EQ(test::ReadBytes(outside), (Bytes{'o', 'u', 't'}));
}

// A second name of a file elsewhere under the temporary name is not
// truncated through.
TEST(PlainFiles, AWriteNeverTruncatesAFileThroughASecondName) {
  test::TempDir dir;
  test::WriteBytes(dir / "outside.mrn", Bytes{'o', 'u', 't'});
  const std::string target = dir / "p/Grid.mrn";
  files::CreateFolder(dir / "p");
  ASSERT_EQ(::link((dir / "outside.mrn").c_str(), files::TemporaryBeside(target, ".~tmp").c_str()), 0);
  EXPECT_FALSE(files::WriteFileAtomic(target, std::string_view("new")));
  EXPECT_EQ(test::ReadBytes(dir / "outside.mrn"), (Bytes{'o', 'u', 't'}));
}

// ----------------------------------------------------------- folder helpers

TEST(FolderLinks, TheHelpersRefuseALinkedFolderAndLeaveItsTargetAsItIs) {
  test::TempDir dir;
  const std::string decoy = MakeDecoy(dir.path());
  const std::string src = dir / "src";
  files::CreateFolder(src);
  test::WriteBytes(src + "/物件名.Txt", Bytes{'S', '\r', '\n'});
  test::WriteBytes(src + "/Fsz1.mrn", Bytes{'f'});
  const std::string link = dir / "link";
  fs::create_directory_symlink(decoy, link);
  const auto decoyBefore = Tree(decoy);
  const auto srcBefore = Tree(src);
  test::ScopedDialogs dialogs;
  const struct {
    const char* what;
    std::function<bool()> run;
  } cases[] = {
      {"load into a linked working folder", [&] { return SyncProjectFolder(src, link, 1); }},
      {"save into a linked project folder", [&] { return SyncProjectFolder(src, link, 2); }},
      {"copy into a linked folder", [&] { return SyncProjectFolder(src, link + "/", 3); }},
      {"save from a linked working folder", [&] { return SyncProjectFolder(link, dir / "new", 2); }},
      {"unpack into a linked working folder", [&] { return PackProjectFolder(src, link, 1); }},
      {"compressed save into a linked folder", [&] { return PackProjectFolder(src, link, 2); }},
      {"compressed save of a linked folder", [&] { return PackProjectFolder(link, dir / "new", 2); }},
      {"delete files of a linked folder", [&] { return DeleteFilesWithProgress(link + "/*.*", 0); }},
      {"copy files into a linked folder", [&] { return CopyNewerFiles(src + "/*.*", link, 0); }},
      {"delete a linked working folder",
       [&] {
         dialogs->Expect(OkOnlyError("テンポラリファイルの\r\r削除に失敗しました。\r\r「" + link +
                             "」がフォルダではなくリンクになっています。"));
         return DeleteTempFolder(link + "/");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.run());
    EXPECT_EQ(Tree(decoy), decoyBefore);
    EXPECT_EQ(Tree(src), srcBefore);
    EXPECT_EQ(files::KindOf(link), EntryKind::Link);
    EXPECT_FALSE(files::Exists(dir / "new"));
  }
  // Deleting a tree that holds links deletes the links, not what they point to.
  const std::string work = dir / "work";
  files::CreateFolder(work);
  fs::create_directory_symlink(decoy, work + "/Tmp");
  fs::create_symlink(decoy + "/Grid.mrn", work + "/Grid.mrn");
  EXPECT_TRUE(DeleteTempFolder(work));
  EXPECT_FALSE(files::Exists(work));
  EXPECT_EQ(Tree(decoy), decoyBefore);
}

// ----------------------------------------------------------------- commands

// The footing project copied to projects/<name>.
std::string CopyProject(ProjectRig& rig, const std::string& name) {
  const std::string p = rig.projects + "/" + name;
  files::CreateFolder(p);
  test::CopyFiles(test::WrittenFixtures("project-footing"), p);
  return p;
}

const std::string kNotOpened = "\r\nこの物件は開けません。";

// Opens a project from the recent projects or with the open dialog.
void OpenBy(ProjectRig& rig, bool history, const std::string& project) {
  if (history) {
    rig.commands->HistoryMenu1().AddHistory(project);
    rig.commands->HistoryMenu1().ChooseEntry(0);
  } else {
    rig.ScriptOpen(project);
    rig.window->mn_Smn_102Click();
  }
}

TEST(FolderLinks, ALinkedTmpIsRefusedAtOpenAndNeverFilledOrEmptied) {
  for (bool history : {false, true}) {
    SCOPED_TRACE(history ? "recent projects" : "open dialog");
    ProjectRig rig;
    rig.window->WMNewProject();
    const std::string decoy = MakeDecoy(rig.root.path());
    const std::string p = CopyProject(rig, "p");
    fs::create_directory_symlink(decoy, p + "/Tmp");
    const auto decoyBefore = Tree(decoy);
    const auto projectBefore = Tree(p);
    rig.dialogs->Expect(OkOnlyError("「Tmp」がフォルダではなくリンクになっています。" + kNotOpened));
    OpenBy(rig, history, p);
    EXPECT_NE(rig.St().ProjectDir, p);
    EXPECT_EQ(Tree(decoy), decoyBefore);
    EXPECT_EQ(Tree(p), projectBefore);
  }
}

// The program folder's working folder a link: New makes no project in it,
// and quitting deletes nothing through it.
TEST(FolderLinks, NewWritesNothingThroughALinkedProgramTmp) {
  ProjectRig rig;
  const std::string decoy = MakeDecoy(rig.root.path());
  fs::create_directory_symlink(decoy, rig.prog + "/Tmp");
  const auto decoyBefore = Tree(decoy);
  rig.dialogs->Expect(OkOnlyError("「" + rig.prog + "/Tmp」がフォルダではなくリンクになっています。\r\n新しい物件を作成できません。"));
  rig.window->WMNewProject();
  EXPECT_FALSE(rig.PanelShown());
  EXPECT_FALSE(rig.SaveAsEnabled());
  EXPECT_TRUE(rig.window->close());
  EXPECT_EQ(Tree(decoy), decoyBefore);
  EXPECT_EQ(files::KindOf(rig.prog + "/Tmp"), EntryKind::Link);
}

TEST(FolderLinks, QuittingDeletesNoFileThroughALink) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string decoy = MakeDecoy(rig.root.path());
  const auto decoyBefore = Tree(decoy);
  const std::string p = CopyProject(rig, "p");
  OpenBy(rig, false, p);
  ASSERT_EQ(rig.St().WorkDir, p + "/Tmp");

  // A data file of the working folder became a link: the link goes, not its file.
  ASSERT_TRUE(files::DeleteFile(p + "/Tmp/Grid.mrn"));
  fs::create_symlink(decoy + "/Grid.mrn", p + "/Tmp/Grid.mrn");
  rig.dialogs->Expect(Warn(DialogResult::Yes, "MirnKT3Xを終了してよろしいですか。\r\r", DialogButtons::YesNo));
  EXPECT_TRUE(rig.window->close());
  EXPECT_FALSE(files::Exists(p + "/Tmp"));
  EXPECT_EQ(Tree(decoy), decoyBefore);
}

TEST(FolderLinks, QuittingWithTheWorkingFolderTurnedIntoALinkLeavesItsTarget) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string decoy = MakeDecoy(rig.root.path());
  const std::string p = CopyProject(rig, "p");
  OpenBy(rig, false, p);
  ASSERT_EQ(rig.St().WorkDir, p + "/Tmp");
  // The working folder swapped for a link while the program runs.
  test::CopyFiles(p + "/Tmp", decoy);
  ASSERT_TRUE(DeleteFolderTree(p + "/Tmp"));
  fs::create_directory_symlink(decoy, p + "/Tmp");
  const auto decoyBefore = Tree(decoy);
  rig.dialogs->Expect(Warn(DialogResult::Yes, "MirnKT3Xを終了してよろしいですか。\r\r", DialogButtons::YesNo));
  // keep.txt is not in the project: the save is offered, and declined.
  rig.dialogs->Expect(Warn(DialogResult::No, "現在のデータを保存しますか。\r\r", DialogButtons::YesNo));
  rig.dialogs->Expect(Warn(DialogResult::Yes, kDiscardForExitQuestion, DialogButtons::YesNoCancel));
  rig.dialogs->Expect(OkOnlyError("テンポラリファイルの\r\r削除に失敗しました。\r\r「" + p +
                          "/Tmp」がフォルダではなくリンクになっています。"));
  EXPECT_TRUE(rig.window->close());
  EXPECT_EQ(Tree(decoy), decoyBefore);
  EXPECT_EQ(files::KindOf(p + "/Tmp"), EntryKind::Link);
}

TEST(FolderLinks, SaveAsOverAProjectWithALinkedEntryIsRefused) {
  const struct {
    const char* what;
    std::function<void(const std::string& target, const std::string& decoy)> make;
    std::string lines;
  } cases[] = {
      {"its Tmp", [](auto& t, auto& d) { fs::create_directory_symlink(d, t + "/Tmp"); },
       "「Tmp」がフォルダではなくリンクになっています。"},
      {"a data file",
       [](auto& t, auto& d) {
         ASSERT_TRUE(files::DeleteFile(t + "/Grid.mrn"));
         fs::create_symlink(d + "/Grid.mrn", t + "/Grid.mrn");
       },
       "「Grid.mrn」がファイルではなくリンクになっています。"},
      {"its name file",
       [](auto& t, auto& d) {
         ASSERT_TRUE(files::DeleteFile(t + "/物件名.Txt"));
         fs::create_symlink(d + "/物件名.Txt", t + "/物件名.Txt");
       },
       "「物件名.Txt」がファイルではなくリンクになっています。"},
      {"the folder itself",
       [](auto& t, auto& d) {
         ASSERT_TRUE(DeleteFolderTree(t));
         fs::create_directory_symlink(d, t);
       },
       "「q」がフォルダではなくリンクになっています。"},
      {"the folder a FIFO",
       [](auto& t, auto&) {
         ASSERT_TRUE(DeleteFolderTree(t));
         ASSERT_EQ(::mkfifo(t.c_str(), 0644), 0);
       },
       "「q」がフォルダではなく特殊ファイルになっています。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectRig rig;
    rig.window->WMNewProject();
    const std::string decoy = MakeDecoy(rig.root.path());
    const std::string q = CopyProject(rig, "q");
    c.make(q, decoy);
    const auto decoyBefore = Tree(decoy);
    const auto projectsBefore = Tree(rig.projects);
    const std::string refused = c.lines + "\r\nこのフォルダーには保存できません。";
    rig.dialogs->Expect(OkOnlyError(refused));
    rig.dialogs->Expect(OkOnlyError(refused));
    rig.fileScript.push_back([&](TFileForm& f) {
      f.ChooseFolder(rig.projects);
      f.TypeFolderName("q");
      f.Press(f.bt_File31);
      f.Press(f.bt_File33);
      f.close();
    });
    rig.window->mn_Smn_122Click();
    EXPECT_EQ(rig.St().ProjectDir, rig.prog);
    EXPECT_EQ(Tree(decoy), decoyBefore);
    EXPECT_EQ(Tree(rig.projects), projectsBefore);
  }
}

// Each kind of special entry in place of a data file, of the archive and of
// the name file: the open names it, copies nothing and waits on nothing.
TEST(FolderLinks, SpecialEntriesInPlaceOfDataFilesAreRefusedAtOpenNamingThem) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string decoy = MakeDecoy(rig.root.path());
  const auto decoyBefore = Tree(decoy);
  const std::string p = CopyProject(rig, "p");
  for (const char* entry : {"Fsz1.mrn", "RangeBelowItem.mrn", "MirnData.Lzh", "物件名.Txt"}) {
    const std::string at = p + "/" + entry;
    const std::string sound = files::Join(test::WrittenFixtures("project-footing"), entry);
    for (const auto& c : kSpecials) {
      for (bool history : {false, true}) {
        SCOPED_TRACE(std::string(entry) + ", " + c.what + (history ? ", recent projects" : ", open dialog"));
        fs::remove(at);
        Make(c.special, at, decoy + "/Grid.mrn");
        const auto before = Tree(p);
        rig.dialogs->Expect(OkOnlyError(WrongKindText(entry, EntryKind::PlainFile, c.kind) + kNotOpened));
        OpenBy(rig, history, p);
        EXPECT_NE(rig.St().ProjectDir, p);
        EXPECT_EQ(Tree(p), before);
      }
    }
    fs::remove(at);
    if (files::FileExists(sound)) {
      ASSERT_TRUE(files::CopyFile(sound, at));
    }
  }
  EXPECT_EQ(Tree(decoy), decoyBefore);
}

// A working folder left behind, kept by はい, is read as it stands: its
// entries must be plain files too. いいえ replaces it with a fresh copy.
TEST(FolderLinks, ALeftWorkingFolderWithALinkedFileIsNotTakenAsItStands) {
  for (bool history : {false, true}) {
    SCOPED_TRACE(history ? "recent projects" : "open dialog");
    ProjectRig rig;
    rig.window->WMNewProject();
    const std::string decoy = MakeDecoy(rig.root.path());
    const auto decoyBefore = Tree(decoy);
    const std::string p = CopyProject(rig, "p");
    files::CreateFolder(p + "/Tmp");
    test::CopyFiles(p, p + "/Tmp");
    ASSERT_TRUE(files::DeleteFile(p + "/Tmp/Fsz1.mrn"));
    fs::create_symlink(decoy + "/Grid.mrn", p + "/Tmp/Fsz1.mrn");
    const auto before = Tree(p);
    const std::string question =
        "この物件は前回の作業が、正常終了していません。\r\r前回、作業中の物件を読込みますか。";
    rig.dialogs->Expect(Warn(DialogResult::Yes, question, DialogButtons::YesNo));
    rig.dialogs->Expect(OkOnlyError("「Tmp/Fsz1.mrn」がファイルではなくリンクになっています。" + kNotOpened));
    OpenBy(rig, history, p);
    if (history) {
      EXPECT_FALSE(rig.PanelShown());
      EXPECT_FALSE(rig.SaveAsEnabled());
      EXPECT_EQ(rig.St().WorkDir, "") << "nothing is left to delete the left folder at exit";
    }
    EXPECT_EQ(Tree(p), before);

    // いいえ: the left folder goes (the link, not its file) and the project opens.
    rig.dialogs->Expect(Warn(DialogResult::No, question, DialogButtons::YesNo));
    OpenBy(rig, history, p);
    EXPECT_EQ(rig.St().WorkDir, p + "/Tmp");
    EXPECT_EQ(files::KindOf(p + "/Tmp/Fsz1.mrn"), EntryKind::PlainFile);
    EXPECT_EQ(Tree(decoy), decoyBefore);
  }
}

}  // namespace
}  // namespace mirn
