// The gathering of the earthwork floors on project folders written by the
// fixture writer ("gathering-fixtures"): excavation, gravel-bed and blinding
// rows, embankment, basement surplus soil and the run's lines, formula items,
// lower items, the floor walk of the first opening and the reload command.
#include <gtest/gtest.h>

#include <memory>

#include "core/floor_table.h"
#include "core/project_header.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "totals/totals_gathering.h"
#include "totals_fixtures.h"

using namespace mirn;
using namespace mirn::totals;

namespace {

// One detail row as plain text, so that expected tables can be written as literals. The floor is
// not part of it, so tests that care about the floor check it separately.
struct RowText {
  std::string name, formula, multiplier, result, memo;
  int part = 0;
};

RowText TextOf(const TAddDetailRec& r) {
  return {r.Name(), r.Formula(), r.Multiplier(), r.Result(), r.Memo(), r.Part()};
}

void ExpectRows(const DetailRows& rows, const std::vector<RowText>& expected, const std::string& what) {
  // A size mismatch leaves this helper at once, which keeps the loop from reading past the end of
  // expected. The calling test still goes on, so code that indexes rows afterwards needs its own
  // check.
  ASSERT_EQ(rows.size(), expected.size()) << what;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    RowText got = TextOf(rows[i]);
    const RowText& e = expected[i];
    EXPECT_EQ(got.name, e.name) << what << " row " << i;
    EXPECT_EQ(got.formula, e.formula) << what << " row " << i;
    EXPECT_EQ(got.multiplier, e.multiplier) << what << " row " << i;
    EXPECT_EQ(got.result, e.result) << what << " row " << i;
    EXPECT_EQ(got.memo, e.memo) << what << " row " << i;
    EXPECT_EQ(got.part, e.part) << what << " row " << i;
  }
}

using test::Names;

// Builds an expectation that also pins the kind of dialog. When the caller leaves out buttons, the
// optional stays empty and no button set is named.
DialogExpectation Expectation(DialogResult answer, const std::string& text, DialogKind kind,
                              std::optional<DialogButtons> buttons = std::nullopt) {
  DialogExpectation e;
  e.answer = answer;
  e.text = text;
  e.kind = kind;
  e.buttons = buttons;
  return e;
}

// A calculation that writes nothing: the result files of the fixture stay.
struct StubCalculation {
  // These fields record what the gathering passed in: the number of runs, the floor of each run in
  // order, and a copy of the host from the latest run, which replaces the one before.
  int runs = 0;
  calc::CalcHost lastHost;
  std::vector<int> floors;
  calc::RunStatus status = calc::RunStatus::Completed;
  FloorCalculation Hook() {
    // The hook captures this, so the stub must outlive every object that holds the hook. It reads
    // status when it is called, so a test may still change the status after handing the hook out.
    return [this](const calc::CalcInputs& in, const calc::CalcHost& host) {
      ++runs;
      floors.push_back(in.Floor);
      lastHost = host;
      calc::RunResult r;
      r.status = status;
      return r;
    };
  }
};

// Runs the gathering on real project files. The fixture folders are written once per suite into
// src_, and each test works on its own copy under work_, so a test may damage files without
// touching the others. state_ is the input, target_ receives the rows, and stub_ takes the place
// of the calculation.
class GatheringTest : public ::testing::Test {
 protected:
  // The derived model fixture inherits this, so the writer runs again for that suite. This works
  // because the teardown has deleted the earlier folder object and cleared the pointer.
  static void SetUpTestSuite() {
    src_ = new test::TempDir;
    test::RunFixtureWriter({"gathering-fixtures", src_->path()});
  }
  static void TearDownTestSuite() {
    delete src_;
    src_ = nullptr;
  }
  // A fresh copy of a fixture folder as the working folder of the state.
  void Prepare(const std::string& sub) {
    const std::string to = work_ / sub;
    files::CreateFolder(to);
    for (const auto& e : files::ListFiles(*src_ / sub)) files::CopyFile(*src_ / sub + "/" + e.name, to + "/" + e.name);
    files::CreateFolder(work_ / "shared");
    // The trailing slash matters, because file names are appended directly to the path, as in
    // WorkPath + "EEExca1.mrn".
    state_.WorkPath = to + "/";
    state_.SharedPath = work_ / "shared" + "/";
    // The header has to be read first, since the floor names are built from its basement, floor
    // and penthouse counts.
    ASSERT_TRUE(ReadProjectHeaderFile(to + "/Bukken.mrn", state_.ProjectHeader));
    auto& h = state_.ProjectHeader;
    ASSERT_TRUE(BuildFloorNames(state_.FloorNames, state_.FloorCount, h.Basements(), h.Floors(), h.Penthouses()));
    ASSERT_TRUE(ReadLowerItemFile(to + "/RangeBelowItem.mrn", state_.LowerItems));
    // Starting from an empty target lets one test call Prepare several times without rows carrying
    // over. The default items fill the front of the list, and NextFreeItem points just behind
    // them.
    target_ = GatheredTotals{};
    target_.ItemList = DefaultAddItems();
    target_.NextFreeItem = static_cast<int>(target_.ItemList.size());
  }
  // Each call gives a new object working on the same state_ and target_. The rows end up in
  // target_, while messages, options and prefixes are reached through the returned object.
  std::unique_ptr<TotalsGathering> Gathering() {
    return std::make_unique<TotalsGathering>(state_, target_, stub_.Hook());
  }
  const DetailRows& Rows(int item) const { return target_.DetailLists[static_cast<std::size_t>(item)]; }

