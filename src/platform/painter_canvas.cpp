/*
 * Draws figures, text and bitmaps through a QPainter, with logical coordinates turned into device
 * pixels so that edges, pen widths and fills fall as Windows GDI places them. Lines and outlines
 * pass through DrawShape or Stroke, which take the pen from QtPen; text takes its font from
 * QtFont. QImageCanvas supplies its own image and painter, and may hold only a part of the device
 * area, with origin_ as the offset between the two. Where it changes pixels itself in Stroke, it
 * ends the painter first and starts it again with BeginPainting. A painter must be set before
 * anything is drawn, as the drawing methods use it unchecked.
 */
#include "platform/painter_canvas.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace mirn {
namespace {

bool IsMincho(const std::string& face) {
  return face.find("明朝") != std::string::npos || face.find("Mincho") != std::string::npos ||
         face.find("mincho") != std::string::npos;
}

// Only the full-width letter or "UI" marks a face as proportional; a name with an ASCII "P" alone
// does not.
bool IsProportional(const std::string& face) {
  return face.find("Ｐ") != std::string::npos || face.find("UI") != std::string::npos;
}

// The requested face comes first, so the substitutes count only where it is not installed. A
// Mincho face picks its substitute by name alone; for other faces the fixedPitch flag also forces
// the fixed-width list.
QStringList Families(const Font& f) {
  QStringList out{QString::fromStdString(f.face)};
  if (IsMincho(f.face)) {
    out << (IsProportional(f.face) ? "IPAPMincho" : "IPAMincho") << "IPAMincho"
        << "Noto Serif CJK JP" << "serif";
  } else {
    const bool fixed = f.fixedPitch || !IsProportional(f.face);
    out << (fixed ? "IPAGothic" : "IPAPGothic") << "IPAGothic" << "Noto Sans CJK JP" << "VL Gothic"
        << (fixed ? "monospace" : "sans-serif");
  }
  return out;
}

// One step for every two pixels round a circle of the larger radius, within 16 to 1440. Radii 100
// and 50 give 628 / 2 = 314 steps; radius 2 would give 6 and is raised to 16.
int Steps(double rx, double ry) {
  double perimeter = 2 * std::numbers::pi * std::max(std::abs(rx), std::abs(ry));
  return std::clamp(static_cast<int>(perimeter / 2), 16, 1440);
}

// A system colour ($80000000 + the Windows index of its role, e.g.
// $80000018 the tool-tip background) in the platform palette's colour of
// that role.
QColor SystemColour(int index) {
  // The position in the table is the Windows index, so entries must keep their order: $18 is 24,
  // which is ToolTipBase. NoRole at 25 marks an index without a counterpart.
  static constexpr QPalette::ColorRole kRoles[] = {
      QPalette::Button,          QPalette::Dark,        QPalette::Highlight,       QPalette::Mid,
      QPalette::Window,          QPalette::Base,        QPalette::WindowText,      QPalette::WindowText,
      QPalette::Text,            QPalette::HighlightedText, QPalette::Button,      QPalette::Button,
      QPalette::Mid,             QPalette::Highlight,   QPalette::HighlightedText, QPalette::Button,
      QPalette::Dark,            QPalette::PlaceholderText, QPalette::ButtonText,  QPalette::Text,
      QPalette::Light,           QPalette::Shadow,      QPalette::Midlight,        QPalette::ToolTipText,
      QPalette::ToolTipBase,     QPalette::NoRole,      QPalette::Link,            QPalette::Highlight,
      QPalette::Mid,             QPalette::Highlight,   QPalette::Window};
  if (index < 0 || index >= static_cast<int>(std::size(kRoles)) || kRoles[index] == QPalette::NoRole)
    return QColor(Qt::black);
  // Without a QGuiApplication there is no platform palette to ask, so a default-constructed one
  // stands in.
  const QPalette palette = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette()
                                                                                       : QPalette();
  return palette.color(QPalette::Active, kRoles[index]);
}

}  // namespace

