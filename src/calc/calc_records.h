/*
 * Defines fixed-size records whose fields are found by byte offset, with typed accessors over the
 * raw bytes. A member's figures are held as finished text in TCalcOutRec, added up by name in
 * TMemberSumRec, and laid out one figure per record in TCalcLineRec, whose line type tells what
 * the figure is. TBaseDataRec instead carries plain floats between two passes. The offsets are the
 * file format: moving a field, changing a cap or reordering an enum changes how existing files are
 * read.
 */
#pragma once
// Records of a calculation run: the member result record, its detail texts,
// the per-name totals, the quantity line of the result files and the girder
// base data handed to the footing pass. They are file records: every byte,
// reserved ones included, is kept as read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/short_text.h"
#include "platform/record.h"

namespace mirn::calc {

// Formula, quantity and value of one result: string[100], [20], [10].
struct QuantityTexts {
  std::string formula;
  std::string quantity;
  std::string value;
  // Compares the texts and not the numbers in them, so "1.0" and "1.00" count as different.
  bool operator==(const QuantityTexts&) const = default;
};

// One member's results, 54,440 bytes. Rows are 0-based.
class TCalcOutRec : public Record<54440> {
 public:
  using Record::Record;
  TCalcOutRec() = default;

  // A text takes its cap plus one byte: the name with cap 6 fills bytes 0 to 6, and the caption
  // starts at 7. The same rule gives most of the offsets below.
  static constexpr std::size_t kName = 0, kNameCap = 6;
  static constexpr std::size_t kCaption = 7, kCaptionCap = 100;
  // The row offsets in the member functions use these caps plus one as the literals 101, 21, 11
  // and 13, so a changed cap has to be changed there as well.
  static constexpr std::size_t kFormulaCap = 100, kQuantityCap = 20, kValueCap = 10, kRowNameCap = 12;
  static constexpr int kRows = 110;  // concrete and formwork rows; 0..9 added items
  static constexpr int kAddedRows = 10;

  // Concrete block.
  static constexpr std::size_t kConcKind = 108, kConcFormula = 112, kConcQuantity = 213, kConcValue = 234;
  // Rows are stored as one array per field and not row by row. With 110 rows, the kinds take 248 +
  // 4 * 110 = 688, the formulas 688 + 101 * 110 = 11798, and the names end at 16748, where the
  // formwork block starts.
  static constexpr std::size_t kConcRowKind = 248, kConcRowFormula = 688, kConcRowQuantity = 11798,
                               kConcRowValue = 14108, kConcRowName = 15318;
  // Formwork block.
  static constexpr std::size_t kFormKind = 16748, kFormFormula = 16752, kFormQuantity = 16853,
                               kFormValue = 16874;
  // The formwork block repeats the concrete block, with each offset 16,640 bytes further on.
  static constexpr std::size_t kFormRowKind = 16888, kFormRowFormula = 17328, kFormRowQuantity = 28438,
                               kFormRowValue = 30748, kFormRowName = 31958;
  // Items of 133 bytes: formula +0, quantity +101, value +122.
  static constexpr std::size_t kItemSize = 133, kItemQuantity = 101, kItemValue = 122;
  // Here the three texts of an item stand together, so the block ends at 33388 + 5 * 133 = 34053.
  static constexpr std::size_t kLowerItems = 33388;  // 5 items
  static constexpr int kLowerItemCount = 5;
  // Back to one array per text: 7 formulas of 101 bytes, 7 quantities of 21 and 7 values of 11.
  // The item accessors do not fit this layout, so these have their own.
  static constexpr std::size_t kOtherLowerFormula = 34053, kOtherLowerQuantity = 34760,
                               kOtherLowerValue = 34907;  // 7 each, lower items 4..10
  static constexpr std::size_t kEarthwork = 34984;        // 5 items
  static constexpr int kEarthworkCount = 5;
  // Reinforcement rows 0..100.
  static constexpr int kRebarRows = 101;
  static constexpr std::size_t kRebarKindText = 35649, kRebarKindTextCap = 20;
  static constexpr std::size_t kRebarDiameter = 37770, kDiameterCap = 4;
  // The second value stands before the first one here, while in the added rows it comes last,
  // after the names. Offsets cannot be carried over from one block to the other.
  static constexpr std::size_t kRebarFormula = 38275, kRebarQuantity = 48476, kRebarValue2 = 50597,
                               kRebarValue = 51708;
  // Added reinforcement rows 0..9.
  static constexpr std::size_t kAddRebarDiameter = 52819, kAddRebarFormula = 52869,
                               kAddRebarQuantity = 53879, kAddRebarValue = 54089, kAddRebarName = 54199,
                               kAddRebarValue2 = 54329;

