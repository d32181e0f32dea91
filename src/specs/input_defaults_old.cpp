/*
 * Rebuilds an old 344-byte defaults record as the current 1944-byte one by copying blocks between
 * fixed offsets, and does this for a folder on disk. The folder routine gives up when the new file
 * already exists, so later edits there are not overwritten; otherwise it reads, converts and
 * writes in that order.
 */
#include "specs/input_defaults_old.h"

#include <cstring>

#include "platform/files.h"

namespace mirn {

void ConvertOldInputDefaults(const TInputDefaultsOldRec& old, Record<1944>& rec) {
  using New = TInputDefaultsRec;
  using Old = TInputDefaultsOldRec;
  std::uint8_t* dst = rec.Raw().data();
  const std::uint8_t* src = old.data();
  for (int i = 0; i < Old::kRebarEntries; ++i) {
    // Five bytes are the length byte and four characters; the target step comes from the new
    // record's own stride.
    std::memcpy(dst + New::kRebarNames + New::kRebarNameStride * i, src + Old::kRebarNames + Old::kRebarNameStride * i,
                5);
    std::memcpy(dst + New::kRebarMass + 4 * i, src + Old::kRebarMass + 4 * i, 4);
  }
  for (int k = 0; k < Old::kFormworkEntries; ++k) {
    std::memcpy(dst + New::kFormworkNames + New::kFormworkNameStride * k,
                src + Old::kFormworkNames + Old::kFormworkNameStride * k, 9);
  }
  std::memcpy(dst + New::kBlindingThick, src + Old::kBlindingThick, 20);
  std::memcpy(dst + New::kGravelThick, src + Old::kGravelThick, 20);
  // These 64 bytes run from 280 to 344, the end of the old record.
  std::memcpy(dst + New::kRubbleThick, src + Old::kTail, Old::kTailSize);
  std::memset(dst + New::kJointFlags, 0, New::kJointFlagCount);
}

}  // namespace mirn

namespace mirn {

bool ConvertInputDefaultsFolder(const std::string& folderPath, Record<1944>& rec) {
  std::string folder = folderPath;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (files::FileExists(folder + TInputDefaultsRec::kFileName)) return false;
  auto data = files::ReadFile(folder + TInputDefaultsOldRec::kFileName);
  if (!data) return false;
  // A short file is filled up with zeros and a longer one cut, so the copies above stay inside the
  // buffer.
  data->resize(TInputDefaultsOldRec::kSize, 0);
  ConvertOldInputDefaults(TInputDefaultsOldRec(*data), rec);
  return files::WriteFileAtomic(folder + TInputDefaultsRec::kFileName, Bytes(rec.Raw().begin(), rec.Raw().end()));
}

}  // namespace mirn
