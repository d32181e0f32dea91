/*
 * Edits two yes/no input settings as pairs of radio buttons. Showing the dialog loads the buttons
 * from the program state, and closing it by whatever route stores them back and writes the
 * settings file, so there is no way to discard a change. Button index 0 means yes and 1 means no,
 * the reverse of the stored 1 and 0, so both directions convert.
 */
#include "app/ui/input_condition_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace mirn {

namespace {

QButtonGroup* RadioGroup(QGroupBox* box, const char* item0, const char* item1, int columns) {
  auto* group = new QButtonGroup(box);
  auto* grid = new QGridLayout(box);
  int i = 0;
  for (const char* text : {item0, item1}) {
    auto* b = new QRadioButton(QString::fromUtf8(text), box);
    group->addButton(b, i);
    // With two columns the second button lands at row 0, column 1; with one column at row 1,
    // column 0. The button's id is its position either way.
    grid->addWidget(b, i / columns, i % columns);
    ++i;
  }
  return group;
}

}  // namespace

TInputCondition::TInputCondition(ProgramState& state, QWidget* owner) : QDialog(owner), st_(state) {
  setObjectName("InputCondition");
  setWindowTitle("入力処理設定（伏図）");
  QFont f("ＭＳ Ｐゴシック");
  f.setPixelSize(12);
  setFont(f);
  auto* outer = new QVBoxLayout(this);
  auto* panel = new QWidget(this);
  panel->setObjectName("pnInpCond");
  auto* v = new QVBoxLayout(panel);
  rgCHeightToGBox = new QGroupBox("柱高を変更した時梁天を自動的に変更させますか？", panel);
  rgCHeightToGBox->setObjectName("rgCHeightToG");
  rgCHeightToG = RadioGroup(rgCHeightToGBox, "はい(梁天が初期値になっているときのみ）　　　　", "いいえ", 2);
  rgReDrawBox = new QGroupBox("再描画のタイミング", panel);
  rgReDrawBox->setObjectName("rgReDraw");
  rgReDraw = RadioGroup(rgReDrawBox, "入力毎に再描画させる", "作業選択ボタンをクリックした時のみ再描画させる", 1);
  v->addWidget(rgCHeightToGBox);
  v->addWidget(rgReDrawBox);
  outer->addWidget(panel);
}

// The result is -1 while no button of the group is checked.
int TInputCondition::ItemIndex(const QButtonGroup* group) const { return group->checkedId(); }

void TInputCondition::SetItemIndex(QButtonGroup* group, int index) {
  // An index without a button leaves the selection as it was.
  if (QAbstractButton* b = group->button(index)) b->setChecked(true);
}

void TInputCondition::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each show reloads the buttons from the state, replacing a selection not yet stored.
  FormShow();
}

void TInputCondition::FormShow() {
  SetItemIndex(rgCHeightToG, st_.InpCondData.ChangeGirderTops() != 0 ? 0 : 1);
  SetItemIndex(rgReDraw, st_.InpCondData.RedrawEveryInput() != 0 ? 0 : 1);
}

void TInputCondition::done(int result) {
  // The flag makes a repeated done() skip the storing, so one dialog object writes the file at
  // most once.
  if (!closed_) {
    closed_ = true;
    // Only index 1 stores 0; with no button checked, -1 is stored as 1, the same as yes.
    st_.InpCondData.SetChangeGirderTops(ItemIndex(rgCHeightToG) == 1 ? 0 : 1);
    st_.InpCondData.SetRedrawEveryInput(ItemIndex(rgReDraw) == 1 ? 0 : 1);
    WriteInpCondFile(st_.SharedFile(TInpCondRec::kFileName), st_.InpCondData);
  }
  QDialog::done(result);
}

}  // namespace mirn
