#include "specs/input_defaults_old.h"

#include <cstring>

namespace mirn {

void ConvertOldInputDefaults(const TInputDefaultsOldRec& old, Record<1944>& rec) {
  using New = TInputDefaultsRec;
  using Old = TInputDefaultsOldRec;
  std::uint8_t* dst = rec.Raw().data();
  const std::uint8_t* src = old.data();
  for (int i = 0; i < Old::kRebarEntries; ++i) {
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
  std::memcpy(dst + New::kRubbleThick, src + Old::kTail, Old::kTailSize);
  std::memset(dst + New::kJointFlags, 0, New::kJointFlagCount);
}

}  // namespace mirn