  static test::TempDir* src_;
  test::TempDir work_;
  ProgramState state_;
  GatheredTotals target_;
  StubCalculation stub_;
};
test::TempDir* GatheringTest::src_ = nullptr;

TEST_F(GatheringTest, ExcavationGravelBedAndBlindingRowsOfAFloor) {
  Prepare("floor");
  auto g = Gathering();
  // The loaders take the floor from state_.CurrentFloor, so a test that calls one directly must
  // set it first. GatherFloor takes the floor as an argument instead.
  state_.CurrentFloor = 1;
  g->LoadExcavationResults();

  // Mass excavations first, then each code by grid indices, ties in file order; code 150 dropped.
  std::vector<std::string> order;
  for (const auto& e : target_.ExcaList) order.push_back(e.name());
  EXPECT_EQ(order, (std::vector<std::string>{"総掘", "F1", "F1", "F1", "F3布", "F2", "ZS1", "DS1", "すき取"}));
  EXPECT_EQ(g->Messages(), std::vector<std::string>{"データ変換に失敗しました。"});
  // The count stays at the ten elements of the file, although the list above holds nine after code
  // 150 was dropped. It must not be used as the size of ExcaList.
  EXPECT_EQ(target_.ExcaCount, 10);
  // The flag tells whether the value beside it counts. Both are handed on to the calculation run.
  EXPECT_EQ(g->TotalsRecValueSet, 1);
  EXPECT_FLOAT_EQ(g->TotalsRecValue, -0.3f);

  // Eight rows for nine elements, because すき取 goes to its own item. A rectangular footing
  // multiplies both sides and the depth, 2 x 3 x 1.5 = 9.000, while an irregular one starts from
  // its area and adds 異形 to the memo.
  ExpectRows(Rows(kExcavationItem),
             {{"総掘", "50.000*1.500", "1", "75.000", "(MirnKT)#4", 12},
              {"F1", "2.000*3.000*1.500", "1", "9.000", "(MirnKT)#2", 1},
              {"F1", "2.000*3.000*1.500", "1", "9.000", "(MirnKT)#2", 1},  // the duplicate
              {"F1", "2.000*3.000*1.000", "1", "6.000", "(MirnKT)#1", 1},  // P0-P1 along y
              {"F3布", "4.000*1.200", "1", "4.800", "(MirnKT)#8異形", 1},
              {"F2", "2.000*1.000", "1", "2.000", "(MirnKT)#5異形", 1},  // turned by 45 degrees
              {"ZS1", "2.000*2.000*0.400", "1", "1.600", "(MirnKT)#10", 4},
              {"DS1", "5.000*2.000*0.400", "1", "4.000", "(MirnKT)#3", 4}},
             "根切");
  // Named like an item: its own item, depth without the excavation below.
  ExpectRows(Rows(kStrippingItem), {{"すき取", "10.000*0.300", "1", "3.000", "(MirnKT)#6", 96}}, "すき取");
  // An element without gravel still gets a row, with an empty formula and 0.00, so the first nine
  // rows stand in the order of ExcaList. The duplicate F1 is such a zero row, which keeps its bed
  // from counting twice. Results are rounded to two decimals: 1.6 x 1.6 x 0.1 = 0.256 gives 0.26.
  // The multiplier is applied too: W1 is 6 x 0.3 x 0.1 x 2 = 0.36.
  ExpectRows(Rows(kGravelItem),
             {{"総掘", "", "1", "0.00", "(MirnKT)#4", 12},
              {"F1", "2.2*3.2*0.1", "1", "0.70", "(MirnKT)#2", 1},
              {"F1", "", "1", "0.00", "(MirnKT)#2", 1},
              {"F1", "2.2*3.2*0.1", "1", "0.70", "(MirnKT)#1", 1},  // footings search from the start
              {"F3布", "4*0.1", "1", "0.40", "(MirnKT)#8異形", 1},  // by "[#3.4]"
              {"F2", "1.6*1.6*0.1", "1", "0.26", "(MirnKT)#5異形", 1},
              {"ZS1", "4*0.1", "1", "0.40", "(MirnKT)#10", 4},  // Z1, past the wall-prefixed ZW9
              {"(土間)DS1", "10*0.1", "1", "1.00", "(MirnKT)#3", 4},
              {"すき取", "", "1", "0.00", "(MirnKT)#6", 96},
              {"W1", "6*0.3*0.1", "2", "0.36", "", 5}},  // walls without elements
             "地業");
  // The rows stand in the same order as the gravel rows, but gravel and blinding are decided
  // separately: F2 and ZS1 have gravel above and a zero row here. DS1 carries no (土間) prefix in
  // this item.
  ExpectRows(Rows(kBlindingItem),
             {{"総掘", "", "1", "0.00", "(MirnKT)#4", 12},
              {"F1", "2.2*3.2*0.05", "1", "0.35", "(MirnKT)#2", 1},
              {"F1", "", "1", "0.00", "(MirnKT)#2", 1},
              {"F1", "2.2*3.2*0.05", "1", "0.35", "(MirnKT)#1", 1},
              {"F3布", "4*0.05", "1", "0.20", "(MirnKT)#8異形", 1},
              {"F2", "", "1", "0.00", "(MirnKT)#5異形", 1},
              {"ZS1", "", "1", "0.00", "(MirnKT)#10", 4},
              {"DS1", "10*0.05", "1", "0.50", "(MirnKT)#3", 4},
              {"すき取", "", "1", "0.00", "(MirnKT)#6", 96},
              {"W1", "6*0.3*0.05", "1", "0.09", "", 5}},
             "均しコンクリート");
  for (int item : {kExcavationItem, kGravelItem, kBlindingItem}) {
    // ExpectRows does not compare floors, so they are checked here for the three lists.
    for (const auto& r : Rows(item)) EXPECT_EQ(r.Floor(), 1);
  }
}

