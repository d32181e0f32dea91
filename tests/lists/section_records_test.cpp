/*
 * Checks the fixed-layout section records against binary files that a fixture writer produces. An
 * expected value is computed from the field's byte offset through VI, VB, VF and VT, so a field
 * read from the wrong place shows up as a mismatch. CheckSectionKind decodes a fixture, then
 * encodes the same values into a default record and compares the two, which tests getters and
 * setters. Other tests cover what offsets alone can't show: bytes with two readings, name cutting,
 * slot numbering and the defaults of new sections.
 */
#include <gtest/gtest.h>

#include <vector>

#include "distinct_values.h"
#include "lists/new_sections.h"
#include "lists/section_records.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using test::Field;
using test::VB;
using test::VF;
using test::VI;
using test::VT;
using G = added_qty::Group;

using test::ExpectFields;
using test::SetFields;

// Builds the rebar row expected at byte offset at. The values follow the absolute offset, not the
// offset within the row, so a wrong row stride shows up as well as a swapped field.
TRebarEntryRec DistinctRebar(std::size_t at) {
  TRebarEntryRec e;
  e.SetKind1(VI(at + TRebarEntryRec::kKind1));
  e.SetKind2(VI(at + TRebarEntryRec::kKind2));
  e.SetValue1(VI(at + TRebarEntryRec::kValue1));
  e.SetValue2(VI(at + TRebarEntryRec::kValue2));
  e.SetIsPitch(VB(at + TRebarEntryRec::kIsPitch));
  e.SetDiaCount(VI(at + TRebarEntryRec::kDiaCount));
  e.SetMultiplier(VI(at + TRebarEntryRec::kMultiplier));
  return e;
}

// Builds the added-quantity row expected for group g, row i. Formula and factor positions follow
// R::kAddedOrder, the group order of that record type, while memo and result positions use the
// number of the enum value. Renumbering Group would therefore move the latter two.
template <typename R>
AddedQtyRow DistinctAdded(G g, std::size_t i) {
  using namespace added_qty;
  const std::size_t base = R::kAddedQty, gi = static_cast<std::size_t>(g);
  AddedQtyRow row;
  std::size_t f = base + FormulaOffset(R::kAddedOrder, g) + kFormulaStride * i;
  std::size_t m = base + FactorOffset(R::kAddedOrder, g) + kFactorStride * i;
  std::size_t memo = base + kMemo + kMemoGroupStride * gi + kMemoStride * i;
  std::size_t kind = base + (g == G::Concrete ? kConcKind : g == G::Formwork ? kFormKind : kRebarKind) + 4 * i;
  row.formula = VT(f, kFormulaCap);
  row.factor = VT(m, kFactorCap);
  row.memo = VT(memo, kMemoCap);
  row.kind = VI(kind);
  row.result = VF(base + kResult + kResultGroupStride * gi + 4 * i);
  return row;
}

// Reads the fixture through the codec, then builds the same record through
// the codec and compares it byte for byte with the fixture.
template <typename R>
void CheckSectionKind(const std::string& kind, const std::vector<Field>& fields) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-distinct", dir.path(), kind});
  Bytes raw = test::ReadBytes(dir / (kind + ".rec"));
  // ASSERT_EQ returns from this helper alone: a file of the wrong size is not decoded, but the
  // calling test goes on with whatever follows the call.
  ASSERT_EQ(raw.size(), R::kSize);
  R r(raw);
  EXPECT_EQ(r.Name(), VT(0, 6));
  ExpectFields(r, fields);
  for (std::size_t i = 0; i < R::kRebarRows; ++i) {
    SCOPED_TRACE("rebar row " + std::to_string(i));
    EXPECT_EQ(r.Rebar(i), DistinctRebar(R::kRebar + 28 * i));
  }
  for (G g : {G::Concrete, G::Formwork, G::Rebar}) {
    for (std::size_t i = 0; i < 10; ++i) {
      SCOPED_TRACE("added group " + std::to_string(static_cast<int>(g)) + " row " + std::to_string(i));
      EXPECT_EQ(r.Added(g, i), DistinctAdded<R>(g, i));
    }
  }

  // The setters start from a default record and the whole record is compared, so a setter that
  // spills into a neighbouring field fails here even when its own getter reads back correctly.
  R built;
  built.SetName(VT(0, 6));
  SetFields(built, fields);
  for (std::size_t i = 0; i < R::kRebarRows; ++i) built.SetRebar(i, DistinctRebar(R::kRebar + 28 * i));
  for (G g : {G::Concrete, G::Formwork, G::Rebar})
    for (std::size_t i = 0; i < 10; ++i) built.SetAdded(g, i, DistinctAdded<R>(g, i));
  EXPECT_TRUE(built == r) << "encoded record differs from the fixture";
}

