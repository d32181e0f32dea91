// The merge of the projects' names and level totals, the money type and the
// print data, on records built in memory.
#include <gtest/gtest.h>

#include "printall/currency.h"
#include "printall/merge.h"
#include "printall/print_data.h"
#include "printall_test_support.h"

namespace mirn {
namespace {

using test::kMisc;

// Builds a project's name record straight from lists of names. The vectors count from 0 and the
// fields from 1, so concrete[0] lands in slot 1. Slots past the end of a list are left unset and
// read back as empty text, which the merge takes as free.
WorkRecord NameRec(const std::string& unit, std::vector<std::string> concrete, std::vector<std::string> rebar = {},
                   std::vector<std::string> welds = {}) {
  WorkRecord r;
  r.SetNum(wf::RecordNo, 1);
  r.SetText(wf::UnitKind, unit);
  for (std::size_t i = 0; i < concrete.size(); ++i) r.SetText(FieldName(wf::ConcreteName, int(i) + 1), concrete[i]);
  for (std::size_t i = 0; i < rebar.size(); ++i) r.SetText(FieldName(wf::RebarName, int(i) + 1), rebar[i]);
  for (std::size_t i = 0; i < welds.size(); ++i) r.SetText(FieldName(wf::WeldName, int(i) + 1), welds[i]);
  return r;
}

// The defaults describe a row the level merge takes up: level 4, floor class 99999. A member class
// of 99999 marks the row for all members together. Tests pass level 3 to get a row that has to be
// passed over.
WorkRecord LevelRow(int recNo, int memberClass, int level = 4, int floorClass = 99999) {
  WorkRecord r;
  r.SetNum(wf::RecordNo, recNo);
  r.SetNum(wf::Level, level);
  r.SetNum(wf::MemberClass, memberClass);
  r.SetNum(wf::FloorClass, floorClass);
  return r;
}

// Reads count slots from slot 1, filled or not. Asking for one slot more than the names expected
// gives a trailing empty text, which proves that nothing was written behind the last name.
std::vector<std::string> Slots(const WorkRecord& r, const char* stem, int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.push_back(r.Text(FieldName(stem, i)));
  return out;
}

// The number is padded to the width its family needs: one digit for concrete and formwork, two for
// rebar, earthwork and welds, three for floor names. A wrong width gives a field name that is in
// no table, so the padding is part of the stored format.
TEST(PrintAllFieldNames, NumberedFamiliesCarryTheirWidths) {
  EXPECT_EQ(FieldName(wf::ConcreteName, 1), "ｺﾝｸﾘｰﾄ名称1");
  EXPECT_EQ(FieldName(wf::RebarName, 1), "鉄筋名称01");
  EXPECT_EQ(FieldName(wf::FloorName, 1), "階名称001");
  EXPECT_EQ(FieldName(wf::Earthwork, 10), "土工事10");
  EXPECT_EQ(FieldName(wf::Weld, 57), "圧接57");
  EXPECT_EQ(FieldName(wf::Formwork, 5), "型枠5");
  EXPECT_EQ(NameTableFields().size(), 235u);
  EXPECT_EQ(LevelTableFields().size(), 127u);
}

// Names are compared without regard to character width or trailing blanks: "D13 " and "Ｄ１３" are
// one kind. The slot keeps the spelling that came first, blank included, and D16, new in the
// second project, takes the next free slot 3.
TEST(PrintAllNameMerge, SameKindSharesASlotAndKeepsTheFirstText) {
  WorkRecord merged;
  Name_DataSyukei(merged, NameRec("2", {"Fc21"}, {"D13 ", "D10"}));
  Name_DataSyukei(merged, NameRec("1", {"Ｆｃ２１"}, {"Ｄ１３", "D16"}));
  EXPECT_EQ(Slots(merged, wf::RebarName, 4), (std::vector<std::string>{"D13 ", "D10", "D16", ""}));
  EXPECT_EQ(Slots(merged, wf::ConcreteName, 2), (std::vector<std::string>{"Fc21", ""}));
  EXPECT_EQ(merged.Text(wf::UnitKind), "1");  // the last project's
  // The flag texts hold one character per slot, 20 for rebar and 57 for welds. The name merge
  // leaves them at zeros; the ones are set later by Lvl2_DataSyukei.
  EXPECT_EQ(merged.Text(wf::RebarFlags), std::string(20, '0'));
  EXPECT_EQ(merged.Text(wf::WeldFlags), std::string(57, '0'));
}

// Concrete has five slots. A, B, C and D take four, and the two further kinds E and F cannot both
// fit, so slot 5 becomes その他 and neither name is kept.
TEST(PrintAllNameMerge, AFullFamilyCollectsNewKindsUnderSonota) {
  WorkRecord merged;
  Name_DataSyukei(merged, NameRec("2", {"A", "B", "C"}));
  Name_DataSyukei(merged, NameRec("2", {"D", "E", "F"}));
  EXPECT_EQ(Slots(merged, wf::ConcreteName, 5), (std::vector<std::string>{"A", "B", "C", "D", "その他"}));
  // A project with fewer kinds leaves the merged names alone.
  Name_DataSyukei(merged, NameRec("2", {"A"}));
  EXPECT_EQ(merged.Text(FieldName(wf::ConcreteName, 5)), "その他");
  // The limit itself: exactly five kinds fill the family without overflowing, so E keeps its own
  // name in slot 5, and a later project that brings nothing new does not change that.
  WorkRecord full;
  Name_DataSyukei(full, NameRec("2", {"A", "B", "C", "D", "E"}));
  Name_DataSyukei(full, NameRec("2", {"A"}));
  EXPECT_EQ(full.Text(FieldName(wf::ConcreteName, 5)), "E");
}

TEST(PrintAllNameMerge, AreasAddUp) {
  WorkRecord merged, a = NameRec("2", {}), b = NameRec("2", {});
  a.SetNum(wf::BuildingArea, 100.25);
  b.SetNum(wf::BuildingArea, 50.5);
  b.SetNum(wf::TotalFloorArea, 7);
  Name_DataSyukei(merged, a);
  Name_DataSyukei(merged, b);
  EXPECT_DOUBLE_EQ(merged.Num(wf::BuildingArea), 150.75);
  EXPECT_DOUBLE_EQ(merged.Num(wf::TotalFloorArea), 7);
}

// Slot texts before and after the sort, both from slot 1. The expected list may be longer than the
// input, so that the slot behind the last name is checked to be empty too.
struct SortCase {
  std::vector<std::string> in;
  std::vector<std::string> out;
};

// Covers the order of the kinds of text: diameters, then その他, then kanji, with free slots moved to
// the end even when they lay between names.
TEST(PrintAllNameSort, RebarSlotsSortWithSonotaBeforeKanjiAndEmptiesLast) {
  const SortCase cases[] = {
      {{"D25", "D10", "その他", "D13"}, {"D10", "D13", "D25", "その他", ""}},
      {{"鉄", "その他", "D10"}, {"D10", "その他", "鉄", ""}},
      {{"", "D19", "", "D16"}, {"D16", "D19", "", ""}},
      // Full-width capitals come before full-width small letters.
      {{"d10", "D13"}, {"D13", "d10", ""}},
  };
  for (const SortCase& c : cases) {
    WorkRecord merged = NameRec("2", {}, c.in);
    // Each name gets its original slot number as unit weight, which makes a move traceable. In the
    // first case D10 starts in slot 2 with weight 2 and has to arrive in slot 1 still carrying 2.
    for (std::size_t i = 0; i < c.in.size(); ++i)
      merged.SetNum(FieldName(wf::UnitWeight, int(i) + 1), double(i + 1));
    Name_Data_Sort(merged);
    EXPECT_EQ(Slots(merged, wf::RebarName, int(c.out.size())), c.out);
    // The numbers travel with their names.
    for (int i = 1; i <= int(c.out.size()); ++i) {
      const std::string name = merged.Text(FieldName(wf::RebarName, i));
      // Free slots are skipped because they cannot be traced: the third case has two of them, and
      // in the others the empty text is not in the input, so the search would return the end
      // position.
      if (name.empty()) continue;
      // The lookup works because no name occurs twice within one case; the position found plus 1
      // is the slot the name started in.
      auto at = std::find(c.in.begin(), c.in.end(), name) - c.in.begin();
      EXPECT_DOUBLE_EQ(merged.Num(FieldName(wf::UnitWeight, i)), double(at + 1)) << name;
    }
  }
}

// A name with a slash counts as a pair and goes behind the plain diameters. The lone "/" shows
// that the slash decides: by character code it would come before "D19", yet it is expected after
// "D25/D22".
TEST(PrintAllNameSort, WeldPairsSortAfterPlainNamesAndBeforeSonota) {
  WorkRecord merged = NameRec("2", {}, {}, {"その他", "D25/D22", "D22", "/", "D19"});
  Name_Data_Sort(merged);
  EXPECT_EQ(Slots(merged, wf::WeldName, 6), (std::vector<std::string>{"D19", "D22", "D25/D22", "/", "その他", ""}));
}

// Two projects with classes 1 and 4, then 7, then 9: rows numbered in the
// order first needed.
TEST(PrintAllLevelMerge, RowsAreNumberedAsFirstNeeded) {
  // One MergedTables is carried through four projects, so later calls find the rows that earlier
  // ones added.
  MergedTables merged;
  auto project = [](std::vector<int> classes) {
    std::vector<WorkRecord> rows;
    // The projects' own record numbers count down from 10, so the ascending numbers 1, 2, 3 in the
    // result cannot be copies of them.
    int no = 10;
    for (int k : classes) rows.push_back(LevelRow(no--, k));
    rows.push_back(LevelRow(50, 3, 3));  // another level: ignored
    return rows;
  };
  const WorkRecord names = NameRec("2", {});
  // The names are merged before any level row, because the level merge works against the merged
  // name record.
  Name_DataSyukei(merged.name, names);
  Lvl2_DataSyukei(merged, names, project({1, 4}), kMisc);
  // Classes 1 and 4 already have rows and are added to those; the all-members class is new and
  // gets number 3.
  Lvl2_DataSyukei(merged, names, project({1, 4, 99999}), kMisc);
  Lvl2_DataSyukei(merged, names, project({7}), kMisc);
  Lvl2_DataSyukei(merged, names, project({9, 13}), kMisc);
  std::vector<std::pair<int, int>> got;
  for (const WorkRecord& r : merged.levels) got.push_back({r.Int(wf::MemberClass), r.Int(wf::RecordNo)});
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 1}, {4, 2}, {99999, 3}, {7, 4}, {9, 5}, {13, 6}}));
  // The member name is derived from the class, as LevelRow sets none: class 4 gives a fixed text,
  // class 13 one of the misc names passed in, and the all-members row stays without a name.
  EXPECT_EQ(merged.levels[1].Text(wf::MemberName), "地中大梁");
  EXPECT_EQ(merged.levels[5].Text(wf::MemberName), "雑A");
  EXPECT_EQ(merged.levels[2].Text(wf::MemberName), "");
  EXPECT_EQ(merged.levels[0].Int(wf::ItemNo), 99999);
}

