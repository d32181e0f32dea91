// The project dialog's pages and the copy dialog, on their logic.
#include <gtest/gtest.h>

#include <ctime>

#include "app/project_copy_logic.h"
#include "app/project_dialog_logic.h"
#include "app/project_folder_ops.h"
#include "app/project_names.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// Tests the logic behind the project dialog and the copy dialog without any window. Each test
// shows a page with FormShow, reports tree and edit changes as the controls would, and then calls
// a button handler, whose result tells whether the dialog closes. The outcome is left in the
// shared program state: FileResult is 1 after success, 2 after cancelling and 7 after a failed
// file operation. Message boxes have to be expected before the call that shows them. The folder
// operations can be replaced to force failures, and the rig puts them back.
DialogExpectation Box(DialogKind kind, const std::string& text, DialogButtons buttons = DialogButtons::Ok,
                      DialogResult answer = DialogResult::Ok) {
  DialogExpectation e;
  e.answer = answer;
  e.text = text;
  e.kind = kind;
  e.buttons = buttons;
  e.beep = true;
  return e;
}

// A program folder, a projects folder, the settings store and the dialogs
// of one test; projects are folders with a name file and a few files.
struct DialogRig {
  // The members are initialised before this body runs, so the paths are ready and only the folders
  // have to be made. Settings go to a file inside the temporary folder, which gives each test its
  // own empty history.
  DialogRig() {
    files::CreateFolder(st.ProgDir);
    files::CreateFolder(projects);
    settings::SetSettingsFile(root / "registry.ini");
  }
  // The settings file and the folder operations outlive the rig. Without this, a failing copy
  // installed by one test would still be in force in the next.
  ~DialogRig() {
    settings::SetSettingsFile("");
    ResetFolderOps();
  }
  // Makes the smallest folder that counts as a project. It has a name file but no Bukken.mrn, so
  // the project's name can only come from the name file. The folder may be nested, as in "x/TMP".
  std::string Project(const std::string& folder, const std::string& name) {
    std::string p = projects + "/" + folder;
    files::CreateFolder(p);
    WriteProjectName(p, name);
    files::WriteFileAtomic(p + "/Grid.mrn", std::string_view("grid"));
    return p;
  }
  // The state of a new project in the program folder.
  void NewProject() {
    // A project folder equal to the program folder is what marks a project as new, that is, not
    // yet saved anywhere.
    st.ProjectDir = st.SaveDir = st.ProgDir;
    st.WorkDir = st.ProgDir + "/Tmp";
    st.WorkPath = st.WorkDir + "/";
    files::CreateFolder(st.WorkDir);
  }

  // Declared first because the paths below are built from it; members are initialised in order of
  // declaration and destroyed in reverse.
  test::TempDir root;
  std::string projects = root / "projects";
  // Only the program folder is set. A test that needs an open project fills in the other paths
  // itself.
  ProgramState st = [this] {
    ProgramState s;
    s.ProgDir = root / "prog";
    return s;
  }();
  // Collects the folders that the dialog reports for the history menu, in order, so a test can
  // also check that nothing was reported.
  std::vector<std::string> history;
  // The form works on this same state: the tests change it after construction, and the next
  // FormShow sees the change.
  FileFormLogic form{st, [this](const std::string& f) { history.push_back(f); }};
  test::ScopedDialogs dialogs;
};

