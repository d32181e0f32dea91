// Print-all over projects whose tables hold one number cell that is no
// number (NaN, also with its sign bit set, ±infinity) or lies beyond what a
// project holds (building areas 1e8 m2, amounts 1e12, Integer fields the
// 32-bit range), in every number field kind of "Name.DB" and "ﾚﾍﾞﾙ2.DB",
// stored as Number, Money and BCD: refused naming the project, the table,
// the field and the record, nothing printed. Cells at the limits print as
// they are; merged sums and rebar weights beyond the amount limit are
// refused naming the project whose table took them past it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "printall/currency.h"
#include "printall/print_run.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

class PrintAllCells : public ::testing::Test {
 protected:
  static std::string Fixture(const std::string& sub) { return test::WrittenFixtures("printall-cells") + "/" + sub; }

  // Projects in rows 1, 2, ... (name, folder).
  RunOutcome Run(const std::vector<std::pair<std::string, std::string>>& projects) {
    PrintAllInput in;
    in.rows.resize(21);
    for (std::size_t i = 0; i < projects.size(); ++i) in.rows[i + 1] = {projects[i].first, projects[i].second + "/"};
    in.miscNames = {"雑１", "雑２", "雑３"};
    printed_ = false;
    return RunPrintAll(in, [&](const TProjectListRec&, const TPrintDataRec&) { printed_ = true; }, &trace_);
  }

  // A run refused with one table error whose text is exactly `text`.
  void ExpectRefused(const std::vector<std::pair<std::string, std::string>>& projects, const std::string& text) {
    test::ScopedDialogs dialogs;
    dialogs->Expect({DialogResult::Yes, text, DialogKind::Error, DialogButtons::YesOnly, std::nullopt, false});
    EXPECT_EQ(Run(projects), RunOutcome::TableError);
    EXPECT_FALSE(printed_);
    EXPECT_EQ(dialogs->Shown().size(), 1u);
  }

  RunTrace trace_;
  bool printed_ = false;
};

std::string TableError(const std::string& label, const std::string& table, const std::string& detail) {
  return std::string(kTableOpenError).append("\r\r") + label + " " + table + "\r\r" + detail;
}

// The field kinds of the fixture: which table, which record holds the cell
// and the limit beyond which a value is refused.
enum class Kind { Amount, Area, Integer };

const struct {
  const char* table;  // "name" or "level"
  const char* field;
  Kind kind;
  int record;
} kCells[] = {
    {"name", "建築面積", Kind::Area, 1},      {"name", "延床面積", Kind::Area, 1},
    {"name", "施工面積", Kind::Area, 1},      {"name", "単位重量01", Kind::Amount, 1},
    {"name", "ロス比率01", Kind::Amount, 1},  {"name", "単位重量20", Kind::Amount, 1},
    {"name", "ロス比率20", Kind::Amount, 1},  {"name", "ﾚｺｰﾄﾞ序数", Kind::Integer, 1},
    {"level", "ｺﾝｸﾘｰﾄ1", Kind::Amount, 1},    {"level", "ｺﾝｸﾘｰﾄ5", Kind::Amount, 1},
    {"level", "型枠1", Kind::Amount, 1},      {"level", "型枠5", Kind::Amount, 1},
    {"level", "土工事01", Kind::Amount, 1},   {"level", "土工事10", Kind::Amount, 1},
    {"level", "鉄筋01", Kind::Amount, 2},     {"level", "鉄筋Kg20", Kind::Amount, 1},
    {"level", "圧接01", Kind::Amount, 1},     {"level", "圧接57", Kind::Amount, 2},
    {"level", "ヵ所数", Kind::Integer, 1},    {"level", "集計ﾚﾍﾞﾙ", Kind::Integer, 1},
    {"level", "部材区分", Kind::Integer, 1},  {"level", "階区分", Kind::Integer, 2},
    {"level", "ﾚｺｰﾄﾞ序数", Kind::Integer, 1}, {"level", "ｺﾝｸﾘｰﾄ2", Kind::Amount, 3},
};

// Value tags of the fixture with what the message says of them (%g of the
// value: 1.5 x 10^12 for an amount, 1.5 x 10^8 for an area, 3 x 10^9 for an
// Integer field).
std::string Said(const std::string& tag, Kind kind) {
  if (tag == "nan" || tag == "-nan" || tag == "inf" || tag == "-inf") return "が数値ではありません。";
  std::string shown;
  if (tag == "over" || tag == "-over") {
    shown = kind == Kind::Amount ? "1.5e+12" : kind == Kind::Area ? "1.5e+08" : "3e+09";
    if (tag == "-over") shown = "-" + shown;
  } else {
    shown = "1e+300";
  }
  return "が " + shown + " で、扱える範囲を超えています。";
}

