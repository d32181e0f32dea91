// A frame handed up from the floor below (下階) on the ground floor: the
// ground under it is dug already, so it keeps its area against every other
// element, 追加 frames and mass excavations included, wherever it stands in
// the list. The frame from below stands 4.0 m above the floor's reference,
// as on the sample's ground floor, and counts nothing itself.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/clip_outline.h"
#include "excavation/overlap_resolution.h"

using namespace mirn;
using namespace mirn::excavation;

namespace {

using rig::Element;
using rig::Rect;

double OutlineArea(const TExcaElementRec& e) {
  return static_cast<double>(std::fabs(clip::SignedArea2(clip::PointsOf(e)))) / 2;
}

// The frame from below 0..4 x 0..4 (16 m2); the other element 1.0 m deep.
TEST(FramesFromBelow, CutEveryOtherElementWhateverTheOrder) {
  struct Kind {
    const char* name;
    int part;
  };
  const Kind kinds[] = {{"根切", kPartExtraFrame}, {"総掘#1", kPartMass}, {"F1", kPartFooting}};
  struct Place {
    const char* what;
    std::vector<rig::Pt> outline;
    double volume;  // of the floor, m3
  };
  const Place places[] = {
      // 6 x 6 = 36 round the 16 of the frame below: (36 - 16) x 1.0 = 20.000
      {"over", Rect(-1, -1, 5, 5), 20.0},
      // 4 x 2 = 8, 2 x 2 = 4 of it over the frame below: (8 - 4) x 1.0 = 4.000
      {"across its edge", Rect(2, 1, 6, 3), 4.0},
      // 2 x 4 = 8 along its side, nothing shared: 8 x 1.0 = 8.000
      {"beside", Rect(4, 0, 6, 4), 8.0},
  };
  for (const Kind& k : kinds) {
    for (const Place& p : places) {
      for (const bool belowFirst : {true, false}) {
        SCOPED_TRACE(std::string(k.name) + " " + p.what + (belowFirst ? ", 下階 first" : ", 下階 last"));
        const TExcaElementRec below = Element("下階1", Rect(0, 0, 4, 4), 4.0f, kPartBelow);
        const TExcaElementRec other = Element(k.name, p.outline, -1.0f, k.part);
        ExcavationGroup g;
        g.excavation = belowFirst ? std::vector{below, other} : std::vector{other, below};
        g.ExcaCount = 2;
        EXPECT_NEAR(rig::Volume(g), p.volume, 0.0005);
        double belowArea = 0, otherArea = 0;
        for (const auto& e : g.excavation) {
          if (e.atri() == -1) continue;
          (e.CPart() == kPartBelow ? belowArea : otherArea) += OutlineArea(e);
        }
        EXPECT_NEAR(belowArea, 16.0, 1e-4);  // the frame from below is never cut
        EXPECT_NEAR(otherArea, p.volume, 1e-4);
      }
    }
  }
}

// Two frames from below side by side (0..4 and 6..10 x 0..4) under one 追加
// -1 .. 11 x -1 .. 5 (12 x 6 = 72) at the head of the list, and a footing
// frame 2.0 m deep across the second one, 8..12 x 1..3: it keeps 10..12 x
// 1..3 = 4 x 2.0 = 8.000, 10..11 x 1..3 = 2 of it taken from the shallower
// 追加; the 追加 keeps 72 - 16 - 16 - 2 = 38 x 1.0 = 38.000: 46.000.
TEST(FramesFromBelow, EachCutsTheFrameAtTheHeadOfTheList) {
  ExcavationGroup g;
  g.excavation = {Element("根切", Rect(-1, -1, 11, 5), -1.0f, kPartExtraFrame),
                  Element("下階1", Rect(0, 0, 4, 4), 4.0f, kPartBelow),
                  Element("下階2", Rect(6, 0, 10, 4), 4.0f, kPartBelow),
                  Element("F1", Rect(8, 1, 12, 3), -2.0f)};
  g.ExcaCount = 4;
  EXPECT_NEAR(rig::Volume(g), 46.0, 0.0005);
  for (const auto& e : g.excavation) {
    if (e.CPart() == kPartBelow) {
      EXPECT_NEAR(OutlineArea(e), 16.0, 1e-4) << e.name();
    }
  }
}

}  // namespace
