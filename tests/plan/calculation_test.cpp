/*
 * Runs the floor calculation and the plan's repaint helpers on small floors whose results can be
 * worked by hand. One floor is loaded from written project files and followed from the calculation
 * through its list texts to the saved bytes; the others are built directly in a PlanRig, whose
 * store holds the sections, points, elements and view that the called functions read and change.
 * The repaint tests keep an order: CalcPlanExtents sets the range in metres, FitPlanView turns it
 * into a scale and an origin, and MapPlanPoints applies both to the points.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/project_header.h"
#include "core/project_settings.h"
#include "excavation/exca_list_texts.h"
#include "excavation/excavation_files.h"
#include "excavation/plan_section_loading.h"
#include "excavation/recording_plan_view.h"
#include "formula/formula.h"
#include "plan/excavation_calculation.h"
#include "plan/plan_repaint.h"
#include "plan_rig.h"
#include "platform/files.h"
#include "platform/recording_canvas.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::plan;
using namespace mirn::plan::rigs;

namespace {

// The project is written once for the suite and its directory shared through a static pointer. The
// test below also saves into that directory, so a test added here may find an EEExca1.mrn from an
// earlier one.
class FootingProject : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new mirn::test::TempDir;
    mirn::test::RunFixtureWriter({"project-footing", dir_->path()});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static mirn::test::TempDir* dir_;
};
mirn::test::TempDir* FootingProject::dir_ = nullptr;

// The one-footing sample: F1 2.0 m square, base bottom -1.5 m, two lower
// items of 0.05 m, GL = SL, the default condition.
TEST_F(FootingProject, FirstCalculationOfFloorOne) {
  // The file names are appended directly to this path, hence the closing slash.
  const std::string work = dir_->path() + "/";
  PlanRig rig(2, 1);
  excavation::PlanLoadContext load;
  load.workPath = work;
  load.currentFloor = 1;
  load.floorCount = 2;
  excavation::LoadFszData(rig.store->plan, rig.store->grid, load);
  excavation::LoadAllSectionLists(rig.store->sections, work);
  ASSERT_TRUE(ReadLowerItemFile(work + "RangeBelowItem.mrn", rig.lower));
  rig.store->yobori.YoboriList = excavation::LoadRegister(work, work);
  auto& g = rig.Exca();
  g.YoboriTargets.fill(1);
  TProjectHeaderRec header;
  ASSERT_TRUE(ReadProjectHeaderFile(work + "Bukken.mrn", header));
  RecordingPlanView view;
  CalculationContext ctx;
  ctx.files = excavation::MakeExcaFloorContext(header, std::vector<std::string>{"基礎", "1F/RG"}, 1, work, &view);
  TFormula formula;
  const CalculationResult r = CalculateFloor(*rig.store, *rig.walk, formula, ctx);
  ASSERT_TRUE(r.done);
  EXPECT_FALSE(r.CheckBox3Enabled);  // floor 1 makes no body frames
  EXPECT_EQ(g.ExcaComputed, 1);
  EXPECT_EQ(g.PlanMode, 6);
  ASSERT_EQ(g.excavation.size(), 1u);
  const auto& e = g.excavation[0];
  // Bottom -1.5 - 0.05 - 0.05 = -1.6; width 0.3 x 1.6 / 2 + 0.5 = 0.74; frame 2.0 + 2 x 0.74 = 3.48 m square.
  EXPECT_FLOAT_EQ(e.Cdepth(), -1.6f);
  EXPECT_NEAR(e.YoboriWidth(), 0.74f, 0.0001f);
  EXPECT_NEAR(e.x(0), -1.74f, 0.001f);
  EXPECT_NEAR(e.x(2), 1.74f, 0.001f);
  // Area 3.48 x 3.48 = 12.1104 (12.110 as listed); total 1.6 x 12.110 = 19.376 m3.
  EXPECT_NEAR(e.areattl(), 12.1104f, 0.0001f);
  // The area is rounded before it is multiplied: 1.6 x 12.1104 would be 19.37664 and round to
  // 19.377, which this comparison tells apart from 19.376.
  EXPECT_FLOAT_EQ(g.ExcaTotal, 19.376f);
  EXPECT_EQ(view.lbListCaption.value_or(""), "根切総量 : 19.38m3");
  const auto lines = excavation::FillExcaList(g, {0, false}, &view);
  ASSERT_EQ(lines.size(), 2u);
  // The single element stands at index 1 of two lines, its depth of -1.6 m and width of 0.74 m
  // written in mm.
  EXPECT_EQ(lines[1].text, "基礎(-1600) 【740】");
  // The body outline before widening is kept.
  ASSERT_EQ(g.KutaiList.size(), 1u);
  EXPECT_NEAR(g.KutaiList[0].x(0), -1.0f, 0.001f);

  ASSERT_TRUE(excavation::SaveExcaFiles(g, ctx.files));
  const auto bytes = files::ReadFile(work + "EEExca1.mrn");
  // The total is taken from the raw bytes at its layout offset, not through a loader, so a moved
  // field fails here even if saving and loading still agree with each other. Copying the bytes
  // avoids reading a float from a possibly unaligned address.
  ASSERT_TRUE(bytes);
  float stored = 0;
  std::memcpy(&stored, bytes->data() + excavation::eexca_layout::kExcaTotal, 4);
  EXPECT_FLOAT_EQ(stored, 19.376f);
}

// An empty result still counts as a computed floor: ExcaComputed becomes 1 with a total of 0,
// unlike the refusal in the next test, which leaves it at 0.
TEST(Calculation, NoTargetKindsStillComputesTheFloor) {
  PlanRig rig;
  rig.Sections().FootingSecList = {FootingSec("F1", 2.0f, 2.0f)};
  rig.Point(0, 0, 0, "F1");
  rig.store->yobori.YoboriList = {excavation::DefaultYoboriRec()};
  TFormula formula;
  CalculationContext ctx;
  const auto r = CalculateFloor(*rig.store, *rig.walk, formula, ctx);
  EXPECT_TRUE(r.done);
  EXPECT_TRUE(rig.Exca().excavation.empty());
  EXPECT_EQ(rig.Exca().ExcaComputed, 1);
  EXPECT_FLOAT_EQ(rig.Exca().ExcaTotal, 0.0f);
}

TEST(Calculation, FloorAboveWithTooManyElementsFromBelowIsRefused) {
  PlanRig rig(3, 2);
  // Triangle i covers x from i to i + 0.5, leaving gaps of 0.5 m, so no two touch and they cannot
  // join into fewer outlines.
  for (int i = 0; i < 42; ++i) {
    excavation::TExcaElementRec e;
    e.set_ptnum(3);
    e.set_point(0, static_cast<float>(i), 0);
    e.set_point(1, static_cast<float>(i) + 0.5f, 0);
    e.set_point(2, static_cast<float>(i), 0.5f);
    rig.Exca().excavation.push_back(e);
  }
  rig.Exca().ExcaCount = 42;
  TFormula formula;
  CalculationContext ctx;
  ctx.files.floor = 2;
  mirn::test::ScopedDialogs dialogs;
  // The message is raised inside CalculateFloor, so it has to be expected before the call.
  dialogs->Expect(DialogResult::Ok, kTooManyElementsMessage);
  EXPECT_FALSE(CalculateFloor(*rig.store, *rig.walk, formula, ctx).done);
  EXPECT_EQ(rig.Exca().excavation.size(), 42u);
  EXPECT_EQ(rig.Exca().ExcaComputed, 0);
}

// Calculation and display apart: "根切線のみ" draws no members and builds no
// frames, and leaves the requests set; the calculation builds the same frames.
TEST(Calculation, DisplayChoiceDoesNotChangeTheFrames) {
  PlanRig rig;
  rig.Sections().FootingSecList = {FootingSec("F1", 2.0f, 2.0f)};
  rig.Point(0, 0, 0, "F1");
  // Requests are set beforehand so that a repaint acting on them would show, either as an element
  // in the list or as a cleared first request.
  rig.Exca().FrameRequests.fill(1);
  RecordingCanvas canvas({800, 600});
  RepaintOptions only;
  only.rgDisplayCond = 1;
  RepaintPlan(*rig.store, *rig.walk, canvas, only);
  EXPECT_TRUE(rig.Exca().excavation.empty());
  EXPECT_EQ(rig.Exca().FrameRequests[0], 1);
  EXPECT_TRUE(canvas.CallsOf("Polygon").empty());
}

struct ExtentCase {
  const char* what;
  std::vector<std::pair<float, float>> points;
  bool dims;
  float minX, maxX, minY, maxY;
};

// The extents start from 0 and grow, so the origin stays inside them: points at x = 5 alone give
// 0..5, not 5..5.
TEST(PlanRepaint, ExtentsAndFit) {
  const ExtentCase cases[] = {
      {"empty floor", {}, false, 0, 0, 0, 0},
      {"points on the line x = 0", {{0, 1}, {0, 5}}, false, 0, 0, 0, 5},
      {"points on the line x = 5", {{5, 1}, {5, 5}}, false, 0, 5, 0, 5},
      {"X = -10003.5 counts as -3.5", {{-10003.5f, 2}}, false, -3.5f, 0, 0, 2},
      {"dimension lines only with CheckBox2", {{1, 1}}, true, 0, 9, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlanRig rig;
    for (std::size_t i = 0; i < c.points.size(); ++i) rig.Point(static_cast<int>(i), c.points[i].first, c.points[i].second);
    auto& d = rig.Exca().DimLines[0];
    // The line is present in each case, not just the last. Where CheckBox2 is off, a maxX of 9
    // would show that it had been counted by mistake.
    d.set_ends(2, 0.5f, 9, 0.5f);
    rig.Exca().DimLineCount = 1;
    RepaintOptions options;
    options.CheckBox2 = c.dims;
    CalcPlanExtents(*rig.store, options);
    const auto& v = rig.store->view;
    EXPECT_FLOAT_EQ(v.PlanMinX, c.minX);
    EXPECT_FLOAT_EQ(v.PlanMaxX, c.maxX);
    EXPECT_FLOAT_EQ(v.PlanMinY, c.minY);
    EXPECT_FLOAT_EQ(v.PlanMaxY, c.maxY);
    FitPlanView(*rig.store, 1000, 800);
    // The empty floor and the points on x = 0 come here: a range of zero in either direction gives
    // scale 0 instead of a division by zero.
    if (c.maxX - c.minX == 0 || c.maxY - c.minY == 0) {
      EXPECT_FLOAT_EQ(v.PlanScale, 0.0f);
    }
  }
  // Empty floor: every position maps to the centre.
  PlanRig rig;
  CalcPlanExtents(*rig.store, {});
  FitPlanView(*rig.store, 1000, 800);
  EXPECT_EQ(rig.store->view.PlanOriginX, 500);
  EXPECT_EQ(rig.store->view.PlanOriginY, 400);
}

TEST(PlanRepaint, FitAndMapping) {
  PlanRig rig;
  rig.Point(0, 0, 0);
  rig.Point(1, 12, 6);
  CalcPlanExtents(*rig.store, {});
  FitPlanView(*rig.store, 1000, 800);
  const auto& v = rig.store->view;
  // fx = (900 - 50) / 12000, fy = (720 - 50) / 6000: the smaller.
  EXPECT_FLOAT_EQ(v.PlanScale, 850.0f / 12000.0f);
  // The 12 m width fills 850 pixels, and half of that, 425, is taken from the centre at 500 to
  // centre the drawing.
  EXPECT_EQ(v.PlanOriginX, 500 - 425);
  MapPlanPoints(*rig.store);
  // The scale is in pixels per mm, so x = 12 m lies 12000 x 850 / 12000 = 850 pixels right of the
  // origin.
  EXPECT_EQ(rig.store->plan.PlanPoints[1].PixX(), 75 + 850);
}

// A radius of 5 between ends 10 apart makes a half circle about (0, 0). Both ends have y = 0, so
// any height comes from the arc itself. It runs from +x towards +y: starting at (5, 0) it passes
// (0, 5), and with the ends swapped it passes (0, -5).
TEST(PlanRepaint, ArcOverTheTopWidensTheExtents) {
  for (bool overTop : {true, false}) {
    SCOPED_TRACE(overTop);
    PlanRig rig;
    rig.Point(0, 5, 0);
    rig.Point(1, -5, 0);
    auto& s = rig.Seg(0, 0, 0, 1);
    s.SetKind(2);
    s.SetArcFrom(overTop ? 0 : 1);
    s.SetArcTo(overTop ? 1 : 0);
    s.SetArcR(5);
    CalcPlanExtents(*rig.store, {});
    EXPECT_FLOAT_EQ(rig.store->view.PlanMaxY, overTop ? 5.0f : 0.0f);
    EXPECT_FLOAT_EQ(rig.store->view.PlanMinY, overTop ? 0.0f : -5.0f);
  }
}

}  // namespace
