// The colour dialog, the input-condition dialog and the about box.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <cstdlib>
#include <regex>
#include <ctime>
#include <string>
#include <vector>

#include "app/main_dialogs.h"
#include "app/ui/color_dialog.h"
#include "app/ui/input_condition_dialog.h"
#include "app/ui/version_dialog.h"
#include "core/text_helpers.h"
#include "platform/files.h"
#include "platform/recording_canvas.h"
#include "platform/ui/string_grid.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// A file that cannot be read gives the single line "(missing)", so a failed comparison shows that
// case apart from a file with wrong lines.
std::vector<std::string> ColorLines(const std::string& prog) {
  return files::ReadTextLines(prog + "/Color.Mrn").value_or(std::vector<std::string>{"(missing)"});
}

class ColorDialog : public ::testing::Test {
 protected:
  // The state starts with 123 and 456 while the file holds 1, 2 and 3. A test can therefore tell
  // whether a value came from memory or from disk, and whether the dialog has written at all.
  void SetUp() override {
    ResetProgramState();
    st_.ProgDir = prog_.path();
    st_.SharedPath = prog_.path() + "/";
    st_.PlanColor = 123;
    st_.MsgBoxColor = 456;
    test::RunFixtureWriter({"shell-color", prog_.path(), "1", "2", "3"});
  }
  test::TempDir prog_;
  ProgramState& st_ = Program();
};

TEST_F(ColorDialog, GridShowsTheCurrentColours) {
  Tfm_Color_Form dlg(st_);
  StringGrid* g = dlg.StringGrid1;
  EXPECT_EQ(g->ColCount(), 4);
  EXPECT_EQ(g->RowCount(), 3);
  const std::vector<std::vector<std::string>> cells = {
      {"", "", "現在の色", "変更後の色"}, {"通芯･伏図", "", "123", "123"}, {"メッセージＢＯＸ", "", "456", "456"}};
  // The table is written row by row, but Cells takes the column first, hence the swapped indices.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(g->Cells(c, r), cells[r][c]) << c << "," << r;
  // Widths are counted in units of a 32nd of the grid, rounded down by the integer division. The
  // expectation has to round the same way, or it would be off by a few pixels.
  const int u = g->width() / 32;
  EXPECT_EQ(g->ColWidths(0), 10 * u);
  EXPECT_EQ(g->ColWidths(1), 2 * u);
  EXPECT_EQ(g->ColWidths(3), 10 * u);
  EXPECT_EQ(g->RowHeights(1), g->height() / 3 - 2);

  // Choosing a row moves the "*" in column 1 and clears it in the other row, so one row at most is
  // marked.
  dlg.StringGrid1MouseDown(2);
  EXPECT_EQ(g->Cells(1, 1), "");
  EXPECT_EQ(g->Cells(1, 2), "*");
  dlg.StringGrid1MouseDown(1);
  EXPECT_EQ(g->Cells(1, 1), "*");
  EXPECT_EQ(g->Cells(1, 2), "");
}

