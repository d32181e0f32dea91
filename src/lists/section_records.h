#pragma once
// Section records of the section-list files ("*LstNew.mrn" and the input
// copies "*LstNew2.mrn"), their rebar rows and added-quantity blocks, and the
// section-count record. Offsets are bytes from the start of a record.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/short_text.h"
#include "platform/record.h"

namespace mirn {

// Member kinds as the section-list window numbers its tabs.
enum SectionKind : int {
  kKindFooting = 1,
  kKindColumn = 2,
  kKindGirder = 3,
  kKindMatSlab = 4,
  kKindSlab = 5,
  kKindWall = 6,
  kKindBaseColumn = 7,
};

// One rebar row of a section, 28 bytes.
class TRebarEntryRec : public Record<28> {
 public:
  using Record::Record;
  static constexpr std::size_t kKind1 = 0, kKind2 = 4, kValue1 = 8, kValue2 = 12, kIsPitch = 16,
                               kDiaCount = 20, kMultiplier = 24;

  std::int32_t Kind1() const { return Get<std::int32_t, kKind1>(); }
  std::int32_t Kind2() const { return Get<std::int32_t, kKind2>(); }
  std::int32_t Value1() const { return Get<std::int32_t, kValue1>(); }
  std::int32_t Value2() const { return Get<std::int32_t, kValue2>(); }
  std::uint8_t IsPitch() const { return Get<std::uint8_t, kIsPitch>(); }
  std::int32_t DiaCount() const { return Get<std::int32_t, kDiaCount>(); }
  std::int32_t Multiplier() const { return Get<std::int32_t, kMultiplier>(); }
  void SetKind1(std::int32_t v) { Set<std::int32_t, kKind1>(v); }
  void SetKind2(std::int32_t v) { Set<std::int32_t, kKind2>(v); }
  void SetValue1(std::int32_t v) { Set<std::int32_t, kValue1>(v); }
  void SetValue2(std::int32_t v) { Set<std::int32_t, kValue2>(v); }
  void SetIsPitch(std::uint8_t v) { Set<std::uint8_t, kIsPitch>(v); }
  void SetDiaCount(std::int32_t v) { Set<std::int32_t, kDiaCount>(v); }
  void SetMultiplier(std::int32_t v) { Set<std::int32_t, kMultiplier>(v); }
};

// Copies src to dst with Value1 := 0 when Kind1 is 0 and Value2 := 0 when
// Kind2 is 0; the other fields unchanged.
void NormalizeRebarEntry(const TRebarEntryRec& src, TRebarEntryRec& dst);

// The ten added quantities of concrete, formwork and rebar that end every
// section record (1,892 bytes). Footings keep the three factor columns
// first; every other kind the formulas first. From 1260 on both agree.
namespace added_qty {
constexpr std::size_t kSize = 1892;
constexpr std::size_t kRows = 10;
enum class Order { Normal, Footing };
enum class Group { Concrete = 0, Formwork = 1, Rebar = 2 };

constexpr std::size_t FormulaOffset(Order o, Group g) {
  return (o == Order::Normal ? 0 : 480) + 260 * static_cast<std::size_t>(g);
}
constexpr std::size_t FactorOffset(Order o, Group g) {
  return (o == Order::Normal ? 780 : 0) + 160 * static_cast<std::size_t>(g);
}
constexpr std::size_t kFormulaCap = 25, kFormulaStride = 26;
constexpr std::size_t kFactorCap = 15, kFactorStride = 16;
constexpr std::size_t kConcKind = 1260, kFormKind = 1300;
constexpr std::size_t kMemo = 1340, kMemoCap = 12, kMemoStride = 13, kMemoGroupStride = 130;
constexpr std::size_t kResult = 1732, kResultGroupStride = 40;
constexpr std::size_t kRebarKind = 1852;
}  // namespace added_qty

// One row of an added-quantity block, as UTF-8 texts.
struct AddedQtyRow {
  std::string formula;
  std::string factor;  // multiplier (concrete, formwork) or bar count (rebar)
  std::string memo;
  std::int32_t kind = 0;  // concrete or formwork kind; rebar kind for rebar rows
  float result = 0;