// The same name can sit in different slots in two projects, so amounts cannot be added slot by
// slot. B is slot 2 in p1 and slot 3 in p2: its 30 has to join the 2 in merged slot 2.
TEST(PrintAllLevelMerge, AmountsMoveToTheSlotOfTheSameNameAndOverflowSums) {
  MergedTables merged;
  WorkRecord p1 = NameRec("2", {"A", "B", "C", "D", "E"}, {"D13"});
  WorkRecord p2 = NameRec("2", {"F", "G", "B"}, {"D10", "Ｄ１３"});
  Name_DataSyukei(merged.name, p1);
  Name_DataSyukei(merged.name, p2);
  // The sort has to come before the level merge. It gets the name record alone, so sorting
  // afterwards would move names away from amounts already stored in the level rows.
  Name_Data_Sort(merged.name);
  // These are ASSERTs because the amounts checked below mean nothing if the names lie in other
  // slots.
  ASSERT_EQ(Slots(merged.name, wf::ConcreteName, 5), (std::vector<std::string>{"A", "B", "C", "D", "その他"}));
  ASSERT_EQ(Slots(merged.name, wf::RebarName, 2), (std::vector<std::string>{"D10", "D13"}));
  // The rebar weight is set to twice the amount, so a weight that did not follow its amount would
  // show: D13 has 7 and 1000, which gives 1007 and 2 × 1007 = 2014.
  auto row = [](std::vector<double> conc, std::vector<double> rebar) {
    WorkRecord r = LevelRow(1, 2);
    for (std::size_t i = 0; i < conc.size(); ++i) r.SetNum(FieldName(wf::Concrete, int(i) + 1), conc[i]);
    for (std::size_t i = 0; i < rebar.size(); ++i) {
      r.SetNum(FieldName(wf::Rebar, int(i) + 1), rebar[i]);
      r.SetNum(FieldName(wf::RebarKg, int(i) + 1), rebar[i] * 2);
    }
    // Earthwork has no names to match by, so its slots are added number by number: 1.5 + 1.5 = 3.
    r.SetNum(FieldName(wf::Earthwork, 10), 1.5);
    return r;
  };
  Lvl2_DataSyukei(merged, p1, {row({1, 2, 3, 4, 5}, {7})}, kMisc);
  Lvl2_DataSyukei(merged, p2, {row({10, 20, 30}, {100, 1000})}, kMisc);
  const WorkRecord& m = merged.levels.at(0);
  // F and G have no slot: both go to その他 with E.
  EXPECT_DOUBLE_EQ(m.Num(FieldName(wf::Concrete, 5)), 5 + 10 + 20);
  EXPECT_DOUBLE_EQ(m.Num(FieldName(wf::Concrete, 2)), 2 + 30);
  EXPECT_DOUBLE_EQ(m.Num(FieldName(wf::Rebar, 1)), 100);     // D10
  EXPECT_DOUBLE_EQ(m.Num(FieldName(wf::Rebar, 2)), 1007);    // D13 / Ｄ１３
  EXPECT_DOUBLE_EQ(m.Num(FieldName(wf::RebarKg, 2)), 2014);
  EXPECT_DOUBLE_EQ(m.Num(FieldName(wf::Earthwork, 10)), 3);
}

