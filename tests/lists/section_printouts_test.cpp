/*
 * Checks the section-list printouts cell by cell, without a real printer. Each test fills lists of
 * the store, runs a printout against a recording printer and looks up the recorded texts and lines
 * by pixel position. The positions are recomputed here with the integer divisions of the layout,
 * so a changed column or row size has to be changed in both places. Recordings pile up until
 * Clear(), which tests call between printouts whose positions or counts would otherwise mix. Jobs,
 * the current floor and the store's kind and index are checked as side effects of printing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "lists/section_printouts.h"
#include "section_model_support.h"
#include "support/scoped_printer.h"

namespace mirn {
namespace {

// Landscape page of the recording printer: 6826 x 4760 pixels.
constexpr int kW = 6826, kPU = 607, kY0 = 595, kRowH = 130;
// Text height of table row r, with the first record row at 1: 595 + 9 + 130 = 734. Rules lie at
// kY0 + r * kRowH, without the 9 pixels.
int RowY(int r) { return kY0 + kY0 / 60 + r * kRowH; }

// A recorded text with its position. fontSize is 0 when the font was set by pixel height instead
// of by point size.
struct Drawn {
  int x, y;
  std::string text;
  int fontSize;
};

// Adds a recording printer, a project title and three concrete names to the section store, plus
// lookups over what was drawn.
class PrintoutTest : public test::SectionModelTest {
 protected:
  void SetUp() override {
    SectionModelTest::SetUp();
    Program().ProjectHeader.SetStr<TProjectHeaderRec::kProjectTitle, TProjectHeaderRec::kProjectTitleCap>("試験物件");
    // Concrete kinds 1, 2 and 100 are name entries 0, 1 and 99.
    store->SpecTypes.SetConcreteTypeName(0, "Fc21");
    store->SpecTypes.SetConcreteTypeName(1, "Fc24");
    store->SpecTypes.SetConcreteTypeName(99, "Fc60");
  }
  std::vector<Drawn> Texts() {
    std::vector<Drawn> out;
    for (const CanvasCall& c : printer->Recorder().CallsOf("TextOut")) {
      out.push_back({c.args[0], c.args[1], c.text, c.font.height != 0 ? 0 : c.font.size});
    }
    return out;
  }
  // The last text drawn at (x, y), or "<none>".
  std::string At(int x, int y) {
    std::string out = "<none>";
    for (const Drawn& d : Texts()) {
      if (d.x == x && d.y == y) out = d.text;
    }
    return out;
  }
  // Whole texts are compared, blanks included: a title ending in a full-width blank is counted
  // apart from the same title without it.
  int Count(const std::string& text) {
    const auto all = Texts();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const Drawn& d) { return d.text == text; }));
  }
  // Counts the jobs begun since the last Clear().
  int Jobs() { return static_cast<int>(printer->Recorder().Lines("BeginDoc").size()); }

  test::ScopedPrinter printer;
};

// The dots replace a text of 0.000, not a value of zero: 0.0004 rounds to 0.000 and prints dots,
// while -0.0004 gives -0.000 and stays. Cells are eight characters wide, and a longer number such
// as 12345.678 is not cut.
TEST(SectionNumberCell, ZeroTextsPrintDots) {
  struct Case { float v; const char* text; } cases[] = {
      {0.0f, "     ..."}, {0.0004f, "     ..."}, {-0.0004f, "  -0.000"}, {1.5f, "   1.500"}, {-2.25f, "  -2.250"},
      {12345.678f, "12345.678"}};
  for (const Case& c : cases) EXPECT_EQ(SectionNumberCell(c.v), c.text) << c.v;
}

// The boundary lies between 30 and 31 records: a full page must not start an empty second job.
// Each job draws its title twice and the project title once.
TEST_F(PrintoutTest, FootingsFillThirtyRowsAJob) {
  for (int n : {30, 31}) {
    printer->Recorder().Clear();
    store->Lists.FootingList.clear();
    for (int i = 0; i < n; ++i) store->Lists.FootingList.push_back(Named<TFootingSecRec>("F" + std::to_string(i + 1)));
    PrintSectionBasic(*store, 1, kKindFooting);
    EXPECT_EQ(Jobs(), n == 30 ? 1 : 2);
    EXPECT_EQ(printer->Recorder().Lines("EndDoc").size(), static_cast<std::size_t>(Jobs()));
    EXPECT_EQ(Count("基礎 < 基本データ >　"), 2 * Jobs());
    EXPECT_EQ(Count("試験物件"), Jobs());
  }
  // The 31st footing is the first row of the second page.
  EXPECT_EQ(At(kPU / 120 + 273, RowY(1)), "F31");
  // The number is counted over the whole list, not per page, and padded to four characters.
  // RecordIndex, counted from 0, stays on the last printed record.
  EXPECT_EQ(At(kPU / 60, RowY(1)), "  31");
  EXPECT_EQ(store->ListKind, kKindFooting);
  EXPECT_EQ(store->RecordIndex, 30);
  EXPECT_EQ(Program().PrintUnit, kPU);
}

// 31 footings would need two jobs and the cancellation is set for the next one alone, so a
// printout that went on to its second page would leave a job behind.
TEST_F(PrintoutTest, ACancelledJobEndsThePrintout) {
  for (int i = 0; i < 31; ++i) store->Lists.FootingList.push_back(Named<TFootingSecRec>("F" + std::to_string(i + 1)));
  printer->CancelNextJob();
  PrintSectionBasic(*store, 1, kKindFooting);
  EXPECT_EQ(printer->Jobs(), 0);
  EXPECT_TRUE(printer->Recorder().Calls().empty());
  TFootingSecRec& f = store->Lists.FootingList[0];
  AddedQtyRow row;
  // The added table needs a result (1 * 1) to attempt a job; without one, zero jobs would prove
  // nothing about the cancellation.
  row.formula = "1", row.factor = "1";
  f.SetAdded(added_qty::Group::Concrete, 0, row);
  printer->CancelNextJob();
  PrintSectionAdd(*store, 1, kKindFooting);
  EXPECT_EQ(printer->Jobs(), 0);
  EXPECT_FALSE(printer->Printing());
}

TEST_F(PrintoutTest, FootingBasicCells) {
  TFootingSecRec f = Named<TFootingSecRec>("F1");
  f.SetAt<float>(TFootingSecRec::kSizeX, 2.0f);
  f.SetAt<float>(TFootingSecRec::kH3, -0.0004f);
  f.SetAt<std::uint8_t>(TFootingSecRec::kCalcConcrete, 1);
  store->Lists.FootingList = {f};
  PrintSectionBasic(*store, 1, kKindFooting);
  const int col = 273, y = RowY(1);
  // Column c starts at 5 + c * 273, where 273 is 6826 / 25; column 3 is at 824. Column 0 holds the
  // number and column 1 the name.
  auto cell = [&](int c) { return At(kPU / 120 + c * col, y); };
  EXPECT_EQ(cell(2), "<none>");  // 形状 stays empty
  EXPECT_EQ(cell(3), "   2.000");
  EXPECT_EQ(cell(4), "     ...");
  EXPECT_EQ(cell(8), "  -0.000");
  EXPECT_EQ(cell(20), "○");
  EXPECT_EQ(cell(21), "  ");
  // A record with no formwork or concrete kind set prints the ordinary formwork name and the blank
  // mark. The formwork name is drawn at 7 points, the numbers at 8.
  EXPECT_EQ(cell(23), "普通型枠");
  EXPECT_EQ(cell(24), "  *");
  for (const Drawn& d : Texts()) {
    if (d.x == kPU / 120 + 23 * col && d.y == y) {
      EXPECT_EQ(d.fontSize, 7);
    }
    if (d.x == kPU / 120 + 3 * col && d.y == y) {
      EXPECT_EQ(d.fontSize, 8);
    }
  }
  EXPECT_EQ(At(kPU / 60 + col, kY0 + kY0 / 30), "名称");
  // A kind outside 1..6 prints nothing and an empty list starts no job.
  printer->Recorder().Clear();
  // The store moves to the requested kind before the range is checked, so ListKind becomes 7
  // although nothing is drawn.
  PrintSectionBasic(*store, 1, 7);
  EXPECT_EQ(store->ListKind, 7);
  store->Lists.WallList.clear();
  PrintSectionBasic(*store, 1, kKindWall);
  EXPECT_EQ(Jobs(), 0);
}

TEST_F(PrintoutTest, ConcreteKindCellsNameTheKindsOwnEntry) {
  // Kind k prints name entry k - 1; kind 0 the kind's blank mark.
  struct Case { std::int32_t kind; const char* footing; const char* wall; } cases[] = {
      {0, "  *", "   *"}, {1, "Fc21", "Fc21"}, {2, "Fc24", "Fc24"}, {100, "Fc60", "Fc60"}};
  // 6826 / 28 = 243. The concrete column begins a third of a column early: 11 * 243 - 81 + 5 =
  // 2597.
  const int wallCol = kW / 28;
  for (const Case& c : cases) {
    printer->Recorder().Clear();
    TFootingSecRec f = Named<TFootingSecRec>("F1");
    f.SetAt<std::int32_t>(TFootingSecRec::kConcreteKind, c.kind);
    store->Lists.FootingList = {f};
    PrintSectionBasic(*store, 1, kKindFooting);
    EXPECT_EQ(At(kPU / 120 + 24 * 273, RowY(1)), c.footing) << c.kind;
    TWallSecRec w = Named<TWallSecRec>("W1");
    w.SetAt<std::int32_t>(TWallSecRec::kConcreteKind, c.kind);
    store->Lists.WallList = {w};
    PrintSectionBasic(*store, 1, kKindWall);
    EXPECT_EQ(At(11 * wallCol - wallCol / 3 + kPU / 120, RowY(1)), c.wall) << c.kind;
  }
}

TEST_F(PrintoutTest, ColumnAndWallConcreteMarksAndTheGirderTableFrom200) {
  // Starts on another floor than the one printed, to show that printing floor 2 (1F) leaves the
  // program's current floor at 2.
  Program().CurrentFloor = 3;
  store->Lists.ColumnLists[2] = {Named<TColumnSecRec>("C1")};
  PrintSectionBasic(*store, 2, kKindColumn);
  const int colW = kW / 13;
  EXPECT_EQ(At(kPU / 120 + 2 * colW, RowY(1)), "<none>");
  EXPECT_EQ(At(kPU / 120 + 10 * colW, RowY(1)), "  ");
  EXPECT_EQ(At(kPU / 120 + 12 * colW, RowY(1)), "  *");
  EXPECT_EQ(Count("柱 <1F>   < 基本データ >　"), 2);
  EXPECT_EQ(Program().CurrentFloor, 2);

  printer->Recorder().Clear();
  store->Lists.WallList = {Named<TWallSecRec>("W1")};
  PrintSectionBasic(*store, 1, kKindWall);
  const int wallCol = kW / 28;
  EXPECT_EQ(At(11 * wallCol - wallCol / 3 + kPU / 120, RowY(1)), "   *");
  // The two wall titles differ in the blank after 壁, full-width in one and half-width in the
  // other, so each is found once where other kinds count two.
  EXPECT_EQ(Count("壁　< 基本データ > < 鉄筋 >　"), 1);
  EXPECT_EQ(Count("壁 < 基本データ > < 鉄筋 >　"), 1);
  // Nothing entered: the bar cells are blank.
  EXPECT_EQ(At(kPU / 86 + 12 * wallCol, RowY(1)), "");
  EXPECT_EQ(At(kPU / 86 + 13 * wallCol, RowY(1)), "");

  printer->Recorder().Clear();
  store->Lists.GirderLists[1] = {Named<TGirderSecRec>("FG1")};
  PrintSectionBasic(*store, 1, kKindGirder);
  const auto calls = printer->Recorder().Calls();
  // The girder table begins at x = 200 instead of 0, and its columns share the remaining width:
  // (6826 - 200) / 24 = 276, so the next rule is at 476 and the names at 481.
  ASSERT_GT(calls.size(), 2u);
  EXPECT_EQ(calls[1].op, "MoveTo");
  EXPECT_EQ(calls[1].args, (std::vector<int>{200, kY0}));
  const int girderCol = (kW - 200) / 24;
  const auto moves = printer->Recorder().CallsOf("MoveTo");
  EXPECT_TRUE(std::any_of(moves.begin(), moves.end(), [&](const CanvasCall& m) {
    return m.args == std::vector<int>{200 + girderCol, kY0};
  }));
  EXPECT_EQ(At(200 + kPU / 120 + girderCol, RowY(1)), "FG1");
}

TEST_F(PrintoutTest, RebarCellsOfFootingsColumnsAndGirders) {
  // With no bars entered, footing cells still print their unit marks, whereas the column cells
  // further down print empty texts.
  store->Lists.FootingList = {Named<TFootingSecRec>("F1")};
  PrintSectionRebar(*store, 1, kKindFooting);
  const int fCol = kW / 15;
  EXPECT_EQ(At(kPU / 120 + 3 * fCol, RowY(1)), "  D");
  EXPECT_EQ(At(kPU / 120 + 4 * fCol, RowY(1)), "  本");
  EXPECT_EQ(At(kPU / 120 + 14 * fCol, RowY(1)), "  本");
  EXPECT_EQ(Count("基礎 < 鉄筋 >"), 1);
  EXPECT_EQ(Count("基礎 < 鉄筋 >　"), 1);

  printer->Recorder().Clear();
  TColumnSecRec c = Named<TColumnSecRec>("C1");
  TRebarEntryRec tie;
  // Bar kind 1 is D10, and a value of 300 with the pitch flag prints @300. Each tie slot fills
  // three columns: slot 7 has 17 to 19, slot 8 has 20 to 22. A multiplier of 0 prints a bare ×.
  tie.SetKind1(1), tie.SetDiaCount(1), tie.SetValue1(300), tie.SetIsPitch(1), tie.SetMultiplier(2);
  c.SetRebar(8, tie);  // 縦巾止 ×2
  TRebarEntryRec tieX = tie;
  tieX.SetMultiplier(0);
  c.SetRebar(7, tieX);  // 横巾止 ×
  store->Lists.ColumnLists[2] = {c};
  PrintSectionRebar(*store, 2, kKindColumn);
  const int cCol = kW / 25;
  EXPECT_EQ(At(kPU / 120 + 3 * cCol, RowY(1)), "");   // nothing entered
  EXPECT_EQ(At(kPU / 120 + 4 * cCol, RowY(1)), "");
  EXPECT_EQ(At(kPU / 120 + 17 * cCol, RowY(1)), "D10");
  EXPECT_EQ(At(kPU / 120 + 18 * cCol, RowY(1)), "@300");
  EXPECT_EQ(At(kPU / 120 + 19 * cCol, RowY(1)), "×");
  EXPECT_EQ(At(kPU / 120 + 22 * cCol, RowY(1)), "×2");
  // The count text of an empty Ｃフープ puts its default mark into the edit copy only.
  EXPECT_EQ(store->EditColumn.Rebar(4).IsPitch(), 1);
  // Printing works through the store's edit copy, so a default filled in while the text is built
  // must not reach the list, or printing would change project data.
  EXPECT_EQ(store->Lists.ColumnLists[2][0].Rebar(4).IsPitch(), 0);

  // A girder takes three rows, so ten fill the thirty rows of a page and the eleventh needs a
  // second job.
  for (int n : {10, 11}) {
    printer->Recorder().Clear();
    store->Lists.GirderLists[3].clear();
    for (int i = 0; i < n; ++i) store->Lists.GirderLists[3].push_back(Named<TGirderSecRec>("G" + std::to_string(i)));
    store->Lists.GirderLists[3][0].SetAt<std::int32_t>(TGirderSecRec::kStrShape, 2);
    store->Lists.GirderLists[3][1].SetAt<std::int32_t>(TGirderSecRec::kStrShape, 9);
    PrintSectionRebar(*store, 3, kKindGirder);
    EXPECT_EQ(Jobs(), n == 10 ? 1 : 2);
  }
  const int gCol = kW / 18;
  // First page: rows of G0 at 1..3, G1 at 4..6.
  printer->Recorder().Clear();
  // Cut to two girders so that the lookups read a single page; with eleven, the second page's
  // texts would win at the same positions.
  store->Lists.GirderLists[3].resize(2);
  PrintSectionRebar(*store, 3, kKindGirder);
  EXPECT_EQ(At(2 * gCol, RowY(1)), "外端");
  EXPECT_EQ(At(2 * gCol, RowY(3)), "内端");
  EXPECT_EQ(At(3 * gCol, RowY(1)), "  D");
  EXPECT_EQ(At(4 * gCol, RowY(1)), "  本");
  EXPECT_EQ(At(8 * gCol, RowY(2)), "  @");
  EXPECT_EQ(At(11 * gCol, RowY(1)), "  ×");
  EXPECT_EQ(At(12 * gCol, RowY(2)), "  ");
  EXPECT_EQ(At(kPU / 120 + 17 * gCol, RowY(1)), "スパイラル");
  EXPECT_EQ(At(kPU / 120 + 17 * gCol, RowY(4)), "");  // a shape outside 0..4
  // The second line of each girder's rows, 8 pixels under the rule.
  int marked = 0;
  // Looks at y = 595 + 130k + 8 for k = 1, 4 ... 28, the first being 733. All ten are expected
  // although two girders are listed: the lines belong to the page's fixed grid.
  for (const CanvasCall& m : printer->Recorder().CallsOf("MoveTo")) {
    for (int k = 1; k <= 28; k += 3) marked += m.args == std::vector<int>{0, kY0 + k * kRowH + 8};
  }
  EXPECT_EQ(marked, 10);
}

// ---- Added quantities -----------------------------------------------------------

class AddedPrintTest : public PrintoutTest {
 protected:
  static AddedQtyRow Row(const std::string& formula, const std::string& factor, int kind = 0) {
    AddedQtyRow r;
    r.formula = formula;
    r.factor = factor;
    r.kind = kind;
    return r;
  }
  // 6826 / 21 = 325, so column 7, the concrete result, is at 5 + 2275 = 2280.
  int ColX(int c) { return kPU / 120 + c * (kW / 21); }
};

TEST_F(AddedPrintTest, NoResultNoJob) {
  TFootingSecRec f = Named<TFootingSecRec>("F1");
  // 0.00001 * 1 rounds to 0.000, which counts as no result. The kind is still set, though no job
  // starts.
  f.SetAdded(added_qty::Group::Concrete, 0, Row("0.00001", "1"));
  store->Lists.FootingList = {f};
  PrintSectionAdd(*store, 1, kKindFooting);
  EXPECT_EQ(Jobs(), 0);
  EXPECT_EQ(store->ListKind, kKindFooting);
}

TEST_F(AddedPrintTest, ResultsOfEachGroup) {
  Program().CurrentFloor = 2;
  TColumnSecRec c = Named<TColumnSecRec>("C1");
  // Row indexes count from 0. Concrete and formwork share index 2 and so one printed line; the
  // bars at index 6 get the next, as rows without a result take no line. 2.5 * 2 = 5.000, and 40d
  // of kind 2 (D13) is 40 * 0.013 = 0.520.
  c.SetAdded(added_qty::Group::Concrete, 2, Row("2.5", "2"));
  c.SetAdded(added_qty::Group::Formwork, 2, Row("L*2", "1"));
  c.SetAdded(added_qty::Group::Rebar, 6, Row("40d", "1", 2));
  c.SetAt<std::int32_t>(TColumnSecRec::kFormworkKind, 2);
  store->Lists.ColumnLists[2] = {c};
  PrintSectionAdd(*store, 2, kKindColumn);
  EXPECT_EQ(Jobs(), 1);
  EXPECT_EQ(Count("柱 <1F>   < 追加 >"), 2);
  // Rows 3 and 7: two printed rows, number and name in the first only.
  EXPECT_EQ(At(ColX(7), RowY(1)), " = 5.000");
  EXPECT_EQ(At(ColX(3), RowY(1)), "  *");
  // A formula using L has no fixed value at this point, so the mark ##.## stands in place of a
  // number; the row still counts as a result and is printed.
  EXPECT_EQ(At(ColX(12 + 1), RowY(1)), " = ##.##");
  EXPECT_EQ(At(ColX(9), RowY(1)), "打放型枠");  // the section's formwork kind
  EXPECT_EQ(At(ColX(19), RowY(2)), " = 0.520");
  EXPECT_EQ(At(ColX(15), RowY(2)), "D13");
  EXPECT_EQ(Count("C1"), 1);
  EXPECT_EQ(Count("   1"), 1);
  EXPECT_EQ(At(kPU / 60, RowY(2)), "<none>");
  int separators = 0;
  for (const CanvasCall& m : printer->Recorder().CallsOf("MoveTo")) separators += m.args == std::vector<int>{0, RowY(1) - 2};
  EXPECT_EQ(separators, 1);
  EXPECT_EQ(Program().CurrentFloor, 2);
}

TEST_F(AddedPrintTest, ASectionRunsOverAPageWithoutRepeatingItsName) {
  for (int n = 0; n < 4; ++n) {
    TWallSecRec w = Named<TWallSecRec>("W" + std::to_string(n + 1));
    for (int k = 0; k < 8; ++k) w.SetAdded(added_qty::Group::Concrete, k, Row("1", "1"));
    store->Lists.WallList.push_back(w);
  }
  PrintSectionAdd(*store, 1, kKindWall);
  EXPECT_EQ(Jobs(), 2);
  EXPECT_EQ(Count("W4"), 1);
  EXPECT_EQ(Count("壁   < 追加 >"), 4);
  // The second page holds W4's last two rows: no number, no name.
  const auto calls = printer->Recorder().Calls();
  // The search starts one call in, past the BeginDoc of the first page, and so stops at the
  // second.
  const auto second = std::find_if(calls.begin() + 1, calls.end(), [](const CanvasCall& c) { return c.op == "BeginDoc"; });
  ASSERT_NE(second, calls.end());
  int rows = 0;
  for (auto it = second; it != calls.end(); ++it) {
    if (it->op == "TextOut") {
      EXPECT_NE(it->text, "W4");
      EXPECT_NE(it->text, "   4");
      rows += it->text == " = 1.000";
    }
  }
  EXPECT_EQ(rows, 2);
}

TEST_F(AddedPrintTest, AFormulaThatDividesByZeroIsLeftOutAndNamed) {
  TSlabSecRec s = Named<TSlabSecRec>("S1");
  // A row fails whether the division is in the formula or in the factor. The message names
  // section, group and row, counted from 1, with concrete before formwork.
  s.SetAdded(added_qty::Group::Concrete, 0, Row("1/0", "1"));
  s.SetAdded(added_qty::Group::Concrete, 1, Row("2.5", "2"));
  s.SetAdded(added_qty::Group::Formwork, 0, Row("3", "1/0"));
  store->Lists.SlabList = {s};
  // The opening supplements are held in a list beside the slabs, so a slab added here gets one as
  // well.
  store->Lists.SlabVoidList = {TSlabVoidRec::NewSupplement(false)};
  // The answer has to be queued before the printout, which asks while it runs.
  dialogs->Expect(DialogResult::Ok,
                  "計算できない式があるため、次の追加数量は印刷していません。\r\nNo1 S1 コンクリート 1行目\r\n"
                  "No1 S1 型枠 1行目");
  PrintSectionAdd(*store, 1, kKindSlab);
  EXPECT_EQ(Jobs(), 1);
  EXPECT_EQ(Count(" = 5.000"), 1);
  EXPECT_EQ(At(ColX(7), RowY(1)), " = 5.000");
  EXPECT_EQ(At(ColX(13), RowY(1)), "<none>");
  // Only a failing row: no job, the message all the same.
  store->Lists.SlabList[0].SetAdded(added_qty::Group::Concrete, 1, AddedQtyRow());
  store->Lists.SlabList[0].SetAdded(added_qty::Group::Formwork, 0, AddedQtyRow());
  printer->Recorder().Clear();
  dialogs->Expect(DialogResult::Ok, "計算できない式があるため、次の追加数量は印刷していません。\r\nNo1 S1 コンクリート 1行目");
  PrintSectionAdd(*store, 1, kKindSlab);
  EXPECT_EQ(Jobs(), 0);
}

TEST_F(AddedPrintTest, QuantityTexts) {
  ListMenuState& s = *store;
  // Types 1, 2 and 3 are concrete, formwork and rebar; another type gives an empty text. 35d * 2
  // with D13 is 35 * 0.013 * 2 = 0.910, while 40d with kind 0 has no diameter to use. Negative
  // results are kept; those rounding to zero are not.
  struct Case { int type, kind; const char* f; const char* m; const char* text; } cases[] = {
      {1, 0, "2.5", "2", "5.000"},   {2, 0, "L*2", "1", "##.##"}, {3, 2, "40d", "1", "0.520"},
      {3, 2, "35d", "2", "0.910"},   {1, 0, "", "2", ""},         {1, 0, "0.00004", "2", ""},
      {1, 0, "-1", "0.5", "-0.500"}, {3, 0, "40d", "1", ""},      {4, 0, "1", "1", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AddQuantityText(s, c.type, c.kind, c.f, c.m), c.text) << c.f;
  // A failed formula returns the same empty text as an empty one, so the flag is what tells them
  // apart.
  bool failed = false;
  EXPECT_EQ(AddQuantityText(s, 1, 0, "1/0", "1", &failed), "");
  EXPECT_TRUE(failed);
}

// ---- Mat slabs and slabs -----------------------------------------------------------

class SlabPrintTest : public PrintoutTest {
 protected:
  // Bar group k takes two columns of 6826 / 26 = 262 pixels, starting at column 6: group 1 is at 7
  // + 1572 = 1579, group 10 at 7 + 24 * 262 = 6295.
  int BarX(int k) { return kPU / 86 + (6 + 2 * (k - 1)) * (kW / 26); }
};

// A slab spans several rows, so eight no longer fit on one page. The title is drawn twice per job
// and the bar heading once, hence 4 and 2.
TEST_F(SlabPrintTest, EightSlabsNeedTwoJobs) {
  for (int i = 0; i < 8; ++i) {
    store->Lists.SlabList.push_back(Named<TSlabSecRec>("S" + std::to_string(i + 1)));
    store->Lists.SlabVoidList.push_back(TSlabVoidRec::NewSupplement(false));
  }
  PrintSectionBasic(*store, 1, kKindSlab);
  EXPECT_EQ(Jobs(), 2);
  EXPECT_EQ(Count("スラブ < 基本データ > < 鉄筋 >　"), 4);
  EXPECT_EQ(Count("短辺方向　＜主筋＞"), 2);
  // Nothing entered: a lone blank, なし (st), the end widths and no openings.
  EXPECT_EQ(At(BarX(1), RowY(3)), " ");
  EXPECT_EQ(At(BarX(1), RowY(5)), "なし (st)");
  EXPECT_EQ(At(BarX(10), RowY(3)), " ");
  EXPECT_EQ(At(kPU / 86 + 2 * (kW / 26), RowY(5)), "端部設定上筋(a=S/4  b=S/4)");
  EXPECT_EQ(At(BarX(1), RowY(6)), "開口なし");
  EXPECT_EQ(At(kPU / 120 + 3 * (kW / 26), RowY(4)), "コンクリ種類は仕様による");
}

TEST_F(SlabPrintTest, SwitchMarksBarsPairsBendsAndOpenings) {
  TSlabSecRec mat = Named<TSlabSecRec>("FS1");
  mat.SetAt<std::uint8_t>(TSlabSecRec::kCalcConcrete, 1);
  // The flag's meaning depends on the kind: earthwork for a mat slab, formwork for a slab. The
  // marks run concrete, formwork, earthwork, and a mat slab takes the middle one from its
  // supplement.
  mat.SetAt<std::uint8_t>(TSlabSecRec::kFlag421, 0);  // the mat slab's earthwork
  mat.SetAt<std::uint8_t>(TSlabSecRec::kBendShort, 1);
  mat.SetAt<std::uint8_t>(TSlabSecRec::kRevBendLong, 1);
  // Both long-side bends are set on purpose: the cell expects the reverse bend alone, so that one
  // takes precedence.
  mat.SetAt<std::uint8_t>(TSlabSecRec::kBendLong, 1);
  TRebarEntryRec d13;
  d13.SetKind1(2), d13.SetDiaCount(1), d13.SetValue1(200), d13.SetIsPitch(1);
  mat.SetRebar(0, d13);
  TRebarEntryRec two = d13;
  // Without the pitch flag the two values are bar counts and print as 本6.6 instead of @200.
  two.SetKind2(1), two.SetDiaCount(2), two.SetIsPitch(0), two.SetValue1(6), two.SetValue2(6);
  mat.SetRebar(1, two);
  TSlabVoidRec v = TSlabVoidRec::NewSupplement(true);  // its formwork switch on
  v.SetAt<std::int32_t>(TSlabVoidRec::kShortPairs, 6);                               // pair of slot 1
  // Each bar slot has two 4-byte pair counts, one per diameter, so slot 2 starts 8 bytes on. Its
  // counts 6 and 6 give 6-D13,6-D10.
  v.SetAt<std::int32_t>(TSlabVoidRec::kShortPairs + 8, 6);                           // pair of slot 2
  v.SetAt<std::int32_t>(TSlabVoidRec::kShortPairs + 12, 6);
  v.SetAt<float>(TSlabVoidRec::kOpenX, 1.0f);
  v.SetAt<float>(TSlabVoidRec::kOpenY, 1.5f);
  v.SetStrAt(TSlabVoidRec::kOpenPos, 1, "A");
  v.SetAt<std::uint8_t>(TSlabVoidRec::kDeductConc, 1);
  v.SetAt<std::uint8_t>(TSlabVoidRec::kDeductRebar, 1);
  // Widths are 4 bytes apart, so this is the third opening. The zero width of the second ends the
  // list before it.
  v.SetAt<float>(TSlabVoidRec::kOpenX + 8, 2.0f);
  store->Lists.RPlateList = {mat};
  store->Lists.RPlateVoidList = {v};
  PrintSectionBasic(*store, 1, kKindMatSlab);
  const int colW = kW / 26;
  EXPECT_EQ(Count("耐圧版 < 基本データ > < 鉄筋 >　"), 2);
  EXPECT_EQ(At(kPU / 120 + 5 * colW, RowY(3)), "○○×");
  // 6-D13 with the pitch staggered below right.
  EXPECT_EQ(At(BarX(1), RowY(3)), "6-D13");
  EXPECT_EQ(At(BarX(1) + colW, RowY(3) + kRowH / 2), "@200");
  EXPECT_EQ(At(BarX(2), RowY(3)), "6-D13,6-D10");
  EXPECT_EQ(At(BarX(2) + colW, RowY(3) + kRowH / 2), "本6.6");
  EXPECT_EQ(At(BarX(10), RowY(3)), "(短辺)ﾍﾞﾝﾄﾞ ");
  EXPECT_EQ(At(BarX(10), RowY(4)), "(長辺)逆ﾍﾞﾝﾄﾞ ");
  // Openings (1.0, 0, 2.0, 0, 0): only the first is printed.
  EXPECT_EQ(At(kPU / 86 + 6 * colW, RowY(6)), "(1)1.000*1.500");
  // The digits are the opening's deduction switches for concrete, formwork and rebar; formwork was
  // left at 0.
  EXPECT_EQ(At(kPU / 86 + 8 * colW, RowY(6)), "(A) コ1型0鉄1");
  EXPECT_EQ(At(kPU / 86 + 14 * colW, RowY(6)), "<none>");
  EXPECT_EQ(Count("開口なし"), 0);

  // A slab takes its formwork mark from the section; openings (0, 2.0, ...) list nothing.
  printer->Recorder().Clear();
  TSlabSecRec slab = Named<TSlabSecRec>("S1");
  slab.SetAt<std::uint8_t>(TSlabSecRec::kFlag421, 1);
  TSlabVoidRec sv = TSlabVoidRec::NewSupplement(false);
  // Just the second width is set: the list ends at the first opening, yet the text for no openings
  // is not printed either.
  sv.SetAt<float>(TSlabVoidRec::kOpenX + 4, 2.0f);
  store->Lists.SlabList = {slab};
  store->Lists.SlabVoidList = {sv};
  PrintSectionBasic(*store, 1, kKindSlab);
  EXPECT_EQ(At(kPU / 120 + 5 * colW, RowY(3)), "×○×");
  EXPECT_EQ(Count("開口なし"), 0);
  EXPECT_EQ(At(kPU / 86 + 6 * colW, RowY(6)), "<none>");
}

}  // namespace
}  // namespace mirn
