#pragma once
// The CSV files of the totals window, written into the working folder as
// CP932 text with CR LF line ends, each file whole. A field holding ",",
// '"', CR or LF is quoted with its '"' doubled; every other field is written
// as it stands. A file that cannot be written, or whose name (made from an
// item name or the project memo) cannot be a file name, is reported and the
// other files are still written.
#include <string>
#include <vector>

#include "totals/totals_output.h"

namespace mirn::totals {

inline constexpr char kSideBySideCsvName[] = "根切地業均しｺﾝ.csv";

// One CSV line of the given fields, without its line end.
std::string CsvLine(const std::vector<std::string>& fields);

// One file per item (every item, or SelectedItem); an item whose total is 0
// gets none and its old file is deleted.
void WriteItemCsvFiles(const TotalsModel& m, const OutputSettings& settings);
// "根切地業均しｺﾝ.csv".
void WriteExcaGravelBlindingCsv(const TotalsModel& m);
// ProjectMemo + "総括表.csv".
void WriteSummaryCsv(const TotalsModel& m, const OutputSettings& settings);
// ProjectMemo + "部位別集計表.csv"; no file when no listed item has a total.
void WritePartTableCsv(const TotalsModel& m, OutputSettings& settings);

}  // namespace mirn::totals