  bool operator==(const AddedQtyRow&) const = default;
};

// A section record with its rebar rows and its added-quantity block.
template <std::size_t N, std::size_t RebarAt, std::size_t RebarRows, std::size_t AddedAt,
          added_qty::Order AddedOrder>
class SectionRec : public Record<N> {
 public:
  using Record<N>::Record;
  static constexpr std::size_t kName = 0, kNameCap = 6;
  static constexpr std::size_t kRebar = RebarAt, kRebarRows = RebarRows;
  static constexpr std::size_t kAddedQty = AddedAt;
  static constexpr added_qty::Order kAddedOrder = AddedOrder;
  static_assert(AddedAt + added_qty::kSize == N, "the added quantities end the record");

  std::string Name() const { return this->template Str<kName, kNameCap>(); }
  void SetName(std::string_view utf8) { this->template SetStr<kName, kNameCap>(utf8); }
  // The stored name bytes; a length byte beyond the capacity is taken as
  // the capacity (see NameDamaged), so this never throws.
  std::string RawName() const {
    std::size_t len = std::min<std::size_t>(this->data()[kName], kNameCap);
    return std::string(reinterpret_cast<const char*>(this->data() + kName + 1), len);
  }
  bool NameEmpty() const { return this->data()[kName] == 0; }
  bool NameDamaged() const { return SectionNameDamaged(this->data() + kName, kNameCap); }

  // Rebar row i (0-based).
  TRebarEntryRec Rebar(std::size_t i) const {
    CheckRow(i);
    return TRebarEntryRec(std::span<const std::uint8_t>(this->data() + RebarAt + 28 * i, 28));
  }
  void SetRebar(std::size_t i, const TRebarEntryRec& e) {
    CheckRow(i);
    std::memcpy(this->Raw().data() + RebarAt + 28 * i, e.data(), 28);
  }

  AddedQtyRow Added(added_qty::Group g, std::size_t i) const {
    using namespace added_qty;
    const std::size_t gi = static_cast<std::size_t>(g);
    AddedQtyRow row;
    row.formula = this->StrAt(AddedAt + FormulaOffset(AddedOrder, g) + kFormulaStride * i, kFormulaCap);
    row.factor = this->StrAt(AddedAt + FactorOffset(AddedOrder, g) + kFactorStride * i, kFactorCap);
    row.memo = this->StrAt(AddedAt + kMemo + kMemoGroupStride * gi + kMemoStride * i, kMemoCap);
    row.kind = this->template GetAt<std::int32_t>(AddedAt + KindOffset(g) + 4 * i);
    row.result = this->template GetAt<float>(AddedAt + kResult + kResultGroupStride * gi + 4 * i);
    return row;
  }
  void SetAdded(added_qty::Group g, std::size_t i, const AddedQtyRow& row) {
    using namespace added_qty;
    const std::size_t gi = static_cast<std::size_t>(g);
    this->SetStrAt(AddedAt + FormulaOffset(AddedOrder, g) + kFormulaStride * i, kFormulaCap, row.formula);
    this->SetStrAt(AddedAt + FactorOffset(AddedOrder, g) + kFactorStride * i, kFactorCap, row.factor);
    this->SetStrAt(AddedAt + kMemo + kMemoGroupStride * gi + kMemoStride * i, kMemoCap, row.memo);
    this->template SetAt<std::int32_t>(AddedAt + KindOffset(g) + 4 * i, row.kind);
    this->template SetAt<float>(AddedAt + kResult + kResultGroupStride * gi + 4 * i, row.result);
  }
  // Empties every added quantity: texts, kinds and results.
  void ClearAdded() { std::memset(this->Raw().data() + AddedAt, 0, added_qty::kSize); }
  // True when every text of the added quantities lies within its field.
  bool AddedTextsWhole() const {
    using namespace added_qty;
    for (std::size_t gi = 0; gi < 3; ++gi) {
      const Group g = static_cast<Group>(gi);
      for (std::size_t i = 0; i < kRows; ++i) {
        if (!this->TextWithin(AddedAt + FormulaOffset(AddedOrder, g) + kFormulaStride * i, kFormulaCap) ||
            !this->TextWithin(AddedAt + FactorOffset(AddedOrder, g) + kFactorStride * i, kFactorCap) ||
            !this->TextWithin(AddedAt + kMemo + kMemoGroupStride * gi + kMemoStride * i, kMemoCap))
          return false;
      }
    }
    return true;
  }

