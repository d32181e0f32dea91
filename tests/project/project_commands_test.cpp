// The project commands driven through the main window, with scripted
// message dialogs and scripted project dialogs.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/project_commands.h"
#include "app/project_names.h"
#include "app/ui/history_menu.h"
#include "core/folder_helpers.h"
#include "project_rig.h"
#include "specs/input_defaults.h"

namespace mirn {
namespace {

using test::FileNames;
using test::FolderState;
using test::ProjectRig;
using test::Warn;

// Drives the project commands from the main window's menu handlers down to the files on disk. A
// test queues the expected message boxes with their answers and pushes lambdas that operate the
// project or copy dialog, and only then triggers the command, because the dialogs run inside that
// call. Afterwards it compares the caption, the enabled commands, the program state and the
// folders. Throughout, a project is edited in a Tmp working folder, under the program folder for a
// new project and under the project's own folder for an opened one, and the tests follow when that
// folder is made, kept or removed.
const std::string kNoName = "土工事積算（MirnKT3X）・メインメニュー";
// The caption carries the project name between full-width brackets, and the brackets stay when the
// name is empty. So Loaded("") means "a project is open but has no name", which differs from
// kNoName, "no project is open".
std::string Loaded(const std::string& name) { return kNoName + "  （ " + name + " ）"; }

// An error with OK alone, and a beep.
DialogExpectation BeepingError(const std::string& text) {
  // The beep and the OK button are part of the expectation, so a command that shows the right text
  // in another kind of box does not match what is described here.
  DialogExpectation e;
  e.answer = DialogResult::Ok;
  e.text = text;
  e.kind = DialogKind::Error;
  e.buttons = DialogButtons::Ok;
  e.beep = true;
  return e;
}

// Seconds since the epoch, the unit in which the tests set file times relative to the present.
std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// A new project has the program folder as both its project and its save folder. As it has no
// folder of its own yet, Save stays off and only Save as is offered. The caption before the first
// New is a third form, neither kNoName nor Loaded.
TEST(ProjectCommands, StartRunsNewInTheProgramFolder) {
  ProjectRig rig;
  EXPECT_EQ(rig.Caption(), "[MirnKT3土工事]・メインメニュー");
  EXPECT_FALSE(rig.PanelShown());
  EXPECT_FALSE(rig.SaveAsEnabled());
  rig.window->WMNewProject();
  EXPECT_EQ(rig.Caption(), Loaded(""));
  EXPECT_TRUE(files::FolderExists(rig.prog + "/Tmp"));
  EXPECT_EQ(rig.St().WorkDir, rig.prog + "/Tmp");
  EXPECT_EQ(rig.St().WorkPath, rig.prog + "/Tmp/");
  EXPECT_EQ(rig.St().ProjectDir, rig.prog);
  EXPECT_EQ(rig.St().SaveDir, rig.prog);
  EXPECT_TRUE(rig.PanelShown());
  EXPECT_FALSE(rig.SaveEnabled());
  EXPECT_TRUE(rig.SaveAsEnabled());
  EXPECT_EQ(rig.St().FloorCount, 1);

  // Nothing changed: a second New asks nothing.
  rig.window->mn_Smn_101Click();
  EXPECT_TRUE(rig.dialogs->Shown().empty());
}

// New does not empty a Tmp that already holds a header: the title and the floor count are taken
// from it. The count of 4 shows that the header was read, since a new project without one has 1
// floor.
TEST(ProjectCommands, StartReadsAHeaderLeftInTheProgramTmp) {
  ProjectRig rig;
  test::RunFixtureWriter({"shell-project", rig.prog + "/Tmp", "残った物件", "1", "2", "0"});
  rig.window->WMNewProject();
  EXPECT_EQ(rig.Caption(), Loaded("残った物件"));
  EXPECT_EQ(rig.St().FloorCount, 4);
}

// Opening copies a loose project into its own Tmp, and the copy must keep both bytes and times.
// The new project's Tmp under the program folder is removed on the way, so only one working folder
// remains.
TEST(ProjectCommands, OpenLooseProjectLoadsItIntoItsTmp) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string p = rig.MakeProject("footing");
  // Taken before the open, to describe the project as it was saved.
  const auto before = FolderState(p);
  rig.ScriptOpen(p);
  rig.window->mn_Smn_102Click();
  ASSERT_EQ(rig.shown.size(), 1u);
  EXPECT_EQ(rig.shown[0].caption, "物件を開く");
  EXPECT_EQ(rig.shown[0].page, 0);
  EXPECT_EQ(rig.Caption(), Loaded("独立基礎1箇所"));
  EXPECT_EQ(rig.St().WorkDir, p + "/Tmp");
  EXPECT_EQ(rig.St().ProjectDir, p);
  EXPECT_EQ(rig.St().LastProjectDir, p);
  EXPECT_TRUE(rig.SaveEnabled());
  EXPECT_TRUE(rig.SaveAsEnabled());
  EXPECT_EQ(FolderState(p + "/Tmp"), before);  // same bytes and times
  EXPECT_FALSE(files::FolderExists(rig.prog + "/Tmp"));  // the new project's folder went
  EXPECT_EQ(rig.St().FloorCount, 2);
  EXPECT_EQ(rig.commands->HistoryMenu1().Items()[0], p);
  EXPECT_TRUE(rig.dialogs->Shown().empty());
}

// Follows a compressed project through open, change, compressed save on exit and a second open.
// Times matter as much as bytes here, because the question whether to save depends on the working
// files having changed since the save.
TEST(ProjectCommands, CompressedRoundTripKeepsBytesAndTimes) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string p = rig.MakeProject("multi", "project-multi-lzh");
  ASSERT_EQ(FileNames(p), (std::vector<std::string>{"MirnData.Lzh", "物件名.Txt"}));
  // Saved two hours ago.
  ASSERT_TRUE(files::SetModificationTime(p + "/MirnData.Lzh", Now() - 7200));
  rig.ScriptOpen(p);
  rig.window->mn_Smn_102Click();
  EXPECT_EQ(rig.Caption(), Loaded("サンプル物件"));
  EXPECT_EQ(rig.St().FloorCount, 4);
  const std::string work = p + "/Tmp";
  ASSERT_TRUE(files::FileExists(work + "/Bukken.mrn"));
  ASSERT_TRUE(files::FileExists(work + "/Grid.mrn"));
  // Counted before the extra file is written, so that the packed folder can be checked to hold
  // exactly one file more.
  const std::size_t unpackedCount = FolderState(work).size();

