#pragma once
// The loaders of a calculation run, in the order the run calls them.
#include "calc/calc_run.h"

namespace mirn::calc {

// The 仕様 image: "ShiyoTypeNew.mrn", "ShiyoKikaku3XX.mrn",
// "ShiyoFgHokyo3X.mrn". Without "ShiyoKikaku3XX.mrn" a warning and an
// all-zero image; without one of the other two beside it the run fails.
void LoadSpecTables(CalcRun& run);
// True when every floor's nine 仕様 selectors lie in 0..4.
bool SpecSelectorsValid(const CalcRun& run);
// The "*LstNew2.mrn" section lists, the strip-footing names, the footing
// columns (derived from the columns without their file) and the fittings.
void LoadCalcSectionLists(CalcRun& run);
// "Fsz<n>.mrn" and "FszRa<n>.mrn" of every floor. A damaged file fails the run.
void LoadPlanData(CalcRun& run);
// Extra concrete, fixed-size fittings and fixed quantities of every floor.
void LoadComplexData(CalcRun& run);

// Names of the per-floor inputs.
std::string ExtraConcreteFileName(int floor);  // "ComplexMashiconGNew<n>.mrn"
std::string FixAllFileName(int floor);         // "FixAll<n>.mrn"
inline constexpr const char* kFixSizeFile = "ComplexFixSize.mrn";
inline constexpr const char* kFgHokyoCalcFile = "ShiyoFgHokyo3X.mrn";

}  // namespace mirn::calc
