/*
 * Tests SpecWindowState, which holds the behaviour of the specification window without any widget.
 * It works on the SpecFiles given to it, so the tests change data through either side and read the
 * result from the stored records as well as from the returned texts. Numbers are shown from 1 and
 * stored from 0, and cursor positions are passed by reference so that a call can move them.
 * Questions and refusals go through dialogs whose answers are queued beforehand, and cases that
 * expect no dialog queue none.
 */
#include <gtest/gtest.h>

#include "platform/record.h"
#include "platform/text.h"
#include "specs/spec_window_state.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_printer.h"

using namespace mirn;

namespace {

constexpr const char* kUnnamed = "該当するコンクリート種類は登録されていません。";

class SpecWindowStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBuiltInInputDefaults(names_);
    data_.type.SetConcreteTypeName(0, "Fc21");
    data_.type.SetConcreteTypeName(1, "Fc24");
    // Index 11 is type 12. The gap after type 2 leaves numbers that are in range but have no name.
    data_.type.SetConcreteTypeName(11, "Fc36");
    s_.FloorCount = 4;
    s_.Refresh();
  }
  // Grid columns are mapped to record parts, and the result is the stored index, one less than the
  // number shown.
  int Con(int col, int floor) { return data_.type.ConcreteType(SpecTypePartOfColumn(col), floor); }
  int Spec(int col, int floor) { return data_.type.SpecType(SpecTypePartOfColumn(col), floor); }
  // Reads from the type chosen by ShiyoPattern, so the answer changes after SelectPattern.
  std::string GradeName(int kind, int g) {
    return FromCp932(bytes::LoadShortRaw(SpecGradeEntry(data_, kind, g, s_.ShiyoPattern), 10));
  }
  std::string Lap(int kind, int g) {
    return FromCp932(bytes::LoadShortRaw(SpecGradeEntry(data_, kind, g, s_.ShiyoPattern) + 16, 5));
  }

  test::ScopedDialogs dialogs_;
  TInputDefaultsRec names_;
  SpecFiles data_;
  // Has to stay below data_ and names_, since members are initialised in the order they are
  // declared and this one is built from both.
  SpecWindowState s_{data_, names_};
};

TEST_F(SpecWindowStateTest, TypeCellsTakeOnlyWhatTheyMayHold) {
  struct Case {
    const char* typed;
    int stored;
    std::string shown;
    bool unnamed;
  };
  // Empty, zero and negative input falls back to type 1 silently. A number without a name, such as
  // 3, or beyond the 100 names, such as 101, does the same with a message.
  const Case cases[] = {{"2", 1, "2", false},  {"0", 0, "1", false},   {"-3", 0, "1", false}, {"", 0, "1", false},
                        {"3", 0, "1", true},   {"12", 11, "12", false}, {"101", 0, "1", true}};
  for (const Case& c : cases) {
    if (c.unnamed) dialogs_->Expect(DialogResult::Ok, kUnnamed);
    // Column and row are set anew for each case because the call moves them to the next cell.
    int col = 9, row = 2;
    EXPECT_EQ(s_.ConcreteTypeEnter(col, row, c.typed), c.shown) << c.typed;
    EXPECT_EQ(Con(9, 2), c.stored) << c.typed;
    EXPECT_EQ(col, 1) << "after the last column, column 1 of the next floor";
    EXPECT_EQ(row, 3);
  }
  dialogs_->Expect(DialogResult::Ok, "'x' は有効な整数値ではありません。");
  int col = 2, row = 1;
  EXPECT_EQ(s_.ConcreteTypeEnter(col, row, "x"), "1");
  EXPECT_EQ(col, 2) << "a refused text keeps the cursor";
  // Column 4 of floor 1 moves past the column cell that floor 1 lacks.
  col = 4;
  s_.ConcreteTypeEnter(col, row, "1");
  // Column 5 has no cell on floor 1, so the cursor goes from 4 to 6.
  EXPECT_EQ(col, 6);
  // The last floor's last column stays.
  col = 9, row = 4;
  s_.ConcreteTypeEnter(col, row, "1");
  EXPECT_EQ(col, 9);
  EXPECT_EQ(row, 4);
  // Display mode: Enter changes nothing.
  s_.DisplayMode = 1;
  col = 1, row = 1;
  EXPECT_EQ(s_.ConcreteTypeEnter(col, row, "2"), "Fc21");
  EXPECT_EQ(Con(1, 1), 0);
  s_.DisplayMode = 0;

  // Only 1 to 5 are specification types: 3 is stored as 2, while 7 becomes type 1, and here
  // without a message.
  for (auto [typed, stored] : std::vector<std::pair<const char*, int>>{{"3", 2}, {"7", 0}, {"0", 0}, {"", 0}}) {
    col = 3, row = 2;
    s_.SpecTypeEnter(col, row, typed);
    EXPECT_EQ(Spec(3, 2), stored) << typed;
  }
}

