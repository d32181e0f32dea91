#pragma once
// The floor table: FloorNames[1..FloorCount] (string[10] each), entry 1 the
// foundation level "基礎". It holds 100 entries.
#include <array>
#include <cstdint>
#include <string>

namespace mirn {

inline constexpr int kMaxFloors = 100;
inline constexpr std::size_t kFloorNameCap = 10;
using FloorNameTable = std::array<std::string, kMaxFloors + 1>;  // entry 0 unused

inline constexpr const char* kFloorNameFile = "FloorName.mrn";

// True when the storey counts make a usable table: each in 0..9999 and
// basements + floors + penthouses at most 99.
bool FloorCountsUsable(std::int32_t basements, std::int32_t floors, std::int32_t penthouses);

// Rebuilds the names and the count from the storey counts ("基礎", "B1F/1G",
// "1F/2G", ..., "3F/RG" or "PH1F/PRG"); entries above the count are cleared.
// Counts that are not usable change nothing and return false.
bool BuildFloorNames(FloorNameTable& names, std::int32_t& floorCount, std::int32_t basements,
                     std::int32_t floors, std::int32_t penthouses);

// Overlays the names of "FloorName.mrn" (Int32 count N, then N string[10]) on
// entries 1..N, at most 100; the count is not changed. False when the file is
// missing; DamagedData, no entry changed, when a name is no name.
bool LoadFloorNames(FloorNameTable& names, const std::string& path);

}  // namespace mirn
