/*
 * Runs the totals printouts against a recording printer and checks the page, place and font size
 * of the drawn texts. A test opens a fixture, may change the model's orders or the settings, and
 * calls Print, which returns the draws in order; Find then picks those with a given text. Expected
 * places come from TextX and TextY, which rebuild the grid from literals that the frame test ties
 * to TableFrame. Settings are passed by reference, so page numbers run on from one printout to the
 * next. The last test prints to PDF files and reads them back with outside tools.
 */
#include "totals/totals_print.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/recording_canvas.h"
#include "support/scoped_printer.h"
#include "totals_output_support.h"

using namespace mirn;
using namespace mirn::totals;

namespace {

// One text drawn by a printout: its page (from 1), place, font size.
struct Drawn {
  int page = 1;
  int x = 0, y = 0;
  std::string text;
  int size = 0;
};

// The page is counted from the NewPage calls met so far: a text before the first one is on page 1,
// a text after two of them on page 3.
std::vector<Drawn> Texts(const RecordingCanvas& rec) {
  std::vector<Drawn> out;
  int page = 1;
  for (const auto& c : rec.Calls()) {
    if (c.op == "NewPage") ++page;
    if (c.op == "TextOut") out.push_back({page, c.args[0], c.args[1], c.text, c.font.size});
  }
  return out;
}

// Compares the whole text, padding included, and keeps the drawing order, so "   1" does not find
// "  10" and element 0 is the earliest draw.
std::vector<Drawn> Find(const std::vector<Drawn>& texts, const std::string& text) {
  std::vector<Drawn> out;
  for (const auto& d : texts) {
    if (d.text == text) out.push_back(d);
  }
  return out;
}

// The landscape page of the recording printer: 6826 x 4760.
constexpr int kLeft = 5, kTop = 388, kRowH = 129, kUnit = 606;
constexpr int kFooterY = 4531 + kTop / 20;  // memo and page label below the frame
// The text sits 388 / 20 = 19 units below the top of its row: row 3 gives 388 + 387 + 19 = 794.
// Rows 0 to 31 fit the frame, since 388 + 32 * 129 = 4516 stays within 4531; a row 32 would not.
int TextY(int row) { return kTop + row * kRowH + kTop / 20; }
int TextX(int col, int colW) { return kLeft + col * colW + kUnit / 60; }

class TotalsPrintTest : public test::TotalsOutputTest {
 protected:
  // Clearing first makes Pages() and the page of each returned draw count from this printout
  // alone. Started() is checked with EXPECT because gtest's ASSERT macros return without a value,
  // which a function returning a vector does not allow.
  std::vector<Drawn> Print(void (*printout)(TotalsModel&, TotalsPrintJob&, OutputSettings&)) {
    printer_->Recorder().Clear();
    TotalsPrintJob job("集計");
    EXPECT_TRUE(job.Started());
    printout(M(), job, settings_);
    job.Finish();
    return Texts(printer_->Recorder());
  }
  // Breaks plus one, for the latest Print; it gives 1 even if nothing was drawn.
  int Pages() { return static_cast<int>(printer_->Recorder().Lines("NewPage").size()) + 1; }
  test::ScopedPrinter printer_;
};

TEST(TotalsFrameTest, FrameNumbersOnALandscapePage) {
  struct Case {
    int columns, colW;
  };
  // The widths are written out because they are not plain quotients: 6816 / 36 rounds down to 189,
  // but 6816 / 12 is exactly 568 and the frame gives 567.
  for (auto c : {Case{36, 189}, Case{34, 200}, Case{38, 179}, Case{12, 567}}) {
    TableFrame f(6826, 4760, c.columns);
    EXPECT_EQ(f.W, 6816);
    EXPECT_EQ(f.H0, 4660);
    EXPECT_EQ(f.unit, kUnit);
    EXPECT_EQ(f.left, kLeft);
    EXPECT_EQ(f.top, kTop);
    EXPECT_EQ(f.rowH, kRowH);
    EXPECT_EQ(f.H, 4531);
    EXPECT_EQ(f.colW, c.colW) << c.columns;
  }
  EXPECT_EQ(PageLabel(true, 7), "No          7");
  EXPECT_EQ(PageLabel(false, 7), "No ");
}

// Rows 0 to 2 hold the heading, the floor sums and the column titles, which leaves rows 3 to 31,
// or 29 a half and 58 a page. Printed rows 1 to 29 go left, 30 to 58 right, and 59 and 60 to the
// next page.
TEST_F(TotalsPrintTest, DetailListBreaksPagesAndKeepsTheRows) {
  Open("detail60");
  settings_.PrintPageNumber = 5;
  auto t = Print(PrintItemDetails);
  EXPECT_EQ(state_.PrintUnit, kUnit);
  // 根切: 60 printed rows, 29 a half with one floor-sum row: two pages; 埋戻 a third.
  EXPECT_EQ(Pages(), 3);
  EXPECT_EQ(settings_.PrintPageNumber, 8);
  const int colW = 189;
  auto labels = Find(t, "No          5");
  ASSERT_EQ(labels.size(), 1u);
  // The division comes first: 6816 / 7 is 973, times 6 is 5838, while 6 * 6816 / 7 would give
  // 5842.
  EXPECT_EQ(labels[0].x, 6 * (6816 / 7));
  EXPECT_EQ(labels[0].y, 4531 + kTop / 20);
  EXPECT_EQ(Find(t, "No          7")[0].page, 3);
  // Heading, floor sums, titles.
  ASSERT_EQ(Find(t, "根切   60.00m3").size(), 2u);
  EXPECT_EQ(Find(t, "根切   60.00m3")[0].x, TextX(1, colW));
  EXPECT_EQ(Find(t, "ｷｿ階        60.00")[0].y, TextY(1));
  EXPECT_EQ(Find(t, "   メ モ")[1].x, TextX(32, colW));
  // Rows: numbers count printed rows only; row 30 opens the right half.
  std::vector<Drawn> one;
  // Other cells may hold the same text, so the x of column 0 singles out the row numbers.
  for (const auto& d : Find(t, "   1")) {
    if (d.x == TextX(0, colW)) one.push_back(d);
  }
  ASSERT_EQ(one.size(), 2u);  // 根切 and 埋戻
  EXPECT_EQ(one[0].y, TextY(3));
  auto thirty = Find(t, "  30");
  ASSERT_EQ(thirty.size(), 1u);
  EXPECT_EQ(thirty[0].x, TextX(18, colW));
  EXPECT_EQ(thirty[0].y, TextY(3));
  EXPECT_TRUE(Find(t, "  61").empty());
  auto fiftyNine = Find(t, "  59");
  ASSERT_EQ(fiftyNine.size(), 1u);
  EXPECT_EQ(fiftyNine[0].page, 2);
  EXPECT_EQ(fiftyNine[0].y, TextY(3));
  // The floor mark continues across the page break.
  int floorX = kLeft + 3 * colW + colW / 2 + kUnit / 60;
  // Page, row and x are tested together, since the ditto mark alone could come from another row.
  // The mark stands half a column in, at 5 + 567 + 94 + 10 = 676.
  bool dittoOnPage2 = false;
  for (const auto& d : t) dittoOnPage2 |= d.page == 2 && d.y == TextY(3) && d.x == floorX && d.text == " 〃";
  EXPECT_TRUE(dittoOnPage2);
  EXPECT_EQ(Find(t, "ｷｿ階")[0].x, floorX);
  // Memo cut at 24 bytes, or 25 to keep a character whole; formulas with x.
  EXPECT_EQ(Find(t, "#1ABCDEFGHIJKLMNOPQRSTUV").size(), 1u);
  // The 23 digits and あ make 25 bytes only with あ as two bytes, as in CP932; in UTF-8 it takes
  // three.
  EXPECT_EQ(Find(t, "12345678901234567890123あ").size(), 1u);
  EXPECT_EQ(Find(t, "1x1x1")[0].size, 7);
  EXPECT_EQ(Find(t, "        1.000")[0].x, TextX(11, colW));
  // Printing leaves the rows as they were.
  EXPECT_EQ(M().DetailLists[0][6].Name(), "EMPTY");
  EXPECT_EQ(M().DetailLists[0][6].Result(), "");
}

// The counter moves even with the numbers off: three pages labelled with a bare "No " leave it at
// 4, and the next printout, with numbers on again, starts from there.
TEST_F(TotalsPrintTest, PageNumbersOffStillCountAndRunOn) {
  Open("detail60");
  settings_.PageNumbers = false;
  auto t = Print(PrintItemDetails);
  EXPECT_EQ(Find(t, "No ").size(), 3u);
  EXPECT_EQ(settings_.PrintPageNumber, 4);
  settings_.PageNumbers = true;
  t = Print(PrintExcaGravelBlinding);
  EXPECT_EQ(Find(t, "No          4").size(), 1u);
  EXPECT_EQ(settings_.PrintPageNumber, 5);
  // Only the shown item.
  settings_.AllItemsOutput = false;
  M().SelectedItem = kBackfillItem;
  t = Print(PrintItemDetails);
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(Find(t, "埋戻   60.00m3").size(), 1u);
}

// A floor sum spans 4 of the 36 columns, so nine fit in a row: the second starts at 4 * 189 and
// the tenth wraps to the left edge of row 2. That extra row pushes the titles down to row 3 and
// the first printed row to row 4.
TEST_F(TotalsPrintTest, TenListedFloorsTakeTwoFloorRows) {
  Open("floors10");
  const int colW = 189;
  auto t = Print(PrintItemDetails);
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(Find(t, "地業   基礎 55.00m3   土間 0.50m3").size(), 1u);
  auto tenth = Find(t, "9F        10.00");
  ASSERT_EQ(tenth.size(), 1u);
  EXPECT_EQ(tenth[0].x, kLeft + kUnit / 60);
  EXPECT_EQ(tenth[0].y, TextY(2));
  auto second = Find(t, "1F         2.50");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].x, kLeft + kUnit / 60 + 4 * colW);
  EXPECT_EQ(Find(t, " No")[0].y, TextY(3));
  EXPECT_EQ(Find(t, "   1")[0].y, TextY(4));
}

