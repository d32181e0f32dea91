/*
 * Tests the section list's state object, ListMenuState, without a real window: its edit records,
 * its lists by kind and floor, and the control values that show them. A test selects a kind with
 * On, fills an edit record and stores it at a position; RecordIndex says which position is being
 * edited, and a position equal to the list size means a new section. Girders and slabs have a
 * second list that must stay in step with the first. Dialogs are queued on dialogs before the call
 * that opens them, with the answer to give and the text expected.
 */
#include <gtest/gtest.h>

#include "core/input_checks.h"
#include "section_model_support.h"
#include "platform/files.h"
#include "record_names.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using test::SectionModelTest;

// Built with the same helpers and limits as the range check is expected to report, so the test
// compares the bounds, not a typed copy of the wording.
const std::string kSizeRange = RangeMessage(FloatBoundText(-99.99f), FloatBoundText(99.99f));
const char kFootingPrefix[] = "基礎名は f か F を先頭につけてください";

using test::Names;
using V = std::vector<std::string>;

// ---- Edit record ----------------------------------------------------------

TEST_F(SectionModelTest, NamePrefixOfANewSection) {
  // The prefix is the leading text of the last stored name, up to the first digit or dot: "F12A"
  // gives "F" and "C.1" gives "C". Without such text, as with "12" or an empty list, the kind
  // decides, and for girders also the floor: FG on floor 1, G on floor 3. A stored name goes
  // before the floor, so "FG12" on floor 3 still gives "FG".
  struct Case { int kind, floor; const char* last; const char* prefix; } cases[] = {
      {kKindFooting, 1, "F12A", "F"}, {kKindColumn, 2, "C.1", "C"},   {kKindFooting, 1, "12", "F"},
      {kKindFooting, 1, nullptr, "F"}, {kKindGirder, 1, nullptr, "FG"}, {kKindGirder, 3, nullptr, "G"},
      {kKindGirder, 3, "FG12", "FG"}, {kKindMatSlab, 1, nullptr, "FS"}, {kKindSlab, 1, nullptr, "S"},
      {kKindWall, 1, nullptr, "W"},    {kKindBaseColumn, 2, nullptr, "C"}, {kKindSlab, 1, "ｽﾗﾌﾞ1", "ｽﾗﾌﾞ"},
  };
  for (const Case& c : cases) {
    // The fixture is set up again for each case so that a name stored by one case does not decide
    // the prefix of the next.
    SetUp();
    Program().CurrentFloor = c.floor;
    ListMenuState& s = On(c.kind);
    if (c.last) {
      s.ClearEditRecord();
      switch (c.kind) {
        case kKindFooting: s.EditFooting.SetName(c.last); break;
        case kKindColumn: s.EditColumn.SetName(c.last); break;
        case kKindGirder: s.EditGirder.SetName(c.last); break;
        case kKindSlab: s.EditSlab.SetName(c.last); break;
        default: break;
      }
      s.StoreEditRecord(0, c.floor);
      s.RecordIndex = 1;
    }
    s.cbLstName.Text = "old";
    s.FillNameList();
    EXPECT_EQ(s.cbLstName.Text, c.prefix) << (c.last ? c.last : "(empty)");
    // The caret goes behind the prefix so that typing continues it. It counts bytes, not
    // characters, which matters for the half-width kana case.
    EXPECT_EQ(s.cbLstName.Caret, std::string(c.prefix).size());
    EXPECT_EQ(s.Focus, ListControl::NameBox);
  }
  // A section in edit: the names are listed, the text stays.
  ListMenuState& s = On(kKindFooting);
  s.Lists.FootingList = {Named<TFootingSecRec>("F1"), Named<TFootingSecRec>("F2")};
  s.cbLstName.Text = "F1";
  s.FillNameList();
  EXPECT_EQ(s.cbLstName.Items, (V{"F1", "F2"}));
  EXPECT_EQ(s.cbLstName.Text, "F1");
}

