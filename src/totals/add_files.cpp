/*
 * Converts the totals window's files between bytes and records; it works on buffers and opens no
 * files itself. Each decoder first works out how many whole entries the bytes can hold, reads no
 * more than that, and adds a text to the issues for what is short or damaged instead of failing.
 * The encoders write the same layouts back. Both detail layouts run through DecodeBlocks, which
 * turns old rows into new ones, so callers get one row type.
 */
#include "totals/add_files.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "core/short_text.h"
#include "grid/lenient_reader.h"
#include "platform/text.h"

namespace mirn::totals {

namespace {

// The offset is that of the length byte; the text follows it, and the capacity does not count the
// length byte.
struct StrField {
  std::size_t off, cap;
};

// A length byte beyond its capacity is cut to the capacity; true when any was.
bool ClampStrings(std::uint8_t* raw, std::initializer_list<StrField> fields) {
  bool cut = false;
  for (auto f : fields) {
    // Only the length byte changes: 200 in a field of capacity 20 becomes 20. Left as it was, a
    // reader trusting it would run into the fields behind.
    if (raw[f.off] > f.cap) {
      raw[f.off] = static_cast<std::uint8_t>(f.cap);
      cut = true;
    }
  }
  return cut;
}

// The capacities repeat those of the record's field declarations and must change with them.
bool ClampRow(TAddDetailRec& r) {
  return ClampStrings(r.Raw().data(), {{TAddDetailRec::kName, 20},
                          {TAddDetailRec::kFormula, 100},
                          {TAddDetailRec::kMultiplier, 10},
                          {TAddDetailRec::kResult, 20},
                          {TAddDetailRec::kMemo, 100}});
}

bool ClampRow(TAddDetailOldRec& r) {
  return ClampStrings(r.Raw().data(), {{TAddDetailOldRec::kName, 20},
                          {TAddDetailOldRec::kFormula, 30},
                          {TAddDetailOldRec::kMultiplier, 10},
                          {TAddDetailOldRec::kResult, 20},
                          {TAddDetailOldRec::kMemo, 100}});
}

// The two layouts keep their fields at different offsets, so a silent conversion is ruled out at
// compile time. The Converted overloads let DecodeBlocks treat both row types alike.
static_assert(!std::is_convertible_v<TAddDetailOldRec, TAddDetailRec>);
TAddDetailRec Converted(const TAddDetailRec& r) { return r; }
TAddDetailRec Converted(const TAddDetailOldRec& r) { return ConvertOldDetail(r); }

template <typename Row>
std::vector<DetailRows> DecodeBlocks(std::span<const std::uint8_t> data, std::size_t itemCount, Issues& issues,
                                     const std::string& fileName) {
  // The result has one block per item even on an early return; items not reached have no rows.
  std::vector<DetailRows> blocks(itemCount);
  LenientReader r(data, fileName);
  auto report = [&](const std::string& detail) { issues.push_back(FileIssue(fileName, detail)); };
  std::int32_t blockCount = 0;
  if (r.Remaining() < 4) {
    report("が途中で終わっています（項目数が読めません）。");
    return blocks;
  }
  r.Value(blockCount);
  // A differing count is reported but does not steer the loop. With 3 blocks in the file and 5
  // items, three are read and the fourth is then reported as missing.
  if (blockCount != static_cast<std::int64_t>(itemCount)) {
    report("の項目数 (" + std::to_string(blockCount) + ") が集計項目の数 (" + std::to_string(itemCount) +
           ") と合いません。");
  }
  bool clamped = false;
  auto checkName = [&](TAddDetailRec& row, std::size_t k, std::size_t j) {
    // Runs on the converted row, so the new layout's name offset is right for both file kinds.
    if (EmptyDamagedName(row.Raw().data() + TAddDetailRec::kName, 20))
      report("の " + std::to_string(k + 1) + " 番目の項目の " + std::to_string(j + 1) +
             " 行目の名称が壊れているため、空にしました。");
  };
  for (std::size_t k = 0; k < itemCount; ++k) {
    if (r.Remaining() < 4) {
      report("が途中で終わっています（" + std::to_string(k + 1) + " 番目の項目から明細がありません）。");
      return blocks;
    }
    std::int32_t n = 0;
    r.Value(n);
    // With a negative count the start of the next block cannot be found, so reading ends here.
    if (n < 0) {
      report("の " + std::to_string(k + 1) + " 番目の項目の明細数が負です（" + std::to_string(n) + "）。");
      return blocks;
    }
    std::size_t whole = r.Remaining() / Row::kSize;
    // The count from the file is limited by the bytes left, so a damaged huge count cannot read
    // past the end. With 10 rows announced and 1000 bytes left, 264-byte rows give 3, and the
    // report names row 4 as the first unreadable one.
    std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), whole);
    for (std::size_t j = 0; j < take; ++j) {
      Row row;
      r.Into(row);
      // Lengths are cut before the conversion and the name check, so both see lengths within
      // capacity.
      clamped |= ClampRow(row);
      blocks[k].push_back(Converted(row));
      checkName(blocks[k].back(), k, j);
    }
    if (take < static_cast<std::size_t>(n)) {
      report("が途中で終わっています（" + std::to_string(k + 1) + " 番目の項目の " + std::to_string(take + 1) +
             " 行目から読めません）。");
      return blocks;
    }
  }
  if (!r.AtEnd()) {
    report("に集計項目の数を超える明細があります（" + std::to_string(r.Remaining()) + " バイトを読み込みませんでした）。");
  }
  if (clamped) report("に長さの壊れた文字列があり、その上限で切りました。");
  return blocks;
}

