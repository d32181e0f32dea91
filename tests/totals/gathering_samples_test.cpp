// The gathering of the two sample projects, each total worked out by hand:
// the one-footing project with its excavation frame, its floor computed
// through the calculation window and straight through the engine, and the
// multi-floor project's lines, formula entries and lower items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "calc/ui/calc_menu.h"
#include "core/floor_table.h"
#include "core/project_header.h"
#include "platform/files.h"
#include "support/modal_watch.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "totals/totals_gathering.h"
#include "totals/ui/calc_floor_window.h"

using namespace mirn;
using namespace mirn::totals;

namespace {

class GatheringSamplesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    src_ = new test::TempDir;
    test::RunFixtureWriter({"gathering-samples", src_->path()});
  }
  static void TearDownTestSuite() {
    delete src_;
    src_ = nullptr;
  }
  void Open(const std::string& sub, FloorCalculation calculate,
            const std::function<void(test::ScopedDialogs&)>& expect = {}, const std::string& leaveOut = "") {
    const std::string to = work_ / sub;
    files::CreateFolder(to);
    for (const auto& e : files::ListFiles(*src_ / sub)) {
      if (e.name != leaveOut) files::CopyFile(*src_ / sub + "/" + e.name, to + "/" + e.name);
    }
    state_.WorkPath = to + "/";
    ASSERT_TRUE(ReadProjectHeaderFile(to + "/Bukken.mrn", state_.ProjectHeader));
    auto& h = state_.ProjectHeader;
    ASSERT_TRUE(BuildFloorNames(state_.FloorNames, state_.FloorCount, h.Basements(), h.Floors(), h.Penthouses()));
    ASSERT_TRUE(ReadLowerItemFile(to + "/RangeBelowItem.mrn", state_.LowerItems));
    model_ = std::make_unique<TotalsModel>(state_);
    model_->SetFloorGatherer(MakeFloorGatherer(std::move(calculate)));
    test::ScopedDialogs dialogs;
    if (expect) expect(dialogs);
    model_->Open();
    shown_ = dialogs->Texts();
  }
  // Item name -> total, for every item.
  std::map<std::string, double> Totals() const {
    std::map<std::string, double> out;
    for (const auto& item : model_->ItemList) out[item.Name()] = item.Total();
    return out;
  }
  double FloorSum(int item, int floor) const {
    double s = 0;
    for (const auto& r : model_->DetailLists[static_cast<std::size_t>(item)]) {
      if (r.Floor() == floor && !r.Result().empty()) s += std::stod(r.Result());
    }
    return s;
  }

  static test::TempDir* src_;
  test::TempDir work_;
  ProgramState state_;
  std::unique_ptr<TotalsModel> model_;
  std::vector<std::string> shown_;
};
test::TempDir* GatheringSamplesTest::src_ = nullptr;

// Floor 1 of the one-footing project by hand:
//   excavation   3.0 x 3.0 x 1.65 = 14.850, formula entry 1.0 x 1.0 x 0.5 = 0.500
//   gravel bed   2.20 x 2.20 x 0.10 = 0.48 (the project's line)
//   blinding     2.20 x 2.20 x 0.05 = 0.24, stair entry 1.2 x 1.0 x 0.05 = 0.06
//   surplus soil the footing's line 0.00 + 0.24 + 0.24 + 2.00 = 2.48
//   backfill     excavation - surplus soil = 15.350 - 2.48 = 12.870
//   rubble 0.80 and moisture sheet 4.84 in their own items.
void ExpectFootingSample(const std::map<std::string, double>& totals) {
  const std::pair<const char*, double> expected[] = {
      {"根切", 15.35}, {"地業", 0.48},      {"均しコンクリート", 0.30}, {"残土", 2.48},    {"埋戻", 12.87},
      {"盛土", 0.0},   {"すき取", 0.0},     {"ラップル", 0.80},        {"防湿ｼｰﾄ", 4.84},
  };
  ASSERT_EQ(totals.size(), std::size(expected));
  for (const auto& [name, total] : expected) {
    ASSERT_TRUE(totals.count(name)) << name;
    EXPECT_NEAR(totals.at(name), total, 1e-6) << name;
  }
}

TEST_F(GatheringSamplesTest, OneFootingProjectThroughTheCalculationWindow) {
  Open("footing", ModalFloorCalculation(nullptr));
  ExpectFootingSample(Totals());
  const auto& exca = model_->DetailLists[kExcavationItem];
  ASSERT_EQ(exca.size(), 2u);
  EXPECT_EQ(exca[0].Formula(), "3.000*3.000*1.650");
  EXPECT_EQ(exca[0].Memo(), "(MirnKT)#1");
  EXPECT_EQ(model_->DetailLists[kBackfillItem][0].Name(), "*埋戻量");
  EXPECT_EQ(model_->DetailLists[kBackfillItem][0].Result(), "12.870");
  // The run wrote the floor's result files.
  EXPECT_TRUE(files::FileExists(state_.WorkPath + "F-Level1KT_1.mrn"));
  EXPECT_TRUE(files::FileExists(state_.WorkPath + "G-Level1KT_1.mrn"));
}

