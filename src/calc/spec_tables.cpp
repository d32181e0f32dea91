#include "calc/spec_tables.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/short_text.h"

namespace mirn::calc {

TSpecTables::TSpecTables() : bytes_(kBlock1Size + kBlock2Size, 0) {}

std::size_t TSpecTables::RecordOffset(SpecPart part, int a, int b, int c) {
  const int p = static_cast<int>(part);
  if (p < 0 || p >= kParts || a < 0 || a >= kEntries || b < 0 || b >= kTypes || c < 0 || c >= kColumns) {
    throw std::out_of_range("仕様 table entry");
  }
  std::size_t off = kGroupSize * static_cast<std::size_t>((5 * a + b) * 11 + c);
  for (int k = 0; k < p; ++k) off += kRecordSize[static_cast<std::size_t>(k)];
  return off;
}

std::size_t TSpecTables::PrefixOffset(SpecPart part, int b, int c) {
  const int p = static_cast<int>(part);
  if (p < 0 || p >= kParts || b < 0 || b >= kTypes || c < 0 || c >= kColumns) {
    throw std::out_of_range("仕様 prefix entry");
  }
  return kBlock1Size + kPrefixStride * static_cast<std::size_t>((b * kColumns + c) * kParts + p);
}

std::span<const std::uint8_t> TSpecTables::Record(SpecPart part, int a, int b, int c) const {
  return std::span<const std::uint8_t>(bytes_.data() + RecordOffset(part, a, b, c),
                                       kRecordSize[static_cast<std::size_t>(part)]);
}

namespace {
template <typename T>
T LoadField(std::span<const std::uint8_t> rec, std::size_t off) {
  if (off + sizeof(T) > rec.size()) throw std::out_of_range("仕様 record field");
  return bytes::Load<T>(rec.data() + off);
}
}  // namespace

float TSpecTables::SingleAt(SpecPart part, int a, int b, int c, std::size_t off) const {
  return LoadField<float>(Record(part, a, b, c), off);
}
std::int32_t TSpecTables::Int32At(SpecPart part, int a, int b, int c, std::size_t off) const {
  return LoadField<std::int32_t>(Record(part, a, b, c), off);
}
std::uint8_t TSpecTables::ByteAt(SpecPart part, int a, int b, int c, std::size_t off) const {
  return LoadField<std::uint8_t>(Record(part, a, b, c), off);
}

std::string TSpecTables::Prefix(SpecPart part, int b, int c) const {
  return LenientShortText(bytes_.data() + PrefixOffset(part, b, c), kPrefixCap);
}

void TSpecTables::Load(std::span<const std::uint8_t> data) {
  Clear();
  std::copy_n(data.begin(), std::min(data.size(), bytes_.size()), bytes_.begin());
}

void TSpecTables::Clear() { std::fill(bytes_.begin(), bytes_.end(), 0); }

}  // namespace mirn::calc
