// Each job of a section-list printout (a page each) proposes its own PDF
// file and carries its own title, whatever the printer's last job was
// called; the printer's own title stays for the jobs after.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lists/section_printouts.h"
#include "platform/printer.h"
#include "section_model_support.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using NamesTest = test::SectionModelTest;

// The title pdfinfo reads from a PDF file.
std::string PdfTitle(const std::string& path) {
  std::string info;
  EXPECT_EQ(test::RunProcess({"pdfinfo", path}, &info), 0) << path;
  const std::string key = "Title:";
  const auto at = info.find(key);
  if (at == std::string::npos) return "";
  const auto start = info.find_first_not_of(' ', at + key.size());
  return info.substr(start, info.find('\n', start) - start);
}

TEST_F(NamesTest, EveryJobProposesItsOwnFileAndTitle) {
  struct Case {
    const char* what;
    std::function<void(ListMenuState&)> print;
    std::vector<std::string> names;  // proposed, a job each
  };
  // The floor of girders and columns is named inside the title: 1F is floor 2.
  const Case cases[] = {
      {"footings, 31: two pages", [](ListMenuState& s) { PrintSectionBasic(s, 1, kKindFooting); },
       {"基礎_基本データ.pdf", "基礎_基本データ_2.pdf"}},
      {"girders of 1F", [](ListMenuState& s) { PrintSectionBasic(s, 2, kKindGirder); }, {"梁_1F_基本データ.pdf"}},
      {"walls", [](ListMenuState& s) { PrintSectionBasic(s, 1, kKindWall); }, {"壁_基本データ_鉄筋.pdf"}},
      {"footing bars, 31: two pages", [](ListMenuState& s) { PrintSectionRebar(s, 1, kKindFooting); },
       {"基礎_鉄筋.pdf", "基礎_鉄筋_2.pdf"}},
  };
  for (int i = 0; i < 31; ++i) store->Lists.FootingList.push_back(Named<TFootingSecRec>("F" + std::to_string(i + 1)));
  store->Lists.GirderLists[2] = {Named<TGirderSecRec>("G1")};
  store->Lists.WallList = {Named<TWallSecRec>("W1")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir out;
    PdfPrinter printer("", 150);
    printer.SetTitle("全項目詳細");  // a totals job before
    SetPrinter(&printer);
    const std::size_t asked = dialogs->Choosers().size();
    for (std::size_t k = 0; k < c.names.size(); ++k) dialogs->ExpectSaveFile(out / ("job" + std::to_string(k) + ".pdf"));
    c.print(*store);
    SetPrinter(nullptr);
    ASSERT_EQ(dialogs->Choosers().size(), asked + c.names.size());
    for (std::size_t k = 0; k < c.names.size(); ++k) {
      const std::string file = out / ("job" + std::to_string(k) + ".pdf");
      EXPECT_EQ(dialogs->Choosers()[asked + k].request.fileName, c.names[k]);
      EXPECT_EQ(PdfTitle(file) + ".pdf", c.names[k]);
    }
    EXPECT_EQ(printer.Title(), "全項目詳細");
  }
}

}  // namespace
}  // namespace mirn
