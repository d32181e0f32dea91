// The main window's menus for the working windows and dialogs: what each
// command checks and converts before its window opens, the window it
// opens, the received program and the help file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/main_commands.h"
#include "app/ui/color_dialog.h"
#include "app/ui/input_condition_dialog.h"
#include "app/ui/merge_dialog.h"
#include "app/ui/placeholder_windows.h"
#include "app/ui/second_menu.h"
#include "app/ui/shell_windows.h"
#include "app/ui/version_dialog.h"
#include "calc/ui/calc_menu.h"
#include "platform/browser.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// Project files of the old layouts (sections and formula items) beside a
// header, written once and copied into each test's working folder.
class MainMenuCommands : public ::testing::Test {
 protected:
  // All three writers fill the same folder, so one copy of it gives a test the header together
  // with the old section files and the old formula files.
  static void SetUpTestSuite() {
    templ_ = new test::TempDir;
    test::RunFixtureWriter({"shell-bukken", templ_->path(), "Ａ邸", "0", "3", "0"});
    test::RunFixtureWriter({"sections-old-project", templ_->path()});
    test::RunFixtureWriter({"sections-old-opt", templ_->path()});
  }
  static void TearDownTestSuite() {
    delete templ_;
    templ_ = nullptr;
  }
  // Returns void because a failed ASSERT_TRUE leaves by a plain return. That ends this helper
  // only; the calling test carries on with a partly filled folder.
  static void FillWorkFolder(const std::string& work) {
    for (const auto& e : files::ListFiles(templ_->path()))
      ASSERT_TRUE(files::CopyFile(templ_->path() + "/" + e.name, work + "/" + e.name));
  }
  static test::TempDir* templ_;
};

// A pointer, so that the folder is created in SetUpTestSuite and not during static initialization.
test::TempDir* MainMenuCommands::templ_ = nullptr;

// What the modal runner saw at the moment a window opened. The values are copied out, so the
// checks made after the command returns need no access to the window. calcDirect starts at -1,
// which neither expected value (0 or 1) can match by accident.
struct Opened {
  std::string name, caption;
  bool standIn = false;
  bool ownedByMain = false;
  int calcDirect = -1;
  bool sectionsConverted = false, voidsConverted = false, formulaConverted = false;
};

// One command and what it must do. kHeader refuses with a silent plain box when the header is
// missing, kMergeHeader with an error box and a beep, and kNone opens its window regardless. The
// conversions value names the group of "New" files that has to exist by the time the window opens;
// the files of the other group must be absent.
struct Row {
  const char* item;
  enum Test { kNone, kHeader, kMergeHeader } test;
  enum Conversions { kNoConversion, kSections, kFormula } conversions;
  const char* window;
  const char* caption;  // "%s" stands for the project name
};

const std::vector<Row> kRows = {
    {"Button13", Row::kHeader, Row::kNoConversion, "GridLine", "通り芯（基準線）"},
    {"Button3", Row::kHeader, Row::kSections, "ListMenu", "リスト部"},
    {"Button9", Row::kHeader, Row::kNoConversion, "Shiyo", "計算仕様"},
    {"Button4", Row::kHeader, Row::kFormula, "OptCal", "計算式"},
    {"Button10", Row::kHeader, Row::kSections, "MxRange", "入力初期値設定"},
    {"Button7", Row::kHeader, Row::kSections, "fm_Tategu", "土工事積算（MirnKT3X）・建具開口 （ %s ）"},
    {"btEasyTategu", Row::kHeader, Row::kSections, "EasyTategu", "建具一括入力"},
    {"Button5", Row::kHeader, Row::kSections, "CalcMenu", "積算基準メニュー"},
    {"Button8", Row::kNone, Row::kNoConversion, "InputCondition", "入力処理設定（伏図）"},
    {"mn_Smn_211", Row::kMergeHeader, Row::kNoConversion, "fm_Tougou", "データ統合"},
    {"mn_Smn_311", Row::kNone, Row::kNoConversion, "fm_All_Print_Form", "土工事積算（MirnKT3X）"},
    {"mn_Smn_411", Row::kNone, Row::kNoConversion, "fm_Color_Form", "土工事積算（MirnKT3X）"},
    {"mn_Smn_511", Row::kNone, Row::kNoConversion, "VT", "土工事積算（MirnKT3X）・通信処理"},
    {"mn_Smn_612", Row::kNone, Row::kNoConversion, "Version_Form", "バージョン情報"},
};

