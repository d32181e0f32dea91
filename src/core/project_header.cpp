#include "core/project_header.h"

#include <algorithm>
#include <cstring>

#include "core/short_text.h"
#include "platform/files.h"

namespace mirn {

std::string TProjectHeaderRec::ProjectTitle() const {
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

bool ReadProjectHeaderFile(const std::string& path, TProjectHeaderRec& rec) {
  auto data = files::ReadFile(path);
  if (!data) return false;
  rec.Clear();
  std::memcpy(rec.Raw().data(), data->data(), std::min(data->size(), TProjectHeaderRec::kFileSize));
  return true;
}

}  // namespace mirn