Colour ColourOf(QRgb rgb) { return Rgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

QColor QtColour(Colour c) {
  // Only a top byte of exactly $80 marks a system colour, and only the low byte is used as its
  // index.
  if ((c & 0xFF000000u) == 0x80000000u) return SystemColour(static_cast<int>(c & 0xFF));
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

Bitmap BitmapFromImage(const QImage& source) {
  Bitmap b;
  if (source.isNull()) return b;
  // The conversion ensures four bytes per pixel, which the cast to QRgb below relies on. Rows are
  // then stored top down without padding, the layout DrawBitmap reads back.
  QImage img = source.convertToFormat(QImage::Format_RGB32);
  b.width = img.width();
  b.height = img.height();
  b.pixels.reserve(static_cast<size_t>(b.width) * b.height);
  for (int y = 0; y < b.height; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < b.width; ++x) b.pixels.push_back(ColourOf(line[x]));
  }
  return b;
}

// A file Qt cannot read gives a null image and therefore a default-constructed Bitmap; no error is
// reported.
Bitmap LoadBitmapFile(const std::string& path) { return BitmapFromImage(QImage(QString::fromStdString(path))); }

// A resolution of zero or less becomes 96. The painter may still be null here, as when
// QImageCanvas sets its own later.
PainterCanvas::PainterCanvas(QPainter* painter, Size deviceSize, int ppi)
    : painter_(painter), size_(deviceSize), ppi_(ppi > 0 ? ppi : 96) {}

QPoint PainterCanvas::DevI(int x, int y) const {
  Point p = LogicalToDevice({x, y});
  return {p.x, p.y};
}

// The width follows the horizontal scale only: width 5 at scale 0.5 is 2.5 and rounds to 2, as
// halves go to the even number. With paperPens_ the width also grows above 600 ppi, so at 1200 ppi
// the same pen is 5 pixels wide, and it is never below 1.
QPen PainterCanvas::QtPen() const {
  if (pen_.style == PenStyle::Clear) return QPen(Qt::NoPen);
  const double logical = std::abs(pen_.width * ScaleX());
  QPen p(QtColour(pen_.colour));
  int w = static_cast<int>(std::nearbyint(logical));
  if (paperPens_) w = std::max(1, static_cast<int>(std::nearbyint(logical * std::max(1.0, ppi_ / 600.0))));
  if (w <= 1) {
    p.setWidth(paperPens_ ? 1 : 0);  // 0: cosmetic, one pixel of the screen
    p.setCapStyle(Qt::FlatCap);
  } else {
    p.setWidth(w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
  }
  switch (pen_.style) {
    case PenStyle::Dash: p.setStyle(Qt::DashLine); break;
    case PenStyle::Dot: p.setStyle(Qt::DotLine); break;
    case PenStyle::DashDot: p.setStyle(Qt::DashDotLine); break;
    case PenStyle::DashDotDot: p.setStyle(Qt::DashDotDotLine); break;
    default: p.setStyle(Qt::SolidLine); break;
  }
  // At 600 ppi a pen of width 1 has a step of 6.25, so a pattern entry of 4 becomes 25 pixels.
  // Setting the pattern turns the style into a custom dash, which LineTo still recognises as not
  // solid.
  if (paperPens_ && p.style() != Qt::SolidLine) {
    // Qt counts the pattern in pen widths: one step becomes at least a
    // pixel of a 96 dpi screen; flat ends keep the gaps open.
    const double step = std::max<double>(w, ppi_ / 96.0) / w;
    QList<qreal> pattern = p.dashPattern();
    for (qreal& v : pattern) v *= step;
    p.setDashPattern(pattern);
    p.setCapStyle(Qt::FlatCap);
  }
  return p;
}

// Sets afresh the painter state a figure depends on, so nothing left by an earlier call carries
// over. Operations that ignore the pen mode must set SourceOver after this call, not before it.
void PainterCanvas::ApplyMode() {
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, false);
  painter_->setClipping(false);
  switch (pen_.mode) {
    case PenMode::Copy: painter_->setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    case PenMode::Xor: painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case PenMode::NotXor: painter_->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    case PenMode::Not: painter_->setCompositionMode(QPainter::RasterOp_NotDestination); break;
  }
}

// Takes device coordinates. The interior is painted before the outline so that the pen covers the
// edge; both follow the pen mode set by ApplyMode.
void PainterCanvas::DrawShape(const std::vector<PointF>& pts, bool closed, bool fill) {
  if (pts.empty()) return;
  ApplyMode();
  if (fill && brush_.style == BrushStyle::Solid) {
    // Pixels whose centres lie inside; Qt samples at +0.5.
    QPolygonF poly;
    for (const auto& p : pts) poly << QPointF(p.x + 0.5, p.y + 0.5);
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(QtColour(brush_.colour));
    painter_->drawPolygon(poly);
  }
  QPen pen = QtPen();
  if (pen.style() != Qt::NoPen) {
    QPolygon poly;
    for (const auto& p : pts) poly << QPoint(static_cast<int>(std::nearbyint(p.x)), static_cast<int>(std::nearbyint(p.y)));
    Stroke(pen, poly.boundingRect(), [&](QPainter& painter) {
      if (closed)
        painter.drawPolygon(poly);
      else
        painter.drawPolyline(poly);
    });
  }
  Changed();
}

// The empty brush keeps closed figures to their outline, as DrawShape has already painted the
// interior. The bounds matter only to QImageCanvas::Stroke, which sizes its mask by them.
void PainterCanvas::Stroke(const QPen& pen, const QRect&, const std::function<void(QPainter&)>& draw) {
  painter_->setPen(pen);
  painter_->setBrush(Qt::NoBrush);
  draw(*painter_);
}

namespace {

// A patterned line from a to b cut to the pixels of `kept` (and a margin),
// its pattern moved on by the pixels cut off its start, so that the pixels
// kept are those the whole line gives; false when none is kept.
bool CutPatternedLine(QPoint& a, QPoint& b, const QRect& kept, QPen& pen) {
  // Example: a line from (0,0) to (1000,0) with columns 100 to 199 kept has a box from 96 to 203.
  // The cut line runs from 96 to 204 and the pattern moves on by 96 pixels, or 48 units for a pen
  // of width 2.
  const int dx = b.x() - a.x(), dy = b.y() - a.y();
  const int major = std::max(std::abs(dx), std::abs(dy));
  if (major == 0) return true;
  const QRect box = kept.adjusted(-4, -4, 4, 4);
  double lo = 0, hi = major;
  // Steps i along the major axis whose point a + i (dx, dy) / major lies in
  // the box, one axis at a time.
  auto limit = [&](int start, int d, int min, int max) {
    if (d == 0) {
      // A line parallel to this axis and outside the box can never enter it; hi = -1 lies below
      // any lo, so the test after both calls fails.
      if (start < min || start > max) hi = -1;
      return;
    }
    double t0 = (min - start) * static_cast<double>(major) / d, t1 = (max - start) * static_cast<double>(major) / d;
    // A line running towards smaller coordinates meets the far edge first, so the two limits come
    // out reversed.
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
  };
  limit(a.x(), dx, box.left(), box.right());
  limit(a.y(), dy, box.top(), box.bottom());
  if (lo > hi) return false;
  // Rounded outwards so that no kept pixel is lost at either end.
  const int first = static_cast<int>(std::floor(lo)), last = std::min(major, static_cast<int>(std::ceil(hi)) + 1);
  auto at = [&](int i) {
    return QPoint(a.x() + static_cast<int>(std::lround(static_cast<double>(i) * dx / major)),
                  a.y() + static_cast<int>(std::lround(static_cast<double>(i) * dy / major)));
  };
  // Dash offsets count in pen widths, and a cosmetic pen of width 0 counts as one pixel.
  const double unit = pen.widthF() > 1 ? pen.widthF() : 1.0;
  pen.setDashOffset(pen.dashOffset() + first / unit);
  // Both ends are worked out before a is assigned, because at() reads a by reference.
  const QPoint na = at(first), nb = last == major ? b : at(last);
  a = na;
  b = nb;
  return true;
}

}  // namespace

void PainterCanvas::LineTo(int x, int y) {
  QPoint a = DevI(penPos_.x, penPos_.y), b = DevI(x, y);
  // The pen position moves before any early return, so a clear pen or a line wholly outside the
  // kept part still sets the start of the next line.
  penPos_ = {x, y};
  QPen pen = QtPen();
  if (pen.style() == Qt::NoPen) return;
  ApplyMode();
  const QRect kept = KeptPart();
  // Only a patterned line with an end outside the kept part is cut. A null rectangle means the
  // whole device is held and nothing needs cutting.
  if (!kept.isNull() && pen.style() != Qt::SolidLine && !(kept.contains(a) && kept.contains(b)) &&
      !CutPatternedLine(a, b, kept, pen))
    return;
  Stroke(pen, QRect(a, b).normalized(), [&](QPainter& painter) { painter.drawLine(a, b); });
  Changed();
}

void PainterCanvas::Polyline(const std::vector<Point>& points) {
  std::vector<PointF> d;
  for (const auto& p : points) d.push_back({DeviceX(p.x), DeviceY(p.y)});
  DrawShape(d, false, false);
}

void PainterCanvas::Polygon(const std::vector<Point>& points) {
  std::vector<PointF> d;
  for (const auto& p : points) d.push_back({DeviceX(p.x), DeviceY(p.y)});
  DrawShape(d, true, true);
}

void PainterCanvas::Rectangle(int left, int top, int right, int bottom) {
  QPoint a = DevI(left, top), b = DevI(right, bottom);
  // Right and bottom are exclusive while QRect corners are inclusive: 10 to 20 at scale 1 covers
  // pixels 10 to 19.
  QRect r = QRect(a, b - QPoint(1, 1)).normalized();
  ApplyMode();
  if (brush_.style == BrushStyle::Solid) {
    painter_->setPen(Qt::NoPen);
    painter_->fillRect(r, QtColour(brush_.colour));
  }
  QPen pen = QtPen();
  if (pen.style() != Qt::NoPen) {
    Stroke(pen, r, [&](QPainter& painter) {
      // With a thin pen drawRect reaches one pixel beyond the given width and height, so these are
      // reduced by one; a wider pen is centred on the full rectangle.
      painter.drawRect(r.adjusted(0, 0, pen.width() > 1 ? 0 : -1, pen.width() > 1 ? 0 : -1).normalized());
      // A rectangle one pixel thick shrinks to no extent in that direction, so a line between its
      // corners makes sure it shows.
      if (r.width() == 1 || r.height() == 1) painter.drawLine(r.topLeft(), r.bottomRight());
    });
  }
  Changed();
}

void PainterCanvas::FillRect(const Rect& rect) {
  if (brush_.style == BrushStyle::Clear) return;
  QPoint a = DevI(rect.left, rect.top), b = DevI(rect.right, rect.bottom);
  ApplyMode();
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);  // the pen mode does not apply
  painter_->fillRect(QRect(a, b - QPoint(1, 1)).normalized(), QtColour(brush_.colour));
  Changed();
}

