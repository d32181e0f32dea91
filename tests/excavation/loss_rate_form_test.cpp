/*
 * Drives the dialog in which widening conditions (name, depth limits, formulas, captions) are
 * chosen, edited, added and deleted, by calling its handlers and sending key events as a user
 * would cause them. The fixture loads two conditions from a temporary working folder, and form,
 * register, excavation group and recording view share that state. Edits stay in the grids until
 * the decide button writes them to the register; closing takes the chosen condition, member kinds
 * and ground level over into the group. An expected message is announced before the action that
 * raises it. Results are read back from cells, records, the view and the bytes of the saved files.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QApplication>
#include <memory>

#include "excavation/ui/loss_rate_form.h"
#include "excavation/recording_plan_view.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::excavation;

namespace {

// The form works on the fixture's own register and group through the pointers in its context, so a
// test can change either behind the form's back and call FormShow again, or check them directly
// after a handler has run.
class LossRateFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The register has to be on disk before LoadRegister reads it, and the list has to be loaded
    // before FormShow fills the widgets from it.
    test::RunFixtureWriter({"yobori-register", work_.path()});
    reg_.YoboriList = LoadRegister(work_.path(), shared_.path());
    exca_ = std::make_unique<ExcavationGroup>();
    exca_->YoboriIndex = 0;
    exca_->YoboriTargets = {1, 1, 1, 1, 1};
    // Levels are held in metres and shown in whole millimetres: -0.35 here appears as "-350" in
    // the edit, and the floor level -0.1 below as "-100 mm" in the label.
    exca_->CurrentGL = -0.35f;
    LossRateContext ctx;
    ctx.reg = &reg_;
    ctx.exca = exca_.get();
    ctx.floorSlGl = -0.1f;
    ctx.workPath = work_.path();
    ctx.sharedPath = shared_.path();
    ctx.view = &view_;
    form_ = std::make_unique<TLossRateForm>(ctx);
    form_->FormShow();
  }
  // Cell and SetCell take the column first and then the row, the reverse of Qt's
  // setCurrentCell(row, column) used further down; swapping them would read another cell without
  // any error.
  std::string Reg(int col, int row) { return TLossRateForm::Cell(form_->sgrRegister, col, row); }
  std::string Depth(int col) { return TLossRateForm::Cell(form_->sgrDepth, col, 0); }
  // sendEvent delivers the key press at once and leaves the event with the caller, so it can live
  // on the stack and its effect can be checked right after the call.
  void Enter(QWidget* w) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // Runs the change handler by hand after setting the index, so the chosen record is in the grids
  // when this returns.
  void Choose(int index) {
    form_->cbxRegister->setCurrentIndex(index);
    form_->cbxRegisterChange();
  }

  test::TempDir work_, shared_;
  test::ScopedDialogs dialogs_;
  RegisterGroup reg_;
  std::unique_ptr<ExcavationGroup> exca_;
  plan::RecordingPlanView view_;
  // Declared last and so destroyed first: the context given to the form points at reg_, exca_ and
  // view_, which have to outlive it.
  std::unique_ptr<TLossRateForm> form_;
};

TEST_F(LossRateFormTest, ShowFillsTheDialogFromTheStore) {
  EXPECT_EQ(form_->windowTitle().toStdString(), TLossRateForm::kCaption);
  EXPECT_EQ(form_->Label13->text().toStdString(), "-100 mm");
  EXPECT_EQ(form_->edGLatSite->text().toStdString(), "-350");
  EXPECT_EQ(form_->cbxRegister->count(), 2);
  EXPECT_EQ(form_->cbxRegister->itemText(1).toStdString(), "山留あり");
  EXPECT_EQ(form_->edyoboriname->text().toStdString(), "積算基準");
  EXPECT_EQ(form_->lblNumber->text().toStdString(), "1/2");
  EXPECT_EQ(Depth(0), "1.500");
  EXPECT_EQ(Depth(1), "5.000");
  EXPECT_EQ(Depth(2), "");
  // Lower limit, condition, upper limit, formula, caption.
  const std::vector<std::vector<std::string>> rows = {
      {"", "  d<", "1.500", "0.5", ""},
      {"1.500", "<=d<", "5.000", "d*0.3/2+0.5", "３分勾配"},
      {"5.000", "<=d ", "", "d*0.6/2+0.5", "６分勾配"},
  };
  // Starts at column 1, so column c of the grid is entry c - 1 of the expected row.
  for (int r = 0; r < 3; ++r) {
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(Reg(c, r), rows[r][c - 1]) << r << "," << c;
  }
  // Mode 0 leaves a limit out of the row above it: a depth of exactly 1.500 fails "d<" in row 0
  // and falls in row 1 by "<=d<". The row choice counts from zero, so index 2 means three rows.
  EXPECT_EQ(form_->rgD->itemIndex(), 0);
  EXPECT_EQ(form_->rgRow->itemIndex(), 2);
  EXPECT_EQ(form_->FocusedControl(), form_->edGLatSite);
}

// An index of 5 in a register of two is put back to 0, in the group as well as in the form, so
// that later readers of the group find an existing condition.
TEST_F(LossRateFormTest, IndexBeyondTheRegisterShowsTheFirst) {
  exca_->YoboriIndex = 5;
  form_->FormShow();
  EXPECT_EQ(exca_->YoboriIndex, 0);
  EXPECT_EQ(form_->RegIndex, 0);
}

TEST_F(LossRateFormTest, DecidingTakesTheChoicesOverByMemberKind) {
  Choose(1);
  form_->CheckBox3->setChecked(false);  // 地中壁
  form_->CheckBox4->setChecked(false);  // 耐圧版
  // Typed in millimetres, taken over in metres: -250 becomes -0.25.
  form_->edGLatSite->setText("-250");
  form_->Button2Click();
  EXPECT_EQ(exca_->YoboriIndex, 1);
  EXPECT_EQ(exca_->YoboriTargets[kTargetFooting], 1);
  EXPECT_EQ(exca_->YoboriTargets[kTargetGirder], 1);
  EXPECT_EQ(exca_->YoboriTargets[kTargetWall], 0);
  EXPECT_EQ(exca_->YoboriTargets[kTargetMatSlab], 0);
  EXPECT_EQ(exca_->YoboriTargets[kTargetSlab], 1);
  EXPECT_FLOAT_EQ(exca_->CurrentGL, -0.25f);
  EXPECT_EQ(view_.pnExcaCond, "山留あり");
  // Only the kinds still checked are joined by "+"; with wall and mat slab unchecked, three of the
  // five remain.
  EXPECT_EQ(view_.pnObjParts, "F基礎+梁+土間");
  EXPECT_EQ(view_.lbSLGL, "現況GL(SL-250mm)");
  EXPECT_EQ(view_.bbItem2FontColor, plan::kColorTeal);
  EXPECT_EQ(view_.bbItem6Enabled, true);
  EXPECT_EQ(view_.bbItem6FontColor, plan::kColorRed);
  // Closing wrote the working copy.
  EXPECT_TRUE(files::FileExists(work_ / kRegisterFile));

  // Taking the choices over again without closing rebuilds the text, now with all five kinds.
  form_->CheckBox3->setChecked(true);
  form_->CheckBox4->setChecked(true);
  form_->CondDicided();
  EXPECT_EQ(view_.pnObjParts, "F基礎+梁+壁+耐圧+土間");
}

// The member kinds are taken over before the ground level is read, so a refused close has already
// changed the targets while CurrentGL keeps its old value.
TEST_F(LossRateFormTest, GroundLevelThatIsNoNumberKeepsTheDialogOpen) {
  form_->edGLatSite->setText("abc");
  form_->CheckBox1->setChecked(false);
  dialogs_->Expect(DialogResult::Ok);
  EXPECT_FALSE(form_->FormClose());
  EXPECT_EQ(exca_->YoboriTargets[kTargetFooting], 0);  // taken over before the failure
  EXPECT_FLOAT_EQ(exca_->CurrentGL, -0.35f);
  EXPECT_FALSE(files::FileExists(work_ / "Other.mrn"));
}

TEST_F(LossRateFormTest, EveryWayOfClosingTakesTheChoicesOver) {
  // Escape (reject) and the window's close both decide and write the register.
  form_->edGLatSite->setText("-120");
  form_->reject();
  EXPECT_FLOAT_EQ(exca_->CurrentGL, -0.12f);
  // The file must match the encoding of the list in memory byte for byte.
  EXPECT_EQ(test::ReadBytes(work_ / kRegisterFile), EncodeRegisterFile(reg_.YoboriList));

  // A second form on the same register and group, its context given no plan view and no floor
  // level: closing must work without them.
  LossRateContext ctx;
  ctx.reg = &reg_;
  ctx.exca = exca_.get();
  ctx.workPath = work_.path();
  ctx.sharedPath = shared_.path();
  TLossRateForm other(ctx);
  other.FormShow();
  other.edGLatSite->setText("x");
  dialogs_->Expect(DialogResult::Ok);
  other.reject();  // refused: the dialog stays
  other.edGLatSite->setText("-80");
  other.close();
  EXPECT_FLOAT_EQ(exca_->CurrentGL, -0.08f);
}

TEST_F(LossRateFormTest, ChoosingAConditionShowsItsRowsAndModes) {
  Choose(1);
  EXPECT_EQ(form_->lblNumber->text().toStdString(), "2/2");
  EXPECT_EQ(form_->edyoboriname->text().toStdString(), "山留あり");
  // Mode 1 counts the limit to the row above it: a depth of exactly 2.000 satisfies "d<=" in row 0
  // and not "<d" in row 1, the opposite of mode 0.
  EXPECT_EQ(Reg(2, 0), " d<=");
  EXPECT_EQ(Reg(3, 0), "2.000");
  EXPECT_EQ(Reg(1, 1), "2.000");
  EXPECT_EQ(Reg(2, 1), "<d ");
  EXPECT_EQ(Reg(4, 1), "d*0.2+0.3");
  EXPECT_EQ(Reg(2, 2), "");  // the previous record's third row is gone
  EXPECT_EQ(Reg(4, 2), "");
  EXPECT_EQ(form_->rgD->itemIndex(), 1);
  EXPECT_EQ(form_->rgRow->itemIndex(), 1);

  // "決定" without changes keeps the record as it was.
  TYoboriRec before = reg_.YoboriList[1];
  form_->Button4Click();
  EXPECT_EQ(reg_.YoboriList[1], before);
}

TEST_F(LossRateFormTest, OneRowConditionReadsAll) {
  form_->rgRow->clickItem(0);
  EXPECT_EQ(Reg(2, 0), "全");
  EXPECT_EQ(Reg(2, 1), "");
}

TEST_F(LossRateFormTest, NewConditionAddedAndDecided) {
  // The new record is appended and selected, so the list grows from 2 to 3 and the form's index
  // becomes 2.
  form_->Button1Click();
  ASSERT_EQ(reg_.YoboriList.size(), 3u);
  EXPECT_EQ(form_->RegIndex, 2);
  EXPECT_EQ(form_->cbxRegister->count(), 3);
  EXPECT_EQ(form_->edyoboriname->text().toStdString(), "");
  EXPECT_EQ(form_->FocusedControl(), form_->edyoboriname);
  EXPECT_EQ(Reg(4, 0), "");

  // Sixteen characters of two bytes each in the record, 32 bytes in all. The combo box shows them
  // whole after Enter; only the record written by the decide button is cut, to ten characters.
  form_->edyoboriname->setText("新しい条件名で二十バイトを超える");
  Enter(form_->edyoboriname);
  EXPECT_EQ(form_->cbxRegister->itemText(2).toStdString(), "新しい条件名で二十バイトを超える");
  EXPECT_EQ(form_->FocusedControl(), form_->rgD);

  form_->rgD->clickItem(1);
  form_->rgRow->clickItem(1);
  TLossRateForm::SetCell(form_->sgrDepth, 0, 0, "2.5");
  TLossRateForm::SetCell(form_->sgrRegister, 4, 0, "0.4");
  TLossRateForm::SetCell(form_->sgrRegister, 4, 1, "d*0.25+0.4");
  TLossRateForm::SetCell(form_->sgrRegister, 5, 1, "二分五厘勾配です");
  form_->Button4Click();
  // Refers into the list itself, so it is taken only after the button that lengthened the list;
  // growing the vector could have moved its records.
  const TYoboriRec& rec = reg_.YoboriList[2];
  EXPECT_EQ(rec.name(), "新しい条件名で二十バ");  // 20 bytes
  EXPECT_EQ(rec.mode(), 1);
  EXPECT_EQ(rec.rows(), 2);
  EXPECT_FLOAT_EQ(rec.limit(0), 2.5f);
  // Two rows are parted by one limit, so the second stays 0.
  EXPECT_EQ(rec.limit(1), 0.0f);
  EXPECT_EQ(rec.formula(1), "d*0.25+0.4");
  EXPECT_EQ(rec.caption(1), "二分五厘勾");  // 10 bytes
  EXPECT_EQ(form_->cbxRegister->currentIndex(), 2);
  EXPECT_EQ(view_.Button1Enabled, true);
  EXPECT_EQ(Reg(2, 0), " d<=");
  // The typed text stays as entered, while limits loaded from a record are shown with three
  // decimals.
  EXPECT_EQ(Reg(3, 0), "2.5");
}

TEST_F(LossRateFormTest, NewConditionWithoutNameStoresAnEmptyName) {
  form_->Button1Click();
  form_->rgRow->clickItem(0);
  TLossRateForm::SetCell(form_->sgrRegister, 4, 0, "0.6");
  form_->Button4Click();
  EXPECT_EQ(reg_.YoboriList[2].name(), "");
  EXPECT_EQ(reg_.YoboriList[2].formula(0), "0.6");
}

TEST_F(LossRateFormTest, DecideRefusesMissingLimitsAndBadFormulas) {
  const TYoboriRec before = reg_.YoboriList[0];
  // Three rows need two limits.
  TLossRateForm::SetCell(form_->sgrDepth, 1, 0, "");
  dialogs_->Expect(DialogResult::Ok, TLossRateForm::kDepthMissingMessage);
  form_->Button4Click();
  EXPECT_EQ(reg_.YoboriList[0], before);
  // Two rows need only the first.
  form_->rgRow->clickItem(1);
  form_->Button4Click();
  EXPECT_EQ(reg_.YoboriList[0].rows(), 2);
  EXPECT_FLOAT_EQ(reg_.YoboriList[0].limit(0), 1.5f);

  // A formula that does not parse, or divides by zero at a test depth.
  for (const char* bad : {"d*(0.3", "1/(d-2)"}) {
    SCOPED_TRACE(bad);
    const TYoboriRec kept = reg_.YoboriList[0];
    // Row 1 is the second of the two rows in use, so its formula is tested. The first text lacks
    // its closing bracket; the second parses but has no value at d = 2. The message quotes the
    // refused formula.
    TLossRateForm::SetCell(form_->sgrRegister, 4, 1, bad);
    dialogs_->Expect(DialogResult::Ok, std::string(kBadFormulaMessage) + "\r\n" + bad);
    form_->Button4Click();
    EXPECT_EQ(reg_.YoboriList[0], kept);
  }
}

TEST_F(LossRateFormTest, FormulaMakerWritesTheCurrentRow) {
  form_->Button1Click();
  form_->rgRow->clickItem(2);
  form_->sgrRegister->setCurrentCell(0, 4);
  // The click handler makes row 0 the form's current row, the one the formula maker writes to.
  form_->sgrRegisterClick();
  form_->edHaba->setText("0.5");
  struct Step {
    int koubai;
    QLineEdit* edit;
    const char* text;
    const char* formula;
    const char* caption;
  };
  // A slope of 3 gives 0.3 per metre of depth, halved, plus the margin 0.500; 60 degrees divides
  // by tan 60 = 1.732 instead. The third kind is a fixed width: 1.2 is written as "1.200" without
  // the margin, though that edit still holds 0.5.
  const Step steps[] = {
      {0, form_->edBu, "3", "d*0.3/2+0.500", "3分勾配"},
      {1, form_->edDO, "60", "d/1.732/2+0.500", "60度勾配"},
      {2, form_->edM, "1.2", "1.200", ""},
  };
  for (int i = 0; i < 3; ++i) {
    const Step& s = steps[i];
    s.edit->setText(s.text);
    Enter(s.edit);
    // Enter in an edit also selects the slope kind it belongs to, so the kind need not be clicked
    // first.
    EXPECT_EQ(form_->rgKoubai->itemIndex(), s.koubai);
    EXPECT_EQ(form_->FocusedControl(), form_->Button5);
    form_->Button5Click();
    EXPECT_EQ(Reg(4, i), s.formula);
    EXPECT_EQ(Reg(5, i), s.caption);
    // Each formula written moves the current row on by one and returns the focus to the edit, so
    // rows can be filled one after another.
    EXPECT_EQ(form_->RegRow, i + 1);
    EXPECT_EQ(form_->FocusedControl(), s.edit);
  }
  // The current row lies beyond the three rows: no cell changes.
  form_->edM->setText("9");
  form_->Button5Click();
  EXPECT_EQ(Reg(4, 3), "");
  // An empty slope edit gives the margin alone.
  form_->rgRow->clickItem(4);
  form_->edBu->clear();
  form_->rgKoubai->clickItem(0);
  EXPECT_EQ(form_->FocusedControl(), form_->edBu);
  form_->Button5Click();
  EXPECT_EQ(Reg(4, 3), "+0.500");
  EXPECT_EQ(Reg(5, 3), "");
}

// Only the first row is clicked; the arrow keys alone must carry RegRow along with the grid's
// current row, or the formula would land in row 0.
TEST_F(LossRateFormTest, FormulaMakerFollowsTheRowReachedByKeyboard) {
  form_->Button1Click();
  form_->rgRow->clickItem(4);
  form_->sgrRegister->setFocus();
  form_->sgrRegister->setCurrentCell(0, 4);
  form_->sgrRegisterClick();
  // Two rows down with the arrow keys, as the user moves in the grid.
  for (int i = 0; i < 2; ++i) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(form_->sgrRegister, &down);
  }
  ASSERT_EQ(form_->sgrRegister->currentRow(), 2);
  EXPECT_EQ(form_->RegRow, 2);
  form_->edHaba->clear();
  form_->rgKoubai->clickItem(2);
  form_->edM->setText("0.8");
  form_->Button5Click();
  EXPECT_EQ(Reg(4, 2), "0.800");
  EXPECT_EQ(Reg(4, 0), "");
  EXPECT_EQ(form_->RegRow, 3);
}

// 99 is accepted and the focus goes on to the edit of the chosen slope kind; 99.5 is refused as a
// wrong unit, and the text is left selected so that typing replaces it.
TEST_F(LossRateFormTest, WorkingMarginIsInMetres) {
  form_->rgKoubai->clickItem(1);
  form_->edHaba->setText("99");
  Enter(form_->edHaba);
  EXPECT_EQ(form_->FocusedControl(), form_->edDO);
  form_->edHaba->setText("99.5");
  dialogs_->Expect(DialogResult::Ok, TLossRateForm::kUnitMessage);
  Enter(form_->edHaba);
  EXPECT_EQ(form_->edHaba->selectedText().toStdString(), "99.5");
}

TEST_F(LossRateFormTest, DeletingConditions) {
  Choose(1);
  dialogs_->Expect(DialogResult::No, std::string("山留あり") + TLossRateForm::kDeleteQuestionTail);
  form_->Button3Click();
  EXPECT_EQ(reg_.YoboriList.size(), 2u);

  // Spelled out in full to check the kind of dialog, its buttons and the missing beep as well as
  // the text.
  DialogExpectation yes;
  yes.answer = DialogResult::Yes;
  yes.text = std::string("山留あり") + TLossRateForm::kDeleteQuestionTail;
  yes.kind = DialogKind::Confirmation;
  yes.buttons = DialogButtons::YesNo;
  yes.beep = false;
  dialogs_->Expect(yes);
  form_->Button3Click();
  ASSERT_EQ(reg_.YoboriList.size(), 1u);
  // The deleted condition was the last in the list, so the selection falls back to the first,
  // whose rows fill the grids again.
  EXPECT_EQ(form_->RegIndex, 0);
  EXPECT_EQ(form_->cbxRegister->count(), 1);
  EXPECT_EQ(form_->edyoboriname->text().toStdString(), "積算基準");
  EXPECT_EQ(form_->lblNumber->text().toStdString(), "1/1");
  EXPECT_EQ(Reg(4, 1), "d*0.3/2+0.5");

  // The last condition stays.
  dialogs_->Expect(DialogResult::Ok, TLossRateForm::kLastConditionMessage);
  form_->Button6Click();
  EXPECT_EQ(reg_.YoboriList.size(), 1u);
}

// Deleting index 0 moves the second condition up to the front. Deleting all does not leave an
// empty register: the default condition takes its place, in the working and the shared folder
// alike.
TEST_F(LossRateFormTest, DeleteWithoutAskingAndDeleteAll) {
  form_->Button6Click();  // no question
  ASSERT_EQ(reg_.YoboriList.size(), 1u);
  EXPECT_EQ(reg_.YoboriList[0].name(), "山留あり");

  dialogs_->Expect(DialogResult::Yes, TLossRateForm::kDeleteAllQuestion);
  // Beyond the single condition left, to show that deleting all resets the group's index too.
  exca_->YoboriIndex = 3;
  form_->Button8Click();
  ASSERT_EQ(reg_.YoboriList.size(), 1u);
  EXPECT_EQ(reg_.YoboriList[0], DefaultYoboriRec());
  EXPECT_EQ(exca_->YoboriIndex, 0);
  test::TempDir expected;
  test::RunFixtureWriter({"yobori-default", expected.path()});
  EXPECT_EQ(test::ReadBytes(work_ / kRegisterFile), test::ReadBytes(expected / kRegisterFile));
  EXPECT_EQ(test::ReadBytes(shared_ / kRegisterFile), test::ReadBytes(expected / kRegisterFile));
  EXPECT_EQ(form_->cbxRegister->count(), 1);
  EXPECT_EQ(form_->lblNumber->text().toStdString(), "1/1");
}

TEST_F(LossRateFormTest, SaveToShared) {
  dialogs_->Expect(DialogResult::No, TLossRateForm::kSaveSharedQuestion);
  form_->Button7Click();
  EXPECT_FALSE(files::FileExists(shared_ / kRegisterFile));
  dialogs_->Expect(DialogResult::Yes, TLossRateForm::kSaveSharedQuestion);
  form_->Button7Click();
  EXPECT_EQ(test::ReadBytes(shared_ / kRegisterFile), test::ReadBytes(work_ / kRegisterFile));
}

TEST_F(LossRateFormTest, EnterInTheDepthRowMovesAndRecaptions) {
  form_->sgrDepth->setCurrentCell(0, 0);
  TLossRateForm::SetCell(form_->sgrDepth, 0, 0, "1.2");
  Enter(form_->sgrDepth);
  EXPECT_EQ(form_->sgrDepth->currentColumn(), 1);
  // One depth fills two cells of the register: the upper limit of row 0 and the lower limit of row
  // 1.
  EXPECT_EQ(Reg(3, 0), "1.2");
  EXPECT_EQ(Reg(1, 1), "1.2");
  // Three rows use the depth columns 0 and 1, so Enter in column 1 returns to column 0.
  Enter(form_->sgrDepth);  // wraps after the last used column
  EXPECT_EQ(form_->sgrDepth->currentColumn(), 0);
}

TEST_F(LossRateFormTest, EnterWhileTypingADepthMovesAndRecaptions) {
  // The user types into the cell, so Enter reaches the cell's editor.
  form_->show();
  form_->sgrDepth->setCurrentCell(0, 0);
  form_->sgrDepth->editItem(form_->sgrDepth->item(0, 0));
  // Qt creates a cell's editor as a child of the grid's viewport; the text set in it does not
  // reach the cell until it is committed.
  auto* editor = form_->sgrDepth->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("1.8");
  Enter(editor);
  // Qt's delegate commits and closes the editor in a queued call after Enter, so the cell holds
  // "1.8" only once the events have been processed.
  QApplication::processEvents();
  EXPECT_EQ(Depth(0), "1.8");
  EXPECT_EQ(form_->sgrDepth->currentColumn(), 1);
  EXPECT_EQ(Reg(3, 0), "1.8");
  EXPECT_EQ(Reg(1, 1), "1.8");
  form_->hide();
}

}  // namespace