  // Lower items 0..4 and earthwork items 0..4.
  enum LowerItem : int { kBlindConc = 0, kBlindForm, kGravel, kRubbleConc, kRubbleForm };
  // The numbers are positions in the stored item array, so the order is fixed by the file.
  enum Earthwork : int { kExcavation = 0, kEmbankment, kStripping, kBackfill, kSurplusSoil };

  std::string Name() const { return StrAt(kName, kNameCap); }
  void SetName(std::string_view s) { SetStrAt(kName, kNameCap, s); }
  std::string Caption() const { return StrAt(kCaption, kCaptionCap); }
  void SetCaption(std::string_view s) { SetStrAt(kCaption, kCaptionCap, s); }

  std::int32_t ConcKind() const { return Get<std::int32_t, kConcKind>(); }
  void SetConcKind(std::int32_t v) { Set<std::int32_t, kConcKind>(v); }
  QuantityTexts Conc() const { return Texts(kConcFormula, kConcQuantity, kConcValue); }
  void SetConc(const QuantityTexts& t) { SetTexts(kConcFormula, kConcQuantity, kConcValue, t); }
  // The offset depends on the row, so it is worked out at run time after the range check in Row;
  // the block's own kind uses an offset fixed at compile time.
  std::int32_t ConcRowKind(int i) const { return GetAt<std::int32_t>(kConcRowKind + 4 * Row(i)); }
  void SetConcRowKind(int i, std::int32_t v) { SetAt<std::int32_t>(kConcRowKind + 4 * Row(i), v); }
  QuantityTexts ConcRow(int i) const { return RowTexts(kConcRowFormula, kConcRowQuantity, kConcRowValue, i); }
  void SetConcRow(int i, const QuantityTexts& t) {
    SetRowTexts(kConcRowFormula, kConcRowQuantity, kConcRowValue, i, t);
  }
  std::string ConcRowName(int i) const { return StrAt(kConcRowName + 13 * Row(i), kRowNameCap); }
  void SetConcRowName(int i, std::string_view s) { SetStrAt(kConcRowName + 13 * Row(i), kRowNameCap, s); }

  std::int32_t FormKind() const { return Get<std::int32_t, kFormKind>(); }
  void SetFormKind(std::int32_t v) { Set<std::int32_t, kFormKind>(v); }
  QuantityTexts Form() const { return Texts(kFormFormula, kFormQuantity, kFormValue); }
  void SetForm(const QuantityTexts& t) { SetTexts(kFormFormula, kFormQuantity, kFormValue, t); }
  std::int32_t FormRowKind(int i) const { return GetAt<std::int32_t>(kFormRowKind + 4 * Row(i)); }
  void SetFormRowKind(int i, std::int32_t v) { SetAt<std::int32_t>(kFormRowKind + 4 * Row(i), v); }
  QuantityTexts FormRow(int i) const { return RowTexts(kFormRowFormula, kFormRowQuantity, kFormRowValue, i); }
  void SetFormRow(int i, const QuantityTexts& t) {
    SetRowTexts(kFormRowFormula, kFormRowQuantity, kFormRowValue, i, t);
  }
  std::string FormRowName(int i) const { return StrAt(kFormRowName + 13 * Row(i), kRowNameCap); }
  void SetFormRowName(int i, std::string_view s) { SetStrAt(kFormRowName + 13 * Row(i), kRowNameCap, s); }

  QuantityTexts Lower(int i) const { return Item(kLowerItems, i, kLowerItemCount); }
  void SetLower(int i, const QuantityTexts& t) { SetItem(kLowerItems, i, kLowerItemCount, t); }
  // Other lower items m = 4..10.
  QuantityTexts OtherLower(int m) const;
  // Takes the item number 4 to 10 and not a position from 0; other numbers throw.
  void SetOtherLower(int m, const QuantityTexts& t);
  QuantityTexts Earth(int j) const { return Item(kEarthwork, j, kEarthworkCount); }
  void SetEarth(int j, const QuantityTexts& t) { SetItem(kEarthwork, j, kEarthworkCount, t); }

