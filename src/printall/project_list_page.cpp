/*
 * Draws the list of picked projects as a single page on a grid of 46 x 25 cells, from a record
 * already filled and numbered.
 */
#include "printall/report_pages.h"

namespace mirn {

void PrepareProjectListPage(const TProjectListRec& src, TProjectListRec& page) { page = src; }

void PrintProjectList(Canvas& canvas, int w, int h, int /*mode*/, const TProjectListRec& page, int pageNo,
                      const PageContext& context) {
  PageFrame f(canvas, w, h, 46, 25, context);
  f.Heading(30, 44, pageNo);
  f.Cell(0, 30, 0, 1, 12, 0, page.Title);
  f.Cell(0, 4, 1, 2, 22, 1, "Ｎｏ");
  f.Cell(4, 24, 1, 2, 22, 1, "物件名称");
  f.Cell(24, 44, 1, 2, 22, 1, "フォルダー名称");
  // All 20 rows are drawn, used or not. Entry 1 fills rows 2 to 3 and entry 20 rows 21 to 22,
  // where the frame ends.
  for (int n = 1; n <= kProjectRows; ++n) {
    const TProjectListEntry& e = page.Entries[static_cast<std::size_t>(n - 1)];
    f.Cell(0, 4, n + 1, n + 2, 22, 1, e.ProjectNo);
    f.Cell(4, 24, n + 1, n + 2, 12, 0, e.ProjectName);
    f.Cell(24, 44, n + 1, n + 2, 12, 0, e.ProjectFolder);
  }
  // The rules come after the cells, since the grey fill would paint over them.
  f.Box(0, 1, 44, 22, kFramePen);
  f.HLine(2, 0, 44, kFramePen);
  for (int r = 3; r <= 21; ++r) f.HLine(r, 0, 44, kRulePen);
  f.VLine(4, 1, 22, kRulePen);
  f.VLine(24, 1, 22, kRulePen, PenStyle::Dot);
}

}  // namespace mirn