  // Normalises rows [first, first + count) in place (see NormalizeRebarEntry).
  void NormalizeRebarRows(std::size_t first = 0, std::size_t count = RebarRows) {
    for (std::size_t i = first; i < first + count; ++i) {
      TRebarEntryRec e = Rebar(i);
      NormalizeRebarEntry(e, e);
      SetRebar(i, e);
    }
  }

 private:
  static std::size_t KindOffset(added_qty::Group g) {
    switch (g) {
      case added_qty::Group::Concrete: return added_qty::kConcKind;
      case added_qty::Group::Formwork: return added_qty::kFormKind;
      case added_qty::Group::Rebar: return added_qty::kRebarKind;
    }
    return added_qty::kConcKind;
  }
  static void CheckRow(std::size_t i) {
    if (i >= RebarRows) throw std::out_of_range("rebar row beyond the section record");
  }
};

// Footing section, 2,152 bytes ("FootingLstNew.mrn"). Rebar rows: 横ベース,
// 縦ベース, 横ハカマ, 縦ハカマ, ダイヤ, フープ.
class TFootingSecRec : public SectionRec<2152, 68, 6, 260, added_qty::Order::Footing> {
 public:
  using SectionRec::SectionRec;
  static constexpr std::size_t kShape = 8, kSizeX = 12, kSizeY = 16, kSizeZ = 20;
  static constexpr std::size_t kCutA = 24, kCutB = 32, kCutC = 40, kCutD = 48;  // 横, 縦 singles
  static constexpr std::size_t kH1 = 56, kH2 = 60, kH3 = 64;
  static constexpr std::size_t kBlindingThick = 236, kGravelThick = 240, kRubbleThick = 244;
  static constexpr std::size_t kCalcConcrete = 248, kCalcFormwork = 249, kCalcSoil = 250;
  static constexpr std::size_t kFormworkKind = 252, kConcreteKind = 256;

  std::int32_t Shape() const { return Get<std::int32_t, kShape>(); }
  float SizeX() const { return Get<float, kSizeX>(); }
  float SizeY() const { return Get<float, kSizeY>(); }
  float SizeZ() const { return Get<float, kSizeZ>(); }
  // Corner cuts a..d (0..3), along x (0) or y (1).
  float Cut(std::size_t corner, std::size_t axis) const { return GetAt<float>(kCutA + 8 * corner + 4 * axis); }
  float H1() const { return Get<float, kH1>(); }
  float H2() const { return Get<float, kH2>(); }
  float H3() const { return Get<float, kH3>(); }
  float BlindingThick() const { return Get<float, kBlindingThick>(); }
  float GravelThick() const { return Get<float, kGravelThick>(); }
  float RubbleThick() const { return Get<float, kRubbleThick>(); }
  std::uint8_t CalcConcrete() const { return Get<std::uint8_t, kCalcConcrete>(); }
  std::uint8_t CalcFormwork() const { return Get<std::uint8_t, kCalcFormwork>(); }
  std::uint8_t CalcSoil() const { return Get<std::uint8_t, kCalcSoil>(); }
  std::int32_t FormworkKind() const { return Get<std::int32_t, kFormworkKind>(); }
  std::int32_t ConcreteKind() const { return Get<std::int32_t, kConcreteKind>(); }
};

// Bytes 0..331, laid out alike in the column and the footing-column section.
template <std::size_t N, std::size_t AddedAt>
class ColumnLayoutRec : public SectionRec<N, 32, 10, AddedAt, added_qty::Order::Normal> {
  using Base = SectionRec<N, 32, 10, AddedAt, added_qty::Order::Normal>;

 public:
  using Base::Base;
  static constexpr std::size_t kShape = 8, kSizeX = 12, kSizeY = 16, kSizeZ = 20, kHoopX = 24,
                               kHoopY = 28;
  static constexpr std::size_t kNoBaseTies = 312, kHoopShapes = 316;
  static constexpr std::size_t kCalcConcrete = 320, kCalcFormwork = 321;
  static constexpr std::size_t kFormworkKind = 324, kConcreteKind = 328;