// There is no bounds check; the caller must know that four bytes exist at the offset.
std::int32_t LoadI32(std::span<const std::uint8_t> data, std::size_t off) {
  return bytes::Load<std::int32_t>(data.data() + off);
}

}  // namespace

// The detail starts with a particle and joins the name directly, as in 「AddOrder.mrn」が空です。
std::string FileIssue(const std::string& fileName, const std::string& detail) {
  return "「" + fileName + "」" + detail;
}

TAddDetailRec ConvertOldDetail(const TAddDetailOldRec& old) {
  TAddDetailRec r;
  auto copy = [&](std::size_t to, std::size_t from, std::size_t n) {
    std::memcpy(r.Raw().data() + to, old.Raw().data() + from, n);
  };
  // Each size is the old capacity plus the length byte. The formula brings 31 bytes into a field
  // of 101, which fits because the new capacity is larger; its length byte still describes the
  // text.
  copy(TAddDetailRec::kName, TAddDetailOldRec::kName, 21);
  copy(TAddDetailRec::kFormula, TAddDetailOldRec::kFormula, 31);
  copy(TAddDetailRec::kMultiplier, TAddDetailOldRec::kMultiplier, 11);
  copy(TAddDetailRec::kResult, TAddDetailOldRec::kResult, 21);
  copy(TAddDetailRec::kMemo, TAddDetailOldRec::kMemo, 101);
  // Floor and part go through the accessors because their offsets differ, 188 and 192 against 256
  // and 260.
  r.SetFloor(old.Floor());
  r.SetPart(old.Part());
  return r;
}

std::vector<DetailRows> DecodeDetailFile(std::span<const std::uint8_t> data, std::size_t itemCount,
                                         Issues& issues, const std::string& fileName) {
  return DecodeBlocks<TAddDetailRec>(data, itemCount, issues, fileName);
}

std::vector<DetailRows> DecodeOldDetailFile(std::span<const std::uint8_t> data, std::size_t itemCount,
                                            Issues& issues, const std::string& fileName) {
  return DecodeBlocks<TAddDetailOldRec>(data, itemCount, issues, fileName);
}

// Writes the new layout only; rows read from an old file have been converted by then.
Bytes EncodeDetailFile(std::span<const DetailRows> blocks) {
  ByteWriter w;
  w.Write<std::int32_t>(static_cast<std::int32_t>(blocks.size()));
  for (const auto& rows : blocks) {
    w.Write<std::int32_t>(static_cast<std::int32_t>(rows.size()));
    for (const auto& row : rows) w.WriteRecord(row);
  }
  return w.Take();
}

std::string TPartNamesRec::Name(int part) const {
  if (part < 1 || part > kPartCount) return {};
  // Parts count from 1 but entries from 0, so part 3 starts at byte 62.
  std::size_t off = kEntry * static_cast<std::size_t>(part - 1);
  return LenientShortText(data() + off, kCap);
}

void TPartNamesRec::SetName(int part, std::string_view name) {
  if (part < 1 || part > kPartCount) return;
  SetStrAt(kEntry * static_cast<std::size_t>(part - 1), kCap, name);
}

TPartNamesRec DecodePartNames(std::span<const std::uint8_t> data, Issues& issues) {
  TPartNamesRec names;
  // Rounds down to whole entries and stops at 100: a 100-byte file gives 3 names from its first 93
  // bytes, and bytes after the hundredth entry are ignored.
  std::size_t whole = std::min<std::size_t>(data.size() / TPartNamesRec::kEntry, kPartCount);
  std::copy_n(data.begin(), whole * TPartNamesRec::kEntry, names.Raw().begin());
  if (data.size() < TPartNamesRec::kSize) {
    issues.push_back(FileIssue(kPartNamesFileName, "が途中で終わっています（部位名称 " + std::to_string(whole) +
                                                       " 件を読み込みました）。"));
  }
  for (std::size_t k = 0; k < whole; ++k) {
    if (EmptyDamagedName(names.Raw().data() + TPartNamesRec::kEntry * k, TPartNamesRec::kCap))
      issues.push_back(FileIssue(kPartNamesFileName,
                                 "の部位名称 " + std::to_string(k + 1) + " が壊れているため、空にしました。"));
  }
  return names;
}