  // A change in the working folder since the save: quitting asks to save.
  ASSERT_TRUE(files::WriteFileAtomic(work + "/EEExca1.mrn", std::string_view("changed")));
  // The archive is dated 7200 seconds back and this file 600, so the change is 6600 seconds newer
  // than the save. Without the back-dated archive the file would look older than the save.
  ASSERT_TRUE(files::SetModificationTime(work + "/EEExca1.mrn", Now() - 600));
  rig.dialogs->Expect(Warn(DialogResult::Yes, "MirnKT3Xを終了してよろしいですか。\r\r", DialogButtons::YesNo));
  rig.dialogs->Expect(Warn(DialogResult::Yes, "現在のデータを保存しますか。\r\r", DialogButtons::YesNo));
  std::vector<test::FileState> packed;
  rig.fileScript.push_back([&](TFileForm& f) {
    // Exit leads to the Save page rather than Save as, because this project was opened from a
    // folder of its own.
    EXPECT_EQ(f.ActivePage(), FileFormPage::Save);
    f.Press(f.bt_File23);  // 圧縮保存
    // The state has to be taken here, after the save and inside the dialog script: closing the
    // window deletes the working folder.
    packed = FolderState(work);
  });
  EXPECT_TRUE(rig.window->close());
  EXPECT_EQ(rig.shown.back().caption, "上書き保存");
  EXPECT_EQ(FileNames(p), (std::vector<std::string>{"MirnData.Lzh", "物件名.Txt"}));
  EXPECT_FALSE(files::FolderExists(work));
  EXPECT_TRUE(rig.St().CloseConfirmed);
  ASSERT_EQ(packed.size(), unpackedCount + 1);  // EEExca1.mrn added

