#include "platform/ui/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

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
  if (onPaint) onPaint(*canvas_);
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
  if (onMouseDown) onMouseDown(ButtonOf(e->button()), e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
}

void PaintBox::mouseMoveEvent(QMouseEvent* e) {
  if (onMouseMove) onMouseMove(e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
}

void PaintBox::mouseReleaseEvent(QMouseEvent* e) {
  if (onMouseUp) onMouseUp(ButtonOf(e->button()), e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
}

void PaintBox::mouseDoubleClickEvent(QMouseEvent* e) {
  if (onDblClick) onDblClick(e->position().toPoint().x(), e->position().toPoint().y());
}

}  // namespace mirn