// Lines start at row 2, so the second line's texts are expected at TextY(3). The three lines fill
// rows 2 to 4, row 5 stays empty, and the closing line takes row 6 with the next number, 4.
TEST_F(TotalsPrintTest, SideBySideListLinesAndClosingLine) {
  Open("side");
  const int colW = 200;
  auto t = Print(PrintExcaGravelBlinding);
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(Find(t, "[土 工 積 算]")[0].size, 12);
  EXPECT_EQ(Find(t, "根　　切　(116.00 m3)")[0].x, TextX(9, colW));
  EXPECT_EQ(Find(t, "地業 基礎(1.30m3) 土間(0.90m3)").size(), 1u);
  EXPECT_EQ(Find(t, "均ｺﾝｸﾘｰﾄ　(0.80 m3)").size(), 1u);
  EXPECT_EQ(Find(t, " F2")[0].y, TextY(3));
  EXPECT_EQ(Find(t, "〃")[0].y, TextY(3));
  EXPECT_EQ(Find(t, "異形")[0].x, TextX(5, colW));
  auto joined = Find(t, "(10.0-1.0)*2.0");
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].x, TextX(16, colW));
  EXPECT_EQ(Find(t, "  100.000")[0].x, TextX(14, colW));
  // Three lines, an empty row, then the closing line with the unmarked sums.
  EXPECT_EQ(Find(t, "   4")[0].y, TextY(6));
  auto other = Find(t, "    5.000");
  ASSERT_EQ(other.size(), 1u);
  // The closing sums start at the bare column edge, without the 10 units TextX adds: 5 + 14 * 200
  // = 2805, against 2815 for the value of a line in the same column.
  EXPECT_EQ(other[0].x, kLeft + 14 * colW);
  EXPECT_EQ(Find(t, "    1.000")[0].x, kLeft + 23 * colW);
  EXPECT_EQ(Find(t, "     0.50")[0].x, kLeft + 32 * colW);
}

