// The section panels of the formula sheet driven through its window, every
// dialog scripted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>

#include "formulaitems/ui/opt_cal.h"
#include "opt_fixture.h"
#include "opt_window.h"
#include "platform/recording_canvas.h"
#include "platform/ui/paint_box.h"
#include "platform/ui/string_grid.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_printer.h"

namespace mirn {
namespace {

using test::T;
using test::TempDir;

const std::string& PanelFixtureRoot() { return test::WrittenFixtures("optpanel-fixtures"); }

class OptPanelsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetUpOptProgram();
    const std::string from = files::Join(PanelFixtureRoot(), "panels");
    for (const auto& e : files::ListFiles(from)) {
      files::CopyFile(files::Join(from, e.name), files::Join(work_.path(), e.name));
    }
  }
  // Opens on the stair kind (program kind 7) or misc kind 1 (8) with a new
  // entry named `name`.
  void Open(int currentKind, const std::string& name) {
    w_ = test::ShowOptCal(currentKind, work_.path(), work_.path());
    if (!name.empty()) TypeEnter(w_->edName, name);
  }
  void OpenPanels() {
    w_->bnToList->click();
    QApplication::processEvents();
  }
  static void Key(QWidget* target, int key) { test::PressKey(target, key); }
  void TypeEnter(QLineEdit* e, const std::string& text) { test::TypeEnter(e, text); }
  OptSheet& S() { return w_->Sheet(); }
  QLineEdit* SizeEditor(int t) { return w_->SizeEditors[static_cast<std::size_t>(t)]; }
  QWidget* Focus() const { return QApplication::focusWidget(); }
  std::pair<int, int> StepCell() const { return {w_->StepCol, w_->StepRow}; }
  // Colours of the label texts of the stair picture as drawn now.
  std::map<std::string, Colour> LabelColours() {
    RecordingCanvas c;
    DrawStairPicture(c, w_->pbMice_ReBar1->width(), w_->pbMice_ReBar1->height(), w_->Mice);
    std::map<std::string, Colour> out;
    for (const CanvasCall& call : c.CallsOf("TextOut")) out[call.text] = call.font.colour;
    return out;
  }

  TempDir work_;
  test::ScopedDialogs dialogs_;
  std::unique_ptr<TOptCal> w_;
};

