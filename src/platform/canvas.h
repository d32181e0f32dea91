#pragma once
// The drawing surface of every window, figure and printout, in the terms of
// the Windows edition: a pen, a brush and a font, a current position, and
// logical units mapped to device pixels (plain pixels, or anisotropic with
// window and viewport extents). Drawing code includes only this header.
// Backends: QImageCanvas and the printer page (platform/painter_canvas.h),
// RecordingCanvas for tests (platform/recording_canvas.h).
#include <cstdint>
#include <string>
#include <vector>

namespace mirn {

// Colours as stored: 0x00BBGGRR.
using Colour = std::uint32_t;

constexpr Colour Rgb(int r, int g, int b) {
  return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

// The named colours of the class library.
namespace colours {
inline constexpr Colour Black = 0x000000;
inline constexpr Colour Maroon = 0x000080;
inline constexpr Colour Green = 0x008000;
inline constexpr Colour Olive = 0x008080;
inline constexpr Colour Navy = 0x800000;
inline constexpr Colour Purple = 0x800080;
inline constexpr Colour Teal = 0x808000;
inline constexpr Colour Gray = 0x808080;
inline constexpr Colour Silver = 0xC0C0C0;
inline constexpr Colour Red = 0x0000FF;
inline constexpr Colour Lime = 0x00FF00;
inline constexpr Colour Yellow = 0x00FFFF;
inline constexpr Colour Blue = 0xFF0000;
inline constexpr Colour Fuchsia = 0xFF00FF;
inline constexpr Colour Aqua = 0xFFFF00;
inline constexpr Colour White = 0xFFFFFF;
inline constexpr Colour InfoBk = 0xE1FFFF;     // tooltip background
inline constexpr Colour BtnFace = 0xC0C0C0;    // window and button face
}  // namespace colours

// "$00BBGGRR" as the class library writes colours.
std::string ColourText(Colour c);

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  bool operator==(const Size&) const = default;
};

// Right and bottom are exclusive, as in the Windows edition: Rectangle(0, 0,
// 10, 10) covers pixels 0..9.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
// Copy: the pen colour; Xor: pen ^ pixel (drawing twice restores);
// NotXor: ~(pen ^ pixel); Not: ~pixel.
enum class PenMode { Copy, Xor, NotXor, Not };

struct Pen {
  Colour colour = colours::Black;
  int width = 1;  // logical units; 0 and 1 are one device pixel
  PenStyle style = PenStyle::Solid;
  PenMode mode = PenMode::Copy;
  bool operator==(const Pen&) const = default;
};

enum class BrushStyle { Solid, Clear };

struct Brush {
  Colour colour = colours::White;
  BrushStyle style = BrushStyle::Solid;
  bool operator==(const Brush&) const = default;
};

// A font as the Windows edition describes it. `height` (logical units) wins
// when not 0: negative is the character height, positive the cell height;
// with height 0 the size in points counts (at the canvas's pixels per inch).
struct Font {
  std::string face = "ＭＳ Ｐゴシック";
  int height = 0;
  int size = 9;
  int weight = 0;      // 0 = normal (400); 700 = bold
  int escapement = 0;  // tenths of a degree, counterclockwise
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool fixedPitch = false;
  Colour colour = colours::Black;
  bool operator==(const Font&) const = default;
};

// Text: one logical unit is one device pixel (window and viewport origins
// still shift). Anisotropic: window extents map onto viewport extents.
enum class MapMode { Text, Anisotropic };

// Placement flags of DrawText, with the values of the Windows edition.
namespace text_format {
inline constexpr unsigned Left = 0x0;
inline constexpr unsigned Center = 0x1;
inline constexpr unsigned Right = 0x2;
inline constexpr unsigned Top = 0x0;
inline constexpr unsigned VCenter = 0x4;
inline constexpr unsigned Bottom = 0x8;
inline constexpr unsigned WordBreak = 0x10;
inline constexpr unsigned SingleLine = 0x20;
inline constexpr unsigned NoClip = 0x100;
}  // namespace text_format

// An image given to DrawBitmap/TileBitmap: width x height colours, rows top
// to bottom.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // --- drawing state ---
  const Pen& GetPen() const { return pen_; }
  virtual void SetPen(const Pen& pen) { pen_ = pen; }
  void SetPenColour(Colour c);
  void SetPenWidth(int width);
  void SetPenStyle(PenStyle style);
  void SetPenMode(PenMode mode);

  const Brush& GetBrush() const { return brush_; }
  virtual void SetBrush(const Brush& brush) { brush_ = brush; }
  void SetBrushColour(Colour c);
  void SetBrushStyle(BrushStyle style);

  const Font& GetFont() const { return font_; }
  virtual void SetFont(const Font& font) { font_ = font; }
  // Size in points: setting it clears the height; reading it with a height
  // set gives -height x 72 / pixels per inch (negative for a cell height).
  void SetFontSize(int points);
  int FontSize() const;
  void SetFontFace(const std::string& face);
  void SetFontColour(Colour c);
  void SetFontEscapement(int tenthsOfDegree);
  // The font's height in logical units, negative = character height.
  int FontHeight() const;