  // Opened again, the working folder holds the same files with the same times.
  ProjectRig again;
  again.window->WMNewProject();
  again.ScriptOpen(p);
  again.window->mn_Smn_102Click();
  EXPECT_EQ(FolderState(work), packed);
  again.dialogs->Expect(Warn(DialogResult::Yes, "MirnKT3Xを終了してよろしいですか。\r\r", DialogButtons::YesNo));
  EXPECT_TRUE(again.window->close());  // nothing changed: no save question
}

// Packs a loose project with an external tool and expects the program to unpack it to the same
// names, bytes and times. The Java option sets the encoding of the names in the archive to MS932,
// which the Japanese file name needs.
TEST(ProjectCommands, OpensAnArchiveMadeByAnotherLhaTool) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string loose = rig.MakeProject("loose");
  const std::string p = rig.projects + "/packed";
  ASSERT_TRUE(files::CreateFolder(p));
  std::vector<std::string> argv{"jlha", "c2o5q", p + "/MirnData.Lzh"};
  for (const auto& n : FileNames(loose)) argv.push_back(n);
  ::setenv("JAVA_TOOL_OPTIONS", "-Dlha.encoding=MS932", 1);
  // The file names on the command line are relative, so the tool has to run inside the loose
  // folder. The current folder and the environment belong to the whole process; both are put back
  // before the skip or an assertion can leave the test.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(loose);
  const int rc = test::RunProcess(argv);
  std::filesystem::current_path(cwd);
  ::unsetenv("JAVA_TOOL_OPTIONS");
  if (rc == -1) GTEST_SKIP() << "jlha is not installed";
  ASSERT_EQ(rc, 0);
  // The name file also stands beside the archive, as it does in a project that the program has
  // compressed itself.
  ASSERT_TRUE(files::CopyFile(NameFileOf(loose), NameFileOf(p)));

  rig.ScriptOpen(p);
  rig.window->mn_Smn_102Click();
  EXPECT_EQ(rig.Caption(), Loaded("独立基礎1箇所"));
  EXPECT_EQ(FolderState(p + "/Tmp"), FolderState(loose));
  EXPECT_TRUE(rig.SaveEnabled());
}

// A plain save of a project opened from an archive turns it into loose files: the archive goes and
// Grid.mrn appears in the project folder. The lock file is planted in the working folder to show
// that it does not travel with the save.
TEST(ProjectCommands, PlainSaveWritesLooseFilesAndTheNameFromTheHeader) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string p = rig.MakeProject("multi", "project-multi-lzh");
  rig.ScriptOpen(p);
  rig.window->mn_Smn_102Click();
  ASSERT_TRUE(files::WriteFileAtomic(p + "/Tmp/Paradox.lck", std::string_view("x")));
  rig.fileScript.push_back([](TFileForm& f) { f.Press(f.bt_File21); });
  rig.window->mn_Smn_121Click();
  EXPECT_EQ(rig.shown.back().caption, "上書保存");
  EXPECT_EQ(rig.St().FileResult, 1);
  EXPECT_FALSE(files::FileExists(p + "/MirnData.Lzh"));
  EXPECT_FALSE(files::FileExists(p + "/Paradox.lck"));
  EXPECT_TRUE(files::FileExists(p + "/Grid.mrn"));
  EXPECT_EQ(ReadProjectName(p), "サンプル物件");
  // Saved: nothing left to ask at New.
  rig.window->mn_Smn_101Click();
  EXPECT_TRUE(rig.dialogs->Shown().empty());
}

// One course through the questions asked when New would drop changed work. The answers alternate
// between the save question and the discard question, starting with the save question.
struct SaveOrDiscardCase {
  const char* label;
  std::vector<DialogResult> answers;  // to the questions in order
  // True when answering Yes has to lead to the Save as page, because the new project has no folder
  // to save into.
  bool saveAsShown;
  // True when New goes through and so replaces the working folder.
  bool newRan;
};

