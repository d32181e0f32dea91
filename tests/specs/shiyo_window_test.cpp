/*
 * Drives a TShiyo window from opening to closing on temporary folders, with dialog answers queued
 * in advance. The tests call click handlers directly or send a Return key to a grid, then check
 * cell texts, captions and the files left on disk. An answer has to be queued before the step that
 * asks for it, in the order of the questions: loading first, then saving to the project, then
 * saving as shared data.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "platform/files.h"
#include "platform/printer.h"
#include "platform/ui/string_grid.h"
#include "specs/ui/shiyo_window.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

using namespace mirn;
namespace fs = std::filesystem;

namespace {

const char* kLoadQuestion = "仕様データは( 現場A )用のデータを呼び込みますか？\r\n     [いいえ]の場合は共有データを呼び込みます...";
const char* kSaveWork = "この仕様データを( 現場A )のデータと同じ場所に保存しますか？";
const char* kSaveUnnamed = "この仕様データを(  )のデータと同じ場所に保存しますか？";
const char* kSaveShared = "この仕様データを共有データとして保存しますか？";

class ShiyoWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(test::SourceDir() + "/examples/サンプル物件", work_.path(), fs::copy_options::recursive);
    state_.WorkPath = work_.path() + "/";
    state_.SharedPath = shared_.path() + "/";
    state_.FloorCount = 4;
    for (int f = 1; f <= 4; ++f) state_.FloorNames[static_cast<std::size_t>(f)] = std::to_string(f) + "F";
    // A zero length byte makes the project title empty, so the save question shows "(  )" unless a
    // test sets a title itself.
    state_.ProjectHeader.SetAt<std::uint8_t>(0, 0);
    SetBuiltInInputDefaults(names_);
    // The joint records live outside the window, and a load without their file keeps what is in
    // memory, so values from an earlier test would carry over.
    FgHokyoSpecs() = FgHokyoArray();
  }
  // sendEvent delivers the key before it returns, so the caller can check the result on the next
  // line.
  static void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
  }
  // SetCells only places the text; the Return key makes the window store it. The cursor is set
  // first because the key acts on the current cell.
  static void Enter(StringGrid* g, int col, int row, const char* text) {
    g->SetCurrent(col, row);
    g->SetCells(col, row, text);
    Key(g, Qt::Key_Return, "\r");
  }

  test::TempDir work_, shared_;
  test::ScopedDialogs dialogs_;
  ProgramState state_;
  TInputDefaultsRec names_;
};

// A scripted run on the sample project: its own data read, edited, saved
// into the project only; the files equal the fixture writer's.
TEST_F(ShiyoWindowTest, EditingRunWritesTheExpectedFiles) {
  test::TempDir expected;
  // The writer is handed the sample's type file, so it has to run before the window saves over
  // that file.
  test::RunFixtureWriter({"specwin-shiyo-edited", expected.path(), work_ / "ShiyoTypeNew.mrn"});
  state_.ProjectHeader.SetStrAt(0, 40, "現場A");
  ASSERT_EQ(state_.ProjectHeader.ProjectTitle(), "現場A");
  dialogs_->Expect(DialogResult::Yes, kLoadQuestion);
  TShiyo w(state_, names_);
  w.show();
  EXPECT_EQ(w.windowTitle().toStdString(), "計算仕様( 現場A )");
  EXPECT_EQ(w.lblSection->text().toStdString(), "基礎");
  EXPECT_EQ(w.btPtn[0]->text().toStdString(), "仕様1");
  EXPECT_EQ(w.sgrConName->Cells(1, 2), "Fc24");
  EXPECT_EQ(w.sgrConType->Cells(0, 2), "2F");
  EXPECT_EQ(w.sgrConType->Cells(5, 1), "") << "the column starts at floor 2";
  EXPECT_EQ(w.sgrShiyoBase->Cells(2, 0), "規格なし");

  Enter(w.sgrConName, 1, 3, "Fc30");
  w.sgrConNameExit();
  // Type 3 is accepted because name 3 was entered just before; a number without a name would bring
  // up a message.
  Enter(w.sgrConType, 1, 1, "3");
  EXPECT_EQ(w.sgrConType->Col(), 2);
  Enter(w.sgrShiyoType, 4, 2, "3");
  Enter(w.sgrShiyoBase, 2, 1, "D16");
  EXPECT_EQ(w.sgrShiyoBase->Row(), 2) << "a stored cell moves down";
  Enter(w.sgrShiyoBase, 2, 2, "40");
  EXPECT_EQ(w.sgrShiyoBase->Cells(2, 2), "40d");
  Enter(w.sgrShiyoBase, 2, 4, "0.1");
  EXPECT_EQ(w.sgrShiyoBase->Cells(2, 4), "0.10");
  Enter(w.sgrShiyoBase, 3, 0, "SD345");
  w.btFClick(4);
  EXPECT_EQ(w.lblSection->text().toStdString(), "地中梁");
  // Grade names belong to one kind: SD345, typed for kind 1, is absent from kind 4 and back again
  // on return.
  EXPECT_EQ(w.sgrShiyoBase->Cells(3, 0), "");
  w.btFClick(1);
  EXPECT_EQ(w.sgrShiyoBase->Cells(3, 0), "SD345");

  dialogs_->Expect(DialogResult::Yes, kSaveWork).Expect(DialogResult::No, kSaveShared);
  w.close();
  for (const char* f : {"ShiyoTypeNew.mrn", "ShiyoNameReg.mrn", "Shiyo.mrn", "ShiyoCanti.mrn", "ShiyoVoid.mrn",
                        "Shiyo2.mrn", "Shiyo2Canti.mrn", "Shiyo2Void.mrn", "ShiyoFgHokyo.mrn", "ShiyoKikaku.mrn",
                        "ShiyoKikakuCanti.mrn", "ShiyoKikakuVoid.mrn"}) {
    EXPECT_EQ(test::ReadBytes(work_ / f), test::ReadBytes(expected / f)) << f;
  }
  EXPECT_TRUE(fs::is_empty(shared_.path())) << "the declined shared folder stays untouched";
}

TEST_F(ShiyoWindowTest, SharedDataWithoutQuestionAndTheWindowCommands) {
  // Without the type file in the project folder no load question comes, and the shared folder is
  // used.
  fs::remove(work_ / "ShiyoTypeNew.mrn");
  TShiyo w(state_, names_);
  w.show();
  EXPECT_EQ(w.windowTitle().toStdString(), "計算仕様( 共有 )");
  EXPECT_EQ(w.Folder(), state_.SharedPath);
  EXPECT_EQ(w.sgrConType->Cells(1, 1), "1");

  w.btDispModeClick();
  EXPECT_EQ(w.btDispMode->text().toStdString(), "表示モード");
  // Display mode shows names instead of numbers, and the empty shared folder gives type 1 no name.
  EXPECT_EQ(w.sgrConType->Cells(1, 1), "");
  w.btDispModeClick();

  Enter(w.sgrShiyoType, 1, 1, "2");
  // Return moved the cursor on, so it is put back on the cell to copy from.
  w.sgrShiyoType->SetCurrent(1, 1);
  w.btDownCopyClick();
  EXPECT_EQ(w.sgrShiyoType->Cells(1, 4), "2");

  w.Button1Click();
  EXPECT_EQ(w.sgrNameChg->Cells(1, 2), "仕様2");
  w.sgrNameChg->SetCells(1, 2, "梁仕様");
  w.Panel16Click();
  EXPECT_EQ(w.btPtn[1]->text().toStdString(), "梁仕様");
  w.btPtnClick(1);
  EXPECT_EQ(w.lblShiyo->text().toStdString(), "梁仕様");

  dialogs_->Expect(DialogResult::No, "「入力初期値設定」の鉄筋名称登録で入力されている規格を表示しますか？");
  w.btKikakuClick();
  EXPECT_EQ(w.btKikaku->text().toStdString(), "規格入力終了");
  w.sgrkikakuInput->SetCells(1, 1, "SD295");
  dialogs_->Expect(DialogResult::Yes, "この規格をすべての部位に適用してもいいですか？");
  w.btKikakuClick();
  // Row 1 of the grade input is grade 1, which the base grid shows in column 3, since column 2 is
  // grade 0.
  EXPECT_EQ(w.sgrShiyoBase->Cells(3, 0), "SD295");

  dialogs_->Expect(DialogResult::No, kSaveUnnamed).Expect(DialogResult::No, kSaveShared);
  w.close();
  EXPECT_FALSE(files::FileExists(work_ / "ShiyoTypeNew.mrn"));
  EXPECT_TRUE(fs::is_empty(shared_.path()));
}

TEST_F(ShiyoWindowTest, BaseGridPrintsToPdf) {
  fs::remove(work_ / "ShiyoTypeNew.mrn");
  TShiyo w(state_, names_);
  w.show();
  w.btFClick(4);
  test::TempDir out;
  PdfPrinter pdf(out / "shiyo.pdf");
  SetPrinter(&pdf);
  w.Button2Click();
  // The installed printer is a pointer to a local object, so it is taken out before that object
  // goes out of scope.
  SetPrinter(nullptr);
  EXPECT_GT(state_.PrintUnit, 0);
  std::string info, text;
  ASSERT_EQ(test::RunProcess({"pdfinfo", out / "shiyo.pdf"}, &info), 0);
  // The newline closes the number, so a count such as 10 would not match.
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos);
  ASSERT_EQ(test::RunProcess({"pdftotext", "-enc", "UTF-8", out / "shiyo.pdf", "-"}, &text), 0);
  EXPECT_NE(text.find("地中梁"), std::string::npos);
  EXPECT_NE(text.find("片持下筋先端"), std::string::npos);
  if (const char* keep = std::getenv("MIRN_PRINT_DIR")) files::CopyFile(out / "shiyo.pdf", std::string(keep) + "/shiyo.pdf");
  dialogs_->Expect(DialogResult::No, kSaveUnnamed).Expect(DialogResult::No, kSaveShared);
  w.close();
}

}  // namespace