// The 29 lines fill rows 2 to 30. With row 31 left empty the closing line would need row 32, so it
// moves to page 2 and stands at row 2, with no empty row before it.
TEST_F(TotalsPrintTest, SideBySideListClosingLinePages) {
  Open("side29");
  auto t = Print(PrintExcaGravelBlinding);
  EXPECT_EQ(Pages(), 2);
  EXPECT_EQ(Find(t, "  29")[0].y, TextY(30));
  auto closing = Find(t, "  30");
  ASSERT_EQ(closing.size(), 1u);
  EXPECT_EQ(closing[0].page, 2);
  EXPECT_EQ(closing[0].y, TextY(2));
  EXPECT_EQ(Find(t, "[土 工 積 算]").size(), 2u);

  // With no lines at all the closing line becomes number 1 and takes row 2 directly.
  Open("side-none");
  t = Print(PrintExcaGravelBlinding);
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(Find(t, "   1")[0].y, TextY(2));
  EXPECT_EQ(Find(t, "その他").size(), 1u);
}

// Rows 2 to 31 hold 30 lines, so 35 lines need two pages. The first pass prints both of its pages
// before the eleventh floor gets pages 3 and 4, which is why a line such as 項目35 is found twice.
// The memo comes twice a page, hence 8.
TEST_F(TotalsPrintTest, SummaryTablePagesAndFloorPasses) {
  Open("many");
  const int colW = 179;
  settings_.SummaryTitle = "総括";
  auto t = Print(PrintSummaryTable);
  // 35 lines (地業 two) over 11 floors: two passes of two pages.
  EXPECT_EQ(Pages(), 4);
  EXPECT_EQ(Find(t, "総括").size(), 4u);
  auto floor11 = Find(t, "10F");
  ASSERT_EQ(floor11.size(), 2u);  // the second pass's pages
  EXPECT_EQ(floor11[0].page, 3);
  EXPECT_EQ(floor11[0].x, TextX(9, colW));
  auto last = Find(t, "項目35");
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].page, 2);
  EXPECT_EQ(Find(t, "項目30")[0].y, TextY(31));
  EXPECT_EQ(Find(t, "項目31")[0].y, TextY(2));
  // Totals always, floor values only where not 0.00; the memo also in row 0.
  EXPECT_EQ(Find(t, "       1.00")[0].x, TextX(8, colW));
  EXPECT_EQ(Find(t, "物件").size(), 8u);
  EXPECT_EQ(Find(t, "項 　目").size(), 4u);
}