// Storing at the list size appends and storing at a smaller position replaces. Girders carry a
// TNunoNameRec and slabs a TSlabVoidRec in a parallel list; both lists must be changed at the same
// position, or a section would take over its neighbour's data.
TEST_F(SectionModelTest, StoreAppendsAndReplacesWithTheParallelLists) {
  ListMenuState& s = On(kKindGirder);
  for (const char* n : {"FG1", "FG2"}) {
    s.ClearEditRecord();
    s.EditGirder.SetName(n);
    s.EditNunoName = TNunoNameRec::Of(std::string(n) == "FG1" ? "F1" : "F2");
    s.StoreEditRecord(s.SectionCount(kKindGirder), 1);
  }
  EXPECT_EQ(s.RecordIndex, 0);  // the store does not move
  EXPECT_EQ(s.lblMax, "2");
  s.EditGirder.SetName("FG9");
  s.EditNunoName = TNunoNameRec::Of("なし");
  s.StoreEditRecord(0, 1);
  EXPECT_EQ(Names(s.Lists.GirderLists[1]), (V{"FG9", "FG2"}));
  EXPECT_EQ(Names(s.Lists.NunoLists[1]), (V{"なし", "F2"}));
  s.RecordIndex = 1;
  s.LoadEditRecord();
  EXPECT_EQ(s.EditNunoName.Name(), "F2");

  ListMenuState& t = On(kKindSlab);
  t.ClearEditRecord();
  t.EditSlab.SetName("S1");
  t.StoreEditRecord(0, 1);
  t.ClearEditRecord();
  t.EditSlab.SetName("VS1");
  t.EditSlabVoid.SetAt<std::uint8_t>(TSlabVoidRec::kFlag0, 1);
  t.StoreEditRecord(1, 1);
  ASSERT_EQ(t.Lists.SlabVoidList.size(), 2u);
  EXPECT_EQ(t.Lists.SlabVoidList[1].SlabIsVoid(), 1);
  // Deleting position 0 moves VS1 there, and its void switch must move with it. The edit copies
  // are then reset to a new section, whose supplement has the S/4 end texts, not blank ones.
  t.RecordIndex = 0;
  t.DeleteEditRecord();
  EXPECT_EQ(Names(t.Lists.SlabList), (V{"VS1"}));
  ASSERT_EQ(t.Lists.SlabVoidList.size(), 1u);
  EXPECT_EQ(t.Lists.SlabVoidList[0].SlabIsVoid(), 1);
  EXPECT_EQ(t.EditSlab.Name(), "");
  EXPECT_EQ(t.EditSlabVoid.EndText(3), "S/4");
  // Beyond the list nothing is deleted.
  t.RecordIndex = 1;
  t.DeleteEditRecord();
  EXPECT_EQ(t.Lists.SlabList.size(), 1u);
  // A new position loads an empty record.
  t.EditSlab.SetName("X");
  t.LoadEditRecord();
  EXPECT_EQ(t.EditSlab.Name(), "");
}

// A click on the earthwork box passes through a rule of the kind: a girder keeps the tick only if
// its name starts with FG, in either letter case, and the stored switch follows the box.
TEST_F(SectionModelTest, EarthworkBoxFollowsTheKindsRule) {
  // Columns have no earthwork: the box unticks itself and nothing is stored.
  ListMenuState& c = On(kKindColumn);
  const TColumnSecRec before = c.EditColumn;
  c.ClickCheck(ListCheck::CalDo);
  EXPECT_FALSE(c.Checked(ListCheck::CalDo));
  EXPECT_EQ(c.EditColumn, before);

  struct Case { const char* name; bool ticked; int soil; } cases[] = {{"G1", false, 0}, {"FG1", true, 1}, {"fg1", true, 1}};
  for (const Case& k : cases) {
    ListMenuState& g = On(kKindGirder);
    g.SetChecked(ListCheck::CalDo, false);
    g.EditGirder.SetName(k.name);
    // Starts from the opposite of the expected value, so the check fails if the click stores
    // nothing.
    g.EditGirder.SetAt<std::uint8_t>(TGirderSecRec::kCalcSoil, 1 - k.soil);
    g.ClickCheck(ListCheck::CalDo);
    EXPECT_EQ(g.Checked(ListCheck::CalDo), k.ticked) << k.name;
    EXPECT_EQ(g.EditGirder.CalcSoil(), k.soil) << k.name;
  }
  // Unnamed: nothing is stored.
  ListMenuState& g = On(kKindGirder);
  g.ClearEditRecord();
  g.SetChecked(ListCheck::CalDo, false);
  g.ClickCheck(ListCheck::CalDo);
  EXPECT_EQ(g.EditGirder.CalcSoil(), 0);

  // Showing G1 with the switch on turns it off through the box's rule.
  TGirderSecRec g1 = Named<TGirderSecRec>("G1");
  // The earthwork switch breaks the rule for G1 while the concrete switch is allowed, so showing
  // the record must change the first and leave the second.
  g1.SetAt<std::uint8_t>(TGirderSecRec::kCalcSoil, 1);
  g1.SetAt<std::uint8_t>(TGirderSecRec::kCalcConcrete, 1);
  Program().CurrentFloor = 3;
  g.Lists.GirderLists[3] = {g1};
  g.Lists.NunoLists[3] = {TNunoNameRec::Of("なし")};
  g.RecordIndex = 0;
  g.ShowSectionRecord();
  EXPECT_EQ(g.EditGirder.CalcSoil(), 0);
  EXPECT_FALSE(g.Checked(ListCheck::CalDo));
  EXPECT_TRUE(g.Checked(ListCheck::CalCon));
  EXPECT_EQ(g.edNumber, "No1");
  EXPECT_EQ(g.lblMax, "1");
  EXPECT_EQ(g.cbLstName.Text, "G1");
}

