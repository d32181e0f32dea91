/*
 * Drives the section-list state without a window, calling the handlers that clicks and keys reach,
 * for the added-quantity grids and then for the cut-size and thickness grids. A test picks a
 * member kind with On, opens an editor on a cell and sends keys. It then compares the cursor, the
 * focus, the cell text and the edited record, which have to agree. State carries over from one key
 * to the next within a test, so the order of the steps matters. A dialog has to be announced with
 * Expect before the key that raises it.
 */
#include <gtest/gtest.h>

#include "core/input_checks.h"
#include "section_model_support.h"

namespace mirn {
namespace {

using test::SectionModelTest;

const char kBadChar[] = "使用できない文字が表記されています";
const char kBadFormula[] = "式の表記が正しくありません";
const char kZeroDivide[] = "ゼロによる除算はできません";
const char kTooLarge[] = "値が大きすぎます。結果の値は9999999まで有効です。";
const char kNoDiameter[] = "最初に径を登録してください。";

class AddedQuantityTest : public SectionModelTest {
 protected:
  // Opens grid g's editor on (col, row) as a click does.
  void Click(int g, int col, int row) {
    // AddGridClick gets only the grid number, so the cell has to be set in the grid first.
    store->sgrAdd[g].Col = col;
    store->sgrAdd[g].Row = row;
    store->AddGridClick(g);
  }
  // Types a text into the open editor and presses Enter.
  void Enter(int g, const std::string& text) {
    store->edAdd[g].Text = text;
    // Puts the caret behind the last byte, where typing would leave it; size() counts bytes, not
    // characters.
    store->edAdd[g].Caret = text.size();
    store->AddEditKeyDown(ListKey::Enter, g);
  }
  // One cursor serves all the grids, so the pair does not tell which grid it belongs to; Focus
  // does.
  std::pair<int, int> Cursor() const { return {store->LstGridCol, store->LstGridRow}; }
};

TEST_F(AddedQuantityTest, EnterWalksTheColumnsWithAndWithoutTheMemo) {
  On(kKindFooting);
  Click(1, 1, 1);
  EXPECT_EQ(store->Focus, ListControl::AddEditor1);
  EXPECT_EQ(store->edAdd[1].MaxLength, 3u);
  Enter(1, "");
  EXPECT_EQ(Cursor(), std::make_pair(2, 1));
  EXPECT_EQ(store->edAdd[1].MaxLength, 25u);
  // 0.5*0.5*2 gives 0.5, and the factor 4 entered next makes it 2.000.
  Enter(1, "0.5*0.5*2");
  EXPECT_EQ(Cursor(), std::make_pair(3, 1));
  Enter(1, "4");
  // With the memo hidden, column 3 is the last stop of a row, so Enter goes on to column 1 of the
  // next one.
  EXPECT_EQ(Cursor(), std::make_pair(1, 2));
  EXPECT_EQ(store->sgrAdd[1].Cell(4, 1), "2.000");
  // Grid rows count from 1 and record rows from 0: grid row 1 is stored at index 0.
  EXPECT_FLOAT_EQ(store->EditFooting.Added(added_qty::Group::Concrete, 0).result, 2.0f);
  EXPECT_EQ(store->EditFooting.Added(added_qty::Group::Concrete, 0).factor, "4");
  EXPECT_EQ(store->sgrAdd[1].Row, 2);

  // With the memo shown the walk takes column 5 and steps over the result.
  store->AddEditKeyDown(ListKey::F1, 2);
  EXPECT_EQ(store->AddMemoShown[2], 1);
  Click(2, 3, 4);
  Enter(2, "2");
  EXPECT_EQ(Cursor(), std::make_pair(5, 4));
  EXPECT_TRUE(store->edAdd[2].ImeOpen);
  Enter(2, "メモ");
  EXPECT_EQ(Cursor(), std::make_pair(1, 5));
  EXPECT_EQ(store->EditFooting.Added(added_qty::Group::Formwork, 3).memo, "メモ");
  // Left from column 1 goes to the last column of the row; Up in row 1 stays.
  store->edAdd[2].Caret = 0;
  store->AddEditKeyDown(ListKey::Left, 2);
  EXPECT_EQ(Cursor(), std::make_pair(5, 5));
  Click(2, 2, 1);
  store->AddEditKeyDown(ListKey::Up, 2);
  EXPECT_EQ(Cursor(), std::make_pair(2, 1));
  // Right only from the end of the text.
  store->edAdd[2].Text = "12";
  store->edAdd[2].Caret = 1;
  store->AddEditKeyDown(ListKey::Right, 2);
  EXPECT_EQ(Cursor(), std::make_pair(2, 1));
  store->edAdd[2].Caret = 2;
  store->AddEditKeyDown(ListKey::Right, 2);
  EXPECT_EQ(Cursor(), std::make_pair(3, 1));
}

TEST_F(AddedQuantityTest, TheLastCellHandsTheFocusOn) {
  On(kKindWall);
  // Index 9 is grid row 10, the rebar row clicked below; it gets its diameter before the rows are
  // shown.
  store->SetAddRebarKind(2, 9);
  store->ShowAddRows();
  struct Case { int g; ListControl next; } cases[] = {
      {1, ListControl::AddGridK}, {2, ListControl::AddGridT}, {3, ListControl::NextButton}};
  for (const Case& c : cases) {
    // Row 10, column 3 is the last cell while the memo is hidden. Enter there closes the editor
    // instead of wrapping round.
    Click(c.g, 3, 10);
    Enter(c.g, "2");
    EXPECT_EQ(store->Focus, c.next) << c.g;
    EXPECT_FALSE(store->edAdd[c.g].Visible) << c.g;
  }
}

TEST_F(AddedQuantityTest, KindColumnOfConcreteAndFormwork) {
  On(kKindGirder);
  // Kinds 3 and 5 are kept; the other inputs here show "*" and store 0. The cases share one cell,
  // so the 7 after the 5 also proves that a refused kind replaces the old one instead of leaving
  // it.
  struct Case { const char* typed; const char* shown; int kind; } cases[] = {
      {"3", "3", 3}, {"5", "5", 5}, {"7", "*", 0}, {"0", "*", 0}, {"a", "*", 0}, {"", "*", 0}, {"12", "*", 0}};
  for (const Case& c : cases) {
    Click(1, 1, 2);
    Enter(1, c.typed);
    EXPECT_EQ(store->sgrAdd[1].Cell(1, 2), c.shown) << c.typed;
    EXPECT_EQ(store->EditGirder.Added(added_qty::Group::Concrete, 1).kind, c.kind) << c.typed;
  }
}

TEST_F(AddedQuantityTest, FormulaChecksRefuseAndKeepTheEditor) {
  // The letters allowed depend on the member kind and the grid. Footings refuse L and d, and wall
  // formwork refuses S but accepts H and W, so "H*W/0" gets as far as the division. Slabs accept S
  // and L, so "S*L*" fails only for its dangling operator.
  struct Case { int kind, g; const char* text; const char* message; } cases[] = {
      {kKindFooting, 1, "L*0.3", kBadChar}, {kKindFooting, 1, "35d", kBadChar},   {kKindColumn, 1, "1/0", kZeroDivide},
      {kKindColumn, 1, "(1+2", kBadFormula}, {kKindColumn, 1, "", kBadFormula},   {kKindWall, 2, "S*2", kBadChar},
      {kKindWall, 2, "H*W/0", kZeroDivide},  {kKindSlab, 1, "S*L*", kBadFormula},
  };
  for (const Case& c : cases) {
    On(c.kind);
    // Without this, a formula left by an earlier case could hide whether the refused text was
    // stored.
    store->ClearEditRecord();
    Click(c.g, 2, 1);
    dialogs->Expect(DialogResult::Ok, c.message);
    Enter(c.g, c.text);
    EXPECT_EQ(Cursor(), std::make_pair(2, 1)) << c.text;
    EXPECT_EQ(store->Focus, c.g == 1 ? ListControl::AddEditor1 : ListControl::AddEditor2) << c.text;
    // The group is the grid number less one: grid 1 is concrete, grid 2 formwork.
    EXPECT_EQ(store->AddedRow(static_cast<added_qty::Group>(c.g - 1), 0).formula, "") << c.text;
  }
}

TEST_F(AddedQuantityTest, MemberLettersShowHashesAndKeepZero) {
  On(kKindColumn);
  Click(1, 2, 1);
  Enter(1, "L*0.3");
  Enter(1, "2");
  // L is accepted for a column but yields no number here, so the cell shows hashes and the stored
  // result stays 0, while the formula is kept as typed.
  EXPECT_EQ(store->sgrAdd[1].Cell(4, 1), "##.##");
  EXPECT_FLOAT_EQ(store->EditColumn.Added(added_qty::Group::Concrete, 0).result, 0.0f);
  EXPECT_EQ(store->EditColumn.Added(added_qty::Group::Concrete, 0).formula, "L*0.3");
}

TEST_F(AddedQuantityTest, RebarRowsUseTheirDiameter) {
  On(kKindGirder);
  // The row has no diameter yet, so "35d" cannot be evaluated and is refused before it reaches the
  // record.
  Click(3, 2, 1);
  dialogs->Expect(DialogResult::Ok, kNoDiameter);
  Enter(3, "35d");
  EXPECT_EQ(store->EditGirder.Added(added_qty::Group::Rebar, 0).formula, "");

  Click(3, 1, 1);
  EXPECT_EQ(store->edAdd[3].MaxLength, 4u);
  Enter(3, "D13");
  EXPECT_EQ(store->sgrAdd[3].Cell(1, 1), "D13");
  EXPECT_EQ(store->EditGirder.Added(added_qty::Group::Rebar, 0).kind, 2);
  EXPECT_DOUBLE_EQ(store->AddRowDiameter(0), 13.0);
  // The check returns the formula with d replaced by the diameter in metres: 13 mm becomes 0.013.
  // Then 35*0.013 = 0.455, and the factor 2 gives 0.91.
  EXPECT_EQ(store->CheckAddFormula(3, 0, "35d"), "35*0.013");
  Enter(3, "35d");
  Enter(3, "2");
  EXPECT_EQ(store->sgrAdd[3].Cell(4, 1), "0.91");
  EXPECT_EQ(store->EditGirder.Added(added_qty::Group::Rebar, 0).formula, "35d");
  EXPECT_NEAR(store->EditGirder.Added(added_qty::Group::Rebar, 0).result, 0.91f, 1e-6);

  // A new diameter recomputes the row at once.
  Click(3, 1, 1);
  Enter(3, "D16");
  // 35*0.016*2 = 1.12. This works because the record keeps "35d" and not the expanded text with
  // the old diameter.
  EXPECT_EQ(store->sgrAdd[3].Cell(4, 1), "1.12");
  EXPECT_NEAR(store->EditGirder.Added(added_qty::Group::Rebar, 0).result, 1.12f, 1e-6);

  // Shift+Delete empties the row.
  Click(3, 2, 1);
  // The last argument is the Shift state; Delete without it leaves the row as it is.
  store->AddEditKeyDown(ListKey::Delete, 3, false);
  EXPECT_EQ(store->sgrAdd[3].Cell(2, 1), "35d");
  store->AddEditKeyDown(ListKey::Delete, 3, true);
  // A bare "D" is how a rebar row without a diameter is shown, as "*" is for kind 0 in the other
  // grids.
  EXPECT_EQ(store->sgrAdd[3].Cell(1, 1), "D");
  EXPECT_EQ(store->sgrAdd[3].Cell(2, 1), "");
  EXPECT_EQ(store->sgrAdd[3].Cell(3, 1), "");
  EXPECT_EQ(store->sgrAdd[3].Cell(4, 1), "0.00");
  EXPECT_EQ(store->EditGirder.Added(added_qty::Group::Rebar, 0), AddedQtyRow());
  EXPECT_EQ(Cursor(), std::make_pair(2, 1));
  EXPECT_EQ(store->edAdd[3].Text, "");

  // A decimal diameter is read as a decimal.
  InputDefaults().SetRebarName(12, "D9.5");
  store->SetAddRebarKind(12, 3);
  EXPECT_DOUBLE_EQ(store->AddRowDiameter(3), 9.5);
}

TEST_F(AddedQuantityTest, LargeResultsAreShownWithANotice) {
  On(kKindSlab);
  Click(1, 2, 1);
  // The formula alone raises no notice. It comes with the factor, when the result of 12000000
  // passes the limit of 9999999.
  Enter(1, "3000*4000");
  dialogs->Expect(DialogResult::Ok, kTooLarge);
  Enter(1, "1");
  // The notice does not refuse the value: it is both shown and stored in full.
  EXPECT_EQ(store->sgrAdd[1].Cell(4, 1), "12000000.000");
  EXPECT_FLOAT_EQ(store->EditSlab.Added(added_qty::Group::Concrete, 0).result, 12000000.0f);
}

TEST_F(AddedQuantityTest, TextsAreCutToTheFieldsAndTheCellShowsTheStoredText) {
  On(kKindFooting);
  Click(1, 5, 1);
  EXPECT_EQ(store->edAdd[1].MaxLength, 12u);
  // Eight double-byte characters take 16 bytes; the field holds 12, so six remain.
  Enter(1, "あいうえおかきく");
  EXPECT_EQ(store->EditFooting.Added(added_qty::Group::Concrete, 0).memo, "あいうえおか");
  EXPECT_EQ(store->sgrAdd[1].Cell(5, 1), "あいうえおか");
  Click(1, 5, 2);
  Enter(1, "abcdefghijkあ");  // 11 bytes and a double-byte character
  // 11 + 2 bytes exceed 12, so the last character is dropped whole rather than cut in half,
  // leaving 11 bytes.
  EXPECT_EQ(store->EditFooting.Added(added_qty::Group::Concrete, 1).memo, "abcdefghijk");
  EXPECT_EQ(store->sgrAdd[1].Cell(5, 1 + 1), "abcdefghijk");
}

TEST_F(AddedQuantityTest, ShowingRowsRecomputesThemAndFailedFormulasGiveZero) {
  ListMenuState& s = On(kKindWall);
  AddedQtyRow row;
  row.formula = "1/0";
  row.factor = "2";
  // A stale result that showing the rows has to overwrite with 0, as 1/0 cannot be evaluated.
  row.result = 7.0f;
  s.EditWall.SetAdded(added_qty::Group::Formwork, 2, row);
  AddedQtyRow bars;
  bars.kind = 2;
  bars.formula = "40d";
  bars.factor = "1";
  s.EditWall.SetAdded(added_qty::Group::Rebar, 0, bars);
  // A good row evaluated before, so that a leftover value would show.
  s.Formula2.SetText("5");
  s.ShowAddRows();
  EXPECT_EQ(s.sgrAdd[2].Cell(4, 3), "0.000");
  EXPECT_FLOAT_EQ(s.EditWall.Added(added_qty::Group::Formwork, 2).result, 0.0f);
  EXPECT_EQ(s.sgrAdd[2].Cell(1, 3), "*");
  EXPECT_EQ(s.sgrAdd[3].Cell(1, 1), "D13");
  // 40*0.013*1 = 0.52, with the diameter taken from kind 2, D13.
  EXPECT_EQ(s.sgrAdd[3].Cell(4, 1), "0.52");
  EXPECT_EQ(s.sgrAdd[3].Cell(1, 2), "D");

  // Footing columns offer none: their grids stay empty and take no editor.
  ListMenuState& b = On(kKindBaseColumn);
  b.ShowAddRows();
  EXPECT_EQ(b.sgrAdd[3].Cell(1, 1), "");
  Click(1, 2, 1);
  EXPECT_FALSE(b.edAdd[1].Visible);
}

TEST_F(AddedQuantityTest, ClicksWhileTheGridsAreFilledDoNothing) {
  On(kKindFooting);
  store->AddGridClickLock = 1;
  Click(1, 2, 3);
  EXPECT_FALSE(store->edAdd[1].Visible);
  store->AddGridClickLock = 0;
  // A row move hands its column through the click.
  Click(1, 2, 3);
  store->AddEditKeyDown(ListKey::Down, 1);
  // Down keeps column 2 and goes from row 3 to 4. The cursor, the editor and the grid each hold
  // the row and must move together.
  EXPECT_EQ(Cursor(), std::make_pair(2, 4));
  EXPECT_EQ(store->edAdd[1].Row, 4);
  EXPECT_EQ(store->sgrAdd[1].Row, 4);
}

// ---- Cut sizes and thicknesses ----------------------------------------------

TEST_F(SectionModelTest, FootingCutSizesWalkAndHandOverToTheRebarGrid) {
  ListMenuState& s = On(kKindFooting);
  s.sgrSizeE.Col = 2, s.sgrSizeE.Row = 4;
  s.SelectSizeExCell();
  EXPECT_EQ(s.Focus, ListControl::SizeExEditor);
  EXPECT_TRUE(s.edSizeE.AllSelected);
  s.edSizeE.Text = "1.5";
  s.SizeExKeyDown(ListKey::Enter);
  // Cut takes the row first and counts from 0, so column 2, row 4 of the grid is Cut(3, 1).
  EXPECT_FLOAT_EQ(s.EditFooting.Cut(3, 1), 1.5f);
  // The text is padded on the left to ten characters.
  EXPECT_EQ(s.sgrSizeE.Cell(2, 4), "     1.500");
  // Column 2, row 4 is the last cell, so Enter leaves for the first cell of the rebar grid.
  EXPECT_EQ(s.Focus, ListControl::IronEditor);
  EXPECT_EQ(std::make_pair(s.LstGridCol, s.LstGridRow), std::make_pair(1, 1));

  // The arrows wrap inside the grid of two columns and four rows: Up from row 1 goes to row 4, and
  // Right from column 2 to column 1 of the same row. Enter goes on to the next row instead.
  struct Move { int col, row; ListKey key; int toCol, toRow; } moves[] = {
      {1, 1, ListKey::Up, 1, 4}, {2, 4, ListKey::Down, 2, 1}, {2, 3, ListKey::Right, 1, 3},
      {1, 3, ListKey::Left, 2, 3}, {2, 2, ListKey::Enter, 1, 3}};
  for (const Move& m : moves) {
    s.PlaceSizeExEditor(m.col, m.row, kMoveNext);
    s.edSizeE.Text = "2";
    s.SizeExKeyDown(m.key);
    EXPECT_EQ(std::make_pair(s.LstGridCol, s.LstGridRow), std::make_pair(m.toCol, m.toRow));
    EXPECT_EQ(s.Focus, ListControl::SizeExEditor);
  }

  s.PlaceSizeExEditor(1, 1, kMoveNext);
  // Just past the upper bound of 99999.99: the editor falls back to "0", 0 is stored and the
  // cursor stays. The bound itself is accepted below.
  s.edSizeE.Text = "100000";
  dialogs->Expect(DialogResult::Ok, RangeMessage(FloatBoundText(0.0f), FloatBoundText(99999.99f)));
  s.SizeExKeyDown(ListKey::Enter);
  EXPECT_EQ(s.edSizeE.Text, "0");
  EXPECT_FLOAT_EQ(s.EditFooting.Cut(0, 0), 0.0f);
  EXPECT_EQ(std::make_pair(s.LstGridCol, s.LstGridRow), std::make_pair(1, 1));
  s.edSizeE.Text = "99999.99";
  s.SizeExKeyDown(ListKey::Enter);
  EXPECT_FLOAT_EQ(s.EditFooting.Cut(0, 0), 99999.99f);
  s.PlaceSizeExEditor(1, 2, kMoveNext);
  // Text that is no number gets a message of its own, not the range message.
  s.edSizeE.Text = "x";
  dialogs->Expect(DialogResult::Ok, "値を再入力してください!");
  s.SizeExKeyDown(ListKey::Enter);
  EXPECT_EQ(s.edSizeE.Text, "0");
}

TEST_F(SectionModelTest, ThicknessesAreCheckedPaddedAndLeaveForTheNextButton) {
  ListMenuState& s = On(kKindSlab);
  s.sgrExtra.Col = 1, s.sgrExtra.Row = 1;
  s.SelectExtraCell();
  EXPECT_EQ(s.Focus, ListControl::ExtraEditor);
  s.edExtra.Text = "0.05";
  s.ExtraKeyDown(ListKey::Enter);
  EXPECT_EQ(s.sgrExtra.Cell(1, 1), "0.050");
  EXPECT_FLOAT_EQ(s.EditSlab.BlindingThick(), 0.05f);
  // Enter leaves for the Next button even from row 1; it does not walk down to the row below.
  EXPECT_EQ(s.Focus, ListControl::NextButton);
  EXPECT_FALSE(s.edExtra.Visible);

  s.PlaceExtraEditor(1, 2, kMoveEnter);
  s.edExtra.Text = "120";
  // Unlike cut sizes, thicknesses may be negative, down to -99.99.
  dialogs->Expect(DialogResult::Ok, RangeMessage(FloatBoundText(-99.99f), FloatBoundText(99.99f)));
  s.ExtraKeyDown(ListKey::Enter);
  EXPECT_EQ(s.edExtra.Text, "0");
  EXPECT_FLOAT_EQ(s.EditSlab.GravelThick(), 0.0f);
  EXPECT_EQ(s.Focus, ListControl::ExtraEditor);
  // The refused entry left a valid "0" in the editor, so Up can now leave, and it too goes to the
  // Next button.
  s.ExtraKeyDown(ListKey::Up);
  EXPECT_EQ(s.Focus, ListControl::NextButton);

  ListMenuState& f = On(kKindFooting);
  f.PlaceExtraEditor(1, 3, kMoveEnter);
  f.edExtra.Text = "0.1";
  f.ExtraKeyDown(ListKey::Enter);
  EXPECT_FLOAT_EQ(f.EditFooting.RubbleThick(), 0.1f);
  // Footings pad the cell to ten characters, while the slab above shows a bare "0.050".
  EXPECT_EQ(f.sgrExtra.Cell(1, 3), "     0.100");

  // Columns have no thickness rows, and their cut-size grid keeps nothing.
  ListMenuState& c = On(kKindColumn);
  EXPECT_EQ(c.sgrExtra.RowCount, 0);
  // Comparing the whole record catches a write to any field, not just to the sizes.
  const TColumnSecRec before = c.EditColumn;
  c.StoreSizeExValue(5.0f, 1, 1);
  c.StoreExtraValue(5.0f, 1, 1);
  EXPECT_EQ(c.EditColumn, before);
}

}  // namespace
}  // namespace mirn
