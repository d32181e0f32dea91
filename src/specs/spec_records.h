#pragma once
// Records of the 仕様 files ("Shiyo*.mrn"). Length texts are
// string[5] ("40d", "0.15m"; empty = not set); WeldFrom fields index the
// rebar names of the input defaults (0 = none).
#include <array>
#include <cstdint>
#include <string>

#include "platform/record.h"

namespace mirn {

// Concrete and 仕様 types per member part and floor, 7,908 bytes
// ("ShiyoTypeNew.mrn"). Names: 101 x string[6], entry k at 7k (concrete
// type k + 1 of the window is entry k); byte 707 reserved; the concrete type
// (0-based name index) of part p, floor f (1..100) at 708 + 400p + 4(f - 1);
// the 仕様 type (0..4) with the same indexing from 4308.
class TSpecTypeRec : public Record<7908> {
 public:
  using Record::Record;
  static constexpr const char* kFileName = "ShiyoTypeNew.mrn";
  static constexpr int kNameEntries = 101, kParts = 9, kFloors = 100;
  static constexpr std::size_t kNames = 0, kNameCap = 6, kNameStride = 7;
  static constexpr std::size_t kReserved = 707;
  static constexpr std::size_t kConcreteType = 708, kSpecType = 4308, kPartStride = 400;
  // Part order of the record.
  enum Part : int {
    kFooting = 0, kBaseColumn, kColumn, kGroundBeam, kGirder, kMatSlab, kSlabOnGrade, kSlab, kWall
  };

  static std::size_t ConcreteTypeOffset(int part, int floor) { return Offset(kConcreteType, part, floor); }
  static std::size_t SpecTypeOffset(int part, int floor) { return Offset(kSpecType, part, floor); }

  // Entry k (0..100).
  std::string ConcreteTypeName(int k) const { return StrAt(NameOffset(k), kNameCap); }
  void SetConcreteTypeName(int k, std::string_view utf8) { SetStrAt(NameOffset(k), kNameCap, utf8); }
  std::int32_t ConcreteType(int part, int floor) const { return GetAt<std::int32_t>(ConcreteTypeOffset(part, floor)); }
  void SetConcreteType(int part, int floor, std::int32_t v) { SetAt<std::int32_t>(ConcreteTypeOffset(part, floor), v); }
  std::int32_t SpecType(int part, int floor) const { return GetAt<std::int32_t>(SpecTypeOffset(part, floor)); }
  void SetSpecType(int part, int floor, std::int32_t v) { SetAt<std::int32_t>(SpecTypeOffset(part, floor), v); }

 private:
  static std::size_t NameOffset(int k) {
    if (k < 0 || k >= kNameEntries) throw std::out_of_range("concrete type name entry");
    return kNameStride * static_cast<std::size_t>(k);
  }
  static std::size_t Offset(std::size_t base, int part, int floor) {
    if (part < 0 || part >= kParts || floor < 1 || floor > kFloors) throw std::out_of_range("spec type entry");
    return base + kPartStride * static_cast<std::size_t>(part) + 4 * static_cast<std::size_t>(floor - 1);
  }
};

// Names of 仕様 types 1..5, 5 x string[20] ("ShiyoNameReg.mrn").
class TSpecNamesRec : public Record<105> {
 public:
  using Record::Record;
  static constexpr std::size_t kCap = 20, kStride = 21;
  std::string Name(int t) const { return StrAt(kStride * Index(t), kCap); }  // t = 0..4
  void SetName(int t, std::string_view utf8) { SetStrAt(kStride * Index(t), kCap, utf8); }
  // "仕様1" .. "仕様5".
  void SetDefaults();

