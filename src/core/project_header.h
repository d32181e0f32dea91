#pragma once
// The project header "Bukken.mrn" (1,436 bytes). It arrives with the project
// folder; the program only reads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/record.h"

namespace mirn {

class TProjectHeaderRec : public Record<1436> {
 public:
  static constexpr const char* kFileName = "Bukken.mrn";
  static constexpr std::size_t kFileSize = 1436;

  static constexpr std::size_t kProjectTitle = 0;  // string[40]
  static constexpr std::size_t kProjectTitleCap = 40;
  static constexpr std::size_t kBuildingArea = 84;  // Single, m2
  static constexpr std::size_t kBasements = 96;     // Int32
  static constexpr std::size_t kFloors = 100;       // Int32
  static constexpr std::size_t kPenthouses = 104;   // Int32
  static constexpr std::size_t kFloorLevels = 144;  // Single x 300, floor f at 144 + 4f
  static constexpr int kFloorLevelCount = 300;
  static constexpr std::size_t kSlabLevels = 1344;  // Single x 23, floor f at 1344 + 4f (SL-GL)
  static constexpr int kSlabLevelCount = 23;

  std::string ProjectTitle() const;  // "" when the name is no name (SectionNameDamaged)
  float BuildingArea() const { return Get<float, kBuildingArea>(); }
  std::int32_t Basements() const { return Get<std::int32_t, kBasements>(); }
  std::int32_t Floors() const { return Get<std::int32_t, kFloors>(); }
  std::int32_t Penthouses() const { return Get<std::int32_t, kPenthouses>(); }
  // Floor numbers outside the tables read as 0.
  float FloorLevel(int f) const;
  float SlabLevel(int f) const;

  void Clear() { *this = TProjectHeaderRec(); }
};

// Reads "Bukken.mrn" over a cleared record; a shorter file fills only its
// leading bytes (its size goes to *fileSize). False (record untouched) when
// the file cannot be read.
bool ReadProjectHeaderFile(const std::string& path, TProjectHeaderRec& rec, std::size_t* fileSize = nullptr);

// A header read from a file of `fileSize` bytes whose storey counts are
// usable: DamagedData naming the file when the file is shorter than the
// record, the project name is longer than its field or no name
// (SectionNameDamaged), or the building area, a floor level or a slab level
// of the floors in use is no number within its range (levels ±10 km).
void CheckProjectHeader(const TProjectHeaderRec& header, std::size_t fileSize);

}  // namespace mirn
