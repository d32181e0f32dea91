/*
 * Edits one record of joint reinforcement: three depth bounds that form two ranges, and for each
 * bar a diameter, a length formula and a count or pitch. The upper grid holds bar 0 and the lower
 * one bars 1 to 3, each bar taking three rows. Keys arrive through eventFilter for the depth
 * fields and onKeyDown for the grids, and the handlers write to rec_ at once, with no confirming
 * step. The two buttons change the whole record and show it again through ShowHokyoData.
 */
#include "specs/ui/joint_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/number_format.h"
#include "platform/ui/paint_box.h"
#include "platform/ui/string_grid.h"

namespace mirn {

namespace {
QString U(const std::string& s) { return QString::fromStdString(s); }
// Qt reports the main key and the keypad key as different codes.
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
const char* const kBarCaptions[kJointBars] = {"縦Ａ", "縦Ａ", "縦Ｂ", "横Ｃ"};

StringGrid* BarGrid(const char* name, int bars, QWidget* parent) {
  auto* g = new StringGrid(parent);
  g->setObjectName(name);
  g->SetColCount(2);
  // Row 0 is a header of height 0, so bars start at row 1. Three bars make 10 rows.
  g->SetRowCount(3 * bars + 1);
  g->SetFixedCols(1);
  g->SetFixedRows(1);
  g->SetEditing(true);
  g->SetRowHeights(0, 0);
  g->SetColWidths(0, 50);
  g->SetColWidths(1, 220);
  return g;
}
}  // namespace

TShiyoHokyoForm::TShiyoHokyoForm(TSpecFgHokyoRec& rec, const TInputDefaultsRec& names, QWidget* owner)
    : QDialog(owner), rec_(rec), names_(names) {
  setObjectName("ShiyoHokyoForm");
  setWindowTitle(U(kCaption));
  auto* root = new QHBoxLayout(this);
  auto* figures = new QVBoxLayout;
  pbHokyoF1 = new PaintBox(this);
  pbHokyoF1->setObjectName("pbHokyoF1");
  pbHokyoF1->setFixedSize(240, 180);
  pbHokyoF2 = new PaintBox(this);
  pbHokyoF2->setObjectName("pbHokyoF2");
  pbHokyoF2->setFixedSize(240, 360);
  pbHokyoF1->onPaint = [this](Canvas& c) {
    setWindowTitle(U(kCaption));
    DrawJointFigure(c, pbHokyoF1->width(), pbHokyoF1->height(), true);
  };
  pbHokyoF2->onPaint = [this](Canvas& c) { DrawJointFigure(c, pbHokyoF2->width(), pbHokyoF2->height(), false); };
  figures->addWidget(pbHokyoF1);
  figures->addWidget(pbHokyoF2);
  root->addLayout(figures);

  auto* right = new QVBoxLayout;
  root->addLayout(right, 1);
  // The fields are passed by reference to pointer, so the lambda fills the members themselves. The
  // event filter set here is what brings their keys to DepthKeyDown.
  auto range = [&](QLineEdit*& a, QLineEdit*& b, const char* na, const char* nb) {
    auto* row = new QHBoxLayout;
    a = new QLineEdit(this);
    b = new QLineEdit(this);
    a->setObjectName(na);
    b->setObjectName(nb);
    for (QLineEdit* e : {a, b}) {
      e->setFixedWidth(60);
      e->installEventFilter(this);
    }
    row->addWidget(a);
    row->addWidget(new QLabel(U("<D<="), this));
    row->addWidget(b);
    row->addWidget(new QLabel(U("m"), this));
    row->addStretch(1);
    right->addLayout(row);
  };
  range(edHokyo11, edHokyo12, "edHokyo11", "edHokyo12");
  sgrHokyoF1 = BarGrid("sgrHokyoF1", 1, this);
  sgrHokyoF1->setFixedHeight(4 * 22);
  right->addWidget(sgrHokyoF1);
  range(edHokyo21, edHokyo22, "edHokyo21", "edHokyo22");
  sgrHokyoF2 = BarGrid("sgrHokyoF2", 3, this);
  right->addWidget(sgrHokyoF2, 1);
  auto* buttons = new QHBoxLayout;
  btnNormalSet = new QPushButton(U("標準値に設定"), this);
  btnNormalSet->setObjectName("btnNormalSet");
  btnHokyoIni = new QPushButton(U("設定解除"), this);
  btnHokyoIni->setObjectName("btnHokyoIni");
  buttons->addWidget(btnNormalSet);
  buttons->addWidget(btnHokyoIni);
  right->addLayout(buttons);
  connect(btnNormalSet, &QPushButton::clicked, this, [this] { btnNormalSetClick(); });
  connect(btnHokyoIni, &QPushButton::clicked, this, [this] { btnHokyoIniClick(); });
  for (StringGrid* g : {sgrHokyoF1, sgrHokyoF2}) {
    g->onKeyDown = [this, g](int key, Qt::KeyboardModifiers) {
      if (!IsEnter(key) && key != Qt::Key_Space) return false;
      const int r = g->Row();
      // Rows 3, 6 and 9 hold the counts, where Space switches the unit. Elsewhere false is
      // returned, leaving Space to the grid.
      if (key == Qt::Key_Space && (r % 3) != 0) return false;
      GridKeyDown(g, key);
      return true;
    };
  }
  ShowHokyoData();
}

void TShiyoHokyoForm::FocusTo(QWidget* w) {
  focused_ = w;
  w->setFocus();
}

void TShiyoHokyoForm::ShowHokyoData() {
  pbHokyoF1->Invalidate();
  pbHokyoF2->Invalidate();
  edHokyo11->setText(U(FormatFixed2(rec_.DepthBound(0))));
  edHokyo12->setText(U(FormatFixed2(rec_.DepthBound(1))));
  // Bound 1 is both the upper end of the first range and the lower end of the second, so it
  // appears in two fields.
  edHokyo21->setText(U(FormatFixed2(rec_.DepthBound(1))));
  edHokyo22->setText(U(FormatFixed2(rec_.DepthBound(2))));
  for (int i = 0; i < kJointBars; ++i) {
    StringGrid* g = i == 0 ? sgrHokyoF1 : sgrHokyoF2;
    // First row of the bar in its grid: bars 1, 2 and 3 start at rows 1, 4 and 7.
    const int r0 = i == 0 ? 1 : 3 * (i - 1) + 1;
    JointBar b = GetJointBar(rec_, i);
    // A bar without a diameter goes back to its default unit. This is written to the record, so
    // merely showing the data can change it.
    if (b.diaCount == 0 && b.isPitch != DefaultIsPitch(i)) {
      b.isPitch = DefaultIsPitch(i);
      SetJointBar(rec_, i, b);
    }
    g->SetCells(0, r0, kBarCaptions[i]);
    g->SetCells(0, r0 + 1, "長さ");
    g->SetCells(0, r0 + 2, b.isPitch == 1 ? "　@" : "　本");
    g->SetCells(1, r0, RebarText(names_, b.dia1, b.dia2));
    g->SetCells(1, r0 + 1, b.formula);
    g->SetCells(1, r0 + 2, FormatHokyoCount(b));
  }
}

void TShiyoHokyoForm::btnNormalSetClick() {
  SetStandardJoint(rec_, names_);
  ShowHokyoData();
}

void TShiyoHokyoForm::btnHokyoIniClick() {
  ClearJoint(rec_, names_);
  ShowHokyoData();
}

void TShiyoHokyoForm::DepthKeyDown(QLineEdit* e, int key) {
  // The arrow keys store too, so a value is kept when the user leaves without Enter.
  const bool store = IsEnter(key) || key == Qt::Key_Space || key == Qt::Key_Left || key == Qt::Key_Right ||
                     key == Qt::Key_Up || key == Qt::Key_Down;
  if (!store) return;
  auto v = DepthBoundOfText(e->text().toStdString());
  // Text that gives no bound leaves both the record and the field as they are.
  if (!v) return;
  // If a number other than 0 was typed but the bound came out as 0, the field is changed to show
  // the 0 that is stored.
  if (*v == 0.0f && !e->text().trimmed().isEmpty()) {
    long double typed = 0;
    if (ParseFloatText(e->text().toStdString(), typed) && typed != 0) e->setText("0");
  }
  // edHokyo12 and edHokyo21 both stand for bound 1, so each is copied to the other below.
  const int index = e == edHokyo11 ? 0 : e == edHokyo22 ? 2 : 1;
  SetDepthBound(rec_, index, *v);
  if (e == edHokyo12) edHokyo21->setText(e->text());
  if (e == edHokyo21) edHokyo12->setText(e->text());
  if (!IsEnter(key)) return;
  if (e == edHokyo11) FocusTo(edHokyo12);
  else if (e == edHokyo12) FocusTo(edHokyo21);
  else if (e == edHokyo21) FocusTo(edHokyo22);
  else FocusTo(sgrHokyoF1);
}

void TShiyoHokyoForm::GridKeyDown(StringGrid* g, int key) {
  // Must come before Cells is read, or the text still being typed would be missed.
  g->CommitEdit();
  const int r = g->Row();
  if (r < 1) return;
  const int i = (g == sgrHokyoF1 ? 0 : 1 + (r - 1) / 3);
  const int line = (r - 1) % 3;  // 0 diameter, 1 formula, 2 count
  JointBar b = GetJointBar(rec_, i);
  // Space only switches between pitch and number and blanks the cell. The unit is stored here
  // because the return skips the store at the end.
  if (key == Qt::Key_Space) {
    if (line != 2) return;
    b.isPitch = b.isPitch == 1 ? 0 : 1;
    SetJointBar(rec_, i, b);
    g->SetCells(0, r, b.isPitch == 1 ? "ピッチ" : "  本");
    g->SetCells(1, r, "");
    return;
  }
  std::string text = g->Cells(1, r);
  if (line == 0) {
    ParseHokyoDiameter(names_, text, b.dia1, b.dia2);
    // Number of diameters given: 0, 1 or 2. With 0, ShowHokyoData puts the unit back to its
    // default.
    b.diaCount = (b.dia1 == 0 && b.dia2 == 0) ? 0 : (b.dia1 == 0 || b.dia2 == 0) ? 1 : 2;
    g->SetCells(1, r, text);
    g->SetCurrent(1, r + 1);
  } else if (line == 1) {
    b.formula = CheckHokyoFormula(text);
    // Stored and read back so that the cell shows the formula as the record holds it.
    SetJointBar(rec_, i, b);
    b = GetJointBar(rec_, i);  // cut to its field
    g->SetCells(1, r, b.formula);
    g->SetCurrent(1, r + 1);
  } else {
    ParseHokyoCount(b, text);
    g->SetCells(1, r, FormatHokyoCount(b));
    // Enter leads from the upper grid to the lower one; on the lower grid's last row the cursor
    // stays.
    if (g == sgrHokyoF1) FocusTo(sgrHokyoF2);
    else if (r + 1 < g->RowCount()) g->SetCurrent(1, r + 1);
  }
  SetJointBar(rec_, i, b);
}

bool TShiyoHokyoForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    for (QLineEdit* e : {edHokyo11, edHokyo12, edHokyo21, edHokyo22}) {
      if (watched != e) continue;
      const int key = static_cast<QKeyEvent*>(event)->key();
      DepthKeyDown(e, key);
      // Enter must stop here: a QLineEdit passes it on to the dialog, whose push buttons are
      // auto-default, and one of them would be pressed. Space is kept out of the number. Arrow
      // keys go on to the field after storing.
      if (IsEnter(key) || key == Qt::Key_Space) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

QDialog* CreateJointDialog(int pattern, const TInputDefaultsRec& names, QWidget* owner) {
  // A pattern outside 0..4 is moved to the nearest end, so 7 opens entry 4. The dialog is handed
  // the entry itself and not a copy, so the entry must outlive it.
  return new TShiyoHokyoForm(FgHokyoSpecs().at(static_cast<std::size_t>(std::clamp(pattern, 0, 4))), names, owner);
}

}  // namespace mirn
