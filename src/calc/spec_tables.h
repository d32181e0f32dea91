#pragma once
// "ShiyoKikaku3XX.mrn" as the calculation reads it. Block 1: groups of 3,712
// bytes for entry a (0..9), 仕様 type b (0..4), name column c (0..10), group
// (a, b, c) at 3,712·((5a + b)·11 + c), its nine part records consecutive
// from the group start (3,512 bytes; the last 200 bytes of a group are not
// read). Block 2 at 2,041,600: per b, per c, nine string[11] name prefixes,
// one per part. The rest of the file is not read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/record.h"

namespace mirn::calc {

// Part order of the records of a group and of the prefixes.
enum class SpecPart : int {
  Footing = 0, FootingColumn, MatSlab, GroundBeam, Column, Girder, SlabOnGrade, Slab, Wall
};

class TSpecTables {
 public:
  static constexpr const char* kFileName = "ShiyoKikaku3XX.mrn";
  static constexpr int kEntries = 10, kTypes = 5, kColumns = 11, kParts = 9;
  static constexpr std::size_t kGroupSize = 3712;
  static constexpr std::array<std::size_t, kParts> kRecordSize = {244, 208, 300, 776, 232, 768, 300, 300, 384};
  static constexpr std::size_t kBlock1Size = kGroupSize * kEntries * kTypes * kColumns;  // 2,041,600
  static constexpr std::size_t kPrefixCap = 11, kPrefixStride = 12;
  static constexpr std::size_t kBlock2Size = kPrefixStride * kParts * kTypes * kColumns;  // 5,940
  static constexpr std::size_t kFileSize = kBlock1Size + kBlock2Size + 19500;

  // All zero until loaded.
  TSpecTables() = default;

  // Offset of a part record (a, b, c) within the file.
  static std::size_t RecordOffset(SpecPart part, int a, int b, int c);
  static std::size_t PrefixOffset(SpecPart part, int b, int c);

  // The bytes of a part record; out_of_range outside the table.
  std::span<const std::uint8_t> Record(SpecPart part, int a, int b, int c) const;
  float SingleAt(SpecPart part, int a, int b, int c, std::size_t off) const;
  std::int32_t Int32At(SpecPart part, int a, int b, int c, std::size_t off) const;
  std::uint8_t ByteAt(SpecPart part, int a, int b, int c, std::size_t off) const;
  // Name prefix (b, c) of a part, as stored (UTF-8).
  std::string Prefix(SpecPart part, int b, int c) const;

  // Takes the leading bytes of a file image (a short file leaves the rest zero).
  void Load(std::vector<std::uint8_t> data);
  void Clear() { bytes_.reset(); }

 private:
  // Block 1 and block 2, null while all zero. Copies of the tables share
  // the bytes, which nothing changes once loaded.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

}  // namespace mirn::calc