TEST_F(SpecWindowStateTest, NamesRefuseDuplicatesAndPackingKeepsEachFloorsName) {
  int row = 5;
  dialogs_->Expect(DialogResult::Ok, "同じ名称がすでに登録されています。");
  EXPECT_EQ(s_.ConcreteNameEnter(row, "Fc24"), "");
  EXPECT_EQ(row, 5) << "an empty entry keeps the cursor";
  row = 3;
  // In CP932 "Fc27" takes four bytes and 長 two, so the cut falls between characters.
  EXPECT_EQ(s_.ConcreteNameEnter(row, "Fc27長い名前"), "Fc27長") << "cut to 6 bytes";
  EXPECT_EQ(row, 4);
  row = 100;
  s_.ConcreteNameEnter(row, "");
  EXPECT_EQ(row, 99) << "an empty last entry moves up";

  // Names 1 Fc21, 2 Fc24, 3 Fc27, 12 Fc36; floors use 2, 3, 12 and 1.
  data_.type.SetConcreteType(TSpecTypeRec::kFooting, 1, 1);
  data_.type.SetConcreteType(TSpecTypeRec::kFooting, 2, 2);
  data_.type.SetConcreteType(TSpecTypeRec::kFooting, 3, 11);
  data_.type.SetConcreteType(TSpecTypeRec::kWall, 4, 0);
  row = 2;
  s_.ConcreteNameEnter(row, "");  // name 2 emptied
  // Packing closes the gaps and renumbers the floors with the names: index 2 becomes 1 and 11
  // becomes 2. Floor 1 used the emptied name and falls back to index 0.
  s_.PackConcreteNames();
  EXPECT_EQ(data_.type.ConcreteTypeName(0), "Fc21");
  EXPECT_EQ(data_.type.ConcreteTypeName(1), "Fc27長");
  EXPECT_EQ(data_.type.ConcreteTypeName(2), "Fc36");
  EXPECT_EQ(data_.type.ConcreteTypeName(3), "");
  EXPECT_EQ(s_.ConcreteTypeText(1, 1), "1") << "its name was emptied: type 1";
  // Display mode returns the name itself, which proves that the new numbers still lead to the same
  // concrete.
  s_.DisplayMode = 1;
  EXPECT_EQ(s_.ConcreteTypeText(1, 2), "Fc27長");
  EXPECT_EQ(s_.ConcreteTypeText(1, 3), "Fc36");
  EXPECT_EQ(s_.ConcreteTypeText(9, 4), "Fc21");
}