// Answering No to the discard question goes back to the save question, so the two repeat until one
// gets a Yes or a Cancel. With No, No, No, Yes the order is save, discard, save, discard, and the
// last Yes lets New run.
TEST(ProjectCommands, SaveOrDiscardBeforeNew) {
  const std::string q1 = "現在のデータを保存しますか。\r\r";
  const std::string q2 = kDiscardForLoadQuestion;
  const SaveOrDiscardCase cases[] = {
      {"yes saves through save as", {DialogResult::Yes}, true, false},
      {"no, no, no, yes discards", {DialogResult::No, DialogResult::No, DialogResult::No, DialogResult::Yes},
       false, true},
      {"no, cancel keeps everything", {DialogResult::No, DialogResult::Cancel}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ProjectRig rig;
    rig.window->WMNewProject();
    // This file is both the change that triggers the questions and the mark that tells whether the
    // working folder survived.
    const std::string changed = rig.prog + "/Tmp/Grid.mrn";
    ASSERT_TRUE(files::WriteFileAtomic(changed, std::string_view("grid")));
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      // Indexes 0 and 2 are the save question with Yes and No; 1 and 3 are the discard question,
      // which also offers Cancel.
      const bool first = i % 2 == 0;
      rig.dialogs->Expect(Warn(c.answers[i], first ? q1 : q2,
                               first ? DialogButtons::YesNo : DialogButtons::YesNoCancel));
    }
    if (c.saveAsShown) {
      rig.fileScript.push_back([](TFileForm& f) {
        EXPECT_EQ(f.ActivePage(), FileFormPage::SaveAs);
        f.Press(f.bt_File32);  // cancelled: New does nothing
      });
    }
    rig.window->mn_Smn_101Click();
    if (c.saveAsShown) {
      ASSERT_EQ(rig.shown.size(), 1u);
      EXPECT_EQ(rig.shown[0].caption, "物件に名前を付けて保存");
    }
    // In the first case the user agrees to save but then cancels Save as, so the work must still
    // be there, just as after Cancel.
    EXPECT_EQ(files::FileExists(changed), !c.newRan);
  }
}

// Save as moves the project and save folders to the target but goes on working in the program
// folder's Tmp. Save therefore stays off even though the project now has a folder.
TEST(ProjectCommands, SaveAsOfANewProjectKeepsTheWorkingFolder) {
  ProjectRig rig;
  // The header is put in place before New, so that the new project starts with a title.
  test::RunFixtureWriter({"shell-project", rig.prog + "/Tmp", "新築工事", "0", "2", "0"});
  rig.window->WMNewProject();
  const std::string target = rig.projects + "/新築";
  rig.fileScript.push_back([&](TFileForm& f) {
    EXPECT_EQ(f.StatusText(), "");
    // The folder name is proposed from the project title. The test then types another name, which
    // changes the folder only: the saved name file still holds the title.
    EXPECT_EQ(f.ed_File31->text().toStdString(), "新築工事");
    f.ChooseFolder(rig.projects);
    f.TypeFolderName("新築");
    f.Press(f.bt_File31);
  });
  rig.window->mn_Smn_122Click();
  EXPECT_EQ(rig.shown.back().caption, "物件に名前を付けて保存");
  EXPECT_EQ(rig.St().ProjectDir, target);
  EXPECT_EQ(rig.St().SaveDir, target);
  EXPECT_EQ(rig.St().WorkDir, rig.prog + "/Tmp");
  EXPECT_FALSE(rig.SaveEnabled());
  EXPECT_EQ(ReadProjectName(target), "新築工事");
  EXPECT_TRUE(files::FileExists(target + "/Bukken.mrn"));
  EXPECT_EQ(rig.commands->HistoryMenu1().Items()[0], target);

  // Leaving now compares with the new folder: nothing to save.
  rig.dialogs->Expect(Warn(DialogResult::Yes, "MirnKT3Xを終了してよろしいですか。\r\r", DialogButtons::YesNo));
  EXPECT_TRUE(rig.window->close());
  EXPECT_FALSE(files::FolderExists(rig.prog + "/Tmp"));
}

