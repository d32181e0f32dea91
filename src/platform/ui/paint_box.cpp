/*
 * Keeps the box's picture in an image canvas and copies it to the widget in paintEvent. dirty_
 * says that onPaint must draw the picture anew first; Invalidate leaves that to the next paint
 * event, while Repaint does it at once, both through PaintIfInvalid. With a viewport the canvas
 * holds only the shown part, and moves and resizes check whether it still covers what is visible.
 */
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
  // Any other button, such as a back button, counts as the left one.
  return MouseButton::Left;
}

}  // namespace

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
  canvas_ = std::make_unique<QImageCanvas>(std::max(1, width()), std::max(1, height()), colour_);
  // Drawing from outside a paint schedules an update; during onPaint that is suppressed, as the
  // picture is shown afterwards anyway.
  canvas_->SetOnChange([this] {
    if (!painting_) update();
  });
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::PaintVisiblePart(QWidget* viewport) {
  if (viewport_) viewport_->removeEventFilter(this);
  viewport_ = viewport;
  if (viewport_) viewport_->installEventFilter(this);
  Invalidate();
}

QRect PaintBox::PaintedPart() const {
  const QRect box(0, 0, std::max(1, width()), std::max(1, height()));
  if (!viewport_) return box;
  // The viewport's corner in box pixels: a box 1000 wide, scrolled by 300 under a viewport 400
  // wide, shows x from 300 up to 700.
  const QRect shown = QRect(mapFrom(viewport_, QPoint(0, 0)), viewport_->size()).intersected(box);
  // Keeps the canvas at one pixel at least when nothing is visible.
  return shown.isEmpty() ? QRect(0, 0, 1, 1) : shown;
}

bool PaintBox::HoldsShownPart() const {
  const Rect held = canvas_->Part();
  const QRect image(held.left, held.top, held.right - held.left, held.bottom - held.top);
  // The canvas must also know the box's present size, even when its part still covers the view.
  return image.contains(PaintedPart()) && canvas_->DeviceSize().cx == std::max(1, width()) &&
         canvas_->DeviceSize().cy == std::max(1, height());
}

void PaintBox::FollowShownPart() {
  if (!HoldsShownPart()) Invalidate();
}

bool PaintBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport_ && event->type() == QEvent::Resize) FollowShownPart();
  return QWidget::eventFilter(watched, event);
}

void PaintBox::moveEvent(QMoveEvent*) {
  // Scrolling moves the box inside the viewport, so it arrives here.
  if (viewport_) FollowShownPart();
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
  // Cleared before onPaint runs, so an Invalidate from inside the callback stays in force for the
  // next paint.
  dirty_ = false;
  painting_ = true;
  // A fresh picture with the canvas state kept.
  const QRect part = PaintedPart();
  // The right and bottom edges are exclusive; QRect::right() would be one less, hence left plus
  // width.
  canvas_->ResizePart({std::max(1, width()), std::max(1, height())},
                      {part.left(), part.top(), part.left() + part.width(), part.top() + part.height()}, colour_);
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
  // Never a pixel of the box that the picture lacks.
  if (viewport_ && !HoldsShownPart()) dirty_ = true;
  PaintIfInvalid();
  QPainter p(this);
  const Rect held = canvas_->Part();
  p.drawImage(held.left, held.top, canvas_->image());
}

void PaintBox::resizeEvent(QResizeEvent*) {
  if (viewport_) FollowShownPart();
  else if (canvas_->image().size() != size()) Invalidate();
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
