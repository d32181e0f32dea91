// The totals window driven end to end: opened by the main window's button
// on a project with saved totals, every dialog scripted.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidgetItem>
#include <functional>
#include <memory>
#include <regex>

#include "app/ui/placeholder_windows.h"
#include "app/ui/second_menu.h"
#include "core/floor_table.h"
#include "core/project_header.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "platform/ui/string_grid.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "totals/ui/add_form.h"

namespace mirn {
namespace {

using totals::TAddForm;
using Strings = std::vector<std::string>;


// Shared by all tests of the process, so tests copy from this folder and do not write into it.
const std::string& WindowFixture() { return test::WrittenFixtures("totals-window"); }

// Types a text into a cell as the user's edit in place does, then presses a key.
void Type(StringGrid* g, int col, int row, const std::string& text) {
  // Columns and rows count the fixed ones, but the table's own items do not. With one fixed row
  // and column, cell (4, 3) is item(2, 3).
  g->SetCurrent(col, row);
  g->item(g->FixedRows() > 0 ? row - 1 : row, g->FixedCols() > 0 ? col - 1 : col)->setText(QString::fromStdString(text));
}
void Key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
  // Sends the press alone, without a release. The handlers have finished when sendEvent returns,
  // so the outcome can be checked on the next line.
  QKeyEvent e(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &e);
}
void TypeEnter(StringGrid* g, int col, int row, const std::string& text) {
  // The typed cell stays the current one, so Return takes effect there.
  Type(g, col, row, text);
  Key(g, Qt::Key_Return);
}
Strings Column(StringGrid* g, int col, int from, int to) {
  // Both ends are included: rows 1 to 3 give three texts.
  Strings out;
  for (int r = from; r <= to; ++r) out.push_back(g->Cells(col, r));
  return out;
}

// Gives each test its own program folder, with a copy of the fixture in its Tmp folder, and a main
// menu working on it. A test hands its steps to Run, which opens the window by the menu's button,
// performs them and closes it. What closing wrote can be checked once Run has returned.
class AddFormWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { WindowFixture(); }
  void SetUp() override {
    // The menu's button gets its window from this factory. The window must share the menu's state,
    // which holds the working folder set below; the program-wide state serves only an owner that
    // is not a main menu.
    SetWorkWindowFactory(WorkWindow::AddForm, [](QWidget* owner) -> QDialog* {
      auto* menu = qobject_cast<TSecondMenu*>(owner);
      return totals::CreateAddForm(menu ? menu->State() : Program(), owner);
    });
    menu_ = std::make_unique<TSecondMenu>(prog_.path(), /*postNewProject=*/false);
    ProgramState& st = menu_->State();
    files::CreateFolder(work_);
    // Edits and the files written at closing land in this copy, so the next test starts again from
    // the same totals.
    for (const auto& e : files::ListFiles(WindowFixture())) files::CopyFile(WindowFixture() + "/" + e.name, work_ + "/" + e.name);
    st.WorkDir = work_;
    st.WorkPath = work_ + "/";
    ASSERT_TRUE(ReadProjectHeaderFile(work_ + "/Bukken.mrn", st.ProjectHeader));
    // One basement, two floors and no penthouse. The floor box then lists four names, ｷｿ階 first
    // and B1F second.
    ASSERT_TRUE(BuildFloorNames(st.FloorNames, st.FloorCount, 1, 2, 0));
  }
  void TearDown() override {
    // The menu goes while its factory is still set. The factory outlives a test, so it is cleared
    // for the next one.
    menu_.reset();
    SetWorkWindowFactory(WorkWindow::AddForm, {});
  }
  // Opens the window through the main window's button, runs `script` on it
  // and closes it (answering the closing question with `share`).
  void Run(const std::function<void(TAddForm&)>& script, DialogResult share = DialogResult::No) {
    // A failed ASSERT inside the runner leaves just the lambda, and a button that opens nothing
    // never calls it. The flag makes the test fail in both cases.
    bool ran = false;
    menu_->SetModalRunner([&](QDialog& window) {
      auto* form = dynamic_cast<TAddForm*>(&window);
      ASSERT_NE(form, nullptr);
      form->show();
      // Lets the window finish showing before the script reads its cells.
      QApplication::processEvents();
      script(*form);
      // Queued before close(), because the question comes up while close() runs.
      dialogs_->Expect(share, "集計用項目名称を共有データとして保存しますか？");
      form->close();
      ran = true;
    });
    menu_->Button1Click();
    EXPECT_TRUE(ran);
  }
  std::string Work(const std::string& name) const { return work_ + "/" + name; }
  // Rows count from 1, so row 5 is the item at index 4 of the model's lists.
  static void SelectItem(TAddForm& f, int row) { f.sgrAddSum->SetCurrent(1, row); }

