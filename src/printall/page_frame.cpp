/*
 * Draws on a canvas in grid coordinates: a PageFrame sets up the logical page, turns column and
 * row numbers into logical units and hands them to the Prt helpers. The frame changes the canvas
 * mapping for its lifetime and undoes it in the destructor, so a page must be drawn while its
 * frame exists. Pen, brush and font settings stay on the canvas from one call to the next.
 */
#include "printall/page_frame.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/text_helpers.h"

namespace mirn {

PageDateTime LocalPageDateTime() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string PageHeadingText(const PageDateTime& t, int pageNo) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d  Page;", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf + RightJustify(std::to_string(pageNo), 3);
}

// Index 0 lies one whole cell in from the edge, which leaves a margin; -1 is the edge itself. With
// a cell size of 404, index 0 gives 404, 0.5 gives 606 and 44 gives 18180.
int PrtCellPos(int size, double index) { return static_cast<int>(std::trunc(size * (index + 1.0))); }

void PrtLine(Canvas& canvas, int x1, int y1, int x2, int y2, int width, PenStyle style) {
  canvas.SetPenWidth(width);
  canvas.SetPenStyle(style);
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

// Four separate lines leave the inside unpainted, so a box can go around cells that are already
// drawn.
void PrtBox(Canvas& canvas, int x1, int y1, int x2, int y2, int width, PenStyle style) {
  canvas.SetPenWidth(width);
  canvas.SetPenStyle(style);
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x1, y2);
  canvas.MoveTo(x2, y1);
  canvas.LineTo(x2, y2);
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y1);
  canvas.MoveTo(x1, y2);
  canvas.LineTo(x2, y2);
}

void PrtCellText(Canvas& canvas, int left, int top, int right, int bottom, int align, int fill,
                 const std::string& text) {
  const Rect inner{left + 50, top, right - 50, bottom};
  if (!text.empty()) {
    auto fits = [&] {
      return canvas.TextWidth(text) <= inner.Width() && canvas.TextHeight(text) <= bottom - top - 100;
    };
    // The search starts from the size the canvas has now, which is the one left by the previous
    // text, and goes up or down from there. The height test also keeps 100 units free.
    int size = canvas.FontSize();
    constexpr int kLargest = 2000;
    if (fits()) {
      while (size < kLargest && fits()) canvas.SetFontSize(++size);
      // Growing stops one size past the fit: if 12 is the largest that fits, the loop ends at 13
      // and this gives 11.
      size -= 2;
    } else {
      while (!fits() && size > 0) canvas.SetFontSize(--size);
      // Shrinking stops on the fit itself, so 12 becomes 11 here too and both directions agree.
      size -= 1;
    }
    // A text that fits at no size is drawn at one point, clipped.
    canvas.SetFontSize(size < 1 ? 1 : size);
  }
  canvas.SetBrushColour(kCellGrey);
  canvas.SetBrushStyle(fill == 1 ? BrushStyle::Solid : BrushStyle::Clear);
  if (fill == 1) canvas.FillRect(Rect{left, top, right, bottom});
  if (!text.empty()) {
    unsigned format = 0;
    const int h = align / 10;
    const int v = align % 10;
    // The tens digit places the text across and the units digit down: 31 is right and top, 12 left
    // and centred. A digit outside 1..3 leaves the format at 0.
    if (h >= 1 && h <= 3 && v >= 1 && v <= 3) {
      format = (h == 1 ? text_format::Left : h == 2 ? text_format::Center : text_format::Right) |
               (v == 1 ? text_format::Top : v == 2 ? text_format::VCenter : text_format::Bottom) |
               text_format::SingleLine;
    }
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.DrawText(inner, text, format);
  }
  // Callers get a clear brush back whether or not the cell was filled or had text.
  canvas.SetBrushStyle(BrushStyle::Clear);
}

// The context is kept by reference and must outlive the frame. Cell sizes are cut to whole units:
// 46 columns give 18600 / 46 = 404, with 16 units left over at the right.
PageFrame::PageFrame(Canvas& canvas, int w, int h, int cols, int rows, const PageContext& context)
    : canvas_(canvas),
      context_(context),
      colW_(static_cast<int>(std::trunc(static_cast<double>(kLogicalWidth) / cols))),
      rowH_(static_cast<int>(std::trunc(static_cast<double>(kLogicalHeight) / rows))) {
  // The old origin and extents are read before the mapping changes, as the destructor needs them.
  oldViewportOrg_ = canvas.ViewportOrg();
  oldWindowExt_ = canvas.WindowExt();
  oldViewportExt_ = canvas.ViewportExt();
  canvas.SetMapMode(MapMode::Anisotropic);
  canvas.SetViewportOrg({context.leftMargin, 0});
  canvas.SetWindowExt({kLogicalWidth, kLogicalHeight});
  canvas.SetViewportExt({w - context.leftMargin, h});
  canvas.SetFontFace(kPageFace);
}

PageFrame::~PageFrame() {
  canvas_.SetViewportExt(oldViewportExt_);
  canvas_.SetWindowExt(oldWindowExt_);
  canvas_.SetViewportOrg(oldViewportOrg_);
  // The mode returns to Text whatever it was before, and the font face is left as set.
  canvas_.SetMapMode(MapMode::Text);
}

void PageFrame::Heading(double a, double b, int pageNo) {
  const PageDateTime now = context_.clock ? context_.clock() : LocalPageDateTime();
  Cell(a, b, 0, 1, 31, 0, PageHeadingText(now, pageNo));
}

// Takes both columns first and then both rows, unlike Box.
void PageFrame::Cell(double a, double b, double c, double d, int align, int fill, const std::string& text) {
  PrtCellText(canvas_, X(a), Y(c), X(b), Y(d), align, fill, text);
}

void PageFrame::HLine(double r, double a, double b, int width, PenStyle style) {
  PrtLine(canvas_, X(a), Y(r), X(b), Y(r), width, style);
}

void PageFrame::VLine(double c, double a, double b, int width, PenStyle style) {
  PrtLine(canvas_, X(c), Y(a), X(c), Y(b), width, style);
}

// Takes two corners, column before row: Box(0, 1, 44, 22) runs from column 0 to 44 and from row 1
// to 22.
void PageFrame::Box(double a, double c, double b, double d, int width, PenStyle style) {
  PrtBox(canvas_, X(a), Y(c), X(b), Y(d), width, style);
}

void PageFrame::Line(double c1, double r1, double c2, double r2, int width, PenStyle style) {
  PrtLine(canvas_, X(c1), Y(r1), X(c2), Y(r2), width, style);
}

void PageFrame::Cross(double a, double b, double c, double d, int width) {
  Line(a, c, b, d, width);
  Line(b, c, a, d, width);
}

std::string SheetCaption(const std::string& title, const std::string& unitKind) {
  return title + (unitKind == "1" ? "（Ｋｇ計）" : "（ｍ計）");
}

std::string MemberSlotCaption(int slot, const std::array<std::string, 3>& miscNames) {
  // The empty first entry lets the slot number index the table directly; slots 13..15 take
  // miscNames 0..2, and other numbers give an empty caption.
  static const char* kNames[] = {"",   "基礎", "基礎柱", "耐圧版", "地中大梁", "地中小梁", "柱",
                                 "大梁", "小梁", "床",     "土間",   "壁",       "階段"};
  if (slot >= 1 && slot <= 12) return kNames[slot];
  if (slot >= 13 && slot <= 15) return miscNames[static_cast<std::size_t>(slot - 13)];
  return "";
}

}  // namespace mirn
