#pragma once
// The files of the totals window besides "AddKT1.mrn" (add_items.h): detail
// rows, output orders, part names, the two settings and the gathering counts.
// Every reader takes a file's bytes and its name, keeps only whole records
// and reports what does not fit its counts into `issues` (one text per
// finding, naming the file); records keep their raw bytes, so what was read
// and not edited is written back as read.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "grid/record_fields.h"
#include "platform/record.h"

namespace mirn::totals {

using Issues = std::vector<std::string>;

inline constexpr char kDetailFileName[] = "AddKT2Detail2.mrn";
inline constexpr char kOldDetailFileName[] = "AddKT2Detail1.mrn";
inline constexpr char kOrderFileName[] = "AddOrder.mrn";
inline constexpr char kPartNamesFileName[] = "AddPartBuiName.mrn";
inline constexpr char kZandoModeFileName[] = "AddZandoMode.mrn";
inline constexpr char kUmeDetailFileName[] = "AddUmeDetail.mrn";
inline constexpr char kExcaCountFileName[] = "AddExNum1.mrn";
inline constexpr char kOrgCountsFileName[] = "AddExcaNumOriginal.mrn";
inline constexpr char kOrgOrderFileName[] = "AddExcaOrgOrder.mrn";
inline constexpr char kProjectMemoFileName[] = "BukkenMemo.mrn";

// Item lists 0..100 exist whether or not the item does.
inline constexpr int kDetailListCount = 101;
inline constexpr int kPartCount = 100;
inline constexpr int kItemOrderCount = 100;

// One detail row of an item, 264 bytes.
struct TAddDetailRec : Record<264> {
  using Record::Record;
  TAddDetailRec() = default;
  MIRN_STRING_FIELD(Name, 0, 20)
  MIRN_STRING_FIELD(Formula, 21, 100)
  MIRN_STRING_FIELD(Multiplier, 122, 10)
  MIRN_STRING_FIELD(Result, 133, 20)
  MIRN_STRING_FIELD(Memo, 154, 100)
  MIRN_FIELD(std::int32_t, Floor, 256)
  MIRN_FIELD(std::int32_t, Part, 260)
};

// The detail row of the old layout (read only), 196 bytes.
struct TAddDetailOldRec : Record<196> {
  using Record::Record;
  TAddDetailOldRec() = default;
  MIRN_STRING_FIELD(Name, 0, 20)
  MIRN_STRING_FIELD(Formula, 21, 30)
  MIRN_STRING_FIELD(Multiplier, 52, 10)
  MIRN_STRING_FIELD(Result, 63, 20)
  MIRN_STRING_FIELD(Memo, 84, 100)
  MIRN_FIELD(std::int32_t, Floor, 188)
  MIRN_FIELD(std::int32_t, Part, 192)
};

// Field by field into the new layout; each string keeps its stored bytes.
TAddDetailRec ConvertOldDetail(const TAddDetailOldRec& old);

using DetailRows = std::vector<TAddDetailRec>;

// "AddKT2Detail2.mrn" / "AddKT2Detail1.mrn": int32 block count, then per item
// an int32 row count and its rows. One block is taken per item (itemCount);
// a block count other than itemCount, blocks missing or left over, a negative
// row count and rows cut short are reported. Strings longer than their
// capacity are cut to it, a row name that is no name is emptied; reported.
std::vector<DetailRows> DecodeDetailFile(std::span<const std::uint8_t> data, std::size_t itemCount,
                                         Issues& issues, const std::string& fileName = kDetailFileName);
std::vector<DetailRows> DecodeOldDetailFile(std::span<const std::uint8_t> data, std::size_t itemCount,
                                            Issues& issues,
                                            const std::string& fileName = kOldDetailFileName);
Bytes EncodeDetailFile(std::span<const DetailRows> blocks);

// "AddPartBuiName.mrn": 100 string[30], part names 1..100.
struct TPartNamesRec : Record<3100> {
  static constexpr std::size_t kEntry = 31;
  static constexpr std::size_t kCap = 30;
  std::string Name(int part) const;  // "" outside 1..100
  void SetName(int part, std::string_view name);
};
// A short file gives its whole entries over cleared names, a damaged name is emptied (reported).
TPartNamesRec DecodePartNames(std::span<const std::uint8_t> data, Issues& issues);

// "AddOrder.mrn": 100 int32 part-order entries (parts 1..100), then 100 int32
// item-order entries (0..99).
struct OutputOrders {
  std::array<std::int32_t, kPartCount + 1> PartOrder{};  // entry 0 unused
  std::array<std::int32_t, kItemOrderCount> ItemOrder{};
};
// Entries the file holds whole replace those of `orders` (a short file is reported).
void DecodeOrders(std::span<const std::uint8_t> data, OutputOrders& orders, Issues& issues);
Bytes EncodeOrders(const OutputOrders& orders);

// Files of one value ("AddZandoMode.mrn", "AddExNum1.mrn" int32,
// "AddUmeDetail.mrn" one byte): false (value kept, reported) when the file is
// shorter than the value.
bool DecodeInt32File(std::span<const std::uint8_t> data, std::int32_t& value, const std::string& fileName,
                     Issues& issues);
bool DecodeByteFile(std::span<const std::uint8_t> data, std::uint8_t& value, const std::string& fileName,
                    Issues& issues);
Bytes EncodeInt32(std::int32_t value);
Bytes EncodeByte(std::uint8_t value);

// "AddExcaNumOriginal.mrn": 101 int32, the row counts right after gathering.
using OrgCounts = std::array<std::int32_t, kDetailListCount>;
void DecodeOrgCounts(std::span<const std::uint8_t> data, OrgCounts& counts, Issues& issues);
Bytes EncodeOrgCounts(const OrgCounts& counts);

// "AddExcaOrgOrder.mrn": int32 count n, then n int32.
std::vector<std::int32_t> DecodeOrgOrder(std::span<const std::uint8_t> data, Issues& issues);
Bytes EncodeOrgOrder(std::span<const std::int32_t> values);

// "BukkenMemo.mrn": one string[100]; a length beyond the file or the
// capacity is cut to what is there (reported).
std::string DecodeProjectMemo(std::span<const std::uint8_t> data, Issues& issues);

// Text of one reported finding: "「name」" followed by the detail.
std::string FileIssue(const std::string& fileName, const std::string& detail);

}  // namespace mirn::totals
