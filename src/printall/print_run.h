#pragma once
// The print-all run: the used rows of the project grid are extracted and
// checked, their name tables and level totals merged into the run's merged
// tables, the print data filled and handed to the print sequence; the
// clean-up runs after every run.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "printall/print_data.h"

namespace mirn {

inline constexpr const char* kNoProjectSelected = "物件が選択されていません。\r";
inline constexpr const char* kTableOpenError = "ﾃｰﾌﾞﾙを開けません";

// What a run ended with.
enum class RunOutcome {
  NoProject,    // no used row: refused
  Refused,      // a project failed its extraction or a check
  TableError,   // a table could not be read
  PrintFailed,  // the print sequence failed
  Printed,
};

// Prints the report from the print data; throws on a printing failure.
using PrintSequence = std::function<void(const TProjectListRec& list, const TPrintDataRec& data)>;

struct PrintAllInput {
  std::vector<ProjectRow> rows;             // grid rows 0..20
  std::array<std::string, 3> miscNames;     // ZatsuName1..3
};

// What a run built (the merged tables, the print data, the list) and where
// it extracted to; filled by the run for its callers' checks.
struct RunTrace {
  MergedTables merged;
  TPrintDataRec data;
  TProjectListRec list;
  std::string extractionFolder;
};

// 印刷実行: refuses a grid without a used row; else extracts and checks
// every used row (Print.ini units, then the name tables' kg/m units), merges
// names and level totals, fills the print data and hands it to `print`.
// The extraction folder and the progress window go after every outcome.
RunOutcome RunPrintAll(const PrintAllInput& input, const PrintSequence& print, RunTrace* trace = nullptr);

// The text of the table error of a project's table.
std::string TableErrorText(const std::string& label, const std::string& table, const std::string& detail);

}  // namespace mirn
