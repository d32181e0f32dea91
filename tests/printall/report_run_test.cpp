// The print run through the real window: fixture projects picked, 印刷実行
// on the recording printer and into a PDF file; the sheets in order with
// consecutive page numbers, and nothing left behind, a failing printer
// included.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cstdlib>
#include <filesystem>

#include "platform/printer.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "printall/ui/all_print_form.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_printer.h"
#include "support/test_support.h"

namespace mirn {
namespace {

namespace fs = std::filesystem;

class PrintAllReport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    test::RunFixtureWriter({"printall-projects", dir_->path()});
    // Extraction folders of the runs go here, so that none left behind is missed.
    fs::create_directories(*dir_ / "tmp");
    ::setenv("TMPDIR", (*dir_ / "tmp").c_str(), 1);
  }
  static void TearDownTestSuite() {
    ::unsetenv("TMPDIR");
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    ResetProgramState();
    Program().MiscNames.ZatsuName1 = "雑甲";
  }
  void TearDown() override { EXPECT_TRUE(fs::is_empty(*dir_ / "tmp")) << "an extraction folder was left"; }

  std::unique_ptr<Tfm_All_Print_Form> Form(const std::vector<std::string>& folders) {
    auto w = std::make_unique<Tfm_All_Print_Form>(Program());
    w->SetPrintSequence(w->ReportOnThePrinter([] { return PageDateTime{2027, 2, 1, 9, 5, 3}; }));
    for (const std::string& f : folders) {
      w->ftvp_file11Click(*dir_ / f);
      w->bt_File31->click();
    }
    return w;
  }

  static std::vector<std::string> Headings(RecordingCanvas& c) {
    std::vector<std::string> out;
    for (const CanvasCall& call : c.CallsOf("DrawText"))
      if (call.text.find("Page;") != std::string::npos) out.push_back(call.text.substr(call.text.size() - 8));
    return out;
  }
  static std::vector<std::string> Captions(RecordingCanvas& c) {
    std::vector<std::string> out;
    for (const CanvasCall& call : c.CallsOf("DrawText"))
      if (call.text.rfind("総集計表", 0) == 0 || call.text == "選択物件一覧表") out.push_back(call.text);
    return out;
  }

  static test::TempDir* dir_;
};
test::TempDir* PrintAllReport::dir_ = nullptr;

TEST_F(PrintAllReport, ArchiveAndLooseProjectsPrintEverySheetInTurn) {
  test::ScopedDialogs dialogs;
  test::ScopedPrinter printer;
  auto w = Form({"Arc", "Loose"});
  w->bt_File35->click();
  EXPECT_EQ(printer->Jobs(), 1);
  EXPECT_EQ(printer->Pages(), 4);
  EXPECT_EQ(printer->GetOrientation(), Orientation::Landscape);
  EXPECT_EQ(printer->Title(), "Mirn 総集計表");
  EXPECT_EQ(Headings(printer->Recorder()),
            (std::vector<std::string>{"Page;  1", "Page;  2", "Page;  3", "Page;  4"}));
  EXPECT_EQ(Captions(printer->Recorder()),
            (std::vector<std::string>{"選択物件一覧表", "総集計表（ｍ計）", "総集計表（ｍ計）", "総集計表（ｍ計）"}));
  EXPECT_EQ(printer->Recorder().Lines("NewPage").size(), 3u);
  // The current misc-kind name captions slot 13.
  int misc = 0;
  for (const CanvasCall& call : printer->Recorder().CallsOf("DrawText")) misc += call.text == "雑甲";
  EXPECT_EQ(misc, 1 + 2 + 2);
}

TEST_F(PrintAllReport, OnlyTheSecondRebarPageWhenKindsElevenToTwentyAreInUse) {
  test::ScopedDialogs dialogs;
  test::ScopedPrinter printer;
  auto w = Form({"High"});
  w->bt_File35->click();
  EXPECT_EQ(printer->Pages(), 4);
  EXPECT_EQ(Headings(printer->Recorder()).back(), "Page;  4");
  bool secondPage = false;
  for (const CanvasCall& call : printer->Recorder().CallsOf("DrawText"))
    secondPage = secondPage || call.text == "D20";  // the eleventh kind heads the second page
  EXPECT_TRUE(secondPage);
}

// The cell of the building summary (the second page) in the column headed
// `column` and the row captioned `row`.
std::string SummaryCell(RecordingCanvas& c, const std::string& column, const std::string& row) {
  std::vector<CanvasCall> page;
  int pages = 1;
  for (const CanvasCall& call : c.Calls()) {
    pages += call.op == "NewPage";
    if (pages == 2 && call.op == "DrawText") page.push_back(call);
  }
  auto find = [&](const std::string& text) -> const CanvasCall* {
    for (const CanvasCall& call : page)
      if (call.text == text) return &call;
    return nullptr;
  };
  const CanvasCall *head = find(column), *caption = find(row);
  if (!head || !caption) return "(no " + column + " or " + row + ")";
  for (const CanvasCall& call : page)
    if (call.args[0] == head->args[0] && call.args[2] == head->args[2] && call.args[1] == caption->args[1])
      return Trim(call.text);
  return "";
}

