#pragma once
// The grid store and the grid file "Grid.mrn" (also read as "VEGrid.mrn").
// The grid editor and the earthwork plan store hold the grid with different
// capacities; each reader checks the file's counts against its own.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "grid/grid_records.h"
#include "grid/lenient_reader.h"
#include "platform/record.h"
#include "platform/text.h"

namespace mirn::grid {

struct GridCapacity {
  int crosses;   // base crossings
  int points;    // grid points
  int lines;     // grid lines (segment counts, line names)
  int segments;  // segments per line
  int names;     // spans and street names per direction
};

// The grid editor's store.
inline constexpr GridCapacity kEditorGridCapacity{5001, 5001, 501, 101, 501};
// The earthwork plan store's grid group.
inline constexpr GridCapacity kPlanGridCapacity{10001, 10001, 701, 101, 701};

inline constexpr char kGridFileName[] = "Grid.mrn";

// Tables are allocated to the full capacity and zero-filled; counts give the
// entries in use.
struct GridData {
  explicit GridData(GridCapacity cap = kEditorGridCapacity);

  GridCapacity capacity;
  std::int32_t GridNX = 0;
  std::int32_t GridNY = 0;
  std::vector<TGridCrossRec> GridCrosses;
  std::int32_t GridPointCount = 0;
  std::vector<TGridPointRec> GridPoints;
  std::int32_t GridLineCount = 0;
  std::vector<std::int32_t> GridSegCounts;
  std::vector<TGridSegmentRec> GridSegments;  // lines x segments, row-major
  std::vector<GridName> GridLineNames;
  std::vector<float> GridSpanX;  // mm
  std::vector<float> GridSpanY;
  std::vector<GridName> GridXNames;
  std::vector<GridName> GridYNames;

  TGridSegmentRec& Segment(int line, int j);
  const TGridSegmentRec& Segment(int line, int j) const;

  float SpanTotalX() const;  // sum of the first GridNX X spans, mm
  float SpanTotalY() const;
};

// Empties every table and count.
void ClearGridData(GridData& g);

// Reads sections 1 to 13 over the store (the caller clears it first when it
// wants a fresh store); bytes after section 13 are ignored. A file that ends
// before section 13 is whole, counts beyond the store's capacities, a
// coordinate or span that is no number within ±10 km and a name that is no
// name (SectionNameDamaged) throw DamagedData after the store has been cleared.
void DecodeGridFile(std::span<const std::uint8_t> data, GridData& g,
                    const std::string& fileName = kGridFileName);
Bytes EncodeGridFile(const GridData& g);

// File level: false when the file does not exist (the store is untouched).
// Throws DamagedData for a damaged file.
bool ReadGridFile(const std::string& path, GridData& g);
bool WriteGridFile(const std::string& path, const GridData& g);

// The grid sections that the plan files share with "Grid.mrn": the points
// (count and records) and the lines (count, segment counts, segments, names).
// A damaged record throws DamagedData naming the reader's file before it is
// put into the store.
void DecodeGridPoints(LenientReader& r, GridData& g);
void DecodeGridLines(LenientReader& r, GridData& g);
void EncodeGridPoints(ByteWriter& w, const GridData& g);
void EncodeGridLines(ByteWriter& w, const GridData& g);

}  // namespace mirn::grid