  std::int32_t Shape() const { return this->template Get<std::int32_t, kShape>(); }
  float SizeX() const { return this->template Get<float, kSizeX>(); }
  float SizeY() const { return this->template Get<float, kSizeY>(); }
  float SizeZ() const { return this->template Get<float, kSizeZ>(); }
  std::int32_t NoBaseTies() const { return this->template Get<std::int32_t, kNoBaseTies>(); }
  std::int32_t HoopShapes() const { return this->template Get<std::int32_t, kHoopShapes>(); }
  std::uint8_t CalcConcrete() const { return this->template Get<std::uint8_t, kCalcConcrete>(); }
  std::uint8_t CalcFormwork() const { return this->template Get<std::uint8_t, kCalcFormwork>(); }
  std::int32_t FormworkKind() const { return this->template Get<std::int32_t, kFormworkKind>(); }
  std::int32_t ConcreteKind() const { return this->template Get<std::int32_t, kConcreteKind>(); }
};

// Column section, 2,224 bytes ("ColumnLstNew.mrn", per floor from floor 2).
// Rebar rows: 主筋Ａ, 主筋Ｂ, 柱脚補強, 柱頭補強, Ｃフープ, Ｇフープ, ダイヤ,
// 横巾止, 縦巾止, ｷｿ柱ﾌｰﾌﾟ. The Multiplier of the Ｃフープ row holds the tie
// range (100 + item).
class TColumnSecRec : public ColumnLayoutRec<2224, 332> {
 public:
  using ColumnLayoutRec::ColumnLayoutRec;
  enum Row : std::size_t {
    kMainA = 0, kMainB, kFootReinf, kHeadReinf, kCHoop, kGHoop, kDiagonal, kTieX, kTieY, kBaseHoop
  };

  float HoopX() const { return Get<float, kHoopX>(); }
  float HoopY() const { return Get<float, kHoopY>(); }
};

// Footing-column section, 2,232 bytes ("BColumnLstNew.mrn"). Bytes 0..331
// are laid out as the column's; the footing column uses rebar rows 1, 2, 6
// (ｷｿ柱ﾌｰﾌﾟ), 7, 8 and 9.
class TBaseColumnSecRec : public ColumnLayoutRec<2232, 340> {
 public:
  using ColumnLayoutRec::ColumnLayoutRec;
  static constexpr std::size_t kBaseTopLevel = 332, kMainBarRise = 336;
  static constexpr float kNone = 9999.0f;
  // The rows the footing column shows; the others are "***".
  static constexpr std::size_t kUsedRows[6] = {0, 1, 5, 6, 7, 8};

  float BaseTopLevel() const { return Get<float, kBaseTopLevel>(); }
  float MainBarRise() const { return Get<float, kMainBarRise>(); }
  void SetBaseTopLevel(float v) { Set<float, kBaseTopLevel>(v); }
  void SetMainBarRise(float v) { Set<float, kMainBarRise>(v); }
};

// Girder section, 2,448 bytes ("GirderLstNew.mrn", per floor from floor 1).
// Rebar rows: 上端筋 A B C, 下端筋 A B C, 腹筋, 巾止め A B C, ＳＴＰ A B C,
// 補助STP A B C.
class TGirderSecRec : public SectionRec<2448, 84, 16, 556, added_qty::Order::Normal> {
 public:
  using SectionRec::SectionRec;
  static constexpr std::size_t kWidthA = 8, kDepthA = 12, kStpWidthA = 16, kStpHeightA = 20;
  static constexpr std::size_t kTopLevel = 24, kHaunchA = 28, kHaunchCap = 10;
  static constexpr std::size_t kWidthB = 40, kDepthB = 44, kStpWidthB = 48, kStpHeightB = 52;
  static constexpr std::size_t kWidthC = 56, kDepthC = 60, kStpWidthC = 64, kStpHeightC = 68;
  static constexpr std::size_t kHaunchC = 72;
  static constexpr std::size_t kStrShape = 532, kBlindingThick = 536, kGravelThick = 540;
  static constexpr std::size_t kCalcConcrete = 544, kCalcFormwork = 545, kCalcSoil = 546;
  static constexpr std::size_t kFormworkKind = 548, kConcreteKind = 552;

