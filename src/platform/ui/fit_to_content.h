#pragma once
// Sizes that follow the texts and the screen: a column wide enough for its
// texts in the font the window shows them in (the faces of this platform
// are wider than those the layouts were drawn for), and a window opened no
// larger than the available area of its screen.
#include <QMargins>
#include <QScrollArea>
#include <QSize>
#include <vector>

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

// The margins the window manager adds round a top-level window: those the
// platform reports for it (for one not shown yet, those of its owner), and
// never less than a title bar and thin borders, which a platform that
// reports no frame, or the frame of a maximised owner, leaves out.
QMargins WindowFrame(const QWidget& window);

// Resizes a top-level window to `size`, kept within the available area of
// its screen less its frame; never below its minimum size. A window shown
// already is moved as little as it must for its frame to lie within the
// available area; one shown later (not maximised) stands there when it
// shows, over its owner as a dialog stands.
void ResizeWithinScreen(QWidget& window, QSize size);

// After a panel of a shown window unfolded or folded: its layouts brought
// up to date at once, then ResizeWithinScreen to `size`.
void RefitWithinScreen(QWidget& window, QSize size);

// Moves a top-level window as little as it must for its frame to lie within
// the available area of its screen (its top-left corner first when it is
// larger).
void MoveWithinScreen(QWidget& window);

// A frameless scroll area round a panel that is taller (or wider) than some
// screens. On a screen as large as the 1280 x 1024 the windows were drawn
// for it is the panel as it was: its size, its minimum, never scrolled. On
// a smaller screen the window may be lower (or narrower) than the panel,
// which then scrolls in the directions given; room for the scroll bar is
// kept there from the start.
class ScrollWhenShort : public QScrollArea {
 public:
  ScrollWhenShort(QWidget* panel, Qt::Orientations scrolled, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // 1 in each direction that scrolls on this screen.
  QSize Short() const;
  // The width and height its scroll bars take.
  QSize Bars() const;
  Qt::Orientations scrolled_;
};

// A tool bar of a leading control and buttons that share the width there
// is: the leading control at x 10, button k at lead + k x u with
// u := (width - lead) / buttons. A button narrower than its natural size
// loses the margins round its text first; the bar is never narrower than
// the buttons' texts need.
class SharedWidthBar : public QWidget {
 public:
  SharedWidthBar(QWidget* leading, int lead, std::vector<QWidget*> buttons, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  int ButtonLeast() const;
  QWidget* leading_;
  int lead_;
  std::vector<QWidget*> buttons_;
};

}  // namespace mirn