TEST_F(PrintAllCells, ACellThatIsNoNumberOrBeyondItsLimitIsRefusedNamingTableFieldAndRecord) {
  int cases = 0;
  for (const auto& c : kCells) {
    for (const std::string tag : {"nan", "-nan", "inf", "-inf", "-over", "1e300"}) {
      SCOPED_TRACE(std::string(c.table) + " " + c.field + " " + tag);
      const std::string table = std::string(c.table) == "name" ? "Name.DB" : "ﾚﾍﾞﾙ2.DB";
      ExpectRefused({{"壊れた数値", Fixture(std::string("cells/") + c.table + "/" + c.field + "/" + tag)}},
                    TableError("物件 No.001 ［壊れた数値］", table,
                               std::string("項目 ") + c.field + " の " + std::to_string(c.record) + " 件目の値" +
                                   Said(tag, c.kind)));
      EXPECT_TRUE(trace_.merged.levels.empty());
      ++cases;
    }
  }
  EXPECT_EQ(cases, 24 * 6);
}

// The same cells stored in a Money field (NaN, +infinity) and in a BCD field
// (10^13, 14 digits).
TEST_F(PrintAllCells, MoneyAndBcdCellsAreCheckedAlike) {
  ExpectRefused({{"壊れた数値", Fixture("money/ｺﾝｸﾘｰﾄ1/nan")}},
                TableError("物件 No.001 ［壊れた数値］", "ﾚﾍﾞﾙ2.DB", "項目 ｺﾝｸﾘｰﾄ1 の 1 件目の値が数値ではありません。"));
  ExpectRefused({{"壊れた数値", Fixture("money/建築面積/inf")}},
                TableError("物件 No.001 ［壊れた数値］", "Name.DB", "項目 建築面積 の 1 件目の値が数値ではありません。"));
  ExpectRefused({{"壊れた数値", Fixture("bcd/鉄筋01/1e13")}},
                TableError("物件 No.001 ［壊れた数値］", "ﾚﾍﾞﾙ2.DB",
                           "項目 鉄筋01 の 2 件目の値が 1e+13 で、扱える範囲を超えています。"));
}

// Cells at their limits print as they are: 建築面積 10^8 m2 is 10^12 counts
// of 0.0001; ｺﾝｸﾘｰﾄ1 10^12 and 型枠1 -10^12 of member class 1 are ±10^16
// counts; ヵ所数 2,147,483,647 is merged as it is.
TEST_F(PrintAllCells, CellsAtTheLimitsPrintAsTheyAre) {
  test::ScopedDialogs dialogs;
  ASSERT_EQ(Run({{"限界値", Fixture("edge")}}), RunOutcome::Printed);
  EXPECT_TRUE(printed_);
  EXPECT_EQ(trace_.data.BuildingArea.Raw(), 1'000'000'000'000);
  EXPECT_EQ(trace_.data.Concrete[1][1].Raw(), 10'000'000'000'000'000);
  EXPECT_EQ(trace_.data.Formwork[1][1].Raw(), -10'000'000'000'000'000);
  EXPECT_EQ(trace_.data.Weld[1][1].Raw(), 20'000);  // 2 welds
  ASSERT_FALSE(trace_.merged.levels.empty());
  EXPECT_EQ(trace_.merged.levels[0].Num("ヵ所数"), 2147483647.0);
}

// Two projects with 6 x 10^11 of ｺﾝｸﾘｰﾄ1 each in member class 1: the merged
// 1.2 x 10^12 passes the limit when the second is added. A project in m with
// 単位重量01 10^6 kg/m and 10^7 m of 鉄筋01 in all members weighs 10^13 kg.
TEST_F(PrintAllCells, MergedSumsAndWeightsBeyondTheLimitAreRefusedNamingTheProject) {
  ExpectRefused({{"合計A", Fixture("sum/A")}, {"合計B", Fixture("sum/B")}},
                TableError("物件 No.002 ［合計B］", "ﾚﾍﾞﾙ2.DB",
                           "項目 ｺﾝｸﾘｰﾄ1 の合計が 1.2e+12 で、扱える範囲を超えています。"));
  ExpectRefused({{"重量", Fixture("weight")}},
                TableError("物件 No.001 ［重量］", "Name.DB", "項目 単位重量01 の合計が 1e+13 で、扱える範囲を超えています。"));
}

// Amounts never wrap: a value beyond the range gives its nearest end, NaN
// gives 0, and so do quotients and products of extreme amounts.
TEST(PrintAllCurrency, ValuesBeyondTheRangeSaturate) {
  EXPECT_EQ(Currency::FromDouble(std::nan("")).Raw(), 0);
  EXPECT_EQ(Currency::FromDouble(1e300).Raw(), kMax);
  EXPECT_EQ(Currency::FromDouble(-std::numeric_limits<double>::infinity()).Raw(), kMin);
  EXPECT_EQ(Currency::FromDouble(9.2e14).Raw(), 9'200'000'000'000'000'000);  // within: 9.2 x 10^18 counts
  // 10^12 / 0.0001 = 10^16, beyond 922,337,203,685,477.5807.
  EXPECT_EQ((Currency::FromDouble(1e12) / Currency::FromRaw(1)).Raw(), kMax);
  EXPECT_EQ((Currency::FromDouble(-1e12) / Currency::FromRaw(1)).Raw(), kMin);
  EXPECT_EQ((Currency::FromRaw(kMax / 2) * 100).Raw(), kMax);
  EXPECT_EQ((Currency::FromRaw(kMax / 2) * -100).Raw(), kMin);
  EXPECT_EQ((Currency::FromDouble(1.5) * 4).Raw(), 60'000);  // 1.5 x 4 = 6
}

}  // namespace
}  // namespace mirn