// Walks through the pages in turn, changing the state between them to show which source of the
// starting folder wins on each page.
TEST(ProjectDialog, PagesStartWhereTheyShould) {
  DialogRig rig;
  const std::string a = rig.Project("a", "物件Ａ");
  const std::string b = rig.Project("b", "物件Ｂ");
  const std::string key = "MirnMenu\\HistoryFile";
  // H0 names a folder that does not exist, so Open has to skip it and take b from H1, although a
  // in H2 exists too.
  settings::Write(key, "Count", "3");
  settings::Write(key, "H0", rig.projects + "/vanished");
  settings::Write(key, "H1", b);
  settings::Write(key, "H2", a);

  // Open: the existing history folder with the lowest index.
  rig.form.FormShow(FileFormPage::Open);
  EXPECT_EQ(rig.form.SelectedFolder(), b);
  EXPECT_EQ(rig.form.TreeFolder(), b);
  EXPECT_EQ(rig.form.NamePanel(), (PanelText{"物件Ｂ", false}));
  EXPECT_EQ(rig.form.FolderPanel(), (PanelText{"b", false}));
  // Delete: the folder that holds it.
  rig.form.FormShow(FileFormPage::Delete);
  // Delete starts one level above the folder that Open would choose, so no project is selected
  // until the user picks one.
  EXPECT_EQ(rig.form.SelectedFolder(), rig.projects);
  EXPECT_EQ(rig.form.NamePanel(), PanelText{});
  // The last opened project wins over the history.
  rig.st.LastProjectDir = a;
  rig.form.FormShow(FileFormPage::Open);
  EXPECT_EQ(rig.form.SelectedFolder(), a);
  // Save: the save folder; save as: beside an opened project, else the program folder.
  rig.st.ProjectDir = rig.st.SaveDir = a;
  // Differs from the name file in a on purpose. The Save page shows the name on disk, while Save
  // as proposes the name held in the state.
  rig.st.ProjectName = "物件Ｂ";
  rig.form.FormShow(FileFormPage::Save);
  EXPECT_EQ(rig.form.SelectedFolder(), a);
  EXPECT_EQ(rig.form.NamePanel().text, "物件Ａ");
  rig.form.FormShow(FileFormPage::SaveAs);
  EXPECT_EQ(rig.form.SelectedFolder(), rig.projects);
  EXPECT_EQ(rig.form.EditText(), "物件Ｂ");
  EXPECT_EQ(rig.form.NamePanel().text, "物件Ｂ");
  EXPECT_EQ(rig.form.StatusLabel(), PanelText{});  // no folder "物件Ｂ" there
  rig.NewProject();
  rig.form.FormShow(FileFormPage::SaveAs);
  // A new project starts in the program folder itself, not in the folder above it as an opened
  // project does.
  EXPECT_EQ(rig.form.SelectedFolder(), rig.st.ProgDir);
  EXPECT_TRUE(rig.dialogs->Shown().empty());
}

// Both pages answer a tree selection in the same way. A folder without a project still becomes the
// selected folder; the second field of the name panel marks the text as a warning.
TEST(ProjectDialog, OpenAndDeleteTreesShowTheProjectOrItsAbsence) {
  DialogRig rig;
  const std::string a = rig.Project("a", "物件Ａ");
  for (FileFormPage page : {FileFormPage::Open, FileFormPage::Delete}) {
    rig.form.FormShow(page);
    rig.form.TreeChanged(a);
    EXPECT_EQ(rig.form.NamePanel(), (PanelText{"物件Ａ", false}));
    EXPECT_EQ(rig.form.FolderPanel(), (PanelText{"a", false}));
    rig.form.TreeChanged(rig.projects);
    EXPECT_EQ(rig.form.NamePanel(), (PanelText{kNoProjectDataText, true}));
    EXPECT_EQ(rig.form.FolderPanel(), (PanelText{"projects", false}));
    EXPECT_EQ(rig.form.SelectedFolder(), rig.projects);
  }
}

// Tmp is reserved for working folders and is refused in any letter case. Each of these folders
// holds a valid project, so the refusal can only come from its name.
TEST(ProjectDialog, OpenRefusesTmpFoldersAndFoldersWithoutProject) {
  DialogRig rig;
  for (const char* tmp : {"tmp", "TMP", "Tmp"}) {
    const std::string f = rig.Project(std::string("x") + tmp + "/" + tmp, "作業中");
    rig.form.FormShow(FileFormPage::Open);
    rig.form.TreeChanged(f);
    rig.dialogs->Expect(Box(DialogKind::Error, "このフォルダーは使用できません。\r\r"));
    EXPECT_FALSE(rig.form.bt_File11Click());
  }
  rig.form.TreeChanged(rig.projects);
  rig.dialogs->Expect(Box(DialogKind::Error, "この場所には物件が存在しません。\r\r"));
  EXPECT_FALSE(rig.form.bt_File11Click());
  rig.form.FormClose();
  // Refused attempts set no outcome, so closing the dialog reports a cancel.
  EXPECT_EQ(rig.st.FileResult, 2);
}

