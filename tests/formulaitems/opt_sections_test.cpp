// The section input without its window: the cells of the bar and size
// tables, opening and cancelling, the record chooser, and the rows generated
// from a stair or parapet record, against texts and counts worked by hand.
#include <gtest/gtest.h>

#include "core/bar_counts.h"
#include "formulaitems/opt_sections.h"
#include "opt_fixture.h"
#include "support/scoped_dialogs.h"

namespace mirn {
namespace {

// Positions in the table of bar names, not diameters; 0 stands for a bar without a diameter.
constexpr int kD10 = 1, kD13 = 2, kD16 = 3;

// Fixture that runs the section input on a sheet held in memory: tests fill the current stair or
// parapet, call OptSections, and read the result back from the sheet's current entry and record.
class OptSectionsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::SetUpOptProgram(); }
  // A counted entry "E" of kind (8 stair, 9 misc) without a record.
  void Start(int kind) {
    // The count of 1 at index 0 makes the entry count as named, which Open requires. The name and
    // anchor length are set after the defaults so that they are not overwritten. The record lists
    // are left alone, so a test may call this again to switch kind.
    s_.Kind = kind;
    s_.EntryCounts[static_cast<std::size_t>(kind)] = 1;
    s_.EntryIndex = 0;
    s_.SetNewOptDefaults();
    s_.CurrentEntry.SetName("E");
    s_.CurrentEntry.SetAnchorLength(40);
  }
  TSectionBarRec Bar(int k1, int k2, int number, int count2, int byPitch, std::string a1 = "", std::string a2 = "") {
    TSectionBarRec b;
    b.SetKind1(k1);
    b.SetKind2(k2);
    b.SetNumber(number);
    b.SetCount2(count2);
    b.SetByPitch(static_cast<std::uint8_t>(byPitch));
    // The mode follows from the two kinds: 0 without a diameter, 1 with one, 2 with two. It is
    // stored beside them, so it has to be set to match whenever the kinds are set directly.
    b.SetBarMode(TSectionBarRec::BarModeOf(k1, k2));
    b.SetAnchor1(a1);
    b.SetAnchor2(a2);
    return b;
  }
  // The stair worked by hand: tread 0.26, riser 0.18, 12 steps, width 1.2,
  // slab 0.15; L = sqrt(0.26^2 + 0.18^2) x 12 = 3.7947 ("3.795"); side
  // area S = 0.26 x 0.18 / 2 x 12 + L x 0.15 = 0.8500 ("0.85").
  void HandStair(int faces) {
    // Sets sizes, step count and stringer faces but no bars. A test that wants another size must
    // change it after this call, or it is overwritten here.
    TStepKindRec& s = s_.CurrentStair;
    s.SetSize(TStepKindRec::kSlabThick, 0.15f);
    s.SetSize(TStepKindRec::kTread, 0.26f);
    s.SetSize(TStepKindRec::kRiser, 0.18f);
    s.SetSize(TStepKindRec::kLandingThick, 0.2f);
    s.SetSize(TStepKindRec::kStairWidth, 1.2f);
    s.SetSize(TStepKindRec::kLandingMainLen, 1.2f);
    s.SetSize(TStepKindRec::kLandingDistLen, 2.4f);
    s.SetSize(TStepKindRec::kRailThick, 0.15f);
    s.SetSize(TStepKindRec::kRailHeight, 1.1f);
    s.SetSize(TStepKindRec::kRailLength, 3.0f);
    s.SetStepCount(12);
    s.SetStringerFaces(faces);
  }
  // The three texts of a grid row that generation fills.
  struct Row {
    std::string formula, multiplier, memo;
  };
  Row At(int grid, int row) {
    const TOptEntry& e = s_.CurrentEntry;
    return {e.Formula(grid, row), e.Multiplier(grid, row), e.RowMemo(grid, row)};
  }
  void ExpectRows(int grid, const std::vector<Row>& rows) {
    // Compares from row 0 on and ignores rows beyond the list, so the empty rows ending an
    // expected list are what proves that nothing follows the generated ones.
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const Row got = At(grid, static_cast<int>(r));
      EXPECT_EQ(got.formula, rows[r].formula) << "grid " << grid << " row " << r;
      EXPECT_EQ(got.multiplier, rows[r].multiplier) << "grid " << grid << " row " << r;
      EXPECT_EQ(got.memo, rows[r].memo) << "grid " << grid << " row " << r;
    }
  }

  // The sheet must stay ahead of p_, which is constructed from a reference to it.
  OptSheet s_{"."};
  OptSections p_{s_};
  test::ScopedDialogs dialogs_;
};

// --- Cells of the tables --------------------------------------------------------------

