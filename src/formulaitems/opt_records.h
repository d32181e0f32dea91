#pragma once
// Records of the formula sheet's files: the formula entry (8,200 bytes,
// "<Stem>OptNew.mrn"), the totals' input copy of it (9,492 bytes,
// "<Stem>OptNew2.mrn"), and the stair, parapet and balcony section records
// an entry may link to. Offsets are bytes from the start of a record.
#include <array>
#include <cstdint>
#include <string>

#include "core/short_text.h"
#include "platform/record.h"

namespace mirn {

// Formula kinds 1..11: footing, footing column, column, girder, mat slab,
// slab, wall, stair and the three misc kinds.
inline constexpr int kOptKindCount = 11;
inline constexpr std::array<const char*, kOptKindCount> kOptFileStems = {
    "Footing", "BaseColumn", "Column", "Girder", "RPlate", "Slab", "Wall", "Stair", "Zatu1", "Zatu2", "Zatu3"};
inline constexpr const char* kOptCountsFile = "OptSecNumNew.mrn";
inline constexpr const char* kOptCounts2File = "OptSecNumNew2.mrn";
inline constexpr std::size_t kOptCountsSize = 4 * kOptKindCount;
// "<Stem>OptNew.mrn" of kind 1..11.
std::string OptEntryFileName(int kind);
// "<Stem>OptNew2.mrn" of kind 1..11.
std::string OptEntry2FileName(int kind);

// Grids of the formula sheet, numbered as the window numbers them.
enum OptGrid : int {
  kGridConcrete = 1,
  kGridFormwork = 2,
  kGridRebar = 3,
  kGridExcavation = 4,  // 根伐, earthwork block 0; grid g >= 4 shows block g - 4
  kGridEmbankment = 5,  // 盛土
  kGridSurplus = 6,     // 残土
  kGridBackfill = 7,    // 埋戻
  kGridBlinding = 8,    // 捨コン
  kGridGravel = 9,      // 地業
  kGridRubble = 10,     // ラップルコン
  kGridStripping = 11,  // スキ取
};
inline constexpr int kOptGridCount = 11;

// Header fields the entry and its totals copy share.
struct OptHeaderLayout {
  static constexpr std::size_t kSectionKind = 0, kSectionIndex = 4, kName = 8, kNameCap = 6;
  static constexpr std::size_t kMemberCount = 16, kFromFloor = 20, kToFloor = 24;
  static constexpr std::size_t kNumeralA = 28, kNumeralB = 32, kNumeralC = 36;
  static constexpr std::size_t kAnchorLength = 40, kJointLength = 44, kExtraLength = 48, kGasWeldKind = 52;
  static constexpr std::size_t kMemo = 56, kMemoCap = 100;
  // An earthwork row: string[25] formula, string[15] multiplier.
  static constexpr std::size_t kEarthRows = 4840, kEarthBlockStride = 420, kEarthRowStride = 42;
  static constexpr std::size_t kEarthFormula = 0, kEarthMultiplier = 26;
  static constexpr int kEarthRowCount = 10;
};

inline constexpr std::size_t kOptFormulaCap = 25, kOptMultiplierCap = 15, kOptRowMemoCap = 12;
inline constexpr std::int32_t kNoSection = 9999;

// Section link of an entry.
enum OptSectionKind : std::int32_t { kSectionNone = 0, kSectionStair = 1, kSectionParapet = 2, kSectionBalcony = 3 };

template <std::size_t N>
class OptHeaderRecord : public Record<N>, public OptHeaderLayout {
 public:
  using Record<N>::Record;
  using Base = Record<N>;

