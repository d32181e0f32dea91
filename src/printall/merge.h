#pragma once
// Merging the projects' tables into the run's merged pair: the kind names
// of every project into one slot each, the slots' sort, and the level-4
// all-floors totals moved to the merged slots of the same names.
#include <array>
#include <string>
#include <vector>

#include "printall/work_tables.h"

namespace mirn {

// The merged names of member classes 1..15 (13..15 the misc-kind names).
std::string MemberClassName(int memberClass, const std::array<std::string, 3>& miscNames);

// One project's record 1 into the merged name record.
void Name_DataSyukei(WorkRecord& merged, const WorkRecord& project);
// Sorts the merged rebar and pressure-weld slots.
void Name_Data_Sort(WorkRecord& merged);

// The sort key of a rebar or weld name, as compared (CP932 bytes).
std::string RebarSortKey(const std::string& name);
std::string WeldSortKey(const std::string& name);

// One project's level-4 all-floors rows into the merged tables, with the
// rebar weights and the in-use flags in the merged name record. A merged
// amount or weight that passes the volume limit throws DamagedData whose
// File() is the project's table and whose Detail() names its field.
void Lvl2_DataSyukei(MergedTables& merged, const WorkRecord& projectName, const std::vector<WorkRecord>& projectLevels,
                     const std::array<std::string, 3>& miscNames);

// True when the unit kind text means kilograms ("1").
bool UnitIsKg(const std::string& unitKind);

}  // namespace mirn