// Copies a project and then deletes the copy, each through its own dialog. The original has to
// survive both steps.
TEST(ProjectCommands, CopyAndDeleteThroughTheMenu) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string p = rig.MakeProject("footing");
  const std::string copy = rig.projects + "/footing-2";
  // The confirmation is expected further down but is answered during the first click, since the
  // script does not run until the menu command opens the dialog.
  rig.copyScript.push_back([&](TDataCopy_Form& f) {
    f.ChooseSource(p);
    f.ChoosePlace(rig.projects);
    f.TypeFolderName("footing-2");
    f.bt_File11->click();
    f.bt_File12->click();
  });
  rig.dialogs->Expect(Warn(DialogResult::Yes,
                           "独立基礎1箇所\r\r上記の物件を指定したフォルダーへ複写します。\r\r"
                           "物件複写を実行してよろしいですか。\r\r",
                           DialogButtons::YesNo));
  rig.window->mn_Smn_181Click();
  EXPECT_EQ(rig.shown.back().caption, "物件複写");
  EXPECT_EQ(FolderState(copy), FolderState(p));

  rig.fileScript.push_back([&](TFileForm& f) {
    EXPECT_EQ(f.ActivePage(), FileFormPage::Delete);
    f.ChooseFolder(copy);
    f.Press(f.bt_File41);
    // A deletion leaves the dialog open. The name panel then reports that there is no project,
    // while the folder panel still shows the name of the folder just deleted.
    EXPECT_EQ(f.NameText(), "物件データが存在しません。");
    EXPECT_TRUE(f.NameWarning());
    EXPECT_EQ(f.FolderText(), "footing-2");
    f.Press(f.bt_File42);
  });
  rig.dialogs->Expect(Warn(DialogResult::Yes,
                           "[ 独立基礎1箇所 ]\r\r上記の、物件を削除します。\r\rこの物件を削除してよろしいですか。",
                           DialogButtons::YesNo));
  rig.window->mn_Smn_182Click();
  EXPECT_EQ(rig.shown.back().caption, "物件削除");
  EXPECT_FALSE(files::FolderExists(copy));
  EXPECT_TRUE(files::FolderExists(p));
}

// A Tmp found in the project folder means that the last session did not end normally. Yes goes on
// with those files as they are; No replaces them with a fresh copy of the project.
TEST(ProjectCommands, RecentProjectOpensAndAsksAboutALeftWorkingFolder) {
  for (bool keepLeft : {true, false}) {
    SCOPED_TRACE(keepLeft ? "Yes keeps the left files" : "No loads a fresh copy");
    ProjectRig rig;
    rig.window->WMNewProject();
    const std::string p = rig.MakeProject("footing");
    ASSERT_TRUE(files::CreateFolder(p + "/Tmp"));
    // Grid.mrn is left out on purpose, so its presence after opening proves a fresh copy.
    // RangeBelowItem.mrn has to be there, because a project without it is turned away as old data,
    // as OpenOfOldDataLeavesNoProjectOpen shows.
    for (const char* n : {"物件名.Txt", "Bukken.mrn", "RangeBelowItem.mrn"})
      ASSERT_TRUE(files::CopyFile(p + "/" + n, p + "/Tmp/" + n));
    ASSERT_TRUE(files::WriteFileAtomic(p + "/Tmp/EEExca1.mrn", std::string_view("left")));
    rig.commands->HistoryMenu1().AddHistory(p);
    rig.dialogs->Expect(Warn(keepLeft ? DialogResult::Yes : DialogResult::No,
                             "この物件は前回の作業が、正常終了していません。\r\r前回、作業中の物件を読込みますか。",
                             DialogButtons::YesNo));
    rig.commands->HistoryMenu1().ChooseEntry(0);
    EXPECT_EQ(rig.Caption(), Loaded("独立基礎1箇所"));
    // EEExca1.mrn exists only in the left folder and Grid.mrn only in the project, so exactly one
    // of the two is present after each answer.
    EXPECT_EQ(files::FileExists(p + "/Tmp/EEExca1.mrn"), keepLeft);
    EXPECT_EQ(files::FileExists(p + "/Tmp/Grid.mrn"), !keepLeft);
    EXPECT_EQ(rig.St().LastProjectDir, p);
    EXPECT_TRUE(rig.SaveEnabled());
  }
}

