/*
 * Tests the rules between the base grid's cells and the grade entries in SpecFiles.
 * StoreSpecBaseCell takes a typed text, stores what the field may hold and returns the text to
 * show; FillSpecBaseGrid goes the other way, from entries to cells. Both rest on a column being
 * the grade plus 2 and on the row tables of SpecRows, whose offsets the last test holds against
 * the entry sizes.
 */
#include <gtest/gtest.h>

#include "built_in_defaults.h"
#include "core/input_checks.h"
#include "platform/record.h"
#include "platform/text.h"
#include "specs/spec_grid_rules.h"
#include "support/scoped_dialogs.h"

using namespace mirn;

namespace {

// Reads a stored text from the raw entry, not from the grid, so a cell that looks right over a
// wrong field is caught. Column 2 is grade 0, and the type is fixed at 0. Stored texts are CP932
// and are converted for comparison.
std::string Field(const SpecFiles& d, int kind, int col, std::size_t off, std::size_t cap) {
  return FromCp932(bytes::LoadShortRaw(SpecGradeEntry(d, kind, col - 2, 0) + off, cap));
}

// Each typed text against the field it stores and the cell it leaves, with
// the messages on the way. Fields start as set below.
TEST(SpecBaseCells, StoredFieldAndShownCellSideBySide) {
  const TInputDefaultsRec names = test::BuiltInInputDefaults();
  const std::string kParse = kReenterValueMessage;
  struct Case {
    int kind, col, row;
    std::string typed;
    std::string field;  // stored text (or number / index as text)
    std::string shown;
    std::vector<std::string> messages;
  };
  // Bad characters and numbers that do not parse are replaced, as "40D" becomes "0", but a text
  // that is too long leaves the field alone: "100.5d" has six bytes, so "35d" stays. A bar size is
  // stored as its table index, D16 as 3, and an unknown one such as D38 as 0.
  const Case cases[] = {
      {1, 2, 2, "40", "40d", "40d", {}},
      {1, 2, 2, "0.15m", "0.15m", "0.15m", {}},
      {1, 2, 2, "", "d", "d", {}},
      {1, 2, 2, "40D", "0", "0", {"Dは使用できません\r\n例　40d  0.15m"}},
      {1, 2, 2, "1.2.3d", "0", "0", {kParse, "入力が不適切です"}},
      {1, 2, 2, "100.5d", "35d", "35d", {"５バイト以内で入力してください"}},  // refused, the old text stays
      {5, 2, 4, "H/2", "H/2", "H/2", {}},
      {5, 2, 4, "2", "2m", "2m", {}},
      {5, 2, 4, "2x", "0.00m", "0.00m", {"xは使用できません\r\n例　H/2   2m"}},
      {1, 2, 1, "D16", "3", "D16", {}},
      {1, 2, 1, "D38", "0", "なし", {}},
      {1, 2, 4, "abc", "0.00", "0.00", {kParse}},
      {1, 2, 4, "0.1", "0.10", "0.10", {}},
      {1, 2, 14, "2", "0", "0", {}},
      {1, 2, 14, "1", "1", "1", {}},
      {1, 2, 0, "X", "", "規格なし", {"この欄には入力できません。この列の入力は規格が設定されていない場合に適用されます。"}},
      {1, 2, 5, "123.4", "0.50", "0.50", {"５バイト以内で入力してください"}},  // refused
      {1, 3, 0, "ABCDEFGHIJKL", "SD295", "SD295", {"10バイト以内で入力してください"}},
      {1, 3, 0, "SD345", "SD345", "SD345", {}},
      {1, 3, 4, "***", "0.00", "***", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " (" + std::to_string(c.col) + "," + std::to_string(c.row) + ") " + c.typed);
    test::ScopedDialogs dialogs;
    for (const std::string& m : c.messages) dialogs->Expect(DialogResult::Ok, m);
    SpecFiles d;
    // Starting values make a refusal visible: the lap joint at 16 holds "35d", the row 5 allowance
    // at 12 + 4 * 5 = 32 holds 0.5, and grade 1 is named SD295.
    std::uint8_t* foot = SpecGradeEntry(d, 1, 0, 0);
    bytes::StoreShortRaw(foot + 16, 5, "35d");
    bytes::Store<float>(foot + 32, 0.5f);
    bytes::StoreShortRaw(SpecGradeEntry(d, 1, 1, 0), 10, "SD295");
    EXPECT_EQ(StoreSpecBaseCell(d, names, c.kind, 0, c.col, c.row, c.typed), c.shown);
    std::string field;
    if (c.row == 0) {
      field = Field(d, c.kind, c.col, 0, 10);
    } else if (c.row == 1) {
      field = std::to_string(bytes::Load<std::int32_t>(SpecGradeEntry(d, c.kind, c.col - 2, 0) + 12));
    } else if (c.kind == 1 && c.row >= 4 && c.row <= 5) {
      char buf[16];
      // Rows 4 and 5 hold floats at 12 + 4 * row, so 28 and 32. Rounding to two decimals avoids
      // comparing 0.1 as a float.
      std::snprintf(buf, sizeof buf, "%.2f", bytes::Load<float>(SpecGradeEntry(d, 1, c.col - 2, 0) + 12 + 4 * c.row));
      field = buf;
    } else if (c.kind == 1 && c.row == 14) {
      field = std::to_string(SpecGradeEntry(d, 1, c.col - 2, 0)[76]);
    } else {
      // The cases left are texts: row 4 of kind 5 at offset 28, otherwise the lap joint at 16.
      field = Field(d, c.kind, c.col, c.kind == 5 ? 28 : 16, 5);
    }
    EXPECT_EQ(field, c.field);
  }
}

TEST(SpecBaseCells, FillShowsCaptionsStarsAndOutOfTableWeld) {
  const TInputDefaultsRec names = test::BuiltInInputDefaults();
  SpecFiles d;
  bytes::Store<std::int32_t>(SpecGradeEntry(d, 4, 0, 2) + 12, 150);
  bytes::Store<std::int32_t>(SpecGradeEntry(d, 4, 1, 2) + 12, 2);
  // Anchorage texts are 6 bytes apart from offset 44, so index 11 belongs to row 8 + 11 = 19;
  // grade 3 puts it in column 5.
  bytes::StoreShortRaw(SpecGradeEntry(d, 4, 3, 2) + 44 + 6 * 11, 5, "25d");
  SpecBaseGrid g{};
  g[5][33] = "stale";
  FillSpecBaseGrid(g, d, names, 4, 2);
  EXPECT_EQ(g[1][0], "　規格　→");
  EXPECT_EQ(g[2][0], "規格なし");
  EXPECT_EQ(g[0][1], "基本");
  EXPECT_EQ(g[1][1], "圧接(D)以上");
  EXPECT_EQ(g[2][1], "なし") << "an index outside the table";
  EXPECT_EQ(g[3][1], "D13");
  EXPECT_EQ(g[2][5], "0.00");
  EXPECT_EQ(g[3][5], "***") << "allowances of grades 1..9";
  EXPECT_EQ(g[3][7], "***");
  EXPECT_EQ(g[0][8], "定着(d,m)");
  EXPECT_EQ(g[1][19], "片持下筋先端");
  EXPECT_EQ(g[5][19], "25d");
  EXPECT_EQ(g[1][26], "中央上筋");
  EXPECT_EQ(g[1][27], "中央上筋");
  EXPECT_EQ(g[2][22], "0");
  EXPECT_EQ(g[5][33], "stale") << "rows beyond the kind keep their text";
  // Clearing empties what filling leaves behind, but the heading row stays.
  ClearSpecBaseGrid(g);
  EXPECT_EQ(g[5][33], "");
  EXPECT_EQ(g[2][0], "規格なし");
  // Column: the separator row is starred in every grade.
  FillSpecBaseGrid(g, d, names, 5, 0);
  EXPECT_EQ(g[2][6], "***");
  EXPECT_EQ(g[1][4], "柱脚補強伸び");
}

TEST(SpecBaseCells, EveryKindsRowsStayInsideItsEntry) {
  for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
    const std::size_t size = SpecGradeEntrySize(k);
    ASSERT_GT(size, 0u) << k;
    for (const SpecRowDef& d : SpecRows(k)) {
      // A flag takes 1 byte, an allowance 4, and the others are counted as 6, a length byte and
      // five characters. Separator rows have no field, so their offset is not checked.
      const std::size_t width = d.kind == SpecCellKind::Flag ? 1 : d.kind == SpecCellKind::Allowance ? 4 : 6;
      if (d.kind != SpecCellKind::Separator) {
        EXPECT_LE(d.offset + width, size) << k << " row " << d.row;
      }
      EXPECT_LT(d.row, kSpecGridRows);
    }
  }
  // Kind 11 has no grade entry, which its size of 0 tells callers.
  EXPECT_EQ(SpecGradeEntrySize(11), 0u);
}

}  // namespace
