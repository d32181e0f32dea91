#pragma once
// The printout of the formula sheet: every stored entry of the kind in use,
// its header line and the rows of its blocks two to a line, 31 lines a
// landscape page, each page a print job of its own, on ThePrinter().
#include <string>

#include "formulaitems/opt_sheet.h"
#include "platform/canvas.h"
#include "specs/spec_records.h"

namespace mirn {

// "基礎<計算式>" .. "階段<計算式>", the misc kinds by their names; 18 bytes at most.
std::string OptPageTitle(int kind);

// The frame of a page with the title above it and the project name and the
// title below it.
void PrintOptPageFrame(Canvas& c, int left, int top, int right, int bottom, int kind);

// Prints every entry of sheet.Entries; kind is stored into sheet.Kind.
// Nothing is printed for no entries, and no page is begun that would hold
// only its frame. The entry in edit, its section images, CurrentGrid and the
// formula variables are as before afterwards. Throws PrinterError.
void PrintOptSheets(OptSheet& sheet, int kind, const TSpecTypeRec& specTypes);

}  // namespace mirn
