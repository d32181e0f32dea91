#pragma once
// The end of every pass: member results flattened into quantity lines and
// written (staged) as the floor's result file of the kind; the misc-set and
// base-data files; and the three misc-set passes that turn the misc-set
// files back into the result files of kinds 9 to 11.
#include "calc/calc_run.h"

namespace mirn::calc {

// Rebuilds CalcLineList from CalcOutList for the running kind and floor.
void BuildCalcLines(CalcRun& run);
// Stages CalcLineList as "<K>-Level1KT_<n>.mrn"; a kind outside 1..11 fails the run.
void WriteCalcLinesFile(CalcRun& run);
// Kinds 6 and 7: stages the six misc-set files (results then totals, sets 1..3).
void WriteMiscSetFiles(CalcRun& run);
// Stages BaseDataList as "NBaseData.mrn".
void WriteBaseDataFile(CalcRun& run);

// Misc set k (1..3), run with MemberKind 8 + k.
void LoadMiscSet(CalcRun& run, int k);
void LoadMiscSetZ1(CalcRun& run);
void LoadMiscSetZ2(CalcRun& run);
void LoadMiscSetZ3(CalcRun& run);

}  // namespace mirn::calc
