/*
 * Checks how reinforcement typed as text becomes numbers in a section's edit record, and which
 * text comes back for the cell. The first tests call free helpers; the others pick a section kind
 * with On(), store or parse a value by slot number, then read the record row behind that slot.
 * Diameters come first, because the count and pitch parsers depend on how many the slot holds. An
 * expected message is registered before the call that raises it. The last test follows the focus
 * and the grid position when a diameter is left blank.
 */
#include <gtest/gtest.h>

#include "core/bar_counts.h"
#include "core/input_checks.h"
#include "section_model_support.h"
#include "specs/rebar_designation.h"

namespace mirn {
namespace {

using test::SectionModelTest;

const std::string kReenter = "値を再入力してください!";
// The case tables keep c_str() pointers into these two strings, so both must outlive the tests and
// stay unchanged.
const std::string kCountRange = RangeMessage("0", "30000");

// ---- Shared calculation helpers -----------------------------------------

TEST(BarCounts, PieceCountAtPitchCountsBothEndsAndRoundsTheLength) {
  // Lengths are in metres, pitches in millimetres. 3.05 m at 200 is 15.25 spaces, taken up to 16,
  // plus one bar for the far end: 17. 0.0004 m comes to 0 mm before the division, which leaves the
  // single end bar. Pitch 0 gives 0 bars instead of a division by zero.
  struct Case { float length; int pitch; int bars; } cases[] = {
      {3.0f, 200, 16}, {3.05f, 200, 17}, {6.0f, 200, 31}, {6.0f, 400, 16},
      {2.0f, 0, 0},    {0.0f, 200, 1},   {0.0995f, 100, 2}, {0.0004f, 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(PieceCountAtPitch(c.length, c.pitch), c.bars) << c.length << " @" << c.pitch;
}

TEST(BarCounts, ReplaceFormulaLetterStopsAfterAHundredReplacements) {
  EXPECT_EQ(ReplaceFormulaLetter("L*L", "L", "2.50"), "2.50*2.50");
  EXPECT_EQ(ReplaceFormulaLetter("S/4", "S", "8.00"), "8.00/4");
  const std::string many(150, 'L');
  // The limit counts single letters, not passes over the text, so 50 of the 150 stay. In the last
  // check a round takes one L out and puts two in, a gain of one: 1 + 100 = 101. Without the limit
  // that replacement would not end.
  EXPECT_EQ(ReplaceFormulaLetter(many, "L", "1"), std::string(100, '1') + std::string(50, 'L'));
  // A value holding the letter is replaced again in later rounds, up to the limit.
  EXPECT_EQ(ReplaceFormulaLetter("L", "L", "LL"), std::string(101, 'L'));
}

// ---- Designations -------------------------------------------------------

TEST_F(SectionModelTest, DesignationsReadExactNamesPairsAndTheShortSecondName) {
  // k1 and k2 are bar kind numbers, 0 for none, in the order typed. Case matters, a name may stand
  // inside other text, and the second name may drop its D.
  struct Case { const char* text; int k1, k2; } cases[] = {
      {"D13", 2, 0},     {"D13.D16", 2, 3}, {"D16.D13", 3, 2}, {"D13.16", 2, 3},
      {"d13", 0, 0},     {"", 0, 0},        {"D", 0, 0},       {"D10", 1, 0},
      {"x D22 y", 5, 0}, {"D35.D10", 9, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseRebarDesignation(c.text), (RebarKinds{c.k1, c.k2})) << c.text;
  }
}

TEST_F(SectionModelTest, DesignationRangeAndTheHighestOfEqualNames) {
  InputDefaults().SetRebarName(25, "X25");
  EXPECT_EQ(ParseRebarDesignation("X25", 1, 100), (RebarKinds{25, 0}));
  EXPECT_EQ(ParseRebarDesignation("X25", 1, 20), (RebarKinds{0, 0}));
  // Two kinds now share a name, 2 and 30. The higher number wins, unless the range passed in shuts
  // it out, as 1 to 20 does here.
  InputDefaults().SetRebarName(30, "D13");
  EXPECT_EQ(ParseRebarDesignation("D13"), (RebarKinds{30, 0}));
  EXPECT_EQ(ParseRebarDesignation("D13", 1, 20), (RebarKinds{2, 0}));
  // The blank entry 0 ("   ") is never a bar.
  EXPECT_EQ(ParseRebarDesignation("   "), (RebarKinds{0, 0}));
}

TEST_F(SectionModelTest, DiameterCellStoresKindsAndCountOfDiameters) {
  ListMenuState& s = On(kKindFooting);
  struct Case { const char* text; const char* shown; int k1, k2, count; } cases[] = {
      {"D13", "D13", 2, 0, 1}, {"D13.D16", "D13.D16", 2, 3, 2}, {"D13.16", "D13.D16", 2, 3, 2}, {"d13", "D", 0, 0, 0},
  };
  // The cases run on one state without clearing, so the last one also shows that an unreadable
  // text wipes the pair stored just before it.
  for (const Case& c : cases) {
    EXPECT_EQ(s.ParseRebarDiameter(c.text, 2, true), c.shown) << c.text;
    const TRebarEntryRec e = s.EditFooting.Rebar(1);
    EXPECT_EQ(e.Kind1(), c.k1) << c.text;
    EXPECT_EQ(e.Kind2(), c.k2) << c.text;
    EXPECT_EQ(e.DiaCount(), c.count) << c.text;
  }
}

// ---- Counts, pitches, multipliers ---------------------------------------

TEST_F(SectionModelTest, CountTextsParseIntoTheRowAndShowWhatWasStored) {
  ListMenuState& s = On(kKindFooting);
  // With two diameters a plain number is split and the odd bar goes to the first: 5 becomes 3 and
  // 2. With one diameter the part after the point is stored but not shown, so 4.1 reads back as
  // 本4. A mark after the number or a count above 30000 raises a message and stores 0, while abc
  // gives 0 silently.
  struct Case { int k1, k2; const char* text; const char* shown; int v1, v2; const char* message; } cases[] = {
      {2, 3, "5", "本3.2", 3, 2, nullptr},
      {2, 3, "本4.1", "本4.1", 4, 1, nullptr},
      {2, 3, "本3.0", "本3.0", 3, 0, nullptr},
      {2, 0, "4.1", "本4", 4, 1, nullptr},
      {2, 0, "4.2", "本4", 4, 2, nullptr},
      {2, 0, "本", "本0", 0, 0, nullptr},
      {2, 0, "本12", "本12", 12, 0, nullptr},
      {2, 0, "30001", "本0", 0, 0, kCountRange.c_str()},
      {2, 0, "30000", "本30000", 30000, 0, nullptr},
      {2, 0, "4本", "本0", 0, 0, kReenter.c_str()},
      {2, 0, "abc", "本0", 0, 0, nullptr},
      {0, 0, "5", "本", 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    s.StoreRebarDiameters(c.k1, c.k2, 1);
    if (c.message) dialogs->Expect(DialogResult::Ok, c.message);
    EXPECT_EQ(s.ParseRebarValues(c.text, 1), c.shown) << c.text;
    EXPECT_EQ(s.EditFooting.Rebar(0).Value1(), c.v1) << c.text;
    EXPECT_EQ(s.EditFooting.Rebar(0).Value2(), c.v2) << c.text;
  }
}

TEST_F(SectionModelTest, PitchSlotsShowOnlyThePitch) {
  ListMenuState& s = On(kKindColumn);
  // A new entry takes the slot's default mark when it is first shown: Ｃフープ is "@".
  EXPECT_EQ(s.FormatRebarValues(0, 0, 0, 0, 5), "@");
  // This read relies on the call above: showing a new entry also writes the default mark into it.
  EXPECT_EQ(s.RebarRowByPitch(5), 1);
  s.StoreRebarDiameters(2, 3, 5);
  EXPECT_EQ(s.ParseRebarValues("@200", 5), "@200");
  EXPECT_EQ(s.EditColumn.Rebar(4).Value1(), 200);
  // The second value, 7, is dropped although two diameters are given; a pitch is not split between
  // kinds.
  EXPECT_EQ(s.FormatRebarValues(200, 7, 2, 1, 5), "@200");
  dialogs->Expect(DialogResult::Ok, kReenter);
  EXPECT_EQ(s.ParseRebarValues("@200.5", 5), "@0");
  // 主筋Ａ is a count by default.
  EXPECT_EQ(s.FormatRebarValues(0, 0, 0, 1, 1), "本");
  // The mark passed in was 1, yet the new entry took its slot's default of 0.
  EXPECT_EQ(s.RebarRowByPitch(1), 0);
}

TEST_F(SectionModelTest, SlabPairSlotsAreCountsOfTheirDiameterSlot) {
  ListMenuState& s = On(kKindSlab);
  s.StoreRebarDiameters(2, 0, 1);
  // Slot 19 has no diameter of its own and takes the count from slot 1, so slot 1 has to be filled
  // first.
  EXPECT_EQ(s.RebarRowDiaCount(19), 1);
  EXPECT_EQ(s.ParseRebarValues("本", 19), "本");
  EXPECT_EQ(s.ParseRebarValues("本3", 19), "本3");
  // The pair count is a plain integer in the slab record, not a rebar entry.
  EXPECT_EQ(s.EditSlabVoid.GetAt<std::int32_t>(TSlabVoidRec::kShortPairs), 3);
  // Pair 22 belongs to the zone-4 slot 15 (no diameter there).
  EXPECT_EQ(s.RebarRowDiaCount(22), 0);
  // Without a diameter the typed 4 is dropped and only the mark is shown.
  EXPECT_EQ(s.ParseRebarValues("4", 22), "本");
}

TEST_F(SectionModelTest, MultiplierTexts) {
  ListMenuState& s = On(kKindColumn);
  // Zero is shown as a bare ×. The 1.5 case follows a stored 2, so it also shows that a refused
  // text resets the multiplier to 0.
  struct Case { const char* text; const char* shown; int n; const char* message; } cases[] = {
      {"×3", "×3", 3, nullptr}, {"×", "×", 0, nullptr},          {"", "×", 0, nullptr},
      {"2", "×2", 2, nullptr},  {"1.5", "×", 0, kReenter.c_str()}, {"30001", "×", 0, kCountRange.c_str()},
  };
  for (const Case& c : cases) {
    if (c.message) dialogs->Expect(DialogResult::Ok, c.message);
    EXPECT_EQ(s.ParseRebarMultiplier(c.text, 8), c.shown) << c.text;
    EXPECT_EQ(s.RebarRowTimes(8), c.n) << c.text;
  }
  // A slot without a multiplier keeps none.
  EXPECT_EQ(s.ParseRebarMultiplier("2", 7), "×2");
  // The text shown for slot 7 does not prove that anything was stored; both the slot reader and
  // the record say 0.
  EXPECT_EQ(s.RebarRowTimes(7), 0);
  EXPECT_EQ(s.EditColumn.Rebar(6).Multiplier(), 0);
}

TEST_F(SectionModelTest, AClearedDiameterGetsItsSlotDefaultMarkBack) {
  ListMenuState& s = On(kKindWall);
  EXPECT_EQ(s.ToggleRebarPitch(1), "@");  // a new entry stores 0: the switch makes it a pitch
  EXPECT_EQ(s.ToggleRebarPitch(1), "本");
  s.ParseRebarDiameter("D13", 1, true);
  EXPECT_EQ(s.ParseRebarValues("本5", 1), "本5");
  // Clearing the diameter also drops the 本 chosen by the switch, so the entry counts as new again
  // and the next formatting writes the wall's default @.
  EXPECT_EQ(s.ParseRebarDiameter("", 1, true), "D");
  const TRebarEntryRec e = s.EditWall.Rebar(0);
  EXPECT_EQ(s.FormatRebarValues(e.Value1(), e.Value2(), e.DiaCount(), e.IsPitch(), 1), "@");
  EXPECT_EQ(s.RebarRowByPitch(1), 1);
}

TEST_F(SectionModelTest, PitchSwitchByKindAndSlot) {
  // Each slot is switched twice. Where both results are 本, the slot cannot be a pitch; the others
  // go to @ and back.
  struct Case { int kind, slot; const char* first; const char* second; } cases[] = {
      {kKindFooting, 1, "@", "本"}, {kKindFooting, 5, "本", "本"},   {kKindColumn, 1, "本", "本"},
      {kKindColumn, 6, "@", "本"},  {kKindGirder, 13, "本", "本"},   {kKindGirder, 14, "@", "本"},
      {kKindSlab, 13, "本", "本"},  {kKindSlab, 15, "@", "本"},      {kKindMatSlab, 38, "@", "本"},
      {kKindSlab, 20, "本", "本"},  {kKindWall, 8, "本", "本"},
  };
  for (const Case& c : cases) {
    ListMenuState& s = On(c.kind);
    // The first switch must start from a stored 0, or the two expected marks would swap.
    s.ClearEditRecord();
    EXPECT_EQ(s.ToggleRebarPitch(c.slot), c.first) << c.kind << "/" << c.slot;
    EXPECT_EQ(s.ToggleRebarPitch(c.slot), c.second) << c.kind << "/" << c.slot;
  }
  // The mark of the st巾止 bars is read back as stored.
  ListMenuState& s = On(kKindSlab);
  s.SetRebarRowByPitch(40, 1);
  EXPECT_EQ(s.RebarRowByPitch(40), 1);
  EXPECT_EQ(s.EditSlabVoid.Rebar(9).IsPitch(), 1);
}

TEST_F(SectionModelTest, SlotsReachTheRecordRowsOfEachKind) {
  // For girders and mat slabs a slot number is not the record row plus one: girder slot 13 is row
  // 6, 7 is row 10 and 16 is row 9; mat slab slot 15 is row 0 and 35 is row 4.
  ListMenuState& s = On(kKindGirder);
  s.StoreRebarDiameters(3, 0, 13);  // 腹筋 is stored before ＳＴＰ
  EXPECT_EQ(s.EditGirder.Rebar(6).Kind1(), 3);
  s.StoreRebarDiameters(4, 0, 7);   // ＳＴＰ A
  EXPECT_EQ(s.EditGirder.Rebar(10).Kind1(), 4);
  s.StoreRebarMultiplier(2, 16);
  EXPECT_EQ(s.EditGirder.Rebar(9).Multiplier(), 2);
  EXPECT_EQ(s.RebarRowTimes(16), 2);

  ListMenuState& m = On(kKindMatSlab);
  m.StoreRebarDiameters(2, 0, 15);
  EXPECT_EQ(m.EditRPlateVoid.Rebar(0).Kind1(), 2);
  m.StoreRebarDiameters(2, 3, 35);
  EXPECT_EQ(m.EditRPlateVoid.Rebar(4).DiaCount(), 2);
  EXPECT_EQ(m.RebarRowDiaCount(35), 2);

  // Slot numbers that lead to no diameter must answer 0, including 0 itself and 7, one past the
  // footing's slot 6.
  struct Zero { int kind, slot; } zeros[] = {{kKindFooting, 0}, {kKindFooting, 7}, {kKindSlab, 43}, {kKindWall, 11}};
  for (const Zero& z : zeros) EXPECT_EQ(On(z.kind).RebarRowDiaCount(z.slot), 0) << z.kind << "/" << z.slot;
  // The multiplier is put straight into the row behind slot 7, going round the parser. The reader
  // must still answer 0, since it decides by slot and not by what the row holds.
  On(kKindColumn).EditColumn.SetRebar(6, [] { TRebarEntryRec e; e.SetMultiplier(3); return e; }());
  EXPECT_EQ(store->RebarRowTimes(7), 0);
  EXPECT_EQ(On(kKindWall).RebarRowTimes(8), 0);
  EXPECT_FALSE(On(kKindSlab).RebarHasValues(19));
}

// ---- Past a blank diameter ------------------------------------------------

TEST_F(SectionModelTest, ABlankDiameterSkipsTheRestOfItsRow) {
  // col and row are the cell being left, slot its rebar slot, toCol and toRow the cell where
  // editing goes on. They are 0 and unused when the focus moves to the Next button. A girder row
  // holds several slots, so a blank at column 1 moves only to column 2, while a blank at column 3
  // of row 1 goes on to row 3.
  struct Case {
    int kind;
    bool isVoid;
    int col, row, slot;
    ListControl focus;
    int toCol, toRow;
  } cases[] = {
      {kKindFooting, false, 1, 2, 2, ListControl::IronEditor, 1, 3},
      {kKindFooting, false, 1, 6, 6, ListControl::NextButton, 0, 0},
      {kKindColumn, false, 1, 10, 10, ListControl::NextButton, 0, 0},
      {kKindWall, false, 1, 3, 3, ListControl::IronEditor, 1, 4},
      {kKindGirder, false, 1, 1, 1, ListControl::IronEditor, 2, 1},
      {kKindGirder, false, 3, 1, 3, ListControl::IronEditor, 1, 3},
      {kKindGirder, false, 3, 7, 12, ListControl::IronEditor, 1, 10},
      {kKindGirder, false, 1, 10, 13, ListControl::IronEditor, 1, 11},
      {kKindGirder, false, 3, 11, 16, ListControl::NextButton, 0, 0},
      {kKindSlab, false, 1, 1, 1, ListControl::IronEditor, 3, 1},
      {kKindSlab, false, 7, 1, 15, ListControl::IronEditor, 1, 3},
      {kKindSlab, true, 7, 1, 15, ListControl::IronEditor, 1, 2},
      {kKindMatSlab, true, 7, 8, 18, ListControl::IronEditor, 1, 9},
      {kKindSlab, false, 7, 5, 38, ListControl::IronEditor, 1, 6},
      {kKindSlab, false, 1, 11, 13, ListControl::IronEditor, 1, 12},
      {kKindSlab, false, 1, 12, 14, ListControl::NextButton, 0, 0},
  };
  for (const Case& c : cases) {
    ListMenuState& s = On(c.kind);
    s.ClearEditRecord();
    // The void flag changes the target: from column 7 of row 1 a slab goes to row 3, but to row 2
    // when the flag is set. Slab and mat slab keep it in different records and at different
    // offsets, so both are written for every case.
    s.EditSlabVoid.SetAt<std::uint8_t>(TSlabVoidRec::kFlag0, c.isVoid);
    s.EditRPlateVoid.SetAt<std::uint8_t>(TSlabVoidRec::kFlag1, c.isVoid);
    s.SetFocus(ListControl::IronEditor);
    s.LstGridCol = c.col, s.LstGridRow = c.row;
    s.SkipBlankRebarRow(c.col, c.row, c.slot);
    const std::string at = std::to_string(c.kind) + " slot " + std::to_string(c.slot);
    EXPECT_EQ(s.Focus, c.focus) << at;
    if (c.focus == ListControl::IronEditor) {
      EXPECT_EQ(s.LstGridCol, c.toCol) << at;
      EXPECT_EQ(s.LstGridRow, c.toRow) << at;
      EXPECT_TRUE(s.edIron1.Visible) << at;
      EXPECT_EQ(s.edIron1.Col, c.toCol) << at;
    } else {
      EXPECT_FALSE(s.edIron1.Visible) << at;
    }
  }
  // A row with a diameter is not skipped.
  ListMenuState& s = On(kKindFooting);
  // The same footing cell as in the first case, now with a diameter: position and focus must stay
  // as they were set.
  s.StoreRebarDiameters(2, 0, 2);
  s.LstGridCol = 1, s.LstGridRow = 2;
  s.SetFocus(ListControl::IronEditor);
  s.SkipBlankRebarRow(1, 2, 2);
  EXPECT_EQ(s.LstGridRow, 2);
  EXPECT_EQ(s.Focus, ListControl::IronEditor);
}

}  // namespace
}  // namespace mirn