  float WidthA() const { return Get<float, kWidthA>(); }
  float DepthA() const { return Get<float, kDepthA>(); }
  float TopLevel() const { return Get<float, kTopLevel>(); }
  std::string HaunchA() const { return Str<kHaunchA, kHaunchCap>(); }
  float WidthB() const { return Get<float, kWidthB>(); }
  float DepthB() const { return Get<float, kDepthB>(); }
  float WidthC() const { return Get<float, kWidthC>(); }
  float DepthC() const { return Get<float, kDepthC>(); }
  std::string HaunchC() const { return Str<kHaunchC, kHaunchCap>(); }
  std::int32_t StrShape() const { return Get<std::int32_t, kStrShape>(); }
  float BlindingThick() const { return Get<float, kBlindingThick>(); }
  float GravelThick() const { return Get<float, kGravelThick>(); }
  std::uint8_t CalcConcrete() const { return Get<std::uint8_t, kCalcConcrete>(); }
  std::uint8_t CalcFormwork() const { return Get<std::uint8_t, kCalcFormwork>(); }
  std::uint8_t CalcSoil() const { return Get<std::uint8_t, kCalcSoil>(); }
  std::int32_t FormworkKind() const { return Get<std::int32_t, kFormworkKind>(); }
  std::int32_t ConcreteKind() const { return Get<std::int32_t, kConcreteKind>(); }
};

// Mat-slab and slab section, 2,324 bytes ("RPlateLstNew.mrn",
// "SlabLstNew.mrn"). Rebar rows 0..2 短.上, 3..5 短.下, 6..8 長.上, 9..11 長.下
// (zones 1-3), 12 短.肩, 13 長.肩. Byte 421 is the slab's formwork switch but
// the mat slab's earthwork switch; byte 422 the slab's earthwork switch (a
// mat slab keeps its formwork switch in its supplement record).
class TSlabSecRec : public SectionRec<2324, 12, 14, 432, added_qty::Order::Normal> {
 public:
  using SectionRec::SectionRec;
  static constexpr std::size_t kThickness = 8;
  static constexpr std::size_t kMeshBars = 404, kBendShort = 405, kBendLong = 406,
                               kRevBendShort = 407, kRevBendLong = 408;
  static constexpr std::size_t kBlindingThick = 412, kGravelThick = 416;
  static constexpr std::size_t kCalcConcrete = 420, kFlag421 = 421, kFlag422 = 422;
  static constexpr std::size_t kFormworkKind = 424, kConcreteKind = 428;

  float Thickness() const { return Get<float, kThickness>(); }
  float BlindingThick() const { return Get<float, kBlindingThick>(); }
  float GravelThick() const { return Get<float, kGravelThick>(); }
  std::uint8_t CalcConcrete() const { return Get<std::uint8_t, kCalcConcrete>(); }
  // Slab reading of bytes 421 and 422.
  std::uint8_t SlabCalcFormwork() const { return Get<std::uint8_t, kFlag421>(); }
  std::uint8_t SlabCalcSoil() const { return Get<std::uint8_t, kFlag422>(); }
  // Mat-slab reading of byte 421.
  std::uint8_t MatSlabCalcSoil() const { return Get<std::uint8_t, kFlag421>(); }
  std::int32_t FormworkKind() const { return Get<std::int32_t, kFormworkKind>(); }
  std::int32_t ConcreteKind() const { return Get<std::int32_t, kConcreteKind>(); }
  // A name whose upper-case form begins with "VS" is a void section.
  bool IsVoidName() const;
};

// Wall section, 2,224 bytes ("WallLstNew.mrn"). Rebar rows: 縦筋(外側),
// 縦筋(内側), 横筋(外側), 横筋(内側), 巾止筋, 縦筋テーパー部, 横筋テーパー部,
// 開口補強縦, 開口補強横, 開口補強斜.
class TWallSecRec : public SectionRec<2224, 28, 10, 332, added_qty::Order::Normal> {
 public:
  using SectionRec::SectionRec;
  static constexpr std::size_t kThickTop = 8, kThickBottom = 12, kTaperHeight = 16, kTaperCap = 10;
  static constexpr std::size_t kLayers = 308, kBlindingThick = 312, kGravelThick = 316;
  static constexpr std::size_t kCalcConcrete = 320, kCalcFormwork = 321, kCalcSoil = 322;
  static constexpr std::size_t kFormworkKind = 324, kConcreteKind = 328;

