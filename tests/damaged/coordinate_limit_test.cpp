// Plans whose points lie near the coordinate limit (10,000 m) in every
// direction, their frames widened past it: every floor computes, the files
// it writes read back and the totals gather as those of the same plan at the
// origin. A calculation whose frames its files could not hold is refused and
// the floor kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "app/project_data.h"
#include "damaged/main_road.h"
#include "excavation/excavation_files.h"
#include "plan/excavation_calculation.h"
#include "plan/plan_session.h"
#include "platform/files.h"
#include "support/opened_project.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "totals/totals_gathering.h"
#include "totals/totals_model.h"

namespace mirn::test {
namespace {

using excavation::FloorFileName;
using excavation::TExcaElementRec;

// A gathered row: floor, name, multiplier and result.
struct Row {
  int floor = 0;
  std::string name, multiplier;
  double result = 0;
};

// What a project gives after its earthwork floors are computed: the stored
// totals and elements, the farthest coordinate of the stored elements and
// frames, and the gathered rows.
struct ComputedFloors {
  std::map<int, float> excaTotal;  // per earthwork floor, from its byte offset
  std::map<int, std::vector<TExcaElementRec>> elements;  // of "EEExca<n>.mrn"
  double farthest = 0;             // |x| or |y| of any stored vertex
  std::map<std::string, double> itemTotals;
  std::map<int, std::vector<Row>> rows;  // per item
};

void Farthest(double& far, const TExcaElementRec& e) {
  for (int i = 0; i < e.ptnum(); ++i) far = std::max({far, std::fabs(double(e.x(i))), std::fabs(double(e.y(i)))});
}

class CoordinateLimit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempDir;
    RunFixtureWriter({"far-projects", root_->path()});
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }

  // Computes every earthwork floor of project `name` (a floor above 1 with
  // every kind ticked), reopens each floor, reads the written files back
  // with their codecs and gathers the totals; no dialog on the way.
  static ComputedFloors Run(const std::string& name, const std::string& work) {
    ComputedFloors out;
    CopyFiles(*root_ / name, work);
    const std::string path = work + "/";
    ScopedDialogs dialogs;
    int floors = 0;
    {
      ProgramState state = OpenedProject(work);
      plan::PlanSession s(state, nullptr);
      EXPECT_TRUE(s.Open({}));
      floors = s.Basements() + 1;
      for (int f = 1; f <= floors; ++f) {
        if (f > 1) {
          EXPECT_TRUE(s.ChangeFloor(f));
          s.store->exca.YoboriTargets.fill(1);
        }
        EXPECT_TRUE(s.Calculate(false).done) << name << " floor " << f;
      }
      EXPECT_TRUE(s.Close());
    }
    {
      // Reopened, floor by floor: nothing read as damaged, each computed.
      ProgramState state = OpenedProject(work);
      plan::PlanSession s(state, nullptr);
      EXPECT_TRUE(s.Open({}));
      for (int f = 1; f <= floors; ++f) {
        if (f > 1) {
          EXPECT_TRUE(s.ChangeFloor(f));
        }
        EXPECT_TRUE(s.DamagedFiles().empty()) << name << " floor " << f;
      }
    }
    for (int f = 1; f <= floors; ++f) {
      const auto exca = files::ReadFile(path + FloorFileName("EEExca", f));
      if (!exca || exca->size() < excavation::eexca_layout::kElements) {
        ADD_FAILURE() << name << ": no excavation file of floor " << f;
        continue;
      }
      std::memcpy(&out.excaTotal[f], exca->data() + excavation::eexca_layout::kExcaTotal, 4);
      out.elements[f] = excavation::DecodeExcaFile(*exca).elements;
      for (const auto& e : out.elements[f]) Farthest(out.farthest, e);
      for (const char* stem : {"EKutai", "EFrameBelow"}) {
        const int n = std::string(stem) == "EFrameBelow" ? f + 1 : f;
        if (const auto data = files::ReadFile(path + FloorFileName(stem, n))) {
          for (const auto& e : excavation::DecodeElementFile(*data, SIZE_MAX)) Farthest(out.farthest, e);
        }
      }
      if (const auto data = files::ReadFile(path + FloorFileName("ERefill", f))) {
        for (const auto& r : excavation::DecodeRefillFile(*data, excavation::kMaxFrames)) Farthest(out.farthest, r.frame);
      }
    }
    ProgramState state = OpenedProject(work);
    totals::TotalsModel model(state);
    model.SetFloorGatherer(totals::MakeFloorGatherer(totals::DirectFloorCalculation()));
    model.Open();
    EXPECT_FALSE(model.ReadDamaged) << name;
    for (const auto& item : model.ItemList) out.itemTotals[item.Name()] = item.Total();
    for (int item = 0; item < totals::kDetailListCount; ++item) {
      for (const auto& r : model.DetailLists[static_cast<std::size_t>(item)]) {
        out.rows[item].push_back({r.Floor(), r.Name(), r.Multiplier(), r.Result().empty() ? 0 : std::stod(r.Result())});
      }
    }
    EXPECT_TRUE(dialogs->Shown().empty()) << name;
    return out;
  }