  // Reinforcement rows 0..100.
  std::string RebarKindText(int i) const;
  // Row 0 is valid here, whereas the reinforcement totals in TMemberSumRec start at 1.
  void SetRebarKindText(int i, std::string_view s);
  std::string RebarDiameter(int i) const;
  void SetRebarDiameter(int i, std::string_view s);
  QuantityTexts Rebar(int i) const;
  void SetRebar(int i, const QuantityTexts& t);
  std::string RebarValue2(int i) const;
  // The second value is not part of QuantityTexts, so SetRebar leaves it alone. Code that fills or
  // clears a row has to set it separately, along with the kind text and the diameter.
  void SetRebarValue2(int i, std::string_view s);
  // Added reinforcement rows 0..9.
  std::string AddRebarDiameter(int i) const;
  void SetAddRebarDiameter(int i, std::string_view s);
  QuantityTexts AddRebar(int i) const;
  void SetAddRebar(int i, const QuantityTexts& t);
  std::string AddRebarName(int i) const;
  void SetAddRebarName(int i, std::string_view s);
  std::string AddRebarValue2(int i) const;
  // As with the main rows, SetAddRebar does not touch this value, the name or the diameter.
  void SetAddRebarValue2(int i, std::string_view s);

 private:
  static std::size_t Row(int i);
  static std::size_t Index(int i, int count);
  QuantityTexts Texts(std::size_t f, std::size_t q, std::size_t v) const;
  void SetTexts(std::size_t f, std::size_t q, std::size_t v, const QuantityTexts& t);
  QuantityTexts RowTexts(std::size_t f, std::size_t q, std::size_t v, int i) const;
  void SetRowTexts(std::size_t f, std::size_t q, std::size_t v, int i, const QuantityTexts& t);
  QuantityTexts Item(std::size_t base, int i, int count) const;
  void SetItem(std::size_t base, int i, int count, const QuantityTexts& t);
};

// A member's detail texts, 402 bytes: concrete at 0, formwork at 201 (string[200]).
class TCalcSubTextRec : public Record<402> {
 public:
  using Record::Record;
  TCalcSubTextRec() = default;
  // Each text takes 200 + 1 bytes, so the two fill the record exactly.
  static constexpr std::size_t kConcText = 0, kFormText = 201, kTextCap = 200;
  std::string ConcText() const { return Str<kConcText, kTextCap>(); }
  void SetConcText(std::string_view s) { SetStr<kConcText, kTextCap>(s); }
  std::string FormText() const { return Str<kFormText, kTextCap>(); }
  void SetFormText(std::string_view s) { SetStr<kFormText, kTextCap>(s); }
};

// The totals of the members of one name, 7,868 bytes; totals are string[20].
class TMemberSumRec : public Record<7868> {
 public:
  using Record::Record;
  TMemberSumRec() = default;
  // The name ends at byte 6, and byte 7 is left over so that the count stands at a multiple of 4.
  // The stride is the cap of a total plus one byte.
  static constexpr std::size_t kName = 0, kNameCap = 6, kCount = 8, kTotalCap = 20, kStride = 21;
  static constexpr std::size_t kConcTotals = 12;     // kinds 0..99
  static constexpr std::size_t kFormTotals = 2112;   // kinds 0..99
  static constexpr std::size_t kItemTotals = 4212;   // 0..9: lower items 0..4, earthwork 0..4
  // The base lies one stride before the first total, so that k can be used unshifted. Kind 1 is at
  // 4401 + 21 = 4422, right behind the ten item totals; the base itself points into the last of
  // those, which is why kind 0 must be refused.
  static constexpr std::size_t kRebarTotals = 4401;  // kind k (1..100) at 4401 + 21k
  // Set back by one stride as well: slot 1 is at 6522, where reinforcement kind 100 ends.
  static constexpr std::size_t kDiameterTotals = 6501;  // slot k (1..57) at 6501 + 21k
  // Set back by four strides: item 4 is at 7635 + 84 = 7719, right behind diameter slot 57, and
  // item 10 ends at 7866.
  static constexpr std::size_t kOtherLowerTotals = 7635;  // item m (4..10) at 7635 + 21m

