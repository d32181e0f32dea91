/*
 * Tests the main window from start-up to closing, with its modal windows and project commands
 * replaced by recorders. The constructor posts a New that runs only when events are processed, so
 * tests either look at the state before and after processEvents or pass false to leave it out.
 * Each test has its own program folder, in which the New uses "Tmp" as the working folder; files a
 * test wants found there must be written before the step that reads them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <string>
#include <vector>

#include "app/ui/placeholder_windows.h"
#include "app/ui/second_menu.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

std::string Caption(const TSecondMenu& w) { return w.windowTitle().toStdString(); }

TEST(MainWindow, StartsWithANewProject) {
  test::TempDir prog;
  test::ScopedDialogs dialogs;
  TSecondMenu w(prog.path());
  ProgramState& st = w.State();

  // Before the posted New.
  EXPECT_EQ(Caption(w), "[MirnKT3土工事]・メインメニュー");
  // Until the New has run there is no project: the panel is hidden, saving is disabled and no
  // working folder exists.
  EXPECT_FALSE(w.MainPanelShown());
  EXPECT_FALSE(w.MenuItem("mn_Smn_121")->isEnabled());
  EXPECT_FALSE(w.MenuItem("mn_Smn_122")->isEnabled());
  EXPECT_TRUE(st.WorkDir.empty());
  EXPECT_EQ(st.SharedPath, prog.path() + "/");
  EXPECT_EQ(st.NameFileName, "物件名.Txt");
  EXPECT_FALSE(files::Exists(prog / "Tmp"));

  // Delivers the posted New. The project has no name yet, so the caption's brackets stay empty,
  // and only "save as" becomes available.
  QCoreApplication::processEvents();
  EXPECT_EQ(Caption(w), "土工事積算（MirnKT3X）・メインメニュー  （  ）");
  EXPECT_TRUE(files::FolderExists(prog / "Tmp"));
  EXPECT_EQ(st.WorkPath, prog.path() + "/Tmp/");
  EXPECT_EQ(st.ProjectDir, prog.path());
  EXPECT_EQ(st.SaveDir, prog.path());
  EXPECT_TRUE(w.MainPanelShown());
  EXPECT_FALSE(w.MenuItem("mn_Smn_121")->isEnabled());
  EXPECT_TRUE(w.MenuItem("mn_Smn_122")->isEnabled());
  EXPECT_EQ(st.FloorCount, 1);
  EXPECT_EQ(InputDefaults().RebarName(2), "D13");
}

// A working folder already present at start-up is taken over and not emptied: name and floors come
// from its files. The folder is filled before the window exists because the New reads it.
TEST(MainWindow, LeftWorkingFolderBecomesTheNewProject) {
  test::TempDir prog;
  files::CreateFolder(prog / "Tmp");
  test::RunFixtureWriter({"shell-project", prog / "Tmp", "前回の物件", "0", "2", "1"});
  test::ScopedDialogs dialogs;
  TSecondMenu w(prog.path());
  QCoreApplication::processEvents();
  EXPECT_EQ(Caption(w), "土工事積算（MirnKT3X）・メインメニュー  （ 前回の物件 ）");
  EXPECT_EQ(w.State().ProjectName, "前回の物件");
  EXPECT_EQ(w.State().FloorCount, 4);
  EXPECT_EQ(w.State().FloorNames[3], "2F/PH1G");
}

TEST(MainWindow, FileMenuItemsInOrder) {
  test::TempDir prog;
  TSecondMenu w(prog.path(), /*postNewProject=*/false);
  EXPECT_EQ(w.FileMenu()->title().toStdString(), "ﾌｧｲﾙ(&F)");
  struct Item {
    const char* name;
    const char* text;  // nullptr: separator
    const char* shortcut;
  };
  const std::vector<Item> items = {
      {"mn_Smn_101", "新規作成(&N)", "Ctrl+N"}, {"mn_Smn_102", "開く(&O)", "Ctrl+O"},
      {"mn_Smn_L10", nullptr, ""},             {"mn_Smn_111", "履歴クリア", ""},
      {"mn_Smn_L20", nullptr, ""},             {"mn_Smn_121", "上書保存(&S)", "Ctrl+S"},
      {"mn_Smn_122", "名前を付けて保存(&A)", "Ctrl+A"}, {"mn_Smn_L70", nullptr, ""},
      {"mn_Smn_181", "物件複写", ""},            {"mn_Smn_182", "物件削除", ""},
      {"mn_Smn_L90", nullptr, ""},             {"mn_Smn_191", "終了(&X)", "Alt+F4"},
  };
  const QList<QAction*> actions = w.FileMenu()->actions();
  ASSERT_EQ(actions.size(), static_cast<int>(items.size()));
  // A null text in the table marks a separator, which has a name but no text to compare. Shortcuts
  // are compared as PortableText, which does not vary with the platform or language.
  for (int i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE(items[i].name);
    EXPECT_EQ(actions[i]->objectName().toStdString(), items[i].name);
    EXPECT_EQ(actions[i]->isSeparator(), items[i].text == nullptr);
    if (items[i].text) {
      EXPECT_EQ(actions[i]->text().toStdString(), items[i].text);
    }
    EXPECT_EQ(actions[i]->shortcut().toString(QKeySequence::PortableText).toStdString(), items[i].shortcut);
  }
  // The first separator, between "open" and "clear history", marks the place of the history.
  EXPECT_EQ(w.HistoryAnchor()->objectName().toStdString(), "mn_Smn_L10");
  // Enabled at start-up: everything but save and save as.
  for (QAction* a : actions) {
    bool expected = a->objectName() != "mn_Smn_121" && a->objectName() != "mn_Smn_122";
    EXPECT_EQ(a->isEnabled(), expected) << a->objectName().toStdString();
  }
  EXPECT_EQ(w.centralWidget()->size(), QSize(665, 172));
}

