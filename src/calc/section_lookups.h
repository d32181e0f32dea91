#pragma once
// Single values of the section lists looked up by section name; the first
// section of the name wins, an empty or unknown name gives the default.
#include <cstdint>
#include <string>

#include "calc/calc_run.h"

namespace mirn::calc {

// Column sections of the run's floor: int32 at 324, 100 when its switch (321) is 0; default 0.
std::int32_t ColumnEndValue(const CalcRun& run, const std::string& name);
// Footing-column sections of the run's floor, as ColumnEndValue.
std::int32_t BaseColumnEndValue(const CalcRun& run, const std::string& name);
// Footing sections: int32 at 252, 100 when its switch (249) is 0; default 0.
std::int32_t FootingEndValue(const CalcRun& run, const std::string& name);
// Girder sections are looked up in floor 1's list for names beginning with
// "F"/"f", else in the given floor's list; nullptr for an empty or unknown name.
const TGirderSecRec* GirderSectionOf(const CalcStore& store, const std::string& name, int floor);
// Width, depth and top level of a girder section of the run's floor (as
// GirderSectionOf); 0 when none.
float GirderSectionWidth(const CalcRun& run, const std::string& name);
float GirderSectionDepth(const CalcRun& run, const std::string& name);
float GirderSectionLevel(const CalcRun& run, const std::string& name);

}  // namespace mirn::calc