TEST(SectionRecords, FootingEveryField) {
  using R = TFootingSecRec;
  std::vector<Field> f = {{R::kShape, 'i'}, {R::kSizeX, 'f'}, {R::kSizeY, 'f'}, {R::kSizeZ, 'f'},
                          {R::kH1, 'f'}, {R::kH2, 'f'}, {R::kH3, 'f'}, {R::kBlindingThick, 'f'},
                          {R::kGravelThick, 'f'}, {R::kRubbleThick, 'f'}, {R::kCalcConcrete, 'b'},
                          {R::kCalcFormwork, 'b'}, {R::kCalcSoil, 'b'}, {R::kFormworkKind, 'i'},
                          {R::kConcreteKind, 'i'}};
  for (std::size_t c = 0; c < 8; ++c) f.push_back({R::kCutA + 4 * c, 'f'});
  CheckSectionKind<R>("footing", f);
}

TEST(SectionRecords, ColumnEveryField) {
  using R = TColumnSecRec;
  CheckSectionKind<R>("column", {{R::kShape, 'i'}, {R::kSizeX, 'f'}, {R::kSizeY, 'f'}, {R::kSizeZ, 'f'},
                                 {R::kHoopX, 'f'}, {R::kHoopY, 'f'}, {R::kNoBaseTies, 'i'},
                                 {R::kHoopShapes, 'i'}, {R::kCalcConcrete, 'b'}, {R::kCalcFormwork, 'b'},
                                 {R::kFormworkKind, 'i'}, {R::kConcreteKind, 'i'}});
}

TEST(SectionRecords, BaseColumnEveryField) {
  using R = TBaseColumnSecRec;
  CheckSectionKind<R>("basecolumn", {{R::kShape, 'i'}, {R::kSizeX, 'f'}, {R::kSizeY, 'f'}, {R::kSizeZ, 'f'},
                                     {R::kHoopX, 'f'}, {R::kHoopY, 'f'}, {R::kNoBaseTies, 'i'},
                                     {R::kHoopShapes, 'i'}, {R::kCalcConcrete, 'b'}, {R::kCalcFormwork, 'b'},
                                     {R::kFormworkKind, 'i'}, {R::kConcreteKind, 'i'},
                                     {R::kBaseTopLevel, 'f'}, {R::kMainBarRise, 'f'}});
}

TEST(SectionRecords, GirderEveryField) {
  using R = TGirderSecRec;
  CheckSectionKind<R>(
      "girder", {{R::kWidthA, 'f'}, {R::kDepthA, 'f'}, {R::kStpWidthA, 'f'}, {R::kStpHeightA, 'f'},
                 {R::kTopLevel, 'f'}, {R::kHaunchA, 's', R::kHaunchCap}, {R::kWidthB, 'f'}, {R::kDepthB, 'f'},
                 {R::kStpWidthB, 'f'}, {R::kStpHeightB, 'f'}, {R::kWidthC, 'f'}, {R::kDepthC, 'f'},
                 {R::kStpWidthC, 'f'}, {R::kStpHeightC, 'f'}, {R::kHaunchC, 's', R::kHaunchCap},
                 {R::kStrShape, 'i'}, {R::kBlindingThick, 'f'}, {R::kGravelThick, 'f'},
                 {R::kCalcConcrete, 'b'}, {R::kCalcFormwork, 'b'}, {R::kCalcSoil, 'b'},
                 {R::kFormworkKind, 'i'}, {R::kConcreteKind, 'i'}});
}

