/*
 * Implements the parts of Canvas that do not depend on a backend. The single-property setters
 * change a copy of the pen, brush or font and pass it to the virtual SetPen, SetBrush or SetFont,
 * so a backend that overrides those sees every such change. The scale functions feed the
 * conversions between logical and device points. DrawText splits text into lines, measures them
 * with the backend and draws through TextOut or TextRect, while ArcOutline gives arcs as plain
 * points.
 */
#include "platform/canvas.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/text.h"

namespace mirn {

std::string ColourText(Colour c) {
  char buf[16];
  // Eight hex digits, the sign and the terminator take 10 of the 16 bytes; Red becomes
  // "$000000FF".
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(c));
  return buf;
}

void Canvas::SetPenColour(Colour c) {
  Pen p = pen_;
  p.colour = c;
  SetPen(p);
}
void Canvas::SetPenWidth(int width) {
  Pen p = pen_;
  p.width = width;
  SetPen(p);
}
void Canvas::SetPenStyle(PenStyle style) {
  Pen p = pen_;
  p.style = style;
  SetPen(p);
}
void Canvas::SetPenMode(PenMode mode) {
  Pen p = pen_;
  p.mode = mode;
  SetPen(p);
}
void Canvas::SetBrushColour(Colour c) {
  Brush b = brush_;
  b.colour = c;
  SetBrush(b);
}
void Canvas::SetBrushStyle(BrushStyle style) {
  Brush b = brush_;
  b.style = style;
  SetBrush(b);
}

void Canvas::SetFontSize(int points) {
  Font f = font_;
  f.size = points;
  // A height other than 0 would win over the size just set.
  f.height = 0;
  SetFont(f);
}

int Canvas::FontSize() const {
  if (font_.height == 0) return font_.size;
  // MulDiv rounding: halves away from zero.
  return static_cast<int>(std::lround(-static_cast<double>(font_.height) * 72.0 / PixelsPerInch()));
}

int Canvas::FontHeight() const {
  if (font_.height != 0) return font_.height;
  // The inverse of FontSize: 9 points at 96 pixels per inch give -12, and 10 points give 13.33,
  // rounded to -13.
  return -static_cast<int>(std::lround(static_cast<double>(font_.size) * PixelsPerInch() / 72.0));
}

void Canvas::SetFontFace(const std::string& face) {
  Font f = font_;
  f.face = face;
  SetFont(f);
}
void Canvas::SetFontColour(Colour c) {
  Font f = font_;
  f.colour = c;
  SetFont(f);
}
void Canvas::SetFontEscapement(int tenthsOfDegree) {
  Font f = font_;
  f.escapement = tenthsOfDegree;
  SetFont(f);
}

double Canvas::ScaleX() const {
  // A zero window extent would divide by zero, so it counts as unscaled. Otherwise a window of 100
  // on a viewport of 300 gives 3.0.
  if (mapMode_ == MapMode::Text || windowExt_.cx == 0) return 1.0;
  return static_cast<double>(viewportExt_.cx) / windowExt_.cx;
}

double Canvas::ScaleY() const {
  if (mapMode_ == MapMode::Text || windowExt_.cy == 0) return 1.0;
  return static_cast<double>(viewportExt_.cy) / windowExt_.cy;
}

Point Canvas::LogicalToDevice(Point p) const {
  // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
  return {static_cast<int>(std::nearbyint(DeviceX(p.x))), static_cast<int>(std::nearbyint(DeviceY(p.y)))};
}

Point Canvas::DeviceToLogical(Point p) const {
  double sx = ScaleX(), sy = ScaleY();
  // A zero viewport extent makes the scale 0 and cannot be inverted; the coordinate is then 0.
  double x = sx == 0 ? 0 : (p.x - viewportOrg_.x) / sx + windowOrg_.x;
  double y = sy == 0 ? 0 : (p.y - viewportOrg_.y) / sy + windowOrg_.y;
  return {static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y))};
}

void Canvas::TileBitmap(const Rect& r, const Bitmap& bitmap) {
  // An empty bitmap would never advance the loops below. The last copies may reach past r: width
  // 25 with a 10-wide bitmap draws at 0, 10 and 20, ending at 30.
  if (bitmap.width <= 0 || bitmap.height <= 0) return;
  for (int y = r.top; y < r.bottom; y += bitmap.height)
    for (int x = r.left; x < r.right; x += bitmap.width) DrawBitmap(x, y, bitmap);
}

