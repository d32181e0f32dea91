// The formula sheet printout on the recording printer and into a PDF file.
#include <gtest/gtest.h>

#include <algorithm>

#include "formulaitems/opt_print.h"
#include "opt_fixture.h"
#include "platform/printer.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_printer.h"

namespace mirn {
namespace {

// The recording printer's landscape page: 6826 x 4760 pixels, so left 200,
// top 595, line height 130, header columns 389 and row columns 509 wide,
// texts 29 below the line top.
constexpr int kLeft = 200, kTop = 595, kLineH = 130, kColA = 389, kColB = 509, kLift = 29;
constexpr int LineTop(int line) { return kTop + line * kLineH; }

// Prints sheets built in memory and checks the drawing calls the recording printer kept. Each test
// fills s_.Entries, installs a printer for its own scope and calls PrintOptSheets, then looks
// texts up by their exact position.
class OptPrintTest : public ::testing::Test {
 protected:
  // The project title is set because it is printed below the frame.
  void SetUp() override {
    test::SetUpOptProgram();
    Program().ProjectHeader.SetStrAt(TProjectHeaderRec::kProjectTitle, TProjectHeaderRec::kProjectTitleCap,
                                     "見本邸新築工事");
    s_.Kind = 1;
  }
  // An entry without rows, which prints as its header line alone. The floors 1 and 3 come out as
  // "基礎 ～ 2F/3G" and the member count as "×2".
  static TOptEntry Entry(const std::string& name) {
    TOptEntry e;
    e.SetSectionIndex(kNoSection);
    e.SetName(name);
    e.SetMemberCount(2);
    e.SetFromFloor(1);
    e.SetToFloor(3);
    return e;
  }
  // For concrete and formwork rows; rebar rows take a bar kind and counts instead, and earthwork
  // rows have no kind. Rows count from 0.
  static void PlainRow(TOptEntry& e, int grid, int row, int kind, const std::string& formula, const std::string& mult,
                       const std::string& memo = "") {
    e.SetRowKind(grid, row, kind);
    e.SetFormula(grid, row, formula);
    e.SetMultiplier(grid, row, mult);
    e.SetRowMemo(grid, row, memo);
  }
  // The texts drawn on a line (y of its texts), left to right.
  std::vector<std::pair<int, std::string>> TextsAt(const RecordingCanvas& c, int y) {
    // The height must match exactly, which keeps a block's label apart from the texts of the same
    // line. The recorder holds all pages together, so this suits printouts of one page only.
    std::vector<std::pair<int, std::string>> out;
    for (const CanvasCall& call : c.CallsOf("TextOut")) {
      if (call.args[1] == y) out.emplace_back(call.args[0], call.text);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  int Count(RecordingPrinter& p, const std::string& op) {
    return static_cast<int>(p.Recorder().Lines(op).size());
  }

  OptSheet s_{"."};
  TSpecTypeRec spec_;
  test::ScopedDialogs dialogs_;
};

TEST_F(OptPrintTest, HeaderLineThenRowsTwoALineEachBlockOnANewLine) {
  TOptEntry e = Entry("E1");
  e.SetNumeral(0, 1.5f);
  e.SetAnchorLength(40);
  e.SetJointLength(35);
  e.SetExtraLength(10);
  e.SetGasWeldKind(5);
  e.SetMemo("玄関");
  PlainRow(e, kGridConcrete, 0, 1, "A*2", "1", "壁");
  // Row 3 follows row 0 directly: the empty rows between them take no space, so the two share a
  // line and row 5 starts the next one.
  PlainRow(e, kGridConcrete, 3, 3, "1.2", "2");
  PlainRow(e, kGridConcrete, 5, 2, "3", "1");
  PlainRow(e, kGridConcrete, 6, 2, "", "1");  // no formula: not printed
  PlainRow(e, kGridFormwork, 0, 1, "4", "1");
  e.SetBarKind(0, 2);
  e.SetFormula(kGridRebar, 0, "2");
  e.SetMultiplier(kGridRebar, 0, "3");
  e.SetAnchorCount(0, 1);
  e.SetJointCount(0, 2);
  // Row 0 of this grid stays empty, so row 1 has to come out as the first of its block.
  e.SetFormula(kGridSurplus, 1, "5");
  e.SetMultiplier(kGridSurplus, 1, "1");
  e.SetFormula(kGridExcavation, 0, "6");
  e.SetMultiplier(kGridExcavation, 0, "1");
  s_.Entries.push_back(e);
  // Row kinds count from 1 and these names from 0, so kind 1 prints "Fc21" and kind 2 "Fc24". Kind
  // 3 gets no name here and prints as "( 3 )".
  spec_.SetConcreteTypeName(0, "Fc21");
  spec_.SetConcreteTypeName(1, "Fc24");
  test::ScopedPrinter printer;
  PrintOptSheets(s_, 1, spec_);
  RecordingCanvas& c = printer->Recorder();
  EXPECT_EQ(printer->Jobs(), 1);
  EXPECT_EQ(printer->GetOrientation(), Orientation::Landscape);

  // Line 0: the header.
  const auto header = TextsAt(c, LineTop(0) + kLift);
  // Column n starts at 210 + n * 389, the 10 being an inset from the left edge. Nothing starts in
  // column 4, because the floor range takes two columns.
  const std::vector<std::pair<int, std::string>> expectedHeader = {
      {210, "No  1"},          {210 + kColA, " E1"},          {210 + 2 * kColA, "×2"},
      {210 + 3 * kColA, "基礎 ～ 2F/3G"}, {210 + 5 * kColA, "A= 1.500"}, {210 + 6 * kColA, "B= 0.000"},
      {210 + 7 * kColA, "C= 0.000"}, {210 + 8 * kColA, "定着 40d"}, {210 + 9 * kColA, "継手 35d"},
      {210 + 10 * kColA, "余長 10d"}, {210 + 11 * kColA, "圧接 D22～"}, {210 + 12 * kColA, "玄関"}};
  EXPECT_EQ(header, expectedHeader);
  // Line 1: the label, then concrete rows 1 and 4 side by side (A = 1.5).
  EXPECT_EQ(TextsAt(c, LineTop(1)), (std::vector<std::pair<int, std::string>>{{210, "コンクリート"}}));
  // The left row uses columns 1 to 6 and the right one 7 to 12, with two columns for each formula.
  // The results are 1.5 * 2 * 1 and 1.2 * 2. An empty memo is still drawn, as an empty text.
  const std::vector<std::pair<int, std::string>> line1 = {
      {210 + kColB, "Fc21"},           {210 + 2 * kColB, "A*2"},          {210 + 4 * kColB, " × 1"},
      {210 + 5 * kColB, " ＝ 3.000"},  {210 + 6 * kColB, "壁"},           {210 + 7 * kColB, "( 3 )"},
      {210 + 8 * kColB, "1.2"},        {210 + 10 * kColB, " × 2"},        {210 + 11 * kColB, " ＝ 2.400"},
      {210 + 12 * kColB, ""}};
  EXPECT_EQ(TextsAt(c, LineTop(1) + kLift), line1);
  // Line 2: the third concrete row alone; line 3: the formwork block.
  EXPECT_EQ(TextsAt(c, LineTop(2) + kLift).size(), 5u);
  EXPECT_EQ(TextsAt(c, LineTop(2) + kLift)[0], std::make_pair(210 + kColB, std::string("Fc24")));
  EXPECT_EQ(TextsAt(c, LineTop(3)), (std::vector<std::pair<int, std::string>>{{210, "型枠"}}));
  EXPECT_EQ(TextsAt(c, LineTop(3) + kLift)[0], std::make_pair(210 + kColB, std::string("型枠1")));
  // Line 4: rebar, the counts a third of a column further.
  EXPECT_EQ(TextsAt(c, LineTop(4)), (std::vector<std::pair<int, std::string>>{{210, "鉄筋"}}));
  // The shift is 509 / 3 = 169 in whole pixels, so the formula starts at 210 + 509 + 169 = 888
  // instead of at column 2.
  const auto rebar = TextsAt(c, LineTop(4) + kLift);
  ASSERT_GE(rebar.size(), 4u);
  EXPECT_EQ(rebar[0], std::make_pair(210 + kColB, std::string("D13")));
  EXPECT_EQ(rebar[1], std::make_pair(210 + kColB + kColB / 3, std::string("2")));
  // The extra-length count was never set and prints as 0.
  EXPECT_EQ(rebar[2], std::make_pair(210 + 3 * kColB + kColB / 3, std::string("定1継2余0")));
  // (2 + 40 x 0.013 + 35 x 0.013 x 2) x 3: one anchorage, and two joints as D13
  // is thinner than the gas-welded D22.
  EXPECT_EQ(rebar[4].second, " ＝ 10.290");
  // Lines 5 and 6: 根伐, then 残土 (the print order), each on its own line.
  EXPECT_EQ(TextsAt(c, LineTop(5)), (std::vector<std::pair<int, std::string>>{{210, "根伐"}}));
  EXPECT_EQ(TextsAt(c, LineTop(6)), (std::vector<std::pair<int, std::string>>{{210, "残土"}}));
  // Column 1 stays empty for earthwork, so the first text is the formula in column 2.
  EXPECT_EQ(TextsAt(c, LineTop(6) + kLift)[0], std::make_pair(210 + 2 * kColB, std::string("5")));
  EXPECT_TRUE(TextsAt(c, LineTop(7) + kLift).empty());
  // Left-half rules: earthwork rows get the third vertical rule.
  int verticals = 0;
  for (const CanvasCall& call : c.CallsOf("LineTo")) {
    if (call.args[0] == kLeft + 13 * kColB && call.args[1] == LineTop(5) + kLineH) ++verticals;
  }
  EXPECT_EQ(verticals, 1);
  // Font and pen of the whole printout.
  for (const CanvasCall& call : c.CallsOf("TextOut")) EXPECT_EQ(call.font.size, 8) << call.text;
  EXPECT_EQ(c.CallsOf("LineTo").front().pen.width, 3);
}

// The page limit follows from the geometry: the frame's bottom is at 4760 - 130 = 4630, and 31
// lines end at 595 + 31 * 130 = 4625, while a 32nd would end at 4755. Hence 1500 entries need 49
// pages. Exactly 31 must not start a second page, and no entries give no job at all.
TEST_F(OptPrintTest, EachPageIsAJobAndNoPageHoldsOnlyItsFrame) {
  struct Case {
    int entries, jobs;
  };
  // An entry without rows is one line; 31 lines fill one page.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{31, 1}, Case{32, 2}, Case{40, 2}, Case{1500, 49}}) {
    s_.Entries.assign(static_cast<std::size_t>(c.entries), Entry("N"));
    // A new printer for each case lets its counts start from zero.
    test::ScopedPrinter printer;
    PrintOptSheets(s_, 1, spec_);
    EXPECT_EQ(printer->Jobs(), c.jobs) << c.entries;
    EXPECT_EQ(Count(*printer, "BeginDoc"), c.jobs) << c.entries;
    EXPECT_EQ(Count(*printer, "EndDoc"), c.jobs) << c.entries;
    EXPECT_EQ(Count(*printer, "NewPage"), 0) << c.entries;
    if (c.entries == 40) {
      // Lines 32 to 40 on the second page, from its top line.
      const auto& calls = printer->Recorder().Calls();
      // With one job per page, the second BeginDoc marks where page two starts among the recorded
      // calls.
      auto second = std::find_if(calls.begin(), calls.end(), [n = 0](const CanvasCall& k) mutable {
        return k.op == "BeginDoc" && ++n == 2;
      });
      int numbers = 0;
      for (auto it = second; it != calls.end(); ++it) {
        if (it->op == "TextOut" && it->text.rfind("No  ", 0) == 0) {
          // Positions start again at the top while the numbering runs on: "No  32" is drawn at 595
          // + 29 = 624.
          EXPECT_EQ(it->args[1], LineTop(numbers) + kLift);
          EXPECT_EQ(it->text, "No  " + std::to_string(32 + numbers));
          ++numbers;
        }
      }
      EXPECT_EQ(numbers, 9);
    }
    if (c.entries == 1500) {
      int last = 0;
      for (const CanvasCall& k : printer->Recorder().CallsOf("TextOut")) {
        // The number starts after the four characters of the prefix.
        if (k.text.rfind("No  ", 0) == 0) last = std::stoi(k.text.substr(4));
      }
      EXPECT_EQ(last, 1500);  // every entry, none left out
    }
  }
}

TEST_F(OptPrintTest, FrameAndTitlesOfTheKinds) {
  EXPECT_EQ(OptPageTitle(1), "基礎<計算式>");
  EXPECT_EQ(OptPageTitle(8), "階段<計算式>");
  EXPECT_EQ(OptPageTitle(9), "雑１<計算式>");
  // For the misc kinds the name's index is the kind minus 8, so kind 11 reads name 3.
  Program().MiscNames[3] = "手摺壁パラペ";
  EXPECT_EQ(OptPageTitle(11), "手摺壁パラペ<計算");  // 18 bytes
  // Counting two bytes for a full-width character and one for a half-width one, this name and the
  // suffix make 10 + 8 = 18 and fit whole. The title before came to 12 + 8 = 20 and lost its end.
  Program().MiscNames[2] = "ｱｲｳｴｵｶｷｸｹｺ";
  EXPECT_EQ(OptPageTitle(10), "ｱｲｳｴｵｶｷｸｹｺ<計算式>");

  s_.Entries.push_back(Entry("Z"));
  test::ScopedPrinter printer;
  // The kind passed in differs from the 1 of SetUp, and the sheet is left on the new one.
  PrintOptSheets(s_, 9, spec_);
  EXPECT_EQ(s_.Kind, 9);
  RecordingCanvas& c = printer->Recorder();
  const int bottom = 4760 - kLineH;
  const std::vector<std::pair<int, std::string>> above = {{210, "雑１<計算式>"}};
  EXPECT_EQ(TextsAt(c, kTop - 100), above);
  // The division is done first and in whole pixels: 6826 / 5 = 1365, times 4 gives 5460.
  const std::vector<std::pair<int, std::string>> below = {{210, "見本邸新築工事"}, {6826 / 5 * 4, "雑１<計算式>"}};
  EXPECT_EQ(TextsAt(c, bottom + 8), below);
  const auto lines = c.CallsOf("LineTo");
  ASSERT_GE(lines.size(), 4u);
  // The frame is drawn clockwise from its top left corner and closes there.
  EXPECT_EQ(lines[0].args, (std::vector<int>{6825, kTop}));
  EXPECT_EQ(lines[1].args, (std::vector<int>{6825, bottom - 1}));
  EXPECT_EQ(lines[2].args, (std::vector<int>{kLeft, bottom - 1}));
  EXPECT_EQ(lines[3].args, (std::vector<int>{kLeft, kTop}));
}

// The sheet being printed also holds the entry in edit. Here that is a new one, at index 3 behind
// three stored entries and not yet linked to a stair record, so no stored copy could bring it
// back.
TEST_F(OptPrintTest, PrintingLeavesTheEntryInEditAsItWas) {
  for (int i = 0; i < 3; ++i) {
    TOptEntry e = Entry("S" + std::to_string(i));
    // The stored entries use 10, 11 and 12 for A, the entry in edit 2.5, so a value left behind by
    // printing would show in the last check.
    e.SetNumeral(0, 10.0f + static_cast<float>(i));
    e.SetSectionKind(kSectionStair);
    e.SetSectionIndex(i);
    s_.Entries.push_back(e);
    TStepKindRec r;
    r.SetName("S" + std::to_string(i));
    s_.StairList.push_back(r);
  }
  s_.Kind = 8;
  s_.EntryIndex = 3;
  s_.CurrentEntry = Entry("NEW");
  s_.CurrentEntry.SetFormula(kGridConcrete, 0, "A");
  s_.CurrentStair.SetName("NEW");
  s_.StairIndex = kNoSection;
  s_.CurrentGrid = kGridRebar;
  s_.Formula1.SetVariable("A", 2.5);
  const auto entry = s_.CurrentEntry.Raw();
  const auto stair = s_.CurrentStair.Raw();
  test::ScopedPrinter printer;
  PrintOptSheets(s_, 8, spec_);
  EXPECT_EQ(printer->Jobs(), 1);
  EXPECT_EQ(s_.CurrentEntry.Raw(), entry);
  EXPECT_EQ(s_.CurrentStair.Raw(), stair);
  EXPECT_EQ(s_.EntryIndex, 3);
  EXPECT_EQ(s_.StairIndex, kNoSection);
  EXPECT_EQ(s_.CurrentGrid, kGridRebar);
  // The grid is changed only after its own check above, to evaluate the row as a concrete one.
  s_.CurrentGrid = kGridConcrete;
  EXPECT_EQ(s_.EvaluateOptRow("A", "1", 0), "2.500");
}

// Forty entries would take two jobs. Cancelling the first must also keep the second from starting,
// and the entry index must stay where it was.
TEST_F(OptPrintTest, ACancelledJobEndsThePrintout) {
  s_.Entries.assign(40, Entry("N"));
  s_.EntryIndex = 40;
  test::ScopedPrinter printer;
  printer->CancelNextJob();
  PrintOptSheets(s_, 1, spec_);
  EXPECT_EQ(Count(*printer, "BeginDoc"), 0);
  EXPECT_TRUE(printer->Recorder().CallsOf("TextOut").empty());
  EXPECT_EQ(s_.EntryIndex, 40);
}

TEST_F(OptPrintTest, AOnePagePrintoutToPdf) {
  TOptEntry e = Entry("階1");
  PlainRow(e, kGridConcrete, 0, 1, "0.26*0.18*12/2*1.2", "1", "段部");
  PlainRow(e, kGridFormwork, 0, 1, "0.26*12*1.2", "1", "踏面");
  s_.Entries.push_back(e);
  test::TempDir out;
  const std::string pdf = out / "sheet.pdf";
  PdfPrinter printer(pdf, 300);
  // The printer is set by address, so it is taken out again before the local object ends.
  SetPrinter(&printer);
  PrintOptSheets(s_, 8, spec_);
  SetPrinter(nullptr);
  std::string info, text;
  // Needs the pdfinfo and pdftotext programs on the machine.
  ASSERT_EQ(test::RunProcess({"pdfinfo", pdf}, &info), 0);
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  ASSERT_EQ(test::RunProcess({"pdftotext", "-enc", "UTF-8", "-layout", pdf, "-"}, &text), 0);
  // 0.337 and 3.744 are the rounded results of the two formulas, so finding them shows that the
  // rows were evaluated and not just copied.
  for (const char* expected : {"階段<計算式>", "見本邸新築工事", "0.26*0.18*12/2*1.2", "段部", "0.337", "3.744", "踏面"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // Setting MIRN_PRINT_DIR keeps a copy of the PDF to look at, since the original lies in a
  // temporary directory.
  if (const char* keep = std::getenv("MIRN_PRINT_DIR")) files::CopyFile(pdf, std::string(keep) + "/opt_sheet.pdf");
}

}  // namespace
}  // namespace mirn