TEST_F(OptSectionsTest, DiameterCellsFindOneOrTwoBarNames) {
  Start(8);
  struct Case {
    const char* typed;
    int kind1, kind2, mode;
    const char* shown;
  };
  // The second diameter may follow a point or directly, with or without its own D. A text that
  // names no known bar clears both kinds and shows "D", unlike the rebar cell of the entry sheet,
  // which keeps the old kind.
  for (const Case& c : {Case{"D13", kD13, 0, 1, "D13"}, Case{"D13.D10", kD13, kD10, 2, "D13.D10"},
                        Case{"D13.10", kD13, kD10, 2, "D13.D10"}, Case{"D10.13", kD10, kD13, 2, "D10.D13"},
                        Case{"D10D13", kD10, kD13, 2, "D10.D13"}, Case{"D", 0, 0, 0, "D"},
                        Case{"X12", 0, 0, 0, "D"}, Case{"", 0, 0, 0, "D"}}) {
    EXPECT_EQ(p_.ParseBarDiameter(c.typed, 1), c.shown) << c.typed;
    const TSectionBarRec b = p_.Bar(1);
    EXPECT_EQ(b.Kind1(), c.kind1) << c.typed;
    EXPECT_EQ(b.Kind2(), c.kind2) << c.typed;
    EXPECT_EQ(b.BarMode(), c.mode) << c.typed;
  }
}

// A count cell holds either a number of bars or a pitch, as ByPitch says. With two diameters a
// single count is split, the larger half first: 7 becomes 4 and 3, while "5.2" gives both numbers
// directly.
TEST_F(OptSectionsTest, CountCellsReadCountsAndPitchesWithinTheRange) {
  Start(8);
  const std::string range = "値が入力範囲外です。入力範囲は\r\n0 から 30000 までです。";
  struct Case {
    int kind2, byPitch;
    const char* typed;
    int number, count2;
    const char* shown;
    std::string message;
  };
  // A pitch is shared by both diameters, so its second count stays 0. Out-of-range input stores 0
  // with a message, and an unreadable pitch stores 0 without one.
  for (const Case& c : {Case{kD10, 0, "本7", 4, 3, "本4.3", ""}, Case{kD10, 0, "本5.2", 5, 2, "本5.2", ""},
                        Case{0, 0, "本9", 9, 0, "本9", ""}, Case{0, 1, "@200", 200, 0, "@200", ""},
                        Case{0, 1, "200", 200, 0, "@200", ""}, Case{0, 1, "@40000", 0, 0, "@0", range},
                        Case{0, 1, "@0", 0, 0, "@0", ""}, Case{0, 1, "@2x", 0, 0, "@0", ""},
                        Case{kD10, 1, "@150", 150, 0, "@150", ""}}) {
    // Both numbers start at 77, so a field that the parser leaves untouched would fail the checks.
    p_.SetBar(1, Bar(kD13, c.kind2, 77, 77, c.byPitch));
    if (!c.message.empty()) dialogs_->Expect(test::ErrorDialog(c.message));
    EXPECT_EQ(p_.ParseBarCount(c.typed, 1), c.shown) << c.typed;
    EXPECT_EQ(p_.Bar(1).Number(), c.number) << c.typed;
    EXPECT_EQ(p_.Bar(1).Count2(), c.count2) << c.typed;
  }
  // A bar without a diameter shows the mark of its default form only.
  p_.SetBar(4, TSectionBarRec());
  // The default form depends on the bar: bar 4 is counted, while bar 7 is placed by pitch.
  EXPECT_EQ(p_.FormatBarCount(4), "本");
  EXPECT_EQ(p_.FormatBarCount(1 + 6), "@");  // bar 7: landing top main
}

TEST_F(OptSectionsTest, SpaceTogglesTheFormExceptOnCountOnlyBars) {
  Start(8);
  p_.SetBar(1, Bar(kD13, 0, 200, 0, 1));
  // The number is cleared with the switch, because a pitch of 200 would otherwise be read as 200
  // bars.
  EXPECT_EQ(p_.ToggleBarForm(1), "本");
  EXPECT_EQ(p_.Bar(1).ByPitch(), 0);
  EXPECT_EQ(p_.Bar(1).Number(), 0);
  EXPECT_EQ(p_.ToggleBarForm(1), "@");
  p_.SetBar(15, Bar(kD10, 0, 4, 0, 0));
  EXPECT_EQ(p_.ToggleBarForm(15), "本");  // 手摺端止筋 is counted, never pitched
  EXPECT_EQ(p_.Bar(15).ByPitch(), 0);
  Start(9);
  // Bars 3 and 6 of the parapet can only be counted, like bar 15 of the stair; bar 2 may change
  // its form.
  for (int bar : {3, 6}) EXPECT_EQ(p_.ToggleBarForm(bar), "本") << bar;
  EXPECT_EQ(p_.ToggleBarForm(2), "@");
}