  static TempDir* root_;
};
TempDir* CoordinateLimit::root_ = nullptr;

// The footing project with its footing at the origin and near the limit:
// bottom -1.5 - 0.05 - 0.05 = -1.6, width 0.3 x 1.6 / 2 + 0.5 = 0.74, frame
// 2.0 + 2 x 0.74 = 3.48 m square (reaching 0.74 + 1.0 = 1.74 m beyond the
// point), 3.48 x 3.48 = 12.110 m2, x 1.6 = 19.376 m3. The totals' 根切: the
// row 3.480 x 3.480 x 1.600 = 19.37664 -> 19.377, and the footing entry
// 1.0 x 1.0 x 0.5 = 0.500: 19.877 (19.88 shown).
TEST_F(CoordinateLimit, AFootingNearTheLimitComputesReadsBackAndGathers) {
  struct Case {
    const char* name;
    double farthest;  // of the frame: the point's farthest coordinate + 1.74
  };
  const Case cases[] = {
      {"footing-origin", 1.74},      {"footing-pp", 9999 + 1.74}, {"footing-mm", 9999 + 1.74},
      {"footing-pm", 10000 + 1.74},  {"footing-mp", 9999 + 1.74}, {"footing-low", 9999.9 + 1.74},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir work;
    const ComputedFloors o = Run(c.name, work.path());
    EXPECT_FLOAT_EQ(o.excaTotal.at(1), 19.376f);
    EXPECT_NEAR(o.farthest, c.farthest, 0.002);
    EXPECT_NEAR(o.itemTotals.at("根切"), 19.877, 1e-9);
  }
}

// Within what single floats hold near 10,000 m (steps of 1/1024 m): the
// outlines and their widening round each coordinate there, so a frame's
// side, kept to 0.001 m, can come out up to 0.002 m from the side at the
// origin (6.102 for 6.100); on sides of 5 m and more that is below 0.1 % of
// a volume.
constexpr double kSide = 0.002;
constexpr double kRelative = 0.001;
bool Near(double a, double b) { return std::fabs(a - b) <= kRelative * std::fabs(b) + 0.001; }

// The multi-floor project (footings, girder runs, a mat slab and a slab on
// ground on 基礎; columns, girders and walls on B1F/1G) with its 12 x 6 m
// grid reaching the limit in each direction: the frames go past the limit,
// every stored element is the origin's moved by the grid's offset, and every
// total and gathered row is the origin's (within the float steps above).
TEST_F(CoordinateLimit, APlanReachingTheLimitGathersAsAtTheOrigin) {
  TempDir originWork;
  const ComputedFloors origin = Run("multi-origin", originWork.path());
  ASSERT_EQ(origin.excaTotal.size(), 2u);
  EXPECT_GT(origin.excaTotal.at(1), 0.0f);
  EXPECT_GT(origin.itemTotals.at("根切"), 0.0);
  const std::pair<const char*, std::pair<double, double>> placements[] = {
      {"multi-pp", {9988, 9994}}, {"multi-mm", {-10000, -10000}}, {"multi-pm", {9988, -10000}},
      {"multi-mp", {-10000, 9994}}};
  for (const auto& [name, offset] : placements) {
    SCOPED_TRACE(name);
    TempDir work;
    const ComputedFloors o = Run(name, work.path());
    EXPECT_GT(o.farthest, 10000.5);  // widened past the limit
    for (const auto& [floor, total] : origin.excaTotal) EXPECT_TRUE(Near(o.excaTotal.at(floor), total)) << floor;
    for (const auto& [floor, elements] : origin.elements) {
      const auto& far = o.elements.at(floor);
      ASSERT_EQ(far.size(), elements.size());
      for (std::size_t k = 0; k < far.size(); ++k) {
        SCOPED_TRACE(elements[k].name());
        EXPECT_EQ(far[k].name(), elements[k].name());
        EXPECT_EQ(far[k].CPart(), elements[k].CPart());
        EXPECT_EQ(far[k].Cdepth(), elements[k].Cdepth());
        ASSERT_EQ(far[k].ptnum(), elements[k].ptnum());
        for (int i = 0; i < far[k].ptnum(); ++i) {
          EXPECT_NEAR(far[k].x(i) - offset.first, elements[k].x(i), kSide) << i;
          EXPECT_NEAR(far[k].y(i) - offset.second, elements[k].y(i), kSide) << i;
        }
      }
    }
    ASSERT_EQ(o.itemTotals.size(), origin.itemTotals.size());
    for (const auto& [item, total] : origin.itemTotals) EXPECT_TRUE(Near(o.itemTotals.at(item), total)) << item;
    ASSERT_EQ(o.rows.size(), origin.rows.size());
    for (const auto& [item, rows] : origin.rows) {
      const auto& far = o.rows.at(item);
      ASSERT_EQ(far.size(), rows.size()) << item;
      for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(far[k].floor, rows[k].floor);
        EXPECT_EQ(far[k].name, rows[k].name);
        EXPECT_EQ(far[k].multiplier, rows[k].multiplier);
        EXPECT_TRUE(Near(far[k].result, rows[k].result)) << item << " " << rows[k].name << ": " << far[k].result
                                                         << " for " << rows[k].result;
      }
    }
  }
}