// The questions come before anything is touched. After Cancel the new project is still open with
// its changed file, and the chosen project has not been given a working folder.
TEST(ProjectCommands, RecentProjectAsksBeforeLeavingChangedWork) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string p = rig.MakeProject("footing");
  rig.commands->HistoryMenu1().AddHistory(p);
  ASSERT_TRUE(files::WriteFileAtomic(rig.prog + "/Tmp/Grid.mrn", std::string_view("grid")));
  rig.dialogs->Expect(Warn(DialogResult::No, "現在のデータを保存しますか。\r\r", DialogButtons::YesNo));
  rig.dialogs->Expect(Warn(DialogResult::Cancel, kDiscardForLoadQuestion, DialogButtons::YesNoCancel));
  rig.commands->HistoryMenu1().ChooseEntry(0);
  EXPECT_TRUE(files::FileExists(rig.prog + "/Tmp/Grid.mrn"));
  EXPECT_EQ(rig.Caption(), Loaded(""));
  EXPECT_FALSE(files::Exists(p + "/Tmp"));
}

// The history menu unpacks an archive just as the open dialog does, without asking anything, and
// the working folder it makes is hidden.
TEST(ProjectCommands, RecentCompressedProjectUnpacks) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string p = rig.MakeProject("multi", "project-multi-lzh");
  rig.commands->HistoryMenu1().AddHistory(p);
  rig.commands->HistoryMenu1().ChooseEntry(0);
  EXPECT_EQ(rig.Caption(), Loaded("サンプル物件"));
  EXPECT_TRUE(files::FileExists(p + "/Tmp/Grid.mrn"));
  EXPECT_TRUE(IsFolderHidden(p + "/Tmp"));
}

// When the archive cannot be read, the program ends with no project open rather than with a
// half-loaded one. The former working folder is already gone by then, and the broken project must
// not become the last opened one.
TEST(ProjectCommands, RecentProjectWhoseArchiveDoesNotUnpackIsRefused) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string p = rig.MakeProject("multi", "project-multi-lzh");
  const Bytes archive = *files::ReadFile(p + "/MirnData.Lzh");
  // Keeps only the first 12 bytes, so the archive exists but cannot be unpacked.
  ASSERT_TRUE(files::WriteFileAtomic(p + "/MirnData.Lzh", Bytes(archive.begin(), archive.begin() + 12)));
  rig.commands->HistoryMenu1().AddHistory(p);
  DialogExpectation unpack;  // the archive reader's own report
  unpack.kind = DialogKind::Error;
  rig.dialogs->Expect(unpack);
  // Second in order: the archive reader reports first, then the command refuses the project.
  rig.dialogs->Expect(BeepingError("データが異常です。\r\r"));
  rig.commands->HistoryMenu1().ChooseEntry(0);
  EXPECT_EQ(rig.Caption(), kNoName);
  EXPECT_FALSE(rig.SaveEnabled());
  EXPECT_FALSE(rig.SaveAsEnabled());
  EXPECT_FALSE(files::FolderExists(rig.prog + "/Tmp"));
  // Nothing was taken from the broken working folder.
  EXPECT_EQ(rig.St().ProjectHeader.ProjectTitle(), "");
  EXPECT_NE(rig.St().LastProjectDir, p);
  // The project folder keeps what it had.
  EXPECT_EQ(*files::ReadFile(p + "/MirnData.Lzh"), Bytes(archive.begin(), archive.begin() + 12));
  EXPECT_EQ(ReadProjectName(p), "サンプル物件");
}