// Twenty-nine one-line items fill rows 2 to 30, so the first gravel line lands on row 31, the last
// in the frame, and its second line must open the next page at row 2. Both lines are drawn once
// per floor pass.
TEST_F(TotalsPrintTest, SummaryGravelBedSecondLineNeverFallsBelowTheFrame) {
  Open("many");
  M().Orders.ItemOrder.fill(-1);
  for (int k = 0; k < 29; ++k) M().Orders.ItemOrder[k] = 5 + k;
  M().Orders.ItemOrder[29] = kGravelItem;
  auto t = Print(PrintSummaryTable);
  auto kiso = Find(t, "基礎地業");
  auto doma = Find(t, "土間地業");
  ASSERT_EQ(kiso.size(), 2u);
  EXPECT_EQ(kiso[0].y, TextY(31));
  EXPECT_EQ(doma[0].page, kiso[0].page + 1);
  EXPECT_EQ(doma[0].y, TextY(2));
  for (const auto& d : t) {
    // The memo and page label at 4531 + 19 = 4550 are exempt; other texts may start no lower than
    // row 31, at 4406.
    if (d.y != kFooterY) {
      EXPECT_LE(d.y, TextY(31)) << d.text;
    }
  }
}

// One of the 12 columns holds the part names, which leaves 11 items a page. An item without a
// quantity on a listed part takes no column, so items after it move left: with item 3 left out,
// item 11 (項目12) fills column 11 and item 12 opens page 2 at column 1.
TEST_F(TotalsPrintTest, ByPartTableColumnsPagesAndTitles) {
  Open("many");
  const int colW = 567;
  M().ItemList[7].SetName("F根切り深さ");
  M().ItemList[2].SetName("均しコンクリート");
  // Fourteen items with quantities (item 3 has none), item 34 with rows on
  // part 35 only; parts 1..20 listed, then a gap.
  M().Orders.ItemOrder.fill(-1);
  std::vector<int> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 34, 13, 14};
  for (std::size_t k = 0; k < order.size(); ++k) M().Orders.ItemOrder[k] = order[k];
  M().Orders.PartOrder.fill(-1);
  // Slot 0 stays -1 and does not end the list, which is read from slot 1; the -1 in slot 21 does.
  for (int i = 1; i <= 20; ++i) M().Orders.PartOrder[i] = i;
  M().Orders.PartOrder[22] = 33;  // after the gap: not listed
  auto t = Print(PrintPartTable);
  EXPECT_EQ(Pages(), 2);
  EXPECT_EQ(Find(t, "部位別集計表")[0].x, kLeft);
  // Names are cut at 8 CP932 bytes, or 9 to keep a character whole: F and three characters make 7
  // bytes, and 深 crosses the limit and stays. 均しコン is exactly 8.
  EXPECT_EQ(Find(t, "F根切り深(m3)")[0].x, TextX(7, colW));
  EXPECT_EQ(Find(t, "均しコン(m3)")[0].x, TextX(3, colW));
  EXPECT_TRUE(Find(t, "項目35(m3)").empty());
  EXPECT_EQ(Find(t, "項目12(m3)")[0].page, 1);
  EXPECT_EQ(Find(t, "項目12(m3)")[0].x, TextX(11, colW));
  auto second = Find(t, "項目13(m3)");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].page, 2);
  EXPECT_EQ(second[0].x, TextX(1, colW));
  EXPECT_EQ(Find(t, "項目15(m3)")[0].x, TextX(3, colW));
  EXPECT_EQ(Find(t, "部位20").size(), 2u);
  EXPECT_TRUE(Find(t, "部位33").empty());
  // The ratio to the building area 50.
  EXPECT_EQ(Find(t, "       (0.02)")[0].y, TextY(2));
  for (const auto& d : t) {
    if (d.y != kFooterY) {
      EXPECT_LE(d.y, TextY(31)) << d.text;
    }
  }

  // Eleven columns and an item whose rows lie on unlisted parts: one page.
  M().Orders.ItemOrder.fill(-1);
  // Item 34 is ordered but gets no column, so the other eleven just fill the page.
  order = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 34};
  for (std::size_t k = 0; k < order.size(); ++k) M().Orders.ItemOrder[k] = order[k];
  Print(PrintPartTable);
  EXPECT_EQ(Pages(), 1);

  // Part lines past the page continue on further pages with the same columns.
  for (int i = 1; i <= 35; ++i) M().Orders.PartOrder[i] = i;
  order.push_back(12);
  for (std::size_t k = 0; k < order.size(); ++k) M().Orders.ItemOrder[k] = order[k];
  t = Print(PrintPartTable);
  // All thirteen items now have columns, 11 and 2, and 35 parts at 29 a page (rows 3 to 31) take
  // two pages: 2 * 2 = 4. The remaining parts come before the next columns, so part 30 is on page
  // 2 first.
  EXPECT_EQ(Pages(), 4);
  auto p30 = Find(t, "部位30");
  ASSERT_EQ(p30.size(), 2u);
  EXPECT_EQ(p30[0].page, 2);
  EXPECT_EQ(p30[0].y, TextY(3));
  EXPECT_EQ(Find(t, "項目35(m3)").size(), 2u);  // part 35 is listed now
}

