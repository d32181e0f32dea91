// Through 枠長, the floor change and B1F/1G's 根伐計算: a 基礎 whose
// excavation file lists an element whose sides cross and whose ground
// comes in many pieces (a zig-zag of three lobes or of four, a star whose
// ground needs more points than a frame holds) before 511 footing frames,
// 512 elements that fill the list they are read into. 枠長 stores, and the
// floor change hands up, the crossing element's ground and the footings'
// once each; the F5 standing on the footings counts nothing, the one off
// them counts whole; back on 基礎 the file's elements are as they were. At
// 0 degrees, 0.7 degrees and 30 degrees placed 2 km out.
#include <gtest/gtest.h>

#include <QPushButton>
#include <string>
#include <vector>

#include "excavation/crossing_shapes.h"
#include "excavation/handed_up.h"
#include "ground_floor_steps.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "stored_frames.h"
#include "support/test_support.h"

namespace mirn::tracer_pieces_floors {
namespace {

using excavation::ExcavationGroup;
using excavation::TExcaElementRec;
using excavation::crossing_shapes::Crossing;
using excavation::crossing_shapes::kCrossings;
using excavation::crossing_shapes::Local;
using excavation::handed_up::Placement;
using frame_pieces_floors::Live;
namespace layout = excavation::exca_layout;

// The ground by hand, placed as the fixture places the plan: the crossing
// element's and the 511 footing frames', 7 rows of 73 squares 1 m wide
// from (0, 0), one rectangle 73 x 7 = 511 m2.
std::vector<TExcaElementRec> Dug(const Placement& at, const Crossing& c) {
  std::vector<TExcaElementRec> out;
  for (const Local& g : c.ground) out.push_back(excavation::handed_up::Placed("G", g, at, -5.6f));
  out.push_back(excavation::handed_up::Placed("G", {{0, 0}, {73, 0}, {73, 7}, {0, 7}}, at, -5.6f));
  return out;
}

// The frames tile that ground: on a grid of points 0.25 m apart, each
// point clear of the sides lies in one frame where it is dug and in none
// elsewhere; their areas add up to 511 m2 and the crossing element's.
void ExpectGround(const std::vector<TExcaElementRec>& frames, const Placement& at, const Crossing& c) {
  ASSERT_LE(frames.size(), static_cast<std::size_t>(excavation::kMaxFrames));
  ExcavationGroup g;
  std::copy(frames.begin(), frames.end(), g.excaFrame.begin());
  g.ExcaFrameCount = static_cast<int>(frames.size());
  excavation::handed_up::ExpectSameGround(g, Dug(at, c), c.area + 511, 0, 0.25);
}

TEST(TracerPiecesFloors, ACrossingElementOfManyPiecesBeforeHundredsOfFootings) {
  struct Case {
    const char* project;
    const Crossing& crossing;
    Placement at;
  };
  const Placement flat{0, 0, 0, 0, 0}, off{0.7, 0, 0, 0, 0}, far{30, 0, 0, 2000, 0};
  const Case cases[] = {
      {"zig3-0", kCrossings[0], flat}, {"zig3-0.7", kCrossings[0], off}, {"zig3-30", kCrossings[0], far},
      {"zig4-0", kCrossings[1], flat}, {"zig4-30", kCrossings[1], far},  {"star-0", kCrossings[2], flat},
      {"star-30", kCrossings[2], far},
  };
  const std::string root = test::WrittenFixtures("tracer-pieces-projects");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project);
    WindowRig w(WrittenProject{root + "/" + c.project});
    WithPlanWindow(w, [&](TFsz& f) {
      auto& g = f.Session().store->exca;
      const std::vector<TExcaElementRec> drawn = g.excavation;
      ASSERT_EQ(drawn.size(), 512u);
      ASSERT_EQ(drawn[0].ptnum(), static_cast<int>(c.crossing.path.size()));
      {
        SCOPED_TRACE("枠長");
        for (int time = 0; time < 3; ++time) {
          f.ToolButtons[10]->click();
          ASSERT_EQ(g.excavation.size(), drawn.size());
          for (std::size_t i = 0; i < drawn.size(); ++i)
            ASSERT_TRUE(g.excavation[i].Raw() == drawn[i].Raw()) << "element " << i << " after 枠長 " << time + 1;
        }
        ExpectGround(frame_pieces_floors::TableOf(g.excaFrame, g.ExcaFrameCount), c.at, c.crossing);
      }
      {
        SCOPED_TRACE("B1F/1G");
        ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));  // no message
        ExpectGround(Live(g, excavation::kPartBelow), c.at, c.crossing);
        // F5 off the frames at (-12, -12): 3.48 x 3.48 = 12.1104 m2, held
        // as 12.110, x 1.6 = 19.376 m3; the one on them counts nothing.
        ASSERT_NO_FATAL_FAILURE(Compute(f));
        EXPECT_NEAR(Total(f), 19.376, c.at.px ? 0.006 : 0.0005);
      }
      // Back on 基礎, as drawn: only the areas and fill points the floor's
      // total measures, which the file left 0, are written afresh.
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      ASSERT_EQ(g.excavation.size(), drawn.size());
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        auto a = g.excavation[i].Raw(), b = drawn[i].Raw();
        for (auto* r : {&a, &b}) std::fill(r->begin() + layout::kAreattl, r->begin() + layout::kBelowexca, 0);
        EXPECT_TRUE(a == b) << "element " << i;
      }
    });
  }
}

}  // namespace
}  // namespace mirn::tracer_pieces_floors