// Without a project the window closes at once. With changed work, exit asks twice, and abandoning
// the save at any point has to keep both the window and the working folder.
TEST(ProjectCommands, ExitWithoutProjectAsksNothingAndCancelledSaveKeepsRunning) {
  {
    ProjectRig rig;
    EXPECT_TRUE(rig.window->close());
  }
  ProjectRig rig;
  rig.window->WMNewProject();
  ASSERT_TRUE(files::WriteFileAtomic(rig.prog + "/Tmp/Grid.mrn", std::string_view("grid")));
  rig.dialogs->Expect(Warn(DialogResult::Yes, "MirnKT3Xを終了してよろしいですか。\r\r", DialogButtons::YesNo));
  rig.dialogs->Expect(Warn(DialogResult::Yes, "現在のデータを保存しますか。\r\r", DialogButtons::YesNo));
  // Agreeing to save a new project opens Save as; closing that dialog counts as cancelling, which
  // in turn cancels the exit.
  rig.fileScript.push_back([](TFileForm& f) { f.close(); });  // the close box
  EXPECT_FALSE(rig.window->close());
  EXPECT_FALSE(rig.St().CloseConfirmed);
  EXPECT_TRUE(files::FileExists(rig.prog + "/Tmp/Grid.mrn"));

  // Answering No to the exit question keeps it open too; No, Yes discards.
  rig.dialogs->Expect(Warn(DialogResult::No, "MirnKT3Xを終了してよろしいですか。\r\r", DialogButtons::YesNo));
  EXPECT_FALSE(rig.window->close());
  rig.dialogs->Expect(Warn(DialogResult::Yes, "MirnKT3Xを終了してよろしいですか。\r\r", DialogButtons::YesNo));
  rig.dialogs->Expect(Warn(DialogResult::No, "現在のデータを保存しますか。\r\r", DialogButtons::YesNo));
  rig.dialogs->Expect(Warn(DialogResult::Yes, kDiscardForExitQuestion, DialogButtons::YesNoCancel));
  EXPECT_TRUE(rig.window->close());
  EXPECT_FALSE(files::FolderExists(rig.prog + "/Tmp"));
}

// A project that lacks RangeBelowItem.mrn is refused as old data with a plain message and no beep.
// A full project is opened first, so that there are a title, floors and lower items that the
// refusal has to clear.
TEST(ProjectCommands, OpenOfOldDataLeavesNoProjectOpen) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string good = rig.MakeProject("multi", "project-multi");
  rig.ScriptOpen(good);
  rig.window->mn_Smn_102Click();
  // Checks the starting point: without 4 floors here, the later 0 would prove nothing.
  ASSERT_EQ(rig.St().FloorCount, 4);

  const std::string old = rig.MakeProject("footing");
  ASSERT_TRUE(files::DeleteFile(old + "/RangeBelowItem.mrn"));
  rig.ScriptOpen(old);
  DialogExpectation msg;
  msg.text = "古いバージョンのデータです。MirnKT3で作業を行ってください。";
  msg.kind = DialogKind::Plain;
  msg.beep = false;
  rig.dialogs->Expect(msg);
  rig.window->mn_Smn_102Click();
  EXPECT_EQ(rig.Caption(), kNoName);
  EXPECT_FALSE(rig.PanelShown());
  EXPECT_FALSE(rig.SaveEnabled());
  EXPECT_FALSE(rig.SaveAsEnabled());
  EXPECT_EQ(rig.St().ProjectHeader.ProjectTitle(), "");
  EXPECT_EQ(rig.St().FloorCount, 0);
  EXPECT_EQ(rig.St().LowerItems.LowerItemNames[1], "");

  // From there New asks nothing and starts afresh.
  rig.window->mn_Smn_101Click();
  EXPECT_TRUE(rig.PanelShown());
  // The refused project must not keep a working folder, which the next open would take for
  // unfinished work.
  EXPECT_FALSE(files::FolderExists(old + "/Tmp"));
}

