// The formula sheet driven through its window, every dialog scripted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "formulaitems/ui/opt_cal.h"
#include "opt_fixture.h"
#include "opt_window.h"
#include "platform/ui/input_method.h"
#include "platform/ui/string_grid.h"
#include "support/scoped_dialogs.h"

namespace mirn {
namespace {

using test::ReadBytes;
using test::T;
using test::TempDir;

class OptCalWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetUpOptProgram();
    Program().ProjectHeader.SetStrAt(TProjectHeaderRec::kProjectTitle, TProjectHeaderRec::kProjectTitleCap, "見本邸");
    test::CopyOptFixture("entries", work_.path());
  }
  void Open(int currentKind) { w_ = test::ShowOptCal(currentKind, work_.path(), shared_.path()); }
  // Closes and frees the window.
  void Close() {
    w_->close();
    w_.reset();
  }
  OptSheet& S() { return w_->Sheet(); }
  static void Key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    test::PressKey(target, key, mods);
  }
  static void Enter(QWidget* target) { Key(target, Qt::Key_Return); }
  void TypeEnter(QLineEdit* e, const std::string& text) { test::TypeEnter(e, text); }
  QWidget* Focus() const { return QApplication::focusWidget(); }
  StringGrid* Grid(int g) { return w_->Grids[static_cast<std::size_t>(g)]; }
  QLineEdit* Editor(int g) { return w_->GridEditors[static_cast<std::size_t>(g)]; }
  // The editor of grid g on (col, row) with its text replaced, then Enter.
  void CellEnter(int g, int col, int row, const std::string& text) {
    OpenCell(g, col, row);
    Editor(g)->setText(QString::fromStdString(text));
    Enter(Editor(g));
  }
  void OpenCell(int g, int col, int row) {
    Grid(g)->SetCurrent(col, row);
    w_->GridClick(g, col, row);
  }
  std::pair<int, int> EditorCell() const { return {w_->LstGridCol, w_->LstGridRow}; }

  TempDir work_, shared_;
  test::ScopedDialogs dialogs_;
  std::unique_ptr<TOptCal> w_;
};

TEST_F(OptCalWindow, OpensOnTheKindInUseAndHandsItBackWhenFreed) {
  struct Case {
    int currentKind, kind;
    const char* label;
    int handedBack;
  };
  for (const Case& c : {Case{0, 1, "基礎", 1}, Case{1, 1, "基礎", 1}, Case{2, 3, "柱", 2}, Case{6, 7, "壁", 6},
                        Case{8, 9, "雑１", 8}}) {
    Open(c.currentKind);
    EXPECT_EQ(w_->Kind(), c.kind) << c.currentKind;
    EXPECT_EQ(T(w_->lblSecShow->text()), c.label);
    EXPECT_EQ(w_->lblSecShow->geometry(), w_->KindButtons[static_cast<std::size_t>(c.kind)]->geometry());
    EXPECT_EQ(w_->bnToList->isEnabled(), c.kind >= 8);
    Close();
    EXPECT_EQ(Program().CurrentKind, c.handedBack) << c.currentKind;
  }
  Open(0);
  EXPECT_EQ(T(w_->windowTitle()), "計算式  (見本邸)");
  EXPECT_EQ(T(w_->CountEdits[1]->text()), "            2");
  EXPECT_EQ(T(w_->CountEdits[9]->text()), "            3");
  EXPECT_EQ(T(w_->edNumOpt->text()), "   3");
  EXPECT_EQ(Focus(), w_->edName);
  EXPECT_EQ(T(w_->KindButtons[10]->text()), "雑２");
  // Headings of the kinds: concrete from "ShiyoType.mrn" (none here), formwork from the defaults.
  EXPECT_EQ(w_->sgrKataName->Cells(2, 0), "(2)型枠2");
  EXPECT_EQ(w_->sgrConName->Cells(1, 0), "(1)");
  EXPECT_EQ(Grid(kGridRebar)->Cells(0, 9), " 9");
  EXPECT_EQ(Grid(kGridRebar)->Cells(0, 10), "10");
  EXPECT_EQ(Grid(kGridRubble)->Cells(1, 0), "ラップルコン計算式");
  EXPECT_EQ(Editor(kGridConcrete)->width(), 0);
  Close();

  // "ShiyoType.mrn" names the concrete kinds.
  TSpecTypeRec types;
  types.SetConcreteTypeName(0, "Fc21");
  types.SetConcreteTypeName(4, "捨コン");
  test::WriteBytes(work_ / "ShiyoType.mrn", Bytes(types.Raw().begin(), types.Raw().end()));
  Open(0);
  EXPECT_EQ(w_->sgrConName->Cells(1, 0), "(1)Fc21");
  EXPECT_EQ(w_->sgrConName->Cells(5, 0), "(5)捨コン");
}