TEST_F(OptSectionsTest, AnchorCellsTakeBarDiametersByDefaultAndRefuseLongTexts) {
  Start(9);
  // A plain number is taken as a multiple of the bar diameter and gets the letter d; a length in
  // metres keeps its m.
  EXPECT_EQ(p_.ParseAnchor("40", 1, 1).value_or("?"), "40d");
  EXPECT_EQ(p_.Bar(1).Anchor1(), "40d");
  EXPECT_EQ(p_.ParseAnchor("0.5m", 1, 2).value_or("?"), "0.5m");
  EXPECT_EQ(p_.Bar(1).Anchor2(), "0.5m");
  // Longer than 5 bytes: refused, the stored anchor stays.
  for (const char* typed : {"0.555m", "40000"}) {
    dialogs_->Expect(DialogResult::Ok, kAnchorTooLongMessage);
    EXPECT_FALSE(p_.ParseAnchor(typed, 1, 1).has_value()) << typed;
    EXPECT_EQ(p_.Bar(1).Anchor1(), "40d");
  }
  // An empty entry clears the anchor, as the cell shows.
  EXPECT_EQ(p_.ParseAnchor("", 1, 2).value_or("?"), "");
  EXPECT_EQ(p_.Bar(1).Anchor2(), "");
}

TEST_F(OptSectionsTest, SizeCellsStoreTheirFieldsAndShowThem) {
  Start(8);
  struct Case {
    const char* typed;
    int column;
    const char* shown;
  };
  // Columns 5 and 9 hold integers and the other columns tried here hold decimals with three
  // places. An empty cell stores zero.
  for (const Case& c : {Case{"0.15", 1, "0.150"}, Case{"1.2", 6, "1.200"}, Case{"12", 5, "   12"},
                        Case{"", 9, "    0"}, Case{"", 4, "0.000"}, Case{"3", 12, "3.000"}}) {
    EXPECT_EQ(p_.StoreSectionSize(c.typed, c.column).value_or("?"), c.shown) << c.column;
  }
  const TStepKindRec& s = s_.CurrentStair;
  EXPECT_FLOAT_EQ(s.Size(TStepKindRec::kSlabThick), 0.15f);
  EXPECT_FLOAT_EQ(s.Size(TStepKindRec::kStairWidth), 1.2f);
  EXPECT_FLOAT_EQ(s.Size(TStepKindRec::kRailLength), 3.0f);
  EXPECT_EQ(s.StepCount(), 12);
  // Table 1 shows columns 1 to 9 and table 2 columns 10 to 12, the side wall. Integers appear
  // without the padding that StoreSectionSize returns.
  EXPECT_EQ(p_.SizeTexts(1), (std::vector<std::string>{"0.150", "0.000", "0.000", "0.000", "12", "1.200", "0.000",
                                                       "0.000", "0"}));
  EXPECT_EQ(p_.SizeTexts(2), (std::vector<std::string>{"0.000", "0.000", "3.000"}));
  // Not a number: reported, nothing stored.
  dialogs_->Expect(test::ErrorDialog("'1,5' は有効な浮動小数点数ではありません。"));
  // A text that is no number returns nothing and leaves the field alone; the checks below find the
  // old width 1.2 and the 12 steps.
  EXPECT_FALSE(p_.StoreSectionSize("1,5", 6).has_value());
  dialogs_->Expect(test::ErrorDialog("'x' は有効な整数ではありません。"));
  EXPECT_FALSE(p_.StoreSectionSize("x", 5).has_value());
  EXPECT_FLOAT_EQ(s.Size(TStepKindRec::kStairWidth), 1.2f);
  EXPECT_EQ(s.StepCount(), 12);
  Start(9);
  // The same column number means another field for the parapet: column 6 is the total length here
  // and the stair width above.
  EXPECT_EQ(p_.StoreSectionSize("10", 6).value_or("?"), "10.000");
  EXPECT_FLOAT_EQ(s_.CurrentParapet.Size(TParaKindRec::kTotalLength), 10.0f);
}

TEST_F(OptSectionsTest, BarTableRowsSkipTheHeadings) {
  Start(8);
  // Row 0 and rows 7 and 12 are headings and row 18 lies past the table; each of them gives bar 0.
  const std::vector<int> bars = {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 0, 11, 12, 13, 14, 15, 0};
  for (int r = 0; r < 19; ++r) EXPECT_EQ(p_.BarOfRow(r), bars[static_cast<std::size_t>(r)]) << r;
  EXPECT_EQ(p_.LastBarRow(), 17);
  Start(9);
  // The parapet table has a single heading and six bars, so row 7 is already past its end.
  EXPECT_EQ(p_.LastBarRow(), 6);
  EXPECT_EQ(p_.BarOfRow(7), 0);
}

