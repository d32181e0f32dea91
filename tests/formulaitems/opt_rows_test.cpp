// Entry store rules, row evaluation, header commits and cell rules.
#include <gtest/gtest.h>

#include "formulaitems/opt_sheet.h"
#include "opt_fixture.h"
#include "support/scoped_dialogs.h"

namespace mirn {
namespace {

using test::TempDir;

// Fixture for the entry sheet: gtest builds a new object for each test, so a test starts with its
// own temporary directory, dialog recorder and sheet, and counts or files left by one test cannot
// reach the next.
class OptRules : public ::testing::Test {
 protected:
  // The program-wide setup has to come before the sheet is built, which is why the sheet is
  // created here and not in a member initializer.
  void SetUp() override {
    test::SetUpOptProgram();
    sheet_ = std::make_unique<OptSheet>(dir_.path());
  }
  OptSheet& S() { return *sheet_; }
  // A stored entry named name with floors from..to.
  TOptEntry Stored(const std::string& name, int from, int to) {
    // The section link is set to kNoSection explicitly, so the entry points at no stair or parapet
    // record; index 0 would be a valid link to the first one.
    TOptEntry e;
    e.SetName(name);
    e.SetFromFloor(from);
    e.SetToFloor(to);
    e.SetSectionIndex(kNoSection);
    return e;
  }
  TempDir dir_;
  test::ScopedDialogs dialogs_;
  // Declared last, so it is destroyed first, while the directory and the dialog recorder still
  // exist.
  std::unique_ptr<OptSheet> sheet_;
};

// --- Entries -------------------------------------------------------------

TEST_F(OptRules, EntryStoreEdgeCases) {
  // No files: every count 0, the first footing entry is number 1 on floors 1..1.
  S().ReadOptFiles();
  // With a count of 0 the new entry has no predecessor to copy from, so number, floors and member
  // count come from the defaults.
  S().BeginNewEntry();
  OptHeaderTexts h = S().ShowOptHeader();
  EXPECT_EQ(h.number, "   1");
  EXPECT_EQ(S().CurrentEntry.FromFloor(), 1);
  EXPECT_EQ(S().CurrentEntry.ToFloor(), 1);
  EXPECT_EQ(h.memberCount, "1");
  EXPECT_EQ(h.fromPosition, 4);  // "基礎", last in the list of five floors

  // Committing the name counts the entry; storing at the end appends.
  S().CommitOptName("F1");
  // The count rises when the name is committed, before anything is stored; StoreAndAdvance then
  // puts the entry into the list and moves on to the next one.
  EXPECT_EQ(S().OptEntryCount(), 1);
  S().StoreAndAdvance();
  S().CommitOptName("F2");
  S().StoreAndAdvance();
  ASSERT_EQ(S().Entries.size(), 2u);
  // Storing at a smaller index replaces in place and keeps the order.
  S().EntryIndex = 0;
  // Index 0 is below the list size of 2, so the StoreOptEntry further down overwrites slot 0 and
  // F2 stays at slot 1.
  S().LoadOptEntry();
  S().CurrentEntry.SetName("F1b");
  S().StoreOptEntry();
  ASSERT_EQ(S().Entries.size(), 2u);
  EXPECT_EQ(S().Entries[0].Name(), "F1b");
  EXPECT_EQ(S().Entries[1].Name(), "F2");

  // A section image stored without a position is appended and linked there.
  S().ParapetList.resize(2);
  // The list already holds two parapets, so the next free position is 2. With ParapetIndex at
  // kNoSection, StoreOptEntry appends CurrentParapet there and writes that position into the
  // entry's link.
  S().CurrentEntry.SetSectionKind(kSectionParapet);
  S().ParapetIndex = kNoSection;
  S().CurrentParapet.SetName("F1b");
  S().StoreOptEntry();
  ASSERT_EQ(S().ParapetList.size(), 3u);
  EXPECT_EQ(S().Entries[0].SectionIndex(), 2);
  EXPECT_EQ(S().ParapetList[2].Name(), "F1b");
}

// A new entry that has a predecessor of its kind copies floors and bar lengths from it but not the
// numerals: with two entries stored it becomes number 3 and starts on W2's floors 3..4.
TEST_F(OptRules, NewEntryTakesFloorsAndBarLengthsOfTheLastStoredOne) {
  S().Kind = 7;
  S().EntryCounts[7] = 2;
  S().Entries = {Stored("W1", 2, 3), Stored("W2", 3, 4)};
  S().Entries[1].SetAnchorLength(40);
  S().Entries[1].SetJointLength(35);
  S().Entries[1].SetExtraLength(10);
  S().Entries[1].SetGasWeldKind(4);
  // A leftover numeral in the current entry; it must be gone afterwards, which the header text
  // "0.000" confirms.
  S().CurrentEntry.SetNumeral(0, 5.0f);
  S().BeginNewEntry();
  OptHeaderTexts h = S().ShowOptHeader();
  EXPECT_EQ(h.number, "   3");
  const TOptEntry& e = S().CurrentEntry;
  EXPECT_EQ(e.FromFloor(), 3);
  EXPECT_EQ(e.ToFloor(), 4);
  EXPECT_EQ(e.AnchorLength(), 40);
  EXPECT_EQ(e.JointLength(), 35);
  EXPECT_EQ(e.ExtraLength(), 10);
  EXPECT_EQ(e.GasWeldKind(), 4);
  EXPECT_EQ(h.numerals[0], "0.000");
  EXPECT_EQ(h.gasWeld, "D19");
  // The first entry of a kind: floor 2 for kinds 3 and 5..11, 1 for 1, 2, 4.
  for (auto [kind, floor] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 2}, {4, 1}, {5, 2}, {11, 2}}) {
    // W1 and W2 are still in the list here, with from-floors 2 and 3. Index 0 with a count of 0
    // makes the header take the starting floor from the kind and not from them.
    S().Kind = kind;
    S().EntryIndex = 0;
    S().EntryCounts[static_cast<std::size_t>(kind)] = 0;
    S().ShowOptHeader();
    EXPECT_EQ(S().CurrentEntry.FromFloor(), floor) << kind;
  }
}

