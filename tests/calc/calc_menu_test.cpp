// The calculation window end to end: shown modally it runs, shows its
// messages in one box and closes after a completed run; after a failed run it
// stays open until OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "calc/ui/calc_menu.h"
#include "calc_test_support.h"
#include "members/standard_passes.h"
#include "platform/files.h"
#include "support/modal_watch.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;

namespace {

// The sample projects are written once for the suite, and each test opens its window directly on
// one of those shared folders, so result files stay behind. That works because the three tests use
// three different projects. The expected dialogs and the host are new for each test.
class CalcMenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    src_ = new test::TempDir;
    test::RunFixtureWriter({"calc-projects", src_->path()});
  }
  static void TearDownTestSuite() {
    delete src_;
    src_ = nullptr;
  }
  static std::string Folder(const std::string& name) { return *src_ / name; }

  static test::TempDir* src_;
  test::ScopedDialogs dialogs_;
  CalcHost host_;
};
test::TempDir* CalcMenuTest::src_ = nullptr;

TEST_F(CalcMenuTest, ACompletedRunClosesTheModalWindowByItself) {
  CalcInputs in = test::InputsOf(Folder("empty"), 1);
  TCalcMenu menu(in, host_, members::StandardPasses());
  EXPECT_EQ(menu.windowTitle().toStdString(), "積算基準メニュー");
  EXPECT_EQ(menu.Label1->text().toStdString(), "最新の土工事の結果を呼び込みました。");
  EXPECT_EQ(menu.Button1->text().toStdString(), "OK");
  // A window still open long after its run is closed here.
  test::ModalWatch watch([&](QWidget* w) { return w == &menu && menu.HasRun(); });
  // exec() returns when the window closes. The watch only steps in if the window is still up after
  // its run, so Closed() being false proves that the window closed itself.
  const int result = menu.exec();
  EXPECT_FALSE(watch.Closed());
  // Rejected is the dialog code even for a completed run, so a caller has to read Result().status
  // to learn the outcome.
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(menu.HasRun());
  EXPECT_EQ(menu.Result().status, RunStatus::Completed);
  EXPECT_EQ(menu.windowTitle().toStdString(), "土工事積算（MirnKT）・集計/補正/印刷 （ 空の物件 ）");
  EXPECT_EQ(menu.Label1->text().toStdString(), "基礎の最新の土工事の結果を呼び込みました");
  EXPECT_TRUE(files::FileExists(Folder("empty") + "/G-Level1KT_1.mrn"));
}

TEST_F(CalcMenuTest, AFailedRunShowsItsMessageAndStaysOpenUntilOk) {
  CalcInputs in = test::InputsOf(Folder("selector5"), 3);
  TCalcMenu menu(in, host_, members::StandardPasses());
  dialogs_->Expect(DialogResult::Ok, run_text::kSpecFault);
  menu.show();
  // Unlike exec(), show() does not turn the event loop, so the test does that itself, twice,
  // before it looks at the outcome.
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.Result().status, RunStatus::Failed);
  EXPECT_EQ(menu.windowTitle().toStdString(), "土工事積算（MirnKT）・集計/補正/印刷 （ サンプル物件 ）");
  EXPECT_EQ(menu.Label1->text().toStdString(), "1F/2Gの最新の土工事の結果を呼び込みました");
  menu.Button1->click();
  EXPECT_FALSE(menu.isVisible());
}

TEST_F(CalcMenuTest, WarningsAppearInOneBoxEachTextOnce) {
  CalcInputs in = test::InputsOf(Folder("no-kikaku"), 1);
  PassTable passes = members::StandardPasses();
  passes[0].run = [](CalcRun& run) {
    run.Warn("同じ");
    run.Warn("別");
    run.Warn("同じ");
    WriteEmptyPass(run);
  };
  TCalcMenu menu(in, host_, passes);
  // The warning from loading comes first, then the pass's texts in order of first appearance. The
  // second "同じ" is dropped although "別" stands between the two.
  dialogs_->Expect(DialogResult::Ok, std::string(run_text::kNoKikaku).append("\n同じ\n別"));
  menu.show();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(menu.Result().status, RunStatus::CompletedWithWarnings);
  EXPECT_FALSE(menu.isVisible());
}

}  // namespace
