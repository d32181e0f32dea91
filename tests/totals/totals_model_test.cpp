/*
 * Drives TotalsModel through whole sessions: a fixture project is copied into a temporary folder,
 * opened, edited through its grids and closed, and the grids, labels, row lists and saved bytes
 * are then compared with expected values. Work and shared folders both live under that temporary
 * folder, and every session goes through Prepare, which builds a new model on the common program
 * state. Grid behaviour is tested from a table of cases whose rows enter through a floor gatherer,
 * so these need no saved files. Message boxes are scripted, so an expected dialog has to be
 * registered before the call that raises it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>

#include "core/floor_table.h"
#include "core/project_header.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "totals/totals_model.h"
#include "totals_fixtures.h"

using namespace mirn;
using namespace mirn::totals;

namespace {

const char kShareQuestion[] = "集計用項目名称を共有データとして保存しますか？";
// The set that Close writes to the work folder, nine files in all. The failed-close test also uses
// it to prove that none of them changes when one cannot be written.
const char* const kWorkingFiles[] = {"AddOrder.mrn",      "AddPartBuiName.mrn", "AddUmeDetail.mrn",
                                     "AddZandoMode.mrn",  "AddKT1.mrn",         "AddKT2Detail2.mrn",
                                     "AddExNum1.mrn",     "AddExcaNumOriginal.mrn", "AddExcaOrgOrder.mrn"};
// The part of the set that Close copies to the shared folder even when the share question is
// answered No. AddKT1.mrn joins them there on Yes.
const char* const kSharedFiles[] = {"AddOrder.mrn", "AddPartBuiName.mrn", "AddUmeDetail.mrn", "AddZandoMode.mrn"};

// Builds a detail row as a gatherer would deliver it. The result is given as text and is not
// worked out from the formula, so a test must keep the two consistent itself, as in
// "2.000*3.000*1.500" with "9.000".
TAddDetailRec Row(const std::string& name, const std::string& formula, const std::string& result, int floor,
                  int part = 1, const std::string& memo = "", const std::string& mult = "1") {
  TAddDetailRec r;
  r.SetName(name);
  r.SetFormula(formula);
  r.SetMultiplier(mult);
  r.SetResult(result);
  r.SetMemo(memo);
  r.SetFloor(floor);
  r.SetPart(part);
  return r;
}

using test::Names;

std::vector<std::string> ItemNames(const std::vector<TAddItemRec>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.Name());
  return out;
}

class TotalsModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = dir_ / "work";
    shared_ = dir_ / "shared";
    files::CreateFolder(work_);
    files::CreateFolder(shared_);
  }
  // A project folder copied from a fixture, 1 basement and 2 floors.
  void Prepare(const std::string& fixture) {
    // Copying adds to the folder without emptying it, so a test that calls Prepare more than once
    // clears the folder first; otherwise files saved in one round would be loaded in the next.
    test::CopyTotalsFixture(fixture, work_);
    // The program state holds its paths with a closing slash, while work_ and shared_ have none
    // and Work() and Shared() add their own.
    state_.WorkPath = work_ + "/";
    state_.SharedPath = shared_ + "/";
    ASSERT_TRUE(ReadProjectHeaderFile(work_ + "/Bukken.mrn", state_.ProjectHeader));
    // One basement and two floors give the choices ｷｿ階, B1F, 1F and 2F, numbered from 1, so floor
    // 3 in the tests below is shown as 1F.
    ASSERT_TRUE(BuildFloorNames(state_.FloorNames, state_.FloorCount, 1, 2, 0));
    // These three appear as part names 9 to 11 in a project that has no part name file of its own.
    state_.MiscNames.ZatsuName1 = "階段手摺";
    state_.MiscNames.ZatsuName2 = "庇";
    state_.MiscNames.ZatsuName3 = "その他";
    model_ = std::make_unique<TotalsModel>(state_);
  }
  // Opens a bare project whose floor 1 gathers `rows` per item.
  void OpenWithRows(const std::vector<std::pair<int, TAddDetailRec>>& rows, std::uint8_t ume = 0) {
    Prepare("bare");
    // The rows are captured by value because the model keeps the gatherer, which may outlive the
    // caller's list. It has to be set before Open, since Open is what calls it.
    model_->SetFloorGatherer([rows, ume](TotalsModel& m, int floor) {
      if (floor != 1) return;
      // The backfill mode is set during gathering, so it is in place when Open goes on to build
      // the balancing rows.
      m.UmeDetail = ume;
      for (const auto& [item, row] : rows) m.DetailLists[static_cast<std::size_t>(item)].push_back(row);
    });
    model_->Open();
  }
  TotalsModel& M() { return *model_; }
  std::string Work(const std::string& name) const { return work_ + "/" + name; }
  std::string Shared(const std::string& name) const { return shared_ + "/" + name; }

  // Declared first and so destroyed last: the model and the scripted dialogs are gone before the
  // temporary folder is.
  test::TempDir dir_;
  std::string work_, shared_;
  test::ScopedDialogs dialogs_;
  ProgramState state_;
  std::unique_ptr<TotalsModel> model_;
};

TEST(TotalsNamesTest, FloorDisplayNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"基礎", "ｷｿ階"}, {"B1F/1G", "B1F"}, {"PH1F", "PH1F"}, {"2F/RG/X", "2F"}, {"/RG", ""}};
  // The name is cut at its first slash, so "2F/RG/X" gives "2F" and "/RG" gives an empty text. 基礎
  // is replaced by ｷｿ階, and a name without a slash stays as it is.
  for (const auto& [name, shown] : cases) EXPECT_EQ(FloorDisplayName(name), shown) << name;
}

TEST_F(TotalsModelTest, BareProjectOpensWithDefaultsAndClosesWritingEveryFile) {
  Prepare("bare");
  std::vector<std::pair<int, int>> gathered;
  // Records the floor passed in next to the program's current floor; the pairs must agree, so the
  // model has to switch the current floor before it calls the gatherer.
  model_->SetFloorGatherer([&](TotalsModel& m, int f) { gathered.emplace_back(f, m.Program().CurrentFloor); });
  M().Open();
  EXPECT_EQ(gathered, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
  EXPECT_EQ(ItemNames(M().ItemList), FixedItemNames());
  EXPECT_EQ(M().ItemList[6].Unit(), "m3");
  EXPECT_EQ(M().NextFreeItem, 7);
  const char* parts[] = {"基礎", "梁", "耐圧版", "床", "壁", "基礎柱", "柱", "階段", "階段手摺", "庇", "その他", "他", ""};
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(M().PartName(i), parts[i - 1]) << i;
  // Part order counts from 1 and holds part numbers, item order counts from 0 and holds item
  // indexes. In both, -1 stands in the first place after the entries: 13 for twelve parts, 7 for
  // seven items.
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(M().Orders.PartOrder[i], i);
  EXPECT_EQ(M().Orders.PartOrder[13], -1);
  EXPECT_EQ(M().Orders.ItemOrder[6], 6);
  EXPECT_EQ(M().Orders.ItemOrder[7], -1);
  EXPECT_EQ(M().ProjectMemo, "テスト物件");
  EXPECT_EQ(M().Caption(), "集計／補正／印刷  (テスト物件)");
  EXPECT_EQ(M().BuildingAreaText(), "123.46");
  EXPECT_EQ(M().FloorChoices, (std::vector<std::string>{"ｷｿ階", "B1F", "1F", "2F"}));
  EXPECT_EQ(M().FloorGrid.Cell(1, 0), "ｷｿ階");
  // Grid row r shows item r - 1. Row 7, the last fixed item, carries the mark ＊, and row 8, the
  // first that the user can fill, does not.
  EXPECT_EQ(M().ItemGrid.Cell(0, 7), "7＊");
  EXPECT_EQ(M().ItemGrid.Cell(0, 8), "8");
  EXPECT_EQ(M().ItemGrid.Cell(2, 1), "         0.00");
  EXPECT_EQ(M().PartOrderGrid.Cell(1, 12), "他");
  EXPECT_EQ(M().PartOrderGrid.Cell(2, 12), "12");
  EXPECT_EQ(M().ItemOrderGrid.Cell(1, 1), "根切");
  EXPECT_EQ(M().ItemOrderGrid.Cell(2, 1), "1");
  EXPECT_EQ(M().ItemOrderGrid.Cell(1, 8), "");
  EXPECT_EQ(M().Label1, "<総量 0.000>");
  EXPECT_TRUE(M().DepthSortVisible);

  dialogs_->Expect(DialogResult::No, kShareQuestion);
  EXPECT_TRUE(M().Close());
  for (const char* f : kWorkingFiles) EXPECT_TRUE(files::FileExists(Work(f))) << f;
  for (const char* f : kSharedFiles) EXPECT_TRUE(files::FileExists(Shared(f))) << f;
  EXPECT_FALSE(files::FileExists(Shared("AddKT1.mrn")));
  // Without rows the file is a 4-byte head and 4 bytes for each of the 7 items, 32 bytes in all.
  // Each row adds 264 bytes, as the test of the old layout shows.
  EXPECT_EQ(test::ReadBytes(Work("AddKT2Detail2.mrn")).size(), 4u + 7 * 4);
  EXPECT_EQ(test::ReadBytes(Work("AddOrder.mrn")).size(), 800u);
  EXPECT_EQ(test::ReadBytes(Work("AddPartBuiName.mrn")), test::ReadBytes(Shared("AddPartBuiName.mrn")));
  EXPECT_EQ(test::ReadBytes(Work("AddPartBuiName.mrn")).size(), 3100u);
}

TEST_F(TotalsModelTest, SharedCopiesSeedAProjectWithoutItsOwn) {
  for (auto answer : {DialogResult::Yes, DialogResult::No}) {
    SCOPED_TRACE(answer == DialogResult::Yes ? "Yes" : "No");
    // The first round's Close writes into both folders. Left there, those files would be the
    // project's own in the second round, and the shared copies would no longer be what seeds it.
    for (const auto& e : files::ListFiles(work_)) files::DeleteFile(work_ + "/" + e.name);
    for (const auto& e : files::ListFiles(shared_)) files::DeleteFile(shared_ + "/" + e.name);
    test::CopyTotalsFixture("shared", shared_);
    // Read before the session starts, because this is what the shared item file must still hold
    // after the answer No.
    Bytes sharedItems = test::ReadBytes(Shared("AddKT1.mrn"));
    Prepare("bare");
    M().Open();
    // Names 9 and 11 are those that Prepare put into the program state, while name 13 comes from
    // the shared copy.
    EXPECT_EQ(M().PartName(9), "階段手摺");
    EXPECT_EQ(M().PartName(11), "その他");
    EXPECT_EQ(M().PartName(13), "外構");
    ASSERT_EQ(M().ItemList.size(), 9u);
    EXPECT_EQ(M().ItemList[7].Name(), "共有項目");
    EXPECT_EQ(M().ItemList[7].Unit(), "m2");
    EXPECT_EQ(M().ItemList[7].Total(), 0.0);  // the shared total is replaced on refreshing
    EXPECT_EQ(M().NextFreeItem, 8);
    EXPECT_EQ(M().ZandoMode, 1);
    EXPECT_EQ(M().UmeDetail, 1);
    // Column 1 shows the name and column 2 its number. This order has two entries, so row 3 is
    // blank even though more parts have names.
    EXPECT_EQ(M().PartOrderGrid.Cell(1, 1), "外構");
    EXPECT_EQ(M().PartOrderGrid.Cell(2, 2), "12");
    EXPECT_EQ(M().PartOrderGrid.Cell(1, 3), "");
    EXPECT_EQ(M().ItemOrderGrid.Cell(1, 1), "地業");
    EXPECT_EQ(M().ItemOrderGrid.Cell(2, 1), "2");

    dialogs_->Expect(answer, kShareQuestion);
    EXPECT_TRUE(M().Close());
    Bytes after = test::ReadBytes(Shared("AddKT1.mrn"));
    if (answer == DialogResult::Yes) {
      EXPECT_EQ(after, test::ReadBytes(Work("AddKT1.mrn")));
    } else {
      EXPECT_EQ(after, sharedItems);
    }
  }
}

TEST_F(TotalsModelTest, SavedTotalsLoadAndAreWrittenBackAsRead) {
  Prepare("saved");
  bool gathered = false;
  model_->SetFloorGatherer([&](TotalsModel&, int) { gathered = true; });
  M().Open();
  // Saved detail rows are loaded in place of gathering, so the gatherer must not run at all.
  EXPECT_FALSE(gathered);
  EXPECT_EQ(M().ProjectMemo, "メモの物件名");
  EXPECT_EQ(M().ZandoMode, 1);
  EXPECT_EQ(M().UmeDetail, 1);
  EXPECT_EQ(M().ExcaCount, 5);
  EXPECT_EQ(M().OrgDetailCounts[3], 1);
  EXPECT_EQ(M().ExcaOrgOrder, (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(M().PartName(9), "雑A");  // the project's own names keep theirs
  EXPECT_EQ(M().PartName(20), "追加部位");
  EXPECT_EQ(M().Orders.PartOrder[1], 3);
  EXPECT_EQ(M().ItemList[7].Unit(), "kg");
  // Backfill: the typed row stays, the balancing rows are rebuilt per floor.
  const auto& backfill = M().DetailLists[kBackfillItem];
  // The typed row F1 is kept in front and the balancing rows follow it. The total of 58.0 is 9 and
  // 40 from the two balancing rows plus 9 from F1.
  ASSERT_EQ(Names(backfill), (std::vector<std::string>{"F1", "*埋戻量", "*埋戻量"}));
  EXPECT_EQ(backfill[1].Floor(), 1);
  EXPECT_EQ(backfill[1].Formula(), "9.00");
  EXPECT_EQ(backfill[1].Result(), "9.000");
  EXPECT_EQ(backfill[2].Formula(), "40.00");
  EXPECT_EQ(backfill[2].Result(), "40.000");
  EXPECT_EQ(backfill[2].Part(), 12);
  EXPECT_DOUBLE_EQ(M().ItemList[kBackfillItem].Total(), 58.0);
  EXPECT_EQ(M().ItemGrid.Cell(2, 5), "        58.00");

  // Both files have to be read before Close, which overwrites them. They are compared piece by
  // piece below because opening recalculates item totals and backfill rows, while the files in the
  // next loop must come back byte for byte.
  Bytes oldItems = test::ReadBytes(Work("AddKT1.mrn"));
  Bytes oldDetail = test::ReadBytes(Work("AddKT2Detail2.mrn"));
  dialogs_->Expect(DialogResult::No, kShareQuestion);
  ASSERT_TRUE(M().Close());
  for (const char* f : {"AddOrder.mrn", "AddPartBuiName.mrn", "AddUmeDetail.mrn", "AddZandoMode.mrn",
                        "AddExNum1.mrn", "AddExcaNumOriginal.mrn", "AddExcaOrgOrder.mrn"}) {
    EXPECT_EQ(test::ReadBytes(Work(f)), test::ReadBytes(test::TotalsFixture("saved") + "/" + f)) << f;
  }
  // Items: every byte but the totals.
  Bytes items = test::ReadBytes(Work("AddKT1.mrn"));
  ASSERT_EQ(items.size(), oldItems.size());
  for (std::size_t k = 0; k < items.size(); ++k) {
    // After a 4-byte head come records of 48 bytes, with the total in bytes 24 to 31. For k = 28
    // the place is 24 and is skipped; for k = 36 it is 32 and is compared. Below 4 the unsigned
    // subtraction wraps, which is why k < 4 is tested first.
    std::size_t inRecord = (k - 4) % 48;
    if (k < 4 || inRecord < 24 || inRecord >= 32) {
      EXPECT_EQ(items[k], oldItems[k]) << k;
    }
  }
  // Rows: every block but the rebuilt backfill as read.
  Issues issues;
  auto before = DecodeDetailFile(oldDetail, 8, issues);
  auto after = DecodeDetailFile(test::ReadBytes(Work("AddKT2Detail2.mrn")), 8, issues);
  EXPECT_TRUE(issues.empty());
  for (int i = 0; i < 8; ++i) {
    if (i != kBackfillItem) {
      EXPECT_EQ(after[i], before[i]) << i;
    }
  }
  // The typed row stood second in the file as read and comes first after saving, since the rebuilt
  // rows are placed behind the kept ones.
  EXPECT_EQ(after[kBackfillItem][0], before[kBackfillItem][1]);
}

TEST_F(TotalsModelTest, OldRowsAreSavedInTheNewLayout) {
  Prepare("old");
  Bytes old = test::ReadBytes(Work("AddKT2Detail1.mrn"));
  M().Open();
  ASSERT_EQ(Names(M().DetailLists[kSurplusItem]), (std::vector<std::string>{"残土1", "残土2"}));
  // Floor 1: 9 − 3; floor 2: 0 − 4.
  ASSERT_EQ(M().DetailLists[kBackfillItem].size(), 2u);
  EXPECT_EQ(M().DetailLists[kBackfillItem][0].Formula(), "(9.00)-(3.00)");
  EXPECT_EQ(M().DetailLists[kBackfillItem][1].Result(), "-4.000");
  dialogs_->Expect(DialogResult::No, kShareQuestion);
  ASSERT_TRUE(M().Close());
  // Two surplus rows, two balancing rows and one more make five: 4 + 28 + 1320 = 1352 bytes. The
  // old file is left beside the new one, unchanged.
  EXPECT_EQ(test::ReadBytes(Work("AddKT2Detail2.mrn")).size(), 4u + 7 * 4 + 5 * 264);
  EXPECT_EQ(test::ReadBytes(Work("AddKT2Detail1.mrn")), old);

  // A second model opens the folder as Close left it, with both layouts present, and must still
  // find formula and memo.
  TotalsModel again(state_);
  again.Open();
  EXPECT_EQ(again.DetailLists[kSurplusItem][0].Formula(), "1.0*2.0");
  EXPECT_EQ(again.DetailLists[kSurplusItem][0].Memo(), "メモ");
}

TEST_F(TotalsModelTest, MemoIsTrimmedOfBlanksAndControlsOnly) {
  Prepare("memo");
  M().Open();
  // The ideographic space U+3000 does not count as a blank, so trimming stops at it and the plain
  // space behind it survives too.
  EXPECT_EQ(M().ProjectMemo, "\u3000 物件メモ");
}

TEST_F(TotalsModelTest, DamagedFilesAreReportedByNameAndTheRestLoads) {
  // One damaged fixture: the suffix of its folder name, the file that the warning must name, and
  // how many items and rows are still there after loading.
  struct Case {
    const char* damage;
    const char* file;
    std::size_t items;
    std::vector<std::size_t> rows;  // of items 0..3
  };
  // The undamaged row counts are 2, 2, 0, 1. A wrong block count costs no rows, while rows-short
  // loses those from the break onwards. The item list is held to 100 at the top and to the seven
  // fixed items at the bottom, where item 3 also ends up without rows.
  const Case cases[] = {
      {"blocks-more", "AddKT2Detail2.mrn", 8, {2, 2, 0, 1}},
      {"blocks-fewer", "AddKT2Detail2.mrn", 8, {2, 2, 0, 1}},
      {"rows-short", "AddKT2Detail2.mrn", 8, {2, 1, 0, 0}},
      {"orgorder-short", "AddExcaOrgOrder.mrn", 8, {2, 2, 0, 1}},
      {"items-101", "AddKT1.mrn", 100, {2, 2, 0, 1}},
      {"items-3", "AddKT1.mrn", 7, {2, 2, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    for (const auto& e : files::ListFiles(work_)) files::DeleteFile(work_ + "/" + e.name);
    Prepare(std::string("damaged-") + c.damage);
    // The expectation sets just the kind of dialog; the file name is looked for in the shown text
    // afterwards, so the exact wording stays free.
    DialogExpectation warning;
    warning.kind = DialogKind::Warning;
    // Clears what earlier rounds showed, so that the count of exactly one dialog below holds for
    // this case alone.
    dialogs_->Clear();
    dialogs_->Expect(warning);
    M().Open();
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    EXPECT_NE(dialogs_->Shown()[0].request.text.find(std::string("「") + c.file + "」"), std::string::npos)
        << dialogs_->Shown()[0].request.text;
    EXPECT_EQ(M().ItemList.size(), c.items);
    for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(M().DetailLists[i].size(), c.rows[i]) << i;
    // The rest of the model is whole.
    EXPECT_EQ(M().ProjectMemo, "メモの物件名");
    EXPECT_EQ(M().PartName(20), "追加部位");
    EXPECT_EQ(M().ExcaCount, 5);
    EXPECT_EQ(M().ItemList[6].Name(), "すき取");
  }
}

TEST_F(TotalsModelTest, FailedCloseKeepsTheOldSetWhole) {
  Prepare("saved");
  M().Open();
  // Two changes that belong to different files of the set. Neither may reach the disk while the
  // set cannot be written whole.
  M().ItemList[7].SetName("変更後");
  M().Orders.PartOrder[1] = 5;
  std::vector<Bytes> before;
  for (const char* f : kWorkingFiles) before.push_back(test::ReadBytes(Work(f)));
  // A folder takes the name of the temporary file that the writer needs for AddKT2Detail2.mrn, so
  // that one write fails. The name contains the process id and has to follow the writer's own
  // naming, or nothing would be blocked.
  const std::string blocker = Work(std::string(".AddKT2Detail2.mrn.~set") + std::to_string(::getpid()));
  ASSERT_TRUE(files::CreateFolder(blocker));

  // The warning asks whether to close all the same: No keeps the model open and Close returns
  // false, Yes gives up saving and Close returns true. Both answers leave the old files and the
  // shared folder alone, and the share question is not reached.
  for (auto answer : {DialogResult::No, DialogResult::Yes}) {
    DialogExpectation e;
    e.answer = answer;
    e.kind = DialogKind::Warning;
    e.buttons = DialogButtons::YesNo;
    dialogs_->Expect(e);
    EXPECT_EQ(M().Close(), answer == DialogResult::Yes);
    EXPECT_NE(dialogs_->Texts().back().find("「AddKT2Detail2.mrn」"), std::string::npos);
    for (std::size_t k = 0; k < std::size(kWorkingFiles); ++k) {
      EXPECT_EQ(test::ReadBytes(Work(kWorkingFiles[k])), before[k]) << kWorkingFiles[k];
    }
    EXPECT_FALSE(files::FileExists(Shared("AddOrder.mrn")));
  }
  files::DeleteFolderTree(blocker);
  // With the blocker gone the same model still holds its changes, so another Close saves them and
  // the new item name can be read back.
  dialogs_->Expect(DialogResult::No, kShareQuestion);
  EXPECT_TRUE(M().Close());
  Issues issues;
  EXPECT_EQ(DecodeAddItems(test::ReadBytes(Work("AddKT1.mrn")), "AddKT1.mrn", &issues)[7].Name(), "変更後");
}

TEST_F(TotalsModelTest, SharedCopyThatCannotBeWrittenIsReported) {
  Prepare("saved");
  M().Open();
  // A folder in the place of the shared file makes that one copy fail. Close warns, still asks the
  // share question, writes the other shared files and returns true, because the project's own
  // files were saved.
  ASSERT_TRUE(files::CreateFolder(Shared("AddOrder.mrn")));
  dialogs_->Expect(DialogResult::Ok, "共有データ「AddOrder.mrn」を書き込めません。");
  dialogs_->Expect(DialogResult::No, kShareQuestion);
  EXPECT_TRUE(M().Close());
  EXPECT_TRUE(files::FileExists(Shared("AddPartBuiName.mrn")));
  EXPECT_EQ(test::ReadBytes(Work("AddOrder.mrn")), test::ReadBytes(test::TotalsFixture("saved") + "/AddOrder.mrn"));
}

// The item grid rebuilt on leaving it: every item keeps its own rows.
TEST_F(TotalsModelTest, LeavingTheItemGridKeepsEachItemsRows) {
  OpenWithRows({});
  for (int r : {8, 9, 10}) {
    M().ItemGrid.SetCell(1, r, "項目" + std::to_string(r));
    M().EnterItemCell(1, r);
    // Each item gets a row and a count that bear its grid row number, so it can be seen afterwards
    // whose data moved where.
    M().DetailLists[static_cast<std::size_t>(r - 1)].push_back(Row("行" + std::to_string(r), "1", "1.000", 1));
    M().OrgDetailCounts[static_cast<std::size_t>(r - 1)] = r;
  }
  // Selects item 9 before row 9, which is item 8, is emptied. Removing item 8 moves item 9 down to
  // index 8, together with its row 行10 and its count of 10, and slot 9 must be left empty.
  M().ItemGridClick(10);
  M().ItemGrid.SetCell(1, 9, "");
  M().ItemGrid.SetCell(1, 3, "");  // a fixed item cannot be emptied
  M().LeaveItemGrid();
  EXPECT_EQ(ItemNames(M().ItemList),
            (std::vector<std::string>{"根切", "地業", "均しコンクリート", "残土", "埋戻", "盛土", "すき取", "項目8", "項目10"}));
  EXPECT_EQ(Names(M().DetailLists[8]), (std::vector<std::string>{"行10"}));
  EXPECT_EQ(M().OrgDetailCounts[8], 10);
  EXPECT_TRUE(M().DetailLists[9].empty());
  EXPECT_EQ(M().OrgDetailCounts[9], 0);
  // The selection follows its item, and the grids show the items as they stand.
  EXPECT_EQ(M().SelectedItem, 8);
  EXPECT_EQ(M().DetailGrid.Cell(2, 1), "行10");
  EXPECT_EQ(M().ItemGrid.Cell(1, 9), "項目10");
  EXPECT_EQ(M().ItemGrid.Cell(1, 10), "");
  EXPECT_EQ(M().ItemGrid.Cell(1, 3), "均しコンクリート");
}

TEST_F(TotalsModelTest, PartCellsAndFloorCells) {
  OpenWithRows({});
  // An empty text, an unknown name and a number that is too large all give part 12, 他. A number in
  // range is taken as the part number itself.
  EXPECT_EQ(M().PartIndexOfName(""), 12);
  EXPECT_EQ(M().PartIndexOfName("壁"), 5);
  EXPECT_EQ(M().PartIndexOfName("7"), 7);
  EXPECT_EQ(M().PartIndexOfName("101"), 12);
  EXPECT_EQ(M().PartIndexOfName("なし"), 12);
  EXPECT_EQ(M().FloorIndexOfName("1F"), 3);
  // An unknown floor name falls back to floor 1.
  EXPECT_EQ(M().FloorIndexOfName("9F"), 1);
}

// One case of the item and detail grid behaviour: rows gathered on floor 1,
// an action, and what must hold after it.
struct GridCase {
  const char* name;
  std::vector<std::pair<int, TAddDetailRec>> rows;
  std::uint8_t ume;
  // May be null when opening alone produces what is to be checked. The check has no such test in
  // the loop, so each case must supply one.
  std::function<void(TotalsModel&, ScriptedDialogs&)> act;
  std::function<void(TotalsModel&)> check;
};

// Types `text` into a detail cell and presses Enter.
DetailKeyResult Type(TotalsModel& m, int col, int row, const std::string& text) {
  // DetailKey is given no text, so it takes the entry from the grid; the cell has to be filled
  // before the key is sent.
  m.DetailGrid.SetCell(col, row, text);
  return m.DetailKey(col, row, GridKey::Enter);
}

std::vector<std::string> Results(const DetailRows& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.Result());
  return out;
}

TEST_F(TotalsModelTest, ItemAndDetailGridCases) {
  const std::string mirn = "(Mirn)総掘内";
  // Rows are paired with item indexes counted from 0: 0 is excavation, 1 gravel bed, 3 surplus
  // soil and 4 backfill. The number after the rows is the backfill mode.
  const GridCase cases[] = {
      {"equal excavation and surplus soil", {{0, Row("F1", "", "10.000", 1)}, {3, Row("Z", "", "10.000", 1)}}, 0,
       nullptr, [](TotalsModel& m) { EXPECT_TRUE(m.DetailLists[kBackfillItem].empty()); }},
      {"surplus soil above excavation", {{0, Row("F1", "", "5.000", 1)}, {3, Row("Z", "", "8.000", 1)}}, 0, nullptr,
       [](TotalsModel& m) {
         // A negative balance, 5 - 8 = -3, still gets its row, whereas the equal amounts of the
         // case above give none.
         ASSERT_EQ(m.DetailLists[kBackfillItem].size(), 1u);
         EXPECT_EQ(m.DetailLists[kBackfillItem][0].Formula(), "(5.00)-(8.00)");
         EXPECT_EQ(m.DetailLists[kBackfillItem][0].Result(), "-3.000");
         EXPECT_EQ(m.ItemGrid.Cell(2, 5), "        -3.00");
       }},
      {"detailed floating backfill",
       {{0, Row("F1", "", "10.000", 1)}, {4, Row("F1", "", "1.000", 1, 1, mirn)}, {4, Row("F2", "", "2.000", 1, 1, mirn)}},
       1, nullptr,
       [](TotalsModel& m) {
         // In mode 1 the gathered backfill rows stay and are taken off the balance: 10 - 1 - 2 =
         // 7, written as the plain difference. The item total is then 1 + 2 + 7 = 10.
         const auto& b = m.DetailLists[kBackfillItem];
         ASSERT_EQ(Names(b), (std::vector<std::string>{"F1", "F2", "*埋戻量"}));
         EXPECT_EQ(b[2].Formula(), "7.00");
         EXPECT_EQ(b[2].Result(), "7.000");
         EXPECT_EQ(b[2].Floor(), 1);
         EXPECT_DOUBLE_EQ(m.ItemList[kBackfillItem].Total(), 10.0);
       }},
      {"floating backfill folded in",
       {{0, Row("F1", "", "10.000", 1)}, {4, Row("F1", "", "1.000", 1, 1, mirn)}}, 0, nullptr,
       [](TotalsModel& m) {
         // In mode 0 the gathered row is dropped and its 1.000 is not deducted, so the balance
         // covers the full 10. The formula is written as excavation less surplus soil, even when
         // the latter is zero.
         ASSERT_EQ(Names(m.DetailLists[kBackfillItem]), (std::vector<std::string>{"*埋戻量"}));
         EXPECT_EQ(m.DetailLists[kBackfillItem][0].Formula(), "(10.00)-(0.00)");
       }},
      {"gravel bed split by the three options",
       {{1, Row("DS1", "", "1.00", 1, 4)}, {1, Row("S2", "", "2.00", 1, 4)}, {1, Row("M1", "", "4.00", 1, 3)},
        {1, Row("F1", "", "8.00", 2, 1)}},
       0,
       [](TotalsModel& m, ScriptedDialogs&) {
         m.ItemGridClick(2);
         EXPECT_EQ(m.Label5, "基礎 15.000   土間 0.000");  // no marks before an option is applied
         // The options mark DS1, S2 and M1 in that order, and F1 is marked by none of them. Marked
         // rows move from the foundation line to the slab line: of the 7.00 on floor 1, 1.00 moves
         // and 6.00 remains.
         m.SetDomaOptions({true, false, false});
         EXPECT_EQ(Names(m.DetailLists[1]), (std::vector<std::string>{"(土間)DS1", "S2", "M1", "F1"}));
         EXPECT_EQ(m.FloorGrid.Cell(1, 1), "    6.00");
         EXPECT_EQ(m.FloorGrid.Cell(1, 2), "    1.00");
         m.SetDomaOptions({true, true, true});
         EXPECT_EQ(Names(m.DetailLists[1]), (std::vector<std::string>{"(土間)DS1", "(土間)S2", "(土間)M1", "F1"}));
         // Options that are switched off must take their mark away again and not merely stop
         // adding it. The slab line is now M1 alone, 4.00, against 1 + 2 = 3.00 for the
         // foundation.
         m.SetDomaOptions({false, false, true});
       },
       [](TotalsModel& m) {
         EXPECT_EQ(Names(m.DetailLists[1]), (std::vector<std::string>{"DS1", "S2", "(土間)M1", "F1"}));
         EXPECT_EQ(m.FloorGrid.Cell(0, 1), "基礎地業");
         EXPECT_EQ(m.FloorGrid.Cell(0, 3), "計");
         EXPECT_EQ(m.FloorGrid.Cell(1, 1), "    3.00");
         EXPECT_EQ(m.FloorGrid.Cell(1, 2), "    4.00");
         EXPECT_EQ(m.FloorGrid.Cell(1, 3), "    7.00");
         EXPECT_EQ(m.FloorGrid.Cell(2, 1), "    8.00");
         EXPECT_EQ(m.Label1, "<総量 15.000>");
         EXPECT_EQ(m.Label5, "基礎 11.000   土間 4.000");
       }},
      {"fixed item names cannot change", {}, 0,
       [](TotalsModel& m, ScriptedDialogs& d) {
         d.Expect(DialogResult::Ok, "７番目までの項目は変更できません。");
         m.ItemGrid.SetCell(1, 4, "変更");
         m.EnterItemCell(1, 4);
       },
       [](TotalsModel& m) {
         // The refused name is replaced in the grid as well, so grid and item list agree again.
         EXPECT_EQ(m.ItemGrid.Cell(1, 4), "残土");
         EXPECT_EQ(m.ItemList[3].Name(), "残土");
       }},
      {"new item 8 with the unit m2", {}, 0,
       [](TotalsModel& m, ScriptedDialogs&) {
         m.ItemGrid.SetCell(1, 8, "鉄筋工事");
         // A name in the first free row creates the item and sends the cursor to the unit column.
         // The unit stays empty until it is chosen, and the choice goes to the selected item.
         EXPECT_EQ(m.EnterItemCell(1, 8), (GridCell{3, 8}));
         EXPECT_EQ(m.ItemList[7].Unit(), "");
         m.ChooseUnit("m2");
       },
       [](TotalsModel& m) {
         ASSERT_EQ(m.ItemList.size(), 8u);
         EXPECT_EQ(m.SelectedItem, 7);
         EXPECT_EQ(m.ItemText, "鉄筋工事");
         EXPECT_EQ(m.ItemList[7].Unit(), "m2");
         EXPECT_EQ(m.ItemGrid.Cell(3, 8), "m2");
       }},
      {"multiplier 2 on excavation and on gravel bed",
       {{0, Row("F1", "2.000*3.000*1.500", "9.000", 1)}, {1, Row("F1", "2.000*3.000*1.500", "9.00", 1)}}, 0,
       [](TotalsModel& m, ScriptedDialogs&) {
         Type(m, 4, 1, "2");
         // The detail grid shows one item at a time, so the second entry would go to excavation
         // again without this click.
         m.ItemGridClick(2);
         Type(m, 4, 1, "2");
       },
       [](TotalsModel& m) {
         // 9 times 2 is 18, written with three decimals for excavation and two for gravel bed. A
         // recalculated result is padded to eight characters, unlike the gathered text it
         // replaces.
         EXPECT_EQ(m.DetailLists[0][0].Result(), "  18.000");
         EXPECT_EQ(m.DetailLists[1][0].Result(), "   18.00");
         EXPECT_EQ(m.DetailGrid.Cell(5, 1), "   18.00");
         EXPECT_EQ(m.ItemGrid.Cell(2, 1), "        18.00");
         EXPECT_DOUBLE_EQ(m.ItemList[0].Total(), 18.0);
         // The balancing row follows the excavation at once.
         EXPECT_EQ(m.DetailLists[kBackfillItem][0].Result(), "18.000");
         EXPECT_DOUBLE_EQ(m.ItemList[kBackfillItem].Total(), 18.0);
       }},
      {"summary labels follow the edits of the rows shown",
       {{0, Row("総掘", "", "100.000", 1)}, {0, Row("F1", "2.000*3.000*1.500", "9.000", 1)}}, 0,
       [](TotalsModel& m, ScriptedDialogs&) {
         EXPECT_EQ(m.Label1, "<総量 109.000>");
         Type(m, 4, 2, "2");  // 2.000 x 3.000 x 1.500 x 2 = 18.000
         EXPECT_EQ(m.Label1, "<総量 118.000>");  // 100.000 + 18.000
         EXPECT_EQ(m.Label5, "総掘 100.000   壺掘 18.000");
         m.DetailKey(2, 1, GridKey::Delete, true);  // the 総掘 row gone
       },
       [](TotalsModel& m) {
         EXPECT_EQ(m.Label1, "<総量 18.000>");
         // A row named 総掘 counts under that heading and the others under 壺掘, so the first figure
         // drops to zero with its row.
         EXPECT_EQ(m.Label5, "総掘 0.000   壺掘 18.000");
       }},
      {"cleared multiplier", {{0, Row("A", "2*3", "6.000", 1)}, {0, Row("B", "1", "1.000", 1)}}, 0,
       [](TotalsModel& m, ScriptedDialogs&) {
         // An empty multiplier does not count as 1: the result becomes empty and the row adds
         // nothing, leaving the 1.00 of row B. The cursor skips the result column, 5, and lands on
         // the floor column, 6.
         auto k = Type(m, 4, 1, "");
         EXPECT_EQ(k.cursor, (GridCell{6, 1}));
       },
       [](TotalsModel& m) {
         EXPECT_EQ(m.DetailLists[0][0].Result(), "");
         EXPECT_EQ(m.ItemGrid.Cell(2, 1), "         1.00");
       }},
      {"(土間) on a typed name", {{1, Row("F1", "", "1.00", 1)}}, 0,
       [](TotalsModel& m, ScriptedDialogs&) {
         m.SetDomaOptions({true, true, false});
         m.ItemGridClick(2);
         // The part is entered before the name because the mark depends on both: 床 is part 4, and
         // an S name there falls under the second option. The mark is added while typing, without
         // applying the options again.
         EXPECT_EQ(Type(m, 1, 2, "床").cursor, (GridCell{2, 2}));
         Type(m, 2, 2, "S9");
       },
       [](TotalsModel& m) {
         ASSERT_EQ(m.DetailLists[1].size(), 2u);
         EXPECT_EQ(m.DetailLists[1][1].Part(), 4);
         EXPECT_EQ(m.DetailLists[1][1].Name(), "(土間)S9");
         EXPECT_EQ(m.DetailGrid.Cell(2, 2), "(土間)S9");
         EXPECT_EQ(m.DetailGrid.Cell(1, 2), "床");
       }},
      {"name first, and no gaps in either grid", {{0, Row("A", "", "1.000", 1)}}, 0,
       [](TotalsModel& m, ScriptedDialogs& d) {
         d.Expect(DialogResult::Ok, "名称から入力してください。");
         // Row 2 is the first free row and has no name yet, so a key in another column is
         // swallowed after the message.
         EXPECT_TRUE(m.DetailKey(3, 2, GridKey::Text).consumed);
         d.Expect(DialogResult::Ok, "ここには入力できません。行を詰めて入力してください。");
         m.DetailGrid.SetCell(2, 3, "X");
         auto k = m.DetailKey(2, 3, GridKey::Enter);
         // Row 3 would leave row 2 empty, so the text is removed and the cursor returns to the
         // name cell of the first free row. The item grid does the same, from row 9 to row 8.
         EXPECT_EQ(k.cursor, (GridCell{2, 2}));
         EXPECT_EQ(m.DetailGrid.Cell(2, 3), "");
         d.Expect(DialogResult::Ok, "ここには入力できません。行を詰めて入力してください。");
         m.ItemGrid.SetCell(1, 9, "飛び");
         EXPECT_EQ(m.EnterItemCell(1, 9), (GridCell{1, 8}));
         // From a filled row the model asks for no cursor move of its own; from the free row it
         // holds the cursor, as moving on would open a gap.
         EXPECT_EQ(m.DetailKey(2, 1, GridKey::Down).cursor, std::nullopt);
         EXPECT_EQ(m.DetailKey(2, 2, GridKey::Down).cursor, (GridCell{2, 2}));
       },
       [](TotalsModel& m) {
         EXPECT_EQ(m.ItemList.size(), 7u);
         EXPECT_EQ(m.ItemGrid.Cell(1, 9), "");
         EXPECT_EQ(m.DetailLists[0].size(), 1u);
       }},
      {"Shift+Delete on row 2 of three",
       {{0, Row("A", "", "1.000", 1)}, {0, Row("B", "", "2.000", 1)}, {0, Row("C", "", "4.000", 1)}}, 0,
       [](TotalsModel& m, ScriptedDialogs&) {
         EXPECT_EQ(m.DetailKey(3, 2, GridKey::Delete).cursor, std::nullopt);  // without Shift: nothing
         // The cursor goes to the name cell of row 3, which is the first free row once A and C
         // have moved together. The total and the balancing row both become 1 + 4 = 5.
         EXPECT_EQ(m.DetailKey(3, 2, GridKey::Delete, true).cursor, (GridCell{2, 3}));
       },
       [](TotalsModel& m) {
         EXPECT_EQ(Names(m.DetailLists[0]), (std::vector<std::string>{"A", "C"}));
         EXPECT_EQ(m.ItemGrid.Cell(2, 1), "         5.00");
         EXPECT_EQ(m.DetailLists[kBackfillItem][0].Result(), "5.000");
         EXPECT_EQ(m.DetailGrid.Cell(2, 3), "");
       }},
      {"leaving the detail grid drops nameless rows",
       {{0, Row("A", "", "1.000", 1)}, {0, Row("B", "", "2.000", 2)}, {0, Row("C", "", "4.000", 1)}}, 0,
       [](TotalsModel& m, ScriptedDialogs&) {
         // The name is cleared in the grid alone; the row leaves the list when the grid is read
         // back.
         m.DetailGrid.SetCell(2, 2, "");
         m.StoreDetailGrid();
       },
       [](TotalsModel& m) {
         EXPECT_EQ(Names(m.DetailLists[0]), (std::vector<std::string>{"A", "C"}));
         // Results come back from the grid as it shows them, padded.
         EXPECT_EQ(Results(m.DetailLists[0]), (std::vector<std::string>{"   1.000", "   4.000"}));
         EXPECT_EQ(m.DetailGrid.Cell(2, 2), "C");
       }},
      {"an empty floor cell takes the row above",
       {{0, Row("A", "", "1.000", 3)}, {0, Row("B", "", "2.000", 1)}}, 0,
       [](TotalsModel& m, ScriptedDialogs&) {
         // Row 2 takes floor 3 from row 1, and the cursor goes on to the name cell of the next
         // row.
         EXPECT_EQ(Type(m, 6, 2, "").cursor, (GridCell{2, 3}));
       },
       [](TotalsModel& m) {
         EXPECT_EQ(m.DetailLists[0][1].Floor(), 3);
         EXPECT_EQ(m.DetailGrid.Cell(6, 2), "1F");
       }},
      {"floor choice on a row and past the rows", {{0, Row("A", "", "1.000", 1)}}, 0,
       [](TotalsModel& m, ScriptedDialogs& d) {
         // The choice counts from 0 and the floor number from 1, so choice 2 stores floor 3, shown
         // as 1F. A row past the last one gets a message and is not created.
         m.ChooseDetailFloor(1, 2);
         d.Expect(DialogResult::Ok, "項目名称から入力してください。");
         m.ChooseDetailFloor(2, 0);
       },
       [](TotalsModel& m) {
         EXPECT_EQ(m.DetailLists[0][0].Floor(), 3);
         EXPECT_EQ(m.DetailGrid.Cell(6, 1), "1F");
         EXPECT_EQ(m.DetailLists[0].size(), 1u);
       }},
      {"labels of excavation and surplus soil",
       {{0, Row("総掘", "", "100.000", 1)}, {0, Row("F1", "", "2.500", 1)}, {3, Row("総掘部残土", "", "30.000", 1)},
        {3, Row("F1", "", "1.000", 2)}},
       0,
       [](TotalsModel& m, ScriptedDialogs&) {
         // The row named 総掘 is set against the rest, 100.000 and 2.500, while the floor grid adds
         // them up to 102.50. Surplus soil is split in the same way by the name 総掘部残土.
         EXPECT_EQ(m.Label5, "総掘 100.000   壺掘 2.500");
         EXPECT_EQ(m.FloorGrid.Cell(0, 1), "根切");
         EXPECT_EQ(m.FloorGrid.Cell(1, 1), "  102.50");
         m.ItemGridClick(4);
       },
       [](TotalsModel& m) {
         EXPECT_EQ(m.Label1, "<総量 31.000>");
         EXPECT_EQ(m.Label5, "総掘部残土 30.000   他 1.000");
         EXPECT_FALSE(m.DepthSortVisible);
         EXPECT_EQ(m.FloorGrid.Cell(2, 1), "    1.00");
         // Items other than gravel bed have a single summary line, so the second line must be
         // blank here.
         EXPECT_EQ(m.FloorGrid.Cell(0, 2), "");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases run in one fixture object, so each starts from an emptied folder and a new model.
    for (const auto& e : files::ListFiles(work_)) files::DeleteFile(work_ + "/" + e.name);
    OpenWithRows(c.rows, c.ume);
    if (c.act) c.act(M(), *dialogs_);
    c.check(M());
    // Checked in each round, so a dialog that never appeared fails under the name of its own case
    // and cannot answer for a later one.
    dialogs_->VerifyAllUsed();
  }
}

}  // namespace