// Entries refer to stair records by position, so erasing a record shifts the ones behind it and
// their links have to move down with them.
TEST_F(OptRules, RemovingALinkedStairEntryRelinksTheEntriesAboveIt) {
  test::CopyOptFixture("entries", dir_.path());
  S().Kind = 8;
  S().ReadOptFiles();
  S().EntryIndex = 1;
  S().LoadOptEntry();
  EXPECT_EQ(S().StairIndex, 1);
  // RemoveOptEntry takes out the entry together with its linked stair record, but the count is
  // lowered separately by DecOptCount, so both calls are needed to keep list and count in step.
  S().RemoveOptEntry();
  S().DecOptCount();
  ASSERT_EQ(S().Entries.size(), 2u);
  ASSERT_EQ(S().StairList.size(), 2u);
  // S3 has moved into the slot freed by the removed record, and the entry now at index 1 links to
  // that slot.
  EXPECT_EQ(S().StairList[1].Name(), "S3");
  EXPECT_EQ(S().Entries[0].SectionIndex(), 0);
  EXPECT_EQ(S().Entries[1].SectionIndex(), 1);
  EXPECT_EQ(S().OptEntryCount(), 2);
}

// Kinds 9, 10 and 11 link into one shared ParapetList, so erasing an entry of one kind must also
// correct the links of the other two.
TEST_F(OptRules, RemovingAParapetRecordRelinksTheOtherMiscKindsAndWritesThem) {
  test::CopyOptFixture("entries", dir_.path());
  S().Kind = 9;
  S().ReadOptFiles();
  S().BeginNewEntry();
  S().EntryIndex = 1;  // linked to parapet 1; misc 2 links to 2, misc 3 to 0
  S().LoadOptEntry();
  // The answer to the confirmation has to be queued before EraseEntry, because the dialog is
  // raised inside that call.
  dialogs_->Expect(DialogResult::Ok, "E2 を抹消します");
  ASSERT_TRUE(S().EraseEntry("E2"));
  EXPECT_EQ(S().ParapetList.size(), 2u);
  // The corrected links are written before the kind changes, so the checks below see what kinds 10
  // and 11 hold after the erase.
  S().WriteOptFiles();
  S().ChangeKind(10);
  ASSERT_EQ(S().Entries.size(), 1u);
  // The link was 2, above the erased record 1, so it drops to 1, where P3 now stands. The link of
  // kind 11 was 0, below the erased record, and stays.
  EXPECT_EQ(S().Entries[0].SectionIndex(), 1);
  EXPECT_EQ(S().ParapetList[1].Name(), "P3");
  S().ChangeKind(11);
  EXPECT_EQ(S().Entries[0].SectionIndex(), 0);
  EXPECT_EQ(S().OptEntryCount(), 1);
}

