/*
 * Builds the table of floor names from three storey counts and can overlay names read from a file.
 * BuildFloorNames checks the counts before it writes anything, fills in bare names, then joins
 * each to the one above. LoadFloorNames leaves the count alone, so a caller needing both builds
 * first and loads second.
 */
#include "core/floor_table.h"

#include <span>
#include <vector>

#include "core/short_text.h"
#include "platform/files.h"
#include "platform/record.h"
#include "platform/text.h"

namespace mirn {

bool FloorCountsUsable(std::int32_t basements, std::int32_t floors, std::int32_t penthouses) {
  auto inRange = [](std::int32_t n) { return n >= 0 && n <= 9999; };
  if (!inRange(basements) || !inRange(floors) || !inRange(penthouses)) return false;
  // The 9999 limit keeps this sum far from overflow; one entry is reserved for the foundation.
  return basements + floors + penthouses <= kMaxFloors - 1;
}

bool BuildFloorNames(FloorNameTable& names, std::int32_t& floorCount, std::int32_t basements,
                     std::int32_t floors, std::int32_t penthouses) {
  if (!FloorCountsUsable(basements, floors, penthouses)) return false;
  const int b = basements, f = floors, p = penthouses;
  floorCount = b + f + p + 1;
  auto cut = [](const std::string& s) { return CutToCp932Length(s, kFloorNameCap); };
  for (int i = 1; i <= kMaxFloors; ++i) {
    std::string name;
    // With b = 2, f = 3, p = 1 the entries are 基礎, B2F, B1F, 1F, 2F, 3F, PH1F.
    if (i > floorCount) name.clear();
    else if (i == 1) name = "基礎";
    else if (i <= b + 1) name = "B" + std::to_string(b + 2 - i) + "F";
    else if (i <= b + f + 1) name = std::to_string(i - b - 1) + "F";
    else name = "PH" + std::to_string(i - b - f - 1) + "F";
    names[i] = cut(name);
  }
  names[0].clear();
  if (floorCount < 2) return true;
  // Going upward matters: names[i + 1] must still be bare when read, so 1F and 2F give "1F/2G".
  // "PH10F/PH11G" has 11 characters and needs the cut.
  for (int i = 2; i <= floorCount; ++i) {
    if (i < floorCount) {
      std::string above = names[i + 1];
      if (!above.empty()) above.pop_back();  // generated names are ASCII after entry 1
      names[i] = cut(names[i] + "/" + above + "G");
    } else {
      names[i] = cut(names[i] + (p > 0 ? "/PRG" : "/RG"));
    }
  }
  return true;
}

bool LoadFloorNames(FloorNameTable& names, const std::string& path) {
  auto data = files::ReadFile(path);
  if (!data) return false;
  ByteReader in(*data, kFloorNameFile);
  if (!in.Has(4)) return true;
  std::int32_t n = in.Read<std::int32_t>();
  std::vector<std::span<const std::uint8_t>> entries;
  // A short file ends the loop at its last complete record and still counts as loaded.
  for (int i = 1; i <= n && i <= kMaxFloors && in.Has(kFloorNameCap + 1); ++i) {
    entries.push_back(in.ReadBytes(kFloorNameCap + 1));
    ReadingFile(kFloorNameFile, [&] {
      CheckSectionName(entries.back().data(), kFloorNameCap, "階名称 " + std::to_string(i) + " ");
    });
  }
  for (std::size_t i = 0; i < entries.size(); ++i) names[i + 1] = LenientShortText(entries[i].data(), kFloorNameCap);
  return true;
}

}  // namespace mirn
