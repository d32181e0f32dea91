#include "platform/ui/fit_to_content.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QAbstractButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace mirn {

int CellTextWidth(const QWidget& view, const QString& text) {
  if (text.isEmpty()) return 0;
  // The margin a header section or a cell keeps on each side of its text,
  // and the grid line.
  const QStyle* style = view.style();
  const int margin = std::max(style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &view),
                              style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
  const double advance = QFontMetricsF(view.font()).horizontalAdvance(text);
  return static_cast<int>(std::ceil(advance)) + 2 * margin + 2;
}

void WidenColumnToTexts(QTableWidget& table, int column) {
  int width = table.columnWidth(column);
  if (const QTableWidgetItem* head = table.horizontalHeaderItem(column); head && !table.horizontalHeader()->isHidden())
    width = std::max(width, CellTextWidth(table, head->text()));
  for (int r = 0; r < table.rowCount(); ++r)
    if (const QTableWidgetItem* it = table.item(r, column)) width = std::max(width, CellTextWidth(table, it->text()));
  if (width != table.columnWidth(column)) table.setColumnWidth(column, width);
}

void WidenComboToText(QComboBox& combo, const QString& text) {
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = combo.isEditable();
  const QFontMetrics fm(combo.font());
  // The field's own margins besides the frame and the arrow the style adds.
  const QSize field(fm.horizontalAdvance(text) + 8, fm.height());
  const int width = combo.style()->sizeFromContents(QStyle::CT_ComboBox, &option, field, &combo).width();
  if (width > combo.minimumWidth()) combo.setMinimumWidth(width);
}