  std::string Name() const { return Str<kName, kNameCap>(); }
  void SetName(std::string_view s) { SetStr<kName, kNameCap>(s); }
  std::int32_t Count() const { return Get<std::int32_t, kCount>(); }
  void SetCount(std::int32_t v) { Set<std::int32_t, kCount>(v); }
  std::string ConcTotal(int k) const { return StrAt(At(kConcTotals, k, 0, 99), kTotalCap); }
  void SetConcTotal(int k, std::string_view s) { SetStrAt(At(kConcTotals, k, 0, 99), kTotalCap, s); }
  std::string FormTotal(int k) const { return StrAt(At(kFormTotals, k, 0, 99), kTotalCap); }
  void SetFormTotal(int k, std::string_view s) { SetStrAt(At(kFormTotals, k, 0, 99), kTotalCap, s); }
  std::string ItemTotal(int i) const { return StrAt(At(kItemTotals, i, 0, 9), kTotalCap); }
  void SetItemTotal(int i, std::string_view s) { SetStrAt(At(kItemTotals, i, 0, 9), kTotalCap, s); }
  std::string RebarTotal(int k) const { return StrAt(At(kRebarTotals, k, 1, 100), kTotalCap); }
  void SetRebarTotal(int k, std::string_view s) { SetStrAt(At(kRebarTotals, k, 1, 100), kTotalCap, s); }
  std::string DiameterTotal(int k) const { return StrAt(At(kDiameterTotals, k, 1, 57), kTotalCap); }
  void SetDiameterTotal(int k, std::string_view s) { SetStrAt(At(kDiameterTotals, k, 1, 57), kTotalCap, s); }
  std::string OtherLowerTotal(int m) const { return StrAt(At(kOtherLowerTotals, m, 4, 10), kTotalCap); }
  void SetOtherLowerTotal(int m, std::string_view s) {
    SetStrAt(At(kOtherLowerTotals, m, 4, 10), kTotalCap, s);
  }

  // The totals of a new name: every total "0.00", the name, count 0.
  void StartTotals(std::string_view name);

 private:
  // Gives the offset of total k and throws std::out_of_range outside lo to hi, both included.
  static std::size_t At(std::size_t base, int k, int lo, int hi);
};

// One quantity line of a result file, 280 bytes.
class TCalcLineRec : public Record<280> {
 public:
  using Record::Record;
  TCalcLineRec() = default;
  // The integers stand at multiples of 4, which leaves gaps after some texts: the part name ends
  // at byte 14, and the floor follows at 16.
  static constexpr std::size_t kPartIndex = 0, kPartName = 4, kPartNameCap = 10;
  static constexpr std::size_t kFloor = 16, kFloorName = 20, kFloorNameCap = 10;
  static constexpr std::size_t kLineType = 32, kLineName = 36, kLineNameCap = 20;
  static constexpr std::size_t kKindText = 57, kKindTextCap = 20;
  static constexpr std::size_t kDiameter = 78, kDiameterCap = 4;
  static constexpr std::size_t kFormula = 83, kFormulaCap = 100;
  // Numbers are kept as text. The cap of 30 is wider than the 20 and 10 of the member results, so
  // their quantities and values fit without being cut.
  static constexpr std::size_t kQuantity = 184, kValue = 215, kValue2 = 246, kNumberCap = 30;