// A mat slab keeps its formwork switch in byte 0 of the supplement and its earthwork switch in the
// section record, so two neighbouring boxes write to two different records.
TEST_F(SectionModelTest, MatSlabFormworkBoxWritesItsSupplement) {
  ListMenuState& s = On(kKindMatSlab);
  s.ClearEditRecord();
  const TSlabSecRec before = s.EditRPlate;
  s.ClickCheck(ListCheck::CalKata);
  EXPECT_EQ(s.EditRPlateVoid.MatSlabCalcFormwork(), 1);
  EXPECT_EQ(s.EditRPlate, before);
  s.ClickCheck(ListCheck::CalDo);
  EXPECT_EQ(s.EditRPlate.MatSlabCalcSoil(), 1);
  // On the slab tab the same byte is the formwork switch.
  ListMenuState& t = On(kKindSlab);
  t.ClearEditRecord();
  t.SetChecked(ListCheck::CalKata, false);
  t.ClickCheck(ListCheck::CalKata);
  EXPECT_EQ(t.EditSlab.SlabCalcFormwork(), 1);
  // Byte 0 of the supplement means void for a slab. Writing the formwork switch there, as for a
  // mat slab, would turn the slab into a void slab.
  EXPECT_EQ(t.EditSlabVoid.GetAt<std::uint8_t>(0), 0);
}

TEST_F(SectionModelTest, NewSectionDefaultsShowTheThicknesses) {
  InputDefaults().SetBlindingThick(1, 0.06f);
  InputDefaults().SetRubbleThick(0.1f);
  ListMenuState& g = On(kKindGirder);
  g.ClearEditRecord();
  g.EditGirder.SetName("FG1");
  g.ApplyNewSectionDefaults();
  // Cells are addressed by column, then row; rows 1 to 3 hold blinding, gravel and rubble. Girder
  // and footing values are padded to ten characters, the mat slab's are not, so the texts must be
  // compared exactly.
  EXPECT_EQ(g.sgrExtra.Cell(1, 1), "     0.060");
  EXPECT_EQ(g.sgrExtra.Cell(1, 2), "     0.050");
  EXPECT_TRUE(g.Checked(ListCheck::CalDo));
  EXPECT_TRUE(g.Checked(ListCheck::CalKata));

  ListMenuState& m = On(kKindMatSlab);
  m.ClearEditRecord();
  m.ApplyNewSectionDefaults();
  EXPECT_EQ(m.sgrExtra.Cell(1, 1), "0.050");
  EXPECT_EQ(m.EditRPlateVoid.MatSlabCalcFormwork(), 1);
  EXPECT_TRUE(m.Checked(ListCheck::CalKata));

  ListMenuState& f = On(kKindFooting);
  f.ClearEditRecord();
  f.ApplyNewSectionDefaults();
  EXPECT_EQ(f.sgrExtra.Cell(1, 3), "     0.100");
  EXPECT_TRUE(f.Checked(ListCheck::CalDo));
}

