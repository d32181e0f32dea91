#pragma once
// The print sequence of the print-all report: the sheets built from the
// print data and printed one page each, with consecutive page numbers, in
// one landscape job.
#include "platform/printer.h"
#include "printall/page_frame.h"
#include "printall/print_data.h"

namespace mirn {

inline constexpr const char* kReportJobTitle = "Mirn 総集計表";
inline constexpr int kWeldKindsOnPages = 40;

// The notice shown before printing when more weld kinds are in use than
// the two rebar pages hold; "" when they all fit.
std::string WeldOverflowText(int kindsInUse);

// Prints the report; returns the number of pages printed (0 when the job
// was cancelled). A printing failure ends the job and is thrown on.
int Lvl_All_Print(Printer& printer, const TProjectListRec& list, const TPrintDataRec& data,
                  const PageContext& context);

}  // namespace mirn