  // Reads every text field; DamagedData when one is longer than its field
  // or the member name is no name (SectionNameDamaged).
  void CheckTexts() const {
    // RawStrAt is called for its length check alone, and its result is dropped. The pairs cover
    // the nine text fields by hand, so a new text field has to be added here or it goes unchecked.
    // The name check comes last, once its length is known to fit.
    for (auto [off, cap] : {std::pair{kPartName, kPartNameCap}, {kFloorName, kFloorNameCap}, {kLineName, kLineNameCap},
                            {kKindText, kKindTextCap}, {kDiameter, kDiameterCap}, {kFormula, kFormulaCap},
                            {kQuantity, kNumberCap}, {kValue, kNumberCap}, {kValue2, kNumberCap}})
      RawStrAt(off, cap);
    CheckSectionName(data() + kLineName, kLineNameCap, "部材の名称");
  }
  std::int32_t PartIndex() const { return Get<std::int32_t, kPartIndex>(); }
  void SetPartIndex(std::int32_t v) { Set<std::int32_t, kPartIndex>(v); }
  std::string PartName() const { return Str<kPartName, kPartNameCap>(); }
  void SetPartName(std::string_view s) { SetStr<kPartName, kPartNameCap>(s); }
  std::int32_t Floor() const { return Get<std::int32_t, kFloor>(); }
  void SetFloor(std::int32_t v) { Set<std::int32_t, kFloor>(v); }
  std::string FloorName() const { return Str<kFloorName, kFloorNameCap>(); }
  void SetFloorName(std::string_view s) { SetStr<kFloorName, kFloorNameCap>(s); }
  std::int32_t LineType() const { return Get<std::int32_t, kLineType>(); }
  void SetLineType(std::int32_t v) { Set<std::int32_t, kLineType>(v); }
  std::string LineName() const { return Str<kLineName, kLineNameCap>(); }
  void SetLineName(std::string_view s) { SetStr<kLineName, kLineNameCap>(s); }
  std::string KindText() const { return Str<kKindText, kKindTextCap>(); }
  void SetKindText(std::string_view s) { SetStr<kKindText, kKindTextCap>(s); }
  std::string Diameter() const { return Str<kDiameter, kDiameterCap>(); }
  void SetDiameter(std::string_view s) { SetStr<kDiameter, kDiameterCap>(s); }
  std::string Formula() const { return Str<kFormula, kFormulaCap>(); }
  void SetFormula(std::string_view s) { SetStr<kFormula, kFormulaCap>(s); }
  std::string Quantity() const { return Str<kQuantity, kNumberCap>(); }
  void SetQuantity(std::string_view s) { SetStr<kQuantity, kNumberCap>(s); }
  std::string Value() const { return Str<kValue, kNumberCap>(); }
  void SetValue(std::string_view s) { SetStr<kValue, kNumberCap>(s); }
  std::string Value2() const { return Str<kValue2, kNumberCap>(); }
  void SetValue2(std::string_view s) { SetStr<kValue2, kNumberCap>(s); }
};

// Line types of TCalcLineRec.
namespace line_type {
// These values are stored in the line's type field, so they must stay as they are. An added item
// has the number of its main item plus one: 101 and 102 for concrete, 201 and 202 for formwork,
// 2101 and 2102 for reinforcement.
constexpr std::int32_t kHead = 0, kConcrete = 101, kAddedConcrete = 102, kFormwork = 201,
                       kAddedFormwork = 202, kBlindConc = 301, kBlindForm = 401, kGravel = 501,
                       kRubbleConc = 601, kRubbleForm = 701, kExcavation = 801, kEmbankment = 901,
                       kStripping = 1001, kBackfill = 1101, kSurplusSoil = 1201, kRebar = 2101,
                       kAddedRebar = 2102;
}

// One run of strip footing handed from the girder pass to the footing
// pass, 72 bytes ("NBaseData.mrn").
class TBaseDataRec : public Record<72> {
 public:
  using Record::Record;
  TBaseDataRec() = default;
  static constexpr std::size_t kStripName = 0, kStripNameCap = 6;
  // Eight 4-byte values in a row, from 8 to 39; all are floats except the int32 at 32.
  static constexpr std::size_t kRunLength = 8, kRunLengthWithEnds = 12, kGirderWidth = 16,
                               kGirderDepth = 20, kLevelDifference = 24, kGirderVolume = 28,
                               kReserved32 = 32, kMeanLevel = 36;
  // The text ends at 40 + 31 = 71, which leaves one spare byte in the record.
  static constexpr std::size_t kPositionText = 40, kPositionTextCap = 30;

  std::string StripName() const { return Str<kStripName, kStripNameCap>(); }
  void SetStripName(std::string_view s) { SetStr<kStripName, kStripNameCap>(s); }
  float RunLength() const { return Get<float, kRunLength>(); }
  void SetRunLength(float v) { Set<float, kRunLength>(v); }
  float RunLengthWithEnds() const { return Get<float, kRunLengthWithEnds>(); }
  void SetRunLengthWithEnds(float v) { Set<float, kRunLengthWithEnds>(v); }
  float GirderWidth() const { return Get<float, kGirderWidth>(); }
  void SetGirderWidth(float v) { Set<float, kGirderWidth>(v); }
  float GirderDepth() const { return Get<float, kGirderDepth>(); }
  void SetGirderDepth(float v) { Set<float, kGirderDepth>(v); }
  float LevelDifference() const { return Get<float, kLevelDifference>(); }
  void SetLevelDifference(float v) { Set<float, kLevelDifference>(v); }
  float GirderVolume() const { return Get<float, kGirderVolume>(); }
  void SetGirderVolume(float v) { Set<float, kGirderVolume>(v); }
  // Has accessors although it carries no named meaning, so code can set or compare it without
  // touching the raw bytes.
  std::int32_t Reserved32() const { return Get<std::int32_t, kReserved32>(); }
  void SetReserved32(std::int32_t v) { Set<std::int32_t, kReserved32>(v); }
  float MeanLevel() const { return Get<float, kMeanLevel>(); }
  void SetMeanLevel(float v) { Set<float, kMeanLevel>(v); }
  std::string PositionText() const { return Str<kPositionText, kPositionTextCap>(); }
  void SetPositionText(std::string_view s) { SetStr<kPositionText, kPositionTextCap>(s); }
};

}  // namespace mirn::calc