void DecodeOrders(std::span<const std::uint8_t> data, OutputOrders& orders, Issues& issues) {
  std::size_t ints = std::min<std::size_t>(data.size() / 4, kPartCount + kItemOrderCount);
  for (std::size_t k = 0; k < ints; ++k) {
    std::int32_t v = LoadI32(data, 4 * k);
    if (k < kPartCount) {
      // Parts start at index 1, so the first integer goes to PartOrder[1] and the hundredth to
      // PartOrder[100]; the next one is ItemOrder[0].
      orders.PartOrder[k + 1] = v;
    } else {
      orders.ItemOrder[k - kPartCount] = v;
    }
  }
  if (data.size() < 4 * (kPartCount + kItemOrderCount)) {
    issues.push_back(FileIssue(kOrderFileName, "が途中で終わっています（出力順 " + std::to_string(ints) +
                                                   " 件を読み込みました）。"));
  }
}

Bytes EncodeOrders(const OutputOrders& orders) {
  ByteWriter w;
  // Starts at 1 to leave out the unused entry 0; writing it would shift every later entry by one
  // when read back.
  for (int i = 1; i <= kPartCount; ++i) w.Write<std::int32_t>(orders.PartOrder[i]);
  for (int k = 0; k < kItemOrderCount; ++k) w.Write<std::int32_t>(orders.ItemOrder[k]);
  return w.Take();
}

bool DecodeInt32File(std::span<const std::uint8_t> data, std::int32_t& value, const std::string& fileName,
                     Issues& issues) {
  if (data.size() < 4) {
    issues.push_back(FileIssue(fileName, "が途中で終わっています。"));
    return false;
  }
  // Bytes after the first four are ignored without a report.
  value = LoadI32(data, 0);
  return true;
}

bool DecodeByteFile(std::span<const std::uint8_t> data, std::uint8_t& value, const std::string& fileName,
                    Issues& issues) {
  if (data.empty()) {
    issues.push_back(FileIssue(fileName, "が空です。"));
    return false;
  }
  value = data[0];
  return true;
}

Bytes EncodeInt32(std::int32_t value) {
  ByteWriter w;
  w.Write<std::int32_t>(value);
  return w.Take();
}

Bytes EncodeByte(std::uint8_t value) { return Bytes{value}; }

void DecodeOrgCounts(std::span<const std::uint8_t> data, OrgCounts& counts, Issues& issues) {
  std::size_t ints = std::min<std::size_t>(data.size() / 4, kDetailListCount);
  // Counts that the file does not reach keep the values the caller passed in.
  for (std::size_t k = 0; k < ints; ++k) counts[k] = LoadI32(data, 4 * k);
  if (ints < kDetailListCount) {
    issues.push_back(FileIssue(kOrgCountsFileName, "が途中で終わっています（" + std::to_string(ints) +
                                                       " 項目分を読み込みました）。"));
  }
}

Bytes EncodeOrgCounts(const OrgCounts& counts) {
  ByteWriter w;
  for (auto v : counts) w.Write<std::int32_t>(v);
  return w.Take();
}

std::vector<std::int32_t> DecodeOrgOrder(std::span<const std::uint8_t> data, Issues& issues) {
  std::vector<std::int32_t> values;
  if (data.size() < 4) {
    issues.push_back(FileIssue(kOrgOrderFileName, "が途中で終わっています（件数が読めません）。"));
    return values;
  }
  std::int32_t n = LoadI32(data, 0);
  if (n < 0) {
    issues.push_back(FileIssue(kOrgOrderFileName, "の件数が負です（" + std::to_string(n) + "）。"));
    return values;
  }
  std::size_t whole = (data.size() - 4) / 4;
  // The smaller of the stated and the present count is taken: a 16-byte file stating 5 holds 3
  // values, so 3 are returned and the shortfall is reported.
  std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), whole);
  for (std::size_t k = 0; k < take; ++k) values.push_back(LoadI32(data, 4 + 4 * k));
  if (take < static_cast<std::size_t>(n)) {
    issues.push_back(FileIssue(kOrgOrderFileName, "が件数 (" + std::to_string(n) + ") より短く、" +
                                                      std::to_string(take) + " 件だけ読み込みました。"));
  }
  return values;
}

Bytes EncodeOrgOrder(std::span<const std::int32_t> values) {
  ByteWriter w;
  w.Write<std::int32_t>(static_cast<std::int32_t>(values.size()));
  for (auto v : values) w.Write<std::int32_t>(v);
  return w.Take();
}

std::string DecodeProjectMemo(std::span<const std::uint8_t> data, Issues& issues) {
  if (data.empty()) {
    issues.push_back(FileIssue(kProjectMemoFileName, "が空です。"));
    return {};
  }
  std::size_t len = data[0];
  // The smallest of stated length, capacity and bytes present wins. A length of 50 in a 31-byte
  // file gives 30, and the difference is reported.
  std::size_t have = std::min<std::size_t>({len, 100, data.size() - 1});
  if (have < len) issues.push_back(FileIssue(kProjectMemoFileName, "の文字列の長さが壊れています。"));
  std::string raw(reinterpret_cast<const char*>(data.data() + 1), have);
  // A cut by length can split a two-byte CP932 character, so the bytes go through CutCp932Bytes
  // before the conversion.
  return FromCp932(CutCp932Bytes(raw, have));
}

}  // namespace mirn::totals