// --- Opening, cancel, chooser ------------------------------------------------------------

TEST_F(OptSectionsTest, OpeningAttachesAZeroedRecordThatCancelKeeps) {
  // Opening an entry without a record creates a zeroed one and links it at the end of the list,
  // here at 2 because two records exist. Cancelling undoes the edits but not the link.
  Start(8);
  s_.StairList.resize(2);
  s_.EntryCounts[8] = 0;  // the name is not committed yet
  dialogs_->Expect(DialogResult::Ok, kSectionBeforeNameMessage);
  // An entry that is not counted yet is refused with a message, and no link is made.
  EXPECT_FALSE(p_.Open());
  EXPECT_EQ(s_.CurrentEntry.SectionIndex(), kNoSection);

  s_.EntryCounts[8] = 1;
  s_.CurrentStair.SetSize(TStepKindRec::kTread, 0.3f);  // left over from another entry
  ASSERT_TRUE(p_.Open());
  EXPECT_EQ(s_.CurrentEntry.SectionKind(), kSectionStair);
  EXPECT_EQ(s_.CurrentEntry.SectionIndex(), 2);
  EXPECT_EQ(s_.StairIndex, 2);
  // Zeroed and named, the bars without a diameter in their default form.
  TStepKindRec zero;
  zero.SetName("E");
  // The byte at offset 16 of each listed bar marks the form by pitch. Bars 4, 5, 6 and 15 are
  // missing from the list because they are counted by default.
  for (int bar : {1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14}) zero.Raw()[TStepKindRec::BarOffset(bar) + 16] = 1;
  // Comparing the raw bytes also proves that the leftover tread of 0.3 is gone.
  EXPECT_EQ(s_.CurrentStair.Raw(), zero.Raw());

  p_.StoreSectionSize("0.26", 2);
  p_.ParseBarDiameter("D13", 1);
  p_.Cancel();
  // Cancel returns to the state right after Open: the typed tread and diameter are dropped, the
  // name and default forms remain.
  EXPECT_EQ(s_.CurrentStair.Raw(), zero.Raw());
  EXPECT_EQ(s_.CurrentEntry.SectionIndex(), 2);  // the link stays

  // A misc entry linked to a balcony gets a parapet of its own.
  Start(9);
  // Both the old ParapetIndex of 1 and the balcony link to 0 must be ignored: the new parapet
  // takes position 3, behind the three existing records.
  s_.ParapetList.resize(3);
  s_.ParapetIndex = 1;
  s_.CurrentEntry.SetSectionKind(kSectionBalcony);
  s_.CurrentEntry.SetSectionIndex(0);
  ASSERT_TRUE(p_.Open());
  EXPECT_EQ(s_.ParapetIndex, 3);
  EXPECT_EQ(s_.CurrentEntry.SectionKind(), kSectionParapet);
}

TEST_F(OptSectionsTest, TheChooserCopiesOnlyTheBarsOfARecord) {
  Start(9);
  for (int i = 0; i < 3; ++i) {
    TParaKindRec r;
    // The third record has no name and must still appear in the chooser with its number, so that
    // item numbers match list positions.
    r.SetName(i < 2 ? "P" + std::to_string(i + 1) : "");
    r.SetSize(TParaKindRec::kDimA, 0.1f * static_cast<float>(i + 1));
    r.SetBar(1, Bar(kD10 + i, 0, 100 + i, 0, 1, std::to_string(30 + i) + "d"));
    s_.ParapetList.push_back(r);
  }
  // Item 0 resets the bars, and item n stands for the record at position n - 1.
  EXPECT_EQ(p_.ChooserItems(), (std::vector<std::string>{"初期化", "1 P1", "2 P2", "3 "}));
  ASSERT_TRUE(p_.Open());
  p_.StoreSectionSize("0.2", 1);
  // Item 2 is the record at position 1. Its bars are copied, while the dimension typed just
  // before, the name and the link to the entry's own record stay.
  ASSERT_TRUE(p_.ChooseRecord(2));
  EXPECT_EQ(p_.Bar(1).Raw(), s_.ParapetList[1].Bar(1).Raw());
  EXPECT_FLOAT_EQ(s_.CurrentParapet.Size(TParaKindRec::kDimA), 0.2f);
  EXPECT_EQ(s_.CurrentParapet.Name(), "E");
  EXPECT_EQ(s_.ParapetIndex, 3);
  // An item past the records is refused and the bars chosen before remain, here with the number
  // 101 of P2.
  EXPECT_FALSE(p_.ChooseRecord(4));
  EXPECT_EQ(p_.Bar(1).Number(), 101);
  // Resetting gives a bar of zeros and leaves the sizes alone.
  ASSERT_TRUE(p_.ChooseRecord(0));
  EXPECT_EQ(p_.Bar(1).Raw(), TSectionBarRec().Raw());
  EXPECT_FLOAT_EQ(s_.CurrentParapet.Size(TParaKindRec::kDimA), 0.2f);
}