TEST_F(OptPanelsWindow, ANewStairEntryOpensOnAZeroedRecordThatCancelKeeps) {
  Open(7, "");
  ASSERT_EQ(w_->Kind(), 8);
  // Before the name is committed the input does not open.
  dialogs_->Expect(DialogResult::Ok, kSectionBeforeNameMessage);
  OpenPanels();
  EXPECT_EQ(T(w_->bnToList->text()), TOptCal::kSectionListCaption);
  EXPECT_EQ(Focus(), w_->edName);

  TypeEnter(w_->edName, "S2");
  OpenPanels();
  EXPECT_EQ(T(w_->bnToList->text()), "キャンセル");
  EXPECT_TRUE(w_->bnToFormula->isVisible());
  EXPECT_GT(w_->pnSection->height(), 100);
  EXPECT_FALSE(w_->Grids[kGridExcavation]->isVisible());  // the area covers the earthwork grids
  EXPECT_TRUE(w_->Grids[kGridConcrete]->isVisible());
  for (QWidget* off : std::initializer_list<QWidget*>{w_->btnErase, w_->btBack, w_->btFore, w_->btNext, w_->btnIni,
                                                       w_->cbCopyOpt, w_->btREinput}) {
    EXPECT_FALSE(off->isEnabled()) << T(off->objectName());
  }
  // The record is appended at the list's end, zeroed and named after the entry.
  EXPECT_EQ(S().CurrentEntry.SectionKind(), kSectionStair);
  EXPECT_EQ(S().CurrentEntry.SectionIndex(), 1);
  EXPECT_EQ(S().StairIndex, 1);
  EXPECT_EQ(S().CurrentStair.Name(), "S2");
  EXPECT_EQ(T(w_->pnReBar1Head->text()), "階段と踊場の配筋と基本サイズ");
  for (int c = 1; c <= 9; ++c) {
    EXPECT_EQ(w_->sgrReBar1Edit->Cells(c, 1), c == 5 || c == 9 ? "0" : "0.000") << c;
  }
  EXPECT_EQ(w_->sgrReBar1Edit->Cells(6, 0), "階段巾");
  EXPECT_EQ(w_->sgrReBar2Edit->Cells(3, 1), "0.000");
  const char* forms[] = {"", "@", "@", "@", "本", "本", "本", "", "@", "@", "@", "@", "", "@", "@", "@", "@", "本"};
  for (int r = 1; r <= 17; ++r) {
    EXPECT_EQ(w_->sgrListEdit->Cells(1, r), r == 7 || r == 12 ? "" : "D") << r;
    EXPECT_EQ(w_->sgrListEdit->Cells(2, r), forms[r]) << r;
    EXPECT_EQ(w_->sgrListEdit->Cells(3, r), "") << r;
  }
  EXPECT_EQ(w_->sgrListEdit->Cells(0, 7), "[踊り場]");
  EXPECT_EQ(w_->sgrListEdit->Cells(0, 17), "5.端止筋");
  EXPECT_EQ(w_->sgrListEdit->RowHeights(18), 0);
  ASSERT_EQ(w_->cbStepType->count(), 2);
  EXPECT_EQ(T(w_->cbStepType->itemText(1)), "1 S1");
  EXPECT_EQ(T(w_->cbStepType->currentText()), "S2");
  EXPECT_EQ(Focus(), SizeEditor(1));

  // Typed sizes are dropped by the cancel; the link and the zeroed record stay.
  TypeEnter(SizeEditor(1), "0.26");
  EXPECT_EQ(w_->sgrReBar1Edit->Cells(1, 1), "0.260");
  w_->bnToList->click();
  EXPECT_EQ(T(w_->bnToList->text()), TOptCal::kSectionListCaption);
  EXPECT_EQ(w_->pnSection->height(), 0);
  EXPECT_TRUE(w_->Grids[kGridExcavation]->isVisible());
  EXPECT_TRUE(w_->btNext->isEnabled());
  EXPECT_TRUE(w_->btREinput->isEnabled());
  EXPECT_EQ(S().CurrentEntry.SectionIndex(), 1);
  EXPECT_FLOAT_EQ(S().CurrentStair.Size(TStepKindRec::kSlabThick), 0.0f);
  // 修正 only moves to the name.
  w_->btREinput->click();
  EXPECT_EQ(Focus(), w_->edName);
}

TEST_F(OptPanelsWindow, TheChooserListsTheParapetsAndCopiesOnlyTheirBars) {
  Open(8, "PC");
  ASSERT_EQ(w_->Kind(), 9);
  OpenPanels();
  EXPECT_EQ(T(w_->pnReBar1Head->text()), "パラペット1 ");
  ASSERT_EQ(w_->cbStepType->count(), 4);
  EXPECT_EQ(T(w_->cbStepType->itemText(0)), "初期化");
  EXPECT_EQ(T(w_->cbStepType->itemText(1)), "1 PA");
  EXPECT_EQ(T(w_->cbStepType->itemText(2)), "2 笠木");
  EXPECT_EQ(T(w_->cbStepType->itemText(3)), "3 ");
  EXPECT_EQ(T(w_->cbStepType->currentText()), "PC");
  EXPECT_EQ(S().ParapetIndex, 3);
  // The second picture and its table are not shown for a parapet.
  EXPECT_FALSE(w_->pnMice_ReBar2->isVisible());
  EXPECT_EQ(w_->pnMice_ReBar2->width(), 0);
  w_->HitMiceLabel2(5, 5);
  EXPECT_EQ(w_->Mice.HoverLabel, kNoLabel);

  TypeEnter(SizeEditor(1), "0.2");
  EXPECT_EQ(Focus(), SizeEditor(1));
  EXPECT_EQ(w_->StepCol, 2);
  emit w_->cbStepType->activated(2);
  // Record 2's bars: bar 1 D13 @200 "32d", bar 4 D10 本2.
  EXPECT_EQ(w_->sgrListEdit->Cells(1, 1), "D13");
  EXPECT_EQ(w_->sgrListEdit->Cells(2, 1), "@200");
  EXPECT_EQ(w_->sgrListEdit->Cells(3, 1), "32d");
  EXPECT_EQ(w_->sgrListEdit->Cells(2, 4), "本2");
  EXPECT_EQ(w_->sgrReBar1Edit->Cells(1, 1), "0.200");
  EXPECT_FLOAT_EQ(S().CurrentParapet.Size(TParaKindRec::kDimA), 0.2f);
  EXPECT_EQ(S().CurrentParapet.Name(), "PC");
  emit w_->cbStepType->activated(0);
  EXPECT_EQ(w_->sgrListEdit->Cells(1, 1), "D");
  EXPECT_EQ(w_->sgrListEdit->Cells(2, 1), "@");
  EXPECT_EQ(w_->sgrListEdit->Cells(2, 4), "本");
}

