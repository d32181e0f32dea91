/*
 * Turns canvas calls into CanvasCall entries, each holding the tools in force at that moment and a
 * line of text to compare. Recording goes through Add, whose uses mask picks the tools named in
 * the line. Mapping and position setters run the Canvas base version first, so the state is
 * current before the call is recorded. RecordingPrinter hands out the recording canvas during a
 * job and a separate idle canvas otherwise, and carries the idle drawing state over when a job
 * begins.
 */
#include "platform/recording_canvas.h"

#include <cmath>

#include "platform/text.h"

namespace mirn {
namespace {

std::string Ints(const std::vector<int>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ",";
    s += std::to_string(v[i]);
  }
  return s;
}

// Line breaks are escaped so that a text of several lines still gives one readable line.
std::string Quoted(const std::string& text) {
  std::string s = "\"";
  for (char c : text) {
    if (c == '\r') s += "\\r";
    else if (c == '\n') s += "\\n";
    else if (c == '"') s += "\\\"";
    else s += c;
  }
  return s + "\"";
}

// Points become x,y pairs in order: (1,2) and (3,4) give 1,2,3,4.
std::vector<int> Flatten(const std::vector<Point>& points) {
  std::vector<int> v;
  for (const auto& p : points) {
    v.push_back(p.x);
    v.push_back(p.y);
  }
  return v;
}

}  // namespace

std::string DescribePen(const Pen& p) {
  return ColourText(p.colour) + "/" + std::to_string(p.width) + "/" + PenStyleName(p.style) + "/" +
         PenModeName(p.mode);
}

std::string DescribeBrush(const Brush& b) { return ColourText(b.colour) + "/" + BrushStyleName(b.style); }

std::string DescribeFont(const Font& f) {
  std::string s = f.face + "/";
  // A nonzero height wins over the size: height -12 gives h-12, while height 0 with size 9 gives
  // s9.
  s += f.height != 0 ? "h" + std::to_string(f.height) : "s" + std::to_string(f.size);
  // A weight of 0 or less is written as 400, so it compares equal to an explicit 400.
  s += "/w" + std::to_string(f.weight <= 0 ? 400 : f.weight);
  if (f.escapement) s += "/e" + std::to_string(f.escapement);
  if (f.italic) s += "/italic";
  if (f.underline) s += "/underline";
  if (f.strikeOut) s += "/strikeout";
  if (f.fixedPitch) s += "/fixed";
  return s + "/" + ColourText(f.colour);
}

void RecordingCanvas::Add(const std::string& op, const std::vector<int>& args, int uses, const std::string& text,
                          const std::string& extra) {
  CanvasCall c;
  c.op = op;
  c.args = args;
  c.text = text;
  // All three tools are copied whatever uses says, so a test can look up in the entry a tool that
  // the line leaves out.
  c.pen = pen_;
  c.brush = brush_;
  c.font = font_;
  c.line = op + "(" + Ints(args);
  // The three text operations show even an empty text, as in TextOut(5,6,""); other operations
  // leave an empty one out.
  if (!text.empty() || op == "TextOut" || op == "TextRect" || op == "DrawText") c.line += (args.empty() ? "" : ",") + Quoted(text);
  c.line += ")";
  if (!extra.empty()) c.line += " " + extra;
  if (uses & kPen) c.line += " pen=" + DescribePen(pen_);
  if (uses & kBrush) c.line += " brush=" + DescribeBrush(brush_);
  if (uses & kFont) c.line += " font=" + DescribeFont(font_);
  calls_.push_back(std::move(c));
}

std::vector<std::string> RecordingCanvas::Lines() const {
  std::vector<std::string> out;
  for (const auto& c : calls_) out.push_back(c.line);
  return out;
}

std::vector<std::string> RecordingCanvas::Lines(const std::string& op) const {
  std::vector<std::string> out;
  for (const auto& c : calls_)
    if (c.op == op) out.push_back(c.line);
  return out;
}

std::vector<CanvasCall> RecordingCanvas::CallsOf(const std::string& op) const {
  std::vector<CanvasCall> out;
  for (const auto& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

void RecordingCanvas::Note(const std::string& op, const std::vector<int>& args) { Add(op, args, 0); }

void RecordingCanvas::MoveTo(int x, int y) {
  Canvas::MoveTo(x, y);
  Add("MoveTo", {x, y}, 0);
}

void RecordingCanvas::SetMapMode(MapMode mode) {
  Canvas::SetMapMode(mode);
  Add("SetMapMode", {}, 0, "", MapModeName(mode));
  // Add has put the mode name after empty brackets; the line is rebuilt with the name inside them.
  // This relies on the new entry being the last in calls_. The mode is found in the line alone,
  // not in args or text.
  calls_.back().line = std::string("SetMapMode(") + MapModeName(mode) + ")";
}

void RecordingCanvas::SetWindowOrg(Point p) {
  Canvas::SetWindowOrg(p);
  Add("SetWindowOrg", {p.x, p.y}, 0);
}

void RecordingCanvas::SetWindowExt(Size s) {
  Canvas::SetWindowExt(s);
  Add("SetWindowExt", {s.cx, s.cy}, 0);
}

void RecordingCanvas::SetViewportOrg(Point p) {
  Canvas::SetViewportOrg(p);
  Add("SetViewportOrg", {p.x, p.y}, 0);
}

void RecordingCanvas::SetViewportExt(Size s) {
  Canvas::SetViewportExt(s);
  Add("SetViewportExt", {s.cx, s.cy}, 0);
}

void RecordingCanvas::LineTo(int x, int y) {
  // The start point is saved before penPos_ moves, since the line reports both ends.
  Point from = penPos_;
  penPos_ = {x, y};
  Add("LineTo", {x, y}, kPen, "", "from (" + std::to_string(from.x) + "," + std::to_string(from.y) + ")");
}

// penPos_ stays where it was, so a LineTo that follows starts from the earlier position.
void RecordingCanvas::Polyline(const std::vector<Point>& points) { Add("Polyline", Flatten(points), kPen); }

void RecordingCanvas::Polygon(const std::vector<Point>& points) {
  Add("Polygon", Flatten(points), kPen | kBrush);
}

void RecordingCanvas::Rectangle(int l, int t, int r, int b) { Add("Rectangle", {l, t, r, b}, kPen | kBrush); }

void RecordingCanvas::FillRect(const Rect& r) { Add("FillRect", {r.left, r.top, r.right, r.bottom}, kBrush); }

void RecordingCanvas::Ellipse(int l, int t, int r, int b) { Add("Ellipse", {l, t, r, b}, kPen | kBrush); }

void RecordingCanvas::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  Add("Arc", {l, t, r, b, xs, ys, xe, ye}, kPen);
}

void RecordingCanvas::Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  Add("Pie", {l, t, r, b, xs, ys, xe, ye}, kPen | kBrush);
}

