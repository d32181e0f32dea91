#pragma once
// The totals' input copies of the formula entries: "OptSecNumNew2.mrn" with
// the eleven counts and "<Stem>OptNew2.mrn" with that many 9,492-byte
// entries. They arrive with the project folder and are only read.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formulaitems/opt_records.h"

namespace mirn {

// Counts of kinds 1..11 ([0] unused); nullopt when the file is missing, or
// when it holds other than 44 bytes (damaged, named in *issues).
std::optional<std::array<std::int32_t, kOptKindCount + 1>> ReadOptCounts2(const std::string& workPath,
                                                                          std::vector<std::string>* issues = nullptr);
// No real entry has more places than this either way.
inline constexpr std::int32_t kMaxOptMemberCount = 99999;
// Up to count entries of kind 1..11: the whole entries the file holds. A
// missing file or one shorter than its count is named in *issues; an entry
// whose name is no name (SectionNameDamaged) or whose count of places lies
// beyond ±99,999 is left out and named.
std::vector<TOptEntry2> ReadOptEntries2(const std::string& workPath, int kind, std::int32_t count,
                                        std::vector<std::string>* issues = nullptr);

}  // namespace mirn