  float ThickTop() const { return Get<float, kThickTop>(); }
  float ThickBottom() const { return Get<float, kThickBottom>(); }
  std::string TaperHeight() const { return Str<kTaperHeight, kTaperCap>(); }
  std::int32_t Layers() const { return Get<std::int32_t, kLayers>(); }
  float BlindingThick() const { return Get<float, kBlindingThick>(); }
  float GravelThick() const { return Get<float, kGravelThick>(); }
  std::uint8_t CalcConcrete() const { return Get<std::uint8_t, kCalcConcrete>(); }
  std::uint8_t CalcFormwork() const { return Get<std::uint8_t, kCalcFormwork>(); }
  std::uint8_t CalcSoil() const { return Get<std::uint8_t, kCalcSoil>(); }
  std::int32_t FormworkKind() const { return Get<std::int32_t, kFormworkKind>(); }
  std::int32_t ConcreteKind() const { return Get<std::int32_t, kConcreteKind>(); }
};

// Supplement of a mat slab or slab, 580 bytes ("RPlateVoidLstNew.mrn",
// "SlabVoidLstNew.mrn"); record i belongs to section i. Bytes 0 and 1 read
// differently: slab 0 = IsVoid; mat slab 0 = CalcFormwork, 1 = IsVoid.
class TSlabVoidRec : public Record<580> {
 public:
  using Record::Record;
  static constexpr std::size_t kFlag0 = 0, kFlag1 = 1;
  static constexpr std::size_t kZone4 = 4;          // 4 rebar rows: 短.上 短.下 長.上 長.下
  static constexpr std::size_t kShortPairs = 116;   // 8 x (int32, int32)
  static constexpr std::size_t kShortTies = 180;    // 4 rebar rows
  static constexpr std::size_t kLongPairs = 292;
  static constexpr std::size_t kLongTies = 356;
  static constexpr std::size_t kEndTopA = 468, kEndTopB = 479, kEndBottomA = 490,
                               kEndBottomB = 501, kEndCap = 10;
  static constexpr std::size_t kOpenPos = 512, kOpenPosCap = 1;  // 5 x string[1]
  static constexpr std::size_t kOpenX = 524, kOpenY = 544;       // 5 singles each
  static constexpr std::size_t kDeductConc = 564, kDeductForm = 569, kDeductRebar = 574;
  static constexpr std::size_t kOpenings = 5;
  static constexpr float kWholeLong = 5555.0f, kWholeShort = 6666.0f;
  // The twelve rebar rows, in order: zone 4, short ties, long ties.
  static constexpr std::size_t kRebarAt[3] = {kZone4, kShortTies, kLongTies};

  // Row i of the twelve rebar rows (0..3 zone 4, 4..7 short ties, 8..11 long ties).
  TRebarEntryRec Rebar(std::size_t i) const;
  void SetRebar(std::size_t i, const TRebarEntryRec& e);
  void NormalizeRebarRows();

  std::uint8_t SlabIsVoid() const { return Get<std::uint8_t, kFlag0>(); }
  std::uint8_t MatSlabCalcFormwork() const { return Get<std::uint8_t, kFlag0>(); }
  std::uint8_t MatSlabIsVoid() const { return Get<std::uint8_t, kFlag1>(); }
  std::string EndText(std::size_t k) const { return StrAt(kEndTopA + 11 * k, kEndCap); }
  std::string OpenPos(std::size_t k) const { return StrAt(kOpenPos + 2 * k, kOpenPosCap); }
  float OpenX(std::size_t k) const { return GetAt<float>(kOpenX + 4 * k); }
  float OpenY(std::size_t k) const { return GetAt<float>(kOpenY + 4 * k); }
  std::uint8_t DeductConc(std::size_t k) const { return GetAt<std::uint8_t>(kDeductConc + k); }
  std::uint8_t DeductForm(std::size_t k) const { return GetAt<std::uint8_t>(kDeductForm + k); }
  std::uint8_t DeductRebar(std::size_t k) const { return GetAt<std::uint8_t>(kDeductRebar + k); }