TEST_F(OptRules, BarNamesAreLookedUpExactlyAndTheLastEqualOneWins) {
  // Now two positions of the name table read D13, 2 and 12; the lookup has to store the later one.
  InputDefaults().SetRebarName(12, "D13");
  EXPECT_EQ(S().LookupRebarName("D13", 4, false), "D13");
  EXPECT_EQ(S().CurrentEntry.BarKind(4), 12);
  // The comparison is case sensitive. A name that is not found shows the bare "D" and leaves the
  // stored bar kind at 12; CommitGasWeld below behaves the same way.
  EXPECT_EQ(S().LookupRebarName("d13", 4, false), "D");
  EXPECT_EQ(S().CurrentEntry.BarKind(4), 12);
  EXPECT_EQ(S().CommitGasWeld("D19"), "D19");
  EXPECT_EQ(S().CurrentEntry.GasWeldKind(), 4);
  EXPECT_EQ(S().CommitGasWeld("X"), "D");
  EXPECT_EQ(S().CurrentEntry.GasWeldKind(), 4);
}

// --- Evaluation ----------------------------------------------------------------

TEST_F(OptRules, RowsEvaluateAsFormulaTimesMultiplier) {
  // A becomes 3, so the first row gives 1.2 * 3 * 2 = 7.2. Variables may be written in either
  // case, and an empty row counts as 0 without a message.
  S().CommitNumeral(0, "3");
  S().CurrentGrid = kGridConcrete;
  EXPECT_EQ(S().EvaluateOptRow("1.2*A", "2", 0), "7.200");
  EXPECT_EQ(S().EvaluateOptRow("1.2*a", "2", 0), "7.200");
  EXPECT_EQ(S().EvaluateOptRow("", "", 0), "0.000");

  // The rebar example: D13, 2.5 + 40d*2 + 10d*0 (+ 35d*1 below the gas-weld bar).
  TOptEntry& e = S().CurrentEntry;
  // Row 3 uses bar kind 2, D13. Without the joint the length is 2.5 + 40 * 2 * 0.013 = 3.54, times
  // 10 = 35.4; the joint adds 35 * 0.013 = 0.455, which makes 39.95.
  e.SetAnchorLength(40);
  e.SetExtraLength(10);
  e.SetJointLength(35);
  e.SetBarKind(3, 2);
  e.SetAnchorCount(3, 2);
  e.SetExtraCount(3, 0);
  e.SetJointCount(3, 1);
  S().CurrentGrid = kGridRebar;
  // The joint length counts when the bar kind is strictly below the gas-weld kind: 2 < 4 adds it,
  // an equal kind 2 does not, and neither does 0, no gas-weld bar.
  for (auto [gas, expected] : std::vector<std::pair<int, std::string>>{
           {4, "39.950"}, {2, "35.400"}, {1, "35.400"}, {0, "35.400"}}) {
    e.SetGasWeldKind(gas);
    EXPECT_EQ(S().EvaluateOptRow("2.5", "10", 3), expected) << gas;
  }
  // A stored "d" outside the rebar rows counts t = 0, not the last bar's.
  S().CurrentGrid = kGridExcavation;
  // If the 13 mm of the previous row were still in use, the result would be 1 + 12 * 0.013 =
  // 1.156.
  EXPECT_EQ(S().EvaluateOptRow("1+12d", "1", 0), "1.000");
}