TEST_F(OptPanelsWindow, AStoredParapetShowsItsRecordAndAClickOpensTheBarEditor) {
  Open(8, "");
  w_->btBack->click();
  w_->btBack->click();
  ASSERT_EQ(T(w_->edName->text()), "PA");
  OpenPanels();
  EXPECT_EQ(S().ParapetIndex, 0);
  EXPECT_EQ(S().CurrentEntry.SectionIndex(), 0);
  const std::vector<std::string> sizes = {"0.150", "1.100", "0.000", "0.000", "0.000", "10.000"};
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(w_->sgrReBar1Edit->Cells(c, 1), sizes[static_cast<std::size_t>(c - 1)]) << c;
  EXPECT_EQ(w_->sgrListEdit->Cells(1, 1), "D10");
  EXPECT_EQ(w_->sgrListEdit->Cells(2, 1), "@150");
  EXPECT_EQ(w_->sgrListEdit->Cells(3, 1), "31d");
  EXPECT_EQ(w_->sgrListEdit->Cells(2, 4), "本1");
  // Enter past the parapet's last size column opens the bar table's editor.
  w_->FocusSizeCell(1, 6);
  TypeEnter(SizeEditor(1), "12");
  EXPECT_EQ(StepCell(), std::make_pair(1, 1));
  EXPECT_EQ(Focus(), w_->edStepList);
  // A click on a cell of the bar table opens the editor there.
  const QPointF at(w_->sgrListEdit->CellRect(2, 3).center() - w_->sgrListEdit->viewport()->pos());
  QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w_->sgrListEdit->viewport(), &press);
  EXPECT_EQ(StepCell(), std::make_pair(2, 3));
  EXPECT_EQ(T(w_->edStepList->text()), "本");
  // Cancel gives the record back as it was.
  w_->bnToList->click();
  EXPECT_FLOAT_EQ(S().CurrentParapet.Size(TParaKindRec::kTotalLength), 10.0f);
}

