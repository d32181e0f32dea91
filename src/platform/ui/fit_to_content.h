#pragma once
// Sizes that follow the texts and the screen: a column wide enough for its
// texts in the font the window shows them in (the faces of this platform
// are wider than those the layouts were drawn for), and a window opened no
// larger than the available area of its screen.
#include <QSize>

class QComboBox;
class QString;
class QTableWidget;
class QWidget;

namespace mirn {

// The width a cell or header of `view` needs to show `text` whole in the
// view's font: the text and the cell's margins.
int CellTextWidth(const QWidget& view, const QString& text);

// Widens `column` of `table` (never narrows it) until its header and every
// cell show their texts whole.
void WidenColumnToTexts(QTableWidget& table, int column);

// Keeps a combo box at least wide enough to show `text` whole in its field.
void WidenComboToText(QComboBox& combo, const QString& text);

// Resizes a top-level window to `size`, kept within the available area of
// its screen less its frame (its owner's frame before it is shown); never
// below its minimum size.
void ResizeWithinScreen(QWidget& window, QSize size);

}  // namespace mirn