TEST_F(SectionModelTest, KindCombosAndMeshAndBendBoxes) {
  ListMenuState& s = On(kKindSlab);
  s.cbKatawakuIndex = 2;
  s.StoreFormworkKind();
  s.cbConcreteIndex = 3;
  s.StoreConcreteKind();
  EXPECT_EQ(s.EditSlab.FormworkKind(), 2);
  EXPECT_EQ(s.EditSlab.ConcreteKind(), 3);
  // Both boxes are reset first, so the indexes 2 and 3 can only come back from the record.
  s.cbKatawakuIndex = s.cbConcreteIndex = 0;
  s.ShowFormworkKind();
  s.ShowConcreteKind();
  EXPECT_EQ(s.cbKatawakuIndex, 2);
  EXPECT_EQ(s.cbConcreteIndex, 3);
  s.EditSlab.SetAt<std::uint8_t>(TSlabSecRec::kMeshBars, 1);
  s.EditSlab.SetAt<std::uint8_t>(TSlabSecRec::kRevBendLong, 1);
  s.ShowMeshSwitch();
  s.ShowBendSwitches();
  EXPECT_TRUE(s.Checked(ListCheck::MochiS));
  EXPECT_TRUE(s.Checked(ListCheck::BendL2));
  EXPECT_FALSE(s.Checked(ListCheck::BendS1));
  EXPECT_FALSE(s.Checked(ListCheck::MochiR));
  s.ClickCheck(ListCheck::BendS1);
  EXPECT_EQ(s.EditSlab.GetAt<std::uint8_t>(TSlabSecRec::kBendShort), 1);
}

// ---- Names and copies -------------------------------------------------------

TEST_F(SectionModelTest, FirstLetterRulesOfNames) {
  // A null message marks a name that passes, and then no dialog is queued. Footings need F and
  // both column kinds need C, in either letter case; a girder has no such rule, so "12" is
  // accepted.
  struct Case { int kind; const char* name; NameLookup::Result result; const char* message; } cases[] = {
      {kKindFooting, "f12", NameLookup::None, nullptr},
      {kKindFooting, "12", NameLookup::Refused, kFootingPrefix},
      {kKindFooting, "G1", NameLookup::Refused, kFootingPrefix},
      {kKindColumn, "x1", NameLookup::Refused, "柱名は c か C を先頭につけてください"},
      {kKindColumn, "c1", NameLookup::None, nullptr},
      {kKindBaseColumn, "F1", NameLookup::Refused, "基礎柱名は c か C を先頭につけてください"},
      {kKindGirder, "12", NameLookup::None, nullptr},
  };
  Program().CurrentFloor = 2;
  for (const Case& c : cases) {
    if (c.message) dialogs->Expect(DialogResult::Ok, c.message);
    EXPECT_EQ(On(c.kind).FindSectionByName(c.name, 2).result, c.result) << c.name;
  }
}

TEST_F(SectionModelTest, LookUpAnotherSectionOfTheName) {
  ListMenuState& s = On(kKindFooting);
  s.Lists.FootingList = {Named<TFootingSecRec>("F1"), Named<TFootingSecRec>("F2"), Named<TFootingSecRec>("F1"),
                         Named<TFootingSecRec>("F4"), Named<TFootingSecRec>("F5")};
  // The edited position is skipped and the last match wins: at 0 "F1" is found at 2, at 2 it is
  // found at 0, and at 10000, where nothing is skipped, at 2 again. Matching is case-sensitive
  // here. "=" and "-" mean the section just before the edited one, so 4 gives 3 and 0 gives
  // nothing.
  struct Case { int index; const char* name; NameLookup expected; } cases[] = {
      {0, "F1", {NameLookup::Found, 2}}, {2, "F1", {NameLookup::Found, 0}}, {0, "F3", {}},
      {0, "f1", {}},                     {0, "=", {}},                      {4, "=", {NameLookup::Found, 3}},
      {4, "-", {NameLookup::Found, 3}},  {10000, "F1", {NameLookup::Found, 2}},
  };
  for (const Case& c : cases) {
    s.RecordIndex = c.index;
    EXPECT_EQ(s.FindSectionByName(c.name, 1), c.expected) << c.index << " " << c.name;
  }
  // Columns of another floor may answer the edited position.
  Program().CurrentFloor = 2;
  ListMenuState& col = On(kKindColumn);
  col.Lists.ColumnLists[2] = {Named<TColumnSecRec>("C1")};
  col.Lists.ColumnLists[3] = {Named<TColumnSecRec>("C1")};
  // The only C1 of floor 2 is the one being edited, so it does not count as another section. The
  // skip must apply to the current floor alone, or position 0 of floor 3 would be missed.
  EXPECT_EQ(col.FindSectionByName("C1", 2), NameLookup());
  EXPECT_EQ(col.FindSectionByName("C1", 3), (NameLookup{NameLookup::Found, 0}));
}