TEST_F(ColorDialog, ChangeThenDecideWritesTheFileTwiceWithTheSameLines) {
  test::ScopedDialogs dialogs;
  Tfm_Color_Form dlg(st_);
  EXPECT_EQ(dlg.StringGrid1->Row(), 1);  // the first colour row starts selected
  // The chosen colour is kept as decimal text: 0xFF8040 is 255 * 65536 + 128 * 256 + 64 =
  // 16744512.
  dialogs->ExpectColor(0x00FF8040);
  dlg.Button1->click();
  EXPECT_EQ(dlg.StringGrid1->Cells(3, 1), "16744512");
  dlg.StringGrid1->SetCurrent(3, 2);
  // Hexadecimal text must be understood too: $1C8 is 256 + 200 = 456. The chooser is to open with
  // that value, and a cancelled choice still rewrites the cell in decimal.
  dlg.StringGrid1->SetCells(3, 2, "$000001C8");
  dialogs->ExpectColor(std::nullopt);  // cancelled: the cell keeps its colour, as decimal text
  dlg.Button1->click();
  EXPECT_EQ(dlg.StringGrid1->Cells(3, 2), "456");
  EXPECT_EQ(dialogs->ColorChoosers(), (std::vector<std::int32_t>{123, 456}));
  // Choosing colours changes only the grid. Until a closing button is clicked, the file keeps its
  // three old lines.
  EXPECT_EQ(ColorLines(prog_.path()), (std::vector<std::string>{"1", "2", "3"}));

  dlg.Button3->click();
  // Both writes leave the same two lines, so the file alone cannot show the second one and the
  // counter is checked instead.
  EXPECT_EQ(dlg.WriteCount(), 2);
  EXPECT_EQ(st_.PlanColor, 16744512);
  EXPECT_EQ(st_.MsgBoxColor, 456);
  EXPECT_EQ(ColorLines(prog_.path()), (std::vector<std::string>{"16744512", "456"}));
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ColorDialog, CancelRewritesTheOldValues) {
  test::ScopedDialogs dialogs;
  Tfm_Color_Form dlg(st_);
  dlg.StringGrid1->SetCurrent(3, 1);
  dialogs->ExpectColor(255);
  dlg.Button1->click();
  // Cancel writes as well, but from the program state: the file changes from 1, 2, 3 to 123 and
  // 456, and the chosen 255 is dropped.
  dlg.Button4->click();
  EXPECT_EQ(dlg.WriteCount(), 1);
  EXPECT_EQ(st_.PlanColor, 123);
  EXPECT_EQ(ColorLines(prog_.path()), (std::vector<std::string>{"123", "456"}));
}

TEST_F(ColorDialog, StandardColoursAndTheColourTexts) {
  Tfm_Color_Form dlg(st_);
  dlg.Button2->click();
  EXPECT_EQ(dlg.StringGrid1->Cells(3, 1), "$00E9DBB8");
  EXPECT_EQ(dlg.StringGrid1->Cells(3, 2), "$00E2FBFE");
  EXPECT_EQ(dlg.StringGrid1->Cells(2, 1), "123");  // the current colours stay
  dlg.Button3->click();
  EXPECT_EQ(st_.PlanColor, 0x00E9DBB8);
  EXPECT_EQ(st_.MsgBoxColor, 0x00E2FBFE);
  // The cells hold hexadecimal text while the file gets decimal numbers, for example 0xE9DBB8 =
  // 233 * 65536 + 219 * 256 + 184 = 15326136.
  EXPECT_EQ(ColorLines(prog_.path()), (std::vector<std::string>{"15326136", "14875646"}));

  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // An empty text counts as 0, but a text that is only partly a number has no value at all: "12a"
  // does not become 12. A minus sign is accepted for decimal numbers and refused after "$".
  const std::vector<Case> cases = {
      {"", 0},          {"255", 255},        {"-1", -1},       {"$00FFFFFF", 0xFFFFFF}, {"$ff", 255},
      {"$", std::nullopt}, {"12a", std::nullopt}, {"青", std::nullopt}, {"$-1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorCellValue(c.text), c.value) << c.text;
}

TEST_F(ColorDialog, CellsAsDrawn) {
  Tfm_Color_Form dlg(st_);
  // Prepares the three special cases of the table: an empty colour cell, a hexadecimal one, and a
  // marked row.
  dlg.StringGrid1->SetCells(3, 2, "");
  dlg.StringGrid1->SetCells(3, 1, "$000000FF");
  dlg.StringGrid1MouseDown(1);
  RecordingCanvas canvas;
  const Rect cell{10, 20, 110, 50};
  struct Case {
    int col, row;
    Colour fill;
    const char* text;  // nullptr: no text drawn
  };
  const std::vector<Case> cases = {
      {2, 1, 123, nullptr},
      {3, 1, 0x0000FF, nullptr},
      {3, 2, 0xFFFFFF, nullptr},  // an empty cell becomes white
      {1, 1, colours::White, "*"},
      {0, 2, colours::BtnFace, "メッセージＢＯＸ"},
      {2, 0, colours::BtnFace, "現在の色"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    // The canvas collects calls, so it is emptied to let the counts below refer to one cell only.
    canvas.Clear();
    EXPECT_TRUE(dlg.StringGrid1DrawCell(canvas, c.col, c.row, cell));
    auto fills = canvas.CallsOf("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].brush.colour, c.fill);
    EXPECT_EQ(fills[0].args, (std::vector<int>{10, 20, 110, 50}));
    auto texts = canvas.CallsOf("DrawText");
    // Colour cells show just the fill, without the number they contain. The other cells draw their
    // text in black.
    if (!c.text) {
      EXPECT_TRUE(texts.empty());
    } else {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].text, c.text);
      EXPECT_EQ(texts[0].font.colour, colours::Black);
    }
  }
  // Drawing also changed the grid: the empty cell now holds the white it was painted with.
  EXPECT_EQ(dlg.StringGrid1->Cells(3, 2), "$00FFFFFF");
}

class InputConditionDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fixtures_ = new test::TempDir;
    // The two digits of the folder name are passed to the writer as separate arguments and become
    // the two settings that the tests read back as v[0] and v[1].
    for (const char* v : {"00", "01", "10", "11"})
      test::RunFixtureWriter({"shell-inp-cond", fixtures_->path() + "/" + v, std::string(1, v[0]),
                              std::string(1, v[1])});
  }
  static void TearDownTestSuite() {
    delete fixtures_;
    fixtures_ = nullptr;
  }
  // The program folder holds the fixture's "InpCond.mrn", read into the state.
  void Load(const std::string& variant) {
    ResetProgramState();
    st_.SharedPath = prog_.path() + "/";
    files::CopyFile(fixtures_->path() + "/" + variant + "/InpCond.mrn", prog_ / "InpCond.mrn");
    // A failed ASSERT leaves only this helper, not the test that called it. It also requires the
    // helper to return void.
    ASSERT_TRUE(ReadInpCondFile(prog_ / "InpCond.mrn", st_.InpCondData));
  }
  static test::TempDir* fixtures_;
  test::TempDir prog_;
  ProgramState& st_ = Program();
};

