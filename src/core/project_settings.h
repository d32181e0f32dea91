#pragma once
// Program-wide records read from small project and program-folder files:
// the lower-item tables ("RangeBelowItem.mrn"), the plan-input settings
// ("InpCond.mrn"), the three misc-kind names ("ZatsuName.mrn"), the wall mode
// ("Kabe5555.mrn") and the display colours ("Color.Mrn").
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/record.h"

namespace mirn {

// --- "RangeBelowItem.mrn": 1,350 bytes, no counts ---------------------------

// One row of the lower-item table: 10 Int32 item codes, then 10 Single
// factors, factor s belonging to code s (slots 1..10).
class TLowerItemRow : public Record<80> {
 public:
  static constexpr std::size_t kCodes = 0;
  static constexpr std::size_t kFactors = 40;
  static constexpr int kSlots = 10;
  std::int32_t Code(int slot) const { return GetAt<std::int32_t>(kCodes + 4 * Slot(slot)); }
  void SetCode(int slot, std::int32_t v) { SetAt<std::int32_t>(kCodes + 4 * Slot(slot), v); }
  float Factor(int slot) const { return GetAt<float>(kFactors + 4 * Slot(slot)); }
  void SetFactor(int slot, float v) { SetAt<float>(kFactors + 4 * Slot(slot), v); }

 private:
  static std::size_t Slot(int slot) {
    if (slot < 1 || slot > kSlots) throw std::out_of_range("lower-item slot");
    return static_cast<std::size_t>(slot - 1);
  }
};

struct LowerItemTables {
  static constexpr const char* kFileName = "RangeBelowItem.mrn";
  static constexpr std::size_t kFileSize = 1350;
  static constexpr std::size_t kNames = 0;  // string[10] x 10
  static constexpr std::size_t kNameCap = 10;
  static constexpr std::size_t kKinds = 110;  // Int32 x 10
  static constexpr std::size_t kRows = 150;   // 80 bytes x 15
  static constexpr int kItems = 10;
  static constexpr int kRowCount = 15;

  // Index 0 unused: items 1..10, rows 1..15.
  std::array<std::string, kItems + 1> LowerItemNames;
  std::array<std::int32_t, kItems + 1> LowerItemKinds{};
  std::array<TLowerItemRow, kRowCount + 1> LowerItemTable;

  void Clear() { *this = LowerItemTables(); }
};

// Reads the three sections over cleared tables. False when the file is
// missing; DamagedData naming the file when it is shorter than its 1,350
// bytes, a name is no name (SectionNameDamaged) or a factor is no number
// within ±10,000 (the tables are then cleared).
bool ReadLowerItemFile(const std::string& path, LowerItemTables& tables);

struct LowerThicknesses {
  float Thick1 = 0, Thick2 = 0, Thick3 = 0, ThickRest = 0;
};

// Lower-item thicknesses of member type t (row t of the lower-item table):
// item codes 1, 2, 3 set their own value, codes above 3 add to ThickRest;
// items whose name is empty, codes 0 and below, and rows outside 1..15 give 0.
LowerThicknesses LowerItemThicknesses(const LowerItemTables& tables, int t);

// A section's member type as a row number (the float rounded, halves to even).
int MemberTypeRow(float value);

// --- "InpCond.mrn" (program folder): 52 bytes --------------------------------

class TInpCondRec : public Record<52> {
 public:
  static constexpr const char* kFileName = "InpCond.mrn";
  static constexpr std::size_t kFileSize = 52;
  static constexpr std::size_t kChangeGirderTops = 0;  // 1: girder tops follow column heights
  static constexpr std::size_t kRedrawEveryInput = 1;  // 1: redraw after every input
  static constexpr std::size_t kFlags = 2;             // 7 further flags
  static constexpr std::size_t kReserved = 9;
  static constexpr std::size_t kValues = 12;            // 10 x 4 bytes
  static constexpr std::size_t kCalcValue = 32;         // the Single the calculation reads

  std::uint8_t ChangeGirderTops() const { return Get<std::uint8_t, kChangeGirderTops>(); }
  void SetChangeGirderTops(std::uint8_t v) { Set<std::uint8_t, kChangeGirderTops>(v); }
  std::uint8_t RedrawEveryInput() const { return Get<std::uint8_t, kRedrawEveryInput>(); }
  void SetRedrawEveryInput(std::uint8_t v) { Set<std::uint8_t, kRedrawEveryInput>(v); }
  float CalcValue() const { return Get<float, kCalcValue>(); }

  // Bytes 0 to 9 = 1, everything else 0.
  void SetDefaults();
};

// Reads the file's bytes over rec (a short file only its leading bytes).
bool ReadInpCondFile(const std::string& path, TInpCondRec& rec);
bool WriteInpCondFile(const std::string& path, const TInpCondRec& rec);

// --- "ZatsuName.mrn": three string[10] at the start of the file ----------------

struct MiscKindNames {
  static constexpr const char* kFileName = "ZatsuName.mrn";
  static constexpr std::size_t kNameCap = 10;
  static constexpr int kCount = 3;
  std::string ZatsuName1 = "雑１";
  std::string ZatsuName2 = "雑２";
  std::string ZatsuName3 = "雑３";

  std::string& operator[](int k);  // k = 1..3
  const std::string& operator[](int k) const;
};

// Reads the names the file holds whole; DamagedData, none changed, for a damaged one.
bool ReadMiscKindNames(const std::string& path, MiscKindNames& names);
bool WriteMiscKindNames(const std::string& path, const MiscKindNames& names);

// --- "Kabe5555.mrn": one Int32 ------------------------------------------------

inline constexpr const char* kWallModeFile = "Kabe5555.mrn";
inline constexpr std::int32_t kAlternativeWallMode = 5555;
// The Int32 the file holds; nullopt when it is missing or shorter than 4 bytes.
std::optional<std::int32_t> ReadWallModeFile(const std::string& path);

// --- "Color.Mrn" (program folder): two lines of decimal integers ---------------

inline constexpr const char* kColorFile = "Color.Mrn";
inline constexpr std::int32_t kDefaultMsgBoxColor = 0x00E2FBFE;
inline constexpr std::int32_t kStandardPlanColor = 0x00E9DBB8;
inline constexpr std::int32_t kGreyColor = 0x00C0C0C0;

struct DisplayColors {
  std::int32_t PlanColor = 0;
  std::int32_t MsgBoxColor = kDefaultMsgBoxColor;
};
// The two colours of the file; nullopt when it is missing, has fewer than two
// lines or a line that is not a whole number.
std::optional<DisplayColors> ReadColorFile(const std::string& path);
bool WriteColorFile(const std::string& path, const DisplayColors& colors);

}  // namespace mirn
