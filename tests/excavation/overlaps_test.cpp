#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "excavation/clip_outline.h"
#include "excavation/overlap_resolution.h"
#include "excavation/recording_plan_view.h"
#include "element_rig.h"

using namespace mirn;
using namespace mirn::excavation;

namespace {

using rig::Element;
using rig::kTol;
using rig::Pt;
using rig::Rect;

float Area(const TExcaElementRec& e) {
  auto pts = clip::PointsOf(e);
  // Halves the doubled signed area and drops the sign, so clockwise and counterclockwise outlines
  // compare with the same figure.
  return static_cast<float>(std::fabs(clip::SignedArea2(pts)) / 2);
}

float MinX(const TExcaElementRec& e) {
  // An element without points keeps this start value, the 1e9f listed for the frame that is cut
  // away whole.
  float m = 1e9f;
  for (int i = 0; i < e.ptnum(); ++i) m = std::min(m, e.x(i));
  return m;
}

struct OverlapCase {
  const char* what;
  std::vector<TExcaElementRec> elements;
  // name, atri, area, smallest x (relative to the shift) per element after the pass
  std::vector<std::tuple<std::string, int, float, float>> want;
};

std::vector<OverlapCase> Cases(bool clockwise, float dx) {
  auto R = [&](float x0, float y0, float x1, float y1) { return Rect(x0, y0, x1, y1, clockwise); };
  // The shift goes in here alone; the expected smallest x stays unshifted, and the test subtracts
  // dx before comparing.
  auto E = [&](const std::string& n, std::vector<Pt> p, float d, int part = kPartFooting) {
    return Element(n, std::move(p), d, part, dx);
  };
  // In the strip case G1 starts as 6 x 2 = 12 and loses 1 x 2 under F1, leaving 2 x 2 = 4 and 3 x
  // 2 = 6; the second piece comes last, after F1.
  return {
      {"deeper keeps the common area", {E("F1", R(0, 0, 2, 2), -1.5f), E("F2", R(1, 0, 3, 2), -2.0f)},
       {{"F1", 0, 2.0f, 0}, {"F2", 0, 4.0f, 1}}},
      {"equal depths: the earlier keeps it", {E("F1", R(0, 0, 2, 2), -1.5f), E("F2", R(1, 0, 3, 2), -1.5f)},
       {{"F1", 0, 4.0f, 0}, {"F2", 0, 2.0f, 2}}},
      {"shallow frame wholly inside a deeper one", {E("F1", R(0, 0, 4, 4), -2.0f), E("F2", R(1, 1, 2, 2), -1.5f)},
       {{"F1", 0, 16.0f, 0}, {"F2", -1, 0.0f, 1e9f}}},
      {"deeper strip across a shallow frame", {E("G1", R(0, 0, 6, 2), -1.0f), E("F1", R(2, -1, 3, 3), -2.0f)},
       {{"G1", 0, 4.0f, 0}, {"F1", 0, 4.0f, 2}, {"G1*", 0, 6.0f, 3}}},
      {"contour from below cuts a deeper frame",
       {E("下階1", R(0, 0, 4, 4), -1.0f, kPartBelow), E("F1", R(3, 0, 5, 2), -2.0f)},
       {{"下階1", 0, 16.0f, 0}, {"F1", 0, 2.0f, 4}}},
      // The mass excavation cuts even a deeper frame and is never cut itself.
      {"mass excavation never cut",
       {E("総掘#1", R(0, 0, 4, 4), -3.0f, kPartMass), E("F1", R(3, 0, 5, 2), -4.0f)},
       {{"総掘#1", 0, 16.0f, 0}, {"F1", 0, 2.0f, 4}}},
      // The deeper F1 keeps the 0.005 x 2 they share; F2 keeps 2..4, no sliver.
      {"frames within 0.01 m leave no sliver", {E("F1", R(0, 0, 2, 2), -2.0f), E("F2", R(1.995f, 0, 4, 2), -1.5f)},
       {{"F1", 0, 4.0f, 0}, {"F2", 0, 4.0f, 2}}},
  };
}

TEST(OverlapResolution, DeeperKeepsTheCommonArea) {
  struct Variant {
    const char* what;
    bool clockwise;
    float dx;
  };
  for (const Variant& v : {Variant{"counterclockwise", false, 0}, Variant{"clockwise", true, 0},
                           Variant{"shifted to x = 600 m", false, 600}}) {
    for (const auto& c : Cases(v.clockwise, v.dx)) {
      SCOPED_TRACE(std::string(v.what) + ": " + c.what);
      ExcavationGroup g;
      g.excavation = c.elements;
      g.ExcaCount = static_cast<int>(g.excavation.size());
      RecalcExcaOverlaps(g, nullptr);
      // Must stop the test on a mismatch, since the loop below indexes the elements by the
      // expected count.
      ASSERT_EQ(g.excavation.size(), c.want.size());
      for (std::size_t i = 0; i < c.want.size(); ++i) {
        const auto& [name, atri, area, minX] = c.want[i];
        SCOPED_TRACE(name);
        const auto& e = g.excavation[i];
        EXPECT_EQ(e.name(), name);
        EXPECT_EQ(e.atri(), atri);
        EXPECT_NEAR(Area(e), area, 0.01f);
        if (atri == -1) {
          EXPECT_EQ(e.ptnum(), 0);
        } else {
          EXPECT_NEAR(MinX(e) - v.dx, minX, kTol);
        }
      }
      // Depths of the cutting kinds come back.
      for (const auto& e : g.excavation) EXPECT_GT(e.Cdepth(), -50.0f);
    }
  }
}

TEST(OverlapResolution, TotalCountsEveryCountedElement) {
  // One footing frame 3.48 m square at -1.6: 1.6 x 12.110 = 19.376 m3.
  ExcavationGroup g;
  g.excavation = {Element("F1", Rect(-1.74f, -1.74f, 1.74f, 1.74f), -1.6f),
                  Element("F2", Rect(5, 5, 6, 6), -1.0f), Element("S1", Rect(8, 8, 9, 9), -1.0f, kPartStripping)};
  // F2 is switched off and S1 is stripping, so neither may add to the total: F1 alone gives the
  // 19.376.
  g.excavation[1].set_atri(-1);
  g.ExcaCount = 3;
  plan::RecordingPlanView view;
  RecalcExcaOverlaps(g, &view);
  EXPECT_NEAR(g.excavation[0].areattl(), 12.1104f, 0.0001f);
  EXPECT_FLOAT_EQ(g.ExcaTotal, 19.376f);
  EXPECT_EQ(view.lbListCaption.value_or(""), "根切総量 : 19.38m3");
  EXPECT_EQ(view.progressShown, 1);
  EXPECT_EQ(view.progressHidden, 1);
  // Already computed: no cut, the total only.
  g.ExcaComputed = 1;
  // The shown count staying at 1 proves that this second call skipped the cutting.
  RecalcExcaOverlaps(g, &view);
  EXPECT_EQ(view.progressShown, 1);
}

}  // namespace