TEST(SectionRecords, SlabEveryFieldAndFlagReadings) {
  using R = TSlabSecRec;
  CheckSectionKind<R>("slab", {{R::kThickness, 'f'}, {R::kMeshBars, 'b'}, {R::kBendShort, 'b'},
                               {R::kBendLong, 'b'}, {R::kRevBendShort, 'b'}, {R::kRevBendLong, 'b'},
                               {R::kBlindingThick, 'f'}, {R::kGravelThick, 'f'}, {R::kCalcConcrete, 'b'},
                               {R::kFlag421, 'b'}, {R::kFlag422, 'b'}, {R::kFormworkKind, 'i'},
                               {R::kConcreteKind, 'i'}});
  // Byte 421 is the slab's formwork switch and the mat slab's earthwork switch.
  R r;
  // With just this byte set, both readings see 1 while the slab's earthwork switch stays 0, so
  // that switch has to come from another byte.
  r.Set<std::uint8_t, 421>(1);
  EXPECT_EQ(r.SlabCalcFormwork(), 1);
  EXPECT_EQ(r.MatSlabCalcSoil(), 1);
  EXPECT_EQ(r.SlabCalcSoil(), 0);
}

TEST(SectionRecords, WallEveryField) {
  using R = TWallSecRec;
  CheckSectionKind<R>("wall", {{R::kThickTop, 'f'}, {R::kThickBottom, 'f'}, {R::kTaperHeight, 's', R::kTaperCap},
                               {R::kLayers, 'i'}, {R::kBlindingThick, 'f'}, {R::kGravelThick, 'f'},
                               {R::kCalcConcrete, 'b'}, {R::kCalcFormwork, 'b'}, {R::kCalcSoil, 'b'},
                               {R::kFormworkKind, 'i'}, {R::kConcreteKind, 'i'}});
}

// The supplement starts with a switch byte instead of a name and its rebar rows are not evenly
// spaced, so CheckSectionKind does not fit and its decode and rebuild passes are repeated here.
TEST(SectionRecords, SupplementEveryField) {
  using R = TSlabVoidRec;
  test::TempDir dir;
  test::RunFixtureWriter({"sections-distinct", dir.path(), "void"});
  Bytes raw = test::ReadBytes(dir / "void.rec");
  ASSERT_EQ(raw.size(), R::kSize);
  R r(raw);
  std::vector<Field> fields = {{R::kFlag0, 'b'}, {R::kFlag1, 'b'}};
  for (std::size_t k = 0; k < 16; ++k) {
    fields.push_back({R::kShortPairs + 4 * k, 'i'});
    fields.push_back({R::kLongPairs + 4 * k, 'i'});
  }
  for (std::size_t k = 0; k < 4; ++k) fields.push_back({R::kEndTopA + 11 * k, 's', R::kEndCap});
  // The five openings are spread over parallel arrays with strides of 2 bytes for the position
  // text, 4 for the sizes and 1 for the deduction switches. Opening 4 has its X at kOpenX + 16.
  for (std::size_t k = 0; k < 5; ++k) {
    fields.push_back({R::kOpenPos + 2 * k, 's', R::kOpenPosCap});
    fields.push_back({R::kOpenX + 4 * k, 'f'});
    fields.push_back({R::kOpenY + 4 * k, 'f'});
    fields.push_back({R::kDeductConc + k, 'b'});
    fields.push_back({R::kDeductForm + k, 'b'});
    fields.push_back({R::kDeductRebar + k, 'b'});
  }
  ExpectFields(r, fields);
  // Byte 0 is the slab's void switch and also the mat slab's formwork switch; the mat slab has its
  // void switch in byte 1. The getter must be chosen by kind.
  EXPECT_EQ(r.SlabIsVoid(), VB(0));
  EXPECT_EQ(r.MatSlabCalcFormwork(), VB(0));
  EXPECT_EQ(r.MatSlabIsVoid(), VB(1));
  EXPECT_EQ(r.OpenX(4), VF(R::kOpenX + 16));
  // Three blocks of four 28-byte rows with 64 bytes between blocks: the row at 88 ends at 116 and
  // the next starts at 180. A plain 4 + 28 * i holds for the first four rows only.
  const std::size_t rowAt[12] = {4, 32, 60, 88, 180, 208, 236, 264, 356, 384, 412, 440};
  R built;
  SetFields(built, fields);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(r.Rebar(i), DistinctRebar(rowAt[i])) << "row " << i;
    built.SetRebar(i, DistinctRebar(rowAt[i]));
  }
  EXPECT_TRUE(built == r);
}