// The working folder holds a file that the project lacks, and the other way round, so the files
// present afterwards show whether the left work was kept or copied anew.
TEST(ProjectDialog, OpenWithALeftWorkingFolder) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    DialogRig rig;
    const std::string p = rig.Project("p", "物件");
    ASSERT_TRUE(files::CreateFolder(p + "/Tmp"));
    ASSERT_TRUE(WriteProjectName(p + "/Tmp", "物件"));
    ASSERT_TRUE(files::WriteFileAtomic(p + "/Tmp/Left.mrn", std::string_view("left")));
    rig.st.ProjectName = "前の物件";
    rig.form.FormShow(FileFormPage::Open);
    rig.form.TreeChanged(p);
    rig.dialogs->Expect(Box(DialogKind::Warning,
                            "この物件は前回の作業が、正常終了していません。\r\r前回、作業中の物件を読込みますか。",
                            DialogButtons::YesNo, yes ? DialogResult::Yes : DialogResult::No));
    EXPECT_TRUE(rig.form.bt_File11Click());
    EXPECT_EQ(rig.st.FileResult, 1);
    EXPECT_EQ(rig.st.WorkDir, p + "/Tmp");
    EXPECT_EQ(rig.st.WorkPath, p + "/Tmp/");
    EXPECT_EQ(rig.st.ProjectDir, p);
    // Left.mrn exists only in the left folder and Grid.mrn only in the project, so exactly one of
    // them is there after either answer.
    EXPECT_EQ(files::FileExists(p + "/Tmp/Left.mrn"), yes);
    EXPECT_EQ(files::FileExists(p + "/Tmp/Grid.mrn"), !yes);
    // Continuing with the left files adds nothing to the history; only the fresh copy reports the
    // folder.
    EXPECT_EQ(rig.history.size(), yes ? 0u : 1u);
    // With Yes the dialog leaves the earlier project's name in the state, so whoever called it has
    // to take the name from the loaded project. With No the dialog sets the name itself.
    EXPECT_EQ(rig.st.ProjectName, yes ? "前の物件" : "物件");
  }
}

// A failed copy still closes the dialog, hence the true result, and the caller learns of the
// failure from FileResult alone. The former project's name is cleared, so that it cannot be taken
// for the name of the folder that failed to open.
TEST(ProjectDialog, FailedOpenReportsAndLeavesNoName) {
  DialogRig rig;
  const std::string p = rig.Project("p", "物件");
  rig.st.ProjectName = "前の物件";
  FolderOps().SyncProjectFolder = [](const std::string&, const std::string&, int) { return false; };
  rig.form.FormShow(FileFormPage::Open);
  rig.form.TreeChanged(p);
  rig.dialogs->Expect(Box(DialogKind::Error,
                          "ワークファイルの作成に失敗しました。\r\r物件の存在するドライブの領域が\r\r足りない可能性があります。\r\r"));
  EXPECT_TRUE(rig.form.bt_File11Click());
  EXPECT_EQ(rig.st.FileResult, 7);
  EXPECT_EQ(rig.st.ProjectName, "");
  EXPECT_TRUE(rig.history.empty());
  rig.form.FormClose();
  // Closing turns a missing outcome into a cancel but must not overwrite a failure already
  // recorded.
  EXPECT_EQ(rig.st.FileResult, 7);
}