TEST(MainWindow, ColoursFromTheProgramFolder) {
  struct Case {
    std::vector<std::string> lines;  // empty: no file
    int plan, msg;
  };
  // The colours are taken only as a pair: "薄い青" with a valid 255 drops the 255 too, and a file
  // with one line counts as no file.
  const std::vector<Case> cases = {
      {{}, 0, 0x00E2FBFE},
      {{"15326136", "255"}, 15326136, 255},
      {{"薄い青", "255"}, 0, 0x00E2FBFE},  // not a whole number: defaults, start-up goes on
      {{"12"}, 0, 0x00E2FBFE},
  };
  for (const auto& c : cases) {
    test::TempDir prog;
    if (!c.lines.empty()) {
      std::vector<std::string> args = {"shell-color", prog.path()};
      args.insert(args.end(), c.lines.begin(), c.lines.end());
      test::RunFixtureWriter(args);
    }
    test::ScopedDialogs dialogs;
    TSecondMenu w(prog.path());
    EXPECT_EQ(w.State().PlanColor, c.plan);
    EXPECT_EQ(w.State().MsgBoxColor, c.msg);
    EXPECT_EQ(w.State().GreyColor, 0x00C0C0C0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.MainPanelShown());
  }
}

TEST(MainWindow, ButtonsOpenTheirWindowsAfterTheHeaderTest) {
  test::TempDir prog;
  test::ScopedDialogs dialogs;
  TSecondMenu w(prog.path());
  QCoreApplication::processEvents();
  std::vector<std::string> opened;
  // Starts at -1, so the test can tell "the Fsz window did not open" from "it opened with the flag
  // at 0".
  int planOpenWhileShown = -1;
  w.SetModalRunner([&](QDialog& window) {
    opened.push_back(window.objectName().toStdString());
    // The flag is up only while this window is open, so it has to be read inside the runner; after
    // the command it is 0 again.
    if (window.objectName() == "Fsz") planOpenWhileShown = w.State().PlanWindowOpen;
    EXPECT_EQ(window.parent(), &w);
  });

  dialogs->Expect(DialogResult::Ok, "物件概要から入力してください");
  w.Button2Click();
  dialogs->Expect(DialogResult::Ok, "物件概要から入力してください");
  w.Button1Click();
  dialogs->Expect(DialogResult::Ok, "物件概要から入力してください");
  w.Button4Click();
  EXPECT_TRUE(opened.empty());

  test::RunFixtureWriter({"shell-bukken", prog / "Tmp", "A", "0", "1", "0"});
  w.Button2Click();
  w.Button1Click();
  w.MenuItem("Button4")->trigger();
  EXPECT_EQ(opened, (std::vector<std::string>{"Fsz", "AddForm", "OptCal"}));
  EXPECT_EQ(planOpenWhileShown, 1);
  EXPECT_EQ(w.State().PlanWindowOpen, 0);
}

TEST(MainWindow, ProjectCommandsReplaceThePlainNew) {
  struct Recorder : ProjectCommandHandler {
    std::vector<std::string>* log;
    bool allowClose = false;
    void NewProject() override { log->push_back("new"); }
    void OpenProject() override { log->push_back("open"); }
    void ClearHistory() override { log->push_back("clear"); }
    void SaveProject() override { log->push_back("save"); }
    void SaveProjectAs() override { log->push_back("saveas"); }
    void CopyProject() override { log->push_back("copy"); }
    void DeleteProject() override { log->push_back("delete"); }
    bool CloseRequested() override {
      log->push_back("close");
      return allowClose;
    }
  };
  test::TempDir prog;
  std::vector<std::string> log;
  auto handler = std::make_unique<Recorder>();
  handler->log = &log;
  // Ownership passes to the window below; this pointer lets the test change the answer afterwards.
  Recorder* rec = handler.get();
  TSecondMenu w(prog.path());
  // Installed after construction but before events are processed, which is early enough for the
  // posted New to reach the handler. The plain New then does not run, so no "Tmp" is made.
  w.SetProjectCommands(std::move(handler));
  QCoreApplication::processEvents();  // the posted New goes to the handler
  EXPECT_FALSE(files::Exists(prog / "Tmp"));
  for (const char* name : {"mn_Smn_101", "mn_Smn_102", "mn_Smn_111", "mn_Smn_181", "mn_Smn_182"}) {
    w.MenuItem(name)->trigger();
  }
  w.show();
  w.MenuItem("mn_Smn_191")->trigger();
  EXPECT_TRUE(w.isVisible());
  // The first close was refused and left the window visible; now the same request is let through.
  rec->allowClose = true;
  w.close();
  EXPECT_FALSE(w.isVisible());
  // "new" appears twice, from the posted New and from the menu, and "close" twice, once refused
  // and once allowed.
  EXPECT_EQ(log, (std::vector<std::string>{"new", "new", "open", "clear", "copy", "delete", "close", "close"}));
}

}  // namespace
}  // namespace mirn