void PainterCanvas::Ellipse(int left, int top, int right, int bottom) {
  double l = DeviceX(left), r = DeviceX(right), t = DeviceY(top), b = DeviceY(bottom);
  // Start and end are the same point, the middle of the right side, for one full turn.
  auto pts = ArcOutline(l, t, r, b, r, (t + b) / 2, r, (t + b) / 2, Steps((r - l) / 2, (b - t) / 2));
  DrawShape(pts, true, true);
}

void PainterCanvas::Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  double l = DeviceX(left), r = DeviceX(right), t = DeviceY(top), b = DeviceY(bottom);
  auto pts = ArcOutline(l, t, r, b, DeviceX(xs), DeviceY(ys), DeviceX(xe), DeviceY(ye),
                        Steps((r - l) / 2, (b - t) / 2));
  DrawShape(pts, false, false);
}

void PainterCanvas::Pie(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  double l = DeviceX(left), r = DeviceX(right), t = DeviceY(top), b = DeviceY(bottom);
  auto pts = ArcOutline(l, t, r, b, DeviceX(xs), DeviceY(ys), DeviceX(xe), DeviceY(ye),
                        Steps((r - l) / 2, (b - t) / 2));
  // The centre goes first, so closing the polygon draws both radii. The 1 is taken off because
  // right and bottom are exclusive: a box from 0 to 10 has its centre at 4.5.
  pts.insert(pts.begin(), PointF{(l + r - 1) / 2, (t + b - 1) / 2});
  DrawShape(pts, true, true);
}

