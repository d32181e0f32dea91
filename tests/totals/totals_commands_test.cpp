// The editing commands of the totals window as engine operations: the block
// commands of the detail grid, delete-all, the depth sort, the merges of
// equal rows, the output-order grids and the print and CSV commands.
#include <gtest/gtest.h>

#include <memory>

#include "core/floor_table.h"
#include "core/project_header.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_printer.h"
#include "support/test_support.h"
#include "totals/detail_commands.h"
#include "totals/merge_rows.h"
#include "totals/output_commands.h"
#include "totals/totals_model.h"
#include "totals_fixtures.h"

using namespace mirn;
using namespace mirn::totals;

namespace {

// One detail row as a literal, so a test can write its rows as a table in braces. The last four
// parameters have defaults, so {"A", "1", "1.000"} stands for a row of floor 1 with no memo,
// multiplier "1" and part 1. To set the part, a test has to spell out floor, memo and multiplier
// too.
struct R {
  R(std::string n, std::string f, std::string r, int fl = 1, std::string m = "", std::string mu = "1", int p = 1)
      : name(std::move(n)), formula(std::move(f)), result(std::move(r)), floor(fl), memo(std::move(m)),
        mult(std::move(mu)), part(p) {}
  std::string name, formula, result;
  int floor;
  std::string memo;
  std::string mult;
  int part;
};

// Formula, multiplier and result are set one by one from their texts, so a test can also give a
// row an empty formula or a result that the formula does not yield.
TAddDetailRec Row(const R& r) {
  TAddDetailRec d;
  d.SetName(r.name);
  d.SetFormula(r.formula);
  d.SetMultiplier(r.mult);
  d.SetResult(r.result);
  d.SetMemo(r.memo);
  d.SetFloor(r.floor);
  d.SetPart(r.part);
  return d;
}

using test::Names;

// Takes a pointer to a const text getter of the row, so one function can read any text column from
// top to bottom, as with &TAddDetailRec::Multiplier.
std::vector<std::string> Field(const DetailRows& rows, std::string (TAddDetailRec::*get)() const) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back((r.*get)());
  return out;
}

using Strings = std::vector<std::string>;

// A model of the bare fixture project (1 basement, 2 floors: four floors in
// the floor table) whose gathering yields the given rows per item.
class TotalsCommandsTest : public ::testing::Test {
 protected:
  // blocks[i] becomes the rows of item i, counted from 0. The model is built anew on each call, so
  // a test that loops over cases can call Open once per case. The rows enter through the floor
  // gatherer, which model_->Open() sets off, so the model's own follow-up, such as the balancing
  // backfill row, runs on them. The lambda holds copies of its inputs because the model keeps it
  // after this function has returned.
  void Open(const std::vector<std::vector<R>>& blocks, int extraItems = 0) {
    test::CopyTotalsFixture("bare", dir_.path());
    state_.WorkPath = dir_.path() + "/";
    state_.SharedPath = "";
    ASSERT_TRUE(ReadProjectHeaderFile(dir_ / "Bukken.mrn", state_.ProjectHeader));
    ASSERT_TRUE(BuildFloorNames(state_.FloorNames, state_.FloorCount, 1, 2, 0));
    model_ = std::make_unique<TotalsModel>(state_);
    model_->SetFloorGatherer([blocks, extraItems](TotalsModel& m, int floor) {
      // The rows of every floor are added in the call for floor 1, whatever floor they carry.
      // Without this line they would be added again for each further floor gathered.
      if (floor != 1) return;
      // The extra items come after the seven fixed ones, so the first has index 7 and is named
      // 項目8, its number counted from 1. They are added before the rows, some of which belong to
      // them.
      for (int k = 0; k < extraItems; ++k) {
        TAddItemRec item;
        item.SetName("項目" + std::to_string(k + 8));
        item.SetUnit("m");
        m.ItemList.push_back(item);
      }
      for (std::size_t i = 0; i < blocks.size(); ++i) {
        for (const auto& r : blocks[i]) m.DetailLists[i].push_back(Row(r));
      }
    });
    model_->Open();
  }
  TotalsModel& M() { return *model_; }
  // The item counts from 0 here but from 1 in the grids: ItemGridClick(8) shows the rows that
  // Rows(7) returns.
  DetailRows& Rows(int item) { return M().DetailLists[static_cast<std::size_t>(item)]; }

  test::TempDir dir_;
  test::ScopedDialogs dialogs_;
  ProgramState state_;
  // Built on state_ and declared after it, so that it is destroyed first.
  std::unique_ptr<TotalsModel> model_;
};

// --- Depth sort ------------------------------------------------------------------

