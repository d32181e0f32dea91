/*
 * Finds the complete rows that have no shape, asks the user about them, and draws the table page
 * by page on a printer. The question scans the whole table, while the printout ends at the first
 * row without a shape. Index 0 of the row array is not used here, so row numbers equal indices.
 */
#include "specs/openings_print.h"

#include "core/number_format.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/text.h"

namespace mirn {

std::vector<int> ShapelessCompleteRows(const OpeningTable& table) {
  std::vector<int> rows;
  for (int r = 1; r <= kOpeningRows; ++r) {
    const OpeningRow& row = table.rows[static_cast<std::size_t>(r)];
    if (row.shape.empty() && IsCompleteOpeningRow(row)) rows.push_back(r);
  }
  return rows;
}

bool ConfirmShapelessRows(const OpeningTable& table) {
  const std::vector<int> rows = ShapelessCompleteRows(table);
  if (rows.empty()) return true;
  std::string list;
  // At most 20 numbers are listed; from 21 on, ほか marks that the list goes on.
  for (std::size_t i = 0; i < rows.size() && i < 20; ++i) {
    list += (i == 0 ? "No" : ", No") + std::to_string(rows[i]);
  }
  if (rows.size() > 20) list += " ほか";
  const std::string text = list + " は形が入力されていないため保存されません。\r\rよろしいですか？";
  return Dialogs().Ask(DialogKind::Confirmation, text, DialogButtons::OkCancel, false) == DialogResult::Ok;
}

int PrintOpeningTable(Printer& printer, const OpeningTable& table, const std::string& projectName) {
  // Counts the leading rows with a shape: a gap at row 4 gives 3 even when row 5 is filled. Zero
  // rows start no job.
  int count = 0;
  while (count < kOpeningRows && !table.rows[static_cast<std::size_t>(count + 1)].shape.empty()) ++count;
  if (count == 0) return 0;
  printer.SetOrientation(Orientation::Landscape);
  const int W = printer.PageWidth();
  const int H = printer.PageHeight();
  const int X0 = 200;
  const int Y0 = (H * 25) / 200;
  // Two halves of nine columns share the width. The height below Y0 is cut into 32 parts; B leaves
  // out the last, so the frame holds a heading line and 30 rows.
  const int CW = (W - 200) / 18;
  const int RH = (H - Y0) / 32;
  const int B = H - RH;
  static const char* const kHeadings[9] = {"No", "建具名称", "形状", "", "a", "b", "c", "d", "e"};
  int jobs = 0;
  for (int first = 0; first < count; first += 60) {
    printer.SetTitle("建具開口");
    // A job that fails to start ends the printing; the result counts the earlier ones.
    if (!printer.BeginDoc()) return jobs;
    ++jobs;
    Canvas& c = printer.GetCanvas();
    c.SetFontSize(8);
    c.SetPenWidth(3);
    c.SetBrushStyle(BrushStyle::Clear);
    c.Rectangle(X0, Y0, W - 1, B - 1);
    for (int k = 1; k <= 17; ++k) {
      c.MoveTo(X0 + k * CW, Y0);
      c.LineTo(X0 + k * CW, B - 1);
    }
    for (int k = 1; k <= 30; ++k) {
      c.MoveTo(X0, Y0 + k * RH);
      c.LineTo(W, Y0 + k * RH);
    }
    c.TextOut(X0 + 10, Y0 - Y0 / 6, "建具開口　");
    c.TextOut(X0 + 10, B + Y0 / 75, projectName);
    c.TextOut((W / 5) * 4, B + Y0 / 75, "建具開口");
    for (int h = 0; h < 2; ++h) {
      for (int col = 0; col <= 8; ++col) c.TextOut(X0 + 10 + col * CW + 9 * CW * h, Y0 + Y0 / 30, kHeadings[col]);
    }
    const int last = std::min(count, first + 60);
    for (int i = first; i < last; ++i) {
      const OpeningRow& row = table.rows[static_cast<std::size_t>(i + 1)];
      const int h = (i / 30) % 2;
      const int y = ((i % 30) + 1) * RH + Y0 / 60 + Y0;
      c.TextOut(X0 + 10 + 9 * CW * h, y, PadLeft(std::to_string(i + 1), 4));
      const std::string texts[8] = {row.name,    row.shape,   row.wallGirder, row.dims[0],
                                    row.dims[1], row.dims[2], row.dims[3],    row.dims[4]};
      for (int col = 1; col <= 8; ++col) {
        std::string t = texts[col - 1];
        if (Trim(t) == "0.000") t = "...";
        c.TextOut(X0 + 5 + 9 * CW * h + col * CW, y, PadLeft(t, 8));
      }
    }
    printer.EndDoc();
  }
  return jobs;
}

}  // namespace mirn
