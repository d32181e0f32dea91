// Through the floor change and B1F/1G's 根伐計算: a 基礎 whose excavation
// file holds one point, two points, a bow-tie or a pentagram before the F1
// footing's frame hands up that frame once (with the ground the crossing
// ones wind round), and
// says nothing, so that the F5 standing on it counts nothing and only the
// one off it counts; back on 基礎 the file's elements are as they were. At
// 0 degrees, 0.7 degrees and 30 degrees placed 2 km out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "excavation/clip_outline.h"
#include "ground_floor_steps.h"
#include "plan_window_rig.h"
#include "stored_frames.h"
#include "support/test_support.h"

namespace mirn::tracer_progress_floors {
namespace {

using frame_pieces_floors::Live;

// F1's frame 6.76 x 6.76 = 45.6976 m2; the bow-tie's triangles 1 + 1 m2 more.
// B1F/1G: F5 2.0 m square, frames 3.48 m square at 1.6 m; the one on the
// frame counts nothing, the one off it at (-12, -12) 3.48 x 3.48 = 12.1104
// m2, held as 12.110, x 1.6 = 19.376 m3 (both: 38.752).
TEST(TracerProgressFloors, ElementsBeforeTheFrameLeaveItHandedUpOnce) {
  struct Case {
    const char* project;
    double below;     // m2 handed up
    int elements;     // in 基礎's file
    int firstPoints;  // of its first element
  };
  const Case cases[] = {
      {"point-0", 45.6976, 2, 1},  {"point-0.7", 45.6976, 2, 1},  {"point-30", 45.6976, 2, 1},
      {"two-0", 45.6976, 2, 2},    {"two-30", 45.6976, 2, 2},     {"bowtie-0", 47.6976, 2, 4},
      {"bowtie-0.7", 47.6976, 2, 4}, {"bowtie-30", 47.6976, 2, 4},
      // The pentagram's star: radii R = 1.5 and r = R cos 72 / cos 36 =
      // 0.572949, 5 R r sin 36 = 5 x 1.5 x 0.572949 x 0.587785 = 2.525782
      // m2 more.
      {"star-0", 48.2234, 2, 5},   {"star-0.7", 48.2234, 2, 5},   {"star-30", 48.2234, 2, 5},
  };
  const std::string root = test::WrittenFixtures("tracer-progress-projects");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project);
    const bool far = std::string(c.project).ends_with("-30");
    // Far out a vertex stands within 0.25 mm of where it is meant: over the
    // 27 m of the frame's sides some 0.007 m2, over the footing's 13.92 m
    // 0.0035 m2 x 1.6.
    const double areaSlack = far ? 0.01 : 0.0005, slack = far ? 0.006 : 0.0005;
    WindowRig w(WrittenProject{root + "/" + c.project});
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_EQ(f.Session().CurrentFloor(), 1);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));  // no message
      const auto below = Live(f.Session().store->exca, excavation::kPartBelow);
      ASSERT_GE(below.size(), 1u);
      EXPECT_LE(below.size(), c.below > 46 ? 3u : 1u);
      for (std::size_t i = 0; i < below.size(); ++i)
        for (std::size_t j = i + 1; j < below.size(); ++j)
          EXPECT_NE(below[i].Raw(), below[j].Raw()) << i << " " << j;
      EXPECT_NEAR(BelowArea(f), c.below, areaSlack);
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      EXPECT_NEAR(Total(f), 19.376, slack);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      const auto& list = f.Session().store->exca.excavation;
      ASSERT_EQ(static_cast<int>(list.size()), c.elements);
      EXPECT_EQ(list[0].ptnum(), c.firstPoints);
      EXPECT_EQ(list[1].ptnum(), 4);
    });
  }
}

}  // namespace
}  // namespace mirn::tracer_progress_floors