// Replaces the first "%s" only and returns a caption without one unchanged: "（ %s ）" with "Ａ邸"
// becomes "（ Ａ邸 ）".
std::string Expand(const char* caption, const std::string& name) {
  std::string s = caption;
  auto at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, name);
  return s;
}

// Triggers every command twice, first in an empty project and then with a header and old files.
// Each row gets its own program folder and window, because converted files left by one row would
// otherwise make the next row's conversion checks meaningless.
TEST_F(MainMenuCommands, EachCommandChecksConvertsAndOpensItsWindow) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.item);
    test::TempDir prog;
    test::ScopedDialogs dialogs;
    TSecondMenu w(prog.path());
    QCoreApplication::processEvents();  // the posted New makes "Tmp"
    ProgramState& st = w.State();
    const std::string work = prog / "Tmp";
    std::vector<Opened> opened;
    // Takes the place of the modal loop, so trigger() returns without a user. The files are looked
    // up here and not after the command, which proves that the conversion is finished before the
    // window appears.
    w.SetModalRunner([&](QDialog& window) {
      Opened o;
      o.name = window.objectName().toStdString();
      o.caption = window.windowTitle().toStdString();
      o.standIn = dynamic_cast<PlaceholderWindow*>(&window) != nullptr;
      o.ownedByMain = window.parent() == &w;
      o.calcDirect = st.CalcDirect;
      o.sectionsConverted = files::FileExists(work + "/SecNumLstNew.mrn");
      o.voidsConverted = files::FileExists(work + "/SlabVoidLstNew.mrn");
      o.formulaConverted = files::FileExists(work + "/OptSecNumNew.mrn");
      opened.push_back(o);
    });
    QAction* item = w.MenuItem(row.item);
    ASSERT_NE(item, nullptr);

    // Without a project header.
    if (row.test == Row::kHeader) {
      dialogs->Expect({DialogResult::Ok, std::string(kNoHeaderMessage), DialogKind::Plain, DialogButtons::Ok,
                       std::nullopt, false});
    } else if (row.test == Row::kMergeHeader) {
      dialogs->Expect({DialogResult::Ok, "まだ物件が、開かれていません。\r\r物件を開いてから実行して下さい。\r\r",
                       DialogKind::Error, DialogButtons::Ok, std::nullopt, true});
    }
    item->trigger();
    EXPECT_EQ(dialogs->BeepCount(), row.test == Row::kMergeHeader ? 1 : 0);
    // Rows without a header test have already opened their window once here, which is why the list
    // is cleared before the second run.
    EXPECT_EQ(opened.size(), row.test == Row::kNone ? 1u : 0u);

    // With the header and files of the old layouts.
    opened.clear();
    FillWorkFolder(work);
    st.ProjectName = "Ａ邸";
    st.FloorCount = 4;
    // Reset so that the 1 expected for Button5 must have been set by the command itself.
    st.CalcDirect = 0;
    item->trigger();
    ASSERT_EQ(opened.size(), 1u);
    const Opened& o = opened[0];
    EXPECT_EQ(o.name, row.window);
    EXPECT_EQ(o.caption, Expand(row.caption, "Ａ邸"));
    EXPECT_TRUE(o.standIn);
    EXPECT_TRUE(o.ownedByMain);
    EXPECT_EQ(o.calcDirect, std::string(row.item) == "Button5" ? 1 : 0);
    EXPECT_EQ(o.sectionsConverted, row.conversions == Row::kSections);
    // Section and slab void lists are converted together, so both flags follow kSections.
    EXPECT_EQ(o.voidsConverted, row.conversions == Row::kSections);
    EXPECT_EQ(o.formulaConverted, row.conversions == Row::kFormula);
  }
}

TEST_F(MainMenuCommands, ARegisteredWindowOpensInPlaceOfItsStandIn) {
  test::TempDir prog;
  test::ScopedDialogs dialogs;
  TSecondMenu w(prog.path());
  QCoreApplication::processEvents();
  FillWorkFolder(prog / "Tmp");
  struct RealList : QDialog {
    using QDialog::QDialog;
  };
  // A registered factory takes precedence over the placeholder. The local type RealList cannot
  // come from anywhere else, so the cast in the runner proves that this factory was used.
  SetWorkWindowFactory(WorkWindow::ListMenu, [](QWidget* owner) -> QDialog* { return new RealList(owner); });
  bool real = false;
  w.SetModalRunner([&](QDialog& window) { real = dynamic_cast<RealList*>(&window) != nullptr; });
  w.MenuItem("Button3")->trigger();
  SetWorkWindowFactory(WorkWindow::ListMenu, {});
  EXPECT_TRUE(real);
}