void RecordingCanvas::TextOut(int x, int y, const std::string& text) {
  Add("TextOut", {x, y}, kBrush | kFont, text);
  // The position moves to the end of the text: four CP932 bytes at height 12 starting at x 10
  // leave it at x 34. TextRect and DrawText do not move it.
  penPos_ = {x + TextWidth(text), y};
}

void RecordingCanvas::TextRect(const Rect& r, int x, int y, const std::string& text) {
  Add("TextRect", {r.left, r.top, r.right, r.bottom, x, y}, kBrush | kFont, text);
}

void RecordingCanvas::DrawText(const Rect& r, const std::string& text, unsigned format) {
  Add("DrawText", {r.left, r.top, r.right, r.bottom, static_cast<int>(format)}, kBrush | kFont, text);
}

int RecordingCanvas::TextWidth(const std::string& text) {
  int h = std::abs(FontHeight());
  // Multiplying before halving keeps the rounding to one step for the whole text: 3 bytes at
  // height 13 give 39 / 2 = 19, where halving first would give 18.
  return static_cast<int>(Cp932Length(text)) * h / 2;
}

int RecordingCanvas::TextHeight(const std::string&) { return std::abs(FontHeight()); }

void RecordingCanvas::FloodFill(int x, int y, Colour border) {
  Add("FloodFill", {x, y}, kBrush, "", "border=" + ColourText(border));
}

void RecordingCanvas::DrawBitmap(int x, int y, const Bitmap& b) {
  // The size stands for the picture, so two bitmaps of equal size at the same place give the same
  // line.
  Add("DrawBitmap", {x, y}, 0, "", std::to_string(b.width) + "x" + std::to_string(b.height));
}

RecordingPrinter::RecordingPrinter(Size portraitPage, int dpi)
    : canvas_(portraitPage, dpi), portrait_(portraitPage), dpi_(dpi) {}

void RecordingPrinter::SetOrientation(Orientation o) {
  orientation_ = o;
  // Only canvas_ is resized here; idle_ picks up the new page size at the next GetCanvas outside a
  // job.
  canvas_.SetDeviceSize({PageWidth(), PageHeight()});
}

int RecordingPrinter::PageWidth() const {
  return orientation_ == Orientation::Portrait ? portrait_.cx : portrait_.cy;
}

int RecordingPrinter::PageHeight() const {
  return orientation_ == Orientation::Portrait ? portrait_.cy : portrait_.cx;
}

bool RecordingPrinter::BeginDoc() {
  if (printing_) throw PrinterError("印刷中です");
  // The request is used up by one call, which returns before the job count, page number or
  // recording change.
  if (cancelNext_) {
    cancelNext_ = false;
    return false;
  }
  printing_ = true;
  page_ = 1;
  ++jobs_;
  // Mapping and position left by an earlier job are cleared, then the drawing state set up on
  // idle_ before the job is taken over. Earlier calls are kept, so successive jobs follow each
  // other in one recording.
  canvas_.ResetDeviceState();
  canvas_.CopyDrawingState(idle_);
  canvas_.Note("BeginDoc");
  return true;
}

void RecordingPrinter::NewPage() {
  if (!printing_) return;
  ++page_;
  canvas_.Note("NewPage");
}

void RecordingPrinter::EndDoc() {
  if (!printing_) return;
  // page_ is left as it is, so Pages() still gives the count after the job has ended.
  printing_ = false;
  canvas_.Note("EndDoc");
}

void RecordingPrinter::Abort() {
  // Outside a job this does nothing, so an Abort after EndDoc adds no line. An aborted job remains
  // counted in jobs_.
  if (!printing_) return;
  printing_ = false;
  canvas_.Note("Abort");
}

// The canvas returned changes when a job begins or ends, so a reference fetched before BeginDoc
// does not draw into the job; fetch it again afterwards.
Canvas& RecordingPrinter::GetCanvas() {
  if (printing_) return canvas_;
  idle_.SetPixelsPerInch(dpi_);
  idle_.SetDeviceSize({PageWidth(), PageHeight()});
  return idle_;
}

}  // namespace mirn