// Every refusal is checked for the plain and the compressed save, which have to share the same
// rules. The names cover path separators, drive and wildcard characters, control characters,
// double dots, a trailing dot or space, and names of blanks only, including the full-width blank.
TEST(ProjectDialog, SaveAsRefusals) {
  DialogRig rig;
  rig.NewProject();
  const std::string a = rig.Project("a", "物件Ａ");
  const std::string bad = kBadFolderNameMessage;
  struct Case {
    std::string folder, name, message;
  } cases[] = {
      {rig.projects, "tmp", "このフォルダーは使用できません。\r\r他のフォルダー名に変更して下さい。"},
      {rig.projects, "Tmp", "このフォルダーは使用できません。\r\r他のフォルダー名に変更して下さい。"},
      {rig.projects, "a/b", bad},
      {rig.projects, "a\\b", bad},
      {rig.projects, "..", bad},
      {rig.projects, "x..y", bad},
      {rig.projects, "c:d", bad},
      {rig.projects, "a*", bad},
      {rig.projects, "a?", bad},
      {rig.projects, "a\"b", bad},
      {rig.projects, "<a>", bad},
      {rig.projects, "a|b", bad},
      {rig.projects, "a\tb", bad},
      {rig.projects, "末尾.", bad},
      {rig.projects, "末尾 ", bad},
      {rig.projects, "   ", bad},
      {rig.projects, "　", bad},
      {a, "new",
       "このフォルダーは物件フォルダーです。\r\r物件フォルダーには保存できません。\r\r他のフォルダーを指定して下さい。"},
      // Inside the working folder, which goes at the next close.
      {rig.st.WorkDir, "new", "このフォルダーは使用できません。\r\r他のフォルダー名に変更して下さい。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Showing the page anew for each case keeps one case's folder and name from affecting the
    // next.
    rig.form.FormShow(FileFormPage::SaveAs);
    rig.form.TreeChanged(c.folder);
    rig.form.EditChanged(c.name);
    rig.dialogs->Expect(Box(DialogKind::Error, c.message));
    EXPECT_FALSE(rig.form.bt_File31Click());
    rig.dialogs->Expect(Box(DialogKind::Error, c.message));
    EXPECT_FALSE(rig.form.bt_File33Click());
  }
  // No refusal may have moved the project or created a folder.
  EXPECT_EQ(rig.st.ProjectDir, rig.st.ProgDir);
  EXPECT_FALSE(files::Exists(rig.projects + "/new"));

  // An empty name only shows in the status label.
  rig.form.FormShow(FileFormPage::SaveAs);
  rig.form.EditChanged("");
  EXPECT_EQ(rig.form.StatusLabel(), (PanelText{kEnterFolderNameText, true}));
  // No message box is expected here: the button does nothing, and the label alone tells the user
  // what is missing.
  EXPECT_FALSE(rig.form.bt_File31Click());
}

// Three targets are told apart: a free name is saved to at once, an existing project is replaced
// after a question, and a folder with foreign files is refused. The last rule is needed because a
// save removes what the target held before.
TEST(ProjectDialog, SaveAsOverAProjectAsksAndAForeignFolderIsRefused) {
  DialogRig rig;
  rig.NewProject();
  // The working file differs from the one in the target, so the bytes in the target show whether
  // the save took place.
  ASSERT_TRUE(files::WriteFileAtomic(rig.st.WorkDir + "/Grid.mrn", std::string_view("new grid")));
  rig.st.ProjectName = "新しい名前";
  const std::string a = rig.Project("a", "物件Ａ");
  rig.form.FormShow(FileFormPage::SaveAs);
  rig.form.TreeChanged(rig.projects);
  rig.form.EditChanged("a");
  EXPECT_EQ(rig.form.StatusLabel(), (PanelText{"すでに物件が存在しています。（ 物件Ａ ）", true}));

  rig.dialogs->Expect(Box(DialogKind::Warning,
                          "この物件はすでに存在しています。\r\r上書きしますか。\r\r上書きすると以前のデータは削除されます。",
                          DialogButtons::YesNo, DialogResult::No));
  EXPECT_FALSE(rig.form.bt_File31Click());
  // After No the target still has its old bytes, and no outcome is recorded because the dialog
  // goes on.
  EXPECT_EQ(*files::ReadFile(a + "/Grid.mrn"), Bytes({'g', 'r', 'i', 'd'}));
  EXPECT_EQ(rig.st.FileResult, 0);

  // The compressed save words its question slightly differently, with no line break between the
  // last two sentences, so the two texts cannot share a constant.
  rig.dialogs->Expect(Box(DialogKind::Warning,
                          "この物件はすでに存在しています。\r\r上書きしますか。上書きすると以前のデータは削除されます。",
                          DialogButtons::YesNo, DialogResult::Yes));
  EXPECT_TRUE(rig.form.bt_File33Click());
  EXPECT_EQ(rig.st.FileResult, 1);
  EXPECT_EQ(rig.st.ProjectDir, a);
  EXPECT_EQ(rig.st.SaveDir, a);
  // The project now belongs to a, but work goes on in the program folder's Tmp.
  EXPECT_EQ(rig.st.WorkDir, rig.st.ProgDir + "/Tmp");
  EXPECT_EQ(rig.st.LastProjectDir, a);
  EXPECT_EQ(rig.history, std::vector<std::string>{a});
  EXPECT_TRUE(files::FileExists(a + "/MirnData.Lzh"));
  // The loose file of the replaced project must go; otherwise the folder would hold both an
  // archive and outdated loose files.
  EXPECT_FALSE(files::FileExists(a + "/Grid.mrn"));
  EXPECT_EQ(ReadProjectName(a), "新しい名前");  // no header: the project's own name

  // A folder of other files is never emptied by a save.
  const std::string other = rig.projects + "/other";
  ASSERT_TRUE(files::CreateFolder(other));
  ASSERT_TRUE(files::WriteFileAtomic(other + "/letter.txt", std::string_view("keep")));
  rig.form.FormShow(FileFormPage::SaveAs);
  rig.form.TreeChanged(rig.projects);
  rig.form.EditChanged("other");
  rig.dialogs->Expect(Box(DialogKind::Error,
                          "このフォルダーには物件以外のファイルがあります。\r\r保存すると、これらのファイルは削除されます。\r\r"
                          "他のフォルダー名に変更して下さい。"));
  EXPECT_FALSE(rig.form.bt_File31Click());
  EXPECT_TRUE(files::FileExists(other + "/letter.txt"));
}

// The label is worked out again after every change of the tree or the name. An empty name comes
// before the other messages, as the step inside the project folder shows.
TEST(ProjectDialog, SaveAsStatusLabel) {
  DialogRig rig;
  rig.NewProject();
  // 1 + 2 x 8 bytes: the 16th byte is the first half of "く", which is left out.
  rig.Project("long", "aあいうえおかきくけこ");
  const std::string a = rig.Project("a", "物件Ａ");
  rig.form.FormShow(FileFormPage::SaveAs);
  rig.form.TreeChanged(rig.projects);
  rig.form.EditChanged("long");
  // The name in the label is limited to 16 bytes in a double-byte encoding. The seven whole
  // characters after "a" make 1 + 2 x 7 = 15 bytes, and the next one would need bytes 16 and 17.
  EXPECT_EQ(rig.form.StatusLabel(), (PanelText{"すでに物件が存在しています。（ aあいうえおかき ）", true}));
  rig.form.EditChanged("free");
  EXPECT_EQ(rig.form.StatusLabel(), PanelText{});
  // Counted from here because earlier steps may have beeped too. Each of the three warnings below
  // adds one beep, even when the text stays the same, as it does in the last step.
  const int beeps = rig.dialogs->BeepCount();
  rig.form.TreeChanged(a);  // a project folder itself
  EXPECT_EQ(rig.form.StatusLabel(), (PanelText{kCannotSaveHereText, true}));
  rig.form.EditChanged("");
  EXPECT_EQ(rig.form.StatusLabel(), (PanelText{kEnterFolderNameText, true}));
  rig.form.TreeChanged(rig.projects);
  EXPECT_EQ(rig.form.StatusLabel(), (PanelText{kEnterFolderNameText, true}));
  EXPECT_EQ(rig.dialogs->BeepCount(), beeps + 3);
}

// Covers a save into the project's own folder. The title in the working folder's header wins over
// both the old name file and the name in the state, and it is written back to the name file.
TEST(ProjectDialog, SaveRefreshesTheNameFileAndReportsFailure) {
  DialogRig rig;
  const std::string p = rig.Project("p", "古い名前");
  ASSERT_TRUE(files::SetModificationTime(NameFileOf(p), std::time(nullptr) - 3600));  // saved an hour ago
  rig.st.ProjectDir = rig.st.SaveDir = p;
  rig.st.WorkDir = p + "/Tmp";
  rig.st.WorkPath = p + "/Tmp/";
  rig.st.ProjectName = "古い名前";
  ASSERT_TRUE(files::CreateFolder(rig.st.WorkDir));
  // Puts a header with a new title into the working folder, as if the user had renamed the project
  // while working on it.
  test::RunFixtureWriter({"shell-bukken", rig.st.WorkDir, "ヘッダの名前"});
  for (const char* lock : {"Paradox.lck", "PDOXUSRS.LCK"})
    ASSERT_TRUE(files::WriteFileAtomic(rig.st.WorkDir + "/" + lock, std::string_view("l")));
  rig.form.FormShow(FileFormPage::Save);
  EXPECT_EQ(rig.form.NamePanel().text, "古い名前");
  EXPECT_EQ(rig.form.FolderPanel().text, "p");
  rig.form.TreeChanged(rig.projects);  // does not move the target
  EXPECT_TRUE(rig.form.bt_File21Click());
  EXPECT_EQ(rig.st.FileResult, 1);
  EXPECT_EQ(ReadProjectName(p), "ヘッダの名前");
  // The save also loads the header into the state, so that the program and the name file agree.
  EXPECT_EQ(rig.st.ProjectHeader.ProjectTitle(), "ヘッダの名前");
  EXPECT_TRUE(files::FileExists(p + "/Bukken.mrn"));
  EXPECT_FALSE(files::Exists(p + "/Paradox.lck"));
  EXPECT_FALSE(files::Exists(p + "/Tmp/Pdoxusrs.lck"));

  // Only packing fails, which is why the compressed save is used below. The plain save goes
  // through the other folder operation.
  FolderOps().PackProjectFolder = [](const std::string&, const std::string&, int) { return false; };
  rig.form.FormShow(FileFormPage::Save);
  rig.dialogs->Expect(Box(DialogKind::Error,
                          "データの保存に失敗しました。\r\r物件の存在するドライブの領域が\r\r足りない可能性があります。\r\r"));
  // True closes the dialog even though the save failed; the failure is in FileResult.
  EXPECT_TRUE(rig.form.bt_File23Click());
  EXPECT_EQ(rig.st.FileResult, 7);
}

// The project and save folders may move to the target only after the files have been written. Had
// they moved first, the state would point to a folder without the user's data. The failed target
// must not enter the history either.
TEST(ProjectDialog, FailedSaveAsKeepsTheProjectWhereItWas) {
  DialogRig rig;
  rig.NewProject();
  FolderOps().SyncProjectFolder = [](const std::string&, const std::string&, int) { return false; };
  rig.form.FormShow(FileFormPage::SaveAs);
  rig.form.TreeChanged(rig.projects);
  rig.form.EditChanged("new");
  rig.dialogs->Expect(Box(DialogKind::Error,
                          "データの保存に失敗しました。\r\r物件の存在するドライブの領域が\r\r足りない可能性があります。\r\r"));
  EXPECT_TRUE(rig.form.bt_File31Click());
  EXPECT_EQ(rig.st.FileResult, 7);
  EXPECT_EQ(rig.st.ProjectDir, rig.st.ProgDir);
  EXPECT_EQ(rig.st.SaveDir, rig.st.ProgDir);
  EXPECT_TRUE(rig.history.empty());
}

// First goes through the refusals, then deletes a project that none of them covers. The open
// project also has a Tmp, so its case shows that "being edited" is reported before "not ended
// normally".
TEST(ProjectDialog, DeleteRefusalsAndDeletion) {
  DialogRig rig;
  const std::string open = rig.Project("open", "編集中");
  ASSERT_TRUE(files::CreateFolder(open + "/Tmp"));
  ASSERT_TRUE(WriteProjectName(open + "/Tmp", "編集中"));
  rig.st.ProjectDir = rig.st.SaveDir = open;
  rig.st.WorkDir = open + "/Tmp";
  const std::string left = rig.Project("left", "残り");
  ASSERT_TRUE(files::CreateFolder(left + "/Tmp"));
  ASSERT_TRUE(WriteProjectName(left + "/Tmp", "残り"));
  // Holds a valid project, so it is the reserved folder name that leads to the refusal.
  const std::string tmp = rig.Project("x/TMP", "作業");
  const std::string victim = rig.Project("victim", "消す物件");
  struct Case {
    std::string folder;
    DialogKind kind;
    std::string message;
  } cases[] = {
      {tmp, DialogKind::Error, "このフォルダーは削除できません。\r\r"},
      {rig.projects, DialogKind::Error, "この場所には物件が存在しません。\r\r"},
      {open, DialogKind::Warning, "この物件は、現在編集中です。\r\rこの物件は、削除できません。"},
      // A folder holding the open project counts as the open project.
      {rig.projects + "/..", DialogKind::Warning, "この物件は、現在編集中です。\r\rこの物件は、削除できません。"},
      {left, DialogKind::Warning, "この物件は前回の作業が、\r\r正常終了していません\r\rこの物件は、削除できません。"},
  };
  // Gives the folder above the projects folder a name file. Without it, the case with ".." would
  // be refused for lacking a project and would not show that the open project inside is protected.
  ASSERT_TRUE(WriteProjectName(rig.root.path(), "上の物件"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    rig.form.FormShow(FileFormPage::Delete);
    rig.form.TreeChanged(c.folder);
    rig.dialogs->Expect(Box(c.kind, c.message));
    EXPECT_FALSE(rig.form.bt_File41Click());
  }
  // The refusals must leave both working folders alone, since they may hold the only copy of
  // unsaved work.
  EXPECT_TRUE(files::FolderExists(open + "/Tmp"));
  EXPECT_TRUE(files::FolderExists(left + "/Tmp"));

  const std::string question = "[ 消す物件 ]\r\r上記の、物件を削除します。\r\rこの物件を削除してよろしいですか。";
  rig.form.TreeChanged(victim);
  rig.dialogs->Expect(Box(DialogKind::Warning, question, DialogButtons::YesNo, DialogResult::No));
  EXPECT_FALSE(rig.form.bt_File41Click());
  EXPECT_TRUE(files::FolderExists(victim));
  rig.dialogs->Expect(Box(DialogKind::Warning, question, DialogButtons::YesNo, DialogResult::Yes));
  EXPECT_FALSE(rig.form.bt_File41Click());  // the dialog stays open
  EXPECT_FALSE(files::Exists(victim));
  // The selected folder no longer exists, so the selection moves up to its parent, and the name
  // panel is worked out for that parent. The folder panel still shows the deleted folder.
  EXPECT_EQ(rig.form.SelectedFolder(), rig.projects);
  EXPECT_EQ(rig.form.TreeFolder(), rig.projects);
  EXPECT_EQ(rig.form.NamePanel(), (PanelText{kNoProjectDataText, true}));
  EXPECT_EQ(rig.form.FolderPanel(), (PanelText{"victim", false}));
  EXPECT_TRUE(rig.form.CancelClick());
  // Deleting is not an outcome for the caller: when the dialog is left afterwards it reports a
  // cancel, so no project is loaded.
  EXPECT_EQ(rig.st.FileResult, 2);
}

// FileResult is shared by successive dialogs. If a 1 from an earlier open were still there on
// closing, the caller would take the cancelled dialog for a successful open.
TEST(ProjectDialog, ClosingWithoutAnOutcomeReportsCancelEvenAfterAnEarlierOpen) {
  DialogRig rig;
  rig.st.FileResult = 1;  // left by the dialog shown before
  rig.form.FormShow(FileFormPage::Open);
  rig.form.FormClose();
  EXPECT_EQ(rig.st.FileResult, 2);
}

// The copy dialog.

struct CopyRig : DialogRig {
  // The base part is built first, so the state already exists when the copy logic takes it.
  DataCopyLogic copy{st};
};

// Source and place both start in the folder that holds the project from the history. The status
// panel then follows the typed name: missing, already taken, or free, in which case it shows the
// name of the project to be copied.
TEST(ProjectCopy, StartsBesideTheLastProjectAndShowsTheTargetStatus) {
  CopyRig rig;
  const std::string a = rig.Project("a", "物件Ａ");
  settings::Write("MirnMenu\\HistoryFile", "Count", "1");
  settings::Write("MirnMenu\\HistoryFile", "H0", a);
  rig.copy.FormShow();
  EXPECT_EQ(rig.copy.CopySrcDir(), rig.projects);
  EXPECT_EQ(rig.copy.CopyDestDir(), rig.projects);
  rig.copy.SourceChanged(a);
  EXPECT_EQ(rig.copy.ProjectPanel().text, "物件Ａ");
  EXPECT_EQ(rig.copy.FolderPanel().text, "a");
  rig.copy.EditChanged("");
  EXPECT_EQ(rig.copy.StatusPanel(), (PanelText{kEnterCopyNameText, true}));
  // One beep in all: showing the dialog and choosing the source are silent, and the empty name is
  // the first warning.
  EXPECT_EQ(rig.dialogs->BeepCount(), 1);
  rig.copy.EditChanged("a");
  EXPECT_EQ(rig.copy.StatusPanel(), (PanelText{kCopyNameExistsText, true}));
  rig.copy.EditChanged("b");
  EXPECT_EQ(rig.copy.StatusPanel(), (PanelText{"物件Ａ", false}));
}

// The checks run in the order of the table: source, place, missing name, malformed name, existing
// folder, and last a place that is itself a project. An existing folder is refused even when it is
// empty, whereas Save as can replace an existing project after a question.
TEST(ProjectCopy, RefusalsInOrder) {
  CopyRig rig;
  const std::string a = rig.Project("a", "物件Ａ");
  ASSERT_TRUE(files::CreateFolder(rig.projects + "/empty"));
  struct Case {
    std::string src, dest, name, message;
  } cases[] = {
      {"", rig.projects, "n", "複写する物件が選択されていません。\r\r複写する物件を選択して下さい。"},
      {rig.projects, rig.projects, "n", "複写する物件が選択されていません。\r\r複写する物件を選択して下さい。"},
      {a, "", "n", "複写する場所が選択されていません。\r\r複写する場所を選択して下さい。"},
      {a, rig.projects, "", "複写先のフォルダー名が入力されていません。\r\r複写先のフォルダー名を入力して下さい。"},
      {a, rig.projects, "x/y", kBadFolderNameMessage},
      {a, rig.projects, "..", kBadFolderNameMessage},
      {a, rig.projects, "empty",
       "入力されたフォルダー名はすでに存在しています。\r\r複写先のフォルダー名を変更するか、他の場所へ複写して下さい。"},
      {a, a, "n",
       "複写先のフォルダーは物件フォルダーです。\r\r複写先のフォルダーには複写できません。\r\r"
       "複写先のフォルダーを変更して下さい。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rig.copy.FormShow();
    rig.copy.SourceChanged(c.src);
    rig.copy.DestChanged(c.dest);
    // A case without a name makes no edit at all. As the cases before it typed "n", it also relies
    // on FormShow clearing the name; otherwise the old name would still be there and another
    // message would appear.
    if (!c.name.empty()) rig.copy.EditChanged(c.name);
    rig.dialogs->Expect(Box(DialogKind::Error, c.message));
    rig.copy.bt_File11Click();
  }
  // The last case names a folder inside a project; the refusal must come before anything is
  // created there.
  EXPECT_FALSE(files::Exists(a + "/n"));
}

// The source also gets a working folder and a dot file, and neither is expected in the copy.
// Leaving out Tmp matters, because a copy with one would be taken for a project whose last session
// did not end normally.
TEST(ProjectCopy, CopiesPlainFilesOfACompressedProject) {
  CopyRig rig;
  const std::string src = rig.projects + "/multi";
  test::RunFixtureWriter({"project-multi-lzh", src});
  ASSERT_TRUE(files::CreateFolder(src + "/Tmp"));
  ASSERT_TRUE(WriteProjectName(src + "/Tmp", "作業中"));
  ASSERT_TRUE(files::WriteFileAtomic(src + "/.dot", std::string_view("hidden")));
  const std::string place = rig.root / "elsewhere";
  ASSERT_TRUE(files::CreateFolder(place));
  rig.copy.FormShow();
  rig.copy.SourceChanged(src);
  rig.copy.DestChanged(place);
  rig.copy.EditChanged("写し");
  rig.dialogs->Expect(Box(DialogKind::Warning,
                          "サンプル物件\r\r上記の物件を指定したフォルダーへ複写します。\r\r物件複写を実行してよろしいですか。\r\r",
                          DialogButtons::YesNo, DialogResult::Yes));
  rig.copy.bt_File11Click();
  const std::string target = place + "/写し";
  std::vector<std::string> names;
  for (const auto& e : files::ListFiles(target)) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"MirnData.Lzh", "物件名.Txt"}));
  EXPECT_EQ(*files::ReadFile(target + "/MirnData.Lzh"), *files::ReadFile(src + "/MirnData.Lzh"));
  // The copy keeps the time of the archive as well as its bytes.
  EXPECT_EQ(files::ModificationTime(target + "/MirnData.Lzh"), files::ModificationTime(src + "/MirnData.Lzh"));
  EXPECT_TRUE(files::FileExists(src + "/MirnData.Lzh"));
  EXPECT_TRUE(files::ListFolders(target).empty());

  // A failed copy is reported; the dialog stays open either way.
  FolderOps().SyncProjectFolder = [](const std::string&, const std::string&, int) { return false; };
  // A new name is needed for the second attempt: the first copy now exists, and its name would be
  // refused before the failing operation was reached.
  rig.copy.EditChanged("写し2");
  rig.dialogs->Expect(Box(DialogKind::Warning,
                          "サンプル物件\r\r上記の物件を指定したフォルダーへ複写します。\r\r物件複写を実行してよろしいですか。\r\r",
                          DialogButtons::YesNo, DialogResult::Yes));
  // Expected after the confirmation, since the copy is not tried until the user has agreed.
  rig.dialogs->Expect(Box(DialogKind::Error,
                          "物件の複写に失敗しました。\r\r物件の複写先ドライブの領域が\r\r足りない可能性があります。\r\r"));
  rig.copy.bt_File11Click();
}

}  // namespace
}  // namespace mirn
