/*
 * Drives the openings table window through its grid, its handlers and synthetic key events, and
 * checks cells, cursor, dialogs, printed output and saved bytes. Each fixture test works on a
 * fresh copy of the sample project; the expected files come from the fixture writer, run once for
 * the suite. State such as the wall mode and the table files has to be in place before Open(), and
 * dialog answers have to be queued before the action that asks. Closing the window saves the
 * table, so several tests empty their trial rows or restore a changed cell first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "platform/files.h"
#include "platform/printer.h"
#include "platform/ui/string_grid.h"
#include "specs/openings_print.h"
#include "specs/ui/tategu_window.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_printer.h"
#include "support/test_support.h"

using namespace mirn;
namespace fs = std::filesystem;

namespace {

// Members are destroyed in reverse order: the dialog script checks for unused answers before the
// project folder is removed. A test's own window is a local and is gone before either.
class TateguWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fixtures_ = new test::TempDir;
    // These are wall mode values and become part of the folder names, "edited0" and "edited5555".
    // EditingRunWritesTheExpectedFiles builds the same names from its mode numbers, so
    // kWallModeGirders has to equal 5555 for its folder to be found.
    for (const char* mode : {"0", "5555"}) {
      test::RunFixtureWriter({"specwin-tateg-edited", *fixtures_ / (std::string("edited") + mode), mode});
    }
    test::RunFixtureWriter({"specwin-tateg-many", *fixtures_ / "many61", "61"});
  }
  static void TearDownTestSuite() {
    delete fixtures_;
    fixtures_ = nullptr;
  }
  void SetUp() override {
    fs::copy(test::SourceDir() + "/examples/サンプル物件", work_.path(), fs::copy_options::recursive);
    // Both paths need the trailing slash and both point into the copy, so saving never touches the
    // sample in the source tree.
    state_.WorkPath = work_.path() + "/";
    state_.SharedPath = work_.path() + "/";
    state_.FloorCount = 4;
  }
  std::unique_ptr<Tfm_Tategu> Open() {
    auto w = std::make_unique<Tfm_Tategu>(state_);
    w->show();
    return w;
  }
  // sendEvent delivers straight to the widget and returns after handling, so the caller can check
  // the result at once and the widget needs no focus for it.
  static void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
  }
  // Types into a cell as the user does: the cell's text, then Enter.
  static void Enter(Tfm_Tategu& w, int col, int row, const char* text) {
    // The Return key acts on the current cell, so the cursor moves before the key is sent.
    // SetCells puts the text in directly, without opening the cell editor.
    w.sgr_Inp_11->SetCurrent(col, row);
    w.sgr_Inp_11->SetCells(col, row, text);
    Key(w.sgr_Inp_11, Qt::Key_Return, "\r");
  }
  std::string Cell(Tfm_Tategu& w, int c, int r) { return w.sgr_Inp_11->Cells(c, r); }

  static test::TempDir* fixtures_;
  test::TempDir work_;
  test::ScopedDialogs dialogs_;
  ProgramState state_;
};
test::TempDir* TateguWindowTest::fixtures_ = nullptr;

TEST_F(TateguWindowTest, ShowsTheStoredTableWithoutWallColumn) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle().toStdString(), "建具開口");
  // One heading row and 500 numbered rows; row 500 is therefore the last index.
  EXPECT_EQ(w->sgr_Inp_11->RowCount(), 501);
  EXPECT_EQ(Cell(*w, 0, 1), "001");
  EXPECT_EQ(Cell(*w, 0, 500), "500");
  EXPECT_EQ(Cell(*w, 2, 0), "建具名称");
  EXPECT_EQ(Cell(*w, 2, 1), "AW1");
  EXPECT_EQ(Cell(*w, 4, 1), "1800");
  // Outside wall mode the wall column and the advice button stay in place with width 0, so the
  // later columns keep their numbers.
  EXPECT_EQ(w->sgr_Inp_11->ColWidths(3), 0);
  EXPECT_EQ(w->btAdvice->width(), 0);
  EXPECT_EQ(w->sgr_Inp_11->Col(), 2);
  w->DblClick();
  EXPECT_EQ(w->Panel1->height(), 0) << "no pick list outside wall mode";
  // No answer is queued, so a dialog here would fail the test.
  w->btAdviceEnter();  // no advice either
  w->close();
}

TEST_F(TateguWindowTest, ImportIsOfferedAndTheFileRenamedWhateverTheAnswer) {
  // No comes first, while the stored table still holds the sample's AW1 for the check in the else
  // branch.
  for (DialogResult answer : {DialogResult::No, DialogResult::Yes}) {
    // Removes the file renamed in the previous pass; otherwise the check that it exists would
    // prove nothing about this pass.
    fs::remove(work_ / "形状.csv");
    test::RunFixtureWriter({"specs-tateg-csv", work_.path(), "01,W1,1.8,2.1"});
    dialogs_->Expect(answer, "建具形状.csvからデータを取り込みますか？");
    auto w = Open();
    EXPECT_FALSE(files::FileExists(work_ / "建具形状.csv"));
    EXPECT_TRUE(files::FileExists(work_ / "形状.csv"));
    if (answer == DialogResult::Yes) {
      // The four fields "01,W1,1.8,2.1" land in columns 1, 2, 4 and 5; column 3, the wall, is
      // passed over. The lengths stay as written in the file, without the padding that Enter
      // gives.
      EXPECT_EQ(Cell(*w, 1, 1), "01");
      EXPECT_EQ(Cell(*w, 2, 1), "W1");
      EXPECT_EQ(Cell(*w, 4, 1), "1.8");
      EXPECT_EQ(Cell(*w, 5, 1), "2.1");
    } else {
      EXPECT_EQ(Cell(*w, 2, 1), "AW1");
    }
    w->close();
  }
}

TEST_F(TateguWindowTest, FirstKeyEmptiesTheCellOnceAndStarIsDropped) {
  auto w = Open();
  StringGrid* g = w->sgr_Inp_11;
  g->SetCurrent(4, 1);
  w->KeyDown(Qt::Key_5);
  EXPECT_EQ(Cell(*w, 4, 1), "") << "the first key empties the cell";
  // The window remembers which cell was emptied; that is how the second key in the same cell
  // leaves the text alone.
  EXPECT_EQ(w->Grid().EditCol, 4);
  EXPECT_EQ(w->Grid().EditRow, 1);
  // Calling KeyDown directly types nothing, so the digit is put in by hand.
  g->SetCells(4, 1, "5");
  w->KeyDown(Qt::Key_0);
  EXPECT_EQ(Cell(*w, 4, 1), "5") << "later keys of the same cell keep it";
  w->KeyDown(Qt::Key_Right);  // arrows never empty
  g->SetCurrent(2, 1);
  w->KeyDown(Qt::Key_B);
  EXPECT_EQ(Cell(*w, 2, 1), "AW1") << "the name column is edited in place";
  std::string star = "*";
  // The handler takes the key text by reference and swallows a key by emptying it.
  w->KeyPress(star);
  EXPECT_EQ(star, "");
  g->SetCells(4, 1, "1800");
  w->close();
}

// Real keys: the first opens the cell editor, the next ones type into it,
// Enter takes the whole text.
TEST_F(TateguWindowTest, TypedKeysReachTheCellEditor) {
  auto w = Open();
  w->activateWindow();
  StringGrid* g = w->sgr_Inp_11;
  g->setFocus();
  g->SetCurrent(2, 2);
  Key(g, Qt::Key_D, "D");
  // The editor is a child of the grid's viewport and receives the following keys itself, so they
  // are sent to it and not to the grid.
  QLineEdit* editor = g->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr) << "the first key opens the editor";
  Key(editor, Qt::Key_1, "1");
  Key(editor, Qt::Key_Asterisk, "*");
  Key(editor, Qt::Key_Return, "\r");
  // The asterisk was sent to the editor too, yet only "D1" arrives in the cell.
  EXPECT_EQ(Cell(*w, 2, 2), "D1");
  EXPECT_EQ(Cell(*w, 1, 2), "01");
  EXPECT_EQ(g->Col(), 4);
  g->SetCells(2, 2, "");
  g->SetCells(1, 2, "");
  w->close();
}

TEST_F(TateguWindowTest, EnterChecksAndMovesThroughARow) {
  auto w = Open();
  // A name without a shape takes shape 01; the cursor skips to column a.
  Enter(*w, 2, 2, "D1");
  EXPECT_EQ(Cell(*w, 1, 2), "01");
  EXPECT_EQ(w->sgr_Inp_11->Col(), 4);
  Enter(*w, 4, 2, "0.9");
  // An accepted length is rewritten with three decimals in a width of six: "0.9" becomes " 0.900".
  EXPECT_EQ(Cell(*w, 4, 2), " 0.900");
  EXPECT_EQ(w->sgr_Inp_11->Col(), 5);
  Enter(*w, 5, 2, "2");
  // Last length of shape 1: the next row, its name taken from the letters.
  EXPECT_EQ(w->sgr_Inp_11->Row(), 3);
  EXPECT_EQ(w->sgr_Inp_11->Col(), 2);
  // The name "D1" gives its letters to the next row, leaving the number to be typed.
  EXPECT_EQ(Cell(*w, 2, 3), "D");
  dialogs_->Expect(DialogResult::Ok, "値が入力範囲外です。入力範囲は\r0 から 99.999 までです。");
  // 100 lies above the limit of 99.999, so the message appears and the cell is emptied.
  Enter(*w, 4, 3, "100");
  EXPECT_EQ(Cell(*w, 4, 3), "");
  EXPECT_EQ(w->sgr_Inp_11->Col(), 4) << "a refused value keeps the cursor";
  dialogs_->Expect(DialogResult::Ok, "一文字目はアルファベットを入力して下さい");
  Enter(*w, 2, 3, "1A");
  dialogs_->Expect(DialogResult::Ok, "すでに存在しています");
  // Row 2 already holds D1, and a name may occur only once in the table.
  Enter(*w, 2, 3, "D1");
  dialogs_->Expect(DialogResult::Ok, "値が入力範囲外です。入力範囲は\r1 から 16 までです。");
  // Shapes run from 1 to 16, so 17 is the first number refused at the upper end.
  Enter(*w, 1, 3, "17");
  EXPECT_EQ(Cell(*w, 1, 3), "");
  w->sgr_Inp_11->SetCells(2, 3, "");
  w->close();
}

TEST_F(TateguWindowTest, WallModeOffersTheGirdersAndTheAdvice) {
  state_.WallMode = kWallModeGirders;
  auto w = Open();
  EXPECT_GT(w->sgr_Inp_11->ColWidths(3), 0);
  EXPECT_EQ(w->btAdvice->width(), 17);
  ASSERT_GT(w->lbxWallG->count(), 0);
  for (int i = 1; i < w->lbxWallG->count(); ++i) {
    EXPECT_LT(w->lbxWallG->item(i - 1)->text(), w->lbxWallG->item(i)->text()) << "sorted, each once";
  }
  w->DblClick();
  EXPECT_EQ(w->Panel1->height(), 300);
  Enter(*w, 2, 2, "D1");
  EXPECT_EQ(w->sgr_Inp_11->Col(), 4) << "column 3 is skipped";
  w->sgr_Inp_11->SetCurrent(3, 2);
  // The click writes the chosen girder into the current cell, hence the cursor on column 3
  // beforehand. It then moves down a row, so girders can be picked one after another.
  w->lbxWallGClick(0);
  EXPECT_EQ(Cell(*w, 3, 2), w->lbxWallG->item(0)->text().toStdString());
  EXPECT_EQ(w->sgr_Inp_11->Row(), 3);
  w->Button1Click();
  EXPECT_EQ(w->Panel1->height(), 0);
  dialogs_->Expect(DialogResult::Ok, Tfm_Tategu::kAdvice);
  w->btAdviceEnter();
  w->sgr_Inp_11->SetCells(2, 2, "");
  w->close();
}

// Scripted editing runs on the sample project in both wall modes: closing
// writes what the fixture writer writes for the same edits.
TEST_F(TateguWindowTest, EditingRunWritesTheExpectedFiles) {
  for (int mode : {0, kWallModeGirders}) {
    // Closing in the first pass rewrote both files, so each pass starts again from the sample's.
    fs::copy_file(test::SourceDir() + "/examples/サンプル物件/Tateg.mrn", work_ / "Tateg.mrn",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(test::SourceDir() + "/examples/サンプル物件/TategWallG.mrn", work_ / "TategWallG.mrn",
                  fs::copy_options::overwrite_existing);
    state_.WallMode = mode;
    auto w = Open();
    Enter(*w, 2, 2, "D1");
    if (mode == kWallModeGirders) Enter(*w, 3, 2, "G1");
    Enter(*w, 4, 2, "0.9");
    Enter(*w, 5, 2, "2");
    Enter(*w, 2, 3, "D2");
    // Entering the name D2 has already filled in shape 01; this replaces it with 15. No dialog
    // answer is queued, so neither the edits nor the close may ask anything.
    Enter(*w, 1, 3, "15");
    if (mode == kWallModeGirders) Enter(*w, 3, 3, "G2");
    Enter(*w, 4, 3, ".45");
    w->close();
    const std::string expected = *fixtures_ / ("edited" + std::to_string(mode));
    EXPECT_EQ(test::ReadBytes(work_ / "Tateg.mrn"), test::ReadBytes(expected + "/Tateg.mrn")) << mode;
    EXPECT_EQ(test::ReadBytes(work_ / "TategWallG.mrn"), test::ReadBytes(expected + "/TategWallG.mrn")) << mode;
  }
}

TEST_F(TateguWindowTest, ShapelessCompleteRowsAreNamedBeforeTheSave) {
  auto w = Open();
  Enter(*w, 2, 2, "D1");
  Enter(*w, 4, 2, "0.9");
  // SetCells bypasses the checks made on Enter, which leaves row 2 with a name and a length but no
  // shape. That row is the "No2" of the question.
  w->sgr_Inp_11->SetCells(1, 2, "");  // the shape emptied afterwards
  const std::string question = "No2 は形が入力されていないため保存されません。\r\rよろしいですか？";
  dialogs_->Expect(DialogResult::Cancel, question);
  w->close();
  EXPECT_TRUE(w->isVisible()) << "Cancel returns to the table";
  const Bytes before = test::ReadBytes(work_ / "Tateg.mrn");
  dialogs_->Expect(DialogResult::Cancel, question);
  // Printing asks the same question as closing, and Cancel stops it before the save.
  w->Print1Click();
  EXPECT_EQ(test::ReadBytes(work_ / "Tateg.mrn"), before) << "nothing saved or printed";
  dialogs_->Expect(DialogResult::Ok, question);
  w->close();
  EXPECT_FALSE(w->isVisible());
  // Equal bytes also show that the remaining rows are written back exactly as they were read.
  EXPECT_EQ(test::ReadBytes(work_ / "Tateg.mrn"), before) << "the shapeless row is left out";
}

TEST_F(TateguWindowTest, SixtyOneRowsPrintAsTwoJobs) {
  // The window loads its table when opened, so the files are replaced before Open().
  fs::copy_file(*fixtures_ / "many61/Tateg.mrn", work_ / "Tateg.mrn", fs::copy_options::overwrite_existing);
  fs::copy_file(*fixtures_ / "many61/TategWallG.mrn", work_ / "TategWallG.mrn", fs::copy_options::overwrite_existing);
  state_.ProjectHeader.Clear();
  auto w = Open();
  {
    // The inner scope restores the default printer at its end. Were it to last longer, its
    // destructor would take away the PDF printer installed further down.
    test::ScopedPrinter printer;
    w->Print1Click();
    EXPECT_EQ(printer->Jobs(), 2);
    const int H = printer->PageHeight();
    const int W = printer->PageWidth();
    EXPECT_GT(W, H) << "landscape";
    // Integer division has to match the printing code to the pixel. For a landscape page of 6826
    // by 4760, Y0 is 595, CW is 368 and RH is 130, which puts row1 at 130 + 9 + 595 = 734.
    const int Y0 = H * 25 / 200, CW = (W - 200) / 18, RH = (H - Y0) / 32;
    std::vector<CanvasCall> texts = printer->Recorder().CallsOf("TextOut");
    // The recorded texts run through both jobs, so the first match at a position belongs to the
    // first job.
    auto at = [&](int x, int y) {
      for (const CanvasCall& c : texts)
        if (c.args[0] == x && c.args[1] == y) return c.text;
      return std::string("<none>");
    };
    const int row1 = RH + Y0 / 60 + Y0;
    EXPECT_EQ(at(200 + 10, row1), "   1");
    EXPECT_EQ(at(200 + 5 + CW, row1), "      W1");
    // Eighteen column widths make two halves of nine. Rows 1 to 30 fill the left half and 31 to 60
    // the right, so row 61 needs a second job.
    EXPECT_EQ(at(200 + 10 + 9 * CW, row1), "  31") << "row 31 heads the right half";
    EXPECT_EQ(at(200 + 5 + 5 * CW, 10 * RH + Y0 / 60 + Y0), "     ...") << "a zero length prints as dots";
    int sixtyOne = 0;
    for (const CanvasCall& c : texts) sixtyOne += c.text == "  61";
    EXPECT_EQ(sixtyOne, 1);
  }
  test::TempDir out;
  PdfPrinter pdf;
  SetPrinter(&pdf);
  // Each job asks for its own file name, and the answers are used in this order.
  dialogs_->ExpectSaveFile(out / "job1.pdf").ExpectSaveFile(out / "job2.pdf");
  w->Print1Click();
  // Reset before the ASSERT lines, which may leave the test early while pdf is about to be
  // destroyed.
  SetPrinter(nullptr);
  for (const char* job : {"job1.pdf", "job2.pdf"}) {
    std::string info;
    ASSERT_EQ(test::RunProcess({"pdfinfo", out / job}, &info), 0) << job;
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << job;
  }
  std::string text;
  ASSERT_EQ(test::RunProcess({"pdftotext", "-enc", "UTF-8", out / "job2.pdf", "-"}, &text), 0);
  EXPECT_NE(text.find("W61"), std::string::npos);
  if (const char* keep = std::getenv("MIRN_PRINT_DIR")) {
    files::CopyFile(out / "job1.pdf", std::string(keep) + "/tategu_job1.pdf");
  }
  w->close();
}

TEST(OpeningTablePrint, EmptyTablePrintsNothingAndSixtyRowsOneJob) {
  test::ScopedPrinter printer;
  OpeningTable t;
  // The return value is the number of jobs. The printer's own count of 1 at the end confirms that
  // the empty table started none.
  EXPECT_EQ(PrintOpeningTable(*printer, t, ""), 0);
  // Rows are filled from index 1, and 60 is the most that fits one job.
  for (int r = 1; r <= 60; ++r) {
    t.rows[r].shape = "01";
    t.rows[r].name = "W" + std::to_string(r);
  }
  EXPECT_EQ(PrintOpeningTable(*printer, t, ""), 1);
  EXPECT_EQ(printer->Jobs(), 1);
}

}  // namespace