TEST_F(MainMenuCommands, TheRegisteredDialogsAndTheCalculationWindowOpen) {
  test::TempDir prog;
  test::ScopedDialogs dialogs;
  TSecondMenu w(prog.path());
  QCoreApplication::processEvents();
  FillWorkFolder(prog / "Tmp");
  w.State().FloorCount = 4;
  RegisterShellWindows();
  std::vector<std::string> opened;
  w.SetModalRunner([&](QDialog& window) {
    std::string kind = dynamic_cast<Tfm_Tougou*>(&window)          ? "Tfm_Tougou"
                       : dynamic_cast<Tfm_Color_Form*>(&window)    ? "Tfm_Color_Form"
                       : dynamic_cast<TInputCondition*>(&window)   ? "TInputCondition"
                       : dynamic_cast<TVersion_Form*>(&window)     ? "TVersion_Form"
                       : dynamic_cast<calc::TCalcMenu*>(&window)   ? "TCalcMenu"
                                                                   : "other";
    opened.push_back(kind + "/" + window.windowTitle().toStdString() + "/" +
                     std::to_string(w.State().CalcDirect));
  });
  // Button5 comes last because it sets CalcDirect to 1; the four commands before it are expected
  // to show 0.
  for (const char* item : {"mn_Smn_211", "mn_Smn_411", "Button8", "mn_Smn_612", "Button5"})
    w.MenuItem(item)->trigger();
  for (WorkWindow k : {WorkWindow::Tougou, WorkWindow::ColorForm, WorkWindow::InputCondition,
                       WorkWindow::VersionForm, WorkWindow::CalcMenu})
    SetWorkWindowFactory(k, {});
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "Tfm_Tougou/データ統合/0", "Tfm_Color_Form/土工事積算（MirnKT3X）/0",
                        "TInputCondition/入力処理設定（伏図）/0", "TVersion_Form/バージョン情報/0",
                        "TCalcMenu/積算基準メニュー/1"}));
}

// Builds the window without the posted New, since the layout needs no project. Menus and items are
// compared by position, so a changed order fails as well as a changed name or text.
TEST(MainMenuLayout, MenusHoldTheCommandsUnderTheirWindowsCaptions) {
  test::TempDir prog;
  TSecondMenu w(prog.path(), /*postNewProject=*/false);
  struct Menu {
    const char* name;
    const char* title;
    std::vector<std::pair<const char*, const char*>> items;
  };
  const std::vector<Menu> menus = {
      {"mn_Work", "作業(&W)",
       {{"Button13", "通り芯（基準線）"}, {"Button3", "リスト部"}, {"Button9", "計算仕様"}, {"Button4", "計算式"},
        {"Button10", "入力初期値設定"}, {"Button7", "建具開口"}, {"btEasyTategu", "建具一括入力"},
        {"Button5", "積算基準メニュー"}, {"Button8", "入力処理設定（伏図）"}}},
      {"mn_Smn_200", "統合(&M)", {{"mn_Smn_211", "データ統合"}}},
      {"mn_Smn_300", "印刷(&P)", {{"mn_Smn_311", "複数物件の総集計印刷"}}},
      {"mn_Smn_400", "設定(&S)", {{"mn_Smn_411", "表示色の設定"}}},
      {"mn_Smn_500", "通信(&C)", {{"mn_Smn_511", "通信処理"}, {"mn_Smn_512", "受信プログラムの実行"}}},
      {"mn_Smn_600", "ヘルプ(&H)", {{"mn_Smn_611", "目次"}, {"mn_Smn_612", "バージョン情報"}}},
  };
  QList<QAction*> bar = w.menuBar()->actions();
  // Fatal on a mismatch, because the loop below indexes the bar by the expected menus, shifted by
  // one for the File menu.
  ASSERT_EQ(bar.size(), static_cast<int>(menus.size()) + 1);  // the File menu first
  EXPECT_EQ(bar[0]->menu(), w.FileMenu());
  for (size_t m = 0; m < menus.size(); ++m) {
    QMenu* menu = bar[static_cast<int>(m) + 1]->menu();
    ASSERT_NE(menu, nullptr);
    SCOPED_TRACE(menus[m].name);
    EXPECT_EQ(menu->objectName().toStdString(), menus[m].name);
    EXPECT_EQ(menu->title().toStdString(), menus[m].title);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), static_cast<int>(menus[m].items.size()));
    for (int i = 0; i < actions.size(); ++i) {
      EXPECT_EQ(actions[i]->objectName().toStdString(), menus[m].items[i].first);
      EXPECT_EQ(actions[i]->text().toStdString(), menus[m].items[i].second);
    }
  }
  // The two empty handlers stay slots without a menu item.
  EXPECT_EQ(w.MenuItem("Button6"), nullptr);
  // MenuItem answers null for a name that has no action, so the two slots can only be reached by
  // calling them directly, as below.
  EXPECT_EQ(w.MenuItem("mn_Smn_123"), nullptr);
  test::ScopedDialogs dialogs;
  w.SetModalRunner([](QDialog&) { ADD_FAILURE() << "a window opened"; });
  w.Button6Click();
  w.mn_Smn_123Click();
}