// The Kg計 column carries the weights of the projects' level rows, summed
// per member class.
TEST_F(PrintAllReport, KgColumnShowsTheWeightsOfTheProjectsRows) {
  struct Row {
    std::vector<std::string> projects;
    std::string member, kg;
  };
  const Row rows[] = {
      {{"Arc", "Loose"}, "基礎", "298.50"},      // Arc 99.5 + 199
      {{"Arc", "Loose"}, "地中大梁", "52.25"},   // Arc 9.95, Loose 19.9 + 22.4
      {{"Arc", "Loose"}, "タイプ別計", "350.75"},  // 298.5 + 52.25
      {{"Arc", "Loose"}, "大梁", ""},            // Loose: welds only
      {{"High"}, "柱", "155.00"},                 // kinds 11..20 in kg: 11 + 12 + ... + 20
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.member);
    test::ScopedDialogs dialogs;
    test::ScopedPrinter printer;
    auto w = Form(r.projects);
    w->bt_File35->click();
    EXPECT_EQ(SummaryCell(printer->Recorder(), "Kg計", r.member), r.kg);
  }
}

TEST_F(PrintAllReport, NoUsedRowBeepsAndWarns) {
  test::ScopedDialogs dialogs;
  test::ScopedPrinter printer;
  dialogs->Expect({DialogResult::Ok, std::string("物件が選択されていません。\r"), DialogKind::Warning, DialogButtons::Ok,
                   std::nullopt, true});
  auto w = Form({});
  w->bt_File35->click();
  EXPECT_EQ(printer->Jobs(), 0);
  EXPECT_EQ(dialogs->BeepCount(), 1);
}

TEST_F(PrintAllReport, ACancelledOutputFileEndsTheRunQuietly) {
  test::ScopedDialogs dialogs;
  test::ScopedPrinter printer;
  printer->CancelNextJob();
  auto w = Form({"Loose"});
  w->bt_File35->click();
  EXPECT_TRUE(printer->Recorder().CallsOf("DrawText").empty());
  EXPECT_FALSE(printer->Printing());
}

// A printer that fails when the third page starts.
class FailingPrinter : public RecordingPrinter {
 public:
  void NewPage() override {
    if (PageNumber() == 2) throw PrinterError("プリンターが応答しません");
    RecordingPrinter::NewPage();
  }
};

TEST_F(PrintAllReport, APrinterFailingMidRunIsReportedAndLeavesNothing) {
  test::ScopedDialogs dialogs;
  FailingPrinter printer;
  SetPrinter(&printer);
  dialogs->Expect({DialogResult::Ok, std::nullopt, DialogKind::Error, DialogButtons::Ok, std::nullopt, std::nullopt});
  auto w = Form({"Arc", "Loose"});
  w->bt_File35->click();
  SetPrinter(nullptr);
  EXPECT_FALSE(printer.Printing());
  ASSERT_EQ(dialogs->Shown().size(), 1u);
  EXPECT_NE(dialogs->Shown()[0].request.text.find("プリンターが応答しません"), std::string::npos);
}

TEST_F(PrintAllReport, PdfOfTwoKilogramProjects) {
  test::ScopedDialogs dialogs;
  const std::string pdf = *dir_ / "report.pdf";
  PdfPrinter printer(pdf, 300);
  SetPrinter(&printer);
  auto w = Form({"High", "NoIni"});
  w->bt_File35->click();
  SetPrinter(nullptr);
  std::string info;
  ASSERT_EQ(test::RunProcess({"pdfinfo", pdf}, &info), 0);
  EXPECT_NE(info.find("Pages:           4"), std::string::npos) << info;
  const auto size = info.find("Page size:");
  ASSERT_NE(size, std::string::npos);
  double pw = 0, ph = 0;
  std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &pw, &ph);
  EXPECT_GT(pw, ph);  // landscape
  std::string text;
  ASSERT_EQ(test::RunProcess({"pdftotext", "-layout", pdf, "-"}, &text), 0);
  for (const char* s : {"選択物件一覧表", "総集計表（Ｋｇ計）", "上位鉄筋", "設定なし", "建築基礎データ", "部材別計",
                        "圧接総計", "2027/02/01 09:05:03"})
    EXPECT_NE(text.find(s), std::string::npos) << s;
  int headings = 0;
  for (auto at = text.find("Page;"); at != std::string::npos; at = text.find("Page;", at + 1)) ++headings;
  EXPECT_EQ(headings, 4);
  if (const char* keep = std::getenv("MIRN_KEEP_PDF")) fs::copy_file(pdf, keep, fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace mirn