// The last two members are expectations. After the level merge the merged record's unit weight
// field holds the total weight, and its loss rate field holds that weight with the loss added.
struct WeightCase {
  const char* unit;
  double amount;
  double unitWeight;
  double lossRate;
  double net;
  double withLoss;
};

// In m the weight is 1000 × 0.995 = 995, and a loss of 3 percent makes it 995 × 1.03 = 1024.85. An
// empty unit kind is treated like m: 200 × 3.98 = 796.
TEST(PrintAllLevelMerge, WeightsAndFlagsFromTheAllMembersRow) {
  const WeightCase cases[] = {
      {"1", 1000, 0.995, 3, 1000, 1030},      // kg: the amount itself
      {"2", 1000, 0.995, 3, 995, 1024.85},    // m: times the unit weight
      {"", 200, 3.98, 0, 796, 796},
  };
  for (const WeightCase& c : cases) {
    MergedTables merged;
    WorkRecord p = NameRec(c.unit, {}, {"D13", "D16"}, {"D19", "D22", "D25"});
    p.SetNum(FieldName(wf::UnitWeight, 1), c.unitWeight);
    p.SetNum(FieldName(wf::LossRate, 1), c.lossRate);
    Name_DataSyukei(merged.name, p);
    WorkRecord all = LevelRow(1, 99999);
    all.SetNum(FieldName(wf::Rebar, 1), c.amount);
    // An amount in weld slot 3 is what turns the third character of the weld flags to 1; D19 and
    // D22 are named but have no amount and stay 0.
    all.SetNum(FieldName(wf::Weld, 3), 2);
    Lvl2_DataSyukei(merged, p, {all}, kMisc);
    // A second project that names D16 with a zero amount leaves its flag 0.
    WorkRecord q = NameRec(c.unit, {}, {"D16"});
    Lvl2_DataSyukei(merged, q, {LevelRow(1, 99999)}, kMisc);
    // A tolerance is needed since factors such as 0.995 and 1.03 have no exact binary form.
    EXPECT_NEAR(merged.name.Num(FieldName(wf::UnitWeight, 1)), c.net, 1e-9) << c.unit;
    EXPECT_NEAR(merged.name.Num(FieldName(wf::LossRate, 1)), c.withLoss, 1e-9) << c.unit;
    EXPECT_EQ(merged.name.Text(wf::RebarFlags), "1" + std::string(19, '0')) << c.unit;
    EXPECT_EQ(merged.name.Text(wf::WeldFlags), "001" + std::string(54, '0'));
  }
}

