/*
 * Drives the cell logic of the openings grid without a window: a test fills rows of the table,
 * places the cursor, calls Enter or one of the tidying functions and reads back texts and cursor.
 * Column 1 is the shape, 2 the name, 3 the wall girder and 4 to 8 the lengths, of which the shape
 * decides how many are in use. Enter moves on only if the current cell passes its check, while
 * tidying cleans up a row that is being left.
 */
#include <gtest/gtest.h>

#include "specs/openings_grid.h"
#include "support/scoped_dialogs.h"

namespace mirn {
namespace {

const std::string kShapeRange = "値が入力範囲外です。入力範囲は\r1 から 16 までです。";
const std::string kLengthRange = "値が入力範囲外です。入力範囲は\r0 から 99.999 までです。";

// The grid works on the table beside it, so the table has to be declared first. Don't copy this
// struct: the copied grid would still be tied to the first table.
struct Grid {
  OpeningTable table;
  OpeningGrid grid{table, 0};
  OpeningRow& Row(int r) { return table.rows[r]; }
  void At(int c, int r) {
    grid.col = c;
    grid.row = r;
  }
};

TEST(OpeningGrid, EnterOnANameSetsTheShapeAndSkipsToLengthA) {
  // Both modes skip the wall girder column, going from 2 to 4, and both fill in shape 01 when none
  // was given.
  for (int mode : {0, kWallModeGirders}) {
    OpeningTable table;
    OpeningGrid g(table, mode);
    table.rows[1].name = "D1";
    g.col = 2;
    g.row = 1;
    test::ScopedDialogs dialogs;
    EXPECT_TRUE(g.Enter());
    EXPECT_EQ(table.rows[1].shape, "01");
    EXPECT_EQ(g.col, 4);
  }
}

TEST(OpeningGrid, EnterAtTheLastLengthMovesToTheNextRowWithTheLetterPrefix) {
  Grid t;
  // Shape 01 ends at column 5, so this is its last length. Enter formats it, clears the three
  // lengths to its right and starts the next row with the letters of the name, D from D1.
  t.Row(5) = {"01", "D1", "", {"1", "2", "3", "4", "5"}};
  t.At(5, 5);
  test::ScopedDialogs dialogs;
  EXPECT_TRUE(t.grid.Enter());
  EXPECT_EQ(t.Row(5).dims[1], " 2.000");
  EXPECT_EQ(t.Row(5).dims[2], "");  // right of the last used column
  EXPECT_EQ(t.Row(5).dims[4], "");
  EXPECT_EQ(t.grid.row, 6);
  EXPECT_EQ(t.grid.col, 2);
  EXPECT_EQ(t.Row(6).name, "D");
  // A name already there stays.
  t.Row(7).name = "W9";
  t.Row(6) = {"01", "D2", "", {"1", "1", "", "", ""}};
  t.At(5, 6);
  EXPECT_TRUE(t.grid.Enter());
  EXPECT_EQ(t.Row(7).name, "W9");
}

TEST(OpeningGrid, NameChecks) {
  // Full-width letters fail the first-letter check like digits do, and seven characters are one
  // too many. A duplicate needs both name and wall girder to match: the fifth case collides with
  // row 1, the sixth with row 2.
  struct Case {
    std::string name, wall, message;
  } cases[] = {{"", "", "未入力です"},
               {"1A", "", "一文字目はアルファベットを入力して下さい"},
               {"ＡＢ", "", "一文字目はアルファベットを入力して下さい"},
               {"ABCDEFG", "", "名称は６文字以内で入力して下さい"},
               {"W1", "", "すでに存在しています"},
               {"W1", "WG1", "すでに存在しています"}};
  for (const Case& c : cases) {
    Grid t;
    t.Row(1) = {"01", "W1", "", {"1", "", "", "", ""}};
    t.Row(2) = {"01", "W1", "WG1", {"1", "", "", "", ""}};
    t.Row(3).name = c.name;
    t.Row(3).wallGirder = c.wall;
    t.At(2, 3);
    test::ScopedDialogs dialogs;
    // Spelled out in full because the kind of the message is checked along with its text.
    DialogExpectation e;
    e.text = c.message;
    e.kind = DialogKind::Error;
    dialogs->Expect(e);
    EXPECT_FALSE(t.grid.Enter()) << c.name;
    EXPECT_EQ(t.grid.col, 2);
    EXPECT_EQ(t.Row(3).shape, "");
  }
  // The same name with another wall girder is a new type.
  Grid t;
  t.Row(1) = {"01", "W1", "WG1", {"1", "", "", "", ""}};
  t.Row(2).name = "W1";
  t.Row(2).wallGirder = "WG2";
  t.At(2, 2);
  test::ScopedDialogs dialogs;
  EXPECT_TRUE(t.grid.Enter());
}

TEST(OpeningGrid, WallGirderWithoutALetterIsRefusedSilently) {
  Grid t;
  t.Row(1).name = "W1";
  t.Row(1).wallGirder = "2G";
  t.At(3, 1);
  test::ScopedDialogs dialogs;
  // No message is queued, so the refusal shows only in the return value.
  EXPECT_FALSE(t.grid.Enter());
  t.Row(1).wallGirder = "WG1";
  EXPECT_TRUE(t.grid.Enter());
  EXPECT_EQ(t.Row(1).shape, "01");
  EXPECT_EQ(t.grid.col, 4);
}

TEST(OpeningGrid, LengthsAndShapes) {
  struct Case {
    int col;
    // Lengths are padded to six characters with three decimals. A value out of range empties the
    // cell, but a length that is no number stays as typed. Brackets around a shape are ignored,
    // and a shape without digits counts as 0, which is why x gets the range message.
    std::string text, stored, message;
  } cases[] = {{4, "1.5", " 1.500", ""},        {4, "99.999", "99.999", ""},   {4, "12.345", "12.345", ""},
               {4, "100", "", kLengthRange},    {4, "-1", "", kLengthRange},   {4, "1..5", "1..5", "'1..5' は数値ではありません。"},
               {1, "3", "03", ""},              {1, "(16)", "16", ""},        {1, "17", "", kShapeRange},
               {1, "0", "", kShapeRange},       {1, "x", "", kShapeRange}};
  for (const Case& c : cases) {
    Grid t;
    // Shape 06 uses all lengths up to column 8, so column 4 is not the last one and Enter simply
    // goes one column on.
    t.Row(1) = {"06", "W1", "", {"", "", "", "", ""}};
    t.Row(1).Cell(c.col) = c.text;
    t.At(c.col, 1);
    test::ScopedDialogs dialogs;
    if (!c.message.empty()) dialogs->Expect(DialogResult::Ok, c.message);
    EXPECT_EQ(t.grid.Enter(), c.message.empty()) << c.text;
    EXPECT_EQ(t.Row(1).Cell(c.col), c.stored) << c.text;
    if (c.message.empty()) {
      EXPECT_EQ(t.grid.col, c.col + 1);
    }
  }
}

TEST(OpeningGrid, TidyingClampsToTheShapesColumns) {
  Grid t;
  // Shape 15 has a single length in column 4, so the other four are cleared and the cursor is
  // pulled back from 7 to 4.
  t.Row(1) = {"15", "R1", "", {"0.5", "1", "2", "3", "4"}};
  t.At(7, 1);
  test::ScopedDialogs dialogs;
  t.grid.TidyBeforeRowMove();
  EXPECT_EQ(t.Row(1).dims[0], " 0.500");
  for (int i = 1; i < 5; ++i) EXPECT_EQ(t.Row(1).dims[i], "") << i;
  EXPECT_EQ(t.grid.col, 4);

  // A name without lengths, or no shape: the row is emptied; the cursor stays left of column 4.
  t.Row(2) = {"01", "R2", "", {"", "", "", "", ""}};
  t.At(6, 2);
  t.grid.TidyBeforeRowMove();
  EXPECT_EQ(t.Row(2), OpeningRow());
  EXPECT_EQ(t.grid.col, 3);
  t.Row(3) = {"", "R3", "", {"1", "", "", "", ""}};
  t.At(2, 3);
  t.grid.TidyBeforeRowMove();
  EXPECT_EQ(t.Row(3), OpeningRow());
  EXPECT_EQ(t.grid.col, 2);
}

TEST(OpeningGrid, LeavingARowByKeyOrClick) {
  Grid t;
  t.Row(4) = {"1", "R4", "", {"2", "3", "9", "", ""}};
  t.Row(5).name = "R5";
  // EditRow is the row being left; the cursor is already on the new one. Tidying must act on row 4
  // although the current row is 5.
  t.grid.EditRow = 4;
  t.At(2, 5);
  test::ScopedDialogs dialogs;
  t.grid.TidyAfterKeyUp();
  EXPECT_EQ(t.Row(4).shape, "1");  // not reformatted
  EXPECT_EQ(t.Row(4).dims[1], " 3.000");
  EXPECT_EQ(t.Row(4).dims[2], "");
  t.grid.EditRow = 5;
  // A name of blanks counts as no name, so the row is emptied. After a click EditRow moves on to
  // the row now current.
  t.Row(5).name = " ";
  t.At(2, 6);
  t.grid.TidyAfterClick();
  EXPECT_EQ(t.Row(5), OpeningRow());
  EXPECT_EQ(t.grid.EditRow, 6);
}

TEST(OpeningGrid, EnterInTheLastRowPassesTheFocusOn) {
  Grid t;
  // Row 500 is the last, so there is no next row to prepare: the row stays and leftGrid tells the
  // caller to move the focus.
  t.Row(500) = {"01", "Z1", "", {"1", "1", "", "", ""}};
  t.At(5, 500);
  test::ScopedDialogs dialogs;
  EXPECT_TRUE(t.grid.Enter());
  EXPECT_TRUE(t.grid.leftGrid);
  EXPECT_EQ(t.grid.row, 500);
}

}  // namespace
}  // namespace mirn
