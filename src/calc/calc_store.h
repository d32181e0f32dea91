#pragma once
// The working store of a calculation run: the 仕様 image, the section
// lists, the plan data of every floor and the extra-concrete, fitting and
// fixed-quantity inputs. Filled once by the loaders before the first pass
// and read by every pass.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/spec_tables.h"
#include "excavation/plan_files_records.h"
#include "lists/section_lists.h"
#include "specs/openings.h"
#include "specs/spec_records.h"

namespace mirn::calc {

// Extra concrete (増しコン) on a girder run, 2,004 bytes
// ("ComplexMashiconGNew<n>.mrn").
class TExtraConcreteRec : public Record<2004> {
 public:
  using Record::Record;
  TExtraConcreteRec() = default;
  static constexpr std::size_t kLine = 32, kFirstSegment = 36, kSegmentCount = 40;
  static constexpr std::size_t kAddedHeight = 1280, kAddedWidth = 1284, kPositionCode = 1288;
  enum Position : std::int32_t { kTop = 1, kBottom = 2, kSides = 3, kTopSides = 4, kBottomSides = 5 };
  std::int32_t Line() const { return Get<std::int32_t, kLine>(); }
  std::int32_t FirstSegment() const { return Get<std::int32_t, kFirstSegment>(); }
  std::int32_t SegmentCount() const { return Get<std::int32_t, kSegmentCount>(); }
  float AddedHeight() const { return Get<float, kAddedHeight>(); }
  void SetAddedHeight(float v) { Set<float, kAddedHeight>(v); }
  float AddedWidth() const { return Get<float, kAddedWidth>(); }
  void SetAddedWidth(float v) { Set<float, kAddedWidth>(v); }
  std::int32_t PositionCode() const { return Get<std::int32_t, kPositionCode>(); }
  // Tops at both ends, length and end points of the piece; side code and in-use byte.
  static constexpr std::size_t kTopA = 44, kTopB = 48, kLength = 60, kEndAX = 88, kEndAY = 92, kEndBX = 96,
                               kEndBY = 100, kSide = 1292, kInUse = 1308;
  float TopA() const { return Get<float, kTopA>(); }
  float TopB() const { return Get<float, kTopB>(); }
  float Length() const { return Get<float, kLength>(); }
  float EndAX() const { return Get<float, kEndAX>(); }
  float EndAY() const { return Get<float, kEndAY>(); }
  float EndBX() const { return Get<float, kEndBX>(); }
  float EndBY() const { return Get<float, kEndBY>(); }
  std::int32_t Side() const { return Get<std::int32_t, kSide>(); }
  std::uint8_t InUse() const { return Get<std::uint8_t, kInUse>(); }
};

// A fixed-size fitting, 164 bytes: derived from an opening type or read from
// "ComplexFixSize.mrn".
class TFixedFittingRec : public Record<164> {
 public:
  using Record::Record;
  TFixedFittingRec() = default;
  static constexpr std::size_t kName = 8, kName2 = 112, kNameCap = 6, kTypeCode = 119, kTypeCap = 2;
  static constexpr std::size_t kDims[5] = {122, 129, 136, 143, 150};
  static constexpr std::size_t kDimCap = 6, kWallGirder = 157;
  std::string Name() const { return Str<kName, kNameCap>(); }
  std::string TypeCode() const { return Str<kTypeCode, kTypeCap>(); }
  std::string Dim(int i) const { return StrAt(kDims[i], kDimCap); }
  std::string WallGirder() const { return Str<kWallGirder, kNameCap>(); }
};

// A fixed-quantity record, 56 bytes ("FixAll<n>.mrn").
using TFixAllRec = Record<56>;
// A per-segment work record of the slab passes, 388 bytes.
using TSegmentWorkRec = Record<388>;

// An opening type (建具) as the run holds it.
struct TFittingRec {
  std::string Name;
  std::string WallGirderName;
  std::string TypeCode;
  std::array<std::string, 5> Dims;
};

// The plan data of one floor.
struct FloorPlanData {
  std::vector<excavation::TPlanPointRec> PlanPointList;
  // One record per segment, lines in order; bytes 0..119 as in the file,
  // the rest zero.
  std::vector<excavation::TPlanLineRec> PlanLineList;
  std::int32_t LineCount = 0;
  std::vector<std::int32_t> SegmentCount;  // per plan line
  std::vector<TSegmentWorkRec> SegmentWorkList;
  std::vector<excavation::TSlabPlanRec> MatSlabPlanList;
  std::vector<excavation::TSlabPlanRec> SlabPlanList;
  std::int32_t MatSlabCount = 0;
  std::int32_t SlabCount = 0;
  std::vector<std::string> LineName;  // grid line names
  std::vector<float> PlanRaList;      // rubble per plan point, 9999.0 = none
  std::vector<TExtraConcreteRec> ExtraConcreteList;
  std::vector<TFixAllRec> FixAllList;
};

struct CalcStore {
  TSpecTypeRec SpecType;
  TSpecTables SpecTables;
  FgHokyoArray FgHokyoSpecs{};

  // Section lists of the input family; per-floor lists indexed by floor.
  SectionLists Sections;
  std::vector<TTateguRec> TategList;
  std::vector<TFittingRec> FittingList;
  std::vector<TFixedFittingRec> FixedFittingList;

  // Footing slope area covered by girders per footing formwork kind 0..99:
  // zeroed and filled by the girder pass, read by the footing pass.
  std::array<float, 100> FootingFormworkDeduction{};
  // Wall connections per formwork kind read by the footing and the
  // footing-column pass: zeroed and filled by the wall pass, which runs
  // after them, so they hold zeros when read.
  std::array<float, 100> FootingWallConnection{};
  std::array<float, 100> BaseColumnWallConnection{};

  // Plans of floors 1..FloorCount (index 0 unused).
  std::vector<FloorPlanData> Plans;

  FloorPlanData& Plan(int f) { return Plans.at(static_cast<std::size_t>(f)); }
  const FloorPlanData& Plan(int f) const { return Plans.at(static_cast<std::size_t>(f)); }
};

// Lower-item rows of sections (the value at the row-code byte, to the
// nearest integer, halves to even).
int MemberTypeRowOf(const TFootingSecRec& s);  // byte 236
int MemberTypeRowOf(const TGirderSecRec& s);   // byte 536
int MemberTypeRowOf(const TWallSecRec& s);     // byte 312
int MemberTypeRowOf(const TSlabSecRec& s);     // byte 412

// The footing-column section made from a column section when
// "BColumnLstNew2.mrn" is missing: the calculation's own byte rule.
TBaseColumnSecRec CalcBaseColumnFromColumn(const TColumnSecRec& c);

}  // namespace mirn::calc