// The warning for a large result does not stop the evaluation: the value is still returned. A zero
// divisor gives 0 here without a dialog, while CheckOptFormula refuses a typed "1/0".
TEST_F(OptRules, LargeResultsWarnAndDivisionByZeroGivesZero) {
  S().CurrentGrid = kGridConcrete;
  dialogs_->Expect(DialogResult::Ok, kResultTooLargeMessage);
  EXPECT_EQ(S().EvaluateOptRow("5000000", "2", 0), "10000000.000");
  // One below ten million passes without a warning, so the number of dialogs shown stays at 1.
  EXPECT_EQ(S().EvaluateOptRow("9999999", "1", 0), "9999999.000");
  EXPECT_EQ(dialogs_->Shown().size(), 1u);
  // 1/A with A = 0 right after a row that gave a value: 0, never the old value.
  S().CommitNumeral(0, "0");
  // This row leaves a real value behind, so a failed division that kept the previous result would
  // show up as 7.000 in the next two checks, once with the bad division in the formula and once in
  // the multiplier.
  EXPECT_EQ(S().EvaluateOptRow("7", "1", 0), "7.000");
  EXPECT_EQ(S().EvaluateOptRow("1/A", "1", 0), "0.000");
  EXPECT_EQ(S().EvaluateOptRow("7", "1/A", 0), "0.000");
}

TEST_F(OptRules, FormulaCheckAcceptsOrRefusesWithItsMessage) {
  // One text typed into a formula or multiplier field of a grid, with the message it must raise.
  struct Case {
    int grid;
    bool multiplier;
    std::string text;
    std::string message;  // empty: accepted
  };
  // Three kinds of refusal: a character that the field does not allow, allowed characters in an
  // impossible order, and a division by a constant zero.
  const std::string bad = kBadCharacterMessage, form = kBadFormulaMessage, zero = kZeroDivisionRefusal;
  // In rebar formulas "d" must follow a value, be it a number, a bracket or a variable, and
  // nothing but an operator may come after it. Two values side by side, as in "2A" or "2(3)", are
  // refused: multiplication is never implied.
  const std::vector<Case> cases = {
      {1, false, "1.2*A+(b-c)/2", ""},
      {1, false, "12d", bad},
      {2, false, "12d", bad},
      {3, false, "12d", ""},
      {3, false, "(1+2)d", ""},
      {3, false, "2.5*Ad", ""},
      {4, false, "12d", bad},  // "d" only in rebar formulas
      {3, true, "2d", bad},    // never in a multiplier
      {1, false, "2 + 3", bad},
      {1, false, "2,5", bad},
      {1, false, "x", bad},
      {1, false, "(1+2", form},
      {1, false, "1.2.3", form},
      {1, false, "1/0", zero},
      {1, false, "2A", form},
      {1, false, "AB", form},
      {1, false, "A2", form},
      {1, false, "2(3)", form},
      {3, false, "d", form},
      {3, false, "1+d", form},
      {3, false, "12dA", form},
      {3, false, "12d3", form},
  };
  for (const Case& c : cases) {
    S().CurrentGrid = c.grid;
    if (!c.message.empty()) dialogs_->Expect(DialogResult::Ok, c.message);
    // An accepted text comes back unchanged and a refused one comes back empty.
    const std::string checked = S().CheckOptFormula(c.text, c.multiplier);
    EXPECT_EQ(checked, c.message.empty() ? c.text : "") << c.grid << " " << c.text;
  }
  // An empty input returns "DEL", so a caller can tell a cleared field from a refused text, which
  // returns "".
  EXPECT_EQ(S().CheckOptFormula(""), "DEL");
}