TEST_F(TotalsCommandsTest, DepthSortOrdersDeepestFirstAndTheLowerItemsFollow) {
  // The depth is the last factor of the formula: A 1.2, B 1.8, C 1.2, D 1.0. B comes first, and A
  // and C, equally deep, keep their order.
  Open({{{"A", "2.0*2.0*1.2", "4.800"}, {"B", "1.5*1.5*1.8", "4.050"}, {"C", "3.0*3.0*1.2", "10.800"},
         {"D", "1.0*1.0", "1.000"}},
        {{"gA", "", "1.00"}, {"gB", "", "1.00"}, {"gC", "", "1.00"}, {"gD", "", "1.00"}, {"gE", "", "1.00"}},
        {{"bA", "", "1.00"}, {"bB", "", "1.00"}}});
  ASSERT_TRUE(SortExcavationByDepth(M()));
  EXPECT_EQ(Names(Rows(0)), (Strings{"B", "A", "C", "D"}));
  // Each position holds the former index of the row that now stands there: row 0 was row 1 before
  // the sort.
  EXPECT_EQ(M().ExcaOrgOrder, (std::vector<std::int32_t>{1, 0, 2, 3}));
  // Gravel bed follows and keeps its extra row at the end; blinding has two
  // rows: it follows up to the first position beyond its list.
  EXPECT_EQ(Names(Rows(1)), (Strings{"gB", "gA", "gC", "gD", "gE"}));
  EXPECT_EQ(Names(Rows(2)), (Strings{"bB", "bA"}));
  EXPECT_EQ(M().Label1, "<総量 20.650>");  // totals do not change
}