test::TempDir* InputConditionDialog::fixtures_ = nullptr;

TEST_F(InputConditionDialog, OpeningAndClosingKeepsTheBytes) {
  for (const char* v : {"00", "01", "10", "11"}) {
    SCOPED_TRACE(v);
    Load(v);
    const Bytes before = test::ReadBytes(prog_ / "InpCond.mrn");
    // The old bytes are read first and the file is then removed, so the comparison at the end can
    // only succeed if closing the dialog wrote it again.
    files::DeleteFile(prog_ / "InpCond.mrn");  // written anew on closing
    TInputCondition dlg(st_);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "入力処理設定（伏図）");
    dlg.show();
    // The items run opposite to the stored values: a 1 selects the first item (index 0) and a 0
    // selects the second.
    EXPECT_EQ(dlg.ItemIndex(dlg.rgCHeightToG), v[0] == '1' ? 0 : 1);
    EXPECT_EQ(dlg.ItemIndex(dlg.rgReDraw), v[1] == '1' ? 0 : 1);
    dlg.close();
    EXPECT_EQ(test::ReadBytes(prog_ / "InpCond.mrn"), before);
  }
}

TEST_F(InputConditionDialog, EachItemGivesItsByte) {
  struct Case {
    int heightItem, redrawItem;
    std::uint8_t byte0, byte1;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 1, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.heightItem) + std::to_string(c.redrawItem));
    Load("10");
    // Starts from the loaded file and replaces two bytes, so the comparison also shows that the
    // rest of the record is written back unchanged.
    Bytes expected = test::ReadBytes(prog_ / "InpCond.mrn");
    expected[0] = c.byte0;
    expected[1] = c.byte1;
    TInputCondition dlg(st_);
    dlg.show();
    dlg.SetItemIndex(dlg.rgCHeightToG, c.heightItem);
    dlg.SetItemIndex(dlg.rgReDraw, c.redrawItem);
    // Rejecting the dialog saves the choice just as closing it does, so there is no way out that
    // drops the changes.
    dlg.reject();
    EXPECT_EQ(test::ReadBytes(prog_ / "InpCond.mrn"), expected);
    EXPECT_EQ(st_.InpCondData.ChangeGirderTops(), c.byte0);
    EXPECT_EQ(st_.InpCondData.RedrawEveryInput(), c.byte1);
  }
}