// --- Generation ----------------------------------------------------------------------------

TEST_F(OptSectionsTest, StairRowsWithAndWithoutStringers) {
  // Generation turns the record's sizes into formula texts, so a user can still read and change
  // them. With two stringer faces the formwork gets two more rows, one for the step triangles and
  // one for the slab edge.
  Start(8);
  ASSERT_TRUE(p_.Open());
  HandStair(2);
  p_.Generate();
  ExpectRows(kGridConcrete, {{"0.26*0.18*12/2*1.2", "1", "段部"},
                             {"3.795*0.15*1.2", "1", "段下"},
                             {"1.2*2.4*0.2", "1", "踊り場部"},
                             {"0.15*1.1*3", "1", "手摺"},
                             {"", "", ""}});
  // The side wall counts both faces, 1.1 * 3 * 2, less the stair's side area 0.85 that it covers.
  ExpectRows(kGridFormwork, {{"0.26*12*1.2", "1", "踏面"},
                             {"0.18*12*1.2", "1", "蹴上"},
                             {"3.795*1.2", "1", "段裏"},
                             {"0.26*0.18*12/2*2", "1", "ササラ桁"},
                             {"3.795*0.15*2", "1", "ササラ桁"},
                             {"1.2*2.4", "1", "踊り場"},
                             {"1.1*3*2-0.85", "1", "手摺"},
                             {"", "", ""}});
  // Each generated formwork row gets kind 1; without a kind its area would not belong to a type of
  // formwork.
  for (int r = 0; r < 7; ++r) EXPECT_EQ(s_.CurrentEntry.RowKind(kGridFormwork, r), 1) << r;
  EXPECT_EQ(s_.CurrentEntry.SectionKind(), kSectionStair);
  EXPECT_EQ(s_.CurrentEntry.SectionIndex(), 0);

  // Without stringers the later rows move up by two. The second run must also clear the two rows
  // left at the end, including their kind.
  HandStair(0);
  p_.Generate();
  ExpectRows(kGridFormwork, {{"0.26*12*1.2", "1", "踏面"},
                             {"0.18*12*1.2", "1", "蹴上"},
                             {"3.795*1.2", "1", "段裏"},
                             {"1.2*2.4", "1", "踊り場"},
                             {"1.1*3*2-0.85", "1", "手摺"},
                             {"", "", ""},
                             {"", "", ""}});
  EXPECT_EQ(s_.CurrentEntry.RowKind(kGridFormwork, 5), 0);

  // No side wall: its concrete row is all zeros, its formwork row only a kind.
  for (auto off : {TStepKindRec::kRailThick, TStepKindRec::kRailHeight, TStepKindRec::kRailLength}) {
    // The three sizes of the side wall are cleared together. The concrete row is still written
    // from the zeros, whereas the formwork row is left without texts.
    s_.CurrentStair.SetSize(off, 0.0f);
  }
  p_.Generate();
  EXPECT_EQ(At(kGridConcrete, 3).formula, "0*0*0");
  EXPECT_EQ(At(kGridConcrete, 3).memo, "手摺");
  EXPECT_EQ(At(kGridFormwork, 4).formula, "");
  EXPECT_EQ(At(kGridFormwork, 4).multiplier, "");
  EXPECT_EQ(At(kGridFormwork, 4).memo, "");
  EXPECT_EQ(s_.CurrentEntry.RowKind(kGridFormwork, 4), 1);
}

