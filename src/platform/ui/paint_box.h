#pragma once
// A paint box: a widget whose picture is kept in an image canvas. OnPaint
// draws the whole picture when the box is invalidated or resized; tools may
// also draw on Canvas() at any time (rubber lines in XOR), which shows at
// once. Mouse events are reported in the box's pixels. A failure inside a
// callback is shown through the guard (platform/guard.h), never passed on to
// the event loop.
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/painter_canvas.h"

namespace mirn {

enum class MouseButton { Left, Right, Middle };

class PaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit PaintBox(QWidget* parent = nullptr);

  Canvas& GetCanvas() { return *canvas_; }
  QImageCanvas& ImageCanvas() { return *canvas_; }
  // Background the picture is cleared to before OnPaint, and the brush
  // colour OnPaint starts with.
  void SetColour(Colour c) { colour_ = c; }
  Colour GetColour() const { return colour_; }
  // The box's font, which each paint starts with on the canvas.
  void SetBoxFont(const Font& font) { font_ = font; }
  const Font& BoxFont() const { return font_; }
  // The box is seen through `viewport` (a scroll area's): the picture then
  // holds only the part of the box the viewport shows, painted again as
  // that part moves. Drawing stays in the box's pixels.
  void PaintVisiblePart(QWidget* viewport);
  // The part of the box the picture holds (the whole box unless a viewport
  // was given).
  QRect PaintedPart() const;
  // Clears and repaints the picture through onPaint before it is next shown.
  void Invalidate();
  // Clears and repaints the picture through onPaint now.
  void Repaint();

  std::function<void(Canvas&)> onPaint;
  std::function<void(MouseButton, Qt::KeyboardModifiers, int x, int y)> onMouseDown;
  std::function<void(Qt::KeyboardModifiers, int x, int y)> onMouseMove;
  std::function<void(MouseButton, Qt::KeyboardModifiers, int x, int y)> onMouseUp;
  std::function<void(int x, int y)> onDblClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PaintIfInvalid();
  // Whether the picture holds all the box shows now.
  bool HoldsShownPart() const;
  // Invalidated when the part shown is no longer all in the picture.
  void FollowShownPart();
  QWidget* viewport_ = nullptr;
  std::unique_ptr<QImageCanvas> canvas_;
  Colour colour_ = colours::BtnFace;  // the window face it sits on, unless set
  Font font_;
  bool dirty_ = true;
  bool painting_ = false;
  bool paintFailed_ = false;
};

}  // namespace mirn
