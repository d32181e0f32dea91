// The sheets of the print-all report: number texts, the builders as tables
// of cases, the page frame and cell helpers on the recording canvas, and
// what each page printer draws where.
#include <gtest/gtest.h>

#include "core/text_helpers.h"
#include "platform/recording_canvas.h"
#include "printall/page_frame.h"
#include "printall/report_pages.h"
#include "printall/report_print.h"
#include "printall/sheet_text.h"
#include "printall_test_support.h"

namespace mirn {
namespace {

// Rounds to four decimals on the way in: C(1.123456) is 1.1235.
Currency C(double v) { return Currency::FromDouble(v); }

// The format is coded in one number: before the point the width, behind it the decimals. The text
// is padded to the sum of both, 10 characters for 8.2. If the number fills or passes that width it
// still gets one blank in front, as in " 100.0" for 4.1. Zero gives an empty text, and a minus
// sign is followed by a blank.
TEST(PrintAllNumbers, FormatAmountWidthsAndDecimals) {
  struct Case {
    double value, widthDec;
    std::string text;
  };
  const Case cases[] = {
      {1234.5, 8.2, "  1,234.50"}, {-5, 8.2, "    - 5.00"},   {33.3333, 4.1, " 33.3"}, {100, 4.1, " 100.0"},
      {12, 5.0, "   12"},          {12.5, 5.1, "  12.5"},      {1234, 10.0, "     1,234"},
      {2.5, 10.1, "        2.5"},  {1234567.891, 8.2, " 1,234,567.89"}, {0, 8.2, ""}, {0, 4.1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatAmount(1, c.value, c.widthDec), c.text) << c.value << " " << c.widthDec;
  EXPECT_EQ(CountText(C(12), 5), "   12");
  // A count with a fraction gets one decimal and so is one character longer than a whole count at
  // the same width.
  EXPECT_EQ(CountText(C(12.5), 5), "  12.5");
  EXPECT_EQ(CountText(C(3), 10), "         3");
  // A share is a percentage: 1 of 3 is 33.3333, printed with one decimal. A total of zero gives
  // the share 0, which prints as an empty cell.
  EXPECT_EQ(ShareText(Share(C(1), C(3))), " 33.3");
  EXPECT_EQ(Share(C(1), C(0)).Raw(), 0);
}

using test::kMisc;

// Print data with a title and unit but no amounts. Empty is 0 here, so when a builder reports an
// empty sheet in these tests it has worked that out from the amounts itself.
TPrintDataRec Data(const std::string& unit = "2") {
  TPrintDataRec d;
  d.Title = "総集計表";
  d.UnitKind = unit;
  d.Empty = 0;
  return d;
}

// A floor area alone is enough to make the sheet worth printing. Without amounts the ratios are
// zero, and zero prints as nothing, so the six ratio cells stay blank.
TEST(PrintAllBuildingSummary, EmptyOnlyWithoutAmountsAndAreas) {
  TBuildingSummaryRec s;
  BuildBuildingSummary(Data(), s);
  EXPECT_EQ(s.Empty, 1);
  TPrintDataRec d = Data();
  d.TotalFloorArea = C(250.5);
  BuildBuildingSummary(d, s);
  EXPECT_EQ(s.Empty, 0);
  EXPECT_EQ(s.AreaTexts[2], "    250.50");
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(s.RatioTexts[i], "") << i;
  EXPECT_EQ(s.ConcreteSums[16], "");
  // A rebar kind past the eleventh alone does not count.
  TPrintDataRec k12 = Data();
  k12.Rebar[12][3] = C(5);
  BuildBuildingSummary(k12, s);
  EXPECT_EQ(s.Empty, 1);
}

// The three builders share one caption rule: unit kind "1" means kg, and the empty text falls to
// metres just as "2" does.
TEST(PrintAllBuildingSummary, CaptionFollowsTheUnitKind) {
  const std::pair<std::string, std::string> cases[] = {
      {"1", "総集計表（Ｋｇ計）"}, {"2", "総集計表（ｍ計）"}, {"", "総集計表（ｍ計）"}};
  for (const auto& [unit, caption] : cases) {
    TBuildingSummaryRec s;
    BuildBuildingSummary(Data(unit), s);
    EXPECT_EQ(s.Caption, caption);
    TMemberTotalSheetRec m;
    BuildMemberTotalTable(Data(unit), m);
    EXPECT_EQ(m.Caption, caption);
    TRebarSheetRec r;
    BuildRebarTotalTable(Data(unit), r);
    EXPECT_EQ(r.Caption, caption);
  }
}

TEST(PrintAllBuildingSummary, SumsSharesRatiosAndWeights) {
  // Amounts are indexed by kind, then member slot. Slot 16 of the results is the total over the
  // member slots, so the concrete gives 30 in slot 1, 60 in slot 7 and 90 in slot 16, and the
  // share of slot 1 is 30 / 90 = 33.3.
  TPrintDataRec d = Data();
  d.Concrete[1][1] = C(10);
  d.Concrete[2][1] = C(20);  // slot 1: 30
  d.Concrete[1][7] = C(60);  // slot 7: 60 → total 90
  d.Formwork[3][7] = C(120);
  d.RebarKgTotal[1] = C(1000);
  d.RebarKgTotal[7] = C(2000);
  d.Rebar[1][1] = C(3);
  d.Rebar[9][7] = C(4);
  d.Rebar[20][7] = C(5);
  // Weld kinds 4, 5 and 6 have columns of their own, 1 to 3. The others are gathered in column 4,
  // where kinds 1 and 57 give 2 + 1 = 3.
  d.Weld[4][1] = C(12);
  d.Weld[6][7] = C(12.5);
  d.Weld[1][7] = C(2);
  d.Weld[57][7] = C(1);
  // The unit weight and loss rate fields already hold weights in kg at this stage, so they are
  // shown and summed as they are and not multiplied by an amount.
  d.UnitWeights[1] = C(1200);
  d.LossRates[1] = C(1234.5);
  d.LossRates[2] = C(2000);
  d.Earthwork[10][6] = C(7);   // 柱 falls under その他
  d.Earthwork[10][4] = C(21);  // 地中大梁 under 梁
  d.RebarNames[1] = "D10";
  d.WeldNames[4] = "D19";
  d.TotalFloorArea = C(0);
  TBuildingSummaryRec s;
  BuildBuildingSummary(d, s);
  EXPECT_EQ(s.Empty, 0);
  EXPECT_EQ(s.ConcreteSums[1], "     30.00");
  EXPECT_EQ(s.ConcreteSums[16], "     90.00");
  EXPECT_EQ(s.ConcreteShares[1], " 33.3");
  EXPECT_EQ(s.ConcreteShares[16], " 100.0");
  EXPECT_EQ(s.ConcreteShares[2], "");
  EXPECT_EQ(s.FormworkShares[16], " 100.0");
  EXPECT_EQ(s.RebarSums[1][1], "      3.00");
  EXPECT_EQ(s.RebarSums[9][7], "      9.00");  // kinds 9..20 together
  EXPECT_EQ(s.RebarKgSums[16], "  3,000.00");
  EXPECT_EQ(s.RebarShares[1], " 33.3");
  EXPECT_EQ(s.WeldSums[1][1], "   12");
  EXPECT_EQ(s.WeldSums[3][7], "  12.5");
  EXPECT_EQ(s.WeldSums[4][7], "    3");  // kinds 1..3 and 7.. together
  EXPECT_EQ(s.WeldCaptions[1], "D19");
  EXPECT_EQ(s.WeldCaptions[4], "その他");
  EXPECT_EQ(s.RebarCaptions[1], "D10");
  EXPECT_EQ(s.RebarCaptions[9], "その他");
  // Formwork over concrete in the same slot, 120 / 60; for the rebar the weight is used, 1000 / 30
  // = 33.33.
  EXPECT_EQ(s.FormworkPerConcrete[7], "      2.00");
  EXPECT_EQ(s.RebarPerConcrete[1], "     33.33");
  // Weights: rows 18, 20, 21; loss weights 1,234.5 and 2,000 kg.
  EXPECT_EQ(s.RebarSums[1][18], "  1,200.00");
  // The last row is in tonnes: 1,234.5 kg is 1.2345, printed as 1.23. The sum is taken before
  // rounding, 3,234.5 kg giving 3.23.
  EXPECT_EQ(s.RebarSums[1][21], "      1.23");
  EXPECT_EQ(s.RebarSums[2][21], "      2.00");
  EXPECT_EQ(s.RebarKgSums[21], "      3.23");
  EXPECT_EQ(s.RebarKgSums[20], "  3,234.50");
  // The lower rows of the concrete column repeat totals of other columns: row 17 the concrete, row
  // 19 the rebar tonnes, row 20 the welds, 12 + 12.5 + 2 + 1 = 27.5.
  EXPECT_EQ(s.ConcreteSums[19], "      3.23");
  EXPECT_EQ(s.ConcreteSums[17], "     90.00");
  EXPECT_EQ(s.ConcreteSums[20], "     27.50");
  // The asterisks fill cells that have no value for a single diameter, with a shorter run for the
  // narrow cell of row 19. Column 9 and the weight column get none, because the page printer
  // crosses those cells out.
  EXPECT_EQ(s.RebarSums[1][17], "***********");
  EXPECT_EQ(s.RebarSums[8][19], "*******");
  EXPECT_EQ(s.RebarSums[9][17], "");
  EXPECT_EQ(s.RebarKgSums[19], "");
  // Earthwork groups: 梁 (slots 4, 5, 7, 8) and その他 (6, 12..15).
  EXPECT_EQ(s.EarthworkSums[10][4], "     21.00");
  EXPECT_EQ(s.EarthworkSums[10][7], "      7.00");
  // The share is taken within one earthwork type: 21 of 21 + 7 is 75.0.
  EXPECT_EQ(s.EarthworkShares[10][4], " 75.0");
  EXPECT_EQ(s.EarthworkSums[10][8], "     28.00");
  // No floor area: ratios 1, 2 and 4 empty; 3, 5 and 6 printed.
  EXPECT_EQ(s.RatioTexts[1], "");
  // These three need the floor area as divisor. A zero area leaves them blank and does not disturb
  // the other ratios.
  EXPECT_EQ(s.RatioTexts[2], "");
  EXPECT_EQ(s.RatioTexts[4], "");
  EXPECT_EQ(s.RatioTexts[3], "      1.33");
  // The tonnes with loss are used, unrounded: 3.2345 / 90 = 0.036, printed as 0.04, and 27.5 welds
  // / 3.2345 = 8.502, printed as 8.50.
  EXPECT_EQ(s.RatioTexts[5], "      0.04");
  EXPECT_EQ(s.RatioTexts[6], "      8.50");
}

// Three situations: no amounts, a single amount, and amounts that cancel each other out.
TEST(PrintAllMemberTotals, OneAmountCancellingAmountsAndShares) {
  TMemberTotalSheetRec s;
  BuildMemberTotalTable(Data(), s);
  EXPECT_EQ(s.Empty, 1);

  TPrintDataRec d = Data();
  // A single amount has to reappear unchanged in four places: its own cell, the total of its kind
  // in slot 16, the sum over the kinds for its member, and the grand total. Each share is then
  // 100.0.
  d.Concrete[1][2] = C(12.5);
  d.ConcreteNames[1] = "Fc21";
  BuildMemberTotalTable(d, s);
  EXPECT_EQ(s.Empty, 0);
  EXPECT_EQ(s.ConcreteNames[1], "Fc21");
  EXPECT_EQ(s.ConcreteText[1][2], "     12.50");
  EXPECT_EQ(s.ConcreteText[1][16], "     12.50");
  EXPECT_EQ(s.ConcretePct[1][2], " 100.0");
  EXPECT_EQ(s.ConcretePct[1][16], " 100.0");
  EXPECT_EQ(s.ConcreteMemberText[2], "     12.50");
  EXPECT_EQ(s.ConcreteMemberPct[16], " 100.0");
  EXPECT_EQ(s.ConcreteText[1][1], "");
  EXPECT_EQ(s.FormworkMemberText[16], "");

  TPrintDataRec c = Data();
  c.Formwork[2][1] = C(5);
  // 5 and -5 print in their own cells, but their total is 0. The total cell is therefore blank,
  // and so are the shares, which have no total to be taken from.
  c.Formwork[2][2] = C(-5);
  c.Earthwork[10][1] = C(3);
  // Three equal amounts of 1.1235 print as 1.12 with a share of 33.3 each. The shares come from
  // the stored amounts and not from the printed texts.
  c.Concrete[3][1] = c.Concrete[3][2] = c.Concrete[3][3] = C(1.123456);
  BuildMemberTotalTable(c, s);
  EXPECT_EQ(s.FormworkText[2][1], "      5.00");
  EXPECT_EQ(s.FormworkText[2][16], "");
  EXPECT_EQ(s.FormworkPct[2][1], "");
  EXPECT_EQ(s.ConcreteText[3][1], "      1.12");
  EXPECT_EQ(s.ConcretePct[3][1], " 33.3");
  EXPECT_EQ(s.EarthworkText[10][1], "      3.00");
  EXPECT_EQ(s.EarthworkPct[10][16], " 100.0");
}

TEST(PrintAllRebarSheet, SlotsOfTheKindsInUseAndThePageFlags) {
  TRebarSheetRec s;
  TPrintDataRec none = Data();
  // The total weight column 21 is filled even when no kind is in use, but it does not by itself
  // make a page worth printing.
  none.RebarKgTotal[1] = C(100);
  BuildRebarTotalTable(none, s);
  EXPECT_EQ(s.FirstPageEmpty, 1);
  EXPECT_EQ(s.SecondPageEmpty, 1);
  EXPECT_EQ(s.RebarText[21][1], "    100.00");

  TPrintDataRec d = Data();
  // Kinds in use are moved together in kind order, so kinds 3 and 7 take sheet columns 1 and 2.
  // Below, the data is indexed by kind and the sheet by column.
  for (int k : {3, 7}) {
    d.RebarFlags[k] = 1;
    d.RebarNames[k] = "D" + std::to_string(10 + k);
  }
  d.Rebar[3][1] = C(40);
  d.Rebar[9][1] = C(99);  // not in use: left out
  d.LossRates[3] = C(1234.5);
  d.UnitWeights[3] = C(1200);
  // The weight column takes its total and shares from these: 300 + 100 = 400, and 300 / 400 =
  // 75.0.
  d.RebarKgTotal[1] = C(300);
  d.RebarKgTotal[2] = C(100);
  BuildRebarTotalTable(d, s);
  EXPECT_EQ(s.RebarNames[1], "D13");
  EXPECT_EQ(s.RebarNames[2], "D17");
  EXPECT_EQ(s.RebarNames[3], "");
  EXPECT_EQ(s.RebarText[1][1], "     40.00");
  EXPECT_EQ(s.RebarText[1][16], "     40.00");
  EXPECT_EQ(s.RebarText[2][1], "");  // in use, no amount: empty cells
  // The asterisks are set for unused columns too, here the last one, so that the rows look
  // complete on both pages. The weight column 21 has none.
  EXPECT_EQ(s.RebarText[20][17], "***********");
  EXPECT_EQ(s.RebarText[20][19], "***********");
  EXPECT_EQ(s.RebarText[21][17], "");
  EXPECT_EQ(s.RebarText[1][18], "  1,200.00");
  EXPECT_EQ(s.RebarText[1][21], "      1.23");
  EXPECT_EQ(s.RebarText[21][20], "  1,234.50");
  EXPECT_EQ(s.RebarText[21][16], "    400.00");
  EXPECT_EQ(s.RebarText[22][1], " 75.0");
  EXPECT_EQ(s.RebarText[22][16], " 100.0");
  // Shares run up to the total in slot 16; the weight rows below it have none.
  EXPECT_EQ(s.RebarText[22][18], "");
  EXPECT_EQ(s.FirstPageEmpty, 0);
  EXPECT_EQ(s.SecondPageEmpty, 1);

  // Eleven kinds in use: the eleventh opens the second page.
  TPrintDataRec e = Data();
  for (int k = 1; k <= 11; ++k) {
    e.RebarFlags[k] = 1;
    e.Rebar[k][2] = C(k);
  }
  BuildRebarTotalTable(e, s);
  EXPECT_EQ(s.FirstPageEmpty, 0);
  EXPECT_EQ(s.SecondPageEmpty, 0);
  // The eleventh kind is still flagged as in use but has no amount. A page therefore counts as
  // filled by its amounts and not by its flags.
  e.Rebar[11][2] = C(0);
  BuildRebarTotalTable(e, s);
  EXPECT_EQ(s.SecondPageEmpty, 1);
}

// The two pages show 40 weld kinds. With 45 in use the last five have no column, but their amounts
// still have to be in the totals, otherwise the printed sum would be too low.
TEST(PrintAllRebarSheet, WeldSlotsCountsAndKindsBeyondTheTwoPages) {
  TPrintDataRec d = Data();
  for (int k = 1; k <= 45; ++k) {
    d.WeldFlags[k] = 1;
    d.WeldNames[k] = "W" + std::to_string(k);
  }
  d.Weld[1][1] = C(3);
  d.Weld[2][1] = C(2.5);
  d.Weld[45][1] = C(4.5);
  TRebarSheetRec s;
  BuildRebarTotalTable(d, s);
  EXPECT_EQ(s.WeldKindsInUse, 45);
  EXPECT_EQ(s.WeldText[1][1], "    3");
  EXPECT_EQ(s.WeldText[2][1], "   2.5");
  // Column 62 is the sum over the kinds: 3 + 2.5 + 4.5 = 10, with slot 45 included. The sum is
  // whole, so it prints without a decimal although two of its parts have one.
  EXPECT_EQ(s.WeldText[62][1], "        10");
  EXPECT_EQ(s.WeldText[62][16], "        10");
  EXPECT_EQ(s.WeldText[63][1], " 100.0");
  EXPECT_EQ(s.WeldNames[45], "W45");
  EXPECT_EQ(s.FirstPageEmpty, 0);
  EXPECT_EQ(s.SecondPageEmpty, 1);  // slot 45 is on no page
  // Exactly 40 kinds fit, so there is nothing to tell. With 45 the message names the 45 - 40 = 5
  // that are not printed.
  EXPECT_EQ(WeldOverflowText(40), "");
  EXPECT_EQ(WeldOverflowText(45),
            "圧接の種類が 45 種類あります。\r\rそのうち 5 種類は合計に含まれますが、\r\r鉄筋総計表には印刷されません。\r\r");
}

// --- frame and helpers ---

PageContext Context() {
  // The clock is a fixed function, so the page heading is the same text on each run and can be
  // compared exactly.
  PageContext c;
  c.clock = [] { return PageDateTime{2027, 2, 1, 9, 5, 3}; };
  c.miscNames = kMisc;
  return c;
}

// Finds the draws whose text matches exactly, padding blanks included, in the order they were
// made. Tests that pick a match by index rely on this order.
std::vector<CanvasCall> Texts(const RecordingCanvas& c, const std::string& text) {
  std::vector<CanvasCall> out;
  for (const CanvasCall& call : c.CallsOf("DrawText"))
    if (call.text == text) out.push_back(call);
  return out;
}

// Left, top, right and bottom of a recorded call; for DrawText the format flags follow in args[4].
std::vector<int> Box(const CanvasCall& call) { return {call.args[0], call.args[1], call.args[2], call.args[3]}; }

// A grid position is the cell size times one more than the index, cut to whole units: 404 × 45 =
// 18180 for index 44, 442 × 9.5 = 4199, and 688 × 4.6 = 3164.8 becomes 3164.
TEST(PrintAllFrame, CellPositionsAndHeading) {
  EXPECT_EQ(PrtCellPos(404, 0), 404);
  EXPECT_EQ(PrtCellPos(404, 44), 18180);
  EXPECT_EQ(PrtCellPos(442, 8.5), 4199);
  EXPECT_EQ(PrtCellPos(688, 3.6), 3164);
  EXPECT_EQ(PageHeadingText({2027, 2, 1, 9, 5, 3}, 7), "2027/02/01 09:05:03  Page;  7");
  EXPECT_EQ(PageHeadingText({2027, 2, 1, 9, 5, 3}, 123), "2027/02/01 09:05:03  Page;123");

  // The canvas size and resolution stand for the printer page; the sheet itself is laid out in
  // logical units of 18600 × 13800 that are mapped onto it.
  RecordingCanvas canvas({7016, 4960}, 600);
  TProjectListRec list;
  PrintProjectList(canvas, 7006, 4950, 1, list, 7, Context());
  auto heading = Texts(canvas, "2027/02/01 09:05:03  Page;  7");
  ASSERT_EQ(heading.size(), 1u);
  // The heading cell 12524..18180 x 552..1104, less 50 units each side.
  EXPECT_EQ(Box(heading[0]), (std::vector<int>{12574, 552, 18130, 1104}));
  EXPECT_EQ(heading[0].args[4], int(text_format::Right | text_format::Top | text_format::SingleLine));
  EXPECT_EQ(heading[0].font.face, "ＭＳ ゴシック");
  const auto maps = canvas.Lines("SetMapMode");
  // One switch to the scaled mode and one back. The caller's canvas has to be in text mode again
  // afterwards, as the last check confirms.
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(canvas.CallsOf("SetViewportOrg").front().args, (std::vector<int>{200, 0}));
  EXPECT_EQ(canvas.CallsOf("SetWindowExt").front().args, (std::vector<int>{18600, 13800}));
  // The origin moves 200 pixels to the right and the width shrinks by the same amount, 7006 - 200
  // = 6806, so the right edge stays on the page.
  EXPECT_EQ(canvas.CallsOf("SetViewportExt").front().args, (std::vector<int>{6806, 4950}));
  EXPECT_EQ(canvas.GetMapMode(), MapMode::Text);
}

// The size search has to end at the same result whatever font size the canvas had before, so
// starts below, at and above the fit are tried.
TEST(PrintAllFrame, TextIsFittedOnePointBelowTheLargestFit) {
  // At 72 pixels per inch a text is `size` units high and each byte half that wide.
  for (int start : {5, 299, 300, 800}) {
    RecordingCanvas canvas({2000, 2000}, 72);
    canvas.SetFontSize(start);
    PrtCellText(canvas, 0, 0, 1100, 400, 22, 0, "AB");  // height limit 300, width 1000
    EXPECT_EQ(canvas.FontSize(), 299) << start;
  }
  RecordingCanvas wide({2000, 2000}, 72);
  // Ten bytes at half the size each are 5 × size wide, and 5 × 40 just fits the 200. The result is
  // one point less, 39.
  PrtCellText(wide, 0, 0, 300, 1000, 22, 0, "ABCDEFGHIJ");  // width 200 → size 40 fits
  EXPECT_EQ(wide.FontSize(), 39);
  // Fits nowhere: drawn at one point, clipped.
  RecordingCanvas tiny({2000, 2000}, 72);
  // The cell is 50 units high, less than the 100 that are taken off for the limit, so no size can
  // fit. The search has to stop at one point instead of running on to zero.
  PrtCellText(tiny, 0, 0, 120, 50, 22, 0, "ABC");
  EXPECT_EQ(tiny.FontSize(), 1);
  ASSERT_EQ(tiny.CallsOf("DrawText").size(), 1u);
  EXPECT_EQ(tiny.CallsOf("DrawText")[0].args[4] & int(text_format::NoClip), 0);
}

// An empty cell is still filled, over its full area without the side margins, but it draws no text
// and leaves the font size alone. The brush is set back to clear so that later drawing is not
// filled by accident.
TEST(PrintAllFrame, EmptyTextAndFill) {
  RecordingCanvas canvas({2000, 2000}, 72);
  canvas.SetFontSize(17);
  PrtCellText(canvas, 100, 200, 900, 600, 22, 1, "");
  EXPECT_EQ(canvas.FontSize(), 17);
  EXPECT_TRUE(canvas.CallsOf("DrawText").empty());
  const auto fills = canvas.CallsOf("FillRect");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].args, (std::vector<int>{100, 200, 900, 600}));
  EXPECT_EQ(fills[0].brush.colour, Rgb(207, 207, 207));
  EXPECT_EQ(canvas.GetBrush().style, BrushStyle::Clear);
  RecordingCanvas clear({2000, 2000}, 72);
  // With fill 0 there is no rectangle. The text box is narrowed by 50 units at the left and right
  // and keeps the full height.
  PrtCellText(clear, 100, 200, 900, 600, 22, 0, "x");
  EXPECT_TRUE(clear.CallsOf("FillRect").empty());
  EXPECT_EQ(Box(clear.CallsOf("DrawText")[0]), (std::vector<int>{150, 200, 850, 600}));
}

// The tens digit gives the horizontal place (left, centre, right) and the units digit the vertical
// one (top, middle, bottom). Codes outside the nine fall back to left and top without the
// single-line flag.
TEST(PrintAllFrame, TheNineAlignCodes) {
  using namespace text_format;
  const std::pair<int, unsigned> cases[] = {
      {11, Left | Top | SingleLine},    {12, Left | VCenter | SingleLine},   {13, Left | Bottom | SingleLine},
      {21, Center | Top | SingleLine},  {22, Center | VCenter | SingleLine}, {23, Center | Bottom | SingleLine},
      {31, Right | Top | SingleLine},   {32, Right | VCenter | SingleLine},  {33, Right | Bottom | SingleLine},
      {44, Left | Top},                 {0, Left | Top},
  };
  for (const auto& [align, format] : cases) {
    RecordingCanvas canvas({2000, 2000}, 72);
    PrtCellText(canvas, 0, 0, 1000, 400, align, 0, "x");
    EXPECT_EQ(canvas.CallsOf("DrawText").at(0).args[4], int(format)) << align;
  }
}

// --- page printers ---

std::vector<std::vector<int>> Lines(const RecordingCanvas& c) {
  // Rebuilds the drawn lines from the recorded moves: start, end, pen width, pen style.
  std::vector<std::vector<int>> out;
  Point from;
  for (const CanvasCall& call : c.Calls()) {
    if (call.op == "MoveTo") from = {call.args[0], call.args[1]};
    if (call.op == "LineTo") {
      out.push_back({from.x, from.y, call.args[0], call.args[1], call.pen.width, int(call.pen.style)});
      // The end of a line is the start of the next, so a chain of LineTo calls after one MoveTo
      // comes out as separate segments.
      from = {call.args[0], call.args[1]};
    }
  }
  return out;
}

// Matches all six numbers exactly, direction included: a line drawn from the other end is not
// found.
bool HasLine(const RecordingCanvas& c, std::vector<int> line) {
  for (const auto& l : Lines(c))
    if (l == line) return true;
  return false;
}

// Rows 4 and 9 are packed to entries 01 and 02 before printing, so the second project is looked
// for on the second printed row and not on the ninth.
TEST(PrintAllPages, ProjectListHasTwentyRowsWithGreyNumbers) {
  TProjectListRec list;
  std::vector<ProjectRow> rows(21);
  rows[4] = {"第一物件", "/data/一"};
  rows[9] = {"第二物件", "/data/二"};
  Print_NameMove(rows, list);
  RecordingCanvas canvas({7016, 4960}, 600);
  PrintProjectList(canvas, 7006, 4950, 1, list, 1, Context());
  EXPECT_EQ(canvas.CallsOf("FillRect").size(), 23u);  // 3 heads + 20 numbers
  auto no2 = Texts(canvas, "02");
  ASSERT_EQ(no2.size(), 1u);
  EXPECT_EQ(Box(no2[0]), (std::vector<int>{404 + 50, 4 * 552, 2020 - 50, 5 * 552}));
  // The name shares the row of its number, 4 × 552 to 5 × 552, in the cell 2020 to 10100 less 50
  // units each side.
  EXPECT_EQ(Box(Texts(canvas, "第二物件").at(0)), (std::vector<int>{2070, 4 * 552, 10050, 5 * 552}));
  EXPECT_EQ(Texts(canvas, "選択物件一覧表").size(), 1u);
  // The bottom edge lies at 23 × 552 = 12696, below the twentieth row. The outer frame is solid
  // and 25 wide, the inner column line dotted and 10 wide.
  EXPECT_TRUE(HasLine(canvas, {404, 12696, 18180, 12696, 25, int(PenStyle::Solid)}));
  EXPECT_TRUE(HasLine(canvas, {10100, 552 * 2, 10100, 12696, 10, int(PenStyle::Dot)}));
  // Grey fill of the last number cell: row 20 on row lines 21..22.
  EXPECT_EQ(canvas.CallsOf("FillRect").back().args, (std::vector<int>{404, 552 * 22, 2020, 552 * 23}));
}

TEST(PrintAllPages, BuildingSummaryNarrowCellsCrossesAndMiscCaptions) {
  TPrintDataRec d = Data("1");
  // Slot 13 is the first that is captioned with a misc name. The loss weight of 1000 kg is exactly
  // one tonne, so the tonne cells can be found by their text "1.00".
  d.Concrete[1][13] = C(5);
  d.LossRates[1] = C(1000);
  TBuildingSummaryRec s;
  BuildBuildingSummary(d, s);
  RecordingCanvas canvas({7016, 4960}, 600);
  PrintBuildingSummary(canvas, 7006, 4950, 1, s, 2, Context());
  const auto stars = Texts(canvas, "*******");
  ASSERT_EQ(stars.size(), 8u);
  // Row 19 on grid rows 21..22, rebar column 1 narrowed to 8.5..9.5.
  EXPECT_EQ(Box(stars[0]), (std::vector<int>{PrtCellPos(442, 8.5) + 50, PrtCellPos(372, 21),
                                             PrtCellPos(442, 9.5) - 50, PrtCellPos(372, 22)}));
  EXPECT_EQ(Texts(canvas, "***********").size(), 8u);
  EXPECT_EQ(Texts(canvas, "％").size(), 2u + 8u + 1u + 10u);
  // These captions are not in the built sheet record; they reach the printer through the page
  // context.
  for (const char* misc : {"雑A", "雑B", "雑C"}) EXPECT_EQ(Texts(canvas, misc).size(), 1u) << misc;
  // The crossed cells of column 9 and the weight column.
  for (double c : {24.0, 26.0})
    for (double r : {19.0, 21.0}) {
      EXPECT_TRUE(HasLine(canvas, {PrtCellPos(442, c), PrtCellPos(372, r), PrtCellPos(442, c + 2),
                                   PrtCellPos(372, r + 1), 10, int(PenStyle::Solid)}));
      EXPECT_TRUE(HasLine(canvas, {PrtCellPos(442, c + 2), PrtCellPos(372, r), PrtCellPos(442, c),
                                   PrtCellPos(372, r + 1), 10, int(PenStyle::Solid)}));
    }
  EXPECT_EQ(Texts(canvas, "総集計表（Ｋｇ計）").size(), 1u);
  // Row 21 of kind 1, of the weight column, and the rebar tonnes of row 19.
  EXPECT_EQ(Texts(canvas, "      1.00").size(), 3u);
  // The value of slot 13 in row 13 (grid 15..16), columns 2..4.
  EXPECT_EQ(Box(Texts(canvas, "      5.00").at(0)), (std::vector<int>{PrtCellPos(442, 2) + 50, PrtCellPos(372, 15),
                                                                       PrtCellPos(442, 4) - 50, PrtCellPos(372, 16)}));
}

TEST(PrintAllPages, MemberTotalsGroupColumns) {
  TPrintDataRec d = Data();
  // Earthwork type 10 and formwork kind 5 are the last of their groups, so an error in the column
  // arithmetic would add up and show here.
  d.Earthwork[10][1] = C(3);
  d.Formwork[5][15] = C(7);
  TMemberTotalSheetRec s;
  BuildMemberTotalTable(d, s);
  RecordingCanvas canvas({7016, 4960}, 600);
  PrintMemberTotals(canvas, 7006, 4950, 1, s, 3, Context());
  const int cw = 465, rh = 336;
  // Earthwork type 10, slot 1 in columns 29-31, share in 31-32.
  const auto amounts = Texts(canvas, "      3.00");
  ASSERT_EQ(amounts.size(), 2u);  // slot 1 and the type total
  EXPECT_EQ(Box(amounts[0]), (std::vector<int>{PrtCellPos(cw, 29) + 50, PrtCellPos(rh, 23), PrtCellPos(cw, 31) - 50,
                                               PrtCellPos(rh, 24)}));
  EXPECT_EQ(Box(amounts[1]), (std::vector<int>{PrtCellPos(cw, 29) + 50, PrtCellPos(rh, 38), PrtCellPos(cw, 31) - 50,
                                               PrtCellPos(rh, 39)}));
  // Formwork kind 5 is group 10 (columns 32-34); the formwork sums group 11 (35-37).
  const auto form = Texts(canvas, "      7.00");
  // One amount is printed four times: its own cell, the sum of the kinds beside it, then both
  // again in the total row. The third is thus the first in row 18.
  ASSERT_EQ(form.size(), 4u);
  EXPECT_EQ(form[0].args[0], PrtCellPos(cw, 32) + 50);
  EXPECT_EQ(form[1].args[0], PrtCellPos(cw, 35) + 50);
  EXPECT_EQ(form[2].args[1], PrtCellPos(rh, 18));
  // The sheet has an upper and a lower block, each with its own member captions, so a misc name
  // occurs twice.
  EXPECT_EQ(Texts(canvas, "雑C").size(), 2u);
  EXPECT_EQ(Texts(canvas, "残土").size(), 1u);
  EXPECT_EQ(Texts(canvas, "小計").size(), 22u);
}

// No amounts are set; names and flags are enough to fill the heads. Twelve rebar and 22 weld kinds
// go past the 10 and 20 columns of the first page, so the second starts with R11 and W21 in the
// same cells.
TEST(PrintAllPages, RebarPagesShowTheirSlotColumns) {
  TPrintDataRec d = Data();
  for (int k = 1; k <= 12; ++k) {
    d.RebarFlags[k] = 1;
    d.RebarNames[k] = "R" + std::to_string(k);
  }
  for (int k = 1; k <= 22; ++k) {
    d.WeldFlags[k] = 1;
    d.WeldNames[k] = "W" + std::to_string(k);
  }
  TRebarSheetRec s;
  BuildRebarTotalTable(d, s);
  const int cw = 688, rh = 300;
  struct Case {
    int mode;
    std::string firstRebar, lastRebar, firstWeld, lastWeld;
  };
  // The mode selects the page, 11 the first and 12 the second. Empty names mean that the last
  // column of the second page has no kind.
  const Case cases[] = {{11, "R1", "R10", "W1", "W20"}, {12, "R11", "", "W21", ""}};
  for (const Case& c : cases) {
    RecordingCanvas canvas({7016, 4960}, 600);
    PrintRebarTotalSheet(canvas, 7006, 4950, c.mode, s, 4, Context());
    EXPECT_EQ(Box(Texts(canvas, c.firstRebar).at(0)),
              (std::vector<int>{PrtCellPos(cw, 2) + 50, PrtCellPos(rh, 2), PrtCellPos(cw, 4) - 50, PrtCellPos(rh, 3)}));
    EXPECT_EQ(Box(Texts(canvas, c.firstWeld).at(0)), (std::vector<int>{PrtCellPos(cw, 2) + 50, PrtCellPos(rh, 27),
                                                                      PrtCellPos(cw, 3) - 50, PrtCellPos(rh, 28)}));
    // An empty name is not drawn, so looking it up would find no call and at(0) would throw.
    if (!c.lastRebar.empty()) {
      // Rebar columns are two grid columns wide, so the tenth starts at 2 + 9 × 2 = 20. Weld
      // columns are one wide, and the twentieth starts at 2 + 19 = 21.
      EXPECT_EQ(Texts(canvas, c.lastRebar).at(0).args[0], PrtCellPos(cw, 20) + 50);
    }
    if (!c.lastWeld.empty()) {
      EXPECT_EQ(Texts(canvas, c.lastWeld).at(0).args[0], PrtCellPos(cw, 21) + 50);
    }
    // Ten columns of asterisks in two rows, the loss rate in its narrow cell.
    const auto stars = Texts(canvas, "***********");
    ASSERT_EQ(stars.size(), 20u);
    // Each column draws its two asterisk cells one after the other, so index 1 is the lower cell
    // of the first column, which ends at grid position 3.6 instead of 4.
    EXPECT_EQ(stars[1].args[2], PrtCellPos(cw, 3.6) - 50);
    EXPECT_EQ(Texts(canvas, "雑B").size(), 2u);
    EXPECT_EQ(Texts(canvas, "径別計").size(), 1u);
    // The weight column behind the ten diameters has no asterisks; its cell is crossed out with
    // lines instead.
    EXPECT_TRUE(HasLine(canvas, {PrtCellPos(cw, 22), PrtCellPos(rh, 19), PrtCellPos(cw, 24), PrtCellPos(rh, 20), 10,
                                 int(PenStyle::Solid)}));
  }
}

}  // namespace
}  // namespace mirn
