// The section shown in the grids, and the tab controls of the section-list
// window, on the working store.
#include <gtest/gtest.h>

#include "core/number_format.h"
#include "section_model_support.h"

namespace mirn {
namespace {

using test::SectionModelTest;

using test::Pad;

// The record gets a name and two sizes but no shape, which is the zero of the title.
// ShowSectionRecord turns it into shape 1 in both the button index and EditFooting, and StoreRule
// then carries the corrected edit record back into the list. Reading the list at the end shows
// that the correction is kept and not merely displayed.
TEST_F(SectionModelTest, FootingShapeZeroIsShownAndStoredAsShapeOne) {
  ListMenuState& s = On(kKindFooting);
  s.SetListGridCaptions();
  TFootingSecRec f = Named<TFootingSecRec>("F1");
  f.SetAt<float>(TFootingSecRec::kSizeX, 2.0f);
  // Adding the 4 bytes of one float steps from the first cut value to the second, which appears in
  // column 2 of the cut grid.
  f.SetAt<float>(TFootingSecRec::kCutA + 4, 0.25f);  // cut a along y
  s.Lists.FootingList = {f};
  s.ShowSectionRecord(true);
  EXPECT_EQ(s.ShapeButton[kKindFooting], 1);
  EXPECT_EQ(s.EditFooting.Shape(), 1);
  EXPECT_EQ(s.cbLstName.Text, "F1");
  EXPECT_EQ(s.sgrSize.Cell(1, 1), Pad("2.000"));
  EXPECT_EQ(s.sgrSizeE.Cell(2, 1), Pad("0.250"));
  EXPECT_EQ(s.sgrIron.Cell(1, 1), "D");
  EXPECT_EQ(s.sgrIron.Cell(2, 1), "本");
  EXPECT_EQ(s.sgrSize.Cell(0, 4), "h1 (ﾍﾞｰｽ高)");
  EXPECT_EQ(s.FiguresChanged, 2);
  s.StoreRule();
  EXPECT_EQ(s.Lists.FootingList[0].Shape(), 1);
  EXPECT_EQ(s.edNumber, "No1");
  EXPECT_EQ(s.lblMax, "1");
}

TEST_F(SectionModelTest, HoopShapesAndTieRangeOfColumns) {
  // A hoop code holds (C index + 1) * 100 + (G index + 1), so 305 gives C 2 and G 4. The single
  // codes 0, 1 and 3 are rewritten in that form when shown: 1 becomes 201 and 3 becomes 404. The
  // tie range is kept as 100 + index, so 102 selects 2, while the 7 of the second case does not
  // fit that form and selects 0.
  struct Case { std::int32_t hoops, tie; std::int32_t stored; int c, g, range; } cases[] = {
      {1, 101, 201, 1, 0, 1},   // the old single code 1: C spiral, G standard
      {0, 7, 101, 0, 0, 0},     // old code 0
      {3, 100, 404, 3, 3, 0},   // old code 3 keeps C = G
      {305, 102, 305, 2, 4, 2},
  };
  // Column sections are kept by floor, so this must match the ColumnLists[2] filled below for the
  // section to be found.
  Program().CurrentFloor = 2;
  for (const Case& c : cases) {
    ListMenuState& s = On(kKindColumn);
    s.SetListGridCaptions();
    TColumnSecRec col = Named<TColumnSecRec>("C1");
    col.SetAt<std::int32_t>(TColumnSecRec::kHoopShapes, c.hoops);
    // The tie range is kept in the multiplier of the C hoop entry, so that entry is read, changed
    // and put back whole.
    TRebarEntryRec hoop = col.Rebar(TColumnSecRec::kCHoop);
    hoop.SetMultiplier(c.tie);
    col.SetRebar(TColumnSecRec::kCHoop, hoop);
    s.Lists.ColumnLists[2] = {col};
    s.ShowSectionRecord(true);
    EXPECT_EQ(s.EditColumn.HoopShapes(), c.stored) << c.hoops;
    EXPECT_EQ(s.rgCHoopIndex, c.c) << c.hoops;
    EXPECT_EQ(s.rgGHoopIndex, c.g) << c.hoops;
    EXPECT_EQ(s.rgHabaRangeIndex, c.range) << c.tie;
    // Multipliers only in the tie rows; the other third cells have no input.
    EXPECT_EQ(s.sgrIron.Cell(3, 5), "***");
    EXPECT_EQ(s.sgrIron.Cell(3, 8), "×");
  }
  // The groups' clicks keep the other half: 204 -> 304 -> 301.
  ListMenuState& s = On(kKindColumn);
  s.EditColumn.SetAt<std::int32_t>(TColumnSecRec::kHoopShapes, 204);
  s.rgCHoopClick(2);
  EXPECT_EQ(s.EditColumn.HoopShapes(), 304);
  s.rgGHoopClick(0);
  EXPECT_EQ(s.EditColumn.HoopShapes(), 301);
  // Index 2 is written as 102, the reverse of the decoding in the cases above.
  s.rgHabaRangeClick(2);
  EXPECT_EQ(s.EditColumn.Rebar(TColumnSecRec::kCHoop).Multiplier(), 102);
  s.rgBCHabaClick(1);
  EXPECT_EQ(s.EditColumn.NoBaseTies(), 1);
}

TEST_F(SectionModelTest, VoidAndNormalSlabsShowTheirRows) {
  ListMenuState& s = On(kKindSlab);
  s.SetListGridCaptions();
  TSlabVoidRec v = TSlabVoidRec::NewSupplement(false);
  v.SetAt<std::uint8_t>(TSlabVoidRec::kFlag0, 1);
  s.Lists.SlabList = {Named<TSlabSecRec>("VS1"), Named<TSlabSecRec>("S1")};
  // The supplements run parallel to SlabList by index: VS1 goes with the flagged supplement and S1
  // with the plain one. The two lists must stay the same length and in the same order.
  s.Lists.SlabVoidList = {v, TSlabVoidRec::NewSupplement(false)};
  s.ShowSectionRecord(true);
  EXPECT_EQ(s.edSection, "ボイドスラブ");
  for (int r = 1; r <= 12; ++r) EXPECT_FALSE(s.IronRowHidden(r)) << r;
  EXPECT_EQ(s.sgrIron.Cell(2, 2), "*****");
  EXPECT_EQ(s.sgrIron.Cell(1, 2), "本");
  EXPECT_EQ(s.sgrIron.Cell(1, 1), "D");
  EXPECT_EQ(s.sgrIron.Cell(2, 1), "@");
  EXPECT_EQ(s.EndEdits[0][0], "S/4");

  s.RecordIndex = 1;
  s.ShowSectionRecord(true);
  EXPECT_EQ(s.edSection, "スラブ");
  for (int r = 1; r <= 12; ++r) {
    // These rows are entered for a void section alone. The record shown before left them visible,
    // so this also checks that the display hides rows again when going from a void to a normal
    // section.
    const bool hidden = r == 2 || r == 4 || r == 7 || r == 9 || r == 10;
    EXPECT_EQ(s.IronRowHidden(r), hidden) << r;
  }
  EXPECT_TRUE(s.SizeExRowHidden(1));
  EXPECT_FALSE(s.SizeExRowHidden(4));
  EXPECT_EQ(s.sgrSizeE.Cell(0, 4), "st巾止");
  EXPECT_EQ(s.sgrSizeE.Cell(0, 3), "*");
  EXPECT_EQ(s.sgrSizeE.Cell(0, 11), "長.肩");
  // Without the name the caption and rows stay.
  s.RecordIndex = 0;
  // Index 0 is the void slab, so a display with the name would bring back ボイドスラブ and VS1. The
  // caption and name of S1 staying in place show that the argument false leaves both untouched.
  s.ShowSectionRecord(false);
  EXPECT_EQ(s.edSection, "スラブ");
  EXPECT_EQ(s.cbLstName.Text, "S1");
}

TEST_F(SectionModelTest, OpeningsOfSlabsAndMatSlabs) {
  for (int kind : {kKindSlab, kKindMatSlab}) {
    ListMenuState& s = On(kind);
    s.SetListGridCaptions();
    TSlabVoidRec v = TSlabVoidRec::NewSupplement(kind == kKindMatSlab);
    // The same record is read in two ways: the slab tab shows 5555 as L and 6666 as S, while the
    // mat slab tab prints them as plain sizes. The third value is 0, which ends the list, so the
    // 2.0 of the fourth opening must not appear in row 4 of the grid.
    const float xs[5] = {5555.0f, 1.2f, 0.0f, 2.0f, 0.0f};
    for (std::size_t n = 0; n < 5; ++n) {
      v.SetAt<float>(TSlabVoidRec::kOpenX + 4 * n, xs[n]);
      v.SetAt<float>(TSlabVoidRec::kOpenY + 4 * n, 6666.0f);
    }
    v.SetStrAt(TSlabVoidRec::kOpenPos, 1, "B");
    v.SetAt<std::uint8_t>(TSlabVoidRec::kDeductForm, 1);
    s.Lists.SlabList = {Named<TSlabSecRec>("S1")};
    s.Lists.RPlateList = {Named<TSlabSecRec>("FS1")};
    s.Lists.SlabVoidList = s.Lists.RPlateVoidList = {v};
    s.ShowSectionRecord(true);
    const CellGrid& g = *s.OpenGrid();
    const bool slab = kind == kKindSlab;
    EXPECT_EQ(g.Cell(1, 1), slab ? "L" : "5555.000");
    EXPECT_EQ(g.Cell(2, 1), slab ? "S" : "6666.000");
    EXPECT_EQ(g.Cell(3, 1), "B");
    EXPECT_EQ(g.Cell(4, 1), "0");
    EXPECT_EQ(g.Cell(5, 1), "1");
    EXPECT_EQ(g.Cell(1, 2), "1.200");
    // The grid stops at the first opening without an X size.
    EXPECT_EQ(g.Cell(1, 4), "");
    EXPECT_EQ(g.Cell(0, 0), " No");
  }
}

// A wall without a layer count takes that of the wall before it in the list. W4 is shown with the
// 2 layers of W3, and W1, which has no wall before it, falls back to 1. The radio index is one
// less than the layer count.
TEST_F(SectionModelTest, WallLayersComeFromThePreviousWallOrOne) {
  ListMenuState& s = On(kKindWall);
  s.SetListGridCaptions();
  std::vector<TWallSecRec> walls;
  for (int i = 0; i < 4; ++i) walls.push_back(Named<TWallSecRec>("W" + std::to_string(i + 1)));
  walls[2].SetAt<std::int32_t>(TWallSecRec::kLayers, 2);
  walls[3].SetStrAt(TWallSecRec::kTaperHeight, TWallSecRec::kTaperCap, "H/2");
  s.Lists.WallList = walls;
  s.RecordIndex = 3;
  s.ShowSectionRecord(true);
  EXPECT_EQ(s.EditWall.Layers(), 2);
  EXPECT_EQ(s.rgWallIndex, 1);
  EXPECT_EQ(s.sgrSize.Cell(1, 3), "H/2");
  s.RecordIndex = 0;
  s.ShowSectionRecord(true);
  EXPECT_EQ(s.EditWall.Layers(), 1);
  EXPECT_EQ(s.rgWallIndex, 0);
}

TEST_F(SectionModelTest, FootingColumnLevelsAndTheirOptions) {
  Program().CurrentFloor = 2;
  ListMenuState& s = On(kKindBaseColumn);
  s.SetListGridCaptions();
  TBaseColumnSecRec b = Named<TBaseColumnSecRec>("C1");
  // 9999 is the stored mark for a column reaching the top of the foundation girder. It selects
  // radio index 0 and shows "0" in the edit instead of the number itself.
  b.SetBaseTopLevel(9999.0f);
  b.SetMainBarRise(1.5f);
  s.Lists.BaseColumnLists[2] = {b, b, b};
  s.ShowSectionRecord(true);
  EXPECT_EQ(s.RadioGroup1Index, 0);
  EXPECT_EQ(s.Edit2Text, "0");
  EXPECT_EQ(s.rgMainBarHIndex, 1);
  EXPECT_EQ(s.edMainBarHText, "1.500");
  for (int r : {3, 4, 5, 10}) EXPECT_EQ(s.sgrIron.Cell(1, r), "***") << r;
  EXPECT_EQ(s.sgrIron.Cell(0, 6), "ｷｿ柱ﾌｰﾌﾟ");

  // The top for the whole floor, sections not shown included.
  s.Edit2Text = "0.3";
  s.RadioGroup1Click(1);
  EXPECT_FLOAT_EQ(s.EditBaseColumn.BaseTopLevel(), 0.3f);
  // The question repeats the level just taken from Edit2. Ok writes it to each of the three
  // records of the floor, though one alone is on display.
  dialogs->Expect(DialogResult::Ok, "この階のすべての基礎柱の天端は、ＳＬから0.3mの位置としてよろしいですか？");
  s.ApplyBaseTopToFloor();
  for (const auto& r : s.Lists.BaseColumnLists[2]) EXPECT_FLOAT_EQ(r.BaseTopLevel(), 0.3f);
  s.RadioGroup1Click(0);
  // The click has already put 9999 in the edit record, but Cancel must leave the list alone, so
  // the second record still has the 0.3 written before.
  dialogs->Expect(DialogResult::Cancel, "この階のすべての基礎柱の天端は、基礎梁の天端までとしてよろしいですか？");
  s.ApplyBaseTopToFloor();
  EXPECT_FLOAT_EQ(s.Lists.BaseColumnLists[2][1].BaseTopLevel(), 0.3f);

  // A top that is no number stores nothing; a negative rise is refused on
  // Enter as on leaving the edit.
  s.Edit2Text = "abc";
  dialogs->Expect(DialogResult::Ok, "値を再入力してください!");
  s.Edit2Enter();
  EXPECT_FLOAT_EQ(s.EditBaseColumn.BaseTopLevel(), 9999.0f);
  // Both ways out of the edit must behave alike: the text is reset to "0" while the record keeps
  // the 1.5 it was loaded with. The reset text is not stored.
  for (bool enter : {true, false}) {
    s.edMainBarHText = "-0.5";
    dialogs->Expect(DialogResult::Ok, "マイナス値は入力できません！");
    enter ? s.edMainBarHEnter() : s.edMainBarHExit();
    EXPECT_EQ(s.edMainBarHText, "0");
    EXPECT_FLOAT_EQ(s.EditBaseColumn.MainBarRise(), 1.5f);
  }
  s.edMainBarHText = "2";
  // An accepted value is stored, rewritten with three decimals, and the focus moves on to the next
  // button.
  s.edMainBarHEnter();
  EXPECT_FLOAT_EQ(s.EditBaseColumn.MainBarRise(), 2.0f);
  EXPECT_EQ(s.edMainBarHText, "2.000");
  EXPECT_EQ(s.Focus, ListControl::NextButton);
}

TEST_F(SectionModelTest, ANewSectionShowsTheValuesShownBeforeIt) {
  ListMenuState& s = On(kKindFooting);
  s.SetListGridCaptions();
  TFootingSecRec f = Named<TFootingSecRec>("F1");
  f.SetAt<float>(TFootingSecRec::kSizeX, 1.8f);
  s.Lists.FootingList = {f};
  s.ShowSectionRecord(true);
  // The list holds one section, so index 1 is one past its end and stands for a section not yet
  // stored. There is no record to load, so the edit record, the name and the grids keep F1's
  // values. The number rises to No2 while the maximum stays at 1.
  s.RecordIndex = 1;
  s.ShowSectionRecord(true);
  EXPECT_EQ(s.edNumber, "No2");
  EXPECT_EQ(s.lblMax, "1");
  EXPECT_EQ(s.sgrSize.Cell(1, 1), Pad("1.800"));
  EXPECT_EQ(s.cbLstName.Text, "F1");
}

TEST_F(SectionModelTest, RebarCellsGiveTheirNotationAndSlot) {
  // Each cell maps to a notation and a rebar slot. Notation 1 is a diameter, 2 a count or pitch
  // and 3 a multiplier; on the girder tab (2, 9) is the multiplier of slot 11.
  struct Case { int kind, col, row; RebarCell cell; } cases[] = {
      {kKindSlab, 7, 1, {1, 15}},   {kKindSlab, 8, 2, {2, 22}},   {kKindSlab, 3, 3, {1, 5}},
      {kKindSlab, 4, 6, {2, 8}},    {kKindSlab, 2, 11, {2, 13}},  {kKindSlab, 5, 10, {1, 41}},
      {kKindMatSlab, 1, 5, {1, 35}}, {kKindGirder, 2, 9, {3, 11}}, {kKindGirder, 3, 12, {2, 16}},
      {kKindGirder, 2, 10, {2, 13}}, {kKindGirder, 1, 7, {1, 10}}, {kKindWall, 2, 9, {2, 9}},
  };
  for (const Case& c : cases) {
    ListMenuState& s = On(c.kind);
    EXPECT_EQ(s.RebarCellOf(c.col, c.row), c.cell) << c.kind << " (" << c.col << ", " << c.row << ")";
  }
  // Enter parses into the slot of the cell.
  ListMenuState& s = On(kKindSlab);
  s.SetListGridCaptions();
  TSlabVoidRec v = TSlabVoidRec::NewSupplement(false);
  v.SetAt<std::uint8_t>(TSlabVoidRec::kFlag0, 1);
  s.EditSlabVoid = v;
  // The cell is set by hand instead of through ShowIronEditor, so Enter has just the column and
  // row to find the slot by: (7, 1) leads to slot 15, as in the table above.
  s.LstGridCol = 7, s.LstGridRow = 1;
  s.edIron1.Text = "D13";
  s.IronEditorKey(ListKey::Enter);
  EXPECT_EQ(s.RebarSlot(15).Kind1(), 2);
  s.LstGridCol = 8, s.LstGridRow = 2;
  // The point separates the counts of two diameters and is not a decimal point, so 2 and 1 land in
  // separate values.
  s.edIron1.Text = "本2.1";
  s.IronEditorKey(ListKey::Enter);
  EXPECT_EQ(s.RebarSlot(22).Value1(), 2);
  EXPECT_EQ(s.RebarSlot(22).Value2(), 1);
  ListMenuState& g = On(kKindGirder);
  g.SetListGridCaptions();
  g.LstGridCol = 2, g.LstGridRow = 9;
  g.edIron1.Text = "×3";
  g.IronEditorKey(ListKey::Enter);
  // Slot numbers differ from the record's own order of entries. The byte offset of slot 11, less
  // the start of the rebar block and divided by the entry size of 28, gives the index that Rebar
  // expects.
  EXPECT_EQ(g.EditGirder.Rebar((GirderRebarSlotOffset(11) - TGirderSecRec::kRebar) / 28).Multiplier(), 3);
}

TEST_F(SectionModelTest, EndSettingsAreCheckedWhenLeft) {
  ListMenuState& s = On(kKindSlab);
  // EndEditChange takes the raw text and EndEditExit does the checking, so the capital S appears
  // after the exit.
  s.EndEditChange(0, "s/4");
  s.EndEditExit(0);
  EXPECT_EQ(s.EndEdits[0][0], "S/4");
  EXPECT_EQ(s.EditSlabVoid.EndText(0), "S/4");
  // Two ends of S/2 use up the whole span and leave nothing for the centre. That is a warning, not
  // a refusal: the text is stored all the same, whereas the "2x3" further down is replaced by S/4.
  s.EndEditChange(1, "S/2");
  dialogs->Expect(DialogResult::Ok, "中央部の長さがゼロかマイナス値になる可能性があります。");
  s.EndEditExit(1);
  EXPECT_EQ(s.EditSlabVoid.EndText(1), "S/2");
  s.EndEditChange(2, "0*S");
  dialogs->Expect(DialogResult::Ok, "端部の計算がゼロかマイナス値になる可能性があります。");
  s.EndEditExit(2);
  s.EndEditChange(3, "2x3");
  dialogs->Expect(DialogResult::Ok, "X は使用できません。初期値に戻します。");
  s.EndEditExit(3);
  EXPECT_EQ(s.EditSlabVoid.EndText(3), "S/4");
  // The mat-slab tab writes its own supplement.
  ListMenuState& r = On(kKindMatSlab);
  r.EndEditChange(0, "L/5");
  r.EndEditExit(0);
  EXPECT_EQ(r.EditRPlateVoid.EndText(0), "L/5");
  EXPECT_EQ(r.EditSlabVoid.EndText(0), "S/4");
}

TEST_F(SectionModelTest, OpeningRowsAreStoredWhole) {
  for (int kind : {kKindSlab, kKindMatSlab}) {
    ListMenuState& s = On(kind);
    s.SetListGridCaptions();
    s.ShowSectionRecord(true);
    CellGrid& g = *s.OpenGrid();
    g.Cell(1, 1) = "L";
    g.Cell(2, 1) = "2.5";
    // The buttons fill the current cell and move right: the position goes into column 3, then
    // three deductions into columns 4 to 6. After column 6 the cursor wraps to column 1 of the
    // next row.
    g.Row = 1, g.Col = 1;
    s.OpenPositionButton("C");
    s.OpenDeductButton(true);  // column 4
    EXPECT_EQ(g.Col, 5);
    s.OpenDeductButton(false);
    s.OpenDeductButton(true);
    EXPECT_EQ(g.Col, 1);
    EXPECT_EQ(g.Row, 2);
    // This is a reference to the edit supplement, so the checks below see what OpenGridExit
    // stores.
    const TSlabVoidRec& v = s.EditSlabVoidOf(kind);
    if (kind == kKindSlab) {
      EXPECT_TRUE(s.OpenGridExit());
      // The L typed in the grid is stored as 5555, the mark that the display turns back into L.
      EXPECT_FLOAT_EQ(v.OpenX(0), 5555.0f);
      EXPECT_FLOAT_EQ(v.OpenY(0), 2.5f);
      EXPECT_EQ(v.OpenPos(0), "C");
      EXPECT_EQ(v.DeductConc(0), 1);
      EXPECT_EQ(v.DeductForm(0), 0);
      EXPECT_EQ(v.DeductRebar(0), 1);
    } else {
      // On the mat slab an L is no size: nothing is stored.
      g.Cell(1, 1) = "1.5";
      g.Cell(1, 2) = "L";
      dialogs->Expect(DialogResult::Ok);
      EXPECT_FALSE(s.OpenGridExit());
      EXPECT_FLOAT_EQ(v.OpenX(0), 0.0f);
      EXPECT_NE(dialogs->Shown().back().request.text.find("2 行目"), std::string::npos);
    }
  }
  // Enter checks positions and deductions.
  ListMenuState& s = On(kKindSlab);
  CellGrid& g = *s.OpenGrid();
  g.Col = 3, g.Row = 1;
  // A small b passes as a position, as the step to column 4 shows.
  g.Cell(3, 1) = "b";
  s.OpenGridEnter();
  EXPECT_EQ(g.Col, 4);
  g.Cell(4, 1) = "2";
  dialogs->Expect(DialogResult::Ok, "控除は1か０を入力してください。");
  s.OpenGridEnter();
  g.Col = 3;
  g.Cell(3, 1) = "E";
  dialogs->Expect(DialogResult::Ok, "位置はA,B,C,Dのどれかを入力してください。");
  s.OpenGridEnter();
}

TEST_F(SectionModelTest, EarthworkBoxAndThicknesses) {
  // Columns: the box unticks itself and nothing is asked.
  Program().CurrentFloor = 2;
  ListMenuState& c = On(kKindColumn);
  c.ClickCheck(ListCheck::CalDo);
  c.CalDoMouseUp();
  EXPECT_FALSE(c.Checked(ListCheck::CalDo));

  ListMenuState& w = On(kKindWall);
  w.SetListGridCaptions();
  // The blinding has a thickness but the gravel is 0, which brings up the message on ticking.
  // Ticking still sets CalcSoil. Unticking asks whether to clear the thicknesses, and Ok zeroes
  // the blinding in both the record and the grid.
  w.EditWall.SetAt<float>(TWallSecRec::kBlindingThick, 0.05f);
  w.ClickCheck(ListCheck::CalDo);
  dialogs->Expect(DialogResult::Ok, " 地業厚がゼロになっています。必要ならば値の入力をしてください。");
  w.CalDoMouseUp();
  EXPECT_EQ(w.EditWall.CalcSoil(), 1);
  w.ClickCheck(ListCheck::CalDo);
  dialogs->Expect(DialogResult::Ok, "捨コン、地業の厚さもゼロにしますか？");
  w.CalDoMouseUp();
  EXPECT_FLOAT_EQ(w.EditWall.BlindingThick(), 0.0f);
  EXPECT_EQ(w.sgrExtra.Cell(1, 1), Pad("0.000"));
}

TEST_F(SectionModelTest, JointMarkersFollowTheJointFlags) {
  TInputDefaultsRec d;
  for (int kind = 1; kind <= 7; ++kind) EXPECT_TRUE(JointMarkersOf(kind, d).empty()) << kind;
  // Flags are added one after another to the same record and none is cleared. Each expectation
  // thus also shows that flags set for other kinds add no marker: the wall gives a single one
  // although flags 1, 6 and 10 are still on.
  d.SetJointFlag(6, 1);  // スラブでＳを使用したとき
  EXPECT_EQ(JointMarkersOf(kKindSlab, d), (std::vector<JointMarker>{{"pnJointS", 1}}));
  EXPECT_TRUE(JointMarkersOf(kKindMatSlab, d).empty());
  d.SetJointFlag(1, 1);
  d.SetJointFlag(10, 1);
  const std::vector<JointMarker> column{{"pnJointL", 0}, {"pnJoint", 1}};
  EXPECT_EQ(JointMarkersOf(kKindColumn, d), column);
  EXPECT_EQ(JointMarkersOf(kKindBaseColumn, d), column);
  d.SetJointFlag(14, 1);
  EXPECT_EQ(JointMarkersOf(kKindWall, d), (std::vector<JointMarker>{{"pnJoint", 2}}));
}

TEST_F(SectionModelTest, MemoColumnsToggle) {
  ListMenuState& s = On(kKindFooting);
  s.ToggleAddMemo(2);
  EXPECT_EQ(s.AddMemoShown[2], 1);
  EXPECT_EQ(s.AddMemoShown[1], 0);
  s.ToggleAddMemo(2);
  EXPECT_EQ(s.AddMemoShown[2], 0);
}

}  // namespace
}  // namespace mirn
