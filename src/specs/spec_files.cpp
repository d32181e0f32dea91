/*
 * Moves the 仕様 data between memory and a folder of fixed-layout record files, and asks the user
 * which folder to use on opening and closing. Loading runs from the basic records to those derived
 * from them, because a missing slab or grade file is filled from data read before it. Saving puts
 * the records into buffers in the same order the reading expects and hands them to one file set.
 * The joint records travel beside SpecFiles as a separate array, by default the one FgHokyoSpecs
 * holds.
 */
#include "specs/spec_files.h"

#include <cstring>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "specs/record_files.h"

namespace mirn {

namespace sl = spec_layout;

// One array for the whole program, built at the first call; callers share it and see each other's
// changes.
FgHokyoArray& FgHokyoSpecs() {
  static FgHokyoArray specs{};
  return specs;
}

void TSpecNamesRec::SetDefaults() {
  for (int t = 0; t < 5; ++t) SetName(t, "仕様" + std::to_string(t + 1));
}

namespace {

// Reads up to size bytes of a file into dst; false when the file is missing.
bool ReadInto(const std::string& folder, const char* name, std::uint8_t* dst, std::size_t size) {
  return ReadFixedFile(files::Join(folder, name), dst, size);
}

// A file that is a sequence of equal records.
template <typename R, std::size_t M>
bool ReadSeries(const std::string& folder, const char* name, std::array<R, M>& recs) {
  // An existing file counts as read however short it is, so it sets off no fallback. A last
  // partial record overwrites only its first bytes; later records keep what they held.
  auto data = ListFileReader(folder).Open(name);
  if (!data) return false;
  for (std::size_t i = 0; i < M; ++i) {
    std::size_t off = i * R::kSize;
    if (off >= data->size()) break;
    std::size_t n = std::min(R::kSize, data->size() - off);
    std::memcpy(recs[i].Raw().data(), data->data() + off, n);
  }
  return true;
}

template <typename R, std::size_t T, std::size_t G>
bool ReadGradeSeries(const std::string& folder, const char* name, std::array<std::array<R, T>, G>& recs) {
  std::array<R, T * G> flat{};
  // The file runs by grade, then type: with five types, grade 2 type 3 is record 13. The current
  // records go in first so that a short file leaves the rest unchanged.
  for (std::size_t g = 0; g < G; ++g)
    for (std::size_t t = 0; t < T; ++t) flat[g * T + t] = recs[g][t];
  if (!ReadSeries(folder, name, flat)) return false;
  for (std::size_t g = 0; g < G; ++g)
    for (std::size_t t = 0; t < T; ++t) recs[g][t] = flat[g * T + t];
  return true;
}

template <typename R>
void Append(Bytes& out, const R& r) {
  out.insert(out.end(), r.Raw().begin(), r.Raw().end());
}

TSpecSlabRec SlabOfBlock(const TSpecBlockRec& block) {
  return TSpecSlabRec(std::span<const std::uint8_t>(block.data() + sl::kBlockOffset[sl::kSlab], 40));
}

// The offset is that of the entry's start, without kGradeHead added, so the name head is copied
// along with the fields.
TSpecSlabGradeRec SlabOfGradeBlock(const TSpecGradeBlockRec& block) {
  return TSpecSlabGradeRec(
      std::span<const std::uint8_t>(block.data() + sl::kGradeBlockOffset[sl::kSlab], sl::kSlabGradeEntry));
}

}  // namespace

void LoadShiyoFiles(const std::string& folder, SpecFiles& data, FgHokyoArray& fg) {
  ReadInto(folder, spec_files::kType, data.type.Raw().data(), TSpecTypeRec::kSize);
  ReadInto(folder, spec_files::kNames, data.names.Raw().data(), TSpecNamesRec::kSize);

  ReadInto(folder, spec_files::kSpec1, data.specs[0].Raw().data(), sl::kBlockSize);
  // The first record of this file replaces type 0 read just above; without the file, that one
  // stands.
  ReadSeries(folder, spec_files::kSpec2, data.specs);
  if (!ReadSeries(folder, spec_files::kCanti2, data.cantiSpecs)) {
    for (int t = 0; t < sl::kTypes; ++t) data.cantiSpecs[t] = SlabOfBlock(data.specs[t]);
  }
  if (!ReadSeries(folder, spec_files::kVoid2, data.voidSpecs)) {
    for (int t = 0; t < sl::kTypes; ++t) data.voidSpecs[t] = SlabOfBlock(data.specs[t]);
  }
  ReadSeries(folder, spec_files::kFgHokyo, fg);

  // Grades start from fresh records, so that nothing of a folder loaded earlier shows through a
  // missing or short file.
  for (auto& g : data.grades) g.fill(TSpecGradeBlockRec());
  for (auto& g : data.cantiGrades) g.fill(TSpecSlabGradeRec());
  for (auto& g : data.voidGrades) g.fill(TSpecSlabGradeRec());
  if (!ReadGradeSeries(folder, spec_files::kGrades, data.grades)) {
    // Grade 0 from the records without grades: empty head, same fields.
    for (int t = 0; t < sl::kTypes; ++t) {
      for (int k = 0; k < sl::kKinds; ++k) {
        std::memcpy(data.grades[0][t].Raw().data() + sl::kGradeBlockOffset[k] + sl::kGradeHead,
                    data.specs[t].data() + sl::kBlockOffset[k], sl::kRecordSize[k]);
      }
    }
  }
  // Runs after the grade 0 fallback above, so slab entries built there reach the CS and VS arrays
  // too.
  if (!ReadGradeSeries(folder, spec_files::kCantiGrades, data.cantiGrades)) {
    for (int g = 0; g < sl::kGrades; ++g)
      for (int t = 0; t < sl::kTypes; ++t) data.cantiGrades[g][t] = SlabOfGradeBlock(data.grades[g][t]);
  }
  if (!ReadGradeSeries(folder, spec_files::kVoidGrades, data.voidGrades)) {
    for (int g = 0; g < sl::kGrades; ++g)
      for (int t = 0; t < sl::kTypes; ++t) data.voidGrades[g][t] = SlabOfGradeBlock(data.grades[g][t]);
  }
}

void SaveShiyoFiles(const std::string& folder, const SpecFiles& data, const FgHokyoArray& fg, bool durable) {
  FileSet set(folder);
  if (durable) set.Durable();
  auto one = [](const auto& r) {
    Bytes b;
    Append(b, r);
    return b;
  };
  set.Add(spec_files::kType, one(data.type));
  set.Add(spec_files::kNames, one(data.names));
  // Type 0 is written twice: alone here and as the first record of the series files below.
  set.Add(spec_files::kSpec1, one(data.specs[0]));
  set.Add(spec_files::kCanti1, one(data.cantiSpecs[0]));
  set.Add(spec_files::kVoid1, one(data.voidSpecs[0]));
  Bytes spec2, canti2, void2, hokyo, grades, cantiGrades, voidGrades;
  for (int t = 0; t < sl::kTypes; ++t) {
    Append(spec2, data.specs[t]);
    Append(canti2, data.cantiSpecs[t]);
    Append(void2, data.voidSpecs[t]);
    Append(hokyo, fg[t]);
  }
  for (int g = 0; g < sl::kGrades; ++g) {
    for (int t = 0; t < sl::kTypes; ++t) {
      Append(grades, data.grades[g][t]);
      Append(cantiGrades, data.cantiGrades[g][t]);
      Append(voidGrades, data.voidGrades[g][t]);
    }
  }
  set.Add(spec_files::kSpec2, std::move(spec2));
  set.Add(spec_files::kCanti2, std::move(canti2));
  set.Add(spec_files::kVoid2, std::move(void2));
  set.Add(spec_files::kFgHokyo, std::move(hokyo));
  set.Add(spec_files::kGrades, std::move(grades));
  set.Add(spec_files::kCantiGrades, std::move(cantiGrades));
  set.Add(spec_files::kVoidGrades, std::move(voidGrades));
  set.Commit();
}

bool ReadSpecTypeFile(const std::string& folder, TSpecTypeRec& rec) {
  return ReadInto(folder, spec_files::kType, rec.Raw().data(), TSpecTypeRec::kSize);
}

void CheckConcreteTypeNames(const TSpecTypeRec& rec) {
  ReadingFile(spec_files::kType, [&] {
    // The names are dropped; reading them is the check, since an oversized one throws.
    for (int k = 0; k < TSpecTypeRec::kNameEntries; ++k) rec.ConcreteTypeName(k);
  });
}

bool ReadFgHokyoFile(const std::string& path, FgHokyoArray& fg) {
  // The temporary name lives until the call has returned, so the pointer holds.
  return ReadSeries(files::ParentFolder(path), files::FileName(path).c_str(), fg);
}

std::string ChooseShiyoFolder(const std::string& workPath, const std::string& sharedPath,
                              const std::string& projectName, std::string* captionSuffix) {
  std::string shared = "( 共有 )";
  if (!files::FileExists(files::Join(workPath, spec_files::kType))) {
    if (captionSuffix) *captionSuffix = shared;
    return sharedPath;
  }
  // Any answer but Yes leads to the shared folder below; without the project's own type file the
  // question is not asked at all.
  DialogResult r = Dialogs().Ask(DialogKind::Confirmation,
                                 "仕様データは( " + projectName + " )用のデータを呼び込みますか？\r\n"
                                 "     [いいえ]の場合は共有データを呼び込みます...",
                                 DialogButtons::YesNo, false);
  if (r == DialogResult::Yes) {
    if (captionSuffix) *captionSuffix = "( " + projectName + " )";
    return workPath;
  }
  if (captionSuffix) *captionSuffix = shared;
  return sharedPath;
}

// The two questions are independent: agreeing to both gives 2, or 1 when one folder fails.
int SaveShiyoOnClose(const std::string& workPath, const std::string& sharedPath,
                     const std::string& projectName, const SpecFiles& data, const FgHokyoArray& fg) {
  int written = 0;
  // A folder that cannot be written is reported; the other is still offered.
  auto save = [&](const std::string& folder) {
    try {
      // Durable goes by comparing paths, so a working folder equal to the shared one is saved
      // durably too.
      SaveShiyoFiles(folder, data, fg, folder == sharedPath);
      ++written;
    } catch (const std::runtime_error& e) {
      Dialogs().Error(e.what(), false);
    }
  };
  if (Dialogs().Ask(DialogKind::Confirmation,
                    "この仕様データを( " + projectName + " )のデータと同じ場所に保存しますか？",
                    DialogButtons::YesNo, false) == DialogResult::Yes) {
    save(workPath);
  }
  if (Dialogs().Ask(DialogKind::Confirmation, "この仕様データを共有データとして保存しますか？",
                    DialogButtons::YesNo, false) == DialogResult::Yes) {
    save(sharedPath);
  }
  return written;
}

}  // namespace mirn