// A positive height is that of the whole character cell, any other that of the characters alone.
// If the 100-pixel probe has a cell of 120, height 20 at scale 1 gives 20 * 100 / 120, rounded to
// 17 pixels.
QFont PainterCanvas::QtFont() const {
  QFont f;
  f.setFamilies(Families(font_));
  f.setStyleStrategy(QFont::NoAntialias);
  if (font_.fixedPitch) f.setFixedPitch(true);
  int h = FontHeight();
  double px = std::abs(h * ScaleY());
  if (h > 0) {
    // Cell height: scale the character height by the face's proportions.
    QFont probe = f;
    probe.setPixelSize(100);
    QFontMetricsF m(probe);
    double cell = m.ascent() + m.descent();
    if (cell > 0) px = px * 100.0 / cell;
  }
  f.setPixelSize(std::max(1, static_cast<int>(std::nearbyint(px))));
  f.setWeight(font_.weight <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::clamp(font_.weight, 100, 900)));
  f.setItalic(font_.italic);
  f.setUnderline(font_.underline);
  f.setStrikeOut(font_.strikeOut);
  return f;
}

// The clip is set before the painter is moved and turned, so it stays upright in device
// coordinates even for slanted text. With a clip the background fills that rectangle; without one
// it fills the text's own box and turns with it.
void PainterCanvas::DrawText(QPointF topLeft, const QString& text, const QRectF* clip) {
  QFont f = QtFont();
  QFontMetricsF m(f);
  painter_->save();
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, false);
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (clip) {
    painter_->setClipRect(*clip);
    if (brush_.style == BrushStyle::Solid) painter_->fillRect(*clip, QtColour(brush_.colour));
  }
  painter_->translate(topLeft);
  // Escapement is in tenths of a degree anticlockwise, while Qt turns clockwise: 900 becomes -90
  // and the text runs upwards.
  if (font_.escapement != 0) painter_->rotate(-font_.escapement / 10.0);
  if (!clip && brush_.style == BrushStyle::Solid)
    painter_->fillRect(QRectF(0, 0, m.horizontalAdvance(text), m.height()), QtColour(brush_.colour));
  painter_->setFont(f);
  painter_->setPen(QtColour(font_.colour));
  // Qt places text by its baseline, so the ascent is added to put the top of the cell at topLeft.
  painter_->drawText(QPointF(0, m.ascent()), text);
  painter_->restore();
  Changed();
}