  test::TempDir prog_;
  // Built from prog_, which therefore has to be declared above it. The menu is declared last so
  // that it is destroyed before the dialogs and the folder it uses.
  std::string work_ = prog_.path() + "/Tmp";
  test::ScopedDialogs dialogs_;
  std::unique_ptr<TSecondMenu> menu_;
};

TEST_F(AddFormWindow, OpensOnTheSavedTotalsAndClosingWritesTheFiles) {
  // Leaves just the four files named here, so the others found after closing must have been
  // written by it.
  for (const auto& e : files::ListFiles(work_)) {
    if (e.name != "Bukken.mrn" && e.name != "FloorName.mrn" && e.name != "AddKT1.mrn" && e.name != "AddKT2Detail2.mrn")
      files::DeleteFile(Work(e.name));
  }
  Run([&](TAddForm& f) {
    EXPECT_EQ(f.objectName().toStdString(), "AddForm");
    EXPECT_EQ(f.windowTitle().toStdString(), "集計／補正／印刷  (窓邸)");
    EXPECT_EQ(f.pnPrintSet->height(), TAddForm::kPrintSetFolded);
    EXPECT_EQ(f.Panel7->height(), TAddForm::kPanel7Folded);
    // The ninth row is empty: it is where a new item would be typed.
    EXPECT_EQ(Column(f.sgrAddSum, 1, 1, 9),
              (Strings{"根切", "地業", "均しコンクリート", "残土", "埋戻", "盛土", "すき取", "型枠", ""}));
    // Totals: 120 + 4 + 3 × 6 on floor 1, 11.25 on floor 2; backfill 142 − 50 and 11.25 − 5.
    EXPECT_EQ(Column(f.sgrAddSum, 2, 1, 8),
              (Strings{"       153.25", "         5.16", "         5.16", "        55.00", "        98.25",
                       "         0.00", "         0.00", "        15.00"}));
    EXPECT_EQ(f.sgrAddSum->Cells(3, 8), "m2");
    EXPECT_EQ(f.sgrAddSum->Cells(0, 7), "7＊");
    EXPECT_EQ(f.Edit1->text().toStdString(), "250.50");
    EXPECT_EQ(f.cbTitle->currentText().toStdString(), "　総　括　表");
    ASSERT_EQ(f.cbDetailFloor->count(), 4);
    EXPECT_EQ(f.cbDetailFloor->itemText(0).toStdString(), "ｷｿ階");
    EXPECT_EQ(f.cbDetailFloor->itemText(1).toStdString(), "B1F");

    // 根切 is shown first.
    EXPECT_EQ(f.edItem->text().toStdString(), "根切");
    EXPECT_EQ(Column(f.sgrAddDetail, 2, 1, 7), (Strings{"総掘#1", "G1", "F1", "F1", "F1", "F2", ""}));
    EXPECT_EQ(f.sgrAddDetail->Cells(1, 1), "他");
    EXPECT_EQ(f.sgrAddDetail->Cells(1, 2), "梁");
    EXPECT_EQ(f.sgrAddDetail->Cells(5, 1), " 120.000");
    EXPECT_EQ(f.sgrAddDetail->Cells(6, 6), "B1F");
    EXPECT_EQ(f.sgrAddDetail->Cells(0, 0), "No");
    EXPECT_EQ(f.sgrAddDetail->Cells(7, 0), "メモ(100ﾊﾞｲﾄ)");
    EXPECT_EQ(f.Label1->text().toStdString(), "<総量 153.250>");
    // 総掘#1 10 x 8 x 1.5 = 120.000; G1 1 x 5 x 0.8 = 4.000, F1 3 x 2 x 2 x 1.5
    // = 18.000, F2 2.5 x 2.5 x 1.8 = 11.250: 33.250.
    EXPECT_EQ(f.Label5->text().toStdString(), "総掘 120.000   壺掘 33.250");
    EXPECT_FALSE(f.Button7->isHidden());
    EXPECT_EQ(Column(f.StringGrid1, 0, 0, 1), (Strings{"m3", "根切"}));
    EXPECT_EQ(f.StringGrid1->Cells(1, 0), "ｷｿ階");
    EXPECT_EQ(f.StringGrid1->Cells(1, 1), "  142.00");
    EXPECT_EQ(f.StringGrid1->Cells(2, 1), "   11.25");

    // Selecting 地業 splits the gravel bed per floor.
    SelectItem(f, 2);
    EXPECT_EQ(f.edItem->text().toStdString(), "地業");
    EXPECT_TRUE(f.Button7->isHidden());
    // 地業 gets a row for each of its two kinds and a sum. The first floor holds 4.85 of the 5.16 in
    // all.
    EXPECT_EQ(Column(f.StringGrid1, 0, 1, 3), (Strings{"基礎地業", "土間地業", "計"}));
    EXPECT_EQ(Column(f.StringGrid1, 1, 1, 3), (Strings{"    4.85", "    0.00", "    4.85"}));
    EXPECT_EQ(f.Label5->text().toStdString(), "基礎 5.160   土間 0.000");
    // 埋戻 shows its balancing rows.
    SelectItem(f, 5);
    EXPECT_EQ(Column(f.sgrAddDetail, 2, 1, 3), (Strings{"*埋戻量", "*埋戻量", ""}));
    // One balancing row a floor, excavation less surplus soil: 142 − 50 = 92 and 11.25 − 5 = 6.25,
    // together the 98.25 of the item grid.
    EXPECT_EQ(f.sgrAddDetail->Cells(3, 1), "(142.00)-(50.00)");
    EXPECT_EQ(f.Label1->text().toStdString(), "");
  });
  for (const char* name : {"AddKT1.mrn", "AddKT2Detail2.mrn", "AddOrder.mrn", "AddPartBuiName.mrn", "AddZandoMode.mrn",
                           "AddUmeDetail.mrn", "AddExNum1.mrn", "AddExcaNumOriginal.mrn", "AddExcaOrgOrder.mrn"})
    EXPECT_TRUE(files::FileExists(Work(name))) << name;
  // These settings go to the program folder as well, even though the closing question was answered
  // No.
  for (const char* name : {"AddOrder.mrn", "AddPartBuiName.mrn", "AddZandoMode.mrn", "AddUmeDetail.mrn"})
    EXPECT_TRUE(files::FileExists(prog_ / name)) << name;
  // The item names are shared only after a Yes, which the reload test at the end gives.
  EXPECT_FALSE(files::FileExists(prog_ / "AddKT1.mrn"));
  // Nine blocks' worth: 6 + 6 + 6 + 2 + 2 + 0 + 0 + 3 rows, with the balancing rows saved.
  EXPECT_EQ(test::ReadBytes(Work("AddKT2Detail2.mrn")).size(), 4u + 8 * 4 + 25 * 264);
}