// Commands that end the program: the exit sequence is a recorded stand-in.
struct ExitRecorder : ProjectCommandHandler {
  // Has to be set before a close is requested, because CloseRequested writes through it. The
  // answer goes both into CloseConfirmed and into the return value.
  ProgramState* st = nullptr;
  bool allow = true;
  int closes = 0;
  void NewProject() override {}
  void OpenProject() override {}
  void ClearHistory() override {}
  void SaveProject() override {}
  void SaveProjectAs() override {}
  void CopyProject() override {}
  void DeleteProject() override {}
  bool CloseRequested() override {
    ++closes;
    st->CloseConfirmed = allow;
    return allow;
  }
};

// Runs the received-program command with both of its outside effects replaced: the launcher
// records the command line and the exit handler counts the close requests. launchWorks_ and allow
// choose the outcome, and a test may change them up to the moment it triggers the command.
class ReceivedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The question quotes the file's time as local time, so the zone is fixed to UTC to make the
    // text the same on every machine.
    oldTz_ = std::getenv("TZ") ? std::getenv("TZ") : "";
    setenv("TZ", "UTC", 1);
    tzset();
    saved_ = ReceivedProgramLauncher();
    ReceivedProgramLauncher() = [this](const std::string& cmd) {
      launched_.push_back(cmd);
      return launchWorks_;
    };
    // The window comes before the recorder, which needs the address of the window's state. The
    // recorder then moves into the window, and exit_ stays as a plain pointer that is valid only
    // as long as w_ holds it.
    w_ = std::make_unique<TSecondMenu>(prog_.path(), false);
    auto rec = std::make_unique<ExitRecorder>();
    rec->st = &w_->State();
    exit_ = rec.get();
    w_->SetProjectCommands(std::move(rec));
    w_->show();
  }
  void TearDown() override {
    w_.reset();
    // Put back because the installed launcher captures this fixture and would be left pointing at
    // a destroyed object.
    ReceivedProgramLauncher() = saved_;
    if (oldTz_.empty()) unsetenv("TZ");
    else setenv("TZ", oldTz_.c_str(), 1);
    tzset();
  }
  void PlaceProgram() {
    const std::string exe = prog_ / "受信.EXE";
    test::WriteBytes(exe, Bytes{0x4D, 0x5A});
    // 2026-03-04 05:06:07 UTC
    ASSERT_TRUE(files::SetModificationTime(exe, 1772600767));
  }

  const std::string question_ =
      "2026/03/04 05:06:07\r\r上記の時間に受信したプログラムを\r\r実行します\r\r受信ファイルを実行するためには\r\r"
      "ＭＩＲＮを終了しなくてはなりません\r\rＭＩＲＮを終了してよろしいですか。";
  test::TempDir prog_;
  std::unique_ptr<TSecondMenu> w_;
  ExitRecorder* exit_ = nullptr;
  std::vector<std::string> launched_;
  bool launchWorks_ = true;
  ProgramLauncher saved_;
  std::string oldTz_;
};

TEST_F(ReceivedProgram, MissingFileIsReportedAndNothingEnds) {
  test::ScopedDialogs dialogs;
  dialogs->Expect({DialogResult::Ok, "受信ファイルが存在しません。\r\r", DialogKind::Error, DialogButtons::Ok,
                   std::nullopt, true});
  w_->MenuItem("mn_Smn_512")->trigger();
  EXPECT_EQ(exit_->closes, 0);
  EXPECT_TRUE(launched_.empty());
  EXPECT_TRUE(w_->isVisible());
}

