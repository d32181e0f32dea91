#pragma once
// The printouts of the totals window on ThePrinter(): the detail list, the
// side-by-side list of 根切, 地業 and 均しコンクリート, the summary table, the
// by-part table and the per-floor detail list. Each draws inside a job that
// the caller opens and closes (TotalsPrintJob), sets Program().PrintUnit from
// its page, and numbers pages from settings.PrintPageNumber on, leaving the
// next number there. Printing never changes the rows.
#include <string>

#include "platform/canvas.h"
#include "platform/printer.h"
#include "totals/totals_output.h"

namespace mirn::totals {

// A landscape print job on ThePrinter(). Pages are begun when something is
// drawn on them, so a printout that ends its last page leaves no empty one.
class TotalsPrintJob {
 public:
  // Opens the job; Started() is false when the user cancelled the output file.
  explicit TotalsPrintJob(const std::string& title);
  ~TotalsPrintJob();
  TotalsPrintJob(const TotalsPrintJob&) = delete;
  TotalsPrintJob& operator=(const TotalsPrintJob&) = delete;

  bool Started() const { return started_; }
  Printer& Device() { return printer_; }
  Canvas& GetCanvas() { return printer_.GetCanvas(); }
  // Before drawing a page header: the page after the one in use.
  void BeginPage();
  // Closes the job (throws PrinterError when it cannot be completed).
  void Finish();

 private:
  Printer& printer_;
  bool started_ = false;
  bool pageUsed_ = false;
  bool finished_ = false;
};

// The table print frame of C columns and 33 rows on a page of the given
// size (device pixels).
struct TableFrame {
  int W = 0, H0 = 0, unit = 0, left = 0, top = 0, colW = 0, rowH = 0, H = 0;
  TableFrame(int pageWidth, int pageHeight, int columns);
  int ColX(int c) const { return left + c * colW; }
  int RowY(int r) const { return top + r * rowH; }
  int TextX(int c) const { return ColX(c) + unit / 60; }
  int TextY(int r) const { return RowY(r) + top / 20; }
};

// The page-number label of the footer: "No " and, with numbers on, the
// number right-aligned in 10 (14 for a text of 11 or more characters).
std::string PageLabel(bool pageNumbers, int number);

void PrintItemDetails(TotalsModel& m, TotalsPrintJob& job, OutputSettings& settings);
void PrintExcaGravelBlinding(TotalsModel& m, TotalsPrintJob& job, OutputSettings& settings);
void PrintSummaryTable(TotalsModel& m, TotalsPrintJob& job, OutputSettings& settings);
void PrintPartTable(TotalsModel& m, TotalsPrintJob& job, OutputSettings& settings);
void PrintItemDetailByFloor(TotalsModel& m, TotalsPrintJob& job, OutputSettings& settings);

}  // namespace mirn::totals