// The road through the windows: the footing at (9999, 9999) is
// computed, 集計 reads floor 1, and after 上書保存 the reopened project reads
// every file again; nothing is told damaged.
TEST_F(CoordinateLimit, TheWindowsReadBackTheFloorAfterASave) {
  TempDir work;
  const std::string project = work / "project";
  files::CreateFolder(project);
  CopyFiles(*root_ / "footing-pp", project);
  const RoadResult first = RunMainRoad(project, work / "prog1", /*save=*/true);
  EXPECT_TRUE(first.escaped.empty());
  EXPECT_TRUE(first.planShown && first.totalsShown) << first.Texts();
  EXPECT_EQ(first.saveResult, 1) << first.Texts();
  const RoadResult again = RunMainRoad(project, work / "prog2");
  for (const RoadResult* r : {&first, &again}) {
    EXPECT_FALSE(r->Shows("壊れている")) << r->Texts();
    EXPECT_FALSE(r->Shows("扱える範囲")) << r->Texts();
  }
  const auto exca = files::ReadFile(project + "/Tmp/EEExca1.mrn");
  ASSERT_TRUE(exca);
  float total = 0;
  std::memcpy(&total, exca->data() + excavation::eexca_layout::kExcaTotal, 4);
  EXPECT_FLOAT_EQ(total, 19.376f);
}

// A widening formula that puts the frame beyond what the files hold (a
// width of 50,000 m): the calculation is refused naming the element and
// what is wrong, the floor stays uncomputed, and what closing writes reads
// back.
TEST_F(CoordinateLimit, ACalculationItsFilesCouldNotHoldIsRefused) {
  TempDir work;
  CopyFiles(*root_ / "footing-origin", work.path());
  {
    ProgramState state = OpenedProject(work.path());
    plan::PlanSession s(state, nullptr);
    ASSERT_TRUE(s.Open({}));
    auto& cond = s.store->yobori.YoboriList.at(static_cast<std::size_t>(s.store->exca.YoboriIndex));
    for (int row = 0; row < 3; ++row) cond.set_formula(row, "50000");
    ScopedDialogs dialogs;
    // -1.0 - 50000 = -50001.
    dialogs->Expect(DialogResult::Ok, std::string(plan::kResultsBeyondLimitsMessage) +
                                          "\r\n根切要素「F1」：根切要素の頂点の座標が -50001 で、扱える範囲を超えています。");
    EXPECT_FALSE(s.Calculate(false).done);
    EXPECT_FALSE(s.Computed());
    EXPECT_TRUE(s.store->exca.excavation.empty());
    EXPECT_TRUE(s.Close());
  }
  const auto exca = files::ReadFile(work / "EEExca1.mrn");
  ASSERT_TRUE(exca);
  EXPECT_TRUE(excavation::DecodeExcaFile(*exca).elements.empty());
  ProgramState state = OpenedProject(work.path());
  plan::PlanSession s(state, nullptr);
  ScopedDialogs dialogs;
  ASSERT_TRUE(s.Open({}));
  EXPECT_TRUE(s.DamagedFiles().empty());
}

}  // namespace
}  // namespace mirn::test
