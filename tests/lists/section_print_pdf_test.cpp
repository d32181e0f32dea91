// The sample project's section lists printed to PDF, every job its own file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "app/project_data.h"
#include "lists/section_printouts.h"
#include "platform/files.h"
#include "platform/recording_canvas.h"
#include "pdf_job_files.h"
#include "section_model_support.h"
#include "specs/spec_files.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// The store is filled from a copy of the sample project, so the printouts run over whole lists on
// several floors while the sample itself stays untouched.
class SamplePrintTest : public test::SectionModelTest {
 protected:
  void SetUp() override {
    SectionModelTest::SetUp();
    const std::string sample = test::SourceDir() + "/examples/サンプル物件";
    for (const auto& e : files::ListFiles(sample)) files::CopyFile(sample + "/" + e.name, work / e.name);
    Program().WorkPath = work.path() + "/";
    Program().SharedPath = work.path() + "/";
    ASSERT_EQ(Data_Read(Program(), InputDefaults()), DataReadResult::Loaded);
    // A fresh store replaces the one the base SetUp made before the project was read; the spec
    // types and lists are loaded into this one.
    store = std::make_unique<ListMenuState>();
    ASSERT_TRUE(ReadSpecTypeFile(work.path(), store->SpecTypes));
    const auto issues = ReadAllSectionLists(store->Lists, ListMenuState::Context(), ListFamily::Edit);
    EXPECT_TRUE(issues.empty());
    // The sample has no added quantities: give its first footing two.
    ASSERT_FALSE(store->Lists.FootingList.empty());
    // Results to expect: concrete 2.5 * 2 = 5.000, bars 40d of kind 2 (D13) 40 * 0.013 * 4 =
    // 2.080. With no result at all the added table starts no job, and the title 基礎 < 追加 > looked
    // for below would be missing.
    AddedQtyRow concrete, bars;
    concrete.formula = "2.5", concrete.factor = "2", concrete.memo = "増打ち";
    bars.formula = "40d", bars.factor = "4", bars.kind = 2;
    store->Lists.FootingList[0].SetAdded(added_qty::Group::Concrete, 0, concrete);
    store->Lists.FootingList[0].SetAdded(added_qty::Group::Rebar, 1, bars);
  }

  // Every kind and floor with every table, as "全部位印刷 全項目" does.
  void PrintAll() {
    const int floors = Program().FloorCount;
    for (int kind = kKindFooting; kind <= kKindWall; ++kind) {
      // Columns start at floor 2 and girders at floor 1; the other kinds keep a single list for
      // the building, so one pass covers them.
      const int first = kind == kKindColumn ? 2 : 1;
      const int last = (kind == kKindColumn || kind == kKindGirder) ? floors : 1;
      for (int floor = first; floor <= last; ++floor) {
        if (kind == kKindColumn || kind == kKindGirder) Program().CurrentFloor = floor;
        PrintSectionBasic(*store, floor, kind);
        // Mat slabs, slabs and walls carry their bars in the basic table, as their combined titles
        // show, so the separate bar table stops at girders.
        if (kind <= kKindGirder) PrintSectionRebar(*store, floor, kind);
        PrintSectionAdd(*store, floor, kind);
      }
    }
  }

  test::TempDir work, out;
};

TEST_F(SamplePrintTest, EveryTableToPdfOnePagePerJob) {
  // The titles each job draws above its table, from a recording run.
  std::vector<std::string> titles;
  {
    RecordingPrinter recorder;
    SetPrinter(&recorder);
    PrintAll();
    SetPrinter(nullptr);
    // The height must follow the printouts' integer arithmetic exactly: a page 4760 high gives y0
    // = 595 and the title at 595 - 99 = 496.
    const int y0 = recorder.PageHeight() * 25 / 200;
    bool take = false;
    for (const CanvasCall& c : recorder.Recorder().Calls()) {
      // The first text at the title height after a BeginDoc is taken and later ones ignored, which
      // keeps titles[n - 1] in step with job n. A job without a title shows up in the count check
      // below.
      if (c.op == "BeginDoc") take = true;
      if (take && c.op == "TextOut" && c.args[1] == y0 - y0 / 6) {
        titles.push_back(c.text);
        take = false;
      }
    }
    EXPECT_EQ(static_cast<int>(titles.size()), recorder.Jobs());
  }
  ASSERT_GE(titles.size(), 10u);
  for (const char* expected : {"基礎 < 基本データ >　", "基礎 < 鉄筋 >", "基礎 < 追加 >", "耐圧版 < 基本データ > < 鉄筋 >　",
                               "スラブ < 基本データ > < 鉄筋 >　", "壁　< 基本データ > < 鉄筋 >　"}) {
    EXPECT_NE(std::find(titles.begin(), titles.end(), expected), titles.end()) << expected;
  }

  // The same store is printed again in the same order, so the nth file is compared with the nth
  // recorded title.
  test::JobFilesPrinter pdf(out.path());
  SetPrinter(&pdf);
  PrintAll();
  SetPrinter(nullptr);
  ASSERT_EQ(pdf.Jobs(), static_cast<int>(titles.size()));
  for (int n = 1; n <= pdf.Jobs(); ++n) {
    const std::string path = out / ("job" + std::to_string(n) + ".pdf");
    std::string info;
    ASSERT_EQ(test::RunProcess({"pdfinfo", path}, &info), 0) << path;
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << path;
    const std::string text = test::PdfText(path);
    // Text extracted from a PDF need not keep its spacing, so blanks are dropped on both sides.
    EXPECT_NE(test::WithoutBlanks(text).find(test::WithoutBlanks(titles[n - 1])), std::string::npos)
        << path << " lacks " << titles[n - 1];
  }
  // With MIRN_PRINT_DIR set, the files are copied there for viewing, as the fixture's own
  // directory is temporary.
  if (const char* keep = std::getenv("MIRN_PRINT_DIR")) {
    for (int n = 1; n <= pdf.Jobs(); ++n) {
      files::CopyFile(out / ("job" + std::to_string(n) + ".pdf"),
                      std::string(keep) + "/job" + std::to_string(n) + ".pdf");
    }
  }
}

}  // namespace
}  // namespace mirn