TEST_F(AddFormWindow, EditingCellsWithTheKeys) {
  Run([&](TAddForm& f) {
    StringGrid* d = f.sgrAddDetail;
    // The multiplier of F1 (row 3) becomes 2: 2.000*2.000*1.500 × 2.
    TypeEnter(d, 4, 3, "2");
    EXPECT_EQ(d->Cells(5, 3), "  12.000");
    // Return skips column 5, the result, which is calculated and not typed.
    EXPECT_EQ(d->Col(), 6);
    // The row grew from 6.000 to 12.000, and the same 6 must reach the item total, the backfill
    // and the floor's column.
    EXPECT_EQ(f.sgrAddSum->Cells(2, 1), "       159.25");
    EXPECT_EQ(f.sgrAddSum->Cells(2, 5), "       104.25");  // the balancing backfill follows
    EXPECT_EQ(f.StringGrid1->Cells(1, 1), "  148.00");
    // A floor cell left empty takes the floor of the row above.
    TypeEnter(d, 6, 6, "");
    EXPECT_EQ(d->Cells(6, 6), "ｷｿ階");
    // ｷｿ階 is floor 1 in the model. Grid row 6 is list index 5, since the lists count from 0.
    EXPECT_EQ(f.Model().DetailLists[0][5].Floor(), 1);
    // A cell right of an empty name, and a row past the first empty one.
    d->SetCurrent(3, 7);
    // The answer has to be waiting before the key is sent, as the message opens inside the key
    // handler.
    dialogs_->Expect(DialogResult::Ok, "名称から入力してください。");
    Key(d, Qt::Key_A, Qt::NoModifier, "a");
    d->SetCurrent(2, 9);
    dialogs_->Expect(DialogResult::Ok, "ここには入力できません。行を詰めて入力してください。");
    Key(d, Qt::Key_A, Qt::NoModifier, "a");
    // After the warning the cursor goes back from row 9 to row 7, the first one free behind six
    // rows.
    EXPECT_EQ(d->Row(), 7);
    // The Down arrow stops at the first empty row.
    d->SetCurrent(2, 7);
    Key(d, Qt::Key_Down);
    EXPECT_EQ(d->Row(), 7);
    // A new row: name, then formula and multiplier.
    TypeEnter(d, 2, 7, "F9");
    TypeEnter(d, 3, 7, "1.0*1.0*2.0");
    TypeEnter(d, 4, 7, "1");
    EXPECT_EQ(d->Cells(5, 7), "   2.000");
    // The typed row has reached the model as well as the grid.
    ASSERT_EQ(f.Model().DetailLists[0].size(), 7u);
    // Typing after a mouse press (editing off) switches editing on and opens the cell.
    d->SetCurrent(7, 1);
    // Called directly in place of a real press; it leaves the grid with editing off.
    f.sgrAddDetailMouseDown();
    EXPECT_FALSE(d->Editing());
    Key(d, Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_TRUE(d->Editing());
    // The first key opened an editor that now has the focus, so further keys go to that widget and
    // not to the grid. It is looked up anew for each key.
    Key(QApplication::focusWidget(), Qt::Key_Y, Qt::NoModifier, "y");
    Key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f.Model().DetailLists[0][0].Memo(), "xy");  // typing replaces the cell text
    // The memo is the last column, so Return goes on to the next row.
    EXPECT_EQ(d->Row(), 2);
    // Shift+Delete takes row 2 out.
    d->SetCurrent(2, 2);
    Key(d, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Column(d, 2, 1, 3), (Strings{"総掘#1", "F1", "F1"}));
    // 159.25 plus 2.000 for the new F9 less 4.000 for the deleted G1. Moving F2 to another floor
    // did not change the total.
    EXPECT_EQ(f.sgrAddSum->Cells(2, 1), "       157.25");

    // Item grid: a fixed name cannot change; a new item takes a unit.
    dialogs_->Expect(DialogResult::Ok, "７番目までの項目は変更できません。");
    TypeEnter(f.sgrAddSum, 1, 4, "土");
    // The refused text is replaced by the old name.
    EXPECT_EQ(f.sgrAddSum->Cells(1, 4), "残土");
    TypeEnter(f.sgrAddSum, 1, 9, "鉄筋");
    EXPECT_EQ(f.Model().ItemList.size(), 9u);
    // The cursor passes over the calculated total to the unit column.
    EXPECT_EQ(f.sgrAddSum->Col(), 3);
    // Emits the signal that a user's choice in the list would send; entry 3 is kg.
    f.cbTanni->activated(3);
    EXPECT_EQ(f.Model().ItemList[8].Unit(), "kg");
    EXPECT_EQ(f.sgrAddSum->Cells(3, 9), "kg");
  });
}

