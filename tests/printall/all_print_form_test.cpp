// The print-all window driven headless: picking projects into the list,
// the refusals and the question with their beeps, 物件取消, a full list,
// and the folder the tree starts at.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "core/folder_helpers.h"
#include "core/text_helpers.h"
#include "platform/ui/folder_tree.h"
#include "platform/ui/string_grid.h"
#include "printall/ui/all_print_form.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// Drives a real print-all window through its own handlers and widgets and checks the grid, panels
// and selected folder it leaves. The fixture projects are written once into a folder shared by the
// suite, while program state is reset before each test and each test builds its own window. Most
// tests go through Pick, which selects a folder and presses the pick button, then compare Row with
// a name joined to the path from F. Where a message is due, its expectation is queued before the
// pick that raises it.
class AllPrintForm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    // Written once and read by all the tests, so a test that changed a project here would affect
    // those that run after it.
    test::RunFixtureWriter({"printall-projects", dir_->path()});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // Program() outlives a single test and one test sets LastProjectDir, which decides the folder a
  // new window starts at.
  void SetUp() override { ResetProgramState(); }

  // Both steps are needed: the first call only makes the folder the selected one, and the button
  // then puts it into the grid's current row.
  void Pick(Tfm_All_Print_Form& w, const std::string& folder) {
    w.ftvp_file11Click(*dir_ / folder);
    w.bt_File31->click();
  }
  // Joins the name and folder columns, so an empty row reads as "|" and one comparison covers both
  // cells.
  static std::string Row(const Tfm_All_Print_Form& w, int row) {
    return w.sgr_Prt_21->Cells(1, row) + "|" + w.sgr_Prt_21->Cells(2, row);
  }
  // The grid keeps folders with a closing slash, while Pick and SelectedFolder use them without
  // it.
  static std::string F(const std::string& folder) { return *dir_ / folder + "/"; }

  // Owned by the suite: valid only between SetUpTestSuite and TearDownTestSuite.
  static test::TempDir* dir_;
};
test::TempDir* AllPrintForm::dir_ = nullptr;

// The 21 rows are one header row and 20 project rows, so project rows count from 1 and row 1 is
// current at the start.
TEST_F(AllPrintForm, GridIsBuiltWithHeadersAndRowNumbers) {
  Tfm_All_Print_Form w(Program());
  EXPECT_EQ(w.sgr_Prt_21->ColCount(), 3);
  EXPECT_EQ(w.sgr_Prt_21->RowCount(), 21);
  EXPECT_EQ(w.sgr_Prt_21->Cells(1, 0), "物件名");
  EXPECT_EQ(w.sgr_Prt_21->Cells(2, 0), "フォルダー名");
  EXPECT_EQ(w.sgr_Prt_21->Cells(0, 1), "001");
  EXPECT_EQ(w.sgr_Prt_21->Cells(0, 20), "020");
  EXPECT_EQ(w.PrintLeftMargin(), 200);
  EXPECT_EQ(w.sgr_Prt_21->Row(), 1);
}

TEST_F(AllPrintForm, PicksFillRowsInTurnAndRefusalsChangeNothing) {
  test::ScopedDialogs dialogs;
  Tfm_All_Print_Form w(Program());
  Pick(w, "Loose");
  Pick(w, "Arc");
  EXPECT_EQ(Row(w, 1), "ルーズ物件|" + F("Loose"));
  EXPECT_EQ(Row(w, 2), "アーカイブ物件|" + F("Arc"));
  EXPECT_EQ(w.sgr_Prt_21->Row(), 3);

  struct Refusal {
    std::string folder;
    std::string text;
    DialogKind kind;
  };
  // Rows 1 and 2 are taken and row 3 is current, so each refusal must leave row 3 empty and
  // current. "Loose/" repeats "Loose" to show that a closing slash does not make a different
  // project.
  const Refusal refusals[] = {
      {"Proj/tMp", "このフォルダーは使用できません。\r\r", DialogKind::Error},
      {"Plain", "この場所には物件が存在しません。\r\r", DialogKind::Error},
      {"Loose", "すでにこの物件は選択済です", DialogKind::Warning},
      {"Loose/", "すでにこの物件は選択済です", DialogKind::Warning},
  };
  for (const Refusal& r : refusals) {
    dialogs->Expect({DialogResult::Ok, r.text, r.kind, DialogButtons::Ok, std::nullopt, true});
    Pick(w, r.folder);
    EXPECT_EQ(Row(w, 3), "|") << r.folder;
    EXPECT_EQ(w.sgr_Prt_21->Row(), 3);
  }
  EXPECT_EQ(dialogs->BeepCount(), 4);
  // Picking a project again into the row that holds it rewrites that row.
  w.sgr_Prt_21->SetCurrent(1, 1);
  Pick(w, "Loose");
  EXPECT_EQ(Row(w, 1), "ルーズ物件|" + F("Loose"));
  // Row 1 was current for the rewrite; afterwards the current row goes to the first empty one,
  // which is 3 and not 2.
  EXPECT_EQ(w.sgr_Prt_21->Row(), 3);
}