TEST_F(ReceivedProgram, NoKeepsTheProgramRunning) {
  PlaceProgram();
  test::ScopedDialogs dialogs;
  dialogs->Expect({DialogResult::No, question_, DialogKind::Warning, DialogButtons::YesNo, std::nullopt, true});
  w_->MenuItem("mn_Smn_512")->trigger();
  EXPECT_EQ(exit_->closes, 0);
  EXPECT_TRUE(launched_.empty());
  EXPECT_TRUE(w_->isVisible());
}

TEST_F(ReceivedProgram, YesEndsTheProgramThenStartsTheReceivedOne) {
  PlaceProgram();
  test::ScopedDialogs dialogs;
  // Only the answer and the text are given here; the box's kind, buttons and beep are covered by
  // the test for No.
  dialogs->Expect(DialogResult::Yes, question_);
  w_->MenuItem("mn_Smn_512")->trigger();
  EXPECT_EQ(exit_->closes, 1);
  EXPECT_FALSE(w_->isVisible());
  const std::string shared = prog_.path() + "/";
  // The command line is the program's full path, "-c" and the shared folder with its trailing
  // slash.
  EXPECT_EQ(launched_, (std::vector<std::string>{shared + "受信.EXE -c " + shared}));
}

TEST_F(ReceivedProgram, AStartThatFailsIsReported) {
  PlaceProgram();
  launchWorks_ = false;
  test::ScopedDialogs dialogs;
  // Boxes are listed in the order they appear: the question first, then the report of the failed
  // start.
  dialogs->Expect(DialogResult::Yes, question_);
  dialogs->Expect({DialogResult::Ok, "受信ファイルを実行できませんでした。\r\r", DialogKind::Error,
                   DialogButtons::Ok, std::nullopt, true});
  w_->MenuItem("mn_Smn_512")->trigger();
  EXPECT_EQ(launched_.size(), 1u);
}

// Yes to the question is not enough: the exit handler is asked once and refuses, so the window
// stays, nothing is launched and a notice tells the user.
TEST_F(ReceivedProgram, DeclinedExitStopsTheRun) {
  PlaceProgram();
  exit_->allow = false;
  test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Yes, question_);
  dialogs->Expect({DialogResult::Ok, "受信ファイルの実行を中止します\r\r", DialogKind::Warning, DialogButtons::Ok,
                   std::nullopt, true});
  w_->MenuItem("mn_Smn_512")->trigger();
  EXPECT_EQ(exit_->closes, 1);
  EXPECT_TRUE(w_->isVisible());
  EXPECT_TRUE(launched_.empty());
  // One beep for the question and one for the notice.
  EXPECT_EQ(dialogs->BeepCount(), 2);
}

// Keeps each URL it is handed and answers with `works`, so a failing desktop can be played without
// starting a browser.
struct RecordingBrowser : BrowserService {
  bool works = true;
  std::vector<std::string> opened;
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return works;
  }
};

TEST(HelpCommand, HandsTheHelpFileToTheDesktopOrSaysWhyNot) {
  test::TempDir prog;
  TSecondMenu w(prog.path(), false);
  RecordingBrowser browser;
  SetBrowserService(&browser);
  test::ScopedDialogs dialogs;

  dialogs->Expect({DialogResult::Ok, "ヘルプファイル（Pelmora.HLP）が存在しません。\r\r", DialogKind::Error,
                   DialogButtons::Ok, std::nullopt, true});
  w.MenuItem("mn_Smn_611")->trigger();
  EXPECT_TRUE(browser.opened.empty());

  // The message above spells the name Pelmora.HLP; the file is found although its case differs,
  // and the URL has to carry the name as it is on disk.
  test::WriteBytes(prog / "PELMORA.HLP", Bytes{1});
  w.MenuItem("mn_Smn_611")->trigger();
  ASSERT_EQ(browser.opened.size(), 1u);
  EXPECT_EQ(browser.opened[0], FileUrl(prog / "PELMORA.HLP"));
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(browser.opened[0].rfind("file:///", 0), 0u);

  // The file is still there, so this failure must give the second message and not the one about a
  // missing file.
  browser.works = false;
  dialogs->Expect({DialogResult::Ok, "ヘルプファイルを表示できません。\r\r", DialogKind::Error, DialogButtons::Ok,
                   std::nullopt, true});
  w.MenuItem("mn_Smn_611")->trigger();
  // The service was registered by address, and `browser` ends with this test.
  SetBrowserService(nullptr);
}

}  // namespace
}  // namespace mirn
