#pragma once
// Seeding every floor's plan files from the grid when the grid editor
// closes: "Fsz<n>.mrn" with one plan point per grid point and one plan-line
// segment per grid segment and no members, "FszIron<n>.mrn" and
// "FszSR<n>.mrn" filled with zeros.
#include <string>

#include "excavation/plan_files.h"
#include "grid/grid_file.h"

namespace mirn::excavation {

inline constexpr char kReseedQuestion[] = "入力済みの伏図データを初期化しますか？";
inline constexpr char kSeedFailedMessage[] =
    "伏図データを書き込めませんでした。各階の伏図データは元のままです。";

// The plan of a floor as seeded from the grid (points with the shifts folded
// in, lines with their end marks); the companions zero.
void BuildSeededPlan(const grid::GridData& grid, PlanFloorData& plan);

enum class SeedResult { Written, Declined, Failed };

// Writes the three files of floors 1..floorCount as one set. When any floor
// already has "Fsz<n>.mrn" the user is asked first (No writes nothing). A
// failed write is reported and leaves every floor's files as they were.
SeedResult SeedPlanFiles(const std::string& workPath, int floorCount, const grid::GridData& grid);

}  // namespace mirn::excavation
