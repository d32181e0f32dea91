#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/project_data.h"
#include "plan/plan_session.h"
#include "plan/section_view.h"
#include "section_rig.h"
#include "platform/files.h"
#include "platform/recording_canvas.h"
#include "support/test_support.h"
#include "support/opened_project.h"

using namespace mirn;
using namespace mirn::plan;
using excavation::TExcaElementRec;
using plan::rigs::Element;
using plan::rigs::SectionRig;
using plan::rigs::Square;

namespace {

TEST(SectionBuild, EdgeCasesOfTheCuts) {
  {
    SCOPED_TRACE("two footing elements at one point: only the first is cut");
    SectionRig r;
    r.Elements().push_back(Element(1, 1, 0, -1.5f, Square(6, 0, 1)));
    r.Elements().push_back(Element(1, 1, 0, -2.5f, Square(6, 0, 2)));
    BuildSection(*r.store, *r.walk, 0, -0.3f);
    const auto& s = r.store->section;
    ASSERT_EQ(s.ExcaCuts.size(), 1u);
    EXPECT_EQ(s.ExcaCuts[0].index, 0);
    EXPECT_FLOAT_EQ(s.ExcaCuts[0].endX, 2.0f);
    EXPECT_FLOAT_EQ(s.SectionLowest, -1.5f - 0.3f);
  }
  {
    SCOPED_TRACE("all ground levels 9999: a flat ground line at SL-GL");
    SectionRig r;
    r.Elements().push_back(Element(1, 0, 0, -1.0f, Square(0, 0, 1)));
    r.Elements().push_back(Element(2, 0, 0, -0.8f, {{0, -0.3f}, {6, -0.3f}, {6, 0.3f}, {0, 0.3f}}));
    BuildSection(*r.store, *r.walk, 0, -0.45f);
    const auto& s = r.store->section;
    ASSERT_EQ(s.GroundProfile.size(), 5u);
    for (const auto& e : s.GroundProfile) EXPECT_FLOAT_EQ(e.level, -0.45f);
    EXPECT_FLOAT_EQ(s.GroundProfile.front().distance, -100);
    EXPECT_FLOAT_EQ(s.GroundProfile.back().distance, 100);
    // The footing (at SectionGL) and the girder (at the mean of its ends'
    // profile levels) are both candidates.
    EXPECT_FLOAT_EQ(s.SectionLowest, std::min(-1.0f - 0.3f, -0.8f - 0.45f));
    ASSERT_EQ(s.ExcaCuts.size(), 2u);
    EXPECT_FLOAT_EQ(s.ExcaCuts[0].startX, 0);
    EXPECT_LE(s.ExcaCuts[0].startX, s.ExcaCuts[1].startX);
  }
  {
    SCOPED_TRACE("an element crossed four times gives its first two crossings");
    SectionRig r;
    // A U open to the top: its left arm from x 1 to 2, its right arm from 4 to 5.
    r.Elements().push_back(Element(99, 0, 0, -1.0f,
                                   {{1, -1}, {5, -1}, {5, 1}, {4, 1}, {4, -0.5f}, {2, -0.5f}, {2, 1}, {1, 1}}));
    BuildSection(*r.store, *r.walk, 0, -0.3f);
    const auto& s = r.store->section;
    ASSERT_EQ(s.ExcaCuts.size(), 1u);
    // Edges in order: (5,-1)-(5,1) gives x 5, (4,1)-(4,-0.5) gives x 4.
    EXPECT_FLOAT_EQ(s.SectionRefX, 4.0f);
    EXPECT_FLOAT_EQ(s.ExcaCuts[0].endX, 1.0f);
  }
  {
    SCOPED_TRACE("no crossing: nothing is drawn");
    SectionRig r;
    r.Elements().push_back(Element(1, 3, 0, -1.0f, Square(6, 5, 0.5f)));
    BuildSection(*r.store, *r.walk, 0, -0.3f);
    EXPECT_TRUE(r.store->section.ExcaCuts.empty());
    RecordingCanvas c({600, 200});
    DrawVSection(*r.store, *r.lookups, c, 600, 200, 3.0f);
    EXPECT_TRUE(c.Calls().empty());
  }
  {
    SCOPED_TRACE("the build leaves con 0 on counted elements");
    SectionRig r;
    auto e = Element(1, 0, 0, -1.0f, Square(0, 0, 1));
    e.set_con(99);
    r.Elements().push_back(e);
    BuildSection(*r.store, *r.walk, 0, -0.3f);
    EXPECT_EQ(r.Elements()[0].con(), 0);
  }
}

TEST(SectionBuild, GirderGroundIsTheMeanOfItsEnds) {
  SectionRig r;
  r.store->plan.PlanPoints[0].SetGroundLevel(9999.0f);
  r.store->plan.PlanPoints[1].SetGroundLevel(-0.2f);
  r.Elements().push_back(Element(2, 0, 0, -1.0f, {{0, -0.3f}, {6, -0.3f}, {6, 0.3f}, {0, 0.3f}}));
  r.store->section.SectionGL = -0.5f;
  EXPECT_FLOAT_EQ(CutGroundLevel(*r.store, 0), (-0.5f - 0.2f) / 2);
}

// The computed multi-floor sample along Y1: footings at 0, 6 and 12 m with
// the foundation girder between them and the columns of the floor above.
TEST(SectionView, SampleAlongAGridLine) {
  mirn::test::TempDir dir;
  mirn::test::RunFixtureWriter({"project-multi", dir.path()});
  ProgramState state = mirn::test::OpenedProject(dir.path());
  PlanSession s(state, nullptr);
  ASSERT_TRUE(s.Open({}));
  s.store->exca.CurrentGL = -0.3f;
  ASSERT_TRUE(s.Calculate(false).done);
  auto& store = *s.store;
  store.ui.SectionPickLine = 0;
  const float slgl = s.Context(1).slgl;
  BuildSection(store, *s.walk, 0, slgl);
  const auto& sec = store.section;

  ASSERT_GE(sec.ExcaCuts.size(), 3u);
  for (std::size_t k = 0; k < sec.ExcaCuts.size(); ++k) {
    EXPECT_LT(sec.ExcaCuts[k].startX, sec.ExcaCuts[k].endX);
    if (k) {
      EXPECT_LE(sec.ExcaCuts[k - 1].startX, sec.ExcaCuts[k].startX);
    }
  }
  EXPECT_FLOAT_EQ(sec.ExcaCuts[0].startX, 0);
  // The line is 12 m; the member cuts reach beyond it.
  EXPECT_GE(sec.SectionLineLength, 12.0f);
  ASSERT_EQ(sec.SectionSegs.size(), 2u);
  EXPECT_FLOAT_EQ(sec.SectionSegs[0].length + sec.SectionSegs[1].length, 12.0f);
  // The lowest level is the deepest footing element's bottom below its ground.
  float lowest = 9999;
  for (const auto& e : store.exca.excavation)
    if (e.CPart() == 1 && e.ci() <= 2 && e.atri() != -1) lowest = std::min(lowest, e.Cdepth() - 0.3f);
  EXPECT_FLOAT_EQ(sec.SectionLowest, lowest);
  EXPECT_FLOAT_EQ(sec.SectionRange, sec.SectionLowest);
  // Points without a ground level: the ground line at SL-GL.
  for (const auto& e : sec.GroundProfile) EXPECT_FLOAT_EQ(e.level, slgl);
  // Three footings and one girder run; a column on each footing.
  EXPECT_EQ(std::count_if(sec.MemberCuts.begin(), sec.MemberCuts.end(), [](auto& c) { return c.kind == 1; }), 3);
  EXPECT_EQ(std::count_if(sec.MemberCuts.begin(), sec.MemberCuts.end(), [](auto& c) { return c.kind == 2; }), 1);
  ASSERT_EQ(sec.ColumnCuts.size(), 3u);
  // The column of C1 (0.8 m) over point 0.
  EXPECT_NEAR(sec.ColumnCuts[0].endX - sec.ColumnCuts[0].startX, 0.8f, 1e-4);

  RecordingCanvas c({800, 240});
  DrawVSection(store, *s.lookups, c, 800, 240, 3.5f);
  auto texts = c.Lines("TextOut");
  auto hasText = [&](const std::string& t) {
    for (const auto& call : c.CallsOf("TextOut"))
      if (call.text == t) return true;
    return false;
  };
  for (const char* t : {"Current", "Lowest", "Slab", "X1", "X2", "X3", "6000"}) EXPECT_TRUE(hasText(t)) << t;
  EXPECT_TRUE(hasText(std::to_string(static_cast<int>(std::nearbyint((sec.SectionLowest + 0.3) * 1000)))));
  // The depth text is turned by 90 degrees.
  int turned = 0;
  for (const auto& call : c.CallsOf("TextOut")) turned += call.font.escapement == 900;
  EXPECT_EQ(turned, 1);
  // Member figures: silver fills of girder, footings and columns.
  int silver = 0;
  for (const auto& call : c.CallsOf("FloodFill")) silver += call.brush.colour == colours::Silver;
  EXPECT_EQ(silver, 3 + 3);
  int girderBodies = 0;
  for (const auto& call : c.CallsOf("Polygon"))
    girderBodies += call.brush.colour == colours::Silver && call.brush.style == BrushStyle::Solid;
  EXPECT_GE(girderBodies, 1);
  // The base line lies 20 pixels above the bottom.
  EXPECT_EQ(sec.SectionBaseY, 220);
}

}  // namespace
