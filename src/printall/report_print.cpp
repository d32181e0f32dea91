/*
 * Builds all sheet records first, then prints the ones that hold data as one job. The project list
 * is printed unconditionally; each other sheet depends on the empty flag its builder left. The
 * page counter advances only for printed sheets, so a skipped sheet leaves no gap in the
 * numbering.
 */
#include "printall/report_print.h"

#include <memory>

#include "platform/dialogs.h"
#include "printall/report_pages.h"

namespace mirn {

std::string WeldOverflowText(int kindsInUse) {
  if (kindsInUse <= kWeldKindsOnPages) return "";
  // For 43 kinds the text names 43 in use and 3 that are not printed, since 43 - 40 = 3.
  return "圧接の種類が " + std::to_string(kindsInUse) + " 種類あります。\r\r" + "そのうち " +
         std::to_string(kindsInUse - kWeldKindsOnPages) + " 種類は合計に含まれますが、\r\r" +
         "鉄筋総計表には印刷されません。\r\r";
}

int Lvl_All_Print(Printer& printer, const TProjectListRec& list, const TPrintDataRec& data,
                  const PageContext& context) {
  TProjectListRec listPage;
  PrepareProjectListPage(list, listPage);
  auto summary = std::make_unique<TBuildingSummaryRec>();
  BuildBuildingSummary(data, *summary);
  auto members = std::make_unique<TMemberTotalSheetRec>();
  BuildMemberTotalTable(data, *members);
  auto rebar = std::make_unique<TRebarSheetRec>();
  BuildRebarTotalTable(data, *rebar);
  // Shown before the job is opened, so no print job waits while the dialog is up.
  if (const std::string notice = WeldOverflowText(rebar->WeldKindsInUse); !notice.empty())
    Dialogs().Show({DialogKind::Information, notice, "", DialogButtons::Ok, false});

  // The orientation is set before the page size is read, because width and height depend on it.
  printer.SetOrientation(Orientation::Landscape);
  const int w = printer.PageWidth();
  const int h = printer.PageHeight();
  printer.SetTitle(kReportJobTitle);
  if (!printer.BeginDoc()) return 0;
  int page = 0;
  try {
    // Every sheet after the first starts a new page, so the job ends
    // without an empty page.
    auto next = [&]() -> Canvas& {
      if (page > 0) printer.NewPage();
      ++page;
      return printer.GetCanvas();
    };
    {
      Canvas& c = next();
      PrintProjectList(c, w - 10, h - 10, 1, listPage, page, context);
    }
    if (summary->Empty == 0) {
      Canvas& c = next();
      PrintBuildingSummary(c, w - 10, h - 10, 1, *summary, page, context);
    }
    if (members->Empty == 0) {
      Canvas& c = next();
      PrintMemberTotals(c, w - 10, h - 10, 1, *members, page, context);
    }
    if (rebar->FirstPageEmpty == 0) {
      Canvas& c = next();
      PrintRebarTotalSheet(c, w - 10, h - 10, 11, *rebar, page, context);
    }
    if (rebar->SecondPageEmpty == 0) {
      Canvas& c = next();
      PrintRebarTotalSheet(c, w - 10, h - 10, 12, *rebar, page, context);
    }
    printer.EndDoc();
  } catch (...) {
    // Abort discards the unfinished job; the check covers a failure that comes when no job is open
    // any more.
    if (printer.Printing()) printer.Abort();
    throw;
  }
  return page;
}

}  // namespace mirn
