// The multi-floor sample gathered after the plan engine has computed the
// excavation of its two earthwork floors (基礎 and B1F/1G): the totals are
// checked against what the plan and the calculation wrote, read back from
// their files.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/project_data.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "totals/computed_sample.h"
#include "totals/totals_gathering.h"
#include "support/opened_project.h"

using namespace mirn;
using namespace mirn::totals;

namespace {

constexpr int kEarthworkFloors = test::kSampleEarthworkFloors;

using test::PlanFloor;
using test::ReadPlanFloor;
using test::SurplusLinesOf;

class ComputedMultiSampleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    src_ = new test::TempDir;
    test::RunFixtureWriter({"project-multi", src_->path()});
  }
  static void TearDownTestSuite() {
    delete src_;
    src_ = nullptr;
  }
  double FloorSum(int item, int floor) const {
    double s = 0;
    for (const auto& r : model_->DetailLists[static_cast<std::size_t>(item)]) {
      if (r.Floor() == floor && !r.Result().empty()) s += std::stod(r.Result());
    }
    return s;
  }
  double Total(const std::string& name) const {
    for (const auto& item : model_->ItemList) {
      if (item.Name() == name) return item.Total();
    }
    ADD_FAILURE() << "no item " << name;
    return 0;
  }

  static test::TempDir* src_;
  test::TempDir work_;
  std::unique_ptr<ProgramState> state_;
  std::unique_ptr<TotalsModel> model_;
};
test::TempDir* ComputedMultiSampleTest::src_ = nullptr;

TEST_F(ComputedMultiSampleTest, ExcavationComputedByThePlanThenGathered) {
  test::CopyFiles(src_->path(), work_.path());
  const std::string work = work_.path() + "/";
  {
    ProgramState plan = mirn::test::OpenedProject(work_.path());
    ASSERT_NO_FATAL_FAILURE(test::ComputeSampleExcavation(plan));
  }
  PlanFloor floors[kEarthworkFloors + 1];
  for (int f = 1; f <= kEarthworkFloors; ++f) {
    floors[f] = ReadPlanFloor(work, f);
    ASSERT_FALSE(floors[f].elements.empty()) << "floor " << f;
  }
  // Floor 2's members lie inside floor 1's contour: its one element is that
  // frame from below, above its bottom, so it adds nothing.
  EXPECT_GT(floors[1].excaTotal, 0.0f);

  state_ = std::make_unique<ProgramState>(mirn::test::OpenedProject(work_.path()));
  model_ = std::make_unique<TotalsModel>(*state_);
  model_->SetFloorGatherer(MakeFloorGatherer(DirectFloorCalculation()));
  {
    test::ScopedDialogs dialogs;  // the gathering reports nothing
    model_->Open();
  }

  // 根切: the floor's excavation total plus the footing entry "F追"
  // 1.0 x 1.0 x 0.5 on floors 1 and 2. The plan rounds each element's area
  // to 0.001 m2 before multiplying by its depth; a row multiplies the
  // element's sides, each rounded to 0.001 m: per element at most
  // 0.0005 x (a + b) x depth apart, well inside 0.01 m3 for these frames.
  double excavation = 0, surplus = 0;
  for (int f = 1; f <= kEarthworkFloors; ++f) {
    SCOPED_TRACE("floor " + std::to_string(f));
    const auto& elements = floors[f].elements;
    const double tolerance = 0.01 * static_cast<double>(elements.size());
    EXPECT_NEAR(FloorSum(kExcavationItem, f), floors[f].excaTotal + 0.5, tolerance);
    excavation += FloorSum(kExcavationItem, f);

    // Every element gives one row that names it; the memo numbers the
    // element in file order.
    std::vector<int> seen(elements.size(), 0);
    for (const auto& r : model_->DetailLists[kExcavationItem]) {
      if (r.Floor() != f || r.Memo().rfind("(MirnKT)#", 0) != 0) continue;
      const std::size_t k = std::stoul(r.Memo().substr(9));
      ASSERT_GE(k, 1u) << r.Memo();
      ASSERT_LE(k, elements.size()) << r.Memo();
      EXPECT_FALSE(r.Name().empty()) << r.Memo();
      EXPECT_EQ(r.Name(), elements[k - 1].name()) << r.Memo();
      ++seen[k - 1];
    }
    for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_EQ(seen[k], 1) << elements[k].name();

    // 残土: the run's surplus-soil lines of the floor.
    EXPECT_NEAR(FloorSum(kSurplusItem, f), SurplusLinesOf(work, f), 1e-6);
    surplus += FloorSum(kSurplusItem, f);

    // 埋戻: the floor's one balancing row, excavation less surplus soil.
    int balancing = 0;
    for (const auto& r : model_->DetailLists[kBackfillItem]) {
      if (r.Floor() != f) continue;
      EXPECT_EQ(r.Name(), kBalancingRowName);
      ++balancing;
    }
    EXPECT_EQ(balancing, 1);
    EXPECT_NEAR(FloorSum(kBackfillItem, f), FloorSum(kExcavationItem, f) - FloorSum(kSurplusItem, f), 0.0005);
  }
  EXPECT_NEAR(Total("根切"), excavation, 1e-6);
  EXPECT_NEAR(Total("根切"), floors[1].excaTotal + floors[2].excaTotal + 1.0,
              0.01 * static_cast<double>(floors[1].elements.size() + floors[2].elements.size()));
  EXPECT_NEAR(Total("残土"), surplus, 1e-6);
  EXPECT_NEAR(Total("埋戻"), excavation - surplus, 0.001);
}

}  // namespace