TEST_F(SpecWindowStateTest, CopyButtonsCopyOnlyWhatEnterTakes) {
  data_.type.SetSpecType(TSpecTypeRec::kFooting, 2, 2);
  // The copy calls act on the grid named here, so it is set before the first of them.
  s_.ShiyoTypeGrid = TypeGrid::Spec;
  EXPECT_TRUE(s_.CopyRight(1, 2));
  for (int c = 2; c <= 9; ++c) EXPECT_EQ(Spec(c, 2), 2) << c;
  EXPECT_EQ(Spec(1, 3), 0);
  EXPECT_TRUE(s_.CopyDown(1, 2));
  EXPECT_EQ(Spec(1, 3), 2);
  EXPECT_EQ(Spec(1, 4), 2);
  EXPECT_EQ(Spec(2, 3), 0);
  // True means the source value was acceptable, not that a cell changed; the last floor and the
  // last column have nowhere to copy to.
  EXPECT_TRUE(s_.CopyDown(2, 4)) << "from the last floor nothing changes";
  EXPECT_TRUE(s_.CopyRight(9, 1));
  // Index 5 is one past the fifth type, so the copy is refused and floor 2 keeps its 2.
  data_.type.SetSpecType(TSpecTypeRec::kWall, 1, 5);  // shows 6
  EXPECT_FALSE(s_.CopyDown(9, 1));
  EXPECT_EQ(Spec(9, 2), 2);
  EXPECT_FALSE(s_.CopyRight(5, 1)) << "the column has no floor 1";

  s_.ShiyoTypeGrid = TypeGrid::Concrete;
  data_.type.SetConcreteType(TSpecTypeRec::kFooting, 1, 11);  // 12, named
  EXPECT_TRUE(s_.CopyRight(1, 1));
  EXPECT_EQ(Con(9, 1), 11);
  data_.type.SetConcreteType(TSpecTypeRec::kFooting, 2, 5);  // 6, unnamed
  // An in-range number without a name is refused as a source, just as it would be when typed.
  EXPECT_FALSE(s_.CopyDown(1, 2));
  EXPECT_EQ(Con(1, 3), 0);
}

TEST_F(SpecWindowStateTest, GradeColumnsCopyPasteAndDelete) {
  s_.SelectKind(1);
  // Name and lap joint both carry the grade number, grade 6 having "G6" and "60d", so a moved
  // column can be traced.
  for (int g = 1; g <= 9; ++g) {
    bytes::StoreShortRaw(SpecGradeEntry(data_, 1, g, 0), 10, "G" + std::to_string(g));
    bytes::StoreShortRaw(SpecGradeEntry(data_, 1, g, 0) + 16, 5, std::to_string(g) + "0d");
  }
  bytes::StoreShortRaw(SpecGradeEntry(data_, 1, 0, 0) + 16, 5, "5d");
  bytes::StoreShortRaw(SpecGradeEntry(data_, 6, 4, 0), 10, "GG4");
  s_.Refresh();

  // Paste before any copy takes grade 0; the target keeps its name.
  s_.PasteGradeColumn(4);
  EXPECT_EQ(Lap(1, 2), "5d");
  EXPECT_EQ(GradeName(1, 2), "G2");
  EXPECT_EQ(s_.Label1, "G2へコピー");
  s_.CopyGradeColumn(8);
  EXPECT_EQ(s_.Label1, "G6から");
  s_.PasteGradeColumn(3);
  EXPECT_EQ(Lap(1, 1), "60d");
  EXPECT_EQ(s_.Label1, "G6からG1へコピー");

  dialogs_->Expect(DialogResult::Ok, "G3を削除してもいいですか？");
  s_.DeleteGradeColumn(5);
  // Deleting grade 3 moves the later grades down by one: G4 is now grade 3, the "90d" of grade 9
  // is at grade 8, and grade 9 is empty.
  EXPECT_EQ(GradeName(1, 3), "G4");
  EXPECT_EQ(Lap(1, 8), "90d");
  EXPECT_EQ(GradeName(1, 9), "");
  EXPECT_EQ(Lap(1, 9), "");
  EXPECT_EQ(GradeName(6, 4), "GG4") << "other kinds keep their grades";
  EXPECT_EQ(s_.Base[5][0], "G4");
  s_.DeleteGradeColumn(2);  // grade 0 cannot be deleted: no question
  dialogs_->Expect(DialogResult::Cancel, "G4を削除してもいいですか？");
  // Column 5 now shows G4, hence the name in the question; Cancel leaves it in place.
  s_.DeleteGradeColumn(5);
  EXPECT_EQ(GradeName(1, 3), "G4");
}