TEST_F(SectionModelTest, CopyingAGirderKeepsTheNameAndTheFoundationsEarthwork) {
  ListMenuState& s = On(kKindGirder);
  TGirderSecRec g3 = Named<TGirderSecRec>("G3");
  g3.SetAt<float>(TGirderSecRec::kWidthA, 0.5f);
  TGirderSecRec fg2 = Named<TGirderSecRec>("FG2");
  s.Lists.GirderLists[3] = {g3, fg2};
  s.Lists.NunoLists[3] = {TNunoNameRec::Of("F2"), TNunoNameRec::Of("なし")};
  s.ClearEditRecord();
  s.EditGirder.SetName("FG1");
  // Arguments are target position, source position, source floor and whether to take the source's
  // name. FG1 receives the width and the parallel name of G3, but its earthwork switch becomes 1
  // although G3 has 0. The result is also stored: floor 1 had no girders, so it is appended there.
  ASSERT_TRUE(s.CheckSectionCopy(0, 0, 3, false));
  EXPECT_EQ(s.EditGirder.Name(), "FG1");
  EXPECT_FLOAT_EQ(s.EditGirder.WidthA(), 0.5f);
  EXPECT_EQ(s.EditGirder.CalcSoil(), 1);
  EXPECT_EQ(s.EditNunoName.Name(), "F2");
  EXPECT_EQ(Names(s.Lists.GirderLists[1]), (V{"FG1"}));
  EXPECT_EQ(Names(s.Lists.NunoLists[1]), (V{"F2"}));
  // From another foundation girder the source's switch is kept.
  ASSERT_TRUE(s.CheckSectionCopy(0, 1, 3, false));
  // FG2 has the switch at 0, and between two foundation girders that value is copied as it is.
  EXPECT_EQ(s.EditGirder.CalcSoil(), 0);
  // Keeping the source's name; a source beyond the list copies nothing.
  ASSERT_TRUE(s.CheckSectionCopy(0, 0, 3, true));
  EXPECT_EQ(s.EditGirder.Name(), "G3");
  EXPECT_FALSE(s.CheckSectionCopy(0, 5, 3, false));
}

TEST_F(SectionModelTest, SlabCopiesKeepVoidAndNormalApartAndAskForTheOpenings) {
  ListMenuState& s = On(kKindSlab);
  TSlabVoidRec openings = TSlabVoidRec::NewSupplement(false);
  openings.SetStrAt(TSlabVoidRec::kOpenPos, 1, "L");
  openings.SetAt<float>(TSlabVoidRec::kOpenX, 1.0f);
  openings.SetAt<std::uint8_t>(TSlabVoidRec::kDeductConc, 1);
  TSlabSecRec s1 = Named<TSlabSecRec>("S1");
  s1.SetAt<float>(TSlabSecRec::kThickness, 0.15f);
  s.Lists.SlabList = {s1};
  s.Lists.SlabVoidList = {openings};

  // Onto the void slab VS1: refused, nothing changes.
  s.RecordIndex = 1;
  s.ClearEditRecord();
  s.EditSlab.SetName("VS1");
  // The refusal compares the void switches in the supplements, so the edit copy needs the switch
  // as well as the name VS1.
  s.EditSlabVoid.SetAt<std::uint8_t>(TSlabVoidRec::kFlag0, 1);
  const TSlabSecRec vs1 = s.EditSlab;
  dialogs->Expect(DialogResult::Ok, "通常のスラブとボイドスラブ間でコピーはできません。");
  EXPECT_FALSE(s.CheckSectionCopy(1, 0, 1, false));
  EXPECT_EQ(s.EditSlab, vs1);
  EXPECT_EQ(s.Lists.SlabList.size(), 1u);

  // The answer decides about the openings only; the thickness is copied either way. After No, the
  // opening's size, position text and deduction switch must all be empty. The second case replaces
  // the section stored at position 1 by the first, so the list stays at two.
  struct Case { DialogResult answer; float x; const char* pos; int deduct; } cases[] = {
      {DialogResult::Yes, 1.0f, "L", 1}, {DialogResult::No, 0.0f, "", 0}};
  for (const Case& c : cases) {
    s.ClearEditRecord();
    s.EditSlab.SetName("S2");
    dialogs->Expect(c.answer, "開口部もコピーしますか？");
    ASSERT_TRUE(s.CheckSectionCopy(1, 0, 1, false));
    EXPECT_EQ(s.EditSlab.Name(), "S2");
    EXPECT_FLOAT_EQ(s.EditSlab.Thickness(), 0.15f);
    EXPECT_FLOAT_EQ(s.EditSlabVoid.OpenX(0), c.x);
    EXPECT_EQ(s.EditSlabVoid.OpenPos(0), c.pos);
    EXPECT_EQ(s.EditSlabVoid.DeductConc(0), c.deduct);
    ASSERT_EQ(s.Lists.SlabVoidList.size(), 2u);
    EXPECT_FLOAT_EQ(s.Lists.SlabVoidList[1].OpenX(0), c.x);
  }
  // Mat slabs compare their own void byte.
  ListMenuState& m = On(kKindMatSlab);
  TSlabVoidRec voidMat;
  // Here the source is void and the target normal, the reverse of the slab case. The switch is
  // kFlag1, because kFlag0 would set formwork for a mat slab.
  voidMat.SetAt<std::uint8_t>(TSlabVoidRec::kFlag1, 1);
  m.Lists.RPlateList = {Named<TSlabSecRec>("VFS1")};
  m.Lists.RPlateVoidList = {voidMat};
  m.ClearEditRecord();
  dialogs->Expect(DialogResult::Ok, "通常の耐圧版とボイド耐圧版間でコピーはできません。");
  EXPECT_FALSE(m.CheckSectionCopy(1, 0, 1, false));
}

