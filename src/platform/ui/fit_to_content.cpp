#include "platform/ui/fit_to_content.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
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

void ResizeWithinScreen(QWidget& window, QSize size) {
  if (QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
    // A window not shown yet has no frame: it will get one like its owner's.
    QSize frame = window.frameGeometry().size() - window.geometry().size();
    if (frame.isNull() && window.parentWidget()) {
      const QWidget* owner = window.parentWidget()->window();
      frame = owner->frameGeometry().size() - owner->geometry().size();
    }
    size = size.boundedTo(screen->availableGeometry().size() - frame);
  }
  window.resize(size.expandedTo(window.minimumSizeHint()));
}

}  // namespace mirn