namespace {

// A title bar and borders as common window managers draw them.
constexpr QMargins kLeastFrame(4, 34, 4, 4);

QMargins ReportedFrame(const QWidget& window) {
  const QRect f = window.frameGeometry(), g = window.geometry();
  return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

QMargins Larger(const QMargins& a, const QMargins& b) {
  return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
          std::max(a.bottom(), b.bottom())};
}

QRect AvailableArea(const QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// Places a window fitted to the screen as it shows: over its owner as a
// dialog stands, then within the available area with its whole frame.
class PlaceWithinScreen : public QObject {
 public:
  explicit PlaceWithinScreen(QWidget& window) : QObject(&window) {
    setObjectName(kName);
    window.installEventFilter(this);
  }
  static constexpr const char* kName = "PlaceWithinScreen";

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* window = qobject_cast<QWidget*>(watched);
    if (e->type() != QEvent::Show || e->spontaneous() || !window || !window->isWindow() ||
        (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
      return false;
    if (!window->testAttribute(Qt::WA_Moved) && window->parentWidget()) {
      const QSize whole = window->size().grownBy(WindowFrame(*window));
      const QPoint centre = window->parentWidget()->window()->frameGeometry().center();
      window->move(centre - QPoint(whole.width() / 2, whole.height() / 2));
    }
    MoveWithinScreen(*window);
    return false;
  }
};

}  // namespace

QMargins WindowFrame(const QWidget& window) {
  QMargins frame = ReportedFrame(window);
  if (!window.isVisible() && window.parentWidget())
    frame = Larger(frame, ReportedFrame(*window.parentWidget()->window()));
  return Larger(frame, kLeastFrame);
}

void ResizeWithinScreen(QWidget& window, QSize size) {
  const QRect area = AvailableArea(window);
  if (area.isValid()) size = size.boundedTo(area.size().shrunkBy(WindowFrame(window)));
  window.resize(size.expandedTo(window.minimumSizeHint()));
  if (window.isVisible()) MoveWithinScreen(window);
  if (!window.findChild<QObject*>(PlaceWithinScreen::kName, Qt::FindDirectChildrenOnly))
    new PlaceWithinScreen(window);
}

void RefitWithinScreen(QWidget& window, QSize size) {
  // A nested layout passes its request to the one above as a posted event:
  // a round for each level.
  constexpr int kLevels = 10;
  for (int level = 0; level < kLevels; ++level) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  ResizeWithinScreen(window, size);
}

void MoveWithinScreen(QWidget& window) {
  const QRect area = AvailableArea(window);
  if (!area.isValid()) return;
  // The frame's top-left corner is the window's position.
  const QSize whole = window.size().grownBy(WindowFrame(window));
  QPoint at = window.pos();
  at.setX(std::max(area.left(), std::min(at.x(), area.left() + area.width() - whole.width())));
  at.setY(std::max(area.top(), std::min(at.y(), area.top() + area.height() - whole.height())));
  if (at != window.pos()) window.move(at);
}

ScrollWhenShort::ScrollWhenShort(QWidget* panel, Qt::Orientations scrolled, QWidget* parent)
    : QScrollArea(parent), scrolled_(scrolled) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(scrolled & Qt::Horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(scrolled & Qt::Vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Where it does not scroll it keeps to the panel's own size policy.
  const QSizePolicy own = panel->sizePolicy();
  setSizePolicy(scrolled & Qt::Horizontal ? QSizePolicy::Expanding : own.horizontalPolicy(),
                scrolled & Qt::Vertical ? QSizePolicy::Expanding : own.verticalPolicy());
  setWidget(panel);
  panel->installEventFilter(this);
}

namespace {
// The windows were drawn for a screen of 1280 x 1024.
constexpr QSize kDrawnFor(1280, 1024);

// The size a layout would give the panel: `hint` within the panel's limits.
QSize PanelSize(const QWidget& panel, QSize hint) {
  return hint.expandedTo(panel.minimumSize()).boundedTo(panel.maximumSize());
}
}  // namespace

QSize ScrollWhenShort::Short() const {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QSize room = screen ? screen->availableGeometry().size() : kDrawnFor;
  return {(scrolled_ & Qt::Horizontal) && room.width() < kDrawnFor.width() ? 1 : 0,
          (scrolled_ & Qt::Vertical) && room.height() < kDrawnFor.height() ? 1 : 0};
}

QSize ScrollWhenShort::Bars() const {
  // Kept whether shown or not, so that the panel does not move aside when
  // it starts to scroll.
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QSize shortOf = Short();
  return {shortOf.height() * extent, shortOf.width() * extent};
}

QSize ScrollWhenShort::sizeHint() const {
  const QWidget* panel = widget();
  return PanelSize(*panel, panel->sizeHint().expandedTo(panel->minimumSizeHint())) + Bars();
}

QSize ScrollWhenShort::minimumSizeHint() const {
  // On the screen the windows were drawn for the panel keeps its whole
  // minimum, as it did without the scroll area; on a smaller one it keeps a
  // few lines in the direction that scrolls.
  constexpr int kLeast = 100;
  const QWidget* panel = widget();
  QSize least = PanelSize(*panel, panel->minimumSizeHint()) + Bars();
  const QSize shortOf = Short();
  if (shortOf.width()) least.setWidth(std::min(least.width(), kLeast));
  if (shortOf.height()) least.setHeight(std::min(least.height(), kLeast));
  return least;
}

bool ScrollWhenShort::eventFilter(QObject* watched, QEvent* e) {
  // The panel's size is the area's.
  if (watched == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::eventFilter(watched, e);
}

SharedWidthBar::SharedWidthBar(QWidget* leading, int lead, std::vector<QWidget*> buttons, QWidget* parent)
    : QWidget(parent), leading_(leading), lead_(lead), buttons_(std::move(buttons)) {
  leading_->setParent(this);
  for (QWidget* b : buttons_) b->setParent(this);
}

int SharedWidthBar::ButtonLeast() const {
  // The text and the button's bevel, without the margins of its natural size.
  int least = 0;
  for (const QWidget* w : buttons_)
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
      least = std::max(least, QFontMetrics(b->font()).horizontalAdvance(b->text()) + 10);
  return least;
}

QSize SharedWidthBar::sizeHint() const {
  int width = lead_, height = leading_->sizeHint().height();
  for (const QWidget* b : buttons_) {
    width += b->sizeHint().width();
    height = std::max(height, b->sizeHint().height());
  }
  return {width, height};
}

QSize SharedWidthBar::minimumSizeHint() const {
  int height = leading_->minimumSizeHint().height();
  for (const QWidget* b : buttons_) height = std::max(height, b->minimumSizeHint().height());
  return {lead_ + static_cast<int>(buttons_.size()) * ButtonLeast(), height};
}

void SharedWidthBar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int n = static_cast<int>(buttons_.size());
  const int u = n > 0 ? (width() - lead_) / n : 0;
  leading_->setGeometry(10, 0, lead_ - 20, height());
  for (int k = 0; k < n; ++k) buttons_[static_cast<std::size_t>(k)]->setGeometry(lead_ + k * u, 0, u, height());
}

}  // namespace mirn