TEST_F(SectionModelTest, SizesAreRangeCheckedAndStoredByRowAndColumn) {
  ListMenuState& f = On(kKindFooting);
  f.StoreSizeValue(99.99f, 1, 1);
  EXPECT_FLOAT_EQ(f.EditFooting.SizeX(), 99.99f);
  // The limit 99.99 itself is accepted, as shown above. A value beyond it on either side opens the
  // message and leaves the field as it was, here 0.
  for (float bad : {100.0f, -100.0f}) {
    dialogs->Expect(DialogResult::Ok, kSizeRange);
    f.StoreSizeValue(bad, 2, 1);
    EXPECT_FLOAT_EQ(f.EditFooting.SizeY(), 0.0f);
  }
  f.StoreSizeValue(1.5f, 5, 1);
  EXPECT_FLOAT_EQ(f.EditFooting.H2(), 1.5f);
  f.StoreSizeValue(0.3f, 14, 1);
  EXPECT_FLOAT_EQ(f.EditFooting.Cut(3, 1), 0.3f);

  ListMenuState& g = On(kKindGirder);
  // The column selects the A, B or C part of the girder, so row 2, column 2 is DepthB. The top
  // level exists once per girder and is reached from column 3 of row 4.
  g.StoreSizeValue(-0.1f, 4, 3);
  EXPECT_FLOAT_EQ(g.EditGirder.TopLevel(), -0.1f);
  g.StoreSizeValue(0.6f, 2, 2);
  EXPECT_FLOAT_EQ(g.EditGirder.DepthB(), 0.6f);
  g.StoreSizeValue(0.25f, 5, 3);
  EXPECT_FLOAT_EQ(g.EditGirder.GetAt<float>(TGirderSecRec::kStpWidthC), 0.25f);
  g.StoreSizeValue(0.9f, 3, 1);  // the haunch row holds texts
  EXPECT_EQ(g.EditGirder.HaunchA(), "");

  ListMenuState& w = On(kKindWall);
  w.StoreSizeValue(0.2f, 2, 1);
  EXPECT_FLOAT_EQ(w.EditWall.ThickBottom(), 0.2f);
  ListMenuState& c = On(kKindBaseColumn);
  c.StoreSizeValue(0.8f, 5, 1);
  EXPECT_FLOAT_EQ(c.EditBaseColumn.GetAt<float>(TBaseColumnSecRec::kHoopY), 0.8f);
}

