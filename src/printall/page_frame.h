#pragma once
// The page of every print-all sheet: a logical page of 18600 x 13800 units
// mapped anisotropically onto the printable area right of the left margin,
// a grid of cells, the heading with date, time and page number, and the
// drawing helpers of the page printers.
#include <array>
#include <functional>
#include <string>

#include "platform/canvas.h"

namespace mirn {

inline constexpr int kLogicalWidth = 18600;
inline constexpr int kLogicalHeight = 13800;
inline constexpr int kFramePen = 25;
inline constexpr int kRulePen = 10;
inline constexpr Colour kCellGrey = Rgb(207, 207, 207);
inline constexpr const char* kPageFace = "ＭＳ ゴシック";

struct PageDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
using PageClock = std::function<PageDateTime()>;
// The local date and time now.
PageDateTime LocalPageDateTime();

// What every page printer needs besides its record.
struct PageContext {
  int leftMargin = 200;                     // device x of the logical origin
  PageClock clock;                          // empty: the local time
  std::array<std::string, 3> miscNames{"雑１", "雑２", "雑３"};
};

// "2027/02/01 09:05:03  Page;  7".
std::string PageHeadingText(const PageDateTime& t, int pageNo);

// Trunc(size x (index + 1)).
int PrtCellPos(int size, double index);
void PrtLine(Canvas& canvas, int x1, int y1, int x2, int y2, int width, PenStyle style);
void PrtBox(Canvas& canvas, int x1, int y1, int x2, int y2, int width, PenStyle style);
// Text in one line in the box less 50 units left and right, its size fitted
// to one point below the largest that fits (at least 1 point); align is
// tens 1 left, 2 centred, 3 right, units 1 top, 2 centred, 3 bottom; fill 1
// paints the whole box grey first.
void PrtCellText(Canvas& canvas, int left, int top, int right, int bottom, int align, int fill,
                 const std::string& text);

// One page's set-up and take-down on a cell grid of cols x rows.
class PageFrame {
 public:
  PageFrame(Canvas& canvas, int w, int h, int cols, int rows, const PageContext& context);
  ~PageFrame();
  PageFrame(const PageFrame&) = delete;
  PageFrame& operator=(const PageFrame&) = delete;

  int ColW() const { return colW_; }
  int RowH() const { return rowH_; }
  int X(double col) const { return PrtCellPos(colW_, col); }
  int Y(double row) const { return PrtCellPos(rowH_, row); }
  // Draws the heading in columns a..b, rows 0..1.
  void Heading(double a, double b, int pageNo);
  // A cell by grid lines.
  void Cell(double a, double b, double c, double d, int align, int fill, const std::string& text);
  // A horizontal line along row r from column a to b, a vertical one along
  // column c from row a to b, a box, and a line between two grid points.
  void HLine(double r, double a, double b, int width, PenStyle style = PenStyle::Solid);
  void VLine(double c, double a, double b, int width, PenStyle style = PenStyle::Solid);
  void Box(double a, double c, double b, double d, int width, PenStyle style = PenStyle::Solid);
  void Line(double c1, double r1, double c2, double r2, int width, PenStyle style = PenStyle::Solid);
  // Both diagonals of a cell.
  void Cross(double a, double b, double c, double d, int width);

 private:
  Canvas& canvas_;
  const PageContext& context_;
  int colW_;
  int rowH_;
  Point oldViewportOrg_;
  Size oldWindowExt_;
  Size oldViewportExt_;
};

// The caption of a sheet: title + "（Ｋｇ計）" for unit kind "1", else "（ｍ計）".
std::string SheetCaption(const std::string& title, const std::string& unitKind);
// The captions of member-kind slots 1..15.
std::string MemberSlotCaption(int slot, const std::array<std::string, 3>& miscNames);

}  // namespace mirn