  std::int32_t SectionKind() const { return I32(kSectionKind); }
  void SetSectionKind(std::int32_t v) { SetI32(kSectionKind, v); }
  std::int32_t SectionIndex() const { return I32(kSectionIndex); }
  void SetSectionIndex(std::int32_t v) { SetI32(kSectionIndex, v); }
  std::string Name() const { return LenientShortText(this->data() + kName, kNameCap); }
  void SetName(const std::string& utf8) { this->SetStrAt(kName, kNameCap, utf8); }
  std::int32_t MemberCount() const { return I32(kMemberCount); }
  void SetMemberCount(std::int32_t v) { SetI32(kMemberCount, v); }
  std::int32_t FromFloor() const { return I32(kFromFloor); }
  void SetFromFloor(std::int32_t v) { SetI32(kFromFloor, v); }
  std::int32_t ToFloor() const { return I32(kToFloor); }
  void SetToFloor(std::int32_t v) { SetI32(kToFloor, v); }
  // n = 0, 1, 2 for A, B, C.
  float Numeral(int n) const { return this->template GetAt<float>(kNumeralA + 4 * static_cast<std::size_t>(n)); }
  void SetNumeral(int n, float v) { this->template SetAt<float>(kNumeralA + 4 * static_cast<std::size_t>(n), v); }
  std::int32_t AnchorLength() const { return I32(kAnchorLength); }
  void SetAnchorLength(std::int32_t v) { SetI32(kAnchorLength, v); }
  std::int32_t JointLength() const { return I32(kJointLength); }
  void SetJointLength(std::int32_t v) { SetI32(kJointLength, v); }
  std::int32_t ExtraLength() const { return I32(kExtraLength); }
  void SetExtraLength(std::int32_t v) { SetI32(kExtraLength, v); }
  std::int32_t GasWeldKind() const { return I32(kGasWeldKind); }
  void SetGasWeldKind(std::int32_t v) { SetI32(kGasWeldKind, v); }
  std::string Memo() const { return LenientShortText(this->data() + kMemo, kMemoCap); }
  void SetMemo(const std::string& utf8) { this->SetStrAt(kMemo, kMemoCap, utf8); }

  static std::size_t EarthRowOffset(int block, int row) {
    return kEarthRows + kEarthBlockStride * static_cast<std::size_t>(block) +
           kEarthRowStride * static_cast<std::size_t>(row);
  }

