#include "platform/ui/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/guard.h"
#include "platform/ui/post_call.h"

namespace mirn {
namespace {

MouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return MouseButton::Right;
  if (b == Qt::MiddleButton) return MouseButton::Middle;
  return MouseButton::Left;
}

}  // namespace

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
  canvas_ = std::make_unique<QImageCanvas>(std::max(1, width()), std::max(1, height()), colour_);
  canvas_->SetOnChange([this] {
    if (!painting_) update();
  });
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::Invalidate() {
  dirty_ = true;
  update();
}

void PaintBox::Repaint() {
  dirty_ = true;
  PaintIfInvalid();
  update();
}

void PaintBox::PaintIfInvalid() {
  if (!dirty_) return;
  dirty_ = false;
  painting_ = true;
  // A fresh picture with the canvas state kept.
  canvas_->Resize(std::max(1, width()), std::max(1, height()), colour_);
  // Each paint starts with the box's font and its colour as the brush
  // colour; the pen stays as it was left.
  canvas_->SetFont(font_);
  canvas_->SetBrushColour(colour_);
  try {
    if (onPaint) onPaint(*canvas_);
    paintFailed_ = false;
  } catch (...) {
    // No dialog inside a paint: the message follows once the paint is over,
    // once for a run of failing paints.
    if (!paintFailed_) {
      paintFailed_ = true;
      PostCall(this, [text = CurrentFailureMessage()] { ShowFailure(text); });
    }
  }
  painting_ = false;
}

void PaintBox::paintEvent(QPaintEvent*) {
  PaintIfInvalid();
  QPainter p(this);
  p.drawImage(0, 0, canvas_->image());
}

void PaintBox::resizeEvent(QResizeEvent*) {
  if (canvas_->image().size() != size()) Invalidate();
}

void PaintBox::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (onMouseDown) RunGuarded([&] { onMouseDown(ButtonOf(e->button()), e->modifiers(), p.x(), p.y()); });
}

void PaintBox::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (onMouseMove) RunGuarded([&] { onMouseMove(e->modifiers(), p.x(), p.y()); });
}

void PaintBox::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (onMouseUp) RunGuarded([&] { onMouseUp(ButtonOf(e->button()), e->modifiers(), p.x(), p.y()); });
}

void PaintBox::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (onDblClick) RunGuarded([&] { onDblClick(p.x(), p.y()); });
}

}  // namespace mirn