void PainterCanvas::TextOut(int x, int y, const std::string& text) {
  DrawText(Dev(x, y), QString::fromStdString(text), nullptr);
  // Moves the pen to the end of the text in logical units, where a following LineTo starts;
  // TextRect leaves the pen alone.
  penPos_ = {x + TextWidth(text), y};
}

void PainterCanvas::TextRect(const Rect& r, int x, int y, const std::string& text) {
  QPoint a = DevI(r.left, r.top), b = DevI(r.right, r.bottom);
  QRectF clip = QRectF(QRect(a, b - QPoint(1, 1)).normalized());
  DrawText(Dev(x, y), QString::fromStdString(text), &clip);
}

// Measured in device pixels and divided by the scale: an advance of 150 at scale 1.5 returns 100.
// At scale zero the pixel count is returned as it is.
int PainterCanvas::TextWidth(const std::string& text) {
  QFontMetricsF m(QtFont());
  double w = m.horizontalAdvance(QString::fromStdString(text));
  double sx = std::abs(ScaleX());
  return static_cast<int>(std::nearbyint(sx > 0 ? w / sx : w));
}

int PainterCanvas::TextHeight(const std::string&) {
  QFontMetricsF m(QtFont());
  double sy = std::abs(ScaleY());
  return static_cast<int>(std::nearbyint(sy > 0 ? m.height() / sy : m.height()));
}

