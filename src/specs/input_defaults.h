#pragma once
// The input-default record: the whole of "RangeMaxNew.mrn" (1,944 bytes). It
// holds the rebar kinds, the formwork kinds, the lower-layer thicknesses per
// member kind, the girder web-bar and tie-bar rule and the joint flags. The
// program keeps one instance for the whole run (InputDefaults()).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/record.h"

namespace mirn {

class TInputDefaultsRec : public Record<1944> {
 public:
  static constexpr std::size_t kFileSize = 1944;
  static constexpr const char* kFileName = "RangeMaxNew.mrn";

  static constexpr int kEntries = 101;            // rebar and formwork tables
  static constexpr std::size_t kRebarNames = 0;   // string[4] x 101, entry i at 5i
  static constexpr std::size_t kRebarNameCap = 4;
  static constexpr std::size_t kRebarNameStride = 5;
  static constexpr std::size_t kRebarMass = 508;  // Single x 101
  static constexpr std::size_t kFormworkNames = 912;  // string[8] x 101, entry k at 912 + 9k
  static constexpr std::size_t kFormworkNameCap = 8;
  static constexpr std::size_t kFormworkNameStride = 9;
  static constexpr std::size_t kBlindingThick = 1824;  // Single x 5
  static constexpr std::size_t kGravelThick = 1844;    // Single x 5
  static constexpr std::size_t kRubbleThick = 1864;
  static constexpr std::size_t kWebDepthFrom1 = 1868;
  static constexpr std::size_t kWebDepthFrom2 = 1872;
  static constexpr std::size_t kWebDepthFrom3 = 1876;
  static constexpr std::size_t kWebDepthTo1 = 1880;
  static constexpr std::size_t kWebDepthTo2 = 1884;
  static constexpr std::size_t kWebBarKind1 = 1888;   // int32 x 4
  static constexpr std::size_t kWebBarCount1 = 1904;  // int32 x 4
  static constexpr std::size_t kTieBarKind = 1920;
  static constexpr std::size_t kTieBarPitch = 1924;
  static constexpr std::size_t kJointFlags = 1928;    // byte x 14
  static constexpr int kJointFlagCount = 14;
  static constexpr int kThicknessKinds = 5;  // footing, girder, mat slab, slab, wall

  TInputDefaultsRec() = default;
  explicit TInputDefaultsRec(const Record<1944>& r) : Record<1944>(r) {}

  // Entries outside 0..100 read as empty or 0 and are not written.
  std::string RebarName(int i) const;
  void SetRebarName(int i, const std::string& utf8);
  float RebarMass(int i) const;
  void SetRebarMass(int i, float kgPerM);
  std::string FormworkName(int k) const;
  void SetFormworkName(int k, const std::string& utf8);

  // kind 0..4: footing, girder, mat slab, slab, wall.
  float BlindingThick(int kind) const { return GetAt<float>(kBlindingThick + 4 * Kind(kind)); }
  void SetBlindingThick(int kind, float m) { SetAt<float>(kBlindingThick + 4 * Kind(kind), m); }
  float GravelThick(int kind) const { return GetAt<float>(kGravelThick + 4 * Kind(kind)); }
  void SetGravelThick(int kind, float m) { SetAt<float>(kGravelThick + 4 * Kind(kind), m); }
  float RubbleThick() const { return Get<float, kRubbleThick>(); }
  void SetRubbleThick(float m) { Set<float, kRubbleThick>(m); }

  float WebDepthFrom1() const { return Get<float, kWebDepthFrom1>(); }
  float WebDepthFrom2() const { return Get<float, kWebDepthFrom2>(); }
  float WebDepthFrom3() const { return Get<float, kWebDepthFrom3>(); }
  float WebDepthTo1() const { return Get<float, kWebDepthTo1>(); }
  float WebDepthTo2() const { return Get<float, kWebDepthTo2>(); }
  void SetWebDepthFrom1(float v) { Set<float, kWebDepthFrom1>(v); }
  void SetWebDepthFrom2(float v) { Set<float, kWebDepthFrom2>(v); }
  void SetWebDepthFrom3(float v) { Set<float, kWebDepthFrom3>(v); }
  void SetWebDepthTo1(float v) { Set<float, kWebDepthTo1>(v); }
  void SetWebDepthTo2(float v) { Set<float, kWebDepthTo2>(v); }
  // n = 1..4
  std::int32_t WebBarKind(int n) const { return GetAt<std::int32_t>(kWebBarKind1 + 4 * (n - 1)); }
  void SetWebBarKind(int n, std::int32_t v) { SetAt<std::int32_t>(kWebBarKind1 + 4 * (n - 1), v); }
  std::int32_t WebBarCount(int n) const { return GetAt<std::int32_t>(kWebBarCount1 + 4 * (n - 1)); }
  void SetWebBarCount(int n, std::int32_t v) { SetAt<std::int32_t>(kWebBarCount1 + 4 * (n - 1), v); }
  std::int32_t TieBarKind() const { return Get<std::int32_t, kTieBarKind>(); }
  void SetTieBarKind(std::int32_t v) { Set<std::int32_t, kTieBarKind>(v); }
  std::int32_t TieBarPitch() const { return Get<std::int32_t, kTieBarPitch>(); }
  void SetTieBarPitch(std::int32_t v) { Set<std::int32_t, kTieBarPitch>(v); }

  // n = 1..14
  std::uint8_t JointFlag(int n) const { return GetAt<std::uint8_t>(kJointFlags + (n - 1)); }
  void SetJointFlag(int n, std::uint8_t v) { SetAt<std::uint8_t>(kJointFlags + (n - 1), v); }

 private:
  static std::size_t Kind(int kind) {
    if (kind < 0 || kind >= kThicknessKinds) throw std::out_of_range("thickness kind");
    return static_cast<std::size_t>(kind);
  }
};

// Sets the built-in defaults: rebar names and masses 0..9, formwork names
// 0..4, blinding and gravel thicknesses, rubble thickness and joint flags.
// Every other byte keeps what it held.
void SetBuiltInInputDefaults(TInputDefaultsRec& rec);

// Reads a "RangeMaxNew.mrn" over rec: a shorter file fills only its leading
// bytes, a longer one is read in its first 1,944 bytes. False when the file
// is missing or unreadable (rec unchanged).
bool ReadInputDefaultsFile(const std::string& path, TInputDefaultsRec& rec);
// Writes the 1,944 bytes of rec as a new file.
bool WriteInputDefaultsFile(const std::string& path, const TInputDefaultsRec& rec);

// The program-wide record.
TInputDefaultsRec& InputDefaults();

// Rebar designation from indices into the rebar names: "D" when both are 0;
// the name of kind1 when kind2 is 0; name1 + "." + name2 when kind2 > 0.
// A negative kind2 or an index outside the table gives an empty text.
std::string RebarText(const TInputDefaultsRec& rec, int kind1, int kind2);
std::string RebarText(int kind1, int kind2);  // from InputDefaults()

}  // namespace mirn
