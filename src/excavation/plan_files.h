#pragma once
// The per-floor plan files of the working folder and their loading into the
// plan group of the earthwork plan store:
//   "Fsz<n>.mrn"          plan points, plan lines, mat slabs, slabs, grid copy
//   "FszIron<n>.mrn"      one 28-byte record per plan point
//   "FszSR<n>.mrn"        two blocks of 8-byte items per plan-line segment
//   "FszRa<n>.mrn"        rubble thickness per plan point
//   "FszSlabLoc<n>.mrn"   slab corner coordinates (derived, rewritten on load)
//   "FszRPlateLoc<n>.mrn" mat-slab corner coordinates, likewise
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "excavation/plan_files_records.h"
#include "grid/grid_file.h"

namespace mirn::excavation {

inline constexpr int kPlanPointCapacity = 10001;
inline constexpr int kPlanLineCapacity = 701;
inline constexpr int kPlanSegCapacity = 101;
inline constexpr int kSlabCapacity = 1501;
inline constexpr int kSlabCorners = 20;

// File names of floor n: prefix + n in decimal + ".mrn".
std::string FszFileName(int floor);
std::string FszIronFileName(int floor);
std::string FszSRFileName(int floor);
std::string FszRaFileName(int floor);
std::string FszSlabLocFileName(int floor);
std::string FszRPlateLocFileName(int floor);

// The plan of the current floor and the points of the floor above, with the
// companion tables. Tables are allocated to their capacities, zero-filled.
struct PlanFloorData {
  PlanFloorData();

  std::int32_t PlanPointCount = 0;
  std::vector<TPlanPointRec> PlanPoints;
  std::int32_t UpperPointCount = 0;
  std::vector<TPlanPointRec> UpperPoints;
  std::vector<float> PointRubble;  // 9999.0 = take the section's
  std::vector<TPointIronRec> PointIron;

  std::int32_t PlanLineCount = 0;
  std::vector<std::int32_t> PlanLineSegCounts;
  std::vector<TPlanLineRec> PlanLines;  // lines x segments, row-major
  std::vector<TLineSRItem> LineSR1;     // same shape
  std::vector<TLineSRItem> LineSR2;

  std::int32_t RPlateCount = 0;
  std::vector<TSlabPlanRec> RPlates;
  std::int32_t SlabCount = 0;
  std::vector<TSlabPlanRec> Slabs;
  std::vector<float> RPlateCornerX, RPlateCornerY;  // slabs x 20
  std::vector<float> SlabCornerX, SlabCornerY;

  // Floor-above matching of the footing outlines.
  std::uint8_t UpperPass = 0;
  std::uint8_t UpperMatched = 0;
  std::int32_t UpperMatchIndex = kNoIndex;

  TPlanLineRec& Line(int line, int j);
  const TPlanLineRec& Line(int line, int j) const;
  TLineSRItem& SR1(int line, int j);
  TLineSRItem& SR2(int line, int j);
  float& SlabCorner(std::vector<float>& table, int slab, int corner);

  // Empties the plan points, plan lines, mat slabs, slabs and their
  // companions (not the floor-above points, not the corner tables).
  void ClearFloorPlan();
};

// Codec of "Fsz<n>.mrn". Counts beyond the capacities and a file that ends
// before section 7 is whole throw DamagedData before anything is stored; a
// name that is no name (SectionNameDamaged), a coordinate, offset or level that is not
// finite or beyond ±10 km, or a segment end that is no plan point throws
// while the records are stored. The grid sections go to the grid group,
// whose capacities apply.
void DecodeFszFile(std::span<const std::uint8_t> data, PlanFloorData& plan, grid::GridData& grid,
                   const std::string& fileName);
Bytes EncodeFszFile(const PlanFloorData& plan, const grid::GridData& grid);
// The plan of "Fsz<n>.mrn" in lists sized to the file's counts, as the
// calculation keeps it: the grid sections give only the grid lines' names.
// The file is checked as DecodeFszFile checks it (the grid's counts against
// gridCapacity).
struct FszPlanLists {
  std::vector<TPlanPointRec> PlanPoints;
  std::vector<std::int32_t> SegmentCounts;  // per plan line
  std::vector<TPlanLineRec> Segments;       // every line's segments, lines in order
  std::vector<TSlabPlanRec> RPlates;
  std::vector<TSlabPlanRec> Slabs;
  std::vector<std::string> GridLineNames;
};
FszPlanLists DecodeFszPlanLists(std::span<const std::uint8_t> data, const grid::GridCapacity& gridCapacity,
                                const std::string& fileName);

// Section 1 only (the points of the floor above), checked as above.
void DecodeUpperPoints(std::span<const std::uint8_t> data, PlanFloorData& plan,
                       const std::string& fileName);

// "FszIron<n>.mrn": one record per plan point. "FszSR<n>.mrn": block 1 then
// block 2, one item per plan-line segment in line order.
Bytes EncodeFszIronFile(const PlanFloorData& plan);
Bytes EncodeFszSRFile(const PlanFloorData& plan);

// "Fsz.mrn": the plan points and plan lines of the floor shown last.
Bytes EncodeFszSnapshot(const PlanFloorData& plan);

// "FszSlabLoc<n>.mrn" / "FszRPlateLoc<n>.mrn": count, x groups, y groups.
Bytes EncodeCornerFile(std::int32_t count, const std::vector<float>& xs, const std::vector<float>& ys);

struct PlanLoadContext {
  std::string workPath;
  int currentFloor = 1;
  int floorCount = 1;
  // Rereads "RangeBelowItem.mrn" into the lower-item tables; called with the
  // file's path when it exists.
  std::function<void(const std::string& path)> reloadLowerItems;
  // Told the name of a corner file that could not be written.
  std::function<void(const std::string& name)> writeFailed;
};

// Loads the plan files of ctx.currentFloor into the store and rewrites the
// two corner files (a failed write is told to ctx.writeFailed; the load goes
// on). A missing "Fsz<n>.mrn" gives an empty plan, a missing
// "Fsz<n+1>.mrn" (or the top floor) no floor-above points. A damaged file
// throws DamagedData with the message to show; the plan is then empty.
void LoadFszData(PlanFloorData& plan, grid::GridData& grid, const PlanLoadContext& ctx);

// LoadFszData that reports a damaged file through Dialogs(); false then.
bool LoadFszDataReporting(PlanFloorData& plan, grid::GridData& grid, const PlanLoadContext& ctx);

}  // namespace mirn::excavation