// --- Header ----------------------------------------------------------------------

TEST_F(OptRules, HeaderCommits) {
  // Kind 6 matters for the floors below: its default from-floor is 2.
  S().Kind = 6;
  S().BeginNewEntry();
  S().ShowOptHeader();
  // Before the name is committed the header falls back to the defaults.
  EXPECT_EQ(S().CommitMemberCount("4"), "  4");
  // The count of 4 is lost because the entry is not counted yet, so showing the header rebuilds
  // the defaults.
  S().ShowOptHeader();
  EXPECT_EQ(S().CurrentEntry.MemberCount(), 1);

  // An empty name is replaced by "***" and still counts the entry; from here on the header keeps
  // what is committed.
  EXPECT_EQ(S().CommitOptName(""), "***");
  EXPECT_EQ(S().OptEntryCount(), 1);
  // Names are limited to 6 bytes, so the last two letters are dropped.
  S().CommitOptName("ABCDEFGH");
  EXPECT_EQ(S().CurrentEntry.Name(), "ABCDEF");
  S().CommitOptName("aあいう");  // 7 bytes: cut before the half character
  EXPECT_EQ(S().CurrentEntry.Name(), "aあい");

  // Floors: the list runs from the top floor (position 0) to "基礎" (4).
  EXPECT_EQ(S().CommitFromFloor(2), 2);
  // With five floors in the list the floor is 5 minus the position: position 2 gives floor 3 and
  // position 4 gives floor 1.
  EXPECT_EQ(S().CurrentEntry.FromFloor(), 3);
  S().CommitFromFloor(4);
  EXPECT_EQ(S().CurrentEntry.FromFloor(), 1);
  S().CommitFromFloor(-1);
  EXPECT_EQ(S().CurrentEntry.FromFloor(), 2);  // kind 6
  // Without a selection in the second box, the to-floor is taken from the first box's position,
  // here 1, so 5 - 1 = 4.
  S().CommitToFloor(-1, 1);
  EXPECT_EQ(S().CurrentEntry.ToFloor(), 4);  // the floor of the first box
  // With no selection kind 3 falls back to floor 1, although a new entry of kind 3 starts on floor
  // 2; the two defaults are separate rules.
  S().Kind = 3;
  S().CommitFromFloor(-1);
  EXPECT_EQ(S().CurrentEntry.FromFloor(), 1);

  EXPECT_EQ(S().CommitNumeral(0, "1.5"), "1.500");
  S().CurrentGrid = kGridConcrete;
  EXPECT_EQ(S().EvaluateOptRow("2*A", "1", 0), "3.000");
  EXPECT_EQ(S().CommitBarLength(0, "40"), " 40");
  EXPECT_EQ(S().CurrentEntry.AnchorLength(), 40);
  // The text has 60 + 30 + 6 * 2 = 102 bytes in CP932 and is cut to 100, which ends on a whole
  // character.
  S().CommitMemo(std::string(60, 'm') + std::string(30, 'n') + "あいうえおか");
  EXPECT_EQ(Cp932Length(S().CurrentEntry.Memo()), 100u);

  // A text that is no number: an error, the field keeps its value.
  dialogs_->Expect(test::ErrorDialog("'1,5' は有効な浮動小数点数ではありません。"));
  // A failed commit returns no text, and the 1.5 committed earlier survives.
  EXPECT_FALSE(S().CommitNumeral(0, "1,5"));
  EXPECT_FLOAT_EQ(S().CurrentEntry.Numeral(0), 1.5f);
  dialogs_->Expect(test::ErrorDialog("'x' は有効な整数ではありません。"));
  EXPECT_FALSE(S().CommitBarLength(1, "x"));
  dialogs_->Expect(test::ErrorDialog("'' は有効な整数ではありません。"));
  EXPECT_FALSE(S().CommitMemberCount(""));

  // The number shown is the index plus one, padded to four places.
  S().EntryIndex = 11;
  EXPECT_EQ(S().ShowOptHeader().number, "  12");
}