TEST(SectionRecords, CountsEveryEntry) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-distinct", dir.path(), "counts"});
  TSectionCountsRec c(test::ReadBytes(dir / "counts.rec"));
  // An entry's index is its byte offset divided by four: Columns(2) is entry 2, Girders(1) entry
  // 101 and Girders(100) entry 200, so the mat slabs follow at 201, offset 804.
  EXPECT_EQ(c.Count(TSectionCountsRec::kFootings), VI(0));
  EXPECT_EQ(c.Count(TSectionCountsRec::Columns(2)), VI(8));
  EXPECT_EQ(c.Count(TSectionCountsRec::Girders(1)), VI(404));
  EXPECT_EQ(c.Count(TSectionCountsRec::Girders(100)), VI(800));
  EXPECT_EQ(c.Count(TSectionCountsRec::kMatSlabs), VI(804));
  EXPECT_EQ(c.Count(TSectionCountsRec::kSlabs), VI(808));
  EXPECT_EQ(c.Count(TSectionCountsRec::kWalls), VI(812));
  EXPECT_THROW(c.Count(206), std::out_of_range);
  TSectionCountsRec built;
  for (int i = 0; i < 206; ++i) built.SetCount(i, VI(4 * static_cast<std::size_t>(i)));
  EXPECT_TRUE(built == c);
}

// Each value depends on its own kind: kinds 0 and 4 with values 5 and 3 give 0 and 3. The other
// three fields are copied even when both kinds are 0.
TEST(SectionRecords, NormalizeClearsValuesOfAbsentKindsOnly) {
  struct Case {
    int kind1, kind2, value1, value2, want1, want2;
  } cases[] = {{0, 0, 5, 3, 0, 0}, {2, 0, 5, 3, 5, 0}, {0, 4, 5, 3, 0, 3}, {2, 4, 5, 3, 5, 3}};
  for (const Case& c : cases) {
    TRebarEntryRec e;
    e.SetKind1(c.kind1);
    e.SetKind2(c.kind2);
    e.SetValue1(c.value1);
    e.SetValue2(c.value2);
    e.SetIsPitch(1);
    e.SetDiaCount(2);
    e.SetMultiplier(101);
    TRebarEntryRec out;
    NormalizeRebarEntry(e, out);
    EXPECT_EQ(out.Value1(), c.want1);
    EXPECT_EQ(out.Value2(), c.want2);
    EXPECT_EQ(out.IsPitch(), 1);
    EXPECT_EQ(out.DiaCount(), 2);
    EXPECT_EQ(out.Multiplier(), 101);
  }
}

TEST(SectionRecords, NamesAreCutAtCharacterBoundaries) {
  TGirderSecRec g;
  g.SetName("基礎梁ABC");  // 9 bytes into 6
  EXPECT_EQ(g.Name(), "基礎梁");
  // The record stores a kanji in two bytes and the name's length in byte 0. "A" and two kanji take
  // 5 bytes; a third would end at 7, so one byte stays unused rather than holding half a
  // character.
  g.SetName("A基礎梁");  // 7 bytes: the last character does not fit whole
  EXPECT_EQ(g.Name(), "A基礎");
  EXPECT_EQ(g.Raw()[0], 5);
}

TEST(SectionRecords, VoidNameAndNewSupplement) {
  TSlabSecRec s;
  s.SetName("vs12");
  EXPECT_TRUE(s.IsVoidName());
  s.SetName("S1");
  EXPECT_FALSE(s.IsVoidName());
  // The argument matters because the same byte differs in meaning: a new mat slab starts with
  // formwork on, while a 1 there would turn a new slab into a void slab.
  TSlabVoidRec mat = TSlabVoidRec::NewSupplement(true), slab = TSlabVoidRec::NewSupplement(false);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(slab.EndText(k), "S/4");
  EXPECT_EQ(mat.MatSlabCalcFormwork(), 1);
  EXPECT_EQ(slab.SlabIsVoid(), 0);
}

