/*
 * Declares the dialog that is both the editor's window and the host its tools call back into. It
 * owns the one GridEditorState that window and tools share, so a flag set in a tool's mouse
 * handler is what the window finds there at the next event. A tool keeps a plain reference to this
 * host and reaches fields, panel and canvas through the GridToolHost overrides, so it must not
 * outlive the window. A tool may ask for a mode change or a reset from inside its own handler, and
 * that handler can still have work to do afterwards.
 */
#pragma once
// The grid editor window "通り芯（基準線）": tool bar, rulers, the drawing
// with its floating information panel, and the span grid. It reads
// "Grid.mrn" when shown, writes it and seeds every floor's plan files when
// closed.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <array>
#include <memory>

#include "core/program_state.h"
#include "grid/ui/grid_tool.h"
#include "platform/ui/paint_box.h"
#include "platform/ui/string_grid.h"

namespace mirn::grid {

inline constexpr char kGridWindowCaption[] = "通り芯（基準線）";
inline constexpr int kAutoScrollStep = 20;

// QDialog has to stay first in the base list, because Qt's moc expects the QObject base there.
class TGridLine : public QDialog, public GridToolHost {
  Q_OBJECT

 public:
  explicit TGridLine(QWidget* owner, ProgramState& state = Program());
  ~TGridLine() override;

  // GridToolHost
  GridEditorState& State() override { return *st_; }
  void RepaintGrid() override;
  // Dereferences pbGrid, which starts as null, so it may be called only once the widgets exist.
  Canvas& GridCanvas() override { return pbGrid->GetCanvas(); }
  void ShowInfoPanel(Point at, const std::string& text) override;
  void HideInfoPanel() override;
  void FocusField(GridField f) override;
  std::string FieldText(GridField f) override;
  void SetFieldText(GridField f, const std::string& text) override;
  void SetMessageLines(const std::string& first, const std::string& second) override;
  void ResetTool() override;
  // Called while a tool's handler is running: the street tool goes on filling the panel after this
  // call.
  void ChangeMode(int mode) override;
  void ZoomGridToRect() override;
  void SpanEnterKey() override;

  // Handlers, named as the form's.
  bool FormShow();
  bool FormCloseQuery();
  void FormClose();
  void BitBtn1Click();
  void ChooseTool(int mode);
  void BitBtn13Click();
  void btcheckgClick();
  // The tools decide by the pair of key and field: Enter in XingMoveX moves the focus on, Enter in
  // XingMoveY applies the shift.
  void GridKeyInput(GridKey key, GridField field);
  void pbGridMouseDown(MouseButton button, int x, int y);
  void pbGridMouseMove(int x, int y);
  void pbGridMouseUp(MouseButton button, int x, int y);
  // One tick of the 60 ms auto-scroll timer.
  void AutoScrollTick();
  void ClearTool();

  // For tests and the screenshot.
  QPushButton* ToolButton(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
  PaintBox* Drawing() const { return pbGrid; }
  PaintBox* RulerX() const { return pbStreetX; }
  PaintBox* RulerY() const { return pbStreetY; }
  QScrollArea* DrawingBox() const { return sbxPBbase; }
  StringGrid* SpanGrid() const { return sgrSpan; }
  QFrame* InfoPanel() const { return pnInfo; }
  QLabel* InfoLabel() const { return lbInfo; }
  QLineEdit* Field(GridField f) const;
  QLabel* SpanLabelXWidget() const { return lblXspn; }
  QLabel* SpanLabelYWidget() const { return lblYspn; }
  bool TimerRunning() const { return timer_->isActive(); }
  // No separate flag is kept: a resizable drawing follows the size of the scroll area, so a
  // drawing with a size of its own means zoomed.
  bool Zoomed() const { return !sbxPBbase->widgetResizable(); }

 public slots:
  // Qt sends a dialog's close button, and by default Escape, to reject().
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void ShowSpanGrid();
  void HideSpanGrid();
  void HighlightModeButton();
  void UpdateToolsEnabled();
  void UpdateSpanLabels();
  void SyncSpanGridFromCells();
  void SyncScroll();
  void WholeView();
  void DrawRubberBand();
  QWidget* FieldPanel(int mode) const;

  ProgramState& program_;
  // Declared before the tools, so it is destroyed after them.
  std::unique_ptr<GridEditorState> st_;
  std::unique_ptr<GridTool> tool_;
  // A second owning slot beside tool_. A tool that calls ChangeMode is still on the call stack, so
  // destroying it at that moment would leave its handler running on a dead object.
  std::unique_ptr<GridTool> retired_;
  QTimer* timer_ = nullptr;
  bool shown_ = false;
  bool loadFailed_ = false;
  bool bandShown_ = false;

  QWidget* Panel2 = nullptr;
  std::array<QPushButton*, 14> buttons_{};  // BitBtn1..BitBtn13 at 1..13
  QLabel* lblXspn = nullptr;
  QLabel* lblYspn = nullptr;
  QWidget* Panel4 = nullptr;
  QLabel* lblCorner = nullptr;
  QScrollArea* sbxStreetX = nullptr;
  QScrollArea* sbxStreetY = nullptr;
  QScrollArea* sbxPBbase = nullptr;
  PaintBox* pbStreetX = nullptr;
  PaintBox* pbStreetY = nullptr;
  PaintBox* pbGrid = nullptr;
  StringGrid* sgrSpan = nullptr;
  QPushButton* btcheckg = nullptr;

  QFrame* pnInfo = nullptr;
  QLabel* lbInfo = nullptr;
  QWidget* pnInfoXingMove = nullptr;
  QWidget* pnInfoXY = nullptr;
  QWidget* pnInfoR = nullptr;
  QWidget* pnInfoMsg = nullptr;
  QWidget* pnInfoStreetName = nullptr;
  QLabel* pnInfoMsg1 = nullptr;
  QLabel* pnInfoMsg2 = nullptr;
  QLineEdit* edXingMoveX = nullptr;
  QLineEdit* edXingMoveY = nullptr;
  QLineEdit* edLocalX = nullptr;
  QLineEdit* edLocalY = nullptr;
  QLineEdit* edLocalR = nullptr;
  QLineEdit* edStreetName = nullptr;
  QLineEdit* edDummy = nullptr;
};

}  // namespace mirn::grid