TEST_F(SectionModelTest, ListFloorIsKeptValidForTheKind) {
  // An invalid floor goes to the lowest one valid for the kind: 1 for footings and girders, 2 for
  // columns. Footing columns reach from floor 2 up to 2 plus the number of basements, so with one
  // basement floor 3 stays and floor 4 becomes 2.
  struct Case { int kind, basements, floor, expected; } cases[] = {
      {kKindBaseColumn, 1, 4, 2}, {kKindBaseColumn, 1, 3, 3}, {kKindGirder, 0, 1, 1}, {kKindColumn, 0, 1, 2},
      {kKindFooting, 0, 0, 1},    {kKindGirder, 0, 6, 1},     {kKindColumn, 0, 5, 5},
  };
  for (const Case& c : cases) {
    SetBasements(c.basements);
    Program().CurrentFloor = c.floor;
    ListMenuState& s = On(c.kind);
    s.NormaliseListFloor();
    EXPECT_EQ(Program().CurrentFloor, c.expected) << c.kind << "@" << c.floor;
    EXPECT_EQ(s.CopyFloor, c.expected);
    // The floor boxes list the floors from the top down: with five floors, floor 5 is entry 0 and
    // floor 2 is entry 3.
    EXPECT_EQ(s.cbCopyFlIndex, 5 - c.expected);
  }
}

// ---- Floors ------------------------------------------------------------------

TEST_F(SectionModelTest, FloorStepUpWrapsPerKind) {
  // Stepping up from the highest valid floor wraps to the lowest: 5 to 2 for columns, 5 to 1 for
  // girders. Footing columns with two basements wrap from 4 to 2, and with none they stay on 2.
  struct Case { int kind, basements, from, to; } cases[] = {
      {kKindColumn, 0, 5, 2},     {kKindColumn, 0, 2, 3},     {kKindGirder, 0, 5, 1},
      {kKindGirder, 0, 1, 2},     {kKindBaseColumn, 0, 2, 2}, {kKindBaseColumn, 2, 4, 2},
      {kKindBaseColumn, 2, 3, 4},
  };
  for (const Case& c : cases) {
    SetBasements(c.basements);
    Program().CurrentFloor = c.from;
    ListMenuState& s = On(c.kind);
    // Footing columns are filled in beforehand, since stepping to a floor without any opens a
    // message that these cases do not expect.
    for (int f = 2; f <= 5; ++f) s.Lists.BaseColumnLists[f] = {Named<TBaseColumnSecRec>("C1")};
    s.FloorStepUp();
    EXPECT_EQ(Program().CurrentFloor, c.to) << c.kind << " from " << c.from;
    EXPECT_EQ(s.cbLstFloorIndex, 5 - c.to);
    EXPECT_EQ(s.cbCopyFlIndex, 5 - c.to);
  }
  struct Down { int kind, basements, from, to; } downs[] = {
      {kKindBaseColumn, 1, 2, 3}, {kKindColumn, 0, 2, 5}, {kKindGirder, 0, 1, 5}, {kKindGirder, 0, 3, 2}};
  for (const Down& c : downs) {
    SetBasements(c.basements);
    Program().CurrentFloor = c.from;
    ListMenuState& s = On(c.kind);
    for (int f = 2; f <= 5; ++f) s.Lists.BaseColumnLists[f] = {Named<TBaseColumnSecRec>("C1")};
    s.FloorStepDown();
    EXPECT_EQ(Program().CurrentFloor, c.to) << c.kind << " down from " << c.from;
  }
}