// --- Cells ------------------------------------------------------------------------

TEST_F(OptRules, CellsStoreWhatTheirColumnHolds) {
  // A text typed into one cell, what the cell shows afterwards, and whether the row has to be
  // evaluated again. A missing shown value means that the text is refused.
  struct Case {
    int grid, col;
    std::string text;
    std::optional<std::string> shown;
    bool recalc;
  };
  // The cases run in order on one entry and the same row, so later ones see what earlier ones
  // stored. A row kind of 7 or an empty one falls back to 1, and the unknown D99 shows "D" but
  // keeps the D16 stored before it.
  const std::vector<Case> cases = {
      {1, 1, "7", "1", false},   {1, 1, "", "1", false},      {2, 1, "3", "3", false},
      {3, 1, "D16", "D16", false}, {3, 1, "D99", "D", false},
      {3, 3, "02", "02", false}, {3, 4, "02", "2", false},    {3, 5, "", "0", false},
      {1, 2, "2*A", "2*A", true}, {3, 6, "4", "4", true},     {4, 1, "1.5", "1.5", true},
      {4, 1, "12d", std::nullopt, false},
      {1, 4, "9", "9", false},   {4, 3, "9", "9", false},     {1, 5, "メモ", "メモ", false},
  };
  for (const Case& c : cases) {
    if (!c.shown) dialogs_->Expect(DialogResult::Ok, kBadCharacterMessage);
    // Reset for each case, so a true left by the previous cell cannot pass for a request of this
    // one.
    bool recalc = false;
    EXPECT_EQ(S().StoreCell(c.grid, c.col, 2, c.text, &recalc), c.shown) << c.grid << "," << c.col << " " << c.text;
    EXPECT_EQ(recalc, c.recalc) << c.grid << "," << c.col;
  }
  const TOptEntry& e = S().CurrentEntry;
  EXPECT_EQ(e.RowKind(kGridConcrete, 2), 1);
  EXPECT_EQ(e.RowKind(kGridFormwork, 2), 3);
  // Kind 3 is D16: the unknown name typed after it stored nothing.
  EXPECT_EQ(e.BarKind(2), 3);
  // The anchor cell shows "02" as typed while the joint cell shows "2", yet both store the number
  // 2.
  EXPECT_EQ(e.AnchorCount(2), 2);
  EXPECT_EQ(e.JointCount(2), 2);
  EXPECT_EQ(e.Formula(kGridConcrete, 2), "2*A");
  // The refused "12d" has left the earlier 1.5 in place.
  EXPECT_EQ(e.Formula(kGridExcavation, 2), "1.5");
  EXPECT_EQ(e.RowMemo(kGridConcrete, 2), "メモ");

  // A count that is no integer stores nothing.
  dialogs_->Expect(DialogResult::Ok, "'x' は有効な整数ではありません。");
  EXPECT_EQ(S().StoreCell(3, 4, 2, "x", nullptr), std::nullopt);
  EXPECT_EQ(e.JointCount(2), 2);

  // Shift+Del on rebar row 5.
  S().StoreCell(3, 2, 4, "3", nullptr);
  // Clearing returns the texts for the emptied row, one for each column. The defaults differ by
  // grid: "D" and zero counts for rebar, kind "1" for concrete, and empty cells for rubble.
  auto texts = S().ClearGridRow(kGridRebar, 4);
  EXPECT_EQ(texts, (std::vector<std::string>{"D", "", "0", "0", "0", "", "", ""}));
  EXPECT_EQ(S().ClearGridRow(kGridConcrete, 0), (std::vector<std::string>{"1", "", "", "", ""}));
  EXPECT_EQ(S().ClearGridRow(kGridRubble, 0), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(e.Formula(kGridRebar, 4), "");
  // The bytes from this row's offset up to the next row's must all be zero, so no part of the old
  // row can reach the file.
  for (std::size_t i = TOptEntry::RowOffset(kGridRebar, 4); i < TOptEntry::RowOffset(kGridRebar, 5); ++i) {
    EXPECT_EQ(e.Raw()[i], 0) << i;
  }
}

TEST_F(OptRules, EditorMovesThroughColumnsRowsAndGrids) {
  // A starting cell, the direction and whether the memo column is in use, with the expected
  // target. Rows and columns count from 1 here, while the entry's own rows count from 0.
  struct Case {
    int grid, col, row, dir;
    bool memo;
    OptCellMove to;
  };
  // Direction 1 goes forward, 2 up, 3 down, 4 left and 5 right. Grids 1 and 2 have 20 rows, grid 3
  // has 30 and the others 10. Forward from a last cell follows the input order 4, 7, 6, 5, 9, 8,
  // 10, 11 and not the grid numbers.
  const std::vector<Case> cases = {
      {1, 3, 1, 1, false, {1, 1, 2, false, true}},    // wraps to the next row
      {1, 3, 1, 1, true, {1, 5, 1, false, false}},    // the result column is skipped
      {1, 5, 1, 1, true, {1, 1, 2, false, true}},
      {1, 4, 5, 1, false, {1, 2, 6, false, true}},    // from a clicked result cell
      {1, 4, 20, 1, false, {1, 4, 20, false, false}}, // ... of the last row: stays
      {4, 3, 10, 1, false, {4, 3, 10, false, false}},
      {2, 3, 20, 1, false, {3, 1, 1, false, true}},   // last cell: next grid
      {3, 6, 30, 1, false, {4, 1, 1, false, true}},
      {4, 2, 10, 1, false, {7, 1, 1, false, true}},   // 根伐 -> 埋戻
      {7, 2, 10, 1, false, {6, 1, 1, false, true}},
      {6, 2, 10, 1, false, {5, 1, 1, false, true}},
      {5, 2, 10, 1, false, {9, 1, 1, false, true}},
      {9, 2, 10, 1, false, {8, 1, 1, false, true}},
      {8, 2, 10, 1, false, {10, 1, 1, false, true}},
      {10, 2, 10, 1, false, {11, 1, 1, false, true}},
      {11, 2, 10, 1, false, {11, 2, 10, true, false}}, // on to "登録　次へ"
      {1, 1, 1, 2, false, {1, 1, 1, false, false}},
      {1, 1, 2, 2, false, {1, 1, 1, false, true}},
      {1, 1, 20, 3, false, {1, 1, 20, false, false}},
      {3, 1, 29, 3, false, {3, 1, 30, false, true}},
      {1, 1, 3, 4, false, {1, 3, 3, false, false}},   // left of column 1: last column
      {1, 5, 3, 4, true, {1, 3, 3, false, false}},
      {3, 1, 3, 4, true, {3, 8, 3, false, false}},
      {1, 3, 3, 5, false, {1, 1, 3, false, false}},   // right of the last column: column 1
      {3, 6, 3, 5, true, {3, 8, 3, false, false}},
      {3, 6, 3, 5, false, {3, 1, 3, false, false}},
  };
  for (const Case& c : cases) {
    OptCellMove m = OptSheet::MoveGridCell(c.grid, c.col, c.row, c.dir, c.memo);
    // rowChanged is set whenever the target lies in another row or grid; moving within a row or
    // staying put leaves it false.
    EXPECT_EQ(std::tie(m.grid, m.col, m.row, m.toNextButton, m.rowChanged),
              std::tie(c.to.grid, c.to.col, c.to.row, c.to.toNextButton, c.to.rowChanged))
        << c.grid << "," << c.col << "," << c.row << " dir " << c.dir << (c.memo ? " memo" : "");
  }
}

}  // namespace
}  // namespace mirn