TEST_F(AllPrintForm, WorkingFolderQuestionBothWaysAndOneProjectOnlyOnce) {
  test::ScopedDialogs dialogs;
  const DialogExpectation question = {DialogResult::Yes,
                                      std::string("この物件は作業のデータが、存在します。\r\r作業中の物件を読込みますか。"),
                                      DialogKind::Warning, DialogButtons::YesNo, std::nullopt, true};
  Tfm_All_Print_Form w(Program());
  dialogs->Expect(question);
  Pick(w, "Work");
  EXPECT_EQ(Row(w, 1), "作業中物件|" + F("Work/Tmp"));
  // The same project without its working folder is the same project.
  DialogExpectation no = question;
  no.answer = DialogResult::No;
  dialogs->Expect(no);
  // Answering No turns the pick into "Work", which counts as a duplicate of the "Work/Tmp" held in
  // row 1, so the refusal follows the question within one pick.
  dialogs->Expect({DialogResult::Ok, std::string("すでにこの物件は選択済です"), DialogKind::Warning, DialogButtons::Ok,
                   std::nullopt, true});
  Pick(w, "Work");
  EXPECT_EQ(Row(w, 2), "|");
  // Answering No picks the saved project.
  w.sgr_Prt_21->SetCurrent(1, 1);
  dialogs->Expect(no);
  Pick(w, "Work");
  EXPECT_EQ(Row(w, 1), "保存物件|" + F("Work"));
  // Three questions and one refusal, each with a beep.
  EXPECT_EQ(dialogs->BeepCount(), 4);
}

TEST_F(AllPrintForm, ADoubleClickInTheTreePicksTheFolder) {
  test::ScopedDialogs dialogs;
  Tfm_All_Print_Form w(Program());
  const QModelIndex index = w.ftvp_file11->IndexOfFolder(QString::fromStdString(*dir_ / "Arc"));
  ASSERT_TRUE(index.isValid());
  w.ftvp_file11->setCurrentIndex(index);
  // Emitting the signal stands in for the mouse; the row is filled without pressing the pick
  // button.
  emit w.ftvp_file11->doubleClicked(index);
  EXPECT_EQ(Row(w, 1), "アーカイブ物件|" + F("Arc"));
  EXPECT_EQ(w.SelectedFolder(), *dir_ / "Arc");
}

TEST_F(AllPrintForm, AProjectWithoutANameIsListedUnderItsFolder) {
  test::ScopedDialogs dialogs;
  Tfm_All_Print_Form w(Program());
  Pick(w, "Blank");
  // With no project name to show, the name column takes the last part of the folder path.
  EXPECT_EQ(Row(w, 1), "Blank|" + F("Blank"));
}