TEST_F(GatheringTest, DomaOptionsMarkGravelRowsOfSlabsAndMatSlabs) {
  Prepare("floor");
  auto g = Gathering();
  // Must be set before loading, because the mark is written into the row's name as the row is
  // made. In the test above, with the options untouched, DS1 is marked and ZS1 is not.
  g->Doma = DomaOptions{false, true, false};  // every slab, D or not
  state_.CurrentFloor = 1;
  g->LoadExcavationResults();
  auto names = Names(Rows(kGravelItem));
  EXPECT_EQ(names[6], "(土間)ZS1");
  EXPECT_EQ(names[7], "(土間)DS1");
  // The options reach gravel names only; the blinding row of the same slab keeps its plain name.
  EXPECT_EQ(Names(Rows(kBlindingItem))[7], "DS1");
}

TEST_F(GatheringTest, MiscSetOfElementNames) {
  Prepare("floor");
  auto g = Gathering();
  // The slot decides which kind a prefix serves. The first and third entries, Z and Y, match kind
  // 6, and the second, ZW, matches kind 7. Sets holds the result at the same index, so YS1 gives
  // 3.
  g->MiscPrefixes.Prefixes = {"Z", "ZW", "Y", ""};
  g->MiscPrefixes.Sets = {1, 2, 3, 0};
  // Letter case does not matter, and a tail of <#2 still matches, while <#* and ># give 0. A name
  // whose prefix belongs to another kind also gives 0, as ZS1 does for kinds 5 and 7.
  const struct {
    const char* name;
    int kind;
    int set;
  } cases[] = {
      {"ZS1", 6, 1}, {"zs1", 6, 1},      {"YS1", 6, 3},   {"ZS1<#2", 6, 1}, {"ZS1<#*", 6, 0}, {"ZS1>#", 6, 0},
      {"ZW1", 7, 2}, {"ZS1", 7, 0},      {"ZS1", 5, 0},   {"AS1", 6, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(g->MiscSetOfExcaName(c.name, c.kind), c.set) << c.name << " " << c.kind;
  // The second prefix counts only with the first configured.
  g->MiscPrefixes.Prefixes = {"", "", "Y", ""};
  EXPECT_EQ(g->MiscSetOfExcaName("YS1", 6), 0);
}

TEST_F(GatheringTest, EmbankmentBasementSurplusAndTheRunsLines) {
  Prepare("floor");
  auto g = Gathering();
  // Set before the floor is gathered, so that the run receives it; the host is checked for it
  // below.
  g->ZandoMode = 1;
  g->GatherFloor(1);

  // Three sources follow one another: the areas of the plan, the lines of the run's result file
  // and the formula items. The building areas are subtracted from the site, so the first three
  // rows leave 150 - 30 - 6 = 114.
  ExpectRows(Rows(kEmbankmentItem),
             {{"敷地全体", "500.00*0.30", "1", "150.000", "(MirnKT)", 12},
              {"建築面積", "-100.00*0.30", "1", "-30.000", "(MirnKT)", 12},
              {"建築面積", "-20.00*0.30", "1", "-6.000", "(MirnKT)", 12},
              {"F1", "0.5", "1", "0.50", "(Mirn)#7", 1},
              {"FB", "20", "1", "20.000", "(Mirn計算式)", 1}},
             "盛土");
  const auto& surplus = Rows(kSurplusItem);
  // The slice below needs at least six rows, since moving an iterator past the end is undefined.
  // Later rows, such as those of the formula items, are left out of this comparison.
  ASSERT_GE(surplus.size(), 6u);
  ExpectRows(DetailRows(surplus.begin(), surplus.begin() + 6),
             {{"ｷｿ階残土1", "30.00*2.00", "1", "60.00", "", 12},  // the zero record uses no number
              {"ｷｿ階残土2", "10.00*1.50", "1", "15.00", "", 12},
              {"F1", "2.0*2.0*0.8", "1", "3.20", "#7", 1},  // the first 1201 line only
              {"総掘部F1", "1*1", "1", "1.00", "7", 1},
              {"FG1", "6*0.5*1.0", "1", "3.00", "(X1)", 2},  // girder tag with ".."
              {"FG2", "6*0.4*1.0", "1", "2.40", "#[#2.1]", 2}},
             "残土");
  ExpectRows(Rows(kBackfillItem),
             {{"総掘部F1下", "0.7", "1", "0.70", "(Mirn)総掘内", 1}, {"FB", "40", "1", "40.000", "(Mirn計算式)", 1}},
             "埋戻");
  // Columns and stairs never contribute.
  for (int item = 0; item < kDetailListCount; ++item) {
    for (const auto& r : Rows(item)) EXPECT_TRUE(r.Name() != "C1" && r.Name() != "STR1") << r.Name();
  }

  // The run saw the floor's elements in file order and the window's state.
  EXPECT_EQ(stub_.runs, 1);
  const auto& host = stub_.lastHost;
  EXPECT_EQ(host.ExcaCount, 10);
  // The run gets the raw list: ten elements in file order, with code 150 still at index 8.
  // target_.ExcaList is the sorted list without that element, so the two must not be indexed
  // alike.
  ASSERT_EQ(host.ExcaList.size(), 10u);
  EXPECT_EQ(host.ExcaList[0].name(), "F1");
  EXPECT_EQ(host.ExcaList[0].ci(), 1);
  EXPECT_EQ(host.ExcaList[8].CPart(), 150);
  EXPECT_EQ(host.ZandoMode, 1);
  EXPECT_EQ(host.TotalsRecValueSet, 1);
  EXPECT_FLOAT_EQ(host.TotalsRecValue, -0.3f);
  EXPECT_EQ(host.MiscPrefixes.Prefixes[calc::MiscPrefixSettings::kSlab1], "Z");
  EXPECT_EQ(host.MiscPrefixes.Prefixes[calc::MiscPrefixSettings::kWall1], "ZW");
  EXPECT_EQ(host.MiscPrefixes.Sets[calc::MiscPrefixSettings::kWall1], 1);
}

TEST_F(GatheringTest, AFailedRunIsReportedAndItsFloorsResultFilesAreNotRead) {
  Prepare("floor");
  // The fixture's result files are still in the folder, so this shows that the status decides
  // whether they are read, not whether they exist.
  stub_.status = calc::RunStatus::Failed;
  auto g = Gathering();
  g->GatherAllFloors();
  // Compared with the completed run, F1, 総掘部F1, FG1 and FG2 are missing, as they come from the
  // result files. The plan's surplus records and the formula item FB do not depend on the run and
  // stay.
  EXPECT_EQ(Names(Rows(kSurplusItem)), (std::vector<std::string>{"ｷｿ階残土1", "ｷｿ階残土2", "FB"}));
  EXPECT_EQ(Rows(kBackfillItem).size(), 1u);  // FB only
  bool named = false;
  for (const auto& m : g->Messages()) named = named || m.find("基礎") != std::string::npos;
  EXPECT_TRUE(named);
  // The rest of the floor was gathered.
  EXPECT_FALSE(Rows(kEmbankmentItem).empty());
  // The seven default items and three from the lower items, which were therefore gathered despite
  // the failure.
  EXPECT_EQ(target_.ItemList.size(), 10u);
}

TEST_F(GatheringTest, FormulaItemsOfTheFloor) {
  Prepare("floor");
  auto g = Gathering();
  g->GatherFloor(1);
  // The formula rows follow the excavation rows of item 0.
  const auto& exca = Rows(kExcavationItem);
  ASSERT_EQ(exca.size(), 12u);
  // The multiplier applies to the evaluated formula: (1+2)*(3-5) is -6, times 2 gives -12.000.
  // Negative results are kept as rows.
  ExpectRows(DetailRows(exca.begin() + 8, exca.end()),
             {{"FA", "2.00*3.00", "2", "12.000", "(Mirn計算式)メモ", 1},
              {"FA", "(1+2)*(3-5)", "2", "-12.000", "(Mirn計算式)メモ", 1},
              {"FA", "4-(1-3)", "2", "12.000", "(Mirn計算式)メモ", 1},
              {"FB", "10", "1", "10.000", "(Mirn計算式)", 1}},
             "根切");
  // A distinct formula per block, each in the item of its group's code.
  auto last = [&](int item) { return TextOf(Rows(item).back()); };
  // The number of decimals depends on the item: surplus soil shows two, embankment and stripping
  // three.
  EXPECT_EQ(last(kSurplusItem).result, "30.00");
  EXPECT_EQ(last(kEmbankmentItem).result, "20.000");
  EXPECT_EQ(last(kStrippingItem).result, "80.000");
  const auto& blinding = Rows(kBlindingItem);
  // A multiplier need not be whole: 2 x 3.75 = 7.50.
  ExpectRows(DetailRows(blinding.end() - 2, blinding.end()),
             {{"FB", "50", "1", "50.00", "(Mirn計算式)", 1}, {"ST", "2", "3.75", "7.50", "(Mirn計算式)", 8}}, "均し");
  const auto& gravel = Rows(kGravelItem);
  // A formula for a slab gets the (土間) prefix in the gravel item, as the slab's own gravel row
  // does.
  ExpectRows(DetailRows(gravel.end() - 2, gravel.end()),
             {{"FB", "60", "1", "60.00", "(Mirn計算式)", 1}, {"(土間)DSX", "5", "1", "5.00", "(Mirn計算式)", 4}},
             "地業");
  // Codes 8..10 give nothing: "90", "100" and "70" appear nowhere.
  for (int item = 0; item < kDetailListCount; ++item) {
    for (const auto& r : Rows(item)) {
      EXPECT_TRUE(r.Formula() != "90" && r.Formula() != "100" && r.Formula() != "70") << item;
    }
  }
  // The division by zero: reported once with the entry's name, no row.
  int reports = 0;
  // Counting the messages, rather than looking for one, also catches the same entry being reported
  // twice.
  for (const auto& m : g->Messages()) reports += m.find("「FB」") != std::string::npos ? 1 : 0;
  EXPECT_EQ(reports, 1);
}

TEST_F(GatheringTest, FormulaItemFloorRangeAndBlindingGate) {
  Prepare("floor");
  auto g = Gathering();
  for (int floor : {3, 4}) {
    state_.CurrentFloor = floor;
    target_.ExcaList.clear();  // no excavation: footing blinding and gravel formulas are off
    // The lists would otherwise still hold the rows of floor 3 when floor 4 is checked.
    for (auto& rows : target_.DetailLists) rows.clear();
    g->LoadFormulaItems();
    std::vector<std::string> got;
    for (int item = 0; item < kFixedItemCount; ++item) {
      // The item number in front of the name shows in one comparison both what was gathered and
      // where it went; 0FA is FA in item 0.
      for (const auto& r : Rows(item)) got.push_back(std::to_string(item) + r.Name());
    }
    // The range of FA includes floor 3 and ends before floor 4. Its three formulas give three
    // rows.
    if (floor == 3) {
      EXPECT_EQ(got, (std::vector<std::string>{"0FA", "0FA", "0FA"}));
    } else {
      EXPECT_TRUE(got.empty());
    }
  }
  state_.CurrentFloor = 1;
  for (auto& rows : target_.DetailLists) rows.clear();
  g->LoadFormulaItems();
  EXPECT_EQ(Names(Rows(kBlindingItem)), std::vector<std::string>{"ST"});  // stairs always
  EXPECT_TRUE(Rows(kGravelItem).empty());  // FB needs footings, DSX slabs
}

TEST_F(GatheringTest, NestedEvaluation) {
  Prepare("floor");
  auto g = Gathering();
  // Parentheses are replaced from the inside out by their value with five decimals, and the
  // remaining flat text is then evaluated. A minus before a negative value turns into a plus: in
  // 4-(1-3) the inner part is -2.00000, so the text becomes 4+2.00000 and the value 6. At the
  // start of the text that plus is dropped.
  const struct {
    const char* text;
    const char* resolved;
    float value;
    bool failed;
  } cases[] = {
      {"(1+2)*(3-5)", "3.00000*-2.00000", -6.0f, false},
      {"4-(1-3)", "4+2.00000", 6.0f, false},
      {"-(0-2)*3", "2.00000*3", 6.0f, false},
      {"((2))*(1+(1+1))", "2.00000*3.00000", 6.0f, false},
      {"2)*3", "2)*3", 0.0f, false},  // a ")" without "(": left as it stands, gives 0
      {"1/(1-1)", "1/0.00000", 0.0f, true},
      {"", "", 0.0f, false},
  };
  for (const auto& c : cases) {
    NestedValue v = g->EvaluateNested(c.text);
    EXPECT_EQ(v.text, c.resolved) << c.text;
    EXPECT_FLOAT_EQ(v.value, c.value) << c.text;
    // A value of 0 alone does not mean failure: the empty text and the stray parenthesis give 0
    // without the flag, and only the division by zero sets it.
    EXPECT_EQ(v.failed, c.failed) << c.text;
  }
}

TEST_F(GatheringTest, RubbleAndLowerItems) {
  Prepare("floor");
  auto g = Gathering();
  state_.CurrentFloor = 1;
  g->LoadLowerItemResults();
  ASSERT_EQ(target_.ItemList.size(), 10u);
  // New items follow the seven defaults in the order they are met, and each gets its unit when it
  // is created.
  const struct {
    int index;
    const char* name;
    const char* unit;
  } items[] = {{7, "ラップル", "m2"}, {8, "ﾗｯﾌﾟﾙ型枠", "m2"}, {9, "盛土", "m3"}};
  for (const auto& i : items) {
    EXPECT_EQ(target_.ItemList[static_cast<std::size_t>(i.index)].Name(), i.name);
    EXPECT_EQ(target_.ItemList[static_cast<std::size_t>(i.index)].Unit(), i.unit);
  }
  EXPECT_EQ(target_.NextFreeItem, 10);
  // The line before the first head belongs to no member; lower item 5 has no name.
  ExpectRows(Rows(7), {{"F1", "2.0*2.0*0.2", "1", "0.80", "#12", 1}}, "ラップル");
  ExpectRows(Rows(8), {{"F1", "8.0*0.2", "1", "1.60", "#12", 1}}, "ﾗｯﾌﾟﾙ型枠");
  ExpectRows(Rows(9), {{"F2", "1.6*1.6", "1", "2.56", "12", 1}}, "盛土 (lower item 4)");
  // A fixed item is also called 盛土, but the lower item of that name made its own entry at index 9.
  // The fixed one must stay empty, or the two quantities would mix.
  EXPECT_TRUE(Rows(kEmbankmentItem).empty());
  EXPECT_TRUE(Rows(10).empty());

  // A second floor with the same lines finds the items by name.
  state_.CurrentFloor = 1;
  g->LoadLowerItemResults();
  EXPECT_EQ(target_.ItemList.size(), 10u);
  // The items are reused but the rows are appended, so loading the same lines twice doubles them.
  // A caller that wants fresh rows has to clear the lists first.
  EXPECT_EQ(Rows(7).size(), 2u);
}

TEST_F(GatheringTest, FindOrAddItemKeepsNamedItemsAndTheTableLimit) {
  Prepare("floor");
  auto g = Gathering();
  // An unnamed item 7 before a named item 8: the second new name must not take item 8.
  TAddItemRec empty, named;
  named.SetName("手入力");
  target_.ItemList.push_back(empty);
  target_.ItemList.push_back(named);
  // The next free index points at the gap, as it can after a list with an unnamed item has been
  // loaded.
  target_.NextFreeItem = 7;
  EXPECT_EQ(g->FindOrAddItem("新A", 3), 7);
  // After 新A took index 7 the search must step over the named item 8. Writing there would put new
  // rows under a name the user entered.
  EXPECT_EQ(g->FindOrAddItem("新B", 0), 9);
  EXPECT_EQ(target_.ItemList[8].Name(), "手入力");
  // The second request for the same name returns the existing index and adds no item.
  EXPECT_EQ(g->FindOrAddItem("新A", 3), 7);
  EXPECT_EQ(target_.ItemList[7].Unit(), "m2");  // lower item 3 is an area item here
  // The same name as a fixed item still makes an item from index 7 on.
  EXPECT_EQ(g->FindOrAddItem("根切", 4), 10);
  while (target_.ItemList.size() < 100) target_.ItemList.push_back(named);
  // The table is full at 100 items. The next new name then gives -1, leaves the list as it is and
  // names the refused item in a message, so callers must check for -1 before using the index.
  target_.NextFreeItem = 100;
  EXPECT_EQ(g->FindOrAddItem("百一", 4), -1);
  EXPECT_EQ(target_.ItemList.size(), 100u);
  ASSERT_FALSE(g->Messages().empty());
  EXPECT_NE(g->Messages().back().find("百一"), std::string::npos);
}

TEST_F(GatheringTest, AFloorWithoutItsGroundLevelTakesTheHeaders) {
  Prepare("basements3");
  auto g = Gathering();
  g->GatherFloor(1);
  EXPECT_FLOAT_EQ(target_.FloorGL, -0.5f);
  EXPECT_EQ(g->TotalsRecValueSet, 1);
  g->GatherFloor(2);
  // Floor 2 has no level of its own. Value and flag from floor 1 must both be replaced, or -0.5
  // would carry over into this floor's calculation.
  EXPECT_FLOAT_EQ(target_.FloorGL, 0.0f);
  EXPECT_EQ(g->TotalsRecValueSet, 0);
  EXPECT_EQ(stub_.lastHost.TotalsRecValueSet, 0);
}

TEST_F(GatheringTest, FilesShorterThanTheirCountsAreReportedByName) {
  Prepare("short");
  auto g = Gathering();
  g->GatherFloor(1);
  // The messages are joined so that the checks do not depend on their order or on how they are
  // divided, and a failed check prints them together.
  std::string all;
  for (const auto& m : g->Messages()) all += m + "\n";
  EXPECT_NE(all.find("S-Level1_1.mrn"), std::string::npos) << all;
  EXPECT_NE(all.find("FootingOptNew2.mrn"), std::string::npos) << all;
  EXPECT_NE(all.find("ZatsuOption.mrn"), std::string::npos) << all;
  // What the short prefix file holds still routes ZS1 to set 1.
  EXPECT_EQ(TextOf(Rows(kGravelItem)[6]).formula, "4*0.1");
  // The part of the prefix file that is cut off leaves its slot empty, which means no prefix.
  EXPECT_EQ(g->MiscPrefixes.Prefixes[calc::MiscPrefixSettings::kSlab2], "");
  // The whole records are read.
  EXPECT_EQ(Names(Rows(kGravelItem))[7], "(土間)DS1");
  EXPECT_EQ(TextOf(Rows(kGravelItem)[7]).result, "1.00");
}

TEST_F(GatheringTest, DamagedExcavationFilesStopTheGathering) {
  for (const char* sub : {"damaged-exca", "damaged-mount"}) {
    Prepare(sub);
    auto g = Gathering();
    // Damage of this kind ends the whole gathering with an exception, unlike the short files
    // above, which give a message and let the rest be read.
    EXPECT_THROW(g->GatherAllFloors(), GatheringStopped) << sub;
  }
}

TEST_F(GatheringTest, EveryFrameThePlanWritesCounts) {
  Prepare("frames41");
  auto g = Gathering();
  state_.CurrentFloor = 1;
  // The loaders are called one by one here, so the test needs no calculation run.
  g->LoadEmbankmentResults();
  EXPECT_EQ(Rows(kEmbankmentItem).size(), 42u);  // the site and 41 frames
  EXPECT_EQ(TextOf(Rows(kEmbankmentItem).back()).result, "-0.300");
  g->LoadRefillResults();
  const auto& surplus = Rows(kSurplusItem);
  ASSERT_GE(surplus.size(), 41u);
  // The numbering goes on past 40 without a gap: index 40 holds number 41.
  EXPECT_EQ(surplus[40].Name(), "ｷｿ階残土41");
}

// --- The floor walk of the first opening and the reload -----------------------

class GatheringModelTest : public GatheringTest {
 protected:
  // Prepares the folder and opens a model on it. The gatherer must be set before Open, because the
  // first opening is what calls it. The expected messages are given in order, and the dialogs
  // object lives only until Open returns, so later calls need their own.
  void Open(const std::string& sub, const std::vector<std::string>& messages = {}) {
    Prepare(sub);
    model_ = std::make_unique<TotalsModel>(state_);
    model_->SetFloorGatherer(MakeFloorGatherer(stub_.Hook()));
    test::ScopedDialogs dialogs;
    for (const auto& m : messages) dialogs->Expect(Expectation(DialogResult::Ok, m, DialogKind::Plain));
    model_->Open();
  }
  std::vector<std::size_t> Counts() const {
    std::vector<std::size_t> out;
    // Goes by ItemList, not by DetailLists, so there is one count for each item that exists and a
    // newly added item changes the length of the result.
    for (std::size_t i = 0; i < model_->ItemList.size(); ++i) out.push_back(model_->DetailLists[i].size());
    return out;
  }
  std::unique_ptr<TotalsModel> model_;
};

TEST_F(GatheringModelTest, TheFirstOpeningGathersEveryEarthworkFloor) {
  Open("basements3");
  EXPECT_EQ(stub_.floors, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Names(model_->DetailLists[kExcavationItem]), (std::vector<std::string>{"F1", "F2", "F3", "F4"}));
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(model_->DetailLists[kExcavationItem][f - 1].Floor(), f);
  // Records how many rows of an item came from the gathering. The reload uses it as the border
  // between gathered rows and rows the user added.
  EXPECT_EQ(model_->OrgDetailCounts[kExcavationItem], 4);
  EXPECT_EQ(model_->OrgDetailCounts[kBlindingItem], 4);
  // This belongs to a single floor and is not summed: each of the four floors has one excavation.
  EXPECT_EQ(model_->ExcaCount, 1);
  // Totals: 4 x 4.000 excavation, balanced by backfill floor by floor.
  EXPECT_DOUBLE_EQ(model_->ItemList[kExcavationItem].Total(), 16.0);
  EXPECT_DOUBLE_EQ(model_->ItemList[kBackfillItem].Total(), 16.0);
  // 0.2 per floor over four floors. These decimals have no exact binary form, so the sum is
  // compared with a tolerance.
  EXPECT_NEAR(model_->ItemList[kBlindingItem].Total(), 0.8, 1e-9);
}

TEST_F(GatheringModelTest, AStoppedFirstGatheringLeavesNoRowsAndNamesTheFile) {
  Prepare("damaged-exca");
  model_ = std::make_unique<TotalsModel>(state_);
  model_->SetFloorGatherer(MakeFloorGatherer(stub_.Hook()));
  test::ScopedDialogs dialogs;
  // No text is given here, because only the file name in it matters; that is looked up in the
  // recorded dialog afterwards.
  dialogs->Expect(DialogResult::Ok);
  model_->Open();
  ASSERT_EQ(dialogs->Shown().size(), 1u);
  EXPECT_NE(dialogs->Shown()[0].request.text.find("EEExca1.mrn"), std::string::npos);
  for (const auto& rows : model_->DetailLists) EXPECT_TRUE(rows.empty());
  // Back to the default items, so nothing from a partly read folder is left for the user to save.
  EXPECT_EQ(model_->ItemList.size(), 7u);
}

TEST_F(GatheringModelTest, ReloadModes) {
  Open("basements3");
  const auto gathered = Counts();  // 4 rows in items 0, 1, 2 and 4 (balancing)
  ASSERT_EQ(model_->OrgDetailCounts[kExcavationItem], 4);

  // A row as the user would add it by hand, with a result and a floor and part inside the range of
  // the gathered ones.
  auto userRow = [](const std::string& name) {
    TAddDetailRec r;
    r.SetName(name);
    r.SetResult("1.000");
    r.SetFloor(1);
    r.SetPart(1);
    return r;
  };
  // Runs one reload with its own dialog scope, so each call has to ask exactly the question of its
  // mode. The started callback must run after OK and must not run after Cancel, which makes it a
  // sign that work has really begun.
  auto reload = [&](ReloadMode mode, DialogResult answer = DialogResult::Ok) {
    test::ScopedDialogs dialogs;
    dialogs->Expect(Expectation(answer, ReloadQuestion(mode), DialogKind::Warning, DialogButtons::OkCancel));
    bool started = false;
    bool done = ReloadLatestResults(*model_, mode, true, stub_.Hook(), [&] { started = true; });
    EXPECT_EQ(started, answer == DialogResult::Ok);
    return done;
  };

  // Mode 0: the user's rows go; counts are the gathered ones.
  model_->DetailLists[kExcavationItem].push_back(userRow("追加1"));
  EXPECT_TRUE(reload(ReloadMode::Replace));
  EXPECT_EQ(Names(model_->DetailLists[kExcavationItem]), (std::vector<std::string>{"F1", "F2", "F3", "F4"}));
  EXPECT_EQ(model_->OrgDetailCounts[kExcavationItem], 4);
  EXPECT_EQ(model_->UmeDetail, 1);

  // Mode 2 with OrgDetailCounts 3 and 5 rows: the two last survive, after the new rows.
  model_->OrgDetailCounts[kExcavationItem] = 3;
  model_->DetailLists[kExcavationItem].push_back(userRow("追加2"));
  EXPECT_TRUE(reload(ReloadMode::KeepAdded));
  EXPECT_EQ(Names(model_->DetailLists[kExcavationItem]),
            (std::vector<std::string>{"F1", "F2", "F3", "F4", "F4", "追加2"}));
  EXPECT_EQ(model_->OrgDetailCounts[kExcavationItem], 4);

  // Mode 2 with fewer rows than the count: nothing survives.
  model_->DetailLists[kBlindingItem].resize(2);
  EXPECT_TRUE(reload(ReloadMode::KeepAdded));
  EXPECT_EQ(model_->DetailLists[kBlindingItem].size(), 4u);

  // Mode 1 twice: every old row follows the new ones, each time.
  std::size_t before = model_->DetailLists[kExcavationItem].size();  // 6
  // Four new rows in front of the six old ones give 10, and the second time four more give 14.
  EXPECT_TRUE(reload(ReloadMode::Append));
  EXPECT_EQ(model_->DetailLists[kExcavationItem].size(), 4 + before);
  EXPECT_TRUE(reload(ReloadMode::Append));
  EXPECT_EQ(model_->DetailLists[kExcavationItem].size(), 4 + 4 + before);
  // Just the newest four count as gathered, so a later KeepAdded would treat the other ten as
  // added rows.
  EXPECT_EQ(model_->OrgDetailCounts[kExcavationItem], 4);

  // The window's command: mode by index, UmeDetail as the window set it.
  model_->UmeDetail = 0;
  model_->DetailLists[kExcavationItem].push_back(userRow("追加3"));
  {
    test::ScopedDialogs dialogs;
    dialogs->Expect(Expectation(DialogResult::Ok, ReloadQuestion(ReloadMode::Replace), DialogKind::Warning));
    EXPECT_TRUE(MakeReloadCommand(stub_.Hook())(*model_, 0));
  }
  EXPECT_EQ(model_->DetailLists[kExcavationItem].size(), 4u);
  // Called through the command, the reload leaves the 0 set above, while the direct calls in this
  // test, which pass true, end with 1.
  EXPECT_EQ(model_->UmeDetail, 0);

  // Cancel: nothing changes but UmeDetail.
  auto counts = Counts();
  // Reset to 0 so that the 1 expected after Cancel must come from this call.
  model_->UmeDetail = 0;
  EXPECT_FALSE(reload(ReloadMode::Replace, DialogResult::Cancel));
  EXPECT_EQ(Counts(), counts);
  EXPECT_EQ(model_->UmeDetail, 1);
  (void)gathered;
}

TEST_F(GatheringModelTest, AReloadThatStopsLeavesRowsCountsAndItems) {
  // Both problems of the first opening arrive in one dialog, joined by a line break, so a single
  // message is expected.
  Open("floor", {"データ変換に失敗しました。\r\n計算式「FB」の式が計算できないため（０での除算）、その行は集計していません。"});
  const auto counts = Counts();
  const auto org = model_->OrgDetailCounts;
  const auto items = model_->ItemList.size();
  // The plan's elements of the floor are damaged since.
  auto data = test::ReadBytes(state_.WorkPath + "EEExca1.mrn");
  // Overwrites four bytes in the test's own copy of the file. The model was opened with the intact
  // file, so its rows are already in place when the reload meets the damage.
  data[13] = 0xFF;
  data[14] = 0xFF;
  data[15] = 0xFF;
  data[16] = 0xFF;
  test::WriteBytes(state_.WorkPath + "EEExca1.mrn", data);
  test::ScopedDialogs dialogs;
  dialogs->Expect(Expectation(DialogResult::Ok, ReloadQuestion(ReloadMode::Replace), DialogKind::Warning));
  // The second dialog reports the stop. It is expected without a text and checked by file name
  // below.
  dialogs->Expect(DialogResult::Ok);
  EXPECT_FALSE(ReloadLatestResults(*model_, ReloadMode::Replace, false, stub_.Hook()));
  EXPECT_NE(dialogs->Shown().back().request.text.find("EEExca1.mrn"), std::string::npos);
  // The rows, the gathered counts and the item list have to survive together. If the counts were
  // already those of the new gathering, the next KeepAdded would cut the old rows at the wrong
  // place.
  EXPECT_EQ(Counts(), counts);
  EXPECT_EQ(model_->OrgDetailCounts, org);
  EXPECT_EQ(model_->ItemList.size(), items);
}

}  // namespace