TEST_F(OptSectionsTest, StairBarRowsCountBarsAndLapJoints) {
  Start(8);
  ASSERT_TRUE(p_.Open());
  HandStair(0);
  // Set after HandStair, which puts the length to 3.0; the lap joints of bar 13 depend on the
  // longer wall.
  s_.CurrentStair.SetSize(TStepKindRec::kRailLength, 17.8f);
  // Bar 1: D13 @200 over the width 1.2: 1200 / 200 = 6, so 7 bars.
  p_.SetBar(1, Bar(kD13, 0, 200, 0, 1, "40d"));
  // Bar 2: two diameters at 200: 7 bars, 4 of D13 and 3 of D10.
  p_.SetBar(2, Bar(kD13, kD10, 200, 0, 1, "40d", "0.5m"));
  // Bar 3: counted as 0 bars: no row, no gap.
  p_.SetBar(3, Bar(kD10, 0, 0, 0, 0));
  // Bar 4 (段鼻筋): 2 a step x 12 steps.
  p_.SetBar(4, Bar(kD13, 0, 2, 0, 0));
  // Bar 13 (手摺外横筋) over the side wall's height 1.1 at 200: 1100 / 200 = 5
  // and a rest, so 7 bars of 17.8 m: 17.8 / 6.0 gives 2 lap joints.
  p_.SetBar(13, Bar(kD10, 0, 200, 0, 1));
  // Rows are filled without gaps: bar 3 has no bars and takes no row, so bar 4 lands on row 3 and
  // bar 13 on row 4.
  p_.Generate();
  // A bar with two diameters takes one row for each, with the same length and its share of the
  // count. Both anchors are added to the length: the d stays in the formula, while the m is
  // dropped because lengths are in metres.
  ExpectRows(kGridRebar, {{"3.795+40d", "7", "上主筋"},
                          {"3.795+40d+0.5", "4", "下主筋"},
                          {"3.795+40d+0.5", "3", "下主筋"},
                          {"1.2", "24", "段鼻筋"},
                          {"17.8", "7", "手摺外横筋"},
                          {"", "", ""}});
  const TOptEntry& e = s_.CurrentEntry;
  // The texts alone do not tell the two rows of bar 2 apart by diameter; the bar kinds do.
  EXPECT_EQ(e.BarKind(0), kD13);
  EXPECT_EQ(e.BarKind(1), kD13);
  EXPECT_EQ(e.BarKind(2), kD10);
  // 3.795 + 40 x 0.013 = 4.315 and 3.795 + 0.52 + 0.5 = 4.815: no joint.
  EXPECT_EQ(e.JointCount(0), 0);
  EXPECT_EQ(e.JointCount(1), 0);
  // A length of 17.8 m divided by 6.0 is 2.97 and only whole lengths count, which gives 2 joints.
  EXPECT_EQ(e.JointCount(4), 2);
}

// Without the d the anchor would enter the formula as 40 metres instead of 40 * 0.010 = 0.4 m.
TEST_F(OptSectionsTest, AnAnchorOfDiametersNeedsItsLetterInTheFormula) {
  // "40" typed is stored as "40d": the bar of 17.8 m with 40 x 10 mm is
  // 18.2 m long and has 3 lap joints.
  Start(8);
  ASSERT_TRUE(p_.Open());
  HandStair(0);
  s_.CurrentStair.SetSize(TStepKindRec::kRailLength, 17.8f);
  p_.SetBar(13, Bar(kD10, 0, 200, 0, 1));
  // Must follow SetBar, which replaces the whole bar and with it the anchors.
  ASSERT_TRUE(p_.ParseAnchor("40", 13, 1));
  p_.Generate();
  EXPECT_EQ(At(kGridRebar, 0).formula, "17.8+40d");
  // 18.2 / 6.0 is 3.03, so the anchor of 0.4 m is just enough to add a third joint to the 2 of the
  // bare length.
  EXPECT_EQ(s_.CurrentEntry.JointCount(0), 3);
}