// Does nothing, because a QPainter offers no way to read back the pixels that a border search
// needs; QImageCanvas does the fill on its image.
void PainterCanvas::FloodFill(int, int, Colour) {}

// Only the position is scaled; each bitmap pixel covers one device pixel. The pixels must hold
// width * height entries.
void PainterCanvas::DrawBitmap(int x, int y, const Bitmap& bitmap) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return;
  QImage img(bitmap.width, bitmap.height, QImage::Format_RGB32);
  for (int row = 0; row < bitmap.height; ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(row));
    for (int col = 0; col < bitmap.width; ++col) {
      Colour c = bitmap.pixels[static_cast<size_t>(row) * bitmap.width + col];
      line[col] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
    }
  }
  ApplyMode();
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_->drawImage(DevI(x, y), img);
  Changed();
}

QImageCanvas::QImageCanvas(int width, int height, Colour background, int ppi)
    : PainterCanvas(nullptr, {width, height}, ppi) {
  Resize(width, height, background);
}

QImageCanvas::~QImageCanvas() {
  // A painter must not outlive its device while active, so it is ended before the image is
  // destroyed.
  if (ownPainter_) ownPainter_->end();
}

void QImageCanvas::Resize(int width, int height, Colour background) {
  ResizePart({width, height}, {0, 0, width, height}, background);
}

// The old painter is ended before its image is replaced, and earlier content is lost. Scaling
// still refers to the whole device: with a part from (200,300) to (400,350) the image is 200 by
// 50, and device point (210,310) lands on its pixel (10,10).
void QImageCanvas::ResizePart(Size device, const Rect& part, Colour background) {
  if (ownPainter_) ownPainter_->end();
  ownPainter_.reset();
  image_ = QImage(std::max(1, part.right - part.left), std::max(1, part.bottom - part.top), QImage::Format_RGB32);
  image_.fill(QtColour(background));
  origin_ = QPoint(part.left, part.top);
  ownPainter_ = std::make_unique<QPainter>();
  BeginPainting();
  SetPainter(ownPainter_.get());
  SetDeviceSize(device);
}

// begin() resets the painter, so the shift by the origin has to be applied again each time.
void QImageCanvas::BeginPainting() {
  ownPainter_->begin(&image_);
  ownPainter_->translate(-origin_);
}

QRect QImageCanvas::KeptPart() const {
  const QRect held = image_.rect().translated(origin_);
  if (origin_.isNull() && held.width() == DeviceSize().cx && held.height() == DeviceSize().cy) return {};
  return held;
}

Rect QImageCanvas::Part() const {
  return {origin_.x(), origin_.y(), origin_.x() + image_.width(), origin_.y() + image_.height()};
}