 protected:
  std::int32_t I32(std::size_t off) const { return this->template GetAt<std::int32_t>(off); }
  void SetI32(std::size_t off, std::int32_t v) { this->template SetAt<std::int32_t>(off, v); }
};

// A concrete or formwork row of an entry, 60 bytes (byte 59 unused).
class TOptRow : public Record<60> {
 public:
  using Record::Record;
  static constexpr std::size_t kKind = 0, kFormula = 4, kMultiplier = 30, kRowMemo = 46;
  std::int32_t Kind() const { return Get<std::int32_t, kKind>(); }  // 1..5; 0 reads as 1
  std::string Formula() const { return LenientShortText(data() + kFormula, kOptFormulaCap); }
  std::string Multiplier() const { return LenientShortText(data() + kMultiplier, kOptMultiplierCap); }
  std::string RowMemo() const { return LenientShortText(data() + kRowMemo, kOptRowMemoCap); }
};

// A rebar row, 76 bytes (bytes 30, 31 and 73..75 unused); the multiplier is
// the number of bars.
class TOptRebarRow : public Record<76> {
 public:
  using Record::Record;
  static constexpr std::size_t kBarKind = 0, kFormula = 4, kAnchorCount = 32, kJointCount = 36, kExtraCount = 40,
                               kMultiplier = 44, kRowMemo = 60;
  std::int32_t BarKind() const { return Get<std::int32_t, kBarKind>(); }
  std::string Formula() const { return LenientShortText(data() + kFormula, kOptFormulaCap); }
  std::int32_t AnchorCount() const { return Get<std::int32_t, kAnchorCount>(); }
  std::int32_t JointCount() const { return Get<std::int32_t, kJointCount>(); }
  std::int32_t ExtraCount() const { return Get<std::int32_t, kExtraCount>(); }
  std::string Multiplier() const { return LenientShortText(data() + kMultiplier, kOptMultiplierCap); }
  std::string RowMemo() const { return LenientShortText(data() + kRowMemo, kOptRowMemoCap); }
};

// An earthwork row, 42 bytes.
class TOptEarthRow : public Record<42> {
 public:
  using Record::Record;
  static constexpr std::size_t kFormula = OptHeaderLayout::kEarthFormula, kMultiplier = OptHeaderLayout::kEarthMultiplier;
  std::string Formula() const { return LenientShortText(data() + kFormula, kOptFormulaCap); }
  std::string Multiplier() const { return LenientShortText(data() + kMultiplier, kOptMultiplierCap); }
};

// One formula entry ("<Stem>OptNew.mrn" and the entry in edit).
//   concrete rows  160 + 60r (r < 20): 0 kind, 4 formula, 30 multiplier, 46 memo
//   formwork rows 1360 + 60r (r < 20): likewise
//   rebar rows    2560 + 76r (r < 30): 0 bar kind, 4 formula, 32 anchor count,
//                                      36 joint count, 40 extra count,
//                                      44 multiplier (bar count), 60 memo
//   earthwork     4840 + 420b + 42r (b < 8, r < 10): 0 formula, 26 multiplier
class TOptEntry : public OptHeaderRecord<8200> {
 public:
  using OptHeaderRecord::OptHeaderRecord;
  static constexpr std::size_t kConcreteRows = 160, kFormworkRows = 1360, kPlainRowStride = 60;
  static constexpr std::size_t kRebarRows = 2560, kRebarRowStride = 76;
  static constexpr int kPlainRowCount = 20, kRebarRowCount = 30, kEarthBlocks = 8;
  // Fields of a concrete or formwork row.
  static constexpr std::size_t kRowKind = TOptRow::kKind, kRowFormula = TOptRow::kFormula,
                               kRowMultiplier = TOptRow::kMultiplier, kRowMemo = TOptRow::kRowMemo;
  // Fields of a rebar row.
  static constexpr std::size_t kBarKind = TOptRebarRow::kBarKind, kBarFormula = TOptRebarRow::kFormula,
                               kAnchorCount = TOptRebarRow::kAnchorCount, kJointCount = TOptRebarRow::kJointCount,
                               kExtraCount = TOptRebarRow::kExtraCount, kBarMultiplier = TOptRebarRow::kMultiplier,
                               kBarMemo = TOptRebarRow::kRowMemo;
  static_assert(TOptRow::kSize == kPlainRowStride && TOptRebarRow::kSize == kRebarRowStride &&
                TOptEarthRow::kSize == kEarthRowStride);

  // The row records: R is TOptRow for grids 1 and 2, TOptRebarRow for grid
  // 3, TOptEarthRow for the earthwork grids.
  template <typename R>
  R RowRecord(int grid, int row) const {
    CheckRowRecord(grid, R::kSize);
    return R(std::span<const std::uint8_t>(data() + RowOffset(grid, row), R::kSize));
  }
  template <typename R>
  void SetRowRecord(int grid, int row, const R& rec) {
    CheckRowRecord(grid, R::kSize);
    std::memcpy(Raw().data() + RowOffset(grid, row), rec.data(), R::kSize);
  }

  // Rows of a grid (1..11) and where row r of it lies.
  static int RowCount(int grid);
  static std::size_t RowSize(int grid);
  static std::size_t RowOffset(int grid, int row);