TEST_F(OptSectionsTest, ParapetRowsWithAndWithoutLip) {
  Start(9);
  ASSERT_TRUE(p_.Open());
  // Refers to the current parapet itself, so the sizes changed further down take effect at the
  // next Generate.
  TParaKindRec& r = s_.CurrentParapet;
  r.SetSize(TParaKindRec::kDimA, 0.15f);
  r.SetSize(TParaKindRec::kDimB, 1.1f);
  r.SetSize(TParaKindRec::kTotalLength, 10.0f);
  // Outer vertical bars D13 @200 along 10 m: 50 + 1 = 51.
  p_.SetBar(1, Bar(kD13, 0, 200, 0, 1));
  // Three bars by count, not by pitch; each is 10 m long, and 10 / 6.0 gives one lap joint.
  p_.SetBar(6, Bar(kD10, 0, 3, 0, 0));
  p_.Generate();
  // Without a lip its concrete row is still written, with zeros for its sizes, and evaluates to 0.
  ExpectRows(kGridConcrete, {{"1.1*0.15*10", "1", "壁部"}, {"(0+0)*0/2*10", "1", "アゴ"}, {"", "", ""}});
  ExpectRows(kGridFormwork, {{"1.1*10", "1", "外側"}, {"(1.1+0)*10", "1", "内側"}, {"", "", ""}});
  ExpectRows(kGridRebar, {{"1.1", "51", "外側縦筋"}, {"10", "3", "横補強筋"}, {"", "", ""}});
  EXPECT_EQ(s_.CurrentEntry.JointCount(1), 1);
  EXPECT_EQ(s_.CurrentEntry.SectionKind(), kSectionParapet);
  EXPECT_EQ(s_.CurrentEntry.SectionIndex(), 0);

  // With a lip: C 0.3, D 0.05, E 0.1; the outer bar runs round the lip:
  // sqrt(0.05^2 + 0.3^2) + 1.1 + 0.15 = 1.554.
  r.SetSize(TParaKindRec::kDimC, 0.3f);
  // These sizes change the formulas but not the number of rows, so the second run writes over the
  // same ones.
  r.SetSize(TParaKindRec::kDimD, 0.05f);
  r.SetSize(TParaKindRec::kDimE, 0.1f);
  p_.Generate();
  // The lip is a trapezoid with sides 0.15 and 0.1 over a depth of 0.3. On the inner formwork the
  // wall height 1.1 loses 0.15, leaving 0.95, and the lip adds its own 0.3 and 0.1.
  ExpectRows(kGridConcrete, {{"1.1*0.15*10", "1", "壁部"}, {"(0.15+0.1)*0.3/2*10", "1", "アゴ"}});
  ExpectRows(kGridFormwork, {{"1.1*10", "1", "外側"}, {"(0.95+0.3+0.1)*10", "1", "内側"}});
  EXPECT_EQ(At(kGridRebar, 0).formula, "1.554");
}

// Generating rewrites the concrete grid as a whole, so a row typed there by hand is lost, while
// the excavation row is not touched.
TEST_F(OptSectionsTest, GeneratingTwiceGivesTheSameRowsAndKeepsTheEarthworkRows) {
  Start(8);
  ASSERT_TRUE(p_.Open());
  HandStair(2);
  p_.SetBar(1, Bar(kD13, kD10, 200, 0, 1, "40d"));
  // Hand-typed rows: a concrete row beyond the generated ones and an earthwork row.
  s_.CurrentEntry.SetFormula(kGridConcrete, 10, "9*9");
  // Row 10 lies well behind the four concrete rows of a stair, so it is cleared only if generation
  // empties the grid beyond what it writes.
  s_.CurrentEntry.SetMultiplier(kGridConcrete, 10, "1");
  s_.CurrentEntry.SetFormula(kGridExcavation, 2, "A*B*1.5");
  s_.CurrentEntry.SetMultiplier(kGridExcavation, 2, "2");
  p_.Generate();
  // A copy of the bytes and not a reference, so the second run cannot change what it is compared
  // with.
  const auto first = s_.CurrentEntry.Raw();
  p_.Generate();
  // Equal bytes mean that the second run neither appends rows nor leaves remains in the fields.
  EXPECT_EQ(s_.CurrentEntry.Raw(), first);
  EXPECT_EQ(At(kGridConcrete, 10).formula, "");
  EXPECT_EQ(s_.CurrentEntry.Formula(kGridExcavation, 2), "A*B*1.5");
  EXPECT_EQ(s_.CurrentEntry.Multiplier(kGridExcavation, 2), "2");
}

TEST_F(OptSectionsTest, AFormulaLongerThanItsFieldIsReportedAndLeftEmpty) {
  Start(8);
  ASSERT_TRUE(p_.Open());
  HandStair(0);
  // Three decimals in the sizes and a five-digit step count make the text of the first concrete
  // row too long, while the shorter formulas with the same values still fit.
  s_.CurrentStair.SetSize(TStepKindRec::kTread, 0.265f);
  s_.CurrentStair.SetSize(TStepKindRec::kRiser, 0.175f);
  s_.CurrentStair.SetStepCount(12345);
  s_.CurrentStair.SetSize(TStepKindRec::kStairWidth, 12.255f);
  // 26 bytes: refused; the other fields and rows are still generated.
  const std::string longText = "0.265*0.175*12345/2*12.255";
  // The message carries the refused text, so the expected one must match the generated formula
  // exactly.
  dialogs_->Expect(DialogResult::Ok, FormulaTooLongMessage(longText));
  p_.Generate();
  EXPECT_EQ(dialogs_->Shown().size(), 1u);
  // Only the formula is left out: multiplier and memo stay, so the user can see which row needs to
  // be filled in by hand.
  ExpectRows(kGridConcrete, {{"", "1", "段部"}});
  EXPECT_EQ(At(kGridConcrete, 2).formula, "1.2*2.4*0.2");
  // A refused text of the check is reported by the check and left empty too.
  Start(9);
  // Back on a parapet, with zeroed sizes apart from the total length set next.
  ASSERT_TRUE(p_.Open());
  s_.CurrentParapet.SetSize(TParaKindRec::kTotalLength, 5.0f);
  // The anchor is put in directly and so skips ParseAnchor. Its capital D is no variable and not
  // the diameter letter, so the check of the formula refuses it.
  p_.SetBar(4, Bar(kD10, 0, 200, 0, 1, "4D"));
  dialogs_->Expect(DialogResult::Ok, kBadCharacterMessage);
  p_.Generate();
  EXPECT_EQ(At(kGridRebar, 0).formula, "");
  // The wall has no height here, and a pitch over 0 m still gives 0 + 1 = 1 bar.
  EXPECT_EQ(At(kGridRebar, 0).multiplier, "1");
  EXPECT_EQ(At(kGridRebar, 0).memo, "外側横筋");
}

