#pragma once
// A canvas for tests that records every drawing and mapping call as a
// readable line with the pen, brush and font it used, e.g.
//   LineTo(10,20) from (0,0) pen=$000000FF/1/Solid/Copy
// Text metrics are fixed so that layouts are predictable: a text is as high
// as the font's character height and each CP932 byte is half that wide.
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/printer.h"

namespace mirn {

struct CanvasCall {
  std::string op;         // "LineTo", "TextOut", "SetMapMode", "NewPage", ...
  std::vector<int> args;  // the integer arguments in call order
  std::string text;       // text of TextOut/TextRect
  Pen pen;
  Brush brush;
  Font font;
  std::string line;       // the readable line
};

std::string DescribePen(const Pen& p);      // "$000000FF/1/Solid/Copy"
std::string DescribeBrush(const Brush& b);  // "$00FFFFFF/Solid"
std::string DescribeFont(const Font& f);    // "ＭＳ ゴシック/h-12/w400/e900/$00000000"

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(Size deviceSize = {1000, 1000}, int ppi = 96) : size_(deviceSize), ppi_(ppi) {}

  const std::vector<CanvasCall>& Calls() const { return calls_; }
  // The readable lines, all or those of one operation.
  std::vector<std::string> Lines() const;
  std::vector<std::string> Lines(const std::string& op) const;
  std::vector<CanvasCall> CallsOf(const std::string& op) const;
  void Clear() { calls_.clear(); }
  // Adds a line of the caller's own (page breaks of a printer).
  void Note(const std::string& op, const std::vector<int>& args = {});

  int PixelsPerInch() const override { return ppi_; }
  Size DeviceSize() const override { return size_; }
  void SetDeviceSize(Size s) { size_ = s; }
  // Back to plain pixels at the origin with the position at (0, 0), as a new
  // device context starts; not recorded.
  void ResetDeviceState() {
    mapMode_ = MapMode::Text;
    windowOrg_ = viewportOrg_ = {};
    windowExt_ = viewportExt_ = {1, 1};
    penPos_ = {};
  }

  void MoveTo(int x, int y) override;
  void SetMapMode(MapMode mode) override;
  void SetWindowOrg(Point p) override;
  void SetWindowExt(Size s) override;
  void SetViewportOrg(Point p) override;
  void SetViewportExt(Size s) override;

  void LineTo(int x, int y) override;
  void Polyline(const std::vector<Point>& points) override;
  void Polygon(const std::vector<Point>& points) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void FillRect(const Rect& r) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
  void Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
  void TextOut(int x, int y, const std::string& text) override;
  void TextRect(const Rect& clip, int x, int y, const std::string& text) override;
  // Recorded as one line with its box and flags, not as the texts it places.
  void DrawText(const Rect& r, const std::string& text, unsigned format) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;
  void FloodFill(int x, int y, Colour border) override;
  void DrawBitmap(int x, int y, const Bitmap& bitmap) override;

 private:
  enum Uses { kPen = 1, kBrush = 2, kFont = 4 };
  void Add(const std::string& op, const std::vector<int>& args, int uses, const std::string& text = "",
           const std::string& extra = "");
  std::vector<CanvasCall> calls_;
  Size size_;
  int ppi_;
};

// A printer for tests: pages of a given size whose drawing goes to one
// RecordingCanvas, with "BeginDoc", "NewPage" and "EndDoc" lines between.
class RecordingPrinter : public Printer {
 public:
  // Portrait page size in device pixels; landscape swaps them.
  explicit RecordingPrinter(Size portraitPage = {4760, 6826}, int dpi = 600);

  RecordingCanvas& Recorder() { return canvas_; }
  int Jobs() const { return jobs_; }
  // The number of pages of the last job.
  int Pages() const { return page_; }
  // Makes the next BeginDoc fail like a cancelled file choice.
  void CancelNextJob() { cancelNext_ = true; }

  std::string Name() const override { return "Recording"; }
  void SetOrientation(Orientation o) override;
  Orientation GetOrientation() const override { return orientation_; }
  int PageWidth() const override;
  int PageHeight() const override;
  int Resolution() const override { return dpi_; }
  bool BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Printing() const override { return printing_; }
  int PageNumber() const override { return page_; }
  Canvas& GetCanvas() override;

 private:
  RecordingCanvas canvas_;
  StateOnlyCanvas idle_;
  Size portrait_;
  int dpi_;
  Orientation orientation_ = Orientation::Portrait;
  bool printing_ = false;
  bool cancelNext_ = false;
  int page_ = 0;
  int jobs_ = 0;
};

}  // namespace mirn
