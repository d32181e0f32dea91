/*
 * Reads fields and name prefixes out of one raw byte image by computed offsets, without unpacking
 * it into structures. The typed getters go through Record, which checks the indices and limits the
 * view to one part; LoadField then checks the field against that view. Before Load, or after
 * Clear, the same calls succeed and read zeros.
 */
#include "calc/spec_tables.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/short_text.h"

namespace mirn::calc {

std::size_t TSpecTables::RecordOffset(SpecPart part, int a, int b, int c) {
  const int p = static_cast<int>(part);
  if (p < 0 || p >= kParts || a < 0 || a >= kEntries || b < 0 || b >= kTypes || c < 0 || c >= kColumns) {
    throw std::out_of_range("仕様 table entry");
  }
  // For Column with a=1, b=2, c=3 the group is 7 * 11 + 3 = 80, at 296,960; the four parts before
  // it add 1,528, giving 298,488.
  std::size_t off = kGroupSize * static_cast<std::size_t>((5 * a + b) * 11 + c);
  for (int k = 0; k < p; ++k) off += kRecordSize[static_cast<std::size_t>(k)];
  return off;
}

std::size_t TSpecTables::PrefixOffset(SpecPart part, int b, int c) {
  const int p = static_cast<int>(part);
  if (p < 0 || p >= kParts || b < 0 || b >= kTypes || c < 0 || c >= kColumns) {
    throw std::out_of_range("仕様 prefix entry");
  }
  // The part varies fastest, then c, then b.
  return kBlock1Size + kPrefixStride * static_cast<std::size_t>((b * kColumns + c) * kParts + p);
}

namespace {
// What a record or prefix of tables not loaded reads.
constexpr std::array<std::uint8_t, *std::max_element(TSpecTables::kRecordSize.begin(),
                                                     TSpecTables::kRecordSize.end())>
    kZeroRecord{};
}  // namespace

std::span<const std::uint8_t> TSpecTables::Record(SpecPart part, int a, int b, int c) const {
  const std::size_t off = RecordOffset(part, a, b, c);
  const std::size_t size = kRecordSize[static_cast<std::size_t>(part)];
  // The zero record is as long as the largest part, so any part's size fits. The offset is
  // computed first, so bad indices throw even when nothing is loaded.
  if (!bytes_) return std::span<const std::uint8_t>(kZeroRecord.data(), size);
  return std::span<const std::uint8_t>(bytes_->data() + off, size);
}

namespace {
template <typename T>
T LoadField(std::span<const std::uint8_t> rec, std::size_t off) {
  // A field must end within its own part: in the 244-byte Footing record the last float starts at
  // 240.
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
  const std::size_t off = PrefixOffset(part, b, c);
  return LenientShortText((bytes_ ? bytes_->data() + off : kZeroRecord.data()), kPrefixCap);
}

void TSpecTables::Load(std::vector<std::uint8_t> data) {
  // Cutting or padding to both blocks keeps every offset that passes the index checks inside the
  // buffer.
  data.resize(kBlock1Size + kBlock2Size, 0);
  // A new buffer replaces the pointer, so copies made earlier keep their old bytes.
  bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
}

}  // namespace mirn::calc