TEST_F(GatheringSamplesTest, AFailedRunInTheCalculationWindowIsReportedAndTheRestGathered) {
  // Without "ShiyoTypeNew.mrn" the run fails; its window closes itself after
  // the run's message. One still open long after its run is closed here.
  test::ModalWatch watch([](QWidget* w) {
    auto* menu = dynamic_cast<calc::TCalcMenu*>(w);
    return menu && menu->HasRun();
  });
  Open("footing", ModalFloorCalculation(nullptr), [](test::ScopedDialogs& d) {
    d->Expect(DialogResult::Ok);  // the run's own message
    d->Expect(DialogResult::Ok);  // the gathering's report
  }, "ShiyoTypeNew.mrn");
  EXPECT_FALSE(watch.Closed());
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_NE(shown_[0].find("ShiyoTypeNew.mrn"), std::string::npos) << shown_[0];
  EXPECT_NE(shown_[1].find("基礎"), std::string::npos) << shown_[1];
  auto totals = Totals();
  EXPECT_NEAR(totals.at("根切"), 15.35, 1e-6);
  EXPECT_NEAR(totals.at("地業"), 0.48, 1e-6);
  EXPECT_EQ(model_->DetailLists[kSurplusItem].size(), 0u);
}

TEST_F(GatheringSamplesTest, OneFootingProjectStraightThroughTheEngine) {
  Open("footing", DirectFloorCalculation());
  ExpectFootingSample(Totals());
  EXPECT_EQ(model_->ExcaCount, 1);
  EXPECT_EQ(model_->OrgDetailCounts[kGravelItem], 1);
  // The rubble row carries its member's tag: "#" and F1's head text "1".
  std::size_t rubble = 0;
  while (rubble < model_->ItemList.size() && model_->ItemList[rubble].Name() != "ラップル") ++rubble;
  ASSERT_LT(rubble, model_->ItemList.size());
  ASSERT_EQ(model_->DetailLists[rubble].size(), 1u);
  EXPECT_EQ(model_->DetailLists[rubble][0].Memo(), "#1");
}

// Without excavation files every member's lines come in as rows of kinds
// without elements, one row per member (the run's lines, "=v*1"):
//   floor 1 gravel bed  F1 0.34 x 4 + F2 0.20 x 2 + F3 0.29 + FG1 0.34 x 2 +
//                       0.13 x 2 + MS1 1.52 + (土間)DS1 1.52             = 6.03
//   floor 1 blinding    the same lines                                   = 6.03
//   floor 2 gravel bed  S1 3.25 (the girders and walls have none);
//                       blinding S1 3.25 + stair entry 0.06 = 3.31
//   excavation          footing entry 1.0 x 1.0 x 0.50 on floors 1 and 2; the
//                       slab entry's gravel bed needs slab excavation: none
//   backfill            balancing 0.500 on each floor
//   no rubble lines: no rubble item.
TEST_F(GatheringSamplesTest, MultiFloorProjectLinesEntriesAndLowerItems) {
  Open("multi", DirectFloorCalculation());
  const struct {
    int item, floor;
    double sum;
  } sums[] = {
      {kGravelItem, 1, 6.03}, {kGravelItem, 2, 3.25},    {kBlindingItem, 1, 6.03}, {kBlindingItem, 2, 3.31},
      {kExcavationItem, 1, 0.5}, {kExcavationItem, 2, 0.5}, {kBackfillItem, 1, 0.5}, {kBackfillItem, 2, 0.5},
      {kSurplusItem, 1, 0.0},  {kEmbankmentItem, 1, 0.0},
  };
  for (const auto& s : sums) EXPECT_NEAR(FloorSum(s.item, s.floor), s.sum, 1e-6) << s.item << " floor " << s.floor;
  auto totals = Totals();
  EXPECT_NEAR(totals.at("地業"), 9.28, 1e-6);            // 6.03 + 3.25
  EXPECT_NEAR(totals.at("均しコンクリート"), 9.34, 1e-6);  // 6.03 + 3.31
  EXPECT_EQ(totals.count("ラップル"), 0u);
  EXPECT_EQ(model_->ItemList.size(), 7u);
  // One row per member; the slab on ground's row is marked.
  std::vector<std::string> gravel;
  for (const auto& r : model_->DetailLists[kGravelItem]) gravel.push_back(r.Name() + " " + r.Multiplier());
  EXPECT_EQ(gravel, (std::vector<std::string>{"F1 1", "F1 1", "F1 1", "F1 1", "F2 1", "F2 1", "F3 1", "FG1 1",
                                             "FG1 1", "FG1 1", "FG1 1", "MS1 1", "(土間)DS1 1", "S1 1"}));
}

}  // namespace