TEST(SectionRecords, RebarSlotsOfGirdersAndSlabs) {
  // Girder: 上端筋/下端筋, then ＳＴＰ and 補助STP, then 腹筋 and 巾止め.
  const std::pair<int, std::size_t> girder[] = {{1, 84},   {6, 224},  {7, 364}, {10, 448}, {12, 504},
                                                {13, 252}, {14, 280}, {16, 336}, {0, 0},   {17, 0}};
  // Slots 1 to 6 start at 84 in steps of 28, but slots 13 to 16 (252 to 336) lie before slots 7 to
  // 12 (364 to 504). Slots 0 and 17 give 0, where the name begins, so it can't be mistaken for a
  // row.
  for (auto [slot, off] : girder) EXPECT_EQ(GirderRebarSlotOffset(slot), off) << slot;
  using W = SlabRebarSlot;
  // An offset has meaning only together with its record. Section rows take 28 bytes, so slot 14 is
  // at 12 + 13 * 28 = 376; pair slots in the supplement take 8, so slot 26 is at 116 + 7 * 8 =
  // 172.
  const std::tuple<int, W::Where, std::size_t> slab[] = {
      {1, W::Section, 12},          {14, W::Section, 376},        {15, W::Supplement, 4},
      {18, W::Supplement, 88},      {19, W::SupplementPair, 116}, {26, W::SupplementPair, 172},
      {27, W::SupplementPair, 292}, {34, W::SupplementPair, 348}, {35, W::Supplement, 180},
      {42, W::Supplement, 440},     {43, W::None, 0}};
  for (auto [slot, where, off] : slab) {
    W s = SlabRebarSlotOf(slot);
    EXPECT_EQ(s.where, where) << slot;
    EXPECT_EQ(s.offset, off) << slot;
  }
}

}  // namespace
}  // namespace mirn

namespace mirn {
namespace {

TEST(NewSections, SwitchesAndThicknessesByKind) {
  TInputDefaultsRec d;
  // Distinct thicknesses reveal which index a kind uses: 0 footing, 1 girder, 2 mat slab, 3 slab,
  // 4 wall. A girder's gravel must therefore come out as 0.2.
  for (int k = 0; k < 5; ++k) {
    d.SetBlindingThick(k, 0.01f * static_cast<float>(k + 1));
    d.SetGravelThick(k, 0.1f * static_cast<float>(k + 1));
  }
  d.SetRubbleThick(0.3f);

  TFootingSecRec f;
  ApplyNewSectionDefaults(f, d);
  EXPECT_EQ(f.CalcConcrete() + f.CalcFormwork() + f.CalcSoil(), 3);
  EXPECT_FLOAT_EQ(f.BlindingThick(), 0.01f);
  EXPECT_FLOAT_EQ(f.RubbleThick(), 0.3f);

  // A girder gets the earthwork switch from its name, FG in either letter case, so the name has to
  // be set before the defaults are applied.
  for (auto [name, soil] : {std::pair{"FG1", 1}, {"fg2", 1}, {"G1", 0}}) {
    TGirderSecRec g;
    g.SetName(name);
    ApplyNewSectionDefaults(g, d);
    EXPECT_EQ(g.CalcSoil(), soil) << name;
    EXPECT_FLOAT_EQ(g.GravelThick(), 0.2f);
  }

  TSlabSecRec mat, slab;
  TSlabVoidRec matVoid, slabVoid;
  // Set beforehand to show that the defaults overwrite a value left in the record.
  mat.Set<std::uint8_t, TSlabSecRec::kMeshBars>(1);
  ApplyNewSectionDefaults(mat, matVoid, true, d);
  ApplyNewSectionDefaults(slab, slabVoid, false, d);
  // The mat slab's formwork default goes into the supplement and byte 422 stays 0, while the
  // slab's two switches are both read from its section record.
  EXPECT_EQ(mat.MatSlabCalcSoil(), 1);
  EXPECT_EQ((mat.Get<std::uint8_t, TSlabSecRec::kFlag422>()), 0);
  EXPECT_EQ(matVoid.MatSlabCalcFormwork(), 1);
  EXPECT_EQ((mat.Get<std::uint8_t, TSlabSecRec::kMeshBars>()), 0);
  EXPECT_FLOAT_EQ(mat.BlindingThick(), 0.03f);
  EXPECT_EQ(slab.SlabCalcFormwork(), 1);
  EXPECT_EQ(slab.SlabCalcSoil(), 1);
  EXPECT_EQ(slabVoid.SlabIsVoid(), 0);
  EXPECT_FLOAT_EQ(slab.GravelThick(), 0.4f);

  TWallSecRec w;
  ApplyNewSectionDefaults(w, d);
  EXPECT_EQ(w.CalcConcrete() + w.CalcFormwork() + w.CalcSoil(), 3);
  EXPECT_FLOAT_EQ(w.BlindingThick(), 0.05f);
  TColumnSecRec c;
  ApplyNewSectionDefaults(c);
  EXPECT_EQ(c.CalcConcrete() + c.CalcFormwork(), 2);
}

}  // namespace
}  // namespace mirn