  // The supplement of a new section: end-zone widths "S/4"; for a mat slab
  // its formwork switch on.
  static TSlabVoidRec NewSupplement(bool matSlab);
};

// Rebar slots: the list window numbers the rebar rows of a kind 1, 2, ...
// in its grid's order, which is not always the record's order.
// Girder slots 1..6 are 上端筋 and 下端筋 A-C, 7..12 ＳＴＰ and 補助STP A-C,
// 13 腹筋, 14..16 巾止め A-C: the byte offset of slot p's row in
// TGirderSecRec; 0 for a slot outside 1..16.
std::size_t GirderRebarSlotOffset(int slot);

// Mat-slab and slab slots: 1..14 are the section record's rows; 15..18 zone
// 4 and 35..42 the void bars, in the supplement; 19..34 are the count pairs
// of the supplement (no rebar row of their own).
struct SlabRebarSlot {
  enum Where { None, Section, Supplement, SupplementPair } where = None;
  std::size_t offset = 0;  // of the 28-byte row, or of the (int32, int32) pair
};
SlabRebarSlot SlabRebarSlotOf(int slot);

// Section counts, 824 bytes = 206 int32 ("SecNumLstNew.mrn", "SecNumLstNew2.mrn").
class TSectionCountsRec : public Record<824> {
 public:
  using Record::Record;
  static constexpr int kEntries = 206;
  static constexpr int kFootings = 0;
  static constexpr int kMatSlabs = 201, kSlabs = 202, kWalls = 203;
  static constexpr int Columns(int floor) { return floor; }        // floors 2..100
  static constexpr int Girders(int floor) { return 100 + floor; }  // floors 1..100

  std::int32_t Count(int index) const { return GetAt<std::int32_t>(Offset(index)); }
  void SetCount(int index, std::int32_t v) { SetAt<std::int32_t>(Offset(index), v); }

 private:
  static std::size_t Offset(int index) {
    if (index < 0 || index >= kEntries) throw std::out_of_range("section count index");
    return 4 * static_cast<std::size_t>(index);
  }
};

// Strip-footing name of a girder ("NunoLst.mrn"), a string[6] kept as its
// seven bytes.
class TNunoNameRec : public Record<7> {
 public:
  using Record::Record;
  std::string Name() const { return Str<0, 6>(); }
  void SetName(std::string_view utf8) { SetStr<0, 6>(utf8); }
  bool NameDamaged() const { return SectionNameDamaged(data(), 6); }
  static TNunoNameRec Of(std::string_view utf8) {
    TNunoNameRec r;
    r.SetName(utf8);
    return r;
  }
};
// The strip-footing name meaning none.
inline constexpr const char* kNoStripFooting = "なし";

// What of a section read from a list file no section can hold: "名称" (its
// name, see SectionNameDamaged), "寸法" (a size, level or thickness that is
// no number within ±10 km; the member-type row at the first thickness
// included), "文字列" (another of its texts longer than its field) or
// "追加数量" (a result of its added quantities that is no number within
// the volume limit); nullptr when it is whole. Every reader of the lists
// judges a section by it.
const char* SectionDamage(const TFootingSecRec& s);
const char* SectionDamage(const TColumnSecRec& s);
const char* SectionDamage(const TBaseColumnSecRec& s);
const char* SectionDamage(const TGirderSecRec& s);
const char* SectionDamage(const TSlabSecRec& s);
const char* SectionDamage(const TWallSecRec& s);
// A supplement: its opening sizes and its texts. A strip-footing name: its name.
const char* SectionDamage(const TSlabVoidRec& s);
const char* SectionDamage(const TNunoNameRec& s);

}  // namespace mirn