TEST_F(OptSectionsTest, BarCountsOfOneOrTwoDiameters) {
  struct Case {
    int kind2, number, count2, byPitch, mode;
    float length;
    BarRowCounts expected;
  };
  // A pitch gives length / pitch + 1 bars: 1.2 m at 200 makes 7, split 4 and 3, and 1.0 m makes 6,
  // split 3 and 3. Counted bars ignore the length. Mode 1 drops the second diameter, mode 0 gives
  // nothing, and a pitch of 0 gives 0 bars instead of a division by zero.
  for (const Case& c : {Case{0, 200, 0, 1, 1, 1.2f, {kD13, 7, 0, 0}}, Case{kD10, 200, 0, 1, 2, 1.2f, {kD13, 4, kD10, 3}},
                        Case{kD10, 200, 0, 1, 2, 1.0f, {kD13, 3, kD10, 3}}, Case{kD10, 5, 2, 0, 2, 9.0f, {kD13, 5, kD10, 2}},
                        Case{0, 5, 2, 0, 1, 9.0f, {kD13, 5, 0, 0}}, Case{0, 200, 0, 1, 0, 1.2f, {0, 0, 0, 0}},
                        Case{0, 0, 0, 1, 1, 1.2f, {kD13, 0, 0, 0}}}) {
    const BarRowCounts r = ResolveBarCounts(kD13, c.kind2, c.number, c.count2, static_cast<std::uint8_t>(c.byPitch),
                                            c.mode, c.length);
    EXPECT_EQ(r.Kind1, c.expected.Kind1);
    EXPECT_EQ(r.Count1, c.expected.Count1) << c.number << " " << c.length;
    EXPECT_EQ(r.Kind2, c.expected.Kind2);
    EXPECT_EQ(r.Count2, c.expected.Count2) << c.number << " " << c.length;
  }
}

// The joint count is the number of whole standard lengths in the bar. The flag is an output, 0 for
// a small bar and 1 for a large one, and starts at 9 so that a missing write is noticed.
TEST(LapJoints, StandardLengthsByThresholdAndDiameterFlag) {
  // Empty settings: every bar takes the small-bar length, 6.0 m.
  std::uint8_t flag = 9;
  EXPECT_EQ(LapJointCount(13, 100, flag, 18.2f, {}), 3);
  EXPECT_EQ(flag, 0);
  // Just below one standard length there is no joint. A diameter of 29 is still small here, as no
  // threshold is set.
  EXPECT_EQ(LapJointCount(29, 100, flag, 5.99f, {}), 0);
  // A threshold below the diameter makes it large: 7.0 m unless set.
  EXPECT_EQ(LapJointCount(13, 10, flag, 18.2f, {"10", "", ""}), 2);
  EXPECT_EQ(flag, 1);
  // The threshold 13 is not below the diameter 13, so the bar stays small and takes the length
  // given for small bars: 18.2 / 4.5 = 4.04, so 4 joints.
  EXPECT_EQ(LapJointCount(13, 10, flag, 18.2f, {"13", "", "4.5"}), 4);
  // A threshold that is no number acts like an empty one: 6.0 m again, and 3 joints.
  EXPECT_EQ(LapJointCount(13, 10, flag, 18.2f, {"x", "", ""}), 3);
  // Digits of bar names.
  EXPECT_EQ(BarNameDigits("D13"), 13);
  // The digits are read wherever they start in the name; a name without digits gives -1, which
  // cannot be mistaken for a diameter.
  EXPECT_EQ(BarNameDigits("SD345"), 345);
  EXPECT_EQ(BarNameDigits("D"), -1);
  EXPECT_EQ(BarNameDigits(""), -1);
}

}  // namespace
}  // namespace mirn