// Prints floor by floor and, within a floor, item by item, starting a new page for each pair. A
// heading gives the floor's sum, then the item's total: 7.00 + 2.00 = 9.00 for 根切. There is no
// floor-sum row, so a half holds 30 rows from row 2, and row 61 of 多数 opens a second page.
TEST_F(TotalsPrintTest, PerFloorDetailListOrderAndBreaks) {
  Open("byfloor");
  const int colW = 189;
  auto t = Print(PrintItemDetailByFloor);
  std::vector<std::string> heads;
  for (const auto& d : t) {
    // A page's heading stands at row 0, column 1, so this collects one per page, continuation
    // pages included.
    if (d.y == TextY(0) && d.x == TextX(1, colW)) heads.push_back(d.text);
  }
  EXPECT_EQ(heads, (std::vector<std::string>{
                       "ｷｿ階根切(7.00m3)  総量=9.00m3",
                       "ｷｿ階地業  (基礎0.00m3   土間0.05m3)  総量=(基礎 0.00m3   土間 0.05m3)",
                       "ｷｿ階残土(3.00m3)  総量=3.00m3",
                       "ｷｿ階埋戻(4.00m3)  総量=6.00m3",
                       "ｷｿ階多数(61.00m3)  総量=61.00m3",
                       "ｷｿ階多数(61.00m3)  総量=61.00m3",
                       "B1F根切(2.00m3)  総量=9.00m3",
                       "B1F埋戻(2.00m3)  総量=6.00m3",
                   }));
  EXPECT_EQ(Pages(), 8);
  auto last = Find(t, "  61");
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].x, TextX(0, colW));
  EXPECT_EQ(last[0].y, TextY(2));
  EXPECT_EQ(Find(t, "  31")[0].x, TextX(18, colW));
  // The long formula is drawn at size 7 and the short one at 10, unlike the item detail list,
  // where 1x1x1 is expected at 7.
  EXPECT_EQ(Find(t, "1x1.0000x1.0000x1.0000x1.0000x1.0000")[0].size, 7);
  ASSERT_FALSE(Find(t, "1x1x1").empty());
  EXPECT_EQ(Find(t, "1x1x1")[0].size, 10);
  EXPECT_EQ(Find(t, "      6.000")[0].x, TextX(15, colW));
}