TEST_F(OptPanelsWindow, KeysOfTheBarAndSizeTables) {
  Open(7, "S2");
  OpenPanels();
  // Size tables: Enter past column 9 goes on to the side-wall table.
  w_->FocusSizeCell(1, 9);
  TypeEnter(SizeEditor(1), "2");
  EXPECT_EQ(S().CurrentStair.StringerFaces(), 2);
  EXPECT_EQ(w_->sgrReBar1Edit->Cells(9, 1), "    2");
  EXPECT_EQ(Focus(), SizeEditor(2));
  EXPECT_EQ(w_->StepCol, 1);
  Key(SizeEditor(2), Qt::Key_Right);
  Key(SizeEditor(2), Qt::Key_Right);
  Key(SizeEditor(2), Qt::Key_Right);
  EXPECT_EQ(w_->StepCol, 3);  // the last column keeps the cell
  Key(SizeEditor(2), Qt::Key_Down);
  EXPECT_EQ(w_->StepCol, 3);
  // A size that is no number keeps the typed text.
  dialogs_->Expect(test::ErrorDialog("'3m' は有効な浮動小数点数ではありません。"));
  TypeEnter(SizeEditor(2), "3m");
  EXPECT_EQ(w_->sgrReBar2Edit->Cells(3, 1), "3m");
  // Enter past the side wall's last column opens the bar table's editor on (1, 1).
  TypeEnter(SizeEditor(2), "3");
  EXPECT_FLOAT_EQ(S().CurrentStair.Size(TStepKindRec::kRailLength), 3.0f);
  EXPECT_EQ(StepCell(), std::make_pair(1, 1));
  EXPECT_EQ(Focus(), w_->edStepList);
  EXPECT_GT(w_->edStepList->width(), 0);

  // Bar table: a diameter moves on to the count, "D" to the next row's diameter.
  TypeEnter(w_->edStepList, "D13");
  EXPECT_EQ(w_->sgrListEdit->Cells(1, 1), "D13");
  EXPECT_EQ(StepCell(), std::make_pair(2, 1));
  TypeEnter(w_->edStepList, "200");
  EXPECT_EQ(w_->sgrListEdit->Cells(2, 1), "@200");
  TypeEnter(w_->edStepList, "40");
  EXPECT_EQ(w_->sgrListEdit->Cells(3, 1), "40d");
  dialogs_->Expect(DialogResult::Ok, kAnchorTooLongMessage);
  TypeEnter(w_->edStepList, "0.555m");
  EXPECT_EQ(StepCell(), std::make_pair(4, 1));  // refused: the editor stays
  TypeEnter(w_->edStepList, "");
  EXPECT_EQ(StepCell(), std::make_pair(1, 2));
  w_->sgrListEditClick(1, 6);
  TypeEnter(w_->edStepList, "D");
  EXPECT_EQ(StepCell(), std::make_pair(1, 8));  // the heading row 7 is stepped over
  // Up and Down step over the headings too: 9 -> 8 -> 6, and 6 -> 8.
  w_->sgrListEditClick(2, 9);
  Key(w_->edStepList, Qt::Key_Up);
  EXPECT_EQ(StepCell(), std::make_pair(2, 8));
  Key(w_->edStepList, Qt::Key_Up);
  EXPECT_EQ(StepCell(), std::make_pair(2, 6));
  Key(w_->edStepList, Qt::Key_Down);
  EXPECT_EQ(StepCell(), std::make_pair(2, 8));
  Key(w_->edStepList, Qt::Key_Left);
  Key(w_->edStepList, Qt::Key_Left);
  EXPECT_EQ(StepCell(), std::make_pair(1, 8));
  // Heading rows open no editor.
  w_->sgrListEditClick(1, 12);
  EXPECT_EQ(StepCell(), std::make_pair(1, 8));
  // Space in the count column of the end bars keeps the count form.
  w_->sgrListEditClick(2, 17);
  Key(w_->edStepList, Qt::Key_Space);
  EXPECT_EQ(T(w_->edStepList->text()), "本");
  // Enter in the last column of the last bar row leaves the editor on its cell.
  w_->sgrListEditClick(4, 17);
  TypeEnter(w_->edStepList, "35");
  EXPECT_EQ(StepCell(), std::make_pair(4, 17));
  EXPECT_EQ(S().CurrentStair.Bar(15).Anchor2(), "35d");
  EXPECT_EQ(S().CurrentStair.Bar(1).Kind1(), 2);
  EXPECT_EQ(S().CurrentStair.Bar(1).Number(), 200);
}