TEST_F(AddFormWindow, BlockCommandsOnThePopupMenu) {
  Run([&](TAddForm& f) {
    // 型枠 is the first item behind the seven fixed ones, at index 7 of the lists. Its rows are
    // worth 6, 6 and 3.
    SelectItem(f, 8);
    StringGrid* d = f.sgrAddDetail;
    ASSERT_EQ(Column(d, 2, 1, 4), (Strings{"A", "A", "B", ""}));
    // Paste before any cut or copy of this opening: nothing changes.
    d->SetCurrent(2, 5);
    f.sgrAddDetailMouseDown();
    f.paste1->trigger();
    EXPECT_EQ(f.Model().DetailLists[7].size(), 3u);
    // A block of two rows by three columns (名称, 計算式, 倍数), pasted at row 4.
    d->SetSelection(GridRect{2, 2, 4, 3});
    // The right button opens the menu and leaves the block selected.
    QRect far = d->CellRect(6, 8);
    // An empty rectangle would give no point to press. The cell lies outside the selected block,
    // so a press that moved the cursor would show in the selection.
    ASSERT_FALSE(far.isEmpty());
    QPoint at = d->viewport()->mapFrom(d, far.center());
    QMouseEvent press(QEvent::MouseButtonPress, at, d->viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    // Sent to the viewport, with the position converted to its coordinates.
    QApplication::sendEvent(d->viewport(), &press);
    EXPECT_TRUE(f.PopupMenu1->isVisible());
    EXPECT_EQ(d->Selection(), (GridRect{2, 2, 4, 3}));
    // The commands are triggered directly below, so the open menu is not needed.
    f.PopupMenu1->hide();
    f.copy1->trigger();
    d->SetCurrent(2, 4);
    f.sgrAddDetailMouseDown();
    f.paste1->trigger();
    EXPECT_EQ(Column(d, 2, 1, 6), (Strings{"A", "A", "B", "A", "B", ""}));
    EXPECT_EQ(Column(d, 3, 4, 5), (Strings{"2*3", "1.5*2"}));
    // The part column was not in the copied block, yet the new row gets a part.
    EXPECT_EQ(d->Cells(1, 4), "他");
    EXPECT_EQ(d->Cells(5, 4), "        ");  // no result: blanks
    EXPECT_EQ(d->Row(), 6);
    // Pasted rows without a result add nothing: still 6 + 6 + 3.
    EXPECT_EQ(f.sgrAddSum->Cells(2, 8), "        15.00");
    // 行削除 of rows 1..2, whatever columns are selected.
    d->SetSelection(GridRect{5, 1, 5, 2});
    f.Delete1->trigger();
    EXPECT_EQ(Column(d, 2, 1, 4), (Strings{"B", "A", "B", ""}));
    // Both rows worth 6 are gone. The 3 left is the old B row, as the pasted rows still have no
    // result.
    EXPECT_EQ(f.sgrAddSum->Cells(2, 8), "         3.00");
    // Cut empties the cells; the rows go when the grid is left.
    d->SetSelection(GridRect{1, 2, 7, 3});
    f.cut1->trigger();
    EXPECT_EQ(d->Cells(2, 2), "");
    // The emptied rows stay in the model for now, so row numbers do not shift while the user is
    // still in the grid.
    EXPECT_EQ(f.Model().DetailLists[7].size(), 3u);
    // Stands for the focus leaving the grid, which drops the two empty rows and leaves one.
    f.sgrAddDetailExit();
    EXPECT_EQ(f.Model().DetailLists[7].size(), 1u);
    // 全部抹消 asks first.
    dialogs_->Expect(DialogResult::No, "型枠のデータをすべて抹消していいですか？");
    f.Button6->click();
    // A No must leave the remaining row in place.
    EXPECT_EQ(f.Model().DetailLists[7].size(), 1u);
    dialogs_->Expect(DialogResult::Yes, "型枠のデータをすべて抹消していいですか？");
    f.Button6->click();
    EXPECT_TRUE(f.Model().DetailLists[7].empty());
    EXPECT_EQ(d->Cells(2, 1), "");
    EXPECT_EQ(f.sgrAddSum->Cells(2, 8), "         0.00");
  });
}

TEST_F(AddFormWindow, DepthSortAndMergeButtons) {
  Run([&](TAddForm& f) {
    f.Button7->click();
    // Sorted within a floor: the F1 rows, 1.5 deep, come before G1 with 0.8. F2 is deeper with 1.8
    // but belongs to the next floor and stays last.
    EXPECT_EQ(Column(f.sgrAddDetail, 2, 1, 6), (Strings{"総掘#1", "F1", "F1", "F1", "G1", "F2"}));
    // Holds the former index at each new place: G1 was at 1 and is now fifth, so entry 4 is 1.
    EXPECT_EQ(f.Model().ExcaOrgOrder, (std::vector<std::int32_t>{0, 2, 3, 4, 1, 5}));
    // The list of 地業 is put in the same order, so its rows still match those of 根切.
    EXPECT_EQ(f.Model().DetailLists[1][4].Name(), "G1");
    f.BitBtn1->click();
    // Three equal F1 rows become one with multiplier 3 and a result of 3 × 6.000; their memos are
    // joined.
    EXPECT_EQ(Column(f.sgrAddDetail, 2, 1, 5), (Strings{"総掘#1", "F1", "G1", "F2", ""}));
    EXPECT_EQ(f.sgrAddDetail->Cells(4, 2), "3");
    EXPECT_EQ(f.sgrAddDetail->Cells(5, 2), "  18.000");
    EXPECT_EQ(f.sgrAddDetail->Cells(7, 2), "(MirnKT)#3#4#5");
    // The third item's list is merged in step.
    EXPECT_EQ(f.Model().DetailLists[2][1].Multiplier(), "3");
    EXPECT_EQ(f.Model().DetailLists[7].size(), 3u);  // free items wait for the other button
    f.BitBtn2->click();
    // The two A rows become one, 6 + 6 = 12.000, and B stays.
    ASSERT_EQ(f.Model().DetailLists[7].size(), 2u);
    EXPECT_EQ(f.Model().DetailLists[7][0].Memo(), "メモ1メモ2");
    EXPECT_EQ(f.Model().DetailLists[7][0].Result(), "12.000");
  });
}

TEST_F(AddFormWindow, OrderGridsAndTheQuestionsOfThePrintCommand) {
  Run([&](TAddForm& f) {
    f.Button1->click();
    EXPECT_EQ(f.pnPrintSet->height(), TAddForm::kPrintSetOpen);
    EXPECT_EQ(f.Button1->text().toStdString(), "設定閉じる");
    // Part order: 13 has no name; 0 deletes a row.
    dialogs_->Expect(DialogResult::Ok, "部位名称の登録されていない番号です");
    TypeEnter(f.StringGrid3, 2, 13, "13");
    // The refused number stays visible until the grid is left.
    EXPECT_EQ(f.StringGrid3->Cells(2, 13), "13");
    TypeEnter(f.StringGrid3, 2, 1, "0");
    EXPECT_EQ(f.StringGrid3->Cells(1, 1), "梁");
    f.StringGrid3Exit();
    // Deleting row 1 moved the 13 up to row 12. Leaving the grid removes the number without a
    // name, and -1 marks the free entry.
    EXPECT_EQ(f.StringGrid3->Cells(2, 13), "");
    EXPECT_EQ(f.Model().Orders.PartOrder[1], 2);
    EXPECT_EQ(f.Model().Orders.PartOrder[12], -1);
    // Button10 brings the standard order back and Button11 clears it.
    f.Button10->click();
    EXPECT_EQ(f.StringGrid3->Cells(1, 1), "基礎");
    f.Button11->click();
    EXPECT_EQ(f.StringGrid3->Cells(1, 1), "");
    EXPECT_EQ(f.Model().Orders.PartOrder[1], -1);

    // Item order 0, 3, 0: the question names 根切; a number beyond the items empties its row.
    f.Button5->click();
    // Numbers are typed from 1 and stored from 0, so 1 and 4 become 0 and 3.
    TypeEnter(f.StringGrid4, 2, 1, "1");
    TypeEnter(f.StringGrid4, 2, 2, "4");
    TypeEnter(f.StringGrid4, 2, 3, "1");
    TypeEnter(f.StringGrid4, 2, 4, "20");
    EXPECT_EQ(Column(f.StringGrid4, 1, 1, 4), (Strings{"根切", "残土", "根切", ""}));
    // A number that names no item keeps the cursor on its row.
    EXPECT_EQ(f.StringGrid4->Row(), 4);
    dialogs_->Expect(DialogResult::Ok, "値を再入力してください!");
    TypeEnter(f.StringGrid4, 2, 4, "四");
    f.cbPrint1->setChecked(true);
    dialogs_->Expect(DialogResult::No, "集計項目出力順の設定で重複がありますが(根切)\r\n印刷を実行してよろしいですか？");
    f.Button8->click();
    // Now 1 and 4 both occur twice, and the question names 残土 alone.
    TypeEnter(f.StringGrid4, 2, 4, "4");
    dialogs_->Expect(DialogResult::No, "集計項目出力順の設定で重複がありますが(残土)\r\n印刷を実行してよろしいですか？");
    f.Button8->click();
    // Restores the standard order, which ends with 型枠 in row 8.
    f.Button4->click();
    EXPECT_EQ(Column(f.StringGrid4, 1, 7, 9), (Strings{"すき取", "型枠", ""}));

    // Nothing ticked.
    f.cbPrint1->setChecked(false);
    dialogs_->Expect(DialogResult::Ok, "出力対象にチェックをつけてください。");
    // Printing and the CSV command both refuse when nothing is ticked.
    f.Button8->click();
    dialogs_->Expect(DialogResult::Ok, "出力対象にチェックをつけてください。");
    f.Button9->click();
    // A folded panel unfolds for the summary table; the question still comes.
    f.Button1->click();
    EXPECT_EQ(f.pnPrintSet->height(), TAddForm::kPrintSetFolded);
    f.cbPrint1->setChecked(true);
    dialogs_->Expect(DialogResult::No, "印刷を実行してよろしいですか？");
    f.Button8->click();
    EXPECT_EQ(f.pnPrintSet->height(), TAddForm::kPrintSetOpen);
  });
  // The orders as the grids left them reach the file at closing.
  Bytes order = test::ReadBytes(Work("AddOrder.mrn"));
  // 200 numbers of 4 bytes: 100 for the part order, then 100 for the item order.
  ASSERT_EQ(order.size(), 800u);
  // Builds number k from its four bytes, lowest first; four bytes of 255 give -1.
  auto entry = [&](std::size_t k) {
    return static_cast<std::int32_t>(order[4 * k] | order[4 * k + 1] << 8 | order[4 * k + 2] << 16 |
                                     order[4 * k + 3] << 24);
  };
  EXPECT_EQ(entry(0), -1);        // part order cleared
  EXPECT_EQ(entry(100 + 7), 7);   // item order: standard, 型枠 eighth
  EXPECT_EQ(entry(100 + 8), -1);
}

TEST_F(AddFormWindow, PrintsEveryOutputToPdfWithPageNumbersRunningOn) {
  PdfPrinter printer("", 150);
  // The printer is a local object that the program reaches through a pointer, so the pointer is
  // reset below before the object ends.
  SetPrinter(&printer);
  Strings pdfs;
  for (const char* n : {"sum", "part", "all", "shown", "side"}) pdfs.push_back(prog_ / (std::string(n) + ".pdf"));
  Run([&](TAddForm& f) {
    for (QCheckBox* c : {f.cbPrint1, f.cbBui, f.cbPrint2, f.cbPrint3, f.cbPrint4}) c->setChecked(true);
    EXPECT_FALSE(f.cbKai->isEnabled());
    f.edPage->setText("5");
    dialogs_->Expect(DialogResult::Yes, "印刷を実行してよろしいですか？");
    // Each output asks for its own file, so the names are queued in the order of printing.
    for (const auto& p : pdfs) dialogs_->ExpectSaveFile(p);
    f.Button8->click();
    // Page numbers run on from file to file: if the first has 2 pages, it starts at 5 and the
    // second at 7.
    int next = 5;
    for (const auto& pdf : pdfs) {
      SCOPED_TRACE(pdf);
      std::string info, text;
      ASSERT_EQ(test::RunProcess({"pdfinfo", pdf}, &info), 0);
      std::smatch m;
      ASSERT_TRUE(std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")));
      int pages = std::stoi(m[1]);
      double w = 0, h = 0;
      std::sscanf(info.c_str() + info.find("Page size:"), "Page size: %lf x %lf", &w, &h);
      EXPECT_GT(w, h);  // landscape
      ASSERT_EQ(test::RunProcess({"pdftotext", "-layout", "-f", "1", "-l", "1", pdf, "-"}, &text), 0);
      // The word boundary keeps page 5 from matching a number such as 57.
      EXPECT_TRUE(std::regex_search(text, std::regex("No\\s+" + std::to_string(next) + "\\b"))) << text;
      next += pages;
    }
    // The page box is left at the number after the last printed page, ready for the next run.
    EXPECT_EQ(f.edPage->text().toStdString(), std::to_string(next));
  });
  SetPrinter(nullptr);
  std::string text;
  ASSERT_EQ(test::RunProcess({"pdftotext", "-layout", pdfs[0], "-"}, &text), 0);
  // The title has wide spaces between its characters, so just its first one is looked for.
  for (const char* s : {"総", "窓邸", "根切", "型枠"}) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  // The variable's value is put directly before the index: "out" gives out0.pdf to out4.pdf.
  if (const char* keep = std::getenv("MIRN_KEEP_PDF")) {
    for (std::size_t i = 0; i < pdfs.size(); ++i) files::CopyFile(pdfs[i], std::string(keep) + std::to_string(i) + ".pdf");
  }
}

TEST_F(AddFormWindow, WritesEveryCsvFileUnderItsName) {
  Run([&](TAddForm& f) {
    for (QCheckBox* c : {f.cbPrint1, f.cbBui, f.cbPrint2, f.cbPrint3, f.cbPrint4}) c->setChecked(true);
    f.edPage->setText("");
    dialogs_->Expect(DialogResult::Yes, "CSVファイルを作成します。");
    // One message for each of the five ticked outputs, in the order they are written.
    for (const char* done : {"総括表.csvを作成しました。", "部位別集計表.csvを作成しました。",
                             "全項目（結果値がゼロでない項目）のcsvファイルを作成しました。", "根切.csvを作成しました。",
                             "根切地業均しｺﾝ.csvを作成しました。"})
      dialogs_->Expect(DialogResult::Ok, done);
    f.Button9->click();
    // An empty page box comes back as 1.
    EXPECT_EQ(f.edPage->text().toStdString(), "1");
  });
  for (const char* name : {"根切地業均しｺﾝ.csv", "窓邸部位別集計表.csv", "窓邸総括表.csv", "根切.csv", "地業.csv",
                           "均しコンクリート.csv", "残土.csv", "埋戻.csv", "型枠.csv"})
    EXPECT_TRUE(files::FileExists(Work(name))) << name;
  // Both items total 0.00, and the output for all items skips those.
  for (const char* name : {"盛土.csv", "すき取.csv"}) EXPECT_FALSE(files::FileExists(Work(name))) << name;
  Bytes csv = test::ReadBytes(Work("型枠.csv"));
  // The file is in code page 932, so it is converted before the UTF-8 texts are searched for.
  std::string text = FromCp932(std::string(csv.begin(), csv.end()));
  EXPECT_NE(text.find("1,A,B1F,2x3,1,6.000,メモ1,"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n"), std::string::npos);
}

TEST_F(AddFormWindow, ReloadRunsTheGatheringInTheChosenMode) {
  Run([&](TAddForm& f) {
    int calls = 0, mode = -1, ume = -1;
    std::string captionDuring;
    // Replaces the real gathering, so the test sees which mode and setting arrive and decides what
    // changes.
    f.SetReloadCommand([&](totals::TotalsModel& m, int chosen) {
      ++calls;
      mode = chosen;
      ume = m.UmeDetail;
      // The caption differs only while the command runs, so it has to be read in here.
      captionDuring = f.Button3->text().toStdString();
      if (calls == 2) return false;  // cancelled
      totals::TAddDetailRec row;
      row.SetName("F7");
      row.SetFormula("1*1*1");
      row.SetMultiplier("1");
      row.SetResult("1.000");
      row.SetFloor(2);
      row.SetPart(1);
      // Put first, so the new row must show up in row 1 of the grid.
      m.DetailLists[0].insert(m.DetailLists[0].begin(), row);
      return true;
    });
    f.Button2->click();
    EXPECT_EQ(f.Panel7->height(), TAddForm::kPanel7Open);
    f.recalcButtons->button(2)->setChecked(true);
    f.CheckBox1->setChecked(true);
    f.Button3->click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(ume, 1);
    EXPECT_EQ(captionDuring, "呼び込み中");
    EXPECT_EQ(f.Button3->text().toStdString(), "最新の土工事結果を呼び込む");
    EXPECT_EQ(f.sgrAddDetail->Cells(2, 1), "F7");
    // The added row is worth 1.000: 153.25 becomes 154.25 and the backfill 98.25 becomes 99.25.
    EXPECT_EQ(f.sgrAddSum->Cells(2, 1), "       154.25");
    EXPECT_EQ(f.sgrAddSum->Cells(2, 5), "        99.25");
    // A cancelled reload changes nothing but the setting.
    f.CheckBox1->setChecked(false);
    f.Button3->click();
    EXPECT_EQ(calls, 2);
    // The tick is stored before the command runs, so it stays changed even though the gathering
    // was cancelled.
    EXPECT_EQ(f.Model().UmeDetail, 0);
    EXPECT_EQ(f.Button3->text().toStdString(), "最新の土工事結果を呼び込む");
    f.Button2->click();
    EXPECT_EQ(f.Panel7->height(), TAddForm::kPanel7Folded);
    // The surplus-soil mode is taken at once.
    f.zandoButtons->button(1)->click();
    // No reload is needed for this setting, unlike the ones above.
    EXPECT_EQ(f.Model().ZandoMode, 1);
  }, DialogResult::Yes);
  // The closing question was answered Yes, so the item names are now in the program folder too.
  EXPECT_TRUE(files::FileExists(prog_ / "AddKT1.mrn"));
  Bytes zando = test::ReadBytes(prog_ / "AddZandoMode.mrn");
  ASSERT_EQ(zando.size(), 4u);
  // The number is stored lowest byte first, so mode 1 shows in the first byte.
  EXPECT_EQ(zando[0], 1);
}

}  // namespace
}  // namespace mirn