TEST(AboutBox, LinesWithAndWithoutTheProgramFile) {
  // The value is copied into a string because the pointer from getenv may no longer be valid after
  // setenv.
  const std::string oldTz = std::getenv("TZ") ? std::getenv("TZ") : "";
  setenv("TZ", "UTC", 1);
  // Makes the C library take over the new zone, so that the file time is shown as 05:06:07 on
  // every machine.
  tzset();
  test::TempDir prog, work;
  ResetProgramState();
  ProgramState& st = Program();
  st.SharedPath = prog.path() + "/";
  st.WorkPath = work.path() + "/";
  const std::string exe = prog / "mirnkt3";
  test::WriteBytes(exe, Bytes{1, 2, 3});
  ASSERT_TRUE(files::SetModificationTime(exe, 1772600767));  // 2026-03-04 05:06:07 UTC

  // Free space changes while other programs write: the lines are checked
  // as full-width free-space texts.
  auto isFreeSpace = [](const std::string& line) {
    // Full-width digits consist of bytes above the ASCII range, so a byte from '0' to '9' means
    // the line was not converted.
    for (char ch : line)
      if (ch >= '0' && ch <= '9') return false;  // digits are full-width
    return std::regex_match(ZenToHan(line), std::regex("[0-9]+(\\.[0-9]+)? (Byte|KB|MB|GB|TB)"));
  };
  auto withoutFreeSpace = [&](std::vector<std::string> lines) {
    // The lambda returns a value, so ASSERT cannot be used in it. The bounds check in the loop
    // keeps a list that is too short from being read past its end.
    EXPECT_EQ(lines.size(), 9u);
    for (std::size_t i : {5u, 8u}) {
      if (i < lines.size()) {
        EXPECT_TRUE(isFreeSpace(lines[i])) << lines[i];
        lines[i] = "(free)";
      }
    }
    return lines;
  };

  TVersion_Form box(st, exe);
  box.show();
  EXPECT_EQ(box.windowTitle().toStdString(), "バージョン情報");
  EXPECT_EQ(box.Label2->text().toStdString(), "Mirn For Windows");
  EXPECT_EQ(box.Button1->text().toStdString(), "確　認");
  EXPECT_EQ(withoutFreeSpace(box.Lines()),
            (std::vector<std::string>{"コンパイル日付", "２０２６／０３／０４", "０５：０６：０７", "",
                                      "ｲﾝｽﾄｰﾙ･ﾄﾞﾗｲﾌﾞ･空き領域", "(free)", "", "ﾃﾞｰﾀ･ﾄﾞﾗｲﾌﾞ･空き領域", "(free)"}));
  box.Button1->click();
  EXPECT_FALSE(box.isVisible());

  // Without the program file the date and time lines stay blank but are still present. There are
  // nine lines as before, and the free-space texts remain at 5 and 8.
  TVersion_Form missing(st, prog / "nothing.exe");
  missing.show();
  EXPECT_EQ(withoutFreeSpace(missing.Lines()),
            (std::vector<std::string>{"コンパイル日付", "", "", "", "ｲﾝｽﾄｰﾙ･ﾄﾞﾗｲﾌﾞ･空き領域", "(free)", "",
                                      "ﾃﾞｰﾀ･ﾄﾞﾗｲﾌﾞ･空き領域", "(free)"}));
  // Puts the zone back for the tests that follow. An empty old value is treated like a variable
  // that was not set.
  if (oldTz.empty()) unsetenv("TZ");
  else setenv("TZ", oldTz.c_str(), 1);
  tzset();
}

}  // namespace
}  // namespace mirn
