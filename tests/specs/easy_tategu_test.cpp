/*
 * Checks bulk entry of 建具 floor by floor, first on the grid alone and then through its window on a
 * copy of the sample project. Typed cells become records when Enter leaves the right column, and
 * the records are saved as one EasyTategu file per floor. Saved files are compared byte for byte
 * with files that a separate fixture writer makes once per suite. Dialogs have to be announced
 * before the step that opens them, because the grid and the window ask their questions in the
 * middle of a call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <filesystem>

#include "built_in_defaults.h"
#include "platform/files.h"
#include "platform/ui/string_grid.h"
#include "specs/easy_tategu.h"
#include "specs/ui/easy_tategu_window.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_printer.h"
#include "support/test_support.h"

using namespace mirn;
namespace fs = std::filesystem;

namespace {

class EasyTateguTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fixtures_ = new test::TempDir;
    test::RunFixtureWriter({"specwin-easy", fixtures_->path()});
    test::RunFixtureWriter({"specwin-easy-edited", *fixtures_ / "edited"});
  }
  // The window suite inherits this pair, so it runs once for each suite. Clearing the pointer lets
  // the next suite start with its own folder.
  static void TearDownTestSuite() {
    delete fixtures_;
    fixtures_ = nullptr;
  }
  // Types a cell's text and Enter, as the window's grid does.
  void Type(int col, const std::string& text) {
    g_.col = col;
    g_.Cell(col, g_.row) = text;
    g_.Enter();
  }
  std::string C(int col) { return g_.Cell(col, g_.row); }

  static test::TempDir* fixtures_;
  test::ScopedDialogs dialogs_;
  // Must stay above g_, which is built from it.
  TInputDefaultsRec names_ = test::BuiltInInputDefaults();
  EasyTateguGrid g_{names_};
};
test::TempDir* EasyTateguTest::fixtures_ = nullptr;

TEST_F(EasyTateguTest, FileRoundTripAgainstTheFixtureWriter) {
  const std::string path = *fixtures_ / "EasyTategu2.mrn";
  const auto recs = ReadEasyTateguFile(path);
  ASSERT_EQ(recs.size(), 2u);
  g_.Load(recs);
  EXPECT_EQ(g_.RowsUsed, 2);
  const std::vector<std::string> row1 = {"1", "AW1", "W1", "5", "2", "D13.D16", "本3.2", "D13", "本4", "D10", "本8", "2", "1", "0", "1"};
  for (int c = 0; c < kEasyColumns; ++c) EXPECT_EQ(g_.Cell(c, 1), row1[static_cast<std::size_t>(c)]) << c;
  // At position B the vertical bars are off, so their cells hold only the bare prefixes.
  EXPECT_EQ(g_.Cell(3, 2), "B");
  EXPECT_EQ(g_.Cell(5, 2), "D");
  EXPECT_EQ(g_.Cell(6, 2), "本");
  // The entry row below the records.
  const std::vector<std::string> entry = {"D", "本", "D", "本", "D", "本", "1", "1", "1", "1"};
  for (int c = 5; c <= 14; ++c) EXPECT_EQ(g_.Cell(c, 3), entry[static_cast<std::size_t>(c - 5)]) << c;
  // The entry row is always the one after the last record: two records, so row 3.
  EXPECT_EQ(g_.row, 3);
  test::TempDir out;
  WriteEasyTateguFile(out / "EasyTategu2.mrn", g_.Save());
  EXPECT_EQ(test::ReadBytes(out / "EasyTategu2.mrn"), test::ReadBytes(path));
  EXPECT_TRUE(ReadEasyTateguFile(out / "none.mrn").empty());
}

TEST_F(EasyTateguTest, BarTexts) {
  struct Case {
    const char* kinds;
    const char* counts;
    int k1, k2, c1, c2;
  };
  // One count for two kinds is shared out, the odd bar going to the first: 5 gives 3 and 2. A
  // second count of 0 is treated the same way, so 4.0 gives 2 and 2. The second D and the 本 may be
  // missing, and without a kind the count is 0.
  const Case cases[] = {{"D13.D16", "本5", 2, 3, 3, 2}, {"D13.D16", "本3.2", 2, 3, 3, 2}, {"D13", "本4", 2, 0, 4, 0},
                        {"D13.16", "5", 2, 3, 3, 2},    {"D", "本4", 0, 0, 0, 0},        {"D13", "", 2, 0, 0, 0},
                        {"D13.D16", "本4.0", 2, 3, 2, 2}};
  for (const Case& c : cases) {
    const BarKinds k = ParseBarKinds(names_, c.kinds);
    EXPECT_EQ(k.kind1, c.k1) << c.kinds;
    EXPECT_EQ(k.kind2, c.k2) << c.kinds;
    const auto n = ParseBarCounts(c.counts, k);
    EXPECT_EQ(n[0], c.c1) << c.kinds << " " << c.counts;
    EXPECT_EQ(n[1], c.c2) << c.kinds << " " << c.counts;
  }
  // With no bars of the first kind only the prefix is written, whatever the second count is.
  EXPECT_EQ(FormatBarCounts(0, 3), "本");
  EXPECT_EQ(FormatBarCounts(4, 0), "本4");
  dialogs_->Expect(DialogResult::Ok, "'x' は有効な整数値ではありません。");
  EXPECT_EQ(ParseBarCounts("本x", {2, 0}), (std::array<int, 2>{0, 0}));
}

// Wall, then positions: the counts carry the factors of one position.
TEST_F(EasyTateguTest, PositionsApplyTheirFactorsOnce) {
  g_.Load({});
  // After the wall's name come the vertical, horizontal and diagonal bars, which fill columns 5 to
  // 10 in pairs of kind and count.
  g_.wallLines = {"W2/D13.   本2.0/D10.   本1.0/D10.   本3.0/"};
  Type(1, "AW1");
  Type(2, "W2");
  EXPECT_EQ(C(5), "D13");
  EXPECT_EQ(C(6), "本2");
  EXPECT_EQ(C(10), "本3");
  Type(3, "5");
  // Position 5 has the factors 2, 2 and 4, so the wall's 2, 1 and 3 become 4, 2 and 12.
  EXPECT_EQ(C(6), "本4");
  EXPECT_EQ(C(8), "本2");
  EXPECT_EQ(C(10), "本12");
  // The old factor is divided out before the new one is applied: 12 / 4 * 4 stays 12.
  Type(3, "5");  // the carried position again
  EXPECT_EQ(C(6), "本4");
  EXPECT_EQ(C(10), "本12");
  Type(3, "B");  // vertical and diagonal off, horizontal doubled
  EXPECT_EQ(C(5), "D");
  EXPECT_EQ(C(6), "本");
  EXPECT_EQ(C(8), "本2");
  EXPECT_EQ(C(9), "D");
  Type(3, "X");  // no position: emptied, the counts stay
  EXPECT_EQ(C(3), "");
  EXPECT_EQ(C(8), "本2");
  Type(3, "12");  // starts with a digit but is no code: kept, nothing changes
  EXPECT_EQ(C(3), "12");
  EXPECT_EQ(C(8), "本2");
  // The wall again resets the counts; typed counts carry the position in the cell.
  Type(2, "W2");
  Type(3, "4");
  EXPECT_EQ(C(8), "本2");
  EXPECT_EQ(C(10), "本6");
  Type(6, "本6");
  Type(3, "2");  // vertical: 6 / 1 * 2
  EXPECT_EQ(C(6), "本12");
  // Horizontal: 2 / 2 * 1, as position 4 doubles it and position 2 does not.
  EXPECT_EQ(C(8), "本1");
}

TEST_F(EasyTateguTest, EnterRecordsRowsAndChecksCells) {
  g_.Load({});
  g_.row = 1;
  g_.col = 2;
  g_.Enter();  // an empty wall in row 1: no wall, the bars stay empty
  EXPECT_EQ(g_.Cell(5, 1), "D");
  EXPECT_EQ(g_.Cell(6, 1), "本");
  g_.col = 4;
  dialogs_->Expect(DialogResult::Ok, "建具名から入力してください");
  EXPECT_FALSE(g_.Enter());
  EXPECT_EQ(g_.col, 4);
  Type(1, "AW1");
  Type(4, "");
  // An empty count is filled in as 1.
  EXPECT_EQ(g_.Cell(4, 1), "1");
  EXPECT_EQ(g_.RowsUsed, 1) << "leaving column 4 of the entry row records it";
  EXPECT_EQ(g_.row, 2);
  EXPECT_EQ(g_.col, 1);
  Type(1, "");  // row 2 copies the cell above
  EXPECT_EQ(g_.Cell(1, 2), "AW1");
  Type(2, "W1");
  Type(3, "1");
  Type(4, "3");
  EXPECT_EQ(g_.RowsUsed, 2);
  g_.row = 1;
  g_.col = 4;
  g_.Enter();
  EXPECT_EQ(g_.col, 5) << "a record moves on to column 5";
  dialogs_->Expect(DialogResult::Ok, "縦補強筋の長さは１，２，３のうちのいずれかの数値を入力してください。");
  Type(11, "4");
  // A refused value is replaced by 1, not by what stood there before.
  EXPECT_EQ(g_.Cell(11, 1), "1");
  dialogs_->Expect(DialogResult::Ok, "０か１のいずれかの数値を入力してください。");
  Type(13, "2");
  EXPECT_EQ(g_.Cell(13, 1), "1");
  Type(14, "0");
  EXPECT_EQ(g_.row, 2) << "column 14 goes on to the next row";
  EXPECT_EQ(g_.col, 1);

  const auto lines = g_.CheckLines();
  // Row 1 was recorded without a wall or a position; recording allows that, and only this check
  // reports it.
  EXPECT_EQ(lines, (std::vector<std::string>{"No1の壁名称が空になっています。", "No1の建具位置の指定が適当でありません。"}));

  g_.row = 2;
  g_.DeleteRow();
  EXPECT_EQ(g_.RowsUsed, 1);
  EXPECT_EQ(g_.row, 2);
  EXPECT_EQ(g_.Cell(5, 2), "D") << "the last record became the entry row";
  g_.row = 2;
  g_.DeleteRow();  // the entry row: nothing
  EXPECT_EQ(g_.RowsUsed, 1);
}

TEST_F(EasyTateguTest, ThirtyOneRowsPrintAsTwoJobs) {
  g_.Load({});
  for (int r = 1; r <= 31; ++r) {
    Type(1, "W" + std::to_string(r));
    // Leaving column 4 records the row and moves to column 1 of the next, so the loop never sets
    // the row.
    Type(4, "1");
  }
  ASSERT_EQ(g_.RowsUsed, 31);
  test::ScopedPrinter printer;
  EXPECT_EQ(PrintEasyTategu(*printer, g_, "現場"), 2);
  EXPECT_EQ(printer->Jobs(), 2);
  int w31 = 0;
  // Adds 1 for each matching call. The name is printed right-aligned in eight characters, so W31
  // has five blanks before it.
  for (const CanvasCall& c : printer->Recorder().CallsOf("TextOut")) w31 += c.text == "     W31";
  EXPECT_EQ(w31, 1);
  EasyTateguGrid empty(names_);
  EXPECT_EQ(PrintEasyTategu(*printer, empty, ""), 0);
}

class EasyTateguWindowTest : public EasyTateguTest {
 protected:
  void SetUp() override {
    fs::copy(test::SourceDir() + "/examples/サンプル物件", work_.path(), fs::copy_options::recursive);
    // The closing slash is needed where file names are simply appended to the path.
    state_.WorkPath = work_.path() + "/";
    state_.FloorCount = 4;
    for (int f = 1; f <= 4; ++f) state_.FloorNames[static_cast<std::size_t>(f)] = std::to_string(f) + "F";
  }
  test::TempDir work_;
  ProgramState state_;
};

TEST_F(EasyTateguWindowTest, EditingRunWritesTheExpectedFile) {
  state_.CurrentFloor = 0;
  TEasyTategu w(state_, names_);
  w.show();
  EXPECT_EQ(state_.CurrentFloor, 1);
  // The combo lists the top floor first: the index is 4 floors minus floor 1, which is 3.
  EXPECT_EQ(w.cbTateguKai->currentIndex(), 3);
  ASSERT_EQ(w.lbTateguName->count(), 1);
  ASSERT_EQ(w.lbTateguWall->count(), 1);
  EXPECT_EQ(w.lbKei->item(20)->text().toStdString(), "ﾘｽﾄ部補強筋(参考用)");
  w.PickTateguName(0);
  w.PickWall(0);
  w.PadClick(5);
  w.PickNum(2);
  EXPECT_EQ(w.Grid().RowsUsed, 1);
  w.PickTateguName(0);
  w.PickWall(0);
  w.PadClick(10);
  w.Grid().col = 4;
  // The count is set in both the grid's data and the widget, so the two agree when Return is
  // handled.
  w.Grid().Cell(4, 2) = "0";
  w.sgrEasyTategu->SetCurrent(4, 2);
  w.sgrEasyTategu->SetCells(4, 2, "0");
  w.HandleGridKey(Qt::Key_Return, false);
  EXPECT_EQ(w.Grid().RowsUsed, 2);
  dialogs_->Expect(DialogResult::Cancel, "建具一括入力の作業を終了してもいいですか？");
  w.close();
  EXPECT_TRUE(w.isVisible());
  // The zero count is reported on closing but does not stop the file from being saved.
  EXPECT_NE(w.Memo1->toPlainText().toStdString().find("No2の箇所数がゼロになっています。"), std::string::npos);
  dialogs_->Expect(DialogResult::Ok, "建具一括入力の作業を終了してもいいですか？");
  w.close();
  EXPECT_EQ(test::ReadBytes(work_ / "EasyTategu1.mrn"), test::ReadBytes(*fixtures_ / "edited/EasyTategu1.mrn"));
}

TEST_F(EasyTateguWindowTest, FloorCopyAndFloorChange) {
  fs::copy_file(*fixtures_ / "EasyTategu2.mrn", work_ / "EasyTategu2.mrn");
  fs::copy_file(*fixtures_ / "EasyTategu3.mrn", work_ / "EasyTategu3.mrn");
  state_.CurrentFloor = 3;
  TEasyTategu w(state_, names_);
  w.show();
  // X9 is from floor 3's own file, so the AW1 seen later can only come from the copy.
  EXPECT_EQ(w.Grid().Cell(1, 1), "X9");
  dialogs_->Expect(DialogResult::Ok, "同じ階のコピーは指定できません。");
  w.cbTateguCopyClick(1);  // item 1 is floor 3
  dialogs_->Expect(DialogResult::Ok, "3Fに2Fのデータをコピーしていいですか？");
  w.cbTateguCopyClick(2);
  EXPECT_EQ(w.Grid().Cell(1, 1), "AW1");
  EXPECT_EQ(state_.CurrentFloor, 3);
  w.cbTateguKaiChange(3);  // to floor 1: floor 3 is saved with floor 2's rows
  EXPECT_EQ(state_.CurrentFloor, 1);
  EXPECT_EQ(test::ReadBytes(work_ / "EasyTategu3.mrn"), test::ReadBytes(*fixtures_ / "EasyTategu2.mrn"));
  EXPECT_EQ(test::ReadBytes(work_ / "EasyTategu2.mrn"), test::ReadBytes(*fixtures_ / "EasyTategu2.mrn"));
  // Floor 1 has no file yet and opens with no records.
  EXPECT_EQ(w.Grid().RowsUsed, 0);
  dialogs_->Expect(DialogResult::No, "印刷を開始してよろしいですか？");
  w.Button1Click();
  dialogs_->Expect(DialogResult::Ok, "建具一括入力の作業を終了してもいいですか？");
  w.close();
}

}  // namespace
