// Printing several times in one session through the program's own printer
// (the system printer, which on a machine without printers writes PDF
// files): the excavation drawing from the plan window, then two totals
// printouts from one print command of the totals window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <regex>
#include <sstream>

#include "app/ui/placeholder_windows.h"
#include "plan/plan_window_rig.h"
#include "plan/ui/print_options_window.h"
#include "platform/files.h"
#include "platform/ui/system_printer.h"
#include "support/test_support.h"
#include "totals/ui/add_form.h"

namespace mirn {
namespace {

std::string Run(const std::vector<std::string>& argv) {
  std::string out;
  EXPECT_EQ(test::RunProcess(argv, &out), 0) << argv[0] << " " << argv.back();
  return out;
}

int Pages(const std::string& pdf) {
  std::smatch m;
  const std::string info = Run({"pdfinfo", pdf});
  return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : -1;
}

std::string Text(const std::string& pdf) { return Run({"pdftotext", "-layout", pdf, "-"}); }

// The lines of a layout text that begin with `word` (after blanks).
int LinesStartingWith(const std::string& text, const std::string& word) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    const auto start = line.find_first_not_of(' ');
    n += start != std::string::npos && line.compare(start, word.size(), word) == 0;
  }
  return n;
}

class PrintSession : public ::testing::Test {
 protected:
  void SetUp() override {
    printer_ = &InstallSystemPrinter();
    if (!printer_->PrintsToFile()) GTEST_SKIP() << "a system printer is installed";
    SetWorkWindowFactory(WorkWindow::AddForm, [this](QWidget* owner) -> QDialog* {
      return totals::CreateAddForm(w_.rig.window->State(), owner);
    });
  }
  void TearDown() override {
    SetWorkWindowFactory(WorkWindow::AddForm, nullptr);
    SetPrinter(nullptr);
  }

  // The plan window on floor 1 computed (no mass excavation: one sheet);
  // "根切図" and "印刷実行" with the drawing checked.
  void PrintDrawing() {
    auto conditions = plan::TFsz::TestDriver();
    WithComputedFloorOne(w_, [&](plan::TFsz& fsz) {
      plan::TFsz::TestDriver() = [&](QDialog& d) {
        auto* prt = dynamic_cast<plan::TFsz_Prt*>(&d);
        if (!prt) return conditions(d);
        prt->show();
        prt->CheckBox[0]->setChecked(true);
        EXPECT_EQ(prt->bbtb972Click(), plan::PrintCommandResult::Printed);
        prt->close();
      };
      fsz.ToolButtons[8]->click();  // 根切図
      plan::TFsz::TestDriver() = conditions;
    });
  }

  // The totals window with 総括表 and 全項目詳細 checked, "印刷".
  void PrintTotals() {
    bool ran = false;
    w_.rig.window->SetModalRunner([&](QDialog& window) {
      auto* f = dynamic_cast<totals::TAddForm*>(&window);
      ASSERT_NE(f, nullptr);
      f->show();
      QCoreApplication::processEvents();
      f->cbPrint1->setChecked(true);
      f->cbPrint2->setChecked(true);
      w_.rig.dialogs->Expect(DialogResult::Yes, "印刷を実行してよろしいですか？");
      f->Button8->click();
      w_.rig.dialogs->Expect(DialogResult::No, "集計用項目名称を共有データとして保存しますか？");
      f->close();
      ran = true;
    });
    w_.rig.window->Button1Click();
    EXPECT_TRUE(ran);
  }

  WindowRig w_;
  SystemPrinter* printer_ = nullptr;
  test::TempDir out_;
};

TEST_F(PrintSession, EveryJobAsksForItsOwnFileAndStartsAfresh) {
  const std::string drawing = out_ / "drawing.pdf";
  const std::string summary = out_ / "summary.pdf", details = out_ / "details.pdf";
  auto& dialogs = *w_.rig.dialogs;
  dialogs.ExpectSaveFile(drawing);
  PrintDrawing();
  dialogs.ExpectSaveFile(summary).ExpectSaveFile(details);
  PrintTotals();
  const auto& choosers = dialogs.Choosers();
  ASSERT_EQ(choosers.size(), 3u);
  EXPECT_EQ(choosers[1].request.fileName, "総括表.pdf");
  EXPECT_EQ(choosers[2].request.fileName, "全項目詳細.pdf");

  // Each file holds its own job's pages.
  EXPECT_EQ(Pages(drawing), 1);
  EXPECT_EQ(Pages(summary), 1);
  EXPECT_GE(Pages(details), 2);
  const std::string drawingText = Text(drawing), summaryText = Text(summary), detailText = Text(details);
  EXPECT_NE(drawingText.find("壷掘部"), std::string::npos) << drawingText;
  EXPECT_EQ(drawingText.find("総括表"), std::string::npos);
  EXPECT_EQ(summaryText.find("計 算 式"), std::string::npos);

  // Text runs across the page: each item of the summary (those with a
  // total) begins a line of its own (turned text gives a character a line).
  for (const char* name : {"根切", "基礎地業", "土間地業", "均しコンクリート", "残土", "埋戻", "盛土"})
    EXPECT_EQ(LinesStartingWith(summaryText, name), 1) << name << "\n" << summaryText;
  EXPECT_NE(detailText.find("計 算 式"), std::string::npos) << detailText;
  // Kept for a look when asked.
  if (const char* keep = std::getenv("MIRN_KEEP_PRINTS")) {
    for (const std::string& f : {drawing, summary, details})
      files::CopyFile(f, std::string(keep) + "/" + f.substr(f.rfind('/') + 1));
  }
}

}  // namespace
}  // namespace mirn