  // Fields of row r of a grid. The kind is that of concrete and formwork
  // rows; the bar kind and the counts those of rebar rows; memo of grids 1..3.
  std::int32_t RowKind(int grid, int row) const { return I32(RowOffset(grid, row) + kRowKind); }
  void SetRowKind(int grid, int row, std::int32_t v) { SetI32(RowOffset(grid, row) + kRowKind, v); }
  std::string Formula(int grid, int row) const;
  void SetFormula(int grid, int row, const std::string& utf8);
  std::string Multiplier(int grid, int row) const;
  void SetMultiplier(int grid, int row, const std::string& utf8);
  std::string RowMemo(int grid, int row) const;
  void SetRowMemo(int grid, int row, const std::string& utf8);
  std::int32_t BarKind(int row) const { return I32(RowOffset(kGridRebar, row) + kBarKind); }
  void SetBarKind(int row, std::int32_t v) { SetI32(RowOffset(kGridRebar, row) + kBarKind, v); }
  std::int32_t AnchorCount(int row) const { return I32(RowOffset(kGridRebar, row) + kAnchorCount); }
  void SetAnchorCount(int row, std::int32_t v) { SetI32(RowOffset(kGridRebar, row) + kAnchorCount, v); }
  std::int32_t JointCount(int row) const { return I32(RowOffset(kGridRebar, row) + kJointCount); }
  void SetJointCount(int row, std::int32_t v) { SetI32(RowOffset(kGridRebar, row) + kJointCount, v); }
  std::int32_t ExtraCount(int row) const { return I32(RowOffset(kGridRebar, row) + kExtraCount); }
  void SetExtraCount(int row, std::int32_t v) { SetI32(RowOffset(kGridRebar, row) + kExtraCount, v); }
  // Every byte of the row := 0.
  void ClearRow(int grid, int row);
  // Every row of every grid := 0; the header stays.
  void ClearRows();

 private:
  static void CheckRowRecord(int grid, std::size_t size) {
    if (RowSize(grid) != size) throw std::invalid_argument("row record of another grid");
  }
  static std::size_t FormulaField(int grid);
  static std::size_t MultiplierField(int grid);
};

// The totals' input copy of an entry ("<Stem>OptNew2.mrn"): the header of
// TOptEntry, ten earthwork blocks and the type code of each group.
class TOptEntry2 : public OptHeaderRecord<9492> {
 public:
  using OptHeaderRecord::OptHeaderRecord;
  static constexpr int kBlocks = 10;
  static constexpr std::size_t kGroupTypes = 9240;
  // Group g (1..10) reads earthwork block kGroupBlocks[g - 1].
  static constexpr std::array<int, kBlocks> kGroupBlocks = {0, 3, 2, 1, 7, 4, 5, 6, 8, 9};

  std::string Formula(int block, int row) const {
    return LenientShortText(data() + EarthRowOffset(block, row) + kEarthFormula, kOptFormulaCap);
  }
  std::string Multiplier(int block, int row) const {
    return LenientShortText(data() + EarthRowOffset(block, row) + kEarthMultiplier, kOptMultiplierCap);
  }
  std::int32_t GroupType(int group) const { return I32(kGroupTypes + 4 * static_cast<std::size_t>(group - 1)); }
};

// One kind of bar of a section, 36 bytes.
class TSectionBarRec : public Record<36> {
 public:
  using Record::Record;
  static constexpr std::size_t kKind1 = 0, kKind2 = 4, kNumber = 8, kCount2 = 12, kByPitch = 16, kBarMode = 20,
                               kAnchor1 = 24, kAnchor2 = 30, kAnchorCap = 5;
  std::int32_t Kind1() const { return Get<std::int32_t, kKind1>(); }
  void SetKind1(std::int32_t v) { Set<std::int32_t, kKind1>(v); }
  std::int32_t Kind2() const { return Get<std::int32_t, kKind2>(); }
  void SetKind2(std::int32_t v) { Set<std::int32_t, kKind2>(v); }
  std::int32_t Number() const { return Get<std::int32_t, kNumber>(); }
  void SetNumber(std::int32_t v) { Set<std::int32_t, kNumber>(v); }
  std::int32_t Count2() const { return Get<std::int32_t, kCount2>(); }
  void SetCount2(std::int32_t v) { Set<std::int32_t, kCount2>(v); }
  std::uint8_t ByPitch() const { return Get<std::uint8_t, kByPitch>(); }
  void SetByPitch(std::uint8_t v) { Set<std::uint8_t, kByPitch>(v); }
  std::int32_t BarMode() const { return Get<std::int32_t, kBarMode>(); }
  void SetBarMode(std::int32_t v) { Set<std::int32_t, kBarMode>(v); }
  std::string Anchor1() const { return LenientShortText(data() + kAnchor1, kAnchorCap); }
  void SetAnchor1(const std::string& s) { SetStr<kAnchor1, kAnchorCap>(s); }
  std::string Anchor2() const { return LenientShortText(data() + kAnchor2, kAnchorCap); }
  void SetAnchor2(const std::string& s) { SetStr<kAnchor2, kAnchorCap>(s); }
  // BarMode as the diameters give it: 0 none, 2 two diameters, else 1.
  static std::int32_t BarModeOf(std::int32_t kind1, std::int32_t kind2) {
    if (kind1 == 0 && kind2 == 0) return 0;
    return (kind1 > 0 && kind2 >= 1) ? 2 : 1;
  }
};

// A section record: string[6] name first, sizes, then a table of bars.
template <std::size_t N, std::size_t BarsAt, int BarCount>
class SectionRecord : public Record<N> {
 public:
  using Record<N>::Record;
  static constexpr std::size_t kName = 0, kNameCap = 6, kBars = BarsAt;
  static constexpr int kBarCount = BarCount;
  static_assert(BarsAt + 36 * BarCount == N, "bars end the record");