void QImageCanvas::Stroke(const QPen& pen, const QRect& bounds, const std::function<void(QPainter&)>& draw) {
  if (pen_.mode == PenMode::Copy) {
    PainterCanvas::Stroke(pen, bounds, draw);
    return;
  }
  // The lines are drawn on a mask first, so that a pixel that several
  // segments touch (joints, short arc steps) changes once, as on Windows.
  const int margin = pen.width() + 2;
  // The margin leaves room for the pen's thickness and caps; cutting to the held part keeps each
  // row and column below inside the image.
  const QRect area = bounds.adjusted(-margin, -margin, margin, margin).intersected(image_.rect().translated(origin_));
  if (area.isEmpty()) return;
  QImage mask(area.size(), QImage::Format_Grayscale8);
  mask.fill(0);
  {
    // This painter lives in its own block so that it has finished before the mask is read.
    QPainter m(&mask);
    m.translate(-area.topLeft());
    m.setRenderHint(QPainter::Antialiasing, false);
    QPen white = pen;
    white.setColor(Qt::white);
    m.setPen(white);
    m.setBrush(Qt::NoBrush);
    draw(m);
  }
  // The image is changed directly: let the painter flush what it holds.
  ownPainter_->end();
  // The colours are combined without alpha, which is put back as opaque when stored. An Xor pen of
  // FFFFFF turns 00FF00 into FF00FF, and a second stroke restores it.
  const QRgb penRgb = QtColour(pen_.colour).rgb() & 0xFFFFFF;
  for (int y = 0; y < area.height(); ++y) {
    const uchar* on = mask.constScanLine(y);
    QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(area.top() - origin_.y() + y)) + area.left() - origin_.x();
    for (int x = 0; x < area.width(); ++x) {
      if (!on[x]) continue;
      const QRgb dst = line[x] & 0xFFFFFF;
      QRgb out = dst;
      switch (pen_.mode) {
        case PenMode::Xor: out = penRgb ^ dst; break;
        case PenMode::NotXor: out = ~(penRgb ^ dst) & 0xFFFFFF; break;
        case PenMode::Not: out = ~dst & 0xFFFFFF; break;
        case PenMode::Copy: break;
      }
      line[x] = 0xFF000000 | out;
    }
  }
  BeginPainting();
}

// Takes device, not logical, coordinates and returns 0 for a point outside the held part.
Colour QImageCanvas::PixelAt(int x, int y) const {
  x -= origin_.x();
  y -= origin_.y();
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return 0;
  return ColourOf(image_.pixel(x, y));
}

// Fills everything reachable up, down and sideways until the border colour, whatever colours lie
// between. A start on the border or outside the held part changes nothing.
void QImageCanvas::FloodFill(int x, int y, Colour border) {
  if (brush_.style == BrushStyle::Clear) return;
  Point start = LogicalToDevice({x, y});
  start.x -= origin_.x();
  start.y -= origin_.y();
  const int w = image_.width(), h = image_.height();
  if (start.x < 0 || start.y < 0 || start.x >= w || start.y >= h) return;
  auto isBorder = [&](int px, int py) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(py));
    return ColourOf(line[px]) == (border & 0xFFFFFF);
  };
  if (isBorder(start.x, start.y)) return;
  // Scanline fill: collect the spans first, then paint them.
  std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
  std::vector<QRect> spans;
  std::vector<Point> stack{start};
  while (!stack.empty()) {
    Point p = stack.back();
    stack.pop_back();
    // A point can be stacked from the row above and from the row below, so it may already be
    // filled when its turn comes.
    if (seen[static_cast<size_t>(p.y) * w + p.x] || isBorder(p.x, p.y)) continue;
    int l = p.x, r = p.x;
    while (l > 0 && !seen[static_cast<size_t>(p.y) * w + l - 1] && !isBorder(l - 1, p.y)) --l;
    while (r + 1 < w && !seen[static_cast<size_t>(p.y) * w + r + 1] && !isBorder(r + 1, p.y)) ++r;
    for (int i = l; i <= r; ++i) seen[static_cast<size_t>(p.y) * w + i] = 1;
    spans.emplace_back(QPoint(l, p.y), QPoint(r, p.y));
    for (int ny : {p.y - 1, p.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inRun = false;
      for (int i = l; i <= r; ++i) {
        bool open = !seen[static_cast<size_t>(ny) * w + i] && !isBorder(i, ny);
        // Only the first pixel of each open run is stacked, since the run is widened both ways
        // when taken off. Open columns 3 to 5 and 8 to 9 give two entries, 3 and 8.
        if (open && !inRun) stack.push_back({i, ny});
        inRun = open;
      }
    }
  }
  painter()->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter()->setClipping(false);
  // The spans are in image coordinates and the painter subtracts the origin, so it is added here.
  // Painting only now keeps isBorder reading the old pixels throughout the search.
  for (const QRect& s : spans) painter()->fillRect(s.translated(origin_), QtColour(brush_.colour));
  Changed();
}

}  // namespace mirn