namespace {

// The UTF-8 characters of a text.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length. A stray continuation byte counts as one character, so the
    // loop always moves on.
    size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // A sequence cut off at the end of the text takes only the bytes that are left.
    n = std::min(n, text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

bool IsBlank(const std::string& c) { return c == " " || c == "\xE3\x80\x80"; }

std::string TrimBlanksRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

void Canvas::DrawText(const Rect& r, const std::string& text, unsigned format) {
  using namespace text_format;
  std::vector<std::string> lines;
  if (format & SingleLine) {
    lines.push_back(text);
  } else {
    // Starting with one paragraph makes an empty text one empty line; a final line break likewise
    // adds an empty line.
    std::vector<std::string> paragraphs(1);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' || text[i] == '\n') {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        paragraphs.emplace_back();
      } else {
        paragraphs.back() += text[i];
      }
    }
    for (const std::string& paragraph : paragraphs) {
      if (!(format & WordBreak)) {
        lines.push_back(paragraph);
        continue;
      }
      // Greedy filling; a break may fall after a blank or on either side of
      // a double-byte character. A word with no break in it overflows.
      std::string line;
      // Byte offset in line of the latest place where it may be split. If five equal-width
      // characters fit, "ab cde" records 3 before "c"; "e" overflows, "ab" is stored and "cd" is
      // carried on, giving "cde".
      size_t lastBreak = std::string::npos;
      bool previousWide = false, previousBlank = false;
      for (const std::string& c : Characters(paragraph)) {
        const bool wide = Cp932Length(c) == 2 && !IsBlank(c);
        const bool breakBefore = !line.empty() && (previousWide || wide || previousBlank);
        if (!line.empty() && TextWidth(line + c) > r.Width()) {
          // A break right before c keeps the whole line; only otherwise is the line split at the
          // earlier place.
          if (breakBefore) {
            lines.push_back(TrimBlanksRight(line));
            line.clear();
          } else if (lastBreak != std::string::npos) {
            lines.push_back(TrimBlanksRight(line.substr(0, lastBreak)));
            line = line.substr(lastBreak);
          }
          // The old offset belonged to the line just stored. The carried part has no break of its
          // own, since the latest one was used.
          lastBreak = std::string::npos;
          while (!line.empty() && line.front() == ' ') line.erase(0, 1);
          // A blank that would open a continued line is dropped.
          if (line.empty() && IsBlank(c)) {
            previousWide = previousBlank = false;
            continue;
          }
        } else if (breakBefore) {
          lastBreak = line.size();
        }
        line += c;
        previousWide = wide;
        previousBlank = IsBlank(c);
      }
      // Also runs for an empty paragraph, so blank lines keep their place in the block.
      lines.push_back(TrimBlanksRight(line));
    }
  }

  // All heights are needed before the first line is drawn, because Bottom and VCenter place the
  // whole block. Two lines of 20 in a height of 100 start 30 below the top when centred and 60
  // below it at the bottom.
  std::vector<int> heights;
  int block = 0;
  for (const std::string& line : lines) {
    heights.push_back(TextHeight(line));
    block += heights.back();
  }
  int y = r.top;
  if (format & Bottom)
    y = r.bottom - block;
  else if (format & VCenter)
    y = r.top + (r.Height() - block) / 2;
  // TextOut moves the current position, which must be unchanged on return.
  const Point keep = penPos_;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int w = TextWidth(lines[i]), h = heights[i];
    int x = r.left;
    if (format & Right)
      x = r.right - w;
    else if (format & Center)
      x = r.left + (r.Width() - w) / 2;
    if (format & NoClip) {
      TextOut(x, y, lines[i]);
    } else {
      // The clip is the overlap of the line's own box and r, which limits the brush fill to the
      // text; a line wholly outside r is skipped.
      const Rect clip{std::max(x, r.left), std::max(y, r.top), std::min(x + w, r.right), std::min(y + h, r.bottom)};
      if (clip.left < clip.right && clip.top < clip.bottom) TextRect(clip, x, y, lines[i]);
    }
    y += h;
  }
  penPos_ = keep;
}

const char* PenStyleName(PenStyle s) {
  switch (s) {
    case PenStyle::Solid: return "Solid";
    case PenStyle::Dash: return "Dash";
    case PenStyle::Dot: return "Dot";
    case PenStyle::DashDot: return "DashDot";
    case PenStyle::DashDotDot: return "DashDotDot";
    case PenStyle::Clear: return "Clear";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

const char* PenModeName(PenMode m) {
  switch (m) {
    case PenMode::Copy: return "Copy";
    case PenMode::Xor: return "Xor";
    case PenMode::NotXor: return "NotXor";
    case PenMode::Not: return "Not";
  }
  return "?";
}

const char* BrushStyleName(BrushStyle s) { return s == BrushStyle::Solid ? "Solid" : "Clear"; }

const char* MapModeName(MapMode m) { return m == MapMode::Text ? "Text" : "Anisotropic"; }

std::vector<PointF> ArcOutline(double left, double top, double right, double bottom, double xStart, double yStart,
                               double xEnd, double yEnd, int steps) {
  const double pi = std::numbers::pi;
  // The exclusive edges take one off: a box from 0 to 11 has its centre at 5 and a half-width of
  // 5.
  const double cx = (left + right - 1) / 2.0, cy = (top + bottom - 1) / 2.0;
  const double a = std::abs(right - left - 1) / 2.0, b = std::abs(bottom - top - 1) / 2.0;
  // Rays measured counterclockwise with y up; the parameter of the ellipse
  // point on each ray.
  auto param = [&](double x, double y) {
    double theta = std::atan2(-(y - cy), x - cx);
    // The ray's angle is not the ellipse parameter unless a equals b. With a = 10 and b = 5, a ray
    // at 45 degrees needs about 63.4 degrees to meet the curve at equal x and y distances.
    return std::atan2(a * std::sin(theta), b * std::cos(theta));
  };
  const double ps = param(xStart, yStart);
  double span = param(xEnd, yEnd) - ps;
  const double eps = 1e-9;
  // Equal rays give a full turn, and an end behind the start wraps round: from 90 to 0 degrees
  // becomes 270.
  if (span <= eps) span += 2 * pi;
  if (steps < 4) steps = 4;
  // Rounded up so that segments are no longer than asked: a quarter turn at 10 steps gives 2.5, so
  // 3 segments and 4 points.
  int n = std::max(1, static_cast<int>(std::ceil(span / (2 * pi) * steps)));
  std::vector<PointF> out;
  out.reserve(n + 1);
  // Both ends are included; a whole ellipse therefore ends on its starting point.
  for (int i = 0; i <= n; ++i) {
    double p = ps + span * i / n;
    out.push_back({cx + a * std::cos(p), cy - b * std::sin(p)});
  }
  return out;
}

}  // namespace mirn