// The printouts on the PDF printer: page counts and texts as a reader finds them.
TEST_F(TotalsPrintTest, PrintoutsAsPdf) {
  Open("sum");
  struct Case {
    const char* name;
    std::vector<void (*)(TotalsModel&, TotalsPrintJob&, OutputSettings&)> printouts;
    int pages;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"summary and details", {PrintSummaryTable, PrintItemDetails}, 4,  // summary, 根切, 地業, 埋戻
       {"A邸", "根切", "基礎地業", "150.00", "12.50", "No", "土間 3.00m3"}},
      {"side by side", {PrintExcaGravelBlinding}, 1, {"その他", "150.00 m3", "12.50m3", "3.00m3"}},
      {"by part", {PrintPartTable}, 1, {"部位別集計表", "根切(m3)", "地業(m3)", "埋戻(m3)", "15.50", "基礎"}},
      {"per floor", {PrintItemDetailByFloor}, 6, {"ｷｿ階根切(100.00m3)", "総量=150.00m3", "B1F地業", "3.00"}},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = dir_ / ("out" + std::to_string(++k) + ".pdf");
    PdfPrinter printer(pdf, 300);
    // The PdfPrinter lives for one pass of the loop and is set by pointer, so the fixture's
    // printer is put back below before this one is destroyed.
    SetPrinter(&printer);
    {
      // The inner block destroys the job before the printer is switched back and the PDF is read.
      TotalsPrintJob job(c.name);
      ASSERT_TRUE(job.Started());
      for (auto printout : c.printouts) printout(M(), job, settings_);
      job.Finish();
    }
    SetPrinter(&*printer_);
    std::string info, text;
    // pdfinfo and pdftotext run as separate programs and must be installed; a nonzero exit ends
    // the test.
    ASSERT_EQ(test::RunProcess({"pdfinfo", pdf}, &info), 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")));
    EXPECT_EQ(std::stoi(m[1]), c.pages);
    ASSERT_EQ(test::RunProcess({"pdftotext", "-layout", pdf, "-"}, &text), 0);
    // The text of the whole file comes back as one string, so these are substring searches,
    // without the page, place or padding that Find compares.
    for (const auto& t : c.texts) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
  }
}

}  // namespace
