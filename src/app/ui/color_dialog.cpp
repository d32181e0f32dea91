/*
 * Lets the user change two colours in a small grid, where rows 1 and 2 are the colours, column 2
 * shows the stored value and column 3 the new one. Column 3 is the working copy: picking a colour
 * or restoring the standard ones changes only cell text, and Button3Click moves both values into
 * the program state. The colour cells hold numbers as text, which the draw handler turns into
 * filled rectangles. Each way of closing runs through done(), which writes the colour file from
 * the state.
 */
#include "app/ui/color_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/main_dialogs.h"
#include "platform/dialogs.h"
#include "platform/ui/string_grid.h"

namespace mirn {

Tfm_Color_Form::Tfm_Color_Form(ProgramState& state, QWidget* owner) : QDialog(owner), st_(state) {
  setObjectName("fm_Color_Form");
  QFont f("ＭＳ Ｐゴシック");
  f.setPixelSize(12);
  setFont(f);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  StringGrid1 = new StringGrid(this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->SetColCount(4);
  StringGrid1->SetRowCount(3);
  StringGrid1->SetFixedCols(1);
  StringGrid1->SetFixedRows(1);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(StringGrid1, 1);

  auto* bottom = new QWidget(this);
  bottom->setObjectName("Panel1");
  auto* buttons = new QHBoxLayout(bottom);
  buttons->addWidget(Button2 = new QPushButton("標準に戻す", bottom));
  buttons->addStretch();
  buttons->addWidget(Button1 = new QPushButton("色変更", bottom));
  buttons->addWidget(Button3 = new QPushButton("決定", bottom));
  buttons->addWidget(Button4 = new QPushButton("ｷｬﾝｾﾙ", bottom));
  for (QPushButton* b : {Button1, Button2, Button3, Button4}) b->setAutoDefault(false);
  outer->addWidget(bottom);

  // FormCreate.
  StringGrid1->SetCells(2, 0, "現在の色");
  StringGrid1->SetCells(3, 0, "変更後の色");
  StringGrid1->SetCells(0, 1, "通芯･伏図");
  StringGrid1->SetCells(0, 2, "メッセージＢＯＸ");
  // Both colour columns start equal, so confirming without a change stores the same colours again.
  for (int col : {2, 3}) {
    StringGrid1->SetCells(col, 1, std::to_string(st_.PlanColor));
    StringGrid1->SetCells(col, 2, std::to_string(st_.MsgBoxColor));
  }
  StringGrid1->SetCurrent(1, 1);

  StringGrid1->onDrawCell = [this](Canvas& c, int col, int row, const Rect& r) {
    return StringGrid1DrawCell(c, col, row, r);
  };
  // The mouse position is not used; the row comes from the grid's current cell.
  StringGrid1->onMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    StringGrid1MouseDown(StringGrid1->Row());
  };
  StringGrid1->onDblClick = [this](int, int) { Button1Click(); };
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

  resize(437, 179);
  setFixedSize(437, 179);
  FormResize();
}

void Tfm_Color_Form::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void Tfm_Color_Form::FormResize() {
  // The width is split into 32 units shared as 10 + 2 + 10 + 10. Integer division leaves a rest: a
  // grid 437 wide gives u = 13 and columns of 130, 26, 130 and 130, so 21 pixels stay free at the
  // right.
  const int u = StringGrid1->width() / 32;
  const int widths[4] = {10 * u, 2 * u, 10 * u, 10 * u};
  for (int c = 0; c < 4; ++c) StringGrid1->SetColWidths(c, widths[c]);
  for (int r = 0; r < 3; ++r) StringGrid1->SetRowHeights(r, StringGrid1->height() / 3 - 2);
}

void Tfm_Color_Form::StringGrid1MouseDown(int row) {
  // Both markers are cleared first, so at most one row carries the star; a click on the heading
  // row leaves none.
  for (int r = 1; r <= 2; ++r) StringGrid1->SetCells(1, r, "");
  if (row >= 1 && row <= 2) StringGrid1->SetCells(1, row, "*");
}

void Tfm_Color_Form::Button1Click() {
  const int row = StringGrid1->Row();
  if (row < 1 || row > 2) return;
  // The picker opens on the new colour, not the stored one, so repeated changes build on each
  // other. Text that gives no value counts as 0, and if no colour is chosen the start value is
  // written back.
  const std::int32_t start = ColorCellValue(StringGrid1->Cells(3, row)).value_or(0);
  const std::int32_t chosen = Dialogs().ChooseColor(start).value_or(start);
  StringGrid1->SetCells(3, row, std::to_string(chosen));
  StringGrid1->viewport()->update();
}

void Tfm_Color_Form::Button2Click() {
  StringGrid1->SetCells(3, 1, kStandardPlanColorText);
  StringGrid1->SetCells(3, 2, kStandardMsgBoxColorText);
}

void Tfm_Color_Form::Button3Click() {
  // The state must be set before WriteColors, which reads the colours from there and not from the
  // grid.
  st_.PlanColor = ColorCellValue(StringGrid1->Cells(3, 1)).value_or(0);
  st_.MsgBoxColor = ColorCellValue(StringGrid1->Cells(3, 2)).value_or(0);
  WriteColors();
  // A confirmed dialog also ends with the rejected result, so callers can't tell it from a cancel
  // by the return code. reject() runs done(), which writes the file a second time.
  reject();
}

bool Tfm_Color_Form::StringGrid1DrawCell(Canvas& canvas, int col, int row, const Rect& cell) {
  if (row >= 1 && (col == 2 || col == 3)) {
    // The default goes into the cell itself, not just onto the screen, so a later read by
    // Button1Click or Button3Click gets it too.
    if (StringGrid1->Cells(col, row).empty()) StringGrid1->SetCells(col, row, "$00FFFFFF");
    const std::int32_t v = ColorCellValue(StringGrid1->Cells(col, row)).value_or(0);
    // Only the low 24 bits are painted: a value of -1, for example, becomes 0xFFFFFF.
    canvas.SetBrush({static_cast<Colour>(v) & 0xFFFFFF, BrushStyle::Solid});
    canvas.FillRect(cell);
    return true;
  }
  Brush brush;
  Font font;
  font.colour = colours::Black;
  if (row >= 1 && col == 1) {
    brush.colour = colours::White;
  } else {
    brush.colour = colours::BtnFace;
  }
  canvas.SetBrush(brush);
  canvas.SetFont(font);
  canvas.FillRect(cell);
  canvas.DrawText(cell, StringGrid1->Cells(col, row),
                  text_format::Center | text_format::VCenter | text_format::SingleLine);
  return true;
}

void Tfm_Color_Form::WriteColors() {
  WriteColorFile(st_.SharedFile(kColorFile), {st_.PlanColor, st_.MsgBoxColor});
  ++writes_;
}

void Tfm_Color_Form::done(int result) {
  // The flag limits this write to the first close. A cancel writes as well, but with the colours
  // the state already had, since the edits are still only in the grid.
  if (!closed_) {
    closed_ = true;
    WriteColors();
  }
  QDialog::done(result);
}

}  // namespace mirn