TEST(PrintAllCurrency, SumsAreExactAndQuotientsRoundHalfToEven) {
  Currency sum;
  // In double arithmetic ten times 0.1 does not give exactly 1. Here each 0.1 is 1000 whole counts
  // of 0.0001, so the sum is exactly 10000 counts.
  for (int i = 0; i < 10; ++i) sum += Currency::FromDouble(0.1);
  EXPECT_EQ(sum.Raw(), 10000);
  EXPECT_EQ(Currency::FromDouble(1.23456).Raw(), 12346);
  EXPECT_EQ(Currency::FromDouble(-2.5).Raw(), -25000);
  EXPECT_EQ((Currency::FromInt(100) / Currency::FromInt(3)).Text(), "33.3333");
  EXPECT_EQ((Currency::FromInt(-100) / Currency::FromInt(3)).Text(), "-33.3333");
  // 0.00005 is a tie: to the even 0.0000 and 0.0002 for 0.00015.
  EXPECT_EQ((Currency::FromRaw(1) / Currency::FromInt(2)).Raw(), 0);
  EXPECT_EQ((Currency::FromRaw(3) / Currency::FromInt(2)).Raw(), 2);
  EXPECT_EQ((Currency::FromRaw(-3) / Currency::FromInt(2)).Raw(), -2);
  // A product is rounded by the same rule: 5 counts × 0.5 is 2.5 counts, which goes to the even 2,
  // where rounding half up would give 3.
  EXPECT_EQ((Currency::FromRaw(5) * Currency::FromDouble(0.5)).Raw(), 2);
  // Division by zero yields 0 instead of failing.
  EXPECT_EQ((Currency::FromInt(1) / Currency()).Raw(), 0);
}