TEST_F(OptCalWindow, AKindChangeWritesTheKindInUseAndReadsTheOther) {
  Open(0);
  TypeEnter(w_->edName, "F3");
  EXPECT_EQ(T(w_->CountEdits[1]->text()), "            3");
  CellEnter(kGridConcrete, 2, 1, "1+2");
  EXPECT_EQ(Grid(kGridConcrete)->Cells(4, 1), "0.000");  // no multiplier yet
  CellEnter(kGridConcrete, 3, 1, "2");
  EXPECT_EQ(Grid(kGridConcrete)->Cells(4, 1), "6.000");
  files::DeleteFile(work_ / "GirderOptNew.mrn");
  w_->KindButtons[4]->click();
  EXPECT_EQ(w_->Kind(), 4);
  EXPECT_EQ(T(w_->lblSecShow->text()), "梁");
  EXPECT_EQ(ReadBytes(work_ / "FootingOptNew.mrn").size(), 3u * 8200);
  EXPECT_EQ(ReadBytes(work_ / "OptSecNumNew.mrn")[0], 3);
  EXPECT_FALSE(files::FileExists(work_ / "GirderOptNew.mrn"));
  EXPECT_EQ(T(w_->edNumOpt->text()), "   1");
  EXPECT_EQ(Grid(kGridConcrete)->Cells(2, 1), "");  // the stored entry's rows went with it

  // Ctrl+Tab in a cell editor goes on to the next kind; after kind 11, kind 1.
  OpenCell(kGridExcavation, 1, 1);
  Key(Editor(kGridExcavation), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(w_->Kind(), 5);
  w_->KindButtons[11]->click();
  Key(w_->edName, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(w_->Kind(), 1);
  EXPECT_EQ(S().Entries.size(), 3u);
  EXPECT_EQ(S().Entries[2].Formula(kGridConcrete, 0), "1+2");

  // While the section panels are open a kind button does nothing.
  w_->bnToList->setText("計算式に戻る");
  w_->KindButtons[2]->click();
  EXPECT_EQ(w_->Kind(), 1);
}

TEST_F(OptCalWindow, PagingThroughTheStoredEntries) {
  Open(0);
  dialogs_->Expect(DialogResult::Ok, "これ以上は登録されていません");
  w_->btFore->click();
  EXPECT_EQ(T(w_->edNumOpt->text()), "   3");
  w_->btBack->click();  // the new entry was never named: dropped
  EXPECT_EQ(T(w_->edNumOpt->text()), "   2");
  EXPECT_EQ(T(w_->edName->text()), "E2");
  EXPECT_EQ(S().OptEntryCount(), 2);
  EXPECT_EQ(Grid(kGridConcrete)->Cells(2, 1), "12*A+0");
  EXPECT_EQ(Grid(kGridRebar)->Cells(1, 2), "D13");
  EXPECT_EQ(T(w_->edMember->text()), "4");
  EXPECT_EQ(T(w_->cbFromFL->currentText()), "2F/3G");
  EXPECT_EQ(T(w_->edNumeral[0]->text()), "3.250");
  EXPECT_EQ(T(w_->edGas->text()), "D25");
  w_->btBack->click();
  EXPECT_EQ(T(w_->edName->text()), "E1");
  w_->btBack->click();  // at the first entry: nothing
  EXPECT_EQ(T(w_->edNumOpt->text()), "   1");
  w_->btFore->click();
  EXPECT_EQ(T(w_->edName->text()), "E2");
  dialogs_->Expect(DialogResult::Ok, "これ以上は登録されていません");
  w_->btFore->click();
  EXPECT_EQ(T(w_->edName->text()), "E2");
  // "登録　次へ" stores and goes on to a new entry at the end.
  TypeEnter(w_->edName, "E2x");
  w_->btNext->click();
  EXPECT_EQ(T(w_->edNumOpt->text()), "   3");
  EXPECT_EQ(S().Entries[1].Name(), "E2x");
  w_->btNext->click();  // not named: nothing
  EXPECT_EQ(T(w_->edNumOpt->text()), "   3");
}

TEST_F(OptCalWindow, ErasingEntries) {
  Open(8);  // misc 1: E1, E2 (parapet 1), E3 (balcony 0)
  dialogs_->Expect(DialogResult::Ok, "抹消データがありません");
  w_->btnErase->click();
  w_->btBack->click();  // E3, the last
  dialogs_->Expect(DialogResult::Cancel, "E3 を抹消します");
  w_->btnErase->click();
  EXPECT_EQ(S().OptEntryCount(), 3);
  dialogs_->Expect(DialogResult::Ok, "E3 を抹消します");
  w_->btnErase->click();
  EXPECT_EQ(T(w_->edNumOpt->text()), "   2");
  EXPECT_EQ(T(w_->edName->text()), "E2");
  EXPECT_EQ(T(w_->CountEdits[9]->text()), "            2");
  EXPECT_TRUE(S().BalconyList.empty());
  w_->btBack->click();
  dialogs_->Expect(DialogResult::Ok, "E1 を抹消します");
  w_->btnErase->click();
  EXPECT_EQ(T(w_->edNumOpt->text()), "   1");
  EXPECT_EQ(T(w_->edName->text()), "E2");
  EXPECT_EQ(Focus(), w_->edName);

  // The only entry of a kind: a new entry number 1 remains, count 0.
  w_->KindButtons[10]->click();
  w_->btBack->click();
  dialogs_->Expect(DialogResult::Ok, "E4 を抹消します");
  w_->btnErase->click();
  EXPECT_EQ(T(w_->edNumOpt->text()), "   1");
  EXPECT_EQ(S().OptEntryCount(), 0);
  EXPECT_EQ(T(w_->edName->text()), "");
  dialogs_->Expect(DialogResult::Ok, "登録データがありません");
  w_->btnErase->click();
  // Misc 2 pointed at parapet 2; with E4 gone, misc 1's E2 still links parapet 1.
  EXPECT_EQ(S().ParapetList.size(), 2u);
  // Questions are warnings with OK and Cancel, notices plain boxes; no beep.
  for (const ShownDialog& d : dialogs_->Shown()) {
    const bool question = d.request.buttons == DialogButtons::OkCancel;
    EXPECT_EQ(d.request.kind, question ? DialogKind::Warning : DialogKind::Plain) << d.request.text;
    EXPECT_FALSE(d.request.beep) << d.request.text;
  }
  EXPECT_EQ(dialogs_->Shown().size(), 6u);
}

TEST_F(OptCalWindow, CopyingAnEntryWithAndWithoutItsSectionRecord) {
  Open(8);
  dialogs_->Expect(DialogResult::Ok, "名称の入力が終わってから\r\nコピーを行ってください");
  w_->cbCopyOptEnter();
  EXPECT_EQ(Focus(), w_->edName);

  TypeEnter(w_->edName, "NEW");
  w_->cbCopyOptEnter();
  ASSERT_EQ(w_->cbCopyOpt->count(), 3);
  EXPECT_EQ(T(w_->cbCopyOpt->itemText(1)), "E2(2F/3G～PH1F/PRG)メモ2");
  dialogs_->Expect(DialogResult::No, "コピーしてもよろしいですか？");
  w_->cbCopyOptClick(1);
  EXPECT_EQ(S().CurrentEntry.SectionKind(), 0);
  dialogs_->Expect(DialogResult::Yes, "コピーしてもよろしいですか？");
  w_->cbCopyOptClick(1);
  EXPECT_EQ(T(w_->edName->text()), "NEW");
  EXPECT_EQ(T(w_->edNumOpt->text()), "   4");
  EXPECT_EQ(Grid(kGridConcrete)->Cells(2, 1), "12*A+0");
  EXPECT_EQ(T(w_->cbCopyOpt->currentText()), "コピー");
  EXPECT_EQ(Focus(), w_->btNext);
  EXPECT_EQ(S().CurrentParapet.Name(), "NEW");
  w_->btNext->click();
  ASSERT_EQ(S().ParapetList.size(), 4u);  // the copied record is appended
  EXPECT_EQ(S().Entries[3].SectionIndex(), 3);
  EXPECT_EQ(S().ParapetList[3].Name(), "NEW");
  EXPECT_EQ(S().ParapetList[1].Name(), "P2");

  // Copying an entry without a record over one with a record deletes it
  // and relinks the entries above it, in the other misc kinds too.
  w_->btBack->click();
  w_->btBack->click();
  w_->btBack->click();  // E2 on parapet 1
  w_->cbCopyOptEnter();
  dialogs_->Expect(DialogResult::Yes, "コピーしてもよろしいですか？");
  w_->cbCopyOptClick(0);
  EXPECT_EQ(S().CurrentEntry.SectionIndex(), kNoSection);
  EXPECT_EQ(S().ParapetList.size(), 3u);
  EXPECT_EQ(S().Entries[3].SectionIndex(), 2);
  Close();
  OptSheet other(work_.path());
  other.Kind = 10;
  other.ReadOptFiles();
  EXPECT_EQ(other.Entries[0].SectionIndex(), 1);
  EXPECT_EQ(other.ParapetList[1].Name(), "P3");
}

TEST_F(OptCalWindow, RenamingMiscKindsAndClosing) {
  Open(0);
  w_->RenameButtons[3]->click();
  EXPECT_EQ(w_->edBuiName->geometry(), w_->KindButtons[11]->geometry());
  EXPECT_EQ(T(w_->edBuiName->text()), "雑３");
  TypeEnter(w_->edBuiName, "");
  EXPECT_EQ(T(w_->KindButtons[11]->text()), "雑３");
  EXPECT_EQ(w_->edBuiName->width(), 0);
  w_->RenameButtons[1]->click();
  TypeEnter(w_->edBuiName, "外構工事その他");  // cut to 10 bytes
  EXPECT_EQ(T(w_->KindButtons[9]->text()), "外構工事そ");
  EXPECT_EQ(Program().MiscNames.ZatsuName1, "外構工事そ");
  dialogs_->Expect(DialogResult::Yes, "雑部の名称が編集されています。共有データとしても保存しますか？");
  Close();
  const Bytes names = ReadBytes(work_ / "ZatsuName.mrn");
  EXPECT_EQ(names.size(), 33u);
  EXPECT_EQ(names, ReadBytes(shared_ / "ZatsuName.mrn"));
  EXPECT_EQ(FromCp932(std::string(names.begin() + 1, names.begin() + 1 + names[0])), "外構工事そ");

  // Without renaming: no question, the working folder's names written still.
  files::DeleteFile(work_ / "ZatsuName.mrn");
  Open(0);
  Close();
  EXPECT_TRUE(files::FileExists(work_ / "ZatsuName.mrn"));
}

TEST_F(OptCalWindow, HeaderFieldsCommitOnEnterAndMoveOn) {
  Open(5);  // slab
  // Before the name is committed, leaving a field brings the defaults back.
  TypeEnter(w_->edMember, "4");
  EXPECT_EQ(Focus(), w_->cbFromFL);
  EXPECT_EQ(T(w_->edMember->text()), "1");
  // An empty name becomes "***" and counts the entry.
  TypeEnter(w_->edName, "");
  EXPECT_EQ(T(w_->edName->text()), "***");
  EXPECT_EQ(S().OptEntryCount(), 1);
  EXPECT_EQ(T(w_->CountEdits[6]->text()), "            1");
  EXPECT_EQ(Focus(), w_->edMember);
  TypeEnter(w_->edMember, "4");
  EXPECT_EQ(T(w_->edMember->text()), "4");  // shown again on leaving
  EXPECT_EQ(S().CurrentEntry.MemberCount(), 4);
  // Floors: the third item of five is floor 3, the last "基礎".
  w_->cbFromFL->setCurrentIndex(2);
  Enter(w_->cbFromFL);
  EXPECT_EQ(S().CurrentEntry.FromFloor(), 3);
  EXPECT_EQ(Focus(), w_->cbToFL);
  w_->cbToFL->setCurrentIndex(-1);
  Enter(w_->cbToFL);
  EXPECT_EQ(S().CurrentEntry.ToFloor(), 3);
  EXPECT_EQ(w_->cbToFL->currentIndex(), 2);
  w_->cbFromFL->setFocus();
  w_->cbFromFL->setCurrentIndex(-1);
  Enter(w_->cbFromFL);
  EXPECT_EQ(S().CurrentEntry.FromFloor(), 2);  // slab: floor 2
  w_->cbFromFL->setFocus();
  w_->cbFromFL->setCurrentIndex(4);
  w_->edNumeral[1]->setFocus();  // the floor box commits on leaving too
  EXPECT_EQ(S().CurrentEntry.FromFloor(), 1);
  // Activation fills the lists again and shows the stored floors.
  w_->FormActivate();
  EXPECT_EQ(w_->cbFromFL->currentIndex(), 4);
  EXPECT_EQ(w_->cbToFL->currentIndex(), 2);

  TypeEnter(w_->edNumeral[0], "1.5");
  EXPECT_EQ(T(w_->edNumeral[0]->text()), "1.500");
  EXPECT_EQ(Focus(), w_->edNumeral[1]);
  dialogs_->Expect(test::ErrorDialog("'x' は有効な浮動小数点数ではありません。"));
  TypeEnter(w_->edNumeral[1], "x");
  EXPECT_EQ(Focus(), w_->edNumeral[1]);
  w_->edNumeral[2]->setFocus();  // leaving without a commit shows the stored value
  EXPECT_EQ(T(w_->edNumeral[1]->text()), "0.000");
  TypeEnter(w_->edAnchor, "40");
  EXPECT_EQ(S().CurrentEntry.AnchorLength(), 40);
  TypeEnter(w_->edJoint, "35");
  TypeEnter(w_->edyocho, "10");
  EXPECT_EQ(Focus(), w_->edGas);
  TypeEnter(w_->edGas, "D19");
  EXPECT_EQ(S().CurrentEntry.GasWeldKind(), 4);
  EXPECT_EQ(Focus(), w_->edMemo);
  w_->edMemo->setText("見本");
  Key(w_->edMemo, Qt::Key_Tab);  // Tab commits the memo like Enter
  EXPECT_EQ(S().CurrentEntry.Memo(), "見本");
  EXPECT_EQ(Focus(), Editor(kGridConcrete));
  EXPECT_EQ(EditorCell(), std::make_pair(1, 1));
  EXPECT_GT(Editor(kGridConcrete)->width(), 0);
  CellEnter(kGridConcrete, 2, 1, "2*A");
  CellEnter(kGridConcrete, 3, 1, "1");
  EXPECT_EQ(Grid(kGridConcrete)->Cells(4, 1), "3.000");

  // A stair entry's memo leads to the section-list button.
  w_->KindButtons[8]->click();
  TypeEnter(w_->edMemo, "階段");
  EXPECT_EQ(Focus(), w_->bnToList);
}

TEST_F(OptCalWindow, TheCellEditorStoresAndMovesOn) {
  Open(0);
  TypeEnter(w_->edName, "X");
  // Enter on the multiplier of row 1 goes to row 2, column 1 while the memo
  // is hidden; with the memo shown to the memo (the result is skipped).
  CellEnter(kGridConcrete, 3, 1, "2");
  EXPECT_EQ(EditorCell(), std::make_pair(1, 2));
  Key(Editor(kGridConcrete), Qt::Key_F1);
  EXPECT_EQ(T(w_->MemoButtons[1]->text()), "Rt");
  EXPECT_EQ(Grid(kGridConcrete)->ColWidths(4), 0);
  CellEnter(kGridConcrete, 3, 1, "2");
  EXPECT_EQ(EditorCell(), std::make_pair(5, 1));
  Editor(kGridConcrete)->setText("壁際");
  Enter(Editor(kGridConcrete));
  EXPECT_EQ(EditorCell(), std::make_pair(1, 2));
  EXPECT_EQ(S().CurrentEntry.RowMemo(kGridConcrete, 0), "壁際");
  w_->MemoToggle(kGridConcrete);

  // The kind column: "7" stores 1; Left leaves at once, Right needs two presses.
  CellEnter(kGridConcrete, 1, 3, "7");
  EXPECT_EQ(Grid(kGridConcrete)->Cells(1, 3), "1");
  OpenCell(kGridConcrete, 1, 3);
  Key(Editor(kGridConcrete), Qt::Key_Left);
  EXPECT_EQ(EditorCell(), std::make_pair(3, 3));
  OpenCell(kGridConcrete, 1, 3);
  Key(Editor(kGridConcrete), Qt::Key_Right);
  EXPECT_EQ(EditorCell(), std::make_pair(1, 3));
  Editor(kGridConcrete)->end(false);
  Key(Editor(kGridConcrete), Qt::Key_Right);
  EXPECT_EQ(EditorCell(), std::make_pair(2, 3));
  Key(Editor(kGridConcrete), Qt::Key_Down);
  EXPECT_EQ(EditorCell(), std::make_pair(2, 4));

  // A refused formula stays in the editor; nothing is stored.
  dialogs_->Expect(DialogResult::Ok, "式の表記が正しくありません");
  CellEnter(kGridConcrete, 2, 4, "2A");
  EXPECT_EQ(EditorCell(), std::make_pair(2, 4));
  EXPECT_EQ(T(Editor(kGridConcrete)->text()), "2A");
  EXPECT_EQ(S().CurrentEntry.Formula(kGridConcrete, 3), "");

  // Last cell of the formwork grid: on to the rebar grid.
  CellEnter(kGridFormwork, 3, 20, "");
  EXPECT_EQ(w_->CurrentGrid(), kGridRebar);
  EXPECT_EQ(EditorCell(), std::make_pair(1, 1));
  EXPECT_EQ(Focus(), Editor(kGridRebar));
  EXPECT_EQ(Editor(kGridFormwork)->width(), 0);

  // Rebar counts: "02" shows as typed in 定, as a number in 継; "x" refused.
  CellEnter(kGridRebar, 3, 2, "02");
  EXPECT_EQ(Grid(kGridRebar)->Cells(3, 2), "02");
  CellEnter(kGridRebar, 4, 2, "02");
  EXPECT_EQ(Grid(kGridRebar)->Cells(4, 2), "2");
  dialogs_->Expect(DialogResult::Ok, "'x' は有効な整数ではありません。");
  CellEnter(kGridRebar, 5, 2, "x");
  EXPECT_EQ(EditorCell(), std::make_pair(5, 2));
  // Bar name and counts leave the result until the formula is entered again.
  CellEnter(kGridRebar, 2, 2, "1");
  CellEnter(kGridRebar, 6, 2, "1");
  EXPECT_EQ(Grid(kGridRebar)->Cells(7, 2), "1.000");
  CellEnter(kGridRebar, 1, 2, "D13");
  EXPECT_EQ(Grid(kGridRebar)->Cells(7, 2), "1.000");
  CellEnter(kGridRebar, 2, 2, "1");
  EXPECT_NE(Grid(kGridRebar)->Cells(7, 2), "1.000");
  // The result column stores nothing and moves on.
  OpenCell(kGridRebar, 7, 2);
  Editor(kGridRebar)->setText("99");
  Enter(Editor(kGridRebar));
  EXPECT_NE(Grid(kGridRebar)->Cells(7, 2), "99");
  EXPECT_EQ(EditorCell(), std::make_pair(2, 3));  // past the last column: column 2 of the next row
  // The rebar editor's input method is open only on the memo column.
  OpenCell(kGridRebar, 8, 3);
  EXPECT_TRUE(InputMethodOpen(Editor(kGridRebar)));
  OpenCell(kGridRebar, 2, 3);
  EXPECT_FALSE(InputMethodOpen(Editor(kGridRebar)));

  // Shift+Del on rebar row 5.
  CellEnter(kGridRebar, 2, 5, "3");
  CellEnter(kGridRebar, 6, 5, "2");
  OpenCell(kGridRebar, 2, 5);
  Key(Editor(kGridRebar), Qt::Key_Delete, Qt::ShiftModifier);
  std::vector<std::string> row;
  for (int c = 1; c <= 8; ++c) row.push_back(Grid(kGridRebar)->Cells(c, 5));
  EXPECT_EQ(row, (std::vector<std::string>{"D", "", "0", "0", "0", "", "0.000", ""}));
  EXPECT_EQ(S().CurrentEntry.Formula(kGridRebar, 4), "");
  EXPECT_EQ(EditorCell(), std::make_pair(2, 5));

  // Earthwork: 根伐 goes on to 埋戻, スキ取's last cell to "登録　次へ".
  CellEnter(kGridExcavation, 2, 10, "1");
  EXPECT_EQ(w_->CurrentGrid(), kGridBackfill);
  for (int g : {kGridBackfill, kGridSurplus, kGridEmbankment, kGridGravel, kGridBlinding, kGridRubble}) {
    CellEnter(g, 2, 10, "");
    EXPECT_EQ(w_->CurrentGrid(), OptSheet::NextGrid(g));
  }
  CellEnter(kGridStripping, 1, 10, "4.5");
  CellEnter(kGridStripping, 2, 10, "2");
  EXPECT_EQ(Grid(kGridStripping)->Cells(3, 10), "9.000");
  EXPECT_EQ(Focus(), w_->btNext);
  EXPECT_EQ(Editor(kGridStripping)->width(), 0);
  // The result column of the last row keeps the editor there.
  CellEnter(kGridStripping, 3, 10, "");
  EXPECT_EQ(EditorCell(), std::make_pair(3, 10));
  EXPECT_EQ(S().CurrentEntry.Formula(kGridStripping, 9), "4.5");
}
TEST_F(OptCalWindow, InitialisingPrintingAndClosingStoreTheEntry) {
  Open(0);
  TypeEnter(w_->edName, "F3");
  CellEnter(kGridConcrete, 2, 1, "5");
  CellEnter(kGridConcrete, 3, 1, "2");
  // 初期化 asks first; OK clears the rows and keeps the header.
  dialogs_->Expect(DialogResult::Cancel, "F3値を初期化します");
  w_->btnIni->click();
  EXPECT_EQ(Grid(kGridConcrete)->Cells(4, 1), "10.000");
  dialogs_->Expect(DialogResult::Ok, "F3値を初期化します");
  w_->btnIni->click();
  EXPECT_EQ(Grid(kGridConcrete)->Cells(2, 1), "");
  EXPECT_EQ(T(w_->edName->text()), "F3");
  EXPECT_EQ(Focus(), w_->edName);
  CellEnter(kGridConcrete, 2, 1, "7");

  // 印刷 stores and writes the entries before the sheets are printed.
  int printedAt = -1;
  std::size_t stored = 0;
  w_->PrintSheets = [&](TOptCal& w) {
    printedAt = w.Sheet().EntryIndex;
    stored = w.Sheet().Entries.size();
  };
  dialogs_->Expect(DialogResult::No, "印刷を開始してよろしいですか？");
  w_->Button1->click();
  EXPECT_EQ(printedAt, -1);
  dialogs_->Expect(DialogResult::Yes, "印刷を開始してよろしいですか？");
  w_->Button1->click();
  EXPECT_EQ(printedAt, 3);
  EXPECT_EQ(stored, 3u);
  EXPECT_EQ(ReadBytes(work_ / "FootingOptNew.mrn").size(), 3u * 8200);
  EXPECT_EQ(T(w_->edNumOpt->text()), "   4");

  // Closing stores the named entry in edit and writes the files.
  TypeEnter(w_->edName, "F4");
  Close();
  OptSheet back(work_.path());
  back.Kind = 1;
  back.ReadOptFiles();
  ASSERT_EQ(back.Entries.size(), 4u);
  EXPECT_EQ(back.Entries[2].Formula(kGridConcrete, 0), "7");
  EXPECT_EQ(back.Entries[3].Name(), "F4");
  EXPECT_EQ(back.EntryCounts[1], 4);
}

TEST_F(OptCalWindow, FunctionKeyOnAGridTogglesItsMemoColumn) {
  Open(0);
  Key(Grid(kGridRebar), Qt::Key_F1);
  EXPECT_EQ(w_->MemoShown[3], 1);
  EXPECT_EQ(Grid(kGridRebar)->ColWidths(7), 0);
  EXPECT_GT(Grid(kGridRebar)->ColWidths(8), 0);
  w_->MemoButtons[3]->click();
  EXPECT_EQ(w_->MemoShown[3], 0);
  EXPECT_EQ(T(w_->MemoButtons[3]->text()), "ﾒﾓ");
  // Another key on a grid opens the editor on its current cell.
  Grid(kGridSurplus)->SetCurrent(2, 4);
  Key(Grid(kGridSurplus), Qt::Key_A);
  EXPECT_EQ(w_->CurrentGrid(), kGridSurplus);
  EXPECT_EQ(EditorCell(), std::make_pair(2, 4));
  EXPECT_EQ(Focus(), Editor(kGridSurplus));
}
}  // namespace
}  // namespace mirn
