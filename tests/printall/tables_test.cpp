// Reading the projects' Paradox tables by field name.
#include <gtest/gtest.h>

#include "platform/paradox_table.h"
#include "printall/work_tables.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// Opens Paradox tables that a fixture writer puts into one temporary folder, and checks them at
// two levels: ParadoxTable, read by field index, and ReadWorkTable, which gives rows of named
// fields or fails with an error text. The tests share that folder through a static pointer, so it
// must be filled before the first test and outlive the last. One test adds a file of its own,
// under a name the others do not open.
class PrintAllTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    test::RunFixtureWriter({"printall-tables", dir_->path()});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static test::TempDir* dir_;
};
test::TempDir* PrintAllTables::dir_ = nullptr;

TEST_F(PrintAllTables, FieldsAreFoundByNameAndDecodedFromCp932) {
  auto table = ParadoxTable::Open(*dir_ / "Name.DB");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->Fields().size(), 235u);
  EXPECT_EQ(table->FieldIndex("ｺﾝｸﾘｰﾄ名称2"), 3);
  // An absent name gives -1, since 0 is a valid index.
  EXPECT_EQ(table->FieldIndex("ｺﾝｸﾘｰﾄ名称6"), -1);
  EXPECT_EQ(table->Fields()[0].kind, ParadoxFieldKind::Number);
  EXPECT_EQ(table->Fields()[1].kind, ParadoxFieldKind::Text);
}

TEST_F(PrintAllTables, EveryNumberTypeReadsAsANumber) {
  auto table = ParadoxTable::Open(*dir_ / "types.DB");
  ASSERT_TRUE(table);
  const std::pair<const char*, double> cases[] = {{"短整数", -7}, {"連番", 42}, {"金額", 12.34}, {"ＢＣＤ", -1234.56}};
  for (const auto& [name, value] : cases) {
    const int f = table->FieldIndex(name);
    // Stops here on a missing field, before -1 could index Fields().
    ASSERT_GE(f, 0) << name;
    EXPECT_EQ(table->Fields()[f].kind, ParadoxFieldKind::Number) << name;
    EXPECT_DOUBLE_EQ(table->Number(0, f), value) << name;
  }
  const int date = table->FieldIndex("日付");
  EXPECT_EQ(table->Fields()[date].kind, ParadoxFieldKind::Other);
  EXPECT_EQ(ParadoxTypeName(table->Fields()[date].type), "Date");
  // A field of kind Other reads as 0 without failing, so only its kind tells a date from a real
  // zero.
  EXPECT_EQ(table->Number(0, date), 0);
}

TEST_F(PrintAllTables, RecordOneIsFoundByItsNumberNotItsPosition) {
  std::string error;
  auto rows = ReadWorkTable(*dir_ / "Name.DB", NameTableFields(), &error);
  ASSERT_TRUE(rows) << error;
  ASSERT_EQ(rows->size(), 2u);
  WorkRecord r = NameRecord1(*rows);
  EXPECT_EQ(r.Text(wf::UnitKind), "2");
  EXPECT_EQ(r.Text(FieldName(wf::ConcreteName, 1)), "Ｆｃ24");
  EXPECT_EQ(r.Text(FieldName(wf::ConcreteName, 2)), "ｺﾝｸﾘｰﾄ");
  // The trailing blank belongs to the value: text is not trimmed.
  EXPECT_EQ(r.Text(FieldName(wf::RebarName, 2)), "D10 ");
  EXPECT_EQ(r.Text(FieldName(wf::WeldName, 1)), "D22/D19");
  EXPECT_DOUBLE_EQ(r.Num(wf::TotalFloorArea), 250.75);
  EXPECT_DOUBLE_EQ(r.Num(FieldName(wf::UnitWeight, 1)), 0.995);
  EXPECT_DOUBLE_EQ(r.Num(FieldName(wf::LossRate, 2)), 5.0);
  // With no rows the record still exists and its text is empty, unlike FindLevelRow, which returns
  // null.
  EXPECT_TRUE(NameRecord1({}).Text(wf::UnitKind).empty());
}

TEST_F(PrintAllTables, LevelLookupTakesTheFirstRowInNumberOrder) {
  std::string error;
  auto rows = ReadWorkTable(*dir_ / "ﾚﾍﾞﾙ2.DB", LevelTableFields(), &error);
  ASSERT_TRUE(rows) << error;
  const WorkRecord* r = FindLevelRow(*rows, 4, 99999, 1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Int(wf::RecordNo), 1);
  EXPECT_EQ(r->Int(wf::Places), 2);
  EXPECT_DOUBLE_EQ(r->Num(FieldName(wf::Concrete, 1)), 12.25);
  EXPECT_DOUBLE_EQ(r->Num(FieldName(wf::Weld, 57)), 4);
  // Same first two keys as the hit above; changing only the last from 1 to 2 finds no row.
  EXPECT_EQ(FindLevelRow(*rows, 4, 99999, 2), nullptr);
}

TEST_F(PrintAllTables, AWrongTypeOrAMissingFieldNamesTheField) {
  struct Case {
    std::string path;
    std::vector<std::string> mustContain;
  };
  const Case cases[] = {
      {*dir_ / "dated/Name.DB", {"延床面積", "Date"}},
      {*dir_ / "lacking/Name.DB", {"延床面積", "ありません"}},
      {*dir_ / "none/Name.DB", {"none/Name.DB"}},
      {*dir_ / "garbage.DB", {"garbage.DB"}},
  };
  // Must be written before the loop opens it; the cases above hold only its path.
  test::WriteBytes(*dir_ / "garbage.DB", Bytes(3000, 0x5A));
  for (const Case& c : cases) {
    // Fresh for each case, so a text left by the previous failure cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(ReadWorkTable(c.path, NameTableFields(), &error));
    for (const std::string& part : c.mustContain) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace mirn