// The project numbers come from the packed position and not from the row: rows 7 and 12 become 01
// and 02. The second folder has 104 bytes and is cut to 80.
TEST(PrintAllPrintData, ListEntriesArePackedFromOne) {
  std::vector<ProjectRow> rows(21);
  rows[7] = {"七番", "/p/seven/"};
  rows[12] = {"十二番", "/p/" + std::string(100, 'x') + "/"};
  TProjectListRec list;
  Print_NameMove(rows, list);
  EXPECT_EQ(list.Title, "選択物件一覧表");
  EXPECT_EQ(list.Entries[0].ProjectNo, "01");
  EXPECT_EQ(list.Entries[0].ProjectName, "七番");
  EXPECT_EQ(list.Entries[1].ProjectNo, "02");
  EXPECT_EQ(list.Entries[1].ProjectFolder.size(), 80u);
  EXPECT_EQ(list.Entries[2].ProjectNo, "");
}

// The slot is taken from the member class and not from the row's place in the table, which is why
// class 9 comes first and class 2 after the all-members row. The two-character unit kind is cut to
// its first character.
TEST(PrintAllPrintData, MovesMemberClassRowsIntoTheirSlots) {
  MergedTables merged;
  merged.name.SetText(wf::UnitKind, "12");
  merged.name.SetNum(wf::TotalFloorArea, 250.75);
  merged.name.SetText(FieldName(wf::RebarName, 1), "D10");
  merged.name.SetNum(FieldName(wf::LossRate, 1), 1030);
  merged.name.SetText(wf::RebarFlags, "01" + std::string(18, '0'));
  // The all-members row and the level 3 row both carry 999, a value that would stand out if either
  // were moved into a slot.
  WorkRecord r9 = LevelRow(1, 9), r2 = LevelRow(2, 2), all = LevelRow(3, 99999), other = LevelRow(4, 5, 3);
  r9.SetNum(FieldName(wf::Concrete, 1), 1.23456);
  r9.SetNum(FieldName(wf::RebarKg, 1), 1.5);
  // Kinds 1 and 20 are the two ends of the rebar family; the total of class 9 has to include both:
  // 1.5 + 2.25 = 3.75.
  r9.SetNum(FieldName(wf::RebarKg, 20), 2.25);
  r2.SetNum(FieldName(wf::Weld, 57), 4);
  all.SetNum(FieldName(wf::Concrete, 1), 999);
  other.SetNum(FieldName(wf::Concrete, 1), 999);
  merged.levels = {r9, all, r2, other};
  TPrintDataRec data;
  Print_DataMove(merged, data);
  EXPECT_EQ(data.Empty, 0);
  EXPECT_EQ(data.UnitKind, "1");
  EXPECT_EQ(data.Title, "総集計表");
  EXPECT_EQ(data.TotalFloorArea.Text(), "250.7500");
  EXPECT_EQ(data.Concrete[1][9].Raw(), 12346);
  EXPECT_EQ(data.RebarKgTotal[9].Text(), "3.7500");
  EXPECT_EQ(data.Weld[57][2].Text(), "4.0000");
  EXPECT_EQ(data.Concrete[1][5].Raw(), 0);
  EXPECT_EQ(data.LossRates[1].Text(), "1030.0000");
  EXPECT_EQ(data.RebarFlags[2], 1);
  EXPECT_EQ(data.RebarFlags[1], 0);

  MergedTables none;
  // Neither row fills a slot, so the record counts as empty. The same data record is used again,
  // which shows that Empty is set back to 1 after it was 0.
  none.levels = {LevelRow(1, 1, 3), LevelRow(2, 99999)};
  Print_DataMove(none, data);
  EXPECT_EQ(data.Empty, 1);
  EXPECT_EQ(data.Concrete[1][1].Raw(), 0);
}

}  // namespace
}  // namespace mirn