TEST_F(TotalsCommandsTest, DepthSortCases) {
  struct Case {
    const char* what;
    std::vector<R> rows;
    Strings sorted;
    std::vector<std::int32_t> orgOrder;
  };
  // In the first case F1<#1 (0.5) stays ahead of G1<#1 (0.7), so members keep their row order
  // instead of being sorted by depth. F1<#12 does not belong to #1, because the whole number has
  // to match. X is the deepest at 3.0 but is on floor 2, so it comes after all of floor 1. In the
  // second case F1<#2 stands above its mass excavation and is not drawn into the group; it lands
  // among the remaining rows at the end.
  const Case cases[] = {
      {"mass excavation with its members first, floor by floor",
       {{"総掘#1", "10*10*1.0", "100"}, {"F2", "1*1*2.0", "2"}, {"F1<#1", "1*1*0.5", "1"},
        {"G1<#1", "1*1*0.7", "1"}, {"F1<#12", "1*1*0.1", "1"}, {"X", "1*1*3.0", "3", 2}},
       {"総掘#1", "F1<#1", "G1<#1", "F2", "F1<#12", "X"},
       {0, 2, 3, 1, 4, 5}},
      {"two mass excavations keep the order of their rows",
       {{"F1<#2", "1*1*0.5", "1"}, {"総掘#2", "1*1*1", "1"}, {"総掘#1", "1*1*1", "1"}, {"G1<#1", "1*1*1", "1"},
        {"G2<#2", "1*1*1", "1"}},
       {"総掘#2", "G2<#2", "総掘#1", "G1<#1", "F1<#2"},
       {1, 4, 2, 3, 0}},
      {"a formula without * is its own depth; an empty formula goes last",
       {{"E", "", "0"}, {"A", "0.8", "1"}, {"B", "2*2*1.5", "6"}, {"C", "(1)*0.9", "1"}},
       {"B", "C", "A", "E"},
       {2, 3, 1, 0}},
      {"a row of a floor outside the floor table stays, at the end",
       {{"Z", "1*1*5", "5", 9}, {"A", "1*1*1", "1"}},
       {"A", "Z"},
       {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open({c.rows});
    ASSERT_TRUE(SortExcavationByDepth(M()));
    EXPECT_EQ(Names(Rows(0)), c.sorted);
    EXPECT_EQ(M().ExcaOrgOrder, c.orgOrder);
  }
}

TEST_F(TotalsCommandsTest, DepthSortRefusesADepthThatIsNoNumberAndChangesNothing) {
  Open({{{"A", "1*1*1.0", "1"}, {"B", "1*1*(1.5)", "1"}, {"C", "1*1*2.0", "2"}}, {{"gA", "", "1"}, {"gB", "", "1"}}});
  // Marker values that no sort of three rows could give, so the last check shows that the refusal
  // leaves the recorded order alone.
  M().ExcaOrgOrder = {7, 8};
  // The row number in the message counts from 1. Only the text after the last * has to be a plain
  // number: "(1.5)" is refused here, while "(1)*0.9" passes in the cases above.
  dialogs_->Expect(DialogResult::Ok, "深さが数値ではない行があるため、並べ替えできません。\r\n(2行目 B  1*1*(1.5))");
  EXPECT_FALSE(SortExcavationByDepth(M()));
  EXPECT_EQ(Names(Rows(0)), (Strings{"A", "B", "C"}));
  EXPECT_EQ(Names(Rows(1)), (Strings{"gA", "gB"}));
  EXPECT_EQ(M().ExcaOrgOrder, (std::vector<std::int32_t>{7, 8}));
}

// --- Merging ----------------------------------------------------------------------

TEST_F(TotalsCommandsTest, ThreeEqualMembersFoldIntoOneRowPerItem) {
  const char* f = "2.000*2.000*1.500";
  Open({{{"F1", f, "6.000", 1, "(MirnKT)#1"}, {"F1", f, "6.000", 1, "(MirnKT)#2 角"}, {"G1", "1*1*1", "1.000", 1, "(MirnKT)#3"},
         {"F1", f, "6.000", 1, "(MirnKT)#4"}},
        {{"F1", "2*2*0.05", "0.20", 1, "(MirnKT)#1"}, {"F1", "2*2*0.05", "0.20", 1, "(MirnKT)#2 角"},
         {"G1", "1*1*0.05", "0.05", 1, "(MirnKT)#3"}, {"F1", "2*2*0.05", "0.20", 1, "(MirnKT)#4"}},
        {{"F1", "2*2*0.05", "0.20", 1, "(MirnKT)#1"}, {"F1", "2*2*0.05", "0.20", 1, "(MirnKT)#2 角"},
         {"G1", "1*1*0.05", "0.05", 1, "(MirnKT)#3"}, {"F1", "2*2*0.05", "0.20", 1, "(MirnKT)#4"}}});
  // Equal rows need not be neighbours: the fourth row joins the first two across G1. The first
  // memo stays whole and the later ones are appended without their "(MirnKT)", which gives #1, #2
  // 角 and #4 in one text. The results become 3 x 6.000 = 18.000 and 3 x 0.20 = 0.600, the latter
  // now with three decimals.
  ASSERT_TRUE(MergeFixedItems(M()));
  for (int item : {0, 1, 2}) {
    SCOPED_TRACE(item);
    ASSERT_EQ(Names(Rows(item)), (Strings{"F1", "G1"}));
    EXPECT_EQ(Rows(item)[0].Multiplier(), "3");
    EXPECT_EQ(Rows(item)[0].Memo(), "(MirnKT)#1#2 角#4");
    EXPECT_EQ(Rows(item)[1].Multiplier(), "1");
  }
  EXPECT_EQ(Rows(0)[0].Result(), "18.000");
  EXPECT_EQ(Rows(1)[0].Result(), "0.600");
  EXPECT_EQ(Rows(0)[0].Formula(), f);
}

// The excavation, gravel bed and blinding rows at the same position form a triple, and two triples
// fold only as a whole. Each case but the last spoils one condition and must leave both rows.
TEST_F(TotalsCommandsTest, TriplesFoldOnlyWhenAllThreePartnersAreEqualAndGenerated) {
  struct Case {
    const char* what;
    std::vector<std::vector<R>> blocks;
    std::size_t rowsLeft;
  };
  // The excavation row, whose memo, floor, multiplier and result the cases vary. A memo that
  // starts with "(MirnKT)" marks a generated row; "手入力" does not.
  auto ex = [](const char* memo, int floor = 1, const char* mult = "1", const char* result = "6.000") {
    return R{"F1", "2*3*1", result, floor, memo, mult};
  };
  // A gravel bed or blinding row, generated and alike unless a case passes another formula.
  auto gr = [](const char* formula = "2*3*0.05") { return R{"F1", formula, "0.30", 1, "(MirnKT)"}; };
  const Case cases[] = {
      {"gravel partners differ", {{ex("(MirnKT)#1"), ex("(MirnKT)#2")}, {gr(), gr("3*2*0.05")}, {gr(), gr()}}, 2},
      {"other floors", {{ex("(MirnKT)#1", 1), ex("(MirnKT)#2", 2)}, {gr(), gr()}, {gr(), gr()}}, 2},
      {"multipliers 1 and 2 give other results",
       {{ex("(MirnKT)#1"), ex("(MirnKT)#2", 1, "2", "12.000")}, {gr(), gr()}, {gr(), gr()}}, 2},
      {"a row the user added", {{ex("(MirnKT)#1"), ex("手入力")}, {gr(), gr()}, {gr(), gr()}}, 2},
      {"the first row the user's", {{ex("手入力"), ex("(MirnKT)#2")}, {gr(), gr()}, {gr(), gr()}}, 2},
      {"blinding list shorter", {{ex("(MirnKT)#1"), ex("(MirnKT)#2")}, {gr(), gr()}, {gr()}}, 2},
      {"all equal", {{ex("(MirnKT)#1"), ex("(MirnKT)#2")}, {gr(), gr()}, {gr(), gr()}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.blocks);
    ASSERT_TRUE(MergeFixedItems(M()));
    EXPECT_EQ(Rows(0).size(), c.rowsLeft);
    // The gravel bed has to shrink together with the excavation, or the rows at one position would
    // no longer belong to the same member.
    EXPECT_EQ(Rows(1).size(), c.rowsLeft);
  }
}

TEST_F(TotalsCommandsTest, EachButtonMergesItsOwnItemsWhateverTheMemo) {
  std::vector<std::vector<R>> blocks(10);
  // The third row differs from the second only in its floor, so it stays by itself and the
  // multipliers end as 2 and 1.
  blocks[3] = {{"Z", "1*2", "2.000", 1, "手"}, {"Z", "1*2", "2.000", 1, ""}, {"Z", "1*2", "2.000", 2, ""}};
  blocks[5] = {{"M", "3", "3.000"}, {"M", "3", "3.000"}};
  blocks[7] = {{"A", "2*3", "6.000", 1, "x"}, {"A", "2*3", "6.000", 1, "y"}};
  blocks[9] = {{"C", "1", "1.000"}, {"C", "1", "1.000"}, {"C", "1", "1.000"}};
  Open(blocks, 3);
  // This merge covers the fixed items, indices 0 to 6. Items 7 and 9 are free ones and keep their
  // equal rows until MergeFreeItems. Outside the triples a memo neither prevents a fold nor has to
  // match; the memos are simply joined, as "x" and "y" become "xy".
  ASSERT_TRUE(MergeFixedItems(M()));
  EXPECT_EQ(Field(Rows(3), &TAddDetailRec::Multiplier), (Strings{"2", "1"}));
  EXPECT_EQ(Rows(3)[0].Memo(), "手");
  EXPECT_EQ(Rows(3)[0].Result(), "4.000");
  EXPECT_EQ(Rows(5).size(), 1u);
  EXPECT_EQ(Rows(7).size(), 2u);  // free items wait for the other button
  EXPECT_EQ(Rows(9).size(), 3u);
  ASSERT_TRUE(MergeFreeItems(M()));
  ASSERT_EQ(Rows(7).size(), 1u);
  EXPECT_EQ(Rows(7)[0].Memo(), "xy");
  EXPECT_EQ(Rows(7)[0].Result(), "12.000");
  EXPECT_EQ(Rows(9)[0].Multiplier(), "3");
  EXPECT_EQ(Rows(9)[0].Result(), "3.000");
  EXPECT_EQ(Rows(3).size(), 2u);
}

TEST_F(TotalsCommandsTest, RowsAreEqualOnlyWhenEachFieldIsEqual) {
  std::vector<std::vector<R>> blocks(8);
  // Joined texts alike, fields not: name/formula split, result/floor split.
  blocks[7] = {{"AB", "C", "1.000"}, {"A", "BC", "1.000"}, {"X", "2*3", "6.000", 11}, {"X", "2*3", "6.0001", 1}};
  Open(blocks, 1);
  ASSERT_TRUE(MergeFreeItems(M()));
  EXPECT_EQ(Names(Rows(7)), (Strings{"AB", "A", "X", "X"}));
}

TEST_F(TotalsCommandsTest, AMultiplierThatIsNoIntegerRefusesTheWholeMerge) {
  std::vector<std::vector<R>> blocks(8);
  blocks[3] = {{"Z", "1", "1.000"}, {"Z", "1", "1.000"}};
  blocks[4] = {{"U", "1*1.5", "1.500", 1, "", "1.5"}, {"U", "1*1.5", "1.500", 1, "", "1"}};
  Open(blocks);
  // Item 3 could be merged by itself, but the multiplier 1.5 in item 4 refuses the whole command,
  // so item 3 must keep both rows too. Sizes are compared with this copy because the model may
  // have added its own balancing row to item 4.
  auto before = M().DetailLists;
  dialogs_->Expect(DialogResult::Ok, "倍数が整数でない行があるため、まとめられません。\r\n(埋戻  U  倍数 1.5)");
  EXPECT_FALSE(MergeFixedItems(M()));
  for (int item : {3, 4}) EXPECT_EQ(Rows(item).size(), before[static_cast<std::size_t>(item)].size());
}

TEST_F(TotalsCommandsTest, AFormulaWithoutValueFoldsTheResults) {
  std::vector<std::vector<R>> blocks(8);
  blocks[7] = {{"A", "", "2.500"}, {"A", "", "2.500"}};
  Open(blocks, 1);
  ASSERT_TRUE(MergeFreeItems(M()));
  ASSERT_EQ(Rows(7).size(), 1u);
  // With no formula to evaluate, the results themselves are added: 2.500 + 2.500 = 5.000, and the
  // multiplier still counts the two rows.
  EXPECT_EQ(Rows(7)[0].Result(), "5.000");
  EXPECT_EQ(Rows(7)[0].Multiplier(), "2");
}

// --- Block commands -----------------------------------------------------------------

TEST_F(TotalsCommandsTest, CopyAndPasteABlockRebuildsTheRows) {
  std::vector<std::vector<R>> blocks(8);
  blocks[7] = {{"A", "2*3", "6.000"}, {"B", "1*2", "2.000"}, {"C", "4", "4.000"}};
  Open(blocks, 1);
  M().ItemGridClick(8);
  DetailCommands cmd(M());
  // Two rows by three columns: 名称, 計算式, 倍数 of rows 1 and 2.
  cmd.Copy(2, 1, 4, 2);
  // Column 2 of row 4, the first row below the three existing ones, so the paste adds rows instead
  // of overwriting any. Paste returns the number of cells written, 2 x 3 = 6.
  cmd.Press(2, 4);
  EXPECT_EQ(cmd.Paste(), 6);
  ASSERT_EQ(Names(Rows(7)), (Strings{"A", "B", "C", "A", "B"}));
  EXPECT_EQ(Rows(7)[3].Formula(), "2*3");
  EXPECT_EQ(Rows(7)[3].Part(), 12);  // an empty part cell is 他
  EXPECT_EQ(Rows(7)[3].Result(), "");
  EXPECT_EQ(M().DetailGrid.Cell(3, 5), "1*2");
  // Pasting again without a press writes the block onto the same place.
  EXPECT_EQ(cmd.Paste(), 6);
  EXPECT_EQ(Rows(7).size(), 5u);
  // Still 6 + 2 + 4: the result column was not in the copied block, so the pasted rows have empty
  // results and add nothing to the total.
  EXPECT_EQ(M().ItemGrid.Cell(2, 8), "        12.00");
}

TEST_F(TotalsCommandsTest, PasteBeforeAnyCutOrCopyChangesNothing) {
  std::vector<std::vector<R>> blocks(8);
  blocks[7] = {{"A", "2*3", "6.000"}};
  Open(blocks, 1);
  M().ItemGridClick(8);
  DetailCommands cmd(M());
  cmd.Press(2, 1);
  EXPECT_EQ(cmd.Paste(), 0);
  EXPECT_EQ(Names(Rows(7)), (Strings{"A"}));
  EXPECT_EQ(M().DetailGrid.Cell(2, 1), "A");
}

TEST_F(TotalsCommandsTest, CellsHoldingTheOldSeparatorPasteWhole) {
  std::vector<std::vector<R>> blocks(8);
  // The memo contains the pair \/ in its middle. A block kept as one text and split at that pair
  // would break this cell in two and shift whatever follows it.
  blocks[7] = {{"A", "2*3", "6.000", 1, R"(C:\/メモ)"}};
  Open(blocks, 1);
  M().ItemGridClick(8);
  DetailCommands cmd(M());
  cmd.Copy(2, 1, 7, 1);
  cmd.Press(2, 2);
  cmd.Paste();
  ASSERT_EQ(Rows(7).size(), 2u);
  EXPECT_EQ(Rows(7)[1].Memo(), R"(C:\/メモ)");
}

TEST_F(TotalsCommandsTest, CutRowsVanishWhenTheGridIsTakenBackAndRowDeleteTakesWholeRows) {
  std::vector<std::vector<R>> blocks(8);
  for (const char* n : {"A", "B", "C", "D", "E", "F"}) blocks[7].push_back({n, "1", "1.000"});
  Open(blocks, 1);
  M().ItemGridClick(8);
  DetailCommands cmd(M());
  cmd.Cut(1, 1, 7, 2);
  EXPECT_EQ(Rows(7).size(), 6u);  // cut only empties cells
  // Taking the grid back into the rows is the step that drops rows whose cells are all empty, so A
  // and B disappear only now.
  M().StoreDetailGrid();
  EXPECT_EQ(Names(Rows(7)), (Strings{"C", "D", "E", "F"}));
  // Rows 2..3 selected over one column: the whole rows go.
  cmd.DeleteRows(3, 2);
  EXPECT_EQ(Names(Rows(7)), (Strings{"C", "F"}));
  EXPECT_EQ(M().ItemGrid.Cell(2, 8), "         2.00");
}

TEST_F(TotalsCommandsTest, DeleteAllAsksAndEmptiesAnyItem) {
  // Excavation 1.000 and surplus soil 0.500. Once the excavation is emptied, the balancing row
  // becomes 0 - 0.500.
  Open({{{"F1", "1", "1.000"}}, {}, {}, {{"Z", "1", "0.500"}}});
  M().ItemGridClick(1);
  dialogs_->Expect({DialogResult::No, "根切のデータをすべて抹消していいですか？", DialogKind::Warning, DialogButtons::YesNo,
                    std::nullopt, std::nullopt});
  EXPECT_FALSE(DeleteAllRows(M()));
  EXPECT_EQ(Rows(0).size(), 1u);
  dialogs_->Expect(DialogResult::Yes, "根切のデータをすべて抹消していいですか？");
  EXPECT_TRUE(DeleteAllRows(M()));
  EXPECT_TRUE(Rows(0).empty());
  // The balancing backfill follows: only the surplus soil is left (-0.5).
  ASSERT_EQ(Rows(4).size(), 1u);
  EXPECT_EQ(Rows(4)[0].Result(), "-0.500");
}

// --- Output orders -------------------------------------------------------------------

TEST_F(TotalsCommandsTest, PartOrderGridEntries) {
  Open({});
  TextGrid& g = M().PartOrderGrid;
  // A nameless part: message, the row keeps what was typed until the grid is left.
  g.SetCell(2, 13, "13");
  dialogs_->Expect(DialogResult::Ok, "部位名称の登録されていない番号です");
  EXPECT_EQ(EnterPartOrder(M(), 13), 13);
  EXPECT_EQ(g.Cell(2, 13), "13");
  // Not an integer: asked again, never taken.
  g.SetCell(2, 14, "1.5");
  dialogs_->Expect(DialogResult::Ok, "値を再入力してください!");
  EXPECT_EQ(EnterPartOrder(M(), 14), 14);
  // A named part moves the cursor on.
  g.SetCell(2, 2, "5");
  EXPECT_EQ(EnterPartOrder(M(), 2), 3);
  EXPECT_EQ(g.Cell(1, 2), "壁");
  // 0 deletes row 1: the rows below move up.
  g.SetCell(2, 1, "0");
  EnterPartOrder(M(), 1);
  EXPECT_EQ(g.Cell(1, 1), "壁");
  EXPECT_EQ(g.Cell(2, 1), "5");
  EXPECT_EQ(g.Cell(1, 2), "耐圧版");
  // Deleting row 1 has moved the refused entries of rows 13 and 14 up to rows 12 and 13. Storing
  // blanks both and records -1. PartOrder is indexed by the grid row itself, from 1, unlike
  // ItemOrder, which starts at 0.
  StorePartOrder(M());
  EXPECT_EQ(M().Orders.PartOrder[1], 5);
  EXPECT_EQ(M().Orders.PartOrder[11], 12);
  EXPECT_EQ(M().Orders.PartOrder[12], -1);  // the 13 typed there had no name
  EXPECT_EQ(g.Cell(2, 12), "");
  EXPECT_EQ(M().Orders.PartOrder[13], -1);
  EXPECT_EQ(g.Cell(2, 13), "");

  ClearPartOrder(M());
  EXPECT_EQ(g.Cell(1, 1), "");
  EXPECT_EQ(M().Orders.PartOrder[1], -1);
  g.SetCell(1, 20, "x");
  g.SetCell(2, 20, "3");
  StandardPartOrder(M());
  EXPECT_EQ(g.Cell(1, 12), "他");
  EXPECT_EQ(g.Cell(2, 12), "12");
  EXPECT_EQ(g.Cell(2, 20), "3");  // rows below the named parts keep what they held
  EXPECT_EQ(M().Orders.PartOrder[12], 12);
  EXPECT_EQ(M().Orders.PartOrder[13], -1);
}

TEST_F(TotalsCommandsTest, ItemOrderGridEntries) {
  Open({});
  TextGrid& g = M().ItemOrderGrid;
  struct Case {
    const char* typed;
    int row;
    int cursor;
    const char* name;
    int entry;
    const char* message;
  };
  // The cases share one grid and run in this order, the last three all on row 2. The typed number
  // counts items from 1 and the stored entry from 0, so "4" is stored as 3. A refused entry leaves
  // the cursor on its row with an empty name and -1.
  const Case cases[] = {
      {"4", 1, 2, "残土", 3, nullptr},
      {"99", 2, 2, "", -1, nullptr},  // beyond the items: emptied without a message
      {"x", 2, 2, "", -1, "値を再入力してください!"},
      {"7", 2, 3, "すき取", 6, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    g.SetCell(2, c.row, c.typed);
    if (c.message) dialogs_->Expect(DialogResult::Ok, c.message);
    EXPECT_EQ(EnterItemOrder(M(), c.row), c.cursor);
    EXPECT_EQ(g.Cell(1, c.row), c.name);
    // The entry is expected in Orders right after it is typed, before any call of StoreItemOrder.
    EXPECT_EQ(M().Orders.ItemOrder[static_cast<std::size_t>(c.row - 1)], c.entry);
  }
  // 0 in row 1 deletes it: the rows below move up.
  g.SetCell(2, 1, "0");
  EnterItemOrder(M(), 1);
  EXPECT_EQ(g.Cell(1, 1), "すき取");
  EXPECT_EQ(g.Cell(1, 2), "均しコンクリート");  // the former row 3 of the default order
  StoreItemOrder(M());
  EXPECT_EQ(M().Orders.ItemOrder[0], 6);
  EXPECT_EQ(M().Orders.ItemOrder[1], 2);
  ClearItemOrder(M());
  EXPECT_EQ(M().Orders.ItemOrder[0], -1);
  StandardItemOrder(M());
  EXPECT_EQ(g.Cell(1, 7), "すき取");
  EXPECT_EQ(g.Cell(2, 7), "7");
  EXPECT_EQ(g.Cell(1, 8), "");
  EXPECT_EQ(M().Orders.ItemOrder[6], 6);
  EXPECT_EQ(M().Orders.ItemOrder[7], -1);
}

TEST_F(TotalsCommandsTest, RenamingAPartCutsItAndShowsItOnTheRows) {
  Open({{{"F1", "1", "1.000", 1, "", "1", 4}, {"F2", "1", "1.000", 1, "", "1", 1}}});
  // Seventeen characters go in and the first fifteen come back, each of them whole. An empty name,
  // tried at the end, is not taken and the former one stays.
  EXPECT_EQ(RenamePart(M(), 4, "あいうえおかきくけこさしすせそたち"), "あいうえおかきくけこさしすせそ");
  EXPECT_EQ(M().DetailGrid.Cell(1, 1), "あいうえおかきくけこさしすせそ");
  EXPECT_EQ(M().DetailGrid.Cell(1, 2), "基礎");
  EXPECT_EQ(RenamePart(M(), 4, ""), "あいうえおかきくけこさしすせそ");
}

TEST_F(TotalsCommandsTest, RepeatedItemOfTheOrder) {
  Open({});
  struct Case {
    std::vector<int> order;
    int repeated;
  };
  // -1 stands both for an empty position and for the answer that nothing repeats, so two empty
  // positions are no repeat. Where 0 and 3 both occur twice, the answer is 3.
  const Case cases[] = {{{0, 3, 0}, 0}, {{0, 3, 0, 3}, 3}, {{0, -1, 3}, -1}, {{-1, -1}, -1}, {{2, 2}, 2}};
  for (const auto& c : cases) {
    // Clears the default order first; its entries behind the case's own would otherwise count as
    // repeats.
    M().Orders.ItemOrder.fill(-1);
    for (std::size_t k = 0; k < c.order.size(); ++k) M().Orders.ItemOrder[k] = c.order[k];
    EXPECT_EQ(RepeatedOrderItem(M()), c.repeated);
  }
}

// --- Print and CSV commands ---------------------------------------------------------

TEST_F(TotalsCommandsTest, PrintJobsRunOnOnePageNumber) {
  std::vector<R> many;
  for (int k = 0; k < 70; ++k) many.push_back({"F" + std::to_string(k), "1*1*1", "1.000"});
  Open({many});
  test::ScopedPrinter printer;
  OutputSettings settings;
  OutputChoices choices;
  choices.AllDetails = true;
  choices.ShownDetails = true;
  // The page text goes in as the first page number and comes back as the next free one, so that a
  // following command can carry on from it.
  std::string page = "5";
  dialogs_->Expect(DialogResult::Yes, kPrintQuestion);
  EXPECT_TRUE(RunPrintCommand(M(), choices, settings, page));
  // Every item: 根切 on two pages and its balancing 埋戻 row on one (5..7);
  // the shown item 根切 on two more (8, 9).
  EXPECT_EQ(page, "10");
  EXPECT_FALSE(printer->Printing());
  EXPECT_EQ(printer->GetOrientation(), Orientation::Landscape);

  // An empty page field starts at 1; a text that is no number prints nothing.
  page = "";
  dialogs_->Expect(DialogResult::Yes, kPrintQuestion);
  EXPECT_TRUE(RunPrintCommand(M(), choices, settings, page));
  EXPECT_EQ(page, "6");
  page = "3頁";
  // The only dialog expected here: the page number is checked before the print question is asked.
  dialogs_->Expect(DialogResult::Ok, kReenterMessage);
  EXPECT_FALSE(RunPrintCommand(M(), choices, settings, page));
  EXPECT_EQ(page, "3頁");
}

TEST_F(TotalsCommandsTest, DetailListsFloorByFloorWhenChosen) {
  Open({{{"F1", "1*1*1", "1.000", 1}, {"F2", "1*1*1", "1.000", 1}, {"F3", "1*1*1", "2.000", 2}}});
  test::ScopedPrinter printer;
  OutputSettings settings;
  OutputChoices choices;
  choices.AllDetails = true;
  std::string page = "1";
  dialogs_->Expect(DialogResult::Yes, kPrintQuestion);
  EXPECT_TRUE(RunPrintCommand(M(), choices, settings, page));
  EXPECT_EQ(page, "3");  // 根切 and its balancing 埋戻 rows, one page each
  // The second command starts at the 3 left by the first. Two items on two floors now take a page
  // each, so the next free page is 3 + 4 = 7.
  choices.ByFloor = true;
  dialogs_->Expect(DialogResult::Yes, kPrintQuestion);
  EXPECT_TRUE(RunPrintCommand(M(), choices, settings, page));
  EXPECT_EQ(page, "7");  // 根切 and 埋戻 of floor 1, then of floor 2
}

TEST_F(TotalsCommandsTest, PrintQuestionsAndRefusals) {
  Open({{{"F1", "1", "1.000"}}});
  test::ScopedPrinter printer;
  OutputSettings settings;
  OutputChoices none, summary;
  summary.Summary = true;
  std::string page = "1";
  // With nothing chosen the command ends at this message and the print question is not reached.
  dialogs_->Expect(DialogResult::Ok, kNoOutputMessage);
  EXPECT_FALSE(RunPrintCommand(M(), none, settings, page));
  dialogs_->Expect(DialogResult::Ok, kNoOutputMessage);
  EXPECT_FALSE(RunCsvCommand(M(), none, settings, page));
  dialogs_->Expect(DialogResult::No, kPrintQuestion);
  EXPECT_FALSE(RunPrintCommand(M(), summary, settings, page));
  dialogs_->Expect(DialogResult::No, kCsvQuestion);
  EXPECT_FALSE(RunCsvCommand(M(), summary, settings, page));
  // A repeated item is only a warning.
  M().Orders.ItemOrder[1] = 0;
  dialogs_->Expect(DialogResult::No, "集計項目出力順の設定で重複がありますが(根切)\r\n印刷を実行してよろしいですか？");
  EXPECT_FALSE(RunPrintCommand(M(), summary, settings, page));
  dialogs_->Expect(DialogResult::Yes, "集計項目出力順の設定で重複がありますが(根切)\r\n印刷を実行してよろしいですか？");
  dialogs_->Expect(DialogResult::Yes, kPrintQuestion);
  EXPECT_TRUE(RunPrintCommand(M(), summary, settings, page));
  // The five refused commands before left the page at 1; only the summary that was printed moved
  // it on.
  EXPECT_EQ(page, "2");
}

// A printer whose pages fail to be drawn: the job is still ended.
class FailingPagePrinter : public RecordingPrinter {
 public:
  using RecordingPrinter::RecordingPrinter;
  // Throws after the job has begun, which is the moment when a command that simply gave up would
  // leave the job open.
  void NewPage() override { throw PrinterError("プリンターが応答しません"); }
};

TEST_F(TotalsCommandsTest, AFailingPrintoutEndsItsJobAndTheCommand) {
  std::vector<R> many;
  for (int k = 0; k < 70; ++k) many.push_back({"F" + std::to_string(k), "1*1*1", "1.000"});
  Open({many});
  FailingPagePrinter printer(Size{4760, 6826}, 600);
  // The registered printer is a local object, so it has to be unregistered before the test ends.
  // The checks in between are EXPECT, which carry on after a failure and so still reach the reset
  // on the last line.
  SetPrinter(&printer);
  OutputSettings settings;
  OutputChoices choices;
  choices.AllDetails = true;
  choices.SideBySide = true;
  std::string page = "1";
  dialogs_->Expect(DialogResult::Yes, kPrintQuestion);
  dialogs_->Expect({DialogResult::Ok, "印刷できませんでした。\r\nプリンターが応答しません", DialogKind::Error,
                    DialogButtons::Ok, std::nullopt, std::nullopt});
  EXPECT_FALSE(RunPrintCommand(M(), choices, settings, page));
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(printer.Recorder().Lines("BeginDoc").size(), 1u);
  // One BeginDoc matched by one EndDoc shows that the job was closed in spite of the exception,
  // which reaches the user as the error dialog.
  EXPECT_EQ(printer.Recorder().Lines("EndDoc").size(), 1u);
  SetPrinter(nullptr);
}

}  // namespace
