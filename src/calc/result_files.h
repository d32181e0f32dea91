#pragma once
// The files of a calculation run: the result files "<K>-Level1KT_<n>.mrn"
// (quantity lines), the misc-set files of the slab and wall passes, the
// detail-text files "S-Sub_Z<k>_<n>.mrn" / "W-Sub_Z<k>_<n>.mrn" and
// "NBaseData.mrn". Every one is an int32 count followed by that many
// fixed-size records; one codec serves them all.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "calc/calc_records.h"
#include "core/member_kinds.h"

namespace mirn::calc {

inline constexpr const char* kBaseDataFile = "NBaseData.mrn";

// The result-file prefix of a member kind (1..11): F, BC, C, G, R, S, W, STR,
// Z1, Z2, Z3; empty for any other kind.
std::string ResultFilePrefix(int kind);
// "<K>-Level1KT_<floor>.mrn"; empty for a kind outside 1..11.
std::string ResultFileName(int kind, int floor);
// The nine result files a run writes for a floor, in pass order.
std::vector<std::string> RunResultFileNames(int floor);

// Misc-set files of slab (kind 6, "S-") and wall (kind 7, "W-") passes.
// level 1: result records, 2: per-name totals; set 1..3.
std::string MiscSetFileName(int kind, int level, int set, int floor);
// "S-Sub_Z<k>_<n>.mrn" / "W-Sub_Z<k>_<n>.mrn".
std::string MiscSubTextFileName(int kind, int set, int floor);

template <typename R>
Bytes EncodeCounted(const std::vector<R>& records) {
  ByteWriter w;
  w.Write<std::int32_t>(static_cast<std::int32_t>(records.size()));
  for (const auto& r : records) w.WriteRecord(r);
  return w.Take();
}

// What a counted file held: its whole records, and whether it ended before
// its count.
template <typename R>
struct CountedRecords {
  std::vector<R> records;
  std::int32_t count = 0;
  bool cutShort = false;
};

// Throws DamagedData for a file without a count or with a negative count.
template <typename R>
CountedRecords<R> DecodeCounted(std::span<const std::uint8_t> data, const std::string& name) {
  ByteReader r(data, name);
  CountedRecords<R> out;
  out.count = r.Read<std::int32_t>();
  if (out.count < 0) throw DamagedData("件数が負です（" + std::to_string(out.count) + "）。", name);
  for (std::int32_t i = 0; i < out.count; ++i) {
    if (!r.Has(R::kSize)) {
      out.cutShort = true;
      break;
    }
    out.records.push_back(r.ReadRecord<R>());
  }
  return out;
}

}  // namespace mirn::calc
