#include "lists/section_records.h"

#include "platform/text.h"

namespace mirn {

void NormalizeRebarEntry(const TRebarEntryRec& src, TRebarEntryRec& dst) {
  TRebarEntryRec out = src;
  if (out.Kind1() == 0) out.SetValue1(0);
  if (out.Kind2() == 0) out.SetValue2(0);
  dst = out;
}

bool TSlabSecRec::IsVoidName() const { return AsciiUpper(Name()).starts_with("VS"); }

TRebarEntryRec TSlabVoidRec::Rebar(std::size_t i) const {
  if (i >= 12) throw std::out_of_range("supplement rebar row");
  std::size_t off = kRebarAt[i / 4] + 28 * (i % 4);
  return TRebarEntryRec(std::span<const std::uint8_t>(data() + off, 28));
}

void TSlabVoidRec::SetRebar(std::size_t i, const TRebarEntryRec& e) {
  if (i >= 12) throw std::out_of_range("supplement rebar row");
  std::size_t off = kRebarAt[i / 4] + 28 * (i % 4);
  std::memcpy(Raw().data() + off, e.data(), 28);
}

void TSlabVoidRec::NormalizeRebarRows() {
  for (std::size_t i = 0; i < 12; ++i) {
    TRebarEntryRec e = Rebar(i);
    NormalizeRebarEntry(e, e);
    SetRebar(i, e);
  }
}

TSlabVoidRec TSlabVoidRec::NewSupplement(bool matSlab) {
  TSlabVoidRec r;
  for (std::size_t k = 0; k < 4; ++k) r.SetStrAt(kEndTopA + 11 * k, kEndCap, "S/4");
  if (matSlab) r.Set<std::uint8_t, kFlag0>(1);
  return r;
}

}  // namespace mirn