// Once the open dialog has been cancelled or the copy has failed, no project is open. The danger
// is a later save that writes an empty or missing working folder over the project that was open
// before, so the test compares the project folder with its state before.
TEST(ProjectCommands, FailedOrCancelledOpenNeverSavesOverAProject) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string p = rig.MakeProject("footing");
  rig.ScriptOpen(p);
  rig.window->mn_Smn_102Click();
  const auto saved = FolderState(p);

  // Cancelled: the working folder is gone, Save and Save as are off.
  rig.fileScript.push_back([](TFileForm& f) { f.Press(f.bt_File12); });
  rig.window->mn_Smn_102Click();
  EXPECT_EQ(rig.Caption(), kNoName);
  EXPECT_FALSE(rig.SaveEnabled());
  EXPECT_FALSE(rig.SaveAsEnabled());
  EXPECT_FALSE(files::FolderExists(p + "/Tmp"));
  // A save reached anyway (the shortcut of a stale menu) fails without touching the project.
  rig.dialogs->Expect(BeepingError("データの保存に失敗しました。\r\r物件の存在するドライブの領域が\r\r足りない可能性があります。\r\r"));
  rig.fileScript.push_back([](TFileForm& f) { f.Press(f.bt_File21); });
  // Calls the command object directly, past the menu item that is switched off.
  rig.commands->Commands().mn_Smn_121Click();
  // The failed save reports 7, where a successful one reports 1.
  EXPECT_EQ(rig.St().FileResult, 7);
  EXPECT_EQ(FolderState(p), saved);

  // The copy into the working folder fails: message, nothing loaded.
  FolderOps().SyncProjectFolder = [](const std::string&, const std::string&, int) { return false; };
  rig.ScriptOpen(p);
  rig.dialogs->Expect(BeepingError("ワークファイルの作成に失敗しました。\r\r物件の存在するドライブの領域が\r\r"
                          "足りない可能性があります。\r\r"));
  rig.window->mn_Smn_102Click();
  EXPECT_EQ(rig.Caption(), kNoName);
  EXPECT_FALSE(rig.PanelShown());
  EXPECT_FALSE(rig.SaveEnabled());
  EXPECT_FALSE(rig.SaveAsEnabled());
  EXPECT_EQ(rig.St().FloorCount, 0);
}

// Without Bukken.mrn there is no title in the header, so the name comes from the name file.
// Another project is opened first to show that its title does not carry over, neither into the
// caption nor into the name file at the next save.
TEST(ProjectCommands, ProjectWithoutHeaderKeepsItsOwnName) {
  ProjectRig rig;
  rig.window->WMNewProject();
  const std::string first = rig.MakeProject("multi", "project-multi");
  rig.ScriptOpen(first);
  rig.window->mn_Smn_102Click();
  ASSERT_EQ(rig.Caption(), Loaded("サンプル物件"));

  const std::string bare = rig.MakeProject("bare");
  ASSERT_TRUE(files::DeleteFile(bare + "/Bukken.mrn"));
  ASSERT_TRUE(WriteProjectName(bare, "ヘッダなし"));
  rig.ScriptOpen(bare);
  rig.window->mn_Smn_102Click();
  EXPECT_EQ(rig.Caption(), Loaded("ヘッダなし"));
  EXPECT_EQ(rig.St().ProjectHeader.ProjectTitle(), "");

  rig.fileScript.push_back([](TFileForm& f) { f.Press(f.bt_File21); });
  rig.window->mn_Smn_121Click();
  EXPECT_EQ(ReadProjectName(bare), "ヘッダなし");
}

// Answering No leaves the single entry in place. Answering Yes has to clear three things together:
// the list, the stored settings key and the menu's actions.
TEST(ProjectCommands, ClearHistoryEmptiesTheMenu) {
  ProjectRig rig;
  rig.window->WMNewProject();
  rig.commands->HistoryMenu1().AddHistory(rig.projects + "/a");
  rig.dialogs->Expect(Warn(DialogResult::No, "\r履歴をクリアしてもよろしいですか。\r", DialogButtons::YesNo));
  rig.window->mn_Smn_111Click();
  EXPECT_EQ(rig.commands->HistoryMenu1().Items().Count(), 1);
  rig.dialogs->Expect(Warn(DialogResult::Yes, "\r履歴をクリアしてもよろしいですか。\r", DialogButtons::YesNo));
  rig.window->mn_Smn_111Click();
  EXPECT_EQ(rig.commands->HistoryMenu1().Items().Count(), 0);
  EXPECT_FALSE(settings::KeyExists("MirnMenu\\HistoryFile"));
  EXPECT_TRUE(rig.commands->HistoryMenu1().MenuActions().empty());
}

}  // namespace
}  // namespace mirn
