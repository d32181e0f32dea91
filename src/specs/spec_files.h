#pragma once
// The 仕様 (Shiyo) family of files, read and written as one whole from one
// folder (the working folder or the program folder).
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include "specs/spec_records.h"

namespace mirn {

// What the 仕様 window holds of the files.
struct SpecFiles {
  TSpecTypeRec type;
  TSpecNamesRec names;
  // 仕様 records without grades, per type 0..4 ("Shiyo2.mrn"; type 0
  // also "Shiyo.mrn"), and the CS and VS slab records per type.
  std::array<TSpecBlockRec, spec_layout::kTypes> specs;
  std::array<TSpecSlabRec, spec_layout::kTypes> cantiSpecs;
  std::array<TSpecSlabRec, spec_layout::kTypes> voidSpecs;
  // Grade entries [grade 0..9][type 0..4].
  std::array<std::array<TSpecGradeBlockRec, spec_layout::kTypes>, spec_layout::kGrades> grades;
  std::array<std::array<TSpecSlabGradeRec, spec_layout::kTypes>, spec_layout::kGrades> cantiGrades;
  std::array<std::array<TSpecSlabGradeRec, spec_layout::kTypes>, spec_layout::kGrades> voidGrades;

  SpecFiles() { names.SetDefaults(); }

  // The record of kind k (spec_layout::Kind) of type t (0..4), without grade.
  template <typename R>
  R Spec(int t, int k) const {
    return R(std::span<const std::uint8_t>(specs.at(t).data() + spec_layout::kBlockOffset[Kind(k, R::kSize)], R::kSize));
  }
  template <typename R>
  void SetSpec(int t, int k, const R& r) {
    std::memcpy(specs.at(t).Raw().data() + spec_layout::kBlockOffset[Kind(k, R::kSize)], r.data(), R::kSize);
  }
  // The record of the grade entry of grade g (0..9), type t, kind k.
  template <typename R>
  R Grade(int g, int t, int k) const {
    const std::size_t off = spec_layout::kGradeBlockOffset[Kind(k, R::kSize)] + spec_layout::kGradeHead;
    return R(std::span<const std::uint8_t>(grades.at(g).at(t).data() + off, R::kSize));
  }
  template <typename R>
  void SetGrade(int g, int t, int k, const R& r) {
    const std::size_t off = spec_layout::kGradeBlockOffset[Kind(k, R::kSize)] + spec_layout::kGradeHead;
    std::memcpy(grades.at(g).at(t).Raw().data() + off, r.data(), R::kSize);
  }
  std::string GradeName(int g, int t, int k) const {
    return grades.at(g).at(t).StrAt(spec_layout::kGradeBlockOffset[Kind(k, 0)], spec_layout::kGradeNameCap);
  }
  void SetGradeName(int g, int t, int k, std::string_view utf8) {
    grades.at(g).at(t).SetStrAt(spec_layout::kGradeBlockOffset[Kind(k, 0)], spec_layout::kGradeNameCap, utf8);
  }

 private:
  // Checks the kind and, when size is given, that the record type fits it.
  static std::size_t Kind(int k, std::size_t size) {
    if (k < 0 || k >= spec_layout::kKinds) throw std::out_of_range("shiyo kind");
    if (size != 0 && size != spec_layout::kRecordSize[k]) throw std::invalid_argument("record of another kind");
    return static_cast<std::size_t>(k);
  }
};

// File names of the family.
namespace spec_files {
inline constexpr const char* kType = "ShiyoTypeNew.mrn";
inline constexpr const char* kNames = "ShiyoNameReg.mrn";
inline constexpr const char* kSpec1 = "Shiyo.mrn";
inline constexpr const char* kCanti1 = "ShiyoCanti.mrn";
inline constexpr const char* kVoid1 = "ShiyoVoid.mrn";
inline constexpr const char* kSpec2 = "Shiyo2.mrn";
inline constexpr const char* kCanti2 = "Shiyo2Canti.mrn";
inline constexpr const char* kVoid2 = "Shiyo2Void.mrn";
inline constexpr const char* kFgHokyo = "ShiyoFgHokyo.mrn";
inline constexpr const char* kGrades = "ShiyoKikaku.mrn";
inline constexpr const char* kCantiGrades = "ShiyoKikakuCanti.mrn";
inline constexpr const char* kVoidGrades = "ShiyoKikakuVoid.mrn";
// The joint records the calculation reads, laid out as kFgHokyo.
inline constexpr const char* kFgHokyoCalc = "ShiyoFgHokyo3X.mrn";
}  // namespace spec_files

// Reads the family from folder into data and the joint records into fg.
// Missing files take their fallbacks (CS and VS slabs from the slab, grade 0
// from the records without grades); a short file fills what it holds.
void LoadShiyoFiles(const std::string& folder, SpecFiles& data, FgHokyoArray& fg = FgHokyoSpecs());

// Writes the whole family into folder as one set (none is replaced when one
// cannot be written; std::runtime_error names it). Durable for the shared
// data, which no save copies: on the disk when it returns.
void SaveShiyoFiles(const std::string& folder, const SpecFiles& data, const FgHokyoArray& fg = FgHokyoSpecs(),
                    bool durable = false);

// Reads "ShiyoTypeNew.mrn" of a folder; false when missing.
bool ReadSpecTypeFile(const std::string& folder, TSpecTypeRec& rec);
// Reads every concrete-type name; a name longer than its field throws
// DamagedData naming "ShiyoTypeNew.mrn".
void CheckConcreteTypeNames(const TSpecTypeRec& rec);
// Reads five joint records from a file of the "ShiyoFgHokyo.mrn" layout;
// false when missing.
bool ReadFgHokyoFile(const std::string& path, FgHokyoArray& fg);

// The folder the 仕様 window opens: asks whether the project's own
// data are wanted when the working folder has "ShiyoTypeNew.mrn".
// *captionSuffix receives "( <project> )" or "( 共有 )".
std::string ChooseShiyoFolder(const std::string& workPath, const std::string& sharedPath,
                              const std::string& projectName, std::string* captionSuffix);

// The two questions of closing the window; writes into each folder the user
// agrees to. Returns how many folders were written.
int SaveShiyoOnClose(const std::string& workPath, const std::string& sharedPath,
                     const std::string& projectName, const SpecFiles& data,
                     const FgHokyoArray& fg = FgHokyoSpecs());

}  // namespace mirn