  std::string Name() const { return LenientShortText(this->data() + kName, kNameCap); }
  void SetName(const std::string& utf8) { this->SetStrAt(kName, kNameCap, utf8); }
  float Size(std::size_t off) const { return this->template GetAt<float>(off); }
  void SetSize(std::size_t off, float v) { this->template SetAt<float>(off, v); }
  // Bar i = 1..BarCount.
  TSectionBarRec Bar(int i) const {
    return TSectionBarRec(std::span<const std::uint8_t>(this->data() + BarOffset(i), TSectionBarRec::kSize));
  }
  void SetBar(int i, const TSectionBarRec& bar) {
    std::memcpy(this->Raw().data() + BarOffset(i), bar.data(), TSectionBarRec::kSize);
  }
  static std::size_t BarOffset(int i) {
    if (i < 1 || i > BarCount) throw std::out_of_range("section bar");
    return BarsAt + 36 * static_cast<std::size_t>(i - 1);
  }
};

// A stair flight with its landing and side wall ("StepKind.mrn").
class TStepKindRec : public SectionRecord<604, 64, 15> {
 public:
  using SectionRecord::SectionRecord;
  static constexpr const char* kFileName = "StepKind.mrn";
  static constexpr std::size_t kSlabThick = 8, kTread = 12, kRiser = 16, kLandingThick = 20, kStairWidth = 28,
                               kLandingMainLen = 32, kLandingDistLen = 36, kRailThick = 44, kRailHeight = 48,
                               kRailLength = 52, kStepCount = 56, kStringerFaces = 60;
  std::int32_t StepCount() const { return Get<std::int32_t, kStepCount>(); }
  void SetStepCount(std::int32_t v) { Set<std::int32_t, kStepCount>(v); }
  std::int32_t StringerFaces() const { return Get<std::int32_t, kStringerFaces>(); }
  void SetStringerFaces(std::int32_t v) { Set<std::int32_t, kStringerFaces>(v); }
};

// A parapet wall with its drip lip ("ParaKind.mrn").
class TParaKindRec : public SectionRecord<248, 32, 6> {
 public:
  using SectionRecord::SectionRecord;
  static constexpr const char* kFileName = "ParaKind.mrn";
  static constexpr std::size_t kDimA = 8, kDimB = 12, kDimC = 16, kDimD = 20, kDimE = 24, kTotalLength = 28;
};

// A balcony floor and wall ("BalconyKind.mrn"); carried through unchanged.
class TBalconyKindRec : public SectionRecord<476, 44, 12> {
 public:
  using SectionRecord::SectionRecord;
  static constexpr const char* kFileName = "BalconyKind.mrn";
  static constexpr std::size_t kDimA = 8, kDimB = 12, kDimC = 16, kDimD = 20, kDimE = 24, kDimF = 28,
                               kWallLength = 32, kFloorOpening = 36, kWallOpening = 40;
};

}  // namespace mirn