TEST_F(SpecWindowStateTest, TypeCopyAndGradeNames) {
  bytes::StoreShortRaw(SpecGradeEntry(data_, 9, 2, 3) + 16, 5, "45d");
  bytes::StoreShortRaw(SpecGradeEntry(data_, 10, 0, 3) + 16, 5, "30d");
  // The selected type is the target and the argument the source, both from 0: type 2 receives type
  // 4. The Lap calls below therefore read the target.
  s_.SelectPattern(1);
  dialogs_->Expect(DialogResult::No, "仕様2　に仕様4　のデータをコピーしてもよろしいですか？");
  s_.CopySpecType(3);
  EXPECT_EQ(Lap(9, 2), "");
  dialogs_->Expect(DialogResult::Yes, "仕様2　に仕様4　のデータをコピーしてもよろしいですか？");
  s_.CopySpecType(3);
  EXPECT_EQ(Lap(9, 2), "45d");
  // Kind 10 is checked too, as the copy covers the whole type and not just one kind.
  EXPECT_EQ(Lap(10, 0), "30d");

  s_.SelectKind(6);
  RegisteredGrades() = {"SD390"};
  dialogs_->Expect(DialogResult::Yes, "「入力初期値設定」の鉄筋名称登録で入力されている規格を表示しますか？");
  EXPECT_EQ(s_.OpenGradeInput(), std::vector<std::string>{"SD390"});
  // The registered grades are shared beyond this test, so they are cleared again.
  RegisteredGrades().clear();
  // The rows stand for grades 1 to 9; grade 0 cannot be named here.
  std::array<std::string, 9> rows{"SD295", "SD345"};
  dialogs_->Expect(DialogResult::No, "この規格をすべての部位に適用してもいいですか？");
  s_.CloseGradeInput(rows);
  EXPECT_EQ(GradeName(6, 1), "SD295");
  EXPECT_EQ(GradeName(6, 2), "SD345");
  EXPECT_EQ(GradeName(1, 1), "") << "No names the shown kind only";
  // Kind 6 has names by now, so the question is about adding the registered grades, and No returns
  // just the kind's own.
  dialogs_->Expect(DialogResult::No, "「入力初期値設定」の鉄筋名称登録で入力されている規格を追加しますか？");
  EXPECT_EQ(s_.OpenGradeInput(), (std::vector<std::string>{"SD295", "SD345"}));
  dialogs_->Expect(DialogResult::Yes, "この規格をすべての部位に適用してもいいですか？");
  s_.CloseGradeInput(rows);
  for (int k : {1, 2, 3, 4, 5, 7, 8, 9, 10, 12}) EXPECT_EQ(GradeName(k, 2), "SD345") << k;
}

TEST_F(SpecWindowStateTest, BaseGridPrintout) {
  test::ScopedPrinter printer;
  s_.SelectKind(4);
  const int unit = s_.PrintBaseGrid(*printer);
  EXPECT_EQ(printer->Jobs(), 1);
  const int pw = printer->PageWidth(), ph = printer->PageHeight();
  EXPECT_GT(pw, ph);
  const int W = pw - 10, H = ph - 100;
  EXPECT_EQ(unit, W * 89 / 1000);
  // These repeat the printout's integer arithmetic, so the order of multiplying and dividing
  // matters. With W = 3000 and H = 2000, unit is 267, ML 2, CW 2998 / 12 = 249, MT 166 and RH 1834
  // / 35 = 52.
  const int ML = unit / 120, MT = H * 25 / 300, CW = (W - ML) / 12, RH = (H - MT) / 35;
  bool title = false, caption = false;
  for (const CanvasCall& c : printer->Recorder().CallsOf("TextOut")) {
    if (c.text == "{仕様} 地中梁  仕様1" && c.args[0] == ML + unit / 3 && c.args[1] == MT - MT / 3) title = true;
    // The caption belongs to column 1, row 8. With the numbers above, its y is 166 + 52 * 8 + 166
    // / 20 = 590.
    if (c.text == "上筋柱へ" && c.args[0] == ML + CW + unit / 60 && c.args[1] == MT + RH * 8 + MT / 20) caption = true;
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(caption);
}

}  // namespace
