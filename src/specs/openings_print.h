#pragma once
// The openings table's printout and the check made before the table is
// saved by closing or printing.
#include <string>
#include <vector>

#include "specs/openings.h"

namespace mirn {

class Printer;

// Rows (1-based) that are complete but have no shape: the save leaves them
// out.
std::vector<int> ShapelessCompleteRows(const OpeningTable& table);
// Names those rows and asks whether to go on (OK) or return (Cancel); true
// when there are none or the user goes on.
bool ConfirmShapelessRows(const OpeningTable& table);

// Prints the rows from row 1 up to the first row without a shape: 60 rows
// a page in two halves, each page a job of its own, landscape. Returns the
// number of jobs printed.
int PrintOpeningTable(Printer& printer, const OpeningTable& table, const std::string& projectName);

}  // namespace mirn