 private:
  static std::size_t Index(int t) {
    if (t < 0 || t > 4) throw std::out_of_range("spec type");
    return static_cast<std::size_t>(t);
  }
};

constexpr std::size_t kLenTextCap = 5;  // string[5] length texts

struct TSpecFootingRec : Record<72> {
  using Record::Record;
  static constexpr std::size_t kWeldFrom = 0, kLapJoint = 4, kHook = 10, kBlindingAllowance = 16,
                               kGravelAllowance = 20, kRubbleAllowance = 24, kExtraLength = 28,
                               kHookFlags = 64;  // 6 texts of 6 bytes, 6 flag bytes
};
struct TSpecBaseColumnRec : Record<40> {
  using Record::Record;
  static constexpr std::size_t kWeldFrom = 0, kLapJoint = 4, kHook = 10, kAllowance = 16,
                               kReservedText = 20, kExtraMain = 26, kExtraHoop = 32, kHookFlags = 38;
};
struct TSpecColumnRec : Record<44> {
  using Record::Record;
  static constexpr std::size_t kWeldFrom = 0, kLapJoint = 4, kHook = 10, kFootExtension = 16,
                               kHeadExtension = 22, kExtraMain = 28, kExtraHoop = 34, kHookFlags = 40;
};
struct TSpecGroundBeamRec : Record<128> {
  using Record::Record;
  static constexpr std::size_t kWeldFrom = 0, kLapJoint = 4, kHook = 10, kWebLapJoint = 16,
                               kBlindingAllowance = 24, kGravelAllowance = 28, kAnchorage = 32,  // 12 texts
                               kExtraTop = 104, kExtraWeb = 110, kHookFlags = 116;                // 10 flags
};
struct TSpecGirderRec : Record<116> {
  using Record::Record;
  static constexpr std::size_t kWeldFrom = 0, kLapJoint = 4, kHook = 10, kWebLapJoint = 16,
                               kAnchorage = 22, kExtraTop = 94, kExtraWeb = 100, kHookFlags = 106;
};
// Mat slab, slab, slab on grade, CS slab and VS slab.
struct TSpecSlabRec : Record<40> {
  using Record::Record;
  static constexpr std::size_t kWeldFrom = 0, kLapJoint = 4, kExtraTop = 10, kAnchorage = 16;  // 4 texts
};
struct TSpecWallRec : Record<80> {
  using Record::Record;
  static constexpr std::size_t kWeldFrom = 0, kLapJoint = 4, kPressureWallLapJoint = 10,
                               kBlindingAllowance = 16, kGravelAllowance = 20, kAnchorage = 24,  // 8 texts
                               kExtraTaper = 72;
};

// The nine records of one 仕様 type in kind order: footing,
// footing column, column, ground beam, girder, mat slab, slab, slab on
// grade, wall. A grade entry is a 12-byte head (string[10] grade name, one
// reserved byte) followed by the kind's record.
namespace spec_layout {
constexpr int kKinds = 9;
constexpr std::size_t kRecordSize[kKinds] = {72, 40, 44, 128, 116, 40, 40, 40, 80};
constexpr std::size_t kBlockOffset[kKinds] = {0, 72, 112, 156, 284, 400, 440, 480, 520};
constexpr std::size_t kGradeBlockOffset[kKinds] = {0, 84, 136, 192, 332, 460, 512, 564, 616};
constexpr std::size_t kBlockSize = 600, kGradeBlockSize = 708;
constexpr std::size_t kGradeHead = 12, kGradeNameCap = 10;
constexpr std::size_t kSlabGradeEntry = 52;
constexpr int kTypes = 5, kGrades = 10;
enum Kind : int { kFooting = 0, kBaseColumn, kColumn, kGroundBeam, kGirder, kMatSlab, kSlab, kSlabOnGrade, kWall };
}  // namespace spec_layout

using TSpecBlockRec = Record<spec_layout::kBlockSize>;            // nine records of one type
using TSpecGradeBlockRec = Record<spec_layout::kGradeBlockSize>;  // nine grade entries
using TSpecSlabGradeRec = Record<spec_layout::kSlabGradeEntry>;   // CS or VS slab grade entry

// One bar of the ground-beam/footing joint reinforcement, 52 bytes.
struct TFgHokyoBarRec : Record<52> {
  using Record::Record;
  static constexpr std::size_t kDia1 = 0, kDia2 = 4, kNum1 = 8, kNum2 = 12, kDiaCount = 16,
                               kIsPitch = 20, kLengthFormula = 21, kFormulaCap = 30;
};

// Joint reinforcement of one 仕様 type, 220 bytes.
class TSpecFgHokyoRec : public Record<220> {
 public:
  using Record::Record;
  static constexpr std::size_t kDepthBound = 0;  // 3 singles
  static constexpr std::size_t kBars = 12;       // range 1 縦Ａ, range 2 縦Ａ, 縦Ｂ, 横Ｃ
  float DepthBound(int i) const { return GetAt<float>(kDepthBound + 4 * static_cast<std::size_t>(i)); }
  TFgHokyoBarRec Bar(int i) const {
    return TFgHokyoBarRec(std::span<const std::uint8_t>(data() + kBars + 52 * static_cast<std::size_t>(i), 52));
  }
};

using FgHokyoArray = std::array<TSpecFgHokyoRec, 5>;
// The program-wide joint records shared by the 仕様 window, its
// joint dialog and the calculation; zero at start.
FgHokyoArray& FgHokyoSpecs();

}  // namespace mirn
