/*
 * Reads the project header record from disk, checks it and hands out its title and levels. Reading
 * accepts a file of any length and reports the size, which the caller passes to
 * CheckProjectHeader, where a short file is refused. The accessors tolerate damage by returning an
 * empty title or a zero level.
 */
#include "core/project_header.h"

#include <algorithm>
#include <cstring>

#include "core/short_text.h"
#include "platform/files.h"

namespace mirn {

std::string TProjectHeaderRec::ProjectTitle() const {
  if (SectionNameDamaged(data() + kProjectTitle, kProjectTitleCap)) return {};
  return LenientShortText(data() + kProjectTitle, kProjectTitleCap);
}

float TProjectHeaderRec::FloorLevel(int f) const {
  if (f < 0 || f >= kFloorLevelCount) return 0.0f;
  return GetAt<float>(kFloorLevels + 4 * static_cast<std::size_t>(f));
}

float TProjectHeaderRec::SlabLevel(int f) const {
  if (f < 0 || f >= kSlabLevelCount) return 0.0f;
  return GetAt<float>(kSlabLevels + 4 * static_cast<std::size_t>(f));
}

bool ReadProjectHeaderFile(const std::string& path, TProjectHeaderRec& rec, std::size_t* fileSize) {
  auto data = files::ReadFile(path);
  if (!data) return false;
  // Cleared first so that a short file leaves no old bytes behind its end; bytes beyond kFileSize
  // are ignored. When the file cannot be read, rec keeps its contents.
  rec.Clear();
  std::copy_n(data->begin(), std::min(data->size(), TProjectHeaderRec::kFileSize), rec.Raw().begin());
  if (fileSize) *fileSize = data->size();
  return true;
}

void CheckProjectHeader(const TProjectHeaderRec& h, std::size_t fileSize) {
  ReadingFile(TProjectHeaderRec::kFileName, [&] {
    if (fileSize < TProjectHeaderRec::kFileSize) {
      throw DamagedData("ファイルが " + std::to_string(fileSize) + " バイトしかありません（" +
                        std::to_string(TProjectHeaderRec::kFileSize) + " バイト必要です）。");
    }
    // The title's first byte is its length.
    if (h.data()[TProjectHeaderRec::kProjectTitle] > TProjectHeaderRec::kProjectTitleCap)
      throw DamagedData("物件名の長さが壊れています。");
    CheckSectionName(h.data() + TProjectHeaderRec::kProjectTitle, TProjectHeaderRec::kProjectTitleCap, "物件名");
    CheckedValue(h.BuildingArea(), kMaxArea, "建築面積");
    // The floors of the table and the one above the top floor.
    const std::int64_t top = std::int64_t{h.Basements()} + h.Floors() + h.Penthouses() + 2;
    for (int f = 0; f <= top && f < TProjectHeaderRec::kFloorLevelCount; ++f)
      CheckedValue(h.FloorLevel(f), kMaxMetres, std::to_string(f) + " 階のレベル");
    for (int f = 0; f <= top && f < TProjectHeaderRec::kSlabLevelCount; ++f)
      CheckedValue(h.SlabLevel(f), kMaxMetres, std::to_string(f) + " 階のSL-GL");
  });
}

}  // namespace mirn