TEST_F(AllPrintForm, CancelEmptiesTheSelectedRowsAndPicksRefillThem) {
  test::ScopedDialogs dialogs;
  Tfm_All_Print_Form w(Program());
  for (int i = 1; i <= 5; ++i) Pick(w, "Many/P0" + std::to_string(i));
  // The four numbers are left column, top row, right column and bottom row: columns 1 to 2 of rows
  // 3 to 5.
  w.sgr_Prt_21->SetSelection({1, 3, 2, 5});
  w.bt_File32->click();
  for (int r = 3; r <= 5; ++r) EXPECT_EQ(Row(w, r), "|") << r;
  // Cancelling clears the name and folder only; the row number in column 0 stays.
  EXPECT_EQ(w.sgr_Prt_21->Cells(0, 4), "004");
  EXPECT_EQ(Row(w, 2), "物件02|" + F("Many/P02"));
  // The next pick goes into the current row, and the current row moves to
  // the first empty one.
  const int current = w.sgr_Prt_21->Row();
  Pick(w, "Many/P09");
  EXPECT_EQ(Row(w, current), "物件09|" + F("Many/P09"));
  // If the pick filled row 3, the first empty row is 4; if it went into any other row, row 3 is
  // still empty and comes first.
  EXPECT_EQ(w.sgr_Prt_21->Row(), current == 3 ? 4 : 3);
}

TEST_F(AllPrintForm, AFullListOverwritesTheCurrentRow) {
  test::ScopedDialogs dialogs;
  Tfm_All_Print_Form w(Program());
  for (int i = 1; i <= 20; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Many/P%02d", i);
    Pick(w, name);
  }
  EXPECT_EQ(Row(w, 20), "物件20|" + F("Many/P20"));
  // The twentieth pick leaves no empty row to move to, so the current row stays at 20 and the next
  // pick replaces that project.
  EXPECT_EQ(w.sgr_Prt_21->Row(), 20);
  Pick(w, "Loose");
  EXPECT_EQ(Row(w, 20), "ルーズ物件|" + F("Loose"));
  EXPECT_EQ(w.sgr_Prt_21->Row(), 20);
  const auto rows = w.ProjectRows();
  // ProjectRows is indexed by grid row, so index 7 is the seventh pick and index 0 is not a
  // project.
  EXPECT_EQ(rows[7].name, "物件07");
}

TEST_F(AllPrintForm, PanelsShowTheSelectedFolder) {
  Tfm_All_Print_Form w(Program());
  w.ftvp_file11Click(*dir_ / "Loose");
  EXPECT_EQ(w.pn_File11->text().toStdString(), "ルーズ物件");
  EXPECT_EQ(w.pn_File12->text().toStdString(), "Loose");
  EXPECT_TRUE(w.lbl_File11->text().isEmpty());
  w.ftvp_file11Click(*dir_ / "Plain");
  // The name from the earlier selection has to go when a folder without a project is selected; the
  // folder name still shows, and the label gives the reason.
  EXPECT_TRUE(w.pn_File11->text().isEmpty());
  EXPECT_EQ(w.pn_File12->text().toStdString(), "Plain");
  EXPECT_EQ(w.lbl_File11->text().toStdString(), "物件データが存在しません。");
}

TEST_F(AllPrintForm, StartFolderFromTheLastProjectOrTheHistory) {
  RegWriteStr("\\MirnMenu\\HistoryFile\\Count", "3");
  RegWriteStr("\\MirnMenu\\HistoryFile\\H0", *dir_ / "Gone");
  RegWriteStr("\\MirnMenu\\HistoryFile\\H1", *dir_ / "Arc");
  RegWriteStr("\\MirnMenu\\HistoryFile\\H2", *dir_ / "Loose");
  {
    Tfm_All_Print_Form w(Program());
    // The start folder is settled during construction, so the history is written first. H0 is
    // passed over and H1 is taken ahead of H2.
    EXPECT_EQ(w.SelectedFolder(), *dir_ / "Arc");
    EXPECT_EQ(w.ftvp_file11->CurrentFolder().toStdString(), *dir_ / "Arc");
  }
  Program().LastProjectDir = *dir_ / "Empty";
  {
    Tfm_All_Print_Form w(Program());
    // LastProjectDir wins although the history still offers "Arc".
    EXPECT_EQ(w.SelectedFolder(), *dir_ / "Empty");
  }
  RegWriteStr("\\MirnMenu\\HistoryFile\\Count", "x");
  RegWriteStr("\\MirnMenu\\HistoryFile\\H0", "");
  Program().LastProjectDir.clear();
  {
    Tfm_All_Print_Form w(Program());
    // H1 and H2 still hold folders, so the empty result shows that a Count that is not a number
    // keeps them from being used.
    EXPECT_EQ(w.SelectedFolder(), "");
  }
}

}  // namespace
}  // namespace mirn