TEST_F(SectionModelTest, FloorStepStoresARegisteredSectionAndShowsTheNextPosition) {
  Program().CurrentFloor = 2;
  ListMenuState& s = On(kKindColumn);
  s.Lists.ColumnLists[2] = {Named<TColumnSecRec>("C1")};
  s.Lists.ColumnLists[3] = {Named<TColumnSecRec>("C7"), Named<TColumnSecRec>("C8")};
  s.LoadEditRecord();
  // Changed in the edit copy only; the step itself has to write it back to floor 2 before the
  // floor changes, or the edit would be lost.
  s.EditColumn.SetAt<float>(TColumnSecRec::kSizeX, 0.6f);
  s.FloorStepUp();
  EXPECT_FLOAT_EQ(s.Lists.ColumnLists[2][0].SizeX(), 0.6f);
  EXPECT_EQ(s.RecordIndex, 2);  // the new position of floor 3
  EXPECT_EQ(s.edNumber, "No3");
  // The new position keeps the values of the section shown before it.
  EXPECT_EQ(s.EditColumn.Name(), "C1");
  EXPECT_FLOAT_EQ(s.EditColumn.SizeX(), 0.6f);
  // A section never registered is not stored.
  s.EditColumn.SetName("C9");
  // The edited position 2 is one past the end of floor 3, so leaving the floor must not append C9.
  s.FloorStepUp();
  EXPECT_EQ(Names(s.Lists.ColumnLists[3]), (V{"C7", "C8"}));

  // Footing columns show the last one, or say that columns come first.
  SetBasements(1);
  Program().CurrentFloor = 2;
  ListMenuState& b = On(kKindBaseColumn, 0);
  b.Lists.BaseColumnLists[2].clear();
  b.Lists.BaseColumnLists[3] = {Named<TBaseColumnSecRec>("C1"), Named<TBaseColumnSecRec>("C2"),
                                Named<TBaseColumnSecRec>("C3")};
  // With one basement the range is floors 2 and 3. The first step reaches floor 3 and shows its
  // last section, index 2 of three; the second wraps to the empty floor 2, which brings up the
  // message and position 0.
  b.FloorStepUp();
  EXPECT_EQ(b.RecordIndex, 2);
  EXPECT_EQ(b.EditBaseColumn.Name(), "C3");
  dialogs->Expect(DialogResult::Ok, "柱の入力がありません。柱の入力が終了後、基礎柱入力ができます。");
  b.FloorStepUp();
  EXPECT_EQ(Program().CurrentFloor, 2);
  EXPECT_EQ(b.RecordIndex, 0);
}

// ---- Footing columns ---------------------------------------------------------

class BaseColumnStoreTest : public SectionModelTest {
 protected:
  // The fixture files are written once for the suite and shared through a static pointer. A test
  // must not change them in place, so it works on copies in a directory of its own.
  static void SetUpTestSuite() {
    dir_ = new test::TempDir();
    test::RunFixtureWriter({"section-store-base-columns", dir_->path()});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static test::TempDir* dir_;
};
test::TempDir* BaseColumnStoreTest::dir_ = nullptr;

TEST_F(BaseColumnStoreTest, SyncAndSameAsColumnThroughTheStore) {
  test::TempDir work;
  for (const char* f : {"ColumnLstNew.mrn", "BColumnLstNew.mrn", "SecNumLstNew.mrn"}) {
    files::CopyFile(*dir_ / f, work / f);
  }
  Program().WorkPath = work.path() + "/";
  Program().CurrentFloor = 2;
  ListMenuState& s = On(kKindColumn);
  EXPECT_TRUE(s.SyncBaseColumnLists().empty());
  EXPECT_EQ(s.ListKind, kKindBaseColumn);
  EXPECT_FALSE(s.FootColCreated);
  const auto& floor2 = s.Lists.BaseColumnLists[2];
  EXPECT_EQ(Names(floor2), (V{"C1", "C2"}));
  EXPECT_FLOAT_EQ(floor2[0].SizeX(), 0.6f);
  EXPECT_EQ(floor2[0].Rebar(0).Kind1(), 2);
  EXPECT_FLOAT_EQ(floor2[0].BaseTopLevel(), 9999.0f);
  // The column named C2 has 0.7, as the copy further down shows, so syncing must not overwrite a
  // footing column that already has its own size.
  EXPECT_FLOAT_EQ(floor2[1].SizeX(), 0.9f);  // kept as it was
  EXPECT_TRUE(s.Lists.BaseColumnLists[3].empty());  // above the first floor

  // "柱と同じ" with a name no column has leaves the edit copy.
  s.RecordIndex = 1;
  s.LoadEditRecord();
  const TBaseColumnSecRec before = s.EditBaseColumn;
  EXPECT_TRUE(s.CopyColumnToBaseColumn("C7").empty());
  EXPECT_EQ(s.EditBaseColumn, before);
  EXPECT_TRUE(files::FileExists(work / "BColumnLstNew.mrn"));
  // Unlike the sync, this explicit copy replaces the size, from 0.9 to 0.7, and the list stays on
  // footing columns.
  s.CopyColumnToBaseColumn("C2");
  EXPECT_FLOAT_EQ(s.EditBaseColumn.SizeX(), 0.7f);
  EXPECT_EQ(s.ListKind, kKindBaseColumn);
}

}  // namespace
}  // namespace mirn