  // Takes the pen, brush and font of another canvas (a print job takes those
  // set on the printer's canvas outside a job).
  void CopyDrawingState(const Canvas& other) {
    pen_ = other.pen_;
    brush_ = other.brush_;
    font_ = other.font_;
  }

  Point PenPos() const { return penPos_; }
  virtual void MoveTo(int x, int y) { penPos_ = {x, y}; }

  // --- mapping ---
  virtual void SetMapMode(MapMode mode) { mapMode_ = mode; }
  MapMode GetMapMode() const { return mapMode_; }
  virtual void SetWindowOrg(Point p) { windowOrg_ = p; }
  virtual void SetWindowExt(Size s) { windowExt_ = s; }
  virtual void SetViewportOrg(Point p) { viewportOrg_ = p; }
  virtual void SetViewportExt(Size s) { viewportExt_ = s; }
  Point WindowOrg() const { return windowOrg_; }
  Size WindowExt() const { return windowExt_; }
  Point ViewportOrg() const { return viewportOrg_; }
  Size ViewportExt() const { return viewportExt_; }
  // Device units per logical unit (1 in Text mode).
  double ScaleX() const;
  double ScaleY() const;
  double DeviceX(double x) const { return (x - windowOrg_.x) * ScaleX() + viewportOrg_.x; }
  double DeviceY(double y) const { return (y - windowOrg_.y) * ScaleY() + viewportOrg_.y; }
  // Rounded to the nearest device pixel, halves to even.
  Point LogicalToDevice(Point p) const;
  Point DeviceToLogical(Point p) const;

  // Device pixels per inch (96 on screen; the printer's resolution).
  virtual int PixelsPerInch() const { return 96; }
  // Size of the drawing surface in device pixels.
  virtual Size DeviceSize() const = 0;
  // The device pixels the surface keeps (an image of part of a large
  // device drops the rest); all of them unless told.
  virtual Rect PaintedPart() const { return {0, 0, DeviceSize().cx, DeviceSize().cy}; }

  // --- drawing, in logical units ---
  // A line from the current position to (x, y), which becomes the current
  // position; the end pixel is not drawn.
  virtual void LineTo(int x, int y) = 0;
  virtual void Polyline(const std::vector<Point>& points) = 0;
  // Closed, filled with the brush, outlined with the pen.
  virtual void Polygon(const std::vector<Point>& points) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  void Rectangle(const Rect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
  // Fills with the brush, no outline.
  virtual void FillRect(const Rect& r) = 0;
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  // The ellipse in the box from the ray toward (xStart, yStart)
  // counterclockwise (as seen on screen) to the ray toward (xEnd, yEnd); equal
  // rays give the whole ellipse. Pie closes it through the centre and fills.
  virtual void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) = 0;
  virtual void Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) = 0;
  // Text with its top-left at (x, y), turned by the font's escapement about
  // that point; the background is the brush unless the brush is clear. The
  // current position moves to (x + TextWidth, y).
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  // Text at (x, y) clipped to `clip`; a solid brush fills `clip` first.
  virtual void TextRect(const Rect& clip, int x, int y, const std::string& text) = 0;
  // Text placed inside r by `format` (text_format flags): left, centred or
  // right; at the top, centred or at the bottom. SingleLine keeps it on one
  // line; otherwise CR, LF and CRLF break it, and WordBreak also breaks a
  // line wider than r after a blank or next to a double-byte character. The
  // lines are placed as one block, each clipped to r unless NoClip; a solid
  // brush fills behind each line's text only. The current position stays.
  virtual void DrawText(const Rect& r, const std::string& text, unsigned format);
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;
  // Fills with the brush from (x, y) outward up to pixels of `border`.
  virtual void FloodFill(int x, int y, Colour border) = 0;
  virtual void DrawBitmap(int x, int y, const Bitmap& bitmap) = 0;
  // Copies of the bitmap from r's top-left corner rightward and downward
  // while they start inside r.
  virtual void TileBitmap(const Rect& r, const Bitmap& bitmap);

 protected:
  Pen pen_;
  Brush brush_;
  Font font_;
  Point penPos_;
  MapMode mapMode_ = MapMode::Text;
  Point windowOrg_;
  Size windowExt_{1, 1};
  Point viewportOrg_;
  Size viewportExt_{1, 1};
};

// Text names of the enumerations (for logs and test output).
const char* PenStyleName(PenStyle s);
const char* PenModeName(PenMode m);
const char* BrushStyleName(BrushStyle s);
const char* MapModeName(MapMode m);

struct PointF {
  double x = 0;
  double y = 0;
};

// The outline of a Windows-style arc in the box (right and bottom
// exclusive): from the ray toward the start point counterclockwise on screen
// (y down) to the ray toward the end point; the whole ellipse when both rays
// are the same. `steps` segments per full turn.
std::vector<PointF> ArcOutline(double left, double top, double right, double bottom, double xStart, double yStart,
                               double xEnd, double yEnd, int steps);

}  // namespace mirn
