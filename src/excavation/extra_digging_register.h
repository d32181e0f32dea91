#pragma once
// The extra-digging (余掘) condition register: TYoboriRec, the register file
// "YoboriRegister.mrn" (working and shared copies), its default record, and
// the width a condition gives for an excavation depth.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/record.h"
#include "platform/text.h"

namespace mirn {
class TFormula;
}

namespace mirn::excavation {

namespace yobori_layout {
constexpr std::size_t kSize = 212;
constexpr std::size_t kName = 0;  // string[20]
constexpr std::size_t kNameCap = 20;
constexpr std::size_t kMode = 24;
constexpr std::size_t kRows = 28;
constexpr std::size_t kLimits = 32;     // 5 x float32
constexpr std::size_t kFormulas = 52;   // 5 x string[20]
constexpr std::size_t kFormulaCap = 20;
constexpr std::size_t kCaptions = 157;  // 5 x string[10]
constexpr std::size_t kCaptionCap = 10;
constexpr int kMaxRows = 5;
static_assert(kCaptions == kFormulas + 5 * (kFormulaCap + 1));
static_assert(kCaptions + 5 * (kCaptionCap + 1) == kSize);
}  // namespace yobori_layout

constexpr const char* kRegisterFile = "YoboriRegister.mrn";
constexpr const char* kDefaultConditionName = "積算基準";

// Row modes: 0 = lower limit <= d < upper limit, 1 = lower < d <= upper.
class TYoboriRec : public Record<yobori_layout::kSize> {
 public:
  using Record::Record;
  std::string name() const { return Str<yobori_layout::kName, yobori_layout::kNameCap>(); }
  void set_name(std::string_view utf8) { SetStr<yobori_layout::kName, yobori_layout::kNameCap>(utf8); }
  std::int32_t mode() const { return Get<std::int32_t, yobori_layout::kMode>(); }
  void set_mode(std::int32_t v) { Set<std::int32_t, yobori_layout::kMode>(v); }
  std::int32_t rows() const { return Get<std::int32_t, yobori_layout::kRows>(); }
  void set_rows(std::int32_t v) { Set<std::int32_t, yobori_layout::kRows>(v); }
  float limit(int i) const { return GetAt<float>(yobori_layout::kLimits + 4 * Row(i)); }
  void set_limit(int i, float v) { SetAt<float>(yobori_layout::kLimits + 4 * Row(i), v); }
  std::string formula(int i) const {
    return StrAt(yobori_layout::kFormulas + (yobori_layout::kFormulaCap + 1) * Row(i), yobori_layout::kFormulaCap);
  }
  void set_formula(int i, std::string_view utf8) {
    SetStrAt(yobori_layout::kFormulas + (yobori_layout::kFormulaCap + 1) * Row(i), yobori_layout::kFormulaCap, utf8);
  }
  std::string caption(int i) const {
    return StrAt(yobori_layout::kCaptions + (yobori_layout::kCaptionCap + 1) * Row(i), yobori_layout::kCaptionCap);
  }
  void set_caption(int i, std::string_view utf8) {
    SetStrAt(yobori_layout::kCaptions + (yobori_layout::kCaptionCap + 1) * Row(i), yobori_layout::kCaptionCap, utf8);
  }
  // rows() held to 1..5, for indexing.
  int UsedRows() const;

 private:
  static std::size_t Row(int i) {
    if (i < 0 || i >= yobori_layout::kMaxRows) throw std::out_of_range("condition row beyond 5");
    return static_cast<std::size_t>(i);
  }
};

// "積算基準": below 1.5 m 0.5; to below 5.0 m d*0.3/2+0.5; from 5.0 m d*0.6/2+0.5.
TYoboriRec DefaultYoboriRec();

// The register as the plan store holds it.
struct RegisterGroup {
  std::vector<TYoboriRec> YoboriList;
  int YoboriCur = -1;  // index of the record in hand, -1 = none
};

// Count, then the records. Throws DamagedData on a negative count or a file
// cut short.
std::vector<TYoboriRec> DecodeRegisterFile(std::span<const std::uint8_t> data);
Bytes EncodeRegisterFile(std::span<const TYoboriRec> records);

// Reads the working copy, else the shared copy; when neither yields a record
// the default record is used and written to both copies, and the path of a
// copy that could not be written is added to `unwritten`.
std::vector<TYoboriRec> LoadRegister(const std::string& workPath, const std::string& sharedPath,
                                     std::vector<std::string>* unwritten = nullptr);
bool SaveRegister(const std::string& folder, std::span<const TYoboriRec> records);
// What tells that a copy of the register could not be written, naming the
// file (the program folder's copy as the shared data's).
std::string RegisterUnwrittenMessage(bool shared);

// The row (0-based) of a condition that applies to depth d (m, positive);
// -1 for a mode other than 0 and 1. Mode 0 compares with each limit less
// 0.0001; limits of rows not present count as 9999.
int SelectYoboriRow(const TYoboriRec& rec, double d);
// The formula that applies to depth d; empty for an unknown mode.
std::string YoboriFormulaFor(const TYoboriRec& rec, double d);

extern const char* const kRegisterIndexMessage;

// Extra-digging width for an excavation at Level (m, negative below SL) under
// condition `index`: 0 when the depth is 0 or less; 0 and the message
// kRegisterIndexMessage when the index lies beyond the register; otherwise
// the applying formula evaluated with d, as float32.
float YoboriWidthForLevel(std::span<const TYoboriRec> list, int index, float level, TFormula& formula);

// Checks a typed condition formula: empty when it parses and evaluates to a
// finite number at depths from 0.5 m to 20 m (limits included), else the
// message to show (kBadFormulaMessage, CR LF, the formula).
extern const char* const kBadFormulaMessage;
std::string CheckConditionFormula(std::string_view formulaText);

}  // namespace mirn::excavation