TEST_F(OptPanelsWindow, TheLabelUnderThePointerTurnsRedAndStaysRed) {
  Open(7, "S2");
  OpenPanels();
  w_->DrawMicePanels();
  ASSERT_GT(w_->Mice.MiceUnit1, 0);
  const int x3 = w_->Mice.LabelX[2], y3 = w_->Mice.LabelY[2];
  EXPECT_EQ(LabelColours()["③"], colours::Black);
  w_->HitMiceLabel1(x3 + 6, y3 + 6);  // 8.5 pixels off the centre
  EXPECT_EQ(w_->Mice.HoverLabel, 3);
  EXPECT_EQ(LabelColours()["③"], colours::Red);
  w_->HitMiceLabel1(x3 + 10, y3);  // 10 pixels: no longer on it
  w_->HitMiceLabel1(1, 1);
  EXPECT_EQ(LabelColours()["③"], colours::Red);
  w_->HitMiceLabel1(w_->Mice.LabelX[9], w_->Mice.LabelY[9]);  // "A"
  auto colours = LabelColours();
  EXPECT_EQ(colours["A"], colours::Red);
  EXPECT_EQ(colours["③"], colours::Black);
  // A real pointer move over the picture reaches the same test.
  QMouseEvent move(QEvent::MouseMove, QPointF(x3, y3), QPointF(x3, y3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w_->pbMice_ReBar1, &move);
  EXPECT_EQ(w_->Mice.HoverLabel, 3);
  // The side wall's labels are those of the second picture.
  w_->HitMiceLabel2(w_->Mice.LabelX[19], w_->Mice.LabelY[19]);
  EXPECT_EQ(w_->Mice.HoverLabel, 20);
}

TEST_F(OptPanelsWindow, GenerationFillsTheGridsAndTheEntryIsStoredWithItsRecord) {
  Open(7, "S2");
  OpenPanels();
  // Copy the bars of record 1 (D13 @200 "40d" on bar 1), then the sizes.
  emit w_->cbStepType->activated(1);
  const char* sizes[] = {"0.15", "0.26", "0.18", "0.2", "12", "1.2", "1.2", "2.4", "0"};
  for (const char* v : sizes) TypeEnter(SizeEditor(1), v);
  EXPECT_EQ(Focus(), SizeEditor(2));
  // Earthwork rows typed before are kept.
  S().CurrentEntry.SetFormula(kGridExcavation, 0, "2*3");
  S().CurrentEntry.SetMultiplier(kGridExcavation, 0, "1");
  w_->bnToFormula->click();
  EXPECT_EQ(T(w_->bnToList->text()), TOptCal::kSectionListCaption);
  EXPECT_EQ(Focus(), w_->edName);
  StringGrid* concrete = w_->Grids[kGridConcrete];
  EXPECT_EQ(concrete->Cells(2, 1), "0.26*0.18*12/2*1.2");
  EXPECT_EQ(concrete->Cells(4, 1), "0.337");
  EXPECT_EQ(w_->Grids[kGridFormwork]->Cells(2, 3), "3.795*1.2");
  StringGrid* rebar = w_->Grids[kGridRebar];
  EXPECT_EQ(rebar->Cells(1, 1), "D13");
  EXPECT_EQ(rebar->Cells(2, 1), "3.795+40d");
  EXPECT_EQ(rebar->Cells(6, 1), "7");
  EXPECT_EQ(w_->Grids[kGridExcavation]->Cells(1, 1), "2*3");

  // Stored with the next entry: the record lands at position 1 of the file.
  w_->btNext->click();
  w_->close();
  w_.reset();
  OptSheet back(work_.path());
  back.Kind = 8;
  back.ReadOptFiles();
  ASSERT_EQ(back.Entries.size(), 2u);
  EXPECT_EQ(back.Entries[1].SectionIndex(), 1);
  ASSERT_EQ(back.StairList.size(), 2u);
  EXPECT_EQ(back.StairList[1].StepCount(), 12);
  EXPECT_EQ(back.StairList[1].Name(), "S2");
  EXPECT_EQ(back.Entries[1].Formula(kGridRebar, 0), "3.795+40d");
}

TEST_F(OptPanelsWindow, PrintingGoesToThePrinterAndKeepsTheNewEntry) {
  Open(8, "");
  test::ScopedPrinter printer;
  dialogs_->Expect(DialogResult::Yes, TOptCal::kPrintQuestion);
  w_->Button1->click();
  EXPECT_EQ(printer->Jobs(), 1);
  std::vector<std::string> numbers;
  for (const CanvasCall& c : printer->Recorder().CallsOf("TextOut")) {
    if (c.text.rfind("No  ", 0) == 0) numbers.push_back(c.text);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"No  1", "No  2"}));
  EXPECT_EQ(T(w_->edNumOpt->text()), "   3");
  EXPECT_EQ(S().EntryIndex, 2);
  EXPECT_EQ(T(w_->edName->text()), "");
}

}  // namespace
}  // namespace mirn
