#pragma once
// Canvas backends on QPainter: PainterCanvas draws on any paint device
// through a painter that stays active (printer pages); QImageCanvas owns an
// image and adds pixel access and flood fill. Drawing is aliased so that XOR
// drawing twice restores the pixels.
#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>

#include "platform/canvas.h"

namespace mirn {

class PainterCanvas : public Canvas {
 public:
  // `painter` must be active; `ppi` is the device's resolution.
  PainterCanvas(QPainter* painter, Size deviceSize, int ppi);

  int PixelsPerInch() const override { return ppi_; }
  Size DeviceSize() const override { return size_; }
  void SetDeviceSize(Size size) { size_ = size; }
  // Pens on paper: a width counts in pixels of a page at 600 dpi or at the
  // device's resolution when coarser, and is never below one device pixel
  // (no hairline); dash patterns keep the length they have on a 96 dpi
  // screen.
  void SetPaperPens(bool on) { paperPens_ = on; }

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
  using Canvas::DrawText;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;
  // Needs the pixels: only the image canvas fills; elsewhere nothing happens.
  void FloodFill(int x, int y, Colour border) override;
  void DrawBitmap(int x, int y, const Bitmap& bitmap) override;

  // The Qt font for the canvas font at the current mapping.
  QFont QtFont() const;

 protected:
  void SetPainter(QPainter* painter) { painter_ = painter; }
  QPainter* painter() const { return painter_; }
  // Called after every drawing operation.
  virtual void Changed() {}
  // The device pixels kept when they are only a part of the device (null:
  // all of them).
  virtual QRect KeptPart() const { return {}; }
  QPen QtPen() const;
  // Strokes lines with `pen` through `draw` (the pen mode is already set);
  // `bounds` holds the lines' device points.
  virtual void Stroke(const QPen& pen, const QRect& bounds, const std::function<void(QPainter&)>& draw);
  QPointF Dev(double x, double y) const { return {DeviceX(x), DeviceY(y)}; }
  QPoint DevI(int x, int y) const;
  void ApplyMode();
  void DrawShape(const std::vector<PointF>& devicePoints, bool closed, bool fill);
  void DrawText(QPointF deviceTopLeft, const QString& text, const QRectF* deviceClip);

 private:
  QPainter* painter_;
  Size size_;
  int ppi_;
  bool paperPens_ = false;
};

// A canvas on its own image (RGB32), 96 pixels per inch unless told. The
// image may hold only a part of the device: drawing is in device
// coordinates throughout, and what falls outside the part is dropped.
class QImageCanvas : public PainterCanvas {
 public:
  QImageCanvas(int width, int height, Colour background = colours::White, int ppi = 96);
  ~QImageCanvas() override;

  // The pixels of Part(), from its top-left corner.
  const QImage& image() const { return image_; }
  // A new blank image of the given size; drawing state stays.
  void Resize(int width, int height, Colour background = colours::White);
  // A device of `device` pixels of which the image holds `part` only (a
  // new blank image; drawing state stays).
  void ResizePart(Size device, const Rect& part, Colour background);
  // The device pixels the image holds (right and bottom exclusive).
  Rect Part() const;
  Rect PaintedPart() const override { return Part(); }

 protected:
  QRect KeptPart() const override;

 public:
  // Pixel in device coordinates (0 outside the part held).
  Colour PixelAt(int x, int y) const;
  void FloodFill(int x, int y, Colour border) override;

  // Called after each drawing operation (a widget schedules its repaint).
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 protected:
  void Changed() override {
    if (onChange_) onChange_();
  }
  // Xor, NotXor and Not change every pixel under the lines once.
  void Stroke(const QPen& pen, const QRect& bounds, const std::function<void(QPainter&)>& draw) override;

 private:
  // The painter on the image, drawing device coordinates at their place.
  void BeginPainting();

  QImage image_;
  QPoint origin_;  // the device pixel at the image's top left
  std::unique_ptr<QPainter> ownPainter_;
  std::function<void()> onChange_;
};

Colour ColourOf(QRgb rgb);
QColor QtColour(Colour c);
Bitmap BitmapFromImage(const QImage& image);
// Loads a picture file (or a Qt resource ":/..."); empty on failure.
Bitmap LoadBitmapFile(const std::string& path);

}  // namespace mirn
